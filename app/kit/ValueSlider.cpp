// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/kit/ValueSlider.h"

#include <algorithm>
#include <cmath>

#include <QHBoxLayout>
#include <QPainter>

#include "app/kit/Theme.h"

namespace velmora {

// Painted rather than a QLabel, so the disabled slider beside it keeps it at full strength.
class ValueSlider::ValueText final : public QWidget {
  public:
    explicit ValueText(QWidget* parent) : QWidget(parent) {
        setFixedWidth(46);
        setFont(Theme::value());
        setFixedHeight(fontMetrics().height());
    }
    void setText(const QString& text) {
        if (text == m_text) return;
        m_text = text;
        update();
    }
    const QString& text() const { return m_text; }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(Theme::text);
        painter.drawText(rect(), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, m_text);
    }

  private:
    QString m_text;
};

ValueSlider::ValueSlider(double lower, double upper, double step, const QString& unit, int decimals,
                         QWidget* parent)
    : QWidget(parent), m_slider(new ProSlider(lower, upper, step, this)), m_text(new ValueText(this)),
      m_unit(unit), m_decimals(decimals) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(m_slider, 1);
    row->addWidget(m_text, 0, Qt::AlignVCenter);
    setFocusProxy(m_slider);
    m_text->setText(valueText());
    connect(m_slider, &ProSlider::valueEdited, this, [this](double value) {
        m_text->setText(valueText());
        emit valueEdited(value);
    });
}

void ValueSlider::setValue(double value) {
    m_slider->setValue(value);
    m_text->setText(valueText());
}

QString ValueSlider::valueText() const {
    // A value that is not a number is drawn at the lower end, and printed so.
    const double value = m_slider->value();
    return format(std::isfinite(value) ? value : m_slider->lower(), m_decimals, m_unit);
}

QString ValueSlider::format(double value, int decimals, const QString& unit) {
    // QString::number always writes a point: never "1,5 s" under a Vietnamese locale.
    QString text = QString::number(std::isfinite(value) ? value : 0.0, 'f', std::clamp(decimals, 0, 6));
    if (unit.isEmpty()) return text;
    if (unit == QLatin1String("%")) return text + unit;
    return text + QLatin1Char(' ') + unit;
}

} // namespace velmora
