// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the model's autosave off the main thread. The model hands over a
// snapshot of the record; the writer's thread encodes and stores one snapshot at
// a time, in the order they were handed over. A snapshot still waiting when a
// newer one arrives is dropped: only the newest state is worth the disk.
//
// Threads: write() and finish() are called on one thread (the model's); the
// store runs only on the writer's own thread "velmora.autosave", started with
// the first write. The lock guards the waiting snapshot and the busy flag only.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include <QByteArray>
#include <QString>

#include "app/model/AutosaveRecord.h"

namespace velmora {

class AutosaveWriter {
  public:
    // Puts the encoded record where the autosave lives, durably; the error's text
    // when that failed. Runs on the writer's thread.
    using Store = std::function<std::optional<QString>(const QByteArray& bytes)>;

    explicit AutosaveWriter(Store store);
    // Completes the waiting write first: nothing handed over is lost.
    ~AutosaveWriter();
    AutosaveWriter(const AutosaveWriter&) = delete;
    AutosaveWriter& operator=(const AutosaveWriter&) = delete;

    // Returns at once; the snapshot replaces one that is still waiting.
    void write(AutosaveRecord snapshot);
    // Blocks until every snapshot handed over so far is stored (or has failed).
    void finish();

  private:
    void run();

    const Store m_store;
    std::mutex m_mutex;
    std::condition_variable m_wake;          // the writer: a snapshot waits, or stop
    std::condition_variable m_finished;      // finish(): nothing waits and nothing is being stored
    std::optional<AutosaveRecord> m_waiting; // guarded by m_mutex
    bool m_storing = false;                  // guarded by m_mutex
    bool m_stopping = false;                 // guarded by m_mutex
    std::thread m_thread;                    // started by the first write
};

} // namespace velmora
