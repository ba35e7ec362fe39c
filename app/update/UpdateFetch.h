// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the release feed or an update archive into memory, blocking the calling
// thread (never the main one).
#pragma once

#include <atomic>
#include <cstddef>
#include <string>

namespace velmora {

inline constexpr std::size_t kFeedByteLimit = std::size_t{1} << 20;
inline constexpr std::size_t kArchiveByteLimit = std::size_t{256} << 20;

// The address must be https (redirects followed to https only, five at most, TLS
// verified) or a file address. A connection must open within 30 s and the reply may
// not stall for 30 s; there is no limit on the whole transfer, only on its size.
// Any HTTP status but 200 fails. Throws UpdateError with the Vietnamese reason, or
// UpdateCancelled soon after cancelled becomes true. caFile replaces the system's
// certificate authorities when not empty (tests only).
std::string fetchUpdateResource(const std::string& address, std::size_t maxBytes,
                                const std::atomic<bool>& cancelled, const std::string& caFile = {});

} // namespace velmora
