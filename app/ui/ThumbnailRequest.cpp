// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/ThumbnailRequest.h"

#include <algorithm>

#include <QImageReader>
#include <QString>

#include "app/model/BackgroundTask.h"
#include "engine/util/FileUrl.h"

namespace velmora {

void requestThumbnail(QObject* receiver, const std::string& url, int maxPixels,
                      std::function<void(QImage)> done) {
    runInBackground(
        receiver,
        [url, maxPixels] {
            const auto path = slideengine::localPathFromUrl(url);
            if (!path) return QImage();
            QImageReader reader(QString::fromStdString(path->string()));
            reader.setAutoTransform(true);
            QSize size = reader.size();
            if (size.isValid() && std::max(size.width(), size.height()) > maxPixels) {
                size.scale(maxPixels, maxPixels, Qt::KeepAspectRatio);
                reader.setScaledSize(size);
            }
            return reader.read();
        },
        [done = std::move(done)](QImage image) { done(std::move(image)); });
}

} // namespace velmora
