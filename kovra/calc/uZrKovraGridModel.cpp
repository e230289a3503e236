/*
 * Places series of different frequencies on one ascending list of dates and answers what each grid
 * cell shows. Bind prepares this in a fixed order: groups, highest frequency, span, dates, then
 * the map of visible rows, each relying on earlier results. A cell is resolved by CellSeries into
 * a series index and a standard row, the 1-based position in DisplayDateList, which lookup turns
 * into a value. EditCell or NewObservation chooses the series and period that SetEditText then
 * fills. Edits are recorded as user observations, merged into the series and followed by a
 * refresh.
 */
#include "kovra/calc/uZrKovraGridModel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

#include "core/format/ZrFormat.h"
#include "kovra/core/ZrKovraCommon.h"
#include "kovra/core/ZrKovraDates.h"
#include "platform/text/Text.h"

namespace kovra {

namespace {

using F = TZrKovraFreqType;
using DS = TZrKovraDataSequence;

// A series without properties counts as yearly.
F gridFreqOf(const TZrKovraWorkfileSeries* s) {
    return s != nullptr && s->Props() != nullptr ? KovraFreqOf(s->Props()->TimeFrequency) : F::ftYearly;
}

std::string gridText(std::string_view cp936) { return platform::text::cp936ToUtf8(cp936); }

// The operation that converts a series to weeks.
constexpr int kGridWeeklyConversion = 5;

std::string gridLabel(std::string_view cn, std::string_view en) { return SelectTextByLanguage(cn, en); }

}  // namespace

// An invalid number becomes six spaces, not an empty text.
std::string KovraStatNumberText(double AValue) {
    return IsValidNumber(AValue) ? core::format::FormatFloat("###,###,###,##0.00", AValue) : std::string(6, ' ');
}

// Takes the first day of the month five years earlier and steps back one day: 15 May 2020 gives 1
// May 2015 and so 30 April 2015.
int KovraTimeFramePresetFrom(int ALast) {
    int y, m, d;
    DecodeKovraDay(ALast, y, m, d);
    return EncodeKovraDay(y - 5, m, 1) - 1;
}

// Resets the span too, because a StartDate of 0 tells Bind that there is nothing to lay out. The
// date list itself stays until Bind rebuilds it.
void TZrKovraGridModel::ClearSeriesList() {
    SeriesList.clear();
    StartDate = EndDate = 0;
}

// Without a State no time frame applies and all dates are admitted.
bool TZrKovraGridModel::admits(int ADate) const {
    return State == nullptr || State->IsDateValid(static_cast<TKovraDay>(ADate));
}

TZrKovraFreqType TZrKovraGridModel::HighestFrequency() const { return gridFreqOf(HighestFrequencySeries); }

// With AIsNeedBuild false the groups and dates are kept, and only the selection and, while blanks
// are hidden, the visible map are renewed.
void TZrKovraGridModel::Bind(bool AIsNeedBuild) {
    SelectedSeriesList.clear();
    if (AIsNeedBuild) {
        buildGroups();
        HighestFrequencySeries = nullptr;
        for (TZrKovraWorkfileSeries* s : SeriesList)
            HighestFrequencySeries = HigherFrequencySeries(HighestFrequencySeries, s);
        buildSpan();
        // A start of 0 means that no series has values; the dates are then emptied instead of
        // being built from day 0.
        if (StartDate != 0)
            buildDisplayDates();
        else
            DisplayDateList.clear();
    }
    // Comes last because deciding whether a row is blank calls lookup, which needs the groups, the
    // highest frequency and the dates.
    if (IsHideBlank)
        buildVisibleMap();
}

void TZrKovraGridModel::buildGroups() {
    FGroups.clear();
    // Sorts a copy, since the order of SeriesList is the order of the grid's columns. The most
    // derived series come first, so a source is normally met only after its descendants have
    // pulled it into their group.
    TZrKovraSeriesList sorted = SeriesList;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto* a, const auto* b) { return a->DerivedLevel > b->DerivedLevel; });
    const auto inChain = [](const TZrKovraWorkfileSeries* member, const TZrKovraWorkfileSeries* s) {
        for (const TZrKovraWorkfileSeries* r = member->RefSeries; r != nullptr; r = r->RefSeries)
            if (r == s)
                return true;
        return false;
    };
    for (TZrKovraWorkfileSeries* s : sorted) {
        if (groupOf(s) != nullptr)
            continue;
        bool joined = false;
        for (auto& g : FGroups) {
            if (std::any_of(g.begin(), g.end(), [&](const auto* m) { return m->RefSeries == s || inChain(m, s); })) {
                g.push_back(s);
                joined = true;
                break;
            }
        }
        if (!joined) {
            std::vector<TZrKovraWorkfileSeries*> g{s};
            // Adds the whole chain of sources, including those that are not in SeriesList
            // themselves. A group of more than one member is what makes lookup set the bracket
            // positions.
            for (TZrKovraWorkfileSeries* r = s->RefSeries; r != nullptr; r = r->RefSeries)
                g.push_back(r);
            FGroups.push_back(std::move(g));
        }
    }
}

const std::vector<TZrKovraWorkfileSeries*>* TZrKovraGridModel::groupOf(const TZrKovraWorkfileSeries* ASeries) const {
    // A source shared by two derived series can be in both their groups: A and B both derived from
    // C give {A, C} and {B, C}. The first group found answers.
    for (const auto& g : FGroups)
        if (std::find(g.begin(), g.end(), ASeries) != g.end())
            return &g;
    return nullptr;
}

void TZrKovraGridModel::buildSpan() {
    // Zero stands for "not set yet", which is why the first start is taken over as it is and not
    // compared.
    int start = 0, end = 0;
    for (const TZrKovraWorkfileSeries* s : SeriesList) {
        if (s->Values.empty())
            continue;
        // Relies on Values being in date order. The properties can only widen this range, and a
        // BeginDate of 0 is left out so that it does not become the minimum.
        int b = s->Values.front().VBeginDate, e = s->Values.back().VEndDate;
        if (const auto* p = s->Props()) {
            if (p->BeginDate != 0)
                b = std::min<int>(b, p->BeginDate);
            e = std::max<int>(e, p->EndDate);
        }
        start = start == 0 ? b : std::min(start, b);
        end = std::max(end, e);
    }
    StartDate = static_cast<TKovraDay>(start);
    EndDate = static_cast<TKovraDay>(end);
}

void TZrKovraGridModel::buildDisplayDates() {
    std::vector<TKovraDay> dates;
    // The time frame is applied here, before trimLastN, so a count of last observations is taken
    // among admitted dates.
    const auto add = [&](int d) {
        if (admits(d))
            dates.push_back(static_cast<TKovraDay>(d));
    };
    // The anchors are keyed by series pointer; those of an earlier build must not answer for the
    // present dates.
    FWeekAnchors.clear();
    switch (HighestFrequency()) {
        case F::ftEveryday:
            for (int d = StartDate; d <= EndDate; ++d)
                add(d);
            break;
        case F::ftDaily:
            for (int d = StartDate; d <= EndDate; ++d)
                if (IsWorkday(d))
                    add(d);
            break;
        case F::ftWeekly:
            buildWeeklyDates(dates);
            break;
        case F::ftMonthly:
        case F::ftQuarterly:
        case F::ftSemiAnnual: {
            const F f = HighestFrequency();
            const int span = f == F::ftMonthly ? 1 : f == F::ftQuarterly ? 3 : 6;
            // Quarters and half-years may end in different months, so the month's position within
            // the span is noted for each series of this frequency. Quarterly data ending in March
            // or June has position (3 - 1) % 3 = 2, and data ending in January or April has 0. For
            // monthly data the set stays empty.
            std::set<int> positions;
            for (const TZrKovraWorkfileSeries* s : SeriesList)
                if (span > 1 && gridFreqOf(s) == f && s->Props() != nullptr && s->Props()->EndDate != 0)
                    positions.insert((KovraMonthOf(s->Props()->EndDate) - 1) % span);
            int last = EndDate;
            // When the end falls in a month where no period ends, the range grows by one span so
            // that the period under way gets its row. With position 2 and an end in April, the end
            // moves to July and the June row is included.
            if (span > 1 && !positions.empty() && positions.count((KovraMonthOf(last) - 1) % span) == 0) {
                last = IncDateByFreq(F::ftMonthly, KovraMonthEnd(KovraYearOf(last), KovraMonthOf(last)), span);
                EndDate = static_cast<TKovraDay>(last);
            }
            // Goes month by month and keeps the months at a noted position, so series with
            // differently placed quarters each find their own dates.
            for (int d = KovraMonthEnd(KovraYearOf(StartDate), KovraMonthOf(StartDate)); d <= last;
                 d = IncDateByFreq(F::ftMonthly, d, 1))
                if (span == 1 || positions.empty() || positions.count((KovraMonthOf(d) - 1) % span) != 0)
                    add(d);
            break;
        }
        case F::ftYearly:
        case F::ftAnnual:
            for (int y = KovraYearOf(StartDate); y <= KovraYearOf(EndDate); ++y)
                add(EncodeKovraDay(y, 12, 31));
            break;
        default:
            break;
    }
    // Must run on the finished, ascending list, because it counts back from the last date.
    trimLastN(dates);
    // The new entries start with Blank 0, so buildVisibleMap has to run again while blanks are
    // hidden, as Bind and refreshAfterEdit do.
    DisplayDateList.clear();
    for (TKovraDay d : dates)
        DisplayDateList.push_back({d, 0});
    FDateListChanged = false;
}

// Weekly anchors live here, never in the series: showing a series must not
// change what its work file saves.
void TZrKovraGridModel::buildWeeklyDates(std::vector<TKovraDay>& AOut) {
    std::vector<int> anchors;
    for (const TZrKovraWorkfileSeries* s : SeriesList) {
        if (gridFreqOf(s) != F::ftWeekly)
            continue;
        // A weekly conversion's weeks end on its week-ending day: the last
        // one on or before the grid's end.
        int anchor = EndDate;
        if (s->IsDerived && s->FuncIndex == kGridWeeklyConversion) {
            // The remainder can be negative in C++, so 7 is added before the second one. With the
            // end on day 2 and a week ending on day 5, (2 - 5) % 7 is -3, which becomes 4: the
            // anchor lies four days before the end.
            const int w = WeekdayIndexToDayOfWeek(s->ParamsData.ADay());
            anchor = EndDate - ((KovraDayOfWeek(EndDate) - w) % 7 + 7) % 7;
        }
        // Kept for WeekAnchor, which prefers it to the series' own end date.
        FWeekAnchors[s] = anchor;
        if (std::find(anchors.begin(), anchors.end(), anchor) == anchors.end())
            anchors.push_back(anchor);
    }
    if (anchors.empty())
        return;
    std::sort(anchors.begin(), anchors.end());
    // Weeks that end before the grid's end leave an incomplete one after.
    if (anchors.back() < EndDate)
        anchors.push_back(anchors.front() + 7);
    // The anchors lie at most six days before EndDate, so after the step above this one is on or
    // after EndDate and the rows reach the end of the span.
    const int a = anchors.back();
    // Collects how many days before the anchor's weekday the observations end. With the anchor on
    // a Friday (5) and an observation ending on a Wednesday (3) the offset is 2, so each week also
    // gets a Wednesday row.
    std::set<int> offsets;
    for (const TZrKovraWorkfileSeries* s : SeriesList)
        for (const auto& o : s->Values)
            offsets.insert(((KovraWeekday(a) - KovraWeekday(o.VEndDate)) % 7 + 7) % 7);
    // Without observations one row per week remains, on the anchor's weekday.
    if (offsets.empty())
        offsets.insert(0);
    std::vector<int> dates;
    // Goes back a week at a time. The set is ascending, so the dates fall within each week, and
    // the first one before StartDate means that the remaining ones are earlier too.
    for (int k = 0;; ++k) {
        bool done = false;
        for (int o : offsets) {
            const int d = a - o - 7 * k;
            if (d < StartDate) {
                done = true;
                break;
            }
            dates.push_back(d);
        }
        if (done)
            break;
    }
    // The dates were gathered backwards. They must be ascending, because DisplayPeriod and lookup
    // take a row's first day from the row before.
    std::sort(dates.begin(), dates.end());
    dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
    for (int d : dates)
        if (admits(d))
            AOut.push_back(static_cast<TKovraDay>(d));
}

void TZrKovraGridModel::trimLastN(std::vector<TKovraDay>& ADates) const {
    if (State == nullptr || State->TFPeriodType != TZrKovraTimeFramePeriodType::ptLastObs || ADates.empty())
        return;
    // A negative count is treated as 0, which leaves no rows when observations are counted.
    const int n = std::max(0, State->LastObs);
    using L = TZrKovraTimeFrameLastType;
    if (State->LastType == L::ltObservations) {
        if (static_cast<int>(ADates.size()) > n)
            ADates.erase(ADates.begin(), ADates.end() - n);
        return;
    }
    const F unit = State->LastType == L::ltYears      ? F::ftYearly
                   : State->LastType == L::ltQuarters ? F::ftQuarterly
                   : State->LastType == L::ltMonths   ? F::ftMonthly
                   : State->LastType == L::ltWeeks    ? F::ftWeekly
                                                      : F::ftEveryday;
    // Counts back from the last date left, not from today. With a last date of 31 December 2020
    // and two years, the cut is 31 December 2018, and that day itself is dropped.
    const int cut = IncDateByFreq(unit, ADates.back(), -n);
    std::erase_if(ADates, [cut](TKovraDay d) { return d <= cut; });
}

void TZrKovraGridModel::buildVisibleMap() {
    FVisible.clear();
    for (std::size_t i = 0; i < DisplayDateList.size(); ++i) {
        // The row of a period just added by NewObservation stays visible though it has no value
        // yet, since the user is about to type into it. An FAddLast of 0 means there is no such
        // row.
        bool blank = DisplayDateList[i].Date != FAddLast || FAddLast == 0;
        for (std::size_t c = 0; blank && c < SeriesList.size(); ++c) {
            TZrKovraDataGridAffix a;
            // lookup answers true for an existing row even when it is empty, so Data has to be
            // tested as well.
            if (lookup(*SeriesList[c], static_cast<int>(i) + 1, a) && a.Data != nullptr)
                blank = false;
        }
        DisplayDateList[i].Blank = blank ? 1 : 0;
        if (!blank)
            FVisible.push_back(static_cast<int>(i));
    }
}

int TZrKovraGridModel::VisibleDateCount() const {
    return IsHideBlank ? static_cast<int>(FVisible.size()) : static_cast<int>(DisplayDateList.size());
}

int TZrKovraGridModel::RowCount() const {
    // At least the header and one line are reported, even without series or dates, so row 1 may
    // have no series behind it.
    if (DisplayMode == TZrKovraDGDisplayMode::dmDates)
        return std::max(2, static_cast<int>(SeriesList.size()) + 1);
    return std::max(2, VisibleDateCount() + 1);
}

int TZrKovraGridModel::ColCount() const {
    if (DisplayMode == TZrKovraDGDisplayMode::dmDates)
        return std::max(3, FirstDateColumn() + VisibleDateCount());
    return static_cast<int>(SeriesList.size()) + 2;
}

// Turns a displayed position into a standard row, and StdRowToPosition does the reverse. In dates
// mode the callers pass the column minus 1.
int TZrKovraGridModel::Row2StdRow(int ARow) const {
    int r = ARow;
    // Eight further series columns come before the dates here: column 10 arrives as 9 and becomes
    // 1, in line with the offset of 9 in StdRowToPosition.
    if (DisplayMode == TZrKovraDGDisplayMode::dmDates && ReserveSeriesInfo)
        r -= 8;
    const bool desc = SortMode == TZrKovraSortMode::smDesc;
    if (IsHideBlank) {
        const int n = static_cast<int>(FVisible.size());
        // Descending order is mirrored among the visible rows, not among all of them. With
        // FVisible {0, 3, 4}, position 1 becomes 3, which picks index 4 and so standard row 5.
        const int rr = desc ? n - r + 1 : r;
        if (rr - 1 >= 0 && rr - 1 < n)
            return FVisible[static_cast<std::size_t>(rr - 1)] + 1;
        return rr;
    }
    return desc ? static_cast<int>(DisplayDateList.size()) - r + 1 : r;
}

int TZrKovraGridModel::StdRowToPosition(int AStdRow) const {
    int i = AStdRow;
    int count = static_cast<int>(DisplayDateList.size());
    if (IsHideBlank) {
        const auto at = std::find(FVisible.begin(), FVisible.end(), AStdRow - 1);
        // A hidden row isn't found and counts as 0.
        i = at == FVisible.end() ? 0 : static_cast<int>(at - FVisible.begin()) + 1;
        count = static_cast<int>(FVisible.size());
    }
    // With the visible rows {0, 3, 4}, standard row 5 is the third, and descending order puts it
    // at 3 - 3 + 1 = 1. Dates mode then shifts it past the leading columns.
    const int pos = SortMode == TZrKovraSortMode::smDesc ? count - i + 1 : i;
    if (DisplayMode == TZrKovraDGDisplayMode::dmDates)
        return pos + (ReserveSeriesInfo ? 9 : 1);
    return pos;
}

bool TZrKovraGridModel::DisplayPeriod(int AStdRow, int& AFirst, int& ALast) const {
    AFirst = ALast = 0;
    if (AStdRow < 1 || AStdRow > static_cast<int>(DisplayDateList.size()))
        return false;
    ALast = DisplayDateList[static_cast<std::size_t>(AStdRow - 1)].Date;
    // A row stands for the days after the previous row's date up to its own: behind 31 March, the
    // row of 30 April covers 1 to 30 April. The first row has no predecessor, so one step of the
    // highest frequency is taken back instead.
    AFirst = AStdRow > 1 ? DisplayDateList[static_cast<std::size_t>(AStdRow - 2)].Date + 1
                         : IncDateByFreq(HighestFrequency(), ALast, -1) + 1;
    return true;
}

int TZrKovraGridModel::WeekAnchor(const TZrKovraWorkfileSeries* ASeries) const {
    // Only weekly series have an anchor from the last build. Others fall back to the end date in
    // their properties, or 0 without any.
    const auto at = FWeekAnchors.find(ASeries);
    if (at != FWeekAnchors.end())
        return at->second;
    return ASeries != nullptr && ASeries->Props() != nullptr ? ASeries->Props()->EndDate : 0;
}

bool TZrKovraGridModel::GridDataValue(int ACol, int AStdRow, TZrKovraDataGridAffix& AAffix) const {
    AAffix = {};
    // The column is counted as in indication mode whatever the display mode is, so callers holding
    // a series index pass it plus 2.
    const int index = ACol - 2;
    if (index < 0 || index >= static_cast<int>(SeriesList.size()))
        return false;
    return lookup(*SeriesList[static_cast<std::size_t>(index)], AStdRow, AAffix);
}

// Finds what a series shows in a standard row. The result is false only for a row outside the
// list; an empty cell gives true with a null Data.
bool TZrKovraGridModel::lookup(const TZrKovraWorkfileSeries& ASeries, int AStdRow,
                               TZrKovraDataGridAffix& AAffix) const {
    AAffix = {};
    if (AStdRow < 1 || AStdRow > static_cast<int>(DisplayDateList.size()))
        return false;
    const auto* group = groupOf(&ASeries);
    const F ref = group != nullptr ? HighestFrequency() : F::ftYearly;
    const F own = gridFreqOf(&ASeries);
    const int d = DisplayDateList[static_cast<std::size_t>(AStdRow - 1)].Date;
    const TKovraObsList& v = ASeries.Values;
    const auto take = [&](const TZrKovraOneData& o) {
        // Points into the series' Values, so the affix must not be used after those have been
        // changed.
        AAffix.Data = &o;
        AAffix.Value = o.Value;
    };
    if (CompareFrequency(own, ref) == 0) {
        // Yearly values are matched by year and not by day, as their years may end on a day other
        // than the row's 31 December. The first admitted observation of the year is taken.
        if (NormalizeFrequency(ref) == F::ftYearly) {
            const int year = KovraYearOf(d);
            for (const auto& o : v) {
                const int y = KovraYearOf(o.VEndDate);
                if (y > year)
                    break;
                if (y == year && admits(o.VEndDate)) {
                    take(o);
                    break;
                }
            }
        } else {
            // For equal frequencies the end date must be exactly the row's date. The binary search
            // relies on Values being ascending by end date.
            const auto at = std::lower_bound(v.begin(), v.end(), d,
                                             [](const TZrKovraOneData& o, int day) { return o.VEndDate < day; });
            if (at != v.end() && at->VEndDate == d)
                take(*at);
        }
        return true;
    }
    const int e = d;
    // From here the series has another frequency than the rows, so its observations are compared
    // with the span of days s to e that the row covers.
    int s = d;
    if (AStdRow > 1)
        s = DisplayDateList[static_cast<std::size_t>(AStdRow - 2)].Date + 1;
    else if (State != nullptr && (State->TFPeriodType == TZrKovraTimeFramePeriodType::ptObsFrom ||
                                  State->TFPeriodType == TZrKovraTimeFramePeriodType::ptObsBetween))
        s = State->ObsFrom;
    // The row after a Friday would begin on Saturday. Moving past the weekend lets s equal the
    // equally moved begin of an observation further down.
    if (ref == F::ftDaily)
        s = SkipWeekend(s);
    const auto in = [&](int day) { return s <= day && day <= e; };
    const bool bracket = group != nullptr && group->size() > 1;
    const bool desc = SortMode == TZrKovraSortMode::smDesc;
    // Searches from the newest observation back and stops at the first one that covers the row,
    // ends in it or begins in it.
    for (int i = static_cast<int>(v.size()) - 1; i >= 0; --i) {
        const TZrKovraOneData& o = v[static_cast<std::size_t>(i)];
        const int ob = o.VBeginDate, oe = o.VEndDate;
        if (!((oe >= e && ob <= s) || in(oe) || in(ob)))
            continue;
        const TZrKovraOneData* p = i > 0 ? &v[static_cast<std::size_t>(i - 1)] : nullptr;
        const TZrKovraOneData* n = i + 1 < static_cast<int>(v.size()) ? &v[static_cast<std::size_t>(i + 1)] : nullptr;
        bool ends, begins;
        // On working-day rows a month's end may fall on a weekend and have no row of its own. The
        // row of the month's last working day then counts as the end.
        if (ref == F::ftDaily && own != F::ftWeekly) {
            ends = LastWorkdayOfMonth(oe) == e;
            begins = SkipWeekend(ob) == s;
        } else {
            ends = in(oe) && (n == nullptr || !in(n->VBeginDate));
            begins = in(ob) && (p == nullptr || !in(p->VEndDate));
        }
        // The row holds both the end of the previous observation and the begin of this one. With a
        // row of 28 March to 3 April, March ends and April begins in it, and the row shows March's
        // value.
        const bool joint = p != nullptr && in(ob) && in(p->VEndDate);
        // A value appears only in the row where its period ends. Other rows it touches keep a null
        // Data and get at most a bracket position.
        if (ends)
            take(o);
        else if (joint)
            take(*p);
        // Brackets are set only for series that belong to a derivation group. In descending order
        // the later dates are on top, so the ends swap.
        if (bracket)
            AAffix.DataSequence = ends     ? (desc ? DS::dsTop : DS::dsBottom)
                                  : begins ? (desc ? DS::dsBottom : DS::dsTop)
                                  : joint  ? DS::dsTopBottom
                                           : DS::dsMiddle;
        break;
    }
    return true;
}

double TZrKovraGridModel::GridDataDisplayValue(int ACol, const TZrKovraDataGridAffix& AAffix) const {
    if (AAffix.Data == nullptr)
        return 0;
    const int index = ACol - 2;
    // Two decimals apply when the column has no series or the series has no properties.
    int decimals = 2;
    if (index >= 0 && index < static_cast<int>(SeriesList.size()) && SeriesList[index]->Props() != nullptr)
        decimals = SeriesList[static_cast<std::size_t>(index)]->Props()->Decimals;
    return core::format::RoundHalfAway(AAffix.Value, decimals);
}

// Maps a displayed cell to a series index and a standard row, for both orientations of the grid.
// The two results may be used only when it answers true, since an early return leaves them unset.
bool TZrKovraGridModel::CellSeries(int ACol, int ARow, int& ASeries, int& AStdRow) const {
    if (DisplayMode == TZrKovraDGDisplayMode::dmDates) {
        if (ARow < 1 || ACol < FirstDateColumn())
            return false;
        ASeries = ARow - 1;
        AStdRow = Row2StdRow(ACol - 1);
    } else {
        if (ARow < 1 || ACol < 2)
            return false;
        ASeries = ACol - 2;
        AStdRow = Row2StdRow(ARow);
    }
    return ASeries >= 0 && ASeries < static_cast<int>(SeriesList.size()) && AStdRow >= 1 &&
           AStdRow <= static_cast<int>(DisplayDateList.size());
}

bool TZrKovraGridModel::CellValue(int ACol, int ARow, TZrKovraDataGridAffix& AAffix) const {
    int series, std;
    AAffix = {};
    // The order matters: series and std hold values only once CellSeries has succeeded.
    return CellSeries(ACol, ARow, series, std) && GridDataValue(series + 2, std, AAffix);
}

std::string TZrKovraGridModel::DisplayDateText(int AStdRow) const {
    if (AStdRow < 1 || AStdRow > static_cast<int>(DisplayDateList.size()))
        return {};
    const int d = DisplayDateList[static_cast<std::size_t>(AStdRow - 1)].Date;
    // An index of 0 selects the format that belongs to the grid's frequency.
    return DateFormatIndex != 0 ? FormatDateLabel(DateFormatIndex, d) : FormatDateByFreq(HighestFrequency(), d);
}

bool TZrKovraGridModel::MoveSeries(int AFrom, int ATo) {
    const int n = static_cast<int>(SeriesList.size());
    if (AFrom < 0 || AFrom >= n || ATo < 0 || ATo >= n)
        return false;
    TZrKovraWorkfileSeries* moved = SeriesList[static_cast<std::size_t>(AFrom)];
    SeriesList.erase(SeriesList.begin() + AFrom);
    // ATo is the final index, because the insertion comes after the removal: moving 0 to 2 in A,
    // B, C, D gives B, C, A, D.
    SeriesList.insert(SeriesList.begin() + ATo, moved);
    return true;
}

std::string TZrKovraGridModel::DateFormatText() const { return GetDateFormatByFreq(HighestFrequency(), false); }

// Only date cells give a date: the header row in dates mode, the first column in indication mode.
// Other cells give 0.
int TZrKovraGridModel::GridDateValue(int ACol, int ARow) const {
    int std = 0;
    if (DisplayMode == TZrKovraDGDisplayMode::dmDates && ACol >= FirstDateColumn() && ARow == 0)
        std = Row2StdRow(ACol - 1);
    else if (DisplayMode == TZrKovraDGDisplayMode::dmIndication && ACol == 1 && ARow > 0)
        std = Row2StdRow(ARow);
    if (std < 1 || std > static_cast<int>(DisplayDateList.size()))
        return 0;
    return DisplayDateList[static_cast<std::size_t>(std - 1)].Date;
}

// The cases are tested from special to general: the number column, then value cells, and what is
// left are headings and series details. ATitleOption matters only for the series headings of
// indication mode, and null gives the plain description.
std::string TZrKovraGridModel::GridStringValue(int ACol, int ARow, const TExportTitleOption3* ATitleOption) const {
    const bool dates = DisplayMode == TZrKovraDGDisplayMode::dmDates;
    if (ACol == 0)
        return ARow == 0 ? gridLabel("序号", "SN") : std::to_string(ARow);
    int series, std;
    if (CellSeries(ACol, ARow, series, std)) {
        TZrKovraDataGridAffix a;
        if (!GridDataValue(series + 2, std, a) || a.Data == nullptr)
            return {};
        const auto* p = SeriesList[static_cast<std::size_t>(series)]->Props();
        return FormatNumberText(
            p != nullptr ? static_cast<TZrKovraDataFormatType>(p->DataFormat) : TZrKovraDataFormatType::dftFixed,
            p != nullptr ? p->Decimals : 2, a.Value);
    }
    if (dates) {
        if (ARow == 0 && ACol >= FirstDateColumn())
            return DisplayDateText(Row2StdRow(ACol - 1));
        if (ARow == 0) {
            // The first entry is a filler, as column 0 has been answered above, so that the column
            // number can serve as the index.
            static const char* const cn[] = {"",         "指标名称", "频率", "单位", "起始时间",
                                             "结束时间", "更新时间", "来源", "国家", "指标ID"};
            static const char* const en[] = {"",         "Description", "Frequency", "Units",   "Start Time",
                                             "End Time", "Update Time", "Source",    "Country", "Idenitifier"};
            return ACol <= 9 ? gridLabel(cn[ACol], en[ACol]) : std::string();
        }
        // RowCount reports at least two rows, so this row can exist without a series.
        if (ARow - 1 >= static_cast<int>(SeriesList.size()))
            return {};
        TZrKovraWorkfileSeries& s = *SeriesList[static_cast<std::size_t>(ARow - 1)];
        const TKovraTreeNodeProps4& p = s.SeriesInfo().Props;
        const F f = KovraFreqOf(p.TimeFrequency);
        switch (ACol) {
            case 1:
                return gridText(FieldText(s.SeriesInfo().Description));
            case 2:
                return GetFrequencyName(f);
            case 3:
                return gridText(FieldText(p._Unit));
            case 4:
                return FormatDateByFreq(f, p.BeginDate);
            case 5:
                return FormatDateByFreq(f, p.EndDate);
            case 6:
                return FormatDateByFreq(F::ftEveryday, p.UpdateDate);
            case 7:
                return gridText(FieldText(p.Source));
            case 8:
                return gridText(FieldText(p.Country));
            case 9:
                return gridText(FieldText(p.Identity));
            default:
                return {};
        }
    }
    if (ACol == 1)
        return ARow == 0 ? gridLabel("指标名称", "Description") : DisplayDateText(Row2StdRow(ARow));
    if (ARow == 0 && ACol - 2 < static_cast<int>(SeriesList.size())) {
        TZrKovraWorkfileSeries& s = *SeriesList[static_cast<std::size_t>(ACol - 2)];
        const std::string desc = gridText(FieldText(s.SeriesInfo().Description));
        if (ATitleOption == nullptr)
            return desc;
        const TKovraTreeNodeProps4& p = s.SeriesInfo().Props;
        const F f = KovraFreqOf(p.TimeFrequency);
        const bool all = ATitleOption->AllTitleElements;
        std::vector<std::string> lines;
        if (all || ATitleOption->Country) {
            const std::string c = gridText(FieldText(p.Country));
            // An empty country still takes up a line, while an empty table name, description or
            // identifier is left out.
            lines.push_back(c.empty() ? " " : c);
        }
        const std::string table = gridText(FieldText(s.SeriesInfo().TableName));
        if ((all || ATitleOption->TableName) && !table.empty())
            lines.push_back(table);
        if ((all || ATitleOption->Description) && !desc.empty())
            lines.push_back(desc);
        if (all || ATitleOption->Frequency)
            lines.push_back(GetFrequencyName(f));
        if (all || ATitleOption->Units)
            lines.push_back(gridText(FieldText(p._Unit)));
        const std::string id = gridText(FieldText(p.Identity));
        if ((all || ATitleOption->Identifier) && !id.empty())
            lines.push_back(id);
        if (all || ATitleOption->Sample)
            lines.push_back(FormatDateByFreq(f, p.BeginDate) + ":" + FormatDateByFreq(f, p.EndDate));
        // The source and the update date follow their own flags only; AllTitleElements doesn't
        // switch them on.
        if (ATitleOption->Source)
            lines.push_back(gridText(FieldText(p.Source)));
        if (ATitleOption->UpdateDate)
            lines.push_back("'" + FormatDateByFreq(F::ftEveryday, p.UpdateDate));
        std::string out;
        for (std::size_t i = 0; i < lines.size(); ++i)
            out += (i ? "\n" : "") + lines[i];
        return out;
    }
    return {};
}

bool TZrKovraGridModel::CheckHasData() const {
    for (const TZrKovraWorkfileSeries* s : SeriesList)
        for (const auto& o : s->Values)
            if (admits(o.VEndDate))
                return true;
    return false;
}

// Remembers the period that SetEditText will write and widens the span if the period lies outside
// it. The span is not narrowed here. A first day of 0 does not move the start.
void TZrKovraGridModel::setTargetPeriod(int AFirst, int ALast) {
    FTargetFirst = AFirst;
    FTargetLast = ALast;
    if (AFirst != 0 && AFirst < StartDate) {
        StartDate = static_cast<TKovraDay>(AFirst);
        FDateListChanged = true;
    }
    if (ALast > EndDate) {
        EndDate = static_cast<TKovraDay>(ALast);
        FDateListChanged = true;
    }
}

void TZrKovraGridModel::refreshAfterEdit() {
    // The dates are rebuilt only when the span or the rows may have changed. The visible map comes
    // second, because it indexes the new list.
    if (FDateListChanged)
        buildDisplayDates();
    if (IsHideBlank)
        buildVisibleMap();
}

// Opens a row for the period after the series' last observation and returns its cell. No value is
// stored until SetEditText, and a series without any observation is refused, since there is no end
// to count from.
bool TZrKovraGridModel::NewObservation(TZrKovraWorkfileSeries* ASeries, int& ACol, int& ARow) {
    if (ASeries == nullptr || DisplayDateList.empty() || ASeries->Values.empty())
        return false;
    const int index = static_cast<int>(std::find(SeriesList.begin(), SeriesList.end(), ASeries) - SeriesList.begin());
    if (index >= static_cast<int>(SeriesList.size()))
        return false;
    FEditSeries = ASeries;
    const int lastEnd = ASeries->Values.back().VEndDate;
    // The new period starts the day after the last one ended: monthly data up to 31 March gives 1
    // to 30 April.
    const int first = lastEnd + 1, last = IncDateByFreq(gridFreqOf(ASeries), lastEnd, 1);
    setTargetPeriod(first, last);
    FAddFirst = first;
    FAddLast = last;
    if (State != nullptr) {
        // The time frame is stretched to take in the new end date; otherwise admits would filter
        // out the row that is about to be edited.
        if (State->TFPeriodType == TZrKovraTimeFramePeriodType::ptObsFrom ||
            State->TFPeriodType == TZrKovraTimeFramePeriodType::ptObsBetween)
            State->ObsFrom = static_cast<TKovraDay>(std::min<int>(State->ObsFrom, last));
        if (State->TFPeriodType == TZrKovraTimeFramePeriodType::ptObsBetween)
            State->ObsTo = static_cast<TKovraDay>(std::max<int>(State->ObsTo, last));
        FDateListChanged = true;
    }
    refreshAfterEdit();
    int found = 0;
    for (std::size_t i = 0; i < DisplayDateList.size(); ++i) {
        const int prev = i > 0 ? DisplayDateList[i - 1].Date : 0;
        // Looks for the first row that reaches the period's end, not for an equal date, because in
        // a grid of another frequency the end may fall between two row dates.
        if (prev < last && last <= DisplayDateList[i].Date) {
            found = static_cast<int>(i) + 1;
            break;
        }
    }
    if (found == 0)
        return false;
    const int pos = StdRowToPosition(found);
    if (DisplayMode == TZrKovraDGDisplayMode::dmDates) {
        ACol = pos;
        ARow = index + 1;
    } else {
        ACol = index + 2;
        ARow = pos;
    }
    return true;
}

bool TZrKovraGridModel::CanEditCell(int ACol, int ARow) const {
    int series, std, first, last;
    if (!CellSeries(ACol, ARow, series, std) || !DisplayPeriod(std, first, last))
        return false;
    const TZrKovraWorkfileSeries& s = *SeriesList[static_cast<std::size_t>(series)];
    if (s.Values.empty())
        return false;
    const F f = gridFreqOf(&s);
    const int floor = s.Values.front().VEndDate;
    // Steps back by the series' own frequency from its last observation to its first. A gap
    // between the two can thus be edited, but a period outside them cannot. A row in which no
    // period ends is refused.
    for (int d = s.Values.back().VEndDate; d >= floor; d = IncDateByFreq(f, d, -1))
        if (first <= d && d <= last)
            return true;
    return false;
}

bool TZrKovraGridModel::EditCell(int ACol, int ARow) {
    int series, std, first, last;
    if (!CanEditCell(ACol, ARow) || !CellSeries(ACol, ARow, series, std) || !DisplayPeriod(std, first, last))
        return false;
    TZrKovraWorkfileSeries* s = SeriesList[static_cast<std::size_t>(series)];
    const F f = gridFreqOf(s);
    // Repeats the walk of CanEditCell to find the period itself; if several end in the row, the
    // latest is taken.
    for (int d = s->Values.back().VEndDate; d >= s->Values.front().VEndDate; d = IncDateByFreq(f, d, -1))
        if (first <= d && d <= last) {
            FEditSeries = s;
            // The period begins the day after the one before it ended.
            setTargetPeriod(IncDateByFreq(f, d, -1) + 1, d);
            return true;
        }
    return false;
}

std::string TZrKovraGridModel::GetEditText(int ACol, int ARow) const {
    TZrKovraDataGridAffix a;
    if (!CellValue(ACol, ARow, a) || a.Data == nullptr || std::isnan(a.Value))
        return {};
    // Gives the stored value, not the one rounded for display, so that editing starts from the
    // full number.
    return core::format::FloatToStr(a.Value);
}

bool TZrKovraGridModel::SetEditText(std::string_view AText) {
    std::string_view t = AText;
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front())))
        t.remove_prefix(1);
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back())))
        t.remove_suffix(1);
    if (t.empty()) {
        // Leaving the field empty gives up the added period, so its row no longer counts as
        // visible the next time the map is built. It does not delete a value; DeleteCell does
        // that.
        FAddFirst = FAddLast = 0;
        return false;
    }
    double value = 0;
    // Needs a series and a period chosen before, by EditCell or NewObservation. Text that is no
    // number changes nothing.
    if (FEditSeries == nullptr || FTargetLast == 0 || !KovraParseNumber(t, value))
        return false;
    // Typed values are kept to four decimals, whatever number of decimals the series displays.
    value = core::format::RoundHalfAway(value, 4);
    TZrKovraOneData data{value, static_cast<std::uint16_t>(FTargetFirst), static_cast<std::uint16_t>(FTargetLast), 1};
    auto& user = FEditSeries->UserObss;
    // Action 0 is a typed value and 1 a deletion. Typing again for the same period replaces the
    // earlier entry, so these don't pile up.
    const auto same = std::find_if(user.begin(), user.end(), [&](const TZrKovraUserObs& u) {
        return u.Data.VEndDate == FTargetLast && u.Action == 0;
    });
    if (same != user.end())
        same->Data = data;
    else
        user.push_back({0, data});
    MergeUserObsOfList(SeriesList);
    refreshAfterEdit();
    return true;
}

bool TZrKovraGridModel::DeleteCell(int ACol, int ARow) {
    int series, std, first, last;
    if (!CellSeries(ACol, ARow, series, std) || !DisplayPeriod(std, first, last))
        return false;
    TZrKovraWorkfileSeries* s = SeriesList[static_cast<std::size_t>(series)];
    const TZrKovraOneData* hit = nullptr;
    for (const auto& o : s->Values) {
        // Relies on the ascending order: once an observation begins after the row, later ones do
        // too.
        if (o.VBeginDate > last)
            break;
        if (first <= o.VEndDate && o.VEndDate <= last) {
            hit = &o;
            break;
        }
    }
    if (hit == nullptr)
        return false;
    FEditSeries = s;
    // Copied because the pointer refers to an element of Values, which the merge below may change.
    const TZrKovraOneData target = *hit;
    setTargetPeriod(target.VBeginDate, target.VEndDate);
    // The deletion is itself recorded as a user observation, with action 1, and takes effect
    // through the merge.
    s->UserObss.push_back({1, {0, target.VBeginDate, target.VEndDate, 1}});
    MergeUserObsOfList(SeriesList);
    // Forces a rebuild of the dates even when the span has not grown.
    FDateListChanged = true;
    FAddFirst = FAddLast = 0;
    refreshAfterEdit();
    return true;
}

bool TZrKovraGridModel::RestoreData(int ACol, int ARow) {
    int series, std, first, last;
    if (!CellSeries(ACol, ARow, series, std) || !DisplayPeriod(std, first, last))
        return false;
    TZrKovraWorkfileSeries* s = SeriesList[static_cast<std::size_t>(series)];
    // A lower-frequency value sits in the row where its period ends.
    int day = last;
    // The row's last day is only the fallback: an edit in this row that ended earlier gives its
    // own end date, and with several the last recorded one counts.
    for (const auto& u : s->UserObss)
        if (first <= u.Data.VEndDate && u.Data.VEndDate <= last)
            day = u.Data.VEndDate;
    bool changed = false;
    auto& undo = s->UndoUserObss;
    // Searches from the newest record back and undoes one entry per call.
    for (auto it = undo.rbegin(); it != undo.rend(); ++it) {
        if (it->Data.VEndDate != day)
            continue;
        const TZrKovraOneData old = it->Data;
        auto& v = s->Values;
        const auto at =
            std::lower_bound(v.begin(), v.end(), day, [](const TZrKovraOneData& o, int d) { return o.VEndDate < d; });
        const bool present = at != v.end() && at->VEndDate == day;
        // A begin date of 0 marks that there was no value before the edit, so undoing means
        // removing the present one.
        if (old.VBeginDate == 0) {
            if (present)
                v.erase(at);
        } else if (present) {
            *at = old;
        } else {
            // Inserting at the lower bound keeps Values in order of end date, which the searches
            // depend on.
            v.insert(at, old);
        }
        // Turns the reverse iterator into a forward one to the same element. The erase invalidates
        // it, so the loop has to end right after.
        undo.erase(std::next(it).base());
        changed = true;
        break;
    }
    const auto before = s->UserObss.size();
    // Removes the day's typed values and deletions alike, so that a later merge does not apply
    // them again. Success also counts when only such an entry was removed.
    std::erase_if(s->UserObss, [day](const TZrKovraUserObs& u) { return u.Data.VEndDate == day; });
    return changed || before != s->UserObss.size();
}

std::string TZrKovraGridModel::CopyText(const TKovraCellRect& ASelection) const {
    std::string out;
    const auto selected = [&](const TZrKovraWorkfileSeries* s) {
        return std::find(SelectedSeriesList.begin(), SelectedSeriesList.end(), s) != SelectedSeriesList.end();
    };
    const int rows = RowCount(), cols = ColCount();
    // Whole selected series take precedence over the cell rectangle. In this orientation they are
    // columns, copied with their heading from row 0.
    if (!SelectedSeriesList.empty() && DisplayMode == TZrKovraDGDisplayMode::dmIndication) {
        for (int r = 0; r < rows; ++r)
            for (int c = 2; c < cols; ++c) {
                const bool sel = selected(SeriesList[static_cast<std::size_t>(c - 2)]);
                if (sel)
                    out += GridStringValue(c, r, nullptr);
                // The line break hangs on the last column, whether or not that is selected, so
                // each grid row gives one line.
                if (c == cols - 1)
                    out += "\r\n";
                else if (sel)
                    out += "\t";
            }
        return out;
    }
    // In dates mode the series are rows, so their details and dates run along the line; the
    // heading row is not copied.
    if (!SelectedSeriesList.empty()) {
        for (int r = 1; r < rows && r - 1 < static_cast<int>(SeriesList.size()); ++r) {
            const bool sel = selected(SeriesList[static_cast<std::size_t>(r - 1)]);
            for (int c = 1; c < cols; ++c) {
                if (sel)
                    out += GridStringValue(c, r, nullptr);
                if (c == cols - 1)
                    out += "\r\n";
                else if (sel)
                    out += "\t";
            }
        }
        return out;
    }
    // Without selected series the rectangle is copied with both borders included, tabs between
    // cells and a line break after each row.
    for (int r = ASelection.Top; r <= ASelection.Bottom; ++r) {
        for (int c = ASelection.Left; c <= ASelection.Right; ++c) {
            if (c > ASelection.Left)
                out += "\t";
            out += GridStringValue(c, r, nullptr);
        }
        out += "\r\n";
    }
    return out;
}

bool TZrKovraGridModel::Locate(double AValue, int ACol, int ARow, int& AFoundCol, int& AFoundRow) const {
    const int rows = RowCount(), cols = ColCount();
    const int minCol = DisplayMode == TZrKovraDGDisplayMode::dmDates ? FirstDateColumn() : 2;
    const auto matches = [&](int c, int r) {
        int series, std;
        TZrKovraDataGridAffix a;
        if (!CellSeries(c, r, series, std) || !GridDataValue(series + 2, std, a) || a.Data == nullptr)
            return false;
        // Compares with the rounded value that the user sees: a stored 1.2341 shown with two
        // decimals is found by 1.23.
        const double shown = GridDataDisplayValue(series + 2, a);
        const double tolerance = std::max(1e-12, 1e-12 * std::min(std::fabs(shown), std::fabs(AValue)));
        return std::fabs(shown - AValue) <= tolerance;
    };
    const auto scan = [&](int fromRow, int fromCol) {
        // Only the starting row begins at the given column; later rows begin at the first value
        // column. The starting cell itself is tested too.
        for (int r = std::max(1, fromRow); r < rows; ++r)
            for (int c = r == fromRow ? std::max(minCol, fromCol) : minCol; c < cols; ++c)
                if (matches(c, r)) {
                    AFoundCol = c;
                    AFoundRow = r;
                    return true;
                }
        return false;
    };
    // When nothing matches from the given cell to the end, the search starts again from the top,
    // so an earlier match is still found.
    return scan(ARow, ACol) || scan(0, 0);
}

bool TZrKovraGridModel::StatisticsRange(const TZrKovraWorkfileSeries& ASeries, int& AFrom, int& ATo) const {
    const int count = static_cast<int>(ASeries.Values.size());
    // These bounds form an empty range, which is what a series without observations leaves behind.
    AFrom = 0;
    ATo = -1;
    if (count == 0)
        return false;
    if (State != nullptr && State->TFPeriodType == TZrKovraTimeFramePeriodType::ptLastObs) {
        if (State->LastType == TZrKovraTimeFrameLastType::ltObservations) {
            // Fewer observations than asked for: all of them.
            AFrom = std::max(0, count - std::max(0, State->LastObs));
            // Ten observations and a count of 3 give indices 7 to 9. A count of 0 gives 10 to 9,
            // an empty range, and so false.
            ATo = count - 1;
            return AFrom <= ATo;
        }
        // Other units: the observations from the grid's first date on.
        const int floor = DisplayDateList.empty() ? 0 : DisplayPeriod(1, AFrom, ATo) ? AFrom : 0;
        // DisplayPeriod used both results as scratch space for the first row's days, so they are
        // set anew as indices.
        AFrom = 0;
        while (AFrom < count && ASeries.Values[static_cast<std::size_t>(AFrom)].VEndDate < floor)
            ++AFrom;
        ATo = count - 1;
        return AFrom <= ATo;
    }
    // Narrows the range from both ends to the first and last admitted observation. Those in
    // between are not tested one by one.
    AFrom = 0;
    while (AFrom < count && !admits(ASeries.Values[static_cast<std::size_t>(AFrom)].VEndDate))
        ++AFrom;
    ATo = count - 1;
    while (ATo >= AFrom && !admits(ASeries.Values[static_cast<std::size_t>(ATo)].VEndDate))
        --ATo;
    return AFrom < count && AFrom <= ATo;
}

bool TZrKovraGridModel::StatisticsTexts(const TZrKovraWorkfileSeries& ASeries, std::string& ADesc,
                                        std::string& AStats) const {
    // Both texts are cleared first, so that a false answer leaves nothing of an earlier series
    // behind.
    ADesc.clear();
    AStats.clear();
    int from, to;
    if (!StatisticsRange(ASeries, from, to))
        return false;
    auto& s = const_cast<TZrKovraWorkfileSeries&>(ASeries);
    ADesc = gridLabel("指标名称", "Description") + ":" + gridText(FieldText(s.SeriesInfo().Description)) + " " +
            gridLabel("指标ID", "Idenitifier") + ":" + gridText(FieldText(s.SeriesInfo().Props.Identity));
    // All figures use the same index range, so the sample count and the statistics describe the
    // same observations. A figure that is no valid number appears as spaces.
    AStats = gridLabel("样本数", "Sample") + ":" + std::to_string(s.RangeCount(from, to)) + " " +
             gridLabel("最小值", "Minimum") + ":" + KovraStatNumberText(s.RangeMin(from, to)) + " " +
             gridLabel("最大值", "Maximum") + ":" + KovraStatNumberText(s.RangeMax(from, to)) + " " +
             gridLabel("中位数", "Median") + ":" + KovraStatNumberText(s.RangeMedian(from, to)) + " " +
             gridLabel("平均值", "Mean") + ":" + KovraStatNumberText(s.RangeMean(from, to)) + " " +
             gridLabel("方差", "Variance") + ":" + KovraStatNumberText(s.RangeVariance(from, to)) + " " +
             gridLabel("标准差", "Std Deviation") + ":" + KovraStatNumberText(s.RangeStdDev(from, to));
    return true;
}

}  // namespace kovra
