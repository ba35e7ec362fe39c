// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/model/MusicAnalyzer.h"

#include "engine/audio/AudioMuxer.h"

namespace velmora {

// Forwards each measurement unchanged to the engine, the length to the muxer and the rest to the
// waveform code. No state is kept between calls, and whatever the engine throws reaches the
// caller.
double EngineMusicAnalyzer::duration(const std::string& url) {
    return slideengine::AudioMuxer::duration(url);
}

std::vector<float> EngineMusicAnalyzer::peaks(const std::string& url, std::int64_t count) {
    return slideengine::Waveform::peaks(url, count);
}

slideengine::Waveform::Detail EngineMusicAnalyzer::detail(const std::string& url, std::int64_t count,
                                                          const std::function<bool()>& isCancelled) {
    return slideengine::Waveform::detail(url, count, isCancelled);
}

} // namespace velmora
