// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/app/support/MediaFiles.h"

#include <stdexcept>

#include <QCoreApplication>
#include <QImage>
#include <QThreadPool>

#include "engine/util/FileUrl.h"

namespace velmora::test {

void writeJpeg(const std::filesystem::path& path, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(200, 120, 40));
    if (!image.save(QString::fromStdString(path.string()), "JPG"))
        throw std::runtime_error("cannot write " + path.string());
}

std::string urlOf(const std::filesystem::path& path) {
    return slideengine::fileUrlFromPath(std::filesystem::absolute(path));
}

void finishBackgroundWork() {
    // Each round lets one step of a chain finish and start the next.
    for (int round = 0; round < 10; ++round) {
        QThreadPool::globalInstance()->waitForDone(30000);
        QCoreApplication::sendPostedEvents();
    }
}

} // namespace velmora::test
