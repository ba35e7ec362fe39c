// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/media/Bt709Converter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace slideengine {

namespace {

// 4096 intervals with linear interpolation: the curve's steepest slope is 4.5,
// so the interpolation error stays far below a thousandth of a code value.
constexpr int kLutSize = 4096;

// Entries 0 to 4096 sample the curve over [0, 1]. Entry 4097 repeats the value for 1, because an
// input of exactly 1 lands on index 4096 and oetf still reads the entry after it.
struct Lut {
    std::array<float, kLutSize + 2> value{};
    Lut() {
        for (int i = 0; i <= kLutSize + 1; ++i)
            value[i] = static_cast<float>(Bt709Converter::encode(std::min(1.0, double(i) / kLutSize)));
    }
};

const Lut& lut() {
    static const Lut table;
    return table;
}

inline float oetf(float v, const float* table) {
    // NaN and negative become 0, above 1 becomes 1.
    v = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
    const float x = v * kLutSize;
    const int i = static_cast<int>(x);
    const float f = x - static_cast<float>(i);
    return table[i] + f * (table[i + 1] - table[i]);
}

constexpr float kr = 0.2126f, kg = 0.7152f, kb = 0.0722f;
// Blue minus luma reaches at most 1 - kb in either direction; this factor brings that to 0.5, so
// 224 times it stays within 112 of the centre 128. kCr does the same for red.
constexpr float kCb = 0.5f / (1.0f - kb); // 1 / 1.8556
constexpr float kCr = 0.5f / (1.0f - kr); // 1 / 1.5748

inline std::uint8_t code(float v) {
    // Limited-range values stay inside 16..240 for inputs in [0, 1].
    return static_cast<std::uint8_t>(v + 0.5f);
}

// Each pair of rows writes two luma rows and one row of each chroma plane, so bands with disjoint
// pair ranges never write the same row and need no lock. The width must be even, since every step
// reads two columns.
void convertRows(const ImageF& src, const YCbCrPlanes& p, int pairBegin, int pairEnd) {
    const float* table = lut().value.data();
    const int w = src.width;
    for (int pair = pairBegin; pair < pairEnd; ++pair) {
        const int y0 = pair * 2;
        const float* r0 = src.row(y0);
        const float* r1 = src.row(y0 + 1);
        std::uint8_t* l0 = p.y + static_cast<std::ptrdiff_t>(y0) * p.yStride;
        std::uint8_t* l1 = l0 + p.yStride;
        std::uint8_t* cb = p.cb + static_cast<std::ptrdiff_t>(pair) * p.cbStride;
        std::uint8_t* cr = p.cr + static_cast<std::ptrdiff_t>(pair) * p.crStride;
        for (int x = 0; x < w; x += 2) {
            float sr = 0, sg = 0, sb = 0;
            const float* px[4] = {r0 + x * 4, r0 + x * 4 + 4, r1 + x * 4, r1 + x * 4 + 4};
            std::uint8_t* out[4] = {l0 + x, l0 + x + 1, l1 + x, l1 + x + 1};
            for (int k = 0; k < 4; ++k) {
                const float r = oetf(px[k][0], table);
                const float g = oetf(px[k][1], table);
                const float b = oetf(px[k][2], table);
                *out[k] = code(16.0f + 219.0f * (kr * r + kg * g + kb * b));
                sr += r;
                sg += g;
                sb += b;
            }
            // The mean is taken over curve-encoded values, not linear light. yy below is therefore
            // the mean of the four lumas before rounding.
            sr *= 0.25f;
            sg *= 0.25f;
            sb *= 0.25f;
            const float yy = kr * sr + kg * sg + kb * sb;
            cb[x / 2] = code(128.0f + 224.0f * kCb * (sb - yy));
            // A pure red block has yy = 0.2126, so cr is 128 + 224 * 0.5 = 240 and cb is about
            // 102.3, stored as 102.
            cr[x / 2] = code(128.0f + 224.0f * kCr * (sr - yy));
        }
    }
}

} // namespace

// Fixed workers that split one job into bands; the calling thread takes part.
struct Bt709Converter::Pool {
    explicit Pool(int workers) {
        for (int i = 0; i < workers; ++i) m_threads.emplace_back([this] { loop(); });
    }
    ~Pool() {
        {
            std::lock_guard lock(m_mutex);
            // Set under the mutex so that a worker between testing its condition and going to
            // sleep cannot miss the wake-up.
            m_stop = true;
        }
        m_wake.notify_all();
        for (auto& t : m_threads) t.join();
    }

    int size() const { return static_cast<int>(m_threads.size()) + 1; }

    // Holds one job at a time, so calls must not overlap. The job is kept by pointer, which is
    // valid because run returns only after the last band is done.
    void run(int bands, const std::function<void(int)>& job) {
        {
            std::lock_guard lock(m_mutex);
            m_job = &job;
            m_bands = bands;
            m_next = 0;
            m_done = 0;
            // Tells sleeping workers that this is a new job, even when its band count equals the
            // last one's.
            ++m_generation;
        }
        m_wake.notify_all();
        work();
        std::unique_lock lock(m_mutex);
        // The caller may run out of bands while workers are still inside theirs.
        m_finished.wait(lock, [&] { return m_done == m_bands; });
        m_job = nullptr;
    }

private:
    // Takes bands until none are left; m_mutex must not be held.
    void work() {
        for (;;) {
            int band;
            const std::function<void(int)>* job;
            {
                std::lock_guard lock(m_mutex);
                // A worker that wakes after the job has ended finds no job or no band left and
                // goes back to waiting.
                if (!m_job || m_next >= m_bands) return;
                band = m_next++;
                job = m_job;
            }
            (*job)(band);
            std::lock_guard lock(m_mutex);
            if (++m_done == m_bands) m_finished.notify_all();
        }
    }

    void loop() {
        unsigned seen = 0;
        for (;;) {
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [&] { return m_stop || m_generation != seen; });
                if (m_stop) return;
                seen = m_generation;
            }
            work();
        }
    }

    std::vector<std::thread> m_threads;
    std::mutex m_mutex; // guards every field below
    std::condition_variable m_wake;
    std::condition_variable m_finished;
    const std::function<void(int)>* m_job = nullptr;
    int m_bands = 0;
    int m_next = 0;
    int m_done = 0;
    unsigned m_generation = 0;
    bool m_stop = false;
};

Bt709Converter::Bt709Converter(int threads) {
    // hardware_concurrency may return 0 when the count is unknown; the clamp makes that 1.
    if (threads <= 0) threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    // The calling thread is the remaining one: with threads = 1 there are no workers and run does
    // every band itself.
    m_pool = std::make_unique<Pool>(threads - 1);
    // Builds the table now rather than during the first conversion.
    lut();
}

Bt709Converter::~Bt709Converter() = default;

double Bt709Converter::encode(double linear) {
    // Written as a negation so that NaN also gives 0.
    if (!(linear > 0.0)) return 0.0;
    if (linear >= 1.0) return 1.0;
    return linear < 0.018 ? 4.5 * linear : 1.099 * std::pow(linear, 0.45) - 0.099;
}

void Bt709Converter::convert(const ImageF& source, const YCbCrPlanes& planes) {
    if (source.width <= 0 || source.height <= 0 || source.width % 2 || source.height % 2)
        throw std::invalid_argument("Bt709Converter: width and height must be even and positive");
    const int pairs = source.height / 2;
    // Up to four bands per thread let fast threads take over work from slow ones. The limit of
    // pairs keeps every band non-empty.
    const int bands = std::min(pairs, m_pool->size() * 4);
    const std::function<void(int)> job = [&](int band) {
        // 540 pairs in 32 bands give 0 to 16, 16 to 33 and so on up to 540: each band begins where
        // the previous one ends, so no row is skipped or done twice.
        const int begin = static_cast<int>(static_cast<long long>(pairs) * band / bands);
        const int end = static_cast<int>(static_cast<long long>(pairs) * (band + 1) / bands);
        convertRows(source, planes, begin, end);
    };
    m_pool->run(bands, job);
}

} // namespace slideengine
