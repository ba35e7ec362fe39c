// SPDX-License-Identifier: GPL-3.0-or-later
// Edits made through the window, by its menu and its keys, on a real model: each is
// one change of the edit state, one undo step and at most one preview build, and the
// window writes nothing back that would clear the redo history.
#include <QAction>
#include <QSignalSpy>
#include <QTest>

#include "app/ui/MenuCommands.h"
#include "tests/app/support/WindowFixture.h"

using namespace velmora;
using velmora::test::WindowFixture;

class WindowEditingTest : public QObject {
    Q_OBJECT

  private slots:
    void eachEditIsOneStep_data() {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("slidesAfter");
        QTest::addColumn<int>("undoChange");
        QTest::addColumn<int>("redoAfter");
        // The edits follow one another on the same window: each row starts where the last ended.
        QTest::newRow("the menu deletes three selected slides") << "delete" << 2 << 1 << 0;
        QTest::newRow("Alt+right moves the selected slide") << "move" << 2 << 1 << 0;
        QTest::newRow("Ctrl+Z undoes the move") << "undo" << 2 << -1 << 1;
        QTest::newRow("Ctrl+Z again brings the slides back") << "undo" << 5 << -1 << 2;
    }

    void eachEditIsOneStep() {
        QFETCH(QString, edit);
        if (!m_window) {
            m_window = std::make_unique<WindowFixture>();
            const auto ids = m_window->addPhotos(5);
            m_window->model().select(ids[0], false, false, false);
            m_window->model().select(ids[1], false, true, false);
            m_window->model().select(ids[2], false, true, false);
            QVERIFY(m_window->show());
        }
        WindowFixture& f = *m_window;
        AppModel& model = f.model();
        // Apart from the last edit by more than the time that joins edits into one step.
        f.pause();
        QCoreApplication::processEvents();

        QSignalSpy edits(&model, &AppModel::editStateModified);
        const int undoBefore = static_cast<int>(model.undoStack().size());
        const int generationBefore = model.previewGeneration();
        if (edit == "delete") f.window().menus().removeSlide()->trigger();
        if (edit == "move") QTest::keyClick(&f.window(), Qt::Key_Right, Qt::AltModifier);
        if (edit == "undo") QTest::keyClick(&f.window(), Qt::Key_Z, Qt::ControlModifier);
        // Whatever the window does in response happens now.
        QCoreApplication::processEvents();
        f.clock.advance(std::chrono::milliseconds(300));
        QCoreApplication::processEvents();

        QCOMPARE(edits.count(), 1);
        QTEST(static_cast<int>(model.items().size()), "slidesAfter");
        QTEST(static_cast<int>(model.undoStack().size()) - undoBefore, "undoChange");
        QTEST(static_cast<int>(model.redoStack().size()), "redoAfter");
        QVERIFY(model.previewGeneration() - generationBefore <= 1);
        QVERIFY(f.window().isWindowModified());
    }

    void cleanupTestCase() { m_window.reset(); }

  private:
    std::unique_ptr<WindowFixture> m_window;
};

QTEST_MAIN(WindowEditingTest)
#include "WindowEditingTest.moc"
