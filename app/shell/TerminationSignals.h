// SPDX-License-Identifier: GPL-3.0-or-later
// SIGTERM and SIGINT as an ordinary event: the handler only writes a byte into a
// socket pair (all a signal handler may safely do), and the main thread, woken by
// that byte, calls the action.
#pragma once

#include <functional>

#include <QObject>

class QSocketNotifier;

namespace velmora {

class TerminationSignals final : public QObject {
    Q_OBJECT

  public:
    // One per process; the handlers stay until it is destroyed.
    explicit TerminationSignals(std::function<void()> action, QObject* parent = nullptr);
    ~TerminationSignals() override;

  private:
    void wake();

    std::function<void()> m_action;
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace velmora
