// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/SlideEngineError.h"

#include "engine/util/FileUrl.h"

namespace slideengine {

namespace {

// The path of a file URL as plain text; anything else is shown as it was given.
std::string pathText(const std::string& url) {
    // Without a local path the URL itself is shown, so the message still names the item that
    // failed.
    if (auto path = localPathFromUrl(url)) return path->string();
    return url;
}

} // namespace

// The payload keeps the raw URL or text, while the description is the finished sentence, handed to
// runtime_error and so returned by what(). The factories below return braced lists, which would
// not compile if this constructor were explicit.
SlideEngineError::SlideEngineError(Kind kind, std::string payload, const std::string& description)
    : std::runtime_error(description), m_kind(kind), m_payload(std::move(payload)) {}

SlideEngineError SlideEngineError::cannotLoadImage(const std::string& url) {
    return {Kind::cannotLoadImage, url, "Không đọc được ảnh: " + pathText(url)};
}

// Same kind and payload as the overload without a reason; only the description differs, ending in
// the reason in brackets.
SlideEngineError SlideEngineError::cannotLoadImage(const std::string& url, FailureReason reason) {
    return {Kind::cannotLoadImage, url,
            "Không đọc được ảnh: " + pathText(url) + " (" + std::string(reasonText(reason)) + ")"};
}

SlideEngineError SlideEngineError::renderFailed(const std::string& text) {
    return {Kind::renderFailed, text, "Lỗi render: " + text};
}

SlideEngineError SlideEngineError::writerFailed(const std::string& text) {
    return {Kind::writerFailed, text, "Lỗi ghi video: " + text};
}

SlideEngineError SlideEngineError::noAudioTrack(const std::string& url) {
    return {Kind::noAudioTrack, url, "File nhạc không có audio track: " + pathText(url)};
}

// No single file is at fault here, so the payload stays empty.
SlideEngineError SlideEngineError::noImages() { return {Kind::noImages, {}, "Không có ảnh hợp lệ"}; }

SlideEngineError SlideEngineError::cancelled() { return {Kind::cancelled, {}, "Đã huỷ"}; }

} // namespace slideengine
