// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/app/support/FakePlayer.h"

namespace velmora::test {

void FakePlayer::clearItem() {
    item = false;
    ++clearCount;
}

void FakePlayer::seek(double seconds, std::function<void()> done) {
    seeks << seconds;
    time = seconds;
    if (done) done();
}

void FakePlayer::tick() {
    if (m_observer) m_observer();
}

} // namespace velmora::test
