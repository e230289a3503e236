#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/http/Http.h"
#include "upgrader/UpgradeConfig.h"

// The upgrade program's network: GETs over platform/http (https only, TLS
// verified) through the user's proxy, a download into a file, and the probe
// of a local upgrade server with a time limit.
namespace upgrader {

// What every request of the program shares.
struct LoaderSettings {
    std::string caFile;
    std::chrono::milliseconds connectTimeout{30000};
    std::chrono::milliseconds idleTimeout{60000};
    std::size_t maxBodyBytes = platform::http::kDefaultMaxBodyBytes;
};
LoaderSettings LoaderSettingsOf(const UpgraderSettings& s);

// The URL with a fresh GUID after "?", or after "&" when it holds a "?".
std::string AddCacheBuster(const std::string& url);
// The request's proxy for a setting: none when it is off, SOCKS4 for a type
// other than 0, else an HTTP proxy with the user's credentials (curl
// negotiates NTLM, Digest or Basic).
platform::http::ProxySettings ProxyOf(const TZrProxySetting* setting);

class TZrHttpLoader {
public:
    explicit TZrHttpLoader(LoaderSettings settings);
    void SetProxySetting(const TZrProxySetting* setting) { proxy_ = setting; }
    // Bytes received so far in the current request; called on this thread.
    void SetOnWork(std::function<void(std::int64_t)> onWork) { onWork_ = std::move(onWork); }
    // Set from another thread to stop the running request.
    void SetAbort(const std::atomic<bool>* abort) { abort_ = abort; }
    void SetMaxBodyBytes(std::size_t bytes) { settings_.maxBodyBytes = bytes; }
    // Up to four GETs, each with a fresh cache-buster, until one answers 200;
    // only that answer's body counts. nullopt on a transfer failure, an error
    // status, or no 200 in four.
    std::optional<std::string> GetToStream(const std::string& url);
    const std::string& LastError() const { return lastError_; }

private:
    LoaderSettings settings_;
    const TZrProxySetting* proxy_ = nullptr;
    std::function<void(std::int64_t)> onWork_;
    const std::atomic<bool>* abort_ = nullptr;
    std::string lastError_;
};

// Downloads on the calling thread (the manager's worker); Stop, from any
// thread, aborts the running transfer and every later one.
class TZrUpgradeHelper {
public:
    explicit TZrUpgradeHelper(LoaderSettings settings) : settings_(std::move(settings)) {}
    void SetProxySetting(const TZrProxySetting& setting) { proxy_ = setting; }
    void SetOnWork(std::function<void(std::int64_t)> onWork) { onWork_ = std::move(onWork); }
    // The answer saved over `target` (its folders made); false, logged, when
    // it failed or was stopped.
    bool Download(const std::string& url, const std::filesystem::path& target, std::size_t maxBytes);
    // A GET whose answer is not looked at.
    void Get(const std::string& url);
    void Stop() { stop_ = true; }
    bool Stopped() const { return stop_; }
    // The stop flag, for waits of the same run (the probe).
    const std::atomic<bool>* StopFlag() const { return &stop_; }

private:
    LoaderSettings settings_;
    TZrProxySetting proxy_;
    std::function<void(std::int64_t)> onWork_;
    std::atomic<bool> stop_{false};
};

// The probe of a local upgrade server: its answer must be XML whose
// `filelist` names this product's upgrade module.
class TZrLUTest {
public:
    TZrLUTest(LoaderSettings settings, std::string moduleName, std::chrono::milliseconds limit);
    void SetProxySetting(const TZrProxySetting& setting) { proxy_ = setting; }
    // True when the server answered in time with the right module. A probe
    // that runs past the limit is aborted and joined before this returns.
    bool Probe(const std::string& server, bool useProxy, const std::atomic<bool>* stop = nullptr);

private:
    LoaderSettings settings_;
    std::string moduleName_;
    std::chrono::milliseconds limit_;
    TZrProxySetting proxy_;
};

}  // namespace upgrader
