// SPDX-License-Identifier: GPL-3.0-or-later
// The slide page. Two or more edit targets show the batch page; no selection an empty
// state; one slide its overrides beside what the slideshow does with it (the effective
// slide of the model's preview build). The face is rebuilt when the shown slide or the
// presence of its transition changes; every other change refreshes the controls in
// place, so a slider keeps its drag.
#pragma once

#include <functional>
#include <optional>
#include <utility>

#include <QPointer>
#include <QWidget>

#include "app/kit/ElidedLabel.h"
#include "app/kit/InspectorButton.h"
#include "app/kit/InspectorNote.h"
#include "app/kit/InspectorPicker.h"
#include "app/kit/InspectorPopup.h"
#include "app/kit/ValueSlider.h"

#include "app/model/SlideItem.h"
#include "engine/model/Slide.h"
#include "engine/util/Uuid.h"

class QVBoxLayout;

namespace velmora {

class AppModel;
class BatchInspector;
class InspectorSection;
class InspectorSummary;
class PhotoHeader;
class Settings;
class ThumbnailCache;
class SlideTextSection;

class SlideInspector final : public QWidget {
    Q_OBJECT

  public:
    using Field = std::optional<double> SlideItem::*;
    // A number that reads the item's override (or the fallback) and writes an override.
    struct Binding {
        std::function<double()> get;
        std::function<void(double)> set;
    };

    SlideInspector(AppModel& model, Settings& settings, ThumbnailCache& thumbnails,
                   QWidget* parent = nullptr);

    Binding binding(const slideengine::Uuid& id, Field field, double fallback) const;
    // One line on the slide's motion and layout: "Zoom vào 12% · phủ kín".
    static QString describe(const slideengine::Slide& slide);
    // The photo's facts: "6000 × 4000 · JPG" and "Slide 3 / 12 · 24/12/2025 18:30".
    static QStringList headerLines(const slideengine::ImageInfo& info, int index, int count);

    enum class Face { empty, slide, batch };
    Face face() const { return m_face.face; }
    BatchInspector* batch() const { return m_batch; }
    QWidget* emptyState() const { return m_empty; }
    InspectorSummary* summary() const { return m_summary; }
    InspectorSection* timingSection() const { return m_timing; }
    ValueSlider* duration() const { return m_duration; }
    InspectorNote* fittedNote() const { return m_fittedNote; }
    InspectorSection* motionSection() const { return m_motionSection; }
    InspectorPicker* motion() const { return m_motion; }
    InspectorPicker* layout() const { return m_layout; }
    ElidedLabel* current() const { return m_current; }
    // Holds the text-layer section.
    QWidget* textSlot() const { return m_textSlot; }
    SlideTextSection* textSection() const { return m_text; }
    // Null on the last slide.
    InspectorSection* transitionSection() const { return m_transitionSection; }
    InspectorPopup* transitionKind() const { return m_kind; }
    ValueSlider* transitionDuration() const { return m_transitionDuration; }
    InspectorButton* previewButton() const { return m_preview; }

  private:
    struct FaceKey {
        Face face = Face::empty;
        std::optional<slideengine::Uuid> id;
        bool transition = false;
        friend bool operator==(const FaceKey&, const FaceKey&) = default;
    };
    FaceKey faceKey(const std::vector<slideengine::Slide>& slides) const;
    void follow();
    void build(const FaceKey& key);
    void buildSlide();
    void refresh(const std::vector<slideengine::Slide>& slides);
    const SlideItem* shownItem() const;
    void fillKindMenu(const SlideItem& item, const slideengine::Slide& effective);

    AppModel& m_model;
    Settings& m_settings;
    ThumbnailCache& m_thumbnails;
    QVBoxLayout* m_column;
    FaceKey m_face;
    QWidget* m_content = nullptr;
    BatchInspector* m_batch = nullptr;
    QWidget* m_empty = nullptr;
    PhotoHeader* m_photo = nullptr;
    InspectorSummary* m_summary = nullptr;
    InspectorSection* m_timing = nullptr;
    QPointer<ValueSlider> m_duration;
    QPointer<InspectorNote> m_fittedNote;
    InspectorSection* m_motionSection = nullptr;
    QPointer<InspectorPicker> m_motion, m_layout;
    QPointer<ElidedLabel> m_current;
    QWidget* m_textSlot = nullptr;
    SlideTextSection* m_text = nullptr;
    InspectorSection* m_transitionSection = nullptr;
    QPointer<InspectorPopup> m_kind;
    // What the kind menu was filled for: the override and the kind playing.
    using MenuFor = std::pair<std::optional<slideengine::TransitionKind>, slideengine::TransitionKind>;
    std::optional<MenuFor> m_menuFor;
    QPointer<ValueSlider> m_transitionDuration;
    QPointer<InspectorButton> m_preview;
};

} // namespace velmora
