// SPDX-License-Identifier: GPL-3.0-or-later
// The update check over release feeds read from file addresses, on a clock the
// test sets: which phase each feed leads to, when the sheet opens, when
// "updateLastCheck" is written, and which automatic checks run at all.
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

#include <nlohmann/json.hpp>

#include "app/update/Updater.h"
#include "engine/util/FileUrl.h"
#include "tests/app/support/ManualClock.h"
#include "tests/support/TempDir.h"

using namespace velmora;
using velmora::test::ManualClock;
using Kind = UpdatePhase::Kind;

// Needed for the "phase" column, which holds only the kind; text and release are compared
// separately.
Q_DECLARE_METATYPE(UpdatePhase::Kind)

namespace {

// 2025-01-02 00:00:00 UTC.
constexpr qint64 kNow = 1735776000;

// A complete feed in which only the two fields that decide the phase vary. The same object also
// feeds AppRelease::fromJson() in the install test, so every key that decoding needs has to stay.
nlohmann::json feedOf(const std::string& version, const std::string& minimumSystem) {
    return {{"version", version},
            {"date", "2025-01-01"},
            {"minimumSystem", minimumSystem},
            {"notes", nlohmann::json::array({"Nhanh hơn"})},
            {"updateURL", "https://updates.example.com/Velmora.zip"},
            {"size", 12300000},
            {"sha256", std::string(64, '0')},
            {"signature", "AAAA"},
            {"downloadURL", "https://updates.example.com/velmora"}};
}

// Gives a real updater a fixed time, a fixed system version and feeds on disk. The updater is
// declared last and so destroyed first, before the clock it was built with.
class CheckFixture {
  public:
    CheckFixture() {
        // The time stands still unless a test moves it, so the stored time of a check can be
        // compared with kNow exactly.
        clock.setLocalNow(QDateTime::fromSecsSinceEpoch(kNow, Qt::UTC));
        // NAME and PRETTY_NAME differ on purpose: the text expected for a system that is too old
        // says "Debian GNU/Linux 13", which is built on NAME.
        velmora::test::writeFile(folder / "os-release",
                                 "PRETTY_NAME=\"Debian 12\"\nNAME=\"Debian GNU/Linux\"\n"
                                 "VERSION_ID=\"12\"\n");
        UpdaterTestSeams seams;
        seams.osRelease = folder / "os-release";
        seams.updateHost = "";
        updater = std::make_unique<Updater>(UpdaterEnvironment{clock, clock}, seams);
    }

    // Writes a feed and makes it the "UpdateFeed".
    void useFeed(const std::string& text, const std::string& name = "version.json") {
        // The file name is a parameter so that two feeds can exist side by side. With one name, a
        // second feed would overwrite the one an earlier check may still be reading.
        velmora::test::writeFile(folder / name, text);
        QSettings().setValue(QStringLiteral("UpdateFeed"),
                             QString::fromStdString(slideengine::fileUrlFromPath((folder / name).string())));
    }
    // Serializes the feed and hands it to the text overload. A bare string literal would fit both
    // overloads equally well and not compile, so raw text is passed as a std::string.
    void useFeed(const nlohmann::json& feed, const std::string& name = "version.json") {
        useFeed(feed.dump(), name);
    }

    // Also true before any check has begun, so it says something only after check() has been
    // called. Idle counts as settled, because a failed silent check ends there.
    bool settled() const { return updater->phase().kind() != Kind::checking; }

    velmora::test::TempDir folder;
    ManualClock clock;
    std::unique_ptr<Updater> updater;
};

// An invalid QVariant means that the key was never written, which the tests tell apart from a
// stored time.
QVariant lastCheck() {
    return QSettings().value(QStringLiteral("updateLastCheck"));
}

} // namespace

class UpdaterCheckTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // A stored "updateLastCheck" would suppress an automatic check in a later test, so each test
    // and each data row starts from empty settings.
    void init() { QSettings().clear(); }

    void startsIdleWithoutASheet() {
        CheckFixture f;
        // Building an updater starts no check by itself; the phase stays idle until a call asks
        // for one.
        QCOMPARE(f.updater->phase(), UpdatePhase::idle());
        QVERIFY(!f.updater->showSheet());
    }

    // Covers newer, equal and older versions in manual and silent checks. "sheet" is the state
    // after the answer, not during the check.
    void feedDecidesThePhase_data() {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("minimumSystem");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<Kind>("phase");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("sheet");
        // The running version is 0.1.0 and the system Debian 12.
        QTest::newRow("newer, manual") << "9.0"
                                       << "12" << false << Kind::available << "" << true;
        // A minimum of 12.0.0 is met by system 12, so the missing parts of a version count as
        // zero.
        QTest::newRow("newer, silent: the sheet opens too")
            << "9.0"
            << "12.0.0" << true << Kind::available << "" << true;
        QTest::newRow("newer, system too old, manual")
            << "9.0"
            << "13" << false << Kind::failed << "Bản 9.0 cần Debian GNU/Linux 13 trở lên" << true;
        // 12.1 is above 12, so the release cannot be offered. A silent check then returns to idle
        // without a word, where a manual one explains the reason.
        QTest::newRow("newer, system too old, silent") << "9.0"
                                                       << "12.1" << true << Kind::idle << "" << false;
        QTest::newRow("same version, manual") << "0.1.0"
                                              << "12" << false << Kind::upToDate << "" << true;
        // 0.1 equals the running 0.1.0, which a plain text comparison would miss.
        QTest::newRow("same version, silent: no sheet") << "0.1"
                                                        << "12" << true << Kind::upToDate << "" << false;
        QTest::newRow("older, silent") << "0.0.9"
                                       << "1" << true << Kind::upToDate << "" << false;
    }

    void feedDecidesThePhase() {
        QFETCH(QString, version);
        QFETCH(QString, minimumSystem);
        QFETCH(bool, silent);
        QFETCH(Kind, phase);
        QFETCH(QString, text);
        QFETCH(bool, sheet);
        CheckFixture f;
        f.useFeed(feedOf(version.toStdString(), minimumSystem.toStdString()));
        f.updater->check(silent);
        // check() sets the phase before it returns, and the answer comes later through the event
        // loop. That makes the intermediate state testable here.
        QCOMPARE(f.updater->phase(), UpdatePhase::checking());
        // A manual check opens the sheet right away to show progress. A silent one keeps it closed
        // until there is something to offer.
        QCOMPARE(f.updater->showSheet(), !silent);
        QTRY_VERIFY(f.settled());
        QCOMPARE(f.updater->phase().kind(), phase);
        QCOMPARE(f.updater->phase().text(), text);
        // Only an available phase is sure to carry a release here, so the pointer is followed in
        // that case alone.
        if (phase == Kind::available) QCOMPARE(f.updater->phase().release()->version, version.toStdString());
        QCOMPARE(f.updater->showSheet(), sheet);
        // Every feed read and decoded counts, whatever it said.
        QCOMPARE(lastCheck().toDouble(), double(kNow));
    }

    // Each row fills either "feed", the content of a file, or "stored", an address put directly
    // into the settings.
    void failuresShowOnlyForAManualCheck_data() {
        QTest::addColumn<QString>("feed");
        QTest::addColumn<QString>("stored"); // written as "UpdateFeed" instead of the file's address
        QTest::addColumn<QString>("text");   // the start of the manual check's text
        QTest::newRow("not JSON") << "{"
                                  << ""
                                  << "Không đọc được thông tin bản mới: ";
        // Valid JSON without the other required keys fails with the same message as text that is
        // no JSON at all.
        QTest::newRow("a key missing") << R"({"version": "9.0"})"
                                       << ""
                                       << "Không đọc được thông tin bản mới: ";
        QTest::newRow("no such file") << ""
                                      << "file:///nonexistent/velmora/version.json"
                                      << "Không đọc được file cập nhật: ";
        // The expected text speaks of an invalid address, not of a connection, so the scheme alone
        // is enough for the refusal.
        QTest::newRow("http is refused") << ""
                                         << "http://127.0.0.1:9/version.json"
                                         << "Địa chỉ cập nhật không hợp lệ";
        QTest::newRow("relative address") << ""
                                          << "version.json"
                                          << "Địa chỉ cập nhật không hợp lệ";
        // Not a URL at all: the default feed, whose host this build leaves empty.
        QTest::newRow("not a URL") << ""
                                   << "not a url"
                                   << "Địa chỉ cập nhật không hợp lệ";
        QTest::newRow("empty text") << ""
                                    << ""
                                    << "Địa chỉ cập nhật không hợp lệ";
    }

    void failuresShowOnlyForAManualCheck() {
        QFETCH(QString, feed);
        QFETCH(QString, stored);
        QFETCH(QString, text);
        // Each row runs twice, manual and then silent, with a fresh fixture. init() runs only once
        // per row, so the settings are cleared again inside the loop.
        for (const bool silent : {false, true}) {
            QSettings().clear();
            CheckFixture f;
            if (!feed.isEmpty())
                f.useFeed(feed.toStdString());
            else
                QSettings().setValue(QStringLiteral("UpdateFeed"), stored);
            f.updater->check(silent);
            QTRY_VERIFY(f.settled());
            if (silent) {
                QCOMPARE(f.updater->phase(), UpdatePhase::idle());
                QVERIFY(!f.updater->showSheet());
            } else {
                QCOMPARE(f.updater->phase().kind(), Kind::failed);
                // Only the start is compared, because details of the particular error may follow
                // the colon. On a mismatch the full text is printed.
                QVERIFY2(f.updater->phase().text().startsWith(text), qPrintable(f.updater->phase().text()));
                QVERIFY(f.updater->showSheet());
            }
            // A failed check leaves no time behind, in either mode. The next automatic check is
            // therefore not held back for a day by an attempt that read nothing.
            QVERIFY(!lastCheck().isValid());
        }
    }

    // The limit is strict: more than 86,400 seconds must have passed. At exactly kNow - 86400
    // nothing runs, while one second more starts a check.
    void automaticCheckRunsOncePerDay_data() {
        QTest::addColumn<QVariant>("autoCheck"); // invalid: not stored
        QTest::addColumn<QVariant>("last");      // invalid: not stored
        QTest::addColumn<bool>("checks");
        QTest::newRow("first launch") << QVariant() << QVariant() << true;
        QTest::newRow("exactly a day ago") << QVariant() << QVariant(double(kNow - 86400)) << false;
        QTest::newRow("a day and a second ago") << QVariant() << QVariant(double(kNow - 86401)) << true;
        QTest::newRow("an hour ago") << QVariant() << QVariant(double(kNow - 3600)) << false;
        QTest::newRow("switched off") << QVariant(false) << QVariant() << false;
        // Settings read back from a text file come as strings, so the word "false" must switch the
        // check off just like the boolean.
        QTest::newRow("switched off, as the file keeps it")
            << QVariant(QStringLiteral("false")) << QVariant() << false;
        // 90,000 seconds are 25 hours, so the time limit is met and the stored switch is what this
        // row tests.
        QTest::newRow("switched on") << QVariant(true) << QVariant(double(kNow - 90000)) << true;
        QTest::newRow("anything else counts as on") << QVariant(QStringLiteral("no")) << QVariant() << true;
    }

    void automaticCheckRunsOncePerDay() {
        QFETCH(QVariant, autoCheck);
        QFETCH(QVariant, last);
        QFETCH(bool, checks);
        CheckFixture f;
        // The feed offers the running version, so a check that does run ends quietly and opens no
        // sheet.
        f.useFeed(feedOf("0.1.0", "1"));
        // Invalid values are left out instead of stored, so these rows really test a missing key.
        if (autoCheck.isValid()) QSettings().setValue(QStringLiteral("updateAutoCheck"), autoCheck);
        if (last.isValid()) QSettings().setValue(QStringLiteral("updateLastCheck"), last);
        f.updater->checkAutomatically();
        // Compared before the event loop runs again: a started check still shows checking, and a
        // skipped one never left idle.
        QCOMPARE(f.updater->phase(), checks ? UpdatePhase::checking() : UpdatePhase::idle());
        QVERIFY(!f.updater->showSheet());
        // Lets a started check finish before the fixture goes away. After a skipped one it returns
        // at once.
        QTRY_VERIFY(f.settled());
    }

    void automaticCheckLeavesARunningCheckAlone() {
        CheckFixture f;
        f.useFeed(std::string("{"));
        f.updater->check(false);
        f.updater->checkAutomatically(); // would turn the manual failure into a silent idle
        QTRY_VERIFY(f.settled());
        QCOMPARE(f.updater->phase().kind(), Kind::failed);
    }

    // The first check would find 9.0 and the second finds the running version, so the final phase
    // tells which answer won.
    void aNewerCheckOvertakesTheFirst() {
        CheckFixture f;
        f.useFeed(feedOf("9.0", "1"), "newer.json");
        QList<Kind> seen;
        // Records each announced phase, so a brief appearance of the first answer would be noticed
        // even if the second replaced it.
        connect(f.updater.get(), &Updater::phaseChanged, this, [&] { seen << f.updater->phase().kind(); });
        f.updater->check(false);
        f.useFeed(feedOf("0.1.0", "1"), "same.json");
        f.updater->check(false);
        QTRY_VERIFY(f.settled());
        QTest::qWait(200); // room for a late answer to the first check
        QCOMPARE(f.updater->phase(), UpdatePhase::upToDate());
        // Checking appears once although two checks were started: the second begins in the same
        // phase and announces no change. The offer of the first check must not appear at all.
        QCOMPARE(seen, (QList<Kind>{Kind::checking, Kind::upToDate}));
    }

    void closeCancelsTheCheck() {
        CheckFixture f;
        f.useFeed(feedOf("9.0", "1"));
        f.updater->check(false);
        // Called before the event loop has run, so the check is still open when it is cancelled.
        f.updater->close();
        QCOMPARE(f.updater->phase(), UpdatePhase::idle());
        QVERIFY(!f.updater->showSheet());
        QTest::qWait(200);
        QCOMPARE(f.updater->phase(), UpdatePhase::idle());
        // A cancelled check writes no time either, so it does not use up the automatic check of
        // the day.
        QVERIFY(!lastCheck().isValid());
    }

    void aCheckDuringAnInstallOnlyShowsTheSheet() {
        CheckFixture f;
        // Decoded from the same kind of feed a check reads, so the release has the form an offer
        // would hand to the install.
        slideengine::AppRelease release = slideengine::AppRelease::fromJson(feedOf("9.0", "1"));
        // An install that cannot go far: this folder is no installed bundle.
        f.updater->install(release, [] { return true; });
        QCOMPARE(f.updater->phase(), UpdatePhase::downloading(release));
        // Even a silent check leaves a running install untouched, and the sheet is open
        // afterwards. Replacing the phase here would hide the install from the person.
        f.updater->check(true);
        QCOMPARE(f.updater->phase(), UpdatePhase::downloading(release));
        QVERIFY(f.updater->showSheet());
        // The install reports its failure through the event loop, which shows that the check in
        // between did not cancel it.
        QTRY_COMPARE(f.updater->phase().kind(), Kind::failed);
        QCOMPARE(f.updater->phase().text(), QStringLiteral("Bản chạy thử không tự cập nhật được"));
    }
};

// These tests need an event loop but no windows, so a core application without a display is
// enough.
QTEST_GUILESS_MAIN(UpdaterCheckTest)
#include "UpdaterCheckTest.moc"
