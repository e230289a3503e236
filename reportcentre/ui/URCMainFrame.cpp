/*
 * Builds the report centre's page and carries a report from a click in the tree to filled grids. A
 * chosen report either opens as a web page or starts a layout request; its answer comes back
 * through the Qt loop, is built into live controls, and the layout's script is then compiled and
 * run. Loading data runs a script routine for each report grid that names one, and the command it
 * leaves in the grid goes out as a broker request. Answers are kept in per-grid slots, because the
 * grids point into them. Callbacks that can outlive the page reach it through a weak handle, and a
 * shared layout counter marks grid requests that belong to an earlier layout.
 */
#include "reportcentre/ui/URCMainFrame.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <exception>

#include "Components/tzmchart/ui/TZMChart.h"
#include "core/contracts/ICache.h"
#include "core/contracts/ISession.h"
#include "core/contracts/ZrExceptions.h"
#include "core/format/UILanguage.h"
#include "core/http/SessionHeader.h"
#include "core/http/UHttpCommIntf.h"
#include "core/ui/ModalSteps.h"
#include "core/ui/OutsideText.h"
#include "core/ui/QtLoop.h"
#include "core/ui/ZrQtBoundary.h"
#include "platform/text/Text.h"
#include "reportcentre/common/URCCommon.h"
#include "reportcentre/common/URCSectorTree.h"
#include "reportcentre/grid/URCGridFilter.h"
#include "reportcentre/layout/DfmReader.h"
#include "reportcentre/layout/URCFrameContainer.h"
#include "reportcentre/layout/URCMainRequests.h"
#include "reportcentre/layout/URCWebLinks.h"
#include "reportcentre/ui/URCF9Grid.h"
#include "reportcentre/ui/URCFrameManager.h"
#include "reportcentre/ui/URCGridViews.h"
#include "reportcentre/ui/URCLayoutFactory.h"
#include "reportcentre/ui/URCMainFrameSlots.h"
#include "reportcentre/ui/URCScriptEngine.h"
#include "reportcentre/ui/URCTreeFrame.h"
#include "reportcentre/ui/URCWebPages.h"
#include "screener/broker/PelmoResponse.h"
#include "widgets/grid/F9DataGridView.h"

namespace reportcentre::ui {

using namespace layout;

namespace {

// The byte count is passed along, so the text is read as UTF-8 over its full length and not just
// up to a first zero byte.
QString MainText(const std::string& AText) { return QString::fromUtf8(AText.data(), static_cast<int>(AText.size())); }

// Tells a layout control's focus entering and leaving, and a grid's or
// edit's key releases; it lives as the control's child.
class TURCMainFocusWatch : public QObject {
public:
    // An empty handler switches its event off: AKeyUp defaults to empty, so a watch made with two
    // handlers ignores keys. The control becomes the QObject parent and deletes the watch with
    // itself, which is why callers use a bare new and keep no pointer.
    TURCMainFocusWatch(QObject& AControl, std::function<void(QObject&)> AEnter, std::function<void(QObject&)> AExit,
                       std::function<void(QObject&, int)> AKeyUp = {})
        : QObject(&AControl), FEnter(std::move(AEnter)), FExit(std::move(AExit)), FKeyUp(std::move(AKeyUp)) {
        AControl.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
        core::Guarded(nullptr, [&] {
            if (AEvent->type() == QEvent::FocusIn && FEnter)
                FEnter(*AWatched);
            else if (AEvent->type() == QEvent::FocusOut && FExit)
                FExit(*AWatched);
            else if (AEvent->type() == QEvent::KeyRelease && FKeyUp)
                FKeyUp(*AWatched, static_cast<QKeyEvent*>(AEvent)->key());
        });
        // The event is only observed; returning true here would keep focus changes and key
        // releases from the control itself.
        return false;
    }

private:
    std::function<void(QObject&)> FEnter, FExit;
    std::function<void(QObject&, int)> FKeyUp;
};

// Exact, case-sensitive match, unlike the comparison used for the edit and date controls in
// WireLayoutComponent.
bool IsReportGridClass(const std::string& AClass) { return AClass == "TZrURCReportGrid" || AClass == "TZrReportGrid"; }

}  // namespace

// Builds the widgets first, then the handlers that use them. FRequests exists before the body
// runs, so HasPrivilege and TryToStopAllThread can rely on it from the start.
TfrmURCMainFrame::TfrmURCMainFrame(QWidget* AParent, IZrContext* AContext)
    : QWidget(AParent),
      FContext(AContext),
      FWorkingLayout(std::make_shared<std::atomic<int>>(0)),
      FRequests(std::make_unique<TURCRequestList>()) {
    setObjectName("TfrmURCMainFrame");
    auto* box = new QHBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    auto* split = new QSplitter(Qt::Horizontal, this);
    box->addWidget(split);

    FTreePanel = new QWidget(split);
    FTreePanel->setObjectName("pnlTree");
    auto* left = new QVBoxLayout(FTreePanel);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    FPageControl = new QTabWidget(FTreePanel);
    FPageControl->setObjectName("pcLeft");
    FTreeFrame = new TfrmURCTreeFrame(FPageControl, FContext);
    FPageControl->addTab(FTreeFrame, QString());
    // Given an owner but no tab here; the report tree is the one page the control starts with.
    FDetailTab = new QWidget(FPageControl);
    FDetailTab->setObjectName("tsDetail");
    left->addWidget(FPageControl, 1);
    auto* status = new QWidget(FTreePanel);
    status->setObjectName("pnl1");
    auto* labels = new QVBoxLayout(status);
    labels->setContentsMargins(2, 2, 2, 2);
    FProcess = new QLabel(status);
    FProcess->setObjectName("lblProcess");
    FReportName = new QLabel(status);
    FReportName->setObjectName("lblReportName");
    FDFMProgress = new QLabel(status);
    FDFMProgress->setObjectName("lblDFMProgress");
    for (QLabel* l : {FProcess, FReportName, FDFMProgress}) {
        l->setWordWrap(true);
        labels->addWidget(l);
    }
    FProcess->hide();
    FDFMProgress->hide();
    left->addWidget(status);

    auto* right = new QWidget(split);
    right->setObjectName("Panel1");
    auto* rbox = new QVBoxLayout(right);
    rbox->setContentsMargins(0, 0, 0, 0);
    FWorkSpace = new QWidget(right);
    FWorkSpace->setObjectName("pnlWorkSpace");
    auto* work = new QVBoxLayout(FWorkSpace);
    work->setContentsMargins(0, 0, 0, 0);
    FWebPanel = new QWidget(right);
    FWebPanel->setObjectName("pnlWeb");
    auto* web = new QVBoxLayout(FWebPanel);
    web->setContentsMargins(0, 0, 0, 0);
    // Created without a parent, so it is handed to the web panel at once; from then on Qt deletes
    // it with the page.
    FWebFrame = CreateURCWebFrame();
    FWebFrame->setParent(FWebPanel);
    web->addWidget(FWebFrame);
    FWebPanel->hide();
    rbox->addWidget(FWorkSpace, 1);
    rbox->addWidget(FWebPanel, 1);
    split->addWidget(FTreePanel);
    split->addWidget(right);
    // Index 1 is the right side: extra width goes to the report, while the tree starts with 220 of
    // 1020 parts.
    split->setStretchFactor(1, 1);
    split->setSizes({220, 800});

    // The settings come through a callback and not as a copy, so they are read from the context
    // when asked for and not frozen at construction.
    FDataGrids = std::make_unique<TZrURCFrameManager>([this] { return RequestSettings(); });
    FDataGrids->OnMessage = [](TZrURCFrameManager&, const std::string& ALine) { URCWriteLog(ALine); };
    FTreeFrame->SettingsSource = [this] { return RequestSettings(); };
    FTreeFrame->OnChange = [this](QTreeWidgetItem* AItem) { ReportTreeChange(AItem); };
    FTreeFrame->OnFillSectors = [this](TURCFrameType AType) {
        const ZrPtr<IZrCache> cache = FContext ? FContext->GetCache() : nullptr;
        FillSectorTreeByFrameType(cache.get(), FTreeFrame->Sectors(), AType);
    };
    connect(FTreeFrame->tvReports(), &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* AItem) {
        core::Guarded(this, [&] {
            // Nodes without form info have no report behind them, so a double click on one loads
            // nothing.
            if (FTreeFrame->FormInfoOf(AItem))
                LoadData();
        });
    });
    connect(FTreeFrame->N1(), &QAction::triggered, this, [this] { core::Guarded(this, [&] { ActAddFavorite(); }); });

    FGridMenu = new QMenu(this);
    FGridMenu->setObjectName("pmGrid");
    // Pairs an action's object name with the method it runs; the table's order is the menu's
    // order.
    const std::pair<const char*, void (TfrmURCMainFrame::*)()> items[] = {
        {"MIViewSelected", &TfrmURCMainFrame::ActViewSelected},
        {"MICopySelected", &TfrmURCMainFrame::ActCopySelected},
        {"MIFitColumn", &TfrmURCMainFrame::ActFitColumn},
        {"MIExportExcel", &TfrmURCMainFrame::ActExportExcel},
        {"MIDBF", &TfrmURCMainFrame::ActExportDBF},
        {"MIExportClip", &TfrmURCMainFrame::ActExportToClipboard},
        {"MISaveSector", &TfrmURCMainFrame::ActSaveSector},
        {"MIF9", &TfrmURCMainFrame::ActF9},
    };
    for (const auto& [name, act] : items) {
        // Separators split the eight actions into groups of three, three and two. The string_view
        // makes this a comparison of text; two const char pointers would compare addresses.
        if (std::string_view(name) == "MIExportExcel" || std::string_view(name) == "MISaveSector")
            FGridMenu->addSeparator();
        QAction* a = FGridMenu->addAction(QString());
        a->setObjectName(name);
        // The inner call keeps its own copy: an action may rebuild the menu
        // whose connection holds act.
        connect(a, &QAction::triggered, this,
                [this, act = act] { core::Guarded(this, [this, act] { (this->*act)(); }); });
    }
    connect(FGridMenu, &QMenu::aboutToShow, this, [this] { core::Guarded(this, [&] { UpdateUILanguage(); }); });
    UpdateUILanguage();
}

TfrmURCMainFrame::~TfrmURCMainFrame() {
    // From here the weak handles give null, so steps still queued in the Qt loop, and focus events
    // fired while the layout is deleted below, no longer reach the half-destroyed page.
    FWeak.invalidate();
    // The requests stop and end first; then the script, whose objects refer
    // to the layout's controls; then the layout, before the reports its
    // grids show.
    FRequests.reset();
    FDataGrids.reset();
    FScript.reset();
    delete FReportFrame.data();
    FSlots.clear();
}

TURCRequestSettings TfrmURCMainFrame::RequestSettings() const { return URCRequestSettingsOf(FContext); }

bool TfrmURCMainFrame::HasPrivilege() const { return FRequests->HasPrivilege(); }

// ShowMessage, when set, replaces the box completely, so nothing blocks waiting for a click.
void TfrmURCMainFrame::MessageBox(const std::string& ACaption, const std::string& AText) {
    FThread.check();
    if (ShowMessage)
        ShowMessage(ACaption, AText);
    else
        core::ui::ShowBox(this, core::ui::BoxKind::Information, MainText(ACaption), MainText(AText));
}

// --- topics ------------------------------------------------------------------------

void TfrmURCMainFrame::ExecuteTopicAction(const TURCTopicAction& AAction) {
    FThread.check();
    // A negative type means the action leaves the current one as it is.
    if (AAction.FrameType >= 0)
        FFrameType = static_cast<TURCFrameType>(AAction.FrameType);
    auto caption = [this](const std::string& AText) {
        if (OnUpdateCaptionEvent)
            OnUpdateCaptionEvent(AText);
    };
    // The cases that return have done all their work; any other special goes on to the tree switch
    // below. Without a version handler the bank financing test is false and BankFinancingForLudex
    // is chosen.
    switch (AAction.Special) {
        case TURCTopicSpecial::BankFinancing:
            SwitchReportTree(OnGetFrameworkVersionEvent && OnGetFrameworkVersionEvent(vtSormi)
                                 ? "BankFinancing"
                                 : "BankFinancingForLudex",
                             "");
            return;
        case TURCTopicSpecial::AccountRule:
            caption(URCLangText("新旧会计准则变化研究", "Change of Accounting Principles"));
            return;
        case TURCTopicSpecial::Favorite:
            ActFavorite();
            return;
        default:
            break;
    }
    if (AAction.TreeName[0] != '\0')
        SwitchReportTree(AAction.TreeName, "");
    // Has to follow SwitchReportTree, which sets the caption from the tree's name; the later call
    // is the one that stays.
    if (AAction.Special == TURCTopicSpecial::KaplenFundNAV)
        caption(OnGetFrameworkVersionEvent && OnGetFrameworkVersionEvent(vtKaplen)
                    ? URCLangText("业绩评价", "Performance")
                    : URCLangText("净值表现", "NAV Performance"));
}

void TfrmURCMainFrame::SwitchReportTree(const std::string& ATreeName, const std::string& AReportID) {
    FThread.check();
    // The finance-area reports bring their own tree in the layout.
    FTreePanel->setVisible(ATreeName != "FinanceArea");
    // Set before the request starts. StartLayoutRequest also falls back on this ID as the catalog
    // of reports that carry none.
    FTreeFrame->ID = ATreeName;
    FTreeFrame->StartRequestTree(AReportID);
    if (OnUpdateCaptionEvent)
        OnUpdateCaptionEvent(GetURCTreeCaption(ATreeName));
}

// --- reports -----------------------------------------------------------------------

void TfrmURCMainFrame::TryToStopAllThread() { FRequests->TryToStopAllThread(); }

// Does nothing for a null item, for a tree whose reports are not loaded yet, or for a node without
// a report. Otherwise the old report's requests are stopped before anything of the new one begins,
// so their work does not mix with it.
void TfrmURCMainFrame::ReportTreeChange(QTreeWidgetItem* AItem) {
    FThread.check();
    const TURCFormInfo* info = FTreeFrame->FormInfoOf(AItem);
    if (!AItem || !FTreeFrame->IsReportLoaded || !info)
        return;
    TryToStopAllThread();
    SetCurrentGrid(nullptr);
    FProcess->hide();
    FRunningGrids = 0;
    FDFMProgress->hide();
    if (info->DisplayType == udtURL) {
        ShowWebReport(*info);
    } else {
        StartLayoutRequest(*info);
        FWebPanel->hide();
        FWorkSpace->show();
        // The flag belongs to the request list and outlives a report; without setting it again, a
        // refusal met in one report would make LoadData turn away the next one too.
        FRequests->SetHasPrivilege(true);
    }
    FPageControl->setCurrentIndex(0);
}

// Sends the download off and returns at once; the layout on screen stays until OnLayout or
// OnFailed runs. Both handlers are set before Start, since the answer may come at any time after
// it.
void TfrmURCMainFrame::StartLayoutRequest(const TURCFormInfo& AInfo) {
    FThread.check();
    auto request = std::make_shared<TURCDFMRequest>();
    request->ID = AInfo.ID;
    request->CataLog = AInfo.Catalog.empty() ? FTreeFrame->ID : AInfo.Catalog;
    request->UILanguage = core::format::UILanguageID();
    request->Settings = RequestSettings();
    request->Post = [](std::function<void()> AStep) { core::PostToQtLoop(std::move(AStep)); };
    request->OnLog = [](const std::string& ALine) { URCWriteLog(ALine); };
    // The handler keeps its own copy, because AInfo is only a reference and need not last until
    // the answer arrives.
    auto info = std::make_shared<TURCFormInfo>(AInfo);
    request->OnLayout = [weak = FWeak.ref(), info](TURCDFMRequest& ARequest, const std::string& AText) {
        if (TfrmURCMainFrame* self = weak.get())
            core::Guarded(self, [&] {
                // Stored before ShowLayout, whose last step, LayoutLoaded, reads the name, the
                // frame type and the sector flag from it.
                self->FCurrentInfo = *info;
                self->ShowLayout(ARequest.ID, AText, false);
                // Set by LoadData when the user asked for data while this layout was still on its
                // way; the load that was put off then happens here.
                if (ARequest.AutoCalc)
                    self->DoLoadData();
            });
    };
    request->OnFailed = [weak = FWeak.ref()](TURCDFMRequest& ARequest) {
        if (TfrmURCMainFrame* self = weak.get())
            core::Guarded(self, [&] { self->ClearWorkSpace(ARequest.ID); });
    };
    FDFMProgress->show();
    FDFMProgress->raise();
    FRequests->Start(request);
}

// Leaves an empty workspace with the caption, a report ID from both callers, in the label and the
// tooltip. The script goes before the frame because its objects refer to the frame's controls.
void TfrmURCMainFrame::ClearWorkSpace(const std::string& ACaption) {
    FThread.check();
    FSlots.clear();
    FScript.reset();
    if (FReportFrame) {
        delete FReportFrame.data();
        FReportFrame = nullptr;
    }
    // Makes outstanding grid requests stale: one started at counter 3 carries token 3 and no
    // longer matches once this reads 4.
    ++*FWorkingLayout;
    FDFMProgress->hide();
    core::ui::SetOutsideToolTip(FWorkSpace, MainText(ACaption));
    core::ui::SetOutsideText(FReportName, MainText(ACaption));
    FReportName->show();
}

// Replaces the shown layout by one built from AText. The old frame goes first, so a text that
// cannot be read ends in an empty workspace with the report's ID, not in the previous report.
void TfrmURCMainFrame::ShowLayout(const std::string& AReportID, const std::string& AText, bool) {
    FThread.check();
    if (FReportFrame) {
        URCWriteLog("Free Frame:" + FReportFrame->objectName().toStdString());
        FScript.reset();
        FReportFrame->hide();
        delete FReportFrame.data();
        FReportFrame = nullptr;
    }
    // Slots are keyed by grid address. A grid of the new layout could be allocated at an old
    // address and would otherwise inherit that grid's request and answer.
    FSlots.clear();
    FCurrentGrid = nullptr;
    ++*FWorkingLayout;
    // Built while still unparented and owned by the unique_ptr, so an exception from the parser or
    // the builder deletes the partial frame. When PrepareLayoutText yields nothing, the frame is
    // shown empty.
    auto frame = std::make_unique<TURCLayoutFrame>();
    try {
        if (const auto text = PrepareLayoutText(AText))
            BuildLayoutInto(*frame, ReadDfmText(*text));
    } catch (const std::exception& e) {
        URCWriteLog(std::string("DecodeDFM Error : ") + e.what());
        ClearWorkSpace(AReportID);
        return;
    }
    // Ownership passes to Qt with setParent below. FReportFrame is a QPointer and turns null if
    // the widget is deleted by other means.
    TURCLayoutFrame* live = frame.release();
    live->setObjectName("urcframe");
    live->setParent(FWorkSpace);
    FWorkSpace->layout()->addWidget(live);
    live->show();
    FReportFrame = live;
    LayoutLoaded();
}

// Brings the page in line with the new layout and then starts its script. The sector part's
// visibility and FFrameType are settled first, because PrepareScriptEngine uses both to decide on
// and fill the "sectors" variable.
void TfrmURCMainFrame::LayoutLoaded() {
    FThread.check();
    const TURCFormInfo& info = FCurrentInfo;
    FTreeFrame->pnlIds()->setVisible(info.ShowSectors);
    if (QTreeWidgetItem* current = FTreeFrame->tvReports()->currentItem())
        FTreeFrame->tvReports()->scrollToItem(current);
    core::ui::SetOutsideText(FReportName,
                             MainText(URCLangText(info.Name, info.EnName) + "(" + ReportIDToShortName(info.ID) + ")"));
    FReportName->show();
    // The sector tree is refilled for the first layout and on a change of type only, so sectors
    // checked for one report remain checked for the next report of the same type.
    if (info.FrameType != FTreeFrame->FrameType || !FSectorTreeFilled) {
        FTreeFrame->FrameType = info.FrameType;
        FSectorTreeFilled = true;
        const ZrPtr<IZrCache> cache = FContext ? FContext->GetCache() : nullptr;
        FillSectorTreeByFrameType(cache.get(), FTreeFrame->Sectors(), info.FrameType);
    }
    FFrameType = info.FrameType;
    auto* script = FReportFrame ? dynamic_cast<TURCScript*>(FReportFrame->FindComponent("cscript")) : nullptr;
    if (!script) {
        // A layout without its script is shown as it is.
        FDFMProgress->hide();
        return;
    }
    // Splits the script component's lines into control records and script text.
    // PrepareScriptEngine, LayoutGrids and DoLoadData all work from these records, so this comes
    // before any of them.
    FContainer = std::make_unique<TFrameContainer>(script->Lines);
    PrepareScriptEngine();
    FDFMProgress->hide();
    if (OnDFMLoaded)
        OnDFMLoaded();
    LoadData();
}

// Sets up the engine in a fixed order: limits and callbacks, then the layout's controls, then
// variables, and the run last, so that the script finds everything it names. A fault is logged and
// not passed on; the layout stays on screen.
void TfrmURCMainFrame::PrepareScriptEngine() {
    try {
        FScript = std::make_unique<TURCLayoutScript>();
        FScript->Limits = ScriptLimits;
        FScript->OnLog = [](const std::string& ALine) { URCWriteLog(ALine); };
        FScript->OnFillFinanceAreaTree = [weak = FWeak.ref()](QTreeWidget& ATree) {
            if (TfrmURCMainFrame* self = weak.get())
                self->FillFinanceAreaTree(ATree);
        };
        // Captures the context and not the page, so no weak handle is needed. A missing context,
        // session or alias gives an empty address.
        FScript->ServerAddressOf = [context = FContext](const std::string& AAlias) {
            const ZrPtr<IZrSession> session = context ? context->GetSession() : nullptr;
            const TZrServerItem* server = session ? session->GetServerByAlias(AAlias) : nullptr;
            return server ? server->FServerAddress : std::string();
        };
        // Records without a live component are skipped. Wiring a chart also collects its series
        // names, so this loop has to finish before those names become variables below.
        for (const TControlRecord& record : FContainer->Controls())
            if (QObject* component = FReportFrame->FindComponent(record.Name)) {
                const std::string cls = FReportFrame->ComponentClass(record.Name);
                WireLayoutComponent(record.Name, cls, *component);
                FScript->AddComponent(record.Name, cls, component);
            }
        for (const auto& [name, value] : FChartSeries)
            FScript->AddVariable(name, value);
        FChartSeries.clear();
        // The pointer leads into a script's variable and the previous script is gone by now. It
        // stays null unless the sector part is visible, and LoadData tests it before writing.
        FSectorsVariable = nullptr;
        if (FTreeFrame->pnlIds()->isVisible()) {
            const ZrPtr<IZrCache> cache = FContext ? FContext->GetCache() : nullptr;
            FSectorsVariable =
                FScript->AddVariable("sectors", GetCheckedSectorText(cache.get(), FTreeFrame->Sectors(), FFrameType));
        }
        std::string error;
        bool compileError = false;
        if (!FScript->CompileAndRun(FContainer->GetScript(), error, compileError))
            URCWriteLog((compileError ? "fsScript Compile Error:" : "fsScript Run Error:") + error);
    } catch (const std::exception& e) {
        URCWriteLog(std::string("PrepareScriptEngine Error:") + e.what() + " on " +
                    (FReportFrame ? FReportFrame->objectName().toStdString() : std::string()));
    }
}

// Connects one control according to its class; a class without a branch here gets no handlers.
// Grids, data grids and charts are also checked by dynamic_cast, so a class name whose object is
// of another type is left alone.
void TfrmURCMainFrame::WireLayoutComponent(const std::string& AName, const std::string& AClass, QObject& AComponent) {
    (void)AName;
    // Focus leaves the layout's controls while the frame goes, too: the
    // handlers go through the frame's weak handle.
    auto enter = [weak = FWeak.ref()](QObject&) {
        if (TfrmURCMainFrame* self = weak.get(); self && self->EnterEvent)
            self->EnterEvent();
    };
    auto exit = [weak = FWeak.ref()](QObject&) {
        if (TfrmURCMainFrame* self = weak.get(); self && self->ExitEvent)
            self->ExitEvent();
    };
    if (IsReportGridClass(AClass)) {
        auto* view = dynamic_cast<TZrURCReportGridView*>(&AComponent);
        if (view)
            TURCMainFrameWiring::WireGrid(*this, *view);
        return;
    }
    if (AClass == "TZrURCF9Grid") {
        // A data grid loads its own command through the data grids' requests.
        auto* view = dynamic_cast<widgets::TZrF9DataGridView*>(&AComponent);
        if (!view)
            return;
        // The load callback can run after the view is gone, so both the page and the view are
        // checked before the download starts.
        QPointer<widgets::TZrF9DataGridView> guard(view);
        static_cast<TZrURCF9Grid&>(view->grid()).OnLoadData = [weak = FWeak.ref(), guard](TZrURCF9Grid& AGrid) {
            TfrmURCMainFrame* self = weak.get();
            if (!self || !guard)
                return;
            AGrid.ClearNode();
            self->FDataGrids->DownloadGridData(self, guard, AGrid.Command);
        };
        return;
    }
    if (AClass == "TZMChart" || AClass == "TChart") {
        auto* chart = dynamic_cast<tzmchart::TZMChart*>(&AComponent);
        if (!chart)
            return;
        // A widget with NoFocus gets no focus events from clicks, and the watch below would stay
        // silent.
        if (chart->focusPolicy() == Qt::NoFocus)
            chart->setFocusPolicy(Qt::ClickFocus);
        new TURCMainFocusWatch(AComponent, enter, exit);
        // The name serves as both variable and value: a series called Series1 becomes the variable
        // Series1 holding "Series1".
        for (const auto& series : chart->AllSe().Series)
            FChartSeries.emplace_back(series->Name, series->Name);
        return;
    }
    if (platform::text::asciiEqualNoCase(AClass, "TDateTimePicker") ||
        platform::text::asciiEqualNoCase(AClass, "TSpinEdit")) {
        new TURCMainFocusWatch(AComponent, enter, exit);
        return;
    }
    if (platform::text::asciiEqualNoCase(AClass, "TEdit")) {
        new TURCMainFocusWatch(
            AComponent,
            [weak = FWeak.ref()](QObject& AEdit) {
                if (TfrmURCMainFrame* self = weak.get(); self && self->OnEditorEnter)
                    self->OnEditorEnter(AEdit);
            },
            [weak = FWeak.ref()](QObject& AEdit) {
                if (TfrmURCMainFrame* self = weak.get(); self && self->OnEditorExit)
                    self->OnEditorExit(AEdit);
            },
            [weak = FWeak.ref()](QObject&, int AKey) {
                // Qt reports the main Return key and the keypad's Enter as different keys; either
                // one loads the data.
                if (TfrmURCMainFrame* self = weak.get(); self && (AKey == Qt::Key_Return || AKey == Qt::Key_Enter))
                    self->LoadData();
            });
    }
}

// Walks the control records and not the widget tree, which gives the list its order. Without a
// frame or a container the result is empty.
std::vector<TZrURCReportGridView*> TfrmURCMainFrame::LayoutGrids() const {
    std::vector<TZrURCReportGridView*> grids;
    if (!FReportFrame || !FContainer)
        return grids;
    for (const TControlRecord& record : FContainer->Controls())
        if (IsReportGridClass(FReportFrame->ComponentClass(record.Name)))
            if (auto* view = dynamic_cast<TZrURCReportGridView*>(FReportFrame->FindComponent(record.Name)))
                grids.push_back(view);
    return grids;
}

// The checked entry to loading: it tests privilege and sectors, passes the sectors to the script
// and then loads, or defers to a layout still on its way. DoLoadData skips these checks.
void TfrmURCMainFrame::LoadData() {
    FThread.check();
    if (!HasPrivilege()) {
        MessageBox(URCLangText("错误", "Error"),
                   URCLangText("您没有此功能权限。", "No enough privileges, access denied."));
        return;
    }
    // isVisible is also false while a parent widget is hidden, and then no sector choice is
    // demanded.
    if (FTreeFrame->pnlIds()->isVisible()) {
        const ZrPtr<IZrCache> cache = FContext ? FContext->GetCache() : nullptr;
        const std::string sectors = GetCheckedSectorText(cache.get(), FTreeFrame->Sectors(), FFrameType);
        if (sectors.empty()) {
            MessageBox(URCLangText("错误", "Error"), URCLangText("待选板块为空!", "No sectors Selected!"));
            return;
        }
        // Written straight into the script's variable, so routines run by DoLoadData see the
        // present choice and not the one from when the layout was opened.
        if (FSectorsVariable)
            *FSectorsVariable = sectors;
    }
    FReportName->hide();
    // A typed date is taken before the data is asked for.
    if (QWidget* focus = QApplication::focusWidget(); focus && FReportFrame && FReportFrame->isAncestorOf(focus))
        focus->clearFocus();
    // The grids on screen belong to the layout about to be replaced, so nothing is loaded into
    // them. The flag makes the OnLayout handler call DoLoadData once the new layout is there.
    if (const auto pending = FRequests->PendingLayout()) {
        pending->AutoCalc = true;
        return;
    }
    DoLoadData();
}

// Empties each report grid, runs its action routine and requests the command found in CMD
// afterwards. It needs the frame, the container and the script together and returns quietly if one
// is missing.
void TfrmURCMainFrame::DoLoadData() {
    if (!FReportFrame || !FContainer || !FScript)
        return;
    try {
        for (const TControlRecord& record : FContainer->Controls()) {
            // Either the class written in the record or the class of the live component is enough
            // to count as a report grid.
            if (!IsReportGridClass(record.ClassType) && !IsReportGridClass(FReportFrame->ComponentClass(record.Name)))
                continue;
            auto* view = dynamic_cast<TZrURCReportGridView*>(FReportFrame->FindComponent(record.Name));
            if (!view)
                continue;
            view->grid().PrepareEmptyGrid();
            view->Redraw();
            // A grid without an action has nothing to compute its command; it stays empty and the
            // loop goes on.
            if (record.Action.empty())
                continue;
            std::string error;
            // The throw leaves the whole loop: if the second of three grids fails, the first keeps
            // its running request and the third is neither emptied nor loaded.
            if (!FScript->RunRoutine(record.Action, error))
                throw Exception(error);
            if (!view->grid().CMD.empty())
                RequestGridData(*view);
        }
    } catch (const std::exception& e) {
        URCWriteLog(std::string("Load data error:") + e.what());
    }
}

void TfrmURCMainFrame::SetCurrentGrid(TZrURCReportGridView* AGrid) { FCurrentGrid = AGrid; }

// Creates the slot on first use. The reference stays good while other slots are added, but not
// past FSlots.clear() on a change of layout.
TURCGridSlot& TfrmURCMainFrame::SlotOf(TZrURCReportGridView& AGrid) {
    std::unique_ptr<TURCGridSlot>& slot = FSlots[&AGrid];
    if (!slot)
        slot = std::make_unique<TURCGridSlot>();
    return *slot;
}

void TfrmURCMainFrame::RequestGridData(TZrURCReportGridView& AGrid) {
    FThread.check();
    TURCGridSlot& slot = SlotOf(AGrid);
    const std::string command = AGrid.grid().CMD;
    // A grid's running request is offered the new command first; a second request starts only when
    // there is none or it declines. The slot's weak reference does not keep a finished request
    // alive.
    if (const auto running = slot.Request.lock(); running && running->AddCommand(command))
        return;
    auto request = std::make_shared<TURCGridDataRequest>();
    request->AddCommand(command);
    // The token is a snapshot while WorkingLayout shares the live counter, so the request can tell
    // from its own thread that the layout has changed, without touching the page.
    request->LayoutToken = FWorkingLayout->load();
    request->WorkingLayout = FWorkingLayout;
    request->Settings = RequestSettings();
    request->Post = [](std::function<void()> AStep) { core::PostToQtLoop(std::move(AStep)); };
    request->OnLog = [](const std::string& ALine) { URCWriteLog(ALine); };
    // The handlers are attached before Start, or an early answer could find none.
    TURCMainFrameWiring::HookGridRequest(*this, AGrid, *request);
    slot.Request = request;
    FRequests->Start(request);
}

// Puts an answer into its grid and keeps it in the slot, since the grid holds a bare pointer to
// the report inside. AResponse must not be null. The page, the grid or both may vanish during
// Rebind, which is why neither is touched again before the check that follows it.
void TfrmURCMainFrame::FillGrid(TZrURCReportGridView& AGrid,
                                std::unique_ptr<screener::broker::TPelmoResponse> AResponse) {
    FThread.check();
    TURCGridSlot& slot = SlotOf(AGrid);
    const platform::WeakRef<TfrmURCMainFrame> weak = FWeak.ref();
    QPointer<TZrURCReportGridView> guard(&AGrid);
    // The old answer goes only once the grid points at the new one.
    std::unique_ptr<screener::broker::TPelmoResponse> old = std::move(slot.Response);
    try {
        slot.Response = std::move(AResponse);
        AGrid.grid().SetReport(slot.Response->Report.get());
        // A binding fault is shown in a box: the page may go meanwhile.
        AGrid.Rebind();
    } catch (const std::exception& e) {
        URCWriteLog(std::string("Response Data Error:") + e.what());
        return;
    }
    if (!weak.get() || !guard)
        return;
    old.reset();
    FProcess->hide();
    // With no grid chosen yet, the first one to receive data becomes current; later answers leave
    // the choice alone.
    if (!FCurrentGrid)
        SetCurrentGrid(&AGrid);
    FReportName->show();
    if (AGrid.grid().OnAfterFillData)
        core::Guarded(nullptr, [&] {
            AGrid.grid().OnAfterFillData(AGrid.grid());
            // Drawn again because the handler runs after the grid was bound and may have changed
            // what it shows.
            AGrid.Redraw();
        });
}

// The address is built from the report's ID and the link environment. The workspace is hidden, not
// cleared, and ReportTreeChange shows it again for the next layout report.
void TfrmURCMainFrame::ShowWebReport(const TURCFormInfo& AInfo) {
    FThread.check();
    FWebFrame->NavigateUrl(WebReportUrl(AInfo.ID, TURCMainFrameWiring::LinkEnv(*this)));
    FWorkSpace->hide();
    FWebPanel->show();
}

}  // namespace reportcentre::ui
