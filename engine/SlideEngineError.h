// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's one error type. Every case carries the Vietnamese text the
// application shows to the user as it is.
#pragma once

#include <stdexcept>
#include <string>

#include "engine/media/FailureReason.h"

namespace slideengine {

class SlideEngineError : public std::runtime_error {
public:
    enum class Kind { cannotLoadImage, renderFailed, writerFailed, noAudioTrack, noImages, cancelled };

    // url is the photo's or music file's URL string; its local path goes into the text.
    static SlideEngineError cannotLoadImage(const std::string& url);
    // With why, after the path: "Không đọc được ảnh: /a/b.jpg (file rỗng)".
    static SlideEngineError cannotLoadImage(const std::string& url, FailureReason reason);
    static SlideEngineError renderFailed(const std::string& text);
    static SlideEngineError writerFailed(const std::string& text);
    static SlideEngineError noAudioTrack(const std::string& url);
    static SlideEngineError noImages();
    static SlideEngineError cancelled();

    Kind kind() const { return m_kind; }
    // The payload: a URL string for cannotLoadImage and noAudioTrack, the text for
    // renderFailed and writerFailed, empty otherwise.
    const std::string& payload() const { return m_payload; }
    // The user-facing Vietnamese text, e.g. "Không đọc được ảnh: /a/b.jpg".
    std::string description() const { return what(); }

private:
    SlideEngineError(Kind kind, std::string payload, const std::string& description);

    Kind m_kind;
    std::string m_payload;
};

} // namespace slideengine
