// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/update/InstallTarget.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "app/update/BundleManifest.h"
#include "app/update/UpdateError.h"

namespace velmora {

namespace {

// Finds the running bundle and decides whether it may be replaced. checkInstallTarget() normalises
// the path, then refuses by location, by manifest and by write permission, in that order, so the
// first reason that applies gives the message.
bool isUnderUsr(const std::filesystem::path& path) {
    if (!path.is_absolute()) return false;
    // The first element of an absolute path is the root, so the second is compared, as a whole
    // name: "/usr/lib" matches, "/usrlocal" does not.
    auto part = path.begin();
    return ++part != path.end() && *part == "usr";
}

std::filesystem::path withoutTrailingSeparator(std::filesystem::path path) {
    path = path.lexically_normal();
    // "/opt/Velmora/" has an empty filename, and its parent would be "/opt/Velmora" instead of
    // "/opt".
    if (path.filename().empty() && path.has_parent_path() && path != path.root_path())
        path = path.parent_path();
    return path;
}

} // namespace

std::filesystem::path runningBundle() {
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return executable.parent_path().parent_path();
}

std::filesystem::path checkInstallTarget(const std::filesystem::path& bundle, const std::string& identifier) {
    const auto target = withoutTrailingSeparator(std::filesystem::absolute(bundle));
    std::error_code error;
    const auto real = std::filesystem::weakly_canonical(target, error);

    struct statvfs volume {};
    const bool readOnly = ::statvfs(target.c_str(), &volume) == 0 && (volume.f_flag & ST_RDONLY) != 0;
    // The resolved path is tested too, to catch a link that leads into /usr; the unresolved one is
    // returned.
    if (readOnly || std::getenv("APPIMAGE") || isUnderUsr(target) || (!error && isUnderUsr(real)))
        throw UpdateError("App không chạy từ thư mục cài đặt ghi được (như ~/.local/opt/Velmora) nên không "
                          "tự cập nhật được");

    const auto manifest = readBundleManifest(target);
    if (!manifest || manifest->identifier != identifier)
        throw UpdateError("Bản chạy thử không tự cập nhật được");

    const auto parent = target.parent_path();
    // Replacing a bundle renames entries in its parent, so that folder must be writable.
    if (::access(parent.c_str(), W_OK) != 0) throw UpdateError("Không có quyền ghi vào " + parent.string());
    return target;
}

} // namespace velmora
