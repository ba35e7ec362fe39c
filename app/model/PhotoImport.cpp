// SPDX-License-Identifier: GPL-3.0-or-later
// How photos reach the timeline: the browser's folder listing, adding from the
// browser, and dropped files and folders. Listing folders and reading each
// photo's metadata run on worker threads over plain lists; only the main thread
// touches the model. A listing overtaken by a newer one is dropped; drops are
// neither cancelled nor guarded.
#include <algorithm>
#include <filesystem>

#include <QMimeDatabase>
#include <QUrl>

#include "app/model/AppModel.h"
#include "app/model/BackgroundTask.h"
#include "engine/image/ImageLoader.h"
#include "engine/image/NameOrder.h"
#include "engine/util/FileUrl.h"

namespace velmora {

using slideengine::ImageInfo;
namespace ImageLoader = slideengine::ImageLoader;

namespace {

// The file name (last path component) of a URL, percent-decoded.
std::string fileName(const std::string& url) {
    if (const auto path = slideengine::localPathFromUrl(url)) return path->filename().string();
    return QUrl(QString::fromStdString(url)).fileName().toStdString();
}

std::string lowerExtension(const std::string& url) {
    std::string extension = std::filesystem::path(fileName(url)).extension().string();
    if (!extension.empty()) extension.erase(0, 1);
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    });
    return extension;
}

bool isPhotoName(const std::string& url) {
    return ImageLoader::supportedExtensions().contains(lowerExtension(url));
}

// Audio by the type registry's verdict on the file-name extension alone; an
// unknown extension is not audio.
bool isAudioName(const std::string& url) {
    const std::string extension = lowerExtension(url);
    if (extension.empty()) return false;
    const QMimeDatabase database;
    const QMimeType type = database.mimeTypeForFile(QStringLiteral("x.") + QString::fromStdString(extension),
                                                    QMimeDatabase::MatchExtension);
    const auto audio = [](const QString& name) { return name.startsWith(QLatin1String("audio/")); };
    if (audio(type.name())) return true;
    const QStringList ancestors = type.allAncestors();
    return std::any_of(ancestors.begin(), ancestors.end(), audio);
}

bool isFolder(const std::string& url) {
    const auto path = slideengine::localPathFromUrl(url);
    std::error_code error;
    return path && std::filesystem::is_directory(*path, error);
}

// A stable sort by file name, in the file browser's order.
void sortByName(std::vector<std::string>& urls) {
    std::stable_sort(urls.begin(), urls.end(), [](const std::string& a, const std::string& b) {
        return slideengine::nameorder::compare(fileName(a), fileName(b)) < 0;
    });
}

std::vector<std::string> listOrNothing(const std::string& folderUrl) {
    try {
        return ImageLoader::listImages(folderUrl);
    } catch (const std::exception&) {
        return {}; // a folder that cannot be listed shows as empty, without a message
    }
}

// The readable photos among the URLs, in their order.
std::vector<ImageInfo> readInfos(const std::vector<std::string>& urls) {
    std::vector<ImageInfo> infos;
    infos.reserve(urls.size());
    for (const auto& url : urls)
        if (auto info = ImageLoader::info(url)) infos.push_back(std::move(*info));
    return infos;
}

} // namespace

void AppModel::chooseBrowserFolder() {
    ChangeScope scope(*this);
    const auto path = m_env.desktop.chooseFolder(QStringLiteral("Chọn thư mục ảnh"), QString());
    if (!path) return;
    openBrowser(slideengine::fileUrlFromPath(path->toStdString()), m_items.empty());
}

void AppModel::revealInFileViewer(const std::string& url) {
    const auto path = slideengine::localPathFromUrl(url);
    if (!path) return;
    m_env.desktop.revealInFileViewer(QString::fromStdString(path->string()));
}

void AppModel::openBrowser(const std::string& folderUrl, bool thenAddAll) {
    ChangeScope scope(*this);
    // The old list stays visible until the new one arrives.
    setBrowserFolder(folderUrl);
    setIsLoadingBrowser(true);
    const Uuid id = Uuid::random();
    m_browserLoadID = id;
    runInBackground(
        this,
        [folderUrl] {
            return ImageLoader::sorted(readInfos(listOrNothing(folderUrl)), slideengine::ImageOrder::name);
        },
        [this, id, thenAddAll](std::vector<ImageInfo> listed) {
            if (m_browserLoadID != id) return; // a newer listing has started
            ChangeScope scope(*this);
            setBrowserImages(listed);
            setIsLoadingBrowser(false);
            if (thenAddAll) insert(listed);
        });
}

void AppModel::addAllFromBrowser() {
    ChangeScope scope(*this);
    std::vector<ImageInfo> unused;
    for (const auto& image : m_browserImages) {
        const bool used = std::any_of(m_items.begin(), m_items.end(),
                                      [&](const SlideItem& item) { return item.info.url == image.url; });
        if (!used) unused.push_back(image);
    }
    insert(unused);
}

void AppModel::insert(const std::vector<ImageInfo>& infos, std::optional<int> index) {
    if (infos.empty()) return;
    ChangeScope scope(*this);
    std::vector<SlideItem> made;
    made.reserve(infos.size());
    for (const auto& info : infos)
        made.push_back(SlideItem::make(info));
    const Uuid first = made.front().id;

    const int oldCount = static_cast<int>(m_items.size());
    // An index taken when a drop began may be out of date by now: clamp it.
    const int position = std::clamp(index.value_or(oldCount), 0, oldCount);
    std::vector<SlideItem> items = m_items;
    items.insert(items.begin() + position, std::make_move_iterator(made.begin()),
                 std::make_move_iterator(made.end()));
    setItems(std::move(items));
    if (oldCount > 0) seekToSlide(position);
    setSelectedID(first);
    setSelectedIDs({first});
}

void AppModel::insert(const std::vector<std::string>& urls, std::optional<int> index) {
    ChangeScope scope(*this);
    const auto audio = std::find_if(urls.begin(), urls.end(), isAudioName);
    std::vector<std::string> rest;
    if (audio != urls.end()) {
        const std::string music = *audio;
        setMusic(music);
        std::copy_if(urls.begin(), urls.end(), std::back_inserter(rest),
                     [&](const std::string& url) { return url != music; });
    } else {
        rest = urls;
    }
    if (rest.empty()) return;
    runInBackground(
        this,
        [rest] {
            std::vector<std::string> files;
            for (const auto& url : rest) {
                if (isFolder(url)) {
                    // Sub-folders are not entered.
                    std::vector<std::string> listed = listOrNothing(url);
                    sortByName(listed);
                    files.insert(files.end(), listed.begin(), listed.end());
                } else if (isPhotoName(url)) {
                    files.push_back(url);
                }
            }
            return readInfos(files);
        },
        [this, index](std::vector<ImageInfo> found) {
            ChangeScope scope(*this);
            if (found.empty()) setStatusMessage(QStringLiteral("Không tìm thấy ảnh JPG, PNG, HEIC"));
            insert(found, index);
        });
}

std::map<std::string, int> AppModel::usageCounts() const {
    std::map<std::string, int> counts;
    for (const auto& item : m_items)
        ++counts[item.info.url];
    return counts;
}

} // namespace velmora
