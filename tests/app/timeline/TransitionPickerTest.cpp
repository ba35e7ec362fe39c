// SPDX-License-Identifier: GPL-3.0-or-later
// The transition picker on a real model: a preview asked for only by a real change,
// the active cell, exact slider tenths, copying to the group or to every slide in one
// undo step, an inert picker once its slide is gone, and where the popup opens.
#include <QSignalSpy>
#include <QTest>

#include "app/kit/InspectorButton.h"
#include "app/kit/ValueSlider.h"
#include "app/ui/TransitionPicker.h"
#include "tests/app/support/ModelFixture.h"

using namespace velmora;
using slideengine::TransitionKind;
using slideengine::Uuid;

// Drives a TransitionPicker against the model of a ModelFixture and checks what reaches that
// model. Each test that needs a model builds a fresh fixture, adds photos, brings the model into
// its starting state and then calls the picker's methods directly, without opening a window.
// Results are read back from the model's items and pending preview, and from the picker's own
// cells, slider and button. The popup's placement is a static calculation, tested with plain
// rectangles and no model.
class TransitionPickerTest : public QObject {
    Q_OBJECT

  private slots:
    void previewOnlyForARealChange_data() {
        QTest::addColumn<bool>("ownBefore");
        QTest::addColumn<bool>("pickSame");
        QTest::addColumn<bool>("preview");
        QTest::newRow("a new kind") << false << false << true;
        QTest::newRow("the active kind again") << true << true << false;
        // Here the slide has no transition of its own and the pick is nullopt, so nothing changes
        // and no preview may be asked for.
        QTest::newRow("preset while following it") << false << true << false;
    }
    void previewOnlyForARealChange() {
        QFETCH(bool, ownBefore);
        QFETCH(bool, pickSame);
        QFETCH(bool, preview);
        test::ModelFixture fixture;
        const auto ids = fixture.addPhotos("ABC");
        AppModel& model = fixture.model();
        if (ownBefore) model.update(ids[1], [](SlideItem& item) { item.transition = TransitionKind::flash; });
        // Clears whatever the setup edit may have left pending, so that a preview found later can
        // come from pick() alone.
        model.setPendingTransitionPreview(std::nullopt);
        TransitionPicker picker(model, ids[1]);
        std::optional<TransitionKind> kind;
        if (pickSame)
            kind = ownBefore ? std::optional(TransitionKind::flash) : std::nullopt;
        else
            kind = TransitionKind::ripple;
        picker.pick(kind);
        // The pending preview holds the slide's position, not its id: ids[1] is the second photo,
        // hence 1.
        QCOMPARE(model.pendingTransitionPreview(), preview ? std::optional(1) : std::nullopt);
        QCOMPARE(model.items()[1].transition, kind);
        // Cell 0 stands for no transition of its own; a kind sits one cell after its position in
        // allTransitionKinds, so the first kind is cell 1.
        const int active =
            kind ? 1 + static_cast<int>(std::find(slideengine::allTransitionKinds.begin(),
                                                  slideengine::allTransitionKinds.end(), *kind) -
                                        slideengine::allTransitionKinds.begin())
                 : 0;
        for (int i = 0; i < static_cast<int>(picker.cells().size()); ++i)
            QCOMPARE(picker.cells()[i]->isActive(), i == active);
    }

    void sliderTenths() {
        test::ModelFixture fixture;
        const auto ids = fixture.addPhotos("AB");
        AppModel& model = fixture.model();
        TransitionPicker picker(model, ids[0]);
        // Counting whole tenths from 0.2 to 4.0 and dividing each time keeps rounding errors from
        // adding up. The optionals compare with ==, so a stored value one bit off would fail.
        for (int tenth = 2; tenth <= 40; ++tenth) {
            picker.setDuration(tenth / 10.0);
            QCOMPARE(model.items()[0].transitionDuration, std::optional(tenth / 10.0));
            QCOMPARE(picker.durationSlider()->valueText(),
                     ValueSlider::format(tenth / 10.0, 1, QStringLiteral("s")));
        }
        // Moving the slider asks for no preview.
        QCOMPARE(model.pendingTransitionPreview(), std::nullopt);
    }

    void copying_data() {
        QTest::addColumn<bool>("all");
        QTest::newRow("to the group") << false;
        QTest::newRow("to every slide") << true;
    }
    void copying() {
        QFETCH(bool, all);
        test::ModelFixture fixture;
        const auto ids = fixture.addPhotos("ABCDE");
        AppModel& model = fixture.model();
        model.update(ids[1], [](SlideItem& item) {
            item.transition = TransitionKind::pageCurl;
            item.transitionDuration = 2.0;
        });
        model.setSelectedID(ids[1]);
        model.setSelectedIDs({ids[0], ids[1], ids[2]});
        // Puts five seconds between the setup edit and the copy, since the undo below must take
        // back the copy and leave the page curl in place.
        fixture.clock.advance(std::chrono::milliseconds(5000));
        const auto before = model.items();
        TransitionPicker picker(model, ids[1]);
        QVERIFY(!picker.groupButton()->isHidden());
        QCOMPARE(picker.groupButton()->text(), QStringLiteral("Áp cho 3 slide"));
        QSignalSpy rebuilt(&model, &AppModel::previewKeyModified);
        picker.applyToGroup(all);
        // One signal for the whole copy, whether it reaches three slides or five; a signal for
        // each slide written would fail here.
        QCOMPARE(rebuilt.count(), 1);
        for (int i = 0; i < 5; ++i) {
            // The group is the first three slides, so without "all" slides 3 and 4 must still have
            // no transition.
            const bool reached = all || i < 3;
            QCOMPARE(model.items()[i].transition,
                     reached ? std::optional(TransitionKind::pageCurl) : std::nullopt);
        }
        model.undo();
        QCOMPARE(model.items(), before);
    }

    void inertOnceTheSlideIsGone() {
        test::ModelFixture fixture;
        const auto ids = fixture.addPhotos("ABC");
        AppModel& model = fixture.model();
        // The picker has to be made while its slide still exists; the removal then happens behind
        // its back, and the four calls that follow must all leave the model as it is.
        TransitionPicker picker(model, ids[1]);
        model.setSelectedID(ids[1]);
        model.setSelectedIDs({ids[1]});
        model.removeSelected();
        const auto left = model.items();
        picker.pick(TransitionKind::flash);
        picker.setDuration(3);
        picker.applyToGroup(true);
        picker.replay();
        QCOMPARE(model.items(), left);
        QCOMPARE(model.pendingTransitionPreview(), std::nullopt);
        // The flash picked above must not be marked as active either: the preset cell keeps that
        // state.
        QVERIFY(picker.cells()[0]->isActive());
    }

    void placement_data() {
        QTest::addColumn<QRect>("anchor");
        QTest::addColumn<QPoint>("at");
        const QRect screen(0, 0, 1600, 1000);
        // The popup is centred under the anchor: 400 + 20 - 440 / 2 = 200, with its top at the
        // anchor's lower edge, 100 + 100 = 200. It ends at 700, within the screen's 1000.
        QTest::newRow("room below") << QRect(400, 100, 40, 100) << QPoint(200, 200);
        // Below the anchor it would end at 900 + 500 = 1400, so it goes above instead: 800 - 500 =
        // 300.
        QTest::newRow("no room below") << QRect(400, 800, 40, 100) << QPoint(200, 300);
        // Centring gives 20 - 220 = -200, which is held at the screen's left edge.
        QTest::newRow("kept on screen at the left") << QRect(0, 100, 40, 100) << QPoint(0, 200);
    }
    void placement() {
        QFETCH(QRect, anchor);
        QFETCH(QPoint, at);
        QCOMPARE(TransitionPicker::placement(anchor, QSize(440, 500), QRect(0, 0, 1600, 1000)), at);
    }
};

QTEST_MAIN(TransitionPickerTest)
#include "TransitionPickerTest.moc"
