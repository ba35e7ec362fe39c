// SPDX-License-Identifier: GPL-3.0-or-later
// The drop handling of every target that adds or reorders slides (timeline cards and
// end zone, soundtrack bar, grid, audio workspace). One verdict decides the drag
// enter, the drag move and the drop alike:
// - local files win: they are inserted, sorted by file name as folders are, before
//   the target slide (at the end when it is gone by then);
// - else a slide drag, "velmora-slide:" and the slide's id, moves that slide;
// - anything else (other text, remote URLs) is refused.
// Files are only ever taken as a copy: a file manager told "moved" would delete them.
//
// The model change is posted to the event loop: made inside dropEvent, or inside the
// source's QDrag::exec, it could destroy the widget still handling the event.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QString>
#include <Qt>

#include "engine/util/Uuid.h"

class QDropEvent;
class QMimeData;

namespace velmora {

class AppModel;

inline constexpr char slideDragPrefix[] = "velmora-slide:";

struct DropVerdict {
    enum class Kind { refused, files, slide };
    Kind kind = Kind::refused;
    std::vector<std::string> fileUrls; // files: local file URLs in file-name order
    std::optional<slideengine::Uuid> slide;
};

DropVerdict dropVerdict(const QMimeData& data);

// The text a slide drag carries.
QString slideDragText(const slideengine::Uuid& id);

// Posts the change and says whether the drop was taken.
bool handleDrop(const QMimeData& data, AppModel& model, std::optional<slideengine::Uuid> before);

// For dragEnterEvent, dragMoveEvent and dropEvent: accepts a usable drag with the
// action it may have (files copy; a slide moves only when dragged inside this
// program), ignores the rest. True when accepted.
bool acceptDrag(QDropEvent& event);
// The action acceptDrag reports, IgnoreAction for a refusal.
Qt::DropAction dropActionFor(const DropVerdict& verdict, Qt::DropActions offered, bool fromThisProgram);

} // namespace velmora
