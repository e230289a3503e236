/*
 * Small helpers shared across the report centre: the URC log, date and file-name texts, address
 * encoding, report ids, colours and the captions of catalogue folders. Most are pure functions of
 * their arguments; the log keeps one process-wide object, and captions depend on the interface
 * language. Bad input generally yields a fallback instead of an exception: the day-zero date, the
 * first colour or tree entry 0. GetURCTreeCaption builds on LookUpURCTreeName, whose 0 means not
 * found, so that entry has to stay first in the table.
 */
#include "reportcentre/common/URCCommon.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <filesystem>
#include <optional>

#include "core/base/ZrTrace.h"
#include "core/datetime/ServerClock.h"
#include "core/format/ZrFormat.h"

#include "core/format/UILanguage.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"

namespace reportcentre {

namespace {

// Folder keys of the report catalogue with their two captions; later
// duplicates of a key are shadowed by the first.
constexpr TZrURCTreeName kTreeNames[kURCTreeNameCount] = {
    {"None", "", ""},
    {"BankFinancing", "银行理财产品大全", "Products of Bank Financing"},
    {"DebentureBonds", "信用债研究", "Credit Bonds"},
    {"BankFinancingForLudex", "银行理财产品大全", "Products of Bank Financing"},
    {"BondInstitutionsResearch", "机构研究", "Institutions"},
    {"BondPrimaryMarket", "债券一级市场", "Bond Issuance"},
    {"BondMarket", "市场概况", "Overview"},
    {"BondOpenMarket", "公开市场操作", "Open Mkt. Operations"},
    {"BondPrimaryMarket", "一级市场", "Issuance Mkt."},
    {"BondSecondaryMarket", "二级市场", "Trade Mkt."},
    {"BrokersAssets", "券商理财综合统计", "Statistics of Brokers'Financing"},
    {"SecurityFinancing", "券商理财综合统计", "Statistics of Brokers'Financing"},
    {"BrokersPerformance", "券商理财综合统计", "Statistics of Brokers'Financing"},
    {"FundMarketStatus", "基金市场概况", "Fund Market"},
    {"CommodityFutures", "期货专题统计报表", "Futures Statistics Reports"},
    {"CompaniesFinance", "公司财务", "Finance"},
    {"CompaniesResearchForKaplen20091014", "公司研究", "Company Research"},
    {"M&AEvents", "并购与重大事项", "Deals Analysis"},
    {"ConvertibleBond", "可转债研究", "Convertible Bonds"},
    {"CSRC", "证监会股改专用报表", "CSRC Reports"},
    {"SecuritiesMarketOV", "证券市场概况", "Overview of Securities Market"},
    {"FundFinancingNew", "综合统计", "Statistics"},
    {"FinanceArea", "地区理财", "Regional WM"},
    {"FundInstitutionsResearch", "机构研究", "Institutions"},
    {"FundManager", "基金公司", "Fund Companies"},
    {"FundMarketStatus", "None", "None"},
    {"FundPerFormance", "业绩评价", "Performance"},
    {"FundAssetAllocation", "资产配置", "Assets Allocation"},
    {"GEMBoard", "创业板专题统计报表", "GEM Board Statistics Reports"},
    {"HKCompanyStock", "公司研究", "Company Research"},
    {"HKPrimaryMarket", "证券发行", "Issuance Mkt."},
    {"HKMarket", "市场概况", "Overview"},
    {"HKSecondaryMarket", "二级市场", "Trade Mkt."},
    {"HKWarrant", "权证统计", "Warrants"},
    {"InstitutionsResearch", "机构研究", "Institutions"},
    {"InsuranceIndustry", "保险机构:保险行业数据", "Statistics of Insurance Industry"},
    {"MarketOverview", "市场概况", "Overview"},
    {"PrimaryMarket", "一级市场", "Issuance Mkt."},
    {"YGSMPerformance", "银行/信托理财产品", "Bank/Trust Financing Products"},
    {"YGSMOverview", "银行/信托理财产品", "Bank/Trust Financing Products"},
    {"Estimate", "盈利预测", "Estimates"},
    {"SASACSalaries", "国资委薪酬统计报表", "Statistics of SASAC's Salaries"},
    {"SecondaryMarket", "二级市场", "Trade Mkt."},
    {"SecuritiesMarketOV", "证券市场概况", "Overview of Securities Market"},
    {"StockIndexFutures", "期货专题统计报表", "Futures Statistics Reports"},
    {"TEJCompanyResearch", "台股专题统计报表", "TEJ Statistics Reports"},
    {"TEJMarketOV", "台股专题统计报表", "TEJ Statistics Reports"},
    {"TEJSecondMarket", "台股专题统计报表", "TEJ Statistics Reports"},
    {"TEJStockIssue", "台股专题统计报表", "TEJ Statistics Reports"},
    {"Warrant", "权证统计", "Warrants"},
    {"KaplenFundNAV", "业绩评价", "Performance"},
    {"KaplenFundRating", "基金评级", "Fund Rating"},
    {"Tarsk_Fund_RankingList", "泛基金业绩龙虎榜", "Performance Ranking List for Pan Fund"},
    {"Tarsk_MarketOutlook", "市场全景", "Market Overview"},
    {"Tarsk_OrgForecastRating", "机构预测评级", "Forecast and Rating"},
    {"Tarsk_RankingList", "机构重仓龙虎榜", "Heavily Held Stocks By Institution"},
    {"Tarsk_TradeEvent", "交易大事", "Trade Event"},
    {"TRUSTMARKETOV", "期货专题统计报表", "Futures Statistics Reports"},
};

// Folds ASCII letters alone and ignores the locale; bytes from 0x80 up, as in UTF-8 Chinese, must
// match exactly.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if ((x >= 'a' && x <= 'z' ? x - 32 : x) != (y >= 'a' && y <= 'z' ? y - 32 : y))
            return false;
    }
    return true;
}

}  // namespace

// Despite its name this returns the same object on each call. It is built on first use, and if
// that construction throws, the next call tries again.
TZrURCLog& TZrURCLog::CreateLog() {
    static TZrURCLog log;
    return log;
}

TZrURCLog::TZrURCLog(core::log::WallClock AClock) : TZrBaseLog(std::move(AClock)) { CleanOldDays(); }

std::filesystem::path TZrURCLog::GetLogPath() const { return platform::paths::logDir() / "URC"; }

// In this format nn stands for minutes, since mm is already the month; zzz adds the milliseconds.
std::string URCLogTimeStamp() {
    return core::format::FormatDateTime("yyyy-mm-dd hh:nn:ss zzz", core::ServerDateTimeNow());
}

// Being noexcept, this would terminate the program if an exception escaped, hence the catch around
// the path lookup, the trace and the log itself.
void URCWriteLog(std::string_view AText) noexcept {
    try {
        // Looked up once per process, so adding or removing the marker file takes effect at the
        // next start. The error_code overload makes a failed check count as absent instead of
        // throwing.
        static const bool developer = [] {
            std::error_code ec;
            return std::filesystem::exists(platform::paths::binDir() / "URCLOG.DEBUG", ec);
        }();
        if (developer)
            core::ZrTrace("URC " + URCLogTimeStamp() + " :: " + std::string(AText));
        TZrURCLog::CreateLog().AddOneLog(AText);
    } catch (const std::exception&) {
        // The log is the last resort: a line it cannot take is dropped.
        return;
    }
}

std::string URCLangText(std::string_view AChinese, std::string_view AEnglish) {
    return std::string(core::format::IsChineseUILanguage() ? AChinese : AEnglish);
}

bool IsOneText(std::string_view AText) { return AText == "1"; }

// Works by position without checking for digits: 20240331 becomes 2024-03-31, and anything after
// the eighth character is dropped. Shorter text is returned unchanged.
std::string Char8DateToText(std::string_view AValue) {
    if (AValue.size() < 8)
        return std::string(AValue);
    return std::string(AValue.substr(0, 4)) + "-" + std::string(AValue.substr(4, 2)) + "-" +
           std::string(AValue.substr(6, 2));
}

std::string BracketText(std::string_view AText) { return "[" + std::string(AText) + "]"; }

// Edits the name in place, trimming it first; a name that trims to nothing stays empty. AExtension
// has to bring its own dot, because it is inserted as given.
void ForceFileExt(std::string& AName, std::string_view AExtension) {
    AName = std::string(platform::text::trimControlsAndBlanks(AName));
    if (AName.empty())
        return;
    const std::size_t slash = AName.find_last_of('/');
    const std::size_t dot = AName.find_last_of('.');
    // A dot before the last slash belongs to a folder. With .xls, /a.b/report has no extension of
    // its own and becomes /a.b/report.xls.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        AName += AExtension;
        return;
    }
    // Only inside the file's own name: a folder may hold the same text.
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::string own = AName.substr(dot);
    AName.replace(AName.find(own, nameStart), own.size(), AExtension);
}

std::string GetQuarterEndDateText(int AYear, int AQuarter) {
    constexpr int kEnds[] = {331, 630, 930, 1231};
    if (AQuarter < 1 || AQuarter > 4)
        return "18991231";
    // The table holds month and day as one number, so 2024 and quarter 2 give 20240000 + 630 =
    // 20240630.
    return std::to_string(AYear * 10000 + kEnds[AQuarter - 1]);
}

namespace {

// The number of the pattern's field in the text, or nullopt when the
// pattern has no such field or the text holds no number there.
std::optional<int> DateField(std::string_view AText, std::string_view APattern, std::string_view AField, bool& AFound) {
    // AFound separates a field the pattern lacks from one whose text is not a number; both return
    // nullopt, and ConvertDateText needs to tell them apart for the year.
    const std::size_t at = APattern.find(AField);
    AFound = at != std::string_view::npos;
    if (!AFound)
        return std::nullopt;
    int value = 0;
    for (char c : AText.substr(at, AField.size())) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

// Reads the date by the positions of YYYY or YY, MM and DD in the pattern, then writes it in
// AFormat. The pattern may be in either case. Text that differs in length from the pattern, or
// forms no real date, gives day zero in the requested format, which is 18991230 by default.
std::string ConvertDateText(std::string_view AText, std::string_view APattern, std::string_view AFormat) {
    const std::string format = AFormat.empty() ? "yyyymmdd" : platform::text::asciiLower(AFormat);
    const std::string pattern = platform::text::asciiUpper(APattern);
    const std::string zero = core::format::FormatDateTime(format, 0.0);
    // Equal lengths keep each position found in the pattern inside the text, so the substr in
    // DateField cannot go out of range.
    if (AText.size() != APattern.size())
        return zero;
    bool found = false;
    int year = 1899;
    // YYYY has to be tried before YY, which would also match its first half and read 2024 as 20,
    // giving 2020. A true two-digit year is taken as 20xx, so 24 means 2024.
    if (auto y = DateField(AText, pattern, "YYYY", found); found)
        year = y.value_or(1899);
    else if (auto yy = DateField(AText, pattern, "YY", found); found)
        year = yy ? 2000 + *yy : 1899;
    const auto month = DateField(AText, pattern, "MM", found);
    // Month and day are clamped first: month 13 becomes 12 and 00 becomes 1. Missing or unreadable
    // ones take 12 and 30, the month and day of day zero.
    const int m = found ? std::clamp(month.value_or(12), 1, 12) : 12;
    const auto day = DateField(AText, pattern, "DD", found);
    const int d = found ? std::clamp(day.value_or(30), 1, 31) : 30;
    // Clamping allows day 31 in every month, so 20240431 gets this far and is turned away here.
    if (!core::format::IsValidDate(year, m, d))
        return zero;
    return core::format::FormatDateTime(format, core::format::EncodeDate(year, m, d));
}

// Escapes the CP936 bytes, not the UTF-8 ones, so 中 becomes %D6%D0. Separators such as ? & = pass
// unchanged, which keeps a whole address intact. A literal plus is escaped as %2B, because a bare
// plus stands for a space.
std::string URLEncodeAnsi(std::string_view AText) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    static constexpr std::string_view kKept = "#&*,-./:=?@_";
    std::string out;
    for (const char ch : platform::text::utf8ToCp936(AText)) {
        // Unsigned, because a byte from 0x80 up could be negative as a plain char and would index
        // kHex wrongly.
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            kKept.find(ch) != std::string_view::npos)
            out += ch;
        else if (c == ' ')
            out += '+';
        else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// Keeps the last five characters: URC12345 becomes R12345. A shorter id is kept whole, and the
// size test stops the subtraction from wrapping round.
std::string ReportIDToShortName(std::string_view AReportID) {
    return "R" + std::string(AReportID.substr(AReportID.size() > 5 ? AReportID.size() - 5 : 0));
}

// Goes the other way by expanding the first R, after upper-casing: r12345 becomes URC12345. Text
// without an R comes back merely upper-cased.
std::string ShortNameToReportID(std::string_view AShortName) {
    std::string id = platform::text::asciiUpper(AShortName);
    if (const std::size_t r = id.find('R'); r != std::string::npos)
        id.replace(r, 1, "URC");
    return id;
}

// Indexes do not wrap round: 12 and above, like negative ones, get the first colour.
std::uint32_t GetIndexColor(int AIndex) {
    constexpr std::uint32_t kColours[] = {0x0000FF, 0x008000, 0xFF0000, 0x00FFFF, 0x808080, 0xFF00FF,
                                          0x808000, 0x800000, 0x000080, 0x008080, 0x800080, 0x000000};
    return AIndex >= 0 && AIndex < 12 ? kColours[AIndex] : kColours[0];
}

// The scan stops at the first match, so the table's order decides between duplicates:
// BondPrimaryMarket gives 5, not 8. An unknown key and the key None both give 0.
int LookUpURCTreeName(std::string_view AKey) {
    for (int i = 0; i < kURCTreeNameCount; ++i)
        if (SameIgnoringCase(kTreeNames[i].FXMLName, AKey))
            return i;
    return 0;
}

// An index outside the table yields entry 0, so the reference is valid for any argument; it points
// into static data and needs no copy.
const TZrURCTreeName& URCTreeName(int AIndex) {
    return kTreeNames[AIndex >= 0 && AIndex < kURCTreeNameCount ? AIndex : 0];
}

std::string GetURCTreeCaption(std::string_view AKey) {
    const int i = LookUpURCTreeName(AKey);
    // Entry 0 gives an empty caption, so callers cannot tell an unknown key from None.
    if (i == 0)
        return {};
    return URCLangText(kTreeNames[i].FCnName, kTreeNames[i].FEnName);
}

}  // namespace reportcentre
