// SPDX-License-Identifier: GPL-3.0-or-later
// Lays a project's background music over a length: repeated back to back when
// looping (no gap, no cross-fade), the last piece cut so the music ends exactly
// at the length; once, and cut or followed by silence, without looping. The
// volume envelope rises from silence over the fade-in, holds the track volume
// and falls to silence over the fade-out, which ends where the placed music
// ends. The export's muxer and the live preview play the result through a
// ComposedAudioSource.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/media/MediaTime.h"
#include "engine/model/MusicTrack.h"

namespace slideengine {

class MusicComposer {
public:
    // Fade times are on this scale (1/48000 s).
    static constexpr std::int32_t kTimescale = 48000;

    // A stretch of the source placed at a time of the composed track.
    struct Piece {
        MediaTime sourceStart; // in the source file's audio stream
        MediaTime duration;
        MediaTime at; // in the composed track, from 0
    };

    // The placed music, starting at time 0.
    struct Track {
        std::filesystem::path source; // local music file
        std::vector<Piece> pieces;    // in time order, back to back
    };

    // A linear gain ramp; a ramp of duration 0 sets the volume from its start.
    // The last value holds until the next ramp.
    struct VolumeRamp {
        float startVolume = 1;
        float endVolume = 1;
        MediaTime start;
        MediaTime duration;
    };

    // The volume envelope of the track; gain 1 before the first ramp.
    struct AudioMix {
        std::vector<VolumeRamp> ramps; // in time order, not overlapping
        float gain(MediaTime at) const;
    };

    struct Result {
        Track track;
        AudioMix audioMix;
    };

    // The audio of a music file, as placed from.
    struct Source {
        std::filesystem::path path;
        MediaTime start;        // of the audio stream
        MediaTime length;       // of the audio stream
        MediaTime fileDuration; // of the whole file
    };

    // Opens the file and checks that it has music to place. Throws
    // SlideEngineError::noAudioTrack (with the music URL) for a file without
    // audio or whose audio lasts 0.1 s or less; MediaError when the file is not
    // a local regular file of an allowed format or cannot be read.
    static Source usableSource(const std::string& url);

    // Errors as usableSource.
    static Result addMusic(const MusicTrack& music, MediaTime duration);
};

} // namespace slideengine
