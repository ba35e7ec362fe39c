// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/ViewerPanel.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QPainter>
#include <QProgressBar>
#include <QVBoxLayout>

#include "app/kit/ElidedLabel.h"
#include "app/kit/FirstThatFits.h"
#include "app/kit/HeaderPopup.h"
#include "app/kit/PanelBar.h"
#include "app/kit/Symbols.h"
#include "app/kit/Theme.h"
#include "app/kit/UnsavedDot.h"
#include "app/model/AppModel.h"
#include "app/ui/PlayerView.h"
#include "app/ui/ScrubBar.h"
#include "app/ui/TransportBar.h"
#include "engine/model/Preset.h"

namespace velmora {

namespace {

// A frame size in pixels, used only for the text in the header.
struct NominalFrame {
    int width;
    int height;
};

// The switch has no default, so compilers that warn about unhandled enumerators point here when an
// aspect is added.
NominalFrame nominalFrame(AspectRatio aspect) {
    switch (aspect) {
    case AspectRatio::landscape:
        return {1920, 1080};
    case AspectRatio::portrait:
        return {1080, 1920};
    case AspectRatio::square:
        return {1080, 1080};
    }
    // Reached only by a value outside the listed aspects; it is shown as landscape.
    return {1920, 1080};
}

QString shortSpecs(const AppModel& model) {
    const NominalFrame frame = nominalFrame(model.aspect());
    return QStringLiteral("%1×%2").arg(frame.width).arg(frame.height);
}

// An id that names no preset shows the wedding preset's name, so the popup's title is not left
// blank.
QString presetName(const std::string& id) {
    const auto preset = slideengine::Preset::named(id);
    return QString::fromStdString(preset ? preset->name : slideengine::Preset::wedding().name);
}

// A symbol of the icon font at a fixed size, as a label.
class SymbolLabel final : public QWidget {
  public:
    // Keeps the pointer, not a copy of the name, so the name must outlive the label; a string
    // literal does.
    SymbolLabel(const char* name, double size, QWidget* parent)
        : QWidget(parent), m_name(name), m_size(size) {
        // The box is 1.4 times the symbol's size: for 11 that is 15.4, rounded to 15 pixels on
        // each side.
        setFixedSize(qRound(size * 1.4), qRound(size * 1.4));
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        Symbols::draw(painter, rect(), m_name, m_size, Theme::secondary);
    }

  private:
    const char* m_name;
    double m_size;
};

QString aspectLabel(AspectRatio aspect) {
    const std::string_view raw = rawValue(aspect);
    // A string_view need not end in a zero byte, so its length is passed along.
    return QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size()));
}

// Text is never elided here, because m_specs swaps in a shorter label instead of cutting a long
// one.
ElidedLabel* valueLabel(QWidget* parent) {
    return new ElidedLabel(QString(), Qt::ElideNone, Theme::value(), Theme::secondary, parent);
}

} // namespace

// Portrait at 25 frames per second without music gives "1080×1920 · 25p · Không nhạc".
QString ViewerPanel::specsLine(const AppModel& model) {
    const QString audio = model.musicURL() ? QStringLiteral("Stereo") : QStringLiteral("Không nhạc");
    return QStringLiteral("%1 · %2p · %3")
        .arg(shortSpecs(model))
        .arg(static_cast<qlonglong>(model.exportFPS()))
        .arg(audio);
}

// m_specs has to be declared before the two labels that take it as their parent, since members are
// initialised in the order of their declaration. The other child widgets start without a parent
// and get one in the body, which then makes Qt delete them with the panel.
ViewerPanel::ViewerPanel(AppModel& model, QWidget* parent)
    : QWidget(parent), m_model(model), m_specs(new FirstThatFits), m_specsFull(valueLabel(m_specs)),
      m_specsShort(valueLabel(m_specs)),
      m_name(new ElidedLabel(QString(), Qt::ElideMiddle, Theme::labelStrong(), Theme::text)),
      m_dot(new UnsavedDot), m_building(new QProgressBar),
      m_preset(new HeaderPopup(QString(), QStringLiteral("Preset hiệu ứng"))),
      m_aspect(new HeaderPopup(QString(), QStringLiteral("Tỉ lệ khung hình"))),
      m_player(new PlayerView(model)), m_scrub(new ScrubBar(model)), m_transport(new TransportBar(model)) {
    setAccessibleName(title());
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Theme::panel);
    setPalette(colours);

    auto* header = new PanelBar(36, PanelBar::Divider::bottom, this);
    QHBoxLayout* row = header->row();
    row->setSpacing(8);
    m_specs->add(m_specsFull);
    m_specs->add(m_specsShort);
    m_specs->add(new QWidget(m_specs)); // nothing at all when even the short line does not fit
    // Ignored drops the size hint, so the specs take whatever width is left and do not push the
    // title aside. The controls on the right have the same policy and the same stretch, which
    // keeps the title near the middle.
    m_specs->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_specs, 1);

    auto* titleGroup = new QWidget(header);
    auto* titleRow = new QHBoxLayout(titleGroup);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(6);
    titleRow->addWidget(new SymbolLabel("film", 11, titleGroup));
    m_name->setParent(titleGroup);
    titleRow->addWidget(m_name, 1);
    m_dot->setParent(titleGroup);
    titleRow->addWidget(m_dot);
    // A longer project name is elided in the middle, so its beginning and end stay readable.
    titleGroup->setMaximumWidth(260);
    titleGroup->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    row->addWidget(titleGroup, 0);

    auto* controls = new QWidget(header);
    auto* controlRow = new QHBoxLayout(controls);
    controlRow->setContentsMargins(0, 0, 0, 0);
    controlRow->setSpacing(12);
    controlRow->addStretch(1);
    m_building->setParent(controls);
    // An empty range makes QProgressBar show a busy indicator instead of a percentage.
    m_building->setRange(0, 0);
    m_building->setTextVisible(false);
    m_building->setFixedSize(28, 6);
    m_building->setAccessibleName(QStringLiteral("Đang dựng xem trước"));
    controlRow->addWidget(m_building);
    m_preset->setParent(controls);
    m_aspect->setParent(controls);
    controlRow->addWidget(m_preset);
    controlRow->addWidget(m_aspect);
    controls->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    controls->setMinimumWidth(controls->sizeHint().width());
    row->addWidget(controls, 1);

    // The preset menu: every preset by name, the current one marked.
    auto* presets = new QActionGroup(m_preset->menu());
    for (const auto& preset : slideengine::Preset::all()) {
        QAction* action = m_preset->menu()->addAction(QString::fromStdString(preset.name));
        action->setCheckable(true);
        // showHeader() compares this id with the model's to decide which entry is ticked.
        action->setData(QString::fromStdString(preset.id));
        presets->addAction(action);
        // Connected to triggered, not toggled: setChecked() in showHeader() emits only toggled, so
        // moving the tick to match the model does not write back to it.
        connect(action, &QAction::triggered, this,
                [this, id = preset.id] { choosePreset(QString::fromStdString(id)); });
    }
    auto* aspects = new QActionGroup(m_aspect->menu());
    for (const AspectRatio aspect : allAspectRatios) {
        QAction* action = m_aspect->menu()->addAction(aspectLabel(aspect));
        action->setCheckable(true);
        // Stored as an int, which is how showHeader() reads it back.
        action->setData(static_cast<int>(aspect));
        aspects->addAction(action);
        connect(action, &QAction::triggered, this, [this, aspect] { m_model.setAspect(aspect); });
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header);
    m_player->setParent(this);
    column->addWidget(m_player, 1);
    m_scrub->setParent(this);
    column->addWidget(m_scrub);
    m_transport->setParent(this);
    column->addWidget(m_transport);

    // Only this signal works out the length again; the header's signals below leave the timeline
    // alone.
    connect(&m_model, &AppModel::previewKeyModified, this, &ViewerPanel::showShow);
    connect(&m_model, &AppModel::editStateModified, this, &ViewerPanel::showHeader);
    connect(&m_model, &AppModel::musicURLChanged, this, &ViewerPanel::showHeader);
    connect(&m_model, &AppModel::projectURLChanged, this, &ViewerPanel::showHeader);
    connect(&m_model, &AppModel::savedStateChanged, this, &ViewerPanel::showHeader);
    connect(&m_model, &AppModel::isBuildingPreviewChanged, this,
            [this] { m_building->setVisible(m_model.isBuildingPreview()); });
    // The signals report later changes only, so the starting state is read once here and in the
    // two calls below.
    m_building->setVisible(m_model.isBuildingPreview());
    showShow();
    showHeader();
}

// Asks for the timeline's duration once and gives both bars the same value, so they cannot
// disagree about the end of the show.
void ViewerPanel::showShow() {
    ++m_layouts;
    const double total = m_model.previewTimeline().totalDuration();
    m_scrub->setTotal(total);
    m_transport->setTotal(total);
}

// Reads everything from the model again whichever signal arrived, so it may run at any time and in
// any order with the others.
void ViewerPanel::showHeader() {
    m_specsFull->setText(specsLine(m_model));
    m_specsShort->setText(shortSpecs(m_model));
    // New texts have new widths, so the layout is told to measure the specs again.
    m_specs->updateGeometry();
    m_name->setText(m_model.projectName());
    m_dot->setVisible(m_model.isDirty());
    m_preset->setTitle(presetName(m_model.presetID()));
    m_aspect->setTitle(aspectLabel(m_model.aspect()));
    const QString currentPreset = QString::fromStdString(m_model.presetID());
    for (QAction* action : m_preset->menu()->actions())
        action->setChecked(action->data().toString() == currentPreset);
    for (QAction* action : m_aspect->menu()->actions())
        action->setChecked(action->data().toInt() == static_cast<int>(m_model.aspect()));
}

// Picking the current preset again does nothing; otherwise its defaults would be applied a second
// time. For a new one the id is set first, as applyPresetDefaults() takes no argument and has only
// the model's own state to go by. The popup is not touched here: it follows through the model's
// signals.
void ViewerPanel::choosePreset(const QString& id) {
    const std::string chosen = id.toStdString();
    if (chosen == m_model.presetID()) return;
    m_model.setPresetID(chosen);
    m_model.applyPresetDefaults();
}

} // namespace velmora
