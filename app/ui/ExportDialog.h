// SPDX-License-Identifier: GPL-3.0-or-later
// The export sheet over the main window: the form, or the progress while an export
// runs, swapped inside the one dialog so that starting an export keeps it open.
// It cannot be dismissed while the export runs; otherwise dismissing it closes the form.
#pragma once

#include <QDialog>

class QStackedWidget;

namespace velmora {

class AppModel;
class ExportProgressView;
class ExportSheet;
class Settings;

class ExportDialog final : public QDialog {
    Q_OBJECT

  public:
    ExportDialog(AppModel& model, Settings& settings, QWidget* parent);

    // Shows the dialog with a new form (its name empty) when it was hidden.
    void present();
    // Follows the model: the progress while an export runs, else the form.
    void showPage();

    ExportSheet* sheet() const { return m_sheet; }
    ExportProgressView* progressView() const { return m_progress; }

  public slots:
    void reject() override;

  private:
    AppModel& m_model;
    Settings& m_settings;
    QStackedWidget* m_pages;
    ExportSheet* m_sheet = nullptr;
    ExportProgressView* m_progress;
};

} // namespace velmora
