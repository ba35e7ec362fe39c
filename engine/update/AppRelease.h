// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace slideengine {

// The running operating system's version, three numbers.
struct SystemVersion {
    std::int64_t majorNumber = 0;
    std::int64_t minorNumber = 0;
    std::int64_t patchNumber = 0;

    // "major.minor.patch" in decimal.
    std::string text() const;

    friend bool operator==(const SystemVersion&, const SystemVersion&) = default;
};

// One release as the release feed publishes it. Every key is required and nothing
// has a default; keys the record does not know are ignored. All members are pure
// and may be called from any thread.
struct AppRelease {
    std::string version;       // dotted numbers, "1.4.2"
    std::string date;          // free text, carried only
    std::string minimumSystem; // dotted numbers of the lowest system version
    std::vector<std::string> notes;
    std::string updateURL; // URI reference of the zip archive to download
    std::int64_t size = 0; // archive bytes, shown only; the download is never compared with it
    std::string sha256;    // 64 lower-case hexadecimal digits
    std::string signature; // standard Base64 of the 64-byte Ed25519 signature
    std::string downloadURL;

    nlohmann::json toJson() const;
    // Throws ModelDecodeError for anything but an object with all nine keys of the
    // right JSON types and URI references in both URL fields.
    static AppRelease fromJson(const nlohmann::json& json);

    // The bytes the publisher signs: "velmora", version and digest, each ended by a
    // line feed, exactly as given.
    static std::string signedMessage(std::string_view version, std::string_view sha256);

    // True only when bytes hash to sha256 (exact text) and signature is a valid
    // Ed25519 signature of the signed message under publicKey (standard Base64 of 32
    // bytes). Every failure, malformed input included, is false.
    bool verifies(std::string_view bytes, std::string_view publicKey) const;

    bool isNewer(std::string_view than) const;
    bool supports(const SystemVersion& system) const;
    static bool isVersion(std::string_view version, std::string_view newerThan);

    friend bool operator==(const AppRelease&, const AppRelease&) = default;
};

} // namespace slideengine
