// SPDX-License-Identifier: GPL-3.0-or-later
// The application's self-update: it reads the release feed, downloads, verifies
// and installs a newer release and relaunches the program from it. One instance,
// owned by the application and living on the main thread; the update sheet is
// drawn from phase() and showSheet() and calls install() and close().
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QObject>
#include <QString>
#include <QUrl>

#include "app/model/Clock.h"
#include "app/model/Scheduler.h"
#include "app/update/BundleSwap.h"
#include "app/update/UpdatePhase.h"
#include "app/update/UpdateSettings.h"
#include "app/update/WorkerThreads.h"
#include "engine/update/AppRelease.h"

namespace velmora {

struct UpdaterEnvironment {
    Clock& clock;         // the wall clock of "updateLastCheck"
    Scheduler& scheduler; // the waits around a relaunch
    // Whether a window still shows a sheet; before a relaunch the updater waits (at
    // most 40 x 50 ms) until none does. None: there are no windows.
    std::function<bool()> sheetShown = {};
    // Ends the application for a relaunch. None: QCoreApplication::exit(0), which no
    // window can refuse; the model writes its autosave on the way out.
    std::function<void()> quit = {};
    // Where "updateAutoCheck", "updateLastCheck", "UpdateFeed" and "UpdatePublicKey" live.
    UpdateSettingsStore settings = {};
};

// Only the tests set these; the application never does.
struct UpdaterTestSeams {
    std::optional<std::filesystem::path> installTarget; // instead of the running bundle
    std::optional<std::string> updateHost;              // instead of the build's
    std::string caFile;                                 // certificate authorities for https
    std::filesystem::path osRelease;                    // instead of the system's
    // Instead of the relaunch shell: gets the installed bundle, returns a process id.
    std::function<qint64(const std::filesystem::path& bundle)> startRelaunch;
    std::optional<SwapOperations> swap;
    std::filesystem::path referenceExecutable; // instead of /proc/self/exe
};

class Updater : public QObject {
    Q_OBJECT
  public:
    using Phase = UpdatePhase;

    explicit Updater(UpdaterEnvironment environment, QObject* parent = nullptr);
    Updater(UpdaterEnvironment environment, UpdaterTestSeams seams, QObject* parent = nullptr);
    // Cancels the running job and waits for its thread: at most about a second
    // during a download, the rest of an install that has begun to replace files.
    ~Updater() override;

    const Phase& phase() const { return m_phase; }
    bool showSheet() const { return m_showSheet; }
    const UpdateSettingsStore& settings() const { return m_env.settings; }

    // A silent check, at most once per 86400 s ("updateLastCheck"), unless
    // "updateAutoCheck" is false or a job runs. The application calls it once at
    // the first show of its window, and only while autosaving is on for the run.
    void checkAutomatically();
    // Reads the feed ("UpdateFeed", else defaultFeed()). A manual check shows the
    // sheet at once; a silent one only for a release it can install, and fails
    // without a trace. During a download or an install it only shows the sheet.
    void check(bool silent);
    // Downloads, verifies and installs release, then asks beforeRelaunch (once, on
    // the main thread) whether the program may quit and start the new version.
    void install(const slideengine::AppRelease& release, std::function<bool()> beforeRelaunch);
    // Cancels whatever runs (an install only before it replaces files), phase idle,
    // sheet hidden.
    void close();

    static QString currentVersion();
    // https://<update host>/velmora, empty when the build names no update host.
    static QUrl page();
    // https://<update host>/apps/velmora/version.json (empty host: not valid).
    static QString defaultFeed();

  signals:
    void phaseChanged();
    void showSheetChanged();

  private:
    struct Job;
    struct FeedOutcome;
    struct DownloadOutcome;

    void setPhase(Phase phase);
    void setShowSheet(bool show);
    std::shared_ptr<Job> startJob();
    void cancelTask();
    bool isCurrent(const std::shared_ptr<Job>& job) const;
    // Runs done on the main thread if job is still the current one by then.
    template <class Done> void whenCurrent(std::weak_ptr<Job> job, Done done);

    std::string feed() const;
    double nowSeconds() const;
    void finishCheck(bool silent, const FeedOutcome& outcome);
    void finishDownload(const std::shared_ptr<Job>& job, DownloadOutcome& outcome);
    void finishInstall(const std::shared_ptr<Job>& job, const std::optional<std::string>& error);
    void waitForSheets(const std::shared_ptr<Job>& job);
    void relaunch(const std::shared_ptr<Job>& job);
    void quitRefused(const std::shared_ptr<Job>& job);
    void fail(const QString& text);

    UpdaterEnvironment m_env;
    UpdaterTestSeams m_seams;
    Phase m_phase;
    bool m_showSheet = false;
    std::shared_ptr<Job> m_task; // the running check or install; none when idle
    WorkerThreads m_threads;     // last: joined before anything else goes
};

} // namespace velmora
