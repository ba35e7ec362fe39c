// SPDX-License-Identifier: GPL-3.0-or-later
// A certificate authority and a server certificate for 127.0.0.1, made with the
// openssl tool for one test run and trusted only through the files it names.
#pragma once

#include <QString>
#include <QTemporaryDir>

namespace velmora::test {

class TestCertificates {
  public:
    // Throws std::runtime_error when openssl fails.
    TestCertificates();

    QString caFile() const { return m_dir.filePath(QStringLiteral("ca.pem")); }
    QString certificateFile() const { return m_dir.filePath(QStringLiteral("server.pem")); }
    QString keyFile() const { return m_dir.filePath(QStringLiteral("server.key")); }

  private:
    QTemporaryDir m_dir;
};

} // namespace velmora::test
