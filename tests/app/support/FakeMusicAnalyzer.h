// SPDX-License-Identifier: GPL-3.0-or-later
// A music analyzer without files: it answers what the test set for each URL, and
// any step for a URL can be held until the test releases it, so that a test
// decides when each background result arrives. Safe to call from worker threads.
#pragma once

#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <utility>

#include <QStringList>

#include "app/model/MusicAnalyzer.h"

namespace velmora::test {

class FakeMusicAnalyzer final : public MusicAnalyzer {
  public:
    enum class Step { duration, peaks, detail };

    // Absent values make that step fail.
    struct Answers {
        std::optional<double> duration = 10.0;
        std::optional<std::vector<float>> peaks = std::vector<float>{0.5f, 1.0f};
        std::optional<slideengine::Waveform::Detail> detail =
            slideengine::Waveform::Detail{{{1.0f}}, {-1.0}, 44100, 16};
    };

    void setAnswers(const std::string& url, Answers answers);
    // Calls of the step for url wait (on their worker thread) until release.
    void hold(const std::string& url, Step step);
    void release(const std::string& url, Step step);
    void releaseAll();

    // "duration <url>", "peaks <url>", "detail <url>" as each call begins; a detail
    // call that ends because it was cancelled adds "cancelled <url>".
    QStringList calls() const;

    double duration(const std::string& url) override;
    std::vector<float> peaks(const std::string& url, std::int64_t count) override;
    slideengine::Waveform::Detail detail(const std::string& url, std::int64_t count,
                                         const std::function<bool()>& isCancelled) override;

  private:
    Answers begin(Step step, const std::string& url);
    void log(const QString& line);

    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    std::map<std::string, Answers> m_answers;
    std::set<std::pair<std::string, Step>> m_held;
    QStringList m_calls;
};

} // namespace velmora::test
