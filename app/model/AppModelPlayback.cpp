// SPDX-License-Identifier: GPL-3.0-or-later
// Driving the preview player: play and pause, exact seeks, slide steps.
#include <cmath>

#include "app/model/AppModel.h"
#include "engine/model/Timeline.h"

namespace velmora {

namespace {

// Every time handed to the player is a media time at this time scale.
constexpr double kTimeScale = 600;
// Play from the start when the playhead is this close to the end, or past it.
constexpr double kRestartMargin = 0.05;

double mediaTime(double seconds) {
    return std::round(seconds * kTimeScale) / kTimeScale;
}

} // namespace

void AppModel::togglePlay() {
    ChangeScope scope(*this);
    if (!m_env.player.hasItem()) return;
    m_transitionPreviewTask.reset();
    if (m_env.player.rate() > 0) {
        m_env.player.pause();
        return;
    }
    if (m_currentTime >= previewTotal() - kRestartMargin) seek(0);
    m_env.player.play();
}

void AppModel::seek(double seconds) {
    ChangeScope scope(*this);
    m_transitionPreviewTask.reset();
    setCurrentTime(seconds);
    m_env.player.seek(mediaTime(std::max(seconds, 0.0)));
}

void AppModel::seekToSlide(int index) {
    ChangeScope scope(*this);
    const auto& entries = previewTimeline().entries();
    if (index < 0 || static_cast<std::size_t>(index) >= entries.size()) return;
    const double time = index == 0 ? std::min(entries[0].holdDuration * 0.5, 1.0)
                                   : entries[static_cast<std::size_t>(index)].holdStart;
    seek(time);
}

void AppModel::stepSlide(int step) {
    ChangeScope scope(*this);
    if (m_items.empty()) return;
    const long long current = slideIndexAt(m_currentTime).value_or(0);
    const long long last = static_cast<long long>(m_items.size()) - 1;
    const auto target = static_cast<int>(std::clamp(current + step, 0LL, last));
    const Uuid id = m_items[static_cast<std::size_t>(target)].id;
    setSelectedID(id);
    setSelectedIDs({id});
    seekToSlide(target);
}

} // namespace velmora
