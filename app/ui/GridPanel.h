// SPDX-License-Identifier: GPL-3.0-or-later
// The grid workspace: a header with the project's name and summary, the filter chips,
// the search and the reshuffle button; every slide as a large card, then the photos no
// slide shows yet; the scrub bar; a footer with the transport, the usage summary and the
// card size (a setting of its own, "gridThumbSize").
//
// What it shows is worked out again on the change that alters it, never per paint and
// never on a playhead tick: the project and its durations on previewKeyModified, the
// usage counts on the browser's and the timeline's changes. Only the play button, the
// position label and the scrub bar follow the playhead.
//
// The filter and the search start over each time the grid is entered.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <QWidget>

#include "app/ui/BrowserFilter.h"
#include "engine/image/ImageInfo.h"

class QLabel;
class QPropertyAnimation;
class QScrollArea;
class QStackedWidget;

namespace velmora {

class AppModel;
class ElidedLabel;
class FilterChips;
class FirstThatFits;
class GridArea;
class InspectorButton;
class PlayButton;
class PositionLabel;
class ScrubBar;
class SearchField;
class Settings;
class ThumbSizeSlider;
class ThumbnailCache;
class UnsavedDot;

class GridPanel final : public QWidget {
    Q_OBJECT

  public:
    GridPanel(AppModel& model, Settings& settings, ThumbnailCache& cache, QWidget* parent = nullptr);

    static constexpr double defaultThumbSize = 260, minThumbSize = 160, maxThumbSize = 420;
    static constexpr int scrollMilliseconds = 200;
    // The least card width in pixels, kept in the settings.
    double thumbSize() const;
    void setThumbSize(double pixels);

    void setFilter(BrowserFilter filter);
    void setQuery(const QString& query);
    BrowserFilter filter() const { return m_filter; }
    const QString& query() const { return m_query; }

    // "12 slide · 1920×1080 · 30p · 00:01:05:12" and "12 slide"
    QString longSummary() const;
    QString shortSummary() const;
    QString footerText() const;
    double total() const { return m_total; }

    ElidedLabel* title() const { return m_title; }
    UnsavedDot* unsavedDot() const { return m_dot; }
    FirstThatFits* summary() const { return m_summary; }
    FilterChips* chips() const { return m_chips; }
    SearchField* search() const { return m_search; }
    InspectorButton* reshuffleButton() const { return m_reshuffle; }
    GridArea* area() const { return m_area; }
    QScrollArea* scrollArea() const { return m_scroll; }
    QWidget* emptyState() const { return m_empty; }
    ScrubBar* scrubBar() const { return m_scrub; }
    QLabel* status() const { return m_status; }
    QWidget* transport() const { return m_transport; }
    PlayButton* playButton() const { return m_play; }
    PositionLabel* position() const { return m_position; }
    ThumbSizeSlider* sizeSlider() const { return m_size; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* makeHeader();
    QWidget* makeFooter();
    void refreshProject();
    void refreshUsage();
    void refreshHeader();
    void refreshTitle();
    void refreshFooter();
    void refreshCards();
    void scrollToSelection();
    void followViewport();

    AppModel& m_model;
    Settings& m_settings;
    BrowserFilter m_filter = BrowserFilter::all;
    QString m_query;

    // Derived on their changes.
    double m_total = 0;
    std::vector<double> m_durations;              // per slide of the built project
    std::map<std::string, int> m_uses;            // by photo URL
    std::vector<slideengine::ImageInfo> m_unused; // browser order
    std::vector<QString> m_unusedNames;           // their file names in NFC
    int m_library = 0;

    ElidedLabel* m_title = nullptr;
    UnsavedDot* m_dot = nullptr;
    FirstThatFits* m_summary = nullptr;
    QLabel* m_long = nullptr;
    QLabel* m_short = nullptr;
    FilterChips* m_chips = nullptr;
    SearchField* m_search = nullptr;
    InspectorButton* m_reshuffle = nullptr;
    QStackedWidget* m_stack = nullptr;
    QScrollArea* m_scroll = nullptr;
    GridArea* m_area = nullptr;
    QWidget* m_empty = nullptr;
    ScrubBar* m_scrub = nullptr;
    QLabel* m_status = nullptr;
    QWidget* m_transport = nullptr;
    PlayButton* m_play = nullptr;
    PositionLabel* m_position = nullptr;
    ThumbSizeSlider* m_size = nullptr;
    QPropertyAnimation* m_scrolling = nullptr;
};

} // namespace velmora
