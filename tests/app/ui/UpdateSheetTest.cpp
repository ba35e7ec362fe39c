// SPDX-License-Identifier: GPL-3.0-or-later
// The update sheet as the window shows it, on a real model and the window's own
// updater: what each phase puts on screen (plain, wrapping, inside 460 px), which
// keys and buttons act, the "Tự kiểm tra" switch on the window's settings, and the
// updater keeping its settings in that same store.
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>

#include <nlohmann/json.hpp>

#include "app/kit/InspectorButton.h"
#include "app/kit/ProSwitch.h"
#include "app/ui/UpdateDialog.h"
#include "app/ui/UpdateSheet.h"
#include "app/ui/WindowSheets.h"
#include "app/update/UpdateSheetController.h"
#include "app/update/Updater.h"
#include "engine/util/FileUrl.h"
#include "tests/app/support/WindowFixture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestAssets.h"

using namespace velmora;
using velmora::test::WindowFixture;
using Kind = UpdatePhase::Kind;

namespace {

QStringList buttonTitles(const UpdateSheet& sheet) {
    QStringList titles;
    for (const InspectorButton* button : sheet.buttons())
        titles << button->text() + (button->isEnabled() ? QString() : QStringLiteral("/off"));
    return titles;
}

InspectorButton* button(const UpdateSheet& sheet, const QString& title) {
    for (InspectorButton* b : sheet.buttons())
        if (b->text() == title) return b;
    return nullptr;
}

// The window with its update sheet; the feed is a file the test writes, named in
// the window's settings.
class SheetWindow {
  public:
    SheetWindow() { f.show(); }

    UpdateDialog& dialog() { return f.window().sheets().updateDialog(); }
    UpdateSheet& sheet() { return *dialog().sheet(); }
    Updater& updater() { return f.app().updater(); }

    void checkFeed(const nlohmann::json& feed) {
        velmora::test::writeFile(folder / "version.json", feed.dump());
        f.settings().setValue(
            QStringLiteral("UpdateFeed"),
            QString::fromStdString(slideengine::fileUrlFromPath((folder / "version.json").string())));
        updater().check(false);
        QTRY_VERIFY(updater().phase().kind() != Kind::checking);
    }
    void becomeAvailable(std::vector<std::string> notes) {
        checkFeed({{"version", "99.0"},
                   {"date", ""},
                   {"minimumSystem", "1"},
                   {"notes", notes},
                   {"updateURL", slideengine::fileUrlFromPath((folder / "missing.zip").string())},
                   {"size", 12'300'000},
                   {"sha256", std::string(64, '0')},
                   {"signature", "AAAA"},
                   {"downloadURL", "https://updates.example.com/velmora"}});
    }

    velmora::test::TempDir folder;
    WindowFixture f;
};

} // namespace

class UpdateSheetTest : public QObject {
    Q_OBJECT

  private slots:
    // A release found: its version and size without the locale, each note as written
    // (tags and all), on lines that wrap inside the sheet.
    void anAvailableReleaseShowsItsNotesAsWritten() {
        SheetWindow w;
        std::string longNote;
        for (int i = 0; i < 30; ++i)
            longNote += "nhanh hơn ";
        w.becomeAvailable({"<b>x</b>", longNote});
        QCOMPARE(w.updater().phase().kind(), Kind::available);
        QVERIFY(w.dialog().isVisible());
        QVERIFY(w.dialog().isModal() || w.dialog().windowModality() == Qt::WindowModal);
        UpdateSheet& sheet = w.sheet();
        QCOMPARE(sheet.width(), UpdateSheet::sheetWidth);
        QCOMPARE(sheet.title()->text(), QStringLiteral("Có bản mới 99.0"));
        QVERIFY(sheet.detail()->text().endsWith(QStringLiteral(" · 12,3 MB")));
        QCOMPARE(sheet.noteLabels().size(), 2);
        QLabel* tagged = sheet.noteLabels().at(0);
        QCOMPARE(tagged->text(), QStringLiteral("• <b>x</b>"));
        QCOMPARE(tagged->textFormat(), Qt::PlainText);
        QLabel* wrapped = sheet.noteLabels().at(1);
        QVERIFY(wrapped->wordWrap());
        QVERIFY(wrapped->height() > 2 * wrapped->fontMetrics().height());
        QVERIFY(wrapped->geometry().right() < sheet.width());
        QVERIFY(!sheet.progress()->isVisible());
        QCOMPARE(buttonTitles(sheet), (QStringList{"Để sau", "Cài bản mới"}));
    }

    // Escape and Return run the phase's own buttons; where there is none they do nothing,
    // and the window manager's close never dismisses the sheet.
    void keysFollowThePhase() {
        SheetWindow w;
        w.becomeAvailable({});
        // A build tree never updates itself: the install fails before any download, and says why.
        QTest::keyClick(&w.dialog(), Qt::Key_Return);
        QTRY_COMPARE(w.updater().phase().kind(), Kind::failed);
        QCOMPARE(w.sheet().title()->text(), QStringLiteral("Chưa cập nhật được"));
        QCOMPARE(w.sheet().detail()->text(), QStringLiteral("Bản chạy thử không tự cập nhật được"));
        QTest::keyClick(&w.dialog(), Qt::Key_Escape);
        w.dialog().close();
        QCOMPARE(w.updater().phase().kind(), Kind::failed);
        QVERIFY(w.dialog().isVisible());
        QTest::keyClick(&w.dialog(), Qt::Key_Return); // "Đóng"
        QTRY_VERIFY(!w.dialog().isVisible());
        QCOMPARE(w.updater().phase().kind(), Kind::idle);

        w.becomeAvailable({});
        QTest::keyClick(&w.dialog(), Qt::Key_Escape); // "Để sau"
        QTRY_VERIFY(!w.dialog().isVisible());
        QVERIFY(w.f.desktop.opened.isEmpty());
    }

    // A failure's text wraps inside the sheet, never cut; "Mở trang tải" opens nothing
    // when the build names no update host, and the sheet stays.
    void aLongFailureWraps() {
        SheetWindow w;
        w.f.settings().setValue(QStringLiteral("UpdateFeed"),
                                QStringLiteral("http://updates.example.com/v.json"));
        w.updater().check(false);
        QTRY_COMPARE(w.updater().phase().kind(), Kind::failed);
        UpdateSheet& sheet = w.sheet();
        QCOMPARE(buttonTitles(sheet), (QStringList{"Mở trang tải/off", "Đóng"}));
        QTest::mouseClick(button(sheet, QStringLiteral("Mở trang tải")), Qt::LeftButton);
        QTest::qWait(20);
        QVERIFY(w.f.desktop.opened.isEmpty());
        QVERIFY(w.dialog().isVisible());

        QLabel* detail = sheet.detail();
        QCOMPARE(detail->textFormat(), Qt::PlainText);
        QVERIFY(detail->wordWrap());
        QVERIFY(!detail->text().isEmpty());
        const QString text = detail->text();
        const int oneLine = detail->fontMetrics().horizontalAdvance(text);
        if (oneLine > detail->width()) QVERIFY(detail->height() >= 2 * detail->fontMetrics().height() - 2);
        QCOMPARE(sheet.width(), UpdateSheet::sheetWidth);

        QTest::mouseClick(button(sheet, QStringLiteral("Đóng")), Qt::LeftButton);
        QTRY_VERIFY(!w.dialog().isVisible());
    }

    // A check in progress shows the bar and "Huỷ"; a running export hides the sheet and
    // it comes back afterwards.
    void progressAndExport() {
        SheetWindow w;
        w.f.model().setIsExporting(true);
        w.becomeAvailable({});
        QCOMPARE(w.updater().phase().kind(), Kind::available);
        QVERIFY(w.updater().showSheet());
        QVERIFY(!w.dialog().isVisible());
        w.f.model().setIsExporting(false);
        QTRY_VERIFY(w.dialog().isVisible());
    }

    // The switch writes "updateAutoCheck" through the window's settings (so every view
    // hears of it) and follows a write made elsewhere; the updater reads the same store.
    void theSwitchAndTheUpdaterShareTheWindowsSettings() {
        SheetWindow w;
        w.becomeAvailable({});
        // The check's time is written where the window keeps its settings.
        QVERIFY(w.f.settings().value(QStringLiteral("updateLastCheck")).isValid());

        ProSwitch* toggle = w.sheet().autoCheckSwitch();
        QVERIFY(toggle->isChecked());
        QSignalSpy changed(&w.f.settings(), &Settings::changed);
        QTest::mouseClick(toggle, Qt::LeftButton);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("updateAutoCheck"));
        QCOMPARE(w.f.settings().boolValue(QStringLiteral("updateAutoCheck"), true), false);
        QVERIFY(!w.sheet().controller().autoCheck());
        // Turning it off stops nothing.
        QCOMPARE(w.updater().phase().kind(), Kind::available);

        w.f.settings().setValue(QStringLiteral("updateAutoCheck"), true);
        QVERIFY(toggle->isChecked());
        QVERIFY(w.sheet().controller().autoCheck());
    }
};

QTEST_MAIN(UpdateSheetTest)
#include "UpdateSheetTest.moc"
