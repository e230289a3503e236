/*
 * Draws another security's five-minute candles and signals in an indicator pane. Setting a code
 * creates the attached data in m_iData and asks for its history, and OnPrepareData gets the series
 * ready. CalcData turns the viewed bars into window positions in m_data and in the signal line,
 * using BuildMap to find the attached bar of each host bar, and PaintBkgnd draws from those two.
 * CalcHighLow gives the price range with room for the letters. GetHighestValue does the
 * calculating, and GetLowestValue only returns the low it stored, so the highest must be asked for
 * first.
 */
#include "quotes/charts/addins/UBSKLineIndexAttachAddin.h"

#include "platform/gfx/RecordingCanvas.h"
#include "platform/text/Text.h"
#include "quotedata/uZrHQFormatUtils.h"
#include "quotes/charts/UGPKLine.h"
#include "quotes/charts/UGPKLineIndex.h"
#include "quotes/charts/addins/AddinLog.h"
#include "widgets/chart/ChartLines.h"
#include "widgets/indicators/UIndexLines.h"
#include "widgets/pageframe/GraphicsFrameEx.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace quotes::charts::addins {

namespace {

const std::vector<std::int32_t> kBSItems{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 59, 95, 80, 81, 95, 453, 454, 488, 489, 490};
constexpr int kBSHistoryDays = 30;
constexpr int kBSKLineIndexAttachAddinOldestDate = 18000101;

bool SameText(const std::string& a, const char* b) {
    if (a.size() != std::char_traits<char>::length(b))
        return false;
    // The cast matters: std::tolower is undefined for a negative char, which bytes above 127 can
    // be.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

TBSKLineIndexAttachAddin::TBSKLineIndexAttachAddin() = default;

TBSKLineIndexAttachAddin::~TBSKLineIndexAttachAddin() {
    m_bsLine.reset();
    ReleaseFrameAttachedData(Frame(), m_iData);
}

void TBSKLineIndexAttachAddin::InitAddin() {
    FThread.check();
    TKLineAddinEx::InitAddin();
    // Made once, so a repeated call keeps the line. Until then CalcData stops after the candles
    // and PaintBkgnd draws them without signals.
    if (!m_bsLine) {
        m_bsLine = std::make_unique<widgets::TIndexBSLine>(ParentObject());
        m_bsLine->LineType = kItemBSSignal;
        m_bsLine->DrawType = 10;
        m_bsLine->m_colorMgr = m_ColorMgr;
    }
}

bool TBSKLineIndexAttachAddin::OnKeyDown(std::uint16_t, int) { return false; }
bool TBSKLineIndexAttachAddin::OnLButtonDown(std::uint32_t, gfx::Point&) { return false; }
bool TBSKLineIndexAttachAddin::OnMouseMove(std::uint32_t, gfx::Point&) { return false; }

void TBSKLineIndexAttachAddin::SetAttachKLine(const std::string& Value) {
    FThread.check();
    if (Value == FAttachKLine)
        return;
    // Zero marks the new code as having no history asked for yet, so RequestBSHistory starts from
    // its first window.
    m_nEndDate = 0;
    FAttachKLine = Value;
    ReleaseFrameAttachedData(Frame(), m_iData);
    // No code: nothing to subscribe or ask for.
    if (Value.empty())
        return;
    m_iData = CreateAttachedData ? CreateAttachedData(Value, ParentID(), kBSItems)
                                 : MakeFrameAttachedData(Frame(), Value, ParentID(), kBSItems);
    if (m_iData)
        m_iData->SetIsSuspention(IsSuspention());
    RequestBSHistory();
}

void TBSKLineIndexAttachAddin::RequestBSHistory() {
    FThread.check();
    if (!m_iData)
        return;
    std::string start = "0", end = "0";
    m_iData->SetCycleType(kCycleFiveMinutes);
    if (m_nEndDate == 0) {
        start = DateText(AddDays(Today(), -kBSHistoryDays));
    } else {
        // As the price overlay: nothing while the local store is complete,
        // else the window before its start.
        if (m_iData->HisLocalDataNew() && m_iData->HisLocalDataOld())
            return;
        const int from = platform::text::parseInt32(m_iData->HistoryDataStartDate()).value_or(0);
        if (from <= 0)
            return;
        start = DateText(std::max(AddDays(from, -kBSHistoryDays), kBSKLineIndexAttachAddinOldestDate));
        end = DateText(from);
    }
    m_nEndDate = platform::text::parseInt32(start).value_or(0);
    if (IKLineHistoryRequester* req = HistoryRequester()) {
        // Bars and signals are two requests over the same dates; CalcData later reads both with
        // one bar index, so they must cover the same span.
        req->RequestAttachedHisData(start, end, ParentID(), AttachedDataObject(m_iData.get()), FAttachKLine,
                                    kRequestMinuteBars);
        req->RequestAttachedHisData(start, end, ParentID(), AttachedDataObject(m_iData.get()), FAttachKLine,
                                    kRequestBSSignals);
    }
}

void TBSKLineIndexAttachAddin::OnPrepareData() {
    TKLineAddinEx::OnPrepareData();
    if (IsLogCoord() || !m_iData)
        return;
    IKLineDataSource* host = Data();
    // Follows the host on each pass; without a host the attached data counts as not suspended.
    m_iData->SetIsSuspention(host && host->IsSuspention());
    for (std::int32_t item : {std::int32_t{kItemClose}, kItemBSSignal, std::int32_t{kItemOpen},
                              std::int32_t{kItemPrevClose}, std::int32_t{kItemHigh}, std::int32_t{kItemLow}})
        m_iData->Prepare(item, {});
}

double TBSKLineIndexAttachAddin::GetHighestValue() {
    // Cycles below the day and logarithmic scales take the base class's range. GetLowestValue must
    // keep the same test, or the two ends would come from different sources.
    if (CycleType() < kCycleDay || IsLogCoord())
        return TKLineAddinEx::GetHighestValue();
    CalcData();
    CalcHighLow();
    return m_dHighValue;
}

double TBSKLineIndexAttachAddin::GetLowestValue() {
    if (CycleType() < kCycleDay || IsLogCoord())
        return TKLineAddinEx::GetLowestValue();
    return m_dLowValue;
}

void TBSKLineIndexAttachAddin::RecalcAllDrawData() {
    FThread.check();
    TKLineAddinEx::RecalcAllDrawData();
    // m_data holds window positions rather than prices, so it has to be worked out again whenever
    // the pane's scale or the viewed bars change.
    CalcData();
}

std::vector<double> TBSKLineIndexAttachAddin::DateTimes(IKLineDataSource& d) const {
    std::vector<double> out(static_cast<std::size_t>(d.BarCount()));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = EncodeDateTime(d.BarDate(static_cast<int>(i)), d.BarTime(static_cast<int>(i)));
    return out;
}

// Returns false when either side has no bars; the map then still holds its former content and must
// not be read.
bool TBSKLineIndexAttachAddin::BuildMap() {
    IKLineDataSource* host = Data();
    if (!host || !m_iData || host->BarCount() == 0 || m_iData->BarCount() == 0)
        return false;
    m_dataMap.SetCycleType(kCycleFiveMinutes);
    // The attached times go in first and the host's second. MapArray is then read by host bar and
    // gives the attached bar, negative where there is none: {-1, 0, 0, 1} means host bars 1 and 2
    // share attached bar 0.
    m_dataMap.MappingDataCycle(DateTimes(*m_iData), DateTimes(*host), 0);
    return true;
}

void TBSKLineIndexAttachAddin::CalcData() {
    try {
        IKLineDataSource* host = Data();
        TGPKLine* k = PricePane();
        TGPKLineIndex* pane = IndexPane();
        if (!m_iData || !host || !k || !pane)
            return;
        const quotedata::TZrHQFormatItem* fmt = Frame() ? Frame()->GetFormatItem(FAttachKLine, "NewPrice") : nullptr;
        const bool settle = fmt && SameText(fmt->GetCompareString(), "PrevSettle");
        const TKLineCycleLogic& vc = k->GetVCKLine();
        const int viewed = vc.GetViewedKLineCount();
        // One default entry for each viewed bar, so bars skipped below hold no positions of an
        // earlier pass. A count of -1 leaves the array untouched.
        if (vc.CycleCount() >= 0 && viewed != -1)
            m_data.assign(static_cast<std::size_t>(std::max(viewed, 0)), TKLineData{});
        const auto high = m_iData->Series(kItemHigh), low = m_iData->Series(kItemLow);
        const auto open = m_iData->Series(kItemOpen), close = m_iData->Series(kItemClose);
        if (!BuildMap() || high.empty() || low.empty() || open.empty() || close.empty())
            return;
        std::vector<double> P;
        const auto prevClose = m_iData->Series(kItemPrevClose);
        if (settle && IsDayCycle()) {
            const auto ps = m_iData->Series(kItemPrevSettle);
            P.assign(ps.begin(), ps.end());
            for (std::size_t i = 0; i < P.size(); ++i)
                if (P[i] == 0 && i < prevClose.size())
                    P[i] = prevClose[i];
        } else {
            P.assign(prevClose.begin(), prevClose.end());
        }
        if (!P.empty()) {
            // Covers a missing reference at both ends: the first becomes 1.0, the last takes the
            // last open. In an array of one value 0 both ends are the same element, so it becomes
            // 1.0 and the second test no longer holds.
            if (P.front() < 0.000001)
                P.front() = 1.0;
            if (P.back() < 0.000001)
                P.back() = open.back();
        }
        const std::vector<std::int32_t>& map = m_dataMap.MapArray();
        const int start = vc.StartCycle();
        const auto n = static_cast<int>(map.size());
        const auto bars = static_cast<int>(std::min({high.size(), low.size(), open.size(), close.size()}));
        const widgets::TVirtualCoordinate& y = pane->VC();
        // The attached bar of the host bar just left of the view, so that one begun off screen
        // goes on as flat marks. With map {0, 0, 0, 1} and start 1, prev is 0: host bars 1 and 2
        // are flat and bar 3 starts a candle. At start 0 there is no such bar and prev is -1.
        int prev = start >= 1 && start - 1 < n ? map[static_cast<std::size_t>(start - 1)] : -1;
        for (std::size_t kk = 0; kk < m_data.size(); ++kk) {
            const int c = start + static_cast<int>(kk);
            if (c >= n)
                break;
            const int h = map[static_cast<std::size_t>(c)];
            TKLineData& d = m_data[kk];
            // Set before the skip below, because the signal line copies XPos for bars without an
            // attached bar as well.
            d.XPos = vc.Logic2Window({static_cast<double>(c + 1), 0}).x - vc.HalfKLine();
            if (h < 0 || h >= bars)
                continue;
            const auto hh = static_cast<std::size_t>(h);
            if (h == prev) {
                d.nHigh = d.nLow = d.nTop = d.nBottom = WindowY(y, close[hh]);
                d.bRed = true;
            } else {
                prev = h;
                d.nHigh = WindowY(y, high[hh]);
                d.nLow = WindowY(y, low[hh]);
                d.bRed = open[hh] <= close[hh];
                d.nTop = WindowY(y, d.bRed ? open[hh] : close[hh]);
                d.nBottom = WindowY(y, d.bRed ? close[hh] : open[hh]);
            }
            // A bar past the end of P counts as not risen; a close equal to its reference counts
            // as risen.
            d.bRise = hh < P.size() && close[hh] >= P[hh];
        }
        if (!m_bsLine)
            return;
        const auto S = m_iData->Series(kItemBSSignal);
        if (S.empty())
            return;
        m_bsLine->SetBSDataLength(static_cast<int>(m_data.size()));
        widgets::BSDataArray& bs = m_bsLine->BSData();
        bs.resize(m_data.size());
        // Unlike the candle pass this starts from -1, so a bar begun left of the view still shows
        // its signal on the first viewed bar. With map {0, 0, 0, 1} and start 1, host bars 1, 2
        // and 3 get the signal of attached bar 0, none, and that of attached bar 1.
        prev = -1;
        for (std::size_t kk = 0; kk < m_data.size(); ++kk) {
            const int c = start + static_cast<int>(kk);
            const int h = c < n ? map[static_cast<std::size_t>(c)] : -1;
            bs[kk].XPos = m_data[kk].XPos;
            bs[kk].nHigh = m_data[kk].nHigh;
            bs[kk].nLow = m_data[kk].nLow;
            if (h < 0 || h == prev || h >= static_cast<int>(S.size())) {
                bs[kk].bsType = 0;
            } else {
                prev = h;
                bs[kk].bsType = S[static_cast<std::size_t>(h)];
            }
        }
    } catch (const std::exception&) {
        AddinDebugMessage("TBSKLineIndexAttachAddin.CalcData Exception");
    }
}

void TBSKLineIndexAttachAddin::CalcHighLow() {
    m_dHighValue = -9999999.0;
    m_dLowValue = 9999999.0;
    try {
        TGPKLine* k = PricePane();
        TGPKLineIndex* pane = IndexPane();
        const auto high = m_iData ? m_iData->Series(kItemHigh) : std::span<const double>{};
        const auto low = m_iData ? m_iData->Series(kItemLow) : std::span<const double>{};
        const auto S = m_iData ? m_iData->Series(kItemBSSignal) : std::span<const double>{};
        if (k && pane && BuildMap() && !high.empty() && !low.empty() && !S.empty()) {
            const std::vector<std::int32_t>& map = m_dataMap.MapArray();
            const TKLineCycleLogic& vc = k->GetVCKLine();
            const int start = vc.StartCycle();
            const int end = std::min(start + vc.GetViewedKLineCount(), static_cast<int>(map.size()));
            const auto bars = static_cast<int>(std::min(high.size(), low.size()));
            for (int c = start; c < end; ++c) {
                const int h = map[static_cast<std::size_t>(c)];
                if (h < 0 || h >= bars)
                    continue;
                m_dHighValue = std::max(m_dHighValue, high[static_cast<std::size_t>(h)]);
                m_dLowValue = std::min(m_dLowValue, low[static_cast<std::size_t>(h)]);
            }
            // The letters' height with the font of the present bar width.
            gfx::RecordingCanvas measure(1, 1);
            const int yLen = pane->VC().WindowYMax() - pane->VC().WindowYMin();
            // Turns pixels into price: with YOff 10, a range of 20 and 200 pixels, unit is 10 * 20
            // / 200 = 1. A pane height that is not positive gives 0 and avoids the division.
            const double unit =
                yLen > 0 && m_bsLine ? m_bsLine->YOff(measure) * (m_dHighValue - m_dLowValue) / yLen : 0;
            // These hold only what sticks out past the viewed extremes. For a highest of 100, a
            // bar at 98 with letters of 3 reaches 101 and makes up 1, while one at 95 adds
            // nothing. The extremes move after the loop, so each bar is measured against the same
            // ones.
            double up = 0, down = 0;
            for (int c = start; c < end; ++c) {
                const int h = map[static_cast<std::size_t>(c)];
                if (h < 0 || h >= static_cast<int>(S.size()) || h >= bars)
                    break;
                const double s = S[static_cast<std::size_t>(h)];
                const double top =
                    high[static_cast<std::size_t>(h)] + widgets::TIndexBSLine::GetBSTextHight(true, s) * unit;
                if (top - m_dHighValue > up)
                    up = top - m_dHighValue;
                const double bottom =
                    low[static_cast<std::size_t>(h)] - widgets::TIndexBSLine::GetBSTextHight(false, s) * unit;
                if (m_dLowValue - bottom > down)
                    down = m_dLowValue - bottom;
            }
            m_dHighValue += up;
            m_dLowValue -= down;
        }
    } catch (const std::exception&) {
        AddinDebugMessage("TBSKLineIndexAttachAddin.CalcHighLow Exception");
    }
    // A single price would leave a scale without height: 12.5 to 12.5 becomes 12.5 to 22.5. unit
    // is 0 in that case, so the letters have added nothing.
    if (std::fabs(m_dHighValue - m_dLowValue) < 0.000001)
        m_dHighValue = m_dLowValue + 10;
}

void TBSKLineIndexAttachAddin::PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) {
    TKLineAddinEx::PaintBkgnd(dc, rcRect, rcInvalidate);
    TGPKLine* k = PricePane();
    TGPKLineIndex* pane = IndexPane();
    if (m_data.empty() || !k || !pane)
        return;
    try {
        widgets::TKLine candles(ParentObject());
        candles.m_colorMgr = m_ColorMgr;
        candles.VC = const_cast<widgets::TVirtualCoordinate*>(&pane->VC());
        candles.m_pdata = &m_data;
        candles.m_nBegin = 0;
        // The viewed count may have changed since CalcData filled m_data, so the length is capped
        // by what is there.
        candles.m_nLen = std::min(k->GetVCKLine().GetViewedKLineCount(), static_cast<int>(m_data.size()));
        candles.m_nKLineWidth = k->GetVCKLine().KLineWidth();
        candles.m_lineType = widgets::KLineTypes::ktCandle;
        candles.DrawFast(dc);
        // Drawn after the candles so that the letters lie on top.
        if (m_bsLine)
            m_bsLine->Draw(dc);
    } catch (const std::exception&) {
        AddinDebugMessage("Exception");
    }
}

}  // namespace quotes::charts::addins
