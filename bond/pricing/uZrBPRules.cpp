/*
 * Turns the choices made in the pricing window into command texts, names, messages and sheet
 * cells. A TBPModel (kind, ModulesIndex, ArithmeticIndex) decides nearly everything: small
 * predicates classify it, and the command builders use them to pick the report and its parameters.
 * BPCollectParams gathers the rates and the second list from the shown texts, and the pricing,
 * analysis and OAS builders send them on. An empty command means that nothing can be sent, because
 * a needed code or curve was blank or a value was refused. No function keeps state between calls,
 * so callers hold the model, the parameters and the delivered rates.
 */
#include "bond/pricing/uZrBPRules.h"

#include "bond/base/uZrB1CommandText.h"
#include "bond/yieldcurve/uZrYCDataDefine.h"
#include "core/format/ZrFormat.h"
#include "platform/text/Text.h"

namespace bond::pricing {

namespace {

using analytics::QMAKinds;
using analytics::TQMACurveKinds;
using base::TZrB1CommandText;

// The ids go into commands as curveID exactly as written, braces and letter case included.
constexpr const char* kFixedSpotCurve = "{8BC06F53-71EF-411F-B1C2-D8459EBE0047}";
constexpr const char* kFinancialSpotCurve = "{4424456B-99A1-485D-BF68-E34154BB64C6}";
constexpr const char* kFixedYieldCurve = "{9F0B61BB-A74E-4404-9FCC-6C20AF7389FC}";

// Every curve kind of the picker.
constexpr TQMACurveKinds kAllKinds = (TQMACurveKinds{1} << (analytics::ckCMRate + 1)) - 1;

// Returns a copy, so the result stays valid whatever happens to the caller's text.
std::string Trimmed(std::string_view AText) { return std::string(platform::text::trim(AText)); }

// The finished command, or empty when a value was refused.
std::string Done(const TZrB1CommandText& AText) { return AText.AnyRefused() ? std::string() : AText.Text(); }

// A command about a bond; a blank code makes no command.
TZrB1CommandText ForCode(std::string_view AReport, std::string_view ACode, bool& AOk) {
    TZrB1CommandText t = TZrB1CommandText::Report(AReport);
    const std::string code = Trimmed(ACode);
    // A blank code is never handed to Add, so AnyRefused cannot be relied on to report it; AOk
    // does. Callers may go on adding parameters, but must test AOk before they use Done.
    AOk = !code.empty() && t.Add("zelmCode", code);
    return t;
}

std::string Join(const std::vector<std::string>& AItems) {
    std::string s;
    // Each item is preceded by a comma and the first comma is cut off at the end, so {"3.1","3.2"}
    // goes through ",3.1,3.2" to "3.1,3.2". An empty list gives an empty text.
    for (const std::string& item : AItems) {
        s += ',';
        s += item;
    }
    return s.empty() ? s : s.substr(1);
}

}  // namespace

const char* BPKindCaption(TZrBPType AKind) {
    switch (AKind) {
        case TZrBPType::BP1:
            return "固定利率债券定价";
        case TZrBPType::BP2:
            return "浮动利率债券定价";
        case TZrBPType::BP3:
            return "含权债券定价";
    }
    // Reached only by a value outside the cases above. The switch has no default label, so
    // compilers that check enum switches can point out a kind added later.
    return "";
}

const char* BPName(TZrBPType AKind) {
    switch (AKind) {
        case TZrBPType::BP1:
            return "BP1";
        case TZrBPType::BP2:
            return "BP2";
        case TZrBPType::BP3:
            return "BP3";
    }
    return "";
}

const char* BPModuleName(TZrBPType AKind) {
    switch (AKind) {
        case TZrBPType::BP1:
            return "FixedInterestRate";
        case TZrBPType::BP2:
            return "FloatingInterestRate";
        case TZrBPType::BP3:
            return "CALLABLERate";
    }
    return "";
}

// The position of an item is the ModulesIndex that the rest of the code tests: BP1 index 1 is the
// yield method, BP2 index 0 the forward rate. Reordering or inserting items changes which commands
// are built.
std::vector<std::string> BPModelItems(TZrBPType AKind) {
    switch (AKind) {
        case TZrBPType::BP1:
            return {"即期利率法", "到期收益率法"};
        case TZrBPType::BP2:
            return {"远期利率", "对数正态", "BDT"};
        case TZrBPType::BP3:
            return {"对数正态", "BDT"};
    }
    return {};
}

std::string BDTName(const TBPModel& AModel) {
    // Given for both tree models of BP2, index 1 as well as 2. BP3 gets no prefix although it is
    // always a tree model.
    return AModel.Kind == TZrBPType::BP2 && AModel.ModulesIndex != 0 ? "BDT" : "";
}

int BPPriceModel(const TBPModel& AModel) {
    switch (AModel.Kind) {
        case TZrBPType::BP2:
            // BP2 has the forward rate in front of its tree models, so index 1 becomes 0 and index
            // 2 becomes 1, the numbers BP3 uses directly. Index 0 would give -1, which is why the
            // cash curve, pricing and analysis builders branch on BPIsForwardRate before they ask
            // for this number.
            return AModel.ModulesIndex - 1;
        case TZrBPType::BP3:
            return AModel.ModulesIndex;
        default:
            return 0;
    }
}

bool BPIsForwardRate(const TBPModel& AModel) { return AModel.Kind == TZrBPType::BP2 && AModel.ModulesIndex == 0; }

// Tree models take volatilities as their second parameter list. BP1 is neither a tree model nor
// forward rate and has no second list.
bool BPIsTreeModel(const TBPModel& AModel) {
    return (AModel.Kind == TZrBPType::BP2 && AModel.ModulesIndex != 0) || AModel.Kind == TZrBPType::BP3;
}

bool BPHasCurveShift(TZrBPType AKind) { return AKind == TZrBPType::BP1; }

TBPKindDefaults BPKindDefaults(TZrBPType AKind) {
    switch (AKind) {
        case TZrBPType::BP1:
            return {"050220.IB", "020005.IB", "银行间国债即期利率曲线", kFixedSpotCurve};
        case TZrBPType::BP2:
            return {"060202.IB", "050228.IB", "银行间金融债即期利率曲线", kFinancialSpotCurve};
        case TZrBPType::BP3:
            return {"061201.IB", "050602.IB", "银行间金融债即期利率曲线", kFinancialSpotCurve};
    }
    return {};
}

TBPKindDefaults BPFixedCurveFor(bool AYieldMethod) {
    TBPKindDefaults d = BPKindDefaults(TZrBPType::BP1);
    if (AYieldMethod) {
        d.CurveName = "银行间国债收益率曲线";
        d.CurveId = kFixedYieldCurve;
    } else {
        d.CurveName = "银行间金融债即期利率曲线";
        d.CurveId = kFixedSpotCurve;
    }
    return d;
}

TQMACurveKinds BPFilterCurveKinds(const TBPModel& AModel, bool AHasBondYieldRight) {
    using namespace analytics;
    // Only BP1's yield method works on yield curves; every other model, BP2 and BP3 included,
    // falls through to the spot family.
    if (AModel.Kind == TZrBPType::BP1 && AModel.ModulesIndex == 1) {
        TQMACurveKinds keep = QMAKinds({ckNone, ckZelmRate});
        if (AHasBondYieldRight)
            keep |= QMAKinds({ckZBMaturityRoot, ckZBMaturity});
        // The result lists what to hide, not what to show: all kinds minus the kept ones. ckNone
        // is kept in both families.
        return kAllKinds & ~keep;
    }
    TQMACurveKinds keep = QMAKinds({ckNone, ckSpotRate});
    if (AHasBondYieldRight)
        keep |= QMAKinds({ckZBSpotRoot, ckZBSpot});
    return kAllKinds & ~keep;
}

std::optional<TZrBPType> BPKindOf(const std::function<bool(const std::string& ASector)>& AInSector) {
    // The order decides for a bond that is in several sectors. One in both the option and the
    // fixed-rate sector must become BP3, so this test has to come first; fixed sectors likewise go
    // before the floating one.
    if (AInSector(kBPOptionSector))
        return TZrBPType::BP3;
    for (const char* sector : kBPFixedSectors)
        if (AInSector(sector))
            return TZrBPType::BP1;
    if (AInSector(kBPFloatingSector))
        return TZrBPType::BP2;
    return std::nullopt;
}

bool BPOptionTypeValid(std::string_view ASecurityType) {
    for (const char* t : {"Q", "Z", "ZC", "F", "DQ", "P"})
        if (ASecurityType == t)
            return true;
    return false;
}

std::string BPNoKindMessage(std::string_view ACode) { return std::string(ACode) + "已到期或未加入板块！"; }

std::string BPInvalidOptionMessage(std::string_view ACode) { return "无效债券代码: [" + std::string(ACode) + "]"; }

std::string BPPickedCode(std::string_view AItem) {
    // Undoes BPCodeDisplay: "050220.IB[05国债20]" is cut at the first '[' to "050220.IB". A text
    // without a bracket is taken whole, and both are trimmed.
    const std::size_t p = AItem.find('[');
    return Trimmed(p == std::string_view::npos ? AItem : AItem.substr(0, p));
}

std::string BPCodeDisplay(std::string_view ACode, std::string_view AName) {
    std::string s(ACode);
    // Without a name the code stands alone, with no empty brackets.
    if (!AName.empty())
        s += "[" + std::string(AName) + "]";
    return s;
}

std::string BPQueryBaseName(std::string_view APanelName, const TBPModel& AModel) {
    // Drops the three-letter prefix, whether written Pnl or pnl; a name of three characters or
    // fewer leaves an empty base.
    std::string base(APanelName.size() > 3 ? APanelName.substr(3) : std::string_view());
    // These three panels share one name across the kinds; the others get BP1, BP2 or BP3 in front.
    // The comparison is case-sensitive, so the mixed spellings must match the panel names exactly.
    if (APanelName != "PnlStandardCurveData" && APanelName != "PnlBondBaseInfo" && APanelName != "pnlRateDifference")
        base = BPName(AModel.Kind) + base;
    const std::string bdt = BDTName(AModel);
    return bdt.empty() ? base : bdt + base;
}

std::string BPCashFlowCommand(const TBPModel& AModel, std::string_view ACode, std::string_view ACurveId) {
    bool ok = false;
    // Only the forward-rate method needs a curve to produce its cash flows, so a blank curve
    // blocks this command but not the plain one below.
    if (BPIsForwardRate(AModel)) {
        TZrB1CommandText t = ForCode("BP.FutureCashFlow", ACode, ok);
        const std::string curve = Trimmed(ACurveId);
        if (!ok || curve.empty() || !t.Add("curveID", curve))
            return {};
        return Done(t);
    }
    TZrB1CommandText t = ForCode("BP.CashFlow", ACode, ok);
    return ok ? Done(t) : std::string();
}

std::string BPCashCurveCommand(const TBPModel& AModel, std::string_view ACode, std::string_view ACurveId) {
    const std::string curve = Trimmed(ACurveId);
    const std::string code = Trimmed(ACode);
    // Checked before the branches because both reports need a curve; the bond code is required
    // only in the first.
    if (curve.empty())
        return {};
    if (AModel.Kind == TZrBPType::BP1 || BPIsForwardRate(AModel)) {
        if (code.empty())
            return {};
        TZrB1CommandText t = TZrB1CommandText::Report("BP.CashCurveData");
        t.Add("curveID", curve);
        t.Add("zelmCode", code);
        // The flag is 0 only for BP1's yield method. The forward-rate method of BP2 also comes
        // through here and always sends 1.
        t.AddNumber("isSpotRate",
                    static_cast<long long>(AModel.Kind == TZrBPType::BP1 && AModel.ModulesIndex == 1 ? 0 : 1));
        return Done(t);
    }
    // A tree model asks by curve and model numbers alone, so a blank bond code does not stop it.
    TZrB1CommandText t = TZrB1CommandText::Report("BP.WaveCurveData");
    t.Add("curveID", curve);
    t.AddNumber("priceModel", static_cast<long long>(BPPriceModel(AModel)));
    t.AddNumber("waveModel", static_cast<long long>(AModel.ArithmeticIndex));
    return Done(t);
}

std::string BPStandardCurveCommand(const TBPModel& AModel, std::string_view ACurveId) {
    const std::string curve = Trimmed(ACurveId);
    if (curve.empty())
        return {};
    TZrB1CommandText t = TZrB1CommandText::Report("BP.StandardCurveData");
    t.Add("curveID", curve);
    // Only BP1 can choose between spot and yield curves, so only it sends the flag.
    if (AModel.Kind == TZrBPType::BP1)
        t.AddNumber("isSpotRate", static_cast<long long>(AModel.ModulesIndex == 1 ? 0 : 1));
    return Done(t);
}

std::string BPPricingCommand(const TBPModel& AModel, std::string_view ACode, const TBPParams& AParams) {
    bool ok = false;
    if (AModel.Kind == TZrBPType::BP1) {
        TZrB1CommandText t = ForCode("BP.FixedPricing", ACode, ok);
        // The result of Add is not tested here: Done looks at AnyRefused and returns an empty text
        // if any value was turned down. A rate text such as "3.25 x=1" therefore yields no
        // command.
        t.Add("cashCurveRates", AParams.Rates);
        return ok ? Done(t) : std::string();
    }
    if (BPIsForwardRate(AModel)) {
        TZrB1CommandText t = ForCode("BP.FloatFuturePricing", ACode, ok);
        // For the forward-rate method Second holds cash flows, for the tree models volatilities.
        // It is only right if the parameters were collected with the same model that is passed
        // here.
        t.Add("cashFlows", AParams.Second);
        t.Add("cashCurveRates", AParams.Rates);
        return ok ? Done(t) : std::string();
    }
    TZrB1CommandText t = ForCode(AModel.Kind == TZrBPType::BP2 ? "BP.FloatLBPricing" : "BP.EOLBPricing", ACode, ok);
    t.AddNumber("priceModel", static_cast<long long>(BPPriceModel(AModel)));
    t.Add("curveRates", AParams.Rates);
    t.Add("curveWaves", AParams.Second);
    return ok ? Done(t) : std::string();
}

std::string BPAnalysisCommand(const TBPModel& AModel, std::string_view ACode, std::string_view ARefCode,
                              const TBPParams& AParams) {
    bool ok = false;
    if (AModel.Kind == TZrBPType::BP1) {
        TZrB1CommandText t = ForCode("BP.FixedAnalysis", ACode, ok);
        t.Add("cashCurveRates", AParams.Rates);
        return ok ? Done(t) : std::string();
    }
    if (BPIsForwardRate(AModel)) {
        TZrB1CommandText t = ForCode("BP.FloatFutureAnalysis", ACode, ok);
        t.Add("cashFlows", AParams.Second);
        t.Add("cashCurveRates", AParams.Rates);
        return ok ? Done(t) : std::string();
    }
    TZrB1CommandText t = ForCode(AModel.Kind == TZrBPType::BP2 ? "BP.FloatLBAnalysis" : "BP.EOLBAnalysis", ACode, ok);
    // Only the option bond analysis compares with a reference bond; for the other kinds ARefCode
    // is ignored, whatever it holds.
    if (AModel.Kind == TZrBPType::BP3)
        t.Add("refZelmCode", Trimmed(ARefCode));
    t.AddNumber("priceModel", static_cast<long long>(BPPriceModel(AModel)));
    t.Add("curveRates", AParams.Rates);
    t.Add("curveWaves", AParams.Second);
    return ok ? Done(t) : std::string();
}

std::string BPBasicInfoCommand(std::string_view ACode) {
    bool ok = false;
    TZrB1CommandText t = ForCode("BP.BondBaseInfo", ACode, ok);
    return ok ? Done(t) : std::string();
}

std::string BPExerciseCommand(std::string_view ACode) {
    bool ok = false;
    TZrB1CommandText t = ForCode("BP.EOExerciseInfo", ACode, ok);
    return ok ? Done(t) : std::string();
}

std::string BPSpreadCommand(std::string_view ATheoryYield, std::string_view ARefCode) {
    const std::string ref = Trimmed(ARefCode);
    // No reference bond means no spread to ask for, so the caller gets an empty command.
    if (ref.empty())
        return {};
    TZrB1CommandText t = TZrB1CommandText::Report("BP.CalcYieldDiff");
    t.Add("theoryYield", Trimmed(ATheoryYield));
    t.Add("refZelmCode", ref);
    return Done(t);
}

std::string BPPriceToOASCommand(const TBPModel& AModel, std::string_view ACode, double ADirtyPrice,
                                const TBPParams& AParams) {
    bool ok = false;
    TZrB1CommandText t = ForCode("BP.CalcOASByPrice", ACode, ok);
    t.AddNumber("priceModel", static_cast<long long>(BPPriceModel(AModel)));
    t.AddNumber("dirtyPrice", ADirtyPrice);
    t.Add("curveRates", AParams.Rates);
    t.Add("curveWaves", AParams.Second);
    return ok ? Done(t) : std::string();
}

std::string BPOASToPriceCommand(const TBPModel& AModel, std::string_view ACode, double AOAS, const TBPParams& AParams) {
    bool ok = false;
    TZrB1CommandText t = ForCode("BP.CalcPriceByOAS", ACode, ok);
    t.AddNumber("priceModel", static_cast<long long>(BPPriceModel(AModel)));
    t.AddNumber("oas", AOAS);
    t.Add("curveRates", AParams.Rates);
    t.Add("curveWaves", AParams.Second);
    return ok ? Done(t) : std::string();
}

TBPParams BPCollectParams(const TBPModel& AModel, const TBPParams& APrevious, const std::vector<std::string>& ARates,
                          const std::vector<std::string>& AVolatilities, const std::vector<std::string>& ACashFlows) {
    // Starts from the previous parameters, so whatever is not replaced below keeps its last value.
    // With no rates at all the function stops here and leaves the second list alone too, even if
    // volatilities or cash flows were given.
    TBPParams p = APrevious;
    if (ARates.empty())
        return p;
    const std::string rates = Join(ARates);
    std::string second;
    if (BPIsTreeModel(AModel))
        second = Join(AVolatilities);
    else if (BPIsForwardRate(AModel))
        second = Join(ACashFlows);
    if (!platform::text::trim(rates).empty())
        p.Rates = rates;
    // For BP1 second is still empty at this point, so the old value stays; its commands do not
    // send it.
    if (!platform::text::trim(second).empty())
        p.Second = second;
    return p;
}

TBPShift BPShiftCurve(const std::vector<std::string>& ADelivered, std::string_view AShift) {
    TBPShift r;
    // Parsed once but judged inside the loop, so a bad shift is reported as Stopped at the first
    // row. With no delivered rows the loop never runs and Stopped keeps its initial value.
    const std::optional<double> shift = platform::text::parseDecimal(AShift);
    for (const std::string& text : ADelivered) {
        const std::optional<double> v = platform::text::parseDecimal(text);
        if (!v || !shift) {
            // Rows already shifted stay in Texts: "3.25", "－", "3.5" with shift 50 gives just
            // "3.75". Texts can thus be shorter than the input, and callers must not index it by
            // the input's length.
            r.Stopped = true;
            return r;
        }
        // Always computed from the delivered rate, so the caller has to pass the original texts
        // and not an earlier result, or shifts add up. The shift counts hundredths: -25 turns 3.25
        // into 3.
        r.Texts.push_back(core::format::FloatToStr(*v + *shift / 100));
    }
    return r;
}

TBPTrialAction BPTrialAction(TBPTrialEdit AEdit, std::string_view AText, std::string_view ARememberedText) {
    // Compared as text, not as numbers, and only the remembered side is trimmed. Leaving a field
    // unchanged therefore starts no calculation.
    if (AEdit == TBPTrialEdit::Other || AText == platform::text::trim(ARememberedText))
        return TBPTrialAction::Nothing;
    // Returns before the range check, which applies to prices only; the OAS text is not parsed
    // here.
    if (AEdit == TBPTrialEdit::OAS)
        return TBPTrialAction::OASToPrice;
    const std::optional<double> v = platform::text::parseDecimal(AText);
    // 5 and 200 themselves are accepted, and a text that is no number is answered like a price
    // outside the range.
    if (!v || *v > 200 || *v < 5)
        return TBPTrialAction::PriceOutOfRange;
    return TBPTrialAction::PriceToOAS;
}

std::string BPSpreadLabel(std::string_view AYieldDiff) {
    const std::string_view t = platform::text::trim(AYieldDiff);
    // A blank or the full-width dash stands for no value and is shown as "0.00"; any other text is
    // passed on trimmed, without being parsed.
    return t.empty() || t == "－" ? "0.00" : std::string(t);
}

std::optional<std::string> BPExpiredMessage(std::string_view ARemainYears, std::string_view ARefText) {
    // A comparison of texts after trimming: exactly "0" means expired, and every other answer, a
    // blank one included, gives no message.
    if (platform::text::trim(ARemainYears) != "0")
        return std::nullopt;
    return "证券：" + std::string(ARefText) + " 已到期！";
}

std::vector<TBPSheet> BPWorkbookSheets(TZrBPType AKind) {
    std::vector<TBPSheet> s = {
        {"现金流", "pnlBPCashFlow", true},
        {"匹配现金流曲线", "PnlBPCashCurveData", true},
        {"标准期限曲线", "PnlStandardCurveData", true},
        {"定价", "PnlFixPrice", false},
        {"分析指标", "PnlGuideLine", false},
    };
    // Appended last, so BP3 has six sheets and the first five keep the same places for every kind.
    if (AKind == TZrBPType::BP3)
        s.push_back({"买（卖权）日程", "pnlCalendar", false});
    return s;
}

std::vector<TBPCell> BPSheetCells(const std::vector<std::string>& ACaptions,
                                  const std::vector<std::vector<std::string>>& ARows, bool ANumbered) {
    std::vector<TBPCell> cells;
    for (std::size_t i = 0; i < ACaptions.size(); ++i)
        cells.push_back({0, static_cast<int>(i), ACaptions[i]});
    // A grid with a single caption gets its header and footer but no data rows.
    if (ACaptions.size() > 1) {
        for (std::size_t r = 0; r < ARows.size(); ++r) {
            const int row = static_cast<int>(r) + 1;
            const std::vector<std::string>& cellsOf = ARows[r];
            // With numbering the row's own first cell is dropped in favour of 1, 2, 3 and so on;
            // without it the cell is kept, or left empty if the row has none.
            cells.push_back({row, 0, ANumbered ? std::to_string(r + 1) : (cellsOf.empty() ? "" : cellsOf[0])});
            // The captions set the width: short rows are filled up with empty cells and surplus
            // cells are left out.
            for (std::size_t c = 1; c < ACaptions.size(); ++c)
                cells.push_back({row, static_cast<int>(c), c < cellsOf.size() ? cellsOf[c] : std::string()});
        }
    }
    // Row 0 is the header and rows 1 to n the data, so n + 3 leaves two blank rows before the
    // source line. Two rows put it at 5, the sixth row of the sheet.
    cells.push_back({static_cast<int>(ARows.size()) + 3, 0, kBPSourceFooter});
    return cells;
}

}  // namespace bond::pricing
