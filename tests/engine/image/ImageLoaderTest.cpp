// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/image/ImageLoader.h"

#include "engine/image/ExifDate.h"
#include "engine/image/detail/Vips.h"
#include "engine/util/FileUrl.h"
#include "tests/engine/image/LocalTimeZone.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestAssets.h"

#include <gtest/gtest.h>
#include <libheif/heif.h>
#include <tiffio.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <thread>

namespace slideengine {
namespace {

namespace fs = std::filesystem;
using velmora::test::TempDir;
using namespace std::string_literals;

// Exercises the listing, header reading, bounded decoding and sorting of ImageLoader, mostly on
// files generated in a temporary directory. Raw pixels are wrapped as a libvips image, given an
// orientation, profile and EXIF strings by save(), written, and read back through a file URL.
// Results are judged by sampling pixels within a tolerance. The orientation tests rest on
// displayed() and quadrant(), which state the expected picture without using the loader. Calls
// that could hang on a FIFO run on a second thread with a time limit.
struct Rgb {
    int r, g, b;
};

constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255};

// The upright picture used to check orientation: one colour per quadrant.
Rgb quadrant(int x, int y, int width, int height) {
    bool right = x >= width / 2, bottom = y >= height / 2;
    return bottom ? (right ? kWhite : kBlue) : (right ? kGreen : kRed);
}

// Where a stored pixel is shown under each EXIF orientation (stored size w x h).
void displayed(int orientation, int sx, int sy, int w, int h, int& dx, int& dy) {
    // w and h are the stored size; for 5 to 8 the result lies in a picture of h x w. Under
    // orientation 6 a stored 4 x 3 picture has its pixel (0, 0) shown at (2, 0), the top right
    // corner of the 3 x 4 result. Values outside 2 to 8 leave the position unchanged.
    switch (orientation) {
    case 2:
        dx = w - 1 - sx;
        dy = sy;
        break;
    case 3:
        dx = w - 1 - sx;
        dy = h - 1 - sy;
        break;
    case 4:
        dx = sx;
        dy = h - 1 - sy;
        break;
    case 5:
        dx = sy;
        dy = sx;
        break;
    case 6:
        dx = h - 1 - sy;
        dy = sx;
        break;
    case 7:
        dx = h - 1 - sy;
        dy = w - 1 - sx;
        break;
    case 8:
        dx = sy;
        dy = w - 1 - sx;
        break;
    default:
        dx = sx;
        dy = sy;
        break;
    }
}

struct PhotoOptions {
    int orientation = 1;
    std::vector<std::pair<std::string, std::string>> exifStrings; // vips field name, value
    // Borrowed, so the text must outlive the options; null means neither conversion nor profile.
    const char* profile = nullptr;                                // convert from sRGB to this and embed it
};

vips::ImagePtr imageFromBytes(const std::vector<uint8_t>& bytes, int width, int height, int bands) {
    // libvips must be running before the first call to it. The vector has to hold exactly width x
    // height x bands bytes; they are copied, so the caller may drop it afterwards.
    EXPECT_TRUE(vips::ensureStarted());
    vips::ImagePtr image(
        vips_image_new_from_memory_copy(bytes.data(), bytes.size(), width, height, bands, VIPS_FORMAT_UCHAR));
    EXPECT_NE(image, nullptr);
    return image;
}

// Takes over the image. A failed ASSERT leaves this function only, so the calling test carries on
// and fails later at the file it cannot read.
void save(vips::ImagePtr image, const fs::path& path, const PhotoOptions& options = {}) {
    VipsImage* out = nullptr;
    if (options.profile) {
        // Raw pixels carry no profile, so sRGB is named as the source explicitly. Replacing the
        // pointer afterwards is fine because a libvips image keeps its own reference to its input.
        ASSERT_EQ(vips_icc_transform(image.get(), &out, options.profile, "input_profile", "srgb", nullptr), 0)
            << vips_error_buffer();
        image.reset(out);
    }
    // Metadata may be changed only on an image that nobody else shares, so it is set on a copy.
    ASSERT_EQ(vips_copy(image.get(), &out, nullptr), 0);
    image.reset(out);
    vips_image_set_int(image.get(), VIPS_META_ORIENTATION, options.orientation);
    for (const auto& [field, value] : options.exifStrings)
        vips_image_set_string(image.get(), field.c_str(), value.c_str());
    // libvips picks the format from the file extension, so the path given by a test also decides
    // the encoder.
    ASSERT_EQ(vips_image_write_to_file(image.get(), path.c_str(), nullptr), 0) << vips_error_buffer();
}

// The quadrant picture as stored under an EXIF orientation: a viewer applying
// the orientation shows it upright, w x h.
vips::ImagePtr storedQuadrants(int w, int h, int orientation) {
    // Orientations 5 to 8 include a quarter turn, so the stored sides are exchanged: a picture
    // shown as 80 x 60 is stored as 60 x 80.
    bool swapped = orientation >= 5 && orientation <= 8;
    int sw = swapped ? h : w, sh = swapped ? w : h;
    std::vector<uint8_t> rgb(static_cast<size_t>(sw) * sh * 3);
    for (int sy = 0; sy < sh; ++sy)
        for (int sx = 0; sx < sw; ++sx) {
            int dx = 0, dy = 0;
            // Works backwards: for each stored pixel it finds the place where a viewer shows it
            // and takes the colour that belongs there. displayed() needs the stored size and
            // quadrant() the shown size; mixing them up would spoil orientations 5 to 8.
            displayed(orientation, sx, sy, sw, sh, dx, dy);
            Rgb c = quadrant(dx, dy, w, h);
            uint8_t* p = &rgb[(static_cast<size_t>(sy) * sw + sx) * 3];
            p[0] = static_cast<uint8_t>(c.r);
            p[1] = static_cast<uint8_t>(c.g);
            p[2] = static_cast<uint8_t>(c.b);
        }
    return imageFromBytes(rgb, sw, sh, 3);
}

void writeOrientedPhoto(const fs::path& path, int w, int h, const PhotoOptions& options = {}) {
    save(storedQuadrants(w, h, options.orientation), path, options);
}

// The length of pixel sets the band count: 1 is grey, 2 grey with alpha, 3 RGB, 4 RGBA. Width and
// height are the stored size here, not the shown one as in writeOrientedPhoto.
void writeFlatPhoto(const fs::path& path, int w, int h, std::vector<uint8_t> pixel,
                    const PhotoOptions& options = {}) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < w * h; ++i)
        bytes.insert(bytes.end(), pixel.begin(), pixel.end());
    save(imageFromBytes(bytes, w, h, static_cast<int>(pixel.size())), path, options);
}

PhotoOptions oriented(int orientation) {
    PhotoOptions options;
    options.orientation = orientation;
    return options;
}

PhotoOptions withProfile(const char* profile) {
    PhotoOptions options;
    options.profile = profile;
    return options;
}

PhotoOptions withExif(std::vector<std::pair<std::string, std::string>> exifStrings) {
    PhotoOptions options;
    options.exifStrings = std::move(exifStrings);
    return options;
}

std::string url(const fs::path& path) {
    return fileUrlFromPath(path);
}

Rgb pixelAt(const Image8& image, int x, int y) {
    const uint8_t* p = image.row(y) + static_cast<size_t>(x) * 4;
    return {p[0], p[1], p[2]};
}

int alphaAt(const Image8& image, int x, int y) {
    return image.row(y)[static_cast<size_t>(x) * 4 + 3];
}

// Compares channel by channel and returns an assertion result, so a failure prints both colours
// and the tolerance.
testing::AssertionResult near(Rgb actual, Rgb expected, int tolerance) {
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "(" << actual.r << ", " << actual.g << ", " << actual.b << ") is not within " << tolerance
           << " of (" << expected.r << ", " << expected.g << ", " << expected.b << ")";
}

// Expects the quadrant picture, upright, in the image.
void expectUprightQuadrants(const Image8& image) {
    // Samples the centre of each quadrant, away from the borders where JPEG and scaling blend the
    // colours. For 80 x 60 these are (20, 15), (60, 15), (20, 45) and (60, 45).
    const int w = image.width, h = image.height;
    EXPECT_TRUE(near(pixelAt(image, w / 4, h / 4), kRed, 40)) << "top left";
    EXPECT_TRUE(near(pixelAt(image, 3 * w / 4, h / 4), kGreen, 40)) << "top right";
    EXPECT_TRUE(near(pixelAt(image, w / 4, 3 * h / 4), kBlue, 40)) << "bottom left";
    EXPECT_TRUE(near(pixelAt(image, 3 * w / 4, 3 * h / 4), kWhite, 40)) << "bottom right";
}

// Runs a call that must not block on a FIFO. Should it block after all, the
// FIFO is opened for writing and closed, which ends the blocked read, so the
// test fails instead of hanging.
template <typename Call> void expectReturnsPromptly(const fs::path& fifo, Call call) {
    // launch::async forces a thread of its own; a deferred call would never become ready. The
    // future's destructor waits for that thread, so a blocked call has to be released below before
    // this function can return.
    std::future<void> done = std::async(std::launch::async, call);
    if (done.wait_for(std::chrono::seconds(20)) == std::future_status::ready) {
        // get() also rethrows whatever the call threw, so an exception is not lost.
        done.get();
        return;
    }
    ADD_FAILURE() << "the call blocked on " << fifo;
    // Repeated until the call ends, since it may open the FIFO more than once, for instance in
    // info() and again in loadDownsampled().
    while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        // With O_NONBLOCK, opening for writing fails at once while no reader is there, so this
        // loop cannot hang itself.
        int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    }
}

TEST(ImageLoaderListing, KeepsSupportedNamesOfTheFolderItself) {
    TempDir dir;
    // The extension is matched without regard to case. The hidden .cover.jpg, the unsupported .gif
    // and .txt, and names without a real extension, such as plain jpg, must all be missing from
    // the result.
    for (const char* name :
         {"holiday.JPG", "scan.TIFF", "a.jpeg", "b.png", "c.heic", "d.HEIF", "e.tif", "f.webp", "clip.gif",
          ".cover.jpg", "notes.txt", "jpg", "noextension", "trailing."})
        velmora::test::writeFile(dir / name, "x");
    fs::create_directory(dir / "album.jpg");
    // Must not be listed, because the search does not go down into subfolders.
    velmora::test::writeFile(dir / "sub" / "inner.jpg", "x");
    ASSERT_EQ(::mkfifo((dir / "x.jpg").c_str(), 0600), 0);

    std::vector<std::string> names;
    for (const std::string& listed : ImageLoader::listImages(url(dir.path()))) {
        std::optional<fs::path> path = localPathFromUrl(listed);
        ASSERT_TRUE(path.has_value()) << listed;
        EXPECT_EQ(path->parent_path(), dir.path());
        names.push_back(path->filename().string());
    }
    // Sorting first means the test makes no promise about the order in which names are listed.
    std::sort(names.begin(), names.end());
    // Only the name is tested, as documented: the folder album.jpg and the FIFO
    // x.jpg are listed; info() and loadDownsampled() then refuse them.
    EXPECT_EQ(names, (std::vector<std::string>{"a.jpeg", "album.jpg", "b.png", "c.heic", "d.HEIF", "e.tif",
                                               "f.webp", "holiday.JPG", "scan.TIFF", "x.jpg"}));
}

TEST(ImageLoaderListing, FolderErrorsPassThrough) {
    TempDir dir;
    velmora::test::writeFile(dir / "file.jpg", "x");
    // A missing folder, a regular file, a web address and a bare relative path. Listing reports
    // such sources by exception, while info() and loadDownsampled() return an empty result for
    // theirs.
    for (const std::string& folder : {url(dir / "missing"), url(dir / "file.jpg"),
                                      std::string("https://example.com/photos/"), std::string("photos/")}) {
        SCOPED_TRACE(folder);
        EXPECT_THROW(ImageLoader::listImages(folder), fs::filesystem_error);
    }
}

TEST(ImageLoaderListing, ListsPhotosWithUnusualNamesAsUrlsThatReadBack) {
    TempDir dir;
    // Non-ASCII letters, a space, # and % need escaping in a URL: left bare, # would start a
    // fragment and % would look like an escape. The listed URL must lead back to the same file.
    writeOrientedPhoto(dir / "ảnh cưới #1 %.jpg", 40, 30);
    std::vector<std::string> urls = ImageLoader::listImages(url(dir.path()));
    ASSERT_EQ(urls.size(), 1u);
    std::optional<ImageInfo> info = ImageLoader::info(urls[0]);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->url, urls[0]);
    EXPECT_EQ(info->pixelSize, (Size{40, 30}));
}

struct OrientationCase {
    int orientation;
    const char* extension;
};

// The stored pixels are rearranged for each orientation, so the right answer is the same
// throughout: 80 x 60 with red at the top left. JPEG covers all eight values; WebP and TIFF check
// that the tag is honoured there too.
TEST(ImageLoaderOrientation, SizeIsAsShownAndDecodeIsUpright) {
    const OrientationCase cases[] = {{1, "jpg"}, {2, "jpg"}, {3, "jpg"}, {4, "jpg"},  {5, "jpg"},
                                     {6, "jpg"}, {7, "jpg"}, {8, "jpg"}, {3, "webp"}, {8, "tif"}};
    TempDir dir;
    for (const OrientationCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "orientation " << c.orientation << " ." << c.extension);
        fs::path path = dir / ("photo" + std::to_string(c.orientation) + "." + c.extension);
        writeOrientedPhoto(path, 80, 60, oriented(c.orientation));

        std::optional<ImageInfo> info = ImageLoader::info(url(path));
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(info->pixelSize, (Size{80, 60}));

        // The bound is far above 80, so no scaling takes part and a wrong result points at the
        // turning.
        std::optional<Image8> image = ImageLoader::loadDownsampled(url(path), 1000);
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ(image->width, 80);
        EXPECT_EQ(image->height, 60);
        expectUprightQuadrants(*image);
    }
}

TEST(ImageLoaderOrientation, QuarterTurnSwapsTheReportedSize) {
    TempDir dir;
    // Stored 4000 x 3000: orientation 6 is shown 3000 x 4000, orientation 3 is not turned sideways.
    struct Case {
        int orientation;
        Size shown;
        double aspect;
    };
    for (const Case& c : {Case{6, {3000, 4000}, 0.75}, Case{3, {4000, 3000}, 4000.0 / 3000.0}}) {
        fs::path path = dir / ("big" + std::to_string(c.orientation) + ".jpg");
        // The size passed here is the stored one and is not exchanged beforehand, so the reported
        // size must differ from it for orientation 6.
        writeFlatPhoto(path, 4000, 3000, {90, 90, 90}, oriented(c.orientation));
        std::optional<ImageInfo> info = ImageLoader::info(url(path));
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(info->pixelSize, c.shown);
        EXPECT_DOUBLE_EQ(info->aspect(), c.aspect);
    }
}

struct BoundCase {
    const char* file;
    // The size before the orientation is applied; the expected width and height below are those
    // after it.
    int storedWidth, storedHeight, orientation;
    int maxPixelSize;
    int width, height; // expected
};

TEST(ImageLoaderDecode, LongerSideIsBoundedAndNeverEnlarged) {
    // The shorter side follows the ratio: a bound of 37 gives 300 x 37 / 400 = 27.75, so about 28,
    // and a bound of 1 gives 0.75, which must become 1 and not 0. b.jpg is stored 400 x 300 but
    // shown 300 x 400, so a bound of 200 gives 150 x 200.
    const BoundCase cases[] = {
        {"a.jpg", 400, 300, 1, 1000, 400, 300}, {"a.jpg", 400, 300, 1, 400, 400, 300},
        {"a.jpg", 400, 300, 1, 200, 200, 150},  {"a.jpg", 400, 300, 1, 100, 100, 75},
        {"a.jpg", 400, 300, 1, 37, 37, 28},     {"a.jpg", 400, 300, 1, 1, 1, 1},
        {"b.jpg", 400, 300, 6, 200, 150, 200},  {"c.png", 300, 600, 1, 150, 75, 150},
        {"d.tif", 300, 300, 1, 64, 64, 64},     {"e.webp", 500, 200, 1, 250, 250, 100},
    };
    TempDir dir;
    for (const BoundCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " at " << c.maxPixelSize);
        fs::path path = dir / c.file;
        // The a.jpg rows share one file, written by the first of them, so they must agree on
        // stored size and orientation.
        if (!fs::exists(path))
            writeFlatPhoto(path, c.storedWidth, c.storedHeight, {30, 120, 200}, oriented(c.orientation));
        std::optional<Image8> image = ImageLoader::loadDownsampled(url(path), c.maxPixelSize);
        ASSERT_TRUE(image.has_value());
        EXPECT_LE(std::max(image->width, image->height), c.maxPixelSize);
        // One pixel of rounding is allowed either way, but the check above still keeps the longer
        // side within the bound.
        EXPECT_NEAR(image->width, c.width, 1);
        EXPECT_NEAR(image->height, c.height, 1);
        // Four bytes per pixel with no padding between rows. It is an assertion because the pixel
        // reads below depend on that size.
        ASSERT_EQ(image->pixels.size(), static_cast<size_t>(image->width) * image->height * 4);
        EXPECT_TRUE(near(pixelAt(*image, image->width / 2, image->height / 2), {30, 120, 200}, 6));
        EXPECT_EQ(alphaAt(*image, 0, 0), 255);
    }
}

TEST(ImageLoaderDecode, GivesStraightAlphaSrgbRgbaForEveryPixelLayout) {
    struct Case {
        const char* file;
        std::vector<uint8_t> pixel;
        Rgb colour;
        int alpha;
    };
    // Straight alpha means that colour is not multiplied by opacity: with alpha 64 a premultiplied
    // 250 would read about 63, far outside the tolerance. Grey must be spread over three channels,
    // and files without alpha must come out opaque.
    const Case cases[] = {
        {"grey.png", {128}, {128, 128, 128}, 255},
        {"grey-alpha.png", {200, 128}, {200, 200, 200}, 128},
        {"rgba.png", {250, 100, 20, 64}, {250, 100, 20}, 64},
        {"rgb.jpg", {250, 100, 20}, {250, 100, 20}, 255},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        writeFlatPhoto(dir / c.file, 64, 48, c.pixel);
        // Halving the size sends each layout through the scaler as well; on a flat picture that
        // must not change colour or alpha.
        std::optional<Image8> image = ImageLoader::loadDownsampled(url(dir / c.file), 32);
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ(image->width, 32);
        EXPECT_EQ(image->height, 24);
        EXPECT_TRUE(near(pixelAt(*image, 16, 12), c.colour, 4));
        EXPECT_NEAR(alphaAt(*image, 16, 12), c.alpha, 1);
    }
}

TEST(ImageLoaderDecode, ConvertsFromTheEmbeddedProfileToSrgb) {
    // Pure sRGB red stored in Display P3 numbers is about (234, 51, 35): shown
    // without colour management it would come out visibly wrong.
    struct Case {
        const char* file;
        const char* profile;
        int tolerance;
    };
    TempDir dir;
    // The tolerance follows the format: PNG is lossless, JPEG adds coding error, and CMYK inks
    // cannot reproduce pure sRGB red closely.
    for (const Case& c : {Case{"p3.jpg", "p3", 8}, Case{"p3.png", "p3", 3}, Case{"cmyk.jpg", "cmyk", 40}}) {
        SCOPED_TRACE(c.file);
        writeFlatPhoto(dir / c.file, 64, 64, {255, 0, 0}, withProfile(c.profile));
        std::optional<Image8> image = ImageLoader::loadDownsampled(url(dir / c.file), 32);
        ASSERT_TRUE(image.has_value());
        EXPECT_TRUE(near(pixelAt(*image, 16, 16), kRed, c.tolerance));
    }
}

// A HEIC file whose main image is red and whose stored preview is blue.
void writeHeifWithBluePreview(const fs::path& path) {
    auto plane = [](int size, Rgb colour) {
        heif_image* image = nullptr;
        heif_image_create(size, size, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image);
        heif_image_add_plane(image, heif_channel_interleaved, size, size, 8);
        int stride = 0;
        uint8_t* data = heif_image_get_plane(image, heif_channel_interleaved, &stride);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Rows are addressed by the stride libheif reports, which may be larger than size
                // x 3.
                uint8_t* p = data + y * stride + x * 3;
                p[0] = static_cast<uint8_t>(colour.r);
                p[1] = static_cast<uint8_t>(colour.g);
                p[2] = static_cast<uint8_t>(colour.b);
            }
        return image;
    };
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    ASSERT_EQ(heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code,
              heif_error_Ok);
    heif_image* main = plane(256, kRed);
    heif_image* preview = plane(256, kBlue); // scaled down to 128 by the encoder
    heif_image_handle* handle = nullptr;
    // The main image is encoded first because the thumbnail call needs its handle to attach the
    // preview to.
    EXPECT_EQ(heif_context_encode_image(context, main, encoder, nullptr, &handle).code, heif_error_Ok);
    heif_image_handle* previewHandle = nullptr;
    heif_error e =
        heif_context_encode_thumbnail(context, preview, handle, encoder, nullptr, 128, &previewHandle);
    EXPECT_EQ(e.code, heif_error_Ok) << e.message;
    EXPECT_EQ(heif_context_write_to_file(context, path.c_str()).code, heif_error_Ok);
    // These are plain C objects without destructors, so each one is released by hand.
    heif_image_handle_release(previewHandle);
    heif_image_handle_release(handle);
    heif_image_release(preview);
    heif_image_release(main);
    heif_encoder_release(encoder);
    heif_context_free(context);
}

TEST(ImageLoaderDecode, DecodesTheFullImageNeverTheStoredPreview) {
    TempDir dir;
    writeHeifWithBluePreview(dir / "preview.heic");
    std::optional<ImageInfo> info = ImageLoader::info(url(dir / "preview.heic"));
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->pixelSize, (Size{256, 256}));
    // Bounds of 64 and 128 could be served from the 128 pixel preview, so blue at those sizes
    // would reveal the shortcut. At 256 only the main image is large enough.
    for (int maxPixelSize : {64, 128, 256}) {
        SCOPED_TRACE(maxPixelSize);
        std::optional<Image8> image = ImageLoader::loadDownsampled(url(dir / "preview.heic"), maxPixelSize);
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ(image->width, maxPixelSize);
        EXPECT_TRUE(near(pixelAt(*image, maxPixelSize / 2, maxPixelSize / 2), kRed, 30));
    }
}

TEST(ImageLoaderDecode, HeifIsNotTurnedASecondTime) {
    // libheif has already applied the container's rotation; an EXIF
    // orientation inside the file must not turn the picture again.
    TempDir dir;
    // The pixels are written upright while the tag says 6. Applying the tag would give 64 x 96 and
    // move the colours.
    save(storedQuadrants(96, 64, 1), dir / "upright.heic", oriented(6));
    std::optional<ImageInfo> info = ImageLoader::info(url(dir / "upright.heic"));
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->pixelSize, (Size{96, 64}));
    std::optional<Image8> image = ImageLoader::loadDownsampled(url(dir / "upright.heic"), 96);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 96);
    EXPECT_EQ(image->height, 64);
    expectUprightQuadrants(*image);
}

TEST(ImageLoaderDecode, ConcurrentCallsAgree) {
    TempDir dir;
    writeOrientedPhoto(dir / "shared.jpg", 640, 480, oriented(6));
    // Decoded once before any thread starts, as the value the others are measured against.
    std::optional<Image8> reference = ImageLoader::loadDownsampled(url(dir / "shared.jpg"), 200);
    ASSERT_TRUE(reference.has_value());
    std::vector<std::future<bool>> runs;
    for (int i = 0; i < 8; ++i)
        runs.push_back(std::async(std::launch::async, [&] {
            for (int j = 0; j < 5; ++j) {
                std::optional<Image8> image = ImageLoader::loadDownsampled(url(dir / "shared.jpg"), 200);
                std::optional<ImageInfo> info = ImageLoader::info(url(dir / "shared.jpg"));
                // Byte-for-byte equality, without a tolerance: the same file and bound must give
                // identical pixels however many decodes run at once.
                if (!image || image->pixels != reference->pixels) return false;
                if (!info || info->pixelSize != Size{640, 480}) return false;
            }
            return true;
        }));
    for (auto& run : runs)
        EXPECT_TRUE(run.get());
}

TEST(ImageLoaderUnreadable, GiveNoResultAndNeverBlock) {
    TempDir dir;
    // Starts with genuine JPEG marker bytes, so both the name and the signature promise a JPEG and
    // only decoding can tell otherwise.
    velmora::test::writeFile(dir / "corrupt.jpg", "\xff\xd8\xff\xe0 this is not really a JPEG"s);
    velmora::test::writeFile(dir / "text.png", "just some text, not an image at all");
    velmora::test::writeFile(dir / "empty.jpg", "");
    fs::create_directory(dir / "album.jpg");
    ASSERT_EQ(::mkfifo((dir / "x.jpg").c_str(), 0600), 0);
    // The kind of file has to be judged after following the link; looking at the link itself would
    // miss the FIFO behind it.
    fs::create_symlink(dir / "x.jpg", dir / "link-to-fifo.jpg");
    writeOrientedPhoto(dir / "real.jpg", 40, 30);
    fs::create_symlink(dir / "real.jpg", dir / "link.jpg");

    // Three groups: files that exist but hold no picture, sources that are not local file URLs,
    // and devices whose data never ends. The otherhost entry names a photo that does exist here,
    // so the host alone must rule it out.
    const std::string unreadable[] = {
        url(dir / "corrupt.jpg"),
        url(dir / "text.png"),
        url(dir / "empty.jpg"),
        url(dir / "album.jpg"),
        url(dir / "x.jpg"),
        url(dir / "link-to-fifo.jpg"),
        url(dir / "missing.jpg"),
        "/absolute/path/real.jpg",
        "https://example.com/real.jpg",
        "file://otherhost" + (dir / "real.jpg").string(),
        "file:relative.jpg",
        "",
        "/dev/zero",
        "file:///dev/zero",
        "file:///dev/urandom",
    };
    for (const std::string& source : unreadable) {
        SCOPED_TRACE(source);
        // The x.jpg passed here is the pipe to release if a call blocks; both x.jpg itself and the
        // link to it depend on that.
        expectReturnsPromptly(dir / "x.jpg", [&] {
            EXPECT_FALSE(ImageLoader::info(source).has_value());
            EXPECT_FALSE(ImageLoader::loadDownsampled(source, 100).has_value());
        });
    }
    // A link to a photo is read as the photo.
    EXPECT_TRUE(ImageLoader::info(url(dir / "link.jpg")).has_value());
    EXPECT_TRUE(ImageLoader::loadDownsampled(url(dir / "link.jpg"), 100).has_value());
    // A size bound below one pixel decodes nothing.
    EXPECT_FALSE(ImageLoader::loadDownsampled(url(dir / "real.jpg"), 0).has_value());
    EXPECT_FALSE(ImageLoader::loadDownsampled(url(dir / "real.jpg"), -5).has_value());
}

TEST(ImageLoaderUnreadable, TruncatedPhotoStillHasItsHeader) {
    TempDir dir;
    writeOrientedPhoto(dir / "whole.jpg", 300, 200);
    std::string bytes = velmora::test::readFile(dir / "whole.jpg");
    // The picture size stands near the start of a JPEG, so half the bytes still contain it while
    // the pixel data breaks off.
    velmora::test::writeFile(dir / "cut.jpg", bytes.substr(0, bytes.size() / 2));
    std::optional<ImageInfo> info = ImageLoader::info(url(dir / "cut.jpg"));
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->pixelSize, (Size{300, 200}));
    // Decoding what is there must not crash; whatever it gives is bounded.
    std::optional<Image8> image = ImageLoader::loadDownsampled(url(dir / "cut.jpg"), 100);
    // An empty result and a partly decoded picture are both accepted.
    if (image) {
        EXPECT_LE(std::max(image->width, image->height), 100);
    }
}

// A small TIFF whose date tags are the given ones: DateTime in its first
// directory, the other two in its EXIF directory.
void writeTiffWithDates(const fs::path& path,
                        const std::vector<std::pair<std::string, std::string>>& exifStrings) {
    // The EXIF directory is written first, because the main directory must store its file offset.
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(tiff, nullptr);
    uint64_t exifOffset = 0;
    bool hasExif = false;
    for (const auto& [field, value] : exifStrings) {
        // DateTime belongs to the main directory and is set further down; here it would land in
        // the wrong one.
        if (field == "exif-ifd0-DateTime") continue;
        if (!hasExif) TIFFCreateEXIFDirectory(tiff);
        hasExif = true;
        // Any field other than DateTimeOriginal is written as the digitized date, so callers may
        // pass just the three names used in the date test.
        TIFFSetField(tiff,
                     field == "exif-ifd2-DateTimeOriginal" ? EXIFTAG_DATETIMEORIGINAL
                                                           : EXIFTAG_DATETIMEDIGITIZED,
                     value.c_str());
    }
    if (hasExif) {
        // Writes the EXIF directory and yields its offset. The two calls after it discard those
        // tags and start a fresh main directory, so that the picture tags do not mix with them.
        ASSERT_EQ(TIFFWriteCustomDirectory(tiff, &exifOffset), 1);
        TIFFFreeDirectory(tiff);
        TIFFCreateDirectory(tiff);
    }
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 4);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 4);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 4);
    for (const auto& [field, value] : exifStrings)
        if (field == "exif-ifd0-DateTime") TIFFSetField(tiff, TIFFTAG_DATETIME, value.c_str());
    // This link is what lets a reader find the EXIF dates; without it they would be in the file
    // but unreachable.
    if (hasExif) TIFFSetField(tiff, TIFFTAG_EXIFIFD, exifOffset);
    std::vector<uint8_t> pixels(4 * 4 * 3, 128);
    // A single strip holds the whole picture, 4 x 4 pixels of 3 bytes, and the call returns the 48
    // bytes written.
    EXPECT_EQ(TIFFWriteEncodedStrip(tiff, 0, pixels.data(), static_cast<tmsize_t>(pixels.size())), 48);
    EXPECT_EQ(TIFFWriteDirectory(tiff), 1);
    TIFFClose(tiff);
}

struct DateCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> exifStrings;
    // Empty when no capture date may be reported.
    std::optional<long long> captureUnixSeconds;
};

TEST(ImageLoaderDates, CaptureDateSourcesInOrder) {
    test::LocalTimeZone zone("ICT-7"); // UTC+7: 10:00 local is 03:00 UTC
    const std::string original = "exif-ifd2-DateTimeOriginal", digitized = "exif-ifd2-DateTimeDigitized",
                      tiff = "exif-ifd0-DateTime";
    // Presence decides, not validity: an unparsable original still rules out the digitized date
    // and leaves only the TIFF one. Relative to 10:00 on 1 May at 1619838000, 15:00 the same day
    // is 18000 seconds later, 1619856000, and 11:00 the next day is 90000 later, 1619928000.
    const DateCase cases[] = {
        {"original wins",
         {{original, "2021:05:01 10:00:00"},
          {digitized, "2021:05:02 11:00:00"},
          {tiff, "2021:05:01 15:00:00"}},
         1619838000},
        {"digitized when original is absent",
         {{digitized, "2021:05:02 11:00:00"}, {tiff, "2021:05:01 15:00:00"}},
         1619928000},
        {"unparsable original goes to tiff, never to digitized",
         {{original, "2021-05-01 10:00:00"},
          {digitized, "2021:05:02 11:00:00"},
          {tiff, "2021:05:01 15:00:00"}},
         1619856000},
        {"unparsable original and no tiff",
         {{original, "2021-05-01 10:00:00"}, {digitized, "2021:05:02 11:00:00"}},
         std::nullopt},
        {"tiff alone", {{tiff, "2021:05:01 15:00:00"}}, 1619856000},
        {"unparsable tiff alone", {{tiff, "yesterday"}}, std::nullopt},
        {"no dates", {}, std::nullopt},
    };
    TempDir dir;
    int index = 0;
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The same rules must hold in each container. TIFF files are built with libtiff directly,
        // the others through libvips; the running index gives each file a name of its own.
        for (const std::string extension : {"jpg", "heic", "tif"}) {
            SCOPED_TRACE(extension);
            fs::path path = dir / ("dated" + std::to_string(index++) + "." + extension);
            if (extension == "tif")
                writeTiffWithDates(path, c.exifStrings);
            else
                writeOrientedPhoto(path, 32, 32, withExif(c.exifStrings));
            std::optional<ImageInfo> info = ImageLoader::info(url(path));
            ASSERT_TRUE(info.has_value());
            if (c.captureUnixSeconds) {
                EXPECT_EQ(info->captureDate, exifdate::fromUnixTime(*c.captureUnixSeconds));
            } else {
                EXPECT_FALSE(info->captureDate.has_value());
            }
        }
    }
}

TEST(ImageLoaderDates, FileDateIsTheModificationTime) {
    TempDir dir;
    writeOrientedPhoto(dir / "a.png", 32, 32);
    // utimensat takes the access time first and the modification time second. They differ here, so
    // reading the wrong one would show, and the nanoseconds check that the fraction is kept.
    struct timespec times[2] = {{1600000000, 0}, {1700000000, 123456789}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (dir / "a.png").c_str(), times, 0), 0);
    std::optional<ImageInfo> info = ImageLoader::info(url(dir / "a.png"));
    ASSERT_TRUE(info.has_value());
    EXPECT_FALSE(info->captureDate.has_value());
    EXPECT_EQ(info->fileDate, exifdate::fromUnixTime(1700000000, 123456789));
}

// Builds a record without touching the disk; sorting needs nothing beyond the url and the dates.
ImageInfo record(const std::string& name, std::optional<long long> capture = std::nullopt,
                 std::optional<long long> file = std::nullopt) {
    ImageInfo info;
    info.url = "file:///photos/" + name;
    info.pixelSize = {100, 100};
    if (capture) info.captureDate = exifdate::fromUnixTime(*capture);
    if (file) info.fileDate = exifdate::fromUnixTime(*file);
    return info;
}

// Cuts off the fixed prefix that record() adds, so it suits only records made there.
std::vector<std::string> urlsOf(const std::vector<ImageInfo>& infos) {
    std::vector<std::string> out;
    for (const ImageInfo& info : infos)
        out.push_back(info.url.substr(std::string("file:///photos/").size()));
    return out;
}

struct SortCase {
    const char* name;
    std::vector<ImageInfo> input;
    ImageOrder order;
    std::vector<std::string> expected;
};

TEST(ImageLoaderSort, OrdersByNameOrByDate) {
    // Names compare without regard to case and with digit runs as numbers, so IMG_2 comes before
    // img_10. The date key is the capture date, or the file date if there is none; records with
    // neither come first. Ties fall back to the name and then to input order: a file date of 7
    // equals a capture date of 7, so img_9 precedes IMG_10.
    const SortCase cases[] = {
        {"natural name order",
         {record("img_10.jpg"), record("IMG_2.jpg"), record("b.jpg"), record("A.jpg")},
         ImageOrder::name,
         {"A.jpg", "b.jpg", "IMG_2.jpg", "img_10.jpg"}},
        {"names equal but for case keep their input order",
         {record("b.jpg"), record("a.JPG"), record("A.jpg"), record("a.jpg")},
         ImageOrder::name,
         {"a.JPG", "A.jpg", "a.jpg", "b.jpg"}},
        {"name order ignores dates",
         {record("b.jpg", 1), record("a.jpg", 2)},
         ImageOrder::name,
         {"a.jpg", "b.jpg"}},
        {"capture dates ascending",
         {record("a.jpg", 300), record("b.jpg", 100), record("c.jpg", 200)},
         ImageOrder::date,
         {"b.jpg", "c.jpg", "a.jpg"}},
        {"capture date before file date",
         {record("a.jpg", 300, 50), record("b.jpg", 200, 400)},
         ImageOrder::date,
         {"b.jpg", "a.jpg"}},
        {"file date stands in for a missing capture date",
         {record("a.jpg", 300), record("b.jpg", std::nullopt, 200)},
         ImageOrder::date,
         {"b.jpg", "a.jpg"}},
        {"undated first, in name order",
         {record("d.jpg", 5), record("img_10.jpg"), record("c.jpg", std::nullopt, 1), record("IMG_2.jpg")},
         ImageOrder::date,
         {"IMG_2.jpg", "img_10.jpg", "c.jpg", "d.jpg"}},
        {"equal dates by name",
         {record("IMG_10.jpg", 7), record("img_9.jpg", std::nullopt, 7), record("a.jpg", 8)},
         ImageOrder::date,
         {"img_9.jpg", "IMG_10.jpg", "a.jpg"}},
        {"equal dates and equal names keep input order",
         {record("X.jpg", 7), record("x.jpg", 7), record("a.jpg", 9)},
         ImageOrder::date,
         {"X.jpg", "x.jpg", "a.jpg"}},
        {"empty", {}, ImageOrder::date, {}},
    };
    for (const SortCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ImageInfo> result = ImageLoader::sorted(c.input, c.order);
        EXPECT_EQ(urlsOf(result), c.expected);
        // Records come back whole.
        for (const ImageInfo& info : result)
            EXPECT_NE(std::find(c.input.begin(), c.input.end(), info), c.input.end());
    }
}

std::string fileNameOf(const std::string& photoUrl) {
    // Dereferenced without a check, so the argument must be a local file URL.
    return localPathFromUrl(photoUrl)->filename().string();
}

TEST(ImageLoaderGeneratedPhotos, ListingMetadataAndBothOrdersWithAFifoAmongThem) {
    TempDir dir;
    velmora::test::copyTestPhotos(dir.path());
    ASSERT_EQ(::mkfifo((dir / "x.jpg").c_str(), 0600), 0);

    std::vector<std::string> listed = ImageLoader::listImages(url(dir.path()));
    // Six photos and the FIFO, which is listed because listing goes by name alone.
    EXPECT_EQ(listed.size(), 7u);
    std::vector<ImageInfo> infos;
    // The records are collected on the helper's thread. They can be read afterwards without a lock
    // because the helper returns only once that thread's call has finished.
    expectReturnsPromptly(dir / "x.jpg", [&] {
        for (const std::string& photo : listed)
            if (std::optional<ImageInfo> info = ImageLoader::info(photo)) infos.push_back(*info);
    });
    ASSERT_EQ(infos.size(), 6u) << "the FIFO gives no record";

    struct Expected {
        const char* file;
        Size size;
        const char* exifDate; // nullptr: no capture date
    };
    // Kept in name order, since the loop below matches entries by index.
    const Expected expected[] = {
        {"01_landscape_3x2.jpg", {3600, 2400}, "2024:06:01 10:06:00"},
        {"02_portrait_2x3.jpg", {2400, 3600}, "2024:06:01 10:05:00"},
        {"03_landscape_4x3.heic", {3200, 2400}, "2024:06:01 10:04:00"},
        {"04_exif_rotated.jpg", {2400, 3600}, "2024:06:01 10:03:00"}, // stored 3600 x 2400, orientation 6
        {"05_square.png", {2000, 2000}, nullptr},
        {"06_wide_16x9.png", {3840, 2160}, nullptr},
    };
    std::vector<ImageInfo> byName = ImageLoader::sorted(infos, ImageOrder::name);
    // Guards the indexing of the table in the loop.
    ASSERT_EQ(byName.size(), std::size(expected));
    for (size_t i = 0; i < byName.size(); ++i) {
        SCOPED_TRACE(expected[i].file);
        EXPECT_EQ(fileNameOf(byName[i].url), expected[i].file);
        EXPECT_EQ(byName[i].pixelSize, expected[i].size);
        EXPECT_TRUE(byName[i].fileDate.has_value());
        if (expected[i].exifDate) {
            // Both sides read the text in the machine's own time zone, so this test need not set
            // one.
            EXPECT_EQ(byName[i].captureDate, exifdate::parse(expected[i].exifDate));
        } else {
            EXPECT_FALSE(byName[i].captureDate.has_value());
        }
    }
    // The capture dates run a minute apart, backwards in name order.
    for (size_t i = 1; i < 4; ++i)
        EXPECT_DOUBLE_EQ(*byName[i - 1].captureDate - *byName[i].captureDate, 60.0);

    // The PNGs fall back to their file dates, later than every capture date.
    std::vector<std::string> byDate;
    for (const ImageInfo& info : ImageLoader::sorted(infos, ImageOrder::date))
        byDate.push_back(fileNameOf(info.url));
    // The rotated photo was taken first, at 10:03, and the others follow at 10:04, 10:05 and
    // 10:06, which reverses their name order.
    EXPECT_EQ(byDate,
              (std::vector<std::string>{"04_exif_rotated.jpg", "03_landscape_4x3.heic", "02_portrait_2x3.jpg",
                                        "01_landscape_3x2.jpg", "05_square.png", "06_wide_16x9.png"}));
}

} // namespace
} // namespace slideengine
