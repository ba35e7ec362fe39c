// SPDX-License-Identifier: GPL-3.0-or-later
// The one mapping from a failure the engine throws to the text a person reads
// after a fixed prefix such as "Không đọc được file nhạc: ": the engine's own
// Vietnamese description, or a path and a short Vietnamese reason. The
// libraries' words (English, addresses, format lists) never appear in it; they
// went to the log on stderr when the failure was raised.
#pragma once

#include <exception>
#include <string>

namespace slideengine {

// SlideEngineError: its description. MediaError: "<path> (<reason>)", the path
// being the error's own file or else fallbackFile. File-system and system
// errors: their path and reason. Anything else: a reason of its own (out of
// memory, unknown error).
std::string failureText(const std::exception& error, const std::string& fallbackFile = {});

} // namespace slideengine
