// SPDX-License-Identifier: GPL-3.0-or-later
// Plays a PlayerItem: asks the compositor for one frame at a time, up to
// framesAhead frames ahead of the clock, and shows each when its time comes. A frame that arrives
// after its time has passed is dropped, never queued, so the picture keeps up
// with the sound. While music plays the clock follows the audio output; without
// music or without a device it runs on the monotonic time, silently.
//
// Threads: the public members may be called from any thread and never wait
// on the audio output. Callbacks (time observers, the frame handler, seek
// completions) run on the player's own thread "velmora.player", never under
// the player's lock; they should only hand their news to the user
// interface's thread. The compositor's worker draws. The output's start and
// stop and the music's seek, which may be round trips to a sound server, run
// on the player's thread "velmora.sound", outside the lock; until the sound
// has started the picture waits for it. The audio output pulls the music on
// a thread of its own.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/preview/AudioOutput.h"
#include "engine/preview/PlaybackClock.h"
#include "engine/preview/PlayerItem.h"
#include "engine/preview/SlideshowCompositor.h"
#include "engine/preview/TimeSource.h"

namespace slideengine {

struct PlayerTime {
    double seconds = 0; // on the item's timeline
    double rate = 0;    // 1 while playing, 0 when paused
};

struct DisplayFrame {
    std::shared_ptr<const Image8> image; // sRGB, ready for the screen; none without an item
    double seconds = 0;                  // the time it shows
};

class PreviewPlayer {
  public:
    struct Options {
        std::shared_ptr<AudioOutput> audioOutput; // none: always silent
        std::shared_ptr<TimeSource> timeSource;   // none: the steady clock
    };
    using TimeObserver = std::function<void(PlayerTime)>;
    using FrameHandler = std::function<void(const DisplayFrame&)>;
    using ObserverToken = std::uint64_t;

    static constexpr double defaultObserverIntervalSeconds = 1.0 / 30.0;
    // Drawn frames waiting for their time; absorbs a slow frame now and then.
    static constexpr std::size_t framesAhead = 3;

    explicit PreviewPlayer(Options options = {});
    ~PreviewPlayer();
    PreviewPlayer(const PreviewPlayer&) = delete;
    PreviewPlayer& operator=(const PreviewPlayer&) = delete;

    // Swaps the item; none empties the player. The time goes to 0, the rate is
    // kept, and the first frame of the new item is drawn. The old item's
    // pending frames are cancelled and an unfinished seek completes with false.
    void replaceCurrentItem(std::shared_ptr<const PlayerItem> item);
    std::shared_ptr<const PlayerItem> currentItem() const;

    // At the end of the item playback stops by itself (the rate becomes 0).
    void play();
    void pause();
    double rate() const;
    double currentTime() const;

    // Exact: the frame of exactly this time (clamped to the item) is drawn and
    // shown, then completion(true) runs; a newer seek or item completes it
    // with false instead. Playing goes on from there.
    void seek(double seconds, std::function<void(bool finished)> completion = {});

    // Runs every interval while playing, and once after every play, pause,
    // seek, end of playback or change of item.
    ObserverToken addPeriodicTimeObserver(double intervalSeconds, TimeObserver observer);
    void removeTimeObserver(ObserverToken token);

    // Runs with every frame shown (an empty frame when the item is removed).
    void setFrameHandler(FrameHandler handler);
    DisplayFrame currentFrame() const;

  private:
    struct Observer {
        double intervalSeconds;
        TimeObserver callback;
        double nextSeconds;
    };
    struct Arrived {
        std::int64_t frameIndex;
        bool exact;
        FrameResult result;
    };
    struct PendingSeek {
        std::uint64_t serial;
        std::function<void(bool)> completion;
    };
    // The sound the player wants: the item's music from one audio frame to another.
    struct SoundRequest {
        std::shared_ptr<AudioSource> music;
        std::int64_t fromFrame;
        std::int64_t endFrame;
        double itemSeconds; // where the clock was started, and when
        double requestedAt;
    };
    using Calls = std::vector<std::function<void()>>;

    void run();
    // The sound thread: applies the latest sound request to the output.
    void runSound();
    // All below run with m_mutex held.
    double step(Calls& calls);
    double clockTime(double nowSeconds) const;
    std::int64_t frameIndexAt(double seconds) const;
    void startClock(double itemSeconds, double nowSeconds);
    // Asks the sound thread to stop the output; the clock no longer follows it.
    void stopAudio();
    void request(double seconds, std::int64_t frameIndex, bool exact);
    void dropRequests();
    void finishSeek(bool finished);
    void show(const FrameResult& result, Calls& calls);
    void wake();

    const std::shared_ptr<AudioOutput> m_audioOutput;
    const std::shared_ptr<TimeSource> m_time;

    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    std::condition_variable m_soundChanged; // wakes the sound thread
    // Everything below is guarded by m_mutex.
    std::shared_ptr<const PlayerItem> m_item;
    mutable PlaybackClock m_clock;
    bool m_playing = false;
    bool m_audioActive = false;          // the output accepted the current sound request
    std::optional<SoundRequest> m_sound; // none: silent
    std::uint64_t m_soundSerial = 0;     // bumped with every change of m_sound
    std::uint64_t m_serial = 0;          // of the latest request; older results are stale
    bool m_inFlight = false;
    bool m_inFlightExact = false;
    std::optional<Arrived> m_arrived; // the latest request's result, not yet handled
    std::deque<Arrived> m_ready;      // drawn playback frames waiting for their time, in order
    std::int64_t m_lastIndex = 0;     // the newest frame shown or asked for
    std::optional<PendingSeek> m_pendingSeek;
    Calls m_deferred; // completions to run on the player's thread
    std::map<ObserverToken, Observer> m_observers;
    ObserverToken m_nextToken = 1;
    FrameHandler m_frameHandler;
    DisplayFrame m_current;
    bool m_changed = false;
    bool m_wakeRequested = false;
    bool m_stopping = false;

    // Destroyed first (see the destructor): its worker calls back into the fields above.
    std::unique_ptr<SlideshowCompositor> m_compositor;
    std::thread m_thread;
    std::thread m_soundThread;
};

} // namespace slideengine
