/*
 * Runs a loopback HTTP proxy whose handler reads request heads from a connection, records each
 * well-formed one and then answers it or connects upstream. A request without the required
 * credentials gets a 407 and the loop goes on, so the client can retry on the same connection. Any
 * other outcome ends the loop: an error answer, or a relay that lasts for the rest of the
 * connection. Tests and handlers share the recorded requests and the expected credentials under
 * one mutex, and a condition variable wakes tests that wait for requests.
 */
#include "testkit/HttpProxy.h"

#include "platform/text/Text.h"

#include <openssl/evp.h>

#include <charconv>
#include <stdexcept>

namespace testkit {
namespace {

using platform::text::asciiEqualNoCase;

std::string base64(std::string_view in) {
    std::string out(4 * ((in.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(in.data()), static_cast<int>(in.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

void answer(TcpConnection& conn, int status, const char* reason, const std::string& extra = {}) {
    conn.write("HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n" + extra + "Content-Length: 0\r\n\r\n");
}

// "127.0.0.1:8080" or "localhost" -> the port; nullopt when the host is not
// the loopback address (the proxy never connects anywhere else).
std::optional<uint16_t> loopbackPort(std::string_view hostPort, uint16_t defaultPort) {
    std::string_view host = hostPort;
    uint16_t port = defaultPort;
    // Without a colon the whole text is the host and the default port stands: "localhost" gives 80
    // or 443, depending on the caller.
    if (auto colon = hostPort.rfind(':'); colon != std::string_view::npos) {
        host = hostPort.substr(0, colon);
        auto p = hostPort.substr(colon + 1);
        auto [end, ec] = std::from_chars(p.data(), p.data() + p.size(), port);
        // The whole rest must be a number from 1 to 65535: "80x" stops early, "70000" does not fit
        // in uint16_t, and an empty port has no digits.
        if (ec != std::errc() || end != p.data() + p.size() || port == 0)
            return std::nullopt;
    }
    if (host != "127.0.0.1" && !asciiEqualNoCase(host, "localhost"))
        return std::nullopt;
    return port;
}

}  // namespace

// Names compare without case and the first match wins. A missing header and an empty one both give
// "".
std::string ProxyRequest::header(std::string_view name) const {
    for (const auto& [k, v] : headers) {
        if (asciiEqualNoCase(k, name))
            return v;
    }
    return {};
}

HttpProxy::HttpProxy() : server_([this](TcpConnection& c) { handle(c); }) {}

// Stops the handlers while the mutex, the condition variable and the request list they use still
// exist.
HttpProxy::~HttpProxy() { server_.stop(); }

std::string HttpProxy::url() const { return "http://127.0.0.1:" + std::to_string(port()); }

void HttpProxy::requireBasicAuth(const std::string& user, const std::string& password) {
    std::lock_guard lock(mutex_);
    // Holds the complete header value, so handle() needs only one string comparison.
    expectedAuth_ = "Basic " + base64(user + ":" + password);
}

std::vector<ProxyRequest> HttpProxy::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

// Counts all requests since construction, including those refused with 407. Returns false if fewer
// than n have come when the time is up.
bool HttpProxy::waitForRequests(std::size_t n, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return cv_.wait_for(lock, timeout, [&] { return requests_.size() >= n; });
}

void HttpProxy::handle(TcpConnection& conn) {
    for (;;) {
        std::string head;
        try {
            head = conn.readUntil("\r\n\r\n");
        } catch (const std::runtime_error&) {
            return;  // the client went away (or the proxy stops)
        }
        ProxyRequest req;
        std::size_t lineEnd = head.find("\r\n");
        // This view and the header views below point into head, so head must stay unchanged while
        // they are in use.
        std::string_view line(head.data(), lineEnd);
        auto sp1 = line.find(' ');
        auto sp2 = line.rfind(' ');
        // The first and last space being the same means the line has fewer than three parts.
        if (sp1 == std::string_view::npos || sp2 == sp1)
            return answer(conn, 400, "Bad Request");
        req.method = line.substr(0, sp1);
        req.target = line.substr(sp1 + 1, sp2 - sp1 - 1);
        std::string version(line.substr(sp2 + 1));
        for (std::size_t at = lineEnd + 2; at < head.size();) {
            std::size_t end = head.find("\r\n", at);
            std::string_view h(head.data() + at, end - at);
            at = end + 2;
            auto colon = h.find(':');
            // Also skips the empty line that ends the head.
            if (colon == std::string_view::npos)
                continue;
            auto value = h.substr(colon + 1);
            while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
                value.remove_prefix(1);
            req.headers.emplace_back(std::string(h.substr(0, colon)), std::string(value));
        }
        std::optional<std::string> expected;
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(req);
            // Copied under the lock, so a requireBasicAuth call made meanwhile takes effect from
            // the next request.
            expected = expectedAuth_;
        }
        cv_.notify_all();

        std::size_t bodyLength = 0;
        if (auto cl = req.header("Content-Length"); !cl.empty())
            bodyLength = std::stoul(cl);
        if (expected && req.header("Proxy-Authorization") != *expected) {
            // The body has to be read off even though it is refused; otherwise its bytes would be
            // taken for the head of the next request.
            conn.readExactly(bodyLength);
            answer(conn, 407, "Proxy Authentication Required", "Proxy-Authenticate: Basic realm=\"tarsk-test\"\r\n");
            continue;
        }

        std::optional<uint16_t> port;
        std::string upstreamHead;
        if (req.method == "CONNECT") {
            port = loopbackPort(req.target, 443);
        } else if (req.target.rfind("http://", 0) == 0) {
            std::string_view rest = std::string_view(req.target).substr(7);
            auto slash = rest.find('/');
            port = loopbackPort(rest.substr(0, slash), 80);
            std::string path = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
            upstreamHead = req.method + " " + path + " " + version + "\r\n";
            for (const auto& [k, v] : req.headers) {
                // These headers, like the two below, concern only the link between client and
                // proxy, so they are not passed on.
                if (k.size() >= 6 && asciiEqualNoCase(std::string_view(k).substr(0, 6), "Proxy-"))
                    continue;
                if (asciiEqualNoCase(k, "Connection") || asciiEqualNoCase(k, "Keep-Alive"))
                    continue;
                upstreamHead += k + ": " + v + "\r\n";
            }
            // Only one request is forwarded per connection, so the upstream server is asked to
            // close after its response.
            upstreamHead += "Connection: close\r\n\r\n";
        } else {
            return answer(conn, 400, "Bad Request");
        }
        if (!port)
            return answer(conn, 403, "Forbidden");
        if (!req.header("Transfer-Encoding").empty())
            return answer(conn, 501, "Not Implemented");

        // Connecting comes before anything is written to the client, so a failure can still be
        // reported as 502 instead of following a 200.
        std::shared_ptr<TcpConnection> upstream;
        try {
            upstream = TcpConnection::connect(*port);
        } catch (const std::runtime_error&) {
            return answer(conn, 502, "Bad Gateway");
        }
        if (req.method == "CONNECT") {
            conn.write("HTTP/1.1 200 Connection established\r\n\r\n");
        } else {
            upstream->write(upstreamHead);
            // The body is passed on separately because readUntil delivered only the head; without
            // Content-Length the length is 0.
            upstream->write(conn.readExactly(bodyLength));
        }
        relay(conn, *upstream);
        return;
    }
}

}  // namespace testkit
