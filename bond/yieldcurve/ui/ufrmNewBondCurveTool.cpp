/*
 * Shows a bond yield curve, alone or with overlays of other dates or curves, as a chart and as a
 * grid. FBondCurvesOption holds the slots the user chose; RebuildModelSeriesList() makes one model
 * for each filled slot, ReQueryCurveData() sends their queries, and HandleDownloadFinished() waits
 * for the last answer before it fills both pages. SetBondCurve() only prepares the page;
 * ShowCurveEx() or ReloadData() must follow to fetch data. Overlays come from RunOverlayDialog(),
 * which replaces the slots and rebuilds the models.
 */
#include "bond/yieldcurve/ui/ufrmNewBondCurveTool.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

#include "Components/tzmchart/ui/TZMChart.h"
#include "bond/base/ui/uZrB1GridExport.h"
#include "bond/base/ui/uZrB1GridView.h"
#include "bond/base/ui/uZrB1Hint.h"
#include "bond/yieldcurve/uZrYCConfig.h"
#include "bond/yieldcurve/ui/uZrYCUiText.h"
#include "bond/yieldcurve/ui/ufrmAddYCCurve.h"
#include "core/format/ZrFormat.h"
#include "core/ui/ModalSteps.h"
#include "core/ui/OutsideText.h"
#include "platform/text/Text.h"

namespace bond::yieldcurve::ui {

namespace {

gfx::Color colorOf(std::uint32_t ABgr) {
    // The slot colours are 0xBBGGRR.
    return gfx::rgb(ABgr & 0xFF, (ABgr >> 8) & 0xFF, (ABgr >> 16) & 0xFF);
}

std::string dateText(const QDate& ADate) { return ADate.toString("yyyyMMdd").toStdString(); }

// Text in another form gives an invalid QDate, so callers test isValid() before using the result.
QDate dateOf(const std::string& AYYYYMMDD) { return QDate::fromString(q(AYYYYMMDD), "yyyyMMdd"); }

// Trade dates occur here with and without dashes; both must be brought to one form before they are
// compared or parsed.
std::string noDashes(std::string AText) {
    AText.erase(std::remove(AText.begin(), AText.end(), '-'), AText.end());
    return AText;
}

// The date 8 days before a "yyyyMMdd" text; empty when it is none.
std::string weekBefore(const std::string& AText, int ADays) {
    // ADays sets the distance. An empty text gives an invalid date and so an empty result, which
    // leaves the model without a date.
    const QDate d = dateOf(noDashes(AText));
    return d.isValid() ? dateText(d.addDays(-ADays)) : std::string();
}

std::string format4(double v) { return core::format::FormatFloat("###,###,###,##0.0000", v); }

}  // namespace

// Indexed by slot and stored as 0xBBGGRR, so the first entry is blue, not red.
const std::array<std::uint32_t, 5> kYCDefaultColors = {0xFF0000, 0x3399, 0xB007, 0x8000FF, 0x804000};

// ASlot must be 0 to 4, since it indexes the colour table without a check. Slot 0, the main curve,
// gets the thicker line.
TZrYCOption DefaultYCOption(int ASlot, TBondCurve* ACurve) {
    TZrYCOption o;
    o.BondCurve = ACurve;
    o.SeriesColor = kYCDefaultColors[std::size_t(ASlot)];
    o.LineWidth = ASlot == 0 ? 2 : 1;
    return o;
}

TfrmNewBondCurveTool::TfrmNewBondCurveTool(QWidget* AParent) : QWidget(AParent) {
    setObjectName("TfrmNewBondCurveTool");
    setWindowTitle("曲线展示");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FTabs = new QTabWidget(this);
    FTabs->setTabPosition(QTabWidget::South);
    layout->addWidget(FTabs);

    auto* chartPage = new QWidget;
    auto* chartLayout = new QVBoxLayout(chartPage);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    // pnlAll: the controls (pnlTool) and, right of them or in a second row
    // when the page is too narrow, the curve's name and source (pnlTool2).
    FTool = new QWidget(chartPage);
    FTool->setObjectName("pnlAll");
    // Its width follows the page: a narrow page rearranges it, never widens.
    FTool->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // A plain QBoxLayout, because ArrangeToolbar() switches its direction at run time between one
    // row and two.
    FToolRows = new QBoxLayout(QBoxLayout::LeftToRight, FTool);
    FToolRows->setContentsMargins(0, 0, 0, 0);
    FToolRows->setSpacing(0);
    FToolFirst = new QWidget(FTool);
    FToolFirst->setObjectName("pnlTool");
    FToolRows->addWidget(FToolFirst, 1);
    FToolSecond = new QWidget(FTool);
    FToolSecond->setObjectName("pnlTool2");
    FToolRows->addWidget(FToolSecond);
    auto* tool = new QHBoxLayout(FToolFirst);
    tool->setContentsMargins(6, 2, 6, 2);
    tool->addWidget(new QLabel("日期", FTool));
    FDate = new QDateEdit(QDate::currentDate(), FTool);
    FDate->setObjectName("dtpTradeDate");
    FDate->setDisplayFormat("yyyy-MM-dd");
    FDate->setCalendarPopup(true);
    // eventFilter() watches this editor and the term box for focus changes and the Enter key.
    FDate->installEventFilter(this);
    tool->addWidget(FDate);
    FFutureBaseTPanel = new QWidget(FTool);
    auto* term = new QHBoxLayout(FFutureBaseTPanel);
    term->setContentsMargins(0, 0, 0, 0);
    term->addWidget(new QLabel("远期期限(月)", FFutureBaseTPanel));
    FFutureBaseT = new QComboBox(FFutureBaseTPanel);
    FFutureBaseT->setObjectName("cmBoxFutureBaseT");
    FFutureBaseT->setEditable(true);
    for (const std::string& m : MonthTermItems())
        FFutureBaseT->addItem(q(m));
    FFutureBaseT->setCurrentIndex(kMonthTermDefaultIndex);
    FFutureBaseT->installEventFilter(this);
    term->addWidget(FFutureBaseT);
    // The forward term applies to forward curves only; SetBondCurve() decides whether to show it.
    FFutureBaseTPanel->setVisible(false);
    tool->addWidget(FFutureBaseTPanel);
    FDiffDate = new QPushButton("叠加不同时间曲线", FTool);
    FDiffCurve = new QPushButton("叠加不同曲线", FTool);
    FShowRateDiff = new QCheckBox("显示利差", FTool);
    FShowRateDiff->setChecked(true);
    tool->addWidget(FDiffDate);
    tool->addWidget(FDiffCurve);
    tool->addWidget(FShowRateDiff);
    tool->addStretch();
    auto* named = new QHBoxLayout(FToolSecond);
    named->setContentsMargins(20, 2, 6, 2);
    FCurveName = new QLabel(FToolSecond);
    FCurveName->setObjectName("lblCurveName");
    FCurveName->setStyleSheet("font-weight: bold");
    named->addWidget(FCurveName);
    FDataOrigin = new QLabel(FToolSecond);
    FDataOrigin->setObjectName("lblDataOrigin");
    FDataOrigin->setStyleSheet("color: maroon");
    named->addWidget(FDataOrigin);
    named->addStretch();
    // The controls stay off, and the data tab further down hidden, until SetBondCurve() has
    // supplied a curve.
    FTool->setEnabled(false);
    chartLayout->addWidget(FTool);
    FChart = new tzmchart::TZMChart(chartPage);
    FChart->setObjectName("zmchart1");
    FChart->BackColor = 0xFFFFFF;
    FChart->HintSecond = 3;
    FChart->Chart().ShowToolbar = false;
    chartLayout->addWidget(FChart, 1);
    FTabs->addTab(chartPage, "图形");

    auto* dataPage = new QWidget;
    auto* dataLayout = new QVBoxLayout(dataPage);
    dataLayout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    FShowKeyYear = new QCheckBox("只显示关键年期", dataPage);
    FShowKeyYear->setChecked(true);
    FShowRateDiff2 = new QCheckBox("显示利差", dataPage);
    FShowRateDiff2->setChecked(true);
    bar->addWidget(FShowKeyYear);
    bar->addWidget(FShowRateDiff2);
    bar->addStretch();
    dataLayout->addLayout(bar);
    FGridView = new base::ui::TZrB1GridView(dataPage);
    FGridView->setObjectName("FCurveGrid");
    dataLayout->addWidget(FGridView, 1);
    FHeaderHint = new base::ui::TZrB1HintWindow(this);
    FGridView->OnGridMouseMove = [this](base::ui::TZrB1GridView&, int x, int y) { HandleMouseMove(x, y); };
    FTabs->addTab(dataPage, "数据");
    FTabs->setTabVisible(1, false);

    // Connected last, so the setChecked() and addTab() calls above do not run the handlers on a
    // half-built page. The chart and the grid have separate spread boxes, and each redraws only
    // its own page.
    connect(FTabs, &QTabWidget::currentChanged, this, [this] { CurveShowPageChange(); });
    connect(FShowRateDiff, &QCheckBox::toggled, this, [this] { ReFillNewChartCurveSeries(); });
    connect(FShowKeyYear, &QCheckBox::toggled, this, [this] { RefillCurveGrid(); });
    connect(FShowRateDiff2, &QCheckBox::toggled, this, [this] { RefillCurveGrid(); });
    connect(FDiffDate, &QPushButton::clicked, this, [this] { RunOverlayDialog(TZrYCAddOption::ycapDiffrentDate); });
    connect(FDiffCurve, &QPushButton::clicked, this, [this] {
        // Tells ReQueryCurveData() that equal dates are wanted this time, because different curves
        // are compared on one day. It must be set before the dialog leads to a query.
        FIsDiffrentCurve = true;
        RunOverlayDialog(TZrYCAddOption::ycapDiffrentCurve);
    });
}

// The models go while the other members still exist; their finished callbacks point back to this
// widget.
TfrmNewBondCurveTool::~TfrmNewBondCurveTool() { ClearModels(); }

// Returns whether the widget outlived the box. After false the caller must not touch a member.
bool TfrmNewBondCurveTool::Message(const std::string& ACaption, const std::string& AText) {
    const QPointer<TfrmNewBondCurveTool> self(this);
    if (ShowMessage)
        ShowMessage(ACaption, AText);
    else
        core::ui::ShowBox(this, core::ui::BoxKind::Warning, q(ACaption), q(AText));
    return self;
}

// Returns a reference into the shared configuration, not a copy; short-term pages have their own
// list of key terms.
const std::vector<double>& TfrmNewBondCurveTool::KeyYears() const {
    const TZrBondCurveSysConfig& c = GetBondCurveSysConfig();
    return IsShortTermPage() ? c.ShortTermKeyYears : c.BondCurveKeyYears;
}

std::string TfrmNewBondCurveTool::SelTradeDate() const { return dateText(FDate->date()); }

// A text that is no "yyyyMMdd" date, an empty one included, selects today.
void TfrmNewBondCurveTool::SetSelTradeDate(const std::string& AValue) {
    const QDate d = dateOf(AValue);
    FDate->setDate(d.isValid() ? d : QDate::currentDate());
}

void TfrmNewBondCurveTool::SetCurveName(const std::string& AText) {
    // A curve's name from the service, or a template's from the user's file.
    core::ui::SetOutsideText(FCurveName, AText);
    // The new text may need more or less room, so the choice between one row and two is made
    // again.
    ArrangeToolbar();
}

void TfrmNewBondCurveTool::SetDataOrigin(bool AChinaBond) {
    FDataOrigin->setText(AChinaBond ? "数据来源：中国债券信息网" : "");
    ArrangeToolbar();
}

// Chooses one or two rows from the space the controls ask for. With 700 needed, a width of 701
// gives one row and 700 already gives two, as the comparison is strict. The heights are fixed to
// match: 35 for one row, 68 for two rows of 34.
void TfrmNewBondCurveTool::ArrangeToolbar() {
    // The source is shown only for ChinaBond curves; without it the name
    // keeps some room of its own.
    const int needed = FToolFirst->sizeHint().width() +
                       (FHasChinaBond ? FToolSecond->sizeHint().width() : FCurveName->sizeHint().width() + 60);
    const bool oneRow = needed < width();
    FToolRows->setDirection(oneRow ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    FTool->setFixedHeight(oneRow ? 35 : 68);
    FToolFirst->setFixedHeight(oneRow ? 32 : 34);
}

bool TfrmNewBondCurveTool::IsToolbarInTwoRows() const { return FToolRows->direction() == QBoxLayout::TopToBottom; }

void TfrmNewBondCurveTool::resizeEvent(QResizeEvent* AEvent) {
    QWidget::resizeEvent(AEvent);
    ArrangeToolbar();
}

// Makes AValue the main curve and resets the controls. No data is fetched here, and the models of
// the curve shown before stay until ShowCurveEx() clears them.
void TfrmNewBondCurveTool::SetBondCurve(TBondCurve* AValue) {
    FThread.check();
    FBondCurve = AValue;
    // The curve's spaces stay while this page shows it, reloaded or not.
    FSpaceHolds = {HoldCurveSpaces(AValue)};
    FTool->setEnabled(true);
    FTabs->setTabVisible(1, true);
    // Must be set before SetDataOrigin() and SetCurveName(), because both end in ArrangeToolbar(),
    // which reads it.
    FHasChinaBond = IsChinaBondCurve(AValue);
    SetDataOrigin(FHasChinaBond);
    std::string name = AValue ? AValue->NodeName : std::string();
    // A remaining-year curve is shown with its group in front: group G and curve C give "G-C".
    if (IsBondRemainYearCurve(AValue) && AValue->ParentGroup())
        name = AValue->ParentGroup()->NodeName + "-" + name;
    SetCurveName(name);
    // Only the main slot is replaced; the overlay slots keep what they hold.
    FBondCurvesOption.BondCurvesOption[0] = DefaultYCOption(0, AValue);
    FFutureBaseT->setCurrentIndex(kMonthTermDefaultIndex);
    FFutureBaseTPanel->setVisible(IsFutureCurve(AValue));
    // When the box was off, this fires toggled and redraws the chart at once from the models still
    // in the list.
    FShowRateDiff->setChecked(true);
}

// The box holds months and the result is in years: 6 gives 0.5. Text that is no number counts as
// one year.
double TfrmNewBondCurveTool::GetSelBaseTAsYear() const {
    const std::optional<double> months = platform::text::parseDecimal(FFutureBaseT->currentText().toStdString());
    return months ? *months / 12 : 1.0;
}

// Accepts numbers above 0 only. The focus is moved before the box is shown, because the widget may
// be gone when it closes; callers must allow for that after false.
bool TfrmNewBondCurveTool::CheckTermText(bool AFocus) {
    const std::optional<double> months = platform::text::parseDecimal(FFutureBaseT->currentText().toStdString());
    if (months && *months > 0)
        return true;
    if (AFocus)
        FFutureBaseT->setFocus();
    Message("输入错误", "请输入大于0的数字");
    return false;
}

// Forward curves from ChinaBond need a term of at least 12 months: 6 months is 0.5 years and
// fails, 12 passes. For other curves the term does not matter.
bool TfrmNewBondCurveTool::CheckZDFutureTermValid() const {
    return !(IsFutureCurve(FBondCurve) && IsChinaBondCurve(FBondCurve) && GetSelBaseTAsYear() < 1.0);
}

// Looks at the overlays as well as the main curve, since one ChinaBond curve among them is enough
// to require its source line.
bool TfrmNewBondCurveTool::CheckCenterCurveIncluded() const {
    for (const TZrYCOption& o : FBondCurvesOption.BondCurvesOption)
        if (IsChinaBondCurve(o.BondCurve))
            return true;
    return false;
}

// Sets the term on the two kinds of model that have one. An OTR model takes it only when its curve
// is a forward curve; other models are left as they are.
void TfrmNewBondCurveTool::SetBondCurveModelBaseT(TBondCurveModel& AModel, double AFutureBaseT) {
    if (auto* forward = dynamic_cast<TBCMTFutureRate*>(&AModel))
        forward->BaseT = AFutureBaseT;
    else if (auto* otr = dynamic_cast<TBCMTOTR*>(&AModel); otr && IsFutureCurve(AModel.BondCurve))
        otr->BaseT = AFutureBaseT;
}

// Brings the date and term from the toolbar into the existing models without rebuilding them. The
// first model takes both in either mode; what the overlays take depends on the kind of overlay.
void TfrmNewBondCurveTool::ResetCurveTradeDates() {
    if (FBondModelList.empty())
        return;
    const double term = GetSelBaseTAsYear();
    TBondCurveModel& first = *FBondModelList[0]->BondCurveModel;
    first.SetTradeDate(SelTradeDate());
    SetBondCurveModelBaseT(first, term);
    FBondCurvesOption.BondCurvesOption[0].FutureBaseT = term;
    // Different curves share one date, so each model gets the selected one. Otherwise the overlays
    // keep their own dates, which are the point of the comparison, and for a forward curve they
    // take just the new term.
    if (FBondCurvesOption.CurveAddOption == TZrYCAddOption::ycapDiffrentCurve) {
        for (auto& s : FBondModelList)
            s->BondCurveModel->SetTradeDate(SelTradeDate());
    } else if (IsFutureCurve(first.BondCurve)) {
        for (auto& s : FBondModelList)
            SetBondCurveModelBaseT(*s->BondCurveModel, term);
        for (TZrYCOption& o : FBondCurvesOption.BondCurvesOption)
            o.FutureBaseT = term;
    }
}

// Appends one model for each slot that holds a curve, so the caller clears the list first. Empty
// slots are skipped: with slots 0 and 2 filled, slot 2 becomes model 1.
void TfrmNewBondCurveTool::RebuildModelSeriesList() {
    FSpaceHolds = {HoldCurveSpaces(FBondCurve)};
    for (const TZrYCOption& o : FBondCurvesOption.BondCurvesOption) {
        if (!o.BondCurve)
            continue;
        // The hold is taken before the model is created and kept in FSpaceHolds, so the curve's
        // spaces stay for as long as the model may use them.
        FSpaceHolds.push_back(HoldCurveSpaces(o.BondCurve));
        auto series = std::make_unique<TCurveModelSeries>();
        series->BondCurveModel = TBondCurveModel::CreateModel(o.BondCurve);
        series->BondCurveModel->SetTradeDate(o.TradeDate);
        series->LineSeriesColor = o.SeriesColor;
        FBondModelList.push_back(std::move(series));
    }
}

void TfrmNewBondCurveTool::ClearModels() { FBondModelList.clear(); }

// Starts from nothing: the grid, its table and the models are dropped before new ones are built.
void TfrmNewBondCurveTool::ShowCurveEx() {
    FThread.check();
    FGridTable = {};
    FGridView->b1Grid().ClearGrid();
    // The first display compares the curve with itself at an earlier date, so slot 1 gets the same
    // curve; ReQueryCurveData() works out its date.
    if (FFirstShow)
        FBondCurvesOption.BondCurvesOption[1] = DefaultYCOption(1, FBondCurve);
    ClearModels();
    RebuildAndQuery();
}

void TfrmNewBondCurveTool::RebuildAndQuery() {
    try {
        RebuildModelSeriesList();
    } catch (const std::exception& e) {
        // Last action on this path, since the widget may be gone once the box closes. No query is
        // sent for a list that failed to build.
        Message("错误", std::string("期限结构数据读取失败,原因:") + e.what());
        return;
    }
    ReQueryCurveData();
}

// The first call builds the models. Later calls keep them, overlays included, and only pass on the
// new date and term before querying again.
void TfrmNewBondCurveTool::ReloadData() {
    if (!FBondCurvesOption.BondCurvesOption[0].BondCurve)
        return;
    if (FFirstShow) {
        ShowCurveEx();
        return;
    }
    ResetCurveTradeDates();
    ReQueryCurveData();
}

// Gives each model its term and date and sends its query. The order of the models matters: an
// overlay's date may be derived from the model just before it.
void TfrmNewBondCurveTool::ReQueryCurveData() {
    FThread.check();
    // Set before the first query, because HandleDownloadFinished() throws away answers while it is
    // false.
    FIsRunning = true;
    TZrYCOptions& slots = FBondCurvesOption.BondCurvesOption;
    try {
        // Each model goes with the next slot that holds a curve.
        std::vector<std::size_t> slotOf;
        // Example: with curves in slots 0 and 2, slotOf is {0, 2}, so model 1 takes its term from
        // slot 2.
        for (std::size_t s = 0; s < slots.size() && slotOf.size() < FBondModelList.size(); ++s)
            if (slots[s].BondCurve)
                slotOf.push_back(s);
        for (std::size_t m = 0; m < FBondModelList.size() && m < slotOf.size(); ++m)
            SetBondCurveModelBaseT(*FBondModelList[m]->BondCurveModel, slots[slotOf[m]].FutureBaseT);
        // The full count must stand before the first query, since each finished download takes one
        // off. Counting up inside the loop could reach zero too early.
        FReqCount = static_cast<int>(FBondModelList.size());
        std::string previous;
        for (std::size_t m = 0; m < FBondModelList.size(); ++m) {
            TBondCurveModel& model = *FBondModelList[m]->BondCurveModel;
            model.OnDataDownloadFinished = [this](TBondCurveModel&) { HandleDownloadFinished(); };
            // On the first display an overlay without a date goes 8 days before the previous
            // model: the 20th leads to the 12th.
            if (FFirstShow && model.GetTradeDate().empty() && !previous.empty())
                model.SetTradeDate(weekBefore(previous, 8));
            // The same day as the previous model would draw the same curve twice, so it also moves
            // back 8 days. Overlays of different curves are exempt, as a shared day is intended
            // there.
            if (!previous.empty() && noDashes(model.GetTradeDate()) == previous && !FIsDiffrentCurve)
                model.SetTradeDate(weekBefore(previous, 8));
            // A model still without a date starts from the selected one and is queried with
            // dcsLastDate. One with a date is queried with dcsSelectDate for that day.
            if (model.GetTradeDate().empty()) {
                model.SetTradeDate(SelTradeDate());
                model.QueryData(TDateChangeStyle::dcsLastDate);
            } else {
                model.QueryData(TDateChangeStyle::dcsSelectDate);
            }
            if (m < slotOf.size()) {
                // The date is read back from the model after the query call, so the slot records
                // what the model holds rather than what was asked for.
                TZrYCOption& slot = slots[slotOf[m]];
                slot.TradeDate = model.GetTradeDate();
                if (auto* forward = dynamic_cast<TBCMTFutureRate*>(&model))
                    forward->BaseT = slot.FutureBaseT;
            }
            // Kept without dashes, the form in which the next model's date is compared.
            previous = noDashes(model.GetTradeDate());
        }
        FFirstShow = false;
    } catch (const std::exception& e) {
        // Both flags are cleared on this path as well, so a failed request does not change how the
        // next one chooses its dates. The box comes last because the widget may be gone after it.
        FFirstShow = false;
        FIsDiffrentCurve = false;
        Message("错误", std::string("期限结构数据读取失败,原因:") + e.what());
        return;
    }
    FIsDiffrentCurve = false;
}

// Answers that arrive after this are ignored: HandleDownloadFinished() sees the flag, resets its
// count and returns.
void TfrmNewBondCurveTool::HandleStopRunning() { FIsRunning = false; }

// Runs once for each finished model but works only on the last. It may send a second round of
// queries first; otherwise it prepares the rates, then fills the chart and the grid.
void TfrmNewBondCurveTool::HandleDownloadFinished() {
    FThread.check();
    if (!FIsRunning) {
        FReqCount = 0;
        return;
    }
    // With two models the count goes from 2 to 1 and returns, then to 0 and goes on.
    if (--FReqCount > 0)
        return;
    TZrYCOptions& slots = FBondCurvesOption.BondCurvesOption;
    // The answered dates may lie closer together than those asked for. When the second is less
    // than 7 days before the first, or later than it, it is set to 7 days before and queried
    // again. Example: the 20th and the 16th are 4 days apart, so the second becomes the 13th; a
    // gap of 7 or more is kept.
    if (FFirstHandle && FBondModelList.size() >= 2) {
        TBondCurveModel& m0 = *FBondModelList[0]->BondCurveModel;
        TBondCurveModel& m1 = *FBondModelList[1]->BondCurveModel;
        const QDate d0 = dateOf(noDashes(m0.GetTradeDate())), d1 = dateOf(noDashes(m1.GetTradeDate()));
        if (d0.isValid() && d1.isValid() && (d1 == d0 || d1.daysTo(d0) < 7)) {
            slots[0].TradeDate = m0.GetTradeDate();
            m1.SetTradeDate(dateText(d0.addDays(-7)));
            slots[1].TradeDate = m1.GetTradeDate();
            // Cleared before the new query, so the next round is drawn whatever dates come back.
            // Otherwise close dates could send queries again and again.
            FFirstHandle = false;
            ReQueryCurveData();
            return;
        }
    }
    for (std::size_t m = 0; m < FBondModelList.size(); ++m) {
        TBondCurveModel& model = *FBondModelList[m]->BondCurveModel;
        // The rates must be prepared before the chart and the grid are planned from the models.
        model.InitRateSeriesData();
        if (m < slots.size()) {
            if (!model.GetTradeDate().empty())
                slots[m].TradeDate = model.GetTradeDate();
            else
                model.SetTradeDate(slots[m].TradeDate);
        }
    }
    ReFillNewChartCurveSeries();
    // The first curve is the base of the comparison and has no spread column. A second curve with
    // an OTR model gets BondCode, BondName, Rate and RateDiff.
    for (std::size_t m = 0; m < FBondModelList.size(); ++m) {
        TCurveModelSeries& s = *FBondModelList[m];
        s.ColumnsList.clear();
        if (dynamic_cast<TBCMTOTR*>(s.BondCurveModel.get()))
            s.ColumnsList = {"BondCode", "BondName"};
        s.ColumnsList.push_back("Rate");
        if (m > 0)
            s.ColumnsList.push_back("RateDiff");
    }
    RefillCurveGrid();
    if (OnDownloaded)
        OnDownloaded();
    FIsRunning = false;
}

// The entries hold plain pointers into FBondModelList, so they are good only until the list is
// cleared. Callers build them afresh for each plan.
std::vector<TYCCurveEntry> TfrmNewBondCurveTool::Entries() const {
    std::vector<TYCCurveEntry> entries;
    for (const auto& s : FBondModelList)
        entries.push_back({s->BondCurveModel.get(), s->LineSeriesColor});
    return entries;
}

void TfrmNewBondCurveTool::HandleMouseMove(int x, int y) {
    base::ui::TZrB1Grid& grid = FGridView->b1Grid();
    const gfx::Point cell = grid.MouseCoord(x, y);
    // Mouse moves within one cell are ignored, so the hint is not closed and shown again with each
    // pixel.
    if (cell.x == FMovePosCol && cell.y == FMovePosRow)
        return;
    FMovePosCol = cell.x;
    FMovePosRow = cell.y;
    // Over the band row a column's curve names itself: its band is narrower
    // than the name.
    const widgets::TZrF9DataGridColumn* column =
        cell.y == 0 && cell.x >= 0 ? grid.Columns().GetColumn(cell.x) : nullptr;
    const widgets::TZrBandItem* band = column ? grid.Bands().GetColumnBand(column) : nullptr;
    // Outside the top row, or over a column without a band, there is nothing to name and an open
    // hint is closed.
    if (!band) {
        FHeaderHint->Close();
        return;
    }
    FHeaderHint->move(QCursor::pos() + QPoint(12, 16));
    FHeaderHint->SetTarget(FGridView);
    FHeaderHint->DoShowHint(band->Caption);
}

// Rebuilds the chart from the models in hand without a new query, so toggling the spread box is
// enough to call it.
void TfrmNewBondCurveTool::ReFillNewChartCurveSeries() {
    if (FBondModelList.empty())
        return;
    // The date editor follows the first model, whose date may differ from the day the user asked
    // for.
    SetSelTradeDate(FBondModelList[0]->BondCurveModel->GetTradeDate());
    FChartPlan = PlanCurveChart(Entries(), KeyYears(), IsShortTermPage(), FShowRateDiff->isChecked());
    using namespace tzmchart;
    FChart->DeleteAllSeries();
    for (const TYCChartSeries& s : FChartPlan.Series) {
        // Spreads are bars even when marked smooth; curves are splines or straight lines.
        const TSeriesStyle style = s.Spread   ? TSeriesStyle::ssBar
                                   : s.Smooth ? TSeriesStyle::ssSpLine
                                              : TSeriesStyle::ssLine;
        // Spreads go into the centre image and curves into the top one, both on the left axis. A
        // spread's last colour argument repeats its own colour, while a curve's is red.
        FChart->AddSeries(s.Name, s.Spread ? TImgPosition::ipCenter : TImgPosition::ipTop, TAxisPosition::apLeft, style,
                          colorOf(s.Color), s.Spread ? colorOf(s.Color) : gfx::rgb(255, 0, 0), false);
        // A curve of hundreds of points reads as a line, not as marks.
        if (!FChart->AllSe().Series.empty())
            FChart->AllSe().Series.back()->IsShowPoint = false;
        // Points are added by series name, so they must follow AddSeries(). The labels are set
        // afterwards by position, and only when the series holds as many points as the plan; with
        // another count they would land on the wrong terms.
        for (const TYCChartPoint& p : s.Points)
            FChart->AddSeriesData(s.Name, p.X, p.Y, p.XLabel, p.IsNull);
        // The key terms show their labels.
        if (auto& data = FChart->AllSe().Series.back()->Data; data.size() == s.Points.size())
            for (std::size_t i = 0; i < data.size(); ++i)
                data[i].ShowLabel = s.Points[i].ShowLabel;
    }
    FChart->AllImg().Scale = FChartPlan.ImageScale;
    FChart->AxBottom().XLabelByOrder = false;
    // Only the key terms carry a label and a mark.
    FChart->AxBottom().AutoLabel = false;
    FChart->AxBottom().BaseNumber = 0;
    FChart->AxBottom().AutoBaseUnit = false;
    // Short-term pages count the axis in days, others in years. BaseUnit is copied from DateUnit
    // so the two stay equal.
    FChart->AxBottom().DateUnit = IsShortTermPage() ? TDateUnit::duDay : TDateUnit::duYear;
    FChart->AxBottom().BaseUnit = FChart->AxBottom().DateUnit;
    const bool english = false;
    FChart->SetDataSource(FHasChinaBond
                              ? (english ? "Data Source:Zelm, China Bond" : "数据来源:Zelm资讯, 中国债券信息网")
                              : (english ? "Data Source:Zelm" : "数据来源:Zelm资讯"));
    // Drawn once at the end, when the series, the axis and the source line are all in place.
    FChart->Draw();
}

// Turns the planned table into a grid layout: a leading band with serial number and term, then one
// band for each band of the plan. It uses the models in hand and sends no query.
void TfrmNewBondCurveTool::RefillCurveGrid() {
    if (FBondModelList.empty())
        return;
    FGridTable =
        PlanCurveGrid(Entries(), KeyYears(), IsShortTermPage(), FShowKeyYear->isChecked(), FShowRateDiff2->isChecked());
    base::TZrB1GridLayout layout;
    // Percentage widths: the bands, headed by the curves' captions, fill the grid.
    layout.FullFillClient = true;
    layout.ShowBand = true;
    layout.ShowHeader = true;
    layout.Color = 0xE6F2F2;
    const std::size_t rows = FGridTable.Rows.size();
    base::TZrB1GridBandLayout fixed;
    base::TZrB1GridColumnLayout serial;
    serial.Caption = "序号";
    serial.IsSerNo = true;
    serial.Fixed = true;
    serial.DataType = base::b1dtInteger;
    serial.Width = 40;
    base::TZrB1GridColumnLayout term;
    term.Caption = FGridTable.TermCaption;
    term.DataType = base::b1dtDouble;
    term.Fixed = true;
    term.Width = 70;
    // Serial numbers start at 1, and terms get four decimals, so 0.25 reads "0.2500".
    for (std::size_t r = 0; r < rows; ++r) {
        serial.RowTexts.push_back(std::to_string(r + 1));
        term.RowTexts.push_back(format4(FGridTable.Rows[r].Term));
    }
    fixed.Columns = {serial, term};
    layout.Bands.push_back(std::move(fixed));
    // Rows store their cells in one flat list across the bands, so this index runs on from band to
    // band. After a first band of one column, the second band starts at 1; resetting it would
    // repeat the first curve's values.
    std::size_t column = 0;
    for (const TYCGridBand& b : FGridTable.Bands) {
        base::TZrB1GridBandLayout band;
        band.Caption = b.Caption;
        for (std::size_t c = 0; c < b.Columns.size(); ++c, ++column) {
            base::TZrB1GridColumnLayout col;
            col.Caption = b.Columns[c];
            col.Name = b.Columns[c];
            col.DataType = b.TextColumns[c] ? base::b1dtString : base::b1dtDouble;
            col.Width = b.Columns[c] == "剩余年限(年)" ? 90 : 70;
            for (const TYCGridRow& row : FGridTable.Rows) {
                // A cell's text wins over its number, and a cell with neither stays empty. Columns
                // with "bp" in the caption get two decimals and other numbers four: 12.5 reads
                // "12.50" or "12.5000".
                if (row.Texts[column])
                    col.RowTexts.push_back(row.Texts[column]);
                else if (row.Numbers[column])
                    col.RowTexts.push_back(b.Columns[c].find("bp") != std::string::npos
                                               ? core::format::FormatFloat("###,###,###,##0.00", *row.Numbers[column])
                                               : format4(*row.Numbers[column]));
                else
                    col.RowTexts.push_back(std::nullopt);
            }
            band.Columns.push_back(std::move(col));
        }
        layout.Bands.push_back(std::move(band));
    }
    base::ui::TZrB1Grid& grid = FGridView->b1Grid();
    // The old columns and bands are removed before the new layout is loaded, since the number of
    // curves may have changed.
    grid.ClearGrid();
    grid.LoadLayout(layout);
    FGridView->update();
}

void TfrmNewBondCurveTool::ExportChart(TChartOpenStyle AStyle) {
    switch (AStyle) {
        case TChartOpenStyle::cosImage:
            FChart->SaveToFile();
            break;
        case TChartOpenStyle::cosClipboard:
            FChart->SaveToClipboard();
            break;
        case TChartOpenStyle::cosWord:
            break;
    }
}

void TfrmNewBondCurveTool::ExportExcel() { base::ui::ExportB1GridToExcel(&FGridView->b1Grid(), this); }

// Each export button works for one page only: Excel for the data tab (1), the chart for tab 0.
// Both buttons are optional, so they are tested for null.
void TfrmNewBondCurveTool::CurveShowPageChange() {
    if (BtnExcelExport)
        BtnExcelExport->setEnabled(FTabs->currentIndex() == 1);
    if (BtnChartExport)
        BtnChartExport->setEnabled(FTabs->currentIndex() == 0);
}

// Lets the user choose the overlays and rebuilds the page from the answer. The slots are brought
// up to date first, so the dialog opens with the date and term now in the toolbar.
void TfrmNewBondCurveTool::RunOverlayDialog(TZrYCAddOption AOption) {
    if (!FBondCurve)
        return;
    // Created at the first use and kept, so its list of curves is filled just once. As a child of
    // this widget it is destroyed with it.
    if (!FDialog) {
        FDialog = new TfrmAddYCCurve(this);
        FDialog->FillCurves(GetBondCurveSpaceManager());
    }
    // Must come before ResetCurveTradeDates(), which treats the overlays according to this option.
    FBondCurvesOption.CurveAddOption = AOption;
    FDialog->IsYear = !IsShortTermPage();
    // Set here because ResetCurveTradeDates() writes the date to the models only, while the dialog
    // is given the slots.
    FBondCurvesOption.BondCurvesOption[0].TradeDate = SelTradeDate();
    ResetCurveTradeDates();
    FDialog->SetStyleTitle(AOption == TZrYCAddOption::ycapDiffrentCurve ? "叠加不同曲线" : "叠加不同时间曲线");
    FDialog->SetBondCurvesOption(FBondCurvesOption);
    FDialog->SetBasePickerEnabled(SystemOrTemplate != 0);
    // The dialog is modal: the tool, and the dialog with it, may go meanwhile.
    const QPointer<TfrmNewBondCurveTool> self(this);
    const std::optional<int> result = ExecDialog ? ExecDialog(*FDialog) : core::ui::ExecWatched(FDialog, true);
    if (!self)
        return;
    // An empty result also differs from Accepted and counts as a cancel. The flag is cleared so
    // that the next reload separates equal dates again.
    if (result != QDialog::Accepted) {
        FIsDiffrentCurve = false;
        return;
    }
    FDialog->OldOption = AOption;
    // The dates now come from the user, so the one-time shift to a week's distance in
    // HandleDownloadFinished() must not change them.
    FFirstHandle = false;
    // The old models go first, because RebuildModelSeriesList() only appends.
    ClearModels();
    FBondCurvesOption = FDialog->BondCurvesOption();
    // Worked out again from the new slots: an overlay may bring in a ChinaBond curve, or the last
    // one may have gone.
    FHasChinaBond = CheckCenterCurveIncluded();
    SetDataOrigin(FHasChinaBond);
    RebuildAndQuery();
}

// Handles focus and Enter for the date editor and the term box. OnEditEnter and OnEditExit are
// optional and tell the owner when editing starts and ends.
bool TfrmNewBondCurveTool::eventFilter(QObject* AWatched, QEvent* AEvent) {
    const bool date = AWatched == FDate, combo = AWatched == FFutureBaseT;
    if ((date || combo) && AEvent->type() == QEvent::FocusIn && OnEditEnter)
        OnEditEnter();
    if (date && AEvent->type() == QEvent::FocusOut && OnEditExit)
        OnEditExit();
    if (combo && AEvent->type() == QEvent::FocusOut) {
        // A wrong term is said in a box: the tool may go meanwhile.
        const QPointer<TfrmNewBondCurveTool> self(this);
        // After a refused term, OnEditExit is not called. The result is true only when the tool is
        // gone, which stops the event from going on to the destroyed combo box; otherwise the box
        // still gets its own focus handling.
        if (!CheckTermText(true))
            return !self;
        if (OnEditExit)
            OnEditExit();
    }
    // Enter in either editor reloads the data and is consumed here. A term of 0 or unreadable text
    // is refused first, so no query is sent with it.
    if ((date || combo) && AEvent->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(AEvent)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (combo && !CheckTermText(true))
                return true;
            ReloadData();
            return true;
        }
    }
    return QWidget::eventFilter(AWatched, AEvent);
}

}  // namespace bond::yieldcurve::ui
