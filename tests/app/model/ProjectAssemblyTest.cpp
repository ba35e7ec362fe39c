// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>
#include <limits>

#include <QTest>

#include "engine/model/Preset.h"
#include "engine/model/Timeline.h"
#include "engine/util/FileUrl.h"
#include "tests/app/support/ModelFixture.h"
#include "tests/app/support/TestPrinters.h"

using namespace velmora;
using slideengine::KenBurns;
using slideengine::LayoutMode;
using slideengine::Project;
using slideengine::TransitionKind;
using velmora::test::ModelFixture;

namespace {

// Just a URL to hand to the model. Tests that need a length for it set one through
// setMusicDuration.
const std::string kMusic = slideengine::fileUrlFromPath("/music/song.mp3");

// Slide 0 is a 3:2 photo the builder fills, slide 1 a 2:3 photo it fits.
void addFilledAndFitted(ModelFixture& fixture) {
    // The order matters, as the rows address the slides by index. With two slides, slide 0 has a
    // transition after it and slide 1, being last, has none.
    fixture.model().setItems({SlideItem::make(test::photo("A.jpg", 3000, 2000)),
                              SlideItem::make(test::photo("B.jpg", 2000, 3000))});
}

} // namespace

// Checks what the model hands to the engine. Each test sets up a fresh fixture, changes the model
// through its setters and reads back makeProject, the export and preview settings, or the size
// estimate. Expected values are written out or worked out in the tables, except for the builder's
// seeded choices, which are taken from a project made before the edit.
class ProjectAssemblyTest : public QObject {
    Q_OBJECT

  private slots:
    // motion: "kept" (the builder's), "direction" (the builder's direction and pans at the zoom
    // limit), "in" / "out" (1 -> zoom / zoom -> 1 with the builder's pans), "none".
    void laysTheItemsOverridesOverTheBuildersSlides_data() {
        // Names the edit that the test body applies; a name without a matching branch, such as
        // "none", leaves the model as it is.
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("slide");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("motion");
        // The larger of the two scales. It is read for "direction", "in" and "out"; "kept"
        // compares with the builder's own scales and "none" has no scales.
        QTest::addColumn<double>("zoom");
        QTest::addColumn<double>("hold");
        // "builder" stands for the kind the builder drew; other text is the raw name of a
        // transition kind.
        QTest::addColumn<QString>("transition"); // "" for none
        QTest::addColumn<double>("transitionDuration");

        QTest::newRow("no overrides keep the builder's slide") << "none" << 0 << "fill"
                                                               << "kept" << 1.08 << 5.0 << "builder" << 1.5;
        // The zoom limit follows the layout: 1.08 for a filled slide, 1.04 for a fitted one.
        // Changing the layout keeps the direction and moves the scale to the other limit.
        QTest::newRow("fit on a filled slide") << "fit0" << 0 << "fitBlurredBackground"
                                               << "direction" << 1.04 << 5.0 << "builder" << 1.5;
        QTest::newRow("fill on a fitted slide") << "fill1" << 1 << "fill"
                                                << "direction" << 1.08 << 5.0 << "" << 0.0;
        // With the layout on auto, the limit comes from the layout the builder picked, here fill.
        QTest::newRow("zoom out, layout auto, filled slide") << "zoomOut0" << 0 << "fill"
                                                             << "out" << 1.08 << 5.0 << "builder" << 1.5;
        QTest::newRow("zoom in, layout auto, fitted slide") << "zoomIn1" << 1 << "fitBlurredBackground"
                                                            << "in" << 1.04 << 5.0 << "" << 0.0;
        // Both overrides at once: the chosen fit decides the limit, so the zoom ends at 1.04 and
        // not at the builder's 1.08.
        QTest::newRow("zoom in with fit on a filled slide") << "fitZoomIn0" << 0 << "fitBlurredBackground"
                                                            << "in" << 1.04 << 5.0 << "builder" << 1.5;
        QTest::newRow("still") << "still0" << 0 << "fill"
                               << "none" << 1.0 << 5.0 << "builder" << 1.5;
        QTest::newRow("hold") << "hold0" << 0 << "fill"
                              << "kept" << 1.08 << 2.25 << "builder" << 1.5;
        QTest::newRow("kind alone keeps the builder's duration and variant")
            << "kind0" << 0 << "fill"
            << "kept" << 1.08 << 5.0 << "pushUp" << 1.5;
        QTest::newRow("duration alone keeps the builder's kind and variant")
            << "transitionDuration0" << 0 << "fill"
            << "kept" << 1.08 << 5.0 << "builder" << 0.4;
        // A transition leads from one slide to the next, so the last slide has nothing to attach
        // it to.
        QTest::newRow("the last slide's transition override does nothing")
            << "kind1" << 1 << "fitBlurredBackground"
            << "kept" << 1.04 << 5.0 << "" << 0.0;
        // The edit asks for a 2 s ripple on this very slide. A model duration of 0 switches
        // transitions off for the show and wins over the override.
        QTest::newRow("no transitions at a model duration of 0") << "zeroTransitions" << 0 << "fill"
                                                                 << "kept" << 1.08 << 5.0 << "" << 0.0;
    }
    void laysTheItemsOverridesOverTheBuildersSlides() {
        QFETCH(QString, change);
        QFETCH(int, slide);
        QFETCH(QString, layout);
        QFETCH(QString, motion);
        QFETCH(double, zoom);
        QFETCH(double, hold);
        QFETCH(QString, transition);
        QFETCH(double, transitionDuration);

        ModelFixture fixture;
        AppModel& model = fixture.model();
        addFilledAndFitted(fixture);
        // Set before the baseline is made, so that baseline and result differ by the slide
        // override alone.
        if (change == QLatin1String("zeroTransitions")) model.setTransitionDuration(0);
        // The builder's slides without overrides. The same seed makes the same choices again,
        // which is why the two projects can be compared field by field.
        const Project baseline = model.makeProject();

        // Copied out as ids, because model.update finds an item by its id and not by its position.
        const auto id0 = model.items()[0].id;
        const auto id1 = model.items()[1].id;
        auto edit = [&](const slideengine::Uuid& id, const AppModel::SlideChange& c) { model.update(id, c); };
        if (change == QLatin1String("fit0")) edit(id0, [](SlideItem& i) { i.layout = LayoutChoice::fit; });
        if (change == QLatin1String("fill1")) edit(id1, [](SlideItem& i) { i.layout = LayoutChoice::fill; });
        if (change == QLatin1String("zoomOut0"))
            edit(id0, [](SlideItem& i) { i.motion = MotionChoice::zoomOut; });
        if (change == QLatin1String("zoomIn1"))
            edit(id1, [](SlideItem& i) { i.motion = MotionChoice::zoomIn; });
        if (change == QLatin1String("fitZoomIn0"))
            edit(id0, [](SlideItem& i) {
                i.layout = LayoutChoice::fit;
                i.motion = MotionChoice::zoomIn;
            });
        if (change == QLatin1String("still0"))
            edit(id0, [](SlideItem& i) { i.motion = MotionChoice::still; });
        if (change == QLatin1String("hold0")) edit(id0, [](SlideItem& i) { i.duration = 2.25; });
        if (change == QLatin1String("kind0"))
            edit(id0, [](SlideItem& i) { i.transition = TransitionKind::pushUp; });
        if (change == QLatin1String("transitionDuration0"))
            edit(id0, [](SlideItem& i) { i.transitionDuration = 0.4; });
        if (change == QLatin1String("kind1"))
            edit(id1, [](SlideItem& i) { i.transition = TransitionKind::ripple; });
        if (change == QLatin1String("zeroTransitions"))
            edit(id0, [](SlideItem& i) {
                i.transition = TransitionKind::ripple;
                i.transitionDuration = 2.0;
            });

        const Project project = model.makeProject();
        QCOMPARE(project.slides.size(), std::size_t(2));
        // The same index in both projects: an override changes a slide but neither its place nor
        // the number of slides.
        const auto& built = baseline.slides[static_cast<std::size_t>(slide)];
        const auto& got = project.slides[static_cast<std::size_t>(slide)];

        // Compared by raw name, so that the table stays readable and a failure prints the layout's
        // name.
        QCOMPARE(QString::fromUtf8(slideengine::rawValue(got.layout)), layout);
        QCOMPARE(got.duration, hold);
        const KenBurns* drawn = built.motion.asKenBurns();
        // asKenBurns gives a pointer that is null for other motions. QVERIFY leaves the test here,
        // before the pointer is used below.
        QVERIFY(drawn);
        if (motion == QLatin1String("none")) {
            QVERIFY(got.motion.isNone());
        } else {
            const KenBurns* made = got.motion.asKenBurns();
            QVERIFY(made);
            // The pans stay the builder's in each case that moves, even where the zoom is chosen
            // by hand.
            QCOMPARE(made->startPan, drawn->startPan);
            QCOMPARE(made->endPan, drawn->endPan);
            // Stays as it is for "kept": the expected scales are then exactly those the builder
            // drew.
            double start = drawn->startScale;
            double end = drawn->endScale;
            if (motion == QLatin1String("direction")) {
                // Keeps the drawn direction at the new limit. A fitted slide drawn as zoom in and
                // then set to fill runs from 1.0 to 1.08; drawn as zoom out, from 1.08 to 1.0.
                start = drawn->isZoomIn() ? 1.0 : zoom;
                end = drawn->isZoomIn() ? zoom : 1.0;
            } else if (motion == QLatin1String("in")) {
                start = 1.0;
                end = zoom;
            } else if (motion == QLatin1String("out")) {
                start = zoom;
                end = 1.0;
            }
            QCOMPARE(made->startScale, start);
            QCOMPARE(made->endScale, end);
        }
        if (transition.isEmpty()) {
            QVERIFY(!got.transition.has_value());
        } else {
            // Both must exist before they are read: the result is compared with the builder's
            // transition even where the kind is overridden.
            QVERIFY(got.transition && built.transition);
            // The builder's kind depends on the seed, so it is read from the baseline. Otherwise
            // the raw name is looked up and must be a known one, since the optional is
            // dereferenced directly.
            const auto kind = transition == QLatin1String("builder")
                                  ? built.transition->kind
                                  : *slideengine::transitionKindFromRawValue(transition.toStdString());
            QCOMPARE(got.transition->kind, kind);
            QCOMPARE(got.transition->duration, transitionDuration);
            // An override has no say over the variant, so it stays the builder's under a new kind
            // too.
            QCOMPARE(got.transition->variant, built.transition->variant);
        }
    }

    void carriesTextsLogoNameAndMusic() {
        ModelFixture fixture;
        AppModel& model = fixture.model();
        addFilledAndFitted(fixture);
        const auto layer = slideengine::TextLayer::title("Hà Nội");
        // Tied to the second item by its id, so the layer has to turn up on slide 1 and nowhere on
        // slide 0.
        model.addText(layer, model.items()[1].id);
        model.setLogo(slideengine::fileUrlFromPath("/logos/mark.png"));
        model.setMusic(kMusic);
        MusicOptions options;
        options.volume = 0.5;
        options.loop = false;
        model.setMusicOptions(options);
        // A set seed can be checked in the project, and it keeps the builder's choices the same
        // for the second project below.
        model.setSeed(4242);

        const Project project = model.makeProject();
        QCOMPARE(project.name, std::string("Velmora"));
        QCOMPARE(project.seed, std::uint64_t(4242));
        QCOMPARE(project.slides[1].texts, std::vector{layer});
        QVERIFY(project.slides[0].texts.empty());
        QCOMPARE(project.logo, model.logo());
        QVERIFY(project.music.has_value());
        QCOMPARE(project.music->url, kMusic);
        QCOMPARE(project.music->volume, 0.5);
        // Not set in the options above, so this is the default of MusicOptions passing through.
        QCOMPARE(project.music->fadeOut, 2.0);
        QCOMPARE(project.music->loop, false);
        QCOMPARE(project.slides[0].imageURL, model.items()[0].info.url);

        // Same state, same project, apart from the fresh slide ids.
        Project again = model.makeProject();
        // makeProject gives its slides new ids on each call. Copying them over lets the comparison
        // of whole projects cover everything else.
        for (std::size_t i = 0; i < again.slides.size(); ++i)
            again.slides[i].id = project.slides[i].id;
        QCOMPARE(again, project);
    }

    void withoutItemsTheProjectIsEmptyButKeepsTheLogo() {
        ModelFixture fixture;
        AppModel& model = fixture.model();
        model.setLogo(slideengine::fileUrlFromPath("/logos/mark.png"));
        model.setMusic(kMusic);
        // Asks for 60 s of music to be shared out among no slides at all. The project must simply
        // come out empty, without a division by the slide count getting in the way.
        model.setMusicDuration(60);
        model.setFitMusic(true);
        const Project project = model.makeProject();
        QVERIFY(project.slides.empty());
        QVERIFY(project.logo.has_value());
    }

    void anUnknownPresetBuildsAsWeddingButIsKept() {
        ModelFixture fixture;
        AppModel& model = fixture.model();
        addFilledAndFitted(fixture);
        // An id that no preset has, as a project from elsewhere might bring.
        model.setPresetID("vintage");
        const Project project = model.makeProject();
        // The project names the preset it was really built with, while the model below keeps the
        // id it was given. Building therefore does not overwrite the user's data.
        QCOMPARE(project.presetID, std::string("wedding"));
        // The zoom limit of a filled slide under the wedding preset.
        QCOMPARE(project.slides[0].motion.asKenBurns()->maxScale(), 1.08);
        QCOMPARE(model.presetID(), std::string("vintage"));
        model.applyPresetDefaults();
        // The fallback holds for the durations as well: 5.0 s and 1.5 s are the wedding preset's.
        QCOMPARE(model.slideDuration(), 5.0);
        QCOMPARE(model.transitionDuration(), 1.5);
    }

    void applyingPresetDefaultsTakesThePresetsDurations() {
        ModelFixture fixture;
        AppModel& model = fixture.model();
        model.setPresetID("travel");
        QCOMPARE(model.slideDuration(), 5.0); // picking a preset alone changes no duration
        // Durations change in this separate step, so picking a preset cannot wipe out values set
        // by hand.
        model.applyPresetDefaults();
        QCOMPARE(model.slideDuration(), 4.0);
        QCOMPARE(model.transitionDuration(), 1.0);
    }

    void fitsTheSlidesToTheMusic_data() {
        QTest::addColumn<int>("count");
        // A negative value means that the test does not call setMusicDuration at all.
        QTest::addColumn<double>("music"); // < 0: length not measured yet
        QTest::addColumn<bool>("fit");
        QTest::addColumn<int>("ownHolds"); // the first n items hold 10 s of their own
        QTest::addColumn<bool>("loopAndExportMusic");
        // One column drives both the loop option and the export choice, as neither may affect the
        // fit.
        QTest::addColumn<double>("hold"); // of the items without a hold of their own
        QTest::addColumn<double>("total");
        // The length the music would have needed, not the amount missing.
        QTest::addColumn<double>("tooShort"); // < 0: none

        // Nine transitions of 1.5 s take 13.5 s. The other 46.5 s are shared by 10 slides, which
        // gives 4.65 s each.
        QTest::newRow("60 s of music over 10 slides")
            << 10 << 60.0 << true << 0 << true << 4.65 << 60.0 << -1.0;
        // 5 s do not even cover the transitions, so each hold stops at the 1 s minimum and the
        // show runs 10 + 13.5 = 23.5 s. That is the length reported as needed.
        QTest::newRow("too short music holds each slide 1 s")
            << 10 << 5.0 << true << 0 << true << 1.0 << 23.5 << 23.5;
        // (23.5 - 13.5) / 10 is exactly 1 s: the minimum is reached but not broken, so nothing is
        // reported.
        QTest::newRow("music just long enough") << 10 << 23.5 << true << 0 << true << 1.0 << 23.5 << -1.0;
        // The slide with its own 10 s keeps them. What is left, 60 - 13.5 - 10 = 36.5 s, is split
        // among the other nine, about 4.06 s each.
        QTest::newRow("own holds count against the music")
            << 10 << 60.0 << true << 1 << true << (60.0 - 13.5 - 10.0) / 9 << 60.0 << -1.0;
        // No slide is left to stretch, and no division by zero slides may happen. The show stays
        // at 3 x 10 + 2 x 1.5 = 33 s.
        QTest::newRow("every slide holding its own time changes nothing")
            << 3 << 60.0 << true << 3 << true << 10.0 << 33.0 << -1.0;
        // Without fitting, the model's 5 s apply: 10 x 5 + 13.5 = 63.5 s, longer than the music
        // and still not reported.
        QTest::newRow("fit off") << 10 << 60.0 << false << 0 << true << 5.0 << 63.5 << -1.0;
        QTest::newRow("length not measured yet") << 10 << -1.0 << true << 0 << true << 5.0 << 63.5 << -1.0;
        QTest::newRow("loop and export choice make no difference")
            << 10 << 60.0 << true << 0 << false << 4.65 << 60.0 << -1.0;
    }
    void fitsTheSlidesToTheMusic() {
        QFETCH(int, count);
        QFETCH(double, music);
        QFETCH(bool, fit);
        QFETCH(int, ownHolds);
        QFETCH(bool, loopAndExportMusic);
        QFETCH(double, hold);
        QFETCH(double, total);
        QFETCH(double, tooShort);

        ModelFixture fixture;
        AppModel& model = fixture.model();
        // The count picks the first letters of the string, so a row can have at most 10 slides.
        fixture.addPhotos(std::string("ABCDEFGHIJ").substr(0, static_cast<std::size_t>(count)));
        for (int i = 0; i < ownHolds; ++i)
            model.update(model.items()[i].id, [](SlideItem& s) { s.duration = 10; });
        model.setMusic(kMusic);
        // Skipped for an unmeasured length. Fitting then has nothing to work with and the model's
        // duration stays in force.
        if (music >= 0) model.setMusicDuration(music);
        model.setFitMusic(fit);
        MusicOptions options;
        options.loop = loopAndExportMusic;
        model.setMusicOptions(options);
        model.setExportIncludesMusic(loopAndExportMusic);

        const Project project = model.makeProject();
        for (std::size_t i = 0; i < project.slides.size(); ++i) {
            const double expected = static_cast<int>(i) < ownHolds ? 10.0 : hold;
            // The holds come from a division, so they are compared with a small tolerance. The
            // message names the slide, which the loop would otherwise hide.
            QVERIFY2(std::abs(project.slides[i].duration - expected) < 1e-9,
                     qPrintable(QStringLiteral("slide %1 holds %2").arg(i).arg(project.slides[i].duration)));
        }
        // Checked besides the holds, because the total also depends on the transitions having been
        // counted correctly.
        QVERIFY(std::abs(slideengine::Timeline(project.slides).totalDuration() - total) < 1e-9);
        // -1.0 stands for no report, as a needed length cannot be negative.
        QCOMPARE(model.musicTooShort().value_or(-1.0), tooShort);
    }

    void musicTooShortNeedsALengthAndSlides() {
        ModelFixture fixture;
        AppModel& model = fixture.model();
        model.setMusic(kMusic);
        model.setMusicDuration(0.5);
        // Half a second of music is short by itself, but an empty show needs no music.
        QVERIFY(!model.musicTooShort()); // no slides
        fixture.addPhotos("AB");
        // Two slides at the 1 s minimum and one transition of 1.5 s need 3.5 s.
        QCOMPARE(model.musicTooShort().value_or(-1), 2 + 1.5);
        // Removing the music drops its measured length too; a length left behind would still be
        // compared with the slides.
        model.setMusic(std::nullopt);
        QVERIFY(!model.musicTooShort()); // no length
    }

    void sizesTheExportByQualityAndShape_data() {
        QTest::addColumn<int>("quality");
        QTest::addColumn<int>("aspect");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        // Indexed by quality and then by shape, in the order of allExportQualitys and
        // allAspectRatios. The qualities do not run by size: 1080p comes first, then 4K, then
        // 720p. Reordering either list breaks these rows.
        const int sizes[3][3][2] = {{{1920, 1080}, {1080, 1920}, {1080, 1080}},
                                    {{3840, 2160}, {2160, 3840}, {2160, 2160}},
                                    {{1280, 720}, {720, 1280}, {720, 720}}};
        for (int q = 0; q < 3; ++q)
            for (int a = 0; a < 3; ++a) {
                // Built from the raw names, so that a failing row says which quality and shape it
                // was.
                const auto name = std::string(rawValue(allExportQualitys[q])) + " " +
                                  std::string(rawValue(allAspectRatios[a]));
                QTest::newRow(name.c_str()) << q << a << sizes[q][a][0] << sizes[q][a][1];
            }
    }
    void sizesTheExportByQualityAndShape() {
        QFETCH(int, quality);
        QFETCH(int, aspect);
        QFETCH(int, width);
        QFETCH(int, height);
        ModelFixture fixture;
        AppModel& model = fixture.model();
        model.setExportQuality(allExportQualitys[static_cast<std::size_t>(quality)]);
        model.setAspect(allAspectRatios[static_cast<std::size_t>(aspect)]);
        // 25 differs from the preview's fixed 30 checked below, so the two rates cannot be
        // mistaken for each other.
        model.setExportFPS(25);
        model.setCodec(slideengine::VideoCodec::hevc);
        const auto settings = model.exportSettings();
        QCOMPARE(settings.width, std::int64_t(width));
        QCOMPARE(settings.height, std::int64_t(height));
        QCOMPARE(settings.fps, std::int64_t(25));
        QCOMPARE(settings.codec, slideengine::VideoCodec::hevc);
        QCOMPARE(settings.fadeInFromBlack, 1.0);
        QCOMPARE(settings.fadeOutToBlack, 1.5);

        // The preview keeps the shape at 1080 on its short side, whatever the export quality.
        const auto preview = model.previewSettings();
        QCOMPARE(std::min(preview.width, preview.height), std::int64_t(1080));
        // Compares the orientation of preview and export. A square passes with both sides true.
        QCOMPARE(preview.width >= preview.height, width >= height);
        QCOMPARE(preview.fps, std::int64_t(30));
        // The preview leaves the bit rate automatic, but it does take over the chosen codec.
        QVERIFY(!preview.bitrate);
        QCOMPARE(preview.codec, slideengine::VideoCodec::hevc);
    }

    void scalesTheBitRate_data() {
        QTest::addColumn<int>("quality");
        // An index into allVideoCodecs: 0 is H.264, 1 is HEVC.
        QTest::addColumn<int>("codec");
        QTest::addColumn<double>("rate");
        QTest::addColumn<qint64>("bitrate"); // -1: automatic
        // The automatic rate is left unset instead of being written out as a number, so the result
        // is empty.
        QTest::newRow("multiplier 1 is automatic") << 0 << 0 << 1.0 << qint64(-1);
        // The automatic rate is width x height x fps x 0.33 for H.264, cut to a whole number
        // before it is multiplied: about 20.5 million bits per second here, and 1.5 times that is
        // about 30.8 million.
        QTest::newRow("1.5 at 1080p 30 fps H.264")
            << 0 << 0 << 1.5 << qint64(1.5 * double(std::int64_t(1920 * 1080 * 30 * 0.33)));
        // HEVC counts 0.2 bits per pixel in place of 0.33: about 5.53 million at 720p, halved to
        // about 2.76 million.
        QTest::newRow("0.5 at 720p HEVC")
            << 2 << 1 << 0.5 << qint64(0.5 * double(std::int64_t(1280 * 720 * 30 * 0.2)));
        QTest::newRow("2 at 4K H.264")
            << 1 << 0 << 2.0 << qint64(2.0 * double(std::int64_t(3840.0 * 2160 * 30 * 0.33)));
        QTest::newRow("a negative multiplier falls back to automatic") << 0 << 0 << -2.0 << qint64(-1);
        QTest::newRow("zero falls back to automatic") << 0 << 0 << 0.0 << qint64(-1);
        // Comparisons with NaN are false, so a plain test for zero or less would let it through to
        // the conversion.
        QTest::newRow("not a number falls back to automatic")
            << 0 << 0 << std::numeric_limits<double>::quiet_NaN() << qint64(-1);
        // The product is far beyond 64 bits, and converting such a double to an integer is
        // undefined in C++. The limit therefore has to apply before the conversion.
        QTest::newRow("a huge multiplier is clamped") << 0 << 0 << 1e30 << std::numeric_limits<qint64>::max();
    }
    void scalesTheBitRate() {
        QFETCH(int, quality);
        QFETCH(int, codec);
        QFETCH(double, rate);
        QFETCH(qint64, bitrate);
        ModelFixture fixture;
        AppModel& model = fixture.model();
        model.setExportQuality(allExportQualitys[static_cast<std::size_t>(quality)]);
        model.setCodec(slideengine::allVideoCodecs[static_cast<std::size_t>(codec)]);
        model.setExportRate(rate);
        const auto settings = model.exportSettings();
        // An empty bit rate becomes -1 to match the table, which no valid rate can equal.
        QCOMPARE(settings.bitrate.value_or(-1), std::int64_t(bitrate));
    }

    void estimatesTheFileSize_data() {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<bool>("music");
        QTest::addColumn<bool>("includeMusic");
        QTest::addColumn<double>("megabytes");
        // The automatic 1080p rate at 30 fps in H.264, which is what a fresh model exports with;
        // the test changes neither quality nor codec.
        const double video = double(std::int64_t(1920 * 1080 * 30 * 0.33));
        QTest::newRow("nothing for no time") << 0.0 << true << true << 0.0;
        // Bits to bytes by 0.125, then to millions of bytes: 10 s at about 20.5 million bits per
        // second come to about 25.7 MB. Including music adds nothing when there is none.
        QTest::newRow("video alone") << 10.0 << false << true << 10.0 * video * 0.125 / 1e6;
        // The soundtrack adds 256000 bits per second, 0.32 MB over 10 s.
        QTest::newRow("video and music") << 10.0 << true << true << 10.0 * (video + 256000) * 0.125 / 1e6;
        QTest::newRow("music left out of the export") << 10.0 << true << false << 10.0 * video * 0.125 / 1e6;
    }
    void estimatesTheFileSize() {
        QFETCH(double, seconds);
        QFETCH(bool, music);
        QFETCH(bool, includeMusic);
        QFETCH(double, megabytes);
        ModelFixture fixture;
        AppModel& model = fixture.model();
        // No length is set for the music: the estimate goes by the seconds passed in, not by the
        // song.
        if (music) model.setMusic(kMusic);
        model.setExportIncludesMusic(includeMusic);
        QCOMPARE(model.estimatedMegabytes(seconds), megabytes);
    }
};

QTEST_GUILESS_MAIN(ProjectAssemblyTest)
#include "ProjectAssemblyTest.moc"
