/*
 * Holds the report centre's fixed tables of topics and chooses the tool buttons for a frame type
 * and role. The command ID ties everything together: the same number finds a topic's command name,
 * its action and its button captions. TopicToolButtons returns such IDs, with 0 as a separator,
 * and they can be passed on to FindURCToolItem and GetTopicAction. The tables are constant and
 * nothing else is kept, so the functions can be called in any order, and the pointers and spans
 * they return stay valid for the whole run.
 */
#include "reportcentre/common/URCTopics.h"

#include <array>

namespace reportcentre {

using namespace layout;

namespace {

// IDs are unique here, but captions are not: 2802 and 2807 share one, as do 1823 and 1828, so a
// caption cannot serve as a key. Rows are not sorted by ID, and URCTopicCommands passes them on in
// this order. 2954 and 2964 have an action and a button but no row here. The array size is written
// out: a surplus row does not compile, while a missing one leaves a blank entry at the end, so
// change the number together with the rows.
constexpr std::array<TURCTopicCommand, 72> kTopicCommands = {{
    {1801, "TopicStockMkt", true, "沪深股票.市场概况"},
    {1802, "TopicStockPrimary", true, "沪深股票.一级市场"},
    {1803, "TopicStockSecondary", true, "沪深股票.二级市场"},
    {1804, "TopicStockCom", true, "沪深股票.公司研究"},
    {1805, "TopicStockFinance", true, "沪深股票.公司财务"},
    {1806, "TopicStockEvent", true, "沪深股票.并购事件"},
    {1807, "TopicStockEstimate", true, "沪深股票.盈利预测"},
    {1808, "TopicStockInst", true, "沪深股票.机构研究"},
    {1809, "TopicStockWarrant", true, "沪深股票.权证统计"},
    {1810, "TOPICGEMBOARD", false, "专项业务应用.创业板"},
    {1811, "StockRankingList", true, "机构重仓龙虎榜"},
    {1814, "MarketOverview", true, "市场全景"},
    {1812, "TradeEvent", true, "交易大事"},
    {1813, "ForecastRating", true, "机构预测评级"},
    {1831, "TopicHKMkt", false, "港股.市场概况"},
    {1832, "TopicHKPrimary", false, "港股.证券发行"},
    {1833, "TopicHKTradeMkt", false, "港股.二级市场"},
    {1834, "TopicHKCom", false, "港股.公司研究"},
    {1835, "TopicHKWarrant", false, "港股.权证统计"},
    {1841, "TopicTWMkt", false, "台股.市场概况"},
    {1842, "TopicTWPrimary", false, "台股.证券发行"},
    {1843, "TopicTWTradeMkt", false, "台股.二级市场"},
    {1844, "TopicTWCom", false, "台股.公司研究"},
    {2807, "TopicFundNAV", false, "基金.业绩评价"},
    {2808, "TopicFundRating", false, "基金.基金评级"},
    {2801, "TopicFundMkt", false, "基金.市场概况"},
    {2802, "TopicFundEvaluation", false, "基金.业绩评价"},
    {2803, "TopicFundPortfolio", false, "基金.资产配置"},
    {2804, "TopicFundManager", false, "基金.基金公司"},
    {2805, "TopicFundInst", false, "基金.机构研究"},
    {2806, "FundRankingList", true, "泛基金业绩龙虎榜"},
    {3601, "TopicBondMkt", false, "债券.市场概况"},
    {3602, "TopicBondPrimary", false, "债券.一级市场"},
    {3603, "TopicBondTradeMkt", false, "债券.二级市场"},
    {3604, "TopicBondDebenture", false, "债券.信用债研究"},
    {3605, "TopicBondCB", false, "债券.可转债研究"},
    {3606, "TopicBondOpen", false, "债券.公开市场操作"},
    {3607, "TopicBondInst", false, "债券.机构研究"},
    {2953, "TopicBankFinancing", false, "银行理财.产品大全"},
    {2955, "TopicFinancingReport", false, "理财.综合统计"},
    {2956, "TopicFinancingRegion", false, "理财.地区理财"},
    {1821, "TopicCSRC", false, "证监会股改专用报表"},
    {1822, "TopicCSRCAccount", false, "新旧会计准则变化研究"},
    {1823, "TopicCSRCMkt", false, "证券市场概况"},
    {1824, "TOPICStockIssurance", false, "股票.一级市场"},
    {1825, "TOPICBondIssurance", false, "债券.一级市场"},
    {1826, "TopicFundMarket", false, "基金.市场概况"},
    {1827, "TopicDealAnalyse", false, "并购与重大事项"},
    {2971, "TopicInsuranceProducts", false, "保险.人身险产品大全"},
    {2972, "TopicInsuranceProfits", false, "保险.投资型保险产品收益"},
    {2973, "TopicInsuranceCompare", false, "保险.保险产品比较"},
    {2974, "TopicInsuranceIndustry", false, "保险.保险行业数据"},
    {2957, "TopicBrokersFinancing", false, "券商集合理财产品"},
    {2958, "TopicYGSM", false, "信托理财产品"},
    {2959, "TopicCASSEvaluation", false, "社科院理财产品评价"},
    {2960, "TopicYGSMPerformance", false, "信托理财.业绩评价"},
    {2961, "TopicBrokersPerformance", false, "券商理财.业绩评价"},
    {2962, "TopicBrokersAsset", false, "券商理财.资产配置"},
    {2963, "TopicTrustOverview", false, "信托理财产品.综合统计"},
    {1828, "TopicMarketOverview", false, "证券市场概况"},
    {2981, "TopicStockIndexFutures", true, "股指期货报表"},
    {2982, "TopicCommodityFutures", true, "商品期货报表"},
    {1829, "TopicSASACC", false, "国资委薪酬统计报表"},
    {3000, "TopicFavorite", false, "报表收藏夹"},
    {1830, "TopicSSC", false, "上交所专题统计报表"},
    {1850, "TopicHarnotReport", false, "Harnot专题统计报表"},
    {3608, "TopicCNHB", false, "香港债券"},
    {8381, "TopicFundSales", false, "本行代销基金"},
    {3609, "TopicDroviIssuance", false, "企业融资"},
    {3610, "TopicDroviTrade", false, "证券交易"},
    {3611, "TopicDroviCompany", false, "公司研究"},
    {3612, "TopicDroviDeal", false, "并购重组"},
}};

// Stands in the frame type column of rows that name no type of their own, such as 1827 and 3000.
// Code reading that column has to test for -1 before treating the value as a TURCFrameType.
constexpr int kKeep = -1;
using S = TURCTopicSpecial;

// The frame type here is the action's own and may differ from that of the bar showing its button:
// 1824 to 1827 are offered for tfCapital, yet carry tfStock, tfBond, tfFund and kKeep. A page name
// may occur twice, as "PrimaryMarket" does for 1802 and 1824. For bars built with Separated, the
// number after the page name equals the button's index in the full list: 1803 has 4, its place in
// 1801, 0, 1802, 0, 1803. Reordering those lists breaks that match.
constexpr std::array<TURCTopicAction, 74> kTopicActions = {{
    {1801, "Act_MarketOverview", tfStock, "MarketOverview", 0, S::None},
    {1802, "Act_PrimaryMarket", tfStock, "PrimaryMarket", 2, S::None},
    {1803, "Act_SecondaryMarket", tfStock, "SecondaryMarket", 4, S::None},
    {1804, "Act_CompaniesResearch", tfStock, "CompaniesResearch", 6, S::None},
    {1805, "Act_CompaniesFinance", tfStock, "CompaniesFinance", 8, S::None},
    {1806, "Act_CompanyEvents", tfStock, "M&AEvents", 10, S::None},
    {1807, "Act_ProfitForecast", tfStock, "Estimate", 12, S::None},
    {1808, "Act_Institution", tfStock, "InstitutionsResearch", 14, S::None},
    {1809, "Act_Warrant", tfStock, "Warrant", 16, S::None},
    {1810, "Act_GEM", tfGEM, "GEMBoard", 0, S::None},
    {1811, "Act_Tarsk_RankingList", tfTarskKaplen, "Tarsk_RankingList", 6, S::None},
    {1812, "Act_Tarsk_TradeEvent", tfTarskKaplen, "Tarsk_TradeEvent", 2, S::None},
    {1813, "Act_Tarsk_OrgForecastRating", tfTarskKaplen, "Tarsk_OrgForecastRating", 4, S::None},
    {1814, "Act_Tarsk_MarketOutlook", tfTarskKaplen, "Tarsk_MarketOutlook", 0, S::None},
    {1821, "Act_CSRCEquityDivision", tfCSRC, "CSRC", 0, S::None},
    {1822, "Act_AccountRuleCompare", tfCSRC, "", 0, S::AccountRule},
    {1823, "Act_CSRCMarketOverview", tfMarketOV, "SecuritiesMarketOV", 0, S::None},
    {1824, "Act_StockIssuance", tfStock, "PrimaryMarket", 0, S::None},
    {1825, "Act_BondIssuance", tfBond, "BondPrimaryMarket", 0, S::None},
    {1826, "Act_CaptitalFundMarket", tfFund, "FundMarketStatus", 0, S::None},
    {1827, "Act_DealsAnalyse", kKeep, "M&AEvents", 0, S::None},
    {1828, "Act_SecurityMarketOverview", kKeep, "SecuritiesMarketOV", 0, S::None},
    {1829, "Act_SASACC", tfSASAC, "SASACSalaries", 0, S::None},
    {1830, "act_TopicSSE", tfSASAC, "StockExchangeCustomized", 0, S::None},
    {1831, "Act_HKMarket", tfHK, "HKMarket", 0, S::None},
    {1832, "Act_HKIPO", tfHK, "HKPrimaryMarket", 0, S::None},
    {1833, "Act_HKTradeMkt", tfHK, "HKSecondaryMarket", 0, S::None},
    {1834, "Act_HKCompany", tfHK, "HKCompanyStock", 0, S::None},
    {1835, "Act_HKWarrant", tfHK, "HKWarrant", 0, S::None},
    {1841, "Act_TWMarketOverview", tfTaiWan, "TEJMarketOV", 0, S::None},
    {1842, "Act_TWStockIssue", tfTaiWan, "TEJStockIssue", 0, S::None},
    {1843, "Act_TWSecondMarket", tfTaiWan, "TEJSecondMarket", 0, S::None},
    {1844, "Act_TWCompany", tfTaiWan, "TEJCompanyResearch", 0, S::None},
    {1850, "actHarnotReport", tfHarnot, "HarnotCustomizeReports", 0, S::None},
    {2801, "Act_FundMarket", tfFund, "FundMarketStatus", 0, S::None},
    {2802, "Act_FundPerformance", tfFund, "FundPerFormance", 0, S::None},
    {2803, "Act_FundPortfolio", tfFund, "FundAssetAllocation", 0, S::None},
    {2804, "Act_FundManager", tfFund, "FundManager", 0, S::None},
    {2805, "Act_FundAnalyse", tfFund, "FundInstitutionsResearch", 0, S::None},
    {2806, "Act_Tarsk_FundRankingList", tfTarskKaplen, "Tarsk_Fund_RankingList", 8, S::None},
    {2807, "Act_KaplenFundNAV", tfFund, "KaplenFundNAV", 0, S::KaplenFundNAV},
    {2808, "Act_KaplenFundRating", tfFund, "KaplenFundRating", 0, S::None},
    {2953, "Act_BankFinancing", tfFinancing, "", 0, S::BankFinancing},
    {2954, "Act_FinanceScreen", tfFinancing, "", 0, S::None},
    {2955, "Act_FinanceReport", tfFinancing, "FundFinancingNew", 0, S::None},
    {2956, "Act_FinancingArea", tfFinancing, "FinanceArea", 0, S::None},
    {2957, "Act_BrokersFinancing", tfBrokersFinancing, "SecurityFinancing", 0, S::None},
    {2958, "Act_PrivateTrust", tfYGSM, "YGSMOverview", 0, S::None},
    {2959, "Act_CASSEvaluation", tfBrokersFinancing, "", 0, S::None},
    {2960, "Act_PriTrustPerformance", kKeep, "YGSMPerformance", 0, S::None},
    {2961, "Act_BrokersPerformance", tfBrokersFinancing, "BrokersPerformance", 0, S::None},
    {2962, "Act_BrokersAsset", kKeep, "BrokersAssets", 0, S::None},
    {2963, "Act_TrustOV", tfTrust, "TRUSTMARKETOV", 0, S::None},
    {2964, "Act_OldBankFinancing", tfBrokersFinancing, "", 0, S::BankFinancing},
    {2971, "Act_InsuranceProducts", kKeep, "", 0, S::None},
    {2973, "Act_InsuranceCompare", kKeep, "", 0, S::None},
    {2974, "Act_InsuranceIndustry", tfInsurance, "InsuranceIndustry", 0, S::None},
    {2981, "Act_StockIndexFutures", tfFutures, "StockIndexFutures", 0, S::None},
    {2982, "Act_CommodityFutures", tfFutures, "CommodityFutures", 2, S::None},
    {3000, "Act_Favorite", kKeep, "", 0, S::Favorite},
    {3601, "Act_BondMarketSurvey", tfBond, "BondMarket", 0, S::None},
    {3602, "Act_BondPrimaryMarket", tfBond, "BondPrimaryMarket", 0, S::None},
    {3603, "Act_BondSecondaryMarket", tfBond, "BondSecondaryMarket", 0, S::None},
    {3604, "Act_BondDebenture", tfBond, "DebentureBonds", 0, S::None},
    {3605, "Act_ConvertibleBond", tfBond, "ConvertibleBond", 0, S::None},
    {3606, "Act_BondOpenMarket", tfBond, "BondOpenMarket", 0, S::None},
    {3607, "Act_BondInstitute", tfBond, "BondInstitutionsResearch", 0, S::None},
    {3608, "actCNHB", tfBond, "BondHKMarket", 0, S::None},
    {3609, "actDroviIssuanceMkt", tfDrovi, "DroviEnterpriseFinancing", 0, S::None},
    {3610, "actDroviTradeMkt", tfDrovi, "DroviSecuritiesTrading", 0, S::None},
    {3611, "actDroviCompany", tfDrovi, "DroviCompanyFinance", 0, S::None},
    {3612, "actDroviDeals", tfDrovi, "DroviM&AEvents", 0, S::None},
    {8381, "actFundSales", tfFundSales, "ConsignedFundsBusinessOfTheBank", 0, S::None},
    {2972, nullptr, kKeep, "", 0, S::None},  // the command that has no action
}};

// ID, Chinese caption and English caption of the buttons. Captions repeat across markets, for
// example 1801, 1831, 1841, 2801 and 3601 share theirs, so a button is told apart by its ID alone.
// The row with ID 0 stands for the separator and has empty captions. An ID added to
// TopicToolButtons needs a row here, or FindURCToolItem returns null for it.
constexpr std::array<TURCToolItem, 75> kToolItems = {{
    {1801, "市场概况", "Overview"},
    {1802, "一级市场", "Issuance Mkt."},
    {1803, "二级市场", "Trade Mkt."},
    {1804, "公司研究", "Company Research"},
    {1805, "公司财务", "Finance"},
    {1806, "并购事件", "Deals"},
    {1807, "盈利预测", "Estimates"},
    {1808, "机构研究", "Institutions"},
    {1809, "权证统计", "Warrants"},
    {1810, "创业板专题统计报表", "GEM Board Statistics Reports"},
    {1831, "市场概况", "Overview"},
    {1832, "证券发行", "IPO"},
    {1833, "二级市场", "Trade Mkt."},
    {1834, "公司研究", "Company Research"},
    {1835, "权证统计", "Warrants"},
    {1841, "市场概况", "Overview"},
    {1842, "证券发行", "Issurance Mkt."},
    {1843, "二级市场", "Trade Mkt."},
    {1844, "公司研究", "Company Research"},
    {2807, "业绩评价", "Performance"},
    {2808, "基金评级", "Fund Rating"},
    {2801, "市场概况", "Overview"},
    {2802, "业绩评价", "Performance"},
    {2803, "资产配置", "Assets Allocation"},
    {2804, "基金公司", "Fund Companies"},
    {2805, "机构研究", "Institutions"},
    {3601, "市场概况", "Overview"},
    {3602, "一级市场", "Issuance Mkt."},
    {3603, "二级市场", "Trade Mkt."},
    {3604, "信用债研究", "Credit Bonds"},
    {3605, "可转债研究", "Convertible Bonds"},
    {3606, "公开市场操作", "Open Mkt. Operations"},
    {3607, "机构研究", "Institutions"},
    {2953, "产品大全", "Products"},
    {2954, "产品筛选", "Product Screener"},
    {2955, "综合统计", "Statistics"},
    {2956, "地区理财", "Regional WM"},
    {1821, "证监会股改专用报表", "CSRC Reports"},
    {1822, "新旧会计准则变化研究", "Change of Accounting Principles"},
    {1823, "证券市场概况", "Overview of Securities Market"},
    {1824, "股票一级市场", "Stock Issuance"},
    {1825, "债券一级市场", "Bond Issuance"},
    {1826, "基金市场概况", "Fund Market"},
    {1827, "并购与重大事项", "Deals Analysis"},
    {2971, "产品大全", "Insurance Products"},
    {2972, "投资型保险产品收益", "Proceeds from Investment-Oriented Insurance Products"},
    {2974, "保险行业数据", "InsuranceOverview"},
    {2973, "保险产品比较", "Comparison of Insurance Products"},
    {2964, "银行理财产品", "Products of Bank Financing"},
    {2957, "综合统计", "Overview"},
    {2958, "综合统计", "综合统计"},
    {2959, "产品筛选", "Product Screener"},
    {2960, "业绩评价", "Performance"},
    {2961, "业绩评价", "Performance"},
    {2962, "资产配置", "Assets Allocation"},
    {2963, "综合统计", "Overview"},
    {1828, "证券市场概况", "Overview of Securities Market"},
    {2981, "股指期货报表", "Stock Index Futures"},
    {2982, "商品期货报表", "Commodity Futures"},
    {1829, "国资委薪酬统计报表", "Statistics of SASAC's Salaries"},
    {3000, "报表收藏夹", "My Favourite"},
    {1814, "市场全景", "Market Overview"},
    {1812, "交易大事", "Trade Event"},
    {1813, "机构预测评级", "Forecast and Rating"},
    {1811, "机构重仓龙虎榜", "Heavily Held Stocks By Institution"},
    {2806, "泛基金业绩龙虎榜", "Performance Ranking List for Pan Fund"},
    {0, "", ""},
    {1830, "上交所专题统计报表", "SSE Reports"},
    {1850, "Harnot专项统计报表", "HarnotS'S Reports"},
    {3608, "香港债券", "HongKong Bond"},
    {8381, "本行代销基金", "Fund Sales"},
    {3609, "企业融资", "Issuance Mkt."},
    {3610, "证券交易", "Trade Mkt."},
    {3611, "公司研究", "Company Research"},
    {3612, "并购重组", "并购重组"},
}};

// The buttons with a separator between each two.
std::vector<std::int32_t> Separated(std::initializer_list<std::int32_t> AIDs) {
    std::vector<std::int32_t> out;
    for (std::int32_t id : AIDs) {
        // The separator goes in before an ID, except the first, so the list neither starts nor
        // ends with one: 2981, 2982, 3000 becomes 2981, 0, 2982, 0, 3000. An empty list stays
        // empty.
        if (!out.empty())
            out.push_back(0);
        out.push_back(id);
    }
    return out;
}

}  // namespace

std::span<const TURCTopicCommand> URCTopicCommands() { return kTopicCommands; }

// Null has two causes: the ID is not in the table, or its row has no name, as with 2972. That
// button is still offered for tfInsurance, so callers have to expect null even for an ID taken
// from a tool bar.
const TURCTopicAction* GetTopicAction(std::int32_t ACommandID) {
    for (const TURCTopicAction& a : kTopicActions)
        if (a.CommandID == ACommandID)
            return a.Name ? &a : nullptr;
    return nullptr;
}

// The role code of a program version, in the form that TopicToolButtons compares with. Versions
// after vtDrovi give an empty text, which matches none of the special roles there and so leads to
// the general lists.
const char* VersionRoleCode(TQuoltVersionType AVersion) {
    // Indexed by the version's numeric value, so the order has to follow the enumeration, with
    // vtDrovi no higher than the last index. The digits are not the index, since S4 and S8 do not
    // occur: index 3 gives "S5" and index 6 gives "S9". The literals outlive the call, so the
    // returned pointer stays valid.
    constexpr const char* kCodes[] = {"S", "S2", "S3", "S5", "S6", "S7", "S9"};
    return AVersion <= vtDrovi ? kCodes[AVersion] : "";
}

std::span<const TURCToolItem> URCToolItems() { return kToolItems; }

// Passing 0 finds the separator's row and returns it with empty captions, not null; callers that
// treat separators differently have to test the ID. Null means the ID has no row.
const TURCToolItem* FindURCToolItem(std::int32_t AID) {
    for (const TURCToolItem& item : kToolItems)
        if (item.ID == AID)
            return &item;
    return nullptr;
}

// Returns the button IDs in display order. The role is compared exactly, letter case included, and
// a role without a list of its own gets the general one. Some bars come through Separated and
// contain zeros, others are plain lists, so callers have to cope with both. The favourites button,
// 3000, closes each list that is not empty.
std::vector<std::int32_t> TopicToolButtons(TURCFrameType AType, std::string_view ARole) {
    switch (AType) {
        // Role S2 goes without 1806, the deals; the other buttons and their order are the same.
        // After that gap the positions shift: 1807 is at index 10 for S2 and at 12 otherwise.
        case tfStock:
            if (ARole == "S2")
                return Separated({1801, 1802, 1803, 1804, 1805, 1807, 1808, 1809, 3000});
            return Separated({1801, 1802, 1803, 1804, 1805, 1806, 1807, 1808, 1809, 3000});
        // The two lists have just the favourites in common: S2 gets 2807 and 2808 in place of 2801
        // to 2805.
        case tfFund:
            if (ARole == "S2")
                return {2807, 2808, 3000};
            return {2801, 2802, 2803, 2804, 2805, 3000};
        // Role S9 goes without open market operations (3606) and institutions (3607).
        case tfBond:
            if (ARole == "S9")
                return {3601, 3602, 3603, 3604, 3605, 3608, 3000};
            return {3601, 3602, 3603, 3604, 3605, 3606, 3607, 3608, 3000};
        case tfHK:
            return {1831, 1832, 1833, 1834, 1835, 3000};
        // The regional page 2956 is offered to S6 alone, which in turn loses the product list 2953
        // and the screener 2954.
        case tfFinancing:
            if (ARole == "S6")
                return {2955, 2956, 3000};
            return {2953, 2954, 2955, 3000};
        case tfCSRC:
            return {1821, 1822, 1823, 3000};
        // Gathers issuance, funds and deals from several markets; their actions carry the types of
        // those markets, not this one.
        case tfCapital:
            return {1824, 1825, 1826, 1827, 3000};
        case tfGEM:
            // Braces select the initializer-list constructor, so this is a list of two buttons.
            // Written with parentheses it would be 1810 copies of 3000.
            return {1810, 3000};
        // 2974 comes before 2973 on purpose of display order alone; the look-ups go by ID and do
        // not depend on it.
        case tfInsurance:
            return {2971, 2972, 2974, 2973, 3000};
        // For S6 this is the same list as for tfBrokersFinancing and tfBankFinancing below, so a
        // change to one has to be made in both places.
        case tfYGSM:
            if (ARole == "S6")
                return {2964, 2957, 2958, 2959, 3000};
            return {2958, 2960, 3000};
        case tfBrokersFinancing:
        case tfBankFinancing:
            // The S6 list of the bank products is offered whole, the favourites
            // button included.
            if (ARole == "S6")
                return {2964, 2957, 2958, 2959, 3000};
            // Outside S6 the two types part again: bank products get the same four buttons as the
            // general tfFinancing list, brokers' products their own.
            if (AType == tfBankFinancing)
                return {2953, 2954, 2955, 3000};
            return {2957, 2961, 2962, 3000};
        case tfMarketOV:
            return {1828, 3000};
        case tfFutures:
            return Separated({2981, 2982, 3000});
        // Both types share one list because its actions are split between them: 1829 and 1830
        // carry tfSASAC, 1850 carries tfHarnot. The bar thus stays the same under either type.
        case tfSASAC:
        case tfHarnot:
            return {1829, 1830, 1850, 3000};
        case tfTaiWan:
            return {1841, 1842, 1843, 1844, 3000};
        case tfTrust:
            return {2958, 3000};
        // The order is that of the position numbers in kTopicActions, not of the IDs: 1814 has 0,
        // 1812 has 2, 1813 has 4, 1811 has 6 and 2806 has 8.
        case tfTarskKaplen:
            return Separated({1814, 1812, 1813, 1811, 2806, 3000});
        case tfFundSales:
            return Separated({8381, 3000});
        case tfDrovi:
            return {3609, 3610, 3611, 3612, 3000};
        // Types without a bar of their own, tfFundManager among them, get an empty list, without
        // even the favourites button.
        default:
            return {};
    }
}

}  // namespace reportcentre
