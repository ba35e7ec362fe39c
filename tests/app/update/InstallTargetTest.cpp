// SPDX-License-Identifier: GPL-3.0-or-later
// Which folders an update may replace, checked before anything is downloaded.
#include <unistd.h>

#include <QProcess>
#include <QTest>

#include "app/update/BuildInfo.h"
#include "app/update/InstallTarget.h"
#include "app/update/UpdateError.h"
#include "tests/app/update/support/BundleFiles.h"
#include "tests/support/TempDir.h"

using namespace velmora;
using velmora::test::writeInstalledBundle;
namespace fs = std::filesystem;

namespace {

// The whole text is compared, so rewording the message that checkInstallTarget throws fails the
// rows that expect it until this copy is changed as well.
const QString kNotInstalled = QStringLiteral(
    "App không chạy từ thư mục cài đặt ghi được (như ~/.local/opt/Velmora) nên không tự cập nhật được");
const QString kDevelopmentBuild = QStringLiteral("Bản chạy thử không tự cập nhật được");

// The text of the refusal, or "" when the folder is accepted.
QString refusalOf(const fs::path& bundle) {
    // A refusal arrives as an exception, and the folder that a successful call returns is dropped
    // here; the table test calls checkInstallTarget once more to look at it. Other exception types
    // are not caught.
    try {
        checkInstallTarget(bundle, buildinfo::bundleIdentifier());
        return {};
    } catch (const UpdateError& error) {
        return QString::fromUtf8(error.what());
    }
}

// Set in the child this test starts under another user.
const char* const kChildTarget = "VELMORA_TEST_UNWRITABLE_TARGET";

} // namespace

// Acceptance and refusal both go through refusalOf, so a test compares one string. The table test
// builds its folder anew for each row; the permission test may start this same program a second
// time under another user.
class InstallTargetTest : public QObject {
    Q_OBJECT

  private slots:
    // The layout strings are matched by literal in the test function. One that has no branch
    // there, as "installed" has none, leaves the valid bundle as it is, so a misspelt layout would
    // be tested as an installed one.
    void refusesWhatIsNotAnInstalledBundle_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("installed bundle") << "installed"
                                          << "";
        QTest::newRow("trailing slash") << "installed/"
                                        << "";
        QTest::newRow("build tree: no bundle.json") << "bare" << kDevelopmentBuild;
        QTest::newRow("another program's bundle.json") << "foreign" << kDevelopmentBuild;
        QTest::newRow("bundle.json is a link") << "linked" << kDevelopmentBuild;
        QTest::newRow("bundle.json is not JSON") << "broken" << kDevelopmentBuild;
        QTest::newRow("missing folder") << "missing" << kDevelopmentBuild;
        // Nothing here creates this folder, yet its refusal differs from the missing folder's: the
        // location has to be judged before the manifest is looked for.
        QTest::newRow("under /usr, writable for root") << "usr" << kNotInstalled;
        QTest::newRow("in an AppImage") << "appimage" << kNotInstalled;
    }

    // Starts from a valid bundle, then spoils one thing or points the path elsewhere, so a refusal
    // can be traced to that one difference.
    void refusesWhatIsNotAnInstalledBundle() {
        QFETCH(QString, layout);
        QFETCH(QString, refusal);
        velmora::test::TempDir root;
        fs::path bundle = root / "Velmora";
        writeInstalledBundle(root / "Velmora", "0.1.0");
        if (layout == QStringLiteral("installed/")) {
            // A std::filesystem path keeps this slash as an empty last element, and its
            // parent_path() would be the bundle itself. The last comparison expects it gone:
            // root/Velmora/ must come back as root/Velmora.
            bundle = (root / "Velmora").string() + "/";
        } else if (layout == QStringLiteral("bare")) {
            fs::remove(bundle / "bundle.json");
        } else if (layout == QStringLiteral("foreign")) {
            velmora::test::writeFile(bundle / "bundle.json",
                                     R"({"identifier": "org.example.Other", "version": "1"})");
        } else if (layout == QStringLiteral("linked")) {
            // The file behind the link is the valid manifest, moved out of the bundle, so its
            // content cannot be the reason for the refusal.
            fs::rename(bundle / "bundle.json", root / "elsewhere.json");
            fs::create_symlink(root / "elsewhere.json", bundle / "bundle.json");
        } else if (layout == QStringLiteral("broken")) {
            velmora::test::writeFile(bundle / "bundle.json", "{\"identifier\": ");
        } else if (layout == QStringLiteral("missing")) {
            bundle = root / "Nothing";
        } else if (layout == QStringLiteral("usr")) {
            bundle = "/usr/lib/velmora-not-installed/Velmora";
        } else if (layout == QStringLiteral("appimage")) {
            qputenv("APPIMAGE", "/home/user/Velmora.AppImage");
        }
        const QString found = refusalOf(bundle);
        // Unset before the comparison, because a failing QCOMPARE returns from the function at
        // once and the variable would then reach later tests.
        qunsetenv("APPIMAGE");
        QCOMPARE(found, refusal);
        if (refusal.isEmpty())
            QCOMPARE(checkInstallTarget(bundle, buildinfo::bundleIdentifier()), root / "Velmora");
    }

    // Root may write anywhere, so the check runs again in a child that has
    // dropped to another user with setpriv.
    void anUnwritableParentIsNamed() {
        // In the child the variable holds the path of a bundle that the parent process has already
        // built, and the return below keeps the child from starting another one. section(0, -2)
        // drops the last part: /tmp/x/locked/Velmora gives /tmp/x/locked.
        if (const char* target = std::getenv(kChildTarget)) {
            QCOMPARE(refusalOf(target), QStringLiteral("Không có quyền ghi vào ") +
                                            QString::fromUtf8(target).section(QLatin1Char('/'), 0, -2));
            return;
        }
        velmora::test::TempDir root;
        const fs::path parent = root / "locked";
        writeInstalledBundle(parent / "Velmora", "0.1.0");
        // Done after the bundle is written, since nothing can be added to these folders
        // afterwards. Search permission on both is what lets the other user reach the bundle at
        // all.
        for (const auto& folder : {root.path(), parent})
            fs::permissions(folder, fs::perms(0555)); // readable and searchable, not writable
        const QString expected =
            QStringLiteral("Không có quyền ghi vào ") + QString::fromStdString(parent.string());
        if (::geteuid() != 0) {
            QCOMPARE(refusalOf(parent / "Velmora"), expected);
        } else {
            QVERIFY(refusalOf(parent / "Velmora").isEmpty()); // root passes any permission check

            QProcess child;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QString::fromLatin1(kChildTarget),
                               QString::fromStdString((parent / "Velmora").string()));
            child.setProcessEnvironment(environment);
            // The other user may have no right to enter the folder this test was started from.
            child.setWorkingDirectory(QStringLiteral("/"));
            // The last argument makes Qt Test run that one function. Clearing the groups matters
            // because root's supplementary groups could still grant access.
            child.start(QStringLiteral("setpriv"),
                        {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                         QStringLiteral("--clear-groups"), QStringLiteral("--"),
                         QCoreApplication::applicationFilePath(),
                         QStringLiteral("anUnwritableParentIsNamed")});
            // This is also false when setpriv could not be started, so a machine without it fails
            // here.
            QVERIFY(child.waitForFinished(120'000));
            // Qt Test exits with the number of failed tests, so 0 means the child's comparison
            // held.
            QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                     child.readAllStandardOutput() + child.readAllStandardError());
        }
        // Removing a folder's entries needs write permission on it, so the temporary folder could
        // not be cleaned up otherwise.
        for (const auto& folder : {root.path(), parent})
            fs::permissions(folder, fs::perms(0755));
    }
};

QTEST_GUILESS_MAIN(InstallTargetTest)
#include "InstallTargetTest.moc"
