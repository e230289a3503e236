/*
 * Builds the calculator page with one tab per bond type and a result comparison below, either
 * docked or in a floating form. A tab's calculator is made the first time it is shown, and holds
 * three grids: results, basic data and cash flow. Codes go from the page to the calculator and on
 * to its grids, while focus, button and code-change events come back through callbacks. The
 * heights follow from the result grid's rows, so a loaded grid configuration, a tab change or a
 * resize fits the comparison again.
 */
#include "bond/calc/ui/ufrmBC1Frame.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "bond/calc/uZrBCCalcRules.h"
#include "bond/calc/ui/uZrBCGridView.h"
#include "core/ui/ZrQtBoundary.h"

namespace bond::calc::ui {

namespace {

// Docked, the comparison keeps at least this much.
constexpr int kBC1MinCompareHeight = 120;
// Added once to the computed calculator height, for spacing the sum does not count piece by piece.
constexpr int kBC1LayoutSlack = 16;
constexpr int kTitleHeight = 28;
constexpr int kTopSpace = 4;

QVBoxLayout* vbox(QWidget* AWidget) {
    auto* layout = new QVBoxLayout(AWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    return layout;
}

constexpr const char* kRemark =
    "收益率(前本币)：计算浮息债时，该结果为本币系统未更改算法之前的计算结果，\n"
    "                               特此保留，以供客户参考。收益率(Zelm)与现本币算法结果一致。";

}  // namespace

// --- TfrmBC1CalcFrame --------------------------------------------------------------------

TfrmBC1CalcFrame::TfrmBC1CalcFrame(QWidget* AOwner, TZrBCBondType ABondType,
                                   std::function<void(TZrBCGrid&)> AOnCalcConfigLoaded, TZrBCFrameEnv AEnv)
    : TfrmZrBCBaseFrame(AOwner), FBondType(ABondType), FEnv(std::move(AEnv)) {
    setObjectName(QStringLiteral("frmBC1CalcFrame"));
    Context = FEnv.Context;
    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    auto* left = new QWidget(this);
    auto* leftLayout = vbox(left);
    root->addWidget(left, 1);
    pnlRight = new QWidget(this);
    pnlRight->setMinimumWidth(300);
    auto* rightLayout = vbox(pnlRight);
    root->addWidget(pnlRight, 1);

    pnCalcTitle = new QWidget(left);
    pnCalcTitle->setFixedHeight(kTitleHeight);
    auto* title = new QHBoxLayout(pnCalcTitle);
    title->setContentsMargins(4, 2, 4, 2);
    lblCalcTitle = new QLabel(QString::fromUtf8("债券代码"), pnCalcTitle);
    // The handler is looked up at the click, as CodeBtnClick is still empty here; ShowCalc sets it
    // after this constructor has returned.
    edtZElmCode = NewBCTitleCodeEdit(*this, pnCalcTitle, "edtZElmCode",
                                     [this] { return CodeBtnClick ? CodeBtnClick() : TfrmCalcBase::TCodeEditEvent(); });
    title->addWidget(lblCalcTitle);
    title->addWidget(edtZElmCode);
    title->addStretch(1);
    leftLayout->addWidget(pnCalcTitle);
    pnlCalcGrid = new QWidget(left);
    vbox(pnlCalcGrid);
    leftLayout->addWidget(pnlCalcGrid, 1);
    pnlCalcBottom = new QWidget(left);
    auto* bottom = new QHBoxLayout(pnlCalcBottom);
    bottom->setContentsMargins(2, 0, 2, 0);
    lblRemark = new QLabel(QString::fromUtf8(kRemark), pnlCalcBottom);
    btnCalc = new QPushButton(QString::fromUtf8("计算"), pnlCalcBottom);
    btnCalc->setObjectName(QStringLiteral("btnCalc"));
    btnSave = new QPushButton(QString::fromUtf8("保存试算结果"), pnlCalcBottom);
    btnTest = new QPushButton(QString::fromUtf8("调试按钮"), pnlCalcBottom);
    btnTest->hide();
    pnlShowDetail = new QWidget(pnlCalcBottom);
    auto* detail = new QHBoxLayout(pnlShowDetail);
    detail->setContentsMargins(0, 0, 0, 0);
    // The button's text is also the state: ">>" means the detail is closed and "<<" that it is
    // open. ShowDetail reads it back, so a change of these texts must be made in every place that
    // sets or compares them.
    btnDetail = new QPushButton(QStringLiteral(">>"), pnlShowDetail);
    btnDetail->setFixedWidth(36);
    detail->addWidget(btnDetail);
    bottom->addWidget(lblRemark, 1);
    bottom->addWidget(btnCalc);
    bottom->addWidget(btnSave);
    bottom->addWidget(btnTest);
    bottom->addWidget(pnlShowDetail);
    leftLayout->addWidget(pnlCalcBottom);

    auto* options = new QWidget(pnlRight);
    auto* optionsLayout = new QHBoxLayout(options);
    optionsLayout->setContentsMargins(4, 0, 4, 0);
    optSource = new QRadioButton(QString::fromUtf8("原始基本资料"), options);
    optCustom = new QRadioButton(QString::fromUtf8("假设基本资料"), options);
    optSource->setChecked(true);
    optionsLayout->addWidget(optSource);
    optionsLayout->addWidget(optCustom);
    optionsLayout->addStretch(1);
    rightLayout->addWidget(options);
    pgeInfo = new QTabWidget(pnlRight);
    tsBaseInfo = new QWidget(pgeInfo);
    tsCashFlow = new QWidget(pgeInfo);
    vbox(tsBaseInfo);
    vbox(tsCashFlow);
    pgeInfo->addTab(tsBaseInfo, QString::fromUtf8("基本资料"));
    pgeInfo->addTab(tsCashFlow, QString::fromUtf8("现金流"));
    rightLayout->addWidget(pgeInfo, 1);

    // The three grids share their set-up and differ only in the panel and in whether they show a
    // header.
    auto grid = [this](QWidget* APanel, bool AHeader) {
        TZrBCGridView* view = AddGridView(APanel, "");
        APanel->layout()->addWidget(view);
        WireBCGrid(view->bcGrid(), FEnv, "BC1");
        view->bcGrid().SetIsShowHeader(AHeader);
        view->bcGrid().SetIsShowBand(false);
        view->bcGrid().SetDefaultRowHeight(20);
        return view;
    };
    FInfoGrid = grid(tsBaseInfo, false);
    FCashFlowGrid = grid(tsCashFlow, true);
    FCashFlowGrid->SetScrollBars(TBCScrollBars::Vertical);
    FCalcGrid = grid(pnlCalcGrid, true);
    QPointer<TfrmBC1CalcFrame> self(this);
    auto sourceOnly = [self](TZrBCGrid&, int, int, bool& AEditable) {
        // Source data are shown, never edited.
        if (self && self->optSource->isChecked())
            AEditable = false;
    };
    InfoGrid().OnGetEditable = sourceOnly;
    CashFlowGrid().OnGetEditable = sourceOnly;
    // The cash flow is queried again whenever the basic data change, so the two tabs do not drift
    // apart.
    InfoGrid().OnChanging = [self](TZrBCGrid&) {
        if (self)
            self->CashFlowGrid().QueryData(nullptr);
    };
    // Set before ReloadGrids below asks for the configuration, so that an answer finds its handler
    // in place.
    CalcGrid().OnConfigLoaded = std::move(AOnCalcConfigLoaded);
    SetGridNames();
    const bool floating = FBondType == btFloatingRate;
    lblRemark->setVisible(floating);
    pnlCalcBottom->setFixedHeight(floating ? 40 : 26);

    pgeInfo->setCurrentWidget(tsBaseInfo);
    // The tab is chosen and the grids are loaded before the signals are connected, so building the
    // frame does not set off pgeInfoChange.
    ReloadGrids(true);
    edtZElmCode->installEventFilter(this);
    SetBCEditTag(edtZElmCode, this);
    // The clicked signal comes once for a user's choice, whereas toggled would come from both
    // buttons as one goes on and the other off.
    QObject::connect(optSource, &QRadioButton::clicked, this,
                     [this] { core::Guarded(this, [&] { optSourceClick(); }); });
    QObject::connect(optCustom, &QRadioButton::clicked, this,
                     [this] { core::Guarded(this, [&] { optSourceClick(); }); });
    QObject::connect(pgeInfo, &QTabWidget::currentChanged, this,
                     [this] { core::Guarded(this, [&] { pgeInfoChange(); }); });
    QObject::connect(btnCalc, &QPushButton::clicked, this, [this] { core::Guarded(this, [&] { btnCalcClick(); }); });
}

TfrmBC1CalcFrame::~TfrmBC1CalcFrame() = default;

TZrBCGrid& TfrmBC1CalcFrame::CalcGrid() const { return FCalcGrid->bcGrid(); }
TZrBCGrid& TfrmBC1CalcFrame::InfoGrid() const { return FInfoGrid->bcGrid(); }
TZrBCGrid& TfrmBC1CalcFrame::CashFlowGrid() const { return FCashFlowGrid->bcGrid(); }
bool TfrmBC1CalcFrame::ShowDetail() const { return btnDetail->text() == QStringLiteral("<<"); }

// The names depend on the bond type and on whether source or assumed data are chosen, so they have
// to be set again before a configuration is requested.
void TfrmBC1CalcFrame::SetGridNames() {
    const TZrBC1GridNames names = BC1GridNames(FBondType, optSource->isChecked());
    CalcGrid().Name = names.Calc;
    InfoGrid().Name = names.Info;
    CashFlowGrid().Name = names.CashFlow;
}

// Names come first, then the configuration requests, then the data queries. With ALoadCalc false
// the result grid keeps its configuration and its results, which is what switching between source
// and assumed data needs.
void TfrmBC1CalcFrame::ReloadGrids(bool ALoadCalc) {
    FThread.check();
    SetGridNames();
    RequestBCGridConfig(InfoGrid(), FEnv);
    RequestBCGridConfig(CashFlowGrid(), FEnv);
    if (ALoadCalc)
        RequestBCGridConfig(CalcGrid(), FEnv);
    InfoGrid().QueryData(nullptr);
    if (ALoadCalc)
        CalcGrid().QueryData(nullptr);
    CashFlowGrid().QueryData(nullptr);
}

// The code already held is ignored, so pressing Enter on it again does not query. An empty code is
// stored by the base, but the edit and the grids keep what they show.
void TfrmBC1CalcFrame::SetZelmCode(const std::string& AValue) {
    FThread.check();
    if (AValue == ZelmCode())
        return;
    TfrmZrBCBaseFrame::SetZelmCode(AValue);
    if (AValue.empty())
        return;
    edtZElmCode->setText(QString::fromStdString(AValue));
    pgeInfo->setCurrentWidget(tsBaseInfo);
    // Every grid gets the code before its own query, since the query is to run for the new code.
    for (TZrBCGrid* grid : {&CashFlowGrid(), &InfoGrid(), &CalcGrid()}) {
        grid->SetZelmCode(AValue);
        grid->QueryData(nullptr);
    }
}

void TfrmBC1CalcFrame::optSourceClick() {
    pgeInfo->setCurrentWidget(tsBaseInfo);
    ReloadGrids(false);
}

void TfrmBC1CalcFrame::pgeInfoChange() {
    // Turning to the cash flow queries only when there is nothing to show yet or the basic data
    // were edited; otherwise the rows already there are kept.
    if (pgeInfo->currentWidget() == tsCashFlow && (!CashFlowGrid().HasData() || InfoGrid().isChanged()))
        CashFlowGrid().QueryData(nullptr);
}

void TfrmBC1CalcFrame::btnCalcClick() {
    // The flag goes up before the query, which is how this query differs from the plain ones that
    // only load data.
    CalcGrid().Calc = true;
    CalcGrid().QueryData(nullptr);
}

// Watches the code edit and always answers false, so the edit handles each event as well. Focus
// changes that come from a window switch are left out, so a picker opening above the page is not
// taken for leaving the edit.
bool TfrmBC1CalcFrame::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AWatched != edtZElmCode)
        return false;
    const QEvent::Type type = AEvent->type();
    if (IsBCWindowSwitch(*AEvent))
        return false;
    core::Guarded(this, [&] {
        if (type == QEvent::MouseButtonRelease) {
            edtZElmCode->selectAll();
        } else if (type == QEvent::FocusIn) {
            // The callback returns the page's present handler, which may itself be empty; both
            // levels are tested before the call.
            if (const auto handler = CodeEditEnter ? CodeEditEnter() : nullptr)
                handler(edtZElmCode);
        } else if (type == QEvent::FocusOut) {
            if (const auto handler = CodeEditExit ? CodeEditExit() : nullptr)
                handler(edtZElmCode);
            // Runs after the exit handler, which still sees the empty text. An edit left empty
            // then shows the current code again.
            if (edtZElmCode->text().isEmpty())
                edtZElmCode->setText(QString::fromStdString(ZelmCode()));
        } else if (type == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(AEvent);
            // Blanks around the code are cut off before it is taken, so " 123 " becomes "123".
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !edtZElmCode->text().isEmpty())
                SetZelmCode(edtZElmCode->text().trimmed().toStdString());
        }
    });
    return false;
}

// --- TfrmBC1Frame --------------------------------------------------------------------------

TfrmBC1Frame::TfrmBC1Frame(QWidget* AParent, QWidget* ACompareParent)
    // The comparison area exists before the base frame puts the comparison in it.
    : TfrmCalcBase(AParent, ACompareParent ? ACompareParent : new QWidget), FEnv(BCFrameEnv()) {
    setObjectName(QStringLiteral("frmBC1Frame"));
    Context = FEnv.Context;
    auto* root = vbox(this);
    pnlClient = new QWidget(this);
    auto* client = vbox(pnlClient);
    root->addWidget(pnlClient);
    pnlTopSpace = new QWidget(pnlClient);
    pnlTopSpace->setFixedHeight(kTopSpace);
    client->addWidget(pnlTopSpace);
    grpBondType = new QTabWidget(pnlClient);
    grpBondType->setObjectName(QStringLiteral("grpBondType"));
    tsFixed = new QWidget(grpBondType);
    tsFloating = new QWidget(grpBondType);
    tsEmbedded = new QWidget(grpBondType);
    for (QWidget* tab : {tsFixed, tsFloating, tsEmbedded})
        vbox(tab);
    grpBondType->addTab(tsFixed, QString::fromUtf8("固息债"));
    grpBondType->addTab(tsFloating, QString::fromUtf8("浮息债"));
    grpBondType->addTab(tsEmbedded, QString::fromUtf8("含期权债券"));
    auto* corner = new QWidget(grpBondType);
    auto* cornerLayout = new QHBoxLayout(corner);
    cornerLayout->setContentsMargins(0, 0, 0, 0);
    // This button and btnHelp are made by the base frame and only move to the tab bar's corner
    // here.
    btnTypeChange->setText(QString::fromUtf8("窗口"));
    btnTypeChange->setParent(corner);
    btnHelp->setParent(corner);
    cornerLayout->addWidget(btnTypeChange);
    cornerLayout->addWidget(btnHelp);
    grpBondType->setCornerWidget(corner);
    client->addWidget(grpBondType, 1);
    pnlCompare = CompareParent();
    // An area created in the initializer list has no parent yet and gets this frame as its owner.
    if (!pnlCompare->parent())
        pnlCompare->setParent(this);
    pnlCompare->setObjectName(QStringLiteral("pnlCompare"));
    root->addWidget(pnlCompare);
    // The calculator part takes the spare height, while the comparison is held at a fixed height
    // computed elsewhere.
    root->setStretch(0, 1);

    WireBCCompare(*this, FEnv, "BC1");
    // Chosen before the signal is connected, so the first calculator is made by the explicit
    // ShowCalc below and not by a tab change.
    grpBondType->setCurrentWidget(tsFixed);
    QObject::connect(grpBondType, &QTabWidget::currentChanged, this,
                     [this] { core::Guarded(this, [&] { ShowActiveCalc(); }); });
    ShowCalc(btFixedRate);
    // Comes after ShowCalc, because the docked height is measured on the active calculator.
    SetFrameType(ftBCMax);
}

// The entries are QPointers: a calculator that is already gone reads as null, and deleting null
// does nothing.
TfrmBC1Frame::~TfrmBC1Frame() {
    for (auto& calc : FCalcs)
        delete calc.data();
}

QWidget* TfrmBC1Frame::Tab(TZrBCBondType AType) const {
    return AType == btFloatingRate ? tsFloating : AType == btEmbedded ? tsEmbedded : tsFixed;
}

// FCalcs is indexed by the bond type, so a value beyond btEmbedded is turned away first. Null also
// means that the type's tab has not been shown yet, and callers have to allow for it.
TfrmBC1CalcFrame* TfrmBC1Frame::Calc(TZrBCBondType AType) const {
    return AType <= btEmbedded ? FCalcs[AType].data() : nullptr;
}

TfrmBC1CalcFrame* TfrmBC1Frame::ActiveFrame() const {
    QWidget* tab = grpBondType->currentWidget();
    return tab == tsFixed      ? Calc(btFixedRate)
           : tab == tsFloating ? Calc(btFloatingRate)
           : tab == tsEmbedded ? Calc(btEmbedded)
                               : nullptr;
}

// Each calculator tags its code edit with itself and not with this frame, so both kinds of owner
// have to be recognised.
bool TfrmBC1Frame::OwnsCodeEditOwner(const QObject* AOwner) const {
    if (AOwner == this)
        return true;
    for (const auto& calc : FCalcs)
        if (calc && calc.data() == AOwner)
            return true;
    return false;
}

void TfrmBC1Frame::resizeEvent(QResizeEvent* e) {
    TfrmCalcBase::resizeEvent(e);
    // Docked, the comparison takes what the calculation leaves.
    if (FrameType() == ftBCMax)
        pnlCompare->setFixedHeight(std::max(kBC1MinCompareHeight, height() - GetCalcHeight(ActiveFrame())));
}

// The listener is told the code the base holds after the call, and not AValue itself.
void TfrmBC1Frame::SetZelmCode(const std::string& AValue) {
    TfrmCalcBase::SetZelmCode(AValue);
    if (OnBQZelmCodeChange)
        OnBQZelmCodeChange(*this, ZelmCode());
}

// A tab widget sends no change signal when the tab is already current, so in that case the
// calculator is shown directly.
void TfrmBC1Frame::SetBondType(TZrBCBondType AValue) {
    TfrmCalcBase::SetBondType(AValue);
    QWidget* target = Tab(AValue);
    if (grpBondType->currentWidget() == target)
        ShowActiveCalc();
    else
        grpBondType->setCurrentWidget(target);  // its change shows the tab's calculator
}

void TfrmBC1Frame::ShowActiveCalc() {
    QWidget* tab = grpBondType->currentWidget();
    const TZrBCBondType type = tab == tsFloating ? btFloatingRate : tab == tsEmbedded ? btEmbedded : btFixedRate;
    // Only a calculator that exists can be fitted here. One made by ShowCalc below is fitted when
    // its result grid's configuration has loaded.
    if (TfrmBC1CalcFrame* calc = Calc(type))
        FitCompareHeight(calc);
    ShowCalc(type);
}

// Makes the type's calculator on first use, then brings it up to date on every call: code, save
// button, comparison name and listener. The checks inside let it be called again for the tab
// already shown.
void TfrmBC1Frame::ShowCalc(TZrBCBondType AType) {
    FThread.check();
    TfrmBC1CalcFrame* calc = Calc(AType);
    if (!calc) {
        QPointer<TfrmBC1Frame> self(this);
        QWidget* tab = Tab(AType);
        calc = new TfrmBC1CalcFrame(
            tab, AType,
            [self](TZrBCGrid&) {
                // Fits the calculator on the current tab, which need not be the one whose
                // configuration arrived. FCalcs gets the new calculator only after its constructor
                // returns, so there may be no active one yet.
                if (self)
                    if (TfrmBC1CalcFrame* active = self->ActiveFrame())
                        self->FitCompareHeight(active);
            },
            FEnv);
        FCalcs[AType] = calc;
        tab->layout()->addWidget(calc);
        // These look up the page's handlers at each event, and give an empty one once this frame
        // is gone.
        calc->CodeEditEnter = [self] { return self ? self->OnZelmCodeEditEnter() : TCodeEditEvent(); };
        calc->CodeEditExit = [self] { return self ? self->OnZelmCodeEditExit() : TCodeEditEvent(); };
        calc->CodeBtnClick = [self] { return self ? self->OnZelmCodeBtnClick() : TCodeEditEvent(); };
        calc->OnZelmCodeChanged = [self](TfrmZrBCBaseFrame& AFrame, const std::string& ACode) {
            if (self && self->OnZelmCodeChanged)
                self->OnZelmCodeChanged(AFrame, ACode);
        };
        QObject::connect(calc->btnDetail, &QPushButton::clicked, this,
                         [this] { core::Guarded(this, [&] { DetailClick(); }); });
        // A calculator made while the detail is open opens its own too, so changing tabs in the
        // floating form keeps the same layout.
        if (IsAnyDetailShown())
            ExpandCalcDetail(calc, width());
        else
            HideCalcDetail(calc);
    }
    // The page's code goes only to the calculator of the page's bond type; the others keep the
    // code they have.
    if (BondType() == AType && calc->ZelmCode() != ZelmCode())
        calc->SetZelmCode(ZelmCode());
    if (TfrmBCCompare* compare = CompareFrame()) {
        // ShowCalc runs each time the tab is shown, so the old connection goes before the new one
        // is made. Otherwise a third showing would make one click save three times.
        QObject::disconnect(calc->btnSave, nullptr, compare->actSaveResultList, nullptr);
        QObject::connect(calc->btnSave, &QPushButton::clicked, compare->actSaveResultList, &QAction::trigger,
                         Qt::UniqueConnection);
    }
    // Only a calculator still without a code gets the type's default, so the page's code or an
    // earlier one wins.
    if (calc->ZelmCode().empty())
        calc->SetZelmCode(BC1DefaultCode(AType));
    if (TfrmBCCompare* compare = CompareFrame())
        compare->ChangeGridName(BC1CompareName(AType));
    if (OnBQZelmCodeChange)
        OnBQZelmCodeChange(*this, calc->ZelmCode());
}

// Adds up the height the calculator needs without its comparison. A title of 28, ten rows of 20
// plus 1 each, a bottom of 26, a tab bar of 30, the top space of 4, then 1 and 16 give 315. Null,
// for a tab without a calculator, gives 0.
int TfrmBC1Frame::GetCalcHeight(const TfrmBC1CalcFrame* AFrame) const {
    if (!AFrame)
        return 0;
    const TZrBCGrid& grid = AFrame->CalcGrid();
    // The tab bar's height is what the tab widget has beyond its page. Before the first layout the
    // difference can be negative, hence the limit to 0 in the sum.
    const int tabBar = grpBondType->height() - tsFixed->height();
    // The layouts' spacing and the grid's header come on top of the rows.
    return AFrame->pnCalcTitle->height() + (grid.DefaultRowHeight() + 1) * grid.RowCount() +
           AFrame->pnlCalcBottom->height() + std::max(tabBar, 0) + pnlTopSpace->height() + 1 + kBC1LayoutSlack;
}

// AFrame must not be null. In a frame 600 high whose calculator needs 250 the comparison gets 350;
// in one 300 high only 50 would be left, so it gets 120.
void TfrmBC1Frame::FitCompareHeight(TfrmBC1CalcFrame* AFrame) {
    pnlCompare->setFixedHeight(std::max(kBC1MinCompareHeight, height() - GetCalcHeight(AFrame)));
    AFrame->CalcGrid().RepaintGrid();
    FitFloatHeight(ActiveFrame());
}

// Does nothing unless the frame floats in a form and has an active calculator. The comparison's
// height is added only while the detail is open, as it is hidden otherwise.
void TfrmBC1Frame::FitFloatHeight(TfrmBC1CalcFrame* AFrame) {
    QWidget* form = BCMiniFormOf(this);
    if (FrameType() != ftBCFloat || !form || !AFrame)
        return;
    form->resize(form->width(), GetCalcHeight(AFrame) + (IsAnyDetailShown() ? pnlCompare->height() : 0));
}

void TfrmBC1Frame::SetFrameType(TZrBCFrameType AValue) {
    FThread.check();
    QWidget* form = BCMiniFormOf(this);
    // Floating needs a form of its own: without one the frame docks.
    if (AValue == ftBCFloat && !form)
        AValue = ftBCMax;
    // Stored before the layout work, because HideCalcDetail tests FrameType and would do nothing
    // while the old type was still set.
    TfrmCalcBase::SetFrameType(AValue);
    if (AValue == ftBCFloat) {
        form->resize(kBC1FloatWidth, GetCalcHeight(ActiveFrame()));
        pnlCompare->hide();
        btnTypeChange->hide();
        // Calculators not made yet are null here, which the helpers accept; ShowCalc arranges
        // those when it makes them.
        for (const auto& calc : FCalcs)
            HideCalcDetail(calc);
    } else {
        pnlCompare->show();
        btnTypeChange->show();
        for (const auto& calc : FCalcs)
            ShowCalcInfo(calc);
        pnlCompare->setFixedHeight(std::max(kBC1MinCompareHeight, height() - GetCalcHeight(ActiveFrame())));
        update();
    }
}

// Closes the detail only while floating. A docked calculator always keeps its right side, so the
// call from ShowCalc has no effect there.
void TfrmBC1Frame::HideCalcDetail(TfrmBC1CalcFrame* AFrame) {
    if (!AFrame || FrameType() != ftBCFloat)
        return;
    AFrame->pnlRight->hide();
    AFrame->pnlShowDetail->show();
    AFrame->btnDetail->setText(QStringLiteral(">>"));
}

void TfrmBC1Frame::ShowCalcInfo(TfrmBC1CalcFrame* AFrame) {
    if (!AFrame)
        return;
    AFrame->pnlRight->show();
    // Docked, the right side stays visible, so there is nothing for the detail button to open.
    AFrame->pnlShowDetail->hide();
}

void TfrmBC1Frame::ExpandCalcDetail(TfrmBC1CalcFrame* AFrame, int AWidth) {
    if (!AFrame)
        return;
    AFrame->pnlShowDetail->show();
    // The right side gets half the width but at least 400: a width of 1000 gives 500, one of 700
    // gives 400 and not 350.
    AFrame->pnlRight->setFixedWidth(std::max(AWidth / 2, 400));
    AFrame->pnlRight->show();
    AFrame->btnDetail->setText(QStringLiteral("<<"));
}

bool TfrmBC1Frame::IsAnyDetailShown() const {
    for (const auto& calc : FCalcs)
        if (calc && calc->ShowDetail())
            return true;
    return false;
}

// The active calculator's state decides the direction, but opening and closing apply to all
// calculators, so the tabs stay alike. Without a floating form the click does nothing.
void TfrmBC1Frame::DetailClick() {
    if (!BCMiniFormOf(this))
        return;
    TfrmBC1CalcFrame* active = ActiveFrame();
    if (active && active->ShowDetail())
        CollapseFloat();
    else
        ExpandFloat();
}

// Relies on DetailClick having checked that there is a form.
void TfrmBC1Frame::ExpandFloat() {
    QWidget* form = BCMiniFormOf(this);
    // Taken before the form grows, since the comparison gets exactly the height gained: from 300
    // to 700 it is 400.
    const int height = form->height();
    const QRect grown = GrownBCFloat(*form, kBC1FloatGrowWidth, kBCFloatGrowHeight);
    form->setGeometry(grown);
    pnlCompare->setFixedHeight(grown.height() - height);
    pnlCompare->show();
    for (const auto& calc : FCalcs)
        ExpandCalcDetail(calc, grown.width());
}

// The reverse of ExpandFloat. The width returns to the floating default, and the height is
// computed afresh from the active calculator's rows, so a size the user had dragged the form to is
// not restored.
void TfrmBC1Frame::CollapseFloat() {
    for (const auto& calc : FCalcs)
        HideCalcDetail(calc);
    QWidget* form = BCMiniFormOf(this);
    form->resize(kBC1FloatWidth, GetCalcHeight(ActiveFrame()));
    pnlCompare->hide();
}

}  // namespace bond::calc::ui
