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
#include "kovra/ui/ZrKovraChartDialogs.h"
#include "kovra/ui/ZrKovraChartWidget.h"
#include "kovra/ui/ZrKovraDataGrid.h"
#include "kovra/ui/ZrKovraTreeWidget.h"
#include "kovra/ui/ZrKovraUi.h"
#include "kovra/ui/ZrKovraWorkFileTree.h"
#include "kovra/ui/uZrKovraExportDlg.h"
#include "kovra/ui/uZrKovraSearch.h"
#include "platform/file/AtomicFile.h"
#include "platform/text/Text.h"

namespace kovra {

namespace {

// Tree files of a catalogue stay below this size (160,000 nodes).
constexpr std::size_t kMaxTreeFile = std::size_t{64} << 20;

void kovraPageLog(const std::string& AText) { TZrKovraLog::CreateLog().AddOneLog(AText); }

// A catalogue's place in the set of those the server answered (8
// databases in either language).
std::uint32_t serverTreeBit(int ADBId, int ALanguage) {
    return std::uint32_t{1} << ((ADBId & 7) + (ALanguage == 2052 ? 0 : 8));
}

bool userHolds(IZrContext* AContext, const char* ARight) {
    const ZrPtr<IZrPrincipal> principal = AContext ? AContext->GetPrincipal() : nullptr;
    return principal && principal->IsAuthorized(ARight);
}

std::string userRole(IZrContext* AContext) {
    const ZrPtr<IZrUser> user = AContext ? AContext->GetUser() : nullptr;
    return user ? user->GetRole() : std::string();
}

}  // namespace

// The page's own tool bar (a class of its own, told apart from the graph tool bar).
class TZrKovraPageToolBar : public QToolBar {
public:
    using QToolBar::QToolBar;
};

TfrmKovraPage::TfrmKovraPage(IZrContext* AContext, QWidget* AParent)
    : widgets::TfrmChildPageBase(AParent), FContext(AContext), FSplit(new TKovraPageSplit(this)) {
    setObjectName(QStringLiteral("frmKovraPage"));
    FLoad = new TKovraWorkFileLoad(this);
    // The user's own series mark no catalogue node.
    FLoad->MarksTree = [this] { return !FCustomMode; };
    FLoad->OnLoaded = [this](int ACode, const TZrKovraSeriesList& AShown) { dataLoaded(ACode, AShown); };
    SetPageCaption(SelectTextByLanguage("经济数据库(Kovra)", "Economic Database(Kovra)"));
    SetFormFontByLanguage(this);
    const std::string userId = FContext ? FContext->GetUserID() : std::string();
    // The user's profile and the state the grid, the charts and their
    // dialogs share; the dialogs' default boxes write the user's profile.
    TProfileFolders folders{GetKovraUserFolder(userId), GetKovraEtcFolder(), GetKovraInstalledEtcFolder(), {}};
    folders.Context.ExportFolder = GetKovraExportFolder(userId).string();
    FProfiles = SharedKovraProfiles(folders);
    FProfiles->CopyUserProfileToState();
    FChartState = &FProfiles->CreateState();
    TZrKovraProfile* profile = &FProfiles->CreateUserProfile();
    KovraChartDialogs().UserProfile = profile;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FStatus = new QLabel(this);
    FStatus->setObjectName(QStringLiteral("lblKovraStatus"));
    // The catalogue: the indicators' names; their properties, once the tree
    // server has sent them, in their columns and each indicator's tool tip.
    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    FTreeView = new TIndictionTreeView(left);
    FTreeView->setObjectName(QStringLiteral("tvKovraIndicators"));
    FCustomTreeView = new TCustomIndictionTreeView(left);
    FCustomTreeView->setObjectName(QStringLiteral("tvKovraUserIndicators"));
    FCustomTreeView->hide();
    FShownTreeView = FTreeView;
    auto* add = new QPushButton(QString::fromUtf8(SelectTextByLanguage("增加指标 >>", "Add Series >>")), left);
    add->setObjectName(QStringLiteral("btnKovraAdd"));
    connect(add, &QPushButton::clicked, this, [this] { core::Guarded(this, [&] { AddIndicationsToWorkFile(); }); });
    leftLayout->addWidget(FTreeView, 1);
    leftLayout->addWidget(FCustomTreeView, 1);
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
    FDataView->Model().State = FChartState;
    // The latest first, as a reader of a history looks for it; days without
    // a value stay hidden.
    FDataView->Model().SortMode = TZrKovraSortMode::smDesc;
    FDataView->Model().IsHideBlank = true;
    auto* dataPage = new QWidget(data);
    auto* dataPageLayout = new QVBoxLayout(dataPage);
    dataPageLayout->setContentsMargins(0, 0, 0, 0);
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
        if (AIndex == 9) {
            DataGraphPages()->setCurrentIndex(1);
        } else if (AIndex == 10) {
            FDataView->StatisticsShown = !FDataView->StatisticsShown;
            FStatistics->setVisible(FDataView->StatisticsShown);
            FDataView->UpdateActions();
        }
    };
    TKovraGraphPagesHost graphs;
    graphs.SaveGraph = [this] { SaveGraphExecute(); };
    graphs.RefreshWorkFileGraph = [this] {
        FWorkFileView->clearSelection();
        LoadWorkFileData();
    };
    graphs.ExportGraph = [this] {
        if (FMainFrame)
            core::ui::ExecWatched(new TfrmKovraGraphExpDlg(*FMainFrame, this));
    };
    FGraphs = new TKovraGraphPages(FContext.get(), FChartState, profile, &FProfiles->CreateDefaultProfile(),
                                   FDataView->Model(), FWorkFileView->Model(), std::move(graphs), dataPage, data);
    // It goes after the charts it wires, as the page's last child.
    FGraphs->setParent(this);
    FMainFrame = std::make_unique<TKovraPageMainFrame>(*this, FContext.get(), FChartState);
    FDataView->MainFrame = FMainFrame.get();
    connect(DataGraphPages(), &QTabWidget::currentChanged, this, [this](int AIndex) {
        core::Guarded(this, [&] {
            // The graph pages take the frame whole, without bars to drag; the
            // data page brings them back with the usual split.
            const bool bars = AIndex <= 0;
            for (QSplitter* split : {FSplit->Splitter(), FWorkSplit})
                if (split) {
                    split->setHandleWidth(bars ? TKovraPageSplit::kHandle : 0);
                    for (int i = 1; i < split->count(); ++i)
                        split->handle(i)->setEnabled(bars);
                }
            if (bars && FSplit->Splitter())
                FSplit->Restore();
            FGraphs->PageChanged(AIndex);
        });
    });
    FGraphs->PageChanged(0);
    wireWorkFileView();
    FWorkFileView->Model().UserProfile = profile;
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
        if (!PromptSaveWhenDirty())
            return false;
        setWorkFileDirty(false);
        ChartSpace()->ChartControl()->Control().SetIsGraphDirty(false);
        return true;
    };
    files.WorkFileName = [this] { return FWorkFileName; };
    files.SetWorkFileName = [this](const std::filesystem::path& AFile) { FWorkFileName = AFile; };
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
    split->setSizes({280, 720});
    FLeftTabs = leftTabs;
    FSplit->Attach(split, leftTabs);
    layout->addWidget(FStatus);
    layout->addWidget(split, 1);
    // The trees' binders fill a folder before the page looks at its children.
    wireIndicatorTree(FTreeView);
    wireIndicatorTree(FCustomTreeView);
    wireUserTree();
    // Whoever gives the page the keys (its activation, a click on it) gives
    // them to the catalogue, whichever comes first, the tree or the focus.
    setFocusProxy(FTreeView);
    supportDatabasesOfUser();
    FToolItems = {{{20001, ttToolItem, "中国区域数据", "China Region Database", "", false},
                   {20002, ttToolItem, "行业经济数据", "Sector Database", "", false},
                   {20003, ttToolItem, "全球宏观数据", "Global Database", "", false},
                   {20004, ttToolItem, "利率走势分析(YH)", "Bond Interest Analysis", "", false},
                   {20004, ttToolItem, "期限结构(YC)", "Term Structure", "", false},
                   {0, ttSeperator, "", "", "", false}}};
    updateCaptions();
    initDialogs();
}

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
    for (TIndictionTreeView* view : {FTreeView, static_cast<TIndictionTreeView*>(FCustomTreeView)})
        if (TfrmKovraSearch* form = view->SearchForm()) {
            form->StopSearches();
            form->SetMainFrame(nullptr);
        }
    // Every request stops at once and delivers nothing: its transfer is cut,
    // or refused when it is about to start, and the page waits for its thread.
    FWorkers.LeaveAndJoin();
    stopDataRequest();
    // The user tree's rows point into the set, which goes before the view.
    FCustomTreeView->SetKovraTree(nullptr);
    FCustomTreeView->SetCustomTree(nullptr);
    // The trees outlive the frame they ask (they go with the page's children).
    FTreeView->SetMainFrame(nullptr);
    FCustomTreeView->SetMainFrame(nullptr);
    // The profile is shared with the other pages of the user, which may still
    // show it: it is saved here and goes with the last of them.
    if (FProfiles.use_count() == 1 && KovraChartDialogs().UserProfile == &FProfiles->CreateUserProfile())
        KovraChartDialogs().UserProfile = nullptr;
    FWorkFileView->Model().UserProfile = nullptr;
    try {
        FProfiles->SaveUserProfile();
    } catch (const std::exception& e) {
        kovraPageLog(std::string("Save user profile failure, Exception : ") + e.what());
    }
}

std::string TfrmKovraPage::StatusText() const { return FStatus->text().toStdString(); }

// --- databases -------------------------------------------------------------------

// Role S7 opens the miscellaneous database alone, Plovan with its right;
// every other role the databases of its rights. A command's right adds its
// database (the bond database for F_BOND, the miscellaneous one for its own).
void TfrmKovraPage::supportDatabasesOfUser() {
    FSupportDBs.reset();
    const std::string role = userRole(FContext.get());
    if (platform::text::asciiEqualNoCase(role, "S7")) {
        FSupportDBs.set(kMiscDatabase);
    } else if (platform::text::asciiEqualNoCase(role, "Plovan")) {
        if (userHolds(FContext.get(), "F_Kovra_MISC"))
            FSupportDBs.set(kMiscDatabase);
    } else {
        const char* rights[] = {"F_Kovra_CHINAMACRO", "F_Kovra_CHINAINDUSTRY", "F_Kovra_OVERSEAMACRO"};
        for (int db = 0; db < 3; ++db)
            if (userHolds(FContext.get(), rights[db]))
                FSupportDBs.set(static_cast<std::size_t>(db));
    }
    if (userHolds(FContext.get(), "F_BOND"))
        FSupportDBs.set(kBondDatabase);
}

void TfrmKovraPage::AddSupportDB(int ADBId) {
    if (ADBId >= 0 && ADBId < 8)
        FSupportDBs.set(static_cast<std::size_t>(ADBId));
}

void TfrmKovraPage::SetDBId(int ADBId) {
    if (ADBId == kUserDataDBId) {
        ShowCustomData();
        return;
    }
    if ((ADBId & 0xFF) > 7 || !KovraSupportsDB(ADBId) || !FContext)
        return;
    const int language = core::format::UILanguageID();
    const bool wasCustom = FCustomMode;
    FCustomMode = false;
    if (!wasCustom && ADBId == FDBId && shownTree() && shownTree()->Language == language)
        return;
    FDBId = ADBId;
    SetCurrentDatabaseId(ADBId);
    const int token = ++FTreeToken;
    updateCommands();
    // A catalogue read in this session in this language shows again as it is.
    if (const auto it = FCatalogues.find(ADBId); it != FCatalogues.end() && it->second->Language == language) {
        showTree(it->second, "", token);
        return;
    }
    FStatus->show();
    FStatus->setText(QString::fromUtf8(SelectTextByLanguage("正在读取指标目录...", "Loading the catalogue...")));
    const std::filesystem::path file = TKovraTree::GetFileName(GetKovraEtcFolder(), ADBId, language);
    // Made here, on the main thread: the client reads the application context.
    std::string url = catalogueUrl(ADBId, language);
    std::unique_ptr<core::TZrHTTPClientWrapper> client = CreateKovraHTTPClient(*FContext);
    auto shared = std::make_shared<std::unique_ptr<core::TZrHTTPClientWrapper>>(std::move(client));
    FWorkers.Start([this, url = std::move(url), shared, file, ADBId, language, token]() mutable {
        fetch(std::move(url), std::move(*shared), file, ADBId, language, token);
    });
}

std::string TfrmKovraPage::catalogueUrl(int ADBId, int ALanguage) const {
    return core::url::UrlOnAddress(GetKovraServerAddress(*FContext),
                                   "/KovraTreeServerWeb/KovraTreeHandler2.aspx?name=" + std::to_string(ADBId) +
                                       (ALanguage == 2052 ? "&lan=c" : "&lan=e"));
}

void TfrmKovraPage::LoadCatalogue() {
    FSavedFiles->RequestTemplateList();
    if (FDBId >= 0) {
        SetDBId(FDBId);
        return;
    }
    for (int db = 0; db < 8; ++db)
        if (KovraSupportsDB(db)) {
            SetDBId(db);
            prefetchTrees(db);
            return;
        }
    // No database open to the user: the user's own data, where it is.
    if (IsSupportCustomDB()) {
        ShowCustomData();
        return;
    }
    FStatus->setText(QString::fromUtf8(SelectTextByLanguage("没有可用的数据库", "No database is open to you")));
}

// The catalogues of the other databases the user may open, fetched on a
// worker at once so that switching to one reads its file; those cached
// already are not asked again.
void TfrmKovraPage::prefetchTrees(int AFirst) {
    FTreeStreamDownloaded = false;
    const int language = core::format::UILanguageID();
    struct TJob {
        std::filesystem::path File;
        int DBId = 0;
        std::string Url;
        std::unique_ptr<core::TZrHTTPClientWrapper> Client;
    };
    auto jobs = std::make_shared<std::vector<TJob>>();
    for (int db = 0; db < 8 && PrefetchTrees && FContext; ++db) {
        std::filesystem::path file = TKovraTree::GetFileName(GetKovraEtcFolder(), db, language);
        std::error_code error;
        if (db != AFirst && KovraSupportsDB(db) && !FCatalogues.count(db) && !std::filesystem::exists(file, error))
            jobs->push_back({std::move(file), db, catalogueUrl(db, language), CreateKovraHTTPClient(*FContext)});
    }
    if (jobs->empty()) {
        FTreeStreamDownloaded = true;
        return;
    }
    FWorkers.Start([this, jobs, language] {
        for (TJob& job : *jobs) {
            const TKovraTransfer transfer(FWorkers, *job.Client);
            if (!transfer.Allowed())
                break;
            std::string archive;
            try {
                job.Client->Get(job.Url, archive);
                if (archive.empty()) {
                    kovraPageLog("Return zero AStream Size");
                } else {
                    const std::string bytes = UnZipStreamFirstEntry(archive);
                    // Only a tree that reads is kept.
                    LoadKovraTreeFromStream(bytes, 0);
                    platform::file::writeFileAtomic(job.File, {bytes});
                    FServerTrees |= serverTreeBit(job.DBId, language);
                }
            } catch (const std::exception& e) {
                kovraPageLog(
                    core::format::Format("Request KovraTree data failure, Exception : %s", {std::string(e.what())}));
            }
        }
        FTreeStreamDownloaded = true;
    });
}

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

namespace {

std::shared_ptr<TKovraTree> readKovraTreeOf(const std::string& ABytes, int ADBId, int ALanguage) {
    std::shared_ptr<TKovraTree> tree(LoadKovraTreeFromStream(ABytes, 0));
    tree->DBId = ADBId;
    tree->Language = ALanguage;
    return tree;
}

}  // namespace

// On the worker: the cached file shows at once; then the server's archive
// is asked, and a tree stamped otherwise than the cached one (or any, when
// none reads) is cached. The trees or the failure go to the page on its
// thread.
void TfrmKovraPage::fetch(std::string AUrl, std::unique_ptr<core::TZrHTTPClientWrapper> AClient,
                          std::filesystem::path AFile, int ADBId, int ALanguage, int AToken) {
    // The tree or the failure to show; none of either: the request counted only.
    const auto post = [this, ADBId, AToken](std::shared_ptr<TKovraTree> ATree, std::string AError, bool AAsked,
                                            bool AShow) {
        if (FWorkers.Leaving())
            return;
        QMetaObject::invokeMethod(
            this,
            [this, tree = std::move(ATree), error = std::move(AError), ADBId, AToken, AAsked, AShow] {
                core::Guarded(this, [&] {
                    if (AAsked)
                        ++FTreeRequests;
                    if (tree)
                        FCatalogues[ADBId] = tree;
                    if (AShow)
                        showTree(tree, error, AToken);
                });
            },
            Qt::QueuedConnection);
    };
    std::shared_ptr<TKovraTree> cached;
    if (std::filesystem::exists(AFile)) {
        try {
            std::optional<std::string> bytes = platform::file::readFile(AFile, kMaxTreeFile);
            if (!bytes)
                throw EReadError("cannot read " + AFile.string());
            cached = readKovraTreeOf(*bytes, ADBId, ALanguage);
        } catch (const std::exception& e) {
            kovraPageLog(core::format::Format("Load KovraTree file failure, Exception : %s", {std::string(e.what())}));
        }
    }
    if (cached)
        post(cached, "", false, true);
    // The server was asked for this catalogue once in this page already.
    if (cached && (FServerTrees & serverTreeBit(ADBId, ALanguage)))
        return;
    std::string archive, error;
    {
        const TKovraTransfer transfer(FWorkers, *AClient);
        if (!transfer.Allowed())
            return;
        if (BeforeCatalogueRequest)
            BeforeCatalogueRequest(FWorkers.LeavingFlag());
        try {
            AClient->Get(AUrl, archive);
        } catch (const std::exception& e) {
            error = e.what();
            kovraPageLog(core::format::Format("Request KovraTree data failure, Exception : %s", {error}));
        }
    }
    if (error.empty() && archive.empty()) {
        error = "Return zero AStream Size";
        kovraPageLog(error);
    }
    std::shared_ptr<TKovraTree> fresh;
    if (error.empty()) {
        try {
            const std::string bytes = UnZipStreamFirstEntry(archive);
            auto tree = std::make_shared<TKovraTree>();
            // The same stamp as the cache's: nothing is read further.
            if (TKovraTreeSerializer::Deserialize(*tree, bytes, cached ? cached->TimeStamp : 0)) {
                tree->DBId = ADBId;
                tree->Language = ALanguage;
                // Only a tree that reads is kept as the cache.
                platform::file::writeFileAtomic(AFile, {bytes});
                fresh = std::move(tree);
            }
            FServerTrees |= serverTreeBit(ADBId, ALanguage);
        } catch (const std::exception& e) {
            error = e.what();
            kovraPageLog(core::format::Format("HandleResponseStream failure, Exception : %s", {error}));
        }
    }
    // The cache shown stays on screen: a newer tree shows from the next
    // choice of its database on, as the user's open folders are kept.
    post(fresh, error, true, !cached);
}

bool TfrmKovraPage::IsSupportCustomDB() const { return userHolds(FContext.get(), "F_Kovra_USERPRIVATEDATA"); }

void TfrmKovraPage::ShowCustomData() {
    // The user's own data is a right of its own.
    if (!FContext || FCustomMode || !FContext->GetCache() || !IsSupportCustomDB())
        return;
    FCustomMode = true;
    // The set read before goes: the view shows the catalogue until the new one comes.
    FCustomTreeView->SetCustomTree(nullptr);
    FCustomTree.reset();
    const int token = ++FTreeToken;
    updateCommands();
    FStatus->show();
    FStatus->setText(QString::fromUtf8(SelectTextByLanguage("正在读取用户数据...", "Loading the user data...")));
    FCustomTreeRequestTimes = 1;
    requestUserTree(token);
}

namespace {
std::atomic<int> gUserTreeRequests{0};
}

int TfrmKovraPage::RunningUserTreeRequests() { return gUserTreeRequests.load(); }

// A call on the user-data store, on a thread of its own. The store cannot
// be stopped and may keep the thread for its whole wait: the thread is left
// to finish on its own, holding the context but not the page, and its end
// runs on the main thread, where AThen finds what it needs through weak
// handles; so neither closing the page nor asking again waits for it.
void TfrmKovraPage::RunOnUserStore(TCustomIndictionTreeView::TStoreCall ACall, std::function<void()> AThen) {
    ZrPtr<TZrKovraContext> kovra = TZrKovraContext::Instance(*FContext->GetCache());
    ++gUserTreeRequests;
    std::thread([kovra, ACall = std::move(ACall), AThen = std::move(AThen)]() mutable {
        ACall([&kovra]() -> TZrKovraCustomDataAdapter& { return kovra->CustomDataAdapter(); });
        core::PostToQtLoop(std::move(AThen));
        kovra.reset();
        --gUserTreeRequests;
    }).detach();
}

// The user's tree from the user-data store; a failure is told once and
// asked again twice.
void TfrmKovraPage::requestUserTree(int AToken) {
    struct TAnswer {
        std::shared_ptr<TKovraTree> Tree;
        std::shared_ptr<TZrKovraCustomTree> Own;
        std::string Error;
    };
    auto answer = std::make_shared<TAnswer>();
    const int language = core::format::UILanguageID();
    RunOnUserStore(
        [answer, language](const std::function<TZrKovraCustomDataAdapter&()>& AStore) {
            try {
                answer->Own = AStore().GetUserTree(0);
                if (!answer->Own)
                    throw Exception(SelectTextByLanguage("用户数据服务没有应答", "The user-data store did not answer"));
                answer->Tree = KovraTreeOfUserTree(*answer->Own, language);
            } catch (const std::exception& e) {
                answer->Error = e.what();
            }
        },
        [self = QPointer<TfrmKovraPage>(this), answer, AToken] {
            if (self)
                core::Guarded(self.data(),
                              [&] { self->userTreeArrived(answer->Tree, answer->Own, answer->Error, AToken); });
        });
}

void TfrmKovraPage::userTreeArrived(const std::shared_ptr<TKovraTree>& ATree,
                                    const std::shared_ptr<TZrKovraCustomTree>& AOwn, const std::string& AError,
                                    int AToken) {
    if (ATree && AToken == FTreeToken)
        FCustomTree = AOwn;
    if (!ATree && AToken == FTreeToken) {
        if (FCustomTreeRequestTimes == 1)
            ShowLanguageMessageBoxEx(AError, AError, "云数据管理(Beta)", miInformation, "Cloud Data Management(Beta)");
        kovraPageLog("CustomDataTree Request Error: " + AError);
        if (FCustomTreeRequestTimes < 3) {
            ++FCustomTreeRequestTimes;
            requestUserTree(AToken);
            return;
        }
    }
    showTree(ATree, AError, AToken);
}

void TfrmKovraPage::showTree(std::shared_ptr<TKovraTree> ATree, const std::string& AError, int AToken) {
    if (AToken != FTreeToken)
        return;
    if (!ATree) {
        core::ui::SetOutsideText(
            FStatus, QString::fromUtf8(
                         FCustomMode ? SelectTextByLanguage("用户数据读取失败: ", "The user data failed: ") + AError
                                     : SelectTextByLanguage("指标目录读取失败: ", "The catalogue failed: ") + AError));
        return;
    }
    FStatus->hide();
    FStatus->clear();
    // The binders bind the tree of the current database only.
    SetCurrentDatabaseId(ATree->DBId);
    // The view hidden lets go of its tree; the one shown binds its own. The
    // user tree's rows and actions read the user's set until the view lets
    // go of it, so the set goes after.
    TIndictionTreeView* shown = FCustomMode ? FCustomTreeView : FTreeView;
    TIndictionTreeView* hidden = FCustomMode ? FTreeView : FCustomTreeView;
    hidden->SetKovraTree(nullptr);
    FCustomTreeView->SetCustomTree(FCustomMode ? FCustomTree.get() : nullptr);
    if (!FCustomMode)
        FCustomTree.reset();
    if (FCustomMode) {
        FCustomTreeView->BindAll();
    } else {
        FTreeView->SetKovraTree(std::move(ATree));
        FTreeView->Bind();
        // The bond, futures and securities databases open their first levels.
        if (const int db = FTreeView->KovraTree()->DBId; db == 3 || db == 5 || db == 6)
            FTreeView->ExpandToLevel3();
    }
    if (shown != FShownTreeView) {
        const bool hadFocus = FShownTreeView->hasFocus();
        FShownTreeView->hide();
        FShownTreeView = shown;
        shown->show();
        setFocusProxy(shown);
        if (hadFocus)
            shown->setFocus();
    }
    // The keys go to the catalogue from its first row on, while this page is
    // the one in front.
    if (shown->topLevelItemCount() > 0)
        shown->setCurrentItem(shown->topLevelItem(0));
    const ZrPtr<IZrPage> pages = FContext ? FContext->GetPages() : nullptr;
    const ZrPtr<IZrChildPage> active = pages ? pages->GetActivePage() : nullptr;
    if (active && active->GetPageHandle() == GetPageHandle())
        shown->setFocus();
    updateCommands();
    // Once: what waited for this catalogue (the search's jump to a node).
    if (std::function<void()> then = std::exchange(FOnDBIdChanged, nullptr))
        then();
}

// --- master-page tool buttons and commands ------------------------------------------

std::int32_t TfrmKovraPage::GetToolButtonCount() {
    if (FDBId == kBondDatabase)
        return 3;
    return FDBId == kMiscDatabase ? 0 : 5;
}

PMbToolItem TfrmKovraPage::GetToolButton(std::int32_t AIndex) {
    if (FDBId == kBondDatabase) {
        // The interest item, a separator, the term structure.
        static const int bond[] = {3, 5, 4};
        return &FToolItems[static_cast<std::size_t>(AIndex >= 0 && AIndex < 3 ? bond[AIndex] : 3)];
    }
    static const int databases[] = {0, 5, 1, 5, 2};
    return &FToolItems[static_cast<std::size_t>(AIndex >= 0 && AIndex < 5 ? databases[AIndex] : 0)];
}

int TfrmKovraPage::KovraPageIndex() const { return DataGraphPages()->currentIndex(); }

void TfrmKovraPage::RunKovraAction(const TKovraActionTarget& ATarget) {
    switch (ATarget.Source) {
        case TKovraActionSource::Form:
            switch (ATarget.Index) {
                case faChinaMacro:
                case faChinaIndustry:
                case faOversea:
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
            if (TZrKovraChartWorkSpace* space = CurrentChartSpace())
                if (QAction* a = space->ChartControl()->Action(ATarget.Index))
                    a->trigger();
            break;
        case TKovraActionSource::Grid:
            if (DataGraphPages()->currentIndex() == 0)
                if (QAction* a = FDataView->Action(ATarget.Index))
                    a->trigger();
            break;
        case TKovraActionSource::Frame:
            if (ATarget.Index == fraOpenGraph)
                OpenGraph();
            else
                SaveGraphExecute();
            break;
        case TKovraActionSource::WorkFile:
            // The work-file tree's own action, which calls back to the page
            // for loading, templates and transformations.
            if (ATarget.Index >= 0 && ATarget.Index < kWorkFileActionCount) {
                FWorkFileView->UpdateActions();
                FWorkFileView->Action(ATarget.Index)->trigger();
            }
            break;
        case TKovraActionSource::Custom:
            // The user-data tree's own action, while that tree shows.
            if (FCustomMode)
                if (QAction* a = FCustomTreeView->Action(ATarget.Index)) {
                    FCustomTreeView->UpdateActions();
                    if (a->isEnabled())
                        a->trigger();
                }
            break;
    }
}

bool TfrmKovraPage::KovraActionState(const TKovraActionTarget& ATarget, bool& AEnabled, bool& AVisible) {
    AVisible = true;
    switch (ATarget.Source) {
        case TKovraActionSource::Form:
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
            if (ATarget.Index == waLoadData)
                AEnabled = !WorkFile().empty() && !IsLoadingData();
            return true;
        case TKovraActionSource::Custom: {
            QAction* a = FCustomMode ? FCustomTreeView->Action(ATarget.Index) : nullptr;
            if (a)
                FCustomTreeView->UpdateActions();
            AEnabled = a && a->isEnabled();
            return true;
        }
    }
    return false;
}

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
    if (focus && qobject_cast<const QLineEdit*>(focus) && isAncestorOf(focus))
        return true;
    if (TZrKovraChartWorkSpace* space = CurrentChartSpace())
        return space->ChartControl()->Control().IsEditing();
    return false;
}

void TfrmKovraPage::switchTab() {
    const int next = DataGraphPages()->currentIndex() + 1;
    DataGraphPages()->setCurrentIndex(next < DataGraphPages()->count() ? next : 0);
}

bool TfrmKovraPage::eventFilter(QObject* AWatched, QEvent* AEvent) {
    // The indicator trees take their own keys; Space shows the next page,
    // also from the trees.
    if (AEvent->type() == QEvent::KeyPress &&
        (AWatched == FTreeView || AWatched == FCustomTreeView || AWatched == FWorkFileView)) {
        auto* key = static_cast<QKeyEvent*>(AEvent);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        bool handled = false;
        core::Guarded(this, [&] {
            if (mods == Qt::NoModifier && key->key() == Qt::Key_Space && !IsEditing()) {
                switchTab();
                handled = true;
            }
        });
        if (handled)
            return true;
    }
    return widgets::TfrmChildPageBase::eventFilter(AWatched, AEvent);
}

void TfrmKovraPage::keyPressEvent(QKeyEvent* AEvent) {
    const Qt::KeyboardModifiers mods = AEvent->modifiers() & ~Qt::KeypadModifier;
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
