// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/kit/FirstThatFits.h"

#include <algorithm>

namespace velmora {

// Holds variants of one piece of content and shows a single one, choosing again when a variant is
// added or the widget is resized. The size hints ask for the first variant's width and allow
// shrinking to the last one's. Both take the tallest variant's height, so a switch does not alter
// the height asked for.
FirstThatFits::FirstThatFits(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void FirstThatFits::add(QWidget* variant) {
    variant->setParent(this);
    m_variants.push_back(variant);
    updateGeometry();
    choose();
}

QWidget* FirstThatFits::shown() const {
    // isHidden() reads the variant's own flag, so the answer also holds while this widget is not
    // yet on screen.
    for (QWidget* variant : m_variants)
        if (!variant->isHidden()) return variant;
    return nullptr;
}

QSize FirstThatFits::sizeHint() const {
    QSize result(0, 0);
    if (!m_variants.isEmpty()) result.setWidth(m_variants.front()->sizeHint().width());
    for (const QWidget* variant : m_variants)
        result.setHeight(std::max(result.height(), variant->sizeHint().height()));
    return result;
}

QSize FirstThatFits::minimumSizeHint() const {
    QSize result(0, 0);
    // A plain empty QWidget hints a width of -1, which is raised to 0 here.
    if (!m_variants.isEmpty()) result.setWidth(std::max(0, m_variants.back()->sizeHint().width()));
    for (const QWidget* variant : m_variants)
        result.setHeight(std::max(result.height(), variant->sizeHint().height()));
    return result;
}

void FirstThatFits::resizeEvent(QResizeEvent*) {
    choose();
}

void FirstThatFits::choose() {
    // With variants 200, 120 and 40 wide, a width of 150 picks the 120 one; a width of 30 fits
    // none, so the last is taken and cut to 30.
    QWidget* chosen = nullptr;
    for (QWidget* variant : m_variants)
        if (variant->sizeHint().width() <= width()) {
            chosen = variant;
            break;
        }
    if (chosen == nullptr && !m_variants.isEmpty()) chosen = m_variants.back();
    for (QWidget* variant : m_variants) {
        if (variant == chosen) {
            const int h = std::min(height(), std::max(1, variant->sizeHint().height()));
            variant->setGeometry(0, (height() - h) / 2, std::min(width(), variant->sizeHint().width()), h);
        }
        variant->setVisible(variant == chosen);
    }
}

} // namespace velmora
