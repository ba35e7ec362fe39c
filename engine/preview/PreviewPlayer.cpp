// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/preview/PreviewPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <pthread.h>
#include <utility>

namespace slideengine {

namespace {

// Plays an item by drawing frames slightly ahead and showing them when the clock reaches them. The
// public methods change the state under m_mutex, queue callbacks in m_deferred and wake the player
// thread, where step() decides what to show, request and report. A second thread starts and stops
// the audio output, because that can block. Serial numbers mark the latest frame request and the
// latest sound request, so results of older ones are recognised and ignored.
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// The end counts as reached within a fraction of an audio frame.
constexpr double kEndToleranceSeconds = 1e-4;

// Rounds to the nearest frame: 1.5 s is frame 72000.
std::int64_t audioFrameAt(double seconds) {
    return static_cast<std::int64_t>(std::llround(seconds * AudioOutput::sampleRate));
}

// Reads the item's music from a position to the item's end, with silence
// where the music ends early, so the audio clock always reaches the end.
AudioOutput::Pull makePull(std::shared_ptr<AudioSource> music, std::int64_t from, std::int64_t end) {
    music->seek(from);
    return [music = std::move(music), position = from, end](std::int16_t* out, std::size_t frames) mutable {
        // With 200 frames left and 480 asked for, wanted is 200. If the music gives only 150, the
        // other 50 become silence, and the returned 200, being less than 480, tells the output
        // that the sound has ended.
        const auto wanted = static_cast<std::size_t>(std::clamp<std::int64_t>(end - position, 0, frames));
        const std::size_t got = std::min(music->read(out, wanted), wanted);
        std::fill(out + got * AudioOutput::channelCount, out + wanted * AudioOutput::channelCount, 0);
        position += static_cast<std::int64_t>(wanted);
        return wanted;
    };
}

} // namespace

PreviewPlayer::PreviewPlayer(Options options)
    : m_audioOutput(std::move(options.audioOutput)),
      m_time(options.timeSource ? std::move(options.timeSource) : std::make_shared<SteadyTimeSource>()),
      m_compositor(std::make_unique<SlideshowCompositor>()) {
    // The threads start in the body, after the members they use have been initialised.
    m_thread = std::thread([this] { run(); });
    if (m_audioOutput) m_soundThread = std::thread([this] { runSound(); });
}

// Must not run inside one of the player's callbacks: those come from the player thread, which
// would then join itself.
PreviewPlayer::~PreviewPlayer() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_wakeRequested = true;
    }
    m_cv.notify_all();
    m_soundChanged.notify_all();
    m_thread.join();
    // Stops the output if it plays.
    if (m_soundThread.joinable()) m_soundThread.join();
    {
        std::lock_guard lock(m_mutex);
        ++m_serial; // what the compositor still finishes is stale
    }
    // Done without the lock, because a finish callback still under way needs m_mutex.
    m_compositor.reset();
}

void PreviewPlayer::replaceCurrentItem(std::shared_ptr<const PlayerItem> item) {
    std::lock_guard lock(m_mutex);
    // The old item's sound, frames and seek are ended before m_item changes. A seek still waiting
    // is reported as not finished.
    stopAudio();
    dropRequests();
    finishSeek(false);
    m_item = std::move(item);
    m_lastIndex = 0;
    if (!m_item) {
        m_playing = false;
        m_clock.pause(0);
        m_current = {};
        if (m_frameHandler) m_deferred.push_back([handler = m_frameHandler] { handler(DisplayFrame{}); });
    } else {
        // A player that was playing goes on playing, from the start of the new item.
        if (m_playing)
            startClock(0, m_time->nowSeconds());
        else
            m_clock.pause(0);
        // An exact request is shown even while paused, so the new item's first picture appears
        // without play().
        request(0, 0, true);
    }
    m_changed = true;
    wake();
}

std::shared_ptr<const PlayerItem> PreviewPlayer::currentItem() const {
    std::lock_guard lock(m_mutex);
    return m_item;
}

void PreviewPlayer::play() {
    std::lock_guard lock(m_mutex);
    if (!m_item || m_playing) return;
    const double now = m_time->nowSeconds();
    // The clock is still paused here, so this is the position where playback stopped or was last
    // sought to.
    const double t = clockTime(now);
    m_playing = true;
    startClock(t, now);
    m_changed = true;
    wake();
}

void PreviewPlayer::pause() {
    std::lock_guard lock(m_mutex);
    if (!m_playing) return;
    // Must be read before stopAudio(), which clears m_audioActive; clockTime() would then count no
    // played sound and miss what was heard since the last reading.
    const double t = clockTime(m_time->nowSeconds());
    stopAudio();
    m_clock.pause(t);
    m_playing = false;
    // Frames drawn ahead belong to a playback that has stopped; an exact seek stays.
    m_ready.clear();
    // Cancelling alone is not enough, as the frame may already be on its way; the new serial makes
    // its finish return without effect.
    if (m_inFlight && !m_inFlightExact) {
        m_compositor->cancelAllPendingVideoCompositionRequests();
        ++m_serial;
        m_inFlight = false;
        m_arrived.reset();
    }
    m_changed = true;
    wake();
}

double PreviewPlayer::rate() const {
    std::lock_guard lock(m_mutex);
    return m_playing ? 1.0 : 0.0;
}

double PreviewPlayer::currentTime() const {
    std::lock_guard lock(m_mutex);
    return clockTime(m_time->nowSeconds());
}

void PreviewPlayer::seek(double seconds, std::function<void(bool)> completion) {
    std::lock_guard lock(m_mutex);
    // An earlier seek still waiting gets false here; otherwise the assignment to m_pendingSeek
    // below would discard its completion uncalled.
    finishSeek(false);
    if (!m_item) {
        if (completion) m_deferred.push_back([completion = std::move(completion)] { completion(false); });
        wake();
        return;
    }
    const double total = m_item->durationSeconds;
    // NaN goes to the start, other values into the item: 12 s in a 10 s item becomes 10 s.
    const double t = std::isnan(seconds) ? 0.0 : std::clamp(seconds, 0.0, std::max(total, 0.0));
    dropRequests();
    if (m_playing) {
        stopAudio();
        startClock(t, m_time->nowSeconds());
    } else {
        m_clock.pause(t);
    }
    const std::int64_t index = frameIndexAt(t);
    request(t, index, true);
    // Drawing ahead goes on from the frame after this one.
    m_lastIndex = index;
    m_pendingSeek = PendingSeek{m_serial, std::move(completion)};
    m_changed = true;
    wake();
}

PreviewPlayer::ObserverToken PreviewPlayer::addPeriodicTimeObserver(double intervalSeconds,
                                                                    TimeObserver observer) {
    std::lock_guard lock(m_mutex);
    // Zero, negative and NaN intervals take the default.
    const double interval = intervalSeconds > 0 ? intervalSeconds : defaultObserverIntervalSeconds;
    const ObserverToken token = m_nextToken++;
    m_observers.emplace(token, Observer{interval, std::move(observer), m_time->nowSeconds() + interval});
    wake();
    return token;
}

// A call that step() has already collected can still arrive after this returns.
void PreviewPlayer::removeTimeObserver(ObserverToken token) {
    std::lock_guard lock(m_mutex);
    m_observers.erase(token);
}

// A new handler hears of later frames only; currentFrame() gives the one already showing.
void PreviewPlayer::setFrameHandler(FrameHandler handler) {
    std::lock_guard lock(m_mutex);
    m_frameHandler = std::move(handler);
}

DisplayFrame PreviewPlayer::currentFrame() const {
    std::lock_guard lock(m_mutex);
    return m_current;
}

void PreviewPlayer::run() {
    pthread_setname_np(pthread_self(), "velmora.player");
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        Calls calls;
        const double deadline = step(calls);
        if (!calls.empty()) {
            // Callbacks run without the lock so that they can call the player themselves, for
            // example to seek from a completion.
            lock.unlock();
            for (auto& call : calls)
                call();
            lock.lock();
            continue; // the callbacks may have changed the state
        }
        if (m_stopping) break;
        // step() may set this itself: finishSeek() queues a completion after m_deferred was
        // emptied, and sleeping now would hold it back until the next wake.
        if (m_wakeRequested) {
            m_wakeRequested = false;
            continue;
        }
        m_time->waitUntil(m_cv, lock, deadline);
        m_wakeRequested = false;
    }
}

// One turn of the player thread, with m_mutex held. It collects callbacks in calls and gives the
// monotonic time of the next turn, infinity when only a wake can bring something new. The end is
// checked first, then the arrived frame is taken in, a due frame shown, the next one requested and
// the observers told.
double PreviewPlayer::step(Calls& calls) {
    calls.insert(calls.end(), std::make_move_iterator(m_deferred.begin()),
                 std::make_move_iterator(m_deferred.end()));
    m_deferred.clear();
    m_wakeRequested = false;

    const double now = m_time->nowSeconds();
    bool changed = std::exchange(m_changed, false);
    double deadline = kInfinity;
    double t = 0;

    if (m_item) {
        const double total = m_item->durationSeconds;
        const double frameSeconds = 1.0 / std::max(m_item->framesPerSecond, 1);
        t = clockTime(now);
        // play() at the very end is stopped again here; a seek has to come first to play once
        // more.
        if (m_playing && t >= total - kEndToleranceSeconds) {
            stopAudio();
            t = std::max(total, 0.0);
            m_clock.pause(t);
            m_playing = false;
            m_ready.clear();
            changed = true;
        }

        if (m_arrived) {
            Arrived arrived = std::move(*m_arrived);
            m_arrived.reset();
            const bool drawn = arrived.result.status == FrameResult::Status::drawn;
            if (arrived.exact) {
                // The picture goes into calls and the completion into m_deferred, so the frame
                // handler hears of the frame before the seek reports. A frame that was not drawn
                // leaves the old picture and reports false.
                if (drawn) show(arrived.result, calls);
                if (m_pendingSeek) finishSeek(drawn);
            } else if (drawn && m_playing) {
                m_ready.push_back(std::move(arrived));
            }
        }

        const std::int64_t index = frameIndexAt(t);
        if (m_playing) {
            // A frame whose time has passed is dropped to keep up.
            while (!m_ready.empty() && m_ready.front().frameIndex < index)
                m_ready.pop_front();
            if (!m_ready.empty() && m_ready.front().frameIndex == index) {
                show(m_ready.front().result, calls);
                m_ready.pop_front();
            }
        }

        if (m_playing) {
            // One request at a time, until framesAhead frames are waiting.
            if (!m_inFlight && m_ready.size() < framesAhead) {
                std::int64_t target = m_lastIndex + 1;
                if (target <= index) {
                    // Behind: the frame due now is still worth drawing early in its
                    // slot; later, skip to one that can be on time.
                    const bool early = t - static_cast<double>(index) * frameSeconds < 0.5 * frameSeconds;
                    // At 30 fps frame 15 starts at 0.5 s: at 0.51 s it is still requested, at 0.52
                    // s frame 16 is taken instead.
                    target = early ? index : index + 1;
                }
                const double seconds = static_cast<double>(target) * frameSeconds;
                // No frame starts at or after the end: in 10 s at 30 fps the last one is 299.
                if (seconds < total) {
                    request(seconds, target, false);
                    m_lastIndex = target;
                }
            }
            // Wake when the next frame is due, or at the end.
            const std::int64_t dueIndex = m_ready.empty() ? index + 1 : m_ready.front().frameIndex;
            const double due = std::min(static_cast<double>(dueIndex) * frameSeconds, total);
            // Turns the distance on the item's timeline into a monotonic time: at 0.51 s, with
            // frame 16 due at 0.533 s, the thread sleeps about 23 ms.
            deadline = now + std::max(due - t, 0.0);
        }
    }

    const PlayerTime time{t, m_playing ? 1.0 : 0.0};
    for (auto& [token, observer] : m_observers) {
        // A change of state is reported to every observer at once, even while paused; otherwise
        // calls come only during playback.
        if (changed || (m_playing && now >= observer.nextSeconds)) {
            calls.push_back([callback = observer.callback, time] { callback(time); });
            // Keeps the rhythm after a slightly late call: due at 10.0 with interval 0.5 and
            // called at 10.1, the next is due at 10.5. After a long delay the time is moved up to
            // now, so missed calls are not made up one by one.
            observer.nextSeconds = changed ? now + observer.intervalSeconds
                                           : std::max(observer.nextSeconds + observer.intervalSeconds, now);
        }
        if (m_playing) deadline = std::min(deadline, observer.nextSeconds);
    }
    return deadline;
}

double PreviewPlayer::clockTime(double nowSeconds) const {
    // The output's count is used only once runSound() has confirmed the start; before that it
    // could still belong to an earlier sound. 24000 played frames are 0.5 s.
    const double played = m_audioActive && m_audioOutput
                              ? static_cast<double>(m_audioOutput->playedFrames()) / AudioOutput::sampleRate
                              : 0.0;
    return m_clock.time(nowSeconds, played);
}

std::int64_t PreviewPlayer::frameIndexAt(double seconds) const {
    const int fps = m_item ? std::max(m_item->framesPerSecond, 1) : 1;
    // A hair of slack so that 7.3 s at 30 fps is frame 219, not 218.
    return static_cast<std::int64_t>(std::floor(seconds * fps + 1e-6));
}

// Starts the clock at an item time and, if there is music left to play, leaves a request for the
// sound thread. Needs m_mutex held.
void PreviewPlayer::startClock(double itemSeconds, double nowSeconds) {
    stopAudio();
    if (m_item && m_item->music && m_audioOutput) {
        const std::int64_t from = audioFrameAt(itemSeconds);
        const std::int64_t end = audioFrameAt(m_item->durationSeconds);
        if (from < end) {
            m_sound = SoundRequest{m_item->music, from, end, itemSeconds, nowSeconds};
            ++m_soundSerial;
            m_soundChanged.notify_all();
            // Start on the audio frame grid so the played count maps back
            // exactly; the clock stands until the sound has started.
            m_clock.run(static_cast<double>(from) / AudioOutput::sampleRate, nowSeconds, true);
            return;
        }
    }
    // No music: keep time alone, silently.
    m_clock.run(itemSeconds, nowSeconds, false);
}

void PreviewPlayer::stopAudio() {
    // The output itself stops later, on the sound thread; clearing the flag keeps its count out of
    // the clock from now on.
    m_audioActive = false;
    if (!m_sound) return; // silence is asked for already
    m_sound.reset();
    ++m_soundSerial;
    m_soundChanged.notify_all();
}

void PreviewPlayer::runSound() {
    pthread_setname_np(pthread_self(), "velmora.sound");
    std::unique_lock lock(m_mutex);
    std::uint64_t applied = 0;
    bool playing = false;
    while (!m_stopping) {
        // Only the latest request counts: if play, pause and play come while the output is busy,
        // the ones in between are skipped.
        if (m_soundSerial == applied) {
            m_soundChanged.wait(lock);
            continue;
        }
        applied = m_soundSerial;
        // A copy, since m_sound may change once the lock is released; it also keeps the music
        // alive.
        const std::optional<SoundRequest> wanted = m_sound;
        lock.unlock();
        // Has to come before makePull(), which seeks the music: the old pull may read from the
        // same source, and after stop() it is not called again.
        if (playing) m_audioOutput->stop();
        playing =
            wanted && m_audioOutput->start(makePull(wanted->music, wanted->fromFrame, wanted->endFrame));
        lock.lock();
        // A newer request overtook this one: the next turn stops what started.
        if (!wanted || applied != m_soundSerial) continue;
        if (playing)
            m_audioActive = true;
        else
            // No device: keep time alone, silently, from the moment play was asked.
            m_clock.run(wanted->itemSeconds, wanted->requestedAt, false);
        // The clock behaves differently from here on, so the player thread must work out its
        // deadline anew.
        wake();
    }
    lock.unlock();
    if (playing) m_audioOutput->stop();
}

void PreviewPlayer::request(double seconds, std::int64_t frameIndex, bool exact) {
    const std::uint64_t serial = ++m_serial;
    m_inFlight = true;
    m_inFlightExact = exact;
    FrameRequest frameRequest;
    frameRequest.source = m_item ? m_item->video : nullptr;
    frameRequest.compositionSeconds = seconds;
    // Takes m_mutex, which the callers of request() already hold, so the result has to come back
    // after they have released it.
    frameRequest.finish = [this, serial, frameIndex, exact](FrameResult result) {
        std::lock_guard lock(m_mutex);
        if (serial != m_serial) return; // overtaken by a newer request
        m_inFlight = false;
        m_arrived = Arrived{frameIndex, exact, std::move(result)};
        wake();
    };
    m_compositor->startRequest(std::move(frameRequest));
}

void PreviewPlayer::dropRequests() {
    m_compositor->cancelAllPendingVideoCompositionRequests();
    // Covers a frame whose finish is already waiting for the lock and can no longer be cancelled.
    ++m_serial;
    m_inFlight = false;
    m_arrived.reset();
    m_ready.clear();
}

void PreviewPlayer::finishSeek(bool finished) {
    if (!m_pendingSeek) return;
    if (m_pendingSeek->completion)
        m_deferred.push_back(
            [completion = std::move(m_pendingSeek->completion), finished] { completion(finished); });
    m_pendingSeek.reset();
    m_wakeRequested = true;
}

void PreviewPlayer::show(const FrameResult& result, Calls& calls) {
    // Stored before the handler runs, so currentFrame() may already give this picture by then.
    m_current = DisplayFrame{result.image, result.seconds};
    if (m_frameHandler) calls.push_back([handler = m_frameHandler, frame = m_current] { handler(frame); });
}

void PreviewPlayer::wake() {
    // The flag keeps a wake that comes while the player thread is running callbacks, when nobody
    // waits on m_cv to be notified.
    m_wakeRequested = true;
    m_cv.notify_all();
}

} // namespace slideengine
