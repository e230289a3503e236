/*
 * Turns the choices made for a calculation into the fields of a derived series, and for some
 * calculations reads them back. A filler sets FuncIndex, puts its numbers or texts into ParamsData
 * and builds a formula text from the reference's identity, which SetKovraFormula cuts to length;
 * some also change the unit, dates or frequency. FuncIndex decides how the parameters are to be
 * read, so the two must be changed together. Fillers that return bool check their input before
 * they write, so false leaves the series as it was. The loaders work from FuncIndex, ParamsData
 * and the series properties, not from the formula text.
 */
#include "kovra/calc/ZrKovraWorkFileTransforms.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/format/ZrFormat.h"
#include "kovra/calc/ZrKovraCalcOps.h"
#include "kovra/calc/uZrKovraSpinDate.h"
#include "kovra/core/ZrKovraCommon.h"
#include "kovra/core/ZrKovraDates.h"

namespace kovra {

namespace {

// Counted in bytes, so 50 double-byte characters fill it.
constexpr std::size_t kFormulaBytes = 100;

// Strips spaces and tabs only, and gives an empty view for blank text. The result points into the
// caller's text and must not outlive it.
std::string_view trimmedNumberText(std::string_view AText) {
    while (!AText.empty() && (AText.front() == ' ' || AText.front() == '\t'))
        AText.remove_prefix(1);
    while (!AText.empty() && (AText.back() == ' ' || AText.back() == '\t'))
        AText.remove_suffix(1);
    return AText;
}

// The keywords of the aggregation and disaggregation methods.
constexpr const char* kAggregationKeywords[] = {",~TOTAL", ",~AVERAGE", ",~FIRST",   ",~LAST",
                                                ",~NTH",   ",~BIGGEST", ",~SMALLEST"};
// Stored as methods 7 to 9, following the aggregation methods 0 to 6, so one number tells both the
// group and the entry.
constexpr const char* kDisaggregationKeywords[] = {",~DISTRIBUTE", ",~REPLICATE", ",~ASCENDING"};

std::string isoDayText(int ADay) {
    int y = 0, m = 0, d = 0;
    DecodeKovraDay(ADay, y, m, d);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", y, m, d);
    return text;
}

// ACount must be at least 1. With a count of 3, -2 becomes 0 and 5 becomes 2.
int clampIndex(int AValue, int ACount) { return AValue < 0 ? 0 : (AValue >= ACount ? ACount - 1 : AValue); }

}  // namespace

// Without series information the identity is empty, and the formulas below are then built with
// nothing in its place.
std::string KovraIdentityOf(const TZrKovraWorkfileSeries& ASeries) {
    if (!ASeries.POrigSeriesInfo)
        return {};
    return std::string(FieldText(ASeries.POrigSeriesInfo->Props.Identity));
}

void SetKovraFormula(TZrKovraWorkfileSeries& ASeries, std::string_view AFormula) {
    std::size_t n = 0;
    // Whole characters only: a lead byte (0x81..0xFE) takes its trail byte along.
    while (n < AFormula.size()) {
        const auto c = static_cast<unsigned char>(AFormula[n]);
        // A lead byte at the very end has no trail byte and counts as a single one, which keeps
        // the read inside the text.
        const std::size_t width = c >= 0x81 && c <= 0xFE && n + 1 < AFormula.size() ? 2 : 1;
        // After 99 single bytes a double-byte character would reach 101, so the text ends at 99
        // instead of keeping half a character.
        if (n + width > kFormulaBytes)
            break;
        n += width;
    }
    SetFieldText(ASeries.SeriesInfo().Formula, AFormula.substr(0, n));
}

// --- alignments -------------------------------------------------------------------------

int KovraTypeCount(TZrKovraFreqType AFreq) {
    // Zero means that the frequency has no alignment to choose; the callers test for it before
    // they store an index or write one into a formula.
    switch (AFreq) {
        case TZrKovraFreqType::ftWeekly:
            return 7;
        case TZrKovraFreqType::ftQuarterly:
            return 3;
        case TZrKovraFreqType::ftSemiAnnual:
            return 6;
        case TZrKovraFreqType::ftYearly:
            return 11;
        default:
            return 0;
    }
}

int TKovraTypeIndices::Of(TZrKovraFreqType AFreq) const {
    switch (AFreq) {
        case TZrKovraFreqType::ftWeekly:
            return Weekly;
        case TZrKovraFreqType::ftQuarterly:
            return Quarterly;
        case TZrKovraFreqType::ftSemiAnnual:
            return SemiAnnual;
        case TZrKovraFreqType::ftYearly:
            return Yearly;
        default:
            return 0;
    }
}

void TKovraTypeIndices::Set(TZrKovraFreqType AFreq, int AIndex) {
    // The count is 0 for a frequency without alignments, so any index for it is refused here. That
    // is why the last branch of the switch can only mean yearly.
    if (AIndex < 0 || AIndex >= KovraTypeCount(AFreq))
        return;
    switch (AFreq) {
        case TZrKovraFreqType::ftWeekly:
            Weekly = AIndex;
            break;
        case TZrKovraFreqType::ftQuarterly:
            Quarterly = AIndex;
            break;
        case TZrKovraFreqType::ftSemiAnnual:
            SemiAnnual = AIndex;
            break;
        default:
            Yearly = AIndex;
            break;
    }
}

// --- Transform Frequency ----------------------------------------------------------

int KovraTranFrequencyFuncIndex(TZrKovraFreqType AFreq) {
    // Function codes run against the frequency order, from 7 for everyday down to 0 for annual. -1
    // marks a frequency that cannot be a target.
    switch (AFreq) {
        case TZrKovraFreqType::ftEveryday:
            return 7;
        case TZrKovraFreqType::ftDaily:
            return 6;
        case TZrKovraFreqType::ftWeekly:
            return 5;
        case TZrKovraFreqType::ftMonthly:
            return 4;
        case TZrKovraFreqType::ftQuarterly:
            return 3;
        case TZrKovraFreqType::ftSemiAnnual:
            return 2;
        case TZrKovraFreqType::ftYearly:
            return 1;
        case TZrKovraFreqType::ftAnnual:
            return 0;
        default:
            return -1;
    }
}

void FillKovraTranFrequency(const TKovraTranFrequencyChoice& AChoice, const TZrKovraWorkfileSeries& AReference,
                            TZrKovraWorkfileSeries& ASeries) {
    const int func = KovraTranFrequencyFuncIndex(AChoice.NewFreq);
    if (func < 0)
        return;  // an undated target gets no operation
    ASeries.FuncIndex = func;
    TZrKovraParamsData& p = ASeries.ParamsData;
    std::string formula = OperNameOf(func) + "(";
    const bool incomplete = AChoice.UseIncomplete;
    // Each aligned frequency stores its index from 0 but shows it from 1: quarterly with index 2
    // stores 2 as the month and writes "3," ahead of the identity.
    switch (AChoice.NewFreq) {
        case TZrKovraFreqType::ftEveryday:
        case TZrKovraFreqType::ftDaily:
            // These two call no range method, so the dates are copied from the reference; without
            // properties there the series keeps its own.
            if (const TKovraTreeNodeProps4* r = AReference.Props()) {
                ASeries.SeriesInfo().Props.BeginDate = r->BeginDate;
                ASeries.SeriesInfo().Props.EndDate = r->EndDate;
            }
            break;
        case TZrKovraFreqType::ftWeekly:
            p.SetADay(AChoice.WeeklyTypeIndex);
            formula += std::to_string(AChoice.WeeklyTypeIndex + 1) + ",";
            ASeries.GetWeeklyRange(AChoice.WeeklyTypeIndex, incomplete);
            break;
        case TZrKovraFreqType::ftMonthly:
            ASeries.GetMonthlyRange(incomplete);
            break;
        case TZrKovraFreqType::ftQuarterly:
            p.SetAMonth(AChoice.QuarterlyTypeIndex);
            formula += std::to_string(AChoice.QuarterlyTypeIndex + 1) + ",";
            ASeries.GetQuarterlyRange(AChoice.QuarterlyTypeIndex, incomplete);
            break;
        case TZrKovraFreqType::ftSemiAnnual:
            p.SetAMonth(AChoice.SemiAnnualyTypeIndex);
            formula += std::to_string(AChoice.SemiAnnualyTypeIndex + 1) + ",";
            ASeries.GetSemiAnnualRange(AChoice.SemiAnnualyTypeIndex, incomplete);
            break;
        case TZrKovraFreqType::ftYearly:
            p.SetAMonth(AChoice.YearlyTypeIndex);
            formula += std::to_string(AChoice.YearlyTypeIndex + 1) + ",";
            ASeries.GetYearlyRange(AChoice.YearlyTypeIndex, incomplete);
            break;
        default:
            // Only annual gets here, since a target without a function code has already returned.
            ASeries.GetAnnualRange(incomplete);
            break;
    }
    formula += KovraIdentityOf(AReference);
    ASeries.SeriesInfo().Props.TimeFrequency = static_cast<std::uint8_t>(AChoice.NewFreq);
    const TKovraTreeNodeProps4* r = AReference.Props();
    // A reference without properties counts as code 0, below every dated target, so it takes the
    // aggregation branch.
    const int from = r ? r->TimeFrequency : 0;
    // Codes rise from everyday to annual, so a larger one means fewer, longer periods and values
    // must be combined: monthly to quarterly aggregates. An equal code goes to the other branch.
    if (static_cast<int>(AChoice.NewFreq) > from) {
        const int item = clampIndex(AChoice.Aggregation, 7);
        p.SetAMethod(static_cast<TZrKovraTransformMethod>(item));
        formula += kAggregationKeywords[item];
    } else {
        const int item = clampIndex(AChoice.Disaggregation, 3);
        // The offset keeps the groups apart: item 1 is stored as method 8 and written as
        // ",~REPLICATE".
        p.SetAMethod(static_cast<TZrKovraTransformMethod>(7 + item));
        formula += kDisaggregationKeywords[item];
    }
    // These three do not appear in the formula, so the parameters are the only place
    // LoadKovraTranFrequency can get them from.
    p.SetAObs(AChoice.Obs);
    p.SetAUseIncomplete(AChoice.UseIncomplete);
    p.SetAOverYear(AChoice.OverYear);
    SetKovraFormula(ASeries, formula + ")");
}

TKovraTranFrequencyChoice LoadKovraTranFrequency(const TZrKovraWorkfileSeries& ASeries,
                                                 const TKovraTranFrequencyChoice& ADefaults) {
    // Starts from the defaults because a series records just one alignment and one method; the
    // choices for the other frequencies and the other method group keep their default.
    TKovraTranFrequencyChoice c = ADefaults;
    const TZrKovraParamsData& p = ASeries.ParamsData;
    // Mirrors the filler: weekly was stored as a day, while the other three share the month field,
    // so FuncIndex must say which choice it belongs to.
    switch (ASeries.FuncIndex) {
        case 1:
            c.YearlyTypeIndex = p.AMonth();
            break;
        case 2:
            c.SemiAnnualyTypeIndex = p.AMonth();
            break;
        case 3:
            c.QuarterlyTypeIndex = p.AMonth();
            break;
        case 5:
            c.WeeklyTypeIndex = p.ADay();
            break;
        default:
            break;
    }
    if (const TKovraTreeNodeProps4* props = ASeries.Props())
        c.NewFreq = static_cast<TZrKovraFreqType>(props->TimeFrequency);
    // Undoes the shared numbering: 2 is aggregation item 2, while 8 gives disaggregation item 1. A
    // value above 9 changes neither.
    if (p.AMethod() <= 6)
        c.Aggregation = p.AMethod();
    else if (p.AMethod() <= 9)
        c.Disaggregation = p.AMethod() - 7;
    c.Obs = p.AObs();
    c.UseIncomplete = p.AUseIncomplete();
    c.OverYear = p.AOverYear();
    return c;
}

// --- changes ----------------------------------------------------------------------------

void FillKovraChanges(const TKovraChangesChoice& AChoice, const TZrKovraWorkfileSeries& AReference,
                      TZrKovraWorkfileSeries& ASeries) {
    // Kinds 0 to 2 become functions 8 to 10; a kind outside that range takes the nearest one.
    const int func = 8 + clampIndex(AChoice.Kind, 3);
    ASeries.FuncIndex = func;
    // Only function 8 changes the unit; for the other two the series keeps the unit it has.
    if (func == 8)
        SetFieldText(ASeries.SeriesInfo().Props._Unit, "%");
    std::string formula = OperNameOf(func) + "(" + KovraIdentityOf(AReference);
    int base = 0, periods = 0;
    // Over a year the number of periods follows from the reference's frequency, for example 12 for
    // monthly, and AChoice.Periods and BaseType are ignored.
    if (AChoice.OverAYear) {
        const TKovraTreeNodeProps4* r = AReference.Props();
        switch (static_cast<TZrKovraFreqType>(r ? r->TimeFrequency : 0)) {
            case TZrKovraFreqType::ftEveryday:
            case TZrKovraFreqType::ftDaily:
                periods = 365;
                break;
            case TZrKovraFreqType::ftWeekly:
                periods = 52;
                break;
            case TZrKovraFreqType::ftMonthly:
                periods = 12;
                break;
            case TZrKovraFreqType::ftQuarterly:
                periods = 4;
                break;
            case TZrKovraFreqType::ftSemiAnnual:
                periods = 2;
                break;
            case TZrKovraFreqType::ftYearly:
            case TZrKovraFreqType::ftAnnual:
                periods = 1;
                break;
            default:
                periods = 4;
                break;
        }
    } else {
        base = AChoice.BaseType == 1 ? 1 : 0;
        periods = AChoice.Periods;
    }
    // The reference's own formula, if it has one, goes between its identity and the numbers.
    if (const std::string_view refFormula =
            AReference.POrigSeriesInfo ? FieldText(AReference.POrigSeriesInfo->Formula) : std::string_view();
        !refFormula.empty())
        formula.append(",").append(refFormula);
    formula.append(",").append(std::to_string(base)).append(",").append(std::to_string(periods));
    // The two flags are written only for a free choice of periods. Base 1 over 3 periods with only
    // the one-year limit set ends in ",1,3,0,1)", while monthly data over a year ends in ",0,12)".
    if (!AChoice.OverAYear)
        formula.append(AChoice.AnnualRate ? ",1" : ",0").append(AChoice.LimitOneYear ? ",1" : ",0");
    TZrKovraParamsData& p = ASeries.ParamsData;
    p.SetAIsOverAPeriod(AChoice.OverAYear);
    p.SetANumberOfPeriods(periods);
    p.SetABaseType(base);
    p.SetAIsAnnualRate(AChoice.AnnualRate);
    // The one-year limit is dropped when comparing over a year, so loading such a series shows it
    // switched off.
    p.SetALOY(!AChoice.OverAYear && AChoice.LimitOneYear);
    SetKovraFormula(ASeries, formula + ")");
}

TKovraChangesChoice LoadKovraChanges(const TZrKovraWorkfileSeries& ASeries) {
    TKovraChangesChoice c;
    const TZrKovraParamsData& p = ASeries.ParamsData;
    // A function outside 8 to 10 still gives a usable kind: 3 becomes 0 and 20 becomes 2.
    c.Kind = clampIndex(ASeries.FuncIndex - 8, 3);
    c.OverAYear = p.AIsOverAPeriod();
    // A series whose parameters were never filled may hold 0 here; the choice is kept at 1 or
    // more.
    c.Periods = std::max(1, p.ANumberOfPeriods());
    c.BaseType = p.ABaseType() == 1 ? 1 : 0;
    c.AnnualRate = p.AIsAnnualRate();
    c.LimitOneYear = p.ALOY();
    return c;
}

// --- sums and smoothing ---------------------------------------------------------------

int KovraSumsFuncIndex(TKovraSumsKind AKind) {
    // In the order of TKovraSumsKind. The last code does not continue the run, so a table is used
    // instead of an offset.
    static constexpr int kFuncs[] = {11, 12, 13, 14, 50};
    return kFuncs[static_cast<int>(AKind) % 5];
}

bool FillKovraSums(TKovraSumsKind AKind, int APeriods, bool AOnlyThisYear, std::string_view AInitial,
                   std::string_view ARate, const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries) {
    const int func = KovraSumsFuncIndex(AKind);
    const std::string r = KovraIdentityOf(AReference);
    std::string formula = OperNameOf(func) + "(" + r;
    TZrKovraParamsData& p = ASeries.ParamsData;
    switch (AKind) {
        case TKovraSumsKind::skMovingAverage:
        case TKovraSumsKind::skRollingSum:
            p.SetAPeriods(APeriods);
            formula += ',';
            formula += std::to_string(APeriods);
            break;
        case TKovraSumsKind::skCapitalize: {
            // Both texts are parsed before either value is stored, so one bad number leaves the
            // parameters unchanged.
            const std::optional<double> initial = KovraParseNumber(AInitial), rate = KovraParseNumber(ARate);
            if (!initial || !rate)
                return false;
            p.SetAInitialValue(*initial);
            p.SetARate(*rate);
            // The formula keeps the digits as typed, without outer blanks, while the parameters
            // hold the parsed values.
            formula.append(",").append(trimmedNumberText(AInitial)).append(",").append(trimmedNumberText(ARate));
            break;
        }
        default:
            p.SetARSLOY(AOnlyThisYear);
            break;
    }
    // Set after the switch, so a refused capitalization does not change the function.
    ASeries.FuncIndex = func;
    SetKovraFormula(ASeries, formula + ")");
    return true;
}

bool KovraCentreTermsValid(std::string_view ATerms) {
    const std::string_view t = trimmedNumberText(ATerms);
    int terms = 0;
    // std::from_chars does not skip leading blanks, hence the trimming. Comparing `end` with the
    // end of the text refuses "5a", and a number too large for int is reported in ec.
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), terms);
    return !t.empty() && ec == std::errc() && end == t.data() + t.size() && terms > 0;
}

bool KovraAlphaValid(std::string_view AAlpha) {
    const std::optional<double> alpha = KovraParseNumber(AAlpha);
    // Both ends are allowed, and the empty optional is tested before it is read.
    return alpha && *alpha >= 0 && *alpha <= 1;
}

bool FillKovraSmoothing(TKovraSmoothingKind AKind, std::string_view ATerms, std::string_view AAlpha,
                        const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries) {
    const std::string r = KovraIdentityOf(AReference);
    switch (AKind) {
        case TKovraSmoothingKind::skCentreMovingAverage: {
            if (!KovraCentreTermsValid(ATerms))
                return false;
            const std::string_view t = trimmedNumberText(ATerms);
            int terms = 0;
            // The result needs no check, because KovraCentreTermsValid has accepted this same
            // text.
            std::from_chars(t.data(), t.data() + t.size(), terms);
            ASeries.FuncIndex = 15;
            ASeries.ParamsData.SetATerm(terms);
            SetKovraFormula(ASeries, OperNameOf(15) + "(" + r + "," + std::string(t) + ")");
            return true;
        }
        case TKovraSmoothingKind::skExpSmoothing:
            if (!KovraAlphaValid(AAlpha))
                return false;
            ASeries.FuncIndex = 17;
            ASeries.ParamsData.SetAAlpha(*KovraParseNumber(AAlpha));
            SetKovraFormula(ASeries, OperNameOf(17) + "(" + r + "," + std::string(AAlpha) + ")");
            return true;
        default:
            // This kind uses neither text, so it cannot fail whatever they hold.
            ASeries.FuncIndex = 18;
            SetKovraFormula(ASeries, OperNameOf(18) + "(" + r + ")");
            return true;
    }
}

// --- index and sample -----------------------------------------------------------------

bool KovraIndexBaseValid(std::string_view ABase) {
    const std::string_view t = trimmedNumberText(ABase);
    int base = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), base);
    // Whole numbers from 1 to 10000 only: "100.5" is refused because parsing stops at the point.
    return !t.empty() && ec == std::errc() && end == t.data() + t.size() && base >= 1 && base <= 10000;
}

bool FillKovraIndex(int ABaseDay, std::string_view ABase, int APeriods, const TZrKovraWorkfileSeries& AReference,
                    TZrKovraWorkfileSeries& ASeries) {
    if (!KovraIndexBaseValid(ABase))
        return false;
    const std::string_view t = trimmedNumberText(ABase);
    int base = 0;
    std::from_chars(t.data(), t.data() + t.size(), base);
    ASeries.FuncIndex = 19;
    // The whole field is zeroed, not just its first byte, since FillKovraYSeries compares units
    // over their full length.
    std::memset(ASeries.SeriesInfo().Props._Unit, 0, sizeof ASeries.SeriesInfo().Props._Unit);
    ASeries.ParamsData.SetBeginDate(ABaseDay);
    ASeries.ParamsData.SetBaseValue(base);
    ASeries.ParamsData.SetPeriods(APeriods);
    // With base 100 and 1 period the part after the identity reads as the base day in
    // year-month-day form, then "100,1)".
    SetKovraFormula(ASeries, OperNameOf(19) + "(" + KovraIdentityOf(AReference) + "," + isoDayText(ABaseDay) + "," +
                                 std::string(t) + "," + std::to_string(APeriods) + ")");
    return true;
}

void FillKovraExtract(int ABeginDay, int AEndDay, const TZrKovraWorkfileSeries& AReference,
                      TZrKovraWorkfileSeries& ASeries) {
    ASeries.FuncIndex = 29;
    ASeries.ParamsData.SetABeginDate(ABeginDay);
    ASeries.ParamsData.SetAEndDate(AEndDay);
    SetKovraFormula(ASeries, OperNameOf(29) + "(" + KovraIdentityOf(AReference) + "," + isoDayText(ABeginDay) + "," +
                                 isoDayText(AEndDay) + ")");
}

void KovraDefaultSample(const TZrKovraWorkfileSeries& ASeries, int& ABeginDay, int& AEndDay) {
    const TKovraTreeNodeProps4* p = ASeries.Props();
    const auto freq = static_cast<TZrKovraFreqType>(p ? p->TimeFrequency : 0);
    AEndDay = p ? p->EndDate : 0;
    // The sample reaches back from the last date by one year's worth of periods at the series' own
    // frequency. Without an end date both days are 0 and no date arithmetic is done.
    ABeginDay = AEndDay ? IncDateByFreq(freq, AEndDay, -GetPeriodsPerYear(freq)) : 0;
}

// --- single-series functions ---------------------------------------------------------

void FillKovraMathFunction(int AFuncIndex, const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries) {
    // A code outside 20 to 25 falls back to 20, so the function and the operator name in the
    // formula still agree.
    const int func = AFuncIndex < 20 || AFuncIndex > 25 ? 20 : AFuncIndex;
    ASeries.FuncIndex = func;
    const std::string r = KovraIdentityOf(AReference);
    // Function 25 is written as a plain reciprocal, "1/X" for the identity X; the others are
    // written as a call.
    SetKovraFormula(ASeries, func == 25 ? "1/" + r : OperNameOf(func) + "(" + r + ")");
    std::memset(ASeries.SeriesInfo().Props._Unit, 0, sizeof ASeries.SeriesInfo().Props._Unit);
}

void FillKovraLag(int APeriods, const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries) {
    ASeries.FuncIndex = 26;
    ASeries.ParamsData.SetAPeriods(APeriods);
    // The sign is kept in both places, so -3 appears as ",-3)" in the formula.
    SetKovraFormula(ASeries, OperNameOf(26) + "(" + KovraIdentityOf(AReference) + "," + std::to_string(APeriods) + ")");
}

bool FillKovraKConstant(int AOperation, std::string_view AText, const TZrKovraWorkfileSeries& AReference,
                        TZrKovraWorkfileSeries& ASeries) {
    const std::optional<double> k = KovraParseNumber(AText);
    // The operation must be checked before it indexes the sign table; any failure returns with the
    // series unchanged.
    if (!k || AOperation < 0 || AOperation > 4)
        return false;
    static constexpr const char* kSigns[] = {"+", "-", "*", "/", "^"};
    // Codes 42 to 46 follow the order of the signs, so operation 3 is function 45 and writes X/2
    // for the constant 2.
    ASeries.FuncIndex = 42 + AOperation;
    ASeries.ParamsData.SetAKConstant(*k);
    SetKovraFormula(ASeries, KovraIdentityOf(AReference) + kSigns[AOperation] + std::string(trimmedNumberText(AText)));
    return true;
}

std::string KovraShortestNumberText(double AValue) {
    char buffer[64];
    // Without a precision std::to_chars writes the shortest text that reads back as the same
    // double, 0.1 as "0.1", with a point in every locale.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, AValue);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

void FillKovraFillGaps(TZrKovraFillGapMethod AMethod, bool AOmitWE, const TZrKovraWorkfileSeries& AReference,
                       TZrKovraWorkfileSeries& ASeries) {
    const char* keyword = "~Previous";
    switch (AMethod) {
        case TZrKovraFillGapMethod::fgmLiner:
            keyword = "~Liner";
            break;
        case TZrKovraFillGapMethod::fgmNext:
            keyword = "~Next";
            break;
        case TZrKovraFillGapMethod::fgmAscending:
            keyword = "~Ascending";
            break;
        default:
            // An unknown method is also replaced in the parameter, so that it matches the
            // "~Previous" already chosen as keyword.
            AMethod = TZrKovraFillGapMethod::fgmPrev;
            break;
    }
    ASeries.FuncIndex = 27;
    ASeries.ParamsData.SetAFillGapMethod(AMethod);
    ASeries.ParamsData.SetAOmitWE(AOmitWE);
    SetKovraFormula(ASeries,
                    OperNameOf(27) + "(" + KovraIdentityOf(AReference) + "," + keyword + (AOmitWE ? ",1" : ",0") + ")");
}

bool FillKovraReplace(std::string_view AValue, std::string_view AReplacement, const TZrKovraWorkfileSeries& AReference,
                      TZrKovraWorkfileSeries& ASeries) {
    const std::string_view value = trimmedNumberText(AValue), replacement = trimmedNumberText(AReplacement);
    // Either text may be blank, and only text that is not blank has to be a number.
    if ((!value.empty() && !KovraParseNumber(value)) || (!replacement.empty() && !KovraParseNumber(replacement)))
        return false;
    ASeries.FuncIndex = 28;
    // Stored as text rather than as a number, so that a blank stays distinct from 0.
    ASeries.ParamsData.SetAValue(AValue.substr(0, 255));
    ASeries.ParamsData.SetAReplace(AReplacement.substr(0, 255));
    SetKovraFormula(ASeries, OperNameOf(28) + "(" + KovraIdentityOf(AReference) + "," + std::string(value) + "," +
                                 std::string(replacement) + ")");
    return true;
}

void FillKovraRound(int APlaces, const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries) {
    ASeries.FuncIndex = 31;
    // The stored sign is the reverse of the one shown: 2 places are kept as -2, while the formula
    // says 2.
    ASeries.ParamsData.SetADecimals(-APlaces);
    SetKovraFormula(ASeries, OperNameOf(31) + "(" + KovraIdentityOf(AReference) + "," + std::to_string(APlaces) + ")");
}

// Undoes the sign change made by FillKovraRound: a stored -2 gives 2 places again.
int KovraRoundPlacesOf(const TZrKovraWorkfileSeries& ASeries) { return -ASeries.ParamsData.ADecimals(); }

bool FillKovraMinMax(std::string_view AMin, std::string_view AMax, const TZrKovraWorkfileSeries& AReference,
                     TZrKovraWorkfileSeries& ASeries) {
    // Both limits must parse before anything is written to the series.
    const std::optional<double> lo = KovraParseNumber(AMin), hi = KovraParseNumber(AMax);
    if (!lo || !hi)
        return false;
    ASeries.FuncIndex = 35;
    ASeries.ParamsData.SetAMinValue(*lo);
    ASeries.ParamsData.SetAMaxValue(*hi);
    const double range = *hi - *lo;
    // One decimal where the range has a fraction, none otherwise; a formula's
    // point is '.' whatever the user's locale.
    const std::string text = core::format::FormatFixed(range, range - std::floor(range) > 0 ? 1 : 0);
    const std::string r = KovraIdentityOf(AReference);
    const std::string min(trimmedNumberText(AMin)), max(trimmedNumberText(AMax));
    // A linear rescaling that takes the lowest value to min and the highest to max. For data from
    // 10 to 30 and limits 0 and 100, the value 20 gives (20*100 + 30*0 - 10*100) / 20 = 50.
    SetKovraFormula(ASeries, OperNameOf(35) + "(" + r + "*" + text + "+MAX(" + r + ")*" + min + "-MIN(" + r + ")*" +
                                 max + ")/RANGE(" + r + ")");
    return true;
}

void FillKovraMeanStd(const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries) {
    ASeries.FuncIndex = 36;
    const std::string r = KovraIdentityOf(AReference);
    // Distance from the mean in sample standard deviations: 30 with mean 20 and deviation 5 gives
    // 2. No parameters are stored, as everything comes from the reference.
    SetKovraFormula(ASeries, "(" + r + "-MEAN(" + r + "))/SDSMPL(" + r + ")");
}

// --- two and more series -----------------------------------------------------------

void SetKovraYIdentity(int AFuncIndex, TZrKovraParamsData& AParams, std::string_view AIdentity) {
    // Functions 33 and 34 keep the second series' identity in another place than the rest, so the
    // code passed in must be the one the series carries; KovraYIdentityOf looks it up by
    // FuncIndex.
    if (AFuncIndex == 33 || AFuncIndex == 34) {
        AParams.SetAYSeriesIdentity(AIdentity);
        AParams.SetText(264, 256, AIdentity);
    } else {
        AParams.SetText(8, 31, AIdentity);
    }
}

std::string KovraYIdentityOf(const TZrKovraWorkfileSeries& ASeries) {
    // Gives a sensible result only after FuncIndex and the identity were set for the same
    // function.
    return std::string(KovraOperandIdentity(ASeries.FuncIndex, ASeries.ParamsData));
}

int KovraFrequencyClass(TZrKovraFreqType AFreq) {
    // Daily shares the class of everyday, and annual that of yearly, so comparing two classes
    // treats these pairs as equal.
    switch (AFreq) {
        case TZrKovraFreqType::ftDaily:
            return static_cast<int>(TZrKovraFreqType::ftEveryday);
        case TZrKovraFreqType::ftAnnual:
            return static_cast<int>(TZrKovraFreqType::ftYearly);
        default:
            return static_cast<int>(AFreq);
    }
}

void FillKovraYSeries(int AOperation, const TZrKovraWorkfileSeries& AY, const TZrKovraWorkfileSeries& AReference,
                      TZrKovraWorkfileSeries& ASeries) {
    // An operation outside 0 to 4 is taken as addition.
    const int op = AOperation < 0 || AOperation > 4 ? 0 : AOperation;
    const std::string r = KovraIdentityOf(AReference), y = KovraIdentityOf(AY);
    static constexpr const char* kSigns[] = {"+", "-", "*", "/"};
    ASeries.FuncIndex = 37 + op;
    SetKovraYIdentity(ASeries.FuncIndex, ASeries.ParamsData, y);
    // Operation 4 is the percentage, with 5 against 20 giving 25. It has no entry in kSigns and
    // must not reach that index.
    SetKovraFormula(ASeries, op == 4 ? "(" + r + "*100)/" + y : r + kSigns[op] + y);
    char(&unit)[41] = ASeries.SeriesInfo().Props._Unit;
    // All 41 bytes are compared, including those after the end of the text. Missing properties on
    // either side count as different units.
    const bool sameUnit =
        AY.Props() && AReference.Props() && std::memcmp(AY.Props()->_Unit, AReference.Props()->_Unit, sizeof unit) == 0;
    // A percentage has its own unit, and products and quotients have none. Sums and differences
    // keep the series' present unit, but only when both operands share one.
    if (op == 4)
        SetFieldText(unit, "%");
    else if (op >= 2 || !sameUnit)
        std::memset(unit, 0, sizeof unit);
}

void FillKovraUpdate(std::string_view AYIdentity, int AObsFrom, const TZrKovraWorkfileSeries& AReference,
                     TZrKovraWorkfileSeries& ASeries) {
    ASeries.FuncIndex = 33;
    SetKovraYIdentity(33, ASeries.ParamsData, AYIdentity);
    // The first date is held in 16 bits, so AObsFrom has to lie between 0 and 65535. It is not
    // shown in the formula.
    ASeries.ParamsData.SetAYSeriesObsFrom(static_cast<std::uint16_t>(AObsFrom));
    SetKovraFormula(ASeries, OperNameOf(33) + "(" + KovraIdentityOf(AReference) + "," + std::string(AYIdentity) + ")");
}

void FillKovraSplice(std::string_view AYIdentity, const TZrKovraWorkfileSeries& AReference,
                     TZrKovraWorkfileSeries& ASeries) {
    ASeries.FuncIndex = 34;
    SetKovraYIdentity(34, ASeries.ParamsData, AYIdentity);
    // The splice has no first date of its own: not the reference's bytes.
    ASeries.ParamsData.SetAYSeriesObsFrom(0);
    SetKovraFormula(ASeries, OperNameOf(34) + "(" + KovraIdentityOf(AReference) + "," + std::string(AYIdentity) + ")");
}

namespace {

std::string joinedIdentities(const std::vector<std::string>& AIdentities) {
    std::string out;
    for (const std::string& i : AIdentities) {
        // The separator counts towards the stored length: two identities of 10 bytes take 22.
        if (!out.empty())
            out += "\r\n";
        out += i;
    }
    return out;
}

}  // namespace

bool KovraSelectionFits(const std::vector<std::string>& AIdentities) {
    // Ask this before FillKovraSumSelected, which does not refuse a longer list but cuts it at 255
    // bytes, possibly inside an identity.
    return joinedIdentities(AIdentities).size() <= 255;
}

std::string KovraSumSelectedFormula(const std::vector<std::string>& AIdentities, bool AAverage) {
    std::string sum;
    // Runs from the last identity to the first, so A, B, C becomes "C+B+A".
    for (auto it = AIdentities.rbegin(); it != AIdentities.rend(); ++it) {
        if (!sum.empty())
            sum += '+';
        sum += *it;
    }
    // The average divides by the letter n, not by a count: "(C+B+A)/n". An empty selection gives
    // an empty formula in both cases.
    return AAverage && !sum.empty() ? "(" + sum + ")/n" : sum;
}

void FillKovraSumSelected(bool AAverage, const std::vector<std::string>& AIdentities, bool ACalcNull, bool AOmitNull,
                          bool ADifferentUnits, TZrKovraWorkfileSeries& ASeries) {
    ASeries.FuncIndex = AAverage ? 49 : 48;
    ASeries.ParamsData.SetIsCalcNull(ACalcNull);
    ASeries.ParamsData.SetIsOmitNull(AOmitNull);
    ASeries.ParamsData.SetSelectedSeries(joinedIdentities(AIdentities).substr(0, 255));
    SetKovraFormula(ASeries, KovraSumSelectedFormula(AIdentities, AAverage));
    // Operands with different units leave the result without one; otherwise the series keeps what
    // it has.
    if (ADifferentUnits)
        std::memset(ASeries.SeriesInfo().Props._Unit, 0, sizeof ASeries.SeriesInfo().Props._Unit);
}

void FillKovraReference(const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries) {
    ASeries.FuncIndex = 47;
    const std::string r = KovraIdentityOf(AReference);
    // Kept in the same parameter as the selection of a sum, here with a single identity, which is
    // also the whole formula.
    ASeries.ParamsData.SetSelectedSeries(r);
    SetKovraFormula(ASeries, r);
}

// --- Period To Date and Change Sample -------------------------------------------------

void FillKovraPeriodToDate(TZrKovraFreqType APeriodFreq, int ATypeIndex, const TZrKovraWorkfileSeries& AReference,
                           TZrKovraWorkfileSeries& ASeries) {
    // The keyword of each period frequency by its code; the aligned ones take
    // their alignment + 1 after it.
    static constexpr const char* kKeywords[] = {"",          ",~EVERYDAY",   ",~DAILY",       ",~WEEKLY,",
                                                ",~MONTHLY", ",~QUARTERLY,", ",~SEMIANNUAL,", ",~YEARLY,",
                                                ",~ANNUAL"};
    ASeries.FuncIndex = 32;
    TZrKovraParamsData& p = ASeries.ParamsData;
    p.SetAP2DFreqType(static_cast<std::uint8_t>(APeriodFreq));
    const int code = static_cast<int>(APeriodFreq);
    std::string formula = OperNameOf(32) + "(" + KovraIdentityOf(AReference);
    // The check keeps the index inside the nine entries; code 0 has no keyword in any case.
    if (code >= 1 && code <= 8)
        formula += kKeywords[code];
    const int count = KovraTypeCount(APeriodFreq);
    // The clamped index serves the parameter, the formula and the date range below, so the three
    // agree: quarterly with index 1 stores 1 and writes ",~QUARTERLY,2".
    const int index = count > 0 ? clampIndex(ATypeIndex, count) : 0;
    if (count > 0) {
        p.SetATypeIndex(index);
        formula += std::to_string(index + 1);
    }
    SetKovraFormula(ASeries, formula + ")");
    if (code < static_cast<int>(TZrKovraFreqType::ftWeekly))
        return;  // undated, everyday and working days keep the reference's dates
    if (const TKovraTreeNodeProps4* r = AReference.Props()) {
        int begin = 0, end = 0;
        // Only the first date is moved to the period range; the computed end is not used. When no
        // range is found the dates stay as they are.
        if (KovraRangeOfDates(APeriodFreq, index, r->BeginDate, r->EndDate, false, begin, end))
            ASeries.SeriesInfo().Props.BeginDate = static_cast<std::uint16_t>(begin);
    }
}

int KovraSampleEnd(TZrKovraFreqType AFreq, int ATypeIndex, int ADay) {
    const int count = KovraTypeCount(AFreq);
    // Without an alignment, or without a real day, there is nothing to move to and the day comes
    // back unchanged.
    if (count == 0 || ADay <= 0)
        return ADay;
    // The span of one period back to ADay holds exactly one period end.
    const int from = IncDateByFreq(AFreq, ADay, -1) + 1;
    int begin = 0, end = 0;
    // The start is kept at day 1 or later for days near the beginning of the count; if no period
    // end is found, ADay itself is the answer.
    if (!KovraRangeOfDates(AFreq, clampIndex(ATypeIndex, count), std::max(from, 1), ADay, false, begin, end))
        return ADay;
    return end;
}

void FillKovraChangeSample(int ADay, TZrKovraFreqType ANewFreq, int ATypeIndex,
                           const TZrKovraWorkfileSeries& AReference, TZrKovraWorkfileSeries& ASeries) {
    static constexpr const char* kKeywords[] = {
        "", ",~EVERYDAY", ",~DAILY", ",~WEEKLY,", ",~MONTHLY", ",~QUARTERLY,", ",~SEMIANNUL,", ",~YEARLY,", ",~ANNUAL"};
    ASeries.FuncIndex = 30;
    TZrKovraParamsData& p = ASeries.ParamsData;
    // Limited to what the 16-bit parameter holds, and the formula shows the same limited day.
    const int day = std::clamp(ADay, 0, 65535);
    p.SetACSEndDate(static_cast<std::uint16_t>(day));
    p.SetAFreqType(static_cast<std::uint8_t>(ANewFreq));
    const int code = static_cast<int>(ANewFreq);
    std::string formula = OperNameOf(30) + "(" + KovraIdentityOf(AReference) + "," + FormatSpinDate(ANewFreq, day);
    if (code >= 1 && code <= 8)
        formula += kKeywords[code];
    const int count = KovraTypeCount(ANewFreq);
    if (count > 0) {
        // The index is stored and written only for frequencies with alignments; the others end
        // with their keyword.
        const int index = clampIndex(ATypeIndex, count);
        p.SetACSTypeIndex(index);
        formula += std::to_string(index + 1);
    }
    SetKovraFormula(ASeries, formula + ")");
    // The result takes the new frequency; its begin and end dates are not changed here.
    ASeries.SeriesInfo().Props.TimeFrequency = static_cast<std::uint8_t>(ANewFreq);
}

}  // namespace kovra
