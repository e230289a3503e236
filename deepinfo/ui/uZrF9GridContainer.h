#pragma once

// One data table of a deep-information data set laid out as a column of
// captions, notices and data grids, one below the other; every cell drawn
// by its column's data type (figures with separators, amounts in the chosen
// currency and unit, report periods as text, links underlined, PDF files
// as an icon). Rows are filtered by the user's conditions, and clicks on
// links, nested tables and attachments are handed to the owner. Shared by
// the data view and the detail window. Main thread only.

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "deepinfo/data/uZrF9Data.h"
#include "deepinfo/data/uZrF9Subject.h"
#include "platform/thread/ThreadAffinity.h"

class QVBoxLayout;

namespace widgets {
class TZrF9DataGrid;
class TZrF9DataGridColumn;
class TZrF9DataGridNode;
class TZrF9DataGridView;
}  // namespace widgets

namespace gfx {
class Canvas;
struct Rect;
}  // namespace gfx

namespace deepinfo::ui {

// A click on a data cell: its column and its row.
using TZrF9DataClickEvent = std::function<void(const data::TZrDataColumn&, data::TZrDataRow&)>;

class TZrF9GridContainer : public QWidget {
public:
    explicit TZrF9GridContainer(QWidget* AParent = nullptr);
    ~TZrF9GridContainer() override;

    // Frees every caption, notice and grid.
    void FreeDynamicControls();
    // A subject's table: split by record, turned, or one grid of all rows
    // that pass the conditions; an embedded-type table lays out the nested
    // table of every passing row under its report period.
    void ShowSubjectInfo(const data::TZrFieldPlan* APlan, data::TZrDataTable& ATable,
                         const std::vector<std::string>* AHiddenFields, data::TZrSecViewerOptions AViewOptions,
                         const std::vector<data::TZrQueryConditionItem>* AConditions,
                         const data::TZrCurrencySetting& ACurrencySetting, data::TZrReportStyle AReportStyle);
    // A detail table: its name as the caption, one sortable grid of every
    // row (turned unless voTurn).
    void ShowDetailInfo(data::TZrDataTable& ATable, data::TZrSecViewerOptions AViewOptions,
                        const data::TZrCurrencySetting& ACurrencySetting);
    // The notice of a table without rows (or the given one).
    void ShowWarnings();
    void ShowWarnings(const std::string& AInfo);
    // A section caption.
    void AddCaption(const std::string& AText);
    // Whether a row passes the conditions (true without any).
    bool IsConditionMatch(const data::TZrDataRow& ARow) const;

    int GridCellMaxWidth = 300;
    bool IsQuarter = false;
    TZrF9DataClickEvent OnLinkClick;
    TZrF9DataClickEvent OnEmbeddedTableClick;
    TZrF9DataClickEvent OnAttachmentClick;

    // The grids shown, top to bottom, and the table each shows.
    const std::vector<widgets::TZrF9DataGridView*>& Grids() const { return FGrids; }
    const std::vector<const data::TZrDataTable*>& GridTables() const { return FGridTables; }
    // The labels (captions and notices), top to bottom.
    std::vector<std::string> LabelTexts() const;

    // What a click on the cell raises (for the owner's tests and the
    // pointer's shape): none, a link, a nested table or an attachment.
    enum TZrF9CellAction { caNone, caLink, caEmbeddedTable, caAttachment };
    static TZrF9CellAction CellAction(const data::TZrDataColumn& AColumn, const data::TZrDataCell* ACell);
    // Clicks the data cell of a grid's node as the user's click does.
    void ClickCell(widgets::TZrF9DataGrid& AGrid, widgets::TZrF9DataGridColumn* AColumn,
                   widgets::TZrF9DataGridNode* ANode);
    // The sort order of two rows by a column (null below any value).
    static int CompareCells(const data::TZrDataColumn& AColumn, const data::TZrDataRow& A, const data::TZrDataRow& B,
                            const std::string& ATextA, const std::string& ATextB);

private:
    // A grid of the table's rows (all, or only ARow), turned when
    // AVertical, without its first column when ASkipFirst.
    widgets::TZrF9DataGridView* addGrid(data::TZrDataTable& ATable, bool AVertical, int ARow, bool AReverse,
                                        bool ASkipFirst, bool AEmbedded, bool AFillClient);
    void addLabel(const std::string& AText, bool ANotice);
    void hook(widgets::TZrF9DataGrid& AGrid);
    void drawCell(widgets::TZrF9DataGrid& AGrid, widgets::TZrF9DataGridNode* ANode, widgets::TZrF9DataGridColumn* ACol,
                  gfx::Canvas& ACanvas, unsigned AState, const std::string& AText, gfx::Rect& ARect);
    void drawHeader(widgets::TZrF9DataGrid& AGrid, widgets::TZrF9DataGridColumn* ACol, gfx::Canvas& ACanvas,
                    const std::string& AText, gfx::Rect& ARect);
    std::string caption(const data::TZrDataColumn& AColumn) const;
    std::string rowTitle(const data::TZrDataTable& ATable, const data::TZrDataRow& ARow) const;
    void fitGrid(widgets::TZrF9DataGridView& AView);

    const data::TZrFieldPlan* FPlan = nullptr;
    const std::vector<std::string>* FHiddenFields = nullptr;
    const std::vector<data::TZrQueryConditionItem>* FConditionList = nullptr;
    data::TZrCurrencySetting FCurrencySetting;
    data::TZrReportStyle FReportStyle = data::rpNormal;
    bool FIsViewChinese = true;
    bool FIsTimeAsc = false;
    QVBoxLayout* FLayout;
    std::vector<widgets::TZrF9DataGridView*> FGrids;
    std::vector<const data::TZrDataTable*> FGridTables;
    platform::ThreadAffinity FThread;
};

}  // namespace deepinfo::ui
