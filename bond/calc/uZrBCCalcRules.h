#pragma once

// The calculator page's plain rules: which calculator a command opens and
// how, the tool buttons, the captions and module names, the repo trees'
// sector filter, the bond type of a code, the tax text a calculator asks
// for, the holding-period calculator's request tails and editable cells,
// and the arithmetic of the calculators' layouts. Qt-free; any thread.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bond/calc/uZrBCCommon.h"

namespace bond::calc {

// The six calculators (index 1 to 6).
struct TZrBCCalculatorInfo {
    const char* Module;
    const char* CaptionCN;
    const char* CaptionEN;
};
// Null outside 1 to 6.
const TZrBCCalculatorInfo* BCCalculatorInfo(int AIndex);
std::string BCCalculatorCaption(int AIndex, bool AEnglish);
// "080025.IB" for 1 to 6, "" else.
std::string BCDefaultCode(int AIndex);
// The page's caption while it is entered ("债券计算器" in both languages).
inline constexpr const char* kBCPageCaption = "债券计算器";

// What a command of 3304 to 3316 does.
struct TZrBCCommandAction {
    enum TKind { None, Show, TaxSettings } Kind = None;
    int Index = 0;          // the calculator, for Show
    bool Floating = false;  // in a mini form, with the current code
};
TZrBCCommandAction BCCommandAction(int ACommandID);

// The page's seven tool buttons, positions 0 to 6.
struct TZrBCToolButton {
    int FID;
    const char* NameCN;
    const char* NameEN;
};
const std::vector<TZrBCToolButton>& BCToolButtons();
// The position of a command's button; -1 for a command without one.
int BCToolButtonIndex(int ACommandID);

// A repo tree's sector names: the single-bond and the several-bond outright
// calculators (3, 4) drop pledge-style sectors, the pledge-style one (5)
// outright ones.
bool BCAcceptRepoSector(int ACalcIndex, const std::string& AName);
// The code of a picker entry "code[name]": the text before its first "[",
// "" for an entry without one.
std::string BCPickerEntryCode(const std::string& AEntry);

// The bond type a code's sectors give; nullopt without a match.
std::optional<TZrBCBondType> BCBondTypeOfCode(const std::string& ACode,
                                              const std::function<bool(const std::string& ASector)>& AInSector);

// The tax text of a comma list ("Tax,Com", "yearDays"): each known entry's
// text in list order; "" for an empty list.
struct TZrBCTaxTexts {
    std::function<std::string()> YearDays, Tax, Com;
};
std::string BCReadTaxText(const std::string& ATaxList, const TZrBCTaxTexts& ATexts);

// --- holding-period calculator (BC2) ---------------------------------------------

// The calculation modes: holding yield, sell price, buy price, stop loss.
inline constexpr int kBC2ModeCount = 4;
// The trade setting's tail: version, mode (followed by two blanks), face
// amount and funding cost (the edits' texts when they are numbers, else 0),
// the tax text, the required grids' bracketed requests and, unless mode 0,
// the bracketed holding-yield request.
std::string BC2TradeSettingTail(int AMode, const std::string& AVolume, const std::string& ACapitalCost,
                                const std::string& ATax, const std::string& ARequired,
                                const std::string& AHoldingYield);
// The holding P&L's and cash flows' tail: version, required grids, and the
// holding-yield request in modes 1 to 3.
std::string BC2ResultTail(int AMode, const std::string& ARequired, const std::string& AHoldingYield);
// Whether a configured-editable cell stays editable in a mode: the trade
// setting's computed side (column 2 in modes 1 and 3, column 1 in mode 2,
// rows 5 to 8), the whole holding-yield grid in modes 0 and 3.
bool BC2TradeSettingEditable(int AMode, int ACol, int ARow);
bool BC2HoldingYieldEditable(int AMode);
// The radio column a mode clears and those it keeps one choice in.
struct TZrBC2Choices {
    int ClearTradeColumn = 0;  // 0: none
    std::vector<int> EnsureTradeColumns;
    bool ClearYield = false, EnsureYield = false;
    bool ZeroHoldingYield2 = false;  // stop loss: "HoldingYield2" := 0, checked, queried
};
TZrBC2Choices BC2ModeChoices(int AMode);

// The holding-period calculator's layout (pnlCalcResize); integer division.
struct TZrBC2LayoutIn {
    int CalcWidth;
    int MainWidth, MainHeight;
    int HoldingPLLeft;
    int HoldingYieldLeft, HoldingYieldHeight;
    int TradeSettingLeft, TradeSettingTop;
    int CalcButtonHeight;
    int TradePanelWidth, TradeVolumeLeft, CapitalCostLabelWidth;
};
struct TZrBC2LayoutOut {
    int RightWidth;
    int HoldingPLWidth, CashFlowLeft, CashFlowWidth;
    int HoldingYieldWidth, HoldingYieldTop;
    int TradeSettingWidth, TradeSettingHeight;
    int CapitalCostLabelLeft, TradeVolumeWidth, CapitalCostLeft;
};
TZrBC2LayoutOut BC2Layout(const TZrBC2LayoutIn& AIn);

// --- floating forms ----------------------------------------------------------------

struct TZrBCRect {
    int Left, Top, Width, Height;
    bool operator==(const TZrBCRect&) const = default;
};
// A mini form grown by AGrowWidth and AGrowHeight, at most the screen's
// size, moved left to stay on the screen and up to keep 30 pixels free at
// its bottom.
TZrBCRect BCExpandFloat(const TZrBCRect& AForm, int AScreenWidth, int AScreenHeight, int AGrowWidth, int AGrowHeight);
inline constexpr int kBCFloatGrowHeight = 247;
inline constexpr int kBCFloatBottomSpace = 30;
inline constexpr int kBC1FloatWidth = 647;
inline constexpr int kBC1FloatGrowWidth = 400;
inline constexpr int kBC2FloatWidth = 970;

// --- bond calculator (BC1) ---------------------------------------------------------

// The grid names of a tab (any type other than floating and embedded is
// fixed rate) and the basic data's source (true) or assumptions.
struct TZrBC1GridNames {
    std::string Calc, Info, CashFlow;
};
TZrBC1GridNames BC1GridNames(TZrBCBondType ABondType, bool ASource);
// Each tab's first code and comparison name.
std::string BC1DefaultCode(TZrBCBondType ABondType);
std::string BC1CompareName(TZrBCBondType ABondType);

}  // namespace bond::calc
