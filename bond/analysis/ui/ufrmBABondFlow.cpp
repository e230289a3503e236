/*
 * Queries a liquidity index for the bonds of a sector, from a date range and three weights. A
 * double click on a sector without children fills FBondGrid with its members; QueryData then sends
 * the codes standing in that grid, with dates and weights, and the answer goes to FDataGrid. The
 * two grids share one place: the members are shown until an answer comes, the results after it.
 * Two weights are edited; the third is derived and kept as the text of lblValue, which Weights()
 * reads back.
 */
#include "bond/analysis/ui/ufrmBABondFlow.h"

#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "bond/base/ui/uZrB1Grid.h"
#include "bond/base/ui/uZrB1GridExport.h"
#include "bond/base/ui/uZrB1GridView.h"
#include "core/ui/ZrQtBoundary.h"
#include "export/zmcombo/uZrZMComboBox.h"

namespace bond::analysis::ui {

using base::ui::TZrB1Grid;
using base::ui::TZrB1GridView;

namespace {

// Both weights start at 30, which leaves 40 of 100 for the turnover, the text lblValue is created
// with.
QDoubleSpinBox* Weight(QWidget* AParent, const char* AName) {
    auto* w = new QDoubleSpinBox(AParent);
    w->setObjectName(QString::fromUtf8(AName));
    w->setDecimals(1);
    w->setSingleStep(0.1);
    w->setRange(0, 1000);
    w->setValue(30);
    return w;
}

}  // namespace

TfrmBABondFlow::TfrmBABondFlow(TBAEnv AEnv, QWidget* AParent) : TfrmBABaseFrame(std::move(AEnv), AParent) {
    setObjectName(QStringLiteral("frmBABondFlow"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* split = new QSplitter(this);
    split->setObjectName(QStringLiteral("RzSplitter1"));
    layout->addWidget(split);
    auto* pgeMain = new QTabWidget(split);
    pgeMain->setObjectName(QStringLiteral("pgeMain"));
    tvBondSector = new QTreeWidget(pgeMain);
    tvBondSector->setObjectName(QStringLiteral("tvBondSector"));
    tvBondSector->setHeaderHidden(true);
    pgeMain->addTab(tvBondSector, QString::fromUtf8("待选范围"));

    auto* right = new QWidget(split);
    auto* rightBox = new QVBoxLayout(right);
    rightBox->setContentsMargins(0, 0, 0, 0);
    auto* panel3 = new QWidget(right);
    panel3->setObjectName(QStringLiteral("Panel3"));
    auto* tools = new QHBoxLayout(panel3);
    tools->setContentsMargins(4, 2, 4, 2);
    const auto date = [panel3](const char* AName) {
        auto* d = new QDateEdit(panel3);
        d->setObjectName(QString::fromUtf8(AName));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        return d;
    };
    dtpStart = date("dtpStart");
    dtpEnd = date("dtpEnd");
    // Yesterday on the servers' clock, and a month before it.
    dtpEnd->setDate(BAServerDate(Env(), 1));
    dtpStart->setDate(dtpEnd->date().addMonths(-1));
    cbbIndex = new zmcombo::TZMComboBox(panel3);
    cbbIndex->setObjectName(QStringLiteral("cbbIndex"));
    cbbIndex->setMinimumWidth(380);
    tools->addWidget(new QLabel(QString::fromUtf8("起始日期"), panel3));
    tools->addWidget(dtpStart);
    tools->addWidget(new QLabel(QString::fromUtf8("截止日期"), panel3));
    tools->addWidget(dtpEnd);
    tools->addWidget(new QLabel(QString::fromUtf8("流动性指标参数"), panel3));
    tools->addWidget(cbbIndex);
    tools->addStretch();
    rightBox->addWidget(panel3);

    // The weights' drop-down.
    pnlWeights = new QWidget;
    pnlWeights->setObjectName(QStringLiteral("pnlWeights"));
    auto* weights = new QGridLayout(pnlWeights);
    edtVolumeWeight = Weight(pnlWeights, "edtVolumeWeight");
    edtTradeDaysWeight = Weight(pnlWeights, "edtTradeDaysWeight");
    lblValue = new QLabel(QStringLiteral("40"), pnlWeights);
    lblValue->setTextFormat(Qt::PlainText);
    lblValue->setObjectName(QStringLiteral("lblValue"));
    auto* formula = new QLabel(QString::fromUtf8("流动性指标 =  标准化后的成交量  ×  成交量权重\n"
                                                 "          +  标准化后的换手率  ×  换手率权重 \n"
                                                 "          +  标准化后的成交天数 × 成交天数权重"),
                               pnlWeights);
    formula->setObjectName(QStringLiteral("Label8"));
    weights->addWidget(new QLabel(QString::fromUtf8("成交量权重"), pnlWeights), 0, 0);
    weights->addWidget(edtVolumeWeight, 0, 1);
    weights->addWidget(new QLabel(QString::fromUtf8("成交天数权重"), pnlWeights), 1, 0);
    weights->addWidget(edtTradeDaysWeight, 1, 1);
    weights->addWidget(new QLabel(QString::fromUtf8("换手率权重"), pnlWeights), 2, 0);
    weights->addWidget(lblValue, 2, 1);
    weights->addWidget(formula, 3, 0, 1, 2);
    cbbIndex->SetListType(zmcombo::LtCustom);
    cbbIndex->SetListControl(pnlWeights);
    cbbIndex->SetText(kBAInitialWeights);
    cbbIndex->OnCloseUp = [this] { core::Guarded(this, [this] { cbbIndexCloseUp(); }); };

    auto* pnlData = new QWidget(right);
    pnlData->setObjectName(QStringLiteral("pnlData"));
    auto* dataBox = new QVBoxLayout(pnlData);
    dataBox->setContentsMargins(0, 0, 0, 0);
    FDataGrid = new TZrB1GridView(pnlData);
    FDataGrid->setObjectName(QStringLiteral("FDataGrid"));
    FDataGrid->b1Grid().ConfigName = "BABondFlow";
    FDataGrid->hide();
    FBondGrid = new TZrB1GridView(pnlData);
    FBondGrid->setObjectName(QStringLiteral("FBondGrid"));
    FBondGrid->b1Grid().ConfigName = "BABondFlowInfo";
    dataBox->addWidget(FDataGrid);
    dataBox->addWidget(FBondGrid);
    rightBox->addWidget(pnlData, 1);
    split->setStretchFactor(1, 1);
    split->setSizes({199, 800});

    WireGridEvents(*FDataGrid);
    WireGridEvents(*FBondGrid);
    // Takes the codes from the rows of FBondGrid when the command is built, not from the tree, so
    // selecting another sector has no effect until a double click loads its bonds.
    FDataGrid->b1Grid().OnModifyCommand = [this](TZrB1Grid&, std::string& ACommand) {
        ACommand +=
            BAFlowParams(BAGridCodes(FBondGrid->b1Grid()), BAYmd(dtpStart->date()), BAYmd(dtpEnd->date()), Weights());
    };
    LoadGridConfig(*FDataGrid, {});
    LoadGridConfig(*FBondGrid, {});
    FillBABondSectorTree(*tvBondSector, Env().Context, kBABondSectorMask);

    connect(tvBondSector, &QTreeWidget::itemDoubleClicked, this,
            [this] { core::Guarded(this, [this] { tvBondSectorDblClick(); }); });
    for (QDoubleSpinBox* w : {edtVolumeWeight, edtTradeDaysWeight}) {
        connect(w, &QDoubleSpinBox::valueChanged, this,
                [this] { core::Guarded(this, [this] { edtVolumeWeightChange(); }); });
        w->installEventFilter(this);
    }
    for (QWidget* w : {static_cast<QWidget*>(dtpStart), static_cast<QWidget*>(dtpEnd), static_cast<QWidget*>(cbbIndex)})
        w->installEventFilter(this);
    // The weights' first values count as a change: the turnover reads "40.00".
    edtVolumeWeightChange();
}

TfrmBABondFlow::~TfrmBABondFlow() = default;

TZrB1Grid* TfrmBABondFlow::DataGrid() { return &FDataGrid->b1Grid(); }

// Reports focus changes of the weights, the dates and the index box through OnEditEnter and
// OnEditExit. The result is the base's, so this step itself holds back no event from the editors.
bool TfrmBABondFlow::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AEvent->type() == QEvent::FocusIn)
        core::Guarded(this, [this] {
            if (OnEditEnter)
                OnEditEnter(*this);
        });
    else if (AEvent->type() == QEvent::FocusOut)
        core::Guarded(this, [this] {
            if (OnEditExit)
                OnEditExit(*this);
        });
    return TfrmBABaseFrame::eventFilter(AWatched, AEvent);
}

// The turnover weight is the label's text, so it fits the other two only once
// edtVolumeWeightChange has run for their current values.
TBAWeights TfrmBABondFlow::Weights() const {
    TBAWeights w;
    w.Volume = edtVolumeWeight->value();
    w.TradeDays = edtTradeDaysWeight->value();
    w.Turnover = lblValue->text().toStdString();
    return w;
}

// BAWeightsAfterChange derives the turnover weight from the two edited ones: 30 and 30 give
// "40.00". When it refuses them, its result carries the values to put into the boxes instead.
void TfrmBABondFlow::edtVolumeWeightChange() {
    FThread.check();
    if (FChanging)
        return;
    const TBAWeights w = BAWeightsAfterChange(edtVolumeWeight->value(), edtTradeDaysWeight->value());
    if (w.Refused) {
        lblValue->setStyleSheet(QStringLiteral("color: red"));
        // False means the frame went while the modal box was up; its members must not be touched
        // then.
        if (!ShowBAMessage(this, kBANegativeWeight))
            return;
        // Each setValue that changes a box raises valueChanged and would enter this method again,
        // the first time with the new volume beside the old day weight. The flag makes those calls
        // return at once.
        FChanging = true;
        edtVolumeWeight->setValue(w.Volume);
        edtTradeDaysWeight->setValue(w.TradeDays);
        FChanging = false;
    }
    // A refused entry comes through here too, so the label turns black again with the turnover
    // that goes with the corrected weights.
    lblValue->setText(QString::fromStdString(w.Turnover));
    lblValue->setStyleSheet(QStringLiteral("color: black"));
}

// The box's text follows only when the drop-down closes. A query does not depend on it, as it
// takes the numbers from Weights().
void TfrmBABondFlow::cbbIndexCloseUp() { cbbIndex->SetText(BAWeightsText(Weights())); }

void TfrmBABondFlow::tvBondSectorDblClick() {
    FThread.check();
    QTreeWidgetItem* node = tvBondSector->currentItem();
    if (!node || node->childCount() > 0)
        return;
    // The results on show belong to the bonds loaded before, so the member grid comes to the front
    // again until the next query is answered.
    FillBAGridFromSector(Env().Context, node->text(0).toStdString(), FBondGrid->b1Grid());
    FBondGrid->show();
    FDataGrid->hide();
    if (OnBondSectorDblClick)
        OnBondSectorDblClick(*this);
}

// Starts a query, or stops the one running. The checks come first in both cases: a node without
// children must be selected, and the start may equal the end but not follow it.
void TfrmBABondFlow::QueryData() {
    FThread.check();
    const QTreeWidgetItem* node = tvBondSector->currentItem();
    if (!node || node->childCount() > 0) {
        ShowBAMessage(this, "请先选择需要分析的板块!");
        return;
    }
    if (dtpStart->date() > dtpEnd->date()) {
        if (ShowBAMessage(this, "起始日期大于截止日期"))
            dtpStart->setFocus();
        return;
    }
    // A selected sector is not enough: until a double click has loaded members there are no codes
    // to send, and the call ends without a message.
    if (FBondGrid->b1Grid().Nodes().Count() == 0)
        return;
    if (FIsLoadData) {
        // The stopped worker's answer is dropped; the frame is idle at once.
        StopGridData(*FDataGrid);
        SetLoadData(false);
        return;
    }
    SetLoadData(true);
    QueryGridData(*FDataGrid, [this] { AfterLoadGridData(); });
}

// The one place where the results replace the member grid; a stopped query does not get here, so
// its members stay on show.
void TfrmBABondFlow::AfterLoadGridData() {
    FThread.check();
    FDataGrid->show();
    FBondGrid->hide();
    SetLoadData(false);
}

void TfrmBABondFlow::ExportExcel() { base::ui::ExportB1GridToExcel(&FDataGrid->b1Grid(), this); }

}  // namespace bond::analysis::ui
