// SPDX-License-Identifier: GPL-3.0-or-later
// What the sections place lands there in the rendered video: a title typed into the
// text section and set to the bottom right, and a logo chosen and placed at the top
// left at 20 % through the logo section, rendered by the engine from the model's
// export project. Catches a flipped vertical axis (the engine's geometry starts at
// the bottom left) and a percentage stored undivided.
#include <QImage>
#include <QTest>

#include "app/kit/Settings.h"
#include "app/ui/AnchorGrid.h"
#include "app/ui/LogoSection.h"
#include "app/ui/SlideTextSection.h"
#include "app/ui/ThumbnailCache.h"
#include "engine/image/ImageLoader.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/core/ColorConvert.h"
#include "engine/util/FileUrl.h"
#include "tests/app/support/ModelFixture.h"
#include "tests/support/TempDir.h"

using namespace velmora;
using slideengine::OverlayAnchor;

namespace {

struct Box {
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    int count = 0;
    void add(int x, int y) {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
        ++count;
    }
};

QString describe(const Box& box) {
    return QStringLiteral("%1 px from (%2, %3) to (%4, %5)")
        .arg(box.count)
        .arg(box.left)
        .arg(box.top)
        .arg(box.right)
        .arg(box.bottom);
}

// Clicks the track where the value lies (the knob's travel leaves 6 px at each end).
void clickValue(ValueSlider* slider, double value) {
    ProSlider* track = slider->slider();
    const double x = 6 + (value - track->lower()) / (track->upper() - track->lower()) * (track->width() - 12);
    QTest::mouseClick(track, Qt::LeftButton, {}, QPoint(int(std::lround(x)), track->QWidget::height() / 2));
}

void type(QWidget* widget, const QString& text) {
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

} // namespace

class OverlayPlacementTest : public QObject {
    Q_OBJECT

  private slots:
    void textAndLogoLandWhereTheGridsSay() {
        test::TempDir dir;
        const std::string photoPath = (dir / "grey.png").string();
        QImage grey(1200, 800, QImage::Format_RGB32);
        grey.fill(QColor(128, 128, 128));
        QVERIFY(grey.save(QString::fromStdString(photoPath), "PNG"));
        // A 120-pixel logo: an opaque red square of 80 pixels, 20 pixels of transparency around it.
        const std::string logoPath = (dir / "logo.png").string();
        QImage logo(120, 120, QImage::Format_ARGB32);
        logo.fill(Qt::transparent);
        for (int y = 20; y < 100; ++y)
            for (int x = 20; x < 100; ++x)
                logo.setPixel(x, y, qRgba(255, 0, 0, 255));
        QVERIFY(logo.save(QString::fromStdString(logoPath), "PNG"));

        test::ModelFixture fixture;
        AppModel& model = fixture.model();
        const auto info = slideengine::ImageLoader::info(slideengine::fileUrlFromPath(photoPath));
        QVERIFY(info.has_value());
        model.setItems({SlideItem::make(*info)});
        model.setSlideDuration(6);
        Settings settings(QString::fromStdString((dir / "Velmora.conf").string()));
        ThumbnailCache thumbnails([](const std::string&, int) { return QImage(); });

        QWidget host;
        host.resize(600, 900);
        auto* text = new SlideTextSection(model, settings, model.items().front(), &host);
        text->setGeometry(0, 0, 300, 900);
        auto* logoSection = new LogoSection(model, settings, thumbnails, &host);
        logoSection->setGeometry(300, 0, 300, 400);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));

        for (AddTextButton* button : text->addButtons())
            if (button->title() == QStringLiteral("Tiêu đề")) QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(text->editor() != nullptr);
        LayerTextField* field = text->editor()->textField();
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        type(field, QStringLiteral("Đà Lạt · Hội An"));
        QTest::mouseClick(text->editor()->anchorGrid()->cell(OverlayAnchor::bottomRight), Qt::LeftButton);
        const auto& layer = model.items().front().texts.at(0);
        QCOMPARE(layer.text, std::string("Đà Lạt · Hội An"));
        QCOMPARE(layer.anchor, OverlayAnchor::bottomRight);

        fixture.desktop.openChoices.push_back(QString::fromStdString(logoPath));
        QTest::mouseClick(logoSection->chooseButton(), Qt::LeftButton);
        QApplication::processEvents();
        QVERIFY(logoSection->anchorGrid() != nullptr);
        QTest::mouseClick(logoSection->anchorGrid()->cell(OverlayAnchor::topLeft), Qt::LeftButton);
        clickValue(logoSection->size(), 20);
        QCOMPARE(model.logo()->size, 0.2);
        QCOMPARE(model.logo()->anchor, OverlayAnchor::topLeft);

        slideengine::FrameRenderer renderer(model.makeProject(model.exportSettings()));
        const auto& entry = renderer.timeline().entries().at(0);
        // Well after the entrance (0.3 s delay and the zoom), well before the end.
        const double t = entry.holdStart + entry.holdDuration / 2;
        slideengine::Image8 frame;
        slideengine::toOutputRgb8(renderer.image(t), frame, renderer.context());
        const int W = frame.width, H = frame.height;
        QVERIFY(W >= 640 && H >= 360);

        Box white, red;
        for (int y = 0; y < H; ++y) {
            const std::uint8_t* p = frame.row(y);
            for (int x = 0; x < W; ++x, p += 4) {
                if (p[0] > 220 && p[1] > 220 && p[2] > 220) white.add(x, y);
                if (p[0] > 200 && p[1] < 60 && p[2] < 60) red.add(x, y);
            }
        }
        // Rows and columns count from the top left of the frame here.
        QVERIFY2(white.count > 500, qPrintable(describe(white)));
        // The title is wide: it starts left of the middle, but ends at the right inset.
        QVERIFY2(white.left > 0.4 * W && white.top > H / 2, qPrintable(describe(white)));
        QVERIFY2(white.right <= W - 0.06 * W && white.bottom <= H - 0.07 * H, qPrintable(describe(white)));
        QVERIFY2(white.right > 0.8 * W && white.bottom > 0.7 * H, qPrintable(describe(white)));

        // The logo is 20 % of the frame high; its red square two thirds of that, inset by a sixth.
        const double margin = 0.04 * std::min(W, H), side = 0.2 * H;
        const double from = margin + side / 6, to = margin + side * 5 / 6;
        QVERIFY2(red.count > 0, "no red pixels");
        for (auto [got, want] :
             {std::pair{red.left, from}, {red.top, from}, {red.right, to}, {red.bottom, to}})
            QVERIFY2(std::abs(got - want) <= 3, qPrintable(describe(red)));
    }
};

QTEST_MAIN(OverlayPlacementTest)
#include "OverlayPlacementTest.moc"
