// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/model/RenderSettings.h"

#include "engine/model/JsonRead.h"

#include <cmath>
#include <limits>

namespace slideengine {

// Works out the bitrate and converts the settings to and from JSON. An explicit bitrate is
// returned unchanged, even zero or negative; otherwise it follows from pixels per second and a
// factor for the codec. 1920 x 1080 at 30 fps is 62208000 pixels per second, which gives 20528640
// for h264.
std::int64_t RenderSettings::resolvedBitrate() const {
    if (bitrate) return *bitrate;
    double factor = codec == VideoCodec::h264 ? 0.33 : 0.2;
    std::int64_t area = 0;
    std::int64_t pixelsPerSecond = 0;
    double rate;
    if (!__builtin_mul_overflow(width, height, &area) && !__builtin_mul_overflow(area, fps, &pixelsPerSecond))
        rate = factor * static_cast<double>(pixelsPerSecond);
    else // far beyond any real format; keep the sign and saturate below
        rate = factor * static_cast<double>(width) * static_cast<double>(height) * static_cast<double>(fps);
    // Converting a double outside the 64-bit range is undefined behaviour: saturate.
    constexpr double limit = 9223372036854775808.0;
    // NaN would fail both comparisons below and reach the cast, so it is handled first.
    if (std::isnan(rate)) return 0;
    // The limit is 2 to the power 63, one more than the largest int64, hence >= here. Its negative
    // is exactly the smallest int64 and converts, hence < below.
    if (rate >= limit) return std::numeric_limits<std::int64_t>::max();
    if (rate < -limit) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(rate);
}

nlohmann::json RenderSettings::toJson() const {
    nlohmann::json json{{"width", width},
                        {"height", height},
                        {"fps", fps},
                        {"codec", std::string(rawValue(codec))},
                        {"fadeInFromBlack", fadeInFromBlack},
                        {"fadeOutToBlack", fadeOutToBlack}};
    // Leaving the key out keeps an automatic bitrate automatic after reading back.
    if (bitrate) json["bitrate"] = *bitrate;
    return json;
}

RenderSettings RenderSettings::fromJson(const nlohmann::json& json) {
    jsonread::ObjectReader in(json);
    return RenderSettings{in.int64("width"),
                          in.int64("height"),
                          in.int64("fps"),
                          in.enumeration("codec", &videoCodecFromRawValue),
                          in.optionalInt64("bitrate"),
                          in.number("fadeInFromBlack"),
                          in.number("fadeOutToBlack")};
}

} // namespace slideengine
