// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ProjectBuilder.h"

namespace slideengine {

LayoutMode ProjectBuilder::resolveLayout(double imageAspect, double frameAspect, const Preset& preset) {
    double r1 = imageAspect / frameAspect;
    double r2 = frameAspect / imageAspect;
    // The larger of the two ratios, so a photo too wide and one too tall by the same factor are
    // treated alike. A 3:2 photo in a 16:9 frame gives r1 = 0.84 and r2 = 1.19, and fills when the
    // threshold is at least 1.19.
    double mismatch = r1 <= r2 ? r2 : r1;
    return preset.fillThreshold >= mismatch ? LayoutMode::fill : LayoutMode::fitBlurredBackground;
}

TransitionKind ProjectBuilder::pickTransition(const std::vector<TransitionKind>& from,
                                              std::optional<TransitionKind> excluding, SeededGenerator& rng) {
    std::vector<TransitionKind> candidates;
    if (from.size() < 2) {
        candidates = from;
    } else {
        for (auto kind : from)
            if (!excluding || kind != *excluding) candidates.push_back(kind);
    }
    // Reached with an empty list, or with one that only repeats the excluded kind. A list of one
    // entry skips the exclusion, so that kind follows itself.
    if (candidates.empty()) return TransitionKind::dissolve;
    return rng.randomElement(candidates);
}

double ProjectBuilder::slideDuration(double toFit, std::int64_t slideCount, double transitionDuration) {
    if (slideCount <= 0) return 0;
    // Solves count * hold + (count - 1) * transition = toFit. For 10 s, 4 slides and 0.8 s: (10 -
    // 2.4) / 4 = 1.9. The result is negative when the transitions alone outlast toFit.
    return (toFit - transitionDuration * static_cast<double>(slideCount - 1)) / static_cast<double>(slideCount);
}

Project ProjectBuilder::build(const std::vector<ImageInfo>& images, const Preset& preset,
                              const RenderSettings& settings, std::optional<double> slideDuration,
                              std::optional<double> transitionDuration, const std::optional<MusicTrack>& music,
                              std::uint64_t seed, const std::string& name) {
    SeededGenerator g(seed);
    const double hold = slideDuration.value_or(preset.slideDuration);
    const double td = transitionDuration.value_or(preset.transitionDuration);
    std::optional<TransitionKind> previous;
    const size_t n = images.size();

    Project project;
    project.formatVersion = 1;
    project.name = name;
    project.presetID = preset.id;
    project.seed = seed;
    project.settings = settings;
    project.music = music;
    project.slides.reserve(n);

    const double frameAspect = static_cast<double>(settings.width) / static_cast<double>(settings.height);
    for (size_t i = 0; i < n; ++i) {
        const ImageInfo& image = images[i];
        // A height of 1 or less, or NaN, counts as 1, which keeps the division below from dividing
        // by zero.
        const double h = image.pixelSize.height > 1 ? image.pixelSize.height : 1;
        const double imageAspect = image.pixelSize.width / h;
        const LayoutMode layout = resolveLayout(imageAspect, frameAspect, preset);
        const double zoom = layout == LayoutMode::fill ? preset.zoomMax : preset.fitZoomMax;

        // The order of the draws is part of every stored project's look.
        const bool zoomIn = g.nextBool();
        const double P = preset.panAmount;
        // One draw per statement fixes their order; as arguments of a single function call they
        // could be evaluated in any order.
        const double x1 = g.nextDouble(-P, P);
        const double y1 = g.nextDouble(-P, P);
        const double x2 = g.nextDouble(-P, P);
        const double y2 = g.nextDouble(-P, P);
        // The zoom runs between 1.0 and the layout's maximum, in the drawn direction. The last
        // vector is half the way from the first point to the second: x1 = -0.04 and x2 = 0.02 give
        // 0.03.
        KenBurns motion{zoomIn ? 1.0 : zoom, zoomIn ? zoom : 1.0, Vec2{x1, y1},
                        Vec2{(x2 - x1) * 0.5, (y2 - y1) * 0.5}};

        std::optional<TransitionSpec> transition;
        // The last slide has nothing to lead into. A duration of 0 or less skips these draws too,
        // so later slides then get other motions from the same seed.
        if (i + 1 < n && td > 0) {
            TransitionKind kind = pickTransition(preset.transitions, previous, g);
            previous = kind;
            std::uint32_t variant = g.nextUInt32();
            transition = TransitionSpec{kind, td, variant};
        }

        project.slides.push_back(
            Slide{Uuid::random(), image.url, hold, layout, MotionKind::kenBurns(motion), transition, {}});
    }
    return project;
}

} // namespace slideengine
