#pragma once

#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "core/contracts/ZrTypes.h"

// Remembers which of the system's web servers already hold the session
// cookie, so that browser pages add the session header only where it is
// missing. A server is one of the system's when its host was added; hosts are
// matched exactly (never a host that merely contains a known name). Connect
// and IsConnected may be called from any thread.
class TZrConnectionManager {
public:
    void AddZelmServer(const std::string& AServer);
    void AddZelmServers(const TStringList& AServerList);
    bool IsZelmServer(std::string_view AUrl) const;
    // True for a foreign URL (nothing to do) or a server that has the cookie.
    bool IsConnected(std::string_view AUrl) const;
    // Marks the URL's server once its cookies hold the session cookie.
    void Connect(std::string_view AUrl, std::string_view ACookie);

    // The key of a URL: upper-case host (with its port when given); empty
    // when the URL is not one of the system's servers.
    std::string ServerKey(std::string_view AUrl) const;

private:
    std::set<std::string> FZelmServers;  // upper case
    mutable std::mutex FLock;
    std::set<std::string> FConnectedServers;
};
