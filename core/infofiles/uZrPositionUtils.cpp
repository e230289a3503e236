/*
 * Keeps window positions and named switches in an ini file whose path depends on who is signed in.
 * Every load opens the file afresh, and every save opens it, changes its own keys and writes it
 * back, so other entries survive. The one thing held in memory is the user id callback, guarded by
 * a lock.
 */
#include "core/infofiles/uZrPositionUtils.h"

#include <climits>
#include <mutex>
#include <system_error>

#include "platform/ini/IniFile.h"
#include "platform/paths/Paths.h"

namespace core {
namespace {

// The order must match the out and v arrays below, which are indexed together with it.
constexpr const char* kKeys[] = {"LEFT", "TOP", "WIDTH", "HEIGHT"};

struct TSource {
    std::mutex Lock;
    std::function<std::string()> UserId;
};

TSource& Source() {
    static TSource s;
    return s;
}

// Throws std::runtime_error when the file exists but cannot be read.
platform::IniFile Open() { return platform::IniFile(TZrPositionConfig::FileName()); }

// A read-only mark left by a copy or a tool would make every save fail.
void ClearReadOnly(const std::filesystem::path& AFile) {
    std::error_code ec;
    if (std::filesystem::exists(AFile, ec))
        std::filesystem::permissions(AFile, std::filesystem::perms::owner_write, std::filesystem::perm_options::add,
                                     ec);
}

}  // namespace

void TZrPositionConfig::SetUserIdSource(std::function<std::string()> ASource) {
    std::lock_guard<std::mutex> g(Source().Lock);
    Source().UserId = std::move(ASource);
}

std::filesystem::path TZrPositionConfig::FileName() {
    std::string id;
    {
        // The callback runs while the lock is held, so it must not call FileName or
        // SetUserIdSource itself: the mutex is not recursive.
        std::lock_guard<std::mutex> g(Source().Lock);
        if (Source().UserId)
            id = Source().UserId();
    }
    return (id.empty() ? platform::paths::userDir() : platform::paths::userIdDir(id)) / "position.ini";
}

bool TZrPositionConfig::LoadPosition(const std::string& AName, std::int32_t& ALeft, std::int32_t& ATop,
                                     std::int32_t& AWidth, std::int32_t& AHeight) {
    const platform::IniFile ini = Open();
    std::int32_t* out[] = {&ALeft, &ATop, &AWidth, &AHeight};
    bool all = true;
    for (int i = 0; i < 4; ++i) {
        // A key missing or not a number keeps the caller's value.
        const std::int64_t v = ini.hasKey(AName, kKeys[i]) ? ini.readInt(AName, kKeys[i], INT32_MIN) : INT32_MIN;
        // INT32_MIN marks a missing key or a bad number, so a stored -2147483648 counts as missing
        // too. A value above INT32_MAX is skipped instead of wrapping to a negative one.
        if (v <= INT32_MIN || v > INT32_MAX)
            all = false;
        else
            *out[i] = static_cast<std::int32_t>(v);
    }
    return all;
}

void TZrPositionConfig::SavePosition(const std::string& AName, std::int32_t ALeft, std::int32_t ATop,
                                     std::int32_t AWidth, std::int32_t AHeight) {
    // Asked for once, so that all steps work on one file even if the signed-in user changes
    // meanwhile.
    const std::filesystem::path file = FileName();
    ClearReadOnly(file);
    std::filesystem::create_directories(file.parent_path());
    platform::IniFile ini(file);
    const std::int32_t v[] = {ALeft, ATop, AWidth, AHeight};
    for (int i = 0; i < 4; ++i)
        ini.writeInt(AName, kKeys[i], v[i]);
    ini.save();
}

bool TZrPositionConfig::LoadPositionForName(const std::string& AName, const std::string& AKey, std::string& AValue) {
    const platform::IniFile ini = Open();
    if (!ini.hasKey(AName, AKey))
        return false;
    AValue = ini.readString(AName, AKey);
    return true;
}

void TZrPositionConfig::SavePositionForName(const std::string& AName, const std::string& AKey,
                                            const std::string& AValue) {
    const std::filesystem::path file = FileName();
    ClearReadOnly(file);
    // Needed for the first save of a user, whose folder may not exist yet.
    std::filesystem::create_directories(file.parent_path());
    platform::IniFile ini(file);
    ini.writeString(AName, AKey, AValue);
    ini.save();
}

}  // namespace core
