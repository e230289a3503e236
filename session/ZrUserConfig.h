#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The user configuration "User.Config" and the general configuration
// "general.config" (XML, under etc: read from the user's copy first, written
// to the user's copy), and the remembered automatic login. User.Config
// chooses the proxy and its credentials, so it is read only from the user's
// copy or the installation's, never from a pushed file.
namespace session {

struct TZrUserProxy {
    bool Enabled = false;
    std::string Host;
    std::int32_t Port = 0;
    std::string UserName;
    std::string Password;  // in memory only; on disk in the updater's DES-hex form
    std::string Domain;
};

struct TZrUpgradeSettings {
    bool DontAskAgain = true;
    bool DoNotSystemUpgrade = false;
    bool LocalUpgrade = true;
};

struct TZrUserConfig {
    TZrUserProxy Proxy;
    std::string LastLoginUser;
    TZrUpgradeSettings Upgrade;

    // Missing file or elements keep the defaults; a file that does not parse
    // too (nothing is lost: it is only replaced by the next Save).
    static TZrUserConfig Load();
    // Writes the user's copy, keeping elements and attributes it does not own.
    void Save() const;
};

// The key of the proxy password's DES-hex form, shared with the updater,
// which reads that form. It only obscures the password (anyone holding the
// program holds the key). A setting whose default is the key the updater uses.
std::string ProxyPasswordKey();
void SetProxyPasswordKey(std::string AKey);

// general.config: OemInfo/oem@name,value.
std::vector<std::pair<std::string, std::string>> LoadGeneralConfig();
void SaveGeneralConfig(const std::vector<std::pair<std::string, std::string>>& AOemItems);
// The "APPTITLE" item (name compared in upper case); empty when none.
std::string GeneralConfigAppTitle();

// The token of the last login that asked to be remembered, in a file only
// the user may read ("AutoLogin" in the user's folder). No password is kept.
struct TZrAutoLogin {
    std::string UserName;
    std::string Token;
    static std::optional<TZrAutoLogin> Load();
    void Save() const;
    static void Clear();
};

std::filesystem::path UserEtcFile(const std::string& AName);

}  // namespace session
