// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/ExportInspector.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/kit/ElidedLabel.h"
#include "app/kit/InspectorButton.h"
#include "app/kit/InspectorNote.h"
#include "app/kit/InspectorRow.h"
#include "app/kit/InspectorSection.h"
#include "app/kit/InspectorSegmented.h"
#include "app/kit/InspectorSummary.h"
#include "app/kit/Theme.h"
#include "app/model/AppModel.h"
#include "app/model/TimeFormat.h"
#include "app/ui/InspectorText.h"
#include "engine/model/Timeline.h"

namespace velmora {

namespace {

// Shows the export choices as segmented controls, with figures derived from them, and a button
// that starts the export. A choice goes to a setter of the model, and the model's signals lead to
// refresh, which reads the values back from the model and rewrites the display. The controls of
// both sections are created inside builder callbacks, so refresh and info first test whether they
// exist. The order of these labels is also the order of the values in refresh.
const QStringList infoLabels{QStringLiteral("Bitrate"), QStringLiteral("Thời lượng"),
                             QStringLiteral("Dung lượng"), QStringLiteral("Âm thanh"),
                             QStringLiteral("Logo")};

// Any codec other than hevc reads as H.264. The segments and the summary line share this wording.
QString codecName(slideengine::VideoCodec codec) {
    return codec == slideengine::VideoCodec::hevc ? QStringLiteral("HEVC") : QStringLiteral("H.264");
}

QString qualityLabel(const QVariant& option) {
    switch (static_cast<ExportQuality>(option.toInt())) {
    case ExportQuality::hd:
        return QStringLiteral("1080p");
    case ExportQuality::uhd:
        return QStringLiteral("4K");
    case ExportQuality::sd:
        return QStringLiteral("720p");
    }
    // Reached when the integer in the option matches no quality; the segment then has an empty
    // label.
    return {};
}

} // namespace

// refresh and info cast the row's control to ElidedLabel without a check, so the control made here
// has to remain one.
InspectorRow* ExportInspector::infoRow(const QString& label, const QString& value, QWidget* parent) {
    return new InspectorRow(label, valueText(value), parent);
}

ExportInspector::ExportInspector(AppModel& model, Settings& settings, QWidget* parent)
    : QWidget(parent), m_model(model),
      m_summary(new InspectorSummary(QStringLiteral("Xuất video"), {}, false, {}, this)),
      m_export(
          new InspectorButton(QStringLiteral("Xuất video…"), InspectorButton::Kind::prominent, false, this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_summary);

    auto* format = new InspectorSection(settings, QStringLiteral("Định dạng"), {}, [this](QVBoxLayout& rows) {
        // The options travel as integers inside QVariant, so each enum value is cast on the way in
        // and cast back in the label function and the chosen handler.
        const QVariantList qualities{int(ExportQuality::hd), int(ExportQuality::uhd), int(ExportQuality::sd)};
        m_quality = new InspectorSegmented(qualities, qualityLabel, int(m_model.exportQuality()));
        connect(m_quality, &InspectorSegmented::chosen, this, [this](const QVariant& option) {
            m_model.setExportQuality(static_cast<ExportQuality>(option.toInt()));
        });
        rows.addWidget(new InspectorRow(QStringLiteral("Chất lượng"), m_quality));

        m_fps = new InspectorSegmented(
            {30, 60, 24},
            [](const QVariant& option) { return QString::number(option.toInt()) + QStringLiteral(" fps"); },
            int(m_model.exportFPS()));
        connect(m_fps, &InspectorSegmented::chosen, this,
                [this](const QVariant& option) { m_model.setExportFPS(option.toInt()); });
        rows.addWidget(new InspectorRow(QStringLiteral("Khung hình"), m_fps));

        m_codec = new InspectorSegmented(
            {int(slideengine::VideoCodec::h264), int(slideengine::VideoCodec::hevc)},
            [](const QVariant& option) {
                return codecName(static_cast<slideengine::VideoCodec>(option.toInt()));
            },
            int(m_model.codec()));
        connect(m_codec, &InspectorSegmented::chosen, this, [this](const QVariant& option) {
            m_model.setCodec(static_cast<slideengine::VideoCodec>(option.toInt()));
        });
        rows.addWidget(new InspectorRow(QStringLiteral("Codec"), m_codec));

        m_note = new InspectorNote({}, Theme::secondary);
        rows.addWidget(m_note);
        // Has to come last in this callback: once m_quality is set, refresh also uses m_fps,
        // m_codec and m_note. The note is created without text and gets it only there.
        refresh();
    });
    column->addWidget(format);

    auto* information =
        new InspectorSection(settings, QStringLiteral("Thông tin"), {}, [this](QVBoxLayout& rows) {
            m_info = new QWidget;
            auto* list = new QVBoxLayout(m_info);
            list->setContentsMargins(0, 0, 0, 0);
            list->setSpacing(6);
            // The rows start with empty values. They are created as children of m_info in label
            // order, which is the order in which refresh finds them again.
            for (const QString& label : infoLabels)
                list->addWidget(infoRow(label, {}, m_info));
            rows.addWidget(m_info);
            // Fills the new rows at once; otherwise they would stay blank until the next signal
            // from the model.
            refresh();
        });
    column->addWidget(information);

    auto* button = new QWidget(this);
    auto* padding = new QVBoxLayout(button);
    padding->setContentsMargins(14, 14, 14, 14);
    m_export->setSymbol("square.and.arrow.up");
    m_export->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    padding->addWidget(m_export);
    column->addWidget(button);
    column->addStretch(1);
    connect(m_export, &QAbstractButton::clicked, this, [this] { m_model.beginExport(); });

    // The list compiles only while the signals share one signature, since the pointers in it must
    // have the same type. A signal with other parameters needs its own connect. Whatever refresh
    // starts to read from the model needs its change signal here, or the display goes stale.
    for (auto signal : {&AppModel::previewKeyModified, &AppModel::exportQualityChanged,
                        &AppModel::exportFPSChanged, &AppModel::codecChanged, &AppModel::exportRateChanged,
                        &AppModel::exportIncludesMusicChanged, &AppModel::isExportingChanged,
                        &AppModel::itemsChanged, &AppModel::musicURLChanged, &AppModel::logoChanged})
        connect(&m_model, signal, this, &ExportInspector::refresh);
    // Gives the summary its lines and the button its enabled state, whether or not the sections
    // have been built.
    refresh();
}

// Finds a row by the exact text of its label and returns the value on display. The result is empty
// when the section has not been built or no row has that label.
QString ExportInspector::info(const QString& label) const {
    if (!m_info) return {};
    for (auto* row : m_info->findChildren<InspectorRow*>())
        if (row->label()->text() == label) return static_cast<ElidedLabel*>(row->control())->text();
    return {};
}

void ExportInspector::refresh() {
    const slideengine::RenderSettings settings = m_model.exportSettings();
    // The length comes from a timeline built anew from the project's slides, so it follows edits
    // without a cached total. The size estimate and the duration row both use it.
    const double total = slideengine::Timeline(m_model.makeProject().slides).totalDuration();
    const double megabytes = m_model.estimatedMegabytes(total);
    const double bitrate = static_cast<double>(settings.resolvedBitrate());
    // Rounded to whole megabytes, so 12.4 shows as 12 and anything under half a megabyte as 0. The
    // summary and the information row share this text and cannot disagree.
    const QString size = QString::asprintf("%.0f", megabytes);

    m_summary->setLines({QString::number(settings.width) + QStringLiteral(" × ") +
                             QString::number(settings.height) + QStringLiteral(" · ") +
                             QString::number(settings.fps) + QStringLiteral("p · ") +
                             codecName(m_model.codec()),
                         QStringLiteral("MP4 · ≈ ") + size + QStringLiteral(" MB")});
    // An export needs at least one slide, and a second one cannot be started from here while one
    // is running.
    m_export->setEnabled(!m_model.items().empty() && !m_model.isExporting());

    // The four controls of the format section are created together, so testing one pointer covers
    // them all.
    if (m_quality) {
        m_quality->setSelection(int(m_model.exportQuality()));
        m_fps->setSelection(int(m_model.exportFPS()));
        m_codec->setSelection(int(m_model.codec()));
        m_note->text()->setText(m_model.codec() == slideengine::VideoCodec::hevc
                                    ? QStringLiteral("File nhỏ hơn khoảng 40% · cần thiết bị hỗ trợ HEVC")
                                    : QStringLiteral("Phát được trên mọi thiết bị và nền tảng"));
    }
    if (m_info) {
        // One value for each entry of infoLabels, in the same order; a label added there needs its
        // value at the same place here. The bitrate is divided down to megabits and rounded, so
        // 12,600,000 bits per second reads as 13 Mbps.
        const QStringList values{QString::asprintf("%.0f", bitrate / 1'000'000) + QStringLiteral(" Mbps"),
                                 timecode(total, 30), QStringLiteral("≈ ") + size + QStringLiteral(" MB"),
                                 m_model.musicURL() ? QStringLiteral("AAC 256 kbps · 48 kHz")
                                                    : QStringLiteral("Không có"),
                                 m_model.logo() ? QStringLiteral("Có") : QStringLiteral("Không")};
        // Rows and values are paired by position, not by label text. The loop stops at the shorter
        // list, so a mismatch in length cannot read past either end.
        const auto rows = m_info->findChildren<InspectorRow*>();
        for (int i = 0; i < rows.size() && i < values.size(); ++i)
            static_cast<ElidedLabel*>(rows[i]->control())->setText(values[i]);
    }
}

} // namespace velmora
