// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/update/detail/Sodium.h"

#include <mutex>

#include <sodium.h>

namespace slideengine::sodium {

// Wraps the few libsodium calls needed to check a signed download: Base64 decoding, hashing and
// signature verification. Initialisation runs once even when several threads ask together, and its
// result is kept, so a failure is not retried.
bool ready() {
    static std::once_flag once;
    static bool started = false;
    std::call_once(once, [] { started = sodium_init() >= 0; });
    return started;
}

std::optional<std::vector<unsigned char>> decodeBase64(std::string_view text) {
    if (!ready()) return std::nullopt;
    // Four characters decode to at most three bytes, and the extra 3 keep the buffer non-empty. An
    // 88-character signature gets 69 bytes of room and is cut to 64 below.
    std::vector<unsigned char> bytes(text.size() / 4 * 3 + 3);
    std::size_t length = 0;
    // No end pointer: with one, libsodium stops at the first foreign byte and
    // reports success for what came before it.
    if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) != 0)
        return std::nullopt;
    bytes.resize(length);
    return bytes;
}

std::string sha256Hex(std::string_view bytes) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * sizeof digest);
    for (unsigned char byte : digest) {
        // High half first: 0xA7 becomes "a7".
        hex.push_back(digits[byte >> 4]);
        hex.push_back(digits[byte & 0x0F]);
    }
    return hex;
}

bool verifyEd25519(const std::vector<unsigned char>& signature, std::string_view message,
                   const std::vector<unsigned char>& key) {
    // libsodium receives bare pointers for the signature and key and reads fixed lengths, so
    // shorter vectors must be turned away before the call.
    if (!ready() || signature.size() != crypto_sign_BYTES || key.size() != crypto_sign_PUBLICKEYBYTES)
        return false;
    // libsodium refuses small-order keys, the all-zero one among them.
    return crypto_sign_verify_detached(signature.data(),
                                       reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                                       key.data()) == 0;
}

} // namespace slideengine::sodium
