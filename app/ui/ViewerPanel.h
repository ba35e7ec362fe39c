// SPDX-License-Identifier: GPL-3.0-or-later
// The preview viewer: header (specs, title, preset and aspect), picture, scrub and
// transport bars. The show's length and the header are worked out again once per
// model operation that changed them, never on a playhead tick.
#pragma once

#include <QWidget>

class QProgressBar;

namespace velmora {

class AppModel;
class ElidedLabel;
class FirstThatFits;
class HeaderPopup;
class PlayerView;
class ScrubBar;
class TransportBar;
class UnsavedDot;

class ViewerPanel final : public QWidget {
    Q_OBJECT

  public:
    explicit ViewerPanel(AppModel& model, QWidget* parent = nullptr);

    // "1920×1080 · 30p · Stereo": the aspect's nominal frame, never the export size.
    static QString specsLine(const AppModel& model);
    QString title() const { return QStringLiteral("Xem trước"); }

    PlayerView* playerView() const { return m_player; }
    ScrubBar* scrubBar() const { return m_scrub; }
    TransportBar* transportBar() const { return m_transport; }
    HeaderPopup* presetPopup() const { return m_preset; }
    HeaderPopup* aspectPopup() const { return m_aspect; }
    FirstThatFits* specs() const { return m_specs; }
    // How many times the show's length was worked out again (the tests count them).
    int layoutCount() const { return m_layouts; }

  private:
    void showShow();
    void showHeader();
    void choosePreset(const QString& id);

    AppModel& m_model;
    FirstThatFits* m_specs;
    ElidedLabel* m_specsFull;
    ElidedLabel* m_specsShort;
    ElidedLabel* m_name;
    UnsavedDot* m_dot;
    QProgressBar* m_building;
    HeaderPopup* m_preset;
    HeaderPopup* m_aspect;
    PlayerView* m_player;
    ScrubBar* m_scrub;
    TransportBar* m_transport;
    int m_layouts = 0;
};

} // namespace velmora
