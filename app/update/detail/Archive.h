// SPDX-License-Identifier: GPL-3.0-or-later
// libarchive's handles with their owners spelled in the type. Private to app/update.
#pragma once

#include <memory>

#include <archive.h>
#include <archive_entry.h>

namespace velmora::libarchive {

struct ReadFree {
    void operator()(archive* handle) const { archive_read_free(handle); }
};
using Reader = std::unique_ptr<archive, ReadFree>;

struct WriteFree {
    void operator()(archive* handle) const { archive_write_free(handle); }
};
using Writer = std::unique_ptr<archive, WriteFree>;

// The entry a reader hands out belongs to the reader; this is only a name for it.
using EntryRef = archive_entry*;

} // namespace velmora::libarchive
