// SPDX-License-Identifier: GPL-3.0-or-later
// libsodium for the engine's update checks. Private to engine/update.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace slideengine::sodium {

// sodium_init, once per process. False when it failed: every check then fails closed.
bool ready();

// Standard Base64 (RFC 4648 alphabet, "=" padding, length a multiple of four) and
// nothing else: no line breaks, spaces or trailing bytes. None when text is not that.
std::optional<std::vector<unsigned char>> decodeBase64(std::string_view text);

// SHA-256 as 64 lower-case hexadecimal digits.
std::string sha256Hex(std::string_view bytes);

// Whether signature (64 bytes) is a valid Ed25519 signature of message under key
// (32 bytes). Other lengths are false.
bool verifyEd25519(const std::vector<unsigned char>& signature, std::string_view message,
                   const std::vector<unsigned char>& key);

} // namespace slideengine::sodium
