#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kovra/calc/ZrKovraCalcOps.h"
#include "kovra/calc/ZrKovraRecords.h"

namespace core::log {
class TZrBaseLog;
}

// A series of a work file: fetched from the database or derived from another
// series of the work file by one of 51 operations, with the user's own
// observations laid over it and the record that stores it in work files and
// series files (layouts 1 to 7). Lives on the thread of its work file.
namespace kovra {

class TZrKovraWorkfileSeries;
using TZrKovraSeriesList = std::vector<TZrKovraWorkfileSeries*>;

// A fresh random GUID (version 4).
TZrKovraGUID NewKovraGUID();

class TZrKovraWorkfileSeries {
public:
    TZrKovraWorkfileSeries();
    TZrKovraWorkfileSeries(const TZrKovraWorkfileSeries&) = delete;
    TZrKovraWorkfileSeries& operator=(const TZrKovraWorkfileSeries&) = delete;

    // Observations ascending by VEndDate, one per date.
    TKovraObsList Values;
    bool IsDerived = false;
    TZrKovraWorkfileSeries* RefSeries = nullptr;  // not owned
    std::int32_t FuncIndex = -1;
    std::uint16_t DerivedLevel = 0;
    std::vector<TKovraPeriodGroup> PeriodGroupList;  // SourceObs and Members index RefSeries->Values
    bool IsDelReserved = false;
    TZrKovraGUID GUID{};
    TZrKovraGUID RefGUID{};
    TZrKovraSeriesList* ParentList = nullptr;  // the work file's series; not owned
    std::vector<TZrKovraUserObs> UserObss;
    std::vector<TZrKovraUserObs> UndoUserObss;
    std::string UserNote;  // UTF-8
    int Level = 0;
    TZrKovraSeriesList* VisibleSeriesList = nullptr;  // not owned
    bool VisibleInExcel = true;
    bool IsBindRef = false;
    bool IsUpdateUI = false;
    bool IsCalced = false;
    std::unique_ptr<TZrKovraSeriesInfo5> POrigSeriesInfo;
    TZrKovraParamsData ParamsData;
    // Where Calc reports a series it cannot compute; the economic database's
    // day log when unset.
    core::log::TZrBaseLog* Log = nullptr;

    // The information block, made zero-filled when absent.
    TZrKovraSeriesInfo5& SeriesInfo();
    // The node properties, or null without an information block.
    const TKovraTreeNodeProps4* Props() const;

    void ClearValues() { Values.clear(); }
    bool IsBlankSeries() const;

    // Layout 7. A derived series with a bound reference saves its GUID as RefGUID.
    void SaveToStream(std::string& AStream);
    // The readers consume one record at `at` and advance it. A damaged
    // record (early end, negative or oversized note length or count) throws
    // EReadError and leaves the series as it was.
    void LoadFromStreamV_1(std::string_view AStream, std::size_t& at);
    void LoadFromStreamV_2(std::string_view AStream, std::size_t& at);
    void LoadFromStreamV_3(std::string_view AStream, std::size_t& at);
    void LoadFromStreamV_4(std::string_view AStream, std::size_t& at);
    void LoadFromStreamV_5(std::string_view AStream, std::size_t& at);
    void LoadFromStreamV_6(std::string_view AStream, std::size_t& at);
    void LoadFromStreamV_7(std::string_view AStream, std::size_t& at);
    // The reader of a container version: 1 to 6 their layouts, any other 7.
    void LoadFromStreamVersion(int AVersion, std::string_view AStream, std::size_t& at);

    void MergeUserObs();

    // Operations (FuncIndex) and their names.
    void Calc(bool AIsClearPeriodGroupList);
    std::string OperName() const;
    std::string ExtName() const;
    std::string ReplaceExprMacro(int ANumberFrom, std::string_view AExpr) const;
    void GetRelatedSeries(TZrKovraSeriesList& AList) const;
    TZrKovraWorkfileSeries* FindSeriesByIdentity(std::string_view AIdentity) const;

    // Frequency conversions: the periods a conversion leaves behind and the
    // target range it writes (by FuncIndex 0..7; false where the parameters
    // allow no range).
    void ClearPeriodGroupList() { PeriodGroupList.clear(); }
    bool SetConversionRange();
    // The range rules over the reference's BeginDate and EndDate, written
    // into this series' own.
    bool GetAnnualRange(bool AUseIncomplete);
    bool GetYearlyRange(int AMonth, bool AUseIncomplete);
    bool GetSemiAnnualRange(int AMonth, bool AUseIncomplete);
    bool GetQuarterlyRange(int AMonth, bool AUseIncomplete);
    bool GetMonthlyRange(bool AUseIncomplete);
    bool GetWeeklyRange(int ADay, bool AUseIncomplete);

    // Statistics over Values[AFrom..ATo] for the grid.
    int RangeCount(int AFrom, int ATo) const { return ATo - AFrom + 1; }
    double RangeMin(int AFrom, int ATo) const;
    double RangeMax(int AFrom, int ATo) const;
    double RangeMean(int AFrom, int ATo) const;
    double RangeMedian(int AFrom, int ATo) const;
    double RangeVariance(int AFrom, int ATo) const;
    double RangeStdDev(int AFrom, int ATo) const;

private:
    struct TLoaded;
    void loadOld(int ALayout, std::string_view AStream, std::size_t& at);
    void commit(TLoaded&& ALoaded);
    bool applyRange(bool (*ARule)(int, int, int, bool, int&, int&), int AIndex, bool AUseIncomplete);
    void report(const std::string& AText) const;
};

// Operation names by index (empty outside 0..50); ExtNameOf follows the
// interface language.
std::string OperNameOf(int AFuncIndex);
std::string ExtNameOf(int AFuncIndex);

void MergeUserObsOfList(const TZrKovraSeriesList& AList);
TZrKovraWorkfileSeries* HigherFrequencySeries(TZrKovraWorkfileSeries* ACurrent, TZrKovraWorkfileSeries* ACandidate);
double DerivedLevelSortKey(const TZrKovraSeriesList& AList, int AIndex);

// Recalculates derived series of a work file in ascending DerivedLevel:
// each that is not yet computed in this pass is calculated and merged with
// its user observations. A weekly series keeps its conversion periods when
// the request's most frequent series is weekly too.
void RecalculateWorkfileSeries(TZrKovraSeriesList ADerived, TZrKovraSeriesList* AParentList,
                               TZrKovraSeriesList* AVisibleList, const TZrKovraWorkfileSeries* AMostFrequent = nullptr);

}  // namespace kovra
