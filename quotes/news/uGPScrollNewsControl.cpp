/*
 * Implements a one-line news ticker that takes items either from the shared news adapter, which
 * pushes them, or from an HTTP download, as FNewsFromHttp decides. Both sources only fill m_items;
 * the animation is handed that list when its change timer fires or a button is clicked. Timer
 * ticks and button clicks change the animation first, then SyncTimers matches the frame's timers
 * to it and Redraw marks the cached picture stale. Painting feeds measured text widths back to the
 * animation, and GoUrl opens the page of a clicked title.
 */
#include "quotes/news/uGPScrollNewsControl.h"

#include <exception>

#include "core/base/ZrTrace.h"
#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/contracts/IPagr.h"
#include "core/contracts/ISession.h"
#include "core/functions/uZrFunctions.h"
#include "core/url/UrlMgr.h"
#include "quotes/news/NewsWidgetServices.h"
#include "quotes/news/UNimraHQBaseWidget.h"
#include "widgets/UGdiMgr.h"
#include "widgets/frame/GPButton.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/uColorMgrEx.h"

namespace quotes::news {

namespace {

constexpr std::uint32_t kDefaultTextColor = 0x15BFFF;
constexpr int kButtonWidth = 16;

ZrPtr<IZrCache> AppCache() {
    ZrPtr<IZrContext> context = TNimraHQBaseWidget::AppContext();
    return context ? context->GetCache() : nullptr;
}

std::string UserRole() {
    ZrPtr<IZrContext> context = TNimraHQBaseWidget::AppContext();
    ZrPtr<IZrUser> user = context ? context->GetUser() : nullptr;
    return user ? user->GetRole() : std::string();
}

ZrPtr<IPlovanUser> PlovanUser() {
    ZrPtr<IZrCache> cache = AppCache();
    return cache ? zrQuery<IPlovanUser>(cache->GetObject("IPlovanUser")) : nullptr;
}

// The line is painted into the widget's cached picture: a step that moves
// or recolours the title marks the picture stale, else the screen keeps the
// old line.
void Redraw(TGPScrollNewsControl& AWidget) {
    AWidget.SetHasPaintedBkgnd(false);
    AWidget.Invalidate(false);
}

}  // namespace

// An animation with an empty item exists from the start, so m_anim can be used before OnInitialize
// replaces it with one that has the scheme's colour and the welcome title.
TGPScrollNewsControl::TGPScrollNewsControl()
    : m_anim(std::make_unique<TNewsTickerAnimation>(kDefaultTextColor, TGPScrollNewsItem{})) {}

// The adapter was given a callback that captures this object, so the registration has to go before
// the object does.
TGPScrollNewsControl::~TGPScrollNewsControl() {
    if (FAdapter) {
        if (!FNewsFromHttp)
            FAdapter->DeSubscibe(FNewsSector, FWidgetID);
        FAdapter->RemoveNimraNewsWidget(FWidgetID);
    }
}

void TGPScrollNewsControl::SetScrollDirectionValue(std::int32_t v) {
    Thread().check();
    // Values outside the enum's range leave the old direction in force. A valid one is also kept
    // in FScrollDirection, because OnInitialize builds a new animation and must apply it again.
    if (v < 0 || v > static_cast<std::int32_t>(TScrollDirection::SdStrong))
        return;
    FScrollDirection = static_cast<TScrollDirection>(v);
    m_anim->SetScrollDirection(FScrollDirection);
}

void TGPScrollNewsControl::SetNewsAlign(const std::string& v) {
    Thread().check();
    FNewsAlign = v;
    if (v == "left")
        m_newsFormat = 0;
    else if (v == "center")
        m_newsFormat = 1;
}

void TGPScrollNewsControl::OnInitialize() {
    Thread().check();
    THttpHQBaseWidget::OnInitialize();
    ZrPtr<IZrContext> context = TNimraHQBaseWidget::AppContext();
    ZrPtr<IZrSession> session = context ? context->GetSession() : nullptr;
    if (const TZrServerItem* oem = session ? session->GetServerByAlias("oem_pellornews") : nullptr)
        m_kingSerAdr = oem->FServerAddress;
    const gfx::Color* target = m_ColorMgr ? m_ColorMgr->colorSlot("HQC_VOLUMEVALUE") : nullptr;
    TGPScrollNewsItem welcome;
    ZrPtr<IPlovanUser> plovan = PlovanUser();
    welcome.Title = TickerWelcomeTitle(
        UserRole(), plovan ? std::optional<std::string>(plovan->GetApplicationTitle()) : std::nullopt);
    m_anim = std::make_unique<TNewsTickerAnimation>(target ? *target : kDefaultTextColor, welcome);
    m_anim->SetScrollDirection(FScrollDirection);
    // The buttons are made once, so a repeated initialisation does not add a second pair.
    if (!FBtnUp) {
        auto make = [this](const char* glyph) {
            auto* b = new ::widgets::TGPButtonText(this);
            b->Text = glyph;
            if (const gfx::Font* f = ::widgets::TGdiMgr::GetInstance().GetFont(19))
                b->TextFont = *f;
            if (m_ColorMgr) {
                b->SetTextColor(m_ColorMgr->GetColor("HQC_SHRINKARROW_COLOR"));
                if (::widgets::PenHandle p = m_ColorMgr->pen("HQC_BORDER"))
                    b->PenRect = *p;
            }
            return b;
        };
        FBtnUp = make("▲");
        FBtnUp->Clicked = [this](::widgets::TGPVirtualControl*, gfx::Point) { OnBtnUpClick(); };
        FBtnDown = make("▼");
        FBtnDown->Clicked = [this](::widgets::TGPVirtualControl*, gfx::Point) { OnBtnDownClick(); };
    }
    // HTTP mode returns before the adapter is looked up, so it registers no receiver.
    if (FNewsFromHttp) {
        m_IUrlItem = NewsUrlItem("ScrollNews");
        const TZrServerItem* home = session ? session->GetServerByAlias("CustHome") : nullptr;
        if (home && !home->FServerAddress.empty()) {
            core::TZrFunctions::SplitServerPort(home->FServerAddress, FHost, FPort);
        } else {
            // No fallback host: without the customer home server there is no request.
            FHost.clear();
            core::ZrTrace("news ticker: no CustHome server; no news requested");
        }
        return;
    }
    if (FAdapter)
        return;  // registered by an earlier initialisation
    ZrPtr<IZrCache> cache = AppCache();
    FAdapter = cache ? zrQuery<IZrNimraNewsDataManage>(cache->GetObject(kNimraNewsDataManageKey)) : nullptr;
    if (FAdapter) {
        // The receiver is registered before the subscription, so news that the subscription brings
        // has somewhere to go.
        FAdapter->AddNimraNewsWidget(
            [this](const TGPScrollNewsList& AList, const std::string& ASector) { OnPublishNews(AList, ASector); },
            FWidgetID);
        FAdapter->Subscibe(FNewsSector, FWidgetID);
    }
}

// In client coordinates, starting 4 pixels from the left. A 300 by 20 widget with its buttons
// visible gives a right edge of 284.
gfx::Rect TGPScrollNewsControl::MessageArea() const {
    const gfx::Rect r = GetControlRect();
    return {4, 0, r.width() - (FBtnVisble ? kButtonWidth : 0), r.height()};
}

void TGPScrollNewsControl::PlaceButtons() {
    const gfx::Rect r = GetControlRect();
    const int w = r.width(), h = r.height();
    if (FBtnDown)
        FBtnDown->SetRect({w - kButtonWidth, 12, w, h + 1});
    if (FBtnUp)
        FBtnUp->SetRect({w - kButtonWidth, 0, w, 13});
}

void TGPScrollNewsControl::OnFirstShow() {
    Thread().check();
    THttpHQBaseWidget::OnFirstShow();
    m_anim->FirstShow(MessageArea());
    PlaceButtons();
    FShown = true;
    SyncTimers();
}

void TGPScrollNewsControl::OnSizeChange() {
    THttpHQBaseWidget::OnSizeChange();
    // Before the first show there is nothing to adjust: OnFirstShow reads the area itself.
    if (!FShown)
        return;
    m_anim->Resize(MessageArea());
    PlaceButtons();
}

// Brings the frame's two timers in line with the periods the animation asks for, where 0 means
// stopped. It must follow each change of the animation's state, or an old timer keeps running and
// a new one does not start.
void TGPScrollNewsControl::SyncTimers() {
    ::widgets::TGraphicsFrame* f = ParentFrame();
    if (!f)
        return;
    auto sync = [&](std::uint32_t& id, int& running, int wanted, auto tick) {
        // Pausing asks for 0 and leaves the animation untouched, so resuming starts a full period
        // again, for example 5000, not the rest of the old one.
        if (m_paused)
            wanted = 0;
        // An unchanged period leaves the timer alone; painting calls this too, and a restart each
        // time would keep pushing the next tick back.
        if (wanted == running)
            return;
        if (id)
            f->KillWidgetTimer(this, id);
        id = 0;
        running = wanted;
        if (wanted > 0)
            id = f->SetWidgetTimer(this, static_cast<std::uint32_t>(wanted), tick);
    };
    sync(FChangeTimer, FChangeMs, m_anim->ChangeTimerMs(), [this] {
        m_anim->OnChangeNewsTimer(m_items);
        SyncTimers();
        Redraw(*this);
    });
    sync(FScrollTimer, FScrollMs, m_anim->ScrollTimerMs(), [this] {
        m_anim->OnScrollTimer();
        SyncTimers();
        Redraw(*this);
    });
}

void TGPScrollNewsControl::Pause() {
    m_paused = true;
    SyncTimers();
}

void TGPScrollNewsControl::Resume() {
    m_paused = false;
    SyncTimers();
}

void TGPScrollNewsControl::OnPublishNews(const TGPScrollNewsList& ADataList, const std::string& ANewsSector) {
    if (ANewsSector.empty())
        return;
    // New items only join the list, with kTickerPushItems as its cap; the title on show stays
    // until the animation moves on.
    for (const TGPScrollNewsItem& item : ADataList)
        m_items.Add(item, kTickerPushItems);
}

bool TGPScrollNewsControl::OnRequest(std::string& strHost, std::int32_t& nPort, std::string& strUrl,
                                     std::string& strPost, std::int32_t& nTimeOut, void*&) {
    // FHost is empty when initialisation found no home server, so that case also ends here with
    // the output arguments untouched.
    if (!FNewsFromHttp || FHost.empty())
        return false;
    strHost = FHost;
    nPort = FPort;
    strUrl = "/pellorhome/realnewshandler.ashx?op=getrealnews";
    nTimeOut = 60;
    if (m_IUrlItem) {
        strPost = m_IUrlItem->GetPostContent();
        m_IUrlItem->setValues({"10000000", "000001.sh", "6"});
    }
    return true;
}

void TGPScrollNewsControl::OnDownloadEnd(bool bRet, void*, std::unique_ptr<std::string>& ocStream, bool&,
                                         const std::string&, const std::string&) {
    if (!bRet || !ocStream)
        return;
    for (const TGPScrollNewsItem& item : ParseHttpNews(*ocStream))
        m_items.Add(item, kTickerHttpItems);
}

void TGPScrollNewsControl::OnBtnDownClick() {
    m_anim->OnBtnDownClick(m_items);
    SyncTimers();
    Redraw(*this);
}

void TGPScrollNewsControl::OnBtnUpClick() {
    m_anim->OnBtnUpClick(m_items);
    SyncTimers();
    Redraw(*this);
}

bool TGPScrollNewsControl::OnMouseMove(std::uint32_t uFlags, gfx::Point& ptMouse) {
    const gfx::Point p = WindowPoint2ClientPoint(ptMouse);
    ::widgets::TGraphicsFrame* f = ParentFrame();
    // m_isSelfCursor remembers whether the pointer was inside, so capture, cursor and pausing
    // change only when the edge is crossed. The capture keeps moves coming after the pointer has
    // left the widget; without it the exit could be missed and the ticker would stay paused.
    if (m_anim->Area().contains(p)) {
        if (!m_isSelfCursor) {
            m_isSelfCursor = true;
            if (f) {
                f->SetCapture();
                f->SetScreenCursor(::widgets::TCursor::crHandPoint);
            }
            Pause();
        }
    } else if (m_isSelfCursor) {
        m_isSelfCursor = false;
        if (f)
            f->ReleaseCapture();
        Resume();
    }
    return THttpHQBaseWidget::OnMouseMove(uFlags, ptMouse);
}

bool TGPScrollNewsControl::OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) {
    const gfx::Point p = WindowPoint2ClientPoint(ptMouse);
    // During a slide two titles share the area: a hit on the active one's rectangle opens its
    // page, a hit elsewhere in the area opens the next one's.
    if (m_anim->Area().contains(p))
        GoUrl(m_anim->NewsRect().contains(p) ? m_anim->Active().URL : m_anim->Next().URL);
    return THttpHQBaseWidget::OnLButtonDown(uFlags, ptMouse);
}

// Returns the address only when the page was opened; a refused address, a failed opening and a
// standard exception all give nullopt.
std::optional<std::string> TGPScrollNewsControl::GoUrl(const std::string& AUrl) {
    try {
        ZrPtr<IPlovanUser> plovan = PlovanUser();
        const std::optional<std::string> address =
            TickerPageAddress(AUrl, UserRole(), plovan ? plovan->GetLoginUserType() : "", m_kingSerAdr);
        if (!address) {
            // Addresses of at most one character are refused silently, so clicking a title without
            // a page does not fill the trace.
            if (AUrl.size() > 1)
                core::ZrTrace("news page not opened (not a web address): " + AUrl);
            return std::nullopt;
        }
        if (!OpenNewsItemPage(*address))
            return std::nullopt;
        return address;
    } catch (const std::exception&) {
        core::ZrTrace("显示新闻网页发生异常！");
        return std::nullopt;
    }
}

void TGPScrollNewsControl::PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) {
    THttpHQBaseWidget::PaintBkgnd(dc, rcRect, rcInvalidate);
    if (const gfx::Font* f = ::widgets::TGdiMgr::GetInstance().GetFont(13))
        dc.setFont(*f);
    dc.setBkMode(gfx::BkMode::Transparent);
    dc.setTextColor(m_anim->Color());
    const gfx::Point origin{rcRect.left, rcRect.top};
    auto draw = [&](const std::string& text, const gfx::Rect& r) {
        const int width = dc.textExtent(text).cx;
        // Centring applies only to a title that fits. With a right edge of 284, a width of 200 is
        // centred, while 284 or more starts at the left so that its beginning stays readable.
        const std::uint32_t align = m_newsFormat == 1 && width < m_anim->Area().right ? gfx::DT_CENTER : gfx::DT_LEFT;
        gfx::Rect at = r.offset(origin.x, origin.y);
        dc.drawText(text, at, align | gfx::DT_VCENTER | gfx::DT_SINGLELINE);
    };
    draw(m_anim->Active().Title, m_anim->NewsRect());
    if (FScrollMs > 0)
        draw(m_anim->Next().Title, m_anim->NextRect());
    // Widths are measured here because the canvas has the ticker's font selected. They may change
    // the periods the animation wants, so the timers are matched again.
    m_anim->Measured([&](const std::string& t) { return dc.textExtent(t).cx; });
    SyncTimers();
}

}  // namespace quotes::news
