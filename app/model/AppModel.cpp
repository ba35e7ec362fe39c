// SPDX-License-Identifier: GPL-3.0-or-later
// The model's state, its life and the change tracking behind its two observers.
#include "app/model/AppModel.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QThread>

#include "engine/model/Preset.h"
#include "engine/model/Timeline.h"

namespace velmora {

using slideengine::Preset;

// Holds the model's state and turns groups of writes into single changes. Setters open a
// ChangeScope, store the value with its change signal and, where it matters, mark the edit state
// or the preview key as touched. When the outermost scope closes, finishChange() compares fresh
// snapshots with the last ones, and only a real difference runs the edit hook or rebuilds the
// preview. Player ticks enter through the same setters, and the current slide is derived from the
// playhead and a cached timeline. Scopes must be opened on the model's own thread.
AppModel::ChangeScope::ChangeScope(AppModel& model) : m_model(model) {
    m_model.assertMainThread();
    ++m_model.m_changeDepth;
}

AppModel::ChangeScope::~ChangeScope() {
    // Only the outermost scope finishes the change. In a player tick the depth climbs to 3 (tick,
    // setCurrentTime, refreshCurrentSlide), yet finishChange() runs once, when it is back at 0.
    if (--m_model.m_changeDepth == 0) m_model.finishChange();
}

AppModel::AppModel(const ModelEnvironment& environment, QObject* parent)
    : QObject(parent), m_env(environment), m_musicAnalysis(environment.musicAnalyzer),
      m_autosaveWriter(environment.autosaveStore ? environment.autosaveStore : autosaveFileStore()) {
    const Preset wedding = Preset::wedding();
    m_presetID = wedding.id;
    m_slideDuration = wedding.slideDuration;
    m_transitionDuration = wedding.transitionDuration;
    // bounded() leaves out its upper limit, giving 0 to 999998, so the seed lies between 1 and
    // 999999 and is never 0.
    m_seed = 1 + QRandomGenerator::system()->bounded(quint64(999999));
    m_browserLoadID = Uuid::random();
    // Both snapshots are taken after the defaults are in place, and the fields above are written
    // directly, not through setters. The starting values therefore do not count as an edit and do
    // not trigger a preview build.
    m_lastEditState = editState();
    m_lastPreviewKey = previewKey();
    m_env.player.setTimeObserver([this] { onPlayerTick(); });
    // Without an application object there is no quit signal to listen for, and the model works
    // without this autosave.
    if (const auto* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &AppModel::writeAutosaveBeforeQuitting);
}

AppModel::~AppModel() {
    // The observer captured this model, so it has to be cleared before the model goes: a player
    // that lives longer would otherwise call into a destroyed object.
    m_env.player.setTimeObserver({});
}

void AppModel::assertMainThread() const {
    Q_ASSERT(QThread::currentThread() == thread());
}

// Runs when the outermost change of an operation ends. The hooks run outside the
// operation: whatever they change is a change of its own.
void AppModel::finishChange() {
    // Cleared before the hooks run. The depth is already 0 here, so a setter called from a hook
    // opens an outermost scope of its own and needs a mask that holds only its own marks.
    const unsigned touched = std::exchange(m_touched, touchesNothing);
    if (touched & touchesEditState) {
        EditState now = editState();
        // The marks only say that a comparison is worthwhile. A duration that goes from 4 to 5 and
        // back to 4 inside one scope is marked, but the states are equal and no edit is reported.
        if (now != m_lastEditState) {
            // The new snapshot is stored before the hook is called, so an edit made by the hook is
            // compared with this state and not with the one before it.
            const EditState before = std::exchange(m_lastEditState, std::move(now));
            editStateChanged(before, m_lastEditState);
            emit editStateModified();
        }
    }
    // The one-shot flag covers the operation that set it only: when that operation turned out
    // to change nothing, the next real edit must still be recorded.
    m_suppressUndoRecord = false;
    if (touched & touchesPreviewKey) {
        // Read after the edit hook, so it includes whatever that hook changed. If the hook's own
        // change already rebuilt the preview, m_lastPreviewKey equals this key and there is no
        // second build.
        PreviewKey key = previewKey();
        if (key != m_lastPreviewKey) {
            m_lastPreviewKey = std::move(key);
            rebuildPreview();
            emit previewKeyModified();
        }
    }
}

// Values are given by position, so a new field has to go in at the matching place. The export
// settings belong here and not in previewKey(): changing the codec is an edit but leaves the
// preview alone.
EditState AppModel::editState() const {
    return EditState{m_items,    m_presetID,     m_aspect,    m_slideDuration, m_transitionDuration,
                     m_fitMusic, m_musicURL,     m_seed,      m_exportQuality, m_codec,
                     m_logo,     m_musicOptions, m_exportFPS, m_exportRate};
}

// Holds the music's duration, which editState() leaves out, so a newly learned duration rebuilds
// the preview without counting as an edit.
PreviewKey AppModel::previewKey() const {
    return PreviewKey{m_items,    m_presetID, m_aspect,        m_slideDuration, m_transitionDuration,
                      m_fitMusic, m_musicURL, m_musicDuration, m_musicOptions,  m_seed,
                      m_logo};
}

// ---- Setters ----

namespace {
// A plain number, so it has to be changed by hand if the two flags ever get other values.
constexpr unsigned kEditAndPreview = 3; // touchesEditState | touchesPreviewKey
} // namespace

void AppModel::setItems(std::vector<SlideItem> items) {
    // The scope comes first because its destructor does the comparing, which must happen after the
    // value is stored.
    ChangeScope scope(*this);
    assign(m_items, std::move(items), &AppModel::itemsChanged, kEditAndPreview);
}

void AppModel::setSelectedID(std::optional<Uuid> id) {
    ChangeScope scope(*this);
    // No marks are passed: selecting a slide is neither an edit nor a reason to rebuild the
    // preview.
    assign(m_selectedID, std::move(id), &AppModel::selectedIDChanged);
}

void AppModel::setSelectedIDs(std::set<Uuid> ids) {
    ChangeScope scope(*this);
    assign(m_selectedIDs, std::move(ids), &AppModel::selectedIDsChanged);
}

void AppModel::setProjectURL(std::optional<std::string> url) {
    ChangeScope scope(*this);
    assign(m_projectURL, std::move(url), &AppModel::projectURLChanged);
}

void AppModel::setSavedState(std::optional<EditState> state) {
    ChangeScope scope(*this);
    assign(m_savedState, std::move(state), &AppModel::savedStateChanged);
}

void AppModel::setBrowserFolder(std::optional<std::string> url) {
    ChangeScope scope(*this);
    assign(m_browserFolder, std::move(url), &AppModel::browserFolderChanged);
}

void AppModel::setBrowserImages(std::vector<slideengine::ImageInfo> images) {
    ChangeScope scope(*this);
    assign(m_browserImages, std::move(images), &AppModel::browserImagesChanged);
}

void AppModel::setIsLoadingBrowser(bool loading) {
    ChangeScope scope(*this);
    assign(m_isLoadingBrowser, loading, &AppModel::isLoadingBrowserChanged);
}

void AppModel::setPresetID(std::string id) {
    ChangeScope scope(*this);
    assign(m_presetID, std::move(id), &AppModel::presetIDChanged, kEditAndPreview);
}

void AppModel::setAspect(AspectRatio aspect) {
    ChangeScope scope(*this);
    assign(m_aspect, aspect, &AppModel::aspectChanged, kEditAndPreview);
}

void AppModel::setSlideDuration(double seconds) {
    ChangeScope scope(*this);
    assign(m_slideDuration, seconds, &AppModel::slideDurationChanged, kEditAndPreview);
}

void AppModel::setTransitionDuration(double seconds) {
    ChangeScope scope(*this);
    assign(m_transitionDuration, seconds, &AppModel::transitionDurationChanged, kEditAndPreview);
}

void AppModel::setFitMusic(bool fit) {
    ChangeScope scope(*this);
    assign(m_fitMusic, fit, &AppModel::fitMusicChanged, kEditAndPreview);
}

void AppModel::setMusicOptions(const MusicOptions& options) {
    ChangeScope scope(*this);
    assign(m_musicOptions, options, &AppModel::musicOptionsChanged, kEditAndPreview);
}

void AppModel::setSeed(std::uint64_t seed) {
    ChangeScope scope(*this);
    assign(m_seed, seed, &AppModel::seedChanged, kEditAndPreview);
}

void AppModel::setLogoOverlay(std::optional<slideengine::LogoOverlay> logo) {
    ChangeScope scope(*this);
    assign(m_logo, std::move(logo), &AppModel::logoChanged, kEditAndPreview);
}

void AppModel::setExportQuality(ExportQuality quality) {
    ChangeScope scope(*this);
    assign(m_exportQuality, quality, &AppModel::exportQualityChanged, touchesEditState);
}

void AppModel::setCodec(slideengine::VideoCodec codec) {
    ChangeScope scope(*this);
    assign(m_codec, codec, &AppModel::codecChanged, touchesEditState);
}

void AppModel::setExportFPS(std::int64_t fps) {
    ChangeScope scope(*this);
    assign(m_exportFPS, fps, &AppModel::exportFPSChanged, touchesEditState);
}

void AppModel::setExportRate(double rate) {
    ChangeScope scope(*this);
    assign(m_exportRate, rate, &AppModel::exportRateChanged, touchesEditState);
}

void AppModel::setMusicDuration(std::optional<double> seconds) {
    ChangeScope scope(*this);
    assign(m_musicDuration, seconds, &AppModel::musicDurationChanged, touchesPreviewKey);
}

void AppModel::setWaveform(std::vector<float> peaks) {
    ChangeScope scope(*this);
    assign(m_waveform, std::move(peaks), &AppModel::waveformChanged);
}

void AppModel::setMusicDetail(std::optional<slideengine::Waveform::Detail> detail) {
    ChangeScope scope(*this);
    assign(m_musicDetail, std::move(detail), &AppModel::musicDetailChanged);
}

void AppModel::setShowExport(bool show) {
    ChangeScope scope(*this);
    assign(m_showExport, show, &AppModel::showExportChanged);
}

void AppModel::setExportIncludesMusic(bool include) {
    ChangeScope scope(*this);
    assign(m_exportIncludesMusic, include, &AppModel::exportIncludesMusicChanged);
}

void AppModel::setExportIncludesLogo(bool include) {
    ChangeScope scope(*this);
    assign(m_exportIncludesLogo, include, &AppModel::exportIncludesLogoChanged);
}

void AppModel::setIsExporting(bool exporting) {
    ChangeScope scope(*this);
    assign(m_isExporting, exporting, &AppModel::isExportingChanged);
}

void AppModel::setExportProgress(std::optional<slideengine::RenderProgress> progress) {
    ChangeScope scope(*this);
    // Stored without assign(), so the signal goes out on every call, even when the progress is the
    // same as before or empty.
    m_exportProgress = std::move(progress);
    emit exportProgressChanged();
}

void AppModel::setExportPhase(const QString& phase) {
    ChangeScope scope(*this);
    assign(m_exportPhase, phase, &AppModel::exportPhaseChanged);
}

void AppModel::setExportURL(std::optional<std::string> url) {
    ChangeScope scope(*this);
    assign(m_exportURL, std::move(url), &AppModel::exportURLChanged);
}

void AppModel::setInspectorTab(InspectorTab tab) {
    ChangeScope scope(*this);
    assign(m_inspectorTab, tab, &AppModel::inspectorTabChanged);
}

void AppModel::setWorkspace(Workspace workspace) {
    ChangeScope scope(*this);
    assign(m_workspace, workspace, &AppModel::workspaceChanged);
}

void AppModel::setTimelineCardWidth(double points) {
    ChangeScope scope(*this);
    assign(m_timelineCardWidth, points, &AppModel::timelineCardWidthChanged);
}

void AppModel::setStatusMessage(std::optional<QString> message) {
    ChangeScope scope(*this);
    assign(m_statusMessage, std::move(message), &AppModel::statusMessageChanged);
}

void AppModel::setIsBuildingPreview(bool building) {
    ChangeScope scope(*this);
    assign(m_isBuildingPreview, building, &AppModel::isBuildingPreviewChanged);
}

void AppModel::setPreviewPoster(const QImage& poster) {
    ChangeScope scope(*this);
    assign(m_previewPoster, poster, &AppModel::previewPosterChanged);
}

void AppModel::setPreviewAspect(double widthOverHeight) {
    ChangeScope scope(*this);
    assign(m_previewAspect, widthOverHeight, &AppModel::previewAspectChanged);
}

void AppModel::setCurrentTime(double seconds) {
    ChangeScope scope(*this);
    assign(m_currentTime, seconds, &AppModel::currentTimeChanged);
    // Comes after the time is stored, since the slide is worked out from m_currentTime, and inside
    // the scope, so both belong to one change.
    refreshCurrentSlide();
}

void AppModel::setIsPlaying(bool playing) {
    ChangeScope scope(*this);
    assign(m_isPlaying, playing, &AppModel::isPlayingChanged);
}

// ---- Playhead ----

std::optional<int> AppModel::slideIndexAt(double seconds) const {
    const slideengine::Timeline& timeline = previewTimeline();
    if (timeline.entries().empty()) return std::nullopt;
    // A time past the end counts as the end: with a total of 12 seconds, 15 is looked up as 12.
    const auto state = timeline.state(std::min(seconds, timeline.totalDuration()));
    if (!state) return std::nullopt;
    if (const auto* slide = state->asSlide()) return static_cast<int>(slide->index);
    const auto* transition = state->asTransition();
    // The halfway point of a transition decides: at progress 0.4 the outgoing slide is current, at
    // exactly 0.5 the incoming one.
    return static_cast<int>(transition->progress < 0.5 ? transition->from : transition->to);
}

const slideengine::Timeline& AppModel::previewTimeline() const {
    // Built on first use and then reused, so the many lookups during playback do not each build
    // the project. After the slides or their timing change, the cache has to be emptied before the
    // next lookup.
    if (!m_previewTimeline) m_previewTimeline.emplace(previewProject().slides);
    return *m_previewTimeline;
}

void AppModel::refreshCurrentSlide() {
    ChangeScope scope(*this);
    assign(m_currentSlide, slideIndexAt(m_currentTime), &AppModel::currentSlideChanged);
}

void AppModel::onPlayerTick() {
    ChangeScope scope(*this);
    // When the player has no time to report, the playhead stays where it was, but the playing
    // state is still updated. The scope above joins both into one change.
    if (const auto time = m_env.player.currentTime()) setCurrentTime(*time);
    setIsPlaying(m_env.player.rate() > 0);
}

} // namespace velmora
