// SPDX-License-Identifier: GPL-3.0-or-later
// The production scheduler: precise single-shot Qt timers on the thread that owns it.
#pragma once

#include <QObject>

#include "app/model/Scheduler.h"

namespace velmora {

class TimerScheduler final : public QObject, public Scheduler {
    Q_OBJECT
  public:
    explicit TimerScheduler(QObject* parent = nullptr);
    Handle after(std::chrono::milliseconds delay, std::function<void()> action) override;
};

} // namespace velmora
