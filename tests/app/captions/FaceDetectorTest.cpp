// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstring>

#include <QImage>
#include <QPainter>
#include <QTest>

#include "app/captions/FaceDetector.h"
#include "tests/support/TempDir.h"

using namespace velmora;
using Box = velmora::FaceDetector::Box;

// Compares FaceDetector's results with box lists written by hand and with pictures painted in
// memory whose number of faces is known. Faces are drawn with QPainter or a chessboard is set
// pixel by pixel, then toImage8 turns the picture into the RGBA image that countFaces takes along
// with a cascade folder. The merge test needs no picture and hands its boxes straight to
// mergeNestedBoxes. Declaring the vector as a metatype lets the data tables carry it from a _data
// slot to its test.
Q_DECLARE_METATYPE(std::vector<Box>)

namespace {

slideengine::Image8 toImage8(const QImage& picture) {
    // RGBA8888 fixes the byte order in memory as R, G, B, A, whereas the RGB32 pictures painted
    // below hold native 32-bit words. Without the conversion the row copy could swap red and blue.
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    slideengine::Image8 image(rgba.width(), rgba.height());
    for (int y = 0; y < rgba.height(); ++y)
        std::memcpy(image.row(y), rgba.constScanLine(y), static_cast<std::size_t>(rgba.width()) * 4);
    return image;
}

// A plain drawn face the frontal cascade takes for one: light oval, dark brows,
// eyes and mouth, a shaded nose; size is its width in pixels.
void drawFace(QPainter& painter, QPointF centre, double size) {
    // Offsets and radii are fractions of the face width, measured from the centre. At size 220 the
    // head's 0.5 and 0.65 become radii of 110 and 143 pixels, so the oval is 220 wide and 286
    // high.
    const auto ellipse = [&](double dx, double dy, double rx, double ry, int grey) {
        painter.setBrush(QColor(grey, grey, grey));
        painter.drawEllipse(centre + QPointF(dx * size, dy * size), rx * size, ry * size);
    };
    // Unlike ellipse, dx and dy give the top left corner here, so the brows mirror each other as
    // -0.35 to -0.10 and 0.10 to 0.35.
    const auto bar = [&](double dx, double dy, double w, double h, int grey) {
        painter.fillRect(QRectF(centre.x() + dx * size, centre.y() + dy * size, w * size, h * size),
                         QColor(grey, grey, grey));
    };
    painter.setPen(Qt::NoPen);
    // The head goes first because each later shape is painted over it.
    ellipse(0, 0, 0.5, 0.65, 190);
    bar(-0.35, -0.28, 0.25, 0.05, 60);
    bar(0.10, -0.28, 0.25, 0.05, 60);
    ellipse(-0.22, -0.15, 0.11, 0.06, 40);
    ellipse(0.22, -0.15, 0.11, 0.06, 40);
    ellipse(0, 0.12, 0.08, 0.04, 130);
    ellipse(0, 0.33, 0.2, 0.05, 80);
}

slideengine::Image8 faces(const std::vector<QPointF>& centres, double size) {
    QImage picture(768, 512, QImage::Format_RGB32);
    picture.fill(QColor(90, 90, 90));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const QPointF& centre : centres)
        drawFace(painter, centre, size);
    painter.end();
    return toImage8(picture);
}

slideengine::Image8 chessboard() {
    QImage picture(768, 512, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, ((x / 64 + y / 64) % 2) ? qRgb(250, 250, 250) : qRgb(15, 15, 15));
    return toImage8(picture);
}

} // namespace

class FaceDetectorTest : public QObject {
    Q_OBJECT

  private slots:
    void overlappingBoxesBecomeOne_data() {
        QTest::addColumn<std::vector<Box>>("boxes");
        QTest::addColumn<std::vector<Box>>("expected");
        QTest::newRow("apart") << std::vector<Box>{{0, 0, 10, 10}, {20, 0, 10, 10}}
                               << std::vector<Box>{{0, 0, 10, 10}, {20, 0, 10, 10}};
        QTest::newRow("one inside another")
            << std::vector<Box>{{0, 0, 100, 100}, {30, 30, 40, 40}} << std::vector<Box>{{0, 0, 100, 100}};
        // The small box spans x 80 to 120, so 20 of its 40 columns lie in the large one: 800 of
        // 1600 pixels, exactly half, which is enough to merge. The result is the union, 120 wide.
        QTest::newRow("the smaller half covered")
            << std::vector<Box>{{0, 0, 100, 100}, {80, 0, 40, 40}} << std::vector<Box>{{0, 0, 120, 100}};
        // Here 10 of 40 columns overlap, a quarter of the smaller box, so both stay.
        QTest::newRow("touching less than half") << std::vector<Box>{{0, 0, 100, 100}, {90, 0, 40, 40}}
                                                 << std::vector<Box>{{0, 0, 100, 100}, {90, 0, 40, 40}};
        // The outer boxes don't touch, but each shares 30 of its 40 columns with the third. As
        // that one comes last, a merge that compared each box just with earlier ones could leave a
        // piece over.
        QTest::newRow("a chain joined by its middle")
            << std::vector<Box>{{0, 0, 40, 40}, {100, 0, 40, 40}, {10, 0, 120, 40}}
            << std::vector<Box>{{0, 0, 140, 40}};
        QTest::newRow("none") << std::vector<Box>{} << std::vector<Box>{};
    }
    void overlappingBoxesBecomeOne() {
        QFETCH(std::vector<Box>, boxes);
        QFETCH(std::vector<Box>, expected);
        QCOMPARE(FaceDetector::mergeNestedBoxes(boxes), expected);
    }

    void countsDrawnFaces_data() {
        QTest::addColumn<slideengine::Image8>("image");
        QTest::addColumn<int>("expected");
        QTest::newRow("one") << faces({{384, 256}}, 220) << 1;
        QTest::newRow("two") << faces({{200, 250}, {550, 250}}, 180) << 2;
        // At size 170 each oval is 170 by 221, so rows centred at 128 and 384 and columns 256
        // apart fit the 768 by 512 canvas without touching.
        QTest::newRow("six")
            << faces({{128, 128}, {384, 128}, {640, 128}, {128, 384}, {384, 384}, {640, 384}}, 170) << 6;
        QTest::newRow("a chessboard") << chessboard() << 0;
        QTest::newRow("an empty picture") << slideengine::Image8{} << 0;
    }
    void countsDrawnFaces() {
        QFETCH(slideengine::Image8, image);
        QFETCH(int, expected);
        QCOMPARE(FaceDetector::countFaces(image, FaceDetector::defaultCascadeFolder()), expected);
    }

    void missingOrBrokenCascadeFindsNoFaces() {
        // The same drawing gives one face in the table above, so a zero below comes from the
        // cascade and not from the picture.
        const auto face = faces({{384, 256}}, 220);
        velmora::test::TempDir dir;
        QCOMPARE(FaceDetector::countFaces(face, dir.path()), 0);
        velmora::test::writeFile(dir / "haarcascade_frontalface_alt2.xml", "<opencv_storage><cascade>");
        QCOMPARE(FaceDetector::countFaces(face, dir.path()), 0);
        // The real one still works on the same thread afterwards.
        QCOMPARE(FaceDetector::countFaces(face, FaceDetector::defaultCascadeFolder()), 1);
    }
};

QTEST_GUILESS_MAIN(FaceDetectorTest)
#include "FaceDetectorTest.moc"
