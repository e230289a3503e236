#include "quotes/addin/alerts/ZrPositionConfig.h"

#include "platform/ini/IniFile.h"
#include "platform/paths/Paths.h"

namespace quotes::addin::alerts {
namespace {

constexpr const char* kKeys[] = {"Left", "Top", "Width", "Height"};

// Throws std::runtime_error when the file exists but cannot be read.
platform::IniFile Open() { return platform::IniFile(TZrPositionConfig::FileName()); }

}  // namespace

std::filesystem::path TZrPositionConfig::FileName() { return platform::paths::userDir() / "Position.ini"; }

bool TZrPositionConfig::LoadPosition(const std::string& AName, std::int32_t& ALeft, std::int32_t& ATop,
                                     std::int32_t& AWidth, std::int32_t& AHeight) {
    const platform::IniFile ini = Open();
    std::int32_t* out[] = {&ALeft, &ATop, &AWidth, &AHeight};
    std::int64_t v[4] = {};
    for (int i = 0; i < 4; ++i) {
        if (!ini.hasKey(AName, kKeys[i]))
            return false;
        v[i] = ini.readInt(AName, kKeys[i], INT32_MIN);
        if (v[i] <= INT32_MIN || v[i] > INT32_MAX)
            return false;
    }
    for (int i = 0; i < 4; ++i)
        *out[i] = static_cast<std::int32_t>(v[i]);
    return true;
}

void TZrPositionConfig::SavePosition(const std::string& AName, std::int32_t ALeft, std::int32_t ATop,
                                     std::int32_t AWidth, std::int32_t AHeight) {
    platform::IniFile ini = Open();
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
    platform::IniFile ini = Open();
    ini.writeString(AName, AKey, AValue);
    ini.save();
}

}  // namespace quotes::addin::alerts
