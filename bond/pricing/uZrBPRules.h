#pragma once

// What the bond-pricing pages send and decide, without windows: the kind of
// pricing a bond gets from its sectors, each kind's defaults, the report
// commands by kind and model, the curve parameters collected from the
// grids, the basis-point shift and reset of the delivered curve, the trial
// calculation's checks and the workbook's sheets. Only codes and numbers a
// command can carry reach a command (TZrB1CommandText); a command that would
// carry anything else comes back empty and is not sent. Any thread; no state.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bond/analytics/uZrQMAConst.h"
#include "bond/base/uZrB1Module.h"

namespace bond::pricing {

// The pricing module's thread family: log/B1/BP, configurations "BPUI",
// cache B1/BP, envelopes "BP".
inline constexpr base::TZrB1Module kBPModule{"BP", "BPUI", "BP", "BP", "BP", "BP"};

// The three kinds, one page each (3751, 3752, 3753).
enum class TZrBPType { BP1, BP2, BP3 };

inline constexpr int kBPCommandFixed = 3751;
inline constexpr int kBPCommandFloating = 3752;
inline constexpr int kBPCommandOption = 3753;

// "固定利率债券定价", "浮动利率债券定价", "含权债券定价".
const char* BPKindCaption(TZrBPType AKind);
// "BP1", "BP2", "BP3".
const char* BPName(TZrBPType AKind);
// "FixedInterestRate", "FloatingInterestRate", "CALLABLERate".
const char* BPModuleName(TZrBPType AKind);

// A kind with the index of its model radio group and of its volatility
// method (0 SMA, 1 EWMA). Models: BP1 0 spot-rate, 1 yield to maturity;
// BP2 0 forward rate, 1 lognormal, 2 BDT; BP3 0 lognormal, 1 BDT.
struct TBPModel {
    TZrBPType Kind = TZrBPType::BP1;
    int ModulesIndex = 0;
    int ArithmeticIndex = 0;
};
// The model items of a kind.
std::vector<std::string> BPModelItems(TZrBPType AKind);
// "BDT" for a floating-rate bond priced on a tree, else empty.
std::string BDTName(const TBPModel& AModel);
// The model number the service knows: BP2 index - 1, BP3 index, BP1 0.
int BPPriceModel(const TBPModel& AModel);
// The floating-rate forward-rate model (cash flows travel with the rates).
bool BPIsForwardRate(const TBPModel& AModel);
// A tree model (volatilities travel with the rates).
bool BPIsTreeModel(const TBPModel& AModel);
// Whether the curve-shift row is offered (the fixed-rate kind only).
bool BPHasCurveShift(TZrBPType AKind);

// Each kind's bond, reference bond and curve at first.
struct TBPKindDefaults {
    std::string ZelmCode, ZelmCode2, CurveName, CurveId;
};
TBPKindDefaults BPKindDefaults(TZrBPType AKind);
// The fixed-rate kind's curve after a reset of the picker, by method.
TBPKindDefaults BPFixedCurveFor(bool AYieldMethod);
// The curve kinds the picker leaves out for a model: only the yield curves
// for the fixed-rate yield method, only the spot-rate curves otherwise; the
// bond-yield right adds the two ChinaBond kinds of that family.
analytics::TQMACurveKinds BPFilterCurveKinds(const TBPModel& AModel, bool AHasBondYieldRight);

// The kind of pricing a bond gets: the option-bond sector first, then the
// fixed-rate groups, then the floating-rate one; nullopt for a code of none.
inline constexpr const char* kBPOptionSector = "所有含权债券";
inline constexpr const char* kBPFloatingSector = "浮动利率债券";
inline constexpr std::array<const char*, 4> kBPFixedSectors = {"固定利率债券", "累进利率债券", "利随本清债券",
                                                               "贴现债券"};
std::optional<TZrBPType> BPKindOf(const std::function<bool(const std::string& ASector)>& AInSector);
// The security types an option bond may have.
bool BPOptionTypeValid(std::string_view ASecurityType);
// "<code>已到期或未加入板块！", "无效债券代码: [<code>]".
std::string BPNoKindMessage(std::string_view ACode);
std::string BPInvalidOptionMessage(std::string_view ACode);
// A picked "code[name]" gives its code (the text before the first "[").
std::string BPPickedCode(std::string_view AItem);
// How an edit shows a code: code[name] when a name is known.
std::string BPCodeDisplay(std::string_view ACode, std::string_view AName);

// --- query frames ------------------------------------------------------------

// The base name of a panel's query frame: the panel's name without its
// first three characters, with the kind's name in front unless the panel is
// one of the shared ones, and "BDT" in front of that for a tree-priced
// floating-rate bond. The frame is "frm" + base, its grid and grid
// configuration base + "Grid".
std::string BPQueryBaseName(std::string_view APanelName, const TBPModel& AModel);

// --- commands ----------------------------------------------------------------

// The curve parameters as the last collection left them: rates, and the
// volatilities (tree models) or cash flows (forward-rate model), each a
// comma list.
struct TBPParams {
    std::string Rates, Second;
};

std::string BPCashFlowCommand(const TBPModel& AModel, std::string_view ACode, std::string_view ACurveId);
std::string BPCashCurveCommand(const TBPModel& AModel, std::string_view ACode, std::string_view ACurveId);
std::string BPStandardCurveCommand(const TBPModel& AModel, std::string_view ACurveId);
std::string BPPricingCommand(const TBPModel& AModel, std::string_view ACode, const TBPParams& AParams);
std::string BPAnalysisCommand(const TBPModel& AModel, std::string_view ACode, std::string_view ARefCode,
                              const TBPParams& AParams);
std::string BPBasicInfoCommand(std::string_view ACode);
std::string BPExerciseCommand(std::string_view ACode);
// The spread of the model yield against a reference bond; empty without a
// reference bond.
std::string BPSpreadCommand(std::string_view ATheoryYield, std::string_view ARefCode);
std::string BPPriceToOASCommand(const TBPModel& AModel, std::string_view ACode, double ADirtyPrice,
                                const TBPParams& AParams);
std::string BPOASToPriceCommand(const TBPModel& AModel, std::string_view ACode, double AOAS, const TBPParams& AParams);

// --- curve parameters, shift and reset ------------------------------------------

// The delivered curve as kept when it arrives: column 3 of the curve grid,
// and column 5 (tree models) or column 4 of the cash-flow grid (forward
// rate). The same lists restore the grids on a reset.
struct TBPDelivered {
    std::vector<std::string> Rates, Second;
};

// Collects the parameters from the shown texts: the curve grid's rates
// (column 3), its volatilities (column 5, tree models) and the cash-flow
// grid's flows (forward rate). An empty list leaves its element as it was.
// The cash flows travel from the same column the reset restores (4).
TBPParams BPCollectParams(const TBPModel& AModel, const TBPParams& APrevious, const std::vector<std::string>& ARates,
                          const std::vector<std::string>& AVolatilities, const std::vector<std::string>& ACashFlows);

// The curve shifted by a number of basis points, always from the delivered
// rates: each rate + shift / 100, as the shortest text. A delivered value or
// a shift that is no number stops at that row: Texts holds the rows shifted
// before it and Stopped is set.
struct TBPShift {
    std::vector<std::string> Texts;
    bool Stopped = false;
};
TBPShift BPShiftCurve(const std::vector<std::string>& ADelivered, std::string_view AShift);
// The shift edit after a reset.
inline constexpr const char* kBPShiftReset = "0.00";

// --- trial calculation (option bonds) -------------------------------------------

enum class TBPTrialEdit { Price, OAS, Other };
enum class TBPTrialAction { Nothing, PriceOutOfRange, PriceToOAS, OASToPrice };
// What Enter (or "计算") does in a trial edit: nothing for an unchanged
// text or another edit, the range message for a dirty price outside 5..200
// (or no number), else the query.
TBPTrialAction BPTrialAction(TBPTrialEdit AEdit, std::string_view AText, std::string_view ARememberedText);
inline constexpr const char* kBPPriceRangeMessage = "全价设置的范围是5～200.";

// --- answers -----------------------------------------------------------------

// The spread label: "0.00" for "－" or a blank answer.
std::string BPSpreadLabel(std::string_view AYieldDiff);
// "证券：<reference> 已到期！" when the reference bond's term is "0".
std::optional<std::string> BPExpiredMessage(std::string_view ARemainYears, std::string_view ARefText);
inline constexpr const char* kBPNoCurveMessage = "没有找到对应的曲线数据!";
inline constexpr const char* kBPMethodologyDocument = "ZelmBondPricingMethodology.pdf";

// --- workbook ------------------------------------------------------------------

// The sheets in order: "现金流", "匹配现金流曲线", "标准期限曲线" (numbered),
// "定价", "分析指标" (plain), and for option bonds "买（卖权）日程".
struct TBPSheet {
    std::string Name;
    std::string Panel;  // the panel whose grid the sheet holds
    bool Numbered = false;
};
std::vector<TBPSheet> BPWorkbookSheets(TZrBPType AKind);

// A grid written into a sheet: row 0 the captions, then each row with its
// number (numbered) or its first cell (plain) in column 0 and its cells 1..
// after; "数据来源：Zelm资讯" at row count + 3 (0-based). A grid of one column
// writes no data rows.
struct TBPCell {
    int Row = 0, Col = 0;
    std::string Text;
};
inline constexpr const char* kBPSourceFooter = "数据来源：Zelm资讯";
std::vector<TBPCell> BPSheetCells(const std::vector<std::string>& ACaptions,
                                  const std::vector<std::vector<std::string>>& ARows, bool ANumbered);

}  // namespace bond::pricing
