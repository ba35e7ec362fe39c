// SPDX-License-Identifier: GPL-3.0-or-later
// One instance per user, within one process: the second start hands its documents
// to the first, a dead socket is replaced, and the listening side is careful with
// what it reads.
#include <chrono>
#include <cstring>
#include <future>

#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "app/shell/SingleInstance.h"

using velmora::SingleInstance;

namespace {

// What a crashed instance leaves: a socket file nobody listens on.
bool leaveDeadSocket(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = QFile::encodeName(path);
    std::memcpy(address.sun_path, bytes.constData(), static_cast<std::size_t>(bytes.size()) + 1);
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound && QFile::exists(path);
}

} // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir m_folder;
    QString socketPath() const { return m_folder.filePath("velmora-instance"); }

    // A later launch runs in its own thread here, since it waits for the answer.
    SingleInstance::Start launchAgain(const QStringList& documents) {
        auto later = std::async(std::launch::async, [path = socketPath(), documents] {
            SingleInstance second(path);
            return second.start(documents);
        });
        // The first instance answers from this thread's event loop.
        for (int i = 0; i < 1000 && later.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready; ++i)
            QTest::qWait(10);
        return later.get();
    }

  private slots:
    void theSecondLaunchHandsOver() {
        SingleInstance first(socketPath());
        QCOMPARE(first.start({}), SingleInstance::Start::primary);
        QSignalSpy received(&first, &SingleInstance::received);
        const QStringList documents{"/home/u/Trip.velmora", "/home/u/Đà Lạt.velmora"};
        QCOMPARE(launchAgain(documents), SingleInstance::Start::handedOver);
        QCOMPARE(received.count(), 1);
        QCOMPARE(received.at(0).at(0).toStringList(), documents);

        // Only the user can reach the socket.
        struct stat status {};
        QCOMPARE(::stat(QFile::encodeName(socketPath()).constData(), &status), 0);
        QCOMPARE(status.st_mode & 077, 0u);
    }

    void aDeadSocketDoesNotBlockStartUp() {
        QVERIFY(leaveDeadSocket(socketPath()));
        SingleInstance first(socketPath());
        QCOMPARE(first.start({}), SingleInstance::Start::primary);
        QSignalSpy received(&first, &SingleInstance::received);
        QCOMPARE(launchAgain({"/a.velmora"}), SingleInstance::Start::handedOver);
        QCOMPARE(received.count(), 1);
    }

    // A message over the cap is dropped unread; relative paths are not documents.
    void whatIsReadIsChecked_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<quint32>("declaredLength"); // 0: the body's own
        QTest::addColumn<int>("received");
        QTest::addColumn<QStringList>("documents");
        QTest::newRow("relative paths and other values are dropped")
            << QByteArray(R"({"open":["Trip.velmora", 7, "/x/b.velmora"]})") << quint32(0) << 1
            << QStringList{"/x/b.velmora"};
        QTest::newRow("not an object: nothing but the raise") << QByteArray("[1,2]") << quint32(0) << 1
                                                              << QStringList{};
        QTest::newRow("a length over the cap") << QByteArray("{}") << quint32(SingleInstance::maxMessageBytes + 1)
                                               << 0 << QStringList{};
    }

    void whatIsReadIsChecked() {
        QFETCH(QByteArray, body);
        QFETCH(quint32, declaredLength);
        SingleInstance first(socketPath());
        QCOMPARE(first.start({}), SingleInstance::Start::primary);
        QSignalSpy received(&first, &SingleInstance::received);
        QLocalSocket socket;
        socket.connectToServer(socketPath());
        QVERIFY(socket.waitForConnected(2000));
        QByteArray message(4, '\0');
        qToBigEndian<quint32>(declaredLength ? declaredLength : quint32(body.size()), message.data());
        socket.write(message + body);
        socket.flush();
        QTRY_VERIFY(socket.state() == QLocalSocket::UnconnectedState || received.count() > 0);
        QTest::qWait(50);
        QTEST(int(received.count()), "received");
        if (received.count()) QTEST(received.at(0).at(0).toStringList(), "documents");
    }
};

QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "SingleInstanceTest.moc"
