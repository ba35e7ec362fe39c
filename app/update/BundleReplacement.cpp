// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/update/BundleReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "app/update/BundleManifest.h"
#include "app/update/UpdateArchive.h"
#include "app/update/UpdateError.h"

namespace velmora {

namespace {

// Checks a downloaded archive, unpacks it in a work folder beside the installed bundle and swaps
// the result in. replaceBundle() runs the steps in order, and a helper that finds a problem stops
// it by throwing. The signature is tested before anything on disk changes, and the target stays
// untouched until swapBundle(). The work folder also receives the old bundle, so its removal at
// the end clears both the leftovers and the replaced version.
const std::string kWorkPrefix = ".velmora-update-";

std::string systemReason(int error) {
    return std::generic_category().message(error);
}

// Owns one descriptor. Copying is deleted because two owners would close the same number twice.
// The result of a failed open is held too, so get() must be tested before use.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }
    // Closes now and reports whether that worked (a write may fail only here).
    bool close() {
        const int fd = m_fd;
        // Cleared before the call so that the destructor does not close the number again, even
        // after a failure; it could by then belong to another file.
        m_fd = -1;
        return ::close(fd) == 0;
    }

  private:
    int m_fd;
};

// remove_all never follows a link: it removes the link itself.
class RemovedOnExit {
  public:
    explicit RemovedOnExit(std::filesystem::path path) : m_path(std::move(path)) {}
    ~RemovedOnExit() {
        // Errors are collected and dropped because an exception leaving a destructor would end the
        // program.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    RemovedOnExit(const RemovedOnExit&) = delete;
    RemovedOnExit& operator=(const RemovedOnExit&) = delete;

  private:
    std::filesystem::path m_path;
};

// What an install killed half-way left beside the bundle.
void removeStaleWorkFolders(const std::filesystem::path& parent) {
    // With an error code, a parent that cannot be opened gives an empty listing, so no cleaning
    // happens and the install goes on.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(parent, error)) {
        if (!entry.path().filename().string().starts_with(kWorkPrefix)) continue;
        std::error_code ignored;
        std::filesystem::remove_all(entry.path(), ignored);
    }
}

void writeWholeFile(const std::filesystem::path& path, const std::string& bytes) {
    // O_CREAT with O_EXCL fails when the name is already taken, even by a link, so no existing
    // file is overwritten.
    FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (file.get() < 0) throw UpdateError("Không ghi được bản cập nhật: " + systemReason(errno));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(file.get(), bytes.data() + done, bytes.size() - done);
        // A signal may interrupt the call before any byte is written, which is no failure. After a
        // short write the loop goes on from done.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw UpdateError("Không ghi được bản cập nhật: " + systemReason(errno));
        done += static_cast<std::size_t>(n);
    }
    if (!file.close()) throw UpdateError("Không ghi được bản cập nhật: " + systemReason(errno));
}

bool isKind(const std::filesystem::path& path, mode_t kind) {
    struct stat info {};
    // lstat looks at the entry itself, so a link to a folder does not count as a folder.
    return ::lstat(path.c_str(), &info) == 0 && (info.st_mode & S_IFMT) == kind;
}

// followLinks: the reference is usually /proc/self/exe, itself a link.
std::optional<std::array<char, 20>> elfHeader(const std::filesystem::path& path, bool followLinks) {
    FileDescriptor file(
        ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (followLinks ? 0 : O_NOFOLLOW)));
    if (file.get() < 0) return std::nullopt;
    // In the ELF layout these bytes run from the identification through the file type to the
    // machine, so a program for another architecture or word size differs here.
    std::array<char, 20> bytes{};
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(file.get(), bytes.data() + done, bytes.size() - done);
        // A file shorter than the header gives none, which checkBundle treats as a mismatch.
        if (n <= 0) return std::nullopt;
        done += static_cast<std::size_t>(n);
    }
    return bytes;
}

// The bundle inside "out": the first real folder by name that holds a regular
// bundle.json (the listing's own order is undefined).
std::filesystem::path findBundle(const std::filesystem::path& out) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(out, error))
        names.push_back(entry.path().filename());
    if (error) throw UpdateError("Không đọc được bản cập nhật đã mở: " + error.message());
    std::sort(names.begin(), names.end());
    for (const auto& name : names)
        if (isKind(out / name, S_IFDIR) && isKind(out / name / "bundle.json", S_IFREG)) return out / name;
    throw DamagedUpdate("no bundle at the top of the archive");
}

void checkBundle(const std::filesystem::path& bundle, const slideengine::AppRelease& release,
                 const ReplacementOptions& options) {
    const auto manifest = readBundleManifest(bundle);
    if (!manifest) throw DamagedUpdate("unreadable bundle.json");
    // The manifest's fields are optional, and an empty optional differs from every string, so a
    // missing identifier or version is refused as well.
    if (manifest->identifier != options.identifier) throw DamagedUpdate("another identifier");
    if (manifest->version != release.version) throw DamagedUpdate("another version than the release's");

    const auto executable = bundle / "bin" / "velmora";
    struct stat info {};
    if (::lstat(executable.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || !(info.st_mode & S_IXUSR))
        throw DamagedUpdate("bin/velmora is not a regular executable");
    const auto ours = elfHeader(options.referenceExecutable, true);
    const auto theirs = elfHeader(executable, false);
    if (!ours || !theirs || *ours != *theirs)
        throw DamagedUpdate("bin/velmora is not a program for this system");
}

} // namespace

void replaceBundle(const std::filesystem::path& target, const std::string& archive,
                   const slideengine::AppRelease& release, const std::string& publicKey,
                   const ReplacementOptions& options) {
    // The bytes verified here are the same ones written to the work folder later; nothing is read
    // back from the download.
    if (!release.verifies(archive, publicKey)) throw UpdateError("Chữ ký bản cập nhật không khớp");
    checkUpdateArchive(archive, options.limits);

    const auto parent = target.parent_path();
    removeStaleWorkFolders(parent);
    // mkdtemp replaces the X's in place, so it needs a writable buffer, which afterwards holds the
    // real folder name.
    std::string pattern = (parent / (kWorkPrefix + "XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        throw UpdateError("Không tạo được thư mục tạm để cập nhật: " + systemReason(errno));
    const std::filesystem::path work = pattern;
    // Must be a named object: a temporary would be destroyed at the end of the statement and take
    // the folder with it.
    const RemovedOnExit cleanup(work);

    writeWholeFile(work / "update.zip", archive);
    unpackUpdateArchive(work / "update.zip", work / "out", options.limits);
    const auto bundle = findBundle(work / "out");
    checkBundle(bundle, release, options);

    FileDescriptor folder(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) throw UpdateError("Không thay được bản đang cài: " + systemReason(errno));
    const std::string workName = work.filename();
    // Names are relative to the parent's descriptor, such as ".velmora-update-Ab12Cd/out/Velmora".
    // After an exchange the old bundle lies there, after the fallback in "old"; cleanup removes
    // both places.
    swapBundle(folder.get(), workName + "/out/" + bundle.filename().string(), target.filename(),
               workName + "/old", options.swap);
}

} // namespace velmora
