/*
 * Tells which kind of deep information a security has, checks the user's right to it and keeps one
 * page per master page. InitInstance makes the single manager, which lives until FreeInstance and
 * frees its pages with it. ShowF9Subject settles the kind first, then finds or makes the page, and
 * only then sets the kind and the subject on it.
 */
#include "deepinfo/ui/uZrF9Manager.h"

#include <memory>
#include <stdexcept>

#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/contracts/IPage.h"
#include "core/contracts/ISession.h"
#include "deepinfo/data/uZrF9DataReader.h"
#include "deepinfo/data/uZrF9SecRules.h"
#include "deepinfo/ui/ufrmF9SecInfo.h"
#include "widgets/pages/ufrmChildPageBase.h"

namespace deepinfo::ui {

namespace {

std::unique_ptr<TZrF9Manager>& Singleton() {
    static std::unique_ptr<TZrF9Manager> manager;
    return manager;
}

}  // namespace

// An entry whose page Qt has already freed reads null, and deleting null does nothing, so no page
// is freed twice.
TZrF9Manager::~TZrF9Manager() {
    for (auto& [handle, page] : FFormList)
        delete page.data();
}

TZrF9Manager* TZrF9Manager::InitInstance(IZrContext* AContext) {
    // A later call returns the existing manager and ignores its AContext until FreeInstance has
    // run.
    if (!Singleton())
        Singleton() = std::make_unique<TZrF9Manager>(AContext);
    return Singleton().get();
}

TZrF9Manager* TZrF9Manager::GetInstance() { return Singleton().get(); }

void TZrF9Manager::FreeInstance() { Singleton().reset(); }

data::TZrF9SecType TZrF9Manager::GetF9SecType(IZrContext* AContext, const std::string& ACode) {
    const ZrPtr<IZrCache> cache = AContext ? AContext->GetCache() : nullptr;
    const ZrPtr<IZrSecurity> security = cache ? cache->GetSecurity(ACode) : nullptr;
    if (!security)
        return data::stNone;
    return data::F9SecTypeOf(security->GetStockType(), security->GetZelmCode());
}

bool TZrF9Manager::IsAuthorized(IZrContext* AContext, data::TZrF9SecType ASecType) {
    if (!AContext)
        return false;
    const ZrPtr<IZrUser> user = AContext->GetUser();
    const std::string role = user ? user->GetRole() : std::string();
    if (data::F9RoleSeesEveryKind(role)) {
        // Granted without a right: each such grant leaves a line to review.
        data::F9DataLog("deep information of kind " + std::to_string(int(ASecType)) + " shown to role " + role +
                        " without a function right");
        return true;
    }
    const std::string right = data::F9FunctionRight(ASecType);
    const ZrPtr<IZrPrincipal> principal = AContext->GetPrincipal();
    // A kind with no function right is refused, and so is a context without a principal.
    return !right.empty() && principal && principal->IsAuthorized(right);
}

TfrmF9SecInfo* TZrF9Manager::PageOf(ZrHandle AMasterPage) const {
    const auto it = FFormList.find(AMasterPage);
    return it == FFormList.end() ? nullptr : it->second.data();
}

void TZrF9Manager::ShowF9Subject(const std::string& ADefaultSubjectName) {
    const data::TZrF9SecType sec = GetF9SecType(FContext, FContext->GetCurrentZelmCode());
    if (sec == data::stNone) {
        FContext->DoException(this, std::runtime_error("该品种暂无深度资料!"));
        return;
    }
    const ZrHandle host = FContext->GetMasterPageHandle();
    TfrmF9SecInfo* page = PageOf(host);
    // The entry may exist and still read null, when Qt freed the page along with its master page;
    // the new page then takes over that entry.
    if (!page) {
        auto* parent = reinterpret_cast<QWidget*>(host);
        page = new TfrmF9SecInfo(parent);
        widgets::PlaceInMasterPage(page, parent);
        FFormList[host] = page;
    }
    widgets::ActivateInMasterPage(FContext->GetPages().get(), page);
    // The page is already in the map and in front here, so if SetSecType throws, the page stays
    // there and the subject is not set.
    page->SetSecType(sec);
    if (!ADefaultSubjectName.empty())
        page->SetCurrentSubjectName(ADefaultSubjectName);
}

}  // namespace deepinfo::ui
