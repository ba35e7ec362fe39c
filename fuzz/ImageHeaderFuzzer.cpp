// SPDX-License-Identifier: GPL-3.0-or-later
// Photo headers as the photo browser reads them, from any bytes: the first
// byte picks the file's extension, the rest is the file. ImageLoader::info
// never throws and never reports a size it does not have.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/image/ImageLoader.h"
#include "engine/util/FileUrl.h"

namespace {

const std::filesystem::path& folder() {
    static const std::filesystem::path path = [] {
        const char* shm = "/dev/shm";
        const std::filesystem::path base = std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path();
        auto p = base / ("velmora-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(p);
        std::atexit([] { std::filesystem::remove_all(folder()); });
        return p;
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    static const char* const extensions[] = {"jpg", "png", "tif", "webp", "heic"};
    const std::filesystem::path file = folder() / (std::string("photo.") + extensions[data[0] % 5]);
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
        if (!out) return 0;
    }
    const auto info = slideengine::ImageLoader::info(slideengine::fileUrlFromPath(file));
    if (info && !(info->pixelSize.width > 0 && info->pixelSize.height > 0)) __builtin_trap();
    std::filesystem::remove(file);
    return 0;
}
