// SPDX-License-Identifier: GPL-3.0-or-later
#include <atomic>
#include <set>
#include <thread>

#include <QImage>
#include <QTest>

#include <nlohmann/json.hpp>

#include "app/captions/ChatCompletionsClient.h"
#include "app/captions/LocalEndpoint.h"
#include "app/captions/TextSuggester.h"
#include "engine/util/FileUrl.h"
#include "tests/app/support/TestPrinters.h"
#include "tests/net/LocalHttpServer.h"
#include "tests/support/TempDir.h"

using namespace velmora;
using namespace std::chrono_literals;
using velmora::test::HttpAnswer;
using velmora::test::HttpRequestSeen;
using velmora::test::LocalHttpServer;
using Json = nlohmann::json;

Q_DECLARE_METATYPE(velmora::test::HttpAnswer)

// JSON values compared as their text, which QCOMPARE can print.
#define COMPARE_JSON(actual, expected) QCOMPARE(Json(actual).dump(), Json(expected).dump())

namespace {

// The reply of an OpenAI-compatible server whose model wrote content.
HttpAnswer answering(const std::string& content, std::chrono::milliseconds delay = 0ms) {
    const Json reply = {{"id", "chatcmpl-1"},
                        {"object", "chat.completion"},
                        {"choices", Json::array({{{"index", 0},
                                                  {"message", {{"role", "assistant"}, {"content", content}}},
                                                  {"finish_reason", "stop"}}})}};
    return HttpAnswer{
        .status = 200, .body = reply.dump(), .headers = {"Content-Type: application/json"}, .delay = delay};
}

CaptionSettings settingsFor(const std::string& endpoint, const QString& modelName = {}) {
    CaptionSettings settings;
    settings.endpoint = QString::fromStdString(endpoint);
    settings.modelName = modelName;
    return settings;
}

// A transport that must never be reached.
struct CountingTransport {
    std::shared_ptr<std::atomic<int>> calls = std::make_shared<std::atomic<int>>(0);
    ChatCompletionsClient::Transport transport() const {
        return [calls = calls](const net::TransferRequest& request,
                               const net::TransferProgress&) -> net::TransferResult {
            ++*calls;
            throw net::TransferError(net::TransferFailure::other, 0, "reached the network: " + request.url);
        };
    }
};

QString failureText(const std::function<void()>& call) {
    try {
        call();
    } catch (const TextSuggester::Failure& failure) {
        return QStringLiteral("unavailable: ") + failure.errorDescription();
    } catch (const CaptionModelError& error) {
        return QStringLiteral("model: ") + error.errorDescription();
    } catch (const RequestCancelled&) {
        return QStringLiteral("cancelled");
    }
    return QStringLiteral("no failure");
}

} // namespace

class ChatCompletionsClientTest : public QObject {
    Q_OBJECT

    velmora::test::TempDir m_dir;
    TextSuggester::Context m_context;

  private slots:
    void initTestCase() {
        QImage grey(900, 600, QImage::Format_RGB32);
        grey.fill(QColor(128, 128, 128));
        const auto path = m_dir / "grey.png";
        QVERIFY(grey.save(QString::fromStdString(path.string())));
        m_context = TextSuggester::Context{
            slideengine::fileUrlFromPath(path), std::nullopt, QStringLiteral("Cưới"), std::nullopt, 0, 3,
            {QStringLiteral("Chào mừng")}};
    }

    void sendsTheRequestFieldByField_data() {
        QTest::addColumn<QString>("modelName");
        QTest::newRow("no model name") << QString();
        QTest::newRow("a model name") << QStringLiteral("qwen2.5-7b-instruct");
    }
    void sendsTheRequestFieldByField() {
        QFETCH(QString, modelName);
        LocalHttpServer server(
            [](const HttpRequestSeen&) { return answering(R"({"lines":["a","b","c","d"]})"); });
        const auto settings = settingsFor(server.url("/v1"), modelName);
        ChatCompletionsClient client(settings);
        TextSuggester::suggest(m_context, settings, client, {});

        const auto seen = server.requests();
        QCOMPARE(seen.size(), std::size_t{1});
        QCOMPARE(seen[0].method, std::string("POST"));
        QCOMPARE(seen[0].target, std::string("/v1/chat/completions"));
        QVERIFY(seen[0].headers.find("Content-Type: application/json") != std::string::npos);
        QVERIFY(seen[0].headers.find("Authorization") == std::string::npos);

        const Json body = Json::parse(seen[0].body);
        std::set<std::string> keys;
        for (const auto& [key, value] : body.items())
            keys.insert(key);
        std::set<std::string> expectedKeys{"messages", "response_format", "temperature"};
        if (!modelName.isEmpty()) expectedKeys.insert("model");
        QCOMPARE(keys, expectedKeys); // no token limit, no sampling fields, no stream
        if (!modelName.isEmpty()) COMPARE_JSON(body["model"], Json(modelName.toStdString()));
        COMPARE_JSON(body["temperature"], Json(0.8));

        const std::string schema = SlideTextIdeas::schemaJson();
        const QString prompt = TextSuggester::prompt(m_context, TextSuggester::describe(m_context.imageURL));
        QVERIFY(prompt.contains(QStringLiteral("black and white"))); // the photo was described
        const Json messages =
            Json::array({{{"role", "system"}, {"content", TextSuggester::instructions().toStdString()}},
                         {{"role", "user"}, {"content", prompt.toStdString() + "\n" + schema}}});
        COMPARE_JSON(body["messages"], messages);

        const Json format = body["response_format"];
        COMPARE_JSON(format["type"], Json("json_schema"));
        COMPARE_JSON(format["json_schema"]["name"], Json("SlideTextIdeas"));
        COMPARE_JSON(format["json_schema"]["schema"], Json::parse(schema));
        const Json lines = format["json_schema"]["schema"]["properties"]["lines"];
        COMPARE_JSON(lines["type"], Json("array"));
        COMPARE_JSON(lines["items"], Json({{"type", "string"}}));
        COMPARE_JSON(lines["description"],
                     Json("Bốn câu chữ ngắn tiếng Việt cho slide, mỗi câu tối đa 8 từ"));
        COMPARE_JSON(lines["minItems"], Json(4));
        COMPARE_JSON(lines["maxItems"], Json(4));
        COMPARE_JSON(format["json_schema"]["schema"]["required"], Json::array({"lines"}));
        QCOMPARE(schema.find('\n'), std::string::npos); // compact
    }

    void aGoodAnswerComesBackCleaned() {
        LocalHttpServer server([](const HttpRequestSeen&) {
            return answering(R"({"lines":["“Ngày vui”.","ngày VUI","chào mừng"," Bên nhau ","Mãi mãi"]})");
        });
        const auto settings = settingsFor(server.url("/v1/"));
        ChatCompletionsClient client(settings);
        QCOMPARE(
            TextSuggester::suggest(m_context, settings, client, {}),
            (QStringList{QStringLiteral("Ngày vui"), QStringLiteral("Bên nhau"), QStringLiteral("Mãi mãi")}));
        QCOMPARE(server.requests().at(0).target, std::string("/v1/chat/completions"));
    }

    void failuresBecomeTheirTexts_data() {
        QTest::addColumn<HttpAnswer>("answer");
        QTest::addColumn<QString>("expected");
        const QString malformed = QStringLiteral("model: ") + TextSuggester::malformedAnswerText();
        QTest::newRow("503 while the model loads")
            << HttpAnswer{.status = 503, .body = R"({"error":{"message":"Loading model"}})"}
            << QStringLiteral("unavailable: Mô hình ngôn ngữ đang tải");
        QTest::newRow("500") << HttpAnswer{.status = 500, .body = "boom"}
                             << QStringLiteral("model: Mô hình ngôn ngữ báo lỗi 500");
        QTest::newRow("404, no such route")
            << HttpAnswer{.status = 404} << QStringLiteral("model: Mô hình ngôn ngữ báo lỗi 404");
        QTest::newRow("a reply that is not JSON") << HttpAnswer{.status = 200, .body = "<html>"} << malformed;
        QTest::newRow("no choices") << HttpAnswer{.status = 200, .body = R"({"choices":[]})"} << malformed;
        QTest::newRow("content that is not JSON") << answering("Ngày vui\nBên nhau") << malformed;
        QTest::newRow("no lines") << answering(R"({"ideas":["a","b","c","d"]})") << malformed;
        QTest::newRow("lines of numbers") << answering(R"({"lines":[1,2,3,4]})") << malformed;
        QTest::newRow("lines as text") << answering(R"({"lines":"a, b, c, d"})") << malformed;
        QTest::newRow("a 2 MiB reply") << answering(std::string(2 << 20, 'x')) << malformed;
    }
    void failuresBecomeTheirTexts() {
        QFETCH(HttpAnswer, answer);
        QFETCH(QString, expected);
        LocalHttpServer server([&](const HttpRequestSeen&) { return answer; });
        ChatCompletionsClient client(settingsFor(server.url("/v1")));
        QCOMPARE(failureText([&] {
                     client.respond(CaptionRequest{QStringLiteral("i"), QStringLiteral("p")}, {});
                 }),
                 expected);
    }

    void noServerListeningIsNotReady() {
        int port = 0;
        {
            LocalHttpServer gone([](const HttpRequestSeen&) { return HttpAnswer{}; });
            port = gone.port();
        }
        ChatCompletionsClient client(settingsFor("http://127.0.0.1:" + std::to_string(port) + "/v1"));
        QCOMPARE(failureText([&] { client.respond(CaptionRequest{}, {}); }),
                 QStringLiteral("unavailable: ") + TextSuggester::otherText());
    }

    void cancellingStopsTheWait() {
        LocalHttpServer server(
            [](const HttpRequestSeen&) { return answering(R"({"lines":["a"]})", 3000ms); });
        ChatCompletionsClient client(settingsFor(server.url("/v1")));
        std::atomic<bool> cancelled{false};
        std::thread canceller([&] {
            std::this_thread::sleep_for(200ms);
            cancelled = true;
        });
        const QString outcome =
            failureText([&] { client.respond(CaptionRequest{}, [&] { return cancelled.load(); }); });
        canceller.join();
        QCOMPARE(outcome, QStringLiteral("cancelled"));
    }

    void localhostIsPinnedToTheLoopbackAddress() {
        LocalHttpServer server([](const HttpRequestSeen&) { return answering(R"({"lines":["Xin chào"]})"); });
        const auto settings = settingsFor("http://localhost:" + std::to_string(server.port()) + "/v1");
        ChatCompletionsClient client(settings);
        QCOMPARE(client.respond(CaptionRequest{}, {}).lines, QStringList{QStringLiteral("Xin chào")});
        const auto endpoint = localChatEndpoint(settings.endpoint.toStdString());
        QVERIFY(endpoint);
        QCOMPARE(endpoint->resolve,
                 std::vector<std::string>{"localhost:" + std::to_string(server.port()) + ":127.0.0.1"});
    }

    void onlyThisMachineIsContacted_data() {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QString>("expectedUrl"); // empty: refused
        QTest::newRow("loopback") << "http://127.0.0.1:8080/v1"
                                  << "http://127.0.0.1:8080/v1/chat/completions";
        QTest::newRow("anywhere in 127/8") << "https://127.45.6.7/v1"
                                           << "https://127.45.6.7/v1/chat/completions";
        QTest::newRow("IPv6 loopback") << "http://[::1]:8080/v1"
                                       << "http://[::1]:8080/v1/chat/completions";
        QTest::newRow("localhost") << "http://LocalHost:1234/v1"
                                   << "http://LocalHost:1234/v1/chat/completions";
        QTest::newRow("trailing slashes") << "http://127.0.0.1/v1//"
                                          << "http://127.0.0.1/v1/chat/completions";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("private address") << "http://192.168.1.10:8080/v1"
                                         << "";
        QTest::newRow("private, 10/8") << "http://10.0.0.1/v1"
                                       << "";
        QTest::newRow("public address") << "https://8.8.8.8/v1"
                                        << "";
        QTest::newRow("any address") << "http://0.0.0.0:8080/v1"
                                     << "";
        QTest::newRow("a name") << "https://api.example.com/v1"
                                << "";
        QTest::newRow("a name under localhost") << "http://model.localhost/v1"
                                                << "";
        QTest::newRow("a name starting with the loopback") << "http://127.0.0.1.nip.io/v1"
                                                           << "";
        QTest::newRow("userinfo hiding the host") << "http://127.0.0.1@192.0.2.1/v1"
                                                  << "";
        QTest::newRow("userinfo with a port") << "http://localhost:8080@192.0.2.1/v1"
                                              << "";
        QTest::newRow("IPv4 mapped into IPv6") << "http://[::ffff:192.0.2.1]/v1"
                                               << "";
        QTest::newRow("IPv6 public") << "http://[2001:db8::1]/v1"
                                     << "";
        QTest::newRow("no scheme") << "127.0.0.1:8080/v1"
                                   << "";
        QTest::newRow("ftp") << "ftp://127.0.0.1/v1"
                             << "";
        QTest::newRow("file") << "file:///tmp/v1"
                              << "";
        QTest::newRow("gopher") << "gopher://127.0.0.1/v1"
                                << "";
        QTest::newRow("not a URL") << "http://"
                                   << "";
    }
    void onlyThisMachineIsContacted() {
        QFETCH(QString, endpoint);
        QFETCH(QString, expectedUrl);
        const auto local = localChatEndpoint(endpoint.toStdString());
        QCOMPARE(local ? QString::fromStdString(local->url) : QString(), expectedUrl);
        if (local) return;

        const auto settings = settingsFor(endpoint.toStdString());
        const QString refused = QStringLiteral("unavailable: ") + TextSuggester::facilityMissingText();
        QCOMPARE(TextSuggester::unavailableReason(settings),
                 std::optional(TextSuggester::facilityMissingText()));
        CountingTransport network;
        ChatCompletionsClient client(settings, network.transport());
        QCOMPARE(failureText([&] { TextSuggester::suggest(m_context, settings, client, {}); }), refused);
        // The client refuses by itself too, whatever its caller checked.
        QCOMPARE(failureText([&] { client.respond(CaptionRequest{}, {}); }), refused);
        QCOMPARE(network.calls->load(), 0);
    }
};

QTEST_GUILESS_MAIN(ChatCompletionsClientTest)
#include "ChatCompletionsClientTest.moc"
