// SPDX-License-Identifier: GPL-3.0-or-later
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "app/kit/Settings.h"

using namespace velmora;

class SettingsTest : public QObject {
    Q_OBJECT

  private:
    // Shared by all tests of the class and deleted with it; init() is what keeps them apart.
    QTemporaryDir m_folder;
    QString file() const { return m_folder.filePath("Velmora.conf"); }

  private slots:
    // Qt Test calls this before each test and each data row, so every one starts without a file.
    // The row "absent" depends on it.
    void init() { QFile::remove(file()); }

    // Every key announces its own change, once per real change, and is on disk at once.
    void writesAnnounceTheirKey() {
        Settings settings(file());
        QSignalSpy changed(&settings, &Settings::changed);
        // A key with dots and a letter outside ASCII, which has to survive the trip through the
        // file unchanged.
        const QString section = QStringLiteral("inspector.collapsed.Chữ");
        settings.setValue("showBrowser", false);
        settings.setValue("browserThumbSize3", 120.5);
        settings.setValue(section, true);
        // The same values again must be silent: five writes, three signals.
        settings.setValue("showBrowser", false);
        settings.setValue("browserThumbSize3", 120.5);
        QCOMPARE(changed.count(), 3);
        QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("showBrowser"));
        QCOMPARE(changed.at(2).at(0).toString(), section);

        // Opened while the first object is still alive, so the values can only be found if each
        // write reached the file without waiting for its destructor.
        Settings reread(file());
        QSignalSpy rereadChanged(&reread, &Settings::changed);
        // The fallbacks in these three reads differ from the stored values, so a key that was lost
        // cannot pass.
        QCOMPARE(reread.boolValue("showBrowser", true), false);
        QCOMPARE(reread.doubleValue("browserThumbSize3", 96), 120.5);
        QCOMPARE(reread.boolValue(section, false), true);
        // The same value after a round trip through the file is no change.
        reread.setValue("showBrowser", false);
        reread.setValue("browserThumbSize3", 120.5);
        QCOMPARE(rereadChanged.count(), 0);
        // Removing a key counts as a change, and reading it afterwards gives the fallback.
        reread.remove("showBrowser");
        QCOMPARE(rereadChanged.count(), 1);
        QCOMPARE(reread.boolValue("showBrowser", true), true);
    }

    // Hand-edited values: only a clear true or false, and only finite numbers, count.
    void readsOnlyWhatItUnderstands_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("asBool");   // fallback true
        QTest::addColumn<double>("asDouble"); // fallback 96
        // An invalid variant means that the key is not written at all.
        QTest::newRow("absent") << QVariant() << true << 96.0;
        QTest::newRow("false") << QVariant("false") << false << 96.0;
        // Valid under both readings: false as a switch and 0 as a number, so neither fallback is
        // used.
        QTest::newRow("0") << QVariant("0") << false << 0.0;
        QTest::newRow("true") << QVariant("true") << true << 96.0;
        QTest::newRow("a word") << QVariant("no") << true << 96.0;
        QTest::newRow("a number") << QVariant("240") << true << 240.0;
        // Qt's text conversion accepts "nan" and "inf" as doubles, so a successful conversion
        // alone is not enough; the value must also be finite.
        QTest::newRow("not a number") << QVariant("nan") << true << 96.0;
        QTest::newRow("infinite") << QVariant("inf") << true << 96.0;
    }

    void readsOnlyWhatItUnderstands() {
        QFETCH(QVariant, stored);
        {
            // The inner scope matters: QSettings writes the file when it is destroyed, which has
            // to happen before Settings opens it.
            QSettings raw(file(), QSettings::IniFormat);
            if (stored.isValid()) raw.setValue("key", stored);
        }
        Settings settings(file());
        QTEST(settings.boolValue("key", true), "asBool");
        QTEST(settings.doubleValue("key", 96), "asDouble");
    }
};

QTEST_MAIN(SettingsTest)
#include "SettingsTest.moc"
