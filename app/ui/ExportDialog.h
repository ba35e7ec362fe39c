// SPDX-License-Identifier: GPL-3.0-or-later
// The export sheet over the main window: the form, or the progress while an export
// runs, swapped inside the one dialog so that starting an export keeps it open.
// It cannot be dismissed while the export runs (Escape then cancels the export, like the
// progress view's "Huỷ"); otherwise dismissing it closes the form.
#pragma once

#include <QDialog>

class QStackedWidget;

namespace velmora {

class AppModel;
class Desktop;
class ExportProgressView;
class ExportSheet;
class Settings;
class ThumbnailCache;

class ExportDialog final : public QDialog {
    Q_OBJECT

  public:
    ExportDialog(AppModel& model, Settings& settings, Desktop& desktop, ThumbnailCache& thumbnails,
                 QWidget* parent);

    // Shows the dialog with a new form (its name empty) when it was hidden.
    void present();
    // Follows the model: the progress while an export runs, else the form.
    void showPage();

    ExportSheet* sheet() const { return m_sheet; }
    ExportProgressView* progressView() const { return m_progress; }

  public slots:
    void reject() override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    AppModel& m_model;
    Settings& m_settings;
    Desktop& m_desktop;
    ThumbnailCache& m_thumbnails;
    QStackedWidget* m_pages;
    ExportSheet* m_sheet = nullptr;
    ExportProgressView* m_progress;
};

} // namespace velmora
