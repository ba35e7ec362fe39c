// SPDX-License-Identifier: GPL-3.0-or-later
// The theme's colours and fonts as they render, and the panel bar.
#include <QFontInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QTest>

#include "app/kit/PanelBar.h"
#include "app/kit/Theme.h"

using namespace velmora;

// Compares the theme with what Qt makes of it instead of with its own constants: colours as hex
// text, fonts as the face the font system picks, and the bar as pixels grabbed from a shown
// widget. The colour, font and bar checks each pair a _data slot that fills a table with a slot of
// the same base name, which Qt Test runs once per row. The slots share no state, so rows can be
// added or reordered freely.
class ThemeTest : public QObject {
    Q_OBJECT

  private slots:
    // The hex text must be lower case with six digits, because QColor::name() writes it so and the
    // comparison is between strings.
    void colours_data() {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("hex");
        QTest::newRow("window") << Theme::window << "#090a0d";
        QTest::newRow("panel") << Theme::panel << "#111318";
        QTest::newRow("well") << Theme::well << "#060709";
        QTest::newRow("card") << Theme::card << "#16181f";
        QTest::newRow("control") << Theme::control << "#1e212b";
        QTest::newRow("controlHover") << Theme::controlHover << "#282c38";
        QTest::newRow("divider") << Theme::divider << "#262a35";
        QTest::newRow("outline") << Theme::outline << "#6e7685";
        QTest::newRow("text") << Theme::text << "#e8ecf2";
        QTest::newRow("secondary") << Theme::secondary << "#9ba3b4";
        QTest::newRow("tertiary") << Theme::tertiary << "#6e7685";
        QTest::newRow("accent") << Theme::accent << "#7ca7db";
        QTest::newRow("onAccent") << Theme::onAccent << "#091526";
        QTest::newRow("accentContainer") << Theme::accentContainer << "#26436e";
        QTest::newRow("onAccentContainer") << Theme::onAccentContainer << "#ebf2fc";
        // Selection and marker are pinned to the accent's value as literals, so changing the
        // accent means changing three rows.
        QTest::newRow("selection is the accent") << Theme::selection << "#7ca7db";
        QTest::newRow("marker is the accent") << Theme::marker << "#7ca7db";
        QTest::newRow("danger") << Theme::danger << "#ffb4ab";
        QTest::newRow("warning") << Theme::warning << "#ff9f0a";
    }

    void colours() {
        QFETCH(QColor, colour);
        QTEST(colour.name(), "hex");
        // name() leaves the alpha out, so a translucent colour would pass the line above; opacity
        // needs its own check.
        QCOMPARE(colour.alpha(), 255);
    }

    // Only the two installed faces are asked for, at pixel sizes, whatever else a machine has.
    void fonts_data() {
        QTest::addColumn<QFont>("font");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<QString>("style");
        QTest::newRow("title") << Theme::title() << 13 << "Bold";
        QTest::newRow("label") << Theme::label() << 12 << "Regular";
        QTest::newRow("labelStrong: medium draws Regular") << Theme::labelStrong() << 12 << "Regular";
        QTest::newRow("small") << Theme::small() << 11 << "Regular";
        QTest::newRow("value") << Theme::value() << 12 << "Regular";
        // The row names tell the weight asked for, the last column the face drawn: semibold goes
        // up to Bold, while light and medium fall to Regular.
        QTest::newRow("15 semibold draws Bold") << Theme::font(15, Theme::Weight::semibold) << 15 << "Bold";
        QTest::newRow("light draws Regular") << Theme::font(32, Theme::Weight::light) << 32 << "Regular";
    }

    void fonts() {
        QFETCH(QFont, font);
        QFETCH(int, pixelSize);
        // QFontInfo describes the font that was matched, not the one requested, so a missing Noto
        // Sans shows up here as another family.
        const QFontInfo shown(font);
        QCOMPARE(shown.family(), QStringLiteral("Noto Sans"));
        QTEST(shown.styleName(), "style");
        QCOMPARE(shown.pixelSize(), pixelSize);
    }

    // A running timecode must not jitter: every digit takes the same width.
    void valueDigitsHaveOneWidth() {
        // The floating-point metrics keep fractions of a pixel that the integer ones would round
        // away.
        const QFontMetricsF metrics(Theme::value());
        const qreal zero = metrics.horizontalAdvance(QStringLiteral("00:00:00:00"));
        for (const char* text : {"11:11:11:11", "23:45:67:89", "88:88:88:88"})
            QCOMPARE(metrics.horizontalAdvance(QString::fromLatin1(text)), zero);
    }

    void panelBar_data() {
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("lineOnTop");
        QTest::newRow("a panel header") << 36 << false;
        QTest::newRow("the browser footer") << 36 << true;
        QTest::newRow("the grid header") << 44 << false;
    }

    // Exactly its height whatever it holds, the panel colour edge to edge, and one divider row.
    void panelBar() {
        QFETCH(int, height);
        QFETCH(bool, lineOnTop);
        PanelBar bar(height, lineOnTop ? PanelBar::Divider::top : PanelBar::Divider::bottom);
        auto* tall = new QLabel(QStringLiteral("Thư viện"));
        // Taller than the 36 and 44 of the table, so a bar that grew with its content would fail
        // the height check.
        tall->setMinimumHeight(80);
        bar.row()->addWidget(tall);
        bar.row()->addStretch();
        bar.resize(300, bar.sizeHint().height());
        bar.show();
        // Layout and size are settled once the window is exposed; the height and the pixels are
        // read after that.
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QCOMPARE(bar.height(), height);
        const QImage image = bar.grab().toImage();
        // The divider takes the outermost row: for a height of 36 that is row 0 on top or row 35
        // at the bottom.
        const int lineRow = lineOnTop ? 0 : height - 1;
        const int otherEdge = lineOnTop ? height - 1 : 0;
        // Left edge, middle and right edge of the 300 wide bar. The image is in device pixels, so
        // these positions match at a device pixel ratio of 1.
        for (const int x : {0, 150, 299}) {
            QCOMPARE(image.pixelColor(x, lineRow), Theme::divider);
            QCOMPARE(image.pixelColor(x, otherEdge), Theme::panel);
        }
        QCOMPARE(bar.row()->contentsMargins(), QMargins(12, 0, 12, 0));
    }
};

// Widgets need a QApplication, which the guiless variant of the macro does not create.
QTEST_MAIN(ThemeTest)
#include "ThemeTest.moc"
