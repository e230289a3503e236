/*
 * Builds the outright repo calculator and turns its entry fields into grid requests. A bond code,
 * or a newly accepted repo code, leads to QueryAll, which hands the bond to the four grids and
 * queries them. The main, sell and result grids pass their commands through methods here that
 * append the current field values. The main reply flows back through MainDecodeData into the term
 * and days edits, and the term goes out again with the next main request. The constructor's order
 * matters: panels first, then the compare frame, the grids with their handlers, and the
 * configuration requests last.
 */
#include "bond/calc/ui/ufrmBC3Frame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "bond/base/ui/uZrB1UiUtils.h"
#include "bond/calc/uZrBCRepoRules.h"
#include "bond/calc/ui/uZrBCGridView.h"
#include "bond/calc/ui/uZrBCRepoBox.h"
#include "core/ui/ZrQtBoundary.h"
#include "export/zmcombo/uZrZMComboBox.h"
#include "platform/text/Text.h"

namespace bond::calc::ui {

namespace {

// The position in this list is the mode number used throughout: 0 works out the repo rate, 1 the
// maturity price, 2 the first-leg price. BC3MainTail, BC3MainCellReadOnly and cbbCalcTypeChange
// all take that index, so reordering the texts would change what is calculated.
const char* const kBC3Modes[] = {"计算回购利率", "计算到期交易价格", "计算首次交易价格"};
// Runs parallel to kBC3Modes, entry for entry, and is indexed by the same mode number. It tells
// the user which two values to enter and which one comes out.
const char* const kBC3ModeInfo[] = {"输入首次交易价格、到期交易价格，计算回购利率",
                                    "输入首次交易价格、回购利率，计算到期交易价格",
                                    "输入到期交易价格、回购利率，计算首次交易价格"};

}  // namespace

TfrmBC3Frame::TfrmBC3Frame(QWidget* AParent, QWidget* ACompareParent)
    : TfrmBCDetailCalcBase(AParent, ACompareParent), FEnv(BCFrameEnv()) {
    setObjectName(QStringLiteral("frmBC3Frame"));
    auto* root = BCColumnLayout(this);
    root->setSpacing(2);

    pnlTop = BCPanel(this, "pnlTop");
    auto* top = new QHBoxLayout(pnlTop);
    top->setContentsMargins(4, 2, 4, 2);
    lblZelmCode = new QLabel(QString::fromUtf8("债券代码"), pnlTop);
    edtZelmCode = new TZrBCCodeEdit(pnlTop);
    edtZelmCode->setObjectName(QStringLiteral("edtZelmCode"));
    lblCalcTitle = new QLabel(QString::fromUtf8("回购代码"), pnlTop);
    cbbBuyType = new zmcombo::TZMComboBox(pnlTop);
    cbbBuyType->setObjectName(QStringLiteral("cbbBuyType"));
    lblCalcType = new QLabel(QString::fromUtf8("计算模式"), pnlTop);
    cbbCalcType = new QComboBox(pnlTop);
    cbbCalcType->setObjectName(QStringLiteral("cbbCalcType"));
    for (const char* mode : kBC3Modes) {
        cbbCalcType->addItem(QString::fromUtf8(mode));
        cbbCalcType->setItemData(cbbCalcType->count() - 1, QString::fromUtf8(mode), Qt::ToolTipRole);
    }
    chkTex = new QCheckBox(QString::fromUtf8("考虑税费设定"), pnlTop);
    lblRepo = new QLabel(QString::fromUtf8("回购期限(天)"), pnlTop);
    edtRepoTerm = new QLineEdit(pnlTop);
    edtRepoTerm->setReadOnly(true);
    lblUsedDays = new QLabel(QString::fromUtf8("资金占用天数"), pnlTop);
    edtCashDays = new QLineEdit(pnlTop);
    edtCashDays->setReadOnly(true);
    lblCalcTypeInfo = new QLabel(QString::fromUtf8(kBC3ModeInfo[0]), pnlTop);
    for (QWidget* w :
         std::initializer_list<QWidget*>{lblZelmCode, edtZelmCode, lblCalcTitle, cbbBuyType, lblCalcType, cbbCalcType,
                                         chkTex, lblRepo, edtRepoTerm, lblUsedDays, edtCashDays, lblCalcTypeInfo})
        top->addWidget(w);
    top->addStretch(1);
    top->addWidget(btnTypeChange);
    top->addWidget(btnHelp);
    edtZelmCode->setMaximumWidth(110);
    cbbBuyType->setMinimumWidth(110);
    edtRepoTerm->setMaximumWidth(50);
    edtCashDays->setMaximumWidth(50);
    root->addWidget(pnlTop);

    pnlCalc = BCPanel(this, "pnlCalc");
    auto* calc = new QHBoxLayout(pnlCalc);
    calc->setContentsMargins(0, 0, 0, 0);
    auto* left = BCPanel(pnlCalc, "pnlCalcLeft");
    auto* leftLayout = BCColumnLayout(left);
    pnlMainRepo = BCPanel(left, "pnlMainRepo");
    BCColumnLayout(pnlMainRepo);
    btnSaveResult = new QPushButton(QString::fromUtf8("保存分析结果"), left);
    btnCalc = new QPushButton(QString::fromUtf8("计算"), left);
    pnlCalcButton = BCButtonBar(left, "pnlCalcButton", {}, {btnSaveResult, btnCalc});
    pnlCalcButton->layout()->setContentsMargins(2, 2, 2, 2);
    leftLayout->addWidget(pnlMainRepo, 1);
    leftLayout->addWidget(pnlCalcButton);
    pnlCalcClient = BCPanel(pnlCalc, "pnlCalcClient");
    auto* client = BCColumnLayout(pnlCalcClient);
    auto* grids = new QHBoxLayout;
    pnlCalcGrid = BCPanel(pnlCalcClient, "pnlCalcGrid");
    BCColumnLayout(pnlCalcGrid);
    pnlSellRepo = BCPanel(pnlCalcClient, "pnlSellRepo");
    auto* sell = BCColumnLayout(pnlSellRepo);
    pnlSellTop = BCPanel(pnlSellRepo, "pnlSellTop");
    auto* sellTop = new QHBoxLayout(pnlSellTop);
    sellTop->setContentsMargins(2, 0, 2, 0);
    lblSellRepo = new QLabel(QString::fromUtf8("逆回购方"), pnlSellTop);
    chkSellRepo = new QCheckBox(QString::fromUtf8("卖出抵押券"), pnlSellTop);
    sellTop->addWidget(lblSellRepo);
    sellTop->addWidget(chkSellRepo);
    sellTop->addStretch(1);
    sell->addWidget(pnlSellTop);
    grids->addWidget(pnlCalcGrid, 3);
    grids->addWidget(pnlSellRepo, 2);
    client->addLayout(grids, 1);
    lblCommand = new QLabel(QString::fromUtf8("快捷命令 BC3"), pnlCalcClient);
    lblCommand->hide();
    pnlBottom = BCButtonBar(pnlCalcClient, "pnlBottom", {lblCommand}, {pnlDetail});
    pnlBottom->layout()->setContentsMargins(2, 0, 2, 0);
    client->addWidget(pnlBottom);
    calc->addWidget(left, 3);
    calc->addWidget(pnlCalcClient, 5);
    root->addWidget(pnlCalc);
    SetDetailParts(pnlCalc, nullptr);

    // The collateral's data: shown in the quote area's tab once there is one.
    pnlRight = BCPanel(pnlCompare, "pnlRight");
    pnlRight->hide();
    auto* right = new QVBoxLayout(pnlRight);
    grpInfo = new QGroupBox(QString::fromUtf8("抵押券资料"), pnlRight);
    right->addWidget(grpInfo);
    auto* info = new QVBoxLayout(grpInfo);
    pnlTopInfo = BCPanel(grpInfo, "pnlTopInfo");
    pnlInfo = BCPanel(grpInfo, "pnlInfo");
    BCColumnLayout(pnlInfo);
    info->addWidget(pnlTopInfo);
    info->addWidget(pnlInfo, 1);
    // Without a separate compare parent the compare panel sits under the calculator in this
    // frame's own column and takes the spare height. With one, this layout leaves the panel alone.
    if (!ACompareParent)
        root->addWidget(pnlCompare, 1);
    // Has to come after pnlInfo exists, because the override below moves that panel into a tab,
    // and before CompareFrame() is used further down. Inside a constructor the call reaches this
    // class's version, not one of a derived class.
    CreateCompareFrame();

    // The host must already have a layout, since the view is added to it without a check. In
    // pnlSellRepo the bar with the check box was added earlier, so the grid lands below it.
    auto grid = [this](QWidget* AHost, const char* AName, bool AHeader) {
        TZrBCGridView* view = AddGridView(AHost, AName);
        AHost->layout()->addWidget(view);
        WireBCGrid(view->bcGrid(), FEnv, "BC3");
        view->bcGrid().SetIsShowHeader(AHeader);
        view->bcGrid().SetIsShowBand(false);
        return view;
    };
    FInfoGrid = grid(pnlInfo, "BC3BoRepoBaseInfo", false);
    FSellGrid = grid(pnlSellRepo, "BC3BoRepoSell2", false);
    FMainGrid = grid(pnlMainRepo, "BC3BoRepoMainInfo", true);
    FCalcGrid = grid(pnlCalcGrid, "BC3CalcResult2", true);
    InfoGrid().OnGetEditable = [](TZrBCGrid&, int, int, bool& AEditable) { AEditable = false; };
    // Can only narrow what the grid already allows: a cell that was read-only stays so even with
    // the box ticked.
    SellGrid().OnGetEditable = [this](TZrBCGrid&, int, int, bool& AEditable) {
        AEditable = AEditable && chkSellRepo->isChecked();
    };
    // The check runs against the mode selected at that moment, so a mode change takes effect
    // without touching the cells themselves.
    MainGrid().OnGetEditable = [this](TZrBCGrid&, int ACol, int ARow, bool& AEditable) {
        if (BC3MainCellReadOnly(cbbCalcType->currentIndex(), ACol, ARow))
            AEditable = false;
    };
    SellGrid().OnModifyCommand = [this](TZrBCGrid& G, std::string& C, bool R) { SellModifyCommand(G, C, R); };
    MainGrid().OnModifyCommand = [this](TZrBCGrid& G, std::string& C, bool R) { MainModifyCommand(G, C, R); };
    CalcGrid().OnModifyCommand = [this](TZrBCGrid& G, std::string& C, bool R) { CalcModifyCommand(G, C, R); };
    MainGrid().OnConfigLoaded = [this](TZrBCGrid&) { GridConfigLoaded(); };
    MainGrid().OnCustomDecodeData = [this](const TStringList& AColumns, screener::broker::TPelmoResponse& AResponse) {
        MainDecodeData(AColumns, AResponse);
    };

    WireBCCompare(*this, FEnv, "BC3");
    CompareFrame()->ChangeGridName("BC3Compare");
    QObject::connect(btnSaveResult, &QPushButton::clicked, CompareFrame()->actSaveResultList, &QAction::trigger);
    BindBCCodeEdit(*edtZelmCode, *this);
    // SetZelmCode writes the trimmed code back into the edit and queries. Blank input is ignored
    // and leaves the current bond as it is.
    edtZelmCode->OnReturn = [this] {
        const std::string text(platform::text::trim(edtZelmCode->text().toStdString()));
        if (!text.empty())
            SetZelmCode(text);
    };
    InitRepoCodeBox(*cbbBuyType, kBCOutrightRepoText);
    // FBuyType starts with the same text the box was set up with, and the change handler is
    // attached only afterwards. The first real choice is therefore compared with the default
    // contract.
    FBuyType = kBCOutrightRepoText;
    cbbBuyType->OnChange = [this] { cbbBuyTypeChange(); };
    for (QLineEdit* edit : {edtRepoTerm, edtCashDays})
        BindBCEditEvents(*edit, *this);
    QObject::connect(cbbCalcType, qOverload<int>(&QComboBox::currentIndexChanged), this,
                     [this] { core::Guarded(this, [&] { cbbCalcTypeChange(); }); });
    QObject::connect(chkTex, &QCheckBox::clicked, this, [this] { core::Guarded(this, [&] { chkTexClick(); }); });
    QObject::connect(btnCalc, &QPushButton::clicked, this, [this] { core::Guarded(this, [&] { btnCalcClick(); }); });

    // The handlers above must be in place before these requests, since a configuration's arrival
    // runs OnConfigLoaded.
    RequestBCGridConfig(InfoGrid(), FEnv);
    RequestBCGridConfig(SellGrid(), FEnv);
    RequestBCGridConfig(MainGrid(), FEnv);
    RequestBCGridConfig(CalcGrid(), FEnv);
}

TfrmBC3Frame::~TfrmBC3Frame() = default;

TZrBCGrid& TfrmBC3Frame::InfoGrid() const { return FInfoGrid->bcGrid(); }
TZrBCGrid& TfrmBC3Frame::SellGrid() const { return FSellGrid->bcGrid(); }
TZrBCGrid& TfrmBC3Frame::MainGrid() const { return FMainGrid->bcGrid(); }
TZrBCGrid& TfrmBC3Frame::CalcGrid() const { return FCalcGrid->bcGrid(); }

std::string TfrmBC3Frame::RepoCode() const { return GetTreeBoxCode(*cbbBuyType, kBCOutrightRepoCode); }

void TfrmBC3Frame::CreateCompareFrame() {
    // The base call goes first because tsCompare() is tested right after it. Once FtsInfo is set,
    // further calls stop here, so the tab is added a single time.
    TfrmCalcBase::CreateCompareFrame();
    if (!tsCompare() || FtsInfo)
        return;
    // A QTabWidget keeps its pages in an inner stacked widget, so the tab widget is the page's
    // grandparent, not its parent. If the compare page is hosted in some other way the cast gives
    // null and the collateral panel stays in grpInfo.
    auto* tabs =
        qobject_cast<QTabWidget*>(tsCompare()->parentWidget() ? tsCompare()->parentWidget()->parentWidget() : nullptr);
    if (!tabs)
        return;
    FtsInfo = new QWidget(tabs);
    FtsInfo->setObjectName(QStringLiteral("tsInfo"));
    auto* layout = BCColumnLayout(FtsInfo.data());
    pnlInfo->setParent(FtsInfo);
    layout->addWidget(pnlInfo);
    // Qt hides a widget when its parent changes, so the moved panel has to be shown again
    // explicitly.
    pnlInfo->show();
    tabs->addTab(FtsInfo, QString::fromUtf8("抵押券资料"));
    tabs->setCurrentWidget(FtsInfo);
}

// An empty code is passed to the base class but neither clears the edit nor starts a query.
void TfrmBC3Frame::SetZelmCode(const std::string& AValue) {
    TfrmCalcBase::SetZelmCode(AValue);
    if (AValue.empty())
        return;
    edtZelmCode->setText(QString::fromStdString(AValue));
    QueryAll();
}

// Puts the inputs back to their starting state before querying: no sale of the collateral, and
// mode 0. Both must be reset first, because the command methods read them while the requests are
// built.
void TfrmBC3Frame::QueryAll() {
    FThread.check();
    chkSellRepo->setChecked(false);
    {
        // Blocks the index signal so that this reset does not run cbbCalcTypeChange, which would
        // clear and set choices in the main grid just before its data is asked for anew.
        const QSignalBlocker quiet(cbbCalcType);
        cbbCalcType->setCurrentIndex(0);
    }
    for (TZrBCGridView* view : {FInfoGrid, FMainGrid, FSellGrid, FCalcGrid})
        if (view) {
            view->bcGrid().SetZelmCode(ZelmCode());
            view->bcGrid().QueryData(nullptr);
        }
}

// The base class takes the handler first, since the fill gets this frame as its source. AValue has
// been moved from after that line and must not be used again.
void TfrmBC3Frame::SetOnFillRepoSector(TFillRepoSectorEvent AValue) {
    TfrmCalcBase::SetOnFillRepoSector(std::move(AValue));
    FillRepoCodeBox(*this, *cbbBuyType);
}

std::string TfrmBC3Frame::QuoteAreaCode() const { return RepoCode(); }

// Two filters come before the query: a choice that AcceptRepoChoice turns down, and one whose text
// equals the last accepted text. FBuyType is updated before QueryAll and the outside handler, so a
// nested change with the same text ends at the second filter.
void TfrmBC3Frame::cbbBuyTypeChange() {
    FThread.check();
    if (!AcceptRepoChoice(*cbbBuyType, FBuyType))
        return;
    if (cbbBuyType->Text() == FBuyType)
        return;
    FBuyType = cbbBuyType->Text();
    QueryAll();
    if (OnBQZelmCodeChange)
        OnBQZelmCodeChange(*this, RepoCode());
}

// Adds the mode, the repo code and the term now shown. The tail goes on before the shared
// ModifyCommand, so that step sees the complete command.
void TfrmBC3Frame::MainModifyCommand(TZrBCGrid& AGrid, std::string& ACommand, bool ARequire) {
    ACommand += BC3MainTail(cbbCalcType->currentIndex(), RepoCode(), edtRepoTerm->text().toStdString());
    ModifyCommand(AGrid, ACommand, ARequire);
}

// With the tax box ticked, the text is joined from two reads in a fixed order: "Tax" for the repo
// code, then "Com" for the grid's bond. Unticked, or with no OnReadTax handler, it stays empty.
void TfrmBC3Frame::CalcModifyCommand(TZrBCGrid& AGrid, std::string& ACommand, bool ARequire) {
    const std::string repo = RepoCode();
    std::string tax;
    if (chkTex->isChecked() && OnReadTax)
        tax = OnReadTax(*this, repo, "Tax", 0, false) + OnReadTax(*this, AGrid.ZelmCode(), "Com", 0, false);
    ACommand += BC3CalcTail(repo, tax, chkSellRepo->isChecked());
    ModifyCommand(AGrid, ACommand, ARequire);
}

// Unlike the result grid, both tax parts are read here in one call and for the bond alone.
void TfrmBC3Frame::SellModifyCommand(TZrBCGrid& AGrid, std::string& ACommand, bool ARequire) {
    std::string tax;
    if (chkTex->isChecked() && OnReadTax)
        tax = OnReadTax(*this, AGrid.ZelmCode(), "Tax,Com", 0, false);
    ACommand += BC3SellTail(RepoCode(), tax);
    ModifyCommand(AGrid, ACommand, ARequire);
}

// A column that is missing or empty in the reply leaves the edit's previous text in place.
void TfrmBC3Frame::MainDecodeData(const TStringList& AColumns, screener::broker::TPelmoResponse& AResponse) {
    if (const std::string term = GetResponseColumnText("repoTerm", &AColumns, &AResponse); !term.empty())
        edtRepoTerm->setText(QString::fromStdString(term));
    if (const std::string days = GetResponseColumnText("cashDays", &AColumns, &AResponse); !days.empty())
        edtCashDays->setText(QString::fromStdString(days));
}

std::vector<TZrBCGridCellInfo*> TfrmBC3Frame::MainChoice(int ACol) const {
    return BCColumnCells(MainGrid(), ACol, 4, 7);
}

// Column 1 goes with the first-leg price and column 2 with the maturity price: mode 1 works out
// the maturity price, so it clears the choice in column 2 and makes sure column 1 has one; mode 2
// does the reverse. Mode 0 needs both prices and clears cell 9 of column 1 instead.
void TfrmBC3Frame::cbbCalcTypeChange() {
    FThread.check();
    const int mode = cbbCalcType->currentIndex();
    // Qt reports -1 when nothing is selected, and the mode also indexes a three-entry array.
    if (mode < 0 || mode > 2)
        return;
    lblCalcTypeInfo->setText(QString::fromUtf8(kBC3ModeInfo[mode]));
    if (mode == 0) {
        ClearBCChoice(BCColumnCells(MainGrid(), 1, 9, 9));
        EnsureBCChoice(MainChoice(1));
        EnsureBCChoice(MainChoice(2));
    } else if (mode == 1) {
        ClearBCChoice(MainChoice(2));
        EnsureBCChoice(MainChoice(1));
    } else {
        ClearBCChoice(MainChoice(1));
        EnsureBCChoice(MainChoice(2));
    }
    MainGrid().RepaintGrid();
}

// Only the sell grid is queried again, and only while the sale is ticked. The result grid picks up
// the new setting with its next request.
void TfrmBC3Frame::chkTexClick() {
    if (chkSellRepo->isChecked())
        SellGrid().QueryData(nullptr);
}

void TfrmBC3Frame::btnCalcClick() {
    // Set ahead of QueryData so that the flag is already there when the query starts.
    CalcGrid().Calc = true;
    CalcGrid().QueryData(nullptr);
}

void TfrmBC3Frame::FillCompareNode(TZrBCGrid& ASender, widgets::TZrF9DataGridNode* ANode) {
    TfrmCalcBase::FillCompareNode(ASender, ANode);
    FillCompareTexts(ASender, ANode,
                     {{"repoTerm", std::string(platform::text::trim(edtRepoTerm->text().toStdString()))},
                      {"BuyCode", std::string(platform::text::trim(RepoCode()))}},
                     false);
}

// Adds the top bar, one layout gap and the calculator part. With a bar of 30, the gap of 2 and a
// part of 200, the result is 232.
int TfrmBC3Frame::GetCalcHeight() const { return pnlTop->sizeHint().height() + layout()->spacing() + CalcPartHeight(); }

int TfrmBC3Frame::CalcPartHeight() const {
    // The main grid's rows in its frame, and the bars below the grids (the
    // buttons at the left, the detail button at the right).
    const int bar = std::max(pnlCalcButton->sizeHint().height(), pnlBottom->sizeHint().height());
    // Counts the frame at top and bottom and the taller of the two bars, as they sit side by side.
    // With a frame of 1, rows of 240, no gap and bars of 28 and 24, that gives 2 + 240 + 0 + 28 =
    // 270.
    return 2 * FMainGrid->frameWidth() + BCGridRowsHeight(MainGrid()) +
           pnlCalcButton->parentWidget()->layout()->spacing() + bar;
}

}  // namespace bond::calc::ui
