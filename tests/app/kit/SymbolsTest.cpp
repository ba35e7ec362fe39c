// SPDX-License-Identifier: GPL-3.0-or-later
// Every icon name the application uses has a glyph in the table, and that glyph is in
// the installed icon font; a name the table lacks still draws something.
#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QRegularExpression>
#include <QTest>

#include "app/kit/Symbols.h"
#include "app/model/TransitionLabels.h"
#include "app/ui/SlideTextSection.h"
#include "engine/model/TransitionKind.h"

using namespace velmora;

namespace {

// Names written in the application's sources where a control takes its icon.
QStringList namesInSources() {
    // Captures a string literal of lower-case letters, digits and dots standing where one of these
    // calls takes its icon. A name computed at run time does not match, which is why the test adds
    // those from their own tables.
    const QRegularExpression call(QStringLiteral(
        R"re((?:IconButton|ToolbarIcon|panelToggle|InspectorNote|Symbols::draw\([^,]*,[^,]*,)\s*\(?\s*"([a-z0-9.]+)")re"));
    QStringList found;
    QDirIterator files(QStringLiteral(VELMORA_SOURCE_DIR "/app"),
                       {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        // The gallery draws an unknown name on purpose.
        if (path.contains(QStringLiteral("/app/gallery/"))) continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (auto match = call.globalMatch(text); match.hasNext();)
            found << match.next().captured(1);
    }
    // Many controls share an icon; each name needs checking only once.
    found.removeDuplicates();
    return found;
}

} // namespace

// The tests check the table from three sides: names in use must be found, no name may occur twice,
// and an unknown name must still leave a visible mark.
class SymbolsTest : public QObject {
    Q_OBJECT

  private slots:
    void everyNameUsedIsInTheTableAndTheFont() {
        QVERIFY(Symbols::fontAvailable());
        QStringList names = namesInSources();
        // A wrong folder or a pattern that no longer fits would give an empty list, and the checks
        // below would then pass without testing anything.
        QVERIFY2(names.size() >= 12, qPrintable(names.join(QLatin1Char(' ')))); // the scan itself works
        // Transition icons are chosen by kind, so they are collected by going through all the
        // kinds.
        for (const auto kind : slideengine::allTransitionKinds)
            names << QString::fromLatin1(symbol(kind).data());
        names << QStringLiteral("play.fill") << QStringLiteral("pause.fill");
        for (const auto& kind : SlideTextSection::templates())
            names << QString::fromStdString(kind.symbol);
        const QRawFont font = QRawFont::fromFont(Symbols::font(12));
        QVERIFY(font.isValid());
        // Qt quietly substitutes another font when a family is missing. The name is compared so
        // that the characters are not looked up in the wrong font.
        QCOMPARE(font.familyName(), QString::fromLatin1(Symbols::family));
        for (const QString& name : names) {
            const auto glyph = Symbols::glyph(name.toStdString());
            QVERIFY2(glyph.has_value(), qPrintable(name));
            // The cast selects the overload for a full code point; a single QChar could not hold
            // one above 0xFFFF.
            QVERIFY2(font.supportsCharacter(uint(glyph->codepoint)), qPrintable(name));
        }
    }

    void everyNameHasOneEntry() {
        QStringList seen;
        for (std::string_view name : Symbols::names()) {
            const QString text = QString::fromUtf8(name.data(), qsizetype(name.size()));
            QVERIFY2(!seen.contains(text), qPrintable(text));
            seen << text;
        }
    }

    void anUnknownNameDrawsAPlaceholder() {
        QVERIFY(!Symbols::glyph("no.such.symbol"));
        // Draws a name in white on a transparent 24 by 24 image and counts the pixels more than
        // half opaque, so faint edge pixels do not count as ink.
        const auto inked = [](std::string_view name) {
            QImage image(24, 24, QImage::Format_ARGB32);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            Symbols::draw(painter, image.rect(), name, 12, Qt::white);
            // Painting has to be finished before the image's pixels are read.
            painter.end();
            int count = 0;
            for (int y = 0; y < 24; ++y)
                for (int x = 0; x < 24; ++x)
                    count += qAlpha(image.pixel(x, y)) > 128;
            return count;
        };
        QVERIFY(inked("no.such.symbol") > 20);
        // A known name passes through the same measure, which shows that the threshold of 20
        // pixels suits a real glyph as well.
        QVERIFY(inked("music.note") > 20);
    }
};

QTEST_MAIN(SymbolsTest)
#include "SymbolsTest.moc"
