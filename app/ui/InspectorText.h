// SPDX-License-Identifier: GPL-3.0-or-later
// Texts and small pieces the inspector pages share: the labels of the per-slide
// choices, a value text in the value font, and a menu icon from the icon table.
#pragma once

#include <string_view>

#include <QIcon>
#include <QString>

#include "app/model/LayoutChoice.h"
#include "app/model/MotionChoice.h"

class QWidget;

namespace velmora {

class ElidedLabel;

QString motionLabel(MotionChoice choice);
QString layoutLabel(LayoutChoice choice);
// A number with one decimal and a point, whatever the locale ("3.0").
QString oneDecimal(double value);
// A one-line value in the value font and the text colour.
ElidedLabel* valueText(const QString& text, QWidget* parent = nullptr);
// A glyph of the icon table for a menu entry.
QIcon symbolIcon(std::string_view symbol);

} // namespace velmora
