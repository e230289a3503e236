/*
 * Draws the closes of further securities as lines over a day chart, in the price pane or an
 * indicator pane. Setting the code list leads to Rebuild, which replaces the lines, each with its
 * own subscribed data source, and asks for their history. CalcData then matches attached bars to
 * the visible main bars by date, giving both the value range and the window points that PaintBkgnd
 * draws. Each paint asks for history again, so the lines fill up step by step. Log coordinates
 * switch the lines off.
 */
#include "quotes/charts/addins/UKLineAttachAddin.h"

#include "core/contracts/ISession.h"
#include "platform/text/Text.h"
#include "quotedata/uZrHQSecurityNew.h"
#include "quotes/charts/KLineDataSource.h"
#include "quotes/charts/KLineSecuritySource.h"
#include "quotes/charts/UGPKLine.h"
#include "quotes/charts/UGPKLineIndex.h"
#include "quotes/charts/addins/AddinLog.h"
#include "widgets/UGdiMgr.h"
#include "widgets/frame/IHQNetAdapter.h"
#include "widgets/indicators/DenseLine.h"
#include "widgets/pageframe/GraphicsFrameEx.h"

#include <algorithm>
#include <cstdlib>

namespace quotes::charts::addins {

namespace {

const std::vector<std::int32_t> kPriceItems{1, 2, 3, 4, 5, 6, 7, 8, 59, 74, 76, 95, 150};
const std::vector<std::int32_t> kIndexItems{1, 2, 3, 4, 5, 6, 7, 8, 59, 95, 150};
// Length in days of one history request; the start never goes below kOldestDate.
constexpr int kHistoryDays = 500;
constexpr int kOldestDate = 18000101;

// An attached security's data object from the frame's pool, read through
// the panes' source adapter.
class TFrameAttachedData : public TKLineSecuritySource {
public:
    // Sharing ownership keeps the data object alive as long as the source that is bound to it.
    explicit TFrameAttachedData(std::shared_ptr<widgets::IZrHQSecurityNew> obj) : m_obj(std::move(obj)) {}
    widgets::IZrHQSecurityNew* Object() const { return m_obj.get(); }

private:
    std::shared_ptr<widgets::IZrHQSecurityNew> m_obj;
};

std::string StripMarket(const std::string& code) { return code.substr(0, code.find('.')); }

}  // namespace

std::unique_ptr<IKLineDataSource> MakeFrameAttachedData(widgets::TGraphicsFrameEx* f, const std::string& code,
                                                        std::uint32_t widgetID,
                                                        const std::vector<std::int32_t>& items) {
    // Null means that the frame cannot supply a suitable object; the caller still keeps the line,
    // just without data.
    if (!f || !f->DataObjectFactory)
        return nullptr;
    std::shared_ptr<widgets::IZrHQSecurityNew> obj = f->DataObjectFactory();
    auto* sec = dynamic_cast<quotedata::TZrHQNewSecurity*>(obj.get());
    if (!sec)
        return nullptr;
    // The code is set before the subscription, which is made for this object. Without a network
    // adapter the source is returned unsubscribed.
    sec->SetSecurityID(code);
    auto data = std::make_unique<TFrameAttachedData>(obj);
    data->Bind(sec);
    if (widgets::IHQNetAdapter* net = f->GetNetAdapter())
        net->SubscribeData(obj.get(), items, widgetID);
    return data;
}

quotedata::IZrHQSecurityNew* AttachedDataObject(IKLineDataSource* data) {
    // Yields null for a source of another type, which the CreateAttachedData hook may supply.
    auto* d = dynamic_cast<TFrameAttachedData*>(data);
    return d ? d->Object() : nullptr;
}

void ReleaseFrameAttachedData(widgets::TGraphicsFrameEx* f, std::unique_ptr<IKLineDataSource>& data) {
    widgets::IHQNetAdapter* net = f ? f->GetNetAdapter() : nullptr;
    // Unsubscribing needs the object's pointer, so it comes before the reset that may destroy the
    // object. The reset happens even without a frame or adapter.
    if (auto* d = dynamic_cast<TFrameAttachedData*>(data.get()); d && net)
        net->UnSubscribeData(d->Object());
    data.reset();
}

TKLineAttachCore::~TKLineAttachCore() { ReleaseAll(); }

std::unique_ptr<IKLineDataSource> TKLineAttachCore::MakeData(const std::string& code,
                                                             const std::vector<std::int32_t>& items) {
    // The hook, when set, replaces the frame's data objects entirely.
    if (CreateAttachedData)
        return CreateAttachedData(code, ParentID(), items);
    return MakeFrameAttachedData(Frame(), code, ParentID(), items);
}

void TKLineAttachCore::ReleaseAll() {
    for (TAttachLine& l : m_lines)
        ReleaseFrameAttachedData(Frame(), l.Data);
    m_lines.clear();
}

void TKLineAttachCore::Rebuild() {
    FThread.check();
    // The old lines are unsubscribed before new ones are made, as clearing the vector alone would
    // leave their subscriptions behind.
    ReleaseAll();
    const std::vector<std::string> codes = SplitCodeList(FAttachKLine);
    bool found = false;
    const std::vector<widgets::PenHandle>* group = m_ColorMgr ? m_ColorMgr->GetGroup(kAttachGroup, found) : nullptr;
    const bool suspention = IsSuspention();
    for (std::size_t i = 0; i < codes.size(); ++i) {
        // One pen per line and the group has seven: a further code would
        // leave the rebuild half done, so it is refused.
        if (i >= kMaxAttached || (group && i >= group->size())) {
            AddinDebugMessage(Name() + ": attached code refused, at most seven: " + codes[i]);
            // Continuing instead of stopping logs each refused code. Since refusals occur only at
            // the end of the list, a line's index equals its code's index, and the pens and label
            // colours rely on that.
            continue;
        }
        TAttachLine line;
        line.Code = codes[i];
        line.Data = MakeData(codes[i], m_bIndexPane ? kIndexItems : kPriceItems);
        if (line.Data) {
            if (m_bIndexPane) {
                line.Data->SetIsSuspention(suspention);
            } else {
                line.Data->SetIsSuspention(true);
                line.Data->SetHQAFInfo(true, 1138, 0);
            }
        }
        if (group && i < group->size())
            line.Pen = (*group)[i];
        // A line without data is stored too, which keeps the following lines on their own pens.
        m_lines.push_back(std::move(line));
    }
    if (IsDayCycle())
        RequestAttachHistory();
}

// Asks for missing day bars, at most one request per line at a time. While LastStart is "0" the
// request runs from the newest local date, or from kHistoryDays before today, with "0" as its end.
// Once a real start is stored there, later requests reach further back from the oldest local bar.
void TKLineAttachCore::RequestAttachHistory() {
    FThread.check();
    IKLineHistoryRequester* req = HistoryRequester();
    if (!req)
        return;
    for (TAttachLine& l : m_lines) {
        IKLineDataSource* d = l.Data.get();
        if (!d)
            continue;
        // One request per security stays out until its answer arrives.
        if (l.Pending) {
            // An answer is recognised by its effect: the bar count or the oldest date has changed.
            // As painting calls this method each time, an unchanged line must be skipped or the
            // same request would go out with every paint.
            if (d->BarCount() == l.PendingBars && d->HistoryDataStartDate() == l.PendingLocalStart)
                continue;
            l.Pending = false;
        }
        std::string start, end;
        if (l.LastStart != "0") {
            // With both local flags set there is nothing left to fetch.
            if (d->HisLocalDataNew() && d->HisLocalDataOld())
                continue;
            // An empty or unreadable start date gives 0, and without a date there is no point to
            // count back from.
            const int from = platform::text::parseInt32(d->HistoryDataStartDate()).value_or(0);
            if (from <= 0)
                continue;
            end = DateText(from);
            start = DateText(std::max(AddDays(from, -kHistoryDays), kOldestDate));
        } else {
            end = "0";
            const std::string localEnd = d->HistoryDataEndDate();
            start = !localEnd.empty() ? localEnd : DateText(AddDays(Today(), -kHistoryDays));
        }
        req->RequestAttachedHisData(start, end, ParentID(), AttachedDataObject(d), l.Code, kRequestDayBars);
        l.LastStart = start;
        l.Pending = true;
        l.PendingBars = d->BarCount();
        l.PendingLocalStart = d->HistoryDataStartDate();
    }
}

// Values must be placed with the scale of the pane the lines are in, not always that of the price
// pane.
const widgets::TVirtualCoordinate* TKLineAttachCore::ValueMap() const {
    if (m_bIndexPane) {
        TGPKLineIndex* p = IndexPane();
        return p ? &p->VC() : nullptr;
    }
    TGPKLine* k = PricePane();
    return k ? &k->GetVCKLine() : nullptr;
}

double TKLineAttachCore::GetHighestValue() {
    if (!IsDayCycle() || IsLogCoord())
        return TKLineAddinEx::GetHighestValue();
    // This pass computes both ends of the range but leaves the drawn points alone. GetLowestValue
    // only returns the stored result, so the highest value has to be asked for first.
    CalcData(true);
    return m_dHighValue;
}

double TKLineAttachCore::GetLowestValue() {
    if (!IsDayCycle() || IsLogCoord())
        return TKLineAddinEx::GetLowestValue();
    return m_dLowValue;
}

void TKLineAttachCore::OnPrepareData() {
    if (IsLogCoord())
        return;
    IKLineDataSource* main = Data();
    const bool suspention = main && main->IsSuspention();
    for (TAttachLine& l : m_lines)
        if (l.Data) {
            // The attached series take over the main series' setting before they are prepared,
            // replacing the value given in Rebuild.
            l.Data->SetIsSuspention(suspention);
            l.Data->Prepare(kItemClose, {});
        }
}

void TKLineAttachCore::RecalcAllDrawData() {
    FThread.check();
    TKLineAddinEx::RecalcAllDrawData();
    CalcData(false);
}

bool TKLineAttachCore::OnKeyDown(std::uint16_t, int) { return false; }
bool TKLineAttachCore::OnLButtonDown(std::uint32_t, gfx::Point&) { return false; }
bool TKLineAttachCore::OnMouseMove(std::uint32_t, gfx::Point&) { return false; }

// Works out the range of the visible attached values and, unless bHighLowOnly is set, the points
// to draw. Both use the same walk, so the range fits what is drawn.
void TKLineAttachCore::CalcData(bool bHighLowOnly) {
    if (IsLogCoord())
        return;
    // Start values that any ordinary value replaces; if no line contributes, high stays below low.
    m_dHighValue = -99999999.0;
    m_dLowValue = 99999999.0;
    TGPKLine* k = PricePane();
    IKLineDataSource* main = Data();
    const widgets::TVirtualCoordinate* map = ValueMap();
    if (!k || !main || !map)
        return;
    const TKLineCycleLogic& vc = k->GetVCKLine();
    const widgets::KDataArray& kd = k->KLineData();
    const int viewed = vc.GetViewedKLineCount();
    const int start = vc.StartCycle();
    const auto closes = main->Series(kItemClose);
    const auto nMain = static_cast<int>(closes.size());
    // The view may reach one bar past the main series, which is why last is clamped below: start
    // 0, 101 bars viewed and 100 closes pass, and last becomes 99.
    if (viewed < 0 || (!m_bIndexPane && nMain == 0) || nMain < start + viewed - 1)
        return;
    // Points take their x position from kd, so drawing needs an entry per viewed bar. The range
    // pass uses no positions and may run before kd is filled.
    if (!bHighLowOnly && static_cast<int>(kd.size()) < viewed) {
        AddinDebugMessage(Name() + "  m_data:" + std::to_string(kd.size()));
        return;
    }
    if (viewed == 0 || start >= nMain)
        return;
    const int last = std::min(start + viewed - 1, nMain - 1);
    const int d1 = main->BarDate(start), d2 = main->BarDate(last);
    const double C0 = closes[static_cast<std::size_t>(start)];
    for (TAttachLine& l : m_lines) {
        IKLineDataSource* A = l.Data.get();
        const auto aClose = A ? A->Series(kItemClose) : std::span<const double>{};
        const auto n = static_cast<int>(aClose.size());
        if (!bHighLowOnly)
            l.Points.clear();
        if (n <= 0) {
            l.Visible = false;
            continue;
        }
        l.Visible = true;
        // s and e bound the dates that the view and the attached series have in common. E and E2
        // are their indexes in the main series, O and M those in the attached one.
        const int s = std::max(A->BarDate(0), d1);
        const int e = std::min(A->BarDate(n - 1), d2);
        const int E = main->CycleByDate(s, true), E2 = main->CycleByDate(e, true);
        const int O = A->CycleByDate(s, true);
        int M = A->CycleByDate(e, true);
        // Limits the attached span to the main span: E = 10, E2 = 14, O = 3, M = 20 gives M = 7. M
        // serves only the check that follows.
        if (!m_bIndexPane && E2 - E < M - O)
            M = E2 - E + O;
        if (O < 0 || E - start < 0 || M < O || (!m_bIndexPane && M >= n))
            continue;
        double kScale = 1;
        if (!m_bIndexPane) {
            // A zero close cannot scale the line; it is left out.
            if (aClose[static_cast<std::size_t>(O)] == 0)
                continue;
            // Puts the line on the price scale by making its first common bar equal the first
            // visible main close. With a main close of 20 and an attached close of 50 the factor
            // is 0.4, so a later 55 is drawn at 22. Indicator panes keep the raw values.
            kScale = C0 / aClose[static_cast<std::size_t>(O)];
        }
        // The range is that of the values the walk below draws, at the main
        // bars' dates: a span of the attached bars by count (as many as
        // bars are shown) missed the later ones when the attached bars are
        // days and the chart's are weeks, and the line ran out of the pane.
        const int shown = bHighLowOnly ? viewed : static_cast<int>(kd.size());
        int j = O;
        // In the price pane -1 marks that no date has matched yet, and such bars get no point. The
        // indicator pane begins with the first attached close instead.
        double cur = m_bIndexPane ? aClose[0] : -1;
        for (int b = start; b - start < shown && b < nMain; ++b) {
            // Past its last bar the line ends rather than running on flat.
            if (j >= n)
                break;
            const int mainDate = main->BarDate(b);
            // Only a bar of the same date changes cur; a main bar without one repeats the previous
            // value. Main dates 5, 8, 9 against attached dates 5, 9 give closes 0, 0, 1.
            if (mainDate == A->BarDate(j)) {
                cur = aClose[static_cast<std::size_t>(j++)];
            } else if (mainDate > A->BarDate(j)) {
                // Attached bars between two main dates are passed over, as with daily bars under a
                // weekly chart: from main date 5 to 12, days 8 to 11 are skipped and 12 is taken.
                while (j < n && A->BarDate(j) < mainDate)
                    ++j;
                if (j >= n)
                    break;
                if (A->BarDate(j) == mainDate)
                    cur = aClose[static_cast<std::size_t>(j++)];
            }
            if (cur < 0)
                continue;
            const double v = cur * kScale;
            m_dHighValue = std::max(m_dHighValue, v);
            m_dLowValue = std::min(m_dLowValue, v);
            // kd holds the visible bars only, so its index counts from start.
            if (!bHighLowOnly)
                l.Points.push_back({kd[static_cast<std::size_t>(b - start)].XPos, WindowY(*map, v)});
        }
    }
}

void TKLineAttachCore::PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) {
    TKLineAddinEx::PaintBkgnd(dc, rcRect, rcInvalidate);
    if (!IsDayCycle() || IsLogCoord())
        return;
    for (const TAttachLine& l : m_lines) {
        // Also drops lines that are marked visible but got no points because CalcData found no
        // usable overlap.
        if (!l.Visible || l.Points.size() < 2)
            continue;
        if (l.Pen)
            dc.setPen(*l.Pen);
        // Thousands of bars in view: drawn column by column.
        widgets::DrawDensePolyline(dc, l.Points);
    }
    if (const gfx::Font* f = widgets::TGdiMgr::GetInstance().GetFont(FontId))
        dc.setFont(*f);
    const int h = dc.textExtent("A").cy;
    TGPKLine* k = PricePane();
    if (!m_bIndexPane && k) {
        const gfx::Rect glyph = k->GetGlyphRect();
        const int x = glyph.left + 2;
        // Room for one row per line is reserved up from the bottom; a code whose security is not
        // found takes no row.
        int y = (glyph.bottom - glyph.top) - (h + 1) * static_cast<int>(m_lines.size());
        widgets::TGraphicsFrame* f = k->ParentFrame();
        dc.setBkMode(gfx::BkMode::Transparent);
        for (std::size_t i = 0; i < m_lines.size(); ++i) {
            const ZrPtr<IZrSecurity> sec = f ? f->GetSecurityByCode(m_lines[i].Code) : nullptr;
            if (!sec)
                continue;
            const std::string key = "HQC_" + std::string(kAttachGroup) + std::to_string(i + 1);
            dc.setTextColor(SchemeColor(key.c_str()));
            dc.textOut(x, y, StripMarket(m_lines[i].Code) + " [" + sec->GetStockName() + "]");
            y += h + 1;
        }
    }
    // Repeated with each paint, so that once an answer has changed the data the next older stretch
    // is requested.
    RequestAttachHistory();
}

// ---- price pane ----

void TKLineAttachAddin::OnInitializeShow() {
    TKLineAttachCore::OnInitializeShow();
    // Catches up on a code list that was set before the frame or its adapter was ready.
    RebuildAttachLines();
}

void TKLineAttachAddin::SetAttachKLine(const std::string& value) {
    FThread.check();
    m_bDirty = true;
    FAttachKLine = value;
    RebuildAttachLines();
}

void TKLineAttachAddin::RebuildAttachLines() {
    FThread.check();
    widgets::TGraphicsFrameEx* f = Frame();
    widgets::IHQNetAdapter* net = f ? f->GetNetAdapter() : nullptr;
    // Waits for a frame whose adapter takes requests.
    if (!m_bDirty || !net || net->Disable())
        return;
    Rebuild();
    // Cleared only after a rebuild; when the method returns early the flag survives, and the next
    // call tries again.
    m_bDirty = false;
}

// ---- indicator pane ----

void TKLineIndexAttachAddin::SetAttachKLine(const std::string& value) {
    FThread.check();
    FAttachKLine = value;
    // Unlike the price pane, this rebuilds at once, without waiting for an adapter.
    Rebuild();
}

// Gives the close of the first attached line at the date of main bar nCycle; further lines are not
// consulted. The bar is looked up by date because the two series need not have equal indexes. A
// result of 0 also stands for no data or no matching bar.
double TKLineIndexAttachAddin::GetCycleValue(int nCycle) const {
    TGPKLine* k = PricePane();
    IKLineDataSource* main = Data();
    if (!k || !main || m_lines.empty() || !m_lines.front().Data)
        return 0;
    const TKLineCycleLogic& vc = k->GetVCKLine();
    const int viewed = vc.GetViewedKLineCount();
    if (viewed < 0 || main->BarCount() < vc.StartCycle() + viewed - 1)
        return 0;
    IKLineDataSource* A = m_lines.front().Data.get();
    const auto closes = A->Series(kItemClose);
    if (closes.empty())
        return 0;
    const int j = A->CycleByDate(main->BarDate(nCycle), true);
    return j >= 0 && j < static_cast<int>(closes.size()) ? closes[static_cast<std::size_t>(j)] : 0;
}

}  // namespace quotes::charts::addins
