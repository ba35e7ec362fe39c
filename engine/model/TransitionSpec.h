// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/model/TransitionKind.h"

#include <cstdint>
#include <nlohmann/json_fwd.hpp>

namespace slideengine {

// The hand-over from one slide to the next. Its time is added after the
// outgoing slide's hold; it does not eat into it.
struct TransitionSpec {
    TransitionKind kind = TransitionKind::dissolve;
    double duration = 0;
    // Picks a direction or angle within a kind; the full unsigned 32-bit range.
    std::uint32_t variant = 0;

    nlohmann::json toJson() const;
    static TransitionSpec fromJson(const nlohmann::json& json);

    friend bool operator==(const TransitionSpec&, const TransitionSpec&) = default;
};

} // namespace slideengine
