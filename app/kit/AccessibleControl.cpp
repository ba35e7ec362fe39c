// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/kit/AccessibleControl.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace velmora {

namespace {

// Presents a kit control to assistive technology by joining what QAccessibleWidget already knows
// about the widget with what the control reports through AccessibleControl. installFactory()
// registers makeInterface() with Qt, which calls it for an object whose interface is asked for;
// the resulting ControlInterface then forwards each question to the live control and stores no
// copy of its answers. Requests that change something, an action or a new value, pass only while
// the widget is enabled.
class ControlInterface final : public QAccessibleWidget, public QAccessibleValueInterface {
  public:
    ControlInterface(QWidget* widget, AccessibleControl& control)
        : QAccessibleWidget(widget, control.accessibleRole()), m_control(control) {}

    QAccessible::Role role() const override { return m_control.accessibleRole(); }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) return widget()->accessibleName();
        if (kind == QAccessible::Value) return m_control.accessibleValueText();
        if (kind == QAccessible::Description) return widget()->accessibleDescription();
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override {
        QAccessible::State result = QAccessibleWidget::state();
        // The control adds to Qt's general flags, such as disabled or focused, and comes last so
        // that it can also override them.
        m_control.addAccessibleState(result);
        return result;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        // Offered only while the control has a number, so a plain button is not announced as a
        // value. The cast matters: the value interface is a second base class at another address,
        // and the void pointer loses the type.
        if (type == QAccessible::ValueInterface && m_control.hasAccessibleNumber())
            return static_cast<QAccessibleValueInterface*>(this);
        if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QStringList actionNames() const override {
        // The control's own names come first, and doAction() gives them the same precedence when
        // both sides know a name.
        QStringList names = m_control.accessibleActionNames();
        names += QAccessibleWidget::actionNames();
        return names;
    }

    void doAction(const QString& name) override {
        if (!widget()->isEnabled()) return;
        if (m_control.accessibleActionNames().contains(name))
            m_control.doAccessibleAction(name);
        else
            QAccessibleWidget::doAction(name);
    }

    QVariant currentValue() const override { return m_control.accessibleNumber(); }
    void setCurrentValue(const QVariant& value) override {
        if (widget()->isEnabled()) m_control.setAccessibleNumber(value.toDouble());
    }
    QVariant maximumValue() const override { return m_control.accessibleMaximum(); }
    QVariant minimumValue() const override { return m_control.accessibleMinimum(); }
    QVariant minimumStepSize() const override { return m_control.accessibleStep(); }

  private:
    AccessibleControl& m_control;
};

QAccessibleInterface* makeInterface(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    auto* control = dynamic_cast<AccessibleControl*>(object);
    // Null tells Qt that this factory does not handle the object, so it goes on to others. The
    // object must be both a QWidget and an AccessibleControl.
    if (widget == nullptr || control == nullptr) return nullptr;
    return new ControlInterface(widget, *control);
}

} // namespace

void AccessibleControl::installFactory() {
    // The static's initialiser runs once, so calling this for each new control registers a single
    // factory.
    static const bool installed = [] {
        QAccessible::installFactory(makeInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace velmora
