/*
 * Decides what chart edit dialogs accept and show, with no window involved. The functions keep no
 * state: lists, grid rows and axes belong to the caller and are changed in place, while refusals
 * come back as a result value or, for the axis grid, through a message callback. Rounding,
 * character cuts and date parsing come from the chart's shared helpers.
 */
#include "Components/tzmchart/uZrChartDlgRules.h"

#include <algorithm>
#include <charconv>
#include <functional>

namespace tzmchart {

gfx::Size WaterPreviewSize(int width, int height) {
    // One factor shrinks both sides so the shape is kept up to rounding: 400 x 100 becomes 360 x
    // 90, then 324 x 81. A size already within the limits is returned unchanged.
    while (width > 350 || height > 150) {
        width = Round(width * 0.9);
        height = Round(height * 0.9);
    }
    return {width, height};
}

TNameCheck CheckSeriesName(const std::vector<std::string>& names, int index, const std::string& name) {
    if (name.empty())
        return TNameCheck::Empty;
    // The series' own entry is skipped, so keeping its present name is accepted. An index outside
    // the list, such as -1, compares against every name.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (int(i) != index && names[i] == name)
            return TNameCheck::Repeat;
    return TNameCheck::Ok;
}

std::string SeriesNameMessage(TNameCheck check, TLanguage language) {
    const bool en = language == TLanguage::English;
    switch (check) {
        case TNameCheck::Empty:
            return en ? "The Series Name Can't Be Null" : "曲线名称不得为空";
        case TNameCheck::Repeat:
            return en ? "The Series Name Can't Be Repeat" : "曲线名称不得重复";
        default:
            return {};
    }
}

std::string CutSeriesTitle(const std::string& title) { return Utf8Left(title, 30); }

bool AddNullDate(std::vector<std::string>& list, const std::string& mmdd) {
    if (std::find(list.begin(), list.end(), mmdd) != list.end())
        return false;
    list.push_back(mmdd);
    return true;
}

bool EditNullDate(std::vector<std::string>& list, int index, const std::string& mmdd) {
    // The search includes the entry being edited, so saving it with its text unchanged also
    // returns false.
    if (index < 0 || index >= int(list.size()) || std::find(list.begin(), list.end(), mmdd) != list.end())
        return false;
    list[std::size_t(index)] = mmdd;
    return true;
}

double NullDateToDate(const std::string& mmdd) { return DashDateToDate("2009-" + mmdd); }

namespace {

// A whole text read as a number.
bool readNumber(const std::string& s, double& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    while (b < e && *b == ' ')
        ++b;
    while (e > b && e[-1] == ' ')
        --e;
    if (b == e)
        return false;
    const auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e;
}

}  // namespace

void ApplyAxisGrid(std::array<TAxisGridRow, 6>& rows, std::array<std::array<TAxisLeft, 3>, 2>& axes, TLanguage language,
                   const std::function<void(const std::string&)>& say) {
    const bool en = language == TLanguage::English;
    for (int i = 0; i < 6; ++i) {
        TAxisGridRow& row = rows[std::size_t(i)];
        // Row i: (i mod 2) is the side, (i div 2) the image position.
        TAxisLeft& a = axes[std::size_t(i % 2)][std::size_t(i / 2)];
        a.Log = row.Log;
        a.UnitStr = row.Unit;
        a.AutoBound = row.Auto;
        // Work on copies: an empty text keeps the axis's present bound, and a failed read cannot
        // leave a half-parsed value in the axis. Log, unit and auto above are stored even when a
        // bound is refused.
        double mn = a.Miny, mx = a.Maxy;
        const bool minOk = row.Min.empty() || readNumber(row.Min, mn);
        const bool maxOk = row.Max.empty() || readNumber(row.Max, mx);
        // One bad text holds back both bounds, and if both are bad only the minimum is named.
        if (!minOk || !maxOk) {
            // This row keeps its bounds; the rows after it still apply.
            if (say)
                say("'" + (!minOk ? row.Min : row.Max) + "' is not a valid floating point value");
        } else {
            a.Miny = mn;
            a.Maxy = mx;
        }
        row.EditsEnabled = !row.Auto;
        // Checks the bounds the axis now holds, so rows that kept their old ones are tested too.
        // The negated comparison also catches equal bounds. Automatic rows are exempt.
        if (!row.Auto && !(a.Maxy > a.Miny) && say)
            say(en ? "The Bound Data Is Not Correct" : "边界数据不合法");
    }
}

TLeftAxisControls LeftAxisControls(int numberStyle, bool log, bool autoStep) {
    TLeftAxisControls c;
    c.DecimalVisible = numberStyle == 1 || numberStyle == 2;
    c.KiloBitVisible = numberStyle == 1;
    c.StepEnabled = !log && !autoStep;
    return c;
}

TSeriesPanels SeriesPanels(int item, bool hbar, bool percentPanel, bool useTemplate, int lineWidth) {
    TSeriesPanels p;
    // The panel set shared by horizontal-bar mode, where the item is ignored, and by items 2, 3, 4
    // and 7.
    auto bars = [&p] { p.LineWidth = p.LineColor = p.AreaStyle = p.AreaColor = true; };
    if (hbar) {
        bars();
    } else {
        switch (item) {
            case 0:
                p.PointStyle = p.LineColor = true;
                break;
            case 1:
                p.LineWidth = p.LineColor = p.LineStyle = p.ShowPoint = p.PointStyle = true;
                break;
            case 2:
            case 3:
            case 4:
            case 7:
                bars();
                break;
            case 5:
                p.Percent = percentPanel;
                break;
            case 6:
                p.LineWidth = p.LineColor = p.LineStyle = p.PointStyle = true;
                break;
            default:
                break;
        }
    }
    p.StylePanel = !useTemplate;
    // Runs after the switch and so has the last word over the LineStyle set there: width 1 shows
    // it and width 2 hides it, for every item.
    p.LineStyle = lineWidth < 2;
    return p;
}

}  // namespace tzmchart
