// SPDX-License-Identifier: GPL-3.0-or-later
// The one application model: the owner of the editing state, the open document's
// bookkeeping, the photo browser's list, the music analysis results, the export
// state, the interface state the panels share and the preview playhead. Every
// panel reads it and sends it actions.
//
// Threads: every member runs on the main thread (the thread that owns the model)
// and asserts so. Background work brings its results back to the main thread
// before it touches a property; no locks guard the model.
//
// Notifications: each observed property has a <name>Changed() signal, emitted
// only when an assignment changes the value (records and lists compare by value).
//
// Operations: each public operation and setter is one change. When it is over,
// the model compares the edit state and the preview key with their values before
// it: a changed edit state reaches the undo recorder once (and editStateModified()
// is emitted once), however many fields or slides the operation touched; a changed
// preview key rebuilds the preview once. An operation named by a slide or text id
// acts on the first match and does nothing when nothing matches.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QImage>
#include <QObject>
#include <QString>

#include "app/model/AspectRatio.h"
#include "app/model/AutosaveRecord.h"
#include "app/model/AutosaveWriter.h"
#include "app/model/EditState.h"
#include "app/model/ExportJob.h"
#include "app/model/ExportQuality.h"
#include "app/model/InspectorTab.h"
#include "app/model/ModelEnvironment.h"
#include "app/model/MusicAnalysis.h"
#include "app/model/MusicOptions.h"
#include "app/model/PreviewKey.h"
#include "app/model/SlideItem.h"
#include "app/model/VelmoraDocument.h"
#include "app/model/Workspace.h"
#include "engine/audio/Waveform.h"
#include "engine/image/ImageInfo.h"
#include "engine/image/ImageOrder.h"
#include "engine/model/LogoOverlay.h"
#include "engine/model/Project.h"
#include "engine/model/RenderSettings.h"
#include "engine/model/TextLayer.h"
#include "engine/model/Timeline.h"
#include "engine/model/VideoCodec.h"
#include "engine/render/RenderProgress.h"
#include "engine/util/Uuid.h"

namespace velmora {

class AppModel : public QObject {
    Q_OBJECT

  public:
    using Uuid = slideengine::Uuid;
    using SlideChange = std::function<void(SlideItem&)>;
    using TextChange = std::function<void(slideengine::TextLayer&)>;

    // Every property takes its initial value; the seed is drawn from the system's random
    // source (1 to 999 999), and the player's time observer is registered.
    explicit AppModel(const ModelEnvironment& environment, QObject* parent = nullptr);
    // Removes the time observer, so the player never calls into a destroyed model; a
    // running export is cancelled and the autosave handed over is written.
    ~AppModel() override;

    AppModel(const AppModel&) = delete;
    AppModel& operator=(const AppModel&) = delete;

    // ---- The timeline and the selection ----
    const std::vector<SlideItem>& items() const { return m_items; }
    void setItems(std::vector<SlideItem> items);
    // The primary selection: the slide the inspector shows and the anchor of a range.
    const std::optional<Uuid>& selectedID() const { return m_selectedID; }
    void setSelectedID(std::optional<Uuid> id);
    // Every selected slide, the primary included.
    const std::set<Uuid>& selectedIDs() const { return m_selectedIDs; }
    void setSelectedIDs(std::set<Uuid> ids);

    // ---- The document and undo ----
    const std::optional<std::string>& projectURL() const { return m_projectURL; }
    void setProjectURL(std::optional<std::string> url);
    const std::optional<EditState>& savedState() const { return m_savedState; }
    void setSavedState(std::optional<EditState> state);
    const std::vector<EditState>& undoStack() const { return m_undoStack; }
    const std::vector<EditState>& redoStack() const { return m_redoStack; }
    bool autosaveEnabled() const { return m_autosaveEnabled; } // not observed
    void setAutosaveEnabled(bool enabled) { m_autosaveEnabled = enabled; }

    // ---- The photo browser ----
    const std::optional<std::string>& browserFolder() const { return m_browserFolder; }
    void setBrowserFolder(std::optional<std::string> url);
    const std::vector<slideengine::ImageInfo>& browserImages() const { return m_browserImages; }
    void setBrowserImages(std::vector<slideengine::ImageInfo> images);
    bool isLoadingBrowser() const { return m_isLoadingBrowser; }
    void setIsLoadingBrowser(bool loading);
    // Id of the newest folder listing; the results of older ones are dropped. Not observed.
    const Uuid& browserLoadID() const { return m_browserLoadID; }
    void setBrowserLoadID(const Uuid& id) { m_browserLoadID = id; }

    // ---- Project choices (the edit state) ----
    const std::string& presetID() const { return m_presetID; }
    void setPresetID(std::string id);
    AspectRatio aspect() const { return m_aspect; }
    void setAspect(AspectRatio aspect);
    double slideDuration() const { return m_slideDuration; }
    void setSlideDuration(double seconds);
    double transitionDuration() const { return m_transitionDuration; }
    void setTransitionDuration(double seconds);
    bool fitMusic() const { return m_fitMusic; }
    void setFitMusic(bool fit);
    const std::optional<std::string>& musicURL() const { return m_musicURL; }
    const MusicOptions& musicOptions() const { return m_musicOptions; }
    void setMusicOptions(const MusicOptions& options);
    std::uint64_t seed() const { return m_seed; }
    void setSeed(std::uint64_t seed);
    // The logo record itself, for the placement controls; setLogo(url) picks the file.
    const std::optional<slideengine::LogoOverlay>& logo() const { return m_logo; }
    void setLogoOverlay(std::optional<slideengine::LogoOverlay> logo);
    ExportQuality exportQuality() const { return m_exportQuality; }
    void setExportQuality(ExportQuality quality);
    slideengine::VideoCodec codec() const { return m_codec; }
    void setCodec(slideengine::VideoCodec codec);
    std::int64_t exportFPS() const { return m_exportFPS; }
    void setExportFPS(std::int64_t fps);
    double exportRate() const { return m_exportRate; }
    void setExportRate(double rate);

    // ---- Music ----
    // Points the music at a file, or removes it: the measured length, waveform and
    // detail are cleared, and removing the music turns fit-to-music off.
    void setMusic(std::optional<std::string> url);
    // Results of the music analysis.
    const std::optional<double>& musicDuration() const { return m_musicDuration; }
    void setMusicDuration(std::optional<double> seconds);
    const std::vector<float>& waveform() const { return m_waveform; }
    void setWaveform(std::vector<float> peaks);
    const std::optional<slideengine::Waveform::Detail>& musicDetail() const { return m_musicDetail; }
    void setMusicDetail(std::optional<slideengine::Waveform::Detail> detail);
    // Asks for an audio file and makes it the music; a cancelled chooser changes nothing.
    void chooseMusic();

    // ---- Photo import ----
    // Asks for a folder and opens it in the browser, adding all its photos when the
    // timeline is empty.
    void chooseBrowserFolder();
    // Shows the folder at once and lists its photos in the background, by name; the
    // list replaces the browser's only if no newer listing has started meanwhile.
    // With thenAddAll the listed photos are then appended to the timeline.
    void openBrowser(const std::string& folderUrl, bool thenAddAll);
    // Shows a photo selected in the file manager; nothing for a URL that is not a local file.
    void revealInFileViewer(const std::string& url);
    // Appends, in browser order, every browser photo that no slide shows yet.
    void addAllFromBrowser();
    // One new slide per photo, inserted as one block at index (the end when none or
    // past it, the start when negative); the first is selected alone, and the
    // playhead moves to it unless the timeline was empty. An empty list does nothing.
    void insert(const std::vector<slideengine::ImageInfo>& infos, std::optional<int> index = std::nullopt);
    // Dropped files and folders: the first audio file becomes the music; the rest is
    // resolved in the background (each folder replaced by its photos by name, other
    // files kept when they are photos) and inserted at index.
    void insert(const std::vector<std::string>& urls, std::optional<int> index = std::nullopt);
    // For each photo URL on the timeline, the number of slides showing it.
    std::map<std::string, int> usageCounts() const;

    // ---- Export ----
    bool showExport() const { return m_showExport; }
    void setShowExport(bool show);
    bool exportIncludesMusic() const { return m_exportIncludesMusic; }
    void setExportIncludesMusic(bool include);
    bool exportIncludesLogo() const { return m_exportIncludesLogo; }
    void setExportIncludesLogo(bool include);
    bool isExporting() const { return m_isExporting; }
    void setIsExporting(bool exporting);
    // Progress of the running export. The record has no equality: every assignment notifies.
    const std::optional<slideengine::RenderProgress>& exportProgress() const { return m_exportProgress; }
    void setExportProgress(std::optional<slideengine::RenderProgress> progress);
    const QString& exportPhase() const { return m_exportPhase; }
    void setExportPhase(const QString& phase);
    const std::optional<std::string>& exportURL() const { return m_exportURL; }
    void setExportURL(std::optional<std::string> url);

    // The running export's driver, for its progress view to cancel; null when none runs.
    slideengine::SlideshowRenderer* renderer() const { return m_exportJob.renderer(); }

    // ---- Export orchestration ----
    // Opens the export sheet when there are slides and no export runs.
    void beginExport();
    // From the sheet: asks before replacing an existing file, exports, reveals the file.
    void startExport(const std::string& url);
    // Runs one export in the background. onFinish gets true when the file was written.
    void exportTo(const std::string& url, bool revealWhenDone, std::function<void(bool)> onFinish = {});
    // The unattended export: waits for the slides, exports, writes "<file>.log", quits.
    void autoExport(const std::string& url);

    // ---- Interface state ----
    InspectorTab inspectorTab() const { return m_inspectorTab; }
    void setInspectorTab(InspectorTab tab);
    Workspace workspace() const { return m_workspace; }
    void setWorkspace(Workspace workspace);
    double timelineCardWidth() const { return m_timelineCardWidth; }
    void setTimelineCardWidth(double points);
    // A message for the user; the window shows it once and clears it.
    const std::optional<QString>& statusMessage() const { return m_statusMessage; }
    void setStatusMessage(std::optional<QString> message);

    // ---- Preview and playhead ----
    bool isBuildingPreview() const { return m_isBuildingPreview; }
    void setIsBuildingPreview(bool building);
    // A null image when there is no poster.
    const QImage& previewPoster() const { return m_previewPoster; }
    void setPreviewPoster(const QImage& poster);
    double previewAspect() const { return m_previewAspect; }
    void setPreviewAspect(double widthOverHeight);
    int previewGeneration() const { return m_previewGeneration; } // not observed
    const std::optional<int>& pendingTransitionPreview() const { return m_pendingTransitionPreview; }
    void setPendingTransitionPreview(std::optional<int> slideIndex) {
        m_pendingTransitionPreview = slideIndex;
    }
    // The playhead in seconds. Every assignment, also of the same value, recomputes currentSlide.
    double currentTime() const { return m_currentTime; }
    void setCurrentTime(double seconds);
    const std::optional<int>& currentSlide() const { return m_currentSlide; }
    bool isPlaying() const { return m_isPlaying; }
    void setIsPlaying(bool playing);
    Player& player() const { return m_env.player; }
    // For the views' own questions that change nothing by themselves (a colour chooser).
    Desktop& desktop() const { return m_env.desktop; }

    // ---- Derived values ----
    EditState editState() const;
    // Applies a whole edit state as one change: the music is re-pointed only when its file
    // differs, fit-to-music stays off without music, and the selection drops slides that are gone.
    void setEditState(const EditState& state);
    PreviewKey previewKey() const;
    // Position of the primary selection on the timeline, if it is there.
    std::optional<int> selectedIndex() const;
    // The slides a batch edit or a delete applies to, in timeline order.
    std::vector<Uuid> editTargets() const;

    // ---- Project assembly ----
    // The engine project of the current state; no settings means the preview settings.
    slideengine::Project
    makeProject(const std::optional<slideengine::RenderSettings>& settings = std::nullopt) const;
    slideengine::RenderSettings previewSettings() const;
    slideengine::RenderSettings exportSettings() const;
    double estimatedMegabytes(double durationSeconds) const;
    // The music length the slides need at their 1 s minimum, when the music is shorter.
    std::optional<double> musicTooShort() const;
    // The current preset's slide and transition durations, as one change.
    void applyPresetDefaults();
    // Switches to another preset with its two durations, as one change; the current one
    // changes nothing.
    void choosePreset(const std::string& id);
    // Recomputes currentSlide from currentTime.
    void refreshCurrentSlide();
    // The timeline of the preview project, kept until the preview's show changes, so that a
    // playhead tick or a view's layout never assembles a project.
    const slideengine::Timeline& previewTimeline() const;
    // Its length in seconds, the preview's total: with fitting on it follows the music's length.
    double previewTotal() const { return previewTimeline().totalDuration(); }

    // ---- Selection ----
    void select(const Uuid& id, bool seek, bool toggle, bool range);
    void selectAll();

    // ---- Slide editing ----
    void move(const Uuid& id, const std::optional<Uuid>& before);
    void moveSelected(int step);
    void removeSelected();
    void removeAll();
    void sort(slideengine::ImageOrder order);
    void updateSelected(const SlideChange& change);
    // Every slide at once, as one change: one undo step, one rebuild.
    void updateAll(const SlideChange& change);
    void update(const Uuid& id, const SlideChange& change);

    // ---- Text layers and logo ----
    // Appends the layer to the slide. Returns its id, or nothing when no slide has that id
    // (then nothing was added, so the caller must not go on editing the layer).
    std::optional<Uuid> addText(const slideengine::TextLayer& layer, const Uuid& slideID);
    void updateText(const Uuid& slideID, const Uuid& layerID, const TextChange& change);
    void removeText(const Uuid& slideID, const Uuid& layerID);
    // Asks for an image file; true when one was chosen (and set as the logo).
    bool chooseLogo();
    // Creates the logo with the default placement, re-points it keeping its placement, or removes it.
    void setLogo(const std::optional<std::string>& url);

    // ---- Undo ----
    void undo();
    void redo();

    // ---- The project document ----
    using Autosave = AutosaveRecord;
    // The file name without its extension, or "Chưa đặt tên".
    QString projectName() const;
    bool isDirty() const;
    // A fresh empty project, clean and without undo history. Asks nothing: callers do.
    void newProject();
    // Asks to save unsaved changes; true when the caller may go on.
    bool confirmDiscardChanges();
    // Saves to a file URL atomically; a failure becomes the status message.
    void write(const std::string& url);
    void saveAs();
    void openProjectPanel();
    // Opens a project file URL; a failure becomes the status message and changes nothing.
    void openProject(const std::string& url);

    // ---- Autosave ----
    // ".../Velmora/autosave.velmora" in the per-user data folder, which is created when missing.
    static QString autosavePath();
    // Writes the autosave 1 s after the last call.
    void scheduleAutosave();
    // Hands a snapshot to the autosave writer's thread and returns at once.
    void writeAutosave();
    // Blocks until every autosave handed over is on disk: at quit, and before anything
    // (an update's install) ends the process by other means.
    void finishAutosave();
    // Applies the autosave of the last session; true when a project was restored.
    bool restoreAutosave();
    // True when autosave writes are held back to keep the only complete copy of a project.
    bool autosaveHeld() const { return m_autosaveHeld; }

    // ---- Playback ----
    void togglePlay();
    void seek(double seconds);
    void seekToSlide(int index);
    void stepSlide(int step);
    // Starts a new preview build for the current state, or empties the preview.
    void rebuildPreview();
    // Plays the window around the transition from slide `slideIndex` to the next, then pauses.
    void previewTransition(int slideIndex);
    // Plays the hold of a slide, then pauses.
    void previewSlide(const Uuid& id);

  signals:
    void itemsChanged();
    void selectedIDChanged();
    void selectedIDsChanged();
    void projectURLChanged();
    void savedStateChanged();
    void undoStackChanged();
    void redoStackChanged();
    void browserFolderChanged();
    void browserImagesChanged();
    void isLoadingBrowserChanged();
    void presetIDChanged();
    void aspectChanged();
    void slideDurationChanged();
    void transitionDurationChanged();
    void fitMusicChanged();
    void musicURLChanged();
    void musicDurationChanged();
    void waveformChanged();
    void musicDetailChanged();
    void musicOptionsChanged();
    void seedChanged();
    void logoChanged();
    void exportQualityChanged();
    void codecChanged();
    void exportFPSChanged();
    void exportRateChanged();
    void showExportChanged();
    void exportIncludesMusicChanged();
    void exportIncludesLogoChanged();
    void isExportingChanged();
    void exportProgressChanged();
    void exportPhaseChanged();
    void exportURLChanged();
    void inspectorTabChanged();
    void workspaceChanged();
    void timelineCardWidthChanged();
    void isBuildingPreviewChanged();
    void previewPosterChanged();
    void previewAspectChanged();
    void statusMessageChanged();
    void currentTimeChanged();
    void currentSlideChanged();
    void isPlayingChanged();
    // Once per operation that changed the edit state, after it.
    void editStateModified();
    // Once per operation that changed what the preview shows (the slides, their timing,
    // the music's length among them), after it; views that lay out the show follow this.
    void previewKeyModified();

  protected:
    // Everything one operation does between its start and its end counts as one change.
    class ChangeScope {
      public:
        explicit ChangeScope(AppModel& model);
        ~ChangeScope();
        ChangeScope(const ChangeScope&) = delete;
        ChangeScope& operator=(const ChangeScope&) = delete;

      private:
        AppModel& m_model;
    };

    // What an assignment may have touched; checked when the outermost change ends.
    enum Touches : unsigned { touchesNothing = 0, touchesEditState = 1, touchesPreviewKey = 2 };

    // Stores value and notifies when it differs from the field; records what it touched.
    template <class T>
    bool assign(T& field, T value, void (AppModel::*notify)(), unsigned touches = touchesNothing) {
        if (field == value) return false;
        field = std::move(value);
        m_touched |= touches;
        if (touches & touchesPreviewKey) m_previewTimeline.reset();
        emit(this->*notify)();
        return true;
    }

    void assertMainThread() const;
    // The preview project's timeline, for the playhead operations.
    slideengine::Project previewProject() const { return makeProject(); }

    // The undo recorder: called once per operation whose edit state changed.
    void editStateChanged(const EditState& from, const EditState& to);
    // Applies an undone, loaded or fresh state without recording it as an undo step.
    void restore(const EditState& state);
    void applyWithoutRecording(const EditState& state);
    // Applies a document, dropping photos, music and a logo whose files are missing or are
    // not local files; true when something was dropped.
    bool load(const VelmoraDocument& document);
    std::optional<QString> backupAutosave(const QByteArray& bytes, const QString& suffix);
    void clearHistory();

    const ModelEnvironment m_env;

  private:
    void startMusicAnalysis(const std::string& url);
    static AutosaveWriter::Store autosaveFileStore();
    // At quit: the last write is on disk before the process ends.
    void writeAutosaveBeforeQuitting();

    void finishChange();
    void onPlayerTick();
    // The steps of one preview build; each acts only while its build is the newest.
    struct PreviewBuild;
    void buildPreview(const std::shared_ptr<PreviewBuild>& build);
    void previewItemMade(const std::shared_ptr<PreviewBuild>& build, Player::Item item,
                         std::exception_ptr error);
    void installPreview(const std::shared_ptr<PreviewBuild>& build);
    void finishPreviewSwap(const PreviewBuild& build);
    bool isNewest(const PreviewBuild& build) const;
    void updateExport(const slideengine::RenderProgress& progress);
    // Ready for the unattended export: slides on the timeline, no listing running, and
    // the music measured.
    bool readyForAutoExport() const;
    void waitForAutoExport(const std::string& url, int checksLeft);
    // The slide under a time of the preview timeline, with the transition midpoint rule.
    std::optional<int> slideIndexAt(double seconds) const;

    // Change tracking.
    int m_changeDepth = 0;
    unsigned m_touched = touchesNothing;
    EditState m_lastEditState;
    PreviewKey m_lastPreviewKey;

    std::vector<SlideItem> m_items;
    std::optional<Uuid> m_selectedID;
    std::set<Uuid> m_selectedIDs;
    std::optional<std::string> m_projectURL;
    std::optional<EditState> m_savedState;
    std::vector<EditState> m_undoStack;
    std::vector<EditState> m_redoStack;
    std::optional<Clock::TimePoint> m_lastUndoRecord; // none: the distant past
    bool m_suppressUndoRecord = false;
    Scheduler::Handle m_autosaveTask;
    bool m_autosaveEnabled = true;
    bool m_autosaveHeld = false;
    std::optional<std::string> m_browserFolder;
    std::vector<slideengine::ImageInfo> m_browserImages;
    bool m_isLoadingBrowser = false;
    std::string m_presetID;
    AspectRatio m_aspect = AspectRatio::landscape;
    double m_slideDuration = 0;
    double m_transitionDuration = 0;
    bool m_fitMusic = false;
    std::optional<std::string> m_musicURL;
    std::optional<double> m_musicDuration;
    std::vector<float> m_waveform;
    std::optional<slideengine::Waveform::Detail> m_musicDetail;
    MusicOptions m_musicOptions;
    std::uint64_t m_seed = 1;
    std::optional<slideengine::LogoOverlay> m_logo;
    ExportQuality m_exportQuality = ExportQuality::hd;
    slideengine::VideoCodec m_codec = slideengine::VideoCodec::h264;
    std::int64_t m_exportFPS = 30;
    double m_exportRate = 1.0;
    bool m_showExport = false;
    bool m_exportIncludesMusic = true;
    bool m_exportIncludesLogo = true;
    bool m_isExporting = false;
    std::optional<slideengine::RenderProgress> m_exportProgress;
    QString m_exportPhase;
    std::optional<std::string> m_exportURL;
    InspectorTab m_inspectorTab = InspectorTab::project;
    Workspace m_workspace = Workspace::edit;
    double m_timelineCardWidth = 144;
    bool m_isBuildingPreview = false;
    QImage m_previewPoster;
    double m_previewAspect = 16.0 / 9.0;
    std::optional<int> m_pendingTransitionPreview;
    Scheduler::Handle m_transitionPreviewTask;
    std::optional<QString> m_statusMessage;
    double m_currentTime = 0;
    std::optional<int> m_currentSlide;
    bool m_isPlaying = false;
    Scheduler::Handle m_previewTask;
    int m_previewGeneration = 0;
    mutable std::optional<slideengine::Timeline> m_previewTimeline; // none: to be laid out again
    Uuid m_browserLoadID;
    Scheduler::Handle m_autoExportWait;

    // The machinery behind the operations, each with its own thread or jobs.
    MusicAnalysis m_musicAnalysis;
    ExportJob m_exportJob;
    AutosaveWriter m_autosaveWriter;
};

} // namespace velmora
