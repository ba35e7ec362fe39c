// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/KeyMonitor.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "app/model/AppModel.h"

namespace velmora {

namespace {

// Of the modifiers only these four count: the keypad flag that arrow keys carry does not.
constexpr Qt::KeyboardModifiers kCounted =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// Tells whether a key press belongs to the widget as typing, so that Space or Backspace in a field
// never plays or removes slides. A null widget, meaning nothing has the focus, counts as no text.
bool takesText(const QWidget* widget) {
    if (!widget) return false;
    if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
        qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget))
        return true;
    // A combo box counts here only when editable; a plain list falls through to the attribute test
    // below.
    if (const auto* combo = qobject_cast<const QComboBox*>(widget); combo && combo->isEditable()) return true;
    // Catches custom editors outside the classes above, as long as they accept input methods.
    return widget->testAttribute(Qt::WA_InputMethodEnabled);
}

} // namespace

KeyMonitor::KeyMonitor(AppModel& model, QWidget& window, QObject* parent)
    : QObject(parent), m_model(model), m_window(window) {}

KeyMonitor::~KeyMonitor() {
    // qApp is null once the application object is gone, and then there is no filter left to take
    // off.
    if (m_installed && qApp) qApp->removeEventFilter(this);
}

void KeyMonitor::install() {
    if (m_installed || !qApp) return;
    qApp->installEventFilter(this);
    m_installed = true;
}

bool KeyMonitor::eventFilter(QObject*, QEvent* event) {
    // The filter sees the events of every object in the application, so whatever is not a key
    // press leaves at once. The watched object is ignored: mayAct() asks for the focus widget
    // instead.
    if (event->type() != QEvent::KeyPress) return false;
    return handle(*static_cast<QKeyEvent*>(event));
}

// Reads the state afresh at each key press. The comparison with m_window also refuses when another
// window of the application is active, or none is.
bool KeyMonitor::mayAct() const {
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return false;
    if (QApplication::activeWindow() != &m_window) return false;
    if (takesText(QApplication::focusWidget())) return false;
    return !m_model.isExporting();
}

bool KeyMonitor::handle(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers() & kCounted;
    const bool plain = modifiers == Qt::NoModifier;
    const bool altOnly = modifiers == Qt::AltModifier;
    const int key = event.key();
    // Exact matches on the counted modifiers: Shift+Left is neither plain nor altOnly, so it
    // passes on, and so does Ctrl+Alt+Left.
    const bool ours = (plain && (key == Qt::Key_Space || key == Qt::Key_Backspace || key == Qt::Key_Delete ||
                                 key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home)) ||
                      (altOnly && (key == Qt::Key_Left || key == Qt::Key_Right));
    if (!ours || !mayAct()) return false;

    if (altOnly) {
        m_model.moveSelected(key == Qt::Key_Left ? -1 : 1);
        return true;
    }
    // Only plain keys get here. This switch and the list in `ours` must stay in step: a key added
    // there without a case would be swallowed and do nothing.
    switch (key) {
    case Qt::Key_Space:
        m_model.togglePlay();
        break;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        m_model.removeSelected();
        break;
    case Qt::Key_Left:
        m_model.stepSlide(-1);
        break;
    case Qt::Key_Right:
        m_model.stepSlide(1);
        break;
    case Qt::Key_Home:
        m_model.seek(0);
        break;
    }
    return true;
}

} // namespace velmora
