/*
 * Builds the parameter texts of the quote-depth queries and keeps the ticks behind them.
 * TQMASelection holds the ticked keys in the order they were ticked; Sync matches them to the
 * visible rows and CommaText writes them out. The parameter builders put text values through the
 * command check and start with a space, so that their result can be appended to a command. The
 * last functions work out grid sizes and where an answer's columns go.
 */
#include "bond/analytics/uZrQMAQuery.h"

#include <algorithm>

#include "bond/base/uZrB1CommandText.h"

namespace bond::analytics {

namespace {

// A refused value becomes empty, so the parameter's name is still sent.
std::string SafeValue(const std::string& AValue) { return base::IsSafeB1CommandValue(AValue) ? AValue : std::string(); }

std::string JoinComma(const std::vector<std::string>& AItems) {
    std::string s;
    for (const std::string& item : AItems)
        s += (s.empty() ? "" : ",") + item;
    return s;
}

}  // namespace

const std::vector<std::string>& QMABondTypes() {
    static const std::vector<std::string> types = {"全部债券",   "国债",       "央行票据",     "政策性银行债",
                                                   "商业银行债", "短期融资券", "资产支持证券", "非银行金融债",
                                                   "企业债",     "中期票据",   "国际机构债",   "地方政府债"};
    return types;
}

const std::vector<std::string>& QMACouponTypes() {
    static const std::vector<std::string> types = {"全部债券", "固息债", "浮息债", "含期权债券"};
    return types;
}

const std::vector<std::string>& QMAPriceTypes() {
    static const std::vector<std::string> types = {"净价", "收益率"};
    return types;
}

const std::vector<std::string>& QMAAvgTypes() {
    static const std::vector<std::string> types = {"全部报价", "最优报价", "去除最高最低价"};
    return types;
}

const std::vector<std::string>& QMAInterestBases() {
    static const std::vector<std::string> types = {"中债估值", "最新成交价"};
    return types;
}

// "0" stands for all bonds and gives way to whatever was chosen last. From "0", ticking 3 gives
// "0,3" and returns "3"; from "3", ticking all gives the same "0,3" but returns "0". The prefix
// test needs the "0" to come first in the list.
std::string QMABondTypeSelection(const std::string& APrevious, const std::string& ATicked) {
    const bool allTicked = ATicked == "0" || ATicked.rfind("0,", 0) == 0;
    if (APrevious == "0")
        return ATicked.rfind("0,", 0) == 0 ? ATicked.substr(2) : ATicked;
    return allTicked ? std::string("0") : ATicked;
}

std::string QMABondTypeText(const std::vector<std::string>& ATicked) {
    return ATicked.empty() ? std::string(kQMAAllBonds) : JoinComma(ATicked);
}

std::string QMALimitText(int ALimit) { return "最多只能选择" + std::to_string(ALimit) + "条记录!"; }

bool TQMASelection::Contains(const std::string& AKey) const {
    return std::find(FKeys.begin(), FKeys.end(), AKey) != FKeys.end();
}

// Keeps the keys unique and not empty, which CommaText relies on for a clean list.
void TQMASelection::Add(const std::string& AKey) {
    if (!AKey.empty() && !Contains(AKey))
        FKeys.push_back(AKey);
}

void TQMASelection::Remove(const std::string& AKey) {
    FKeys.erase(std::remove(FKeys.begin(), FKeys.end(), AKey), FKeys.end());
}

// AWhenEmpty must not be null: a std::string is made from it when nothing is ticked.
std::string TQMASelection::CommaText(const char* AWhenEmpty) const {
    return FKeys.empty() ? std::string(AWhenEmpty) : JoinComma(FKeys);
}

// Ticks whose rows are no longer visible are forgotten and do not return with the row. With keys
// c, a, b and rows a, x, c, a, the first, third and fourth rows are ticked and the keys become c,
// a: a key on two rows is kept once.
std::vector<bool> TQMASelection::Sync(const std::vector<std::string>& AVisibleRowKeys) {
    std::vector<bool> ticked(AVisibleRowKeys.size(), false);
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < AVisibleRowKeys.size(); ++i)
        if (Contains(AVisibleRowKeys[i])) {
            ticked[i] = true;
            if (std::find(kept.begin(), kept.end(), AVisibleRowKeys[i]) == kept.end())
                kept.push_back(AVisibleRowKeys[i]);
        }
    // The order ticked stays.
    std::vector<std::string> keys;
    for (const std::string& k : FKeys)
        if (std::find(kept.begin(), kept.end(), k) != kept.end())
            keys.push_back(k);
    // Replaced only now, because the loop above still checks the rows against the old keys.
    FKeys = std::move(keys);
    return ticked;
}

std::string QMABondAnalyseParams(int ADate, const std::string& ACouponType, int APriceType, int AAvgType, int AInterest,
                                 const std::string& ABondType) {
    return " date=" + std::to_string(ADate) + " couponType=" + SafeValue(ACouponType) +
           " priceType=" + std::to_string(APriceType) + " avePriceCalcType=" + std::to_string(AAvgType) +
           " rateDiffCalcType=" + std::to_string(AInterest) + " bondType=" + SafeValue(ABondType);
}

std::string QMAInstitutionParams(int ADate, int APriceType) {
    return " date=" + std::to_string(ADate) + " priceType=" + std::to_string(APriceType);
}

std::string QMAQuoteDetailParams(int ADate, const std::string& ACompany, int APriceType, const std::string& ABondType) {
    return " date=" + std::to_string(ADate) + " quoteCompany=" + SafeValue(ACompany) +
           " priceType=" + std::to_string(APriceType) + " bondType=" + SafeValue(ABondType);
}

std::string QMAYieldParams(const std::vector<std::string>& ACompanies, int ADate, const std::string& ABondType) {
    std::vector<std::string> names;
    // A comma inside a name would split it into two.
    for (const std::string& c : ACompanies)
        if (!c.empty() && base::IsSafeB1CommandValue(c) && c.find(',') == std::string::npos)
            names.push_back(c);
    // Tested after the filter, so a list whose names were all left out is sent as "none" too.
    return " quoteCompany=" + (names.empty() ? std::string("none") : JoinComma(names)) +
           " date=" + std::to_string(ADate) + " bondType=" + SafeValue(ABondType);
}

std::string QMABondInfoParams(const std::string& ACode, const std::string& AChar8Date) {
    return " zelmCode=" + SafeValue(ACode) + " date=" + SafeValue(AChar8Date);
}

std::string QMATopQuoteParams(const std::string& ACode) { return " zelmCode=" + SafeValue(ACode); }

// A frame of 600 with a top of 40 gives 260; one of 60 would give -10 and is held at 0.
int QMAGridHeight(int AFrameHeight, int ATopHeight) { return std::max(0, AFrameHeight / 2 - ATopHeight); }

bool QMAZoomOpens(bool AGridOpen, bool AParamOpen) { return !AGridOpen && !AParamOpen; }

// These minimums cover what QMABondInfoCell returns for answer columns 0 to 7, where neither
// number goes above 3. Check them before placing the cells.
bool QMABondInfoFits(int AAnswerColumns, int AAnswerRecords, int AGridColumns, int AGridRows) {
    return AAnswerColumns >= 8 && AAnswerRecords >= 1 && AGridColumns >= 4 && AGridRows >= 4;
}

// Columns 0 to 3 give {0, 1} to {3, 1}, and columns 4 to 7 give {0, 3} to {3, 3}.
TQMACell QMABondInfoCell(int AAnswerColumn) {
    return AAnswerColumn < 4 ? TQMACell{AAnswerColumn, 1} : TQMACell{AAnswerColumn - 4, 3};
}

// The second number runs from 1 to 3 in both halves: column 2 gives {false, 3} and column 3 gives
// {true, 1}.
TQMATopQuoteCell QMATopQuoteCell(int AAnswerColumn) {
    return AAnswerColumn < 3 ? TQMATopQuoteCell{false, AAnswerColumn + 1} : TQMATopQuoteCell{true, AAnswerColumn - 2};
}

}  // namespace bond::analytics
