#include "quotes/charts/ContainerLogic.h"

#include "quotes/charts/IndexPixelData.h"
#include "quotes/charts/KLineCycleLogic.h"
#include "widgets/chart/PixelMath.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace quotes::charts {

using widgets::pixel::RoundHalfEven;
using widgets::pixel::Trunc;

bool StackPanes(std::vector<TStackedPane>& panes, int top, int height) {
    long long H = 0;
    int visible = 0;
    for (const TStackedPane& p : panes)
        if (p.Visible) {
            H += p.InitialHeight;
            ++visible;
        }
    if (visible == 1) {
        for (TStackedPane& p : panes)
            if (p.Visible) {
                p.Top = top;
                p.Height = height;
            }
        return true;
    }
    if (H <= 0)
        return false;
    int lastVisible = -1;
    for (int i = 0; i < static_cast<int>(panes.size()); ++i)
        if (panes[static_cast<std::size_t>(i)].Visible)
            lastVisible = i;
    const int bottom = top + height;
    int y = top;
    for (int i = 0; i < static_cast<int>(panes.size()); ++i) {
        TStackedPane& p = panes[static_cast<std::size_t>(i)];
        if (!p.Visible) {
            p.InitialHeight = std::max(1, RoundHalfEven(double(height) * p.InitialHeight / double(H)));
            p.Top = y;
            p.Height = 0;
            continue;
        }
        const int h =
            i == lastVisible ? bottom - y : std::max(1, RoundHalfEven(double(p.InitialHeight) / double(H) * height));
        p.Top = y;
        p.Height = h;
        p.InitialHeight = std::max(1, h);
        y += h;
    }
    return true;
}

std::uint32_t DefaultIndexFocus(const std::vector<TIndexPaneInfo>& panes, std::uint32_t current) {
    for (const TIndexPaneInfo& p : panes)
        if (p.Visible && p.ID == current)
            return current;
    for (const TIndexPaneInfo& p : panes)
        if (p.Visible && !IsVolumeKind(p.IndexType))
            return p.ID;
    return current;
}

namespace {

// Weekdays of dates, a calendar conversion a month (day bars come month by
// month) rather than one a bar.
class TWeekdays {
public:
    // Sunday 1 .. Saturday 7; 0 for a date that does not exist.
    int Of(int date) {
        // yyyymm: the year and the month both follow from it.
        const int month = date / 100;
        if (!m_known || month != m_month) {
            using namespace std::chrono;
            const year_month ym{year{date / 10000}, std::chrono::month{static_cast<unsigned>(date / 100 % 100)}};
            m_known = true;
            m_month = month;
            m_days = ym.ok() ? static_cast<unsigned>((ym / last).day()) : 0;
            m_first = ym.ok() ? weekday{sys_days{ym / 1}}.c_encoding() : 0;
        }
        const int day = date % 100;
        if (day < 1 || static_cast<unsigned>(day) > m_days)
            return 0;
        return static_cast<int>((m_first + static_cast<unsigned>(day) - 1) % 7) + 1;
    }

private:
    bool m_known = false;
    int m_month = 0;
    unsigned m_days = 0;   // in the month; 0 when it does not exist
    unsigned m_first = 0;  // weekday of its first day, Sunday 0
};

std::string TwoDigits(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", std::abs(v) % 100);
    return buf;
}

}  // namespace

std::vector<TAxisMark> DayAxisMarks(const std::vector<TAxisBar>& bars, int minSpacing, bool withWeekTicks) {
    std::vector<TAxisMark> marks;
    int lastLabel = -minSpacing;
    int lastTick = -5;
    int prevMonth = -1;
    int prevWeekday = 0;
    TWeekdays weekdays;
    for (const TAxisBar& b : bars) {
        const int month = b.Date / 100 % 100;
        if (month != prevMonth && (month == 1 || b.X > lastLabel + minSpacing)) {
            // A year's first label always shows; the month label it would
            // overlap gives way (the two once ran into each other, "24.1225.01").
            if (b.X <= lastLabel + minSpacing)
                for (auto m = marks.rbegin(); m != marks.rend(); ++m)
                    if (!m->Text.empty()) {
                        if (m->X == lastLabel && m->Text.substr(3) != "01")
                            marks.erase(std::next(m).base());
                        break;
                    }
            marks.push_back({b.X, TwoDigits(b.Date / 10000) + "." + TwoDigits(month)});
            lastLabel = b.X;
        }
        prevMonth = month;
        // The weekday (a calendar conversion per bar) only for the ticks.
        if (!withWeekTicks)
            continue;
        const int wd = weekdays.Of(b.Date);
        if (wd != 0 && wd < prevWeekday && b.X > lastTick + 5) {
            marks.push_back({b.X, {}});
            lastTick = b.X;
        }
        prevWeekday = wd;
    }
    return marks;
}

std::vector<TAxisMark> MinuteAxisMarks(const std::vector<TAxisBar>& bars, int minSpacing) {
    std::vector<TAxisMark> marks;
    int lastLabel = -minSpacing;
    int prevHour = -1;
    int prevDate = 0;
    for (const TAxisBar& b : bars) {
        const int hour = b.Time / 10000;
        if (hour != prevHour && (b.Date != prevDate || std::abs(hour - prevHour) > 1) && b.X > lastLabel + minSpacing) {
            char buf[48];
            std::snprintf(buf, sizeof buf, "%d.%d %02d:%02d", b.Date / 100 % 100, b.Date % 100, hour,
                          b.Time / 100 % 100);
            marks.push_back({b.X, buf});
            lastLabel = b.X;
        }
        prevHour = hour;
        prevDate = b.Date;
    }
    return marks;
}

void TBottomTrackDrag::OnBottomTrackStart(const TKLineCycleLogic& logic) {
    m_nStartTrackXOrg = static_cast<int>(std::lround(logic.XOrg()));
    // A new drag starts afresh: a step kept from the last drag would stop
    // this one from scrolling until it passed that step.
    m_lastStep = 0;
}

bool TBottomTrackDrag::OnBottomTrackMove(TKLineCycleLogic& logic, int startX, int currentX) {
    const int pitch = logic.KLineWidth() + logic.KLineIndent();
    if (logic.CycleCount() == 0 || logic.KLineWidth() == 0 || pitch == 0)
        return false;
    const int n = Trunc(double(currentX - startX) / pitch);
    if (std::abs(n) < 1 || n == m_lastStep)
        return false;
    m_lastStep = n;
    return logic.SetKLineNewOrg(n + m_nStartTrackXOrg);
}

}  // namespace quotes::charts
