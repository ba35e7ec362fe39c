// SPDX-License-Identifier: GPL-3.0-or-later
// The one MP4 muxer setup of the engine: a file written through FFmpeg's file
// protocol, with the movie header moved to the front when it is finished
// (+faststart) and the colour box written. Private: includes FFmpeg.
//
// Order of use: build, add the streams (asking needsGlobalHeader() before an
// encoder is opened), open(), write() packets, finish(). Every failure throws
// MediaError with the file's name; the file is not removed here.
#pragma once

#include <filesystem>

#include "engine/media/detail/FFmpeg.h"

namespace slideengine::media {

class Mp4Output {
  public:
    explicit Mp4Output(const std::filesystem::path& path);

    // Encoders feeding this muxer must put their parameter sets in extradata.
    bool needsGlobalHeader() const;
    AVStream* addStream();
    // Creates the file and writes the header.
    void open();
    // av_interleaved_write_frame: the packet's reference is taken in every case.
    void write(AVPacket* packet);
    // Writes the trailer (moving the header to the front) and closes the file;
    // a failed close is a failed file.
    void finish();

    AVFormatContext* context() const { return m_output.get(); }

  private:
    std::filesystem::path m_path;
    std::string m_url;
    ff::OutputPtr m_output;
};

} // namespace slideengine::media
