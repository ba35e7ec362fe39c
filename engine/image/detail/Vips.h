// SPDX-License-Identifier: GPL-3.0-or-later
// Ownership of libvips and GLib objects. Private to the engine: only .cpp files
// include this header, never a public engine header.
#pragma once

#include <vips/vips.h>

#include <memory>
#include <mutex>

namespace slideengine::vips {

// libvips compiles its resampling loops with liborc, whose code memory is not safe
// to free on one thread while another compiles or frees (decodes running at once
// crashed inside orc_code_free). Building a resampling pipeline and letting one go
// take this lock; the pixel work between them runs outside it.
std::mutex& programLock();

struct ObjectUnref {
    void operator()(void* object) const {
        if (!object) return;
        std::lock_guard lock(programLock());
        g_object_unref(object);
    }
};
struct GFree {
    void operator()(void* memory) const { g_free(memory); }
};

// A VipsImage we own one reference to.
using ImagePtr = std::unique_ptr<VipsImage, ObjectUnref>;
// Memory that libvips or GLib handed to us (buffers from *save_buffer, strings).
template <typename T> using GMemory = std::unique_ptr<T, GFree>;

// Starts libvips once per process, from any thread; later calls only return
// whether that succeeded. Every function that calls libvips calls this first.
bool ensureStarted();

// libvips keeps its last errors in a process-wide buffer; callers clear it
// after a failure they handle, so old texts never reach a later report.
inline void clearError() {
    vips_error_clear();
}

} // namespace slideengine::vips
