// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/captions/LocalEndpoint.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>

#include "app/net/HttpTransfer.h"

namespace velmora {
namespace {

// Lets a configured address through only when its host is this machine. localChatEndpoint drops
// trailing slashes, appends the request path, has net::parseUrl split the result and then tests
// scheme and host: the name "localhost" passes in any letter case, and anything else must be a
// literal loopback address.
std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool isLoopbackAddress(const std::string& host) {
    in_addr v4{};
    if (::inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        in6_addr v6{};
        const std::string inner = host.substr(1, host.size() - 2);
        return ::inet_pton(AF_INET6, inner.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
    }
    return false;
}

} // namespace

std::optional<LocalEndpoint> localChatEndpoint(const std::string& endpoint) {
    std::string root = endpoint;
    while (!root.empty() && root.back() == '/')
        root.pop_back();
    if (root.empty()) return std::nullopt;
    const std::string url = root + "/chat/completions";
    // The whole address is checked, not only the root: appending the path must not
    // be able to change the host.
    const auto parts = net::parseUrl(url);
    if (!parts || (parts->scheme != "http" && parts->scheme != "https")) return std::nullopt;

    LocalEndpoint local{url, parts->scheme, {}};
    if (lowered(parts->host) == "localhost") {
        const std::string port = !parts->port.empty() ? parts->port : parts->scheme == "https" ? "443" : "80";
        local.resolve.push_back(parts->host + ":" + port + ":127.0.0.1");
        return local;
    }
    if (isLoopbackAddress(parts->host)) return local;
    return std::nullopt;
}

} // namespace velmora
