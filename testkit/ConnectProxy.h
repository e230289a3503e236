#pragma once

#include "testkit/TcpServer.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace testkit {

// A loopback HTTP CONNECT proxy for the market-data client's tests, with
// Basic and Digest (MD5, qop "auth" or none) proxy authentication and
// scripted challenges. It tunnels only to 127.0.0.1 and keeps the
// connection open after a 407, as a keep-alive proxy does.
class ConnectProxy {
public:
    ConnectProxy();
    ~ConnectProxy();
    ConnectProxy(const ConnectProxy&) = delete;
    ConnectProxy& operator=(const ConnectProxy&) = delete;

    uint16_t port() const { return server_.port(); }

    // Accept "basic"/"Basic" credentials [domain "\"] user ":" password.
    void requireBasic(const std::string& user, const std::string& password, const std::string& domain = {});
    // Accept Digest with this realm; qop "auth" when `qop`, none otherwise.
    void requireDigest(const std::string& user, const std::string& password, const std::string& realm, bool qop);
    // Accept NTLM (NTLMv2 responses) for these credentials.
    void requireNtlm(const std::string& user, const std::string& password, const std::string& domain);
    // Further "Proxy-Authenticate: <line>" challenges, written first.
    void offer(std::vector<std::string> schemes);
    // Answer 407 to everything, whatever credentials come.
    void alwaysChallenge(bool on) { always407_ = on; }
    // Answer every request with this status instead (e.g. 401, 503).
    void answerStatus(int status) { status_ = status; }

    static constexpr const char* kNonce = "b7f3c0a9d1e2";
    static constexpr const char* kOpaque = "5ccc069c403ebaf9";

    // Every request header received, in order.
    std::vector<std::string> requests() const;
    // The client nonces of the Digest answers received.
    std::vector<std::string> clientNonces() const;
    size_t tunnels() const { return tunnels_; }

private:
    void handle(TcpConnection& conn);
    bool authorized(const std::string& header);
    // NTLM: the type-2 challenge answering a type-1 message, or "" (then
    // `ok` tells whether a type-3 message was valid).
    std::string ntlmStep(const std::string& header, bool& ok);
    std::string challenges() const;

    mutable std::mutex mutex_;
    std::string basicUser_, basicPassword_, basicDomain_;
    bool basic_ = false;
    std::string digestUser_, digestPassword_, realm_;
    bool digest_ = false, qop_ = false;
    std::string ntlmUser_, ntlmPassword_, ntlmDomain_;
    bool ntlm_ = false;
    std::vector<std::string> offered_;
    std::vector<std::string> requests_;
    std::vector<std::string> cnonces_;
    std::atomic<bool> always407_{false};
    std::atomic<int> status_{0};
    std::atomic<size_t> tunnels_{0};
    TcpServer server_;  // last: stops and joins its handlers first
};

}  // namespace testkit
