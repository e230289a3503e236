#include "bond/analytics/ui/ufrmQMABondAnalyse.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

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

namespace {

QComboBox* DropDownList(QWidget* AParent, const char* AName, const std::vector<std::string>& AItems) {
    auto* box = new QComboBox(AParent);
    box->setObjectName(QString::fromUtf8(AName));
    for (const std::string& item : AItems)
        box->addItem(QString::fromStdString(item));
    box->setCurrentIndex(0);
    return box;
}

}  // namespace

TfrmQMABondAnalyse::TfrmQMABondAnalyse(TCBAEnv AEnv, QWidget* AParent) : TfrmQMAQueryFrame(std::move(AEnv), AParent) {
    setObjectName(QStringLiteral("frmQMABondAnalyse"));
    SetIsZelmcodeList(true);
    SetCheckedCount(10);
    auto* top = static_cast<QHBoxLayout*>(pnlTop->layout());
    top->addWidget(new QLabel(q("分析日期"), pnlTop));
    dtpAnalysisDate = MakeDatePicker();
    top->addWidget(dtpAnalysisDate);
    SetAnalysisDate(dtpAnalysisDate->date());
    top->addWidget(new QLabel(q("债券类型"), pnlTop));
    cbbBondType = new zmcombo::TZMComboBox(pnlTop);
    cbbBondType->setObjectName(QStringLiteral("cbbBondType"));
    cbbBondType->SetItems(QMABondTypes());
    cbbBondType->SetText(kQMABondTypePrompt);
    cbbBondType->SetChkList("0");
    cbbBondType->setMinimumWidth(140);
    cbbBondType->OnChange = [this] { cbbBondTypeChange(*cbbBondType); };
    top->addWidget(cbbBondType);
    top->addWidget(new QLabel(q("票息类型"), pnlTop));
    cbbCouponType = DropDownList(pnlTop, "cbbCouponType", QMACouponTypes());
    top->addWidget(cbbCouponType);
    top->addWidget(new QLabel(q("价格类型"), pnlTop));
    cbbPriceType = DropDownList(pnlTop, "cbbPriceType", QMAPriceTypes());
    top->addWidget(cbbPriceType);
    top->addWidget(new QLabel(q("均价计算方式"), pnlTop));
    cbbAvgType = DropDownList(pnlTop, "cbbAvgType", QMAAvgTypes());
    top->addWidget(cbbAvgType);
    top->addWidget(new QLabel(q("利差计算基准"), pnlTop));
    cbbInterest = DropDownList(pnlTop, "cbbInterest", QMAInterestBases());
    top->addWidget(cbbInterest);
    btnLoadData = new QPushButton(q("提取数据"), pnlTop);
    btnLoadData->setObjectName(QStringLiteral("btnLoadData"));
    top->addWidget(btnLoadData);
    top->addStretch();
    connect(btnLoadData, &QPushButton::clicked, this, [this] { core::Guarded(this, [this] { btnLoadDataClick(); }); });

    MapFrame()->SetOnGetData([this](QObject*, const std::string& ACode, TZrQMADataType AType, double& X, double& Y) {
        return GetBondPoint(ACode, AType, X, Y);
    });

    FGrid = new TZrB1GridView(pnlGrid->Content());
    FGrid->setObjectName(QStringLiteral("FGrid"));
    pnlGrid->Content()->layout()->addWidget(FGrid);
    TZrB1Grid& grid = FGrid->b1Grid();
    grid.ConfigName = "QMABondAnalyse2";
    grid.OnNodeChecked = [this](TZrB1Grid& AGrid, TZrF9DataGridColumn* AColumn, TZrF9DataGridNode* ANode,
                                TZrB1NodeState AState) { NodeChecked(AGrid, AColumn, ANode, AState); };
    grid.OnNodeChecking = [this](TZrB1Grid& AGrid, TZrF9DataGridColumn* AColumn, TZrF9DataGridNode* ANode,
                                 TZrB1NodeState AState,
                                 bool& AAllow) { CheckSelectionLimit(AGrid, AColumn, ANode, AState, AAllow); };
    grid.OnModifyCommand = [this](TZrB1Grid&, std::string& ACommand) { BondAnalyseModifyCommand(ACommand); };
    grid.OnNodeDataDblClick = [this](widgets::TZrF9DataGrid*, TZrF9DataGridColumn*, TZrF9DataGridNode* ANode) {
        NodeDataDblClick(FGrid->b1Grid(), ANode);
    };
    grid.OnGridFocusedNodeChange = [this](widgets::TZrF9DataGrid*, TZrF9DataGridNode*, TZrF9DataGridNode*) {
        BondFocusChanged();
    };
    FGrid->OnGridMouseMove = [this](TZrB1GridView& AView, int x, int y) { GridMouseMove(AView, x, y); };

    pmGrid = new QMenu(this);
    mniClearSelect = pmGrid->addAction(q("清空选择"));
    mniViewBond = pmGrid->addAction(q("查看详细"));
    mniLoadData = pmGrid->addAction(q("提取数据"));
    mniExportExcel = pmGrid->addAction(q("导出Execl"));
    connect(mniClearSelect, &QAction::triggered, this,
            [this] { core::Guarded(this, [this] { mniClearSelectClick(); }); });
    connect(mniViewBond, &QAction::triggered, this,
            [this] { core::Guarded(this, [this] { mniViewBondClick(true); }); });
    connect(mniLoadData, &QAction::triggered, this, [this] { core::Guarded(this, [this] { btnLoadDataClick(); }); });
    connect(mniExportExcel, &QAction::triggered, this,
            [this] { core::Guarded(this, [this] { mniExportExcelClick(); }); });
    FGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& APos) { pmGrid->popup(FGrid->mapToGlobal(APos)); });

    cbbBondTypeChange(*cbbBondType);
    LoadGridConfig(*FGrid, [this] { QueryGridData(*FGrid, [this] { AfterBondsLoaded(); }); });
}

TZrF9DataGridColumn* TfrmQMABondAnalyse::GetKeyColumn(TZrB1Grid& AGrid) {
    return &AGrid == &FGrid->b1Grid() ? AGrid.GetColumn("code") : nullptr;
}

void TfrmQMABondAnalyse::BondAnalyseModifyCommand(std::string& ACommand) {
    ACommand += QMABondAnalyseParams(CBAYmd(dtpAnalysisDate->date()), cbbCouponType->currentText().toStdString(),
                                     cbbPriceType->currentIndex(), cbbAvgType->currentIndex(),
                                     cbbInterest->currentIndex(), GetBondTypeText(*cbbBondType));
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
    TZrF9DataGridColumn* check = grid.GetColumn("CBB");
    if (check && SelectedList().Empty())
        if (TZrF9DataGridNode* first = grid.GetVisibleNode(0))
            grid.ChangeNodeChecked(check, first, base::ui::b1nsChecked);
    if (!SelectedList().Empty()) {
        SyncCheckedRows(grid, "CBB");
        QueryMap();
    }
    FGrid->refresh();
}

void TfrmQMABondAnalyse::NodeChecked(TZrB1Grid& AGrid, TZrF9DataGridColumn* AColumn, TZrF9DataGridNode* ANode,
                                     TZrB1NodeState AState) {
    TfrmQMAQueryFrame::NodeChecked(AGrid, AColumn, ANode, AState);
    QueryMap();
}

void TfrmQMABondAnalyse::QueryMap() {
    FThread.check();
    MapFrame()->QueryMainGridData(SelectedList().Keys());
    MapFrame()->QueryDetailData(AnalysisDate(), IsZelmcodeList(), std::to_string(cbbPriceType->currentIndex()), "", "");
}

bool TfrmQMABondAnalyse::GetBondPoint(const std::string& AZelmCode, TZrQMADataType ADataType, double& X, double& Y) {
    if (!SelectedList().Contains(AZelmCode))
        return false;
    TZrB1Grid& grid = FGrid->b1Grid();
    const TZrF9DataGridColumn* key = GetKeyColumn(grid);
    if (!key)
        return false;
    for (int i = 0; i < grid.Nodes().Count(); ++i)
        if (const TZrF9DataGridNode* n = grid.Nodes().GetNode(i); grid.GetCellDisplayStr(key, n) == AZelmCode)
            return QMARowPoint(grid, n, ADataType, X, Y);
    return false;
}

void TfrmQMABondAnalyse::mniClearSelectClick() {
    FThread.check();
    if (SelectedList().Empty())
        return;
    SelectedList().Clear();
    SyncCheckedRows(FGrid->b1Grid(), "CBB");
    FGrid->refresh();
    QueryMap();
}

void TfrmQMABondAnalyse::mniExportExcelClick() { base::ui::ExportB1GridToExcel(&FGrid->b1Grid(), this); }

void TfrmQMABondAnalyse::mniViewBondClick(bool AShow) {
    FThread.check();
    TZrB1Grid& grid = FGrid->b1Grid();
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
    TfrmQMABondDetailInfo* dialog = FrmBondInfoIfMade();
    if (dialog && dialog->isVisible())
        mniViewBondClick(false);
    if (OnZelmCodeChanged)
        OnZelmCodeChanged(this, FGrid->b1Grid().GetZelmCode());
}

}  // namespace bond::analytics::ui
