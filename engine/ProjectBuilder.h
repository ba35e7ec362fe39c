// SPDX-License-Identifier: GPL-3.0-or-later
// Turns an ordered list of photos into a Project in the style of a preset. Every
// random choice comes from one SeededGenerator seeded with the project's seed,
// so equal inputs give equal projects apart from the slide ids.
#pragma once

#include "engine/image/ImageInfo.h"
#include "engine/model/LayoutMode.h"
#include "engine/model/MusicTrack.h"
#include "engine/model/Preset.h"
#include "engine/model/Project.h"
#include "engine/model/RenderSettings.h"
#include "engine/model/TransitionKind.h"
#include "engine/util/SeededGenerator.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace slideengine {

namespace ProjectBuilder {

// Reads only url and pixelSize of each image; opens no file. slideDuration and
// transitionDuration override the preset's when present.
Project build(const std::vector<ImageInfo>& images, const Preset& preset, const RenderSettings& settings,
              std::optional<double> slideDuration, std::optional<double> transitionDuration,
              const std::optional<MusicTrack>& music, std::uint64_t seed, const std::string& name);

// fill when preset.fillThreshold >= max(a / f, f / a), else fitBlurredBackground
// (a NaN mismatch included).
LayoutMode resolveLayout(double imageAspect, double frameAspect, const Preset& preset);

// A kind from the list that differs from the previous one when the list has two
// or more entries; dissolve, without a draw, when no entry is left.
TransitionKind pickTransition(const std::vector<TransitionKind>& from, std::optional<TransitionKind> excluding,
                              SeededGenerator& rng);

// The hold that makes slideCount slides and slideCount - 1 transitions last
// toFit seconds; 0 for a count of 0 or less. Not clamped.
double slideDuration(double toFit, std::int64_t slideCount, double transitionDuration);

} // namespace ProjectBuilder

} // namespace slideengine
