// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ExportFixture.h"

#include <stdexcept>

#include "engine/ProjectBuilder.h"
#include "engine/image/ImageLoader.h"
#include "engine/model/Preset.h"
#include "tests/support/TestAssets.h"

namespace velmora::test {

// Builds a Project from the first generated photos and a spec, and provides the helpers that
// redirect TMPDIR and list files by prefix. Photo details, render settings and optional music are
// gathered first and then handed to ProjectBuilder with the "classic" preset. The redirection
// changes the environment of the whole process, so nested objects must end in reverse order.
slideengine::Project makeExportProject(const ExportProject& spec) {
    using namespace slideengine;
    std::vector<ImageInfo> infos;
    const auto& photos = testPhotos();
    for (int i = 0; i < spec.photos; ++i) {
        // Asking for more photos than were generated throws here, which also keeps the index in
        // the error message within range.
        auto info = ImageLoader::info(photos.urls.at(static_cast<size_t>(i)));
        if (!info) throw std::runtime_error("cannot read " + photos.urls[static_cast<size_t>(i)]);
        infos.push_back(*info);
    }
    RenderSettings settings;
    settings.width = spec.width;
    settings.height = spec.height;
    settings.fps = spec.fps;
    settings.codec = spec.codec;
    std::optional<MusicTrack> music;
    // The fades belong to the track, so they have no effect without musicSeconds.
    if (spec.musicSeconds) {
        MusicTrack m;
        m.url = testMusicUrl(*spec.musicSeconds);
        m.loop = true;
        m.fadeIn = spec.fadeIn;
        m.fadeOut = spec.fadeOut;
        music = m;
    }
    return ProjectBuilder::build(infos, *Preset::named("classic"), settings, spec.slideDuration,
                                 spec.transitionDuration, music, 1, "export test");
}

ScopedTempFolder::ScopedTempFolder(const std::filesystem::path& folder) {
    // The value is copied before setenv, which may invalidate the pointer. An empty m_old means
    // the variable was unset, and the destructor then unsets it again.
    if (const char* old = std::getenv("TMPDIR")) m_old = old;
    setenv("TMPDIR", folder.c_str(), 1);
}

ScopedTempFolder::~ScopedTempFolder() {
    if (m_old)
        setenv("TMPDIR", m_old->c_str(), 1);
    else
        unsetenv("TMPDIR");
}

std::vector<std::string> filesStartingWith(const std::filesystem::path& folder, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        // Searching backwards from position 0 can match only at the start of the name.
        if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    return names;
}

} // namespace velmora::test
