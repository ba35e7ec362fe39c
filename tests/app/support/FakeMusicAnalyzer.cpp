// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/app/support/FakeMusicAnalyzer.h"

#include <stdexcept>

#include "engine/SlideEngineError.h"

namespace velmora::test {

namespace {

// Answers music analysis requests from values a test prepared, and lets the test decide when each
// one returns. The three overrides share begin, which logs the call, sleeps while its URL and step
// are in the held set, then hands back the stored answers; each override turns its own field into
// a result or an exception. One mutex guards the answers, the held set and the log. A hold has to
// be in place before the call it should stop, because begin tests the set right after logging.
QString stepName(FakeMusicAnalyzer::Step step) {
    switch (step) {
    case FakeMusicAnalyzer::Step::duration:
        return QStringLiteral("duration");
    case FakeMusicAnalyzer::Step::peaks:
        return QStringLiteral("peaks");
    case FakeMusicAnalyzer::Step::detail:
        return QStringLiteral("detail");
    }
    return {};
}

} // namespace

void FakeMusicAnalyzer::setAnswers(const std::string& url, Answers answers) {
    const std::lock_guard lock(m_mutex);
    m_answers[url] = std::move(answers);
}

void FakeMusicAnalyzer::hold(const std::string& url, Step step) {
    const std::lock_guard lock(m_mutex);
    m_held.insert({url, step});
}

void FakeMusicAnalyzer::release(const std::string& url, Step step) {
    {
        const std::lock_guard lock(m_mutex);
        m_held.erase({url, step});
    }
    // Notified after the lock is gone, so a woken thread can take the mutex at once.
    m_released.notify_all();
}

void FakeMusicAnalyzer::releaseAll() {
    {
        const std::lock_guard lock(m_mutex);
        m_held.clear();
    }
    m_released.notify_all();
}

QStringList FakeMusicAnalyzer::calls() const {
    const std::lock_guard lock(m_mutex);
    return m_calls;
}

void FakeMusicAnalyzer::log(const QString& line) {
    const std::lock_guard lock(m_mutex);
    m_calls << line;
}

FakeMusicAnalyzer::Answers FakeMusicAnalyzer::begin(Step step, const std::string& url) {
    std::unique_lock lock(m_mutex);
    m_calls << stepName(step) + QLatin1Char(' ') + QString::fromStdString(url);
    // Sleeping gives up the mutex, so the test can still read calls or release steps. Each release
    // wakes every waiter, and the predicate sends those still held back to sleep.
    m_released.wait(lock, [&] { return !m_held.contains({url, step}); });
    // Looked up after the wait, so answers set during a hold count. A URL without answers gets a
    // default entry here and succeeds, with a duration of 10.0 for example.
    return m_answers[url];
}

double FakeMusicAnalyzer::duration(const std::string& url) {
    const auto answer = begin(Step::duration, url).duration;
    if (!answer) throw slideengine::SlideEngineError::noAudioTrack(url);
    return *answer;
}

std::vector<float> FakeMusicAnalyzer::peaks(const std::string& url, std::int64_t count) {
    const auto answer = begin(Step::peaks, url).peaks;
    if (!answer) throw std::runtime_error("peaks failed");
    return *answer;
}

slideengine::Waveform::Detail FakeMusicAnalyzer::detail(const std::string& url, std::int64_t count,
                                                        const std::function<bool()>& isCancelled) {
    const auto answer = begin(Step::detail, url).detail;
    // Asked only after the hold ends, so a test can cancel a held call and then release it.
    // Cancellation wins over a missing answer.
    if (isCancelled && isCancelled()) {
        log(QStringLiteral("cancelled ") + QString::fromStdString(url));
        throw slideengine::SlideEngineError::cancelled();
    }
    if (!answer) throw std::runtime_error("detail failed");
    return *answer;
}

} // namespace velmora::test
