// The dispatcher of the 51 operations, their names, the description macros,
// the dependency walk and the recalculation order of a work file.
#include <algorithm>

#include "kovra/calc/uZrKovraSeriesCalc.h"
#include "kovra/core/ZrKovraDates.h"
#include "kovra/core/ZrKovraLog.h"
#include "platform/text/Text.h"

namespace kovra {

namespace {

using F = TZrKovraFreqType;

// The operations by FuncIndex: the English name (OperName) and the Chinese one.
struct TOperationName {
    const char* En;
    const char* Cn;
};
// The position in this table is the FuncIndex, so entries can't be reordered or inserted midway
// without renaming existing operations. An entry too many fails to compile, but one too few leaves
// null pointers that the name functions would turn into strings.
constexpr TOperationName kOperationNames[kKovraOperationCount] = {
    {"ANNUAL", "年度"},
    {"YEARLY", "年"},
    {"SEMIANNUALY", "半年"},
    {"QUARTERLY", "季"},
    {"MONTHLY", "月"},
    {"WEEKLY", "周"},
    {"Working day", "日(工作日)"},
    {"DAILY", "日"},
    {"PERCENTCHG", "百分比"},
    {"DIFFERENCE", "数据变化"},
    {"GROWTHRATE", "对数增长率(Ln)"},
    {"MOVAVG", "移动平均值"},
    {"ROLLSUM", "滚动求和"},
    {"ACCUMULATE", "累计值"},
    {"CAPITALIZE", "现价"},
    {"CMOVAVG", "中心移动平均值"},
    {"HENDERSON", "亨得逊移动平均值"},
    {"EXPSMOOTH", "指数修匀"},
    {"SEASONADJUST", "季节性调整"},
    {"INDEX", "指数"},
    {"LN", "自然对数"},
    {"LOG", "10为底对数"},
    {"SQRT", "平方根"},
    {"EXP", "指数"},
    {"ANTILOG", "反对数"},
    {"RECIPROCAL", "倒数"},
    {"LAG", "后置"},
    {"FILLGAPS", "补充区间"},
    {"REPLACE", "替换数据"},
    {"EXTRACT", "抽取样本"},
    {"CHANGES", "改变样本"},
    {"ROUND", "四舍五入"},
    {"PeriodToDate", "区间求和"},
    {"UPDATE", "指标合并"},
    {"SPLICE", "联接"},
    {"MINMAX", "最大值、最小值"},
    {"Mean,Std deviation", "平均值、标准差"},
    {"ADD", "加"},
    {"SUBTRACT", "减"},
    {"MULTIPLY", "乘"},
    {"DIVIDE", "除"},
    {"PERCENTAGE", "百分比"},
    {"Add(constant)", "加(常数)"},
    {"Subtract(constant)", "减(常数)"},
    {"Mutiply(constant)", "乘(常数)"},
    {"Divide(constant)", "除(常数)"},
    {"Power(constant)", "乘方(常数)"},
    {"Reference", "复制"},
    {"SumSelected", "多指标求和"},
    {"AverageSelected", "多指标求均值"},
    {"ACCAVG", "累计平均值"},
};

// Has to agree with KovraOperandIdentity: an index accepted here is looked up by the identity that
// function returns. The constant variants, 42 to 46, work on the reference alone.
bool usesOperand(int op) { return op == 33 || op == 34 || (op >= 37 && op <= 41); }

// The search resumes behind the inserted text, so a replacement that itself contains the searched
// text isn't expanded again. The searched text must not be empty.
void replaceAll(std::string& s, std::string_view what, std::string_view with) {
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
        s.replace(at, what.size(), with);
}

// Observations stay ascending with one per date whatever an operation's
// parameters did to the dates.
void keepAscending(TKovraObsList& v) {
    // Compacts in place without sorting: an observation survives only if its end date is later
    // than that of the last one kept. End dates 10, 12, 11, 12, 15 become 10, 12, 15, so the first
    // of two equal dates wins.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < v.size(); ++i)
        if (kept == 0 || v[i].VEndDate > v[kept - 1].VEndDate)
            v[kept++] = v[i];
    v.resize(kept);
}

}  // namespace

std::string OperNameOf(int AFuncIndex) {
    return AFuncIndex >= 0 && AFuncIndex < kKovraOperationCount ? kOperationNames[AFuncIndex].En : "";
}

std::string ExtNameOf(int AFuncIndex) {
    if (AFuncIndex < 0 || AFuncIndex >= kKovraOperationCount)
        return {};
    return IsChineseUI() ? kOperationNames[AFuncIndex].Cn : kOperationNames[AFuncIndex].En;
}

// The result is a view and owns nothing, so the parameters must outlive it.
std::string_view KovraOperandIdentity(int AFuncIndex, const TZrKovraParamsData& AParams) {
    if (AFuncIndex >= 37 && AFuncIndex <= 41)
        return AParams.Text(8, 30);
    if (AFuncIndex == 33 || AFuncIndex == 34) {
        // The first date sits at byte 19, inside a longer text at 8: the
        // whole identity follows at 264 when the short field begins it.
        const std::string_view shortText = AParams.AYSeriesIdentity(), whole = AParams.Text(264, 256);
        // With "ABC" in the short field and "ABCDEF" at 264 the result is "ABCDEF"; if 264 holds
        // "XYZ" it stays "ABC". The emptiness test is needed because every text starts with an
        // empty one, which would let leftover bytes at 264 name an operand.
        return !shortText.empty() && whole.starts_with(shortText) ? whole : shortText;
    }
    return {};
}

TKovraCalcResult RunKovraOperation(int AFuncIndex, const TKovraCalcInput& AInput) {
    TKovraCalcResult result;
    if (AFuncIndex < 0 || AFuncIndex >= kKovraOperationCount || AInput.Params == nullptr)
        return result;
    // Only the conversions fill in the range and the periods; the transforms return values,
    // leaving HasRange false.
    if (AFuncIndex <= 7)
        result = KovraTransformFrequency(AFuncIndex, AInput);
    else
        result.Values = KovraTransform(AFuncIndex, AInput);
    // Calc reads its date range off the first and last value and depends on this order. Periods
    // are unaffected by dropped values, since their indexes refer to the reference's list.
    keepAscending(result.Values);
    return result;
}

std::string TZrKovraWorkfileSeries::OperName() const { return OperNameOf(FuncIndex); }
std::string TZrKovraWorkfileSeries::ExtName() const { return ExtNameOf(FuncIndex); }

// A linear search in which the first match wins. The bytes are compared as stored, with no
// conversion from code page 936, so the caller must pass the identity in the record's own
// encoding.
TZrKovraWorkfileSeries* TZrKovraWorkfileSeries::FindSeriesByIdentity(std::string_view AIdentity) const {
    if (ParentList == nullptr)
        return nullptr;
    for (TZrKovraWorkfileSeries* s : *ParentList)
        if (s != nullptr && s->Props() != nullptr && FieldText(s->Props()->Identity) == AIdentity)
            return s;
    return nullptr;
}

// Collects depth first everything this series is computed from, directly or through others. If C
// refers to B and B to A, calling it on C gives B, A: dependents come before what they need, so
// the list isn't a calculation order.
void TZrKovraWorkfileSeries::GetRelatedSeries(TZrKovraSeriesList& AList) const {
    const auto visit = [&AList](TZrKovraWorkfileSeries* s) {
        // AList doubles as the visited set. Adding a series before descending into it is what ends
        // the walk on a cycle; series the caller already put in the list aren't descended into.
        if (s != nullptr && std::find(AList.begin(), AList.end(), s) == AList.end()) {
            AList.push_back(s);
            s->GetRelatedSeries(AList);
        }
    };
    visit(RefSeries);
    if (usesOperand(FuncIndex))
        visit(FindSeriesByIdentity(KovraOperandIdentity(FuncIndex, ParamsData)));
    if (FuncIndex == 48 || FuncIndex == 49)
        for (const std::string& line : platform::text::splitLines(ParamsData.SelectedSeries()))
            visit(FindSeriesByIdentity(line));
}

std::string TZrKovraWorkfileSeries::ReplaceExprMacro(int ANumberFrom, std::string_view AExpr) const {
    std::string s(AExpr);
    if (RefSeries == nullptr)
        return s;
    const TZrKovraSeriesInfo5* ref = RefSeries->POrigSeriesInfo.get();
    // Record texts are in code page 936 and the result is UTF-8. Each pass also scans what earlier
    // passes inserted, so the order of these lines affects the result.
    replaceAll(s, "&D", ref ? platform::text::cp936ToUtf8(FieldText(ref->Description)) : "");
    replaceAll(s, "&I", ref ? platform::text::cp936ToUtf8(FieldText(ref->Props.Identity)) : "");
    replaceAll(s, "&N", std::to_string(ANumberFrom));
    replaceAll(s, "&O", ExtName());
    replaceAll(s, "&F", GetFrequencyName(Props() ? KovraFreqOf(Props()->TimeFrequency) : F::ftUndated));
    return s;
}

// Derives this series' dates from the reference's through ARule; a null rule copies them
// unchanged. When the reference is missing or the rule refuses, it returns false and the own dates
// keep their values.
bool TZrKovraWorkfileSeries::applyRange(bool (*ARule)(int, int, int, bool, int&, int&), int AIndex,
                                        bool AUseIncomplete) {
    if (RefSeries == nullptr || RefSeries->Props() == nullptr)
        return false;
    const TKovraTreeNodeProps4& r = *RefSeries->Props();
    int b = r.BeginDate, e = r.EndDate;
    if (ARule != nullptr && !ARule(r.BeginDate, r.EndDate, AIndex, AUseIncomplete, b, e))
        return false;
    SeriesInfo().Props.BeginDate = static_cast<std::uint16_t>(b);
    SeriesInfo().Props.EndDate = static_cast<std::uint16_t>(e);
    return true;
}

namespace {

// The annual and monthly rules take no alignment index; these adapters drop it so that both fit
// the function pointer of applyRange.
bool annualRule(int B, int E, int, bool U, int& b, int& e) { return AnnualRangeOfDates(B, E, U, b, e); }
bool monthlyRule(int B, int E, int, bool U, int& b, int& e) { return MonthlyRangeOfDates(B, E, U, b, e); }

}  // namespace

bool TZrKovraWorkfileSeries::GetAnnualRange(bool U) { return applyRange(annualRule, 0, U); }
bool TZrKovraWorkfileSeries::GetYearlyRange(int AMonth, bool U) { return applyRange(YearlyRangeOfDates, AMonth, U); }
bool TZrKovraWorkfileSeries::GetSemiAnnualRange(int AMonth, bool U) {
    return applyRange(SemiAnnualRangeOfDates, AMonth, U);
}
bool TZrKovraWorkfileSeries::GetQuarterlyRange(int AMonth, bool U) {
    return applyRange(QuarterlyRangeOfDates, AMonth, U);
}
bool TZrKovraWorkfileSeries::GetMonthlyRange(bool U) { return applyRange(monthlyRule, 0, U); }
bool TZrKovraWorkfileSeries::GetWeeklyRange(int ADay, bool U) { return applyRange(WeeklyRangeOfDates, ADay, U); }

// Sets the dates only and computes no values. Operations 1 to 3 align on a month, 5 on a weekday,
// while 6 and 7 keep the reference's range; any operation above 7 returns false.
bool TZrKovraWorkfileSeries::SetConversionRange() {
    const bool u = ParamsData.AUseIncomplete();
    switch (FuncIndex) {
        case 0:
            return GetAnnualRange(u);
        case 1:
            return GetYearlyRange(ParamsData.AMonth(), u);
        case 2:
            return GetSemiAnnualRange(ParamsData.AMonth(), u);
        case 3:
            return GetQuarterlyRange(ParamsData.AMonth(), u);
        case 4:
            return GetMonthlyRange(u);
        case 5:
            return GetWeeklyRange(ParamsData.ADay(), u);
        case 6:
        case 7:
            return applyRange(nullptr, 0, u);
        default:
            return false;
    }
}

void TZrKovraWorkfileSeries::report(const std::string& AText) const {
    (Log ? *Log : static_cast<core::log::TZrBaseLog&>(TZrKovraLog::CreateLog())).AddOneLog(AText);
}

// Recomputes Values from the reference, which must already be up to date: only an operand is
// calculated on demand. An index outside the table leaves the series empty without a log entry.
void TZrKovraWorkfileSeries::Calc(bool AIsClearPeriodGroupList) {
    Values.clear();
    PeriodGroupList.clear();
    TKovraTreeNodeProps4& own = SeriesInfo().Props;
    const int op = FuncIndex;
    if (op >= 0 && op < kKovraOperationCount && RefSeries == nullptr) {
        report("Series " + platform::text::cp936ToUtf8(FieldText(own.Identity)) + " (" + OperNameOf(op) +
               ") has no bound reference and computes nothing");
    } else if (op >= 0 && op < kKovraOperationCount) {
        TZrKovraWorkfileSeries* operand =
            usesOperand(op) ? FindSeriesByIdentity(KovraOperandIdentity(op, ParamsData)) : nullptr;
        // An operand of 37 to 41 may come later in the recalculation order, so it is brought up to
        // date here. Operations 33 and 34 take the operand's values as they stand.
        if (operand != nullptr && op >= 37 && operand->IsDerived && !operand->IsCalced) {
            // Set before the call so that two series naming each other as operand don't recurse
            // forever. It also makes RecalculateWorkfileSeries pass over the operand later.
            operand->IsCalced = true;
            operand->Calc(true);
            operand->MergeUserObs();
        }
        TKovraCalcInput in;
        // A view, not a copy. It is taken after the operand's Calc because the operand may be the
        // reference itself, and that call replaces its values.
        in.Ref = RefSeries->Values;
        if (const TKovraTreeNodeProps4* r = RefSeries->Props()) {
            in.RefFreq = KovraFreqOf(r->TimeFrequency);
            in.RefBegin = r->BeginDate;
            in.RefEnd = r->EndDate;
        }
        in.Freq = KovraFreqOf(own.TimeFrequency);
        in.Begin = own.BeginDate;
        in.End = own.EndDate;
        in.Params = &ParamsData;
        if (operand != nullptr) {
            in.HasOperand = true;
            in.Operand = operand->Values;
        }
        if (op == 48 || op == 49) {
            bool first = true;
            for (const std::string& line : platform::text::splitLines(ParamsData.SelectedSeries())) {
                const TZrKovraWorkfileSeries* s = FindSeriesByIdentity(line);
                // A line that names no series still adds a null, keeping entries and lines in
                // step.
                in.Selected.push_back(s ? &s->Values : nullptr);
                if (s != nullptr && first) {
                    // Props needs no null test, as FindSeriesByIdentity returns only series that
                    // have it.
                    in.SelectedFreq = KovraFreqOf(s->Props()->TimeFrequency);
                    first = false;
                }
            }
        }
        in.LatestEnd = own.EndDate;
        if (ParentList != nullptr)
            for (const TZrKovraWorkfileSeries* s : *ParentList)
                if (s != nullptr && s->Props() != nullptr)
                    in.LatestEnd = std::max<int>(in.LatestEnd, s->Props()->EndDate);
        TKovraCalcResult result = RunKovraOperation(op, in);
        // The conversion's target range lasts only if no values came out; otherwise the dates of
        // the actual observations overwrite it below.
        if (result.HasRange) {
            own.BeginDate = static_cast<std::uint16_t>(result.Begin);
            own.EndDate = static_cast<std::uint16_t>(result.End);
        }
        Values = std::move(result.Values);
        PeriodGroupList = std::move(result.Periods);
    }
    own.HasData = 1;
    if (!Values.empty()) {
        own.BeginDate = Values.front().VBeginDate;
        own.EndDate = Values.back().VEndDate;
    }
    if (AIsClearPeriodGroupList)
        PeriodGroupList.clear();
}

// The list is taken by value, so erasing and sorting leave the caller's order alone.
void RecalculateWorkfileSeries(TZrKovraSeriesList ADerived, TZrKovraSeriesList* AParentList,
                               TZrKovraSeriesList* AVisibleList, const TZrKovraWorkfileSeries* AMostFrequent) {
    const auto weekly = [](const TZrKovraWorkfileSeries* s) {
        return s != nullptr && s->Props() != nullptr &&
               s->Props()->TimeFrequency == static_cast<std::uint8_t>(F::ftWeekly);
    };
    // Has to precede the sort, whose comparison dereferences both pointers.
    std::erase(ADerived, nullptr);
    // Lower levels go first, so that a reference with a smaller DerivedLevel is ready when its
    // dependents read it. Equal levels keep the caller's order.
    std::stable_sort(ADerived.begin(), ADerived.end(),
                     [](const TZrKovraWorkfileSeries* a, const TZrKovraWorkfileSeries* b) {
                         return a->DerivedLevel < b->DerivedLevel;
                     });
    // A separate pass, because the first Calc may already reach an operand further down the list,
    // which by then needs its flag cleared and its ParentList set for lookups.
    for (TZrKovraWorkfileSeries* s : ADerived) {
        s->IsCalced = false;
        s->ParentList = AParentList;
        s->VisibleSeriesList = AVisibleList;
    }
    for (TZrKovraWorkfileSeries* s : ADerived) {
        if (s->IsCalced)
            continue;
        // Period groups are kept only when both this series and AMostFrequent are weekly; a null
        // AMostFrequent clears them.
        s->Calc(!(weekly(AMostFrequent) && weekly(s)));
        // Must follow Calc, which starts by emptying Values.
        s->MergeUserObs();
        s->IsCalced = true;
    }
}

}  // namespace kovra
