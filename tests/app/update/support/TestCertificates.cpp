// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/app/update/support/TestCertificates.h"

#include <QFile>
#include <QProcess>

#include <stdexcept>

namespace velmora::test {

namespace {

// Runs the openssl tool step by step in a temporary folder: a self-signed authority, a server key
// with its signing request, then the server certificate signed by that authority. Each step reads
// files the previous ones left there, so the order is fixed. A failed step throws with the tool's
// error output.
void openssl(const QString& folder, const QStringList& arguments) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral("openssl"), arguments);
    // A program that cannot be started also makes waitForFinished return false, as does one still
    // running after 60 seconds.
    if (!process.waitForFinished(60'000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        throw std::runtime_error("openssl " + arguments.join(QLatin1Char(' ')).toStdString() + ": " +
                                 process.readAllStandardError().toStdString());
}

} // namespace

TestCertificates::TestCertificates() {
    if (!m_dir.isValid()) throw std::runtime_error("no temporary folder for the certificates");
    const QString folder = m_dir.path();
    // -nodes leaves the keys unencrypted, so openssl asks for no passphrase and the server can
    // load its key without one.
    const QStringList ecKey = {QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                               QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    // With -x509, req writes a self-signed certificate; keyCertSign lets it sign the server's.
    openssl(folder,
            QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ecKey +
                QStringList{QStringLiteral("-keyout"), QStringLiteral("ca.key"), QStringLiteral("-out"),
                            QStringLiteral("ca.pem"), QStringLiteral("-days"), QStringLiteral("2"),
                            QStringLiteral("-subj"), QStringLiteral("/CN=Velmora test CA"),
                            QStringLiteral("-addext"), QStringLiteral("basicConstraints=critical,CA:TRUE"),
                            QStringLiteral("-addext"),
                            QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")});
    // Without -x509 this yields only a request, which the authority signs below.
    openssl(folder, QStringList{QStringLiteral("req")} + ecKey +
                        QStringList{QStringLiteral("-keyout"), QStringLiteral("server.key"),
                                    QStringLiteral("-out"), QStringLiteral("server.csr"),
                                    QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1")});
    QFile extensions(m_dir.filePath(QStringLiteral("server.ext")));
    if (!extensions.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write server.ext");
    // Clients connect by IP address, so the address has to be in subjectAltName as an IP entry.
    extensions.write("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n"
                     "keyUsage=critical,digitalSignature\nextendedKeyUsage=serverAuth\n");
    // Closing flushes the buffered text to disk before openssl reads the file.
    extensions.close();
    // The extensions come from server.ext, as the request carries none. -CAcreateserial makes the
    // serial number file, which a new folder lacks.
    openssl(folder, {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                     QStringLiteral("server.csr"), QStringLiteral("-CA"), QStringLiteral("ca.pem"),
                     QStringLiteral("-CAkey"), QStringLiteral("ca.key"), QStringLiteral("-CAcreateserial"),
                     QStringLiteral("-out"), QStringLiteral("server.pem"), QStringLiteral("-days"),
                     QStringLiteral("2"), QStringLiteral("-extfile"), QStringLiteral("server.ext")});
}

} // namespace velmora::test
