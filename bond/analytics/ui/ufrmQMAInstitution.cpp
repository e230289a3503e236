/*
 * Builds the institution tab and chains its queries. Loading fills the left grid; making one of
 * its rows current queries that institution's quotes into the right grid, and a tick sends the
 * ticked names both to the map and to the hidden yield grid. The yields' answer hands its bond
 * codes to the map, which calls back through GetYieldPoint for coordinates. The OnModifyCommand
 * handlers take their parameters from the controls as a command is built. A grid can't be queried
 * before its layout has come, so FDetailPending and FYieldPending remember a request made too
 * early.
 */
#include "bond/analytics/ui/ufrmQMAInstitution.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>
#include <utility>

#include "bond/analytics/ui/uZrCBAUiText.h"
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

TfrmQMAInstitution::TfrmQMAInstitution(TCBAEnv AEnv, QWidget* AParent) : TfrmQMAQueryFrame(std::move(AEnv), AParent) {
    setObjectName(QStringLiteral("frmQMAInstitution"));
    SetIsZelmcodeList(false);
    SetCheckedCount(3);
    AddAnalysisDate();
    cbbPriceType = AddDropDown("价格类型", "cbbPriceType", QMAPriceTypes());
    AddBondTypeBox();
    AddLoadButton([this] { btnLoadDataClick(); });

    // The map keeps only bond codes; it asks here for the X and Y of each code and kind of value
    // whenever it rebuilds its average, deal and valuation clouds.
    MapFrame()->SetOnGetData([this](QObject*, const std::string& ACode, TZrQMADataType AType, double& X, double& Y) {
        return GetYieldPoint(ACode, AType, X, Y);
    });

    auto* holder = new QWidget(pnlGrid->Content());
    pnlGrid->Content()->layout()->addWidget(holder);
    auto* panes = new QHBoxLayout(holder);
    panes->setContentsMargins(0, 0, 0, 0);
    panes->setSpacing(2);
    pnlLeft = new QWidget(holder);
    pnlLeft->setObjectName(QStringLiteral("pnlLeft"));
    (new QVBoxLayout(pnlLeft))->setContentsMargins(0, 0, 0, 0);
    pnlRight = new QWidget(holder);
    pnlRight->setObjectName(QStringLiteral("pnlRight"));
    (new QVBoxLayout(pnlRight))->setContentsMargins(0, 0, 0, 0);
    panes->addWidget(pnlLeft, 2);
    panes->addWidget(pnlRight, 3);
    pnlYieldDetail = new QWidget(pnlLeft);
    pnlYieldDetail->setObjectName(QStringLiteral("pnlYieldDetail"));
    (new QVBoxLayout(pnlYieldDetail))->setContentsMargins(0, 0, 0, 0);
    pnlYieldDetail->hide();

    FGrid = base::ui::AddB1GridView(pnlLeft, "FGrid", "QMAInstitutionQuot");
    pnlLeft->layout()->addWidget(pnlYieldDetail);
    FDetailGrid = base::ui::AddB1GridView(pnlRight, "FDetailGrid", "QMAInstitutionQuotDetail");
    FYieldGrid = base::ui::AddB1GridView(pnlYieldDetail, "FYieldGrid", "QMAInstitutionYield");

    TZrB1Grid& institutions = FGrid->b1Grid();
    WatchSelection(institutions);
    institutions.OnModifyCommand = [this](TZrB1Grid&, std::string& ACommand) {
        ACommand += QMAInstitutionParams(Date(), cbbPriceType->currentIndex());
    };
    institutions.OnGridFocusedNodeChange = [this](widgets::TZrF9DataGrid*, TZrF9DataGridNode*,
                                                  TZrF9DataGridNode* ANode) { InstitutionFocusChanged(ANode); };
    FGrid->OnGridMouseMove = [this](TZrB1GridView& AView, int x, int y) { GridMouseMove(AView, x, y); };

    TZrB1Grid& quotes = FDetailGrid->b1Grid();
    // The institution is read from the left grid's current row as the command is built, not when
    // the row was focused, so a query delayed by a missing layout asks for the row current by
    // then. No row or no organization column leaves the name empty.
    quotes.OnModifyCommand = [this](TZrB1Grid&, std::string& ACommand) {
        TZrB1Grid& grid = FGrid->b1Grid();
        const TZrF9DataGridColumn* organization = grid.GetColumn("organization");
        const TZrF9DataGridNode* row = grid.GetPromissCurrentNode();
        const std::string company = organization && row ? grid.GetCellDisplayStr(organization, row) : std::string();
        ACommand += QMAQuoteDetailParams(Date(), company, cbbPriceType->currentIndex(), GetBondTypeText(*cbbBondType));
    };
    quotes.OnGridFocusedNodeChange = [this](widgets::TZrF9DataGrid*, TZrF9DataGridNode*, TZrF9DataGridNode*) {
        QuoteDetailFocusChanged();
    };
    quotes.OnNodeDataDblClick = [this](widgets::TZrF9DataGrid*, TZrF9DataGridColumn*, TZrF9DataGridNode* ANode) {
        NodeDataDblClick(FDetailGrid->b1Grid(), ANode);
    };
    FDetailGrid->OnGridMouseMove = [this](TZrB1GridView& AView, int x, int y) { GridMouseMove(AView, x, y); };
    FYieldGrid->b1Grid().OnModifyCommand = [this](TZrB1Grid&, std::string& ACommand) {
        ACommand += QMAYieldParams(SelectedList().Keys(), Date(), GetBondTypeText(*cbbBondType));
    };

    pmGrid = new QMenu(this);
    mniClearSelect = AddMenuItem(*pmGrid, "清空选择", [this] { mniClearSelectClick(); });
    mniLoadData = AddMenuItem(*pmGrid, "提取数据", [this] { btnLoadDataClick(); });
    mniExportExcel = AddMenuItem(*pmGrid, "导出Execl", [this] { mniExportExcelClick(); });
    pmDetail = new QMenu(this);
    MenuItem3 = AddMenuItem(*pmDetail, "导出Execl", [this] { MenuItem3Click(); });
    SetPopupMenu(*FGrid, *pmGrid);
    SetPopupMenu(*FDetailGrid, *pmDetail);

    cbbBondTypeChange(*cbbBondType);
    // A query asked for before its grid's layout came goes out with the layout.
    LoadGridConfig(*FDetailGrid, [this] {
        // std::exchange reads and clears the flag in one step, so early requests give one query.
        // With nothing asked yet, the layout arrives silently and the first focus change queries
        // by itself.
        if (std::exchange(FDetailPending, false))
            QueryGridData(*FDetailGrid, [this] { ShowQuoteCounts(); });
    });
    LoadGridConfig(*FYieldGrid, [this] {
        if (std::exchange(FYieldPending, false))
            QueryGridData(*FYieldGrid, [this] { ShowYieldPoints(); });
    });
    LoadGridConfig(*FGrid, [this] { QueryGridData(*FGrid, [this] { AfterInstitutionsLoaded(); }); });
}

TfrmQMAInstitution::~TfrmQMAInstitution() = default;

int TfrmQMAInstitution::Date() const { return CBAYmd(dtpAnalysisDate->date()); }

// Only the institution grid has a key, its organization column; for the other grids null is
// returned.
TZrF9DataGridColumn* TfrmQMAInstitution::GetKeyColumn(TZrB1Grid& AGrid) {
    return &AGrid == &FGrid->b1Grid() ? AGrid.GetColumn("organization") : nullptr;
}

// The day is stored first because QueryDependentData later gives the map AnalysisDate(), not what
// the date box shows at that moment.
void TfrmQMAInstitution::btnLoadDataClick() {
    FThread.check();
    SetAnalysisDate(dtpAnalysisDate->date());
    QueryGridData(*FGrid, [this] { AfterInstitutionsLoaded(); });
}

void TfrmQMAInstitution::AfterInstitutionsLoaded() {
    FThread.check();
    TZrB1Grid& grid = FGrid->b1Grid();
    const int shown = grid.VisibleNodeCount();
    // With two or more rows shown, the current row is left alone. With one shown, that row is
    // used; with none shown but rows present, the first row of all; with no rows, null, which
    // makes InstitutionFocusChanged empty the quotes.
    if (shown <= 1) {
        TZrF9DataGridNode* row =
            shown == 1 ? grid.GetVisibleNode(0) : (grid.Nodes().Count() > 0 ? grid.Nodes().GetNode(0) : nullptr);
        // Comparing with before tells whether SetCurrentNode changed anything: if the lone row was
        // current already, its quotes are asked for by hand, so that they match the newly loaded
        // day.
        TZrF9DataGridNode* before = grid.CurrentNode();
        if (row)
            grid.SetCurrentNode(row);
        // Made current, the row's focus change already asked for its quotes.
        if (!row || grid.CurrentNode() == before)
            InstitutionFocusChanged(row);
    }
    if (!SelectedList().Empty()) {
        SyncCheckedRows(grid, "CBB");
        QueryDependentData();
    }
    if (shown > 0)
        TickFirstRow(grid);
    FGrid->refresh();
}

// The base handles the tick first, so SelectedList() is read for the queries only afterwards.
void TfrmQMAInstitution::NodeChecked(TZrB1Grid& AGrid, TZrF9DataGridColumn* AColumn, TZrF9DataGridNode* ANode,
                                     TZrB1NodeState AState) {
    TfrmQMAQueryFrame::NodeChecked(AGrid, AColumn, ANode, AState);
    QueryDependentData();
}

void TfrmQMAInstitution::QueryDependentData() {
    FThread.check();
    MapFrame()->QueryDetailData(AnalysisDate(), IsZelmcodeList(), std::to_string(cbbPriceType->currentIndex()),
                                SelectedList().CommaText(), GetBondTypeText(*cbbBondType));
    // QueryGridData drops a request while ReportName is empty, so the flag is worked out just
    // before it: true when this request will be dropped, false when it goes out, which also
    // cancels an older note.
    FYieldPending = FYieldGrid->b1Grid().ReportName.empty();
    QueryGridData(*FYieldGrid, [this] { ShowYieldPoints(); });
}

void TfrmQMAInstitution::ShowYieldPoints() {
    FThread.check();
    TZrB1Grid& grid = FYieldGrid->b1Grid();
    const TZrF9DataGridColumn* code = grid.GetColumn("code");
    if (!code)
        return;
    // The list is complete before the map is told, because the map may call GetYieldPoint at once,
    // and that refuses a code not in the list. Without a code column the former list stays.
    FZelmCodeList.clear();
    for (int i = 0; i < grid.Nodes().Count(); ++i)
        if (const TZrF9DataGridNode* n = grid.Nodes().GetNode(i); n->Visible())
            FZelmCodeList.push_back(grid.GetCellDisplayStr(code, n));
    MapFrame()->QueryMainGridData(FZelmCodeList);
}

// False makes the map skip this code for the given kind of value; X and Y are then not used.
bool TfrmQMAInstitution::GetYieldPoint(const std::string& AZelmCode, TZrQMADataType ADataType, double& X, double& Y) {
    TZrB1Grid& grid = FYieldGrid->b1Grid();
    const TZrF9DataGridColumn* code = grid.GetColumn("code");
    if (!code || std::find(FZelmCodeList.begin(), FZelmCodeList.end(), AZelmCode) == FZelmCodeList.end())
        return false;
    return QMACodePoint(grid, code, AZelmCode, ADataType, X, Y);
}

void TfrmQMAInstitution::InstitutionFocusChanged(TZrF9DataGridNode* ANode) {
    FThread.check();
    if (ANode) {
        FDetailPending = FDetailGrid->b1Grid().ReportName.empty();
        QueryGridData(*FDetailGrid, [this] { ShowQuoteCounts(); });
        return;
    }
    // The pending note is withdrawn too, or the layout's arrival would still query quotes for an
    // institution that is no longer current.
    FDetailPending = false;
    TZrB1Grid& quotes = FDetailGrid->b1Grid();
    quotes.LockUpdate();
    quotes.SetSortColumn(nullptr);
    quotes.Nodes().Clear();
    quotes.UnlockUpdate();
    FDetailGrid->refresh();
}

void TfrmQMAInstitution::ShowQuoteCounts() {
    FThread.check();
    TZrB1Grid& grid = FGrid->b1Grid();
    // The current row may have gone by the time the answer comes; then there is nowhere to write.
    TZrF9DataGridNode* row = grid.CurrentNode();
    if (!row)
        return;
    const std::string count = std::to_string(FDetailGrid->b1Grid().Nodes().Count());
    for (const char* name : {"buyCount", "sellCount"})
        if (const TZrF9DataGridColumn* column = grid.GetColumn(name))
            row->SetValue(column->Tag(), count);
    grid.invalidateAll();
    FGrid->refresh();
}

void TfrmQMAInstitution::QuoteDetailFocusChanged() {
    if (OnZelmCodeChanged)
        OnZelmCodeChanged(this, FDetailGrid->b1Grid().GetZelmCode());
}

void TfrmQMAInstitution::mniClearSelectClick() {
    // The query goes out for the emptied list as well, or the map would go on showing the
    // institutions just unticked.
    if (ClearSelection(*FGrid))
        QueryDependentData();
}

void TfrmQMAInstitution::mniExportExcelClick() { base::ui::ExportB1GridToExcel(&FGrid->b1Grid(), this); }

void TfrmQMAInstitution::MenuItem3Click() { base::ui::ExportB1GridToExcel(&FDetailGrid->b1Grid(), this); }

}  // namespace bond::analytics::ui
