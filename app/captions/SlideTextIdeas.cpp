// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/captions/SlideTextIdeas.h"

#include <nlohmann/json.hpp>

#include "app/captions/CaptionModel.h"
#include "app/captions/TextSuggester.h"

namespace velmora {

// Holds both sides of the answer's format: schemaJson describes it to the model and fromJson reads
// the reply. They agree through the key "lines", so a rename must reach both, and linesDescription
// travels inside the schema as part of what the model is told.
QString SlideTextIdeas::linesDescription() {
    return QStringLiteral("Bốn câu chữ ngắn tiếng Việt cho slide, mỗi câu tối đa 8 từ");
}

const std::string& SlideTextIdeas::schemaJson() {
    // Built on the first call and then shared; the language makes this initialisation thread-safe,
    // so several request threads may call it at once.
    static const std::string schema = [] {
        using Json = nlohmann::ordered_json;
        Json lines = Json::object();
        lines["type"] = "array";
        lines["description"] = linesDescription().toStdString();
        lines["items"] = Json::object({{"type", "string"}});
        lines["minItems"] = 4;
        lines["maxItems"] = 4;
        Json object = Json::object();
        object["type"] = "object";
        object["properties"] = Json::object({{"lines", lines}});
        object["required"] = Json::array({"lines"});
        return object.dump();
    }();
    return schema;
}

SlideTextIdeas SlideTextIdeas::fromJson(const std::string& content) {
    const auto malformed = [] { return CaptionModelError(TextSuggester::malformedAnswerText()); };
    const nlohmann::json json = nlohmann::json::parse(content, nullptr, false);
    if (json.is_discarded() || !json.is_object()) throw malformed();
    const auto lines = json.find("lines");
    if (lines == json.end() || !lines->is_array()) throw malformed();
    SlideTextIdeas ideas;
    for (const auto& line : *lines) {
        // One element of another type rejects the whole answer, while an empty array passes and
        // yields no lines.
        if (!line.is_string()) throw malformed();
        ideas.lines.append(QString::fromStdString(line.get<std::string>()));
    }
    return ideas;
}

} // namespace velmora
