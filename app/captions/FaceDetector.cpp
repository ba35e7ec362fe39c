// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/captions/FaceDetector.h"

#include <algorithm>
#include <map>
#include <memory>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

#ifndef VELMORA_FACE_CASCADE_DIR
// Counts faces by running a cascade over a grey, contrast-equalised copy of the picture and
// joining the overlapping hits. countFaces gets the current thread's classifier from
// classifierFor, which loads it on the first request for a folder, and hands the rectangles as
// Boxes to mergeNestedBoxes; the number of boxes left is the answer. An empty picture, an unusable
// cascade and an OpenCV exception all end as 0, so a caller can't tell them from a picture without
// faces.
#define VELMORA_FACE_CASCADE_DIR "/usr/share/opencv4/haarcascades/"
#endif

namespace velmora::FaceDetector {
namespace {

constexpr const char* kCascadeFile = "haarcascade_frontalface_alt2.xml";
// The search grows by 10 % from one face size to the next; a value nearer 1 tries more sizes and
// takes longer.
constexpr double kScaleFactor = 1.1;
// Fewer neighbours find faces on chessboards and grids.
constexpr int kMinNeighbors = 7;

// None when the file is missing or unreadable: that is remembered too.
cv::CascadeClassifier* classifierFor(const std::filesystem::path& folder) {
    // One map per thread needs no lock. Entries are never removed, so a returned pointer stays
    // valid until its thread ends.
    thread_local std::map<std::filesystem::path, std::unique_ptr<cv::CascadeClassifier>> loaded;
    auto found = loaded.find(folder);
    if (found == loaded.end()) {
        auto classifier = std::make_unique<cv::CascadeClassifier>();
        const std::filesystem::path file = folder / kCascadeFile;
        std::error_code error;
        bool ok = false;
        if (std::filesystem::is_regular_file(file, error)) {
            try {
                ok = classifier->load(file.string()) && !classifier->empty();
            } catch (const cv::Exception&) {
                ok = false;
            }
        }
        // A failed load is stored as null, so a cascade installed later is noticed only by threads
        // that have not yet asked for this folder.
        if (!ok) classifier.reset();
        found = loaded.emplace(folder, std::move(classifier)).first;
    }
    return found->second.get();
}

long long overlapArea(const Box& a, const Box& b) {
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width);
    const int bottom = std::min(a.y + a.height, b.y + b.height);
    if (right <= left || bottom <= top) return 0;
    // Widened before multiplying, so the product of two large sides can't overflow int.
    return static_cast<long long>(right - left) * (bottom - top);
}

long long area(const Box& box) {
    return static_cast<long long>(box.width) * box.height;
}

Box spanning(const Box& a, const Box& b) {
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.width, b.x + b.width);
    const int bottom = std::max(a.y + a.height, b.y + b.height);
    return Box{left, top, right - left, bottom - top};
}

} // namespace

std::filesystem::path defaultCascadeFolder() {
    return VELMORA_FACE_CASCADE_DIR;
}

std::vector<Box> mergeNestedBoxes(std::vector<Box> boxes) {
    bool merged = true;
    // Every join starts the scan afresh, because the grown box may now cover one it missed before.
    // Each join also removes a box, so the loop must end.
    while (merged) {
        merged = false;
        for (std::size_t i = 0; i < boxes.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                const long long smaller = std::min(area(boxes[i]), area(boxes[j]));
                // Doubling the overlap avoids fractions. Two 10 x 10 boxes shifted by 5 share 50,
                // and 100 is not below 100, so they join as 15 x 10; shifted by 6 they share 40
                // and stay apart. Boxes without area are skipped, as they would otherwise join
                // with anything.
                if (smaller <= 0 || overlapArea(boxes[i], boxes[j]) * 2 < smaller) continue;
                boxes[i] = spanning(boxes[i], boxes[j]);
                boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
                break;
            }
        }
    }
    return boxes;
}

int countFaces(const slideengine::Image8& image, const std::filesystem::path& cascadeFolder) {
    if (image.empty()) return 0;
    cv::CascadeClassifier* classifier = classifierFor(cascadeFolder);
    if (!classifier) return 0;
    try {
        // OpenCV only reads the pixels through this header.
        const cv::Mat rgba(image.height, image.width, CV_8UC4,
                           const_cast<std::uint8_t*>(image.pixels.data()));
        cv::Mat grey;
        cv::cvtColor(rgba, grey, cv::COLOR_RGBA2GRAY);
        cv::equalizeHist(grey, grey);
        // Faces smaller than 4 % of the shorter side are mostly texture.
        const int smallest = std::max(24, std::min(image.width, image.height) * 4 / 100);
        std::vector<cv::Rect> found;
        // smallest stays at 24 pixels up to a shorter side of 624; at 1000 it is 40.
        classifier->detectMultiScale(grey, found, kScaleFactor, kMinNeighbors, 0,
                                     cv::Size(smallest, smallest));
        std::vector<Box> boxes;
        boxes.reserve(found.size());
        for (const cv::Rect& r : found)
            boxes.push_back(Box{r.x, r.y, r.width, r.height});
        return static_cast<int>(mergeNestedBoxes(std::move(boxes)).size());
    } catch (const cv::Exception&) {
        return 0;
    }
}

} // namespace velmora::FaceDetector
