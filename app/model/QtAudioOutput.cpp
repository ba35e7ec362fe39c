// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/model/QtAudioOutput.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QElapsedTimer>
#include <QIODevice>
#include <QMediaDevices>
#include <QTimer>

namespace velmora {

namespace {

// Plays pulled 16-bit samples through a Qt audio sink on a thread of its own. start() and stop()
// hand their work to that thread and wait for it, so a session is built and destroyed where its
// sink and timer run. While it plays, the sink reads from a pull device that asks the player for
// frames, and the timer turns the sink's processed time into a frame count. That count is atomic,
// so playedFrames() reads it without waiting for the audio thread.
constexpr qint64 kBytesPerFrame = slideengine::AudioOutput::channelCount * sizeof(std::int16_t);
// The player's clock needs a fresh position well within its 40 ms of extrapolation.
constexpr int kRefreshMs = 10;

// What the sink reads from: the player's pull, called on the sink's thread.
class PullDevice final : public QIODevice {
  public:
    explicit PullDevice(slideengine::AudioOutput::Pull pull) : m_pull(std::move(pull)) {}

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override {
        return m_ended ? QIODevice::bytesAvailable() : std::numeric_limits<qint32>::max();
    }

  protected:
    qint64 readData(char* data, qint64 maxSize) override {
        // Only whole frames are pulled: at 4 bytes a frame, a maxSize of 1026 gives 256 frames and
        // 1024 bytes.
        const auto frames = static_cast<std::size_t>(std::max<qint64>(maxSize, 0) / kBytesPerFrame);
        if (m_ended || frames == 0) return 0;
        m_scratch.resize(frames * slideengine::AudioOutput::channelCount);
        const std::size_t got = std::min(m_pull(m_scratch.data(), frames), frames);
        // One short pull ends the sound for good: later reads return 0 without calling the pull
        // again.
        if (got < frames) m_ended = true;
        std::memcpy(data, m_scratch.data(), got * kBytesPerFrame);
        return static_cast<qint64>(got) * kBytesPerFrame;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

  private:
    slideengine::AudioOutput::Pull m_pull;
    std::vector<std::int16_t> m_scratch;
    bool m_ended = false;
};

} // namespace

// One start() to its stop(): the sink, its source and the refresh of the played count.
class QtAudioOutput::Session {
  public:
    Session(const QAudioDevice& device, const QAudioFormat& format, Pull pull,
            std::atomic<std::int64_t>& played)
        : m_source(std::move(pull)), m_sink(device, format), m_played(played) {
        // Unbuffered keeps QIODevice from reading ahead into a buffer of its own, which would pull
        // frames before the sink asks for them.
        m_source.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        m_refresh.setInterval(kRefreshMs);
        QObject::connect(&m_refresh, &QTimer::timeout, [this] { refresh(); });
    }
    ~Session() {
        m_refresh.stop();
        m_sink.stop();
    }

    bool start() {
        m_sink.start(&m_source);
        if (m_sink.state() == QAudio::StoppedState || m_sink.error() == QAudio::OpenError) return false;
        m_refresh.start();
        return true;
    }

  private:
    void refresh() {
        const QAudio::Error error = m_sink.error();
        // A device that goes away mid-play must not stop the picture: count on as if heard.
        if (!m_lost && (error == QAudio::IOError || error == QAudio::FatalError)) {
            m_lost = true;
            // Counting goes on from here by wall clock: lost at 48000 frames, the count is 72000
            // half a second later.
            m_framesWhenLost = m_played.load();
            m_sinceLost.start();
        }
        std::int64_t frames = 0;
        if (m_lost)
            frames = m_framesWhenLost + m_sinceLost.elapsed() * sampleRate / 1000;
        else
            frames = m_sink.processedUSecs() * sampleRate / 1'000'000;
        // The count never steps back within a session, even if the sink reports less than before.
        m_played.store(std::max(frames, m_played.load()));
    }

    // Declared before the sink, so destroyed after it: the sink holds a pointer to this device.
    PullDevice m_source;
    QAudioSink m_sink;
    QTimer m_refresh;
    std::atomic<std::int64_t>& m_played;
    bool m_lost = false;
    std::int64_t m_framesWhenLost = 0;
    QElapsedTimer m_sinceLost;
};

QtAudioOutput::QtAudioOutput() : m_context(std::make_unique<QObject>()) {
    // The backend connects to the sound server on first use; do it here rather than on
    // the audio thread, which ends before the application does.
    QMediaDevices::defaultAudioOutput();
    m_thread.setObjectName(QStringLiteral("velmora.audio"));
    m_context->moveToThread(&m_thread);
    m_thread.start();
}

QtAudioOutput::~QtAudioOutput() {
    // Must come before quit(): the blocking call inside needs the thread's event loop still
    // running.
    stop();
    m_thread.quit();
    m_thread.wait();
}

bool QtAudioOutput::start(Pull pull) {
    std::lock_guard lock(m_calls);
    bool started = false;
    // The caller waits until the lambda has run, which is why it can capture pull and started by
    // reference. Calling this from the audio thread itself, as from inside a pull, would deadlock.
    QMetaObject::invokeMethod(
        m_context.get(),
        [this, &pull, &started] {
            m_session.reset();
            m_played.store(0);
            const QAudioDevice device = QMediaDevices::defaultAudioOutput();
            if (device.isNull()) return;
            QAudioFormat format;
            format.setSampleRate(sampleRate);
            format.setChannelCount(channelCount);
            format.setSampleFormat(QAudioFormat::Int16);
            if (!device.isFormatSupported(format)) return;
            m_session = std::make_unique<Session>(device, format, std::move(pull), m_played);
            started = m_session->start();
            if (!started) m_session.reset();
        },
        Qt::BlockingQueuedConnection);
    return started;
}

void QtAudioOutput::stop() {
    std::lock_guard lock(m_calls);
    // Once this returns, the session and its pull are gone; with no session it does nothing.
    QMetaObject::invokeMethod(
        m_context.get(), [this] { m_session.reset(); }, Qt::BlockingQueuedConnection);
}

std::int64_t QtAudioOutput::playedFrames() const {
    return m_played.load();
}

} // namespace velmora
