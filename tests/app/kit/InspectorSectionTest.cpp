// SPDX-License-Identifier: GPL-3.0-or-later
// Collapsible inspector sections: the collapsed flag is a setting by key, written at
// once and followed by every section with that key; collapsed sections build no rows;
// the reset button runs the reset only, and not while there is nothing to reset.
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include "app/kit/ElidedLabel.h"
#include "app/kit/InspectorNote.h"
#include "app/kit/InspectorRow.h"
#include "app/kit/InspectorSection.h"
#include "app/kit/SectionHeader.h"
#include "app/kit/Settings.h"
#include "app/kit/Theme.h"

using namespace velmora;

namespace {

// Counts how often the rows are built.
struct Rows {
    int built = 0;
    // The returned function keeps a pointer to this object, so the counter must stay in place and
    // outlive the section that calls it. The tests declare their Rows before the sections, which
    // are then destroyed first.
    InspectorSection::Content content() {
        return [this](QVBoxLayout& rows) {
            ++built;
            // Adding the label to the layout hands it to the widget that owns the layout, so the
            // counter has nothing to delete.
            rows.addWidget(new QLabel(QStringLiteral("một hàng")));
        };
    }
};

} // namespace

class InspectorSectionTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { Theme::applyTo(*qApp); }

    // Runs before each test and each data row with a fresh folder and settings file, so a
    // collapsed flag written by one test cannot close a section in the next.
    void init() {
        m_folder = std::make_unique<QTemporaryDir>();
        m_settings = std::make_unique<Settings>(m_folder->filePath(QStringLiteral("test.conf")));
    }

    void aClickCollapsesEverySectionWithTheKey() {
        Rows single, multi, other;
        // The single- and the multi-slide inspectors share "Thời gian".
        InspectorSection timing(*m_settings, QStringLiteral("Thời gian"), {}, single.content());
        InspectorSection batchTiming(*m_settings, QStringLiteral("Thời gian"), {}, multi.content());
        InspectorSection style(*m_settings, QStringLiteral("Phong cách"), {}, other.content());
        QVERIFY(!timing.isCollapsed() && !batchTiming.isCollapsed() && !style.isCollapsed());
        QVERIFY(timing.rows() != nullptr);
        // An open section builds its rows in the constructor, before it is ever shown.
        QCOMPARE(single.built, 1);

        timing.show();
        QTest::mouseClick(timing.header(), Qt::LeftButton, {}, QPoint(20, 12));
        const QString key = QStringLiteral("inspector.collapsed.Thời gian");
        QCOMPARE(timing.key(), key);
        QCOMPARE(m_settings->value(key).toBool(), true);
        QVERIFY(timing.isCollapsed() && batchTiming.isCollapsed());
        // Only the first section was clicked. The second lost its rows through the shared key,
        // while the third has another key and stays open.
        QVERIFY(timing.rows() == nullptr && batchTiming.rows() == nullptr);
        QVERIFY(!style.isCollapsed());

        // A new store reads it back from the file; a new section opens collapsed, unbuilt.
        Settings reread(m_settings->fileName());
        Rows later;
        InspectorSection again(reread, QStringLiteral("Thời gian"), {}, later.content());
        QVERIFY(again.isCollapsed());
        // The stored flag is read before the content is built, so a section that starts collapsed
        // never calls its builder.
        QCOMPARE(later.built, 0);

        // Opening builds the rows again, for both.
        QTest::mouseClick(batchTiming.header(), Qt::LeftButton, {}, QPoint(20, 12));
        QVERIFY(!timing.isCollapsed() && timing.rows() != nullptr);
        // This click went to the other section's header, yet the first one's builder ran again:
        // once at the start and once now. Rows are made anew, so state kept only in them is lost
        // on collapsing.
        QCOMPARE(single.built, 2);
        // Opening stores false under the key; it does not remove the entry.
        QCOMPARE(m_settings->value(key).toBool(), false);
    }

    void aGivenKeyOutlivesTheTitle() {
        Rows rows;
        InspectorSection transition(*m_settings, QStringLiteral("Chuyển cảnh sang slide 3"),
                                    QStringLiteral("chuyen-canh"), rows.content());
        transition.toggle();
        QCOMPARE(m_settings->value(QStringLiteral("inspector.collapsed.chuyen-canh")).toBool(), true);
        // The title names a slide and changes with it. The key was given separately, so the flag
        // stays with the section and the new title does not open it.
        transition.setTitle(QStringLiteral("Chuyển cảnh sang slide 4"));
        QVERIFY(transition.isCollapsed());
        // A key written in decomposed form names the same setting as its composed form.
        const QString decomposed = QStringLiteral("Đồng bộ").normalized(QString::NormalizationForm_D);
        InspectorSection sync(*m_settings, decomposed, {}, rows.content());
        // Without a given key the title forms it. Letters split into base and accents look the
        // same but compare as different strings, so the key is brought to composed form; otherwise
        // one title could have two settings.
        QCOMPARE(sync.key(), QStringLiteral("inspector.collapsed.Đồng bộ"));
    }

    void resetRunsOnlyWhileThereIsSomethingToReset() {
        Rows rows;
        int resets = 0;
        InspectorSection section(*m_settings, QStringLiteral("Nhạc nền"), {}, rows.content());
        // There is no button at all until a reset action has been given.
        QVERIFY(section.resetButton() == nullptr);
        section.setReset([&] { ++resets; });
        section.setCanReset(false);
        section.resize(300, 100);
        section.show();
        QVERIFY(section.resetButton() != nullptr);
        QCOMPARE(section.resetButton()->toolTip(), QStringLiteral("Đặt lại"));
        QCOMPARE(section.resetButton()->accessibleName(), QStringLiteral("Đặt lại Nhạc nền"));
        QTest::mouseClick(section.resetButton(), Qt::LeftButton);
        // With nothing to reset, the button stays in place but a click does not reach the action.
        QCOMPARE(resets, 0);
        section.setCanReset(true);
        QTest::mouseClick(section.resetButton(), Qt::LeftButton);
        QCOMPARE(resets, 1);
        QVERIFY(!section.isCollapsed()); // the click went to the reset alone
        // The flag was never written, not even as false, so the click did not pass through the
        // header's toggle.
        QVERIFY(!m_settings->contains(section.key()));
    }

    void theHint_data() {
        QTest::addColumn<bool>("collapsed");
        QTest::addColumn<bool>("hover");
        QTest::addColumn<QString>("hint");
        QTest::newRow("open, away from the pointer: none") << false << false << QString();
        QTest::newRow("open, under the pointer") << false << true << QStringLiteral("Ẩn");
        // A collapsed section keeps its hint without the pointer, while an open one shows it only
        // on hover.
        QTest::newRow("collapsed, away from the pointer") << true << false << QStringLiteral("Hiện");
        QTest::newRow("collapsed, under the pointer") << true << true << QStringLiteral("Hiện");
    }

    void theHint() {
        QFETCH(bool, collapsed);
        QFETCH(bool, hover);
        QFETCH(QString, hint);
        SectionHeader header(QStringLiteral("Logo"));
        header.setCollapsed(collapsed);
        header.setForced({hover, false, false});
        QCOMPARE(header.hint(), hint);
        // The spoken state follows collapsed alone; hover changes the visible hint but not this
        // text.
        QCOMPARE(QAccessible::queryAccessibleInterface(&header)->text(QAccessible::Value),
                 collapsed ? QStringLiteral("đã thu gọn") : QStringLiteral("đang mở"));
    }

    void rowsAndNotes() {
        auto* control = new QLabel(QStringLiteral("x"));
        InspectorRow row(QStringLiteral("Một nhãn rất dài không vừa cột"), control);
        row.resize(300, 30);
        row.show();
        QCOMPARE(row.label()->width(), 80);
        QVERIFY(row.label()->shownText().endsWith(QChar(0x2026)));
        // The control takes the row's full label as its accessible name, although the label on
        // screen is cut at 80 pixels.
        QCOMPARE(control->accessibleName(), QStringLiteral("Một nhãn rất dài không vừa cột"));
        QVERIFY(row.height() >= 26);

        InspectorNote note(
            QStringLiteral(
                "<b>Nhạc</b> ngắn hơn video: phần cuối của video sẽ im lặng, hãy chọn bản dài hơn."),
            Theme::warning, "music.note");
        note.setFixedWidth(160);
        note.show();
        QVERIFY(note.text()->wordWrap());
        // Plain text format shows the tags in the string as typed characters instead of applying
        // them.
        QCOMPARE(note.text()->textFormat(), Qt::PlainText);
        // More than two line heights at 130 pixels means the note wraps onto further lines instead
        // of being cut.
        QVERIFY(note.text()->heightForWidth(130) > note.text()->fontMetrics().height() * 2);
    }

    // A column squeezed to its minimum (as a scroll area does with a long page) gives
    // each row at least 26 pixels and a taller control all of its height.
    void rowsAtTheColumnsMinimum() {
        QWidget column;
        auto* rows = new QVBoxLayout(&column);
        rows->setContentsMargins(0, 0, 0, 0);
        auto* small = new QLabel(QStringLiteral("x"));
        auto* tall = new QWidget;
        tall->setFixedSize(64, 46);
        auto* shortRow = new InspectorRow(QStringLiteral("Màu"), small);
        auto* tallRow = new InspectorRow(QStringLiteral("Vị trí"), tall);
        rows->addWidget(shortRow);
        rows->addWidget(tallRow);
        column.show();
        column.resize(300, column.minimumSizeHint().height());
        // A resize of a shown window may take effect only after some events, so the comparison is
        // retried until the height arrives.
        QTRY_COMPARE(column.height(), column.minimumSizeHint().height());
        // Pending layout work is finished here, because the row positions read below are set by
        // the layout.
        QApplication::processEvents();
        QVERIFY(shortRow->height() >= InspectorRow::minHeight);
        QCOMPARE(tallRow->height(), 46);
        // QRect's bottom is the last row of pixels inside: a row at 0 with height 26 has bottom
        // 25, and the next one starts at 26. A smaller top than bottom would mean overlapping
        // rows.
        QVERIFY(tallRow->geometry().top() >= shortRow->geometry().bottom());
    }

  private:
    std::unique_ptr<QTemporaryDir> m_folder;
    // Declared after the folder and so destroyed before it: the store is closed while its file's
    // folder still exists.
    std::unique_ptr<Settings> m_settings;
};

QTEST_MAIN(InspectorSectionTest)
#include "InspectorSectionTest.moc"
