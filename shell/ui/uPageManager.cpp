#include "shell/ui/uPageManager.h"

#include <algorithm>

#include "platform/text/Text.h"

TZrPageManager::TPageRef::TPageRef(IZrChildPage* APage) : Page(APage) {
    if (const auto* target = dynamic_cast<const core::WeakTarget*>(static_cast<IZrUnknown*>(APage))) {
        Watched = true;
        Handle = target->WeakHandle();
    }
}

IZrChildPage* TZrPageManager::TPageRef::get() const { return Watched && !Handle ? nullptr : Page; }

TZrPageManager::~TZrPageManager() {
    FOnPagesChanged = nullptr;
    FOnResizePage = nullptr;
    FOnFocusPage = nullptr;
    Prune();
    for (int i = GetCount() - 1; i >= 0; --i)
        ClosePageAt(i);
    Prune();
}

void TZrPageManager::Prune() {
    FThread.check();
    std::erase_if(FList, [](const TPageRef& r) { return !r.get(); });
    if (FActivePage && !FActiveRef.get()) {
        // Gone already: nothing may be released on it.
        FActivePage.detach();
        FActiveRef = TPageRef(nullptr);
    }
}

std::int32_t TZrPageManager::GetCount() {
    FThread.check();
    Prune();
    return static_cast<std::int32_t>(FList.size());
}

ZrPtr<IZrChildPage> TZrPageManager::GetActivePage() {
    FThread.check();
    Prune();
    return FActivePage;
}

int TZrPageManager::IndexOf(const IZrChildPage* APage) const {
    FThread.check();
    for (std::size_t i = 0; i < FList.size(); ++i)
        if (FList[i].get() == APage)
            return static_cast<int>(i);
    return -1;
}

void TZrPageManager::PagesChanged() {
    FThread.check();
    if (FOnPagesChanged)
        FOnPagesChanged(this);
}

void TZrPageManager::FocusPage(IZrChildPage* APage) {
    FThread.check();
    if (FOnFocusPage)
        FOnFocusPage(APage);
}

void TZrPageManager::AddPage(IZrChildPage* APage) {
    FThread.check();
    const std::string caption = APage->GetPageCaption();
    const bool known = std::any_of(FList.begin(), FList.end(),
                                   [&](const TPageRef& r) { return r.get()->GetPageCaption() == caption; });
    if (!known)
        FList.emplace_back(APage);
    PagesChanged();
}

void TZrPageManager::SetActivePage(IZrChildPage* APage) {
    FThread.check();
    Prune();
    if (APage == FActivePage.get())
        return;
    if (FActivePage)
        FActivePage->PageLeave();
    const bool append = !FActivePage || FIsEscaped;
    if (!append && APage) {
        // A page not yet listed, or listed elsewhere, goes right after the
        // page shown now; the first page keeps its place.
        const int at = IndexOf(APage);
        if (at != 0) {
            if (at > 0)
                FList.erase(FList.begin() + at);
            const int current = IndexOf(FActivePage.get());
            FList.insert(current < 0 ? FList.end() : FList.begin() + current + 1, TPageRef(APage));
        }
    }
    FActivePage = APage;
    FActiveRef = TPageRef(APage);
    if (!APage)
        return;
    if (append)
        AddPage(APage);
    APage->Show();
    APage->PageEnter();
    APage->BringToFront();
    FocusPage(APage);
    PagesChanged();
}

ZrPtr<IZrChildPage> TZrPageManager::GetPage(std::int32_t Index) {
    FThread.check();
    if (Index < 0 || Index >= GetCount())
        return nullptr;
    return FList[static_cast<std::size_t>(Index)].get();
}

ZrPtr<IZrChildPage> TZrPageManager::GetPageByCaption(const std::string& ACaption) {
    FThread.check();
    Prune();
    for (const TPageRef& r : FList)
        if (platform::text::asciiEqualNoCase(r.get()->GetPageCaption(), ACaption))
            return r.get();
    return nullptr;
}

void TZrPageManager::ClosePageByCaption(const std::string& ACaption) {
    FThread.check();
    if (ZrPtr<IZrChildPage> p = GetPageByCaption(ACaption))
        ClosePage(p.get());
}

void TZrPageManager::ClosePage(IZrChildPage* APage) {
    FThread.check();
    Prune();
    const int at = IndexOf(APage);
    if (at >= 0)
        FList.erase(FList.begin() + at);
    if (APage)
        APage->Close();
    PagesChanged();
}

void TZrPageManager::ClosePageAt(std::int32_t AIndex) {
    FThread.check();
    if (AIndex < 0 || AIndex >= GetCount())
        return;
    ClosePage(FList[static_cast<std::size_t>(AIndex)].get());
}

void TZrPageManager::ResizePage(IZrChildPage* APage) {
    FThread.check();
    if (FOnResizePage)
        FOnResizePage(APage);
}

void TZrPageManager::SwitchToPriorPage() {
    FThread.check();
    Prune();
    if (!FActivePage)
        return;
    const int at = IndexOf(FActivePage.get());
    if (at <= 0)
        return;
    IZrChildPage* prior = FList[static_cast<std::size_t>(at - 1)].get();
    struct Escaping {
        bool& flag;
        explicit Escaping(bool& f) : flag(f) { flag = true; }
        ~Escaping() { flag = false; }
    } escaping(FIsEscaped);
    SetActivePage(prior);
    FocusPage(prior);
}
