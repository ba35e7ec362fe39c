// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/model/TransitionLabels.h"

namespace velmora {

using slideengine::TransitionKind;

// Maps each transition kind to its Vietnamese name and, separately, to an icon name, through two
// switches with no shared state. Neither switch has a default case, so compilers that check enum
// switches can point out a kind added without its text. A new kind therefore needs an entry in
// both.
QString label(TransitionKind kind) {
    switch (kind) {
    case TransitionKind::dissolve:
        return QStringLiteral("Hoà tan");
    case TransitionKind::swipe:
        return QStringLiteral("Quét");
    case TransitionKind::barsSwipe:
        return QStringLiteral("Sọc quét");
    case TransitionKind::copyMachine:
        return QStringLiteral("Máy photocopy");
    case TransitionKind::mod:
        return QStringLiteral("Mod");
    case TransitionKind::flash:
        return QStringLiteral("Loé sáng");
    case TransitionKind::pageCurl:
        return QStringLiteral("Lật trang");
    case TransitionKind::ripple:
        return QStringLiteral("Gợn sóng");
    // The push names state the direction of movement, the same as the enumerator: pushLeft reads
    // "to the left".
    case TransitionKind::pushLeft:
        return QStringLiteral("Đẩy sang trái");
    case TransitionKind::pushRight:
        return QStringLiteral("Đẩy sang phải");
    case TransitionKind::pushUp:
        return QStringLiteral("Đẩy lên");
    case TransitionKind::pushDown:
        return QStringLiteral("Đẩy xuống");
    // The slide names state the side the picture comes from, the opposite of the enumerator:
    // slideLeft reads "from the right" and slideDown reads "from above". Swapping them to match
    // the enumerators would reverse their meaning for the user.
    case TransitionKind::slideLeft:
        return QStringLiteral("Trượt từ phải");
    case TransitionKind::slideRight:
        return QStringLiteral("Trượt từ trái");
    case TransitionKind::slideUp:
        return QStringLiteral("Trượt từ dưới");
    case TransitionKind::slideDown:
        return QStringLiteral("Trượt từ trên");
    case TransitionKind::zoomCrossfade:
        return QStringLiteral("Zoom hoà tan");
    case TransitionKind::fadeThroughBlack:
        return QStringLiteral("Qua màu đen");
    case TransitionKind::blurDissolve:
        return QStringLiteral("Mờ hoà tan");
    }
    // Reached only by a value that matches no case, such as a number cast to the enum; the result
    // is a null QString.
    return {};
}

// The views point at string literals, which live as long as the program, so callers may keep them
// without copying.
std::string_view symbol(TransitionKind kind) {
    switch (kind) {
    case TransitionKind::dissolve:
        return "circle.lefthalf.filled";
    case TransitionKind::swipe:
        return "rectangle.righthalf.inset.filled.arrow.right";
    case TransitionKind::barsSwipe:
        return "chart.bar.fill";
    case TransitionKind::copyMachine:
        return "light.beacon.max";
    case TransitionKind::mod:
        return "circle.hexagongrid";
    case TransitionKind::flash:
        return "sparkles";
    case TransitionKind::pageCurl:
        return "book.pages";
    case TransitionKind::ripple:
        return "water.waves";
    case TransitionKind::pushLeft:
        return "arrow.left.square";
    case TransitionKind::pushRight:
        return "arrow.right.square";
    case TransitionKind::pushUp:
        return "arrow.up.square";
    case TransitionKind::pushDown:
        return "arrow.down.square";
    // Here the filled half follows the enumerator, not the label: slideLeft fills the left half
    // although its label says "from the right".
    case TransitionKind::slideLeft:
        return "rectangle.lefthalf.inset.filled";
    case TransitionKind::slideRight:
        return "rectangle.righthalf.inset.filled";
    case TransitionKind::slideUp:
        return "rectangle.tophalf.inset.filled";
    case TransitionKind::slideDown:
        return "rectangle.bottomhalf.inset.filled";
    case TransitionKind::zoomCrossfade:
        return "arrow.up.left.and.arrow.down.right";
    case TransitionKind::fadeThroughBlack:
        return "circle.fill";
    case TransitionKind::blurDissolve:
        return "aqi.medium";
    }
    // An empty view whose data() is null, unlike the literals above.
    return {};
}

} // namespace velmora
