#pragma once

// A bare loopback listener that writes at once, for the market-data
// benchmarks: the quote test server writes on a 5 ms tick, which would pace
// what they measure.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>

namespace bench {

class LoopbackWriter {
public:
    LoopbackWriter() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listener_, 1);
        socklen_t n = sizeof a;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &n);
        port_ = ntohs(a.sin_port);
    }
    ~LoopbackWriter() {
        if (peer_ >= 0)
            ::close(peer_);
        ::close(listener_);
    }
    LoopbackWriter(const LoopbackWriter&) = delete;
    LoopbackWriter& operator=(const LoopbackWriter&) = delete;

    uint16_t port() const { return port_; }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

    // Takes the one client's connection (after the client connected).
    bool accept() {
        peer_ = ::accept(listener_, nullptr, nullptr);
        int one = 1;
        ::setsockopt(peer_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        return peer_ >= 0;
    }

    // Writes every byte before it returns; false when the client went away.
    bool write(const std::string& bytes) {
        size_t at = 0;
        while (at < bytes.size()) {
            ssize_t n = ::send(peer_, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            at += static_cast<size_t>(n);
        }
        return true;
    }

private:
    int listener_ = -1;
    int peer_ = -1;
    uint16_t port_ = 0;
};

}  // namespace bench
