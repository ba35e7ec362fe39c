// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/ThumbSizeSlider.h"

#include <QHBoxLayout>
#include <QPainter>

#include "app/kit/ProSlider.h"
#include "app/kit/Symbols.h"
#include "app/kit/Theme.h"

namespace velmora {

namespace {

// A photo symbol of its own size, silent to screen readers.
class PhotoGlyph final : public QWidget {
  public:
    // Places a slider between a small and a large photo symbol and passes its edits on. The slider
    // alone holds the value: setValue() and value() go straight to it, so there is no second copy
    // to keep in step. The symbols only paint and let the mouse through.
    PhotoGlyph(double size, QWidget* parent) : QWidget(parent), m_size(size) {
        // The cast cuts off the fraction before 2 is added: size 9 gives 12 + 2 = 14 pixels and
        // size 13 gives 18 + 2 = 20.
        setFixedSize(static_cast<int>(size * 1.4) + 2, static_cast<int>(size * 1.4) + 2);
        setAccessibleName({});
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        Symbols::draw(painter, rect(), "photo", m_size, Theme::secondary);
    }

  private:
    double m_size;
};

} // namespace

ThumbSizeSlider::ThumbSizeSlider(double lower, double upper, const QString& help, int trackWidth,
                                 QWidget* parent)
    : QWidget(parent), m_slider(new ProSlider(lower, upper, 0, this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    // Only the slider gets this width. With both symbols and two gaps of 5, a track of 80 takes
    // 124 pixels in all.
    m_slider->setFixedWidth(trackWidth);
    m_slider->setToolTip(help);
    m_slider->setAccessibleName(help);
    row->addWidget(new PhotoGlyph(9, this), 0, Qt::AlignVCenter);
    row->addWidget(m_slider, 0, Qt::AlignVCenter);
    row->addWidget(new PhotoGlyph(13, this), 0, Qt::AlignVCenter);
    connect(m_slider, &ProSlider::valueEdited, this, &ThumbSizeSlider::valueEdited);
}

void ThumbSizeSlider::setValue(double value) {
    m_slider->setValue(value);
}
double ThumbSizeSlider::value() const {
    return m_slider->value();
}

} // namespace velmora
