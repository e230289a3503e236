/*
 * Moves the upgrade state between the user's upgrade.ini and an UpdateContext. Reading goes
 * through a Profile, which loads the file once and turns its text into cut strings and 32-bit
 * numbers by the rules of ProfileInt and CutUtf16Units. Writing saves one key at a time and logs a
 * warning on failure, without throwing. The failure counters rest on both: CountFailureDay
 * compares the day held in the context, then updates context and file together.
 */
#include "updater/UpgradeIni.h"

#include <limits>

#include "platform/ini/IniFile.h"
#include "platform/paths/Paths.h"

namespace updater {
namespace {

constexpr const char* kServers = "Servers";
constexpr const char* kUpgradeInfo = "UpgradeInfo";
constexpr const char* kAppInfo = "AppInfo";
constexpr const char* kRecord = "UpgradeRecordInfo";

// One reading of the file: later changes on disk are not seen by an existing object.
class Profile {
public:
    Profile() : ini_(UpgradeIniPath()) {
        try {
            ini_.load();
        } catch (const std::exception&) {
            // An unreadable file gives the defaults, as a missing one does.
        }
    }
    std::string text(const char* section, const char* key) const {
        return CutUtf16Units(ini_.readString(section, key), kProfileStringUnits);
    }
    std::int32_t number(const char* section, const char* key, std::int32_t def) const {
        // Numbers are fetched as text so that ProfileInt decides: the default stands for a blank
        // value, while one without digits, such as "abc", gives 0.
        return ProfileInt(ini_.readString(section, key), def);
    }

private:
    platform::IniFile ini_;
};

// One key written as the private-profile writer does: reload, set, save.
bool writeKey(const char* section, const char* key, const std::string& value) {
    try {
        platform::IniFile ini(UpgradeIniPath());
        ini.writeString(section, key, value);
        ini.save();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// `failure` is used as a format string and must hold exactly one %s, which receives the path of
// the ini file. Returns 1 when written and -1 after the warning.
int writeOrWarn(const char* key, std::int32_t value, const char* failure, LevelLog& log) {
    if (writeKey(kRecord, key, std::to_string(value)))
        return 1;
    log.LogMessage(LOG_WARN, kRunLogTag, failure, UpgradeIniPath().c_str());
    return -1;
}

constexpr const char* kStatusFailed = "Can't Write the status to the file(%s)!";
constexpr const char* kReferenceFailed = "Can't Write the failed reference num to the file(%s)!";
constexpr const char* kDayFailed = "Can't Write the failed day to the file(%s)!";
constexpr const char* kCountFailed = "Can't Write the failed count to the file(%s)!";

}  // namespace

// Skips leading blanks, takes one sign and stops at the first character that is no digit: "
// -12abc" gives -12. An empty or blank value gives `def`.
std::int32_t ProfileInt(std::string_view value, std::int32_t def) {
    std::size_t i = 0;
    while (i < value.size() && (value[i] == ' ' || value[i] == '\t'))
        ++i;
    if (i == value.size())
        return def;
    bool negative = false;
    if (value[i] == '+' || value[i] == '-')
        negative = value[i++] == '-';
    std::uint32_t v = 0;  // an overlong number wraps modulo 2^32
    // Unsigned arithmetic keeps the wrapping well defined; "4294967295" ends as -1.
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
        v = v * 10u + static_cast<std::uint32_t>(value[i] - '0');
    if (negative)
        v = 0u - v;
    return static_cast<std::int32_t>(v);
}

// Counts length in UTF-16 units though the text is UTF-8, and cuts between characters. With 2
// units allowed, "a" followed by a four-byte character gives just "a", since that character needs
// two units.
std::string CutUtf16Units(std::string_view text, std::size_t units) {
    std::size_t used = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte tells the length of the sequence; a stray continuation byte (0x80 to 0xBF)
        // counts as one byte and one unit.
        const std::size_t len = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        const std::size_t need = len == 4 ? 2 : 1;
        if (used + need > units)
            break;
        used += need;
        // A sequence broken off at the end of the text would otherwise push the index past it.
        i = std::min(text.size(), i + len);
    }
    return std::string(text.substr(0, i));
}

std::filesystem::path UpgradeIniPath() { return platform::paths::userDir() / "upgrade" / "upgrade.ini"; }

// Loads the file anew at each call, so a changed speed is picked up; without the key the result is
// 100.
std::int32_t ReadDownloadSpeed() { return Profile().number(kRecord, "DownLoadSpeed", 100); }

int ReadUpgradeIni(UpdateContext& c) {
    // All fields come from this one reading, so they belong to the same state of the file.
    const Profile p;
    c.RemoteUpgradeServer = p.text(kServers, "RemoteUpgradeServer");
    c.LocalUpgradeServer = p.text(kServers, "LocalUpgradeServer");
    c.UpdateStatusServer = p.text(kServers, "UpdateStatusServer");
    // The two flags move one way: this one can be set and IsUpgrade can be cleared, otherwise the
    // value already in the context stands.
    if (p.number(kUpgradeInfo, "IsLocalUpgrade", 0) != 0)
        c.IsLocalUpgrade = true;
    if (p.number(kUpgradeInfo, "IsUpgrade", 1) == 0)
        c.IsUpgrade = false;
    c.UpgradeDlgName = p.text(kUpgradeInfo, "UpgradeDlgName");
    c.CompelUpdate = p.number(kUpgradeInfo, "CompelUpdate", 0);
    c.RunImageName = p.text(kAppInfo, "RunImageName");
    // "term" becomes "Zelmnet/term"; an empty name stays empty so it can still be told from a
    // configured one.
    if (!c.RunImageName.empty())
        c.RunImageName = "Zelmnet/" + c.RunImageName;
    c.MainAppName_EX = p.text(kAppInfo, "MainAppName_EX");
    c.MainApp_RUNParams = p.text(kAppInfo, "MainApp_RUNParams");
    c.Status = p.number(kRecord, "Status", 0);
    c.FailedCounts = p.number(kRecord, "FailedCounts", 0);
    c.FailedDay = p.number(kRecord, "FailedDay", 0);
    c.FailedReferenceNum = p.number(kRecord, "FailedReferenceNum", 0);
    c.IsPromptUpdateResult = p.number(kRecord, "IsPromptUpdateResult", 0);
    return 1;
}

int WriteUpgradeStatus(std::int32_t status, LevelLog& log) { return writeOrWarn("Status", status, kStatusFailed, log); }

int WriteFailedReferenceNum(const UpdateContext& c, LevelLog& log) {
    return writeOrWarn("FailedReferenceNum", c.FailedReferenceNum, kReferenceFailed, log);
}

int WriteFailedDay(std::int32_t day, LevelLog& log) { return writeOrWarn("FailedDay", day, kDayFailed, log); }

// The two keys are saved separately, and the second is tried even when the first fails. The result
// speaks for FailedCounts; a failure of the first shows in the log. FailedDay is left as it was.
int ResetFailureCounters(LevelLog& log) {
    writeOrWarn("FailedReferenceNum", 0, kReferenceFailed, log);
    return writeOrWarn("FailedCounts", 0, kCountFailed, log);
}

// Counts at most one failure per day. With FailedDay 20240304, today 20240305 and FailedCounts 2,
// the count becomes 3; a second call that day returns 1 and changes nothing.
int CountFailureDay(UpdateContext& c, LevelLog& log) {
    if (c.today == c.FailedDay)
        return 1;
    // The context is changed before the file, so even when a write fails, a later call with the
    // same context does not count the day twice.
    c.FailedDay = c.today;
    WriteFailedDay(c.today, log);
    ++c.FailedReferenceNum;
    WriteFailedReferenceNum(c, log);
    ++c.FailedCounts;
    return writeOrWarn("FailedCounts", c.FailedCounts, kCountFailed, log);
}

}  // namespace updater
