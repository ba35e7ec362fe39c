// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/update/AppRelease.h"

#include <nlohmann/json.hpp>

#include "engine/model/JsonRead.h"
#include "engine/update/UriReference.h"
#include "engine/update/VersionText.h"
#include "engine/update/detail/Sodium.h"

namespace slideengine {

namespace {

// Converts a release record to and from JSON and decides whether a downloaded archive belongs to
// it and whether its version is newer or fits the system. Decoding checks JSON types and the form
// of the URLs, while the digest and signature texts are first tested in verifies(). All version
// questions end in the same comparison, isVersionNewer.
std::string readUriReference(const jsonread::ObjectReader& in, const char* key) {
    std::string text = in.string(key);
    if (!isUriReference(text)) throw ModelDecodeError(key, "\"" + text + "\" is not a URL");
    return text;
}

} // namespace

std::string SystemVersion::text() const {
    return std::to_string(majorNumber) + "." + std::to_string(minorNumber) + "." +
           std::to_string(patchNumber);
}

nlohmann::json AppRelease::toJson() const {
    return {{"version", version}, {"date", date},           {"minimumSystem", minimumSystem},
            {"notes", notes},     {"updateURL", updateURL}, {"size", size},
            {"sha256", sha256},   {"signature", signature}, {"downloadURL", downloadURL}};
}

AppRelease AppRelease::fromJson(const nlohmann::json& json) {
    jsonread::ObjectReader in(json);
    // Filled locally, so a field that throws leaves no half-read record with the caller.
    AppRelease release;
    release.version = in.string("version");
    release.date = in.string("date");
    release.minimumSystem = in.string("minimumSystem");
    release.notes = in.list<std::string>("notes", jsonread::readString);
    release.updateURL = readUriReference(in, "updateURL");
    release.size = in.int64("size");
    release.sha256 = in.string("sha256");
    release.signature = in.string("signature");
    release.downloadURL = readUriReference(in, "downloadURL");
    return release;
}

std::string AppRelease::signedMessage(std::string_view version, std::string_view sha256) {
    // The line feeds mark where each part ends. Without them "1.2" with "3ab" and "1.23" with "ab"
    // would give the same bytes.
    std::string message = "velmora\n";
    message.append(version).append("\n").append(sha256).append("\n");
    return message;
}

bool AppRelease::verifies(std::string_view bytes, std::string_view publicKey) const {
    if (!sodium::ready()) return false;
    // The signature covers the digest text, not the archive itself, so this comparison is what
    // ties the bytes to the signed message. Both steps are needed.
    if (sodium::sha256Hex(bytes) != sha256) return false;
    const auto key = sodium::decodeBase64(publicKey);
    if (!key) return false;
    const auto decodedSignature = sodium::decodeBase64(signature);
    if (!decodedSignature) return false;
    return sodium::verifyEd25519(*decodedSignature, signedMessage(version, sha256), *key);
}

bool AppRelease::isNewer(std::string_view than) const {
    return isVersion(version, than);
}

bool AppRelease::supports(const SystemVersion& system) const {
    // An equal version is supported: "14.0" is not newer than 14.0.0. On 13.6.1 it is newer, so
    // the answer is false.
    return !isVersion(minimumSystem, system.text());
}

bool AppRelease::isVersion(std::string_view version, std::string_view newerThan) {
    return isVersionNewer(version, newerThan);
}

} // namespace slideengine
