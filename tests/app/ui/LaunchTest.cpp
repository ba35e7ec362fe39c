// SPDX-License-Identifier: GPL-3.0-or-later
// What the first show of the window applies (the autosave, the arguments or a project
// handed over), and how project files handed over later are opened.
#include <QSignalSpy>
#include <QTest>

#include "app/model/HeadlessDesktop.h"
#include "app/shell/NoPreviewPlayer.h"
#include "app/ui/KeyMonitor.h"
#include "app/update/Updater.h"
#include "engine/image/ImageLoader.h"
#include "engine/util/FileUrl.h"
#include "tests/app/support/MediaFiles.h"
#include "tests/app/support/WindowFixture.h"
#include "tests/support/TestAssets.h"

using namespace velmora;
using velmora::test::WindowFixture;

namespace {

// Writes an autosave of two slides where the fixture's model will look for it.
void writeAutosave(WindowFixture& f) {
    HeadlessDesktop desktop;
    test::ManualClock clock;
    NoPreviewPlayer player;
    AppModel writer(ModelEnvironment{desktop, clock, clock, player});
    writer.insert({*slideengine::ImageLoader::info(test::testPhotos().urls[0]),
                   *slideengine::ImageLoader::info(test::testPhotos().urls[1])});
    writer.writeAutosave();
}

// Gives the URL form in which the app keeps a handed-over project, so a plain path can be compared
// with pendingProjects() or passed to receive().
std::string urlOf(const QString& path) {
    return slideengine::fileUrlFromPath(path.toStdString());
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data is not a test: it runs first
// and fills the table for the slot of the same name, once per row.
class LaunchTest : public QObject {
    Q_OBJECT

  private slots:
    // Arguments may name "TRIP", "OTHER" (project files of 3 and 1 slides) and
    // "PHOTOS" (the six test photos); an autosave of two slides is always there.
    void firstShow_data() {
        // The first two columns set up a launch; the last four are the state expected after it.
        // firstShow() looks them up by these exact names and types, so a rename has to be made in
        // both places.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("slidesBeforeShow");
        QTest::addColumn<int>("slides");
        QTest::addColumn<QString>("project");
        QTest::addColumn<bool>("autosave");
        QTest::addColumn<bool>("updateChecked");

        QTest::newRow("nothing restores the autosave and checks for updates")
            << QStringList{} << false << 2 << "Chưa đặt tên" << true << true;
        // The flag turns off later autosaving and the update check, but not the restore: the 2
        // slides still arrive.
        QTest::newRow("no-autosave alone still restores, but checks nothing")
            << QStringList{"--no-autosave"} << false << 2 << "Chưa đặt tên" << false << false;
        // The count is 6 and not 8, so the folder's photos take the place of the autosaved slides
        // instead of joining them.
        QTest::newRow("a folder replaces the autosave")
            << QStringList{"--folder", "PHOTOS"} << false << 6 << "Chưa đặt tên" << true << true;
        QTest::newRow("a project argument opens it")
            << QStringList{"--project", "TRIP"} << false << 3 << "Trip" << true << true;
        // A bare path counts as handed over. The 3 slides of TRIP win over the 6 photos of the
        // folder, while --no-autosave still takes effect, hence the two false values at the end.
        QTest::newRow("a handed-over project wins over the pairs")
            << QStringList{"TRIP", "--folder", "PHOTOS", "--no-autosave"} << false << 3 << "Trip" << false
            << false;
        // The 3 slides are those of TRIP. The common check on pendingProjects() in firstShow()
        // also shows that OTHER is dropped and does not stay queued.
        QTest::newRow("only the first of two handed-over projects opens")
            << QStringList{"TRIP", "OTHER"} << false << 3 << "Trip" << true << true;
        // The one slide already there stays alone: neither the folder's 6 nor the autosave's 2 are
        // applied. Autosaving and the update check are on all the same.
        QTest::newRow("a model with slides takes no arguments")
            << QStringList{"--folder", "PHOTOS"} << true << 1 << "Chưa đặt tên" << true << true;
    }

    void firstShow() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, slidesBeforeShow);
        QTemporaryDir files;
        const QString trip = files.filePath("Trip.velmora");
        const QString other = files.filePath("Other.velmora");
        // The paths exist only once the temporary directory does, so the table holds placeholders
        // that are replaced here, in place, before the fixture takes the list.
        for (QString& argument : arguments) {
            if (argument == "TRIP") argument = trip;
            if (argument == "OTHER") argument = other;
            if (argument == "PHOTOS") argument = QString::fromStdString(test::testPhotos().folder.string());
        }
        // The arguments must be final at this point, but the files they name need to exist only by
        // the time of show(), which is why they are written afterwards.
        WindowFixture f(arguments);
        writeAutosave(f);
        // The project is written under another name and then copied, so the expected name "Trip"
        // comes from the path that is opened.
        QFile::copy(f.writeProject("trip-source.velmora", 3), trip);
        QFile::copy(f.writeProject("other-source.velmora", 1), other);
        if (slidesBeforeShow) f.addPhotos(1);

        // A check without an update host fails at once and quietly: count that it ran.
        QSignalSpy updatePhases(&f.app().updater(), &Updater::phaseChanged);
        QVERIFY(f.show());
        // Finishing the work first and running the event loop second lets results that come back
        // as posted events reach the model before the checks read it.
        test::finishBackgroundWork();
        QCoreApplication::processEvents();

        QTEST(static_cast<int>(f.model().items().size()), "slides");
        QTEST(f.model().projectName(), "project");
        QTEST(f.model().autosaveEnabled(), "autosave");
        QTEST(!updatePhases.isEmpty(), "updateChecked");
        QVERIFY(f.app().pendingProjects().empty());
        // Holds for every row: a first show never asks about unsaved changes, not even when the
        // model already has a slide.
        QVERIFY(f.desktop.calls.filter("askSaveChanges").isEmpty());
        QVERIFY(f.app().keyMonitor().isInstalled());
    }

    void aSecondShowAppliesNothing() {
        WindowFixture f;
        writeAutosave(f);
        QVERIFY(f.show());
        QCOMPARE(f.model().items().size(), std::size_t(2));
        // With the model emptied, a second restore would be visible as two slides. Hiding the
        // window first is what makes the next show() a real one.
        f.model().removeAll();
        f.window().hide();
        QVERIFY(f.show());
        QVERIFY(f.model().items().empty());
    }

    // Hand-overs after the first show, by the receiver. Each row names the files
    // handed over in turn ("A", "B"); "nudge" sends an announcement of its own.
    void receiver_data() {
        // The last three columns are results: the name of the project open at the end, how often
        // the save question was asked, and how many files were opened.
        QTest::addColumn<QStringList>("handedOver");
        QTest::addColumn<bool>("nudgeA");
        QTest::addColumn<bool>("unsaved");
        QTest::addColumn<QList<int>>("answers"); // SaveAnswer, in order
        QTest::addColumn<bool>("bDuringQuestion");
        QTest::addColumn<QString>("project");
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("opened");

        const int dontSave = static_cast<int>(SaveAnswer::dontSave);
        const int cancel = static_cast<int>(SaveAnswer::cancel);
        // A.velmora does exist on disk, so it stays closed because it is not in the queue, not
        // because it is missing.
        QTest::newRow("an announcement of a file that is not pending")
            << QStringList{} << true << false << QList<int>{} << false << "Chưa đặt tên" << 0 << 0;
        QTest::newRow("a clean model opens without asking")
            << QStringList{"A"} << false << false << QList<int>{} << false << "A" << 0 << 1;
        // The announcement that follows the cancel finds nothing pending, so it neither asks again
        // nor opens the file: one question, no opening.
        QTest::newRow("cancelled: not opened, and no longer pending")
            << QStringList{"A"} << true << true << QList<int>{cancel} << false << "Chưa đặt tên" << 1 << 0;
        QTest::newRow("the same file announced twice opens once")
            << QStringList{"A"} << true << false << QList<int>{} << false << "A" << 0 << 1;
        // The one answer covers both files. It gives up the unsaved slide for A; the model is then
        // clean, so B opens without a second question.
        QTest::newRow("two files open in turn")
            << QStringList{"A", "B"} << false << true << QList<int>{dontSave} << false << "B" << 1 << 2;
        // B joins the queue while the question for A is still open. A opens first and B after it,
        // which gives two openings, one question and B as the final project.
        QTest::newRow("one handed over during the question waits its turn")
            << QStringList{"A"} << false << true << QList<int>{dontSave} << true << "B" << 1 << 2;
    }

    void receiver() {
        QFETCH(QStringList, handedOver);
        QFETCH(bool, nudgeA);
        QFETCH(bool, unsaved);
        QFETCH(QList<int>, answers);
        QFETCH(bool, bDuringQuestion);

        WindowFixture f;
        const QString a = f.writeProject("A.velmora", 2);
        const QString b = f.writeProject("B.velmora", 3);
        // The first show has to be over before anything is handed over; otherwise the launch would
        // take the files and not the receiver.
        QVERIFY(f.show());
        if (unsaved) f.addPhotos(1);
        for (const int answer : answers)
            f.desktop.saveAnswers.push_back(static_cast<SaveAnswer>(answer));
        if (bDuringQuestion)
            f.desktop.whileAsking = [&] {
                f.desktop.whileAsking = {};
                f.app().handOver({b});
                // What a dialog's own event loop does meanwhile.
                QCoreApplication::processEvents();
            };
        // The number of recent documents stands for the number of files opened, so entries left by
        // the setup above must not be counted.
        f.desktop.recentDocuments.clear();

        QStringList paths;
        for (const QString& name : handedOver)
            paths << (name == "A" ? a : b);
        f.app().handOver(paths);
        // Lets the announcements of the hand-over run to the end before A is announced once more,
        // so the extra one meets a queue that has already been worked off.
        QCoreApplication::processEvents();
        if (nudgeA) f.app().receive(urlOf(a));
        QCoreApplication::processEvents();

        QTEST(f.model().projectName(), "project");
        QTEST(static_cast<int>(f.desktop.calls.filter("askSaveChanges").size()), "questions");
        QTEST(static_cast<int>(f.desktop.recentDocuments.size()), "opened");
        QVERIFY(f.app().pendingProjects().empty());
    }

    // The desktop's rule: only names ending exactly in ".velmora" are queued.
    void onlyProjectFilesAreQueued() {
        // The window is never shown, so nothing takes the files off the queue and it can be
        // inspected. The names alone decide, since none of these files is created, and the
        // comparison minds case: ".VELMORA" is left out.
        WindowFixture f;
        f.app().handOver({"/p/a.velmora", "/p/a.VELMORA", "/p/photo.jpg", "/p/song.mp3"});
        QCOMPARE(f.app().pendingProjects().size(), std::size_t(1));
        QCOMPARE(f.app().pendingProjects().front(), urlOf("/p/a.velmora"));
    }
};

// QTEST_MAIN supplies main() with an application object. The .moc include has to follow the class,
// because a Q_OBJECT class defined in a .cpp file gets its meta-object code that way.
QTEST_MAIN(LaunchTest)
#include "LaunchTest.moc"
