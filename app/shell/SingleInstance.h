// SPDX-License-Identifier: GPL-3.0-or-later
// One Velmora per user. The first launch listens on a local socket in the user's
// runtime folder (readable by that user only); a later launch hands its project
// files to it and ends. A socket left behind by a crashed run is replaced.
//
// Threads: the main thread only. The listening side never waits: each connection is
// read as its bytes arrive, capped in size and in time, and answered once it is whole.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

namespace velmora {

class SingleInstance final : public QObject {
    Q_OBJECT

  public:
    enum class Start {
        primary,    // this process listens: it is the one instance
        handedOver, // another instance took the documents; this one should end
        alone,      // neither could be done; this process runs on without a socket
    };

    // serverName: a socket path; empty means defaultServerName().
    explicit SingleInstance(QString serverName = {}, QObject* parent = nullptr);
    ~SingleInstance() override;

    // "<runtime folder>/velmora-instance".
    static QString defaultServerName();
    QString serverName() const { return m_serverName; }

    // Hands the documents (absolute paths) to a running instance, or becomes the instance.
    Start start(const QStringList& documents);

    // The largest message a launch may send; longer ones are dropped unread.
    static constexpr qint64 maxMessageBytes = 1 << 20;

  signals:
    // A later launch asked for these documents (absolute paths, as it sent them) and
    // for the window to come forward.
    void received(const QStringList& documents);

  private:
    bool handOver(const QStringList& documents);
    bool listen();
    void accept();
    void read(QLocalSocket* socket);

    QString m_serverName;
    QLocalServer* m_server = nullptr;
};

} // namespace velmora
