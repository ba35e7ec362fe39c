// SPDX-License-Identifier: GPL-3.0-or-later
// The six-pixel accent dot that marks unsaved changes.
#pragma once

#include <QWidget>

namespace velmora {

class UnsavedDot : public QWidget {
    Q_OBJECT

  public:
    explicit UnsavedDot(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace velmora
