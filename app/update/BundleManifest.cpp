// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/update/BundleManifest.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

namespace velmora {

namespace {

// Reads bundle.json and accepts it only when its file type, size and content fit.
// readBundleManifest() takes the text from readSmallRegularFile(), parses it without exceptions
// and picks the two keys with optionalString(), which clears a shared flag on a value of the wrong
// type. A missing key leaves its field empty, while a wrong type rejects the whole manifest.
constexpr off_t kManifestByteLimit = 64 * 1024;

std::optional<std::string> readSmallRegularFile(const std::filesystem::path& path) {
    // O_NONBLOCK keeps the open from hanging on a FIFO. Type and size are then asked of the
    // descriptor, so they describe the very file that is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> text;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kManifestByteLimit) {
        std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            // An error or a file that has shrunk ends the loop early; the text is then dropped,
            // not returned cut short.
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        if (done == bytes.size()) text = std::move(bytes);
    }
    ::close(fd);
    return text;
}

std::optional<std::string> optionalString(const nlohmann::json& object, const char* key, bool& valid) {
    const auto it = object.find(key);
    if (it == object.end()) return std::nullopt;
    if (!it->is_string()) {
        valid = false;
        return std::nullopt;
    }
    return it->get<std::string>();
}

} // namespace

std::optional<BundleManifest> readBundleManifest(const std::filesystem::path& bundle) {
    const auto text = readSmallRegularFile(bundle / "bundle.json");
    if (!text) return std::nullopt;
    const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_object()) return std::nullopt; // also a parse failure, which is discarded
    bool valid = true;
    BundleManifest manifest{optionalString(json, "identifier", valid),
                            optionalString(json, "version", valid)};
    if (!valid) return std::nullopt;
    return manifest;
}

} // namespace velmora
