/*
 * Turns the server time into a city's time text and paints it, for a captioned line and for a
 * large digit clock. Both get the service and the time through TClockSource, whose virtual methods
 * can be overridden, and both convert with CityTimeText. A frame timer recomputes the text and
 * invalidates the widget; painting only draws the stored string. The line ticks from OnInitialize
 * on, while the digit clock ties its timer to its visibility.
 */
#include "quotes/content/ClockWidgets.h"

#include "core/addin/ZrAddInBase.h"
#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "platform/gfx/Canvas.h"
#include "quotedata/IZrHQSecurityManager.h"
#include "quotedata/uZrHQUtils.h"
#include "quotes/content/WorldClocks.h"
#include "widgets/UGdiMgr.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/uColorMgrEx.h"

namespace quotes::content {

// Goes from the add-in to its context and on to the cache. Null means the service can't be
// reached, which happens without an add-in or context, so callers test the result at every use.
quotedata::IZrWorldClock* TClockSource::WorldClock() const {
    const ZrPtr<TZrUserAddInBase>& addIn = GlobalAddIn();
    IZrContext* context = addIn ? addIn->GetContext().get() : nullptr;
    if (!context)
        return nullptr;
    const ZrPtr<IZrCache> cache = context->GetCache();
    // The cache keeps the service alive for the program's life.
    return zrCacheGet<quotedata::IZrWorldClock>(cache.get(), "IZrWorldClock").get();
}

TDateTime TClockSource::Now() const {
    const ZrPtr<TZrUserAddInBase>& addIn = GlobalAddIn();
    return quotedata::GetCurrentDateTime(addIn ? addIn->GetContext().get() : nullptr);
}

// ---- world clock line ----------------------------------------------------------------------------

TGPWorldClock::~TGPWorldClock() {
    // The timer callback holds this, so the timer must end before the object does.
    if (Registered() && m_pParentFrame)
        m_pParentFrame->KillWidgetTimer(this, m_timer);
}

void TGPWorldClock::OnInitialize() {
    Thread().check();
    THQBaseWidget::OnInitialize();
    if (m_pParentFrame) {
        // Stopping the old timer first keeps a repeated initialization from leaving two running.
        m_pParentFrame->KillWidgetTimer(this, m_timer);
        m_timer = m_pParentFrame->SetWidgetTimer(this, kTickMs, [this] { OnDataUpdate(true); });
    }
    // Fills the text at once; the first tick comes only after a second.
    CalcTime();
}

void TGPWorldClock::CalcTime() {
    quotedata::IZrWorldClock* clock = WorldClock();
    if (!clock) {
        // With no service the old time is dropped, so the line shows its caption without a stale
        // time.
        FStrTime.clear();
        return;
    }
    std::string base = FLocateCityName;
    if (base.empty()) {
        // The servers' own city; the shipped map names it only in Chinese.
        hqcalc::TTimeZoneInfo probe;
        // Only the success of the lookup counts; the zone data in probe is not used. The chosen
        // name is not stored in FLocateCityName, so the lookup is repeated at each calculation
        // while that field is empty.
        base = clock->GetTimeZoneInfoByCity("Beijing", probe) ? "Beijing" : "北京";
    }
    FStrTime = CityTimeText(*clock, base, FCityName, Now());
}

void TGPWorldClock::OnDataUpdate(bool bSelfUpdate) {
    Thread().check();
    THQBaseWidget::OnDataUpdate(bSelfUpdate);
    CalcTime();
    // The time is drawn as part of the background, so the background must count as unpainted for
    // the new text to appear.
    SetHasPaintedBkgnd(false);
    Invalidate(false);
}

void TGPWorldClock::PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) {
    THQBaseWidget::PaintBkgnd(dc, rcRect, rcInvalidate);
    widgets::TColorMgrEx* cm = ColorMgr();
    // The fill starts one unit in from the left and top, leaving that edge as the base class
    // painted it.
    if (cm)
        dc.fillRect({rcRect.left + 1, rcRect.top + 1, rcRect.right, rcRect.bottom},
                    gfx::Brush::solid(cm->GetColor("CAPTIONBACKGD")));
    if (const gfx::Font* f = widgets::TGdiMgr::GetInstance().GetFont(10))
        dc.setFont(*f);
    const std::string caption = Caption();
    // Caption, space and time are measured as one string in the font just set, then drawn in two
    // colours. With a width of 200 and a text of 120, the caption starts 40 from the left and the
    // time follows at 40 plus the caption's own width.
    const int width = dc.textExtent(caption + " " + FStrTime).cx;
    const int x = rcRect.left + (rcRect.width() - width) / 2;
    dc.setBkMode(gfx::BkMode::Transparent);
    dc.setTextColor(cm ? cm->GetColor("TEXT") : 0);
    dc.textOut(x, rcRect.top + 2, caption);
    dc.setTextColor(cm ? cm->GetColor("VOLUMEVALUE") : 0);
    dc.textOut(x + dc.textExtent(caption).cx, rcRect.top + 2, " " + FStrTime);
}

// ---- global clock --------------------------------------------------------------------------------

namespace {

gfx::Font ClockFont(int height, bool bold) {
    gfx::Font f;
    f.face = "Arial";
    f.height = height;
    f.weight = bold ? 700 : 400;
    f.charset = gfx::ANSI_CHARSET;
    return f;
}

}  // namespace

TGPGlobalClock::~TGPGlobalClock() {
    if (Registered() && m_pParentFrame)
        m_pParentFrame->KillWidgetTimer(this, m_timer);
}

void TGPGlobalClock::OnInitialize() {
    Thread().check();
    THQBaseWidget::OnInitialize();
    m_fntText = ClockFont(FFontHeight, true);
    // From here on the setters refresh the display; before this they only store their values.
    m_initialized = true;
    // A visibility change may already have started the timer, so it is set only when there is
    // none. A hidden clock gets its timer from OnChangeVisible later.
    if (m_pParentFrame && Visible() && !m_timer)
        m_timer = m_pParentFrame->SetWidgetTimer(this, kTickMs, [this] { Refresh(); });
}

void TGPGlobalClock::OnInitializeShow() {
    THQBaseWidget::OnInitializeShow();
    Refresh();
}

void TGPGlobalClock::OnChangeVisible(bool bFireSource) {
    Thread().check();
    THQBaseWidget::OnChangeVisible(bFireSource);
    if (m_pParentFrame) {
        // The timer runs exactly while the clock is visible.
        if (Visible() && !m_timer)
            m_timer = m_pParentFrame->SetWidgetTimer(this, kTickMs, [this] { Refresh(); });
        else if (!Visible() && m_timer) {
            m_pParentFrame->KillWidgetTimer(this, m_timer);
            // Zero marks "no timer" and is tested before each start; without the reset, a clock
            // shown again would stay still.
            m_timer = 0;
        }
    }
    // Once shown, the clock is brought up to date without waiting for a tick; once hidden, Refresh
    // returns without doing anything.
    Refresh();
}

void TGPGlobalClock::SetFontHeight(int v) {
    Thread().check();
    // The stored height is the clamped one, so FontHeight() may differ from the value passed in.
    FFontHeight = ClampClockFontHeight(v);
    if (!m_initialized)
        return;
    m_fntText = ClockFont(FFontHeight, false);
    Refresh();
}

void TGPGlobalClock::SetLocalCityName(const std::string& v) {
    Thread().check();
    FLocalCityName = v;
    if (m_initialized)
        Refresh();
}

void TGPGlobalClock::SetShowCityName(const std::string& v) {
    Thread().check();
    FShowCityName = v;
    if (m_initialized)
        Refresh();
}

// Runs at each 100 ms tick and after changes of city, font or visibility. While the clock is
// hidden or the service is missing, the last text stays in place and nothing is invalidated.
void TGPGlobalClock::Refresh() {
    Thread().check();
    quotedata::IZrWorldClock* clock = WorldClock();
    if (!Visible() || !clock)
        return;
    m_strShowTime = CityTimeText(*clock, FLocalCityName, FShowCityName, Now());
    SetHasPaintedBkgnd(false);
    Invalidate(false);
}

void TGPGlobalClock::PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) {
    (void)rcInvalidate;
    widgets::TColorMgrEx* cm = ColorMgr();
    const gfx::Rect box{rcRect.left, rcRect.top, rcRect.right + 1, rcRect.bottom + 1};
    const gfx::Pen pen = dc.setPen(gfx::Pen::solid(cm ? cm->GetColor("BORDER") : 0));
    const gfx::Brush brush = dc.setBrush(gfx::Brush::solid(cm ? cm->GetColor("BACKGD") : 0));
    dc.rectangle(box);
    // The previous pen and brush go back once the box is drawn, and the previous font after the
    // text, so later painting on this canvas finds them unchanged.
    dc.setPen(pen);
    dc.setBrush(brush);
    const gfx::Font font = dc.setFont(m_fntText);
    dc.setBkMode(gfx::BkMode::Transparent);
    // Without a colour manager the background falls back to 0, so the text falls back to white to
    // stay readable.
    dc.setTextColor(cm ? cm->GetColor("TEXT") : 0xFFFFFF);
    gfx::Rect r = rcRect;
    dc.drawText(m_strShowTime, r, gfx::DT_CENTER | gfx::DT_VCENTER | gfx::DT_SINGLELINE | gfx::DT_NOPREFIX);
    dc.setFont(font);
}

}  // namespace quotes::content
