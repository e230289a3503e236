#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace pugi {
class xml_node;
}

// What the upgrade program reads: the upgrade request file upgrade.ini (in
// the user's folder, where the session library writes it), zelminfo.ini
// (messages and contacts) and User.Config (proxy and upgrade choices), both
// by the etc look-up, and its own settings, etc/ZelmUpgrade.ini of the
// installation. Missing files or keys give the defaults; nothing fails.
namespace upgrader {

struct TZrUpdateIniItem {
    std::string RemoteUpgradeServer;
    std::string LoginServer;
    std::string LocalUpgradeServer;
    bool IsForceUpgrade = false;
    std::string UserID;
    bool MainAppName_IsSame = false;
    std::string MainAppName;
    std::string MainAppName_EX;
    std::string MainAppName_RUN;
    std::string MainApp_RUNParams;
    std::string MainApp_ClassName;
    std::string RunImageName;
    std::string AgentName;
    std::string AgentMP;
    std::string AgentEMail;
};

class TZrUpdateIniHelper {
public:
    // The file at `path` (upgrade.ini of the user's folder when empty).
    static TZrUpdateIniItem ReadUpdateIni(const std::filesystem::path& path = {});
};

// zelminfo.ini: the program's texts by key and the contacts.
class TZrZelmInfo {
public:
    // A missing or unreadable file gives the fallbacks.
    explicit TZrZelmInfo(const std::optional<std::filesystem::path>& file);
    // The text of section, key; `fallback` when it is missing or empty.
    std::string Read(std::string_view section, std::string_view key, std::string_view fallback = {}) const;
    // A message of section "Messages", its fallback the built-in text.
    std::string Message(std::string_view key) const;
    bool ShowUser() const;  // ZelmInfo/blnShowUser, default true

private:
    std::map<std::string, std::string> values_;  // "SECTION\nKEY" in upper case
};

class TZrZelmInfoHelper {
public:
    // The shared reader, made from the etc look-up on first call.
    static const TZrZelmInfo& GetInfoFile();
    // Forgets it, so the next call reads again (tests).
    static void Reset();
};

// The built-in fallback of a message key; empty for an unknown key.
std::string_view FallbackMessage(std::string_view key);
// A message with its "%s" placeholders filled in order.
std::string FillMessage(std::string_view text, std::initializer_list<std::string_view> values);

class TZrProxySetting {
public:
    bool applyToIE = false;
    bool proxyEnable = false;
    std::int32_t proxyType = 0;  // 0: HTTP proxy, anything else SOCKS4
    std::string proxyHost;
    std::string domainName;
    std::int32_t proxyPort = 0;
    std::string proxyUserName;
    std::string proxyPasswordEncrypt;  // always the scrambled form

    void ReadFromXml(const pugi::xml_node& node);
    std::string GetUserName() const;
    std::string GetPassword() const;
    std::string GetProxyAddress() const;
    void SetProxyEnable(bool flag) { proxyEnable = flag; }
    TZrProxySetting Clone() const { return *this; }
    // The lines of the log of a failed probe; the password never shows.
    std::string ToXml() const;
};

class TZrUpgradeSetting {
public:
    bool dontAskAgain = true;
    bool doNotSystemUpgrade = false;
    bool localUpgrade = true;
    void ReadFromXml(const pugi::xml_node& node);
};

class TZrConfigManager {
public:
    // User.Config by the trusted etc look-up when `file` is empty.
    void Load(const std::optional<std::filesystem::path>& file = std::nullopt);
    TZrProxySetting ProxySetting;
    TZrUpgradeSetting UpgradeSetting;
};

// The program's own settings; every interval is here so tests shorten them.
struct UpgraderSettings {
    std::filesystem::path caFile;                        // [Security] CAFile: empty, the system's authorities
    std::filesystem::path keyFile;                       // [Security] UpdateKeyFile, default UpdateKey.pem
    std::string moduleName = "ZelmUpgradeService";       // [Probe] ModuleName
    std::chrono::milliseconds probeLimit{10100};         // [Probe] Limit
    std::chrono::milliseconds connectTimeout{30000};     // [Intervals] ConnectTimeout
    std::chrono::milliseconds idleTimeout{60000};        // [Intervals] IdleTimeout
    std::chrono::milliseconds copyRetryWait{500};        // [Intervals] CopyRetryWait
    std::chrono::milliseconds closeWait{2000};           // [Intervals] CloseWait: after the main program went
    std::chrono::milliseconds closePoll{100};            // [Intervals] ClosePoll
    std::int64_t maxListBytes = std::int64_t{16} << 20;  // [Limits] MaxListBytes: a list, unpacked
    std::int64_t maxFileBytes = std::int64_t{2} << 30;   // [Limits] MaxFileBytes: one file
};
// Reads <etcDir>/ZelmUpgrade.ini (the name looked up ignoring case).
UpgraderSettings ReadUpgraderSettings(const std::filesystem::path& etcDir);

}  // namespace upgrader
