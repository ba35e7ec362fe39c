// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/overlay/TextBitmapCache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace slideengine {
namespace {

std::shared_ptr<const TextBitmap> bitmapOfWidth(int width) {
    auto b = std::make_shared<TextBitmap>();
    b->image = Image8(width, 1);
    return b;
}

// Fields not set here keep the defaults of the struct, so two calls give equal keys and a test can
// change one field at a time.
TextBitmapRequest baseKey() {
    TextBitmapRequest k;
    k.text = "Đà Lạt";
    k.visibleCount = 6;
    k.frameWidth = 1920;
    k.frameHeight = 1080;
    return k;
}

// Every field that changes the drawing tells keys apart, even when every key
// lands on the same hash.
TEST(TextBitmapCacheTest, KeysThatShareAHashKeepTheirOwnBitmaps) {
    // Each entry must move one field away from what baseKey leaves; setting the value already
    // there would find the base bitmap and fail.
    const std::vector<std::function<void(TextBitmapRequest&)>> changes = {
        [](auto& k) { k.text = "Đà Lạt!"; },  [](auto& k) { k.font = "Georgia"; },
        [](auto& k) { k.bold = false; },      [](auto& k) { k.size = 0.0750001; },
        [](auto& k) { k.color[3] = 0.5; },    [](auto& k) { k.alignment = TextAlignment::left; },
        [](auto& k) { k.shadow = false; },    [](auto& k) { k.outline = true; },
        [](auto& k) { k.background = true; }, [](auto& k) { k.backgroundColor[0] = 1; },
        [](auto& k) { k.visibleCount = 5; },  [](auto& k) { k.frameWidth = 1280; },
        [](auto& k) { k.frameHeight = 720; },
    };
    TextBitmapCache cache([](const TextBitmapRequest&) { return std::size_t{42}; });
    cache.store(baseKey(), bitmapOfWidth(1));
    for (std::size_t i = 0; i < changes.size(); ++i) {
        TextBitmapRequest k = baseKey();
        changes[i](k);
        EXPECT_EQ(cache.find(k), nullptr) << "change " << i << " must not find the base bitmap";
        // Widths start at 2 because the base bitmap has 1. Storing at once also makes each later
        // key miss against all the earlier ones, and the second loop shows that none was
        // overwritten.
        cache.store(k, bitmapOfWidth(static_cast<int>(i) + 2));
    }
    EXPECT_EQ(cache.find(baseKey())->image.width, 1);
    for (std::size_t i = 0; i < changes.size(); ++i) {
        TextBitmapRequest k = baseKey();
        changes[i](k);
        ASSERT_NE(cache.find(k), nullptr);
        EXPECT_EQ(cache.find(k)->image.width, static_cast<int>(i) + 2);
    }
    // The real hash spreads the same keys too.
    EXPECT_NE(TextBitmapRequestHash{}(baseKey()), TextBitmapRequestHash{}([] {
                  auto k = baseKey();
                  k.visibleCount = 5;
                  return k;
              }()));
}

TEST(TextBitmapCacheTest, AnOddSizeStillFindsItself) {
    TextBitmapCache cache;
    TextBitmapRequest k = baseKey();
    // NaN is unequal to itself, so a key comparison built on plain == could never find this entry
    // again.
    k.size = std::numeric_limits<double>::quiet_NaN();
    cache.store(k, bitmapOfWidth(3));
    ASSERT_NE(cache.find(k), nullptr);
    EXPECT_EQ(cache.size(), 1u);
}

TEST(TextBitmapCacheTest, EmptiesItselfOncePastFourHundredEntries) {
    TextBitmapCache cache;
    auto keyNumber = [](int i) {
        TextBitmapRequest k = baseKey();
        k.visibleCount = i;
        return k;
    };
    // The purge runs inside store, before a new key goes in and only above 400 entries: the 401st
    // store sees 400 and keeps them, the next one sees 401 and clears them all.
    for (int i = 0; i < 401; ++i)
        cache.store(keyNumber(i), bitmapOfWidth(1));
    EXPECT_EQ(cache.size(), 401u);
    // Takes a share of ownership, so the purge below drops only the share of the cache.
    const std::shared_ptr<const TextBitmap> held = cache.find(keyNumber(7));
    ASSERT_NE(held, nullptr);

    cache.store(keyNumber(1000), bitmapOfWidth(2));
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.find(keyNumber(7)), nullptr);
    EXPECT_EQ(cache.find(keyNumber(1000))->image.width, 2);
    EXPECT_EQ(held->image.width, 1) << "a bitmap in use outlives the purge";

    // Replacing a key does not grow the cache.
    cache.store(keyNumber(1000), bitmapOfWidth(3));
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.find(keyNumber(1000))->image.width, 3);
}

} // namespace
} // namespace slideengine
