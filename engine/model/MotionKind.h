// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/model/KenBurns.h"

#include <nlohmann/json_fwd.hpp>
#include <optional>

namespace slideengine {

// The camera motion of a slide: a Ken Burns move, or none (a still photo).
class MotionKind {
public:
    // none
    MotionKind() = default;
    static MotionKind none() { return MotionKind(); }
    static MotionKind kenBurns(const KenBurns& value) { return MotionKind(value); }

    bool isNone() const { return !m_kenBurns.has_value(); }
    // The payload of a kenBurns motion; nullptr for none.
    const KenBurns* asKenBurns() const { return m_kenBurns ? &*m_kenBurns : nullptr; }

    // {"none": {}} or {"kenBurns": {"_0": {...}}}
    nlohmann::json toJson() const;
    static MotionKind fromJson(const nlohmann::json& json);

    friend bool operator==(const MotionKind&, const MotionKind&) = default;

private:
    explicit MotionKind(const KenBurns& value) : m_kenBurns(value) {}

    std::optional<KenBurns> m_kenBurns;
};

} // namespace slideengine
