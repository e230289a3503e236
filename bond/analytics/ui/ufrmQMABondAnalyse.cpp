/*
 * Keeps a bond list, its quote choices and the map below in step. The constructor starts a chain:
 * the grid's layout loads, its completion sends the data query, and that query's completion runs
 * AfterBondsLoaded, which ticks rows and asks the map. Loading, ticking and clearing all lead to
 * QueryMap, and the map calls back through GetBondPoint for coordinates read from the grid. The
 * selected list links these steps: it is looked up by bond code, not by row.
 */
#include "bond/analytics/ui/ufrmQMABondAnalyse.h"

#include <QComboBox>
#include <QDateEdit>
#include <QMenu>

#include "bond/analytics/ui/uZrCBAUiText.h"
#include "bond/analytics/ui/ufrmQMABondDetailInfo.h"
#include "bond/base/ui/uZrB1GridExport.h"
#include "bond/base/ui/uZrB1GridView.h"
#include "bond/base/ui/uZrB1SizePanel.h"
#include "core/ui/ZrQtBoundary.h"
#include "export/zmcombo/uZrZMComboBox.h"

namespace bond::analytics::ui {

using base::ui::TZrB1Grid;
using base::ui::TZrB1GridView;
using base::ui::TZrB1NodeState;
using base::ui::TZrF9DataGridColumn;
using base::ui::TZrF9DataGridNode;

TfrmQMABondAnalyse::TfrmQMABondAnalyse(TCBAEnv AEnv, QWidget* AParent) : TfrmQMAQueryFrame(std::move(AEnv), AParent) {
    setObjectName(QStringLiteral("frmQMABondAnalyse"));
    SetIsZelmcodeList(true);
    SetCheckedCount(10);
    AddAnalysisDate();
    AddBondTypeBox();
    cbbCouponType = AddDropDown("票息类型", "cbbCouponType", QMACouponTypes());
    cbbPriceType = AddDropDown("价格类型", "cbbPriceType", QMAPriceTypes());
    cbbAvgType = AddDropDown("均价计算方式", "cbbAvgType", QMAAvgTypes());
    cbbInterest = AddDropDown("利差计算基准", "cbbInterest", QMAInterestBases());
    AddLoadButton([this] { btnLoadDataClick(); });

    // GetBondPoint uses FGrid, which is assigned only below; while nothing is ticked it answers
    // false before touching the grid.
    MapFrame()->SetOnGetData([this](QObject*, const std::string& ACode, TZrQMADataType AType, double& X, double& Y) {
        return GetBondPoint(ACode, AType, X, Y);
    });

    FGrid = base::ui::AddB1GridView(pnlGrid->Content(), "FGrid", "QMABondAnalyse2");
    TZrB1Grid& grid = FGrid->b1Grid();
    WatchSelection(grid);
    grid.OnModifyCommand = [this](TZrB1Grid&, std::string& ACommand) { BondAnalyseModifyCommand(ACommand); };
    grid.OnNodeDataDblClick = [this](widgets::TZrF9DataGrid*, TZrF9DataGridColumn*, TZrF9DataGridNode* ANode) {
        NodeDataDblClick(FGrid->b1Grid(), ANode);
    };
    grid.OnGridFocusedNodeChange = [this](widgets::TZrF9DataGrid*, TZrF9DataGridNode*, TZrF9DataGridNode*) {
        BondFocusChanged();
    };
    FGrid->OnGridMouseMove = [this](TZrB1GridView& AView, int x, int y) { GridMouseMove(AView, x, y); };

    pmGrid = new QMenu(this);
    mniClearSelect = AddMenuItem(*pmGrid, "清空选择", [this] { mniClearSelectClick(); });
    mniViewBond = AddMenuItem(*pmGrid, "查看详细", [this] { mniViewBondClick(true); });
    mniLoadData = AddMenuItem(*pmGrid, "提取数据", [this] { btnLoadDataClick(); });
    mniExportExcel = AddMenuItem(*pmGrid, "导出Execl", [this] { mniExportExcelClick(); });
    SetPopupMenu(*FGrid, *pmGrid);

    // Called by hand so that the bond type's handler has run before the first query reads the
    // choices.
    cbbBondTypeChange(*cbbBondType);
    LoadGridConfig(*FGrid, [this] { QueryGridData(*FGrid, [this] { AfterBondsLoaded(); }); });
}

// Compared by address: a grid other than this list has no key column here. Callers must handle
// null.
TZrF9DataGridColumn* TfrmQMABondAnalyse::GetKeyColumn(TZrB1Grid& AGrid) {
    return &AGrid == &FGrid->b1Grid() ? AGrid.GetColumn("code") : nullptr;
}

// The coupon type is passed by its text, the price, average and spread choices by index: picking
// the second price type passes 1. Reordering those three lists therefore changes the request.
void TfrmQMABondAnalyse::BondAnalyseModifyCommand(std::string& ACommand) {
    ACommand += QMABondAnalyseParams(CBAYmd(dtpAnalysisDate->date()), cbbCouponType->currentText().toStdString(),
                                     cbbPriceType->currentIndex(), cbbAvgType->currentIndex(),
                                     cbbInterest->currentIndex(), GetBondTypeText(*cbbBondType));
    // Stores the day that went into the command; QueryMap and the detail dialog read it back
    // through AnalysisDate().
    SetAnalysisDate(dtpAnalysisDate->date());
}

void TfrmQMABondAnalyse::btnLoadDataClick() {
    FThread.check();
    SetAnalysisDate(dtpAnalysisDate->date());
    QueryGridData(*FGrid, [this] { AfterBondsLoaded(); });
}

void TfrmQMABondAnalyse::AfterBondsLoaded() {
    FThread.check();
    TZrB1Grid& grid = FGrid->b1Grid();
    // Ticking comes before the test, so a first load with rows already has a selection to send to
    // the map.
    TickFirstRow(grid);
    if (!SelectedList().Empty()) {
        SyncCheckedRows(grid, "CBB");
        QueryMap();
    }
    FGrid->refresh();
}

void TfrmQMABondAnalyse::NodeChecked(TZrB1Grid& AGrid, TZrF9DataGridColumn* AColumn, TZrF9DataGridNode* ANode,
                                     TZrB1NodeState AState) {
    // The base handler goes first because QueryMap reads the selected list, which must already
    // reflect this tick.
    TfrmQMAQueryFrame::NodeChecked(AGrid, AColumn, ANode, AState);
    QueryMap();
}

void TfrmQMABondAnalyse::QueryMap() {
    FThread.check();
    MapFrame()->QueryMainGridData(SelectedList().Keys());
    MapFrame()->QueryDetailData(AnalysisDate(), IsZelmcodeList(), std::to_string(cbbPriceType->currentIndex()), "", "");
}

bool TfrmQMABondAnalyse::GetBondPoint(const std::string& AZelmCode, TZrQMADataType ADataType, double& X, double& Y) {
    // X and Y stay untouched on this return, so the caller must go by the result.
    if (!SelectedList().Contains(AZelmCode))
        return false;
    TZrB1Grid& grid = FGrid->b1Grid();
    const TZrF9DataGridColumn* key = GetKeyColumn(grid);
    return key && QMACodePoint(grid, key, AZelmCode, ADataType, X, Y);
}

void TfrmQMABondAnalyse::mniClearSelectClick() {
    if (ClearSelection(*FGrid))
        QueryMap();
}

void TfrmQMABondAnalyse::mniExportExcelClick() { base::ui::ExportB1GridToExcel(&FGrid->b1Grid(), this); }

void TfrmQMABondAnalyse::mniViewBondClick(bool AShow) {
    FThread.check();
    TZrB1Grid& grid = FGrid->b1Grid();
    // Without a current row or code the dialog keeps the bond it had. The day is passed as digits:
    // 5 March 2024 becomes "20240305".
    const std::string code = grid.CurrentNode() ? grid.GetZelmCode() : std::string();
    if (code.empty())
        return;
    TfrmQMABondDetailInfo* dialog = FrmBondInfo();
    dialog->SetZelmCodeAndDate(code, AnalysisDate().toString(QStringLiteral("yyyyMMdd")).toStdString());
    if (AShow)
        dialog->show();
}

void TfrmQMABondAnalyse::BondFocusChanged() {
    FThread.check();
    // Moving through the rows only updates a dialog that is already visible; it never opens one.
    TfrmQMABondDetailInfo* dialog = FrmBondInfoIfMade();
    if (dialog && dialog->isVisible())
        mniViewBondClick(false);
    if (OnZelmCodeChanged)
        OnZelmCodeChanged(this, FGrid->b1Grid().GetZelmCode());
}

}  // namespace bond::analytics::ui
