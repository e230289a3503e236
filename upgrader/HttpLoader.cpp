#include "upgrader/HttpLoader.h"

#include <pugixml.hpp>

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "core/contracts/ZrExceptions.h"
#include "core/functions/uZrFunctions.h"
#include "updater/UpdaterUtils.h"
#include "upgrader/UpgradeFileList.h"
#include "upgrader/UpgradeLog.h"

namespace fs = std::filesystem;

namespace upgrader {

LoaderSettings LoaderSettingsOf(const UpgraderSettings& s) {
    LoaderSettings l;
    l.caFile = s.caFile.string();
    l.connectTimeout = s.connectTimeout;
    l.idleTimeout = s.idleTimeout;
    return l;
}

std::string AddCacheBuster(const std::string& url) {
    return url + (url.find('?') == std::string::npos ? "?" : "&") + core::NewGuidText();
}

platform::http::ProxySettings ProxyOf(const TZrProxySetting* setting) {
    using platform::http::ProxyKind;
    platform::http::ProxySettings p;
    p.kind = ProxyKind::Direct;
    if (!setting || !setting->proxyEnable)
        return p;
    p.host = setting->proxyHost;
    p.port = setting->proxyPort;
    if (setting->proxyType != 0) {
        p.kind = ProxyKind::Socks4;
        return p;
    }
    p.kind = ProxyKind::Http;
    p.user = setting->GetUserName();
    p.password = setting->GetPassword();
    return p;
}

TZrHttpLoader::TZrHttpLoader(LoaderSettings settings) : settings_(std::move(settings)) {}

std::optional<std::string> TZrHttpLoader::GetToStream(const std::string& url) {
    lastError_.clear();
    for (int attempt = 0; attempt < 4; ++attempt) {
        platform::http::Request r;
        r.url = AddCacheBuster(url);
        r.proxy = ProxyOf(proxy_);
        r.caFile = settings_.caFile;
        r.connectTimeout = settings_.connectTimeout;
        r.idleTimeout = settings_.idleTimeout;
        r.totalTimeout = std::chrono::milliseconds(0);  // a large file may take long; idleness ends it
        r.maxBodyBytes = settings_.maxBodyBytes;
        r.maxRedirects = 5;
        r.abort = abort_;
        if (onWork_)
            r.onProgress = [this](const platform::http::Progress& p) { onWork_(p.downloadNow); };
        // Each attempt starts empty: an earlier answer's bytes never count.
        platform::http::Response answer = platform::http::perform(r);
        if (!answer.completed()) {
            lastError_ = answer.errorText.empty() ? "transfer failed" : answer.errorText;
            return std::nullopt;
        }
        if (answer.status == 200)
            return std::move(answer.body);
        if (answer.status >= 400) {
            lastError_ = "HTTP " + std::to_string(answer.status);
            return std::nullopt;
        }
        lastError_ = "HTTP " + std::to_string(answer.status);
    }
    return std::nullopt;
}

bool TZrUpgradeHelper::Download(const std::string& url, const fs::path& target, std::size_t maxBytes) {
    if (stop_) {
        TLogHelper::WriteLog("下载出现未知错误：" + url);
        return false;
    }
    TZrHttpLoader loader(settings_);
    loader.SetProxySetting(&proxy_);
    loader.SetOnWork(onWork_);
    loader.SetAbort(&stop_);
    loader.SetMaxBodyBytes(maxBytes);
    const auto body = loader.GetToStream(url);
    if (stop_) {
        TLogHelper::WriteLog("下载出现未知错误：" + url);
        return false;
    }
    if (!body) {
        TLogHelper::WriteLog(loader.LastError());
        TLogHelper::WriteLog("url :" + url);
        return false;
    }
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    const fs::path part = fs::path(target.string() + ".part");
    bool ok = false;
    {
        updater::FilePtr f(std::fopen(part.c_str(), "wb"));
        ok = f && std::fwrite(body->data(), 1, body->size(), f.get()) == body->size() && std::fflush(f.get()) == 0;
    }
    ok = ok && ::rename(part.c_str(), target.c_str()) == 0;
    if (!ok) {
        fs::remove(part, ec);
        TLogHelper::WriteLog("can't write " + target.string());
        TLogHelper::WriteLog("url :" + url);
    }
    return ok;
}

void TZrUpgradeHelper::Get(const std::string& url) {
    TZrHttpLoader loader(settings_);
    loader.SetProxySetting(&proxy_);
    loader.SetAbort(&stop_);
    loader.SetMaxBodyBytes(1 << 20);
    if (!loader.GetToStream(url))
        TLogHelper::WriteLog(loader.LastError() + " url :" + url);
}

TZrLUTest::TZrLUTest(LoaderSettings settings, std::string moduleName, std::chrono::milliseconds limit)
    : settings_(std::move(settings)), moduleName_(std::move(moduleName)), limit_(limit) {}

bool TZrLUTest::Probe(const std::string& server, bool useProxy, const std::atomic<bool>* stop) {
    TZrProxySetting proxy = proxy_.Clone();
    proxy.SetProxyEnable(useProxy);
    const auto now = updater::systemLocalTime().value_or(updater::LocalTime{});
    char stamp[20];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d", now.year, now.month, now.day, now.hour, now.minute,
                  now.second);
    const std::string url = "https://" + server + "/wsFileList/f.srv?lastLoginDateTime=" + stamp;

    struct Shared {
        std::mutex m;
        std::condition_variable cv;
        bool done = false;
        bool error = false;
        std::atomic<bool> abort{false};
    } shared;
    std::thread worker([&] {
        TZrHttpLoader loader(settings_);
        loader.SetProxySetting(&proxy);
        loader.SetAbort(&shared.abort);
        loader.SetMaxBodyBytes(1 << 20);
        std::string failure;
        const auto body = loader.GetToStream(url);
        if (!body) {
            failure = loader.LastError();
        } else {
            pugi::xml_document doc;
            std::string why;
            const pugi::xml_node list = LoadFileListRoot(doc, *body, why);
            if (!list)
                failure = "the answer is no file list";
            else if (moduleName_ != list.attribute("moduleName").value())
                failure = std::string("the answer names the module ") + list.attribute("moduleName").value();
        }
        if (!failure.empty() && !shared.abort) {
            TLogHelper::WriteLog("LocalUpgradeTestError!");
            TLogHelper::WriteLog(failure);
            TLogHelper::WriteLog("url :" + url);
        }
        std::lock_guard guard(shared.m);
        shared.error = !failure.empty();
        shared.done = true;
        shared.cv.notify_all();
    });
    bool inTime = false;
    {
        std::unique_lock lock(shared.m);
        const auto deadline = std::chrono::steady_clock::now() + limit_;
        while (!shared.done && std::chrono::steady_clock::now() < deadline && !(stop && *stop))
            shared.cv.wait_for(lock, std::chrono::milliseconds(100));
        inTime = shared.done;
    }
    // A late answer must not count for a later probe: the probe ends here.
    shared.abort = true;
    worker.join();
    if (!inTime && stop && *stop)
        return false;
    if (!inTime) {
        TLogHelper::WriteLog("您连接本地升级服务器超时！");
        TLogHelper::WriteLog("url:" + url);
        TLogHelper::WriteLog(std::string("AUseProxy:") + (useProxy ? "-1" : "0"));
        TLogHelper::WriteLog("proxy:" + proxy.ToXml());
        return false;
    }
    return !shared.error;
}

}  // namespace upgrader
