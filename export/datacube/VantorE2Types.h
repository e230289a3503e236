#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/contracts/ZrTypes.h"
#include "hqcalc/uZrTavroTypes.h"

// The vocabulary the quotation-sequence export shares with the data broker
// and the file writers: indicator kinds with their captions and request
// codes, the settings handed to the workers, the decoded rows, and the two
// data-broker commands. Qt-free.
namespace datacube {

using hqcalc::kpDay;
using hqcalc::kpMonth;
using hqcalc::kpWeek;
using hqcalc::kpYear;
using hqcalc::TKLinePeriod;

enum TVantorE2Type : std::uint8_t {
    eestLastClose,
    eestOpen,
    eestHigh,
    eestLow,
    eestClose,
    eestVolume,
    eestAmount,
    eestChange,
    eestChangePer,
    eestAvgPrice,
    eestHSL,
    eestStockMarketA,
    eestStockMarketB,
    eestStockMarketFull,
    eestStockShareA,
    eestStockShareB,
    eestStockShareFull,
    eestStockPE,
    eestStockPB,
    eestStockPS,
    eestStockPCF,
    eestFundUnitNet,
    eestFundFullNet,
    eestFundQuanFullNet,
    eestBondProfit,
    eestBondJQ,
    eestBondTX,
    eestBondQX,
    eestBondDivide,
};
inline constexpr int kE2TypeCount = 29;
// Kinds 0 to 23 have captions and codes; the bond kinds are never offered.
inline constexpr int kE2OfferedCount = 24;

// A set of kinds: bit n stands for kind n.
using TVantorE2Types = std::uint32_t;
inline constexpr TVantorE2Types E2Bit(int AKind) { return TVantorE2Types{1} << AKind; }
inline bool E2Has(TVantorE2Types ASet, int AKind) { return (ASet & E2Bit(AKind)) != 0; }

enum TVantorE2Quan : std::uint8_t { eeQuanNone, eeQuanForward, eeQuanBackward };
enum TE2UpDownState : std::uint8_t { e2Up, e2Down, e2Equal };
// Every worker's state; qsStarted means running.
enum TQueryStatus : std::uint8_t { qsStarted, qsStopped, qsUsrCanceled, qsSuspended };

// The security classes of the page: the combo's texts, and its E2SecType.
inline constexpr const char* kClassStocks = "沪深股票";
inline constexpr const char* kClassFunds = "基金";
inline constexpr const char* kClassIndexes = "指数";
inline constexpr int kSecTypeStocks = 0;
inline constexpr int kSecTypeFunds = 1;
inline constexpr int kSecTypeIndexes = 3;

inline constexpr const char* kDateFormatDashed = "YYYY-MM-DD";
inline constexpr const char* kDateFormatPlain = "YYYYMMDD";
inline constexpr const char* kFileExcel = "EXCEL";
inline constexpr const char* kFileCsv = "CSV";
inline constexpr const char* kFileDbf = "DBF";
// The message boxes' caption.
inline constexpr const char* kE2Caption = "行情序列 :: 提示";

// The settings the page hands to the workers, copied by value.
struct TConfig {
    TDateTime E2BeginTime = 0;
    TDateTime E2EndTime = 0;
    std::string E2TimeFormate = kDateFormatDashed;
    // Written for missing values: "--", "0", "N/A", or empty for "空".
    std::string E2NullType = "--";
    TVantorE2Quan E2QuanType = eeQuanForward;
    TKLinePeriod E2Period = kpDay;
    std::string E2ExportFileType = kFileExcel;
    std::int32_t E2ExportType = 1;  // layout 1 to 4
    TDateTime E2QuanTime = 0;       // the adjustment base; carried, not sent
};

// One decoded quotation row.
struct TE2DataContext {
    std::string ZelmCode;  // at most 50 characters
    std::string ZelmName;  // as the data broker sent it
    std::string DateStr;   // yyyymmdd, empty when the answer had none
    // The indicator values in the order of the request's functions: empty
    // for a missing value, else the number rounded to 4 decimals.
    struct TValue {
        bool Null = true;
        double Number = 0;
    };
    std::vector<TValue> Data;
};

// --- indicators ---------------------------------------------------------------

// The check box's caption of a kind ("开盘价"); empty for the bond kinds.
std::string E2CheckCaption(int AKind);
// The kind of a check box's caption; any other text gives 23.
int GetFuncIndex(std::string_view ACheckCaption);
// The column caption of a kind for the class ("开盘价(元)"; for indexes
// "开盘价"); with ADbf cut before its first "(" or else to 10 bytes.
std::string GetFuncCaption(int AKind, std::string_view AClass, bool ADbf);
// The request code ("Open"); empty for the bond kinds.
std::string GetFuncCode(int AKind);
// The codes (captions) of the set's members in kind order, comma-joined.
std::string GetFunctionCodes(TVantorE2Types ASet);
std::vector<std::string> GetFuncCaptions(TVantorE2Types ASet, std::string_view AClass, bool ADbf);
// The check boxes of a class, group 1 and group 2, in the order shown.
struct TE2FuncBoxes {
    std::vector<std::string> Group1;
    std::vector<std::string> Group2;
};
TE2FuncBoxes E2FuncBoxesOf(std::string_view AClass);
// The chosen set: all offered kinds, less every unchecked box, narrowed by
// the class (stocks lose the net values, funds the market values, shares
// and ratios, indexes everything from the average price on).
TVantorE2Types BuildFuncSet(const std::vector<std::string>& AUncheckedCaptions, std::string_view AClass);

// --- commands -----------------------------------------------------------------

// What the commands carry besides the codes.
struct TE2RequestParams {
    bool FromListing = true;  // "上市日" chosen for the start
    bool ToLatest = true;     // "最  新" chosen for the end
    TDateTime Begin = 0;
    TDateTime End = 0;
    TKLinePeriod Period = kpDay;
    TVantorE2Quan Quan = eeQuanForward;
    bool QuanFromRangeStart = false;  // backward adjustment based on the range's first day
    TVantorE2Types Funcs = 0;
};
// "0", "1", "2", "5" for day to year; empty for any other period.
std::string E2Frequency(TKLinePeriod APeriod);
// "0" none, "1" forward, "2" backward from listing, "3" backward from the
// range's first day.
std::string E2Factor(TVantorE2Quan AQuan, bool AFromRangeStart);
std::string SizeCheckCommand(std::string_view ACodes, const TE2RequestParams& AParams);
std::string QuotationCommand(std::string_view ACode, const TE2RequestParams& AParams);
// The data broker's address on its server; the blank at its end is the
// server's spelling and travels escaped.
inline constexpr const char* kE2RequestPath = "/Pelmo/DataBroker.aspx?gourpname=stock ";
// The text before the "[" of a list item ("600000.SH[浦发银行]").
std::string CodeOfItem(std::string_view AItem);

}  // namespace datacube
