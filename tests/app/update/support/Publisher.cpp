// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/app/update/support/Publisher.h"

#include <stdexcept>

namespace velmora::test {

namespace {

// Creates a fresh key pair for each Publisher and signs messages with it. A release is built from
// the archive's bytes: their digest goes into the signed message together with the version, so
// changing either one invalidates the signature. Keys and signatures leave as Base64, digests as
// lowercase hex.
std::string base64(const unsigned char* bytes, std::size_t size) {
    // The length macro counts the closing NUL: 32 bytes need 45, of which pop_back leaves 44.
    std::string text(sodium_base64_ENCODED_LEN(size, sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes, size, sodium_base64_VARIANT_ORIGINAL);
    text.pop_back();
    return text;
}

} // namespace

Publisher::Publisher() {
    // A repeated call returns 1, so only a negative result is a failure.
    if (sodium_init() < 0) throw std::runtime_error("sodium_init failed");
    crypto_sign_keypair(m_public, m_secret);
}

std::string Publisher::publicKey() const {
    return base64(m_public, sizeof m_public);
}

std::string Publisher::sign(const std::string& message) const {
    unsigned char signature[crypto_sign_BYTES];
    // The length pointer may be null because a detached signature has a fixed size.
    crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(message.data()),
                         message.size(), m_secret);
    return base64(signature, sizeof signature);
}

slideengine::AppRelease Publisher::release(const std::string& archive, const std::string& version,
                                           const std::string& updateURL) const {
    slideengine::AppRelease release;
    release.version = version;
    release.date = "2025-01-01";
    release.minimumSystem = "1";
    release.notes = {"Nhanh hơn"};
    release.updateURL = updateURL;
    release.size = static_cast<std::int64_t>(archive.size());
    release.sha256 = sha256Hex(archive);
    // Needs sha256 filled in first, since the signed message contains it.
    release.signature = sign(slideengine::AppRelease::signedMessage(version, release.sha256));
    release.downloadURL = updateURL;
    return release;
}

std::string sha256Hex(const std::string& bytes) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char byte : digest) {
        // High half first: 0xA7 becomes "a7".
        hex.push_back(digits[byte >> 4]);
        hex.push_back(digits[byte & 0x0F]);
    }
    return hex;
}

} // namespace velmora::test
