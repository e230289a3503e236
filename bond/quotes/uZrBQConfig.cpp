#include "bond/quotes/uZrBQConfig.h"

#include "bond/quotes/uZrBQGlobal.h"

namespace bond::quotes {

namespace {

constexpr const char* kGridSection = "grid";
constexpr const char* kVersionKey = "version";

}  // namespace

TZrBQConfig::TZrBQConfig(const std::filesystem::path& AUserFolder)
    : FAppFile(GetBQIniFile(AUserFolder)), FIniFile(FAppFile) {}

std::string TZrBQConfig::ReadAppSetting(std::string_view ASection, std::string_view AIdent) const {
    return FIniFile.readString(ASection, AIdent);
}

std::int32_t TZrBQConfig::ReadAppIntSetting(std::string_view ASection, std::string_view AIdent) const {
    const std::int64_t v = FIniFile.readInt(ASection, AIdent, 0);
    return v < INT32_MIN || v > INT32_MAX ? 0 : static_cast<std::int32_t>(v);
}

std::vector<std::string> TZrBQConfig::ReadSectionValues(std::string_view ASection) const {
    return FIniFile.keys(ASection);
}

void TZrBQConfig::WriteConfigInt(std::string_view ASection, std::string_view AIdent, std::int32_t AValue) {
    FIniFile.writeInt(ASection, AIdent, AValue);
    FIniFile.save();
}

bool BQGridNeedsDownload(const TZrBQConfig& AConfig, const std::filesystem::path& AGridXMLFile) {
    std::error_code ec;
    const bool files = std::filesystem::exists(AConfig.AppFile(), ec) && std::filesystem::exists(AGridXMLFile, ec);
    return !files || AConfig.ReadAppIntSetting(kGridSection, kVersionKey) != kBQGridVersion;
}

void BQGridDownloaded(TZrBQConfig& AConfig) { AConfig.WriteConfigInt(kGridSection, kVersionKey, kBQGridVersion); }

bool CheckBQGridVersion(TZrBQConfig& AConfig, const std::filesystem::path& AGridXMLFile,
                        const std::function<bool()>& ADownLoad) {
    if (!BQGridNeedsDownload(AConfig, AGridXMLFile))
        return false;
    if (ADownLoad())
        BQGridDownloaded(AConfig);
    return true;
}

}  // namespace bond::quotes
