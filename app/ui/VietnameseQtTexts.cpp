// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/VietnameseQtTexts.h"

#include <QHash>

namespace velmora {

namespace {

// One row of the catalogue below. The class name Qt passes as context and the English source text
// together identify a row, and the third text is what the screen shows. The rows are only raw
// literals: table() turns them into a hash on first use, and translate() looks up that hash, never
// this array.
struct Text {
    // Part of the key, so the same English word needs a row for each class that asks for it:
    // "Cancel" stands under both QPlatformTheme and QProgressDialog, and a row under one does not
    // answer for the other.
    const char* context;
    // Must equal the text Qt asks for, character by character, since the lookup is an exact match.
    // The & marks count, so "Open" and "&Open" of QFileDialog are two rows, and so does the space
    // at the end of "Show ". A row that differs in one character is never found, and the English
    // text stays on screen.
    const char* source;
    // UTF-8 text. Markers such as %1 and %2 have to stay in it, because Qt puts the file name or
    // the numbers in after the translation has been returned; a marker left out would lose that
    // value from the message.
    const char* vietnamese;
};

// Accelerator marks (&) are kept on a letter of the translation.
constexpr Text kTexts[] = {
    // Standard buttons, as the platform themes name them.
    {"QPlatformTheme", "OK", "OK"},
    {"QPlatformTheme", "Save", "Lưu"},
    {"QPlatformTheme", "Save All", "Lưu tất cả"},
    {"QPlatformTheme", "Open", "Mở"},
    {"QPlatformTheme", "&Yes", "&Có"},
    {"QPlatformTheme", "Yes to &All", "Có với &tất cả"},
    {"QPlatformTheme", "&No", "&Không"},
    {"QPlatformTheme", "N&o to All", "Không với tất &cả"},
    {"QPlatformTheme", "Abort", "Dừng hẳn"},
    {"QPlatformTheme", "Retry", "Thử lại"},
    {"QPlatformTheme", "Ignore", "Bỏ qua"},
    {"QPlatformTheme", "Close", "Đóng"},
    {"QPlatformTheme", "Cancel", "Huỷ"},
    {"QPlatformTheme", "Discard", "Không lưu"},
    {"QPlatformTheme", "Help", "Trợ giúp"},
    {"QPlatformTheme", "Apply", "Áp dụng"},
    {"QPlatformTheme", "Reset", "Đặt lại"},
    {"QPlatformTheme", "Restore Defaults", "Về mặc định"},
    {"QGnomeTheme", "&OK", "&OK"},
    {"QGnomeTheme", "&Save", "&Lưu"},
    {"QGnomeTheme", "&Cancel", "&Huỷ"},
    {"QGnomeTheme", "&Close", "Đó&ng"},
    {"QGnomeTheme", "Close without Saving", "Đóng không lưu"},
    {"QDialogButtonBox", "OK", "OK"},
    {"QMessageBox", "Show Details...", "Xem chi tiết…"},
    {"QMessageBox", "Hide Details...", "Ẩn chi tiết…"},
    {"QProgressDialog", "Cancel", "Huỷ"},
    {"QInputDialog", "Enter a value:", "Nhập giá trị:"},
    {"QDialog", "What's This?", "Đây là gì?"},
    {"QWhatsThisAction", "What's This?", "Đây là gì?"},

    // The file dialog and its list.
    {"QFileDialog", "Look in:", "Tìm trong:"},
    {"QFileDialog", "Back", "Lùi"},
    {"QFileDialog", "Forward", "Tới"},
    {"QFileDialog", "Parent Directory", "Thư mục cha"},
    {"QFileDialog", "Create New Folder", "Tạo thư mục mới"},
    {"QFileDialog", "Create a New Folder", "Tạo thư mục mới"},
    {"QFileDialog", "List View", "Dạng danh sách"},
    {"QFileDialog", "Detail View", "Dạng chi tiết"},
    {"QFileDialog", "Sidebar", "Thanh bên"},
    {"QFileDialog", "List of places and bookmarks", "Các nơi và dấu trang"},
    {"QFileDialog", "Files", "File"},
    {"QFileDialog", "File &name:", "&Tên file:"},
    {"QFileDialog", "Files of type:", "Loại file:"},
    {"QFileDialog", "Directory:", "Thư mục:"},
    {"QFileDialog", "Open", "Mở"},
    {"QFileDialog", "&Open", "&Mở"},
    {"QFileDialog", "&Save", "&Lưu"},
    {"QFileDialog", "&Choose", "&Chọn"},
    {"QFileDialog", "Save As", "Lưu thành"},
    {"QFileDialog", "Find Directory", "Chọn thư mục"},
    {"QFileDialog", "New Folder", "Thư mục mới"},
    {"QFileDialog", "&New Folder", "Thư mục &mới"},
    {"QFileDialog", "&Rename", "Đổi &tên"},
    {"QFileDialog", "&Delete", "&Xoá"},
    {"QFileDialog", "Delete", "Xoá"},
    {"QFileDialog", "Remove", "Bỏ khỏi danh sách"},
    {"QFileDialog", "Show &hidden files", "Hiện file &ẩn"},
    {"QFileDialog", "Show ", "Hiện "},
    {"QFileDialog", "Recent Places", "Nơi mở gần đây"},
    {"QFileDialog", "Go back", "Quay lại"},
    {"QFileDialog", "Go forward", "Đi tới"},
    {"QFileDialog", "Go to the parent directory", "Lên thư mục cha"},
    {"QFileDialog", "Change to list view mode", "Xem dạng danh sách"},
    {"QFileDialog", "Change to detail view mode", "Xem dạng chi tiết"},
    {"QFileDialog", "All Files (*)", "Mọi file (*)"},
    {"QFileDialog", "All files (*)", "Mọi file (*)"},
    {"QFileDialog", "Directories", "Thư mục"},
    {"QFileDialog", "Are you sure you want to delete '%1'?", "Xoá “%1”?"},
    {"QFileDialog", "'%1' is write protected.\nDo you want to delete it anyway?",
     "“%1” đang được chống ghi.\nVẫn xoá?"},
    {"QFileDialog", "Could not delete directory.", "Không xoá được thư mục."},
    {"QFileDialog", "%1 already exists.\nDo you want to replace it?", "%1 đã có.\nThay file này?"},
    {"QFileDialog", "%1\nFile not found.\nPlease verify the correct file name was given.",
     "%1\nKhông tìm thấy file.\nHãy kiểm tra lại tên file."},
    {"QFileDialog", "%1\nDirectory not found.\nPlease verify the correct directory name was given.",
     "%1\nKhông tìm thấy thư mục.\nHãy kiểm tra lại tên thư mục."},
    {"QFileSystemModel", "Name", "Tên"},
    {"QFileSystemModel", "Size", "Cỡ"},
    {"QFileSystemModel", "Type", "Loại"},
    {"QFileSystemModel", "Kind", "Loại"},
    {"QFileSystemModel", "Date Modified", "Ngày sửa"},
    {"QFileSystemModel", "Computer", "Máy tính"},
    {"QFileSystemModel", "My Computer", "Máy tính"},
    {"QAbstractFileIconProvider", "File", "File"},
    {"QAbstractFileIconProvider", "Folder", "Thư mục"},
    {"QAbstractFileIconProvider", "File Folder", "Thư mục"},
    {"QAbstractFileIconProvider", "Drive", "Ổ đĩa"},
    {"QAbstractFileIconProvider", "Alias", "Bí danh"},
    {"QAbstractFileIconProvider", "Shortcut", "Lối tắt"},
    {"QAbstractFileIconProvider", "Unknown", "Không rõ"},

    // The edit menus of text fields and text boxes.
    {"QLineEdit", "&Undo", "&Hoàn tác"},
    {"QLineEdit", "&Redo", "&Làm lại"},
    {"QLineEdit", "Cu&t", "&Cắt"},
    {"QLineEdit", "&Copy", "C&hép"},
    {"QLineEdit", "&Paste", "&Dán"},
    {"QLineEdit", "Delete", "Xoá"},
    {"QLineEdit", "Select All", "Chọn tất cả"},
    {"QWidgetTextControl", "&Undo", "&Hoàn tác"},
    {"QWidgetTextControl", "&Redo", "&Làm lại"},
    {"QWidgetTextControl", "Cu&t", "&Cắt"},
    {"QWidgetTextControl", "&Copy", "C&hép"},
    {"QWidgetTextControl", "Copy &Link Location", "Chép địa chỉ &liên kết"},
    {"QWidgetTextControl", "&Paste", "&Dán"},
    {"QWidgetTextControl", "Delete", "Xoá"},
    {"QWidgetTextControl", "Select All", "Chọn tất cả"},
    {"QAbstractSpinBox", "&Select All", "&Chọn tất cả"},
    {"QAbstractSpinBox", "&Step up", "&Tăng"},
    {"QAbstractSpinBox", "Step &down", "&Giảm"},
    {"QUnicodeControlCharacterMenu", "Insert Unicode control character", "Chèn ký tự điều khiển Unicode"},
    {"QUnicodeControlCharacterMenu", "LRM Left-to-right mark", "LRM Dấu trái sang phải"},
    {"QUnicodeControlCharacterMenu", "RLM Right-to-left mark", "RLM Dấu phải sang trái"},
    {"QUnicodeControlCharacterMenu", "ZWJ Zero width joiner", "ZWJ Nối không độ rộng"},
    {"QUnicodeControlCharacterMenu", "ZWNJ Zero width non-joiner", "ZWNJ Không nối, không độ rộng"},
    {"QUnicodeControlCharacterMenu", "ZWSP Zero width space", "ZWSP Dấu cách không độ rộng"},
    {"QUnicodeControlCharacterMenu", "LRE Start of left-to-right embedding",
     "LRE Bắt đầu nhúng trái sang phải"},
    {"QUnicodeControlCharacterMenu", "RLE Start of right-to-left embedding",
     "RLE Bắt đầu nhúng phải sang trái"},
    {"QUnicodeControlCharacterMenu", "LRO Start of left-to-right override", "LRO Bắt đầu ép trái sang phải"},
    {"QUnicodeControlCharacterMenu", "RLO Start of right-to-left override", "RLO Bắt đầu ép phải sang trái"},
    {"QUnicodeControlCharacterMenu", "PDF Pop directional formatting", "PDF Kết thúc định hướng"},
    {"QUnicodeControlCharacterMenu", "LRI Left-to-right isolate", "LRI Cô lập trái sang phải"},
    {"QUnicodeControlCharacterMenu", "RLI Right-to-left isolate", "RLI Cô lập phải sang trái"},
    {"QUnicodeControlCharacterMenu", "FSI First strong isolate", "FSI Cô lập theo ký tự mạnh đầu"},
    {"QUnicodeControlCharacterMenu", "PDI Pop directional isolate", "PDI Kết thúc cô lập"},

    // The scroll bar's menu.
    {"QScrollBar", "Scroll here", "Cuộn đến đây"},
    {"QScrollBar", "Left edge", "Mép trái"},
    {"QScrollBar", "Top", "Trên cùng"},
    {"QScrollBar", "Right edge", "Mép phải"},
    {"QScrollBar", "Bottom", "Dưới cùng"},
    {"QScrollBar", "Page left", "Sang trái một trang"},
    {"QScrollBar", "Page up", "Lên một trang"},
    {"QScrollBar", "Page right", "Sang phải một trang"},
    {"QScrollBar", "Page down", "Xuống một trang"},
    {"QScrollBar", "Scroll left", "Cuộn trái"},
    {"QScrollBar", "Scroll up", "Cuộn lên"},
    {"QScrollBar", "Scroll right", "Cuộn phải"},
    {"QScrollBar", "Scroll down", "Cuộn xuống"},
    {"QTabBar", "Scroll Left", "Cuộn trái"},
    {"QTabBar", "Scroll Right", "Cuộn phải"},

    // The colour chooser of the text colour.
    {"QColorDialog", "Hu&e:", "&Sắc độ:"},
    {"QColorDialog", "&Sat:", "Độ &bão hoà:"},
    {"QColorDialog", "&Val:", "Độ &sáng:"},
    {"QColorDialog", "&Red:", "&Đỏ:"},
    {"QColorDialog", "&Green:", "&Lục:"},
    {"QColorDialog", "Bl&ue:", "&Lam:"},
    {"QColorDialog", "A&lpha channel:", "Độ &trong:"},
    {"QColorDialog", "&HTML:", "Mã &HTML:"},
    {"QColorDialog", "&Basic colors", "Màu &cơ bản"},
    {"QColorDialog", "&Custom colors", "Màu &tự chọn"},
    {"QColorDialog", "&Add to Custom Colors", "&Thêm vào màu tự chọn"},
    {"QColorDialog", "&Pick Screen Color", "&Lấy màu trên màn hình"},
    {"QColorDialog", "Cursor at %1, %2\nPress ESC to cancel", "Con trỏ ở %1, %2\nNhấn ESC để huỷ"},
    {"QColorDialog", "Select Color", "Chọn màu"},

    // Errors of atomic writes, which reach the status alert.
    {"QSaveFile", "Filename refers to a directory", "Tên file là một thư mục"},
    {"QSaveFile", "Writing canceled by application", "Ứng dụng đã huỷ việc ghi"},
    {"QSaveFile", "Existing file %1 is not writable", "Không ghi được vào file %1"},
};

// Builds the one key form that both the filling of the table and the lookup use; a change here
// reaches both at once. The control character U+001F keeps the two parts apart. Without it the
// context "QDialog" with the source "ButtonBoxOK" would give the same key as "QDialogButtonBox"
// with "OK". It does not check its pointers: translate() turns null ones away first, and the rows
// hold literals.
QString keyOf(const char* context, const char* source) {
    // The contexts are plain ASCII class names, so Latin-1 reads them unchanged; the source is
    // decoded as UTF-8, which is how Qt hands over source texts.
    return QLatin1String(context) + QLatin1Char('\x1f') + QString::fromUtf8(source);
}

// Gives out the one hash shared by all translators of this class. It is filled on the first call,
// from translate() or size(), and is only read after that. The reference stays good until the
// program's static objects are destroyed.
const QHash<QString, QString>& table() {
    // A function-local static: C++ runs this initialiser once, even if several threads arrive
    // together, and the others wait until the hash is complete.
    static const QHash<QString, QString> texts = [] {
        QHash<QString, QString> made;
        // Insert replaces the value of a key that is already there, so if two rows shared context
        // and source, the later one would win and size() would be smaller than the number of rows.
        for (const Text& text : kTexts)
            made.insert(keyOf(text.context, text.source), QString::fromUtf8(text.vietnamese));
        return made;
    }();
    return texts;
}

} // namespace

// Loads no catalogue file, as the texts are compiled in. Creating the object changes nothing on
// screen until it is installed on the application, and the hash is not built before the first
// lookup.
VietnameseQtTexts::VietnameseQtTexts(QObject* parent) : QTranslator(parent) {}

// Answers Qt's request for a text. The disambiguation and the plural number are ignored, so one
// context and source give the same translation wherever they appear. For example, "QFileDialog"
// with "Back" gives "Lùi", while "back" matches no row and gives a null string. Qt takes a null
// string as "not known here", tries the other installed translators and at last shows the source
// text.
QString VietnameseQtTexts::translate(const char* context, const char* sourceText, const char*, int) const {
    // A null pointer gets the same null string as an unknown text and never reaches keyOf().
    if (!context || !sourceText) return {};
    // value() returns a null string for a missing key and, unlike operator[] on a hash that can be
    // changed, adds no entry.
    return table().value(keyOf(context, sourceText));
}

// Counts distinct keys in the hash, not rows of the array, and builds the hash if no lookup has
// done so yet.
int VietnameseQtTexts::size() {
    return static_cast<int>(table().size());
}

} // namespace velmora
