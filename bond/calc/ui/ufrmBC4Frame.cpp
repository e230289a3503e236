/*
 * Builds the outright repo calculator and keeps its collateral list. The constructor lays out the
 * panels, wires five grids and sends the first queries; the handlers set there add the repo code
 * and fees to a request as it is built. Collateral rows come in through ShowBondManager, which
 * opens one dialog at a time, and AddBondFromManager, which that dialog calls back to write its
 * row. An accepted dialog leads to btnCalcClick, which queries the two result grids as a
 * calculation. Modal boxes can outlive the frame or see the list change, so the code after them
 * checks both again.
 */
#include "bond/calc/ui/ufrmBC4Frame.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "bond/calc/uZrBCLog.h"
#include "bond/calc/uZrBCRepoRules.h"
#include "bond/calc/ui/uZrBCGridView.h"
#include "bond/calc/ui/uZrBCRepoBox.h"
#include "bond/calc/ui/ufrmBC4BondManager.h"
#include "core/ui/ModalSteps.h"
#include "core/ui/ZrQtBoundary.h"
#include "export/zmcombo/uZrZMComboBox.h"
#include "platform/text/Text.h"

namespace bond::calc::ui {

namespace {

// Hands the page back through APage with a column layout already set; the later
// layout()->addWidget calls on these pages would meet a null layout without it.
QTabWidget* OneTab(QWidget* AParent, QWidget*& APage, const char* AName, const char* ACaption) {
    auto* tabs = new QTabWidget(AParent);
    APage = BCPanel(tabs, AName);
    BCColumnLayout(APage);
    tabs->addTab(APage, QString::fromUtf8(ACaption));
    return tabs;
}

// Names the columns AddBondFromManager stores as strings. The sale flag is among them: it is kept
// as the text "True" or "False", not as a boolean.
bool IsTextColumn(const std::string& AName) {
    return AName == "bondCode" || AName == "bondName" || AName == "TaxOP" || AName == "isSell";
}

}  // namespace

TfrmBC4Frame::TfrmBC4Frame(QWidget* AParent, QWidget* ACompareParent)
    : TfrmBCDetailCalcBase(AParent, ACompareParent), FEnv(BCFrameEnv()) {
    setObjectName(QStringLiteral("frmBC4Frame"));
    auto* root = BCColumnLayout(this);
    auto* upper = new QHBoxLayout;
    root->addLayout(upper);
    pnlCalc = BCPanel(this, "pnlCalc");
    auto* calc = new QVBoxLayout(pnlCalc);
    calc->setContentsMargins(2, 2, 2, 2);
    upper->addWidget(pnlCalc, 1, Qt::AlignTop);

    // Conditions, profit and loss, result.
    auto* conditions = new QHBoxLayout;
    QWidget* common = nullptr;
    pgeCommonInfo = OneTab(pnlCalc, common, "tsCommonInfo", "条件设定");
    pnlCommonTop = BCPanel(common, "pnlCommonTop");
    auto* top = new QHBoxLayout(pnlCommonTop);
    top->setContentsMargins(2, 2, 2, 2);
    lblCalcTitle = new QLabel(QString::fromUtf8("回购代码"), pnlCommonTop);
    cbbBuyType = new zmcombo::TZMComboBox(pnlCommonTop);
    cbbBuyType->setObjectName(QStringLiteral("cbbBuyType"));
    cbbBuyType->setMinimumWidth(110);
    chkTex = new QCheckBox(QString::fromUtf8("考虑税费设定"), pnlCommonTop);
    lblZelmCode = new QLabel(QString::fromUtf8("债券代码"), pnlCommonTop);
    edtZelmCode = new TZrBCCodeEdit(pnlCommonTop);
    edtZelmCode->setObjectName(QStringLiteral("edtZelmCode"));
    // The code row is built but hidden, as bonds come in through the collateral dialog. The edit
    // must still exist, since BindBCCodeEdit is given it below.
    lblZelmCode->hide();
    edtZelmCode->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{lblCalcTitle, cbbBuyType, chkTex, lblZelmCode, edtZelmCode})
        top->addWidget(w);
    top->addStretch(1);
    top->addWidget(btnTypeChange);
    top->addWidget(btnHelp);
    common->layout()->addWidget(pnlCommonTop);
    pnlCommonInfo = BCPanel(common, "pnlCommonInfo");
    BCColumnLayout(pnlCommonInfo);
    common->layout()->addWidget(pnlCommonInfo);
    // The conditions over the result, the profit and loss beside both, the
    // collateral below.
    auto* left = new QVBoxLayout;
    pgeInvestLose = OneTab(pnlCalc, pnlInvestLose, "pnlInvestLose", "投资损益(元)");
    pgeCalcResult = OneTab(pnlCalc, pnlCalcResult, "pnlCalcResult", "计算结果(元)");
    left->addWidget(pgeCommonInfo, 1);
    left->addWidget(pgeCalcResult);
    // The stretch factors split the width 11 to 9, so of 1000 pixels the left column gets about
    // 550 and the profit and loss 450, unless a minimum width is larger.
    conditions->addLayout(left, 11);
    conditions->addWidget(pgeInvestLose, 9);
    calc->addLayout(conditions);
    pgeSellBond = OneTab(pnlCalc, pnlSellBond, "pnlSellBond", "抵押券");
    calc->addWidget(pgeSellBond, 1);
    btnAddBond = new QPushButton(QString::fromUtf8("增加抵押券"), pnlCalc);
    btnDeleteBond = new QPushButton(QString::fromUtf8("删除抵押券"), pnlCalc);
    btnCalc = new QPushButton(QString::fromUtf8("计算"), pnlCalc);
    btnSaveResult = new QPushButton(QString::fromUtf8("保存分析结果"), pnlCalc);
    // No comparison tab is shown in this calculator, so the button for saving a result stays
    // hidden too.
    btnSaveResult->hide();
    pnlBottom = BCButtonBar(pnlCalc, "pnlBottom", {btnAddBond, btnDeleteBond}, {btnCalc, btnSaveResult, pnlDetail});
    calc->addWidget(pnlBottom);

    pnlInfo = BCPanel(this, "pnlInfo");
    auto* info = BCColumnLayout(pnlInfo);
    pgeInfo = OneTab(pnlInfo, pnlBaseInfo, "pnlBaseInfo", "债券资料");
    info->addWidget(pgeInfo);
    pnlInfo->setFixedWidth(260);
    upper->addWidget(pnlInfo);
    SetDetailParts(pnlCalc, pnlInfo);
    if (!ACompareParent)
        root->addWidget(pnlCompare, 1);
    // A virtual call from a constructor runs this class's own override, so a class derived from
    // this one could not change the step by overriding it.
    CreateCompareFrame();
    if (CompareFrame())
        WireBCGrid(CompareFrame()->ResultGrid(), FEnv, "BC4");

    actAddBond = new QAction(QString::fromUtf8("增加抵押券"), this);
    actEditBond = new QAction(QString::fromUtf8("修改抵押券"), this);
    actDeleteBond = new QAction(QString::fromUtf8("删除抵押券"), this);
    actClearBond = new QAction(QString::fromUtf8("清空抵押券"), this);
    PopupMenu1 = new QMenu(this);
    for (QAction* a : {actAddBond, actEditBond, actDeleteBond, actClearBond})
        PopupMenu1->addAction(a);
    // One wrapper serves all four actions by taking the handler as a member pointer. With the
    // frame as context object, Qt drops the connection when the frame is destroyed.
    auto bind = [this](QAction* AAction, void (TfrmBC4Frame::*AHandler)()) {
        QObject::connect(AAction, &QAction::triggered, this,
                         [this, AHandler] { core::Guarded(this, [&] { (this->*AHandler)(); }); });
    };
    bind(actAddBond, &TfrmBC4Frame::actAddBondExecute);
    bind(actEditBond, &TfrmBC4Frame::actEditBondExecute);
    bind(actDeleteBond, &TfrmBC4Frame::actDeleteBondExecute);
    bind(actClearBond, &TfrmBC4Frame::actClearBondExecute);
    // The buttons trigger the actions instead of calling the handlers, so button and menu share
    // one path and a disabled action also stops its button.
    QObject::connect(btnAddBond, &QPushButton::clicked, actAddBond, &QAction::trigger);
    QObject::connect(btnDeleteBond, &QPushButton::clicked, actDeleteBond, &QAction::trigger);

    // The host needs its layout before this runs. The view goes into that layout, and the grid is
    // wired to the service before any layout or data is asked for.
    auto grid = [this](QWidget* AHost, const char* AName) {
        TZrBCGridView* view = AddGridView(AHost, AName);
        AHost->layout()->addWidget(view);
        WireBCGrid(view->bcGrid(), FEnv, "BC4");
        view->bcGrid().SetIsShowHeader(false);
        view->bcGrid().SetIsShowBand(false);
        return view;
    };
    FBaseInfoGrid = grid(pnlBaseInfo, "BC4BaseInfo");
    FBaseInfoGrid->SetScrollBars(TBCScrollBars::Vertical);
    FCommonInfoGrid = grid(pnlCommonInfo, "BC4CommonInfo");
    FCalcResultGrid = grid(pnlCalcResult, "BC4CalcResult2");
    FInvestLoseGrid = grid(pnlInvestLose, "BC4InvestLose2");
    FAllBondInfoGrid = grid(pnlSellBond, "BC4AllBondInfo");
    FAllBondInfoGrid->SetScrollBars(TBCScrollBars::Both);
    // The tail is added before ModifyCommand, which thus receives the command with the repo code
    // in it. The code is read from the box per request, so a new choice needs no rewiring.
    CommonInfoGrid().OnModifyCommand = [this](TZrBCGrid& G, std::string& C, bool R) {
        C += BC4CommonTail(RepoCode());
        ModifyCommand(G, C, R);
    };
    CalcResultGrid().OnModifyCommand = [this](TZrBCGrid& G, std::string& C, bool R) { CalcModifyCommand(G, C, R); };
    InvestLoseGrid().OnModifyCommand = [this](TZrBCGrid& G, std::string& C, bool R) { CalcModifyCommand(G, C, R); };
    // Each layout that comes sizes its tab, and the frame fits them again.
    for (TZrBCGridView* view : {FCommonInfoGrid, FCalcResultGrid, FInvestLoseGrid, FAllBondInfoGrid})
        view->bcGrid().OnConfigLoaded = [this](TZrBCGrid&) {
            // FitTabs goes first because ContentHeight adds up the minimum heights it sets; told
            // earlier, the frame would measure the old ones.
            FitTabs();
            GridConfigLoaded();
        };
    AllBondInfoGrid().OnModifyCommand = [this](TZrBCGrid& G, std::string& C, bool R) {
        // The check box is read as each request is built, so toggling it affects the next
        // collateral request and sends nothing by itself.
        C += BC4AllBondTail(chkTex->isChecked());
        ModifyCommand(G, C, R);
    };
    // Row selection is added to the options already there instead of replacing them; editing,
    // deleting and the bond info all work on the current row.
    AllBondInfoGrid().SetOptions(AllBondInfoGrid().Options() | widgets::go(widgets::goRowSelect));
    FAllBondInfoGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(FAllBondInfoGrid, &QWidget::customContextMenuRequested, this,
                     [this](const QPoint& APos) { PopupMenu1->popup(FAllBondInfoGrid->mapToGlobal(APos)); });
    AllBondInfoGrid().OnNodeDataClick = [this](widgets::TZrF9DataGrid*, widgets::TZrF9DataGridColumn*,
                                               widgets::TZrF9DataGridNode*) { ShowCurrentBondInfo(); };
    // The layouts are requested after the handlers are set, since one that arrived earlier would
    // not reach FitTabs.
    for (TZrBCGridView* view : {FBaseInfoGrid, FCommonInfoGrid, FCalcResultGrid, FInvestLoseGrid, FAllBondInfoGrid})
        RequestBCGridConfig(view->bcGrid(), FEnv);

    BindBCCodeEdit(*edtZelmCode, *this);
    // The box gets its starting text before OnChange is set, so this runs no change handler.
    // FBuyType takes the same text, which makes choosing it again count as no change.
    InitRepoCodeBox(*cbbBuyType, kBCOutrightRepoText);
    FBuyType = kBCOutrightRepoText;
    cbbBuyType->OnChange = [this] { cbbBuyTypeChange(); };
    QObject::connect(btnCalc, &QPushButton::clicked, this, [this] { core::Guarded(this, [&] { btnCalcClick(); }); });
    // A run that ends without a result counts as rejected, so ShowBondManager does not recalculate
    // after it.
    ExecBondManager = [](TfrmBC4BondManager& ADialog) {
        return core::ui::ExecWatched(&ADialog, true).value_or(QDialog::Rejected);
    };
    // The first queries come last, as they need the grids, their command handlers and the repo
    // code in the box.
    QueryGrids();
}

// Left to the QWidget base, the child dialog would be deleted only after this class's members are
// gone. With no dialog open the pointer is null and the delete does nothing.
TfrmBC4Frame::~TfrmBC4Frame() {
    // An open dialog goes first: its grids refer to the collateral grid.
    delete FBondManager.data();
}

// The accessors dereference the view pointers unchecked, so they can be used only once the
// constructor has made the grids; CreateCompareFrame runs before that point.
TZrBCGrid& TfrmBC4Frame::BaseInfoGrid() const { return FBaseInfoGrid->bcGrid(); }
TZrBCGrid& TfrmBC4Frame::CommonInfoGrid() const { return FCommonInfoGrid->bcGrid(); }
TZrBCGrid& TfrmBC4Frame::CalcResultGrid() const { return FCalcResultGrid->bcGrid(); }
TZrBCGrid& TfrmBC4Frame::InvestLoseGrid() const { return FInvestLoseGrid->bcGrid(); }
TZrBCGrid& TfrmBC4Frame::AllBondInfoGrid() const { return FAllBondInfoGrid->bcGrid(); }

std::string TfrmBC4Frame::RepoCode() const { return GetTreeBoxCode(*cbbBuyType, kBCOutrightRepoCode); }

// The null test is needed: with no dialog open FBondManager.data() is null, and a null owner would
// compare equal to it.
bool TfrmBC4Frame::OwnsCodeEditOwner(const QObject* AOwner) const {
    return AOwner && (AOwner == this || AOwner == FBondManager.data());
}

// A tab page is a child of the tab widget's inner stack, so the tab widget is two parents up. With
// any other nesting the cast gives null and nothing is hidden.
void TfrmBC4Frame::CreateCompareFrame() {
    TfrmCalcBase::CreateCompareFrame();
    // This calculator keeps no comparison results.
    if (QWidget* tab = tsCompare())
        if (auto* tabs =
                qobject_cast<QTabWidget*>(tab->parentWidget() ? tab->parentWidget()->parentWidget() : nullptr)) {
            tabs->setTabVisible(tabs->indexOf(tab), false);
            // Selecting the first tab keeps the hidden one from being the current page.
            tabs->setCurrentIndex(0);
        }
}

// The bond info grid only takes the code here and is not queried; ShowCurrentBondInfo does that
// for the current row. Changing its code also lets that method see a row's bond as new.
void TfrmBC4Frame::QueryGrids() {
    FThread.check();
    BaseInfoGrid().SetZelmCode(ZelmCode());
    for (TZrBCGridView* view : {FCommonInfoGrid, FCalcResultGrid, FInvestLoseGrid}) {
        view->bcGrid().SetZelmCode(ZelmCode());
        view->bcGrid().QueryData(nullptr);
    }
}

// With the dialog open the code is written into its edit first, because WMApplyZelmCode takes up
// what the edit holds.
void TfrmBC4Frame::SetZelmCode(const std::string& AValue) {
    TfrmCalcBase::SetZelmCode(AValue);
    if (FBondManager) {
        FBondManager->edtZelmCode->setText(QString::fromStdString(AValue));
        FBondManager->WMApplyZelmCode();
    }
}

// The base stores the event before the box is filled, since FillRepoCodeBox is handed just the
// frame and the box. AValue is moved from and must not be read afterwards.
void TfrmBC4Frame::SetOnFillRepoSector(TFillRepoSectorEvent AValue) {
    TfrmCalcBase::SetOnFillRepoSector(std::move(AValue));
    if (CompareFrame())
        CompareFrame()->SetZelmCode(RepoCode());
    FillRepoCodeBox(*this, *cbbBuyType);
}

std::string TfrmBC4Frame::QuoteAreaCode() const { return RepoCode(); }

void TfrmBC4Frame::cbbBuyTypeChange() {
    FThread.check();
    // A refused choice ends here, and so does a text equal to FBuyType, so picking the current
    // repo again sends no requests and raises no event.
    if (!AcceptRepoChoice(*cbbBuyType, FBuyType) || cbbBuyType->Text() == FBuyType)
        return;
    FBuyType = cbbBuyType->Text();
    // The base version is called by name on purpose: this class's override would also write the
    // empty code into an open dialog.
    TfrmCalcBase::SetZelmCode("");
    QueryGrids();
    if (OnBQZelmCodeChange)
        OnBQZelmCodeChange(*this, RepoCode());
}

// Serves both result grids. The fees are asked for only when the box is checked and a handler is
// set; otherwise the tail gets an empty fee text. The repo code is read once, so fees and tail
// agree on it.
void TfrmBC4Frame::CalcModifyCommand(TZrBCGrid& AGrid, std::string& ACommand, bool ARequire) {
    const std::string repo = RepoCode();
    std::string tax;
    if (chkTex->isChecked() && OnReadTax)
        tax = OnReadTax(*this, repo, "Tax,Com", 0, true);
    ACommand += BC4CalcTail(repo, tax);
    ModifyCommand(AGrid, ACommand, ARequire);
}

// Calc is set before the query so that the request goes out as a calculation. The conditions grid
// is not queried, as it holds the input.
void TfrmBC4Frame::btnCalcClick() {
    for (TZrBCGridView* view : {FInvestLoseGrid, FCalcResultGrid}) {
        view->bcGrid().Calc = true;
        view->bcGrid().QueryData(nullptr);
    }
}

void TfrmBC4Frame::actAddBondExecute() { ShowBondManager(nullptr); }

// Without a current row the first one is edited; with an empty list nothing opens.
void TfrmBC4Frame::actEditBondExecute() {
    TZrBCGrid& all = AllBondInfoGrid();
    widgets::TZrF9DataGridNode* node = all.CurrentNode();
    if (!node && all.Nodes().Count() > 0)
        node = all.Nodes().GetNode(0);
    if (node)
        ShowBondManager(node);
}

// A null node means a new row. For an existing row the dialog is filled from its cells, then it
// gets the dates, loads its grids and runs; acceptance recalculates. A call made while a dialog is
// open is ignored.
void TfrmBC4Frame::ShowBondManager(widgets::TZrF9DataGridNode* ANode) {
    FThread.check();
    if (FBondManager)
        return;
    auto* dialog = new TfrmBC4BondManager(this, FEnv);
    dialog->setWindowFlag(Qt::Dialog);
    FBondManager = dialog;
    // The callbacks are stored in the dialog and hold a QPointer instead of a bare this, so a call
    // after the frame is gone does nothing.
    QPointer<TfrmBC4Frame> self(this);
    // OnZelmCodeBtnClick() returns the stored handler and the second pair of parentheses calls it;
    // the enter and exit events are called directly.
    dialog->OnZelmCodeBtnClick = [self](QWidget* AEdit) {
        if (self && self->OnZelmCodeBtnClick())
            self->OnZelmCodeBtnClick()(AEdit);
    };
    dialog->OnEditEnter = [self](QWidget* AEdit) {
        if (self && self->OnEditEnter)
            self->OnEditEnter(AEdit);
    };
    dialog->OnEditExit = [self](QWidget* AEdit) {
        if (self && self->OnEditExit)
            self->OnEditExit(AEdit);
    };
    dialog->OnAddBond = [self](TfrmBC4BondManager& ASender) {
        if (self)
            self->AddBondFromManager(ASender);
    };
    // The dialog gets a fee reader only when the frame has one, so it can tell from an empty
    // function that there are no fees. The handler is tested again at each call, as it may be
    // cleared while the dialog is open.
    if (OnReadTax)
        dialog->OnReadTax = [self](const std::string& ACode, const std::string& AList) {
            return self && self->OnReadTax ? self->OnReadTax(*self, ACode, AList, 0, false) : std::string();
        };
    dialog->AllBondGrid = FAllBondInfoGrid;
    dialog->ModifyNode = ANode;
    TZrBCGrid& all = AllBondInfoGrid();
    bool show = true;
    if (ANode) {
        // The code is read by position, from the column with index 1, as in ShowCurrentBondInfo; a
        // layout that moves it breaks both. A row without that cell cannot be edited, and the
        // dialog is deleted unshown.
        const TZrBCGridCellInfo* code = all.CellAt(ANode, 1);
        if (!code) {
            show = false;
        } else {
            dialog->SetZelmCode(GetBCCellText(code));
            dialog->edtZelmCode->setText(QString::fromStdString(dialog->ZelmCode()));
            if (const TZrBCGridCellInfo* name = all.FindCellInfoByColumnName(ANode, "bondName"))
                dialog->edtShortName->setText(QString::fromStdString(GetBCCellText(name)));
            if (const TZrBCGridCellInfo* volume = all.FindCellInfoByColumnName(ANode, "volume");
                volume && volume->Data) {
                // Plain digits, as the amount is typed; NaN and infinity are no amount.
                const double amount =
                    platform::text::parseDecimal(base::FormatB1CellPlainValue(volume->DataType, &*volume->Data, ""))
                        .value_or(0.0);
                // Fifteen digits keep large amounts free of an exponent: 100000000 gives
                // "100000000", where Qt's default six digits would give "1e+08".
                dialog->edtVolume->setText(QString::number(amount, 'g', 15));
            }
            dialog->AddBondGrid().SetZelmCode(dialog->ZelmCode());
            dialog->SellBondGrid().SetZelmCode(dialog->ZelmCode());
            // The comparison is exact and matches the text AddBondFromManager writes; any other
            // text leaves the box unchecked.
            if (const TZrBCGridCellInfo* sell = all.FindCellInfoByColumnName(ANode, "isSell"))
                dialog->cbbSell->setChecked(GetBCCellText(sell) == "True");
            if (const TZrBCGridCellInfo* tax = all.FindCellInfoByColumnName(ANode, "TaxOP"))
                dialog->TaxOP = GetBCCellText(tax);
        }
    }
    if (show) {
        // The dates are read once, as the dialog opens, and are set before LoadGrid so that they
        // are there when its grids load. A missing cell leaves its date empty.
        if (const TZrBCGridCellInfo* first = CommonInfoGrid().FindCellInfoByName("firSetmentDate"))
            dialog->BeginDate = GetBCCellText(first);
        if (const TZrBCGridCellInfo* mature = CommonInfoGrid().FindCellInfoByName("matSetmentDate"))
            dialog->EndDate = GetBCCellText(mature);
        dialog->LoadGrid();
        // An empty ExecBondManager counts as a rejected dialog.
        const int result = ExecBondManager ? ExecBondManager(*dialog) : QDialog::Rejected;
        // The dialog's run may have ended with the calculator.
        if (!self)
            return;
        // The results depend on the collateral list, which the dialog may have changed, so
        // acceptance calculates at once.
        if (result == QDialog::Accepted)
            btnCalcClick();
    }
    // This is reached for an unshown dialog too. Deleting it clears FBondManager, without which
    // the next call would return at once.
    delete FBondManager.data();
}

// Writes the dialog's bond into the collateral grid, column by column as the current layout has
// them. A sender that is not the open dialog, or one without a bond code, is ignored.
void TfrmBC4Frame::AddBondFromManager(TfrmBC4BondManager& ASender) {
    FThread.check();
    if (&ASender != FBondManager.data() || ASender.ZelmCode().empty())
        return;
    TZrBCGrid& all = AllBondInfoGrid();
    // EditedNode is null for a new bond and also when the edited row has left the list meanwhile;
    // in both cases a row is appended.
    widgets::TZrF9DataGridNode* row = ASender.EditedNode();
    if (!row)
        row = all.Nodes().AddNode();
    // Columns without info and the serial number column are left alone. A new row may have no
    // cells yet, so a missing one is added before it is written.
    for (int i = 0; i < all.Columns().ColumnCount(); ++i) {
        const TZrBCGridColumnInfo* info = TZrBCGrid::ColumnInfoOf(all.Columns().GetColumn(i));
        if (!info || info->isSerNo)
            continue;
        TZrBCGridCellInfo* cell = all.CellAt(row, i);
        if (!cell)
            cell = all.AddCellInfo(row, i, info->Name);
        cell->CellPrivilege = 1;
        const std::string& name = info->Name;
        if (IsTextColumn(name)) {
            // A value held under another type is dropped before the type changes, so that
            // EnsureBCCellValue can provide one that fits. The volume cell gets the same treatment
            // as a double.
            if (cell->DataType != base::b1dtString) {
                cell->Data.reset();
                cell->DataType = base::b1dtString;
            }
            std::string text;
            if (name == "bondCode")
                text = ASender.ZelmCode();
            else if (name == "bondName")
                text = ASender.edtShortName->text().toStdString();
            else if (name == "TaxOP")
                text = ASender.TaxOP;
            else
                text = ASender.cbbSell->isChecked() ? "True" : "False";
            if (EnsureBCCellValue(*cell))
                SetBCCellText(text, cell);
        } else if (name == "volume") {
            if (cell->DataType != base::b1dtDouble) {
                cell->Data.reset();
                cell->DataType = base::b1dtDouble;
            }
            if (EnsureBCCellValue(*cell))
                SetBCCellText(ASender.edtVolume->text().toStdString(), cell);
        } else if (const TZrBCGridCellInfo* source = ASender.AddBondGrid().FindCellInfoByName(name)) {
            // AddBondGrid is asked first, so a name found in both dialog grids takes its value
            // from there. A column found in neither keeps what the row had.
            CopyBCCellValue(*cell, *source);
        } else if (const TZrBCGridCellInfo* sold = ASender.SellBondGrid().FindCellInfoByName(name)) {
            CopyBCCellValue(*cell, *sold);
        }
    }
    // The row is already written at this point, so a failure to make it current is only logged,
    // and the repaint still follows.
    try {
        all.SetCurrentNode(row);
    } catch (const std::exception& e) {
        TZrBCLog::Add(std::string("Set BC4 AllBondInfoGrid.CurrentNode Error :") + e.what());
    }
    all.RepaintGrid();
    ShowCurrentBondInfo();
}

// The grid's own code serves as memory of what is shown: two clicks on the same row send one
// query, and a row without a code sends none.
void TfrmBC4Frame::ShowCurrentBondInfo() {
    TZrBCGrid& all = AllBondInfoGrid();
    widgets::TZrF9DataGridNode* row = all.CurrentNode();
    if (!row)
        return;
    const std::string code = GetBCCellText(all.CellAt(row, 1));
    if (code.empty() || code == BaseInfoGrid().ZelmCode())
        return;
    BaseInfoGrid().SetZelmCode(code);
    BaseInfoGrid().QueryData(nullptr);
}

// Without a current row the first one is offered for deletion. The row is found again after the
// question, and its neighbour then becomes current.
void TfrmBC4Frame::actDeleteBondExecute() {
    TZrBCGrid& all = AllBondInfoGrid();
    widgets::TZrF9DataGridNode* row = all.CurrentNode();
    if (!row && all.Nodes().Count() > 0)
        row = all.Nodes().GetNode(0);
    if (!row)
        return;
    // The row by what it holds: the box is modal, and a list laid out anew
    // meanwhile frees the row (a new one may take its place in memory).
    const auto cellsOf = [&all](widgets::TZrF9DataGridNode* ANode) {
        // A row is identified by the texts of all its columns, in column order; two rows with
        // equal texts count as the same.
        std::vector<std::string> cells;
        for (int c = 0; c < all.Columns().ColumnCount(); ++c)
            cells.push_back(GetBCCellText(all.CellAt(ANode, c)));
        return cells;
    };
    const std::vector<std::string> asked = cellsOf(row);
    const int askedIndex = all.Nodes().IndexOf(row);
    const QPointer<TfrmBC4Frame> self(this);
    if (!AskOkCancel(this, "确定要删除所选抵押券么？", "债券计算器") || !self)
        return;
    int index = -1;
    // The old position is tried first, which matters for duplicates: if rows 1 and 3 hold the same
    // texts and 3 was asked about, a plain search would remove row 1.
    if (askedIndex >= 0 && askedIndex < all.Nodes().Count() && cellsOf(all.Nodes().GetNode(askedIndex)) == asked)
        index = askedIndex;
    // Runs only when the old position no longer matches, and stops at the first row with the same
    // texts, such as one that moved from 2 to 1.
    for (int i = 0; index < 0 && i < all.Nodes().Count(); ++i)
        if (cellsOf(all.Nodes().GetNode(i)) == asked)
            index = i;
    // The row is gone or its texts have changed since the question, so nothing is deleted.
    if (index < 0)
        return;
    all.RemoveNode(all.Nodes().GetNode(index));
    all.RepaintGrid();
    const int count = all.Nodes().Count();
    // The row that moved up into the gap becomes current, or the last one if the gap was at the
    // end: deleting index 2 of three rows leaves two and selects index 1.
    if (count > 0)
        all.SetCurrentNode(all.Nodes().GetNode(index >= 0 && index < count ? index : count - 1));
    ShowCurrentBondInfo();
}

// Unlike a single deletion this needs no record of the rows: whatever the list holds when the user
// agrees is removed. The frame itself may be gone by then, hence the QPointer.
void TfrmBC4Frame::actClearBondExecute() {
    const QPointer<TfrmBC4Frame> self(this);
    if (!AskOkCancel(this, "确定要清空全部抵押券么？", "债券计算器") || !self)
        return;
    AllBondInfoGrid().ClearNodes();
    AllBondInfoGrid().RepaintGrid();
}

// The result tab gets a fixed height, while the others get a minimum and may grow. setFixedHeight
// also sets the minimum, which is what ContentHeight reads.
void TfrmBC4Frame::FitTabs() {
    // A tab holds its tab bar, its frame, its grid view's frame and the
    // grid's rows (the collateral at least its header and three rows).
    const auto need = [](QTabWidget& ATab, int ARowsHeight) {
        // With a tab bar of 24, a frame width of 1 and rows of 100 this gives 24 + 4 + 2 + 100 =
        // 130.
        return ATab.tabBar()->sizeHint().height() + 4 * ATab.style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 2 +
               ARowsHeight;
    };
    pgeInvestLose->setMinimumHeight(need(*pgeInvestLose, BCGridRowsHeight(InvestLoseGrid())));
    pgeCalcResult->setFixedHeight(need(*pgeCalcResult, BCGridRowsHeight(CalcResultGrid())));
    // This page also holds the row with the repo box above its grid, so that row's height and the
    // gap below it are added.
    pgeCommonInfo->setMinimumHeight(need(*pgeCommonInfo, BCGridRowsHeight(CommonInfoGrid())) +
                                    pnlCommonTop->sizeHint().height() + pgeCommonInfo->widget(0)->layout()->spacing());
    pgeSellBond->setMinimumHeight(need(*pgeSellBond, 4 * (AllBondInfoGrid().DefaultRowHeight() + 1)));
}

// The heights count only once FitTabs has set them. The upper part is the taller of its two
// columns: 150 + 6 + 90 = 246 on the left against 220 on the right gives 246. With margins of 2, a
// gap of 6, collateral of 130 and a bar of 30, the total is 422.
int TfrmBC4Frame::ContentHeight() const {
    // What the tabs and the button bar need, added up as the layout places
    // them (a height read back from the tabs would shrink with the part it sets).
    const QLayout& calc = *pnlCalc->layout();
    const QMargins margins = calc.contentsMargins();
    const int gap = calc.spacing();
    const int upper =
        std::max(pgeCommonInfo->minimumHeight() + gap + pgeCalcResult->minimumHeight(), pgeInvestLose->minimumHeight());
    return margins.top() + upper + gap + pgeSellBond->minimumHeight() + gap + pnlBottom->sizeHint().height() +
           margins.bottom();
}

}  // namespace bond::calc::ui
