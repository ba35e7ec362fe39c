// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/ExportProgressView.h"

#include <cmath>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QVBoxLayout>

#include "app/kit/ElidedLabel.h"
#include "app/kit/InspectorButton.h"
#include "app/kit/Theme.h"
#include "app/model/AppModel.h"
#include "app/model/TimeFormat.h"
#include "engine/SlideshowRenderer.h"
#include "engine/util/FileUrl.h"

namespace velmora {

namespace {

// Shows a running export as a small card that holds no progress of its own. The model's phase,
// progress and URL signals all lead to showProgress(), which reads the three values again and
// repaints the labels and the bar. Until a report exists the bar runs without a value; afterwards
// the same report feeds both the bar and the figures text. The cancel button goes the other way,
// through the model to its renderer.
constexpr int kBarSteps = 1000;

QLabel* textLabel(const QFont& font, QWidget* parent) {
    auto* label = new QLabel(parent);
    // Plain text keeps a string with markup characters from being read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, Theme::secondary);
    label->setPalette(colours);
    return label;
}

} // namespace

QString ExportProgressView::figures(const slideengine::RenderProgress& progress) {
    // With no frames to count the percentage is 0 and fraction() isn't asked. Rounding is to whole
    // numbers, so a fraction of 0.996 already reads 100%.
    const double percent = progress.totalFrames >= 1 ? progress.fraction() * 100 : 0;
    return QString::asprintf("%.0f%% · %.0f fps · còn ", percent, progress.framesPerSecond()) +
           formatDuration(progress.eta());
}

ExportProgressView::ExportProgressView(AppModel& model, QWidget* parent)
    : QWidget(parent), m_model(model),
      m_file(new ElidedLabel(QString(), Qt::ElideMiddle, Theme::label(), Theme::secondary, this)),
      m_bar(new QProgressBar(this)), m_phase(textLabel(Theme::label(), this)),
      m_figures(textLabel(Theme::value(), this)),
      m_cancel(new InspectorButton(QStringLiteral("Huỷ"), InspectorButton::Kind::normal, false, this)) {
    setFixedWidth(460);
    // A plain child widget doesn't paint its background by itself; without this the card colour
    // set below wouldn't show.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Theme::card);
    setPalette(colours);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(14);
    auto* heading = new QVBoxLayout;
    heading->setSpacing(3);
    auto* title = new QLabel(QStringLiteral("Xuất video"), this);
    title->setFont(Theme::font(15, Theme::Weight::semibold));
    QPalette text = title->palette();
    text.setColor(QPalette::WindowText, Theme::text);
    title->setPalette(text);
    heading->addWidget(title);
    heading->addWidget(m_file);
    column->addLayout(heading);

    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(6);
    QPalette tint = m_bar->palette();
    tint.setColor(QPalette::Highlight, Theme::accent);
    m_bar->setPalette(tint);
    m_bar->setAccessibleName(QStringLiteral("Tiến độ xuất"));
    auto* progress = new QVBoxLayout;
    progress->setSpacing(6);
    progress->addWidget(m_bar);
    auto* line = new QHBoxLayout;
    line->addWidget(m_phase);
    line->addStretch(1);
    line->addWidget(m_figures);
    progress->addLayout(line);
    column->addLayout(progress);

    auto* footer = new QHBoxLayout;
    footer->addStretch(1);
    footer->addWidget(m_cancel);
    column->addLayout(footer);

    connect(m_cancel, &InspectorButton::clicked, this, &ExportProgressView::cancel);
    connect(&m_model, &AppModel::exportPhaseChanged, this, &ExportProgressView::showProgress);
    connect(&m_model, &AppModel::exportProgressChanged, this, &ExportProgressView::showProgress);
    connect(&m_model, &AppModel::exportURLChanged, this, &ExportProgressView::showProgress);
    // The signals tell only of later changes, so the first state is read here.
    showProgress();
}

void ExportProgressView::cancel() {
    if (auto* renderer = m_model.renderer()) renderer->cancel();
}

void ExportProgressView::showProgress() {
    const auto& url = m_model.exportURL();
    const auto path = url ? slideengine::localPathFromUrl(*url) : std::nullopt;
    m_file->setVisible(path.has_value());
    if (path) m_file->setText(QString::fromStdString(path->filename().string()));
    m_phase->setText(m_model.exportPhase());
    const auto& report = m_model.exportProgress();
    if (!report) {
        // An equal minimum and maximum puts QProgressBar into its busy state.
        m_bar->setRange(0, 0); // moving, without a value
        m_figures->hide();
        m_phase->setFont(Theme::label());
        return;
    }
    m_bar->setRange(0, kBarSteps);
    const double fraction = report->totalFrames >= 1 ? report->fraction() : 0;
    // On the 0 to 1000 scale a fraction of 0.4237 becomes 424. The clamp matters because
    // QProgressBar ignores a value outside its range.
    m_bar->setValue(static_cast<int>(std::lround(std::clamp(fraction, 0.0, 1.0) * kBarSteps)));
    m_phase->setFont(Theme::value());
    m_figures->setText(figures(*report));
    m_figures->show();
}

} // namespace velmora
