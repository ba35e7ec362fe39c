// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo over whole edit states. Operations never record steps themselves:
// every change of the edit state passes through editStateChanged once.
#include <chrono>

#include "app/model/AppModel.h"

namespace velmora {

namespace {

// Changes closer together than this join one step.
constexpr std::chrono::milliseconds kCoalescing{600};
constexpr std::size_t kMaxUndoSteps = 200;

// The state as the setter leaves it: without music, fit-to-music is off.
EditState normalized(EditState state) {
    state.fitMusic = state.fitMusic && state.musicURL.has_value();
    return state;
}

} // namespace

void AppModel::setEditState(const EditState& state) {
    ChangeScope scope(*this);
    setItems(state.items);
    setPresetID(state.presetID);
    setAspect(state.aspect);
    setSlideDuration(state.slideDuration);
    setTransitionDuration(state.transitionDuration);
    setSeed(state.seed);
    setExportQuality(state.exportQuality);
    setCodec(state.codec);
    setLogoOverlay(state.logo);
    setMusicOptions(state.musicOptions);
    setExportFPS(state.exportFPS);
    setExportRate(state.exportRate);
    // Re-pointing the music measures it again: only when the file really differs.
    if (state.musicURL != m_musicURL) setMusic(state.musicURL);
    setFitMusic(state.fitMusic && state.musicURL.has_value());

    std::set<Uuid> onTimeline;
    for (const auto& item : m_items)
        onTimeline.insert(item.id);
    std::set<Uuid> kept;
    for (const auto& id : m_selectedIDs)
        if (onTimeline.contains(id)) kept.insert(id);
    setSelectedIDs(kept);
    if (m_selectedID && !onTimeline.contains(*m_selectedID)) {
        std::optional<Uuid> next;
        for (const auto& item : m_items)
            if (kept.contains(item.id)) {
                next = item.id;
                break;
            }
        setSelectedID(next);
    }
}

void AppModel::editStateChanged(const EditState& from, const EditState& to) {
    Q_UNUSED(to);
    if (m_autosaveEnabled) scheduleAutosave();
    if (m_suppressUndoRecord) {
        m_suppressUndoRecord = false;
        return;
    }
    const Clock::TimePoint now = m_env.clock.now();
    if (!m_lastUndoRecord || now - *m_lastUndoRecord > kCoalescing || m_undoStack.empty()) {
        m_undoStack.push_back(from);
        if (m_undoStack.size() > kMaxUndoSteps) m_undoStack.erase(m_undoStack.begin());
        emit undoStackChanged();
    }
    m_lastUndoRecord = now;
    if (!m_redoStack.empty()) {
        m_redoStack.clear();
        emit redoStackChanged();
    }
}

void AppModel::undo() {
    ChangeScope scope(*this);
    if (m_undoStack.empty()) return;
    const EditState target = std::move(m_undoStack.back());
    m_undoStack.pop_back();
    m_redoStack.push_back(editState());
    emit undoStackChanged();
    emit redoStackChanged();
    restore(target);
}

void AppModel::redo() {
    ChangeScope scope(*this);
    if (m_redoStack.empty()) return;
    const EditState target = std::move(m_redoStack.back());
    m_redoStack.pop_back();
    m_undoStack.push_back(editState());
    emit undoStackChanged();
    emit redoStackChanged();
    restore(target);
}

void AppModel::applyWithoutRecording(const EditState& state) {
    ChangeScope scope(*this);
    // Compared as the setter will leave it, so that a difference the setter removes
    // (fit-to-music without music) does not leave the flag armed.
    if (normalized(state) == editState()) return;
    m_suppressUndoRecord = true;
    setEditState(state);
}

void AppModel::restore(const EditState& state) {
    ChangeScope scope(*this);
    m_lastUndoRecord.reset();
    applyWithoutRecording(state);
    if (!m_selectedID && !m_items.empty()) {
        const auto index =
            std::min(slideIndexAt(m_currentTime).value_or(0), static_cast<int>(m_items.size()) - 1);
        const Uuid id = m_items[static_cast<std::size_t>(index)].id;
        setSelectedID(id);
        setSelectedIDs({id});
    }
}

void AppModel::clearHistory() {
    if (!m_undoStack.empty()) {
        m_undoStack.clear();
        emit undoStackChanged();
    }
    if (!m_redoStack.empty()) {
        m_redoStack.clear();
        emit redoStackChanged();
    }
}

} // namespace velmora
