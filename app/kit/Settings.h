// SPDX-License-Identifier: GPL-3.0-or-later
// The user's settings: one store for the whole application, shared by every view
// that keeps a setting. A write goes to disk at once and is announced by key, so
// two views showing the same setting stay in step.
#pragma once

#include <QObject>
#include <QSettings>
#include <QString>
#include <QVariant>

namespace velmora {

class Settings final : public QObject {
    Q_OBJECT

  public:
    // The settings file of the signed-in user: "<config folder>/Velmora/Velmora.conf".
    explicit Settings(QObject* parent = nullptr);
    // Settings kept in a file of the caller's choice (an INI file).
    explicit Settings(const QString& fileName, QObject* parent = nullptr);

    static QString defaultFileName();
    QString fileName() const { return m_store.fileName(); }
    // The store itself, for readers that take a QSettings (the caption suggestions);
    // writes go through setValue so that they are announced.
    QSettings& store() { return m_store; }

    bool contains(const QString& key) const;
    QVariant value(const QString& key, const QVariant& fallback = {}) const;
    // A stored true or false (also written as "true", "false", "1" or "0"); anything
    // else, or nothing, gives the fallback.
    bool boolValue(const QString& key, bool fallback) const;
    // A stored finite number; anything else gives the fallback.
    double doubleValue(const QString& key, double fallback) const;
    QString stringValue(const QString& key, const QString& fallback = {}) const;

    // Stores and writes the file; changed(key) follows when the stored value differs.
    void setValue(const QString& key, const QVariant& value);
    void remove(const QString& key);

  signals:
    void changed(const QString& key);

  private:
    QSettings m_store;
};

} // namespace velmora
