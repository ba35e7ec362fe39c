// SPDX-License-Identifier: GPL-3.0-or-later
// A desktop that answers from a script and records every call with its exact texts.
#pragma once

#include <deque>
#include <functional>

#include <QString>
#include <QStringList>
#include <QUrl>

#include "app/model/Desktop.h"

namespace velmora::test {

class ScriptedDesktop final : public Desktop {
  public:
    // Queued answers, used first in, first out. An empty queue answers cancel / false / nothing.
    std::deque<SaveAnswer> saveAnswers;
    std::deque<bool> replaceAnswers;
    std::deque<std::optional<QString>> saveChoices;
    std::deque<std::optional<QString>> openChoices;
    std::deque<std::optional<QString>> folderChoices;
    std::deque<std::optional<QColor>> colorChoices;

    // One line per call, e.g. "askSaveChanges|<message>|<details>".
    QStringList calls;
    QStringList recentDocuments;
    QStringList revealed;
    QList<QUrl> opened;
    std::optional<int> quitCode;
    // Runs while a question is up, before it is answered: what happens meanwhile in the
    // event loop of a real dialog.
    std::function<void()> whileAsking;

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

QString fileKindName(FileKind kind);

} // namespace velmora::test
