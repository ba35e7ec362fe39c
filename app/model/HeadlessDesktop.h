// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop of the unattended run: nobody is there to answer, so every question
// is declined and every chooser cancelled; quitting ends the event loop.
#pragma once

#include "app/model/Desktop.h"

namespace velmora {

class HeadlessDesktop final : public Desktop {
  public:
    SaveAnswer askSaveChanges(const QString& message, const QString& details) override;
    bool confirmReplace(const QString& message, const QString& details) override;
    std::optional<QString> chooseFileToSave(FileKind kind, const QString& proposedName) override;
    std::optional<QString> chooseFileToOpen(FileKind kind, const QString& message) override;
    std::optional<QString> chooseFolder(const QString& message, const QString& startFolder) override;
    std::optional<QColor> chooseColor(const QColor& initial) override;
    void addRecentDocument(const QString& path) override;
    void revealInFileViewer(const QString& path) override;
    void openExternally(const QUrl& url) override;
    void quit(int exitCode) override;
};

} // namespace velmora
