#include "platform/http/Http.h"

#include <curl/curl.h>

#include <cctype>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "platform/text/Text.h"

namespace platform::http {
namespace {

void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool isRedirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

struct Transfer {
    const Request* request = nullptr;
    Response* response = nullptr;
    CURL* handle = nullptr;
    bool followingRedirects = false;
    bool aborted = false;
    bool idleExpired = false;
    bool tooLarge = false;
    std::int64_t lastBytes = -1;
    std::size_t delivered = 0;  // decoded body bytes handed on
    std::chrono::steady_clock::time_point lastActivity = std::chrono::steady_clock::now();
};

bool abortRequested(const Transfer& t) { return t.request->abort && t.request->abort->load(); }

bool overCap(const Transfer& t, std::uint64_t bytes) {
    return t.request->maxBodyBytes > 0 && bytes > t.request->maxBodyBytes;
}

std::size_t onWrite(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const std::size_t len = size * count;
    if (abortRequested(t)) {
        t.aborted = true;
        return 0;
    }
    long status = 0;
    curl_easy_getinfo(t.handle, CURLINFO_RESPONSE_CODE, &status);
    if (t.followingRedirects && isRedirect(status))
        return len;  // the body of a hop we leave
    // Checked before the bytes are kept, so a decoding bomb costs at most the
    // cap and one piece.
    if (overCap(t, std::uint64_t{t.delivered} + len)) {
        t.tooLarge = true;
        return 0;
    }
    t.delivered += len;
    if (t.request->onData) {
        if (!t.request->onData(std::string_view(data, len))) {
            t.aborted = true;
            return 0;
        }
    } else {
        t.response->body.append(data, len);
    }
    return len;
}

std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const std::size_t len = size * count;
    std::string_view line(data, len);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    if (line.substr(0, 5) == "HTTP/") {
        // A new answer begins (a proxy's, an interim one, another hop's).
        t.response->headers.clear();
        return len;
    }
    const auto colon = line.find(':');
    if (colon == std::string_view::npos)
        return len;
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
        value.remove_prefix(1);
    t.response->headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
    return len;
}

int onProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow) {
    auto& t = *static_cast<Transfer*>(user);
    if (abortRequested(t)) {
        t.aborted = true;
        return 1;
    }
    // The bytes on the wire, before content decoding (a hop's body we leave
    // counts too).
    if (dlNow > 0 && overCap(t, static_cast<std::uint64_t>(dlNow))) {
        t.tooLarge = true;
        return 1;
    }
    // curl calls this at least once a second, also while nothing moves.
    const auto now = std::chrono::steady_clock::now();
    const std::int64_t moved = dlNow + ulNow;
    if (moved != t.lastBytes) {
        t.lastBytes = moved;
        t.lastActivity = now;
    } else if (t.request->idleTimeout.count() > 0 && now - t.lastActivity >= t.request->idleTimeout) {
        t.idleExpired = true;
        return 1;
    }
    if (t.request->onProgress)
        t.request->onProgress(Progress{dlTotal, dlNow, ulTotal, ulNow});
    return 0;
}

Failure classify(CURLcode rc) {
    switch (rc) {
        case CURLE_OK:
            return Failure::None;
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
            return Failure::BadUrl;
        case CURLE_COULDNT_RESOLVE_HOST:
            return Failure::Resolve;
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_PROXY:
            return Failure::Proxy;
        case CURLE_COULDNT_CONNECT:
            return Failure::Connect;
        case CURLE_OPERATION_TIMEDOUT:
            return Failure::Timeout;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
            return Failure::Tls;
        case CURLE_SEND_ERROR:
            return Failure::Send;
        case CURLE_RECV_ERROR:
        case CURLE_PARTIAL_FILE:
        case CURLE_GOT_NOTHING:
            return Failure::Receive;
        case CURLE_BAD_CONTENT_ENCODING:
            return Failure::ContentEncoding;
        case CURLE_TOO_MANY_REDIRECTS:
            return Failure::TooManyRedirects;
        case CURLE_FILESIZE_EXCEEDED:
            return Failure::TooLarge;
        case CURLE_ABORTED_BY_CALLBACK:
            return Failure::Aborted;
        default:
            return Failure::Other;
    }
}

long curlProxyType(ProxyKind kind) {
    switch (kind) {
        case ProxyKind::Socks4:
            return CURLPROXY_SOCKS4;
        case ProxyKind::Socks4a:
            return CURLPROXY_SOCKS4A;
        case ProxyKind::Socks5:
            return CURLPROXY_SOCKS5_HOSTNAME;
        default:
            return CURLPROXY_HTTP;
    }
}

// Header lines that carry credentials of the origin they were meant for.
bool carriesCredentials(std::string_view line) {
    const std::string_view name = platform::text::trim(line.substr(0, line.find(':')), " \t");
    return platform::text::asciiEqualNoCase(name, "Cookie") || platform::text::asciiEqualNoCase(name, "Authorization");
}

// curl drops a header given as "Name:" with no value; "Name;" sends it empty.
std::string headerForCurl(const std::string& line) {
    const auto colon = line.find(':');
    if (colon == std::string::npos || line.find_first_not_of(" \t", colon + 1) != std::string::npos)
        return line;
    return line.substr(0, colon) + ";";
}

struct SlistDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
struct MimeDeleter {
    void operator()(curl_mime* m) const { curl_mime_free(m); }
};
struct EasyDeleter {
    void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
struct UrlDeleter {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};

}  // namespace

std::string Response::header(std::string_view name) const {
    for (const auto& [n, v] : headers)
        if (platform::text::asciiEqualNoCase(n, name))
            return v;
    return {};
}

std::optional<Origin> originOfUrl(std::string_view url) {
    globalInit();
    std::unique_ptr<CURLU, UrlDeleter> u(curl_url());
    if (!u || curl_url_set(u.get(), CURLUPART_URL, std::string(url).c_str(), 0) != CURLUE_OK)
        return std::nullopt;
    auto part = [&](CURLUPart which, unsigned flags) -> std::optional<std::string> {
        char* text = nullptr;
        if (curl_url_get(u.get(), which, &text, flags) != CURLUE_OK || !text)
            return std::nullopt;
        std::string value = text;
        curl_free(text);
        return value;
    };
    const auto scheme = part(CURLUPART_SCHEME, 0);
    auto host = part(CURLUPART_HOST, 0);
    const auto port = part(CURLUPART_PORT, CURLU_DEFAULT_PORT);
    if (!scheme || !host || !port || host->empty())
        return std::nullopt;
    if (host->size() >= 2 && host->front() == '[' && host->back() == ']')
        *host = host->substr(1, host->size() - 2);
    Origin o{platform::text::asciiLower(*scheme), platform::text::asciiLower(*host),
             static_cast<int>(platform::text::parseInteger(*port, 0, 65535).value_or(0))};
    if (o.scheme != "http" && o.scheme != "https")
        return std::nullopt;
    return o;
}

std::string hostOfUrl(std::string_view url) {
    const auto origin = originOfUrl(url);
    return origin ? origin->host : std::string();
}

std::string percentEncode(std::string_view value) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size() * 3);
    for (char c : value) {
        const auto b = static_cast<unsigned char>(c);
        if (std::isalnum(b) || c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(digits[b >> 4]);
            out.push_back(digits[b & 0x0F]);
        }
    }
    return out;
}

Response perform(const Request& request) {
    globalInit();
    Response response;
    std::unique_ptr<CURL, EasyDeleter> handle(curl_easy_init());
    if (!handle) {
        response.failure = Failure::Other;
        response.errorText = "cannot create a transfer";
        return response;
    }
    CURL* h = handle.get();
    const auto fail = [&response](Failure failure, std::string text) {
        response.failure = failure;
        response.errorText = std::move(text);
    };
    const std::optional<Origin> firstOrigin = originOfUrl(request.url);
    const bool carriesBody = !request.body.empty() || !request.multipart.empty();
    const bool hasDeadline = request.totalTimeout.count() > 0;
    const auto deadline = std::chrono::steady_clock::now() + request.totalTimeout;
    std::string url = request.url;
    std::string method = request.method.empty() ? std::string("GET") : request.method;
    bool sendBody = true;
    // Set once a hop has gone to another origin; later hops are foreign
    // even when they come back, since a foreign server chose them.
    bool foreign = false;

    for (int hop = 0;; ++hop) {
        curl_easy_reset(h);
        Transfer transfer{&request, &response, h, request.maxRedirects > 0};
        char errorBuffer[CURL_ERROR_SIZE] = {};

        std::chrono::milliseconds remaining{0};
        if (hasDeadline) {
            remaining =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (remaining.count() <= 0) {
                fail(Failure::Timeout, "the exchange did not complete within its time-out");
                break;
            }
        }

        curl_easy_setopt(h, CURLOPT_URL, url.c_str());
        curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
        curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!request.caFile.empty())
            curl_easy_setopt(h, CURLOPT_CAINFO, request.caFile.c_str());

        curl_slist* lines = nullptr;
        for (const auto& l : request.headerLines)
            if (!foreign || !carriesCredentials(l))
                lines = curl_slist_append(lines, headerForCurl(l).c_str());
        if (!foreign && request.isOwnUrl && request.isOwnUrl(url))
            for (const auto& l : request.ownHostHeaderLines)
                lines = curl_slist_append(lines, headerForCurl(l).c_str());
        lines = curl_slist_append(lines, "Expect:");
        std::unique_ptr<curl_slist, SlistDeleter> headerList(lines);
        curl_easy_setopt(h, CURLOPT_HTTPHEADER, headerList.get());
        if (!request.userAgent.empty())
            curl_easy_setopt(h, CURLOPT_USERAGENT, request.userAgent.c_str());

        std::unique_ptr<curl_mime, MimeDeleter> mime;
        if (method == "GET") {
            curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
        } else if (method == "HEAD") {
            curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
        } else {
            if (method != "POST")
                curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, method.c_str());
            if (sendBody && !request.multipart.empty()) {
                mime.reset(curl_mime_init(h));
                for (const auto& p : request.multipart) {
                    curl_mimepart* part = curl_mime_addpart(mime.get());
                    curl_mime_name(part, p.name.c_str());
                    curl_mime_data(part, p.data.data(), p.data.size());
                    if (!p.fileName.empty())
                        curl_mime_filename(part, p.fileName.c_str());
                    if (!p.contentType.empty())
                        curl_mime_type(part, p.contentType.c_str());
                }
                curl_easy_setopt(h, CURLOPT_MIMEPOST, mime.get());
            } else {
                curl_easy_setopt(h, CURLOPT_POST, 1L);
                // POSTFIELDS is not copied: the bytes must outlive the transfer.
                static const std::string noBody;
                const std::string& body = sendBody ? request.body : noBody;
                curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
                curl_easy_setopt(h, CURLOPT_POSTFIELDS, body.data());
            }
        }

        std::chrono::milliseconds connectTimeout = request.connectTimeout;
        if (hasDeadline) {
            if (connectTimeout.count() <= 0 || connectTimeout > remaining)
                connectTimeout = remaining;
            curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(remaining.count()));
        }
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeout.count()));
        if (request.maxBodyBytes > 0)
            curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));

        const ProxySettings& proxy = request.proxy;
        if (proxy.kind == ProxyKind::Direct) {
            curl_easy_setopt(h, CURLOPT_PROXY, "");
        } else if (proxy.kind != ProxyKind::System) {
            curl_easy_setopt(h, CURLOPT_PROXY, proxy.host.c_str());
            curl_easy_setopt(h, CURLOPT_PROXYPORT, static_cast<long>(proxy.port));
            curl_easy_setopt(h, CURLOPT_PROXYTYPE, curlProxyType(proxy.kind));
            curl_easy_setopt(h, CURLOPT_NOPROXY, "");  // the environment's bypass list does not apply
            if (!proxy.user.empty()) {
                curl_easy_setopt(h, CURLOPT_PROXYUSERNAME, proxy.user.c_str());
                curl_easy_setopt(h, CURLOPT_PROXYPASSWORD, proxy.password.c_str());
                curl_easy_setopt(h, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_ANY));
            }
        }
        if (!request.serverUser.empty() && !foreign) {
            curl_easy_setopt(h, CURLOPT_USERNAME, request.serverUser.c_str());
            curl_easy_setopt(h, CURLOPT_PASSWORD, request.serverPassword.c_str());
            curl_easy_setopt(h, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC | CURLAUTH_DIGEST));
        }
        if (request.decodeContent)
            curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");
        std::string rangeText;
        if (request.range) {
            rangeText = std::to_string(request.range->first) + "-";
            if (request.range->second >= 0)
                rangeText += std::to_string(request.range->second);
            curl_easy_setopt(h, CURLOPT_RANGE, rangeText.c_str());
        }

        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, onWrite);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
        curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, onHeader);
        curl_easy_setopt(h, CURLOPT_HEADERDATA, &transfer);
        curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, onProgress);
        curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);
        curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);

        response.headers.clear();
        const CURLcode rc = curl_easy_perform(h);
        response.effectiveUrl = url;
        long status = 0;
        curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
        response.status = static_cast<int>(status);
        if (transfer.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
            fail(Failure::TooLarge,
                 "the answer is larger than the limit of " + std::to_string(request.maxBodyBytes) + " bytes");
            break;
        }
        if (rc != CURLE_OK) {
            fail(transfer.aborted       ? Failure::Aborted
                 : transfer.idleExpired ? Failure::Timeout
                                        : classify(rc),
                 transfer.aborted       ? std::string("aborted")
                 : transfer.idleExpired ? std::string("no data moved within the time-out")
                 : errorBuffer[0]       ? std::string(errorBuffer)
                                        : std::string(curl_easy_strerror(rc)));
            break;
        }
        char* location = nullptr;
        if (request.maxRedirects > 0 && isRedirect(status) &&
            curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location) {
            if (hop >= request.maxRedirects) {
                fail(Failure::TooManyRedirects, "too many redirects");
                break;
            }
            const std::optional<Origin> from = originOfUrl(url);
            const std::optional<Origin> to = originOfUrl(location);
            if (!to) {
                fail(Failure::BadUrl, "the redirect names no http or https address");
                break;
            }
            // Nothing meant for an encrypted connection continues in clear.
            if (from && from->scheme == "https" && to->scheme == "http") {
                fail(Failure::RedirectRefused, "a redirect from https to http is not followed");
                break;
            }
            if (!firstOrigin || *to != *firstOrigin)
                foreign = true;
            // A body (a login's password, a form) never goes to a server the
            // caller did not name.
            if (foreign && carriesBody) {
                fail(Failure::RedirectRefused, "a redirect of a request with a body to another server is not followed");
                break;
            }
            url = location;
            ++response.redirects;
            if (status == 303 || ((status == 301 || status == 302) && method == "POST")) {
                if (method != "HEAD")
                    method = "GET";
                sendBody = false;
            }
            continue;
        }
        break;
    }

    if (response.failure != Failure::None)
        std::string().swap(response.body);  // a failed answer's bytes are not kept
    response.contentType = response.header("Content-Type");
    const std::string length = response.header("Content-Length");
    if (!length.empty()) {
        response.contentLength = text::parseInt64(length).value_or(-1);
    }
    return response;
}

}  // namespace platform::http
