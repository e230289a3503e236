#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One HTTP(S) request on the calling thread, over libcurl. TLS certificates
// and host names are always verified; `caFile` names the authorities to
// trust instead of the system's. Redirects are followed here, hop by hop,
// under one rule for every caller: a hop to another origin (scheme, host or
// port) carries no session headers, server credentials, cookies or
// authorization lines, and a request with a body never leaves its origin;
// https never redirects to http. Every request has a deadline for the whole
// exchange and a cap on the answer's size.
namespace platform::http {

// The size cap of an answer when the caller sets none of its own.
inline constexpr std::size_t kDefaultMaxBodyBytes = std::size_t{64} << 20;

enum class ProxyKind {
    System,  // the environment's proxy settings (http_proxy, https_proxy, no_proxy)
    Direct,  // no proxy, whatever the environment says
    Http,    // an HTTP proxy (CONNECT for HTTPS)
    Socks4,
    Socks4a,
    Socks5,
};

struct ProxySettings {
    ProxyKind kind = ProxyKind::System;
    std::string host;
    int port = 0;
    // Proxy credentials; any scheme curl offers (Basic, Digest, NTLM,
    // Negotiate) is negotiated. "DOMAIN\user" goes as it stands.
    std::string user;
    std::string password;
};

struct MultipartPart {
    std::string name;
    std::string fileName;     // empty: a plain field
    std::string contentType;  // empty: curl's default
    std::string data;
};

struct Progress {
    std::int64_t downloadTotal = 0;  // 0 while unknown
    std::int64_t downloadNow = 0;
    std::int64_t uploadTotal = 0;
    std::int64_t uploadNow = 0;
};

struct Request {
    std::string method = "GET";
    std::string url;  // absolute http:// or https:// URL
    // Header lines ("Name: value"), sent to every host of the request; a
    // line with an empty value is sent as an empty header.
    std::vector<std::string> headerLines;
    // Header lines sent only to URLs that `isOwnUrl` accepts (session
    // headers), and never after the exchange has left the request's origin.
    // Without a predicate they are never sent.
    std::vector<std::string> ownHostHeaderLines;
    std::function<bool(std::string_view url)> isOwnUrl;
    std::string userAgent;
    std::string body;                      // request body (POST, PUT)
    std::vector<MultipartPart> multipart;  // when not empty: a multipart form body
    std::chrono::milliseconds connectTimeout{30000};
    // The request fails when no byte moves for this long (0: no limit).
    std::chrono::milliseconds idleTimeout{30000};
    // The deadline of the whole exchange: every hop's connect, send and the
    // complete answer (0: none, for callers that stream without end).
    std::chrono::milliseconds totalTimeout{120000};
    // The most answer bytes, counted on the wire and again after content
    // decoding (also when `onData` takes them); past it the request fails
    // with Failure::TooLarge and the body is freed. 0: no cap.
    std::size_t maxBodyBytes = kDefaultMaxBodyBytes;
    ProxySettings proxy;
    bool decodeContent = true;  // announce and undo gzip/deflate content encoding
    // Byte range [first, last]; last < 0 reads to the end.
    std::optional<std::pair<std::int64_t, std::int64_t>> range;
    int maxRedirects = 0;  // 0: a redirect answer is returned as it is
    std::string caFile;
    // Server credentials (Basic or Digest), sent only to the request's own
    // origin, never after a redirect to another one.
    std::string serverUser;
    std::string serverPassword;
    std::function<void(const Progress&)> onProgress;
    // Body pieces as they arrive; when set, Response::body stays empty.
    // Returning false stops the transfer (Failure::Aborted).
    std::function<bool(std::string_view piece)> onData;
    // Checked while the request runs; set from another thread to stop it.
    const std::atomic<bool>* abort = nullptr;
};

enum class Failure {
    None,
    BadUrl,
    Resolve,
    Connect,
    Proxy,
    Tls,  // handshake or certificate verification
    Timeout,
    Send,
    Receive,
    ContentEncoding,
    TooManyRedirects,
    RedirectRefused,  // https to http, or a request with a body to another origin
    TooLarge,         // the answer passed maxBodyBytes
    Aborted,
    Other,
};

struct Response {
    Failure failure = Failure::None;
    std::string errorText;                                     // empty without failure
    int status = 0;                                            // status of the last answer read; 0 when none
    std::vector<std::pair<std::string, std::string>> headers;  // of the last answer
    std::string contentType;
    std::int64_t contentLength = -1;  // -1 when not announced
    std::string body;
    std::string effectiveUrl;  // URL of the last hop
    int redirects = 0;

    // The transfer completed (it says nothing about the status).
    bool completed() const { return failure == Failure::None; }
    // First header of that name (case ignored), or empty.
    std::string header(std::string_view name) const;
};

Response perform(const Request& request);

// Host part of an absolute URL (lower case, no brackets, no port); empty
// when the URL does not parse.
std::string hostOfUrl(std::string_view url);

// Scheme, host and port of an absolute http(s) URL, the port filled in from
// the scheme when the URL names none.
struct Origin {
    std::string scheme;  // "http" or "https"
    std::string host;    // as hostOfUrl gives it
    int port = 0;
    bool operator==(const Origin&) const = default;
};
std::optional<Origin> originOfUrl(std::string_view url);

// Percent-encodes everything except unreserved characters (RFC 3986), so a
// value cannot add or split query parameters.
std::string percentEncode(std::string_view value);

}  // namespace platform::http
