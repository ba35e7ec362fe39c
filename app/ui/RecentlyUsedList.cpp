// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/RecentlyUsedList.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

namespace velmora {

namespace {

// Records a used file as a bookmark in an XBEL document on disk. An add loads the whole list into
// a DOM tree, or starts from an empty one, finds or makes the bookmark, puts it first, updates its
// times and the application's use count, and writes the tree back. The nested metadata elements go
// through one find-or-create helper, so parts already present are reused. The object holds just
// the path, so the file is read anew on every add.
const QString kBookmarkNs = QStringLiteral("http://www.freedesktop.org/standards/desktop-bookmarks");
const QString kMimeNs = QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info");
// Also the key by which add finds its own entry again; another value would start a second entry
// with a fresh count.
const QString kApplication = QStringLiteral("Velmora");
const QString kExec = QStringLiteral("'velmora %u'");

QString stamp(const QDateTime& when) {
    // Milliseconds padded to six digits: 18:30:05.123 at UTC+7 gives "11:30:05.123000Z".
    return when.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz000Z"));
}

// The child element of that name, made (with the prefix the desktop's own writers use) when missing.
QDomElement child(QDomElement parent, const QString& ns, const QString& prefix, const QString& name,
                  QDomDocument& document) {
    QDomElement found = parent.firstChildElement();
    for (; !found.isNull(); found = found.nextSiblingElement()) {
        // Elements made with createElement have no local name, so their tag name is compared
        // instead.
        const QString local = found.localName().isEmpty() ? found.tagName() : found.localName();
        if (local == name && found.namespaceURI() == ns) return found;
    }
    found = ns.isEmpty() ? document.createElement(name)
                         : document.createElementNS(ns, prefix + QLatin1Char(':') + name);
    // QDom elements are shared handles, so appending to the by-value parent changes the document
    // itself.
    parent.appendChild(found);
    return found;
}

QDomDocument emptyList() {
    QDomDocument document;
    document.appendChild(document.createProcessingInstruction(
        QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    QDomElement root = document.createElement(QStringLiteral("xbel"));
    root.setAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    root.setAttribute(QStringLiteral("xmlns:bookmark"), kBookmarkNs);
    root.setAttribute(QStringLiteral("xmlns:mime"), kMimeNs);
    document.appendChild(root);
    return document;
}

} // namespace

RecentlyUsedList::RecentlyUsedList(QString listPath)
    : m_path(listPath.isEmpty() ? defaultPath() : std::move(listPath)) {}

QString RecentlyUsedList::defaultPath() {
    // The generic location is shared by applications; the application-specific one would give a
    // private list.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("recently-used.xbel"));
}

bool RecentlyUsedList::add(const QString& filePath, const QString& mimeType, const QDateTime& when) const {
    QDomDocument document;
    QFile existing(m_path);
    if (existing.exists()) {
        if (!existing.open(QIODevice::ReadOnly)) return false;
        // The true turns on namespace processing, which the namespaceURI and localName comparisons
        // below depend on. An existing but empty file fails to parse and so returns false.
        if (!document.setContent(&existing, true) ||
            document.documentElement().tagName() != QLatin1String("xbel"))
            return false;
    } else {
        document = emptyList();
    }

    QDomElement root = document.documentElement();
    const QString href = QUrl::fromLocalFile(filePath).toString(QUrl::FullyEncoded);
    QDomElement bookmark;
    for (QDomElement e = root.firstChildElement(QStringLiteral("bookmark")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("bookmark")))
        if (e.attribute(QStringLiteral("href")) == href) {
            bookmark = e;
            break;
        }
    const QString time = stamp(when);
    if (bookmark.isNull()) {
        bookmark = document.createElement(QStringLiteral("bookmark"));
        bookmark.setAttribute(QStringLiteral("href"), href);
        // Set for a new bookmark only, so a repeated add keeps the first time.
        bookmark.setAttribute(QStringLiteral("added"), time);
    }
    // Newest first, as the desktop's own writers keep it.
    root.insertBefore(bookmark, root.firstChildElement(QStringLiteral("bookmark")));
    bookmark.setAttribute(QStringLiteral("modified"), time);
    bookmark.setAttribute(QStringLiteral("visited"), time);

    QDomElement info = child(bookmark, QString(), QString(), QStringLiteral("info"), document);
    QDomElement metadata = child(info, QString(), QString(), QStringLiteral("metadata"), document);
    metadata.setAttribute(QStringLiteral("owner"), QStringLiteral("http://freedesktop.org"));
    child(metadata, kMimeNs, QStringLiteral("mime"), QStringLiteral("mime-type"), document)
        .setAttribute(QStringLiteral("type"), mimeType);
    QDomElement applications =
        child(metadata, kBookmarkNs, QStringLiteral("bookmark"), QStringLiteral("applications"), document);
    QDomElement application;
    for (QDomElement e = applications.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        if (e.localName() == QLatin1String("application") &&
            e.attribute(QStringLiteral("name")) == kApplication)
            application = e;
    if (application.isNull()) {
        application = document.createElementNS(kBookmarkNs, QStringLiteral("bookmark:application"));
        application.setAttribute(QStringLiteral("name"), kApplication);
        // Starts at 0 because the shared increment below makes the first use 1; a stored "4"
        // becomes 5, and an unreadable count reads as 0.
        application.setAttribute(QStringLiteral("count"), 0);
        applications.appendChild(application);
    }
    application.setAttribute(QStringLiteral("exec"), kExec);
    application.setAttribute(QStringLiteral("modified"), time);
    application.setAttribute(QStringLiteral("count"),
                             application.attribute(QStringLiteral("count")).toInt() + 1);

    // QSaveFile does not create folders; if this fails, the open below fails and reports it.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(document.toByteArray(2));
    // The target is replaced only here, and a failed write makes commit return false, so the write
    // above needs no check of its own.
    return file.commit();
}

} // namespace velmora
