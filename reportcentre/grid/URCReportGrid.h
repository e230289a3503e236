#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/contracts/ZrTypes.h"
#include "platform/msgwin/WeakRef.h"
#include "platform/thread/ThreadAffinity.h"
#include "reportcentre/grid/ReportGrid.h"

// The report-centre grid: the report grid with its data command and the
// owner's download hooks, the current row's security code, link, custom and
// memo-URL cells, an initial sort column, width fitting with limits and a
// stretch-to-width mode, wheel paging and copies of the selected rows; and
// the detail grid that lists the current row as name and value pairs.
// Qt-free; main thread only (platform::ThreadAffinity, kept by the report
// grid), except where a member says otherwise.
namespace reportcentre {

enum TZrURCFitColumnType { fctNormal, fctFitData };

// A mouse button's release as the handlers get it: the button, the shift
// state (keys and the buttons still held) and the client point.
enum TURCMouseButton { mbLeft, mbRight, mbMiddle };
struct TURCMouseRelease {
    TURCMouseButton Button = mbLeft;
    TShiftState Shift = 0;
    int X = 0;
    int Y = 0;
};

// A request thread of the grid's owner that works for the grid.
class IURCGridThread {
public:
    virtual ~IURCGridThread() = default;
    // Asks the thread to stop; it must not reach the grid afterwards.
    virtual void Stop() = 0;
};
using TURCThreadList = std::vector<std::shared_ptr<IURCGridThread>>;

class TZrURCReportGrid : public TZrReportGrid {
public:
    TZrURCReportGrid();
    // Raises OnStopGridThread with the threads still listed and returns:
    // the threads hold only the weak handle, which is void from here on.
    ~TZrURCReportGrid() override;

    std::string CMD;
    int SortColumnIndex = 0;
    TZrURCFitColumnType FitColumnType = fctNormal;
    int MaxColumnWidth = 300, MaxEnColumnWidth = 300, MinColumnWidth = 80, MinEnColumnWidth = 100;
    bool AutoWidth = false;
    bool isHeaderWrap = false;
    // The grid's client width in pixels (the view keeps it current).
    int ClientWidth = 0;

    std::function<void(TZrURCReportGrid&)> OnDownloadData;
    std::function<void(TZrURCReportGrid&)> OnAfterFillData;
    std::function<void(TZrURCReportGrid&)> OnZelmCodeChanged;
    std::function<void(TZrURCReportGrid&)> OnMouseWheel;
    std::function<void(TZrURCReportGrid&)> OnDblClick;
    std::function<void(const std::string& AValue)> OnCustomClick;
    // The memo command, as UTF-8 (the request converts it to code page 936).
    std::function<void(TZrURCReportGrid&, const std::string& ACMD)> OnLoadMemo;
    std::function<void(TURCThreadList& AThreads)> OnStopGridThread;
    // Opens a web address (only http and https get here).
    std::function<void(const std::string& AUrl)> OnOpenUrl;
    // A left-button release over a scrolling column; then, for every
    // release, the control's own OnMouseUp.
    std::function<void(TZrURCReportGrid&, const TURCMouseRelease& ARelease)> OnURCMouseUp;
    std::function<void(TZrURCReportGrid&, const TURCMouseRelease& ARelease)> OnMouseUp;
    // Shows the memo pop-up under the cell (empty, to be filled by a load).
    std::function<void(int ACol, int ARow)> OnShowMemoPopup;

    const std::string& CurrentZelmCode() const { return FCurrentZelmCode; }
    platform::WeakRef<TZrURCReportGrid> WeakHandle() const { return FWeak.ref(); }

    void LoadData();
    void PrepareEmptyGrid();
    void Bind() override;
    // The platform grid's cell choice: moves the current cell and refreshes
    // the current code.
    void SelectCell(int ACol, int ARow);
    void SetColumnFittableWidth() override;
    bool CaptionsWrapped() const override { return isHeaderWrap; }
    // The height a caption takes word-wrapped in a width (the view hands the
    // canvas' measure).
    std::function<int(const gfx::Font& AFont, std::string_view AText, int AWidth)> WrappedTextHeight;
    // With isHeaderWrap: the caption row grows to whole default rows so that
    // the tallest wrapped caption fits; otherwise it keeps the default.
    void UpdateCaptionHeight();

    // --- cells -------------------------------------------------------------
    static std::string GetValueStrByColumnType(TPelmoDataType AType, const screener::broker::TPelmoValue* AValue);
    std::string GetColumnValueStr(const TPelmoReportColumn* ACol, int ARowNo) const;
    const screener::broker::TPelmoValue* GetReportColumnObject(const TPelmoReportColumn* ACol, int ARowNo) const;
    // By column over all bands (the sequence column counts as 0).
    std::string Values(int ACol, int ARow) const;
    // By visible grid column.
    std::string VisibleValues(int ACol, int ARow) const;
    const screener::broker::TPelmoValue* Objects(int ACol, int ARow) const;
    // The report's strict reads of report column ACol at grid row ARow (no
    // row mapping): a cell outside the report, or a type without the value,
    // is logged and reads empty (nullopt).
    std::string GetValueAsString(int ACol, int ARow) const;
    std::optional<double> GetValueAsFloat(int ACol, int ARow) const;

    // --- interaction -----------------------------------------------------
    // A left press on a cell (after the report grid's own handling).
    void LeftPress(int ACol, int ARow);
    // One wheel step; the current row moves by ADelta rows first.
    void MouseWheel(int ADelta);
    // A button released over grid column ACol (-1 for none, as at the end
    // of a width drag): OnURCMouseUp for the left button over a scrolling
    // column, then OnMouseUp. Handler errors are logged.
    void MouseRelease(int ACol, const TURCMouseRelease& ARelease);
    // The caption the hint shows over a caption cell (fctFitData only):
    // the column's whole caption; empty for none.
    std::string CaptionHint(int ACol, int ARow) const;
    std::string DoDataCopy() const;

    // --- threads (any thread may delete) -----------------------------------
    void AddAThread(std::shared_ptr<IURCGridThread> AThread);
    void DeleteAThread(const IURCGridThread* AThread);
    std::size_t ThreadCount() const;
    void StopGridThreads();

    // The one check of what a cell's or a script's link may open: the text
    // without the blanks and control characters around it, when that is a
    // web address (core::url::IsWebAddress); none otherwise. What is checked
    // is what is opened.
    static std::optional<std::string> WebAddressOf(std::string_view AText);

private:
    void RefreshZelmCode();
    std::string RowText(int ARow) const;

    std::string FCurrentZelmCode;
    bool FIsScrollToBottom = false;
    bool FDestroying = false;
    mutable std::mutex FThreadListLock;
    TURCThreadList FThreadList;
    platform::WeakFactory<TZrURCReportGrid> FWeak{this};
};

// The current row of a report-centre grid as name and value rows; its two
// column widths and current row are the drawing-grid state the other grids
// keep too.
class TZrURCDetailGrid : private widgets::TZrDrawGridState {
public:
    TZrURCDetailGrid() : TZrDrawGridState(1, 1) { ColWidths = {200, 200}; }

    struct TRow {
        std::string Name, Value;
        TZrGridColumn* Column = nullptr;  // nullptr for a band row
    };

    TZrURCReportGrid* MainGrid = nullptr;
    int CaleClientWidth = 0;
    // The name and value columns' widths.
    using TZrDrawGridState::ColWidths;
    // The current data row (rows count from 1; row 0 is the hidden one).
    using TZrDrawGridState::Row;

    // What a left click on a row's value asks for: a web address to open,
    // a memo to show, a custom cell's whole text, or a memo-URL cell's
    // command (the main grid's threads stop first, even for a blank one).
    struct TClick {
        enum Kind { None, Url, Memo, Custom, MemoUrl } kind = None;
        std::string text;
    };
    TClick ClickRow(int ARow) const;
    // Names (column 0) never become the current cell, nor values of memo,
    // memo-URL and custom columns, whose clicks act on them instead.
    bool CanBeCurrent(int ACol, int ARow) const;
    // A current value cell of a column offers the ellipsis button that
    // opens the text window.
    bool HasEllipsis(int ACol, int ARow) const;

    void AddValues();
    void AddValue(const std::string& AName, const std::string& AValue, TZrGridColumn* AColumn);
    void ClearData();
    void CalcGridSize();
    std::string GridToString() const;
    const std::vector<TRow>& Rows() const { return FRows; }

private:
    std::vector<TRow> FRows{TRow{}};
};

}  // namespace reportcentre
