// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/app/support/WindowFixture.h"

#include <QTest>

#include "app/model/HeadlessDesktop.h"
#include "app/shell/LaunchArguments.h"
#include "app/shell/NoPreviewPlayer.h"
#include "engine/image/ImageLoader.h"
#include "engine/util/FileUrl.h"
#include "tests/support/TestAssets.h"

namespace velmora::test {

// Points the data and config folders at a temporary folder before it makes the settings and the
// app, so that neither looks in the user's own. The app gets references to the fixture's desktop,
// clock, player and settings. writeProject() builds a second model on services of its own, so
// writing a file leaves the app's model and clock alone.
WindowFixture::WindowFixture(const QStringList& arguments) {
    // Autosave, recent files and settings stay inside this fixture's folder.
    qputenv("XDG_DATA_HOME", folder.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", folder.filePath(QStringLiteral("config")).toUtf8());
    m_settings = std::make_unique<Settings>(folder.filePath(QStringLiteral("config/Velmora/Velmora.conf")));
    m_app = std::make_unique<App>(ModelEnvironment{desktop, clock, clock, player}, *m_settings,
                                  LaunchArguments::parse(arguments));
}

WindowFixture::~WindowFixture() {
    // The app goes while the services and settings it was given are still alive.
    m_app.reset();
}

bool WindowFixture::show() {
    window().show();
    window().activateWindow();
    return QTest::qWaitForWindowActive(&window());
}

std::vector<slideengine::Uuid> WindowFixture::addPhotos(int count) {
    const auto& photos = testPhotos();
    std::vector<slideengine::ImageInfo> infos;
    // Indices wrap round: with 3 test photos, slide 4 uses photo 1 again. The loader's result is
    // dereferenced, so the photos must be readable.
    for (int i = 0; i < count; ++i)
        infos.push_back(
            *slideengine::ImageLoader::info(photos.urls[static_cast<std::size_t>(i) % photos.urls.size()]));
    // Items past the old count are taken as the new ones, which relies on insert() adding at the
    // end.
    const std::size_t before = model().items().size();
    model().insert(infos);
    std::vector<slideengine::Uuid> ids;
    for (std::size_t i = before; i < model().items().size(); ++i)
        ids.push_back(model().items()[i].id);
    return ids;
}

QString WindowFixture::writeProject(const QString& name, int slides) {
    HeadlessDesktop headless;
    ManualClock otherClock;
    NoPreviewPlayer otherPlayer;
    AppModel writer(ModelEnvironment{headless, otherClock, otherClock, otherPlayer});
    // Switched off before the insert, so this passing model does not autosave into the folder the
    // app uses.
    writer.setAutosaveEnabled(false);
    const auto& photos = testPhotos();
    std::vector<slideengine::ImageInfo> infos;
    for (int i = 0; i < slides; ++i)
        infos.push_back(
            *slideengine::ImageLoader::info(photos.urls[static_cast<std::size_t>(i) % photos.urls.size()]));
    writer.insert(infos);
    const QString path = folder.filePath(name);
    writer.write(slideengine::fileUrlFromPath(path.toStdString()));
    return path;
}

void WindowFixture::pause() {
    clock.advance(std::chrono::milliseconds(1000));
}

} // namespace velmora::test
