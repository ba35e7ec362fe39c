// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace velmora {

// A failure of the self-update; what() is the Vietnamese text the update sheet
// shows (UTF-8).
class UpdateError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// An archive that is not a bundle we may unpack: what() is the text the user sees,
// reason() says what was wrong, for the log and the tests.
class DamagedUpdate : public UpdateError {
  public:
    explicit DamagedUpdate(std::string reason)
        : UpdateError("Bản cập nhật bị hỏng"), m_reason(std::move(reason)) {}
    const std::string& reason() const { return m_reason; }

  private:
    std::string m_reason;
};

// The job was cancelled (by close() or a newer check); nobody is told.
class UpdateCancelled : public std::runtime_error {
  public:
    UpdateCancelled() : std::runtime_error("cancelled") {}
};

} // namespace velmora
