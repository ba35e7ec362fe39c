// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/app/support/ScriptedDesktop.h"

namespace velmora::test {

namespace {

// Answers each question from the front of its own queue, or with a fallback once that queue is
// empty, so a test that scripts nothing gets a cancel instead of a hang. The question methods log
// their texts first and take the answer last. The remaining methods ask nothing and just store
// their argument.
template <typename T> T take(std::deque<T>& queue, T fallback) {
    if (queue.empty()) return fallback;
    T value = std::move(queue.front());
    queue.pop_front();
    return value;
}

} // namespace

QString fileKindName(FileKind kind) {
    switch (kind) {
    case FileKind::project:
        return QStringLiteral("project");
    case FileKind::projectOrJson:
        return QStringLiteral("projectOrJson");
    case FileKind::music:
        return QStringLiteral("music");
    case FileKind::logo:
        return QStringLiteral("logo");
    }
    return QStringLiteral("?");
}

SaveAnswer ScriptedDesktop::askSaveChanges(const QString& message, const QString& details) {
    // The two-argument arg() fills both places in one pass, so a "%2" inside the message is left
    // as it stands.
    calls << QStringLiteral("askSaveChanges|%1|%2").arg(message, details);
    // Runs before the answer is taken, so the callback can still queue the answer to this very
    // question.
    if (whileAsking) whileAsking();
    return take(saveAnswers, SaveAnswer::cancel);
}

bool ScriptedDesktop::confirmReplace(const QString& message, const QString& details) {
    calls << QStringLiteral("confirmReplace|%1|%2").arg(message, details);
    return take(replaceAnswers, false);
}

std::optional<QString> ScriptedDesktop::chooseFileToSave(FileKind kind, const QString& proposedName) {
    calls << QStringLiteral("chooseFileToSave|%1|%2").arg(fileKindName(kind), proposedName);
    // The queue holds optionals, so a queued nullopt scripts one cancelled dialog and the entries
    // behind it still follow.
    return take(saveChoices, std::optional<QString>{});
}

std::optional<QString> ScriptedDesktop::chooseFileToOpen(FileKind kind, const QString& message) {
    calls << QStringLiteral("chooseFileToOpen|%1|%2").arg(fileKindName(kind), message);
    return take(openChoices, std::optional<QString>{});
}

std::optional<QString> ScriptedDesktop::chooseFolder(const QString& message, const QString& startFolder) {
    // Without a start folder the last field is dropped, so the line does not end in a bare bar.
    calls << (startFolder.isEmpty() ? QStringLiteral("chooseFolder|%1").arg(message)
                                    : QStringLiteral("chooseFolder|%1|%2").arg(message, startFolder));
    return take(folderChoices, std::optional<QString>{});
}

std::optional<QColor> ScriptedDesktop::chooseColor(const QColor& initial) {
    calls << QStringLiteral("chooseColor|%1").arg(initial.name(QColor::HexRgb));
    return take(colorChoices, std::optional<QColor>{});
}

void ScriptedDesktop::addRecentDocument(const QString& path) {
    recentDocuments << path;
}

void ScriptedDesktop::revealInFileViewer(const QString& path) {
    revealed << path;
}

void ScriptedDesktop::openExternally(const QUrl& url) {
    opened << url;
}

void ScriptedDesktop::quit(int exitCode) {
    quitCode = exitCode;
}

} // namespace velmora::test
