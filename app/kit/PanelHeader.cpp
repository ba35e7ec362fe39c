// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/kit/PanelHeader.h"

#include <QHBoxLayout>
#include <QLabel>

#include "app/kit/ElidedLabel.h"
#include "app/kit/Theme.h"

namespace velmora {

// Lays out one row of title, subtitle, gap, stretch and trailing controls, then fills in the texts
// through the same setters callers use. The subtitle and the stretch item share the spare width:
// setSubtitle() gives it to one or the other, depending on whether there is text.
PanelHeader::PanelHeader(const QString& title, const QString& subtitle, QWidget* parent)
    : PanelBar(36, Divider::bottom, parent), m_title(new QLabel(this)),
      m_subtitle(new ElidedLabel(subtitle, Qt::ElideMiddle, Theme::value(), Theme::secondary, this)),
      m_trailing(new QHBoxLayout) {
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(Theme::title());
    QPalette p = m_title->palette();
    p.setColor(QPalette::WindowText, Theme::text);
    m_title->setPalette(p);
    m_title->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_trailing->setContentsMargins(0, 0, 0, 0);
    m_trailing->setSpacing(8);
    row()->addWidget(m_title);
    row()->addWidget(m_subtitle, 1);
    row()->addSpacing(4);
    // This item must stay two places after the subtitle, behind the fixed gap, because
    // setSubtitle() reaches it by index.
    row()->addStretch(0);
    row()->addLayout(m_trailing);
    setTitle(title);
    // Comes after the row is complete, since it looks up the subtitle's index and changes the
    // stretch item.
    setSubtitle(subtitle);
}

void PanelHeader::setTitle(const QString& title) {
    m_title->setText(title);
}

void PanelHeader::setSubtitle(const QString& subtitle) {
    m_subtitle->setText(subtitle);
    m_subtitle->setVisible(!subtitle.isEmpty());
    // Without a subtitle the spacer takes its room, so the trailing controls stay
    // packed at the right instead of spreading out.
    row()->setStretch(row()->indexOf(m_subtitle) + 2, subtitle.isEmpty() ? 1 : 0);
}

} // namespace velmora
