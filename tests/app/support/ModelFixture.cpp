// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/app/support/ModelFixture.h"

#include "engine/util/FileUrl.h"

namespace velmora::test {

// Builds one model on the fixture's own clock, desktop and player, which are declared before it
// and so outlive it. The store is moved into its member first, because environment() reads it
// while the model is being made. addPhotos() names files by letter, and order() reads those
// letters back from the urls.
ModelFixture::ModelFixture(AutosaveWriter::Store autosaveStore)
    : m_autosaveStore(std::move(autosaveStore)), m_model(std::make_unique<AppModel>(environment())) {}

ModelFixture::~ModelFixture() = default;

ModelEnvironment ModelFixture::environment() {
    return ModelEnvironment{desktop, clock, clock, player, {}, m_autosaveStore};
}

std::vector<slideengine::Uuid> ModelFixture::addPhotos(const std::string& letters) {
    std::vector<SlideItem> items = m_model->items();
    std::vector<slideengine::Uuid> ids;
    for (const char letter : letters) {
        items.push_back(SlideItem::make(photo(std::string(1, letter) + ".jpg")));
        ids.push_back(items.back().id);
    }
    m_model->setItems(std::move(items));
    return ids;
}

slideengine::ImageInfo photo(const std::string& name, double width, double height) {
    slideengine::ImageInfo info;
    info.url = slideengine::fileUrlFromPath("/photos/" + name);
    info.pixelSize = slideengine::Size{width, height};
    return info;
}

std::string order(const AppModel& model) {
    std::string letters;
    for (const auto& item : model.items()) {
        // "/photos/B.jpg" gives the B after the last slash. A url without a slash gives its first
        // character, as npos + 1 wraps to 0.
        const auto slash = item.info.url.find_last_of('/');
        letters += item.info.url.at(slash + 1);
    }
    return letters;
}

} // namespace velmora::test
