// SPDX-License-Identifier: GPL-3.0-or-later
// The preview's sound on the system's default audio device through Qt Multimedia.
// The sink lives on a thread of its own, which is also where the player's pull is
// called. Without a device start() says so, and the player keeps time by itself
// and stays silent.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include <QObject>
#include <QThread>

#include "engine/preview/AudioOutput.h"

namespace velmora {

class QtAudioOutput final : public slideengine::AudioOutput {
  public:
    // Call on a thread with a Qt application (the main one): the media backend starts there.
    QtAudioOutput();
    ~QtAudioOutput() override;
    QtAudioOutput(const QtAudioOutput&) = delete;
    QtAudioOutput& operator=(const QtAudioOutput&) = delete;

    // False when there is no output device or it refuses 48 kHz stereo 16-bit sound.
    bool start(Pull pull) override;
    void stop() override;
    std::int64_t playedFrames() const override;

  private:
    class Session;

    // Serialises start() and stop(), which may come from any thread.
    std::mutex m_calls;
    QThread m_thread;
    std::unique_ptr<QObject> m_context;    // lives on m_thread: runs the calls made there
    std::unique_ptr<Session> m_session;    // made, used and destroyed on m_thread only
    std::atomic<std::int64_t> m_played{0}; // written on m_thread, read anywhere
};

} // namespace velmora
