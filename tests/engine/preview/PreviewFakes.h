// SPDX-License-Identifier: GPL-3.0-or-later
// Stand-ins for the preview's tests: a frame source that records, blocks or
// fails on demand, a clock moved by hand, an audio output whose position the
// test sets, and a wait with a generous limit for news from other threads.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/preview/AudioOutput.h"
#include "engine/preview/AudioSource.h"
#include "engine/preview/FrameSource.h"
#include "engine/preview/TimeSource.h"

namespace velmora::test {

// Polls until the predicate holds; false after the limit (a hang, not a timing test).
inline bool waitFor(const std::function<bool()>& predicate,
                    std::chrono::seconds limit = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!predicate()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class FakeFrameSource final : public slideengine::FrameSource {
  public:
    FakeFrameSource(int width, int height, double totalSeconds)
        : m_width(width), m_height(height), m_total(totalSeconds) {}

    int width() const override { return m_width; }
    int height() const override { return m_height; }
    double totalDurationSeconds() const override { return m_total; }

    slideengine::Image8 image(double seconds) override {
        std::unique_lock lock(m_lock);
        m_started.push_back(seconds);
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return !m_blocked; });
        m_drawn.push_back(seconds);
        if (m_failing && m_failing(seconds)) throw std::runtime_error("slide cannot be prepared");
        slideengine::Image8 frame(m_width, m_height);
        for (size_t i = 0; i < frame.pixels.size(); i += 4) {
            frame.pixels[i] = frame.pixels[i + 1] = frame.pixels[i + 2] = 128;
            frame.pixels[i + 3] = 255;
        }
        return frame;
    }

    // While blocked, image() waits inside the draw, as a slow slide would.
    void setBlocked(bool blocked) {
        std::lock_guard lock(m_lock);
        m_blocked = blocked;
        m_changed.notify_all();
    }
    void setFailing(std::function<bool(double)> failing) {
        std::lock_guard lock(m_lock);
        m_failing = std::move(failing);
    }
    // Waits until `count` draws have started.
    bool waitForStarted(size_t count) {
        std::unique_lock lock(m_lock);
        return m_changed.wait_for(lock, std::chrono::seconds(20), [&] { return m_started.size() >= count; });
    }
    std::vector<double> drawn() const {
        std::lock_guard lock(m_lock);
        return m_drawn;
    }

  private:
    const int m_width, m_height;
    const double m_total;
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_blocked = false;
    std::function<bool(double)> m_failing;
    std::vector<double> m_started, m_drawn;
};

class ManualTimeSource final : public slideengine::TimeSource {
  public:
    double nowSeconds() const override { return m_now.load(); }
    void waitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                   double deadlineSeconds) override {
        if (nowSeconds() >= deadlineSeconds) return;
        cv.wait_for(lock, std::chrono::milliseconds(1)); // the waiter re-checks the time
    }
    void set(double seconds) { m_now.store(seconds); }
    void advance(double seconds) { m_now.store(m_now.load() + seconds); }

  private:
    std::atomic<double> m_now{1000.0};
};

class FakeAudioOutput final : public slideengine::AudioOutput {
  public:
    // startDelay: how long start() blocks, as a round trip to a busy sound server would.
    explicit FakeAudioOutput(bool hasDevice, std::chrono::milliseconds startDelay = {})
        : m_hasDevice(hasDevice), m_startDelay(startDelay) {}
    bool start(Pull pull) override {
        std::this_thread::sleep_for(m_startDelay);
        std::lock_guard lock(m_lock);
        ++m_starts;
        m_played = 0;
        if (!m_hasDevice) return false;
        m_pull = std::move(pull);
        return true;
    }
    void stop() override {
        std::lock_guard lock(m_lock);
        m_pull = nullptr;
    }
    std::int64_t playedFrames() const override { return m_played.load(); }

    void setPlayedSeconds(double seconds) { m_played.store(static_cast<std::int64_t>(seconds * sampleRate)); }
    int starts() const {
        std::lock_guard lock(m_lock);
        return m_starts;
    }
    bool playing() const {
        std::lock_guard lock(m_lock);
        return static_cast<bool>(m_pull);
    }
    // Drains the current pull to its end, as a device would, and returns the samples.
    std::vector<std::int16_t> drain() {
        std::lock_guard lock(m_lock);
        std::vector<std::int16_t> all;
        if (!m_pull) return all;
        std::int16_t buffer[1000 * channelCount];
        for (;;) {
            const size_t got = m_pull(buffer, 1000);
            all.insert(all.end(), buffer, buffer + got * channelCount);
            if (got < 1000) return all;
        }
    }

  private:
    const bool m_hasDevice;
    const std::chrono::milliseconds m_startDelay;
    mutable std::mutex m_lock;
    Pull m_pull;
    int m_starts = 0;
    std::atomic<std::int64_t> m_played{0};
};

// A constant tone value for a number of 48 kHz frames, then nothing.
class FakeAudioSource final : public slideengine::AudioSource {
  public:
    FakeAudioSource(std::int64_t frames, std::int16_t value) : m_frames(frames), m_value(value) {}
    void seek(std::int64_t frame) override { m_position = frame; }
    size_t read(std::int16_t* out, size_t frames) override {
        const auto n = static_cast<size_t>(std::clamp<std::int64_t>(m_frames - m_position, 0, frames));
        std::fill(out, out + n * slideengine::AudioOutput::channelCount, m_value);
        m_position += static_cast<std::int64_t>(n);
        return n;
    }

  private:
    const std::int64_t m_frames;
    const std::int16_t m_value;
    std::int64_t m_position = 0;
};

} // namespace velmora::test
