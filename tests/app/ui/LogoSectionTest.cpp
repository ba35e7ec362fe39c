// SPDX-License-Identifier: GPL-3.0-or-later
// The logo section on a real model with the scripted desktop: the empty state, the
// placement a first logo gets, a change of file that keeps it, percentages shown and
// fractions stored within each slider's range and step, and writes after the logo
// has gone changing nothing.
#include <QImage>
#include <QLabel>
#include <QTest>

#include "app/kit/InspectorNote.h"
#include "app/kit/InspectorSection.h"
#include "app/kit/PaintedButton.h"
#include "app/kit/Settings.h"
#include "app/ui/LogoSection.h"
#include "app/ui/ThumbnailCache.h"
#include "engine/util/FileUrl.h"
#include "tests/app/support/ModelFixture.h"
#include "tests/support/TempDir.h"

using namespace velmora;
using namespace std::chrono_literals;
using slideengine::LogoOverlay;
using slideengine::OverlayAnchor;

namespace {

// Writes a 64-pixel PNG with an opaque red square from 16 to 47 on both axes and returns its path.
// The file lives as long as the given directory.
QString makeLogo(const test::TempDir& dir, const std::string& name) {
    QImage image(64, 64, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so the fill is needed for the border around the square
    // to be transparent.
    image.fill(Qt::transparent);
    for (int y = 16; y < 48; ++y)
        for (int x = 16; x < 48; ++x)
            image.setPixel(x, y, qRgba(220, 0, 0, 255));
    const QString path = QString::fromStdString((dir / name).string());
    image.save(path, "PNG");
    return path;
}

// Clicks the slider at a fraction of its track.
void clickAt(ValueSlider* slider, double fraction) {
    ProSlider* track = slider->slider();
    // Scaling by width - 1 keeps a fraction of 1.0 on the last pixel. On a track 201 pixels wide,
    // 0.5 gives x = 100 and 1.0 gives x = 200, while scaling by the full width would end one pixel
    // outside.
    const int x = int(std::lround(fraction * (track->width() - 1)));
    // The qualified call takes the widget's own height in pixels, whatever ProSlider may declare
    // under the same name.
    QTest::mouseClick(track, Qt::LeftButton, {}, QPoint(x, track->QWidget::height() / 2));
}

// The order of the members matters. The settings path is built from dir, so dir comes first; and
// since destruction runs backwards, host goes before the model, settings and thumbnails that its
// section refers to.
class LogoFixture {
  public:
    LogoFixture() : settings(QString::fromStdString((dir / "Velmora.conf").string())) {
        fixture.addPhotos("AB");
        host.resize(300, 400);
        // The host is the parent and deletes the section, so the member pointer does not own it.
        section = new LogoSection(fixture.model(), settings, thumbnails, &host);
        section->setGeometry(0, 0, 300, 400);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
    }
    AppModel& model() { return fixture.model(); }
    // Dereferences the optional, so it may be called only while a logo is set. Tests in which the
    // logo may be gone ask model().logo() instead.
    const LogoOverlay& logo() { return *model().logo(); }
    // Chooses the file through the section's button, as the person would.
    void chooseThrough(InspectorButton* button, const QString& path) {
        fixture.clock.advance(700ms);
        // The scripted desktop answers the chooser from this list, so the path has to be queued
        // before the click that opens the chooser.
        fixture.desktop.openChoices.push_back(path);
        QTest::mouseClick(button, Qt::LeftButton);
        // The section swaps its rows when the logo appears, so fetch controls from it again after
        // this call and do not keep pointers from before.
        QApplication::processEvents(); // the old rows go
    }

    test::TempDir dir;
    test::ModelFixture fixture;
    Settings settings;
    ThumbnailCache thumbnails;
    QWidget host;
    LogoSection* section = nullptr;
};

} // namespace

// The section has two states. Without a logo chooseButton() exists and size() is null; with one
// the placement rows exist and chooseButton() is null. The tests use these null pointers to tell
// which state is showing.
class LogoSectionTest : public QObject {
    Q_OBJECT

  private slots:
    void withoutALogo() {
        LogoFixture f;
        QCOMPARE(f.section->section()->title(), QStringLiteral("Logo"));
        QCOMPARE(f.section->section()->key(), QStringLiteral("inspector.collapsed.Logo"));
        QVERIFY(!f.section->section()->resetButton()->isEnabled());
        QCOMPARE(f.section->chooseButton()->text(), QStringLiteral("Chọn logo…"));
        QCOMPARE(f.section->chooseButton()->symbol(), std::string("photo"));
        QCOMPARE(f.section->note()->text()->text(), QStringLiteral("Hiện suốt video · PNG nền trong suốt"));
        QVERIFY(f.section->size() == nullptr);
        // A cancelled chooser changes nothing.
        QTest::mouseClick(f.section->chooseButton(), Qt::LeftButton);
        // Nothing was queued in openChoices, which the scripted desktop treats as a cancel. The
        // request is still recorded, its parts joined by bars.
        QCOMPARE(f.fixture.desktop.calls.last(),
                 QStringLiteral("chooseFileToOpen|logo|Chọn logo · PNG nền trong suốt"));
        QVERIFY(!f.model().logo());
    }

    void aFirstLogoGetsTheDefaultPlacement() {
        LogoFixture f;
        const QString path = makeLogo(f.dir, "logo.png");
        f.chooseThrough(f.section->chooseButton(), path);
        QVERIFY(f.model().logo().has_value());
        QCOMPARE(f.logo().url, slideengine::fileUrlFromPath(path.toStdString()));
        QVERIFY(f.section->section()->resetButton()->isEnabled());
        QVERIFY(f.section->chooseButton() == nullptr);
        // These are the placement values a first logo starts with. The labels show percentages,
        // while the model holds 0.12, 0.9 and 0.04, as the end of sliders() checks.
        QCOMPARE(f.section->anchorGrid()->anchor(), OverlayAnchor::topRight);
        QCOMPARE(f.section->size()->valueText(), QStringLiteral("12.0%"));
        QCOMPARE(f.section->opacity()->valueText(), QStringLiteral("90.0%"));
        QCOMPARE(f.section->margin()->valueText(), QStringLiteral("4.0%"));
        QCOMPARE(f.section->fileName()->text(), QStringLiteral("logo.png"));
        QCOMPARE(f.section->thumbnail()->size(), QSize(34, 22));
        QCOMPARE(f.section->changeButton()->text(), QStringLiteral("Đổi logo…"));
        QCOMPARE(f.section->removeButton()->text(), QStringLiteral("Bỏ logo"));
    }

    void changingTheFileKeepsThePlacement() {
        LogoFixture f;
        f.chooseThrough(f.section->chooseButton(), makeLogo(f.dir, "a.png"));
        // Each value is moved off its default (top right, 12, 90 and 4 percent), so a change of
        // file that fell back to the defaults could not go unnoticed.
        QTest::mouseClick(f.section->anchorGrid()->cell(OverlayAnchor::bottomLeft), Qt::LeftButton);
        clickAt(f.section->size(), 1.0);
        clickAt(f.section->opacity(), 0.0);
        clickAt(f.section->margin(), 1.0);
        // A copy, not a reference: the logo in the model is about to change and this has to keep
        // the earlier values.
        const LogoOverlay before = f.logo();
        QCOMPARE(before.anchor, OverlayAnchor::bottomLeft);
        const QString second = makeLogo(f.dir, "b.png");
        f.chooseThrough(f.section->changeButton(), second);
        // Only the URL may differ. Comparing the whole overlay means that a change to any other
        // field it compares fails the test too.
        LogoOverlay expected = before;
        expected.url = slideengine::fileUrlFromPath(second.toStdString());
        QCOMPARE(f.logo(), expected);
        QCOMPARE(f.section->fileName()->text(), QStringLiteral("b.png"));
        QCOMPARE(f.section->anchorGrid()->anchor(), OverlayAnchor::bottomLeft);
        // 40 percent is the upper end of the size slider, where the click at 1.0 put it. The row
        // now on show must have read it back from the model.
        QCOMPARE(f.section->size()->valueText(), QStringLiteral("40.0%"));
    }

    // Each slider: its ends, and every click lands on a whole step, stored as a fraction.
    void sliders_data() {
        // "which" picks the slider: 0 size, 1 opacity, 2 margin. The ends are fractions as the
        // model stores them, but the step is in percent, the slider's own unit.
        QTest::addColumn<int>("which");
        QTest::addColumn<double>("lowest");
        QTest::addColumn<double>("highest");
        QTest::addColumn<double>("step");
        QTest::addColumn<QString>("lowestShown");
        QTest::addColumn<QString>("highestShown");
        QTest::newRow("Kích thước") << 0 << 0.04 << 0.40 << 1.0 << "4.0%"
                                    << "40.0%";
        QTest::newRow("Độ đậm") << 1 << 0.10 << 1.00 << 5.0 << "10.0%"
                                << "100.0%";
        // Half-percent steps: one step is 0.005 in the model, and 30 of them lead from 0 to 0.15.
        QTest::newRow("Lề") << 2 << 0.0 << 0.15 << 0.5 << "0.0%"
                            << "15.0%";
    }
    void sliders() {
        QFETCH(int, which);
        QFETCH(double, step);
        LogoFixture f;
        f.chooseThrough(f.section->chooseButton(), makeLogo(f.dir, "logo.png"));
        // Asks the section each time, so no pointer is held across an edit of the logo.
        const auto slider = [&] {
            return which == 0 ? f.section->size() : which == 1 ? f.section->opacity() : f.section->margin();
        };
        const auto stored = [&] {
            return which == 0 ? f.logo().size : which == 1 ? f.logo().opacity : f.logo().margin;
        };
        clickAt(slider(), 0.0);
        QTEST(stored(), "lowest");
        QTEST(slider()->valueText(), "lowestShown");
        clickAt(slider(), 1.0);
        QTEST(stored(), "highest");
        QTEST(slider()->valueText(), "highestShown");
        // Clicks at 0.03, 0.10 and so on up to 0.94, positions chosen without regard to the steps.
        // The two ends have been checked above.
        for (double fraction = 0.03; fraction < 1; fraction += 0.07) {
            clickAt(slider(), fraction);
            const double percent = stored() * 100;
            // Dividing by the step must give a whole number. For opacity, 0.15 is 15 percent and
            // 15 / 5 = 3 passes, while 0.17 would give 3.4 and fail. The tolerance only absorbs
            // floating-point rounding.
            QVERIFY2(std::abs(percent / step - std::round(percent / step)) < 1e-9,
                     qPrintable(QString::number(percent)));
            QCOMPARE(stored(), slider()->value() / 100);
        }
        // The other fields stay as they were.
        const LogoOverlay now = f.logo();
        QCOMPARE(now.anchor, OverlayAnchor::topRight);
        // The slider under test has moved, so its own field is left out; the other two must still
        // hold their defaults.
        if (which != 0) QCOMPARE(now.size, 0.12);
        if (which != 1) QCOMPARE(now.opacity, 0.9);
        if (which != 2) QCOMPARE(now.margin, 0.04);
    }

    // "Bỏ logo" and the reset both return to the empty state; a control of the old rows then writes nothing.
    void removingTheLogo_data() {
        QTest::addColumn<bool>("byReset");
        QTest::newRow("Bỏ logo") << false;
        QTest::newRow("reset") << true;
    }
    void removingTheLogo() {
        QFETCH(bool, byReset);
        LogoFixture f;
        f.chooseThrough(f.section->chooseButton(), makeLogo(f.dir, "logo.png"));
        // A QPointer turns null when its widget is deleted. That lets the test use the old rows
        // while they exist and see afterwards that they have gone.
        QPointer<ValueSlider> size = f.section->size();
        QPointer<AnchorGrid> grid = f.section->anchorGrid();
        f.fixture.clock.advance(700ms);
        QTest::mouseClick(byReset ? f.section->section()->resetButton() : f.section->removeButton(),
                          Qt::LeftButton);
        QVERIFY(!f.model().logo());
        QVERIFY(f.section->chooseButton() != nullptr);
        QVERIFY(!f.section->section()->resetButton()->isEnabled());
        // The old rows are still there until the event loop runs: their writes find no logo.
        QVERIFY(size && grid);
        // Taken after the removal, so a step the removal itself added is already counted and only
        // the late writes below could change the number.
        const std::size_t steps = f.model().undoStack().size();
        // Emitting the signals directly imitates an edit that arrives late. It must neither bring
        // a logo back nor add an undo step.
        emit size->valueEdited(20);
        emit grid->anchorChosen(OverlayAnchor::center);
        QVERIFY(!f.model().logo());
        QCOMPARE(f.model().undoStack().size(), steps);
        QApplication::processEvents();
        // processEvents() alone does not reliably carry out deleteLater() when no event loop is
        // running, so the pending deletions are delivered explicitly before the pointer is
        // checked.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!size);
    }

    void aLongNameIsShortenedInTheMiddle() {
        LogoFixture f;
        f.chooseThrough(f.section->chooseButton(),
                        makeLogo(f.dir, "logo-cong-ty-du-lich-va-su-kien-mua-he-rat-dai-2026-ban-cuoi.png"));
        ElidedLabel* name = f.section->fileName();
        // What is elided depends on the width, so the label must have been laid out before the
        // shown text means anything.
        QVERIFY(name->width() > 0);
        const QString shown = name->shownText();
        // This is the ellipsis character U+2026, not the digits 2026 that happen to be in the file
        // name. With the two checks below it places the cut between the start of the name and its
        // extension.
        QVERIFY2(shown.contains(QChar(0x2026)), qPrintable(shown));
        QVERIFY(shown.startsWith(QStringLiteral("logo")));
        QVERIFY(shown.endsWith(QStringLiteral(".png")));
    }

    // A file that cannot be read still shows its name and the same controls.
    void anUnreadableFileKeepsTheControls() {
        LogoFixture f;
        // Set on the model directly, without the chooser. No such file was written to the new
        // directory, so the name can come only from the URL.
        f.model().setLogo(slideengine::fileUrlFromPath((f.dir / "missing.png").string()));
        QApplication::processEvents();
        QCOMPARE(f.section->fileName()->text(), QStringLiteral("missing.png"));
        QVERIFY(f.section->size() != nullptr && f.section->anchorGrid() != nullptr);
    }
};

QTEST_MAIN(LogoSectionTest)
#include "LogoSectionTest.moc"
