/*
 * Runs a container that holds an intraday chart and a K-line chart in sub-containers and shows one
 * or the other. OnGlyphChange finds the charts among the children, and the key, code and authority
 * methods then work through those pointers. A code change looks up stock type variables to set the
 * content strip's key and to decide whether the K-line must be brought up. FHaveMinuteData carries
 * that decision over to the space key, which swaps the charts only while it is true.
 */
#include "quotes/chartpanels/MinuteKLineContainer.h"

#include "core/addin/ZrAddInBase.h"
#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/contracts/ISession.h"
#include "platform/gfx/Canvas.h"
#include "platform/text/Text.h"
#include "quotedata/IReferenceData.h"
#include "quotes/chartpanels/ChartPanelInput.h"
#include "quotes/chartpanels/ChartPanelRules.h"
#include "quotes/charts/UGPKLine.h"
#include "quotes/content/ContentTableWidget.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/frame/IHQNetAdapter.h"
#include "widgets/uColorMgrEx.h"

namespace quotes::chartpanels {

namespace {
// FindCharts compares these with GetWidgetType() to tell the two charts apart.
constexpr int kMinuteType = 10005;
constexpr int kKLineType = 10003;
}  // namespace

// Gives an empty string when the context or the cached service is absent. OnChangeCode then leaves
// the content key alone and treats the code as having minute data.
std::string TGPMinuteKLineContainer::StockTypeVariable(const std::string& code, const std::string& name) const {
    const ZrPtr<TZrUserAddInBase>& addIn = GlobalAddIn();
    IZrContext* context = addIn ? addIn->GetContext().get() : nullptr;
    if (!context)
        return {};
    const ZrPtr<IZrCache> cache = context->GetCache();
    const auto vars = zrCacheGet<quotedata::IZrStockTypeVariable>(cache.get(), "IZrStockTypeVariable");
    return vars ? vars->GetVaiableByStockType(code, name) : std::string();
}

std::string TGPMinuteKLineContainer::SmartInput(gfx::Point screen, std::uint16_t key) {
    return ShowContextSmartInput(screen, key, false);
}

std::string TGPMinuteKLineContainer::InputCode(std::uint16_t key) {
    const std::string chosen = SmartInput(ScreenBottomRight(*this), key);
    if (chosen.empty() || !m_pParentFrame)
        return {};
    // The search returns a command name, so the frame has to resolve it to a security; an unknown
    // one ends up as empty, just like a cancelled search.
    const ZrPtr<IZrSecurity> security = m_pParentFrame->GetSecurityByCode(chosen);
    return security ? security->GetZelmCode() : std::string();
}

// False means that nothing was applied, and OnKeyDown reports the key as unhandled.
bool TGPMinuteKLineContainer::ChooseCode(std::uint16_t key) {
    const std::string code = InputCode(key);
    if (code.empty())
        return false;
    ApplyChosenCode(*this, code);
    return true;
}

int TGPMinuteKLineContainer::Authority() const {
    const auto* kline = dynamic_cast<const quotes::charts::TGPKLine*>(m_gpKLine);
    return kline ? kline->Authority() : 0;
}

void TGPMinuteKLineContainer::SetAuthority(int v) {
    Thread().check();
    // Needs the chart pointer set by OnGlyphChange; without a K-line the value is not stored
    // either, and Authority() reads 0.
    if (auto* kline = dynamic_cast<quotes::charts::TGPKLine*>(m_gpKLine)) {
        kline->SetAuthority(v);
        FAuthority = v;
    }
}

bool TGPMinuteKLineContainer::OnRButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) {
    const bool handled = TContainerObject::OnRButtonDown(uFlags, ptMouse);
    // The menu opens whether or not the base handled the click, and the base's answer is still
    // what is returned. Its position comes from the host's cursor, not from ptMouse.
    if (GetControlRect().contains(ptMouse) && m_pParentFrame && m_pParentFrame->Host()) {
        const widgets::IFrameHost* host = m_pParentFrame->Host();
        const gfx::Point screen = host->ClientToScreen(host->CursorPos());
        PopupMenu(screen.x, screen.y);
    }
    return handled;
}

bool TGPMinuteKLineContainer::IsKLineShow() const { return m_gpKLine && m_gpKLine->Visible(); }

void TGPMinuteKLineContainer::OnGlyphChange() {
    Thread().check();
    TContainerObject::OnGlyphChange();
    // The pointers are cleared before each search because children may have changed; FindCharts
    // only ever sets them, so an old one would otherwise survive.
    m_gpAHContainer = nullptr;
    if (FIsAHContainer)
        if (auto* parent = dynamic_cast<widgets::TContainerObject*>(Parent()))
            for (widgets::TGraphicsObject* sibling : parent->Children()) {
                // A partner is another container of this class under the same parent with a
                // different ID.
                auto* other = dynamic_cast<TGPMinuteKLineContainer*>(sibling);
                if (other && other != this && other->ID() != ID())
                    m_gpAHContainer = other;  // the last one
            }
    m_gpMinute = m_gpKLine = nullptr;
    m_gpContent = nullptr;
    FindCharts(*this);
}

// Searches depth first. A sub-container is entered but never matched itself, and if a type occurs
// twice the last widget found wins.
void TGPMinuteKLineContainer::FindCharts(widgets::TContainerObject& c) {
    for (widgets::TGraphicsObject* child : c.Children()) {
        if (auto* sub = dynamic_cast<widgets::TContainerObject*>(child)) {
            FindCharts(*sub);
            continue;
        }
        auto* w = dynamic_cast<widgets::THQBaseWidget*>(child);
        if (!w)
            continue;
        if (w->GetWidgetType() == kMinuteType)
            m_gpMinute = w;
        else if (w->GetWidgetType() == kKLineType)
            m_gpKLine = w;
        else if (auto* content = dynamic_cast<quotes::content::TGPContentNew*>(w))
            m_gpContent = content;  // the name strip reports the same type and is passed over
    }
}

void TGPMinuteKLineContainer::ToggleChildren() {
    // Each direct sub-container is flipped, which swaps the charts only if exactly one of the two
    // was showing beforehand.
    for (widgets::TGraphicsObject* child : Children())
        if (child->IsContainer())
            child->SetVisible(!child->SelfVisible());
    // The adapter collects visible widgets, so this has to follow the flips, or the requests would
    // be for the chart just hidden.
    if (m_pParentFrame)
        if (widgets::IHQNetAdapter* adapter = m_pParentFrame->GetNetAdapter())
            adapter->FireRequests(true, false);
    RelayOut(true);
    SetHasPaintedBkgnd(false);
    Invalidate(false);
}

bool TGPMinuteKLineContainer::SwitchCharts() {
    Thread().check();
    // Without minute data there is no intraday chart to go to, so a swap by key is refused.
    if (!FHaveMinuteData)
        return false;
    ToggleChildren();
    return true;
}

// Entry point for the paired container's space key. It does not pass the key on, so two containers
// that point at each other cannot bounce it back and forth.
bool TGPMinuteKLineContainer::OnNotifyKeyDown(std::uint16_t CharCode, std::int32_t KeyData) {
    (void)KeyData;
    return CharCode == ' ' && SwitchCharts();
}

bool TGPMinuteKLineContainer::OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) {
    if (CharCode == ' ') {
        // The partner swaps by its own flag, and its result is dropped; the return value speaks
        // for this container only.
        if (m_gpAHContainer)
            m_gpAHContainer->OnNotifyKeyDown(CharCode, KeyData);
        return SwitchCharts();
    }
    // These are the arrow keys in Windows virtual-key codes. They go to whichever chart is
    // visible; should both be, both receive the key and the intraday chart's answer is returned.
    if (CharCode >= 37 && CharCode <= 40) {
        bool result = false;
        if (m_gpKLine && m_gpKLine->Visible())
            result = m_gpKLine->OnKeyDown(CharCode, KeyData);
        if (m_gpMinute && m_gpMinute->Visible())
            result = m_gpMinute->OnKeyDown(CharCode, KeyData);
        return result;
    }
    if (CharCode == 13 && !FIsAHContainer)
        return ChooseCode(CharCode);
    return false;
}

void TGPMinuteKLineContainer::OnChangeCode() {
    Thread().check();
    TContainerObject::OnChangeCode();
    if (!(Code().t & 1))
        return;
    const std::string code = Code().GetZelmCode();
    const std::string key = StockTypeVariable(code, "ZHPIndex");
    // The key is compared without case, so moving between codes with the same key does not set the
    // strip again.
    if (m_gpContent && !key.empty() && platform::text::asciiUpper(key) != platform::text::asciiUpper(FContentKey)) {
        FContentKey = key;
        m_gpContent->SetKey(key);
    }
    // For "FALSE" with the K-line hidden the result is flag false and swap true, and the K-line
    // comes up. A later code with minute data sets the flag again but does not swap back; that
    // takes the space key.
    const MinuteSwitch s = OnHaveMinuteData(StockTypeVariable(code, "HaveMinuteData"), FHaveMinuteData,
                                            m_gpKLine != nullptr, IsKLineShow());
    FHaveMinuteData = s.haveMinuteData;
    // Calls ToggleChildren directly, since SwitchCharts would refuse now that the flag is false.
    if (s.swap)
        ToggleChildren();
}

void TGPMinuteKLineContainer::OnFirstShow() {
    Thread().check();
    TContainerObject::OnFirstShow();
    if (FDefaultCode.empty())
        return;
    // Follows the same steps as ApplyChosenCode, except that the page's current code is not
    // touched.
    quotedata::CodeData code{};
    code.t = 1;
    code.SetZelmCode(FDefaultCode);
    FireSetCode(code, false);
    if (m_pParentFrame)
        if (widgets::IHQNetAdapter* adapter = m_pParentFrame->GetNetAdapter())
            adapter->FireRequests(true, false);
}

// Gaining or losing focus must trigger a repaint, because PaintGP draws the border according to
// Focused().
void TGPMinuteKLineContainer::OnGetFocus() {
    TContainerObject::OnGetFocus();
    Invalidate(false);
}

void TGPMinuteKLineContainer::OnKillFocus() {
    TContainerObject::OnKillFocus();
    Invalidate(false);
}

void TGPMinuteKLineContainer::PaintGP(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) {
    // The base paints first so that the border lies on top of the content.
    TContainerObject::PaintGP(dc, rcRect, rcInvalidate);
    if (!Focused() || !FShowFocusBorder)
        return;
    widgets::TColorMgrEx* cm = ColorMgr();
    const gfx::Pen previous = dc.setPen(gfx::Pen::solid(cm ? cm->GetColor("HIGHTBORDER") : 0));
    const gfx::Rect& r = rcRect;
    // The right and bottom edges lie outside the rectangle, hence the - 1: for 0, 0, 100, 50 the
    // far corner is 99, 49. The fifth point closes the outline.
    const gfx::Point pts[] = {
        {r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}, {r.left, r.top}};
    dc.polyline(pts);
    dc.setPen(previous);
}

}  // namespace quotes::chartpanels
