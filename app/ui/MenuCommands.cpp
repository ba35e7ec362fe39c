// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/MenuCommands.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "app/model/AppModel.h"
#include "app/model/Desktop.h"
#include "app/update/Updater.h"

namespace velmora {

namespace {

// Four spaces, then the key the key monitor answers to.
QString withKey(const char* title, const char* key) {
    // withKey("Phát", "Space") gives "Phát    (Space)". The key is plain text and not a shortcut.
    // Both arguments are decoded as UTF-8, which the accented titles and the arrows need.
    return QString::fromUtf8(title) + QStringLiteral("    (") + QString::fromUtf8(key) + QLatin1Char(')');
}

} // namespace

// Builds the menus in the order they appear, keeping pointers to the actions that change later or
// that accessors hand out. The object is a child of the window and lives as long as it does. The
// handlers capture plain pointers to the model, window, desktop and updater, so these must outlive
// the menus.
MenuCommands::MenuCommands(AppModel& model, Updater& updater, Desktop& desktop, QMainWindow& window)
    : QObject(&window), m_model(model) {
    QMenuBar* bar = window.menuBar();
    AppModel* m = &m_model;

    QMenu* file = bar->addMenu(QStringLiteral("Tệp"));
    add(file, QStringLiteral("Project mới"), QKeySequence(Qt::CTRL | Qt::Key_N), [m] {
        // A refused confirmation leaves the current project as it is.
        if (m->confirmDiscardChanges()) m->newProject();
    });
    add(file, QStringLiteral("Mở project…"), QKeySequence(Qt::CTRL | Qt::Key_O),
        [m] { m->openProjectPanel(); });
    file->addSeparator();
    add(file, QStringLiteral("Nhập thư mục ảnh…"), QKeySequence(Qt::CTRL | Qt::Key_I),
        [m] { m->chooseBrowserFolder(); });
    add(file, QStringLiteral("Chọn nhạc…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M),
        [m] { m->chooseMusic(); });
    file->addSeparator();
    m_export = add(file, QStringLiteral("Xuất video…"), QKeySequence(Qt::CTRL | Qt::Key_E),
                   [m] { m->beginExport(); });
    add(file, QStringLiteral("Lưu project"), QKeySequence(Qt::CTRL | Qt::Key_S), [m] {
        // A project that already has a place is written there without asking; one that was never
        // saved has no URL and goes the way of "Lưu thành…".
        if (const auto url = m->projectURL())
            m->write(*url);
        else
            m->saveAs();
    });
    add(file, QStringLiteral("Lưu thành…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
        [m] { m->saveAs(); });
    file->addSeparator();
    QMainWindow* w = &window;
    // Goes through the window's close event rather than quitting directly, so MainWindow can still
    // ignore it for unsaved changes or a running export.
    add(file, QStringLiteral("Thoát"), QKeySequence(Qt::CTRL | Qt::Key_Q), [w] { w->close(); });

    QMenu* edit = bar->addMenu(QStringLiteral("Sửa"));
    m_undo = add(edit, QStringLiteral("Hoàn tác"), QKeySequence(Qt::CTRL | Qt::Key_Z), [m] { m->undo(); });
    m_redo = add(edit, QStringLiteral("Làm lại"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                 [m] { m->redo(); });
    edit->addSeparator();
    m_selectAll = add(edit, QStringLiteral("Chọn tất cả slide"), QKeySequence(Qt::CTRL | Qt::Key_A),
                      [m] { m->selectAll(); });

    QMenu* view = bar->addMenu(QStringLiteral("Xem"));
    add(view, QStringLiteral("Màn chính"), QKeySequence(Qt::CTRL | Qt::Key_1),
        [m] { m->setWorkspace(Workspace::edit); });
    add(view, QStringLiteral("Lưới slide"), QKeySequence(Qt::CTRL | Qt::Key_2),
        [m] { m->setWorkspace(Workspace::grid); });
    add(view, QStringLiteral("Chi tiết âm thanh"), QKeySequence(Qt::CTRL | Qt::Key_3),
        [m] { m->setWorkspace(Workspace::audio); });

    QMenu* playback = bar->addMenu(QStringLiteral("Phát"));
    // The empty key sequences are deliberate: KeyMonitor::handle() answers these keys and makes
    // the same model calls. Change a key or a step there and the title and handler here must
    // follow.
    m_play = add(playback, withKey("Phát", "Space"), {}, [m] { m->togglePlay(); });
    add(playback, withKey("Slide trước", "←"), {}, [m] { m->stepSlide(-1); });
    add(playback, withKey("Slide sau", "→"), {}, [m] { m->stepSlide(1); });
    add(playback, withKey("Về đầu", "Home"), {}, [m] { m->seek(0); });

    QMenu* slide = bar->addMenu(QStringLiteral("Slide"));
    m_moveLeft = add(slide, withKey("Dời sang trái", "Alt+←"), {}, [m] { m->moveSelected(-1); });
    m_moveRight = add(slide, withKey("Dời sang phải", "Alt+→"), {}, [m] { m->moveSelected(1); });
    slide->addSeparator();
    m_remove = add(slide, withKey("Xoá slide", "Delete"), {}, [m] { m->removeSelected(); });
    slide->addSeparator();
    add(slide, QStringLiteral("Sắp theo tên file"), {}, [m] { m->sort(slideengine::ImageOrder::name); });
    add(slide, QStringLiteral("Sắp theo ngày chụp"), {}, [m] { m->sort(slideengine::ImageOrder::date); });

    QMenu* help = bar->addMenu(QStringLiteral("Trợ giúp"));
    Desktop* d = &desktop;
    m_guide = add(help, QStringLiteral("Hướng dẫn sử dụng"), {}, [d] { d->openExternally(Updater::page()); });
    // Without an update host the build has no page to open.
    m_guide->setEnabled(Updater::page().isValid());
    help->addSeparator();
    Updater* u = &updater;
    add(help, QStringLiteral("Kiểm tra bản mới…"), {}, [u] { u->check(false); });

    // Every signal whose state refresh() reads has to be in this list, or an item keeps a stale
    // state. The braces need one common type, so a signal with other parameters must be connected
    // separately.
    for (const auto signal :
         {&AppModel::itemsChanged, &AppModel::isExportingChanged, &AppModel::undoStackChanged,
          &AppModel::redoStackChanged, &AppModel::isPlayingChanged, &AppModel::selectedIDChanged})
        connect(&m_model, signal, this, &MenuCommands::refresh);
    // Sets the first states before any signal arrives. It must stay below the last add(), since
    // refresh() uses the stored action pointers without a null check.
    refresh();
}

// Creates one menu entry, owned by its menu, and returns it for callers that need to change it
// later. The wrapping lambda drops the checked flag that triggered() carries, so actions can be
// plain functions without arguments.
QAction* MenuCommands::add(QMenu* menu, const QString& title, const QKeySequence& shortcut,
                           std::function<void()> action) {
    QAction* item = menu->addAction(title);
    item->setShortcut(shortcut);
    connect(item, &QAction::triggered, this, [action = std::move(action)] { action(); });
    return item;
}

// Recomputes all the changing items from the model whichever signal fired, so the order in which
// signals arrive does not matter.
void MenuCommands::refresh() {
    const auto& items = m_model.items();
    const auto index = m_model.selectedIndex();
    // As a signed int, count - 1 is -1 for an empty list, where the unsigned size would wrap round
    // to a huge number.
    const int count = static_cast<int>(items.size());
    m_export->setEnabled(!items.empty() && !m_model.isExporting());
    m_undo->setEnabled(!m_model.undoStack().empty());
    m_redo->setEnabled(!m_model.redoStack().empty());
    m_selectAll->setEnabled(!items.empty());
    m_play->setText(m_model.isPlaying() ? withKey("Dừng", "Space") : withKey("Phát", "Space"));
    // With three slides, index 0 allows only a move to the right (0 < 2), index 1 both, and index
    // 2 only one to the left, as 2 < 2 fails. Without a selected index both are off.
    m_moveLeft->setEnabled(index && *index > 0);
    m_moveRight->setEnabled(index && *index < count - 1);
    // Removing needs just a selected ID, not a position in the list.
    m_remove->setEnabled(m_model.selectedID().has_value());
}

} // namespace velmora
