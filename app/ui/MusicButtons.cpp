// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/MusicButtons.h"

#include <QHBoxLayout>

#include "app/kit/InspectorButton.h"
#include "app/model/AppModel.h"

namespace velmora {

// Both buttons are children of this widget, which deletes them.
MusicButtons::MusicButtons(AppModel& model, QWidget* parent)
    : QWidget(parent),
      m_change(new InspectorButton(QStringLiteral("Đổi nhạc…"), InspectorButton::Kind::normal, false, this)),
      m_remove(new InspectorButton(QStringLiteral("Bỏ nhạc"), InspectorButton::Kind::quiet, false, this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    for (InspectorButton* button : {m_change, m_remove}) {
        // Equal widths need both halves: the Expanding policy lets a button grow past its own
        // text, and the same stretch of 1 shares the space evenly.
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        row->addWidget(button, 1);
    }
    // With the model as context object, the connection ends when the model does, so the captured
    // reference is not used after that.
    connect(m_change, &QAbstractButton::clicked, &model, [&model] { model.chooseMusic(); });
    // Removing the music also turns fitting off (the model's rule).
    connect(m_remove, &QAbstractButton::clicked, &model, [&model] { model.setMusic(std::nullopt); });
}

} // namespace velmora
