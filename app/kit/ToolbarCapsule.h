// SPDX-License-Identifier: GPL-3.0-or-later
// A capsule that groups toolbar buttons: 4 pixels apart, 3 pixels of room around them.
#pragma once

#include <QWidget>

class QHBoxLayout;

namespace velmora {

class ToolbarCapsule : public QWidget {
    Q_OBJECT

  public:
    explicit ToolbarCapsule(QWidget* parent = nullptr);

    void add(QWidget* button);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QHBoxLayout* m_row;
};

} // namespace velmora
