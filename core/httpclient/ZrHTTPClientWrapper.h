#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "core/contracts/ZrExceptions.h"
#include "core/http/WininetConnection.h"

class IZrContext;

// A small synchronous HTTP client for modules that fetch or post whole
// documents on their own thread. It sends the user id and session id as
// headers (to the system's own hosts only), can go through a SOCKS or HTTP
// proxy, follows redirects and reports progress. Failures, error statuses
// included, are thrown to the caller as EZrHttpError.
namespace core {

enum TSocksVersion { svNoSocks, svSocks4, svSocks4A, svSocks5 };
enum TWorkMode { wmRead, wmWrite };

class ZR_EXPORTED_EXCEPTION EZrHttpError : public Exception {
public:
    EZrHttpError(const std::string& message, std::int32_t errorCode) : Exception(message), ErrorCode(errorCode) {}
    // The HTTP status of an error answer; 0 for a failure without answer.
    std::int32_t ErrorCode;
};

class TZrHTTPClientWrapper {
public:
    using TWorkEvent = std::function<void(TWorkMode AWorkMode, std::int64_t AWorkCount)>;

    TZrHTTPClientWrapper();
    ~TZrHTTPClientWrapper();

    // Properties; the client takes their values on first use and keeps them,
    // except ContentType, which reaches it whenever it is set.
    std::string UserId;
    std::string SessionID;
    bool ProxyEnable = false;
    std::string AuthUserName;
    std::string AuthPassword;
    std::string AuthDomain;
    std::string ProxyHost;
    std::int32_t ProxyPort = 0;
    TSocksVersion SocksVersion = svNoSocks;
    TWorkEvent OnWork;
    // Own hosts, CA file and answer cap (from the communication object).
    THttpSettings HttpSettings;
    std::chrono::milliseconds ConnectTimeout{30000};
    std::chrono::milliseconds IdleTimeout{60000};
    // The whole transfer of one document, however steadily bytes arrive.
    std::chrono::milliseconds TotalTimeout{300000};

    void SetContentType(const std::string& value);
    std::string GetContentType() const;

    // GET of AUrl; the body is appended to AStream.
    void Get(const std::string& AUrl, std::string& AStream);
    // POST of Source to AUrl; the body is appended to AResponseContent.
    void Post(const std::string& AUrl, const std::string& Source, std::string& AResponseContent);
    // Ends a transfer running on another thread.
    void Stop();
    // Ends a transfer running on another thread and refuses every later
    // one, so that an owner that is going never waits for a transfer about
    // to start. Any thread.
    void Close();

private:
    struct Client;
    void EnsureClient();
    void Run(const std::string& method, const std::string& url, const std::string* body, std::string& out);

    mutable std::mutex mutex_;
    std::string contentType_;
    std::unique_ptr<Client> client_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> closed_{false};
};

// A client for the signed-in user: the communication object's own hosts,
// CA file and answer cap, the user and session ids, and the
// configuration's proxy when it is on.
std::unique_ptr<TZrHTTPClientWrapper> NewContextHTTPClient(IZrContext& AContext);

}  // namespace core
