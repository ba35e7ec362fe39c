// SPDX-License-Identifier: GPL-3.0-or-later
// The single keys of the main window, on a real model: which key and modifiers act,
// and when the keys are left to whatever else has them.
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include "app/ui/ContentView.h"
#include "app/ui/KeyMonitor.h"
#include "app/ui/ViewerPanel.h"
#include "tests/app/support/WindowFixture.h"

using namespace velmora;
using velmora::test::WindowFixture;

namespace {

// Four slides A B C D, C selected, the playhead at 2 s (on A).
struct Timeline {
    // The application under test. It is declared before ids because the constructor fills ids from
    // it.
    WindowFixture f;
    // The ids in their order at setup, never updated afterwards, so a slide keeps its letter when
    // it is moved or others are deleted.
    std::vector<slideengine::Uuid> ids;

    Timeline() {
        ids = f.addPhotos(4);
        f.model().select(ids[2], false, false, false);
        f.model().seek(2.0);
        f.player.item = true;
        f.pause();
    }

    // The letter is the index in ids counted from 'A', so ids[2] gives "C". An id that was not
    // there at setup gives "?", which makes an unexpected slide visible in the compared string.
    QString letterOf(const slideengine::Uuid& id) const {
        const auto at = std::find(ids.begin(), ids.end(), id);
        return at == ids.end() ? QStringLiteral("?")
                               : QString(QChar('A' + static_cast<int>(at - ids.begin())));
    }

    // "order|primary|plays|time", time as "=" (still 2 s), "0" or "~" (elsewhere: a
    // moved slide takes the playhead with it).
    QString state() {
        // Everything but the play count is read back from the model, so a key has to change the
        // model itself to show up here.
        const AppModel& m = f.app().model();
        QString order;
        for (const auto& item : m.items())
            order += letterOf(item.id);
        const double t = m.currentTime();
        // The exact comparison works because 2.0 has an exact binary form: a playhead nobody
        // touched still equals the value passed to seek().
        const QString time = t == 2.0   ? QStringLiteral("=")
                             : t == 0.0 ? QStringLiteral("0")
                                        : QStringLiteral("~");
        // With nothing selected the second part is empty, as in "ABCD||0|=".
        return order + "|" + (m.selectedID() ? letterOf(*m.selectedID()) : QString()) + "|" +
               QString::number(f.player.playCount) + "|" + time;
    }
};

// Where a person's key goes: an open menu, else the focus, else the active window.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // The order matters: an open popup takes the keyboard although another widget may still report
    // the focus.
    QWidget* target = QApplication::activePopupWidget();
    if (!target) target = QApplication::focusWidget();
    if (!target) target = QApplication::activeWindow();
    // A failure here leaves only press(), not the test that called it, but the test is still
    // marked as failed.
    QVERIFY(target);
    QTest::keyClick(target, key, modifiers);
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus "_data". Every row builds its own Timeline, so no key press carries over to the next.
class KeyMonitorTest : public QObject {
    Q_OBJECT

  private slots:
    void keys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("after");

        const int none = Qt::NoModifier, alt = Qt::AltModifier, pad = Qt::KeypadModifier;
        // Only the play count changes, from 0 to 1.
        QTest::newRow("Space plays") << int(Qt::Key_Space) << none << "ABCD|C|1|=";
        // D, the slide after the deleted C, takes over the selection. The playhead stays at 2 s
        // because C lies behind it.
        QTest::newRow("Backspace deletes") << int(Qt::Key_Backspace) << none << "ABD|D|0|=";
        QTest::newRow("Delete deletes") << int(Qt::Key_Delete) << none << "ABD|D|0|=";
        // Stepping starts from the playhead on A, not from the selected C: left selects A and
        // right selects B, where steps from C would give B and D.
        QTest::newRow("left steps back") << int(Qt::Key_Left) << none << "ABCD|A|0|~";
        QTest::newRow("right steps on") << int(Qt::Key_Right) << none << "ABCD|B|0|~";
        // Home moves the playhead alone, C stays selected.
        QTest::newRow("Home goes to the start") << int(Qt::Key_Home) << none << "ABCD|C|0|0";
        QTest::newRow("Alt+left moves left") << int(Qt::Key_Left) << alt << "ACBD|C|0|~";
        QTest::newRow("Alt+right moves right") << int(Qt::Key_Right) << alt << "ABDC|C|0|~";
        // Qt can set the keypad flag on arrow keys without the user holding anything, on macOS for
        // instance, so it has to be ignored when modifiers are compared.
        QTest::newRow("the keypad flag is no modifier") << int(Qt::Key_Right) << pad << "ABCD|B|0|~";
        QTest::newRow("keypad Alt+left still moves") << int(Qt::Key_Left) << (alt | pad) << "ACBD|C|0|~";
        QTest::newRow("Ctrl+Space passes") << int(Qt::Key_Space) << int(Qt::ControlModifier) << "ABCD|C|0|=";
        QTest::newRow("Shift+Backspace passes")
            << int(Qt::Key_Backspace) << int(Qt::ShiftModifier) << "ABCD|C|0|=";
        QTest::newRow("Alt+Shift+right passes")
            << int(Qt::Key_Right) << int(Qt::AltModifier | Qt::ShiftModifier) << "ABCD|C|0|=";
        QTest::newRow("Ctrl+right passes") << int(Qt::Key_Right) << int(Qt::ControlModifier) << "ABCD|C|0|=";
        QTest::newRow("Meta+left passes") << int(Qt::Key_Left) << int(Qt::MetaModifier) << "ABCD|C|0|=";
        QTest::newRow("Alt+Home passes") << int(Qt::Key_Home) << alt << "ABCD|C|0|=";
    }

    void keys() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        Timeline t;
        QVERIFY(t.f.show());
        // Checks the starting point after show(), so that a difference below can only come from
        // the key.
        QCOMPARE(t.state(), QStringLiteral("ABCD|C|0|="));
        press(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTEST(t.state(), "after");
    }

    // Delete and Space, while something else has the keyboard.
    void keysPassWhile_data() {
        QTest::addColumn<QString>("situation");
        QTest::newRow("a text field has the focus") << "text";
        QTest::newRow("the export sheet is open") << "sheet";
        QTest::newRow("a modal dialog is open") << "modal";
        QTest::newRow("a menu is open") << "menu";
        QTest::newRow("an export runs") << "export";
        QTest::newRow("another window is active") << "window";
    }

    void keysPassWhile() {
        QFETCH(QString, situation);
        Timeline t;
        QVERIFY(t.f.show());
        MainWindow& window = t.f.window();
        // This window has no parent to delete it. Being declared after t, it is destroyed before
        // the fixture.
        std::unique_ptr<QWidget> other;
        QLineEdit* field = nullptr;
        if (situation == "text") {
            // The viewer is the parent and owns the field, so the plain pointer needs no delete.
            field = new QLineEdit(window.content().viewer());
            field->show();
            field->setFocus();
        } else if (situation == "sheet") {
            t.f.model().beginExport();
            QVERIFY(QTest::qWaitForWindowActive(QApplication::activeModalWidget()));
        } else if (situation == "modal") {
            auto* dialog = new QDialog(&window);
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            dialog->setModal(true);
            dialog->show();
            QVERIFY(QTest::qWaitForWindowActive(dialog));
        } else if (situation == "menu") {
            auto* menu = new QMenu(&window);
            menu->addAction(QStringLiteral("Một"));
            menu->popup(window.geometry().center());
            QVERIFY(QTest::qWaitForWindowExposed(menu));
        } else if (situation == "export") {
            // No other widget takes the focus here, so the model's flag is all that can hold the
            // keys back.
            t.f.model().setIsExporting(true);
        } else if (situation == "window") {
            other = std::make_unique<QWidget>();
            other->show();
            other->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(other.get()));
        }
        // Lets pending focus changes arrive before press() looks for its target.
        QCoreApplication::processEvents();

        press(Qt::Key_Delete);
        press(Qt::Key_Home);
        // An open menu closes on ← and chooses its item on Space: those keys are its own.
        if (situation != "menu") {
            press(Qt::Key_Left, Qt::AltModifier);
            press(Qt::Key_Space);
        }
        // Each key would leave its own trace: Delete "ABD", Home "0", Alt+left "ACBD", Space a
        // play count of 1.
        QCOMPARE(t.state(), QStringLiteral("ABCD|C|0|="));
        // The field was empty, so the first three keys change nothing in it and Space types one
        // blank: the keys really arrived there.
        if (field) QCOMPARE(field->text(), QStringLiteral(" "));
        // The menu must have survived Delete and Home, otherwise they were not pressed into an
        // open menu.
        if (situation == "menu") QVERIFY(QApplication::activePopupWidget());
        t.f.model().setIsExporting(false);
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    }

    void installingTwiceActsOnce() {
        Timeline t;
        QVERIFY(t.f.show());
        // keys() gets its results without calling install(), so a monitor is already at work and
        // both calls here are repeats.
        t.f.app().keyMonitor().install();
        t.f.app().keyMonitor().install();
        press(Qt::Key_Delete);
        // Handled twice, one Delete would take C and then the newly selected D, leaving "AB".
        QCOMPARE(t.state(), QStringLiteral("ABD|D|0|="));
    }
};

// The .moc include below is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(KeyMonitorTest)
#include "KeyMonitorTest.moc"
