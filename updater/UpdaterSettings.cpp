/*
 * Builds the updater's settings by laying the values of ZelmUpdate.ini over the defaults. The
 * struct starts complete and each usable key replaces one field, so a return at any point still
 * hands back a full set. The trust paths go through their own function, which works on the
 * caller's path variables and so needs them filled beforehand.
 */
#include "updater/UpdaterSettings.h"

#include "platform/ini/IniFile.h"
#include "platform/paths/Paths.h"
#include "updater/UpgradeIni.h"

namespace fs = std::filesystem;

namespace updater {
namespace {

// An absolute value stands as it is. With /apps/term/etc as the folder, "ca/root.pem" becomes
// /apps/term/etc/ca/root.pem.
fs::path underEtc(const fs::path& etcDir, const std::string& value) {
    if (value.empty())
        return {};
    const fs::path p = platform::paths::fromWindowsPath(value);
    return p.is_absolute() ? p : etcDir / p;
}

}  // namespace

void ReadTrustPaths(const platform::IniFile& ini, const fs::path& etcDir, fs::path& caFile, fs::path& keyFile) {
    if (const std::string ca = ini.readString("Security", "CAFile"); !ca.empty())
        caFile = underEtc(etcDir, ca);
    if (const std::string key = ini.readString("Security", "UpdateKeyFile"); !key.empty())
        keyFile = underEtc(etcDir, key);
}

UpdaterSettings ReadUpdaterSettings(const fs::path& etcDir) {
    UpdaterSettings s;
    // Set before the file is looked for, because both early returns below must carry it; the
    // struct itself leaves this path empty.
    s.keyFile = etcDir / "UpdateKey.pem";
    const auto found = platform::paths::findNoCase(etcDir / "ZelmUpdate.ini");
    if (!found)
        return s;
    platform::IniFile ini(*found);
    try {
        ini.load();
    } catch (const std::exception&) {
        return s;
    }
    ReadTrustPaths(ini, etcDir, s.caFile, s.keyFile);
    // The field's present value serves as the fallback, so an absent key writes back what was
    // there. Zero or a negative number is ignored, since a limit of 0 would refuse all data.
    auto bytes = [&ini](const char* key, std::int64_t& field) {
        const std::int64_t v = ini.readInt("Limits", key, field);
        if (v > 0)
            field = v;
    };
    bytes("MaxListBytes", s.maxListBytes);
    bytes("MaxFileBytes", s.maxFileBytes);
    // Unlike the limits, zero is accepted here and means no wait; a negative number keeps the
    // default.
    auto ms = [&ini](const char* key, std::chrono::milliseconds& field) {
        const std::int64_t v = ini.readInt("Intervals", key, field.count());
        if (v >= 0)
            field = std::chrono::milliseconds(v);
    };
    ms("ConnectTimeout", s.connectTimeout);
    ms("IdleTimeout", s.idleTimeout);
    ms("RetryInterval", s.retryInterval);
    ms("ForegroundListRetry", s.foregroundListRetry);
    ms("ResumeWait", s.resumeWait);
    ms("ForegroundResumeWait", s.foregroundResumeWait);
    ms("ForegroundStartDelay", s.foregroundStartDelay);
    ms("SpreadsheetPoll", s.spreadsheetPoll);
    ms("SpreadsheetWaitLimit", s.spreadsheetWaitLimit);
    ms("ReportTimeout", s.reportTimeout);
    if (const std::string ns = ini.readString("Report", "Namespace"); !ns.empty())
        s.reportNamespace = ns;
    return s;
}

}  // namespace updater
