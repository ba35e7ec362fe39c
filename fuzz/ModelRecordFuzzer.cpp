// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's model records as documents give them: the first byte picks the
// record, the rest is JSON. Any JSON either makes a record or is refused with
// ModelDecodeError, and a record made writes and reads back to itself.
#include <cstddef>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/image/ImageInfo.h"
#include "engine/model/KenBurns.h"
#include "engine/model/LogoOverlay.h"
#include "engine/model/ModelDecodeError.h"
#include "engine/model/MotionKind.h"
#include "engine/model/MusicTrack.h"
#include "engine/model/Preset.h"
#include "engine/model/Project.h"
#include "engine/model/RGBAColor.h"
#include "engine/model/RenderSettings.h"
#include "engine/model/Slide.h"
#include "engine/model/TextLayer.h"
#include "engine/model/TransitionSpec.h"
#include "engine/model/Vec2.h"

namespace {

template <class Record> void roundTrip(const nlohmann::json& json) {
    Record record;
    try {
        record = Record::fromJson(json);
    } catch (const slideengine::ModelDecodeError&) {
        return;
    }
    if (!(Record::fromJson(record.toJson()) == record)) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const nlohmann::json json = nlohmann::json::parse(data + 1, data + size, nullptr, false);
    if (json.is_discarded()) return 0;
    using namespace slideengine;
    switch (data[0] % 13) {
    case 0: roundTrip<Project>(json); break;
    case 1: roundTrip<Slide>(json); break;
    case 2: roundTrip<RenderSettings>(json); break;
    case 3: roundTrip<TextLayer>(json); break;
    case 4: roundTrip<LogoOverlay>(json); break;
    case 5: roundTrip<MusicTrack>(json); break;
    case 6: roundTrip<Preset>(json); break;
    case 7: roundTrip<ImageInfo>(json); break;
    case 8: roundTrip<TransitionSpec>(json); break;
    case 9: roundTrip<MotionKind>(json); break;
    case 10: roundTrip<KenBurns>(json); break;
    case 11: roundTrip<RGBAColor>(json); break;
    case 12: roundTrip<Vec2>(json); break;
    }
    return 0;
}
