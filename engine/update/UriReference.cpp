// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/update/UriReference.h"

#include <arpa/inet.h>

#include <string>

namespace slideengine {

namespace {

// Checks a text against the URI grammar by cutting parts off a view, without copying or decoding
// the text as a whole. The small character tests build on each other up to the sets for paths and
// queries, and allOf applies such a set while also accepting percent escapes. isUriReference
// removes the fragment, then the query, the scheme and the authority, and what is left must be a
// path. The first part that fails ends the check.
bool isAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isHex(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool isUnreserved(char c) {
    return isAlpha(c) || isDigit(c) || c == '-' || c == '.' || c == '_' || c == '~';
}
bool isSubDelim(char c) {
    switch (c) {
    case '!':
    case '$':
    case '&':
    case '\'':
    case '(':
    case ')':
    case '*':
    case '+':
    case ',':
    case ';':
    case '=':
        return true;
    default:
        return false;
    }
}

// Every character is allowed by accept or is a whole percent escape.
template <class Accept> bool allOf(std::string_view text, Accept accept) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            // Both digits must lie inside the text: "%4" is refused, "%41" passes. The loop's own
            // step then moves past the last digit.
            if (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2])) return false;
            i += 2;
        } else if (!accept(text[i])) {
            return false;
        }
    }
    return true;
}

bool isPchar(char c) {
    return isUnreserved(c) || isSubDelim(c) || c == ':' || c == '@';
}
bool isPathChar(char c) {
    return isPchar(c) || c == '/';
}
bool isQueryChar(char c) {
    return isPchar(c) || c == '/' || c == '?';
}

bool isScheme(std::string_view text) {
    if (text.empty() || !isAlpha(text.front())) return false;
    for (char c : text)
        if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-' && c != '.') return false;
    return true;
}

bool isIpLiteral(std::string_view inside) {
    if (!inside.empty() && (inside.front() == 'v' || inside.front() == 'V')) {
        // IPvFuture: "v" 1*HEXDIG "." 1*( unreserved / sub-delims / ":" )
        const auto dot = inside.find('.');
        // A dot at index 1 would leave no hexadecimal digit after the "v", so "v.a" is refused and
        // "v1.a" passes.
        if (dot == std::string_view::npos || dot < 2 || dot + 1 == inside.size()) return false;
        for (std::size_t i = 1; i < dot; ++i)
            if (!isHex(inside[i])) return false;
        for (std::size_t i = dot + 1; i < inside.size(); ++i)
            if (!isUnreserved(inside[i]) && !isSubDelim(inside[i]) && inside[i] != ':') return false;
        return true;
    }
    // inet_pton takes exactly the IPv6 text forms, no zone.
    for (char c : inside)
        if (!isHex(c) && c != ':' && c != '.') return false;
    in6_addr address{};
    return inet_pton(AF_INET6, std::string(inside).c_str(), &address) == 1;
}

bool isAuthority(std::string_view authority) {
    std::string_view hostAndPort = authority;
    // Splits at the first "@". A second one lands in the host, whose character set does not
    // include it, and is refused.
    if (const auto at = authority.find('@'); at != std::string_view::npos) {
        const std::string_view userinfo = authority.substr(0, at);
        if (!allOf(userinfo, [](char c) { return isUnreserved(c) || isSubDelim(c) || c == ':'; }))
            return false;
        hostAndPort = authority.substr(at + 1);
    }
    std::string_view port;
    if (!hostAndPort.empty() && hostAndPort.front() == '[') {
        const auto close = hostAndPort.find(']');
        if (close == std::string_view::npos || !isIpLiteral(hostAndPort.substr(1, close - 1))) return false;
        const std::string_view rest = hostAndPort.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return false;
            port = rest.substr(1);
        }
    } else {
        std::string_view host = hostAndPort;
        // Splits at the first colon, so "a:1:2" leaves "1:2" as the port and fails the digit test.
        if (const auto colon = hostAndPort.find(':'); colon != std::string_view::npos) {
            host = hostAndPort.substr(0, colon);
            port = hostAndPort.substr(colon + 1);
        }
        // reg-name; an IPv4 address is a reg-name too.
        if (!allOf(host, [](char c) { return isUnreserved(c) || isSubDelim(c); })) return false;
    }
    // An empty port passes, so "host:" is accepted, as the grammar allows. The number's range is
    // not checked.
    for (char c : port)
        if (!isDigit(c)) return false;
    return true;
}

} // namespace

bool isUriReference(std::string_view text) {
    if (text.empty()) return false;
    std::string_view rest = text;
    // The fragment goes first because it may contain "?": in "a#b?c" there is no query. A second
    // "#" is refused, as isQueryChar does not allow it.
    if (const auto hash = rest.find('#'); hash != std::string_view::npos) {
        if (!allOf(rest.substr(hash + 1), isQueryChar)) return false;
        rest = rest.substr(0, hash);
    }
    if (const auto question = rest.find('?'); question != std::string_view::npos) {
        if (!allOf(rest.substr(question + 1), isQueryChar)) return false;
        rest = rest.substr(0, question);
    }
    // A scheme is whatever comes before the first ":" of the first segment; a
    // relative reference must not have a ":" there at all.
    const auto colon = rest.find(':');
    const auto slash = rest.find('/');
    // A colon after the first slash belongs to the path: "/a:b" has no scheme, while "1a:b" is
    // refused because a scheme starts with a letter.
    if (colon != std::string_view::npos && (slash == std::string_view::npos || colon < slash)) {
        if (!isScheme(rest.substr(0, colon))) return false;
        rest = rest.substr(colon + 1);
    }
    if (rest.substr(0, 2) == "//") {
        rest = rest.substr(2);
        const auto pathStart = rest.find('/');
        if (!isAuthority(rest.substr(0, pathStart))) return false;
        rest = pathStart == std::string_view::npos ? std::string_view() : rest.substr(pathStart);
    }
    return allOf(rest, isPathChar);
}

} // namespace slideengine
