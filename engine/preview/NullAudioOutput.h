// SPDX-License-Identifier: GPL-3.0-or-later
// An audio output without a device: it pulls the sound at the pace a real
// device would and throws it away, so the player's audio clock can be run and
// measured where there is no sound card (tests, benchmarks, CI).
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/preview/AudioOutput.h"

namespace slideengine {

class NullAudioOutput final : public AudioOutput {
  public:
    // Frames pulled at a time, as a device's period (10 ms).
    static constexpr std::size_t periodFrames = 480;

    NullAudioOutput() = default;
    ~NullAudioOutput() override;

    bool start(Pull pull) override;
    void stop() override;
    // Exact: the frames pulled so far, but never more than real time allows.
    std::int64_t playedFrames() const override;

  private:
    void run(Pull pull, std::uint64_t session);

    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::uint64_t m_session = 0; // guarded by m_lock; a stop() or start() ends the old session
    double m_startedAt = 0;      // guarded by m_lock; monotonic seconds of start()
    std::int64_t m_pulled = 0;   // guarded by m_lock
    bool m_ended = false;        // guarded by m_lock: the pull ran dry
    std::thread m_thread;        // touched only by start(), stop() and the destructor
};

} // namespace slideengine
