// SPDX-License-Identifier: GPL-3.0-or-later
// One transfer through libcurl (HTTP, HTTPS or a file address), blocking on the
// caller's thread. The caller states every limit: the protocols, whether redirects
// are followed and to which protocols, the time-outs, the largest reply and the
// certificate authorities. Nothing comes from the environment: proxies are off,
// no netrc or cookie file is read.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora::net {

struct TransferRequest {
    std::string url;
    // Sent as a POST when set; a GET otherwise.
    std::optional<std::string> postBody;
    std::vector<std::string> headers; // "Name: value"
    // Protocols the first request may use, comma-separated in curl's names ("https", "http,https", "file").
    std::string protocols = "https";
    // Protocols a redirect may lead to; empty: redirects are not followed and a 3xx comes back as it is.
    std::string redirectProtocols;
    long maxRedirects = 0;
    std::chrono::milliseconds connectTimeout{30000};
    // The transfer fails when fewer than lowSpeedBytesPerSecond arrive for lowSpeedTime (0: no limit).
    long lowSpeedBytesPerSecond = 0;
    std::chrono::seconds lowSpeedTime{0};
    std::chrono::milliseconds totalTimeout{0}; // 0: no limit
    std::size_t maxReplyBytes = std::size_t{1} << 20;
    // Certificate authorities to trust instead of the system's; empty: the system's.
    std::string caFile;
    // Fixed addresses for host names, in curl's form "localhost:8080:127.0.0.1", so a name
    // resolves to the address that was checked.
    std::vector<std::string> resolve;
};

struct TransferResult {
    long status = 0; // the HTTP status; 0 for a file address
    std::string body;
    std::string effectiveUrl; // after the redirects followed
};

enum class TransferFailure {
    cancelled,       // the progress callback said stop
    tooLarge,        // the reply passed maxReplyBytes
    badAddress,      // the URL does not parse
    refusedProtocol, // a protocol outside the allowed ones, also after a redirect
    couldNotConnect, // name not resolved, connection refused
    timedOut,        // connect, total or low-speed limit
    tls,             // certificate or handshake
    tooManyRedirects,
    fileUnreadable, // a file address that cannot be read
    receive,        // the connection broke or the reply ended early
    other,
};

class TransferError : public std::runtime_error {
  public:
    TransferError(TransferFailure kind, int curlCode, const std::string& detail);
    TransferFailure kind() const { return m_kind; }
    int curlCode() const { return m_curlCode; }
    // curl's own description, in English: for the log, or after a user-facing prefix.
    const std::string& detail() const { return m_detail; }

  private:
    TransferFailure m_kind;
    int m_curlCode;
    std::string m_detail;
};

// Bytes received so far and the expected total (0 when unknown). Called often, also
// while nothing arrives; returning false cancels the transfer.
using TransferProgress = std::function<bool(std::uint64_t received, std::uint64_t total)>;

// Throws TransferError. An HTTP error status is not a failure: it comes back in status.
TransferResult transfer(const TransferRequest& request, const TransferProgress& progress = {});

// A URL split by curl's own parser, the one a transfer uses, so that a check of these
// parts holds for the transfer ("http://127.0.0.1@192.0.2.1/" has the host 192.0.2.1).
// The host of an IPv6 address keeps its brackets ("[::1]"). None when it does not parse.
struct UrlParts {
    std::string scheme; // lower case
    std::string host;
    std::string port; // empty when the URL gives none
    std::string user;
    std::string password;
    std::string path;
};
std::optional<UrlParts> parseUrl(const std::string& url);

} // namespace velmora::net
