// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/model/AutosaveRecord.h"

#include <nlohmann/json.hpp>

#include "engine/model/JsonRead.h"

namespace velmora {

using nlohmann::json;
namespace jsonread = slideengine::jsonread;

QByteArray AutosaveRecord::encode() const {
    json out = json::object();
    out["document"] = document.toJson();
    // An empty member writes no key at all, and decode takes a missing projectURL as a record
    // without a file.
    if (projectURL) out["projectURL"] = *projectURL;
    if (savedState) out["savedState"] = savedState->toJson();
    // dump() throws on text that is not valid UTF-8; AutosaveWriter::run encodes inside its try,
    // so that ends as a failed write.
    const std::string text = out.dump();
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

AutosaveRecord AutosaveRecord::decode(const QByteArray& bytes) {
    // Outside the try: what parseJson throws reaches the caller unchanged, while failures in
    // reading the fields become DocumentError.
    const json in = parseJson(bytes);
    try {
        const jsonread::ObjectReader reader(in);
        AutosaveRecord record;
        record.document = reader.record<VelmoraDocument>("document");
        if (reader.find("projectURL")) record.projectURL = reader.url("projectURL");
        record.savedState = reader.optionalRecord<EditState>("savedState");
        return record;
    } catch (const slideengine::ModelDecodeError& error) {
        throw DocumentError(error.what());
    } catch (const json::exception& error) {
        throw DocumentError(error.what());
    }
}

} // namespace velmora
