/*
 * Builds small in-memory series, binds them to a grid model and checks the dates, cells and texts
 * that come back by column and row. Most tests follow one path: fill SeriesList with raw pointers,
 * point State at a time frame where one is wanted, call Bind, then read cells. With dates running
 * down, row 0 is the heading, column 1 the date and columns from 2 on follow the order of
 * SeriesList. The grid does not own the series, so the test or its fixture must keep them alive
 * while the grid is used. Edits made through the grid, such as adding, deleting and restoring, are
 * checked both in the cells and in the series itself.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/format/UILanguage.h"
#include "kovra/calc/tests/CalcTestKit.h"
#include "kovra/calc/uZrKovraGridModel.h"
#include "testkit/Packed.h"

using namespace kovra;
using namespace kovra::testing;

namespace {

using DS = TZrKovraDataSequence;

// Quarter ends from (y, q) with their quarters as periods.
TKovraObsList Quarters(int y, int q, const std::vector<double>& values) {
    // The quarter number k counts from the first quarter of year y, so it may run past one year.
    // From (2009, 1) the sixth value has i = 5 and k = 5, which gives year 2009 + 5 / 4 = 2010 and
    // quarter 5 % 4 + 1 = 2.
    std::vector<int> ends;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const int k = q - 1 + static_cast<int>(i);
        ends.push_back(QuarterEndDate(y + k / 4, k % 4 + 1));
    }
    return Periods(F::ftQuarterly, ends, values);
}

// A series shown with two decimals, as the catalogue's series come.
std::unique_ptr<TZrKovraWorkfileSeries> GridSeries(const std::string& identity, F freq, TKovraObsList values = {}) {
    auto s = MakeSeries(identity, freq, std::move(values));
    // Expected cell texts such as "20.00" and "5.00" rest on this setting; a derived series gets
    // it separately in the fixture.
    s->SeriesInfo().Props.Decimals = 2;
    return s;
}

// 0 Sunday .. 6 Saturday (day 1 is Sunday, 31 December 1899).

std::vector<int> GridDates(const TZrKovraGridModel& g) {
    std::vector<int> out;
    for (const auto& d : g.DisplayDateList)
        out.push_back(d.Date);
    return out;
}

// Every test gets its own state and grid, but the UI language is shared by the whole process. It
// is therefore saved, switched to the one the expected texts are written in, and put back in
// TearDown, which runs even after a failed assertion.
class GridModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        FSaved = core::format::UILanguageID();
        core::format::SwitchUILanguage(1033);
    }
    void TearDown() override { core::format::SwitchUILanguage(FSaved); }

    // Monthly 2009 to 2010 (1..24) and its quarterly derivation, one group.
    void MonthlyWithQuarterly() {
        // The 24 zeros only create the months; the loop then numbers them, so in ascending order
        // the monthly column shows the row number: row 5 is May 2009 with 5.00.
        FMonthly = GridSeries("M", F::ftMonthly, Months(2009, 1, std::vector<double>(24, 0)));
        for (std::size_t i = 0; i < 24; ++i)
            FMonthly->Values[i].Value = static_cast<double>(i + 1);
        FQuarterly = Derive(*FMonthly, 1, F::ftQuarterly, "Q");
        FQuarterly->SeriesInfo().Props.Decimals = 2;
        // The quarterly values are set by hand and not calculated from the months, so the tests
        // check placement alone. As they arrive after Derive, the begin and end dates of the
        // series must be brought in line with them below.
        FQuarterly->Values = Quarters(2009, 1, {10, 20, 30, 40, 50, 60, 70, 80});
        FQuarterly->SeriesInfo().Props.BeginDate = FQuarterly->Values.front().VBeginDate;
        FQuarterly->SeriesInfo().Props.EndDate = FQuarterly->Values.back().VEndDate;
        // This order fixes the columns used by the tests: monthly in column 2, quarterly in column
        // 3.
        FGrid.SeriesList = {FMonthly.get(), FQuarterly.get()};
        // The grid keeps a pointer to the state, so a test may change FState after this call and
        // both sides see it.
        FGrid.State = &FState;
    }

    int FSaved = 0;
    TZrKovraState FState;
    TZrKovraGridModel FGrid;
    std::unique_ptr<TZrKovraWorkfileSeries> FMonthly, FQuarterly;
};

}  // namespace

TEST_F(GridModelTest, WithoutSeriesTheGridHasNoDatesAndTwoRows) {
    FGrid.Bind(true);
    EXPECT_EQ(FGrid.StartDate, 0);
    EXPECT_EQ(testkit::byCopy(FGrid.EndDate), 0);
    EXPECT_TRUE(FGrid.DisplayDateList.empty());
    // An empty grid keeps one row under the heading. RowCount is thus not simply the dates plus
    // one, as it is with data, where 13 dates give 14 rows.
    EXPECT_EQ(FGrid.RowCount(), 2);
    EXPECT_FALSE(FGrid.CheckHasData());
}

TEST_F(GridModelTest, QuarterlyValuesSitInQuarterEndRowsBracketedOverTheirMonths) {
    MonthlyWithQuarterly();
    FGrid.Bind(true);
    // Quarter ends fall on month ends, so the quarterly series adds no rows of its own to the 24
    // months.
    ASSERT_EQ(FGrid.DisplayDateList.size(), 24u) << "12 rows a year";
    ASSERT_EQ(FGrid.SeriesGroups().size(), 1u);
    EXPECT_EQ(FGrid.HighestFrequencySeries, FMonthly.get());
    // Second quarter 2009: April, May, June are rows 4, 5, 6.
    const struct {
        int Row;
        DS Sequence;
        bool HasValue;
    } cases[] = {{4, DS::dsTop, false}, {5, DS::dsMiddle, false}, {6, DS::dsBottom, true}};
    for (const auto& c : cases) {
        TZrKovraDataGridAffix a;
        // GridDataValue wants a standard row, so the grid row is converted first; GridStringValue
        // and GridDateValue take the grid row as it is. A cell inside a quarter still succeeds and
        // reports its place in the bracket, but Data is set only in the row of the quarter's end.
        ASSERT_TRUE(FGrid.GridDataValue(3, FGrid.Row2StdRow(c.Row), a));
        EXPECT_EQ(a.DataSequence, c.Sequence) << c.Row;
        EXPECT_EQ(a.Data != nullptr, c.HasValue) << c.Row;
    }
    EXPECT_EQ(FGrid.GridStringValue(3, 6, nullptr), "20.00");
    EXPECT_EQ(FGrid.GridStringValue(3, 5, nullptr), "");
    EXPECT_EQ(FGrid.GridStringValue(2, 5, nullptr), "5.00");
    EXPECT_EQ(FGrid.GridDateValue(1, 6), D(2009, 6, 30));

    FGrid.SortMode = TZrKovraSortMode::smDesc;
    // The new order is read after another Bind. With 24 dates an ascending row r becomes 25 - r,
    // so June moves from 6 to 19 and April from 4 to 21.
    FGrid.Bind(false);
    // Descending: June 2009 is row 19, April row 21; the ends swap.
    TZrKovraDataGridAffix june, april;
    FGrid.GridDataValue(3, FGrid.Row2StdRow(19), june);
    FGrid.GridDataValue(3, FGrid.Row2StdRow(21), april);
    EXPECT_EQ(FGrid.GridDateValue(1, 19), D(2009, 6, 30));
    // The bracket follows the screen while the value follows the date: June is now the top of its
    // quarter and still carries 20.00.
    EXPECT_EQ(june.DataSequence, DS::dsTop);
    EXPECT_EQ(april.DataSequence, DS::dsBottom);
    EXPECT_EQ(FGrid.GridStringValue(3, 19, nullptr), "20.00");
}

TEST_F(GridModelTest, YearlyRowsShowTheFirstFiscalYearObservationOfEachYear) {
    // Each observation runs from July to June, so it touches two calendar years. The row is chosen
    // by the year in which it ends: the first one, July 2007 to June 2008, appears in the 2008
    // row, and the 2007 row exists but stays blank.
    auto s = GridSeries("Y", F::ftYearly,
                        {Ob(1, D(2007, 7, 1), D(2008, 6, 30)), Ob(2, D(2008, 7, 1), D(2009, 6, 30)),
                         Ob(3, D(2009, 7, 1), D(2010, 6, 30))});
    FGrid.SeriesList = {s.get()};
    FGrid.Bind(true);
    EXPECT_EQ(GridDates(FGrid), (std::vector<int>{D(2007, 12, 31), D(2008, 12, 31), D(2009, 12, 31), D(2010, 12, 31)}));
    EXPECT_EQ(FGrid.GridStringValue(2, 1, nullptr), "");
    EXPECT_EQ(FGrid.GridStringValue(2, 2, nullptr), "1.00");
    EXPECT_EQ(FGrid.GridStringValue(2, 4, nullptr), "3.00");
}

TEST_F(GridModelTest, FridaySeriesGiveEveryFridayAndKeepTheirStoredEndDate) {
    std::vector<int> fridays;
    for (int d = D(2010, 1, 1); d <= D(2010, 3, 5); d += 7)
        fridays.push_back(d);
    auto s = GridSeries("W", F::ftWeekly, Periods(F::ftWeekly, fridays, std::vector<double>(fridays.size(), 1)));
    // The single date of this second series is already one of the ten Fridays, so it must not add
    // or repeat a row.
    auto t = GridSeries("T", F::ftWeekly, Periods(F::ftWeekly, {D(2010, 2, 5)}, {2}));
    // The stored end is a week before the last value, 5 March. The grid must still show that last
    // Friday, and must do so without correcting the stored property.
    s->SeriesInfo().Props.EndDate = D(2010, 2, 26);  // stored before the last load
    FGrid.SeriesList = {s.get(), t.get()};
    FGrid.Bind(true);
    EXPECT_EQ(FGrid.HighestFrequency(), F::ftWeekly);
    std::vector<int> shown = GridDates(FGrid);
    EXPECT_EQ(shown, fridays);
    EXPECT_EQ(KovraWeekday(fridays.front()), 5);
    EXPECT_EQ(FGrid.WeekAnchor(s.get()), testkit::byCopy(FGrid.EndDate));
    EXPECT_EQ(testkit::byCopy(s->SeriesInfo().Props.EndDate), D(2010, 2, 26))
        << "showing a series changes nothing it saves";
}

TEST_F(GridModelTest, PropertyColumnsMoveTheDatesToColumnTen) {
    MonthlyWithQuarterly();
    FGrid.DisplayMode = TZrKovraDGDisplayMode::dmDates;
    FGrid.ReserveSeriesInfo = true;
    FGrid.Bind(true);
    // Dates now run across: columns 0 to 9 hold properties and column 10 + i holds date i. The
    // rows are the heading and one for each of the two series.
    EXPECT_EQ(FGrid.ColCount(), 10 + 24);
    EXPECT_EQ(FGrid.RowCount(), 3);
    EXPECT_EQ(FGrid.GridDateValue(10, 0), D(2009, 1, 31));
    // A column that holds no date answers 0 and not the nearest date.
    EXPECT_EQ(FGrid.GridDateValue(9, 0), 0);
    EXPECT_EQ(FGrid.GridStringValue(9, 0, nullptr), "Idenitifier");
    EXPECT_EQ(FGrid.GridStringValue(9, 1, nullptr), "M");
    // Every date column, the last eight included, gives its value.
    for (int c = 10; c < FGrid.ColCount(); ++c)
        EXPECT_EQ(FGrid.GridStringValue(c, 1, nullptr), FormatNumberText(TZrKovraDataFormatType::dftFixed, 2, c - 9.0))
            << c;
}

TEST_F(GridModelTest, TimeFramesSelectDisplayDates) {
    using L = TZrKovraTimeFrameLastType;
    // The preset start is a month end 61 months earlier: December 2010 less 60 months is December
    // 2005, and one more gives November.
    EXPECT_EQ(KovraTimeFramePresetFrom(D(2010, 12, 31)), D(2005, 11, 30));
    // Count is how many periods the series has and Kept how many dates remain. Asking for 24 of 10
    // months keeps all 10, two years of 48 months keep 24, and three weeks or six observations
    // keep exactly that many.
    const struct {
        F Freq;
        int Count, LastObs;
        L Unit;
        std::size_t Kept;
    } cases[] = {
        {F::ftMonthly, 10, 24, L::ltObservations, 10},
        {F::ftMonthly, 48, 2, L::ltYears, 24},
        {F::ftWeekly, 10, 3, L::ltWeeks, 3},
        {F::ftMonthly, 48, 6, L::ltObservations, 6},
    };
    for (const auto& c : cases) {
        std::vector<int> ends;
        int end = D(2010, 12, 31);  // a Friday and a month end
        // Dates are made from the newest backwards and each is put in front, so the list ends up
        // ascending. One start date serves both the weekly and the monthly cases because it closes
        // a week and a month.
        for (int i = 0; i < c.Count; ++i, end = IncDateByFreq(c.Freq, end, -1))
            ends.insert(ends.begin(), end);
        auto s = GridSeries("S", c.Freq, Periods(c.Freq, ends, std::vector<double>(ends.size(), 1)));
        TZrKovraState state;
        state.TFPeriodType = TZrKovraTimeFramePeriodType::ptLastObs;
        state.LastObs = c.LastObs;
        state.LastType = c.Unit;
        // A new state and grid for each case keep one time frame from leaking into the next.
        TZrKovraGridModel g;
        g.State = &state;
        g.SeriesList = {s.get()};
        g.Bind(true);
        ASSERT_EQ(g.DisplayDateList.size(), c.Kept) << c.LastObs;
        EXPECT_EQ(g.DisplayDateList.back().Date, D(2010, 12, 31));
        if (c.Unit == L::ltYears) {
            EXPECT_EQ(g.DisplayDateList.front().Date, D(2009, 1, 31));
        }
    }
    // Mixed frequencies: the count is of display dates.
    MonthlyWithQuarterly();
    FState.TFPeriodType = TZrKovraTimeFramePeriodType::ptLastObs;
    // Six display dates are July to December 2010, which hold only two quarter ends. September is
    // then row 3 and shows the seventh quarter, 70.
    FState.LastObs = 6;
    FGrid.Bind(true);
    EXPECT_EQ(GridDates(FGrid).front(), D(2010, 7, 31));
    EXPECT_EQ(FGrid.GridStringValue(3, 3, nullptr), "70.00") << "September 2010";
}

TEST_F(GridModelTest, NewObservationAddsTheNextPeriodAndTheEditorStoresFourDecimals) {
    auto s = GridSeries("M", F::ftMonthly, Months(2009, 4, std::vector<double>(12, 1)));
    ASSERT_EQ(testkit::byCopy(s->Values.back().VEndDate), D(2010, 3, 31));
    // The frame stops at the last stored month, so the added April would fall outside it.
    // NewObservation has to move ObsTo in the caller's state, or the new row could not be shown.
    FState.TFPeriodType = TZrKovraTimeFramePeriodType::ptObsBetween;
    FState.ObsFrom = D(2009, 1, 1);
    FState.ObsTo = D(2010, 3, 31);
    FGrid.State = &FState;
    FGrid.SeriesList = {s.get()};
    FGrid.Bind(true);
    int col = 0, row = 0;
    // On success col and row receive the cell to edit, here the series' own column and the row of
    // the new month.
    ASSERT_TRUE(FGrid.NewObservation(s.get(), col, row));
    EXPECT_EQ(FState.ObsTo, D(2010, 4, 30)) << "the between frame widens";
    EXPECT_EQ(testkit::byCopy(FGrid.EndDate), D(2010, 4, 30));
    EXPECT_EQ(col, 2);
    EXPECT_EQ(FGrid.GridDateValue(1, row), D(2010, 4, 30));
    FGrid.IsHideBlank = true;
    FGrid.Bind(false);
    // Fourteen is the heading, the twelve stored months and the still empty April.
    EXPECT_EQ(FGrid.RowCount(), 14) << "the row being added stays while blanks are hidden";

    // Text that is not a number is refused and leaves the values untouched.
    EXPECT_FALSE(FGrid.SetEditText("abc"));
    EXPECT_EQ(s->Values.size(), 12u);
    // Blanks around the number are accepted. The stored value is rounded to four decimals,
    // 12.34567 to 12.3457, whatever number of decimals the series shows.
    EXPECT_TRUE(FGrid.SetEditText(" 12.34567 "));
    ASSERT_EQ(s->Values.size(), 13u);
    EXPECT_DOUBLE_EQ(testkit::byCopy(s->Values.back().Value), 12.3457);
    EXPECT_EQ(s->Values.back().IsUserObs, 1);
    EXPECT_TRUE(FGrid.SetEditText("2"));
    EXPECT_EQ(s->UserObss.size(), 1u) << "the same period is overwritten";
    // An empty text stores nothing and leaves the grid out of adding mode; the 2 entered before
    // remains, and the editor gives it back without padded decimals.
    EXPECT_FALSE(FGrid.SetEditText(""));
    EXPECT_FALSE(FGrid.IsAdding());
    EXPECT_EQ(FGrid.GetEditText(2, row), "2");
}

TEST_F(GridModelTest, DeleteCellRemovesTheQuarterEndingInTheRowAndRestoreUndoes) {
    MonthlyWithQuarterly();
    FGrid.Bind(true);
    EXPECT_FALSE(FGrid.DeleteCell(3, 2)) << "February holds no quarter's end";
    EXPECT_EQ(FQuarterly->Values.size(), 8u);
    // Row 3 is March, where the first quarter ends, so this removes the value 10 and the list now
    // begins with the second quarter.
    ASSERT_TRUE(FGrid.DeleteCell(3, 3));
    ASSERT_EQ(FQuarterly->Values.size(), 7u);
    EXPECT_EQ(testkit::byCopy(FQuarterly->Values.front().VEndDate), D(2009, 6, 30));
    EXPECT_EQ(FGrid.GridStringValue(3, 3, nullptr), "");
    ASSERT_TRUE(FGrid.RestoreData(3, 3));
    ASSERT_EQ(FQuarterly->Values.size(), 8u);
    EXPECT_EQ(testkit::byCopy(FQuarterly->Values.front().Value), 10);
    // Restoring also leaves no user observation behind, so a later merge has nothing to apply
    // again.
    EXPECT_TRUE(FQuarterly->UserObss.empty());
}

TEST_F(GridModelTest, CopyOfOneSelectedSeriesGivesItsCellTabAndLineEnd) {
    auto a = GridSeries("A", F::ftMonthly, Months(2010, 1, {1, 2}));
    auto b = GridSeries("B", F::ftMonthly, Months(2010, 1, {3, 4}));
    auto c = GridSeries("C", F::ftMonthly, Months(2010, 1, {5, 6}));
    FGrid.SeriesList = {a.get(), b.get(), c.get()};
    FGrid.Bind(true);
    FGrid.SelectedSeriesList = {b.get()};
    // With a series selected the empty rectangle does not matter: the heading and all values are
    // copied, and each line ends in a tab and a line end.
    EXPECT_EQ(FGrid.CopyText({}), "B series\t\r\n3.00\t\r\n4.00\t\r\n");
    FGrid.SelectedSeriesList.clear();
    // Without a selection the rectangle decides, read as left, top, right, bottom: columns 2 to 3
    // and rows 1 to 2. No heading is added and no tab follows the last cell.
    EXPECT_EQ(FGrid.CopyText({2, 1, 3, 2}), "1.00\t3.00\r\n2.00\t4.00\r\n");
}

TEST_F(GridModelTest, LocateFindsTheNextShownValueAndWraps) {
    auto a = GridSeries("A", F::ftMonthly, Months(2010, 1, {1.5, 2, 1.5000000000001}));
    auto b = GridSeries("B", F::ftMonthly, Months(2010, 1, {0, 1.5, 3}));
    FGrid.SeriesList = {a.get(), b.get()};
    FGrid.Bind(true);
    int col = 0, row = 0;
    // The search includes its starting cell and goes row by row, left to right. Passing the found
    // column plus one therefore continues after a hit, even past the last column: from (4, 2) it
    // moves on to (2, 3).
    ASSERT_TRUE(FGrid.Locate(1.5, 2, 1, col, row));
    EXPECT_EQ(std::pair(col, row), std::pair(2, 1));
    ASSERT_TRUE(FGrid.Locate(1.5, 3, 1, col, row));
    EXPECT_EQ(std::pair(col, row), std::pair(3, 2));
    ASSERT_TRUE(FGrid.Locate(1.5, 3 + 1, 2, col, row)) << "after (3, 2); the shown value rounds to 1.50";
    EXPECT_EQ(std::pair(col, row), std::pair(2, 3));
    ASSERT_TRUE(FGrid.Locate(1.5, 3, 3, col, row)) << "wraps to the top";
    EXPECT_EQ(std::pair(col, row), std::pair(2, 1));
    // A value that is nowhere in the grid ends the search after the wrap instead of looping.
    EXPECT_FALSE(FGrid.Locate(7, 2, 1, col, row));
}

TEST_F(GridModelTest, StatisticsCoverTheLastObservationsEvenWhenFewer) {
    auto s = GridSeries("S", F::ftMonthly, Months(2010, 1, {1, 2, 3, 4, 1000}));
    FState.TFPeriodType = TZrKovraTimeFramePeriodType::ptLastObs;
    FState.LastObs = 24;
    FGrid.State = &FState;
    FGrid.SeriesList = {s.get()};
    FGrid.Bind(true);
    std::string desc, stats;
    ASSERT_TRUE(FGrid.StatisticsTexts(*s, desc, stats));
    EXPECT_EQ(desc, "Description:S series Idenitifier:S");
    // The mean is 1010 / 5 = 202. The squared deviations add up to 796,010, and dividing by 5 - 1
    // gives the variance 199,002.50.
    EXPECT_EQ(stats,
              "Sample:5 Minimum:1.00 Maximum:1,000.00 Median:3.00 Mean:202.00 Variance:199,002.50 "
              "Std Deviation:446.10");
    // No Bind follows this change: the statistics read the time frame from the state at the time
    // of the call.
    FState.LastObs = 2;
    ASSERT_TRUE(FGrid.StatisticsTexts(*s, desc, stats));
    EXPECT_EQ(stats.substr(0, 8), "Sample:2");
    EXPECT_EQ(KovraStatNumberText(std::nan("")), "      ");
    auto empty = GridSeries("E", F::ftMonthly);
    // A series without values returns false and clears the text left by the call before.
    EXPECT_FALSE(FGrid.StatisticsTexts(*empty, desc, stats));
    EXPECT_TRUE(stats.empty());
}

TEST_F(GridModelTest, AWeeklyConversionAnchorsOnItsWeekEndingDay) {
    // Weekdays 1 Sunday .. 7 Saturday; the conversion's index of Wednesday.
    int wednesday = -1;
    // The index is searched for and not written as a number, so the test does not depend on the
    // order in which the conversion counts its weekdays.
    for (int i = 0; i < 7 && wednesday < 0; ++i)
        if (WeekdayIndexToDayOfWeek(i) == KovraDayOfWeek(D(2010, 3, 3)))
            wednesday = i;
    ASSERT_GE(wednesday, 0);
    std::vector<int> fridays, wednesdays;
    for (int d = D(2010, 1, 1); d <= D(2010, 3, 5); d += 7) {
        fridays.push_back(d);
        // Two days before each Friday: 30 December 2009 to 3 March 2010.
        wednesdays.push_back(d - 2);
    }
    auto f = GridSeries("F", F::ftWeekly, Periods(F::ftWeekly, fridays, std::vector<double>(fridays.size(), 1)));
    auto w = Derive(*f, 5, F::ftWeekly, "W");
    w->ParamsData.SetADay(wednesday);
    w->Values = Periods(F::ftWeekly, wednesdays, std::vector<double>(wednesdays.size(), 2));
    w->SeriesInfo().Props.BeginDate = w->Values.front().VBeginDate;
    w->SeriesInfo().Props.EndDate = w->Values.back().VEndDate;
    // Beside the Friday series: both anchors, every Wednesday and Friday
    // from the first period's start (the Friday before holds nothing).
    FGrid.SeriesList = {f.get(), w.get()};
    FGrid.Bind(true);
    EXPECT_EQ(FGrid.WeekAnchor(f.get()), D(2010, 3, 5));
    EXPECT_EQ(FGrid.WeekAnchor(w.get()), D(2010, 3, 3));
    std::vector<int> both = fridays;
    both.insert(both.end(), wednesdays.begin(), wednesdays.end());
    // The week ending on Wednesday 30 December starts on Thursday 24 December, so Friday the 25th
    // lies inside the range and gets a row, while Wednesday the 23rd does not.
    both.push_back(D(2009, 12, 25));
    std::sort(both.begin(), both.end());
    EXPECT_EQ(GridDates(FGrid), both);
    // Alone, stored as ending on the Friday: its weeks end on Wednesdays, the
    // last one after the grid's end.
    w->SeriesInfo().Props.EndDate = D(2010, 3, 5);
    FGrid.SeriesList = {w.get()};
    FGrid.Bind(true);
    EXPECT_EQ(FGrid.WeekAnchor(w.get()), D(2010, 3, 3));
    ASSERT_FALSE(FGrid.DisplayDateList.empty());
    // The grid ends on Friday 5 March, and the Wednesday week that contains this day closes on 10
    // March, so a last row is needed there although the series has no value for it.
    EXPECT_EQ(FGrid.DisplayDateList.back().Date, D(2010, 3, 10));
    EXPECT_EQ(FGrid.DisplayDateList.front().Date, D(2009, 12, 30));
    EXPECT_EQ(testkit::byCopy(w->SeriesInfo().Props.EndDate), D(2010, 3, 5)) << "anchors stay in the grid";
}
