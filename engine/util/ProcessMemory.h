// SPDX-License-Identifier: GPL-3.0-or-later
// How the process's allocator treats the engine's large buffers.
#pragma once

namespace slideengine {

// Buffers of a megabyte or more (decoded photos, frames, resampling passes)
// go straight to the system and back when freed. Left to itself, glibc raises
// that threshold after the first such free and then keeps freed photos in
// each thread's heap, so an export's resident memory grows with every thread
// that ever prepared a slide. Call once, at the start of main.
void returnLargeBuffersToTheSystem() noexcept;

} // namespace slideengine
