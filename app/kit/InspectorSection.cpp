// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/kit/InspectorSection.h"

#include <memory>

#include <QPainter>
#include <QVBoxLayout>

#include "app/kit/SectionHeader.h"
#include "app/kit/Settings.h"
#include "app/kit/Theme.h"

namespace velmora {

// Keeps a header and a column of rows in step with one stored boolean. A header click reaches
// toggle(), which writes the setting. The opening or closing itself happens in apply(), which
// toggle(), follow() and rebuild() share. Opening runs the caller's builder on a new rows widget,
// and closing discards that widget.
InspectorSection::InspectorSection(Settings& settings, const QString& title, const QString& key,
                                   Content content, QWidget* parent)
    : QWidget(parent), m_settings(settings), m_title(title), m_key(settingsKey(key.isEmpty() ? title : key)),
      m_content(std::move(content)), m_header(new SectionHeader(title, this)),
      m_column(new QVBoxLayout(this)) {
    // 12 beside the line, 10 above and below the content inside it (the line takes one).
    m_column->setContentsMargins(12, 10, 12, 11);
    m_column->setSpacing(4);
    m_column->addWidget(m_header);
    connect(m_header, &QAbstractButton::clicked, this, &InspectorSection::toggle);
    connect(&m_settings, &Settings::changed, this, &InspectorSection::follow);
    // Starts as the opposite of the stored value so that apply() sees a change. With true stored,
    // an equal m_collapsed would make it return before telling the header.
    m_collapsed = !m_settings.boolValue(m_key, false);
    apply(!m_collapsed);
}

QString InspectorSection::settingsKey(const QString& key) {
    // Composed form makes an accented letter and its base letter plus combining accent give one
    // key.
    return (QStringLiteral("inspector.collapsed.") + key).normalized(QString::NormalizationForm_C);
}

void InspectorSection::setTitle(const QString& title) {
    // m_key stays as constructed, so a new title keeps the stored state.
    m_title = title;
    m_header->setTitle(title);
}

void InspectorSection::toggle() {
    m_settings.setValue(m_key, !m_collapsed);
    // Settings announce only a change; apply here too in case the store held it already.
    apply(m_settings.boolValue(m_key, false));
}

void InspectorSection::setReset(std::function<void()> reset) {
    m_header->setReset(std::move(reset));
}

void InspectorSection::setCanReset(bool canReset) {
    m_header->setCanReset(canReset);
}

PaintedButton* InspectorSection::resetButton() const {
    return m_header->resetButton();
}

void InspectorSection::follow(const QString& key) {
    // Changes of other settings arrive here too.
    if (key == m_key) apply(m_settings.boolValue(m_key, false));
}

void InspectorSection::rebuild() {
    if (m_collapsed) return;
    // Posing as collapsed gets an open section past the early return in apply(), which then
    // replaces the rows.
    m_collapsed = true;
    apply(false);
}

void InspectorSection::apply(bool collapsed) {
    if (collapsed == m_collapsed && (collapsed || m_rows != nullptr)) return;
    m_collapsed = collapsed;
    m_header->setCollapsed(collapsed);
    if (m_rows != nullptr) {
        // Later: the click that made the section rebuild may still be running in one of its rows.
        QWidget* old = m_rows;
        // deleteLater() leaves the old widget alive until the event loop runs, so it is forgotten,
        // taken out of the column and hidden first.
        m_rows = nullptr;
        m_column->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    if (!collapsed) {
        m_rows = new QWidget(this);
        auto* rows = new QVBoxLayout(m_rows);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(6);
        // Calling an empty std::function would throw; without a builder the section opens with no
        // rows.
        if (m_content) m_content(*rows);
        m_column->addWidget(m_rows);
    }
    updateGeometry();
}

void InspectorSection::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(QRect(12, height() - 1, width() - 24, 1), Theme::divider);
}

} // namespace velmora
