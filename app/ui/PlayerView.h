// SPDX-License-Identifier: GPL-3.0-or-later
// The preview picture: the newest frame the player showed, fitted to the preview's
// aspect inside the area, the poster over it while a rebuilt preview is swapped in,
// or the empty state without slides. A click anywhere toggles playback.
//
// Frames arrive from EnginePlayer::frameShown and share the engine's pixels; the view
// keeps the newest one as it came and draws it straight, never converting or copying it.
#pragma once

#include <QImage>
#include <QWidget>

#include "app/kit/AccessibleControl.h"

namespace velmora {

class AppModel;

class PlayerView final : public QWidget, public AccessibleControl {
    Q_OBJECT

  public:
    static constexpr int padding = 12;
    static constexpr double radius = 6;

    explicit PlayerView(AppModel& model, QWidget* parent = nullptr);

    // A null image clears the picture.
    void showFrame(const QImage& frame, double seconds);
    const QImage& frame() const { return m_frame; }
    // Where the picture goes: previewAspect() fitted inside the padding.
    QRectF pictureRect() const;
    int paintCount() const { return m_paints; }

    QAccessible::Role accessibleRole() const override { return QAccessible::Animation; }
    QStringList accessibleActionNames() const override;
    void doAccessibleAction(const QString& name) override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    QString actionName() const;

    AppModel& m_model;
    QImage m_frame;
    int m_paints = 0;
};

} // namespace velmora
