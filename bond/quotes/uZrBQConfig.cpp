#include "bond/quotes/uZrBQConfig.h"

#include <algorithm>

#include "bond/quotes/uZrBQGlobal.h"
#include "core/datetime/uZrTimeUtils.h"
#include "core/format/ZrFormat.h"

namespace bond::quotes {

namespace {

constexpr const char* kGridSection = "grid";
constexpr const char* kVersionKey = "version";
constexpr const char* kDateTimePattern = "yyyy-mm-dd hh:nn:ss";

// The file's own date settings, so that a value reads back on any machine.
const TZrFormatSettings& BQIniDateSettings() {
    static const TZrFormatSettings settings = [] {
        TZrFormatSettings s;
        s.DateSeparator = '-';
        s.TimeSeparator = ':';
        s.ShortDateFormat = "YYYY-MM-DD";
        s.LongDateFormat = "YYYY-MM-DD";
        s.ShortTimeFormat = "HH:MM:SS";
        return s;
    }();
    return settings;
}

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

TDateTime TZrBQConfig::ReadAppDateTime(std::string_view ASection, std::string_view AIdent) const {
    const std::string text = FIniFile.readString(ASection, AIdent);
    // A full year first: a value the clock would have to complete is no
    // value of ours.
    const bool fullYear = text.size() >= 5 && text[4] == '-' &&
                          std::all_of(text.begin(), text.begin() + 4, [](char c) { return c >= '0' && c <= '9'; });
    if (!fullYear)
        return 0;
    try {
        return StrToDateTimeWith(text, BQIniDateSettings(), 2000);
    } catch (const std::exception&) {
        return 0;
    }
}

std::vector<std::string> TZrBQConfig::ReadSectionValues(std::string_view ASection) const {
    return FIniFile.keys(ASection);
}

void TZrBQConfig::WriteConfigInt(std::string_view ASection, std::string_view AIdent, std::int32_t AValue) {
    FIniFile.writeInt(ASection, AIdent, AValue);
    FIniFile.save();
}

void TZrBQConfig::WriteConfigDateTime(std::string_view ASection, std::string_view AIdent, TDateTime AValue) {
    FIniFile.writeString(ASection, AIdent, core::format::FormatDateTime(kDateTimePattern, AValue));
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
