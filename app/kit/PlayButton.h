// SPDX-License-Identifier: GPL-3.0-or-later
// The round accent play/pause button. It shows what it is told (playing or not) and
// reports clicks; the window binds it to the player.
#pragma once

#include "app/kit/PaintedButton.h"

namespace velmora {

class PlayButton : public PaintedButton {
    Q_OBJECT

  public:
    static constexpr int size = 32;

    explicit PlayButton(QWidget* parent = nullptr);

    bool isPlaying() const { return m_playing; }
    void setPlaying(bool playing);
    const char* symbol() const { return m_playing ? "pause.fill" : "play.fill"; }

    QColor discColour() const;
    QColor glyphColour() const;
    QSize sizeHint() const override { return {size, size}; }
    double disabledOpacity() const override { return 0.35; }

  protected:
    void paintContent(QPainter& painter) override;
    QPainterPath focusShape() const override;
    bool hitButton(const QPoint& position) const override;

  private:
    bool m_playing = false;
};

} // namespace velmora
