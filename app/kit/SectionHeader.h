// SPDX-License-Identifier: GPL-3.0-or-later
// The 24-pixel header of an InspectorSection: the title, the hint ("Hiện" while
// collapsed, always; "Ẩn" while open, under the pointer) and the optional reset button.
// One button for a screen reader: the title as its name, "đã thu gọn" or "đang mở" as
// its value.
#pragma once

#include <functional>

#include "app/kit/PaintedButton.h"

namespace velmora {

class SectionHeader : public PaintedButton {
    Q_OBJECT

  public:
    static constexpr int height = 24;

    explicit SectionHeader(const QString& title, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setCollapsed(bool collapsed);
    bool isCollapsed() const { return m_collapsed; }
    // The hint as drawn now; empty when none shows.
    QString hint() const;

    void setReset(std::function<void()> reset);
    void setCanReset(bool canReset);
    PaintedButton* resetButton() const { return m_reset; }

    QString accessibleValueText() const override;

  protected:
    void paintContent(QPainter& painter) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    bool m_collapsed = false;
    PaintedButton* m_reset = nullptr;
};

} // namespace velmora
