/*
 * Prices one bond of one kind and shows its basic data, cash flows, curves, price, spread and
 * indicators, each from a query frame that ShowQuery makes inside a panel. Init sets the kind and
 * its defaults and then runs FullLoad, which sends the requests. Pricing needs the curve's
 * parameters, so it is held back until the curve, and for a forward-rate model the cash flows, are
 * in or a deadline passes. The price's answer then starts the spread query. The model buttons, the
 * curve picker and the edits ask again for what depends on them, and the codes in the fields, not
 * the texts in the edits, go into the commands.
 */
#include "bond/pricing/ui/ufrmBPSubFrame.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "bond/analytics/ui/ufrmQMAMapFrame.h"
#include "bond/base/uZrB1Utils.h"
#include "bond/base/ui/uZrB1Grid.h"
#include "bond/base/ui/uZrB1GridView.h"
#include "bond/base/ui/uZrB1UiHooks.h"
#include "bond/base/ui/uZrB1UiUtils.h"
#include "bond/pricing/ui/uZrBPGridCells.h"
#include "bond/pricing/ui/ufrmBPQueryFrame.h"
#include "bond/yieldcurve/uZrYCDataDefine.h"
#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/ui/ModalSteps.h"
#include "core/ui/OutsideText.h"
#include "core/ui/ZrQtBoundary.h"
#include "platform/text/Text.h"
#include "screener/broker/PelmoResponse.h"

namespace bond::pricing::ui {

using base::ui::TZrB1Grid;
using base::ui::TZrF9DataGridColumn;
using base::ui::TZrF9DataGridNode;

namespace {

constexpr const char* kCodePrompt = "请输入债券代码...";

QString q(const char* AText) { return QString::fromUtf8(AText); }
QString q(const std::string& AText) { return QString::fromStdString(AText); }
std::string textOf(const QLineEdit* AEdit) { return AEdit->text().toStdString(); }
std::string trimmed(const std::string& AText) { return std::string(platform::text::trim(AText)); }

QLabel* NewLabel(QWidget* AParent, const char* AName, const char* AText) {
    auto* l = new QLabel(q(AText), AParent);
    if (AName)
        l->setObjectName(QString::fromUtf8(AName));
    return l;
}

QLineEdit* NewEdit(QWidget* AParent, const char* AName) {
    auto* e = new QLineEdit(AParent);
    e->setObjectName(QString::fromUtf8(AName));
    return e;
}

// The object name is more than a label: QueryFrameOf and ShowQuery derive the query frame's name
// and its configuration's name from it, so renaming a panel changes what is loaded. The layout is
// needed as well, because ShowQuery adds the frame to it.
QWidget* NewPanel(QWidget* AParent, const char* AName) {
    auto* p = new QWidget(AParent);
    p->setObjectName(QString::fromUtf8(AName));
    auto* l = new QVBoxLayout(p);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    return p;
}

// A page control of one tab holding APanel.
QTabWidget* OneTab(QWidget* AParent, const char* AName, const char* ATabName, const char* ACaption, QWidget* APanel) {
    auto* pages = new QTabWidget(AParent);
    pages->setObjectName(QString::fromUtf8(AName));
    auto* sheet = NewPanel(pages, ATabName);
    sheet->layout()->addWidget(APanel);
    APanel->setParent(sheet);
    pages->addTab(sheet, q(ACaption));
    return pages;
}

}  // namespace

// Builds the same widgets for the three kinds and asks nothing. The model group stays empty and
// the codes unset until Init, which must run before the frame is used.
TfrmBPSubFrame::TfrmBPSubFrame(analytics::ui::TCBAEnv AEnv, QWidget* AParent)
    : TfrmB1BaseFrame(AParent), FEnv(std::move(AEnv)) {
    setObjectName(QStringLiteral("frmBPSubFrame"));
    ModuleName = kBPModule.DataModuleName;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    outer->setSpacing(2);

    // The bond and its basic data.
    pnlTop = new QWidget(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    auto* top = new QGridLayout(pnlTop);
    top->setContentsMargins(0, 0, 0, 0);
    top->setHorizontalSpacing(1);
    auto* codeBox = new QHBoxLayout;
    codeBox->setSpacing(0);
    edtZelmCode = NewEdit(pnlTop, "edtZelmCode");
    edtZelmCode->setPlaceholderText(q(kCodePrompt));
    edtZelmCode->setMinimumWidth(170);
    btnZelmCode = new QToolButton(pnlTop);
    btnZelmCode->setObjectName(QStringLiteral("btnZelmCode"));
    btnZelmCode->setText(QStringLiteral("..."));
    codeBox->addWidget(edtZelmCode);
    codeBox->addWidget(btnZelmCode);
    top->addLayout(codeBox, 0, 0);
    lblBondType = NewLabel(pnlTop, "lblBondType", "债券类型：");
    lblInterest = NewLabel(pnlTop, "lblInterest", "票面利率：");
    lblRemains = NewLabel(pnlTop, "lblRemains", "剩余年限：");
    lblExchange = NewLabel(pnlTop, "lblExchange", "交易市场：");
    lblContent = NewLabel(pnlTop, "lblContent", "内含条款：");
    lblBondTypeValue = NewLabel(pnlTop, "lblBondTypeValue", "");
    lblInterestValue = NewLabel(pnlTop, "lblInterestValue", "");
    lblRemainsValue = NewLabel(pnlTop, "lblRemainsValue", "");
    lblExchangeValue = NewLabel(pnlTop, "lblExchangeValue", "");
    lblContentValue = NewLabel(pnlTop, "lblContentValue", "");
    for (QLabel* l : {lblBondTypeValue, lblInterestValue, lblRemainsValue, lblExchangeValue, lblContentValue})
        l->setProperty("tag", 10);
    outer->addWidget(pnlTop);

    // The model bar.
    pnlModel = new QWidget(this);
    pnlModel->setObjectName(QStringLiteral("pnlModel"));
    auto* model = new QHBoxLayout(pnlModel);
    model->setContentsMargins(0, 0, 0, 0);
    model->addWidget(NewLabel(pnlModel, "lblModel", "模型"));
    rdModules = new QWidget(pnlModel);
    rdModules->setObjectName(QStringLiteral("rdModules"));
    // SetModelItems casts this layout to QGridLayout without a check, so it has to stay one.
    new QGridLayout(rdModules);
    rdModules->layout()->setContentsMargins(2, 0, 2, 0);
    FModulesGroup = new QButtonGroup(this);
    model->addWidget(rdModules);
    lbArithmetic = NewLabel(pnlModel, "lbArithmetic", "波动率算法");
    model->addWidget(lbArithmetic);
    rdArithmetic = new QWidget(pnlModel);
    rdArithmetic->setObjectName(QStringLiteral("rdArithmetic"));
    auto* arithmetic = new QHBoxLayout(rdArithmetic);
    arithmetic->setContentsMargins(2, 0, 2, 0);
    FArithmeticGroup = new QButtonGroup(this);
    // The button ids, 0 for SMA and 1 for EWMA, are what Model() hands to the command builders as
    // the arithmetic index.
    for (int i = 0; i < 2; ++i) {
        auto* b = new QRadioButton(q(i == 0 ? "SMA" : "EWMA"), rdArithmetic);
        b->setObjectName(QString::fromUtf8(i == 0 ? "rbSMA" : "rbEWMA"));
        FArithmeticGroup->addButton(b, i);
        arithmetic->addWidget(b);
    }
    // setChecked raises no idClicked, so choosing the default here does not count as a change of
    // model.
    FArithmeticGroup->button(0)->setChecked(true);
    model->addWidget(rdArithmetic);
    lbArithmetic->hide();
    rdArithmetic->hide();
    btnCalc1 = new QPushButton(q("计算"), pnlModel);
    btnCalc1->setObjectName(QStringLiteral("btnCalc1"));
    RzBitBtn3 = new QPushButton(q("算法说明"), pnlModel);
    RzBitBtn3->setObjectName(QStringLiteral("RzBitBtn3"));
    RzBitBtn2 = new QPushButton(q("导出到Excel"), pnlModel);
    RzBitBtn2->setObjectName(QStringLiteral("RzBitBtn2"));
    model->addWidget(btnCalc1);
    model->addWidget(RzBitBtn3);
    model->addWidget(RzBitBtn2);
    model->addStretch();
    // Data sources only: their grids are read, never shown.
    PnlBondBaseInfo = NewPanel(pnlModel, "PnlBondBaseInfo");
    pnlRateDifference = NewPanel(pnlModel, "pnlRateDifference");
    PnlEdtPrice = NewPanel(pnlModel, "PnlEdtPrice");
    PnlEdtOAS = NewPanel(pnlModel, "PnlEdtOAS");
    for (QWidget* w : {PnlBondBaseInfo, pnlRateDifference, PnlEdtPrice, PnlEdtOAS})
        w->hide();
    outer->addWidget(pnlModel);

    auto* body = new QHBoxLayout;
    body->setSpacing(4);
    outer->addLayout(body, 1);

    // The left column: cash flows, the shift row, the curves.
    pnlLeft = new QWidget(this);
    pnlLeft->setObjectName(QStringLiteral("pnlLeft"));
    auto* left = new QVBoxLayout(pnlLeft);
    left->setContentsMargins(0, 0, 0, 0);
    pnlBPCashFlow = NewPanel(pnlLeft, "pnlBPCashFlow");
    left->addWidget(pnlBPCashFlow, 2);
    auto* shift = new QHBoxLayout;
    labNum = NewLabel(pnlLeft, "labNum", "收益率曲线平移");
    edtNum = NewEdit(pnlLeft, "edtNum");
    edtNum->setText(q(kBPShiftReset));
    edtNum->setMaximumWidth(70);
    Labpps = NewLabel(pnlLeft, "Labpps", "bps");
    RzBitBtn1 = new QPushButton(q("全部重置"), pnlLeft);
    RzBitBtn1->setObjectName(QStringLiteral("RzBitBtn1"));
    edtYCName = NewEdit(pnlLeft, "edtYCName");
    edtYCName->setReadOnly(true);
    btnYCName = new QToolButton(pnlLeft);
    btnYCName->setObjectName(QStringLiteral("btnYCName"));
    btnYCName->setText(QStringLiteral("..."));
    for (QWidget* w : std::initializer_list<QWidget*>{labNum, edtNum, Labpps, RzBitBtn1})
        shift->addWidget(w);
    shift->addWidget(edtYCName, 1);
    shift->addWidget(btnYCName);
    left->addLayout(shift);
    PnlBPCashCurveData = NewPanel(pnlLeft, "PnlBPCashCurveData");
    PnlStandardCurveData = NewPanel(pnlLeft, "PnlStandardCurveData");
    pgeCurve = OneTab(pnlLeft, "pgeCurve", "TbBPCashCurveData", "匹配现金流曲线", PnlBPCashCurveData);
    auto* standard = NewPanel(pgeCurve, "TabSheet1");
    standard->layout()->addWidget(PnlStandardCurveData);
    PnlStandardCurveData->setParent(standard);
    pgeCurve->addTab(standard, q("标准期限曲线"));
    left->addWidget(pgeCurve, 3);
    body->addWidget(pnlLeft, 1);

    // The right column: price, trial, spread, indicators, calendar.
    pnlRight = new QWidget(this);
    pnlRight->setObjectName(QStringLiteral("pnlRight"));
    auto* right = new QVBoxLayout(pnlRight);
    right->setContentsMargins(0, 0, 0, 0);
    PnlFixPrice = NewPanel(pnlRight, "PnlFixPrice");
    pgePrice = OneTab(pnlRight, "pgePrice", "tbFixPrice", "1.定价", PnlFixPrice);
    right->addWidget(pgePrice, 2);

    auto* trial = new QWidget(pnlRight);
    trial->setObjectName(QStringLiteral("pnlTrial"));
    auto* trialRow = new QHBoxLayout(trial);
    trialRow->addWidget(NewLabel(trial, nullptr, "全价"));
    edtPrice = NewEdit(trial, "edtPrice");
    trialRow->addWidget(edtPrice);
    trialRow->addWidget(NewLabel(trial, nullptr, "OAS(bp)"));
    edtOAS = NewEdit(trial, "edtOAS");
    edtOAS->setMaxLength(12);
    trialRow->addWidget(edtOAS);
    lblWaveRate = NewLabel(trial, "lblWaveRate", "波动率(bp)");
    trialRow->addWidget(lblWaveRate);
    edtWaveRate = NewEdit(trial, "edtWaveRate");
    edtWaveRate->setMaxLength(12);
    trialRow->addWidget(edtWaveRate);
    btnCalc = new QPushButton(q("计算"), trial);
    btnCalc->setObjectName(QStringLiteral("btnCalc"));
    trialRow->addWidget(btnCalc);
    trialRow->addStretch();
    PnlTestCalculate = NewPanel(pnlRight, "PnlTestCalculate");
    pgeTrial = OneTab(PnlTestCalculate, "pgeTrial", "tbTrial", "2.试算", trial);
    PnlTestCalculate->layout()->addWidget(pgeTrial);
    PnlTestCalculate->hide();
    right->addWidget(PnlTestCalculate);

    auto* spread = new QWidget(pnlRight);
    spread->setObjectName(QStringLiteral("pnlSpread"));
    auto* spreadRow = new QHBoxLayout(spread);
    LabRateDifference = NewLabel(spread, "LabRateDifference", "0.0");
    spreadRow->addWidget(LabRateDifference);
    labBP = NewLabel(spread, "labBP", "bp");
    spreadRow->addWidget(labBP);
    spreadRow->addWidget(NewLabel(spread, "lblRelative", "相对"));
    edtZelmCode2 = NewEdit(spread, "edtZelmCode2");
    edtZelmCode2->setPlaceholderText(q(kCodePrompt));
    edtZelmCode2->setMinimumWidth(170);
    spreadRow->addWidget(edtZelmCode2);
    btnZelmCode2 = new QToolButton(spread);
    btnZelmCode2->setObjectName(QStringLiteral("btnZelmCode2"));
    btnZelmCode2->setText(QStringLiteral("..."));
    spreadRow->addWidget(btnZelmCode2);
    spreadRow->addStretch();
    pgeSpread = OneTab(pnlRight, "pgeSpread", "tbRateDifference", "2.利差", spread);
    right->addWidget(pgeSpread);

    RzPanel11 = NewPanel(pnlRight, "RzPanel11");
    PnlGuideLine = NewPanel(RzPanel11, "PnlGuideLine");
    pgeGuide = OneTab(RzPanel11, "pgeGuide", "TbGuideLine", "3.分析指标", PnlGuideLine);
    RzPanel11->layout()->addWidget(pgeGuide);
    right->addWidget(RzPanel11, 2);

    PnlPCalendar = NewPanel(pnlRight, "PnlPCalendar");
    pnlCalendar = NewPanel(PnlPCalendar, "pnlCalendar");
    pgeCalendar = OneTab(PnlPCalendar, "pgeCalendar", "tbCalendar", "5.买（卖权）日程", pnlCalendar);
    PnlPCalendar->layout()->addWidget(pgeCalendar);
    PnlPCalendar->hide();
    right->addWidget(PnlPCalendar, 2);
    body->addWidget(pnlRight, 1);

    LayoutLabels(false);

    // The curve picker: its answer names the curve.
    FYCTree = new analytics::ui::TfrmQMAYCTree(FEnv, this);
    // The picker is a child of the frame but has to open as a window of its own, which the dialog
    // flag makes it.
    FYCTree->setWindowFlag(Qt::Dialog);
    FYCTree->CollapseAll = true;
    FYCTree->OnDecodeResponse = [this](const TStringList&, screener::broker::TPelmoResponse& AResponse) {
        // A missing report and a report without rows both count as no curve.
        const screener::broker::TPelmoReport* report = AResponse.Report.get();
        CurveDecoded(report && report->RecCount() > 0);
    };
    // Held in a function object so that the modal dialog can be replaced by another answer; only
    // an accepted dialog counts as a pick.
    PickCurve = [](analytics::ui::TfrmQMAYCTree& APicker) {
        return core::ui::ExecWatched(&APicker, true) == QDialog::Accepted;
    };

    FWaitTimer = new QTimer(this);
    // The timer only polls. The real limit is FPriceDeadline, which WaitTick compares with the
    // environment's clock.
    FWaitTimer->setInterval(kBPCurveWaitPollMs);
    connect(FWaitTimer, &QTimer::timeout, this, [this] { core::Guarded(this, [this] { WaitTick(); }); });

    const auto click = [this](QAbstractButton* AButton, void (TfrmBPSubFrame::*AHandler)()) {
        connect(AButton, &QAbstractButton::clicked, this,
                [this, AHandler] { core::Guarded(this, [this, AHandler] { (this->*AHandler)(); }); });
    };
    click(btnCalc1, &TfrmBPSubFrame::btnCalc1Click);
    click(RzBitBtn1, &TfrmBPSubFrame::RzBitBtn1Click);
    click(RzBitBtn2, &TfrmBPSubFrame::RzBitBtn2Click);
    click(RzBitBtn3, &TfrmBPSubFrame::RzBitBtn3Click);
    click(btnCalc, &TfrmBPSubFrame::btnCalcClick);
    click(btnYCName, &TfrmBPSubFrame::edtYCNameButtonClick);
    // The owner's callbacks are tested at the click, so they may be set after construction. The
    // edit is passed along, which lets the owner tell the priced bond from the reference bond.
    connect(btnZelmCode, &QToolButton::clicked, this, [this] {
        core::Guarded(this, [this] {
            if (FOnZelmCodeBtnClick)
                FOnZelmCodeBtnClick(*edtZelmCode);
        });
    });
    connect(btnZelmCode2, &QToolButton::clicked, this, [this] {
        core::Guarded(this, [this] {
            if (FOnZelmCode2BtnClick)
                FOnZelmCode2BtnClick(*edtZelmCode2);
        });
    });
    connect(FModulesGroup, &QButtonGroup::idClicked, this,
            [this](int AId) { core::Guarded(this, [&] { rdModulesClick(AId); }); });
    connect(FArithmeticGroup, &QButtonGroup::idClicked, this,
            [this](int AId) { core::Guarded(this, [&] { rdArithmeticClick(AId); }); });
    // These six edits get their focus and Return handling from eventFilter. edtYCName is
    // read-only, changed through the picker, and is left out.
    for (QLineEdit* e : {edtZelmCode, edtZelmCode2, edtNum, edtPrice, edtOAS, edtWaveRate})
        e->installEventFilter(this);
}

TfrmBPSubFrame::~TfrmBPSubFrame() {
    // The picker's callback captures this frame. Left to Qt's own deletion of children, the picker
    // would outlive the frame's members, so it is deleted here while they still exist.
    FWaitTimer->stop();
    delete FYCTree;
}

// checkedId() is -1 while no button is checked, as before Init fills the model group; it is raised
// to 0 so that the indexes are never negative. The result picks the commands and also the query
// frames' names, so it must be read after a switch, not kept across one.
TBPModel TfrmBPSubFrame::Model() const {
    return {FFrameType, std::max(0, FModulesGroup->checkedId()), std::max(0, FArithmeticGroup->checkedId())};
}

// --- kind and layout --------------------------------------------------------------------

void TfrmBPSubFrame::SetModelItems(const std::vector<std::string>& AItems, int AColumns) {
    // buttons() returns a copy of the list, so taking buttons out of the group does not disturb
    // the loop. Deleting them also takes them out of the layout.
    for (QAbstractButton* b : FModulesGroup->buttons()) {
        FModulesGroup->removeButton(b);
        delete b;
    }
    auto* grid = static_cast<QGridLayout*>(rdModules->layout());
    for (std::size_t i = 0; i < AItems.size(); ++i) {
        auto* b = new QRadioButton(q(AItems[i]), rdModules);
        b->setObjectName(QString::fromStdString("rbModel" + std::to_string(i)));
        FModulesGroup->addButton(b, static_cast<int>(i));
        // Fills row by row: with three columns, item 4 lands in row 4 / 3 = 1 and column 4 % 3 =
        // 1.
        grid->addWidget(b, static_cast<int>(i) / AColumns, static_cast<int>(i) % AColumns);
    }
    if (QAbstractButton* first = FModulesGroup->button(0))
        first->setChecked(true);
    // Kept in step with the first button just checked; otherwise the next click on a model could
    // be taken for no change, or a click on the first for a change.
    FPrerdModulesIndex = 0;
}

// Fits the widgets to FFrameType, which must be set first. The default codes go straight into the
// fields, not through SetActiveZelmCode, which would start a full load before the curve and models
// are ready. The BP3 changes have no counterpart that takes them back, which fits the main frame's
// keeping one sub frame for each kind.
void TfrmBPSubFrame::KindLayout() {
    lblContent->setVisible(FFrameType == TZrBPType::BP3);
    PnlPCalendar->hide();
    const TBPKindDefaults d = BPKindDefaults(FFrameType);
    FActiveZelmCode = d.ZelmCode;
    FActiveZelmCode2 = d.ZelmCode2;
    edtYCName->setText(q(d.CurveName));
    FYCTree->CurrentCurveId = d.CurveId;
    // The second argument is the number of columns: three for BP2, two for the others.
    SetModelItems(BPModelItems(FFrameType), FFrameType == TZrBPType::BP1 ? 2 : FFrameType == TZrBPType::BP2 ? 3 : 2);
    const bool shift = BPHasCurveShift(FFrameType);
    for (QWidget* w : std::initializer_list<QWidget*>{labNum, edtNum, Labpps})
        w->setVisible(shift);
    if (FFrameType == TZrBPType::BP3) {
        lbArithmetic->show();
        rdArithmetic->show();
        PnlTestCalculate->show();
        PnlPCalendar->show();
        // For BP3 the trial tab carries number 2, so the spread and the indicators move on to 3
        // and 4.
        pgeSpread->setTabText(0, q("3.利差"));
        pgeGuide->setTabText(0, q("4.分析指标"));
        pgeCurve->setTabText(0, q("分步利率及波动率数据"));
        const QScreen* screen = this->screen();
        // The indicators get a lower fixed height on a screen 768 pixels high, since BP3 stacks
        // the trial and the calendar in the same column. Without a screen the larger height is
        // used.
        RzPanel11->setFixedHeight(screen && screen->geometry().height() == 768 ? 140 : 185);
        // The trial comes before the spread.
        auto* right = static_cast<QVBoxLayout*>(pnlRight->layout());
        right->removeWidget(PnlTestCalculate);
        right->insertWidget(1, PnlTestCalculate);
    }
    ShowCode(edtZelmCode, FActiveZelmCode);
    ShowCode(edtZelmCode2, FActiveZelmCode2);
}

// Puts the caption and value pairs beside the code box, which holds column 0. For BP3 the first
// three pairs fill row 0, columns 1 to 6, and the last two start again at row 1, column 1; for the
// other kinds the five pairs take columns 1 to 10 of row 0. It can be called again, because adding
// a widget the layout already has moves it.
void TfrmBPSubFrame::LayoutLabels(bool AShowValues) {
    auto* top = static_cast<QGridLayout*>(pnlTop->layout());
    const std::pair<QLabel*, QLabel*> pairs[] = {{lblBondType, lblBondTypeValue},
                                                 {lblInterest, lblInterestValue},
                                                 {lblRemains, lblRemainsValue},
                                                 {lblExchange, lblExchangeValue},
                                                 {lblContent, lblContentValue}};
    const bool twoLines = FFrameType == TZrBPType::BP3;
    int row = 0, col = 1;
    for (std::size_t i = 0; i < std::size(pairs); ++i) {
        if (twoLines && i == 3) {
            row = 1;
            col = 1;
        }
        pairs[i].first->setContentsMargins(20, 0, 0, 0);
        top->addWidget(pairs[i].first, row, col++);
        top->addWidget(pairs[i].second, row, col++);
        pairs[i].second->setVisible(AShowValues);
    }
    lblContent->setVisible(FFrameType == TZrBPType::BP3);
    // The loop has just set this value like the others; the clause belongs to BP3 alone, so it is
    // decided again here.
    lblContentValue->setVisible(AShowValues && FFrameType == TZrBPType::BP3);
    top->setColumnStretch(col, 1);
}

// Prepares the picker for the current model; the filter also depends on whether the user has the
// bond yield right. For BP1 the model decides the curve, so a curve picked earlier is replaced on
// a model change. For BP2 and BP3 the current curve id is kept.
void TfrmBPSubFrame::ResetCurvePicker() {
    FYCTree->tvCurves->clear();
    const TBPModel model = Model();
    FYCTree->FilterCurveKinds = BPFilterCurveKinds(model, base::HasBondYieldRight(FEnv.Context));
    if (FFrameType == TZrBPType::BP1) {
        const TBPKindDefaults d = BPFixedCurveFor(model.ModulesIndex == 1);
        // The shown name stays the kind's own until the picker's answer
        // names the curve as the tree has it.
        if (model.ModulesIndex == 1)
            edtYCName->setText(q(d.CurveName));
        FYCTree->CurrentCurveId = d.CurveId;
    }
    // The ids and the filter are in place before Init starts the picker; the default follows the
    // current curve.
    FYCTree->DefaultCurveId = FYCTree->CurrentCurveId;
    FYCTree->Init();
}

// The order matters. KindLayout creates the model buttons and sets the codes and the curve id,
// ResetCurvePicker reads the model from those buttons, and FullLoad builds its commands from all
// of them. Finit comes last: until it is set, ModelChange adjusts widgets but sends no query.
void TfrmBPSubFrame::Init(TZrBPType AKind) {
    FThread.check();
    FFrameType = AKind;
    FBPIndex = static_cast<std::uint8_t>(AKind);
    KindLayout();
    LayoutLabels(false);
    ResetCurvePicker();
    FullLoad();
    Finit = true;
}

void TfrmBPSubFrame::UpdateControlLanguage() { TfrmB1BaseFrame::UpdateControlLanguage(); }

void TfrmBPSubFrame::ShowCode(QLineEdit* AEdit, const std::string& ACode) {
    // The edit gets display text made from the code and the security's name, so it cannot be read
    // back as a code; the code itself stays in the field.
    AEdit->setText(q(BPCodeDisplay(ACode, base::GetSecurityName(FEnv.Context, ACode))));
}

// False for an empty code, without a context or a cache, and for a code the cache does not have.
bool TfrmBPSubFrame::KnownCode(const std::string& ACode) const {
    const ZrPtr<IZrCache> cache = FEnv.Context ? FEnv.Context->GetCache() : nullptr;
    return !ACode.empty() && cache && cache->GetSecurity(ACode);
}

// An unknown or empty code is dropped without a message and the present bond stays. Setting the
// same code again is not filtered out: it loads everything anew.
void TfrmBPSubFrame::SetActiveZelmCode(const std::string& AValue) {
    FThread.check();
    const std::string code = trimmed(AValue);
    if (!KnownCode(code))
        return;
    FActiveZelmCode = code;
    ShowCode(edtZelmCode, FActiveZelmCode);
    FullLoad();
}

void TfrmBPSubFrame::SetActiveZelmCode2(const std::string& AValue) {
    FThread.check();
    const std::string code = trimmed(AValue);
    if (!KnownCode(code))
        return;
    // Only the reference changes, so the spread is asked again and the bond's own price is left
    // alone.
    FActiveZelmCode2 = code;
    ShowCode(edtZelmCode2, FActiveZelmCode2);
    QuerySpread();
}

void TfrmBPSubFrame::SetMYZelmcode(QLineEdit* AEdit, const std::string& AValue) {
    if (!AEdit)
        return;
    AEdit->setText(q(AValue));
    QuerySpread();
}

// --- query frames -----------------------------------------------------------------------

TfrmBPQueryFrame* TfrmBPSubFrame::QueryFrameOf(QWidget* APanel) const {
    // Gives the frame of the current model, whose name depends on that model; a panel can hold
    // several, one for each name asked so far. It is null until ShowQuery has made the frame, so
    // just after a model switch GridOf can be null as well, and callers must allow for that.
    if (!APanel)
        return nullptr;
    const std::string base = BPQueryBaseName(APanel->objectName().toStdString(), Model());
    return APanel->findChild<TfrmBPQueryFrame*>(q("frm" + base), Qt::FindDirectChildrenOnly);
}

TZrB1Grid* TfrmBPSubFrame::GridOf(QWidget* APanel) const {
    TfrmBPQueryFrame* frame = QueryFrameOf(APanel);
    return frame ? &frame->Grid() : nullptr;
}

// Shows the panel's frame for the current model, making it on first use, and sends the command
// through it. Null means that nothing was sent and AOnFinish will not run, so a caller that
// disabled a button or waits for the answer must settle that itself. In that case the frames
// already in the panel stay as they are.
TfrmBPQueryFrame* TfrmBPSubFrame::ShowQuery(QWidget* APanel, const std::string& ACommand,
                                            std::function<void()> AOnFinish) {
    FThread.check();
    if (!APanel || platform::text::trim(ACommand).empty())
        return nullptr;
    const std::string base = BPQueryBaseName(APanel->objectName().toStdString(), Model());
    TfrmBPQueryFrame* frame = QueryFrameOf(APanel);
    // One frame of a panel shows: the current model's.
    for (TfrmBPQueryFrame* other : APanel->findChildren<TfrmBPQueryFrame*>(Qt::FindDirectChildrenOnly))
        if (other != frame)
            other->hide();
    if (!frame) {
        frame = new TfrmBPQueryFrame(FEnv.Threads, APanel);
        frame->setObjectName(q("frm" + base));
        frame->ModuleName = kBPModule.DataModuleName;
        frame->GridView()->setObjectName(q(base + "Grid"));
        // The configuration is looked up by this name, so it has to be set before InitGrid runs.
        frame->Grid().ConfigName = base + "Grid";
        frame->OnEditEnter = [this](TfrmB1BaseFrame&) {
            if (OnEditEnter)
                OnEditEnter(*this);
        };
        frame->OnEditExit = [this](TfrmB1BaseFrame&) {
            if (OnEditExit)
                OnEditExit(*this);
        };
        APanel->layout()->addWidget(frame);
    }
    // In a panel that is itself hidden, such as PnlBondBaseInfo, the frame stays out of sight and
    // its grid serves only as a source of values.
    frame->show();
    // A reused frame still holds the handler of its last query, so the handler is replaced or
    // cleared each time. Handler and command both go in before InitGrid, which leads on to the
    // query.
    if (AOnFinish)
        frame->OnQueryFinish = [done = std::move(AOnFinish)](TfrmB1BaseFrame&) { done(); };
    else
        frame->OnQueryFinish = nullptr;
    frame->SetQueryCommand(ACommand);
    frame->InitGrid();
    return frame;
}

// --- requests ---------------------------------------------------------------------------

void TfrmBPSubFrame::QueryCashFlow() {
    // The forward-rate model prices the cash flows too: pricing waits for them.
    FAwaitFlows = ShowQuery(pnlBPCashFlow, BPCashFlowCommand(Model(), FActiveZelmCode, FYCTree->CurrentCurveId),
                            [this] { CashFlowsIn(); }) &&
                  BPIsForwardRate(Model());
}

void TfrmBPSubFrame::QueryCashCurve() {
    // The disabled button also serves as the flag that the curve is out: QueryDataByParams and
    // PendingPrice read it to decide whether to price.
    btnCalc1->setEnabled(false);
    if (!ShowQuery(PnlBPCashCurveData, BPCashCurveCommand(Model(), FActiveZelmCode, FYCTree->CurrentCurveId),
                   [this] { CurveLoaded(); }))
        // Nothing to wait for: pricing takes the parameters at hand.
        CurveLoaded();
}

void TfrmBPSubFrame::QueryStandardCurve() {
    ShowQuery(PnlStandardCurveData, BPStandardCurveCommand(Model(), FYCTree->CurrentCurveId), nullptr);
}

void TfrmBPSubFrame::QueryBasicInfo() {
    ShowQuery(PnlBondBaseInfo, BPBasicInfoCommand(FActiveZelmCode), [this] { GetBasicsInfo(); });
}

void TfrmBPSubFrame::QueryCalendar() { ShowQuery(pnlCalendar, BPExerciseCommand(FActiveZelmCode), nullptr); }

void TfrmBPSubFrame::QuerySpread() {
    // The reference is the bond chosen, not the edit's text: the edit is
    // emptied while the user types a new one, and shows the chosen one again
    // when left.
    if (FActiveZelmCode2.empty())
        return;
    // The bond's side of the spread is cell (0, 2) of the pricing grid, so the result belongs to
    // the price last shown; Priced asks again after each new price.
    ShowQuery(pnlRateDifference, BPSpreadCommand(BPCellAt(GridOf(PnlFixPrice), 0, 2), FActiveZelmCode2),
              [this] { GetRateDifference(); });
}

// The cash flow and curve requests come before QueryDataByParams because they set the two flags it
// looks at, FAwaitFlows and the state of btnCalc1. The other way round, it would price at once
// with the parameters of the previous bond or curve.
void TfrmBPSubFrame::FullLoad() {
    FThread.check();
    QueryCashFlow();
    QueryCashCurve();
    QueryStandardCurve();
    QueryDataByParams();
    QueryBasicInfo();
    // Only BP3 shows the calendar panel, so only BP3 asks for the exercise dates.
    if (FFrameType == TZrBPType::BP3)
        QueryCalendar();
}

// Prices at once when nothing is out, and otherwise notes the request and starts the wait. Calls
// made while waiting do not queue up: one price follows, and each call moves the deadline on.
void TfrmBPSubFrame::QueryDataByParams() {
    FThread.check();
    if (btnCalc1->isEnabled() && !FAwaitFlows) {
        FPricePending = false;
        FWaitTimer->stop();
        Price();
        return;
    }
    // The curve is still out: its end event prices, or the wait's end does.
    FPricePending = true;
    FPriceDeadline = FEnv.Clock->nowMs() + kBPCurveWaitMs;
    FWaitTimer->start();
}

void TfrmBPSubFrame::PendingPrice() {
    // Goes on only if a price was asked for and both the curve and the cash flows are in. When the
    // first of two answers arrives the other flag still holds, and the request stays pending for
    // the second.
    if (!FPricePending || !btnCalc1->isEnabled() || FAwaitFlows)
        return;
    FPricePending = false;
    FWaitTimer->stop();
    Price();
}

// Ends the wait at the deadline and prices with the parameters then at hand, so a curve that never
// answers cannot hold the price back for good. The timer stops itself once the request has been
// served elsewhere.
void TfrmBPSubFrame::WaitTick() {
    if (!FPricePending) {
        FWaitTimer->stop();
        return;
    }
    if (FEnv.Clock->nowMs() < FPriceDeadline)
        return;
    FPricePending = false;
    FWaitTimer->stop();
    Price();
}

// Collects the parameters once, so that the price and the indicators are computed from the same
// values. btnCalc stays disabled until Priced, because the answer can overwrite the trial edits;
// if no query could be sent it is enabled again at once.
void TfrmBPSubFrame::Price() {
    CollectParams();
    const TBPModel model = Model();
    btnCalc->setEnabled(false);
    if (!ShowQuery(PnlFixPrice, BPPricingCommand(model, FActiveZelmCode, FParamsValues), [this] { Priced(); }))
        btnCalc->setEnabled(true);
    ShowQuery(PnlGuideLine, BPAnalysisCommand(model, FActiveZelmCode, FActiveZelmCode2, FParamsValues), nullptr);
}

// --- end events -------------------------------------------------------------------------

void TfrmBPSubFrame::Priced() {
    // For BP3 the trial starts from the priced result: row 1 gives the full price in column 1 and
    // the OAS in column 4. An empty answer leaves the edits as they are.
    if (FFrameType == TZrBPType::BP3) {
        TZrB1Grid* grid = GridOf(PnlFixPrice);
        if (grid && grid->VisibleNodeCount() > 0) {
            edtPrice->setText(q(BPCellAt(grid, 1, 1)));
            edtOAS->setText(q(BPCellAt(grid, 1, 4)));
        }
    }
    // Has to follow the price, since the spread command reads a cell of the pricing grid.
    QuerySpread();
    btnCalc->setEnabled(true);
}

void TfrmBPSubFrame::GetBasicsInfo() {
    TZrB1Grid* grid = GridOf(PnlBondBaseInfo);
    // The values are found by column name, so the order of the configured columns does not matter
    // here.
    const std::pair<QLabel*, const char*> cells[] = {{lblBondTypeValue, "bondType"},
                                                     {lblInterestValue, "faceRate"},
                                                     {lblRemainsValue, "remainYears"},
                                                     {lblExchangeValue, "tradeMarket"},
                                                     {lblContentValue, "clause"}};
    // The service's texts, shown as they are.
    for (const auto& [label, name] : cells)
        core::ui::SetOutsideText(label, BPCellNamed(grid, name));
    // The value labels stay hidden until now, when their texts have been filled in.
    LayoutLabels(true);
}

void TfrmBPSubFrame::GetRateDifference() {
    TZrB1Grid* grid = GridOf(pnlRateDifference);
    // Without a row the spread shown before stays.
    if (!grid || grid->VisibleNodeCount() == 0)
        return;
    core::ui::SetOutsideText(LabRateDifference, BPSpreadLabel(BPCellNamed(grid, "yieldDiff")));
    // A term shown with decimals counts as "0" when it is nought.
    std::string remain = trimmed(BPCellNamed(grid, "remainYears"));
    // For example, "0.00" parses to 0 and becomes "0" for the expiry test, while "0.25" or a text
    // that is no number goes on unchanged.
    if (const std::optional<double> v = platform::text::parseDecimal(remain); v && *v == 0)
        remain = "0";
    const std::string reference =
        BPCodeDisplay(FActiveZelmCode2, base::GetSecurityName(FEnv.Context, FActiveZelmCode2));
    // The label is already up to date when the box opens, and nothing of the frame is used after
    // it closes.
    if (const std::optional<std::string> expired = BPExpiredMessage(remain, reference))
        Message(*expired);
}

// The panel noted in FCalcOASPnl tells which way the trial ran: a result from PnlEdtPrice is an
// OAS, one from PnlEdtOAS a price, and each goes into the opposite edit. Setting the text starts
// no new trial, as trials start from Return or btnCalc.
void TfrmBPSubFrame::TrialResult() {
    QWidget* panel = FCalcOASPnl.data();
    TZrB1Grid* grid = GridOf(panel);
    const std::string value = BPCellAt(grid, 0, 0);
    if (panel == PnlEdtPrice)
        edtOAS->setText(q(value));
    else if (panel == PnlEdtOAS)
        edtPrice->setText(q(value));
    btnCalc->setEnabled(true);
}

void TfrmBPSubFrame::CurveDecoded(bool AHasRows) {
    // The tree has answered, so its name for the current curve replaces the default one; with no
    // curve id the name shown stays.
    if (AHasRows) {
        if (!platform::text::trim(FYCTree->CurrentCurveId).empty())
            edtYCName->setText(q(FYCTree->CurrentCurveName));
        return;
    }
    Message(kBPNoCurveMessage);
}

bool TfrmBPSubFrame::Message(const std::string& AText) { return base::ui::ShowB1Message(this, AText); }

// --- handlers ---------------------------------------------------------------------------

void TfrmBPSubFrame::btnCalc1Click() { QueryDataByParams(); }

void TfrmBPSubFrame::RzBitBtn3Click() { base::ui::OpenB1HelpDocument(FEnv.Context, kBPMethodologyDocument); }

void TfrmBPSubFrame::edtYCNameButtonClick() {
    const std::string before = FYCTree->CurrentCurveId;
    // The pick runs a modal loop: the frame may go meanwhile.
    const QPointer<TfrmBPSubFrame> self(this);
    // The order of the tests matters: self is checked right after the dialog and before FYCTree, a
    // member, is read again. Cancelling or picking the same curve asks nothing.
    if (!PickCurve || !PickCurve(*FYCTree) || !self || FYCTree->CurrentCurveId == before)
        return;
    // Both curve grids are built from the picked id. Pricing is not requested here; the cash curve
    // query disables btnCalc1 until the curve is settled.
    QueryStandardCurve();
    QueryCashCurve();
    edtYCName->setText(q(FYCTree->CurrentCurveName));
}

void TfrmBPSubFrame::rdModulesClick(int AIndex) {
    // idClicked also comes when the checked button is clicked again; comparing with the last index
    // keeps that from loading everything anew.
    if (AIndex == FPrerdModulesIndex)
        return;
    FPrerdModulesIndex = AIndex;
    ModelChange();
}

void TfrmBPSubFrame::rdArithmeticClick(int AIndex) {
    if (AIndex == FPrerdArithmeticIndex)
        return;
    FPrerdArithmeticIndex = AIndex;
    ModelChange();
    // The new method's curve is out: pricing waits for it.
    btnCalc1Click();
}

// Adjusts the page to the newly checked model and asks again for what depends on it. BP1 changes
// its curve, so the picker and the standard curve follow; BP2 asks for the cash flows again; BP3
// only shows or hides the volatility edit. The cash curve is asked for in each kind, after the
// curve id has settled.
void TfrmBPSubFrame::ModelChange() {
    const TBPModel model = Model();
    switch (FFrameType) {
        case TZrBPType::BP2:
            // For BP2 the volatility method matters to the models after the first only, and the
            // curve tab's caption changes with it.
            lbArithmetic->setVisible(model.ModulesIndex != 0);
            rdArithmetic->setVisible(model.ModulesIndex != 0);
            pgeCurve->setTabText(0, q(model.ModulesIndex != 0 ? "分步利率及波动率数据" : "匹配现金流曲线"));
            if (Finit)
                QueryCashFlow();
            break;
        case TZrBPType::BP3:
            lblWaveRate->setVisible(model.ModulesIndex == 0);
            edtWaveRate->setVisible(model.ModulesIndex == 0);
            break;
        case TZrBPType::BP1:
            if (Finit) {
                ResetCurvePicker();
                QueryStandardCurve();
            }
            break;
    }
    if (Finit)
        QueryCashCurve();
}

// Runs the trial for the numeric edit entered last. The button itself may have the focus by now,
// which is why FFocusedEdit is kept when an edit is left. After edtNum or edtWaveRate there is no
// trial to run.
void TfrmBPSubFrame::btnCalcClick() {
    QLineEdit* edit = FFocusedEdit.data();
    if (edit != edtPrice && edit != edtOAS)
        return;
    // Disabled before the call: TrialEnter enables it again on the paths that send nothing, and
    // TrialResult does so after an answer.
    btnCalc->setEnabled(false);
    TrialEnter(edit);
}

// Turns the edit's text into one of two queries, price to OAS or OAS to price. Both Return in the
// edit and btnCalc lead here.
void TfrmBPSubFrame::TrialEnter(QLineEdit* AEdit) {
    const TBPTrialEdit which = AEdit == edtPrice ? TBPTrialEdit::Price
                               : AEdit == edtOAS ? TBPTrialEdit::OAS
                                                 : TBPTrialEdit::Other;
    const std::string text = textOf(AEdit);
    const TBPModel model = Model();
    // The rule also gets the text the edit held when it was entered, or an empty one if another
    // edit was entered last, so it can compare the two.
    switch (BPTrialAction(which, text, FFocusedEdit == AEdit ? FFocusedEditText : std::string())) {
        case TBPTrialAction::Nothing:
            btnCalc->setEnabled(true);
            return;
        case TBPTrialAction::PriceOutOfRange:
            // The box can outlast the frame, so the button is touched only when Message returns
            // true.
            if (Message(kBPPriceRangeMessage))
                btnCalc->setEnabled(true);
            return;
        case TBPTrialAction::PriceToOAS: {
            CollectParams();
            const double price = platform::text::parseDecimal(text).value_or(0);
            if (ShowQuery(PnlEdtPrice, BPPriceToOASCommand(model, FActiveZelmCode, price, FParamsValues),
                          [this] { TrialResult(); }))
                FCalcOASPnl = PnlEdtPrice;
            else
                btnCalc->setEnabled(true);
            return;
        }
        case TBPTrialAction::OASToPrice: {
            const std::optional<double> oas = platform::text::parseDecimal(text);
            // Zero is a valid OAS, so a text that is no number cannot stand in as 0; the trial
            // ends here without a query.
            if (!oas) {
                btnCalc->setEnabled(true);
                return;
            }
            CollectParams();
            if (ShowQuery(PnlEdtOAS, BPOASToPriceCommand(model, FActiveZelmCode, *oas, FParamsValues),
                          [this] { TrialResult(); }))
                FCalcOASPnl = PnlEdtOAS;
            else
                btnCalc->setEnabled(true);
            return;
        }
    }
}

// --- edits ------------------------------------------------------------------------------

void TfrmBPSubFrame::NumericEnter(QLineEdit* AEdit) {
    if (OnEditEnter)
        OnEditEnter(*this);
    // Remembered for btnCalc and TrialEnter and not cleared on leaving. The text is taken now,
    // before the user types, to be compared later.
    FFocusedEdit = AEdit;
    FFocusedEditText = trimmed(textOf(AEdit));
}

void TfrmBPSubFrame::CodeEditEnter(QLineEdit* AEdit) {
    if (OnEditEnter)
        OnEditEnter(*this);
    // Emptied for typing; the chosen code is still in its field. Code edits do not become
    // FFocusedEdit, so the trial's last edit stays known.
    AEdit->clear();
    if (FOnSmartInputEnter)
        FOnSmartInputEnter(*AEdit);
}

void TfrmBPSubFrame::CodeEditExit(QLineEdit* AEdit) {
    if (OnEditExit)
        OnEditExit(*this);
    if (!FOnSmartInputLeave)
        return;
    FOnSmartInputLeave(*AEdit);
    // Runs after the owner's leave handler, so it shows a newly chosen code, or brings the old one
    // back if nothing was chosen.
    ShowCode(AEdit, AEdit == edtZelmCode ? FActiveZelmCode : FActiveZelmCode2);
}

// Gives the six edits their entering, leaving and Return handling. Focus events are passed on to
// the base after the work, so the edit still processes them.
bool TfrmBPSubFrame::eventFilter(QObject* AWatched, QEvent* AEvent) {
    auto* edit = qobject_cast<QLineEdit*>(AWatched);
    if (!edit)
        return TfrmB1BaseFrame::eventFilter(AWatched, AEvent);
    const QEvent::Type type = AEvent->type();
    if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
        // A window that takes the keyboard for a moment (the smart input, a
        // message box) is no leaving of the edit.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(AEvent)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return TfrmB1BaseFrame::eventFilter(AWatched, AEvent);
        const bool in = type == QEvent::FocusIn;
        core::Guarded(this, [&] {
            // Code edits go to the smart input handlers on both events. Of the numeric edits only
            // edtNum has work of its own on leaving.
            if (edit == edtZelmCode || edit == edtZelmCode2)
                in ? CodeEditEnter(edit) : CodeEditExit(edit);
            else if (in)
                NumericEnter(edit);
            else {
                if (OnEditExit)
                    OnEditExit(*this);
                if (edit == edtNum)
                    edtNumExit();
            }
        });
    } else if (type == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(AEvent);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Set only when Return did something. Then the key is consumed; otherwise, as in an
            // empty code edit or edtWaveRate, it takes its normal way.
            bool used = false;
            core::Guarded(this, [&] {
                if (edit == edtZelmCode && !platform::text::trim(textOf(edit)).empty()) {
                    FullLoad();
                    used = true;
                } else if (edit == edtZelmCode2 && !platform::text::trim(textOf(edit)).empty()) {
                    QuerySpread();
                    used = true;
                } else if (edit == edtPrice || edit == edtOAS) {
                    TrialEnter(edit);
                    used = true;
                } else if (edit == edtNum) {
                    edtNumExit();
                    used = true;
                }
            });
            if (used)
                return true;
        }
    }
    return TfrmB1BaseFrame::eventFilter(AWatched, AEvent);
}

}  // namespace bond::pricing::ui
