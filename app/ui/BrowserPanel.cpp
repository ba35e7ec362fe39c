// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/BrowserPanel.h"

#include <QDragEnterEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "app/kit/FirstThatFits.h"
#include "app/kit/IconButton.h"
#include "app/kit/InspectorButton.h"
#include "app/kit/Painting.h"
#include "app/kit/PanelHeader.h"
#include "app/kit/SearchField.h"
#include "app/kit/Settings.h"
#include "app/kit/Symbols.h"
#include "app/kit/Theme.h"
#include "app/model/AppModel.h"
#include "app/ui/BrowserGrid.h"
#include "app/ui/FilterChips.h"
#include "app/ui/SettingKeys.h"
#include "app/ui/ThumbSizeSlider.h"
#include "engine/util/FileUrl.h"

namespace velmora {

namespace {

// Paints over the content area: the drop ring while a usable file drag is over it,
// and a small turning arc while the folder is being listed.
class ContentOverlay final : public QWidget {
  public:
    explicit ContentOverlay(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        m_timer.setInterval(50);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            m_angle = (m_angle + 30) % 360;
            update();
        });
    }
    void setTargeted(bool targeted) {
        m_targeted = targeted;
        update();
    }
    void setBusy(bool busy) {
        if (busy == m_timer.isActive()) return;
        busy ? m_timer.start() : m_timer.stop();
        update();
    }
    bool isBusy() const { return m_timer.isActive(); }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (m_timer.isActive()) {
            const QRectF box(width() / 2.0 - 8, height() / 2.0 - 8, 16, 16);
            painter.setPen(QPen(Theme::secondary, 2, Qt::SolidLine, Qt::RoundCap));
            painter.drawArc(box, -m_angle * 16, 270 * 16);
        }
        if (m_targeted) {
            painter.setPen(QPen(Theme::selection, 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(Painting::rounded(QRectF(rect()).adjusted(1, 1, -1, -1), 4));
        }
    }

  private:
    QTimer m_timer;
    int m_angle = 0;
    bool m_targeted = false;
};

class Glyph final : public QWidget {
  public:
    Glyph(const char* name, double size, QColor colour, QWidget* parent)
        : QWidget(parent), m_name(name), m_size(size), m_colour(colour) {
        setFixedSize(static_cast<int>(size * 1.4), static_cast<int>(size * 1.4));
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        Symbols::draw(painter, rect(), m_name, m_size, m_colour);
    }

  private:
    const char* m_name;
    double m_size;
    QColor m_colour;
};

QLabel* makeLabel(const QString& text, const QFont& font, QColor colour, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, colour);
    label->setPalette(colours);
    return label;
}

} // namespace

BrowserPanel::BrowserPanel(AppModel& model, Settings& settings, ThumbnailCache& cache, QWidget* parent)
    : QWidget(parent), m_model(model), m_settings(settings) {
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Theme::panel);
    setPalette(colours);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_header = new PanelHeader(QStringLiteral("Thư viện"), {}, this);
    auto* open = new IconButton("folder", QStringLiteral("Mở thư mục ảnh (Ctrl+I)"), m_header);
    m_header->trailing()->addWidget(open);
    connect(open, &IconButton::clicked, this, [this] { m_model.chooseBrowserFolder(); });
    column->addWidget(m_header);

    m_filterBar = new QWidget(this);
    auto* bar = new QVBoxLayout(m_filterBar);
    bar->setContentsMargins(12, 12, 12, 4);
    bar->setSpacing(8);
    m_search = new SearchField(m_filterBar);
    bar->addWidget(m_search);
    m_chipRows = new FirstThatFits(m_filterBar);
    m_chipsWithCounts = new FilterChips(m_chipRows);
    m_chipsBare = new FilterChips(m_chipRows);
    m_chipRows->add(m_chipsWithCounts);
    m_chipRows->add(m_chipsBare);
    bar->addWidget(m_chipRows);
    column->addWidget(m_filterBar);
    connect(m_search, &SearchField::queryEdited, this, &BrowserPanel::setQuery);
    for (FilterChips* chips : {m_chipsWithCounts, m_chipsBare})
        connect(chips, &FilterChips::chosen, this, &BrowserPanel::setFilter);

    m_content = new QWidget(this);
    m_content->setAcceptDrops(true);
    m_content->installEventFilter(this);
    auto* contentLayout = new QVBoxLayout(m_content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(m_content);
    contentLayout->addWidget(m_stack);

    m_empty = new QWidget(m_stack);
    auto* empty = new QVBoxLayout(m_empty);
    empty->setSpacing(12);
    empty->addStretch(1);
    empty->addWidget(new Glyph("photo.stack", 32, Theme::secondary, m_empty), 0, Qt::AlignHCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    texts->addWidget(
        makeLabel(QStringLiteral("Chưa có thư mục ảnh"), Theme::labelStrong(), Theme::text, m_empty), 0,
        Qt::AlignHCenter);
    texts->addWidget(makeLabel(QStringLiteral("JPG · HEIC · PNG"), Theme::small(), Theme::secondary, m_empty),
                     0, Qt::AlignHCenter);
    empty->addLayout(texts);
    auto* openFolder =
        new InspectorButton(QStringLiteral("Mở thư mục…"), InspectorButton::Kind::prominent, false, m_empty);
    connect(openFolder, &InspectorButton::clicked, this, [this] { m_model.chooseBrowserFolder(); });
    empty->addWidget(openFolder, 0, Qt::AlignHCenter);
    empty->addStretch(1);
    m_stack->addWidget(m_empty);

    m_scroll = new QScrollArea(m_stack);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_grid = new BrowserGrid(cache);
    m_scroll->setWidget(m_grid);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_stack->addWidget(m_scroll);
    const auto followViewport = [this] {
        m_grid->setViewport(
            QRect(QPoint(0, m_scroll->verticalScrollBar()->value()), m_scroll->viewport()->size()));
    };
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, followViewport);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, followViewport);
    m_scroll->viewport()->installEventFilter(this);

    m_spinner = new ContentOverlay(m_content);
    column->addWidget(m_content, 1);

    auto* footer = new PanelBar(36, PanelBar::Divider::top, this);
    footer->row()->setSpacing(6);
    m_footerText = makeLabel({}, Theme::value(), Theme::secondary, footer);
    footer->row()->addWidget(m_footerText);
    footer->row()->addStretch(1);
    m_add = new IconButton("rectangle.stack.badge.plus", QStringLiteral("Thêm ảnh chưa dùng vào timeline"),
                           footer);
    connect(m_add, &IconButton::clicked, this, [this] { m_model.addAllFromBrowser(); });
    footer->row()->addWidget(m_add);
    m_size = new ThumbSizeSlider(minThumbSize, maxThumbSize, QStringLiteral("Cỡ ảnh"), 64, footer);
    footer->row()->addWidget(m_size);
    connect(m_size, &ThumbSizeSlider::valueEdited, this, &BrowserPanel::setThumbSize);
    column->addWidget(footer);

    connect(m_grid, &BrowserGrid::clicked, this, [this](int index) {
        m_selected = m_grid->photos()[index].url;
        m_grid->setSelected(m_selected);
    });
    connect(m_grid, &BrowserGrid::activated, this, &BrowserPanel::addAfterSelection);
    connect(m_grid, &BrowserGrid::appendRequested, this,
            [this](int index) { m_model.insert(std::vector{m_grid->photos()[index]}); });
    connect(m_grid, &BrowserGrid::revealRequested, this,
            [this](int index) { m_model.revealInFileViewer(m_grid->photos()[index].url); });

    connect(&m_model, &AppModel::browserFolderChanged, this, &BrowserPanel::refreshFolder);
    connect(&m_model, &AppModel::browserImagesChanged, this, &BrowserPanel::refresh);
    connect(&m_model, &AppModel::itemsChanged, this, &BrowserPanel::refresh);
    connect(&m_model, &AppModel::isLoadingBrowserChanged, this,
            [this] { static_cast<ContentOverlay*>(m_spinner)->setBusy(m_model.isLoadingBrowser()); });
    connect(&m_settings, &Settings::changed, this, [this](const QString& key) {
        if (key == SettingKey::browserThumbSize) {
            m_size->setValue(thumbSize());
            m_grid->setThumbSize(thumbSize());
        }
    });

    m_size->setValue(thumbSize());
    m_grid->setThumbSize(thumbSize());
    static_cast<ContentOverlay*>(m_spinner)->setBusy(m_model.isLoadingBrowser());
    refreshFolder();
    refresh();
}

double BrowserPanel::thumbSize() const {
    const double size = m_settings.doubleValue(SettingKey::browserThumbSize, defaultThumbSize);
    return std::isfinite(size) ? std::clamp(size, minThumbSize, maxThumbSize) : defaultThumbSize;
}

void BrowserPanel::setThumbSize(double pixels) {
    m_settings.setValue(SettingKey::browserThumbSize, pixels);
}

void BrowserPanel::setFilter(BrowserFilter filter) {
    m_filter = filter;
    m_chipsWithCounts->setFilter(filter);
    m_chipsBare->setFilter(filter);
    refreshGrid();
}

void BrowserPanel::setQuery(const QString& query) {
    m_query = query;
    if (m_search->query() != query) m_search->setQuery(query);
    refreshGrid();
}

std::vector<slideengine::ImageInfo>
BrowserPanel::visibleImages(const std::map<std::string, int>& uses) const {
    const auto& images = m_model.browserImages();
    // Composed and decomposed Vietnamese letters find each other.
    const QString query = m_query.normalized(QString::NormalizationForm_C);
    std::vector<slideengine::ImageInfo> kept;
    for (std::size_t i = 0; i < images.size(); ++i) {
        const auto found = uses.find(images[i].url);
        const int count = found == uses.end() ? 0 : found->second;
        if (!browserFilterKeeps(m_filter, count)) continue;
        if (!query.isEmpty()) {
            const QString name = i < m_searchNames.size() ? m_searchNames[i]
                                                          : QUrl(QString::fromStdString(images[i].url))
                                                                .fileName()
                                                                .normalized(QString::NormalizationForm_C);
            if (!name.contains(query, Qt::CaseInsensitive)) continue;
        }
        kept.push_back(images[i]);
    }
    return kept;
}

void BrowserPanel::refreshFolder() {
    const auto& folder = m_model.browserFolder();
    QString name;
    if (folder) {
        if (const auto path = slideengine::localPathFromUrl(*folder))
            name = QString::fromStdString(path->filename().string());
        if (name.isEmpty()) name = QUrl(QString::fromStdString(*folder)).fileName();
    }
    m_header->setSubtitle(name);
}

void BrowserPanel::refresh() {
    m_uses = m_model.usageCounts();
    const auto& images = m_model.browserImages();
    m_searchNames.clear();
    m_searchNames.reserve(images.size());
    int used = 0;
    for (const auto& image : images) {
        m_searchNames.push_back(
            QUrl(QString::fromStdString(image.url)).fileName().normalized(QString::NormalizationForm_C));
        if (const auto found = m_uses.find(image.url); found != m_uses.end() && found->second >= 1) ++used;
    }
    const int total = static_cast<int>(images.size());
    m_chipsWithCounts->setCounts(total, used);
    m_chipsBare->setCounts(std::nullopt, std::nullopt);
    m_filterBar->setVisible(!images.empty());
    m_stack->setCurrentWidget(images.empty() ? m_empty : static_cast<QWidget*>(m_scroll));
    m_footerText->setText(images.empty() ? QStringLiteral("Chưa có ảnh")
                                         : QStringLiteral("%1/%2 đã dùng").arg(used).arg(total));
    m_add->setEnabled(!images.empty() && used < total);
    refreshGrid();
}

void BrowserPanel::refreshGrid() {
    std::vector<slideengine::ImageInfo> shown = visibleImages(m_uses);
    std::vector<int> counts;
    counts.reserve(shown.size());
    for (const auto& image : shown) {
        const auto found = m_uses.find(image.url);
        counts.push_back(found == m_uses.end() ? 0 : found->second);
    }
    m_grid->setPhotos(std::move(shown), std::move(counts));
    m_grid->setSelected(m_selected);
}

void BrowserPanel::addAfterSelection(int index) {
    const auto selected = m_model.selectedIndex();
    std::vector photo{m_grid->photos()[index]};
    if (selected)
        m_model.insert(photo, *selected + 1);
    else
        m_model.insert(photo);
}

bool BrowserPanel::openDropped(const QList<QUrl>& urls) {
    if (urls.isEmpty() || !urls.front().isLocalFile()) return false;
    const QString path = urls.front().toLocalFile();
    if (path.isEmpty()) return false;
    const QFileInfo file(path);
    const QString folder = file.isDir() ? file.absoluteFilePath() : file.absolutePath();
    const std::string url = slideengine::fileUrlFromPath(std::filesystem::path(folder.toStdString()));
    // Posted: the drop event, or the browser's own drag, is still running.
    QMetaObject::invokeMethod(
        &m_model, [model = &m_model, url] { model->openBrowser(url, model->items().empty()); },
        Qt::QueuedConnection);
    return true;
}

bool BrowserPanel::eventFilter(QObject* watched, QEvent* event) {
    if (m_scroll && watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        m_grid->setViewport(
            QRect(QPoint(0, m_scroll->verticalScrollBar()->value()), m_scroll->viewport()->size()));
    if (watched == m_content && m_spinner) {
        auto* overlay = static_cast<ContentOverlay*>(m_spinner);
        switch (event->type()) {
        case QEvent::Resize:
            overlay->setGeometry(m_content->rect());
            overlay->raise();
            break;
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            const QList<QUrl> urls = drag->mimeData()->urls();
            // Only a local file can be opened; the folder is taken, never the file moved.
            if (!urls.isEmpty() && urls.front().isLocalFile() && (drag->possibleActions() & Qt::CopyAction)) {
                drag->setDropAction(Qt::CopyAction);
                drag->accept();
                m_targeted = true;
            } else {
                drag->ignore();
                m_targeted = false;
            }
            overlay->setTargeted(m_targeted);
            return true;
        }
        case QEvent::DragLeave:
            m_targeted = false;
            overlay->setTargeted(false);
            return true;
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            m_targeted = false;
            overlay->setTargeted(false);
            if ((drop->possibleActions() & Qt::CopyAction) && openDropped(drop->mimeData()->urls())) {
                drop->setDropAction(Qt::CopyAction);
                drop->accept();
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

void BrowserPanel::reset() {
    m_selected.reset();
    m_query.clear();
    m_search->setQuery({});
    setFilter(BrowserFilter::all);
}

void BrowserPanel::hideEvent(QHideEvent* event) {
    if (!event->spontaneous()) m_wasHidden = true;
    QWidget::hideEvent(event);
}

void BrowserPanel::showEvent(QShowEvent* event) {
    if (m_wasHidden && !event->spontaneous()) {
        m_wasHidden = false;
        reset();
    }
    QWidget::showEvent(event);
}

} // namespace velmora
