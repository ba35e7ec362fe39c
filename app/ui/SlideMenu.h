// SPDX-License-Identifier: GPL-3.0-or-later
// The context menu of a slide, on timeline and grid cards alike. When the slide belongs
// to a selection of two or more, its edits apply to the whole selection and the titles
// say how many. Built when it opens; after it closes the chosen command acts on the
// slide by id, looked up again (the menu's own event loop may have changed the model).
#pragma once

#include <QMenu>

#include "engine/util/Uuid.h"

namespace velmora {

class AppModel;

class SlideMenu final : public QMenu {
    Q_OBJECT

  public:
    enum class Command { open, motion, layout, reset, removeTexts, selectAll, remove };

    SlideMenu(AppModel& model, const slideengine::Uuid& id, QWidget* parent = nullptr);

    bool isGroup() const { return m_group; }
    // Shows the menu at a screen position and runs what was chosen.
    void popupAndRun(const QPoint& globalPosition);
    // Runs the command an action stands for, as after the menu closed.
    void run(const QAction* chosen);
    static void run(AppModel& model, const slideengine::Uuid& id, bool group, Command command, int choice);

  private:
    QAction* add(QMenu& menu, const QString& title, Command command, int choice = 0);

    AppModel& m_model;
    slideengine::Uuid m_id;
    bool m_group = false;
};

} // namespace velmora
