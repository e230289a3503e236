// The main form's drop-down panels (analysis options, report periods) and
// its graph tool bar with the schema button.
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/contracts/IContext.h"
#include "core/ui/ZrQtBoundary.h"
#include "kovra/ui/ZrKovraChartWidget.h"
#include "timeseries/core/ZrTimeSeriesGrid.h"
#include "timeseries/ui/ZrTimeSeriesFrame.h"
#include "timeseries/ui/ZrTimeSeriesGraphBar.h"
#include "timeseries/ui/ZrTimeSeriesGridView.h"
#include "timeseries/ui/ZrTimeSeriesMainForm.h"
#include "timeseries/ui/ZrTimeSeriesPanels.h"

namespace timeseries {

// Builds both panels and the graph tool bar and wires them to the frame. FMainFrame, its grid view
// and chart, and the tool buttons must exist already, because they are dereferenced here without a
// test. It is meant to run once: a second run would create a second set of panels and connect
// FDelTemplate again.
void TfrmTimeSeriesAddinMainForm::CreatePanels() {
    TZrTimeSeriesGrid& grid = FMainFrame->GridView()->grid();
    FOptionControl = new TZrTimeSeriesOptionControl(this);
    // The button must be set before UpdateControl, which installs the hover filter on ToolButton
    // and does nothing without one.
    FOptionControl->ToolButton = FOptCtl;
    // The panel keeps this address and writes through it when it closes, so the grid's context
    // must outlive the panel's use of it.
    FOptionControl->Frame()->SetQueryContext(&grid.QueryContext());
    // New or dropped comparisons add or remove the analysis rows.
    FOptionControl->Frame()->OnDisplayChange = [this] {
        FMainFrame->GridView()->grid().DisplayChanged();
        FMainFrame->GridView()->Rebind();
    };
    FOptionControl->UpdateControl();
    FReportControl = new TZrTimeSeriesReportControl(this);
    FReportControl->ToolButton = FRptCtl;
    FReportControl->Frame()->SetQueryContext(&grid.QueryContext());
    FReportControl->UpdateControl();
    // A template loaded: both panels show its settings.
    FMainFrame->OnContextChanged = [this] {
        // Handing the context over again reloads the controls and clears their changed marks, so
        // panel edits not yet written are dropped in favour of the template.
        TQueryContext& q = FMainFrame->GridView()->grid().QueryContext();
        FOptionControl->Frame()->SetQueryContext(&q);
        FReportControl->Frame()->SetQueryContext(&q);
    };
    connect(FDelTemplate, &QToolButton::clicked, this,
            [this] { core::Guarded(this, [&] { FMainFrame->DelTemplateAction(); }); });

    FGraphToolBar = new TZrTimeSeriesGraphToolBar(this);
    FGraphToolBar->hide();
    // Without a vertical box layout the bar stays a plain child of the form that no layout
    // positions.
    if (auto* box = dynamic_cast<QVBoxLayout*>(layout()))
        box->addWidget(FGraphToolBar);
    FGraphToolBar->OnSchema = [this] { FMainFrame->SchemaAction(); };
    FMainFrame->OnSchemaHint = [this](const std::string& AHint) {
        FGraphToolBar->SetSchemaHint(QString::fromStdString(AHint));
    };
    FGraph->setMenu(FGraphToolBar->GraphMenu());
    FGraph->setPopupMode(QToolButton::InstantPopup);
    // While a chart object is edited the keys are its own.
    kovra::TZrKovraChartControl& chart = FMainFrame->ChartWorkSpace()->ChartControl()->Control();
    // The two handlers form a pair: BeforeEdit turns the smart input off for the whole context,
    // and it stays off until AfterEdit runs.
    chart.BeforeEdit = [this](void*) {
        if (FContext)
            FContext->SetIsDisableSmartInput(true);
    };
    chart.AfterEdit = [this](void*) {
        if (FContext)
            FContext->SetIsDisableSmartInput(false);
    };
}

// Tab 0 has no graph bar. A tab with a user binder gets the bar bound to that binder's chart, and
// any other tab gets it bound to the frame's own chart workspace.
void TfrmTimeSeriesAddinMainForm::PanelsTabChanging(int AIndex) {
    if (AIndex == 0) {
        FGraphToolBar->hide();
        return;
    }
    if (const TframeTimeSeries::TUserGraphBinder* binder = FMainFrame->GetBinder(AIndex)) {
        FGraphToolBar->BindTo(binder->ChartWS);
        FGraphToolBar->show();
        return;
    }
    const TQueryContext& q = FMainFrame->GridView()->grid().QueryContext();
    FGraphToolBar->BindTo(FMainFrame->ChartWorkSpace());
    // With securities but no indicators, or the reverse, the bar is bound but stays hidden.
    FGraphToolBar->setVisible(!q.SecurityItems().empty() && !q.IndicationList().empty());
}

// Needs CreatePanels to have run, since the three pointers are used untested. The hint is fetched
// from the frame again because the bar holds only a copy of the text.
void TfrmTimeSeriesAddinMainForm::UpdatePanelsLanguage() {
    FOptionControl->UpdateUILanguage();
    FReportControl->UpdateUILanguage();
    FGraphToolBar->SetSchemaHint(QString::fromStdString(FMainFrame->SchemaHint()));
}

}  // namespace timeseries
