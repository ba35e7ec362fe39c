// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/UpdateSheet.h"

#include <algorithm>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "app/kit/InspectorButton.h"
#include "app/kit/ProSwitch.h"
#include "app/kit/Settings.h"
#include "app/kit/Theme.h"
#include "app/model/Desktop.h"
#include "app/ui/SettingKeys.h"
#include "app/update/UpdateSheetController.h"
#include "app/update/Updater.h"

namespace velmora {

namespace {

// Builds the update sheet once and refills its changing parts from the controller. The header,
// divider and button row stay for the sheet's life, while note lines and action buttons are
// deleted and made anew each time the controller reports new content. Button presses go back to
// the controller as actions, which may in turn bring new content. The automatic check switch runs
// on its own path, through the setting and back.
void fill(QWidget* widget, const QColor& colour) {
    // Without auto fill a plain child widget would leave its Window colour unpainted.
    widget->setAutoFillBackground(true);
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, colour);
    widget->setPalette(p);
}

// Feed texts are never markup: a note "<b>x</b>" shows its tags.
QLabel* plainLabel(const QFont& font, const QColor& colour, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(font);
    // Minimum lets the label grow in height but not shrink below its hint, so wrapped lines are
    // not squeezed.
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
    return label;
}

} // namespace

UpdateSheet::UpdateSheet(AppModel& model, Updater& updater, Settings& settings, Desktop& desktop,
                         QWidget* parent)
    : QWidget(parent), m_settings(settings),
      m_controller(new UpdateSheetController(
          model, updater, [&desktop](const QUrl& page) { desktop.openExternally(page); }, this)) {
    setFixedWidth(sheetWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget(this);
    fill(header, Theme::card);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(24, 24, 24, 24);
    headerRow->setSpacing(16);
    auto* icon = new QLabel(header);
    icon->setFixedSize(64, 64);
    const QIcon appIcon = QApplication::windowIcon();
    // Without an application icon the label is hidden, which also frees its 64 pixels in the row
    // for the texts.
    if (appIcon.isNull())
        icon->hide();
    else
        icon->setPixmap(appIcon.pixmap(64, 64));
    headerRow->addWidget(icon, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    m_title = plainLabel(Theme::font(15, Theme::Weight::semibold), Theme::text, header);
    m_detail = plainLabel(Theme::label(), Theme::secondary, header);
    m_notesColumn = new QWidget(header);
    m_notesLayout = new QVBoxLayout(m_notesColumn);
    m_notesLayout->setContentsMargins(0, 4, 0, 0);
    m_notesLayout->setSpacing(4);
    m_progress = new QProgressBar(header);
    // A range of 0 to 0 makes the bar a busy indicator with no percentage.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(6);
    QPalette bar = m_progress->palette();
    bar.setColor(QPalette::Highlight, Theme::accent);
    m_progress->setPalette(bar);
    texts->addWidget(m_title);
    texts->addWidget(m_detail);
    texts->addWidget(m_notesColumn);
    texts->addSpacing(4);
    texts->addWidget(m_progress);
    texts->addStretch(1);
    headerRow->addLayout(texts, 1);
    column->addWidget(header);

    auto* divider = new QWidget(this);
    divider->setFixedHeight(1);
    fill(divider, Theme::divider);
    column->addWidget(divider);

    auto* bottom = new QWidget(this);
    fill(bottom, Theme::panel);
    m_buttonRow = new QHBoxLayout(bottom);
    m_buttonRow->setContentsMargins(24, 12, 24, 12);
    m_buttonRow->setSpacing(8);
    m_autoCheck = new ProSwitch(QStringLiteral("Tự kiểm tra"), true, bottom);
    m_buttonRow->addWidget(m_autoCheck);
    // The stretch keeps the switch at the left and pushes the buttons that showContent appends to
    // the right edge.
    m_buttonRow->addStretch(1);
    column->addWidget(bottom);

    // Turning the switch writes the setting and starts or stops nothing.
    connect(m_autoCheck, &ProSwitch::clicked, this, [this](bool on) { m_controller->setAutoCheck(on); });
    // Keeps the switch right when the setting is changed from elsewhere while the sheet is open;
    // other keys are ignored.
    connect(&m_settings, &Settings::changed, this, [this](const QString& key) {
        if (key == SettingKey::updateAutoCheck) showAutoCheck();
    });
    connect(m_controller, &UpdateSheetController::contentChanged, this, &UpdateSheet::showContent);
    showAutoCheck();
    // Fills the sheet for the phase the updater is already in, since contentChanged reports just
    // later changes.
    showContent();
}

void UpdateSheet::showAutoCheck() {
    // The state comes from the controller and not from the click, so the switch shows what was
    // stored.
    m_autoCheck->setChecked(m_controller->autoCheck());
}

void UpdateSheet::showContent() {
    const UpdateSheetContent content = m_controller->content();
    m_title->setText(content.title);
    m_detail->setText(content.detail);
    // An empty detail is hidden so that it takes no line or spacing in the column.
    m_detail->setVisible(!content.detail.isEmpty());

    // Deleting a widget also takes it out of its layout, so the new lines start from an empty
    // column. The list must be cleared as well, or the next call would delete the same pointers
    // again.
    qDeleteAll(m_notes);
    m_notes.clear();
    for (const QString& note : content.notes) {
        QLabel* line = plainLabel(Theme::label(), Theme::text, m_notesColumn);
        line->setText(note);
        m_notesLayout->addWidget(line);
        m_notes << line;
    }
    // Only an available release (the one phase offering an install) has notes; an empty
    // list keeps the space above it.
    const bool offersInstall = std::any_of(content.buttons.begin(), content.buttons.end(), [](const auto& b) {
        return b.action == UpdateSheetAction::install;
    });
    m_notesColumn->setVisible(offersInstall);
    m_progress->setVisible(content.showsProgress);

    // The old buttons go at once and not through deleteLater, so this must not run inside a click
    // handler of one of them. The queued connection below sees to that.
    qDeleteAll(m_buttons);
    m_buttons.clear();
    for (const UpdateSheetButton& spec : content.buttons) {
        auto* button = new InspectorButton(
            spec.title, spec.prominent ? InspectorButton::Kind::prominent : InspectorButton::Kind::quiet,
            false, m_buttonRow->parentWidget());
        button->setEnabled(spec.enabled);
        if (!spec.prominent) button->setFixedHeight(32);
        // Copied because the content is local to this call, while the click comes long after it
        // has returned.
        const UpdateSheetAction action = spec.action;
        // Queued: the press may rebuild these buttons, the pressed one among them.
        connect(
            button, &InspectorButton::clicked, m_controller,
            [this, action] { m_controller->trigger(action); }, Qt::QueuedConnection);
        m_buttonRow->addWidget(button);
        m_buttons << button;
    }
    // Sent last, when texts, notes and buttons are all in place, so a listener measures the
    // finished sheet.
    emit relaidOut();
}

} // namespace velmora
