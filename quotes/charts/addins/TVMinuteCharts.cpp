// The intraday chart and its container on air ("MINUTETV", "MINUTEMAINTV"):
// wide margins, thick price lines, no grid, index overlays switched from
// the keyboard and, over index futures, the CSI 300 index's line.

#include "core/contracts/ISession.h"
#include "platform/text/Text.h"
#include "quotedata/uZrHQSecurityNew.h"
#include "quotes/charts/KLineDialogs.h"
#include "quotes/charts/addins/TVCharts.h"
#include "quotes/charts/minute/MinuteSecuritySource.h"
#include "widgets/UGdiMgr.h"
#include "widgets/frame/IHQNetAdapter.h"
#include "widgets/pageframe/GraphicsFrameEx.h"
#include "widgets/uColorMgrEx.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace quotes::charts::addins {

namespace {

constexpr std::uint16_t kKey1 = '1', kKey2 = '2', kKey3 = '3', kKey4 = '4';
constexpr const char* kIndex300 = "000300.SH";
// The futures session opens this many minutes before the index's.
constexpr int kFuturesLead = 15;

// Stands in for ControlDown when that is not set; without a dialogs object Ctrl counts as up.
bool DialogsCtrl() {
    IKLineDialogs* d = KLineDialogs();
    return d && d->ControlKeyDown();
}

}  // namespace

TGPMinuteTV::TGPMinuteTV() {
    m_nLeftIndent = 115;
    m_nRightIndent = 100;
    m_nTopIndent = 40;
    m_nMinIndent = 60;
    m_nPricePenWidth = 5;
    m_nAveragePenWidth = 5;
    m_lineIndex300Minute.IsFilterZeroPoint = true;
}

TGPMinuteTV::~TGPMinuteTV() {
    // Removed without PreDestroy (a widget outside a page): the adapter must
    // not keep the index data object that goes with this chart. While the
    // frame itself is being torn down it is no TGraphicsFrameEx any more,
    // and its adapter is gone already.
    if (FIsJoinIndex300InCFE)
        SubscribeIndex300(false);
}

void TGPMinuteTV::OnInitialize() {
    TGPMinute::OnInitialize();
    // The on-air index colour; a scheme without it keeps the usual one.
    const widgets::TColorMgrEx* scheme = ColorMgr();
    const char* key =
        scheme && scheme->colorSlot("HQC_ADDEDINDEXPRICE_TV") ? "HQC_ADDEDINDEXPRICE_TV" : "HQC_ADDEDINDEXPRICE";
    m_lineIndex300Minute.m_colorMgr = ColorMgr();
    m_lineIndex300Minute.Pen = gfx::Pen::solid(ColorOf(key), 5);
    m_penIndex = m_lineIndex300Minute.Pen;
    // The data object is made once and kept if this runs again. Without a TGraphicsFrameEx or its
    // factory it stays null, and SubscribeIndex300 and AdjustPriceRange then do nothing for the
    // index.
    if (!m_iIndex300Data)
        if (auto* frame = dynamic_cast<widgets::TGraphicsFrameEx*>(ParentFrame()); frame && frame->DataObjectFactory)
            m_iIndex300Data = frame->DataObjectFactory();
    if (!m_iIndex300Data)
        return;
    m_iIndex300Data->SetSecurityID(kIndex300);
    if (!m_index300Src)
        if (auto* sec = dynamic_cast<quotedata::TZrHQNewSecurity*>(m_iIndex300Data.get())) {
            auto src = std::make_unique<TMinuteSecuritySource>();
            src->Bind(sec);
            // The plain pointer is taken before the move, which leaves src empty; m_ownIndex300Src
            // keeps the object alive for it.
            m_index300Src = src.get();
            m_ownIndex300Src = std::move(src);
        }
}

void TGPMinuteTV::PreDestroy() {
    if (FIsJoinIndex300InCFE)
        SubscribeIndex300(false);
    // Cleared after the unsubscribe so that the destructor does not do it a second time.
    FIsJoinIndex300InCFE = false;
    TGPMinute::PreDestroy();
}

std::string TGPMinuteTV::StockType() const {
    IMinuteDataSource* src = Source();
    widgets::TGraphicsFrame* f = ParentFrame();
    const ZrPtr<IZrSecurity> sec = src && f ? f->GetSecurityByCode(src->SecurityID()) : nullptr;
    return sec ? platform::text::asciiUpper(sec->GetStockType()) : std::string();
}

// Takes the text after the first dot, in upper or lower case: "IF01.cfe" counts, and a code
// without a dot does not.
bool TGPMinuteTV::IsFuturesCode() const {
    IMinuteDataSource* src = Source();
    const std::string code = src ? src->SecurityID() : std::string();
    const auto dot = code.find('.');
    return dot != std::string::npos && platform::text::asciiCompareNoCase(code.substr(dot + 1), "CFE") == 0;
}

// An OnIndexCode handler receives the code in place of SetIndexCode. Switching off clears only the
// given flag and the overlay, and passes no code on.
void TGPMinuteTV::JoinIndex(bool& flag, bool v, const char* code) {
    if (v) {
        if (OnIndexCode)
            OnIndexCode(code);
        else
            SetIndexCode(code);
        // All three go down before flag goes up: flag may be one of them, and the other order
        // would wipe it. Joining one index thus drops the others.
        FIsJoinIndex300 = FIsJoinIndexSH = FIsJoinIndexSZ = false;
        flag = true;
        SetIsJoinIndex(true);
    } else {
        flag = false;
        SetIsJoinIndex(false);
    }
}

void TGPMinuteTV::SubscribeIndex300(bool on) {
    auto* frame = dynamic_cast<widgets::TGraphicsFrameEx*>(ParentFrame());
    widgets::IHQNetAdapter* net = frame ? frame->GetNetAdapter() : nullptr;
    if (!net || !m_iIndex300Data)
        return;
    if (!on) {
        net->UnSubscribeData(m_iIndex300Data.get());
        return;
    }
    // The index is asked for even while the page's requests are held.
    const bool disabled = net->Disable();
    // The earlier state is held in disabled and put back after the subscription, so a page whose
    // requests were held stays held.
    net->SetDisable(false);
    std::vector<std::int32_t> items;
    for (std::int32_t i = 1; i <= 10; ++i)
        items.push_back(i);
    items.push_back(59);
    items.push_back(95);
    net->SubscribeData(m_iIndex300Data.get(), items, ID());
    net->SetDisable(disabled);
    net->ProcessSubObjRequest(this);
}

// An unchanged value returns at once, so key 4 with the line already off neither unsubscribes nor
// calls OnDataUpdate.
void TGPMinuteTV::SetIsJoinIndex300InCFE(bool v) {
    if (v == FIsJoinIndex300InCFE)
        return;
    FIsJoinIndex300InCFE = v;
    SubscribeIndex300(v);
    if (!v)
        m_lineIndex300Minute.m_nLength = 0;
    OnDataUpdate(true);
}

void TGPMinuteTV::OnChangeCode() {
    TGPMinute::OnChangeCode();
    // The futures index line belongs to futures codes only.
    if (FIsJoinIndex300InCFE) {
        // The setter ignores an unchanged value, so the line is switched off first; only then does
        // switching it on subscribe again for the new code. Other codes leave it off.
        SetIsJoinIndex300InCFE(false);
        if (IsFuturesCode())
            SetIsJoinIndex300InCFE(true);
    }
    UpdateInfoText(true);
}

void TGPMinuteTV::UpdateInfoText(bool bInvalidate) {
    m_strTitle.clear();
    IMinuteDataSource* src = Source();
    const ZrPtr<IZrSecurity> sec = src && ParentFrame() ? ParentFrame()->GetSecurityByCode(src->SecurityID()) : nullptr;
    if (sec) {
        const std::string type = platform::text::asciiUpper(sec->GetStockType());
        const std::string name = sec->GetStockName();
        // Types A and B show the name alone, others add the code: name X with code 01 gives X(01)
        // before TVSecurityName. Without a security the title stays empty and DrawInfoText draws
        // nothing.
        m_strTitle = TVSecurityName(type == "A" || type == "B" ? name : name + "(" + sec->GetStockCode() + ")");
    }
    if (bInvalidate)
        InvalidateControlRect({0, 0, Width(), m_nTopIndent}, false);
}

// Returns false on every path, so the result does not tell whether a key was used here.
bool TGPMinuteTV::OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) {
    TGPMinute::OnKeyDown(CharCode, KeyData);
    if (!Source())
        return false;
    const bool ctrl = ControlDown ? ControlDown() : DialogsCtrl();
    auto* frame = dynamic_cast<widgets::TGraphicsFrameEx*>(ParentFrame());
    const std::string type = StockType();
    if (type == "A" || type == "B") {
        // The A and B types take the digits only with Ctrl held, the futures branch below only
        // without it.
        if (!ctrl)
            return false;
        if (CharCode == kKey1)
            SetIsJoinIndex300(!FIsJoinIndex300);
        else if (CharCode == kKey2)
            SetIsJoinIndexSH(!FIsJoinIndexSH);
        else if (CharCode == kKey3)
            SetIsJoinIndexSZ(!FIsJoinIndexSZ);
        else if (CharCode == kKey4) {
            FIsJoinIndex300 = FIsJoinIndexSH = FIsJoinIndexSZ = false;
            SetIsJoinIndex(false);
        } else
            return false;
    } else if (IsFuturesCode() && !ctrl) {
        if (CharCode == kKey1)
            SetIsJoinIndex300InCFE(!FIsJoinIndex300InCFE);
        else if (CharCode == kKey4)
            SetIsJoinIndex300InCFE(false);
        else
            return false;
    } else {
        return false;
    }
    // Reached only when a digit was acted on; other keys have returned above.
    if (frame)
        frame->UpdateToolBarStatus();
    return false;
}

void TGPMinuteTV::DrawInfoText(gfx::Canvas& dc) {
    // Only the information row, which on air holds the title; no trade date.
    if (m_strTitle.empty())
        return;
    const gfx::Rect& plot = GlyphRect();
    const gfx::Rect box{plot.left + 1, 3 + 1, plot.right - 1 + 1, m_nTopIndent - 1};
    // Saved so that the clip, font and text settings below do not reach what is drawn after the
    // title.
    const gfx::CanvasState saved = dc.saveState();
    dc.intersectClipRect(box);
    if (const gfx::Font* f = widgets::TGdiMgr::GetInstance().GetFont(kTVTextFont))
        dc.setFont(*f);
    dc.setBkMode(gfx::BkMode::Transparent);
    dc.setTextColor(ColorOf("HQC_MINUTETOPTITLE"));
    dc.textOut(box.left, box.top, m_strTitle);
    dc.restoreState(saved);
}

// Widens the range the caller passes in and fills the index line on the way, so DrawOverlayLines
// depends on this having run first.
void TGPMinuteTV::AdjustPriceRange(double& AHigh, double& ALow) {
    // Set to zero first, so that the early return leaves nothing from an earlier pass for
    // DrawOverlayLines to draw.
    m_lineIndex300Minute.m_nLength = 0;
    if (!FIsJoinIndex300InCFE || !m_index300Src)
        return;
    m_index300Src->Prepare(kMinPrice, 0);
    m_index300Src->Prepare(200, 0);
    const std::span<const double> index = m_index300Src->Series(kMinPrice, 0);
    // Never past the index's points, nor past the line's room.
    const std::size_t n =
        std::min<std::size_t>(index.size(), static_cast<std::size_t>(widgets::TMinuteLine::kMaxMinutes - kFuturesLead));
    std::fill_n(m_lineIndex300Minute.m_data.begin(), kFuturesLead, 0.0);
    for (std::size_t k = 0; k < n; ++k) {
        const double v = index[k];
        // Point k goes to slot 15 + k, so the index's first minute lies on the sixteenth futures
        // minute. Zeros are stored too: leaving them out would shift the later points.
        m_lineIndex300Minute.m_data[kFuturesLead + k] = v;
        // A point without a price (0) is not drawn and does not widen the range.
        if (v <= 0)
            continue;
        AHigh = std::max(AHigh, v);
        ALow = std::min(ALow, v);
    }
    // Ten index points give a length of 25; none gives 15, which DrawOverlayLines takes as nothing
    // to draw.
    m_lineIndex300Minute.m_nLength = static_cast<int>(n) + kFuturesLead;
}

void TGPMinuteTV::DrawOverlayLines(gfx::Canvas& dc) {
    TGPMinute::DrawOverlayLines(dc);
    if (!FIsJoinIndex300InCFE || CleanData() || m_lineIndex300Minute.m_nLength <= kFuturesLead || Scale().Days.empty())
        return;
    // On the price map of the first day.
    m_vcIndex300 = Scale().Days[0].vcMinute;
    // The line keeps a pointer, so the scale is copied to a member that outlives this call; a
    // local copy would leave VC dangling.
    m_lineIndex300Minute.VC = &m_vcIndex300;
    m_lineIndex300Minute.Draw(dc);
}

void TGPMinuteTV::UpdateBottomOffset() { m_nMinuteLowestBottomOffset = ShowGraduation() ? 35 : 0; }

void TGPMinuteTV::ConfigRender(TMinutePaintState& AState) {
    AState.FontId = kTVNumberFont;
    AState.GridPen = gfx::Pen::solid(ColorOf(kTVGridKey));
    AState.BorderPen = gfx::Pen::solid(ColorOf("HQC_BORDER"), 2);
}

// ---- the container ----

TGPMinuteMainTV::TGPMinuteMainTV() {
    m_nTextFont = kTVTextFont;
    m_nTopIndent = 40;
}

gfx::Rect TGPMinuteMainTV::GetClientRect() const {
    gfx::Rect r = GetControlRect();
    if (ShowBottomTrackBar)
        r.bottom -= kTVTrackBarHeight;
    return r;
}

void TGPMinuteMainTV::ReCalcInfoBoxRect(gfx::Point ptMouse) {
    // The charts:: prefix is needed because the member of the same name hides the free function
    // here.
    const TMinuteInfoBoxes b = charts::ReCalcInfoBoxRect(TrackLocal(), ptMouse, false, {}, kMinuteTVBoxes);
    m_rcLeftInfo = b.Left;
    m_rcRightInfo = b.Right;
    m_rcBottomInfo = b.Bottom;
}

}  // namespace quotes::charts::addins
