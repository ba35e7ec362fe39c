// SPDX-License-Identifier: GPL-3.0-or-later
// The timeline strip on a real model: which tiles show, the row's geometry at each card
// width, clicks with their modifiers, tile clicks, drag-start selection, drops on cards,
// the end zone and the soundtrack bar, autoscroll, whole-timeline edits as one undo step,
// and what a screen reader meets.
#include <QAccessible>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "app/ui/DropHandling.h"
#include "app/ui/ThumbnailCache.h"
#include "app/ui/TimelinePanel.h"
#include "app/ui/TimelineStrip.h"
#include "tests/app/support/MediaFiles.h"
#include "tests/app/support/ModelFixture.h"

using namespace velmora;
using slideengine::Uuid;

namespace {

class Strip {
  public:
    Strip() : cache({}, 1) {
        panel = std::make_unique<TimelinePanel>(fixture.model(), cache);
        panel->resize(1480, 300);
        panel->show();
    }
    AppModel& model() { return fixture.model(); }
    TimelineStrip& strip() { return *panel->strip(); }
    QPoint cardCentre(int index) { return strip().toViewport(strip().cards()[index].rect).center(); }
    void click(int index, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(strip().viewport(), Qt::LeftButton, modifiers, cardCentre(index));
    }
    std::set<Uuid> ids(std::initializer_list<int> indices) {
        std::set<Uuid> out;
        for (int i : indices)
            out.insert(model().items()[i].id);
        return out;
    }

    test::ModelFixture fixture;
    ThumbnailCache cache;
    std::unique_ptr<TimelinePanel> panel;
};

void dropOn(TimelineStrip& strip, const QPoint& at, const QMimeData& data) {
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(strip.viewport(), &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(strip.viewport(), &drop);
    QCoreApplication::processEvents();
    test::finishBackgroundWork();
    QCoreApplication::processEvents();
}

} // namespace

class TimelineStripTest : public QObject {
    Q_OBJECT

  private slots:
    void tiles_data() {
        QTest::addColumn<QString>("letters");
        QTest::addColumn<double>("transitionSeconds");
        QTest::addColumn<int>("tiles");
        QTest::newRow("empty") << QString() << 1.0 << 0;
        QTest::newRow("one slide") << QStringLiteral("A") << 1.0 << 0;
        QTest::newRow("five slides, none after the last") << QStringLiteral("ABCDE") << 1.0 << 4;
        QTest::newRow("no transitions built") << QStringLiteral("ABCD") << 0.0 << 0;
    }
    void tiles() {
        QFETCH(QString, letters);
        QFETCH(double, transitionSeconds);
        QFETCH(int, tiles);
        Strip s;
        s.fixture.addPhotos(letters.toStdString());
        s.model().setTransitionDuration(transitionSeconds);
        int count = 0;
        for (const auto& card : s.strip().cards())
            count += card.tile ? 1 : 0;
        QCOMPARE(count, tiles);
        QCOMPARE(static_cast<int>(s.strip().cards().size()), letters.size());
        if (!s.strip().cards().empty()) QVERIFY(!s.strip().cards().back().tile);
    }

    void geometry_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("empty");
        for (double w : {96.0, 144.0, 240.0}) {
            QTest::addRow("%g with slides", w) << w << false;
            QTest::addRow("%g empty", w) << w << true;
        }
    }
    void geometry() {
        QFETCH(double, width);
        QFETCH(bool, empty);
        Strip s;
        if (!empty) s.fixture.addPhotos("ABC");
        s.model().setTimelineCardWidth(width);
        const double picture = width * 9 / 16;
        const auto& cards = s.strip().cards();
        double lastRight = TimelineStrip::padding;
        for (const auto& card : cards) {
            QCOMPARE(card.rect.width(), width);
            QCOMPARE(card.rect.height(), picture + 20);
            QCOMPARE(card.rect.left(), lastRight);
            lastRight = card.rect.right();
            if (card.tile) {
                QCOMPARE(card.tile->width(), 40.0);
                QCOMPARE(card.tile->height(), picture + 20);
                lastRight = card.tile->right();
            }
        }
        const QRectF zone = s.strip().endZoneRect();
        QCOMPARE(zone.width(), empty ? 260.0 : 64.0);
        QCOMPARE(zone.height(), picture + 20);
        QCOMPARE(zone.left() - lastRight, empty ? 0.0 : 10.0);
        const QRectF bar = s.strip().soundtrackRect();
        QCOMPARE(bar.height(), 38.0);
        QCOMPARE(bar.width(), std::max(260.0, zone.right() - TimelineStrip::padding));
        QCOMPARE(bar.top(), TimelineStrip::padding + picture + 20 + 8);
        QCOMPARE(TimelineStrip::maxPixel(width), width > 110 ? 480 : 240);
    }

    void thumbnailSizes() {
        QCOMPARE(TimelineStrip::maxPixel(110), 240);
        QCOMPARE(TimelineStrip::maxPixel(111), 480);
    }

    void clicks_data() {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<int>("primary");
        QTest::addColumn<bool>("seeks");
        // Card 1 is selected first by a plain click; then card 3 is clicked so.
        QTest::newRow("plain") << 0 << QList<int>{3} << 3 << true;
        QTest::newRow("ctrl adds") << int(Qt::ControlModifier) << QList<int>{1, 3} << 3 << false;
        QTest::newRow("shift ranges") << int(Qt::ShiftModifier) << QList<int>{1, 2, 3} << 1 << false;
        QTest::newRow("alt is ignored") << int(Qt::AltModifier) << QList<int>{3} << 3 << true;
        QTest::newRow("meta is ignored") << int(Qt::MetaModifier) << QList<int>{3} << 3 << true;
    }
    void clicks() {
        QFETCH(int, modifiers);
        QFETCH(QList<int>, selected);
        QFETCH(int, primary);
        QFETCH(bool, seeks);
        Strip s;
        s.fixture.addPhotos("ABCDE");
        s.click(1);
        const double before = s.model().currentTime();
        s.click(3, Qt::KeyboardModifiers(modifiers));
        std::set<Uuid> want;
        for (int i : selected)
            want.insert(s.model().items()[i].id);
        QCOMPARE(s.model().selectedIDs(), want);
        QCOMPARE(s.model().selectedID(), std::optional(s.model().items()[primary].id));
        QCOMPARE(s.model().currentTime() != before, seeks);
    }

    void doubleClickOnCardIsTwoClicks() {
        Strip s;
        s.fixture.addPhotos("ABC");
        s.click(0);
        // Ctrl toggles: the press adds card 2, the double-click event removes it again.
        QTest::mousePress(s.strip().viewport(), Qt::LeftButton, Qt::ControlModifier, s.cardCentre(2));
        QCOMPARE(s.model().selectedIDs(), s.ids({0, 2}));
        QTest::mouseRelease(s.strip().viewport(), Qt::LeftButton, Qt::ControlModifier, s.cardCentre(2));
        QTest::mouseDClick(s.strip().viewport(), Qt::LeftButton, Qt::ControlModifier, s.cardCentre(2));
        QVERIFY(s.model().selectedIDs() != s.ids({0, 2}));
    }

    void tileClicks_data() {
        QTest::addColumn<bool>("inGroup");
        QTest::newRow("alone") << false;
        QTest::newRow("in a group") << true;
    }
    void tileClicks() {
        QFETCH(bool, inGroup);
        Strip s;
        s.fixture.addPhotos("ABCD");
        s.click(0);
        if (inGroup) s.click(2, Qt::ShiftModifier);
        const auto group = s.model().selectedIDs();
        const QPoint at = s.strip().toViewport(*s.strip().cards()[1].tile).center();
        QSignalSpy seeks(&s.model(), &AppModel::currentTimeChanged);
        QTest::mouseClick(s.strip().viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(s.model().selectedIDs(), inGroup ? group : s.ids({1}));
        QVERIFY(!seeks.isEmpty()); // the transition is previewed
    }

    void dragStartSelectsAloneWithoutSeeking() {
        Strip s;
        s.fixture.addPhotos("ABC");
        s.click(0);
        const double time = s.model().currentTime();
        // The drag's own loop ends at once offscreen; the selection is made before it.
        QTest::mousePress(s.strip().viewport(), Qt::LeftButton, Qt::ControlModifier, s.cardCentre(2));
        s.model().select(s.model().items()[2].id, false, true, false); // undo the press's toggle
        QCOMPARE(s.model().selectedIDs(), s.ids({0}));
        QTest::mouseMove(s.strip().viewport(), s.cardCentre(2) + QPoint(30, 0));
        QCOMPARE(s.model().selectedIDs(), s.ids({2}));
        QCOMPARE(s.model().currentTime(), time);
    }

    void drops() {
        QTemporaryDir dir;
        const auto photoPath = std::filesystem::path(dir.filePath(QStringLiteral("Z.jpg")).toStdString());
        test::writeJpeg(photoPath, 64, 48);
        QMimeData files;
        files.setUrls({QUrl::fromLocalFile(QString::fromStdString(photoPath.string()))});

        Strip s;
        s.fixture.addPhotos("ABC");
        dropOn(s.strip(), s.cardCentre(1), files);
        QCOMPARE(test::order(s.model()), std::string("AZBC"));

        QMimeData payload;
        payload.setText(slideDragText(s.model().items()[0].id));
        dropOn(s.strip(), s.strip().toViewport(s.strip().endZoneRect()).center(), payload);
        QCOMPARE(test::order(s.model()), std::string("ZBCA"));

        // A slide payload on the soundtrack bar is refused.
        payload.setText(slideDragText(s.model().items()[0].id));
        dropOn(s.strip(), s.strip().toViewport(s.strip().soundtrackRect()).center(), payload);
        QCOMPARE(test::order(s.model()), std::string("ZBCA"));
    }

    void autoscroll() {
        Strip s;
        s.fixture.addPhotos("ABCDEFGHIJKLMNOPQRST");
        QScrollBar* bar = s.strip().horizontalScrollBar();
        QVERIFY(bar->maximum() > 0);
        s.model().select(s.model().items()[19].id, false, false, false);
        const QRectF last = s.strip().cards()[19].rect;
        QCOMPARE(bar->value(), static_cast<int>(std::ceil(last.right())) - s.strip().viewport()->width());
        s.model().select(s.model().items()[0].id, false, false, false);
        QCOMPARE(bar->value(), static_cast<int>(std::floor(s.strip().cards()[0].rect.left())));
    }

    void wholeTimelineEditsAreOneStep_data() {
        QTest::addColumn<int>("which");
        QTest::newRow("update all") << 0;
        QTest::newRow("remove all") << 1;
    }
    void wholeTimelineEditsAreOneStep() {
        QFETCH(int, which);
        Strip s;
        s.fixture.addPhotos("ABCDE");
        s.fixture.clock.advance(std::chrono::milliseconds(5000));
        const auto before = s.model().items();
        QSignalSpy rebuilt(&s.model(), &AppModel::previewKeyModified);
        const int layouts = s.strip().layoutCount();
        if (which == 0)
            s.model().updateAll([](SlideItem& item) { item.duration = 2.5; });
        else
            s.model().removeAll();
        QCOMPARE(rebuilt.count(), 1);
        QCOMPARE(s.strip().layoutCount(), layouts + 1);
        s.model().undo();
        QCOMPARE(s.model().items(), before);
    }

    void texts() {
        QCOMPARE(TimelineStrip::cardValue(4.5, false, 2, true),
                 QStringLiteral("4.5 giây, 2 layer chữ, đang phát"));
        QCOMPARE(TimelineStrip::cardValue(3, true, 0, false), QStringLiteral("3.0 giây, có tuỳ chỉnh riêng"));
        QCOMPARE(TimelineStrip::tileName({slideengine::TransitionKind::dissolve, 1.0, 0}),
                 QStringLiteral("Chuyển cảnh Hoà tan, 1.0 giây"));
        QCOMPARE(TimelineStrip::tileTooltip({slideengine::TransitionKind::dissolve, 1.0, 0}),
                 QStringLiteral("Hoà tan · 1.0s · bấm: xem thử · nhấp đúp: đổi"));
        // A comma locale must not change the point.
        QLocale::setDefault(QLocale(QLocale::German));
        QCOMPARE(TimelineStrip::tenths(2.5), QStringLiteral("2.5"));
        QLocale::setDefault(QLocale::c());
        for (int tenth = 2; tenth <= 40; ++tenth)
            QCOMPARE(TimelineStrip::tenths(tenth / 10.0),
                     QString::number(tenth / 10) + QLatin1Char('.') + QString::number(tenth % 10));
    }

    void screenReader() {
        Strip s;
        s.fixture.addPhotos("AB");
        QAccessibleInterface* strip = QAccessible::queryAccessibleInterface(&s.strip());
        QVERIFY(strip);
        QCOMPARE(strip->childCount(), s.strip().accessibleItemCount());
        QAccessibleInterface* card = strip->child(1 - 1);
        QVERIFY(card);
        QVERIFY(card->text(QAccessible::Name).startsWith(QStringLiteral("Slide 1, A")));
        QAccessibleInterface* tile = strip->child(1);
        QVERIFY(tile->text(QAccessible::Name).startsWith(QStringLiteral("Chuyển cảnh ")));
        QVERIFY(tile->actionInterface()->actionNames().contains(TimelineStrip::changeTransition));
        QSignalSpy picker(&s.strip(), &TimelineStrip::pickerRequested);
        tile->actionInterface()->doAction(TimelineStrip::changeTransition);
        QCOMPARE(picker.count(), 1);
        card->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(s.model().selectedIDs(), s.ids({0}));
        QAccessibleInterface* zone = strip->child(3);
        QCOMPARE(zone->text(QAccessible::Name), QStringLiteral("Thêm ảnh vào cuối timeline"));
        QCOMPARE(strip->child(4)->text(QAccessible::Name), QStringLiteral("Chọn nhạc nền"));
    }

    void subtitle() {
        Strip s;
        QVERIFY(s.panel->subtitle().isEmpty());
        s.fixture.addPhotos("ABC");
        QVERIFY(s.panel->subtitle().endsWith(QStringLiteral(" · 3 ảnh")));
    }
};

QTEST_MAIN(TimelineStripTest)
#include "TimelineStripTest.moc"
