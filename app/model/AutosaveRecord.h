// SPDX-License-Identifier: GPL-3.0-or-later
// The autosave file: the project as it would be saved now, with the file it
// belongs to and the state last saved there, so that the unsaved-changes flag
// comes back as it was.
#pragma once

#include <optional>
#include <string>

#include <QByteArray>

#include "app/model/EditState.h"
#include "app/model/VelmoraDocument.h"

namespace velmora {

struct AutosaveRecord {
    VelmoraDocument document;
    std::optional<std::string> projectURL;
    std::optional<EditState> savedState;

    // Compact JSON.
    QByteArray encode() const;
    // Throws DocumentError for anything that is not a valid record.
    static AutosaveRecord decode(const QByteArray& bytes);
};

} // namespace velmora
