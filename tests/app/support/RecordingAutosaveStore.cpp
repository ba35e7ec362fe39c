// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/app/support/RecordingAutosaveStore.h"

namespace velmora::test {

// Hands out a function that records its bytes and thread under a mutex, then waits for as long as
// the store is held. One condition variable serves both directions: a recorded call wakes
// waitForCalls(), and release() wakes the calls being held.
AutosaveWriter::Store RecordingAutosaveStore::function() {
    return [this](const QByteArray& bytes) { return store(bytes); };
}

void RecordingAutosaveStore::hold() {
    const std::lock_guard lock(m_mutex);
    m_held = true;
}

void RecordingAutosaveStore::release() {
    {
        const std::lock_guard lock(m_mutex);
        m_held = false;
    }
    m_changed.notify_all();
}

std::vector<RecordingAutosaveStore::Call> RecordingAutosaveStore::calls() const {
    const std::lock_guard lock(m_mutex);
    return m_calls;
}

bool RecordingAutosaveStore::waitForCalls(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&] { return m_calls.size() >= count; });
}

std::optional<QString> RecordingAutosaveStore::store(const QByteArray& bytes) {
    std::unique_lock lock(m_mutex);
    m_calls.push_back({bytes, std::this_thread::get_id()});
    // Notified before the wait below, so a test can see that a call has begun while it is still
    // held.
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return !m_held; });
    return std::nullopt;
}

} // namespace velmora::test
