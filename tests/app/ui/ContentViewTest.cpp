// SPDX-License-Identifier: GPL-3.0-or-later
// The window's content: which workspace and panels show, the split sizes, the
// title with its unsaved mark.
#include <QSplitter>
#include <QStackedWidget>
#include <QTest>

#include "app/ui/AudioInspector.h"
#include "app/ui/AudioPanel.h"
#include "app/ui/BrowserPanel.h"
#include "app/ui/ContentView.h"
#include "app/ui/GridPanel.h"
#include "app/ui/InspectorPanel.h"
#include "app/ui/TimelinePanel.h"
#include "app/ui/ViewerPanel.h"
#include "engine/util/FileUrl.h"
#include "tests/app/support/WindowFixture.h"

using namespace velmora;
using velmora::test::WindowFixture;

namespace {

// The panels on screen, by initial: B browser, V viewer, I inspector, T timeline,
// G grid, A audio panel, N audio inspector.
QString visiblePanels(ContentView& content) {
    // The letters come out in the order of this table, so the expected strings must list them in
    // the same order.
    QString shown;
    const std::pair<QChar, QWidget*> panels[] = {
        {'B', content.browser()}, {'V', content.viewer()},     {'I', content.inspector()},
        {'T', content.timeline()}, {'G', content.grid()},      {'A', content.audioPanel()},
        {'N', content.audioInspector()}};
    for (const auto& [letter, panel] : panels)
        if (panel->isVisible()) shown += letter;
    return shown;
}

} // namespace

// The tests drive the window through the model and the settings, and then read sizes and
// visibility from its ContentView. Events are processed in between where a layout has to settle
// first.
class ContentViewTest : public QObject {
    Q_OBJECT

  private slots:
    void workspacesAndPanels_data() {
        QTest::addColumn<int>("workspace");
        QTest::addColumn<bool>("browser");
        QTest::addColumn<bool>("inspector");
        QTest::addColumn<bool>("timeline");
        QTest::addColumn<QString>("shown");

        // The enum travels through the table as int, which Qt's meta type system already knows,
        // and is cast back in the test.
        const int edit = int(Workspace::edit), grid = int(Workspace::grid), audio = int(Workspace::audio);
        QTest::newRow("edit, everything") << edit << true << true << true << "BVIT";
        QTest::newRow("edit, the viewer alone") << edit << false << false << false << "V";
        QTest::newRow("edit without the inspector") << edit << true << false << true << "BVT";
        // All three panel settings are on here, yet none of those panels shows: the settings count
        // only in the edit workspace.
        QTest::newRow("the grid whatever the settings") << grid << true << true << true << "G";
        QTest::newRow("audio whatever the settings") << audio << false << true << false << "AN";
    }

    void workspacesAndPanels() {
        QFETCH(int, workspace);
        QFETCH(bool, browser);
        QFETCH(bool, inspector);
        QFETCH(bool, timeline);
        WindowFixture f;
        QVERIFY(f.show());
        // Goes to the grid first, so the settings change while the edit panels are out of sight
        // and must take effect on the way back.
        f.model().setWorkspace(Workspace::grid);
        f.settings().setValue("showBrowser", browser);
        f.settings().setValue("showInspector", inspector);
        f.settings().setValue("showTimeline", timeline);
        f.model().setWorkspace(Workspace(workspace));
        QCoreApplication::processEvents();
        ContentView& content = f.window().content();
        QTEST(visiblePanels(content), "shown");
        // With the timeline hidden the viewer is alone in the window and must still keep the
        // minimum height of the top row.
        if (visiblePanels(content) == "V") QVERIFY(content.viewer()->height() >= ContentView::topRowMinHeight);
    }

    void idealSizesAtTheFirstShow() {
        WindowFixture f;
        QVERIFY(f.show());
        QCOMPARE(f.window().size(), QSize(1480, 900));
        ContentView& content = f.window().content();
        QCOMPARE(content.browser()->width(), ContentView::browserIdealWidth);
        QCOMPARE(content.inspector()->width(), ContentView::inspectorIdealWidth);
        QCOMPARE(content.timeline()->height(), ContentView::timelineIdealHeight);
        // What the two side panels leave over, less 2 px for the two splitter handles: 828 in a
        // content 1480 wide.
        QCOMPARE(content.viewer()->width(), content.width() - 310 - 340 - 2);
        f.model().setWorkspace(Workspace::audio);
        QCoreApplication::processEvents();
        QCOMPARE(content.audioInspector()->width(), ContentView::inspectorIdealWidth);

        // The content never gets smaller than its minimum.
        f.window().resize(800, 500);
        QCoreApplication::processEvents();
        QVERIFY(content.width() >= 1120 && content.height() >= 680);
    }

    // A width the person dragged comes back when a hidden panel is shown again.
    void draggedWidthsSurviveHiding() {
        WindowFixture f;
        QVERIFY(f.show());
        ContentView& content = f.window().content();
        QList<int> sizes = content.editColumns()->sizes();
        // The browser grows from 310 to 420 and the viewer gives up the same 110. With the sum
        // unchanged the splitter has nothing to share out, so the 420 is kept exactly.
        sizes[0] = 420;
        sizes[1] -= 110;
        content.editColumns()->setSizes(sizes);
        QCOMPARE(content.browser()->width(), 420);
        f.settings().setValue("showBrowser", false);
        // Events are processed between the two changes, so the panel is really hidden before it is
        // asked for again.
        QCoreApplication::processEvents();
        f.settings().setValue("showBrowser", true);
        QCoreApplication::processEvents();
        QCOMPARE(content.browser()->width(), 420);
    }

    // The minimum height follows the card's width: 56 px more width adds 32 px of height, about
    // nine sixteenths of it.
    void timelineHoldsOneCard_data() {
        QTest::addColumn<double>("cardWidth");
        QTest::addColumn<int>("minimumHeight");
        QTest::newRow("the default card") << 144.0 << 221;
        QTest::newRow("a wide card, past the ideal height") << 200.0 << 253;
    }

    void timelineHoldsOneCard() {
        QFETCH(double, cardWidth);
        WindowFixture f;
        f.model().setTimelineCardWidth(cardWidth);
        // minimumHeight() is a property and not a laid-out size, so the window need not be shown.
        QTEST(f.window().content().timeline()->minimumHeight(), "minimumHeight");
    }

    // The title is the project's name; the unsaved mark follows saving and undoing.
    void titleAndUnsavedMark() {
        WindowFixture f;
        QVERIFY(f.show());
        // windowTitle() returns the text with its [*] placeholder, which Qt replaces on screen
        // according to isWindowModified().
        QCOMPARE(f.window().windowTitle(), QStringLiteral("Chưa đặt tên[*]"));
        QVERIFY(!f.window().isWindowModified());
        f.addPhotos(2);
        QVERIFY(f.window().isWindowModified());
        // The accents and the space must survive the trip through the file URL, and the title
        // drops the extension.
        const QString path = f.folder.filePath("Đà Lạt.velmora");
        f.model().write(slideengine::fileUrlFromPath(path.toStdString()));
        QCOMPARE(f.window().windowTitle(), QStringLiteral("Đà Lạt[*]"));
        QVERIFY(!f.window().isWindowModified());
        f.pause();
        f.model().removeAll();
        QVERIFY(f.window().isWindowModified());
        // Undoing leads back to the state that was saved, so the mark has to go away again; it
        // would stay if each change, undo included, simply set it.
        f.model().undo();
        QVERIFY(!f.window().isWindowModified());
    }
};

QTEST_MAIN(ContentViewTest)
#include "ContentViewTest.moc"
