// SPDX-License-Identifier: GPL-3.0-or-later
// The self-update's user settings (QSettings, main thread).
#pragma once

#include <optional>
#include <string>

namespace velmora::updatesettings {

// "updateAutoCheck": off only when a false is stored; absent or anything else is on.
bool automaticChecks();
void setAutomaticChecks(bool on);

// "updateLastCheck": seconds since 1970 of the last feed read and decoded; 0 when absent.
double lastCheck();
void setLastCheck(double secondsSince1970);

// "UpdateFeed": the text stored by hand, if it is text.
std::optional<std::string> feed();

// "UpdatePublicKey": the stored text, else the build's default (empty by default).
std::string publicKey();

} // namespace velmora::updatesettings
