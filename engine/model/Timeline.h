// SPDX-License-Identifier: GPL-3.0-or-later
// The one model of time shared by preview, export and the panels. Slides play
// one after another; each outgoing transition adds its own time after the
// slide's hold, so transitions lengthen the video.
#pragma once

#include "engine/model/Slide.h"

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace slideengine {

class Timeline {
public:
    // Seconds from the start of the video.
    struct Entry {
        double holdStart = 0;
        // The slide's duration, at least 0.01.
        double holdDuration = 0;
        // 0 for none and for the last slide.
        double transitionOut = 0;
        // holdStart minus the previous entry's transitionOut.
        double visibleStart = 0;
        // holdStart + holdDuration + transitionOut.
        double visibleEnd = 0;

        double holdEnd() const { return holdStart + holdDuration; }

        friend bool operator==(const Entry&, const Entry&) = default;
    };

    // What shows at one moment. local values are a slide's progress, 0 to 1,
    // through its whole visible span (both transitions included).
    struct FrameState {
        struct Slide {
            std::int64_t index = 0;
            double local = 0;
            friend bool operator==(const Slide&, const Slide&) = default;
        };
        // From slide `from` to slide `to` = from + 1.
        struct Transition {
            std::int64_t from = 0;
            std::int64_t to = 0;
            double progress = 0;
            double fromLocal = 0;
            double toLocal = 0;
            friend bool operator==(const Transition&, const Transition&) = default;
        };

        std::variant<Slide, Transition> value;

        static FrameState slide(std::int64_t index, double local) { return {Slide{index, local}}; }
        static FrameState transition(std::int64_t from, std::int64_t to, double progress, double fromLocal,
                                     double toLocal) {
            return {Transition{from, to, progress, fromLocal, toLocal}};
        }
        const Slide* asSlide() const { return std::get_if<Slide>(&value); }
        const Transition* asTransition() const { return std::get_if<Transition>(&value); }

        friend bool operator==(const FrameState&, const FrameState&) = default;
    };

    Timeline() = default;
    explicit Timeline(const std::vector<slideengine::Slide>& slides);

    const std::vector<Entry>& entries() const { return m_entries; }
    // Seconds from 0 to the end of the last slide's hold.
    double totalDuration() const { return m_totalDuration; }

    // What shows at time t (any value, NaN included). Nothing for a timeline
    // without slides: callers report that as SlideEngineError::noImages().
    std::optional<FrameState> state(double t) const;
    // Slide index's progress through its visible span at t, in [0, 1]; 0 for an
    // index outside the timeline.
    double localProgress(std::int64_t index, double t) const;

    friend bool operator==(const Timeline&, const Timeline&) = default;

private:
    std::vector<Entry> m_entries;
    double m_totalDuration = 0;
};

} // namespace slideengine
