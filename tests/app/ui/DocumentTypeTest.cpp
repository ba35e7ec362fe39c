// SPDX-License-Identifier: GPL-3.0-or-later
// The document type as the desktop knows it once the package is installed: exactly
// ".velmora", as JSON underneath.
#include <QDir>
#include <QMimeDatabase>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class DocumentTypeTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir m_data;

  private slots:
    void initTestCase() {
        const QString packages = m_data.filePath("mime/packages");
        QVERIFY(QDir().mkpath(packages));
        QVERIFY(QFile::copy(MIME_PACKAGE, packages + "/velmora.xml"));
        QCOMPARE(QProcess::execute(UPDATE_MIME_DATABASE, {m_data.filePath("mime")}), 0);
        // Read before the database is first used in this process.
        qputenv("XDG_DATA_HOME", m_data.path().toUtf8());
    }

    void names_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::newRow("a project") << "Trip.velmora" << "application/x-velmora";
        QTest::newRow("another case is not one") << "Trip.VELMORA" << "application/octet-stream";
        QTest::newRow("a photo") << "Trip.jpg" << "image/jpeg";
    }

    void names() {
        QFETCH(QString, name);
        const QMimeType type = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension);
        QTEST(type.name(), "type");
        if (type.name() == "application/x-velmora") QVERIFY(type.inherits("application/json"));
    }
};

QTEST_GUILESS_MAIN(DocumentTypeTest)
#include "DocumentTypeTest.moc"
