// SPDX-License-Identifier: GPL-3.0-or-later
// The whole way a newcomer goes, in the real window on a real X display: an empty
// start, a folder of photos (landscape, portrait, HEIC, one stored sideways), edits on
// the strip with undo and redo, the project's style, music, a title and a logo, playing
// and seeking in the viewer, the grid and audio workspaces, an export to a Vietnamese
// file name, and a quit and new starts that bring the project back. Each step leaves a
// screenshot; the steps run in order on one program.
#include <algorithm>
#include <cmath>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainterPath>
#include <QProgressBar>
#include <QScopeGuard>
#include <QTest>

#include "app/kit/ElidedLabel.h"
#include "app/kit/HeaderPopup.h"
#include "app/kit/IconButton.h"
#include "app/kit/InspectorButton.h"
#include "app/kit/InspectorPicker.h"
#include "app/kit/InspectorSegmented.h"
#include "app/kit/PlayButton.h"
#include "app/kit/ProSlider.h"
#include "app/kit/Theme.h"
#include "app/kit/ValueSlider.h"
#include "app/model/AppModel.h"
#include "app/model/ApplicationIdentity.h"
#include "app/model/TimeFormat.h"
#include "app/ui/AudioPanel.h"
#include "app/ui/BrowserGrid.h"
#include "app/ui/BrowserPanel.h"
#include "app/ui/ChannelLane.h"
#include "app/ui/ContentView.h"
#include "app/ui/ExportDialog.h"
#include "app/ui/ExportProgressView.h"
#include "app/ui/ExportSheet.h"
#include "app/ui/GridArea.h"
#include "app/ui/GridCards.h"
#include "app/ui/GridPanel.h"
#include "app/ui/InspectorPanel.h"
#include "app/ui/InspectorTabButton.h"
#include "app/ui/LogoSection.h"
#include "app/ui/MainWindow.h"
#include "app/ui/PlayerView.h"
#include "app/ui/ProjectInspector.h"
#include "app/ui/ScrubBar.h"
#include "app/ui/SlideInspector.h"
#include "app/ui/SlideTextSection.h"
#include "app/ui/StatusAlert.h"
#include "app/ui/TextLayerEditor.h"
#include "app/ui/ThumbnailCache.h"
#include "app/ui/TimelinePanel.h"
#include "app/ui/TimelineStrip.h"
#include "app/ui/TransitionPicker.h"
#include "app/ui/TransportBar.h"
#include "app/ui/VietnameseQtTexts.h"
#include "app/ui/ViewerPanel.h"
#include "app/ui/WindowSheets.h"
#include "engine/model/Preset.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/core/ThreadPool.h"
#include "engine/testing/MediaInspector.h"
#include "engine/testing/TestAssetGenerator.h"
#include "engine/util/FileUrl.h"
#include "tests/app/support/Journey.h"

using namespace velmora;
using velmora::test::Journey;

namespace {

const QString kExportName = QStringLiteral("Kỷ niệm Đà Lạt");
const QString kTitle = QStringLiteral("Đà Lạt · Hội An");

// The screenshots go where VELMORA_SCREENSHOTS says, else beside the test program.
QString screenshotFolder() {
    const QString chosen = qEnvironmentVariable("VELMORA_SCREENSHOTS");
    if (!chosen.isEmpty()) return chosen;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("journey-screenshots"));
}

// Share of near-white pixels in a band of the middle half of the picture, rows from
// `top` to `bottom` as fractions of the height.
double whiteShare(const QImage& image, double top, double bottom) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    int white = 0, all = 0;
    for (int y = int(top * rgb.height()); y < int(bottom * rgb.height()); ++y)
        for (int x = rgb.width() / 4; x < rgb.width() * 3 / 4; ++x) {
            const QRgb p = rgb.pixel(x, y);
            white += qRed(p) > 225 && qGreen(p) > 225 && qBlue(p) > 225;
            ++all;
        }
    return all ? double(white) / all : 0;
}

// Types as a person does: plain letters as keys, Vietnamese letters as an input
// method commits them.
void type(QWidget* field, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClicks(field, QString(c));
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            QApplication::sendEvent(field, &commit);
        }
    }
}

// Opens a popup button's menu with a click and clicks the item named `title`.
bool chooseFromMenu(QWidget* button, QMenu* menu, const QString& title) {
    Journey::click(button);
    if (!QTest::qWaitFor([&] { return menu->isVisible(); }, 5000)) return false;
    for (QAction* action : menu->actions()) {
        if (action->text() != title) continue;
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
        return QTest::qWaitFor([&] { return !menu->isVisible(); }, 5000);
    }
    menu->hide();
    return false;
}

} // namespace

class JourneyTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Journey> j;
    QImage viewerFrame; // the viewer's picture at about 1 s
    double viewerTime = 0;
    double total = 0;

    ContentView& content() { return j->window().content(); }

    // Every photo's browser thumbnail has arrived.
    bool thumbnailsShown() {
        ThumbnailCache& cache = j->app().thumbnails();
        const int pixel = content().browser()->grid()->maxPixel();
        return QTest::qWaitFor(
            [&] {
                for (const auto& url : j->photoUrls)
                    if (cache.peek(url, pixel).isNull()) return false;
                return true;
            },
            60'000);
    }

  private slots:
    void initTestCase() {
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            QSKIP("No X display: the journey runs the real window under xvfb-run (install xvfb and xauth)");
        j = std::make_unique<Journey>(screenshotFolder());
        qInfo("screenshots in %s", qPrintable(j->shotsFolder));
    }

    // No autosave: the empty browser; Ctrl+I answers the folder chooser, the browser
    // fills and, the timeline being empty, every photo becomes a slide; the thumbnails
    // stand upright, the sideways-stored one included.
    void openFolder() {
        j->stalls.begin(QStringLiteral("1 thư mục ảnh"));
        QVERIFY(j->launch());
        BrowserPanel& browser = *content().browser();
        QVERIFY(j->model().items().empty());
        QVERIFY(browser.emptyState()->isVisible());
        QWidget* open = j->findNamed(QStringLiteral("Mở thư mục ảnh (Ctrl+I)"));
        QVERIFY(open);
        j->shoot(QStringLiteral("1-empty"));

        j->desktop.folders.push_back(j->photoFolder);
        j->press(Qt::Key_I, Qt::ControlModifier);
        QCOMPARE(j->desktop.calls.value(0), QStringLiteral("chooseFolder|Chọn thư mục ảnh"));
        QVERIFY(QTest::qWaitFor([&] { return j->model().items().size() == 6; }, 30'000));
        QCOMPARE(j->model().browserImages().size(), std::size_t(6));
        QVERIFY(!browser.emptyState()->isVisible());

        QVERIFY(thumbnailsShown());
        j->stalls.end();
        ThumbnailCache& cache = j->app().thumbnails();
        const int pixel = browser.grid()->maxPixel();
        const auto& specs = slideengine::TestAssetGenerator::specs();
        for (std::size_t i = 0; i < specs.size(); ++i) {
            const QImage thumb = cache.peek(j->photoUrls[i], pixel);
            const QString name = QString::fromStdString(specs[i].file);
            // The shape of the upright photo, and its "up" marker in the top band.
            QVERIFY2((thumb.width() > thumb.height()) == (specs[i].width > specs[i].height) ||
                         specs[i].width == specs[i].height,
                     qPrintable(name));
            QVERIFY2(whiteShare(thumb, 0.05, 0.2) > 2 * whiteShare(thumb, 0.8, 0.95) + 0.005,
                     qPrintable(name));
        }
        j->shoot(QStringLiteral("1-browser"));
    }

    // The strip: every photo is already a slide, so "add the unused" has nothing to do;
    // a photo dragged from the browser onto the second card lands before it; Alt+→ moves
    // it on, Delete removes it, Ctrl+Z twice and Ctrl+Shift+Z walk the history, each a
    // step of its own since a person takes longer than the 0.6 s that joins edits.
    void editTheTimeline() {
        j->stalls.begin(QStringLiteral("2 timeline"));
        BrowserPanel& browser = *content().browser();
        TimelineStrip& strip = *content().timeline()->strip();
        const auto p = [&](int i) { return j->photoUrls[std::size_t(i)]; };
        const auto shows = [&](const std::vector<std::string>& urls) {
            return QTest::qWaitFor(
                [&] {
                    const auto& items = j->model().items();
                    const auto& cards = strip.cards();
                    if (items.size() != urls.size() || cards.size() != urls.size()) return false;
                    for (std::size_t i = 0; i < urls.size(); ++i)
                        if (items[i].info.url != urls[i] || cards[i].id != items[i].id) return false;
                    return true;
                },
                10'000);
        };
        QVERIFY(shows({p(0), p(1), p(2), p(3), p(4), p(5)}));
        QVERIFY(!browser.addButton()->isEnabled());

        // The browser's payload, dropped on the second card.
        QMimeData payload;
        const auto path = slideengine::localPathFromUrl(p(5));
        payload.setUrls({QUrl::fromLocalFile(QString::fromStdString(path->string()))});
        const QPoint at = strip.toViewport(strip.cards()[1].rect).center();
        QDragEnterEvent enter(at, Qt::CopyAction, &payload, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(strip.viewport(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &payload, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(strip.viewport(), &move);
        QVERIFY(move.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &payload, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(strip.viewport(), &drop);
        QVERIFY(shows({p(0), p(5), p(1), p(2), p(3), p(4), p(5)}));
        QCOMPARE(j->model().selectedID(), std::optional(j->model().items()[1].id));
        j->shoot(QStringLiteral("2-dropped"));

        QTest::qWait(700);
        j->press(Qt::Key_Right, Qt::AltModifier);
        QVERIFY(shows({p(0), p(1), p(5), p(2), p(3), p(4), p(5)}));
        QTest::qWait(700);
        j->press(Qt::Key_Delete);
        QVERIFY(shows({p(0), p(1), p(2), p(3), p(4), p(5)}));
        QTest::qWait(700);
        j->press(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(shows({p(0), p(1), p(5), p(2), p(3), p(4), p(5)}));
        j->press(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(shows({p(0), p(5), p(1), p(2), p(3), p(4), p(5)}));
        j->press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(shows({p(0), p(1), p(5), p(2), p(3), p(4), p(5)}));
        j->stalls.end();
        j->shoot(QStringLiteral("2-timeline"));
    }

    // The project page: another preset from its menu, the shortest slides from the
    // timing slider, the music from its button. The viewer follows.
    void styleTheProject() {
        j->stalls.begin(QStringLiteral("3 phong cách"));
        InspectorPanel& inspector = *content().inspector();
        j->click(inspector.tab(InspectorTab::project));
        QVERIFY(QTest::qWaitFor([&] { return inspector.projectInspector() != nullptr; }, 5000));
        ProjectInspector& page = *inspector.projectInspector();

        const std::string before = j->model().presetID();
        std::optional<slideengine::Preset> other;
        for (const auto& preset : slideengine::Preset::all())
            if (preset.id != before) {
                other = preset;
                break;
            }
        QVERIFY(other);
        QVERIFY(chooseFromMenu(page.preset(), page.preset()->menu(), QString::fromStdString(other->name)));
        QCOMPARE(j->model().presetID(), other->id);
        QCOMPARE(content().viewer()->presetPopup()->text(), QString::fromStdString(other->name));

        ProSlider* slider = page.slideDuration()->slider();
        j->click(slider, QPoint(1, slider->QWidget::height() / 2));
        QCOMPARE(j->model().slideDuration(), page.slideDuration()->value());
        QVERIFY(j->model().slideDuration() <= 2);

        j->desktop.openChoices.push_back(j->musicPath);
        j->click(page.chooseMusic());
        QCOMPARE(j->model().musicURL(),
                 std::optional(slideengine::fileUrlFromPath(j->musicPath.toStdString())));
        QVERIFY(QTest::qWaitFor([&] { return j->model().musicDuration().has_value(); }, 30'000));
        QVERIFY(std::abs(*j->model().musicDuration() - 12) < 0.05);
        QVERIFY(QTest::qWaitFor([&] { return !j->model().isBuildingPreview() && j->player().hasItem(); },
                                30'000));
        j->shoot(QStringLiteral("3-project"));

        // A title on slide 1: its card, the slide page, "Tiêu đề", the words committed by
        // an input method as Vietnamese is typed.
        TimelineStrip& strip = *content().timeline()->strip();
        j->click(strip.viewport(), strip.toViewport(strip.cards()[0].rect).center());
        QVERIFY(QTest::qWaitFor([&] { return j->model().selectedID() == j->model().items()[0].id; }, 5000));
        j->click(inspector.tab(InspectorTab::slide));
        QVERIFY(QTest::qWaitFor(
            [&] { return inspector.slideInspector() && inspector.slideInspector()->textSection(); }, 5000));
        SlideTextSection& text = *inspector.slideInspector()->textSection();
        AddTextButton* title = nullptr;
        for (const auto& button : text.addButtons())
            if (button && button->title() == QStringLiteral("Tiêu đề")) title = button;
        QVERIFY(title);
        j->click(title);
        QVERIFY(
            QTest::qWaitFor([&] { return j->model().items()[0].texts.size() == 1 && text.editor(); }, 5000));
        LayerTextField* field = text.editor()->textField();
        j->click(field);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QInputMethodEvent commit;
        commit.setCommitString(kTitle);
        QApplication::sendEvent(field, &commit);
        QCOMPARE(QString::fromStdString(j->model().items()[0].texts[0].text), kTitle);
        j->shoot(QStringLiteral("3-title"));

        // The logo from the project page; the viewer's picture shows its red square at
        // the top right.
        j->click(inspector.tab(InspectorTab::project));
        QVERIFY(QTest::qWaitFor(
            [&] { return inspector.projectInspector() && inspector.projectInspector()->logoSection(); },
            5000));
        j->desktop.openChoices.push_back(j->logoPath);
        j->click(inspector.projectInspector()->logoSection()->chooseButton());
        QVERIFY(j->model().logo());
        QCOMPARE(j->model().logo()->url, slideengine::fileUrlFromPath(j->logoPath.toStdString()));
        // The picture follows once the preview is rebuilt.
        const auto redAtTopRight = [&] {
            const QImage picture = content().viewer()->playerView()->frame();
            int red = 0;
            for (int y = 0; y < picture.height() / 3; ++y)
                for (int x = picture.width() * 2 / 3; x < picture.width(); ++x) {
                    const QRgb pixel = picture.pixel(x, y);
                    red += qRed(pixel) > 170 && qGreen(pixel) < 90 && qBlue(pixel) < 90;
                }
            return red;
        };
        QVERIFY2(QTest::qWaitFor([&] { return redAtTopRight() > 200; }, 30'000),
                 qPrintable(QString::number(redAtTopRight())));
        QVERIFY(QTest::qWaitFor([&] { return !j->model().isBuildingPreview(); }, 30'000));
        j->shoot(QStringLiteral("3-logo"));

        // A transition from the picker: a double click on the tile after slide 1, a kind
        // other than the one it has; the change plays once in the viewer, and Escape
        // closes the picker with the keyboard back in the window.
        TimelineStrip& tiles = *content().timeline()->strip();
        const auto& tile = tiles.cards()[0].tile;
        QVERIFY(tile);
        const QPoint tileCentre = tiles.toViewport(*tile).center();
        QTest::mouseClick(tiles.viewport(), Qt::LeftButton, {}, tileCentre);
        QTest::mouseDClick(tiles.viewport(), Qt::LeftButton, {}, tileCentre);
        TimelinePanel& timeline = *content().timeline();
        QVERIFY(QTest::qWaitFor([&] { return timeline.picker() && timeline.picker()->isVisible(); }, 5000));
        QVERIFY(QTest::qWaitFor([&] { return !j->model().isPlaying(); }, 10'000)); // the tile's own preview
        TransitionPicker& picker = *timeline.picker();
        const auto was = j->model().items()[0].transition;
        std::size_t chosen = 0;
        while (std::optional(slideengine::allTransitionKinds[chosen]) == was)
            ++chosen;
        j->click(picker.cells()[chosen + 1]);
        QCOMPARE(j->model().items()[0].transition, std::optional(slideengine::allTransitionKinds[chosen]));
        QVERIFY(picker.cells()[chosen + 1]->isActive());
        QVERIFY(QTest::qWaitFor([&] { return j->model().isPlaying(); }, 30'000));
        QVERIFY(QTest::qWaitFor([&] { return !j->model().isPlaying() && !j->model().isBuildingPreview(); },
                                30'000));
        j->shoot(QStringLiteral("3-transition"));
        QTest::keyClick(&picker, Qt::Key_Escape);
        QVERIFY(QTest::qWaitFor([&] { return !timeline.picker() || !timeline.picker()->isVisible(); }, 5000));
        QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == &j->window(); }, 5000));
        j->stalls.end();
    }

    // Three seconds of playing: frames arrive, the counter and the bar follow; a click
    // on the scrub bar seeks where it lands.
    void playAndSeek() {
        j->stalls.begin(QStringLiteral("4 xem thử"));
        ViewerPanel& viewer = *content().viewer();
        TransportBar& transport = *viewer.transportBar();
        ScrubBar& scrub = *viewer.scrubBar();
        total = scrub.total();
        QVERIFY(total > 4);
        int frames = 0;
        const auto counting = connect(&j->player(), &EnginePlayer::frameShown, this, [&] { ++frames; });
        // Home: back to the start, wherever the edits left the playhead.
        j->press(Qt::Key_Home);
        QVERIFY(QTest::qWaitFor([&] { return j->model().currentTime() == 0; }, 5000));
        const QString counterBefore = transport.counterText();
        const QString slides = QString::number(j->model().items().size());
        QCOMPARE(counterBefore, QStringLiteral("Slide 1 / ") + slides);

        const double start = j->model().currentTime();
        QElapsedTimer wall;
        j->click(transport.play());
        wall.start();
        QVERIFY(QTest::qWaitFor([&] { return j->model().isPlaying(); }, 5000));
        QTest::qWait(3000);
        j->press(Qt::Key_Space);
        const double elapsed = double(wall.elapsed()) / 1000;
        QVERIFY(QTest::qWaitFor([&] { return !j->model().isPlaying(); }, 5000));
        disconnect(counting);
        // The playhead kept to the wall clock, give or take the start of playing.
        const double played = j->model().currentTime() - start;
        QVERIFY2(played > 2.5 && std::abs(played - elapsed) < 0.5,
                 qPrintable(QStringLiteral("%1 s played in %2 s").arg(played).arg(elapsed)));
        qInfo("%d frames in %.2f s of playing", frames, played);
        QVERIFY2(frames >= 10, qPrintable(QString::number(frames)));
        QVERIFY(transport.counterText() != counterBefore);
        QVERIFY(std::abs(scrub.fraction() - j->model().currentTime() / total) < 0.01);
        j->shoot(QStringLiteral("4-played"));

        // About one second in: of the pixels near it, the one whose time is nearest a
        // frame of the 24 fps export, so that the file holds the picture the viewer drew.
        const auto timeAt = [&](int px) { return total * px / scrub.width(); };
        const auto offFrame = [](double t) { return std::abs(t * 24 - std::round(t * 24)); };
        const int near = int(std::lround(scrub.width() * 1.0 / total));
        int x = near;
        for (int px = near - 3; px <= near + 3; ++px)
            if (offFrame(timeAt(px)) < offFrame(timeAt(x))) x = px;
        j->click(&scrub, QPoint(x, scrub.QWidget::height() / 2));
        const double target = timeAt(x);
        QVERIFY(QTest::qWaitFor([&] { return std::abs(j->model().currentTime() - target) < 1e-3; }, 5000));
        double shownAt = -1;
        connect(&j->player(), &EnginePlayer::frameShown, this,
                [&](const QImage&, double seconds) { shownAt = seconds; });
        QVERIFY(QTest::qWaitFor(
            [&] {
                const auto now = j->player().currentTime();
                return now && std::abs(*now - target) < 0.02 && !viewer.playerView()->frame().isNull() &&
                       std::abs(shownAt - target) < 0.05;
            },
            10'000));
        viewerTime = shownAt;
        viewerFrame = viewer.playerView()->frame().copy();

        // The title shows in the viewer's picture: the picture is the project's frame as
        // the engine draws it, and far from the same frame without the title.
        const auto drawn = [&](bool withTitle) {
            slideengine::Project project = j->model().makeProject();
            project.settings.width = viewerFrame.width();
            project.settings.height = viewerFrame.height();
            if (!withTitle) project.slides.at(0).texts.clear();
            slideengine::FrameRenderer renderer(std::move(project),
                                                std::make_shared<slideengine::ThreadPool>(2));
            slideengine::Image8 frame;
            renderer.drawOutputRgb8(viewerTime, frame);
            return QImage(frame.pixels.data(), frame.width, frame.height, frame.width * 4,
                          QImage::Format_RGBA8888)
                .copy();
        };
        const double titled = test::rgbPsnr(viewerFrame, drawn(true));
        const double untitled = test::rgbPsnr(viewerFrame, drawn(false));
        qInfo("the viewer's picture against the frame drawn with its title: %.1f dB, without: %.1f dB",
              titled, untitled);
        QVERIFY2(titled >= 35 && untitled < titled - 6,
                 qPrintable(QStringLiteral("%1 dB, %2 dB without the title").arg(titled).arg(untitled)));
        QCOMPARE(transport.counterText(), QStringLiteral("Slide 1 / ") + slides);
        j->stalls.end();
        j->shoot(QStringLiteral("4-viewer"));
    }

    // Ctrl+2: the grid shows the same slides in the same order and the same length,
    // no photo left unused; Ctrl+3: the audio workspace, the music's two channels drawn
    // over the video's length; Ctrl+1 goes back.
    void gridAndAudioWorkspaces() {
        j->stalls.begin(QStringLiteral("5 lưới và âm thanh"));
        j->press(Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(j->model().workspace(), Workspace::grid);
        GridPanel& grid = *content().grid();
        QVERIFY(QTest::qWaitFor([&] { return grid.isVisible() && grid.area()->isVisible(); }, 5000));
        const auto& cards = grid.area()->slides();
        QCOMPARE(cards.size(), j->model().items().size());
        for (std::size_t i = 0; i < cards.size(); ++i)
            QCOMPARE(cards[i].id, j->model().items()[i].id);
        QVERIFY(grid.area()->unused().empty());
        QCOMPARE(grid.total(), total);
        QVERIFY2(grid.longSummary().startsWith(QString::number(cards.size()) + QStringLiteral(" slide · ")),
                 qPrintable(grid.longSummary()));
        QVERIFY(QTest::qWaitFor(
            [&] {
                return grid.area()->slotCount() > 0 && grid.area()->shownCount() == grid.area()->slotCount();
            },
            30'000));
        j->shoot(QStringLiteral("5-grid"));

        j->press(Qt::Key_3, Qt::ControlModifier);
        QCOMPARE(j->model().workspace(), Workspace::audio);
        AudioPanel& panel = *content().audioPanel();
        QVERIFY(QTest::qWaitFor([&] { return panel.isVisible() && panel.content()->isVisible(); }, 5000));
        QVERIFY(QTest::qWaitFor([&] { return j->model().musicDetail().has_value(); }, 30'000));
        QCOMPARE(panel.fileName()->text(), QStringLiteral("nhạc.wav"));
        QVERIFY(QTest::qWaitFor([&] { return panel.lanes().size() == 2; }, 5000));
        for (ChannelLane* lane : panel.lanes()) {
            QVERIFY(std::abs(lane->music() - 12) < 0.05);
            QCOMPARE(lane->total(), total);
            QVERIFY(lane->fullWave().boundingRect().height() > 4);
        }
        QCOMPARE(panel.videoLength()->text(), QStringLiteral("Video ") + timecode(total, 30));
        j->stalls.end();
        j->shoot(QStringLiteral("5-audio"));

        j->press(Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(j->model().workspace(), Workspace::edit);
        QVERIFY(QTest::qWaitFor([&] { return content().viewer()->isVisible(); }, 5000));
    }

    // Ctrl+E, a name with Vietnamese letters and a space, the folder from its chooser,
    // 720p at 24 fps; the progress reaches "Xong", the file is what was asked for and
    // its frame matches the viewer's.
    void exportVideo() {
        j->stalls.begin(QStringLiteral("6 xuất video"));
        j->press(Qt::Key_E, Qt::ControlModifier);
        ExportDialog& dialog = j->window().sheets().exportDialog();
        QVERIFY(QTest::qWaitFor([&] { return dialog.isVisible(); }, 5000));
        ExportSheet& sheet = *dialog.sheet();

        QLineEdit* name = sheet.nameField();
        j->click(name);
        name->selectAll();
        QTest::keyClick(name, Qt::Key_Backspace);
        type(name, kExportName);
        QCOMPARE(name->text(), kExportName);

        j->desktop.folders.push_back(j->exportFolder);
        j->click(sheet.folderButton());
        QCOMPARE(sheet.folder(), j->exportFolder);

        InspectorSegmented* quality = sheet.qualityChoice();
        j->click(quality, quality->segmentRect(2).center().toPoint());
        QCOMPARE(j->model().exportQuality(), ExportQuality::sd);
        InspectorSegmented* fps = sheet.fpsChoice();
        j->click(fps, fps->segmentRect(2).center().toPoint());
        QCOMPARE(j->model().exportFPS(), std::int64_t(24));
        j->shoot(QStringLiteral("6-export-sheet"));

        QStringList phases;
        ExportProgressView* progress = nullptr;
        connect(&j->model(), &AppModel::exportPhaseChanged, this, [&] {
            if (progress) phases << progress->phase()->text();
        });
        j->click(sheet.startButton());
        QVERIFY(j->model().isExporting());
        progress = dialog.findChild<ExportProgressView*>();
        QVERIFY(progress);
        QVERIFY(
            QTest::qWaitFor([&] { return progress->isVisible() && progress->bar()->value() > 0; }, 60'000));
        j->shoot(QStringLiteral("6-export-progress"));
        QVERIFY(QTest::qWaitFor([&] { return !j->model().isExporting(); }, 240'000));
        j->stalls.end();
        QVERIFY2(phases.contains(QStringLiteral("Xong")), qPrintable(phases.join(QLatin1Char('|'))));
        QVERIFY(QTest::qWaitFor([&] { return !dialog.isVisible(); }, 5000));

        const QString file = QDir(j->exportFolder).filePath(kExportName + QStringLiteral(".mp4"));
        QVERIFY2(QFileInfo::exists(file), qPrintable(file));
        QCOMPARE(j->desktop.revealed, QStringList{file});
        const auto report = slideengine::MediaInspector::inspect(file.toStdString());
        QCOMPARE(report.width, std::int64_t(1280));
        QCOMPARE(report.height, std::int64_t(720));
        QCOMPARE(report.frameRate, 24.0);
        QCOMPARE(QString::fromStdString(report.videoCodec), QStringLiteral("avc1"));
        QVERIFY(report.hasAudio);
        QCOMPARE(QString::fromStdString(report.audioCodec.value_or("")), QStringLiteral("aac "));
        QVERIFY2(std::abs(report.duration - total) < 0.1, qPrintable(QString::number(report.duration)));

        // The exported frame nearest to the viewer's picture (the viewer draws any time,
        // the file holds whole frames).
        const double nearest = std::round(viewerTime * 24) / 24 + 0.001;
        const auto frames = slideengine::MediaInspector::extractFrames(
            file.toStdString(), {nearest}, j->root.filePath(QStringLiteral("frames")).toStdString());
        QCOMPARE(frames.size(), std::size_t(1));
        const QImage exported(QString::fromStdString(frames[0].string()));
        QVERIFY(!exported.isNull());
        const QImage a = exported.scaledToWidth(960, Qt::SmoothTransformation);
        const QImage b = viewerFrame.scaled(a.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const double psnr = test::rgbPsnr(test::softened(a), test::softened(b));
        qInfo("exported frame against the viewer's: %.1f dB (%.1f dB unsoftened)", psnr, test::rgbPsnr(a, b));
        if (psnr < 35) {
            a.save(QDir(j->shotsFolder).filePath(QStringLiteral("failed-export-1s.png")));
            b.save(QDir(j->shotsFolder).filePath(QStringLiteral("failed-viewer-1s.png")));
            qInfo("viewer frame %dx%d, exported %dx%d", viewerFrame.width(), viewerFrame.height(),
                  exported.width(), exported.height());
        }
        QVERIFY2(psnr >= 35, qPrintable(QStringLiteral("%1 dB at %2 s").arg(psnr).arg(viewerTime)));
    }

    // Ctrl+Q; the next start restores the project as it was, with nothing to report.
    void quitAndComeBack() {
        j->stalls.begin(QStringLiteral("7 thoát và mở lại"));
        const std::vector<SlideItem> items = j->model().items();
        const std::string preset = j->model().presetID();
        const double slideDuration = j->model().slideDuration();
        const auto music = j->model().musicURL();
        const auto logo = j->model().logo();
        QVERIFY(logo);
        QVERIFY(j->quit());
        QVERIFY(QFileInfo::exists(j->root.filePath(QStringLiteral("data/Velmora/autosave.velmora"))));

        QVERIFY(j->launch());
        QCOMPARE(j->model().items(), items);
        QCOMPARE(j->model().presetID(), preset);
        QCOMPARE(j->model().slideDuration(), slideDuration);
        QCOMPARE(j->model().musicURL(), music);
        QCOMPARE(j->model().logo(), logo);
        QCOMPARE(QString::fromStdString(j->model().items()[0].texts.at(0).text), kTitle);
        QVERIFY(!j->model().statusMessage());
        QVERIFY(j->model().undoStack().empty());
        QVERIFY(QTest::qWaitFor([&] { return j->model().browserImages().size() == 6; }, 30'000));
        QVERIFY(QTest::qWaitFor([&] { return j->player().hasItem(); }, 30'000));
        QVERIFY(thumbnailsShown());
        j->stalls.end();
        j->shoot(QStringLiteral("7-restored"));
    }

    // A photo gone between two sessions: the next start says so in an alert over the
    // window, keeps the other slides and leaves the complete version beside the autosave;
    // OK gives the keyboard back to the window.
    void comeBackWithAPhotoGone() {
        j->stalls.begin(QStringLiteral("7 mở lại khi thiếu ảnh"));
        std::vector<SlideItem> items = j->model().items();
        QVERIFY(j->quit());
        const QString gone = QString::fromStdString(slideengine::localPathFromUrl(j->photoUrls[1])->string());
        QVERIFY(QFile::rename(gone, gone + QStringLiteral(".moved")));
        const auto putBack = qScopeGuard([&] { QFile::rename(gone + QStringLiteral(".moved"), gone); });

        QVERIFY(j->launch());
        items.erase(std::remove_if(items.begin(), items.end(),
                                   [&](const SlideItem& item) { return item.info.url == j->photoUrls[1]; }),
                    items.end());
        QCOMPARE(j->model().items(), items);
        const QString message = j->model().statusMessage().value_or(QString());
        QVERIFY2(message.startsWith(QStringLiteral("Thiếu 1 ảnh, đã bỏ khỏi project (02_portrait_2x3")),
                 qPrintable(message));
        const QString marker = QStringLiteral("\n\nBản đầy đủ: ");
        const qsizetype at = message.indexOf(marker);
        QVERIFY(at > 0);
        const QString backup = message.mid(at + marker.size()).section(QLatin1Char('\n'), 0, 0);
        QVERIFY2(QFileInfo::exists(backup), qPrintable(backup));
        QVERIFY(message.endsWith(QStringLiteral("\nMở bằng Ctrl+O khi ảnh đã về chỗ cũ.")));

        QMessageBox* box = nullptr;
        QVERIFY(QTest::qWaitFor(
            [&] {
                box = j->window().sheets().statusAlert().box();
                return box && box->isVisible();
            },
            5000));
        QCOMPARE(box->text(), message);
        j->stalls.end();
        j->shoot(QStringLiteral("7-restore-message"));
        // What a window manager does with a new dialog over its window.
        box->activateWindow();
        QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == box; }, 5000));
        j->press(Qt::Key_Return);
        QVERIFY(QTest::qWaitFor([&] { return !j->model().statusMessage(); }, 5000));
        QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == &j->window(); }, 5000));
    }

    void cleanupTestCase() {
        if (!j) return;
        for (const auto& [name, figures] : j->stalls.steps())
            qInfo("%-24s %6.0f ms, %3d stalls over 16 ms, longest %6.1f ms", qPrintable(name),
                  figures.elapsedMs, figures.stalls, figures.longestMs);
        j.reset();
    }
};

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    setApplicationIdentity();
    Theme::applyTo(application);
    QLocale::setDefault(QLocale(QLocale::Vietnamese, QLocale::Vietnam));
    VietnameseQtTexts texts;
    QApplication::installTranslator(&texts);
    JourneyTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "JourneyTest.moc"
