// SPDX-License-Identifier: GPL-3.0-or-later
// Everything the model asks of a person or of the desktop session: questions, file
// and folder choosers, recent documents, revealing a file, opening a web page, quitting. The window
// provides dialogs; the unattended run and the tests provide answers without any.
#pragma once

#include <optional>

#include <QColor>
#include <QString>
#include <QUrl>

namespace velmora {

// The three answers to "save the changes?", in the order the question offers them.
enum class SaveAnswer { save, cancel, dontSave };

// What a file chooser is for; it decides the file types offered.
enum class FileKind {
    project,       // saving: a ".velmora" file; the chooser adds the extension when it is missing
    projectOrJson, // opening: ".velmora" or ".json"
    music,         // audio, MP3, MPEG-4 audio, WAV
    logo,          // PNG, JPEG, HEIC, TIFF, any image
};

// All calls come on the main thread and may block it (modal dialogs).
class Desktop {
  public:
    virtual ~Desktop() = default;

    // A three-button question: Lưu / Huỷ / Không lưu.
    virtual SaveAnswer askSaveChanges(const QString& message, const QString& details) = 0;
    // A two-button question: Thay / Huỷ. True only for Thay.
    virtual bool confirmReplace(const QString& message, const QString& details) = 0;

    // Absolute local paths, or nothing when the person cancels.
    virtual std::optional<QString> chooseFileToSave(FileKind kind, const QString& proposedName) = 0;
    virtual std::optional<QString> chooseFileToOpen(FileKind kind, const QString& message) = 0;
    // startFolder: where the chooser opens; empty leaves that to the chooser.
    virtual std::optional<QString> chooseFolder(const QString& message, const QString& startFolder) = 0;

    // A colour chooser without opacity, opened on `initial`; nothing when the person cancels.
    virtual std::optional<QColor> chooseColor(const QColor& initial) = 0;

    virtual void addRecentDocument(const QString& path) = 0;
    virtual void revealInFileViewer(const QString& path) = 0;
    // Opens an address with the person's default application (a web page in the browser).
    virtual void openExternally(const QUrl& url) = 0;
    // Ends the application with this exit status, through the normal shutdown.
    virtual void quit(int exitCode) = 0;
};

} // namespace velmora
