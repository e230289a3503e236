#pragma once

#include "testkit/WaitFor.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace testkit {

class TestCa;

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// A request as the server saw it.
struct HttpRequest {
    std::string method;
    std::string target;   // as sent: path and query, "/a/b?x=1"
    std::string path;     // decoded path without the query
    HttpHeaders headers;  // sorted by name (case-insensitively)
    std::string body;
    // The query's values, decoded, by name.
    std::vector<std::pair<std::string, std::string>> query;

    // The first value of a header (name case-insensitive); empty when absent.
    std::string header(std::string_view name) const;
    bool hasHeader(std::string_view name) const;
    // The first value of a query parameter; empty when absent.
    std::string queryValue(std::string_view name) const;
};

// What a route answers (designated initializers read well:
// {.status = 500, .body = "oops"}). Body bytes go out exactly as given (the server adds
// no compression of its own), with Content-Length.
struct HttpAnswer {
    int status = 200;
    std::string body{};
    std::string contentType = "text/plain";
    HttpHeaders headers{};
    // Sends the body gzip-compressed with "Content-Encoding: gzip".
    bool gzip = false;
    // Waits this long before answering (cut short when the server stops).
    std::chrono::milliseconds delay{0};
    // Sends the headers and this many body bytes, then hangs until the server
    // stops: a server that stalls in the middle of an answer.
    std::optional<std::size_t> stallAfter{};
    // Sends the body one byte at a time, this long apart (0: at once): a
    // server that keeps a client waiting without ever going idle.
    std::chrono::milliseconds trickle{0};
    // Sends the body over and over, chunked and without end, until the
    // client goes or the server stops (as application/octet-stream, which
    // the server never compresses of its own).
    bool endless = false;
};

// An answer of that status, body and content type.
inline HttpAnswer httpAnswer(int status, std::string body, std::string contentType = "text/plain") {
    HttpAnswer a;
    a.status = status;
    a.body = std::move(body);
    a.contentType = std::move(contentType);
    return a;
}

// A loopback HTTP (or HTTPS) server on 127.0.0.1 (or another loopback
// address, such as 127.0.0.2 for "another host") with a port the system
// picks, for client tests (cpp-httplib underneath). The test registers routes
// (any time), starts and stops it; every request is recorded before it is
// answered. Requests no route matches get 404; a handler that throws answers
// 500. Handlers run on the server's worker threads. Answers that are not
// valid HTTP are a job for a scripted TcpServer. The destructor stops it.
class HttpServer {
public:
    using Handler = std::function<HttpAnswer(const HttpRequest&)>;

    HttpServer();
    // HTTPS with the server certificate of `ca` (which must outlive start()).
    explicit HttpServer(const TestCa& ca);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Routes match the method ("*" for any; "GET" routes serve HEAD too) and
    // the exact path (no query), or every path that begins with a path
    // ending in "*" (an exact route wins); a later registration of the same
    // method and path replaces the earlier.
    void on(std::string method, std::string path, Handler handler);
    void answer(std::string method, std::string path, HttpAnswer answer);
    void redirect(std::string path, std::string location, int status = 302);

    // The loopback address to listen on (before start); 127.0.0.1 unless set.
    void listenOn(std::string address) { address_ = std::move(address); }
    // Listens and serves; throws std::runtime_error when it cannot.
    void start();
    // Stops serving and joins the threads; idempotent. start() may follow
    // (the port changes).
    void stop();

    uint16_t port() const { return port_; }
    // "http://<address>:<port><path>" ("https://" with TLS).
    std::string url(std::string_view path = "/") const;

    std::vector<HttpRequest> requests() const;
    std::size_t requestCount() const;
    bool waitForRequests(std::size_t n, std::chrono::milliseconds timeout = kDefaultTimeout);
    void clearRequests();

private:
    struct Impl;
    struct Route {
        std::string method;
        std::string path;
        Handler handler;
    };

    void serve(const HttpRequest& req, void* response);
    bool sleepUnlessStopping(std::chrono::milliseconds d);
    bool stopping() const;

    const TestCa* ca_ = nullptr;
    std::string address_ = "127.0.0.1";
    std::unique_ptr<Impl> impl_;
    std::thread thread_;
    uint16_t port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    bool stopping_ = false;
    std::vector<Route> routes_;
    std::vector<HttpRequest> requests_;
};

// gzip-compressed bytes (for comparing or building gzip bodies).
std::string gzipBytes(std::string_view bytes);

}  // namespace testkit
