// SPDX-License-Identifier: GPL-3.0-or-later
// The page for two or more edit targets: their timing, motion, layout and outgoing
// transition written to all of them at once, where they disagree "Nhiều giá trị" in
// the menus and the mean on the sliders, a reset of their overrides and their removal.
// Refreshed in place at every change, so a drag keeps its slider.
#pragma once

#include <QPointer>
#include <QWidget>

#include "app/kit/InspectorButton.h"
#include "app/kit/InspectorPopup.h"
#include "app/kit/ValueSlider.h"

namespace velmora {

class AppModel;
class InspectorSection;
class InspectorSummary;
class PhotoHeader;
class Settings;
class ThumbnailCache;

class BatchInspector final : public QWidget {
    Q_OBJECT

  public:
    BatchInspector(AppModel& model, Settings& settings, ThumbnailCache& thumbnails,
                   QWidget* parent = nullptr);

    PhotoHeader* photos() const { return m_photos; }
    InspectorSummary* summary() const { return m_summary; }
    InspectorSection* timingSection() const { return m_timing; }
    ValueSlider* duration() const { return m_duration; }
    InspectorSection* motionSection() const { return m_motionSection; }
    InspectorPopup* motion() const { return m_motion; }
    InspectorPopup* layout() const { return m_layout; }
    InspectorSection* transitionSection() const { return m_transitionSection; }
    InspectorPopup* transitionKind() const { return m_kind; }
    ValueSlider* transitionDuration() const { return m_transitionDuration; }
    InspectorButton* resetAll() const { return m_resetAll; }
    InspectorButton* remove() const { return m_remove; }

  private:
    void refresh();

    AppModel& m_model;
    PhotoHeader* m_photos;
    InspectorSummary* m_summary;
    InspectorSection* m_timing = nullptr;
    QPointer<ValueSlider> m_duration;
    InspectorSection* m_motionSection = nullptr;
    QPointer<InspectorPopup> m_motion, m_layout;
    InspectorSection* m_transitionSection = nullptr;
    QPointer<InspectorPopup> m_kind;
    QPointer<ValueSlider> m_transitionDuration;
    InspectorButton* m_resetAll;
    InspectorButton* m_remove;
};

} // namespace velmora
