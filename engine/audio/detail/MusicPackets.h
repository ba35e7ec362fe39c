// SPDX-License-Identifier: GPL-3.0-or-later
// What an EncodedMusic holds, and its work file read back packet by packet.
// Private: includes FFmpeg.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/audio/EncodedMusic.h"
#include "engine/media/detail/FFmpeg.h"

namespace slideengine {

struct EncodedMusic::State {
    std::filesystem::path spool;
    MediaTime length;
    ff::ParametersPtr parameters;
    AVRational timeBase{1, 1};
    ~State();
};

// The work file's packets in the order they were encoded. Every failure throws
// MediaError with the work file's path.
class MusicPacketReader {
  public:
    explicit MusicPacketReader(const EncodedMusic::State& music);
    // The next packet into packet (its earlier content dropped); false at the end.
    bool next(AVPacket* packet);

  private:
    struct Close {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    const EncodedMusic::State& m_music;
    std::unique_ptr<std::FILE, Close> m_file;
};

} // namespace slideengine
