#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "kovra/core/ZrKovraCommon.h"

// The editing model of one user indicator's observations: one row per
// period of its frequency over a sample of dates, values typed or blanked
// row by row, blank periods shown or hidden, rows sorted by date or value,
// the sample widened, and the rows merged back into the indicator. The
// grid widget only shows and forwards. Qt-free; main thread.
namespace kovra {

class TZrKovraCustomIndicate;

struct TZrKovraDisplayRow {
    std::uint16_t Date = 0;
    double Value = 0;
    bool IsBlank = true;
};

enum class TZrKovraDataGridSortType : std::uint8_t { dgsNone, dgsAsc, dgsDesc };

class TZrKovraCustomDataGridModel {
public:
    TZrKovraCustomIndicate* Indicate = nullptr;  // not owned
    std::string TableName;
    // Raised once for every value changed or blanked.
    std::function<void()> OnGridEditEvent;

    // The period dates of [AFrom, ATo] in the order the sample lists them
    // (yearly ones from the last year down).
    static std::vector<std::uint16_t> PeriodDates(TZrKovraFreqType AFreq, int AFrom, int ATo);
    // The end of the period that holds AToday (a daily indicator's: the
    // last working day at or before it).
    static int PeriodEnd(TZrKovraFreqType AFreq, int AToday);

    // Builds the sample and its rows for Indicate.
    void Bind();
    bool HasSample() const { return FStartDate <= FEndDate; }
    std::uint16_t StartDate() const { return FStartDate; }
    std::uint16_t EndDate() const { return FEndDate; }
    const std::vector<TZrKovraDisplayRow>& DisplayDateList() const { return FRows; }

    // The rows shown (all, or those with a value while blanks are hidden).
    int DisplayCount() const { return static_cast<int>(FShown.size()); }
    const TZrKovraDisplayRow& ShownRow(int AIndex) const { return FRows.at(FShown.at(AIndex)); }
    bool IsShowBlank() const { return FIsShowBlank; }
    void SetIsShowBlank(bool AValue);

    // The editor's text of a shown row: empty for a blank one.
    std::string EditText(int AIndex) const;
    // A number sets the value (no change within a relative 1e-12), anything
    // else blanks it; true when it changed.
    bool SetEditText(int AIndex, std::string_view AText);
    // Blanks a shown row's value; true when it had one.
    bool DoDelete(int AIndex);

    TZrKovraDataGridSortType SortType() const { return FSortType; }
    int SortCol() const { return FSortCol; }
    // 1 date, 2 value; blank rows are smaller than any value.
    void DoSortColumn(int ACol, TZrKovraDataGridSortType ASortType);
    // A click on a header column: the same column toggles, another sorts descending.
    void HeaderClick(int ACol);

    // Widens the sample to [AFrom, ATo], keeping the values, then sorts by
    // date ascending.
    void Rebuild(int AFrom, int ATo);
    // The expansion dialog's answer; the shown row to go to, or -1.
    int Widen(TZrKovraCustomNewObsTFType AType, int ALast, int ABefore, int AFrom, int ATo);

    // Writes the rows into AIndicate's observations: a row with a value sets
    // its date, a blank row removes its date, observations on dates without
    // a row stay.
    void MergeInto(TZrKovraCustomIndicate& AIndicate) const;

private:
    void generate(int AFrom, int ATo);
    void fill();

    std::vector<TZrKovraDisplayRow> FRows;
    std::vector<int> FShown;
    TZrKovraDataGridSortType FSortType = TZrKovraDataGridSortType::dgsNone;
    int FSortCol = -1;
    std::uint16_t FStartDate = 0xFFFF, FEndDate = 0;
    bool FIsShowBlank = true;
};

}  // namespace kovra
