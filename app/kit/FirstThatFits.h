// SPDX-License-Identifier: GPL-3.0-or-later
// Shows the first of its children whose preferred width fits the width it is given,
// and hides the others; with none fitting it shows the last. Give it the variants from
// the richest to the barest (the last may be an empty widget).
#pragma once

#include <QList>
#include <QWidget>

namespace velmora {

class FirstThatFits : public QWidget {
    Q_OBJECT

  public:
    explicit FirstThatFits(QWidget* parent = nullptr);

    // Takes the widget as a child.
    void add(QWidget* variant);
    // The variant shown at the current width, or nullptr without variants.
    QWidget* shown() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void choose();

    QList<QWidget*> m_variants;
};

} // namespace velmora
