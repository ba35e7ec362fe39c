// SPDX-License-Identifier: GPL-3.0-or-later
// An HTTPS/1.1 server on 127.0.0.1 at a port the system picks, running on a thread
// of its own (so the thread under test is measured alone). Each connection gets one
// scripted answer; every connection and request is recorded.
#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QThread>

#include "tests/app/update/support/TestCertificates.h"

namespace velmora::test {

struct HttpsAnswer {
    int status = 200;
    QByteArray body;
    QList<QByteArray> headers; // "Location: https://..."
    // When not negative: the headers announce the whole body, but only this many
    // bytes of it are sent and the connection then stays silent.
    qint64 stallAfter = -1;
};

class LocalHttpsServer {
  public:
    // script runs on the server's thread with the request's path.
    using Script = std::function<HttpsAnswer(const QString& path)>;

    LocalHttpsServer(const TestCertificates& certificates, Script script);
    ~LocalHttpsServer();
    LocalHttpsServer(const LocalHttpsServer&) = delete;
    LocalHttpsServer& operator=(const LocalHttpsServer&) = delete;

    QString url(const QString& path) const; // https://127.0.0.1:<port><path>
    quint16 port() const { return m_port; }
    int connections() const;      // TCP connections accepted
    QStringList requests() const; // paths, in order

    class Worker;

  private:
    friend class Worker;
    void stop();
    void recordConnection();
    void recordRequest(const QString& path);

    Script m_script;
    QThread m_thread;
    std::unique_ptr<QObject> m_context; // lives on m_thread; calls into it go through here
    Worker* m_worker = nullptr;         // lives on m_thread
    quint16 m_port = 0;
    mutable std::mutex m_mutex; // guards m_connections and m_requests
    int m_connections = 0;
    QStringList m_requests;
};

} // namespace velmora::test
