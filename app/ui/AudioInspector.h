// SPDX-License-Identifier: GPL-3.0-or-later
// The right-hand column of the audio workspace: which file is the music, its level
// and fades, whether it loops through the video and whether the slides follow its
// length. Every control shows the model and writes only what the person changes.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include "app/kit/ElidedLabel.h"
#include "app/kit/InspectorButton.h"
#include "app/kit/InspectorSection.h"
#include "app/kit/ProSwitch.h"
#include "app/kit/ValueSlider.h"
#include "app/ui/MusicButtons.h"
#include "app/ui/MusicTooShortNote.h"

namespace velmora {

class AppModel;
class Settings;

class AudioInspector final : public QWidget {
    Q_OBJECT

  public:
    AudioInspector(AppModel& model, Settings& settings, QWidget* parent = nullptr);

    QLabel* extensionBadge() const { return m_extension; }
    // The sections shown now, top to bottom.
    QList<InspectorSection*> sections() const { return m_sections; }
    InspectorSection* levelSection() const { return m_levels; }
    InspectorButton* chooseButton() const { return m_choose; }
    ElidedLabel* fileName() const { return m_fileName; }
    MusicButtons* musicButtons() const { return m_musicButtons; }
    ValueSlider* volume() const { return m_volume; }
    ValueSlider* fadeIn() const { return m_fadeIn; }
    ValueSlider* fadeOut() const { return m_fadeOut; }
    ProSwitch* loopSwitch() const { return m_loop; }
    ProSwitch* fitSwitch() const { return m_fit; }
    MusicTooShortNote* tooShortNote() const { return m_note; }

    // The level section's reset: back to full volume, no fade in, a 2 s fade out; looping stays.
    void resetLevels();

  private:
    void rebuild();
    void showValues();
    void showNote();
    void fillSource(QVBoxLayout& rows);
    void fillLevels(QVBoxLayout& rows);
    void fillSync(QVBoxLayout& rows);

    AppModel& m_model;
    Settings& m_settings;
    QLabel* m_extension;
    QVBoxLayout* m_column;
    QList<InspectorSection*> m_sections;
    // Rows of a collapsed section are gone: each of these may be null.
    QPointer<InspectorSection> m_levels;
    QPointer<InspectorButton> m_choose;
    QPointer<ElidedLabel> m_fileName;
    QPointer<MusicButtons> m_musicButtons;
    QPointer<ValueSlider> m_volume;
    QPointer<ValueSlider> m_fadeIn;
    QPointer<ValueSlider> m_fadeOut;
    QPointer<ProSwitch> m_loop;
    QPointer<ProSwitch> m_fit;
    QPointer<QVBoxLayout> m_syncRows;
    QPointer<MusicTooShortNote> m_note;
};

} // namespace velmora
