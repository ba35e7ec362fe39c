// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/audio/MusicComposer.h"

#include <algorithm>
#include <cmath>

#include "engine/SlideEngineError.h"
#include "engine/media/detail/AudioDecoder.h"
#include "engine/media/detail/MediaInput.h"

namespace slideengine {

namespace {

// Negative and NaN lengths count as none.
double nonNegative(double seconds) { return seconds > 0 ? seconds : 0.0; }

} // namespace

// Walks the ramps in order, so it relies on them being sorted by start and not overlapping. Inside
// a ramp the gain is interpolated: with a rise from 0 to 0.8 over 2 s, the gain at 1 s is 0.4.
float MusicComposer::AudioMix::gain(MediaTime at) const {
    float value = 1.0f;
    for (const VolumeRamp& r : ramps) {
        if (at < r.start) break;
        const MediaTime end = r.start + r.duration;
        if (at < end && r.duration > MediaTime()) {
            const double f = (at - r.start).seconds() / r.duration.seconds();
            return static_cast<float>(r.startVolume + (r.endVolume - r.startVolume) * f);
        }
        // The ramp is already over, or has no duration, so its end value holds unless a later ramp
        // has started too.
        value = r.endVolume;
    }
    return value;
}

MusicComposer::Source MusicComposer::usableSource(const std::string& url) {
    Source source;
    source.path = media::pathFromUrl(url);
    {
        // The block closes the decoder as soon as the three times are read.
        AudioDecoder decoder(source.path);
        if (!decoder.hasAudio()) throw SlideEngineError::noAudioTrack(url);
        source.start = decoder.start();
        source.length = decoder.length();
        source.fileDuration = decoder.fileDuration();
    }
    // A tenth of a second or less counts as no audio.
    if (source.length <= MediaTime(1, 10)) throw SlideEngineError::noAudioTrack(url);
    return source;
}

MusicComposer::Result MusicComposer::addMusic(const MusicTrack& music, MediaTime duration) {
    const Source source = usableSource(music.url);
    const MediaTime sourceStart = source.start;
    const MediaTime sourceLength = source.length;

    Result result;
    result.track.source = source.path;
    MediaTime cursor;
    while (cursor < duration) {
        // A 10 s source looped over 25 s gives pieces of 10, 10 and 5 s at 0, 10 and 20 s. The
        // loop ends because usableSource rejects lengths of 0.1 s or less, so cursor advances each
        // time.
        const MediaTime piece = min(sourceLength, duration - cursor);
        result.track.pieces.push_back(Piece{sourceStart, piece, cursor});
        cursor += piece;
        if (!music.loop) break;
    }

    // Without looping this can be shorter than duration. A negative duration places no pieces and
    // gives 0.
    const double placed = min(cursor, max(duration, MediaTime())).seconds();
    const double half = 0.5 * placed;
    // Each fade gets at most half of the placed time, so the two cannot overlap: over 10 s, fades
    // of 8 and 3 s become 5 and 3 s.
    const double fadeIn = std::min(half, nonNegative(music.fadeIn));
    const double fadeOut = std::min(half, nonNegative(music.fadeOut));
    // A volume that is not a number would poison every sample; it plays silent.
    const float volume = std::isfinite(music.volume) ? static_cast<float>(music.volume) : 0.0f;
    auto& ramps = result.audioMix.ramps;
    if (fadeIn > 0)
        ramps.push_back({0.0f, volume, MediaTime(), MediaTime::fromSeconds(fadeIn, kTimescale)});
    else
        ramps.push_back({volume, volume, MediaTime(), MediaTime()});
    if (fadeOut > 0)
        ramps.push_back({volume, 0.0f, MediaTime::fromSeconds(placed - fadeOut, kTimescale),
                         MediaTime::fromSeconds(fadeOut, kTimescale)});
    return result;
}

} // namespace slideengine
