// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/model/ApplicationIdentity.h"

#include <QCoreApplication>

namespace velmora {

void setApplicationIdentity() {
    QCoreApplication::setApplicationName(QStringLiteral("Velmora"));
    // An organization name would add a folder level above the application's.
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setOrganizationDomain(QString());
}

} // namespace velmora
