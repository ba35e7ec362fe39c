// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/update/UpdateSheetController.h"

#include <algorithm>

#include <QPointer>

#include "app/model/AppModel.h"
#include "app/update/UpdateSettings.h"
#include "app/update/Updater.h"

namespace velmora {

bool prepareForRelaunch(AppModel& model) {
    if (model.isExporting()) return false;
    // Without autosaving nothing would carry unsaved edits over the restart.
    if (!model.autosaveEnabled() && !model.confirmDiscardChanges()) return false;
    model.writeAutosave();
    // The autosave is written on its own thread: on disk before the new version reads it.
    model.finishAutosave();
    return true;
}

UpdateSheetController::UpdateSheetController(AppModel& model, Updater& updater,
                                             std::function<void(const QUrl&)> openExternally, QObject* parent)
    : QObject(parent), m_model(model), m_updater(updater), m_openExternally(std::move(openExternally)) {
    connect(&updater, &Updater::phaseChanged, this, &UpdateSheetController::contentChanged);
}

UpdateSheetContent UpdateSheetController::content() const {
    return updateSheetContent(m_updater.phase(), Updater::currentVersion(), !Updater::page().isEmpty());
}

void UpdateSheetController::trigger(UpdateSheetAction action) {
    const auto buttons = content().buttons;
    const bool offered = std::any_of(buttons.begin(), buttons.end(), [&](const UpdateSheetButton& button) {
        return button.action == action && button.enabled;
    });
    if (!offered) return;
    switch (action) {
    case UpdateSheetAction::later:
    case UpdateSheetAction::cancel:
    case UpdateSheetAction::close:
        m_updater.close();
        break;
    case UpdateSheetAction::install: {
        // The sheet may be gone by the time the install ends; the model is asked only while it lives.
        QPointer<AppModel> model(&m_model);
        m_updater.install(*m_updater.phase().release(),
                          [model] { return model && prepareForRelaunch(*model); });
        break;
    }
    case UpdateSheetAction::openPage:
        if (m_openExternally) m_openExternally(Updater::page());
        break;
    }
}

void UpdateSheetController::pressEscape() {
    if (const auto action = content().escapeAction()) trigger(*action);
}

void UpdateSheetController::pressReturn() {
    if (const auto action = content().returnAction()) trigger(*action);
}

bool UpdateSheetController::autoCheck() const {
    return updatesettings::automaticChecks(m_updater.settings());
}

void UpdateSheetController::setAutoCheck(bool on) {
    updatesettings::setAutomaticChecks(m_updater.settings(), on);
}

} // namespace velmora
