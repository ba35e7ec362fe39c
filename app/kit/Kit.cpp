// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/kit/Kit.h"

namespace velmora::Kit {

namespace {
bool reduced = false; // main thread only, like every widget
} // namespace

bool reducedMotion() {
    return reduced;
}

void setReducedMotion(bool value) {
    reduced = value;
}

} // namespace velmora::Kit
