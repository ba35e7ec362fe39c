// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/app/support/ImportFixture.h"

#include "tests/app/support/MediaFiles.h"

namespace velmora::test {

// Builds an AppModel over the fixture's fakes, with the one manual clock serving as both time
// source and scheduler, and reduces image lists to file names for comparison.
ImportFixture::ImportFixture(Analyzer kind) {
    ModelEnvironment environment{desktop, clock, clock, player};
    if (kind == Analyzer::fake) environment.musicAnalyzer = analyzer;
    m_model = std::make_unique<AppModel>(environment);
}

ImportFixture::~ImportFixture() {
    // Must come before the wait below, since a worker still held in the fake analyzer could not
    // finish.
    analyzer->releaseAll();
    finishBackgroundWork();
}

namespace {

QString nameOf(const std::string& url) {
    return QString::fromStdString(url.substr(url.find_last_of('/') + 1));
}

} // namespace

QStringList namesOf(const std::vector<slideengine::ImageInfo>& images) {
    QStringList names;
    for (const auto& image : images)
        names << nameOf(image.url);
    return names;
}

QStringList namesOf(const std::vector<SlideItem>& items) {
    QStringList names;
    for (const auto& item : items)
        names << nameOf(item.info.url);
    return names;
}

} // namespace velmora::test
