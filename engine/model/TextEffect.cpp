// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/model/TextEffect.h"

#include <utility>

namespace slideengine {

namespace {

// Maps text effects to the names stored in documents and to the Vietnamese labels shown to users.
// Both name lookups share this table, while label() has its own switch, so a new effect needs an
// entry in each.
constexpr std::pair<TextEffect, std::string_view> names[] = {
    {TextEffect::none, "none"},
    {TextEffect::fade, "fade"},
    {TextEffect::slideUp, "slideUp"},
    {TextEffect::slideLeft, "slideLeft"},
    {TextEffect::zoomIn, "zoomIn"},
    {TextEffect::pop, "pop"},
    {TextEffect::blurIn, "blurIn"},
    {TextEffect::typewriter, "typewriter"},
    {TextEffect::wipe, "wipe"},
};

} // namespace

std::string_view rawValue(TextEffect value) {
    for (const auto& [item, name] : names)
        if (item == value) return name;
    return {};
}

// The match is exact and case-sensitive: "fade" is found, "Fade" gives nullopt.
std::optional<TextEffect> textEffectFromRawValue(std::string_view text) {
    for (const auto& [item, name] : names)
        if (name == text) return item;
    return std::nullopt;
}

std::string_view label(TextEffect effect) {
    // With no default case, compilers that check enum switches can warn when an effect has no
    // label.
    switch (effect) {
    case TextEffect::none: return "Không hiệu ứng";
    case TextEffect::fade: return "Mờ dần";
    case TextEffect::slideUp: return "Trượt lên";
    case TextEffect::slideLeft: return "Trượt từ trái";
    case TextEffect::zoomIn: return "Phóng to";
    case TextEffect::pop: return "Bật nảy";
    case TextEffect::blurIn: return "Nhoè → rõ";
    case TextEffect::typewriter: return "Đánh máy";
    case TextEffect::wipe: return "Quét ngang";
    }
    // Reached only by a value that is none of the enumerators.
    return {};
}

} // namespace slideengine
