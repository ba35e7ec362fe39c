// SPDX-License-Identifier: GPL-3.0-or-later
// The export form: the output folder, the file name and the video choices, and
// the start. Its folder is a setting; its name starts empty at each showing.
#pragma once

#include <QWidget>

class QLabel;

namespace velmora {

class AppModel;
class Settings;

class ExportSheet final : public QWidget {
    Q_OBJECT

  public:
    ExportSheet(AppModel& model, Settings& settings, QString name = {}, QWidget* parent = nullptr);

    // The folder the export goes to, kept in the settings; empty when none was chosen.
    QString folderPath() const;
    void setFolderPath(const QString& path);
    const QString& name() const { return m_name; }

  private:
    void showFolder();

    AppModel& m_model;
    Settings& m_settings;
    QString m_name;
    QLabel* m_folder;
};

} // namespace velmora
