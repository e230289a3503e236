#pragma once

// What the bond-analysis pages compute and decide, without windows: bond
// texts "code[name]", the bond slots, the comparison's checks, difference
// columns, column layout and series, the sensitivity's checks and axes, the
// risk-return points, axes and hints, the liquidity weights, and the
// sector-tree mask and trimming. Rows are the grids' display texts, one
// vector per row, indexed by column. Any thread; no state.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bond/base/uZrB1Module.h"
#include "core/format/ZrFormat.h"

namespace bond::analysis {

// The analysis module's thread family: log/B1/BA, configurations "BAUI",
// cache B1/BA, envelopes "BA".
inline constexpr base::TZrB1Module kBAModule{"BA", "BAUI", "BA", "BA", "BA", "BA"};

using TBARow = std::vector<std::string>;

// --- texts and cells ---------------------------------------------------------------

// The text before the first separator; empty without one.
std::string GetBATextBefore(std::string_view AText, std::string_view ASeparator);
// The text after the first separator; without one, the text from the
// position of the separator's length on (the whole text for one character).
std::string GetBATextAfter(std::string_view AText, std::string_view ASeparator);
// The code and the name of "code[name]" (a text without "[" has no code).
std::string BABondCode(std::string_view AText);
std::string BABondName(std::string_view AText);
// A cell's value for reckoning: 0 for a missing column, the report's null
// sentinel, a text that is no number, or anything not finite.
double BACellFloat(const std::optional<double>& AValue);
inline constexpr const char* kBANoValue = "－";
inline constexpr const char* kBAPrompt = "请输入债券代码..";

// --- sector tree -----------------------------------------------------------------

// The mask the sector tree is filled with: bits 0..19 as they are, bit 21
// moved to bit 20, the rest dropped.
unsigned BASectorMask(unsigned AMask);
inline constexpr unsigned kBABondSectorMask = 0x808;
// The nodes a bond tree loses, given its nodes in tree order with their
// depths: the first "转债类", then the first "回购类", then the first
// "存款类", each with its children. The indexes of every removed node.
struct TBATreeNode {
    std::string Text;
    int Depth = 0;
};
std::vector<int> BATrimmedNodes(const std::vector<TBATreeNode>& ANodes);

// --- bond slots ---------------------------------------------------------------------

// The five slots' codes (empty for an empty slot). Picking the items
// "code[name],code[name]..." at slot n (1..5) fills n, n+1... up to 5.
struct TBASlotPick {
    bool Ok = false;
    std::string Message;                             // "债券[<code>]重复!" when refused
    std::array<std::string, 5> Codes;                // the slots' codes afterwards
    std::vector<std::pair<int, std::string>> Edits;  // slot (1..5) and its new text
};
TBASlotPick BAPickSlots(const std::array<std::string, 5>& ACodes, int ASlot, std::string_view AItems);

// One slot as a query sees it.
struct TBASlot {
    std::string Text;  // code[name] or the prompt
    bool Ticked = false;
};
// The slots (0-based) of a comparison: the ticked slots 2..5 with a code,
// with the benchmark in front when there are any or a curve is chosen.
std::vector<int> BACompareBonds(const std::array<TBASlot, 5>& ASlots, bool ACurveChosen);
// The slots of a sensitivity query: every ticked slot with a code.
std::vector<int> BASensitivityBonds(const std::array<TBASlot, 5>& ASlots);

// --- comparison ----------------------------------------------------------------------

// The checks before a comparison, dates as yyyymmdd: the benchmark, the
// order of the dates, and at most three years between them. Empty when
// the query may run.
std::string BACompareCheck(bool AHasBenchmark, int ABeginYmd, int AEndYmd);
// The bond grid's " zelmcode=a,b" and the data grid's " zelmCode=a,b
// startDate=... endDate=... " (with " curveID=..." instead of the last blank
// when a curve is given); empty when a code or the curve is no safe value.
std::string BABondGridParams(const std::vector<std::string>& ACodes);
std::string BACompareParams(const std::vector<std::string>& ACodes, int ABeginYmd, int AEndYmd,
                            std::string_view ACurveId);

enum class TBACompareType { Yield, NetPrice, DirtyPrice };
enum class TBACompareMode { Raw, Difference };
inline constexpr std::array<const char*, 3> kBACompareTypes = {"收益率", "净价", "全价"};
inline constexpr std::array<const char*, 2> kBACompareModes = {"原始值比较", "差值比较"};
// "(%)", "(bp)" or "(元)".
std::string BACompareUnit(TBACompareType AType, TBACompareMode AMode);
// "债券比较分析(收益率差值比较)", "债券比较分析(净价比较)".
std::string BACompareTitle(TBACompareType AType, TBACompareMode AMode);

// Fills the difference columns (22.. of each row; rows are widened to 42
// columns) for bonds of the query, benchmark first: the benchmark's own
// values, each other bond's differences to it (yields in basis points),
// and with a curve each bond's yield minus the curve's; cut to 4 decimals.
// A benchmark that is no number reuses the last one of its column.
void BACompareDifferences(std::vector<TBARow>& ARows, int ABondCount, bool AWithCurve);

// A data-grid column the layout shows, with its caption and width.
struct TBAColumn {
    int Index = 0;
    std::string Caption;
    int Width = 0;
};
std::vector<TBAColumn> BACompareLayout(TBACompareType AType, TBACompareMode AMode,
                                       const std::vector<std::string>& ANames, bool AWithCurve);

// One series of the comparison chart: its column, colour slot and points
// (label = the trade date text, a date x and a value y).
struct TBAPoint {
    std::string Label;
    double X = 0, Y = 0;
};
struct TBASeries {
    int Bond = 0;
    bool Curve = false;
    int Column = 0;
    std::vector<TBAPoint> Points;
};
// The trade date's column, and a date text ("yyyyMMdd", "yyyy-MM-dd" or
// "yyyy/MM/dd") as a date.
inline constexpr int kBATradeDateColumn = 1;
std::optional<TDateTime> BADateOf(std::string_view AText);
std::vector<TBASeries> BACompareSeries(const std::vector<TBARow>& ARows, int ABondCount, TBACompareType AType,
                                       TBACompareMode AMode, bool AWithCurve);

// --- sensitivity -------------------------------------------------------------------------

// The checks before a sensitivity query; empty when it may run, else the
// message and the edit to focus (1 range, 2 step, 0 price).
struct TBAFieldMessage {
    std::string Message;
    int Field = -1;
};
TBAFieldMessage BASensitivityCheck(double ANetPrice, double ARange, double AStep);
// A range or step typed above 200 goes back to 200.
double BAClampToLimit(double AValue);
// " zelmCodes=... balanceDate=... minNetPrice=... maxNetPrice=...
// priceInterval=<step as shown>"; empty when a code or the step is no
// safe value.
std::string BASensitivityParams(const std::vector<std::string>& ACodes, int ABalanceYmd, double ANetPrice,
                                double ARange, std::string_view AStepText);

inline constexpr std::array<const char*, 4> kBASensitivityItems = {"净价 - 收益率", "全价 - 收益率", "收益率 - 久期",
                                                                   "收益率 - 修正久期"};
struct TBAAxes {
    std::string XColumn, YColumn, Title, BottomTitle, LeftUnit;
};
TBAAxes BASensitivityAxes(int AItem);
// A sensitivity value cut to four decimals (a null sentinel stays).
double BACut4(double AValue);

// --- risk and return ------------------------------------------------------------------------

enum class TWaveRateType { wrNetPrice, wrFullPrice, wrReturnRate };
enum class TWaveRateSpace { ws10Day, ws30Day, ws60Day, ws120Day, ws250Day };
enum class TRiskReturnKind { riReturnRemainYear, riWaveRemainYear, riReturnTerm, riReturnModifyTerm, riReturnWave };
inline constexpr std::array<const char*, 5> kBARiskItems = {"收益率 － 剩余期限", "波动率 － 剩余期限",
                                                            "收益率 － 久期", "收益率 － 修正久期", "收益率 － 波动率"};
inline constexpr std::array<const char*, 3> kBAWaveTypes = {"净价", "全价", "收益率"};
inline constexpr std::array<const char*, 5> kBAWaveSpaces = {"10日", "30日", "60日", "120日", "250日"};
// "waveRate" + "NetPrice"/"FullPrice"/"YTM" + "10".."250".
std::string BARiskWaveColumn(TWaveRateType AType, TWaveRateSpace ASpace);
// Whether the volatility drop-downs are shown for a kind.
bool BARiskShowsWave(TRiskReturnKind AKind);
// The chart title and the two axis texts of a kind and sector.
struct TBARiskTitles {
    std::string Title, BottomTitle, LeftUnit;
};
TBARiskTitles BARiskTitles(TRiskReturnKind AKind, std::string_view ASector);
// The columns shown after the first three, in order.
std::vector<std::string> BARiskColumns(TRiskReturnKind AKind, TWaveRateType AType, TWaveRateSpace ASpace);
// A shown column's width by its caption.
int BARiskColumnWidth(std::string_view ACaption);

// One bond's row of the answer, as the scatter reads it.
struct TBARiskBond {
    std::string Code, Name, Kind, InterestStyle, Frequency, NextDay, Market;
    double Coupon = 0, RemainYear = 0, Return = 0, Wave = 0, Duration = 0, ModifiedDuration = 0;
};
struct TBARiskPoint {
    bool Shown = false;  // a value of 0 (missing) on either axis gives none
    double X = 0, Y = 0;
    std::string Hint;
};
TBARiskPoint BARiskPointOf(TRiskReturnKind AKind, const TBARiskBond& ABond);
// " zelmCodes=a,b analyseDate=yyyymmdd"; empty when a code is no safe value.
std::string BARiskParams(const std::vector<std::string>& ACodes, int AAnalyseYmd);

// --- liquidity ------------------------------------------------------------------------------

// The turnover weight left by the other two; negative ones are refused and
// the weights go back to 40, 30 and 30.
struct TBAWeights {
    double Volume = 30, TradeDays = 30;
    std::string Turnover = "40";  // as lblValue shows it
    bool Refused = false;
};
TBAWeights BAWeightsAfterChange(double AVolume, double ATradeDays);
inline constexpr const char* kBANegativeWeight = "权重不能为负数!";
// "成交量权重: 30.00%; 成交天数权重: 30.00%; 换手率权重: 40.00%".
std::string BAWeightsText(const TBAWeights& AWeights);
// " zelmCodeList=... beginDate=... endDate=... volumeWeight=0.3
// tradeDaysWeight=0.3 turnoverRateWeight=0.4"; empty when a code is no safe
// value or the turnover text is no number.
std::string BAFlowParams(const std::vector<std::string>& ACodes, int ABeginYmd, int AEndYmd,
                         const TBAWeights& AWeights);

}  // namespace bond::analysis
