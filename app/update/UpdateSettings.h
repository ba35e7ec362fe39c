// SPDX-License-Identifier: GPL-3.0-or-later
// The self-update's user settings (main thread).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QString>
#include <QVariant>

namespace velmora {

// The store the updater keeps its settings in: the application's one settings
// object, so a write is announced to every view showing it. Without functions, the
// application's default QSettings.
struct UpdateSettingsStore {
    std::function<QVariant(const QString& key)> read = {};
    std::function<void(const QString& key, const QVariant& value)> write = {};

    QVariant value(const QString& key) const;
    void setValue(const QString& key, const QVariant& value) const;
};

} // namespace velmora

namespace velmora::updatesettings {

// "updateAutoCheck": off only when a false is stored; absent or anything else is on.
bool automaticChecks(const UpdateSettingsStore& store);
void setAutomaticChecks(const UpdateSettingsStore& store, bool on);

// "updateLastCheck": seconds since 1970 of the last feed read and decoded; 0 when absent.
double lastCheck(const UpdateSettingsStore& store);
void setLastCheck(const UpdateSettingsStore& store, double secondsSince1970);

// "UpdateFeed": the text stored by hand, if it is text.
std::optional<std::string> feed(const UpdateSettingsStore& store);

// "UpdatePublicKey": the stored text, else the build's default (empty by default).
std::string publicKey(const UpdateSettingsStore& store);

} // namespace velmora::updatesettings
