// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/PlaceholderPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/kit/PanelBar.h"
#include "app/kit/Theme.h"

namespace velmora {

// Builds a titled panel from an optional header bar and a padded body that takes the remaining
// height; the title is also stored as the accessible name, so title() works without a header.
PlaceholderPanel::PlaceholderPanel(const QString& title, int headerHeight, QWidget* parent)
    : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Theme::panel);
    setPalette(colours);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (headerHeight > 0) {
        auto* header = new PanelBar(headerHeight, PanelBar::Divider::bottom, this);
        m_title = new QLabel(title, header);
        // Plain text keeps a title that contains markup characters from being read as rich text.
        m_title->setTextFormat(Qt::PlainText);
        m_title->setFont(Theme::title());
        QPalette text = m_title->palette();
        text.setColor(QPalette::WindowText, Theme::text);
        m_title->setPalette(text);
        header->row()->addWidget(m_title);
        header->row()->addStretch(1);
        column->addWidget(header);
    }
    auto* content = new QWidget(this);
    m_body = new QVBoxLayout(content);
    m_body->setContentsMargins(12, 12, 12, 12);
    m_body->setSpacing(6);
    // The stretch is the body's first item: a line appended with addWidget lands below it at the
    // bottom, one inserted at index 0 sits at the top.
    m_body->addStretch(1);
    column->addWidget(content, 1);
    setAccessibleName(title);
}

QString PlaceholderPanel::title() const {
    return m_title ? m_title->text() : accessibleName();
}

} // namespace velmora
