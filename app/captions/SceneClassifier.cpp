// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/captions/SceneClassifier.h"

#include <algorithm>
#include <cstddef>

namespace velmora::SceneClassifier {
namespace {

// Scores nine fixed labels from colour shares of the picture and a face count, without a trained
// model. classify has measure walk the pixels once, converting each to hue, saturation and value,
// then turns the Statistics into nine confidences and sorts them; labels cuts such a list down for
// the prompt. Confidences and vocabulary() are matched by index, so a label added or moved in one
// must be added or moved in the other.
constexpr float kLabelThreshold = 0.3f;
constexpr int kMostLabels = 8;

struct Hsv {
    float hue;        // degrees, 0 to 360
    float saturation; // 0 to 1
    float value;      // 0 to 1
};

// The highest channel sets the base of the hue, red 0, green 120 or blue 240 degrees, and the
// other two shift it by up to 60. For (255, 0, 51) that is 60 * (0 - 0.2) = -12, which wraps to
// 348. Greys have no range, so hue and saturation stay 0, and black skips the division by high.
Hsv hsvOf(const std::uint8_t* p) {
    const float r = p[0] / 255.0f, g = p[1] / 255.0f, b = p[2] / 255.0f;
    const float high = std::max({r, g, b});
    const float low = std::min({r, g, b});
    const float range = high - low;
    float hue = 0;
    if (range > 0) {
        if (high == r)
            hue = 60.0f * (g - b) / range;
        else if (high == g)
            hue = 60.0f * ((b - r) / range + 2.0f);
        else
            hue = 60.0f * ((r - g) / range + 4.0f);
        if (hue < 0) hue += 360.0f;
    }
    return Hsv{hue, high > 0 ? range / high : 0.0f, high};
}

// The colour classes the labels count, with deliberately plain bounds.
bool isBlue(const Hsv& c) {
    return c.hue >= 190 && c.hue <= 250 && c.saturation >= 0.25f && c.value >= 0.35f;
}
// Wider than isBlue in every bound, so a pixel that counts as sky blue would also count as water;
// only the rows where each is tested keep the two labels apart.
bool isWaterBlue(const Hsv& c) {
    return c.hue >= 170 && c.hue <= 250 && c.saturation >= 0.2f && c.value >= 0.2f;
}
// Red lies where the hue circle wraps, hence two ranges, 330 to 360 and 0 to 50. Greys carry hue 0
// as well, but the saturation bound keeps them out.
bool isWarm(const Hsv& c) {
    return (c.hue <= 50 || c.hue >= 330) && c.saturation >= 0.4f && c.value >= 0.4f;
}
bool isGreen(const Hsv& c) {
    return c.hue >= 70 && c.hue <= 170 && c.saturation >= 0.25f && c.value >= 0.2f;
}

float clamp01(float x) {
    return std::clamp(x, 0.0f, 1.0f);
}

struct Statistics {
    float blueTopThird = 0;    // share of the top third's pixels
    float waterBottomHalf = 0; // share of the bottom half's pixels
    float warm = 0;            // shares of the whole picture
    float green = 0;
    float meanLuma = 0; // Rec. 709 weights on the stored values, 0 to 1
    float meanSaturation = 0;
};

Statistics measure(const slideengine::Image8& image) {
    Statistics s;
    if (image.empty()) return s;
    // Rounded up, so even a picture one row high has a top third and the share below never divides
    // by zero; 10 rows give 4.
    const int topThirdEnd = (image.height + 2) / 3;
    // Rounded down, so the middle row of an odd height belongs to the bottom half: of 5 rows, the
    // last 3 count.
    const int bottomHalfStart = image.height / 2;
    std::size_t blueTop = 0, waterBottom = 0, warm = 0, green = 0;
    double luma = 0, saturation = 0;
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* row = image.row(y);
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = row + x * 4;
            const Hsv c = hsvOf(p);
            if (y < topThirdEnd && isBlue(c)) ++blueTop;
            if (y >= bottomHalfStart && isWaterBlue(c)) ++waterBottom;
            if (isWarm(c)) ++warm;
            if (isGreen(c)) ++green;
            luma += (0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]) / 255.0;
            saturation += c.saturation;
        }
    }
    const double all = static_cast<double>(image.width) * image.height;
    s.blueTopThird = static_cast<float>(blueTop / (double(topThirdEnd) * image.width));
    s.waterBottomHalf =
        static_cast<float>(waterBottom / (double(image.height - bottomHalfStart) * image.width));
    s.warm = static_cast<float>(warm / all);
    s.green = static_cast<float>(green / all);
    s.meanLuma = static_cast<float>(luma / all);
    s.meanSaturation = static_cast<float>(saturation / all);
    return s;
}

} // namespace

const std::array<std::string_view, 9>& vocabulary() {
    static const std::array<std::string_view, 9> words{
        "sky", "sunset", "night", "greenery", "water", "black_and_white", "person", "people", "crowd"};
    return words;
}

std::vector<Classification> classify(const slideengine::Image8& image, int faces) {
    const Statistics s = measure(image);
    // Falls evenly from 1 at black to 0 at a mean luma of 0.2, so 0.1 gives 0.5. An empty picture
    // needs its own case, because its mean of 0 would read as full night.
    const float night = image.empty() ? 0.0f : clamp01((0.2f - s.meanLuma) / 0.2f);
    // Colourless, but not so dark that it is only night.
    const float blackAndWhite =
        image.empty() ? 0.0f : clamp01(1.0f - s.meanSaturation / 0.08f) * clamp01(s.meanLuma / 0.15f);
    // In vocabulary() order.
    const float confidences[] = {s.blueTopThird,
                                 s.warm,
                                 night,
                                 s.green,
                                 s.waterBottomHalf,
                                 blackAndWhite,
                                 faces == 1 ? 1.0f : 0.0f,
                                 faces >= 2 && faces <= 5 ? 1.0f : 0.0f,
                                 faces >= 6 ? 1.0f : 0.0f};
    std::vector<Classification> result;
    for (std::size_t i = 0; i < vocabulary().size(); ++i)
        result.push_back(Classification{std::string(vocabulary()[i]), confidences[i]});
    std::stable_sort(result.begin(), result.end(), [](const Classification& a, const Classification& b) {
        return a.confidence > b.confidence;
    });
    return result;
}

QStringList labels(const std::vector<Classification>& classifications) {
    QStringList kept;
    for (const Classification& c : classifications) {
        if (kept.size() == kMostLabels) break;
        // Skips rather than stops, so the input need not be sorted. The negated form also drops a
        // NaN, which a plain less-than test would keep.
        if (!(c.confidence >= kLabelThreshold)) continue;
        kept.append(QString::fromStdString(c.identifier).replace(QLatin1Char('_'), QLatin1Char(' ')));
    }
    return kept;
}

} // namespace velmora::SceneClassifier
