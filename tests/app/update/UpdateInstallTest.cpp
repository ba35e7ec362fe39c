// SPDX-License-Identifier: GPL-3.0-or-later
// Installing an update end to end in a temporary folder: a fake installed bundle,
// signed zips made here, file addresses, and the relaunch seen through its seam.
#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <fstream>

#include <QSettings>
#include <QStandardPaths>
#include <QTest>

#include "app/update/BuildInfo.h"
#include "app/update/BundleReplacement.h"
#include "app/update/RelaunchCommand.h"
#include "app/update/UpdateError.h"
#include "app/update/Updater.h"
#include "engine/util/FileUrl.h"
#include "tests/app/support/ManualClock.h"
#include "tests/app/update/support/BundleFiles.h"
#include "tests/app/update/support/Publisher.h"
#include "tests/app/update/support/ZipBuilder.h"
#include "tests/support/TempDir.h"

using namespace velmora;
using namespace velmora::test;
namespace fs = std::filesystem;
using Kind = UpdatePhase::Kind;
using namespace std::chrono_literals;

namespace {

using Items = std::vector<ZipItem>;

// A machine with Velmora 0.1.0 installed at <root>/apps/Velmora, a download folder
// and an empty folder outside both, which nothing may ever reach.
class InstallFixture {
  public:
    // Prepares the folders, the key and the seams but builds no Updater, so a test can still
    // change seams or settings before it calls start().
    InstallFixture() {
        writeInstalledBundle(target, "0.1.0");
        fs::create_directories(downloads);
        fs::create_directories(outside);
        QSettings().setValue(QStringLiteral("UpdatePublicKey"),
                             QString::fromStdString(publisher.publicKey()));
        seams.installTarget = target;
        // Records the bundle and starts nothing. -1 is no process id; the test that needs a real
        // shell puts its own function here.
        seams.startRelaunch = [this](const fs::path& bundle) {
            relaunched.push_back(bundle);
            return qint64(-1);
        };
    }

    void start(UpdaterEnvironment environment) { updater = std::make_unique<Updater>(environment, seams); }
    void start() {
        // The empty third member leaves out the look for open sheets, and the fourth counts the
        // quit instead of ending the test program.
        start(UpdaterEnvironment{clock, clock, {}, [this] { ++quits; }});
    }

    // Writes the archive and signs it for the same version, so the release is valid as returned.
    // Tests spoil the release or the file afterwards. The file address makes a server unnecessary.
    slideengine::AppRelease publish(const std::string& archive, const std::string& version = "9.0") {
        const fs::path file = downloads / ("Velmora-" + version + ".zip");
        writeFile(file, archive);
        return publisher.release(archive, version, slideengine::fileUrlFromPath(file.string()));
    }

    void install(const slideengine::AppRelease& release) {
        // The Updater calls this to ask whether it may relaunch. mayRelaunch is read at that
        // moment, not when install() is called.
        updater->install(release, [this] {
            ++callbacks;
            return mayRelaunch;
        });
    }

    // Relaunched, refused, or failed.
    bool ended() const {
        // One sign is enough, because the outcomes differ: a refused relaunch may show only the
        // callback, a failure only the phase. The callback can come before the phase has changed,
        // so a test that needs the final phase must retry its comparison.
        return quits > 0 || !relaunched.empty() || callbacks > 0 || updater->phase().kind() == Kind::failed;
    }
    bool waitUntilEnded() {
        // The minute is real time and the event loop runs meanwhile; the fixture's own clock is
        // moved by advance() in the tests.
        return QTest::qWaitFor([this] { return ended(); }, 60'000);
    }

    std::string manifestVersion() const {
        const std::string text = readFile(target / "bundle.json");
        // 12 is the length of the text searched for, quotes, colon and space included, so at lands
        // on the first character of the value: "version": "9.0" gives 9.0. The manifest must have
        // exactly one space after the colon.
        const auto at = text.find("\"version\": \"") + 12;
        return text.substr(at, text.find('"', at) - at);
    }

    // The order of declaration counts: the paths below are built from root and apps, and updater,
    // declared after the clock and the folders, is destroyed before them.
    TempDir root;
    fs::path apps = root / "apps";
    fs::path target = apps / "Velmora";
    fs::path downloads = root / "downloads";
    fs::path outside = root / "outside";
    ManualClock clock;
    Publisher publisher;
    UpdaterTestSeams seams;
    std::unique_ptr<Updater> updater;
    std::vector<fs::path> relaunched;
    int quits = 0;
    int callbacks = 0;
    bool mayRelaunch = true;
};

// Everything but the identifier keeps its default, the limits included;
// limitsRefuseOversizedArchives sets those itself.
ReplacementOptions replacementOptions() {
    ReplacementOptions options;
    options.identifier = buildinfo::bundleIdentifier();
    return options;
}

// renameat2 that cannot exchange, as on some network file systems.
SwapOperations exchangeRefused() {
    // Starts from the real operations and replaces one, so plain renames still work on the disk.
    // EINVAL is what Linux returns when a file system does not support the flag asked for.
    SwapOperations operations = SwapOperations::system();
    operations.renameat2 = [](int, const char*, int, const char*, unsigned) {
        errno = EINVAL;
        return -1;
    };
    return operations;
}

// The first three fields of the stat file are the id, the name in brackets and the state. A
// process that has ended but was not yet waited for remains listed as Z, so that counts as gone,
// like a missing file. The name is read as one word and must hold no space.
bool gone(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string pidText, name, state;
    return !(stat >> pidText >> name >> state) || state == "Z";
}

} // namespace

// Lets the type be a column of a data table; the macro has to stand at global scope.
Q_DECLARE_METATYPE(Items)

class UpdateInstallTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Runs ahead of the test's InstallFixture, whose constructor then stores the key of its own
    // publisher.
    void init() { QSettings().clear(); }

    // The two switches are paired, not crossed: the full program goes through the exchange, its
    // head alone through the two renames.
    void installsTheNewBundleAndRelaunches_data() {
        QTest::addColumn<bool>("exchange");
        QTest::addColumn<bool>("wholeProgram");
        QTest::newRow("exchanged in one step") << true << true;
        QTest::newRow("exchange refused: renamed aside and in") << false << false;
    }

    void installsTheNewBundleAndRelaunches() {
        QFETCH(bool, exchange);
        QFETCH(bool, wholeProgram);
        InstallFixture f;
        // Has to come before start(), which hands the seams to the Updater.
        if (!exchange) f.seams.swap = exchangeRefused();
        f.start();
        // A folder a killed install left behind.
        writeFile(f.apps / ".velmora-update-Stale1" / "update.zip", "old");
        // Either way the bytes begin like a real program, since the install refuses others, as the
        // row with a shell script in damagedArchivesChangeNothing shows.
        const std::string program = wholeProgram ? testExecutable() : testExecutableHead();
        const auto release =
            f.publish(buildZip(bundleItems("Velmora", "9.0", program, buildinfo::bundleIdentifier())));

        f.install(release);
        // Checked before the event loop has run again, so install() itself must have set the
        // phase.
        QCOMPARE(f.updater->phase(), UpdatePhase::downloading(release));
        QVERIFY(f.waitUntilEnded());

        // The quit was only counted and the clock has not moved, so the phase rests here.
        // aRefusedQuitEndsTheWaitingShell shows what follows a second later.
        QCOMPARE(f.updater->phase(), UpdatePhase::installing(release));
        QVERIFY(!f.updater->showSheet());
        QCOMPARE(f.callbacks, 1);
        QCOMPARE(f.relaunched, std::vector<fs::path>{f.target});
        QCOMPARE(f.quits, 1);
        QCOMPARE(f.manifestVersion(), std::string("9.0"));
        QVERIFY(readFile(f.target / "bin" / "velmora") == program);
        QVERIFY(fs::status(f.target / "bin" / "velmora").permissions() == fs::perms(0755));
        QCOMPARE(readFile(f.target / "share" / "velmora" / "notes.txt"), std::string("bản 9.0\n"));
        // No work folder is left, the stale one included, and the old bundle is gone.
        QCOMPARE(entryNames(f.apps), std::vector<std::string>{"Velmora"});
        QVERIFY(fs::is_empty(f.outside));
    }

    // Without the exchange a swap takes two renames: the installed bundle aside, then the new one
    // into its place. When the second fails nothing is installed for a moment, and the old bundle
    // has to be renamed back.
    void aFailedRenameLeavesTheInstalledBundle() {
        InstallFixture f;
        SwapOperations operations = exchangeRefused();
        int renames = 0;
        operations.renameat = [&renames](int fromFolder, const char* from, int toFolder, const char* to) {
            // The second rename, the new bundle into place, fails.
            if (++renames == 2) {
                errno = EACCES;
                return -1;
            }
            // The other renames really happen, the one that brings the old bundle back included.
            return ::renameat(fromFolder, from, toFolder, to);
        };
        f.seams.swap = operations;
        f.start();
        const std::string before = treeSnapshot(f.target);

        f.install(f.publish(buildZip(bundleItems("Velmora", "9.0"))));
        QVERIFY(f.waitUntilEnded());

        // The last words are the system's text for the EACCES set above: the message keeps the
        // error of the step that failed, although another rename has run since.
        QCOMPARE(f.updater->phase(),
                 UpdatePhase::failed(QStringLiteral("Không thay được bản đang cài: Permission denied")));
        // Aside, the failed one, and back.
        QCOMPARE(renames, 3);
        QCOMPARE(treeSnapshot(f.target), before);
        QCOMPARE(entryNames(f.apps), std::vector<std::string>{"Velmora"});
        QCOMPARE(f.callbacks, 0);
        QVERIFY(f.relaunched.empty());
    }

    // The question comes after the swap, so a refusal cannot undo the update, only put off its
    // start. The phase is failed, but its text tells that 9.0 is installed.
    void aRefusedRelaunchKeepsTheNewVersionForTheNextStart() {
        InstallFixture f;
        f.mayRelaunch = false;
        f.start();
        f.install(f.publish(buildZip(bundleItems("Velmora", "9.0"))));
        QVERIFY(f.waitUntilEnded());
        // Retried because waitUntilEnded returns as soon as the callback has run, possibly before
        // the phase changes.
        QTRY_COMPARE(f.updater->phase().kind(), Kind::failed);
        QCOMPARE(f.updater->phase().text(), QStringLiteral("Đã cài bản 9.0. Mở lại app để dùng"));
        QCOMPARE(f.manifestVersion(), std::string("9.0"));
        QCOMPARE(f.callbacks, 1);
        QVERIFY(f.relaunched.empty());
        QCOMPARE(f.quits, 0);
    }

    void theFirstBundleByNameIsInstalled() {
        InstallFixture f;
        f.start();
        // The archive's own order puts a bundle of the wrong version first.
        Items items = bundleItems("Z", "8.0");
        // By name the order is 0-readme.txt, K, M, Z. The loose file and the empty folder have to
        // be passed over, and M is the first bundle. Taking Z, first in the archive, would fail on
        // its version 8.0. The folder's own name does not matter: M ends up at apps/Velmora.
        items.push_back(zipFolder("K/"));
        items.push_back(zipFile("0-readme.txt", "đọc tôi"));
        for (auto& item : bundleItems("M", "9.0"))
            items.push_back(item);
        f.install(f.publish(buildZip(items)));
        QVERIFY(f.waitUntilEnded());
        QCOMPARE(f.updater->phase().kind(), Kind::installing);
        QCOMPARE(f.manifestVersion(), std::string("9.0"));
    }

    void badSignaturesWriteNothing_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("signed for another version") << "version";
        QTest::newRow("archive changed after signing") << "bytes";
        QTest::newRow("signed by another key") << "key";
    }

    // A signature ties together the version, the archive's hash and the key. Each row breaks one
    // of them in a release that was valid when published: 8.0 signed with the right hash, one
    // space added to the file, or a second Publisher's key.
    void badSignaturesWriteNothing() {
        QFETCH(QString, kind);
        InstallFixture f;
        f.start();
        const std::string before = treeSnapshot(f.target);
        const std::string archive = buildZip(bundleItems("Velmora", "9.0"));
        auto release = f.publish(archive);
        if (kind == QStringLiteral("version"))
            release.signature =
                f.publisher.sign(slideengine::AppRelease::signedMessage("8.0", release.sha256));
        else if (kind == QStringLiteral("bytes"))
            writeFile(f.downloads / "Velmora-9.0.zip", archive + " ");
        else
            release.signature =
                Publisher().sign(slideengine::AppRelease::signedMessage("9.0", release.sha256));
        f.install(release);
        QVERIFY(f.waitUntilEnded());
        // All three rows expect the same text, so it does not tell which part failed to match.
        QCOMPARE(f.updater->phase(), UpdatePhase::failed(QStringLiteral("Chữ ký bản cập nhật không khớp")));
        // Not even a work folder was made.
        QCOMPARE(entryNames(f.apps), std::vector<std::string>{"Velmora"});
        QCOMPARE(treeSnapshot(f.target), before);
    }

    void withoutAKeyNothingIsDownloaded() {
        InstallFixture f;
        // Removed after the fixture has stored it and before start(), so the Updater is built
        // without one.
        QSettings().remove(QStringLiteral("UpdatePublicKey")); // the build's default: none
        f.start();
        auto release = f.publish(buildZip(bundleItems("Velmora", "9.0")));
        release.updateURL = "file:///nonexistent/Velmora-9.0.zip"; // a download would fail otherwise
        f.install(release);
        QVERIFY(f.waitUntilEnded());
        QCOMPARE(f.updater->phase(),
                 UpdatePhase::failed(QStringLiteral("Bản này chưa có khoá kiểm tra bản cập nhật")));
    }

    // The shown message is the same for all rows, so each names a piece of reason() to prove that
    // the intended rule, and not another one, refused the archive.
    void damagedArchivesChangeNothing_data() {
        QTest::addColumn<Items>("items");
        QTest::addColumn<QString>("reason");
        const std::string outside = (fs::temp_directory_path() / "velmora-outside-of-everything").string();
        // Adds the bad entry to a complete, valid bundle, so nothing else in the archive can cause
        // the refusal.
        const auto with = [](Items extra) {
            Items items = bundleItems("Velmora", "9.0");
            items.insert(items.end(), extra.begin(), extra.end());
            return items;
        };
        QTest::newRow("../escape") << with({zipFile("Velmora/../escape", "x")}) << "has a part \"..\"";
        QTest::newRow("absolute name") << with({zipFile(outside + "/abs", "x")}) << "absolute name";
        // Seen from Velmora/lib, the first ".." is Velmora and the second the top of the archive,
        // so the link points beside the bundle.
        QTest::newRow("link out") << with({zipLink("Velmora/lib/out", "../../outside")})
                                  << "leads out of its bundle";
        // Read as plain text, ../here/../outside from Velmora/lib gives Velmora/outside, which
        // lies inside. But here is a link to Velmora itself, so the ".." after it goes to the top
        // of the archive. The rule must follow links instead of shortening the text.
        QTest::newRow("link out through another link")
            << with({zipLink("Velmora/here", "."), zipLink("Velmora/lib/esc", "../here/../outside")})
            << "leads out of its bundle";
        QTest::newRow("absolute link")
            << with({zipLink("Velmora/lib/abs", outside)}) << "absolute or empty path";
        QTest::newRow("link at the top") << with({zipLink("Velmora2", "Velmora")}) << "link at the top";
        QTest::newRow("loop of links")
            << with({zipLink("Velmora/a", "b"), zipLink("Velmora/b", "a")}) << "loop of links";
        // The mode carries the Unix file type above the permission bits: 010644 is a FIFO with
        // 0644, and 020644 in the next row a character device. A regular file would be 0100644.
        QTest::newRow("FIFO") << with({ZipItem{"Velmora/pipe", "", 010644}})
                              << "neither file, folder nor link";
        QTest::newRow("device") << with({ZipItem{"Velmora/tty", "", 020644}})
                                << "neither file, folder nor link";
        // The length is given because a C string would end at the NUL: 19 characters, the NUL and
        // the 4 of ".txt" make 24. Cut at the NUL, the name would be that of the program, and the
        // row would test a duplicate instead.
        QTest::newRow("NUL in a name")
            << with({zipFile(std::string("Velmora/bin/velmora\0.txt", 24), "x")}) << "holds NUL";
        QTest::newRow("set-user-id") << with({zipFile("Velmora/bin/helper", "x", 04755)}) << "set-id bits";
        // The bundle already holds a program under this name, so the link comes as its second
        // entry.
        QTest::newRow("a name twice")
            << with({zipLink("Velmora/bin/velmora", "../../outside")}) << "appears twice";
        QTest::newRow("under a file") << with({zipFile("Velmora/bundle.json/x", "x")}) << "lies under a file";
        QTest::newRow("empty part") << with({zipFile("Velmora//x", "x")}) << "has a part \"\"";
        QTest::newRow("other identifier")
            << bundleItems("Velmora", "9.0", testExecutableHead(), "org.example.Other")
            << "another identifier";
        // 9.0.0 does not pass for 9.0: the manifest has to give the release's version as it is
        // written, not merely an equal number.
        QTest::newRow("version with a trailing .0")
            << bundleItems("Velmora", "9.0.0") << "another version than the release's";
        QTest::newRow("bundle one level deeper")
            << bundleItems("Outer/Velmora", "9.0") << "no bundle at the top of the archive";
        QTest::newRow("no entries") << Items{} << "Unrecognized archive format";
        QTest::newRow("only a loose file")
            << Items{zipFile("bundle.json", R"({"identifier": "vn.velmora.Velmora", "version": "9.0"})")}
            << "no bundle at the top of the archive";
        QTest::newRow("not a program for this system")
            << bundleItems("Velmora", "9.0", "#!/bin/sh\necho hi\n", buildinfo::bundleIdentifier())
            << "not a program for this system";
        Items notExecutable = bundleItems("Velmora", "9.0");
        // Index 3 is the program's place in the list that bundleItems returns. Adding an item
        // before it there would make this row and the next change the wrong entry.
        notExecutable[3].mode = 0100644;
        QTest::newRow("not executable") << notExecutable << "not a regular executable";
        Items linkedProgram = bundleItems("Velmora", "9.0");
        // The link stays inside the bundle and leads to an existing file, so the rules about links
        // let it pass and the check of the program has to refuse it.
        linkedProgram[3] = zipLink("Velmora/bin/velmora", "../share/velmora/notes.txt");
        QTest::newRow("program is a link") << linkedProgram << "not a regular executable";
    }

    // Calls replaceBundle directly, without an Updater, because the exception still carries
    // reason() here.
    void damagedArchivesChangeNothing() {
        QFETCH(Items, items);
        QFETCH(QString, reason);
        InstallFixture f;
        const std::string before = treeSnapshot(f.target);
        const std::string archive = buildZip(items);
        // Signed correctly for these bytes, so the signature is no obstacle and the contents
        // decide. The address is not used, as the archive is passed in memory.
        const auto release = f.publisher.release(archive, "9.0", "file:///unused.zip");
        try {
            replaceBundle(f.target, archive, release, f.publisher.publicKey(), replacementOptions());
            QFAIL("the archive was installed");
        } catch (const DamagedUpdate& error) {
            QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("Bản cập nhật bị hỏng"));
            QVERIFY2(QString::fromStdString(error.reason()).contains(reason), error.reason().c_str());
        }
        QCOMPARE(treeSnapshot(f.target), before);
        QCOMPARE(entryNames(f.apps), std::vector<std::string>{"Velmora"});
        QVERIFY(fs::is_empty(f.outside));
        // Where "../escape" could have landed: beside the installed bundle or one level higher.
        QVERIFY(!fs::exists(f.root / "escape") && !fs::exists(f.apps / "escape"));
        QVERIFY(!fs::exists(fs::temp_directory_path() / "velmora-outside-of-everything"));
    }

    void limitsRefuseOversizedArchives_data() {
        QTest::addColumn<quint64>("maxEntries");
        QTest::addColumn<quint64>("maxBytes");
        QTest::addColumn<QString>("reason");
        // Each row leaves the other limit far away: 7 entries exceed 5 with a gigabyte to spare,
        // and below, 7 are well under 100 while the 4 KiB program alone exceeds 1000 bytes.
        QTest::newRow("entries") << quint64(5) << quint64(1u << 30) << "too many entries";
        QTest::newRow("unpacked bytes") << quint64(100) << quint64(1000) << "unpacked size limit";
    }

    void limitsRefuseOversizedArchives() {
        QFETCH(quint64, maxEntries);
        QFETCH(quint64, maxBytes);
        QFETCH(QString, reason);
        InstallFixture f;
        const std::string archive = buildZip(bundleItems("Velmora", "9.0")); // 7 entries, 4 KiB program
        ReplacementOptions options = replacementOptions();
        options.limits = {maxEntries, maxBytes};
        try {
            replaceBundle(f.target, archive, f.publisher.release(archive, "9.0", "file:///unused.zip"),
                          f.publisher.publicKey(), options);
            QFAIL("the archive was installed");
        } catch (const DamagedUpdate& error) {
            QVERIFY2(QString::fromStdString(error.reason()).contains(reason), error.reason().c_str());
        }
        QCOMPARE(f.manifestVersion(), std::string("0.1.0"));
    }

    // One of the defects from the table above, now through the Updater: the phase carries the
    // general message, without the reason.
    void aDamagedArchiveFailsTheInstall() {
        InstallFixture f;
        f.start();
        Items items = bundleItems("Velmora", "9.0");
        items.push_back(zipFile("Velmora/../escape", "x"));
        f.install(f.publish(buildZip(items)));
        QVERIFY(f.waitUntilEnded());
        QCOMPARE(f.updater->phase(), UpdatePhase::failed(QStringLiteral("Bản cập nhật bị hỏng")));
        // This failure leaves the sheet closed, unlike the one after a refused quit, which opens
        // it.
        QVERIFY(f.updater->showSheet() == false);
        QCOMPARE(entryNames(f.apps), std::vector<std::string>{"Velmora"});
        QCOMPARE(f.manifestVersion(), std::string("0.1.0"));
    }

    void theRelaunchWaitsForSheetsToClose_data() {
        QTest::addColumn<int>("sheetLooks"); // how many looks still find a sheet
        QTest::addColumn<int>("waits");      // 50-ms waits before the relaunch
        QTest::newRow("no sheet") << 0 << 0;
        QTest::newRow("closing") << 3 << 3;
        QTest::newRow("never closes: two seconds at most") << 1000 << 40;
    }

    void theRelaunchWaitsForSheetsToClose() {
        QFETCH(int, sheetLooks);
        QFETCH(int, waits);
        InstallFixture f;
        int looks = 0;
        // The count goes up with each look: with sheetLooks at 3, looks 0, 1 and 2 find a sheet
        // and the fourth does not, so three waits lie between them.
        f.start(
            UpdaterEnvironment{f.clock, f.clock, [&] { return looks++ < sheetLooks; }, [&] { ++f.quits; }});
        f.install(f.publish(buildZip(bundleItems("Velmora", "9.0"))));
        QVERIFY(f.waitUntilEnded());
        // waitUntilEnded has returned because of the callback; the relaunch itself may still be
        // waiting for the clock.
        QVERIFY2(f.callbacks == 1, qPrintable(f.updater->phase().text()));
        int waited = 0;
        // The bound of 100 lies above the 40 of the longest row, so a relaunch that comes late or
        // not at all shows as a wrong number and not as a hang.
        while (f.relaunched.empty() && waited < 100) {
            // One step is one wait of the Updater; larger steps would make the count meaningless.
            f.clock.advance(50ms);
            ++waited;
        }
        QCOMPARE(waited, waits);
        QCOMPARE(f.quits, 1);
    }

    // Uses a real shell that waits for this very test process to end. Since the quit is only
    // counted, the process lives on, as it does when the app refuses to quit.
    void aRefusedQuitEndsTheWaitingShell() {
        InstallFixture f;
        qint64 shell = 0;
        f.seams.startRelaunch = [&](const fs::path& bundle) {
            shell = startRelaunchCommand(QCoreApplication::applicationPid(), bundle / "bin" / "velmora");
            return shell;
        };
        f.start(UpdaterEnvironment{f.clock, f.clock, {}, [&] { ++f.quits; }}); // the quit changes nothing
        f.install(f.publish(buildZip(bundleItems("Velmora", "9.0"))));
        // Waits for the quit and not for ended(), which turns true at the callback, when the shell
        // may not have been started yet.
        QTRY_COMPARE_WITH_TIMEOUT(f.quits, 1, 60'000);
        QVERIFY(shell > 0);
        // The shell must still be alive here, or finding it gone at the end would prove nothing.
        QVERIFY(!gone(static_cast<pid_t>(shell)));
        QVERIFY(f.updater->phase().kind() == Kind::installing);

        // Moves the clock past the time the Updater allows the quit. It then has to end the shell,
        // which would otherwise keep waiting and start the program whenever this process ended.
        f.clock.advance(1000ms);
        QCOMPARE(f.updater->phase(),
                 UpdatePhase::failed(QStringLiteral("Đã cài bản 9.0. Mở lại app để dùng")));
        QVERIFY(f.updater->showSheet());
        // Retried, because a process takes a moment to end; gone() accepts it as soon as it is a
        // zombie.
        QTRY_VERIFY(gone(static_cast<pid_t>(shell)));
    }
};

QTEST_GUILESS_MAIN(UpdateInstallTest)
#include "UpdateInstallTest.moc"
