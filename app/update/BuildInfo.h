// SPDX-License-Identifier: GPL-3.0-or-later
// What the build fixes about this copy of the program. bundle.json repeats the
// identifier and the version, so an installed bundle can be recognised.
#pragma once

#include <string>

namespace velmora::buildinfo {

// The running version, "0.1.0".
std::string version();
// The bundle identifier, in reverse-DNS form.
std::string bundleIdentifier();
// Host (and port) of the update server; empty when the build names none.
std::string updateHost();
// The default of the "UpdatePublicKey" setting; empty when the build has none.
std::string updatePublicKey();

} // namespace velmora::buildinfo
