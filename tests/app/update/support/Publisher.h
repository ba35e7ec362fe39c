// SPDX-License-Identifier: GPL-3.0-or-later
// A release publisher made in the test: its own Ed25519 key pair, signing the
// archives it publishes. No key of the real publisher is ever involved.
#pragma once

#include <sodium.h>

#include <string>

#include "engine/update/AppRelease.h"

namespace velmora::test {

class Publisher {
  public:
    Publisher();
    // Standard Base64 of the 32-byte public key: the "UpdatePublicKey" to trust it.
    std::string publicKey() const;
    std::string sign(const std::string& message) const;
    // A release of archive at updateURL: its digest, and a signature over version and digest.
    slideengine::AppRelease release(const std::string& archive, const std::string& version,
                                    const std::string& updateURL) const;

  private:
    unsigned char m_public[crypto_sign_PUBLICKEYBYTES];
    unsigned char m_secret[crypto_sign_SECRETKEYBYTES];
};

std::string sha256Hex(const std::string& bytes);

} // namespace velmora::test
