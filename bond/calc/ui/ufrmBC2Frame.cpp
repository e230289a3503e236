/*
 * Builds the holding-period calculator of one bond: a title strip, five grids around a trade
 * setting, and a comparison area beneath. A new code goes to every grid and queries it; while a
 * request is being built, the grid's OnModifyCommand handler appends the edits, the mode, the tax
 * text and, outside mode 0, the holding yield's own command. The calculate button asks four of the
 * grids again, but first waits on a timer while a trade-setting or holding-yield request runs.
 * Widgets inside the calculation panel are placed by hand on each resize, and GetCalcHeight drives
 * the heights of the comparison and of the floating form.
 */
#include "bond/calc/ui/ufrmBC2Frame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "bond/base/uZrB1Common.h"
#include "bond/base/ui/uZrB1NumberEdit.h"
#include "bond/calc/uZrBCCalcRules.h"
#include "bond/calc/uZrBCDataThread.h"
#include "bond/calc/uZrBCTaxCalc.h"
#include "bond/calc/ui/uZrBCGridView.h"
#include "core/ui/OutsideText.h"
#include "core/ui/ZrQtBoundary.h"
#include "platform/text/Text.h"

namespace bond::calc::ui {

namespace {

// Docked, the comparison keeps at least this much.
constexpr int kBC2MinCompareHeight = 120;
// These heights are used both where the panels are placed (pnlCalcResize) and where the needed
// height is summed (GetCalcHeight), the row height by way of the grid's default. A panel given
// another height elsewhere would make the docked comparison and the floating form come out wrong.
constexpr int kRowHeight = 20;
constexpr int kHoldingYieldHeight = 96;
constexpr int kCalcButtonHeight = 30;
constexpr int kDetailHeight = 24;
// A "计算" looks again this often while it waits.
constexpr int kCalcWaitMs = 5;

// Makes a tab widget with a single page and hands the page back through APage. The page already
// has a margin-free layout, which the constructor relies on when it adds grids and panels through
// layout().
QTabWidget* tabWith(QWidget* AParent, const char* ACaption, QWidget*& APage) {
    auto* tabs = new QTabWidget(AParent);
    APage = new QWidget(tabs);
    auto* layout = new QVBoxLayout(APage);
    layout->setContentsMargins(0, 0, 0, 0);
    tabs->addTab(APage, QString::fromUtf8(ACaption));
    return tabs;
}

std::string trimmed(const QLineEdit* AEdit) { return AEdit->text().trimmed().toStdString(); }

}  // namespace

// Without a compare parent from the caller, the area made here has no parent at first; it is
// adopted further down, once this widget exists.
TfrmBC2Frame::TfrmBC2Frame(QWidget* AParent, QWidget* ACompareParent)
    // The comparison area exists before the base frame puts the comparison in it.
    : TfrmCalcBase(AParent, ACompareParent ? ACompareParent : new QWidget), FEnv(BCFrameEnv()) {
    setObjectName(QStringLiteral("frmBC2Frame"));
    Context = FEnv.Context;
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(2);

    pnlTop = new QWidget(this);
    pnlTop->setFixedHeight(30);
    auto* top = new QHBoxLayout(pnlTop);
    top->setContentsMargins(4, 2, 4, 2);
    lblZelmCode = new QLabel(QString::fromUtf8("债券代码"), pnlTop);
    edtZelmCode = NewBCTitleCodeEdit(*this, pnlTop, "edtZelmCode", [this] { return OnZelmCodeBtnClick(); });
    lblCalcType = new QLabel(QString::fromUtf8("计算模式"), pnlTop);
    cbbCalcType = new QComboBox(pnlTop);
    cbbCalcType->setObjectName(QStringLiteral("cbbCalcType"));
    // The row order is the mode number: CalcMode returns the combo's index, and the request tails,
    // the editable rules and BC2ModeChoices all take that number. Moving or inserting a row
    // changes what every mode does.
    const char* const modes[kBC2ModeCount][2] = {
        {"计算持有期收益率", "输入买入价格、卖出价格，计算持有期收益率"},
        {"计算卖出价格", "输入持有期收益率、买入价格，计算卖出价格"},
        {"计算买入价格", "输入持有期收益率、卖出价格，计算买入价格"},
        {"止损点计算", "输入买入价格，计算"},
    };
    QString hint;
    for (const auto& m : modes) {
        cbbCalcType->addItem(QString::fromUtf8(m[0]));
        hint +=
            (hint.isEmpty() ? "" : "\n") + QString::fromUtf8(m[0]) + QString::fromUtf8("：") + QString::fromUtf8(m[1]);
    }
    cbbCalcType->setToolTip(core::ui::PlainToolTip(hint));
    chkTex = new QCheckBox(QString::fromUtf8("考虑税费设定"), pnlTop);
    top->addWidget(lblZelmCode);
    top->addWidget(edtZelmCode);
    top->addSpacing(12);
    top->addWidget(lblCalcType);
    top->addWidget(cbbCalcType);
    top->addSpacing(12);
    top->addWidget(chkTex);
    top->addStretch(1);
    btnDetail = new QPushButton(QStringLiteral(">>"), pnlTop);
    btnDetail->setFixedWidth(36);
    btnDetail->hide();
    top->addWidget(btnDetail);
    // This button and the help button are not created here but come with the base class; they are
    // only moved into the title strip.
    btnTypeChange->setText(QString::fromUtf8("窗口"));
    btnTypeChange->setParent(pnlTop);
    btnHelp->setParent(pnlTop);
    top->addWidget(btnTypeChange);
    top->addWidget(btnHelp);
    root->addWidget(pnlTop);

    pnlCalc = new QWidget(this);
    pnlCalc->setObjectName(QStringLiteral("pnlCalc"));
    root->addWidget(pnlCalc, 1);
    pnlMain = new QWidget(pnlCalc);
    pnlRight = new QWidget(pnlCalc);
    QWidget *pnlHoldingPL, *pnlCachFlow, *pnlBaseInfo, *pnlTradeSetting, *pnlHoldingYield;
    pgeHoldingPL = tabWith(pnlRight, "持有期损益(元)", pnlHoldingPL);
    pgeCachFlow = tabWith(pnlRight, "投资现金流(元)", pnlCachFlow);
    pgeBaseInfo = tabWith(pnlRight, "债券资料", pnlBaseInfo);
    pnlDetail = new QWidget(pnlRight);
    pgeTradeSetting = tabWith(pnlMain, "交易设定", pnlTradeSetting);
    pnlTradeOption = new QWidget(pnlTradeSetting);
    pnlTradeOption->setFixedHeight(27);
    lblVolume = new QLabel(QString::fromUtf8("交易面额(万元)"), pnlTradeOption);
    lblCapitalCost = new QLabel(QString::fromUtf8("资金成本(%)"), pnlTradeOption);
    edtTradeVolume = new base::ui::TZrB1NumberEdit({",0;-0"}, pnlTradeOption);
    edtTradeVolume->setObjectName(QStringLiteral("edtTradeVolume"));
    edtTradeVolume->SetValue(0);
    edtCapitalCost = new base::ui::TZrB1NumberEdit({",0.00;-0.00"}, pnlTradeOption);
    edtCapitalCost->setObjectName(QStringLiteral("edtCapitalCost"));
    edtCapitalCost->SetValue(0);
    for (QLineEdit* e : {edtTradeVolume, edtCapitalCost})
        e->installEventFilter(this);
    // No layout sizes these labels. pnlCalcResize places the edits from the label widths, so the
    // labels must have their full text width before the first resize.
    for (QLabel* l : {lblVolume, lblCapitalCost})
        l->adjustSize();
    auto* Panel5 = new QWidget(pnlTradeSetting);
    pnlTradeSetting->layout()->addWidget(pnlTradeOption);
    pnlTradeSetting->layout()->addWidget(Panel5);
    // The grid helper below adds its view to the panel's layout, so this plain panel needs one;
    // the tab pages got theirs from tabWith.
    new QVBoxLayout(Panel5);
    Panel5->layout()->setContentsMargins(0, 0, 0, 0);
    pnlCalcButton = new QWidget(pnlMain);
    auto* buttons = new QHBoxLayout(pnlCalcButton);
    buttons->setContentsMargins(2, 2, 2, 2);
    btnCalc = new QPushButton(QString::fromUtf8("计算"), pnlCalcButton);
    btnCalc->setObjectName(QStringLiteral("btnCalc"));
    btnSaveResult = new QPushButton(QString::fromUtf8("保存分析结果"), pnlCalcButton);
    buttons->addStretch(1);
    buttons->addWidget(btnCalc);
    buttons->addWidget(btnSaveResult);
    pgeHoldingYield = tabWith(pnlMain, "持有期收益率(%)", pnlHoldingYield);

    // The area comes back from the base class, which was given it in the initializer list. One
    // without a parent is adopted, so Qt deletes it together with the frame.
    pnlCompare = CompareParent();
    if (!pnlCompare->parent())
        pnlCompare->setParent(this);
    pnlCompare->setObjectName(QStringLiteral("pnlCompare"));
    root->addWidget(pnlCompare);

    auto grid = [this](QWidget* APanel, const char* AName) {
        TZrBCGridView* view = AddGridView(APanel, AName);
        APanel->layout()->addWidget(view);
        TZrBCGrid& g = view->bcGrid();
        WireBCGrid(g, FEnv, "BC2");
        g.SetIsShowHeader(false);
        g.SetIsShowBand(false);
        g.SetDefaultRowHeight(kRowHeight);
        return view;
    };
    FBaseInfoGrid = grid(pnlBaseInfo, "BC2BaseInfo");
    FHoldingPLGrid = grid(pnlHoldingPL, "BC2HoldingPL2");
    FHoldingYieldGrid = grid(pnlHoldingYield, "BC2HoldingYield");
    FTradeSettingGrid = grid(Panel5, "BC2TradeSetting2");
    FCashFlowGrid = grid(pnlCachFlow, "BC2CashFlow2");
    FCashFlowGrid->SetScrollBars(TBCScrollBars::Vertical);
    // The grids keep these callbacks, so they hold a QPointer rather than a bare this: once the
    // frame is destroyed, a late call does nothing.
    QPointer<TfrmBC2Frame> self(this);
    auto handler = [self](void (TfrmBC2Frame::*AHandler)(TZrBCGrid&, std::string&, bool)) {
        return [self, AHandler](TZrBCGrid& AGrid, std::string& ACommand, bool ARequire) {
            if (self)
                (self.data()->*AHandler)(AGrid, ACommand, ARequire);
        };
    };
    TradeSettingGrid().OnModifyCommand = handler(&TfrmBC2Frame::TradeSettingModifyCommand);
    // Profit and loss and cash flows share one handler because their requests take the same tail.
    // The basic data grid gets none, so this frame adds nothing to its request.
    HoldingPLGrid().OnModifyCommand = handler(&TfrmBC2Frame::ResultModifyCommand);
    CashFlowGrid().OnModifyCommand = handler(&TfrmBC2Frame::ResultModifyCommand);
    HoldingYieldGrid().OnModifyCommand = handler(&TfrmBC2Frame::HoldingYieldModifyCommand);
    HoldingPLGrid().OnConfigLoaded = [self](TZrBCGrid&) {
        if (self)
            self->HoldingPLConfigLoaded();
    };
    TradeSettingGrid().OnCustomDecodeData = [self](const TStringList& AColumns,
                                                   screener::broker::TPelmoResponse& AResponse) {
        if (self)
            self->TradeSettingDecodeData(AColumns, AResponse);
    };
    // The rule can only take editing away: a cell the grid already refuses stays refused, whatever
    // the mode says.
    TradeSettingGrid().OnGetEditable = [self](TZrBCGrid&, int ACol, int ARow, bool& AEditable) {
        if (self && AEditable && !BC2TradeSettingEditable(self->CalcMode(), ACol, ARow))
            AEditable = false;
    };
    HoldingYieldGrid().OnGetEditable = [self](TZrBCGrid&, int, int, bool& AEditable) {
        if (self && AEditable && !BC2HoldingYieldEditable(self->CalcMode()))
            AEditable = false;
    };

    WireBCCompare(*this, FEnv, "BC2");
    if (TfrmBCCompare* compare = CompareFrame()) {
        compare->ChangeGridName("BC2Compare");
        QObject::connect(btnSaveResult, &QPushButton::clicked, compare->actSaveResultList, &QAction::trigger);
    }
    // Configurations are requested only after all callbacks are set, so HoldingPLConfigLoaded is
    // in place whenever the answer arrives.
    for (TZrBCGridView* view : {FBaseInfoGrid, FHoldingPLGrid, FHoldingYieldGrid, FTradeSettingGrid, FCashFlowGrid})
        RequestBCGridConfig(view->bcGrid(), FEnv);
    SetBCEditTag(edtZelmCode, this);
    edtZelmCode->installEventFilter(this);

    // A repeating timer, owned by the frame: it ticks until the requests have ended, and a wait
    // still open when the frame is destroyed ends without a calculation.
    FCalcWait = new QTimer(this);
    FCalcWait->setInterval(kCalcWaitMs);
    QObject::connect(FCalcWait, &QTimer::timeout, this, [this] {
        core::Guarded(this, [&] {
            if (RequestRunning())
                return;
            // Stopped before RunCalc, which starts new requests. A timer left running would find
            // those finished later and calculate again, over and over.
            FCalcWait->stop();
            FCalcPending = false;
            RunCalc();
        });
    });
    QObject::connect(btnCalc, &QPushButton::clicked, this, [this] { core::Guarded(this, [&] { btnCalcClick(); }); });
    QObject::connect(btnDetail, &QPushButton::clicked, this,
                     [this] { core::Guarded(this, [&] { btnDetailClick(); }); });
    // Connected after the combo was filled, because adding the first item already changes the
    // index from -1 to 0 and would run the mode change during construction.
    QObject::connect(cbbCalcType, &QComboBox::currentIndexChanged, this,
                     [this] { core::Guarded(this, [&] { cbbCalcTypeChange(); }); });
    pnlCalc->installEventFilter(this);
    // Last step, as it needs the panels, the buttons and the grid heights. Called from the
    // constructor, it runs this class's version even for a derived frame.
    SetFrameType(ftBCMax);
}

TfrmBC2Frame::~TfrmBC2Frame() = default;

TZrBCGrid& TfrmBC2Frame::BaseInfoGrid() const { return FBaseInfoGrid->bcGrid(); }
TZrBCGrid& TfrmBC2Frame::HoldingPLGrid() const { return FHoldingPLGrid->bcGrid(); }
TZrBCGrid& TfrmBC2Frame::HoldingYieldGrid() const { return FHoldingYieldGrid->bcGrid(); }
TZrBCGrid& TfrmBC2Frame::TradeSettingGrid() const { return FTradeSettingGrid->bcGrid(); }
TZrBCGrid& TfrmBC2Frame::CashFlowGrid() const { return FCashFlowGrid->bcGrid(); }

// 0 solves for the holding yield, 1 for the sale price, 2 for the purchase price and 3 is the
// stop-loss calculation.
int TfrmBC2Frame::CalcMode() const { return cbbCalcType->currentIndex(); }

// The button's caption is the only record of whether the details are open. SetFrameType,
// ExpandFloat and CollapseFloat write it, so a caption change has to be made in all of them and
// here.
bool TfrmBC2Frame::ShowDetail() const { return btnDetail->text() == QStringLiteral("<<"); }

// Returns false on every path: the filter only listens, and the watched widget still handles its
// event. A resize of the calculation panel leads to the manual layout; focus and mouse events of
// the edits lead to the callbacks.
bool TfrmBC2Frame::eventFilter(QObject* AWatched, QEvent* AEvent) {
    const QEvent::Type type = AEvent->type();
    if (AWatched == pnlCalc && type == QEvent::Resize) {
        core::Guarded(this, [&] { pnlCalcResize(); });
        return false;
    }
    auto* edit = qobject_cast<QLineEdit*>(AWatched);
    if (!edit || (type != QEvent::FocusIn && type != QEvent::FocusOut && type != QEvent::MouseButtonRelease))
        return false;
    // Focus events that come from switching windows do not count as entering or leaving an edit.
    if (IsBCWindowSwitch(*AEvent))
        return false;
    core::Guarded(this, [&] {
        // The code edit has its own pair of callbacks and selects its whole text on a mouse
        // release. The two number edits use OnEditEnter and OnEditExit, and a mouse release does
        // nothing for them. Callbacks that are not set are skipped.
        if (edit == edtZelmCode) {
            if (type == QEvent::MouseButtonRelease)
                edit->selectAll();
            else if (type == QEvent::FocusIn && OnZelmCodeEditEnter())
                OnZelmCodeEditEnter()(edit);
            else if (type == QEvent::FocusOut && OnZelmCodeEditExit())
                OnZelmCodeEditExit()(edit);
        } else if (type == QEvent::FocusIn && OnEditEnter) {
            OnEditEnter(edit);
        } else if (type == QEvent::FocusOut && OnEditExit) {
            OnEditExit(edit);
        }
    });
    return false;
}

// The base stores the code first because QueryAll reads it back through ZelmCode(). An empty code
// is stored and nothing more: the edit and the grids keep what they show, and OnBQZelmCodeChange
// is not called.
void TfrmBC2Frame::SetZelmCode(const std::string& AValue) {
    FThread.check();
    TfrmCalcBase::SetZelmCode(AValue);
    if (AValue.empty())
        return;
    edtZelmCode->setText(QString::fromStdString(AValue));
    QueryAll();
    if (OnBQZelmCodeChange)
        OnBQZelmCodeChange(*this, AValue);
}

void TfrmBC2Frame::QueryAll() {
    {
        // Going back to mode 0 must not run cbbCalcTypeChange, which would alter the radio choices
        // and could query the holding yield a second time. The block ends with the inner braces,
        // before the queries.
        const QSignalBlocker quiet(cbbCalcType);
        cbbCalcType->setCurrentIndex(0);
    }
    for (TZrBCGridView* view : {FBaseInfoGrid, FTradeSettingGrid, FHoldingPLGrid, FHoldingYieldGrid, FCashFlowGrid}) {
        view->bcGrid().SetZelmCode(ZelmCode());
        view->bcGrid().QueryData(nullptr);
    }
}

// --- requests ---------------------------------------------------------------------

std::string TfrmBC2Frame::Required(TZrBCGrid& AGrid, bool ARequire) {
    // Catches what the base's ModifyCommand adds in a string of its own, so that callers can put
    // it at the right place in their tail instead of at the end of the command.
    std::string required;
    ModifyCommand(AGrid, required, ARequire);
    return required;
}

// Empty when the tax box is unchecked or no reader is set. The bond is the one the trade-setting
// grid holds, not the text in the code edit, which may be half typed.
std::string TfrmBC2Frame::ReadTax() {
    if (!chkTex->isChecked() || !OnReadTax)
        return {};
    return OnReadTax(*this, TradeSettingGrid().ZelmCode(), "Tax,Com", 0, false);
}

void TfrmBC2Frame::TradeSettingModifyCommand(TZrBCGrid& AGrid, std::string& ACommand, bool ARequire) {
    const int mode = CalcMode();
    const std::string tax = ReadTax();
    const std::string required = Required(AGrid, ARequire);
    // Appends to the command the grid has already built. In mode 0 the last argument is empty,
    // since the yield is then the result; in mode 2, for example, the holding-yield grid's
    // complete command goes along as input.
    ACommand += BC2TradeSettingTail(mode, edtTradeVolume->text().toStdString(), edtCapitalCost->text().toStdString(),
                                    tax, required, mode != 0 ? HoldingYieldGrid().BuildCommandStr(true) : "");
}

void TfrmBC2Frame::ResultModifyCommand(TZrBCGrid& AGrid, std::string& ACommand, bool ARequire) {
    const int mode = CalcMode();
    const std::string required = Required(AGrid, ARequire);
    // Modes 1 to 3 carry the nested holding-yield command, as in the trade setting, but volume,
    // funding cost and tax are not passed here.
    ACommand += BC2ResultTail(mode, required, mode >= 1 && mode <= 3 ? HoldingYieldGrid().BuildCommandStr(true) : "");
}

void TfrmBC2Frame::HoldingYieldModifyCommand(TZrBCGrid& AGrid, std::string& ACommand, bool ARequire) {
    ACommand += " version=2" + Required(AGrid, ARequire);
}

void TfrmBC2Frame::TradeSettingDecodeData(const TStringList& AColumns, screener::broker::TPelmoResponse& AResponse) {
    // A value that is no number is 0; each edit shows it by its format.
    for (auto [name, edit] : {std::pair{"TradeVolume", edtTradeVolume}, {"CapitalCost", edtCapitalCost}})
        if (const std::string v = GetResponseColumnText(name, &AColumns, &AResponse); !v.empty())
            edit->SetValue(platform::text::parseGroupedDecimal(v).value_or(0));
}

// --- calculation ------------------------------------------------------------------------

bool TfrmBC2Frame::RequestRunning() const {
    // The frame's own manager is asked if it has one, otherwise the one CreateManager returns.
    // Only these two grids count, so a running profit-and-loss or cash-flow request does not delay
    // a calculation. The cast selects the grid's TZrBCGridTarget base, whose address can differ
    // from the grid's own.
    TZrBCThreadManager& manager = FEnv.Manager ? *FEnv.Manager : TZrBCThreadManager::CreateManager();
    for (const TZrBCGrid* grid : {&TradeSettingGrid(), &HoldingYieldGrid()})
        if (manager.FindThread(static_cast<const TZrBCGridTarget*>(grid), bttGridData))
            return true;
    return false;
}

void TfrmBC2Frame::btnCalcClick() {
    FThread.check();
    // Goes on from the timer once the running requests end: no event is
    // handled in the middle of this click.
    if (RequestRunning()) {
        // A second click during the wait only restarts the timer, so several clicks still lead to
        // one calculation.
        FCalcPending = true;
        FCalcWait->start();
        return;
    }
    RunCalc();
}

void TfrmBC2Frame::RunCalc() {
    for (TZrBCGridView* view : {FTradeSettingGrid, FHoldingPLGrid, FCashFlowGrid, FHoldingYieldGrid}) {
        // Calc is switched on before the query starts. The basic data grid is left out, so it is
        // not asked again here.
        view->bcGrid().Calc = true;
        view->bcGrid().QueryData(nullptr);
    }
}

std::vector<TZrBCGridCellInfo*> TfrmBC2Frame::TradeChoice(int ACol) const {
    return BCColumnCells(TradeSettingGrid(), ACol, 5, 8);
}

void TfrmBC2Frame::cbbCalcTypeChange() {
    FThread.check();
    // BC2ModeChoices decides what the mode needs and the steps below carry it out. Clearing comes
    // before ensuring, so that a choice made for the new mode is not wiped again.
    const TZrBC2Choices choices = BC2ModeChoices(CalcMode());
    // With ZeroHoldingYield2 the block further down clears the yield choice itself.
    if (choices.ClearYield && !choices.ZeroHoldingYield2)
        ClearBCChoice(HoldingYieldGrid().CellInfoList());
    // Column 0 means there is no column to clear.
    if (choices.ClearTradeColumn)
        ClearBCChoice(TradeChoice(choices.ClearTradeColumn));
    for (int col : choices.EnsureTradeColumns)
        EnsureBCChoice(TradeChoice(col));
    // Leaves HoldingYield2 as the one checked cell, with the text 0 if EnsureBCCellValue reports a
    // value to write to, and asks the yield grid again. If the grid has no such cell, the choice
    // is just cleared and queried.
    if (choices.ZeroHoldingYield2) {
        ClearBCChoice(HoldingYieldGrid().CellInfoList());
        if (TZrBCGridCellInfo* cell = HoldingYieldGrid().FindCellInfoByName("HoldingYield2")) {
            if (EnsureBCCellValue(*cell))
                SetBCCellText("0", cell);
            cell->Checked = true;
        }
        HoldingYieldGrid().QueryData(nullptr);
    }
    if (choices.EnsureYield)
        EnsureBCChoice(HoldingYieldGrid().CellInfoList());
    // The choices were changed directly in the cells, so both grids are told to draw themselves
    // again.
    TradeSettingGrid().RepaintGrid();
    HoldingYieldGrid().RepaintGrid();
}

void TfrmBC2Frame::FillCompareNode(TZrBCGrid& ASender, widgets::TZrF9DataGridNode* ANode) {
    // The base fills the node first; then the code, face amount and funding cost are added as the
    // edits show them, without outer blanks.
    TfrmCalcBase::FillCompareNode(ASender, ANode);
    FillCompareTexts(ASender, ANode,
                     {{"BondCode", trimmed(edtZelmCode)},
                      {"TradeVolume", trimmed(edtTradeVolume)},
                      {"CapitalCost", trimmed(edtCapitalCost)}},
                     false);
}

// --- layout -------------------------------------------------------------------------------

void TfrmBC2Frame::pnlCalcResize() {
    // Two fifths of the width go to the settings and three fifths to the results: 1000 pixels give
    // 400 and 600. The left part is the remainder, so rounding leaves no gap: 1001 gives 401 and
    // 600.
    const int w = pnlCalc->width(), h = pnlCalc->height();
    TZrBC2LayoutIn in{};
    in.CalcWidth = w;
    const int rightWidth = w * 3 / 5;
    in.MainWidth = w - rightWidth;
    in.MainHeight = h;
    in.HoldingYieldHeight = kHoldingYieldHeight;
    in.CalcButtonHeight = kCalcButtonHeight;
    in.TradePanelWidth = in.MainWidth - 2;
    // The label starts at 4 and is followed by a gap of 4, so a label 80 wide puts the edit at 88.
    // The first 4 must match the label's move below.
    in.TradeVolumeLeft = 4 + lblVolume->width() + 4;
    in.CapitalCostLabelWidth = lblCapitalCost->width();
    const TZrBC2LayoutOut o = BC2Layout(in);
    pnlMain->setGeometry(0, 0, in.MainWidth, h);
    pnlRight->setGeometry(in.MainWidth, 0, o.RightWidth, h);
    // The detail strip is taken off first and the rest is split between bond data and cash flows
    // with a gap of 2. A panel 424 high leaves 400: bond data takes 0 to 200, cash flows start at
    // 202 and are 198 high.
    const int rightHeight = h - kDetailHeight;
    pgeHoldingPL->setGeometry(0, 0, o.HoldingPLWidth, rightHeight);
    pgeBaseInfo->setGeometry(o.CashFlowLeft, 0, o.CashFlowWidth, rightHeight / 2);
    pgeCachFlow->setGeometry(o.CashFlowLeft, rightHeight / 2 + 2, o.CashFlowWidth, rightHeight - rightHeight / 2 - 2);
    pnlDetail->setGeometry(0, rightHeight, o.RightWidth, kDetailHeight);
    pgeHoldingYield->setGeometry(0, o.HoldingYieldTop, o.HoldingYieldWidth, kHoldingYieldHeight);
    pgeTradeSetting->setGeometry(0, 0, o.TradeSettingWidth, o.TradeSettingHeight);
    pnlCalcButton->setGeometry(0, h - kCalcButtonHeight, in.MainWidth, kCalcButtonHeight);
    lblVolume->move(4, 6);
    // Both edits share one computed width and never get narrower than 40, however small the panel
    // becomes.
    edtTradeVolume->setGeometry(in.TradeVolumeLeft, 2, std::max(o.TradeVolumeWidth, 40), 23);
    lblCapitalCost->move(o.CapitalCostLabelLeft, 6);
    edtCapitalCost->setGeometry(o.CapitalCostLeft, 2, std::max(o.TradeVolumeWidth, 40), 23);
    TradeSettingGrid().RepaintGrid();
    update();
}

int TfrmBC2Frame::GetCalcHeight() const {
    // Follows the number of profit-and-loss rows, each taking one pixel more than its height. Ten
    // rows of 20 give 24 + 210 + 30 + 24 + 96 + 30 = 414; with no rows, 204 remain.
    const TZrBCGrid& pl = HoldingPLGrid();
    return kDetailHeight + (pl.DefaultRowHeight() + 1) * pl.RowCount() + pnlTop->height() + 24 + kHoldingYieldHeight +
           kCalcButtonHeight;
}

// With 414 needed, a docked frame 900 high gives the comparison 486, while one 500 high gives it
// the minimum of 120 instead of 86. A floating frame is left alone, as ExpandFloat sets that
// height itself.
void TfrmBC2Frame::resizeEvent(QResizeEvent* e) {
    TfrmCalcBase::resizeEvent(e);
    // Docked, the comparison takes what the calculation leaves.
    if (FrameType() == ftBCMax)
        pnlCompare->setFixedHeight(std::max(kBC2MinCompareHeight, height() - GetCalcHeight()));
}

// A new configuration can change the row count and with it GetCalcHeight, so the heights are
// worked out again. The comparison comes first because an expanded form adds its new height to its
// own.
void TfrmBC2Frame::HoldingPLConfigLoaded() {
    pnlCompare->setFixedHeight(std::max(0, height() - GetCalcHeight()));
    if (QWidget* form = BCMiniFormOf(this); form && FrameType() == ftBCFloat)
        form->resize(form->width(), GetCalcHeight() + (ShowDetail() ? pnlCompare->height() : 0));
}

void TfrmBC2Frame::SetFrameType(TZrBCFrameType AValue) {
    FThread.check();
    QWidget* form = BCMiniFormOf(this);
    // Floating needs a form of its own: without one the frame docks.
    if (AValue == ftBCFloat && !form)
        AValue = ftBCMax;
    // The new type is stored before anything is resized, since resizeEvent asks FrameType() to
    // decide whether to touch the comparison.
    TfrmCalcBase::SetFrameType(AValue);
    setUpdatesEnabled(false);
    if (AValue == ftBCFloat) {
        pnlCompare->hide();
        btnTypeChange->hide();
        // Floating starts collapsed, even if the details were open before.
        btnDetail->setText(QStringLiteral(">>"));
        btnDetail->show();
        form->resize(kBC2FloatWidth, GetCalcHeight() + 1);
    } else {
        pnlCompare->show();
        btnTypeChange->show();
        btnDetail->hide();
        pnlCompare->setFixedHeight(std::max(kBC2MinCompareHeight, height() - GetCalcHeight()));
    }
    pnlTradeOption->setFixedHeight(27);
    setUpdatesEnabled(true);
}

void TfrmBC2Frame::btnDetailClick() {
    if (!BCMiniFormOf(this))
        return;
    if (ShowDetail())
        CollapseFloat();
    else
        ExpandFloat();
}

void TfrmBC2Frame::ExpandFloat() {
    QWidget* form = BCMiniFormOf(this);
    const QRect g = form->geometry();
    // Only the top and height of the grown rectangle are used. The old geometry was read
    // beforehand, since the difference of the two heights is needed after the form has changed.
    const QRect grown = GrownBCFloat(*form, 0, kBCFloatGrowHeight);
    // Only taller: the width stays.
    form->setGeometry(g.left(), grown.top(), g.width(), grown.height());
    // The comparison gets exactly what the form gained: growing from 414 to 714 gives it 300, and
    // the calculation above keeps its height.
    pnlCompare->setFixedHeight(grown.height() - g.height());
    pnlCompare->show();
    btnDetail->setText(QStringLiteral("<<"));
}

void TfrmBC2Frame::CollapseFloat() {
    QWidget* form = BCMiniFormOf(this);
    // Hidden before the resize, because while it shows, its fixed height counts toward the frame's
    // minimum height. The form keeps its position, also where ExpandFloat had moved its top.
    pnlCompare->hide();
    form->resize(form->width(), GetCalcHeight());
    btnDetail->setText(QStringLiteral(">>"));
}

}  // namespace bond::calc::ui
