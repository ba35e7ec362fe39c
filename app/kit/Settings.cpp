// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/kit/Settings.h"

#include <cmath>

#include <QDir>
#include <QStandardPaths>

namespace velmora {

namespace {

// The same value, also after a round trip through the file (which stores text).
bool sameValue(const QVariant& stored, const QVariant& value) {
    if (stored == value) return true;
    // Text is compared only across types: a stored "true" read from the file matches the bool
    // true, while two values of one type have already been found different.
    return stored.typeId() != value.typeId() && stored.canConvert<QString>() && value.canConvert<QString>() &&
           stored.toString() == value.toString();
}

} // namespace

Settings::Settings(QObject* parent) : Settings(defaultFileName(), parent) {}

Settings::Settings(const QString& fileName, QObject* parent)
    : QObject(parent), m_store(fileName, QSettings::IniFormat) {}

QString Settings::defaultFileName() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(folder).filePath(QStringLiteral("Velmora/Velmora.conf"));
}

bool Settings::contains(const QString& key) const {
    return m_store.contains(key);
}

QVariant Settings::value(const QString& key, const QVariant& fallback) const {
    return m_store.value(key, fallback);
}

bool Settings::boolValue(const QString& key, bool fallback) const {
    const QVariant stored = m_store.value(key);
    // A value set in this run is still a bool; one read from the INI file is text. The text must
    // match exactly, so "True" or "yes" gives the fallback.
    if (stored.typeId() == QMetaType::Bool) return stored.toBool();
    if (stored.typeId() != QMetaType::QString) return fallback;
    const QString text = stored.toString();
    if (text == QLatin1String("true") || text == QLatin1String("1")) return true;
    if (text == QLatin1String("false") || text == QLatin1String("0")) return false;
    return fallback;
}

double Settings::doubleValue(const QString& key, double fallback) const {
    bool ok = false;
    const double number = m_store.value(key).toDouble(&ok);
    // Text such as "nan" or "inf" converts successfully, so the number must also be finite. A
    // missing key fails the conversion.
    return ok && std::isfinite(number) ? number : fallback;
}

QString Settings::stringValue(const QString& key, const QString& fallback) const {
    const QVariant stored = m_store.value(key);
    // A stored empty string counts as a value and is returned; the fallback is for a missing key
    // or a type without a text form.
    return stored.isValid() && stored.canConvert<QString>() ? stored.toString() : fallback;
}

void Settings::setValue(const QString& key, const QVariant& value) {
    // An equal value causes no write and no signal, so a listener of changed() that sets the same
    // value again does not loop.
    if (m_store.contains(key) && sameValue(m_store.value(key), value)) return;
    m_store.setValue(key, value);
    m_store.sync();
    emit changed(key);
}

void Settings::remove(const QString& key) {
    if (!m_store.contains(key)) return;
    m_store.remove(key);
    // Synced before the signal, so listeners run after the write has been attempted.
    m_store.sync();
    emit changed(key);
}

} // namespace velmora
