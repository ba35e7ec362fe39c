// SPDX-License-Identifier: GPL-3.0-or-later
// The one place where the editing state becomes an engine project, and the
// values derived from it.
#include <cmath>
#include <limits>

#include "app/model/AppModel.h"
#include "engine/ProjectBuilder.h"
#include "engine/model/Preset.h"

namespace velmora {

using slideengine::KenBurns;
using slideengine::LayoutMode;
using slideengine::MotionKind;
using slideengine::Preset;
using slideengine::Project;
using slideengine::RenderSettings;

namespace {

// Every assembled project carries this name.
const std::string kProjectName = "Velmora";
// The shortest hold the music fit gives a slide, in seconds.
constexpr double kMinimumFittedHold = 1.0;
// The audio rate the size estimate counts, in bits per second.
constexpr std::int64_t kAudioBitsPerSecond = 256000;

// An id that names no preset falls back to the wedding one, so assembling a project and applying
// defaults both have a preset to read.
Preset presetOrWedding(const std::string& id) {
    return Preset::named(id).value_or(Preset::wedding());
}

// Edge lengths in pixels with no orientation; applyFrameShape decides which of them becomes the
// width.
struct Sides {
    std::int64_t shortSide;
    std::int64_t longSide;
};

Sides sidesOf(ExportQuality quality) {
    switch (quality) {
    case ExportQuality::hd:
        return {1080, 1920};
    case ExportQuality::uhd:
        return {2160, 3840};
    case ExportQuality::sd:
        return {720, 1280};
    }
    // Reached only by a value outside the enumerators, such as a cast integer, which then gets the
    // hd size.
    return {1080, 1920};
}

// With sides of 1080 and 1920, landscape gives 1920x1080, portrait 1080x1920 and square 1080x1080:
// a square frame never uses the long side.
void applyFrameShape(RenderSettings& settings, AspectRatio aspect, Sides sides) {
    switch (aspect) {
    case AspectRatio::landscape:
        settings.width = sides.longSide;
        settings.height = sides.shortSide;
        break;
    case AspectRatio::portrait:
        settings.width = sides.shortSide;
        settings.height = sides.longSide;
        break;
    case AspectRatio::square:
        settings.width = sides.shortSide;
        settings.height = sides.shortSide;
        break;
    }
}

// The item's overrides laid over the builder's slide.
void applyOverrides(const SlideItem& item, const Preset& preset, slideengine::Slide& slide) {
    // An empty override keeps the builder's hold. A set one also takes the slide out of the music
    // fit in makeProject.
    if (item.duration) slide.duration = *item.duration;

    double zoomLimit = preset.fitZoomMax;
    switch (item.layout) {
    case LayoutChoice::fit:
        slide.layout = LayoutMode::fitBlurredBackground;
        zoomLimit = preset.fitZoomMax;
        break;
    case LayoutChoice::fill:
        slide.layout = LayoutMode::fill;
        zoomLimit = preset.zoomMax;
        break;
    case LayoutChoice::automatic:
        // No layout was chosen, so the limit follows the one the builder gave this slide. The
        // motion switch below needs it even though the layout stays untouched.
        zoomLimit = slide.layout == LayoutMode::fill ? preset.zoomMax : preset.fitZoomMax;
        break;
    }

    // A chosen layout keeps the builder's direction and pans at the new zoom limit.
    if (item.layout != LayoutChoice::automatic) {
        if (const KenBurns* drawn = slide.motion.asKenBurns()) {
            KenBurns rescaled = *drawn;
            // The wide end of the zoom is exactly 1.0 and the close end is the limit. With a limit
            // of 1.2, a zoom in runs from 1.0 to 1.2 and a zoom out from 1.2 to 1.0.
            rescaled.startScale = drawn->isZoomIn() ? 1.0 : zoomLimit;
            rescaled.endScale = drawn->isZoomIn() ? zoomLimit : 1.0;
            slide.motion = MotionKind::kenBurns(rescaled);
        }
    }

    // Builds a Ken Burns motion with the given scales. Pans of an existing one are kept; a slide
    // without one gets zero pans, so it zooms without drifting.
    auto withScales = [&slide](double startScale, double endScale) {
        KenBurns motion;
        if (const KenBurns* current = slide.motion.asKenBurns())
            motion = *current;
        else
            motion.startPan = motion.endPan = slideengine::Vec2::zero();
        motion.startScale = startScale;
        motion.endScale = endScale;
        return MotionKind::kenBurns(motion);
    };
    // Comes after the layout step because it needs the final zoomLimit, and because an explicit
    // motion replaces whatever that step rescaled.
    switch (item.motion) {
    case MotionChoice::zoomIn:
        slide.motion = withScales(1.0, zoomLimit);
        break;
    case MotionChoice::zoomOut:
        slide.motion = withScales(zoomLimit, 1.0);
        break;
    case MotionChoice::still:
        slide.motion = MotionKind::none();
        break;
    case MotionChoice::automatic:
        break;
    }

    // Overrides of a transition the builder did not draw (the last slide's) change nothing.
    if (slide.transition) {
        if (item.transition) slide.transition->kind = *item.transition;
        if (item.transitionDuration) slide.transition->duration = *item.transitionDuration;
    }

    // The item's list replaces the slide's texts as a whole, so an empty list leaves the slide
    // without text.
    slide.texts = item.texts;
}

} // namespace

// Size and frame rate are fixed here and ignore the export choices, while aspect, codec and fades
// match exportSettings. makeProject falls back to these settings when it is given none.
RenderSettings AppModel::previewSettings() const {
    RenderSettings settings;
    applyFrameShape(settings, m_aspect, Sides{1080, 1920});
    settings.fps = 30;
    settings.codec = m_codec;
    settings.fadeInFromBlack = 1.0;
    settings.fadeOutToBlack = 1.5;
    return settings;
}

RenderSettings AppModel::exportSettings() const {
    RenderSettings settings;
    applyFrameShape(settings, m_aspect, sidesOf(m_exportQuality));
    settings.fps = m_exportFPS;
    settings.codec = m_codec;
    settings.fadeInFromBlack = 1.0;
    settings.fadeOutToBlack = 1.5;
    // At exactly 1.0 the bitrate field is left alone. Otherwise the resolved rate is scaled, and
    // it is read only now, once size, frame rate and codec are filled in. A multiplier of 0.5 on
    // 8,000,000 gives 4,000,000.
    if (m_exportRate != 1.0) {
        const double scaled = m_exportRate * static_cast<double>(settings.resolvedBitrate());
        // A multiplier from outside (a hand-made document) may give no usable rate:
        // then the encoder's automatic rate is used rather than a negative or wrapped one.
        constexpr double int64Limit = 9223372036854775808.0;
        // The limit is 2^63, one above the largest int64. Converting a double that large would be
        // undefined, so it is clamped; NaN, infinity and anything below 1 leave the bitrate field
        // as it was.
        if (std::isfinite(scaled) && scaled >= 1.0)
            settings.bitrate = scaled >= int64Limit ? std::numeric_limits<std::int64_t>::max()
                                                    : static_cast<std::int64_t>(scaled);
    }
    return settings;
}

// Counts megabytes of 1,000,000 bytes, and 0.125 turns bits into bytes. For 60 seconds at
// 7,744,000 bits of video plus 256,000 of audio, 60 * 8,000,000 * 0.125 / 1,000,000 gives 60.
double AppModel::estimatedMegabytes(double durationSeconds) const {
    const std::int64_t audio = m_musicURL && m_exportIncludesMusic ? kAudioBitsPerSecond : 0;
    const auto bitsPerSecond = static_cast<double>(exportSettings().resolvedBitrate() + audio);
    return durationSeconds * bitsPerSecond * 0.125 / 1000000.0;
}

// Returns the seconds the slides need at their shortest hold when the track is shorter than that,
// otherwise nothing. Ten slides with 1 s transitions need 10 * 1 + 1 * 9 = 19. It counts the
// project-wide transition duration, not the overrides of single slides.
std::optional<double> AppModel::musicTooShort() const {
    if (!m_musicDuration || m_items.empty()) return std::nullopt;
    const auto n = static_cast<double>(m_items.size());
    const double need = n * kMinimumFittedHold + m_transitionDuration * (n - 1);
    if (*m_musicDuration < need) return need;
    return std::nullopt;
}

void AppModel::applyPresetDefaults() {
    ChangeScope scope(*this);
    const Preset preset = presetOrWedding(m_presetID);
    setSlideDuration(preset.slideDuration);
    setTransitionDuration(preset.transitionDuration);
}

void AppModel::choosePreset(const std::string& id) {
    // Choosing the current preset again does nothing, so durations set by hand survive it.
    if (id == m_presetID) return;
    ChangeScope scope(*this);
    // The id has to be set first: applyPresetDefaults looks the preset up through m_presetID.
    setPresetID(id);
    applyPresetDefaults();
}

Project AppModel::makeProject(const std::optional<RenderSettings>& settings) const {
    const RenderSettings used = settings.value_or(previewSettings());

    std::vector<slideengine::ImageInfo> images;
    images.reserve(m_items.size());
    for (const auto& item : m_items)
        images.push_back(item.info);

    const Preset preset = presetOrWedding(m_presetID);
    std::optional<slideengine::MusicTrack> music;
    if (m_musicURL)
        music = slideengine::MusicTrack{*m_musicURL, m_musicOptions.volume, m_musicOptions.fadeIn,
                                        m_musicOptions.fadeOut, m_musicOptions.loop};

    Project project = slideengine::ProjectBuilder::build(images, preset, used, m_slideDuration,
                                                         m_transitionDuration, music, m_seed, kProjectName);

    // The builder makes exactly one slide per photo, in order.
    const std::size_t count = std::min(project.slides.size(), m_items.size());
    // Overrides go in before the music fit below, which sums the transition durations they may
    // have changed.
    for (std::size_t i = 0; i < count; ++i)
        applyOverrides(m_items[i], preset, project.slides[i]);

    project.logo = m_logo;

    // Shares out the music time left after transitions and fixed holds among the slides without
    // their own duration. For a 60 s track, four 1 s transitions and one fixed hold of 8 s, four
    // free slides get (60 - 4 - 8) / 4 = 12 s each.
    if (m_fitMusic && m_musicDuration && !m_items.empty()) {
        double transitions = 0;
        for (const auto& slide : project.slides)
            if (slide.transition) transitions += slide.transition->duration;
        double fixedHolds = 0;
        std::size_t free = 0;
        for (const auto& item : m_items) {
            if (item.duration)
                fixedHolds += *item.duration;
            else
                ++free;
        }
        // When every slide has its own duration there is nothing to stretch, and the division
        // would be by zero.
        if (free > 0) {
            // The minimum also catches a negative remainder. The free slides then hold for 1 s and
            // the project runs longer than the track.
            const double hold =
                std::max((*m_musicDuration - transitions - fixedHolds) / static_cast<double>(free),
                         kMinimumFittedHold);
            // Only the assembled slides change. The items keep their empty duration, so the next
            // assembly computes the fit afresh.
            for (std::size_t i = 0; i < count; ++i)
                if (!m_items[i].duration) project.slides[i].duration = hold;
        }
    }
    return project;
}

} // namespace velmora
