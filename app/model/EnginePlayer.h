// SPDX-License-Identifier: GPL-3.0-or-later
// The application's player: the engine's preview player, its music on the audio
// device (or silent on the player's own clock when there is none), and the frames
// it shows handed to the main thread as images for the viewer.
//
// Threads: every member runs on the main thread. The engine calls back on its own
// threads; those calls only post news to the main thread, where the model's
// callbacks and frameShown() run. Item and poster builds run on a small pool of
// this player's own, which its destructor waits for.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

#include <QImage>
#include <QObject>
#include <QThreadPool>

#include "app/model/Player.h"
#include "engine/preview/AudioOutput.h"
#include "engine/preview/PreviewPlayer.h"

namespace velmora {

class EnginePlayer final : public QObject, public Player {
    Q_OBJECT

  public:
    // The music goes to the system's default audio device through Qt Multimedia.
    explicit EnginePlayer(QObject* parent = nullptr);
    // The music goes to audioOutput; none plays silently.
    explicit EnginePlayer(std::shared_ptr<slideengine::AudioOutput> audioOutput, QObject* parent = nullptr);
    ~EnginePlayer() override;

    void makeItem(slideengine::Project project, int maxDimension, ItemReady ready) override;
    void makePoster(Item item, double seconds, QSize box, PosterReady ready) override;
    void replaceItem(Item item) override;
    bool hasItem() const override;
    void clearItem() override;
    double rate() const override;
    void play() override;
    void pause() override;
    std::optional<double> currentTime() const override;
    void seek(double seconds, std::function<void()> done = {}) override;
    void setTimeObserver(std::function<void()> observer) override;

    // The frame on screen now, in sRGB; a null image without an item.
    QImage currentFrame() const;

    // An 8-bit engine frame as an image that shares its pixels (no copy).
    static QImage imageOf(std::shared_ptr<const slideengine::Image8> frame);

  signals:
    // A new frame is on screen (a null image once the item is removed). When the main
    // thread falls behind, only the newest frame is announced.
    void frameShown(const QImage& frame, double seconds);

  private:
    void announceFrame();

    std::function<void()> m_observer;
    std::atomic<bool> m_tickPending{false};
    std::atomic<bool> m_framePending{false};
    std::mutex m_frameLock;
    std::optional<slideengine::DisplayFrame>
        m_latestFrame; // guarded by m_frameLock: newest, not yet announced
    std::unique_ptr<slideengine::PreviewPlayer> m_player;
    // Last: destroyed first, so no build is running when the rest goes.
    QThreadPool m_pool;
};

} // namespace velmora
