// SPDX-License-Identifier: GPL-3.0-or-later
#include <QSignalSpy>
#include <QTest>

#include "tests/app/support/ImportFixture.h"
#include "tests/app/support/MediaFiles.h"
#include "tests/app/support/TestPrinters.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestAssets.h"

using namespace velmora;
using slideengine::ImageInfo;
using velmora::test::ImportFixture;
using velmora::test::namesOf;

namespace {

// Compared word for word with the model's status message, so a change to the wording there has to
// be made here as well.
const QString kNoPhotos = QStringLiteral("Không tìm thấy ảnh JPG, PNG, HEIC");

// The folder of the import cases: three photos in mixed case, a text file and music.
class PhotoFolder {
  public:
    // The folder has to exist before anything is written into it. a.jpg, song.mp3 and tune.m4a lie
    // beside it rather than inside, so a case can drop them separately from the folder.
    PhotoFolder() {
        std::filesystem::create_directories(folder());
        // Written out of name order, so a listing that merely kept this order would fail. The
        // names also catch a case-blind sort character by character, which gives IMG_1, img_10,
        // IMG_2 instead of the expected IMG_1, IMG_2, img_10.
        for (const char* name : {"IMG_2.jpg", "img_10.jpg", "IMG_1.JPG"})
            test::writeJpeg(folder() / name, 48, 32);
        test::writeFile(folder() / "notes.txt", "not a photo\n");
        std::filesystem::copy_file(test::testMusic(1.0), folder() / "tone.wav");
        test::writeJpeg(m_dir / "a.jpg", 40, 30);
        // The two audio files have no content, so the cases that expect song.mp3 as the music need
        // it to be accepted without being decoded.
        test::writeFile(m_dir / "song.mp3", "");
        test::writeFile(m_dir / "tune.m4a", "");
    }
    std::filesystem::path folder() const { return m_dir / "Photos"; }
    // "Photos" for the folder, other names for the files beside it.
    std::string url(const QString& name) const {
        // A name with a slash, such as "Photos/tone.wav", reaches into the folder. A name that was
        // never written, such as "nowhere.jpg", still gives a URL, which is how the cases drop a
        // missing file.
        return name == QLatin1String("Photos") ? test::urlOf(folder())
                                               : test::urlOf(m_dir / name.toStdString());
    }
    // Keeps the order and any repeats, since both matter to how a drop is resolved.
    std::vector<std::string> urls(const QStringList& names) const {
        std::vector<std::string> result;
        for (const auto& name : names)
            result.push_back(url(name));
        return result;
    }

  private:
    // Owns the directory that every path and URL handed out here points into, so a PhotoFolder has
    // to outlive the work that reads its files.
    test::TempDir m_dir;
};

const QStringList kInNameOrder{"IMG_1.JPG", "IMG_2.jpg", "img_10.jpg"};

// Describes a photo with no file behind it, for the cases that never read the disk. The same name
// gives the same URL, so repeating a name stands for using one photo twice.
ImageInfo photo(const std::string& name) {
    ImageInfo info;
    info.url = "file:///photos/" + name;
    info.pixelSize = {3000, 2000};
    return info;
}

std::vector<ImageInfo> photos(const QStringList& names) {
    std::vector<ImageInfo> result;
    for (const auto& name : names)
        result.push_back(photo(name.toStdString()));
    return result;
}

} // namespace

// Cases built on PhotoFolder or TempDir read real files in the background and must wait before
// checking results. Those built on photos() pass ready-made ImageInfo values, and their results
// can be checked straight after the call.
class PhotoImportTest : public QObject {
    Q_OBJECT

  private slots:
    void opensAFolderInNameOrder_data() {
        QTest::addColumn<bool>("thenAddAll");
        QTest::newRow("and adds every photo") << true;
        QTest::newRow("without adding") << false;
    }
    void opensAFolderInNameOrder() {
        QFETCH(bool, thenAddAll);
        // Declared before the fixture and therefore destroyed after it, so the files are still
        // there for as long as the model exists.
        PhotoFolder files;
        ImportFixture fixture;
        AppModel& model = fixture.model();
        QSignalSpy edits(&model, &AppModel::editStateModified);
        model.openBrowser(files.url("Photos"), thenAddAll);
        // The folder and the loading flag are already set when openBrowser returns, while the
        // photos come later. These checks must stay ahead of the wait below, which lets the
        // listing arrive.
        QCOMPARE(model.browserFolder(), std::optional<std::string>{files.url("Photos")});
        QVERIFY(model.isLoadingBrowser());
        QVERIFY(model.browserImages().empty());

        // QTRY_VERIFY keeps the event loop running until the condition holds or its timeout
        // passes. A plain QVERIFY would fail here, as the listing has not been delivered yet.
        QTRY_VERIFY(!model.isLoadingBrowser());
        // The folder also holds notes.txt and tone.wav; neither may show up among the photos.
        QCOMPARE(namesOf(model.browserImages()), kInNameOrder);
        // 48 is the width the JPEG was written with, so the listing has to deliver the pixel size
        // along with the name.
        QCOMPARE(model.browserImages()[0].pixelSize.width, 48.0);
        if (!thenAddAll) {
            QVERIFY(model.items().empty());
            QCOMPARE(edits.count(), 0);
            return;
        }
        QCOMPARE(namesOf(model.items()), kInNameOrder);
        QCOMPARE(model.selectedID(), std::optional{model.items()[0].id});
        QCOMPARE(model.selectedIDs(), std::set{model.items()[0].id});
        // Adding three photos counts as one edit, not three. The row without adding expects none,
        // as browsing alone does not change the project.
        QCOMPARE(edits.count(), 1);
        QVERIFY(fixture.player.seeks.isEmpty()); // the timeline was empty
    }

    void listsAFolderThatCannotBeReadAsEmpty() {
        test::TempDir dir;
        ImportFixture fixture;
        AppModel& model = fixture.model();
        model.setBrowserImages(photos({"old.jpg"}));
        // The directory exists but "missing" was never created in it. Although adding is asked
        // for, the outcome is an empty browser, an empty timeline and no status message.
        model.openBrowser(test::urlOf(dir / "missing"), true);
        QCOMPARE(namesOf(model.browserImages()), QStringList{"old.jpg"}); // kept until the listing arrives
        QTRY_VERIFY(!model.isLoadingBrowser());
        QVERIFY(model.browserImages().empty());
        QVERIFY(model.items().empty());
        QCOMPARE(model.statusMessage(), std::optional<QString>{});
    }

    // A's listing is overtaken by B's: whichever finishes first, A's result (and
    // its adding) is dropped, and loading ends only with B's result in place.
    void dropsAnOvertakenListing() {
        // Both folders hold photos with different names, so the names in the browser tell whose
        // listing was kept.
        PhotoFolder first;
        test::TempDir second;
        test::writeJpeg(second / "B1.jpg", 20, 20);
        test::writeJpeg(second / "B2.png", 20, 20);
        ImportFixture fixture;
        AppModel& model = fixture.model();
        QStringList whenLoadingEnded;
        // Takes a snapshot of the names at the moment loading goes off. The signal also fires when
        // loading goes on, hence the check. If the flag dropped before the photos were in place,
        // the snapshot would not hold B1 and B2.
        QObject::connect(&model, &AppModel::isLoadingBrowserChanged, &model, [&] {
            if (!model.isLoadingBrowser()) whenLoadingEnded = namesOf(model.browserImages());
        });
        QSignalSpy listings(&model, &AppModel::browserImagesChanged);
        QSignalSpy loading(&model, &AppModel::isLoadingBrowserChanged);

        // The first call asks for its photos to be added and the second does not, so any slide on
        // the timeline at the end must come from the listing that was overtaken.
        model.openBrowser(first.url("Photos"), true);
        model.openBrowser(test::urlOf(second.path()), false);
        // Both listings have to be over before the counts mean anything; a late one could
        // otherwise still change them.
        test::finishBackgroundWork();

        QCOMPARE(model.browserFolder(), std::optional<std::string>{test::urlOf(second.path())});
        QCOMPARE(namesOf(model.browserImages()), (QStringList{"B1.jpg", "B2.png"}));
        // One change in all: the dropped listing may not even pass through the browser briefly.
        QCOMPARE(listings.count(), 1);
        QCOMPARE(loading.count(), 2); // on, then off once
        QCOMPARE(whenLoadingEnded, (QStringList{"B1.jpg", "B2.png"}));
        QVERIFY(model.items().empty());
    }

    // The rows show that the timeline's state decides: on an empty one the folder's three photos
    // become slides, while with two slides present the count stays at two.
    void choosesTheFolderThroughTheDesktop_data() {
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<int>("slidesBefore");
        QTest::addColumn<int>("slidesAfter");
        QTest::newRow("empty timeline: adds all") << true << 0 << 3;
        QTest::newRow("timeline with slides: lists only") << true << 2 << 2;
        QTest::newRow("cancelled") << false << 0 << 0;
    }
    void choosesTheFolderThroughTheDesktop() {
        QFETCH(bool, chosen);
        QFETCH(int, slidesBefore);
        QFETCH(int, slidesAfter);
        PhotoFolder files;
        ImportFixture fixture;
        AppModel& model = fixture.model();
        // mid(0, n) takes the first n names, so 0 inserts an empty list and leaves the timeline
        // empty.
        model.insert(photos(QStringList{"x.jpg", "y.jpg"}.mid(0, slidesBefore)));
        // Queued before chooseBrowserFolder, which asks the desktop at once. The choice is a plain
        // path, while browserFolder() reports it as a URL.
        fixture.desktop.folderChoices.push_back(
            chosen ? std::optional{QString::fromStdString(files.folder().string())} : std::nullopt);
        model.chooseBrowserFolder();
        QCOMPARE(fixture.desktop.calls, QStringList{QStringLiteral("chooseFolder|Chọn thư mục ảnh")});
        // Checked before the background work is finished: a chosen folder is still loading here,
        // and a cancelled dialog must not have started a listing.
        QCOMPARE(model.isLoadingBrowser(), chosen);
        test::finishBackgroundWork();
        QCOMPARE(model.browserFolder(), chosen ? std::optional{files.url("Photos")} : std::nullopt);
        QCOMPARE(model.browserImages().size(), chosen ? std::size_t{3} : std::size_t{0});
        QCOMPARE(static_cast<int>(model.items().size()), slidesAfter);
    }

    // -100 stands for passing no index, because an int column has no empty value. It is kept apart
    // from -1, which is a real negative index and moves to the start, whereas no index means the
    // end.
    void insertsPhotosAsOneBlock_data() {
        QTest::addColumn<int>("slidesBefore");
        QTest::addColumn<int>("index"); // -100: no index
        QTest::addColumn<int>("insertedAt");
        QTest::newRow("three at index 1 of five") << 5 << 1 << 1;
        QTest::newRow("past the end appends") << 5 << 99 << 5;
        QTest::newRow("no index appends") << 5 << -100 << 5;
        QTest::newRow("a negative index inserts at the start") << 5 << -1 << 0;
        QTest::newRow("into an empty timeline") << 0 << 2 << 0;
    }
    void insertsPhotosAsOneBlock() {
        QFETCH(int, slidesBefore);
        QFETCH(int, index);
        QFETCH(int, insertedAt);
        ImportFixture fixture;
        AppModel& model = fixture.model();
        model.insert(photos(QStringList{"a", "b", "c", "d", "e"}.mid(0, slidesBefore)));
        // Forgets any seek made while the first slides went in, so the size check further down
        // counts the tested insertion alone.
        fixture.player.seeks.clear();
        QSignalSpy itemChanges(&model, &AppModel::itemsChanged);
        QSignalSpy edits(&model, &AppModel::editStateModified);

        model.insert(photos({"N1", "N2", "N3"}), index == -100 ? std::nullopt : std::optional{index});

        QStringList expected = QStringList{"a", "b", "c", "d", "e"}.mid(0, slidesBefore);
        // Builds the expected order independently of the model. For index 1 of five it puts N1, N2
        // and N3 at 1, 2 and 3, giving a, N1, N2, N3, b, c, d, e.
        for (int i = 0; i < 3; ++i)
            expected.insert(insertedAt + i, QStringLiteral("N%1").arg(i + 1));
        QCOMPARE(namesOf(model.items()), expected);
        // The block goes in as a whole: one change signal and one edit for three photos. Inserting
        // them one by one would give three.
        QCOMPARE(itemChanges.count(), 1);
        QCOMPARE(edits.count(), 1);
        const auto first = model.items()[static_cast<std::size_t>(insertedAt)].id;
        // The first photo of the block becomes the whole selection, whatever was selected before.
        QCOMPARE(model.selectedID(), std::optional{first});
        QCOMPARE(model.selectedIDs(), std::set{first});
        QCOMPARE(model.inspectorTab(), InspectorTab::project);
        // Into an empty timeline no seek is made. Otherwise there is exactly one, and it brings
        // the playhead to the first new slide.
        if (slidesBefore == 0) {
            QVERIFY(fixture.player.seeks.isEmpty());
        } else {
            QCOMPARE(fixture.player.seeks.size(), 1);
            QCOMPARE(model.currentSlide(), std::optional{insertedAt});
        }
        // Each insertion makes slides of their own, even of the same photos.
        model.insert(photos({"N1"}));
        QVERIFY(model.items().back().id != model.items()[static_cast<std::size_t>(insertedAt)].id);
    }

    void insertingNothingChangesNothing() {
        ImportFixture fixture;
        AppModel& model = fixture.model();
        model.insert(photos({"a", "b"}));
        const auto selected = model.selectedID();
        QSignalSpy itemChanges(&model, &AppModel::itemsChanged);
        QSignalSpy selection(&model, &AppModel::selectedIDChanged);
        // The element type is spelled out because insert also takes a list of URLs, and bare
        // braces would not say which is meant. Index 0 would move the selection if an empty list
        // were handled like a full one.
        model.insert(std::vector<ImageInfo>{}, 0);
        QCOMPARE(itemChanges.count(), 0);
        QCOMPARE(selection.count(), 0);
        QCOMPARE(model.selectedID(), selected);
    }

    // In the first row the folder comes before song.mp3 and contains tone.wav, yet song.mp3 is the
    // music: audio inside a dropped folder is passed over. To be used, tone.wav has to be dropped
    // itself, as in the second row.
    void resolvesDroppedFilesAndFolders_data() {
        QTest::addColumn<QStringList>("dropped");
        QTest::addColumn<QString>("music"); // "" for none
        QTest::addColumn<QStringList>("inserted");
        QTest::addColumn<QString>("message");
        QTest::newRow("folder, music, photo") << QStringList{"Photos", "song.mp3", "a.jpg"} << "song.mp3"
                                              << (kInNameOrder + QStringList{"a.jpg"}) << "";
        QTest::newRow("music from the folder, then the folder")
            << QStringList{"Photos/tone.wav", "Photos"} << "Photos/tone.wav" << kInNameOrder << "";
        // song.mp3 is used up as the music and tune.m4a is left over with no photo to show for it,
        // so the message appears. The next row drops nothing beyond the music and stays quiet.
        QTest::newRow("only the first audio file is the music")
            << QStringList{"song.mp3", "tune.m4a"} << "song.mp3" << QStringList{} << kNoPhotos;
        QTest::newRow("only music: no message")
            << QStringList{"song.mp3"} << "song.mp3" << QStringList{} << "";
        // A file of another type and a file that does not exist end the same way, with no slide
        // and the message.
        QTest::newRow("no photo at all")
            << QStringList{"Photos/notes.txt", "nowhere.jpg"} << "" << QStringList{} << kNoPhotos;
        QTest::newRow("a photo twice")
            << QStringList{"a.jpg", "a.jpg"} << "" << QStringList{"a.jpg", "a.jpg"} << "";
    }
    void resolvesDroppedFilesAndFolders() {
        QFETCH(QStringList, dropped);
        QFETCH(QString, music);
        QFETCH(QStringList, inserted);
        QFETCH(QString, message);
        PhotoFolder files;
        ImportFixture fixture;
        AppModel& model = fixture.model();
        model.insert(files.urls(dropped));
        // Checked before the background work is finished: the music is set during the call itself,
        // while photos and message arrive later.
        QCOMPARE(model.musicURL(), music.isEmpty() ? std::nullopt : std::optional{files.url(music)});
        test::finishBackgroundWork();
        QCOMPARE(namesOf(model.items()), inserted);
        QCOMPARE(model.statusMessage(), message.isEmpty() ? std::nullopt : std::optional{message});
        if (!inserted.isEmpty()) QCOMPARE(model.selectedID(), std::optional{model.items()[0].id});
    }

    void insertsADropAtItsIndex() {
        PhotoFolder files;
        ImportFixture fixture;
        AppModel& model = fixture.model();
        model.insert(photos({"x", "y"}));
        // The drop keeps its own order, and the folder opens up in place: a.jpg at 1, the three
        // photos at 2 to 4, and y pushed from 1 to 5.
        model.insert(files.urls({"a.jpg", "Photos"}), 1);
        test::finishBackgroundWork();
        QCOMPARE(namesOf(model.items()), (QStringList{"x", "a.jpg"} + kInNameOrder + QStringList{"y"}));
        QCOMPARE(model.currentSlide(), std::optional{1});
    }

    void addsTheBrowsersUnusedPhotos_data() {
        QTest::addColumn<QStringList>("onTimeline");
        QTest::addColumn<QStringList>("expected");
        // The timeline holds c and a, so b and d are missing and go to the end in the browser's
        // order. The slides already there are not sorted.
        QTest::newRow("two unused, in browser order")
            << QStringList{"c", "a"} << QStringList{"c", "a", "b", "d"};
        QTest::newRow("all used: nothing")
            << QStringList{"d", "c", "b", "a"} << QStringList{"d", "c", "b", "a"};
    }
    void addsTheBrowsersUnusedPhotos() {
        QFETCH(QStringList, onTimeline);
        QFETCH(QStringList, expected);
        ImportFixture fixture;
        AppModel& model = fixture.model();
        model.setBrowserImages(photos({"a", "b", "c", "d"}));
        model.insert(photos(onTimeline));
        const auto selected = model.selectedID();
        model.addAllFromBrowser();
        QCOMPARE(namesOf(model.items()), expected);
        const bool added = expected.size() > onTimeline.size();
        // The selection has to move exactly when something was added. With every photo in use the
        // call must leave it alone.
        QCOMPARE(model.selectedID() == selected, !added);
    }

    void countsUsesOfEachPhoto() {
        ImportFixture fixture;
        AppModel& model = fixture.model();
        QVERIFY(model.usageCounts().empty());
        // Photo a is on two slides and b on one, so the map holds 2 and 1 under their URLs; slides
        // of the same photo are counted together.
        model.insert(photos({"a", "b", "a"}));
        const std::map<std::string, int> expected{{photo("a").url, 2}, {photo("b").url, 1}};
        QVERIFY(model.usageCounts() == expected);
    }
};

// Unlike the guiless variant, this creates a GUI application when the test is linked with Qt Gui,
// so it needs a usable platform plugin to run.
QTEST_MAIN(PhotoImportTest)
#include "PhotoImportTest.moc"
