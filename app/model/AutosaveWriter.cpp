// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/model/AutosaveWriter.h"

#include <cstdio>
#include <exception>

#include <pthread.h>

namespace velmora {

AutosaveWriter::AutosaveWriter(Store store) : m_store(std::move(store)) {}

AutosaveWriter::~AutosaveWriter() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    // Not joinable when write() was never called. Otherwise this blocks until run() has stored the
    // waiting snapshot and returned.
    if (m_thread.joinable()) m_thread.join();
}

void AutosaveWriter::write(AutosaveRecord snapshot) {
    {
        const std::lock_guard lock(m_mutex);
        // With A being stored, writing B and then C replaces B here: only A and C reach the store.
        m_waiting = std::move(snapshot);
        if (!m_thread.joinable()) m_thread = std::thread([this] { run(); });
    }
    m_wake.notify_one();
}

void AutosaveWriter::finish() {
    std::unique_lock lock(m_mutex);
    // Both are needed: run() empties m_waiting before the store begins, and m_storing covers the
    // time until it ends.
    m_finished.wait(lock, [this] { return !m_waiting && !m_storing; });
}

void AutosaveWriter::run() {
    pthread_setname_np(pthread_self(), "velmora.autosave");
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_waiting || m_stopping; });
        // Tests the snapshot, not m_stopping, so one handed over just before destruction is still
        // stored.
        if (!m_waiting) return; // stopping with nothing left to write
        const AutosaveRecord snapshot = std::move(*m_waiting);
        m_waiting.reset();
        m_storing = true;
        // Unlocked while encoding and storing, so that write() never waits for the disk.
        lock.unlock();

        std::optional<QString> error;
        try {
            error = m_store(snapshot.encode());
        } catch (const std::exception& failure) {
            error = QString::fromUtf8(failure.what());
        }
        // Nobody is told in the interface, but a failing autosave must leave a trace.
        if (error)
            std::fprintf(stderr, "velmora: autosave not written: %s\n", error->toLocal8Bit().constData());

        lock.lock();
        m_storing = false;
        // With a newer snapshot waiting, finish() must keep blocking; the loop takes that one
        // next.
        if (!m_waiting) m_finished.notify_all();
    }
}

} // namespace velmora
