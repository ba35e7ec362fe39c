// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop of the window: Vietnamese questions over the active window, Qt's own
// file dialogs (dark and the same on every desktop), the desktop's recently used
// list, the file manager, the browser.
#pragma once

#include <QString>

#include "app/model/Desktop.h"

class QColorDialog;
class QFileDialog;
class QMessageBox;
class QWidget;

namespace velmora {

class WidgetDesktop final : public Desktop {
  public:
    // recentList: the recently used list to write to; empty means the user's own.
    explicit WidgetDesktop(QString recentList = {});

    SaveAnswer askSaveChanges(const QString& message, const QString& details) override;
    bool confirmReplace(const QString& message, const QString& details) override;
    std::optional<QString> chooseFileToSave(FileKind kind, const QString& proposedName) override;
    std::optional<QString> chooseFileToOpen(FileKind kind, const QString& message) override;
    std::optional<QString> chooseFolder(const QString& message, const QString& startFolder) override;
    std::optional<QColor> chooseColor(const QColor& initial) override;
    void addRecentDocument(const QString& path) override;
    // Asks the file manager to show the file selected, without waiting for it; opens
    // the file's folder when no file manager answers.
    void revealInFileViewer(const QString& path) override;
    void openExternally(const QUrl& url) override;
    void quit(int exitCode) override;

    // The dialogs as they are shown, for the tests to look at without showing them.
    static QMessageBox* makeSaveQuestion(const QString& message, const QString& details, QWidget* parent);
    static QMessageBox* makeReplaceQuestion(const QString& message, const QString& details, QWidget* parent);
    static QFileDialog* makeFileDialog(FileKind kind, bool saving, const QString& text, QWidget* parent);
    static QFileDialog* makeFolderDialog(const QString& message, QWidget* parent);
    static QColorDialog* makeColorDialog(const QColor& initial, QWidget* parent);

  private:
    // startFolder: where the dialog opens; empty: the folder of the last choice.
    std::optional<QString> run(QFileDialog* dialog, const QString& startFolder = {});

    QString m_recentList;
    // Each chooser opens where the last one ended.
    QString m_lastFolder;
};

} // namespace velmora
