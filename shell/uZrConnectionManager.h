#pragma once

#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "core/contracts/ZrTypes.h"
#include "core/http/HostPolicy.h"

// Remembers which of the system's web servers already hold the session
// cookie, so that browser pages add the session header only where it is
// missing. Which servers are the system's is core's host policy over the
// servers added (http and https alike; a host that merely contains a known
// name is foreign). Connect and IsConnected may be called from any thread.
class TZrConnectionManager {
public:
    void AddZelmServer(const std::string& AServer);
    void AddZelmServers(const TStringList& AServerList);
    bool IsZelmServer(std::string_view AUrl) const;
    // True for a foreign URL (nothing to do) or a server that has the cookie.
    bool IsConnected(std::string_view AUrl) const;
    // Marks the URL's server once its cookies hold the session cookie.
    void Connect(std::string_view AUrl, std::string_view ACookie);

    // The key of a URL: its upper-case host (cookies do not tell ports
    // apart); empty when the URL is not one of the system's servers.
    std::string ServerKey(std::string_view AUrl) const;

private:
    core::THostPolicy FPolicy;
    mutable std::mutex FLock;
    std::set<std::string> FConnectedServers;
};
