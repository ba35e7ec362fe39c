// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/SlideEngineError.h"

#include <gtest/gtest.h>

using slideengine::SlideEngineError;

// Builds one error through each factory in the table and checks its kind and its exact
// description, with file URLs shown as plain local paths and the text of render and writer
// failures appended unchanged.
TEST(SlideEngineError, DescriptionsAreTheUserFacingTexts) {
    struct Case { SlideEngineError error; SlideEngineError::Kind kind; const char* text; };
    // The first row covers percent-decoding: %E1%BA%A3 holds the three UTF-8 bytes of one letter,
    // and %20 a space.
    const Case cases[] = {
        {SlideEngineError::cannotLoadImage("file:///tmp/%E1%BA%A3nh%201.jpg"),
         SlideEngineError::Kind::cannotLoadImage, "Không đọc được ảnh: /tmp/ảnh 1.jpg"},
        {SlideEngineError::renderFailed("lanczos"), SlideEngineError::Kind::renderFailed, "Lỗi render: lanczos"},
        {SlideEngineError::writerFailed("x"), SlideEngineError::Kind::writerFailed, "Lỗi ghi video: x"},
        {SlideEngineError::noAudioTrack("file:///m/a.wav"), SlideEngineError::Kind::noAudioTrack,
         "File nhạc không có audio track: /m/a.wav"},
        {SlideEngineError::noImages(), SlideEngineError::Kind::noImages, "Không có ảnh hợp lệ"},
        {SlideEngineError::cancelled(), SlideEngineError::Kind::cancelled, "Đã huỷ"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.error.kind(), c.kind);
        EXPECT_EQ(c.error.description(), c.text);
    }
}
