// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/update/UpdateSheetContent.h"

#include <charconv>

namespace velmora {

// Turns an UpdatePhase into the texts and buttons of the sheet, without touching widgets or
// keeping state. updateSheetContent() marks which button answers Escape and which answers Return,
// and the two lookups here find the first enabled one so marked. Because keys resolve through the
// button list, a phase without buttons ignores both keys.
std::optional<UpdateSheetAction> UpdateSheetContent::escapeAction() const {
    for (const auto& button : buttons)
        if (button.escape && button.enabled) return button.action;
    return std::nullopt;
}

std::optional<UpdateSheetAction> UpdateSheetContent::returnAction() const {
    for (const auto& button : buttons)
        if (button.isDefault && button.enabled) return button.action;
    return std::nullopt;
}

// 12345678 bytes become 12.345678, then "12.3", then "12,3". The longest 64-bit value needs 13
// digits before the point, so 32 characters are enough and the conversion's error code is not
// looked at.
QString megabytesText(std::int64_t bytes) {
    char text[32];
    // to_chars is locale-independent, unlike printf and QString::number's callers.
    const auto end = std::to_chars(text, text + sizeof text, static_cast<double>(bytes) / 1'000'000.0,
                                   std::chars_format::fixed, 1);
    QString result = QString::fromLatin1(text, static_cast<qsizetype>(end.ptr - text));
    return result.replace(QLatin1Char('.'), QLatin1Char(','));
}

UpdateSheetContent updateSheetContent(const UpdatePhase& phase, const QString& currentVersion,
                                      bool pageAvailable) {
    using Kind = UpdatePhase::Kind;
    // The flags after the title are prominent, escape, isDefault and, where given, enabled. Close
    // answers Return but not Escape.
    const UpdateSheetButton closeButton{UpdateSheetAction::close, QStringLiteral("Đóng"), true, false, true};
    const UpdateSheetButton cancelButton{UpdateSheetAction::cancel, QStringLiteral("Huỷ"), false, true,
                                         false};
    // Empty in the phases without a release, whose cases do not use it.
    const QString version = phase.release() ? QString::fromStdString(phase.release()->version) : QString();

    UpdateSheetContent content;
    switch (phase.kind()) {
    case Kind::idle:
    // An idle phase looks like a running check, so the sheet has something to draw in either
    // state.
    case Kind::checking:
        content.title = QStringLiteral("Đang kiểm tra…");
        content.showsProgress = true;
        content.buttons = {cancelButton};
        break;
    case Kind::available:
        content.title = QStringLiteral("Có bản mới ") + version;
        content.detail = QStringLiteral("Đang dùng ") + currentVersion + QStringLiteral(" · ") +
                         megabytesText(phase.release()->size) + QStringLiteral(" MB");
        for (const auto& note : phase.release()->notes)
            content.notes << QStringLiteral("• ") + QString::fromStdString(note);
        content.buttons = {{UpdateSheetAction::later, QStringLiteral("Để sau"), false, true, false},
                           {UpdateSheetAction::install, QStringLiteral("Cài bản mới"), true, false, true}};
        break;
    case Kind::downloading:
        content.title = QStringLiteral("Đang tải bản ") + version;
        content.showsProgress = true;
        content.buttons = {cancelButton};
        break;
    // No buttons here: the bundle is being replaced, and that step is not stopped halfway.
    case Kind::installing:
        content.title = QStringLiteral("Đang cài bản ") + version;
        content.showsProgress = true;
        break;
    case Kind::failed:
        content.title = QStringLiteral("Chưa cập nhật được");
        content.detail = phase.text();
        // The page button stays visible but disabled without a page, and neither button takes
        // Escape in this phase.
        content.buttons = {
            {UpdateSheetAction::openPage, QStringLiteral("Mở trang tải"), false, false, false, pageAvailable},
            closeButton};
        break;
    case Kind::upToDate:
        content.title = QStringLiteral("Đang dùng bản mới nhất");
        content.detail = QStringLiteral("Phiên bản ") + currentVersion;
        content.buttons = {closeButton};
        break;
    }
    return content;
}

} // namespace velmora
