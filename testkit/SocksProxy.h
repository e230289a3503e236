#pragma once

#include "testkit/TcpServer.h"

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace testkit {

// A loopback SOCKS4 / SOCKS5 proxy for client tests. It tunnels only to
// 127.0.0.1; any other destination is refused. SOCKS5 offers user/password
// when credentials are required, else no authentication.
class SocksProxy {
public:
    enum class Version { Socks4, Socks5 };

    explicit SocksProxy(Version version);
    ~SocksProxy();
    SocksProxy(const SocksProxy&) = delete;
    SocksProxy& operator=(const SocksProxy&) = delete;

    uint16_t port() const { return server_.port(); }
    // SOCKS5: require these credentials. SOCKS4: require this user id.
    void requireCredentials(const std::string& user, const std::string& password = {});
    // Refuse every connect request (SOCKS4 answers 91, SOCKS5 answers 5).
    void refuseAll(bool on) { refuse_ = on; }

    // What clients asked for, in order.
    struct Request {
        std::string user;      // SOCKS4 user id or SOCKS5 user name
        std::string password;  // SOCKS5
        std::string address;   // dotted IPv4
        uint16_t port = 0;
        bool tunnelled = false;
    };
    std::vector<Request> requests() const;
    // The raw bytes of the first message of every connection (the SOCKS4
    // request or the SOCKS5 greeting).
    std::vector<std::string> firstMessages() const;

private:
    void handle(TcpConnection& conn);
    void handle4(TcpConnection& conn, std::string first);
    void handle5(TcpConnection& conn);
    void tunnel(TcpConnection& conn, Request r, const std::string& success);

    Version version_;
    std::atomic<bool> refuse_{false};
    mutable std::mutex mutex_;
    std::optional<std::pair<std::string, std::string>> credentials_;
    std::vector<Request> requests_;
    std::vector<std::string> firsts_;
    TcpServer server_;  // last: stops and joins its handlers first
};

}  // namespace testkit
