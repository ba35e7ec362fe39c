// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/FailureText.h"

#include <filesystem>
#include <new>
#include <system_error>

#include "engine/SlideEngineError.h"
#include "engine/media/MediaError.h"

namespace slideengine {

namespace {

// An empty path leaves the reason on its own, so the text never starts with a blank and a bracket.
std::string withPath(const std::string& path, FailureReason reason) {
    const std::string text(reasonText(reason));
    return path.empty() ? text : path + " (" + text + ")";
}

// Only these two categories carry the errno numbers that reasonFromErrno reads. A value from
// another category could equal an errno by chance and name the wrong reason, so it becomes
// unknown.
FailureReason reasonOf(const std::error_code& code) {
    return code.category() == std::generic_category() || code.category() == std::system_category()
               ? reasonFromErrno(code.value())
               : FailureReason::unknown;
}

} // namespace

std::string failureText(const std::exception& error, const std::string& fallbackFile) {
    if (const auto* engine = dynamic_cast<const SlideEngineError*>(&error)) return engine->description();
    if (const auto* media = dynamic_cast<const MediaError*>(&error)) return media->userText(fallbackFile);
    // filesystem_error derives from system_error, so this test must come before the system_error
    // one below; after it, the paths the error carries would be lost and fallbackFile shown
    // instead.
    if (const auto* file = dynamic_cast<const std::filesystem::filesystem_error*>(&error)) {
        // The second path is the one being written to when there are two.
        const std::filesystem::path& path = file->path2().empty() ? file->path1() : file->path2();
        return withPath(path.empty() ? fallbackFile : path.string(), reasonOf(file->code()));
    }
    if (const auto* system = dynamic_cast<const std::system_error*>(&error))
        return withPath(fallbackFile, reasonOf(system->code()));
    if (dynamic_cast<const std::bad_alloc*>(&error))
        return withPath(fallbackFile, FailureReason::outOfMemory);
    return withPath(fallbackFile, FailureReason::unknown);
}

} // namespace slideengine
