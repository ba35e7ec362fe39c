// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/captions/TextSuggester.h"

#include <cmath>
#include <set>

#include <QDateTime>
#include <QSettings>

#include "app/captions/LocalEndpoint.h"
#include "app/captions/SceneClassifier.h"
#include "engine/image/ImageLoader.h"

namespace velmora::TextSuggester {
namespace {

// Turns the facts of one slide and a look at its photo into a prompt, has a caption model answer
// it and filters the lines that come back. suggest() runs the whole path in a fixed order:
// settings check, describe(), prompt(), the model's respond(), then clean(). The nearby texts are
// used twice, in the prompt as text already present and in clean() as lines to drop. Nothing is
// kept between calls; the one static object is the constant instruction text.
constexpr int kAnalysisPixels = 768;
// 2001-01-01 00:00:00 UTC in Unix time.
constexpr qint64 kReferenceDateUnixSeconds = 978307200;

QString formatDate(double secondsSince2001) {
    // floor() rounds towards the past also for dates before 2001, where a plain cast would round
    // towards zero: -0.0005 s becomes -1 ms, not 0. The shift to the Unix epoch is added in whole
    // milliseconds, so 0.0 gives 978307200000.
    const auto msecs =
        static_cast<qint64>(std::floor(secondsSince2001 * 1000.0)) + kReferenceDateUnixSeconds * 1000;
    // The day is the one in this computer's time zone: 0.0 reads 01/01/2001 at UTC+7 but
    // 31/12/2000 at UTC-5.
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::LocalTime).toString(QStringLiteral("dd/MM/yyyy"));
}

bool isTrimmedMark(QChar c) {
    return c == QChar(0x0022) || c == QChar(0x201C) || c == QChar(0x201D) || c == QChar(0x0027) ||
           c == QChar(0x002E);
}

// Lower case without a locale, in one normal form, so canonically equivalent
// texts compare equal.
QString comparable(const QString& text) {
    return text.toLower().normalized(QString::NormalizationForm_C);
}

} // namespace

QString facilityMissingText() {
    return QStringLiteral("Chưa cấu hình mô hình ngôn ngữ trên máy");
}
QString turnedOffText() {
    return QStringLiteral("Gợi ý chữ đang tắt");
}
QString notReadyText() {
    return QStringLiteral("Mô hình ngôn ngữ đang tải");
}
QString otherText() {
    return QStringLiteral("Mô hình ngôn ngữ chưa sẵn sàng");
}
QString modelErrorText(long status) {
    return QStringLiteral("Mô hình ngôn ngữ báo lỗi ") + QString::number(status);
}
QString malformedAnswerText() {
    return QStringLiteral("Mô hình trả lời sai định dạng");
}

const QString& instructions() {
    static const QString text = QStringLiteral(
        "Bạn viết chữ ngắn đặt trên ảnh trong video slideshow, bằng tiếng Việt có dấu.\n"
        "Mỗi câu tối đa 8 từ. Không emoji, không hashtag, không dấu chấm cuối câu, không ngoặc kép.\n"
        "Chỉ dùng dữ kiện được cho. Không bịa tên người, địa danh, con số.\n"
        "Bốn câu phải khác nhau về ý, không lặp chữ của các slide lân cận.");
    return text;
}

std::optional<QString> unavailableReason(const CaptionSettings& settings) {
    // The endpoint comes first, so when it is unusable and suggestions are also off, the endpoint
    // is what gets reported.
    if (!localChatEndpoint(settings.endpoint.toStdString())) return facilityMissingText();
    if (!settings.suggestionsOn) return turnedOffText();
    return std::nullopt;
}

std::optional<QString> unavailableReason(QSettings& settings) {
    return unavailableReason(CaptionSettings::read(settings));
}

QStringList suggest(const Context& context, const CaptionSettings& settings, CaptionModel& model,
                    const CancelCheck& cancelled, const std::filesystem::path& cascadeFolder) {
    if (const auto reason = unavailableReason(settings)) throw Failure::unavailable(*reason);
    const Scene scene = describe(context.imageURL, cascadeFolder);
    // describe() is not given the cancel check, so a request dropped while the photo was being
    // read stops here, before the model is asked. An empty function counts as never cancelled.
    if (cancelled && cancelled()) throw RequestCancelled();
    const SlideTextIdeas ideas =
        model.respond(CaptionRequest{instructions(), prompt(context, scene), 0.8}, cancelled);
    return clean(ideas.lines, context.nearbyTexts);
}

Scene describe(const std::string& imageURL, const std::filesystem::path& cascadeFolder) {
    const auto image = slideengine::ImageLoader::loadDownsampled(imageURL, kAnalysisPixels);
    if (!image || image->empty()) return Scene{};
    Scene scene;
    // The faces are counted first because classify() takes their number as an input.
    scene.faces = FaceDetector::countFaces(*image, cascadeFolder);
    scene.labels = SceneClassifier::labels(SceneClassifier::classify(*image, scene.faces));
    return scene;
}

QString prompt(const Context& context, const Scene& scene) {
    QStringList lines;
    lines << QStringLiteral("Phong cách video: ") + context.style + QLatin1Char('.');
    if (context.projectName) lines << QStringLiteral("Tên dự án: ") + *context.projectName + QLatin1Char('.');
    lines << QStringLiteral("Vị trí: slide ") + QString::number(context.index + 1) +
                 QStringLiteral(" trên ") + QString::number(context.count) + QLatin1Char('.');
    if (context.index == 0) lines << QStringLiteral("Đây là slide mở đầu: viết như tiêu đề video.");
    // The count test keeps a lone slide from being opening and ending at once: index 0 of 1 gets
    // only the line above, index 1 of 2 only this one.
    if (context.count >= 2 && context.index == context.count - 1)
        lines << QStringLiteral("Đây là slide cuối: viết như lời kết.");
    if (context.captureDate)
        lines << QStringLiteral("Ngày chụp: ") + formatDate(*context.captureDate) + QLatin1Char('.');
    if (!scene.labels.isEmpty())
        lines << QStringLiteral("Nội dung ảnh (nhãn tiếng Anh): ") + scene.labels.join(QStringLiteral(", ")) +
                     QLatin1Char('.');
    if (scene.faces > 0)
        lines << QStringLiteral("Số người thấy rõ mặt: ") + QString::number(scene.faces) + QLatin1Char('.');
    if (!context.nearbyTexts.isEmpty())
        lines << QStringLiteral("Chữ đã có ở slide lân cận: ") +
                     context.nearbyTexts.join(QStringLiteral(" | ")) + QLatin1Char('.');
    lines << QStringLiteral("Gợi ý bốn câu chữ cho slide này.");
    return lines.join(QLatin1Char('\n'));
}

QStringList clean(const QStringList& lines, const QStringList& avoiding) {
    std::set<QString> avoid;
    for (const QString& text : avoiding)
        avoid.insert(comparable(text));
    std::set<QString> taken;
    QStringList result;
    for (const QString& line : lines) {
        QString trimmed = line.trimmed();
        qsizetype start = 0;
        qsizetype end = trimmed.size();
        // Both loops stop when start meets end. For a line of three full stops start reaches 3,
        // the second loop does not run, and the empty rest is dropped below.
        while (start < end && isTrimmedMark(trimmed.at(start)))
            ++start;
        while (end > start && isTrimmedMark(trimmed.at(end - 1)))
            --end;
        // White space the marks uncover stays: only the marks are trimmed here.
        trimmed = trimmed.mid(start, end - start);
        if (trimmed.isEmpty()) continue;
        const QString key = comparable(trimmed);
        // insert() reports false for a key already held, so of "Biển Xanh" and "biển xanh" the
        // earlier one stays. Keys serve only for comparing; the result keeps the line's own
        // capitals.
        if (avoid.count(key) || !taken.insert(key).second) continue;
        result.append(trimmed);
    }
    return result;
}

} // namespace velmora::TextSuggester
