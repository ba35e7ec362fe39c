// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/model/MusicTrack.h"

#include "engine/model/JsonRead.h"

namespace slideengine {

// Converts a music track to and from a flat JSON object; writing emits all five keys, reading
// supplies a fallback for each but url.
nlohmann::json MusicTrack::toJson() const {
    return {{"url", url}, {"volume", volume}, {"fadeIn", fadeIn}, {"fadeOut", fadeOut}, {"loop", loop}};
}

MusicTrack MusicTrack::fromJson(const nlohmann::json& json) {
    jsonread::ObjectReader in(json);
    // The fallbacks repeat the member defaults of the struct, so change both together.
    return MusicTrack{in.url("url"), in.number("volume", 1.0), in.number("fadeIn", 0.0), in.number("fadeOut", 2.0),
                      in.boolean("loop", true)};
}

} // namespace slideengine
