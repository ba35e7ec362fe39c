// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/net/HttpTransfer.h"

#include <memory>
#include <mutex>

#include "app/net/detail/Curl.h"

namespace velmora::net {

// Runs one blocking libcurl transfer and splits URLs with curl's parser. transfer translates the
// request into options on a fresh handle, checks them all at once, then performs it. While it
// runs, curl calls back into receive and reportProgress, which share one Transfer record on the
// stack and note there why they stopped. Afterwards that record is consulted before curl's own
// code, so a deliberate stop is reported under its real cause.
TransferError::TransferError(TransferFailure kind, int curlCode, const std::string& detail)
    : std::runtime_error(detail), m_kind(kind), m_curlCode(curlCode), m_detail(detail) {}

namespace {

// Passed to both callbacks as their context pointer. It refers to the caller's request and
// progress function instead of copying them, so it must not outlive the transfer call.
struct Transfer {
    const TransferRequest& request;
    const TransferProgress& progress;
    std::string body;
    bool tooLarge = false;
    bool cancelled = false;
};

size_t receive(char* data, size_t size, size_t count, void* context) {
    auto& transfer = *static_cast<Transfer*>(context);
    const size_t bytes = size * count;
    // The test runs before appending, so the body never grows past the limit. With the default of
    // 1048576 bytes, 1048000 held and 1000 arriving make 1049000 and stop the transfer; a reply of
    // exactly the limit is accepted.
    if (transfer.body.size() + bytes > transfer.request.maxReplyBytes) {
        transfer.tooLarge = true;
        return 0; // curl ends the transfer with a write error
    }
    transfer.body.append(data, bytes);
    return bytes;
}

// curl gives the total before the received count, while TransferProgress takes them the other way
// round. The two upload counters are ignored. Any non-zero result makes curl abort.
int reportProgress(void* context, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t) {
    auto& transfer = *static_cast<Transfer*>(context);
    if (!transfer.progress) return 0;
    if (transfer.progress(static_cast<std::uint64_t>(received), static_cast<std::uint64_t>(total))) return 0;
    transfer.cancelled = true;
    return 1;
}

// Sorts curl's codes into the causes a caller can act on. A write error has no case of its own:
// when receive stopped the transfer, the tooLarge flag answers before this is called.
TransferFailure failureOf(CURLcode code) {
    switch (code) {
    case CURLE_ABORTED_BY_CALLBACK:
        return TransferFailure::cancelled;
    case CURLE_FILESIZE_EXCEEDED:
        return TransferFailure::tooLarge;
    case CURLE_URL_MALFORMAT:
        return TransferFailure::badAddress;
    case CURLE_UNSUPPORTED_PROTOCOL:
        return TransferFailure::refusedProtocol;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
        return TransferFailure::couldNotConnect;
    case CURLE_OPERATION_TIMEDOUT:
        return TransferFailure::timedOut;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        return TransferFailure::tls;
    case CURLE_TOO_MANY_REDIRECTS:
        return TransferFailure::tooManyRedirects;
    case CURLE_FILE_COULDNT_READ_FILE:
    case CURLE_READ_ERROR:
        return TransferFailure::fileUnreadable;
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
        return TransferFailure::receive;
    default:
        return TransferFailure::other;
    }
}

} // namespace

TransferResult transfer(const TransferRequest& request, const TransferProgress& progress) {
    curl::ensureStarted();
    curl::Easy easy(curl_easy_init());
    if (!easy) throw TransferError(TransferFailure::other, CURLE_OUT_OF_MEMORY, "curl_easy_init failed");
    CURL* handle = easy.get();

    Transfer state{request, progress, {}, false, false};
    // Starts zeroed, so an empty first character later means that curl left no text.
    char errorText[CURL_ERROR_SIZE] = {};
    // curl keeps only a pointer to this list and the resolve list, so both must stay alive until
    // the transfer has run.
    curl::SList headers;
    for (const auto& header : request.headers)
        headers.append(header);
    curl::SList resolve;
    for (const auto& entry : request.resolve)
        resolve.append(entry);

    curl::Options set(handle);
    set(CURLOPT_ERRORBUFFER, errorText);
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_URL, request.url.c_str());
    set(CURLOPT_PROTOCOLS_STR, request.protocols.c_str());
    // maxRedirects counts only when redirect protocols are given. Left at 0 with protocols set, it
    // makes the first redirect fail as tooManyRedirects.
    if (request.redirectProtocols.empty()) {
        set(CURLOPT_FOLLOWLOCATION, 0L);
    } else {
        set(CURLOPT_FOLLOWLOCATION, 1L);
        set(CURLOPT_MAXREDIRS, request.maxRedirects);
        set(CURLOPT_REDIR_PROTOCOLS_STR, request.redirectProtocols.c_str());
    }
    // An empty proxy turns proxies off, also those named by http_proxy and friends.
    set(CURLOPT_PROXY, "");
    set(CURLOPT_NETRC, static_cast<long>(CURL_NETRC_IGNORED));
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    if (!request.caFile.empty()) set(CURLOPT_CAINFO, request.caFile.c_str());
    set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeout.count()));
    if (request.totalTimeout.count() > 0)
        set(CURLOPT_TIMEOUT_MS, static_cast<long>(request.totalTimeout.count()));
    // Both values must be positive, since curl needs a speed and a period to judge a stall.
    if (request.lowSpeedBytesPerSecond > 0 && request.lowSpeedTime.count() > 0) {
        set(CURLOPT_LOW_SPEED_LIMIT, request.lowSpeedBytesPerSecond);
        set(CURLOPT_LOW_SPEED_TIME, static_cast<long>(request.lowSpeedTime.count()));
    }
    // Refused before the body when the server announces a larger size; checked while
    // receiving otherwise.
    set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxReplyBytes));
    set(CURLOPT_WRITEFUNCTION, &receive);
    set(CURLOPT_WRITEDATA, &state);
    set(CURLOPT_NOPROGRESS, 0L);
    set(CURLOPT_XFERINFOFUNCTION, &reportProgress);
    set(CURLOPT_XFERINFODATA, &state);
    if (headers.get()) set(CURLOPT_HTTPHEADER, headers.get());
    if (resolve.get()) set(CURLOPT_RESOLVE, resolve.get());
    // The size must be set before the copy. Otherwise curl measures the body as a C string and
    // stops at its first zero byte.
    if (request.postBody) {
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.postBody->size()));
        set(CURLOPT_COPYPOSTFIELDS, request.postBody->c_str());
    }
    // Stops before any network traffic, so a transfer never runs with an option curl rejected,
    // such as a protocol list naming something it does not know.
    if (set.failed())
        throw TransferError(TransferFailure::other, set.firstError(),
                            curl_easy_strerror(CURLcode(set.firstError())));

    const CURLcode code = curl_easy_perform(handle);
    if (code != CURLE_OK) {
        const std::string detail =
            errorText[0] ? std::string(errorText) : std::string(curl_easy_strerror(code));
        // The flags come first because a stop by receive reaches here as a plain write error,
        // which failureOf would call other.
        if (state.tooLarge) throw TransferError(TransferFailure::tooLarge, code, detail);
        if (state.cancelled) throw TransferError(TransferFailure::cancelled, code, detail);
        throw TransferError(failureOf(code), code, detail);
    }

    TransferResult result;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &result.status);
    const char* effective = nullptr;
    // The address belongs to the handle, so it is copied into the result before the handle is
    // freed on return.
    if (curl_easy_getinfo(handle, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective)
        result.effectiveUrl = effective;
    result.body = std::move(state.body);
    return result;
}

std::optional<UrlParts> parseUrl(const std::string& url) {
    curl::ensureStarted();
    curl::Url handle(curl_url());
    if (!handle) return std::nullopt;
    // Schemes this curl cannot transfer still parse, leaving the caller to judge them. Text
    // without a scheme, such as "example.com/a", is refused, as no flag allows guessing one.
    if (curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        return std::nullopt;
    // curl allocates each part, and the owner frees it after the copy. With no flags set the text
    // is not percent-decoded: "%40" in a user name stays "%40".
    auto part = [&](CURLUPart which) -> std::optional<std::string> {
        char* text = nullptr;
        const CURLUcode code = curl_url_get(handle.get(), which, &text, 0);
        if (code != CURLUE_OK) return std::nullopt;
        curl::String owned(text);
        return std::string(owned.get());
    };
    UrlParts parts;
    auto scheme = part(CURLUPART_SCHEME);
    if (!scheme) return std::nullopt;
    parts.scheme = *scheme;
    // A part the URL lacks becomes an empty string; only a missing scheme rejects the whole URL.
    parts.host = part(CURLUPART_HOST).value_or("");
    parts.port = part(CURLUPART_PORT).value_or("");
    parts.user = part(CURLUPART_USER).value_or("");
    parts.password = part(CURLUPART_PASSWORD).value_or("");
    parts.path = part(CURLUPART_PATH).value_or("");
    return parts;
}

} // namespace velmora::net
