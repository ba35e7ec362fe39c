// SPDX-License-Identifier: GPL-3.0-or-later
// Caption suggestions for one slide, written by a language model on the user's
// own machine from the slide's facts and what its photo shows. Nothing is stored
// between requests; nothing leaves the machine.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include <QString>
#include <QStringList>

#include "app/captions/CaptionModel.h"
#include "app/captions/CaptionSettings.h"
#include "app/captions/FaceDetector.h"

class QSettings;

namespace velmora::TextSuggester {

// The facts of one slide, filled by the caller.
struct Context {
    std::string imageURL;
    std::optional<double> captureDate;  // seconds since 2001-01-01 00:00:00 UTC
    QString style;                      // the style preset's display name
    std::optional<QString> projectName; // none for a project never saved to a file
    int index = 0;                      // from 0
    int count = 0;
    // Texts already on the slide and its neighbours, which the lines must not repeat.
    QStringList nearbyTexts;
};

// What the photo shows.
struct Scene {
    QStringList labels; // English, at most 8
    int faces = 0;

    friend bool operator==(const Scene&, const Scene&) = default;
};

// The suggester's own error. Its description is the Vietnamese message itself.
class Failure : public std::runtime_error {
  public:
    enum class Kind { unavailable };
    static Failure unavailable(const QString& message) { return Failure(Kind::unavailable, message); }
    Kind kind() const { return m_kind; }
    const QString& errorDescription() const { return m_message; }

  private:
    Failure(Kind kind, const QString& message)
        : std::runtime_error(message.toStdString()), m_kind(kind), m_message(message) {}
    Kind m_kind;
    QString m_message;
};

// Why suggestions cannot run. The first two come from the settings alone, the
// others from the request.
QString facilityMissingText(); // no usable endpoint on this machine
QString turnedOffText();       // "captionSuggestions" is false
QString notReadyText();        // the server answers 503 (still loading its model)
QString otherText();           // no server listening, time-out, anything else
// Other failures of the model's answer.
QString modelErrorText(long status); // "Mô hình ngôn ngữ báo lỗi " + status
QString malformedAnswerText();

// The four lines of instructions the model gets as its system message.
const QString& instructions();

// Why suggestions cannot run right now, from the settings alone (no network), or
// none. The QSettings form syncs first.
std::optional<QString> unavailableReason(const CaptionSettings& settings);
std::optional<QString> unavailableReason(QSettings& settings);

// The whole request, blocking: call it on a thread of its own. Throws
// Failure::unavailable for the settings' reasons before the photo is read; then
// describes the photo, asks the model and returns its lines cleaned against the
// context's nearby texts. The model's errors pass through unchanged;
// RequestCancelled once cancelled() is true.
QStringList suggest(const Context& context, const CaptionSettings& settings, CaptionModel& model,
                    const CancelCheck& cancelled,
                    const std::filesystem::path& cascadeFolder = FaceDetector::defaultCascadeFolder());

// Labels and face count of the photo, from its copy at most 768 pixels on the
// longer side. An unreadable photo gives no labels and 0 faces. Any thread.
Scene describe(const std::string& imageURL,
               const std::filesystem::path& cascadeFolder = FaceDetector::defaultCascadeFolder());

// The prompt: one fact per line, joined by line feeds.
QString prompt(const Context& context, const Scene& scene);

// Trims white space, then quotes and full stops, from each line; drops empty
// lines, lines equal (ignoring case, canonically equivalent) to a text to avoid,
// and later repeats. Keeps the model's order and count.
QStringList clean(const QStringList& lines, const QStringList& avoiding);

} // namespace velmora::TextSuggester
