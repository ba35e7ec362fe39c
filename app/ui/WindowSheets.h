// SPDX-License-Identifier: GPL-3.0-or-later
// What the main window shows over its content: the export sheet while the model
// shows its form or runs an export, the update sheet while the updater wants it and
// the export leaves the window free, and the status alert.
#pragma once

#include <QObject>

class QWidget;

namespace velmora {

class AppModel;
class Desktop;
class ExportDialog;
class Desktop;
class Settings;
class StatusAlert;
class ThumbnailCache;
class UpdateDialog;
class Updater;

class WindowSheets final : public QObject {
    Q_OBJECT

  public:
    WindowSheets(AppModel& model, Updater& updater, Settings& settings, Desktop& desktop,
                 ThumbnailCache& thumbnails, QWidget& window);

    ExportDialog& exportDialog() const { return *m_export; }
    UpdateDialog& updateDialog() const { return *m_update; }
    StatusAlert& statusAlert() const { return *m_alert; }

  private:
    void follow();

    AppModel& m_model;
    Updater& m_updater;
    QWidget& m_window;
    ExportDialog* m_export;
    UpdateDialog* m_update;
    StatusAlert* m_alert;
};

} // namespace velmora
