// SPDX-License-Identifier: GPL-3.0-or-later
// A stub of the caption model's server on 127.0.0.1: it answers whatever the test
// scripted last, in the chat-completion shape, and records every request.
#pragma once

#include <chrono>
#include <mutex>
#include <string>

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include "tests/net/LocalHttpServer.h"

namespace velmora::test {

// A 200 answer whose message content is {"lines": lines}, after `delay`.
inline HttpAnswer answering(const QStringList& lines,
                            std::chrono::milliseconds delay = std::chrono::milliseconds(0)) {
    using Json = nlohmann::json;
    Json list = Json::array();
    for (const QString& line : lines)
        list.push_back(line.toStdString());
    const Json content = {{"lines", list}};
    const Json reply = {
        {"choices", Json::array({{{"message", {{"role", "assistant"}, {"content", content.dump()}}}}})}};
    return HttpAnswer{.status = 200, .body = reply.dump(), .delay = delay};
}

class StubCaptionModel {
  public:
    explicit StubCaptionModel(HttpAnswer first)
        : m_answer(std::move(first)), m_server([this](const HttpRequestSeen&) {
              std::lock_guard lock(m_mutex);
              return m_answer;
          }) {}
    void answer(HttpAnswer answer) {
        std::lock_guard lock(m_mutex);
        m_answer = std::move(answer);
    }
    std::string endpoint() const { return m_server.url("/v1"); }
    std::size_t requestCount() const { return m_server.requests().size(); }
    // The user message of the last request: the prompt and the schema.
    QString lastPrompt() const {
        const auto requests = m_server.requests();
        if (requests.empty()) return {};
        const auto body = nlohmann::json::parse(requests.back().body);
        return QString::fromStdString(body["messages"][1]["content"].get<std::string>());
    }

  private:
    std::mutex m_mutex;
    HttpAnswer m_answer;
    LocalHttpServer m_server; // last: stops before the answer it reads goes
};

} // namespace velmora::test
