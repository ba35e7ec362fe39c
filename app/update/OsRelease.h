// SPDX-License-Identifier: GPL-3.0-or-later
// The running system as os-release(5) names it.
#pragma once

#include <filesystem>
#include <string>

#include "engine/update/AppRelease.h"

namespace velmora {

struct OsRelease {
    std::string name = "Linux"; // NAME, "Debian GNU/Linux"
    // VERSION_ID as three numbers: "12" is 12.0.0, "22.04" is 22.4.0; none is 0.0.0.
    slideengine::SystemVersion version;
};

// Reads file, or when it is empty the system's own (/etc/os-release, else
// /usr/lib/os-release). A missing or unreadable file gives the defaults.
OsRelease readOsRelease(const std::filesystem::path& file = {});

} // namespace velmora
