/*
 * Checks the grid model that shows and edits a custom indicator. A test builds an indicator with a
 * frequency and dated observations, points the model at it and calls Bind, which lays out one row
 * per period. It then sorts, edits, widens or hides rows through the model and reads back what is
 * shown; edited rows reach an indicator's own list through MergeInto. The day is fixed, since the
 * rows of an empty indicator are counted back from today.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kovra/calc/uZrKovraCustomDataGrid.h"
#include "kovra/core/ZrKovraDates.h"
#include "kovra/core/uZrKovraCustomCommon.h"
#include "testkit/Packed.h"

namespace kovra {
namespace {

using F = TZrKovraFreqType;
using S = TZrKovraDataGridSortType;

int day(int y, int m, int d) { return EncodeKovraDay(y, m, d); }

// Today is Wednesday 15 May 2024 for every test here.
class KovraCustomGrid : public ::testing::Test {
protected:
    void SetUp() override {
        SetKovraTodayForTesting([] { return EncodeKovraDay(2024, 5, 15); });
    }
    // The day comes from a global hook, so it has to be cleared here; otherwise the fixed day
    // would leak into later tests of the same process.
    void TearDown() override { SetKovraTodayForTesting(nullptr); }

    // DataList is filled before Update so that Update sees the observations. The model keeps a
    // pointer to the result, so a test holds it in a local variable while the model uses it.
    TZrKovraCustomIndicate indicate(F AFreq, std::vector<TZrKovraCustomObs> AObs) {
        TZrKovraCustomIndicate i;
        i.SetIndicateFreq(AFreq);
        i.DataList = std::move(AObs);
        i.Update();
        return i;
    }
    // Reads through DisplayCount and ShownRow, so the dates come in display order and without
    // hidden rows; one comparison checks sorting and filtering together.
    std::vector<int> dates(const TZrKovraCustomDataGridModel& AModel) {
        std::vector<int> out;
        for (int r = 0; r < AModel.DisplayCount(); ++r)
            out.push_back(AModel.ShownRow(r).Date);
        return out;
    }
};

TEST_F(KovraCustomGrid, AMonthlySampleHasEveryMonthAndHidingBlanksDropsTheEmptyOnes) {
    auto i = indicate(F::ftMonthly, {{std::uint16_t(day(2024, 1, 31)), 1.5}, {std::uint16_t(day(2024, 3, 31)), 2}});
    TZrKovraCustomDataGridModel m;
    m.Indicate = &i;
    m.Bind();
    EXPECT_EQ(dates(m), (std::vector<int>{day(2024, 1, 31), day(2024, 2, 29), day(2024, 3, 31)}));
    EXPECT_TRUE(m.ShownRow(1).IsBlank);
    EXPECT_EQ(m.EditText(0), "1.5");
    EXPECT_EQ(m.EditText(1), "");
    // Hiding works on the bound model without another Bind: the blank February drops out and March
    // moves up to row 1.
    m.SetIsShowBlank(false);
    EXPECT_EQ(dates(m), (std::vector<int>{day(2024, 1, 31), day(2024, 3, 31)}));
}

TEST_F(KovraCustomGrid, RowsStandOnThePeriodDatesOfTheFrequency) {
    // A weekly indicator: Fridays only; the Wednesday observation has no row.
    auto weekly = indicate(F::ftWeekly, {{std::uint16_t(day(2024, 5, 3)), 1}, {std::uint16_t(day(2024, 5, 15)), 2}});
    TZrKovraCustomDataGridModel m;
    m.Indicate = &weekly;
    m.Bind();
    // The next Friday, 17 May, lies after the last observation of 15 May, so the rows stop at the
    // 10th.
    EXPECT_EQ(dates(m), (std::vector<int>{day(2024, 5, 3), day(2024, 5, 10)}));
    // A yearly one lists the last year first after binding ...
    auto yearly = indicate(F::ftYearly, {{std::uint16_t(day(2021, 12, 31)), 1}, {std::uint16_t(day(2023, 12, 31)), 3}});
    m.Indicate = &yearly;
    m.Bind();
    EXPECT_EQ(dates(m), (std::vector<int>{day(2023, 12, 31), day(2022, 12, 31), day(2021, 12, 31)}));
    // ... and ascends once the sample is widened.
    m.Widen(TZrKovraCustomNewObsTFType::notLastObs, 1, 0, 0, 0);
    EXPECT_EQ(dates(m), (std::vector<int>{day(2021, 12, 31), day(2022, 12, 31), day(2023, 12, 31), day(2024, 12, 31)}));
    EXPECT_EQ(m.ShownRow(2).Value, 3);
}

TEST_F(KovraCustomGrid, ANewIndicatorGets24BlankPeriodsEndingWithTheCurrentOne) {
    struct Case {
        F freq;
        int first, last;
    } cases[] = {
        {F::ftMonthly, day(2022, 6, 30), day(2024, 5, 31)},
        {F::ftQuarterly, day(2018, 9, 30), day(2024, 6, 30)},
        {F::ftWeekly, day(2023, 12, 8), day(2024, 5, 17)},
        // The last working day at or before today.
        {F::ftDaily, day(2024, 4, 12), day(2024, 5, 15)},
    };
    // The 24 rows include the current period, so the first lies 23 periods back: 17 May less 161
    // days is 8 December 2023. The daily case counts Monday to Friday, from Friday 12 April to
    // Wednesday 15 May.
    for (const Case& c : cases) {
        auto i = indicate(c.freq, {});
        TZrKovraCustomDataGridModel m;
        m.Indicate = &i;
        m.Bind();
        ASSERT_EQ(m.DisplayCount(), 24) << int(c.freq);
        EXPECT_EQ(m.ShownRow(0).Date, c.first) << int(c.freq);
        EXPECT_EQ(m.ShownRow(23).Date, c.last) << int(c.freq);
        EXPECT_TRUE(m.ShownRow(23).IsBlank);
    }
    // Saturday 18 May 2024: the daily sample ends on Friday the 17th.
    EXPECT_EQ(TZrKovraCustomDataGridModel::PeriodEnd(F::ftDaily, day(2024, 5, 18)), day(2024, 5, 17));
}

TEST_F(KovraCustomGrid, EditsChangeAValueOnceAnEmptyTextBlanksItAndNoNumberChangesNothing) {
    auto i = indicate(F::ftMonthly, {{std::uint16_t(day(2024, 1, 31)), 1.5}});
    TZrKovraCustomDataGridModel m;
    m.Indicate = &i;
    int edits = 0;
    m.OnGridEditEvent = [&edits] { ++edits; };
    m.Bind();
    EXPECT_FALSE(m.SetEditText(0, "1.5"));
    // The last digit is finer than a double can hold near 1.5, so the text parses to the same
    // number and counts as no change.
    EXPECT_FALSE(m.SetEditText(0, "1.5000000000000001"));
    EXPECT_EQ(edits, 0);
    // Text that is no number keeps the value (a blank would drop the date
    // when the data is saved); only clearing the cell blanks it.
    for (const char* typed : {"abc", "1,5", "inf", "+-5"}) {
        EXPECT_FALSE(m.SetEditText(0, typed)) << typed;
        EXPECT_FALSE(m.ShownRow(0).IsBlank) << typed;
        EXPECT_EQ(m.ShownRow(0).Value, 1.5) << typed;
    }
    EXPECT_EQ(edits, 0);
    EXPECT_TRUE(m.SetEditText(0, " "));
    EXPECT_TRUE(m.ShownRow(0).IsBlank);
    EXPECT_FALSE(m.SetEditText(0, "abc"));
    EXPECT_FALSE(m.SetEditText(0, ""));
    EXPECT_TRUE(m.ShownRow(0).IsBlank);
    EXPECT_EQ(edits, 1);
    EXPECT_TRUE(m.SetEditText(0, " 2e3 "));
    EXPECT_EQ(m.ShownRow(0).Value, 2000);
    EXPECT_TRUE(m.SetEditText(0, ""));
    EXPECT_FALSE(m.DoDelete(0));
    EXPECT_TRUE(m.SetEditText(0, "-0.25"));
    EXPECT_TRUE(m.DoDelete(0));
    // One event came from the first blanking; 2e3, the second blanking, -0.25 and the delete add
    // four. Refused edits and the delete of a blank row add none.
    EXPECT_EQ(edits, 5);
    // A leading plus is the number's sign.
    EXPECT_TRUE(m.SetEditText(0, "+5"));
    EXPECT_FALSE(m.ShownRow(0).IsBlank);
    EXPECT_EQ(m.ShownRow(0).Value, 5);
}

TEST_F(KovraCustomGrid, SortingByValuePutsBlanksFirstAscendingAndHeaderClicksToggle) {
    auto i = indicate(F::ftMonthly, {{std::uint16_t(day(2024, 1, 31)), 5}, {std::uint16_t(day(2024, 3, 31)), -1}});
    TZrKovraCustomDataGridModel m;
    m.Indicate = &i;
    m.Bind();
    m.DoSortColumn(2, S::dgsAsc);
    // The blank February row sorts below -1. Descending order is the exact reverse, so the blank
    // then comes last.
    EXPECT_EQ(dates(m), (std::vector<int>{day(2024, 2, 29), day(2024, 3, 31), day(2024, 1, 31)}));
    m.HeaderClick(2);
    EXPECT_EQ(m.SortType(), S::dgsDesc);
    EXPECT_EQ(dates(m), (std::vector<int>{day(2024, 1, 31), day(2024, 3, 31), day(2024, 2, 29)}));
    m.HeaderClick(1);
    EXPECT_EQ(m.SortCol(), 1);
    EXPECT_EQ(m.SortType(), S::dgsDesc);
    m.HeaderClick(0);  // the number column does not sort
    EXPECT_EQ(m.SortCol(), 1);
}

TEST_F(KovraCustomGrid, WideningKeepsValuesAndARangeBackwardsChangesNothing) {
    auto i = indicate(F::ftMonthly, {{std::uint16_t(day(2024, 1, 31)), 5}, {std::uint16_t(day(2024, 2, 29)), 6}});
    TZrKovraCustomDataGridModel m;
    m.Indicate = &i;
    m.Bind();
    // The range starts in June 2024 and ends in January 2023; -1 reports the refusal and the rows
    // stay as Bind made them.
    EXPECT_EQ(m.Widen(TZrKovraCustomNewObsTFType::notObsBetween, 0, 0, day(2024, 6, 30), day(2023, 1, 31)), -1);
    EXPECT_EQ(dates(m), (std::vector<int>{day(2024, 1, 31), day(2024, 2, 29)}));
    EXPECT_EQ(m.Widen(TZrKovraCustomNewObsTFType::notBeforeObs, 0, 2, 0, 0), 0);
    EXPECT_EQ(m.DisplayCount(), 4);
    EXPECT_EQ(m.ShownRow(0).Date, day(2023, 11, 30));
    EXPECT_EQ(m.ShownRow(2).Value, 5);
    // The range begins inside the present sample, yet November 2023 stays: widening adds March and
    // April and cuts nothing, which gives six rows.
    m.Widen(TZrKovraCustomNewObsTFType::notObsBetween, 0, 0, day(2023, 12, 31), day(2024, 4, 30));
    EXPECT_EQ(m.DisplayCount(), 6);
    EXPECT_EQ(m.ShownRow(5).Date, day(2024, 4, 30));
}

TEST_F(KovraCustomGrid, SavingMergesTheRowsAndKeepsObservationsOffTheGrid) {
    // A weekly indicator with a Wednesday observation the grid has no row for.
    auto i = indicate(F::ftWeekly, {{std::uint16_t(day(2024, 5, 3)), 1},
                                    {std::uint16_t(day(2024, 5, 8)), 9},
                                    {std::uint16_t(day(2024, 5, 10)), 2}});
    TZrKovraCustomDataGridModel m;
    m.Indicate = &i;
    m.Bind();
    ASSERT_EQ(dates(m), (std::vector<int>{day(2024, 5, 3), day(2024, 5, 10)}));
    m.SetEditText(0, "");    // blanked: its date goes
    m.SetEditText(1, "20");  // set
    m.MergeInto(i);
    // Three observations become two: 3 May is dropped, 8 May has no row and passes through
    // untouched, and 10 May takes 20.
    ASSERT_EQ(i.DataList.size(), 2u);
    EXPECT_EQ(i.DataList[0].Date, day(2024, 5, 8));
    EXPECT_EQ(testkit::byCopy(i.DataList[0].Value), 9);
    EXPECT_EQ(i.DataList[1].Date, day(2024, 5, 10));
    EXPECT_EQ(testkit::byCopy(i.DataList[1].Value), 20);
}

}  // namespace
}  // namespace kovra
