// SPDX-License-Identifier: GPL-3.0-or-later
// Short tone files of known format and level for checking what the music analysis
// reads: a PCM WAV of a set rate, channel count and peak, and an AAC track in an
// MPEG-4 audio file with a tone on the left channel and silence on the right.
#pragma once

#include <string>

namespace slideengine {

struct ToneFiles {
    // A 440 Hz sine of 16-bit samples whose largest magnitude is `peak` (at most 32767),
    // the same in every channel. Throws std::runtime_error when the file cannot be written.
    static void writeWav(const std::string& fileUrl, double seconds, int sampleRate, int channels, int peak);
    // Stereo 44.1 kHz AAC: a 440 Hz tone at half scale on the left, nothing on the right.
    // Throws MediaError when encoding or writing fails.
    static void writeLeftToneM4a(const std::string& fileUrl, double seconds);
};

} // namespace slideengine
