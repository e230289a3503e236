#pragma once

// TZrPageManager: the child pages of one master page in navigation order,
// so that going back returns to the page shown before, and which of them is
// active. It neither owns nor counts the listed pages (the commands that
// made them do); it holds a reference to the active one. A page that is a
// weak target (the pages of the widget framework) and is deleted without
// being closed here simply drops out of the list. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/base/ZrInterfacedObject.h"
#include "core/contracts/IPage.h"
#include "core/contracts/ZrWeakHandle.h"
#include "platform/thread/ThreadAffinity.h"

class TZrPageManager : public TZrInterfacedObject, public IZrPage {
public:
    using TNotify = std::function<void(void* Sender)>;
    using TResizePageEvent = std::function<void(IZrChildPage* APage)>;
    // Gives the page's window the keyboard focus (the master form sets it).
    using TFocusPageEvent = std::function<void(IZrChildPage* APage)>;

    TZrPageManager() = default;
    // Drops both handlers, then closes every page, last first.
    ~TZrPageManager() override;
    TZrPageManager(const TZrPageManager&) = delete;
    TZrPageManager& operator=(const TZrPageManager&) = delete;

    // IZrPage
    std::int32_t GetCount() override;
    ZrPtr<IZrChildPage> GetActivePage() override;
    void SetActivePage(IZrChildPage* APage) override;
    ZrPtr<IZrChildPage> GetPage(std::int32_t Index) override;
    ZrPtr<IZrChildPage> GetPageByCaption(const std::string& ACaption) override;
    void ClosePageByCaption(const std::string& ACaption) override;
    // Removes the page and asks it to close; the active page stays as it is.
    void ClosePage(IZrChildPage* APage) override;
    void ClosePageAt(std::int32_t AIndex) override;
    void ResizePage(IZrChildPage* APage) override;

    // Back to the page before the active one (Escape that no page took).
    void SwitchToPriorPage();

    void SetOnPagesChanged(TNotify Value) {
        FThread.check();
        FOnPagesChanged = std::move(Value);
    }
    void SetOnResizePage(TResizePageEvent Value) {
        FThread.check();
        FOnResizePage = std::move(Value);
    }
    void SetOnFocusPage(TFocusPageEvent Value) {
        FThread.check();
        FOnFocusPage = std::move(Value);
    }

private:
    // A listed page, watched when it is a weak target.
    struct TPageRef {
        explicit TPageRef(IZrChildPage* APage);
        IZrChildPage* get() const;
        IZrChildPage* Page = nullptr;
        bool Watched = false;
        core::WeakTarget::Handle Handle;
    };
    // Forgets the pages that are gone.
    void Prune();
    int IndexOf(const IZrChildPage* APage) const;
    void AddPage(IZrChildPage* APage);
    void PagesChanged();
    void FocusPage(IZrChildPage* APage);

    bool FIsEscaped = false;
    ZrPtr<IZrChildPage> FActivePage;
    TPageRef FActiveRef{nullptr};
    std::vector<TPageRef> FList;
    TNotify FOnPagesChanged;
    TResizePageEvent FOnResizePage;
    TFocusPageEvent FOnFocusPage;
    platform::ThreadAffinity FThread;
};
