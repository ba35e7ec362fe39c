// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/TransportBar.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "app/kit/IconButton.h"
#include "app/kit/PlayButton.h"
#include "app/kit/PositionLabel.h"
#include "app/kit/Theme.h"
#include "app/model/AppModel.h"

namespace velmora {

// Lays out the playback buttons between a slide counter and a position label, and links them to
// the model. Clicks go to the model as commands, and the widgets change when the model signals
// back, so playback started elsewhere shows here as well. The total duration is the exception: the
// owner must pass it through setTotal, and until then it is 0.
TransportBar::TransportBar(AppModel& model, QWidget* parent)
    : QWidget(parent), m_model(model), m_counter(new QLabel(this)),
      m_toStart(new IconButton("backward.end.fill", QStringLiteral("Về đầu"), this)),
      m_previous(new IconButton("backward.fill", QStringLiteral("Slide trước (←)"), this)),
      m_play(new PlayButton(this)),
      m_next(new IconButton("forward.fill", QStringLiteral("Slide sau (→)"), this)),
      m_toEnd(new IconButton("forward.end.fill", QStringLiteral("Về cuối"), this)),
      m_position(new PositionLabel(0, this)) {
    setFixedHeight(height);
    m_counter->setTextFormat(Qt::PlainText);
    m_counter->setFont(Theme::value());
    QPalette colours = m_counter->palette();
    colours.setColor(QPalette::WindowText, Theme::secondary);
    m_counter->setPalette(colours);
    m_counter->setMinimumWidth(0);
    // Ignored keeps the text's own width out of the layout, so a longer counter cannot push the
    // buttons off centre.
    m_counter->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 0, 14, 0);
    row->setSpacing(0);
    // The counter and the filler share the spare width equally, so the buttons stay centred.
    row->addWidget(m_counter, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    for (QWidget* button :
         {static_cast<QWidget*>(m_toStart), static_cast<QWidget*>(m_previous), static_cast<QWidget*>(m_play),
          static_cast<QWidget*>(m_next), static_cast<QWidget*>(m_toEnd)})
        buttons->addWidget(button, 0, Qt::AlignVCenter);
    row->addLayout(buttons);
    row->addSpacing(12);
    row->addWidget(m_position, 0, Qt::AlignVCenter);
    row->addStretch(1);

    connect(m_toStart, &IconButton::clicked, this, [this] { m_model.seek(0); });
    connect(m_previous, &IconButton::clicked, this, [this] { m_model.stepSlide(-1); });
    connect(m_play, &PlayButton::clicked, this, [this] { m_model.togglePlay(); });
    connect(m_next, &IconButton::clicked, this, [this] { m_model.stepSlide(1); });
    // Stops 0.05 s short of the end, and at 0 for a total shorter than that: 10 seeks to 9.95,
    // 0.03 to 0. The total is read at the click, so later setTotal calls count.
    connect(m_toEnd, &IconButton::clicked, this, [this] { m_model.seek(std::max(m_total - 0.05, 0.0)); });

    connect(&m_model, &AppModel::currentSlideChanged, this, &TransportBar::showCounter);
    // A new item count changes both the "/ n" part and whether there is anything to play.
    connect(&m_model, &AppModel::itemsChanged, this, [this] {
        showCounter();
        showEnabled();
    });
    connect(&m_model, &AppModel::currentTimeChanged, this,
            [this] { m_position->setCurrentTime(m_model.currentTime()); });
    connect(&m_model, &AppModel::isPlayingChanged, this, [this] { m_play->setPlaying(m_model.isPlaying()); });
    // The signals report later changes, so the state at construction is read once here.
    m_play->setPlaying(m_model.isPlaying());
    m_position->setCurrentTime(m_model.currentTime());
    showCounter();
    showEnabled();
}

void TransportBar::setTotal(double seconds) {
    // Kept here for the jump to the end as well as passed to the label.
    m_total = seconds;
    m_position->setTotal(seconds);
}

QString TransportBar::counterText() const {
    // The index counts from 0 and the text from 1: index 0 of 5 slides reads "Slide 1 / 5". With
    // no current slide a dash stands in.
    const auto& current = m_model.currentSlide();
    if (!current) return QStringLiteral("—");
    return QStringLiteral("Slide %1 / %2")
        .arg(*current + 1)
        .arg(static_cast<qlonglong>(m_model.items().size()));
}

void TransportBar::showCounter() {
    m_counter->setText(counterText());
}

void TransportBar::showEnabled() {
    // Disabling the bar disables its child buttons with it.
    setEnabled(!m_model.items().empty());
}

void TransportBar::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), Theme::panel);
}

} // namespace velmora
