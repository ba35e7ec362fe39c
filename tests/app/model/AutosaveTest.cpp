// SPDX-License-Identifier: GPL-3.0-or-later
#include <memory>
#include <thread>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include "app/model/ApplicationIdentity.h"
#include "engine/util/FileUrl.h"
#include "tests/app/support/ModelFixture.h"
#include "tests/app/support/RecordingAutosaveStore.h"
#include "tests/app/support/TestPrinters.h"
#include "tests/support/TempDir.h"

using namespace std::chrono_literals;
using namespace velmora;
using velmora::test::ModelFixture;
using velmora::test::TempDir;

namespace {

// The model takes projects and photos as file URLs, while the tests work with paths. A std::string
// is accepted too, through the path's implicit conversion.
std::string url(const std::filesystem::path& path) {
    return slideengine::fileUrlFromPath(path);
}

// A missing file and an empty one both give an empty array, so a test that cares about the
// difference checks existence or emptiness itself.
QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The hyphen in the pattern keeps autosave.velmora itself out of the list. Sorting by name gives
// the comparisons a fixed order.
QStringList backups() {
    return QFileInfo(AppModel::autosavePath())
        .dir()
        .entryList({QStringLiteral("autosave-*.velmora")}, QDir::Files, QDir::Name);
}

// Makes a folder refuse new files, also for root, and gives it back when done.
class LockedFolder {
  public:
    // Drops the write permission first and reaches for chattr only if a file can still be created.
    // Reading stays allowed, since the autosave inside must still be restored.
    explicit LockedFolder(const QString& path) : m_path(path) {
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        if (!canCreateIn(path)) return;
        // Permissions do not stop root; the immutable attribute does.
        m_immutable = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) == 0;
    }
    // A failed check leaves the test early; unlocking here still lets cleanup() delete the data
    // folder.
    ~LockedFolder() { unlock(); }
    // Tries again to create a file instead of relying on the flag, so it tells what the folder
    // does now.
    bool locked() const { return !canCreateIn(m_path); }
    void unlock() {
        // The attribute has to go before the permissions, because an immutable folder refuses a
        // change of mode. Clearing the flag makes a second call harmless, which happens when a
        // test unlocks early and the destructor follows.
        if (m_immutable) QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_path});
        m_immutable = false;
        QFile::setPermissions(m_path,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

  private:
    static bool canCreateIn(const QString& folder) {
        QFile probe(QDir(folder).filePath(QStringLiteral(".probe")));
        const bool created = probe.open(QIODevice::WriteOnly);
        // Removes the probe so that a folder that accepts files is left as it was found.
        if (created) probe.remove();
        return created;
    }
    QString m_path;
    bool m_immutable = false;
};

// Declared after the model, so a failed check never leaves its writer on a held store.
struct ReleaseOnExit {
    test::RecordingAutosaveStore& store;
    ~ReleaseOnExit() { store.release(); }
};

} // namespace

// Follows the autosave from a change in the model to the file on disk and back into a second
// model. Most tests write with one fixture, let it go out of scope, and restore with a new one, as
// a quit and a restart would. The fixture's clock moves only by advance(), which makes the one
// second delay exact, but storing runs on a thread of its own. A test therefore calls
// finishAutosave(), or lets the model be destroyed, before it looks at the file.
class AutosaveTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempDir> m_data;
    std::unique_ptr<TempDir> m_photos;

    // Writes a real file for each letter, since a restore drops slides whose photo is not on disk.
    // "AB" gives A.jpg and B.jpg, and the URL in the photo's info is replaced by that of the real
    // file.
    std::vector<SlideItem> photos(const std::string& letters) {
        std::vector<SlideItem> items;
        for (const char letter : letters) {
            const auto path = *m_photos / (std::string(1, letter) + ".jpg");
            test::writeFile(path, "jpeg");
            auto info = test::photo(std::string(1, letter) + ".jpg");
            info.url = url(path);
            items.push_back(SlideItem::make(info));
        }
        return items;
    }

  private slots:
    // Qt builds an application's data folder from its names, so the identity is set once, ahead of
    // the first path lookup.
    void initTestCase() { setApplicationIdentity(); }

    // Every test gets its own data folder.
    void init() {
        m_data = std::make_unique<TempDir>("velmora-data");
        m_photos = std::make_unique<TempDir>("velmora-photos");
        // On Linux, QStandardPaths takes the data folder from this variable. It has to be set
        // before a test creates a model or asks for the autosave path, and a fresh folder per row
        // means no row finds the file of another.
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(m_data->path().string()));
    }
    void cleanup() {
        m_photos.reset();
        m_data.reset();
    }

    void livesInTheVelmoraDataFolder() {
        QCOMPARE(AppModel::autosavePath(),
                 QString::fromStdString((m_data->path() / "Velmora" / "autosave.velmora").string()));
        // Nothing has been saved yet, so asking for the path is enough to create its folder. Tests
        // that write the file by hand count on that.
        QVERIFY(QFileInfo(QString::fromStdString((m_data->path() / "Velmora").string())).isDir());
    }

    void writesOneSecondAfterTheLastChange() {
        ModelFixture fixture;
        AppModel& model = fixture.model();
        model.setItems(photos("AB"));
        // Ten changes, 500 ms apart, span five seconds without a write, because each one starts
        // the one second wait anew. Without the restart, the file would appear during the second
        // or third round.
        for (int i = 0; i < 10; ++i) {
            fixture.clock.advance(500ms);
            model.setSlideDuration(2.0 + i);
            // Waits for a store that may be under way; otherwise the file could be missing merely
            // because the writer was slow.
            model.finishAutosave();
            QVERIFY(!QFile::exists(AppModel::autosavePath()));
        }
        // 999 ms after the last change is still too early, and one more millisecond completes the
        // second.
        fixture.clock.advance(999ms);
        model.finishAutosave();
        QVERIFY(!QFile::exists(AppModel::autosavePath()));
        fixture.clock.advance(1ms);
        model.finishAutosave();
        QVERIFY(QFile::exists(AppModel::autosavePath()));
        // The write used up its timer, so no second one follows without a new change.
        QCOMPARE(fixture.clock.pendingCount(), 0);
        const auto record = AppModel::Autosave::decode(readBytes(AppModel::autosavePath()));
        QCOMPARE(record.document.state, model.editState());
    }

    // Written before the quit signal's handlers return: the process may end right after.
    void writesWhenTheApplicationQuits() {
        ModelFixture fixture;
        fixture.model().setItems(photos("A"));
        // Well short of the second, so the delayed write is still waiting and the file can only
        // come from the quit handler.
        fixture.clock.advance(300ms);
        // Invokes the signal by name without ending the test's own application. The direct
        // connection means its handlers have run when the call returns.
        QVERIFY(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection));
        const QByteArray written = readBytes(AppModel::autosavePath());
        QVERIFY(!written.isEmpty());
        QCOMPARE(AppModel::Autosave::decode(written).document.state, fixture.model().editState());
    }

    // The main thread hands over a snapshot and goes on; every store, the one at quit
    // included, runs on the writer's thread and holds the state of its hand-over.
    void writesOffTheMainThreadFromASnapshot() {
        // Declared before the fixture, so it is destroyed after it: first the release, then the
        // model with its writer, then the store.
        test::RecordingAutosaveStore store;
        ModelFixture fixture(store.function());
        AppModel& model = fixture.model();
        const ReleaseOnExit release{store};
        // Decodes the bytes a store received. Calls count from zero, so index 1 is the second
        // store.
        auto storedSlideDuration = [&](std::size_t call) {
            return AppModel::Autosave::decode(store.calls().at(call).bytes).document.state.slideDuration;
        };

        model.setItems(photos("AB"));
        fixture.clock.advance(1s); // the delayed write
        QVERIFY(store.waitForCalls(1));
        QVERIFY(store.calls()[0].thread != std::this_thread::get_id());

        // Keeps the next store from finishing, so that the change to 4 surely falls while 3 is
        // being written.
        store.hold();
        model.setSlideDuration(3);
        model.writeAutosave();
        QVERIFY(store.waitForCalls(2));
        model.setSlideDuration(4); // while the writer is still busy with 3
        // Has to come before finishAutosave(), which would otherwise wait for a store that cannot
        // end.
        store.release();
        model.finishAutosave();
        // Still 3, although the model has been at 4 since before the store ended: the writer
        // worked on its own copy.
        QCOMPARE(storedSlideDuration(1), 3.0);

        model.setSlideDuration(5);
        QVERIFY(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection));
        // The three are the delayed write, the explicit one with 3, and the one at quit with 5.
        // The value 4 gets no store of its own, because the clock does not advance after it was
        // set.
        QCOMPARE(store.calls().size(), std::size_t(3));
        QCOMPARE(storedSlideDuration(2), 5.0);
        for (const auto& call : store.calls())
            QVERIFY(call.thread != std::this_thread::get_id());
        // The recording store stands in for the disk write, so no file may appear.
        QVERIFY(!QFile::exists(AppModel::autosavePath()));
    }

    void neverWritesWhenDisabledButStillRestores() {
        {
            // The inner block ends the earlier model before the file is read, and the read relies
            // on its store being complete by then.
            ModelFixture earlier;
            earlier.model().setItems(photos("AB"));
            earlier.model().writeAutosave();
        }
        const QByteArray before = readBytes(AppModel::autosavePath());
        ModelFixture fixture;
        AppModel& model = fixture.model();
        model.setAutosaveEnabled(false);
        QVERIFY(model.restoreAutosave());
        QCOMPARE(model.items().size(), std::size_t(2));
        model.setSlideDuration(3);
        // Tries the three triggers in turn: the delay, with five seconds against one, then the
        // explicit call, then the quit.
        fixture.clock.advance(5s);
        model.writeAutosave();
        QVERIFY(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection));
        model.finishAutosave();
        // Compares bytes, so even a rewrite with different content for the same two photos would
        // be noticed.
        QCOMPARE(readBytes(AppModel::autosavePath()), before);
    }

    // The restored project is dirty exactly as it was before the quit.
    void restoresTheStateAndTheDirtyFlag_data() {
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("editedAfterSave");
        QTest::addColumn<bool>("dirty");
        QTest::newRow("never saved") << false << false << true;
        QTest::newRow("saved, unchanged since") << true << false << false;
        QTest::newRow("saved, then edited") << true << true << true;
    }
    void restoresTheStateAndTheDirtyFlag() {
        QFETCH(bool, saved);
        QFETCH(bool, editedAfterSave);
        QFETCH(bool, dirty);
        const auto project = *m_photos / "Trip.velmora";
        EditState state;
        {
            ModelFixture earlier;
            AppModel& model = earlier.model();
            model.setItems(photos("ABC"));
            model.setExportQuality(ExportQuality::sd);
            if (saved) model.write(url(project));
            // Lets the autosave after the save run before the edit, so the edit below is stored by
            // a second one and must still be told apart from the saved state.
            earlier.clock.advance(2s);
            if (editedAfterSave) model.setTransitionDuration(0.5);
            earlier.clock.advance(2s);
            // Copied out because the model ends with the block.
            state = model.editState();
        }
        ModelFixture fixture;
        AppModel& model = fixture.model();
        QVERIFY(model.restoreAutosave());
        QCOMPARE(model.editState(), state);
        QCOMPARE(model.isDirty(), dirty);
        QCOMPARE(model.projectURL(), saved ? std::optional(url(project)) : std::nullopt);
        // Restoring is no edit: undo must not lead back to the empty project the model started
        // with.
        QVERIFY(model.undoStack().empty());
        // The first slide is selected by the ID it had before, so IDs have to survive the round
        // trip.
        QCOMPARE(model.selectedID(), std::optional(state.items.front().id));
        QVERIFY(!model.statusMessage());
    }

    void anEmptyUntitledProjectIsNotRestored() {
        {
            ModelFixture earlier;
            earlier.model().writeAutosave();
        }
        ModelFixture fixture;
        QVERIFY(!fixture.model().restoreAutosave());
        QVERIFY(QFile::exists(AppModel::autosavePath())); // left alone

        // Without slides but belonging to a file, it is restored and remembers the file.
        const auto project = *m_photos / "Empty.velmora";
        {
            ModelFixture earlier;
            // Saving gives the project its URL, and that alone separates it from the untitled one
            // above; neither has a slide.
            earlier.model().write(url(project));
            earlier.model().writeAutosave();
        }
        ModelFixture again;
        QVERIFY(again.model().restoreAutosave());
        QCOMPARE(again.model().projectURL(), std::optional(url(project)));
    }

    void keepsADamagedAutosaveByteForByte() {
        QDir().mkpath(QFileInfo(AppModel::autosavePath()).path());
        // The explicit length carries the array past the zero byte, where a plain C string would
        // end.
        const QByteArray damaged("{\"document\": {\"app\": \"Velmora\", \"formatVe\x00\xff", 44);
        QFile file(AppModel::autosavePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(damaged);
        file.close();

        ModelFixture fixture;
        QVERIFY(!fixture.model().restoreAutosave());
        QVERIFY(fixture.model().items().empty());
        QVERIFY(!fixture.model().statusMessage());
        // The damaged file is moved aside, not copied, which frees the name for the next autosave.
        QVERIFY(!QFile::exists(AppModel::autosavePath()));
        // The time in the name comes from the fixture's clock, so it can be written out here. The
        // list also shows that there is exactly one backup.
        QCOMPARE(backups(), QStringList{QStringLiteral("autosave-khong-doc-duoc-20260517-093000.velmora")});
        QCOMPARE(readBytes(QFileInfo(AppModel::autosavePath()).dir().filePath(backups().front())), damaged);
    }

    void backsUpTheCompleteProjectWhenPhotosAreGone() {
        {
            ModelFixture earlier;
            earlier.model().setItems(photos("ABCD"));
            earlier.model().writeAutosave();
        }
        // Two photos moved away.
        QVERIFY(QFile::rename(QString::fromStdString((*m_photos / "B.jpg").string()),
                              QString::fromStdString((*m_photos / "B-moved.jpg").string())));
        // One photo renamed and one deleted: both are missing from their stored path and both
        // count towards the two in the message.
        QVERIFY(QFile::remove(QString::fromStdString((*m_photos / "C.jpg").string())));

        ModelFixture fixture;
        AppModel& model = fixture.model();
        QVERIFY(model.restoreAutosave());
        QCOMPARE(test::order(model), std::string("AD"));
        const QString backup = QFileInfo(AppModel::autosavePath())
                                   .dir()
                                   .filePath(QStringLiteral("autosave-day-du-20260517-093000.velmora"));
        // The message names the first missing photo and adds an ellipsis because there are more.
        // With a single one, as in the failed backup test, the name stands alone.
        QCOMPARE(model.statusMessage().value_or(QString()),
                 QStringLiteral("Thiếu 2 ảnh, đã bỏ khỏi project (B.jpg…)\n\nBản đầy đủ: ") + backup +
                     QStringLiteral("\nMở bằng Ctrl+O khi ảnh đã về chỗ cũ."));

        // The backup is a plain project that opens with every photo once they are back.
        test::writeFile(*m_photos / "B.jpg", "jpeg");
        test::writeFile(*m_photos / "C.jpg", "jpeg");
        ModelFixture reopened;
        reopened.model().openProject(url(backup.toStdString()));
        QVERIFY2(!reopened.model().statusMessage(),
                 qPrintable(reopened.model().statusMessage().value_or(QString())));
        // Four photos in their old order, so the backup was taken from the complete project and
        // not from the one reduced to A and D.
        QCOMPARE(test::order(reopened.model()), std::string("ABCD"));
    }

    void twoBackupsInOneSecondKeepBoth() {
        const QString folder = QFileInfo(AppModel::autosavePath()).path();
        // Neither text is a readable project, so each restore sets its file aside under a name
        // built from the same time.
        for (const char* bytes : {"first", "second"}) {
            QFile file(AppModel::autosavePath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
            file.close();
            ModelFixture fixture; // the same clock time in both
            QVERIFY(!fixture.model().restoreAutosave());
        }
        // The second backup sorts first because '-' comes before '.' in the name order. The older
        // one keeps the plain name and the newer one gets "-2".
        QCOMPARE(backups(), (QStringList{QStringLiteral("autosave-khong-doc-duoc-20260517-093000-2.velmora"),
                                         QStringLiteral("autosave-khong-doc-duoc-20260517-093000.velmora")}));
        QCOMPARE(readBytes(folder + QStringLiteral("/autosave-khong-doc-duoc-20260517-093000.velmora")),
                 QByteArray("first"));
        QCOMPARE(readBytes(folder + QStringLiteral("/autosave-khong-doc-duoc-20260517-093000-2.velmora")),
                 QByteArray("second"));
    }

    // Without its backup, the autosave is the only complete copy: later autosaves must not
    // replace it with the reduced project, and the user is told where it is.
    void keepsTheOnlyCompleteCopyWhenTheBackupFails() {
        {
            ModelFixture earlier;
            earlier.model().setItems(photos("AB"));
            earlier.model().writeAutosave();
        }
        const QByteArray complete = readBytes(AppModel::autosavePath());
        // One missing photo is enough to make the restore want a backup, which the locked folder
        // then refuses.
        QVERIFY(QFile::remove(QString::fromStdString((*m_photos / "B.jpg").string())));

        ModelFixture fixture;
        AppModel& model = fixture.model();
        // Declared after the fixture, so on an early return the folder is unlocked before the
        // model is destroyed.
        LockedFolder lock(QFileInfo(AppModel::autosavePath()).path());
        QVERIFY2(lock.locked(), "this machine cannot make a folder refuse new files");
        QVERIFY(model.restoreAutosave());
        // Unlocked before the later writes, so an unchanged file at the end shows that the model
        // held back, not that the folder refused.
        lock.unlock();

        QVERIFY(backups().isEmpty());
        QVERIFY(model.autosaveHeld());
        QCOMPARE(model.statusMessage().value_or(QString()),
                 QStringLiteral(
                     "Thiếu 1 ảnh, đã bỏ khỏi project (B.jpg)\n\nKhông chép được bản đầy đủ. Tự động lưu "
                     "đã dừng để giữ bản đầy đủ tại: ") +
                     AppModel::autosavePath());
        // A change, its delay and an explicit write would normally replace the file; the hold has
        // to stop both ways.
        model.setSlideDuration(3);
        fixture.clock.advance(2s);
        model.writeAutosave();
        model.finishAutosave();
        QCOMPARE(readBytes(AppModel::autosavePath()), complete);
    }
};

QTEST_GUILESS_MAIN(AutosaveTest)
#include "AutosaveTest.moc"
