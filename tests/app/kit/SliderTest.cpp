// SPDX-License-Identifier: GPL-3.0-or-later
// The sliders' arithmetic as the user meets it: what a click at a given point writes,
// what one adjustment writes, what a screen reader is told, and what the value column
// prints; and, bound to a real model, that showing the model's value writes nothing
// back and that one drag is one undo step.
#include <cmath>
#include <limits>

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

#include "app/kit/ProSlider.h"
#include "app/kit/Theme.h"
#include "app/kit/ValueSlider.h"
#include "tests/app/support/ModelFixture.h"

using namespace velmora;

namespace {

// For input only. It compares unequal even to itself, so it can never be an expected value.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

QAccessibleInterface* accessible(QWidget& widget) {
    return QAccessible::queryAccessibleInterface(&widget);
}

// Leaves the button down, so that moves can follow; the caller has to send the release.
void press(QWidget& w, int x) {
    QTest::mousePress(&w, Qt::LeftButton, {}, QPoint(x, 9));
}

void move(QWidget& w, int x) {
    // A move has no button that caused it, hence NoButton, while the held left button is passed in
    // the set of pressed buttons. That is what makes this a drag and not a hover. sendEvent
    // delivers it before returning, so the test can advance its clock between moves.
    QMouseEvent event(QEvent::MouseMove, QPointF(x, 9), w.mapToGlobal(QPointF(x, 9)), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &event);
}

// QCOMPARE forgives the last bits of a double; a written value must be the very number.
#define COMPARE_EXACTLY(actual, expected)                                                                    \
    QVERIFY2((actual) == (expected), qPrintable(QString::number(actual, 'g', 17) + QStringLiteral(" != ") +  \
                                                QString::number(expected, 'g', 17)))

} // namespace

// Most tests drive a bare slider and compare exact doubles; the last one connects a slider to a
// real model and checks the whole loop of edit, undo and redo.
class SliderTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        Theme::applyTo(*qApp);
        // Vietnamese writes a decimal comma and groups thousands with a point. With it as the
        // default, any text formatted by locale would differ from the expected one.
        QLocale::setDefault(QLocale(QLocale::Vietnamese, QLocale::Vietnam));
    }

    void aClickWritesTheValueUnderIt_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        QTest::addColumn<double>("step");
        QTest::addColumn<int>("x");
        QTest::addColumn<double>("written");
        // At width 112 the knob's centre travels from x = 6 to x = 106: p = x - 6 of 100.
        QTest::newRow("unstepped, the middle") << 112 << 0.0 << 1.0 << 0.0 << 56 << 0.5;
        // With step 0 nothing is rounded. The expected value is spelled as the calculation because
        // its result need not be the same double as the literal 3.3.
        QTest::newRow("unstepped, written as it falls") << 112 << 0.0 << 10.0 << 0.0 << 39 << 33.0 / 100 * 10;
        QTest::newRow("equal bounds write the lower bound") << 112 << 2.0 << 2.0 << 0.1 << 80 << 2.0;
        // p = 13, so 0.2 + 0.13 x 3.8 = 0.694, which is nearest to 0.7. In doubles 7 x 0.1 is
        // 0.7000000000000001, so multiplying the step count by the step would fail the exact
        // comparison.
        QTest::newRow("tenths: 0.694 is exactly 0.7, not 7 x 0.1") << 112 << 0.2 << 4.0 << 0.1 << 19 << 0.7;
        QTest::newRow("tenths: the middle") << 112 << 0.2 << 4.0 << 0.1 << 56 << 2.1;
        QTest::newRow("tenths: 0.314 is exactly 0.3") << 112 << 0.2 << 4.0 << 0.1 << 9 << 0.3;
        // p = 30, so 1.5 + 0.30 x 8.5 = 4.05, and the nearest multiple of 0.5 is 4.
        QTest::newRow("halves: 4.05 is 4") << 112 << 1.5 << 10.0 << 0.5 << 36 << 4.0;
        QTest::newRow("fives: 33 is 35") << 112 << 0.0 << 100.0 << 5.0 << 39 << 35.0;
        // The pointer may be outside the control; the position is limited to the knob's travel, so
        // no value beyond the bounds is written.
        QTest::newRow("past the leading end pins the lower bound") << 112 << 0.2 << 4.0 << 0.1 << -40 << 0.2;
        QTest::newRow("past the trailing end pins the upper bound") << 112 << 0.2 << 4.0 << 0.1 << 500 << 4.0;
        // p = 0 gives 0.25, which is 2.5 steps and becomes 3. It also shows that steps are counted
        // from zero: counted from the lower bound, 0.25 would already be on a step.
        QTest::newRow("a half rounds away from zero") << 112 << 0.25 << 4.0 << 0.1 << 6 << 0.3;
        // The neighbouring multiples of 0.1 are 0.9 and 1.0; at the trailing end the bound itself
        // has to be written instead of either.
        QTest::newRow("an upper bound that is not a multiple stays reachable")
            << 112 << 0.0 << 0.95 << 0.1 << 106 << 0.95;
        // The knob takes 12 pixels, so a width of 8 leaves no travel. It is taken as one pixel: x
        // = 7 is p = 1, the far end, and x = 3 lies before the start.
        QTest::newRow("narrower than the knob: one pixel, the far end") << 8 << 0.0 << 1.0 << 0.0 << 7 << 1.0;
        QTest::newRow("narrower than the knob: the near end") << 8 << 0.0 << 1.0 << 0.0 << 3 << 0.0;
    }

    void aClickWritesTheValueUnderIt() {
        QFETCH(int, width);
        QFETCH(double, lower);
        QFETCH(double, upper);
        QFETCH(double, step);
        QFETCH(int, x);
        QFETCH(double, written);
        ProSlider slider(lower, upper, step);
        // The width fixes how x maps to a value, so it must be set before the click.
        slider.setFixedWidth(width);
        slider.show();
        QSignalSpy edits(&slider, &ProSlider::valueEdited);
        QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(x, 9));
        QCOMPARE(edits.count(), 1); // a click writes once, the release nothing
        COMPARE_EXACTLY(edits.at(0).at(0).toDouble(), written);
        // The slider holds the written value by itself; nobody is connected here to hand it back.
        COMPARE_EXACTLY(slider.value(), written);
        QVERIFY(!slider.isDragging());
    }

    void theKnobShowsTheValueClampedWithoutWritingIt_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("knobCentre");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("inside") << 0.5 << 56.0 << "0.5";
        // The knob stops at 106, but the value is kept and spoken as 9.0, so the user hears what
        // is really stored.
        QTest::newRow("above the range: at the trailing end, spoken as it is") << 9.0 << 106.0 << "9.0";
        QTest::newRow("below the range") << -3.0 << 6.0 << "-3.0";
        // There is no position for such a value, so both the knob and the spoken text use the
        // lower bound.
        QTest::newRow("not a number: at the leading end") << notANumber << 6.0 << "0.0";
        QTest::newRow("infinite: at the leading end")
            << std::numeric_limits<double>::infinity() << 6.0 << "0.0";
    }

    void theKnobShowsTheValueClampedWithoutWritingIt() {
        QFETCH(double, value);
        QFETCH(double, knobCentre);
        QFETCH(QString, spoken);
        ProSlider slider(0, 1, 0.1);
        slider.setFixedWidth(112);
        // Created before setValue so that a signal from merely showing the value would be counted.
        QSignalSpy edits(&slider, &ProSlider::valueEdited);
        slider.setValue(value);
        QCOMPARE(slider.knobCentre(), knobCentre);
        QCOMPARE(accessible(slider)->text(QAccessible::Value), spoken);
        QCOMPARE(edits.count(), 0);
        slider.grab(); // drawing writes nothing either
        QCOMPARE(edits.count(), 0);
        // The first adjustment writes a value inside the range.
        QTest::keyClick(&slider, Qt::Key_Down);
        QCOMPARE(edits.count(), 1);
        const double written = edits.at(0).at(0).toDouble();
        QVERIFY(written >= 0 && written <= 1);
    }

    void anAdjustmentMovesByTheStep_data() {
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("written");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("tenths up") << 0.2 << 4.0 << 0.1 << 0.6 << int(Qt::Key_Up) << 0.1 << 0.7 << "0.7";
        QTest::newRow("tenths down") << 0.2 << 4.0 << 0.1 << 1.5 << int(Qt::Key_Down) << 0.1 << 1.4 << "1.4";
        QTest::newRow("whole steps speak no decimals")
            << 0.0 << 100.0 << 1.0 << 40.0 << int(Qt::Key_Up) << 1.0 << 41.0 << "41";
        // A twentieth of 10 is 0.5, so 3.0 becomes 3.5.
        QTest::newRow("no step: a twentieth of the range, one decimal")
            << 0.0 << 10.0 << 0.0 << 3.0 << int(Qt::Key_Up) << 0.5 << 3.5 << "3.5";
        // A twentieth of an empty range is 0. The key still writes once, with the value unchanged,
        // and the same holds at the upper bound.
        QTest::newRow("no step on equal bounds stays put")
            << 2.0 << 2.0 << 0.0 << 2.0 << int(Qt::Key_Up) << 0.0 << 2.0 << "2.0";
        QTest::newRow("at the upper bound, up stays there")
            << 0.2 << 4.0 << 0.1 << 4.0 << int(Qt::Key_Up) << 0.1 << 4.0 << "4.0";
        // The step is taken from the real value and limited afterwards: 9.0 - 0.1 = 8.9, which
        // becomes 1.0. Limiting first would give 0.9.
        QTest::newRow("from outside the range, into it")
            << 0.0 << 1.0 << 0.1 << 9.0 << int(Qt::Key_Down) << 0.1 << 1.0 << "1.0";
        // Counts from the lower bound, 0.2 + 0.1. That sum is not exactly 0.3 in doubles, so the
        // result has to be brought onto the step again.
        QTest::newRow("from not a number, up from the lower end")
            << 0.2 << 4.0 << 0.1 << notANumber << int(Qt::Key_Up) << 0.1 << 0.3 << "0.3";
    }

    void anAdjustmentMovesByTheStep() {
        QFETCH(double, lower);
        QFETCH(double, upper);
        QFETCH(double, step);
        QFETCH(double, from);
        QFETCH(int, key);
        QFETCH(double, amount);
        QFETCH(double, written);
        QFETCH(QString, spoken);
        ProSlider slider(lower, upper, step);
        // Set before the spy exists; only the key press below is to be counted.
        slider.setValue(from);
        COMPARE_EXACTLY(slider.adjustAmount(), amount);
        QSignalSpy edits(&slider, &ProSlider::valueEdited);
        QTest::keyClick(&slider, Qt::Key(key));
        QCOMPARE(edits.count(), 1);
        COMPARE_EXACTLY(edits.at(0).at(0).toDouble(), written);
        QCOMPARE(accessible(slider)->text(QAccessible::Value), spoken);
        // A screen reader's increase does what Up does, and Left and Right stay the window's.
        slider.setValue(from);
        accessible(slider)->actionInterface()->doAction(key == Qt::Key_Up
                                                            ? QAccessibleActionInterface::increaseAction()
                                                            : QAccessibleActionInterface::decreaseAction());
        COMPARE_EXACTLY(slider.value(), written);
        QTest::keyClick(&slider, Qt::Key_Left);
        QTest::keyClick(&slider, Qt::Key_Right);
        // One write from the key and one from the action. Left and Right have added none.
        QCOMPARE(edits.count(), 2);
        QCOMPARE(accessible(slider)->valueInterface()->minimumStepSize().toDouble(), amount);
    }

    void theValueColumnPrintsAPointWhateverTheLocale_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::newRow("seconds") << 1.5 << "s" << 1 << "1.5 s";
        QTest::newRow("seconds, whole") << 2.0 << "s" << 1 << "2.0 s";
        // The per cent sign follows the number directly, while the seconds unit is set off by a
        // space.
        QTest::newRow("per cent") << 40.0 << "%" << 0 << "40%";
        QTest::newRow("per cent with a decimal") << 12.0 << "%" << 1 << "12.0%";
        QTest::newRow("a hundred per cent") << 100.0 << "%" << 0 << "100%";
        QTest::newRow("no unit, the bare number") << 3.0 << "" << 0 << "3";
        QTest::newRow("a thousand has no group separator") << 1500.0 << "" << 0 << "1500";
    }

    void theValueColumnPrintsAPointWhateverTheLocale() {
        QFETCH(double, value);
        QFETCH(QString, unit);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        // The range is wide enough for every row, so no printed value is affected by a bound.
        ValueSlider slider(0, 2000, 0.1, unit, decimals);
        QSignalSpy edits(&slider, &ValueSlider::valueEdited);
        slider.setValue(value);
        QCOMPARE(slider.valueText(), text);
        QCOMPARE(edits.count(), 0);
    }

    void aDisabledSliderTakesNoInput() {
        ValueSlider slider(0.2, 4, 0.1, QStringLiteral("s"), 1);
        slider.setValue(1.5);
        slider.setEnabled(false);
        slider.show();
        QSignalSpy edits(&slider, &ValueSlider::valueEdited);
        // Both inputs go to the inner slider although only the outer control was disabled; Qt
        // disables the children with their parent.
        QTest::mouseClick(slider.slider(), Qt::LeftButton, {}, QPoint(20, 9));
        QTest::keyClick(slider.slider(), Qt::Key_Up);
        QCOMPARE(edits.count(), 0);
        QCOMPARE(slider.valueText(), QStringLiteral("1.5 s"));
    }

    // The model's value comes back into the slider after every edit, undo and redo; it must
    // never go back out, or an undo would be followed by a new edit that clears the redo.
    void boundToTheModelShowingWritesNothingBack() {
        test::ModelFixture fixture;
        AppModel& model = fixture.model();
        ValueSlider slider(1.5, 10, 0.5, QStringLiteral("s"), 1);
        // Leaves the inner slider 112 wide, so the mapping of x to a value is the one used in the
        // click tests.
        slider.setFixedWidth(112 + 8 + 46);
        slider.show();
        // These two connections form a loop: an edit sets the model, the model announces the
        // change, and the slider shows it. It ends there only because setValue does not emit
        // valueEdited.
        QObject::connect(&slider, &ValueSlider::valueEdited, &model, &AppModel::setSlideDuration);
        QObject::connect(&model, &AppModel::slideDurationChanged, &slider,
                         [&] { slider.setValue(model.slideDuration()); });
        // The model announces changes only, so the first value has to be fetched by hand.
        slider.setValue(model.slideDuration());
        const double before = model.slideDuration();
        // Later checks count from here, so steps the fixture may already hold do not matter.
        const auto undoSteps = model.undoStack().size();

        // One drag with pauses shorter than the joining time is one undo step.
        ProSlider& knob = *slider.slider();
        // The three positions give three different values: x = 30 is 3.54, written as 3.5; x = 60
        // is 6.09, written as 6; x = 90 is 8.64, written as 8.5. The model therefore gets several
        // edits to join, not one repeated value.
        press(knob, 30);
        fixture.clock.advance(std::chrono::milliseconds(400));
        move(knob, 60);
        fixture.clock.advance(std::chrono::milliseconds(500));
        move(knob, 90);
        QTest::mouseRelease(&knob, Qt::LeftButton, {}, QPoint(90, 9));
        COMPARE_EXACTLY(model.slideDuration(), 8.5);
        QCOMPARE(slider.valueText(), QStringLiteral("8.5 s"));
        QCOMPARE(model.undoStack().size(), undoSteps + 1);

        // Created after the drag, so any signal it counts can only come from showing what undo and
        // redo restored.
        QSignalSpy edits(&slider, &ValueSlider::valueEdited);
        model.undo();
        COMPARE_EXACTLY(model.slideDuration(), before);
        COMPARE_EXACTLY(knob.value(), before);
        QCOMPARE(edits.count(), 0);
        // The undone step is still available. An edit sent back by the slider would have cleared
        // it.
        QCOMPARE(model.redoStack().size(), std::size_t(1));
        model.redo();
        QCOMPARE(edits.count(), 0);
        // Redo puts the one step back and adds no second one.
        QCOMPARE(model.undoStack().size(), undoSteps + 1);
    }
};

QTEST_MAIN(SliderTest)
#include "SliderTest.moc"
