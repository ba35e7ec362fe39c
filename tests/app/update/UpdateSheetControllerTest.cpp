// SPDX-License-Identifier: GPL-3.0-or-later
// The update sheet's logic on a real application model and a real updater: what
// each phase shows, which keys and buttons act, and what the relaunch callback
// answers while an export runs.
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <nlohmann/json.hpp>

#include "app/update/UpdateSheetController.h"
#include "app/update/Updater.h"
#include "engine/util/FileUrl.h"
#include "tests/app/support/ModelFixture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestAssets.h"

using namespace velmora;
using Kind = UpdatePhase::Kind;
using Action = UpdateSheetAction;

// QTest columns carry their values by meta type, so a phase and an optional action must both be
// declared before a data function can use them as columns.
Q_DECLARE_METATYPE(UpdatePhase)
Q_DECLARE_METATYPE(std::optional<UpdateSheetAction>)

namespace {

// Only the version, the size in bytes and the notes vary between tests. The values are positional,
// so their order here has to follow the members of AppRelease.
slideengine::AppRelease releaseOf(const std::string& version, std::int64_t size,
                                  std::vector<std::string> notes) {
    return slideengine::AppRelease{version,
                                   "2025-01-01",
                                   "12",
                                   std::move(notes),
                                   "https://updates.example.com/Velmora.zip",
                                   size,
                                   std::string(64, '0'),
                                   "AAAA",
                                   "https://updates.example.com/velmora"};
}

// Flattens each button into one string, so a single comparison covers order, title, emphasis and
// enabled state. A quiet button that is off reads "Mở trang tải/quiet/off"; an enabled one gets no
// third part.
QStringList titlesOf(const UpdateSheetContent& content) {
    QStringList titles;
    for (const auto& button : content.buttons)
        titles << button.title + (button.prominent ? QStringLiteral("/prominent") : QStringLiteral("/quiet")) +
                      (button.enabled ? QString() : QStringLiteral("/off"));
    return titles;
}

// An updater on a file:// feed whose phase the test steers with real checks.
class SheetFixture {
  public:
    SheetFixture() {
        // Version 12 here is what satisfies the "minimumSystem" of 12 in becomeAvailable(); a
        // lower number would turn that check into a failure. The file is written before the
        // updater is built on its path.
        velmora::test::writeFile(folder / "os-release", "NAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n");
        UpdaterTestSeams seams;
        seams.osRelease = folder / "os-release";
        seams.updateHost = "";
        updater = std::make_unique<Updater>(UpdaterEnvironment{models.clock, models.clock}, seams);
        // Pages the controller wants to open are recorded in `opened` instead of reaching a
        // browser. The callback holds `this`, so the fixture has to stay where it was built.
        controller = std::make_unique<UpdateSheetController>(
            models.model(), *updater, [this](const QUrl& url) { opened << url; });
    }

    // Runs one real manual check: the feed goes to disk, the "UpdateFeed" setting points at it,
    // and the call returns once the phase has left checking.
    void checkFeed(const nlohmann::json& feed) {
        velmora::test::writeFile(folder / "version.json", feed.dump());
        QSettings().setValue(QStringLiteral("UpdateFeed"), QString::fromStdString(slideengine::fileUrlFromPath(
                                                               (folder / "version.json").string())));
        updater->check(false);
        // Runs the event loop while waiting, which the check needs to deliver its answer. By
        // default a timeout returns from this helper only and not from the calling test, so
        // becomeAvailable() compares the phase again.
        QTRY_VERIFY(updater->phase().kind() != Kind::checking);
    }
    // Version 99.0 is far above the running one, so the check ends in an offer. The update address
    // names a file that the fixture does not create: these tests go as far as starting an install,
    // not through a download.
    void becomeAvailable() {
        checkFeed({{"version", "99.0"},
                   {"date", ""},
                   {"minimumSystem", "12"},
                   {"notes", {"<b>x</b>"}},
                   {"updateURL", slideengine::fileUrlFromPath((folder / "missing.zip").string())},
                   {"size", 12300000},
                   {"sha256", std::string(64, '0')},
                   {"signature", "AAAA"},
                   {"downloadURL", "https://updates.example.com/velmora"}});
        QCOMPARE(updater->phase().kind(), Kind::available);
    }
    // An http address is rejected as a feed, so the failed phase is reached without a server. The
    // check must be manual, because a silent one ends in idle when it fails.
    void becomeFailed() {
        QSettings().setValue(QStringLiteral("UpdateFeed"), QStringLiteral("http://updates.example.com/v.json"));
        updater->check(false);
        QTRY_COMPARE(updater->phase().kind(), Kind::failed);
    }

    // Members are destroyed in reverse order, so the controller goes before the updater it was
    // built on, and the updater before the clock inside `models`. Keep this order when adding
    // members.
    velmora::test::TempDir folder;
    velmora::test::ModelFixture models;
    std::unique_ptr<Updater> updater;
    std::unique_ptr<UpdateSheetController> controller;
    QList<QUrl> opened;
};

} // namespace

class UpdateSheetControllerTest : public QObject {
    Q_OBJECT

  private slots:
    // Test mode makes QStandardPaths answer with separate test folders, so the files written there
    // do not mix with the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Settings outlive a single test, so they are cleared before each test and each data row.
    // Otherwise a feed address or a switch stored by one test would steer the next.
    void init() { QSettings().clear(); }

    // The "buttons" column uses the format of titlesOf(). An empty optional under "escape" or
    // "enter" means that the key has no action in that phase.
    void contentFollowsThePhase_data() {
        QTest::addColumn<UpdatePhase>("phase");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QStringList>("notes");
        QTest::addColumn<bool>("progress");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<std::optional<Action>>("escape");
        QTest::addColumn<std::optional<Action>>("enter");
        const auto release = releaseOf("2.1", 12'300'000, {"Nhanh hơn", "<b>x</b>"});
        const QStringList cancel{"Huỷ/quiet"};
        // Idle is expected to look exactly like checking, so the sheet has sensible content even
        // when no check has begun.
        QTest::newRow("idle") << UpdatePhase::idle() << "Đang kiểm tra…" << "" << QStringList{} << true
                              << cancel << std::optional(Action::cancel) << std::optional<Action>();
        QTest::newRow("checking") << UpdatePhase::checking() << "Đang kiểm tra…" << "" << QStringList{} << true
                                  << cancel << std::optional(Action::cancel) << std::optional<Action>();
        // The 1.0 in the detail is the version passed to updateSheetContent(), and 12,300,000
        // bytes become 12,3 MB. Notes gain a bullet, while their markup stays literal text.
        QTest::newRow("available, notes as written")
            << UpdatePhase::available(release) << "Có bản mới 2.1" << "Đang dùng 1.0 · 12,3 MB"
            << QStringList{"• Nhanh hơn", "• <b>x</b>"} << false
            << QStringList{"Để sau/quiet", "Cài bản mới/prominent"} << std::optional(Action::later)
            << std::optional(Action::install);
        // With no notes the list stays empty, without a lone bullet, and a size of zero is still
        // printed as 0,0 MB.
        QTest::newRow("available, no notes")
            << UpdatePhase::available(releaseOf("2.1", 0, {})) << "Có bản mới 2.1" << "Đang dùng 1.0 · 0,0 MB"
            << QStringList{} << false << QStringList{"Để sau/quiet", "Cài bản mới/prominent"}
            << std::optional(Action::later) << std::optional(Action::install);
        QTest::newRow("downloading") << UpdatePhase::downloading(release) << "Đang tải bản 2.1" << ""
                                     << QStringList{} << true << cancel << std::optional(Action::cancel)
                                     << std::optional<Action>();
        // An install under way offers no buttons at all, so neither key has anything to trigger.
        QTest::newRow("installing: no way out")
            << UpdatePhase::installing(release) << "Đang cài bản 2.1" << "" << QStringList{} << true
            << QStringList{} << std::optional<Action>() << std::optional<Action>();
        // A message far longer than a usual line checks that the detail carries the whole text,
        // uncut.
        const QString longText = QStringLiteral("Không kết nối được máy chủ cập nhật: ").repeated(8);
        // The download button stays visible but off, because the test passes false as the last
        // argument of updateSheetContent(). Only Return closes this sheet.
        QTest::newRow("failed: Escape does nothing")
            << UpdatePhase::failed(longText) << "Chưa cập nhật được" << longText << QStringList{} << false
            << QStringList{"Mở trang tải/quiet/off", "Đóng/prominent"} << std::optional<Action>()
            << std::optional(Action::close);
        QTest::newRow("up to date: Escape does nothing")
            << UpdatePhase::upToDate() << "Đang dùng bản mới nhất" << "Phiên bản 1.0" << QStringList{} << false
            << QStringList{"Đóng/prominent"} << std::optional<Action>() << std::optional(Action::close);
    }

    void contentFollowsThePhase() {
        QFETCH(UpdatePhase, phase);
        QFETCH(QString, title);
        QFETCH(QString, detail);
        QFETCH(QStringList, notes);
        QFETCH(bool, progress);
        QFETCH(QStringList, buttons);
        QFETCH(std::optional<Action>, escape);
        QFETCH(std::optional<Action>, enter);
        // No update host in this build: the download page cannot be opened.
        const auto content = updateSheetContent(phase, QStringLiteral("1.0"), false);
        QCOMPARE(content.title, title);
        QCOMPARE(content.detail, detail);
        QCOMPARE(content.notes, notes);
        QCOMPARE(content.showsProgress, progress);
        QCOMPARE(titlesOf(content), buttons);
        // Both key actions are asked of the finished content, so this also checks that they agree
        // with the buttons compared just above.
        QCOMPARE(content.escapeAction(), escape);
        QCOMPARE(content.returnAction(), enter);
    }

    // One megabyte is 1,000,000 bytes here, with one rounded decimal: 960,000 bytes are 0.96 and
    // give 1,0, while 60,000 are 0.06 and give 0,1.
    void sizesInMegabytesWithADecimalComma_data() {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("12.3 MB") << qint64(12'300'000) << "12,3";
        QTest::newRow("rounds up to 1.0") << qint64(960'000) << "1,0";
        QTest::newRow("rounds up to 0.1") << qint64(60'000) << "0,1";
        QTest::newRow("zero") << qint64(0) << "0,0";
        // 256 << 20 is 268,435,456 bytes, hence 268,4. Counting in units of 1,048,576 would give
        // 256,0, so this row pins the decimal unit.
        QTest::newRow("large") << qint64(256LL << 20) << "268,4";
    }

    void sizesInMegabytesWithADecimalComma() {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        // A locale with a decimal point must not change it.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(megabytesText(bytes), text);
        // The default locale belongs to the whole process, so the US one must not stay in force
        // for the tests that follow.
        QLocale::setDefault(QLocale::c());
    }

    // Takes one updater through an offer, a failure and a running check, because Escape means
    // something different in each: later, nothing, cancel.
    void escapeClosesOnlyWhereTheSheetOffersIt() {
        SheetFixture f;
        f.becomeAvailable();
        QVERIFY(f.updater->showSheet());
        f.controller->pressEscape(); // "Để sau"
        QCOMPARE(f.updater->phase().kind(), Kind::idle);
        QVERIFY(!f.updater->showSheet());

        f.becomeFailed();
        f.controller->pressEscape();
        f.controller->trigger(Action::openPage); // disabled without an update host
        f.controller->trigger(Action::install);  // not a button of this phase
        QCOMPARE(f.updater->phase().kind(), Kind::failed);
        QVERIFY(f.updater->showSheet());
        // The phase alone would not reveal an opened page, so the recorded addresses are checked
        // too.
        QVERIFY(f.opened.isEmpty());
        f.controller->pressReturn(); // "Đóng"
        QCOMPARE(f.updater->phase().kind(), Kind::idle);
        QVERIFY(!f.updater->showSheet());

        f.becomeAvailable();
        // The feed from becomeAvailable() is still stored, so a cancelled check that reported
        // after all would bring the offer back.
        f.updater->check(false);
        QCOMPARE(f.updater->phase().kind(), Kind::checking);
        f.controller->pressEscape(); // "Huỷ": the check is cancelled and never reports
        QCOMPARE(f.updater->phase().kind(), Kind::idle);
        // Keeps the event loop running for 200 ms, giving a late answer the chance to arrive
        // before the phase is compared again.
        QTest::qWait(200);
        QCOMPARE(f.updater->phase().kind(), Kind::idle);
    }

    void installStartsFromTheShownReleaseAndTheSwitchStartsNothing() {
        SheetFixture f;
        f.becomeAvailable();
        // Created after the offer has appeared, so it counts only the changes caused by the key
        // press. Exactly one is expected.
        QSignalSpy changes(f.controller.get(), &UpdateSheetController::contentChanged);
        // A copy taken before the key press, since the phase it comes from is replaced when the
        // install starts.
        const auto release = *f.updater->phase().release();
        f.controller->pressReturn(); // "Cài bản mới"
        // The phase changes within the key press itself. The failure expected further down arrives
        // only once the event loop runs.
        QCOMPARE(f.updater->phase(), UpdatePhase::downloading(release));
        QCOMPARE(changes.count(), 1);

        // The switch is stored in the settings at once and read back through the controller, while
        // the phase of the running install stays as it was.
        f.controller->setAutoCheck(false);
        QCOMPARE(QSettings().value(QStringLiteral("updateAutoCheck")).toBool(), false);
        QVERIFY(!f.controller->autoCheck());
        QCOMPARE(f.updater->phase(), UpdatePhase::downloading(release));
        // No key is set, so the install ends before anything is downloaded.
        QTRY_COMPARE(f.updater->phase(),
                     UpdatePhase::failed(QStringLiteral("Bản chạy thử không tự cập nhật được")));
        f.controller->setAutoCheck(true);
        QVERIFY(f.controller->autoCheck());
    }

    void theRelaunchWaitsForARunningExport() {
        velmora::test::ModelFixture f;
        const auto& photos = velmora::test::testPhotos();
        std::vector<SlideItem> items;
        // Two photos, the sd quality and slides of one second keep the export short, yet it is
        // still running when the relaunch is first requested.
        for (int i = 0; i < 2; ++i) {
            slideengine::ImageInfo info;
            info.url = photos.urls[static_cast<size_t>(i)];
            info.pixelSize = slideengine::Size{3600, 2400};
            items.push_back(SlideItem::make(info));
        }
        f.model().setItems(std::move(items));
        f.model().setExportQuality(ExportQuality::sd);
        f.model().setSlideDuration(1.0);
        // A file left by an earlier run would defeat the check below that a refused relaunch
        // writes no autosave.
        QFile::remove(AppModel::autosavePath());

        velmora::test::TempDir out;
        f.model().beginExport();
        f.model().startExport(slideengine::fileUrlFromPath((out / "show.mp4").string()));
        QVERIFY(f.model().isExporting());
        // The answer is false while the export runs, which holds the relaunch back. No event loop
        // runs between the start and this call, so the export cannot report its end in between.
        QVERIFY(!prepareForRelaunch(f.model()));
        QVERIFY(!QFile::exists(AppModel::autosavePath()));
        // Waits up to 300,000 ms, five minutes, because encoding time depends on the machine.
        QTRY_VERIFY_WITH_TIMEOUT(!f.model().isExporting(), 300'000);

        // The same call now agrees. The autosave file exists afterwards, and the person was never
        // asked about saving.
        QVERIFY(prepareForRelaunch(f.model()));
        QVERIFY(QFile::exists(AppModel::autosavePath()));
        QVERIFY(f.desktop.calls.filter(QStringLiteral("askSaveChanges")).isEmpty());
    }

    // Without autosaving, unsaved edits would be lost over the restart: the person is
    // asked, and a cancel keeps the old version running.
    void withoutAutosavingUnsavedEditsAreAskedAbout() {
        velmora::test::ModelFixture f;
        // Autosaving must be off here, since with it on the relaunch goes ahead without a
        // question, as the test above shows.
        f.model().setAutosaveEnabled(false);
        f.addPhotos("AB");
        QVERIFY(f.model().isDirty());
        // The fixture's desktop answers the question from this list, so no dialog is needed.
        // Cancel must turn into false, after exactly one question.
        f.desktop.saveAnswers = {SaveAnswer::cancel};
        QVERIFY(!prepareForRelaunch(f.model()));
        QCOMPARE(f.desktop.calls.filter(QStringLiteral("askSaveChanges")).size(), 1);
        // Declining to save is still consent to the restart: the edits are given up and the answer
        // is true.
        f.desktop.saveAnswers = {SaveAnswer::dontSave};
        QVERIFY(prepareForRelaunch(f.model()));
    }
};

// QTEST_MAIN sets up a GUI application when Qt's GUI modules are linked. The .moc include after it
// is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(UpdateSheetControllerTest)
#include "UpdateSheetControllerTest.moc"
