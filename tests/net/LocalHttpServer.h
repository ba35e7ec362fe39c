// SPDX-License-Identifier: GPL-3.0-or-later
// A plain HTTP/1.1 server on 127.0.0.1 at a port the system picks, for tests of
// what crosses the network. Each connection gets one scripted answer; every request
// is recorded.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace velmora::test {

struct HttpRequestSeen {
    std::string method;
    std::string target;
    std::string headers; // the raw header block
    std::string body;
};

struct HttpAnswer {
    int status = 200;
    std::string body;
    std::vector<std::string> headers;   // "Name: value"
    std::chrono::milliseconds delay{0}; // before answering
    bool silent = false;                // accept, read, never answer
};

class LocalHttpServer {
  public:
    using Script = std::function<HttpAnswer(const HttpRequestSeen&)>;
    explicit LocalHttpServer(Script script);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int port() const { return m_port; }
    std::string url(const std::string& path = "/") const;
    std::vector<HttpRequestSeen> requests() const;

  private:
    void serve();
    void answer(int connection);

    Script m_script;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    mutable std::mutex m_mutex; // guards m_requests
    std::vector<HttpRequestSeen> m_requests;
    std::thread m_thread;
};

} // namespace velmora::test
