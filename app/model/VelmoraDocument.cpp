// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/model/VelmoraDocument.h"

#include <nlohmann/json.hpp>

#include "engine/model/JsonRead.h"

namespace velmora {

using nlohmann::json;
namespace jsonread = slideengine::jsonread;

// Turns a project into file bytes and back: encode goes through toJson, and decode goes through
// parseJson and then fromJson. fromJson lets the readers' own exceptions escape, and decode turns
// them into DocumentError, so callers holding raw bytes have one error type to catch.
json VelmoraDocument::toJson() const {
    json out = json::object();
    out["formatVersion"] = formatVersion;
    out["app"] = app;
    out["state"] = state.toJson();
    if (browserFolder) out["browserFolder"] = *browserFolder;
    return out;
}

VelmoraDocument VelmoraDocument::fromJson(const json& in) {
    const jsonread::ObjectReader reader(in);
    VelmoraDocument document;
    document.formatVersion = reader.int64("formatVersion");
    document.app = reader.string("app");
    document.state = reader.record<EditState>("state");
    // A missing folder leaves the optional empty, mirroring toJson, which then omits the key.
    if (reader.find("browserFolder")) document.browserFolder = reader.url("browserFolder");
    return document;
}

QByteArray VelmoraDocument::encode() const {
    // nlohmann's objects keep their keys sorted, at every level.
    const std::string text = toJson().dump(2);
    // The explicit size copies the whole text into the array, which must outlive the local string.
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

json parseJson(const QByteArray& bytes) {
    try {
        return json::parse(bytes.begin(), bytes.end());
    } catch (const json::exception& error) {
        throw DocumentError(std::string("not JSON: ") + error.what());
    }
}

VelmoraDocument VelmoraDocument::decode(const QByteArray& bytes) {
    // Stays outside the try because parseJson already throws DocumentError.
    const json in = parseJson(bytes);
    try {
        return fromJson(in);
    } catch (const slideengine::ModelDecodeError& error) {
        throw DocumentError(error.what());
    } catch (const json::exception& error) {
        throw DocumentError(error.what());
    }
}

} // namespace velmora
