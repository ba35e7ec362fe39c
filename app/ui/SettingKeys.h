// SPDX-License-Identifier: GPL-3.0-or-later
// The names under which the window and its panels keep their settings.
#pragma once

#include <QLatin1StringView>

namespace velmora::SettingKey {

// Bool, default true: the columns and the row of the edit workspace.
inline constexpr QLatin1StringView showBrowser{"showBrowser"};
inline constexpr QLatin1StringView showInspector{"showInspector"};
inline constexpr QLatin1StringView showTimeline{"showTimeline"};
// Double: thumbnail sizes of the browser (default 96) and the grid (default 260).
inline constexpr QLatin1StringView browserThumbSize{"browserThumbSize3"};
inline constexpr QLatin1StringView gridThumbSize{"gridThumbSize"};
// String, default empty: the folder the export sheet proposes.
inline constexpr QLatin1StringView exportFolder{"exportFolder"};
// Bool, default true: the update check at launch; and the time of the last
// successful check, in seconds since 1970.
inline constexpr QLatin1StringView updateAutoCheck{"updateAutoCheck"};
inline constexpr QLatin1StringView updateLastCheck{"updateLastCheck"};

} // namespace velmora::SettingKey
