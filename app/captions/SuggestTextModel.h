// SPDX-License-Identifier: GPL-3.0-or-later
// What the caption-suggestion button and its panel show and do, without widgets:
// the button and the panel bind to this and send it the user's actions. It
// belongs to one slide at a time and keeps its lines only while that slide is
// shown.
//
// Threads: every member runs on the main thread. A request runs on a thread of
// its own; its answer comes back as a queued call carrying the request's id, and
// an answer whose id is no longer current is dropped, also when it had already
// arrived when the request was cancelled.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "app/captions/CaptionModel.h"
#include "app/captions/CaptionSettings.h"
#include "app/captions/RequestThreads.h"
#include "app/captions/TextSuggester.h"
#include "app/model/SlideItem.h"

class QSettings;

namespace velmora {

class AppModel;

class SuggestTextModel : public QObject {
    Q_OBJECT

  public:
    using ModelFactory = std::function<std::shared_ptr<CaptionModel>(const CaptionSettings&)>;
    using OpenExternally = std::function<void(const QUrl&)>;
    using OnAdd = std::function<void(const slideengine::Uuid&)>;

    // What the panel's middle shows, in this order of precedence.
    enum class Body { progress, note, lines };

    // The texts of the button and the panel.
    static QString buttonTitle();   // "Gợi ý chữ"
    static QString buttonToolTip(); // "Gợi ý chữ theo nội dung ảnh · chạy trên máy"
    static QString progressText();  // "Đang gợi ý…"
    static QString againTitle();    // "Gợi ý khác"
    static QString lineToolTip();   // "Thêm làm tiêu đề"
    static QString settingsTitle(); // "Mở Cài đặt"
    static QString noSuggestionsText();
    // Under the notes that a wrong or missing endpoint explains: where it is set.
    static QString endpointHint();

    // makeModel builds the model of one request from the settings read for it;
    // none means the chat-completions client. openExternally opens a file with
    // the desktop's default program.
    SuggestTextModel(AppModel& model, QSettings& settings, SlideItem item, OpenExternally openExternally,
                     ModelFactory makeModel = {}, QObject* parent = nullptr);
    // Cancels the request and waits for its thread (at most until its transfer
    // notices the cancellation).
    ~SuggestTextModel() override;

    // ---- From the host ----
    // The slide now shown. Another slide cancels the request and empties lines,
    // note and progress; the panel stays open or closed as it was.
    void setItem(const SlideItem& item);
    const SlideItem& item() const { return m_item; }
    // Told the id of each layer a chosen line added.
    void setOnAdd(OnAdd onAdd) { m_onAdd = std::move(onAdd); }
    // The button left the screen: the request stops and the progress with it.
    void leaveScreen();

    // ---- What the button and the panel show ----
    bool isShown() const { return m_shown; }
    const QStringList& lines() const { return m_lines; }
    const std::optional<QString>& error() const { return m_error; }
    bool isLoading() const { return m_loading; }
    Body body() const;
    // "Mở Cài đặt" under the note: only while suggestions are turned off, checked
    // against the settings as they are now.
    bool offersSettings() const;
    // The endpoint hint under the note, when the note is about the endpoint.
    std::optional<QString> hint() const;
    bool canSuggestAgain() const { return !m_loading; }

    // ---- The user's actions ----
    // The button: opens the panel; asks for lines only when there are none.
    void press();
    // The panel closed; a running request goes on and its lines wait.
    void close();
    // "Gợi ý khác", and the first press: cancels the running request, starts one.
    void generate();
    // A line clicked: adds it to the slide as a title layer and closes the panel.
    void choose(const QString& line);
    // "Mở Cài đặt": the settings file in the desktop's default program.
    void openSettings();

    // The facts of the shown slide, as a request gets them.
    TextSuggester::Context context() const;

  signals:
    void shownChanged();
    // lines, error or loading changed.
    void stateChanged();

  private:
    // A request's result: its cleaned lines, or the text of its failure.
    struct Outcome {
        QStringList lines;
        std::optional<QString> error;
    };
    void cancelRequest();
    void finish(std::uint64_t requestID, const Outcome& outcome);
    void setShown(bool shown);
    void setState(QStringList lines, std::optional<QString> error, bool loading);

    AppModel& m_model;
    QSettings& m_settings;
    SlideItem m_item;
    OpenExternally m_openExternally;
    ModelFactory m_makeModel;
    OnAdd m_onAdd;

    bool m_shown = false;
    QStringList m_lines;
    std::optional<QString> m_error;
    bool m_loading = false;

    // Id of the current request; an answer carrying another is dropped.
    std::uint64_t m_requestID = 0;
    // Read by the current request's thread; set when it is no longer wanted.
    std::shared_ptr<std::atomic<bool>> m_cancelled;
    // Last member: destroyed first, joining the threads while the rest still exists.
    RequestThreads m_threads;
};

} // namespace velmora
