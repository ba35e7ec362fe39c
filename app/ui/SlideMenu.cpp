// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/SlideMenu.h"

#include <QPointer>

#include "app/model/AppModel.h"

namespace velmora {

using slideengine::Uuid;

namespace {

// Returns null when no slide carries the id, so the constructor checks the pointer before asking
// about overrides or texts. The menu uses the pointer only while it is being built and keeps the
// id for later.
const SlideItem* itemWithId(const AppModel& model, const Uuid& id) {
    for (const auto& item : model.items())
        if (item.id == id) return &item;
    return nullptr;
}

// With the default ending, counted("Xoá ", 3) gives "Xoá 3 slide". The submenus pass " slide)"
// instead, which closes the bracket opened in their first part: "Bố cục (3 slide)".
QString counted(const QString& before, int n, const QString& after = QStringLiteral(" slide")) {
    return before + QString::number(n) + after;
}

} // namespace

SlideMenu::SlideMenu(AppModel& model, const Uuid& id, QWidget* parent)
    : QMenu(parent), m_model(model), m_id(id) {
    const auto& selected = model.selectedIDs();
    // Decided once, when the menu is built. With slides A and B selected, a menu on A is a group
    // with n = 2, while a menu on an unselected C is single with n = 1 and leaves A and B alone.
    m_group = selected.contains(id) && selected.size() >= 2;
    const int n = m_group ? static_cast<int>(selected.size()) : 1;
    const SlideItem* item = itemWithId(model, id);

    add(*this, QStringLiteral("Xem slide này"), Command::open);
    QMenu* motion = addMenu(m_group ? counted(QStringLiteral("Chuyển động ("), n, QStringLiteral(" slide)"))
                                    : QStringLiteral("Chuyển động"));
    const QString motionTitles[] = {QStringLiteral("Tự động"), QStringLiteral("Zoom vào"),
                                    QStringLiteral("Zoom ra"), QStringLiteral("Đứng yên")};
    // The enum value is both the index into the titles and the number stored in the action. The
    // titles must therefore follow the enum's numeric order, with one for each choice in the list;
    // the layout loop below relies on the same.
    for (MotionChoice choice : allMotionChoices)
        add(*motion, motionTitles[static_cast<int>(choice)], Command::motion, static_cast<int>(choice));
    QMenu* layout = addMenu(m_group ? counted(QStringLiteral("Bố cục ("), n, QStringLiteral(" slide)"))
                                    : QStringLiteral("Bố cục"));
    const QString layoutTitles[] = {QStringLiteral("Tự động"), QStringLiteral("Phủ kín khung"),
                                    QStringLiteral("Vừa khung, nền mờ")};
    for (LayoutChoice choice : allLayoutChoices)
        add(*layout, layoutTitles[static_cast<int>(choice)], Command::layout, static_cast<int>(choice));
    // Only the clicked slide is looked up, so a group always gets this entry enabled without
    // checking its members. For a single slide, a failed lookup or a slide without overrides
    // disables it.
    add(*this,
        m_group ? counted(QStringLiteral("Đặt lại tuỳ chỉnh của "), n) : QStringLiteral("Đặt lại tuỳ chỉnh"),
        Command::reset)
        ->setEnabled(m_group || (item && item->hasOverrides()));
    add(*this, m_group ? counted(QStringLiteral("Xoá chữ của "), n) : QStringLiteral("Xoá chữ"),
        Command::removeTexts)
        ->setEnabled(m_group || (item && !item->texts.empty()));
    addSeparator();
    add(*this, QStringLiteral("Chọn tất cả"), Command::selectAll);
    add(*this, m_group ? counted(QStringLiteral("Xoá "), n) : QStringLiteral("Xoá slide"), Command::remove);
}

QAction* SlideMenu::add(QMenu& menu, const QString& title, Command command, int choice) {
    QAction* action = menu.addAction(title);
    // Two integers, command first and choice second. run(const QAction*) reads them back by
    // position, so both places must change together.
    action->setData(QVariantList{static_cast<int>(command), choice});
    return action;
}

void SlideMenu::popupAndRun(const QPoint& globalPosition) {
    // The menu can be destroyed while exec runs its event loop. The guarded pointer then turns
    // null, and run is skipped because it would read members of a dead object.
    QPointer<SlideMenu> alive(this);
    const QAction* chosen = exec(globalPosition);
    if (alive) run(chosen);
}

void SlideMenu::run(const QAction* chosen) {
    if (!chosen) return;
    const QVariantList data = chosen->data().toList();
    // An action that add did not make, such as a submenu's own entry, has no such list; it yields
    // an empty one and is ignored.
    if (data.size() != 2) return;
    run(m_model, m_id, m_group, static_cast<Command>(data[0].toInt()), data[1].toInt());
}

// Takes everything as arguments and so needs no menu object. Only motion and layout read the
// choice.
void SlideMenu::run(AppModel& model, const Uuid& id, bool group, Command command, int choice) {
    // The group branch passes no ids, so it works on the selection the model has at this moment,
    // not on one stored with the menu.
    const auto edit = [&](const AppModel::SlideChange& change) {
        if (group)
            model.updateSelected(change);
        else
            model.update(id, change); // nothing when the slide is gone
    };
    switch (command) {
    case Command::open:
        model.select(id, true, false, false);
        if (model.workspace() != Workspace::edit) model.setWorkspace(Workspace::edit);
        break;
    case Command::motion:
        edit([choice](SlideItem& item) { item.motion = static_cast<MotionChoice>(choice); });
        break;
    case Command::layout:
        edit([choice](SlideItem& item) { item.layout = static_cast<LayoutChoice>(choice); });
        break;
    case Command::reset:
        // Clears the three optional values and sets both choices back to automatic. The texts
        // stay; removeTexts is the command that clears them.
        edit([](SlideItem& item) {
            item.duration.reset();
            item.transition.reset();
            item.transitionDuration.reset();
            item.motion = MotionChoice::automatic;
            item.layout = LayoutChoice::automatic;
        });
        break;
    case Command::removeTexts:
        edit([](SlideItem& item) { item.texts.clear(); });
        break;
    case Command::selectAll:
        model.selectAll();
        break;
    case Command::remove:
        // removeSelected takes no id, so a single slide must first become the whole selection. A
        // group is already selected and is left as it is.
        if (!group) {
            // The right-clicked slide goes, not whatever was selected before.
            model.setSelectedID(id);
            model.setSelectedIDs({id});
        }
        model.removeSelected();
        break;
    }
}

} // namespace velmora
