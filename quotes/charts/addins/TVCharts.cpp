/*
 * Adapts the K-line and its container and index panes for television, then registers these and the
 * other television widgets by name. Overrides that call their base do so first and then replace
 * the values it set, so moving the base call to the end would bring the ordinary look back. The
 * panes share some numbers, such as the right margin of 120, which have to change together.
 */
#include "quotes/charts/addins/TVCharts.h"

#include "core/contracts/ISession.h"
#include "core/rtti/PublishedClass.h"
#include "platform/text/Text.h"
#include "quotes/charts/KLineDialogs.h"
#include "quotes/charts/addins/UKLineAttachAddin.h"
#include "widgets/chart/ChartLines.h"
#include "widgets/frame/WidgetRegistry.h"
#include "widgets/pageframe/GraphicsFrameEx.h"
#include "widgets/uColorMgrEx.h"

namespace quotes::charts::addins {

namespace {

constexpr std::uint16_t kChartsKey1 = '1', kChartsKey2 = '2', kChartsKey3 = '3';

}  // namespace

// ---- K-line ----

std::string TVSecurityName(std::string_view name) {
    // "沪深300指数" becomes "沪深300". Each text is cut at most once, a name without them is returned as
    // it is, and a name that is nothing but "指数" comes back empty.
    std::string out(name);
    for (std::string_view cut : {std::string_view("指数"), std::string_view("(证监会)")})
        if (const auto at = out.find(cut); at != std::string::npos)
            out.erase(at, cut.size());
    return out;
}

TGPKLineTV::TGPKLineTV() { SetLastDefaultCycle(15); }

void TGPKLineTV::OnInitialize() {
    Thread().check();
    TGPKLine::OnInitialize();
    if (widgets::TKLine* candles = CandleLine())
        candles->IsDrawRiseRange = true;
    // No research markers on air.
    core::rtti::TPublishedRegistry& pub = core::rtti::PublishedClasses();
    // Set after the base's initialization, so that nothing done there replaces these zeros.
    pub.SetProp(*this, "ShowTargetPrice", std::int64_t{0});
    pub.SetProp(*this, "ShowYBHLD", std::int64_t{0});
}

void TGPKLineTV::InitLayoutMetrics() {
    Thread().check();
    TGPKLine::InitLayoutMetrics();
    // The same 120 is taken off in GetValidMouseTrackBoxRange and set in TGPKLineIndexTV;
    // differing values would put the panes' right edges out of line.
    m_nGpKLine_Right_Indent = 120;
    SetTextLayout({.TopOffset = 36, .BottomOffset = 12, .MaxTextWidth = 120, .MinTextWidth = 200, .ArrowWidth = 75});
}

void TGPKLineTV::InitFonts() {
    Thread().check();
    SetCoordStyle(kTVTextFont, kTVGridKey);
    m_nSmallFont = kTVTextFont;
    // Reaches the overlay add-in only if the pane already holds it at this moment; otherwise its
    // font is left alone.
    if (auto* attach = dynamic_cast<TKLineAttachAddin*>(GetAddinByName("TKLineAttachAddin")))
        attach->FontId = kTVAttachFont;
}

void TGPKLineTV::InitPens() {
    Thread().check();
    if (widgets::TKLine* candles = CandleLine())
        candles->CandlePenWidth = 2;
    // The on-air arrow colour; a scheme without it keeps the usual one.
    if (ColorMgr() && ColorMgr()->colorSlot("HQC_ARROWTV"))
        m_strArrowKey = "HQC_ARROWTV";
    m_nArrowWidth = 3;
    m_strMAGroup = "CCTV_MA";
}

void TGPKLineTV::UpdateInfoText(int nCycle, bool bInvalidate) {
    Thread().check();
    // The base must run first: the pieces cleared below are those it has just built for the bar.
    TGPKLine::UpdateInfoText(nCycle, bInvalidate);
    // No info line on air.
    ClearInfoPieces();
}

bool TGPKLineTV::OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) {
    // The base's result is dropped on purpose of the fixed false below, so a key can act in the
    // pane and still travel on to other handlers.
    TGPKLine::OnKeyDown(CharCode, KeyData);
    IKLineDialogs* d = Dialogs();
    if (d && d->ControlKeyDown()) {
        // Passes the negated current state, so pressing the key again takes the index overlay off.
        if (CharCode == kChartsKey1)
            SetAttachIndex(!Attachments().AttachIndex());
        else if (CharCode == kChartsKey2)
            AttachAny();
        else if (CharCode == kChartsKey3)
            RemoveAttach();
    }
    return false;
}

gfx::Rect TGPKLineTV::GetValidMouseTrackBoxRange() const {
    if (!m_pContainer)
        return ClientRect2WindowRect(m_rcGlyph);
    gfx::Rect r = m_pContainer->GetClientRect();
    // A client area 1000 wide leaves tracking up to 880, short of the right margin.
    r.right -= 120;
    return r;
}

TGPKLineContainerTV::TGPKLineContainerTV() {
    m_nTextFont = kTVTextFont;
    m_nBorderWidth = 2;
    // Repeats the 36, 120 and 200 that TGPKLineTV gives to SetTextLayout.
    SetTextMetrics(36, 120, 200);
}

gfx::Rect TGPKLineContainerTV::GetClientRect() const {
    gfx::Rect r = GetControlRect();
    // With the track bar shown, a bottom of 600 becomes 565. TGPKLineTV's tracking range starts
    // from the container's client area and shrinks with it.
    if (ShowBottomTrackBar)
        r.bottom -= kTVTrackBarHeight;
    return r;
}

void TGPKLineContainerTV::ReCalcInfoBoxRect(gfx::Point ptMouse) {
    TGPKLine* price = PricePane();
    const bool graduation = price && price->ShowGraduation();
    const gfx::Rect chart = price ? WindowRect2ClientRect(price->GetControlRect()) : gfx::Rect{};
    // The charts:: qualifier is needed: inside this class the plain name finds the member, not the
    // free function. Without a price pane the calculation gets an empty rectangle and no
    // graduation.
    const TMinuteInfoBoxes b = charts::ReCalcInfoBoxRect(TrackLocal(), ptMouse, graduation, chart, kKLineTVBoxes);
    m_rcLeftInfo = b.Left;
    m_rcRightInfo = b.Right;
    m_rcBottomInfo = b.Bottom;
}

TGPKLineIndexTV::TGPKLineIndexTV() {
    m_nTitleFont = kTVTextFont;
    m_nTopOffset = 24;
    m_nBottomOffset = 6;
    m_bDrawRiseRange = true;
}

void TGPKLineIndexTV::OnInitialize() {
    Thread().check();
    TGPKLineIndex::OnInitialize();
    SetCoordStyle(kTVTextFont, kTVGridKey);
}

void TGPKLineIndexTV::InitLayoutMetrics() {
    Thread().check();
    TGPKLineIndex::InitLayoutMetrics();
    m_nGpKLine_Right_Indent = 120;
}

void TGPKLineIndexTV::UpdateInfoText(int nCycle, bool bInvalidate) {
    Thread().check();
    (void)nCycle;
    (void)bInvalidate;
    // Unlike the price pane, the base is not called, so no title is built for any bar.
    ClearTitle();
}

void RegisterTVChartClasses() {
    using core::rtti::TClassBuilder;
    // Every step is idempotent: a later call adds the attributes of bases
    // registered meanwhile.
    widgets::TWidgetRegistry& reg = widgets::WidgetRegistry();
    reg.RegisterWidgetClassWithHisModes("KLINETV", "TGPKLineTV", [] { return new TGPKLineTV(); }, {2});
    reg.RegisterWidgetClassWithHisModes("KLINECONTAINERTV", "TGPKLineContainerTV",
                                        [] { return new TGPKLineContainerTV(); }, {2});
    reg.RegisterWidgetClassWithHisModes("KLINEINDEXTV", "TGPKLineIndexTV", [] { return new TGPKLineIndexTV(); },
                                        {10, 11, 12, 15, 16, 17, 18, 19, 20, 25, 26});
    reg.RegisterWidgetClass("KLINEINFOTV", [] { return new TGPKLineInfoObjectTV(); });
    reg.RegisterWidgetClassWithHisModes("MINUTETV", "TGPMinuteTV", [] { return new TGPMinuteTV(); }, {1, 22});
    reg.RegisterWidgetClass("MINUTEMAINTV", [] { return new TGPMinuteMainTV(); });
    // The attributes join their bases' (registered before this step in the
    // program; a test without them makes the widgets only).
    core::rtti::TPublishedRegistry& pub = core::rtti::PublishedClasses();
    // Registers a name only when its base is known and the name is not, so an early call skips a
    // class and a later one adds it.
    const auto under = [&pub](const char* name, const char* base) {
        if (pub.Find(base) && !pub.Find(name))
            pub.Register(name, base);
    };
    under("TGPKLineTV", "TGPKLine");
    under("TGPKLineContainerTV", "TGPKLineContainer");
    under("TGPKLineIndexTV", "TGPKLineIndex");
    under("TGPKLineInfoObjectTV", "TGPKLineInfoObject");
    under("TGPMinuteMainTV", "TGPMinuteMain");
    // Attributes need the base's entry, and the second test keeps a repeated call from adding them
    // twice.
    if (!pub.Find("TGPMinute") || pub.Find("TGPMinuteTV"))
        return;
    using M = TGPMinuteTV;
    // The setters go through the SetIsJoin methods, so a published value runs the same joining
    // code as a direct call instead of just changing the flag.
    TClassBuilder<M>(pub.Register("TGPMinuteTV", "TGPMinute"))
        .Boolean("IsJoinIndex300", &M::IsJoinIndex300, [](M& m, bool v) { m.SetIsJoinIndex300(v); })
        .Boolean("IsJoinIndexSH", &M::IsJoinIndexSH, [](M& m, bool v) { m.SetIsJoinIndexSH(v); })
        .Boolean("IsJoinIndexSZ", &M::IsJoinIndexSZ, [](M& m, bool v) { m.SetIsJoinIndexSZ(v); })
        .Boolean("IsJoinIndex300InCFE", &M::IsJoinIndex300InCFE, [](M& m, bool v) { m.SetIsJoinIndex300InCFE(v); });
}

}  // namespace quotes::charts::addins
