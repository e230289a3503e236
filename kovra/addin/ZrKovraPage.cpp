#include "kovra/addin/ZrKovraPage.h"

#include <QLabel>
#include <QMetaObject>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/contracts/ICache.h"
#include "core/contracts/IPage.h"
#include "core/contracts/ZrExceptions.h"
#include "core/format/UILanguage.h"
#include "core/format/ZrFormat.h"
#include "core/httpclient/ZrHTTPClientWrapper.h"
#include "core/ui/ZrQtBoundary.h"
#include "core/url/ServerAddress.h"
#include "kovra/core/ZrKovraCommon.h"
#include "kovra/core/ZrKovraContext.h"
#include "kovra/core/ZrKovraLog.h"
#include "kovra/core/ZrKovraTree.h"
#include "kovra/ui/ZrKovraTreeWidget.h"
#include "kovra/ui/ZrKovraUi.h"
#include "platform/file/AtomicFile.h"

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
    layout->addWidget(FStatus);
    layout->addWidget(FTreeView, 1);
    FBinder = std::make_unique<TZrKovraTreeWidgetBinder>(*FTreeView);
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
    // The view's items point into the tree: unbind before it goes.
    FBinder->ShowTree(nullptr);
}

std::string TfrmKovraPage::StatusText() const { return FStatus->text().toStdString(); }

void TfrmKovraPage::LoadCatalogue() {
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
        this, [this, tree = std::move(tree), error] { core::Guarded(this, [&] { showTree(tree, error); }); },
        Qt::QueuedConnection);
}

void TfrmKovraPage::showTree(std::shared_ptr<TKovraTree> ATree, const std::string& AError) {
    if (!ATree) {
        FStatus->setText(
            QString::fromUtf8(SelectTextByLanguage("指标目录读取失败: ", "The catalogue failed: ") + AError));
        return;
    }
    FStatus->hide();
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

}  // namespace kovra
