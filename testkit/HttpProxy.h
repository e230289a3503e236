#pragma once

#include "testkit/HttpServer.h"
#include "testkit/TcpServer.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace testkit {

// A request the proxy saw.
struct ProxyRequest {
    std::string method;
    std::string target;   // "127.0.0.1:4433" for CONNECT, "http://127.0.0.1:8080/x" otherwise
    HttpHeaders headers;  // in the order sent

    std::string header(std::string_view name) const;
};

// A small HTTP proxy on 127.0.0.1 for client tests: CONNECT tunnels and
// absolute-URI requests ("GET http://127.0.0.1:<port>/x"), forwarded to
// 127.0.0.1 only: any other host gets 403 and no connection. Forwarded
// requests go upstream with "Connection: close" and without the Proxy-*
// headers; bodies must carry Content-Length (chunked bodies get 501).
// Listens from construction; the destructor stops it.
class HttpProxy {
public:
    HttpProxy();
    ~HttpProxy();

    uint16_t port() const { return server_.port(); }
    // "http://127.0.0.1:<port>", what a client's proxy setting takes.
    std::string url() const;
    // From now on, requests without these Basic credentials in
    // Proxy-Authorization get 407 with "Proxy-Authenticate: Basic".
    void requireBasicAuth(const std::string& user, const std::string& password);

    std::vector<ProxyRequest> requests() const;
    bool waitForRequests(std::size_t n, std::chrono::milliseconds timeout = kDefaultTimeout);

private:
    void handle(TcpConnection& conn);

    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::optional<std::string> expectedAuth_;
    std::vector<ProxyRequest> requests_;
    TcpServer server_;  // last: stops and joins its handlers before the members above go
};

}  // namespace testkit
