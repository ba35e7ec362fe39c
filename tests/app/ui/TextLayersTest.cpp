// SPDX-License-Identifier: GPL-3.0-or-later
// The text section of the slide page on a real model over generated photos, the
// scripted desktop, the manual clock and settings of its own: what each add button
// makes, which layer is edited after adds, deletes, undos and resets, keystrokes and
// input-method compositions reaching the model as one undo step, the font, colour
// and anchor controls storing exact values and showing stored ones without writing,
// and a suggested caption becoming a layer.
#include <QAccessible>
#include <QInputMethodEvent>
#include <QLayout>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <nlohmann/json.hpp>

#include "app/captions/CaptionSettings.h"
#include "app/kit/ChipToggle.h"
#include "app/kit/InspectorButton.h"
#include "app/kit/InspectorPicker.h"
#include "app/kit/InspectorSection.h"
#include "app/kit/PaintedButton.h"
#include "app/kit/SectionHeader.h"
#include "app/kit/Settings.h"
#include "app/kit/Theme.h"
#include "app/kit/ValueSlider.h"
#include "app/ui/AnchorGrid.h"
#include "app/ui/OverlayColor.h"
#include "app/ui/SlideInspector.h"
#include "app/ui/SlideTextSection.h"
#include "app/ui/SuggestTextButton.h"
#include "app/ui/SuggestTextPanel.h"
#include "app/ui/TextLayerEditor.h"
#include "app/ui/ThumbnailCache.h"
#include "engine/image/ImageLoader.h"
#include "tests/app/support/ModelFixture.h"
#include "tests/net/LocalHttpServer.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestAssets.h"

using namespace velmora;
using namespace std::chrono_literals;
using slideengine::OverlayAnchor;
using slideengine::RGBAColor;
using slideengine::TextEffect;
using slideengine::TextLayer;
using slideengine::Uuid;

// Drives the section through real widgets and checks the outcome twice: in the model's first slide
// and in what the chips, title and editor show. Most tests build a fresh SectionFixture, press an
// add button, then click, type or change the model directly, so both directions (widget to model,
// model to widget) are covered. Undo checks depend on the manual clock: it moves only when a test
// advances it, and a 700 ms pause separates one undo step from the next. The metatype declarations
// let these value types travel in QVariant, through the data table columns and through recorded
// signal arguments.
Q_DECLARE_METATYPE(RGBAColor)
Q_DECLARE_METATYPE(OverlayAnchor)
Q_DECLARE_METATYPE(TextEffect)

namespace {

// Keystroke by keystroke, as a keyboard layout delivers text (QTest's own helper knows only ASCII).
void type(QWidget* widget, const QString& text) {
    // Sends a press and a release for each UTF-16 unit, so a string of 40 units is 40 separate
    // edits. A combining mark arrives as a keystroke of its own, which the test of decomposed
    // input relies on.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Asks the accessibility layer, as a screen reader would, instead of a getter of the widget. A
// widget without an accessible interface counts as not selected, so a negative check should be
// paired with a positive one on the same kind of widget.
bool accessiblySelected(QWidget* widget) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face != nullptr && face->state().selected;
}

// Triggers the menu action directly, without opening the popup, which would start an event loop of
// its own. The label must match exactly, and the first match wins.
void choose(InspectorPicker* picker, const QString& label) {
    for (QAction* action : picker->menu()->actions())
        if (action->text() == label) {
            // Return straight after the trigger: the handler may change the menu that is being
            // iterated.
            action->trigger();
            return;
        }
    // QFAIL marks the test as failed but returns only from this helper; the calling test carries
    // on with its next line.
    QFAIL(qPrintable(QStringLiteral("no option ") + label));
}

// The stub answers every request with these four lines.
std::string answer(const QStringList& lines) {
    // Starting from an explicit array keeps an empty list as [] in the output; a default json
    // value would be null.
    nlohmann::json list = nlohmann::json::array();
    for (const QString& line : lines)
        list.push_back(line.toStdString());
    // The inner braces form a key and value pair, so this is an object with one member, not an
    // array.
    const nlohmann::json content = {{"lines", list}};
    // The content is itself JSON dumped into a string, so a reader has to parse twice: first the
    // reply, then the text in choices[0].message.content. The brace depth matters, since one level
    // makes choices an array and the next makes its single element an object.
    return nlohmann::json{{"choices", {{{"message", {{"role", "assistant"}, {"content", content.dump()}}}}}}}
        .dump();
}

// Served by the stub and used again as the expected values: the panel must offer four buttons, and
// the first text must arrive in the layer unchanged, accents included.
const QStringList kSuggested{QStringLiteral("Hoàng hôn trên phố cổ"), QStringLiteral("Gió chiều"),
                             QStringLiteral("Mùa thu Hà Nội"), QStringLiteral("Về nhà")};

// Holds one section in a shown window, together with what it works on. The tests read the model
// through layers() and the widgets through chips() and editor(), then compare the two.
class SectionFixture {
  public:
    // The order matters: the items must be in the model before the section is built on the first
    // of them, and the endpoint is set before the section exists. The temporary folder must also
    // be there before the settings file is named inside it.
    SectionFixture()
        : settings(QString::fromStdString((dir / "Velmora.conf").string())),
          server([](const test::HttpRequestSeen&) {
              // The request is ignored, so the reply is the same whatever the path or body.
              return test::HttpAnswer{.status = 200, .body = answer(kSuggested)};
          }) {
        std::vector<SlideItem> items;
        // The photo list has to hold at least two entries, since some tests look at the second
        // slide. The result of info() is dereferenced unchecked, so each photo must be readable.
        for (const std::string& url : test::testPhotos().urls)
            items.push_back(SlideItem::make(*slideengine::ImageLoader::info(url)));
        model().setItems(items);
        // Points the suggestions at the local server, so that pressing the suggest button ends up
        // at the stub.
        settings.setValue(CaptionSettings::endpointKey(), QString::fromStdString(server.url("/v1")));
        fixture.clock.advance(1s);
        host.resize(300, 900);
        host.move(600, 40);
        // The host is the parent and therefore the owner; nothing else deletes the section.
        section = new SlideTextSection(model(), settings, items.at(0), &host);
        // The host has no layout, so the section gets its size by hand.
        section->setGeometry(0, 0, 300, 900);
        host.show();
        // Checks with isVisible() need a window that is really shown. A failure here leaves only
        // the constructor, and the test body still runs.
        QVERIFY(QTest::qWaitForWindowExposed(&host));
    }

    AppModel& model() { return fixture.model(); }
    const Uuid& slideID() const { return section->item().id; }
    // Refers into the model's own list, so it shows the state of the moment. A test that compares
    // before and after has to copy the vector first.
    const std::vector<TextLayer>& layers() { return model().items().at(0).texts; }
    // Presses the add button with that title; a pause first, so it is an undo step of its own.
    void press(const QString& title) {
        // Without this pause two presses could merge into one undo step, and the tests that undo a
        // single add would lose more than that.
        fixture.clock.advance(700ms);
        for (AddTextButton* button : section->addButtons())
            if (button->title() == title) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        QFAIL(qPrintable(title));
    }
    TextLayerEditor* editor() const { return section->editor(); }
    // Gives an empty list when there is no strip, so callers can loop or compare without a check
    // of their own.
    QList<LayerChip*> chips() const {
        return section->layerChips() ? section->layerChips()->chips() : QList<LayerChip*>{};
    }
    QStringList chipTexts() const {
        QStringList texts;
        for (LayerChip* chip : chips())
            texts << chip->text();
        return texts;
    }
    // The layer being edited, which is not the same as selectedLayer(): with nothing selected,
    // current() falls back to the first layer. It is empty only when the section has no current
    // layer.
    std::optional<Uuid> currentID() const {
        const auto layer = section->current();
        return layer ? std::optional<Uuid>(layer->id) : std::nullopt;
    }
    // Taken from the chips themselves, not from the section, so comparing it with currentID()
    // shows whether the strip was redrawn after a change.
    std::optional<Uuid> highlightedChip() const {
        std::optional<Uuid> found;
        for (LayerChip* chip : chips())
            if (chip->isCurrent()) {
                if (found) return std::nullopt; // two highlighted is wrong too
                found = chip->layerID();
            }
        return found;
    }

    // Members are destroyed in reverse order: the host goes first and takes the section with it,
    // while the server, settings and model still exist. The folder goes last, after the settings
    // file inside it is no longer in use. Keep this order when adding members.
    test::TempDir dir;
    test::ModelFixture fixture;
    Settings settings;
    test::LocalHttpServer server;
    QWidget host;
    SlideTextSection* section = nullptr;
};

} // namespace

// Qt Test calls each private slot as a test, and a slot whose name ends in _data fills the table
// for its namesake, which then runs once per row. No state is carried between tests, because the
// fixtures are local variables.
class TextLayersTest : public QObject {
    Q_OBJECT

  private slots:
    void anEmptySlide() {
        SectionFixture f;
        QCOMPARE(f.section->section()->title(), QStringLiteral("Chữ"));
        QCOMPARE(f.section->section()->key(), QStringLiteral("inspector.collapsed.chu"));
        QVERIFY(!f.section->section()->resetButton()->isEnabled());
        QCOMPARE(f.section->addButtons().size(), 4);
        QVERIFY(f.section->suggestButton() != nullptr && f.section->suggestButton()->isVisible());
        // The strip exists from the start and is merely hidden, whereas the editor is not created
        // until there is a layer to edit.
        QVERIFY(!f.section->layerChips()->isVisible());
        QVERIFY(f.editor() == nullptr);
        QVERIFY(!f.section->current());
    }

    // Every field of the layer each button adds, and what the section then shows.
    void addButtons_data() {
        // Stored and shown values are separate columns because they differ: size is a fraction, so
        // 0.055 must read 5.5% on the slider.
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("font");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<double>("size");
        QTest::addColumn<RGBAColor>("color");
        QTest::addColumn<OverlayAnchor>("anchor");
        QTest::addColumn<bool>("shadow");
        QTest::addColumn<bool>("background");
        QTest::addColumn<TextEffect>("effect");
        QTest::addColumn<QString>("sizeShown");
        QTest::addColumn<QString>("fontShown");
        QTest::newRow("Tiêu đề") << "Tiêu đề"
                                 << "Tiêu đề"
                                 << "Avenir Next" << true << 0.11 << RGBAColor::white()
                                 << OverlayAnchor::center << true << false << TextEffect::zoomIn << "11.0%"
                                 << "Avenir Next";
        // The stored family is System while the picker shows Noto Sans. The name on screen must
        // never end up in the layer for this choice.
        QTest::newRow("Phụ đề") << "Phụ đề"
                                << "Phụ đề"
                                << "System" << false << 0.055 << RGBAColor::white() << OverlayAnchor::bottom
                                << true << false << TextEffect::fade << "5.5%"
                                << "Noto Sans";
        // The button's title is not always the text it adds: this one inserts a two-part
        // placeholder.
        QTest::newRow("Tên") << "Tên"
                             << "Tên · Chức danh"
                             << "Avenir Next" << true << 0.05 << RGBAColor::white()
                             << OverlayAnchor::bottomLeft << false << true << TextEffect::slideLeft << "5.0%"
                             << "Avenir Next";
        QTest::newRow("Chú thích") << "Chú thích"
                                   << "Hà Nội · 2026"
                                   << "Georgia" << false << 0.045 << RGBAColor::gold()
                                   << OverlayAnchor::topLeft << true << false << TextEffect::typewriter
                                   << "4.5%"
                                   << "Georgia";
    }
    void addButtons() {
        QFETCH(QString, title);
        SectionFixture f;
        AddTextButton* button = nullptr;
        for (AddTextButton* b : f.section->addButtons())
            if (b->title() == title) button = b;
        QVERIFY(button != nullptr);
        QCOMPARE(button->toolTip(), QStringLiteral("Thêm layer chữ “") + title + QStringLiteral("”"));
        f.press(title);
        QCOMPARE(f.layers().size(), std::size_t{1});
        const TextLayer& layer = f.layers().front();
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(layer.text), text);
        // QTEST compares with the column of that name in the current row, so no separate fetch is
        // needed.
        QTEST(QString::fromStdString(layer.font), "font");
        QTEST(layer.bold, "bold");
        QTEST(layer.size, "size");
        QTEST(layer.color, "color");
        QTEST(layer.anchor, "anchor");
        QTEST(layer.shadow, "shadow");
        // The outline, the background colour and the delay are the same for the four buttons, so
        // they are checked here and not in the table.
        QVERIFY(!layer.outline);
        QTEST(layer.background, "background");
        // Set even where the background is off, so that switching it on later has a colour ready.
        QCOMPARE(layer.backgroundColor, RGBAColor::barDark());
        QTEST(layer.effect, "effect");
        QCOMPARE(layer.delay, 0.3);

        QCOMPARE(f.section->section()->title(), QStringLiteral("Chữ (1)"));
        QVERIFY(f.section->section()->resetButton()->isEnabled());
        // From here on the check is on the widgets: the new layer must be current, highlighted and
        // loaded into the editor without a further click.
        QCOMPARE(f.currentID(), layer.id);
        QCOMPARE(f.highlightedChip(), layer.id);
        QCOMPARE(f.chipTexts(), QStringList{text});
        QVERIFY(f.editor() != nullptr);
        QCOMPARE(f.editor()->textField()->toPlainText(), text);
        QTEST(f.editor()->size()->valueText(), "sizeShown");
        QTEST(f.editor()->font()->text(), "fontShown");
        QCOMPARE(f.editor()->delay()->valueText(), QStringLiteral("0.3 s"));
        QCOMPARE(f.editor()->anchorGrid()->anchor(), layer.anchor);
        QCOMPARE(f.editor()->bold()->isChecked(), layer.bold);
        QCOMPARE(f.editor()->effect()->text(), QString::fromUtf8(slideengine::label(layer.effect).data()));
    }

    void twoPressesGiveTwoLayersTheSecondCurrent() {
        SectionFixture f;
        f.press(QStringLiteral("Phụ đề"));
        f.press(QStringLiteral("Phụ đề"));
        QCOMPARE(f.layers().size(), std::size_t{2});
        // Copies, so that the id can be overwritten below without touching the model.
        TextLayer first = f.layers()[0], second = f.layers()[1];
        QVERIFY(first.id != second.id);
        QCOMPARE(f.currentID(), second.id);
        QCOMPARE(f.highlightedChip(), second.id);
        QCOMPARE(f.editor()->layerID(), second.id);
        // With the ids made equal, one comparison covers the remaining fields: two presses may
        // differ in nothing but the id.
        second.id = first.id;
        QCOMPARE(second, first);
        QCOMPARE(f.section->section()->title(), QStringLiteral("Chữ (2)"));
    }

    void chipTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("chip");
        // Each line feed becomes one space, so the three lines read as one.
        QTest::newRow("line feeds") << "Đà Lạt\nmùa hoa\n2026"
                                    << "Đà Lạt mùa hoa 2026";
        QTest::newRow("empty") << ""
                               << "(trống)";
        // Only a truly empty text gets the placeholder; a single space is content and is shown as
        // it is.
        QTest::newRow("only a space") << " "
                                      << " ";
        // The tags must appear as typed. A label that detects rich text would swallow them and
        // show bold letters.
        QTest::newRow("markup is text") << "<b>Hội An</b>"
                                        << "<b>Hội An</b>";
    }
    void chipTexts() {
        QFETCH(QString, text);
        SectionFixture f;
        f.press(QStringLiteral("Tiêu đề"));
        const Uuid id = f.layers().front().id;
        // Changes the model behind the section's back, so the chip can be right only if the
        // section listens to the model.
        f.model().updateText(f.slideID(), id, [&](TextLayer& l) { l.text = text.toStdString(); });
        QFETCH(QString, chip);
        QCOMPARE(f.chipTexts(), QStringList{chip});
        QVERIFY(f.chips().front()->width() <= LayerChip::maxTextWidth + 12);
    }

    // A long text is cut to one chip line; many chips stay on one line and scroll sideways.
    void chipsStayOnOneLineAndScroll() {
        SectionFixture f;
        f.press(QStringLiteral("Tiêu đề"));
        f.model().updateText(f.slideID(), f.layers().front().id, [](TextLayer& l) {
            l.text = "Một dòng chữ rất dài về chuyến đi Đà Lạt mùa hoa dã quỳ năm ấy";
        });
        // U+2026 is the ellipsis. The cut applies to shownText() alone; text() still gives the
        // full caption, as the typing test checks with 40 characters.
        QVERIFY(f.chips().front()->shownText().endsWith(QChar(0x2026)));
        QVERIFY(f.chips().front()->width() <= LayerChip::maxTextWidth + 12);
        for (int i = 0; i < 9; ++i)
            f.press(QStringLiteral("Chú thích"));
        // Lets the pending layout run; the positions and the scroll range read below are stale
        // before that.
        QApplication::processEvents();
        const QList<LayerChip*> chips = f.chips();
        // One title and nine captions make ten.
        QCOMPARE(chips.size(), 10);
        for (LayerChip* chip : chips)
            QCOMPARE(chip->y(), chips.front()->y());
        LayerChips* strip = f.section->layerChips();
        // The strip is exactly one chip high, so a visible scroll bar would have no room;
        // scrolling is checked through its value only.
        QCOMPARE(strip->height(), chips.front()->height());
        QVERIFY(strip->horizontalScrollBar()->maximum() > 0);
        // One notch of an ordinary vertical wheel (120 units, towards the user). The strip has to
        // turn it into sideways movement, since it has nothing to scroll vertically.
        QWheelEvent wheel(QPointF(10, 5), strip->mapToGlobal(QPointF(10, 5)), {}, QPoint(0, -120),
                          Qt::NoButton, {}, Qt::NoScrollPhase, false);
        // Scroll areas take wheel events on the viewport, so the event goes there and not to the
        // strip itself.
        QApplication::sendEvent(strip->viewport(), &wheel);
        QVERIFY(strip->horizontalScrollBar()->value() > 0);
    }

    // After a delete, an undo or a reset the first remaining layer is the one edited.
    void currentFallsBackToTheFirstLayer() {
        SectionFixture f;
        f.press(QStringLiteral("Tiêu đề"));
        f.press(QStringLiteral("Phụ đề"));
        f.press(QStringLiteral("Tên"));
        // The ids are copied at the start because positions shift as layers are deleted and
        // restored.
        const Uuid a = f.layers()[0].id, b = f.layers()[1].id, c = f.layers()[2].id;
        QCOMPARE(f.currentID(), c);

        QTest::mouseClick(f.chips()[1], Qt::LeftButton);
        QCOMPARE(f.currentID(), b);
        QCOMPARE(f.editor()->layerID(), b);
        // Makes the delete an undo step of its own, so the first undo below brings back b and
        // nothing else.
        f.fixture.clock.advance(700ms);
        QTest::mouseClick(f.editor()->removeButton(), Qt::LeftButton);
        QCOMPARE(f.layers().size(), std::size_t{2});
        // The selection is cleared, not moved to a neighbour. Editing a is purely the fallback of
        // current(), which is why both are checked.
        QVERIFY(!f.section->selectedLayer());
        QCOMPARE(f.currentID(), a);
        QCOMPARE(f.highlightedChip(), a);
        QCOMPARE(f.editor()->layerID(), a);
        QCOMPARE(f.editor()->textField()->toPlainText(), QStringLiteral("Tiêu đề"));

        f.model().undo(); // b is back, the selection stays cleared
        QCOMPARE(f.layers().size(), std::size_t{3});
        QCOMPARE(f.currentID(), a);
        // Select c explicitly before undoing its add, so that the selected id points to a layer
        // that has just disappeared.
        QTest::mouseClick(f.chips()[2], Qt::LeftButton);
        QCOMPARE(f.currentID(), c);
        f.model().undo(); // undoes the add of c, the layer being edited
        QCOMPARE(f.layers().size(), std::size_t{2});
        QCOMPARE(f.currentID(), a);
        QCOMPARE(f.highlightedChip(), a);
        QCOMPARE(f.editor()->layerID(), a);
    }

    void resetIsOneUndoStep() {
        SectionFixture f;
        f.press(QStringLiteral("Tiêu đề"));
        f.press(QStringLiteral("Chú thích"));
        // A copy is needed here, since the reset empties the vector that layers() refers to.
        const auto before = f.layers();
        const std::size_t steps = f.model().undoStack().size();
        f.fixture.clock.advance(700ms);
        QTest::mouseClick(f.section->section()->resetButton(), Qt::LeftButton);
        QVERIFY(f.layers().empty());
        QVERIFY(!f.section->selectedLayer());
        QCOMPARE(f.section->section()->title(), QStringLiteral("Chữ"));
        QVERIFY(!f.section->section()->resetButton()->isEnabled());
        QVERIFY(!f.section->layerChips()->isVisible());
        // Two layers go, but the stack grows by one.
        QVERIFY(f.model().undoStack().size() == steps + 1);
        f.model().undo();
        QCOMPARE(f.layers(), before);
        QCOMPARE(f.section->section()->title(), QStringLiteral("Chữ (2)"));
        // Before the reset the second layer was current. The undo restores the layers but not the
        // selection, so the first one is edited.
        QCOMPARE(f.currentID(), before.front().id);
    }

    void deletingTheOnlyLayer() {
        SectionFixture f;
        f.press(QStringLiteral("Tiêu đề"));
        QTest::mouseClick(f.editor()->removeButton(), Qt::LeftButton);
        QApplication::processEvents();
        QVERIFY(f.layers().empty());
        QCOMPARE(f.section->section()->title(), QStringLiteral("Chữ"));
        QVERIFY(!f.section->layerChips()->isVisible());
        // With the last layer gone there is no editor at all. Code that held a pointer to it must
        // ask editor() again after an add.
        QVERIFY(f.editor() == nullptr);
        // Deleting a layer that is already gone removes nothing and clears the selection.
        f.press(QStringLiteral("Tên"));
        TextLayerEditor* editor = f.editor();
        const Uuid gone = editor->layerID();
        f.model().removeText(f.slideID(), gone);
        QVERIFY(f.layers().empty());
    }

    // Typing reaches the slide and layer shown, keystroke by keystroke, as one undo step.
    void keystrokesAreOneUndoStep() {
        SectionFixture f;
        f.press(QStringLiteral("Tiêu đề"));
        f.press(QStringLiteral("Phụ đề"));
        const Uuid title = f.layers()[0].id;
        QTest::mouseClick(f.chips()[0], Qt::LeftButton);
        // A copy of the whole second slide, to prove later that typing left it alone.
        const auto otherSlide = f.model().items().at(1);
        f.fixture.clock.advance(700ms);
        const std::size_t steps = f.model().undoStack().size();
        QSignalSpy writes(&f.model(), &AppModel::itemsChanged);

        LayerTextField* field = f.editor()->textField();
        field->setFocus();
        field->selectAll();
        // Emptying the selected text is one edit of its own, and the first write the spy sees.
        QTest::keyClick(field, Qt::Key_Delete);
        const QString typed = QStringLiteral("Đà Lạt · Hội An, mùa hoa dã quỳ 2026 ạ!!"); // 40 characters
        QCOMPARE(typed.size(), 40);
        type(field, typed);
        // One write for the delete and 40 for the characters: nothing is held back until the field
        // loses focus.
        QCOMPARE(writes.size(), 41);
        QCOMPARE(QString::fromStdString(f.layers()[0].text), typed);
        QCOMPARE(f.layers()[1].text, std::string("Phụ đề"));
        QCOMPARE(f.model().items().at(1), otherSlide);
        // Each write comes back as a refresh of the editor. If that refresh set the text again,
        // the cursor would jump and later letters would land in the wrong place.
        QCOMPARE(field->textCursor().position(), typed.size());
        QCOMPARE(f.chipTexts().front(), typed);
        // The clock stands still during the typing, so the 41 writes must merge into a single
        // step.
        QCOMPARE(f.model().undoStack().size(), steps + 1);
        f.model().undo();
        QCOMPARE(f.layers()[0].text, std::string("Tiêu đề"));
        QCOMPARE(f.layers()[0].id, title);
        // The same field object is still in use after the undo: the editor reloads its text and is
        // not rebuilt.
        QCOMPARE(field->toPlainText(), QStringLiteral("Tiêu đề"));
    }

    // Line breaks of every kind are stored as line feeds, and the field grows to four lines.
    void lineBreaks_data() {
        // The modifiers travel as a plain int, so no further metatype is needed, and are cast back
        // when the key is sent.
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Return") << int(Qt::NoModifier);
        // Qt's text edits normally insert a line separator (U+2028) for Shift+Return where Return
        // starts a new paragraph. The stored text must not show the difference.
        QTest::newRow("Shift+Return") << int(Qt::ShiftModifier);
    }
    void lineBreaks() {
        QFETCH(int, modifiers);
        SectionFixture f;
        f.press(QStringLiteral("Tiêu đề"));
        LayerTextField* field = f.editor()->textField();
        const int oneLine = field->sizeHint().height();
        QCOMPARE(field->shownLines(), 1);
        field->setFocus();
        // The new lines have to go after the existing title, so the cursor is put at the end
        // first.
        field->moveCursor(QTextCursor::End);
        for (const char* line : {"Hai", "Ba", "Bốn", "Năm"}) {
            QTest::keyClick(field, Qt::Key_Return, Qt::KeyboardModifiers(modifiers));
            type(field, QString::fromUtf8(line));
        }
        QCOMPARE(f.layers()[0].text, std::string("Tiêu đề\nHai\nBa\nBốn\nNăm"));
        // The text has five lines, but the field stops growing at four and scrolls beyond that.
        QCOMPARE(field->shownLines(), LayerTextField::maxLines);
        // Going from one to four lines adds three line spacings. The height follows through the
        // layout, hence the retry.
        QTRY_COMPARE(field->height() - oneLine, 3 * field->fontMetrics().lineSpacing());
        // The row makes room for it.
        QApplication::processEvents();
        QTRY_VERIFY(field->parentWidget()->height() >= field->height());
        // The text row must end above the row of the font picker. geometry() is relative to the
        // parent widget, so the comparison makes sense only while the two rows share a coordinate
        // system.
        QVERIFY(field->parentWidget()->geometry().bottom() <
                f.editor()->font()->parentWidget()->parentWidget()->geometry().top());
        QCOMPARE(f.chipTexts().front(), QStringLiteral("Tiêu đề Hai Ba Bốn Năm"));
    }

    // An input method composes (preedit), a model change comes in meanwhile, then the
    // composition is committed: one stored text, the cursor after it.
    void aCompositionEndsAsOneStoredText() {
        SectionFixture f;
        f.press(QStringLiteral("Tiêu đề"));
        LayerTextField* field = f.editor()->textField();
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        type(field, QStringLiteral("Đà L"));
        QSignalSpy writes(&f.model(), &AppModel::itemsChanged);

        QInputMethodEvent preedit(QStringLiteral("a"), {});
        QApplication::sendEvent(field, &preedit);
        QVERIFY(field->isComposing());
        // Text still being composed is provisional and must not reach the model.
        QCOMPARE(writes.size(), 0);
        QTest::mouseClick(f.editor()->bold(), Qt::LeftButton); // refreshes the editor
        QCOMPARE(writes.size(), 1);
        // The refresh may update the toggles, but setting the field's text now would end the
        // composition and lose the pending letter.
        QVERIFY(field->isComposing());

        QInputMethodEvent commit;
        // The commit replaces the preedit: the typed Đà L plus ạt gives Đà Lạt, with no stray a
        // left in between.
        commit.setCommitString(QStringLiteral("ạt"));
        QApplication::sendEvent(field, &commit);
        QVERIFY(!field->isComposing());
        QCOMPARE(QString::fromStdString(f.layers()[0].text), QStringLiteral("Đà Lạt"));
        QCOMPARE(field->toPlainText(), QStringLiteral("Đà Lạt"));
        // Six characters, so the cursor stands right after the committed text.
        QCOMPARE(field->textCursor().position(), 6);
        // A title starts bold and the click during the composition switched that off. Storing the
        // text must change the text alone and not write back an older copy of the layer.
        QVERIFY(!f.layers()[0].bold);
    }

    // Decomposed input is stored composed, and the field is not reset under the cursor for it.
    void decomposedTextIsStoredComposed() {
        SectionFixture f;
        f.press(QStringLiteral("Tiêu đề"));
        LayerTextField* field = f.editor()->textField();
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        const QString decomposed = QStringLiteral("Ha\u0300 No\u0302\u0323i"); // "Hà Nội"
        // Nine keystrokes for six visible characters: the grave accent, the circumflex and the dot
        // below each arrive after their base letter.
        type(field, decomposed);
        QCOMPARE(QString::fromStdString(f.layers()[0].text), QStringLiteral("Hà Nội"));
        // Compared with the field's own length, not with 6, because the field may still hold the
        // decomposed form while the model holds the composed one.
        QCOMPARE(field->textCursor().position(), field->toPlainText().size());
    }

    void fontsAreStoredByName() {
        SectionFixture f;
        f.press(QStringLiteral("Phụ đề"));
        InspectorPicker* font = f.editor()->font();
        QStringList offered;
        // Separators are actions too and have no place in the list of names.
        for (QAction* action : font->menu()->actions())
            if (!action->isSeparator()) offered << action->text();
        QCOMPARE(offered, (QStringList{"Noto Sans", "Avenir Next", "Helvetica Neue", "Futura", "Georgia",
                                       "Times New Roman", "Baskerville", "Palatino", "Menlo"}));
        QCOMPARE(font->text(), QStringLiteral("Noto Sans"));
        choose(font, QStringLiteral("Georgia"));
        QCOMPARE(f.layers()[0].font, std::string("Georgia"));
        QCOMPARE(font->text(), QStringLiteral("Georgia"));
        // Choosing the name shown for the system font must store System again, so the trip there
        // and back ends where it began.
        choose(font, QStringLiteral("Noto Sans"));
        QCOMPARE(f.layers()[0].font, std::string("System"));
        // A family this list does not offer, from a document, is shown and kept.
        f.model().updateText(f.slideID(), f.layers()[0].id, [](TextLayer& l) { l.font = "Fira Sans"; });
        QCOMPARE(font->text(), QStringLiteral("Fira Sans"));
        QCOMPARE(f.layers()[0].font, std::string("Fira Sans"));
    }

    // Swatches store exact constants; only an exact match reads as selected.
    void swatches_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("toolTip");
        QTest::addColumn<QString>("name");
        QTest::addColumn<RGBAColor>("color");
        QTest::newRow("Trắng") << 0 << "Chữ màu trắng"
                               << "Màu trắng" << RGBAColor::white();
        // Written out in numbers and not through the constant, so the exact stored values are
        // pinned down here.
        QTest::newRow("Vàng") << 1 << "Chữ màu vàng"
                              << "Màu vàng" << RGBAColor{0.96, 0.8, 0.42, 1};
        QTest::newRow("Đen") << 2 << "Chữ màu đen"
                             << "Màu đen" << RGBAColor::black();
    }
    void swatches() {
        QFETCH(int, index);
        QFETCH(RGBAColor, color);
        SectionFixture f;
        f.press(QStringLiteral("Tên"));
        // A grey that matches none of the swatches. The layer starts out white, so without this
        // the white swatch would already read as selected before the click.
        f.model().updateText(f.slideID(), f.layers()[0].id, [](TextLayer& l) {
            l.color = {0.5, 0.5, 0.5, 1};
        });
        ColourSwatch* swatch = f.editor()->swatches()[std::size_t(index)];
        QTEST(swatch->toolTip(), "toolTip");
        QTEST(swatch->accessibleName(), "name");
        QVERIFY(!accessiblySelected(swatch));
        QTest::mouseClick(swatch, Qt::LeftButton);
        QCOMPARE(f.layers()[0].color, color);
        QVERIFY(accessiblySelected(swatch));
        for (ColourSwatch* other : f.editor()->swatches())
            if (other != swatch) QVERIFY(!accessiblySelected(other));
        // Other changes redraw the editor; the colour is not written back through QColor.
        QTest::mouseClick(f.editor()->shadow(), Qt::LeftButton);
        QCOMPARE(f.layers()[0].color, color);
        QVERIFY(accessiblySelected(swatch));
        // Nearly gold is not gold.
        f.model().updateText(f.slideID(), f.layers()[0].id,
                             [&](TextLayer& l) { l.color = rgbaColor(qColor(color)); });
        // QColor keeps its channels as integers. White and black come back exactly as 1 and 0, but
        // 0.96 does not: 0.96 × 65535 is 62913.6, which has to be rounded. So the first and third
        // swatches stay selected and gold does not.
        QCOMPARE(accessiblySelected(swatch), index != 1);
    }

    void colourConversion_data() {
        QTest::addColumn<QColor>("picked");
        QTest::addColumn<RGBAColor>("stored");
        // A chooser may return a colour in any of QColor's models, so the rows cover HSV, HSL and
        // CMYK as well as RGB; the result must be plain RGB with alpha.
        QTest::newRow("HSV red") << QColor::fromHsvF(0, 1, 1) << RGBAColor{1, 0, 0, 1};
        QTest::newRow("HSV dim blue") << QColor::fromHsvF(240.0f / 360, 1, 0.5f) << RGBAColor{0, 0, 0.5, 1};
        QTest::newRow("HSL green") << QColor::fromHslF(120.0f / 360, 1, 0.5f) << RGBAColor{0, 1, 0, 1};
        QTest::newRow("HSL light grey") << QColor::fromHslF(0, 0, 0.75f) << RGBAColor{0.75, 0.75, 0.75, 1};
        QTest::newRow("CMYK yellow") << QColor::fromCmykF(0, 0, 1, 0) << RGBAColor{1, 1, 0, 1};
        // Half black and no ink gives 1 − 0.5 = 0.5 in each channel.
        QTest::newRow("CMYK half black") << QColor::fromCmykF(0, 0, 0, 0.5f) << RGBAColor{0.5, 0.5, 0.5, 1};
        QTest::newRow("RGB with alpha")
            << QColor::fromRgbF(0.25f, 0.5f, 1, 0.5f) << RGBAColor{0.25, 0.5, 1, 0.5};
        // An invalid colour has no channels worth reading and is turned into white.
        QTest::newRow("invalid") << QColor() << RGBAColor::white();
    }
    void colourConversion() {
        QFETCH(QColor, picked);
        QFETCH(RGBAColor, stored);
        const RGBAColor got = rgbaColor(picked);
        for (auto [a, b] :
             {std::pair{got.r, stored.r}, {got.g, stored.g}, {got.b, stored.b}, {got.a, stored.a}})
            QVERIFY2(std::abs(a - b) < 1e-4,
                     qPrintable(QString::number(a) + QStringLiteral(" ≠ ") + QString::number(b)));
    }

    // The well opens the desktop's chooser on the layer's colour; a pick is stored as sRGB, a cancel changes
    // nothing.
    void colourWell() {
        SectionFixture f;
        f.press(QStringLiteral("Chú thích"));
        ColourWell* well = f.editor()->colourWell();
        QCOMPARE(well->toolTip(), QStringLiteral("Chọn màu khác"));
        QCOMPARE(well->colour(), qColor(RGBAColor::gold()));
        f.fixture.clock.advance(700ms);
        const std::size_t steps = f.model().undoStack().size();
        QTest::mouseClick(well, Qt::LeftButton); // nothing queued: cancelled
        // The chooser opens on the layer's present colour: 0.96, 0.8 and 0.42 times 255 round to
        // 245, 204 and 107, which is f5cc6b in hex.
        QCOMPARE(f.fixture.desktop.calls.last(), QStringLiteral("chooseColor|#f5cc6b"));
        QCOMPARE(f.layers()[0].color, RGBAColor::gold());
        // A cancelled choice must not leave an empty undo step behind.
        QCOMPARE(f.model().undoStack().size(), steps);

        // Queues the answer for the next chooser call. It is given in HSV, so the conversion to
        // sRGB is part of the check.
        f.fixture.desktop.colorChoices.push_back(QColor::fromHsvF(0, 1, 1));
        QTest::mouseClick(well, Qt::LeftButton);
        QCOMPARE(f.layers()[0].color, (RGBAColor{1, 0, 0, 1}));
        QCOMPARE(well->colour(), QColor(Qt::red));
        QVERIFY(!accessiblySelected(f.editor()->swatches()[1]));
    }

    void anchorCells_data() {
        QTest::addColumn<OverlayAnchor>("anchor");
        QTest::addColumn<QString>("name");
        // The names must stand in the same order as allOverlayAnchors, row by row from the top
        // left, because the two lists are paired by index.
        const QStringList names{"Trên trái", "Trên giữa", "Trên phải", "Giữa trái", "Chính giữa",
                                "Giữa phải", "Dưới trái", "Dưới giữa", "Dưới phải"};
        for (int i = 0; i < 9; ++i)
            QTest::newRow(qPrintable(names[i])) << slideengine::allOverlayAnchors[std::size_t(i)] << names[i];
    }
    void anchorCells() {
        QFETCH(OverlayAnchor, anchor);
        QFETCH(QString, name);
        SectionFixture f;
        f.press(QStringLiteral("Tiêu đề")); // centred
        AnchorGrid* grid = f.editor()->anchorGrid();
        QCOMPARE(grid->sizeHint(), QSize(64, 46));
        AnchorCell* cell = grid->cell(anchor);
        QCOMPARE(cell->toolTip(), name);
        QCOMPARE(cell->accessibleName(), name);
        // For the centre row this clicks the cell that is already selected, which must stay
        // selected and not toggle off.
        QTest::mouseClick(cell, Qt::LeftButton);
        QCOMPARE(f.layers()[0].anchor, anchor);
        for (OverlayAnchor other : slideengine::allOverlayAnchors) {
            // Checks the nine cells, so a previous choice that stays highlighted is caught too.
            QCOMPARE(accessiblySelected(grid->cell(other)), other == anchor);
            QCOMPARE(grid->cell(other)->fill(), other == anchor ? Theme::selection : Theme::controlHover);
        }
        // The cell's place in the grid matches the anchor's place in the frame.
        const auto unit = slideengine::unit(anchor);
        // Sorts the cell's centre into thirds of the 64 by 46 grid. A middle cell lies near x = 32
        // and y = 23, between the limits 25 and 40 and the limits 17 and 30, and so gives 0.5 and
        // 0.5, the unit position of the centre anchor.
        const QPoint at = cell->geometry().center();
        QCOMPARE(at.x() < 25 ? 0.0 : at.x() < 40 ? 0.5 : 1.0, unit.x);
        QCOMPARE(at.y() < 17 ? 0.0 : at.y() < 30 ? 0.5 : 1.0, unit.y);
    }

    void aDisallowedCellIgnoresClicks() {
        // Used on its own, without section or model: the constructor takes the anchors that may be
        // chosen, and the others are still drawn but disabled.
        AnchorGrid grid({OverlayAnchor::center, OverlayAnchor::bottomRight});
        grid.setAnchor(OverlayAnchor::center);
        grid.show();
        QSignalSpy chosen(&grid, &AnchorGrid::anchorChosen);
        QTest::mouseClick(grid.cell(OverlayAnchor::topLeft), Qt::LeftButton);
        QCOMPARE(chosen.size(), 0);
        QCOMPARE(grid.anchor(), OverlayAnchor::center);
        QVERIFY(!grid.cell(OverlayAnchor::topLeft)->isEnabled());
        // A disallowed cell has a fill of its own, different from the controlHover that allowed
        // but unselected cells have.
        QCOMPARE(grid.cell(OverlayAnchor::topLeft)->fill(), Theme::control);
        QCOMPARE(grid.cell(OverlayAnchor::center)->fill(), Theme::selection);
        QCOMPARE(grid.cell(OverlayAnchor::center)->toolTip(), QStringLiteral("Chính giữa"));
        QTest::mouseClick(grid.cell(OverlayAnchor::bottomRight), Qt::LeftButton);
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.at(0).at(0).value<OverlayAnchor>(), OverlayAnchor::bottomRight);
    }

    // A size from a document outside the slider's range shows as it is and stays until moved.
    void valuesShownAreNotWritten() {
        SectionFixture f;
        f.press(QStringLiteral("Tiêu đề"));
        f.model().updateText(f.slideID(), f.layers()[0].id, [](TextLayer& l) {
            // The slider ends at 20%, so 0.30 is a value it could not produce itself.
            l.size = 0.30;
            l.delay = 0.3;
        });
        f.fixture.clock.advance(700ms);
        const std::size_t steps = f.model().undoStack().size();
        QSignalSpy writes(&f.model(), &AppModel::itemsChanged);
        ValueSlider* size = f.editor()->size();
        QCOMPARE(size->valueText(), QStringLiteral("30.0%"));
        QCOMPARE(size->value(), 30.0);
        // The click stores the outline and redraws the editor. If the slider wrote its clamped
        // position back during that redraw, the size would drop to 0.2 and the spy would count a
        // second write.
        QTest::mouseClick(f.editor()->outline(), Qt::LeftButton); // a redraw
        QCOMPARE(f.layers()[0].size, 0.30);
        QCOMPARE(writes.size(), 1);
        QCOMPARE(f.model().undoStack().size(), steps + 1);

        // Moved: it clamps to the range and steps by 0.5.
        ProSlider* slider = size->slider();
        // The qualified call asks for the widget's own height, whatever ProSlider itself declares
        // under that name.
        const int y = slider->QWidget::height() / 2;
        // The last pixel on the right stands for the maximum, 20%, stored as 0.2; pixel 0 below
        // stands for the minimum, 2%.
        QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() - 1, y));
        QCOMPARE(f.layers()[0].size, 0.2);
        QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(0, y));
        QCOMPARE(f.layers()[0].size, 0.02);
        for (int x = 1; x < slider->width(); x += 7) {
            QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(x, y));
            const double percent = f.layers()[0].size * 100;
            // A multiple of 0.5 becomes a whole number when doubled: 5.5% gives 11. The small
            // tolerance absorbs the floating-point error of storing a fraction and multiplying by
            // 100.
            QVERIFY2(std::abs(percent * 2 - std::round(percent * 2)) < 1e-9,
                     qPrintable(QString::number(percent)));
        }
        ProSlider* delay = f.editor()->delay()->slider();
        QTest::mouseClick(delay, Qt::LeftButton, {},
                          QPoint(delay->width() - 1, delay->QWidget::height() / 2));
        QCOMPARE(f.layers()[0].delay, 5.0);
        QCOMPARE(f.editor()->delay()->valueText(), QStringLiteral("5.0 s"));
    }

    void toggleChipsAndEffectsStoreTheirField() {
        SectionFixture f;
        f.press(QStringLiteral("Tiêu đề"));
        TextLayerEditor* editor = f.editor();
        QTest::mouseClick(editor->shadow(), Qt::LeftButton);
        QTest::mouseClick(editor->outline(), Qt::LeftButton);
        QTest::mouseClick(editor->background(), Qt::LeftButton);
        QTest::mouseClick(editor->bold(), Qt::LeftButton);
        choose(editor->effect(), QStringLiteral("Nhoè → rõ"));
        const TextLayer& layer = f.layers()[0];
        // A title starts with shadow and bold on, outline and background off. One click on each
        // flips the four, so a chip wired to the wrong field shows up here.
        QVERIFY(!layer.shadow && layer.outline && layer.background && !layer.bold);
        QCOMPARE(layer.effect, TextEffect::blurIn);
        QCOMPARE(layer.backgroundColor, RGBAColor::barDark());
        QStringList labels;
        for (QAction* action : editor->effect()->menu()->actions())
            labels << action->text();
        // The order is checked as well as the wording, since the menu is compared as a whole.
        QCOMPARE(labels, (QStringList{"Không hiệu ứng", "Mờ dần", "Trượt lên", "Trượt từ trái", "Phóng to",
                                      "Bật nảy", "Nhoè → rõ", "Đánh máy", "Quét ngang"}));
        // Counted relative to the present value, because earlier actions may already have started
        // the player.
        const int plays = f.fixture.player.playCount;
        QTest::mouseClick(editor->previewButton(), Qt::LeftButton);
        QCOMPARE(f.fixture.player.playCount, plays + 1);
    }

    // A chosen suggestion becomes a title layer of the slide, edited at once, and one undo takes it away.
    void aSuggestionBecomesTheCurrentLayer() {
        SectionFixture f;
        f.press(QStringLiteral("Chú thích"));
        f.fixture.clock.advance(700ms);
        const std::size_t steps = f.model().undoStack().size();
        SuggestTextButton* button = f.section->suggestButton();
        QTest::mouseClick(button, Qt::LeftButton);
        // A real request to the local server, so the event loop has to run while waiting. The
        // limit is generous, and the wait ends as soon as loading does.
        QVERIFY(QTest::qWaitFor([&] { return !button->suggestions().isLoading(); }, 20000));
        QTRY_COMPARE(button->panel().lineButtons().size(), 4);
        const QList<PaintedButton*> lines = button->panel().lineButtons();
        // mouseClick aims at the centre of the widget, so the button must be visible and laid out
        // first.
        QTRY_VERIFY(lines.at(0)->isVisible() && lines.at(0)->width() > 0);
        QTest::mouseClick(lines.at(0), Qt::LeftButton);
        QTRY_COMPARE(f.layers().size(), std::size_t{2});
        const TextLayer& added = f.layers()[1];
        QCOMPARE(QString::fromStdString(added.text), kSuggested.at(0));
        TextLayer expected = TextLayer::title(kSuggested.at(0).toStdString());
        // Ids are unique per layer, so the expected one takes over the actual id and the
        // comparison covers the other fields.
        expected.id = added.id;
        QCOMPARE(added, expected);
        QCOMPARE(f.currentID(), added.id);
        QCOMPARE(f.editor()->textField()->toPlainText(), kSuggested.at(0));
        QVERIFY(!button->panel().isVisible());
        // Adding the layer and making it current costs a single undo step.
        QCOMPARE(f.model().undoStack().size(), steps + 1);
        f.model().undo();
        QCOMPARE(f.layers().size(), std::size_t{1});
        QCOMPARE(f.chipTexts(), QStringList{"Hà Nội · 2026"});
    }

    // The slide page makes a fresh section for another slide: nothing stays selected.
    void anotherSlideStartsWithoutSelection() {
        SectionFixture f;
        Settings& settings = f.settings;
        // A reference to the live list: the layers added below are visible through it without
        // another call.
        const auto& items = f.model().items();
        f.model().select(items[0].id, false, false, false);
        // Returns a null image for any request; the page is tested without pictures.
        ThumbnailCache thumbnails([](const std::string&, int) { return QImage(); });
        // A second section over the same model, separate from the fixture's own one. The page
        // decides which slide it shows from the model's selection.
        SlideInspector page(f.model(), settings, thumbnails);
        page.resize(300, 1200);
        page.show();
        SlideTextSection* section = page.textSection();
        QVERIFY(section != nullptr);
        QCOMPARE(section->item().id, items[0].id);
        for (int i = 0; i < 2; ++i)
            for (AddTextButton* button : section->addButtons())
                if (button->title() == QStringLiteral("Tên")) QTest::mouseClick(button, Qt::LeftButton);
        // The second add is selected explicitly here, which is what must be gone after the slides
        // are switched.
        QCOMPARE(section->selectedLayer(), items[0].texts[1].id);

        f.model().select(items[1].id, false, false, false);
        // Asked from the page again: the earlier section pointer belongs to the slide just left
        // and must not be used after the switch.
        QCOMPARE(page.textSection()->item().id, items[1].id);
        QCOMPARE(page.textSection()->section()->title(), QStringLiteral("Chữ"));
        f.model().select(items[0].id, false, false, false);
        // Coming back does not revive the old selection. The second layer was selected before, and
        // now the first is edited through the fallback.
        QVERIFY(!page.textSection()->selectedLayer());
        QCOMPARE(page.textSection()->current()->id, items[0].texts[0].id);
        QCOMPARE(page.textSection()->section()->title(), QStringLiteral("Chữ (2)"));
    }
};

// Supplies main() with a QApplication, which widgets need. The moc file is included after it
// because a Q_OBJECT class defined in a .cpp file has its generated code compiled into the same
// unit.
QTEST_MAIN(TextLayersTest)
#include "TextLayersTest.moc"
