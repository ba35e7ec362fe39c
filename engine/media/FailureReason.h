// SPDX-License-Identifier: GPL-3.0-or-later
// Why a file could not be read or written, in the words the user is shown.
// The libraries' own texts (English, with addresses and format lists) go to
// the log only; a message the user reads carries one of these reasons.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace slideengine {

enum class FailureReason {
    unknown,
    notFound,
    noReadPermission,
    noWritePermission,
    noPermission, // reading or writing, not known which
    isFolder,
    notRegularFile,
    notLocalFile,
    emptyFile,
    unsupportedFormat,
    notAudio,
    damaged,
    diskFull,
    readOnlyDisk,
    diskError,
    outOfMemory,
};

// The Vietnamese reason, lower case, e.g. "ổ đĩa đã đầy".
std::string_view reasonText(FailureReason reason);

// The reason for an errno value; unknown for values without one of their own.
FailureReason reasonFromErrno(int error);

// Why a path cannot be read as a file (missing, a folder, not a regular file,
// no permission to read, empty), or nothing when it can be opened for reading.
// Asked before a library opens the file: their texts for these cases say
// nothing a person can act on.
std::optional<FailureReason> unreadableFileReason(const std::filesystem::path& path);

} // namespace slideengine
