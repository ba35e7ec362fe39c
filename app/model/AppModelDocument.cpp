// SPDX-License-Identifier: GPL-3.0-or-later
// The project file: new, save, save as, open, and applying a document.
#include <filesystem>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include "app/model/AppModel.h"
#include "engine/model/Preset.h"
#include "engine/util/FileUrl.h"

namespace velmora {

namespace {

// The local file a URL names, or nothing when it is not a local file URL.
std::optional<QString> localPath(const std::string& url) {
    const auto path = slideengine::localPathFromUrl(url);
    if (!path) return std::nullopt;
    return QString::fromStdString(path->string());
}

// Only local files can exist: any other URL counts as missing.
bool exists(const std::string& url) {
    const auto path = localPath(url);
    return path && QFileInfo::exists(*path);
}

// The last path component of a URL, decoded when it is a local file.
QString fileNameOf(const std::string& url) {
    if (const auto path = localPath(url)) return QFileInfo(*path).fileName();
    std::string trimmed = url;
    while (!trimmed.empty() && trimmed.back() == '/')
        trimmed.pop_back();
    // Without a slash, find_last_of returns npos, and adding 1 wraps it to 0, so the whole string
    // is the name.
    return QString::fromStdString(trimmed.substr(trimmed.find_last_of('/') + 1));
}

QString folderNameOf(const std::string& url) {
    if (const auto path = localPath(url)) {
        QString text = *path;
        // QFileInfo gives an empty file name for a path that ends in a slash, so trailing ones are
        // cut first. The size check leaves the root "/" as it is.
        while (text.size() > 1 && text.endsWith(QLatin1Char('/')))
            text.chop(1);
        return QFileInfo(text).fileName();
    }
    return fileNameOf(url);
}

} // namespace

QString AppModel::projectName() const {
    if (!m_projectURL) return QStringLiteral("Chưa đặt tên");
    // Only the last extension is dropped: "trip.2.velmora" shows as "trip.2".
    return QFileInfo(fileNameOf(*m_projectURL)).completeBaseName();
}

// With no saved state, the project counts as changed once it holds a photo, whatever its other
// settings. Otherwise the whole edit state is compared, so editing back to the saved values makes
// it unchanged again.
bool AppModel::isDirty() const {
    if (!m_savedState) return !m_items.empty();
    return editState() != *m_savedState;
}

void AppModel::newProject() {
    ChangeScope scope(*this);
    m_env.player.pause();
    setProjectURL(std::nullopt);
    const auto wedding = slideengine::Preset::wedding();
    EditState fresh;
    fresh.presetID = wedding.id;
    fresh.slideDuration = wedding.slideDuration;
    fresh.transitionDuration = wedding.transitionDuration;
    // bounded() excludes its limit, so the seed lies between 1 and 999999 and is never 0.
    fresh.seed = 1 + QRandomGenerator::system()->bounded(quint64(999999));
    applyWithoutRecording(fresh);
    // Taken after the fresh state is applied, so that isDirty() starts out false. Clearing the
    // history then keeps undo from leading back into the previous project.
    setSavedState(editState());
    clearHistory();
    setSelectedID(std::nullopt);
    setSelectedIDs({});
}

// Returns true when the caller may replace the open project: nothing was unsaved, the save
// succeeded, or the person gave the changes up.
bool AppModel::confirmDiscardChanges() {
    ChangeScope scope(*this);
    if (!isDirty()) return true;
    const SaveAnswer answer = m_env.desktop.askSaveChanges(QStringLiteral("Lưu thay đổi của “") +
                                                               projectName() + QStringLiteral("”?"),
                                                           QStringLiteral("Thay đổi chưa lưu sẽ mất."));
    switch (answer) {
    case SaveAnswer::save:
        if (m_projectURL)
            write(*m_projectURL);
        else
            saveAs();
        // write() and saveAs() return no result. A failed write or a cancelled panel leaves the
        // saved state as it was, so the project is still dirty and the caller is told to stop.
        return !isDirty();
    case SaveAnswer::dontSave:
        return true;
    case SaveAnswer::cancel:
        return false;
    }
    return false;
}

void AppModel::write(const std::string& url) {
    ChangeScope scope(*this);
    const QString prefix = QStringLiteral("Không lưu được project: ");
    const auto path = localPath(url);
    if (!path) {
        setStatusMessage(prefix + QStringLiteral("chỉ lưu được vào một file trên máy này"));
        return;
    }
    const VelmoraDocument document{1, "Velmora", editState(), m_browserFolder};
    // A temporary file in the same folder, flushed and then renamed over the target:
    // a reader never sees half a project.
    QSaveFile file(*path);
    // The steps run in order and stop at the first failure. Without a successful commit, QSaveFile
    // leaves an existing target file untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(document.encode()) < 0 || !file.commit()) {
        setStatusMessage(prefix + file.errorString());
        return;
    }
    // Reached only after the commit, so a failed save keeps the earlier project URL and the
    // unsaved mark.
    setProjectURL(url);
    setSavedState(editState());
    m_env.desktop.addRecentDocument(*path);
}

void AppModel::saveAs() {
    ChangeScope scope(*this);
    // The proposed name comes from the project file, else from the browsed folder, else from a
    // fixed default.
    QString proposed;
    if (m_projectURL)
        proposed = fileNameOf(*m_projectURL);
    else if (m_browserFolder)
        proposed = folderNameOf(*m_browserFolder) + QStringLiteral(".velmora");
    else
        proposed = QStringLiteral("Slideshow.velmora");
    const auto chosen = m_env.desktop.chooseFileToSave(FileKind::project, proposed);
    if (!chosen || chosen->isEmpty()) return;
    // The path is made absolute so the stored URL does not depend on the working directory.
    // write() adopts that URL, so later saves go to the new file.
    write(slideengine::fileUrlFromPath(QFileInfo(*chosen).absoluteFilePath().toStdString()));
}

void AppModel::openProjectPanel() {
    ChangeScope scope(*this);
    if (!confirmDiscardChanges()) return;
    const auto chosen =
        m_env.desktop.chooseFileToOpen(FileKind::projectOrJson, QStringLiteral("Mở project Velmora"));
    if (!chosen || chosen->isEmpty()) return;
    openProject(slideengine::fileUrlFromPath(QFileInfo(*chosen).absoluteFilePath().toStdString()));
}

// Replaces the open project without asking about unsaved changes; openProjectPanel asks before it
// calls this.
void AppModel::openProject(const std::string& url) {
    ChangeScope scope(*this);
    const QString prefix = QStringLiteral("Không mở được project: ");
    const auto path = localPath(url);
    if (!path) {
        setStatusMessage(prefix + QStringLiteral("chỉ mở được một file trên máy này"));
        return;
    }
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly)) {
        setStatusMessage(prefix + file.errorString());
        return;
    }
    VelmoraDocument document;
    try {
        // Decoding fills a local document, so an unreadable file ends here with a message and the
        // open project intact.
        document = VelmoraDocument::decode(file.readAll());
    } catch (const DocumentError& error) {
        setStatusMessage(prefix + QString::fromStdString(error.what()));
        return;
    }
    load(document);
    setProjectURL(url);
    // The baseline is the state as loaded, after load() has dropped missing files, so opening
    // alone does not make the project dirty.
    setSavedState(editState());
    m_env.desktop.addRecentDocument(*path);
}

// Applies a document without the photos, music and logo whose files are gone, and returns true if
// it dropped any of them. restoreAutosave relies on that result to keep a full copy.
bool AppModel::load(const VelmoraDocument& document) {
    ChangeScope scope(*this);
    m_env.player.pause();
    EditState state = document.state;

    std::vector<SlideItem> present;
    std::vector<std::string> missing;
    for (auto& item : state.items) {
        if (exists(item.info.url))
            present.push_back(std::move(item));
        else
            missing.push_back(item.info.url);
    }
    state.items = std::move(present);
    bool droppedOther = false;
    if (state.musicURL && !exists(*state.musicURL)) {
        state.musicURL.reset();
        // With no track left there is nothing to fit the slides to.
        state.fitMusic = false;
        droppedOther = true;
    }
    if (state.logo && !exists(state.logo->url)) {
        state.logo.reset();
        droppedOther = true;
    }

    applyWithoutRecording(state);
    clearHistory();
    // Read from m_items after the new state is applied, so the selection names a slide of this
    // document, or nothing when no photo is left.
    const std::optional<Uuid> first = m_items.empty() ? std::nullopt : std::optional(m_items.front().id);
    setSelectedID(first);
    setSelectedIDs(first ? std::set<Uuid>{*first} : std::set<Uuid>{});

    // The folder is shown in the browser again; its photos are not added a second time.
    if (document.browserFolder && exists(*document.browserFolder))
        openBrowser(*document.browserFolder, false);

    // The message gives the count and the first file name, with an ellipsis for more. A dropped
    // track or logo sets no message here and shows only in the return value.
    if (!missing.empty()) {
        QString message = QStringLiteral("Thiếu %1 ảnh, đã bỏ khỏi project (").arg(missing.size());
        message += fileNameOf(missing.front());
        if (missing.size() > 1) message += QStringLiteral("…");
        message += QStringLiteral(")");
        setStatusMessage(message);
        return true;
    }
    return droppedOther;
}

} // namespace velmora
