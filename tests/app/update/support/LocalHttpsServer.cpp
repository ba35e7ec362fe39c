// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/app/update/support/LocalHttpsServer.h"

#include <QFile>
#include <QHostAddress>
#include <QMetaObject>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>

#include <stdexcept>

namespace velmora::test {

namespace {

// Runs the server side of a scripted HTTPS exchange on its own thread. A connection is counted as
// it is accepted, goes through the TLS handshake, and is then handed to an Exchange that parses
// the request head, records the path, asks the script and writes the answer. The Worker owns the
// listening socket and is created, used and deleted on the server thread through blocking calls to
// m_context. The counters are the state shared with the test thread, so they are touched under
// m_mutex.
constexpr qint64 kChunk = 1 << 20;

class CountingServer : public QSslServer {
  public:
    // Must be set before listening starts; it runs on the server thread.
    std::function<void()> counted;

  protected:
    void incomingConnection(qintptr descriptor) override {
        // Counting here, before the base class starts TLS, includes connections whose handshake
        // later fails.
        if (counted) counted();
        QSslServer::incomingConnection(descriptor);
    }
};

// One connection: reads the request head, then writes the answer in chunks as the
// socket drains, so a large body never sits in memory twice.
class Exchange : public QObject {
  public:
    // The socket is the parent, so its deleteLater on disconnect also frees this object.
    Exchange(QTcpSocket* socket, LocalHttpsServer::Script& script, std::function<void(const QString&)> record)
        : QObject(socket), m_socket(socket), m_script(script), m_record(std::move(record)) {
        connect(socket, &QTcpSocket::readyRead, this, [this] { readRequest(); });
        connect(socket, &QTcpSocket::bytesWritten, this, [this] { writeMore(); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // Bytes that arrived before readyRead was connected would raise no new signal, so read
        // them now.
        readRequest();
    }

  private:
    void readRequest() {
        // One answer per connection: anything received after the first head is ignored.
        if (m_answered) return;
        m_received += m_socket->readAll();
        // The head may come in several pieces; they collect in m_received until the blank line is
        // there.
        const qsizetype end = m_received.indexOf("\r\n\r\n");
        if (end < 0) return;
        const QList<QByteArray> words = m_received.left(m_received.indexOf("\r\n")).split(' ');
        // "GET /a HTTP/1.1" gives "/a"; a line without a second word gives an empty path.
        const QString path = QString::fromLatin1(words.value(1));
        m_record(path);
        m_answered = true;
        const HttpsAnswer answer = m_script(path);
        QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + " Status\r\n";
        for (const auto& header : answer.headers)
            head += header + "\r\n";
        head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\nConnection: close\r\n\r\n";
        m_socket->write(head);
        m_body = answer.body;
        // A 100-byte body with stallAfter 10 stops at 10, while 200 is capped to 100 and ends as a
        // normal answer.
        m_limit = answer.stallAfter >= 0 ? std::min<qint64>(answer.stallAfter, m_body.size()) : m_body.size();
        writeMore();
    }

    void writeMore() {
        // Each bytesWritten calls this again, so waiting here keeps the socket's queue to about
        // two chunks.
        if (!m_answered || m_socket->bytesToWrite() > kChunk) return;
        if (m_sent < m_limit) {
            const qint64 count = std::min(kChunk, m_limit - m_sent);
            m_socket->write(m_body.constData() + m_sent, count);
            m_sent += count;
        } else if (m_limit == m_body.size() && !m_closing) {
            // Closing flushes queued bytes, which can signal bytesWritten and come back here; the
            // flag makes the close happen once. A stalled answer never reaches this branch, but an
            // empty body does at once.
            m_closing = true;
            m_socket->disconnectFromHost();
        }
    }

    QTcpSocket* m_socket;
    LocalHttpsServer::Script& m_script;
    std::function<void(const QString&)> m_record;
    QByteArray m_received;
    QByteArray m_body;
    qint64 m_limit = 0;
    qint64 m_sent = 0;
    bool m_answered = false;
    bool m_closing = false;
};

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

} // namespace

class LocalHttpsServer::Worker : public QObject {
  public:
    Worker(LocalHttpsServer& owner, const TestCertificates& certificates) : m_owner(owner) {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(
            QSslCertificate(fileBytes(certificates.certificateFile()), QSsl::Pem));
        configuration.setPrivateKey(QSslKey(fileBytes(certificates.keyFile()), QSsl::Ec, QSsl::Pem));
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
        m_server.setSslConfiguration(configuration);
        m_server.counted = [this] { m_owner.recordConnection(); };
        connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                new Exchange(socket, m_owner.m_script,
                             [this](const QString& path) { m_owner.recordRequest(path); });
        });
    }

    quint16 listen() {
        // Port 0 lets the system choose a free port, read back below.
        if (!m_server.listen(QHostAddress::LocalHost, 0))
            throw std::runtime_error("cannot listen on 127.0.0.1");
        return m_server.serverPort();
    }

  private:
    LocalHttpsServer& m_owner;
    CountingServer m_server;
};

LocalHttpsServer::LocalHttpsServer(const TestCertificates& certificates, Script script)
    : m_script(std::move(script)) {
    m_thread.setObjectName(QStringLiteral("https-server"));
    m_context = std::make_unique<QObject>();
    m_context->moveToThread(&m_thread);
    // The thread's event loop must be running before the blocking call below, which waits for it.
    m_thread.start();
    std::string failure;
    QMetaObject::invokeMethod(
        m_context.get(),
        [&] {
            try {
                m_worker = new Worker(*this, certificates);
                m_port = m_worker->listen();
            } catch (const std::exception& error) {
                // An exception must not escape into the event loop, so its text is carried back to
                // the calling thread.
                failure = error.what();
            }
        },
        Qt::BlockingQueuedConnection);
    if (!failure.empty()) {
        // A throwing constructor gets no destructor call, so the thread has to be ended here.
        stop();
        throw std::runtime_error(failure);
    }
}

LocalHttpsServer::~LocalHttpsServer() {
    stop();
}

// Deletes the worker on its own thread, with its sockets and their exchanges, before that thread
// ends. Calling this from the server thread would deadlock on the blocking call. A null m_worker
// is fine.
void LocalHttpsServer::stop() {
    QMetaObject::invokeMethod(
        m_context.get(),
        [this] {
            delete m_worker;
            m_worker = nullptr;
        },
        Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

QString LocalHttpsServer::url(const QString& path) const {
    return QStringLiteral("https://127.0.0.1:%1%2").arg(m_port).arg(path);
}

int LocalHttpsServer::connections() const {
    std::lock_guard lock(m_mutex);
    return m_connections;
}

QStringList LocalHttpsServer::requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

void LocalHttpsServer::recordConnection() {
    std::lock_guard lock(m_mutex);
    ++m_connections;
}

void LocalHttpsServer::recordRequest(const QString& path) {
    std::lock_guard lock(m_mutex);
    m_requests << path;
}

} // namespace velmora::test
