// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/AudioPanel.h"

#include <cmath>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QVBoxLayout>

#include "app/kit/Badge.h"
#include "app/kit/ElidedLabel.h"
#include "app/kit/InspectorButton.h"
#include "app/kit/PanelBar.h"
#include "app/kit/Symbols.h"
#include "app/kit/Theme.h"
#include "app/model/AppModel.h"
#include "app/model/TimeFormat.h"
#include "app/ui/AudioTransport.h"
#include "app/ui/ChannelLane.h"
#include "app/ui/CyclePosition.h"
#include "app/ui/DropHandling.h"
#include "engine/util/FileUrl.h"

namespace velmora {

namespace {

// Plain text keeps anything in a label from being read as markup. Labels whose text depends on the
// music start empty and are filled by refresh.
QLabel* textLabel(const QString& text, const QFont& font, const QColor& colour, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

// Both steps are needed: the palette's Window colour is what Qt fills with, and a child widget is
// filled with it only when autoFillBackground is on.
void fill(QWidget* widget, const QColor& colour) {
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
}

// One symbol of the icon font at a design size.
class SymbolLabel final : public QWidget {
  public:
    SymbolLabel(std::string name, double size, const QColor& colour, QWidget* parent)
        : QWidget(parent), m_name(std::move(name)), m_size(size), m_colour(colour) {
        // The square is 1.4 times the symbol's size, rounded up to whole pixels: size 36 gives
        // 50.4 and so 51, size 13 gives 18.2 and so 19.
        const int side = static_cast<int>(std::ceil(size * 1.4));
        setFixedSize(side, side);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        Symbols::draw(painter, QRectF(rect()), m_name, m_size, m_colour);
    }

  private:
    std::string m_name;
    double m_size;
    QColor m_colour;
};

// The rounded card behind the lanes.
class Card final : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A 1 px pen is centred on its path, so the box is drawn half a pixel inside the widget.
        // Otherwise the outer half of the outline would be cut off at the edges.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(Theme::divider, 1));
        painter.setBrush(Theme::card);
        painter.drawRoundedRect(box, 20, 20);
    }
};

// A 1 px line in the divider colour, across or under something.
QWidget* hairline(QWidget* parent) {
    // Only the height is fixed; the width comes from the layout the line is put in.
    auto* line = new QWidget(parent);
    line->setFixedHeight(1);
    fill(line, Theme::divider);
    return line;
}

// Keeps what follows the last slash, so "/music/song.mp3" gives "song.mp3". A URL without a local
// path is cut the same way, and no music gives an empty name.
QString fileNameOf(const std::optional<std::string>& url) {
    if (!url) return {};
    const auto path = slideengine::localPathFromUrl(*url);
    const QString whole = QString::fromStdString(path ? path->string() : *url);
    return whole.section(QLatin1Char('/'), -1);
}

} // namespace

// Puts the empty state and the content in one column, where refresh shows exactly one of them.
// m_content must exist before the header and the well are built, as both take it as parent, and
// refresh comes last because it writes to widgets from all the builders.
AudioPanel::AudioPanel(AppModel& model, QWidget* parent) : QWidget(parent), m_model(model) {
    fill(this, Theme::panel);
    setAcceptDrops(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_empty = buildEmptyState();
    column->addWidget(m_empty);
    m_content = new QWidget(this);
    auto* content = new QVBoxLayout(m_content);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(0);
    content->addWidget(buildHeader());
    content->addWidget(buildWell(), 1);
    m_transport = new AudioTransport(model, m_content);
    content->addWidget(m_transport);
    column->addWidget(m_content);

    // All these signals lead to one refresh that reads everything again from the model, so the
    // order in which they arrive does not matter.
    for (auto signal :
         {&AppModel::previewKeyModified, &AppModel::musicURLChanged, &AppModel::musicDurationChanged,
          &AppModel::musicDetailChanged, &AppModel::musicOptionsChanged})
        connect(&m_model, signal, this, &AudioPanel::refresh);
    refresh();
}

// Equal stretches above and below hold the icon, the text and the button in the middle of the
// panel's height.
QWidget* AudioPanel::buildEmptyState() {
    auto* empty = new QWidget(this);
    fill(empty, Theme::well);
    auto* column = new QVBoxLayout(empty);
    column->setSpacing(12);
    column->addStretch(1);
    auto* icon = new SymbolLabel("waveform", 36, Theme::secondary, empty);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    column->addWidget(textLabel(QStringLiteral("Chưa có nhạc nền"), Theme::label(), Theme::secondary, empty),
                      0, Qt::AlignHCenter);
    m_choose =
        new InspectorButton(QStringLiteral("Chọn nhạc…"), InspectorButton::Kind::prominent, false, empty);
    m_choose->setSymbol("music.note");
    connect(m_choose, &QAbstractButton::clicked, &m_model, &AppModel::chooseMusic);
    column->addWidget(m_choose, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return empty;
}

QWidget* AudioPanel::buildHeader() {
    auto* bar = new PanelBar(36, PanelBar::Divider::bottom, m_content);
    QHBoxLayout* row = bar->row();
    row->setSpacing(8);
    row->addWidget(new SymbolLabel("waveform", 13, Theme::accent, bar));
    m_name = new ElidedLabel({}, Qt::ElideMiddle, Theme::title(), Theme::text, bar);
    row->addWidget(m_name, 0);
    m_badge = new Badge(QStringLiteral("Lặp lại"), bar);
    row->addWidget(m_badge);
    // The stretch pushes the format text to the right edge. The fixed 12 px after it remain as a
    // gap when a long name leaves the stretch no room.
    row->addStretch(1);
    row->addSpacing(12);
    m_specs = textLabel({}, Theme::value(), Theme::secondary, bar);
    row->addWidget(m_specs);
    return bar;
}

// Lays out the ruler above the card, centred in height by the stretches at both ends. The texts,
// the lanes and the choice between spinner and channels are left to refresh.
QWidget* AudioPanel::buildWell() {
    auto* well = new QWidget(m_content);
    fill(well, Theme::well);
    auto* outer = new QVBoxLayout(well);
    outer->setContentsMargins(24, 24, 24, 24);
    outer->setSpacing(16);
    outer->addStretch(1);

    auto* ruler = new QWidget(well);
    auto* rulerColumn = new QVBoxLayout(ruler);
    // The side margins equal those inside the card below, so the ruler's line spans the same width
    // as the lanes.
    rulerColumn->setContentsMargins(16, 0, 16, 0);
    rulerColumn->setSpacing(4);
    auto* labels = new QHBoxLayout;
    labels->setSpacing(0);
    for (int i = 0; i < 6; ++i) {
        auto* label = textLabel({}, Theme::value(), Theme::secondary, ruler);
        m_ruler << label;
        labels->addWidget(label);
        // Stretches go between the labels only, five for six labels, so the first label touches
        // the left end and the last the right end. The 2 px keep neighbours apart when the panel
        // is narrow.
        if (i < 5) {
            labels->addSpacing(2);
            labels->addStretch(1);
        }
    }
    rulerColumn->addLayout(labels);
    rulerColumn->addWidget(hairline(ruler));
    ruler->setAccessibleName({});
    outer->addWidget(ruler);

    auto* card = new Card(well);
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(16, 16, 16, 16);
    cardColumn->setSpacing(12);
    // The spinner and the channel rows share this place in the card: the first shows while the
    // song's analysis is not there, the second once it is. The minimum height keeps the card from
    // collapsing meanwhile.
    m_spinner = new QWidget(card);
    m_spinner->setMinimumHeight(200);
    auto* spinnerColumn = new QVBoxLayout(m_spinner);
    auto* busy = new QProgressBar(m_spinner);
    // A range of 0 to 0 makes QProgressBar show a moving busy sign, since no progress value is
    // known here.
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setFixedHeight(4);
    spinnerColumn->addStretch(1);
    spinnerColumn->addWidget(busy);
    spinnerColumn->addStretch(1);
    cardColumn->addWidget(m_spinner);
    m_channels = new QWidget(card);
    m_channelRows = new QVBoxLayout(m_channels);
    m_channelRows->setContentsMargins(0, 0, 0, 0);
    m_channelRows->setSpacing(12);
    cardColumn->addWidget(m_channels);
    cardColumn->addWidget(hairline(card));
    auto* footer = new QHBoxLayout;
    m_videoLength = textLabel({}, Theme::value(), Theme::secondary, card);
    m_coverage = textLabel({}, Theme::value(), Theme::accent, card);
    footer->addWidget(m_videoLength);
    footer->addStretch(1);
    footer->addWidget(m_coverage);
    cardColumn->addLayout(footer);
    outer->addWidget(card);
    outer->addStretch(1);
    return well;
}

// Joins only what is known, so the result can be empty, or the length alone before the analysis is
// there. A rate of 44100 reads "44.1 kHz" and 48000 reads "48 kHz", as %g drops trailing zeros.
QString AudioPanel::specs(const std::optional<slideengine::Waveform::Detail>& detail, double music) {
    QStringList parts;
    if (detail) {
        parts << (detail->channels.size() == 1 ? QStringLiteral("Mono") : QStringLiteral("Stereo"));
        // Formatted with a point whatever the locale says.
        parts << QString::asprintf("%g kHz", detail->sampleRate / 1000);
        // A depth below 1 is left out rather than shown as "0-bit".
        if (detail->bitDepth >= 1) parts << QString::number(detail->bitDepth) + QStringLiteral("-bit");
    }
    if (music > 0) parts << timecode(music, 30);
    return parts.join(QStringLiteral(" · "));
}

// The six labels stand at fifths of the song. For 200 s, label 2 is at 80 s: 800 tenths, which
// split into 1 minute and 200 tenths, giving "01:20.0".
QString AudioPanel::rulerLabel(double music, int i) {
    // Rounded to tenths before the split, so 59.96 s reads 01:00.0 and not 00:60.0.
    const double t = music * i / 5;
    // A negative or non-finite time becomes 0, and the next line caps the tenths at 1e15, because
    // converting a double that does not fit into long long is undefined.
    const double tenths = std::isfinite(t) && t > 0 ? std::round(t * 10) : 0;
    const auto whole = static_cast<long long>(std::min(tenths, 1e15));
    return QString::asprintf("%02lld:%04.1f", whole / 600, static_cast<double>(whole % 600) / 10);
}

// Empty while either length is unknown; written as !(x > 0), the test also catches NaN. Half a
// second of tolerance counts as covered: a 200 s song covers a video of 200.5 s, but not one of
// 201 s.
QString AudioPanel::coverage(bool loop, double music, double total) {
    if (!(music > 0) || !(total > 0)) return {};
    if (total <= music + 0.5) return QStringLiteral("Nhạc phủ hết video");
    if (loop) return QStringLiteral("Lặp %1 lượt").arg(passCount(true, music, total));
    return QStringLiteral("Nhạc hết ở ") + timecode(music, 30);
}

// The comparison is the exact opposite of the covered case in coverage, so the two must change
// together. A separate test of total is not needed, since it has to exceed a positive music
// length.
bool AudioPanel::repeats(bool loop, double music, double total) {
    return loop && music > 0 && music + 0.5 < total;
}

// Works everything out again from the model. An unknown song length counts as 0, which leaves the
// coverage text empty, hides the badge and sets every ruler label to "00:00.0".
void AudioPanel::refresh() {
    ++m_recomputations;
    const bool hasMusic = m_model.musicURL().has_value();
    m_empty->setVisible(!hasMusic);
    m_content->setVisible(hasMusic);
    const double music = m_model.musicDuration().value_or(0);
    const double total = m_model.previewTotal();
    const bool loop = m_model.musicOptions().loop;
    const auto& detail = m_model.musicDetail();

    m_name->setText(fileNameOf(m_model.musicURL()));
    m_badge->setVisible(repeats(loop, music, total));
    m_specs->setText(specs(detail, music));
    for (int i = 0; i < m_ruler.size(); ++i)
        m_ruler[i]->setText(rulerLabel(music, i));
    m_spinner->setVisible(!detail);
    m_channels->setVisible(detail.has_value());
    rebuildLanes(music, total);
    m_videoLength->setText(QStringLiteral("Video ") + timecode(total, 30));
    m_coverage->setText(coverage(loop, music, total));
    // The transport gets the same two lengths as the texts above, so they agree after each
    // refresh.
    m_transport->setLengths(music, total);
}

// Makes the lanes anew only when the analysis or the song's length has changed. Other refreshes,
// such as after a change of the loop option, keep the widgets and just pass on the video's length.
// m_laneMusic starts at -1, which no real length equals, so the first call does not stop at this
// check.
void AudioPanel::rebuildLanes(double music, double total) {
    const auto& detail = m_model.musicDetail();
    if (detail == m_laneDetail && music == m_laneMusic) {
        for (ChannelLane* lane : m_lanes)
            lane->setTotal(total);
        return;
    }
    m_laneDetail = detail;
    m_laneMusic = music;
    // takeAt only detaches the layout item, so the widget and the item are both deleted here. The
    // labels and the lane of a channel are children of its widget and go with it.
    while (QLayoutItem* item = m_channelRows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // These lists point into the widgets just deleted and are handed out by the accessors, so they
    // are emptied before anything else can happen.
    m_lanes.clear();
    m_channelNames.clear();
    m_channelPeaks.clear();
    // Without an analysis the rows stay empty. What was built from is already remembered, so a
    // repeated call with nothing new returns at the top.
    if (!detail) return;
    const std::size_t count = detail->channels.size();
    for (std::size_t i = 0; i < count; ++i) {
        auto* channel = new QWidget(m_channels);
        auto* column = new QVBoxLayout(channel);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        auto* labels = new QHBoxLayout;
        const QString name = count == 1 ? QStringLiteral("Mono")
                             : i == 0   ? QStringLiteral("Kênh trái (L)")
                                        : QStringLiteral("Kênh phải (R)");
        auto* nameLabel = textLabel(name, Theme::value(), Theme::secondary, channel);
        // The list of peaks may be shorter than the list of channels; the check keeps the index in
        // range and shows 0.0 dB for a channel without a peak.
        const double peak = i < detail->peakDB.size() ? detail->peakDB[i] : 0.0;
        auto* peakLabel =
            textLabel(QString::asprintf("%.1f dB", peak), Theme::value(), Theme::accent, channel);
        peakLabel->setToolTip(QStringLiteral("Đỉnh"));
        labels->addWidget(nameLabel);
        labels->addStretch(1);
        labels->addWidget(peakLabel);
        column->addLayout(labels);
        // The lane is given its channel's data and the song's length for good, as a change to
        // either builds new lanes. Only the video's length is updated later, through setTotal.
        auto* lane = new ChannelLane(m_model, detail->channels[i], music, total, channel);
        column->addWidget(lane);
        m_channelRows->addWidget(channel);
        m_lanes << lane;
        m_channelNames << nameLabel;
        m_channelPeaks << peakLabel;
    }
}

// Entering, moving and dropping all ask the same acceptDrag, so one rule decides what the panel
// takes at each stage.
void AudioPanel::dragEnterEvent(QDragEnterEvent* event) {
    acceptDrag(*event);
}

void AudioPanel::dragMoveEvent(QDragMoveEvent* event) {
    acceptDrag(*event);
}

// handleDrop runs only for a drag that was accepted. If it then returns false, the event is
// ignored after all, so the drop does not count as taken.
void AudioPanel::dropEvent(QDropEvent* event) {
    // No anchor: files append, music replaces the song.
    if (acceptDrag(*event) && !handleDrop(*event->mimeData(), m_model, std::nullopt)) event->ignore();
}

} // namespace velmora
