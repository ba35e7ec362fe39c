// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/WidgetDesktop.h"

#include <memory>

#include <QApplication>
#include <QColorDialog>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>

#include "app/ui/RecentlyUsedList.h"

namespace velmora {

namespace {

// Asks the user through modal Qt dialogs and hands files, folders and links over to the desktop.
// Each dialog is set up by a static make function that does not show it; the matching ask, confirm
// or choose method then shows it and deletes it before returning. File and folder choosers go
// through run(), which keeps the folder of the last accepted choice in m_lastFolder, so the next
// chooser without a start folder opens there. A dismissed chooser gives nullopt and leaves that
// folder as it was.
const QString kProjectMime = QStringLiteral("application/x-velmora");

// An open modal dialog comes before the active window, so a question raised from it lies over it
// and not over the window it blocks. The result is null when the application has no active window,
// and the dialog then has no parent.
QWidget* dialogParent() {
    if (QWidget* active = QApplication::activeModalWidget()) return active;
    return QApplication::activeWindow();
}

// The message is set as plain text, so a file name holding markup characters is shown letter for
// letter. The box comes back without buttons: the caller adds them in the order they are to
// appear.
QMessageBox* question(const QString& message, const QString& details, QWidget* parent) {
    auto* box = new QMessageBox(parent);
    box->setWindowTitle(QStringLiteral("Velmora"));
    box->setIcon(QMessageBox::Warning);
    box->setTextFormat(Qt::PlainText);
    box->setText(message);
    box->setInformativeText(details);
    return box;
}

// One role for every button keeps them in the order given, whatever the desktop's button order.
QPushButton* button(QMessageBox* box, const QString& text) {
    // This role says neither accept nor reject, so the callers read the answer from
    // clickedButton() and name the escape button themselves.
    return box->addButton(text, QMessageBox::ActionRole);
}

// A dialog starts on the first filter, so the narrow list stands before the one that matches every
// file.
QStringList filtersOf(FileKind kind) {
    switch (kind) {
    case FileKind::project:
        return {QStringLiteral("Project Velmora (*.velmora)")};
    case FileKind::projectOrJson:
        return {QStringLiteral("Project Velmora (*.velmora *.json)")};
    case FileKind::music:
        return {
            QStringLiteral("Âm thanh (*.mp3 *.m4a *.aac *.wav *.aif *.aiff *.flac *.ogg *.oga *.opus *.caf)"),
            QStringLiteral("Mọi file (*)")};
    case FileKind::logo:
        return {QStringLiteral("Ảnh (*.png *.jpg *.jpeg *.heic *.heif *.tif *.tiff *.webp)"),
                QStringLiteral("Mọi file (*)")};
    }
    // Reached only by a value that no case names. With no default in the switch, a compiler can
    // warn when FileKind gains a member.
    return {};
}

// Qt writes the list's sizes and dates in the system's locale, which on most Linux
// machines is C or English ("31 Dec 2026"); the window's own locale is Vietnamese.
class VietnameseFileColumns final : public QIdentityProxyModel {
  public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // These follow QFileSystemModel's column order: name 0, size 1, type 2, date 3. An identity
    // proxy leaves the columns where they are.
    static constexpr int sizeColumn = 1;
    static constexpr int dateColumn = 3;

    // Only the display text of the size and date columns is replaced; other roles and columns pass
    // through, and so does everything when the source is not a QFileSystemModel.
    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files ||
            (index.column() != sizeColumn && index.column() != dateColumn))
            return QIdentityProxyModel::data(index, role);
        // The index belongs to this proxy, while fileInfo() needs one of the source model's own.
        const QModelIndex source = mapToSource(index);
        // Folders have no size, and drives no date: keep what Qt shows for them.
        if (QIdentityProxyModel::data(index, role).toString().isEmpty()) return QString();
        const QFileInfo info = files->fileInfo(source);
        const QLocale vietnamese(QLocale::Vietnamese, QLocale::Vietnam);
        // The units step by 1024 unless told otherwise, so 1536 bytes count as one and a half of
        // the first unit, written with the Vietnamese decimal comma.
        if (index.column() == sizeColumn) return vietnamese.formattedDataSize(info.size());
        return vietnamese.toString(info.lastModified(), QLocale::ShortFormat);
    }
};

// Holds what all file and folder dialogs share. The accept label is left to the callers, since it
// differs between saving, opening and choosing a folder.
void setCommonLabels(QFileDialog* dialog) {
    // This has to come first: the proxy model below works only with Qt's own dialog, not with a
    // native one.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setProxyModel(new VietnameseFileColumns(dialog));
    dialog->setLabelText(QFileDialog::LookIn, QStringLiteral("Tìm trong:"));
    dialog->setLabelText(QFileDialog::FileName, QStringLiteral("Tên file:"));
    dialog->setLabelText(QFileDialog::FileType, QStringLiteral("Loại file:"));
    dialog->setLabelText(QFileDialog::Reject, QStringLiteral("Huỷ"));
}

} // namespace

// Until a chooser has been accepted, the folder to open in is the home folder.
WidgetDesktop::WidgetDesktop(QString recentList)
    : m_recentList(std::move(recentList)),
      m_lastFolder(QStandardPaths::writableLocation(QStandardPaths::HomeLocation)) {}

// askSaveChanges() reads the answer by position, so the order here is part of the contract: 0
// saves, 1 cancels, 2 discards. Enter saves and Escape cancels.
QMessageBox* WidgetDesktop::makeSaveQuestion(const QString& message, const QString& details,
                                             QWidget* parent) {
    QMessageBox* box = question(message, details, parent);
    QPushButton* save = button(box, QStringLiteral("Lưu"));
    QPushButton* cancel = button(box, QStringLiteral("Huỷ"));
    button(box, QStringLiteral("Không lưu"));
    box->setDefaultButton(save);
    box->setEscapeButton(cancel);
    return box;
}

// Enter and Escape both land on cancel, so a hasty key press replaces nothing. The replace button
// has to stay first, because confirmReplace() compares with the button at position 0.
QMessageBox* WidgetDesktop::makeReplaceQuestion(const QString& message, const QString& details,
                                                QWidget* parent) {
    QMessageBox* box = question(message, details, parent);
    button(box, QStringLiteral("Thay"));
    QPushButton* cancel = button(box, QStringLiteral("Huỷ"));
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    return box;
}

SaveAnswer WidgetDesktop::askSaveChanges(const QString& message, const QString& details) {
    const std::unique_ptr<QMessageBox> box(makeSaveQuestion(message, details, dialogParent()));
    box->exec();
    // With custom buttons the value of exec() does not name the answer, so the position does.
    // Position 1, or -1 when no button was clicked, falls through to cancel, and no work is lost.
    const int index = static_cast<int>(box->buttons().indexOf(box->clickedButton()));
    if (index == 0) return SaveAnswer::save;
    if (index == 2) return SaveAnswer::dontSave;
    return SaveAnswer::cancel;
}

bool WidgetDesktop::confirmReplace(const QString& message, const QString& details) {
    const std::unique_ptr<QMessageBox> box(makeReplaceQuestion(message, details, dialogParent()));
    box->exec();
    return box->clickedButton() == box->buttons().value(0);
}

// The text has two uses: when saving it is the proposed file name under a fixed title, when
// opening it is the window title.
QFileDialog* WidgetDesktop::makeFileDialog(FileKind kind, bool saving, const QString& text, QWidget* parent) {
    auto* dialog = new QFileDialog(parent);
    setCommonLabels(dialog);
    dialog->setNameFilters(filtersOf(kind));
    if (saving) {
        dialog->setWindowTitle(QStringLiteral("Lưu project"));
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setLabelText(QFileDialog::Accept, QStringLiteral("Lưu"));
        // A name typed without the extension still makes a project file.
        if (kind == FileKind::project) dialog->setDefaultSuffix(QStringLiteral("velmora"));
        dialog->selectFile(text);
    } else {
        dialog->setWindowTitle(text);
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::ExistingFile);
        dialog->setLabelText(QFileDialog::Accept, QStringLiteral("Mở"));
    }
    return dialog;
}

QFileDialog* WidgetDesktop::makeFolderDialog(const QString& message, QWidget* parent) {
    auto* dialog = new QFileDialog(parent);
    setCommonLabels(dialog);
    dialog->setWindowTitle(message);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::Directory);
    // Qt heeds this option only in the Directory file mode set above.
    dialog->setOption(QFileDialog::ShowDirsOnly);
    // Replaces the file name label from setCommonLabels(), so it must come after that call.
    dialog->setLabelText(QFileDialog::FileName, QStringLiteral("Thư mục:"));
    dialog->setLabelText(QFileDialog::Accept, QStringLiteral("Chọn"));
    return dialog;
}

// Takes ownership of the dialog and deletes it on every way out, so callers must not keep the
// pointer.
std::optional<QString> WidgetDesktop::run(QFileDialog* dialog, const QString& startFolder) {
    const std::unique_ptr<QFileDialog> owned(dialog);
    dialog->setDirectory(startFolder.isEmpty() ? m_lastFolder : startFolder);
    if (dialog->exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog->selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    // Reached only after an accepted choice. Picking a.mp3 while the dialog shows /music stores
    // /music here and returns /music/a.mp3.
    m_lastFolder = dialog->directory().absolutePath();
    return QFileInfo(chosen.front()).absoluteFilePath();
}

std::optional<QString> WidgetDesktop::chooseFileToSave(FileKind kind, const QString& proposedName) {
    return run(makeFileDialog(kind, true, proposedName, dialogParent()));
}

std::optional<QString> WidgetDesktop::chooseFileToOpen(FileKind kind, const QString& message) {
    return run(makeFileDialog(kind, false, message, dialogParent()));
}

std::optional<QString> WidgetDesktop::chooseFolder(const QString& message, const QString& startFolder) {
    return run(makeFolderDialog(message, dialogParent()), startFolder);
}

QColorDialog* WidgetDesktop::makeColorDialog(const QColor& initial, QWidget* parent) {
    auto* dialog = new QColorDialog(initial, parent);
    // Qt's own chooser, so it is dark and translated; no opacity (text colours are opaque).
    dialog->setOptions(QColorDialog::DontUseNativeDialog);
    dialog->setWindowTitle(QStringLiteral("Chọn màu"));
    return dialog;
}

// selectedColor() is the colour confirmed on closing, whereas currentColor() would follow each
// click in the dialog.
std::optional<QColor> WidgetDesktop::chooseColor(const QColor& initial) {
    const std::unique_ptr<QColorDialog> dialog(makeColorDialog(initial, dialogParent()));
    if (dialog->exec() != QDialog::Accepted) return std::nullopt;
    return dialog->selectedColor();
}

// The list object lives for this one call, and the time is passed in UTC, so it does not depend on
// the machine's time zone.
void WidgetDesktop::addRecentDocument(const QString& path) {
    RecentlyUsedList(m_recentList).add(path, kProjectMime, QDateTime::currentDateTimeUtc());
}

void WidgetDesktop::revealInFileViewer(const QString& path) {
    // Worked out up front because both fallbacks need it: the one without a session bus, and the
    // one in the reply handler, which keeps its own copy.
    const QUrl folder = QUrl::fromLocalFile(QFileInfo(path).absolutePath());
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        QDesktopServices::openUrl(folder);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // ShowItems takes a list of URIs and a startup id. The path is fully encoded because a URI may
    // not hold raw spaces or Vietnamese letters: a space goes out as %20.
    call << QStringList{QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)} << QString();
    // A file manager that has to start first may take seconds: the window never waits for it.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), qApp);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, qApp,
                     [folder](QDBusPendingCallWatcher* done) {
                         if (done->isError()) QDesktopServices::openUrl(folder);
                         // The watcher is still emitting its signal here, so it is deleted once
                         // control is back in the event loop.
                         done->deleteLater();
                     });
}

// An invalid address, which includes an empty one, is ignored without a message.
void WidgetDesktop::openExternally(const QUrl& url) {
    if (url.isValid()) QDesktopServices::openUrl(url);
}

// Only tells the event loop to end: the call returns, and the code after it in the caller still
// runs.
void WidgetDesktop::quit(int exitCode) {
    QCoreApplication::exit(exitCode);
}

} // namespace velmora
