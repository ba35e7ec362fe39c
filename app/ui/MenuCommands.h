// SPDX-License-Identifier: GPL-3.0-or-later
// The menu bar: "Tệp", "Sửa", "Xem", "Phát", "Slide" and "Trợ giúp". Every item
// calls one operation of the model or the updater. Enabled states and the play
// item's title follow the model's signals at once, so a disabled item's shortcut
// never fires. The single keys of playback and slides belong to the key monitor:
// those menus only name them in their titles.
#pragma once

#include <functional>

#include <QKeySequence>
#include <QObject>

class QAction;
class QMainWindow;
class QMenu;

namespace velmora {

class AppModel;
class Desktop;
class Updater;

class MenuCommands final : public QObject {
    Q_OBJECT

  public:
    // Fills the window's menu bar. "Thoát" closes the window, which decides whether to quit.
    MenuCommands(AppModel& model, Updater& updater, Desktop& desktop, QMainWindow& window);

    QAction* exportVideo() const { return m_export; }
    QAction* undo() const { return m_undo; }
    QAction* redo() const { return m_redo; }
    QAction* selectAll() const { return m_selectAll; }
    QAction* play() const { return m_play; }
    QAction* moveLeft() const { return m_moveLeft; }
    QAction* moveRight() const { return m_moveRight; }
    QAction* removeSlide() const { return m_remove; }
    QAction* userGuide() const { return m_guide; }

  private:
    QAction* add(QMenu* menu, const QString& title, const QKeySequence& shortcut,
                 std::function<void()> action);
    void refresh();

    AppModel& m_model;
    QAction* m_export = nullptr;
    QAction* m_undo = nullptr;
    QAction* m_redo = nullptr;
    QAction* m_selectAll = nullptr;
    QAction* m_play = nullptr;
    QAction* m_moveLeft = nullptr;
    QAction* m_moveRight = nullptr;
    QAction* m_remove = nullptr;
    QAction* m_guide = nullptr;
};

} // namespace velmora
