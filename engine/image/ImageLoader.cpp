// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/image/ImageLoader.h"

#include "engine/image/ExifDate.h"
#include "engine/image/NameOrder.h"
#include "engine/image/detail/Vips.h"
#include "engine/util/FileUrl.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <numeric>
#include <system_error>

namespace slideengine::ImageLoader {

namespace fs = std::filesystem;

namespace {

// The local path of a photo that may be opened: a regular file behind a local
// file URL. A FIFO or device would block or stream forever once opened.
std::optional<fs::path> openablePath(const std::string& url) {
    std::optional<fs::path> path = localPathFromUrl(url);
    if (!path || !isRegularFile(*path)) return std::nullopt;
    return path;
}

bool loaderIs(VipsImage* image, const char* prefix) {
    const char* loader = nullptr;
    if (vips_image_get_typeof(image, VIPS_META_LOADER) == 0 ||
        vips_image_get_string(image, VIPS_META_LOADER, &loader) != 0 || !loader)
        return false;
    return std::strncmp(loader, prefix, std::strlen(prefix)) == 0;
}

// libvips gives no EXIF block for TIFF files: their dates are tags of the file itself.
bool isTiff(VipsImage* image) {
    return loaderIs(image, "tiffload");
}

// libheif turns HEIF images upright itself; the EXIF orientation they may
// carry as well must not be applied a second time.
bool isHeif(VipsImage* image) {
    return loaderIs(image, "heifload");
}

vips::ImagePtr openHeader(const fs::path& path) {
    vips::ImagePtr image(vips_image_new_from_file(path.c_str(), "access", VIPS_ACCESS_SEQUENTIAL, nullptr));
    if (!image) vips::clearError();
    return image;
}

// The buffer is shared by every thread: a line may hold another decode's words too.
void logAndClearError(const fs::path& path) {
    const char* text = vips_error_buffer();
    if (text && *text) std::fprintf(stderr, "[image] %s: %s", path.c_str(), text);
    vips::clearError();
}

std::optional<double> modificationDate(const fs::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    return exifdate::fromUnixTime(static_cast<long long>(status.st_mtim.tv_sec), status.st_mtim.tv_nsec);
}

std::string fileName(const std::string& url) {
    if (std::optional<fs::path> path = localPathFromUrl(url)) return path->filename().string();
    size_t slash = url.find_last_of('/');
    return slash == std::string::npos ? url : url.substr(slash + 1);
}

// The decoded photo as 8-bit sRGB RGBA.
std::optional<Image8> toImage8(vips::ImagePtr current) {
    VipsImage* next = nullptr;
    if (current->Type != VIPS_INTERPRETATION_sRGB || current->BandFmt != VIPS_FORMAT_UCHAR) {
        if (vips_colourspace(current.get(), &next, VIPS_INTERPRETATION_sRGB, nullptr) != 0)
            return std::nullopt;
        current.reset(next);
    }
    if (current->BandFmt != VIPS_FORMAT_UCHAR) {
        if (vips_cast(current.get(), &next, VIPS_FORMAT_UCHAR, nullptr) != 0) return std::nullopt;
        current.reset(next);
    }
    if (current->Bands == 3) {
        if (vips_bandjoin_const1(current.get(), &next, 255.0, nullptr) != 0) return std::nullopt;
        current.reset(next);
    } else if (current->Bands > 4) {
        if (vips_extract_band(current.get(), &next, 0, "n", 4, nullptr) != 0) return std::nullopt;
        current.reset(next);
    }
    if (current->Bands != 4) return std::nullopt;

    // libvips computes the pixels straight into the image's own buffer.
    Image8 out(current->Xsize, current->Ysize);
    vips::ImagePtr target(vips_image_new_from_memory(out.pixels.data(), out.pixels.size(), out.width,
                                                     out.height, 4, VIPS_FORMAT_UCHAR));
    if (!target || vips_image_write(current.get(), target.get()) != 0) return std::nullopt;
    return out;
}

std::optional<Image8> decodeBounded(const fs::path& path, int maxPixelSize) {
    vips::ImagePtr header = openHeader(path);
    if (!header) return std::nullopt;
    // Convert from the embedded profile when there is one; without one the
    // pixels are taken as sRGB already and no profile round trip is paid.
    const bool hasProfile = vips_image_get_typeof(header.get(), VIPS_META_ICC_NAME) != 0;
    // (libvips 8.14 knows the option as export_profile; later versions keep the name.)
    const char* profileOption = hasProfile ? "export_profile" : nullptr;

    VipsImage* thumbnail = nullptr;
    int result = 0;
    if (isHeif(header.get())) {
        // Loaded explicitly without "thumbnail": a HEIF file's stored preview
        // would otherwise be taken whenever it is large enough.
        vips::ImagePtr full(vips_image_new_from_file(path.c_str(), "access", VIPS_ACCESS_SEQUENTIAL,
                                                     "thumbnail", FALSE, "fail_on", VIPS_FAIL_ON_TRUNCATED,
                                                     nullptr));
        if (!full) return std::nullopt;
        std::lock_guard lock(vips::programLock());
        result = vips_thumbnail_image(full.get(), &thumbnail, maxPixelSize, "height", maxPixelSize, "size",
                                      VIPS_SIZE_DOWN, "no_rotate", TRUE, profileOption, "srgb", nullptr);
    } else {
        // Opens the file itself so that JPEG can be decoded at 1/2, 1/4 or 1/8
        // scale; turns the result upright by its EXIF orientation. A file that
        // ends early fails: its missing rows would be exported as grey.
        header.reset();
        std::lock_guard lock(vips::programLock());
        result =
            vips_thumbnail(path.c_str(), &thumbnail, maxPixelSize, "height", maxPixelSize, "size",
                           VIPS_SIZE_DOWN, "fail_on", VIPS_FAIL_ON_TRUNCATED, profileOption, "srgb", nullptr);
    }
    if (result != 0 || !thumbnail) return std::nullopt;
    std::optional<Image8> image = toImage8(vips::ImagePtr(thumbnail));
    if (image && std::max(image->width, image->height) > maxPixelSize) return std::nullopt;
    return image;
}

} // namespace

const std::set<std::string>& supportedExtensions() {
    static const std::set<std::string> extensions{"jpg",  "jpeg", "png",  "heic",
                                                  "heif", "tif",  "tiff", "webp"};
    return extensions;
}

std::vector<std::string> listImages(const std::string& folderUrl) {
    std::optional<fs::path> folder = localPathFromUrl(folderUrl);
    if (!folder)
        throw fs::filesystem_error("not a local file URL", fs::path(folderUrl),
                                   std::make_error_code(std::errc::invalid_argument));
    std::vector<std::string> urls;
    for (const fs::directory_entry& entry : fs::directory_iterator(*folder)) {
        std::string name = entry.path().filename().string();
        if (name.empty() || name.front() == '.') continue;
        std::string extension = entry.path().extension().string();
        if (extension.size() < 2) continue;
        extension.erase(0, 1);
        std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) {
            return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        });
        if (supportedExtensions().count(extension)) urls.push_back(fileUrlFromPath(entry.path()));
    }
    return urls;
}

std::optional<ImageInfo> info(const std::string& url) {
    try {
        std::optional<fs::path> path = openablePath(url);
        if (!path || !vips::ensureStarted()) return std::nullopt;
        vips::ImagePtr header = openHeader(*path);
        if (!header) return std::nullopt;

        double width = vips_image_get_width(header.get());
        double height = vips_image_get_height(header.get());
        if (width <= 0 || height <= 0) return std::nullopt;
        if (!isHeif(header.get())) {
            int orientation = vips_image_get_orientation(header.get());
            if (orientation >= 5 && orientation <= 8) std::swap(width, height);
        }

        std::optional<double> captureDate;
        const void* exif = nullptr;
        size_t exifSize = 0;
        if (isTiff(header.get()))
            captureDate = exifdate::tiffCaptureDate(*path);
        else if (vips_image_get_typeof(header.get(), VIPS_META_EXIF_NAME) &&
                 vips_image_get_blob(header.get(), VIPS_META_EXIF_NAME, &exif, &exifSize) == 0)
            captureDate = exifdate::captureDate(exif, exifSize);

        ImageInfo result;
        result.url = url;
        result.pixelSize = Size{width, height};
        result.captureDate = captureDate;
        result.fileDate = modificationDate(*path);
        return result;
    } catch (const std::exception&) {
        vips::clearError();
        return std::nullopt;
    }
}

std::vector<ImageInfo> sorted(std::vector<ImageInfo> infos, ImageOrder order) {
    // One collation key per record instead of one per comparison.
    std::vector<std::string> keys;
    keys.reserve(infos.size());
    for (const ImageInfo& record : infos)
        keys.push_back(nameorder::sortKey(fileName(record.url)));

    std::vector<size_t> indices(infos.size());
    std::iota(indices.begin(), indices.end(), size_t{0});
    auto dateKey = [&](size_t i) -> std::optional<double> {
        return infos[i].captureDate ? infos[i].captureDate : infos[i].fileDate;
    };
    std::stable_sort(indices.begin(), indices.end(), [&](size_t a, size_t b) {
        if (order == ImageOrder::date) {
            std::optional<double> da = dateKey(a), db = dateKey(b);
            // An absent date is the distant past: before every real date.
            if (da != db) return !da || (db && *da < *db);
        }
        return keys[a] < keys[b];
    });

    std::vector<ImageInfo> out;
    out.reserve(infos.size());
    for (size_t i : indices)
        out.push_back(std::move(infos[i]));
    return out;
}

std::optional<Image8> loadDownsampled(const std::string& url, int maxPixelSize) {
    try {
        if (maxPixelSize < 1) return std::nullopt;
        std::optional<fs::path> path = openablePath(url);
        if (!path || !vips::ensureStarted()) return std::nullopt;
        std::optional<Image8> image = decodeBounded(*path, maxPixelSize);
        if (!image) logAndClearError(*path);
        return image;
    } catch (const std::exception&) {
        vips::clearError();
        return std::nullopt;
    }
}

FailureReason unreadableReason(const std::string& url) {
    const std::optional<fs::path> path = localPathFromUrl(url);
    if (!path) return FailureReason::notLocalFile;
    if (const auto reason = unreadableFileReason(*path)) return *reason;
    if (!vips::ensureStarted()) return FailureReason::unknown;
    // Only the first bytes are read to name a loader.
    const bool known = vips_foreign_find_load(path->c_str()) != nullptr;
    vips::clearError();
    return known ? FailureReason::damaged : FailureReason::unsupportedFormat;
}

} // namespace slideengine::ImageLoader
