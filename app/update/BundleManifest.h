// SPDX-License-Identifier: GPL-3.0-or-later
// bundle.json, the manifest at the top of an installed bundle:
// {"identifier": "<reverse-DNS id>", "version": "<dotted numbers>"}.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace velmora {

struct BundleManifest {
    std::optional<std::string> identifier;
    std::optional<std::string> version;
};

// Reads bundle/bundle.json: a regular file, not a link, of at most 64 KiB, holding a
// JSON object whose "identifier" and "version" are strings where present. None for
// anything else.
std::optional<BundleManifest> readBundleManifest(const std::filesystem::path& bundle);

} // namespace velmora
