// SPDX-License-Identifier: GPL-3.0-or-later
// The window's one look: the colours and fonts every panel, bar, card and control
// names instead of writing its own. The window is always dark; there is no other theme.
//
// Sizes are logical pixels (a point of the design is one pixel here), so fonts are set
// with setPixelSize. Only Noto Sans Regular and Bold are ever asked for, with DejaVu
// Sans as the fallback: a machine that has more weights installed renders like CI.
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

class QApplication;

namespace velmora::Theme {

inline constexpr QColor window{9, 10, 13};
inline constexpr QColor panel{17, 19, 24};
inline constexpr QColor well{6, 7, 9};
inline constexpr QColor card{22, 24, 31};
inline constexpr QColor control{30, 33, 43};
inline constexpr QColor controlHover{40, 44, 56};
inline constexpr QColor divider{38, 42, 53};
inline constexpr QColor outline{110, 118, 133};
inline constexpr QColor text{232, 236, 242};
inline constexpr QColor secondary{155, 163, 180};
inline constexpr QColor tertiary{110, 118, 133};
inline constexpr QColor accent{124, 167, 219};
inline constexpr QColor onAccent{9, 21, 38};
inline constexpr QColor accentContainer{38, 67, 110};
inline constexpr QColor onAccentContainer{235, 242, 252};
// The same colour as the accent, under the names of what they mark.
inline constexpr QColor selection = accent;
inline constexpr QColor marker = accent;
inline constexpr QColor danger{255, 180, 171};
// The desktop's usual orange on a dark background.
inline constexpr QColor warning{255, 159, 10};

// The weights a design may name. The installed family has two faces, so light, regular
// and medium draw Regular, semibold and bold draw Bold.
enum class Weight { light, regular, medium, semibold, bold };

// The interface family at a pixel size and weight; for the rare sizes outside the five below.
QFont font(int pixelSize, Weight weight = Weight::regular);

QFont title();       // 13, semibold: panel titles and section headers
QFont label();       // 12, regular: row labels and captions
QFont labelStrong(); // 12, medium: emphasised labels and buttons
QFont small();       // 11, regular: the smallest captions and badges
QFont value();       // 12, regular, every digit the same width: timecodes and changing numbers

// The families asked for, in order.
QStringList fontFamilies();

// Fusion's colour roles filled from the theme, for Qt's own widgets and dialogs.
QPalette palette();
// The few looks a palette cannot give: menus, tooltips, scroll bars, split handles.
QString styleSheet();

// Fusion, the palette, the style sheet and the label font for everything; call before
// the first widget is made.
void applyTo(QApplication& application);

} // namespace velmora::Theme
