// SPDX-License-Identifier: GPL-3.0-or-later
// The painted controls by keyboard and for a screen reader: Tab reaches each one,
// Enter and Return activate it, Up and Down adjust; a mouse click leaves the focus in
// the text field the user is typing in; each control announces its role, name, value
// and state.
#include <QAccessible>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include "app/kit/ChipToggle.h"
#include "app/kit/FilterChip.h"
#include "app/kit/HeaderPopup.h"
#include "app/kit/IconButton.h"
#include "app/kit/InspectorButton.h"
#include "app/kit/InspectorPicker.h"
#include "app/kit/InspectorSection.h"
#include "app/kit/InspectorSegmented.h"
#include "app/kit/PlayButton.h"
#include "app/kit/ProSwitch.h"
#include "app/kit/SectionHeader.h"
#include "app/kit/Settings.h"
#include "app/kit/Theme.h"
#include "app/kit/ToolbarIcon.h"
#include "app/kit/ValueSlider.h"

using namespace velmora;

namespace {

// One window holding each painted control under test, built afresh by each test. The controls are
// created without a parent and become children of the window when the constructor adds them to its
// layout, so they are not deleted by hand. Member order matters: the window is declared after
// settings and folder, so it is destroyed first, and the section goes before the settings it was
// given and the folder their file lives in.
struct Panel {
    QTemporaryDir folder;
    Settings settings{folder.filePath(QStringLiteral("test.conf"))};
    QWidget window;
    QLineEdit* field = new QLineEdit;
    IconButton* icon = new IconButton("folder", QStringLiteral("Mở thư mục"));
    PlayButton* play = new PlayButton;
    ToolbarIcon* toolbarIcon = new ToolbarIcon("square.grid.2x2", QStringLiteral("Lưới slide (Ctrl+2)"));
    FilterChip* chip = new FilterChip(QStringLiteral("Chưa dùng 3"));
    InspectorButton* button = new InspectorButton(QStringLiteral("Áp dụng cho tất cả"));
    ProSwitch* toggle = new ProSwitch(QStringLiteral("Lặp nhạc"));
    ChipToggle* chipToggle = new ChipToggle(QStringLiteral("Đậm"));
    // Left without an initialiser because it needs settings; the constructor sets it, before any
    // call to order() reads its header.
    InspectorSection* section;
    HeaderPopup* headerPopup = new HeaderPopup(QStringLiteral("Cưới"), QStringLiteral("Preset hiệu ứng"));
    InspectorPicker* picker = new InspectorPicker(
        {0, 1},
        [](const QVariant& v) { return v.toInt() == 0 ? QStringLiteral("Vừa") : QStringLiteral("Lấp đầy"); },
        0);
    ValueSlider* slider = new ValueSlider(0.2, 4, 0.1, QStringLiteral("s"), 1);
    InspectorSegmented* segmented = new InspectorSegmented(
        {0, 1, 2},
        [](const QVariant& v) {
            return QStringList{QStringLiteral("Một"), QStringLiteral("Hai"), QStringLiteral("Ba")}[v.toInt()];
        },
        0);

    // The settings file lives in a new temporary folder, so no collapsed state from an earlier run
    // or test can reach the section.
    Panel() : section(new InspectorSection(settings, QStringLiteral("Thời gian"), {}, [](QVBoxLayout&) {})) {
        auto* column = new QVBoxLayout(&window);
        // The starting value behind two later checks: one step up prints 1.6 s, and a screen
        // reader is told 1.5.
        slider->setValue(1.5);
        // order() names the inner widgets that take the focus, the section's header and the slider
        // inside ValueSlider. Adding those directly would pull them out of their owners, so the
        // owner is added in their place. No tab order is set explicitly, so the order of adding is
        // also what Tab follows.
        for (QWidget* w : order())
            column->addWidget(w == section->header() ? section : w == slider->slider() ? slider : w);
        window.resize(400, 700);
    }

    // The controls in the order Tab visits them, the text field first.
    QList<QWidget*> order() const {
        // Index 0 must stay the text field: one test starts tabbing from it and another skips it
        // with mid(1). A new control belongs here at its Tab position, as this list also decides
        // what is added to the window.
        return {field,       icon,       play,
                toolbarIcon, chip,       button,
                toggle,      chipToggle, section->header(),
                headerPopup, picker,     slider->slider(),
                segmented};
    }
};

} // namespace

// Each test builds its own Panel, so a control switched, collapsed or disabled in one test is back
// at its start in the next.
class KeyboardAndAccessibilityTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { Theme::applyTo(*qApp); }

    void tabReachesEachControlAndEnterActivates() {
        Panel panel;
        panel.window.show();
        // Qt reports a focus widget only for an active window. Without this wait focusWidget()
        // could be null and the Tab loop would have nothing to send keys to.
        QVERIFY(QTest::qWaitForWindowActive(&panel.window));
        panel.field->setFocus();
        const QList<QWidget*> order = panel.order();
        // Starts at 1 because the field at 0 already has the focus. Each Tab goes to whichever
        // control holds the focus now, so at i = 1 the key goes to the field and the icon must
        // receive the focus; one skipped control fails at its own index.
        for (int i = 1; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), order[i]);
        }
        // Enter and Return activate every button-like control.
        for (QAbstractButton* b :
             {static_cast<QAbstractButton*>(panel.icon), static_cast<QAbstractButton*>(panel.play),
              static_cast<QAbstractButton*>(panel.toolbarIcon), static_cast<QAbstractButton*>(panel.chip),
              static_cast<QAbstractButton*>(panel.button), static_cast<QAbstractButton*>(panel.toggle),
              static_cast<QAbstractButton*>(panel.chipToggle)}) {
            // A new spy for each button, so the count starts at 0 and the expected 2 is one click
            // for Return and one for Enter.
            QSignalSpy clicks(b, &QAbstractButton::clicked);
            QTest::keyClick(b, Qt::Key_Return);
            QTest::keyClick(b, Qt::Key_Enter);
            QCOMPARE(clicks.count(), 2);
        }
        QVERIFY(!panel.toggle->isChecked() && !panel.chipToggle->isChecked()); // flipped twice
        // Sent once only: the section starts expanded, and the check below needs it left
        // collapsed.
        QTest::keyClick(panel.section->header(), Qt::Key_Return);
        QVERIFY(panel.section->isCollapsed());
        for (PopupButton* popup :
             {static_cast<PopupButton*>(panel.headerPopup), static_cast<PopupButton*>(panel.picker)}) {
            // Opening is observed through the signal, which must come exactly once for the key.
            QSignalSpy opening(popup, &PopupButton::menuOpening);
            QTest::keyClick(popup, Qt::Key_Return);
            QCOMPARE(opening.count(), 1);
            // Closes the menu so that it is not still the active popup when the next control gets
            // its key.
            popup->menu()->close();
        }
        // Up and Down adjust the slider and move the segmented choice.
        QSignalSpy slid(panel.slider, &ValueSlider::valueEdited);
        QTest::keyClick(panel.slider->slider(), Qt::Key_Up);
        QCOMPARE(slid.count(), 1);
        // One step of 0.1 from 1.5, printed with one decimal and the unit.
        QCOMPARE(panel.slider->valueText(), QStringLiteral("1.6 s"));
        // Down moves the choice from 0 to 1 and announces it; Return announces the current choice
        // again without moving it. Hence two signals, and the second, at index 1, still carries 1.
        QSignalSpy chosen(panel.segmented, &InspectorSegmented::chosen);
        QTest::keyClick(panel.segmented, Qt::Key_Down);
        QTest::keyClick(panel.segmented, Qt::Key_Return);
        QCOMPARE(chosen.count(), 2);
        QCOMPARE(chosen.at(1).at(0).toInt(), 1);
    }

    void aClickLeavesTheFocusInTheTextField() {
        Panel panel;
        panel.window.show();
        QVERIFY(QTest::qWaitForWindowActive(&panel.window));
        panel.field->setFocus();
        QSignalSpy clicks(panel.button, &QAbstractButton::clicked);
        // Clicks everything except the text field, each in its centre, without giving the focus
        // back in between. A single control that takes the focus on a click is enough to fail the
        // check at the end.
        for (QWidget* w : panel.order().mid(1))
            QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        // Proves that the clicks really arrive. Without it the focus check would also pass if no
        // control had been hit.
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(QApplication::focusWidget(), panel.field);
        // The clicks on the two popup buttons can leave a menu open; it is closed before the panel
        // is destroyed.
        if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
    }

    void namesValuesAndStates() {
        Panel panel;
        // Moves some controls out of their initial state so that the checked, selected and value
        // columns are each tested both ways. The chip toggle stays off here because the end of the
        // test switches it on.
        panel.icon->setActive(true);
        panel.chip->setActive(true);
        panel.toggle->setChecked(true);
        panel.play->setPlaying(true);
        panel.section->toggle();
        // What a screen reader should be told about one control. An empty name or value is an
        // expectation too: the control must then report an empty text.
        struct Row {
            QWidget* widget;
            QAccessible::Role role;
            QString name;
            QString value;
            bool checked;
            bool selected;
        };
        // The play button is named after what a press would do now, so while playing it says stop.
        // The picker is named after its current choice, 0. The slider reports the bare number 1.5,
        // although its value column prints the unit as well.
        const QList<Row> rows{
            {panel.icon, QAccessible::Button, QStringLiteral("Mở thư mục"), {}, false, true},
            {panel.play, QAccessible::Button, QStringLiteral("Dừng"), {}, false, false},
            {panel.toolbarIcon, QAccessible::Button, QStringLiteral("Lưới slide (Ctrl+2)"), {}, false, false},
            {panel.chip, QAccessible::Button, QStringLiteral("Chưa dùng 3"), {}, false, true},
            {panel.button, QAccessible::Button, QStringLiteral("Áp dụng cho tất cả"), {}, false, false},
            {panel.toggle, QAccessible::CheckBox, QStringLiteral("Lặp nhạc"), {}, true, false},
            {panel.chipToggle, QAccessible::CheckBox, QStringLiteral("Đậm"), {}, false, false},
            {panel.section->header(), QAccessible::Button, QStringLiteral("Thời gian"),
             QStringLiteral("đã thu gọn"), false, false},
            {panel.headerPopup, QAccessible::ButtonMenu, QStringLiteral("Cưới"), {}, false, false},
            {panel.picker, QAccessible::ButtonMenu, QStringLiteral("Vừa"), {}, false, false},
            {panel.slider->slider(), QAccessible::Slider, {}, QStringLiteral("1.5"), false, false},
            {panel.segmented, QAccessible::PageTabList, {}, QStringLiteral("Một"), false, false},
        };
        for (const Row& row : rows) {
            // Qt keeps and owns the interface, so it is not deleted here.
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(row.widget);
            QVERIFY(face != nullptr);
            // The rows share the same check lines, so the class name in the message tells which
            // control failed.
            const QByteArray what = row.widget->metaObject()->className();
            QVERIFY2(face->role() == row.role, what);
            QVERIFY2(face->text(QAccessible::Name) == row.name,
                     what + ": " + face->text(QAccessible::Name).toUtf8());
            QVERIFY2(face->text(QAccessible::Value) == row.value, what);
            QVERIFY2(bool(face->state().checked) == row.checked, what);
            QVERIFY2(bool(face->state().selected) == row.selected, what);
            QVERIFY2(face->state().focusable, what);
        }
        // Toggling through the screen reader is the user's click.
        QSignalSpy clicks(panel.chipToggle, &QAbstractButton::clicked);
        // The action must go through the button's click, not just flip its state: the spy has to
        // see clicked once, as code listening to that signal would.
        QAccessible::queryAccessibleInterface(panel.chipToggle)
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::toggleAction());
        QCOMPARE(clicks.count(), 1);
        QVERIFY(panel.chipToggle->isChecked());
        // A disabled control must ignore the screen reader as well. The count staying at 1 shows
        // that the second action did nothing.
        panel.chipToggle->setEnabled(false);
        QAccessible::queryAccessibleInterface(panel.chipToggle)
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::toggleAction());
        QCOMPARE(clicks.count(), 1);
    }
};

// Supplies main() with the application object and runs the private slots in order. The moc file is
// included below because the class with Q_OBJECT is declared in this source file.
QTEST_MAIN(KeyboardAndAccessibilityTest)
#include "KeyboardAndAccessibilityTest.moc"
