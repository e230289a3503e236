/*
 * Opens the entries of the URL catalogue, in a browser window of their own or in a page embedded
 * in the master page. Both commands look up the entry and expand its address first, and return
 * before a page is made when either step yields nothing. Handlers and page settings are applied
 * before Navigate, so the first load already runs under them. The window passes its link handling
 * on to pages opened from it; the embedded page does not.
 */
#include "news/ui/uZrURLCommand.h"

#include <QGuiApplication>
#include <QScreen>

#include "core/contracts/IContext.h"
#include "core/contracts/IMasterPage.h"
#include "core/contracts/IPagr.h"
#include "core/contracts/ISession.h"
#include "core/contracts/ZrExceptions.h"
#include "core/quote/UHQGlobalCommandIntf.h"
#include "news/ZrURLManager.h"
#include "news/ui/uZrNewsModuleCommands.h"

namespace news::ui {

namespace {

void LogLine(const std::string& AText) { GetURLManager().Log(AText); }

// The address for the command's parameters; empty (and logged) when a
// parameter does not expand, so that nothing opens.
std::string AddressOf(const TZrURLInfo& AInfo, const TZrParamInfo* AParams) {
    // Only a conversion error becomes an empty address; other exceptions go on to the command's
    // caller.
    try {
        return AInfo.GetFullURL(AParams, &LogLine);
    } catch (const EConvertError& e) {
        LogLine("URL " + std::to_string(AInfo.ID) + " (" + AInfo.Key + ") not opened: " + e.what());
        return {};
    }
}

// Each new page gets the same wiring as its opener, this handler included, so command links work
// however deep pages open further pages.
void WireNewPages(IZrPagrPage& APage) {
    WireCommandLinks(APage);
    APage.SetOnNavigateInNewPagrPage([](IZrPagrPage*, IZrPagrPage* ANew) {
        if (ANew)
            WireNewPages(*ANew);
    });
}

}  // namespace

void WireCommandLinks(IZrPagrPage& APage) {
    // ACancel is handed on, so the called function can stop the navigation. The context is looked
    // up when the navigation happens, not stored in the handler.
    APage.SetOnBeforeUserNavigate([](IZrPagrPage*, std::string& AURL, std::string&, std::string&, std::string&,
                                     bool& ACancel,
                                     bool&) { ExecuteHQGlobalCommandText(NewsContext(), AURL, ACancel); });
}

void TZrURLIEPageCommand::Execute(TZrParamInfo* AParamInfo) {
    const TZrURLInfo* info = GetURLManager().Find(static_cast<std::int32_t>(CommandID()));
    if (!info)
        return;
    const std::string url = AddressOf(*info, AParamInfo);
    if (url.empty())
        return;
    IZrContext* context = NewsContext();
    const ZrPtr<IZrPagr> pagr = context->GetPagr();
    const ZrPtr<IZrPagrPage> page =
        pagr ? pagr->GetPagrPage(context->GetSession().get(), context->GetActiveMasterPage().get()) : nullptr;
    if (!page)
        return;
    WireNewPages(*page);
    page->SetDisableRightButton(true);
    page->SetPageCaption(info->Caption);
    // Centres the window on the primary screen: an entry 800 wide on a screen of 1920 gets a left
    // edge of 560. Without a screen the entry's own size stands in and both offsets become 0.
    std::int32_t screenW = info->Width, screenH = info->Height;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        screenW = screen->geometry().width();
        screenH = screen->geometry().height();
    }
    page->SetPageLeft((screenW - info->Width) / 2);
    page->SetPageTop((screenH - info->Height) / 2);
    page->SetPageWidth(info->Width);
    page->SetPageHeight(info->Height);
    page->SetAddressBarVisible(info->IsShowURL);
    page->Show();
    page->Navigate(url);
}

void TZrURLFormPageCommand::Execute(TZrParamInfo* AParamInfo) {
    const TZrURLInfo* info = GetURLManager().Find(static_cast<std::int32_t>(CommandID()));
    if (!info)
        return;
    const std::string url = AddressOf(*info, AParamInfo);
    if (url.empty())
        return;
    // The page may be left from an earlier run, so the settings and handlers below are applied
    // again each time.
    IZrPagrPage* page = ShowEmbeddedPage(*this, info->Caption, true);
    if (!page)
        return;
    page->SetAddressBarVisible(info->IsShowURL);
    page->SetDisableRightButton(true);
    WireCommandLinks(*page);
    // An empty handler: unlike in WireNewPages, a page opened from here gets no command links from
    // this code.
    page->SetOnNavigateInNewPagrPage([](IZrPagrPage*, IZrPagrPage*) {});
    page->SetIsBindInputEvents(true);
    page->Navigate(url);
}

}  // namespace news::ui
