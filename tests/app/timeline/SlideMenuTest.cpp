// SPDX-License-Identifier: GPL-3.0-or-later
// The slide menu on a real model: titles and enablement for one slide and for a group
// of three, edits reaching only the slide or the whole group, a group reset undone in
// one step, and deleting a slide that was not selected.
#include <QSignalSpy>
#include <QTest>

#include "app/ui/SlideMenu.h"
#include "tests/app/support/ModelFixture.h"

using namespace velmora;
using slideengine::Uuid;

namespace {

// Checks the slide menu without popping it up: a test sets the selection, builds a menu for one
// clicked slide, finds an entry by its title and hands it to run(). Whether the menu acts on one
// slide or on the group depends on the clicked slide being part of a selection of several, so the
// tests set the selection before they build the menu. The entries are found by their Vietnamese
// titles, and a changed title makes named() return null.
QStringList menuTitles(const QMenu& menu) {
    QStringList out;
    for (const QAction* action : menu.actions())
        if (!action->isSeparator())
            out << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" ✗"));
    return out;
}

// Searches depth first, so an entry inside a submenu such as "Zoom vào" is found by its title
// alone. When a title occurs twice the first one met wins, and a parent is tested before its
// children.
const QAction* named(const QMenu& menu, const QString& title) {
    for (const QAction* action : menu.actions()) {
        if (action->text() == title) return action;
        if (action->menu())
            if (const QAction* inner = named(*action->menu(), title)) return inner;
    }
    return nullptr;
}

} // namespace

class SlideMenuTest : public QObject {
    Q_OBJECT

  private slots:
    void titles_data() {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<int>("clicked");
        QTest::addColumn<bool>("withTexts");
        QTest::addColumn<bool>("withOwnDuration");
        QTest::addColumn<QStringList>("expected");
        const QStringList single{QStringLiteral("Xem slide này"), QStringLiteral("Chuyển động"),
                                 QStringLiteral("Bố cục"),        QStringLiteral("Đặt lại tuỳ chỉnh ✗"),
                                 QStringLiteral("Xoá chữ ✗"),     QStringLiteral("Chọn tất cả"),
                                 QStringLiteral("Xoá slide")};
        QTest::newRow("plain slide") << QList<int>{} << 1 << false << false << single;
        // Slides 0 and 2 are selected and slide 1 is clicked. Lying between two selected slides
        // does not make it part of the group.
        QTest::newRow("outside a group counts as single")
            << QList<int>{0, 2} << 1 << false << false << single;
        QTest::newRow("a one-slide selection is single") << QList<int>{1} << 1 << false << false << single;
        QStringList textsOnly = single;
        // Index 4 is the entry that removes texts and index 3 the reset. Each row lifts the mark
        // from just one of them, which shows that the two are enabled independently.
        textsOnly[4] = QStringLiteral("Xoá chữ");
        // Text layers are not own settings: reset stays off.
        QTest::newRow("text layers only") << QList<int>{} << 1 << true << false << textsOnly;
        QStringList own = single;
        own[3] = QStringLiteral("Đặt lại tuỳ chỉnh");
        QTest::newRow("own duration") << QList<int>{} << 1 << false << true << own;
        QTest::newRow("one of three selected")
            << QList<int>{0, 1, 2} << 1 << false << false
            << QStringList{
                   QStringLiteral("Xem slide này"),       QStringLiteral("Chuyển động (3 slide)"),
                   QStringLiteral("Bố cục (3 slide)"),    QStringLiteral("Đặt lại tuỳ chỉnh của 3 slide"),
                   QStringLiteral("Xoá chữ của 3 slide"), QStringLiteral("Chọn tất cả"),
                   QStringLiteral("Xoá 3 slide")};
    }
    void titles() {
        QFETCH(QList<int>, selected);
        QFETCH(int, clicked);
        QFETCH(bool, withTexts);
        QFETCH(bool, withOwnDuration);
        QFETCH(QStringList, expected);
        test::ModelFixture fixture;
        const auto ids = fixture.addPhotos("ABCD");
        AppModel& model = fixture.model();
        // The clicked slide alone is changed, so in the single rows the enabled entries must come
        // from that slide's own state.
        model.update(ids[clicked], [&](SlideItem& item) {
            if (withTexts) item.texts.emplace_back();
            if (withOwnDuration) item.duration = 2;
        });
        std::set<Uuid> chosen;
        for (int i : selected)
            chosen.insert(ids[i]);
        // With nothing selected front() has no element to give, so the primary is cleared instead.
        model.setSelectedID(selected.isEmpty() ? std::nullopt : std::optional(ids[selected.front()]));
        model.setSelectedIDs(chosen);
        SlideMenu menu(model, ids[clicked]);
        QCOMPARE(menuTitles(menu), expected);
    }

    void editsReachTheSlideOrTheGroup_data() {
        QTest::addColumn<bool>("group");
        QTest::newRow("single") << false;
        QTest::newRow("group of three") << true;
    }
    void editsReachTheSlideOrTheGroup() {
        QFETCH(bool, group);
        test::ModelFixture fixture;
        const auto ids = fixture.addPhotos("ABCD");
        AppModel& model = fixture.model();
        model.setSelectedID(ids[0]);
        model.setSelectedIDs(group ? std::set<Uuid>{ids[0], ids[1], ids[2]} : std::set<Uuid>{ids[0]});
        // In the group row the clicked slide 1 is not the primary, slide 0. In the single row
        // slide 3 lies outside the selection. A menu that acted on the primary would fail both.
        const Uuid clicked = group ? ids[1] : ids[3];
        SlideMenu menu(model, clicked);
        menu.run(named(menu, QStringLiteral("Zoom vào")));
        for (int i = 0; i < 4; ++i) {
            // Group: slides 0 to 2 change and slide 3 stays automatic. Single: slide 3 changes and
            // the selected slide 0 does not.
            const bool reached = group ? i < 3 : i == 3;
            QCOMPARE(model.items()[i].motion, reached ? MotionChoice::zoomIn : MotionChoice::automatic);
        }
    }

    void groupResetIsOneUndoStep() {
        test::ModelFixture fixture;
        const auto ids = fixture.addPhotos("ABC");
        AppModel& model = fixture.model();
        model.updateAll([](SlideItem& item) {
            item.duration = 3;
            item.layout = LayoutChoice::fit;
            item.texts.emplace_back();
        });
        // Time has to pass here, or the reset could join the setup edit into one undo step and the
        // undo below would take back both.
        fixture.clock.advance(std::chrono::milliseconds(5000));
        const auto before = model.items();
        model.selectAll();
        SlideMenu menu(model, ids[0]);
        // Created after the setup, so the one signal counted is the reset's: three slides change,
        // yet the preview is rebuilt once.
        QSignalSpy rebuilt(&model, &AppModel::previewKeyModified);
        menu.run(named(menu, QStringLiteral("Đặt lại tuỳ chỉnh của 3 slide")));
        QCOMPARE(rebuilt.count(), 1);
        for (const auto& item : model.items()) {
            QVERIFY(!item.hasOverrides());
            QCOMPARE(item.texts.size(), std::size_t{1}); // reset keeps the text
        }
        model.undo();
        QCOMPARE(model.items(), before);
    }

    void deletingAnUnselectedSlideDeletesOnlyIt() {
        test::ModelFixture fixture;
        const auto ids = fixture.addPhotos("ABCD");
        AppModel& model = fixture.model();
        model.setSelectedID(ids[0]);
        model.setSelectedIDs({ids[0], ids[1]});
        SlideMenu menu(model, ids[3]);
        // The plain title is itself part of the check: with two slides selected, a menu acting on
        // them would carry a count in this entry and named() would find nothing.
        menu.run(named(menu, QStringLiteral("Xoá slide")));
        QCOMPARE(test::order(model), std::string("ABC"));
    }

    void openShowsTheSlideInTheEditWorkspace() {
        test::ModelFixture fixture;
        const auto ids = fixture.addPhotos("ABC");
        AppModel& model = fixture.model();
        model.setWorkspace(Workspace::grid);
        SlideMenu menu(model, ids[2]);
        menu.run(named(menu, QStringLiteral("Xem slide này")));
        QCOMPARE(model.selectedIDs(), std::set<Uuid>{ids[2]});
        QCOMPARE(model.workspace(), Workspace::edit);
        QCOMPARE(model.currentSlide(), std::optional(2));
    }
};

// Runs the private slots as tests. The moc file is included below it because the test class is
// declared in a source file.
QTEST_MAIN(SlideMenuTest)
#include "SlideMenuTest.moc"
