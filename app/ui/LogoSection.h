// SPDX-License-Identifier: GPL-3.0-or-later
// The "Logo" section of the project page: a chooser while there is no logo, else the
// logo's thumbnail and name, its place, size, opacity and margin, and buttons to change
// or remove it. Sliders show percentages and store fractions. Every write copies the
// model's logo as it is now, changes one field and assigns it back; with the logo
// gone it writes nothing. The rows are rebuilt when the logo comes or goes and
// refreshed in place otherwise, so a slider keeps its drag.
#pragma once

#include <QPointer>
#include <QWidget>

#include "app/kit/ElidedLabel.h"
#include "app/kit/InspectorButton.h"
#include "app/kit/InspectorNote.h"
#include "app/kit/ValueSlider.h"
#include "app/ui/AnchorGrid.h"
#include "app/ui/ThumbnailView.h"
#include "engine/model/LogoOverlay.h"

class QVBoxLayout;

namespace velmora {

class AppModel;
class InspectorSection;
class Settings;
class ThumbnailCache;

class LogoSection final : public QWidget {
    Q_OBJECT

  public:
    LogoSection(AppModel& model, Settings& settings, ThumbnailCache& thumbnails, QWidget* parent = nullptr);

    InspectorSection* section() const { return m_section; }
    // Without a logo.
    InspectorButton* chooseButton() const { return m_choose; }
    InspectorNote* note() const { return m_note; }
    // With a logo.
    ThumbnailView* thumbnail() const { return m_thumbnail; }
    ElidedLabel* fileName() const { return m_name; }
    AnchorGrid* anchorGrid() const { return m_anchor; }
    ValueSlider* size() const { return m_size; }
    ValueSlider* opacity() const { return m_opacity; }
    ValueSlider* margin() const { return m_margin; }
    InspectorButton* changeButton() const { return m_change; }
    InspectorButton* removeButton() const { return m_remove; }

  private:
    void build(QVBoxLayout& rows);
    void follow();
    void refresh();
    void write(const std::function<void(slideengine::LogoOverlay&)>& change);
    ValueSlider* percentSlider(double lower, double upper, double step,
                               double slideengine::LogoOverlay::*field);

    AppModel& m_model;
    ThumbnailCache& m_thumbnails;
    InspectorSection* m_section = nullptr;
    bool m_builtWithLogo = false;
    QPointer<InspectorButton> m_choose;
    QPointer<InspectorNote> m_note;
    QPointer<ThumbnailView> m_thumbnail;
    std::string m_thumbnailURL;
    QPointer<ElidedLabel> m_name;
    QPointer<AnchorGrid> m_anchor;
    QPointer<ValueSlider> m_size, m_opacity, m_margin;
    QPointer<InspectorButton> m_change, m_remove;
};

} // namespace velmora
