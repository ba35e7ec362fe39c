// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/TerminationSignals.h"

#include <cerrno>
#include <csignal>
#include <cstdio>

#include <QSocketNotifier>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace velmora {

namespace {

// The socket pair joins the signal handler to the event loop: the handler writes to end 0, and a
// notifier on end 1 runs wake(). It is global because a signal handler gets no object pointer. The
// pair is opened before the handlers go in, and the default handling is back before it is closed,
// so a late signal does not write to a closed descriptor.
int g_pair[2] = {-1, -1};

extern "C" void onTerminationSignal(int) {
    // write() may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    const char byte = 1;
    // Full or failing: a wake-up is already pending or nothing can be done here.
    [[maybe_unused]] const auto written = ::write(g_pair[0], &byte, 1);
    errno = saved;
}

void setHandler(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

} // namespace

TerminationSignals::TerminationSignals(std::function<void()> action, QObject* parent)
    : QObject(parent), m_action(std::move(action)) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pair) != 0) {
        std::perror("velmora: signals");
        return;
    }
    m_notifier = new QSocketNotifier(g_pair[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::wake);
    setHandler(SIGTERM, onTerminationSignal);
    setHandler(SIGINT, onTerminationSignal);
}

TerminationSignals::~TerminationSignals() {
    // No notifier means the pair was never opened and no handler was installed.
    if (!m_notifier) return;
    setHandler(SIGTERM, SIG_DFL);
    setHandler(SIGINT, SIG_DFL);
    ::close(g_pair[0]);
    ::close(g_pair[1]);
    g_pair[0] = g_pair[1] = -1;
}

void TerminationSignals::wake() {
    char bytes[64];
    // Reads until the non-blocking socket is empty, or the notifier would fire again; several
    // signals waiting together give one action.
    while (::read(g_pair[1], bytes, sizeof bytes) > 0) {
    }
    if (m_action) m_action();
}

} // namespace velmora
