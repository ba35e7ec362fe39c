// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/LogoSection.h"

#include <QHBoxLayout>
#include <QUrl>
#include <QVBoxLayout>

#include "app/kit/InspectorRow.h"
#include "app/kit/InspectorSection.h"
#include "app/kit/Theme.h"
#include "app/model/AppModel.h"
#include "app/ui/ThumbnailCache.h"

namespace velmora {

using slideengine::LogoOverlay;

namespace {

// The file's name for the row; a URL that names no file shows as it stands.
QString nameOf(const std::string& url) {
    const QUrl parsed(QString::fromStdString(url));
    const QString name = parsed.fileName();
    return name.isEmpty() ? QString::fromStdString(url) : name;
}

// Puts two widgets side by side at the left, the stretch taking the spare width. The box is made
// without a parent and gets one when the caller's row takes it in; the layout hands both widgets
// to the box.
QWidget* buttonPair(QWidget* first, QWidget* second) {
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(first);
    row->addWidget(second);
    row->addStretch(1);
    return box;
}

} // namespace

LogoSection::LogoSection(AppModel& model, Settings& settings, ThumbnailCache& thumbnails, QWidget* parent)
    : QWidget(parent), m_model(model), m_thumbnails(thumbnails) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Recorded before the section exists, so that follow() has a state to compare with even if no
    // rows have been built yet.
    m_builtWithLogo = m_model.logo().has_value();
    m_section = new InspectorSection(
        settings, QStringLiteral("Logo"), {}, [this](QVBoxLayout& rows) { build(rows); }, this);
    // Reset does the same as the remove button: the model loses its logo, and the change comes
    // back through logoChanged.
    m_section->setReset([this] { m_model.setLogo(std::nullopt); });
    column->addWidget(m_section);
    connect(&m_model, &AppModel::logoChanged, this, &LogoSection::follow);
    refresh();
}

// Makes a slider bound to one field of the overlay through a member pointer. An edit to 12 stores
// 0.12 by way of write(), and refresh() multiplies by 100 on the way back; a new percentage field
// needs both halves.
ValueSlider* LogoSection::percentSlider(double lower, double upper, double step, double LogoOverlay::*field) {
    auto* slider = new ValueSlider(lower, upper, step, QStringLiteral("%"), 1);
    connect(slider, &ValueSlider::valueEdited, this,
            [this, field](double v) { write([field, v](LogoOverlay& logo) { logo.*field = v / 100; }); });
    return slider;
}

// Fills the section with one of two sets of rows, depending on whether the model has a logo now.
// All pointers are cleared first, so that none still leads to a widget of the earlier rows and the
// accessors give null for the set that is not built.
void LogoSection::build(QVBoxLayout& rows) {
    m_choose = m_change = m_remove = nullptr;
    m_note = nullptr;
    m_thumbnail = nullptr;
    m_name = nullptr;
    m_anchor = nullptr;
    m_size = m_opacity = m_margin = nullptr;
    m_builtWithLogo = m_model.logo().has_value();
    if (!m_builtWithLogo) {
        m_choose = new InspectorButton(QStringLiteral("Chọn logo…"));
        m_choose->setSymbol("photo");
        connect(m_choose, &QAbstractButton::clicked, this, [this] { m_model.chooseLogo(); });
        // buttonPair() wants two widgets, so an empty one stands in for the second button.
        rows.addWidget(new InspectorRow(QStringLiteral("File"), buttonPair(m_choose, new QWidget)));
        m_note = new InspectorNote(QStringLiteral("Hiện suốt video · PNG nền trong suốt"), Theme::secondary);
        rows.addWidget(m_note);
        return;
    }
    auto* file = new QWidget;
    auto* fileRow = new QHBoxLayout(file);
    fileRow->setContentsMargins(0, 0, 0, 0);
    fileRow->setSpacing(6);
    m_thumbnail = new ThumbnailView(m_thumbnails, 2, ThumbnailView::Mode::fit);
    m_thumbnail->setFixedSize(34, 22);
    // The new view has no picture yet. Forgetting the last URL makes refresh() load the thumbnail
    // even when the logo is the same as before the rebuild.
    m_thumbnailURL.clear();
    fileRow->addWidget(m_thumbnail, 0, Qt::AlignVCenter);
    m_name = new ElidedLabel({}, Qt::ElideMiddle, Theme::label(), Theme::text);
    fileRow->addWidget(m_name, 1, Qt::AlignVCenter);
    rows.addWidget(new InspectorRow(QStringLiteral("File"), file));

    m_anchor = new AnchorGrid;
    connect(m_anchor, &AnchorGrid::anchorChosen, this,
            [this](slideengine::OverlayAnchor a) { write([a](LogoOverlay& logo) { logo.anchor = a; }); });
    auto* grid = new QWidget;
    auto* gridRow = new QHBoxLayout(grid);
    gridRow->setContentsMargins(0, 0, 0, 0);
    gridRow->addWidget(m_anchor);
    gridRow->addStretch(1);
    rows.addWidget(new InspectorRow(QStringLiteral("Vị trí"), grid));

    // Bounds and steps are in percent: 4 to 40 is stored as 0.04 to 0.4, and a margin step of 0.5
    // as 0.005.
    m_size = percentSlider(4, 40, 1, &LogoOverlay::size);
    rows.addWidget(new InspectorRow(QStringLiteral("Kích thước"), m_size));
    m_opacity = percentSlider(10, 100, 5, &LogoOverlay::opacity);
    rows.addWidget(new InspectorRow(QStringLiteral("Độ đậm"), m_opacity));
    m_margin = percentSlider(0, 15, 0.5, &LogoOverlay::margin);
    rows.addWidget(new InspectorRow(QStringLiteral("Lề"), m_margin));

    m_change = new InspectorButton(QStringLiteral("Đổi logo…"));
    connect(m_change, &QAbstractButton::clicked, this, [this] { m_model.chooseLogo(); });
    m_remove = new InspectorButton(QStringLiteral("Bỏ logo"));
    connect(m_remove, &QAbstractButton::clicked, this, [this] { m_model.setLogo(std::nullopt); });
    rows.addWidget(new InspectorRow({}, buttonPair(m_change, m_remove)));
    // The rows were made without values; this fills them from the model. It has to come after all
    // the controls exist, because refresh() takes a set m_size to mean that the others are there
    // too.
    refresh();
}

// Runs on each logoChanged, including those caused by this section's own sliders. It rebuilds only
// when a logo came or went and rows exist; without rows there is nothing to replace, and build()
// reads the model itself when it runs.
void LogoSection::follow() {
    if (m_model.logo().has_value() != m_builtWithLogo && m_section->rows() != nullptr) m_section->rebuild();
    m_builtWithLogo = m_model.logo().has_value();
    refresh();
}

void LogoSection::refresh() {
    const std::optional<LogoOverlay>& logo = m_model.logo();
    // build() calls this function too, and m_section is still null if that happens inside the
    // section's constructor.
    if (m_section != nullptr) m_section->setCanReset(logo.has_value());
    if (!logo || !m_size) return;
    // Moving a slider also ends up here, so the picture is requested only when the URL differs
    // from the one last shown.
    if (m_thumbnailURL != logo->url) {
        m_thumbnailURL = logo->url;
        m_thumbnail->show(logo->url, ThumbnailCache::smallSize);
    }
    m_name->setText(nameOf(logo->url));
    m_anchor->setAnchor(logo->anchor);
    m_size->setValue(logo->size * 100);
    m_opacity->setValue(logo->opacity * 100);
    m_margin->setValue(logo->margin * 100);
}

// Works on a fresh copy instead of one captured when the rows were made, so an edit of one field
// keeps the current values of the rest. The model is touched only after `change` has run on the
// copy.
void LogoSection::write(const std::function<void(LogoOverlay&)>& change) {
    std::optional<LogoOverlay> logo = m_model.logo();
    if (!logo) return;
    change(*logo);
    m_model.setLogoOverlay(std::move(logo));
}

} // namespace velmora
