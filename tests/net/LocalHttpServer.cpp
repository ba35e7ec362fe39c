// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/net/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace velmora::test {

// Serves scripted answers on a loopback port from one background thread. The constructor binds to
// port 0, reads back the port the system chose and starts the thread last, when the fields it uses
// are set; clients can connect as soon as it returns. The thread takes one connection at a time,
// records the request under the mutex, asks the script for the answer and sends it. Waits are cut
// short or bounded so that the destructor can stop it.
LocalHttpServer::LocalHttpServer(Script script) : m_script(std::move(script)) {
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listener < 0) throw std::runtime_error("socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listener, 16) != 0) {
        ::close(m_listener);
        throw std::runtime_error("bind/listen");
    }
    socklen_t length = sizeof address;
    ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { serve(); });
}

// The order matters: the flag ends the loop, the join waits for it, and only then is the listener
// closed, since the thread polls it until the end.
LocalHttpServer::~LocalHttpServer() {
    m_stopping = true;
    m_thread.join();
    ::close(m_listener);
}

std::string LocalHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

// Returns a copy made under the lock, because the thread may append while a test is reading.
std::vector<HttpRequestSeen> LocalHttpServer::requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

void LocalHttpServer::serve() {
    while (!m_stopping) {
        pollfd waiting{m_listener, POLLIN, 0};
        // Wakes at least every 20 ms to look at m_stopping; a blocking accept would keep the
        // destructor waiting for a client.
        if (::poll(&waiting, 1, 20) <= 0) continue;
        const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        answer(connection);
        ::close(connection);
    }
}

void LocalHttpServer::answer(int connection) {
    std::string received;
    char buffer[4096];
    std::size_t headerEnd = std::string::npos;
    std::size_t bodyLength = 0;
    // Adds what has arrived to received. False means two seconds without data, an error, or a
    // client that closed its end.
    auto readMore = [&]() {
        pollfd readable{connection, POLLIN, 0};
        if (::poll(&readable, 1, 2000) <= 0) return false;
        const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        received.append(buffer, static_cast<std::size_t>(n));
        return true;
    };
    // Searches the whole text each time, as the blank line may be split between two reads. A
    // client that stops before it is neither recorded nor answered.
    while ((headerEnd = received.find("\r\n\r\n")) == std::string::npos)
        if (!readMore()) return;
    HttpRequestSeen request;
    request.headers = received.substr(0, headerEnd);
    // For "GET /x HTTP/1.1" the method ends at the first space and the target lies between the
    // two.
    const auto firstSpace = request.headers.find(' ');
    const auto secondSpace = request.headers.find(' ', firstSpace + 1);
    request.method = request.headers.substr(0, firstSpace);
    request.target = request.headers.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    // Both spellings are 16 characters long, which is the offset to the number. Without the header
    // the length stays 0.
    for (const char* name : {"Content-Length: ", "content-length: "}) {
        const auto at = request.headers.find(name);
        if (at != std::string::npos)
            bodyLength = std::strtoul(request.headers.c_str() + at + 16, nullptr, 10);
    }
    // The 4 is the blank line's \r\n\r\n. If the body stops short, what came is still recorded and
    // answered.
    while (received.size() < headerEnd + 4 + bodyLength)
        if (!readMore()) break;
    request.body = received.substr(headerEnd + 4);
    {
        // The lock is released before the script runs, so a slow answer does not block requests().
        std::lock_guard lock(m_mutex);
        m_requests.push_back(request);
    }
    const HttpAnswer reply = m_script(request);
    const auto until = std::chrono::steady_clock::now() + reply.delay;
    // Sleeps in 5 ms slices so that a long delay does not hold up the destructor.
    while (std::chrono::steady_clock::now() < until && !m_stopping)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (reply.silent) {
        // Holds the connection open until the client leaves or sends nothing for two seconds.
        while (!m_stopping && readMore()) {
        }
        return;
    }
    std::string text = "HTTP/1.1 " + std::to_string(reply.status) + " Status\r\n";
    for (const auto& header : reply.headers)
        text += header + "\r\n";
    text += "Content-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
    text += reply.body;
    std::size_t sent = 0;
    // send may take only part of the text, so the rest goes in further rounds. MSG_NOSIGNAL turns
    // a client that has hung up into an error return; the signal would end the test process.
    while (sent < text.size()) {
        const ssize_t n = ::send(connection, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<std::size_t>(n);
    }
}

} // namespace velmora::test
