#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <QPointer>

#include "core/commands/ZrFormCommands.h"
#include "widgets/pages/ufrmChildPageBase.h"

class QLabel;
class QTreeWidget;

namespace core {
class TZrHTTPClientWrapper;
}

// A first cut of the economic database's page: the China-macro catalogue in
// a tree, from the user's cached tree file or, when there is none, fetched
// once from the economic database's server on a worker thread and cached.
// The page lives on the main thread; the worker hands it the loaded tree
// through a queued call, which Qt drops when the page is gone.
namespace kovra {

class TKovraTree;
class TZrKovraTreeWidgetBinder;

class TfrmKovraPage : public widgets::TfrmChildPageBase {
public:
    static constexpr int kChinaMacroDatabase = 0;

    TfrmKovraPage(IZrContext* AContext, QWidget* AParent);
    ~TfrmKovraPage() override;

    // Starts loading the catalogue unless it is loaded or loading.
    void LoadCatalogue();
    // What the page shows while it has no tree: loading or the failure.
    std::string StatusText() const;
    QTreeWidget* TreeView() const { return FTreeView; }

protected:
    ZrPtr<IZrContext> PageContext() override { return FContext; }

private:
    void fetch(std::string AUrl, std::unique_ptr<core::TZrHTTPClientWrapper> AClient, std::filesystem::path AFile,
               int ALanguage);
    void showTree(std::shared_ptr<TKovraTree> ATree, const std::string& AError);

    ZrPtr<IZrContext> FContext;
    QTreeWidget* FTreeView = nullptr;
    QLabel* FStatus = nullptr;
    std::unique_ptr<TZrKovraTreeWidgetBinder> FBinder;
    std::shared_ptr<TKovraTree> FTree;
    bool FStarted = false;
    // The worker and the client it is using, which the page stops on leaving.
    std::mutex FClientLock;
    core::TZrHTTPClientWrapper* FClient = nullptr;
    std::atomic<bool> FExiting{false};
    std::thread FWorker;
};

// The page as the command keeps it; a page Qt already freed (with its
// master page) is not freed twice.
class TKovraPageForm : public TZrCommandForm {
public:
    TKovraPageForm(TfrmKovraPage* APage, ZrHandle AParent) : FPage(APage), FParent(AParent) {}
    ~TKovraPageForm() override { delete FPage.data(); }
    ZrHandle GetParentWindow() const override { return FParent; }
    TfrmKovraPage* Page() const { return FPage.data(); }

private:
    QPointer<TfrmKovraPage> FPage;
    ZrHandle FParent;
};

}  // namespace kovra
