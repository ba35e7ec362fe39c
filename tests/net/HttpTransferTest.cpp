// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/net/HttpTransfer.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/net/LocalHttpServer.h"
#include "tests/support/TempDir.h"

namespace velmora::net {
namespace {

using velmora::test::HttpAnswer;
using velmora::test::HttpRequestSeen;
using velmora::test::LocalHttpServer;
using namespace std::chrono_literals;

// Runs transfer against servers on the loopback address and files in a temporary folder, and
// checks replies, redirects, protocol limits, size and time caps, and the kind of failure
// reported. Tests start from this plain http request and change only what they are about; the file
// test builds its own. A LocalHttpServer scripts the answer and records what arrived, so a test
// can also show that nothing was sent. The timeouts keep a stuck transfer from hanging the run.
TransferRequest plainHttp(const std::string& url) {
    TransferRequest request;
    request.url = url;
    request.protocols = "http";
    request.connectTimeout = 2000ms;
    request.totalTimeout = 10000ms;
    return request;
}

// Turns the thrown TransferError into its kind so that tests can compare it. A transfer that
// succeeds is recorded as a failure here, and the value other then differs from each kind the
// callers expect. Exceptions of another type pass through and fail the test.
TransferFailure failureOf(const TransferRequest& request, const TransferProgress& progress = {}) {
    try {
        transfer(request, progress);
    } catch (const TransferError& error) {
        return error.kind();
    }
    ADD_FAILURE() << "the transfer of " << request.url << " succeeded";
    return TransferFailure::other;
}

TEST(HttpTransfer, PostsTheBodyAndReturnsStatusAndReply) {
    LocalHttpServer server(
        [](const HttpRequestSeen&) { return HttpAnswer{.status = 201, .body = "{\"ok\":true}"}; });
    auto request = plainHttp(server.url("/v1/chat/completions"));
    request.postBody = "{\"a\":1}";
    request.headers = {"Content-Type: application/json"};
    const TransferResult result = transfer(request);
    EXPECT_EQ(result.status, 201);
    EXPECT_EQ(result.body, "{\"ok\":true}");
    // The server records a request before it answers, so once transfer has returned the list holds
    // it.
    const auto seen = server.requests();
    // Must hold before seen[0] is touched.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].target, "/v1/chat/completions");
    EXPECT_EQ(seen[0].body, "{\"a\":1}");
    EXPECT_NE(seen[0].headers.find("Content-Type: application/json"), std::string::npos);
}

TEST(HttpTransfer, HttpErrorStatusIsAnAnswerNotAFailure) {
    LocalHttpServer server(
        [](const HttpRequestSeen&) { return HttpAnswer{.status = 503, .body = "loading"}; });
    const TransferResult result = transfer(plainHttp(server.url()));
    // The caller has to look at the status itself: a 503 comes back with its body and nothing is
    // thrown.
    EXPECT_EQ(result.status, 503);
    EXPECT_EQ(result.body, "loading");
}

TEST(HttpTransfer, RedirectsAreNotFollowedUnlessAllowed) {
    // Declared before origin, whose script refers to it, so origin's thread has ended before
    // target is destroyed.
    LocalHttpServer target([](const HttpRequestSeen&) { return HttpAnswer{.body = "moved here"}; });
    LocalHttpServer origin([&](const HttpRequestSeen&) {
        return HttpAnswer{.status = 302, .headers = {"Location: " + target.url("/there")}};
    });

    // No redirect protocols: the 3xx itself comes back.
    EXPECT_EQ(transfer(plainHttp(origin.url())).status, 302);
    EXPECT_TRUE(target.requests().empty());

    // Only https redirects: an http target is refused before it is contacted.
    auto httpsOnly = plainHttp(origin.url());
    // The first request may still use http, as protocols says; this list governs only the hops
    // after it.
    httpsOnly.redirectProtocols = "https";
    httpsOnly.maxRedirects = 5;
    EXPECT_EQ(failureOf(httpsOnly), TransferFailure::refusedProtocol);
    EXPECT_TRUE(target.requests().empty());

    auto followed = plainHttp(origin.url());
    followed.redirectProtocols = "http";
    followed.maxRedirects = 5;
    const auto result = transfer(followed);
    EXPECT_EQ(result.body, "moved here");
    // Names the address that gave the body in the end, not the one asked for.
    EXPECT_EQ(result.effectiveUrl, target.url("/there"));
}

TEST(HttpTransfer, ProtocolOutsideTheAllowedOnesNeverConnects) {
    LocalHttpServer server([](const HttpRequestSeen&) { return HttpAnswer{.body = "x"}; });
    auto request = plainHttp(server.url());
    // The server's address begins with http, so the request is refused on its scheme; the empty
    // request list shows that none reached the server.
    request.protocols = "https";
    EXPECT_EQ(failureOf(request), TransferFailure::refusedProtocol);
    EXPECT_TRUE(server.requests().empty());
}

TEST(HttpTransfer, ProxyVariablesAreIgnored) {
    LocalHttpServer server([](const HttpRequestSeen&) { return HttpAnswer{.body = "direct"}; });
    ::setenv("http_proxy", "http://127.0.0.1:9", 1);
    ::setenv("ALL_PROXY", "http://127.0.0.1:9", 1);
    // Both variables name a port other than the server's, so the body can be "direct" only if the
    // transfer went straight there. They apply to the whole process and are removed before the
    // check.
    const auto result = transfer(plainHttp(server.url()));
    ::unsetenv("http_proxy");
    ::unsetenv("ALL_PROXY");
    EXPECT_EQ(result.body, "direct");
}

TEST(HttpTransfer, PinnedNameResolvesToTheGivenAddress) {
    LocalHttpServer server([](const HttpRequestSeen&) { return HttpAnswer{.body = "pinned"}; });
    const std::string port = std::to_string(server.port());
    auto request = plainHttp("http://localhost:" + port + "/");
    // An entry reads name:port:address. Its port is the one in the URL, and the address is the
    // only one the server listens on.
    request.resolve = {"localhost:" + port + ":127.0.0.1"};
    EXPECT_EQ(transfer(request).body, "pinned");
}

// One way for a transfer to be cut short: what the server answers, the limits set on the request,
// whether the progress callback cancels, and the failure that should come out. The name becomes
// part of the test's name, so it has to be unique and made of letters, digits or underscores.
struct LimitCase {
    const char* name;
    HttpAnswer answer;
    std::size_t cap;
    std::chrono::milliseconds totalTimeout;
    bool cancel;
    TransferFailure expected;
};

class HttpTransferLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(HttpTransferLimits, EndTheTransferWithTheirFailure) {
    const LimitCase& c = GetParam();
    // Holding c by reference is fine, since the parameter outlives the server.
    LocalHttpServer server([&](const HttpRequestSeen&) { return c.answer; });
    auto request = plainHttp(server.url());
    request.maxReplyBytes = c.cap;
    request.totalTimeout = c.totalTimeout;
    TransferProgress progress;
    // Returning false from the callback asks for the transfer to stop. Left empty, progress has
    // nothing to call.
    if (c.cancel) progress = [](std::uint64_t, std::uint64_t) { return false; };
    EXPECT_EQ(failureOf(request, progress), c.expected);
}

// Each row trips one limit and leaves the others wide. A body of 2048 bytes exceeds the cap of
// 1024; the 500 ms delay leaves time for the callback to cancel before the reply arrives; the
// silent server outlasts the 300 ms allowed.
INSTANTIATE_TEST_SUITE_P(Cases, HttpTransferLimits,
                         ::testing::Values(LimitCase{"announcedTooLarge",
                                                     HttpAnswer{.body = std::string(2048, 'x')}, 1024,
                                                     10000ms, false, TransferFailure::tooLarge},
                                           LimitCase{"cancelled", HttpAnswer{.body = "x", .delay = 500ms},
                                                     1024, 10000ms, true, TransferFailure::cancelled},
                                           LimitCase{"silentServer", HttpAnswer{.silent = true}, 1024, 300ms,
                                                     false, TransferFailure::timedOut}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HttpTransfer, ClosedPortCannotConnect) {
    int port = 0;
    {
        // The inner block ends the server and closes its listener, which leaves a port number that
        // was free a moment ago and has no one listening.
        LocalHttpServer gone([](const HttpRequestSeen&) { return HttpAnswer{}; });
        port = gone.port();
    }
    EXPECT_EQ(failureOf(plainHttp("http://127.0.0.1:" + std::to_string(port) + "/")),
              TransferFailure::couldNotConnect);
}

TEST(HttpTransfer, FileAddressesAreReadWithinTheCap) {
    velmora::test::TempDir dir;
    const std::string path = (dir / "feed.json").string();
    velmora::test::writeFile(path, std::string(3000, 'a'));
    TransferRequest request;
    // The path is absolute and brings the third slash itself.
    request.url = "file://" + path;
    request.protocols = "file";
    request.maxReplyBytes = 4096;
    const auto result = transfer(request);
    EXPECT_EQ(result.body.size(), 3000u);
    // A file has no HTTP status, so zero here does not mean failure.
    EXPECT_EQ(result.status, 0);

    // The same 3000-byte file that fitted under 4096 must now be refused, not cut to 2000 bytes.
    request.maxReplyBytes = 2000;
    EXPECT_EQ(failureOf(request), TransferFailure::tooLarge);

    request.url = "file://" + (dir / "missing.json").string();
    EXPECT_EQ(failureOf(request), TransferFailure::fileUnreadable);
}

// A URL and the parts parseUrl should find in it. Rows that do not parse leave the parts empty,
// and the test returns before comparing them.
struct UrlCase {
    const char* name;
    const char* url;
    bool parses;
    const char* scheme;
    const char* host;
    const char* user;
};

class HttpTransferUrls : public ::testing::TestWithParam<UrlCase> {};

TEST_P(HttpTransferUrls, SplitAsTheTransferSeesThem) {
    const UrlCase& c = GetParam();
    const auto parts = parseUrl(c.url);
    // An assertion, so that a wrong verdict ends the test before the parts are read.
    ASSERT_EQ(parts.has_value(), c.parses) << c.url;
    if (!parts) return;
    EXPECT_EQ(parts->scheme, c.scheme);
    EXPECT_EQ(parts->host, c.host);
    EXPECT_EQ(parts->user, c.user);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HttpTransferUrls,
    ::testing::Values(UrlCase{"loopback", "http://127.0.0.1:8080/v1", true, "http", "127.0.0.1", ""},
                      UrlCase{"userinfoLooksLikeLoopback", "http://127.0.0.1@192.0.2.1/", true, "http",
                              "192.0.2.1", "127.0.0.1"},
                      UrlCase{"ipv6UpperScheme", "HTTPS://[::1]:9/x", true, "https", "[::1]", ""},
                      UrlCase{"notAUrl", "not a url", false, "", "", ""},
                      UrlCase{"empty", "", false, "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace velmora::net
