/*
 * Runs the news add-in's commands, either as calls on the information manager or as a browser page
 * embedded in the master page. Commands get their context through NewsContext, which throws when
 * there is none. The information-page handler and the full-text address are process-wide values
 * that are read when a command runs, so a change takes effect at the next run. Embedded pages are
 * kept by the form command that opened them, one per master page handle, and are reused until
 * their widget is gone.
 */
#include "news/ui/uZrNewsModuleCommands.h"

#include <QPointer>
#include <QToolButton>
#include <QWidget>

#include "core/context/ZrContextFunctions.h"
#include "core/contracts/IContext.h"
#include "core/contracts/IMasterPage.h"
#include "core/contracts/IPage.h"
#include "core/contracts/IPagr.h"
#include "core/contracts/ZrExceptions.h"
#include "news/uZrFinaInfoManager.h"
#include "news/uZrFinaLog.h"
#include "outside/tools/Tools.h"
#include "platform/text/Text.h"
#include "widgets/pages/ufrmPagrPageContainer.h"

namespace news::ui {

namespace {

// Built at the first call, so a handler may also be installed from another unit's static
// initialisation, whatever the order.
TZrIICommandHandler& IIHandler() {
    static TZrIICommandHandler handler;
    return handler;
}

std::string& HomePage() {
    static std::string page = "NEWSSERVER/FullTextSearch/";
    return page;
}

// The page container as its command owns it; one Qt already freed (with its
// master page) is not freed twice.
class TContainerForm : public TZrCommandForm {
public:
    TContainerForm(widgets::TfrmPagrPageContainer* APage, ZrHandle AParent) : FPage(APage), FParent(AParent) {}
    ~TContainerForm() override { delete FPage.data(); }
    ZrHandle GetParentWindow() const override { return FParent; }
    // Null once Qt has destroyed the widget, although this object still sits in the command;
    // ShowEmbeddedPage relies on that to notice a dead entry.
    widgets::TfrmPagrPageContainer* Page() const { return FPage.data(); }

private:
    QPointer<widgets::TfrmPagrPageContainer> FPage;
    ZrHandle FParent;
};

}  // namespace

// The pointer is not owned by the caller. The commands fetch it anew at each run instead of
// keeping it.
IZrContext* NewsContext() {
    const ZrPtr<IZrAddIn> addIn = GetNewsAddIn();
    const ZrPtr<IZrContext> context = addIn ? addIn->GetContext() : nullptr;
    if (!context)
        throw EConfigurationError("the news add-in has no context");
    return context.get();
}

void TZrInfoCenterCommand::Execute(TZrParamInfo*) {
    TZrFinaInfoManager& manager = TZrFinaInfoManager::InitInstance(NewsContext());
    manager.SetDefaultNodeName(DefaultNodeNameOfCommand(static_cast<std::int32_t>(CommandID())));
    manager.ShowFinanceInfo(InfoTypeOfCommand(static_cast<std::int32_t>(CommandID())));
}

void SetIICommandHandler(TZrIICommandHandler AHandler) { IIHandler() = std::move(AHandler); }

void TZrIICommand::Execute(TZrParamInfo*) {
    // Without a handler the command only writes a log line; NewsContext is not called then, so its
    // exception cannot arise either.
    if (IIHandler())
        IIHandler()(NewsContext(), CommandName());
    else
        TZrFinaLog::CreateLog().AddLog("information page " + CommandName() + ": no pages yet");
}

void TZrShowInfoContentCommand::Execute(TZrParamInfo* AParamInfo) {
    TZrParamInfo none;
    // A run without parameters reads from an empty set, so the code below needs no null tests.
    const TZrParamInfo& p = AParamInfo ? *AParamInfo : none;
    TZrRecordItem item;
    item.FTable = p.GetParam("table");
    item.FTextID = p.GetParam("textid");
    item.FCaption = p.GetParam("caption");
    const std::string date = p.GetParam("date");
    if (!date.empty()) {
        // A date that cannot be read does not stop the command: both date fields keep their
        // initial value and the item is still shown.
        try {
            item.FDateTime = item.FPublishDateTime = tools::EncodeDateFromString(date);
        } catch (const tools::EInvalidDate&) {
            TZrFinaLog::CreateLog().AddLog("SHOWCONTENT: no date: " + date);
        }
    }
    item.FSource = p.GetParam("source");
    item.FAuthor = p.GetParam("author");
    item.FCompany = p.GetParam("company");
    item.FSubject = p.GetParam("subject");
    item.FLink = p.GetParam("link");
    item.FStockCode = p.GetParam("stockcode");
    item.FStockName = p.GetParam("stockname");
    const std::optional<std::int32_t> type = platform::text::parseInt32(p.GetParam("infotype"));
    // The range is tested before the cast, as 258 would otherwise wrap to 2. "12" gives 12; a
    // missing or unreadable value, "0" and "258" give 1.
    const std::uint8_t infoType = type && *type > 0 && *type < 256 ? static_cast<std::uint8_t>(*type) : 1;
    const bool mht = platform::text::asciiEqualNoCase(p.GetParam("ismht"), "true");
    TZrFinaInfoManager::InitInstance(NewsContext()).ShowInfoContent(item, infoType, mht);
}

void SetFullTextHomePage(std::string AAliasAndPath) { HomePage() = std::move(AAliasAndPath); }
std::string FullTextHomePage() { return HomePage(); }

IZrPagrPage* ShowEmbeddedPage(TZrFormCommand& ACommand, const std::string& ACaption, bool AHideToolBar) {
    IZrContext* context = NewsContext();
    const ZrHandle handle = context->GetMasterPageHandle();
    // The cast holds only while each form kept in ACommand was added below, as a TContainerForm.
    auto* form = static_cast<TContainerForm*>(ACommand.FindForm(handle));
    if (form && !form->Page())
        form = nullptr;  // its master page took it along
    if (!form) {
        // The handle is taken as a QWidget pointer. When it is null the container has no parent
        // and keeps its default geometry.
        auto* host = reinterpret_cast<QWidget*>(handle);
        auto* page = new widgets::TfrmPagrPageContainer(host);
        page->setWindowFlag(Qt::FramelessWindowHint);
        if (host)
            page->setGeometry(host->rect());
        auto owned = std::make_unique<TContainerForm>(page, handle);
        // Taken before the move below, after which owned is empty.
        form = owned.get();
        ACommand.AddForm(std::move(owned));
    }
    widgets::TfrmPagrPageContainer* page = form->Page();
    if (!ACaption.empty())
        page->SetPageCaption(ACaption);
    // Hides the button's parent and so the whole bar. A later call with false does not bring it
    // back, as nothing here shows it again.
    if (AHideToolBar && page->ToolButton1)
        page->ToolButton1->parentWidget()->hide();
    page->show();
    if (const ZrPtr<IZrPage> pages = context->GetPages())
        pages->SetActivePage(page);
    return page->PagrPage();
}

void TZrEmbeddedPagrPageCommand::Execute(TZrParamInfo*) {
    // Only the full-text command gets a caption and an address. For any other id the empty caption
    // leaves the container's own in place and nothing is navigated.
    const bool fullText = CommandID() == kFullTextSearchCommand;
    IZrPagrPage* pagr = ShowEmbeddedPage(*this, fullText ? "全文检索" : std::string(), false);
    if (!pagr)
        return;
    // Replaces any earlier handler with one that leaves the address and the flags as they came.
    pagr->SetOnBeforeUserNavigate(
        [](IZrPagrPage*, std::string&, std::string&, std::string&, std::string&, bool&, bool&) {});
    // Every run goes home again, an open page included.
    if (fullText)
        pagr->Navigate(GetServerUrl(FullTextHomePage()));
}

}  // namespace news::ui
