// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace velmora {

// Names the application so that its per-user data folder
// (QStandardPaths::AppDataLocation) is ".../Velmora". Call once, right after the
// QCoreApplication is made and before anything asks for a standard path.
void setApplicationIdentity();

} // namespace velmora
