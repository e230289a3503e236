#pragma once

#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "testkit/TcpServer.h"

// A loopback server that records each request's exact bytes (head and
// body, read by Content-Length) and answers a fixed response. For checks of
// the bytes a client puts on the wire, multipart bodies included.
namespace httptest {

class RawHttpServer {
public:
    explicit RawHttpServer(
        std::string answer =
            "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok")
        : answer_(std::move(answer)), server_([this](testkit::TcpConnection& c) { serve(c); }) {}

    std::uint16_t port() const { return server_.port(); }
    std::string url(const std::string& path = "/") const { return "http://127.0.0.1:" + std::to_string(port()) + path; }
    struct Seen {
        std::string head;
        std::string body;
    };
    std::vector<Seen> requests() const {
        std::lock_guard lock(mutex_);
        return seen_;
    }

private:
    void serve(testkit::TcpConnection& c) {
        const std::string head = c.readUntil("\r\n\r\n");
        std::size_t length = 0;
        std::string lower = head;
        for (char& ch : lower)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        const auto at = lower.find("\r\ncontent-length:");
        if (at != std::string::npos)
            length = std::strtoul(head.c_str() + at + 17, nullptr, 10);
        const std::string body = length ? c.readExactly(length) : std::string();
        {
            std::lock_guard lock(mutex_);
            seen_.push_back({head, body});
        }
        c.write(answer_);
        c.close();
    }

    std::string answer_;
    mutable std::mutex mutex_;
    std::vector<Seen> seen_;
    testkit::TcpServer server_;  // last: its handlers stop before the members above go
};

}  // namespace httptest
