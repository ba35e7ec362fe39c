// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/app/support/FakePlayer.h"

#include "engine/model/Timeline.h"

namespace velmora::test {

// Records what the model asks of its player and hands results back when the test says so. makeItem
// and makePoster only queue a request with its callback; finishBuild, failBuild and finishPoster
// later run that callback by its index in the queue. Entries stay queued after delivery, so an
// index keeps meaning the same request.
void FakePlayer::clearItem() {
    item = false;
    ++clearCount;
}

void FakePlayer::seek(double seconds, std::function<void()> done) {
    seeks << seconds;
    // The playhead moves at once even when completions are held; only the done callback is put
    // off.
    time = seconds;
    if (!done) return;
    if (holdSeeks)
        heldSeeks.push_back(std::move(done));
    else
        done();
}

void FakePlayer::tick() {
    if (m_observer) m_observer();
}

void FakePlayer::makeItem(slideengine::Project project, int maxDimension, ItemReady ready) {
    builds.push_back(Build{std::move(project), maxDimension, std::move(ready)});
}

void FakePlayer::makePoster(Item posterItem, double seconds, QSize box, PosterReady ready) {
    posters.push_back(Poster{std::move(posterItem), seconds, box, std::move(ready)});
}

void FakePlayer::replaceItem(Item newItem) {
    item = static_cast<bool>(newItem);
    // A new item starts at zero, so a position has to be sought again after each replacement.
    time = 0.0;
    installed.push_back(std::move(newItem));
}

FakePlayer::Item FakePlayer::finishBuild(std::size_t index) {
    auto made = std::make_shared<slideengine::PlayerItem>();
    // The length comes from the slides captured when the build was asked for, not from later
    // edits.
    made->durationSeconds = slideengine::Timeline(builds.at(index).project.slides).totalDuration();
    builds.at(index).ready(made, nullptr);
    return made;
}

void FakePlayer::failBuild(std::size_t index, std::exception_ptr error) {
    builds.at(index).ready(nullptr, std::move(error));
}

void FakePlayer::finishPoster(std::size_t index, bool succeeds) {
    QImage image;
    if (succeeds) {
        image = QImage(16, 9, QImage::Format_RGBA8888);
        image.fill(Qt::darkCyan);
    }
    posters.at(index).ready(image);
}

} // namespace velmora::test
