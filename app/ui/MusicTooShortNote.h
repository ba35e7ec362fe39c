// SPDX-License-Identifier: GPL-3.0-or-later
// The warning that the music is shorter than the slides need at 1 s each. The host
// shows it only while fitting is on and the model reports a needed length.
#pragma once

#include "app/kit/InspectorNote.h"

namespace velmora {

class AppModel;

class MusicTooShortNote final : public InspectorNote {
    Q_OBJECT

  public:
    MusicTooShortNote(const AppModel& model, double need, QWidget* parent = nullptr);

    // The text for `need` seconds, `count` photos and the loop switch.
    static QString text(double need, int count, bool loop);
    void setNeed(const AppModel& model, double need);
};

} // namespace velmora
