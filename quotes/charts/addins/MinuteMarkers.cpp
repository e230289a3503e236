/*
 * Puts two kinds of markers on a minute chart: buttons built from a downloaded answer and pictures
 * built from the research manager's report list. A code change refreshes both; the download's
 * answer is posted back through the frame's message target, where it replaces the buttons. Data
 * updates repeat the download and a frame timer rereads the reports. Positions are kept as times
 * or cycles and become pixels when the chart paints, so they follow its current scale. The job
 * token and the weak handle keep a late answer away from newer state or a destroyed object.
 */
#include "quotes/charts/addins/MinuteMarkers.h"
#include "platform/text/Text.h"
#include "quotes/charts/addins/OrvaneData.h"

#include "quotes/charts/addins/UDataCycleMapping.h"
#include "quotes/charts/addins/UKLineOrvaneAddins.h"
#include "quotes/charts/minute/UGPMinute.h"
#include "widgets/UGdiMgr.h"
#include "widgets/pageframe/GraphicsFrameEx.h"
#include "widgets/uColorMgrEx.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace quotes::charts::addins {

namespace {

// The picture size of the research markers.
constexpr int kPictureSize = 16;

// Rounds to whole seconds before splitting, so a fraction a hair below a minute does not print the
// minute before. A fraction of 0.4 gives 34560 s, hence "09:36"; one that rounds up to 86400 s
// wraps to "00:00" through % 24.
std::string TimeText(double dt) {
    const long secs = std::lround((dt - std::floor(dt)) * 86400.0);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02ld:%02ld", secs / 3600 % 24, secs / 60 % 60);
    return buf;
}

}  // namespace

// Change 2 has no case and gives -1 like any unknown value, which makes BuildOrvaneMarkers skip
// the report. The input -1 is a real change and becomes 2, so a negative result can only mean "no
// picture".
int OrvaneTypeToFlag(int change) {
    switch (change) {
        case -1:
            return 2;
        case 0:
            return 0;
        case 1:
            return 1;
        case 3:
            return 3;
        default:
            return -1;
    }
}

// The result depends on order outside the listed pairs: 1 then 3 stays 1, while 3 then 1 stays 3.
// Once 4 is reached it stays, so 1, 2, 1 ends as 4.
int MergeOrvaneFlag(int current, int added) {
    if (current == 0)
        return added;
    if ((current == 1 && added == 2) || (current == 2 && added == 1))
        return 4;
    return current;
}

std::vector<TZrOrvaneInfo> BuildOrvaneMarkers(const std::vector<TZrOrvaneReportItem>& reports,
                                              const std::function<int(const std::string&)>& timeTextToCycle) {
    std::vector<TZrOrvaneInfo> out;
    for (const TZrOrvaneReportItem& r : reports) {
        const int flag = OrvaneTypeToFlag(r.FRPAChange);
        if (flag < 0 || r.FRPTime.size() < 4)
            continue;  // no picture for the type, or no time
        // Only the first four characters count: "0935" and "093520" both become "09:35".
        const int p = timeTextToCycle(r.FRPTime.substr(0, 2) + ":" + r.FRPTime.substr(2, 2));
        const std::string tip = r.FRPWriter + ":" + r.FRPTitle;
        // Compares the mapped cycle, not the time text, so different times that fall on one point
        // share a marker. Reports with changes 1 and -1 there give flag 1, then 4, and a tip of
        // two parts in report order.
        auto it = std::find_if(out.begin(), out.end(), [p](const TZrOrvaneInfo& o) { return o.FCycle == p; });
        if (it != out.end()) {
            it->FFlag = MergeOrvaneFlag(it->FFlag, flag);
            it->FTip += "\r" + tip;
        } else {
            out.push_back({flag, {}, p, tip});
        }
    }
    return out;
}

// Starting from lastAsked 0, minute 3 is refused, 5 is accepted and stored, a further update in
// minute 5 is refused, and 10 is accepted. The strict comparison is what limits several updates
// within one minute to a single request.
bool InfoMineRefreshDue(int& lastAsked, int lastMinute) {
    if (lastAsked == -1 || lastMinute % 5 != 0 || lastMinute <= lastAsked)
        return false;
    lastAsked = lastMinute;
    return true;
}

TMinuteMarkers::TMinuteMarkers(TGPMinute& chart) : m_chart(chart) {}

// The chart must still be alive here, since its frame and control list are used. The weak handle
// goes first, so answers already posted find no target; the buttons must go too because their
// click handlers hold this object's raw pointer.
TMinuteMarkers::~TMinuteMarkers() {
    FThread.check();
    m_weak.invalidate();
    StopOrvaneTimer();
    AbortDownload();
    ClearInfoMineButtons();
}

void TMinuteMarkers::ClearInfoMineButtons() {
    // Works on a copy of the control list, so the loop stays valid if deleting a control changes
    // the chart's own list. The raw pointers in m_lstBtns dangle after the loop and are dropped
    // with it.
    const std::vector<widgets::TGPVirtualControl*> controls = m_chart.Controls();
    for (widgets::TGPVirtualControl* c : controls)
        if (IsInfoMineButton(c))
            delete c;
    m_lstBtns.clear();
}

void TMinuteMarkers::AbortDownload() {
    if (m_job.Job == 0)
        return;
    ForgetInfoMineDownload(m_job);
    if (m_comm && m_comm->IsJobBlocked(m_job.Job))
        m_comm->Abort(m_job.Job);
    m_job = {};
}

void TMinuteMarkers::OnChangeCode() {
    // -1 means no successful answer yet for this code. It keeps OnDataUpdate from asking until
    // OnInfoMineDownloaded sets it to 0.
    m_nLastInfoMineUpdateTime = -1;
    RefreshOrvaneData();
    RequestInfoMine();
}

void TMinuteMarkers::OnDataUpdate() {
    IMinuteDataSource* src = m_chart.Source();
    if (!src || m_nLastInfoMineUpdateTime == -1)
        return;
    const int n = src->RealTimeLength();
    if (n <= 0)
        return;
    // The minute of the hour of the day's last point.
    const std::string last = m_chart.CycleToTimeText(n - 1);
    const auto colon = last.find(':');
    if (colon == std::string::npos)
        return;
    // "10:35" yields 35. Text that does not parse yields 0, which is refused because the last
    // asked minute is at least 0 here.
    if (InfoMineRefreshDue(m_nLastInfoMineUpdateTime,
                           platform::text::parseInt32(last.substr(colon + 1, 2)).value_or(0)))
        RequestInfoMine();
}

void TMinuteMarkers::RequestInfoMine() {
    FThread.check();
    // Stars go before the checks, so none remain when a missing frame, source or code ends the
    // request early.
    ClearInfoMineButtons();
    auto* f = dynamic_cast<widgets::TGraphicsFrameEx*>(m_chart.ParentFrame());
    IMinuteDataSource* src = m_chart.Source();
    m_comm = f ? f->GetHttpComm() : nullptr;
    if (!m_comm || !src || src->SecurityID().empty())
        return;
    AbortDownload();
    // Resolved once and then kept, an empty host included; a server given through SetMineServer
    // earlier is used instead.
    if (!m_server)
        m_server = ResolveMineServer();
    if (m_server->Host.empty())
        return;  // no info-mine server in this session
    // The callbacks capture copies and a weak reference, not this object: the reader runs on the
    // download's worker, and the markers may be gone when the answer is posted.
    const std::size_t maxUnpacked = m_settings.MaxUnpacked;
    platform::MsgTarget::Handle target = f->Messages().handle();
    platform::WeakRef<TMinuteMarkers> self = m_weak.ref();
    m_job = StartInfoMineDownload(
        *m_comm, *m_server, RealMinePath(src->SecurityID()), m_settings.ListTimeoutSeconds,
        [maxUnpacked](bool ok, std::string_view body, const std::string&) {
            return ok && !body.empty() ? ReadInfoMineAnswer(body, maxUnpacked, true) : TInfoMineAnswer{};
        },
        [target, self](std::uint64_t token, bool ok, TInfoMineAnswer answer, std::string) {
            target.post(self, [token, ok, a = std::move(answer)](TMinuteMarkers& m) mutable {
                m.OnInfoMineDownloaded(token, ok, std::move(a));
            });
        });
}

void TMinuteMarkers::OnInfoMineDownloaded(std::uint64_t token, bool ok, TInfoMineAnswer answer) {
    FThread.check();
    // The answer of a job that was replaced or abandoned is dropped.
    if (token != m_job.Token)
        return;
    // Cleared before the result is tested, so Downloading() turns false after a failed job as
    // well.
    m_job = {};
    if (!ok)
        return;
    // Stays locked while buttons are deleted and created. An early return added below would have
    // to unlock the list first.
    m_chart.SetLockVirtualControlList(true);
    ClearInfoMineButtons();
    if (answer.Unpacked) {
        if (answer.HadDocument)
            m_lstInfoMine = std::move(answer.Mines);
        const gfx::Font* font = widgets::TGdiMgr::GetInstance().GetFont(19);
        const gfx::Color* up = m_chart.ColorMgr() ? m_chart.ColorMgr()->colorSlot("HQC_PRICEUP") : nullptr;
        for (const TInfoMineStar& s : answer.Stars) {
            auto* b = new TGPInfoMineButton(&m_chart);
            // Hidden until RepositionButtons gives it a rectangle; before that it has no place on
            // the axis.
            b->SetVisible(false);
            b->SetDate(s.Date);
            b->SetTooltip(s.Tooltip);
            b->SetGUID(s.GUID);
            if (up)
                b->SetTextColor(*up);
            if (font)
                b->SetDefFont(*font);
            // Reads the list, server and settings at the click, not at creation. The captured
            // pointers hold because ClearInfoMineButtons deletes the buttons before the markers
            // end.
            b->Clicked = [this, b](widgets::TGPVirtualControl*, gfx::Point) {
                if (!InfoMineWindowOpener())
                    return;
                TInfoMineWindowArgs args;
                args.List = m_lstInfoMine;  // the window's own copy
                args.CurGUID = b->GUID();
                args.RealTimeMine = true;
                args.Comm = m_comm;
                args.Server = m_server.value_or(TMineServer{});
                args.Settings = m_settings;
                InfoMineWindowOpener()(std::move(args));
            };
            m_lstBtns.push_back(b);
        }
        // A broken list leaves its stars unplaced.
        if (!answer.ParseError)
            RepositionButtons();
    }
    // Opens the periodic refresh after the first successful answer; a minute already stored by
    // OnDataUpdate is kept.
    if (m_nLastInfoMineUpdateTime == -1)
        m_nLastInfoMineUpdateTime = 0;
    m_chart.SetLockVirtualControlList(false);
    m_chart.Invalidate(false);
}

// Turns picture numbers back into the change numbering GetFlagGlyph takes: a change of -1 became
// picture 2 and is -1 again here. Picture 0 and unknown ones share the default.
TFlagGlyph OrvanePictureGlyph(int picture) {
    switch (picture) {
        case 1:
            return GetFlagGlyph(1);
        case 2:
            return GetFlagGlyph(-1);
        case 3:
            return GetFlagGlyph(3);
        case 4:
            return {"◆", "HQC_ORVANE_LIGHT_BLUE"};
        default:
            return GetFlagGlyph(0);
    }
}

int TMinuteMarkers::CycleX(int cycle) const {
    const TMinuteScaleResult& s = m_chart.Scale();
    return s.Days.empty() ? 0 : s.Days.front().vcMinute.Logic2Window({static_cast<double>(cycle), 0}).x;
}

void TMinuteMarkers::RepositionButtons() {
    const TMinuteScaleResult& s = m_chart.Scale();
    if (s.Days.empty())
        return;
    const int bottom = s.Days.front().vcMinute.WindowYMax();
    for (TGPInfoMineButton* b : m_lstBtns) {
        const int x = CycleX(m_chart.TimeTextToCycle(TimeText(b->Date())));
        // A 10 by 10 box centred on the point, 2 below the price area: x 200 and bottom 300 give
        // 195 to 205 and 302 to 312.
        b->SetRect({x - 5, bottom + 2, x + 5, bottom + 12});
        b->SetVisible(true);
    }
}

void TMinuteMarkers::RefreshOrvaneData() {
    FThread.check();
    m_orvanes.clear();
    IMinuteDataSource* src = m_chart.Source();
    // A missing manager is looked up again on each call, timer ticks included, so one registered
    // later is still found; once found it is kept.
    if (!m_orvane)
        m_orvane = FrameOrvaneManager(m_chart.ParentFrame());
    if (!m_orvane || !src || m_chart.ScaleCount() == 0 || src->SecurityID().empty())
        return;
    m_orvanes = BuildOrvaneMarkers(m_orvane->GetOrvaneListData(kOrvaneQuoteTimeReports, src->SecurityID()),
                                   [this](const std::string& t) { return m_chart.TimeTextToCycle(t); });
}

void TMinuteMarkers::Paint(gfx::Canvas& dc) {
    if (!m_lstBtns.empty())
        RepositionButtons();
    const TMinuteScaleResult& s = m_chart.Scale();
    if (s.Days.empty() || m_orvanes.empty())
        return;
    const int bottom = s.Days.front().vcMinute.WindowYMax();
    const gfx::BkMode oldMode = dc.setBkMode(gfx::BkMode::Transparent);
    for (TZrOrvaneInfo& o : m_orvanes) {
        const int x = CycleX(o.FCycle) - kPictureSize / 2;
        // Stored for ShowOrvaneTip, which hit-tests these rectangles, so a marker has a tip area
        // only after a paint. Cycle x 100 and bottom 300 give 92 to 108 and 284 to 300.
        o.FRect = {x, bottom - kPictureSize, x + kPictureSize, bottom};
        // The research image list is the research view's; the K-line's
        // rating glyphs stand for its pictures here.
        const TFlagGlyph g = OrvanePictureGlyph(o.FFlag);
        const gfx::Color* c = m_chart.ColorMgr() ? m_chart.ColorMgr()->colorSlot(g.ColorKey) : nullptr;
        dc.setTextColor(c ? *c : 0x00FFFF);
        const gfx::Size sz = dc.textExtent(g.Caption);
        dc.textOut(o.FRect.left + (kPictureSize - sz.cx) / 2, o.FRect.top + (kPictureSize - sz.cy) / 2, g.Caption);
    }
    dc.setBkMode(oldMode);
}

void TMinuteMarkers::OnChangeVisible(bool visible) {
    if (!visible) {
        StopOrvaneTimer();
        return;
    }
    widgets::TGraphicsFrame* frame = m_chart.ParentFrame();
    // A timer id of 0 means none is running; the test keeps a repeated "visible" from starting a
    // second one.
    if (m_nOrvaneTimer != 0 || !frame)
        return;
    // The frame calls back while the markers live: they kill it first.
    m_nOrvaneTimer = frame->SetWidgetTimer(&m_chart, kOrvaneRefreshMs, [this] { OnTimerOrvane(); });
}

void TMinuteMarkers::StopOrvaneTimer() {
    if (m_nOrvaneTimer == 0)
        return;
    if (widgets::TGraphicsFrame* frame = m_chart.ParentFrame())
        frame->KillWidgetTimer(&m_chart, m_nOrvaneTimer);
    // Reset even without a frame, so that a later OnChangeVisible(true) can start a timer again.
    m_nOrvaneTimer = 0;
}

void TMinuteMarkers::OnTimerOrvane() {
    FThread.check();
    // Rebuilds the markers with empty rectangles; the repaint requested below fills them in again.
    RefreshOrvaneData();
    m_chart.SetHasPaintedBkgnd(false);
    m_chart.Invalidate(false);
}

void TMinuteMarkers::OnMouseMove(int x, int y) { ShowOrvaneTip({x, y}); }

void TMinuteMarkers::ShowOrvaneTip(gfx::Point pt) {
    widgets::TGraphicsFrame* frame = m_chart.ParentFrame();
    if (!frame)
        return;
    // The first marker containing the point wins, in the order the reports produced them.
    for (const TZrOrvaneInfo& o : m_orvanes)
        if (o.FRect.contains(pt)) {
            frame->SetChildManagedMouse(true);
            frame->SetScreenCursor(widgets::TCursor::crHandPoint);
            frame->SetHintText(o.FTip);
            frame->SetShowHint(true);
            m_bShowTip = true;
            return;
        }
    // Cursor and hint are reset only if a marker set them, so moves elsewhere on the chart do not
    // disturb what others have put there.
    if (!m_bShowTip)
        return;
    frame->SetScreenCursor(widgets::TCursor::crDefault);
    frame->SetChildManagedMouse(false);
    frame->SetShowHint(false);
    m_bShowTip = false;
}

void registerMinuteMarkers() {
    // The markers keep a reference to the chart, so whoever owns the returned object must destroy
    // it before the chart.
    MinuteMarkersFactory() = [](TGPMinute& chart) -> std::unique_ptr<IMinuteMarkers> {
        return std::make_unique<TMinuteMarkers>(chart);
    };
}

}  // namespace quotes::charts::addins
