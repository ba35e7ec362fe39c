// SPDX-License-Identifier: GPL-3.0-or-later
// The project file: the edit state with the browser folder, as one JSON object.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include <QByteArray>

#include <nlohmann/json_fwd.hpp>

#include "app/model/EditState.h"

namespace velmora {

// A file that is not a readable project. what() says why, with the place in the file.
class DocumentError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct VelmoraDocument {
    // Written as 1; any integer is read and not compared.
    std::int64_t formatVersion = 1;
    // Written as "Velmora"; any string is read and not compared.
    std::string app = "Velmora";
    EditState state;
    // The photo folder open in the browser.
    std::optional<std::string> browserFolder;

    nlohmann::json toJson() const;
    static VelmoraDocument fromJson(const nlohmann::json& json);

    // The file form: pretty-printed UTF-8 with the keys of every object sorted.
    QByteArray encode() const;
    // Throws DocumentError for anything that is not JSON or not a valid document.
    static VelmoraDocument decode(const QByteArray& bytes);

    friend bool operator==(const VelmoraDocument&, const VelmoraDocument&) = default;
};

// Parses bytes as JSON, turning every failure into a DocumentError.
nlohmann::json parseJson(const QByteArray& bytes);

} // namespace velmora
