// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/Updater.h"

#include <QDateTime>

#include "app/kit/Settings.h"
#include "app/ui/SettingKeys.h"

#ifndef VELMORA_UPDATE_HOST
#define VELMORA_UPDATE_HOST ""
#endif

namespace velmora {

namespace {

// One day, 24 × 60 × 60 seconds, in the same unit as the epoch time it is compared with.
constexpr qint64 kSecondsBetweenChecks = 86400;

} // namespace

Updater::Updater(Settings& settings, QObject* parent) : QObject(parent), m_settings(settings) {}

QUrl Updater::page() {
    const QString host = QStringLiteral(VELMORA_UPDATE_HOST);
    if (host.isEmpty()) return {};
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(host);
    url.setPath(QStringLiteral("/velmora"));
    return url.isValid() ? url : QUrl();
}

void Updater::checkAutomatically() {
    if (!m_settings.boolValue(SettingKey::updateAutoCheck, true)) return;
    if (m_phase == Phase::checking) return;
    // With no stored time the fallback is 0, the epoch itself, so the gap to now is far more than
    // a day and the check runs.
    const double last = m_settings.doubleValue(SettingKey::updateLastCheck, 0);
    const double now = static_cast<double>(QDateTime::currentSecsSinceEpoch());
    // Strictly more than a day: a gap of exactly 86400 seconds does not check yet.
    if (now - last > kSecondsBetweenChecks) check(true);
}

void Updater::check(bool silent) {
    // Announced before the sheet is asked for, so a slot on showSheetChanged finds the phase at
    // checking, not at an earlier result.
    setPhase(Phase::checking);
    if (!silent) setShowSheet(true);
    // No feed is read in this build; a silent check that fails shows nothing.
    setPhase(Phase::failed, QStringLiteral("Bản này chưa kiểm tra được bản mới."));
}

void Updater::close() {
    if (m_phase == Phase::checking) setPhase(Phase::idle);
    setShowSheet(false);
}

void Updater::setPhase(Phase phase, QString failure) {
    // The same phase with another failure text still counts as a change.
    if (m_phase == phase && m_failure == failure) return;
    m_phase = phase;
    m_failure = std::move(failure);
    emit phaseChanged();
}

void Updater::setShowSheet(bool show) {
    if (m_showSheet == show) return;
    m_showSheet = show;
    emit showSheetChanged();
}

} // namespace velmora
