#include "quotes/widgets/shortsmart/UGPShortSmart.h"

#include "core/contracts/ISession.h"
#include "quotes/data/IZrHQSecurityNew.h"
#include "quotes/data/uAlertEventManager.h"
#include "quotes/widgets/DealCells.h"
#include "quotes/widgets/shortsmart/ShortSmartRules.h"
#include "quotes/widgets/shortsmart/ShortSmartSource.h"
#include "widgets/UGdiMgr.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/frame/IHQNetAdapter.h"

namespace quotes::widgets::shortsmart {

TGPShortSmart::TGPShortSmart() = default;
TGPShortSmart::~TGPShortSmart() = default;

void TGPShortSmart::OnInitialize() {
    THQBaseWidget::OnInitialize();
    FHaveShortSmartItem = false;
    if (quotes::data::IZrHQSecurityNew* data = DataObject()) {
        data->SetSecurityID(kAlertSecurity);
        FireSubRequest();
        if (::widgets::TGraphicsFrame* f = ParentFrame())
            if (::widgets::IHQNetAdapter* net = f->GetNetAdapter())
                net->SubscribeData(data, {kAlertDataID}, ID());
    }
    if (IShortSmartSource* source = Source())
        source->SetFilter(kDefaultAlertFilter);
}

void TGPShortSmart::OnDataUpdate(bool bSelfUpdate) {
    THQBaseWidget::OnDataUpdate(bSelfUpdate);
    if (IShortSmartSource* source = Source()) {
        source->Prepare();
        const std::int32_t n = source->Length();
        FHaveShortSmartItem = n >= 1;
        if (FHaveShortSmartItem)
            FShortSmartItem = source->Item(n - 1);
    }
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

void TGPShortSmart::PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) {
    THQBaseWidget::PaintBkgnd(dc, rcRect, rcInvalidate);
    if (!FHaveShortSmartItem || FShortSmartItem.FEventID <= 0 || !FMgrShortSmartInfo)
        return;
    const quotes::data::TAlertEvent* e = FMgrShortSmartInfo->GetEventByID(FShortSmartItem.FEventID);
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
    if (OnShowShortSmartWindows)
        OnShowShortSmartWindows(uFlags, ptMouse);
    ShowAll();
    return true;
}

void TGPShortSmart::ShowAll() {
    if (!FPopForm)
        return;
    if (FPopForm->Showing()) {
        FPopForm->Close();
        return;
    }
    const gfx::Rect rc = GetControlRect();
    gfx::Point corner{rc.left, rc.top};
    if (::widgets::TGraphicsFrame* f = ParentFrame(); f && f->Host())
        corner = f->Host()->ClientToScreen(corner);
    const gfx::Rect screen{corner.x, corner.y, corner.x + rc.width(), corner.y + rc.height()};
    FPopForm->ShowAt(PopupPlace(FPopForm->Position(), FPopForm->Height(), screen), true);
}

void TGPShortSmart::SetPopModalLevel(bool AIsTop) {
    if (FPopForm && FPopForm->Showing())
        FPopForm->SetTopMost(AIsTop);
}

IShortSmartSource* TGPShortSmart::Source() {
    if (!m_source && !m_ownSource) {
        m_ownSource = SecurityShortSmartSource(DataObject());
        m_source = m_ownSource.get();
    }
    return m_source;
}

}  // namespace quotes::widgets::shortsmart
