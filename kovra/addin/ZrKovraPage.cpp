#include "kovra/addin/ZrKovraPage.h"

#include <QAction>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMetaObject>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

#include "core/contracts/ICache.h"
#include "core/contracts/IMasterPage.h"
#include "core/contracts/IPage.h"
#include "core/contracts/ZrExceptions.h"
#include "core/format/UILanguage.h"
#include "core/format/ZrFormat.h"
#include "core/httpclient/ZrHTTPClientWrapper.h"
#include "core/ui/ZrQtBoundary.h"
#include "core/url/ServerAddress.h"
#include "kovra/calc/ZrKovraDataRequest.h"
#include "kovra/calc/uZrKovraSeriesCalc.h"
#include "kovra/core/ZrKovraCommon.h"
#include "kovra/core/ZrKovraContext.h"
#include "kovra/core/ZrKovraDates.h"
#include "kovra/core/ZrKovraLog.h"
#include "kovra/core/ZrKovraTree.h"
#include "kovra/core/uZrKovraCustomCommon.h"
#include "kovra/core/uZrKovraNimraDataAdapter.h"
#include "kovra/ui/ZrKovraChartWidget.h"
#include "kovra/ui/ZrKovraDataGrid.h"
#include "kovra/ui/ZrKovraTreeWidget.h"
#include "kovra/ui/ZrKovraUi.h"
#include "kovra/ui/ZrKovraWorkFileTree.h"
#include "platform/file/AtomicFile.h"
#include "platform/text/Text.h"

namespace kovra {

namespace {

// Tree files of a catalogue stay below this size (160,000 nodes).
constexpr std::size_t kMaxTreeFile = std::size_t{64} << 20;

void logLine(const std::string& AText) { TZrKovraLog::CreateLog().AddOneLog(AText); }

}  // namespace

TfrmKovraPage::TfrmKovraPage(IZrContext* AContext, QWidget* AParent)
    : widgets::TfrmChildPageBase(AParent), FContext(AContext) {
    setObjectName(QStringLiteral("frmKovraPage"));
    SetPageCaption(SelectTextByLanguage("经济数据库(Kovra)", "Economic Database(Kovra)"));
    SetFormFontByLanguage(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FStatus = new QLabel(this);
    FStatus->setObjectName(QStringLiteral("lblKovraStatus"));
    FTreeView = new QTreeWidget(this);
    FTreeView->setObjectName(QStringLiteral("tvKovraIndicators"));
    FTreeView->setHeaderHidden(true);
    auto* data = new QWidget(this);
    auto* dataLayout = new QVBoxLayout(data);
    dataLayout->setContentsMargins(0, 0, 0, 0);
    FSeriesTitle = new QLabel(data);
    FSeriesTitle->setObjectName(QStringLiteral("lblKovraSeries"));
    FDataView = new TZrKovraDataGrid(data);
    // The latest first, as a reader of a history looks for it; the series
    // stand on their days, so the days without a value stay hidden.
    FDataView->Model().SortMode = TZrKovraSortMode::smDesc;
    FDataView->Model().IsHideBlank = true;
    FChartState = std::make_unique<TZrKovraState>();
    // The graph tool bar: chart types, axes, marks, display toggles and the
    // drawing tools, each button bound to the current chart's action of
    // its index; -1 separates groups.
    FGraphBar = new QToolBar(data);
    FGraphBar->setObjectName(QStringLiteral("tbKovraGraph"));
    for (int i : {26, 27, 29, 28, -1, 32, 35, -1, 41, 42, -1, 30, 31, 34, 33,
                  -1, 8,  9,  10, 11, 12, 13, 14, 15, 43, 44, 16, 17, 18, 19}) {
        if (i < 0) {
            FGraphBar->addSeparator();
            continue;
        }
        auto* button = new QToolButton(FGraphBar);
        button->setObjectName(QStringLiteral("btnKovraGraph%1").arg(i));
        button->setAutoRaise(true);
        FGraphBar->addWidget(button);
        FGraphButtons.emplace_back(button, i);
    }
    FPages = new QTabWidget(data);
    FPages->setObjectName(QStringLiteral("pcKovraDataGraph"));
    FPages->setTabPosition(QTabWidget::South);
    auto* dataPage = new QWidget(FPages);
    auto* dataPageLayout = new QVBoxLayout(dataPage);
    dataPageLayout->setContentsMargins(0, 0, 0, 0);
    FDataView->setParent(dataPage);
    FStatistics = new QLabel(dataPage);
    FStatistics->setObjectName(QStringLiteral("lblKovraStatistics"));
    FStatistics->hide();
    dataPageLayout->addWidget(FDataView, 1);
    dataPageLayout->addWidget(FStatistics);
    FDataView->OnStatisticsChanged = [this] {
        FStatistics->setText(
            QString::fromStdString(FDataView->StatisticsDescription() + "\n" + FDataView->StatisticsText()));
    };
    // The grid's actions that reach the page: the graph page and the
    // statistics panel.
    FDataView->OnHostAction = [this](int AIndex) {
        if (AIndex == 9) {
            FPages->setCurrentIndex(1);
        } else if (AIndex == 10) {
            FDataView->StatisticsShown = !FDataView->StatisticsShown;
            FStatistics->setVisible(FDataView->StatisticsShown);
            FDataView->UpdateActions();
        }
    };
    FPages->addTab(dataPage, QString::fromUtf8(SelectTextByLanguage("数据", "Data")));
    FChartSpace = new TZrKovraChartWorkSpace(FChartState.get(), nullptr, nullptr, FPages);
    wireChart(*FChartSpace);
    FPages->addTab(FChartSpace, QString::fromUtf8(SelectTextByLanguage("图形", "Graph")));
    connect(FPages, &QTabWidget::currentChanged, this,
            [this](int AIndex) { core::Guarded(this, [&] { pageChanged(AIndex); }); });
    pageChanged(0);
    FWorkFileView = new TWorkFileTreeView(data);
    FWorkFileView->hide();
    // Load Data: the selected indicator's observations (the first one's
    // when none is selected), as a choice in the catalogue loads them.
    FWorkFileView->OnLoadData = [this] {
        TKovraWorkFileModel& model = FWorkFileView->Model();
        const TZrKovraWorkfileSeries* series = model.FirstSelectedSeries();
        for (TKovraWorkFileNode* n : model.Nodes())
            if (!series && TKovraWorkFileModel::IsUsable(n->Data))
                series = n->Data;
        if (!series || !FTree)
            return;
        LoadData(FTree->FindANode(static_cast<std::uint32_t>(series->POrigSeriesInfo->Id)));
    };
    // Loading is for the data page.
    FWorkFileView->IsLoadPossible = [this] { return FPages->currentIndex() == 0; };
    dataLayout->addWidget(FSeriesTitle);
    dataLayout->addWidget(FWorkFileView, 1);
    dataLayout->addWidget(FGraphBar);
    dataLayout->addWidget(FPages, 3);
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(FTreeView);
    split->addWidget(data);
    // The catalogue takes 28 per cent, the data and graphs the rest.
    split->setStretchFactor(0, 28);
    split->setStretchFactor(1, 72);
    split->setSizes({280, 720});
    layout->addWidget(FStatus);
    layout->addWidget(split, 1);
    FBinder = std::make_unique<TZrKovraTreeWidgetBinder>(*FTreeView);
    connect(FTreeView, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* AItem) {
        core::Guarded(this, [&] { LoadData(TZrKovraTreeWidgetItems::NodeOfItem(AItem)); });
    });
    auto* addToWorkFile = new QAction(FTreeView);
    addToWorkFile->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    addToWorkFile->setShortcutContext(Qt::WidgetShortcut);
    FTreeView->addAction(addToWorkFile);
    connect(addToWorkFile, &QAction::triggered, this,
            [this] { core::Guarded(this, [&] { AddIndicationsToWorkFile(); }); });
    // Whoever gives the page the keys (its activation, a click on it) gives
    // them to the catalogue, whichever comes first, the tree or the focus.
    setFocusProxy(FTreeView);
}

TfrmKovraPage::~TfrmKovraPage() {
    FExiting = true;
    {
        std::lock_guard lock(FClientLock);
        if (FClient)
            FClient->Stop();
    }
    if (FWorker.joinable())
        FWorker.join();
    if (FUserWorker.joinable())
        FUserWorker.join();
    stopDataRequest();
    // The view's items point into the tree: unbind before it goes.
    FBinder->ShowTree(nullptr);
}

std::string TfrmKovraPage::StatusText() const { return FStatus->text().toStdString(); }

void TfrmKovraPage::LoadCatalogue() {
    if (FCustomMode) {
        FCustomMode = false;
        ++FTreeToken;
        if (FCatalogue)
            showTree(FCatalogue, "", FTreeToken);
    }
    if (FStarted || !FContext)
        return;
    FStarted = true;
    FStatus->setText(QString::fromUtf8(SelectTextByLanguage("正在读取指标目录...", "Loading the catalogue...")));
    const int language = core::format::UILanguageID();
    const std::filesystem::path file = TKovraTree::GetFileName(GetKovraEtcFolder(), kChinaMacroDatabase, language);
    // Made here, on the main thread: the client reads the application context.
    std::string url = core::url::UrlOnAddress(
        GetKovraServerAddress(*FContext),
        "/KovraTreeServerWeb/KovraTreeHandler2.aspx?name=" + std::to_string(kChinaMacroDatabase) +
            (language == 2052 ? "&lan=c" : "&lan=e"));
    std::unique_ptr<core::TZrHTTPClientWrapper> client = CreateKovraHTTPClient(*FContext);
    FWorker = std::thread([this, url = std::move(url), client = std::move(client), file, language]() mutable {
        fetch(std::move(url), std::move(client), file, language);
    });
}

namespace {

std::shared_ptr<TKovraTree> readTree(const std::string& ABytes, int ALanguage) {
    std::shared_ptr<TKovraTree> tree(LoadKovraTreeFromStream(ABytes, 0));
    tree->DBId = TfrmKovraPage::kChinaMacroDatabase;
    tree->Language = ALanguage;
    return tree;
}

}  // namespace

// On the worker: the cached file, or else (none, or one that does not read)
// the server's archive, which is then cached; the tree or the failure goes
// to the page on its thread.
void TfrmKovraPage::fetch(std::string AUrl, std::unique_ptr<core::TZrHTTPClientWrapper> AClient,
                          std::filesystem::path AFile, int ALanguage) {
    std::shared_ptr<TKovraTree> tree;
    std::string error;
    if (std::filesystem::exists(AFile)) {
        try {
            std::optional<std::string> cached = platform::file::readFile(AFile, kMaxTreeFile);
            if (!cached)
                throw EReadError("cannot read " + AFile.string());
            tree = readTree(*cached, ALanguage);
        } catch (const std::exception& e) {
            logLine(core::format::Format("Load KovraTree file failure, Exception : %s", {std::string(e.what())}));
        }
    }
    if (!tree) {
        {
            std::lock_guard lock(FClientLock);
            FClient = AClient.get();
        }
        std::string archive;
        try {
            if (!FExiting)
                AClient->Get(AUrl, archive);
        } catch (const std::exception& e) {
            error = e.what();
            logLine(core::format::Format("Request KovraTree data failure, Exception : %s", {error}));
        }
        {
            std::lock_guard lock(FClientLock);
            FClient = nullptr;
        }
        if (error.empty() && archive.empty()) {
            error = "Return zero AStream Size";
            logLine(error);
        }
        if (error.empty()) {
            try {
                const std::string bytes = UnZipStreamFirstEntry(archive);
                tree = readTree(bytes, ALanguage);
                // Only a tree that reads is kept as the cache.
                platform::file::writeFileAtomic(AFile, {bytes});
            } catch (const std::exception& e) {
                error = e.what();
                tree.reset();
                logLine(core::format::Format("HandleResponseStream failure, Exception : %s", {error}));
            }
        }
    }
    if (FExiting)
        return;
    QMetaObject::invokeMethod(
        this,
        [this, tree = std::move(tree), error] {
            core::Guarded(this, [&] {
                if (tree)
                    FCatalogue = tree;
                if (!FCustomMode)
                    showTree(tree, error, FTreeToken);
            });
        },
        Qt::QueuedConnection);
}

void TfrmKovraPage::ShowCustomData() {
    if (!FContext || FCustomMode)
        return;
    const ZrPtr<IZrCache> cache = FContext->GetCache();
    if (!cache)
        return;
    FCustomMode = true;
    const int token = ++FTreeToken;
    FStatus->show();
    FStatus->setText(QString::fromUtf8(SelectTextByLanguage("正在读取用户数据...", "Loading the user data...")));
    if (FUserWorker.joinable())
        FUserWorker.join();
    ZrPtr<TZrKovraContext> kovra = TZrKovraContext::Instance(*cache);
    const int language = core::format::UILanguageID();
    FUserWorker = std::thread([this, kovra, language, token] {
        std::shared_ptr<TKovraTree> tree;
        std::string error;
        try {
            // The store's answers may take their time: this is the user-data thread.
            std::unique_ptr<TZrKovraCustomTree> own = kovra->CustomDataAdapter().GetUserTree(0);
            if (!own)
                throw Exception(SelectTextByLanguage("用户数据服务没有应答", "The user-data store did not answer"));
            tree = KovraTreeOfUserTree(*own, language);
        } catch (const std::exception& e) {
            error = e.what();
            logLine(core::format::Format("User Data Tree request failure, Exception : %s", {error}));
        }
        if (FExiting)
            return;
        QMetaObject::invokeMethod(
            this,
            [this, tree = std::move(tree), error, token] {
                core::Guarded(this, [&] { showTree(tree, error, token); });
            },
            Qt::QueuedConnection);
    });
}

void TfrmKovraPage::showTree(std::shared_ptr<TKovraTree> ATree, const std::string& AError, int AToken) {
    if (AToken != FTreeToken)
        return;
    if (!ATree) {
        FStatus->setText(QString::fromUtf8(
            FCustomMode ? SelectTextByLanguage("用户数据读取失败: ", "The user data failed: ") + AError
                        : SelectTextByLanguage("指标目录读取失败: ", "The catalogue failed: ") + AError));
        return;
    }
    FStatus->hide();
    // The request in flight marks nodes of the tree that goes.
    stopDataRequest();
    FBinder->ShowTree(nullptr);
    FTree = std::move(ATree);
    SetCurrentDatabaseId(FTree->DBId);
    FBinder->ShowTree(FTree.get());
    // The keys go to the catalogue from its first row on, while this page is
    // the one in front.
    if (FTreeView->topLevelItemCount() > 0)
        FTreeView->setCurrentItem(FTreeView->topLevelItem(0));
    const ZrPtr<IZrPage> pages = FContext ? FContext->GetPages() : nullptr;
    const ZrPtr<IZrChildPage> active = pages ? pages->GetActivePage() : nullptr;
    if (active && active->GetPageHandle() == GetPageHandle())
        FTreeView->setFocus();
}

// --- the work file ----------------------------------------------------------------

void TfrmKovraPage::AddIndicationsToWorkFile() {
    if (!FTree)
        return;
    TKovraWorkFileModel& model = FWorkFileView->Model();
    const auto depthOf = [this](const TKovraTreeNode* ANode) {
        int depth = 0;
        // Parent ids that run in a circle end at 64 levels.
        for (const TKovraTreeNode* n = ANode; n && n->ParentId != 0 && depth < 64; ++depth)
            n = FTree->FindANode(static_cast<std::uint32_t>(n->ParentId));
        return depth;
    };
    for (QTreeWidgetItem* item : FTreeView->selectedItems()) {
        const TKovraTreeNode* node = TZrKovraTreeWidgetItems::NodeOfItem(item);
        if (!node)
            continue;
        TKovraWorkFileModel::TIndication indication;
        indication.Id = node->Id;
        indication.Flags = node->PFlags;
        indication.Text = TKovraUtil::GetNodeName(*FTree, node);
        indication.Depth = depthOf(node);
        indication.ParentId = node->ParentId;
        indication.OwnerId = FTree->DBId == kUserDataDBId ? FTree->OwnerID : 0;
        indication.DBId = FTree->DBId;
        // The catalogue carries no frequencies: each observation stands on
        // its day, as the data page shows them.
        TKovraTreeNodeProps4 props{};
        props.TimeFrequency = static_cast<std::uint8_t>(TZrKovraFreqType::ftEveryday);
        props.DataFormat = static_cast<std::uint8_t>(TZrKovraDataFormatType::dftGeneral);
        if (node->PProps) {
            props.BeginDate = node->PProps->BeginDate;
            props.EndDate = node->PProps->EndDate;
        }
        SetFieldText(props.Description,
                     platform::text::utf8ToCp936(platform::text::truncateCp936(indication.Text, 200)));
        indication.Props = (node->PFlags & 0x10) != 0 ? nullptr : &props;
        model.AddANode(indication);
    }
    FWorkFileView->Refresh();
    FWorkFileView->setVisible(!model.IsEmpty());
}

// --- the observations of a chosen indicator --------------------------------------

std::string TfrmKovraPage::SeriesText() const { return FSeriesTitle->text().toStdString(); }

void TfrmKovraPage::stopDataRequest() {
    if (!FDataWorker.joinable())
        return;
    FDataRequest->Stop();
    FDataWorker.join();
}

void TfrmKovraPage::LoadData(const TKovraTreeNode* ANode) {
    if (!ANode || !FTree || !FContext || (ANode->PFlags & 0x10) != 0)
        return;
    stopDataRequest();
    FSeriesName = TKovraUtil::GetNodeName(*FTree, ANode);
    auto series = std::make_unique<TZrKovraWorkfileSeries>();
    TZrKovraSeriesInfo5& info = series->SeriesInfo();
    info.DBId = static_cast<std::uint8_t>(FTree->DBId);
    info.Id = ANode->Id;
    // The user's own series come from the user-data store.
    if (FTree->DBId == kUserDataDBId)
        info.OwnerId = FTree->OwnerID;
    const std::string name = platform::text::utf8ToCp936(platform::text::truncateCp936(FSeriesName, 200));
    std::memcpy(info.Description, name.data(), std::min(name.size(), sizeof info.Description - 1));
    std::memcpy(info.Props.Description, info.Description, sizeof info.Props.Description);
    // The catalogue carries no frequencies (they come with the node
    // properties the workspace fetches): each observation stands on its day.
    info.Props.TimeFrequency = static_cast<std::uint8_t>(TZrKovraFreqType::ftEveryday);
    // Values show as they come, without fixed decimals.
    info.Props.DataFormat = static_cast<std::uint8_t>(TZrKovraDataFormatType::dftGeneral);
    FDataView->Model().ClearSeriesList();
    FDataView->Bind(true);
    FSeries = std::move(series);
    // Made here, on the main thread: the client reads the application context.
    FDataRequest = std::make_unique<TZrKovraDataRequestAdapter>(*FContext);
    FDataRequest->SeriesList = {FSeries.get()};
    FDataRequest->Tree = FTree.get();
    const int token = ++FDataToken;
    FSeriesTitle->setText(
        QString::fromUtf8(FSeriesName + SelectTextByLanguage(" 正在读取数据...", " Loading the data...")));
    TZrKovraDataRequestAdapter* request = FDataRequest.get();
    FDataWorker = std::thread([this, request, token] {
        request->RequestServerData();
        if (FExiting)
            return;
        QMetaObject::invokeMethod(
            this, [this, token] { core::Guarded(this, [&] { showData(token); }); }, Qt::QueuedConnection);
    });
}

void TfrmKovraPage::showData(int AToken) {
    if (AToken != FDataToken || !FSeries)
        return;
    const int code = FDataRequest->Header().Code;
    const auto& values = FSeries->Values;
    if (code != TZrKovraDataRequestAdapter::kCodeSuccess) {
        FSeriesTitle->setText(QString::fromUtf8(
            FSeriesName + SelectTextByLanguage(" 数据读取失败 (", " The data failed (") + std::to_string(code) + ")"));
        return;
    }
    FSeriesTitle->setText(
        QString::fromUtf8(FSeriesName + core::format::Format(SelectTextByLanguage(" %d个观测值", " %d observations"),
                                                             {static_cast<int>(values.size())})));
    FDataView->Model().SeriesList = {FSeries.get()};
    FDataView->Bind(true);
    showChart();
}

void TfrmKovraPage::OpenGraph() {
    const std::filesystem::path folder = GetKovraUserFolder(FContext ? FContext->GetUserID() : std::string());
    std::filesystem::path file;
    if (ChooseGraphFile)
        file = ChooseGraphFile(folder);
    else
        file = QFileDialog::getOpenFileName(
                   this, QString::fromUtf8(SelectTextByLanguage("打开图形", "Open Graph")),
                   QString::fromStdString(folder.string()),
                   QString::fromUtf8(SelectTextByLanguage("图形文件 (*.qgt)", "Graph files (*.qgt)")), nullptr,
                   QFileDialog::DontUseNativeDialog)
                   .toStdString();
    if (!file.empty())
        OpenGraphFile(std::filesystem::u8path(file.string()));
}

bool TfrmKovraPage::OpenGraphFile(const std::filesystem::path& AFileName) {
    const std::string name = AFileName.stem().string();
    // A file shown already: its page comes to the front.
    for (const TUserGraphBinder& b : FGraphBinders)
        if (b.FileName == AFileName) {
            FPages->setCurrentWidget(b.ChartWS);
            return true;
        }
    auto space = std::make_unique<TZrKovraChartWorkSpace>(FChartState.get(), nullptr, nullptr);
    TZrKovraChartControlWidget& widget = *space->ChartControl();
    TZrKovraChartControl& control = widget.Control();
    control.Logger = [](const std::string& s) { logLine(s); };
    bool loaded = false;
    try {
        loaded = control.LoadFromFile(AFileName);
    } catch (const EReadError& e) {
        logLine(std::string("Read Graph Error:") + e.what());
    }
    if (!loaded) {
        FSeriesTitle->setText(QString::fromUtf8(name + SelectTextByLanguage(" 无法打开", " cannot be opened")));
        return false;
    }
    control.SetIsGraphDirty(false);
    TZrKovraChartWorkSpace* page = space.release();
    wireChart(*page);
    // Its own "Close Graph" closes the page, after the action has run.
    control.OnClosePage = [this, page](void*) {
        QMetaObject::invokeMethod(
            this, [this, page] { core::Guarded(this, [&] { closeGraphPage(page); }); }, Qt::QueuedConnection);
    };
    FGraphBinders.push_back({page, AFileName});
    FPages->addTab(page, QString::fromUtf8(name));
    page->SetIsShowSeriesBar(true);
    page->SeriesBar()->UpdateSeriesListBox();
    control.UpdateActions();
    widget.SyncActions();
    FPages->setCurrentWidget(page);
    widget.RepaintChart();
    return true;
}

TZrKovraChartWorkSpace* TfrmKovraPage::ChartSpaceOfPage(int AIndex) const {
    if (AIndex == 1)
        return FChartSpace;
    for (const TUserGraphBinder& b : FGraphBinders)
        if (FPages->indexOf(b.ChartWS) == AIndex)
            return b.ChartWS;
    return nullptr;
}

TZrKovraChartWorkSpace* TfrmKovraPage::CurrentChartSpace() const { return ChartSpaceOfPage(FPages->currentIndex()); }

QToolButton* TfrmKovraPage::GraphButton(int AIndex) const {
    for (const auto& [button, index] : FGraphButtons)
        if (index == AIndex)
            return button;
    return nullptr;
}

namespace {

// The graph tool bar's button of each drawing tool.
int toolAction(TZrKovraToolBoxType AType) {
    using T = TZrKovraToolBoxType;
    switch (AType) {
        case T::osText:
            return 10;
        case T::osTextArrow:
            return 11;
        case T::osLine:
            return 12;
        case T::osArrow:
            return 13;
        case T::osEmptyBox:
            return 14;
        case T::osFilledBox:
            return 15;
        case T::osNone:
            return 8;
        case T::osErase:
            return 9;
        case T::osHorArea:
            return 17;
        case T::osVerArea:
            return 16;
        case T::osHorLine:
            return 19;
        case T::osVerLine:
            return 18;
        case T::osEmptyEllipse:
            return 43;
        case T::osFilledEllipse:
            return 44;
    }
    return -1;
}

bool isToolAction(int AIndex) { return (AIndex >= 8 && AIndex <= 19) || AIndex == 43 || AIndex == 44; }

}  // namespace

void TfrmKovraPage::wireChart(TZrKovraChartWorkSpace& ASpace) {
    TZrKovraChartControlWidget* widget = ASpace.ChartControl();
    // Typing into a text object is no short-cut for the smart input.
    widget->OnTextEditing = [this](bool AEditing) {
        if (const ZrPtr<IZrMasterPage> master = FContext ? FContext->GetActiveMasterPage() : nullptr)
            master->SetIsCaptureKeyEvent(!AEditing);
    };
    // The current tool's button is the pressed one.
    for (int i = 0; i < kKovraActionCount; ++i)
        if (isToolAction(i))
            widget->Action(i)->setCheckable(true);
    const auto pressTool = [widget] {
        const int pressed = toolAction(widget->Control().ToolBoxType());
        for (int i = 0; i < kKovraActionCount; ++i)
            if (isToolAction(i))
                widget->Action(i)->setChecked(i == pressed);
    };
    widget->Control().OnToolBoxTypeChange = [pressTool](void*) { pressTool(); };
    pressTool();
    // The tools need a shown series: the bar follows the series bar's checks.
    ASpace.SetIsShowSeriesBar(true);
    ASpace.SeriesBar()->OnListBoxCheckChanged = [this, space = &ASpace] {
        if (CurrentChartSpace() == space)
            FGraphBar->setEnabled(space->ChartControl()->Control().Chart->GetSeriesCount(true) > 0);
    };
    widget->Control().UpdateActions();
    widget->SyncActions();
}

void TfrmKovraPage::bindGraphButtons(TZrKovraChartWorkSpace* ASpace) {
    for (const auto& [button, index] : FGraphButtons) {
        QAction* action = ASpace ? ASpace->ChartControl()->Action(index) : nullptr;
        // A button keeps one action: the one of the chart it now serves.
        for (QAction* old : button->actions())
            button->removeAction(old);
        if (action)
            button->setDefaultAction(action);
    }
}

void TfrmKovraPage::pageChanged(int AIndex) {
    TZrKovraChartWorkSpace* space = ChartSpaceOfPage(AIndex);
    // The data page has no graph tools.
    FGraphBar->setVisible(space != nullptr);
    if (!space)
        return;
    TZrKovraChartControlWidget& widget = *space->ChartControl();
    widget.Control().UpdateActions();
    widget.SyncActions();
    bindGraphButtons(space);
    FGraphBar->setEnabled(widget.Control().Chart->GetSeriesCount(true) > 0);
}

void TfrmKovraPage::closeGraphPage(const TZrKovraChartWorkSpace* ASpace) {
    const auto it = std::find_if(FGraphBinders.begin(), FGraphBinders.end(),
                                 [ASpace](const TUserGraphBinder& b) { return b.ChartWS == ASpace; });
    if (it == FGraphBinders.end())
        return;
    const int index = FPages->indexOf(it->ChartWS);
    TZrKovraChartWorkSpace* space = it->ChartWS;
    FGraphBinders.erase(it);
    // The page before the closed one comes to the front.
    FPages->setCurrentIndex(std::max(0, index - 1));
    FPages->removeTab(index);
    bindGraphButtons(CurrentChartSpace());
    delete space;
}

void TfrmKovraPage::showChart() {
    TZrKovraChartControlWidget& widget = *FChartSpace->ChartControl();
    TZrKovraChartControl& control = widget.Control();
    control.FinishEditting();
    control.Initialize();
    for (auto& sc : control.Chart->SubCharts)
        sc->ClearSeries();
    control.Chart->LegendInfo->Visible = true;
    SeriesColorIndex = 0;
    auto series = std::make_unique<TZrKovraSeries>();
    series->SetSeriesType(TZrKovraSeriesType::stLine);
    series->Caption = FSeriesName;
    series->Frequency = static_cast<TZrKovraFreqType>(FSeries->Props()->TimeFrequency);
    series->Color = GetNextSeriesColor();
    series->MarkerColor = series->Color;
    series->Datas.assign(FSeries->Values.begin(), FSeries->Values.end());
    control.Chart->TopChart()->AddSeries(std::move(series));
    control.Chart->PrepareSeries();
    FChartSpace->SeriesBar()->UpdateSeriesListBox();
    control.UpdateActions();
    widget.SyncActions();
    widget.RepaintChart();
    if (FPages->currentWidget() == FChartSpace)
        pageChanged(FPages->currentIndex());
}

}  // namespace kovra
