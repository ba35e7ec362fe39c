// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/model/PreviewKey.h"

#include "app/model/HashCombine.h"

// Folds the fields that the defaulted comparison looks at into one hash, in a fixed order, so
// equal keys feed equal sequences.
std::size_t std::hash<velmora::PreviewKey>::operator()(const velmora::PreviewKey& key) const noexcept {
    using velmora::hashFeed;
    std::size_t seed = 0;
    hashFeed(seed, key.items.size());
    for (const auto& item : key.items)
        hashFeed(seed, item);
    hashFeed(seed, key.presetID);
    hashFeed(seed, velmora::rawValue(key.aspect));
    hashFeed(seed, key.slideDuration);
    hashFeed(seed, key.transitionDuration);
    hashFeed(seed, key.fitMusic);
    // Whether a value is present is fed before the value itself, so no music and an empty music
    // string feed different sequences.
    hashFeed(seed, key.music.has_value());
    if (key.music) hashFeed(seed, *key.music);
    hashFeed(seed, key.musicDuration.has_value());
    if (key.musicDuration) hashFeed(seed, *key.musicDuration);
    hashFeed(seed, key.musicOptions);
    hashFeed(seed, key.seed);
    hashFeed(seed, key.logo.has_value());
    if (key.logo) hashFeed(seed, *key.logo);
    return seed;
}
