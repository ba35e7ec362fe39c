// SPDX-License-Identifier: GPL-3.0-or-later
// Project files come from anywhere: any bytes either read as a document or are
// refused with DocumentError, and whatever reads writes and reads back to the
// same document, so saving it loses nothing.
#include <cstddef>
#include <cstdint>

#include <QByteArray>

#include "app/model/VelmoraDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    velmora::VelmoraDocument document;
    try {
        document = velmora::VelmoraDocument::decode(bytes);
    } catch (const velmora::DocumentError&) {
        return 0;
    }
    // A document that reads but does not read back after saving is a fault.
    if (!(velmora::VelmoraDocument::decode(document.encode()) == document)) __builtin_trap();
    return 0;
}
