/*
 * Calculates a repo against one pledged bond. A new bond enters through SetZelmCode and a new repo
 * through cbbBuyTypeChange; both end in QueryGrids, which gives the bond code to all three grids
 * and queries them. The repo code is not stored but read from the box as a request is built.
 * btnCalcClick queries just the profit and loss, as a calculation, and FillCompareNode adds the
 * bond code to a row of the comparison.
 */
#include "bond/calc/ui/ufrmBC5Frame.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "bond/calc/uZrBCRepoRules.h"
#include "bond/calc/ui/uZrBCGridView.h"
#include "bond/calc/ui/uZrBCRepoBox.h"
#include "core/ui/ZrQtBoundary.h"
#include "export/zmcombo/uZrZMComboBox.h"
#include "platform/text/Text.h"

namespace bond::calc::ui {

TfrmBC5Frame::TfrmBC5Frame(QWidget* AParent, QWidget* ACompareParent)
    : TfrmBCDetailCalcBase(AParent, ACompareParent), FEnv(BCFrameEnv()) {
    setObjectName(QStringLiteral("frmBC5Frame"));
    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(2);

    pnlMain = BCPanel(this, "pnlMain");
    auto* main = BCColumnLayout(pnlMain);
    pnlClient = BCPanel(pnlMain, "pnlClient");
    auto* client = new QVBoxLayout(pnlClient);
    client->setContentsMargins(2, 2, 2, 2);
    auto* top = new QHBoxLayout;
    lblZelmCode = new QLabel(QString::fromUtf8("债券代码"), pnlClient);
    edtZelmCode = new TZrBCCodeEdit(pnlClient);
    edtZelmCode->setObjectName(QStringLiteral("edtZelmCode"));
    edtZelmCode->setMaximumWidth(110);
    lblCalcTitle = new QLabel(QString::fromUtf8("回购代码"), pnlClient);
    cbbBuyType = new zmcombo::TZMComboBox(pnlClient);
    cbbBuyType->setObjectName(QStringLiteral("cbbBuyType"));
    cbbBuyType->setMinimumWidth(110);
    chkTex = new QCheckBox(QString::fromUtf8("考虑税费设定"), pnlClient);
    for (QWidget* w : std::initializer_list<QWidget*>{lblZelmCode, edtZelmCode, lblCalcTitle, cbbBuyType, chkTex})
        top->addWidget(w);
    top->addStretch(1);
    top->addWidget(btnTypeChange);
    top->addWidget(btnHelp);
    client->addLayout(top);
    auto* grids = new QHBoxLayout;
    pnlTradeSetting = BCPanel(pnlClient, "pnlTradeSetting");
    pnInvestmentPL = BCPanel(pnlClient, "pnInvestmentPL");
    // Each host needs a layout before the grid helper below adds a view to it.
    for (QWidget* host : {pnlTradeSetting, pnInvestmentPL}) {
        BCColumnLayout(host);
    }
    // The widths are shared 3 to 2: of 500 pixels the settings get about 300 and the profit and
    // loss 200.
    grids->addWidget(pnlTradeSetting, 3);
    grids->addWidget(pnInvestmentPL, 2);
    client->addLayout(grids, 1);
    btnCalc = new QPushButton(QString::fromUtf8("计算"), pnlClient);
    btnSaveResult = new QPushButton(QString::fromUtf8("保存分析结果"), pnlClient);
    // The two buttons form a bar of their own, which must exist before it is placed as the right
    // part of the next one.
    pnlCalcButton = BCButtonBar(pnlClient, "pnlCalcButton", {}, {btnCalc, btnSaveResult});
    pnlCalcBottom = BCButtonBar(pnlClient, "pnlCalcBottom", {pnlDetail}, {pnlCalcButton});
    client->addWidget(pnlCalcBottom);
    main->addWidget(pnlClient);
    if (!ACompareParent)
        main->addWidget(pnlCompare, 1);
    root->addWidget(pnlMain, 1);

    pnlInfo = BCPanel(this, "pnlInfo");
    auto* info = BCColumnLayout(pnlInfo);
    pgeInfo = new QTabWidget(pnlInfo);
    pnlBaseInfo = BCPanel(pgeInfo, "pnlBaseInfo");
    BCColumnLayout(pnlBaseInfo);
    pgeInfo->addTab(pnlBaseInfo, QString::fromUtf8("质押券资料"));
    info->addWidget(pgeInfo);
    pnlInfo->setFixedWidth(260);
    root->addWidget(pnlInfo);
    SetDetailParts(pnlClient, pnlInfo);
    // This has to come before WireBCCompare and the lines after it, which use CompareFrame()
    // without a null test.
    CreateCompareFrame();

    auto grid = [this](QWidget* AHost, const char* AName) {
        TZrBCGridView* view = AddGridView(AHost, AName);
        AHost->layout()->addWidget(view);
        WireBCGrid(view->bcGrid(), FEnv, "BC5");
        view->bcGrid().SetIsShowHeader(false);
        view->bcGrid().SetIsShowBand(false);
        return view;
    };
    FBaseInfoGrid = grid(pnlBaseInfo, "BC5BaseInfo");
    FTradeSettingGrid = grid(pnlTradeSetting, "BC5TradeSetting2");
    FInvestmentPLGrid = grid(pnInvestmentPL, "BC5InvestmentPL2");
    // The days of the year are asked for whether or not the fee box is checked; without a handler
    // the tail gets an empty text.
    TradeSettingGrid().OnModifyCommand = [this](TZrBCGrid& G, std::string& C, bool R) {
        const std::string repo = RepoCode();
        C += BC5TradeSettingTail(repo, OnReadTax ? OnReadTax(*this, repo, "yearDays", 0, false) : std::string());
        ModifyCommand(G, C, R);
    };
    InvestmentPLGrid().OnModifyCommand = [this](TZrBCGrid& G, std::string& C, bool R) {
        const std::string repo = RepoCode();
        std::string tax;
        // The two fees belong to different codes: "Tax" is read for the repo and "Com" for the
        // bond the grid holds. The texts are joined in that order, and an unchecked box leaves
        // them empty.
        if (chkTex->isChecked() && OnReadTax)
            tax = OnReadTax(*this, repo, "Tax", 0, false) + OnReadTax(*this, G.ZelmCode(), "Com", 0, false);
        C += BC5InvestmentPLTail(repo, tax);
        ModifyCommand(G, C, R);
    };
    // Only this grid reports its layout to the frame, because ContentHeight counts the rows of no
    // other.
    TradeSettingGrid().OnConfigLoaded = [this](TZrBCGrid&) { GridConfigLoaded(); };
    BindBCCodeEdit(*edtZelmCode, *this);
    // The typed code is trimmed, so " AB1 " becomes "AB1", and SetZelmCode writes it back to the
    // edit. A blank edit leaves the current bond in place.
    edtZelmCode->OnReturn = [this] {
        const std::string text(platform::text::trim(edtZelmCode->text().toStdString()));
        if (!text.empty())
            SetZelmCode(text);
    };
    // The handlers are set by now, so a layout that arrives at once still reaches
    // GridConfigLoaded.
    RequestBCGridConfig(TradeSettingGrid(), FEnv);
    RequestBCGridConfig(BaseInfoGrid(), FEnv);
    RequestBCGridConfig(InvestmentPLGrid(), FEnv);
    WireBCCompare(*this, FEnv, "BC5");
    CompareFrame()->ChangeGridName("BC5Compare");
    QObject::connect(btnSaveResult, &QPushButton::clicked, CompareFrame()->actSaveResultList, &QAction::trigger);
    // The text is set before OnChange, so no change handler runs for it, and FBuyType starts out
    // equal to the box.
    InitRepoCodeBox(*cbbBuyType, kBCPledgeRepoText);
    FBuyType = kBCPledgeRepoText;
    cbbBuyType->OnChange = [this] { cbbBuyTypeChange(); };
    QObject::connect(btnCalc, &QPushButton::clicked, this, [this] { core::Guarded(this, [&] { btnCalcClick(); }); });
    QueryGrids();
}

TfrmBC5Frame::~TfrmBC5Frame() = default;

TZrBCGrid& TfrmBC5Frame::BaseInfoGrid() const { return FBaseInfoGrid->bcGrid(); }
TZrBCGrid& TfrmBC5Frame::TradeSettingGrid() const { return FTradeSettingGrid->bcGrid(); }
TZrBCGrid& TfrmBC5Frame::InvestmentPLGrid() const { return FInvestmentPLGrid->bcGrid(); }

std::string TfrmBC5Frame::RepoCode() const { return GetTreeBoxCode(*cbbBuyType, kBCPledgeRepoCode); }

void TfrmBC5Frame::CreateCompareFrame() { TfrmCalcBase::CreateCompareFrame(); }

// The bond info is queried along with the other two, as all three show the same bond. A null view
// is skipped.
void TfrmBC5Frame::QueryGrids() {
    FThread.check();
    for (TZrBCGridView* view : {FBaseInfoGrid, FTradeSettingGrid, FInvestmentPLGrid})
        if (view) {
            view->bcGrid().SetZelmCode(ZelmCode());
            view->bcGrid().QueryData(nullptr);
        }
}

// The base stores the code first because QueryGrids reads it back through ZelmCode(). The edit is
// set as well, since the code may come from elsewhere.
void TfrmBC5Frame::SetZelmCode(const std::string& AValue) {
    TfrmCalcBase::SetZelmCode(AValue);
    edtZelmCode->setText(QString::fromStdString(AValue));
    QueryGrids();
}

// An empty event is stored too, but then the box keeps its present content.
void TfrmBC5Frame::SetOnFillRepoSector(TFillRepoSectorEvent AValue) {
    TfrmCalcBase::SetOnFillRepoSector(std::move(AValue));
    if (!OnFillRepoSector())
        return;
    if (CompareFrame())
        CompareFrame()->SetZelmCode(RepoCode());
    FillRepoCodeBox(*this, *cbbBuyType);
}

std::string TfrmBC5Frame::QuoteAreaCode() const { return RepoCode(); }

void TfrmBC5Frame::cbbBuyTypeChange() {
    FThread.check();
    // A refused choice or an unchanged text ends here without a query. FBuyType is updated before
    // the requests go out, so the same text arriving again is ignored.
    if (!AcceptRepoChoice(*cbbBuyType, FBuyType) || cbbBuyType->Text() == FBuyType)
        return;
    FBuyType = cbbBuyType->Text();
    // The pledged bond stays; only the repo changed.
    QueryGrids();
    if (OnBQZelmCodeChange)
        OnBQZelmCodeChange(*this, RepoCode());
}

// The flag must be set before the query, which then goes out as a calculation. The bond info and
// the trade settings stay as they are.
void TfrmBC5Frame::btnCalcClick() {
    InvestmentPLGrid().Calc = true;
    InvestmentPLGrid().QueryData(nullptr);
}

// The base fills the row first, then the bond code is added. It comes from the edit, so text typed
// without Return is what the row gets, even if the grids still hold the previous bond.
void TfrmBC5Frame::FillCompareNode(TZrBCGrid& ASender, widgets::TZrF9DataGridNode* ANode) {
    TfrmCalcBase::FillCompareNode(ASender, ANode);
    FillCompareTexts(ASender, ANode,
                     {{"BondCode", std::string(platform::text::trim(edtZelmCode->text().toStdString()))}}, true);
}

// itemAt(0) is the code row only because it was added to the client first; a widget placed above
// it would be measured instead. With margins of 2, a code row of 26, spacing of 6, a frame width
// of 1, rows of 200 and a bar of 30, the sum is 274.
int TfrmBC5Frame::ContentHeight() const {
    // The code row, the trade settings' rows in their frame and the button
    // bar, as the client's layout places them.
    const QLayout& client = *pnlClient->layout();
    const QMargins margins = client.contentsMargins();
    return margins.top() + client.itemAt(0)->sizeHint().height() + client.spacing() +
           2 * FTradeSettingGrid->frameWidth() + BCGridRowsHeight(TradeSettingGrid()) + client.spacing() +
           pnlCalcBottom->sizeHint().height() + margins.bottom();
}

}  // namespace bond::calc::ui
