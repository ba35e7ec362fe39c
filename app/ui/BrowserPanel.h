// SPDX-License-Identifier: GPL-3.0-or-later
// The photo browser column: the open folder's photos as a grid of thumbnails with a
// search field and the used/unused chips, the count of used photos, the button that
// adds the unused ones and the thumbnail size (a setting of its own). A file or a
// folder dropped on it opens its folder.
//
// The highlight, the filter and the search start over each time the panel is shown.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QWidget>

#include "app/ui/BrowserFilter.h"
#include "engine/image/ImageInfo.h"

class QLabel;
class QScrollArea;
class QStackedWidget;

namespace velmora {

class AppModel;
class BrowserGrid;
class FilterChips;
class FirstThatFits;
class IconButton;
class PanelHeader;
class SearchField;
class Settings;
class ThumbSizeSlider;
class ThumbnailCache;

class BrowserPanel final : public QWidget {
    Q_OBJECT

  public:
    BrowserPanel(AppModel& model, Settings& settings, ThumbnailCache& cache, QWidget* parent = nullptr);

    static constexpr double defaultThumbSize = 96, minThumbSize = 64, maxThumbSize = 200;
    // The thumbnail size in pixels, kept in the settings.
    double thumbSize() const;
    void setThumbSize(double pixels);

    void setFilter(BrowserFilter filter);
    void setQuery(const QString& query);
    BrowserFilter filter() const { return m_filter; }
    const QString& query() const { return m_query; }
    const std::optional<std::string>& selected() const { return m_selected; }
    // The photos the grid shows for these counts, in the browser's order.
    std::vector<slideengine::ImageInfo> visibleImages(const std::map<std::string, int>& uses) const;

    // Opens the folder of the first URL when it is a local file; true when taken.
    bool openDropped(const QList<QUrl>& urls);

    PanelHeader* header() const { return m_header; }
    QWidget* filterBar() const { return m_filterBar; }
    FilterChips* chips() const { return m_chipsWithCounts; }
    SearchField* search() const { return m_search; }
    BrowserGrid* grid() const { return m_grid; }
    QWidget* emptyState() const { return m_empty; }
    QWidget* content() const { return m_content; }
    QLabel* footerText() const { return m_footerText; }
    IconButton* addButton() const { return m_add; }
    ThumbSizeSlider* sizeSlider() const { return m_size; }
    bool isTargeted() const { return m_targeted; }

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void refresh();
    void refreshFolder();
    void refreshGrid();
    void addAfterSelection(int index);
    void reset();

    AppModel& m_model;
    Settings& m_settings;
    std::optional<std::string> m_selected;
    BrowserFilter m_filter = BrowserFilter::all;
    QString m_query;
    bool m_targeted = false;
    bool m_wasHidden = false;
    std::map<std::string, int> m_uses;
    std::vector<QString> m_searchNames; // browserImages' file names in NFC

    PanelHeader* m_header = nullptr;
    QWidget* m_filterBar = nullptr;
    SearchField* m_search = nullptr;
    FirstThatFits* m_chipRows = nullptr;
    FilterChips* m_chipsWithCounts = nullptr;
    FilterChips* m_chipsBare = nullptr;
    QWidget* m_content = nullptr;
    QStackedWidget* m_stack = nullptr;
    QScrollArea* m_scroll = nullptr;
    BrowserGrid* m_grid = nullptr;
    QWidget* m_empty = nullptr;
    QWidget* m_spinner = nullptr;
    QLabel* m_footerText = nullptr;
    IconButton* m_add = nullptr;
    ThumbSizeSlider* m_size = nullptr;
};

} // namespace velmora
