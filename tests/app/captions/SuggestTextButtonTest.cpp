// SPDX-License-Identifier: GPL-3.0-or-later
// The caption-suggestion button and its panel as widgets, on a real model over
// generated photos, the window's kind of settings and a stub model server: the
// popup beside the button, what each state puts in it, and what a click does.

#include <QElapsedTimer>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "app/kit/InspectorButton.h"
#include "app/kit/InspectorNote.h"
#include "app/kit/Settings.h"
#include "app/ui/SuggestTextButton.h"
#include "app/ui/SuggestTextPanel.h"
#include "app/ui/SymbolInspectorButton.h"
#include "engine/image/ImageLoader.h"
#include "tests/app/captions/StubCaptionModel.h"
#include "tests/app/support/ModelFixture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestAssets.h"

using namespace velmora;
using namespace std::chrono_literals;
using velmora::test::answering;
using velmora::test::HttpAnswer;

namespace {

const QStringList kLines{QStringLiteral("Biển <b>xanh</b>"),
                         QStringLiteral("Chiều <img src=\"/etc/x\"> muộn"), QStringLiteral("Gió nhẹ"),
                         QStringLiteral("Về nhà")};

// A host widget with the button in it, as the text-layer section would hold it.
class ButtonFixture {
  public:
    ButtonFixture() : settings(QString::fromStdString((dir / "Velmora.conf").string())) {
        std::vector<SlideItem> items;
        for (const std::string& url : velmora::test::testPhotos().urls)
            items.push_back(SlideItem::make(*slideengine::ImageLoader::info(url)));
        fixture.model().setItems(items);
        settings.setValue(CaptionSettings::endpointKey(), QString::fromStdString(stub.endpoint()));
        host.resize(280, 80);
        host.move(600, 200);
        button = new SuggestTextButton(fixture.model(), settings, fixture.desktop, items.at(0), {}, &host);
        button->setGeometry(10, 10, 260, 26);
        button->setOnAdd([this](const slideengine::Uuid& id) { added.push_back(id); });
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
    }

    SuggestTextPanel& panel() const { return button->panel(); }
    bool waitForAnswer() {
        QElapsedTimer timer;
        timer.start();
        while (button->suggestions().isLoading() && timer.elapsed() < 20000)
            QTest::qWait(10);
        return !button->suggestions().isLoading();
    }

    velmora::test::TempDir dir;
    test::StubCaptionModel stub{answering(kLines)};
    velmora::test::ModelFixture fixture;
    Settings settings;
    QWidget host;
    SuggestTextButton* button = nullptr;
    std::vector<slideengine::Uuid> added;
};

QStringList shownLines(const SuggestTextPanel& panel) {
    QStringList lines;
    for (PaintedButton* row : panel.lineButtons()) {
        const auto* label = row->findChild<QLabel*>();
        if (label && label->isVisible() && label->textFormat() == Qt::PlainText) lines << label->text();
    }
    return lines;
}

} // namespace

class SuggestTextButtonTest : public QObject {
    Q_OBJECT

  private slots:
    // The button asks once; the popup opens to its left with the progress, then the
    // four lines exactly as the model wrote them (tags are text, never markup).
    void pressShowsProgressThenTheLines() {
        ButtonFixture f;
        QCOMPARE(f.button->text(), QStringLiteral("Gợi ý chữ"));
        QCOMPARE(f.button->toolTip(), QStringLiteral("Gợi ý chữ theo nội dung ảnh · chạy trên máy"));
        f.stub.answer(answering(kLines, 300ms));
        QTest::mouseClick(f.button, Qt::LeftButton);
        SuggestTextPanel& panel = f.panel();
        QVERIFY(panel.isVisible());
        QVERIFY(panel.windowFlags().testFlag(Qt::Popup));
        QCOMPARE(panel.width(), SuggestTextPanel::panelWidth);
        QVERIFY(panel.geometry().right() < f.button->mapToGlobal(QPoint(0, 0)).x());
        QVERIFY(panel.progressRow()->isVisible());
        QVERIFY(!panel.againButton()->isEnabled());
        QVERIFY(panel.lineButtons().isEmpty());

        QVERIFY(f.waitForAnswer());
        QVERIFY(!panel.progressRow()->isVisible());
        QCOMPARE(shownLines(panel), kLines);
        QVERIFY(panel.againButton()->isEnabled());
        QCOMPARE(panel.lineButtons().at(0)->toolTip(), QStringLiteral("Thêm làm tiêu đề"));
        QVERIFY(panel.note() == nullptr);

        // Closed and reopened: the same lines, no new request.
        panel.hide();
        QVERIFY(!f.button->suggestions().isShown());
        QTest::mouseClick(f.button, Qt::LeftButton);
        QVERIFY(panel.isVisible());
        QCOMPARE(shownLines(panel), kLines);
        QCOMPARE(f.stub.requestCount(), std::size_t{1});
    }

    // A click on a line adds it as a title layer of the slide, tells the host its id
    // and closes the popup.
    void aClickedLineBecomesATitle() {
        ButtonFixture f;
        QTest::mouseClick(f.button, Qt::LeftButton);
        QVERIFY(f.waitForAnswer());
        PaintedButton* row = f.panel().lineButtons().at(2);
        QTest::mouseClick(row, Qt::LeftButton);
        QTRY_VERIFY(!f.panel().isVisible());
        const auto& texts = f.fixture.model().items().at(0).texts;
        QCOMPARE(texts.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(texts.at(0).text), kLines.at(2));
        QCOMPARE(f.added.size(), std::size_t{1});
        QCOMPARE(f.added.at(0), texts.at(0).id);
    }

    // Each reason shows its warning note; only "turned off" offers "Mở Cài đặt", which
    // opens the settings file; the endpoint's notes name where it is set.
    void notesForEachReason_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("note");
        QTest::addColumn<bool>("offersSettings");
        QTest::addColumn<bool>("hint");
        QTest::newRow("turned off") << CaptionSettings::suggestionsKey() << QVariant(false)
                                    << QStringLiteral("Gợi ý chữ đang tắt") << true << false;
        QTest::newRow("no endpoint") << CaptionSettings::endpointKey() << QVariant(QString())
                                     << QStringLiteral("Chưa cấu hình mô hình ngôn ngữ trên máy") << false
                                     << true;
        QTest::newRow("off the machine")
            << CaptionSettings::endpointKey() << QVariant(QStringLiteral("http://192.0.2.1:8080/v1"))
            << QStringLiteral("Chưa cấu hình mô hình ngôn ngữ trên máy") << false << true;
    }
    void notesForEachReason() {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(QString, note);
        QFETCH(bool, offersSettings);
        QFETCH(bool, hint);
        ButtonFixture f;
        f.settings.setValue(key, value);
        QTest::mouseClick(f.button, Qt::LeftButton);
        QVERIFY(f.waitForAnswer());
        SuggestTextPanel& panel = f.panel();
        QVERIFY(panel.note() != nullptr);
        QCOMPARE(panel.note()->text()->text(), note);
        QCOMPARE(panel.note()->text()->textFormat(), Qt::PlainText);
        QCOMPARE(panel.settingsButton()->isVisible(), offersSettings);
        QCOMPARE(panel.hint()->isVisible(), hint);
        QVERIFY(panel.lineButtons().isEmpty());
        QCOMPARE(f.stub.requestCount(), std::size_t{0});
        if (offersSettings) {
            QTest::mouseClick(panel.settingsButton(), Qt::LeftButton);
            QCOMPARE(f.fixture.desktop.opened, QList<QUrl>{QUrl::fromLocalFile(f.settings.fileName())});
        }
    }

    // Closing the popup keeps the request, whose lines wait for the next opening;
    // hiding the button stops it.
    void closingKeepsTheRequestHidingStopsIt() {
        ButtonFixture f;
        f.stub.answer(answering(kLines, 400ms));
        QTest::mouseClick(f.button, Qt::LeftButton);
        f.panel().hide();
        QVERIFY(f.button->suggestions().isLoading());
        QVERIFY(f.waitForAnswer());
        QCOMPARE(f.button->suggestions().lines(), kLines);

        f.button->suggestions().generate();
        QVERIFY(f.button->suggestions().isLoading());
        f.button->hide();
        QVERIFY(!f.button->suggestions().isLoading());
        QTest::qWait(600);
        QCOMPARE(f.button->suggestions().lines(), kLines);
    }
};

QTEST_MAIN(SuggestTextButtonTest)
#include "SuggestTextButtonTest.moc"
