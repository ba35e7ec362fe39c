// SPDX-License-Identifier: GPL-3.0-or-later
// A model on headless services with a project of generated slide records (no photo
// files), and a mouse event sent straight to a slider: what the benchmarks that drive
// bound controls on a large project share.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include "app/model/AppModel.h"
#include "app/model/Clock.h"
#include "app/model/HeadlessDesktop.h"
#include "app/model/SlideItem.h"
#include "app/model/TimerScheduler.h"
#include "app/shell/NoPreviewPlayer.h"

namespace velmora::bench {

struct Services {
    SystemClock clock;
    TimerScheduler scheduler;
    HeadlessDesktop desktop;
    NoPreviewPlayer player;
};

inline std::unique_ptr<AppModel> projectOf(Services& services, int slides) {
    auto model = std::make_unique<AppModel>(
        ModelEnvironment{services.desktop, services.clock, services.scheduler, services.player});
    model->setAutosaveEnabled(false);
    std::vector<SlideItem> items;
    for (int i = 0; i < slides; ++i) {
        slideengine::ImageInfo info;
        info.url = "file:///photos/" + std::to_string(i) + ".jpg";
        info.pixelSize = {4000, 3000};
        items.push_back(SlideItem::make(info));
    }
    model->setItems(std::move(items));
    return model;
}

inline void send(QWidget& slider, QEvent::Type type, int x) {
    const QPointF at(x, 9);
    QMouseEvent event(type, at, slider.mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&slider, &event);
}

} // namespace velmora::bench
