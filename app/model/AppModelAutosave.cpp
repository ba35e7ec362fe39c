// SPDX-License-Identifier: GPL-3.0-or-later
// The autosave: the open project written 1 s after the last change and at quit,
// and restored at the next launch, with dated copies of anything it cannot keep.
// Writes are handed to the autosave writer's thread as snapshots; the reads and
// the backups of a restore happen at launch, on the main thread.
#include <chrono>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "app/model/AppModel.h"

namespace velmora {

namespace {

constexpr std::chrono::milliseconds kAutosaveDelay{1000};

bool writeAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr) {
    QSaveFile file(path);
    const bool written =
        file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    if (!written && error) *error = file.errorString();
    return written;
}

} // namespace

AutosaveWriter::Store AppModel::autosaveFileStore() {
    return [](const QByteArray& bytes) -> std::optional<QString> {
        QString error;
        if (writeAtomically(autosavePath(), bytes, &error)) return std::nullopt;
        return error;
    };
}

QString AppModel::autosavePath() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(folder); // a failure shows when the file is written
    return QDir(folder).filePath(QStringLiteral("autosave.velmora"));
}

void AppModel::scheduleAutosave() {
    m_autosaveTask = m_env.scheduler.after(kAutosaveDelay, [this] { writeAutosave(); });
}

void AppModel::writeAutosave() {
    assertMainThread();
    if (!m_autosaveEnabled || m_autosaveHeld) return;
    m_autosaveWriter.write(
        Autosave{VelmoraDocument{1, "Velmora", editState(), m_browserFolder}, m_projectURL, m_savedState});
}

void AppModel::finishAutosave() {
    assertMainThread();
    m_autosaveWriter.finish();
}

void AppModel::writeAutosaveBeforeQuitting() {
    writeAutosave();
    finishAutosave(); // the process ends after this
}

std::optional<QString> AppModel::backupAutosave(const QByteArray& bytes, const QString& suffix) {
    const QDir folder = QFileInfo(autosavePath()).dir();
    const QString stem = QStringLiteral("autosave-") + suffix + QLatin1Char('-') +
                         m_env.clock.localNow().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // A second backup within the same second gets its own name instead of replacing the first.
    QString path = folder.filePath(stem + QStringLiteral(".velmora"));
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = folder.filePath(stem + QStringLiteral("-%1.velmora").arg(n));

    QByteArray content = bytes;
    try {
        content = Autosave::decode(bytes).document.encode();
    } catch (const DocumentError&) {
        // Not a record: the bytes are kept as they were read.
    }
    if (!writeAtomically(path, content)) return std::nullopt;
    return path;
}

bool AppModel::restoreAutosave() {
    ChangeScope scope(*this);
    m_autosaveWriter.finish(); // never read a file that is being replaced
    QFile file(autosavePath());
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    file.close();

    Autosave record;
    try {
        record = Autosave::decode(bytes);
    } catch (const DocumentError&) {
        if (backupAutosave(bytes, QStringLiteral("khong-doc-duoc"))) QFile::remove(autosavePath());
        return false;
    }
    if (record.document.state.items.empty() && !record.projectURL) return false;

    if (load(record.document)) {
        QString message = m_statusMessage.value_or(QString());
        if (const auto backup = backupAutosave(bytes, QStringLiteral("day-du"))) {
            message += QStringLiteral("\n\nBản đầy đủ: ") + *backup +
                       QStringLiteral("\nMở bằng Ctrl+O khi ảnh đã về chỗ cũ.");
        } else {
            // The autosave file is now the only complete copy: the restore is itself a
            // change, and rewriting the autosave would throw away what was dropped.
            m_autosaveHeld = true;
            message += QStringLiteral(
                           "\n\nKhông chép được bản đầy đủ. Tự động lưu đã dừng để giữ bản đầy đủ tại: ") +
                       autosavePath();
        }
        setStatusMessage(message);
    }
    setProjectURL(record.projectURL);
    setSavedState(record.savedState);
    return true;
}

} // namespace velmora
