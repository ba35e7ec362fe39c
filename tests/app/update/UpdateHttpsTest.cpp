// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds and archives over HTTPS from a server on 127.0.0.1 with a certificate
// authority made for this run: statuses, redirects, the size cap, and a stalled
// download closed by the person.
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

#include <nlohmann/json.hpp>

#include "app/update/UpdateError.h"
#include "app/update/UpdateFetch.h"
#include "app/update/Updater.h"
#include "tests/app/support/ManualClock.h"
#include "tests/app/update/support/BundleFiles.h"
#include "tests/app/update/support/LocalHttpsServer.h"
#include "tests/app/update/support/Publisher.h"
#include "tests/support/TempDir.h"

using namespace velmora;
using namespace velmora::test;
namespace fs = std::filesystem;
using Kind = UpdatePhase::Kind;

namespace {

const QByteArray kBody = "{\"hello\": \"world\"}";

// The server behind both: "/ok", "/missing" (404), "/broken" (500), "/big" (over
// the feed cap), "/to-http" and "/to-https" (redirects), "/loop" (redirects forever).
class Servers {
  public:
    // The handler of main holds this and looks up both servers when a request comes in, so the
    // object must not move; the test class keeps it behind a unique_ptr.
    Servers()
        : plain(certificates,
                [](const QString&) { return HttpsAnswer{200, "must never be read", {}}; }),
          main(certificates, [this](const QString& path) { return answer(path); }) {}

    HttpsAnswer answer(const QString& path) const {
        if (path == QStringLiteral("/ok")) return {200, kBody, {}};
        if (path == QStringLiteral("/missing")) return {404, "no", {}};
        if (path == QStringLiteral("/broken")) return {500, "no", {}};
        // One byte over the cap that fetch() passes, the smallest body that is too large.
        if (path == QStringLiteral("/big")) return {200, QByteArray(int(kFeedByteLimit) + 1, 'x'), {}};
        // The other server speaks TLS too, so only the scheme can stop this one.
        if (path == QStringLiteral("/to-http"))
            return {302, {}, {"Location: " + plain.url(QStringLiteral("/x")).replace(0, 5, "http").toUtf8()}};
        // The target is on the same server, so a followed redirect shows up in its log as a second
        // entry, "/ok".
        if (path == QStringLiteral("/to-https"))
            return {302, {}, {"Location: " + main.url(QStringLiteral("/ok")).toUtf8()}};
        // Points back at itself, so it ends only when the fetch gives up.
        if (path == QStringLiteral("/loop"))
            return {302, {}, {"Location: " + main.url(QStringLiteral("/loop")).toUtf8()}};
        return {404, {}, {}};
    }

    std::string url(const char* path) const { return main.url(QString::fromLatin1(path)).toStdString(); }

    // Declared first because members are built in this order: both servers take the certificates
    // in their constructors, and both are destroyed before them.
    TestCertificates certificates;
    LocalHttpsServer plain;
    LocalHttpsServer main;
};

// The text of the failure, or "" with the body in body.
QString fetch(const Servers& servers, const std::string& address, std::string* body = nullptr) {
    // Stays false; the test that closes the sheet is the one that cuts a download short.
    const std::atomic<bool> cancelled = false;
    try {
        // The authority file of this run is what lets the TLS handshake succeed.
        // theSystemAuthoritiesDoNotTrustTheTestServer makes the same call without it.
        const std::string bytes =
            fetchUpdateResource(address, kFeedByteLimit, cancelled, servers.certificates.caFile().toStdString());
        if (body) *body = bytes;
        return {};
    } catch (const UpdateError& error) {
        return QString::fromUtf8(error.what());
    }
}

} // namespace

// The two servers live for the whole run and their logs keep growing, so a test notes the state
// before its fetch and compares what was added. The stalled download has a server of its own and
// goes through Updater, not through fetch().
class UpdateHttpsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        m_servers = std::make_unique<Servers>();
    }
    void cleanupTestCase() { m_servers.reset(); }
    // Qt Test calls this before every test function and data row, so a public key stored by one
    // does not reach the next.
    void init() { QSettings().clear(); }

    void answersDecideTheFetch_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("failure"); // its start; "" reads the body
        QTest::addColumn<QStringList>("seen"); // what the main server was asked
        QTest::newRow("200") << "/ok" << "" << QStringList{"/ok"};
        QTest::newRow("404") << "/missing" << "Máy chủ cập nhật báo lỗi 404" << QStringList{"/missing"};
        QTest::newRow("500") << "/broken" << "Máy chủ cập nhật báo lỗi 500" << QStringList{"/broken"};
        QTest::newRow("over the feed cap")
            << "/big" << "Dữ liệu tải về lớn hơn mức cho phép" << QStringList{"/big"};
        QTest::newRow("redirect to https is followed") << "/to-https" << "" << QStringList{"/to-https", "/ok"};
        QTest::newRow("redirect to http is refused")
            << "/to-http" << "Máy chủ cập nhật chuyển sang một địa chỉ không an toàn" << QStringList{"/to-http"};
        // The first request and five followed redirects make six entries; the sixth answer is the
        // redirect that is refused.
        QTest::newRow("five redirects at most")
            << "/loop" << "Máy chủ cập nhật chuyển hướng quá nhiều lần"
            << QStringList{"/loop", "/loop", "/loop", "/loop", "/loop", "/loop"};
    }

    void answersDecideTheFetch() {
        QFETCH(QString, path);
        QFETCH(QString, failure);
        QFETCH(QStringList, seen);
        // With three requests logged so far, mid(3) later leaves just those of this row, and
        // "/to-https" must have added exactly two.
        const QStringList before = m_servers->main.requests();
        const int plainBefore = m_servers->plain.connections();
        std::string body;
        const QString found = fetch(*m_servers, m_servers->url(path.toLatin1().constData()), &body);
        if (failure.isEmpty()) {
            QVERIFY2(found.isEmpty(), qPrintable(found));
            QCOMPARE(QByteArray::fromStdString(body), kBody);
        } else {
            QVERIFY2(found.startsWith(failure), qPrintable(found));
        }
        // Retried, so that a request logged shortly after the fetch has returned still counts.
        QTRY_COMPARE(m_servers->main.requests().mid(before.size()), seen);
        // An error alone would not prove enough: the unchanged count shows that the address in the
        // redirect was not even contacted.
        QCOMPARE(m_servers->plain.connections(), plainBefore);
    }

    // %1 becomes the port of the main server, so the upper-case row names an address that would
    // answer, and its spelling alone is at fault. The row without a host has no %1 and stays as
    // written.
    void refusedAddressesOpenNoConnection_data() {
        QTest::addColumn<QString>("address");
        QTest::newRow("http") << "http://127.0.0.1:%1/ok";
        QTest::newRow("upper-case scheme") << "HTTPS://127.0.0.1:%1/ok";
        QTest::newRow("no host") << "https:///ok";
        QTest::newRow("ftp") << "ftp://127.0.0.1:%1/ok";
    }

    void refusedAddressesOpenNoConnection() {
        QFETCH(QString, address);
        const int before = m_servers->main.connections();
        const QString found = fetch(*m_servers, address.arg(m_servers->main.port()).toStdString());
        QCOMPARE(found, QStringLiteral("Địa chỉ cập nhật không hợp lệ"));
        // The count is already equal at this point, so a retried comparison would pass at once.
        // The pause gives an unwanted connection time to be counted.
        QTest::qWait(100);
        QCOMPARE(m_servers->main.connections(), before);
    }

    // Asks for "/ok", which answersDecideTheFetch reads without trouble, so the missing authority
    // file is the one difference.
    void theSystemAuthoritiesDoNotTrustTheTestServer() {
        const std::atomic<bool> cancelled = false;
        try {
            fetchUpdateResource(m_servers->url("/ok"), kFeedByteLimit, cancelled);
            QFAIL("an unknown certificate authority was trusted");
        } catch (const UpdateError& error) {
            QVERIFY2(QString::fromUtf8(error.what()).startsWith(QStringLiteral("Không xác thực được máy chủ")),
                     error.what());
        }
    }

    // The archive stops arriving; closing the sheet ends the download at once and
    // leaves nothing beside the installed bundle.
    void closingAStalledDownloadLeavesNothing() {
        TestCertificates certificates;
        LocalHttpsServer stalling(certificates, [](const QString&) {
            // The body is 1 MiB and stalls at 1000, far from its end, so the download cannot
            // complete while the test waits.
            HttpsAnswer answer{200, QByteArray(1 << 20, 'z'), {}};
            answer.stallAfter = 1000;
            return answer;
        });
        TempDir root;
        const fs::path target = root / "apps" / "Velmora";
        writeInstalledBundle(target, "0.1.0");
        Publisher publisher;
        // Without a key the install would fail before it asked the server for anything.
        QSettings().setValue(QStringLiteral("UpdatePublicKey"), QString::fromStdString(publisher.publicKey()));
        ManualClock clock;
        UpdaterTestSeams seams;
        seams.installTarget = target;
        seams.caFile = certificates.caFile().toStdString();
        Updater updater(UpdaterEnvironment{clock, clock}, seams);

        // The signature is for the text "archive" and not for the bytes served. That does not
        // matter, as the download never gets far enough to be checked.
        auto release = publisher.release("archive", "9.0", stalling.url(QStringLiteral("/Velmora.zip")).toStdString());
        int callbacks = 0;
        updater.install(release, [&] { return ++callbacks > 0; });
        QTRY_COMPARE(stalling.requests(), QStringList{"/Velmora.zip"});
        // Time for the stall to set in; the phase must still be downloading, neither failed nor
        // finished.
        QTest::qWait(300);
        QCOMPARE(updater.phase(), UpdatePhase::downloading(release));

        // The phase turns idle inside this call, while the transfer itself may take a moment
        // longer to stop.
        updater.close();
        QCOMPARE(updater.phase(), UpdatePhase::idle());
        QVERIFY(!updater.showSheet());
        QTest::qWait(1500); // the download notices within a second; nothing may follow
        QCOMPARE(updater.phase(), UpdatePhase::idle());
        QCOMPARE(callbacks, 0);
        // A work folder beside the bundle would appear here as a second name.
        QCOMPARE(entryNames(root / "apps"), std::vector<std::string>{"Velmora"});
    }

  private:
    std::unique_ptr<Servers> m_servers;
};

QTEST_GUILESS_MAIN(UpdateHttpsTest)
#include "UpdateHttpsTest.moc"
