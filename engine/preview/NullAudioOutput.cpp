// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/preview/NullAudioOutput.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <pthread.h>
#include <vector>

namespace slideengine {

namespace {

// Paces the pulls with a worker thread that sleeps on the monotonic clock. start() and stop() both
// advance a session number, and a worker leaves its loop once the number is no longer its own.
double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

NullAudioOutput::~NullAudioOutput() {
    stop();
}

bool NullAudioOutput::start(Pull pull) {
    // The old worker must be joined first: assigning to a std::thread that is still joinable
    // terminates the program.
    stop();
    std::uint64_t session;
    {
        std::lock_guard lock(m_lock);
        session = ++m_session;
        m_startedAt = steadySeconds();
        m_pulled = 0;
        m_ended = false;
    }
    m_thread = std::thread([this, pull = std::move(pull), session] { run(pull, session); });
    return true;
}

void NullAudioOutput::stop() {
    {
        std::lock_guard lock(m_lock);
        ++m_session;
    }
    m_wake.notify_all();
    // Joined without m_lock, which the worker needs in order to leave. A pull must not call
    // stop(), since the thread would then join itself.
    if (m_thread.joinable()) m_thread.join();
}

std::int64_t NullAudioOutput::playedFrames() const {
    std::lock_guard lock(m_lock);
    const double elapsed = std::max(steadySeconds() - m_startedAt, 0.0);
    return std::min(m_pulled, static_cast<std::int64_t>(elapsed * sampleRate));
}

void NullAudioOutput::run(Pull pull, std::uint64_t session) {
    pthread_setname_np(pthread_self(), "velmora.audio");
    std::vector<std::int16_t> buffer(periodFrames * channelCount);
    std::unique_lock lock(m_lock);
    while (m_session == session && !m_ended) {
        // Keep one period ahead of what has been "heard", as a device's buffer does.
        const double elapsed = steadySeconds() - m_startedAt;
        // With 0 or 480 frames pulled the next period is due at once; with 960 it is due at 0.01
        // s.
        const double due =
            static_cast<double>(m_pulled - static_cast<std::int64_t>(periodFrames)) / sampleRate;
        if (elapsed < due) {
            m_wake.wait_for(lock, std::chrono::duration<double>(due - elapsed));
            continue;
        }
        // The pull may take long, and stop() and playedFrames() must not wait for it to get the
        // lock.
        lock.unlock();
        const std::size_t got = pull(buffer.data(), periodFrames);
        lock.lock();
        if (m_session != session) break;
        m_pulled += static_cast<std::int64_t>(got);
        if (got < periodFrames) m_ended = true;
    }
}

} // namespace slideengine
