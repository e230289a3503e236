#pragma once

// BQ.ini, the bond-quote module's settings beside its column layouts: one
// setting in use, the version of the server's layouts BQGrid.xml holds, so
// that a release can ask for them again. Every write goes to the file at
// once. Main thread.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/contracts/ZrTypes.h"
#include "platform/ini/IniFile.h"

namespace bond::quotes {

// The layouts' version this program reads.
inline constexpr std::int32_t kBQGridVersion = 4;

class TZrBQConfig {
public:
    // BQ.ini in the user's bond-quote folder (made when missing).
    explicit TZrBQConfig(const std::filesystem::path& AUserFolder);

    const std::filesystem::path& AppFile() const { return FAppFile; }
    // Empty when missing.
    std::string ReadAppSetting(std::string_view ASection, std::string_view AIdent) const;
    // 0 when missing or no number.
    std::int32_t ReadAppIntSetting(std::string_view ASection, std::string_view AIdent) const;
    // A date-time written by WriteConfigDateTime ("yyyy-mm-dd hh:nn:ss", or
    // a date alone); 0 when missing or no date-time.
    TDateTime ReadAppDateTime(std::string_view ASection, std::string_view AIdent) const;
    // The key names of a section.
    std::vector<std::string> ReadSectionValues(std::string_view ASection) const;
    // Writes and saves; a file that cannot be written raises.
    void WriteConfigInt(std::string_view ASection, std::string_view AIdent, std::int32_t AValue);
    // Written the same way whatever the machine's date settings, to the second.
    void WriteConfigDateTime(std::string_view ASection, std::string_view AIdent, TDateTime AValue);

private:
    std::filesystem::path FAppFile;
    platform::IniFile FIniFile;
};

// Makes BQGrid.xml follow the current layouts: downloads them when BQ.ini or
// BQGrid.xml is missing or the version is not current, and records the
// version only after a download that succeeded, so that a failed one is
// tried again next time. True when a download was made.
bool CheckBQGridVersion(TZrBQConfig& AConfig, const std::filesystem::path& AGridXMLFile,
                        const std::function<bool()>& ADownLoad);
// Its two halves, for a download on a worker: whether one is due, and the
// version recorded once it worked.
bool BQGridNeedsDownload(const TZrBQConfig& AConfig, const std::filesystem::path& AGridXMLFile);
void BQGridDownloaded(TZrBQConfig& AConfig);

}  // namespace bond::quotes
