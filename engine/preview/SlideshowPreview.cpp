// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/preview/SlideshowPreview.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include "engine/SlideEngineError.h"
#include "engine/audio/ComposedAudioSource.h"
#include "engine/audio/MusicComposer.h"
#include "engine/media/MediaTime.h"
#include "engine/preview/AudioOutput.h"
#include "engine/preview/SlideshowCompositor.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/core/ColorConvert.h"

namespace slideengine {

namespace {

// The preview's renderer, drawn by the compositor's worker and, for a poster,
// by whoever asks; the lock keeps the two apart.
class RendererFrameSource final : public FrameSource {
  public:
    // The sides are read before project is moved from: members initialize in declaration order,
    // and m_renderer is declared last.
    explicit RendererFrameSource(Project project)
        : m_width(static_cast<int>(project.settings.width)),
          m_height(static_cast<int>(project.settings.height)), m_renderer(std::move(project)) {}

    int width() const override { return m_width; }
    int height() const override { return m_height; }
    double totalDurationSeconds() const override { return m_renderer.timeline().totalDuration(); }

    Image8 image(double seconds) override {
        // The renderer reuses its frame buffers and slide cache from call to call, so two draws
        // must not overlap.
        std::lock_guard lock(m_lock);
        Image8 out;
        m_renderer.drawOutputRgb8(seconds, out);
        return out;
    }

  private:
    const int m_width;
    const int m_height;
    std::mutex m_lock;
    FrameRenderer m_renderer; // guarded by m_lock
};

// The composed music as 16-bit samples for the audio output.
class ComposedMusicSource final : public AudioSource {
  public:
    ComposedMusicSource(const MusicComposer::Result& music, MediaTime length) : m_source(music, length) {}

    void seek(std::int64_t frame) override { m_source.seek(frame); }

    std::size_t read(std::int16_t* interleaved, std::size_t frames) override {
        const std::size_t samples = frames * AudioOutput::channelCount;
        // Grows to the largest read so far and is kept, so later reads of that size or less do not
        // allocate here on the audio thread.
        if (m_scratch.size() < samples) m_scratch.resize(samples);
        std::size_t got = 0;
        if (!m_failed) {
            try {
                got = m_source.read(m_scratch.data(), frames);
            } catch (...) {
                // A file that stops decoding half-way plays on in silence rather
                // than taking the player down on the audio thread.
                m_failed = true;
            }
        }
        // m_failed is not reset, not even by seek: from the first failure on, every read is
        // answered in full with silence.
        if (m_failed) {
            std::fill(interleaved, interleaved + samples, 0);
            return frames;
        }
        // Only the frames actually got are written, and a short count is passed on. The clamp
        // comes before the scaling because 1.2 would give about 39320, beyond 16 bits; with it 1.2
        // becomes 32767 and -1 becomes -32767.
        for (std::size_t i = 0; i < got * AudioOutput::channelCount; ++i)
            interleaved[i] =
                static_cast<std::int16_t>(std::lrint(std::clamp(m_scratch[i], -1.0f, 1.0f) * 32767.0f));
        return got;
    }

  private:
    ComposedAudioSource m_source;
    std::vector<float> m_scratch;
    bool m_failed = false;
};

} // namespace

std::shared_ptr<PlayerItem> SlideshowPreview::makePlayerItem(const Project& project, int maxDimension) {
    if (project.slides.empty()) throw SlideEngineError::noImages();
    Project scaledProject = project;
    scaledProject.settings = scaled(project.settings, maxDimension);

    auto item = std::make_shared<PlayerItem>();
    // Clamped as 64 bits before it is narrowed to int, so a setting of 0 becomes 1. It has to be
    // read before scaledProject is moved into the frame source below.
    item->framesPerSecond = static_cast<int>(std::clamp<std::int64_t>(scaledProject.settings.fps, 1, 1000));
    auto video = std::make_shared<RendererFrameSource>(std::move(scaledProject));
    item->durationSeconds = video->totalDurationSeconds();
    item->video = std::move(video);
    if (project.music) {
        // The length comes from the renderer's timeline, not from the music, and goes to both the
        // composer and the source, so the sound is made for the same span as the pictures.
        const MediaTime total = MediaTime::fromSeconds(item->durationSeconds, 600);
        const MusicComposer::Result music = MusicComposer::addMusic(*project.music, total);
        item->music = std::make_shared<ComposedMusicSource>(music, total);
    }
    return item;
}

Image8 SlideshowPreview::posterFrame(const PlayerItem& item, double seconds) {
    if (!item.video) return {};
    // drawNow sets an image on every path that returns, black included, so there is always one to
    // copy here.
    return *SlideshowCompositor::drawNow(*item.video, seconds).image;
}

RenderSettings SlideshowPreview::scaled(const RenderSettings& settings, int maxDimension) {
    RenderSettings out = settings;
    const std::int64_t longSide = std::max(settings.width, settings.height);
    if (maxDimension >= longSide) return out;
    const double factor = static_cast<double>(maxDimension) / static_cast<double>(longSide);
    // Even sides for 4:2:0 frames; 2 is the smallest even side there is.
    auto side = [factor](std::int64_t v) {
        // 1000 x 750 fitted to 500 has a factor of 0.5: 500 stays, 375 loses its lowest bit and
        // becomes 374. For 4000 x 6 the short side comes to 0.75, is truncated to 0 and raised to
        // 2.
        return std::max<std::int64_t>(
            static_cast<std::int64_t>(factor * static_cast<double>(v)) & ~std::int64_t{1}, 2);
    };
    out.width = side(settings.width);
    out.height = side(settings.height);
    return out;
}

} // namespace slideengine
