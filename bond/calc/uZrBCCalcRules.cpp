/*
 * Holds the fixed tables and small pure functions behind the calculator page, from command numbers
 * to calculator indexes, captions, request tails, cell rules and layout arithmetic. A command
 * number becomes an action with a 1-based calculator index, and that index then selects the
 * caption, default code and sector filter. The holding-period functions share a mode number and
 * must agree with each other on what each mode computes. No function changes shared state, and
 * unknown numbers mostly give an empty or neutral result instead of an error.
 */
#include "bond/calc/uZrBCCalcRules.h"

#include <algorithm>

#include "bond/base/uZrB1CommandText.h"
#include "bond/base/uZrB1Common.h"
#include "bond/calc/uZrBCGridXML.h"
#include "platform/text/Text.h"

namespace bond::calc {

namespace {

// Row n - 1 belongs to calculator n, so the order here is fixed by the index. It differs from the
// tool buttons' order: the pledge-style calculator is the fifth row here but the third button.
const TZrBCCalculatorInfo kCalculators[6] = {
    {"BC1", "债券综合分析", "Bond Calc."},
    {"BC2", "持有期收益分析", "HPY Calc."},
    {"BC3", "买断式回购分析-单券", "Outright Repo Calc.-Single Bond"},
    {"BC4", "买断式回购分析-多券", "Outright Repo Calc.-MultiBond"},
    {"BC5", "质押式回购分析", "Pledge-style Repo Calc."},
    {"BC6", "拆借分析", "IBO Calculator."},
};

}  // namespace

const TZrBCCalculatorInfo* BCCalculatorInfo(int AIndex) {
    return AIndex >= 1 && AIndex <= 6 ? &kCalculators[AIndex - 1] : nullptr;
}

std::string BCCalculatorCaption(int AIndex, bool AEnglish) {
    const TZrBCCalculatorInfo* info = BCCalculatorInfo(AIndex);
    // An index outside 1 to 6 has no info and gives an empty caption, so callers need no range
    // check of their own.
    return info ? (AEnglish ? info->CaptionEN : info->CaptionCN) : "";
}

std::string BCDefaultCode(int AIndex) { return AIndex >= 1 && AIndex <= 6 ? "080025.IB" : ""; }

// Both command ranges go through the same table, so docked and floating commands cannot drift
// apart. Command 3306 is offset 2 and shows calculator 5 docked; 3313 is offset 2 of the second
// range and shows calculator 5 floating. Other numbers leave Kind at None and Index at 0.
TZrBCCommandAction BCCommandAction(int ACommandID) {
    // The command names "BC3" to "BC5" stand for calculators 5, 3 and 4.
    static const int kIndex[6] = {1, 2, 5, 3, 4, 6};
    TZrBCCommandAction a;
    if (ACommandID >= 3304 && ACommandID <= 3309)
        a = {TZrBCCommandAction::Show, kIndex[ACommandID - 3304], false};
    else if (ACommandID >= 3311 && ACommandID <= 3316)
        a = {TZrBCCommandAction::Show, kIndex[ACommandID - 3311], true};
    else if (ACommandID == 3310)
        a.Kind = TZrBCCommandAction::TaxSettings;
    return a;
}

const std::vector<TZrBCToolButton>& BCToolButtons() {
    // The position in this list is what BCToolButtonIndex returns, so reordering the rows moves
    // the indexes too.
    static const std::vector<TZrBCToolButton> kButtons = {
        {3304, "债券综合分析", "Bond Calc."},
        {3305, "持有期收益分析", "HPY Calc."},
        {3306, "质押式回购分析", "Pledge-style Repo Calc."},
        {3307, "买断式回购分析-单券", "Outright Repo Calc.-Single Bond"},
        {3308, "买断式回购分析-多券", "Outright Repo Calc.-MultiBond"},
        {3309, "拆借分析", "IBO Calculator."},
        {3310, "设定费率", "设定费率"},
    };
    return kButtons;
}

// 3304 gives 0 and 3310 gives 6. The floating commands 3311 to 3316 have no button and give -1.
int BCToolButtonIndex(int ACommandID) {
    const auto& buttons = BCToolButtons();
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i].FID == ACommandID)
            return static_cast<int>(i);
    return -1;
}

// Works by exclusion: a sector whose name mentions neither repo style is accepted for calculators
// 3, 4 and 5 alike.
bool BCAcceptRepoSector(int ACalcIndex, const std::string& AName) {
    if (ACalcIndex == 3 || ACalcIndex == 4)
        return AName.find("质押式") == std::string::npos;
    if (ACalcIndex == 5)
        return AName.find("买断式") == std::string::npos;
    return true;
}

std::string BCPickerEntryCode(const std::string& AEntry) {
    const std::size_t bracket = AEntry.find('[');
    return bracket == std::string::npos ? std::string() : AEntry.substr(0, bracket);
}

// ACode is only tested for being empty. AInSector receives just a sector name, so the caller must
// bind it to the same code beforehand.
std::optional<TZrBCBondType> BCBondTypeOfCode(const std::string& ACode,
                                              const std::function<bool(const std::string&)>& AInSector) {
    if (ACode.empty() || !AInSector)
        return std::nullopt;
    // Embedded options are asked first, so a bond listed both here and under a fixed-rate sector
    // counts as embedded.
    if (AInSector("所有含权债券"))
        return btEmbedded;
    for (const char* fixed : {"固定利率债券", "累进利率债券", "利随本清债券", "贴现债券"})
        if (AInSector(fixed))
            return btFixedRate;
    if (AInSector("浮动利率债券"))
        return btFloatingRate;
    return std::nullopt;
}

// Entries are compared exactly and appended without a separator, so each callback must supply its
// own spacing. An unknown entry or an unset callback adds nothing, and a repeated entry is added
// again.
std::string BCReadTaxText(const std::string& ATaxList, const TZrBCTaxTexts& ATexts) {
    std::string out;
    if (platform::text::trim(ATaxList).empty())
        return out;
    for (const std::string& entry : SplitBCCommaText(ATaxList)) {
        const std::function<std::string()>* text = entry == "yearDays" ? &ATexts.YearDays
                                                   : entry == "Tax"    ? &ATexts.Tax
                                                   : entry == "Com"    ? &ATexts.Com
                                                                       : nullptr;
        if (text && *text)
            out += (*text)();
    }
    return out;
}

// --- BC2 ------------------------------------------------------------------------------

std::string BC2TradeSettingTail(int AMode, const std::string& AVolume, const std::string& ACapitalCost,
                                const std::string& ATax, const std::string& ARequired,
                                const std::string& AHoldingYield) {
    // The edits' texts go as they show when they hold numbers, else as 0.
    auto number = [](const std::string& AText) {
        const std::string_view t = platform::text::trim(AText);
        // Returns the trimmed text itself, not the parsed value, so the digits go out as they were
        // typed.
        return platform::text::parseGroupedDecimal(t) ? std::string(t) : std::string("0");
    };
    base::TZrB1CommandText mode(" version=2");
    mode.AddNumber("CalcMode", static_cast<long long>(AMode));
    base::TZrB1CommandText amounts{std::string()};
    amounts.Add("TradeVolume", number(AVolume));
    amounts.Add("CapitalCost", number(ACapitalCost));
    std::string tail = mode.Text() + " " + amounts.Text();
    tail += ATax + ARequired;
    // Every mode but 0 gets the brackets, even around an empty request. BC2ResultTail differs for
    // modes outside 0 to 3, where it adds none.
    if (AMode != 0)
        tail += "[" + AHoldingYield + "]";
    return tail;
}

std::string BC2ResultTail(int AMode, const std::string& ARequired, const std::string& AHoldingYield) {
    std::string tail = " version=2" + ARequired;
    if (AMode >= 1 && AMode <= 3)
        tail += "[" + AHoldingYield + "]";
    return tail;
}

// Only rows 5 to 8 depend on the mode. In mode 2, for example, cell (1, 6) is locked while (2, 6)
// and (1, 4) stay editable. The locked column is the same one BC2ModeChoices clears, so the two
// must change together.
bool BC2TradeSettingEditable(int AMode, int ACol, int ARow) {
    if (ARow < 5 || ARow > 8)
        return true;
    if (AMode == 1 || AMode == 3)
        return ACol != 2;
    if (AMode == 2)
        return ACol != 1;
    return true;
}

bool BC2HoldingYieldEditable(int AMode) { return AMode != 0 && AMode != 3; }

// Fills in only what the mode needs; the defaults mean "leave alone", which is also the result for
// an unknown mode. Mode 3 sets both ClearYield and EnsureYield, so the caller has to clear the old
// choice before ensuring a new one.
TZrBC2Choices BC2ModeChoices(int AMode) {
    TZrBC2Choices c;
    switch (AMode) {
        case 0:
            c.ClearYield = true;
            c.EnsureTradeColumns = {1, 2};
            break;
        case 1:
            c.ClearTradeColumn = 2;
            c.EnsureTradeColumns = {1};
            c.EnsureYield = true;
            break;
        case 2:
            c.ClearTradeColumn = 1;
            c.EnsureTradeColumns = {2};
            c.EnsureYield = true;
            break;
        case 3:
            c.ClearTradeColumn = 2;
            c.EnsureTradeColumns = {1};
            c.ClearYield = true;
            c.ZeroHoldingYield2 = true;
            c.EnsureYield = true;
            break;
        default:
            break;
    }
    return c;
}

// With CalcWidth 1000, RightWidth is 600 and HoldingPLWidth 600 * 5 / 12 - 2 = 248. A
// HoldingPLLeft of 2 then puts CashFlowLeft at 252 and makes CashFlowWidth 346. Later fields use
// earlier outputs, so the order of the statements matters.
TZrBC2LayoutOut BC2Layout(const TZrBC2LayoutIn& AIn) {
    TZrBC2LayoutOut o{};
    o.RightWidth = AIn.CalcWidth * 3 / 5;
    o.HoldingPLWidth = o.RightWidth * 5 / 12 - 2;
    o.CashFlowLeft = AIn.HoldingPLLeft + o.HoldingPLWidth + 2;
    o.CashFlowWidth = o.RightWidth - o.CashFlowLeft - 2;
    o.HoldingYieldWidth = AIn.MainWidth - AIn.HoldingYieldLeft - 2;
    o.HoldingYieldTop = AIn.MainHeight - AIn.CalcButtonHeight - AIn.HoldingYieldHeight - 2;
    o.TradeSettingWidth = AIn.MainWidth - AIn.TradeSettingLeft - 2;
    // The 4 covers two gaps of 2 pixels: one between this grid and the holding-yield grid, one
    // already counted in HoldingYieldTop.
    o.TradeSettingHeight = AIn.MainHeight - AIn.TradeSettingTop - AIn.HoldingYieldHeight - AIn.CalcButtonHeight - 4;
    o.CapitalCostLabelLeft = AIn.TradePanelWidth / 2 + 16;
    o.TradeVolumeWidth = o.CapitalCostLabelLeft - AIn.TradeVolumeLeft - 16;
    o.CapitalCostLeft = o.CapitalCostLabelLeft + AIn.CapitalCostLabelWidth + 8;
    return o;
}

// The width is capped before Left is moved, so Left does not become negative by the move. On a
// 1920 wide screen, a form at 1200 growing from 647 by 400 becomes 1047 wide and moves to 873. On
// a 1080 high one, a form at 700 growing from 300 by 247 becomes 547 high and moves up to 503.
TZrBCRect BCExpandFloat(const TZrBCRect& AForm, int AScreenWidth, int AScreenHeight, int AGrowWidth, int AGrowHeight) {
    TZrBCRect r = AForm;
    r.Width = std::min(AForm.Width + AGrowWidth, AScreenWidth);
    if (r.Left + r.Width > AScreenWidth)
        r.Left = AScreenWidth - r.Width;
    r.Height = std::min(AForm.Height + AGrowHeight, AScreenHeight);
    if (r.Top + r.Height > AScreenHeight - kBCFloatBottomSpace)
        r.Top = AScreenHeight - r.Height - kBCFloatBottomSpace;
    return r;
}

// --- BC1 ------------------------------------------------------------------------------

TZrBC1GridNames BC1GridNames(TZrBCBondType ABondType, bool ASource) {
    const std::string kind = ABondType == btFloatingRate ? "Floating" : ABondType == btEmbedded ? "EO" : "Fixed";
    TZrBC1GridNames n;
    n.Calc = "BC1" + kind + "VevuZido2";
    n.Info = "BC1" + kind + (ASource ? "BondOriginalBasicInfo" : "BondCustomBasicInfo");
    n.CashFlow = "BC1" + kind + (ASource ? "BondCashFlow" : "BondCustomCashFlow");
    return n;
}

// Fixed rate is the fallback and gives the same code as BCDefaultCode.
std::string BC1DefaultCode(TZrBCBondType ABondType) {
    return ABondType == btFloatingRate ? "050224.IB" : ABondType == btEmbedded ? "080225.IB" : "080025.IB";
}

// The embedded name has "Eo" where BC1GridNames has "EO", so it cannot be built from that
// function's prefix.
std::string BC1CompareName(TZrBCBondType ABondType) {
    return ABondType == btFloatingRate ? "BC1FloatingBondCompare"
           : ABondType == btEmbedded   ? "BC1EoBondCompare"
                                       : "BC1FixedBondCompare";
}

}  // namespace bond::calc
