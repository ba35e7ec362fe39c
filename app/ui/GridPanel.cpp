// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/GridPanel.h"

#include <algorithm>
#include <cmath>

#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPropertyAnimation>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "app/kit/ElidedLabel.h"
#include "app/kit/FirstThatFits.h"
#include "app/kit/InspectorButton.h"
#include "app/kit/PanelBar.h"
#include "app/kit/PlayButton.h"
#include "app/kit/PositionLabel.h"
#include "app/kit/SearchField.h"
#include "app/kit/Settings.h"
#include "app/kit/Symbols.h"
#include "app/kit/Theme.h"
#include "app/kit/UnsavedDot.h"
#include "app/model/AppModel.h"
#include "app/model/TimeFormat.h"
#include "app/ui/DropHandling.h"
#include "app/ui/FilterChips.h"
#include "app/ui/GridArea.h"
#include "app/ui/ScrubBar.h"
#include "app/ui/SettingKeys.h"
#include "app/ui/ThumbSizeSlider.h"
#include "engine/model/Preset.h"
#include "engine/model/Timeline.h"

namespace velmora {

namespace {

// Builds the grid workspace and keeps it in step with the model. The constructor lays out the
// parts, wires model and settings signals to the refresh methods and then runs each refresh once.
// refreshProject and refreshUsage fill cached totals, durations and unused photos; the header,
// footer and card refreshes read those caches, so they come second whenever both run. A new filter
// or query rebuilds only the cards. User edits go to the model or the settings, and the widgets
// follow the signals that come back.
class Glyph final : public QWidget {
  public:
    Glyph(const char* name, double size, QColor colour, QWidget* parent)
        : QWidget(parent), m_name(name), m_size(size), m_colour(colour) {
        // The box is 1.4 times the glyph size, rounded up: a size of 32 gives 44.8, so 45 pixels a
        // side.
        setFixedSize(static_cast<int>(std::ceil(size * 1.4)), static_cast<int>(std::ceil(size * 1.4)));
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        Symbols::draw(painter, rect(), m_name, m_size, m_colour);
    }

  private:
    // Only the pointer is kept, so the string must outlive the widget. The callers here pass
    // literals.
    const char* m_name;
    double m_size;
    QColor m_colour;
};

QLabel* makeLabel(const QFont& font, QColor colour, QWidget* parent) {
    auto* label = new QLabel(parent);
    // QLabel guesses the format by default; a preset name that looks like markup must show as
    // typed.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, colour);
    label->setPalette(colours);
    return label;
}

void fill(QWidget* widget, QColor colour) {
    // A child widget paints no background of its own unless this is set, and the Window colour
    // would then have no effect.
    widget->setAutoFillBackground(true);
    QPalette colours = widget->palette();
    colours.setColor(QPalette::Window, colour);
    widget->setPalette(colours);
}

// Takes the last segment of the URL's path, percent-decoded, in composed form. A letter stored as
// a base plus a combining accent then matches the same letter typed as one character; refreshCards
// brings the query to the same form.
QString searchName(const std::string& url) {
    return QUrl(QString::fromStdString(url)).fileName().normalized(QString::NormalizationForm_C);
}

// The nominal frame of the output, whatever the export size.
QSize nominalFrame(AspectRatio aspect) {
    switch (aspect) {
    case AspectRatio::portrait:
        return {1080, 1920};
    case AspectRatio::square:
        return {1080, 1080};
    case AspectRatio::landscape:
        break;
    }
    return {1920, 1080};
}

} // namespace

// Header and footer must both exist before the first refresh: refreshHeader enables m_transport,
// which makeFooter creates, and refreshProject writes to m_scrub and m_position.
GridPanel::GridPanel(AppModel& model, Settings& settings, ThumbnailCache& cache, QWidget* parent)
    : QWidget(parent), m_model(model), m_settings(settings) {
    fill(this, Theme::panel);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(makeHeader());

    m_stack = new QStackedWidget(this);
    fill(m_stack, Theme::well);
    m_scroll = new QScrollArea(m_stack);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A bar that came and went would change the viewport's width, and with it the height the cards
    // need.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_area = new GridArea(model, cache);
    // The area is made without a parent; the scroll area takes ownership of it here.
    m_scroll->setWidget(m_area);
    m_scroll->viewport()->setAutoFillBackground(false);
    // The visible rectangle depends on the viewport's size as well as on the bar, so resizes are
    // caught in eventFilter while the bar's two signals cover scrolling and a change of content
    // height.
    m_scroll->viewport()->installEventFilter(this);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &GridPanel::followViewport);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, &GridPanel::followViewport);
    m_stack->addWidget(m_scroll);

    m_empty = new QWidget(m_stack);
    m_empty->setAcceptDrops(true);
    // The empty page is a plain QWidget with no drop handling; eventFilter answers its drag and
    // drop events.
    m_empty->installEventFilter(this);
    auto* empty = new QVBoxLayout(m_empty);
    empty->setSpacing(12);
    empty->addStretch(1);
    empty->addWidget(new Glyph("square.grid.2x2", 32, Theme::secondary, m_empty), 0, Qt::AlignHCenter);
    QLabel* none = makeLabel(Theme::label(), Theme::secondary, m_empty);
    none->setText(QStringLiteral("Chưa có slide"));
    empty->addWidget(none, 0, Qt::AlignHCenter);
    auto* open =
        new InspectorButton(QStringLiteral("Mở thư mục…"), InspectorButton::Kind::prominent, false, m_empty);
    open->setSymbol("folder");
    connect(open, &InspectorButton::clicked, this, [this] { m_model.chooseBrowserFolder(); });
    empty->addWidget(open, 0, Qt::AlignHCenter);
    empty->addStretch(1);
    m_stack->addWidget(m_empty);
    column->addWidget(m_stack, 1);

    m_scrub = new ScrubBar(model, this);
    column->addWidget(m_scrub);
    column->addWidget(makeFooter());

    m_scrolling = new QPropertyAnimation(m_scroll->verticalScrollBar(), "value", this);
    m_scrolling->setDuration(scrollMilliseconds);
    m_scrolling->setEasingCurve(QEasingCurve::InOutQuad);

    // The project comes first: the header reads m_total and the cards read m_durations.
    connect(&m_model, &AppModel::previewKeyModified, this, [this] {
        refreshProject();
        refreshHeader();
        refreshCards();
    });
    // Usage comes first, since the other three read m_unused or m_library. Durations are not
    // renewed here, so refreshCards has to cope with a list shorter than the items.
    const auto timelineOrLibrary = [this] {
        refreshUsage();
        refreshHeader();
        refreshFooter();
        refreshCards();
    };
    connect(&m_model, &AppModel::itemsChanged, this, timelineOrLibrary);
    connect(&m_model, &AppModel::browserImagesChanged, this, timelineOrLibrary);
    connect(&m_model, &AppModel::exportFPSChanged, this, &GridPanel::refreshHeader);
    connect(&m_model, &AppModel::aspectChanged, this, &GridPanel::refreshHeader);
    connect(&m_model, &AppModel::projectURLChanged, this, &GridPanel::refreshTitle);
    connect(&m_model, &AppModel::editStateModified, this, &GridPanel::refreshTitle);
    connect(&m_model, &AppModel::savedStateChanged, this, &GridPanel::refreshTitle);
    connect(&m_model, &AppModel::presetIDChanged, this, &GridPanel::refreshFooter);
    connect(&m_model, &AppModel::transitionDurationChanged, this, &GridPanel::refreshFooter);
    // A changed selection alters no card data, so the area is repainted without building the cards
    // again.
    const auto repaintCards = [this] {
        m_area->update();
        PaintedItems::announceChanged(m_area);
    };
    connect(&m_model, &AppModel::selectedIDChanged, this, [this, repaintCards] {
        repaintCards();
        scrollToSelection();
    });
    // Only selectedID moves the view; a change of the whole set repaints in place.
    connect(&m_model, &AppModel::selectedIDsChanged, this, repaintCards);
    // QWidget::update has several overloads; the empty qOverload picks the one without arguments.
    connect(&m_model, &AppModel::currentSlideChanged, m_area, qOverload<>(&QWidget::update));
    connect(&m_model, &AppModel::isPlayingChanged, this, [this] { m_play->setPlaying(m_model.isPlaying()); });
    connect(&m_model, &AppModel::currentTimeChanged, this,
            [this] { m_position->setCurrentTime(m_model.currentTime()); });
    connect(&m_model, &AppModel::workspaceChanged, this, [this] {
        if (m_model.workspace() != Workspace::grid) return;
        // Each setter returns early when its value is unchanged, so entering with nothing set
        // rebuilds nothing.
        setFilter(BrowserFilter::all);
        setQuery({});
    });
    connect(&m_settings, &Settings::changed, this, [this](const QString& key) {
        if (key != SettingKey::gridThumbSize) return;
        // Both take the value through thumbSize(), so a stored number outside the limits reaches
        // neither of them.
        m_size->setValue(thumbSize());
        m_area->setThumbSize(thumbSize());
    });

    // The signals report only later changes, so the first state is pulled here, with the caches
    // filled before the title, header, footer and cards.
    m_size->setValue(thumbSize());
    m_area->setThumbSize(thumbSize());
    m_play->setPlaying(m_model.isPlaying());
    m_position->setCurrentTime(m_model.currentTime());
    refreshProject();
    refreshUsage();
    refreshTitle();
    refreshHeader();
    refreshFooter();
    refreshCards();
}

QWidget* GridPanel::makeHeader() {
    auto* bar = new PanelBar(44, PanelBar::Divider::bottom, this);
    QHBoxLayout* row = bar->row();
    row->setSpacing(12);
    auto* titleGroup = new QHBoxLayout;
    titleGroup->setSpacing(6);
    titleGroup->addWidget(new Glyph("film", 12, Theme::accent, bar), 0, Qt::AlignVCenter);
    m_title = new ElidedLabel({}, Qt::ElideMiddle, Theme::title(), Theme::text, bar);
    titleGroup->addWidget(m_title, 0, Qt::AlignVCenter);
    m_dot = new UnsavedDot(bar);
    titleGroup->addWidget(m_dot, 0, Qt::AlignVCenter);
    row->addLayout(titleGroup);

    m_summary = new FirstThatFits(bar);
    m_long = makeLabel(Theme::value(), Theme::secondary, m_summary);
    m_short = makeLabel(Theme::value(), Theme::secondary, m_summary);
    m_summary->add(m_long);
    m_summary->add(m_short);
    m_summary->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->addWidget(m_summary, 1);

    m_chips = new FilterChips(bar);
    connect(m_chips, &FilterChips::chosen, this, &GridPanel::setFilter);
    row->addWidget(m_chips);
    m_search = new SearchField(bar);
    m_search->setFixedWidth(220);
    connect(m_search, &SearchField::queryEdited, this, &GridPanel::setQuery);
    row->addWidget(m_search);
    m_reshuffle = new InspectorButton(QStringLiteral("Xáo lại"), InspectorButton::Kind::normal, false, bar);
    m_reshuffle->setSymbol("shuffle");
    m_reshuffle->setToolTip(QStringLiteral("Xáo lại chuyển cảnh và chuyển động"));
    // bounded() leaves out its upper limit: it draws 0 to 999 998, and the added 1 makes the
    // range, so the seed is never 0.
    connect(m_reshuffle, &InspectorButton::clicked, this, [this] {
        // The draw a new project makes: 1 to 999 999.
        m_model.setSeed(1 + QRandomGenerator::system()->bounded(quint64(999999)));
    });
    row->addWidget(m_reshuffle);
    return bar;
}

QWidget* GridPanel::makeFooter() {
    auto* footer = new QWidget(this);
    fill(footer, Theme::panel);
    footer->setFixedHeight(48);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(14, 0, 14, 0);
    row->setSpacing(12);
    m_status = makeLabel(Theme::value(), Theme::secondary, footer);
    m_status->setMinimumWidth(0);
    // With the width hint ignored and a minimum of 0, a long status text is cut instead of pushing
    // the transport aside.
    m_status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_status, 1);
    m_transport = new QWidget(footer);
    auto* transport = new QHBoxLayout(m_transport);
    transport->setContentsMargins(0, 0, 0, 0);
    transport->setSpacing(12);
    m_play = new PlayButton(m_transport);
    connect(m_play, &PlayButton::clicked, this, [this] { m_model.togglePlay(); });
    transport->addWidget(m_play, 0, Qt::AlignVCenter);
    m_position = new PositionLabel(0, m_transport);
    transport->addWidget(m_position, 0, Qt::AlignVCenter);
    m_transport->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(m_transport);
    m_size = new ThumbSizeSlider(minThumbSize, maxThumbSize, QStringLiteral("Cỡ ảnh"), 96, footer);
    connect(m_size, &ThumbSizeSlider::valueEdited, this, &GridPanel::setThumbSize);
    // This group and the status text have the same stretch, which keeps the transport in the
    // middle. In a row 972 wide inside its margins, a 200-wide transport and two gaps of 12 leave
    // 748, so 374 on each side.
    auto* sizeRoom = new QHBoxLayout;
    sizeRoom->addStretch(1);
    sizeRoom->addWidget(m_size);
    row->addLayout(sizeRoom, 1);
    return footer;
}

double GridPanel::thumbSize() const {
    const double size = m_settings.doubleValue(SettingKey::gridThumbSize, defaultThumbSize);
    // Finiteness is tested first because std::clamp lets a NaN through. A stored 500 gives 420,
    // 100 gives 160, and NaN or infinity gives the default 260.
    return std::isfinite(size) ? std::clamp(size, minThumbSize, maxThumbSize) : defaultThumbSize;
}

// Only stores the value, unclamped; the Settings::changed handler in the constructor applies it to
// the slider and the area.
void GridPanel::setThumbSize(double pixels) {
    m_settings.setValue(SettingKey::gridThumbSize, pixels);
}

void GridPanel::setFilter(BrowserFilter filter) {
    // Set even when the filter stays the same, so the chips match the call whatever they showed
    // before.
    m_chips->setFilter(filter);
    if (filter == m_filter) return;
    m_filter = filter;
    refreshCards();
}

void GridPanel::setQuery(const QString& query) {
    // A query typed by the user is already in the field; writing it back would be a needless edit.
    // A call from elsewhere, such as the reset on entering the grid, does fill the field.
    if (m_search->query() != query) m_search->setQuery(query);
    if (query == m_query) return;
    m_query = query;
    refreshCards();
}

void GridPanel::refreshProject() {
    const slideengine::Project project = m_model.makeProject();
    m_total = slideengine::Timeline(project.slides).totalDuration();
    // Holds one duration per slide in project order; refreshCards pairs them with the model's
    // items by index.
    m_durations.clear();
    m_durations.reserve(project.slides.size());
    for (const auto& slide : project.slides)
        m_durations.push_back(slide.duration);
    m_scrub->setTotal(m_total);
    m_position->setTotal(m_total);
}

// Splits the browser's photos by use. m_unused and m_unusedNames grow together, so one index
// serves both; the names are worked out here once instead of at each search.
void GridPanel::refreshUsage() {
    m_uses = m_model.usageCounts();
    const auto& images = m_model.browserImages();
    m_library = static_cast<int>(images.size());
    m_unused.clear();
    m_unusedNames.clear();
    for (const auto& image : images) {
        const auto found = m_uses.find(image.url);
        // A photo is unused when its URL is missing from the map or its count is 0.
        if (found != m_uses.end() && found->second > 0) continue;
        m_unused.push_back(image);
        m_unusedNames.push_back(searchName(image.url));
    }
}

QString GridPanel::longSummary() const {
    const QSize frame = nominalFrame(m_model.aspect());
    return QString::number(m_model.items().size()) + QStringLiteral(" slide · ") +
           QString::number(frame.width()) + QStringLiteral("×") + QString::number(frame.height()) +
           QStringLiteral(" · ") + QString::number(m_model.exportFPS()) + QStringLiteral("p · ") +
           timecode(m_total, 30);
}

QString GridPanel::shortSummary() const {
    return QString::number(m_model.items().size()) + QStringLiteral(" slide");
}

void GridPanel::refreshTitle() {
    m_title->setText(m_model.projectName());
    m_dot->setVisible(m_model.isDirty());
}

void GridPanel::refreshHeader() {
    m_long->setText(longSummary());
    m_short->setText(shortSummary());
    // New texts change the widths the labels ask for, so the layout is told to measure the summary
    // again.
    m_summary->updateGeometry();
    const int slides = static_cast<int>(m_model.items().size());
    // Slides are counted, not distinct photos: 12 slides and 5 unused photos give 17 and 12, even
    // if two slides share a photo.
    m_chips->setCounts(static_cast<int>(m_unused.size()) + slides, slides);
    m_reshuffle->setEnabled(slides > 0);
    m_transport->setEnabled(slides > 0);
}

QString GridPanel::footerText() const {
    const auto preset = slideengine::Preset::named(m_model.presetID());
    // An ID that matches no preset shows the wedding preset's name.
    const QString name = QString::fromStdString(preset ? preset->name : slideengine::Preset::wedding().name);
    QString prefix;
    // An empty library drops the prefix, so 0/0 is not shown. With 40 photos, 12 of them unused,
    // it starts with 28/40.
    if (m_library >= 1) {
        const int used = m_library - static_cast<int>(m_unused.size());
        prefix = QString::number(used) + QLatin1Char('/') + QString::number(m_library) +
                 QStringLiteral(" đã dùng · ");
    }
    // Qt's number formatting: a point whatever LC_NUMERIC says.
    return prefix + QStringLiteral("Preset ") + name + QStringLiteral(" · chuyển cảnh ") +
           QString::number(m_model.transitionDuration(), 'f', 1) + QStringLiteral(" s");
}

void GridPanel::refreshFooter() {
    m_status->setText(footerText());
}

// Builds both card lists from scratch. The used filter leaves out the photos, the unused filter
// leaves out the slides, and a query narrows whichever remain by file name, ignoring case.
void GridPanel::refreshCards() {
    const QString query = m_query.normalized(QString::NormalizationForm_C);
    std::vector<GridSlide> slides;
    if (m_filter != BrowserFilter::unused) {
        const auto& items = m_model.items();
        for (std::size_t i = 0; i < items.size(); ++i) {
            const SlideItem& item = items[i];
            if (!query.isEmpty() && !searchName(item.info.url).contains(query, Qt::CaseInsensitive)) continue;
            GridSlide card;
            // The position in the timeline, not among the cards: if only the third slide matches
            // the query, its card has index 2.
            card.index = static_cast<int>(i);
            card.id = item.id;
            card.url = item.info.url;
            // The items can change before refreshProject has run; a slide without a duration yet
            // shows 0 until then.
            card.duration = i < m_durations.size() ? m_durations[i] : 0;
            card.ownDuration = item.duration.has_value();
            card.hasTexts = !item.texts.empty();
            slides.push_back(std::move(card));
        }
    }
    std::vector<GridUnused> unused;
    if (m_filter != BrowserFilter::used)
        for (std::size_t i = 0; i < m_unused.size(); ++i)
            if (query.isEmpty() || m_unusedNames[i].contains(query, Qt::CaseInsensitive))
                unused.push_back(GridUnused{m_unused[i]});
    m_area->setCards(std::move(slides), std::move(unused));
    // Judged on the unfiltered lists, so a search without hits leaves the card area up instead of
    // offering to open a folder.
    const bool nothing = m_model.items().empty() && m_unused.empty();
    m_stack->setCurrentWidget(nothing ? m_empty : static_cast<QWidget*>(m_scroll));
}

// Passes the visible part in the area's own coordinates: a bar at 300 over a 900 x 600 viewport
// gives a rectangle at (0, 300) of that size. The x is 0 because the grid has no sideways
// scrolling.
void GridPanel::followViewport() {
    m_area->setViewport(
        QRect(QPoint(0, m_scroll->verticalScrollBar()->value()), m_scroll->viewport()->size()));
}

// Scrolls by the least distance that brings the selected card into view, and not at all if it is
// already there.
void GridPanel::scrollToSelection() {
    const auto& id = m_model.selectedID();
    // The grid does not follow the playhead; hidden, it has no layout to scroll by.
    if (!id || m_model.isPlaying() || !isVisible()) return;
    const int card = m_area->cardOf(*id);
    // The selected slide may have no card, for instance when the filter or the query leaves it
    // out.
    if (card < 0) return;
    // The area's height may lag a change of the cards by one layout pass.
    const int width = m_scroll->viewport()->width();
    // At equal widths only the height can be out of date. Resizing now makes the scroll area renew
    // the bar's range, which the clamp below relies on.
    if (m_area->width() == width)
        m_area->resize(width, std::max(m_area->heightForWidth(width), m_scroll->viewport()->height()));
    QScrollBar* bar = m_scroll->verticalScrollBar();
    const QRectF box = m_area->cardRect(card);
    // Rounded outwards so that no fraction of an edge is cut: 100.4 to 360.2 becomes 100 to 361.
    const int top = static_cast<int>(std::floor(box.top())),
              bottom = static_cast<int>(std::ceil(box.bottom()));
    const int shown = m_scroll->viewport()->height();
    // While a scroll is running, its destination counts as the position, so quick selection steps
    // build on each other and not on a halfway value.
    const int from =
        m_scrolling->state() == QAbstractAnimation::Running ? m_scrolling->endValue().toInt() : bar->value();
    int to = from;
    // With from at 300 and 600 shown, a card from 850 to 1110 ends below 900, so to becomes 510.
    // For a card taller than the view, min() picks its top.
    if (top < from)
        to = top;
    else if (bottom > from + shown)
        to = std::min(top, bottom - shown);
    to = std::clamp(to, bar->minimum(), bar->maximum());
    // A running scroll that already leads there is left to finish.
    if (to == from) return;
    m_scrolling->stop();
    // Starts at the bar's present value, so a redirected scroll does not jump.
    m_scrolling->setStartValue(bar->value());
    m_scrolling->setEndValue(to);
    m_scrolling->start();
}

bool GridPanel::eventFilter(QObject* watched, QEvent* event) {
    // Not consumed: the event goes on to the base class.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize) followViewport();
    if (watched == m_empty) {
        // The empty state is part of the free area: files only, appended.
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // One cast serves both events, since QDragEnterEvent derives from QDragMoveEvent.
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (dropVerdict(*drag->mimeData()).kind == DropVerdict::Kind::files)
                acceptDrag(*drag);
            else
                drag->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            // The verdict is asked again at the drop, and handleDrop runs only once acceptDrag has
            // agreed. If it then returns false, the drop is ignored after all.
            if (dropVerdict(*drop->mimeData()).kind == DropVerdict::Kind::files && acceptDrag(*drop)) {
                if (!handleDrop(*drop->mimeData(), m_model, std::nullopt)) drop->ignore();
            } else {
                drop->ignore();
            }
            return true;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace velmora
