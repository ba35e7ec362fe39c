// SPDX-License-Identifier: GPL-3.0-or-later
// One line of an inspector section: the label in an 80-pixel column (one line, cut at
// the end), the control filling the rest against the trailing edge. The row carries
// the label for a screen reader, and names its control by it unless it has a name.
#pragma once

#include <QWidget>

namespace velmora {

class ElidedLabel;

class InspectorRow : public QWidget {
    Q_OBJECT

  public:
    static constexpr int labelWidth = 80, minHeight = 26;

    // Takes the control as a child.
    InspectorRow(const QString& label, QWidget* control, QWidget* parent = nullptr);

    ElidedLabel* label() const { return m_label; }
    QWidget* control() const { return m_control; }
    // At least minHeight tall, and as tall as the control needs.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  private:
    ElidedLabel* m_label;
    QWidget* m_control;
};

} // namespace velmora
