/*
 * Keeps the newest alert of the feed as a one-line ticker and drives the floating alert window
 * from it. Initialisation binds the alert security, subscribes, sets the default filter and links
 * the window; a data update then takes the last item of the series and is passed on to the linked
 * list and statistics. Both borrow the ticker's data object, so Unlink has to return their own
 * before the link is dropped. Links are kept as handles and looked up at each use, so a widget
 * that has gone reads as null.
 */
#include "quotes/widgets/shortsmart/UGPShortSmart.h"

#include "core/contracts/ISession.h"
#include "quotedata/IZrHQSecurityNew.h"
#include "quotedata/uAlertEventManager.h"
#include "quotes/widgets/DealCells.h"
#include "quotes/widgets/shortsmart/ShortSmartRules.h"
#include "quotes/widgets/shortsmart/ShortSmartSource.h"
#include "quotes/widgets/shortsmart/UGPShortSmartTotal.h"
#include "quotes/widgets/shortsmart/UGPStatisticShortSmart.h"
#include "widgets/UGdiMgr.h"
#include "widgets/frame/ContainerObject.h"
#include "widgets/frame/FrameGlobals.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/frame/IHQNetAdapter.h"

namespace quotes::widgets::shortsmart {

// Returns a reference to the one slot, so the window can both enter itself and clear the entry.
IShortSmartPopup*& ShortSmartWindow() {
    static IShortSmartPopup* window = nullptr;
    return window;
}

namespace {

// The first widget of a type on a page, depth first in child order.
::widgets::THQBaseWidget* FirstOfType(::widgets::TGraphicsObject* o, int type) {
    // A null object fails both casts and gives null, so callers need no check of their own.
    if (auto* w = dynamic_cast<::widgets::THQBaseWidget*>(o); w && w->GetWidgetType() == type)
        return w;
    if (auto* c = dynamic_cast<::widgets::TContainerObject*>(o))
        for (::widgets::TGraphicsObject* child : c->Children())
            if (::widgets::THQBaseWidget* found = FirstOfType(child, type))
                return found;
    return nullptr;
}

::widgets::THQBaseWidget* Live(std::uint32_t handle) {
    return handle ? dynamic_cast<::widgets::THQBaseWidget*>(::widgets::FrameGlobals().Handles.Find(handle)) : nullptr;
}

}  // namespace

TGPShortSmart::TGPShortSmart() = default;
// Unlinks here because it still needs DataObject() and both links, which go with the members and
// the base.
TGPShortSmart::~TGPShortSmart() { Unlink(); }

::widgets::THQBaseWidget* TGPShortSmart::SmartTotal() const { return Live(FSmartTotal.handle); }
::widgets::THQBaseWidget* TGPShortSmart::Statistic() const { return Live(FStatistic.handle); }

void TGPShortSmart::Unlink() {
    // Only what still shares this ticker's object gets its own back: another
    // ticker may have linked the window since.
    if (auto* list = dynamic_cast<TGPShortSmartTotal*>(SmartTotal()); list && list->DataObject() == DataObject())
        list->SetSharedData(FSmartTotal.own);
    // The two ties are undone separately: the statistics may already show another ticker's data
    // and still name this one as its main widget, a pointer that must not outlive the ticker.
    if (auto* stat = dynamic_cast<TGPStatisticShortSmart*>(Statistic())) {
        if (stat->DataObject() == DataObject())
            stat->SetSharedData(FStatistic.own);
        if (stat->MainWidget() == this)
            stat->SetMainWidget(nullptr);
    }
    // Handle 0 finds nothing, so a second Unlink does nothing.
    FSmartTotal = {};
    FStatistic = {};
}

void TGPShortSmart::SetPopForm(IShortSmartPopup* v) {
    Thread().check();
    // Must come before the new links. Linking the same window again without it would record the
    // ticker's object as the widgets' own, and theirs would be lost.
    Unlink();
    // The window is kept even when it has no page, so ShowAll can still open it; the links then
    // stay empty.
    FPopForm = v;
    m_bPopFromRegistry = false;
    ::widgets::TGraphicsFrame* frame = v ? v->PageFrame() : nullptr;
    ::widgets::TGraphicsObject* page = frame ? frame->GetCurPage() : nullptr;
    if (!page)
        return;
    if (auto* list = dynamic_cast<TGPShortSmartTotal*>(FirstOfType(page, ::widgets::kWidgetShortSmartTotal))) {
        // The list's own object is noted before SetSharedData replaces it.
        FSmartTotal = {list->Handle(), list->DataObject()};
        list->SetSharedData(DataObject());
    }
    if (auto* stat = dynamic_cast<TGPStatisticShortSmart*>(FirstOfType(page, ::widgets::kWidgetStatisticShortSmart))) {
        FStatistic = {stat->Handle(), stat->DataObject()};
        stat->SetSharedData(DataObject());
        // No ids of the ticker's own: the statistics keeps its list, and the
        // shared filter is not emptied.
        if (!FAlertIDs.empty())
            stat->SetAlertEventIDs(FAlertIDs);
        stat->SetMainWidget(this);
    }
}

IShortSmartPopup* TGPShortSmart::PopForm() {
    // The program's window is used only while it is still there.
    if (m_bPopFromRegistry && FPopForm != ShortSmartWindow()) {
        Unlink();
        FPopForm = nullptr;
        m_bPopFromRegistry = false;
    }
    if (!FPopForm && ShortSmartWindow()) {
        SetPopForm(ShortSmartWindow());
        // Set after the call, because SetPopForm clears this flag.
        m_bPopFromRegistry = true;
    }
    return FPopForm;
}

void TGPShortSmart::OnInitialize() {
    Thread().check();
    THQBaseWidget::OnInitialize();
    FHaveShortSmartItem = false;
    if (quotedata::IZrHQSecurityNew* data = DataObject()) {
        data->SetSecurityID(kAlertSecurity);
        FireSubRequest();
        if (::widgets::TGraphicsFrame* f = ParentFrame())
            if (::widgets::IHQNetAdapter* net = f->GetNetAdapter())
                net->SubscribeData(data, {kAlertDataID}, ID());
    }
    if (IShortSmartSource* source = Source())
        source->SetFilter(kDefaultAlertFilter);
    // A manager set beforehand through SetAlertManager is kept.
    if (!FMgrShortSmartInfo)
        FMgrShortSmartInfo = FrameAlertEvents(*this);
    // Called for its side effect: it links the window if that already exists. Otherwise the link
    // is made at a later PopForm call, such as the next press.
    PopForm();
}

void TGPShortSmart::OnChangeCode() {
    Thread().check();
    const bool due = ShouldUpdate();
    THQBaseWidget::OnChangeCode();
    SetShouldUpdate(due);
}

// The last item of the series is the one shown: with 12 alerts it is index 11. An empty series
// clears the flag, and nothing is drawn over the background.
void TGPShortSmart::OnDataUpdate(bool bSelfUpdate) {
    Thread().check();
    THQBaseWidget::OnDataUpdate(bSelfUpdate);
    if (IShortSmartSource* source = Source()) {
        source->Prepare();
        const std::int32_t n = source->Length();
        FHaveShortSmartItem = n >= 1;
        if (FHaveShortSmartItem)
            FShortSmartItem = source->Item(n - 1);
    }
    // Passing true matters: with false the list would put the default filter back on the feed it
    // shares with the statistics.
    if (::widgets::THQBaseWidget* list = SmartTotal())
        list->OnDataUpdate(true);
    if (::widgets::THQBaseWidget* stat = Statistic())
        stat->OnDataUpdate(true);
    Invalidate(true);
}

std::string TGPShortSmart::NameOf(const std::string& code) const {
    if (SecurityName)
        return SecurityName(code);
    if (::widgets::TGraphicsFrame* f = ParentFrame())
        if (const auto sec = f->GetSecurityByCode(code))
            return sec->GetStockName();
    return {};
}

// Draws glyph and text as one centred run. In a control 200 wide, a glyph of 12 and a text of 88
// give x = 50, and the text starts at 62. An event id without a definition still shows the
// security's name, with no glyph or event text.
void TGPShortSmart::PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) {
    THQBaseWidget::PaintBkgnd(dc, rcRect, rcInvalidate);
    if (!FHaveShortSmartItem || FShortSmartItem.FEventID <= 0 || !FMgrShortSmartInfo)
        return;
    const quotedata::TAlertEvent* e = FMgrShortSmartInfo->GetEventByID(FShortSmartItem.FEventID);
    const std::string glyph = e ? SignGlyph(e->FSignID) : std::string();
    const std::string text = " " + NameOf(FShortSmartItem.FZelmCode) + " " + (e ? e->FInfo : std::string());
    const auto key = TickerDirectionKey(e);
    const gfx::Color colour = key ? SchemeKeyColor(m_ColorMgr, key->c_str()) : 0;
    if (const gfx::Font* f = ::widgets::TGdiMgr::GetInstance().GetFont(13))
        dc.setFont(*f);
    const gfx::Size gs = dc.textExtent(glyph);
    const gfx::Size ts = dc.textExtent(text);
    const gfx::Rect rc = GetControlRect();
    const int x = (rc.width() - gs.cx - ts.cx) / 2;
    const int y = (rc.height() - std::max(gs.cy, ts.cy)) / 2;
    dc.setBkMode(gfx::BkMode::Transparent);
    dc.setTextColor(colour);
    dc.textOut(x, y, glyph);
    dc.textOut(x + gs.cx, y, text);
}

bool TGPShortSmart::OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) {
    THQBaseWidget::OnLButtonDown(uFlags, ptMouse);
    if (!GetControlRect().contains(ptMouse))
        return false;
    // The callback runs in addition to ShowAll, not in place of it.
    if (OnShowShortSmartWindows)
        OnShowShortSmartWindows(uFlags, ptMouse);
    ShowAll();
    return true;
}

// Toggles the window: an open one is closed and nothing else happens.
void TGPShortSmart::ShowAll() {
    Thread().check();
    IShortSmartPopup* window = PopForm();
    if (!window)
        return;
    if (window->Showing()) {
        window->Close();
        return;
    }
    // Moves the ticker's rectangle to screen coordinates, which the popup works in. A control of
    // 200 by 20 whose corner maps to (310, 605) becomes 310, 605, 510, 625. Without a host the
    // control's own coordinates are used.
    const gfx::Rect rc = GetControlRect();
    gfx::Point corner{rc.left, rc.top};
    if (::widgets::TGraphicsFrame* f = ParentFrame(); f && f->Host())
        corner = f->Host()->ClientToScreen(corner);
    const gfx::Rect screen{corner.x, corner.y, corner.x + rc.width(), corner.y + rc.height()};
    window->ShowAt(PopupPlace(window->Position(), window->Height(), screen), true);
}

void TGPShortSmart::SetPopModalLevel(bool AIsTop) {
    Thread().check();
    if (IShortSmartPopup* window = PopForm(); window && window->Showing())
        window->SetTopMost(AIsTop);
}

IShortSmartSource* TGPShortSmart::Source() {
    // A source handed in takes precedence. While the data object is not of the kind that carries
    // alerts, no adapter is made and the next call tries again.
    if (!m_source && !m_ownSource) {
        m_ownSource = SecurityShortSmartSource(DataObject());
        m_source = m_ownSource.get();
    }
    return m_source;
}

}  // namespace quotes::widgets::shortsmart
