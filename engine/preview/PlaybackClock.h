// SPDX-License-Identifier: GPL-3.0-or-later
// The player's notion of "now" on the item's timeline. While music plays it
// follows what the audio output has played, so picture and sound stay together;
// otherwise (no music, or no audio device) it runs on the monotonic time.
// Not thread-safe: the player uses it under its own lock.
#pragma once

namespace slideengine {

class PlaybackClock {
  public:
    // Between two updates of the audio position the clock runs on the
    // monotonic time for at most this long, then waits for the audio.
    static constexpr double maxAudioExtrapolationSeconds = 0.04;

    // Stands still at an item time.
    void pause(double itemSeconds);
    // Runs from an item time, starting at the monotonic time nowSeconds. With
    // followsAudio the position is taken from the audio output, whose played
    // count starts again at 0 at this moment.
    void run(double itemSeconds, double nowSeconds, bool followsAudio);

    bool running() const { return m_running; }
    bool followsAudio() const { return m_running && m_followsAudio; }

    // The item time now. audioPlayedSeconds is the output's played time since
    // run(); it is used only when following the audio. While running, the
    // result never goes backwards.
    double time(double nowSeconds, double audioPlayedSeconds = 0);

  private:
    double m_position = 0;      // item time at the anchor
    double m_anchorSeconds = 0; // monotonic time of run()
    bool m_running = false;
    bool m_followsAudio = false;
    double m_lastAudio = 0; // latest audio position seen
    double m_lastAudioSeenAt = 0;
    double m_lastTime = 0; // latest result, to stay monotonic
};

} // namespace slideengine
