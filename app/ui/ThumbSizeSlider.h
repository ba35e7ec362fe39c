// SPDX-License-Identifier: GPL-3.0-or-later
// A compact continuous slider between a small and a large photo symbol that sets a
// thumbnail size (the browser, the grid and the timeline).
#pragma once

#include <QWidget>

namespace velmora {

class ProSlider;

class ThumbSizeSlider final : public QWidget {
    Q_OBJECT

  public:
    ThumbSizeSlider(double lower, double upper, const QString& help, int trackWidth,
                    QWidget* parent = nullptr);

    void setValue(double value);
    double value() const;
    ProSlider* slider() const { return m_slider; }

  signals:
    void valueEdited(double value);

  private:
    ProSlider* m_slider;
};

} // namespace velmora
