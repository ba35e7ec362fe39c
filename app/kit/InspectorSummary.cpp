// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/kit/InspectorSummary.h"

#include <memory>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "app/kit/Badge.h"
#include "app/kit/ElidedLabel.h"
#include "app/kit/Theme.h"
#include "app/kit/UnsavedDot.h"

namespace velmora {

// Lays out a title row above a column of fact lines and paints a divider along the bottom. The
// constructor first puts the parts into their layouts, then passes its arguments through the same
// setters that later updates use. The fact lines are not stored separately: the labels in m_lines
// hold them, and lines() reads them back.
InspectorSummary::InspectorSummary(const QString& title, const QString& badge, bool unsaved,
                                   const QStringList& lines, QWidget* parent)
    : QWidget(parent),
      m_title(new ElidedLabel(title, Qt::ElideMiddle, Theme::font(15, Theme::Weight::semibold), Theme::text)),
      m_dot(new UnsavedDot), m_badge(new Badge(badge)), m_lines(new QVBoxLayout) {
    auto* column = new QVBoxLayout(this);
    // 12 of room above and below inside the line, 12 beside it outside.
    column->setContentsMargins(12, 12, 12, 13);
    column->setSpacing(4);
    auto* first = new QHBoxLayout;
    first->setSpacing(6);
    first->addWidget(m_title, 1);
    first->addWidget(m_dot, 0, Qt::AlignVCenter);
    first->addSpacing(8);
    first->addStretch(0);
    first->addWidget(m_badge, 0, Qt::AlignVCenter);
    column->addLayout(first);
    m_lines->setSpacing(4);
    column->addLayout(m_lines);
    // The setters run once the layouts have given the mark and the badge a parent. A parentless
    // widget made visible would open as a window of its own.
    setTitle(title);
    setBadge(badge);
    setUnsaved(unsaved);
    setLines(lines);
}

void InspectorSummary::setTitle(const QString& title) {
    m_title->setText(title);
}

void InspectorSummary::setBadge(const QString& badge) {
    m_badge->setText(badge);
    m_badge->setVisible(!badge.isEmpty());
}

void InspectorSummary::setUnsaved(bool unsaved) {
    m_dot->setVisible(unsaved);
}

void InspectorSummary::setLines(const QStringList& lines) {
    // An equal list keeps the existing labels, so repeated updates cost no rebuild.
    if (lines == this->lines()) return;
    while (QLayoutItem* taken = m_lines->takeAt(0)) {
        // takeAt() hands over the layout item but does not delete its widget, so both get an owner
        // here. The label is destroyed first, at once, at the end of each pass.
        const std::unique_ptr<QLayoutItem> item(taken);
        const std::unique_ptr<QWidget> line(item->widget());
    }
    for (const QString& line : lines) {
        auto* label = new QLabel(line);
        // By default QLabel guesses the format, and a fact containing tags could be shown as rich
        // text.
        label->setTextFormat(Qt::PlainText);
        label->setFont(Theme::value());
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, Theme::secondary);
        label->setPalette(p);
        m_lines->addWidget(label);
    }
}

QStringList InspectorSummary::lines() const {
    QStringList result;
    for (int i = 0; i < m_lines->count(); ++i)
        if (auto* label = qobject_cast<QLabel*>(m_lines->itemAt(i)->widget()))
            result.push_back(label->text());
    return result;
}

void InspectorSummary::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Fills the last pixel row, which the bottom margin of 13 keeps free beside its 12 of room.
    painter.fillRect(QRect(12, height() - 1, width() - 24, 1), Theme::divider);
}

} // namespace velmora
