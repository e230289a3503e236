/*
 * Carries out the quotes module's commands. Each Execute fetches what it needs at run time, the
 * context and the optional UI hooks through the module and the quotes page through the context's
 * cache, and mostly gives up quietly when a piece is absent. Page commands bring the quotes page
 * forward and then drive its frame with DoHQCommand; dialog commands go through one table of hooks
 * keyed by command id; web commands share OpenBrowserPage. Commands keep the module by reference,
 * so it must outlive them.
 */
#include "quotes/addin/HQAddinCommands.h"

#include <exception>
#include <vector>

#include "core/base/ZrTrace.h"
#include "core/context/ZrPagrPage.h"
#include "core/contracts/ICommand.h"
#include "core/contracts/IMasterPage.h"
#include "core/contracts/IPage.h"
#include "core/contracts/ISession.h"
#include "core/quote/UHQGlobalCommandIntf.h"
#include "core/url/ServerAddress.h"
#include "platform/ipc/Ipc.h"
#include "platform/text/Text.h"
#include "widgets/pageframe/GraphicsFrameEx.h"
#include "widgets/pageframe/UGraphicsFrameFactory.h"
#include "widgets/tabs/GPPage.h"

namespace quotes::addin {

namespace {

std::string upper(const std::string& s) { return platform::text::asciiUpper(s); }

// A web command whose address template is missing tells the user, rather
// than opening an empty page; true when it did.
bool TellMissingUrl(IHQModule& AModule, const std::string& AName) {
    // An empty name is the normal case: the command has its address and may go on.
    if (AName.empty())
        return false;
    core::ZrTrace("[PlovanHQ] no address template \"" + AName + "\" in HQ/UrlFactory.xml");
    ShowBox(AModule, "没有找到页面地址“" + AName + "”，请检查配置文件HQ/UrlFactory.xml。", "信息", THQBoxKind::Warning);
    return true;
}

void runOnFrame(::widgets::IHQCommandFrame* AFrame, const std::string& ACode, const std::string& AView) {
    // A null frame is ignored, so callers can hand over GetFrame() unchecked.
    if (AFrame)
        AFrame->DoHQCommand(kTechAnalyze, {ZrVariant(ACode), ZrVariant(AView)});
}

}  // namespace

ZrPtr<IHQFormPage> FindQuotesPage(IZrContext* AContext) {
    // Looked up afresh on every call and not remembered, so code that has just had the page
    // created must call again to see it.
    ZrPtr<IZrCache> cache = AContext ? AContext->GetCache() : nullptr;
    return zrCacheGet<IHQFormPage>(cache.get(), ::widgets::kQuotesFormKey);
}

void RunCommand(IZrContext* AContext, std::uint32_t AID, TZrParamInfo* AParams) {
    // Without a context or command manager this does nothing and reports nothing; callers that
    // need an effect, such as a new quotes page, have to look for it afterwards.
    if (ZrPtr<IZrCommand> commands = AContext ? AContext->GetCommands() : nullptr)
        commands->DoCommand(AID, AParams);
}

bool ShowBox(IHQModule& AModule, const std::string& AText, const std::string& ACaption, THQBoxKind AKind) {
    if (AModule.Ui().MessageBox)
        return AModule.Ui().MessageBox(AText, ACaption, AKind);
    // False is also what a caller gets when no box could be shown, so it does not prove that the
    // user declined.
    core::ZrTrace("[PlovanHQ] " + ACaption + ": " + AText);
    return false;
}

// ---- 10000 ----

TZrFormHQCommand::TZrFormHQCommand(IHQModule& AModule, std::uint32_t ACommandID, const std::string& ACommandName,
                                   const std::string& AFunctionID)
    : TZrFormCommand(ACommandID, ACommandName, AFunctionID), FModule(AModule) {}

// Works in three steps: create the page if the cache has none, make it the active page, then focus
// it. TZrHQCommand and the web commands reach this code through RunCommand with cidQuotesPage.
void TZrFormHQCommand::Execute(TZrParamInfo*) {
    FThread.check();
    IZrContext* context = FModule.ModuleContext();
    if (!context)
        return;
    bool created = false;
    if (!FindQuotesPage(context) && FModule.Ui().CreateHQForm) {
        // The hook may return null; created stays false then and the lookup below decides whether
        // there is a page to show.
        if (std::unique_ptr<TZrCommandForm> form = FModule.Ui().CreateHQForm(context, context->GetMasterPageHandle())) {
            // The base class takes over the form, which is why it is moved.
            AddForm(std::move(form));
            created = true;
        }
    }
    // Second lookup, because the form made above is reached through its cache entry and not
    // through the pointer returned by the hook.
    ZrPtr<IHQFormPage> page = FindQuotesPage(context);
    if (!page)
        return;
    ZrPtr<IZrPage> pages = context->GetPages();
    ZrPtr<IZrChildPage> active = pages ? pages->GetActivePage() : nullptr;
    // Pages are compared by window handle, since the active page and the cached page are seen
    // through different interfaces. When they already match, only the focus is set.
    if (!active || active->GetPageHandle() != page->GetFormHandle()) {
        if (ZrPtr<IZrChildPage> child = zrQuery<IZrChildPage>(page); child && pages)
            pages->SetActivePage(child.get());
        // Frame placement is for a page made in this call; an existing page keeps the position it
        // has.
        if (created) {
            page->RepositionFrame();
            page->BecomeActiveHQForm();
        }
    }
    page->FocusPage();
}

// ---- 10001 ----

TZrHQCommand::TZrHQCommand(IHQModule& AModule, std::uint32_t ACommandID, const std::string& ACommandName,
                           const std::string& AFunctionID)
    : TZrCommand(ACommandID, ACommandName, AFunctionID), FModule(AModule) {}

// Has two separate paths. A type of "FreePad" sends the code given in the parameters to the active
// pad frame and leaves the quotes page alone; no type at all shows the context's current code on
// the quotes page as a minute chart. Other types are ignored.
void TZrHQCommand::Execute(TZrParamInfo* AParamInfo) {
    FThread.check();
    IZrContext* context = FModule.ModuleContext();
    if (!context)
        return;
    const std::string type = AParamInfo ? AParamInfo->GetParam("type") : std::string();
    if (!type.empty()) {
        if (type != "FreePad")
            return;
        ::widgets::TGraphicsFrameEx* frame = FModule.Ui().ActivePadFrame ? FModule.Ui().ActivePadFrame() : nullptr;
        if (!frame)
            return;
        // The view follows the page now on the pad: a minute page gives "Minute", a K-line page
        // "KLine". With another page, or none, it stays empty and is sent like that.
        std::string view;
        if (::widgets::TGPPage* page = frame->CurPage()) {
            if (page->PageType() == ::widgets::PageTypes::ptMinute)
                view = "Minute";
            else if (page->PageType() == ::widgets::PageTypes::ptKLine)
                view = "KLine";
        }
        runOnFrame(frame, AParamInfo->GetParam("zelmcode"), view);
        return;
    }
    // Activating the page (here or by command 10000) may move the current
    // code to the page's own; the code the user asked for wins.
    const std::string code = context->GetCurrentZelmCode();
    bool created = false;
    if (!FindQuotesPage(context)) {
        // Runs command 10000 through the command manager, so the page is created and activated in
        // one place.
        RunCommand(context, cidQuotesPage);
        created = true;
    }
    ZrPtr<IHQFormPage> page = FindQuotesPage(context);
    if (!page)
        return;
    ZrPtr<IZrPage> pages = context->GetPages();
    ZrPtr<IZrChildPage> active = pages ? pages->GetActivePage() : nullptr;
    if (!active || active->GetPageHandle() != page->GetFormHandle()) {
        if (ZrPtr<IZrChildPage> child = zrQuery<IZrChildPage>(page); child && pages)
            pages->SetActivePage(child.get());
    } else if (created) {
        // Reached when the page was missing at the start and command 10000 has already made it
        // active. A page that had to be activated just above skips this.
        page->RestoreLayout();
    }
    // Must come after the activation. For example, if the user was on 600000.SH and activation
    // switched to 000001.SZ, this switches back; an empty saved code is not forced on the page.
    if (context->GetCurrentZelmCode() != code && !code.empty())
        context->SetCurrentZelmCode(code);
    // The code is read again because, when none was saved, the one set by the page is the one to
    // show.
    runOnFrame(page->GetFrame(), context->GetCurrentZelmCode(), "Minute");
}

// ---- 17, 16 ----

TZrUndoPageCmd::TZrUndoPageCmd(IHQModule& AModule, std::uint32_t ACommandID, const std::string& ACommandName,
                               const std::string& AFunctionID)
    : TZrCommand(ACommandID, ACommandName, AFunctionID), FModule(AModule) {}

void TZrUndoPageCmd::Execute(TZrParamInfo*) {
    FThread.check();
    IZrContext* context = FModule.ModuleContext();
    ZrPtr<IHQFormPage> page = FindQuotesPage(context);
    ::widgets::TGraphicsFrameEx* frame = page && page->IsPageVisible() ? page->GetFrameEx() : nullptr;
    // The frame's own history is tried first, and only while the page is visible. The fallback
    // command runs when there is no such frame or when UndoPageByID returns false, for instance.
    if (!frame || !frame->UndoPageByID())
        RunCommand(context, cidHistoryFallback);
}

TZrRedoPageCmd::TZrRedoPageCmd(IHQModule& AModule, std::uint32_t ACommandID, const std::string& ACommandName,
                               const std::string& AFunctionID)
    : TZrCommand(ACommandID, ACommandName, AFunctionID), FModule(AModule) {}

void TZrRedoPageCmd::Execute(TZrParamInfo*) {
    FThread.check();
    IZrContext* context = FModule.ModuleContext();
    ZrPtr<IZrCommand> commands = context ? context->GetCommands() : nullptr;
    if (!commands)
        return;
    ZrPtr<IHQFormPage> page = FindQuotesPage(context);
    if (!page) {
        commands->DoPriorCommand();
        return;
    }
    ::widgets::TGraphicsFrameEx* frame = page->IsPageVisible() ? page->GetFrameEx() : nullptr;
    // RedoPage has an effect, so the order matters: the command history moves only if the frame
    // did not.
    if (!frame || !frame->RedoPage())
        commands->DoNextCommand();
}

// ---- dialogs ----

namespace {

// Common end of the dialog commands. The hook receives the context, the command id and the
// security flag, so one hook can serve several ids.
void showDialog(IHQModule& AModule, std::uint32_t AID, bool AIsSecurity = false) {
    const auto& dialogs = AModule.Ui().Dialogs;
    const auto it = dialogs.find(AID);
    // An id may be registered with an empty function; calling that would throw, so it is treated
    // like an unknown id.
    if (it == dialogs.end() || !it->second) {
        // The dialog's target is not built into this program.
        core::ZrTrace("[PlovanHQ] no dialog for command " + std::to_string(AID));
        return;
    }
    it->second({AModule.ModuleContext(), AID, AIsSecurity});
}

}  // namespace

TZrHKNewsCmd::TZrHKNewsCmd(IHQModule& AModule, std::uint32_t ACommandID, const std::string& ACommandName,
                           const std::string& AFunctionID)
    : TZrCommand(ACommandID, ACommandName, AFunctionID), FModule(AModule) {}

void TZrHKNewsCmd::Execute(TZrParamInfo* AParamInfo) {
    FThread.check();
    IZrContext* context = FModule.ModuleContext();
    bool isSecurity = false;
    // Only the exact value "1" asks for the check. A missing factory, cache or code leaves the
    // flag false, and the dialog still opens, just not for a particular security.
    if (AParamInfo && AParamInfo->GetParam("IsSecurity") == "1" && context) {
        ZrPtr<IZrCache> cache = context->GetCache();
        const auto* factory = zrCacheObject<::widgets::TGraphicsFrameFactory>(context, "TGraphicsFrameFactory");
        const std::string code = factory ? factory->GetCurrentCode() : std::string();
        // A code the cache does not know is no Hong Kong security.
        ZrPtr<IZrSecurity> security = cache && !code.empty() ? cache->GetSecurity(code) : nullptr;
        // The stock type is read only when a security was found; the order of the test protects
        // the null pointer.
        isSecurity = security && security->GetStockType() == "X";
    }
    showDialog(FModule, CommandID(), isSecurity);
}

TZrUserConfig::TZrUserConfig(IHQModule& AModule, std::uint32_t ACommandID, const std::string& ACommandName,
                             const std::string& AFunctionID)
    : TZrCommand(ACommandID, ACommandName, AFunctionID), FModule(AModule) {}

void TZrUserConfig::Execute(TZrParamInfo*) {
    FThread.check();
    // The security flag keeps its default of false here.
    showDialog(FModule, CommandID());
}

TZrModalFormCommand::TZrModalFormCommand(IHQModule& AModule, std::uint32_t ACommandID, const std::string& ACommandName,
                                         const std::string& AFunctionID)
    : TZrCommand(ACommandID, ACommandName, AFunctionID), FModule(AModule) {}

void TZrModalFormCommand::Execute(TZrParamInfo*) {
    // Acts as a filter before the dialog table: an id not listed here does nothing, without even a
    // trace line. A new modal dialog therefore needs its id here as well as a hook in the table.
    switch (CommandID()) {
        case 203:
        case 206:
        case 509:
        case 21310:
        case 23003:
            showDialog(FModule, CommandID());
            break;
        default:
            break;
    }
}

// ---- 1003 ----

TZrFreePad::TZrFreePad(IHQModule& AModule, std::uint32_t ACommandID, const std::string& ACommandName,
                       const std::string& AFunctionID)
    : TZrCommand(ACommandID, ACommandName, AFunctionID), FModule(AModule) {}

bool TZrFreePad::HasPadRight(IZrPrincipal* APrincipal) {
    if (!APrincipal)
        return false;
    // Index 0 stands for the name without a number, index 1 gives "F_ZELMPAD1" and index 99
    // "F_ZELMPAD99". The loop stops at the first right granted, so a user with none costs 100
    // queries.
    for (int i = 0; i < 100; ++i)
        if (APrincipal->IsAuthorized(i == 0 ? std::string("F_ZELMPAD") : "F_ZELMPAD" + std::to_string(i)))
            return true;
    return false;
}

// The checks run in a fixed order: right, lock, then panel. A user without the right sees only
// that message and the lock is not touched.
void TZrFreePad::Execute(TZrParamInfo*) {
    IZrContext* context = FModule.ModuleContext();
    if (!context)
        return;
    ZrPtr<IZrPrincipal> principal = context->GetPrincipal();
    if (!HasPadRight(principal.get())) {
        ShowBox(FModule, "对不起，您没有使用ZelmPad的权限。", "启动ZelmPad", THQBoxKind::Warning);
        return;
    }
    // The panel holds the lock while it is open; here it is only probed.
    try {
        // The probe's scope ends before the hooks below run, so it is gone by the time the panel
        // opens and takes the lock itself.
        platform::ipc::NamedMutex probe(kMutexName);
        if (!probe.tryLock()) {
            ShowBox(FModule, "对不起，ZelmPad不支持多开。", "启动ZelmPad", THQBoxKind::Warning);
            return;
        }
    } catch (const platform::ipc::IpcError& e) {
        // A mutex that cannot be used is only logged and the start goes on, so a failure of the
        // lock does not keep a permitted user out.
        core::ZrTrace(std::string("[PlovanHQ] MT_ZELMPAD: ") + e.what());
    }
    // A panel already reported open needs no message and no second one.
    if (FModule.Ui().FreePadMainOpen && FModule.Ui().FreePadMainOpen())
        return;
    if (FModule.Ui().OpenFreePadMain)
        FModule.Ui().OpenFreePadMain(context);
}

// ---- 21308 ----

TZrShortSmart::TZrShortSmart(IHQModule& AModule, std::uint32_t ACommandID, const std::string& ACommandName,
                             const std::string& AFunctionID)
    : TZrCommand(ACommandID, ACommandName, AFunctionID), FModule(AModule) {}

void TZrShortSmart::Execute(TZrParamInfo*) {
    // The command names no frame of its own: the quotes page's frame, when
    // there is one, gets the short-term alert command.
    ZrPtr<IHQFormPage> page = FindQuotesPage(FModule.ModuleContext());
    // Without a page or a frame the command ends silently.
    if (::widgets::IHQCommandFrame* frame = page ? page->GetFrame() : nullptr)
        frame->DoHQCommand("HQCMD_SHORTSMART", {});
}

// ---- web pages ----

ZrPtr<IZrPagrPage> OpenBrowserPage(IHQModule& AModule, const TZrBeforeUserNavigate& ABeforeNavigate,
                                   const TZrNavigateInNewPagrPage& ANewPage) {
    // Bounds are filled in only when the host offers a work area; otherwise the options keep their
    // default.
    core::TZrPagrPageOptions options;
    if (AModule.Ui().WorkArea) {
        const THQRect r = AModule.Ui().WorkArea();
        options.Bounds = core::TZrPagrPageBounds{r.Left, r.Top, r.Width, r.Height};
    }
    // Captures the two handlers by reference, so this function is usable only while
    // OpenBrowserPage is running. Empty handlers are not installed.
    options.Prepare = [&](IZrPagrPage& page) {
        if (ABeforeNavigate)
            page.SetOnBeforeUserNavigate(ABeforeNavigate);
        if (ANewPage)
            page.SetOnNavigateInNewPagrPage(ANewPage);
    };
    // The callers navigate the shown page themselves.
    return core::OpenPagrPageOf(AModule.ModuleContext(), "", options);
}

TPlovanWebCommand::TPlovanWebCommand(IHQModule& AModule, std::uint32_t ACommandID, IZrContext* AContext,
                                     const std::string& AServerAlias, const std::string& AUrlType,
                                     const std::string& AUrl, const std::string& AFunctionID,
                                     const std::string& ACommandName)
    : TZrCommand(ACommandID, ACommandName, AFunctionID),
      FModule(AModule),
      FContext(AContext),
      FUrlOrg(AUrl),
      FUrl(AUrl),
      FUrlType(AUrlType),
      FServerAlias(AServerAlias) {}

bool TPlovanWebCommand::ParsePageLink(const std::string& AURL, std::string& AView, std::string& ACode) {
    static const std::string kMark = "!PAGE(";
    // The mark is searched in an upper-cased copy, which makes "!page(" match too, but the offset
    // is used on the original text so that view and code keep their case. This relies on upper
    // keeping the length.
    const std::size_t at = upper(AURL).find(kMark);
    if (at == std::string::npos)
        return false;
    std::string rest;
    // Quotes and brackets are dropped wherever they stand. For example,
    // "!page('KLine','600000.SH')" leaves "KLine,600000.SH", which gives the view "KLine" and the
    // code "600000.SH".
    for (char c : AURL.substr(at + kMark.size()))
        if (c != '\'' && c != '(' && c != ')')
            rest += c;
    const std::size_t comma = rest.find(',');
    // Without a comma, comma is npos and substr returns the whole rest as the view; the code is
    // then empty.
    AView = rest.substr(0, comma);
    ACode = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
    return true;
}

void TPlovanWebCommand::BeforeNavigate(std::string& AURL, bool& ACancel) {
    std::string view, code;
    if (!ParsePageLink(AURL, view, code))
        return;
    // Set before the view is checked, so that a page link with an unknown view is also kept from
    // the browser, which could not load it as an address.
    ACancel = true;
    const std::string v = upper(view);
    if (v != "KLINE" && v != "MINUTE")
        return;
    ZrPtr<IZrCache> cache = FContext ? FContext->GetCache() : nullptr;
    // Preferred route: the service makes the page first and then gets the same command that
    // runOnFrame would send. The view goes on as written in the link; the upper-cased copy serves
    // only for the comparison.
    if (ZrPtr<IHQGlobalCommand> global = zrCacheGet<IHQGlobalCommand>(cache.get(), core::kHQGlobalCommandKey)) {
        global->CreateHQForm();
        global->DoHQCommand(kTechAnalyze, {ZrVariant(code), ZrVariant(view)});
        return;
    }
    // Without the command service the quotes page is reached directly.
    RunCommand(FContext.get(), cidQuotesPage);
    // Looked up after the command because the page may have been created by it.
    if (ZrPtr<IHQFormPage> page = FindQuotesPage(FContext.get()))
        runOnFrame(page->GetFrame(), code, view);
}

void TPlovanWebCommand::Execute(TZrParamInfo*) {
    if (!FContext || TellMissingUrl(FModule, FMissingUrlName))
        return;
    ZrPtr<IZrSession> session = FContext->GetSession();
    // The server part is asked for at each run, so a changed session takes effect the next time.
    // Without a session the address is FUrl alone.
    const std::string url = (session ? session->GetQualifiedServerByAlias(FServerAlias) : std::string()) + FUrl;
    if (FUrlType == "INFO") {
        // Both handlers capture this, so the command has to live as long as a page may still call
        // them.
        auto before = [this](IZrPagrPage*, std::string& AURL, std::string&, std::string&, std::string&, bool& ACancel,
                             bool&) { BeforeNavigate(AURL, ACancel); };
        TZrBeforeUserNavigate handler = before;
        auto newPage = [this, handler](IZrPagrPage*, IZrPagrPage* ANew) {
            if (!ANew)
                return;
            // The new page gets the same link handler and work area as the first one, so its page
            // links lead to the quotes page too.
            ANew->SetOnBeforeUserNavigate(handler);
            if (FModule.Ui().WorkArea) {
                const THQRect r = FModule.Ui().WorkArea();
                ANew->SetPageLeft(r.Left);
                ANew->SetPageTop(r.Top);
                ANew->SetPageWidth(r.Width);
                ANew->SetPageHeight(r.Height);
            }
        };
        if (ZrPtr<IZrPagrPage> page = OpenBrowserPage(FModule, handler, newPage))
            page->Navigate(url);
    } else if (FUrlType == "IE") {
        // The desktop's browser gets web addresses only: never a program or
        // a local file.
        if (!core::url::IsWebAddress(url)) {
            core::ZrTrace("[PlovanHQ] not opened (not a web address): " + url);
            return;
        }
        if (FModule.Ui().OpenUrl)
            FModule.Ui().OpenUrl(url);
    }
}

TZrWebCommand::TZrWebCommand(IHQModule& AModule, std::uint32_t ACommandID, IZrContext* AContext,
                             const std::string& AUrl, const std::string& AFunctionID, const std::string& ACommandName)
    : TZrFormCommand(ACommandID, ACommandName, AFunctionID), FModule(AModule), FContext(AContext), FUrl(AUrl) {}

void TZrWebCommand::Execute(TZrParamInfo*) {
    if (TellMissingUrl(FModule, FMissingUrlName))
        return;
    // No handlers are passed, so "!PAGE(" links are not intercepted on this page, and the address
    // is used as stored, with no server part added.
    if (ZrPtr<IZrPagrPage> page = OpenBrowserPage(FModule))
        page->Navigate(FUrl);
}

// ---- 125 ----

TZrRestoreExcel::TZrRestoreExcel(IHQModule& AModule, std::uint32_t ACommandID, const std::string& ACommandName,
                                 const std::string& AFunctionID)
    : TZrCommand(ACommandID, ACommandName, AFunctionID), FModule(AModule) {}

void TZrRestoreExcel::Execute(TZrParamInfo*) {
    // The box's answer is not used, as there is nothing to choose.
    ShowBox(FModule, "未找到Excel插件注册文件，请重新升级或安装。", "信息", THQBoxKind::Warning);
}

}  // namespace quotes::addin
