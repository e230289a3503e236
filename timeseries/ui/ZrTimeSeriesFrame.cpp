/*
 * Runs the time series page: an indicator tree and a stock list on the left edit a query, and a
 * grid and a chart on the right show its answer. The query lives in the grid, and every part
 * reaches it through QueryContext. DownloadData checks the query and starts a request thread;
 * DataResponsed reads an answer into the grid and then has RefreshGraph rebuild or extend the
 * chart. The stock list, the query's securities and the grid's columns share one order, as do the
 * query's rows and the graph tree's nodes, so a change to one has to be made in the others.
 */
#include "timeseries/ui/ZrTimeSeriesFrame.h"
#include "core/ui/ModalSteps.h"
#include "core/ui/QtLoop.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaObject>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "core/format/UILanguage.h"
#include "core/ui/ZrQtBoundary.h"
#include "kovra/chart/uZrKovraGraphTool.h"
#include "kovra/core/ZrKovraContext.h"
#include "kovra/core/ZrKovraProfile.h"
#include "kovra/core/ZrKovraProfileManager.h"
#include "kovra/core/ZrKovraTree.h"
#include "kovra/ui/ZrKovraChartWidget.h"
#include "kovra/ui/ZrKovraPageSettings.h"
#include "kovra/ui/ZrKovraTreeWidget.h"
#include "screener/broker/PelmoResponse.h"
#include "timeseries/core/ZrTimeSeriesChartAdapter.h"
#include "timeseries/core/ZrTimeSeriesGrid.h"
#include "timeseries/core/ZrTimeSeriesLog.h"
#include "timeseries/core/uZrTimeSeriesCommon.h"
#include "timeseries/ui/ZrTimeSeriesGridView.h"
#include "timeseries/ui/ZrTimeSeriesHelp.h"
#include "timeseries/ui/ZrTimeSeriesTreeTools.h"
#include "timeseries/ui/uZrTimeSeriesExport.h"

namespace timeseries {

namespace {

std::string tr2(const char* ACn, const char* AEn) { return PickByLanguage(ACn, AEn); }

// The frame's list boxes and grid share one light colour.
const char* const kFrameListStyle = "background-color: #E6F2F2;";

}  // namespace

// Works with or without a context: without one the default server is used and the user folders
// stay empty. The order matters, since the settings must exist before the chart space, the grid
// and chart before the adapter, and all widgets before the captions are written.
TframeTimeSeries::TframeTimeSeries(IZrContext* AContext, QWidget* AParent, std::string AServer)
    : QWidget(AParent), FContext(AContext), FServer(std::move(AServer)) {
    setObjectName(QStringLiteral("frameTimeSeries"));
    if (FServer.empty())
        FServer = FContext ? GetDataServerAddress(*FContext) : std::string(kDefaultDataServer);
    // The threads' results run through the application's Qt loop, which
    // outlives the frame: a drain arriving later finds its target gone.
    if (QCoreApplication::instance())
        FTarget.setHostExecutor(&core::QtLoopHostPost, QCoreApplication::instance());
    FResponse = std::make_unique<screener::broker::TPelmoResponse>();
    // The first page of the two to open starts from the user's settings.
    FSettings = std::make_unique<kovra::TKovraPageSettings>(
        kovra::TKovraPageSettings::FoldersOf(FContext ? FContext->GetUserID() : std::string()),
        kovra::TKovraPageSettings::TStart::KeepShownSettings, [](const std::string& AText) { TimeSeriesLog(AText); });
    // A warning does not hold up the step that gives it; a question does,
    // and answers No once the frame went.
    Warn = [this](const std::string& AText) {
        // The trailing arguments give the box no follow-up step, and callers such as DownloadData
        // go on to set the focus right after the call.
        core::ui::OpenBox(this, core::ui::BoxKind::Warning, QString::fromStdString(GetAddInCaption()),
                          QString::fromStdString(AText), 0, {});
    };
    Ask = [this](const std::string& AText) {
        // Yes is the only answer that lets DeleteSelectedStock go on, so a question cut short
        // leaves the list as it was.
        return core::ui::AskYesNo(this, QString::fromStdString(GetAddInCaption()), QString::fromStdString(AText));
    };

    // Left: the indicator tree over the stock list.
    FIndicatorPages = new QTabWidget(this);
    FIndicatorPages->setObjectName(QStringLiteral("PCIndiction"));
    auto* treePage = new QWidget(FIndicatorPages);
    auto* treeLayout = new QVBoxLayout(treePage);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    FTreeView = new QTreeWidget(treePage);
    FTreeView->setObjectName(QStringLiteral("IndictorTreeView"));
    FTreeView->setHeaderHidden(true);
    // Several folders and leaves can be chosen together; AddSelectedIndicators sorts out overlaps
    // and order.
    FTreeView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FPinyin = new QLabel(treePage);
    FPinyin->setObjectName(QStringLiteral("pnlSearch"));
    FSearch = new QPushButton(treePage);
    FSearch->setObjectName(QStringLiteral("bnSearch"));
    FAddIndicator = new QPushButton(treePage);
    FAddIndicator->setObjectName(QStringLiteral("BtnAddIndicator"));
    auto* treeBar = new QHBoxLayout;
    treeBar->addWidget(FSearch);
    treeBar->addStretch(1);
    treeBar->addWidget(FAddIndicator);
    treeLayout->addWidget(FTreeView, 1);
    treeLayout->addWidget(FPinyin);
    treeLayout->addLayout(treeBar);
    // The tab gets its text later, from UpdateUILanguage, as do the other captions that depend on
    // the language.
    FIndicatorPages->addTab(treePage, QString());

    auto* stocks = new QWidget(this);
    stocks->setObjectName(QStringLiteral("Panel1"));
    auto* stockLayout = new QVBoxLayout(stocks);
    stockLayout->setContentsMargins(0, 0, 0, 0);
    auto* stockTop = new QHBoxLayout;
    FStockCaption = new QLabel(stocks);
    FStockCaption->setObjectName(QStringLiteral("LBStockList"));
    FMultiStock = new QCheckBox(stocks);
    FMultiStock->setObjectName(QStringLiteral("CBIsMultiStock"));
    stockTop->addWidget(FStockCaption);
    stockTop->addStretch(1);
    stockTop->addWidget(FMultiStock);
    auto* stockMiddle = new QHBoxLayout;
    FStockList = new QListWidget(stocks);
    FStockList->setObjectName(QStringLiteral("LBStock"));
    FStockList->setStyleSheet(QString::fromLatin1(kFrameListStyle));
    auto* moves = new QVBoxLayout;
    FUp = new QPushButton(QStringLiteral("\u25b2"), stocks);
    FUp->setObjectName(QStringLiteral("BtnUp"));
    FDown = new QPushButton(QStringLiteral("\u25bc"), stocks);
    FDown->setObjectName(QStringLiteral("BtnDown"));
    moves->addWidget(FUp);
    moves->addWidget(FDown);
    moves->addStretch(1);
    stockMiddle->addWidget(FStockList, 1);
    stockMiddle->addLayout(moves);
    auto* stockBottom = new QHBoxLayout;
    FSelStock = new QPushButton(stocks);
    FSelStock->setObjectName(QStringLiteral("BtnSelStock"));
    FDelStock = new QPushButton(stocks);
    FDelStock->setObjectName(QStringLiteral("btnDelSecurityId"));
    FClearStock = new QPushButton(stocks);
    FClearStock->setObjectName(QStringLiteral("btnClearSecurityId"));
    FInputCaption = new QLabel(stocks);
    FInputCaption->setObjectName(QStringLiteral("lbInputSec"));
    FCodeEdit = new QLineEdit(stocks);
    FCodeEdit->setObjectName(QStringLiteral("edtCode"));
    FCodeEdit->setMinimumWidth(90);
    for (QWidget* w : std::initializer_list<QWidget*>{FSelStock, FDelStock, FClearStock, FInputCaption, FCodeEdit})
        stockBottom->addWidget(w);
    stockLayout->addLayout(stockTop);
    stockLayout->addLayout(stockMiddle, 1);
    stockLayout->addLayout(stockBottom);

    auto* left = new QSplitter(Qt::Vertical, this);
    left->setObjectName(QStringLiteral("RzSplitter2"));
    left->addWidget(FIndicatorPages);
    left->addWidget(stocks);
    // The factors 63 and 37 share out extra height, so the tree gains more than the stock list
    // when the window grows.
    left->setStretchFactor(0, 63);
    left->setStretchFactor(1, 37);

    // Right: the grid, and the graph with its check tree of rows.
    FPages = new QTabWidget(this);
    FPages->setObjectName(QStringLiteral("PCDataGraph"));
    FPages->setTabPosition(QTabWidget::South);
    FGridView = new TZrTimeSeriesGridView(FPages);
    FGridView->setObjectName(QStringLiteral("TimeSeriesGrid"));
    FPages->addTab(FGridView, QString());
    auto* graphPage = new QWidget(FPages);
    auto* graphLayout = new QHBoxLayout(graphPage);
    graphLayout->setContentsMargins(0, 0, 0, 0);
    // The chart space receives a pointer to the settings' state, so FSettings has to be created
    // before this line.
    FChartSpace = new kovra::TZrKovraChartWorkSpace(&FSettings->State(), nullptr, nullptr, graphPage);
    FChartSpace->setObjectName(QStringLiteral("PLChart"));
    auto* graphSide = new QWidget(graphPage);
    graphSide->setObjectName(QStringLiteral("Panel6"));
    auto* sideLayout = new QVBoxLayout(graphSide);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    FGraphCaption = new QLabel(graphSide);
    FGraphCaption->setObjectName(QStringLiteral("Panel7"));
    FGraphTree = new QTreeWidget(graphSide);
    FGraphTree->setObjectName(QStringLiteral("GraphIndictionTree"));
    FGraphTree->setHeaderHidden(true);
    // The graph tree is a flat list: a node's top-level index is the row index in the query, so
    // nodes must not be nested.
    FGraphTree->setRootIsDecorated(false);
    sideLayout->addWidget(FGraphCaption);
    sideLayout->addWidget(FGraphTree, 1);
    graphSide->setFixedWidth(200);
    graphLayout->addWidget(FChartSpace, 1);
    graphLayout->addWidget(graphSide);
    FPages->addTab(graphPage, QString());

    FSplit = new QSplitter(Qt::Horizontal, this);
    FSplit->setObjectName(QStringLiteral("RzSplitter1"));
    FSplit->setHandleWidth(7);
    FSplit->addWidget(left);
    FSplit->addWidget(FPages);
    FSplit->setStretchFactor(0, 24);
    FSplit->setStretchFactor(1, 76);
    // Sets the starting widths; the stretch factors above govern later resizing.
    FSplit->setSizes({240, 760});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FSplit);

    // The adapter joins this chart to this grid, and the handlers below reach both through it, so
    // it is made before any signal is connected.
    FAdapter = std::make_unique<TZrTimeSeriesChartAdapter>(FChartSpace->ChartControl()->Control(), FGridView->grid());
    FBinder = std::make_unique<kovra::TZrKovraTreeWidgetBinder>(*FTreeView);
    TZrTimeSeriesGrid& grid = FGridView->grid();
    if (FContext)
        grid.WorkFilePath = GetTimeSeriesUserFolder(FContext->GetUserID());
    // The grid asks for data through this hook, which leads to the same checks as a call from the
    // frame; the result of DownloadData is dropped.
    grid.OnDownloadData = [this] { DownloadData(); };
    grid.OnExportData = [this] { ShowTimeSeriesExport(*this, FSettings->State()); };
    // The chart's own "Graph Export..." exports that chart; template tabs take this on.
    FChartSpace->ChartControl()->Control().OnGraphExport = [this](void* AChart) {
        // The hook passes the chart as an untyped pointer, so whoever raises it must pass a
        // TZrKovraChartControl.
        ShowTimeSeriesGraphExport(*this, *static_cast<kovra::TZrKovraChartControl*>(AChart));
    };
    FGridView->OnShowHelp = [this](std::uint32_t ANodeId) {
        // The help window gets a way to make its own HTTP client instead of sharing one. Its node
        // id must be set before it is run.
        auto* help = new TfrmTimeSeriesIndictorHelp(
            FServer, [this] { return CreateHTTPClient(); }, this);
        help->NodeId = ANodeId;
        core::ui::ExecWatched(help);
    };
    SetTemplateFolders(FContext ? GetTimeSeriesUserFolder(FContext->GetUserID()) : std::filesystem::path(),
                       FContext ? GetTimeSeriesUserFolderCn(FContext->GetUserID()) : std::filesystem::path());
    CreateTemplatePages();

    // Wraps a step into a slot without parameters. Qt drops signal arguments that a slot does not
    // take, so the same wrapper serves clicked(bool) and currentRowChanged(int).
    const auto guarded = [this](auto AStep) { return [this, AStep] { core::Guarded(this, AStep); }; };
    connect(FAddIndicator, &QPushButton::clicked, this, guarded([this] { AddSelectedIndicators(); }));
    connect(FTreeView, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* AItem, int) {
        // A folder opens on a double click; only leaves are added.
        const kovra::TKovraTreeNode* node = AItem ? kovra::TZrKovraTreeWidgetItems::NodeOfItem(AItem) : nullptr;
        // Bit 16 of PFlags marks a folder, even one whose children have not been bound yet; the
        // child count catches the rest. The step then adds the whole selection, not just the item
        // clicked.
        if (node && (node->PFlags & 16) == 0 && AItem->childCount() == 0)
            core::Guarded(this, [this] { AddSelectedIndicators(); });
    });
    connect(FSearch, &QPushButton::clicked, this, guarded([this] {
                if (OnSearch)
                    OnSearch();
            }));
    // A label takes no focus by default; it needs this policy to accept it on a click before the
    // pinyin search starts.
    FPinyin->setFocusPolicy(Qt::ClickFocus);
    OnClickOf(*FPinyin, [this] {
        FPinyin->setFocus();
        if (OnPYSearch)
            OnPYSearch();
    });
    connect(FClearStock, &QPushButton::clicked, this, guarded([this] { ClearStocks(); }));
    connect(FDelStock, &QPushButton::clicked, this, guarded([this] { DeleteSelectedStock(); }));
    connect(FUp, &QPushButton::clicked, this, guarded([this] { MoveSelectedStock(-1); }));
    connect(FDown, &QPushButton::clicked, this, guarded([this] { MoveSelectedStock(1); }));
    connect(FSelStock, &QPushButton::clicked, this, guarded([this] {
                if (OnSelectStock)
                    OnSelectStock();
            }));
    // Bound to clicked rather than toggled, so SetMultiStock can put the check mark back without
    // being called again.
    connect(FMultiStock, &QCheckBox::clicked, this,
            [this](bool AChecked) { core::Guarded(this, [&] { SetMultiStock(AChecked); }); });
    // Also fires when code changes the current row, so AddAStock, MoveSelectedStock and others run
    // StockSelected without calling it.
    connect(FStockList, &QListWidget::currentRowChanged, this, guarded([this] { StockSelected(); }));
    connect(FGraphTree, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* AItem, int) { core::Guarded(this, [&] { GraphItemChanged(AItem); }); });
    // Connected after the first pages were added, because the first tab added to a tab widget
    // already raises currentChanged.
    connect(FPages, &QTabWidget::currentChanged, this,
            [this](int AIndex) { core::Guarded(this, [&] { PageChanged(AIndex); }); });

    // Writes the captions, sets FLanguage and starts the first request for the indicator tree, so
    // it needs every widget made above.
    UpdateUILanguage();
    grid.RefreshGrid();
    FGridView->Rebind();
    UpdateMoveButtons();
}

TframeTimeSeries::~TframeTimeSeries() {
    // No result reaches a frame on its way out: the handle goes first, then
    // every transfer stops and every thread is joined.
    FWeak.invalidate();
    // Comes before any member is torn down, since running threads were started with a reference to
    // this frame.
    FThreads.StopAll();
    // The view's items point into the tree, so they are dropped while the tree still exists.
    if (FBinder)
        FBinder->ShowTree(nullptr);
    // The hold on the settings saves the user's as the frame goes; the state
    // stays with the economic database's page while it is open.
}

// Each call makes a new client and hands it to the caller. With a context the client is set up
// from it; without one a plain client is returned.
std::unique_ptr<core::TZrHTTPClientWrapper> TframeTimeSeries::CreateHTTPClient() {
    if (FContext)
        return CreateTimeSeriesHTTPClient(*FContext);
    return std::make_unique<core::TZrHTTPClientWrapper>();
}

// One flag for Chinese (2052) and one for every other language. The lock pairs with
// AdjustCacheLoadedStates and with the reset in UpdateUILanguage.
bool TframeTimeSeries::IsCacheLoaded(int ALanguage) {
    std::lock_guard lock(FLoadedLock);
    return ALanguage == 2052 ? FLoadedChinese : FLoadedEnglish;
}

// Marks one language as loaded; the mark lasts until UpdateUILanguage clears both.
void TframeTimeSeries::AdjustCacheLoadedStates(int ALanguage) {
    std::lock_guard lock(FLoadedLock);
    (ALanguage == 2052 ? FLoadedChinese : FLoadedEnglish) = true;
}

// Passes the language current at the start of the request, so a later language switch needs a
// request of its own.
void TframeTimeSeries::StartRequestTSTree() {
    FThreads.Start(std::make_shared<TTimeSeriesTreeRequest>(*this, FLanguage));
}

// Takes ownership of the tree. A null tree changes nothing, so a failed load leaves the tree shown
// before in use.
void TframeTimeSeries::BindTimeSeriesTree(std::unique_ptr<kovra::TKovraTree> ATree) {
    if (!ATree)
        return;
    // The view's items point into the tree: unbind before it goes.
    FBinder->ShowTree(nullptr);
    // The assignment destroys the old tree, so pointers to its nodes kept from before are invalid
    // from here on.
    FTree = std::move(ATree);
    FBinder->ShowTree(FTree.get());
}

// The grid holds the one query there is. The reference stays tied to the grid, so changes made
// through it are seen there without copying back.
TQueryContext& TframeTimeSeries::QueryContext() { return FGridView->grid().QueryContext(); }
std::string TframeTimeSeries::CurrentCommand() { return FGridView->grid().CMD; }
void TframeTimeSeries::SetCurrentCommand(const std::string& ACommand) { FGridView->grid().CMD = ACommand; }

// Takes an answer over in full or not at all: an empty stream, a reported error, an absent report
// or columns that do not fit leave the grid and the previous response as they were. The last three
// are logged, the empty stream is dropped silently.
void TframeTimeSeries::DataResponsed(const std::string& AStream) {
    if (AStream.empty())
        return;
    // The grid shows the report of the response before: the answer is read
    // into a new one, which replaces it only once the grid took its report.
    auto response = std::make_unique<screener::broker::TPelmoResponse>();
    response->Deserialize(AStream);
    if (response->ResponseHeader.IsSuccess == 0) {
        TimeSeriesLog("Request Data Error:" + response->Information);
        return;
    }
    if (!response->Report) {
        TimeSeriesLog("Request Data Error: A Empry Report");
        return;
    }
    TZrTimeSeriesGrid& grid = FGridView->grid();
    // The grid gets a plain pointer while the response keeps ownership. If it refuses the report,
    // the new response is freed on return and the old one stays in FResponse.
    if (!grid.ReadAReport(response->Report.get())) {
        TimeSeriesLog("Request Data Error: the report's columns do not match the query");
        return;
    }
    // Frees the previous response, which is why it must follow the grid's switch to the new
    // report.
    FResponse = std::move(response);
    // New data discards the user's chart edits: with the mark cleared, RefreshGraph takes the
    // branch that binds the chart anew.
    FAdapter->IsUserEdited = false;
    FGridView->Rebind();
    IsGraphDataDirty = true;
    RefreshGraph();
}

// Returns false when there is no tree or the node is not in it, and then no row is filled either.
// True says that the node was found, not that some row took the record.
bool TframeTimeSeries::StoreNodeProps(std::uint64_t ANodeId, const TTimeSeriesNodeProps& AProps) {
    if (!FTree)
        return false;
    kovra::TKovraTreeNode* node = FTree->FindANode(static_cast<std::uint32_t>(ANodeId));
    if (!node)
        return false;
    // The record (its function layout) goes to the query's indicators of the
    // node that have no function yet; the node itself keeps no copy, only the
    // marks of a leaf whose properties came.
    for (const auto& item : QueryContext().MutableIndicationList())
        if (item->NodeId == ANodeId && item->FProps.Func[0] == 0)
            item->FProps = AProps;
    // Sets bit 1 and clears bit 16, leaving the others alone: 18 becomes 3. With bit 16 gone, a
    // double click and AddNodeToList no longer take the node for a folder.
    node->PFlags = static_cast<std::uint8_t>((node->PFlags | 1) & ~16);
    return true;
}

void TframeTimeSeries::RebindReport() { FGridView->Rebind(); }

// Replaces the query inside the grid from the file and redraws it; data is not requested here.
void TframeTimeSeries::OpenDataTemplate(const std::filesystem::path& APath) {
    FGridView->grid().LoadContextFromFile(APath);
    FGridView->Rebind();
}

void TframeTimeSeries::OpenGraphTemplate(const std::filesystem::path& APath) { OpenGraphTemplateFrom(APath, nullptr); }

// Checks the query in a fixed order and stops at the first gap, so the user gets one warning at a
// time. True means that the request was started; the figures arrive later.
bool TframeTimeSeries::DownloadData() {
    TQueryContext& q = QueryContext();
    const long rows = static_cast<long>(q.IndicationList().size());
    const long periods = static_cast<long>(q.YQTypes().size());
    const long secs = static_cast<long>(q.SecurityItems().size());
    // Securities multiply the size only side by side: 30 rows over 20 periods make 600 values for
    // one security, but 12000 for 20 of them. An empty list makes the product 0, which passes here
    // and is caught by its own check below.
    if (rows * periods * (q.MultiSec() ? secs : 1) > kMaxTimeSeriesValues) {
        Warn(tr2("您要提取的数据超过10000条,请删除部分指标后再进行操作!",
                 "Data requested more than 10000,please delete some series and try again!"));
        return false;
    }
    if (rows == 0) {
        Warn(tr2("请选择需要计算的指标!", "Please select series needed!"));
        // Brings the indicator tree to the front and gives it the focus, as that is where the
        // missing choice is made.
        FIndicatorPages->setCurrentIndex(0);
        FTreeView->setFocus();
        return false;
    }
    if (secs == 0) {
        Warn(tr2("请输入证券代码", "Please input security code"));
        FSelStock->setFocus();
        return false;
    }
    // One security at a time needs a chosen code, and blanks do not count as one. Side by side the
    // code may be empty, as SetMultiStock clears it.
    if (!q.MultiSec() && QString::fromStdString(q.ZelmCode).trimmed().isEmpty()) {
        Warn(tr2("请选择股票!", "Please select a stock!"));
        return false;
    }
    if (periods == 0) {
        Warn(tr2("请选择报告期!", "Please set report periods!"));
        return false;
    }
    FThreads.Start(std::make_shared<TTimeSeriesDataRequest>(*this));
    return true;
}

// Adds the entry to the list and to the query together, so both keep the same index. Returns false
// both when the list is full and when the entry is already there; only the first gives a warning.
bool TframeTimeSeries::AddAStock(const std::string& ASecID) {
    if (FStockList->count() >= kMaxTimeSeriesStocks) {
        Warn(tr2("股票列表所选股票不能超过20个", "The stock list can't exceed 20 stocks."));
        return false;
    }
    const QString entry = QString::fromStdString(ASecID);
    bool added = false;
    if (FStockList->findItems(entry, Qt::MatchExactly).isEmpty()) {
        FStockList->addItem(entry);
        TQueryContext& q = QueryContext();
        TZrSecurityItem& s = q.AddSecurityItem(ASecID);
        // Set before the row becomes current: if the entry carries the same code, the
        // StockSelected raised by setCurrentRow finds nothing to change.
        q.ZelmCode = FieldText(s.SecID);
        q.StockShortName = FieldText(s.ShortName);
        FStockList->setCurrentRow(FStockList->count() - 1);
        added = true;
        FGridView->grid().RefreshGrid();
        FGridView->Rebind();
        // Side by side, a new security adds columns that need figures, so data is requested at
        // once, provided there are indicators.
        if (q.MultiSec() && !q.IndicationList().empty())
            DownloadData();
    }
    UpdateMoveButtons();
    return added;
}

// Makes the current entry the query's security. The code is the text before the first bracket and
// the short name the text inside: "ABC[Name]" gives "ABC" and "Name". Without a current entry the
// query keeps its security.
void TframeTimeSeries::StockSelected() {
    if (const QListWidgetItem* item = FStockList->currentItem()) {
        const std::string text = item->text().toStdString();
        const std::size_t bracket = text.find('[');
        const std::string code = text.substr(0, bracket);
        TQueryContext& q = QueryContext();
        // The same code leaves name and column style alone; MoveSelectedStock clears the code
        // first to get past this test.
        if (code != q.ZelmCode) {
            q.ZelmCode = code;
            // In "ABC[Name]" the bracket is at 3 and the size is 9, so the name has 9 - 3 - 2 = 4
            // characters. The size test covers "ABC[", where that unsigned subtraction would wrap
            // around.
            q.StockShortName = bracket == std::string::npos || text.size() < bracket + 2
                                   ? std::string()
                                   : text.substr(bracket + 1, text.size() - bracket - 2);
            // Side by side, the chosen security's columns stand out.
            if (q.MultiSec()) {
                FGridView->grid().SetColumnFontStyle(q.GetSecurityName(code));
                FGridView->Redraw();
            }
        }
    }
    UpdateMoveButtons();
}

// Without a current entry both buttons stay enabled as long as the list has entries;
// MoveSelectedStock then moves nothing. With one entry that is current, both are disabled.
void TframeTimeSeries::UpdateMoveButtons() {
    const int n = FStockList->count(), at = FStockList->currentRow();
    FUp->setEnabled(n > 0 && (at < 0 || at > 0));
    FDown->setEnabled(n > 0 && (at < 0 || at < n - 1));
}

void TframeTimeSeries::ClearStocks() {
    FStockList->clear();
    // The loop below runs from the last security to the first, so removing one does not shift the
    // indexes still to come. It must run before the query forgets its securities, as it takes
    // their number from there.
    TQueryContext& q = QueryContext();
    // The chart's bindings go with their securities.
    for (int s = static_cast<int>(q.SecurityItems().size()) - 1; s >= 0; --s)
        FAdapter->DeleteOneSecurity(s);
    q.ClearSecurityItems();
    q.ZelmCode.clear();
    q.StockShortName.clear();
    FGridView->grid().RefreshGrid();
    FGridView->Rebind();
    UpdateMoveButtons();
}

// With no entry current the last one is meant, and it becomes current so that the user sees which
// one the question is about.
void TframeTimeSeries::DeleteSelectedStock() {
    if (FStockList->count() == 0)
        return;
    if (FStockList->currentRow() < 0)
        FStockList->setCurrentRow(FStockList->count() - 1);
    const int at = FStockList->currentRow();
    const std::string entry = FStockList->item(at)->text().toStdString();
    const std::string question = tr2("是否删除已选股票:[%s]?", "Delete stock:[%s]?");
    std::string text = question;
    // Only the first placeholder is replaced, and a translation without one is shown as it stands.
    if (const std::size_t p = text.find("%s"); p != std::string::npos)
        text.replace(p, 2, entry);
    if (!Ask(text))
        return;
    // Only that security goes: its chart series and bindings, then its
    // columns, which keeps the other securities' figures on the grid.
    TQueryContext& q = QueryContext();
    TZrTimeSeriesGrid& grid = FGridView->grid();
    const bool multi = q.MultiSec();
    // Decided before anything is removed. Columns can be cut out in place only side by side, with
    // another security remaining and complete data on the grid; otherwise they are rebuilt or need
    // no change.
    const bool inPlace = multi && q.SecurityItems().size() > 1 && grid.CheckGridDataIntegrated();
    // The order matters: chart and grid drop the security while the query still lists it, so that
    // index at means the same in all of them. SecurityRemoved follows once the query is shorter.
    FAdapter->DeleteOneSecurity(at);
    if (inPlace)
        grid.DeleteSecWithoutClear(at);
    q.RemoveSecurityItem(at);
    if (inPlace)
        grid.SecurityRemoved(at);
    delete FStockList->takeItem(at);
    // Cleared after the entry is taken out, because removing the current row can make a neighbour
    // current, and StockSelected would then fill these fields.
    q.ZelmCode.clear();
    q.StockShortName.clear();
    // Side by side without complete data, the columns follow the securities anew.
    if (multi && !inPlace)
        grid.RefreshGrid();
    FGridView->Rebind();
    UpdateMoveButtons();
}

// Swaps the current entry with its neighbour in the list and in the query. Without a current entry
// no swap takes place, but the side by side display is still refreshed.
void TframeTimeSeries::MoveSelectedStock(int ADelta) {
    const int n = FStockList->count(), at = FStockList->currentRow(), to = at + ADelta;
    TQueryContext& q = QueryContext();
    if (at >= 0 && (n < 2 || to < 0 || to >= n))
        return;
    if (at >= 0) {
        QListWidgetItem* item = FStockList->takeItem(at);
        FStockList->insertItem(to, item);
        FStockList->setCurrentRow(to);
        // Taking out and inserting over a distance of one equals an exchange, so list and query
        // stay in the same order.
        q.ExchangeSecurityItems(at, to);
    }
    if (!q.MultiSec()) {
        UpdateMoveButtons();
        return;
    }
    // Every band shows the securities in list order: their columns change
    // places with the figures they hold.
    if (at >= 0) {
        FGridView->grid().ExchangeSecColumns(at, to);
        // The chart was built from the old column order, so it is marked as out of date rather
        // than redrawn here.
        IsGraphDataDirty = true;
    }
    FGridView->Rebind();
    // An empty code makes StockSelected see a change even though the entry is the same, so that
    // the highlighted columns are set again at their new place.
    q.ZelmCode.clear();
    q.StockShortName.clear();
    StockSelected();
}

// Switches between one security and all of them side by side. Turning it on without any stock
// gives a warning and takes the check mark back, leaving the query as it was.
void TframeTimeSeries::SetMultiStock(bool AValue) {
    if (AValue && FStockList->count() == 0) {
        Warn(tr2("请输入证券代码", "Please input security code"));
        FMultiStock->setChecked(false);
        return;
    }
    TQueryContext& q = QueryContext();
    // Set first, because StockSelected below reads it to decide whether columns are to be
    // highlighted.
    q.SetMultiSec(AValue);
    if (AValue) {
        // Side by side no single security is chosen, so the current row, the code and the name are
        // all emptied.
        FStockList->setCurrentRow(-1);
        q.ZelmCode.clear();
        q.StockShortName.clear();
    } else if (FStockList->count() > 0) {
        if (FStockList->currentRow() < 0)
            FStockList->setCurrentRow(0);
        // Called directly because setCurrentRow gives no signal when the row was already current,
        // and the code emptied earlier has to be filled again.
        StockSelected();
    }
    FGridView->grid().RefreshGrid();
    FGridView->Rebind();
}

// Collects the leaves below an item, going down through folders of any depth. An item is added
// once, even if both it and its folder are selected.
void TframeTimeSeries::AddNodeToList(QTreeWidgetItem* AItem, std::vector<QTreeWidgetItem*>& AList) {
    const kovra::TKovraTreeNode* node = kovra::TZrKovraTreeWidgetItems::NodeOfItem(AItem);
    const bool folder = node && (node->PFlags & 16) != 0;
    if (folder || AItem->childCount() > 0) {
        // Opening a folder binds its children.
        if (!AItem->isExpanded())
            AItem->setExpanded(true);
        for (int i = 0; i < AItem->childCount(); ++i)
            AddNodeToList(AItem->child(i), AList);
        return;
    }
    // A leaf at the top level has no parent and is left out.
    if (AItem->parent() && std::find(AList.begin(), AList.end(), AItem) == AList.end())
        AList.push_back(AItem);
}

// Returns the number of leaves passed on to the grid. Collecting comes first because it opens
// folders, and the walk that follows must see the children bound by that.
int TframeTimeSeries::AddSelectedIndicators() {
    std::vector<QTreeWidgetItem*> list;
    for (QTreeWidgetItem* item : FTreeView->selectedItems())
        AddNodeToList(item, list);
    // Rows follow the tree's order, whatever the order of the selection.
    std::vector<std::pair<int, QTreeWidgetItem*>> ordered;
    int index = 0;
    // Goes parent first, then children from top to bottom, so matches are gathered in display
    // order and need no sorting. A std::function is used because the lambda calls itself.
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* AItem) {
        if (std::find(list.begin(), list.end(), AItem) != list.end())
            ordered.emplace_back(index, AItem);
        ++index;
        for (int i = 0; i < AItem->childCount(); ++i)
            walk(AItem->child(i));
    };
    for (int i = 0; i < FTreeView->topLevelItemCount(); ++i)
        walk(FTreeView->topLevelItem(i));
    list.clear();
    for (auto& [i, item] : ordered)
        list.push_back(item);
    AddNodeListToGrid(list);
    return static_cast<int>(list.size());
}

// Adds a row set for each item that has a tree node and skips the others. The rows appear on the
// grid at once, before their properties have been requested.
void TframeTimeSeries::AddNodeListToGrid(const std::vector<QTreeWidgetItem*>& AList) {
    TQueryContext& q = QueryContext();
    std::vector<TTimeSeriesNodeRef> props;
    for (QTreeWidgetItem* item : AList) {
        const kovra::TKovraTreeNode* node = kovra::TZrKovraTreeWidgetItems::NodeOfItem(item);
        if (!node)
            continue;
        const std::string caption = item->text(0).toStdString();
        q.AddSeriesItem(caption, static_cast<std::uint64_t>(node->Id));
        // The size is read after the add, so size - 1 is the last row, the one to rebuild from.
        q.ReBuildIndicationList(static_cast<int>(q.IndicationList().size()) - 1);
        props.push_back({static_cast<std::uint64_t>(node->Id), caption});
    }
    IsGraphDataDirty = true;
    FGridView->grid().RefreshGrid();
    FGridView->Rebind();
    // The list is moved into the thread, which then owns ids and captions and does not depend on
    // the tree items. StoreNodeProps is the method that puts such properties into the rows.
    FThreads.Start(std::make_shared<TZrTimeSeriesPropsThread>(*this, std::move(props)));
}

// The remainder takes the last page back to the first: with 3 pages, index 2 leads to 0.
void TframeTimeSeries::SwitchTab() { FPages->setCurrentIndex((FPages->currentIndex() + 1) % FPages->count()); }

// Builds the label from the row's present unit code, so ChooseUnit calls it again after a change.
// Analysis rows are indented by two blanks under their indicator; growth rates get no unit. A null
// item gives an empty text.
std::string TframeTimeSeries::GetGraphTreeNodeText(const TZrSeriesItem* AItem) const {
    if (!AItem)
        return {};
    const std::string name = FieldText(AItem->Name);
    const TZrSeriesType type = AItem->SeriesType;
    std::string text = type == TZrSeriesType::stOrig
                           ? name
                           : "  " + FGridView->grid().QueryContext().GetIndicationCaptionByType(name, type);
    // Rows in the indicator's own unit show it, an empty one as "()".
    if (type == TZrSeriesType::stOrig || type == TZrSeriesType::stYOY || type == TZrSeriesType::stPOP ||
        type == TZrSeriesType::stFBR) {
        text += '(';
        text += GetUnitCaption(AItem->CoEfficient, FieldText(AItem->FProps.cnUnit), FieldText(AItem->FProps.enUnit));
        text += ')';
    }
    return text;
}

// Clears the dirty mark and restarts the series colours before it checks the data, so the mark is
// gone even when missing or incomplete data ends the call early.
void TframeTimeSeries::RefreshGraph() {
    IsGraphDataDirty = false;
    kovra::SeriesColorIndex = 0;
    TZrTimeSeriesGrid& grid = FGridView->grid();
    if (!grid.CheckHasData() || !grid.CheckGridDataIntegrated())
        return;
    if (FAdapter->IsUserEdited) {
        // The user's chart stays; the rows selected in the grid join it.
        const int fixed = grid.FirstDataRow();
        // Checking an item raises itemChanged, and GraphItemChanged then adds the series; a row
        // already checked raises nothing and is not added twice.
        for (int row : grid.RowSelections())
            if (QTreeWidgetItem* item = FGraphTree->topLevelItem(row - fixed))
                item->setCheckState(0, Qt::Checked);
    } else {
        // The chart is bound anew before the tree is filled, because filling checks items and each
        // check adds a series to that chart.
        FAdapter->BindNew();
        FillGraphIndictionTree();
        if (OnSchemaHint)
            OnSchemaHint(SchemaHint());
    }
    FChartSpace->ChartControl()->RepaintChart();
}

// Makes one node per query row, in the same order, then checks the wanted ones. The first part
// runs muted; the second must not, since the check marks are what put the series on the chart.
void TframeTimeSeries::FillGraphIndictionTree() {
    // Setting flags and check states raises itemChanged, which would otherwise be taken for the
    // user's action.
    FFillingGraphTree = true;
    FGraphTree->clear();
    const auto& rows = QueryContext().IndicationList();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        auto* item = new QTreeWidgetItem(FGraphTree, {QString::fromStdString(GetGraphTreeNodeText(rows[i].get()))});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
    FFillingGraphTree = false;
    // The rows checked before stay checked; else the grid's selected rows,
    // else its current row.
    std::vector<int> checked = FSelectedNodeList;
    // The copy above keeps the rows. The list itself must be empty, or GraphItemChanged would find
    // each row already listed and add no series; it fills the list again as the items are checked.
    FSelectedNodeList.clear();
    const TZrTimeSeriesGrid& grid = FGridView->grid();
    if (checked.empty())
        for (int row : grid.RowSelections())
            checked.push_back(row - grid.FirstDataRow());
    // The clamp turns a selected header row into row 0 and one past the end into the last row. It
    // needs at least one row, which the test before it makes sure of.
    if (checked.empty() && !rows.empty())
        checked.push_back(std::clamp(grid.SelectedRow - grid.FirstDataRow(), 0, static_cast<int>(rows.size()) - 1));
    // A remembered row that no longer exists has no item and drops out here.
    for (int row : checked)
        if (QTreeWidgetItem* item = FGraphTree->topLevelItem(row))
            item->setCheckState(0, Qt::Checked);
}

// Moves a node and renumbers the checked rows so that they still mean the same series. Moving 1 to
// 3 turns the checked rows 1, 2, 3, 4 into 3, 1, 2, 4: the node takes its new place and those it
// passed step back by one. A missing node or a negative target changes nothing.
void TframeTimeSeries::MoveGraphTreeNode(int AFrom, int ATo) {
    QTreeWidgetItem* node = FGraphTree->topLevelItem(AFrom);
    if (!node || ATo < 0)
        return;
    FFillingGraphTree = true;
    FGraphTree->takeTopLevelItem(AFrom);
    // Counted after the node was taken out, so the largest target is the place behind the last
    // remaining node.
    const int to = std::min(ATo, FGraphTree->topLevelItemCount());
    FGraphTree->insertTopLevelItem(to, node);
    FFillingGraphTree = false;
    // The checked rows follow the node and the rows it passed.
    for (int& row : FSelectedNodeList)
        if (row == AFrom)
            row = to;
        else if (AFrom < to && row > AFrom && row <= to)
            --row;
        else if (to < AFrom && row >= to && row < AFrom)
            ++row;
}

// Brings the chart in line with a check mark. itemChanged also comes for a new text, so a series
// is added or removed only when the mark and FSelectedNodeList disagree.
void TframeTimeSeries::GraphItemChanged(QTreeWidgetItem* AItem) {
    if (FFillingGraphTree || !AItem)
        return;
    const int row = FGraphTree->indexOfTopLevelItem(AItem);
    const bool listed = std::find(FSelectedNodeList.begin(), FSelectedNodeList.end(), row) != FSelectedNodeList.end();
    if (AItem->checkState(0) == Qt::Checked && !listed) {
        FAdapter->AddOneNodeToChart(row, FAdapter->FindLeastSeriesChart());
        FSelectedNodeList.push_back(row);
    } else if (AItem->checkState(0) == Qt::Unchecked && listed) {
        // The row leaves the list before its series is removed, so the list matches the check
        // marks from then on.
        std::erase(FSelectedNodeList, row);
        FAdapter->DeleteOneSeries(row);
    }
    FChartSpace->ChartControl()->update();
}

// Rewrites the captions and asks for the tree again, since its names depend on the language. The
// constructor uses it for the first fill as well, so it must work before any tree has arrived.
void TframeTimeSeries::UpdateUILanguage() {
    // Set first, because the pinyin label's visibility and the tree request below both depend on
    // it.
    FLanguage = core::format::IsChineseUILanguage() ? 2052 : 1033;
    FIndicatorPages->setTabText(0, QString::fromStdString(tr2("待选指标", "Series")));
    FGraphCaption->setText(QString::fromStdString(tr2("待选指标", "Series")));
    FStockCaption->setText(QString::fromStdString(tr2("股票列表", "Stock")));
    FMultiStock->setText(QString::fromStdString(tr2("多股票同列", "Multiply")));
    FSelStock->setText(QString::fromStdString(tr2("选择股票", "Select...")));
    FDelStock->setText(QString::fromStdString(tr2("删除", "Delete")));
    FClearStock->setText(QString::fromStdString(tr2("清空", "Clear")));
    FInputCaption->setText(QString::fromStdString(tr2("输入证券代码", "Security code")));
    FPages->setTabText(0, QString::fromStdString(tr2("数据", "Data")));
    FPages->setTabText(1, QString::fromStdString(tr2("图形", "Graph")));
    FSearch->setText(QString::fromStdString(tr2("搜索指标", "Search...")));
    FAddIndicator->setText(QString::fromStdString(tr2("增加指标 >>", "Add Series >>")));
    FPinyin->setText(QString::fromStdString("  <按拼音查找指标>"));
    // The pinyin search serves Chinese names only.
    FPinyin->setVisible(FLanguage == 2052);
    {
        // Both marks are cleared, so either language counts as not loaded until
        // AdjustCacheLoadedStates is called again. The inner block releases the lock before the
        // slower steps that follow.
        std::lock_guard lock(FLoadedLock);
        FLoadedChinese = FLoadedEnglish = false;
    }
    UpdateTemplateCaptions();
    FGridView->grid().UpdateUILanguage();
    StartRequestTSTree();
}

// Finds a node by id, selects it and scrolls to it. Despite the name it adds no row to the query.
// Null comes back when no tree has arrived or no item was selected.
QTreeWidgetItem* TframeTimeSeries::AddIndicationByIndex(std::int64_t AId) {
    if (!FTree)
        return nullptr;
    // Folders bind their children when opened, so the path is expanded first; otherwise the item
    // searched for might not exist in the view yet.
    ExpandTreeNodes(*FTreeView, GetTreeNodePath(*FTree, AId));
    QTreeWidgetItem* item = SelectTreeNodeById(*FTreeView, AId);
    if (item)
        FTreeView->scrollToItem(item);
    return item;
}

}  // namespace timeseries
