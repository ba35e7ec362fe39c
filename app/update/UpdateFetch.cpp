// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/update/UpdateFetch.h"

#include <cctype>
#include <chrono>

#include "app/net/HttpTransfer.h"
#include "app/update/UpdateError.h"
#include "engine/update/UriReference.h"

namespace velmora {

namespace {

using net::TransferFailure;

// Fetches one https or file address into a string, with the address checked before a connection is
// made. The scheme and syntax are tested first, then for https the host is worked out twice, by
// genericHost() and by net::parseUrl(), and both must agree. The transfer polls the cancelled flag
// from its progress callback, and its failures become Vietnamese texts through reasonOf().
const char* const kInvalidAddress = "Địa chỉ cập nhật không hợp lệ";

// Without a default label, a compiler that warns about unhandled enumerators points here when a
// failure kind is added. cancelled shares the general text because fetchUpdateResource() turns it
// into UpdateCancelled before asking for a reason.
const char* reasonOf(TransferFailure failure) {
    switch (failure) {
    case TransferFailure::tooLarge:
        return "Dữ liệu tải về lớn hơn mức cho phép";
    case TransferFailure::badAddress:
        return kInvalidAddress;
    case TransferFailure::refusedProtocol:
        return "Máy chủ cập nhật chuyển sang một địa chỉ không an toàn";
    case TransferFailure::couldNotConnect:
        return "Không kết nối được máy chủ cập nhật";
    case TransferFailure::timedOut:
        return "Máy chủ cập nhật không trả lời";
    case TransferFailure::tls:
        return "Không xác thực được máy chủ cập nhật";
    case TransferFailure::tooManyRedirects:
        return "Máy chủ cập nhật chuyển hướng quá nhiều lần";
    case TransferFailure::fileUnreadable:
        return "Không đọc được file cập nhật";
    case TransferFailure::receive:
        return "Kết nối bị ngắt khi đang tải";
    case TransferFailure::cancelled:
    case TransferFailure::other:
        break;
    }
    return "Không tải được bản cập nhật";
}

// The host of an address by the generic syntax ("" for "https:///x"). curl reads
// some of these more leniently ("https:///apps/x" has the host "apps" for it), so a
// host both readings do not agree on is refused.
std::string genericHost(const std::string& address) {
    const auto start = address.find("://");
    if (start == std::string::npos) return {};
    std::string authority = address.substr(start + 3, address.find_first_of("/?#", start + 3) - (start + 3));
    if (const auto at = authority.rfind('@'); at != std::string::npos) authority = authority.substr(at + 1);
    // An IPv6 host keeps its brackets, as its own colons would be taken for the port: "[::1]:8443"
    // gives "[::1]". Without a closing bracket npos + 1 wraps to 0 and the result is empty, which
    // the caller refuses.
    if (!authority.empty() && authority.front() == '[') return authority.substr(0, authority.find(']') + 1);
    return authority.substr(0, authority.find(':'));
}

bool sameHost(std::string a, std::string b) {
    // Host names ignore case. The cast to unsigned char is needed because tolower() is undefined
    // for negative values.
    for (auto* text : {&a, &b})
        for (char& c : *text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return a == b;
}

} // namespace

std::string fetchUpdateResource(const std::string& address, std::size_t maxBytes,
                                const std::atomic<bool>& cancelled, const std::string& caFile) {
    // The scheme exactly as written: curl's own parser would lower-case it.
    const bool https = address.starts_with("https:");
    const bool file = address.starts_with("file:");
    if ((!https && !file) || !slideengine::isUriReference(address)) throw UpdateError(kInvalidAddress);
    const auto parts = net::parseUrl(address);
    if (!parts) throw UpdateError(kInvalidAddress);
    if (https) {
        const std::string host = genericHost(address);
        if (host.empty() || !sameHost(host, parts->host)) throw UpdateError(kInvalidAddress);
    }

    using namespace std::chrono_literals;
    net::TransferRequest request;
    request.url = address;
    request.protocols = https ? "https" : "file";
    if (https) {
        request.redirectProtocols = "https";
        request.maxRedirects = 5;
    }
    request.headers = {"Cache-Control: no-cache", "Pragma: no-cache"};
    request.connectTimeout = 30s;
    request.lowSpeedBytesPerSecond = 1;
    request.lowSpeedTime = 30s;
    request.maxReplyBytes = maxBytes;
    request.caFile = caFile;

    net::TransferResult result;
    try {
        // Returning false asks the transfer to stop, which comes back as the cancelled kind below.
        result = net::transfer(request, [&](std::uint64_t, std::uint64_t) { return !cancelled.load(); });
    } catch (const net::TransferError& error) {
        if (error.kind() == TransferFailure::cancelled) throw UpdateCancelled();
        throw UpdateError(std::string(reasonOf(error.kind())) + ": " + error.detail());
    }
    // Catches a cancel set after the last progress call, when the transfer itself succeeded.
    if (cancelled.load()) throw UpdateCancelled();
    // A file address has no HTTP status to compare.
    if (https && result.status != 200)
        throw UpdateError("Máy chủ cập nhật báo lỗi " + std::to_string(result.status));
    // A member is not moved implicitly on return; without std::move the whole body, perhaps a
    // large archive, would be copied.
    return std::move(result.body);
}

} // namespace velmora
