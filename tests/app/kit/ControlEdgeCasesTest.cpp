// SPDX-License-Identifier: GPL-3.0-or-later
// The small controls at their edges: names without help texts, the play button's two
// faces, the position label at every width and at bad times, the search field's clear
// button and outline, chips and badges that grow, and popups and segments with values
// outside their options, no options, and texts too long for them.
#include <limits>

#include <QAccessible>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "app/kit/Badge.h"
#include "app/kit/ElidedLabel.h"
#include "app/kit/FilterChip.h"
#include "app/kit/IconButton.h"
#include "app/kit/InspectorPicker.h"
#include "app/kit/InspectorSegmented.h"
#include "app/kit/PanelHeader.h"
#include "app/kit/PlayButton.h"
#include "app/kit/PositionLabel.h"
#include "app/kit/SearchField.h"
#include "app/kit/Theme.h"
#include "app/kit/TimecodeLabel.h"

using namespace velmora;

namespace {

// Turns an option value into its label. QStringList::value returns its second argument when the
// index is outside the list, so no range check is needed: 1 gives "Lấp đầy", while 7 falls through
// to "Tuỳ chỉnh 7". The picker and segment tests rely on that fallback for values that are no
// option.
const InspectorPicker::Label names = [](const QVariant& v) {
    return QStringList{QStringLiteral("Vừa"), QStringLiteral("Lấp đầy"), QStringLiteral("Mờ nền")}.value(
        v.toInt(), QStringLiteral("Tuỳ chỉnh %1").arg(v.toInt()));
};

} // namespace

// Each test builds its own controls on the stack, so none depends on what an earlier one left
// behind. The only thing they share is the theme, applied once before the first of them.
class ControlEdgeCasesTest : public QObject {
    Q_OBJECT

  private slots:
    // The theme needs a live application object, so it is applied here, after QTEST_MAIN has made
    // one, and not in a static initialiser.
    void initTestCase() { Theme::applyTo(*qApp); }

    void iconButtonNames() {
        IconButton named("folder", QStringLiteral("Mở thư mục"));
        QCOMPARE(named.toolTip(), QStringLiteral("Mở thư mục"));
        QCOMPARE(named.accessibleName(), QStringLiteral("Mở thư mục"));
        // An empty help text leaves the tooltip empty, but a screen reader still needs a name, so
        // the accessible name falls back to the symbol's name.
        IconButton bare("folder", QString());
        QVERIFY(bare.toolTip().isEmpty());
        QCOMPARE(bare.accessibleName(), QStringLiteral("folder"));
    }

    void playButtonFollowsPlaying() {
        PlayButton button;
        QCOMPARE(button.toolTip(), QStringLiteral("Phát / dừng (Space)"));
        QCOMPARE(QString::fromLatin1(button.symbol()), QStringLiteral("play.fill"));
        QCOMPARE(button.accessibleName(), QStringLiteral("Phát"));
        // The spy is attached before setPlaying, so a click signal sent by the state change itself
        // would be counted.
        QSignalSpy clicks(&button, &QAbstractButton::clicked);
        button.setPlaying(true);
        QCOMPARE(QString::fromLatin1(button.symbol()), QStringLiteral("pause.fill"));
        QCOMPARE(button.accessibleName(), QStringLiteral("Dừng"));
        QCOMPARE(clicks.count(), 0); // shown, not pressed
    }

    void positionLabel_data() {
        QTest::addColumn<double>("current");
        QTest::addColumn<double>("total");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("currentText");
        QTest::addColumn<bool>("showsTotal");
        // 61.5 seconds is one minute, one second and a half. The half appears as 15 in the last
        // field, which therefore counts thirtieths of a second.
        QTest::newRow("wide: both times") << 61.5 << 95.5 << 300 << "00:01:01:15" << true;
        QTest::newRow("narrow: the current time alone") << 61.5 << 95.5 << 90 << "00:01:01:15" << false;
        QTest::newRow("a negative time") << -1.0 << 10.0 << 300 << "00:00:00:00" << true;
        // Converting NaN or infinity to an integer is undefined in C++, so such times have to be
        // caught before the fields are split out. They read as zero, like the negative time above.
        QTest::newRow("not a number")
            << std::numeric_limits<double>::quiet_NaN() << 10.0 << 300 << "00:00:00:00" << true;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 10.0 << 300 << "00:00:00:00"
                                  << true;
    }

    void positionLabel() {
        QFETCH(double, current);
        QFETCH(double, total);
        QFETCH(int, width);
        QFETCH(QString, currentText);
        QFETCH(bool, showsTotal);
        PositionLabel label(total);
        label.setCurrentTime(current);
        label.resize(width, 20);
        label.show();
        QCOMPARE(label.current()->text(), currentText);
        QCOMPARE(label.current()->accessibleName(), QStringLiteral("Vị trí phát"));
        QCOMPARE(label.showsTotal(), showsTotal);
        // The total's text is compared in the narrow row too: the label keeps its text even while
        // the total is not shown.
        QCOMPARE(label.total()->text(), timecodeOf(total));
        // Wide again: the total comes back.
        label.resize(300, 20);
        QVERIFY(label.showsTotal());
        // Exactly one descendant may carry the spoken total; a second would have it read out
        // twice. findChildren searches all levels below the label but leaves out the label itself.
        int named = 0;
        for (const QWidget* w : label.findChildren<QWidget*>())
            if (w->accessibleName() == QStringLiteral("Tổng thời lượng ") + timecodeOf(total)) ++named;
        QCOMPARE(named, 1);
    }

    void panelHeaderKeepsTheTitleWhole() {
        PanelHeader header(
            QStringLiteral("Thư viện"),
            QStringLiteral("/home/người dùng/Ảnh/2026/Đà Lạt/một thư mục có tên dài hơn cả thanh"));
        header.resize(260, 36);
        header.show();
        QCOMPARE(header.height(), 36);
        const QString shown = header.subtitle()->shownText();
        // U+2026 is the ellipsis, which shows that the path really was cut at this width.
        QVERIFY(shown.contains(QChar(0x2026)));
        QVERIFY(shown.startsWith(QLatin1Char('/')) &&
                shown.endsWith(QStringLiteral("thanh"))); // cut in the middle
        PanelHeader bare(QStringLiteral("Timeline"));
        // The subtitle label exists even when no subtitle is given, so subtitle() can be used
        // without a null check; it is hidden instead.
        QVERIFY(bare.subtitle()->isHidden());
    }

    void searchFieldClearsWithoutMovingTheFocus() {
        SearchField search;
        search.resize(240, 26);
        search.show();
        // A field only gets keyboard focus in an active window. Without this wait the outline and
        // hasFocus checks below could fail by timing alone.
        QVERIFY(QTest::qWaitForWindowActive(&search));
        QSignalSpy edits(&search, &SearchField::queryEdited);
        QCOMPARE(search.field()->placeholderText(), QStringLiteral("Tìm theo tên ảnh"));
        QVERIFY(search.clearButton()->isHidden());
        // Showing the window may already have put the focus in the field, so it is taken away
        // first to give the unfocused outline a known start.
        search.field()->clearFocus();
        QCOMPARE(search.outline(), Theme::divider);
        search.field()->setFocus();
        QCOMPARE(search.outline(), Theme::accent); // whatever the query
        QTest::keyClicks(search.field(), QStringLiteral("c"));
        QCOMPARE(edits.count(), 1);
        QVERIFY(!search.clearButton()->isHidden());
        QCOMPARE(search.clearButton()->accessibleName(), QStringLiteral("Xoá chữ tìm"));
        QTest::mouseClick(search.clearButton(), Qt::LeftButton);
        QCOMPARE(search.query(), QString());
        // Clearing counts as an edit by the user: the first signal came from the typed letter, the
        // second carries the empty query.
        QCOMPARE(edits.count(), 2);
        QCOMPARE(edits.last().at(0).toString(), QString());
        QVERIFY(search.clearButton()->isHidden());
        QVERIFY(search.field()->hasFocus());
        // Shown from outside: drawn, never announced.
        search.setQuery(QStringLiteral("cưới"));
        QCOMPARE(edits.count(), 2);
        // The field still holds text here, yet the outline goes back to the divider colour, so it
        // depends on the focus and not on the query.
        search.field()->clearFocus();
        QCOMPARE(search.outline(), Theme::divider);
    }

    void chipsAndBadgesGrowWithTheirText() {
        FilterChip shortChip(QStringLiteral("Tất cả"));
        FilterChip longChip(QStringLiteral("Chưa dùng trong slide nào 1234"));
        // Text widths vary with the font, so the test asks for a clear difference in pixels and
        // not for exact widths.
        QVERIFY(longChip.sizeHint().width() > shortChip.sizeHint().width() + 60);
        // Layouts do not squeeze a widget below its minimum hint. With both hints equal, a crowded
        // row cannot cut the chip's text.
        QCOMPARE(longChip.minimumSizeHint(), longChip.sizeHint());
        Badge small(QStringLiteral("3")), wide(QStringLiteral("12 345 ảnh"));
        QVERIFY(wide.sizeHint().width() > small.sizeHint().width() + 40);
    }

    void pickerWithAValueOutsideItsOptions() {
        // 7 is not among the options. The title still names it through the label function, and no
        // menu entry is checked.
        InspectorPicker picker({0, 1, 2}, names, 7);
        QCOMPARE(picker.text(), QStringLiteral("Tuỳ chỉnh 7"));
        for (QAction* action : picker.menu()->actions())
            QVERIFY(!action->isChecked());
        picker.setSelection(1);
        QCOMPARE(picker.text(), QStringLiteral("Lấp đầy"));
        QVERIFY(picker.menu()->actions().at(1)->isChecked());
        // The spy starts after setSelection, so the count covers the menu pick alone. Triggering
        // the action stands in for the user choosing that entry, and it also updates the title.
        QSignalSpy chosen(&picker, &InspectorPicker::chosen);
        picker.menu()->actions().at(2)->trigger();
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.at(0).at(0).toInt(), 2);
        QCOMPARE(picker.text(), QStringLiteral("Mờ nền"));

        InspectorPicker empty({}, names, 0);
        QVERIFY(empty.menu()->actions().isEmpty());
    }

    void popupWidthsAndCutTitles() {
        InspectorPicker shortTitle({0}, names, 0);
        // The two widths differ with the title: a short one gives 144 pixels, while a long one
        // stops at 190 and is cut with an ellipsis.
        QCOMPARE(shortTitle.width(), 144);
        InspectorPicker longTitle(
            {0},
            [](const QVariant&) {
                return QStringLiteral("Một lựa chọn có cái tên dài hơn hẳn chỗ của nó trong ô");
            },
            0);
        QCOMPARE(longTitle.width(), 190);
        QVERIFY(longTitle.shownTitle().endsWith(QChar(0x2026)));
        // The base class is named in full, so this reads the widget's real height even if the
        // picker has a height of its own.
        QCOMPARE(longTitle.QWidget::height(), 26);
    }

    void segmentedEdges() {
        InspectorSegmented outside({0, 1, 2}, names, 9);
        // With no matching option the index is -1, and the accessible value is empty instead of
        // naming a wrong segment.
        QCOMPARE(outside.selectedIndex(), -1);
        QCOMPARE(QAccessible::queryAccessibleInterface(&outside)->text(QAccessible::Value), QString());

        InspectorSegmented none({}, names, 0);
        QCOMPARE(none.height(), 4);

        InspectorSegmented choice({0, 1, 2}, names, 1);
        // The size is set before segmentRect is asked for, since the click positions below come
        // from those rectangles.
        choice.resize(240, 30);
        choice.show();
        QCOMPARE(choice.height(), 30);
        QSignalSpy chosen(&choice, &InspectorSegmented::chosen);
        // Clicking the chosen segment writes it again.
        QTest::mouseClick(&choice, Qt::LeftButton, {}, choice.segmentRect(1).center().toPoint());
        QTest::mouseClick(&choice, Qt::LeftButton, {}, choice.segmentRect(2).center().toPoint());
        QCOMPARE(chosen.count(), 2);
        QCOMPARE(chosen.at(0).at(0).toInt(), 1);
        QCOMPARE(chosen.at(1).at(0).toInt(), 2);
        // Setting the selection from code emits nothing; the count stays at the two clicks.
        choice.setSelection(0);
        QCOMPARE(chosen.count(), 2);

        // A label too long first shrinks to 80 per cent, then is cut.
        InspectorSegmented tight(
            {0, 1},
            [](const QVariant& v) {
                return v.toInt() == 0 ? QStringLiteral("Vừa khung hình")
                                      : QStringLiteral("Một nhãn rất là dài dòng");
            },
            0);
        // The sum is 166 pixels: 80 for each of the two segments and 6 for the space around and
        // between them.
        tight.resize(2 * 2 + 2 + 2 * 80, 30);
        const int full = Theme::labelStrong().pixelSize();
        // The product is cut down to a whole pixel, so a full size of 13 would give 10.4 and then
        // 10. The test has to round the same way as the control.
        QCOMPARE(tight.segmentFont(1).pixelSize(), int(full * 0.8));
        QVERIFY(tight.shownLabel(1).endsWith(QChar(0x2026)));
        QCOMPARE(tight.segmentFont(0).pixelSize() >= int(full * 0.8), true);
    }

  private:
    // Takes the expected text from TimecodeLabel, so the total is checked for agreement with that
    // label; the format itself is pinned by the literal strings in the data rows.
    static QString timecodeOf(double seconds) { return TimecodeLabel(seconds).text(); }
};

QTEST_MAIN(ControlEdgeCasesTest)
#include "ControlEdgeCasesTest.moc"
