// SPDX-License-Identifier: GPL-3.0-or-later
// The self-update controller as the window drives it: the automatic check at the
// first show, the manual check from the menu, and the wish to show its sheet. This
// build reads no release feed yet: every check ends in `failed`.
//
// Threads: the main thread only.
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

namespace velmora {

class Settings;

class Updater final : public QObject {
    Q_OBJECT

  public:
    enum class Phase { idle, checking, failed };

    explicit Updater(Settings& settings, QObject* parent = nullptr);

    Phase phase() const { return m_phase; }
    // Why the last check failed; empty unless the phase is failed.
    const QString& failure() const { return m_failure; }
    // The update sheet is wanted. Only the updater sets it; the window only reads it.
    bool showSheet() const { return m_showSheet; }

    // At most one silent check a day, unless the person turned automatic checks off.
    void checkAutomatically();
    // A check of the release feed; one that is not silent shows the sheet at once.
    void check(bool silent);
    // Stops what runs and hides the sheet.
    void close();

    // The product's web page, "https://<update host>/velmora"; not valid when the build
    // names no update host.
    static QUrl page();

  signals:
    void phaseChanged();
    void showSheetChanged();

  private:
    void setPhase(Phase phase, QString failure = {});
    void setShowSheet(bool show);

    Settings& m_settings;
    Phase m_phase = Phase::idle;
    QString m_failure;
    bool m_showSheet = false;
};

} // namespace velmora
