// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>

#include "app/captions/SceneClassifier.h"

using namespace velmora;
using velmora::SceneClassifier::Classification;

// Feeds SceneClassifier plain colours, a gradient and made-up confidences, and compares the labels
// that come out. A picture and a face count go into classify, which returns an entry for each
// vocabulary word, ordered by falling confidence. That list goes into labels, which drops weak
// entries, cuts the rest to eight and turns underscores into spaces. The filter tests skip
// classify and pass handmade lists, so they depend on no colour rule. Both metatypes are declared
// so that the data tables can hold these values.
Q_DECLARE_METATYPE(std::vector<Classification>)
Q_DECLARE_METATYPE(slideengine::Image8)

namespace {

// Channels must stay within 0 to 255, since the helpers below cast them to bytes without clamping.
struct Rgb {
    int r, g, b;
};

slideengine::Image8 filled(Rgb c, int width = 768, int height = 512) {
    slideengine::Image8 image(width, height);
    // Walks the flat pixel array in steps of four, one RGBA pixel at a time, so it relies on the
    // array length being a multiple of four.
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
        image.pixels[i] = static_cast<std::uint8_t>(c.r);
        image.pixels[i + 1] = static_cast<std::uint8_t>(c.g);
        image.pixels[i + 2] = static_cast<std::uint8_t>(c.b);
        image.pixels[i + 3] = 255;
    }
    return image;
}

// Top to bottom, from one colour to the other.
slideengine::Image8 verticalGradient(Rgb top, Rgb bottom, int width = 768, int height = 512) {
    slideengine::Image8 image(width, height);
    for (int y = 0; y < height; ++y) {
        // Dividing by height - 1 makes the last row reach the bottom colour exactly: y = 511 of
        // 512 gives t = 1. The height must be at least 2, as one row would divide zero by zero.
        const double t = double(y) / (height - 1);
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = image.row(y) + x * 4;
            p[0] = static_cast<std::uint8_t>(top.r + (bottom.r - top.r) * t);
            p[1] = static_cast<std::uint8_t>(top.g + (bottom.g - top.g) * t);
            p[2] = static_cast<std::uint8_t>(top.b + (bottom.b - top.b) * t);
            p[3] = 255;
        }
    }
    return image;
}

// Names count from 1 in list order, so an expected "label 3" points at the third confidence given.
std::vector<Classification> numbered(const std::vector<float>& confidences) {
    std::vector<Classification> list;
    for (std::size_t i = 0; i < confidences.size(); ++i)
        list.push_back(Classification{"label_" + std::to_string(i + 1), confidences[i]});
    return list;
}

} // namespace

class SceneClassifierTest : public QObject {
    Q_OBJECT

  private slots:
    void labelsOfGeneratedPictures_data() {
        QTest::addColumn<slideengine::Image8>("image");
        QTest::addColumn<int>("faces");
        QTest::addColumn<QStringList>("expected");
        const auto gradient = verticalGradient({40, 110, 220}, {240, 140, 40});
        QTest::newRow("blue over orange") << gradient << 0 << QStringList{"sky", "sunset"};
        QTest::newRow("grey") << filled({128, 128, 128}) << 0 << QStringList{"black and white"};
        QTest::newRow("near black") << filled({10, 10, 12}) << 0 << QStringList{"night"};
        QTest::newRow("green") << filled({50, 150, 60}) << 0 << QStringList{"greenery"};
        QTest::newRow("one face") << filled({128, 128, 128}) << 1 << QStringList{"black and white", "person"};
        // Labels keep the order of classify, so "people" in the middle means that three faces rank
        // no higher than the sky and no lower than the sunset.
        QTest::newRow("three faces") << gradient << 3 << QStringList{"sky", "people", "sunset"};
        QTest::newRow("six faces") << filled({50, 150, 60}) << 6 << QStringList{"greenery", "crowd"};
        QTest::newRow("no picture") << slideengine::Image8{} << 0 << QStringList{};
    }
    void labelsOfGeneratedPictures() {
        QFETCH(slideengine::Image8, image);
        QFETCH(int, faces);
        QFETCH(QStringList, expected);
        const auto all = SceneClassifier::classify(image, faces);
        // Even the empty picture must yield a full list; it is labels that leaves nothing of it.
        QCOMPARE(all.size(), SceneClassifier::vocabulary().size());
        for (std::size_t i = 1; i < all.size(); ++i)
            QVERIFY(all[i - 1].confidence >= all[i].confidence);
        QCOMPARE(SceneClassifier::labels(all), expected);
    }

    void equalConfidencesKeepTheVocabularyOrder() {
        // Nothing in a blue picture but sky and water, both certain.
        const auto all = SceneClassifier::classify(filled({40, 110, 220}), 0);
        // The extra parentheses keep the macro from splitting its arguments at the comma inside
        // the braces.
        QCOMPARE(all[0], (Classification{"sky", 1.0f}));
        QCOMPARE(all[1], (Classification{"water", 1.0f}));
    }

    void filterKeepsTheOrderGiven_data() {
        QTest::addColumn<std::vector<Classification>>("classifications");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("all below 0.3") << numbered({0.29f, 0.1f, 0.0f}) << QStringList{};
        QTest::newRow("exactly 0.3 counts")
            << numbered({0.2999999f, 0.3f, 0.5f}) << QStringList{"label 2", "label 3"};
        // All twelve pass 0.3, yet the highest, 0.99 in tenth place, is cut. The filter takes the
        // first eight as they come and doesn't sort, so the caller must pass a list already in
        // order.
        QTest::newRow("twelve give the first eight")
            << numbered({0.9f, 0.3f, 0.8f, 0.7f, 0.6f, 0.95f, 0.5f, 0.4f, 0.35f, 0.99f, 0.31f, 0.32f})
            << QStringList{"label 1", "label 2", "label 3", "label 4",
                           "label 5", "label 6", "label 7", "label 8"};
        // Two underscores in one label show that replacing just the first would not do.
        QTest::newRow("every underscore")
            << std::vector<Classification>{{"black_and_white", 0.9f}, {"sky", 0.8f}}
            << QStringList{"black and white", "sky"};
    }
    void filterKeepsTheOrderGiven() {
        QFETCH(std::vector<Classification>, classifications);
        QFETCH(QStringList, expected);
        QCOMPARE(SceneClassifier::labels(classifications), expected);
    }
};

QTEST_GUILESS_MAIN(SceneClassifierTest)
#include "SceneClassifierTest.moc"
