// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/update/UpdatePhase.h"

#include <utility>

namespace velmora {

// Builds phases through named factories over a private constructor, which keeps kind and payload
// in step: available, downloading and installing carry a release, failed carries a text, and
// checking and upToDate carry neither. Code that dereferences release() after looking at the kind
// depends on this pairing.
UpdatePhase::UpdatePhase(Kind kind, std::optional<slideengine::AppRelease> release, QString text)
    : m_kind(kind), m_release(std::move(release)), m_text(std::move(text)) {}

UpdatePhase UpdatePhase::available(slideengine::AppRelease release) {
    return {Kind::available, std::move(release), {}};
}
UpdatePhase UpdatePhase::downloading(slideengine::AppRelease release) {
    return {Kind::downloading, std::move(release), {}};
}
UpdatePhase UpdatePhase::installing(slideengine::AppRelease release) {
    return {Kind::installing, std::move(release), {}};
}
UpdatePhase UpdatePhase::failed(QString text) {
    return {Kind::failed, std::nullopt, std::move(text)};
}
UpdatePhase UpdatePhase::checking() {
    return {Kind::checking, std::nullopt, {}};
}
UpdatePhase UpdatePhase::upToDate() {
    return {Kind::upToDate, std::nullopt, {}};
}

} // namespace velmora
