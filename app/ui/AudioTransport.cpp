// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/AudioTransport.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "app/kit/IconButton.h"
#include "app/kit/PlayButton.h"
#include "app/kit/Theme.h"
#include "app/kit/TimecodeLabel.h"
#include "app/model/AppModel.h"
#include "app/model/TimeFormat.h"
#include "app/ui/CyclePosition.h"

namespace velmora {

namespace {

// Shows where the playhead stands within the repeating song and moves it by whole passes. The play
// button calls the model directly, while previous() and next() turn a pass number into a time for
// seek(). None of them touches the labels: the model's signals lead back to refresh(), which works
// everything out again from the model and the two lengths. Those lengths come from setLengths(),
// and until it has been called the bar stays disabled.
QLabel* secondaryLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFont(Theme::value());
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Theme::secondary);
    label->setPalette(palette);
    return label;
}

} // namespace

AudioTransport::AudioTransport(AppModel& model, QWidget* parent)
    : QWidget(parent), m_model(model), m_counter(secondaryLabel(this)),
      m_previous(new IconButton("backward.end.fill", QStringLiteral("Về đầu lượt"), this)),
      m_play(new PlayButton(this)),
      m_next(new IconButton("forward.end.fill", QStringLiteral("Lượt sau"), this)),
      m_songPosition(new TimecodeLabel(0, {}, this)), m_songLength(secondaryLabel(this)),
      m_videoPosition(secondaryLabel(this)) {
    setFixedHeight(barHeight);
    // Qt fills the background with the Window colour before paintEvent() runs, so paintEvent()
    // only has to add the divider.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Theme::panel);
    setPalette(palette);
    m_songPosition->setAccessibleName(QStringLiteral("Vị trí trong bài"));
    m_videoPosition->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* row = new QHBoxLayout(this);
    // The top margin of 1 keeps the layout off the pixel row where paintEvent() draws the divider.
    row->setContentsMargins(14, 1, 14, 0);
    row->setSpacing(0);
    auto* group = new QHBoxLayout;
    group->setSpacing(6);
    group->addWidget(m_previous);
    group->addWidget(m_play);
    group->addWidget(m_next);
    auto* song = new QHBoxLayout;
    song->setSpacing(4);
    song->addWidget(m_songPosition);
    song->addWidget(m_songLength);
    group->addSpacing(6);
    group->addLayout(song);
    // Equal stretches on both sides keep the buttons in the middle of the bar.
    row->addWidget(m_counter, 1);
    row->addLayout(group, 0);
    row->addWidget(m_videoPosition, 1);

    connect(m_previous, &QAbstractButton::clicked, this, &AudioTransport::previous);
    connect(m_next, &QAbstractButton::clicked, this, &AudioTransport::next);
    connect(m_play, &QAbstractButton::clicked, &m_model, &AppModel::togglePlay);
    connect(&m_model, &AppModel::isPlayingChanged, this, [this] { m_play->setPlaying(m_model.isPlaying()); });
    connect(&m_model, &AppModel::currentTimeChanged, this, &AudioTransport::refresh);
    connect(&m_model, &AppModel::musicOptionsChanged, this, &AudioTransport::refresh);
    connect(&m_model, &AppModel::itemsChanged, this, &AudioTransport::refresh);
    // The connections report only later changes, so the present state is read once here.
    m_play->setPlaying(m_model.isPlaying());
    refresh();
}

void AudioTransport::setLengths(double music, double total) {
    if (music == m_music && total == m_total) return;
    m_music = music;
    m_total = total;
    refresh();
}

void AudioTransport::refresh() {
    const bool loop = m_model.musicOptions().loop;
    const CyclePosition position = cyclePosition(m_model, m_music, m_total);
    const long long passes = passCount(loop, m_music, m_total);
    // A disabled bar disables its children too, so the next button stays off here even when the
    // pass test below would allow it.
    setEnabled(m_music > 0 && !m_model.items().empty());
    // The cycle counts from 0: cycle 0 of 3 passes reads "1 / 3", and at cycle 2 the test 3 < 3
    // turns the next button off.
    m_counter->setText(QStringLiteral("Lượt %1 / %2").arg(position.cycle + 1).arg(passes));
    m_next->setEnabled(position.cycle + 1 < passes);
    m_songPosition->setSeconds(position.t.value_or(m_music));
    m_songLength->setText(QStringLiteral("/ ") + timecode(m_music, 30));
    m_videoPosition->setText(QStringLiteral("Video ") + timecode(m_model.currentTime(), 30));
}

void AudioTransport::previous() {
    const CyclePosition position = cyclePosition(m_model, m_music, m_total);
    const double offset = position.t.value_or(m_music);
    // With a 60 s song in cycle 2, an offset of 0.3 gives target 1 and a seek to 60, an offset of
    // 10 a seek to 120. In cycle 0 the target stays 0.
    const long long target = offset < 0.5 ? std::max(position.cycle - 1, 0LL) : position.cycle;
    m_model.seek(m_music * static_cast<double>(target));
}

void AudioTransport::next() {
    const CyclePosition position = cyclePosition(m_model, m_music, m_total);
    // Relies on refresh() to disable the button in the last pass, as the target is not checked
    // here.
    m_model.seek(m_music * static_cast<double>(position.cycle + 1));
}

void AudioTransport::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(QRect(0, 0, width(), 1), Theme::divider);
}

} // namespace velmora
