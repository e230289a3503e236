#include "bond/calc/ui/ufrmBC6Frame.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "Components/tzmchart/ui/TZMChart.h"
#include "bond/calc/uZrBCDataThread.h"
#include "bond/calc/uZrBCRepoRules.h"
#include "bond/calc/ui/uZrBCGridView.h"
#include "bond/calc/ui/uZrBCRepoBox.h"
#include "core/ui/ZrQtBoundary.h"
#include "platform/text/Text.h"
#include "screener/broker/PelmoResponse.h"

namespace bond::calc::ui {

namespace chart = tzmchart;

// The lending rates' one series.
inline constexpr const char* kBC6Series = "S1";

TfrmBC6Frame::TfrmBC6Frame(QWidget* AParent, QWidget* ACompareParent)
    : TfrmBCDetailCalcBase(AParent, ACompareParent), FEnv(BCFrameEnv()) {
    setObjectName(QStringLiteral("frmBC6Frame"));
    auto* root = BCColumnLayout(this);
    pnlMain = BCPanel(this, "pnlMain");
    auto* main = BCColumnLayout(pnlMain);
    root->addWidget(pnlMain);
    pnlClient = BCPanel(pnlMain, "pnlClient");
    auto* client = new QVBoxLayout(pnlClient);
    client->setContentsMargins(2, 2, 2, 2);
    auto* top = new QHBoxLayout;
    lblZelmCode = new QLabel(QString::fromUtf8("拆借代码"), pnlClient);
    cbbZelmCode = new QComboBox(pnlClient);
    cbbZelmCode->setObjectName(QStringLiteral("cbbZelmCode"));
    for (const std::string& code : kBC6Codes)
        cbbZelmCode->addItem(QString::fromStdString(code));
    cbbZelmCode->setCurrentIndex(0);
    top->addWidget(lblZelmCode);
    top->addWidget(cbbZelmCode);
    top->addStretch(1);
    top->addWidget(btnTypeChange);
    top->addWidget(btnHelp);
    client->addLayout(top);
    auto* body = new QHBoxLayout;
    pnlResult = BCPanel(pnlClient, "pnlResult");
    BCColumnLayout(pnlResult);
    pnInvestmentPL = BCPanel(pnlClient, "pnInvestmentPL");
    auto* chartHost = BCColumnLayout(pnInvestmentPL);
    ZMChart1 = new chart::TZMChart(pnInvestmentPL);
    ZMChart1->setObjectName(QStringLiteral("ZMChart1"));
    ZMChart1->setMinimumHeight(150);
    chartHost->addWidget(ZMChart1);
    body->addWidget(pnlResult, 2);
    body->addWidget(pnInvestmentPL, 3);
    client->addLayout(body, 1);
    btnSaveResult = new QPushButton(QString::fromUtf8("保存分析结果"), pnlClient);
    pnlCalcButton = BCButtonBar(pnlClient, "pnlCalcButton", {}, {btnSaveResult});
    pnlCalcBottom = BCButtonBar(pnlClient, "pnlCalcBottom", {pnlDetail}, {pnlCalcButton});
    client->addWidget(pnlCalcBottom);
    main->addWidget(pnlClient);
    SetDetailParts(pnlClient, nullptr);
    if (!ACompareParent)
        main->addWidget(pnlCompare, 1);
    CreateCompareFrame();

    ZMChart1->BackColor = 0xFFFFFF;
    ZMChart1->Chart().ShowToolbar = false;
    ZMChart1->Chart().UseTemplate = false;
    ZMChart1->Chart().DateFormat = "yy-mm-dd";
    ZMChart1->SetLegendVisible(false);
    ZMChart1->SetTitleAlign(chart::TAlignZM::alCenter);
    ZMChart1->AxBottom().XLabelByOrder = true;
    AddRateSeries();

    FResultGrid = AddGridView(pnlResult, "BC6Result");
    pnlResult->layout()->addWidget(FResultGrid);
    WireBCGrid(ResultGrid(), FEnv, "BC6");
    ResultGrid().SetIsShowHeader(false);
    ResultGrid().SetIsShowBand(false);
    ResultGrid().OnModifyCommand = [this](TZrBCGrid& G, std::string& C, bool R) {
        if (OnReadTax)
            C += OnReadTax(*this, G.ZelmCode(), "yearDays", 0, false);
        ModifyCommand(G, C, R);
    };
    ResultGrid().OnConfigLoaded = [this](TZrBCGrid&) { GridConfigLoaded(); };
    RequestBCGridConfig(ResultGrid(), FEnv);
    WireBCCompare(*this, FEnv, "BC6");
    CompareFrame()->ChangeGridName("BC6Compare");
    CompareFrame()->SetZelmCode(cbbZelmCode->currentText().toStdString());
    QObject::connect(btnSaveResult, &QPushButton::clicked, CompareFrame()->actSaveResultList, &QAction::trigger);
    QObject::connect(cbbZelmCode, qOverload<int>(&QComboBox::activated), this,
                     [this] { core::Guarded(this, [&] { cbbZelmCodeChange(); }); });
}

TfrmBC6Frame::~TfrmBC6Frame() {
    // Late history answers find no frame, and their workers stop.
    FWeak.invalidate();
    ResultGrid().ThreadManager().ExitThreadsOf(this);
}

TZrBCGrid& TfrmBC6Frame::ResultGrid() const { return FResultGrid->bcGrid(); }

void TfrmBC6Frame::SetZelmCode(const std::string& AValue) {
    FThread.check();
    cbbZelmCode->setCurrentIndex(BC6CodeIndex(AValue));
    cbbZelmCodeChange();
}

std::string TfrmBC6Frame::QuoteAreaCode() const { return cbbZelmCode->currentText().toStdString(); }

void TfrmBC6Frame::cbbZelmCodeChange() {
    FThread.check();
    const std::string code = cbbZelmCode->currentText().toStdString();
    if (code == ZelmCode())
        return;
    TfrmCalcBase::SetZelmCode(code);
    QueryRateHistory(code);
    ResultGrid().SetZelmCode(code);
    ResultGrid().QueryData(nullptr);
    if (OnBQZelmCodeChange)
        OnBQZelmCodeChange(*this, code);
}

void TfrmBC6Frame::QueryRateHistory(const std::string& ACode) {
    TZrBCThreadManager& manager = ResultGrid().ThreadManager();
    auto request = TZrBCBaseThread::CreateBC<TZrBCPelmoDataRequest>(true, manager, FEnv.Threads.Transport);
    request->ModuleName = "BC6";
    request->RequestURL = FEnv.Threads.RequestURL;
    request->Log = FEnv.Threads.Log;
    request->SetTarget(this);
    request->SetCommand(BC6HistoryCommand(ACode));
    request->OnCustomDecodeData = [frame = FWeak.ref()](const TStringList& AColumns,
                                                        screener::broker::TPelmoResponse& AResponse) {
        if (TfrmBC6Frame* self = frame.get())
            self->ShowRateHistory(AColumns, &AResponse);
    };
    request->Start();
}

void TfrmBC6Frame::ShowRateHistory(const TStringList& AColumns, const screener::broker::TPelmoResponse* AResponse) {
    FThread.check();
    const std::optional<std::vector<TBC6RatePoint>> points = BC6RatePoints(AColumns, AResponse);
    if (!points)
        return;
    // The series goes whole: the chart keeps a copy of the points it drew.
    ZMChart1->DeleteAllSeries();
    AddRateSeries();
    for (std::size_t i = 0; i < points->size(); ++i) {
        const TBC6RatePoint& p = (*points)[i];
        // A rate that is no number is a gap in the line.
        ZMChart1->AddSeriesData(kBC6Series, static_cast<double>(i), p.Value.value_or(0), p.Label, !p.Value);
    }
    const double today = ResultGrid().Today ? ResultGrid().Today() : 0;
    ZMChart1->SetTitle(BC6HistoryTitle(static_cast<int>(std::floor(today))));
    chart::TAxisLeft& left = ZMChart1->AllAx().Data(chart::TAxisPosition::apLeft, chart::TImgPosition::ipTop);
    left.NumberStyle = chart::TNumberStyle::nsNumber;
    left.KiloBit = false;
    left.DecimalCount = 4;
    ZMChart1->Draw();
    // Drawing gives the chart its select tool: a drag here moves the rates
    // along (once the wheel has zoomed in).
    ZMChart1->SetTool(chart::TTool::Move);
}

void TfrmBC6Frame::AddRateSeries() {
    ZMChart1->AddSeries(kBC6Series, chart::TImgPosition::ipTop, chart::TAxisPosition::apLeft,
                        chart::TSeriesStyle::ssLine, 0xB06010, 0xB06010, true);
}

void TfrmBC6Frame::FillCompareNode(TZrBCGrid& ASender, widgets::TZrF9DataGridNode* ANode) {
    TfrmCalcBase::FillCompareNode(ASender, ANode);
    FillCompareTexts(ASender, ANode,
                     {{"zelmCode", std::string(platform::text::trim(cbbZelmCode->currentText().toStdString()))}}, true);
}

int TfrmBC6Frame::ContentHeight() const {
    // Before the first layout the grid's top is that of the code row's end.
    return std::max(pnlResult->y(), cbbZelmCode->sizeHint().height() + 8) +
           (ResultGrid().DefaultRowHeight() + 1) * ResultGrid().RowCount() + pnlCalcBottom->sizeHint().height() + 152;
}

}  // namespace bond::calc::ui
