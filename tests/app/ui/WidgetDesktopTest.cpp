// SPDX-License-Identifier: GPL-3.0-or-later
// The window's desktop: its questions and file choosers as a person meets them,
// Qt's own texts in Vietnamese, and the recently used list.
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDomDocument>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "app/ui/RecentlyUsedList.h"
#include "app/ui/VietnameseQtTexts.h"
#include "app/ui/WidgetDesktop.h"

using namespace velmora;

namespace {

// Runs `act` on the modal dialog once it is up.
void whenModal(std::function<void(QWidget*)> act) {
    // A modal question blocks its caller, so the action has to be queued before the dialog is
    // opened; the timer then fires inside the dialog's own event loop. Because the test function
    // is still waiting there, the action may capture its local variables by reference.
    QTimer::singleShot(0, [act = std::move(act)] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        act(QApplication::activeModalWidget());
    });
}

// The texts a dialog shows: labels, buttons, tool tips.
QStringList textsOf(QWidget* dialog) {
    // Reads the child widgets, which works only for dialogs Qt draws itself. Hidden children are
    // included, and empty texts are dropped at the end.
    QStringList texts;
    for (const QLabel* label : dialog->findChildren<QLabel*>())
        texts << label->text();
    for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        texts << button->text() << button->toolTip();
    texts.removeAll(QString());
    return texts;
}

// Texts are compared whole, with the ampersand that marks a shortcut letter, so several words
// stand here both with and without it. A Vietnamese text that merely contains one of them does not
// match.
const QStringList kEnglish{"Look in:",
                           "File &name:",
                           "File name:",
                           "Files of type:",
                           "Cancel",
                           "&Open",
                           "Open",
                           "&Save",
                           "Save",
                           "&Choose",
                           "Back",
                           "Forward",
                           "Parent Directory",
                           "Create New Folder",
                           "List View",
                           "Detail View",
                           "OK",
                           "&Undo",
                           "&Redo",
                           "Cu&t",
                           "&Copy",
                           "&Paste",
                           "Delete",
                           "Select All",
                           "&Select All",
                           "&Step up",
                           "Step &down"};

} // namespace

// Checks the desktop in two ways. Calls that block, such as the questions and the choosing of a
// file, are answered by an action queued with whenModal beforehand. Dialogs from the make...
// functions are held by the test, which reads their properties and, for some, shows them and
// collects their texts. These text checks rest on the translator installed before the first test.
// The recently used list needs no dialog: it is written to a temporary file and parsed again.
class WidgetDesktopTest : public QObject {
    Q_OBJECT

  private:
    // A member, so that it lives as long as the tests do: installing a translator does not hand
    // over its ownership.
    VietnameseQtTexts m_texts;

  private slots:
    // Qt Test runs this once before the other tests, so dialogs made later already find the
    // translations.
    void initTestCase() { QApplication::installTranslator(&m_texts); }

    // The three buttons in their order on screen; Escape is "Huỷ".
    void saveQuestion_data() {
        // A button's title to click, or "Escape" for the key. The answer travels as an int, hence
        // the casts here and at the final comparison.
        QTest::addColumn<QString>("press");
        QTest::addColumn<int>("answer");
        QTest::newRow("Lưu") << "Lưu" << int(SaveAnswer::save);
        QTest::newRow("Không lưu") << "Không lưu" << int(SaveAnswer::dontSave);
        QTest::newRow("Huỷ") << "Huỷ" << int(SaveAnswer::cancel);
        QTest::newRow("Escape") << "Escape" << int(SaveAnswer::cancel);
    }

    // The queued action records what the box shows and then answers it; askSaveChanges returns
    // once the box has closed. If the action had not run, the recorded list would be empty and the
    // comparison would fail.
    void saveQuestion() {
        QFETCH(QString, press);
        WidgetDesktop desktop;
        QStringList seen;
        whenModal([&](QWidget* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            QList<QAbstractButton*> buttons = box->buttons();
            // buttons() does not promise the order on screen, so they are sorted by their x
            // position. From left to right that gives "Lưu", "Huỷ", "Không lưu".
            std::sort(buttons.begin(), buttons.end(),
                      [](QAbstractButton* a, QAbstractButton* b) { return a->x() < b->x(); });
            for (QAbstractButton* button : buttons)
                seen << button->text();
            seen << box->text() << box->informativeText();
            // Escape goes to the box as a key press, to prove that the key leads to the same
            // answer as "Huỷ".
            if (press == "Escape")
                QTest::keyClick(box, Qt::Key_Escape);
            else
                for (QAbstractButton* button : buttons)
                    if (button->text() == press) button->click();
        });
        const SaveAnswer answer =
            desktop.askSaveChanges("Lưu thay đổi của “Trip”?", "Thay đổi chưa lưu sẽ mất.");
        QCOMPARE(seen, (QStringList{"Lưu", "Huỷ", "Không lưu", "Lưu thay đổi của “Trip”?",
                                    "Thay đổi chưa lưu sẽ mất."}));
        QTEST(int(answer), "answer");
    }

    void replaceQuestion_data() {
        QTest::addColumn<QString>("press");
        QTest::addColumn<bool>("replace");
        QTest::newRow("Thay") << "Thay" << true;
        QTest::newRow("Huỷ") << "Huỷ" << false;
        QTest::newRow("Escape") << "Escape" << false;
    }

    // Works like the save question, but takes the buttons in the order the box lists them, not by
    // their place on screen. Both "Huỷ" and Escape must come back as false, so that a file is
    // replaced only after "Thay".
    void replaceQuestion() {
        QFETCH(QString, press);
        WidgetDesktop desktop;
        QStringList seen;
        whenModal([&](QWidget* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            for (QAbstractButton* button : box->buttons())
                seen << button->text();
            if (press == "Escape")
                QTest::keyClick(box, Qt::Key_Escape);
            else
                for (QAbstractButton* button : box->buttons())
                    if (button->text() == press) button->click();
        });
        const bool replace = desktop.confirmReplace("Thay “video.mp4”?", "Thư mục đã có file cùng tên.");
        QCOMPARE(seen, (QStringList{"Thay", "Huỷ"}));
        QTEST(replace, "replace");
    }

    // Qt's own chooser, per kind of file, with nothing English on it.
    void fileChoosers_data() {
        // The kind is stored as an int and turned back into a FileKind when the dialog is made.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("saving");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("accept");
        QTest::newRow("saving a project") << int(FileKind::project) << true << "Project Velmora (*.velmora)"
                                          << "Lưu";
        // Opening accepts .json beside .velmora, while saving above offers .velmora alone.
        QTest::newRow("opening a project")
            << int(FileKind::projectOrJson) << false << "Project Velmora (*.velmora *.json)"
            << "Mở";
        QTest::newRow("music")
            << int(FileKind::music) << false
            << "Âm thanh (*.mp3 *.m4a *.aac *.wav *.aif *.aiff *.flac *.ogg *.oga *.opus *.caf)"
            << "Mở";
        QTest::newRow("a logo") << int(FileKind::logo) << false
                                << "Ảnh (*.png *.jpg *.jpeg *.heic *.heif *.tif *.tiff *.webp)"
                                << "Mở";
    }

    void fileChoosers() {
        QFETCH(int, kind);
        QFETCH(bool, saving);
        // Made without a parent, so the unique_ptr is what deletes the dialog.
        const std::unique_ptr<QFileDialog> dialog(
            WidgetDesktop::makeFileDialog(FileKind(kind), saving, "Chọn nhạc nền", nullptr));
        // The system's own chooser would have no child widgets to read, and the checks on its
        // texts would pass without looking at anything.
        QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
        QTEST(dialog->nameFilters().front(), "filter");
        QCOMPARE(dialog->acceptMode(), saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        QTEST(dialog->labelText(QFileDialog::Accept), "accept");
        dialog->show();
        // The texts are read once the dialog is really on screen. Tool tips count too, since
        // buttons that carry only an icon have their words there.
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        for (const QString& text : textsOf(dialog.get()))
            QVERIFY2(!kEnglish.contains(text), qPrintable(text));
    }

    // The list's sizes and dates follow the window's Vietnamese, not the system's C locale.
    void fileListColumns() {
        QTemporaryDir folder;
        QFile photo(folder.filePath("IMG_0001.jpg"));
        QVERIFY(photo.open(QIODevice::WriteOnly));
        // 2560 bytes are 2.5 times 1024, so the size needs a decimal mark, and that mark tells the
        // locales apart: a comma in Vietnamese, a point in C.
        photo.write(QByteArray(2560, 'x'));
        // Written out before the time is set; bytes still in the buffer would reach the file later
        // and move its modification time to now.
        QVERIFY(photo.flush());
        // A fixed date in December, whose English short name "Dec" would betray the wrong locale
        // below.
        const QDateTime modified(QDate(2026, 12, 24), QTime(18, 5, 0));
        QVERIFY(photo.setFileTime(modified, QFileDevice::FileModificationTime));
        photo.close();
        QVERIFY(QDir(folder.path()).mkdir("Ảnh"));

        const std::unique_ptr<QFileDialog> dialog(
            WidgetDesktop::makeFileDialog(FileKind::logo, false, "Chọn logo", nullptr));
        // The size and date columns belong to the detailed view.
        dialog->setViewMode(QFileDialog::Detail);
        dialog->setDirectory(folder.path());
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        // "treeView" is the object name Qt's own dialog gives its detailed list.
        auto* list = dialog->findChild<QAbstractItemView*>("treeView");
        QVERIFY(list);
        const QAbstractItemModel* model = list->model();
        // Looks a name up in the first column of the shown folder and gives -1 while it is not
        // listed. Rows are searched for because their order depends on the sorting.
        auto rowOf = [&](const QString& name) {
            const QModelIndexList found = model->match(model->index(0, 0, list->rootIndex()), Qt::DisplayRole,
                                                       name, 1, Qt::MatchExactly);
            return found.isEmpty() ? -1 : found.front().row();
        };
        // Qt reads the folder in the background, so the rows turn up some time after the dialog
        // does.
        QTRY_VERIFY(rowOf("IMG_0001.jpg") >= 0 && rowOf("Ảnh") >= 0);

        const QLocale vietnamese(QLocale::Vietnamese, QLocale::Vietnam);
        const int file = rowOf("IMG_0001.jpg");
        // In Qt's file system model column 1 is the size and column 3 the date of modification.
        const QString date = model->index(file, 3, list->rootIndex()).data().toString();
        QCOMPARE(date, vietnamese.toString(modified, QLocale::ShortFormat));
        QVERIFY2(!date.contains("Dec"), qPrintable(date));
        QCOMPARE(model->index(file, 1, list->rootIndex()).data().toString(),
                 vietnamese.formattedDataSize(2560));
        QVERIFY(model->index(file, 1, list->rootIndex()).data().toString().contains(','));
        // A folder has no size.
        QCOMPARE(model->index(rowOf("Ảnh"), 1, list->rootIndex()).data().toString(), QString());
    }

    // A name typed without its extension still saves a project file, in the chosen folder.
    void savingAddsTheExtension() {
        // The name is typed into the dialog as a person would: the action moves it to the
        // temporary folder, fills the name field and presses Return. Expecting a path in that
        // folder shows that the choice made in the dialog counts, not the suggested
        // "Slideshow.velmora".
        QTemporaryDir folder;
        WidgetDesktop desktop;
        whenModal([&](QWidget* widget) {
            auto* dialog = qobject_cast<QFileDialog*>(widget);
            dialog->setDirectory(folder.path());
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            name->setText("Đà Lạt");
            QTest::keyClick(name, Qt::Key_Return);
        });
        const auto chosen = desktop.chooseFileToSave(FileKind::project, "Slideshow.velmora");
        QCOMPARE(chosen, std::optional(folder.filePath("Đà Lạt.velmora")));

        // Escape gives no path at all, an empty optional and not an empty string.
        whenModal([](QWidget* widget) { QTest::keyClick(widget, Qt::Key_Escape); });
        QCOMPARE(desktop.chooseFileToOpen(FileKind::projectOrJson, "Mở project Velmora"), std::nullopt);
    }

    // Reads the properties of a dialog that is never shown, so nothing has to be waited for or
    // closed.
    void folderChooser() {
        const std::unique_ptr<QFileDialog> dialog(
            WidgetDesktop::makeFolderDialog("Chọn thư mục ảnh", nullptr));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Chọn thư mục ảnh"));
        QCOMPARE(dialog->fileMode(), QFileDialog::Directory);
        QCOMPARE(dialog->labelText(QFileDialog::Accept), QStringLiteral("Chọn"));
    }

    // The menus Qt makes for text fields, and its standard buttons, in Vietnamese.
    void qtTextsAreVietnamese() {
        QLineEdit field("chữ");
        // Qt leaves the deletion of this menu to the caller.
        const std::unique_ptr<QMenu> fieldMenu(field.createStandardContextMenu());
        QStringList items;
        for (QAction* action : fieldMenu->actions())
            if (!action->isSeparator()) items << action->text().section('\t', 0, 0);
        QCOMPARE(items.mid(0, 7),
                 (QStringList{"&Hoàn tác", "&Làm lại", "&Cắt", "C&hép", "&Dán", "Xoá", "Chọn tất cả"}));
        // Items past the seventh have no fixed text here; they only have to be free of the English
        // ones.
        for (const QString& item : items)
            QVERIFY2(!kEnglish.contains(item) && !item.startsWith("Insert"), qPrintable(item));

        QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Save);
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Huỷ"));
        QCOMPARE(buttons.button(QDialogButtonBox::Save)->text(), QStringLiteral("Lưu"));
        QCOMPARE(buttons.button(QDialogButtonBox::Ok)->text(), QStringLiteral("OK"));
    }

    // The text colour's chooser: Qt's own, without opacity, nothing English on it.
    void colourChooser() {
        const std::unique_ptr<QColorDialog> dialog(
            WidgetDesktop::makeColorDialog(QColor(245, 204, 107), nullptr));
        // As with the file chooser, the words can be read only from a dialog made of Qt's own
        // widgets.
        QVERIFY(dialog->testOption(QColorDialog::DontUseNativeDialog));
        QVERIFY(!dialog->testOption(QColorDialog::ShowAlphaChannel));
        // The colour passed in is the one the dialog starts from.
        QCOMPARE(dialog->currentColor(), QColor(245, 204, 107));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Chọn màu"));
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        // The colour dialog's own words, with their shortcut marks as Qt writes them, since the
        // comparison is for the whole text.
        const QStringList english{"Hu&e:",
                                  "&Sat:",
                                  "&Val:",
                                  "&Red:",
                                  "&Green:",
                                  "Bl&ue:",
                                  "&HTML:",
                                  "&Basic colors",
                                  "&Custom colors",
                                  "&Add to Custom Colors",
                                  "&Pick Screen Color",
                                  "Cancel"};
        // Only visible widgets count, unlike in textsOf, so a label the dialog keeps hidden cannot
        // fail the test.
        QStringList shown;
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            if (label->isVisible()) shown << label->text();
        for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
            if (button->isVisible()) shown << button->text();
        // These two must be present; without them an empty list would pass the loop below.
        QVERIFY(shown.contains(QStringLiteral("&Đỏ:")));
        QVERIFY(shown.contains(QStringLiteral("&Lấy màu trên màn hình")));
        for (const QString& text : shown)
            QVERIFY2(!english.contains(text), qPrintable(text));
    }

    // The recently used list keeps everyone else's entries and never gets a file twice.
    void recentlyUsedList_data() {
        // "adds" is how often the same file is added, "hrefs" the entries expected afterwards in
        // document order, and "count" the uses noted for Velmora in its own entry.
        QTest::addColumn<QByteArray>("before"); // empty: no file
        QTest::addColumn<int>("adds");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QStringList>("hrefs");
        QTest::addColumn<int>("count");

        // A complete list with one entry of another application, in the namespaces that the test
        // later searches by.
        const QByteArray other =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<xbel version=\"1.0\" xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\" "
            "xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
            "<bookmark href=\"file:///home/u/a.txt\" added=\"2020-01-01T00:00:00Z\"><info><metadata "
            "owner=\"http://freedesktop.org\"><mime:mime-type type=\"text/plain\"/><bookmark:applications>"
            "<bookmark:application name=\"gedit\" exec=\"'gedit %u'\" count=\"1\"/></bookmark:applications>"
            "</metadata></info></bookmark>\n</xbel>\n";
        // The path as a file URL, its UTF-8 bytes percent-encoded: "Đ" becomes %C4%90, "à" %C3%A0,
        // the space %20 and "ạ" %E1%BA%A1.
        const QString ours = "file:///tmp/%C4%90%C3%A0%20L%E1%BA%A1t.velmora";
        QTest::newRow("a new list") << QByteArray() << 1 << true << QStringList{ours} << 1;
        QTest::newRow("another application's entries stay, ours comes first")
            << other << 1 << true << QStringList{ours, "file:///home/u/a.txt"} << 1;
        // The second add must find the first one's entry: the href stays single and its count goes
        // from 1 to 2.
        QTest::newRow("the same file again is one entry, used twice")
            << other << 2 << true << QStringList{ours, "file:///home/u/a.txt"} << 2;
        // The XML breaks off inside a tag. add() must report false and leave the bytes as they
        // were.
        QTest::newRow("a list that cannot be read is left alone")
            << QByteArray("<xbel><bookmark") << 1 << false << QStringList{} << 0;
    }

    // Starts from the row's file, adds the same path as often as asked, then reads the result back
    // as plain bytes or as XML.
    void recentlyUsedList() {
        QFETCH(QByteArray, before);
        QFETCH(int, adds);
        QFETCH(bool, written);
        QTemporaryDir folder;
        const QString path = folder.filePath("recently-used.xbel");
        // For an empty row no file is made, so the list has to create it itself.
        if (!before.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(before);
        }
        const RecentlyUsedList list(path);
        // Stays true only if every add succeeds. The call stands to the left of &&, so a later add
        // still runs after one has failed.
        bool ok = true;
        for (int i = 0; i < adds; ++i)
            ok = list.add("/tmp/Đà Lạt.velmora", "application/x-velmora", QDateTime::currentDateTimeUtc()) &&
                 ok;
        QTEST(ok, "written");

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray after = file.readAll();
        // Compared byte for byte and not parsed, because the broken text is not valid XML.
        if (!written) {
            QCOMPARE(after, before);
            return;
        }
        QDomDocument document;
        // The second argument turns on namespace processing, without which the searches by
        // namespace below would find nothing.
        QVERIFY(document.setContent(after, true));
        QStringList hrefs;
        int count = 0;
        // Walks the bookmarks directly under the root in document order, so the hrefs also show
        // that the new entry was put in front.
        for (QDomElement b = document.documentElement().firstChildElement("bookmark"); !b.isNull();
             b = b.nextSiblingElement("bookmark")) {
            hrefs << b.attribute("href");
            const QDomNodeList apps = b.elementsByTagNameNS(
                "http://www.freedesktop.org/standards/desktop-bookmarks", "application");
            for (int i = 0; i < apps.size(); ++i)
                if (apps.at(i).toElement().attribute("name") == "Velmora") {
                    // Taken from the entry named "Velmora" alone; the other application's own
                    // count of 1 does not enter. Where there is no such entry it stays 0.
                    count = apps.at(i).toElement().attribute("count").toInt();
                    QCOMPARE(apps.at(i).toElement().attribute("exec"), QStringLiteral("'velmora %u'"));
                    const QDomNodeList types = b.elementsByTagNameNS(
                        "http://www.freedesktop.org/standards/shared-mime-info", "mime-type");
                    QCOMPARE(types.at(0).toElement().attribute("type"),
                             QStringLiteral("application/x-velmora"));
                }
        }
        QTEST(hrefs, "hrefs");
        QTEST(count, "count");
    }
};

QTEST_MAIN(WidgetDesktopTest)
#include "WidgetDesktopTest.moc"
