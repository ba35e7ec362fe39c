// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/testing/TestAssetGenerator.h"

#include "engine/SlideEngineError.h"
#include "engine/image/ImageLoader.h"
#include "engine/image/detail/Vips.h"
#include "engine/util/FileUrl.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestAssets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace slideengine {
namespace {

namespace fs = std::filesystem;
using velmora::test::TempDir;
using FileType = TestAssetGenerator::FileType;

// Generates photos and music with TestAssetGenerator and reads them back by independent means.
// Photos are opened twice: raw through libvips, for what the file stores, and through ImageLoader,
// where the upright pixels are compared with a gradient recomputed here. The shared testPhotos()
// set and TestAssetGenerator::specs() are walked with the same index, so their order must agree.
// Music is parsed byte by byte into a Wav, whose samples are then measured one frequency at a
// time. The remaining tests cover output that is replaced and errors that must reach the caller.
struct StoredCase {
    const char* file;
    const char* loader;
    // Size of the pixel grid in the file, before the orientation tag is applied:
    // 04_exif_rotated.jpg stores 3600 x 2400 but shows as 2400 x 3600.
    int storedWidth, storedHeight;
    int orientation;
    const char* exifDate; // nullptr: no EXIF block at all
};

// Gives an empty string when the field is absent or cannot be read as text, so a comparison fails
// with a readable message instead of a null pointer.
std::string stringField(VipsImage* image, const char* name) {
    const char* value = nullptr;
    // The type is asked first because fetching an absent field would leave a message in libvips'
    // error buffer.
    if (vips_image_get_typeof(image, name) == 0 || vips_image_get_string(image, name, &value) != 0 || !value)
        return {};
    // The characters belong to the image; returning a std::string copies them, so the result may
    // outlive it.
    return value;
}

TEST(TestAssetGenerator, WritesTheSixPhotosAsSpecified) {
    const StoredCase cases[] = {
        {"01_landscape_3x2.jpg", "jpegload", 3600, 2400, 1, "2024:06:01 10:06:00"},
        {"02_portrait_2x3.jpg", "jpegload", 2400, 3600, 1, "2024:06:01 10:05:00"},
        {"03_landscape_4x3.heic", "heifload", 3200, 2400, 1, "2024:06:01 10:04:00"},
        // Stored sideways: the pixels are landscape, the tag turns them upright.
        {"04_exif_rotated.jpg", "jpegload", 3600, 2400, 6, "2024:06:01 10:03:00"},
        {"05_square.png", "pngload", 2000, 2000, 1, nullptr},
        {"06_wide_16x9.png", "pngload", 3840, 2160, 1, nullptr},
    };
    const velmora::test::TestPhotos& photos = velmora::test::testPhotos();
    // Must stop here on a mismatch: the loop indexes paths by the length of this table.
    ASSERT_EQ(photos.paths.size(), std::size(cases));
    // libvips is called directly below, so it has to be running before the first image is opened.
    ASSERT_TRUE(vips::ensureStarted());
    for (size_t i = 0; i < std::size(cases); ++i) {
        const StoredCase& c = cases[i];
        SCOPED_TRACE(c.file);
        EXPECT_EQ(photos.paths[i].filename(), c.file);
        EXPECT_EQ(TestAssetGenerator::specs()[i].file, c.file);
        // This open leaves the orientation tag unapplied, which is why Xsize and Ysize are the
        // stored dimensions.
        vips::ImagePtr image(vips_image_new_from_file(photos.paths[i].c_str(), nullptr));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(stringField(image.get(), VIPS_META_LOADER), c.loader);
        EXPECT_EQ(image->Xsize, c.storedWidth);
        EXPECT_EQ(image->Ysize, c.storedHeight);
        // libvips reports 1 for an image without the tag, so the PNG rows expect 1 as well.
        EXPECT_EQ(vips_image_get_orientation(image.get()), c.orientation);
        // rfind with position 0 can match at the start alone, which makes it a prefix test; the
        // text after the date is ignored.
        if (c.exifDate) {
            // libvips shows the tag as "value (value, ASCII, ...)".
            EXPECT_EQ(stringField(image.get(), "exif-ifd2-DateTimeOriginal").rfind(c.exifDate, 0), 0u);
        } else {
            EXPECT_FALSE(vips_image_get_typeof(image.get(), VIPS_META_EXIF_NAME));
        }
    }
}

struct Colour {
    double r, g, b;
};

// Hue is in turns and wraps, so 1.1 equals 0.1; the result is on the 0 to 255 scale. For hue 0, s
// 0.65, v 0.95: c = 0.6175, x = 0, m = 0.3325, giving about (242, 85, 85).
Colour hsvColour(double hue, double s, double v) {
    // The textbook conversion, written independently of the generator's.
    double h = hue - std::floor(hue);
    double c = v * s, x = c * (1 - std::fabs(std::fmod(h * 6, 2.0) - 1)), m = v - c;
    Colour sectors[] = {{c, x, 0}, {x, c, 0}, {0, c, x}, {0, x, c}, {x, 0, c}, {c, 0, x}};
    // A tiny negative hue can round h up to exactly 1.0, which would index sector 6; the modulo
    // brings it back to 0.
    Colour out = sectors[static_cast<int>(h * 6) % 6];
    return {(out.r + m) * 255, (out.g + m) * 255, (out.b + m) * 255};
}

// The background gradient at a point given as fractions of the upright picture:
// sRGB values interpolated along the diagonal from the top left.
Colour gradientAt(const TestAssetGenerator::Spec& spec, double fx, double fy) {
    const double w = spec.width, h = spec.height;
    // Projects the point onto the diagonal in pixels, not fractions, so the aspect ratio counts.
    // In a 3:2 picture the top right corner gives 9 / (9 + 4) = 0.69 and the bottom left 0.31; in
    // a square both give 0.5.
    const double t = (fx * w * w + fy * h * h) / (w * w + h * h);
    Colour from = hsvColour(spec.hue, 0.65, 0.95), to = hsvColour(spec.hue + 0.12, 0.8, 0.35);
    return {from.r + t * (to.r - from.r), from.g + t * (to.g - from.g), from.b + t * (to.b - from.b)};
}

// Compares one pixel and takes the largest channel difference as the distance, ignoring the fourth
// byte. fx and fy must stay below 1, since 1 would address a pixel past the edge.
testing::AssertionResult near(const Image8& image, double fx, double fy, Colour expected, double tolerance) {
    int x = static_cast<int>(fx * image.width), y = static_cast<int>(fy * image.height);
    const uint8_t* p = image.row(y) + static_cast<size_t>(x) * 4;
    double d =
        std::max({std::fabs(p[0] - expected.r), std::fabs(p[1] - expected.g), std::fabs(p[2] - expected.b)});
    if (d <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "(" << int(p[0]) << ", " << int(p[1]) << ", " << int(p[2]) << ") at (" << x << ", " << y
           << ") is " << d << " from (" << expected.r << ", " << expected.g << ", " << expected.b << ")";
}

// Share of near-white pixels (the label and marker text) in a band of the image.
double whiteShare(const Image8& image, double left, double top, double right, double bottom) {
    int count = 0, white = 0;
    // The band includes its left and top bounds and excludes the right and bottom ones, so bounds
    // up to 1 stay inside the image.
    for (int y = static_cast<int>(top * image.height); y < static_cast<int>(bottom * image.height); ++y)
        for (int x = static_cast<int>(left * image.width); x < static_cast<int>(right * image.width); ++x) {
            const uint8_t* p = image.row(y) + static_cast<size_t>(x) * 4;
            ++count;
            // The plain gradient cannot pass this test: the weakest channel of its light end is
            // about 85, and no channel of its dark end exceeds about 89.
            if (p[0] > 235 && p[1] > 235 && p[2] > 235) ++white;
        }
    // A band too thin to hold a pixel gives 0 instead of dividing by zero.
    return count ? double(white) / count : 0;
}

TEST(TestAssetGenerator, PhotosShowUprightWithTheirHueLabelAndMarker) {
    const velmora::test::TestPhotos& photos = velmora::test::testPhotos();
    for (size_t i = 0; i < photos.urls.size(); ++i) {
        const TestAssetGenerator::Spec& spec = TestAssetGenerator::specs()[i];
        SCOPED_TRACE(spec.file);
        std::optional<Image8> image = ImageLoader::loadDownsampled(photos.urls[i], 600);
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ(std::max(image->width, image->height), 600);
        // The tolerance absorbs rounding to whole pixels: 3840 x 2160 shrinks to 600 x 337.5, and
        // either 337 or 338 rows stay within 0.003 of the true ratio.
        EXPECT_NEAR(double(image->width) / image->height, double(spec.width) / spec.height, 0.01);

        // The gradient runs from the light colour at the top left to the dark
        // one at the bottom right; the corners are free of discs and lines.
        for (auto [fx, fy] :
             {std::pair{0.03, 0.03}, std::pair{0.97, 0.97}, std::pair{0.03, 0.97}, std::pair{0.97, 0.03}})
            EXPECT_TRUE(near(*image, fx, fy, gradientAt(spec, fx, fy), 10));

        // The "up" marker sits one grid step (1/8 of the shorter side) below
        // the top edge; the label fills the middle; the other three edges stay
        // free of text, so a picture turned or flipped the wrong way shows.
        const double step = 0.125 * std::min(image->width, image->height);
        // For a 600 x 400 image step is 50 and the half height 24, so the band covers rows 26 to
        // 74, or 0.065 to 0.185 of the height.
        const double markerTop = (step - 0.06 * std::min(image->width, image->height)) / image->height;
        const double markerBottom = (step + 0.06 * std::min(image->width, image->height)) / image->height;
        EXPECT_GT(whiteShare(*image, 0.3, markerTop, 0.7, markerBottom), 0.04) << "marker at the top";
        // The same band mirrored to the bottom, where the marker would land if the picture were
        // upside down.
        EXPECT_LT(whiteShare(*image, 0.3, 1 - markerBottom, 0.7, 1 - markerTop), 0.002)
            << "nothing at the bottom";
        // The side bands end at 0.4 of the height, above the rows where the label is measured.
        EXPECT_LT(whiteShare(*image, 0.02, 0.2, 0.12, 0.4), 0.002) << "nothing at the left";
        EXPECT_LT(whiteShare(*image, 0.88, 0.2, 0.98, 0.4), 0.002) << "nothing at the right";
        EXPECT_GT(whiteShare(*image, 0.2, 0.45, 0.8, 0.55), 0.05) << "label in the middle";
    }
}

TEST(TestAssetGenerator, StopsAtAPhotoThatCannotBeWrittenAndReplacesOnTheNextRun) {
    TempDir dir;
    const std::string folderUrl = fileUrlFromPath(dir / "new" / "folder");
    // A folder where the third photo should go.
    fs::create_directories(dir / "new" / "folder" / "03_landscape_4x3.heic");
    // The first two photos must remain and the fourth must not appear, which shows that files are
    // written in order and that a failure neither skips ahead nor removes earlier output.
    try {
        TestAssetGenerator::generateImages(folderUrl);
        ADD_FAILURE() << "no error";
    } catch (const SlideEngineError& error) {
        EXPECT_EQ(error.kind(), SlideEngineError::Kind::writerFailed);
        // The payload is Vietnamese for "could not create", followed by the name of the photo that
        // failed.
        EXPECT_EQ(error.payload(), "không tạo được 03_landscape_4x3.heic");
    }
    EXPECT_TRUE(fs::is_regular_file(dir / "new" / "folder" / "01_landscape_3x2.jpg"));
    EXPECT_TRUE(fs::is_regular_file(dir / "new" / "folder" / "02_portrait_2x3.jpg"));
    EXPECT_FALSE(fs::exists(dir / "new" / "folder" / "04_exif_rotated.jpg"));

    // Removes the blocking folder; this succeeds only while it is empty, so anything left inside
    // it would fail the test here.
    fs::remove(dir / "new" / "folder" / "03_landscape_4x3.heic");
    // 4 MiB of filler: if a shorter photo were written over it without truncation, the leftover
    // tail would break the byte comparison.
    velmora::test::writeFile(dir / "new" / "folder" / "01_landscape_3x2.jpg", std::string(4 << 20, 'x'));
    std::vector<std::string> urls = TestAssetGenerator::generateImages(folderUrl);
    const velmora::test::TestPhotos& reference = velmora::test::testPhotos();
    ASSERT_EQ(urls.size(), reference.paths.size());
    for (size_t i = 0; i < urls.size(); ++i) {
        SCOPED_TRACE(urls[i]);
        EXPECT_EQ(urls[i], fileUrlFromPath(dir / "new" / "folder" / TestAssetGenerator::specs()[i].file));
        // Drawing and encoding are deterministic: the same bytes every time.
        EXPECT_TRUE(velmora::test::readFile(*localPathFromUrl(urls[i])) ==
                    velmora::test::readFile(reference.paths[i]));
    }
}

TEST(TestAssetGenerator, FolderErrorsPassThrough) {
    TempDir dir;
    velmora::test::writeFile(dir / "file", "x");
    // The parent of the target is a regular file, so the folder cannot be created. The caller sees
    // the filesystem error itself, not a SlideEngineError.
    EXPECT_THROW(TestAssetGenerator::generateImages(fileUrlFromPath(dir / "file" / "photos")),
                 fs::filesystem_error);
    EXPECT_THROW(TestAssetGenerator::generateImages("https://example.com/photos"), fs::filesystem_error);
}

// Reads a little-endian number; at + 3 must lie inside the string. The uint8_t casts stop bytes of
// 0x80 and above from being sign-extended: 44 AC 00 00 has to give 44100.
uint32_t le32(const std::string& bytes, size_t at) {
    return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
           uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
}
uint16_t le16(const std::string& bytes, size_t at) {
    return static_cast<uint16_t>(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8);
}

struct Wav {
    uint16_t format, channels, bits, blockAlign;
    uint32_t sampleRate, byteRate, frames;
    std::vector<int16_t> left, right;
};

// Accepts one layout, a 44-byte header followed directly by the samples. A shorter file is
// reported and yields a zeroed Wav, so the callers' own checks still run.
Wav readWav(const fs::path& path) {
    std::string bytes = velmora::test::readFile(path);
    Wav wav{};
    EXPECT_GE(bytes.size(), 44u);
    if (bytes.size() < 44) return wav;
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    // The RIFF size leaves out the first 8 bytes: 2.5 seconds make a file of 441044 bytes and a
    // field of 441036.
    EXPECT_EQ(le32(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(le32(bytes, 16), 16u);
    wav.format = le16(bytes, 20);
    wav.channels = le16(bytes, 22);
    wav.sampleRate = le32(bytes, 24);
    wav.byteRate = le32(bytes, 28);
    wav.blockAlign = le16(bytes, 32);
    wav.bits = le16(bytes, 34);
    EXPECT_EQ(bytes.substr(36, 4), "data");
    uint32_t dataBytes = le32(bytes, 40);
    EXPECT_EQ(dataBytes, bytes.size() - 44);
    // A frame is one 16-bit sample per channel, so 4 bytes; frame 1 has its left sample at byte 48
    // and its right one at 50.
    wav.frames = dataBytes / 4;
    for (uint32_t i = 0; i < wav.frames; ++i) {
        wav.left.push_back(static_cast<int16_t>(le16(bytes, 44 + i * 4)));
        wav.right.push_back(static_cast<int16_t>(le16(bytes, 46 + i * 4)));
    }
    return wav;
}

// Power of one frequency in a stretch of samples (Goertzel).
double power(const std::vector<int16_t>& samples, size_t from, size_t to, double frequency) {
    // Assumes 44100 samples per second. The result is not scaled by the length, so values compare
    // fairly only over stretches of equal size.
    double coefficient = 2 * std::cos(2 * M_PI * frequency / 44100), s1 = 0, s2 = 0;
    for (size_t i = from; i < to; ++i) {
        double s = samples[i] / 32768.0 + coefficient * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    return s1 * s1 + s2 * s2 - coefficient * s1 * s2;
}

TEST(TestAssetGenerator, MusicIsSixteenBitStereoOfTheRequestedLength) {
    struct Case {
        double seconds;
        uint32_t frames;
    };
    TempDir dir;
    // Part of a frame is cut off, not rounded: 3.5 frames make 3. Zero seconds still gives a valid
    // file with a header and no samples.
    for (const Case& c : {Case{0, 0}, Case{2.5, 110250}, Case{3.5 / 44100, 3}, Case{1.0, 44100}}) {
        SCOPED_TRACE(c.seconds);
        const fs::path path = dir / "music.wav";
        // 1 MiB is larger than the longest result here, 441044 bytes, so a write without
        // truncation would fail the size checks in readWav.
        velmora::test::writeFile(path, std::string(1 << 20, 'x')); // always replaced
        TestAssetGenerator::generateMusic(fileUrlFromPath(path), c.seconds);
        Wav wav = readWav(path);
        EXPECT_EQ(wav.format, 1);
        EXPECT_EQ(wav.channels, 2);
        EXPECT_EQ(wav.sampleRate, 44100u);
        EXPECT_EQ(wav.bits, 16);
        EXPECT_EQ(wav.blockAlign, 4);
        EXPECT_EQ(wav.byteRate, 44100u * 4);
        EXPECT_EQ(wav.frames, c.frames);
        EXPECT_EQ(wav.left, wav.right);
    }
}

TEST(TestAssetGenerator, MusicPlaysTheArpeggioOverTheDrone) {
    Wav wav = readWav(velmora::test::testMusic(2.5));
    // Later steps index the samples without bounds checks; the last window ends at 2.3 seconds,
    // well inside these frames.
    ASSERT_EQ(wav.frames, 110250u);
    EXPECT_EQ(wav.left[0], 0);
    int16_t peak = 0;
    for (int16_t s : wav.left)
        peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(s)));
    // A window for the peak, roughly 6553 to 11141: loud enough to hear, far from clipping.
    EXPECT_GT(peak, 0.2 * 32767);
    EXPECT_LT(peak, 0.34 * 32767);

    const double notes[] = {261.63, 329.63, 392.0, 523.25};
    const int sequence[] = {0, 1, 2, 3, 2, 1}; // C4 E4 G4 C5 G4 E4
    for (int slot = 0; slot < 6; ++slot) {
        SCOPED_TRACE(slot);
        // Each note lasts 0.4 seconds; measuring from 0.03 to 0.3 keeps clear of the changes
        // between notes. Slot 1 covers samples 18963 to 30870.
        size_t from = static_cast<size_t>((slot * 0.4 + 0.03) * 44100),
               to = static_cast<size_t>((slot * 0.4 + 0.3) * 44100);
        int loudest = 0;
        for (int n = 1; n < 4; ++n)
            if (power(wav.left, from, to, notes[n]) > power(wav.left, from, to, notes[loudest])) loudest = n;
        EXPECT_EQ(loudest, sequence[slot]);
        // Power grows with the square of amplitude, so 0.01 asks for a drone at least about a
        // tenth as strong as the note.
        EXPECT_GT(power(wav.left, from, to, 110.0), 0.01 * power(wav.left, from, to, notes[sequence[slot]]));
    }
}

TEST(TestAssetGenerator, MusicRefusesLengthsThatMakeNoFile) {
    TempDir dir;
    // NaN compares false with everything, so a plain test for negative lengths would miss it. 1e9
    // seconds would need about 176 TB, far beyond the 32-bit size fields of a WAV header.
    for (double seconds : {-1.0, std::nan(""), 1e9}) {
        SCOPED_TRACE(seconds);
        try {
            TestAssetGenerator::generateMusic(fileUrlFromPath(dir / "bad.wav"), seconds);
            ADD_FAILURE() << "no error";
        } catch (const SlideEngineError& error) {
            EXPECT_EQ(error.kind(), SlideEngineError::Kind::writerFailed);
            EXPECT_EQ(error.payload(), "audio buffer");
        }
    }
    // A missing parent folder is an error here, and it surfaces as the filesystem error.
    EXPECT_THROW(TestAssetGenerator::generateMusic(fileUrlFromPath(dir / "missing" / "a.wav"), 1),
                 fs::filesystem_error);
    EXPECT_THROW(TestAssetGenerator::generateMusic("https://example.com/a.wav", 1), fs::filesystem_error);
}

} // namespace
} // namespace slideengine
