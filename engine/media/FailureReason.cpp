// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/media/FailureReason.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "engine/util/FileUrl.h"

namespace slideengine {

// Names file failures as a fixed set of reasons and puts each reason into a short Vietnamese
// phrase. unreadableFileReason probes a path in steps, from its kind to opening it to its size,
// and hands system errors it does not judge itself to reasonFromErrno. reasonText then supplies
// the words; its views point at string literals, so they stay valid for the whole run.
std::string_view reasonText(FailureReason reason) {
    switch (reason) {
    case FailureReason::unknown:
        return "lỗi không xác định";
    case FailureReason::notFound:
        return "không tìm thấy file";
    case FailureReason::noReadPermission:
        return "không có quyền đọc file";
    case FailureReason::noWritePermission:
        return "không có quyền ghi file";
    case FailureReason::noPermission:
        return "không có quyền truy cập file";
    case FailureReason::isFolder:
        return "đây là thư mục, không phải file";
    case FailureReason::notRegularFile:
        return "không phải file thường";
    case FailureReason::notLocalFile:
        return "không phải file trên máy này";
    case FailureReason::emptyFile:
        return "file rỗng";
    case FailureReason::unsupportedFormat:
        return "định dạng không được hỗ trợ";
    case FailureReason::notAudio:
        return "không phải file âm thanh";
    case FailureReason::damaged:
        return "file bị hỏng hoặc không đầy đủ";
    case FailureReason::diskFull:
        return "ổ đĩa đã đầy";
    case FailureReason::readOnlyDisk:
        return "ổ đĩa chỉ cho phép đọc";
    case FailureReason::diskError:
        return "lỗi đọc ghi ổ đĩa";
    case FailureReason::outOfMemory:
        return "không đủ bộ nhớ";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new reason lacks its text.
    return "lỗi không xác định";
}

FailureReason reasonFromErrno(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return FailureReason::notFound;
    case EACCES:
    // errno does not tell whether reading or writing was refused, hence the general reason; a
    // caller that knows which narrows it, as unreadableFileReason does.
    case EPERM:
        return FailureReason::noPermission;
    case EISDIR:
        return FailureReason::isFolder;
    case ENOSPC:
    case EDQUOT:
        return FailureReason::diskFull;
    case EROFS:
        return FailureReason::readOnlyDisk;
    case EIO:
        return FailureReason::diskError;
    case ENOMEM:
        return FailureReason::outOfMemory;
    default:
        return FailureReason::unknown;
    }
}

std::optional<FailureReason> unreadableFileReason(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    // A missing path gives notFound whether or not status() also sets error. Other errors go
    // through the mapping: ENOTDIR still ends as notFound, while EACCES from a parent folder
    // becomes noPermission.
    if (error || !fs::exists(status))
        return error && error != std::errc::no_such_file_or_directory ? reasonFromErrno(error.value())
                                                                      : FailureReason::notFound;
    if (fs::is_directory(status)) return FailureReason::isFolder;
    // Has to come before open(): opening a FIFO for reading would wait until a writer appears.
    if (!isRegularFile(path)) return FailureReason::notRegularFile;
    // Opening a regular file does not block; it is what tells a missing permission.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == EACCES || errno == EPERM ? FailureReason::noReadPermission : reasonFromErrno(errno);
    ::close(fd);
    // file_size() runs before error is tested. A failed size query does not count against the
    // file, which has just been opened successfully.
    if (fs::file_size(path, error) == 0 && !error) return FailureReason::emptyFile;
    return std::nullopt;
}

} // namespace slideengine
