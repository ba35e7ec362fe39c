// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/testing/YCbCrEncoder.h"

#include <array>
#include <string>

#include "engine/media/detail/VideoEncoder.h"

namespace slideengine {

// Holds the video encoder and a fixed set of frames allocated by it, which callers fill through
// plane pointers and submit by slot index. The encoder is declared before the frames because the
// constructor makes them with it.
struct YCbCrEncoder::Impl {
    Impl(const std::filesystem::path& path, const VideoSettings& settings) : encoder(path, settings) {
        for (auto& f : frames)
            f = encoder.makeFrame();
    }
    VideoEncoder encoder;
    std::array<ff::FramePtr, slotCount> frames;
};

YCbCrEncoder::YCbCrEncoder(const std::filesystem::path& path, const VideoSettings& settings)
    : m_impl(std::make_unique<Impl>(path, settings)) {}

YCbCrEncoder::~YCbCrEncoder() = default;

YCbCrPlanes YCbCrEncoder::slot(int index) {
    AVFrame* f = m_impl->frames.at(static_cast<std::size_t>(index)).get();
    // As the export does: the encoder may still hold a reference to the buffers.
    ff::check(av_frame_make_writable(f), "av_frame_make_writable", "slot " + std::to_string(index));
    return {f->data[0], f->linesize[0], f->data[1], f->linesize[1], f->data[2], f->linesize[2]};
}

void YCbCrEncoder::encode(int index, std::int64_t frame) {
    m_impl->encoder.encode(m_impl->frames.at(static_cast<std::size_t>(index)).get(), frame);
}

void YCbCrEncoder::finish() {
    m_impl->encoder.finish();
}

} // namespace slideengine
