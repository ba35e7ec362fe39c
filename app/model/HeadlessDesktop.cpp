// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/model/HeadlessDesktop.h"

#include <QCoreApplication>

namespace velmora {

SaveAnswer HeadlessDesktop::askSaveChanges(const QString&, const QString&) {
    return SaveAnswer::cancel;
}

bool HeadlessDesktop::confirmReplace(const QString&, const QString&) {
    return false;
}

std::optional<QString> HeadlessDesktop::chooseFileToSave(FileKind, const QString&) {
    return std::nullopt;
}

std::optional<QString> HeadlessDesktop::chooseFileToOpen(FileKind, const QString&) {
    return std::nullopt;
}

std::optional<QString> HeadlessDesktop::chooseFolder(const QString&, const QString&) {
    return std::nullopt;
}

std::optional<QColor> HeadlessDesktop::chooseColor(const QColor&) {
    return std::nullopt;
}

void HeadlessDesktop::addRecentDocument(const QString&) {}

void HeadlessDesktop::revealInFileViewer(const QString&) {}

void HeadlessDesktop::openExternally(const QUrl&) {}

void HeadlessDesktop::quit(int exitCode) {
    // Queued: an exit asked for before the event loop runs (an unattended export that
    // fails during start-up) would otherwise be forgotten, and the program never end.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [exitCode] { QCoreApplication::exit(exitCode); }, Qt::QueuedConnection);
}

} // namespace velmora
