/*
 * Shows news fetched over HTTP, either for the page's security or for one of five channels, and
 * opens a chosen item in a page. Selecting a mode sets its flag, request item and server, and Fire
 * then asks, but only once OnInitialize has set FIsNeedFire. OnRequest fills in the request and
 * OnDownloadEnd parses the answer into m_rows and the report, so row n stands for m_rows[n]. The
 * mode flags are shared by all these steps: they decide the request values, the parser, the date
 * text and the column widths. The free functions at the top govern navigation in the opened pages.
 */
#include "quotes/news/UGPScrollNews.h"

#include <algorithm>

#include "core/base/ZrTrace.h"
#include "core/contracts/ICache.h"
#include "core/contracts/ICommand.h"
#include "core/contracts/IContext.h"
#include "core/contracts/IPagr.h"
#include "core/contracts/ISession.h"
#include "core/functions/uZrFunctions.h"
#include "core/http/HostPolicy.h"
#include "core/quote/UHQGlobalCommandIntf.h"
#include "core/url/UrlMgr.h"
#include "quotes/news/HttpNewsReaders.h"
#include "quotes/news/NewsWidgetServices.h"
#include "quotes/news/UNimraHQBaseWidget.h"
#include "widgets/UGdiMgr.h"
#include "widgets/report/GPScrollBar.h"
#include "widgets/report/UGPReport.h"
#include "widgets/uColorMgrEx.h"

namespace quotes::news {

using ::widgets::PGridColumn;
using ::widgets::PGridItem;
using ::widgets::TGPReportControl;
using ::widgets::TGPVertScrollBar;

namespace {

// Marks the request so that its answer is known as the list's.
void* const kScrollNewsRequestTag = reinterpret_cast<void*>(static_cast<std::intptr_t>(123));

// The handler of the news pages. It holds nothing of the widget, so a page
// that outlives the list still navigates safely.
void NewsPageBeforeNavigate(IZrPagrPage* APage, std::string& AURL, std::string&, std::string&, std::string&,
                            bool& ACancel, bool& ANeedSession) {
    ZrPtr<IZrContext> context = TNimraHQBaseWidget::AppContext();
    ZrPtr<IZrSession> session = context ? context->GetSession() : nullptr;
    // The session header goes only to the system's own servers.
    core::THostPolicy policy;
    policy.SetHostsFromSession(session.get());
    // Terminal commands run only from pages of a trusted origin.
    const bool trusted = APage && core::IsTrustedCommandOrigin(APage->GetURL());
    const TNewsNavigation decision = DecideNewsNavigation(AURL, policy.IsOwnUrl(AURL), trusted);
    // Set on each navigation, to true or false. ACancel is written only when the decision is to
    // cancel and otherwise keeps the caller's value.
    ANeedSession = decision.NeedSession;
    if (!decision.Cancel)
        return;
    ACancel = true;
    // A cancelled link without a Page has nothing to run. The trace is written only if the cause
    // can be an untrusted page.
    if (!decision.Page) {
        if (!trusted)
            core::ZrTrace("news page: command link from an untrusted page refused");
        return;
    }
    ZrPtr<IZrCache> cache = context ? context->GetCache() : nullptr;
    ZrPtr<IHQGlobalCommand> command =
        cache ? zrQuery<IHQGlobalCommand>(cache->GetObject(core::kHQGlobalCommandKey)) : nullptr;
    if (!command)
        return;
    // The form is created before the command is sent. The arguments go in the reverse order of the
    // pair, second and then first.
    command->CreateHQForm();
    command->DoHQCommand("HQCMD_TECHANALYZE", {ZrVariant(decision.Page->second), ZrVariant(decision.Page->first)});
}

// A page opened from a news page gets these same handlers, and so does one opened from that, to
// any depth. Without this step the session and command rules would end at the first page.
void PrepareNewsPage(IZrPagrPage* APage) {
    APage->SetOnBeforeUserNavigate(&NewsPageBeforeNavigate);
    APage->SetOnNavigateInNewPagrPage([](IZrPagrPage*, IZrPagrPage* ANew) {
        if (ANew)
            PrepareNewsPage(ANew);
    });
}

}  // namespace

TGPScrollNews::TGPScrollNews() = default;

TGPScrollNews::~TGPScrollNews() {
    if (m_ctlReport) {
        m_ctlReport->LockUpdate();
        m_ctlReport->Clear();
    }
}

bool TGPScrollNews::HadLoadedData() const { return m_ctlReport && m_ctlReport->Count() > 0; }

// FDefRealNews is left out on purpose of the test: that mode follows the page's code and gets its
// answer as XML.
bool TGPScrollNews::IsChannelMode() const { return FTodayImportant || FRealNews || FHKNews || FTWNews || FGlobalNews; }

std::uint32_t TGPScrollNews::SchemeColor(const char* AKey) const {
    const gfx::Color* slot = m_ColorMgr ? m_ColorMgr->colorSlot(AKey) : nullptr;
    return slot ? *slot : 0;
}

void TGPScrollNews::ClearModes() {
    Thread().check();
    FTodayImportant = FRealNews = FHKNews = FTWNews = FGlobalNews = false;
}

// The mode flags must be set before this call, as RepositionReport at the end reads them for the
// column widths. Without the UrlItem service nothing changes, neither the item nor the server.
void TGPScrollNews::SelectUrlItem(const char* AItem, const char* AAlias) {
    if (!NewsWidgetServices().UrlItem)
        return;
    AIUrlItem = NewsUrlItem(AItem);
    const std::optional<std::string> address = NewsServerAddress(AAlias);
    if (!address) {
        // Without the server no request is made.
        m_Host.clear();
        core::ZrTrace(std::string("找不到") + AAlias + "服务器");
    } else {
        core::TZrFunctions::SplitServerPort(*address, m_Host, m_Port);
    }
    RepositionReport();
}

// FIsNeedFire is false until OnInitialize ends, so properties set by then select their source
// without sending a request.
void TGPScrollNews::Fire() {
    Thread().check();
    if (FIsNeedFire)
        FireRequest();
}

void TGPScrollNews::SetDefRealNews(bool v) {
    Thread().check();
    FDefRealNews = v;
    // Done for either value. With false the item and server stay as they were and nothing is
    // asked.
    ClearModes();
    if (v) {
        SelectUrlItem("ScrollNews", "realnews");
        Fire();
    }
}

// AFlag refers to one of the members that ClearModes resets, so it is written afterwards; the
// other order would lose it. As the rest are cleared, at most one channel flag is set. AValue goes
// into the flag, while ASelect decides whether a source is chosen and asked:
// SetTodayImportant(false) sets the flag and stops there, SetHKNews(false) leaves all five off.
void TGPScrollNews::SelectChannel(bool& AFlag, bool AValue, bool ASelect, const char* AItem) {
    ClearModes();
    FDefRealNews = false;
    AFlag = AValue;
    if (ASelect) {
        SelectUrlItem(AItem, "MarvekNewsServer");
        Fire();
    }
}

// Today's important and all real-time news take their mode whatever the
// value; the other channels take the value.
void TGPScrollNews::SetTodayImportant(bool v) {
    Thread().check();
    SelectChannel(FTodayImportant, true, v, "TodayImportantNews");
}
void TGPScrollNews::SetRealNews(bool v) {
    Thread().check();
    SelectChannel(FRealNews, true, v, "AllScrollNews");
}
void TGPScrollNews::SetHKNews(bool v) {
    Thread().check();
    SelectChannel(FHKNews, v, v, "HKScrollNews");
}
void TGPScrollNews::SetTWNews(bool v) {
    Thread().check();
    SelectChannel(FTWNews, v, v, "TWScrollNews");
}
void TGPScrollNews::SetGlobalNews(bool v) {
    Thread().check();
    SelectChannel(FGlobalNews, v, v, "GlobalScrollNews");
}

void TGPScrollNews::RunCommand(std::uint32_t ACommand) {
    ZrPtr<IZrContext> context = TNimraHQBaseWidget::AppContext();
    ZrPtr<IZrCommand> commands = context ? context->GetCommands() : nullptr;
    if (commands)
        commands->DoCommand(ACommand, nullptr);
}

// This setter and the two after it act as triggers: the value is ignored, nothing is stored and
// each call runs its command.
void TGPScrollNews::SetShareCalendar(bool) {
    Thread().check();
    RunCommand(21370);
}
void TGPScrollNews::SetNewShares(bool) {
    Thread().check();
    RunCommand(21369);
}
void TGPScrollNews::SetMoreNews(bool) {
    Thread().check();
    RunCommand(8501);
}

void TGPScrollNews::OnInitialize() {
    Thread().check();
    THttpHQBaseWidget::OnInitialize();
    if (!m_ctlReport) {
        m_ctlReport = new TGPReportControl(this);
        m_ctlReport->ShowGridVertLine = false;
        m_ctlReport->ShowGridHorzLine = false;
        m_ctlReport->ShowCurSel = true;
        m_ctlReport->SetItemHeight(20);
        m_ctlReport->ItemTopFix = 5;
        if (const gfx::Font* f = ::widgets::TGdiMgr::GetInstance().GetFont(10))
            m_ctlReport->DefItemFont = *f;
        m_ctlReport->OnDblClkItemEvent = [this](int, int nRow, PGridItem) {
            if (nRow >= 0)
                OpenNews(nRow);
        };
    }
    if (!m_sbrVert)
        m_sbrVert = new TGPVertScrollBar(this);
    const gfx::Rect r = GetControlRect();
    // In channel mode a widget 400 wide has its bar from 388 to 399. Otherwise both edges are 399,
    // so the bar has no width and the report takes the space.
    m_sbrVert->SetRect({r.width() - (IsChannelMode() ? 12 : 1), 1, r.width() - 1, r.height() - 1});
    RepositionReport();
    m_ctlReport->AssociateVScroll(m_sbrVert);
    m_ctlReport->LockUpdate();
    m_ctlReport->SetShowHeader(FShowHead);
    m_ctlReport->Reset();
    m_ctlReport->InsertColumn(0, 0, "日期", 0, 90, 0, "", false, {}, false, false, false);
    m_ctlReport->InsertColumn(1, 1, "标题", 0, 500, 0, "", false, {}, false, false, false);
    m_ctlReport->InsertColumn(2, 2, "来源", 0, 40, 0, "", false, {}, false, false, false);
    m_ctlReport->UnlockUpdate(true);

    // Calling the setter again for the flag found chooses the item and server and lays out the
    // columns, now that the report exists. With no channel flag set, the list falls back to the
    // security's news.
    if (FTodayImportant)
        SetTodayImportant(true);
    else if (FRealNews)
        SetRealNews(true);
    else if (FHKNews)
        SetHKNews(true);
    else if (FTWNews)
        SetTWNews(true);
    else if (FGlobalNews)
        SetGlobalNews(true);
    else
        SetDefRealNews(true);
    // Set after the setters above, so that the first initialisation only prepares the source and
    // sends no request.
    FIsNeedFire = true;
    m_curPos = -1;
}

// The title column takes what the others leave. In channel mode a widget 600 wide gives a report
// 587 wide and a title of 587 - 90 - 100 = 397; otherwise 598 - 90 - 40 = 468.
void TGPScrollNews::RepositionReport() {
    if (!m_ctlReport)
        return;
    const gfx::Rect r = GetControlRect();
    const bool channel = IsChannelMode();
    m_ctlReport->SetRect({1, 2, std::max(1, r.width() - (channel ? 12 : 1)), std::max(2, r.height() - 1)});
    const int width = m_ctlReport->ControlRect().width();
    const int last = channel ? 100 : 40;
    if (PGridColumn c = m_ctlReport->GetColByID(0))
        c->nWidth = 90;
    if (PGridColumn c = m_ctlReport->GetColByID(2))
        c->nWidth = last;
    if (PGridColumn c = m_ctlReport->GetColByID(1))
        c->nWidth = std::max(0, width - 90 - last);
    m_ctlReport->RecalcColumnsLeft();
}

void TGPScrollNews::OnSizeChange() {
    THttpHQBaseWidget::OnSizeChange();
    if (m_sbrVert) {
        const gfx::Rect r = GetControlRect();
        m_sbrVert->SetRect({r.width() - (IsChannelMode() ? 12 : 1), 1, r.width() - 1, r.height() - 1});
    }
    RepositionReport();
    if (m_ctlReport)
        m_ctlReport->RecalcScrollBar();
}

bool TGPScrollNews::OnRequest(std::string& strHost, std::int32_t& nPort, std::string& strUrl, std::string& strPost,
                              std::int32_t& nTimeOut, void*& pUserData) {
    // While the user drags the scroll bar no request is made, so the rows are not replaced under
    // the drag.
    if (m_sbrVert && m_sbrVert->CaptureTrack())
        return false;
    if (!AIUrlItem || m_Host.empty())
        return false;
    // A security's news wait for the page's code (OnChangeCode asks then).
    if (!IsChannelMode() && Code().GetZelmCode().empty())
        return false;
    // Read before setValues because in channel mode this text is itself one of the values; the
    // same text is also sent as the post body. GetTheUrl comes after setValues so that the address
    // reflects them.
    const std::string post = AIUrlItem->GetPostContent();
    if (IsChannelMode())
        AIUrlItem->setValues({post, "1"});
    else
        AIUrlItem->setValues({"10000000", Code().GetZelmCode(), "1"});
    strHost = m_Host;
    nPort = m_Port;
    strUrl = AIUrlItem->GetTheUrl();
    strPost = post;
    nTimeOut = 60;
    pUserData = kScrollNewsRequestTag;
    return true;
}

void TGPScrollNews::OnDownloadEnd(bool bRet, void*, std::unique_ptr<std::string>& ocStream, bool&, const std::string&,
                                  const std::string&) {
    ++m_answers;
    // A failed download leaves the rows as they are. A successful one without a stream empties the
    // list.
    if (bRet && m_ctlReport) {
        m_ctlReport->LockUpdate();
        // Must be read before Clear, as the selection is restored by position, not by item.
        m_curPos = m_ctlReport->CurSel();
        m_ctlReport->Clear();
        m_rows.clear();
        if (ocStream)
            m_rows = IsChannelMode() ? ParseScrollNewsBinary(*ocStream) : ParseScrollNewsXml(*ocStream);
        for (const TGPScrollNewsItem& item : m_rows)
            AddNewsRow(item);
        // A position that no longer exists falls back to the first row: 7 becomes 0 when five rows
        // arrive, while 3 stays 3.
        m_ctlReport->SetCurSelNoRefresh(m_curPos >= 0 && m_curPos < m_ctlReport->Count() ? m_curPos : 0);
        m_ctlReport->UnlockUpdate(false);
    }
    SetHasPaintedBkgnd(false);
    Invalidate(true);
}

// Needs an existing report and must be called in the order of m_rows. The IDs -1 and -2 mark the
// highlighted items.
void TGPScrollNews::AddNewsRow(const TGPScrollNewsItem& AItem) {
    const bool highlight = AItem.ID == -1 || AItem.ID == -2;
    const std::uint32_t colour = SchemeColor(highlight ? "HQC_SCROLLNEWHIGHT" : "HQC_SCROLLNEW");
    // Channel rows carry their shown date already; XML rows the raw text.
    const std::string date = IsChannelMode() ? AItem.NewsDate : " " + FormatXmlNewsDate(AItem.NewsDate, AItem.ID);
    m_ctlReport->AppendItem();
    const int row = m_ctlReport->Count() - 1;
    const std::string cells[] = {date, AItem.Title, AItem.Column};
    for (int c = 0; c < 3; ++c)
        if (PGridItem cell = m_ctlReport->GetItem(row, c)) {
            cell->strText = cells[c];
            cell->crText = colour;
            cell->dwTextStyle = 0;
        }
}

void TGPScrollNews::OnChangeCode() {
    THttpHQBaseWidget::OnChangeCode();
    // An equal code is skipped only if the lowest bit of its t is set; with the bit clear the list
    // is emptied and asked again even for the same code.
    if ((Code().t & 1) && quotedata::Equal(Code(), m_lastCode))
        return;
    m_lastCode = Code();
    if (!m_ctlReport)
        return;
    m_ctlReport->LockUpdate();
    m_ctlReport->Clear();
    // The rows and m_rows are dropped together, before any answer, so the previous security's news
    // neither stays on show nor can be opened by row.
    m_rows.clear();
    m_ctlReport->UnlockUpdate(true);
    SetHasPaintedBkgnd(false);
    Invalidate(true);
    // The security's news follow the code; a hidden list asks when shown,
    // and before initialisation the first show asks.
    if (FIsNeedFire && !IsChannelMode() && GetVisible())
        FireRequest();
}

bool TGPScrollNews::OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) {
    THttpHQBaseWidget::OnKeyDown(CharCode, KeyData);
    if (!m_ctlReport)
        return false;
    // False is returned even when the key opened an item.
    NewsListKey(*m_ctlReport, CharCode, [this](int row) { OpenNews(row); });
    return false;
}

std::optional<std::string> TGPScrollNews::OpenNews(int ARow) {
    if (ARow < 0 || ARow >= static_cast<int>(m_rows.size()))
        return std::nullopt;
    // Without a user the address is built with an empty user type.
    ZrPtr<IPlovanUser> user = NewsPlovanUser();
    const std::optional<std::string> address =
        ScrollNewsPageAddress(m_rows[static_cast<std::size_t>(ARow)].URL, user ? user->GetLoginUserType() : "");
    if (!address) {
        core::ZrTrace("news page not opened (not a web address): " + m_rows[static_cast<std::size_t>(ARow)].URL);
        return std::nullopt;
    }
    const gfx::Point origin = NewsScreenOrigin();
    // The window is 770 by 550 and starts 150 right of and below the origin: an origin of 1920, 0
    // places it at 2070, 150. PrepareNewsPage is handed over with it to attach the navigation
    // handlers.
    const gfx::Rect bounds = gfx::rectXYWH(origin.x + 150, origin.y + 150, 770, 550);
    if (!OpenNewsPage(*address, bounds, true, &PrepareNewsPage))
        return std::nullopt;
    return address;
}

void TGPScrollNews::OnBeforeUserNavigate(IZrPagrPage* APage, std::string& AURL, std::string& AModule,
                                         std::string& ACode, std::string& AHeaders, bool& ACancel, bool& ANeedSession) {
    // Uses the same function as the opened pages, so both follow one set of navigation rules.
    NewsPageBeforeNavigate(APage, AURL, AModule, ACode, AHeaders, ACancel, ANeedSession);
}

}  // namespace quotes::news
