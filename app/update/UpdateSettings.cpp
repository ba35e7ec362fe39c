// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/update/UpdateSettings.h"

#include <QSettings>

#include "app/update/BuildInfo.h"

namespace velmora {

// Reads and writes the updater's settings through an UpdateSettingsStore, which uses its own
// functions or falls back to the default QSettings. Reading and writing choose separately, so a
// store should set both functions or neither. The typed accessors below decide what a missing or
// oddly typed value means.
QVariant UpdateSettingsStore::value(const QString& key) const {
    return read ? read(key) : QSettings().value(key);
}

void UpdateSettingsStore::setValue(const QString& key, const QVariant& value) const {
    if (write)
        write(key, value);
    else
        QSettings().setValue(key, value);
}

} // namespace velmora

namespace velmora::updatesettings {

namespace {

std::optional<std::string> storedText(const UpdateSettingsStore& store, const QString& key) {
    const QVariant stored = store.value(key);
    if (stored.typeId() != QMetaType::QString) return std::nullopt;
    return stored.toString().toStdString();
}

} // namespace

bool automaticChecks(const UpdateSettingsStore& store) {
    const QVariant stored = store.value(QStringLiteral("updateAutoCheck"));
    // A Boolean set in this run, or "false" as the settings file keeps it.
    if (stored.typeId() == QMetaType::Bool) return stored.toBool();
    // Absent, "0" or "False" all leave checks on; just the exact text "false" turns them off.
    return !(stored.typeId() == QMetaType::QString && stored.toString() == QStringLiteral("false"));
}

void setAutomaticChecks(const UpdateSettingsStore& store, bool on) {
    store.setValue(QStringLiteral("updateAutoCheck"), on);
}

double lastCheck(const UpdateSettingsStore& store) {
    bool readable = false;
    const double seconds = store.value(QStringLiteral("updateLastCheck")).toDouble(&readable);
    // Text that is no number counts as 0, so the next automatic check is due at once.
    return readable ? seconds : 0;
}

void setLastCheck(const UpdateSettingsStore& store, double secondsSince1970) {
    store.setValue(QStringLiteral("updateLastCheck"), secondsSince1970);
}

std::optional<std::string> feed(const UpdateSettingsStore& store) {
    return storedText(store, QStringLiteral("UpdateFeed"));
}

std::string publicKey(const UpdateSettingsStore& store) {
    // A stored text wins even when it is empty; the build's key is used when no text is stored.
    return storedText(store, QStringLiteral("UpdatePublicKey")).value_or(buildinfo::updatePublicKey());
}

} // namespace velmora::updatesettings
