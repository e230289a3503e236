/*
 * Runs the intraday price chart: it copies minute series from a data source, scales them into
 * coordinates per day, fills line objects and paints them as the widget's background. A code
 * change goes through BindDataObject and ChangeCode, later data through OnDataUpdate, and both
 * lead to ReDrawAllData, which fills the m_scale and m_dayData that painting, mouse hits and range
 * selection read. Day 0 is the newest day. Ranges from a drawn box, a dragged edge or another
 * widget meet in AcceptArea, and mouse and keys share m_track for the tracked minute.
 */
#include "quotes/charts/minute/UGPMinute.h"
#include "quotes/charts/minute/MinuteMarkersHook.h"

#include "core/base/VirtualKeys.h"
#include "core/contracts/ICache.h"
#include "core/format/ZrFormat.h"
#include "core/rtti/PublishedClass.h"
#include "platform/text/Text.h"
#include "quotedata/IReferenceData.h"
#include "quotedata/IZrHQSecurityManager.h"
#include "quotedata/uZrHQSecurityNew.h"
#include "quotedata/uZrHQUtils.h"
#include "quotes/charts/minute/GPAreaStatObject.h"
#include "quotes/charts/minute/MinuteRender.h"
#include "quotes/charts/minute/MinuteSecuritySource.h"
#include "quotes/charts/minute/MinuteTimeLabels.h"
#include "quotes/charts/minute/UGPMinuteMain.h"
#include "widgets/UGdiMgr.h"
#include "widgets/chart/PixelMath.h"
#include "widgets/commands/HQChartIntf.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/pageframe/GraphicsFrameEx.h"
#include "widgets/uColorMgrEx.h"

#include <algorithm>

namespace quotes::charts {

namespace {

// The keys the chart takes, by the system's virtual-key codes.
enum : std::uint16_t {
    kKeyEnter = core::vk::Return,
    kKeyEsc = core::vk::Escape,
    kKeyLeft = core::vk::Left,
    kKeyUp = core::vk::Up,
    kKeyRight = core::vk::Right,
    kKeyDown = core::vk::Down,
    kKeyInsert = core::vk::Insert,
};

// The cursor over a range's edge: the frame's horizontal split.
constexpr widgets::TCursor kEdgeCursor = widgets::TCursor::crSizeWE;

// Copies the values, so the chart's rows no longer depend on the source's spans.
void Assign(std::vector<double>& AOut, std::span<const double> AIn) { AOut.assign(AIn.begin(), AIn.end()); }

ZrPtr<IZrCache> AppCache() { return MinuteAppCache(); }

// A market time HHMM as a time of day; none when it is no time.
std::optional<TDateTime> MarketTimeOfDay(std::int32_t AHHMM) {
    // 930 passes as 09:30; 2400 fails on the hour and 1260 on the minutes. The sign needs its own
    // test, as -30 / 100 is 0 and would slip past the other two.
    if (AHHMM < 0 || AHHMM / 100 > 23 || AHHMM % 100 > 59)
        return std::nullopt;
    return core::format::EncodeTime(AHHMM / 100, AHHMM % 100, 0, 0);
}

// A date yyyymmdd and an "HH:mm" time as a date-time; 0 when they do not fit.
TDateTime AreaDateTime(int ADate, const std::string& ATime) {
    std::string digits;
    for (char c : ATime)
        if (c != ':')
            digits += c;
    // "09:31" becomes the digits 0931, read as 931, and times 100 gives 93100, a time with
    // seconds. Text that does not parse gives 0.
    const std::optional<std::int32_t> hhmm = platform::text::parseInt32(digits);
    return hhmm ? quotedata::EncodeQuoteDateTime(*hhmm * 100, ADate) : 0;
}

// A font id the manager does not know yields a default font, so callers need no null test.
gfx::Font GdiFont(int AId) {
    const gfx::Font* f = widgets::TGdiMgr::GetInstance().GetFont(AId);
    return f ? *f : gfx::Font{};
}

}  // namespace

TGPMinute::TGPMinute() {
    // The chart's lines are its background: a full repaint paints them onto
    // the window, and a kept copy is made only once a part is repainted.
    SetPaintsBkgndStraight(true);
    // The frame's formats for the market of the shown security, until a
    // caller hands in its own.
    FFormats = [this](std::string_view AName) -> const quotedata::TZrHQFormatItem* {
        // Frame and source are looked up at each call, so the formats follow a change of either.
        // If one is missing the result is null.
        auto* frame = dynamic_cast<widgets::TGraphicsFrameEx*>(ParentFrame());
        return frame && m_src ? frame->GetFormatItem(m_src->SecurityID(), AName) : nullptr;
    };
    m_lockControls.OnRepaint = [this] {
        ++m_nControlRepaints;
        SetHasPaintedBkgnd(false);
        Invalidate(false);
    };
}
TGPMinute::~TGPMinute() {
    // Removed without PreDestroy (a widget outside a page): the adapter must
    // not keep the overlays' data objects that go with this chart.
    ReleaseOverlays();
    // The panel is the frame's object, found by id: gone with the frame's
    // objects or taken out here, never freed twice.
    if (TGPAreaStatObject* panel = AreaStatObj()) {
        widgets::TGraphicsFrame* frame = ParentFrame();
        // Glyph-change handling is off while the panel goes, and the previous setting is put back,
        // since it may have been off already. The frame needs no null test: AreaStatObj found the
        // panel through it.
        const bool glyph = frame->DisableOnGlyphChange();
        frame->SetDisableOnGlyphChange(true);
        frame->RemoveObject(panel);
        frame->SetDisableOnGlyphChange(glyph);
    }
}

// An unknown key or a missing colour manager gives colour 0, so painting goes on without the
// scheme.
gfx::Color TGPMinute::Scheme(const char* AKey) const {
    const gfx::Color* slot = m_ColorMgr ? m_ColorMgr->colorSlot(AKey) : nullptr;
    return slot ? *slot : 0;
}

// Requires a bound source with at least one real-time point. ReDrawAllData, PaintBkgnd and
// OnMouseMove test it before they touch the day arrays.
bool TGPMinute::IsDataValid() const { return m_src && m_src->RealTimeLength() > 0; }

// ---- code change ---------------------------------------------------------------

void TGPMinute::BindDataObject() {
    Thread().check();
    // A source handed in (tests) wins over the data object.
    if (m_src && m_src != m_secSrc.get())
        return;
    // BindFrameSecuritySource works on m_secSrc, the chart's own source; m_src is the plain
    // pointer the rest of the class reads. Comparing the two, as above, is how a source that was
    // handed in is told apart.
    if (!BindFrameSecuritySource(*this, m_secSrc))
        return;
    // A new code on the same object: nothing read before still holds.
    m_secSrc->Reset();
    m_src = m_secSrc.get();
    // The analyzer is kept across code changes. Without a cache it stays null and the next bind
    // tries again.
    if (!m_ConfigAnalyzer)
        if (const ZrPtr<IZrCache> cache = AppCache())
            m_ConfigAnalyzer = TGPMinuteConfigAnalyzer::InitInstance(cache.get());
}

// The source must be bound before ChangeCode reads the stock type from it. The markers object is
// created on the first code change that finds a factory, and is told the current visibility before
// the code, as it missed the earlier visibility calls.
void TGPMinute::OnChangeCode() {
    Thread().check();
    THQBaseWidget::OnChangeCode();
    BindDataObject();
    // A type the scale configuration lacks is said once per code, on the frame.
    const std::string missing = ChangeCode();
    if (!missing.empty() && ParentFrame())
        widgets::ShowFrameMessage(ParentFrame(), missing);
    if (!m_markers && MinuteMarkersFactory()) {
        m_markers = MinuteMarkersFactory()(*this);
        if (m_markers)
            m_markers->OnChangeVisible(GetVisible());
    }
    if (m_markers)
        m_markers->OnChangeCode();
    NotifyTimeControlBars();
}

void TGPMinute::NotifyTimeControlBars() {
    const auto bars = GetAssocWidget("TGPTimeControlBar");
    if (!bars || bars->empty() || !m_src || m_src->SecurityID().empty())
        return;
    const auto manager = zrCacheGet<quotedata::IZrHQSecurityManager>(AppCache().get(), "IZrHQSecurityManager");
    const ZrPtr<quotedata::IZrHQSecurityInfo> info = manager ? manager->GetSecurityInfo(m_src->SecurityID()) : nullptr;
    if (!info)
        return;
    std::int32_t openHHMM = info->GetMarketOpen(), closeHHMM = info->GetMarketClose();
    // The stock-type map leaves both at 0; the security's sessions then give
    // the first and last trading times, so the bar does not show 00:00 twice.
    if (openHHMM == 0 && closeHHMM == 0) {
        // Sessions of 930, 1130, 1300 and 1500 give the bar 930 and 1500; the break between them
        // is not passed on.
        const hqcalc::TArrayMarketTimeSep sessions = info->GetMarketTimeSep();
        if (sessions.empty())
            return;
        openHHMM = sessions.front();
        closeHHMM = sessions.back();
    }
    // A market whose times are no times of day leaves the bars as they were.
    const std::optional<TDateTime> open = MarketTimeOfDay(openHHMM);
    const std::optional<TDateTime> close = MarketTimeOfDay(closeHHMM);
    if (!open || !close)
        return;
    // Associated widgets that do not implement ITimeControlBar are passed over.
    for (widgets::THQBaseWidget* w : *bars)
        if (auto* bar = dynamic_cast<widgets::ITimeControlBar*>(w))
            bar->SetChangeTime(*open, *close);
}

// Resets what belongs to the old security first, and does so even when the new code is empty. Then
// it reads the flags, picks the scale and redraws. The result is empty when a scale was found or
// no code is set, and otherwise a message naming the type without a scale.
std::string TGPMinute::ChangeCode() {
    m_days.ClearRequested();
    m_track = {};
    HideAreaStat();
    m_bHasIOPV = HasIOPVSymbol();
    // The flag keeps this to one call per subscription; the empty code and false end it before the
    // new security is bound.
    if (m_bIOPVSubscribed) {
        SubscribeOverlay(m_iIOPVData.get(), {}, false);
        m_bIOPVSubscribed = false;
    }
    if (!m_src || m_src->SecurityID().empty())
        return {};
    m_bCodeChanged = true;
    // Stays set until OnDataUpdate sees data. While it is on, the overlays, the info row and the
    // markers are not drawn and the mouse leaves the info boxes blank.
    m_bCleanData = true;
    // The flags decide which rows ReadDay fetches and how the days are scaled, so they have to be
    // in place before the redraw below.
    const TMinuteStockFlags f =
        ReadStockFlags(m_src->SecurityID(), [this](std::string_view name) { return m_src->StockTypeVariable(name); });
    FShowVolume = f.ShowVolume;
    FShowAvgLine = f.ShowAvgLine;
    FShowLingXian = f.ShowLingXian;
    FShowPosition = f.ShowPosition;
    FShowLeadIndexLine = f.ShowLeadIndexLine;
    InitScaleConfig();
    ReDrawAllData(true);
    if (!FScaleInfoList)
        return "分时刻度配置 MinuteConfig.xml 没有对应的" + m_src->HQType() + "类型";
    return {};
}

void TGPMinute::InitScaleConfig() {
    Thread().check();
    // Cleared before the early returns, so a failed lookup leaves a null list, at which
    // ReDrawAllData and PaintBkgnd stop, and not the marks of the previous security.
    FScaleInfoList = nullptr;
    FScaleCount = 0;
    if (!m_src)
        return;
    // Before the new list: the overlays' switching recomputes nothing yet.
    BindOverlayCodes();
    if (!m_ConfigAnalyzer)
        return;
    TDateTime start = 0, end = 0;
    // A security with its own sessions gets marks generated from its start and end times; the
    // others take the configured list of their type.
    if (m_src->OwnSessions(start, end))
        FScaleInfoList = m_ConfigAnalyzer->GenerateScaleConfig(m_src->SecurityID(), FScaleCount, start, end);
    else
        FScaleInfoList = m_ConfigAnalyzer->GetScaleConfig(m_src->HQType(), FScaleCount);
}

// ---- data ----------------------------------------------------------------------

void TGPMinute::OnDataUpdate(bool bSelfUpdate) {
    Thread().check();
    THQBaseWidget::OnDataUpdate(bSelfUpdate);
    // Data can arrive before a code change has bound a source. Binding alone is not enough then:
    // without ChangeCode the flags and the scale list would be unset.
    if (!m_src) {
        BindDataObject();
        if (m_src)
            ChangeCode();
    }
    if (!IsDataValid())
        return;
    // IsDataValid has just required at least one point, so this clears the mark, and it must do so
    // before the redraw leads to a paint.
    m_bCleanData = m_src->RealTimeLength() < 1;
    m_bHadLoadedData = true;
    ReDrawAllData(true);
    m_bCodeChanged = false;
    if (m_markers)
        m_markers->OnDataUpdate();
}

void TGPMinute::OnSizeChange() {
    THQBaseWidget::OnSizeChange();
    // The pixel coordinates in m_scale depend on the size, so the days are read and scaled again.
    // Without data this does nothing and asks for no repaint.
    ReDrawAllData(true);
}

// Copies one day from the source into AOut, preparing each row before its series is read. The
// optional rows are emptied first and filled again if their switch is on, so a switch turned off
// leaves an empty row and not old values.
void TGPMinute::ReadDay(int ADay, TMinuteDayData& AOut) {
    const TMinuteDayRecord rec = m_src->DayRecord(ADay);
    AOut.PrevClose = rec.PrevClose;
    AOut.TodayHigh = rec.TodayHigh;
    AOut.TodayLow = rec.TodayLow;
    // The change rows too: read once prepared, they would keep the figures
    // of the moment (or the security) they were first read for.
    for (std::int32_t item : {kMinPrice, kMinAverage, kMinVolume, kMinAmount, kMinChange, kMinChangePercent})
        m_src->Prepare(item, ADay);
    Assign(AOut.Price, m_src->Series(kMinPrice, ADay));
    Assign(AOut.Average, m_src->Series(kMinAverage, ADay));
    Assign(AOut.Volume, m_src->Series(kMinVolume, ADay));
    Assign(AOut.Amount, m_src->Series(kMinAmount, ADay));
    Assign(AOut.Change, m_src->Series(kMinChange, ADay));
    Assign(AOut.ChangePercent, m_src->Series(kMinChangePercent, ADay));
    AOut.LeadIndex.clear();
    AOut.Position.clear();
    AOut.PositionInc.clear();
    AOut.Settle.clear();
    AOut.Strength.clear();
    // Older days keep this row empty even with the switch on.
    if (ADay == 0 && FShowLeadIndexLine) {
        m_src->Prepare(kMinLeadIndex, ADay);
        Assign(AOut.LeadIndex, m_src->Series(kMinLeadIndex, ADay));
    }
    if (FShowPosition) {
        m_src->Prepare(kMinPosition, ADay);
        m_src->Prepare(kMinPositionInc, ADay);
        Assign(AOut.Position, m_src->Series(kMinPosition, ADay));
        Assign(AOut.PositionInc, m_src->Series(kMinPositionInc, ADay));
    }
    if (FShowFuturePrice) {
        m_src->Prepare(kMinSettle, ADay);
        Assign(AOut.Settle, m_src->Series(kMinSettle, ADay));
    }
    if (FShowLingXian) {
        m_src->Prepare(kMinStrength, ADay);
        Assign(AOut.Strength, m_src->Series(kMinStrength, ADay));
    }
}

// Works in a fixed order: plot rectangle, day rows, scale, line objects, overlays; the later steps
// need the results of the earlier ones. Without data or marks it returns at once and leaves the
// previous m_scale in place, which is why PaintBkgnd tests the same conditions again.
void TGPMinute::ReDrawAllData(bool AInvalidate) {
    if (!IsDataValid() || !FScaleInfoList || FScaleInfoList->empty())
        return;
    // Object coordinates: the frame paints every object from its own corner.
    const gfx::Rect rc{0, 0, Width(), Height()};
    // A chart of 400 by 300 with indents of 50 left, 20 top and 60 right and a bottom offset of 16
    // gets the plot 50, 20, 340, 284.
    m_rcGlyph = {rc.left + m_nLeftIndent, rc.top + m_nTopIndent, rc.right - m_nRightIndent,
                 rc.bottom - m_nMinuteLowestBottomOffset};
    const int n = m_days.Count();
    m_dayData.resize(static_cast<std::size_t>(n));
    for (int d = 0; d < n; ++d)
        ReadDay(d, m_dayData[static_cast<std::size_t>(d)]);

    TMinuteScaleOptions o;
    o.ShowVolume = FShowVolume;
    o.ShowVolumeOrAmount = FShowVolumeOrAmount;
    o.ShowPosition = FShowPosition;
    o.ShowLeadIndexLine = FShowLeadIndexLine;
    o.ShowFuturePrice = FShowFuturePrice;
    o.ShowLingXian = FShowLingXian;
    o.ScaleCount = FScaleCount;
    TDateTime start = 0, end = 0;
    // OwnSessions is asked for its answer alone; start and end are not used afterwards. Generated
    // scales, and a chart without an analyzer, get 100.
    o.Precision = m_src->OwnSessions(start, end) || !m_ConfigAnalyzer
                      ? 100
                      : m_ConfigAnalyzer->GetScalePrecision(m_src->HQType());
    o.MinIndent = m_nMinIndent;
    o.AdjustPriceRange = [this](double& AHigh, double& ALow) { AdjustPriceRange(AHigh, ALow); };
    ScaleMinuteDays(o, m_src->Global(), m_dayData, m_rcGlyph, m_scale);

    // Line objects are made for slots that m_days reports as created; a slot that already has its
    // lines keeps them.
    for (int d : m_days.TakeCreatedSlots())
        if (!m_lines[static_cast<std::size_t>(d)])
            m_lines[static_cast<std::size_t>(d)] = std::make_unique<TMinuteDayLines>(m_ColorMgr);
    TMinuteLineSwitches sw;
    sw.ShowAvgLine = FShowAvgLine;
    sw.ShowVolumeOrAmount = FShowVolumeOrAmount;
    sw.ShowLingXian = FShowLingXian;
    sw.ShowPosition = FShowPosition;
    sw.ShowLeadIndexLine = FShowLeadIndexLine;
    sw.ShowFuturePrice = FShowFuturePrice;
    sw.AveragePenWidth = m_nAveragePenWidth;
    for (int d = 0; d < n; ++d)
        if (auto& lines = m_lines[static_cast<std::size_t>(d)])
            lines->Fill(m_scale.Days[static_cast<std::size_t>(d)], sw,
                        gfx::Pen::solid(Scheme("HQC_MINUTEPRICE"), m_nPricePenWidth));
    // DrawOverlayLines reads length 0 as nothing to draw. It is set before the conditions, or an
    // index that is no longer joined would keep its old line.
    m_lineIndexMinute.m_nLength = 0;
    if (IMinuteDataSource* indexSrc = IndexSource(); m_bJoinIndex && indexSrc && !m_scale.Days.empty()) {
        TMinuteOverlayData index;
        const TMinuteDayRecord rec = indexSrc->DayRecord(0);
        index.PrevClose = rec.PrevClose;
        index.TodayHigh = rec.TodayHigh;
        index.TodayLow = rec.TodayLow;
        indexSrc->Prepare(kMinPrice, 0);
        Assign(index.Price, indexSrc->Series(kMinPrice, 0));
        // The index is scaled into its own m_vcIndexMinute after the days are done, so its price
        // level does not widen the chart's own price range.
        ScaleIndexOverlay(index, FScaleCount, m_scale.Days[0].vcMinute, m_vcIndexMinute);
        // The line's buffer is limited to kMaxMinutes, so a longer series is cut before the copy.
        const std::size_t n = std::min<std::size_t>(index.Price.size(), widgets::TMinuteLine::kMaxMinutes);
        std::copy_n(index.Price.begin(), n, m_lineIndexMinute.m_data.begin());
        m_lineIndexMinute.m_nLength = static_cast<int>(n);
        // Points at a member of the chart, so a later rescale reaches the line through the same
        // address.
        m_lineIndexMinute.VC = &m_vcIndexMinute;
        m_lineIndexMinute.Pen = m_penIndex ? *m_penIndex : gfx::Pen::solid(Scheme("HQC_ADDEDINDEXPRICE"));
    }
    m_lineIOPVMinute.m_nLength = 0;
    if (IMinuteDataSource* iopvSrc = IOPVSource(); m_bHasIOPV && iopvSrc && !m_scale.Days.empty()) {
        iopvSrc->Prepare(kMinPrice, 0);
        const std::span<const double> iopv = iopvSrc->Series(kMinPrice, 0);
        // About the previous close of the oldest shown day.
        if (ScaleIOPVOverlay(iopv, m_dayData.back().PrevClose, FScaleCount, m_scale.Days[0].vcMinute, m_vcIOPVMinute)) {
            // Reached when the scaling succeeded; otherwise the length stays 0 and no line is
            // drawn.
            const std::size_t n = std::min<std::size_t>(iopv.size(), widgets::TMinuteLine::kMaxMinutes);
            std::copy_n(iopv.begin(), n, m_lineIOPVMinute.m_data.begin());
            m_lineIOPVMinute.m_nLength = static_cast<int>(n);
            m_lineIOPVMinute.VC = &m_vcIOPVMinute;
            m_lineIOPVMinute.Pen = gfx::Pen::solid(Scheme("HQC_MA6"));
        }
    }
    if (AInvalidate) {
        // The lines are part of the background, so its painted mark has to be cleared before the
        // repaint is asked for; otherwise an older background could be shown again.
        SetHasPaintedBkgnd(false);
        Invalidate(false);
    }
}

// ---- test operations -------------------------------------------------------------

int TGPMinute::TestDword(std::uint32_t AArg1, int AArg2) {
    // The three operations write their arguments to the debug output and answer with fixed values,
    // so the results do not depend on what is passed.
    quotedata::DebugOutput("AArg1: " + std::to_string(AArg1) + "  AArg2: " + std::to_string(AArg2));
    return 10;
}

double TGPMinute::TestDouble(double AArg1, double AArg2, std::uint32_t AArg3) {
    quotedata::DebugOutput("AArg1: " + core::format::FormatFixed(AArg1, 2) +
                           "  AArg2: " + core::format::FormatFixed(AArg2, 2) + "  AArg3: " + std::to_string(AArg3));
    return 11.2;
}

std::string TGPMinute::TestString(const std::string& AArg1, double AArg2, std::uint32_t AArg3) {
    quotedata::DebugOutput("AArg1: " + AArg1 + "  AArg2: " + core::format::FormatFixed(AArg2, 2) +
                           "  AArg3: " + std::to_string(AArg3));
    return "Hello World";
}

// ---- range statistics ------------------------------------------------------------

std::string TGPMinute::Format(std::string_view AColumn, std::string_view AFallback, double AValue) const {
    // Without a format source the item goes in as null, which leaves AFallback, for example
    // "%.2f", to format the value.
    return FormatByItem(FFormats ? FFormats(AColumn) : nullptr, AFallback, AValue);
}

// Stores a range without telling anyone; SelectArea adds the notifications. A refused range leaves
// the stored state as this method found it. Statistics are computed while the panel switch is on
// and dropped otherwise, so figures of an earlier range do not remain.
bool TGPMinute::AcceptArea(TAreaRange ARange) {
    // Gives the number of loaded price points of a day, and 0 for a day that is not loaded, so the
    // range is checked against the data at hand.
    auto points = [this](int d) {
        return d >= 0 && d < static_cast<int>(m_dayData.size())
                   ? static_cast<int>(m_dayData[static_cast<std::size_t>(d)].Price.size())
                   : 0;
    };
    if (!ValidateAreaRange(ARange, IsDataValid(), m_days.Count(), points))
        return false;
    m_area = ARange;
    m_bHasArea = true;
    if (FIsShowAreaObj)
        FillAreaStatistics();
    else
        m_areaStats.reset();
    return true;
}

bool TGPMinute::SelectArea(TAreaRange ARange) {
    if (!AcceptArea(ARange))
        return false;
    NotifyAreaTime();
    return true;
}

void TGPMinute::FillAreaStatistics() {
    const TMinuteDayData& day = m_dayData[static_cast<std::size_t>(m_area.StartDay)];
    const TAreaDay area{m_src->DayRecord(m_area.StartDay).Date, day.Price, day.Volume, day.Amount};
    const std::optional<TMinuteGlobalQuote> global = m_src->Global();
    m_areaStats = ComputeAreaStatistics(m_area, area, area, CycleToTimeText(m_area.StartCycle),
                                        CycleToTimeText(m_area.EndCycle), global ? global->CapitalStock : 0);
    if (TGPAreaStatObject* panel = AreaStatObj()) {
        // A column without a format returns nullopt and not a text made with "%.2f", so the item
        // builder can tell the two cases apart.
        panel->SetItems(MinuteAreaStatItems(*m_areaStats, [this](std::string_view column, double v) {
            return FFormats && FFormats(column) ? std::optional<std::string>(Format(column, "%.2f", v)) : std::nullopt;
        }));
        panel->SetVisible(true);
        panel->Refresh();
    }
    SetHasPaintedBkgnd(false);
    Invalidate(false);
}

void TGPMinute::NotifyAreaTime() {
    // Associated widgets hear of the range even when no script is set, because the test for the
    // script comes after this call.
    NotifyAssociatedAreaTime();
    if (Fs_OnNotifyAreaTime.empty())
        return;
    // The widget travels as its id, which the page hands back to find it
    // alive or gone, never as an address.
    std::string result;
    DoEvent(Fs_OnNotifyAreaTime,
            {quotedata::ScriptInteger(ID()), quotedata::ScriptFloat(AreaStartTime()),
             quotedata::ScriptFloat(AreaEndTime())},
            result);
}

void TGPMinute::NotifyAssociatedAreaTime() {
    // The widgets the layout associates by id (a comma list) take the range
    // by name, as a page script would hand it to them: those that publish
    // "AcceptTime" (two date-times) get it, the others are left alone.
    widgets::TGraphicsFrame* frame = ParentFrame();
    if (!frame || AssocWidgetID().empty())
        return;
    const double start = AreaStartTime(), end = AreaEndTime();
    for (const std::string& piece : platform::text::splitDelimited(AssocWidgetID(), ',', '\0')) {
        // "12, 15,x" gives 12, then 15 after trimming, and nothing for x. The id must be positive
        // before the cast below, or -1 would turn into 4294967295.
        const auto id = platform::text::parseInt32(platform::text::trim(piece));
        widgets::TGraphicsObject* target =
            id && *id > 0 ? frame->GetGraphicsByID(static_cast<std::uint32_t>(*id)) : nullptr;
        // A chart that lists its own id is skipped, as it already holds the range.
        if (!target || target == this)
            continue;
        const core::rtti::TPublishedClass* cls = core::rtti::PublishedClasses().ClassOf(*target);
        const core::rtti::TMethodInfo* accept = cls ? cls->FindMethod("AcceptTime") : nullptr;
        // The count is checked because the call passes exactly two values, and another class may
        // publish a method of this name with other parameters.
        if (!accept || !accept->Invoke || accept->Params.size() != 2)
            continue;
        const core::rtti::TPropValue args[] = {start, end};
        accept->Invoke(*target, args);
    }
}

double TGPMinute::AreaTime(int ADay, int ACycle) const {
    // A range can outlast the days it was made on, for instance after a day is taken away; its
    // time is then 0.
    if (!m_src || ADay < 0 || ADay >= m_days.Count())
        return 0;
    return AreaDateTime(m_src->DayRecord(ADay).Date, CycleToTimeText(ACycle));
}

double TGPMinute::AreaStartTime() const { return AreaTime(m_area.StartDay, m_area.StartCycle); }
double TGPMinute::AreaEndTime() const { return AreaTime(m_area.EndDay, m_area.EndCycle); }

// The receiving end of NotifyAssociatedAreaTime. It uses AcceptArea and not SelectArea, so it
// sends nothing on; two charts associated with each other would otherwise call each other without
// end. A time of 0 or less leaves that edge's cycle as it is, and StartDay and EndDay are not
// changed.
void TGPMinute::AcceptTime(double AStartTime, double AEndTime) {
    if (widgets::TGraphicsFrame* frame = ParentFrame())
        frame->StoreLockUpdate(false);
    if (AStartTime > 0)
        m_area.StartCycle = TimeTextToCycle(TGPMinuteConfigAnalyzer::TransTimeToStr(AStartTime));
    if (AEndTime > 0)
        m_area.EndCycle = TimeTextToCycle(TGPMinuteConfigAnalyzer::TransTimeToStr(AEndTime));
    AcceptArea(m_area);
    SetHasPaintedBkgnd(false);
    Invalidate(false);
}

// Looks the panel up by id each time and keeps no pointer, so a panel the frame has already
// removed gives null. Id 0 means that none was made.
TGPAreaStatObject* TGPMinute::AreaStatObj() const {
    widgets::TGraphicsFrame* frame = ParentFrame();
    return frame && m_nAreaStatID ? dynamic_cast<TGPAreaStatObject*>(frame->GetGraphicsByID(m_nAreaStatID)) : nullptr;
}

void TGPMinute::HideAreaStat() {
    TGPAreaStatObject* panel = AreaStatObj();
    // ChangeCode calls this for each code, so the early return also saves a repaint when there is
    // nothing to hide.
    if (!panel || !panel->SelfVisible())
        return;
    panel->SetVisible(false);
    SetHasPaintedBkgnd(false);
    Invalidate(false);
}

void TGPMinute::OnFirstShow() {
    Thread().check();
    THQBaseWidget::OnFirstShow();
    widgets::TGraphicsFrame* frame = ParentFrame();
    if (!frame || AreaStatObj())
        return;
    // A run-time id: the first free one from the top of the id range, far
    // from the ids layouts give.
    std::uint32_t id = 0xFFFFFFF0u;
    // Counts down until an id is free: if 4294967280 is taken, 4294967279 is tried next.
    while (frame->GetGraphicsByID(id))
        --id;
    auto panel = std::make_unique<TGPAreaStatObject>();
    panel->SetID(id);
    panel->SetVisible(false);
    // Ownership changes hands here. If the frame refuses the panel, the unique_ptr deletes it; if
    // the frame accepts, release gives the object up to it. m_nAreaStatID is set after that, so
    // AreaStatObj does not look for a panel that was not added.
    if (!frame->AddGraphics(panel.get()))
        return;
    TGPAreaStatObject* p = panel.release();
    m_nAreaStatID = id;
    p->OnInitialize();
    AddRelateCodeWidget(id);
    p->SetContainer(m_pContainer);
    // Centres on the container if there is one, else on the chart. Halves round to even: a left
    // edge of 10 and a width of 301 give 10 + 150 = 160.
    const gfx::Rect rc = m_pContainer ? m_pContainer->GetControlRect() : GetControlRect();
    p->InitRect({rc.left + widgets::pixel::RoundHalfEven(rc.width() / 2.0),
                 rc.top + widgets::pixel::RoundHalfEven(rc.height() / 2.0)});
}

void TGPMinute::OnChangeVisible(bool bFireSource) {
    Thread().check();
    THQBaseWidget::OnChangeVisible(bFireSource);
    if (m_markers)
        m_markers->OnChangeVisible(GetVisible());
    if (GetVisible()) {
        SetHasPaintedBkgnd(false);
        return;
    }
    // Undoes what a selected range and a pointer near its edge may have left behind: the panel,
    // the managed-mouse mark and the resize cursor.
    HideAreaStat();
    if (widgets::TGraphicsFrame* frame = ParentFrame()) {
        frame->SetChildManagedMouse(false);
        if (widgets::IFrameHost* host = frame->Host())
            host->SetCursor(widgets::TCursor::crDefault);
    }
}

bool TGPMinute::AreaEdgePixels(int& xs, int& xe) const {
    const auto days = static_cast<int>(m_scale.Days.size());
    // The stored range may name days that the current scale does not have, so both are checked
    // before they index m_scale.Days.
    if (!m_bHasArea || m_area.StartDay < 0 || m_area.StartDay >= days || m_area.EndDay < 0 || m_area.EndDay >= days)
        return false;
    // The half puts the edge in the middle of its minute: cycle 30 is looked up at 30.5.
    // DrawAreaRange uses the whole cycle.
    xs = m_scale.Days[static_cast<std::size_t>(m_area.StartDay)].vcMinute.Logic2Window({m_area.StartCycle + 0.5, 0}).x;
    xe = m_scale.Days[static_cast<std::size_t>(m_area.EndDay)].vcMinute.Logic2Window({m_area.EndCycle + 0.5, 0}).x;
    return true;
}

// Decides on a button press whether a drag of the range's edge starts. The rectangle test uses
// frame coordinates and the edge test client coordinates, hence the conversion between them. A hit
// records which edge was taken and sets the managed-mouse mark, which EndAreaStatDrag clears.
bool TGPMinute::HitAreaStatEdge(gfx::Point ptFrame) {
    gfx::Rect rc = GetControlRect();
    rc.bottom -= 2;
    if (!ShowMouseBox() || !rc.contains(ptFrame))
        return false;
    // Cleared before the edge test, so a press elsewhere does not carry on an old drag.
    m_bAreaStatSelected = false;
    int xs = 0, xe = 0;
    if (!AreaEdgePixels(xs, xe))
        return false;
    const TAreaEdge edge = HitAreaEdge(xs, xe, WindowPoint2ClientPoint(ptFrame).x);
    if (edge == TAreaEdge::None)
        return false;
    m_bAreaStatSelected = true;
    m_bAreaStatSelLeft = edge == TAreaEdge::Left;
    if (widgets::TGraphicsFrame* frame = ParentFrame()) {
        frame->SetChildManagedMouse(true);
        if (widgets::IFrameHost* host = frame->Host())
            host->SetCursor(kEdgeCursor);
    }
    return true;
}

// During a drag this moves one side of the stored box to the pointer and feeds the result to
// OnTrackBoxEnd, so a drag selects and notifies just like a freshly drawn box. Without a drag it
// sets the cursor and the managed-mouse mark by whether an edge is near.
void TGPMinute::DragAreaStat(gfx::Point ptFrame) {
    widgets::TGraphicsFrame* frame = ParentFrame();
    if (!frame || !AreaStatObj() || !ShowMouseBox())
        return;
    const gfx::Point pt = WindowPoint2ClientPoint(ptFrame);
    if (m_bAreaStatSelected) {
        OnTrackBoxEnd(DragAreaEdge(m_rcTrackBoxRect, m_bAreaStatSelLeft, pt.x));
        return;
    }
    int xs = 0, xe = 0;
    const bool near = AreaEdgePixels(xs, xe) && HitAreaEdge(xs, xe, pt.x) != TAreaEdge::None;
    frame->SetChildManagedMouse(near);
    if (widgets::IFrameHost* host = frame->Host())
        host->SetCursor(near ? kEdgeCursor : widgets::TCursor::crDefault);
}

void TGPMinute::EndAreaStatDrag() {
    // Runs on button releases of all kinds; without a drag the managed-mouse mark is left as it
    // is.
    if (!m_bAreaStatSelected)
        return;
    m_bAreaStatSelected = false;
    if (widgets::TGraphicsFrame* frame = ParentFrame())
        frame->SetChildManagedMouse(false);
}

void TGPMinute::DrawAreaRange(gfx::Canvas& dc) {
    if (!m_bHasArea)
        return;
    // With the panel switch on, the shading follows the panel: once HideAreaStat has hidden it,
    // the shading is gone too, although m_area stays stored.
    if (FIsShowAreaObj) {
        const TGPAreaStatObject* panel = AreaStatObj();
        if (!panel || !panel->SelfVisible())
            return;
    }
    const TAreaRange& r = m_area;
    if (r.StartDay > r.EndDay || (r.StartDay == r.EndDay && r.StartCycle >= r.EndCycle))
        return;
    const auto days = static_cast<int>(m_scale.Days.size());
    if (r.EndDay < 0 || r.EndDay >= days)
        return;
    const int left =
        r.StartDay < days
            ? m_scale.Days[static_cast<std::size_t>(r.StartDay)].vcMinute.Logic2Window({double(r.StartCycle), 0}).x
            : m_scale.Days.back().Rects.rcDay.left;
    const int right = m_scale.Days[static_cast<std::size_t>(r.EndDay)].vcMinute.Logic2Window({double(r.EndCycle), 0}).x;
    // The pen and brush set here must not leak into the grid and the lines, which are painted next
    // on the same canvas.
    const gfx::CanvasState saved = dc.saveState();
    dc.setPen(gfx::Pen::solid(Scheme("HQC_BORDER")));
    dc.setBrush(gfx::Brush::solid(Scheme("HQC_AREASTATBG")));
    dc.rectangle({left, m_rcGlyph.top + 1, right, m_rcGlyph.bottom - 1});
    dc.restoreState(saved);
}

void TGPMinute::OnTrackBoxEnd(const gfx::Rect& rcBoxClient) {
    THQBaseWidget::OnTrackBoxEnd(rcBoxClient);
    // A box without width or height selects nothing and leaves m_rcTrackBoxRect alone, so a drag
    // goes on from the last usable box.
    if (rcBoxClient.width() <= 0 || rcBoxClient.height() <= 0 || !IsDataValid())
        return;
    const gfx::Rect& box = rcBoxClient;
    // Finds the day under a point and the minute in it. A shift of 0 truncates and 0.5 rounds: X =
    // 59.6 gives 59 for the left edge and 60 for the right one. A point outside the days leaves
    // day at -1.
    auto at = [this](gfx::Point p, double shift, int& day, int& cycle) {
        day = -1;
        for (std::size_t d = 0; d < m_scale.Days.size(); ++d)
            if (m_scale.Days[d].Rects.rcDay.contains(p)) {
                day = static_cast<int>(d);
                cycle = widgets::pixel::Trunc(m_scale.Days[d].vcMinute.Window2Logic(p).X + shift);
                return;
            }
    };
    if (widgets::TGraphicsFrame* frame = ParentFrame())
        frame->StoreLockUpdate(false);
    m_rcTrackBoxRect = box;
    TAreaRange r;
    // The two top corners decide the range; the height of the box matters just for the test above.
    at({box.left, box.top}, 0, r.StartDay, r.StartCycle);
    at({box.right, box.top}, 0.5, r.EndDay, r.EndCycle);
    SelectArea(r);
    SetHasPaintedBkgnd(false);
    Invalidate(false);
}

void TGPMinute::PaintControls(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) {
    // While locked, the lock object's Repaint takes over and the base paints no controls.
    if (m_lockControls.Locked()) {
        m_lockControls.Repaint();
        return;
    }
    THQBaseWidget::PaintControls(dc, rcRect, rcInvalidate);
}

// ---- days ----------------------------------------------------------------------

void TGPMinute::ApplyDays() {
    Thread().check();
    // Keeps the field in step with m_days, then asks for data and redraws with what is already
    // there; rows that arrive later come in through OnDataUpdate.
    FMultiDays = m_days.Count();
    FireRequest();
    ReDrawAllData(true);
}

bool TGPMinute::AddMultiDayGlyph() {
    Thread().check();
    if (!m_days.AddMultiDayGlyph())
        return false;
    ApplyDays();
    return true;
}

bool TGPMinute::DecMultiDayGlyph() {
    if (!m_days.DecMultiDayGlyph())
        return false;
    ApplyDays();
    return true;
}

void TGPMinute::SetMultiDays(int AValue) {
    Thread().check();
    // ApplyDays sends a request and redraws, so it is left out when m_days returns false.
    if (m_days.SetMultiDays(AValue))
        ApplyDays();
}

void TGPMinute::SetShowGraduation(bool v) {
    Thread().check();
    FShowGraduation = v;
    UpdateBottomOffset();
}

// ---- keys ----------------------------------------------------------------------

bool TGPMinute::OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) {
    THQBaseWidget::OnKeyDown(CharCode, KeyData);
    // The result tells whether the key was taken. Up takes a day away and Down adds one; both give
    // false when multi-day display is off or m_days refuses the step.
    switch (CharCode) {
        case kKeyUp:
            return FShowMultiDay && DecMultiDayGlyph();
        case kKeyDown:
            return FShowMultiDay && AddMultiDayGlyph();
        case kKeyLeft:
        case kKeyRight: {
            if (!IsDataValid())
                return true;
            TTrackDays days;
            days.DayCount = m_days.Count();
            days.ScaleCount = FScaleCount;
            // Point counts come through a callback because the days may hold different numbers of
            // points, and a day that is not loaded counts as 0.
            days.Points = [this](int d) {
                return d >= 0 && d < static_cast<int>(m_dayData.size())
                           ? static_cast<int>(m_dayData[static_cast<std::size_t>(d)].Price.size())
                           : 0;
            };
            m_track = MoveTrackByKey(m_track, CharCode == kKeyLeft, days);
            m_strBottomInfoContent = CycleToTimeText(m_track.Cycle);
            Invalidate(false);
            return true;
        }
        case kKeyEnter:
            // The action is posted as a frame message and not carried out in the key handler. The
            // key counts as not taken either way.
            if (FIsDoF5Action)
                if (auto* frame = dynamic_cast<widgets::TGraphicsFrameEx*>(ParentFrame()))
                    frame->PostFrameMessage(static_cast<std::uint32_t>(widgets::TPageFrameMessage::DoF5Action), 0, 0);
            return false;
        case kKeyInsert:
            if (auto* frame = dynamic_cast<widgets::TGraphicsFrameEx*>(ParentFrame()))
                frame->DoHQCommand("ADDTOUSERSECTOR", {ZrVariant(std::string("我的自选股"))});
            return true;
        case kKeyEsc:
            // Esc is taken while the tracking is shown; otherwise it is reported as not taken and
            // changes nothing.
            if (!m_track.Shown)
                return false;
            m_track = {};
            HideAreaStat();
            Invalidate(false);
            return true;
        default:
            return false;
    }
}

// ---- the mouse -----------------------------------------------------------------

void TGPMinute::OnGlyphChange() {
    Thread().check();
    THQBaseWidget::OnGlyphChange();
    // The typed parent is kept for the mouse handlers. Under another kind of parent it is null,
    // and they leave out the cross-hair and the info boxes.
    m_pContainer = dynamic_cast<TGPMinuteMain*>(Parent());
}

bool TGPMinute::OnMouseMove(std::uint32_t uFlags, gfx::Point& ptFrame) {
    THQBaseWidget::OnMouseMove(uFlags, ptFrame);
    const gfx::Point ptMouse = WindowPoint2ClientPoint(ptFrame);
    if (m_markers && GetControlRect().contains(ptFrame))
        m_markers->OnMouseMove(ptMouse.x, ptMouse.y);
    if (!IsDataValid() || !m_pContainer)
        return true;
    // Reset on each move, so a pointer outside the plots is seen as Day -1. Shown is left alone,
    // and InfoRow reads a negative day as day 0.
    m_track.Day = m_track.Cycle = -1;
    std::string left, right;
    for (std::size_t d = 0; d < m_scale.Days.size(); ++d) {
        const TMinuteDayGlyph& g = m_scale.Days[d];
        const bool inPrice = g.Rects.rcPrice.contains(ptMouse);
        const bool inVolume = g.Rects.rcVolume.contains(ptMouse);
        if (!inPrice && !inVolume)
            continue;
        // Price and volume have separate vertical axes, so the coordinates must belong to the area
        // that was hit for logic.Y to be a price or a volume.
        const widgets::TFPoint logic = (inPrice ? g.vcMinute : g.vcVolume).Window2Logic(ptMouse);
        const int cycle = widgets::pixel::Trunc(logic.X);
        m_track.Day = static_cast<int>(d);
        m_track.Cycle = cycle;
        m_strBottomInfoContent = CycleToTimeText(cycle);
        if (!m_bCleanData && inPrice && logic.Y >= 0) {
            left = Format("NewPriceScale", "%.2f", logic.Y);
            // With a previous close of 10.00 and the pointer at 10.25 the right box shows 2.50%.
            // Without a previous close there is nothing to divide by, and both boxes stay blank.
            const double pc = m_dayData[d].PrevClose;
            if (pc != 0)
                right = core::format::Format("%.2f%%", {(logic.Y - pc) / pc * 100});
            else
                left.clear();
        } else if (!m_bCleanData && inVolume && logic.Y > 0) {
            left = Format(FShowVolume ? "MinuteVolume" : "Amount", "%.0f", logic.Y);
            // The position has its own axis over the same area, so the pixel is converted a second
            // time. Without position the right box repeats the left one.
            right = FShowPosition ? std::to_string(widgets::pixel::Trunc(g.vcPosition.Window2Logic(ptMouse).Y)) : left;
        }
        break;
    }
    // A drag therefore moves on just while the pointer is over the price or volume area of a day.
    if (m_track.Day < 0)
        m_strBottomInfoContent.clear();
    else
        DragAreaStat(ptFrame);
    m_pContainer->SetLeftInfoBoxContent(left);
    m_pContainer->SetRightInfoBoxContent(right);
    return true;
}

bool TGPMinute::OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptFrame) {
    const bool result = THQBaseWidget::OnLButtonDown(uFlags, ptFrame);
    if (HitAreaStatEdge(ptFrame)) {
        // The press moves the range's edge: the rubber band the base began
        // ends unseen.
        if (BeginMouseBox()) {
            SetBeginMouseBox(false);
            EndMouseBoxCapture();
            if (widgets::TGraphicsFrame* frame = ParentFrame())
                frame->StoreLockUpdate(false);
        }
        return result;
    }
    // The first press inside the chart turns the cross-hair on and places it; once its line shows,
    // further presses change nothing here.
    if (m_pContainer && GetControlRect().contains(ptFrame) && !m_pContainer->ShowMouseTrackLine()) {
        m_track.Shown = true;
        m_pContainer->SetShowMouseTrack(true);
        m_pContainer->SetShowMouseTrackLine(true);
        m_pContainer->SetMouseTrackLinePos(ptFrame);
    }
    return result;
}

bool TGPMinute::OnLButtonUp(std::uint32_t uFlags, gfx::Point& ptFrame) {
    const bool result = THQBaseWidget::OnLButtonUp(uFlags, ptFrame);
    EndAreaStatDrag();
    return result;
}

bool TGPMinute::OnRButtonDown(std::uint32_t uFlags, gfx::Point& ptFrame) {
    const bool result = THQBaseWidget::OnRButtonDown(uFlags, ptFrame);
    if (!m_pContainer)
        return result;
    const gfx::Point pt = WindowPoint2ClientPoint(ptFrame);
    gfx::Rect area = m_rcGlyph;
    const gfx::Rect box = WindowRect2ClientRect(m_pContainer->GetControlRect());
    // The area takes the container's height, yet the press must also fall into a day's rectangle
    // before the menu opens.
    area.top = box.top;
    area.bottom = box.bottom;
    if (!area.contains(pt))
        return result;
    bool hit = false;
    for (const TMinuteDayGlyph& g : m_scale.Days)
        hit = hit || g.Rects.rcDay.contains(pt);
    if (!hit)
        return result;
    widgets::TGraphicsFrame* frame = ParentFrame();
    widgets::IFrameHost* host = frame ? frame->Host() : nullptr;
    // Takes the cursor's position at this moment and not ptFrame, converted to the screen. Without
    // a host the menu point is 0, 0.
    const gfx::Point screen = host ? host->ClientToScreen(host->CursorPos()) : gfx::Point{};
    PopupMenu(screen.x, screen.y);
    return result;
}

bool TGPMinute::OnLButtonDblClk(std::uint32_t uFlags, gfx::Point& ptFrame) {
    THQBaseWidget::OnLButtonDblClk(uFlags, ptFrame);
    const gfx::Point pt = WindowPoint2ClientPoint(ptFrame);
    // Reaches from 3 pixels below the chart's top nearly to its bottom, which takes in the info
    // row and the time strip besides the plot.
    const gfx::Rect area{m_rcGlyph.left, 3, m_rcGlyph.right, Height() - 1};
    if (!area.contains(pt) && !(m_pContainer && m_rcGlyph.contains(pt)))
        return false;
    auto* frame = dynamic_cast<widgets::TGraphicsFrameEx*>(ParentFrame());
    if (!frame || !m_src)
        return false;
    // The action comes from the page setting and FIsDoF5Action together. Each path of this handler
    // returns false, whatever was done.
    switch (MinuteDblClickAction(FOnDbClickSwitchPage, FIsDoF5Action)) {
        case TDblClickAction::OpenMinutePage:
            frame->DoHQCommand("HQCMD_TECHANALYZE", {ZrVariant(m_src->SecurityID()), ZrVariant(std::string("Minute"))});
            break;
        case TDblClickAction::PostDefaultPage:
            frame->PostFrameMessage(static_cast<std::uint32_t>(widgets::TPageFrameMessage::DoF5Action), 0, 0);
            break;
        case TDblClickAction::None:
            break;
    }
    return false;
}

bool TGPMinute::OnMouseWheel(bool bUp) {
    THQBaseWidget::OnMouseWheel(bUp);
    if (!FSupportMouseWheel)
        return true;
    auto* frame = dynamic_cast<widgets::TGraphicsFrameEx*>(ParentFrame());
    if (!frame || !frame->SectorElements)
        return true;
    // A missing list ends with true, while an empty list, a chart without focus or one without a
    // source ends with false.
    const std::optional<std::vector<std::string>> codes = frame->SectorElements(frame->CurrentSector());
    if (!codes)
        return true;
    if (codes->empty() || !Focused() || !m_src)
        return false;
    const auto it = std::find(codes->begin(), codes->end(), m_src->SecurityID());
    // -1 stands for a security that is not in the sector, and WheelNextIndex chooses where to go
    // from there. The list is known not to be empty at this point.
    const int index = it == codes->end() ? -1 : static_cast<int>(it - codes->begin());
    const int next = WheelNextIndex(index, static_cast<int>(codes->size()), bUp);
    frame->GotoTechAnalyzePage((*codes)[static_cast<std::size_t>(next)], "Minute", "");
    return true;
}

// ---- painting ------------------------------------------------------------------

std::vector<TMinuteInfoPiece> TGPMinute::InfoRow(int ADay, int ACycle) {
    if (!m_src)
        return {};
    const int day = ADay < 0 ? 0 : ADay;
    const bool valid = IsDataValid() && day < static_cast<int>(m_dayData.size());
    TMinuteInfoValues v;
    std::string time;
    if (valid) {
        const TMinuteDayData& d = m_dayData[static_cast<std::size_t>(day)];
        // A negative p means there is no point to show: the time stays empty and the values are 0.
        // The helper also gives 0 past the end of a row, which covers the optional rows that
        // ReadDay left empty.
        const int p = MinuteInfoPoint(ACycle, static_cast<int>(d.Price.size()));
        auto at = [p](const std::vector<double>& s) {
            return p >= 0 && static_cast<std::size_t>(p) < s.size() ? s[static_cast<std::size_t>(p)] : 0.0;
        };
        time = p < 0 ? std::string() : CycleToTimeText(p);
        v.Price = at(d.Price);
        v.Average = at(d.Average);
        v.Volume = at(d.Volume);
        v.Amount = at(d.Amount);
        v.LeadIndex = at(d.LeadIndex);
        v.Position = at(d.Position);
        v.Settle = at(d.Settle);
        v.Change = at(d.Change);
        v.ChangePercent = at(d.ChangePercent);
        v.PositionInc = at(d.PositionInc);
    }
    TMinuteInfoSwitches s;
    s.ShowAvgLine = FShowAvgLine;
    s.ShowVolumeOrAmount = FShowVolumeOrAmount;
    s.ShowVolume = FShowVolume;
    s.ShowLeadIndexLine = FShowLeadIndexLine;
    s.ShowPosition = FShowPosition;
    return BuildMinuteInfoRow(m_src->SecurityID(), m_src->SecurityName(), valid, time, v, s);
}

void TGPMinute::DrawInfoText(gfx::Canvas& dc) {
    // Without tracking the row asks for day 0 and cycle -1, which leaves the choice of the point
    // to MinuteInfoPoint.
    const int day = m_track.Shown ? m_track.Day : 0;
    const int cycle = m_track.Shown ? m_track.Cycle : -1;
    const std::vector<TMinuteInfoPiece> row = InfoRow(day, cycle);
    gfx::ScopedFont font(dc, GdiFont(4));
    dc.setBkMode(gfx::BkMode::Transparent);
    const double prevClose = m_dayData.empty() ? 0 : m_dayData.front().PrevClose;
    const int top = 4;
    // Leaves room on the right where the security shows its trade date.
    const int right = m_rcGlyph.right - (MinuteShowsTradeDate(m_src->SecurityID()) ? kLeftIndent : 0);
    int x = m_rcGlyph.left + 1;
    for (const TMinuteInfoPiece& p : row) {
        std::string text = p.Text;
        gfx::Color colour = Scheme("HQC_MINUTETOPTITLE");
        if (text.empty()) {
            const bool formatted = FFormats && FFormats(p.FormatName);
            // FallbackScale is applied just when the name has no format; a format is given the raw
            // value.
            text = Format(p.FormatName, "%.2f", formatted ? p.Value : p.Value * p.FallbackScale) + p.Suffix;
            // Against a previous close of 10, a price of 10.01 is painted as up and 9.99 as down.
            // Other kinds compare with 0, so a change of -0.05 is down. The margin of 1e-8 keeps
            // rounding noise in the unchanged colour.
            const double against = p.Colour == TInfoColour::AgainstPrevClose ? prevClose : 0;
            colour = p.Colour == TInfoColour::FormatDefault ? Scheme("HQC_TEXT")
                     : p.Value > against + 1e-8             ? Scheme("HQC_PRICEUP")
                     : p.Value < against - 1e-8             ? Scheme("HQC_PRICEDOWN")
                                                            : Scheme("HQC_PRICESAME");
        } else if (p.Colour == TInfoColour::Time) {
            colour = Scheme("HQC_MA5");
        } else if (p.Colour == TInfoColour::VolumeValue) {
            colour = Scheme("HQC_VOLUMEVALUE");
        } else if (p.Colour == TInfoColour::Pink) {
            colour = Scheme("HQC_PINK");
        }
        const int w = dc.textExtent(text).cx;
        // Stops at the first piece that does not fit, so no text is cut off and no later, shorter
        // piece moves up into its place.
        if (x + w > right)
            break;
        dc.setTextColor(colour);
        dc.textOut(x, top, text);
        x += w;
    }
    // The trade date in the last 66 pixels before the plot's right edge.
    if (MinuteShowsTradeDate(m_src->SecurityID()))
        if (const std::optional<TMinuteGlobalQuote> g = m_src->Global(); g && g->TradeDate > 0) {
            const int date = static_cast<int>(g->TradeDate);
            // The empty fallback lets a missing format show as empty text; the date is then split
            // by hand, so 20240315 becomes 2024-03-15.
            const std::string text = Format("TradeDate", "", g->TradeDate);
            dc.setTextColor(Scheme("HQC_MINUTETOPTITLE"));
            dc.textOut(m_rcGlyph.right - 66, top,
                       !text.empty()
                           ? text
                           : core::format::Format("%.4d-%.2d-%.2d", {date / 10000, date / 100 % 100, date % 100}));
        }
}

void TGPMinute::DrawGraduation(gfx::Canvas& dc) {
    const gfx::Rect rc{0, 0, Width(), Height()};
    const gfx::Rect strip{rc.left - 1, rc.bottom - m_nMinuteLowestBottomOffset, rc.right, rc.bottom + 1};
    dc.fillRect(strip, gfx::Brush::solid(Scheme("HQC_BACKGD")));
    // Has to be set before the labels are laid out, since the width function measures with the
    // font the canvas holds.
    gfx::ScopedFont font(dc, GdiFont(7));
    dc.setTextColor(Scheme("HQC_MINUTECOORMIDDLE"));
    dc.setBkMode(gfx::BkMode::Transparent);
    auto width = [&dc](std::string_view t) { return dc.textExtent(t).cx; };
    std::vector<TTimeLabel> labels;
    if (m_days.Count() == 1) {
        labels = LayoutDayTimeLabels(*FScaleInfoList, m_scale.Days[0].vcMinute, width);
    } else {
        std::vector<TTimeLabelDay> order;
        // Runs backwards because day 0 is the newest and the layout takes the oldest first; its
        // gap test compares each label with the one before.
        for (int d = m_days.Count() - 1; d >= 0; --d)
            order.push_back({&m_scale.Days[static_cast<std::size_t>(d)].vcMinute, m_src->DayRecord(d).Date,
                             m_days.Slot(d).DrawMiddleLine, d == 0});
        labels = LayoutMultiDayTimeLabels(*FScaleInfoList, order, width);
    }
    for (const TTimeLabel& l : labels) {
        if (l.DateBox)
            dc.fillRect({l.X, strip.top + 2, l.X + l.Width, strip.bottom - 2},
                        gfx::Brush::solid(Scheme("HQC_SCALEBKGND")));
        dc.textOut(l.X, strip.top + 1, l.Text);
    }
}

void TGPMinute::DrawOverlayLines(gfx::Canvas& dc) {
    if (m_bJoinIndex && !m_bCleanData && m_lineIndexMinute.m_nLength > 0)
        m_lineIndexMinute.Draw(dc);
    if (m_bHasIOPV && !m_bCleanData && m_lineIOPVMinute.m_nLength > 0)
        m_lineIOPVMinute.Draw(dc);
}

void TGPMinute::PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect&) {
    dc.fillRect(rcRect, gfx::Brush::solid(Scheme("HQC_BACKGD")));
    // The number of days can differ from the scale when it was changed while there was no data to
    // redraw with; the loops below would then index past m_scale.Days.
    if (!IsDataValid() || !FScaleInfoList || FScaleInfoList->empty() ||
        m_scale.Days.size() != static_cast<std::size_t>(m_days.Count()))
        return;
    const gfx::CanvasState saved = dc.saveState();
    TMinutePaintState st;
    st.ShowPosition = FShowPosition;
    st.ShowVolume = FShowVolume;
    st.CleanData = m_bCleanData;
    st.PrevClose0 = m_dayData.front().PrevClose;
    st.MinIndent = m_nMinIndent;
    ConfigRender(st);
    std::vector<TMinuteDayLines*> lines;
    std::vector<TMinuteDaySlot> slots;
    for (int d = 0; d < m_days.Count(); ++d) {
        // A slot without line objects goes in as null, so both lists keep one entry per day.
        lines.push_back(m_lines[static_cast<std::size_t>(d)].get());
        slots.push_back(m_days.Slot(d));
    }
    // The selected range lies under the grid and the lines.
    DrawAreaRange(dc);
    PaintMinuteDays(dc, m_ColorMgr, FScaleInfoList, m_scale, lines, slots, st, FFormats);
    // Comes after the days, so the overlays lie on top of the price lines; the info row, the time
    // strip and the markers follow in that order.
    DrawOverlayLines(dc);
    if (!m_bCleanData)
        DrawInfoText(dc);
    if (FShowGraduation)
        DrawGraduation(dc);
    if (m_markers && !m_bCleanData)
        m_markers->Paint(dc);
    dc.restoreState(saved);
}

}  // namespace quotes::charts
