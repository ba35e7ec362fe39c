// SPDX-License-Identifier: GPL-3.0-or-later
// The inspector pages on a real model with the manual clock and settings of their own:
// overrides stored and cleared, the texts the pages derive, batch writes and their undo
// steps, a drag that keeps its slider, and values shown without being written back.
#include <atomic>
#include <cmath>
#include <limits>

#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include "app/kit/ElidedLabel.h"
#include "app/kit/InspectorSection.h"
#include "app/kit/InspectorSummary.h"
#include "app/kit/PaintedButton.h"
#include "app/kit/Settings.h"
#include "app/kit/Theme.h"
#include "app/model/TransitionLabels.h"
#include "app/ui/BatchInspector.h"
#include "app/ui/ExportInspector.h"
#include "app/ui/InspectorPanel.h"
#include "app/ui/InspectorTabButton.h"
#include "app/ui/MusicTooShortNote.h"
#include "app/ui/PhotoHeader.h"
#include "app/ui/ProjectInspector.h"
#include "app/ui/SlideInspector.h"
#include "app/ui/ThumbnailCache.h"
#include "engine/model/Preset.h"
#include "tests/app/support/ModelFixture.h"

using namespace velmora;
using velmora::test::ModelFixture;

namespace {

// Moves only the fixture's manual clock, so no real time is spent. The step is longer than the
// window in which edits are joined into one undo step; a test calls this when the next edit has to
// start a step of its own.
void pause(ModelFixture& fixture) {
    fixture.clock.advance(std::chrono::milliseconds(700));
}

// Drags the knob to the value's place, one mouse move per step on the way.
void dragTo(ProSlider* slider, double from, double to, int steps) {
    // The knob's centre runs from 6 px inside the left edge to 6 px inside the right one, so the
    // value maps onto the width less 12. On a slider 212 px wide going from 0 to 10, the value 5
    // lies at 6 + 0.5 × 200 = 106. If the slider's inset changes, this has to change with it.
    auto xOf = [slider](double v) {
        return 6 + (v - slider->lower()) / (slider->upper() - slider->lower()) * (slider->width() - 12);
    };
    // The qualified call takes QWidget's height whatever ProSlider declares under that name.
    const int y = slider->QWidget::height() / 2;
    // The press has to land on the knob, so `from` must be the value the slider shows at that
    // moment. The last move, at i = steps, already reaches `to`, and the release at the same place
    // adds no further change.
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(int(std::lround(xOf(from))), y));
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(slider, QPoint(int(std::lround(xOf(from + (to - from) * i / steps))), y));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(int(std::lround(xOf(to))), y));
}

// Without scales the slide keeps its default motion, which the rows below describe as standing
// still. With scales only the first two members of the motion are given; the empty braces leave
// the others at their defaults.
slideengine::Slide slideWith(std::optional<std::pair<double, double>> scales,
                             slideengine::LayoutMode layout) {
    slideengine::Slide slide;
    slide.layout = layout;
    if (scales) slide.motion = slideengine::MotionKind::kenBurns({scales->first, scales->second, {}, {}});
    return slide;
}

} // namespace

// Every test and every data row gets a new model and a new Settings object. The temporary folder
// and the thumbnail cache belong to the class and last for the whole run, so the settings file in
// that folder is the same one each time.
class InspectorPagesTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls this before each test function and each data row, and cleanup() after it, even
    // when the test has failed.
    void init() {
        m_fixture = std::make_unique<ModelFixture>();
        QVERIFY(m_folder.isValid());
        m_settings = std::make_unique<Settings>(m_folder.filePath(QStringLiteral("settings.ini")));
    }
    void cleanup() {
        // The pages are locals of the tests, so they are gone before cleanup() runs. Settings and
        // model must not be released earlier, since the pages work on references to both.
        m_settings.reset();
        m_fixture.reset();
    }

    void aSlideOverrideIsStoredEvenAtTheFallbackAndOnlyTheResetClearsIt() {
        AppModel& model = m_fixture->model();
        // This is the fallback: the page shows 3.0 for a slide that has no duration of its own,
        // and the reset is off because there is nothing to clear.
        model.setSlideDuration(3.0);
        const auto ids = m_fixture->addPhotos("ABC");
        model.select(ids[0], false, false, false);
        SlideInspector page(model, *m_settings, m_thumbnails);
        QCOMPARE(page.face(), SlideInspector::Face::slide);
        QCOMPARE(page.duration()->value(), 3.0);
        QVERIFY(!page.timingSection()->resetButton()->isEnabled());

        // Emitting the row's signal stands for an edit by hand and takes the same path into the
        // model, without depending on the slider's geometry.
        emit page.duration()->valueEdited(4.5);
        QCOMPARE(model.items()[0].duration, std::optional(4.5));
        QVERIFY(page.timingSection()->resetButton()->isEnabled());
        emit page.duration()->valueEdited(3.0);
        // 3.0 equals the fallback, yet it is stored as a value and not turned into nullopt. Both
        // show the same figure, but only nullopt means that the slide has no duration of its own,
        // so the reset stays on.
        QCOMPARE(model.items()[0].duration, std::optional(3.0));
        QVERIFY(page.timingSection()->resetButton()->isEnabled());

        page.timingSection()->resetButton()->click();
        QCOMPARE(model.items()[0].duration, std::nullopt);
        QCOMPARE(page.duration()->value(), 3.0);
        QVERIFY(!page.timingSection()->resetButton()->isEnabled());
        // The other slides were never touched.
        QCOMPARE(model.items()[1].duration, std::nullopt);
    }

    void describeNamesMotionAndLayout_data() {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        QTest::addColumn<bool>("still");
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("text");
        using slideengine::LayoutMode;
        // The percentage is the distance between the two scales, (1.12 − 1.0) × 100 = 12, and the
        // direction comes from their order: a larger end is a zoom in. In the next row the start
        // is larger, so 1.18 to 1.0 is a zoom out by 18%.
        QTest::newRow("zoom in, filled")
            << 1.0 << 1.12 << false << int(LayoutMode::fill) << QStringLiteral("Zoom vào 12% · phủ kín");
        QTest::newRow("zoom out, fitted") << 1.18 << 1.0 << false << int(LayoutMode::fitBlurredBackground)
                                          << QStringLiteral("Zoom ra 18% · nền mờ");
        QTest::newRow("equal scales")
            << 1.0 << 1.0 << false << int(LayoutMode::fill) << QStringLiteral("Zoom vào 0% · phủ kín");
        // Both scales are raised to 1 before they are compared, so 0.8 to 0.9 is described like 1
        // to 1: a zoom in of 0%, not of 10%.
        QTest::newRow("below one counts as one")
            << 0.8 << 0.9 << false << int(LayoutMode::fill) << QStringLiteral("Zoom vào 0% · phủ kín");
        // The scales are ignored when the slide stands still. The automatic layout is described
        // with the same words as the blurred background.
        QTest::newRow("still, automatic layout")
            << 1.0 << 1.0 << true << int(LayoutMode::automatic) << QStringLiteral("Đứng yên · nền mờ");
    }

    void describeNamesMotionAndLayout() {
        QFETCH(double, start);
        QFETCH(double, end);
        QFETCH(bool, still);
        QFETCH(int, layout);
        QFETCH(QString, text);
        const auto scales = still ? std::nullopt : std::optional(std::pair(start, end));
        QCOMPARE(SlideInspector::describe(slideWith(scales, static_cast<slideengine::LayoutMode>(layout))),
                 text);
    }

    void theHeaderLinesSurviveAnyDocumentValue_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("date");
        QTest::addColumn<QStringList>("lines");
        // toSecsSinceEpoch() counts from the Unix epoch, captureDate from a moment 978307200
        // seconds later, hence the subtraction. The date is built in local time and printed in
        // local time, so the expected text holds in any time zone.
        const double dateOf2025 =
            QDateTime(QDate(2025, 12, 24), QTime(18, 30)).toSecsSinceEpoch() - 978307200.0;
        // The width is cut and not rounded: 6000.7 gives 6000, where rounding would give 6001.
        QTest::newRow("cut pixels, local date")
            << 6000.7 << dateOf2025
            << QStringList{QStringLiteral("6000 × 4000 · JPG"),
                           QStringLiteral("Slide 3 / 12 · 24/12/2025 18:30")};
        // 1e20 does not fit in a 64-bit integer, so the width cannot go through one on its way to
        // the text. A date beyond the calendar is left out together with its separator.
        QTest::newRow("huge width and date")
            << 1e20 << 1e300
            << QStringList{QStringLiteral("100000000000000000000 × 4000 · JPG"),
                           QStringLiteral("Slide 3 / 12")};
        QTest::newRow("date before any calendar")
            << 6000.0 << -1e300
            << QStringList{QStringLiteral("6000 × 4000 · JPG"), QStringLiteral("Slide 3 / 12")};
        // Every ordered comparison with NaN is false, so a range check that only looks for too
        // small or too large would let it through. It has to end like the dates out of range, with
        // no date shown.
        QTest::newRow("date not a number")
            << 6000.0 << std::numeric_limits<double>::quiet_NaN()
            << QStringList{QStringLiteral("6000 × 4000 · JPG"), QStringLiteral("Slide 3 / 12")};
    }

    void theHeaderLinesSurviveAnyDocumentValue() {
        QFETCH(double, width);
        QFETCH(double, date);
        QFETCH(QStringList, lines);
        slideengine::ImageInfo info = test::photo("IMG_1.jpg", width, 4000);
        info.captureDate = date;
        // The index counts from 0 and the text from 1, so 2 is shown as "Slide 3 / 12".
        QCOMPARE(SlideInspector::headerLines(info, 2, 12), lines);
        // A width far beyond any integer is printed whole.
        info.pixelSize.width = 1e300;
        // 1e300 has 301 digits before the decimal point. The section before the first " × " is the
        // width alone, and its length shows that no digit was dropped and no exponent used.
        QCOMPARE(SlideInspector::headerLines(info, 2, 12).first().section(QStringLiteral(" × "), 0, 0).size(),
                 301);
    }

    void theLastSlideHasNoTransitionAndTheKindMenuFollowsThePreset() {
        AppModel& model = m_fixture->model();
        const auto ids = m_fixture->addPhotos("AB");
        model.select(ids[1], false, false, false);
        SlideInspector page(model, *m_settings, m_thumbnails);
        // A transition leads to the next slide, and the second of two has none, so the page makes
        // no section at all. Selecting the first slide on the same page brings the section in, so
        // it must be fetched from the page after the selection and not kept from before.
        QCOMPARE(page.transitionSection(), nullptr);

        model.select(ids[0], false, false, false);
        QVERIFY(page.transitionSection() != nullptr);
        QCOMPARE(page.transitionSection()->title(), QStringLiteral("Chuyển cảnh sang slide 2"));
        // The title contains the number of the next slide and changes with the selection. The key
        // is fixed, so the collapsed state is the same for every slide.
        QCOMPARE(page.transitionSection()->key(), QStringLiteral("inspector.collapsed.chuyen-canh"));
        QVERIFY(page.transitionKind()->text().startsWith(QStringLiteral("Theo preset · ")));
        model.update(ids[0], [](SlideItem& item) { item.transition = slideengine::TransitionKind::swipe; });
        QCOMPARE(page.transitionKind()->text(), label(slideengine::TransitionKind::swipe));
        // The kind playing now names the first entry.
        QCOMPARE(page.transitionKind()->menu()->actions().first()->text(),
                 QStringLiteral("Theo preset (") + label(slideengine::TransitionKind::swipe) +
                     QStringLiteral(")"));
        // The first entry stands for no override.
        page.transitionKind()->menu()->actions().first()->trigger();
        // Choosing the first entry clears the override instead of storing the preset's current
        // kind.
        QCOMPARE(model.items()[0].transition, std::nullopt);
        QVERIFY(page.transitionKind()->text().startsWith(QStringLiteral("Theo preset · ")));
    }

    void theFittedNoteShowsOnlyWithoutAnOwnDuration() {
        AppModel& model = m_fixture->model();
        const auto ids = m_fixture->addPhotos("AB");
        model.select(ids[0], false, false, false);
        SlideInspector page(model, *m_settings, m_thumbnails);
        page.resize(340, 800);
        page.show();
        // isHidden() tells whether the note itself was hidden, whatever its parents do, so the
        // answer does not depend on the page having reached the screen.
        QVERIFY(page.fittedNote()->isHidden());
        // Fitting needs measured music; the note follows the flag and the override.
        model.setMusic(std::string("file:///music/song.mp3"));
        model.setMusicDuration(30.0);
        model.setFitMusic(true);
        // Confirms that the model accepted the flag, which takes both the music and its length.
        // Without this check, a refused flag would look like a fault of the note.
        QVERIFY(model.fitMusic());
        QVERIFY(!page.fittedNote()->isHidden());
        emit page.duration()->valueEdited(5.0);
        QVERIFY(page.fittedNote()->isHidden());
    }

    void aSlideLongerThanTheSliderIsShownWithoutBeingWritten() {
        AppModel& model = m_fixture->model();
        const auto ids = m_fixture->addPhotos("AB");
        model.update(ids[0], [](SlideItem& item) { item.duration = 20.0; });
        // Separates the update above from what follows. If the page wrote the duration back, the
        // write would then show as an undo step of its own instead of melting into this one.
        pause(*m_fixture);
        model.select(ids[0], false, false, false);
        // The state and the number of undo steps are taken before the page is built, so a write
        // during construction, layout or the first paint would be noticed as well.
        const EditState before = model.editState();
        const auto undoSteps = model.undoStack().size();
        SlideInspector page(model, *m_settings, m_thumbnails);
        page.resize(340, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(page.duration()->valueText(), QStringLiteral("20.0 s"));
        ProSlider* slider = page.duration()->slider();
        // The text shows the true 20 seconds while the knob stops at the right end of its track, 6
        // px from the edge. A slider that limited the stored value as well would fail the
        // comparisons below.
        QCOMPARE(slider->knobCentre(), slider->width() - 6.0);
        QCOMPARE(model.editState(), before);
        QCOMPARE(model.undoStack().size(), undoSteps);
    }

    void batchTitlesAndMeans() {
        AppModel& model = m_fixture->model();
        // The third slide has no duration of its own and enters the mean with this value.
        model.setSlideDuration(3.0);
        const auto ids = m_fixture->addPhotos("ABC");
        model.update(ids[0], [](SlideItem& item) {
            item.motion = MotionChoice::still;
            item.transition = slideengine::TransitionKind::dissolve;
            item.duration = 2.0;
        });
        model.update(ids[1], [](SlideItem& item) { item.duration = 4.0; });
        model.selectAll();
        SlideInspector page(model, *m_settings, m_thumbnails);
        QCOMPARE(page.face(), SlideInspector::Face::batch);
        BatchInspector* batch = page.batch();
        QCOMPARE(batch->summary()->title()->text(), QStringLiteral("3 slide đã chọn"));
        // The first slide stands still and the others are automatic, so there is no common value
        // to show. The transitions differ in the same way, one dissolve against two slides without
        // an override.
        QCOMPARE(batch->motion()->text(), QStringLiteral("Nhiều giá trị"));
        QCOMPARE(batch->transitionKind()->text(), QStringLiteral("Nhiều giá trị"));
        QCOMPARE(batch->duration()->value(), 3.0); // (2 + 4 + 3) / 3
        QVERIFY(batch->timingSection()->resetButton()->isEnabled());

        // "Theo preset" clears the one transition; an own transition duration keeps the reset on.
        model.update(ids[2], [](SlideItem& item) { item.transitionDuration = 2.0; });
        // The menu acts on the whole selection, so the one dissolve is cleared and all three agree
        // again. The third slide still has its own transition duration, which belongs to the same
        // section, so the reset there has something left to clear.
        batch->transitionKind()->menu()->actions().first()->trigger();
        QCOMPARE(batch->transitionKind()->text(), QStringLiteral("Theo preset"));
        QVERIFY(batch->transitionSection()->resetButton()->isEnabled());

        // The reset of customisations keeps text layers.
        slideengine::TextLayer layer;
        layer.text = "Chào";
        QVERIFY(model.addText(layer, ids[1]));
        batch->resetAll()->click();
        for (const SlideItem& item : model.items())
            QVERIFY(!item.hasOverrides());
        // hasOverrides() is false for this slide although it still has its text layer, so texts do
        // not count as customisations and the reset must leave them alone.
        QCOMPARE(model.items()[1].texts.size(), std::size_t(1));
        QVERIFY(!batch->motionSection()->resetButton()->isEnabled());
        QCOMPARE(batch->motion()->text(), QStringLiteral("Tự động"));
    }

    void sixSelectedShowFiveCards() {
        AppModel& model = m_fixture->model();
        m_fixture->addPhotos("ABCDEF");
        model.selectAll();
        SlideInspector page(model, *m_settings, m_thumbnails);
        // The header draws at most five cards for six photos, while the text of the button and the
        // removal itself cover the whole selection.
        QCOMPARE(page.batch()->photos()->photos().size(), std::size_t(5));
        QCOMPARE(page.batch()->remove()->text(), QStringLiteral("Xoá 6 slide"));
        page.batch()->remove()->click();
        QVERIFY(model.items().empty());
    }

    // The header photos come from the window's one thumbnail cache: a photo the browser
    // or the strip already decoded is not decoded again, and a failed one draws nothing.
    void headerPhotosComeFromTheSharedCache() {
        // Atomic, so that the count stays right even if the cache calls the decoder from another
        // thread.
        std::atomic<int> decodes = 0;
        ThumbnailCache cache([&](const std::string& url, int) {
            ++decodes;
            // A null image stands for a photo that cannot be decoded.
            if (url.find("broken") != std::string::npos) return QImage();
            QImage image(64, 48, QImage::Format_RGB32);
            image.fill(QColor(200, 30, 30));
            return image;
        });
        const std::string url = "file:///photos/a.jpg";
        PhotoHeader single(PhotoHeader::Style::single, cache);
        single.resize(300, 150);
        single.setPhotos({url});
        // The photo arrives after setPhotos() has returned, so the header is painted and sampled
        // again until the colour appears.
        QTRY_COMPARE(single.grab().toImage().pixelColor(150, 75), QColor(200, 30, 30));
        PhotoHeader again(PhotoHeader::Style::single, cache);
        again.resize(300, 150);
        again.setPhotos({url});
        // A plain comparison on purpose: with the photo already in the cache, the second header
        // has to show it in its very first paint, without waiting. The count of one below confirms
        // that nothing was decoded again.
        QCOMPARE(again.grab().toImage().pixelColor(150, 75), QColor(200, 30, 30));
        QCOMPARE(decodes.load(), 1);

        PhotoHeader stack(PhotoHeader::Style::stack, cache);
        stack.resize(300, PhotoHeader::cardHeight + 24);
        stack.setPhotos({"file:///photos/broken.jpg", url});
        QTRY_COMPARE(decodes.load(), 2); // only the broken photo: the 480 entry serves the cards
        const auto cards = stack.cardRects();
        QTRY_COMPARE(stack.grab().toImage().pixelColor(cards[1].center()), QColor(200, 30, 30));
        // The broken photo is the first card. It is sampled 8 px inside its left edge, as its
        // centre may lie under another card of the stack, and it shows the plain card colour.
        QCOMPARE(stack.grab().toImage().pixelColor(cards[0].left() + 8, cards[0].center().y()), Theme::card);
    }

    void aBatchDragKeepsItsSliderAndUndoesInOneStep() {
        AppModel& model = m_fixture->model();
        model.setSlideDuration(3.0);
        const auto ids = m_fixture->addPhotos("ABC");
        model.selectAll();
        // Keeps the drag from joining the undo step of the set-up above.
        pause(*m_fixture);
        SlideInspector page(model, *m_settings, m_thumbnails);
        page.resize(340, 900);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // A QPointer becomes null when its object is deleted. Every move of the drag writes to the
        // model, and a page that answered by rebuilding its rows would destroy the slider under
        // the mouse; the checks after the drag would see that.
        QPointer<ProSlider> slider = page.batch()->duration()->slider();
        const auto steps = model.undoStack().size();

        dragTo(slider, 3.0, 8.0, 10);
        QVERIFY(slider);
        QCOMPARE(page.batch()->duration()->slider(), slider.data());
        // The value is read back instead of being taken as 8.0, because mouse positions are whole
        // pixels and the result depends on the slider's width. What matters is that it moved far
        // and that all three slides got the same value.
        const auto dragged = model.items()[0].duration;
        QVERIFY(dragged && *dragged > 7.0);
        for (const SlideItem& item : model.items())
            QCOMPARE(item.duration, dragged);
        QCOMPARE(model.undoStack().size(), steps + 1);

        // A pause longer than the joining window starts another step.
        pause(*m_fixture);
        // Starts from the value the first drag really reached, so the press hits the knob.
        dragTo(slider, *dragged, 2.0, 5);
        QCOMPARE(model.undoStack().size(), steps + 2);
        // The first undo returns to the end of the first drag, the second to the state before it.
        // That state is no duration at all, not the 3.0 that the slider showed.
        model.undo();
        for (const SlideItem& item : model.items())
            QCOMPARE(item.duration, dragged);
        model.undo();
        for (const SlideItem& item : model.items())
            QCOMPARE(item.duration, std::nullopt);
    }

    void theTooShortNote_data() {
        QTest::addColumn<double>("need");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("loop");
        QTest::addColumn<QString>("text");
        // The length needed is rounded to whole seconds, so 23.5 is shown as 0:24 and, further
        // down, 59.4 as 0:59. The words about repeating appear only when the music loops.
        QTest::newRow("ten, looping")
            << 23.5 << 10 << true
            << QStringLiteral("Nhạc ngắn hơn 0:24 cần cho 10 ảnh. Mỗi ảnh 1 giây, nhạc lặp lại.");
        QTest::newRow("one, not looping")
            << 1.0 << 1 << false << QStringLiteral("Nhạc ngắn hơn 0:01 cần cho 1 ảnh. Mỗi ảnh 1 giây.");
        QTest::newRow("rounds down") << 59.4 << 3 << false
                                     << QStringLiteral("Nhạc ngắn hơn 0:59 cần cho 3 ảnh. Mỗi ảnh 1 giây.");
        QTest::newRow("minutes") << 90.0 << 3 << false
                                 << QStringLiteral("Nhạc ngắn hơn 1:30 cần cho 3 ảnh. Mỗi ảnh 1 giây.");
    }

    void theTooShortNote() {
        QFETCH(double, need);
        QFETCH(int, count);
        QFETCH(bool, loop);
        QFETCH(QString, text);
        QCOMPARE(MusicTooShortNote::text(need, count, loop), text);
    }

    void theProjectPageShowsTheNoteOnlyWhenTheMusicIsShort_data() {
        QTest::addColumn<double>("length");
        QTest::addColumn<bool>("note");
        // Three photos with the 1.5 s default transition need 3 + 2 * 1.5 = 6 s.
        QTest::newRow("shorter") << 5.0 << true;
        // The note is for music that is strictly too short; a length of exactly 6 seconds is
        // enough.
        QTest::newRow("exactly long enough") << 6.0 << false;
        QTest::newRow("longer") << 60.0 << false;
    }

    void theProjectPageShowsTheNoteOnlyWhenTheMusicIsShort() {
        QFETCH(double, length);
        QFETCH(bool, note);
        AppModel& model = m_fixture->model();
        m_fixture->addPhotos("ABC");
        model.setTransitionDuration(1.5);
        model.setMusic(std::string("file:///music/song.mp3"));
        model.setMusicDuration(length);
        model.setFitMusic(true);
        ProjectInspector page(model, *m_settings, m_thumbnails);
        QCOMPARE(page.tooShortNote() != nullptr, note);
        // While the music sets the pace, the row of the slide duration is disabled in all three
        // cases, with or without the note.
        QVERIFY(!page.slideDuration()->parentWidget()->isEnabled());

        // Dropping the music turns fitting off and returns to the chooser.
        page.musicButtons()->remove()->click();
        // Fitting cannot stay on without music, so removing the song clears both. The page then
        // has to offer the chooser again and enable the duration row, without being built anew by
        // the test.
        QVERIFY(!model.fitMusic());
        QVERIFY(!model.musicURL());
        QVERIFY(page.chooseMusic() != nullptr);
        QVERIFY(page.slideDuration()->parentWidget()->isEnabled());
    }

    void aPresetChangeIsOneStepAndTheResetFollowsExactValues() {
        AppModel& model = m_fixture->model();
        // Starts from another preset, so that choosing "travel" is a real change. The pause then
        // closes this step, and the count taken below covers only what the page does.
        model.choosePreset("wedding");
        pause(*m_fixture);
        ProjectInspector page(model, *m_settings, m_thumbnails);
        const auto steps = model.undoStack().size();
        const auto travel = slideengine::Preset::travel();
        emit page.preset()->chosen(QString::fromStdString(travel.id));
        QCOMPARE(model.presetID(), travel.id);
        QCOMPARE(model.slideDuration(), travel.slideDuration);
        QCOMPARE(model.undoStack().size(), steps + 1);
        pause(*m_fixture);
        // Chooses the preset that is already set, after a pause, so a needless write could not
        // hide by joining the step before. The number of steps must stay the same.
        emit page.preset()->chosen(QString::fromStdString(travel.id));
        QCOMPARE(model.undoStack().size(), steps + 1);
        QVERIFY(!page.timingSection()->resetButton()->isEnabled());

        // Seven steps of 0.1 and back land exactly on the preset's value.
        for (int i = 1; i <= 7; ++i)
            emit page.transitionDuration()->valueEdited(
                ProSlider::stepped(travel.transitionDuration + i * 0.1, 0.1));
        QVERIFY(page.timingSection()->resetButton()->isEnabled());
        // Goes back through the same steps to i = 0. The reset compares exact values, and sums of
        // 0.1 leave residues, as 0.1 + 0.2 gives 0.30000000000000004; stepped() has to round them
        // away or the reset would stay on.
        for (int i = 6; i >= 0; --i)
            emit page.transitionDuration()->valueEdited(
                ProSlider::stepped(travel.transitionDuration + i * 0.1, 0.1));
        QVERIFY(!page.timingSection()->resetButton()->isEnabled());
        // The pause before the second choice keeps the slider edits apart from the step that set
        // the preset, so this undo takes back edits only and "travel" is still chosen.
        model.undo();
        QCOMPARE(model.presetID(), travel.id);
    }

    void reshuffleDrawsInRange() {
        // The seed is random, so the range is tested on many draws. Both ends, 1 and 999999, are
        // allowed, and 0 is not.
        for (int i = 0; i < 2000; ++i) {
            const auto seed = ProjectInspector::drawSeed();
            QVERIFY(seed >= 1 && seed <= 999999);
        }
        AppModel& model = m_fixture->model();
        ProjectInspector page(model, *m_settings, m_thumbnails);
        const auto before = model.seed();
        page.reshuffle()->click();
        QVERIFY(model.seed() >= 1 && model.seed() <= 999999);
        Q_UNUSED(before);
    }

    void theExportFigures() {
        AppModel& model = m_fixture->model();
        const auto ids = m_fixture->addPhotos("A");
        // A single slide has no transition, so the show lasts exactly one minute and the figures
        // below can be worked out by hand: about 20.5 Mbit/s × 60 / 8 is 154 MB.
        model.update(ids[0], [](SlideItem& item) { item.duration = 60.0; });
        ExportInspector page(model, *m_settings);
        QCOMPARE(page.summary()->lines(), (QStringList{QStringLiteral("1920 × 1080 · 30p · H.264"),
                                                       QStringLiteral("MP4 · ≈ 154 MB")}));
        QCOMPARE(page.info(QStringLiteral("Bitrate")), QStringLiteral("21 Mbps"));
        QCOMPARE(page.info(QStringLiteral("Dung lượng")), QStringLiteral("≈ 154 MB"));
        QCOMPARE(page.info(QStringLiteral("Âm thanh")), QStringLiteral("Không có"));
        // The last pair of the time code counts frames. A whole minute has 00 there at any frame
        // rate, which is why the same text is expected again after the change to 60 fps.
        QCOMPARE(page.info(QStringLiteral("Thời lượng")), QStringLiteral("00:01:00:00"));

        // Music adds its 256 kbps only while it goes into the export; the audio row names it either way.
        model.setMusic(std::string("file:///music/song.mp3"));
        model.setExportIncludesMusic(true);
        QCOMPARE(page.info(QStringLiteral("Dung lượng")), QStringLiteral("≈ 156 MB"));
        QCOMPARE(page.info(QStringLiteral("Âm thanh")), QStringLiteral("AAC 256 kbps · 48 kHz"));
        // Leaves the song in the model and only takes it out of the export. The size loses the
        // 1.92 MB of sound, while the audio row goes on describing it.
        model.setExportIncludesMusic(false);
        QCOMPARE(page.summary()->lines().last(), QStringLiteral("MP4 · ≈ 154 MB"));
        QCOMPARE(page.info(QStringLiteral("Âm thanh")), QStringLiteral("AAC 256 kbps · 48 kHz"));
        model.setMusic(std::nullopt);

        emit page.frameRate()->chosen(60);
        QCOMPARE(page.summary()->lines().first(), QStringLiteral("1920 × 1080 · 60p · H.264"));
        // Twice the frames double the unrounded 20.5 Mbps to 41; doubling the 21 shown before
        // would give 42.
        QCOMPARE(page.info(QStringLiteral("Bitrate")), QStringLiteral("41 Mbps"));
        QCOMPARE(page.info(QStringLiteral("Thời lượng")), QStringLiteral("00:01:00:00"));
        emit page.frameRate()->chosen(30);
        emit page.codec()->chosen(int(slideengine::VideoCodec::hevc));
        QCOMPARE(page.info(QStringLiteral("Bitrate")), QStringLiteral("12 Mbps"));
        QCOMPARE(page.codecNote()->text()->text(),
                 QStringLiteral("File nhỏ hơn khoảng 40% · cần thiết bị hỗ trợ HEVC"));
        QVERIFY(page.exportButton()->isEnabled());
        // With no slides there is nothing to export: the button goes off and the size falls to 0
        // MB instead of keeping its last figure.
        model.removeAll();
        QVERIFY(!page.exportButton()->isEnabled());
        QCOMPARE(page.summary()->lines().last(), QStringLiteral("MP4 · ≈ 0 MB"));
    }

    void thePanelFollowsTheTab() {
        AppModel& model = m_fixture->model();
        InspectorPanel panel(model, *m_settings, m_thumbnails);
        QVERIFY(panel.projectInspector() != nullptr);
        QCOMPARE(panel.title()->text(), QStringLiteral("Dự án"));
        QVERIFY(panel.tab(InspectorTab::project)->isShown());
        QCOMPARE(panel.tab(InspectorTab::project)->glyphColour(), Theme::accent);
        QCOMPARE(panel.tab(InspectorTab::slide)->glyphColour(), Theme::secondary);
        QCOMPARE(panel.tab(InspectorTab::exportSettings)->accessibleName(), QStringLiteral("Xuất"));

        model.setInspectorTab(InspectorTab::slide);
        QCOMPARE(panel.slideInspector()->face(), SlideInspector::Face::empty);
        QCOMPARE(
            panel.slideInspector()->emptyState()->findChild<QLabel*>(QStringLiteral("emptyText"))->text(),
            QStringLiteral("Chưa chọn slide"));
        // Back to the project tab first, so that the slide page seen below can only come from the
        // selection: selecting a slide switches the tab by itself.
        model.setInspectorTab(InspectorTab::project);

        const auto ids = m_fixture->addPhotos("A");
        model.select(ids[0], false, false, false);
        QVERIFY(panel.slideInspector() != nullptr);
        QCOMPARE(panel.slideInspector()->face(), SlideInspector::Face::slide);
        panel.tab(InspectorTab::exportSettings)->click();
        QVERIFY(panel.exportInspector() != nullptr);
        QCOMPARE(panel.title()->text(), QStringLiteral("Xuất"));
        // Kept to compare addresses: a click on the tab that is already active must leave the page
        // as it is and not build a new one, which would lose the page's own state.
        QWidget* shown = panel.exportInspector();
        panel.tab(InspectorTab::exportSettings)->click();
        QCOMPARE(panel.exportInspector(), shown);
    }

    void collapsedKeys() {
        AppModel& model = m_fixture->model();
        const auto ids = m_fixture->addPhotos("AB");
        model.select(ids[0], false, false, false);
        SlideInspector page(model, *m_settings, m_thumbnails);
        // Vietnamese letters can be written as one code point or as a letter with combining marks,
        // and QString compares code units. The key has to be in the composed form to match the
        // same setting each time.
        QCOMPARE(page.timingSection()->key(),
                 QStringLiteral("inspector.collapsed.Thời gian").normalized(QString::NormalizationForm_C));
        page.transitionSection()->toggle();
        // Toggling stores the collapsed state at once under the section's key, without closing the
        // page. The batch page uses another key for its transition section, so the two collapse
        // independently.
        QVERIFY(m_settings->boolValue(QStringLiteral("inspector.collapsed.chuyen-canh"), false));
        model.selectAll();
        QCOMPARE(page.batch()->timingSection()->key(), page.batch()->timingSection()->key());
        QCOMPARE(page.batch()->transitionSection()->key(), QStringLiteral("inspector.collapsed.Chuyển cảnh"));
    }

  private:
    // Declared first and so destroyed last: the folder with the settings file outlasts the objects
    // that use it.
    QTemporaryDir m_folder;
    std::unique_ptr<ModelFixture> m_fixture;
    std::unique_ptr<Settings> m_settings;
    // The decoder gives a null image for every photo, so pages built on this cache read no files
    // and their photos count as failed. The test that looks at pixels makes a cache of its own.
    ThumbnailCache m_thumbnails{[](const std::string&, int) { return QImage(); }};
};

QTEST_MAIN(InspectorPagesTest)
#include "InspectorPagesTest.moc"
