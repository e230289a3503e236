#include "reportcentre/common/URCCommon.h"

#include <chrono>
#include <exception>
#include <filesystem>

#include "core/base/ZrTrace.h"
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

TZrURCLog& TZrURCLog::CreateLog() {
    static TZrURCLog log;
    return log;
}

TZrURCLog::TZrURCLog(core::log::WallClock AClock) : TZrBaseLog(std::move(AClock)) { CleanOldDays(); }

std::filesystem::path TZrURCLog::GetLogPath() const { return platform::paths::logDir() / "URC"; }

std::string URCLogTimeStamp() {
    using namespace std::chrono;
    const auto now = system_clock::now() + hours(8);
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count();
    // Days since 1899-12-30 of the shifted clock, as the formatter counts.
    const double days = static_cast<double>(ms) / 86400000.0 + 25569.0;
    return core::format::FormatDateTime("yyyy-mm-dd hh:nn:ss zzz", days);
}

void URCWriteLog(std::string_view AText) noexcept {
    try {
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

std::string Char8DateToText(std::string_view AValue) {
    if (AValue.size() < 8)
        return std::string(AValue);
    return std::string(AValue.substr(0, 4)) + "-" + std::string(AValue.substr(4, 2)) + "-" +
           std::string(AValue.substr(6, 2));
}

std::string BracketText(std::string_view AText) { return "[" + std::string(AText) + "]"; }

void ForceFileExt(std::string& AName, std::string_view AExtension) {
    AName = std::string(platform::text::trimControlsAndBlanks(AName));
    if (AName.empty())
        return;
    const std::size_t slash = AName.find_last_of('/');
    const std::size_t dot = AName.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        AName += AExtension;
        return;
    }
    // Only inside the file's own name: a folder may hold the same text.
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::string own = AName.substr(dot);
    AName.replace(AName.find(own, nameStart), own.size(), AExtension);
}

int LookUpURCTreeName(std::string_view AKey) {
    for (int i = 0; i < kURCTreeNameCount; ++i)
        if (SameIgnoringCase(kTreeNames[i].FXMLName, AKey))
            return i;
    return 0;
}

const TZrURCTreeName& URCTreeName(int AIndex) {
    return kTreeNames[AIndex >= 0 && AIndex < kURCTreeNameCount ? AIndex : 0];
}

std::string GetURCTreeCaption(std::string_view AKey) {
    const int i = LookUpURCTreeName(AKey);
    if (i == 0)
        return {};
    return URCLangText(kTreeNames[i].FCnName, kTreeNames[i].FEnName);
}

}  // namespace reportcentre
