/*
 * Keeps the helpers the bond-quote module leans on: a log call with an optional developer trace,
 * two lazily built process-wide objects, the filter's type list and the paths of the user's files.
 * The path helpers build on one another: both file names start from GetBQFolder, so asking for
 * either one also sees to the folder.
 */
#include "bond/quotes/uZrBQGlobal.h"

#include <charconv>

#include "bond/base/uZrB1Utils.h"
#include "core/base/ZrTrace.h"
#include "core/format/ZrFormat.h"
#include "outside/tools/Tools.h"
#include "platform/ini/IniFile.h"
#include "platform/paths/Paths.h"

namespace bond::quotes {

std::filesystem::path GetBQDebugFlagFile(const std::filesystem::path& AProgramFolder) {
    return AProgramFolder / "VevuZido.Debug";
}

// The switch file is looked up on each call, so adding or removing it takes effect with the next
// message and needs no restart. The log call stands outside the try block, so a failed lookup or
// trace still leaves the message logged; a null ALog skips that part.
void SendBQDebugMessage(const std::shared_ptr<base::TZrB1Log>& ALog, const std::string& AStr,
                        const std::filesystem::path& AProgramFolder, std::chrono::system_clock::time_point ANow) {
    try {
        if (platform::paths::findNoCase(GetBQDebugFlagFile(AProgramFolder)))
            core::ZrTrace("BQ " + base::GetBeijingTimeStamp(ANow) + " :: " + AStr);
    } catch (const std::exception&) {
        // A developer's trace that fails must not stop what logged.
    }
    if (ALog)
        ALog->SendDebugMessage(AStr, "BQ", true);
}

void SendBQDebugMessage(const std::shared_ptr<base::TZrB1Log>& ALog, const std::string& AStr) {
    SendBQDebugMessage(ALog, AStr, tools::GetBinPath(), std::chrono::system_clock::now());
}

// A function-local static is built on the first call, and C++ guards that construction against
// threads arriving together. The guard covers the construction, not later calls on the object.
TBQGlobal& GetBQGlobal() {
    static TBQGlobal global;
    return global;
}

const TZrBQGridTheme& BQGridTheme() {
    static const TZrBQGridTheme theme;
    return theme;
}

const std::vector<std::string>& GetBQBondTypes() {
    // The order is part of the contract, since a position is sent as the index: "国债" is 1 and
    // "地方政府债" is 11. Inserting or sorting entries would change what a filter asks for.
    static const std::vector<std::string> types = {"全部债券",   "国债",       "央行票据",     "政策性银行债",
                                                   "商业银行债", "短期融资券", "资产支持证券", "非银行金融债",
                                                   "企业债",     "中期票据",   "国际机构债",   "地方政府债"};
    return types;
}

std::string DaysToYearsText(std::string_view ADays) {
    int days = 0;
    const auto [end, ec] = std::from_chars(ADays.data(), ADays.data() + ADays.size(), days);
    // The number must fill the whole text: "12a" stops at the letter and counts as 0, and so does
    // a value too large for int. Thus "365" gives "1.0000", while "12a" gives an empty text.
    if (ec != std::errc() || end != ADays.data() + ADays.size())
        days = 0;
    const double years = days / 365.0;
    return years == 0 ? std::string() : core::format::FormatFloat("###0.0000", years);
}

std::filesystem::path GetBQFolder(const std::filesystem::path& AUserFolder) {
    const std::filesystem::path folder = base::GetB1ModulePath(AUserFolder, "BQ");
    base::ForceB1Directory(folder);
    return folder;
}

std::filesystem::path GetBQIniFile(const std::filesystem::path& AUserFolder) {
    return GetBQFolder(AUserFolder) / "BQ.ini";
}

std::filesystem::path GetBQGridXMLFile(const std::filesystem::path& AUserFolder) {
    return GetBQFolder(AUserFolder) / "BQGrid.xml";
}

std::string BQBrokerContact(const std::string& ASection, const std::string& AKey) {
    return platform::readIniString(platform::paths::findEtcFile("BondAnalysis/BondBrokers.ini"), ASection, AKey);
}

}  // namespace bond::quotes
