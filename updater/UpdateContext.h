#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "updater/UpdaterUtils.h"

// Everything the updater's configuration files say and the lists it builds
// from its file lists: one record that the program owns and hands to every
// reader and phase. It has no lock: it is filled before any worker exists,
// and afterwards one phase at a time writes it.
namespace updater {

// The proxy block handed whole to the downloader. Texts are UTF-8 here and
// code page 936 on the wire; each is cut (never inside a character) so that
// its code page 936 form fits the block's fixed widths: 31 bytes for the
// host, 51 for the others.
struct ProxySettings {
    static constexpr std::size_t kHostBytes = 31;
    static constexpr std::size_t kTextBytes = 51;

    std::int32_t proxyType = 0;  // 0: HTTP proxy; any other value: SOCKS4
    std::string proxyHost;
    std::int32_t proxyPort = 0;
    std::string proxyUserName;
    std::string proxyPassword;  // in clear, in memory only
    std::string proxyDomain;    // empty: none
};

struct CFileStruct {
    std::string lastModifyDate;
    std::int64_t size = 0;  // of the uncompressed file
    std::string md5;
    std::string sha256;  // lower-case hexadecimal
    std::string compressedName;
    std::string urlPath;
    std::string file;
    bool isUncompressComplete = false;
};

struct CSysDirStruct {
    std::string dir;
    bool canDel = false;
};

struct CShortcutsStruct {
    std::string fileName;
    std::string path;
    std::string icon;
    std::string args;
};

struct CCopyFileStruct {
    std::string fileName;
    std::string lastModifyDate;
    bool isCopied = false;
    bool hasBackup = true;
    // The backup was made by this run (not left by an interrupted one), so
    // it may go when the old file is still in place.
    bool backupMadeNow = false;
};

// Windows language identifiers the updater tells apart.
inline constexpr std::uint16_t kLangChineseSimplified = 0x0804;
inline constexpr std::uint16_t kLangChineseTraditional = 0x0404;
inline constexpr std::uint16_t kLangEnglishUS = 0x0409;

struct UpdateContext {
    std::int32_t languageCode = 1;  // 11 on a Chinese (Simplified) system, else 1
    std::int32_t today = -1;        // day of the month, -1 when unknown
    bool proxyEnabled = false;
    ProxySettings proxy;
    std::string lastLoginUser;
    std::string appTitle;
    std::string RemoteUpgradeServer;
    std::string LocalUpgradeServer;
    std::string UpdateStatusServer;
    bool IsLocalUpgrade = false;
    bool IsUpgrade = true;
    std::string UpgradeDlgName;
    std::int32_t CompelUpdate = 0;
    std::string RunImageName;
    std::string MainAppName_EX;
    std::string MainApp_RUNParams;
    std::int32_t Status = 0;
    std::int32_t FailedCounts = 0;
    std::int32_t FailedDay = 0;
    std::int32_t FailedReferenceNum = 0;
    std::int32_t IsPromptUpdateResult = 0;
    std::vector<CSysDirStruct> serverDirs;
    std::vector<CFileStruct> serverFiles;
    std::vector<std::string> notDelFiles;  // upper case
    std::string startMenuName;
    std::vector<CShortcutsStruct> createShortcuts;
    std::vector<CShortcutsStruct> removeShortcuts;
    std::vector<std::string> registerDlls;
    std::vector<CFileStruct> localFiles;
    // The root's serial attribute of the server list and the installed list.
    std::uint64_t serverSerial = 0;
    std::uint64_t localSerial = 0;
    std::string productName;
    std::string productType;
    std::string productWww;
    std::string productHotline;
    std::string productEmail;
    std::int32_t maxUpdateFailedCount = 7;
    std::vector<CCopyFileStruct> copyList;
    std::vector<std::string> deleteList;
    std::string registerDllFile;
    std::vector<CShortcutsStruct> pendingCreateShortcuts;
    std::vector<CShortcutsStruct> pendingRemoveShortcuts;
};

// The language identifier of a locale name ("zh_CN.UTF-8"): zh_CN 0x0804,
// zh_TW 0x0404, anything else 0x0409.
std::uint16_t LangIdFromLocaleName(std::string_view locale);
// The system's: the first set of LC_ALL, LC_MESSAGES and LANG.
std::uint16_t SystemDefaultLangId();

// The start-of-run reset: language and day from the arguments, flags and
// server texts cleared, IsUpgrade set, every list emptied; the proxy block,
// the user name, the title and the product fields keep their values.
// Returns 1.
int ResetUpdateContext(UpdateContext& context, const LocalClock& clock = systemLocalTime,
                       std::uint16_t langId = SystemDefaultLangId());

// installRoot()/upgrade: the file lists and their signatures, the reference
// file and every download. Only the installation's owner updates it; the
// request file upgrade.ini lives in the user's folder (UpgradeIniPath).
std::filesystem::path GetUpgradeDir();
// The installation's etc folder (productInfo.xml ships there).
std::filesystem::path GetEtcDir();

}  // namespace updater
