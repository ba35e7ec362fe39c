// SPDX-License-Identifier: GPL-3.0-or-later
// The painted controls' colours in each state, read back from what they draw: the disc
// or fill behind, and the glyph or text in front. A disabled control ignores clicks; a
// pressed round button shrinks and dims, with reduced motion it only dims.
#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include "app/kit/ChipToggle.h"
#include "app/kit/FilterChip.h"
#include "app/kit/IconButton.h"
#include "app/kit/InspectorButton.h"
#include "app/kit/Kit.h"
#include "app/kit/PlayButton.h"
#include "app/kit/ProSwitch.h"
#include "app/kit/Theme.h"
#include "app/kit/ToolbarIcon.h"
#include "tests/app/kit/KitPixels.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// The expected colours of faded or missing parts are worked out against this one background, so it
// must match what grabbed() paints behind the control.
const QColor ground = Theme::panel; // what a parentless control is grabbed over
// Stands for "no disc" in the data rows: where nothing is drawn, the sampled pixel has the colour
// of the ground.
const QColor clear = ground;

// Puts a button into a state without moving a real pointer, which keeps the grabs independent of
// where the mouse happens to be. The forced flags go in the order hover, pressed, and a third one
// that stays off here.
void setUp(PaintedButton& button, bool enabled, bool hover, bool pressed = false) {
    button.setEnabled(enabled);
    button.setForced({hover, pressed, false});
}

// The click reaches the control's action only when it is enabled.
void checkClicks(PaintedButton& button, bool enabled) {
    // The spy must exist before the click, and the control is shown only now, after the callers
    // have grabbed their image.
    QSignalSpy clicks(&button, &QAbstractButton::clicked);
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton, {}, button.rect().center());
    // A failing QCOMPARE leaves only this helper, not the test that called it. The callers run it
    // as their last step, so nothing continues on a failed state.
    QCOMPARE(clicks.count(), enabled ? 1 : 0);
}

} // namespace

// The table-driven tests share one pattern: set the state, grab an image, sample one pixel of the
// fill beside the glyph or knob, then compare the colour in front. Most then click the control to
// see whether its state lets the click through.
class ControlLooksTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { Theme::applyTo(*qApp); }
    // Reduced motion is one flag for the whole program. Resetting it after each test and data row
    // keeps a test that fails halfway from changing the drawing in the next.
    void cleanup() { Kit::setReducedMotion(false); }

    void iconButton_data() {
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("hover");
        QTest::addColumn<QColor>("disc");
        QTest::addColumn<QColor>("glyph");
        // Disabled glyphs are the tertiary colour at 60 per cent over the ground, so the expected
        // value is mixed in advance and compared with the final pixels.
        const QColor faint = over(ground, Theme::tertiary, 0.6);
        QTest::newRow("at rest") << false << true << false << clear << Theme::secondary;
        QTest::newRow("under the pointer") << false << true << true << Theme::control << Theme::text;
        QTest::newRow("active") << true << true << false << clear << Theme::accent;
        // The pointer brings in the disc, but the accent outranks the hover colour for the glyph.
        QTest::newRow("active under the pointer keeps the accent")
            << true << true << true << Theme::control << Theme::accent;
        QTest::newRow("disabled") << false << false << false << clear << faint;
        // Disabled outranks both other states: no disc appears under the pointer, and the accent
        // is dropped as well.
        QTest::newRow("disabled, active, under the pointer") << true << false << true << clear << faint;
    }

    void iconButton() {
        QFETCH(bool, active);
        QFETCH(bool, enabled);
        QFETCH(bool, hover);
        QFETCH(QColor, disc);
        QFETCH(QColor, glyph);
        IconButton button("music.note", QStringLiteral("Nhạc"));
        button.setActive(active);
        setUp(button, enabled, hover);
        const QImage image = grabbed(button);
        QCOMPARE(image.size(), QSize(26, 26));
        // Pixel (4, 13) is on the middle row near the left edge: inside the disc, but left of the
        // glyph window that starts at x = 6.
        QVERIFY(distance(image.pixelColor(4, 13), disc) <= 2);
        // The corner is about 18 pixels from the centre of the 26-pixel square while the disc's
        // radius is at most 13, so a round disc cannot reach it.
        QVERIFY(distance(image.pixelColor(0, 0), ground) <= 2); // round, not square
        // The disc colour is passed in as the background, so what remains in the window is the
        // glyph. The tolerance is wider than for the flat fill because smoothed glyph edges mix
        // both colours.
        QVERIFY2(distance(inkIn(image, QRect(6, 6, 14, 14), disc), glyph) <= 8,
                 qPrintable(inkIn(image, QRect(6, 6, 14, 14), disc).name()));
        checkClicks(button, enabled);
    }

    void playButton_data() {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("hover");
        QTest::addColumn<QColor>("disc");
        QTest::addColumn<QColor>("glyph");
        QTest::newRow("at rest") << true << false << Theme::accent << Theme::onAccent;
        QTest::newRow("under the pointer")
            << true << true << Theme::accentContainer << Theme::onAccentContainer;
        // Both colours are mixed with the ground, not the glyph with the faded disc, so the button
        // fades as one finished picture. Painting each part at 35 per cent in turn would give a
        // different glyph colour. The row also sets hover, which must not bring in the container
        // colours.
        QTest::newRow("disabled keeps its colours at 35 %")
            << false << true << over(ground, Theme::accent, 0.35) << over(ground, Theme::onAccent, 0.35);
    }

    void playButton() {
        QFETCH(bool, enabled);
        QFETCH(bool, hover);
        QFETCH(QColor, disc);
        QFETCH(QColor, glyph);
        PlayButton button;
        setUp(button, enabled, hover);
        const QImage image = grabbed(button);
        // The sample at x = 5 lies outside the glyph window, which covers 10 to 21 in both
        // directions, so the disc is read without any glyph in it.
        QVERIFY(distance(image.pixelColor(5, 16), disc) <= 2);
        QVERIFY(distance(inkIn(image, QRect(10, 10, 12, 12), disc), glyph) <= 8);
        checkClicks(button, enabled);
    }

    void toolbarIcon_data() {
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("standalone");
        QTest::addColumn<bool>("hover");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QColor>("disc");
        QTest::addColumn<QColor>("glyph");
        QTest::newRow("grouped at rest: no disc")
            << false << false << false << true << clear << Theme::secondary;
        QTest::newRow("grouped under the pointer")
            << false << false << true << true << Theme::controlHover << Theme::text;
        // A grouped icon has a disc only when hovered or active, and being disabled cancels the
        // hover disc but, two rows further on, not the active one.
        QTest::newRow("grouped, disabled, under the pointer: no disc")
            << false << false << true << false << clear << Theme::tertiary;
        QTest::newRow("grouped active")
            << true << false << false << true << Theme::accentContainer << Theme::onAccentContainer;
        QTest::newRow("grouped active under the pointer")
            << true << false << true << true << Theme::accentContainer << Theme::onAccentContainer;
        // Active shows in the disc and disabled in the glyph, so both states stay readable at
        // once.
        QTest::newRow("grouped active but disabled")
            << true << false << false << false << Theme::accentContainer << Theme::tertiary;
        QTest::newRow("standalone at rest")
            << false << true << false << true << Theme::control << Theme::text;
        // Under the pointer a standalone icon gets the same disc as an active one. The glyph tells
        // them apart: it keeps the plain text colour here and changes only when active.
        QTest::newRow("standalone under the pointer")
            << false << true << true << true << Theme::accentContainer << Theme::text;
        // Unlike a grouped icon, a standalone one has a disc at rest, so disabling returns it to
        // that resting disc and not to none.
        QTest::newRow("standalone disabled keeps its disc")
            << false << true << true << false << Theme::control << Theme::tertiary;
        QTest::newRow("standalone active")
            << true << true << false << true << Theme::accentContainer << Theme::onAccentContainer;
    }

    void toolbarIcon() {
        QFETCH(bool, active);
        QFETCH(bool, standalone);
        QFETCH(bool, hover);
        QFETCH(bool, enabled);
        QFETCH(QColor, disc);
        QFETCH(QColor, glyph);
        ToolbarIcon icon("square.grid.2x2", QStringLiteral("Lưới slide (Ctrl+2)"), standalone);
        icon.setActive(active);
        setUp(icon, enabled, hover);
        const QImage image = grabbed(icon);
        QCOMPARE(image.size(), QSize(28, 28));
        QVERIFY(distance(image.pixelColor(4, 14), disc) <= 2);
        QVERIFY(distance(inkIn(image, QRect(8, 8, 12, 12), disc), glyph) <= 8);
        // The ring depends on standalone alone; the rows repeat this check across active, hover
        // and disabled.
        QCOMPARE(icon.hasRing(), standalone);
        checkClicks(icon, enabled);
    }

    void inspectorButton_data() {
        using Kind = InspectorButton::Kind;
        // The column's type must be exactly the one QFETCH names in the test, since the fetched
        // value is not converted.
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("hover");
        QTest::addColumn<bool>("pressed");
        QTest::addColumn<bool>("destructive");
        QTest::addColumn<int>("height");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("text");
        QTest::newRow("normal") << Kind::normal << true << false << false << false << 26 << Theme::control
                                << Theme::text;
        QTest::newRow("normal under the pointer")
            << Kind::normal << true << true << false << false << 26 << Theme::controlHover << Theme::text;
        QTest::newRow("normal disabled ignores the pointer")
            << Kind::normal << false << true << false << false << 26 << Theme::control << Theme::tertiary;
        // Pressing fades fill and text together, both mixed with the ground at 0.75. The text is
        // not mixed with the fill.
        QTest::newRow("normal pressed dims to 0.75")
            << Kind::normal << true << false << true << false << 26 << over(ground, Theme::control, 0.75)
            << over(ground, Theme::text, 0.75);
        QTest::newRow("normal destructive")
            << Kind::normal << true << false << false << true << 26 << Theme::control << Theme::danger;
        // Disabled outranks destructive, so a button that cannot be used does not show the danger
        // colour.
        QTest::newRow("destructive but disabled")
            << Kind::normal << false << false << false << true << 26 << Theme::control << Theme::tertiary;
        QTest::newRow("prominent") << Kind::prominent << true << false << false << false << 32
                                   << Theme::accentContainer << Theme::onAccentContainer;
        // Only the fill fades here; the text is the plain tertiary colour at full strength. The
        // pressed state above fades both.
        QTest::newRow("prominent disabled at 0.4")
            << Kind::prominent << false << false << false << false << 32
            << over(ground, Theme::accentContainer, 0.4) << Theme::tertiary;
        QTest::newRow("prominent destructive") << Kind::prominent << true << false << false << true << 32
                                               << Theme::accentContainer << Theme::danger;
        // A quiet button at rest has no visible fill, so the expected fill is the panel colour
        // that lies behind it.
        QTest::newRow("quiet") << Kind::quiet << true << false << false << false << 26 << Theme::panel
                               << Theme::secondary;
        QTest::newRow("quiet under the pointer")
            << Kind::quiet << true << true << false << false << 26 << Theme::control << Theme::text;
        QTest::newRow("quiet disabled under the pointer")
            << Kind::quiet << false << true << false << false << 26 << Theme::panel << Theme::tertiary;
    }

    void inspectorButton() {
        QFETCH(InspectorButton::Kind, kind);
        QFETCH(bool, enabled);
        QFETCH(bool, hover);
        QFETCH(bool, pressed);
        QFETCH(bool, destructive);
        QFETCH(int, height);
        QFETCH(QColor, fill);
        QFETCH(QColor, text);
        InspectorButton button(QStringLiteral("Áp dụng"), kind, destructive);
        setUp(button, enabled, hover, pressed);
        const QImage image = grabbed(button);
        QCOMPARE(image.height(), height);
        // The hint is read after the press was forced, so this also fails if the pressed look were
        // to change the width.
        QCOMPARE(image.width(), button.sizeHint().width()); // pressing never changes the size
        // The middle row follows the height: y = 13 for the 26-pixel kinds and 16 for the
        // prominent one. At x = 6 the sample is left of the text window, which starts at 12.
        QVERIFY(distance(image.pixelColor(6, height / 2), fill) <= 2);
        // The window leaves out 12 pixels at each side and 4 above and below, which keeps rounded
        // corners and edges from being taken for text. At a height of 26 that leaves 18 rows.
        const QColor ink = inkIn(image, QRect(12, 4, image.width() - 24, height - 8), fill);
        // Thin letter strokes are mostly smoothed edges and rarely reach the full text colour,
        // hence 24 here against 8 for the glyphs.
        QVERIFY2(distance(ink, text) <= 24, qPrintable(ink.name() + QLatin1Char(' ') + text.name()));
        checkClicks(button, enabled);
    }

    void filterChip_data() {
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("hover");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("text");
        QTest::newRow("at rest") << false << false << Theme::control << Theme::secondary;
        // Fill and text are expected separately, so a hover that also changed the chip's fill
        // would fail on the pixel sample.
        QTest::newRow("under the pointer only the text lightens")
            << false << true << Theme::control << Theme::text;
        QTest::newRow("active") << true << false << Theme::accentContainer << Theme::onAccentContainer;
        // Once active, the chip ignores the pointer: the row expects the same two colours as the
        // one before it.
        QTest::newRow("active under the pointer")
            << true << true << Theme::accentContainer << Theme::onAccentContainer;
    }

    void filterChip() {
        QFETCH(bool, active);
        QFETCH(bool, hover);
        QFETCH(QColor, fill);
        QFETCH(QColor, text);
        FilterChip chip(QStringLiteral("Chưa dùng 12"), active);
        setUp(chip, true, hover);
        const QImage image = grabbed(chip);
        QCOMPARE(image.height(), 22);
        // The sample is on the middle row of the 22-pixel chip, two pixels before the text window
        // begins at x = 9.
        QVERIFY(distance(image.pixelColor(7, 11), fill) <= 2);
        QVERIFY(distance(inkIn(image, QRect(9, 4, image.width() - 18, 14), fill), text) <= 24);
    }

    void proSwitch_data() {
        QTest::addColumn<bool>("on");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QColor>("track");
        QTest::addColumn<QColor>("knob");
        QTest::newRow("off") << false << true << Theme::controlHover << Theme::text;
        QTest::newRow("on") << true << true << Theme::accent << Theme::onAccent;
        // The knob is mixed with the ground, not with the track below it, because the whole switch
        // fades as one picture.
        QTest::newRow("off, disabled at 0.45")
            << false << false << over(ground, Theme::controlHover, 0.45) << over(ground, Theme::text, 0.45);
        QTest::newRow("on, disabled at 0.45")
            << true << false << over(ground, Theme::accent, 0.45) << over(ground, Theme::onAccent, 0.45);
    }

    void proSwitch() {
        QFETCH(bool, on);
        QFETCH(bool, enabled);
        QFETCH(QColor, track);
        QFETCH(QColor, knob);
        ProSwitch toggle(QStringLiteral("Lặp nhạc"));
        // The size comes first, since the track's rectangle, used for sampling and for the click,
        // is asked of the widget at its real size.
        toggle.resize(toggle.sizeHint());
        toggle.setChecked(on);
        toggle.setEnabled(enabled);
        const QImage image = grabbed(toggle);
        // Samples are taken relative to the track's corner, so they still hit if the track does
        // not start at the widget's own corner.
        const QPoint track0 = toggle.trackRect().topLeft().toPoint();
        // The knob lies against the trailing end when on, the leading end when off.
        const int knobX = on ? 26 : 10, bareX = on ? 6 : 30;
        // When on, bare track is read at x = 6 and the knob at 26. When off, the bare sample moves
        // to 30 and the knob's to 10. Swapped ends would therefore fail both checks.
        QVERIFY(distance(image.pixelColor(track0 + QPoint(bareX, 10)), track) <= 2);
        QVERIFY(distance(image.pixelColor(track0 + QPoint(knobX, 10)), knob) <= 2);

        QSignalSpy clicks(&toggle, &QAbstractButton::clicked);
        toggle.show();
        QTest::mouseClick(&toggle, Qt::LeftButton, {}, toggle.trackRect().center().toPoint());
        // An enabled switch flips with the click, from on to off or back; a disabled one keeps the
        // state it was given.
        QCOMPARE(toggle.isChecked(), enabled ? !on : on);
        QCOMPARE(clicks.count(), enabled ? 1 : 0);
    }

    void chipToggle_data() {
        QTest::addColumn<bool>("on");
        QTest::addColumn<bool>("hover");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("text");
        QTest::newRow("off") << false << false << Theme::control << Theme::secondary;
        // This chip has no hover look in either state, unlike the filter chip, whose text lightens
        // when it is not active.
        QTest::newRow("off under the pointer looks the same")
            << false << true << Theme::control << Theme::secondary;
        QTest::newRow("on") << true << false << Theme::accentContainer << Theme::onAccentContainer;
        QTest::newRow("on under the pointer looks the same")
            << true << true << Theme::accentContainer << Theme::onAccentContainer;
    }

    void chipToggle() {
        QFETCH(bool, on);
        QFETCH(bool, hover);
        QFETCH(QColor, fill);
        QFETCH(QColor, text);
        ChipToggle chip(QStringLiteral("Đậm"));
        chip.setChecked(on);
        setUp(chip, true, hover);
        const QImage image = grabbed(chip);
        QVERIFY(distance(image.pixelColor(7, 11), fill) <= 2);
        QVERIFY(distance(inkIn(image, QRect(9, 4, image.width() - 18, 14), fill), text) <= 24);
        QSignalSpy clicks(&chip, &QAbstractButton::clicked);
        chip.show();
        QTest::mouseClick(&chip, Qt::LeftButton, {}, chip.rect().center());
        // The click must flip the state set above, in all four rows, as the chip stays enabled
        // throughout.
        QCOMPARE(chip.isChecked(), !on);
    }

    void pressedRoundButtonShrinksAndDims() {
        ToolbarIcon icon("square.and.arrow.up", QStringLiteral("Xuất video (Ctrl+E)"), true);
        // The amount of ink at rest is the yardstick for the ratios below. It has to be measured
        // before the press is forced.
        const double rest = ink(grabbed(icon), ground);
        icon.setForced({false, true, false});
        // Both images come from the same icon in the same pressed state and differ only by this
        // flag, so a difference between them is the shrinking alone.
        Kit::setReducedMotion(true);
        const QImage dimmed = grabbed(icon);
        Kit::setReducedMotion(false);
        // Scaled to 0.96, the 28-pixel disc loses only about half a pixel at each side, so the
        // same sample point still lies inside it.
        const QImage shrunk = grabbed(icon);
        // Both dim to 0.8; only the one without reduced motion also shrinks (to 0.96² of the area).
        for (const QImage& pressed : {dimmed, shrunk})
            QVERIFY(distance(pressed.pixelColor(5, 14), over(ground, Theme::control, 0.8)) <= 2);
        // Fading to 0.8 brings each pixel a fifth closer to the ground, so the total ink falls to
        // 0.8 as long as the shape keeps its size.
        QVERIFY(std::abs(ink(dimmed, ground) / rest - 0.8) < 0.02);
        // 0.96 squared is about 0.92, below the limit of 0.95; without shrinking the ratio would
        // be 1.
        QVERIFY(ink(shrunk, ground) / ink(dimmed, ground) < 0.95);
        // With reduced motion the drawing still spans all 28 pixels.
        QCOMPARE(inkWidth(dimmed, ground), 28);
    }
};

QTEST_MAIN(ControlLooksTest)
#include "ControlLooksTest.moc"
