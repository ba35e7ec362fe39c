// SPDX-License-Identifier: GPL-3.0-or-later
#include <QSignalSpy>
#include <QTest>

#include "engine/util/FileUrl.h"
#include "tests/app/support/LetteredTimeline.h"
#include "tests/app/support/TestPrinters.h"

using namespace velmora;
using slideengine::OverlayAnchor;
using slideengine::TextLayer;
using slideengine::Uuid;
using velmora::test::LetteredTimeline;

namespace {

// Copies the layer texts in stored order, so comparing the result checks the order and the number
// of layers at once. The slide index is used unchecked and must be below items().size().
std::vector<std::string> textsOf(const AppModel& model, std::size_t slide) {
    std::vector<std::string> texts;
    for (const auto& layer : model.items()[slide].texts)
        texts.push_back(layer.text);
    return texts;
}

// Both logos are kept as file URLs, the form that setLogo takes and logo()->url gives back, so the
// cases can compare them directly.
const std::string kLogoA = slideengine::fileUrlFromPath("/logos/a.png");
const std::string kLogoB = slideengine::fileUrlFromPath("/logos/b.png");

} // namespace

// Each case builds its own LetteredTimeline, so nothing carries over between cases. Qt Test runs
// the private slots as tests, except those ending in _data, which fill the table for the slot of
// the same name without that ending.
class OverlayEditingTest : public QObject {
    Q_OBJECT

  private slots:
    void addsLayersInOrder() {
        LetteredTimeline timeline("AB");
        const TextLayer first = TextLayer::title("Một");
        const TextLayer second = TextLayer::subtitle("Hai");
        // The returned id is the one the layer already carried, so a caller can make a layer first
        // and keep using its id after adding it.
        QCOMPARE(timeline.model().addText(first, timeline.id(QStringLiteral("B"))), std::optional(first.id));
        QCOMPARE(timeline.model().addText(second, timeline.id(QStringLiteral("B"))),
                 std::optional(second.id));
        // In the timeline "AB" the slide B has index 1. The second layer goes behind the first.
        QCOMPARE(textsOf(timeline.model(), 1), (std::vector<std::string>{"Một", "Hai"}));
        QCOMPARE(timeline.model().items()[1].texts[0], first); // stored unchanged
        QVERIFY(timeline.model().items()[0].texts.empty());
    }

    void addingToASlideThatIsGoneAddsNothing() {
        LetteredTimeline timeline("AB");
        // The spies are made after the timeline is built, so their counts cover nothing but the
        // addText call below.
        QSignalSpy items(&timeline.model(), &AppModel::itemsChanged);
        QSignalSpy edits(&timeline.model(), &AppModel::editStateModified);
        // X is not among the letters of "AB", so its id matches no slide. The refusal shows as an
        // empty optional, and neither signal is emitted.
        QCOMPARE(timeline.model().addText(TextLayer::caption("x"), timeline.id(QStringLiteral("X"))),
                 std::optional<Uuid>{});
        QCOMPARE(items.count(), 0);
        QCOMPARE(edits.count(), 0);
    }

    // Each row names one operation and the texts expected on both slides afterwards. The slide
    // that was not named is checked too, so a change that spills over to it fails the row.
    void changesAndRemovesLayersOfTheNamedSlideOnly_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("slide");
        QTest::addColumn<bool>("knownLayer");
        QTest::addColumn<QString>("onA"); // texts of slide A afterwards, joined by '|'
        QTest::addColumn<QString>("onB");
        QTest::newRow("update a known layer") << "update"
                                              << "B" << true << "same|other"
                                              << "CHANGED|other";
        QTest::newRow("update an unknown layer") << "update"
                                                 << "B" << false << "same|other"
                                                 << "same|other";
        QTest::newRow("update on a slide off the timeline") << "update"
                                                            << "X" << true << "same|other"
                                                            << "same|other";
        QTest::newRow("remove from the named slide") << "remove"
                                                     << "A" << true << "other"
                                                     << "same|other";
        QTest::newRow("remove an unknown layer") << "remove"
                                                 << "A" << false << "same|other"
                                                 << "same|other";
        QTest::newRow("remove on a slide off the timeline") << "remove"
                                                            << "X" << true << "same|other"
                                                            << "same|other";
    }
    void changesAndRemovesLayersOfTheNamedSlideOnly() {
        QFETCH(QString, operation);
        QFETCH(QString, slide);
        QFETCH(bool, knownLayer);
        QFETCH(QString, onA);
        QFETCH(QString, onB);
        LetteredTimeline timeline("AB");
        AppModel& model = timeline.model();
        // The same layer (same id) on both slides, followed by another one on each.
        const TextLayer shared = TextLayer::caption("same");
        // Both slides now read "same|other". Because the shared layer has one id on both, looking
        // it up by id alone could hit the wrong slide; the slide id has to narrow the search.
        for (const char* letter : {"A", "B"}) {
            model.addText(shared, timeline.id(QString::fromLatin1(letter)));
            model.addText(TextLayer::caption("other"), timeline.id(QString::fromLatin1(letter)));
        }
        // A fresh random id matches no layer, which gives the unknown-layer rows a valid slide
        // with nothing to find on it.
        const Uuid layer = knownLayer ? shared.id : Uuid::random();
        if (operation == QLatin1String("update"))
            model.updateText(timeline.id(slide), layer, [](TextLayer& text) {
                text.text = "CHANGED";
                text.anchor = OverlayAnchor::top;
            });
        else
            model.removeText(timeline.id(slide), layer);

        // Folds a slide's texts into one string such as "same|other", so a single comparison
        // covers content, order and number. It reads the model when called, hence after the
        // operation.
        auto joined = [&](std::size_t index) {
            QStringList texts;
            for (const auto& text : textsOf(model, index))
                texts << QString::fromStdString(text);
            return texts.join(QLatin1Char('|'));
        };
        QCOMPARE(joined(0), onA);
        QCOMPARE(joined(1), onB);
    }

    // The steps build on each other: defaults, then a placement by the user, then another file,
    // then removal. Moving one changes what the later checks start from.
    void placesTheLogo() {
        LetteredTimeline timeline("A");
        AppModel& model = timeline.model();

        model.setLogo(kLogoA);
        // QVERIFY leaves the test function when it fails, so the lines below do not dereference an
        // empty optional.
        QVERIFY(model.logo());
        QCOMPARE(model.logo()->url, kLogoA);
        QCOMPARE(model.logo()->anchor, OverlayAnchor::topRight);
        QCOMPARE(model.logo()->size, 0.12);
        QCOMPARE(model.logo()->opacity, 0.9);
        QCOMPARE(model.logo()->margin, 0.04);

        // Another file keeps the placement the user gave the logo.
        auto placed = *model.logo();
        // placed is a copy, so these edits reach the model only through setLogoOverlay.
        placed.anchor = OverlayAnchor::bottomLeft;
        placed.size = 0.2;
        model.setLogoOverlay(placed);
        // With a logo already present, setLogo swaps the file and leaves anchor and size alone:
        // bottomLeft and 0.2 survive the change from a.png to b.png.
        model.setLogo(kLogoB);
        QCOMPARE(model.logo()->url, kLogoB);
        QCOMPARE(model.logo()->anchor, OverlayAnchor::bottomLeft);
        QCOMPARE(model.logo()->size, 0.2);

        // Removing it forgets the placement.
        model.setLogo(std::nullopt);
        QVERIFY(!model.logo());
        // The same call now starts from no logo, so topRight and 0.12 return. Had the removal kept
        // the old placement, bottomLeft and 0.2 would show up here.
        model.setLogo(kLogoA);
        QCOMPARE(model.logo()->anchor, OverlayAnchor::topRight);
        QCOMPARE(model.logo()->size, 0.12);
        // Whether the export shows the logo is a separate choice.
        QCOMPARE(model.exportIncludesLogo(), true);
    }

    void choosesTheLogoFile_data() {
        QTest::addColumn<bool>("chosen");
        QTest::newRow("a file") << true;
        QTest::newRow("cancelled") << false;
    }
    void choosesTheLogoFile() {
        QFETCH(bool, chosen);
        LetteredTimeline timeline("A");
        AppModel& model = timeline.model();
        model.setLogo(kLogoA);
        // The answer must be queued before chooseLogo runs, because the call returns its result
        // directly. An empty optional plays the part of a cancelled dialog.
        timeline.fixture.desktop.openChoices.push_back(
            chosen ? std::optional<QString>(QStringLiteral("/logos/Nhà b.png")) : std::nullopt);
        QCOMPARE(model.chooseLogo(), chosen);
        // The whole list is compared, so a second dialog or a changed title fails the test even
        // when the right file is picked.
        QCOMPARE(timeline.fixture.desktop.calls,
                 QStringList{QStringLiteral("chooseFileToOpen|logo|Chọn logo · PNG nền trong suốt")});
        // Cancelling leaves the logo set beforehand. The chosen name has a space and a non-ASCII
        // letter, so the model has to turn the path into a URL exactly as fileUrlFromPath does.
        QCOMPARE(model.logo()->url, chosen ? slideengine::fileUrlFromPath("/logos/Nhà b.png") : kLogoA);
    }
};

// Runs with a QCoreApplication, so no display is needed. The .moc include after it is required
// because a Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(OverlayEditingTest)
#include "OverlayEditingTest.moc"
