// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/captions/SuggestTextModel.h"

#include <cstdlib>

#include <QCoreApplication>
#include <QPointer>
#include <QSettings>

#include "app/captions/ChatCompletionsClient.h"
#include "app/model/AppModel.h"
#include "engine/model/Preset.h"

namespace velmora {

// Drives the caption suggestions for one slide, from the button press to the chosen title.
// generate cancels the older request, gathers the slide's facts and the settings, and starts a
// worker thread; unless cancelled, the worker posts its Outcome to the application's thread, where
// finish accepts it only if its number still matches m_requestID. Lines, error and loading flag
// change together through setState, and body decides from them what is shown. The worker uses only
// its own copies and the shared cancel flag, never this object's members.
QString SuggestTextModel::buttonTitle() {
    return QStringLiteral("Gợi ý chữ");
}
QString SuggestTextModel::buttonToolTip() {
    return QStringLiteral("Gợi ý chữ theo nội dung ảnh · chạy trên máy");
}
QString SuggestTextModel::progressText() {
    return QStringLiteral("Đang gợi ý…");
}
QString SuggestTextModel::againTitle() {
    return QStringLiteral("Gợi ý khác");
}
QString SuggestTextModel::lineToolTip() {
    return QStringLiteral("Thêm làm tiêu đề");
}
QString SuggestTextModel::settingsTitle() {
    return QStringLiteral("Mở Cài đặt");
}
QString SuggestTextModel::noSuggestionsText() {
    return QStringLiteral("Không có gợi ý");
}
QString SuggestTextModel::endpointHint() {
    return QStringLiteral("Địa chỉ máy chủ mô hình đặt ở khoá “") + CaptionSettings::endpointKey() +
           QStringLiteral("” trong file cài đặt");
}

SuggestTextModel::SuggestTextModel(AppModel& model, QSettings& settings, SlideItem item,
                                   OpenExternally openExternally, ModelFactory makeModel, QObject* parent)
    : QObject(parent), m_model(model), m_settings(settings), m_item(std::move(item)),
      m_openExternally(std::move(openExternally)), m_makeModel(std::move(makeModel)) {
    if (!m_makeModel)
        m_makeModel = [](const CaptionSettings& values) {
            return std::make_shared<ChatCompletionsClient>(values);
        };
}

// Raises the flag first, so that joining the request's thread need not wait for a whole answer.
SuggestTextModel::~SuggestTextModel() {
    cancelRequest();
}

// An edit of the same slide keeps its lines and its running request, which goes on with the facts
// gathered when it started.
void SuggestTextModel::setItem(const SlideItem& item) {
    const bool otherSlide = item.id != m_item.id;
    m_item = item;
    if (!otherSlide) return;
    cancelRequest();
    setState({}, std::nullopt, false);
}

void SuggestTextModel::leaveScreen() {
    cancelRequest();
    // A hidden button may be shown again as it is: it must not wait for an answer that never comes.
    setState(m_lines, m_error, false);
}

// The order matters: m_lines may still hold an earlier answer while a new request runs or after it
// failed, and progress or note must then win.
SuggestTextModel::Body SuggestTextModel::body() const {
    if (m_loading) return Body::progress;
    if (m_error) return Body::note;
    return Body::lines;
}

// Reads the settings again instead of relying on m_error, so the offer goes away once suggestions
// are switched on, even with the old note still showing.
bool SuggestTextModel::offersSettings() const {
    if (body() != Body::note) return false;
    return TextSuggester::unavailableReason(m_settings) == TextSuggester::turnedOffText();
}

std::optional<QString> SuggestTextModel::hint() const {
    if (body() != Body::note) return std::nullopt;
    if (m_error == TextSuggester::otherText() || m_error == TextSuggester::facilityMissingText())
        return endpointHint();
    return std::nullopt;
}

// Earlier lines are shown again without a new request. With none, pressing starts one, and a
// request still running is cancelled and replaced.
void SuggestTextModel::press() {
    setShown(true);
    if (m_lines.isEmpty()) generate();
}

void SuggestTextModel::close() {
    setShown(false);
}

TextSuggester::Context SuggestTextModel::context() const {
    const auto& items = m_model.items();
    int index = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].id == m_item.id) {
            index = static_cast<int>(i);
            break;
        }
    }
    TextSuggester::Context context;
    context.imageURL = m_item.info.url;
    context.captureDate = m_item.info.captureDate;
    // A preset ID that is not known falls back to the wedding preset's name, so the style is
    // always filled.
    const auto preset = slideengine::Preset::named(m_model.presetID());
    context.style = QString::fromStdString(preset ? preset->name : slideengine::Preset::wedding().name);
    if (m_model.projectURL()) context.projectName = m_model.projectName();
    context.index = index;
    context.count = static_cast<int>(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Takes the slide itself and up to two on either side: index 5 reads 3 to 7, index 0 reads
        // 0 to 2.
        if (std::abs(static_cast<int>(i) - index) > 2) continue;
        for (const auto& layer : items[i].texts)
            context.nearbyTexts.append(QString::fromStdString(layer.text));
    }
    return context;
}

void SuggestTextModel::generate() {
    cancelRequest();
    const TextSuggester::Context facts = context();
    const CaptionSettings settings = CaptionSettings::read(m_settings);
    if (const auto reason = TextSuggester::unavailableReason(settings)) {
        // Nothing is read and nothing is sent: the settings alone rule it out.
        setState(m_lines, *reason, false);
        return;
    }
    // The older lines stay stored behind the progress display, so leaving the screen can bring
    // them back.
    setState(m_lines, std::nullopt, true);

    // Copied after cancelRequest has raised the number, so it names this request alone.
    const std::uint64_t requestID = m_requestID;
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    m_cancelled = cancelled;
    // Shared ownership keeps the model alive in the worker after this method has returned.
    std::shared_ptr<CaptionModel> captionModel = m_makeModel(settings);
    // Only carried by the worker and tested in the queued call, because this object may be gone by
    // the time the answer arrives.
    QPointer<SuggestTextModel> guard(this);
    m_threads.start([facts, settings, captionModel, cancelled, guard, requestID] {
        Outcome outcome;
        try {
            outcome.lines = TextSuggester::suggest(facts, settings, *captionModel,
                                                   [cancelled] { return cancelled->load(); });
        } catch (const TextSuggester::Failure& failure) {
            outcome.error = failure.errorDescription();
        } catch (const CaptionModelError& error) {
            outcome.error = error.errorDescription();
        } catch (const RequestCancelled&) {
            return;
        } catch (...) {
            // Nothing else carries a Vietnamese text to show.
            outcome.error = TextSuggester::otherText();
        }
        if (cancelled->load()) return;
        // Queued to the application object, so finish runs on that object's thread and not on the
        // worker's.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, requestID, outcome] {
                if (guard) guard->finish(requestID, outcome);
            },
            Qt::QueuedConnection);
    });
}

// Closes the panel even when addText returns nothing. The lines are kept, so the next press offers
// them again.
void SuggestTextModel::choose(const QString& line) {
    const auto layer = slideengine::TextLayer::title(line.toStdString());
    const auto added = m_model.addText(layer, m_item.id);
    if (added && m_onAdd) m_onAdd(*added);
    setShown(false);
}

void SuggestTextModel::openSettings() {
    if (m_openExternally) m_openExternally(QUrl::fromLocalFile(m_settings.fileName()));
}

// Two steps, as neither is enough alone: the flag stops the worker at its next check, and the new
// number makes finish ignore an Outcome that was already queued.
void SuggestTextModel::cancelRequest() {
    if (m_cancelled) m_cancelled->store(true);
    m_cancelled.reset();
    ++m_requestID;
}

void SuggestTextModel::finish(std::uint64_t requestID, const Outcome& outcome) {
    // If request 4 is cancelled, the number becomes 5 and the next request carries 5, so a late
    // answer marked 4 is dropped here and can't overwrite the newer state.
    if (requestID != m_requestID) return;
    m_cancelled.reset();
    if (outcome.error)
        setState(m_lines, outcome.error, false); // the note hides the older lines
    else
        setState(outcome.lines, outcome.lines.isEmpty() ? std::optional(noSuggestionsText()) : std::nullopt,
                 false);
}

void SuggestTextModel::setShown(bool shown) {
    if (m_shown == shown) return;
    m_shown = shown;
    emit shownChanged();
}

void SuggestTextModel::setState(QStringList lines, std::optional<QString> error, bool loading) {
    // An unchanged state sends no signal. Otherwise all three values are set before the signal, so
    // a slot never sees new lines beside an old error.
    if (lines == m_lines && error == m_error && loading == m_loading) return;
    m_lines = std::move(lines);
    m_error = std::move(error);
    m_loading = loading;
    emit stateChanged();
}

} // namespace velmora
