// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/model/EnumNames.h"

namespace velmora {

// The inspector's page. Never saved. exportSettings is the page whose value is "export"
// (a C++ keyword).
enum class InspectorTab { slide, project, exportSettings };

inline constexpr EnumNames<InspectorTab, 3> inspectorTabNames{{{
    std::pair{InspectorTab::slide, std::string_view("slide")},
    std::pair{InspectorTab::project, std::string_view("project")},
    std::pair{InspectorTab::exportSettings, std::string_view("export")},
}}};

// Every case, in declaration order (the order of every picker).
inline constexpr auto allInspectorTabs = inspectorTabNames.all();

// "slide", "project", "export"
constexpr std::string_view rawValue(InspectorTab value) {
    return inspectorTabNames.name(value);
}
constexpr std::optional<InspectorTab> inspectorTabFromRawValue(std::string_view text) {
    return inspectorTabNames.parse(text);
}

} // namespace velmora
