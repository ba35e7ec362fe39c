// SPDX-License-Identifier: GPL-3.0-or-later
// Every control of the interface kit in every state (at rest, under the pointer,
// pressed, active, disabled, with the focus ring) and the window toolbar in each
// workspace, on one scrolling page: for looking at the kit by eye.
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "app/kit/Badge.h"
#include "app/kit/ChipToggle.h"
#include "app/kit/FilterChip.h"
#include "app/kit/HeaderPopup.h"
#include "app/kit/IconButton.h"
#include "app/kit/InspectorButton.h"
#include "app/kit/InspectorField.h"
#include "app/kit/InspectorNote.h"
#include "app/kit/InspectorPicker.h"
#include "app/kit/InspectorRow.h"
#include "app/kit/InspectorSection.h"
#include "app/kit/InspectorSegmented.h"
#include "app/kit/InspectorSummary.h"
#include "app/kit/PanelHeader.h"
#include "app/kit/PlayButton.h"
#include "app/kit/PositionLabel.h"
#include "app/kit/ProSwitch.h"
#include "app/kit/SearchField.h"
#include "app/kit/Settings.h"
#include "app/kit/Symbols.h"
#include "app/kit/Theme.h"
#include "app/kit/ToolbarIcon.h"
#include "app/kit/ValueSlider.h"
#include "app/model/AppModel.h"
#include "app/model/Clock.h"
#include "app/model/HeadlessDesktop.h"
#include "app/model/TimerScheduler.h"
#include "app/model/TransitionLabels.h"
#include "app/shell/NoPreviewPlayer.h"
#include "app/ui/WindowToolbar.h"
#include "engine/model/TransitionKind.h"

using namespace velmora;

namespace {

// Builds one scrolling page of kit controls, shows it and runs the event loop until the
// application quits. A table of factory functions makes a fresh button for each state, and put()
// brings it into that state; the other controls are set up one by one below that grid. All
// sections hang in one column layout of a single page widget, which the scroll area takes over at
// the end. The toolbars at the bottom each work on a model of their own, while services and
// settings are shared. The order of the locals in main() matters, since they are destroyed in
// reverse.
enum class State { rest, hover, pressed, active, disabled, focus };
// The order counts twice: it gives the columns of the button grid, and the second grid picks its
// headings from here by position. Moving an entry means adjusting those positions too.
const std::vector<std::pair<State, QString>> states{
    {State::rest, QStringLiteral("Nghỉ")},    {State::hover, QStringLiteral("Di chuột")},
    {State::pressed, QStringLiteral("Nhấn")}, {State::active, QStringLiteral("Đang bật")},
    {State::disabled, QStringLiteral("Tắt")}, {State::focus, QStringLiteral("Có tiêu điểm")},
};

// Returns a label without a parent; the layout it is added to gives it one.
QLabel* caption(const QString& text, const QColor& colour = Theme::secondary) {
    auto* label = new QLabel(text);
    // Plain text keeps Qt from guessing at rich text, so a caption with angle brackets would show
    // them as they are.
    label->setTextFormat(Qt::PlainText);
    label->setFont(Theme::small());
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
    return label;
}

// Puts a button into one of the states.
void put(PaintedButton& button, State state, const std::function<void(bool)>& activate) {
    // Only the active state calls the function; what "active" means differs by control, such as
    // playing for the play button and checked for the switch.
    if (state == State::active) activate(true);
    if (state == State::disabled) button.setEnabled(false);
    // The order is hover, pressed, focus. At rest, active and disabled give three times false, so
    // nothing is forced for them.
    button.setForced({state == State::hover, state == State::pressed, state == State::focus});
}

struct Services {
    SystemClock clock;
    TimerScheduler scheduler;
    HeadlessDesktop desktop;
    NoPreviewPlayer player;
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    Theme::applyTo(application);
    Symbols::fontAvailable();
    QTemporaryDir folder;
    // The settings live in a file in the temporary folder, which goes away with it. The folder is
    // declared first and so outlives the Settings object.
    Settings settings(folder.filePath(QStringLiteral("gallery.conf")));
    Services services;
    // The toolbars are given references to these models. Holding each by pointer keeps its address
    // the same when the vector grows. Declared after the services and before the scroll area, the
    // models go after the widgets and before the services.
    std::vector<std::unique_ptr<AppModel>> models;

    QScrollArea scroll;
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(10);

    // Buttons: one row per control, one column per state.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(22);
    grid->setVerticalSpacing(10);
    for (int c = 0; c < int(states.size()); ++c)
        grid->addWidget(caption(states[c].second), 0, c + 1);
    using Make = std::function<PaintedButton*(State)>;
    // Each entry is a row title and a function that makes a new button on each call, as a widget
    // can sit in only one cell. With 13 entries and 6 states the grid gets 78 buttons. The outer
    // lambdas capture nothing; the inner ones copy the pointer b, which is used at once inside
    // put().
    const std::vector<std::pair<QString, Make>> rows{
        {QStringLiteral("Nút biểu tượng"),
         [](State s) {
             auto* b = new IconButton("music.note", QStringLiteral("Nhạc"));
             put(*b, s, [b](bool on) { b->setActive(on); });
             return b;
         }},
        {QStringLiteral("Nút phát"),
         [](State s) {
             auto* b = new PlayButton;
             put(*b, s, [b](bool on) { b->setPlaying(on); });
             return b;
         }},
        {QStringLiteral("Biểu tượng thanh công cụ"),
         [](State s) {
             auto* b = new ToolbarIcon("square.grid.2x2", QStringLiteral("Lưới"));
             put(*b, s, [b](bool on) { b->setActive(on); });
             return b;
         }},
        {QStringLiteral("Biểu tượng đứng riêng"),
         [](State s) {
             auto* b = new ToolbarIcon("square.and.arrow.up", QStringLiteral("Xuất"), true);
             put(*b, s, [b](bool on) { b->setActive(on); });
             return b;
         }},
        {QStringLiteral("Chip lọc"),
         [](State s) {
             auto* b = new FilterChip(QStringLiteral("Chưa dùng 12"));
             put(*b, s, [b](bool on) { b->setActive(on); });
             return b;
         }},
        {QStringLiteral("Nút thường"),
         [](State s) {
             auto* b = new InspectorButton(QStringLiteral("Áp dụng"));
             // This control is given no active state, so the function does nothing and the active
             // column shows it as at rest. It must still be callable: put() calls it without a
             // test, and an empty std::function would throw.
             put(*b, s, [](bool) {});
             return b;
         }},
        {QStringLiteral("Nút nổi bật"),
         [](State s) {
             auto* b = new InspectorButton(QStringLiteral("Xuất video"), InspectorButton::Kind::prominent);
             put(*b, s, [](bool) {});
             return b;
         }},
        {QStringLiteral("Nút nhẹ"),
         [](State s) {
             auto* b = new InspectorButton(QStringLiteral("Bỏ qua"), InspectorButton::Kind::quiet);
             put(*b, s, [](bool) {});
             return b;
         }},
        {QStringLiteral("Nút xoá"),
         [](State s) {
             auto* b = new InspectorButton(QStringLiteral("Xoá tất cả"), InspectorButton::Kind::normal, true);
             put(*b, s, [](bool) {});
             return b;
         }},
        {QStringLiteral("Công tắc"),
         [](State s) {
             auto* b = new ProSwitch(QStringLiteral("Lặp nhạc"));
             b->setMinimumWidth(130);
             put(*b, s, [b](bool on) { b->setChecked(on); });
             return b;
         }},
        {QStringLiteral("Chip bật tắt"),
         [](State s) {
             auto* b = new ChipToggle(QStringLiteral("Đậm"));
             put(*b, s, [b](bool on) { b->setChecked(on); });
             return b;
         }},
        {QStringLiteral("Menu đầu bảng"),
         [](State s) {
             auto* b = new HeaderPopup(QStringLiteral("Cưới"), QStringLiteral("Preset hiệu ứng"));
             put(*b, s, [](bool) {});
             return b;
         }},
        {QStringLiteral("Menu inspector"),
         [](State s) {
             // The function turns each choice into its text, so the value 2 reads "Lựa chọn 2".
             auto* b = new InspectorPicker(
                 {1, 2}, [](const QVariant& v) { return QStringLiteral("Lựa chọn %1").arg(v.toInt()); }, 1);
             put(*b, s, [](bool) {});
             return b;
         }},
    };
    for (int r = 0; r < int(rows.size()); ++r) {
        // Row 0 holds the state names and column 0 the control names, hence the + 1 on both: the
        // first button sits in cell (1, 1).
        grid->addWidget(caption(rows[r].first, Theme::text), r + 1, 0);
        for (int c = 0; c < int(states.size()); ++c)
            grid->addWidget(rows[r].second(states[c].first), r + 1, c + 1, Qt::AlignLeft | Qt::AlignVCenter);
    }
    // Until now the grid had no parent widget, and neither had its buttons. Adding it to the
    // page's column makes them children of the page, which then deletes them.
    column->addLayout(grid);

    // Sliders, labels and the rest, at rest, hovered, focused and disabled.
    auto* others = new QGridLayout;
    others->setHorizontalSpacing(22);
    others->setVerticalSpacing(8);
    // The list picks rest, hover, focus and disabled out of the states, in that order. In the loop
    // below c == 1 therefore means hover, c == 2 focus and c == 3 disabled.
    for (int c = 0; c < 4; ++c)
        others->addWidget(caption(states[std::vector<int>{0, 1, 5, 4}[c]].second), 0, c + 1);
    others->addWidget(caption(QStringLiteral("Thanh trượt"), Theme::text), 1, 0);
    others->addWidget(caption(QStringLiteral("Phân đoạn"), Theme::text), 2, 0);
    others->addWidget(caption(QStringLiteral("Ô tìm"), Theme::text), 3, 0);
    for (int c = 0; c < 4; ++c) {
        auto* slider = new ValueSlider(0.2, 4, 0.1, QStringLiteral("s"), 1);
        slider->setValue(1.5);
        slider->setMinimumWidth(170);
        // The hover is forced on the inner slider, not on the ValueSlider around it.
        if (c == 1) slider->slider()->setForcedHover(true);
        if (c == 3) slider->setEnabled(false);
        others->addWidget(slider, 1, c + 1);
        auto* segmented = new InspectorSegmented(
            {0, 1, 2},
            [](const QVariant& v) {
                // The value serves directly as an index into the three names, so the choices must
                // stay within 0 to 2; a fourth choice needs a fourth name here.
                return std::vector<QString>{QStringLiteral("Vừa"), QStringLiteral("Lấp đầy"),
                                            QStringLiteral("Mờ nền")}[v.toInt()];
            },
            1);
        segmented->setMinimumWidth(170);
        if (c == 2) segmented->setForcedFocus(true);
        if (c == 3) segmented->setEnabled(false);
        others->addWidget(segmented, 2, c + 1);
        auto* search = new SearchField;
        // The first column keeps the field empty and the other three hold a query, so both looks
        // can be seen.
        if (c > 0) search->setQuery(QStringLiteral("cưới"));
        if (c == 3) search->setEnabled(false);
        others->addWidget(search, 3, c + 1);
    }
    column->addLayout(others);

    auto* header = new PanelHeader(QStringLiteral("Thư viện"),
                                   QStringLiteral("/home/ảnh/Đà Lạt 2026/một thư mục có tên rất dài"));
    header->trailing()->addWidget(new IconButton("folder", QStringLiteral("Mở thư mục")));
    header->trailing()->addWidget(new Badge(QStringLiteral("12")));
    column->addWidget(header);
    auto* position = new PositionLabel(95.5);
    position->setCurrentTime(61.5);
    column->addWidget(position);
    column->addWidget(new InspectorSummary(QStringLiteral("Slide 3 — một tiêu đề rất dài của dự án mùa hè"),
                                           QStringLiteral("Chữ"), true,
                                           {QStringLiteral("1920×1080 · 30p"), QStringLiteral("4.0 s")}));
    // The section passes its own layout to the function, which fills it. That parameter is also
    // called rows and hides the table of buttons above.
    auto* section = new InspectorSection(settings, QStringLiteral("Thời gian"), {}, [](QVBoxLayout& rows) {
        auto* slider = new ValueSlider(1, 10, 0.5, QStringLiteral("s"), 1);
        slider->setValue(4);
        rows.addWidget(new InspectorRow(QStringLiteral("Mỗi ảnh"), slider));
        auto* zoom = new ValueSlider(0, 100, 1, QStringLiteral("%"), 0);
        zoom->setValue(40);
        rows.addWidget(new InspectorRow(QStringLiteral("Thu phóng"), zoom));
        auto* field = new QLineEdit(QStringLiteral("Tiêu đề"));
        // The field is an ordinary QLineEdit; this call changes it in place, so it comes before
        // the field goes into its row.
        applyInspectorField(*field);
        rows.addWidget(new InspectorRow(QStringLiteral("Chữ"), field));
        rows.addWidget(new InspectorRow(QStringLiteral("Lặp"), new ProSwitch(QString())));
        rows.addWidget(new InspectorNote(QStringLiteral("Nhạc ngắn hơn video: phần cuối sẽ im lặng."),
                                         Theme::warning, "music.note"));
    });
    // The reset action does nothing here. This section is marked as resettable and the next one as
    // not, to show both headers.
    section->setReset([] {});
    section->setCanReset(true);
    section->setMaximumWidth(380);
    column->addWidget(section);
    // Stored before the section is built, so the value is already there when the constructor
    // receives the settings. The key is made from the title, so both lines must use the same one.
    settings.setValue(InspectorSection::settingsKey(QStringLiteral("Logo")), true);
    auto* collapsed = new InspectorSection(settings, QStringLiteral("Logo"), {}, [](QVBoxLayout&) {});
    collapsed->setReset([] {});
    collapsed->setCanReset(false);
    collapsed->setMaximumWidth(380);
    column->addWidget(collapsed);

    // Every transition's glyph, and a name the table does not hold.
    auto* glyphs = new QHBoxLayout;
    // The loop runs over the engine's own list, so a kind added there appears here without a
    // change.
    for (const auto kind : slideengine::allTransitionKinds)
        glyphs->addWidget(new IconButton(std::string(symbol(kind)), label(kind)));
    glyphs->addWidget(new IconButton("no.such.symbol", QString()));
    glyphs->addStretch(1);
    column->addLayout(glyphs);

    // The toolbar in each workspace.
    for (const Workspace workspace : allWorkspaces) {
        // A model has one current workspace, so showing the toolbars side by side takes one model
        // for each.
        models.push_back(std::make_unique<AppModel>(
            ModelEnvironment{services.desktop, services.clock, services.scheduler, services.player}));
        // Set before the toolbar is made, so the toolbar finds its workspace from the start.
        models.back()->setWorkspace(workspace);
        column->addWidget(new WindowToolbar(*models.back(), settings));
    }
    // The stretch takes up spare height, so the sections stay together at the top when the window
    // is taller than the page.
    column->addStretch(1);

    // The scroll area becomes the page's owner here. The page is already complete with its layout,
    // as QScrollArea expects.
    scroll.setWidget(page);
    // Lets the page follow the width of the window instead of keeping its own size.
    scroll.setWidgetResizable(true);
    scroll.setWindowTitle(QStringLiteral("Bộ điều khiển"));
    // As tall as the page where the screen allows, so one look takes in everything.
    const int screenHeight = QGuiApplication::primaryScreen()->availableGeometry().height();
    // For a page 2400 high on a screen with 1040 available this takes min(2404, 1020) = 1020, and
    // the rest is reached by scrolling. A page 600 high gives 604.
    scroll.resize(1560, std::min(page->sizeHint().height() + 4, screenHeight - 20));
    scroll.show();
    return application.exec();
}
