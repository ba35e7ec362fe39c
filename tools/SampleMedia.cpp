// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the synthetic sample photos and a music file into a folder, so the
// unattended export can be tried without photos of one's own.
//
//   velmora-sample-media FOLDER [MUSIC_SECONDS]
//
// FOLDER receives the six photos; the music goes to FOLDER/../music.wav so that
// the photo folder holds photos only.
#include "engine/SlideEngineError.h"
#include "engine/testing/TestAssetGenerator.h"
#include "engine/util/FileUrl.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

using namespace slideengine;

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s FOLDER [MUSIC_SECONDS]\n", argv[0]);
        return 2;
    }
    double seconds = 20.0;
    if (argc == 3) {
        char* end = nullptr;
        seconds = std::strtod(argv[2], &end);
        if (end == argv[2] || *end != '\0' || !(seconds >= 0.0 && seconds <= 3600.0)) {
            std::fprintf(stderr, "%s: MUSIC_SECONDS must be a number from 0 to 3600\n", argv[0]);
            return 2;
        }
    }
    try {
        const auto folder = std::filesystem::absolute(argv[1]).lexically_normal();
        const auto urls = TestAssetGenerator::generateImages(fileUrlFromPath(folder));
        const auto music = folder.parent_path() / "music.wav";
        TestAssetGenerator::generateMusic(fileUrlFromPath(music), seconds);
        std::printf("%zu photos in %s\nmusic: %s\n", urls.size(), folder.c_str(), music.c_str());
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
        return 1;
    }
}
