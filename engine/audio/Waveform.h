// SPDX-License-Identifier: GPL-3.0-or-later
// Envelopes of a music file for display: an overview (peaks) and, per channel,
// the envelope with the peak level, sample rate and bit depth (detail). Both
// decode the whole file once, in order, without keeping the samples.
// Stateless; any thread; each call owns everything it uses.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace slideengine {

class Waveform {
  public:
    struct Detail {
        std::vector<std::vector<float>> channels; // 1 or 2 envelopes, each of the asked bin count, 0 ... 1
        std::vector<double> peakDB;               // per channel, loudest sample in dBFS (at most 0)
        double sampleRate = 0;                    // the file's own rate, Hz
        std::int64_t bitDepth = 0;                // bits per channel as the file declares them, 0 if none
        friend bool operator==(const Detail&, const Detail&) = default;
    };

    // The file read as 8 kHz mono, cut into max(count, 1) equal bins, the
    // loudest sample of each, scaled so the loudest bin is 1. url is a local
    // file URL. Throws SlideEngineError::noAudioTrack (with the URL) for a file
    // without sound or without a positive duration, MediaError when it cannot
    // be read or decoded.
    static std::vector<float> peaks(const std::string& url, std::int64_t count);

    // One envelope per channel (a file of more than two channels is read as a
    // stereo mix) at about the file's own rate. isCancelled is asked before
    // every decoded buffer; when it says yes, reading stops with
    // SlideEngineError::cancelled. Other failures as peaks, and noAudioTrack
    // when the sample rate is not above 0.
    static Detail detail(const std::string& url, std::int64_t count,
                         const std::function<bool()>& isCancelled = {});
};

} // namespace slideengine
