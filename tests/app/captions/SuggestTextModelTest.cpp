// SPDX-License-Identifier: GPL-3.0-or-later
#include <chrono>
#include <thread>

#include <QElapsedTimer>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <nlohmann/json.hpp>

#include "app/captions/SuggestTextModel.h"
#include "engine/image/ImageLoader.h"
#include "engine/util/FileUrl.h"
#include "tests/app/captions/StubCaptionModel.h"
#include "tests/app/support/ModelFixture.h"
#include "tests/app/support/TestPrinters.h"
#include "tests/net/LocalHttpServer.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestAssets.h"

using namespace velmora;
using namespace std::chrono_literals;
using velmora::test::answering;
using velmora::test::HttpAnswer;
using velmora::test::HttpRequestSeen;
using velmora::test::LocalHttpServer;
using Body = velmora::SuggestTextModel::Body;
using Json = nlohmann::json;

namespace {

// A model over six generated photos, settings in a temporary file pointing at the
// stub, and the panel's logic for one slide.
class PanelFixture {
  public:
    // Fills the model with the photos and stores the stub's address before the panel is built over
    // them. The slide argument is a zero-based position among the photos, and at() throws if it is
    // past the last.
    explicit PanelFixture(int slide = 0)
        : settings(QString::fromStdString((dir / "Velmora.conf").string()), QSettings::IniFormat) {
        std::vector<SlideItem> items;
        for (const std::string& url : velmora::test::testPhotos().urls)
            items.push_back(SlideItem::make(*slideengine::ImageLoader::info(url)));
        fixture.model().setItems(items);
        settings.setValue(CaptionSettings::endpointKey(), QString::fromStdString(stub.endpoint()));
        // QSettings may hold a change in memory for a while; sync writes it out, so anything that
        // reads the file itself finds the endpoint too.
        settings.sync();
        // The callback records the address instead of opening it, which lets a test check what
        // would have been opened.
        panel = std::make_unique<SuggestTextModel>(fixture.model(), settings, items.at(slide),
                                                   [this](const QUrl& url) { opened.append(url); });
        panel->setOnAdd([this](const slideengine::Uuid& id) { added.push_back(id); });
    }

    // Looks the slide up by its present position, so after a removal the same index means a
    // different slide. Copy the result if it has to outlive a change to the items.
    const SlideItem& item(int index) const { return fixture.model().items().at(index); }
    void addText(int slide, const std::string& text) {
        fixture.model().addText(slideengine::TextLayer::subtitle(text), item(slide).id);
    }
    // Waits with qWait because it runs the event loop, through which the answer reaches the panel;
    // a plain sleep would hold it back. Returns true at once when nothing is loading, as when a
    // request is refused up front, and false if 20 seconds pass.
    bool waitForAnswer() {
        QElapsedTimer timer;
        timer.start();
        while (panel->isLoading() && timer.elapsed() < 20000)
            QTest::qWait(10);
        return !panel->isLoading();
    }

    // The order of these members matters. They are destroyed from the bottom up, so the panel goes
    // before the settings, model and stub it works with, and the folder goes last, after the
    // settings have written their file.
    velmora::test::TempDir dir;
    // Must stay equal to kFour, which is declared after the class and can't be used here; tests
    // that leave the answer alone compare the result with it.
    test::StubCaptionModel stub{answering(
        {QStringLiteral("Một"), QStringLiteral("Hai"), QStringLiteral("Ba"), QStringLiteral("Bốn")})};
    velmora::test::ModelFixture fixture;
    QSettings settings;
    QList<QUrl> opened;
    std::vector<slideengine::Uuid> added;
    std::unique_ptr<SuggestTextModel> panel;
};

const QStringList kFour{QStringLiteral("Một"), QStringLiteral("Hai"), QStringLiteral("Ba"),
                        QStringLiteral("Bốn")};

} // namespace

// Each test builds its own PanelFixture, so texts, settings and the stub's request count start
// afresh and the counts compared below are totals for that test.
class SuggestTextModelTest : public QObject {
    Q_OBJECT

  private slots:
    void firstPressAsksOnceAndLaterPressesReopen() {
        PanelFixture f;
        // Before the first press the body is already the line list, though it is empty; progress
        // appears as soon as press returns, with no event loop run in between.
        QCOMPARE(f.panel->body(), Body::lines);
        f.panel->press();
        QVERIFY(f.panel->isShown());
        QCOMPARE(f.panel->body(), Body::progress);
        QVERIFY(!f.panel->canSuggestAgain());
        QVERIFY(f.waitForAnswer());
        QCOMPARE(f.panel->lines(), kFour);
        QCOMPARE(f.panel->body(), Body::lines);
        QVERIFY(f.panel->canSuggestAgain());
        QCOMPARE(f.stub.requestCount(), std::size_t{1});

        f.panel->close();
        QVERIFY(!f.panel->isShown());
        f.panel->press();
        QVERIFY(f.panel->isShown());
        QVERIFY(!f.panel->isLoading());
        // Nothing is loading after the second press, so the count can be compared at once, with no
        // wait for a late request.
        QCOMPARE(f.stub.requestCount(), std::size_t{1});

        // "Gợi ý khác" always asks again, and the new lines replace the old.
        f.stub.answer(answering({QStringLiteral("Năm")}));
        f.panel->generate();
        QVERIFY(f.waitForAnswer());
        QCOMPARE(f.panel->lines(), QStringList{QStringLiteral("Năm")});
        QCOMPARE(f.stub.requestCount(), std::size_t{2});
    }

    void closingThePanelKeepsTheRequest() {
        PanelFixture f;
        // The delay keeps the answer outstanding while the panel is opened and closed, so the
        // lines can arrive only after the close.
        f.stub.answer(answering(kFour, 300ms));
        f.panel->press();
        f.panel->close();
        QVERIFY(f.waitForAnswer());
        QVERIFY(!f.panel->isShown());
        QCOMPARE(f.panel->lines(), kFour);
    }

    void contextTakesTheNeighboursWithinTwo_data() {
        QTest::addColumn<int>("slide");
        QTest::addColumn<bool>("removed");
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("nearby");
        // The window runs from index - 2 to index + 2, cut at the ends of the show, and includes
        // the slide itself. Index 3 gives slides 1 to 5, and slide 3 adds two texts; index 0 gives
        // 0 to 2, index 5 gives 3 to 5.
        QTest::newRow("position 3 of 6")
            << 3 << false << 3 << QStringList{"T1", "T2", "T3a", "T3b", "T4", "T5"};
        QTest::newRow("position 0") << 0 << false << 0 << QStringList{"T0", "T1", "T2"};
        QTest::newRow("the last") << 5 << false << 5 << QStringList{"T3a", "T3b", "T4", "T5"};
        // A slide that can't be found counts as index 0, so the texts of slides 0 to 2 are taken.
        QTest::newRow("a slide no longer there") << 3 << true << 0 << QStringList{"T0", "T1", "T2"};
    }
    void contextTakesTheNeighboursWithinTwo() {
        QFETCH(int, slide);
        QFETCH(bool, removed);
        QFETCH(int, index);
        QFETCH(QStringList, nearby);
        PanelFixture f;
        // A copy, since setItems below replaces the list. It is taken before the texts are added
        // and so carries none itself: T3a and T3b in the expected list show that the context reads
        // texts from the model, not from the item it was given.
        const SlideItem shown = f.item(slide);
        for (int i = 0; i < 6; ++i)
            f.addText(i, "T" + std::to_string(i) + (i == 3 ? "a" : ""));
        f.addText(3, "T3b");
        if (removed) {
            auto items = f.fixture.model().items();
            items.erase(items.begin() + slide);
            f.fixture.model().setItems(items);
        }
        f.panel->setItem(shown);
        const auto context = f.panel->context();
        QCOMPARE(context.index, index);
        QCOMPARE(context.count, removed ? 5 : 6);
        QCOMPARE(context.nearbyTexts, nearby);
        // The picture and its date come from the given item even when that slide has left the
        // model, while the count follows the model.
        QCOMPARE(context.imageURL, shown.info.url);
        QCOMPARE(context.captureDate, shown.info.captureDate);

        f.panel->press();
        QVERIFY(f.waitForAnswer());
        // The closing full stop is part of the match, so an extra text at the end of the list
        // would fail, not just a missing one.
        QVERIFY(f.stub.lastPrompt().contains(QStringLiteral("Chữ đã có ở slide lân cận: ") +
                                             nearby.join(QStringLiteral(" | ")) + QLatin1Char('.')));
    }

    void contextNamesTheStyleAndOnlyASavedProject_data() {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("projectURL");
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("name"); // empty: none
        QTest::newRow("unsaved") << "travel"
                                 << ""
                                 << "Du lịch"
                                 << "";
        // The name is the last part of the address with the percent codes decoded and the
        // extension dropped.
        QTest::newRow("saved") << "event"
                               << "file:///tmp/Sinh%20nh%E1%BA%ADt.velmora"
                               << "Sự kiện"
                               << "Sinh nhật";
        // A preset id the app doesn't know falls back to the wedding style instead of leaving the
        // style empty.
        QTest::newRow("an unknown preset") << "party"
                                           << ""
                                           << "Cưới"
                                           << "";
    }
    void contextNamesTheStyleAndOnlyASavedProject() {
        QFETCH(QString, preset);
        QFETCH(QString, projectURL);
        QFETCH(QString, style);
        QFETCH(QString, name);
        PanelFixture f;
        f.fixture.model().setPresetID(preset.toStdString());
        if (!projectURL.isEmpty()) f.fixture.model().setProjectURL(projectURL.toStdString());
        const auto context = f.panel->context();
        QCOMPARE(context.style, style);
        QCOMPARE(context.projectName.value_or(QString()), name);

        f.panel->press();
        QVERIFY(f.waitForAnswer());
        // Without a name the prompt must leave out the whole phrase, not show it with nothing
        // after it.
        QCOMPARE(f.stub.lastPrompt().contains(QStringLiteral("Tên dự án")), !name.isEmpty());
    }

    void eachReasonShowsItsNote_data() {
        QTest::addColumn<QString>(
            "endpoint"); // "stub" for the stub server, "closed" for a port no one listens on
        QTest::addColumn<bool>("on");
        QTest::addColumn<HttpAnswer>("answer");
        QTest::addColumn<QString>("note");
        QTest::addColumn<bool>("settingsButton");
        QTest::addColumn<bool>("hint");
        QTest::addColumn<bool>("asked");
        // Filler for rows where the stub must not be asked; had a request gone out, it would
        // succeed and the note would be absent.
        const HttpAnswer any = answering(kFour);
        QTest::newRow("turned off") << "stub" << false << any << "Gợi ý chữ đang tắt" << true << false
                                    << false;
        QTest::newRow("no endpoint") << "" << true << any << "Chưa cấu hình mô hình ngôn ngữ trên máy"
                                     << false << true << false;
        QTest::newRow("not this machine")
            << "http://192.168.1.10:8080/v1" << true << any << "Chưa cấu hình mô hình ngôn ngữ trên máy"
            << false << true << false;
        QTest::newRow("loading") << "stub" << true << HttpAnswer{.status = 503} << "Mô hình ngôn ngữ đang tải"
                                 << false << false << true;
        // The last column counts requests at the stub, so it is false here although the panel does
        // try another port.
        QTest::newRow("no server") << "closed" << true << any << "Mô hình ngôn ngữ chưa sẵn sàng" << false
                                   << true << false;
        QTest::newRow("another status") << "stub" << true << HttpAnswer{.status = 500}
                                        << "Mô hình ngôn ngữ báo lỗi 500" << false << false << true;
        QTest::newRow("a malformed answer") << "stub" << true << HttpAnswer{.status = 200, .body = "{}"}
                                            << "Mô hình trả lời sai định dạng" << false << false << true;
        // Both lines repeat texts already on nearby slides. The second matches T1 despite its
        // quotes, small letter and full stop, so no line is left to offer.
        QTest::newRow("only nearby lines")
            << "stub" << true << answering({QStringLiteral("T0"), QStringLiteral("“t1”.")})
            << "Không có gợi ý" << false << false << true;
    }
    void eachReasonShowsItsNote() {
        QFETCH(QString, endpoint);
        QFETCH(bool, on);
        QFETCH(HttpAnswer, answer);
        QFETCH(QString, note);
        QFETCH(bool, settingsButton);
        QFETCH(bool, hint);
        QFETCH(bool, asked);
        PanelFixture f;
        // Slides 0 and 1 both lie within two of the panel's slide 0, which makes these texts the
        // nearby ones for the last row.
        f.addText(0, "T0");
        f.addText(1, "T1");
        f.stub.answer(answer);
        if (endpoint == QLatin1String("closed")) {
            int port = 0;
            {
                // A server is started just to learn a free port. It is destroyed at the end of the
                // block, so by the time the panel connects no one listens there.
                LocalHttpServer gone([](const HttpRequestSeen&) { return HttpAnswer{}; });
                port = gone.port();
            }
            endpoint = QStringLiteral("http://127.0.0.1:%1/v1").arg(port);
        } else if (endpoint == QLatin1String("stub")) {
            endpoint = QString::fromStdString(f.stub.endpoint());
        }
        f.settings.setValue(CaptionSettings::endpointKey(), endpoint);
        f.settings.setValue(CaptionSettings::suggestionsKey(), on);
        f.settings.sync();

        f.panel->press();
        QVERIFY(f.waitForAnswer());
        QCOMPARE(f.panel->body(), Body::note);
        QCOMPARE(f.panel->error().value_or(QString()), note);
        QCOMPARE(f.panel->offersSettings(), settingsButton);
        QCOMPARE(f.panel->hint().has_value(), hint);
        // Whatever the reason, a failed attempt must leave the way open for another try.
        QVERIFY(f.panel->canSuggestAgain());
        QCOMPARE(f.stub.requestCount(), std::size_t{asked ? 1u : 0u});
        if (!settingsButton) return;

        f.panel->openSettings();
        QCOMPARE(f.opened, QList<QUrl>{QUrl::fromLocalFile(f.settings.fileName())});
        // The button follows the settings as they are now: turned on by hand, it goes.
        velmora::test::writeFile(
            f.dir / "Velmora.conf",
            "[General]\ncaptionSuggestions=true\ncaptionModelEndpoint=" + endpoint.toStdString() + "\n");
        // The file was rewritten without going through f.settings, so this passes only if the new
        // contents are read again rather than an older value kept in memory.
        QVERIFY(!f.panel->offersSettings());
    }

    void aNoteHidesOlderLinesUntilTheNextAnswer() {
        PanelFixture f;
        f.panel->press();
        QVERIFY(f.waitForAnswer());
        f.stub.answer(HttpAnswer{.status = 500});
        // Uses generate because press would merely reopen the panel now that lines exist. The stub
        // has then seen two requests, and the press below must leave it at two.
        f.panel->generate();
        QVERIFY(f.waitForAnswer());
        QCOMPARE(f.panel->body(), Body::note);
        QCOMPARE(f.panel->lines(), kFour); // kept, not shown
        f.panel->press();                  // lines exist: only reopens
        QCOMPARE(f.stub.requestCount(), std::size_t{2});
    }

    void anotherSlideDropsTheRunningRequest() {
        PanelFixture f;
        f.stub.answer(answering(kFour, 500ms));
        f.panel->press();
        // The spy starts after press, so the signals of the request's start aren't counted. The
        // one signal allowed is that of setItem, and a dropped answer must not add another.
        QSignalSpy state(f.panel.get(), &SuggestTextModel::stateChanged);
        f.panel->setItem(f.item(1));
        QVERIFY(f.panel->isShown()); // the panel stays as it was
        QCOMPARE(f.panel->body(), Body::lines);
        QVERIFY(f.panel->lines().isEmpty());
        QVERIFY(!f.panel->isLoading());
        // Three times the stub's delay, long enough for a request that was still running to show
        // itself.
        QTest::qWait(1500);
        QCOMPARE(state.count(), 1); // the reset only
        QVERIFY(f.panel->lines().isEmpty());
        QVERIFY(!f.panel->error());
    }

    void anAnswerThatArrivedBeforeTheCancelIsDropped() {
        PanelFixture f;
        f.panel->press();
        // Keep the main thread from handling the answer until it has surely been posted.
        while (f.stub.requestCount() == 0)
            std::this_thread::sleep_for(5ms);
        // Unlike qWait, sleep_for handles no events, so an answer that has arrived stays queued.
        // Cancelling the request can't call it back; the panel has to recognise it as stale when
        // qWait delivers it after setItem.
        std::this_thread::sleep_for(500ms);
        f.panel->setItem(f.item(2));
        QTest::qWait(200);
        QVERIFY(f.panel->lines().isEmpty());
        QVERIFY(!f.panel->isLoading());
        QVERIFY(!f.panel->error());
    }

    void leavingTheScreenStopsTheRequest() {
        PanelFixture f;
        f.stub.answer(answering(kFour, 500ms));
        f.panel->press();
        // Unlike close, which lets the request finish, leaving the screen ends it. The wait below
        // is twice the stub's delay, and still no lines may appear.
        f.panel->leaveScreen();
        QVERIFY(!f.panel->isLoading());
        QVERIFY(f.panel->canSuggestAgain());
        QTest::qWait(1000);
        QVERIFY(f.panel->lines().isEmpty());
    }

    void theMainThreadKeepsTickingWhileTheModelWrites() {
        PanelFixture f;
        f.stub.answer(answering(kFour, 2000ms));
        QElapsedTimer sinceTick;
        qint64 longestGap = 0;
        QTimer ticker;
        // Each tick records the time since the one before and restarts the clock. With a 10 ms
        // timer the gaps stay small while the event loop runs, and a blocked thread shows as one
        // long gap.
        QObject::connect(&ticker, &QTimer::timeout,
                         [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
        ticker.start(10);
        sinceTick.start();
        f.panel->press();
        QVERIFY(f.waitForAnswer());
        QCOMPARE(f.panel->lines(), kFour);
        // A blocked main thread would show the whole 2 s here.
        QVERIFY2(longestGap < 1000, qPrintable(QStringLiteral("longest gap %1 ms").arg(longestGap)));
    }

    void choosingALineAddsATitleLayer_data() {
        QTest::addColumn<bool>("slideRemoved");
        QTest::newRow("on the slide") << false;
        QTest::newRow("the slide is gone") << true;
    }
    void choosingALineAddsATitleLayer() {
        QFETCH(bool, slideRemoved);
        // Starts on slide 1, so a title put on the first slide by mistake would be noticed.
        PanelFixture f(1);
        f.panel->press();
        QVERIFY(f.waitForAnswer());
        const SlideItem slide = f.item(1);
        if (slideRemoved) {
            auto items = f.fixture.model().items();
            items.erase(items.begin() + 1);
            f.fixture.model().setItems(items);
        }
        // Taken after the removal, so the comparison below shows that choose itself changed
        // nothing.
        const auto before = f.fixture.model().items();

        f.panel->choose(kFour[2]);
        QVERIFY(!f.panel->isShown());
        QCOMPARE(f.panel->lines(), kFour); // reopening shows them again
        // With the slide gone the panel still closes, but no layer is added and the host isn't
        // told of any id.
        if (slideRemoved) {
            QCOMPARE(f.fixture.model().items(), before);
            QVERIFY(f.added.empty());
            return;
        }
        const auto& texts = f.item(1).texts;
        QCOMPARE(texts.size(), std::size_t{1});
        auto expected = slideengine::TextLayer::title("Ba");
        // Each layer has an id of its own, so it is copied over; the comparison then covers the
        // text and the rest of the title's defaults.
        expected.id = texts[0].id;
        QCOMPARE(texts[0], expected);
        QCOMPARE(f.added, std::vector<slideengine::Uuid>{texts[0].id});
    }
};

// No window is created here: the model, timers and qWait need just the core event loop, so the
// tests run without a display.
QTEST_GUILESS_MAIN(SuggestTextModelTest)
#include "SuggestTextModelTest.moc"
