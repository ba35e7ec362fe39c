// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/kit/InspectorField.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include "app/kit/Theme.h"

namespace velmora {

// Gives single-line and multi-line text fields one look through a style sheet filled with the
// theme's colours. The colours are copied in as text when the function is called, so a field keeps
// them until it is styled again.
void applyInspectorField(QLineEdit& field) {
    field.setFont(Theme::label());
    field.setFrame(false);
    field.setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3; "
                                       "border-radius: 8px; padding: 5px 9px; }")
                            .arg(Theme::well.name(), Theme::text.name(), Theme::divider.name()));
}

void applyInspectorField(QPlainTextEdit& field) {
    field.setFont(Theme::label());
    field.setFrameShape(QFrame::NoFrame);
    // Qt's text document adds its own margin, 4 pixels by default, so 1 and 5 here come to the
    // line edit's 5 and 9.
    field.setStyleSheet(QStringLiteral("QPlainTextEdit { background: %1; color: %2; border: 1px solid %3; "
                                       "border-radius: 8px; padding: 1px 5px; }")
                            .arg(Theme::well.name(), Theme::text.name(), Theme::divider.name()));
}

} // namespace velmora
