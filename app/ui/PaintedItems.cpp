// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/PaintedItems.h"

#include <map>

#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>

namespace velmora {

namespace {

// One painted item as an accessible object without a widget of its own. It holds just an index and
// asks PaintedItems again on every call, so it follows changes of the data. The index names a
// position, not a particular item: after a reorder the same object describes whatever is now at
// that place.
class ItemInterface final : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    ItemInterface(QWidget* owner, PaintedItems& items, QAccessibleInterface* parent, int index)
        : m_owner(owner), m_items(items), m_parent(parent), m_index(index) {}

    // The owner is tested first, so a widget that is gone ends the check before m_items is used.
    // An index past a shrunken list is invalid too, and the readers of item data below check this
    // before asking for the item.
    bool isValid() const override { return m_owner && m_index < m_items.accessibleItemCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_parent->window(); }
    QAccessibleInterface* parent() const override { return m_parent; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QVector<std::pair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation) const override {
        return {};
    }

    QString text(QAccessible::Text kind) const override {
        if (!isValid()) return {};
        const PaintedItem item = m_items.accessibleItem(m_index);
        if (kind == QAccessible::Name) return item.name;
        if (kind == QAccessible::Value) return item.value;
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) return {};
        const QRect box = m_items.accessibleItem(m_index).rect;
        // Items give their rectangles in the widget's coordinates, while accessibility wants the
        // screen's. Only the corner is mapped; the size stays.
        return QRect(m_owner->mapToGlobal(box.topLeft()), box.size());
    }
    QAccessible::Role role() const override {
        return isValid() ? m_items.accessibleItem(m_index).role : QAccessible::NoRole;
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            // Set explicitly so that a client still holding an item that has vanished can tell.
            state.invalid = true;
            return state;
        }
        const PaintedItem item = m_items.accessibleItem(m_index);
        state.selectable = item.selectable;
        state.selected = item.selected;
        state.focusable = false;
        // An item scrolled or clipped out of view stays in the list and is marked offscreen. The
        // test uses the bounding box of the visible region, so an item covered inside that box
        // still counts as on screen.
        const QRect visible = m_owner->visibleRegion().boundingRect();
        state.invisible = !m_owner->isVisible();
        state.offscreen = !visible.intersects(item.rect);
        return state;
    }

    // Clients find the action interface through this cast; without it actionNames() and doAction()
    // would never be reached.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override {
        return isValid() ? m_items.accessibleItem(m_index).actions : QStringList{};
    }
    void doAction(const QString& name) override {
        // The name is checked against the item's present actions, since a client may ask for one
        // that was offered earlier and no longer applies. A disabled widget performs none.
        if (isValid() && m_owner->isEnabled() && actionNames().contains(name))
            m_items.doAccessibleItemAction(m_index, name);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    QPointer<QWidget> m_owner;
    PaintedItems& m_items;
    QAccessibleInterface* m_parent;
    int m_index;
};

// The painted widget as an accessible list whose children are made on demand. It keeps each
// child's ID by index, so that asking twice for the same index gives the same object.
class ContainerInterface final : public QAccessibleWidget {
  public:
    ContainerInterface(QWidget* widget, PaintedItems& items)
        : QAccessibleWidget(widget, QAccessible::List), m_items(items) {}
    ~ContainerInterface() override {
        // Registering put the items in Qt's accessibility cache, which keeps them until they are
        // deleted by ID. They hold a bare pointer to this parent and must not outlive it.
        for (const auto& [index, id] : m_children)
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return m_items.accessibleItemCount(); }
    QAccessibleInterface* child(int index) const override {
        // The range check comes before the lookup. When a list shrinks from 5 to 3, index 4 gives
        // null although its entry stays in the map; once the list has grown again, the same object
        // is handed out.
        if (index < 0 || index >= childCount()) return nullptr;
        if (const auto found = m_children.find(index); found != m_children.end())
            return QAccessible::accessibleInterface(found->second);
        auto* made = new ItemInterface(widget(), m_items, const_cast<ContainerInterface*>(this), index);
        // The map is mutable because this const query fills it.
        m_children.emplace(index, QAccessible::registerAccessibleInterface(made));
        return made;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // Searches only the items already handed out, as no client can hold another. One whose
        // index is now past the end reports -1.
        for (const auto& [index, id] : m_children)
            if (QAccessible::accessibleInterface(id) == child) return index < childCount() ? index : -1;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // The point arrives in screen coordinates and is mapped back to the widget's. Where
        // rectangles overlap, the lowest index wins.
        const QPoint local = widget()->mapFromGlobal(QPoint(x, y));
        for (int i = 0; i < childCount(); ++i)
            if (m_items.accessibleItem(i).rect.contains(local)) return child(i);
        return nullptr;
    }

  private:
    PaintedItems& m_items;
    mutable std::map<int, QAccessible::Id> m_children;
};

// Qt offers each object that needs an interface to this function. Null declines it, which leaves
// ordinary widgets to the other factories; the object must be both a widget and a PaintedItems.
QAccessibleInterface* makeInterface(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    auto* items = dynamic_cast<PaintedItems*>(object);
    if (widget == nullptr || items == nullptr) return nullptr;
    return new ContainerInterface(widget, *items);
}

} // namespace

void PaintedItems::installFactory() {
    // The static initializer runs once, so every painted widget may call this without installing
    // the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(makeInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

// To be called after the items change, so that clients read the children again. With no
// accessibility client active it costs one test.
void PaintedItems::announceChanged(QObject* widget) {
    if (!QAccessible::isActive()) return;
    QAccessibleEvent event(widget, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&event);
}

} // namespace velmora
