// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/MusicTooShortNote.h"

#include <QLabel>

#include "app/kit/Theme.h"
#include "app/model/AppModel.h"
#include "app/model/TimeFormat.h"

namespace velmora {

// text() is called before the base class is built, which works because it is static and takes all
// it needs as arguments.
MusicTooShortNote::MusicTooShortNote(const AppModel& model, double need, QWidget* parent)
    : InspectorNote(text(need, static_cast<int>(model.items().size()), model.musicOptions().loop),
                    Theme::warning, "exclamationmark.triangle.fill", parent) {}

// The needed length comes first, then the photo count; the ending depends on `loop`.
QString MusicTooShortNote::text(double need, int count, bool loop) {
    return QStringLiteral("Nhạc ngắn hơn ") + formatDuration(need) + QStringLiteral(" cần cho ") +
           QString::number(count) + QStringLiteral(" ảnh. Mỗi ảnh 1 giây") +
           (loop ? QStringLiteral(", nhạc lặp lại.") : QStringLiteral("."));
}

void MusicTooShortNote::setNeed(const AppModel& model, double need) {
    // The qualifier is required: the static text() here hides the label accessor of the same name
    // in the base.
    InspectorNote::text()->setText(
        text(need, static_cast<int>(model.items().size()), model.musicOptions().loop));
}

} // namespace velmora
