// SPDX-License-Identifier: GPL-3.0-or-later
// The export form: the summary of what will be written, the file name, the output
// folder, the video choices, and the start. Its folder is a setting; its name is the
// default name again at each showing (the dialog makes a new form every time).
#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;

namespace velmora {

class AppModel;
class Desktop;
class ElidedLabel;
class InspectorButton;
class InspectorSegmented;
class ProSlider;
class ProSwitch;
class Settings;
class ThumbnailCache;
class ThumbnailSlot;

class ExportSheet final : public QWidget {
    Q_OBJECT

  public:
    ExportSheet(AppModel& model, Settings& settings, Desktop& desktop, ThumbnailCache& thumbnails,
                QWidget* parent = nullptr);

    // The typed name as a file name without its extension; empty when nothing usable is left.
    static QString cleanName(const QString& name);
    // A path with the home folder at its start written "~" (only at a component boundary).
    static QString shownPath(const QString& path, const QString& home);
    // The videos folder, or the home folder when the system names none.
    static QString videosFolder();

    QString name() const;
    void setName(const QString& name);
    QString cleanName() const { return cleanName(name()); }
    // The stored folder when it is an existing directory, else the videos folder.
    QString folder() const;
    // Asks for a folder, starting at the current one, and stores the choice.
    void chooseFolder();
    // Starts the export to folder/cleanName.mp4; nothing without a usable name.
    void start();
    QString subtitle() const;

    QLineEdit* nameField() const { return m_name; }
    InspectorButton* startButton() const { return m_start; }
    InspectorButton* cancelButton() const { return m_cancel; }
    QWidget* folderButton() const { return m_folderButton; }
    ElidedLabel* folderText() const { return m_folderText; }
    ElidedLabel* fileLine() const { return m_fileLine; }
    QLabel* formatLine() const { return m_formatLine; }
    QLabel* sizeLabel() const { return m_size; }
    QLabel* bitrateLabel() const { return m_bitrate; }
    InspectorSegmented* qualityChoice() const { return m_quality; }
    InspectorSegmented* fpsChoice() const { return m_fps; }
    InspectorSegmented* codecChoice() const { return m_codec; }
    ProSlider* rateSlider() const { return m_rate; }
    ProSwitch* musicSwitch() const { return m_music; }
    ProSwitch* logoSwitch() const { return m_logo; }
    // The first slide's photo; hidden without slides.
    QWidget* thumbnail() const { return m_thumbnail; }
    ThumbnailSlot& thumbnailSlot() const { return *m_thumbnailSlot; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void showThumbnail();
    void showFolder();
    void showChoices();
    void showSummary();

    AppModel& m_model;
    Settings& m_settings;
    Desktop& m_desktop;
    double m_total = 0;
    QLabel* m_subtitle;
    QWidget* m_thumbnail;
    ThumbnailSlot* m_thumbnailSlot;
    ElidedLabel* m_fileLine;
    QLabel* m_formatLine;
    QLabel* m_size;
    QLineEdit* m_name;
    QWidget* m_folderButton;
    ElidedLabel* m_folderText;
    InspectorSegmented* m_quality;
    InspectorSegmented* m_fps;
    InspectorSegmented* m_codec;
    ProSlider* m_rate;
    QLabel* m_bitrate;
    ProSwitch* m_music;
    ProSwitch* m_logo;
    InspectorButton* m_cancel;
    InspectorButton* m_start;
};

} // namespace velmora
