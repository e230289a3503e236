/*
 * Builds small grids and one chart frame in memory. A test calls one or more filling methods; each
 * makes its series, passes them to own, which sets how they are shown, keeps them and lists them
 * in the grid, and then binds the grid to the longer list. Filling adds to what is already there,
 * so a test that wants a single kind of grid needs a new fixture. The chart is filled once in the
 * constructor and shares no series with the grid.
 */
#pragma once

// Grids for the export's tests and its files for the outside readers: a
// monthly series of 2010 (a missing February, a March beyond 1E30) with a
// quarterly series derived from it, a yearly, a weekly and a one-cell grid,
// and a frame whose chart shows two lines.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "kovra/calc/tests/CalcTestKit.h"
#include "kovra/calc/uZrKovraGridModel.h"
#include "kovra/chart/tests/ChartControlFixture.h"
#include "kovra/ui/tests/KovraTestFrame.h"

namespace kovra {

struct TKovraExportFixture {
    TZrKovraState State;
    TZrKovraGridModel Grid;
    TKovraTestFrame Frame;
    // Grid.SeriesList holds plain pointers to these objects, so a series has to stay here while
    // the grid lists it.
    std::vector<std::unique_ptr<TZrKovraWorkfileSeries>> Owned;

    TKovraExportFixture() {
        Grid.State = &State;
        FixtureAddSeries(*Frame.Chart.Chart, 0, FixtureMonthly({1, 3, 2, 5, 4, 6}), "CPI");
        FixtureAddSeries(*Frame.Chart.Chart, 0, FixtureMonthly({2, 2, 3, 3, 4, 5}), "GDP");
        Frame.Chart.Chart->PrepareSeries();
        Frame.Chart.Width = 400;
        Frame.Chart.Height = 300;
    }

    // The returned reference points to the series itself and not into the vector, so it stays
    // valid when later calls make Owned grow. MonthlyAndQuarterly relies on this when it derives
    // from cpi.
    TZrKovraWorkfileSeries& own(std::unique_ptr<TZrKovraWorkfileSeries> ASeries, TZrKovraDataFormatType AFormat,
                                int ADecimals) {
        TKovraTreeNodeProps4& p = ASeries->SeriesInfo().Props;
        p.DataFormat = static_cast<std::uint8_t>(AFormat);
        p.Decimals = static_cast<std::uint8_t>(ADecimals);
        SetFieldText(p._Unit, "%");
        Owned.push_back(std::move(ASeries));
        Grid.SeriesList.push_back(Owned.back().get());
        return *Owned.back();
    }

    void MonthlyAndQuarterly() {
        std::vector<double> values;
        for (int i = 0; i < 12; ++i)
            values.push_back(100 + i / 2.0);
        // The fifth decimal makes rounding visible: kept to four decimals this is 100.1235, shown
        // with two it is 100.12.
        values[0] = 100.12346;
        values[1] = std::nan("");
        values[2] = 1e31;
        TZrKovraWorkfileSeries& cpi =
            own(testing::MakeSeries("CPI", testing::F::ftMonthly, testing::Months(2010, 1, values)),
                TZrKovraDataFormatType::dftFixed, 2);
        auto gdp = testing::Derive(cpi, 1, testing::F::ftQuarterly, "GDP");
        std::vector<int> ends;
        for (int q = 1; q <= 4; ++q)
            ends.push_back(QuarterEndDate(2010, q));
        // The derived series gets its values by hand, so the expected numbers need no conversion
        // from the months. The first period ends on 31 March, which puts 1234.5 beside March; the
        // begin and end dates below must follow the new values.
        gdp->Values = testing::Periods(testing::F::ftQuarterly, ends, {1234.5, 2345.5, 3456.5, 4567.5});
        gdp->SeriesInfo().Props.BeginDate = gdp->Values.front().VBeginDate;
        gdp->SeriesInfo().Props.EndDate = gdp->Values.back().VEndDate;
        SetFieldText(gdp->SeriesInfo().Description, "GDP series");
        own(std::move(gdp), TZrKovraDataFormatType::dftScientific, 3);
        Grid.Bind(true);
    }

    // More monthly series of 2010 beside the first ones.
    void AddSeries(int ACount) {
        // S0 holds 10 in all twelve months, S1 holds 11, and so on.
        for (int i = 0; i < ACount; ++i)
            own(testing::MakeSeries("S" + std::to_string(i), testing::F::ftMonthly,
                                    testing::Months(2010, 1, std::vector<double>(12, 10.0 + i))),
                TZrKovraDataFormatType::dftFixed, 2);
        Grid.Bind(true);
    }

    void Yearly() {
        const std::vector<int> ends = {testing::D(2008, 12, 31), testing::D(2009, 12, 31), testing::D(2010, 12, 31)};
        own(testing::MakeSeries("Y", testing::F::ftYearly, testing::Periods(testing::F::ftYearly, ends, {1, 2, 3})),
            TZrKovraDataFormatType::dftFixed, 2);
        Grid.Bind(true);
    }

    // Fridays from 1 January 2010.
    void Weekly() {
        std::vector<int> ends;
        // Six dates a week apart, the last one 5 February.
        for (int i = 0; i < 6; ++i)
            ends.push_back(testing::D(2010, 1, 1) + 7 * i);
        own(testing::MakeSeries("W", testing::F::ftWeekly,
                                testing::Periods(testing::F::ftWeekly, ends, {1, 2, 3, 4, 5, 6})),
            TZrKovraDataFormatType::dftFixed, 2);
        Grid.Bind(true);
    }

    void OneObservation() {
        own(testing::MakeSeries("CPI", testing::F::ftMonthly, testing::Months(2010, 1, {100.123})),
            TZrKovraDataFormatType::dftFixed, 2);
        Grid.Bind(true);
    }
};

}  // namespace kovra
