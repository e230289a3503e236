/*
 * Computes what the price pane needs to answer the mouse and keys, from plain numbers and records
 * handed in by the caller. The bar searches return indices into the x positions they were given,
 * not absolute bars. A band drag is a chain: BandEdgeAt picks the edge, then each DragBandEdge
 * result is the input of the next move. The menu builders only describe items and check marks; the
 * chosen command has to be acted on by the caller, and FindMenuItem looks an item up by that same
 * number.
 */
#include "quotes/charts/KLineInteraction.h"

#include "quotes/charts/KLineInfoLine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace quotes::charts {

using widgets::TMenuItem;

namespace {

// The names start at Sunday because c_encoding counts Sunday as 0, so Friday is 5 and gives "五".
const char* WeekdayName(int yyyymmdd) {
    using namespace std::chrono;
    static const char* const names[] = {"日", "一", "二", "三", "四", "五", "六"};
    const year_month_day ymd{year{yyyymmdd / 10000}, month{static_cast<unsigned>(yyyymmdd / 100 % 100)},
                             day{static_cast<unsigned>(yyyymmdd % 100)}};
    // A date that does not exist, such as 0 or 20240230, must stop here: the conversion to
    // sys_days needs a valid date to give a meaningful weekday.
    if (!ymd.ok())
        return "";
    return names[weekday{sys_days{ymd}}.c_encoding()];
}

bool OneOf(std::string_view v, std::initializer_list<std::string_view> set) {
    return std::find(set.begin(), set.end(), v) != set.end();
}

TMenuItem Item(int tag, std::string caption, bool checked = false) {
    TMenuItem m;
    m.Command = tag;
    m.Caption = std::move(caption);
    m.Checked = checked;
    return m;
}

TMenuItem Separator() {
    TMenuItem m;
    m.Separator = true;
    return m;
}

}  // namespace

const char* const kAdjustHelpCaption = "任意复权说明";
const char* const kAdjustHelpText =
    "         按空格键可全部向后复权，再按一次全部向前复权，按第三次还原为不复权；点击K线上方的┍可从该时点向后复权，"
    "再点击一次从该时点向前复权，点第三次还原为不复权。";

// Splits the packed numbers by division: 20240105 gives 2024, 1 and 5, and 93000 gives "09:30"
// with the seconds dropped. An invalid date is still printed, with empty brackets for the weekday.
std::string KLineCycleDateText(int cycle, int yyyymmdd, int hhmmss) {
    char buf[64];
    const int y = yyyymmdd / 10000, m = yyyymmdd / 100 % 100, d = yyyymmdd % 100;
    // Codes 1124 to 1129 carry a time; any other code, known or not, gets the form with the year.
    if (cycle >= 1124 && cycle <= 1129)
        std::snprintf(buf, sizeof buf, "%d-%d %02d:%02d(%s)", m, d, hhmmss / 10000, hhmmss / 100 % 100,
                      WeekdayName(yyyymmdd));
    else
        std::snprintf(buf, sizeof buf, "%d-%d-%d(%s)", y, m, d, WeekdayName(yyyymmdd));
    return buf;
}

// Halves round away from zero: 60 bars give 7.5 and so 8. Fewer than 4 bars in view give a step of
// 0.
int CtrlTrackStep(int barsInView) { return static_cast<int>(std::lround(barsInView / 8.0)); }

std::optional<std::uint32_t> DblClickMessage(std::string_view v) {
    if (v == "default")
        return 2094;
    if (v == "minute")
        return 2044;
    if (v == "kline" || v == "kline2")
        return 2045;
    return std::nullopt;
}

std::uint32_t EnterMessage(bool AFreePad) { return AFreePad ? 2094 : 2047; }

// Bars on the edges do not count: x at 10, 20, 30 and 40 with a box from 10 to 40 gives indices 1
// and 2. No bars, or none inside, gives no result.
std::optional<TBoxBars> BarsStrictlyInBox(std::span<const int> xs, int left, int right) {
    const int n = static_cast<int>(xs.size());
    int b = 0;
    while (b < n && !(xs[static_cast<std::size_t>(b)] > left && xs[static_cast<std::size_t>(b)] < right))
        ++b;
    if (b == n)
        return std::nullopt;
    int e = b;
    while (e + 1 < n && xs[static_cast<std::size_t>(e) + 1] > left && xs[static_cast<std::size_t>(e) + 1] < right)
        ++e;
    return TBoxBars{b, e};
}

// With 4 bars boxed, 6 following bars are enough for a zoom to 10, while 5 give none. Boxes of 10
// or more never look at barsAfter.
std::optional<int> ZoomBoxCount(int boxed, int barsAfter) {
    if (boxed >= 10)
        return boxed;
    if (barsAfter >= 10 - boxed)
        return 10;
    return std::nullopt;
}

// The two searches test different sides of a bar. With half 3, a box from 10 to 30 and x at 5, 8,
// 15, 25, 32 and 35, the first hit is 8, since 8 + 3 = 11. The run then goes on to 32, since 32 -
// 3 = 29, and stops at 35, so the result is 1 to 4.
std::optional<TBoxBars> BarsOfRangeRect(std::span<const int> xs, int half, int left, int right) {
    const int n = static_cast<int>(xs.size());
    int b = 0;
    while (b < n && !(xs[static_cast<std::size_t>(b)] + half >= left && xs[static_cast<std::size_t>(b)] + half < right))
        ++b;
    if (b == n)
        return std::nullopt;
    int e = b;
    while (e + 1 < n && xs[static_cast<std::size_t>(e) + 1] - half >= left &&
           xs[static_cast<std::size_t>(e) + 1] - half <= right)
        ++e;
    return TBoxBars{b, e};
}

// Works on a copy and reads the old edges from `e`, so a swap can overwrite `r` in any order. With
// Side None the band comes back unchanged.
TBandEdges DragBandEdge(const TBandEdges& e, int bar) {
    TBandEdges r = e;
    using S = TBandEdges::TSide;
    if (e.Side == S::Left) {
        if (bar < e.End)
            r.Start = bar;
        else if (bar == e.End)
            r.Start = e.End - 1;
        else {
            // Dragging the left edge of 10 to 20 onto bar 25 gives 20 to 25 with the right edge
            // now held; bar 20 itself gives 19 to 20. Start thus stays below End.
            r.Start = e.End;
            r.End = bar;
            r.Side = S::Right;
        }
    } else if (e.Side == S::Right) {
        if (bar > e.Start)
            r.End = bar;
        else if (bar == e.Start)
            r.End = e.Start + 1;
        else {
            r.End = e.Start;
            r.Start = bar;
            r.Side = S::Left;
        }
    }
    return r;
}

// The start edge is tested first and wins where both are in reach: with edges at 100 and 104, a
// press at 103 takes the left one although the right one is nearer.
TBandEdges::TSide BandEdgeAt(double x, double startX, double endX) {
    if (std::fabs(x - (startX + 0.5)) <= 3)
        return TBandEdges::TSide::Left;
    if (std::fabs(x - (endX + 0.5)) <= 3)
        return TBandEdges::TSide::Right;
    return TBandEdges::TSide::None;
}

// Which items appear depends on exact matches of the market type, and the check marks come from
// the state alone. The result is a fresh menu, so a changed state needs a new call.
std::vector<TMenuItem> BuildKLineContextMenu(const TKLineMenuState& s) {
    const std::string_view mt = s.MarketType;
    std::vector<TMenuItem> m;
    TMenuItem sectors = Item(kTagUserSector, "加入自选股");
    // The third sector gets command 190002; subtracting the base gives back its index in
    // UserSectors.
    for (std::size_t i = 0; i < s.UserSectors.size(); ++i)
        sectors.Items.push_back(Item(kUserSectorCommandBase + static_cast<int>(i), s.UserSectors[i]));
    m.push_back(std::move(sectors));
    m.push_back(Separator());
    if (!OneOf(mt, {"CZ", "OL", "OF", "FX.FX", "FX.EX", "O", "MT", "SG", "T", "S.GI", "S.TW", "S.CSI", "S.00"}))
        m.push_back(Item(kTagRealtime, "实时行情"));
    m.push_back(Item(kTagF10, "个股资料"));
    if (!OneOf(mt, {"S.HI", "S.SH", "S.SZ", "S.ZL", "K.SH", "K.SZ", "Q.SZ", "Q.SH", "Z.SZ", "Z.SH", "D.SH", "D.SZ",
                    "G.SH", "G.SZ", "X", "XW"})) {
        m.push_back(Separator());
        // The adjustment tags follow the modes in order, so mode 0 checks tag 3, mode 1 tag 4 and
        // mode 2 tag 5. Renumbering either side would move the check mark.
        m.push_back(Item(kTagNoAdjust, "不复权", s.Authority + 3 == kTagNoAdjust));
        m.push_back(Item(kTagBackAdjust, "向后复权", s.Authority + 3 == kTagBackAdjust));
        m.push_back(Item(kTagForwardAdjust, "向前复权", s.Authority + 3 == kTagForwardAdjust));
        m.push_back(Item(kTagAnyAdjust, "任意复权"));
    }
    m.push_back(Separator());
    m.push_back(Item(kTagAreaStat, "区间统计"));
    if (!s.IsCustomizeMA) {
        TMenuItem ma = Item(kTagMAGroups, "均线组");
        for (int i = 0; i < 5; ++i)
            ma.Items.push_back(Item(101 + i, "均线组" + std::to_string(i + 1), s.ShowMA && s.MAGroup == i));
        ma.Items.push_back(Separator());
        ma.Items.push_back(Item(kTagHideMA, "隐藏均线", !s.ShowMA));
        ma.Items.push_back(Item(kTagMAConfig, "均线参数设置"));
        // The heading names the current choice. The five groups must stay the first items, since
        // MAGroup indexes them directly: 2 reads "均线组3". A group outside 0 to 4 keeps the plain
        // heading.
        if (!s.ShowMA)
            ma.Caption = "隐藏均线";
        else if (s.MAGroup >= 0 && s.MAGroup < 5)
            ma.Caption = ma.Items[static_cast<std::size_t>(s.MAGroup)].Caption;
        m.push_back(std::move(ma));
    }
    if (!OneOf(mt, {"S.HI", "S.SH", "S.SZ", "S.ZL"}))
        m.push_back(Item(kTagSuspension, "显示停牌", s.Suspention));
    if (mt != "OF")
        m.push_back(Item(kTagVolume, "显示成交量", s.ShowVolume));
    if (!OneOf(mt, {"OF", "CZ", "OL", "FX.FX", "FX.EX", "O", "MT", "SG", "T", "S.GI", "S.TW", "S.CSI", "S.00", "S.HI",
                    "S.SH", "S.SZ", "S.ZL"}))
        m.push_back(Item(kTagChip, "显示筹码", s.ShowChip));
    TMenuItem type = Item(kTagKLineType, "K线主图类型");
    const char* const types[] = {"蜡烛线", "美国线", "走势线"};
    for (int i = 0; i < 3; ++i)
        type.Items.push_back(Item(201 + i, types[i], s.KLineType == i));
    m.push_back(std::move(type));
    TMenuItem coord = Item(kTagKLineCoord, "K线主图坐标");
    const char* const coords[] = {"普通坐标", "百分比坐标", "百分比坐标2", "对数坐标", "整数坐标", "自动坐标"};
    // The same six kinds as in BuildCoordTypeMenu, but with commands 301 to 306 instead of 3 to 8,
    // so a command must be read according to the menu it came from.
    for (int i = 0; i < 6; ++i)
        coord.Items.push_back(Item(301 + i, coords[i], s.KLineCoord == i));
    m.push_back(std::move(coord));
    m.push_back(Item(kTagIncIndex, "增加指标"));
    m.push_back(Item(kTagDecIndex, "减少指标"));
    m.push_back(Item(kTagIndexConfig, "指标参数设置"));
    m.push_back(Item(kTagUserDraw, "绘图", s.UserDraw));
    m.push_back(Separator());
    TMenuItem cycle = Item(kTagCycle, CycleName(s.Cycle));
    for (int c = 1120; c <= 1123; ++c)
        cycle.Items.push_back(Item(c, CycleName(c), s.Cycle == c));
    // With minute cycles switched off, a current cycle of 1125 still names the heading, but no
    // item below it is checked.
    if (s.ShowMinuteCycle) {
        cycle.Items.push_back(Separator());
        for (int c = 1124; c <= 1128; ++c)
            cycle.Items.push_back(Item(c, CycleName(c), s.Cycle == c));
    }
    m.push_back(std::move(cycle));
    if (mt == "A.SH" || mt == "A.SZ") {
        m.push_back(Separator());
        m.push_back(Item(kTagYBHLD, "显示机构观点红绿灯", s.ShowYBHLD));
        m.push_back(Item(kTagTargetPrice, "显示目标价", s.ShowTargetPrice));
        m.push_back(Item(kTagInfoMine, "显示信息地雷", s.ShowInfoMine));
    }
    return m;
}

// The command is the kind plus 3, so kind 3 is checked on command 6. A kind outside 0 to 5 leaves
// all items unchecked.
std::vector<TMenuItem> BuildCoordTypeMenu(int coord) {
    const char* const names[] = {"普通坐标(&N)", "百分比坐标(&P)", "百分比坐标2(&2)",
                                 "对数坐标(&L)", "整数坐标(&R)",   "自动坐标(&A)"};
    std::vector<TMenuItem> m;
    for (int i = 0; i < 6; ++i)
        m.push_back(Item(3 + i, names[i], coord == i));
    return m;
}

std::vector<TMenuItem> BuildTrackBoxMenu() { return {Item(1, "放大(&I)"), Item(2, "区间统计(&S)")}; }

std::vector<TMenuItem> BuildUserLineMenu() { return {Item(9, "删除(&Delete)")}; }

// Searches depth first, an item before its submenu, and returns the first match. The pointer leads
// into the caller's menu and is valid only while that menu lives and its item lists are not
// changed.
const TMenuItem* FindMenuItem(const std::vector<TMenuItem>& menu, int tag) {
    for (const TMenuItem& m : menu) {
        // Separators have no command set by the builders, so they are passed over and cannot match
        // a tag by their default value.
        if (!m.Separator && m.Command == tag)
            return &m;
        if (const TMenuItem* sub = FindMenuItem(m.Items, tag))
            return sub;
    }
    return nullptr;
}

}  // namespace quotes::charts
