// SPDX-License-Identifier: GPL-3.0-or-later
// What the update sheet shows for a phase: its title, the text under it, the
// release notes, whether a progress bar runs, and its buttons. Every text is
// plain text: notes come from the feed and are never read as markup.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "app/update/UpdatePhase.h"

namespace velmora {

enum class UpdateSheetAction { later, install, cancel, openPage, close };

struct UpdateSheetButton {
    UpdateSheetAction action;
    QString title;
    bool prominent = false; // else quiet
    bool escape = false;    // the sheet's cancel key
    bool isDefault = false; // the sheet's Return key
    bool enabled = true;

    friend bool operator==(const UpdateSheetButton&, const UpdateSheetButton&) = default;
};

struct UpdateSheetContent {
    QString title;
    QString detail;    // under the title: version and size, the failure, or the version in use
    QStringList notes; // "• " + each note of an available release, in order
    bool showsProgress = false;
    std::vector<UpdateSheetButton> buttons; // left to right

    // What Escape does in this phase; none: nothing.
    std::optional<UpdateSheetAction> escapeAction() const;
    // What Return does in this phase; none: nothing.
    std::optional<UpdateSheetAction> returnAction() const;
};

// pageAvailable: whether the build names an update host, so "Mở trang tải" can open anything.
UpdateSheetContent updateSheetContent(const UpdatePhase& phase, const QString& currentVersion,
                                      bool pageAvailable);

// bytes / 1 000 000 to the nearest tenth with a decimal comma, whatever the locale: "12,3".
QString megabytesText(std::int64_t bytes);

} // namespace velmora
