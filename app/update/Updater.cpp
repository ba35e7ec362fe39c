// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/update/Updater.h"

#include <signal.h>

#include <atomic>
#include <chrono>
#include <utility>

#include <QCoreApplication>

#include <nlohmann/json.hpp>

#include "app/update/BuildInfo.h"
#include "app/update/BundleReplacement.h"
#include "app/update/InstallTarget.h"
#include "app/update/OsRelease.h"
#include "app/update/RelaunchCommand.h"
#include "app/update/UpdateError.h"
#include "app/update/UpdateFetch.h"
#include "app/update/UpdateSettings.h"
#include "engine/model/ModelDecodeError.h"
#include "engine/update/UriReference.h"

namespace velmora {

namespace {

using namespace std::chrono_literals;

// Drives the self-update from feed check to restart. check() and install() each start a Job and do
// the slow work on a worker thread; results come back through whenCurrent(), which drops them
// unless their job is still m_task. An install passes through finishDownload(), finishInstall(),
// waitForSheets() and relaunch(), and quitRefused() takes over if the process is still running
// afterwards. m_phase and m_showSheet are what the sheet sees, and both change through setters
// that signal real changes only.
constexpr double kCheckIntervalSeconds = 86400;
// 40 looks 50 ms apart bound the wait for open sheets to about 2 seconds.
constexpr int kSheetLooks = 40;
constexpr auto kSheetLookInterval = 50ms;
// A quit that has not ended the event loop by then was refused.
constexpr auto kQuitGrace = 1000ms;

QString installedText(const slideengine::AppRelease& release) {
    return QStringLiteral("Đã cài bản ") + QString::fromStdString(release.version) +
           QStringLiteral(". Mở lại app để dùng");
}

// Both kinds of decoding error become one UpdateError, so malformed JSON and JSON that is no valid
// release read alike to the user.
slideengine::AppRelease decodeFeed(const std::string& bytes) {
    try {
        return slideengine::AppRelease::fromJson(nlohmann::json::parse(bytes));
    } catch (const nlohmann::json::exception& error) {
        throw UpdateError(std::string("Không đọc được thông tin bản mới: ") + error.what());
    } catch (const slideengine::ModelDecodeError& error) {
        throw UpdateError(std::string("Không đọc được thông tin bản mới: ") + error.what());
    }
}

} // namespace

// What one check or install needs across its steps. m_task owns it; the cancelled flag is shared
// separately, so a worker can still read it after the job is gone.
struct Updater::Job {
    std::shared_ptr<std::atomic<bool>> cancelled = std::make_shared<std::atomic<bool>>(false);
    Scheduler::Handle wait; // a look for sheets, or the check that the quit went through
    slideengine::AppRelease release;
    std::function<bool()> beforeRelaunch;
    std::string publicKey; // read once, when the install starts
    std::filesystem::path target;
    int looks = 0;
    qint64 shellPid = 0;
};

// No release means the check failed and error holds the text to show.
struct Updater::FeedOutcome {
    std::optional<slideengine::AppRelease> release;
    QString error;
};

// A null archive means failure, even if target was already filled in. The bytes sit behind a
// shared_ptr because the outcome is copied into the queued callback, and the archive should not
// be.
struct Updater::DownloadOutcome {
    std::filesystem::path target;
    std::shared_ptr<std::string> archive;
    QString error;
};

Updater::Updater(UpdaterEnvironment environment, QObject* parent)
    : Updater(std::move(environment), UpdaterTestSeams{}, parent) {}

Updater::Updater(UpdaterEnvironment environment, UpdaterTestSeams seams, QObject* parent)
    : QObject(parent), m_env(std::move(environment)), m_seams(std::move(seams)) {}

Updater::~Updater() {
    // Runs before the members are destroyed, so a fetch still in progress sees the flag and can
    // give up.
    cancelTask();
}

QString Updater::currentVersion() {
    return QString::fromStdString(buildinfo::version());
}

QUrl Updater::page() {
    const std::string host = buildinfo::updateHost();
    // The empty address is also what tells the sheet to disable its page button.
    if (host.empty()) return {};
    return QUrl(QString::fromStdString("https://" + host + "/velmora"), QUrl::StrictMode);
}

QString Updater::defaultFeed() {
    return QString::fromStdString("https://" + buildinfo::updateHost() + "/apps/velmora/version.json");
}

void Updater::setPhase(Phase phase) {
    if (phase == m_phase) return;
    // Stored before the signal, so a slot that reads the phase sees the new one.
    m_phase = std::move(phase);
    emit phaseChanged();
}

void Updater::setShowSheet(bool show) {
    if (show == m_showSheet) return;
    m_showSheet = show;
    emit showSheetChanged();
}

std::shared_ptr<Updater::Job> Updater::startJob() {
    // isCurrent() compares with m_task, so replacing it makes results of an earlier job stale.
    m_task = std::make_shared<Job>();
    return m_task;
}

void Updater::cancelTask() {
    if (!m_task) return;
    // The flag must be set before the job is dropped: the worker holds the flag, not the job, and
    // would otherwise fetch to the end.
    m_task->cancelled->store(true);
    m_task.reset(); // its waits go with it
}

bool Updater::isCurrent(const std::shared_ptr<Job>& job) const {
    // Rejects a job that has died, one that a later job replaced and one that was cancelled.
    return job && job == m_task && !job->cancelled->load();
}

// Worker threads hold only a weak reference, so a job (and the scheduler handles
// it owns) always dies on the main thread.
template <class Done> void Updater::whenCurrent(std::weak_ptr<Job> job, Done done) {
    // Queued onto this object's thread. The job is locked and tested on delivery rather than here,
    // because close() or a new check may run in between.
    QMetaObject::invokeMethod(
        this,
        [this, job = std::move(job), done = std::move(done)]() mutable {
            const auto current = job.lock();
            if (isCurrent(current)) done(current);
        },
        Qt::QueuedConnection);
}

std::string Updater::feed() const {
    // A stored text that is no URI reference is passed over in silence for the built-in address.
    if (const auto stored = updatesettings::feed(m_env.settings);
        stored && slideengine::isUriReference(*stored))
        return *stored;
    return "https://" + m_seams.updateHost.value_or(buildinfo::updateHost()) + "/apps/velmora/version.json";
}

double Updater::nowSeconds() const {
    return static_cast<double>(m_env.clock.localNow().toMSecsSinceEpoch()) / 1000.0;
}

void Updater::fail(const QString& text) {
    // The sheet is not opened here. Dropping m_task does not destroy the job under the caller,
    // which holds its own reference while it runs.
    setPhase(Phase::failed(text));
    m_task.reset();
}

// ---- Checks ---------------------------------------------------------------------

void Updater::checkAutomatically() {
    if (!updatesettings::automaticChecks(m_env.settings) || m_task) return;
    // Exactly 86400 seconds is not yet due, 86401 is. With no check recorded the last one counts
    // as 0, so a check starts.
    if (nowSeconds() - updatesettings::lastCheck(m_env.settings) > kCheckIntervalSeconds) check(true);
}

void Updater::check(bool silent) {
    // A running download or install is not interrupted; asking again just brings its sheet back.
    if (m_phase.kind() == Phase::Kind::downloading || m_phase.kind() == Phase::Kind::installing) {
        setShowSheet(true);
        return;
    }
    cancelTask();
    setPhase(Phase::checking());
    if (!silent) setShowSheet(true);

    const auto job = startJob();
    // The address is read from the settings here, since those belong to the main thread; the
    // worker gets copies.
    m_threads.start("velmora.update", [this, weak = std::weak_ptr<Job>(job), cancelled = job->cancelled,
                                       address = feed(), caFile = m_seams.caFile, silent] {
        FeedOutcome outcome;
        try {
            // UpdateCancelled must be caught ahead of std::exception, which would match it too.
            outcome.release = decodeFeed(fetchUpdateResource(address, kFeedByteLimit, *cancelled, caFile));
        } catch (const UpdateCancelled&) {
            return; // nobody is waiting for it
        } catch (const std::exception& error) {
            outcome.error = QString::fromStdString(error.what());
        }
        whenCurrent(weak,
                    [this, silent, outcome](const std::shared_ptr<Job>&) { finishCheck(silent, outcome); });
    });
}

void Updater::finishCheck(bool silent, const FeedOutcome& outcome) {
    if (!outcome.release) {
        // A silent check keeps failures to itself; the user did not ask for it.
        if (silent)
            setPhase(Phase::idle());
        else
            setPhase(Phase::failed(outcome.error));
        m_task.reset();
        return;
    }
    const auto& release = *outcome.release;
    // Recorded only once a feed was read and decoded, so a failed check does not put off the next
    // automatic one by a day.
    updatesettings::setLastCheck(m_env.settings, nowSeconds());
    if (release.isNewer(currentVersion().toStdString())) {
        const OsRelease system = readOsRelease(m_seams.osRelease);
        if (release.supports(system.version)) {
            setPhase(Phase::available(release));
            // Even a silent check opens the sheet when there is a release to offer.
            setShowSheet(true);
        } else if (silent) {
            setPhase(Phase::idle());
        } else {
            setPhase(Phase::failed(QString::fromStdString("Bản " + release.version + " cần " + system.name +
                                                          " " + release.minimumSystem + " trở lên")));
        }
    } else {
        // Set for silent checks as well, but without opening the sheet.
        setPhase(Phase::upToDate());
    }
    m_task.reset();
}

// ---- Install --------------------------------------------------------------------

void Updater::install(const slideengine::AppRelease& release, std::function<bool()> beforeRelaunch) {
    setPhase(Phase::downloading(release));
    const auto job = startJob();
    job->release = release;
    job->beforeRelaunch = std::move(beforeRelaunch);
    // Kept in the job so that the key tested before the download is the same one that verifies the
    // archive, even if the setting changes meanwhile.
    job->publicKey = updatesettings::publicKey(m_env.settings);
    m_threads.start("velmora.update", [this, weak = std::weak_ptr<Job>(job), cancelled = job->cancelled,
                                       bundle = m_seams.installTarget, key = job->publicKey,
                                       address = release.updateURL, caFile = m_seams.caFile] {
        DownloadOutcome outcome;
        try {
            // The target is checked before the download, so a bundle that cannot be replaced fails
            // without fetching the archive.
            outcome.target =
                checkInstallTarget(bundle.value_or(runningBundle()), buildinfo::bundleIdentifier());
            // Nothing is fetched that could not be verified.
            if (key.empty()) throw UpdateError("Bản này chưa có khoá kiểm tra bản cập nhật");
            outcome.archive = std::make_shared<std::string>(
                fetchUpdateResource(address, kArchiveByteLimit, *cancelled, caFile));
        } catch (const UpdateCancelled&) {
            return;
        } catch (const std::exception& error) {
            outcome.error = QString::fromStdString(error.what());
        }
        // Mutable because finishDownload() moves the archive out of its outcome.
        whenCurrent(weak, [this, outcome](const std::shared_ptr<Job>& current) mutable {
            finishDownload(current, outcome);
        });
    });
}

void Updater::finishDownload(const std::shared_ptr<Job>& job, DownloadOutcome& outcome) {
    // The target may be set by now, so the archive alone tells success from failure.
    if (!outcome.archive) return fail(outcome.error);
    setPhase(Phase::installing(job->release));
    job->target = outcome.target;

    ReplacementOptions options;
    options.identifier = buildinfo::bundleIdentifier();
    if (!m_seams.referenceExecutable.empty()) options.referenceExecutable = m_seams.referenceExecutable;
    if (m_seams.swap) options.swap = *m_seams.swap;
    // From here the job runs to its end: a half-replaced bundle is worse than a late close().
    m_threads.start("velmora.install", [this, weak = std::weak_ptr<Job>(job), target = outcome.target,
                                        archive = std::move(outcome.archive), release = job->release,
                                        key = job->publicKey, options = std::move(options)]() mutable {
        // The worker is not given the cancelled flag. If close() runs meanwhile, the replacement
        // still finishes, but whenCurrent() drops its result: no restart and no message follow.
        std::optional<std::string> error;
        try {
            replaceBundle(target, *archive, release, key, options);
        } catch (const std::exception& failure) {
            error = failure.what();
        }
        archive.reset(); // the memory goes back here, not on the main thread
        whenCurrent(weak,
                    [this, error](const std::shared_ptr<Job>& current) { finishInstall(current, error); });
    });
}

void Updater::finishInstall(const std::shared_ptr<Job>& job, const std::optional<std::string>& error) {
    if (error) return fail(QString::fromStdString(*error));
    // Asked after the new bundle is in place, so a refusal prevents just the restart. Without a
    // callback the answer is yes.
    const bool mayRelaunch = job->beforeRelaunch ? job->beforeRelaunch() : true;
    // The callback may have asked a question, and close() run meanwhile.
    if (!isCurrent(job)) return;
    // The install succeeded; the failed phase is used to show the text asking the user to reopen
    // the app.
    if (!mayRelaunch) return fail(installedText(job->release));
    // Hidden before waiting, as the wait below is for sheets to disappear.
    setShowSheet(false);
    waitForSheets(job);
}

void Updater::waitForSheets(const std::shared_ptr<Job>& job) {
    // The first look happens at once. When the looks run out, or no sheetShown is given, the
    // restart goes ahead regardless.
    if (job->looks < kSheetLooks && m_env.sheetShown && m_env.sheetShown()) {
        ++job->looks;
        // The job owns this handle, so the callback refers back to it weakly; dropping the job
        // ends the wait.
        job->wait = m_env.scheduler.after(kSheetLookInterval, [this, weak = std::weak_ptr<Job>(job)] {
            if (const auto current = weak.lock(); isCurrent(current)) waitForSheets(current);
        });
        return;
    }
    relaunch(job);
}

void Updater::relaunch(const std::shared_ptr<Job>& job) {
    try {
        // Started before quitting, because it waits for this process to end and nothing could
        // start it afterwards. If it throws, the app keeps running and shows the reason.
        job->shellPid = m_seams.startRelaunch ? m_seams.startRelaunch(job->target)
                                              : startRelaunchCommand(QCoreApplication::applicationPid(),
                                                                     job->target / "bin" / "velmora");
    } catch (const std::exception& error) {
        return fail(QString::fromStdString(error.what()));
    }
    if (m_env.quit)
        m_env.quit();
    else
        QCoreApplication::exit(0);
    // If the quit goes through, the event loop ends and this never fires.
    job->wait = m_env.scheduler.after(kQuitGrace, [this, weak = std::weak_ptr<Job>(job)] {
        if (const auto current = weak.lock(); isCurrent(current)) quitRefused(current);
    });
}

// Still running: the waiting shell would start the new version whenever this
// process ends, perhaps much later and beside a newer one. End it now.
void Updater::quitRefused(const std::shared_ptr<Job>& job) {
    // The test matters: kill() with 0 signals the whole process group, and with -1 every process
    // it may reach.
    if (job->shellPid > 0) ::kill(static_cast<pid_t>(job->shellPid), SIGKILL);
    setPhase(Phase::failed(installedText(job->release)));
    // finishInstall() hid the sheet, so it must be opened again for the message to be seen.
    setShowSheet(true);
    m_task.reset();
}

// ---- Closing --------------------------------------------------------------------

void Updater::close() {
    // The job goes first, so slots reacting to the idle phase find no task running. A bundle
    // replacement already under way still completes.
    cancelTask();
    setPhase(Phase::idle());
    setShowSheet(false);
}

} // namespace velmora
