// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/model/EnginePlayer.h"

#include "app/model/QtAudioOutput.h"
#include "engine/preview/SlideshowPreview.h"

namespace velmora {

namespace {

using Keeper = std::shared_ptr<const slideengine::Image8>;

// Runs fn on the main thread unless the player is destroyed first.
template <class Fn> void post(QObject* player, Fn fn) {
    // Queued even when the caller is already on the main thread, so fn never runs inside the call
    // that posted it.
    QMetaObject::invokeMethod(player, std::move(fn), Qt::QueuedConnection);
}

} // namespace

EnginePlayer::EnginePlayer(QObject* parent) : EnginePlayer(std::make_shared<QtAudioOutput>(), parent) {}

EnginePlayer::EnginePlayer(std::shared_ptr<slideengine::AudioOutput> audioOutput, QObject* parent)
    : QObject(parent), m_player(std::make_unique<slideengine::PreviewPlayer>(
                           slideengine::PreviewPlayer::Options{std::move(audioOutput), nullptr})) {
    // A build and a poster may run at once; a burst of edits is already collapsed by the model.
    m_pool.setMaxThreadCount(2);
    // At most one tick waits in the main thread's queue. If ten arrive while that thread is busy,
    // the first posts and the other nine return at the flag, so the observer runs once.
    m_player->addPeriodicTimeObserver(slideengine::PreviewPlayer::defaultObserverIntervalSeconds,
                                      [this](slideengine::PlayerTime) {
                                          if (m_tickPending.exchange(true)) return;
                                          post(this, [this] {
                                              // Cleared before the observer runs, so a tick that
                                              // arrives during it posts a new call instead of
                                              // being swallowed.
                                              m_tickPending = false;
                                              if (m_observer) m_observer();
                                          });
                                      });
    m_player->setFrameHandler([this](const slideengine::DisplayFrame& frame) {
        {
            // The frame is stored before the flag is tested, and announceFrame() clears the flag
            // before it takes the frame. Whichever way the two threads interleave, a stored frame
            // is either found by the pending call or gets a call of its own.
            std::lock_guard lock(m_frameLock);
            m_latestFrame = frame;
        }
        if (!m_framePending.exchange(true)) post(this, [this] { announceFrame(); });
    });
}

// Pool tasks capture this object and post to it, so they have to finish while it is still whole.
EnginePlayer::~EnginePlayer() {
    m_pool.waitForDone();
    // Joins the player's threads; what they posted is dropped with this object.
    m_player.reset();
}

// Builds on the pool and answers through ready on the main thread: an item with a null error, or
// an empty item with the exception that stopped the build.
void EnginePlayer::makeItem(slideengine::Project project, int maxDimension, ItemReady ready) {
    m_pool.start([this, project = std::move(project), maxDimension, ready = std::move(ready)] {
        Item item;
        std::exception_ptr error;
        try {
            item = slideengine::SlideshowPreview::makePlayerItem(project, maxDimension);
        } catch (...) {
            // An exception must not leave a pool task, so it travels to ready as a value.
            error = std::current_exception();
        }
        post(this, [ready, item, error] { ready(item, error); });
    });
}

// ready runs in every outcome; a missing item, a failed render and an empty frame all arrive as a
// null image.
void EnginePlayer::makePoster(Item item, double seconds, QSize box, PosterReady ready) {
    m_pool.start([this, item = std::move(item), seconds, box, ready = std::move(ready)] {
        QImage poster;
        try {
            if (item)
                poster = imageOf(std::make_shared<const slideengine::Image8>(
                    slideengine::SlideshowPreview::posterFrame(*item, seconds)));
        } catch (...) {
            poster = QImage(); // no poster; the swap goes on without one
        }
        // Only shrinks, and does it here to spare the main thread. A 1920x1080 poster for a
        // 960x960 box becomes 960x540; one that already fits keeps its size.
        if (!poster.isNull() && (poster.width() > box.width() || poster.height() > box.height()))
            poster = poster.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        post(this, [ready, poster] { ready(poster); });
    });
}

void EnginePlayer::replaceItem(Item item) {
    // This reference is held across the swap, so the swap itself cannot drop the last one on the
    // main thread; the pool task below releases it.
    Item old = m_player->currentItem();
    m_player->replaceCurrentItem(std::move(item));
    // Its renderer waits for its slide preparations when it goes; not on the main thread.
    if (old) m_pool.start([old = std::move(old)]() mutable { old.reset(); });
}

bool EnginePlayer::hasItem() const {
    return m_player->currentItem() != nullptr;
}

void EnginePlayer::clearItem() {
    replaceItem(nullptr);
}

double EnginePlayer::rate() const {
    return m_player->rate();
}

void EnginePlayer::play() {
    m_player->play();
}

void EnginePlayer::pause() {
    m_player->pause();
}

std::optional<double> EnginePlayer::currentTime() const {
    // Nothing, rather than 0, lets the caller tell a missing item from one standing at its start.
    if (!hasItem()) return std::nullopt;
    return m_player->currentTime();
}

void EnginePlayer::seek(double seconds, std::function<void()> done) {
    if (!done) {
        m_player->seek(seconds);
        return;
    }
    // The engine's flag is ignored, so done is posted whichever value it brings.
    m_player->seek(seconds, [this, done = std::move(done)](bool) { post(this, done); });
}

void EnginePlayer::setTimeObserver(std::function<void()> observer) {
    // Set and called on the main thread alone, so it needs no lock.
    m_observer = std::move(observer);
}

QImage EnginePlayer::currentFrame() const {
    return imageOf(m_player->currentFrame().image);
}

QImage EnginePlayer::imageOf(std::shared_ptr<const slideengine::Image8> frame) {
    if (!frame || frame->width <= 0 || frame->height <= 0) return {};
    // QImage's clean-up hook takes a single pointer, so the shared reference is put on the heap to
    // be passed through it. Until the image is known to be valid, the unique_ptr still owns that
    // reference and frees it on a null image.
    auto keeper = std::make_unique<Keeper>(std::move(frame));
    const slideengine::Image8& image = **keeper;
    // Rows are packed at four bytes a pixel, so 1920 pixels make a stride of 7680. The pixels are
    // const, which makes QImage copy them before any write, leaving the shared frame unchanged.
    QImage wrapped(
        image.pixels.data(), image.width, image.height, static_cast<qsizetype>(image.width) * 4,
        QImage::Format_RGBA8888, [](void* info) { std::unique_ptr<Keeper>(static_cast<Keeper*>(info)); },
        keeper.get());
    // The image owns the keeper from here on, and lets it go with its last copy.
    if (!wrapped.isNull()) keeper.release();
    return wrapped;
}

void EnginePlayer::announceFrame() {
    // Has to come before the frame is taken. Cleared afterwards, a frame stored in between would
    // see the flag still set, post nothing and wait for the next frame.
    m_framePending = false;
    std::optional<slideengine::DisplayFrame> frame;
    {
        std::lock_guard lock(m_frameLock);
        // Taking the frame out leaves the slot empty, and the lock ends here, so slots of
        // frameShown() never hold up the engine's thread.
        frame = std::exchange(m_latestFrame, std::nullopt);
    }
    // Already announced by an earlier call that found it.
    if (!frame) return;
    emit frameShown(imageOf(frame->image), frame->seconds);
}

} // namespace velmora
