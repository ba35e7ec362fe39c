// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/ProjectInspector.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QRandomGenerator>
#include <QUrl>
#include <QVBoxLayout>

#include "app/kit/ElidedLabel.h"
#include "app/kit/InspectorButton.h"
#include "app/kit/InspectorNote.h"
#include "app/kit/InspectorPicker.h"
#include "app/kit/InspectorRow.h"
#include "app/kit/InspectorSection.h"
#include "app/kit/InspectorSegmented.h"
#include "app/kit/InspectorSummary.h"
#include "app/kit/ProSwitch.h"
#include "app/kit/Theme.h"
#include "app/kit/ValueSlider.h"
#include "app/model/AppModel.h"
#include "app/model/TimeFormat.h"
#include "app/model/TransitionLabels.h"
#include "app/ui/InspectorText.h"
#include "app/ui/LogoSection.h"
#include "app/ui/MusicButtons.h"
#include "app/ui/MusicTooShortNote.h"
#include "engine/model/Preset.h"
#include "engine/model/Timeline.h"

namespace velmora {

namespace {

using slideengine::Preset;

// Builds the project page and keeps its controls equal to the model. A control writes to the model
// when the user acts; the model's signals then run refresh, which writes the values back into
// whatever controls exist. Each section gets a function that makes its rows and ends with refresh,
// since new controls may start empty. The music section's rows depend on musicForm, so refresh
// rebuilds that section when the form differs from the recorded one. A preset id that is not found
// is treated as the wedding preset.
Preset currentPreset(const AppModel& model) {
    return Preset::named(model.presetID()).value_or(Preset::wedding());
}

// Has no default case, so a compiler can warn when an aspect is added without a label; a value
// outside the enum gives an empty string.
QString aspectLabel(AspectRatio aspect) {
    switch (aspect) {
    case AspectRatio::landscape:
        return QStringLiteral("16:9");
    case AspectRatio::portrait:
        return QStringLiteral("9:16");
    case AspectRatio::square:
        return QStringLiteral("1:1");
    }
    return {};
}

QString frameSizeText(AspectRatio aspect) {
    switch (aspect) {
    case AspectRatio::landscape:
        return QStringLiteral("1920 × 1080");
    case AspectRatio::portrait:
        return QStringLiteral("1080 × 1920");
    case AspectRatio::square:
        return QStringLiteral("1080 × 1080");
    }
    return {};
}

InspectorButton* button(const QString& text, const char* symbol) {
    auto* made = new InspectorButton(text);
    made->setSymbol(symbol);
    return made;
}

} // namespace

std::uint64_t ProjectInspector::drawSeed() {
    // bounded() excludes its limit and gives 0 to 999998, so adding 1 makes the range 1 to 999999
    // and a seed is never 0.
    return 1 + QRandomGenerator::system()->bounded(quint64(999999));
}

ProjectInspector::ProjectInspector(AppModel& model, Settings& settings, ThumbnailCache& thumbnails,
                                   QWidget* parent)
    : QWidget(parent), m_model(model),
      m_summary(new InspectorSummary(model.projectName(), {}, false, {}, this)),
      m_logoSlot(new QWidget(this)), m_logoSection(new LogoSection(model, settings, thumbnails, m_logoSlot)) {
    // The order of the addWidget calls on this column is the order of the sections on the page.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_summary);

    column->addWidget(
        new InspectorSection(settings, QStringLiteral("Phong cách"), {}, [this](QVBoxLayout& rows) {
            QVariantList ids;
            for (const Preset& preset : Preset::all())
                ids.append(QString::fromStdString(preset.id));
            m_preset = new InspectorPicker(
                ids,
                [](const QVariant& id) {
                    // The found preset's id is compared as well: if the lookup answers with a
                    // preset of another id, the picker shows the raw id rather than that preset's
                    // name.
                    const auto preset = Preset::named(id.toString().toStdString());
                    return preset && preset->id == id.toString().toStdString()
                               ? QString::fromStdString(preset->name)
                               : id.toString();
                },
                QString::fromStdString(m_model.presetID()));
            connect(m_preset, &InspectorPicker::chosen, this,
                    [this](const QVariant& id) { m_model.choosePreset(id.toString().toStdString()); });
            rows.addWidget(new InspectorRow(QStringLiteral("Preset"), m_preset));
            m_reshuffle = button(QStringLiteral("Xáo lại"), "shuffle");
            connect(m_reshuffle, &QAbstractButton::clicked, this, [this] { m_model.setSeed(drawSeed()); });
            rows.addWidget(new InspectorRow(QStringLiteral("Hiệu ứng"), m_reshuffle));
            m_transitions = new InspectorNote({}, Theme::secondary);
            rows.addWidget(m_transitions);
            // Fills the transitions note, which was made empty, and sets the picker to the model's
            // current preset.
            refresh();
        }));

    column->addWidget(
        new InspectorSection(settings, QStringLiteral("Khung hình"), {}, [this](QVBoxLayout& rows) {
            // The options travel through QVariant as plain ints, so the label function and the
            // chosen handler both cast them back to AspectRatio, and refresh passes an int as
            // well.
            m_aspect = new InspectorSegmented(
                {int(AspectRatio::landscape), int(AspectRatio::portrait), int(AspectRatio::square)},
                [](const QVariant& option) { return aspectLabel(static_cast<AspectRatio>(option.toInt())); },
                int(m_model.aspect()));
            m_aspect->setAccessibleName(QStringLiteral("Tỉ lệ"));
            connect(m_aspect, &InspectorSegmented::chosen, this, [this](const QVariant& option) {
                m_model.setAspect(static_cast<AspectRatio>(option.toInt()));
            });
            rows.addWidget(m_aspect);
            refresh();
        }));

    m_timing =
        new InspectorSection(settings, QStringLiteral("Thời gian mặc định"), {}, [this](QVBoxLayout& rows) {
            m_slideDuration = new ValueSlider(1.5, 10.0, 0.5, QStringLiteral("s"), 1);
            connect(m_slideDuration, &ValueSlider::valueEdited, this,
                    [this](double v) { m_model.setSlideDuration(v); });
            m_slideDurationRow = new InspectorRow(QStringLiteral("Mỗi ảnh"), m_slideDuration);
            rows.addWidget(m_slideDurationRow);
            m_transitionDuration = new ValueSlider(0.3, 3.0, 0.1, QStringLiteral("s"), 1);
            connect(m_transitionDuration, &ValueSlider::valueEdited, this,
                    [this](double v) { m_model.setTransitionDuration(v); });
            rows.addWidget(new InspectorRow(QStringLiteral("Chuyển cảnh"), m_transitionDuration));
            m_total = valueText({});
            rows.addWidget(new InspectorRow(QStringLiteral("Tổng"), m_total));
            refresh();
        });
    // Resetting goes through the model, and refresh decides whether it is offered by comparing
    // both durations with the preset's.
    m_timing->setReset([this] { m_model.applyPresetDefaults(); });
    column->addWidget(m_timing);

    m_logoSlot->setObjectName(QStringLiteral("logoSlot"));
    auto* logo = new QVBoxLayout(m_logoSlot);
    logo->setContentsMargins(0, 0, 0, 0);
    logo->addWidget(m_logoSection);
    column->addWidget(m_logoSlot);

    // Recorded up front so that the refresh ending this constructor does not compare a project
    // that has music with the default, empty form and rebuild the section for nothing.
    m_musicForm = musicForm();
    m_music = new InspectorSection(settings, QStringLiteral("Nhạc nền"), {},
                                   [this](QVBoxLayout& rows) { buildMusic(rows); });
    // Resetting this section removes the music, which changes the form and brings back the row
    // with the choose button at the next refresh.
    m_music->setReset([this] { m_model.setMusic(std::nullopt); });
    column->addWidget(m_music);
    column->addStretch(1);

    // The braced list needs all its signals to have the same member pointer type; a signal with
    // other parameters needs a connect of its own.
    for (auto signal :
         {&AppModel::previewKeyModified, &AppModel::editStateModified, &AppModel::savedStateChanged,
          &AppModel::projectURLChanged, &AppModel::musicDurationChanged, &AppModel::exportFPSChanged})
        connect(&m_model, signal, this, &ProjectInspector::refresh);
    refresh();
}

ProjectInspector::MusicForm ProjectInspector::musicForm() const {
    // A shortage counts only while the slides are fitted to the music: with fitMusic off, tooShort
    // stays false even if musicTooShort() has a value, and no note is built.
    return {m_model.musicURL().has_value(), m_model.fitMusic() && m_model.musicTooShort().has_value()};
}

void ProjectInspector::buildMusic(QVBoxLayout& rows) {
    const MusicForm form = musicForm();
    // Must be recorded before the refresh at the end of this function, which would otherwise see
    // an outdated form and rebuild the section from inside its own builder.
    m_musicForm = form;
    if (!form.music) {
        m_choose = button(QStringLiteral("Chọn nhạc…"), "music.note");
        connect(m_choose, &QAbstractButton::clicked, this, [this] { m_model.chooseMusic(); });
        rows.addWidget(new InspectorRow(QStringLiteral("File"), m_choose));
        // Without music this is the whole section; the file, length, switch and detail rows are
        // not made, and refresh skips them through their null pointers.
        refresh();
        return;
    }
    m_file = new ElidedLabel({}, Qt::ElideMiddle, Theme::label(), Theme::text);
    rows.addWidget(new InspectorRow(QStringLiteral("File"), m_file));
    m_length = valueText({});
    rows.addWidget(new InspectorRow(QStringLiteral("Độ dài"), m_length));
    m_fit = new ProSwitch(QStringLiteral("Theo độ dài bài"));
    m_fit->setCheckable(true);
    m_fit->setMinimumHeight(26);
    // clicked comes from the user, not from setChecked, so when refresh sets the switch nothing is
    // written back to the model.
    connect(m_fit, &QAbstractButton::clicked, this, [this](bool on) { m_model.setFitMusic(on); });
    rows.addWidget(m_fit);
    if (form.tooShort) {
        // The form is true only when the value is present, so the 0 is just the fallback that
        // value_or asks for.
        m_tooShort = new MusicTooShortNote(m_model, m_model.musicTooShort().value_or(0));
        rows.addWidget(m_tooShort);
    }
    m_buttons = new MusicButtons(m_model);
    rows.addWidget(m_buttons);
    m_details = button(QStringLiteral("Chi tiết âm thanh"), "waveform");
    m_details->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_details, &QAbstractButton::clicked, this, [this] { m_model.setWorkspace(Workspace::audio); });
    rows.addWidget(m_details);
    refresh();
}

// Runs for every connected model signal and at the end of each row builder, so it has to work with
// any section not yet assigned or built; that is why each group below checks its pointer first.
void ProjectInspector::refresh() {
    if (m_music != nullptr && musicForm() != m_musicForm) {
        // Stored before rebuild(), because the row builder calls refresh again: that inner call
        // finds equal forms and goes on to the values instead of rebuilding once more.
        m_musicForm = musicForm();
        m_music->rebuild();
    }
    const Preset preset = currentPreset(m_model);
    m_summary->setTitle(m_model.projectName());
    m_summary->setBadge(QString::number(m_model.items().size()) + QStringLiteral(" slide"));
    m_summary->setUnsaved(m_model.isDirty());
    // For a landscape project at 30 frames per second the line reads "1920 × 1080 · 30p · 16:9 · "
    // and then the preset's name.
    m_summary->setLines({frameSizeText(m_model.aspect()) + QStringLiteral(" · ") +
                         QString::number(m_model.exportFPS()) + QStringLiteral("p · ") +
                         aspectLabel(m_model.aspect()) + QStringLiteral(" · ") +
                         QString::fromStdString(preset.name)});

    // One check covers the note too, since the same builder makes the picker and the note before
    // it calls refresh.
    if (m_preset) {
        m_preset->setSelection(QString::fromStdString(m_model.presetID()));
        QStringList labels;
        for (auto kind : preset.transitions)
            labels.append(label(kind));
        m_transitions->text()->setText(labels.join(QStringLiteral(" · ")));
    }
    if (m_aspect) m_aspect->setSelection(int(m_model.aspect()));
    // Either duration differing is enough: with a preset of 4 and 1, a model at 4 and 1.5 can be
    // reset. m_timing is still null if the rows of an earlier section are built while the
    // constructor runs.
    if (m_timing != nullptr)
        m_timing->setCanReset(m_model.slideDuration() != preset.slideDuration ||
                              m_model.transitionDuration() != preset.transitionDuration);
    // Stands for all the timing controls, which one builder creates together.
    if (m_slideDuration) {
        m_slideDuration->setValue(m_model.slideDuration());
        m_transitionDuration->setValue(m_model.transitionDuration());
        const bool fitted = m_model.fitMusic();
        // While the slides are fitted to the music, the time per photo cannot be set by hand; the
        // transition slider stays usable.
        m_slideDurationRow->setEnabled(!fitted);
        // The effect is made once and kept over later refreshes, so repeated signals do not
        // replace it.
        if (fitted && m_slideDurationRow->graphicsEffect() == nullptr) {
            auto* dim = new QGraphicsOpacityEffect(m_slideDurationRow);
            dim->setOpacity(0.45);
            m_slideDurationRow->setGraphicsEffect(dim);
        } else if (!fitted) {
            // Passing null removes the effect and Qt deletes it, which restores full opacity.
            m_slideDurationRow->setGraphicsEffect(nullptr);
        }
        // Measured by the engine's Timeline over the slides the model would put in a project, so
        // the total follows the engine's own timing instead of a sum kept here.
        m_total->setText(timecode(slideengine::Timeline(m_model.makeProject().slides).totalDuration(), 30));
    }
    if (m_music != nullptr) m_music->setCanReset(m_model.musicURL().has_value());
    // The url is checked as well as the label, because it is dereferenced below. QUrl decodes the
    // name: a path ending in "my%20song.mp3" shows as "my song.mp3".
    if (m_file && m_model.musicURL())
        m_file->setText(QUrl(QString::fromStdString(*m_model.musicURL())).fileName());
    // The length may become known after the file is chosen; until musicDurationChanged brings it,
    // the label shows an ellipsis.
    if (m_length)
        m_length->setText(m_model.musicDuration() ? timecode(*m_model.musicDuration(), 30)
                                                  : QStringLiteral("…"));
    if (m_fit) {
        // Fitting needs a known length, so the switch stays disabled until there is one.
        m_fit->setEnabled(m_model.musicDuration().has_value());
        m_fit->setChecked(m_model.fitMusic());
    }
    if (m_tooShort) {
        // A shortage that goes from 4 to 6 leaves the form unchanged and causes no rebuild, so the
        // note's number is updated here.
        if (const auto need = m_model.musicTooShort()) m_tooShort->setNeed(m_model, *need);
    }
}

} // namespace velmora
