// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include <QString>

#include "engine/update/AppRelease.h"

namespace velmora {

// What the updater is doing or found; the update sheet is drawn from it alone.
// Two phases are equal when their kinds and payloads are.
class UpdatePhase {
  public:
    enum class Kind { available, downloading, installing, failed, idle, checking, upToDate };

    UpdatePhase() = default; // idle
    static UpdatePhase available(slideengine::AppRelease release);
    static UpdatePhase downloading(slideengine::AppRelease release);
    static UpdatePhase installing(slideengine::AppRelease release);
    static UpdatePhase failed(QString text);
    static UpdatePhase idle() { return {}; }
    static UpdatePhase checking();
    static UpdatePhase upToDate();

    Kind kind() const { return m_kind; }
    // The release of available, downloading and installing; null otherwise.
    const slideengine::AppRelease* release() const { return m_release ? &*m_release : nullptr; }
    // The reason of failed; empty otherwise.
    const QString& text() const { return m_text; }

    friend bool operator==(const UpdatePhase&, const UpdatePhase&) = default;

  private:
    UpdatePhase(Kind kind, std::optional<slideengine::AppRelease> release, QString text);

    Kind m_kind = Kind::idle;
    std::optional<slideengine::AppRelease> m_release;
    QString m_text;
};

} // namespace velmora
