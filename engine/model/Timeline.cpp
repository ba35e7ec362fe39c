// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/model/Timeline.h"

#include <cmath>

namespace slideengine {

namespace {

double localProgressOf(const Timeline::Entry& e, double t) {
    double span = e.visibleEnd - e.visibleStart;
    if (!(span > 0)) return 0;
    double p = (t - e.visibleStart) / span;
    // A NaN time gives 0 as well: renderers turn this value into pixel positions.
    if (!(p > 0)) return 0;
    return p > 1 ? 1 : p;
}

} // namespace

Timeline::Timeline(const std::vector<slideengine::Slide>& slides) {
    m_entries.reserve(slides.size());
    double s = 0;
    double q = 0;
    for (size_t i = 0; i < slides.size(); ++i) {
        const auto& slide = slides[i];
        // Written so that a NaN duration gives the minimum too.
        double hold = slide.duration >= 0.01 ? slide.duration : 0.01;
        double trans = 0;
        if (i + 1 < slides.size() && slide.transition && slide.transition->duration > 0)
            trans = slide.transition->duration;
        m_entries.push_back(Entry{s, hold, trans, s - q, s + hold + trans});
        s = s + hold + trans;
        q = trans;
    }
    m_totalDuration = s;
}

std::optional<Timeline::FrameState> Timeline::state(double t) const {
    // An empty timeline has nothing to show; indexing its first entry would read
    // past the end.
    if (m_entries.empty()) return std::nullopt;
    const auto n = static_cast<std::int64_t>(m_entries.size());
    std::int64_t lo = 0;
    std::int64_t hi = n - 1;
    while (lo < hi) {
        std::int64_t mid = (lo + hi + 1) / 2;
        // A NaN t compares false, so the search settles on index 0 as well.
        if (m_entries[mid].holdStart > t || std::isnan(t)) hi = mid - 1;
        else lo = mid;
    }
    const std::int64_t b = lo;
    const Entry& e = m_entries[b];
    if (t >= e.holdEnd() && e.transitionOut > 0 && b + 1 < n) {
        double progress = (t - e.holdEnd()) / e.transitionOut;
        progress = progress <= 0 ? 0 : (progress > 1 ? 1 : progress);
        return FrameState::transition(b, b + 1, progress, localProgressOf(e, t), localProgressOf(m_entries[b + 1], t));
    }
    return FrameState::slide(b, localProgressOf(e, t));
}

double Timeline::localProgress(std::int64_t index, double t) const {
    if (index < 0 || index >= static_cast<std::int64_t>(m_entries.size())) return 0;
    return localProgressOf(m_entries[index], t);
}

} // namespace slideengine
