// SPDX-License-Identifier: GPL-3.0-or-later
// What a painted control tells a screen reader. A control derives from this beside its
// widget class; the kit's accessibility factory then gives it an interface with the
// role, name (the widget's accessible name), value, state and actions below, and for
// a control with a number, the value interface.
#pragma once

#include <QAccessible>
#include <QString>
#include <QStringList>

class QWidget;

namespace velmora {

class AccessibleControl {
  public:
    virtual ~AccessibleControl() = default;

    virtual QAccessible::Role accessibleRole() const = 0;
    virtual QString accessibleValueText() const { return {}; }
    // Adds checked, selected and the like to the widget's own state.
    virtual void addAccessibleState(QAccessible::State& state) const { Q_UNUSED(state); }
    // Action names as QAccessibleActionInterface spells them (press, toggle, increase...).
    virtual QStringList accessibleActionNames() const { return {}; }
    virtual void doAccessibleAction(const QString& name) { Q_UNUSED(name); }

    // Controls with a number (sliders) answer these; the rest leave them.
    virtual bool hasAccessibleNumber() const { return false; }
    virtual double accessibleNumber() const { return 0; }
    virtual double accessibleMinimum() const { return 0; }
    virtual double accessibleMaximum() const { return 0; }
    virtual double accessibleStep() const { return 0; }
    virtual void setAccessibleNumber(double value) { Q_UNUSED(value); }

    // Installs the factory once; every control calls it when it is made.
    static void installFactory();
};

} // namespace velmora
