// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/ExportSheet.h"

#include <filesystem>

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "app/kit/ElidedLabel.h"
#include "app/kit/InspectorButton.h"
#include "app/kit/InspectorField.h"
#include "app/kit/InspectorSegmented.h"
#include "app/kit/Painting.h"
#include "app/kit/ProSlider.h"
#include "app/kit/ProSwitch.h"
#include "app/kit/Settings.h"
#include "app/kit/Symbols.h"
#include "app/kit/Theme.h"
#include "app/kit/ToolbarIcon.h"
#include "app/model/AppModel.h"
#include "app/model/Desktop.h"
#include "app/model/TimeFormat.h"
#include "app/ui/SettingKeys.h"
#include "app/ui/ThumbnailSlot.h"
#include "app/ui/ThumbnailView.h"
#include "engine/util/FileUrl.h"

namespace velmora {

namespace {

// Builds the export form and keeps it in step with the model. A person's choice is written
// straight to the model or the settings; their change signals lead back to showChoices(),
// showThumbnail() or showFolder(), which read the values again. The file name alone lives in the
// form, in its line edit, and passes through cleanName() before it is shown or used. showSummary()
// describes the resulting file, and start() joins folder and name into a URL for the model. The
// helpers before the sheet's methods are small painted widgets and text functions.
QLabel* textLabel(const QString& text, const QFont& font, const QColor& colour, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, colour);
    label->setPalette(colours);
    return label;
}

// A title over its content, the whole field as wide as it is offered.
QWidget* field(const QString& title, QWidget* content, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);
    column->addWidget(textLabel(title, Theme::label(), Theme::secondary, box));
    // The box takes over the content here, which is why callers may create it without a parent.
    content->setParent(box);
    column->addWidget(content);
    return box;
}

// A plain surface painted in one colour, with an optional outline and corner radius.
class Surface final : public QWidget {
  public:
    Surface(QColor fill, QColor stroke, double radius, QWidget* parent)
        : QWidget(parent), m_fill(fill), m_stroke(stroke), m_radius(radius) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A square surface is filled and nothing more: its stroke colour has no effect. An outline
        // needs a radius above zero.
        if (m_radius <= 0) {
            painter.fillRect(rect(), m_fill);
            return;
        }
        Painting::fillAndStroke(painter, QRectF(rect()), m_radius, m_fill, m_stroke);
    }

  private:
    QColor m_fill, m_stroke;
    double m_radius;
};

// The folder field: the path and a folder symbol in the field look; a click anywhere chooses.
class FolderButton final : public QWidget {
  public:
    FolderButton(ElidedLabel* text, std::function<void()> clicked, QWidget* parent)
        : QWidget(parent), m_clicked(std::move(clicked)) {
        setFixedHeight(28);
        setCursor(Qt::PointingHandCursor);
        // Tab reaches the field, a mouse click doesn't move the focus to it.
        setFocusPolicy(Qt::TabFocus);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(8, 0, 8, 0);
        row->setSpacing(6);
        text->setParent(this);
        row->addWidget(text, 1);
        row->addSpacing(6);
        // This surface is transparent and only reserves an 18 by 18 place in the row. The symbol
        // itself is drawn by paintEvent() at the place the layout gave it.
        auto* symbol = new Surface(Qt::transparent, Qt::transparent, 0, this);
        symbol->setFixedSize(18, 18);
        row->addWidget(symbol);
        m_symbol = symbol;
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The outline doubles as the focus mark, since this widget has no other sign of having the
        // keyboard.
        Painting::fillAndStroke(painter, QRectF(rect()), 6, Theme::control,
                                hasFocus() ? Theme::accent : Theme::divider);
        Symbols::draw(painter, QRectF(m_symbol->geometry()), "folder", 13, Theme::secondary);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Acts on release, and only inside the field, so a press can be taken back by dragging out
        // before letting go.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) m_clicked();
    }
    void keyPressEvent(QKeyEvent* event) override {
        // Return is used up here and doesn't travel on to the sheet, whose own key handler would
        // start the export. Other keys go to the base class, which lets them pass to the parent.
        if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            m_clicked();
        else
            QWidget::keyPressEvent(event);
    }

  private:
    std::function<void()> m_clicked;
    QWidget* m_symbol = nullptr;
};

// The first slide's photo, cropped to fill its frame, outlined like the card.
class SummaryThumbnail final : public QWidget {
  public:
    SummaryThumbnail(ThumbnailCache& cache, QWidget* parent)
        : QWidget(parent), m_slot(new ThumbnailSlot(cache, this)) {
        setFixedSize(80, 46);
        // The slot reports a new picture through this signal, and the repaint then reads image()
        // again. qOverload picks the update() without arguments among its overloads.
        connect(m_slot, &ThumbnailSlot::changed, this, qOverload<>(&QWidget::update));
    }
    // Lets the sheet choose which photo is shown; this widget only paints what the slot holds.
    ThumbnailSlot& slot() const { return *m_slot; }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The photo goes first and the outline over it, so the picture can't cover its own border.
        ThumbnailView::paint(painter, QRectF(rect()), m_slot->image(), 6, ThumbnailView::Mode::fill);
        Painting::fillAndStroke(painter, QRectF(rect()), 6, Qt::transparent, Theme::divider);
    }

  private:
    ThumbnailSlot* m_slot;
};

// A project without a URL has no file name to borrow, so the fixed name stands in. The colon of
// the aspect is changed here because cleanName() would turn it into a dash: 16:9 becomes 16x9 and
// not 16-9.
QString defaultName(const AppModel& model) {
    const QString base = model.projectURL() ? model.projectName() : QStringLiteral("Velmora");
    const std::string_view raw = rawValue(model.aspect());
    QString tag = QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size()));
    return base + QLatin1Char(' ') + tag.replace(QLatin1Char(':'), QLatin1Char('x'));
}

QString codecName(slideengine::VideoCodec codec) {
    return codec == slideengine::VideoCodec::hevc ? QStringLiteral("HEVC") : QStringLiteral("H.264");
}

// Both are needed: the include flag may stay on in the model while no music is set, and the
// summary must not promise sound then.
bool musicCounts(const AppModel& model) {
    return model.musicURL().has_value() && model.exportIncludesMusic();
}

} // namespace

// The steps build on each other. Separators become dashes, outer spaces go, then one .mp4 ending
// in either case, then leading dots, which would hide the file on Unix. " a/b:c.MP4 " gives
// "a-b-c". A bare ".mp4" gives an empty text, which the callers take as no usable name.
QString ExportSheet::cleanName(const QString& name) {
    QString result = name;
    result.replace(QLatin1Char('/'), QLatin1Char('-'));
    result.replace(QLatin1Char(':'), QLatin1Char('-'));
    result = result.trimmed();
    if (result.toLower().endsWith(QStringLiteral(".mp4"))) result.chop(4);
    while (result.startsWith(QLatin1Char('.')))
        result.remove(0, 1);
    return result;
}

QString ExportSheet::shownPath(const QString& path, const QString& home) {
    // An empty home, or the root, would match nearly any absolute path, so nothing is shortened
    // then.
    if (home.isEmpty() || home == QStringLiteral("/")) return path;
    if (path == home) return QStringLiteral("~");
    // The added slash keeps neighbours apart: with home /home/an, /home/an/Videos becomes
    // ~/Videos, while /home/anna/Videos stays whole.
    if (path.startsWith(home + QLatin1Char('/'))) return QStringLiteral("~") + path.mid(home.size());
    return path;
}

QString ExportSheet::videosFolder() {
    // Qt may name a folder that doesn't exist yet; start() creates it when needed.
    const QString videos = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    return videos.isEmpty() ? QDir::homePath() : videos;
}

ExportSheet::ExportSheet(AppModel& model, Settings& settings, Desktop& desktop, ThumbnailCache& thumbnails,
                         QWidget* parent)
    : QWidget(parent), m_model(model), m_settings(settings), m_desktop(desktop) {
    setFixedWidth(576);
    // Must come before subtitle() is called below, which reads it. The length is taken once, so
    // the subtitle and the size estimate use the duration from when the form was made.
    m_total = m_model.previewTimeline().totalDuration();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Header: title, subtitle, close.
    auto* header = new Surface(Theme::panel, Qt::transparent, 0, this);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(24, 16, 24, 16);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(3);
    titles->addWidget(textLabel(QStringLiteral("Xuất video"), Theme::font(15, Theme::Weight::semibold),
                                Theme::text, header));
    m_subtitle = textLabel(subtitle(), Theme::value(), Theme::secondary, header);
    titles->addWidget(m_subtitle);
    headerRow->addLayout(titles);
    headerRow->addStretch(1);
    auto* close = new ToolbarIcon("xmark", QStringLiteral("Đóng"), true, header);
    headerRow->addWidget(close);
    column->addWidget(header);
    auto* topDivider = new Surface(Theme::divider, Qt::transparent, 0, this);
    topDivider->setFixedHeight(1);
    column->addWidget(topDivider);

    // Content.
    auto* content = new Surface(Theme::card, Qt::transparent, 0, this);
    auto* rows = new QVBoxLayout(content);
    rows->setContentsMargins(24, 24, 24, 24);
    rows->setSpacing(16);

    auto* summary = new Surface(Theme::panel, Theme::divider, 12, content);
    auto* summaryRow = new QHBoxLayout(summary);
    summaryRow->setContentsMargins(12, 12, 12, 12);
    summaryRow->setSpacing(12);
    auto* thumbnail = new SummaryThumbnail(thumbnails, summary);
    m_thumbnail = thumbnail;
    m_thumbnailSlot = &thumbnail->slot();
    summaryRow->addWidget(m_thumbnail);
    auto* summaryText = new QVBoxLayout;
    summaryText->setSpacing(3);
    m_fileLine = new ElidedLabel(QString(), Qt::ElideMiddle, Theme::title(), Theme::text, summary);
    m_formatLine = textLabel(QString(), Theme::value(), Theme::secondary, summary);
    summaryText->addWidget(m_fileLine);
    summaryText->addWidget(m_formatLine);
    summaryRow->addLayout(summaryText, 1);
    summaryRow->addSpacing(8);
    m_size = textLabel(QString(), Theme::value(), Theme::accent, summary);
    // Keeps the size at its own width; the file name beside it is what gives way and elides.
    m_size->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    summaryRow->addWidget(m_size);
    rows->addWidget(summary);

    auto* places = new QHBoxLayout;
    places->setSpacing(12);
    // Made without a parent on purpose: field() adopts it. The folder label below is adopted by
    // its button in the same way, and the button by field().
    m_name = new QLineEdit;
    m_name->setPlaceholderText(QStringLiteral("Tên tệp"));
    m_name->setAccessibleName(QStringLiteral("Tên tệp"));
    applyInspectorField(*m_name);
    places->addWidget(field(QStringLiteral("Tên tệp"), m_name, content), 1);
    m_folderText = new ElidedLabel(QString(), Qt::ElideMiddle, Theme::label(), Theme::text);
    m_folderButton = new FolderButton(
        m_folderText, [this] { chooseFolder(); }, nullptr);
    places->addWidget(field(QStringLiteral("Thư mục lưu"), m_folderButton, content), 1);
    rows->addLayout(places);

    using slideengine::VideoCodec;
    // The options are the enum values as integers. The same number selects the segment, picks its
    // label and is cast back to the enum when chosen, so a new quality needs both an entry in this
    // list and a case in the label function.
    m_quality = new InspectorSegmented(
        {static_cast<int>(ExportQuality::hd), static_cast<int>(ExportQuality::uhd),
         static_cast<int>(ExportQuality::sd)},
        [](const QVariant& option) {
            switch (static_cast<ExportQuality>(option.toInt())) {
            case ExportQuality::hd:
                return QStringLiteral("1080p Full HD");
            case ExportQuality::uhd:
                return QStringLiteral("4K UHD");
            case ExportQuality::sd:
                return QStringLiteral("720p HD");
            }
            // Reached only by a number that matches none of the cases above.
            return QString();
        },
        static_cast<int>(m_model.exportQuality()), 30);
    m_quality->setAccessibleName(QStringLiteral("Độ phân giải"));
    rows->addWidget(field(QStringLiteral("Độ phân giải"), m_quality, content));

    auto* formats = new QHBoxLayout;
    formats->setSpacing(12);
    m_fps = new InspectorSegmented(
        {30, 60, 24}, [](const QVariant& option) { return QStringLiteral("%1 fps").arg(option.toInt()); },
        static_cast<int>(m_model.exportFPS()), 30);
    m_fps->setAccessibleName(QStringLiteral("Tốc độ khung hình"));
    m_codec = new InspectorSegmented(
        {static_cast<int>(VideoCodec::h264), static_cast<int>(VideoCodec::hevc)},
        [](const QVariant& option) {
            return static_cast<VideoCodec>(option.toInt()) == VideoCodec::hevc
                       ? QStringLiteral("MP4 (HEVC)")
                       : QStringLiteral("MP4 (H.264)");
        },
        static_cast<int>(m_model.codec()), 30);
    m_codec->setAccessibleName(QStringLiteral("Định dạng"));
    formats->addWidget(field(QStringLiteral("Tốc độ khung hình"), m_fps, content), 1);
    formats->addWidget(field(QStringLiteral("Định dạng"), m_codec, content), 1);
    rows->addLayout(formats);

    auto* qualityRow = new QHBoxLayout;
    qualityRow->setSpacing(12);
    auto* qualityTitle = textLabel(QStringLiteral("Chất lượng"), Theme::label(), Theme::secondary, content);
    qualityTitle->setFixedWidth(84);
    qualityRow->addWidget(qualityTitle);
    m_rate = new ProSlider(0.4, 1.6, 0.1, content);
    m_rate->setAccessibleName(QStringLiteral("Chất lượng"));
    qualityRow->addWidget(m_rate, 1);
    m_bitrate = textLabel(QString(), Theme::value(), Theme::text, content);
    // A fixed width keeps the slider from changing length as the number gains or loses a digit.
    m_bitrate->setFixedWidth(64);
    m_bitrate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    qualityRow->addWidget(m_bitrate);
    rows->addLayout(qualityRow);

    auto* switches = new QHBoxLayout;
    switches->setSpacing(24);
    m_music = new ProSwitch(QStringLiteral("Nhúng nhạc nền"), true, content);
    m_music->setCheckable(true);
    m_logo = new ProSwitch(QStringLiteral("Hiện logo suốt video"), true, content);
    m_logo->setCheckable(true);
    switches->addWidget(m_music);
    switches->addWidget(m_logo);
    switches->addStretch(1);
    rows->addLayout(switches);
    column->addWidget(content);

    auto* bottomDivider = new Surface(Theme::divider, Qt::transparent, 0, this);
    bottomDivider->setFixedHeight(1);
    column->addWidget(bottomDivider);
    auto* footer = new Surface(Theme::panel, Qt::transparent, 0, this);
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(24, 12, 24, 12);
    footerRow->setSpacing(8);
    footerRow->addStretch(1);
    m_cancel = new InspectorButton(QStringLiteral("Huỷ"), InspectorButton::Kind::quiet, false, footer);
    m_cancel->setFixedHeight(32);
    m_start =
        new InspectorButton(QStringLiteral("Bắt đầu xuất"), InspectorButton::Kind::prominent, false, footer);
    m_start->setSymbol("square.and.arrow.up");
    footerRow->addWidget(m_cancel);
    footerRow->addWidget(m_start);
    column->addWidget(footer);

    // Closing only hides the form through the model. Nothing is rolled back: choices made so far
    // were written as they were made and stay.
    connect(close, &ToolbarIcon::clicked, this, [this] { m_model.setShowExport(false); });
    connect(m_cancel, &InspectorButton::clicked, this, [this] { m_model.setShowExport(false); });
    connect(m_start, &InspectorButton::clicked, this, &ExportSheet::start);
    // Runs for typing and for setName() alike. The button follows the cleaned name, so a text of
    // only dots or spaces leaves it disabled.
    connect(m_name, &QLineEdit::textChanged, this, [this] {
        m_start->setEnabled(!cleanName().isEmpty());
        showSummary();
    });
    connect(m_quality, &InspectorSegmented::chosen, this, [this](const QVariant& option) {
        m_model.setExportQuality(static_cast<ExportQuality>(option.toInt()));
    });
    connect(m_fps, &InspectorSegmented::chosen, this,
            [this](const QVariant& option) { m_model.setExportFPS(option.toInt()); });
    connect(m_codec, &InspectorSegmented::chosen, this,
            [this](const QVariant& option) { m_model.setCodec(static_cast<VideoCodec>(option.toInt())); });
    connect(m_rate, &ProSlider::valueEdited, this, [this](double rate) { m_model.setExportRate(rate); });
    // Only a person's click writes a flag; a disabled switch takes none.
    connect(m_music, &ProSwitch::clicked, this, [this](bool on) {
        if (m_model.musicURL()) m_model.setExportIncludesMusic(on);
    });
    connect(m_logo, &ProSwitch::clicked, this, [this](bool on) {
        if (m_model.logo()) m_model.setExportIncludesLogo(on);
    });

    // The list holds member pointers of one type, so a signal added here must have the same
    // signature as the others. Changes made elsewhere in the program reach the form this way too.
    for (const auto signal : {&AppModel::exportQualityChanged, &AppModel::exportFPSChanged,
                              &AppModel::codecChanged, &AppModel::exportRateChanged,
                              &AppModel::exportIncludesMusicChanged, &AppModel::exportIncludesLogoChanged,
                              &AppModel::musicURLChanged, &AppModel::logoChanged, &AppModel::aspectChanged})
        connect(&m_model, signal, this, &ExportSheet::showChoices);
    connect(&m_model, &AppModel::itemsChanged, this, &ExportSheet::showThumbnail);
    // chooseFolder() only stores the new path; the field's text follows from this signal. Other
    // keys are ignored.
    connect(&m_settings, &Settings::changed, this, [this](const QString& key) {
        if (key == SettingKey::exportFolder) showFolder();
    });

    // The first fill comes last, when all the labels and controls it writes to have been created.
    setName(defaultName(m_model));
    showThumbnail();
    showFolder();
    showChoices();
}

QString ExportSheet::name() const {
    return m_name->text();
}

void ExportSheet::setName(const QString& name) {
    m_name->setText(name);
    // Repeated here because QLineEdit sends no textChanged when the new text equals the old one,
    // as with an empty name on a new form.
    m_start->setEnabled(!cleanName().isEmpty());
    showSummary();
}

QString ExportSheet::folder() const {
    const QString stored = m_settings.stringValue(SettingKey::exportFolder);
    // A stored folder that has gone, such as one on an unplugged drive, is passed over but not
    // erased, so it counts again once it is back. cleanPath() drops a trailing slash, without
    // which showFolder() would find no last component to name.
    if (!stored.isEmpty() && QFileInfo(stored).isDir()) return QDir::cleanPath(stored);
    return videosFolder();
}

QString ExportSheet::subtitle() const {
    return QStringLiteral("%1 · %2 slide · %3")
        .arg(m_model.projectName())
        .arg(static_cast<qlonglong>(m_model.items().size()))
        .arg(timecode(m_total, 30));
}

void ExportSheet::chooseFolder() {
    // The result is optional: without a choice the setting keeps its old value.
    const auto chosen = m_desktop.chooseFolder(QStringLiteral("Chọn thư mục lưu video"), folder());
    if (chosen) m_settings.setValue(SettingKey::exportFolder, *chosen);
}

void ExportSheet::start() {
    const QString file = cleanName();
    // start() can be called directly, not only from the button, so it checks the name itself.
    if (file.isEmpty()) return;
    const QString into = folder();
    // On a fresh account the videos folder may not be there yet: the export's last step
    // would fail to move the finished file into it.
    if (!QFileInfo(into).isDir()) QDir().mkpath(into);
    // Folder /home/an/Videos and name "Trip 16x9" give /home/an/Videos/Trip 16x9.mp4. The ending
    // is added here because cleanName() has removed a typed one.
    const std::filesystem::path path =
        std::filesystem::path(into.toStdString()) / (file + QStringLiteral(".mp4")).toStdString();
    m_model.startExport(slideengine::fileUrlFromPath(path.string()));
}

void ExportSheet::keyPressEvent(QKeyEvent* event) {
    // Return in the name field reaches here too (the field passes it on): one start only.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The button's state stands for a usable name. The key is accepted even when the button is
        // disabled, so Return doesn't go on to a parent widget.
        if (m_start->isEnabled()) start();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ExportSheet::showThumbnail() {
    const auto& items = m_model.items();
    // Without slides the text column moves to the card's leading edge.
    m_thumbnail->setVisible(!items.empty());
    // The front item may only be read when the list isn't empty.
    if (!items.empty()) m_thumbnailSlot->show(items.front().info.url, 240);
}

void ExportSheet::showFolder() {
    const QString path = folder();
    m_folderText->setText(shownPath(path, QDir::homePath()));
    // The accessible name carries just the last folder of the path, while the visible text shows
    // the whole path, shortened at home.
    m_folderButton->setAccessibleName(QStringLiteral("Thư mục lưu: ") + QFileInfo(path).fileName());
}

// Reads all the choices again whichever signal came, because they depend on each other: quality,
// rate and codec meet in the export settings.
void ExportSheet::showChoices() {
    m_quality->setSelection(static_cast<int>(m_model.exportQuality()));
    m_fps->setSelection(static_cast<int>(m_model.exportFPS()));
    m_codec->setSelection(static_cast<int>(m_model.codec()));
    m_rate->setValue(m_model.exportRate());
    const auto& music = m_model.musicURL();
    if (music) {
        const auto path = slideengine::localPathFromUrl(*music);
        const QString file = path ? QString::fromStdString(path->filename().string()) : QString();
        m_music->setText(QStringLiteral("Nhúng nhạc nền (") + file + QStringLiteral(")"));
    } else {
        m_music->setText(QStringLiteral("Nhúng nhạc nền"));
    }
    m_music->setAccessibleName(m_music->text());
    m_music->setEnabled(music.has_value());
    // Shown as off while there is no music, without touching the flag in the model. If the flag is
    // on, the switch turns on again as soon as music is set. The logo below works the same way.
    m_music->setChecked(music && m_model.exportIncludesMusic());
    m_logo->setEnabled(m_model.logo().has_value());
    m_logo->setChecked(m_model.logo() && m_model.exportIncludesLogo());
    // The label may have become longer or shorter with the file name, so the layout has to ask for
    // the size again.
    m_music->updateGeometry();
    const auto settings = m_model.exportSettings();
    // Bits per second in millions: 12000000 reads "12 Mbps".
    m_bitrate->setText(QString::asprintf("%.0f Mbps", static_cast<double>(settings.resolvedBitrate()) / 1e6));
    showSummary();
}

void ExportSheet::showSummary() {
    const QString file = cleanName();
    // Shows the cleaned name, so typing "a/b" already reads "a-b.mp4" before the start. An
    // ellipsis holds the place of an empty name.
    m_fileLine->setText((file.isEmpty() ? QStringLiteral("…") : file) + QStringLiteral(".mp4"));
    const auto settings = m_model.exportSettings();
    m_formatLine->setText(
        QStringLiteral("%1 × %2 · %3 fps · %4 · %5")
            .arg(static_cast<qlonglong>(settings.width))
            .arg(static_cast<qlonglong>(settings.height))
            .arg(static_cast<qlonglong>(settings.fps))
            .arg(codecName(settings.codec))
            .arg(musicCounts(m_model) ? QStringLiteral("Stereo") : QStringLiteral("Không nhạc")));
    // Combines the model's current choices with the length taken at construction.
    m_size->setText(QString::asprintf("~%.0f MB", m_model.estimatedMegabytes(m_total)));
}

} // namespace velmora
