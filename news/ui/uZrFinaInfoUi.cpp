/*
 * Gives the information manager its windows without showing it their classes. Finance pages are
 * handed out in a TFinanceInfoPage, which the caller owns, while the RSS and Hong Kong pages are
 * kept by the TZrFinaInfoUi object itself. Both hold their pages through QPointer, because Qt may
 * destroy a page together with its parent. The dialogs run modally and report back through the
 * references passed in or through their result. Most calls look the manager up afresh.
 */
#include "news/ui/uZrFinaInfoUi.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/contracts/IPage.h"
#include "core/ui/HeapDialog.h"
#include "core/ui/ModalSteps.h"
#include "news/uZrFinaInfoManager.h"
#include "news/uZrFinaLog.h"
#include "news/ui/ufrmCompanyInfoOrder.h"
#include "news/ui/ufrmCustomFields.h"
#include "news/ui/ufrmETNETMainFrame.h"
#include "news/ui/ufrmFinaContent.h"
#include "news/ui/ufrmFinaMain.h"
#include "news/ui/ufrmFinanceBase.h"
#include "news/ui/ufrmNewsInfoOrder.h"
#include "news/ui/ufrmRssMainFrame.h"

namespace news::ui {

namespace {

// The manager's hold on a page that Qt may free first (with its master
// page): a page already gone is neither used nor freed twice.
class TFinanceInfoPage : public IZrFinaInfoPage {
public:
    explicit TFinanceInfoPage(TfrmFinanceBase* APage) : FPage(APage) {}
    // QPointer turns null when Qt destroys the page, and deleting null does nothing.
    ~TFinanceInfoPage() override { delete FPage.data(); }

    void ShowInfoType(std::uint8_t AType) override {
        if (FPage)
            FPage->MainFrame().SetInfoType(AType);
    }
    // Gives null once the page is gone, so the result must not be kept and used later without a
    // check of Alive.
    IZrChildPage* ChildPage() override { return FPage.data(); }
    void PostRebuild() override {
        if (FPage)
            FPage->MainFrame().PostLoadColumns();
    }
    bool ShowContentToolBar() override { return FPage && FPage->ShowContentTLB(); }
    bool Alive() const override { return !FPage.isNull(); }
    TfrmFinanceBase* Page() const { return FPage.data(); }

private:
    QPointer<TfrmFinanceBase> FPage;
};

class TZrFinaInfoUi : public IZrFinaInfoUi {
public:
    // The handle is a QWidget pointer in disguise and may be null, which gives a page without a
    // parent. The two global kinds get the global page, every other kind the main page.
    std::unique_ptr<IZrFinaInfoPage> CreateFinanceInfoForm(TZrFinaUIType AKind, ZrHandle AParent) override {
        TZrFinaInfoManager* manager = TZrFinaInfoManager::Instance();
        if (!manager)
            return nullptr;
        auto* host = reinterpret_cast<QWidget*>(AParent);
        // The cast gives both branches of the conditional one type; two unrelated derived pointers
        // would not compile.
        TfrmFinanceBase* page = AKind == utLudexGlobal || AKind == utPlovanGlobal
                                    ? static_cast<TfrmFinanceBase*>(new TfrmFinaQuoltGlobalMainPage(host, *manager))
                                    : new TfrmFinaQuoltMainPage(host, *manager);
        page->setWindowFlag(Qt::FramelessWindowHint);
        // The size is taken from the host once, here; this function sets up nothing that follows
        // later resizes.
        if (host)
            page->setGeometry(host->rect());
        page->setWindowTitle("资讯中心");
        // From here the wrapper owns the page: dropping it deletes the page, unless Qt has done so
        // before.
        return std::make_unique<TFinanceInfoPage>(page);
    }

    // One page of each for the process: made in the master page active at
    // the first call, activated at every call.
    void ShowRSSNews(ZrHandle AParent) override {
        TZrFinaInfoManager* manager = TZrFinaInfoManager::Instance();
        if (!manager)
            return;
        // The pointer is null at the first call and again after Qt has destroyed the page, so a
        // later call makes a new one in the parent given then. While a page exists, AParent is
        // ignored.
        if (!FRssForm) {
            auto* host = reinterpret_cast<QWidget*>(AParent);
            // A recommended menu that does not read costs the page, not the program.
            FRssForm = new TfrmRssGlobalPage(host, manager->Context());
            widgets::PlaceInMasterPage(FRssForm, host);
        }
        Activate(manager, FRssForm.data());
    }
    void ShowETNNews(ZrHandle AParent) override {
        TZrFinaInfoManager* manager = TZrFinaInfoManager::Instance();
        if (!manager)
            return;
        if (!FETNNewsForm) {
            auto* host = reinterpret_cast<QWidget*>(AParent);
            FETNNewsForm = new TfrmETNGlobalPage(host, manager->Context());
            widgets::PlaceInMasterPage(FETNNewsForm, host);
        }
        Activate(manager, FETNNewsForm.data());
    }

    void ShowInfoContent(IZrFinaInfoPage& APage, const TZrRecordItem& AItem, std::uint8_t AType,
                         const std::string& AStockCode, const std::string& AFile) override {
        // Null when APage was not made by CreateFinanceInfoForm or when its page is already gone;
        // no window opens then.
        TfrmFinanceBase* page = FinancePageOf(APage);
        if (!page)
            return;
        auto* content = new TfrmFinaContent(page, AType);
        // The handlers hold the page weakly, so a download or favourites request that comes after
        // the page has gone does nothing.
        QPointer<TfrmFinanceBase> weak(page);
        content->OnDownloadAttachment = [weak](const std::vector<std::string>& AURLs,
                                               const std::filesystem::path& AFolder) {
            if (weak)
                weak->DoDownloadAttachments(AURLs, AFolder);
        };
        // This AItem is the handler's own parameter and hides the outer one: the item added is the
        // one passed in at that moment, and no reference to the caller's record is kept.
        content->OnAddToMyFavorites = [weak](const TZrRecordItem& AItem) {
            if (weak)
                weak->MainFrame().DoAddToMyFavorites(&AItem);
        };
        // Tool bar, stock code, record and file are all set before show, so the window appears
        // already filled.
        content->ShowToolBar(APage.ShowContentToolBar());
        content->SetStockCode(AStockCode);
        content->SetInfoRecord(AItem);
        content->SetContentFileName(AFile);
        content->show();
        content->raise();
        content->activateWindow();
    }

    // Financial news and company bulletins have dialogs; other types none.
    bool EditSubscribe(std::uint8_t AType, TZrFinaInfoCondition& ACondition, const TStringList& ASources,
                       TZrInfoColumnItem* ARoot) override {
        if (AType == 2) {
            // The pointer returned by Cache() lives until the end of this whole expression, so it
            // is held until ExecAccepted returns. Calling get() in an earlier statement would drop
            // that hold before the dialog runs.
            return core::ui::ExecAccepted(
                new TfrmCompanyInfoOrder(QApplication::activeWindow(), Cache().get(), ACondition, ARoot));
        }
        if (AType != 1)
            return false;
        auto* dialog = new TfrmNewsInfoOrder(QApplication::activeWindow(), ACondition, ARoot);
        dialog->FillSourceList(ASources);
        return core::ui::ExecAccepted(dialog);
    }
    PZrFinaInfoCondition SelectSubscribe(const TZrFinaInfoConditions& AList) override {
        core::ui::HeapDialog<TfrmSubscribeSelection> dialog(QApplication::activeWindow(), AList);
        dialog.Run();
        // The holder is tested again after Run, since Selected can be read only from a dialog that
        // still exists; otherwise the result is an empty pointer.
        return dialog ? dialog->Selected() : PZrFinaInfoCondition();
    }
    bool EditAdvSearch(std::uint8_t AType, TZrFinaInfoCondition& ACondition, const TStringList& ASources,
                       TZrInfoColumnItem* ARoot) override {
        // Chooses by type as EditSubscribe does: 2 opens the company dialog, 1 the news dialog
        // with its source list, and any other type, such as 3, returns false without a window.
        if (AType == 2) {
            return core::ui::ExecAccepted(
                new TfrmCompanyAdvanceSearch(QApplication::activeWindow(), Cache().get(), ACondition, ARoot));
        }
        if (AType != 1)
            return false;
        auto* dialog = new TfrmNewsAdvanceSearch(QApplication::activeWindow(), ACondition, ARoot);
        dialog->FillSourceList(ASources);
        return core::ui::ExecAccepted(dialog);
    }
    bool AdjustFields(const TZrFinaView& AView, std::vector<PZrFinaInfoField>& ACurrent) override {
        return RunCustomFields(QApplication::activeWindow(), AView, ACurrent);
    }

    ~TZrFinaInfoUi() override {
        // Frees the pages Qt has not destroyed yet; for the others the pointer is null.
        delete FRssForm.data();
        delete FETNNewsForm.data();
    }

private:
    // Null without a manager or a context, and the company dialogs are then given a null cache.
    static ZrPtr<IZrCache> Cache() {
        TZrFinaInfoManager* manager = TZrFinaInfoManager::Instance();
        IZrContext* context = manager ? manager->Context() : nullptr;
        return context ? context->GetCache() : nullptr;
    }
    static void Activate(TZrFinaInfoManager* AManager, widgets::TfrmChildPageBase* APage) {
        IZrContext* context = AManager->Context();
        // Without a context or its pages nothing is activated, though the page has been made and
        // is kept for the next call.
        if (const ZrPtr<IZrPage> pages = context ? context->GetPages() : nullptr)
            widgets::ActivateInMasterPage(pages.get(), APage);
    }

    QPointer<TfrmRssGlobalPage> FRssForm;
    QPointer<TfrmETNGlobalPage> FETNNewsForm;
};

}  // namespace

std::unique_ptr<IZrFinaInfoUi> NewFinaInfoUi() { return std::make_unique<TZrFinaInfoUi>(); }

bool RunCustomFields(QWidget* AOwner, const TZrFinaView& AView, std::vector<PZrFinaInfoField>& AFields) {
    auto* dialog = new TfrmCustomFields(AOwner, AView, AFields);
    std::vector<PZrFinaInfoField> shown;
    // The fields are read in the callback, while the dialog is still there; the dialog pointer is
    // not used once ExecAccepted has returned.
    if (!core::ui::ExecAccepted(dialog, [&] { shown = dialog->ShownFields(); }))
        return false;
    // An empty choice, confirmed, gives the operation up: the user's fields stay.
    if (shown.empty())
        return false;
    // The only place where the caller's list changes, so a cancelled or empty choice leaves it as
    // it was.
    AFields = std::move(shown);
    return true;
}

TfrmFinanceBase* FinancePageOf(IZrFinaInfoPage& APage) {
    // The cast at run time recognises only this file's wrapper; any other IZrFinaInfoPage gives
    // null, as does a wrapper whose page is gone.
    auto* page = dynamic_cast<TFinanceInfoPage*>(&APage);
    return page ? page->Page() : nullptr;
}

}  // namespace news::ui
