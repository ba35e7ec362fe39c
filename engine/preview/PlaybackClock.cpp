// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/preview/PlaybackClock.h"

#include <algorithm>

namespace slideengine {

void PlaybackClock::pause(double itemSeconds) {
    m_running = false;
    m_position = itemSeconds;
    m_lastTime = itemSeconds;
}

void PlaybackClock::run(double itemSeconds, double nowSeconds, bool followsAudio) {
    m_running = true;
    m_followsAudio = followsAudio;
    m_position = itemSeconds;
    m_anchorSeconds = nowSeconds;
    m_lastAudio = 0;
    m_lastAudioSeenAt = nowSeconds;
    m_lastTime = itemSeconds;
}

double PlaybackClock::time(double nowSeconds, double audioPlayedSeconds) {
    if (!m_running) return m_position;
    double t;
    if (m_followsAudio) {
        if (audioPlayedSeconds != m_lastAudio) {
            m_lastAudio = audioPlayedSeconds;
            m_lastAudioSeenAt = nowSeconds;
        }
        // Outputs report their position in steps of a period; run on between
        // steps, but not before the first sound has been played.
        const double extrapolated =
            m_lastAudio > 0 ? std::clamp(nowSeconds - m_lastAudioSeenAt, 0.0, maxAudioExtrapolationSeconds)
                            : 0.0;
        t = m_position + m_lastAudio + extrapolated;
    } else {
        t = m_position + std::max(nowSeconds - m_anchorSeconds, 0.0);
    }
    m_lastTime = std::max(m_lastTime, t);
    return m_lastTime;
}

} // namespace slideengine
