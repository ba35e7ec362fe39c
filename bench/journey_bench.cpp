// SPDX-License-Identifier: GPL-3.0-or-later
// The journey of the window test, timed on the UI thread: the real window on its real
// services under X (run it under xvfb-run), driven by key presses and clicks. For each
// step, the gaps in the event loop over 16 ms (a visible stall) and the longest gap;
// the baseline is the same window sitting idle for three seconds in the same run.
//
//   xvfb-run -a -s "-screen 0 1600x1000x24" build/release/bench/journey_bench
#include <cstdio>
#include <functional>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include "app/kit/InspectorButton.h"
#include "app/kit/InspectorPicker.h"
#include "app/kit/InspectorSegmented.h"
#include "app/kit/PlayButton.h"
#include "app/kit/ProSlider.h"
#include "app/kit/Theme.h"
#include "app/kit/ValueSlider.h"
#include "app/model/AppModel.h"
#include "app/model/ApplicationIdentity.h"
#include "app/ui/ContentView.h"
#include "app/ui/ExportDialog.h"
#include "app/ui/ExportSheet.h"
#include "app/ui/InspectorPanel.h"
#include "app/ui/InspectorTabButton.h"
#include "app/ui/MainWindow.h"
#include "app/ui/ProjectInspector.h"
#include "app/ui/ScrubBar.h"
#include "app/ui/TimelinePanel.h"
#include "app/ui/TimelineStrip.h"
#include "app/ui/TransitionPicker.h"
#include "app/ui/TransportBar.h"
#include "app/ui/VietnameseQtTexts.h"
#include "app/ui/ViewerPanel.h"
#include "app/ui/WindowSheets.h"
#include "engine/model/Preset.h"
#include "engine/model/TransitionKind.h"
#include "tests/app/support/Journey.h"

using namespace velmora;
using velmora::test::Journey;

namespace {

// Polls the condition while the event loop keeps running, so the window goes on working during the
// wait. Returns false if the time runs out, two minutes unless the caller says otherwise.
bool waitFor(const std::function<bool()>& done, int ms = 120'000) {
    return QTest::qWaitFor(done, ms);
}

// Prints which step did not finish.
bool fails(const char* what) {
    std::fprintf(stderr, "journey_bench: %s did not finish\n", what);
    return false;
}

// Plays the whole journey in one fixed order, since later steps build on the state left by earlier
// ones. A wait that times out ends it with false, and main then prints no table.
bool run(Journey& j) {
    ContentView* content = nullptr;
    // This step has to stay first, because main divides the longest gaps by that of the front
    // entry.
    j.stalls.begin(QStringLiteral("khởi động, cửa sổ đứng yên 3 s"));
    if (!j.launch()) return fails("the first start");
    // Taken after the launch, as there is no window to ask before it.
    content = &j.window().content();
    QTest::qWait(3000);

    j.stalls.begin(QStringLiteral("1 thư mục ảnh"));
    // The answer is queued before the shortcut that asks for a folder; the music and export steps
    // below do the same.
    j.desktop.folders.push_back(j.photoFolder);
    j.press(Qt::Key_I, Qt::ControlModifier);
    // The photo folder holds six pictures, and the checks after the edits and after the restart
    // count on the same six.
    if (!waitFor([&] { return j.model().items().size() == 6; })) return fails("the folder");
    QTest::qWait(1000); // the thumbnails

    j.stalls.begin(QStringLiteral("2 timeline: chuyển, xoá, hoàn tác"));
    TimelineStrip& strip = *content->timeline()->strip();
    // Card rectangles are in the strip's own coordinates, and toViewport turns them into the
    // viewport's, where the click is delivered.
    Journey::click(strip.viewport(), strip.toViewport(strip.cards()[1].rect).center());
    QTest::qWait(700);
    j.press(Qt::Key_Right, Qt::AltModifier);
    QTest::qWait(700);
    j.press(Qt::Key_Delete);
    QTest::qWait(700);
    // A quick hand, not three presses inside one event: each is counted on its own.
    j.press(Qt::Key_Z, Qt::ControlModifier);
    QTest::qWait(150);
    j.press(Qt::Key_Z, Qt::ControlModifier);
    QTest::qWait(150);
    j.press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    // The moves balance out: the delete leaves five slides, the first undo brings back the sixth,
    // the second undoes the shift and the redo repeats it. Model and strip are both checked, since
    // cards can lag behind the data.
    if (!waitFor([&] { return j.model().items().size() == 6 && strip.cards().size() == 6; }))
        return fails("the timeline edits");
    QTest::qWait(500);

    j.stalls.begin(QStringLiteral("3 preset, thời gian, nhạc"));
    InspectorPanel& inspector = *content->inspector();
    Journey::click(inspector.tab(InspectorTab::project));
    ProjectInspector* page = inspector.projectInspector();
    if (!page) return fails("the project page");
    const std::string before = j.model().presetID();
    for (const auto& preset : slideengine::Preset::all()) {
        // Passes over the current preset, so that the choice is a real change. The break at the
        // end of the body stops after the first other one.
        if (preset.id == before) continue;
        Journey::click(page->preset());
        QMenu* menu = page->preset()->menu();
        // The menu must be on screen before its actions have positions that can be clicked.
        if (!waitFor([&] { return menu->isVisible(); }, 5000)) return fails("the preset menu");
        for (QAction* action : menu->actions())
            if (action->text() == QString::fromStdString(preset.name))
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                                  menu->actionGeometry(action).center());
        break;
    }
    ProSlider* slider = page->slideDuration()->slider();
    // One pixel from the left edge, halfway down. The QWidget:: prefix asks for the widget's
    // height in pixels, whatever ProSlider itself may declare under that name.
    Journey::click(slider, QPoint(1, slider->QWidget::height() / 2));
    j.desktop.openChoices.push_back(j.musicPath);
    Journey::click(page->chooseMusic());
    // Waits for the preview build as well as the music, so that its work is counted in this step
    // and not in the next.
    if (!waitFor([&] { return j.model().musicDuration() && !j.model().isBuildingPreview(); }))
        return fails("the music");

    j.stalls.begin(QStringLiteral("3 chuyển cảnh từ bảng chọn"));
    TimelinePanel& timeline = *content->timeline();
    // Worked out once, so the single and the double click land on the same spot. The first card
    // must have a tile, as it is dereferenced.
    const QPoint tile = strip.toViewport(*strip.cards()[0].tile).center();
    QTest::mouseClick(strip.viewport(), Qt::LeftButton, {}, tile);
    QTest::mouseDClick(strip.viewport(), Qt::LeftButton, {}, tile);
    if (!waitFor([&] { return timeline.picker() && timeline.picker()->isVisible(); }, 5000))
        return fails("the transition picker");
    // A preview still playing here would satisfy the wait for the chosen transition's preview
    // further down before that one had begun.
    if (!waitFor([&] { return !j.model().isPlaying(); })) return fails("the tile's preview");
    TransitionPicker& picker = *timeline.picker();
    const auto was = j.model().items()[0].transition;
    std::size_t chosen = 0;
    // Finds the first kind that differs from the current one. If the first slide already uses kind
    // 0, chosen becomes 1 and cell 2 is clicked; otherwise chosen stays 0 and cell 1 is clicked.
    while (std::optional(slideengine::allTransitionKinds[chosen]) == was)
        ++chosen;
    Journey::click(picker.cells()[chosen + 1]);
    // Two waits, first for the start and then for the end: checking the end alone could succeed
    // before playback had started.
    if (!waitFor([&] { return j.model().isPlaying(); }, 30'000)) return fails("the transition preview");
    if (!waitFor([&] { return !j.model().isPlaying() && !j.model().isBuildingPreview(); }))
        return fails("the transition preview's end");
    QTest::keyClick(&picker, Qt::Key_Escape);
    // Closing may hide the picker or remove it altogether, so the pointer is fetched anew and null
    // counts as closed. The picker reference above must not be used after this.
    if (!waitFor([&] { return !timeline.picker() || !timeline.picker()->isVisible(); }, 5000))
        return fails("closing the picker");

    j.stalls.begin(QStringLiteral("4 phát 3 s, tua"));
    ViewerPanel& viewer = *content->viewer();
    Journey::click(viewer.transportBar()->play());
    QTest::qWait(3000);
    j.press(Qt::Key_Space);
    ScrubBar& scrub = *viewer.scrubBar();
    // A click a tenth of the way along the bar, at mid-height.
    Journey::click(&scrub, QPoint(scrub.width() / 10, scrub.QWidget::height() / 2));
    QTest::qWait(500);

    j.stalls.begin(QStringLiteral("5 lưới, âm thanh, sửa"));
    j.press(Qt::Key_2, Qt::ControlModifier);
    QTest::qWait(1000);
    j.press(Qt::Key_3, Qt::ControlModifier);
    QTest::qWait(1000);
    // Goes back to the first view, so the export starts from the same view as the earlier steps.
    j.press(Qt::Key_1, Qt::ControlModifier);
    QTest::qWait(500);

    j.stalls.begin(QStringLiteral("6 xuất video 720p"));
    j.press(Qt::Key_E, Qt::ControlModifier);
    ExportDialog& dialog = j.window().sheets().exportDialog();
    // The sheet and its controls are used only once the dialog is visible.
    if (!waitFor([&] { return dialog.isVisible(); }, 5000)) return fails("the export sheet");
    ExportSheet& sheet = *dialog.sheet();
    sheet.nameField()->setText(QStringLiteral("Kỷ niệm"));
    j.desktop.folders.push_back(j.exportFolder);
    Journey::click(sheet.folderButton());
    Journey::click(sheet.qualityChoice(), sheet.qualityChoice()->segmentRect(2).center().toPoint());
    Journey::click(sheet.startButton());
    // Ten minutes instead of the usual two, as a whole video is rendered and encoded here.
    if (!waitFor([&] { return !j.model().isExporting(); }, 600'000)) return fails("the export");

    j.stalls.begin(QStringLiteral("7 thoát, mở lại"));
    // From here on everything goes through j: the references to panels taken above belong to the
    // first window.
    if (!j.quit()) return fails("the quit");
    if (!j.launch()) return fails("the second start");
    if (!waitFor([&] { return j.model().items().size() == 6 && j.model().browserImages().size() == 6; }))
        return fails("the restore");
    QTest::qWait(1000);
    // Closes the last step; the earlier ones are followed by another begin.
    j.stalls.end();
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // Can be asked only once QApplication exists. Exit code 2 marks an unsuitable display, 1 a
    // step that did not finish.
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        std::fputs("journey_bench: needs an X display; run it under xvfb-run\n", stderr);
        return 2;
    }
    setApplicationIdentity();
    Theme::applyTo(application);
    // Set before any window is built, so that widgets pick up the Vietnamese locale when they are
    // made.
    QLocale::setDefault(QLocale(QLocale::Vietnamese, QLocale::Vietnam));
    // installTranslator takes no ownership, so this object must outlive the windows. Being
    // declared before the journey, it is destroyed after it.
    VietnameseQtTexts texts;
    QApplication::installTranslator(&texts);

    Journey journey;
    if (!run(journey)) {
        return 1;
    }
    const auto& steps = journey.stalls.steps();
    // The floor of 1 ms avoids a division by zero and keeps a very quiet baseline from inflating
    // the ratios: with 0.2 ms idle, a 25 ms gap shows as 25.0x and not 125.0x.
    const double idle = std::max(steps.front().second.longestMs, 1.0);
    // Padded as text: printf's widths count the bytes of UTF-8, not the letters.
    const auto column = [](const QString& text) { return text.leftJustified(36).toUtf8(); };
    std::printf("%s %10s %14s %12s %12s\n", column(QStringLiteral("bước")).constData(), "thời gian",
                "dừng > 16 ms", "dài nhất", "× đứng yên");
    // The byte array made by column lives until the end of the printf statement, so its constData
    // stays valid for the call.
    for (const auto& [name, figures] : steps)
        std::printf("%s %8.0f ms %12d %9.1f ms %11.1fx\n", column(name).constData(), figures.elapsedMs,
                    figures.stalls, figures.longestMs, figures.longestMs / idle);
    return 0;
}
