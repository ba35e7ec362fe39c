// SPDX-License-Identifier: GPL-3.0-or-later
// The project page: the style preset and seed, the frame's aspect, the default timing,
// a place for the logo section and the background music. Values are refreshed in place;
// only the music section is rebuilt, when its form changes.
#pragma once

#include <QPointer>
#include <QWidget>

#include "app/kit/ElidedLabel.h"
#include "app/kit/InspectorButton.h"
#include "app/kit/InspectorNote.h"
#include "app/kit/InspectorPicker.h"
#include "app/kit/InspectorSegmented.h"
#include "app/kit/ProSwitch.h"
#include "app/kit/ValueSlider.h"
#include "app/ui/MusicButtons.h"
#include "app/ui/MusicTooShortNote.h"

// Declares the page as a set of pointers to its controls, shared by the row builders that fill
// them and the refresh that updates them. Controls made inside a section are held in QPointer,
// which turns null when the widget is deleted, so a section can be rebuilt without leaving
// dangling pointers. Parts the constructor makes itself are plain pointers. The accessors hand out
// these pointers without passing on ownership, and those backed by a QPointer can return null.
class QVBoxLayout;

namespace velmora {

class AppModel;
class InspectorSection;
class InspectorSummary;
class LogoSection;
class Settings;
class ThumbnailCache;

class ProjectInspector final : public QWidget {
    Q_OBJECT

  public:
    // The model is kept by reference and has to outlive the page; settings and thumbnails are only
    // passed on to the sections.
    ProjectInspector(AppModel& model, Settings& settings, ThumbnailCache& thumbnails,
                     QWidget* parent = nullptr);

    // The reshuffle's draw: 1 to 999999.
    static std::uint64_t drawSeed();

    InspectorSummary* summary() const { return m_summary; }
    InspectorPicker* preset() const { return m_preset; }
    InspectorButton* reshuffle() const { return m_reshuffle; }
    InspectorNote* transitionsNote() const { return m_transitions; }
    InspectorSegmented* aspect() const { return m_aspect; }
    InspectorSection* timingSection() const { return m_timing; }
    ValueSlider* slideDuration() const { return m_slideDuration; }
    ValueSlider* transitionDuration() const { return m_transitionDuration; }
    ElidedLabel* total() const { return m_total; }
    // Holds the logo section.
    QWidget* logoSlot() const { return m_logoSlot; }
    LogoSection* logoSection() const { return m_logoSection; }
    InspectorSection* musicSection() const { return m_music; }
    // Made only while the project has no music; the accessors below it, down to audioDetails(),
    // belong to the form with music.
    InspectorButton* chooseMusic() const { return m_choose; }
    ElidedLabel* musicFile() const { return m_file; }
    ElidedLabel* musicLength() const { return m_length; }
    ProSwitch* fitMusic() const { return m_fit; }
    // Set only when the music is also too short for the fitted slides.
    MusicTooShortNote* tooShortNote() const { return m_tooShort; }
    MusicButtons* musicButtons() const { return m_buttons; }
    InspectorButton* audioDetails() const { return m_details; }

  private:
    // What decides the music section's rows.
    struct MusicForm {
        bool music = false;
        bool tooShort = false;
        // Defaulted, so a field added here takes part in the comparison and a change in it
        // rebuilds the music section.
        friend bool operator==(const MusicForm&, const MusicForm&) = default;
    };
    MusicForm musicForm() const;
    void buildMusic(QVBoxLayout& rows);
    void refresh();

    AppModel& m_model;
    InspectorSummary* m_summary;
    QPointer<InspectorPicker> m_preset;
    QPointer<InspectorButton> m_reshuffle;
    QPointer<InspectorNote> m_transitions;
    QPointer<InspectorSegmented> m_aspect;
    // Null until the constructor assigns it, which refresh checks because a row builder may call
    // it earlier.
    InspectorSection* m_timing = nullptr;
    QPointer<ValueSlider> m_slideDuration, m_transitionDuration;
    // The whole row is kept, not just its slider, so that the caption is disabled and dimmed with
    // it.
    QPointer<QWidget> m_slideDurationRow;
    QPointer<ElidedLabel> m_total;
    // Has to stay above m_logoSection: members are initialized in this order, and the section is
    // given the slot as its parent.
    QWidget* m_logoSlot;
    LogoSection* m_logoSection;
    InspectorSection* m_music = nullptr;
    // The form the music rows were last built for, or are about to be; refresh compares it with
    // musicForm().
    MusicForm m_musicForm;
    QPointer<InspectorButton> m_choose, m_details;
    QPointer<ElidedLabel> m_file, m_length;
    QPointer<ProSwitch> m_fit;
    QPointer<MusicTooShortNote> m_tooShort;
    QPointer<MusicButtons> m_buttons;
};

} // namespace velmora
