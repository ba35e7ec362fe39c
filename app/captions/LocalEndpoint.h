// SPDX-License-Identifier: GPL-3.0-or-later
// The one gate between a configured endpoint and the network: only an http or
// https address on this machine passes. The address is taken apart by curl's own
// parser, the one the transfer uses, so what is checked is what gets contacted.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace velmora {

struct LocalEndpoint {
    // What the transfer asks for: the endpoint + "/chat/completions".
    std::string url;
    // "http" or "https": the only protocol the transfer may use.
    std::string protocol;
    // Pins "localhost" to 127.0.0.1, so no resolver can send it elsewhere.
    std::vector<std::string> resolve;
};

// The chat-completions address under endpoint when its host is 127.0.0.0/8,
// [::1] or "localhost" and its scheme http or https; none otherwise (empty, other
// schemes, other hosts, a userinfo part that hides another host).
std::optional<LocalEndpoint> localChatEndpoint(const std::string& endpoint);

} // namespace velmora
