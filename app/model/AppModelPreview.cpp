// SPDX-License-Identifier: GPL-3.0-or-later
// The live preview following the edits: a debounced build of a new player item,
// a poster while it is swapped in, the playhead kept in place; and the short
// previews of one transition or one slide that pause by themselves.
//
// A build is a chain of main-thread steps (the wait, the item, the poster, the
// seek, the settle pause). Each step first checks that its build is still the
// newest: a newer rebuild raises the generation, so whatever an older build
// delivers late is dropped before it touches the model.
#include <algorithm>
#include <chrono>
#include <cmath>

#include <QPointer>

#include "app/model/AppModel.h"
#include "engine/FailureText.h"
#include "engine/media/MediaTime.h"
#include "engine/model/Timeline.h"

namespace velmora {

namespace {

using std::chrono::milliseconds;

constexpr milliseconds kRebuildDelay{250};
constexpr int kPreviewSize = 960;
const QSize kPosterBox{960, 960};
constexpr std::int32_t kTimeScale = 600;
// A playhead this close to the end, or past it, is not kept.
constexpr double kEndMargin = 0.1;
constexpr milliseconds kSettlePause{120};
constexpr double kTransitionLeadIn = 0.6;
constexpr double kTransitionTail = 1.2;

const QString kPreviewErrorPrefix = QStringLiteral("Lỗi xem trước: ");

double previewAspectOf(AspectRatio aspect) {
    switch (aspect) {
    case AspectRatio::landscape:
        return 16.0 / 9.0;
    case AspectRatio::portrait:
        return 9.0 / 16.0;
    case AspectRatio::square:
        return 1.0;
    }
    return 16.0 / 9.0;
}

slideengine::MediaTime mediaTime(double seconds) {
    return slideengine::MediaTime::fromSeconds(seconds, kTimeScale);
}

// Where a rebuilt preview starts: the playhead when it lies inside the new length
// (after 0, before the end margin), else a quarter in, at most 1 s.
double targetTime(double playhead, double total) {
    // Beyond this a double no longer maps onto 64-bit ticks; such a playhead is no valid time.
    constexpr double kLongestTime = 1e12;
    if (std::isfinite(playhead) && std::abs(playhead) < kLongestTime) {
        const auto keep = mediaTime(playhead);
        const auto end = mediaTime(std::max(total - kEndMargin, 0.0));
        if (keep > slideengine::MediaTime::zero() && keep < end) return keep.seconds();
    }
    return mediaTime(std::min(total * 0.25, 1.0)).seconds();
}

QString userFacingText(const std::exception_ptr& error) {
    if (!error) return QStringLiteral("lỗi không xác định");
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromStdString(slideengine::failureText(e));
    } catch (...) {
        return QStringLiteral("lỗi không xác định");
    }
}

milliseconds millisecondsOf(double seconds) {
    return milliseconds(std::llround(std::max(seconds, 0.0) * 1000.0));
}

} // namespace

struct AppModel::PreviewBuild {
    int generation = 0;
    slideengine::Project project; // assembled when the rebuild was asked for
    double aspect = 16.0 / 9.0;
    Player::Item item;
    double target = 0;
    bool wasPlaying = false;
};

bool AppModel::isNewest(const PreviewBuild& build) const {
    return build.generation == m_previewGeneration;
}

void AppModel::rebuildPreview() {
    ChangeScope scope(*this);
    refreshCurrentSlide();
    m_previewTask.reset();
    ++m_previewGeneration;
    if (m_items.empty()) {
        m_env.player.clearItem();
        setPreviewPoster(QImage());
        setIsBuildingPreview(false);
        return;
    }
    auto build = std::make_shared<PreviewBuild>();
    build->generation = m_previewGeneration;
    // Assembled now: later edits start builds of their own.
    build->project = makeProject();
    m_previewTimeline.emplace(build->project.slides);
    build->aspect = previewAspectOf(m_aspect);
    m_previewTask = m_env.scheduler.after(kRebuildDelay, [this, build] { buildPreview(build); });
}

void AppModel::buildPreview(const std::shared_ptr<PreviewBuild>& build) {
    ChangeScope scope(*this);
    if (!isNewest(*build)) return;
    setIsBuildingPreview(true);
    const QPointer<AppModel> self(this);
    m_env.player.makeItem(build->project, kPreviewSize,
                          [self, build](Player::Item item, std::exception_ptr error) {
                              if (self) self->previewItemMade(build, std::move(item), std::move(error));
                          });
}

void AppModel::previewItemMade(const std::shared_ptr<PreviewBuild>& build, Player::Item item,
                               std::exception_ptr error) {
    ChangeScope scope(*this);
    if (!isNewest(*build)) return;
    if (error || !item) {
        setStatusMessage(kPreviewErrorPrefix + userFacingText(error));
        // A poster left by an overtaken build would otherwise stay over the old item.
        setPreviewPoster(QImage());
        setIsBuildingPreview(false);
        return;
    }
    build->item = std::move(item);
    build->wasPlaying = m_env.player.rate() > 0;
    build->target = targetTime(m_currentTime, slideengine::Timeline(build->project.slides).totalDuration());
    if (build->wasPlaying) {
        installPreview(build);
        return;
    }
    const QPointer<AppModel> self(this);
    m_env.player.makePoster(build->item, build->target, kPosterBox, [self, build](QImage poster) {
        if (!self) return;
        ChangeScope scope(*self);
        if (!self->isNewest(*build)) return;
        if (!poster.isNull()) self->setPreviewPoster(poster);
        self->installPreview(build);
    });
}

void AppModel::installPreview(const std::shared_ptr<PreviewBuild>& build) {
    ChangeScope scope(*this);
    m_env.player.replaceItem(build->item);
    setPreviewAspect(build->aspect);
    const QPointer<AppModel> self(this);
    m_env.player.seek(build->target, [self, build] {
        if (!self || !self->isNewest(*build)) return;
        self->m_previewTask = self->m_env.scheduler.after(
            kSettlePause, [model = self.data(), build] { model->finishPreviewSwap(*build); });
    });
}

void AppModel::finishPreviewSwap(const PreviewBuild& build) {
    ChangeScope scope(*this);
    if (!isNewest(build)) return;
    setPreviewPoster(QImage());
    if (const auto pending = std::exchange(m_pendingTransitionPreview, std::nullopt))
        previewTransition(*pending);
    else if (build.wasPlaying)
        m_env.player.play();
    setIsBuildingPreview(false);
}

// ---- Previews of one transition or one slide ----

void AppModel::previewTransition(int slideIndex) {
    ChangeScope scope(*this);
    const slideengine::Project project = previewProject();
    const slideengine::Timeline timeline(project.slides);
    const auto& entries = timeline.entries();
    if (slideIndex < 0 || static_cast<std::size_t>(slideIndex) >= entries.size()) return;
    const auto index = static_cast<std::size_t>(slideIndex);
    const auto& transition = project.slides[index].transition;
    if (!transition) return;
    const double start = std::max(entries[index].holdEnd() - kTransitionLeadIn, 0.0);
    const double length = transition->duration + kTransitionTail;
    m_transitionPreviewTask.reset();
    m_env.player.pause();
    seek(start);
    m_env.player.play();
    m_transitionPreviewTask = m_env.scheduler.after(millisecondsOf(length), [this] { m_env.player.pause(); });
}

void AppModel::previewSlide(const Uuid& id) {
    ChangeScope scope(*this);
    const auto found =
        std::find_if(m_items.begin(), m_items.end(), [&](const SlideItem& item) { return item.id == id; });
    if (found == m_items.end()) return;
    const auto index = static_cast<std::size_t>(found - m_items.begin());
    const slideengine::Timeline& timeline = previewTimeline();
    if (index >= timeline.entries().size()) return;
    const auto entry = timeline.entries()[index];
    m_transitionPreviewTask.reset();
    m_env.player.pause();
    seek(entry.holdStart);
    m_env.player.play();
    m_transitionPreviewTask =
        m_env.scheduler.after(millisecondsOf(entry.holdDuration), [this] { m_env.player.pause(); });
}

} // namespace velmora
