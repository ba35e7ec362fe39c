// SPDX-License-Identifier: GPL-3.0-or-later
// Screen-reader children for a widget that paints many items (browser cells, grid
// cards, timeline cards): the widget derives from PaintedItems beside QWidget and
// describes each item by index; each item then is a child in Qt's accessibility
// tree with its name, value, role, rectangle, selected state and actions.
#pragma once

#include <QAccessible>
#include <QRect>
#include <QString>
#include <QStringList>

namespace velmora {

struct PaintedItem {
    QString name;
    QString value;
    QAccessible::Role role = QAccessible::ListItem;
    QRect rect; // in the widget's coordinates
    bool selectable = true;
    bool selected = false;
    // QAccessibleActionInterface names (press...) or the item's own, spoken as written.
    QStringList actions;
};

class PaintedItems {
  public:
    virtual ~PaintedItems() = default;

    virtual int accessibleItemCount() const = 0;
    virtual PaintedItem accessibleItem(int index) const = 0;
    virtual void doAccessibleItemAction(int index, const QString& action) = 0;

    // Installs the factory once; every painting widget calls it when it is made.
    static void installFactory();
    // Tells screen readers that the items changed (count, names or selection).
    static void announceChanged(QObject* widget);
};

} // namespace velmora
