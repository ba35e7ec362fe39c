// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/SingleInstance.h"

#include <cstdio>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QTimer>
#include <QtEndian>

namespace velmora {

namespace {

// A message: its length as four big-endian bytes, then {"open": [paths]} in UTF-8.
// The answer is one byte once the documents are queued.
constexpr char kAnswer = 'k';
constexpr int kConnectMs = 1000;
constexpr int kAnswerMs = 5000;
// A sender that stalls is dropped so that no connection lingers.
constexpr int kReadMs = 5000;

QByteArray encode(const QStringList& documents) {
    const QByteArray body =
        QJsonDocument(QJsonObject{{QStringLiteral("open"), QJsonArray::fromStringList(documents)}})
            .toJson(QJsonDocument::Compact);
    QByteArray message(4, '\0');
    qToBigEndian<quint32>(static_cast<quint32>(body.size()), message.data());
    return message + body;
}

// The absolute paths of a message; anything else in it is ignored.
QStringList decode(const QByteArray& body) {
    QStringList documents;
    const QJsonValue open = QJsonDocument::fromJson(body).object().value(QStringLiteral("open"));
    for (const QJsonValue& entry : open.toArray()) {
        const QString path = entry.toString();
        if (!path.isEmpty() && QDir::isAbsolutePath(path)) documents << path;
    }
    return documents;
}

} // namespace

SingleInstance::SingleInstance(QString serverName, QObject* parent)
    : QObject(parent), m_serverName(serverName.isEmpty() ? defaultServerName() : std::move(serverName)) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultServerName() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation))
        .filePath(QStringLiteral("velmora-instance"));
}

SingleInstance::Start SingleInstance::start(const QStringList& documents) {
    // Two launches at the same moment must not both find no one and both listen.
    QLockFile lock(m_serverName + QStringLiteral(".lock"));
    const bool locked = lock.tryLock(kAnswerMs);
    if (handOver(documents)) return Start::handedOver;
    if (!locked) std::fputs("velmora: không khoá được để chạy một cửa sổ duy nhất\n", stderr);
    return listen() ? Start::primary : Start::alone;
}

bool SingleInstance::handOver(const QStringList& documents) {
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(kConnectMs)) return false;
    socket.write(encode(documents));
    if (!socket.waitForBytesWritten(kAnswerMs)) return false;
    while (socket.bytesAvailable() < 1)
        if (!socket.waitForReadyRead(kAnswerMs)) return false;
    return socket.read(1) == QByteArray(1, kAnswer);
}

bool SingleInstance::listen() {
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // Nobody answered, so a socket file there was left by a run that ended badly.
    QLocalServer::removeServer(m_serverName);
    if (!server->listen(m_serverName)) {
        std::fprintf(stderr, "velmora: không mở được cổng cho lần chạy sau: %s\n",
                     qPrintable(server->errorString()));
        delete server;
        return false;
    }
    m_server = server;
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::accept);
    return true;
}

void SingleInstance::accept() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        QTimer::singleShot(kReadMs, socket, [socket] { socket->abort(); });
    }
}

void SingleInstance::read(QLocalSocket* socket) {
    if (socket->bytesAvailable() < 4) return;
    quint32 length = 0;
    socket->peek(reinterpret_cast<char*>(&length), 4);
    length = qFromBigEndian(length);
    if (length > maxMessageBytes) {
        socket->abort();
        return;
    }
    if (socket->bytesAvailable() < 4 + static_cast<qint64>(length)) return;
    socket->skip(4);
    const QStringList documents = decode(socket->read(length));
    socket->disconnect(this);
    emit received(documents);
    socket->write(QByteArray(1, kAnswer));
    socket->disconnectFromServer();
}

} // namespace velmora
