// SPDX-License-Identifier: GPL-3.0-or-later
// Drops on the slide targets: what is taken, in which order and where, what is
// refused, which action is reported to the source, and that the model changes only
// after the drop event has returned.
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "app/ui/DropHandling.h"
#include "tests/app/support/MediaFiles.h"
#include "tests/app/support/ModelFixture.h"

using namespace velmora;
using slideengine::Uuid;

namespace {

std::vector<std::string> fileNames(const AppModel& model) {
    std::vector<std::string> names;
    for (const auto& item : model.items())
        names.push_back(QUrl(QString::fromStdString(item.info.url)).fileName().toStdString());
    return names;
}

std::unique_ptr<QMimeData> filesData(const QTemporaryDir& folder, const QStringList& names) {
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& name : names)
        urls << QUrl::fromLocalFile(folder.filePath(name));
    data->setUrls(urls);
    return data;
}

} // namespace

class DropHandlingTest final : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QVERIFY(m_folder.isValid());
        for (const char* name : {"b.jpg", "a10.jpg", "a2.jpg"})
            test::writeJpeg(std::filesystem::path(m_folder.filePath(QString::fromLatin1(name)).toStdString()),
                            64, 48);
    }

    // Files arrive in file-name order, digits by value, before the target slide.
    void filesInsertInNameOrderBeforeTheTarget_data() {
        QTest::addColumn<QStringList>("dropped");
        QTest::newRow("given order") << QStringList{"b.jpg", "a10.jpg", "a2.jpg"};
        QTest::newRow("reversed") << QStringList{"a2.jpg", "a10.jpg", "b.jpg"};
        QTest::newRow("mixed") << QStringList{"a10.jpg", "b.jpg", "a2.jpg"};
    }
    void filesInsertInNameOrderBeforeTheTarget() {
        QFETCH(QStringList, dropped);
        test::ModelFixture fixture;
        const auto ids = fixture.addPhotos("XY");
        const auto data = filesData(m_folder, dropped);
        QVERIFY(handleDrop(*data, fixture.model(), ids[1]));
        QCOMPARE(fixture.model().items().size(), std::size_t{2}); // posted, not yet done
        test::finishBackgroundWork();
        QCOMPARE(fileNames(fixture.model()),
                 (std::vector<std::string>{"X.jpg", "a2.jpg", "a10.jpg", "b.jpg", "Y.jpg"}));
    }

    void targetRemovedBeforeThePostedCallAppends() {
        test::ModelFixture fixture;
        const auto ids = fixture.addPhotos("XY");
        const auto data = filesData(m_folder, {"a2.jpg"});
        QVERIFY(handleDrop(*data, fixture.model(), ids[0]));
        fixture.model().select(ids[0], false, false, false);
        fixture.model().removeSelected();
        test::finishBackgroundWork();
        QCOMPARE(fileNames(fixture.model()), (std::vector<std::string>{"Y.jpg", "a2.jpg"}));
    }

    void filesWinOverASlidePayload() {
        test::ModelFixture fixture;
        const auto ids = fixture.addPhotos("XY");
        auto data = filesData(m_folder, {"a2.jpg"});
        data->setText(slideDragText(ids[1]));
        const DropVerdict verdict = dropVerdict(*data);
        QCOMPARE(verdict.kind, DropVerdict::Kind::files);
        QVERIFY(handleDrop(*data, fixture.model(), ids[0]));
        test::finishBackgroundWork();
        QCOMPARE(fileNames(fixture.model()), (std::vector<std::string>{"a2.jpg", "X.jpg", "Y.jpg"}));
    }

    // A slide payload moves the slide only when it is exactly the prefix and an id.
    void slidePayloads_data() {
        QTest::addColumn<QString>("form"); // %1: the upper-case id of slide Z
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("order");
        QTest::newRow("upper case") << "velmora-slide:%1" << true << "ZXY";
        QTest::newRow("lower case") << "lower:velmora-slide:%1" << true << "ZXY";
        QTest::newRow("trailing character") << "velmora-slide:%1 " << false << "XYZ";
        QTest::newRow("braces") << "velmora-slide:{%1}" << false << "XYZ";
        QTest::newRow("no prefix") << "%1" << false << "XYZ";
        QTest::newRow("leading space") << " velmora-slide:%1" << false << "XYZ";
        QTest::newRow("other text") << "hello" << false << "XYZ";
        QTest::newRow("prefix alone") << "velmora-slide:" << false << "XYZ";
    }
    void slidePayloads() {
        QFETCH(QString, form);
        test::ModelFixture fixture;
        const auto ids = fixture.addPhotos("XYZ");
        const QString id = QString::fromStdString(ids[2].string());
        QString text =
            form.startsWith(QLatin1String("lower:")) ? form.mid(6).arg(id.toLower()) : form.arg(id);
        QMimeData data;
        data.setText(text);
        QTEST(handleDrop(data, fixture.model(), ids[0]), "accepted");
        QCOMPARE(test::order(fixture.model()), std::string("XYZ")); // not inside the drop
        QCoreApplication::processEvents();
        QTEST(QString::fromStdString(test::order(fixture.model())), "order");
    }

    void slideDroppedOnItselfChangesNothing() {
        test::ModelFixture fixture;
        const auto ids = fixture.addPhotos("XYZ");
        const auto steps = fixture.model().undoStack().size();
        QMimeData data;
        data.setText(slideDragText(ids[1]));
        QVERIFY(handleDrop(data, fixture.model(), ids[1]));
        QCoreApplication::processEvents();
        QCOMPARE(test::order(fixture.model()), std::string("XYZ"));
        QCOMPARE(fixture.model().undoStack().size(), steps);
    }

    void refusedDrops_data() {
        QTest::addColumn<QList<QUrl>>("urls");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing") << QList<QUrl>{} << QString();
        QTest::newRow("web address") << QList<QUrl>{QUrl("https://example.com/a.jpg")} << QString();
        QTest::newRow("web address with text")
            << QList<QUrl>{QUrl("http://example.com/a.jpg")} << "some words";
        QTest::newRow("plain text") << QList<QUrl>{} << "velmora";
    }
    void refusedDrops() {
        QFETCH(QList<QUrl>, urls);
        QFETCH(QString, text);
        test::ModelFixture fixture;
        fixture.addPhotos("XY");
        QMimeData data;
        if (!urls.isEmpty()) data.setUrls(urls);
        if (!text.isEmpty()) data.setText(text);
        QCOMPARE(dropVerdict(data).kind, DropVerdict::Kind::refused);
        QVERIFY(!handleDrop(data, fixture.model(), std::nullopt));
        test::finishBackgroundWork();
        QCOMPARE(test::order(fixture.model()), std::string("XY"));
        QVERIFY(!fixture.model().statusMessage().has_value());
    }

    // The action told to the drag's source: files are copied; only our own slide
    // drags may move; a drag that offers only a move from outside is refused.
    void reportedAction_data() {
        QTest::addColumn<bool>("files");
        QTest::addColumn<bool>("fromHere");
        QTest::addColumn<int>("offered");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("action");
        const int copyMove = Qt::CopyAction | Qt::MoveAction;
        QTest::newRow("files, copy or move") << true << false << copyMove << true << int(Qt::CopyAction);
        QTest::newRow("files, move only")
            << true << false << int(Qt::MoveAction) << false << int(Qt::IgnoreAction);
        QTest::newRow("own slide") << false << true << int(Qt::MoveAction) << true << int(Qt::MoveAction);
        QTest::newRow("outside slide text, copy or move")
            << false << false << copyMove << true << int(Qt::CopyAction);
        QTest::newRow("outside slide text, move only")
            << false << false << int(Qt::MoveAction) << false << int(Qt::IgnoreAction);
    }
    void reportedAction() {
        QFETCH(bool, files);
        QFETCH(bool, fromHere);
        QFETCH(int, offered);
        QMimeData data;
        if (files)
            data.setUrls({QUrl::fromLocalFile(m_folder.filePath("a2.jpg"))});
        else
            data.setText(slideDragText(Uuid::random()));
        QTEST(int(dropActionFor(dropVerdict(data), Qt::DropActions(offered), fromHere)), "action");
        if (fromHere) return; // only a running QDrag gives an event a source
        // A drag from another program, as its event arrives.
        QDropEvent event(QPointF(1, 1), Qt::DropActions(offered), &data, Qt::LeftButton, Qt::NoModifier);
        QTEST(acceptDrag(event), "accepted");
        if (event.isAccepted()) QTEST(int(event.dropAction()), "action");
    }

  private:
    QTemporaryDir m_folder;
};

QTEST_MAIN(DropHandlingTest)
#include "DropHandlingTest.moc"
