// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/update/UpdateSettings.h"

#include <QSettings>

#include "app/update/BuildInfo.h"

namespace velmora::updatesettings {

namespace {

std::optional<std::string> storedText(const QString& key) {
    const QVariant stored = QSettings().value(key);
    if (stored.typeId() != QMetaType::QString) return std::nullopt;
    return stored.toString().toStdString();
}

} // namespace

bool automaticChecks() {
    const QVariant stored = QSettings().value(QStringLiteral("updateAutoCheck"));
    // A Boolean set in this run, or "false" as the settings file keeps it.
    if (stored.typeId() == QMetaType::Bool) return stored.toBool();
    return !(stored.typeId() == QMetaType::QString && stored.toString() == QStringLiteral("false"));
}

void setAutomaticChecks(bool on) {
    QSettings().setValue(QStringLiteral("updateAutoCheck"), on);
}

double lastCheck() {
    bool readable = false;
    const double seconds = QSettings().value(QStringLiteral("updateLastCheck")).toDouble(&readable);
    return readable ? seconds : 0;
}

void setLastCheck(double secondsSince1970) {
    QSettings().setValue(QStringLiteral("updateLastCheck"), secondsSince1970);
}

std::optional<std::string> feed() {
    return storedText(QStringLiteral("UpdateFeed"));
}

std::string publicKey() {
    return storedText(QStringLiteral("UpdatePublicKey")).value_or(buildinfo::updatePublicKey());
}

} // namespace velmora::updatesettings
