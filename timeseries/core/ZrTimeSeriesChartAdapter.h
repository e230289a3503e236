#pragma once

#include <memory>
#include <string>
#include <vector>

#include "timeseries/core/ZrTimeSeriesContext.h"

#include "kovra/chart/ZrKovraChart.h"
#include "platform/thread/ThreadAffinity.h"

namespace kovra {
class TZrKovraChartControl;
}  // namespace kovra

// Turns rows of the time-series grid into series of the economic
// database's chart: one series per (row, security) pair with a point per
// report period, laid out one sub-chart per indicator or per security, the
// left-axis titles kept in step. Main thread only (a platform::ThreadAffinity
// checks); Qt-free.
namespace timeseries {

class TZrTimeSeriesGrid;

enum class TZrTimeSeriesGraphSchema : std::uint8_t { gsIndictor, gsSecurity };

struct TTimeSeriesBinder {
    kovra::TZrKovraSeries* Series = nullptr;
    TZrSeriesItem* Item = nullptr;
    TZrSecurityItem* Security = nullptr;
    bool Placed = false;
    // A series bound but in no sub-chart (more securities than sub-charts).
    std::unique_ptr<kovra::TZrKovraSeries> Held;
};

// The longest left-axis title, in code page 936 bytes.
inline constexpr std::size_t kAxisTitleBytes = 60;

class TZrTimeSeriesChartAdapter {
public:
    TZrTimeSeriesChartAdapter(kovra::TZrKovraChartControl& AChart, TZrTimeSeriesGrid& AGrid);

    void BindNew();
    void ApplyIndictorSchema();
    void ApplySecuritySchema();
    void AddOneNodeToChart(int ARowIndex, int ASubChartIndex);
    void AddOneSeriesWithAllStock(int ARowIndex, int ASubChartIndex);
    void AddOneSeriesWithOneStock(int ARowIndex);
    void BindOneSeriesToGraph(TZrSeriesItem* AItem);
    void ChangeChartType();
    int FindLeastSeriesChart() const;
    // Removes the series of indicator-list row ARowIndex.
    void DeleteOneSeries(int ARowIndex);
    void DeleteOneSecurity(int ASecurityIndex);
    // Fills the series of row ARowIndex again after its unit changed.
    void ChangeOneSeriesUnit(int ARowIndex);
    void RefillGraphSeriesValue();
    void ClearBinderList() { FBinderList.clear(); }
    const std::vector<std::unique_ptr<TTimeSeriesBinder>>& BinderList() const { return FBinderList; }

    // The series caption of a row for a security (null: without one).
    std::string SeriesCaption(const TZrSeriesItem& AItem, const TZrSecurityItem* ASecurity) const;
    // The left-axis title of a sub-chart (UTF-8) and its changes.
    std::string AxisTitle(int ASubChart) const;
    void SetAxisTitle(int ASubChart, const std::string& AText);
    void AddNameToTitle(int ASubChart, const std::string& AName);
    void RemoveNameFromTitle(int ASubChart, const std::string& AName);
    void TitleBySecurity();

    TZrTimeSeriesGraphSchema GraphSchema = TZrTimeSeriesGraphSchema::gsIndictor;
    bool IsUserEdited = false;

private:
    TQueryContext& Context() const;
    void Reset();
    void Repaint();
    int SubChartCount() const;
    kovra::TZrKovraSubChart& SubChart(int AIndex) const;
    // Creates, fills and places one series.
    void CreateSeries(int ARowIndex, int ASecurityIndex, int ASubChart);
    void FillSeries(kovra::TZrKovraSeries& ASeries, int ARowIndex, int ASecurityIndex) const;
    void MoveSeries(TTimeSeriesBinder& ABinder, int ASubChart);
    void DeleteBindersOf(const kovra::TZrKovraSeries* ASeries);

    kovra::TZrKovraChartControl& FChart;
    TZrTimeSeriesGrid& FGrid;
    std::vector<std::unique_ptr<TTimeSeriesBinder>> FBinderList;
    platform::ThreadAffinity FThread;
};

// The first and last day numbers of a quarter's period; throws
// Exception("Invalid Quarter value:%d").
void QuarterPeriodDays(int AYear, int AQuarter, int& ABegin, int& AEnd);

}  // namespace timeseries
