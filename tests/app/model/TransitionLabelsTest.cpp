// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>

#include "app/model/TransitionLabels.h"

using namespace velmora;

// Checks the label and symbol name that the app gives each transition kind. One test looks kinds
// up by raw string from a handwritten table and compares exact results; the other walks
// allTransitionKinds and asks only that no two labels match. A kind added to the engine therefore
// reaches the second test by itself, but the first only once it has a row.
class TransitionLabelsTest : public QObject {
    Q_OBJECT

  private slots:
    // The expected labels are written as UTF-8 bytes of the precomposed form.
    void namesEveryKind_data() {
        // The order of the columns must match the order of the values streamed into each row, and
        // the names and types must match the QFETCH lines in namesEveryKind().
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("label");
        QTest::addColumn<QString>("symbol");
        // Plain letters are escaped as well as accented ones, because a hex escape swallows every
        // hex digit after it: \xa0 followed by a literal "a" would be read as one longer escape.
        QTest::newRow("dissolve") << "dissolve" << QByteArray("\x48\x6f\xc3\xa0\x20\x74\x61\x6e")
                                  << "circle.lefthalf.filled";
        QTest::newRow("swipe") << "swipe" << QByteArray("\x51\x75\xc3\xa9\x74")
                               << "rectangle.righthalf.inset.filled.arrow.right";
        QTest::newRow("barsSwipe") << "barsSwipe"
                                   << QByteArray("\x53\xe1\xbb\x8d\x63\x20\x71\x75\xc3\xa9\x74")
                                   << "chart.bar.fill";
        QTest::newRow("copyMachine") << "copyMachine"
                                     << QByteArray("\x4d\xc3\xa1\x79\x20\x70\x68\x6f\x74\x6f\x63\x6f\x70\x79")
                                     << "light.beacon.max";
        QTest::newRow("mod") << "mod" << QByteArray("\x4d\x6f\x64") << "circle.hexagongrid";
        QTest::newRow("flash") << "flash" << QByteArray("\x4c\x6f\xc3\xa9\x20\x73\xc3\xa1\x6e\x67")
                               << "sparkles";
        QTest::newRow("pageCurl") << "pageCurl" << QByteArray("\x4c\xe1\xba\xad\x74\x20\x74\x72\x61\x6e\x67")
                                  << "book.pages";
        QTest::newRow("ripple") << "ripple" << QByteArray("\x47\xe1\xbb\xa3\x6e\x20\x73\xc3\xb3\x6e\x67")
                                << "water.waves";
        // For the push kinds the symbol's arrow points the way the kind is named; for the slide
        // kinds below, the filled half is on the named side.
        QTest::newRow("pushLeft")
            << "pushLeft"
            << QByteArray("\xc4\x90\xe1\xba\xa9\x79\x20\x73\x61\x6e\x67\x20\x74\x72\xc3\xa1\x69")
            << "arrow.left.square";
        QTest::newRow("pushRight")
            << "pushRight"
            << QByteArray("\xc4\x90\xe1\xba\xa9\x79\x20\x73\x61\x6e\x67\x20\x70\x68\xe1\xba\xa3\x69")
            << "arrow.right.square";
        QTest::newRow("pushUp") << "pushUp" << QByteArray("\xc4\x90\xe1\xba\xa9\x79\x20\x6c\xc3\xaa\x6e")
                                << "arrow.up.square";
        QTest::newRow("pushDown") << "pushDown"
                                  << QByteArray("\xc4\x90\xe1\xba\xa9\x79\x20\x78\x75\xe1\xbb\x91\x6e\x67")
                                  << "arrow.down.square";
        QTest::newRow("slideLeft")
            << "slideLeft"
            << QByteArray("\x54\x72\xc6\xb0\xe1\xbb\xa3\x74\x20\x74\xe1\xbb\xab\x20\x70\x68\xe1\xba\xa3\x69")
            << "rectangle.lefthalf.inset.filled";
        QTest::newRow("slideRight")
            << "slideRight"
            << QByteArray("\x54\x72\xc6\xb0\xe1\xbb\xa3\x74\x20\x74\xe1\xbb\xab\x20\x74\x72\xc3\xa1\x69")
            << "rectangle.righthalf.inset.filled";
        QTest::newRow("slideUp")
            << "slideUp"
            << QByteArray(
                   "\x54\x72\xc6\xb0\xe1\xbb\xa3\x74\x20\x74\xe1\xbb\xab\x20\x64\xc6\xb0\xe1\xbb\x9b\x69")
            << "rectangle.tophalf.inset.filled";
        QTest::newRow("slideDown")
            << "slideDown"
            << QByteArray("\x54\x72\xc6\xb0\xe1\xbb\xa3\x74\x20\x74\xe1\xbb\xab\x20\x74\x72\xc3\xaa\x6e")
            << "rectangle.bottomhalf.inset.filled";
        QTest::newRow("zoomCrossfade")
            << "zoomCrossfade" << QByteArray("\x5a\x6f\x6f\x6d\x20\x68\x6f\xc3\xa0\x20\x74\x61\x6e")
            << "arrow.up.left.and.arrow.down.right";
        QTest::newRow("fadeThroughBlack")
            << "fadeThroughBlack" << QByteArray("\x51\x75\x61\x20\x6d\xc3\xa0\x75\x20\xc4\x91\x65\x6e")
            << "circle.fill";
        QTest::newRow("blurDissolve")
            << "blurDissolve" << QByteArray("\x4d\xe1\xbb\x9d\x20\x68\x6f\xc3\xa0\x20\x74\x61\x6e")
            << "aqi.medium";
    }
    void namesEveryKind() {
        QFETCH(QString, kind);
        // This local hides the function of the same name, as does symbol below, which is why the
        // calls are written with velmora::.
        QFETCH(QByteArray, label);
        QFETCH(QString, symbol);
        const auto parsed = slideengine::transitionKindFromRawValue(kind.toStdString());
        // Must come before the dereferences below: a raw string the engine does not know gives an
        // empty result.
        QVERIFY(parsed);
        // Compared as bytes, so a decomposed label fails even though it would look the same on
        // screen.
        QCOMPARE(velmora::label(*parsed).toUtf8(), label);
        // Holds the label to the composed form without relying on the table: if a label and its
        // row were both typed decomposed, the line above would pass and this one would fail.
        QCOMPARE(velmora::label(*parsed), velmora::label(*parsed).normalized(QString::NormalizationForm_C));
        // The length is passed along with the pointer, so the conversion does not depend on a
        // terminating null.
        QCOMPARE(
            QString::fromUtf8(velmora::symbol(*parsed).data(), qsizetype(velmora::symbol(*parsed).size())),
            symbol);
    }

    void everyKindHasItsOwnLabel() {
        // A set keeps one copy of equal strings, so two kinds sharing a label leave it one short
        // of the number of kinds.
        QSet<QString> labels;
        for (const auto kind : slideengine::allTransitionKinds)
            labels.insert(velmora::label(kind));
        QCOMPARE(labels.size(), qsizetype(slideengine::allTransitionKinds.size()));
    }
};

QTEST_GUILESS_MAIN(TransitionLabelsTest)
#include "TransitionLabelsTest.moc"
