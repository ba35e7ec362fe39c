// SPDX-License-Identifier: GPL-3.0-or-later
// The velmora program as the desktop starts it: a second launch with a project file
// hands it to the running one and ends; SIGTERM ends the running one cleanly with
// its autosave written; a socket left by a crash does not stand in the way.
#include <csignal>
#include <cstring>

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "app/model/AppModel.h"
#include "app/model/AutosaveRecord.h"
#include "app/model/HeadlessDesktop.h"
#include "app/shell/NoPreviewPlayer.h"
#include "engine/image/ImageLoader.h"
#include "engine/util/FileUrl.h"
#include "tests/app/support/ManualClock.h"
#include "tests/support/TestAssets.h"

using namespace velmora;

// Runs the built program in separate processes that share one throwaway home, data and run folder,
// so the two launches meet at one socket path. A project file is written first, in this process,
// with AppModel. The first launch must be accepting connections before the second starts, or the
// second could become the listening one itself. What the running program did is read from outside:
// the autosave file names the project it has open, and the socket file shows whether it tidied up.
// The one test runs twice, with and without a dead socket in the way.
class SingleInstanceProcessTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir m_root;

    QString path(const QString& name) const { return m_root.filePath(name); }
    QString socketPath() const { return path("run/velmora-instance"); }

    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", path("home"));
        env.insert("XDG_RUNTIME_DIR", path("run"));
        env.insert("XDG_DATA_HOME", path("data"));
        env.insert("XDG_CONFIG_HOME", path("config"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        // Without the session bus address and the display variables the children cannot pick up
        // the desktop session the tests run in.
        env.remove("DBUS_SESSION_BUS_ADDRESS");
        return env;
    }

    void start(QProcess& process, const QStringList& arguments) const {
        process.setProcessEnvironment(environment());
        // The second launch names its project by the bare "Trip.velmora", which resolves against
        // this folder.
        process.setWorkingDirectory(path("projects"));
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(VELMORA_BINARY, arguments);
    }

    // Running and listening: a later launch can reach it.
    bool waitUntilListening(QProcess& process) const {
        // While the socket is missing a connection attempt fails quickly, so 600 rounds of 50 ms
        // give the program about 30 seconds. The wait also runs the event loop, which lets
        // QProcess notice an early exit and end the loop.
        for (int i = 0; i < 600 && process.state() != QProcess::NotRunning; ++i) {
            QLocalSocket probe;
            probe.connectToServer(socketPath());
            if (probe.waitForConnected(100)) return true;
            QTest::qWait(50);
        }
        return false;
    }

    QString writeTrip() const {
        HeadlessDesktop desktop;
        test::ManualClock clock;
        NoPreviewPlayer player;
        AppModel writer(ModelEnvironment{desktop, clock, clock, player});
        // The writer lives in the test process, outside environment(), so its autosave is kept
        // off; the records read later must come from the launched program.
        writer.setAutosaveEnabled(false);
        std::vector<slideengine::ImageInfo> infos;
        for (const auto& url : test::testPhotos().urls)
            infos.push_back(*slideengine::ImageLoader::info(url));
        writer.insert(infos);
        const QString trip = path("projects/Trip.velmora");
        writer.write(slideengine::fileUrlFromPath(trip.toStdString()));
        return trip;
    }

    // A missing, unreadable or undecodable record gives nullopt, so a caller that polls just tries
    // again.
    std::optional<std::string> autosavedProject() const {
        QFile file(path("data/Velmora/autosave.velmora"));
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        try {
            return AutosaveRecord::decode(file.readAll()).projectURL;
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    // What a crashed run leaves: a socket file nobody listens on.
    bool leaveDeadSocket() const {
        // bind() creates the socket file and close() does not remove it. As listen() is never
        // called, a later connection is refused.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray bytes = QFile::encodeName(socketPath());
        // The extra byte is the terminating zero that QByteArray keeps after its data.
        std::memcpy(address.sun_path, bytes.constData(), static_cast<std::size_t>(bytes.size()) + 1);
        const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        return bound;
    }

    // A process killed by an unhandled SIGTERM counts as CrashExit, so NormalExit with code 0
    // shows that the program caught the signal and left by its own path.
    static bool endsCleanly(QProcess& process) {
        ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
        return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    }

  private slots:
    // Runs before each data row, so the autosave and socket of one row cannot satisfy the checks
    // of the next.
    void init() {
        for (const char* folder : {"home", "run", "data", "config", "projects"}) {
            QDir(path(folder)).removeRecursively();
            QVERIFY(QDir().mkpath(path(folder)));
        }
        QFile::setPermissions(path("run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void aSecondLaunchHandsOverItsProject_data() {
        QTest::addColumn<bool>("deadSocket");
        QTest::newRow("a first launch") << false;
        QTest::newRow("after a crash left its socket") << true;
    }

    void aSecondLaunchHandsOverItsProject() {
        QFETCH(bool, deadSocket);
        const std::string trip = slideengine::fileUrlFromPath(writeTrip().toStdString());
        if (deadSocket) QVERIFY(leaveDeadSocket());

        QProcess first;
        start(first, {});
        QVERIFY(waitUntilListening(first));

        QProcess second;
        start(second, {"Trip.velmora"});
        QVERIFY(second.waitForFinished(60000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);

        // The first opened Trip: its autosave follows within a second of the change.
        QTRY_VERIFY_WITH_TIMEOUT(autosavedProject() == trip, 30000);
        QVERIFY(first.state() == QProcess::Running);
        QVERIFY(endsCleanly(first));
        // Read again after the exit: ending must leave the record in place and still naming Trip.
        QCOMPARE(autosavedProject(), std::optional(trip));
        QVERIFY(!QFile::exists(socketPath()));
    }
};

QTEST_GUILESS_MAIN(SingleInstanceProcessTest)
#include "SingleInstanceProcessTest.moc"
