/*
 * Builds the economic database page and joins its parts: catalogue trees, work file tree, grid,
 * graph pages and saved files. The parts reach the page through callbacks filled in by the
 * constructor, and the page answers or passes the call to another part. Most catalogue calls go
 * straight on to FCatalogue. Commands arrive as a source and an index, which RunKovraAction
 * carries out and KovraActionState reports on, so the two have to agree. The destructor cuts these
 * links by hand, because the child widgets live longer than the page's own members.
 */
#include "kovra/addin/ZrKovraPage.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <thread>
#include <utility>

#include "core/contracts/ICache.h"
#include "core/contracts/IMasterPage.h"
#include "core/contracts/IPage.h"
#include "core/contracts/IPagr.h"
#include "core/contracts/ISession.h"
#include "core/contracts/ZrExceptions.h"
#include "core/format/UILanguage.h"
#include "core/format/ZrFormat.h"
#include "core/httpclient/ZrHTTPClientWrapper.h"
#include "core/ui/ModalSteps.h"
#include "core/ui/OutsideText.h"
#include "core/ui/QtLoop.h"
#include "core/ui/ZrQtBoundary.h"
#include "core/url/ServerAddress.h"
#include "kovra/addin/ZrKovraCatalogue.h"
#include "kovra/addin/ZrKovraGraphPages.h"
#include "kovra/addin/ZrKovraPageFrame.h"
#include "kovra/addin/ZrKovraPageSplit.h"
#include "kovra/addin/ZrKovraSavedFilesPane.h"
#include "kovra/addin/ZrKovraWorkFileLoad.h"
#include "kovra/calc/ZrKovraDataRequest.h"
#include "kovra/core/ZrKovraCommon.h"
#include "kovra/core/ZrKovraContext.h"
#include "kovra/core/ZrKovraLog.h"
#include "kovra/core/ZrKovraProfileManager.h"
#include "kovra/core/ZrKovraTree.h"
#include "kovra/core/uZrKovraCustomCommon.h"
#include "kovra/core/uZrKovraNimraDataAdapter.h"
#include "kovra/ui/ZrKovraChartWidget.h"
#include "kovra/ui/ZrKovraDataGrid.h"
#include "kovra/ui/ZrKovraPageSettings.h"
#include "kovra/ui/ZrKovraTreeWidget.h"
#include "kovra/ui/ZrKovraUi.h"
#include "kovra/ui/ZrKovraWorkFileTree.h"
#include "kovra/ui/uZrKovraExportDlg.h"
#include "kovra/ui/uZrKovraSearch.h"
#include "platform/file/AtomicFile.h"
#include "platform/text/Text.h"

namespace kovra {

namespace {

// Handed to the settings as their log callback, so that what they report lands in the same log as
// the rest of the add-in.
void kovraPageLog(const std::string& AText) { TZrKovraLog::CreateLog().AddOneLog(AText); }

}  // namespace

// The page's own tool bar (a class of its own, told apart from the graph tool bar).
class TZrKovraPageToolBar : public QToolBar {
public:
    using QToolBar::QToolBar;
};

// The order of the steps matters. FCatalogue comes before the first call of CatalogueTreeView() or
// CustomTreeView(), the grid and the work file view come before FGraphs, which takes references to
// their models, and FMainFrame follows once the grid and the graphs exist. Callbacks capture only
// this and look the members up when they run, so they may name parts that are made further down.
TfrmKovraPage::TfrmKovraPage(IZrContext* AContext, QWidget* AParent)
    : widgets::TfrmChildPageBase(AParent), FContext(AContext), FSplit(new TKovraPageSplit(this)) {
    setObjectName(QStringLiteral("frmKovraPage"));
    FLoad = new TKovraWorkFileLoad(this);
    // The user's own series mark no catalogue node.
    FLoad->MarksTree = [this] { return !IsCustomMode(); };
    FLoad->OnLoaded = [this](int ACode, const TZrKovraSeriesList& AShown) { dataLoaded(ACode, AShown); };
    SetPageCaption(SelectTextByLanguage("经济数据库(Kovra)", "Economic Database(Kovra)"));
    SetFormFontByLanguage(this);
    // The user's profile and the state the grid, the charts and their
    // dialogs share, from the user's settings; the dialogs' default boxes
    // write the user's profile.
    FSettings = std::make_unique<TKovraPageSettings>(
        TKovraPageSettings::FoldersOf(FContext ? FContext->GetUserID() : std::string()),
        TKovraPageSettings::TStart::FromUserSettings, [](const std::string& AText) { kovraPageLog(AText); });
    FSettings->BindChartDialogs();
    // Both pointers are borrowed from FSettings. The grid, the graph pages and the main frame get
    // the same state object, so a change made through one is what the others read next.
    TZrKovraState* state = &FSettings->State();
    TZrKovraProfile* profile = &FSettings->UserProfile();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The catalogue and the user's own indicators, above the add button.
    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    // Each callback has to be set before the host is moved into FCatalogue below; setting one on
    // this local afterwards would reach nobody.
    TKovraCatalogueHost catalogue;
    catalogue.StateChanged = [this] { updateCommands(); };
    catalogue.ShownViewChanged = [this](TIndictionTreeView* AView) { setFocusProxy(AView); };
    catalogue.IsPageInFront = [this] {
        // The page is in front when the active child page has the same handle as this one. With no
        // context, no page list or no active page the answer is false.
        const ZrPtr<IZrPage> pages = FContext ? FContext->GetPages() : nullptr;
        const ZrPtr<IZrChildPage> active = pages ? pages->GetActivePage() : nullptr;
        return active && active->GetPageHandle() == GetPageHandle();
    };
    catalogue.IsLoadingData = [this] { return IsLoadingData(); };
    catalogue.PropsArrived = [this](const std::vector<TKovraPropsEntry>& AEntries, int ADBId) {
        // The |= does not short-circuit, so each entry is applied even after an earlier one has
        // changed a series. The view is refreshed once for the whole batch, and not at all when no
        // entry matched: three entries with one match give one refresh.
        TZrKovraSeriesList list = WorkFile();
        bool changed = false;
        for (const TKovraPropsEntry& e : AEntries)
            changed |= ApplyKovraPropsToSeries(e, ADBId, list) != nullptr;
        if (changed)
            refreshWorkFileView();
    };
    catalogue.PrefetchTrees = [this] { return PrefetchTrees; };
    // Read on the catalogue's worker, as the tests set it before the page loads.
    catalogue.BeforeCatalogueRequest = [this](const std::atomic<bool>& AExiting) {
        if (BeforeCatalogueRequest)
            BeforeCatalogueRequest(AExiting);
    };
    FCatalogue = new TKovraCatalogue(FContext.get(), FWorkers, std::move(catalogue), left, this, this);
    // The indicator trees take their own keys, bar Space (the page's filter).
    CatalogueTreeView()->installEventFilter(this);
    // Both filters are installed after FCatalogue is made, since eventFilter asks it for the two
    // trees in order to recognise the watched object.
    CustomTreeView()->installEventFilter(this);
    auto* add = new QPushButton(QString::fromUtf8(SelectTextByLanguage("增加指标 >>", "Add Series >>")), left);
    add->setObjectName(QStringLiteral("btnKovraAdd"));
    connect(add, &QPushButton::clicked, this, [this] { core::Guarded(this, [&] { AddIndicationsToWorkFile(); }); });
    leftLayout->addWidget(CatalogueTreeView(), 1);
    leftLayout->addWidget(CustomTreeView(), 1);
    leftLayout->addWidget(add);

    // The work file's series, its tool bar, the data and graph pages.
    auto* data = new QWidget(this);
    auto* dataLayout = new QVBoxLayout(data);
    dataLayout->setContentsMargins(0, 0, 0, 0);
    FWorkFileView = new TWorkFileTreeView(data);
    FWorkFileView->setObjectName(QStringLiteral("tvKovraWorkFile"));
    FWorkFileView->installEventFilter(this);
    FKovraBar = new TZrKovraPageToolBar(data);
    FKovraBar->setObjectName(QStringLiteral("tbKovra"));
    // Makes one button of the page's bar. The object name does not depend on the language, so a
    // button can be found by it whichever caption is shown. ARun is moved into the connection and
    // lives as long as the connection does.
    const auto barAction = [this](const char* AName, const char* ACn, const char* AEn, std::function<void()> ARun) {
        QAction* a = FKovraBar->addAction(QString::fromUtf8(SelectTextByLanguage(ACn, AEn)));
        a->setObjectName(QString::fromUtf8(AName));
        connect(a, &QAction::triggered, this, [this, ARun = std::move(ARun)] { core::Guarded(this, ARun); });
    };
    barAction("actKovraViewData", "提取数据", "Load Data", [this] { LoadWorkFileData(); });
    FKovraBar->addSeparator();
    barAction("actKovraNewWorkFile", "新建模板", "New Template", [this] { NewWorkFile(); });
    barAction("actKovraSaveWorkFile", "保存模板", "Save Template", [this] { SaveGraphExecute(); });
    barAction("actKovraOpenWorkFile", "打开模板", "Open Template", [this] { DoOpenTemplateFile(); });
    FKovraBar->addSeparator();
    // The grid's export and time frame.
    barAction("actKovraExport", "数据导出", "Data Export", [this] {
        // The button keeps no logic of its own but triggers the grid's action, found by its index
        // in the grid. Here that is 1 for the export, and below 0 for the time frame; renumbering
        // the grid's actions means changing both.
        if (QAction* a = FDataView->Action(1))
            a->trigger();
    });
    barAction("actKovraTimeFrame", "时间区间", "Time Frame", [this] {
        if (QAction* a = FDataView->Action(0))
            a->trigger();
    });
    FKovraBar->addSeparator();
    barAction("actKovraForecast", "经济预测", "Forecast", [this] {
        openKovraWebPage(SelectTextByLanguage("宏观预测", "Forecast"),
                         SelectTextByLanguage("/kovrahome/forecast.aspx", "/kovrahome/forecast.aspx?type=en"), true);
    });
    barAction("actKovraCalendar", "经济日历", "Calendar", [this] {
        openKovraWebPage(SelectTextByLanguage("经济日历", "Calendar"),
                         SelectTextByLanguage("/kovrahome/calendar.aspx", "/kovrahome/calendar.aspx?type=en"), true);
    });
    FKovraBar->addSeparator();
    barAction("actKovraHelp", "帮助", "Help", [this] {
        if (FContext)
            OpenHelpPage(*FContext, "kovra_addin_help.pdf");
    });
    barAction("actKovraVideo", "视频介绍", "Video",
              [this] { openKovraWebPage("Kovra VidioCourse", "/zelmnet/Bulletin/VideoCourse/Kovra/Kovra/kovra.htm"); });
    FSeriesTitle = new QLabel(data);
    FSeriesTitle->setObjectName(QStringLiteral("lblKovraSeries"));
    FDataView = new TZrKovraDataGrid(data);
    FDataView->Model().State = state;
    // The latest first, as a reader of a history looks for it; days without
    // a value stay hidden.
    FDataView->Model().SortMode = TZrKovraSortMode::smDesc;
    FDataView->Model().IsHideBlank = true;
    auto* dataPage = new QWidget(data);
    auto* dataPageLayout = new QVBoxLayout(dataPage);
    dataPageLayout->setContentsMargins(0, 0, 0, 0);
    // The grid was made under the outer widget and moves here to the data page, which becomes page
    // 0 of the tabs when FGraphs is built.
    FDataView->setParent(dataPage);
    FStatistics = new QLabel(dataPage);
    FStatistics->setObjectName(QStringLiteral("lblKovraStatistics"));
    FStatistics->hide();
    dataPageLayout->addWidget(FDataView, 1);
    dataPageLayout->addWidget(FStatistics);
    FDataView->OnStatisticsChanged = [this] {
        core::ui::SetOutsideText(FStatistics, QString::fromStdString(FDataView->StatisticsDescription() + "\n" +
                                                                     FDataView->StatisticsText()));
    };
    // The grid's actions that reach the page: the graph page and the
    // statistics panel.
    FDataView->OnHostAction = [this](int AIndex) {
        // The numbers are the grid's own action indexes. 9 brings page 1, the work file's graph,
        // to the front; 10 turns the statistics panel on or off; other indexes are ignored here.
        if (AIndex == 9) {
            DataGraphPages()->setCurrentIndex(1);
        } else if (AIndex == 10) {
            // The flag is flipped first, and both the label and UpdateActions follow it. Called
            // before the flip, UpdateActions would work from the old value.
            FDataView->StatisticsShown = !FDataView->StatisticsShown;
            FStatistics->setVisible(FDataView->StatisticsShown);
            FDataView->UpdateActions();
        }
    };
    TKovraGraphPagesHost graphs;
    graphs.SaveGraph = [this] { SaveGraphExecute(); };
    graphs.RefreshWorkFileGraph = [this] {
        // The selection is dropped before the load starts, so the refresh runs with no row of the
        // work file selected.
        FWorkFileView->clearSelection();
        LoadWorkFileData();
    };
    graphs.ExportGraph = [this] {
        if (FMainFrame)
            core::ui::ExecWatched(new TfrmKovraGraphExpDlg(*FMainFrame, this));
    };
    // Takes the grid's model and the work file's model by reference, so both views have to exist
    // by now. The callbacks in graphs are moved in, and the data page is passed to become page 0.
    FGraphs = new TKovraGraphPages(FContext.get(), state, profile, &FSettings->DefaultProfile(), FDataView->Model(),
                                   FWorkFileView->Model(), std::move(graphs), dataPage, data);
    // It goes after the charts it wires, as the page's last child.
    FGraphs->setParent(this);
    FMainFrame = std::make_unique<TKovraPageMainFrame>(*this, FContext.get(), state);
    FDataView->MainFrame = FMainFrame.get();
    // Connected only after FGraphs has made its pages, so tab changes during their construction do
    // not arrive here. That is why PageChanged(0) is called by hand below, to set the bar up for
    // the first page.
    connect(DataGraphPages(), &QTabWidget::currentChanged, this, [this](int AIndex) {
        core::Guarded(this, [&] {
            // The graph pages take the frame whole, without bars to drag; the
            // data page brings them back with the usual split.
            const bool bars = AIndex <= 0;
            // Either splitter may still be missing when a page change arrives, hence the null
            // check. An index of -1, which a tab widget reports when it has no current page,
            // counts as the data page and keeps the bars.
            for (QSplitter* split : {FSplit->Splitter(), FWorkSplit})
                if (split) {
                    split->setHandleWidth(bars ? TKovraPageSplit::kHandle : 0);
                    // Handle 0 of a QSplitter is always hidden, so the loop starts at 1: with two
                    // panes only handle 1 is touched. Disabling it as well as setting its width to
                    // 0 keeps the user from dragging a bar that is not shown.
                    for (int i = 1; i < split->count(); ++i)
                        split->handle(i)->setEnabled(bars);
                }
            // The split is restored after the handles have their width back, since they take part
            // in the layout. Then the graph pages hear of the change, with the frame already in
            // its new shape.
            if (bars && FSplit->Splitter())
                FSplit->Restore();
            FGraphs->PageChanged(AIndex);
        });
    });
    FGraphs->PageChanged(0);
    wireWorkFileView();
    FWorkFileView->Model().UserProfile = profile;
    // FWorkSplit is the same splitter as right; the page keeps it so that the page change handler
    // above can hide its bar.
    auto* right = FWorkSplit = new QSplitter(Qt::Vertical, this);
    right->setObjectName(QStringLiteral("splKovraWork"));
    right->setHandleWidth(TKovraPageSplit::kHandle);
    right->addWidget(makeWorkFilePane(right));
    auto* lower = new QWidget(right);
    auto* lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->addWidget(FKovraBar);
    lowerLayout->addWidget(FSeriesTitle);
    lowerLayout->addWidget(FGraphs->Bar());
    lowerLayout->addWidget(DataGraphPages(), 1);
    right->addWidget(lower);
    // The work file above takes 36 per cent, the data and graphs below the rest.
    right->setStretchFactor(0, 36);
    right->setStretchFactor(1, 64);
    right->setSizes({180, 420});
    dataLayout->addWidget(right, 1);
    // The catalogue and the user's saved files, one tab each.
    auto* leftTabs = new QTabWidget(this);
    leftTabs->setObjectName(QStringLiteral("pcKovraLeft"));
    leftTabs->addTab(left, QString::fromUtf8(SelectTextByLanguage("待选指标", "Series")));
    TKovraSavedFilesHost files;
    files.OpenTemplateFile = [this](const std::filesystem::path& AFile) { return OpenTemplateFile(AFile); };
    files.AppendSavedFile = [this](const std::filesystem::path& AFile) { return AppendSavedFile(AFile); };
    files.ImportData = [this] { ImportActionExecute(); };
    files.PrepareToReplaceWorkFile = [this] {
        // False tells the saved files pane to leave the work file as it is. Once the prompt has
        // been passed, both dirty marks are cleared, the work file's and its chart's, so the
        // replacement does not ask about the same changes a second time.
        if (!PromptSaveWhenDirty())
            return false;
        setWorkFileDirty(false);
        ChartSpace()->ChartControl()->Control().SetIsGraphDirty(false);
        return true;
    };
    // The file name is kept by the page alone; the pane reads and writes it through these two
    // callbacks and so works with the same name as the page's own save and open commands.
    files.WorkFileName = [this] { return FWorkFileName; };
    files.SetWorkFileName = [this](const std::filesystem::path& AFile) { FWorkFileName = AFile; };
    // Shares FWorkers with the catalogue, so the one LeaveAndJoin in the destructor covers the
    // requests of both.
    FSavedFiles = new TKovraSavedFilesPane(FContext.get(), FWorkers, std::move(files), leftTabs);
    leftTabs->addTab(FSavedFiles->SavedFilesView(), QString::fromUtf8(SelectTextByLanguage("我的模板", "My Template")));
    leftTabs->addTab(FSavedFiles->TemplateListView(),
                     QString::fromUtf8(SelectTextByLanguage("Zelm模板", "Zelm Template")));
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(QStringLiteral("splKovraMain"));
    split->addWidget(leftTabs);
    split->addWidget(data);
    // The catalogue takes 28 per cent, the work file and its data the rest.
    split->setStretchFactor(0, 28);
    split->setStretchFactor(1, 72);
    // 280 to 720 is the same 28 to 72 proportion as the stretch factors, so the panes start out as
    // they will later grow.
    split->setSizes({280, 720});
    FLeftTabs = leftTabs;
    FSplit->Attach(split, leftTabs);
    layout->addWidget(FCatalogue->StatusLabel());
    layout->addWidget(split, 1);
    // Whoever gives the page the keys (its activation, a click on it) gives
    // them to the catalogue, whichever comes first, the tree or the focus.
    setFocusProxy(CatalogueTreeView());
    // GetToolButton picks from this list by position: 0 to 2 are the databases, 3 and 4 the two
    // bond items, and 5 the separator, which is reused wherever one is needed. Inserting or moving
    // an entry means changing the index tables there.
    FToolItems = {{{20001, ttToolItem, "中国区域数据", "China Region Database", "", false},
                   {20002, ttToolItem, "行业经济数据", "Sector Database", "", false},
                   {20003, ttToolItem, "全球宏观数据", "Global Database", "", false},
                   {20004, ttToolItem, "利率走势分析(YH)", "Bond Interest Analysis", "", false},
                   {20004, ttToolItem, "期限结构(YC)", "Term Structure", "", false},
                   {0, ttSeperator, "", "", "", false}}};
    updateCaptions();
    initDialogs();
}

// After this body the members are destroyed, and only then does the QWidget base delete the child
// widgets. The views therefore outlive what the members own, such as the main frame and the
// catalogue, and must stop pointing at it here. The forms and models are cut off first, then the
// workers are joined, and only then are the trees emptied, when no request can fill them again.
TfrmKovraPage::~TfrmKovraPage() {
    // The work-file view goes with the page's children, after this body:
    // what its model says on the way reaches no page.
    if (FWorkFileView) {
        FWorkFileView->model()->disconnect(this);
        if (QItemSelectionModel* selection = FWorkFileView->selectionModel())
            selection->disconnect(this);
    }
    // The trees' search forms stop their searches before the frame they
    // call goes (the forms go with the trees).
    for (TIndictionTreeView* view : {CatalogueTreeView(), static_cast<TIndictionTreeView*>(CustomTreeView())})
        if (TfrmKovraSearch* form = view->SearchForm()) {
            // The searches are stopped while the form still has its frame; clearing the frame
            // first would pull it from under a search that is still running.
            form->StopSearches();
            form->SetMainFrame(nullptr);
        }
    // Every request stops at once and delivers nothing: its transfer is cut,
    // or refused when it is about to start, and the page waits for its thread.
    FWorkers.LeaveAndJoin();
    stopDataRequest();
    // The user tree's rows point into the set, which goes before the view.
    CustomTreeView()->SetKovraTree(nullptr);
    CustomTreeView()->SetCustomTree(nullptr);
    // The trees outlive the frame they ask (they go with the page's children).
    CatalogueTreeView()->SetMainFrame(nullptr);
    CustomTreeView()->SetMainFrame(nullptr);
    // The profile is shared with the other pages of the user, which may still
    // show it: the hold on it saves it as the page goes.
    FWorkFileView->Model().UserProfile = nullptr;
}

// --- the catalogue ---------------------------------------------------------------

std::string TfrmKovraPage::StatusText() const { return FCatalogue->StatusText(); }
// This and the following calls forward to FCatalogue, which holds the catalogue's state; the page
// keeps no copy that could go stale. FCatalogue is used without a null check, so none of them may
// run before the constructor has made it.
bool TfrmKovraPage::KovraSupportsDB(int ADBId) const { return FCatalogue->SupportsDB(ADBId); }
void TfrmKovraPage::AddSupportDB(int ADBId) { FCatalogue->AddSupportDB(ADBId); }
int TfrmKovraPage::KovraDBId() const { return FCatalogue->DBId(); }
void TfrmKovraPage::SetDBId(int ADBId) { FCatalogue->SetDBId(ADBId); }
void TfrmKovraPage::SetDBIdThen(int ADBId, std::function<void()> AThen) {
    FCatalogue->SetDBIdThen(ADBId, std::move(AThen));
}
// Asks for the list of ready-made templates along with the catalogue, so both tabs on the left are
// filled by this one call.
void TfrmKovraPage::LoadCatalogue() {
    FSavedFiles->RequestTemplateList();
    FCatalogue->LoadCatalogue();
}
void TfrmKovraPage::ShowCustomData() { FCatalogue->ShowCustomData(); }
bool TfrmKovraPage::IsSupportCustomDB() const { return FCatalogue->IsSupportCustomDB(); }
bool TfrmKovraPage::IsCustomMode() const { return FCatalogue->IsCustomMode(); }
bool TfrmKovraPage::KovraCustomMode() const { return FCatalogue->IsCustomMode(); }
int TfrmKovraPage::CustomTreeRequestTimes() const { return FCatalogue->CustomTreeRequestTimes(); }
TIndictionTreeView* TfrmKovraPage::TreeView() const { return FCatalogue->TreeView(); }
TIndictionTreeView* TfrmKovraPage::CatalogueTreeView() const { return FCatalogue->CatalogueTreeView(); }
TCustomIndictionTreeView* TfrmKovraPage::CustomTreeView() const { return FCatalogue->CustomTreeView(); }
int TfrmKovraPage::TreeRequestCount() const { return FCatalogue->TreeRequestCount(); }
bool TfrmKovraPage::IsTreePrefetchDone() const { return FCatalogue->IsTreePrefetchDone(); }
TZrKovraCustomTree* TfrmKovraPage::CustomTree() const { return FCatalogue->CustomTree(); }
const TKovraTreeNodeProps4* TfrmKovraPage::NodeProps(std::uint32_t ANodeId) const {
    return FCatalogue->NodeProps(ANodeId);
}
int TfrmKovraPage::RunningUserTreeRequests() { return TKovraCatalogue::RunningUserTreeRequests(); }
bool TfrmKovraPage::LocateCatalogueNode(std::int64_t ANodeId) { return FCatalogue->LocateCatalogueNode(ANodeId); }
int TfrmKovraPage::CatalogueLanguage() const { return FCatalogue->CatalogueLanguage(); }
bool TfrmKovraPage::HasCatalogue(int ADBId, int ALanguage) const { return FCatalogue->HasCatalogue(ADBId, ALanguage); }
std::uint32_t TfrmKovraPage::SupportDBBits() const { return FCatalogue->SupportDBBits(); }
const std::shared_ptr<TKovraTree>& TfrmKovraPage::shownTree() const { return FCatalogue->ShownTree(); }

// Opens APath in a page window of its own, on the page server or the net server as AOnPageServer
// says. Caption, size and address are set before Show, so the window appears complete. Without a
// context, a pager or a new page it returns quietly, and the button then does nothing.
void TfrmKovraPage::openKovraWebPage(const std::string& ATitle, const std::string& APath, bool AOnPageServer) {
    if (!FContext)
        return;
    const ZrPtr<IZrPagr> pagr = FContext->GetPagr();
    const ZrPtr<IZrMasterPage> master = FContext->GetActiveMasterPage();
    const ZrPtr<IZrPagrPage> page = pagr ? pagr->GetPagrPage(FContext->GetSession().get(), master.get()) : nullptr;
    if (!page)
        return;
    page->SetPageCaption(ATitle);
    page->SetPageWidth(800);
    page->SetPageHeight(600);
    page->Navigate(core::url::UrlOnAddress(
        AOnPageServer ? GetKovraPageServerAddress(*FContext) : GetKovraNetServerAddress(*FContext), APath));
    page->Show();
}

// --- master-page tool buttons and commands ------------------------------------------

std::int32_t TfrmKovraPage::GetToolButtonCount() {
    // The counts have to match the tables in GetToolButton, with separators counted as buttons.
    // The bond database has two items and one separator, so 3; the ordinary databases have three
    // items and two separators, so 5; the miscellaneous database has none.
    if (KovraDBId() == kBondDatabase)
        return 3;
    return KovraDBId() == kMiscDatabase ? 0 : 5;
}

// Maps a button's position to an entry of FToolItems. With an ordinary database, position 2 gives
// databases[2], which is 1, the sector database; positions 1 and 3 both give entry 5, the
// separator. A position out of range gives the first button instead of reading past the table. The
// result points into FToolItems, so it belongs to the page.
PMbToolItem TfrmKovraPage::GetToolButton(std::int32_t AIndex) {
    if (KovraDBId() == kBondDatabase) {
        // The interest item, a separator, the term structure.
        static const int bond[] = {3, 5, 4};
        return &FToolItems[static_cast<std::size_t>(AIndex >= 0 && AIndex < 3 ? bond[AIndex] : 3)];
    }
    static const int databases[] = {0, 5, 1, 5, 2};
    return &FToolItems[static_cast<std::size_t>(AIndex >= 0 && AIndex < 5 ? databases[AIndex] : 0)];
}

int TfrmKovraPage::KovraPageIndex() const { return DataGraphPages()->currentIndex(); }

// Carries out a command on the part that its source names. Where it can, it triggers that part's
// own QAction, so a menu command and the part's own button run the same code. A target whose
// chart, action or tree is not there is passed over without a message.
void TfrmKovraPage::RunKovraAction(const TKovraActionTarget& ATarget) {
    switch (ATarget.Source) {
        case TKovraActionSource::Form:
            switch (ATarget.Index) {
                case faChinaMacro:
                case faChinaIndustry:
                case faOversea:
                    // The database number is the distance from faChinaMacro, which itself gives 0.
                    // The three constants therefore have to keep their order and spacing in step
                    // with the database numbers.
                    SetDBId(ATarget.Index - faChinaMacro);
                    break;
                case faBondInterest:
                    SetDBId(kBondDatabase);
                    break;
                case faMisc:
                    SetDBId(kMiscDatabase);
                    break;
                case faCustomData:
                    ShowCustomData();
                    break;
                case faShowHelp:
                    if (FContext)
                        OpenHelpPage(*FContext, "kovra_addin_help.pdf");
                    break;
                case faVideo:
                    openKovraWebPage("Kovra VidioCourse", "/zelmnet/Bulletin/VideoCourse/Kovra/Kovra/kovra.htm");
                    break;
                default:
                    break;
            }
            break;
        case TKovraActionSource::Chart:
            // The chart in front gets the command, be it the work file's graph or an opened graph
            // file. The data page has no chart, so there the command does nothing.
            if (TZrKovraChartWorkSpace* space = CurrentChartSpace())
                if (QAction* a = space->ChartControl()->Action(ATarget.Index))
                    a->trigger();
            break;
        case TKovraActionSource::Grid:
            // Grid commands run only while the data page is in front, the same condition under
            // which KovraActionState reports them enabled.
            if (DataGraphPages()->currentIndex() == 0)
                if (QAction* a = FDataView->Action(ATarget.Index))
                    a->trigger();
            break;
        case TKovraActionSource::Frame:
            // Each index other than fraOpenGraph is taken as a save.
            if (ATarget.Index == fraOpenGraph)
                OpenGraph();
            else
                SaveGraphExecute();
            break;
        case TKovraActionSource::WorkFile:
            // The work-file tree's own action, which calls back to the page
            // for loading, templates and transformations.
            if (ATarget.Index >= 0 && ATarget.Index < kWorkFileActionCount) {
                // The action's state is brought up to date before it is triggered, as the work
                // file may have changed since it was last computed. The result of Action is used
                // without a null check, which is why the index is checked against
                // kWorkFileActionCount first.
                FWorkFileView->UpdateActions();
                FWorkFileView->Action(ATarget.Index)->trigger();
            }
            break;
        case TKovraActionSource::Custom:
            // The user-data tree's own action, while that tree shows.
            if (IsCustomMode())
                if (QAction* a = CustomTreeView()->Action(ATarget.Index)) {
                    // The enabled state is read only after UpdateActions, so that the decision
                    // rests on the tree as it is now.
                    CustomTreeView()->UpdateActions();
                    if (a->isEnabled())
                        a->trigger();
                }
            break;
    }
}

// Tells whether a command can run now and whether it shows, using the same sources and conditions
// as RunKovraAction. The return value says only that the source is known; a command that cannot
// run still returns true, with AEnabled false. AVisible starts as true, and only grid commands may
// change it.
bool TfrmKovraPage::KovraActionState(const TKovraActionTarget& ATarget, bool& AEnabled, bool& AVisible) {
    AVisible = true;
    switch (ATarget.Source) {
        case TKovraActionSource::Form:
            // Each half matters for one index only. For faBondInterest the second half is true, so
            // the bond database's support decides; for faCustomData it is the other way round; for
            // an index such as faMisc both halves are true and the command is enabled.
            AEnabled = (ATarget.Index != faBondInterest || KovraSupportsDB(kBondDatabase)) &&
                       (ATarget.Index != faCustomData || IsSupportCustomDB());
            return true;
        case TKovraActionSource::Chart: {
            TZrKovraChartWorkSpace* space = CurrentChartSpace();
            QAction* a = space ? space->ChartControl()->Action(ATarget.Index) : nullptr;
            AEnabled = a && a->isEnabled();
            return true;
        }
        case TKovraActionSource::Grid: {
            QAction* a = FDataView->Action(ATarget.Index);
            AEnabled = a && a->isEnabled() && DataGraphPages()->currentIndex() == 0;
            // An index without a grid action stays visible but disabled; only an existing action
            // can hide its command.
            AVisible = !a || a->isVisible();
            return true;
        }
        case TKovraActionSource::Frame:
            AEnabled = true;
            return true;
        case TKovraActionSource::WorkFile:
            if (ATarget.Index < 0 || ATarget.Index >= kWorkFileActionCount) {
                AEnabled = false;
                return true;
            }
            FWorkFileView->UpdateActions();
            AEnabled = FWorkFileView->Action(ATarget.Index)->isEnabled();
            // Loading does not go by the tree's own action state: it needs at least one series in
            // the work file and no load under way. This replaces the value read on the line
            // before.
            if (ATarget.Index == waLoadData)
                AEnabled = !WorkFile().empty() && !IsLoadingData();
            return true;
        case TKovraActionSource::Custom: {
            QAction* a = IsCustomMode() ? CustomTreeView()->Action(ATarget.Index) : nullptr;
            if (a)
                CustomTreeView()->UpdateActions();
            AEnabled = a && a->isEnabled();
            return true;
        }
    }
    // Reached only for a source that none of the cases names; AEnabled is then left as the caller
    // passed it.
    return false;
}

// Brings the status bar and the host's commands in line with the page; the catalogue calls it
// through StateChanged. The status bar is refreshed even when there are no commands to update. The
// list holds plain pointers, and commands stays in scope until they have been used.
void TfrmKovraPage::updateCommands() {
    refreshStatusBar();
    const ZrPtr<IZrCommand> commands = FContext ? FContext->GetCommands() : nullptr;
    if (!commands)
        return;
    std::vector<TZrCommand*> list;
    for (std::int32_t i = 0; i < commands->GetCount(); ++i)
        list.push_back(commands->GetCommand(i));
    UpdateKovraCommandStates(*this, list);
}

// --- keys ---------------------------------------------------------------------------------

bool TfrmKovraPage::IsEditing() const {
    // An editor of the grid or of a tree's name has the keys.
    const QWidget* focus = QApplication::focusWidget();
    // A focused line edit counts only when it lies inside this page. QWidget::isAncestorOf stops
    // at window borders, so an edit in a separate dialog does not count, even if the page is that
    // dialog's parent.
    if (focus && qobject_cast<const QLineEdit*>(focus) && isAncestorOf(focus))
        return true;
    // The chart's control is asked as well, because the focus test above knows only about line
    // edits.
    if (TZrKovraChartWorkSpace* space = CurrentChartSpace())
        return space->ChartControl()->Control().IsEditing();
    return false;
}

void TfrmKovraPage::switchTab() {
    // Goes round the pages: with three of them 0 leads to 1, 1 to 2, and 2 back to 0. With no
    // current page the index is -1, and the next is 0.
    const int next = DataGraphPages()->currentIndex() + 1;
    DataGraphPages()->setCurrentIndex(next < DataGraphPages()->count() ? next : 0);
}

bool TfrmKovraPage::eventFilter(QObject* AWatched, QEvent* AEvent) {
    // The indicator trees take their own keys; Space shows the next page,
    // also from the trees.
    if (AEvent->type() == QEvent::KeyPress &&
        (AWatched == CatalogueTreeView() || AWatched == CustomTreeView() || AWatched == FWorkFileView)) {
        // The keypad flag is masked out, so a key counts the same wherever it is pressed. While an
        // editor is open, Space belongs to the text and is left alone.
        auto* key = static_cast<QKeyEvent*>(AEvent);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        bool handled = false;
        core::Guarded(this, [&] {
            if (mods == Qt::NoModifier && key->key() == Qt::Key_Space && !IsEditing()) {
                switchTab();
                handled = true;
            }
        });
        // Returning true keeps the key from the tree, which would otherwise act on Space as well.
        // Other keys, and Space while editing, go on to the base class and then to the tree.
        if (handled)
            return true;
    }
    return widgets::TfrmChildPageBase::eventFilter(AWatched, AEvent);
}

void TfrmKovraPage::keyPressEvent(QKeyEvent* AEvent) {
    // The comparisons below are exact, so Ctrl+S saves but Ctrl+Shift+S matches nothing and is
    // passed on.
    const Qt::KeyboardModifiers mods = AEvent->modifiers() & ~Qt::KeypadModifier;
    // Starts out true unless an editor is open, and the last branch takes it back when no shortcut
    // matched. While editing, the block is skipped and each key goes to the base class. Only a key
    // that was acted on is accepted; the others can still reach the parent widget.
    bool handled = !IsEditing();
    if (handled)
        core::Guarded(this, [&] {
            if (mods == Qt::NoModifier && AEvent->key() == Qt::Key_Space)
                switchTab();
            else if (mods == Qt::ControlModifier && AEvent->key() == Qt::Key_N)
                NewWorkFile();
            else if (mods == Qt::ControlModifier && AEvent->key() == Qt::Key_O)
                DoOpenTemplateFile();
            else if (mods == Qt::ControlModifier && AEvent->key() == Qt::Key_Q)
                LoadWorkFileData();
            else if (mods == Qt::ControlModifier && AEvent->key() == Qt::Key_S)
                SaveGraphExecute();
            else if (mods == Qt::ControlModifier && AEvent->key() == Qt::Key_F)
                ShowSearch();
            else
                handled = false;
        });
    if (handled)
        AEvent->accept();
    else
        widgets::TfrmChildPageBase::keyPressEvent(AEvent);
}

}  // namespace kovra
