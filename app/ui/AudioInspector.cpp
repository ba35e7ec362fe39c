// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/AudioInspector.h"

#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/kit/ElidedLabel.h"
#include "app/kit/InspectorButton.h"
#include "app/kit/InspectorRow.h"
#include "app/kit/InspectorSection.h"
#include "app/kit/PanelBar.h"
#include "app/kit/ProSwitch.h"
#include "app/kit/Theme.h"
#include "app/kit/ValueSlider.h"
#include "app/model/AppModel.h"
#include "app/ui/MusicButtons.h"
#include "engine/util/FileUrl.h"

namespace velmora {

namespace {

// The text is always shown as plain text, so a character such as "<" is never read as markup. The
// colour goes into the label's own copy of the palette under WindowText, the role a QLabel draws
// its text with.
QLabel* textLabel(const QString& text, const QFont& font, const QColor& colour, QWidget* parent = nullptr) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

// Gives the local path of the music's URL, or the URL's own text when it has no local path, so
// that a name and a suffix can still be cut from it. No music gives an empty string, which leaves
// the extension badge blank.
QString musicPath(const std::optional<std::string>& url) {
    if (!url) return {};
    const auto path = slideengine::localPathFromUrl(*url);
    return QString::fromStdString(path ? path->string() : *url);
}

// Volume is a fraction and the fades are seconds, as the model stores them. resetLevels writes
// these values and showValues compares with them exactly, so the reset is offered just while one
// of the three differs.
constexpr double kVolume = 1.0, kFadeIn = 0.0, kFadeOut = 2.0;

} // namespace

// Builds the fixed frame only: the bar with the extension badge and an empty scrolling column. The
// sections depend on the music and come from rebuild, which therefore runs last, once m_extension
// and m_column exist.
AudioInspector::AudioInspector(AppModel& model, Settings& settings, QWidget* parent)
    : QWidget(parent), m_model(model), m_settings(settings) {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Theme::panel);
    setPalette(palette);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* bar = new PanelBar(36, PanelBar::Divider::bottom, this);
    bar->row()->addWidget(textLabel(QStringLiteral("Chi tiết âm thanh"), Theme::title(), Theme::text, bar));
    bar->row()->addStretch(1);
    m_extension = textLabel({}, Theme::labelStrong(), Theme::secondary, bar);
    bar->row()->addWidget(m_extension);
    outer->addWidget(bar);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* inside = new QWidget(scroll);
    m_column = new QVBoxLayout(inside);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    // This stretch stays the last item of the column and takes the spare height, which keeps the
    // sections at the top. rebuild relies on it when it inserts before the end.
    m_column->addStretch(1);
    scroll->setWidget(inside);
    outer->addWidget(scroll, 1);

    // Only a change of the music's URL replaces the sections. The other signals just refresh the
    // controls that exist, so a slider is not destroyed by the option it has just written.
    connect(&m_model, &AppModel::musicURLChanged, this, &AudioInspector::rebuild);
    connect(&m_model, &AppModel::musicOptionsChanged, this, &AudioInspector::showValues);
    connect(&m_model, &AppModel::fitMusicChanged, this, &AudioInspector::showValues);
    connect(&m_model, &AppModel::musicDurationChanged, this, &AudioInspector::showValues);
    // The note depends on the music's length and on the show's, so changes to the slides and the
    // transitions are followed too, not only those to the music.
    for (auto signal : {&AppModel::fitMusicChanged, &AppModel::musicDurationChanged, &AppModel::itemsChanged,
                        &AppModel::transitionDurationChanged, &AppModel::musicOptionsChanged})
        connect(&m_model, signal, this, &AudioInspector::showNote);
    rebuild();
}

// Throws all sections away and makes them again for the current music: one section without music,
// three with it. The controls inside die with their sections, and their QPointers turn null by
// themselves.
void AudioInspector::rebuild() {
    const QString path = musicPath(m_model.musicURL());
    m_extension->setText(QFileInfo(path).suffix().toUpper());
    for (InspectorSection* section : m_sections)
        delete section;
    // The list holds plain pointers, which dangle after the deletes above, so it must be emptied
    // before new sections are added.
    m_sections.clear();

    auto add = [this](const QString& title, const QString& key, InspectorSection::Content content) {
        auto* section = new InspectorSection(m_settings, title, key, std::move(content));
        // Inserts just before the trailing stretch. With only the stretch there, count() is 1 and
        // the section goes to index 0; the next one goes to index 1, so sections keep the order of
        // the calls.
        m_column->insertWidget(m_column->count() - 1, section);
        m_sections << section;
        return section;
    };
    add(QStringLiteral("Tệp nguồn"), QStringLiteral("am-thanh-tep"),
        [this](QVBoxLayout& rows) { fillSource(rows); });
    // Without music there is nothing to level or synchronise. m_levels is then null, because the
    // section it pointed to was deleted above.
    if (m_model.musicURL()) {
        m_levels =
            add(QStringLiteral("Mức âm & chuyển mượt"), {}, [this](QVBoxLayout& rows) { fillLevels(rows); });
        m_levels->setReset([this] { resetLevels(); });
        add(QStringLiteral("Đồng bộ"), {}, [this](QVBoxLayout& rows) { fillSync(rows); });
    }
    // m_levels is assigned only when add has returned, so a showValues run while the rows were
    // being filled could not reach it. This call sets the state of the section's reset.
    showValues();
    showNote();
}

// Fills the source section in one of two forms: a single button to choose music, or the file's
// name with the music buttons. The early return leaves m_fileName and m_musicButtons unset in the
// first form.
void AudioInspector::fillSource(QVBoxLayout& rows) {
    QWidget* host = rows.parentWidget();
    if (!m_model.musicURL()) {
        m_choose =
            new InspectorButton(QStringLiteral("Chọn nhạc…"), InspectorButton::Kind::normal, false, host);
        m_choose->setSymbol("music.note");
        m_choose->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The click goes straight to the model. The panel learns of a new song through
        // musicURLChanged, which rebuilds the sections.
        connect(m_choose, &QAbstractButton::clicked, &m_model, &AppModel::chooseMusic);
        rows.addWidget(m_choose);
        return;
    }
    // Eliding in the middle keeps both the start of a long name and its extension readable.
    m_fileName = new ElidedLabel(QFileInfo(musicPath(m_model.musicURL())).fileName(), Qt::ElideMiddle,
                                 Theme::label(), Theme::text);
    rows.addWidget(new InspectorRow(QStringLiteral("File"), m_fileName, host));
    m_musicButtons = new MusicButtons(m_model, host);
    rows.addWidget(m_musicButtons);
}

// The volume slider works in percent while the model keeps a fraction: a stored 0.8 is shown as
// 80, and a drag to 45 writes 0.45. The fades are seconds on both sides, from 0 to 5 in steps of
// 0.1.
void AudioInspector::fillLevels(QVBoxLayout& rows) {
    QWidget* host = rows.parentWidget();
    m_volume = new ValueSlider(0, 100, 1, QStringLiteral("%"), 0);
    m_fadeIn = new ValueSlider(0, 5, 0.1, QStringLiteral("s"), 1);
    m_fadeOut = new ValueSlider(0, 5, 0.1, QStringLiteral("s"), 1);
    rows.addWidget(new InspectorRow(QStringLiteral("Âm lượng"), m_volume, host));
    rows.addWidget(new InspectorRow(QStringLiteral("Fade in"), m_fadeIn, host));
    rows.addWidget(new InspectorRow(QStringLiteral("Fade out"), m_fadeOut, host));
    // Only a drag writes: showing a stored 0.375 leaves it as it is.
    connect(m_volume, &ValueSlider::valueEdited, this, [this](double percent) {
        // The model takes the options as a whole, so each edit starts from a fresh copy and
        // changes one field. A copy kept from when the rows were built would undo later changes to
        // the other fields.
        MusicOptions options = m_model.musicOptions();
        options.volume = percent / 100;
        m_model.setMusicOptions(options);
    });
    connect(m_fadeIn, &ValueSlider::valueEdited, this, [this](double seconds) {
        MusicOptions options = m_model.musicOptions();
        options.fadeIn = seconds;
        m_model.setMusicOptions(options);
    });
    connect(m_fadeOut, &ValueSlider::valueEdited, this, [this](double seconds) {
        MusicOptions options = m_model.musicOptions();
        options.fadeOut = seconds;
        m_model.setMusicOptions(options);
    });
    // Rows can be filled again without any signal from the model, as when a section is opened, so
    // they fetch their values here.
    showValues();
}

void AudioInspector::fillSync(QVBoxLayout& rows) {
    QWidget* host = rows.parentWidget();
    m_loop = new ProSwitch(QStringLiteral("Lặp lại suốt video"), false, host);
    m_fit = new ProSwitch(QStringLiteral("Khớp theo độ dài bài"), false, host);
    for (ProSwitch* toggle : {m_loop.data(), m_fit.data()}) {
        toggle->setMinimumHeight(26);
        rows.addWidget(toggle);
    }
    // clicked comes only from the person, not from setChecked, so showValues can set the switch
    // without writing back to the model.
    connect(m_loop, &QAbstractButton::clicked, this, [this](bool on) {
        MusicOptions options = m_model.musicOptions();
        options.loop = on;
        m_model.setMusicOptions(options);
    });
    connect(m_fit, &QAbstractButton::clicked, &m_model, &AppModel::setFitMusic);
    // Kept so that showNote can add its note under the switches. It must be set before the call
    // below, as showNote does nothing while it is null.
    m_syncRows = &rows;
    showValues();
    showNote();
}

void AudioInspector::resetLevels() {
    // Three writes, as three drags would make them; looping is not a level.
    for (int field = 0; field < 3; ++field) {
        // Read anew in each pass, so every write keeps the ones before it. From volume 0.4 and
        // fades of 1 s and 3 s the model goes through 1.0/1/3 and 1.0/0/3 to 1.0/0/2.
        MusicOptions options = m_model.musicOptions();
        if (field == 0) options.volume = kVolume;
        if (field == 1) options.fadeIn = kFadeIn;
        if (field == 2) options.fadeOut = kFadeOut;
        m_model.setMusicOptions(options);
    }
}

// Copies the model's state into whichever controls exist now. It may run at any time, even halfway
// through building the rows, since each pointer is checked first.
void AudioInspector::showValues() {
    const MusicOptions& options = m_model.musicOptions();
    if (m_levels)
        m_levels->setCanReset(options.volume != kVolume || options.fadeIn != kFadeIn ||
                              options.fadeOut != kFadeOut);
    if (m_volume) m_volume->setValue(options.volume * 100);
    if (m_fadeIn) m_fadeIn->setValue(options.fadeIn);
    if (m_fadeOut) m_fadeOut->setValue(options.fadeOut);
    if (m_loop) m_loop->setChecked(options.loop);
    // Fitting needs a known song length, so the switch is disabled until there is one. It still
    // shows the stored choice meanwhile.
    if (m_fit) {
        m_fit->setChecked(m_model.fitMusic());
        m_fit->setEnabled(m_model.musicDuration().has_value());
    }
}

// Keeps at most one note, present only while fitting is on and the model reports the music as too
// short. Deleting the note takes it out of the layout and nulls m_note; deleting when there is
// none does nothing.
void AudioInspector::showNote() {
    if (!m_syncRows) return;
    const auto need = m_model.musicTooShort();
    if (!m_model.fitMusic() || !need) {
        delete m_note.data();
        return;
    }
    // Several signals lead here, so an existing note is updated in place and not added a second
    // time.
    if (m_note) {
        m_note->setNeed(m_model, *need);
        return;
    }
    m_note = new MusicTooShortNote(m_model, *need, m_syncRows->parentWidget());
    m_syncRows->addWidget(m_note);
}

} // namespace velmora
