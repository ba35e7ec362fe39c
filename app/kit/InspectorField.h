// SPDX-License-Identifier: GPL-3.0-or-later
// The inspectors' text-field look for a QLineEdit: a recessed, rounded well with the
// label font; it does not change with focus or hover.
#pragma once

class QLineEdit;
class QPlainTextEdit;

namespace velmora {

void applyInspectorField(QLineEdit& field);
// The same look for a field of several lines.
void applyInspectorField(QPlainTextEdit& field);

} // namespace velmora
