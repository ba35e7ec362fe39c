// SPDX-License-Identifier: GPL-3.0-or-later
// Where the playhead stands in the music when a song shorter than the video loops:
// which pass of the song is playing and how far into it. The audio workspace shows
// one play of the song, so every view of it maps the playhead through this rule.
#pragma once

#include <optional>

namespace velmora {

class AppModel;

struct CyclePosition {
    long long cycle = 0;     // the zero-based loop pass
    std::optional<double> t; // seconds into the song; none past the end of a song that does not loop
    friend bool operator==(const CyclePosition&, const CyclePosition&) = default;
};

// How many passes of a song of `music` seconds fill `total` seconds: the smallest whole number
// not below total / music - 0.001 (a video up to a thousandth longer still counts as whole
// passes), at least 1; 1 without looping or without a length.
long long passCount(bool loop, double music, double total);

// The pass and the offset of the playhead `now`; with looping on, t may pass music by up to
// music / 1000 in the last pass.
CyclePosition cyclePosition(double now, bool loop, double music, double total);
// The same for the model's playhead and its looping choice.
CyclePosition cyclePosition(const AppModel& model, double music, double total);

} // namespace velmora
