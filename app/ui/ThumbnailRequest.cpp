// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/ThumbnailRequest.h"

#include "app/model/BackgroundTask.h"
#include "engine/image/ImageLoader.h"

namespace velmora {

// Decodes a photo on a background task and passes the result to done, with a null image when the
// loader returns nothing or an empty picture.
void requestThumbnail(QObject* receiver, const std::string& url, int maxPixels,
                      std::function<void(QImage)> done) {
    runInBackground(
        receiver,
        [url, maxPixels] {
            // The engine's decoder: every photo type it lists, upright and in sRGB.
            const auto decoded = slideengine::ImageLoader::loadDownsampled(url, maxPixels);
            if (!decoded || decoded->empty()) return QImage();
            // This QImage merely borrows the decoder's pixel buffer, which dies with decoded, so
            // the copy must be made before returning.
            return QImage(decoded->pixels.data(), decoded->width, decoded->height, decoded->width * 4,
                          QImage::Format_RGBA8888)
                .copy();
        },
        [done = std::move(done)](QImage image) { done(std::move(image)); });
}

} // namespace velmora
