// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a sample project to look at the windows with: the six synthetic photos,
// a music file, a title on the first slide and a logo, saved as a project file.
//
//   velmora-sample-project FOLDER
//
// FOLDER receives photos/, music.wav, logo.png and "Mẫu.velmora"; open the project
// with `velmora --project "FOLDER/Mẫu.velmora" --no-autosave`.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include <QCoreApplication>

#include "app/model/AppModel.h"
#include "app/model/Clock.h"
#include "app/model/HeadlessDesktop.h"
#include "app/model/TimerScheduler.h"
#include "app/shell/NoPreviewPlayer.h"
#include "engine/image/ImageLoader.h"
#include "engine/model/TextLayer.h"
#include "engine/render/core/PngWriter.h"
#include "engine/testing/TestAssetGenerator.h"
#include "engine/util/FileUrl.h"

using namespace velmora;
namespace se = slideengine;

namespace {

// A round badge with a transparent surround, so the logo shows its alpha.
void writeLogo(const std::filesystem::path& file) {
    const int size = 256;
    se::Image8 logo(size, size);
    for (int y = 0; y < size; ++y) {
        std::uint8_t* row = logo.row(y);
        for (int x = 0; x < size; ++x) {
            const double dx = x - size / 2.0 + 0.5, dy = y - size / 2.0 + 0.5;
            const bool inside = dx * dx + dy * dy < (size / 2.0 - 8) * (size / 2.0 - 8);
            row[x * 4 + 0] = 240;
            row[x * 4 + 1] = static_cast<std::uint8_t>(inside ? 180 : 0);
            row[x * 4 + 2] = static_cast<std::uint8_t>(inside ? 60 : 0);
            row[x * 4 + 3] = static_cast<std::uint8_t>(inside ? 255 : 0);
        }
    }
    se::writePng(logo, file.string());
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    try {
        const auto folder = std::filesystem::absolute(argv[1]).lexically_normal();
        std::filesystem::create_directories(folder / "photos");
        const auto urls = se::TestAssetGenerator::generateImages(se::fileUrlFromPath(folder / "photos"));
        const std::string music = se::fileUrlFromPath(folder / "music.wav");
        se::TestAssetGenerator::generateMusic(music, 30);
        writeLogo(folder / "logo.png");

        SystemClock clock;
        TimerScheduler scheduler;
        HeadlessDesktop desktop;
        NoPreviewPlayer player;
        AppModel model(ModelEnvironment{desktop, clock, scheduler, player});
        model.setAutosaveEnabled(false);
        std::vector<se::ImageInfo> infos;
        for (const auto& url : urls)
            if (auto info = se::ImageLoader::info(url)) infos.push_back(*info);
        model.insert(infos);
        if (model.items().empty()) throw std::runtime_error("no photo could be read");
        model.addText(se::TextLayer::title("Đám cưới Lan & Minh"), model.items().front().id);
        model.setLogo(se::fileUrlFromPath(folder / "logo.png"));
        model.setMusic(music);
        const auto project = folder / "Mẫu.velmora";
        model.write(se::fileUrlFromPath(project));
        if (model.statusMessage()) throw std::runtime_error(model.statusMessage()->toStdString());
        std::printf("%s\n", project.c_str());
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
        return 1;
    }
}
