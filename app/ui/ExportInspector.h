// SPDX-License-Identifier: GPL-3.0-or-later
// The export page: quality, frame rate and codec, what the export will produce, and
// the button that opens the export sheet. Figures follow the model in place.
#pragma once

#include <QPointer>
#include <QWidget>

#include "app/kit/ElidedLabel.h"
#include "app/kit/InspectorButton.h"
#include "app/kit/InspectorNote.h"
#include "app/kit/InspectorSegmented.h"

namespace velmora {

class AppModel;
class InspectorRow;
class InspectorSummary;
class Settings;

class ExportInspector final : public QWidget {
    Q_OBJECT

  public:
    ExportInspector(AppModel& model, Settings& settings, QWidget* parent = nullptr);

    // A row whose control is the value in the value font.
    static InspectorRow* infoRow(const QString& label, const QString& value, QWidget* parent = nullptr);

    InspectorSummary* summary() const { return m_summary; }
    InspectorSegmented* quality() const { return m_quality; }
    InspectorSegmented* frameRate() const { return m_fps; }
    InspectorSegmented* codec() const { return m_codec; }
    InspectorNote* codecNote() const { return m_note; }
    // The value of an information row by its label, or an empty text while collapsed.
    QString info(const QString& label) const;
    InspectorButton* exportButton() const { return m_export; }

  private:
    void refresh();

    AppModel& m_model;
    InspectorSummary* m_summary;
    QPointer<InspectorSegmented> m_quality, m_fps, m_codec;
    QPointer<InspectorNote> m_note;
    QPointer<QWidget> m_info;
    InspectorButton* m_export;
};

} // namespace velmora
