// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/model/MusicOptions.h"

#include <nlohmann/json.hpp>

#include "app/model/HashCombine.h"
#include "engine/model/JsonRead.h"

namespace velmora {

using nlohmann::json;

// Turns the playback settings into a JSON object, reads them back under the same keys, and hashes
// them. A field added to the struct has to be added by hand to all three functions, while the
// defaulted comparison picks it up by itself.
json MusicOptions::toJson() const {
    json out = json::object();
    out["volume"] = volume;
    out["fadeIn"] = fadeIn;
    out["fadeOut"] = fadeOut;
    out["loop"] = loop;
    return out;
}

MusicOptions MusicOptions::fromJson(const json& in) {
    const slideengine::jsonread::ObjectReader reader(in);
    MusicOptions options;
    // Each default is overwritten, so a stored fadeOut of 0 stays 0 rather than 2.
    options.volume = reader.number("volume");
    options.fadeIn = reader.number("fadeIn");
    options.fadeOut = reader.number("fadeOut");
    options.loop = reader.boolean("loop");
    return options;
}

} // namespace velmora

std::size_t
std::hash<velmora::MusicOptions>::operator()(const velmora::MusicOptions& options) const noexcept {
    std::size_t seed = 0;
    velmora::hashFeed(seed, options.volume);
    velmora::hashFeed(seed, options.fadeIn);
    velmora::hashFeed(seed, options.fadeOut);
    velmora::hashFeed(seed, options.loop);
    return seed;
}
