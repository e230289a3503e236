/*
 * Keeps one page for each bond command: the factories sit in a table of their own, and the single
 * manager holds the pages made from them. ShowModuleForm first looks for a living page and gives
 * it the command again; otherwise it calls the factory, places the page in the host, lists it and
 * makes it active. InitInstance has to run before Instance returns anything but null, and
 * FreeInstance ends the manager with its pages.
 */
#include "bond/base/ui/uZrB1GlobalManager.h"

#include <QPointer>
#include <QWidget>
#include <set>

#include "bond/base/ui/ufrmB1GlobalBasePage.h"
#include "core/commands/ZrCommand.h"
#include "core/contracts/IPage.h"
#include "widgets/pages/ufrmChildPageBase.h"

namespace bond::base::ui {

namespace {

// The map is built on first use, so modules may register during static initialisation in whatever
// order they come.
std::map<std::uint32_t, TZrB1PageFactory>& factories() {
    static std::map<std::uint32_t, TZrB1PageFactory> f;
    return f;
}

std::unique_ptr<TZrB1GlobalManager>& instance() {
    static std::unique_ptr<TZrB1GlobalManager> m;
    return m;
}

}  // namespace

void RegisterB1Page(std::uint32_t ACommandID, TZrB1PageFactory AFactory) {
    factories()[ACommandID] = std::move(AFactory);
}

void UnregisterB1Pages() { factories().clear(); }

// The master page's window owns a page as its child: it may go with the
// window first, which the weak pointers see.
struct TZrB1GlobalManager::TPages {
    // When a page goes with its window the entry stays but reads as null, so the next
    // ShowModuleForm makes a new page and overwrites it.
    std::map<std::uint32_t, QPointer<TfrmB1GlobalBasePage>> List;
};

TZrB1GlobalManager& TZrB1GlobalManager::InitInstance(IZrContext* AContext) {
    if (!instance()) {
        instance().reset(new TZrB1GlobalManager);
        instance()->FPages = std::make_unique<TPages>();
    }
    instance()->FContext = ZrPtr<IZrContext>(AContext);
    return *instance();
}

TZrB1GlobalManager* TZrB1GlobalManager::Instance() { return instance().get(); }

void TZrB1GlobalManager::FreeInstance() { instance().reset(); }

TZrB1GlobalManager::~TZrB1GlobalManager() {
    FThread.check();
    // One page may stand under several commands: each goes once.
    std::set<TfrmB1GlobalBasePage*> pages;
    for (auto& [id, page] : FPages->List)
        if (page)
            pages.insert(page.data());
    // The list is emptied before the pages are deleted, so a lookup made while one is going finds
    // none of them.
    FPages->List.clear();
    for (TfrmB1GlobalBasePage* page : pages)
        delete page;
}

TfrmB1GlobalBasePage* TZrB1GlobalManager::Page(std::uint32_t ACommandID) const {
    const auto it = FPages->List.find(ACommandID);
    return it == FPages->List.end() ? nullptr : it->second.data();
}

TfrmB1GlobalBasePage* TZrB1GlobalManager::ShowModuleForm(std::uint32_t ACommandID, TZrParamInfo* AParamInfo) {
    FThread.check();
    const bool activate = !AParamInfo || AParamInfo->GetParam("NotActivePage").empty();
    auto activateIt = [&](TfrmB1GlobalBasePage* APage) {
        if (activate && FContext)
            widgets::ActivateInMasterPage(FContext->GetPages().get(), APage);
    };
    if (TfrmB1GlobalBasePage* page = Page(ACommandID)) {
        activateIt(page);
        page->DoCommand(ACommandID);
        return page;
    }
    const auto it = factories().find(ACommandID);
    // An empty std::function can be registered too; calling it would throw, so it counts as no
    // factory.
    if (it == factories().end() || !it->second)
        return nullptr;
    auto* host = FContext ? reinterpret_cast<QWidget*>(FContext->GetMasterPageHandle()) : nullptr;
    TfrmB1GlobalBasePage* page = it->second(host, FContext.get(), ACommandID);
    if (!page)
        return nullptr;
    widgets::PlaceInMasterPage(page, host);
    // Listed before it is made active, so that Page already finds it if activation leads back
    // here.
    FPages->List[ACommandID] = page;
    activateIt(page);
    return page;
}

}  // namespace bond::base::ui
