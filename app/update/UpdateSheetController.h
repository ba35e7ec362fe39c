// SPDX-License-Identifier: GPL-3.0-or-later
// The update sheet without its widgets: what it shows (from the updater's phase),
// what its buttons and keys do, and the "Tự kiểm tra" setting. The sheet widget
// draws content() and forwards presses here.
#pragma once

#include <functional>

#include <QObject>
#include <QUrl>

#include "app/update/UpdateSheetContent.h"

namespace velmora {

class AppModel;
class Updater;

// Asked once after a new version is in place: false while an export runs (the
// updater then says the new version runs at the next start), and false when
// autosaving is off and the person keeps unsaved changes; otherwise the autosave is
// written and the answer is true.
bool prepareForRelaunch(AppModel& model);

class UpdateSheetController : public QObject {
    Q_OBJECT
  public:
    // openExternally opens the product page in the default browser.
    UpdateSheetController(AppModel& model, Updater& updater, std::function<void(const QUrl&)> openExternally,
                          QObject* parent = nullptr);

    UpdateSheetContent content() const;
    // A button of the current phase; anything else does nothing.
    void trigger(UpdateSheetAction action);
    void pressEscape();
    void pressReturn();

    // "updateAutoCheck", default on. Writing it starts and stops nothing.
    bool autoCheck() const;
    void setAutoCheck(bool on);

  signals:
    void contentChanged();

  private:
    AppModel& m_model;
    Updater& m_updater;
    std::function<void(const QUrl&)> m_openExternally;
};

} // namespace velmora
