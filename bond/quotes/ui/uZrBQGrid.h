#pragma once

// TZrBQGrid: every grid of the bond-quote forms. The shared data grid with
// the module's colours, its cells drawn plainly or coloured by the price
// change and today's trading, sorted by the column's report type, and
// filled from the service's reports (the fills of the data threads). Its
// columns come from BQGrid.xml or from the forms. Qt-free; main thread only
// (checked).

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "export/writers/ExportDataSet.h"
#include "platform/thread/ThreadAffinity.h"
#include "widgets/grid/uZrF9DataGrid.h"

namespace screener::broker {
class TPelmoReport;
}

namespace bond::quotes::ui {

using widgets::TZrBandItem;
using widgets::TZrF9DataGridColumn;
using widgets::TZrF9DataGridNode;

// What a column or band carries: its report field and the report's type.
struct TBQColumnInfo {
    std::string Field;
    std::uint8_t DataType = 0;  // screener::broker::TPelmoDataType
};

// Plain (black) drawing, or coloured by change and trading.
inline constexpr int kBQDrawPlain = 1;
inline constexpr int kBQDrawColoured = 2;

class TZrBQGrid : public widgets::TZrF9DataGrid {
public:
    TZrBQGrid();
    ~TZrBQGrid() override;

    // Identifies the grid to the layout file and the requests.
    std::string Name;
    int DrawDataCellType = kBQDrawPlain;
    // Today as "YYYY-MM-DD" on the servers' clock; tests set it.
    std::function<std::string()> Today;
    // The no-rights mark (image 6); not owned.
    const gfx::ImageList* Images = nullptr;
    // A grid's own reading of a cell's text (by column index) before it is drawn.
    std::function<void(int AColumn, std::string& AText)> OnCellText;

    // The module's look: bands and header shown, colours, margin 3, Tahoma 8.
    void InitGrid(int ADrawDataCellType);
    // Bands, columns, rows, column infos and the sort column gone.
    void ClearAll();
    // Rows and their right bytes gone.
    void ClearRows();
    int VisibleColumnCount() const;
    // The index of the first column of that caption (ASCII case ignored);
    // 0 when none.
    int FindColumn(const std::string& AName) const;

    // Column and band infos and cell right bytes, owned by the grid.
    TBQColumnInfo* NewColumnInfo(std::string AField, std::uint8_t AType);
    static TBQColumnInfo* InfoOf(const TZrF9DataGridColumn* AColumn);
    static TBQColumnInfo* InfoOf(const TZrBandItem* ABand);
    void SetCellRight(TZrF9DataGridNode* ANode, int ACol, std::uint8_t ARight);
    // The right byte of a cell; null when the fill gave it none.
    static const std::uint8_t* CellRight(const TZrF9DataGridNode* ANode, int ACol);

    // Draws one data cell as the grid paints it.
    void DrawBQCell(gfx::Canvas& c, TZrF9DataGridNode* ANode, TZrF9DataGridColumn* AColumn, unsigned AState,
                    const std::string& AText, gfx::Rect& ARect);
    // The text colour of a cell of the coloured drawing.
    gfx::Color ColouredTextColor(const TZrF9DataGridNode* ANode, const TZrF9DataGridColumn* AColumn) const;

    // The shown rows for an export: one field per band column.
    exportwriters::TExportDataSet CreateExportDataSet();
    // The thread the grid was made on, which its callers check too.
    const platform::ThreadAffinity& Thread() const { return FThread; }

private:
    platform::ThreadAffinity FThread;
    std::vector<std::unique_ptr<TBQColumnInfo>> FInfos;
    std::deque<std::uint8_t> FRights;
};

// The cell text in its rectangle, which grows for a text that does not fit
// (to 302 pixels at most for one wider than 300). AAlign 0 left, 1 centre,
// 2 right; AVAlign 0 top, 1 centre, 2 bottom.
void DrawBQCellText(gfx::Canvas& c, gfx::Rect& ARect, int AAlign, const std::string& AText, int AMargin, int AVAlign);

// The forms' sort order: numbers for float and double columns (a text that
// is none counts as -0.000000001), case-blind text for the rest; ADirection
// 1 ascending, 2 descending, 0 none.
int CompareBQNodes(const TZrBQGrid& AGrid, const TZrF9DataGridColumn* AColumn, int ADirection,
                   const TZrF9DataGridNode* ANode1, const TZrF9DataGridNode* ANode2);

// --- the fills ---------------------------------------------------------------------

struct TBQFillOptions {
    bool HasBandTime = false;
    bool IsLastAlwaysBottom = false;
};
// Refills a flat grid from a report: the serial number, then the report's
// columns in the grid's columns after it. A report with more columns than
// the grid, or without rows, leaves it empty. AAfterFill runs before the
// grid is laid out again; the row of the code selected before is selected
// again.
void FillBQGrid(TZrBQGrid& AGrid, screener::broker::TPelmoReport* AReport, const TBQFillOptions& AOptions,
                const std::function<void()>& AAfterFill = {});
// The same for a tree: "活动" first, a new group at each "已成交或撤单" row.
void FillBQTreeGrid(TZrBQGrid& AGrid, screener::broker::TPelmoReport* AReport, const TBQFillOptions& AOptions,
                    const std::function<void()>& AAfterFill = {});
// Makes current the first row (top level, then children) of that code.
void SelectBQNodeByCode(TZrBQGrid& AGrid, const std::string& ACode);
// The text of column 1 of a node (its code); empty for a node one pixel high.
std::string BQNodeCode(const TZrBQGrid& AGrid, const TZrF9DataGridNode* ANode);

}  // namespace bond::quotes::ui
