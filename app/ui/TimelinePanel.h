// SPDX-License-Identifier: GPL-3.0-or-later
// The timeline along the bottom of the edit workspace: a header with the project's
// summary, the sort-and-delete menu, the delete button and the card size, over the
// painted strip of slides.
#pragma once

#include <QPointer>
#include <QWidget>

namespace velmora {

class AppModel;
class IconButton;
class PanelHeader;
class ThumbSizeSlider;
class ThumbnailCache;
class TimelineStrip;
class TransitionPicker;

class TimelinePanel final : public QWidget {
    Q_OBJECT

  public:
    TimelinePanel(AppModel& model, ThumbnailCache& cache, QWidget* parent = nullptr);

    QString title() const;
    PanelHeader* header() const { return m_header; }
    TimelineStrip* strip() const { return m_strip; }
    // The open transition picker, if any.
    TransitionPicker* picker() const;
    IconButton* sortButton() const { return m_sort; }
    IconButton* deleteButton() const { return m_delete; }
    ThumbSizeSlider* sizeSlider() const { return m_size; }
    // The subtitle for the current model; empty without slides.
    QString subtitle() const;

  private:
    void refreshHeader();
    void openSortMenu();

    AppModel& m_model;
    PanelHeader* m_header;
    IconButton* m_sort;
    IconButton* m_delete;
    ThumbSizeSlider* m_size;
    TimelineStrip* m_strip;
    QPointer<TransitionPicker> m_picker;
};

} // namespace velmora
