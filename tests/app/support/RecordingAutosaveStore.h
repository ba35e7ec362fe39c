// SPDX-License-Identifier: GPL-3.0-or-later
// An autosave store that keeps what it is given instead of writing a file, with the
// thread each call ran on. A test can hold the store inside a call until it
// releases it, to decide when a write ends. Safe to call from any thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <QByteArray>
#include <QString>

#include "app/model/AutosaveWriter.h"

namespace velmora::test {

class RecordingAutosaveStore {
  public:
    struct Call {
        QByteArray bytes;
        std::thread::id thread;
    };

    // The function for AutosaveWriter; the store must outlive every writer given it.
    AutosaveWriter::Store function();

    // The next calls wait inside the store, already recorded, until release().
    void hold();
    void release();

    std::vector<Call> calls() const;
    // Blocks until at least count calls have begun; false after timeout.
    bool waitForCalls(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

  private:
    std::optional<QString> store(const QByteArray& bytes);

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    bool m_held = false;
    std::vector<Call> m_calls;
};

} // namespace velmora::test
