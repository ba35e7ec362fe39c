// SPDX-License-Identifier: GPL-3.0-or-later
// The window's toolbar on a real model with the scripted desktop: the music icon by
// workspace and music, the panel switches from each workspace, the project settings,
// the title it adds to the selected slide, and when export can be asked for.
#include <QSignalSpy>
#include <QTest>

#include "app/kit/ToolbarIcon.h"
#include "app/ui/SettingKeys.h"
#include "app/ui/WindowToolbar.h"
#include "tests/app/support/TestPrinters.h"
#include "tests/app/support/WindowFixture.h"

using namespace velmora;
using velmora::test::WindowFixture;

// Clicks the toolbar's icons in a shown window and checks what changes in the model, the settings
// and the calls recorded by the scripted desktop. Each test first sets workspace, music, selection
// or panel settings, then checks the icon's state, clicks it and reads the result at once, so the
// icons have to follow the model and settings without a pass of the event loop. A fresh fixture is
// built before each test function and data row, so none sees another's changes. The metatype
// declaration lets a Workspace be a column of the data tables.
Q_DECLARE_METATYPE(velmora::Workspace)

namespace {

// Sends a real mouse press and release to the middle of the icon instead of calling a slot, so a
// disabled icon ignores it as it would for a user.
void click(ToolbarIcon* icon) {
    QTest::mouseClick(icon, Qt::LeftButton, {}, icon->rect().center());
}

} // namespace

class WindowToolbarTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls this before each test function and also before each row of its data, and a
    // failed check here skips that test.
    void init() {
        m_window = std::make_unique<WindowFixture>();
        QVERIFY(m_window->show());
    }
    // Destroys the window before the next init. Without this the assignment there would build the
    // new fixture while the old one was still alive.
    void cleanup() { m_window.reset(); }

    void theToolbarStaysPut() {
        WindowToolbar& bar = m_window->window().toolbar();
        QVERIFY(!bar.isMovable());
        // Keeps a right click on the bar from reaching the main window, whose standard menu could
        // hide the toolbar.
        QCOMPARE(bar.contextMenuPolicy(), Qt::PreventContextMenu);
        QCOMPARE(bar.importIcon()->toolTip(), QStringLiteral("Nhập thư mục ảnh (Ctrl+I)"));
        QCOMPARE(bar.gridIcon()->toolTip(), QStringLiteral("Lưới slide (Ctrl+2)"));
        QCOMPARE(bar.exportIcon()->toolTip(), QStringLiteral("Xuất video (Ctrl+E)"));
        QVERIFY(bar.exportIcon()->isStandalone());
        QVERIFY(!bar.musicIcon()->isStandalone());
        click(bar.importIcon());
        // One click must ask for a folder exactly once; the scripted desktop records the call
        // instead of opening a dialog.
        QVERIFY(m_window->desktop.calls.filter(QStringLiteral("chooseFolder")).size() == 1);
    }

    void theMusicIcon_data() {
        QTest::addColumn<Workspace>("workspace");
        QTest::addColumn<bool>("music");
        QTest::addColumn<QString>("help");
        QTest::addColumn<bool>("active");
        QTest::addColumn<Workspace>("after");
        QTest::addColumn<bool>("asks");
        // The help text depends only on whether there is music, the active state only on whether
        // the workspace is audio. The two texts also name different shortcuts, so they must change
        // along with the menu's keys.
        const QString choose = QStringLiteral("Chọn nhạc nền (Ctrl+Shift+M)");
        const QString details = QStringLiteral("Chi tiết âm thanh (Ctrl+3)");
        // In the audio workspace the icon leads back to edit with or without music. Elsewhere it
        // opens audio if there is music, and otherwise asks for a file and stays where it is.
        QTest::newRow("audio without music: back to edit")
            << Workspace::audio << false << choose << true << Workspace::edit << false;
        QTest::newRow("audio with music: back to edit")
            << Workspace::audio << true << details << true << Workspace::edit << false;
        QTest::newRow("edit without music: the chooser, staying")
            << Workspace::edit << false << choose << false << Workspace::edit << true;
        QTest::newRow("grid without music: the chooser, staying")
            << Workspace::grid << false << choose << false << Workspace::grid << true;
        QTest::newRow("edit with music: to audio")
            << Workspace::edit << true << details << false << Workspace::audio << false;
        QTest::newRow("grid with music: to audio")
            << Workspace::grid << true << details << false << Workspace::audio << false;
    }

    void theMusicIcon() {
        QFETCH(Workspace, workspace);
        QFETCH(bool, music);
        QFETCH(QString, help);
        QFETCH(bool, active);
        QFETCH(Workspace, after);
        QFETCH(bool, asks);
        AppModel& model = m_window->model();
        // The model takes the music as the text of a file URL, not as a path. The test writes no
        // such file: for the icon it is enough that music is set.
        if (music)
            model.setMusic(QUrl::fromLocalFile(m_window->folder.filePath(QStringLiteral("song.m4a")))
                               .toString()
                               .toStdString());
        // Set after the music, so the row's workspace is the one in force at the click.
        model.setWorkspace(workspace);
        ToolbarIcon* icon = m_window->window().toolbar().musicIcon();
        QCOMPARE(icon->toolTip(), help);
        QCOMPARE(icon->accessibleName(), help);
        QCOMPARE(icon->isActive(), active);
        const auto callsBefore = m_window->desktop.calls.size();
        click(icon);
        QCOMPARE(model.workspace(), after);
        // Counts all desktop calls, not just those of one name, so the rows that expect no
        // question fail on a dialog of any kind.
        QCOMPARE(m_window->desktop.calls.size() > callsBefore, asks);
    }

    void panelSwitches_data() {
        QTest::addColumn<Workspace>("workspace");
        QTest::addColumn<bool>("shown");
        // Outside edit a switch is inactive even when its panel's setting is on, because the panel
        // isn't on screen there.
        QTest::addColumn<bool>("activeBefore");
        QTest::addColumn<bool>("shownAfter");
        QTest::newRow("edit, shown: hides") << Workspace::edit << true << true << false;
        QTest::newRow("edit, hidden: shows") << Workspace::edit << false << false << true;
        QTest::newRow("grid, hidden: back to edit with it shown")
            << Workspace::grid << false << false << true;
        // Here the click must not toggle. From grid with the setting true the icon is inactive,
        // and after the click the workspace is edit and the setting still true; a plain toggle
        // would store false and hide the panel the user asked for.
        QTest::newRow("grid, shown: back to edit, still shown") << Workspace::grid << true << false << true;
        QTest::newRow("audio, shown: back to edit, still shown") << Workspace::audio << true << false << true;
    }

    void panelSwitches() {
        QFETCH(Workspace, workspace);
        QFETCH(bool, shown);
        QFETCH(bool, activeBefore);
        QFETCH(bool, shownAfter);
        WindowToolbar& bar = m_window->window().toolbar();
        const std::pair<ToolbarIcon*, QLatin1StringView> switches[] = {
            {bar.browserToggle(), SettingKey::showBrowser},
            {bar.timelineToggle(), SettingKey::showTimeline},
            {bar.inspectorToggle(), SettingKey::showInspector},
        };
        // Workspace and setting are set again on each pass, as the click before has already moved
        // the window to edit.
        for (const auto& [icon, key] : switches) {
            m_window->model().setWorkspace(workspace);
            m_window->settings().setValue(key, shown);
            QCOMPARE(icon->isActive(), activeBefore);
            click(icon);
            QCOMPARE(m_window->model().workspace(), Workspace::edit);
            QCOMPARE(m_window->settings().boolValue(key, true), shownAfter);
            QCOMPARE(icon->isActive(), shownAfter);
        }
    }

    void theGridIcon_data() {
        QTest::addColumn<Workspace>("workspace");
        QTest::addColumn<Workspace>("after");
        QTest::newRow("edit to grid") << Workspace::edit << Workspace::grid;
        QTest::newRow("audio to grid") << Workspace::audio << Workspace::grid;
        // Leaving the grid goes to edit, not to the workspace it was opened from: audio, grid,
        // then edit.
        QTest::newRow("grid back to edit") << Workspace::grid << Workspace::edit;
    }

    void theGridIcon() {
        QFETCH(Workspace, workspace);
        QFETCH(Workspace, after);
        m_window->model().setWorkspace(workspace);
        ToolbarIcon* icon = m_window->window().toolbar().gridIcon();
        QCOMPARE(icon->isActive(), workspace == Workspace::grid);
        click(icon);
        QCOMPARE(m_window->model().workspace(), after);
    }

    void projectSettingsShowTheInspectorsProjectTab() {
        AppModel& model = m_window->model();
        // Starts from grid with the inspector hidden, so the one click has to switch the
        // workspace, pick the tab and show the panel.
        model.setWorkspace(Workspace::grid);
        m_window->settings().setValue(SettingKey::showInspector, false);
        click(m_window->window().toolbar().settingsIcon());
        QCOMPARE(model.workspace(), Workspace::edit);
        QCOMPARE(model.inspectorTab(), InspectorTab::project);
        QCOMPARE(m_window->settings().boolValue(SettingKey::showInspector, false), true);
    }

    void eachTitleClickAddsOneMoreTitle() {
        AppModel& model = m_window->model();
        ToolbarIcon* icon = m_window->window().toolbar().titleIcon();
        QVERIFY(!icon->isEnabled());
        // With no slide and no selection the click must do nothing; the icon is enabled only once
        // a slide is selected.
        click(icon);
        const auto ids = m_window->addPhotos(2);
        // The second slide is selected, so the checks below can tell that titles go to the
        // selection and not simply to the first slide.
        model.select(ids[1], false, false, false);
        QVERIFY(icon->isEnabled());
        model.setWorkspace(Workspace::grid);
        model.setInspectorTab(InspectorTab::project);
        m_window->settings().setValue(SettingKey::showInspector, false);
        // Edits close together in time are joined into one undo step. This pause parts the first
        // title from the added photos, and the one between the clicks parts the two titles;
        // without them the count at the end could be too low.
        m_window->pause();
        const auto stepsBefore = model.undoStack().size();
        click(icon);
        m_window->pause();
        click(icon);
        // Taken only after both clicks, since an edit may replace or move the items and leave an
        // earlier reference dangling.
        const auto& layers = model.items().at(1).texts;
        QCOMPARE(layers.size(), std::size_t(2));
        QVERIFY(model.items().at(0).texts.empty());
        QVERIFY(layers[0].id != layers[1].id);
        for (const auto& layer : layers) {
            QCOMPARE(layer.text, std::string("Tiêu đề"));
            QCOMPARE(layer.font, std::string("Avenir Next"));
            QVERIFY(layer.bold);
            QCOMPARE(layer.size, 0.11);
            QVERIFY(layer.color == (slideengine::RGBAColor{1, 1, 1, 1}));
            QVERIFY(layer.anchor == slideengine::OverlayAnchor::center);
            QVERIFY(layer.shadow);
            QVERIFY(!layer.outline);
            QVERIFY(!layer.background);
            // The background colour has its default even while the background itself is off.
            QVERIFY(layer.backgroundColor == slideengine::RGBAColor::barDark());
            QVERIFY(layer.effect == slideengine::TextEffect::zoomIn);
            QCOMPARE(layer.delay, 0.3);
        }
        // The click also leaves the grid, picks the slide tab and shows the inspector, but none of
        // that may count as an undo step: with 3 steps before, two clicks must give 5.
        QCOMPARE(model.workspace(), Workspace::edit);
        QCOMPARE(model.inspectorTab(), InspectorTab::slide);
        QVERIFY(m_window->settings().boolValue(SettingKey::showInspector, false));
        QCOMPARE(model.undoStack().size(), stepsBefore + 2); // one step per title
    }

    void exportNeedsSlidesAndNoExportRunning() {
        ToolbarIcon* icon = m_window->window().toolbar().exportIcon();
        QVERIFY(!icon->isEnabled());
        m_window->addPhotos(1);
        QVERIFY(icon->isEnabled());
        QSignalSpy asked(&m_window->model(), &AppModel::showExportChanged);
        click(icon);
        QVERIFY(m_window->model().showExport());
        // The form is closed first, so that the icon's state below depends on the running export
        // alone.
        m_window->model().setShowExport(false);
        m_window->model().setIsExporting(true);
        QVERIFY(!icon->isEnabled());
        m_window->model().setIsExporting(false);
        QVERIFY(icon->isEnabled());
    }

  private:
    // Owned by the test object but only set between init and cleanup; it is null outside them.
    std::unique_ptr<WindowFixture> m_window;
};

QTEST_MAIN(WindowToolbarTest)
#include "WindowToolbarTest.moc"
