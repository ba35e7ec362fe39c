// SPDX-License-Identifier: GPL-3.0-or-later
// A photo decoded small off the main thread, for the inspectors' headers. Only local
// file URLs are read; anything else, or a file that does not decode, gives a null image.
#pragma once

#include <functional>
#include <string>

#include <QImage>

class QObject;

namespace velmora {

// done runs on the main thread unless receiver is gone by then. The image's longer
// side is at most maxPixels.
void requestThumbnail(QObject* receiver, const std::string& url, int maxPixels,
                      std::function<void(QImage)> done);

} // namespace velmora
