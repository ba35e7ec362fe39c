// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/PlayerView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "app/kit/Painting.h"
#include "app/kit/Symbols.h"
#include "app/kit/Theme.h"
#include "app/model/AppModel.h"

namespace velmora {

namespace {

// Draws the preview and turns clicks and screen-reader actions into play or pause on the model.
// Two inputs lead to a repaint: showFrame stores a frame and updates the picture's area, while the
// model's poster, aspect and item signals update the whole widget. paintEvent then reads the
// current state afresh, and both the picture's place and the images inside it come from the same
// centred fit.
QRectF fitted(const QRectF& box, double aspect) {
    // Written as !(aspect > 0) so that NaN is rejected along with zero and negative values.
    if (box.width() <= 0 || box.height() <= 0 || !(aspect > 0)) return {};
    double width = box.width();
    double height = width / aspect;
    // Full width is tried first. A 400 x 200 box at aspect 2 keeps 400 x 200; at aspect 1 the
    // height would be 400, so it becomes 200 x 200, centred at x 100.
    if (height > box.height()) {
        height = box.height();
        width = height * aspect;
    }
    return {box.center().x() - width / 2, box.center().y() - height / 2, width, height};
}

QRectF fittedImage(const QRectF& box, const QSize& size) {
    // Also keeps a zero height out of the division below.
    if (size.isEmpty()) return {};
    return fitted(box, static_cast<double>(size.width()) / size.height());
}

} // namespace

PlayerView::PlayerView(AppModel& model, QWidget* parent) : QWidget(parent), m_model(model) {
    AccessibleControl::installFactory();
    setAccessibleName(QStringLiteral("Khung xem trước"));
    setMinimumSize(120, 80);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The picture covers the area every time: nothing under it needs painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    const auto repaint = [this] { update(); };
    connect(&m_model, &AppModel::previewPosterChanged, this, repaint);
    connect(&m_model, &AppModel::previewAspectChanged, this, repaint);
    connect(&m_model, &AppModel::itemsChanged, this, repaint);
}

void PlayerView::showFrame(const QImage& frame, double) {
    m_frame = frame;
    // Rounded outwards, so the partly covered pixels at the picture's fractional edges are
    // repainted too.
    update(pictureRect().toAlignedRect());
}

QRectF PlayerView::pictureRect() const {
    const QRectF area = QRectF(rect()).adjusted(padding, padding, -padding, -padding);
    return fitted(area, m_model.previewAspect());
}

QString PlayerView::actionName() const {
    return m_model.isPlaying() ? QStringLiteral("Dừng") : QStringLiteral("Phát");
}

QStringList PlayerView::accessibleActionNames() const {
    return {actionName()};
}

void PlayerView::doAccessibleAction(const QString& name) {
    // The name has to match the action offered now: "Phát" sent while the preview is already
    // playing does nothing instead of stopping it.
    if (name == actionName()) m_model.togglePlay();
}

void PlayerView::paintEvent(QPaintEvent*) {
    ++m_paints;
    QPainter painter(this);
    // This fill over the whole widget is what WA_OpaquePaintEvent relies on; the returns below
    // come after it.
    painter.fillRect(rect(), Theme::well);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_model.items().empty()) {
        const QRectF centre(0, height() / 2.0 - 40, width(), 52);
        Symbols::draw(painter, centre, "play.rectangle", 40, Theme::secondary);
        painter.setFont(Theme::label());
        painter.setPen(Theme::secondary);
        painter.drawText(QRectF(0, centre.bottom() + 8, width(), 20), Qt::AlignHCenter | Qt::AlignTop,
                         QStringLiteral("Chưa có slide"));
        return;
    }
    const QRectF picture = pictureRect();
    if (picture.isEmpty()) return;
    const QPainterPath corners = Painting::rounded(picture, radius);
    painter.save();
    painter.setClipPath(corners);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Black shows as bars wherever a frame or poster has another aspect than the picture.
    painter.fillRect(picture, Qt::black);
    if (!m_frame.isNull()) painter.drawImage(fittedImage(picture, m_frame.size()), m_frame);
    if (const QImage& poster = m_model.previewPoster(); !poster.isNull())
        painter.drawImage(fittedImage(picture, poster.size()), poster);
    // Drops the clip before the border is drawn, which would otherwise be trimmed along the
    // rounded edge.
    painter.restore();
    painter.setPen(QPen(Theme::divider, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(Painting::rounded(picture.adjusted(0.5, 0.5, -0.5, -0.5), radius));
}

void PlayerView::mousePressEvent(QMouseEvent* event) {
    // The base class ignores the press, so it can travel on to the parent widget.
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    m_model.togglePlay();
}

} // namespace velmora
