// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/DropHandling.h"

#include <algorithm>
#include <filesystem>

#include <QDropEvent>
#include <QMetaObject>
#include <QMimeData>
#include <QUrl>

#include "app/model/AppModel.h"
#include "engine/image/NameOrder.h"
#include "engine/util/FileUrl.h"

namespace velmora {

namespace {

// Reads a drag's data into one verdict, which acceptDrag answers with a drop action and handleDrop
// turns into a queued model change. Both call dropVerdict afresh on the data they are given, so
// nothing is remembered between drag enter and drop. File names are taken from the URLs only for
// sorting.
std::string fileName(const std::string& url) {
    const QUrl parsed(QString::fromStdString(url));
    return parsed.fileName().toStdString();
}

} // namespace

DropVerdict dropVerdict(const QMimeData& data) {
    DropVerdict verdict;
    if (data.hasUrls()) {
        for (const QUrl& url : data.urls())
            if (url.isLocalFile() && !url.toLocalFile().isEmpty())
                verdict.fileUrls.push_back(
                    slideengine::fileUrlFromPath(std::filesystem::path(url.toLocalFile().toStdString())));
        // Remote URLs in a mixed drag are left out and the local files still count. With no local
        // file at all, the text below gets its chance.
        if (!verdict.fileUrls.empty()) {
            // Names that compare equal, such as the same name from two folders, keep the order
            // they were dragged in.
            std::stable_sort(verdict.fileUrls.begin(), verdict.fileUrls.end(),
                             [](const std::string& a, const std::string& b) {
                                 return slideengine::nameorder::compare(fileName(a), fileName(b)) < 0;
                             });
            verdict.kind = DropVerdict::Kind::files;
            return verdict;
        }
    }
    if (data.hasText()) {
        const QString text = data.text();
        const QLatin1StringView prefix(slideDragPrefix);
        if (text.startsWith(prefix)) {
            verdict.slide = slideengine::Uuid::parse(text.mid(prefix.size()).toStdString());
            // The prefix followed by an id that does not parse stays refused.
            if (verdict.slide) verdict.kind = DropVerdict::Kind::slide;
        }
    }
    return verdict;
}

QString slideDragText(const slideengine::Uuid& id) {
    return QLatin1StringView(slideDragPrefix) + QString::fromStdString(id.string());
}

bool handleDrop(const QMimeData& data, AppModel& model, std::optional<slideengine::Uuid> before) {
    DropVerdict verdict = dropVerdict(data);
    switch (verdict.kind) {
    case DropVerdict::Kind::refused:
        return false;
    case DropVerdict::Kind::files:
        // The call runs after this function has returned, so the URLs and the target id are
        // captured by value. With the model as context object, Qt drops the call if the model is
        // destroyed first.
        QMetaObject::invokeMethod(
            &model,
            [&model, urls = std::move(verdict.fileUrls), before] {
                // The position is looked up when the call runs, since the list may have changed
                // after the drop. It stays empty without a target or when the target is gone.
                std::optional<int> index;
                if (before) {
                    const auto& items = model.items();
                    const auto found = std::find_if(items.begin(), items.end(), [&](const SlideItem& item) {
                        return item.id == *before;
                    });
                    if (found != items.end()) index = static_cast<int>(found - items.begin());
                }
                model.insert(urls, index);
            },
            Qt::QueuedConnection);
        return true;
    case DropVerdict::Kind::slide:
        // A card dropped onto itself: nothing to do, yet the drop was meant for us.
        if (verdict.slide == before) return true;
        QMetaObject::invokeMethod(
            &model, [&model, id = *verdict.slide, before] { model.move(id, before); }, Qt::QueuedConnection);
        return true;
    }
    return false;
}

// A slide from this program moves if the source offers a move, and is copied otherwise. A slide
// from elsewhere is copied. If the chosen action is not among those offered, the drag is refused:
// files offered as move only give IgnoreAction.
Qt::DropAction dropActionFor(const DropVerdict& verdict, Qt::DropActions offered, bool fromThisProgram) {
    Qt::DropAction action = Qt::IgnoreAction;
    if (verdict.kind == DropVerdict::Kind::files)
        action = Qt::CopyAction;
    else if (verdict.kind == DropVerdict::Kind::slide)
        action = fromThisProgram && (offered & Qt::MoveAction) ? Qt::MoveAction : Qt::CopyAction;
    return action != Qt::IgnoreAction && (offered & action) ? action : Qt::IgnoreAction;
}

bool acceptDrag(QDropEvent& event) {
    // Qt gives a drag a source object only when it started in this application.
    const Qt::DropAction action =
        dropActionFor(dropVerdict(*event.mimeData()), event.possibleActions(), event.source() != nullptr);
    if (action == Qt::IgnoreAction) {
        event.ignore();
        return false;
    }
    // The action is set explicitly because the proposed one may be a move, which files must not
    // get.
    event.setDropAction(action);
    event.accept();
    return true;
}

} // namespace velmora
