// SPDX-License-Identifier: GPL-3.0-or-later
// What the model asks of the engine to measure a music file: its length, the
// overview peaks and the detailed per-channel analysis. Every call blocks until
// it has read the file, so the model makes them on worker threads only; an
// implementation must allow calls from several threads at once. Failures are
// thrown (SlideEngineError, MediaError or another std::exception).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/Waveform.h"

namespace velmora {

class MusicAnalyzer {
  public:
    virtual ~MusicAnalyzer() = default;

    // Length in seconds; fails when the file has no audio track or cannot be read.
    virtual double duration(const std::string& url) = 0;
    // count values in 0 ... 1, the loudest 1.
    virtual std::vector<float> peaks(const std::string& url, std::int64_t count) = 0;
    // isCancelled is asked while the file is read; a yes ends the call with an error.
    virtual slideengine::Waveform::Detail detail(const std::string& url, std::int64_t count,
                                                 const std::function<bool()>& isCancelled) = 0;
};

// The engine's measuring: the muxer's file length and the waveforms.
class EngineMusicAnalyzer final : public MusicAnalyzer {
  public:
    double duration(const std::string& url) override;
    std::vector<float> peaks(const std::string& url, std::int64_t count) override;
    slideengine::Waveform::Detail detail(const std::string& url, std::int64_t count,
                                         const std::function<bool()>& isCancelled) override;
};

} // namespace velmora
