/*
 * Runs one indicator pane below a candlestick chart: it turns the series of the chosen kind into
 * drawable lines in the price pane's columns, and paints axis, lines and title. A refresh passes
 * through three stages: PrepareData has the sources compute their series, RecalcAllDrawData finds
 * the value range and fills the line geometry, and PaintBkgnd draws what was filled. The stages
 * share m_vc (value to row), m_others (other securities' data by upper-case code) and the
 * catalogue item returned by Item(). LineSource picks the data of a line, and LineSeries and
 * LineDataStart give it bar by bar for this pane's security. A change of code, cycle or kind
 * resets the request tracker, so that history can be asked for anew.
 */
#include "quotes/charts/UGPKLineIndex.h"

#include "quotes/charts/KLineAddinIntf.h"

#include "core/base/ZrTrace.h"
#include "core/format/ZrFormat.h"
#include "platform/text/Text.h"
#include "quotedata/uZrHQFormatUtils.h"
#include "quotedata/uZrHQSecurityNew.h"
#include "quotes/charts/IndexPixelData.h"
#include "quotes/charts/IndexTitle.h"
#include "quotes/charts/KLineDataSource.h"
#include "quotes/charts/KLineSecuritySource.h"
#include "quotes/charts/KLineUserLineLayer.h"
#include "quotes/charts/UGPKLine.h"
#include "quotes/charts/UGPKLineContainer.h"
#include "widgets/UGdiMgr.h"
#include "widgets/chart/CoordinateRender.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/frame/IHQNetAdapter.h"
#include "widgets/indicators/IIndicatorSettingsSource.h"
#include "widgets/indicators/UIndexLines.h"
#include "widgets/indicators/UIndexMgr.h"
#include "widgets/pageframe/GraphicsFrameEx.h"
#include "widgets/uColorMgrEx.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <variant>

namespace quotes::charts {

namespace {

// The market-trend kind, drawn as candles of its own items.
constexpr std::int32_t kBSTrendKind = 33;
// The stop-and-reverse kind, whose axis has a fixed count of lines.
constexpr std::int32_t kSARKind = 21;
// The market-confidence kind, whose axis labels its 0.
constexpr std::int32_t kConfidenceKind = 37;

// The generic lambda covers each number type the variant can hold, so a new arithmetic alternative
// needs no change here.
double ParamValue(const widgets::TIndexParam::TValue& v) {
    return std::visit([](auto x) { return static_cast<double>(x); }, v);
}

// A parameter as plain decimal text (5, 0.5).
std::string ParamText(const widgets::TIndexParam& p) { return core::format::FloatToStr(ParamValue(p.Value)); }

// Keeps the order of the line's parameter list, as Prepare receives the values by position.
std::vector<double> LineParams(const widgets::TIndexKLine& line) {
    std::vector<double> out;
    for (const widgets::TIndexParam& p : line.m_lstParams)
        out.push_back(ParamValue(p.Value));
    return out;
}

}  // namespace

// Another security an indicator line reads (kinds 41-44): its data, from
// the pane's data collection or made for the pane, and its series mapped
// onto the pane's bars by date.
struct TGPKLineIndex::TOtherSecurity {
    // Not owned through this pointer: it names either an object of the pane's data source or Own
    // below. Null records that no data was found for the code, so the search isn't repeated.
    IKLineDataSource* Source = nullptr;
    // Set when the pane made the security itself. Own is bound to this object and is declared
    // after it, so Own is destroyed first, while the object is still held.
    std::shared_ptr<quotedata::IZrHQSecurityNew> Data;
    std::unique_ptr<TKLineSecuritySource> Own;
    // The cycle last given to Source. 0 stands for none yet, so the first use in LineSource sets
    // it.
    std::int32_t Cycle = 0;
    struct TAligned {
        std::vector<double> Values;
        std::int32_t Start = 0;
    };
    // Mapped series by item number. Values has one entry for each bar of this pane's security, and
    // Start is the first bar with a valid value, or the bar count if there is none.
    std::map<std::int32_t, TAligned> Aligned;
    // The two bar counts that Aligned was built for. -1 equals no real count and so forces a
    // rebuild at the next read.
    int MainBars = -1, OtherBars = -1;
};

TGPKLineIndex::TGPKLineIndex() : m_indexMgr(std::make_unique<widgets::TIndexManager>()) {
    SetShowCloseButton(true);
    // The rubber band zooms the price pane.
    SetShowMouseBox(true);
}

// Defined here because the header only declares several types held by unique_ptr, and deleting
// them needs their full definitions.
TGPKLineIndex::~TGPKLineIndex() = default;

// Must run before the pane paints any data, since PaintBkgnd uses m_coord without testing it. The
// settings pointer stays null when the parent frame doesn't offer that interface.
void TGPKLineIndex::OnInitialize() {
    Thread().check();
    TGPKLineBase::OnInitialize();
    m_indexMgr->SetParent(this);
    m_indexMgr->m_pSettings = dynamic_cast<widgets::IIndicatorSettingsSource*>(ParentFrame());
    m_indexMgr->InitIndexItems();
    m_coord = std::make_unique<widgets::TKLineCoordinateRender>(this);
    InitAddinData();
}

// The default for the volume kinds; a variant overrides it to place other lines. PaintBkgnd passes
// the top of the range and draws the axis from the answer.
std::vector<double> TGPKLineIndex::SetVolumeRefLines(double L) const {
    Thread().check();
    return VolumeRefLines(L);
}

// Has no effect until OnInitialize has made the axis renderer, so a variant calls it after that.
void TGPKLineIndex::SetCoordStyle(int labelFont, const char* gridKey) {
    Thread().check();
    if (!m_coord)
        return;
    m_coord->SetAxisFont(labelFont);
    m_coord->GridColorKey = gridKey;
}

// Finds the data of a line and creates the entry in m_others at the first use of a code. A line
// without a code of its own gets the pane's source, which may be null. Any other non-null answer
// means that m_others holds an entry for the code, and the methods below rely on this.
IKLineDataSource* TGPKLineIndex::LineSource(const widgets::TIndexKLine& line) {
    if (line.SecurityId.empty() || !m_src)
        return m_src;
    // The upper-case code is the key of m_others, so "abc" and "ABC" share one entry. Each lookup
    // elsewhere must convert it the same way: operator[] with another spelling would insert a null
    // entry, which the callers then dereference.
    const std::string code = platform::text::asciiUpper(line.SecurityId);
    auto it = m_others.find(code);
    if (it == m_others.end()) {
        auto other = std::make_unique<TOtherSecurity>();
        // The pane's data source is asked first; an object is made through the frame's factory
        // just when that has none.
        other->Source = m_src->OtherSecurity(code);
        auto* frame = dynamic_cast<widgets::TGraphicsFrameEx*>(ParentFrame());
        if (!other->Source && frame && frame->DataObjectFactory) {
            other->Data = frame->DataObjectFactory();
            if (auto* sec = dynamic_cast<quotedata::TZrHQNewSecurity*>(other->Data.get())) {
                sec->SetSecurityID(code);
                other->Own = std::make_unique<TKLineSecuritySource>();
                other->Own->Bind(sec);
                other->Source = other->Own.get();
            }
        }
        if (!other->Source)
            core::ZrTrace("indicator " + std::to_string(FIndexType) + ": no data for " + code);
        // Stored even without a source, so an unknown code is searched and traced once and not at
        // each recalculation.
        it = m_others.emplace(code, std::move(other)).first;
    }
    TOtherSecurity& o = *it->second;
    if (o.Source) {
        const std::int32_t cycle = PricePane() ? PricePane()->CycleType() : 1120;
        // The source is told of a cycle just when it differs from the last one. The mapped rows
        // belong to the bars of the former cycle and go with it.
        if (o.Cycle != cycle) {
            o.Cycle = cycle;
            o.Source->SetCycleType(cycle);
            o.Aligned.clear();
        }
    }
    return o.Source;
}

// The result views memory held by the source or by the Aligned map. Adding another item leaves it
// valid, as map nodes don't move, but clearing Aligned ends it; take it anew after PrepareData or
// a change of bars.
std::span<const double> TGPKLineIndex::LineSeries(const widgets::TIndexKLine& line, std::int32_t item) {
    IKLineDataSource* src = LineSource(line);
    if (!src)
        return {};
    if (src == m_src)
        return m_src->Series(item);
    // The entry exists, because LineSource has just returned a source other than the pane's.
    TOtherSecurity& o = *m_others[platform::text::asciiUpper(line.SecurityId)];
    const int mainBars = m_src->BarCount(), otherBars = src->BarCount();
    // A change in either bar count shifts the rows, so all mapped items are dropped together. New
    // values under equal counts don't show here; PrepareData clears the map for those.
    if (o.MainBars != mainBars || o.OtherBars != otherBars) {
        o.Aligned.clear();
        o.MainBars = mainBars;
        o.OtherBars = otherBars;
    }
    auto found = o.Aligned.find(item);
    if (found == o.Aligned.end()) {
        // Bar b of this security takes the other's bar of the same date
        // (and time on minute bars); a day the other lacks reads 0.
        TOtherSecurity::TAligned a;
        const std::span<const double> values = src->Series(item);
        const std::int32_t start = src->DataStartCycle(item);
        a.Values.assign(static_cast<std::size_t>(std::max(mainBars, 0)), 0);
        // Starts past the last bar, meaning nothing valid, and is lowered to the first matching
        // bar below.
        a.Start = mainBars;
        // Both run oldest first: one walk over the two. A day's bar cannot
        // be found by its date alone, since for minute bars the bar "at or
        // before" a day is the previous day's last.
        const auto key = [](IKLineDataSource& s, std::int32_t bar) {
            // Pairs compare by date and then by time, so one comparison serves both day bars and
            // minute bars.
            return std::pair{s.BarDate(bar), s.BarTime(bar)};
        };
        std::int32_t j = 0;
        // The series can be shorter than the bar count, and j indexes both.
        const auto limit = std::min(otherBars, static_cast<std::int32_t>(values.size()));
        for (int b = 0; b < mainBars; ++b) {
            const auto want = key(*m_src, b);
            // j only moves forward, so the walk costs one pass over both lists. With own days 1,
            // 2, 3 and the other's days 1, 3 holding 5, 7: bar 0 takes 5; for day 2, j stops at
            // day 3, which doesn't match, so bar 1 keeps 0; bar 2 takes 7. The result is 5, 0, 7.
            while (j < limit && key(*src, j) < want)
                ++j;
            // The other security has no later bars, so the remaining rows keep their 0.
            if (j >= limit)
                break;
            if (key(*src, j) != want)
                continue;
            a.Values[static_cast<std::size_t>(b)] = values[static_cast<std::size_t>(j)];
            // A matched bar before the other series' own start keeps its value but doesn't count
            // as valid. In the example above, a start of 1 gives Start = 2, the bar of day 3.
            if (j >= start)
                a.Start = std::min(a.Start, b);
        }
        found = o.Aligned.emplace(item, std::move(a)).first;
    }
    return found->second.Values;
}

// The first valid bar counted in this security's bars, not in the other's. It is 0 without a
// source.
std::int32_t TGPKLineIndex::LineDataStart(const widgets::TIndexKLine& line, std::int32_t item) {
    IKLineDataSource* src = LineSource(line);
    if (!src)
        return 0;
    if (src == m_src)
        return m_src->DataStartCycle(item);
    // Called for its effect: it builds or renews the mapping whose Start is read next. Without it
    // the lookup could miss, or find the start of an earlier set of bars.
    LineSeries(line, item);
    const auto& o = *m_others[platform::text::asciiUpper(line.SecurityId)];
    const auto it = o.Aligned.find(item);
    return it == o.Aligned.end() ? 0 : it->second.Start;
}

// Subscribes each other security once and asks for the history it lacks. RecalcAllDrawData calls
// it along with the pane's own request; OnChangeVisible undoes the subscriptions.
void TGPKLineIndex::SubscribeOtherSecurities() {
    widgets::TIndexItem* it = Item();
    TGPKLine* price = PricePane();
    widgets::TGraphicsFrame* frame = ParentFrame();
    widgets::IHQNetAdapter* net = frame ? frame->GetNetAdapter() : nullptr;
    if (!it || !price || !net)
        return;
    // The items each code is subscribed with, merged over its lines.
    std::map<std::string, std::vector<std::int32_t>> items;
    for (int i = 0; i < it->m_lineMgr.LineCount(); ++i)
        if (const widgets::TIndexKLine* l = it->Line(i); l && !l->SecurityId.empty() && LineSource(*l)) {
            // LineSource in the condition above drops codes without data and ensures the entry
            // read below. Two lines on one code with items 1, 2 and 2, 3 give a single list 1, 2,
            // 3.
            std::vector<std::int32_t>& merged = items[platform::text::asciiUpper(l->SecurityId)];
            for (int n : l->m_SubscribeIndexArray)
                if (std::find(merged.begin(), merged.end(), n) == merged.end())
                    merged.push_back(n);
        }
    auto* requester = dynamic_cast<IKLineHistoryRequester*>(net);
    for (const auto& [code, list] : items) {
        TOtherSecurity& o = *m_others[code];
        // A member of the price pane's data object, or an object of its own.
        auto* source = dynamic_cast<TKLineSecuritySource*>(o.Source);
        // The pane's own object comes first, then the one the source is bound to. With neither
        // there is nothing to subscribe, and the history is asked for by code alone.
        quotedata::IZrHQSecurityNew* live = o.Data ? o.Data.get() : source ? source->Bound() : nullptr;
        if (live)
            net->SubscribeData(live, list, ID());
        // An adapter without the history interface still gets the live subscription above.
        if (!requester)
            continue;
        for (const auto& [start, end] : OtherSecurityRanges(*o.Source)) {
            if (live)
                requester->RequestAttachedHisData(start, end, ID(), live, code, price->RequestType());
            else
                requester->RequestKLineHisData(start, end, ID(), code, price->RequestType());
        }
    }
}

// The other security's bars are asked for the days of the share's bars it
// lacks: before its first bar, and after its last (up to today, "0"); all
// of them while it holds none. The price pane's own range would not do: it
// names only the days the share itself still lacks, often a single one.
std::vector<std::pair<std::string, std::string>> TGPKLineIndex::OtherSecurityRanges(IKLineDataSource& AOther) {
    std::vector<std::pair<std::string, std::string>> out;
    const int mainBars = m_src ? m_src->BarCount() : 0;
    // Without bars of its own the pane has no days to compare, so nothing is asked for.
    if (mainBars <= 0)
        return out;
    // Dates are numbers such as 20240105; the text has eight digits, padded with zeros.
    const auto text = [](std::int32_t date) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%08d", static_cast<int>(date));
        return std::string(buf);
    };
    const std::int32_t mainFirst = m_src->BarDate(0), mainLast = m_src->BarDate(mainBars - 1);
    const int bars = AOther.BarCount();
    if (bars <= 0) {
        out.emplace_back(text(mainFirst), "0");
        return out;
    }
    // Both ends can be short at once. With own bars from 20240102 to 20240110 and the other's from
    // 20240104 to 20240108, the ranges are 20240102 to 20240104 and 20240108 to "0". The day at
    // the joint is named in both the request and the held bars. Equal ends give an empty list.
    const std::int32_t first = AOther.BarDate(0), last = AOther.BarDate(bars - 1);
    if (first > mainFirst)
        out.emplace_back(text(mainFirst), text(first));
    if (last < mainLast)
        out.emplace_back(text(last), "0");
    return out;
}

// Gives each add-in its surroundings: price pane, this pane, whether there is data, and the bar
// coordinates. The price pane may be null here, and the add-ins then receive null pointers.
void TGPKLineIndex::InitAddinData() {
    Thread().check();
    TGPKLine* price = PricePane();
    m_lstKLineAddin.ForEach([&](TKLineAddin& a) {
        a.SetGPKLine(price);
        a.SetGPKLineIndex(this);
        a.SetHasData(m_src != nullptr);
        a.SetVCKLine(price ? &price->GetVCKLine() : nullptr);
    });
    HandAttachCodeToAddins();
}

// The add-ins get their new surroundings from InitAddinData before they hear of the change, so
// their handlers work with the current state.
void TGPKLineIndex::OnChangeCode() {
    Thread().check();
    TGPKLineBase::OnChangeCode();
    m_requests.Reset();
    // The other securities' rows were mapped onto the old security's bars.
    for (auto& [code, other] : m_others)
        other->MainBars = -1;
    InitAddinData();
    m_lstKLineAddin.ForEach([](TKLineAddin& a) { a.OnChangeCode(); });
}

void TGPKLineIndex::BindUserLines(TGPKLine& price) {
    Thread().check();
    // The price pane's bars across (its columns moved over to this pane's
    // object), this pane's values up.
    const TKLineCycleLogic& x = price.GetVCKLine();
    // The distance between the two panes' left edges. With the price pane at 120 and this one at
    // 100, dx is 20, and the price pane's column 50 is column 70 here.
    const int dx = price.ClientPoint2WindowPoint({0, 0}).x - ClientPoint2WindowPoint({0, 0}).x;
    m_vcLines.SetMapOfWindow(x.WindowXMin() + dx, m_vc.WindowYMax(), x.WindowXMax() - x.WindowXMin(),
                             m_vc.WindowYMax() - m_vc.WindowYMin());
    // Set before the test for a line layer, so m_vcLines is current for a pane without one too. It
    // reads m_vc, which FillLines must have set first.
    m_vcLines.SetAxisInfo(x.XAxisLen(), m_vc.YAxisLen(), x.LogicXMin(), m_vc.LogicYMin());
    IKLineUserLineLayer* lines = UserLines();
    if (!lines)
        return;
    const std::string code = m_src ? m_src->SecurityID() : std::string();
    // The file is read when one of the three differs from what the lines were loaded for; a plain
    // recalculation just rebinds them to the bars.
    if (code != m_strLinesCode || price.CycleType() != m_nLinesCycle || FIndexType != m_nLinesKind)
        LoadUserLine();
    lines->Rebind();
}

// Null while the pane is in no container, so callers test it.
TGPKLine* TGPKLineIndex::PricePane() const { return m_pContainer ? m_pContainer->PricePane() : nullptr; }

widgets::TIndexItem* TGPKLineIndex::Item() const {
    return m_indexMgr ? m_indexMgr->GetIndexItem(static_cast<std::uint32_t>(FIndexType)) : nullptr;
}

// Within a container the bars are the price pane's, so that both panes index the same columns.
const widgets::KDataArray& TGPKLineIndex::KLineData() const {
    if (TGPKLine* p = PricePane())
        return p->KLineData();
    return TGPKLineBase::KLineData();
}

// A locked pane refuses another kind, but setting its present kind again goes through and
// refreshes it.
void TGPKLineIndex::SetIndexType(std::int32_t AType) {
    Thread().check();
    if (m_bLockIndex && AType != FIndexType)
        return;
    // Set before the steps below: Item() looks up by this value, so the lines reset are those of
    // the new kind.
    FIndexType = AType;
    m_strAttachCode = IndexAttachCode(AType, m_strAttachCode);
    HandAttachCodeToAddins();
    m_requests.Reset();
    if (widgets::TIndexItem* it = Item())
        for (int i = 0; i < it->m_lineMgr.LineCount(); ++i)
            if (widgets::TIndexKLine* l = it->Line(i))
                l->ResetData();
    if (m_pContainer)
        m_pContainer->SetDefKLineIndexFocus();
    // Passes false so that the series of the new kind are computed before it is drawn.
    Refresh(false);
}

// Has the sources compute each line's series from its parameters. Without a source or a catalogue
// item it returns false and leaves the add-ins alone.
bool TGPKLineIndex::PrepareData() {
    widgets::TIndexItem* it = Item();
    if (!m_src || !it)
        return false;
    // What the other securities held is read again: their answers reach
    // this pane, not the price pane that resets its own source.
    for (auto& [code, other] : m_others)
        if (auto* own = dynamic_cast<TKLineSecuritySource*>(other->Source))
            own->Reset();
    for (int i = 0; i < it->m_lineMgr.LineCount(); ++i)
        if (widgets::TIndexKLine* l = it->Line(i))
            if (IKLineDataSource* src = LineSource(*l)) {
                src->Prepare(static_cast<std::int32_t>(l->LineType), LineParams(*l));
                // The values are computed anew while the bar counts may be the same, which
                // LineSeries wouldn't notice.
                if (src != m_src)
                    m_others[platform::text::asciiUpper(l->SecurityId)]->Aligned.clear();
            }
    // After the lines' series, so that an add-in can read them.
    m_lstKLineAddin.ForEachReady([](TKLineAddin& a) { a.OnPrepareData(); });
    return true;
}

// Rebuilds the drawing data from series that PrepareData has computed. A hidden pane, or one
// without bars, skips its lines, but the add-ins are still called.
void TGPKLineIndex::RecalcAllDrawData() {
    Thread().check();
    TGPKLine* price = PricePane();
    // The strip at the right is kept out of the plot; the axis line is drawn at this edge.
    m_rcGlyph = {0, 0, Width() - m_nGpKLine_Right_Indent, Height()};
    if (price && m_src && Item() && GetVisible() && !price->KLineData().empty()) {
        const TKLineCycleLogic& logic = price->GetVCKLine();
        // Date and time in one number that sorts by age: 20240105 and 93000 give 20240105093000.
        // That exceeds 32 bits, hence the cast before the multiplication.
        const std::int64_t oldest = std::int64_t{m_src->BarDate(0)} * 1000000 + m_src->BarTime(0);
        if (m_requests.NeedRequest(logic.StartCycle(), oldest, logic.GetViewedKLineCount())) {
            FireRequest();
            SubscribeOtherSecurities();
        }
        // FillLines sets m_vc, which BindUserLines copies its rows from, so the order matters.
        FillLines(*price);
        BindUserLines(*price);
    }
    m_lstKLineAddin.ForEachReady([](TKLineAddin& a) { a.RecalcAllDrawData(); });
}

// Works in two passes, since a row can't be computed until the range over all shown lines is
// known. Item() and m_src must not be null; RecalcAllDrawData tests both.
void TGPKLineIndex::FillLines(TGPKLine& price) {
    widgets::TIndexItem& it = *Item();
    const TKLineCycleLogic& logic = price.GetVCKLine();
    const widgets::KDataArray& recs = price.KLineData();
    TVisibleBars view{logic.StartCycle(), static_cast<int>(recs.size()), &recs, 0};

    TValueRange range;
    // An indicator on a fixed scale (breadth ratios from 0 to 100) keeps
    // that scale however few values it has, so its labels stay apart.
    if (it.m_bUseRefLine && !it.m_refLine.empty()) {
        // Takes the list as ascending: its last entry is the top and its first the bottom.
        range.High = it.m_refLine.back();
        range.Low = it.m_refLine.front();
    }
    for (int i = 0; i < it.m_lineMgr.LineCount(); ++i) {
        widgets::TIndexKLine* l = it.Line(i);
        // A hidden line doesn't stretch the axis. The second pass fills its geometry all the same.
        if (!l || !l->Visible)
            continue;
        TVisibleBars v = view;
        v.FirstValid = LineDataStart(*l, static_cast<std::int32_t>(l->LineType));
        range.WidenBy(v, LineSeries(*l, static_cast<std::int32_t>(l->LineType)), l->LineType == 147);
    }
    // The add-ins raise the top by their highest value and lower the bottom
    // by their lowest (an add-in with nothing to show answers the -1e8 and
    // 1e8 it starts from, which widen nothing); one without values of its
    // own answers this computation's range.
    m_dHighest = range.High;
    // Published before the add-ins are asked, as they may read it back through HighestValue and
    // LowestValue; otherwise they would answer with the previous range.
    m_dLowest = range.Low;
    m_lstKLineAddin.ForEachReady([&](TKLineAddin& a) {
        if (const double h = a.HighestValue(); !std::isnan(h))
            range.High = std::max(range.High, h);
        if (const double l = a.LowestValue(); !std::isnan(l))
            range.Low = std::min(range.Low, l);
    });
    WidenForSignalLines(view, range);
    // The bottom is pinned to 0 whatever the lines hold, and the top is replaced by the axis
    // length for that value.
    if (it.m_bZeroBase) {
        range.Low = 0;
        range.High = VolumeAxisLength(range.High);
    }
    range.Finish();
    m_dHighest = range.High;
    m_dLowest = range.Low;

    // Offsets of 0 and more replace the indicator's own, so 0 is a real setting and -1 means not
    // set.
    const int top = m_rcGlyph.top + (m_nTopOffset >= 0 ? m_nTopOffset : it.HighestTopOffest);
    const int bottom = m_rcGlyph.bottom - (m_nBottomOffset >= 0 ? m_nBottomOffset : it.LowestBottomOffest);
    // Reversed indicators (W&R) grow downward: their 0 is the top row.
    if (it.m_bYForwardCoordinate)
        m_vc.SetMapOfWindow(m_rcGlyph.left, bottom, m_rcGlyph.width(), bottom - top);
    else
        m_vc.SetMapOfWindow(m_rcGlyph.left, top, m_rcGlyph.width(), top - bottom);
    // The axis starts at the lowest value and spans the difference: a range of 20 to 80 gives a
    // length of 60 from 20.
    m_vc.SetAxisInfo(view.CycleCount, m_dHighest - m_dLowest, 0, m_dLowest);

    for (int i = 0; i < it.m_lineMgr.LineCount(); ++i) {
        widgets::TIndexKLine* l = it.Line(i);
        if (!l)
            continue;
        const auto type = static_cast<std::int32_t>(l->LineType);
        TVisibleBars v = view;
        v.FirstValid = LineDataStart(*l, type);
        l->m_colorMgr = ColorMgr();
        // Only switches the style on; a line that already has it keeps it in panes without the
        // flag.
        if (m_bDrawRiseRange)
            l->IsDrawRiseRange = true;
        // The line keeps a pointer to this pane's coordinates, and to the price pane's bars below,
        // so both must outlive its drawing.
        l->VC = &m_vc;
        l->StartCycle = view.StartCycle;
        l->CycleCount = view.CycleCount;
        l->m_klinedata = &recs;
        l->m_rcGlyph = {m_rcGlyph.left, m_rcGlyph.top, m_rcGlyph.right, bottom};
        l->m_nKLineWidth = logic.KLineWidth();
        l->m_nValidStartCycle = v.FirstValid;
        const Series values = LineSeries(*l, type);
        // The line's class decides its shape, and the first match wins. The trend candles are
        // tested before the general candles because both are the same class; the plain line takes
        // whatever is left.
        if (dynamic_cast<widgets::TIndexBarLine*>(l))
            FillMACDBars(m_vc, v, type, values, l->m_macdbar);
        else if (dynamic_cast<widgets::TIndexCircleLine*>(l))
            FillSARCircles(m_vc, v, values, m_src->Series(kItemClose), logic.KLineWidth(), l->m_circle);
        else if (dynamic_cast<widgets::TIndexAmericaLine*>(l))
            FillAmerica(m_vc, v, m_src->Series(kItemHigh), m_src->Series(kItemLow), m_src->Series(kItemClose),
                        l->m_america);
        else if (dynamic_cast<widgets::TIndexTWRLine*>(l))
            FillTWR(m_vc, v, m_src->Series(79), m_src->Series(80), m_src->Series(81), l->m_twr);
        else if (dynamic_cast<widgets::TIndexCandleLine*>(l) && FIndexType == kBSTrendKind) {
            // The trend candles exist on day bars only.
            l->Visible = price.CycleType() == 1120;
            // On other cycles the line is hidden and its geometry is left unfilled. The flag is
            // set at each recalculation, so it comes back with day bars.
            if (l->Visible)
                FillCandles(
                    m_vc, v,
                    {m_src->Series(98), m_src->Series(100), m_src->Series(99), m_src->Series(101), m_src->Series(97)},
                    l->m_candle, l->m_data);
        } else if (dynamic_cast<widgets::TIndexCandleLine*>(l))
            FillCandles(m_vc, v,
                        {m_src->Series(kItemHigh), m_src->Series(kItemLow), m_src->Series(kItemOpen),
                         m_src->Series(kItemClose), m_src->Series(kItemPrevClose)},
                        l->m_candle, l->m_data);
        else
            FillPlainLine(m_vc, v, values, l->m_data);
    }
    // The title follows the new series and shows the last bar until the cursor picks another.
    UpdateInfoText(-1, false);
}

// True skips PrepareData alone; the drawing data is rebuilt either way. Clearing the painted flag
// has the background, which holds the lines, drawn again.
void TGPKLineIndex::Refresh(bool bNoRecalc) {
    Thread().check();
    if (!bNoRecalc)
        PrepareData();
    RecalcAllDrawData();
    SetHasPaintedBkgnd(false);
    Invalidate(false);
}

void TGPKLineIndex::OnDataUpdate(bool bSelfUpdate) {
    Thread().check();
    TGPKLineBase::OnDataUpdate(bSelfUpdate);
    // Shown at once: the price pane's refresh would wait for a quote of its
    // own security, which a quiet market never sends. What the price pane
    // passes on (not the pane's own) comes after it refreshed every pane.
    if (bSelfUpdate && GetVisible())
        Refresh(false);
}

void TGPKLineIndex::OnChangeCycle(int nCycle) {
    (void)nCycle;
    // A new cycle can have the same number of bars as the old one, so the counts alone wouldn't
    // reveal the change. Setting them to -1 below forces the mapping to be rebuilt.
    m_requests.Reset();
    for (auto& [code, other] : m_others)
        other->MainBars = -1;
}

// The base runs first, and the visibility tested afterwards is the new one.
void TGPKLineIndex::OnChangeVisible(bool bFireSource) {
    Thread().check();
    TGPKLineBase::OnChangeVisible(bFireSource);
    if (GetVisible())
        return;
    // Hidden, the pane no longer takes the other securities' updates.
    widgets::TGraphicsFrame* frame = ParentFrame();
    if (widgets::IHQNetAdapter* net = frame ? frame->GetNetAdapter() : nullptr)
        for (auto& [code, other] : m_others) {
            auto* source = dynamic_cast<TKLineSecuritySource*>(other->Source);
            // The same choice of object as in SubscribeOtherSecurities. The two must agree, or an
            // object stays subscribed after the pane is hidden.
            if (quotedata::IZrHQSecurityNew* live = other->Data ? other->Data.get()
                                                    : source    ? source->Bound()
                                                                : nullptr)
                net->UnSubscribeData(live);
        }
}

// Builds the title for a bar from the same series the lines use. Without an item or a source the
// title is emptied, so no text of an earlier state remains.
void TGPKLineIndex::UpdateInfoText(int nCycle, bool bInvalidate) {
    Thread().check();
    widgets::TIndexItem* it = Item();
    if (!it || !m_src) {
        m_title.clear();
        m_strTitle.clear();
        return;
    }
    const int bars = m_src->BarCount();
    TGPKLine* price = PricePane();
    TTitleIn in;
    in.Kind = FIndexType;
    in.Cycle = price ? price->CycleType() : 1120;
    in.Percent = it->m_Percent;
    // -1 (no bar under the cursor) shows the last bar, as the price pane does.
    in.Bar = nCycle < 0 || nCycle >= bars ? bars - 1 : nCycle;
    in.BarCount = bars;
    if (const quotedata::TZrHQFormatItem* amount = FIndexType == 34 && FFormats ? FFormats("Amount") : nullptr)
        in.AmountText = [amount, pct = it->m_Percent](double v) {
            try {
                return amount->CalcAndFormat(v);
            } catch (const std::exception&) {
                return core::format::FormatFixed(v, pct);  // a malformed format shows the number
            }
        };
    for (int i = 0; i < it->m_lineMgr.LineCount(); ++i) {
        const widgets::TIndexKLine* l = it->Line(i);
        if (!l)
            continue;
        TTitleLineIn t;
        t.Name = l->Name;
        t.Visible = l->Visible;
        t.ShowName = l->m_bShowName;
        t.Tower = l->DrawType == 5;
        t.Colour = l->LineColor;
        for (const widgets::TIndexParam& p : l->m_lstParams)
            if (p.AsShowValue)
                t.ShownParams.push_back(ParamText(p));
        // Counts all parameters, whereas ShownParams above holds just those marked for display.
        t.ParamCount = static_cast<int>(l->m_lstParams.size());
        if (l->m_lstParams.size() >= 2)
            t.SecondParam = ParamValue(l->m_lstParams[1].Value);
        t.Values = LineSeries(*l, static_cast<std::int32_t>(l->LineType));
        t.FirstValid = LineDataStart(*l, static_cast<std::int32_t>(l->LineType));
        in.Lines.push_back(std::move(t));
    }
    in.TowerHigh = m_src->Series(79);
    in.TowerMid = m_src->Series(80);
    in.TowerLow = m_src->Series(81);
    in.TrendState = m_src->Series(93);
    in.TrendSupport = m_src->Series(96);
    in.TrendResistance = m_src->Series(95);
    m_title = IndexTitlePieces(in);
    // The overlays' pieces: the premium index's value at the bar, the
    // strategy's parameters.
    if (FIndexType == 35)
        if (auto* premium = dynamic_cast<IKLineCycleValueAddin*>(GetAddinByName(kIndexAttachAddinName))) {
            m_title.push_back({"溢价指数", "HQC_TEXT", 0});
            m_title.push_back(
                {core::format::FormatFixed(in.Bar >= 0 ? premium->GetCycleValue(in.Bar) : 0, 2), "HQC_TEXT", 0});
        }
    if (FIndexType == 38 && GetAddinByName(kBSIndexAttachAddinName))
        m_title.push_back({"参数(2,15,40,10) ", "HQC_TEXT", 0});
    // The plain text is the pieces joined in order, so it is rebuilt whenever pieces were added
    // above.
    m_strTitle.clear();
    for (const TTitlePiece& piece : m_title)
        m_strTitle += piece.Text;
    InvalidateInfoStrip(bInvalidate);
}

// Paints from back to front: background and borders, dotted zero line, focus mark, axis and grid,
// indicator lines, user lines, add-ins and last the title strip. Both ways out restore the canvas
// and finish with the strip.
void TGPKLineIndex::PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) {
    FillBackground(dc, rcRect);
    const gfx::CanvasState saved = dc.saveState();
    dc.setPen(gfx::Pen::solid(Scheme("HQC_BORDER")));
    dc.moveTo({m_rcGlyph.right, rcRect.top});
    dc.lineTo({m_rcGlyph.right, rcRect.bottom});
    dc.moveTo({rcRect.left, rcRect.top});
    dc.lineTo({rcRect.right, rcRect.top});
    widgets::TIndexItem* it = Item();
    TGPKLine* price = PricePane();
    if (!it || !price || price->KLineData().empty() || !m_src) {
        dc.restoreState(saved);
        FinishBkgndWithInfoStrip(dc);
        return;
    }
    // The value axis.
    m_coord->SetVC(&m_vc);
    m_coord->SetrcDraw(m_rcGlyph);
    m_coord->SetOffset(m_nTopOffset >= 0 ? m_nTopOffset : it->HighestTopOffest);
    // The month grid of the price pane, in this pane's columns.
    price->CalcVGrad(m_coord->m_data.data(), m_coord->m_nVLIneCount, widgets::TCoordinateRenderBase::kMaxVLines);
    // The grid columns come in the price pane's own coordinates and are moved by the distance
    // between the panes' left edges, as in BindUserLines.
    const int dx = price->ClientPoint2WindowPoint({0, 0}).x - ClientPoint2WindowPoint({0, 0}).x;
    for (int i = 1; i < m_coord->m_nVLIneCount; ++i)
        m_coord->m_data[static_cast<std::size_t>(i)] += dx;
    m_coord->PercentCoord = it->CoordDrawType == 1;
    m_coord->PercentZeroRef = 0;
    m_coord->Percent = it->m_Percent;
    m_coord->DivValue = it->m_DivValue;
    m_coord->FormatWithUnit = it->m_bFormatLargeUnit;
    m_coord->DrawZero = FIndexType == kConfidenceKind;
    m_coord->m_refLine.clear();
    // Three ways to graduate the axis: lines computed from the top value for volume kinds, the
    // item's fixed values, or a count of lines.
    if (IsVolumeKind(FIndexType)) {
        m_coord->IndexGraduationType = widgets::eIndexGraduationType::eFixGraduation;
        m_coord->m_refLine = SetVolumeRefLines(m_dHighest);
    } else if (it->GraduationType == widgets::eIndexGraduationType::eFixGraduation) {
        m_coord->IndexGraduationType = widgets::eIndexGraduationType::eFixGraduation;
        m_coord->m_refLine = it->m_refLine;
    } else {
        m_coord->IndexGraduationType = widgets::eIndexGraduationType::eFixCount;
        m_coord->SetLineCount(std::max(1, it->m_LineCount));
        if (FIndexType == kSARKind)
            m_coord->m_refLine = FixCountRefLines(m_vc.YAxisLen(), it->m_LineCount);
        else
            m_coord->m_refLine = it->m_refLine;
    }
    // Given reference lines decide the count, overriding the one set above: a count of 4 with 5
    // reference lines gives 5.
    if (!m_coord->m_refLine.empty())
        m_coord->SetLineCount(static_cast<int>(m_coord->m_refLine.size()));
    if (it->m_bShowZeroRefLine) {
        // Dotted, every other pixel set: one-pixel segments in one call (a
        // dash pattern would restart with each rectangle the background is
        // painted in).
        const int y = RowOf(m_vc, 0);
        // Each dot is a segment from x to x + 1. For a window from 0 to 6 the loop takes x = 1, 3,
        // 5, which gives six points and, below, three counts of 2.
        std::vector<gfx::Point> dots;
        for (int x = m_vc.WindowXMin() + 1; x < m_vc.WindowXMax(); x += 2) {
            dots.push_back({x, y});
            dots.push_back({x + 1, y});
        }
        const std::vector<int> counts(dots.size() / 2, 2);
        gfx::ScopedPen pen(dc, gfx::Pen::solid(Scheme("HQC_PRICEDOWN")));
        dc.polyPolyline(dots, counts);
    }
    // Filled before the axis and lines, so that they stay visible on top of it.
    if (HasPaneFocus())
        dc.fillRect(GetFocusRect(), gfx::Brush::solid(Scheme("HQC_AREASTATBG")));
    m_coord->Draw(dc);
    // The lines, clipped to the plot.
    dc.intersectClipRect(m_rcGlyph);
    for (int i = 0; i < it->m_lineMgr.LineCount(); ++i)
        if (widgets::TIndexKLine* l = it->Line(i); l && l->Visible)
            l->Draw(dc);
    if (m_userLines)
        m_userLines->Paint(dc);
    m_lstKLineAddin.ForEach([&](TKLineAddin& a) { a.PaintBkgnd(dc, rcRect, rcInvalidate); });
    dc.restoreState(saved);
    // Cleared after the lines have been drawn, as this paint has served the request.
    m_bInvalidateKLine = false;
    FinishBkgndWithInfoStrip(dc);
}

// A plot offset of 20 gives a strip of 20 rows; one of 10 is raised to 16. Without an item the
// strip still has its 16 rows.
gfx::Rect TGPKLineIndex::InfoStripRect() const {
    const widgets::TIndexItem* it = Item();
    const int rows = m_nTopOffset >= 0 ? m_nTopOffset : it ? it->HighestTopOffest : 0;
    // At least the title font's rows below its two-pixel margin.
    return {m_rcGlyph.left, m_rcGlyph.top, m_rcGlyph.right, m_rcGlyph.top + std::max(rows, 16)};
}

// Draws the pieces from left to right, each in its own colour. It uses the same conditions as
// PaintBkgnd, so a pane without bars shows no title.
void TGPKLineIndex::DrawInfoStrip(gfx::Canvas& dc) {
    TGPKLine* price = PricePane();
    if (!Item() || !price || price->KLineData().empty() || !m_src)
        return;
    const gfx::CanvasState saved = dc.saveState();
    dc.intersectClipRect(InfoStripRect());
    // Set before the loop because the widths measured there depend on it. When the font isn't
    // found the canvas keeps its current one.
    if (const gfx::Font* f = widgets::TGdiMgr::GetInstance().GetFont(m_nTitleFont))
        dc.setFont(*f);
    dc.setBkMode(gfx::BkMode::Transparent);
    int x = m_rcGlyph.left + 2;
    for (const TTitlePiece& piece : m_title) {
        // A scheme key takes precedence; a piece without one brings its own colour.
        dc.setTextColor(piece.Scheme.empty() ? piece.Colour : Scheme(piece.Scheme.c_str()));
        dc.textOut(x, m_rcGlyph.top + 2, piece.Text);
        // The next piece starts where this one ends, so spacing between pieces has to be part of
        // their text.
        x += dc.textExtent(piece.Text).cx;
    }
    dc.restoreState(saved);
}

}  // namespace quotes::charts
