// SPDX-License-Identifier: GPL-3.0-or-later
// Our own image labels: a small, deterministic classifier over colour statistics
// of the reduced photo and its face count. Its vocabulary, in the order that
// breaks ties: "sky", "sunset", "night", "greenery", "water", "black_and_white",
// "person", "people", "crowd". Plain C++, any thread.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <QStringList>

#include "engine/render/core/Image.h"

namespace velmora::SceneClassifier {

struct Classification {
    std::string identifier;
    float confidence = 0; // 0 to 1

    friend bool operator==(const Classification&, const Classification&) = default;
};

const std::array<std::string_view, 9>& vocabulary();

// Every label of the vocabulary with its confidence, highest first; equal
// confidences keep the vocabulary's order.
std::vector<Classification> classify(const slideengine::Image8& image, int faces);

// What the prompt lists: in the given order, those at 0.3 or more, the first 8,
// each with its underscores turned into spaces.
QStringList labels(const std::vector<Classification>& classifications);

} // namespace velmora::SceneClassifier
