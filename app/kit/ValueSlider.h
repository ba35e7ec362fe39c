// SPDX-License-Identifier: GPL-3.0-or-later
// A ProSlider with its value printed after it in a 46-pixel column, so a row of sliders
// lines up: the number with a fixed count of decimals (digits and a point, whatever
// the locale), then nothing for an empty unit, "%" straight after, or a space and the
// unit ("1.5 s", "40%").
#pragma once

#include <QWidget>

#include "app/kit/ProSlider.h"

namespace velmora {

class ValueSlider : public QWidget {
    Q_OBJECT

  public:
    ValueSlider(double lower, double upper, double step, const QString& unit, int decimals,
                QWidget* parent = nullptr);

    ProSlider* slider() const { return m_slider; }
    double value() const { return m_slider->value(); }
    void setValue(double value);
    QString valueText() const;

    static QString format(double value, int decimals, const QString& unit);

  signals:
    void valueEdited(double value);

  private:
    class ValueText;

    ProSlider* m_slider;
    ValueText* m_text;
    QString m_unit;
    int m_decimals;
};

} // namespace velmora
