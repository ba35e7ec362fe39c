// SPDX-License-Identifier: GPL-3.0-or-later
// A segmented choice: one equal-width segment per option in a recessed well, the chosen
// one lit. A click writes its option, also when it is already the chosen one. Up and
// Down move the choice; Enter and Return write the chosen option again. A value that is
// not among the options lights no segment.
//
// setSelection() only shows; chosen() comes from the user alone.
#pragma once

#include <functional>

#include <QVariant>
#include <QVariantList>
#include <QWidget>

#include "app/kit/AccessibleControl.h"

namespace velmora {

class InspectorSegmented : public QWidget, public AccessibleControl {
    Q_OBJECT

  public:
    using Label = std::function<QString(const QVariant&)>;

    InspectorSegmented(QVariantList options, Label label, const QVariant& selection, int segmentHeight = 26,
                       QWidget* parent = nullptr);

    const QVariant& selection() const { return m_selection; }
    void setSelection(const QVariant& selection);
    // The index of the selection among the options, or -1.
    int selectedIndex() const;
    QRectF segmentRect(int index) const;
    // The label's font after shrinking (to 0.8 at most) and the text as drawn.
    QFont segmentFont(int index) const;
    QString shownLabel(int index) const;
    void setForcedFocus(bool focus);

    QAccessible::Role accessibleRole() const override { return QAccessible::PageTabList; }
    QString accessibleValueText() const override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  signals:
    void chosen(const QVariant& option);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void choose(int index);

    QVariantList m_options;
    Label m_label;
    QVariant m_selection;
    int m_segmentHeight;
    bool m_forcedFocus = false;
};

} // namespace velmora
