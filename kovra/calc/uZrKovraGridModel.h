#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "kovra/calc/uZrKovraSeriesCalc.h"
#include "kovra/core/ZrKovraProfile.h"

// The data grid's model, free of any widget: the display dates of the shown
// series at the frequency of the highest one (lower frequencies bracketed
// over their periods), the two layouts, the cell texts, the time frame, the
// editing of observations, copying, locating and the statistics line. The
// grid widget paints what this model answers.
namespace kovra {

enum class TZrKovraDataSequence : std::uint8_t { dsNone, dsTop, dsMiddle, dsBottom, dsTopBottom };

struct TZrKovraDataGridAffix {
    double Value = 0;
    const TZrKovraOneData* Data = nullptr;
    TZrKovraDataSequence DataSequence = TZrKovraDataSequence::dsNone;
};

struct TKovraDisplayDate {
    TKovraDay Date = 0;
    std::uint8_t Blank = 0;
};

// A rectangle of grid cells, inclusive.
struct TKovraCellRect {
    int Left = 0, Top = 0, Right = -1, Bottom = -1;
};

class TZrKovraGridModel {
public:
    // The shown series, not owned.
    TZrKovraSeriesList SeriesList;
    TZrKovraSeriesList SelectedSeriesList;
    std::vector<TKovraDisplayDate> DisplayDateList;
    TZrKovraDGDisplayMode DisplayMode = TZrKovraDGDisplayMode::dmIndication;
    TZrKovraSortMode SortMode = TZrKovraSortMode::smAsc;
    bool IsHideBlank = false;
    bool ReserveSeriesInfo = false;
    int DateFormatIndex = 0;
    TKovraDay StartDate = 0, EndDate = 0;
    TZrKovraWorkfileSeries* HighestFrequencySeries = nullptr;
    // The time frame; null admits every date. Not owned.
    TZrKovraState* State = nullptr;

    void ClearSeriesList();
    // Rebuilds groups, span and date list when AIsNeedBuild, then the
    // visible-date mapping.
    void Bind(bool AIsNeedBuild);

    int RowCount() const;
    int ColCount() const;
    // The first column holding dates in dmDates (10 with the properties, else 2).
    int FirstDateColumn() const { return ReserveSeriesInfo ? 10 : 2; }
    int VisibleDateCount() const;
    // The 1-based display date at a dmIndication row (dmDates callers pass column - 1).
    int Row2StdRow(int ARow) const;
    // The grid position (row in dmIndication, column in dmDates) of a 1-based display date index.
    int StdRowToPosition(int AStdRow) const;

    // ACol is a dmIndication series column: series index ACol - 2.
    bool GridDataValue(int ACol, int AStdRow, TZrKovraDataGridAffix& AAffix) const;
    double GridDataDisplayValue(int ACol, const TZrKovraDataGridAffix& AAffix) const;
    // Series index and display date of a value cell of the current layout.
    bool CellSeries(int ACol, int ARow, int& ASeries, int& AStdRow) const;
    bool CellValue(int ACol, int ARow, TZrKovraDataGridAffix& AAffix) const;
    std::string GridStringValue(int ACol, int ARow, const TExportTitleOption3* ATitleOption) const;
    int GridDateValue(int ACol, int ARow) const;
    std::string DisplayDateText(int AStdRow) const;
    // The format the date cells are shown in: the long date format of the
    // highest frequency.
    std::string DateFormatText() const;
    TZrKovraFreqType HighestFrequency() const;
    bool CheckHasData() const;
    // The anchor of a weekly series: the day its weeks end on in this grid.
    int WeekAnchor(const TZrKovraWorkfileSeries* ASeries) const;
    const std::vector<std::vector<TZrKovraWorkfileSeries*>>& SeriesGroups() const { return FGroups; }

    // The period of a display date: the day after the previous date to the date.
    bool DisplayPeriod(int AStdRow, int& AFirst, int& ALast) const;

    // Editing. NewObservation opens an addition after the series' last
    // observation and answers the cell to edit; EditCell the cell's own.
    bool NewObservation(TZrKovraWorkfileSeries* ASeries, int& ACol, int& ARow);
    bool CanEditCell(int ACol, int ARow) const;
    bool EditCell(int ACol, int ARow);
    // The editor's text: empty ends the addition; a number is stored with
    // four decimals; anything else changes nothing (false).
    bool SetEditText(std::string_view AText);
    std::string GetEditText(int ACol, int ARow) const;
    bool DeleteCell(int ACol, int ARow);
    bool RestoreData(int ACol, int ARow);
    bool IsAdding() const { return FAddLast != 0; }
    TZrKovraWorkfileSeries* EditSeries() const { return FEditSeries; }

    // Moves a series from one place of the list to another (the drag of a
    // series header); false when either place is outside the list.
    bool MoveSeries(int AFrom, int ATo);

    // The clipboard text of the selected series, or of ASelection when none.
    std::string CopyText(const TKovraCellRect& ASelection) const;
    // The next cell from (ACol, ARow) on, row by row, displaying AValue;
    // wraps to the top once.
    bool Locate(double AValue, int ACol, int ARow, int& AFoundCol, int& AFoundRow) const;

    // Observation indexes the statistics cover; false when none.
    bool StatisticsRange(const TZrKovraWorkfileSeries& ASeries, int& AFrom, int& ATo) const;
    // The two statistics lines; false (both empty) when the range is invalid.
    bool StatisticsTexts(const TZrKovraWorkfileSeries& ASeries, std::string& ADesc, std::string& AStats) const;

private:
    void buildGroups();
    void buildSpan();
    void buildDisplayDates();
    void buildWeeklyDates(std::vector<TKovraDay>& AOut);
    void trimLastN(std::vector<TKovraDay>& ADates) const;
    void buildVisibleMap();
    void refreshAfterEdit();
    bool admits(int ADate) const;
    const std::vector<TZrKovraWorkfileSeries*>* groupOf(const TZrKovraWorkfileSeries* ASeries) const;
    bool lookup(const TZrKovraWorkfileSeries& ASeries, int AStdRow, TZrKovraDataGridAffix& AAffix) const;
    void setTargetPeriod(int AFirst, int ALast);

    std::vector<std::vector<TZrKovraWorkfileSeries*>> FGroups;
    std::vector<int> FVisible;  // display-date indexes when blanks are hidden
    std::map<const TZrKovraWorkfileSeries*, int> FWeekAnchors;
    bool FDateListChanged = false;
    // Editing state: the series, operation and target period; the period being added.
    TZrKovraWorkfileSeries* FEditSeries = nullptr;
    int FTargetFirst = 0, FTargetLast = 0;
    int FAddFirst = 0, FAddLast = 0;
};

// The from date a time frame dialog proposes for a grid whose last date is
// ALast: the day before the first of ALast's month five years earlier.
int KovraTimeFramePresetFrom(int ALast);

// The statistics number text: "###,###,###,##0.00", six blanks when not a number.
std::string KovraStatNumberText(double AValue);

}  // namespace kovra
