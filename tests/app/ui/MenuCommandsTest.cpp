// SPDX-License-Identifier: GPL-3.0-or-later
// The menu bar on a real model: its items, when they are enabled, what their
// shortcuts reach, and that text fields keep their own editing keys.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

#include "app/ui/ContentView.h"
#include "app/ui/MenuCommands.h"
#include "app/ui/UpdateDialog.h"
#include "app/update/Updater.h"
#include "app/ui/ViewerPanel.h"
#include "app/ui/WindowSheets.h"
#include "engine/util/FileUrl.h"
#include "tests/app/support/WindowFixture.h"

using namespace velmora;
using velmora::test::WindowFixture;

// Each test builds its own window. Actions are reached either through the accessors of
// MenuCommands or by their position in the menu bar, so moving an item can break tests other than
// the one that lists the items.
class MenuCommandsTest : public QObject {
    Q_OBJECT

  private slots:
    // Every item as the person reads it, menu by menu: "title|shortcut".
    void itemsReadAsTheyShould() {
        WindowFixture f;
        QStringList menus;
        for (QAction* menu : f.window().menuBar()->actions()) {
            QStringList items{menu->text()};
            for (QAction* item : menu->menu()->actions())
                items << (item->isSeparator() ? QStringLiteral("-")
                                              : item->text() + "|" + item->shortcut().toString());
            menus << items.join(", ");
        }
        // The extra parentheses are needed: without them the preprocessor would take the commas
        // inside the braces as further macro arguments. An entry that ends in a bar has no
        // shortcut bound; a key in its title, such as (Space), is only text.
        QCOMPARE(
            menus,
            (QStringList{
                "Tệp, Project mới|Ctrl+N, Mở project…|Ctrl+O, -, Nhập thư mục ảnh…|Ctrl+I, Chọn "
                "nhạc…|Ctrl+Shift+M, "
                "-, Xuất video…|Ctrl+E, Lưu project|Ctrl+S, Lưu thành…|Ctrl+Shift+S, -, Thoát|Ctrl+Q",
                "Sửa, Hoàn tác|Ctrl+Z, Làm lại|Ctrl+Shift+Z, -, Chọn tất cả slide|Ctrl+A",
                "Xem, Màn chính|Ctrl+1, Lưới slide|Ctrl+2, Chi tiết âm thanh|Ctrl+3",
                "Phát, Phát    (Space)|, Slide trước    (←)|, Slide sau    (→)|, Về đầu    (Home)|",
                "Slide, Dời sang trái    (Alt+←)|, Dời sang phải    (Alt+→)|, -, Xoá slide    (Delete)|, -, "
                "Sắp theo tên file|, Sắp theo ngày chụp|",
                "Trợ giúp, Hướng dẫn sử dụng|, -, Kiểm tra bản mới…|",
            }));
    }

    void enablement_data() {
        // The first three columns set up the model. "enabled" lists the letters of the items that
        // must be enabled, in the order in which enablement() collects them; another order fails
        // although the set is the same.
        QTest::addColumn<int>("slides");
        QTest::addColumn<int>("selected"); // index of the primary selection, -1 for none
        QTest::addColumn<bool>("exporting");
        QTest::addColumn<QString>("enabled"); // E export, A select all, L, R move, D delete

        QTest::newRow("no slides") << 0 << -1 << false << "";
        // The first slide has nothing to its left, so L is missing. The last of three lacks R for
        // the same reason, and a single slide lacks both.
        QTest::newRow("first of three selected") << 3 << 0 << false << "EARD";
        QTest::newRow("middle one selected") << 3 << 1 << false << "EALRD";
        QTest::newRow("last one selected") << 3 << 2 << false << "EALD";
        QTest::newRow("a single slide") << 1 << 0 << false << "EAD";
        // Export and select all need only slides, while moving and deleting also need a primary
        // selection.
        QTest::newRow("no primary selection") << 3 << -1 << false << "EA";
        // A running export blocks only a further export; the items that edit slides stay enabled.
        QTest::newRow("during an export") << 3 << 1 << true << "ALRD";
    }

    void enablement() {
        QFETCH(int, slides);
        QFETCH(int, selected);
        QFETCH(bool, exporting);
        QFETCH(QString, enabled);
        WindowFixture f;
        const auto ids = f.addPhotos(slides);
        // Clears whatever adding the photos selected, so that the primary selection set next is
        // the only one. With -1 that is none at all.
        f.model().setSelectedIDs({});
        f.model().setSelectedID(selected < 0 ? std::nullopt
                                             : std::optional(ids[static_cast<std::size_t>(selected)]));
        f.model().setIsExporting(exporting);

        const MenuCommands& menus = f.window().menus();
        // Collects the letters in the fixed order of the list below. With the middle one of three
        // slides selected, all five apply and the result is "EALRD".
        QString actual;
        for (const auto& [letter, action] :
             std::vector<std::pair<QChar, QAction*>>{{'E', menus.exportVideo()},
                                                     {'A', menus.selectAll()},
                                                     {'L', menus.moveLeft()},
                                                     {'R', menus.moveRight()},
                                                     {'D', menus.removeSlide()}})
            if (action->isEnabled()) actual += letter;
        QCOMPARE(actual, enabled);
        // Playing does not depend on the row: the item is enabled even without slides and during
        // an export.
        QVERIFY(menus.play()->isEnabled());
        f.model().setIsExporting(false);
    }

    // Ctrl+E and Ctrl+A reach the model only while their items are enabled.
    void disabledShortcutsDoNotFire() {
        WindowFixture f;
        // Shortcuts act only in a window that is on show, so without this the first check would
        // pass for the wrong reason.
        QVERIFY(f.show());
        QTest::keyClick(&f.window(), Qt::Key_E, Qt::ControlModifier);
        QVERIFY(!f.model().showExport());

        const auto ids = f.addPhotos(3);
        // Starts from a single selected slide, so that a count of 3 can come only from Ctrl+A.
        f.model().setSelectedIDs({ids[0]});
        QTest::keyClick(&f.window(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(f.model().selectedIDs().size(), std::size_t(3));
        // The same key that did nothing on the empty model now opens the export, which shows that
        // the disabled item held it back before.
        QTest::keyClick(&f.window(), Qt::Key_E, Qt::ControlModifier);
        QVERIFY(f.model().showExport());
    }

    // A text field keeps Ctrl+A and Ctrl+Z for its own text.
    void textFieldsKeepTheirEditingKeys() {
        WindowFixture f;
        f.addPhotos(3);
        f.pause();
        // Taken once the photos are in, so a Ctrl+Z that reached the model would change the count
        // or take slides away.
        const auto undoSteps = f.model().undoStack().size();
        // The viewer becomes the parent and deletes the field, so the test does not.
        auto* field = new QLineEdit(f.window().content().viewer());
        field->show();
        QVERIFY(f.show());
        // Focus is set after the window is shown, so the keys go to the field as they would for a
        // person typing.
        field->setFocus();
        QTest::keyClicks(field, "tua");
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(field->selectedText(), QStringLiteral("tua"));
        // Had Ctrl+A reached the menu item, all 3 slides would be selected.
        QVERIFY(f.model().selectedIDs().size() <= 1);
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        // Asks only that the text changed, because how much typing one undo takes back is up to
        // QLineEdit.
        QVERIFY(field->text() != QStringLiteral("tua"));
        QCOMPARE(f.model().undoStack().size(), undoSteps);
        QCOMPARE(f.model().items().size(), std::size_t(3));
    }

    void playItemFollowsPlayback() {
        WindowFixture f;
        f.addPhotos(2);
        f.player.item = true;
        QVERIFY(f.show());
        // The menu item has no shortcut of its own, so the key has to reach playback by another
        // way, and the item's text must still follow.
        QTest::keyClick(&f.window(), Qt::Key_Space);
        // The text is read only after a tick of the scripted player, both here and after the
        // trigger below, which uses the same action to stop.
        f.player.tick();
        QCOMPARE(f.window().menus().play()->text(), QStringLiteral("Dừng    (Space)"));
        f.window().menus().play()->trigger();
        f.player.tick();
        QCOMPARE(f.window().menus().play()->text(), QStringLiteral("Phát    (Space)"));
    }

    // "Lưu project": in place when the project has a file, through the chooser otherwise.
    void saveWritesInPlaceOrAsks() {
        WindowFixture f;
        f.addPhotos(1);
        // Separators count as actions too, so "Lưu project" is at index 7 of the first menu. The
        // text check on the next line catches a menu whose order has changed.
        QAction* save = f.window().menuBar()->actions().front()->menu()->actions().at(7);
        QCOMPARE(save->text(), QStringLiteral("Lưu project"));
        save->trigger();
        QCOMPARE(f.desktop.calls.filter("chooseFileToSave").size(), 1);

        const QString path = f.folder.filePath("Saved.velmora");
        // Writing to a URL gives the project its file, which is what lets the next save do without
        // the chooser.
        f.model().write(slideengine::fileUrlFromPath(path.toStdString()));
        // A further photo makes the project dirty again, so the last check proves that the save
        // really wrote.
        f.addPhotos(1);
        QVERIFY(f.model().isDirty());
        save->trigger();
        // Still the one call from before: the second save did not ask for a place.
        QCOMPARE(f.desktop.calls.filter("chooseFileToSave").size(), 1);
        QVERIFY(!f.model().isDirty());
    }

    // "Project mới" asks about unsaved changes first and keeps them on cancel.
    void newProjectAsksFirst() {
        WindowFixture f;
        f.addPhotos(2);
        QAction* fresh = f.window().menuBar()->actions().front()->menu()->actions().at(0);
        // The answers are used up in order: the first trigger is cancelled and keeps both slides,
        // the second discards them. Each trigger asks once, hence two questions at the end.
        f.desktop.saveAnswers = {SaveAnswer::cancel, SaveAnswer::dontSave};
        fresh->trigger();
        QCOMPARE(f.model().items().size(), std::size_t(2));
        fresh->trigger();
        QVERIFY(f.model().items().empty());
        QCOMPARE(f.desktop.calls.filter("askSaveChanges").size(), 2);
    }

    // The user guide needs an update host, which this build does not name; the check
    // for a new version shows its sheet at once.
    void helpItems() {
        WindowFixture f;
        QVERIFY(f.show());
        const MenuCommands& menus = f.window().menus();
        // Compared with whether the page is valid and not with a fixed false, so the check also
        // holds for a build that names an update host.
        QCOMPARE(menus.userGuide()->isEnabled(), Updater::page().isValid());
        // Takes the last item of the last menu, the check for a new version. An item added after
        // it would be triggered instead.
        f.window().menuBar()->actions().back()->menu()->actions().back()->trigger();
        QVERIFY(f.app().updater().showSheet());
        QVERIFY(f.window().sheets().updateDialog().isVisible());
    }
};

QTEST_MAIN(MenuCommandsTest)
#include "MenuCommandsTest.moc"
