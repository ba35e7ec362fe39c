// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/update/BuildInfo.h"

namespace velmora::buildinfo {

// Turns the VELMORA_ macros into functions, so that callers depend on declarations instead of on
// the macros.
std::string version() {
    return VELMORA_VERSION;
}
std::string bundleIdentifier() {
    return VELMORA_BUNDLE_IDENTIFIER;
}
std::string updateHost() {
    return VELMORA_UPDATE_HOST;
}
std::string updatePublicKey() {
    return VELMORA_UPDATE_PUBLIC_KEY;
}

} // namespace velmora::buildinfo
