// SPDX-License-Identifier: GPL-3.0-or-later
// What the language model must fill: four short caption lines, as JSON.
#pragma once

#include <string>

#include <QStringList>

namespace velmora {

struct SlideTextIdeas {
    QStringList lines;

    // The JSON schema the answer must follow, compact: an object whose "lines"
    // is an array of exactly four strings, with the Vietnamese description.
    static const std::string& schemaJson();
    static QString linesDescription();

    // Reads the model's answer text. Throws CaptionModelError ("Mô hình trả lời
    // sai định dạng") when it is not JSON or "lines" is missing or not a list of
    // strings. The count is not checked: the model is not trusted with it.
    static SlideTextIdeas fromJson(const std::string& content);
};

} // namespace velmora
