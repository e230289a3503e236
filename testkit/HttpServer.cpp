/*
 * Serves registered routes through cpp-httplib on a background thread and records the requests it
 * gets. start() binds a port and sends requests through one lambda that turns the library's
 * request into an HttpRequest for serve(), which stores it, picks a route and shapes the answer.
 * Routes, recorded requests and the stopping flag share mutex_; cv_ wakes both tests that wait for
 * requests and answers that sleep or hang. stop() raises the flag before it stops the library, so
 * that such answers let go of their worker threads.
 */
#include "testkit/HttpServer.h"

#include "platform/text/Text.h"
#include "testkit/TestCa.h"
#include "testkit/WaitFor.h"

#include <httplib.h>
#include <zlib.h>

#include <stdexcept>

namespace testkit {

// The Impl lives as long as the HttpServer, but the server inside is made anew by start() and is
// null before the first start() and after stop().
struct HttpServer::Impl {
    std::unique_ptr<httplib::Server> server;
};

std::string HttpRequest::header(std::string_view name) const {
    for (const auto& [k, v] : headers) {
        if (platform::text::asciiEqualNoCase(k, name))
            return v;
    }
    return {};
}

bool HttpRequest::hasHeader(std::string_view name) const {
    for (const auto& h : headers) {
        if (platform::text::asciiEqualNoCase(h.first, name))
            return true;
    }
    return false;
}

std::string HttpRequest::queryValue(std::string_view name) const {
    for (const auto& [k, v] : query)
        if (k == name)
            return v;
    return {};
}

std::string gzipBytes(std::string_view bytes) {
    z_stream z{};
    // 15 is zlib's largest window, and the added 16 asks for a gzip header and trailer instead of
    // the zlib ones. Empty input still gives a non-empty gzip stream.
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("gzipBytes: deflateInit2 failed");
    std::string out(deflateBound(&z, static_cast<uLong>(bytes.size())) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    int rc = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    if (rc != Z_STREAM_END)
        throw std::runtime_error("gzipBytes: deflate failed");
    return out;
}

HttpServer::HttpServer() : impl_(std::make_unique<Impl>()) {}

HttpServer::HttpServer(const TestCa& ca) : ca_(&ca), impl_(std::make_unique<Impl>()) {}

HttpServer::~HttpServer() { stop(); }

void HttpServer::on(std::string method, std::string path, Handler handler) {
    std::lock_guard lock(mutex_);
    for (auto& r : routes_) {
        if (r.method == method && r.path == path) {
            // Replacing in place keeps the route's position in routes_, which matters because
            // serve() lets the later of two equally good matches win.
            r.handler = std::move(handler);
            return;
        }
    }
    routes_.push_back({std::move(method), std::move(path), std::move(handler)});
}

void HttpServer::answer(std::string method, std::string path, HttpAnswer answer) {
    on(std::move(method), std::move(path), [answer = std::move(answer)](const HttpRequest&) { return answer; });
}

void HttpServer::redirect(std::string path, std::string location, int status) {
    HttpAnswer a;
    a.status = status;
    a.headers.emplace_back("Location", std::move(location));
    answer("*", std::move(path), std::move(a));
}

std::string HttpServer::url(std::string_view path) const {
    return std::string(ca_ ? "https" : "http") + "://" + address_ + ":" + std::to_string(port_) + std::string(path);
}

bool HttpServer::stopping() const {
    std::lock_guard lock(mutex_);
    return stopping_;
}

std::vector<HttpRequest> HttpServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::size_t HttpServer::requestCount() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

bool HttpServer::waitForRequests(std::size_t n, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // The count is checked before waiting, so requests that came earlier count too. False means
    // the timeout passed with fewer than n recorded since the last clearRequests().
    return cv_.wait_for(lock, timeout, [&] { return requests_.size() >= n; });
}

void HttpServer::clearRequests() {
    std::lock_guard lock(mutex_);
    requests_.clear();
}

bool HttpServer::sleepUnlessStopping(std::chrono::milliseconds d) {
    std::unique_lock lock(mutex_);
    // wait_for() returns the predicate's value, so the negation is true when the full time passed
    // and false when stop() cut it short.
    return !cv_.wait_for(lock, d, [&] { return stopping_; });
}

void HttpServer::serve(const HttpRequest& req, void* response) {
    auto& res = *static_cast<httplib::Response*>(response);
    Handler handler;
    {
        // The handler is copied under the lock and called after the lock is released, so it may
        // call on() or requests() itself, and a slow one does not hold up other requests.
        std::lock_guard lock(mutex_);
        requests_.push_back(req);
        bool exact = false;
        for (const auto& r : routes_) {
            bool method = r.method == "*" || r.method == req.method || (r.method == "GET" && req.method == "HEAD");
            if (!method)
                continue;
            if (r.path == req.path) {
                handler = r.handler;
                exact = true;
            } else if (!exact && r.path.ends_with('*') &&
                       req.path.compare(0, r.path.size() - 1, r.path, 0, r.path.size() - 1) == 0) {
                handler = r.handler;
            }
        }
    }
    // All waiters are woken because cv_ is shared with sleeping and stalled answers: a single
    // wake-up could go to one of those instead of to waitForRequests().
    cv_.notify_all();
    if (!handler) {
        res.status = 404;
        res.set_content("Not Found", "text/plain");
        return;
    }
    HttpAnswer a = handler(req);
    if (a.delay.count() > 0 && !sleepUnlessStopping(a.delay)) {
        res.status = 503;
        return;
    }
    res.status = a.status;
    for (const auto& [k, v] : a.headers)
        res.set_header(k, v);
    // Compression comes before the choices below, so stallAfter and trickle count compressed
    // bytes, and an empty body with gzip set is handled as a non-empty one.
    std::string body = a.gzip ? gzipBytes(a.body) : std::move(a.body);
    if (a.gzip)
        res.set_header("Content-Encoding", "gzip");
    if (body.empty()) {
        // Nothing to send before a stall: hang before the headers instead.
        if (a.stallAfter) {
            std::unique_lock lock(mutex_);
            cv_.wait(lock, [&] { return stopping_; });
            res.status = 503;
            return;
        }
        res.set_content(body, a.contentType);
        return;
    }
    // The providers below run after serve() has returned, so they share ownership of the body.
    // endless takes precedence over trickle, and trickle over stallAfter.
    auto shared = std::make_shared<std::string>(std::move(body));
    if (a.endless) {
        // A type the server never compresses, so the bytes go as given.
        res.set_chunked_content_provider("application/octet-stream",
                                         [this, shared](std::size_t, httplib::DataSink& sink) {
                                             return !stopping() && sink.write(shared->data(), shared->size());
                                         });
        return;
    }
    if (a.trickle.count() > 0) {
        const auto every = a.trickle;
        res.set_content_provider(shared->size(), a.contentType,
                                 [this, shared, every](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                     return sleepUnlessStopping(every) && sink.write(shared->data() + offset, 1);
                                 });
        return;
    }
    // A provider with a known length keeps the bytes exactly as given: the
    // server compresses only bodies it holds itself.
    std::size_t stallAt = a.stallAfter ? std::min(*a.stallAfter, shared->size()) : shared->size();
    res.set_content_provider(shared->size(), a.contentType,
                             [this, shared, stallAt](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                 if (offset < stallAt) {
                                     sink.write(shared->data() + offset, stallAt - offset);
                                     return true;
                                 }
                                 if (stallAt < shared->size()) {
                                     std::unique_lock lock(mutex_);
                                     cv_.wait(lock, [&] { return stopping_; });
                                     return false;
                                 }
                                 return true;
                             });
}

void HttpServer::start() {
    if (thread_.joinable())
        throw std::runtime_error("HttpServer already started");
    {
        std::lock_guard lock(mutex_);
        stopping_ = false;
    }
    if (ca_)
        impl_->server =
            std::make_unique<httplib::SSLServer>(ca_->serverCertFile().c_str(), ca_->serverKeyFile().c_str());
    else
        impl_->server = std::make_unique<httplib::Server>();
    auto& s = *impl_->server;
    if (!s.is_valid())
        throw std::runtime_error("HttpServer: cannot set up the server (certificate?)");
    // Short idle limits, so stop() does not wait long for idle keep-alive
    // connections to time out.
    s.set_keep_alive_timeout(1);
    s.set_read_timeout(2, 0);
    auto handler = [this](const httplib::Request& in, httplib::Response& res) {
        HttpRequest req;
        req.method = in.method;
        req.target = in.target;
        req.path = in.path;
        for (const auto& [k, v] : in.headers) {
            // The server adds these for its own handlers; they were not sent.
            if (k == "REMOTE_ADDR" || k == "REMOTE_PORT" || k == "LOCAL_ADDR" || k == "LOCAL_PORT")
                continue;
            req.headers.emplace_back(k, v);
        }
        req.body = in.body;
        for (const auto& [k, v] : in.params)
            req.query.emplace_back(k, v);
        serve(req, &res);
    };
    s.Get(".*", handler);
    s.Post(".*", handler);
    s.Put(".*", handler);
    s.Patch(".*", handler);
    s.Delete(".*", handler);
    s.Options(".*", handler);
    // Binding happens here and not on the thread, so a failure is thrown to the caller and port_
    // is known before start() returns.
    int port = s.bind_to_any_port(address_);
    if (port <= 0)
        throw std::runtime_error("HttpServer: cannot listen on " + address_);
    port_ = static_cast<uint16_t>(port);
    thread_ = std::thread([&s] { s.listen_after_bind(); });
    if (!waitFor([&s] { return s.is_running(); })) {
        stop();
        throw std::runtime_error("HttpServer: did not start");
    }
}

// The order matters: the flag and the wake-up free answers that sleep or stall, then the library
// is told to stop, then the thread is joined, and only then is the server object destroyed,
// because the thread holds a reference to it.
void HttpServer::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    cv_.notify_all();
    if (impl_->server)
        impl_->server->stop();
    if (thread_.joinable())
        thread_.join();
    impl_->server.reset();
}

}  // namespace testkit
