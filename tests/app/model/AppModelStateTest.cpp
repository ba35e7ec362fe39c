// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>
#include <limits>
#include <set>

#include <QSignalSpy>
#include <QTest>

#include "tests/app/support/ModelFixture.h"
#include "tests/app/support/TestPrinters.h"

using namespace velmora;
using velmora::test::ModelFixture;

namespace {

// Tells only whether a value is present, so one helper serves optionals of any type, including
// those without a text form.
template <class T> QString optionalText(const std::optional<T>& value) {
    return value ? QStringLiteral("some") : QStringLiteral("none");
}

QString boolText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// One property of a model, as text, so that a single table can hold every default.
QString describe(AppModel& model, const QString& property) {
    // Six significant digits without trailing zeros: 16.0 / 9 becomes "1.77778" and 5.0 becomes
    // "5". Expected numbers in the defaults table have to be written the same way.
    const auto number = [](double value) { return QString::number(value, 'g', 6); };
    const auto count = [](const auto& list) { return QString::number(list.size()); };
    // A string_view need not end in a zero byte, so the length is passed along with the pointer.
    const auto raw = [](std::string_view text) {
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    };
    static const std::map<QString, std::function<QString(AppModel&)>> readers{
        {QStringLiteral("items"), [&](AppModel& m) { return count(m.items()); }},
        {QStringLiteral("selectedID"), [](AppModel& m) { return optionalText(m.selectedID()); }},
        {QStringLiteral("selectedIDs"), [&](AppModel& m) { return count(m.selectedIDs()); }},
        {QStringLiteral("projectURL"), [](AppModel& m) { return optionalText(m.projectURL()); }},
        {QStringLiteral("savedState"), [](AppModel& m) { return optionalText(m.savedState()); }},
        {QStringLiteral("undoStack"), [&](AppModel& m) { return count(m.undoStack()); }},
        {QStringLiteral("redoStack"), [&](AppModel& m) { return count(m.redoStack()); }},
        {QStringLiteral("autosaveEnabled"), [](AppModel& m) { return boolText(m.autosaveEnabled()); }},
        {QStringLiteral("browserFolder"), [](AppModel& m) { return optionalText(m.browserFolder()); }},
        {QStringLiteral("browserImages"), [&](AppModel& m) { return count(m.browserImages()); }},
        {QStringLiteral("isLoadingBrowser"), [](AppModel& m) { return boolText(m.isLoadingBrowser()); }},
        {QStringLiteral("presetID"), [](AppModel& m) { return QString::fromStdString(m.presetID()); }},
        {QStringLiteral("aspect"), [&](AppModel& m) { return raw(rawValue(m.aspect())); }},
        {QStringLiteral("slideDuration"), [&](AppModel& m) { return number(m.slideDuration()); }},
        {QStringLiteral("transitionDuration"), [&](AppModel& m) { return number(m.transitionDuration()); }},
        {QStringLiteral("fitMusic"), [](AppModel& m) { return boolText(m.fitMusic()); }},
        {QStringLiteral("musicURL"), [](AppModel& m) { return optionalText(m.musicURL()); }},
        {QStringLiteral("musicDuration"), [](AppModel& m) { return optionalText(m.musicDuration()); }},
        {QStringLiteral("waveform"), [&](AppModel& m) { return count(m.waveform()); }},
        {QStringLiteral("musicOptions"),
         [&](AppModel& m) {
             const MusicOptions& o = m.musicOptions();
             // The order is volume, fade in, fade out, loop; the default options read "1 0 2
             // true".
             return QStringLiteral("%1 %2 %3 %4")
                 .arg(number(o.volume), number(o.fadeIn), number(o.fadeOut), boolText(o.loop));
         }},
        {QStringLiteral("logo"), [](AppModel& m) { return optionalText(m.logo()); }},
        {QStringLiteral("exportQuality"), [&](AppModel& m) { return raw(rawValue(m.exportQuality())); }},
        {QStringLiteral("codec"), [&](AppModel& m) { return raw(slideengine::rawValue(m.codec())); }},
        {QStringLiteral("exportFPS"), [&](AppModel& m) { return QString::number(m.exportFPS()); }},
        {QStringLiteral("exportRate"), [&](AppModel& m) { return number(m.exportRate()); }},
        {QStringLiteral("showExport"), [](AppModel& m) { return boolText(m.showExport()); }},
        {QStringLiteral("exportIncludesMusic"),
         [](AppModel& m) { return boolText(m.exportIncludesMusic()); }},
        {QStringLiteral("exportIncludesLogo"), [](AppModel& m) { return boolText(m.exportIncludesLogo()); }},
        {QStringLiteral("isExporting"), [](AppModel& m) { return boolText(m.isExporting()); }},
        {QStringLiteral("exportPhase"), [](AppModel& m) { return m.exportPhase(); }},
        {QStringLiteral("exportURL"), [](AppModel& m) { return optionalText(m.exportURL()); }},
        {QStringLiteral("inspectorTab"), [&](AppModel& m) { return raw(rawValue(m.inspectorTab())); }},
        {QStringLiteral("workspace"),
         [](AppModel& m) { return QString::number(static_cast<int>(m.workspace())); }},
        {QStringLiteral("timelineCardWidth"), [&](AppModel& m) { return number(m.timelineCardWidth()); }},
        {QStringLiteral("isBuildingPreview"), [](AppModel& m) { return boolText(m.isBuildingPreview()); }},
        {QStringLiteral("previewPoster"), [](AppModel& m) { return boolText(m.previewPoster().isNull()); }},
        {QStringLiteral("previewAspect"), [&](AppModel& m) { return number(m.previewAspect()); }},
        {QStringLiteral("pendingTransitionPreview"),
         [](AppModel& m) { return optionalText(m.pendingTransitionPreview()); }},
        {QStringLiteral("statusMessage"), [](AppModel& m) { return optionalText(m.statusMessage()); }},
        {QStringLiteral("currentTime"), [&](AppModel& m) { return number(m.currentTime()); }},
        {QStringLiteral("currentSlide"), [](AppModel& m) { return optionalText(m.currentSlide()); }},
        {QStringLiteral("isPlaying"), [](AppModel& m) { return boolText(m.isPlaying()); }},
        {QStringLiteral("previewGeneration"),
         [](AppModel& m) { return QString::number(m.previewGeneration()); }},
    };
    // A name without a reader gives a marker text instead of an exception, so a misspelt row fails
    // its comparison and shows why.
    const auto reader = readers.find(property);
    return reader == readers.end() ? QStringLiteral("<unknown property>") : reader->second(model);
}

// Assigns a property either its current value or a different one.
void assignProperty(AppModel& m, const QString& property, bool differentValue) {
    // With false, a branch reads the getter and passes the same value back, so the setter runs but
    // has nothing to change. With true, the fixed values work because they differ from the
    // defaults, such as 3 against 5 for the slide duration; a changed default that met one of them
    // would break the notification test.
    const bool d = differentValue;
    if (property == QLatin1String("presetID"))
        m.setPresetID(d ? "travel" : m.presetID());
    else if (property == QLatin1String("aspect"))
        m.setAspect(d ? AspectRatio::square : m.aspect());
    else if (property == QLatin1String("slideDuration"))
        m.setSlideDuration(d ? 3.0 : m.slideDuration());
    else if (property == QLatin1String("fitMusic"))
        m.setFitMusic(d ? !m.fitMusic() : m.fitMusic());
    else if (property == QLatin1String("seed"))
        m.setSeed(d ? m.seed() + 1 : m.seed());
    else if (property == QLatin1String("musicOptions")) {
        // A copy, so that the volume can change while the fades and the loop flag keep their
        // current values.
        MusicOptions o = m.musicOptions();
        if (d) o.volume = 0.25;
        m.setMusicOptions(o);
    } else if (property == QLatin1String("exportQuality"))
        m.setExportQuality(d ? ExportQuality::uhd : m.exportQuality());
    else if (property == QLatin1String("exportRate"))
        m.setExportRate(d ? 2.0 : m.exportRate());
    else if (property == QLatin1String("inspectorTab"))
        m.setInspectorTab(d ? InspectorTab::exportSettings : m.inspectorTab());
    else if (property == QLatin1String("timelineCardWidth"))
        m.setTimelineCardWidth(d ? 200 : m.timelineCardWidth());
    else if (property == QLatin1String("statusMessage"))
        m.setStatusMessage(d ? std::optional<QString>(QStringLiteral("Lỗi")) : m.statusMessage());
    else if (property == QLatin1String("items")) {
        // Also a copy. Handed back untouched it equals the model's list, which must not count as a
        // change.
        std::vector<SlideItem> items = m.items();
        // The notification test starts with photos A and B, so Z makes a third slide and a list
        // that differs.
        if (d) items.push_back(SlideItem::make(test::photo("Z.jpg")));
        m.setItems(items);
    } else
        QFAIL(qPrintable(QStringLiteral("no setter for ") + property));
}

} // namespace

// Checks the state a model starts with, when it notifies, and how it follows the player. Property
// names are plain text in the tables: describe() turns a name into a readable value, and
// assignProperty() turns one into a setter call. The tests build their own model, mostly through
// ModelFixture, whose fake player is driven by hand, so time moves only when a test sets it. A new
// property needs a reader in describe() to appear among the defaults, and a branch in
// assignProperty() to appear in the notification test.
class AppModelStateTest : public QObject {
    Q_OBJECT

  private slots:
    void startsWithItsInitialValues_data() {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("expected");
        // The expected texts follow the formats of describe(): lists appear as their size,
        // optionals as "some" or "none", and flags as "true" or "false".
        const std::pair<const char*, const char*> defaults[] = {
            {"items", "0"},
            {"selectedID", "none"},
            {"selectedIDs", "0"},
            {"projectURL", "none"},
            {"savedState", "none"},
            {"undoStack", "0"},
            {"redoStack", "0"},
            {"autosaveEnabled", "true"},
            {"browserFolder", "none"},
            {"browserImages", "0"},
            {"isLoadingBrowser", "false"},
            {"presetID", "wedding"},
            {"aspect", "16:9"},
            {"slideDuration", "5"},
            {"transitionDuration", "1.5"},
            {"fitMusic", "false"},
            {"musicURL", "none"},
            {"musicDuration", "none"},
            {"waveform", "0"},
            {"musicOptions", "1 0 2 true"},
            {"logo", "none"},
            {"exportQuality", "1080p"},
            {"codec", "h264"},
            {"exportFPS", "30"},
            {"exportRate", "1"},
            {"showExport", "false"},
            {"exportIncludesMusic", "true"},
            {"exportIncludesLogo", "true"},
            {"isExporting", "false"},
            {"exportPhase", ""},
            {"exportURL", "none"},
            {"inspectorTab", "project"},
            {"workspace", "0"}, // edit
            {"timelineCardWidth", "144"},
            {"isBuildingPreview", "false"},
            {"previewPoster", "true"}, // null: no poster
            {"previewAspect", "1.77778"},
            {"pendingTransitionPreview", "none"},
            {"statusMessage", "none"},
            {"currentTime", "0"},
            {"currentSlide", "none"},
            {"isPlaying", "false"},
            {"previewGeneration", "0"},
        };
        for (const auto& [property, expected] : defaults)
            QTest::newRow(property) << QString::fromUtf8(property) << QString::fromUtf8(expected);
    }
    void startsWithItsInitialValues() {
        QFETCH(QString, property);
        QFETCH(QString, expected);
        // A fresh model per row, so that no earlier row can have touched the defaults.
        ModelFixture fixture;
        QCOMPARE(describe(fixture.model(), property), expected);
    }

    void drawsASeedFromOneToNineHundredNinetyNineThousand() {
        std::set<std::uint64_t> seen;
        // A single model could not tell a drawn seed from a constant, hence fifty of them. With an
        // even draw over 999999 values, fifty equal seeds are practically impossible, so the size
        // check below does not fail by chance.
        for (int i = 0; i < 50; ++i) {
            ModelFixture fixture;
            const std::uint64_t seed = fixture.model().seed();
            // Both ends belong to the range.
            QVERIFY(seed >= 1 && seed <= 999999);
            seen.insert(seed);
        }
        QVERIFY(seen.size() > 1); // drawn, not fixed
    }

    // A name serves twice here: it selects the branch in assignProperty() and, with "Changed()"
    // added, it names the signal. It must therefore match the signal's spelling exactly.
    void notifiesOnlyWhenTheValueChanges_data() {
        QTest::addColumn<QString>("property");
        for (const char* property :
             {"items", "presetID", "aspect", "slideDuration", "fitMusic", "seed", "musicOptions",
              "exportQuality", "exportRate", "inspectorTab", "timelineCardWidth", "statusMessage"})
            QTest::newRow(property) << QString::fromUtf8(property);
    }
    void notifiesOnlyWhenTheValueChanges() {
        QFETCH(QString, property);
        ModelFixture fixture;
        // Added before the spy exists, so the signals from adding photos are not counted.
        fixture.addPhotos("AB");
        AppModel& model = fixture.model();
        // The leading "2" is the code that Qt's SIGNAL() macro puts before a signature; for items
        // the text is "2itemsChanged()". Building it by hand lets the signal come from the table.
        QSignalSpy spy(&model, QByteArray("2" + property.toLatin1() + "Changed()").constData());
        // A spy on an unknown signal stays at zero, which would satisfy the first count below, so
        // validity is checked first.
        QVERIFY(spy.isValid());
        // Three steps: the current value gives no signal, a different one gives exactly one, and
        // repeating that new value adds none. The last step reads the getter again, so it also
        // works on the value just set.
        assignProperty(model, property, false);
        QCOMPARE(spy.count(), 0);
        assignProperty(model, property, true);
        QCOMPARE(spy.count(), 1);
        assignProperty(model, property, false);
        QCOMPARE(spy.count(), 1);
    }

    // Wedding preset: holds of 5 s with 1.5 s transitions; three slides start at 0, 6.5 and 13 s and
    // the show ends at 18 s.
    void followsThePlayheadToTheCurrentSlide_data() {
        QTest::addColumn<int>("slides");
        QTest::addColumn<double>("time");
        QTest::addColumn<int>("expected"); // -1: none
        // Without slides there is nothing to point at, whatever the time.
        QTest::newRow("no slides") << 0 << 3.0 << -1;
        QTest::newRow("start") << 3 << 0.0 << 0;
        // A time before zero is treated as the start and gives the first slide instead of none.
        QTest::newRow("before the start") << 3 << -2.0 << 0;
        QTest::newRow("end of the first hold") << 3 << 4.99 << 0;
        QTest::newRow("transition before its midpoint") << 3 << 5.7 << 0;
        // The first transition runs from 5 to 6.5 s, so its midpoint is 5 + 1.5 / 2 = 5.75 s. That
        // instant already belongs to the incoming slide, while 5.7 s in the row above still
        // belongs to the outgoing one.
        QTest::newRow("transition at its midpoint") << 3 << 5.75 << 1;
        QTest::newRow("second hold") << 3 << 7.0 << 1;
        QTest::newRow("the end") << 3 << 18.0 << 2;
        // Past the end the last slide stays current, just as at 18 s.
        QTest::newRow("beyond the end") << 3 << 100.0 << 2;
        // NaN compares false with every number, so a search through the start times could end
        // anywhere; the result is pinned to the first slide.
        QTest::newRow("not a number") << 3 << std::numeric_limits<double>::quiet_NaN() << 0;
    }
    void followsThePlayheadToTheCurrentSlide() {
        QFETCH(int, slides);
        QFETCH(double, time);
        QFETCH(int, expected);
        ModelFixture fixture;
        // Takes as many letters as there are slides: 0 gives an empty string, 3 gives "ABC".
        fixture.addPhotos(std::string("ABC").substr(0, static_cast<std::size_t>(slides)));
        fixture.model().setCurrentTime(time);
        const auto current = fixture.model().currentSlide();
        // An empty optional becomes -1, the table's mark for none, which no slide index can equal.
        QCOMPARE(current.value_or(-1), expected);
    }

    // Drives the model from the player's side, as playback would, without calling
    // setCurrentTime().
    void playerTicksMoveThePlayhead() {
        ModelFixture fixture;
        fixture.addPhotos("ABC");
        AppModel& model = fixture.model();
        // The test registers nothing itself; the model has to have attached its observer by now,
        // or the ticks below would tell it nothing.
        QVERIFY(fixture.player.hasObserver());

        // 7 s lies in the second slide's hold, from 6.5 to 11.5 s, so the current slide must be
        // index 1.
        fixture.player.time = 7.0;
        fixture.player.playRate = 1.0;
        fixture.player.tick();
        QCOMPARE(model.currentTime(), 7.0);
        QCOMPARE(model.currentSlide().value_or(-1), 1);
        // Playing follows from the rate the player reports: 1 means playing, and 0 further down
        // means stopped.
        QCOMPARE(model.isPlaying(), true);

        // An invalid player time leaves the playhead but still reports the rate.
        fixture.player.time.reset();
        fixture.player.playRate = 0.0;
        fixture.player.tick();
        // The last valid time stays; falling back to zero would make the playhead jump to the
        // start.
        QCOMPARE(model.currentTime(), 7.0);
        QCOMPARE(model.isPlaying(), false);
    }

    void aDestroyedModelIsNeverCalledBack() {
        // Clock, desktop and player are declared outside the inner block, so they outlive the
        // model that refers to them and the player can still be ticked afterwards.
        test::ManualClock clock;
        test::ScriptedDesktop desktop;
        test::FakePlayer player;
        {
            // The clock is passed twice because the environment has two places for one, and the
            // same manual clock fills both.
            AppModel model(ModelEnvironment{desktop, clock, clock, player});
            // Shows that constructing the model attaches the observer. Without that, the check
            // after the block would hold even for a model that never attached one.
            QVERIFY(player.hasObserver());
        }
        QVERIFY(!player.hasObserver());
        player.tick(); // would reach freed memory if the observer had stayed
    }
};

// Runs with a QCoreApplication, so nothing in these tests may create a widget or a window.
QTEST_GUILESS_MAIN(AppModelStateTest)
#include "AppModelStateTest.moc"
