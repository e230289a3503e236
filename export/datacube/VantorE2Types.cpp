/*
 * Maps indicator kinds to their captions and request codes, and builds the two data-broker
 * commands from the page's choices. One table indexed by kind supplies every text. Unchecked
 * captions are turned back into kinds and taken out of a bit set, and that set then yields both
 * the codes sent and the column captions. Both lists are built by walking the kinds upwards, so
 * their positions correspond. The functions share no mutable state and need no order of calls.
 */
#include "export/datacube/VantorE2Types.h"

#include <array>

#include "core/datetime/uZrTimeUtils.h"
#include "platform/text/Text.h"

namespace datacube {

namespace {

// The texts of one kind. A row's position in the table below is the kind's number, so rows must
// stay in the order of TVantorE2Type: row 3 is eestLow and holds "Low". A kind added to the enum
// before the bond kinds needs its row in the same place and a higher kE2OfferedCount; with too few
// rows the table still compiles, and the last pointers are null.
struct TKindText {
    const char* Check;
    const char* Column;       // stocks and funds
    const char* IndexColumn;  // indexes
    const char* Code;
};

// Index by kind; volume's fund caption differs and is chosen in code.
constexpr std::array<TKindText, kE2OfferedCount> kKinds = {{
    {"前收盘价", "前收盘价(元)", "前收盘价", "PreClose"},
    {"开盘价", "开盘价(元)", "开盘价", "Open"},
    {"最高价", "最高价(元)", "最高价", "High"},
    {"最低价", "最低价(元)", "最低价", "Low"},
    {"收盘价", "收盘价(元)", "收盘价", "Close"},
    {"成交量", "成交量(股)", "成交量(股)", "Volume"},
    {"成交金额", "成交金额(元)", "成交金额(元)", "Amount"},
    {"涨跌", "涨跌(元)", "涨跌", "Change"},
    {"涨跌幅", "涨跌幅(%)", "涨跌幅(%)", "Pctchg"},
    {"均价", "均价(元)", "均价", "AvgPrice"},
    {"换手率", "换手率(%)", "换手率(%)", "Turn"},
    {"A股流通市值", "A股流通市值(元)", "A股流通市值(元)", "LiqMVA"},
    {"B股流通市值", "B股流通市值(元)", "B股流通市值(元)", "LiqMVB"},
    {"总市值", "总市值(元)", "总市值(元)", "MV"},
    {"A股流通股本", "A股流通股本(股)", "A股流通股本(股)", "LiqShareA"},
    {"B股流通股本", "B股流通股本(股)", "B股流通股本(股)", "LiqShareB"},
    {"总股本", "总股本(股)", "总股本(股)", "TotalShare"},
    {"PE市盈率", "市盈率", "市盈率", "PE"},
    {"PB市净率", "市净率", "市净率", "PB"},
    {"PS市销率", "市销率", "市销率", "PS"},
    {"PCF市现率", "市现率", "市现率", "PCF"},
    {"单位净值", "单位净值(元)", "单位净值(元)", "Nav"},
    {"累计净值", "累计净值(元)", "累计净值(元)", "Nav_accm"},
    {"复权净值", "复权净值(元)", "复权净值(元)", "Nav_adj"},
}};

// Guards every lookup by kind, because the enum goes on to 28 while the table ends at 23.
bool ValidOffered(int AKind) { return AKind >= 0 && AKind < kE2OfferedCount; }

// "0" in place of a date leaves that end of the range open: from the listing for the start, up to
// the latest day for the end.
std::string DateParam(bool AOpen, TDateTime ADate) { return AOpen ? "0" : std::to_string(DateToIntDate(ADate)); }

}  // namespace

std::string E2CheckCaption(int AKind) { return ValidOffered(AKind) ? kKinds[AKind].Check : std::string(); }

// The whole caption must match; "PE" does not find "PE市盈率". The fallback is a real kind, so
// BuildFuncSet takes an unknown unchecked caption as kind 23 and removes that one.
int GetFuncIndex(std::string_view ACheckCaption) {
    for (int k = 0; k < kE2OfferedCount; ++k)
        if (ACheckCaption == kKinds[k].Check)
            return k;
    return eestFundQuanFullNet;
}

std::string GetFuncCaption(int AKind, std::string_view AClass, bool ADbf) {
    if (!ValidOffered(AKind))
        return {};
    // Any class other than the indexes gets the stock and fund column. The fund's volume is then
    // replaced, as it counts 份 and not 股.
    std::string caption = AClass == kClassIndexes ? kKinds[AKind].IndexColumn : kKinds[AKind].Column;
    if (AKind == eestVolume && AClass == kClassFunds)
        caption = "成交量(份)";
    // "开盘价(元)" becomes "开盘价". A caption without a bracket, such as "市盈率", is limited by its length
    // in code page 936, where a Chinese character takes two bytes.
    if (ADbf) {
        const std::size_t bracket = caption.find('(');
        caption =
            bracket != std::string::npos ? caption.substr(0, bracket) : platform::text::truncateCp936(caption, 10);
    }
    return caption;
}

std::string GetFuncCode(int AKind) { return ValidOffered(AKind) ? kKinds[AKind].Code : std::string(); }

// A set with bits 1 and 4 gives "Open,Close". BuildFuncSet never sets a bond bit, so its sets
// yield no empty code between the commas.
std::string GetFunctionCodes(TVantorE2Types ASet) {
    std::string out;
    for (int k = 0; k < kE2TypeCount; ++k)
        if (E2Has(ASet, k)) {
            if (!out.empty())
                out += ',';
            out += GetFuncCode(k);
        }
    return out;
}

// Uses the same walk as GetFunctionCodes, so caption i names the column of code i. Changing the
// order in one of them would put values under the wrong headings.
std::vector<std::string> GetFuncCaptions(TVantorE2Types ASet, std::string_view AClass, bool ADbf) {
    std::vector<std::string> out;
    for (int k = 0; k < kE2TypeCount; ++k)
        if (E2Has(ASet, k))
            out.push_back(GetFuncCaption(k, AClass, ADbf));
    return out;
}

// The order here affects only the display; requests follow kind order. The strings must equal the
// Check texts of the table, or GetFuncIndex cannot find them. An unknown class gives two empty
// groups.
TE2FuncBoxes E2FuncBoxesOf(std::string_view AClass) {
    const std::vector<std::string> prices = {"开盘价", "最高价", "涨跌",   "前收盘价",
                                             "收盘价", "最低价", "涨跌幅", "均价"};
    if (AClass == kClassStocks)
        return {prices,
                {"成交量", "成交金额", "换手率", "PE市盈率", "PB市净率", "PS市销率", "总市值", "A股流通市值",
                 "B股流通市值", "总股本", "A股流通股本", "B股流通股本", "PCF市现率"}};
    if (AClass == kClassFunds)
        return {prices, {"成交量", "成交金额", "换手率", "单位净值", "累计净值", "复权净值"}};
    if (AClass == kClassIndexes)
        return {{"收盘价", "涨跌", "涨跌幅", "成交量", "成交金额", "最高价", "开盘价", "最低价", "前收盘价"}, {}};
    return {};
}

// Starts from all 24 kinds and takes away, so a kind with no check box in the class would stay in
// unless the drop below removes it. With nothing unchecked the result matches the boxes of
// E2FuncBoxesOf: 21 kinds for stocks, 14 for funds, 9 for indexes.
TVantorE2Types BuildFuncSet(const std::vector<std::string>& AUncheckedCaptions, std::string_view AClass) {
    TVantorE2Types set = 0;
    for (int k = 0; k < kE2OfferedCount; ++k)
        set |= E2Bit(k);
    for (const std::string& caption : AUncheckedCaptions)
        set &= ~E2Bit(GetFuncIndex(caption));
    // Both ends are included, and the ranges rely on related kinds standing together in the enum:
    // for funds, kinds 11 to 20 go.
    const auto drop = [&set](int AFrom, int ATo) {
        for (int k = AFrom; k <= ATo; ++k)
            set &= ~E2Bit(k);
    };
    if (AClass == kClassStocks)
        drop(eestFundUnitNet, eestFundQuanFullNet);
    else if (AClass == kClassFunds)
        drop(eestStockMarketA, eestStockPCF);
    else
        drop(eestAvgPrice, eestFundQuanFullNet);
    return set;
}

// The broker's codes are not consecutive, as a year is "5", so they are spelled out and not
// computed from the period.
std::string E2Frequency(TKLinePeriod APeriod) {
    switch (APeriod) {
        case kpDay:
            return "0";
        case kpWeek:
            return "1";
        case kpMonth:
            return "2";
        case kpYear:
            return "5";
        default:
            return {};
    }
}

// AFromRangeStart matters only for backward adjustment. The return after the switch covers a value
// outside the three enumerators.
std::string E2Factor(TVantorE2Quan AQuan, bool AFromRangeStart) {
    switch (AQuan) {
        case eeQuanNone:
            return "0";
        case eeQuanForward:
            return "1";
        case eeQuanBackward:
            return AFromRangeStart ? "3" : "2";
    }
    return {};
}

// With both ends open and daily data the command ends in "startDate=0 endDate=0 frequency=0".
// Begin and End are ignored while their flags are set.
std::string SizeCheckCommand(std::string_view ACodes, const TE2RequestParams& AParams) {
    return "report name=Misc.BeforeQuotationSequence zelmCodes=" + std::string(ACodes) +
           " startDate=" + DateParam(AParams.FromListing, AParams.Begin) +
           " endDate=" + DateParam(AParams.ToLatest, AParams.End) + " frequency=" + E2Frequency(AParams.Period);
}

// Repeats the range and period of the size check, so the same AParams should go to both. The order
// of the codes in "functions" is the order of the values in each decoded row.
std::string QuotationCommand(std::string_view ACode, const TE2RequestParams& AParams) {
    return "report name=Misc.QuotationSequence zelmCodes=" + std::string(ACode) +
           " startDate=" + DateParam(AParams.FromListing, AParams.Begin) +
           " endDate=" + DateParam(AParams.ToLatest, AParams.End) + " frequency=" + E2Frequency(AParams.Period) +
           " factor=" + E2Factor(AParams.Quan, AParams.QuanFromRangeStart) +
           " functions=" + GetFunctionCodes(AParams.Funcs);
}

// Without a "[" the search gives npos and the whole item is returned, so a bare code passes
// through unchanged.
std::string CodeOfItem(std::string_view AItem) { return std::string(AItem.substr(0, AItem.find('['))); }

}  // namespace datacube
