// SPDX-License-Identifier: GPL-3.0-or-later
// The background music: choosing, setting and removing it, and storing what its
// analysis measures while that file is still the music.
#include "app/model/AppModel.h"
#include "engine/util/FileUrl.h"

namespace velmora {

namespace {

const QString kUnreadableMusic = QStringLiteral("Không đọc được file nhạc: ");

} // namespace

void AppModel::chooseMusic() {
    ChangeScope scope(*this);
    const auto path = m_env.desktop.chooseFileToOpen(FileKind::music, QStringLiteral("Chọn nhạc nền"));
    if (!path) return;
    setMusic(slideengine::fileUrlFromPath(path->toStdString()));
}

void AppModel::setMusic(std::optional<std::string> url) {
    ChangeScope scope(*this);
    constexpr unsigned editAndPreview = touchesEditState | touchesPreviewKey;
    assign(m_musicURL, url, &AppModel::musicURLChanged, editAndPreview);
    // Cleared also for the same file: choosing it again measures it again.
    assign(m_musicDuration, std::optional<double>{}, &AppModel::musicDurationChanged, touchesPreviewKey);
    assign(m_waveform, std::vector<float>{}, &AppModel::waveformChanged);
    assign(m_musicDetail, std::optional<slideengine::Waveform::Detail>{}, &AppModel::musicDetailChanged);
    m_musicAnalysis.cancel();
    if (!url) {
        assign(m_fitMusic, false, &AppModel::fitMusicChanged, editAndPreview);
        return;
    }
    startMusicAnalysis(*url);
}

void AppModel::startMusicAnalysis(const std::string& url) {
    // Started while an edit state was being applied (undo, redo, opening a document):
    // a failed file is then taken out of that state instead of making an undo step of
    // its own, which would push the same state again, clear the redo steps and keep
    // the person from ever undoing past it.
    const bool foldRemoval = m_suppressUndoRecord;
    MusicAnalysis::Handlers handlers;
    handlers.stillWanted = [this, url] { return m_musicURL == url; };
    handlers.length = [this](double seconds) { setMusicDuration(seconds); };
    handlers.failed = [this, foldRemoval](const std::string& error) {
        ChangeScope scope(*this);
        setStatusMessage(kUnreadableMusic + QString::fromStdString(error));
        // Directly, not through setMusic: fit-to-music keeps its value.
        if (foldRemoval) m_suppressUndoRecord = true;
        assign(m_musicURL, std::optional<std::string>{}, &AppModel::musicURLChanged,
               touchesEditState | touchesPreviewKey);
        // A detail that fails comes after the length and the peaks: nothing of the file stays.
        assign(m_musicDuration, std::optional<double>{}, &AppModel::musicDurationChanged, touchesPreviewKey);
        assign(m_waveform, std::vector<float>{}, &AppModel::waveformChanged);
    };
    handlers.peaks = [this](std::vector<float> peaks) { setWaveform(std::move(peaks)); };
    handlers.detail = [this](std::optional<slideengine::Waveform::Detail> detail) {
        setMusicDetail(std::move(detail));
    };
    m_musicAnalysis.start(url, std::move(handlers));
}

} // namespace velmora
