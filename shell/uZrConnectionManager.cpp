#include "shell/uZrConnectionManager.h"

#include "core/http/SessionHeader.h"
#include "platform/http/Http.h"
#include "platform/text/Text.h"

using platform::text::asciiLower;
using platform::text::asciiUpper;

void TZrConnectionManager::AddZelmServer(const std::string& AServer) {
    if (!AServer.empty())
        FPolicy.AddHost(AServer);
}

void TZrConnectionManager::AddZelmServers(const TStringList& AServerList) {
    for (const std::string& s : AServerList)
        AddZelmServer(s);
}

std::string TZrConnectionManager::ServerKey(std::string_view AUrl) const {
    if (!FPolicy.IsOwnUrl(AUrl))
        return {};
    return asciiUpper(platform::http::hostOfUrl(AUrl));
}

bool TZrConnectionManager::IsZelmServer(std::string_view AUrl) const { return !ServerKey(AUrl).empty(); }

bool TZrConnectionManager::IsConnected(std::string_view AUrl) const {
    const std::string key = ServerKey(AUrl);
    if (key.empty())
        return true;
    std::lock_guard lock(FLock);
    return FConnectedServers.count(key) != 0;
}

void TZrConnectionManager::Connect(std::string_view AUrl, std::string_view ACookie) {
    const std::string key = ServerKey(AUrl);
    if (key.empty())
        return;
    // The session cookie bears the session header's name.
    if (asciiLower(ACookie).find(core::kSessionHeaderName) == std::string::npos)
        return;
    std::lock_guard lock(FLock);
    FConnectedServers.insert(key);
}
