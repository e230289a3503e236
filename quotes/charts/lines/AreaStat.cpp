/*
 * Gathers the statistics of a run of K-line bars between two dates and paints them as a panel with
 * a close box. SetArea turns the dates into bar indexes, prepares item 110 for them and reads the
 * results as items 111 to 123, keeping each as a named text with a colour key. The title and the
 * painter find these entries by name, so the names stored there and the keys in the painter's
 * table must agree. The painting itself needs only a title and a list of items, not a TAreaStat.
 */
#include "quotes/charts/lines/AreaStat.h"

#include "core/format/ZrFormat.h"
#include "quotes/charts/KLineDataSource.h"

#include <cmath>

namespace quotes::charts::lines {

namespace {

constexpr std::int32_t kItemArea = 110;

// Splits the packed date by division: 20240315 gives 2024, then 202403 % 100 = 3, then 15, shown
// as "2024/03/15".
std::string DateText(std::int32_t yyyymmdd) {
    return core::format::Format("%.4d/%.2d/%.2d", {yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100});
}

// A result is a series of one value. An empty series counts as 0, so a missing result looks the
// same as zero.
double ItemValue(IKLineDataSource& src, std::int32_t item) {
    const auto s = src.Series(item);
    return s.empty() ? 0.0 : s[0];
}

}  // namespace

// 230 x 180 around the point; the height is the painter's ten rows of 18.
gfx::Rect AreaStatRectAt(gfx::Point pt) { return {pt.x - 115, pt.y - 90, pt.x + 115, pt.y + 90}; }

// pt is taken to lie inside rc, since only the left and bottom limits of the corner are tested.
bool InAreaStatCloseBox(const gfx::Rect& rc, gfx::Point pt) { return pt.x >= rc.right - 18 && pt.y < rc.top + 18; }

bool TAreaStatCloseBox::OnLButtonDown(const gfx::Rect& rc, gfx::Point pt) {
    m_bCliked = InAreaStatCloseBox(rc, pt);
    return m_bCliked;
}

// Hides only when press and release both hit the box. The press is forgotten either way, so a
// later release alone does nothing.
bool TAreaStatCloseBox::OnButtonUp(const gfx::Rect& rc, gfx::Point pt) {
    const bool hide = m_bCliked && InAreaStatCloseBox(rc, pt);
    m_bCliked = false;
    return hide;
}

std::string_view AreaStatCycleUnit(std::int32_t c) {
    switch (c) {
        case 1120:
            return "日";
        case 1121:
            return "周";
        case 1122:
            return "月";
        case 1123:
            return "年";
        case 1124:
            return "M1";
        case 1125:
            return "M5";
        case 1126:
            return "M15";
        case 1127:
            return "M30";
        case 1128:
            return "M60";
        default:
            return {};
    }
}

// SetArea passes 0 and the change, which makes this a test of the sign. Equal values, and NaN,
// fall through to yellow.
const char* TAreaStat::GetTextColorKey(double dOpenValue, double dCloseValue) {
    if (dCloseValue > dOpenValue)
        return kAreaRiseKey;
    if (dCloseValue < dOpenValue)
        return kAreaDropKey;
    return kAreaYellowKey;
}

// The pointer leads into the vector and ends with the next change to it, such as another SetArea.
const TGPShowItem* FindShowItem(const std::vector<TGPShowItem>& AItems, std::string_view AName) {
    for (const TGPShowItem& i : AItems)
        if (i.Name == AName)
            return &i;
    return nullptr;
}

const TGPShowItem* TAreaStat::Item(std::string_view name) const { return FindShowItem(m_items, name); }

bool TAreaStat::SetArea(IKLineDataSource& src, std::int32_t AStartDate, std::int32_t AEndDate, std::int32_t ACycleType,
                        const TColumnFormatter& format) {
    FCycleType = ACycleType;
    // Cleared before the checks, so a refused range leaves no old figures and an empty title. The
    // stored dates change only on success, which needs at least two bars.
    m_items.clear();
    const std::int32_t first = src.CycleByDate(AStartDate, true);
    const std::int32_t last = src.CycleByDate(AEndDate, false);
    if (first < 0 || last < 0 || first >= last)
        return false;
    FStartDate = AStartDate;
    FEndDate = AEndDate;
    src.Prepare(kItemArea, {static_cast<double>(first), static_cast<double>(last)});

    m_items.push_back({"stockcode", src.SecurityID(), {}});
    // These are the dates of the bars found, which may differ from the dates asked for.
    m_items.push_back({"startdate", DateText(src.BarDate(first)), {}});
    m_items.push_back({"enddate", DateText(src.BarDate(last)), {}});
    const char* change = GetTextColorKey(0, ItemValue(src, 117));
    struct Row {
        const char* name;
        std::int32_t item;
        const char* column;  // null: always the fallback
        const char* fallback;
        const char* color;
    };
    const Row rows[] = {
        {"open", 111, "TodayOpen", "%.2f", change},
        {"high", 112, "TodayHigh", "%.2f", change},
        {"low", 113, "TodayLow", "%.2f", change},
        {"close", 114, "NewPrice", "%.2f", change},
        {"volume", 115, "VolumeByHand", "%.0f", kAreaYellowKey},
        {"amount", 116, "TotalAmount", "%.2f", kAreaYellowKey},
        {"changerange", 117, "ChangeRangeByPercent", "%.2f%%", change},
        {"change", 118, "Change", "%.2f", change},
        {"fluc", 119, "FluctuationByPercent", "%.2f%%", kAreaRiseKey},
        {"avgprice", 120, "AveragePrice", "%.2f", change},
        {"changehand", 121, "ChangeHandRateByPercent", "%.2f%%", kAreaYellowKey},
        {"upline", 122, nullptr, "%.0f", kAreaRiseKey},
        {"downline", 123, nullptr, "%.0f", kAreaDropKey},
    };
    for (const Row& r : rows) {
        const double v = ItemValue(src, r.item);
        std::optional<std::string> text;
        // The formatter may be absent or return nothing; then the fallback pattern is used, where
        // 2.5 with "%.2f%%" gives "2.50%".
        if (r.column && format)
            text = format(r.column, v);
        m_items.push_back({r.name, text ? *text : core::format::Format(r.fallback, {v}), r.color});
    }
    // Adds the rising and falling bars, each rounded first: 7 and 5 give 12.
    const long long days = std::llround(ItemValue(src, 122)) + std::llround(ItemValue(src, 123));
    m_items.push_back({"daycount", std::to_string(days), {}});
    return true;
}

std::string TAreaStat::Title() const {
    const TGPShowItem* start = Item("startdate");
    const TGPShowItem* end = Item("enddate");
    const TGPShowItem* days = Item("daycount");
    if (!start || !end || !days)
        return {};
    return start->Value + "-" + end->Value + "  (" + days->Value + std::string(AreaStatCycleUnit(FCycleType)) + ")";
}

void PaintAreaStat(gfx::Canvas& dc, const gfx::Rect& rc, const TAreaStat& stat,
                   const std::function<gfx::Color(const char* key)>& colorOf, const gfx::Font* font) {
    PaintAreaStatPanel(dc, rc, stat.Title(), stat.Items(), colorOf, font);
}

void PaintAreaStatPanel(gfx::Canvas& dc, const gfx::Rect& rc, std::string_view title,
                        const std::vector<TGPShowItem>& items,
                        const std::function<gfx::Color(const char* key)>& colorOf, const gfx::Font* font) {
    // Font, pen, brush, background mode and text colour all change below, so the caller's state is
    // put back at the end.
    const gfx::CanvasState saved = dc.saveState();
    if (font)
        dc.setFont(*font);
    dc.setPen(gfx::Pen::solid(colorOf("HQC_BORDER")));
    dc.setBrush(gfx::Brush::solid(colorOf("HQC_BACKGD")));
    dc.rectangle(rc);
    dc.setBkMode(gfx::BkMode::Transparent);
    const int L = rc.left, T = rc.top, R = rc.right, B = rc.bottom;
    for (int i = 1; i <= 9; ++i) {
        dc.moveTo({L + 1, T + 18 * i});
        dc.lineTo({R - 1, T + 18 * i});
    }
    for (int x : {L + 45, L + 115, L + 160}) {
        dc.moveTo({x, T + 19});
        dc.lineTo({x, B - 1});
    }
    dc.rectangle({L, T, R, T + 19});
    // The box and its cross; the 18 pixels must match InAreaStatCloseBox, or clicks miss the
    // drawing.
    dc.moveTo({R - 18, T});
    dc.lineTo({R - 18, T + 18});
    dc.lineTo({R, T});
    dc.moveTo({R - 18, T});
    dc.lineTo({R, T + 18});

    const gfx::Color label = colorOf(kAreaLabelKey);
    int base = 0;
    if (!title.empty()) {
        dc.setTextColor(label);
        dc.textOut(L + 4, T + 5, title);
        base = T + 5;
    }
    struct RowText {
        const char* leftLabel;
        const char* leftKey;
        const char* rightLabel;
        const char* rightKey;
    };
    static constexpr RowText rows[] = {
        {"开盘价", "open", "均  价", "avgprice"},    {"最高价", "high", "换手率", "changehand"},
        {"最低价", "low", "阳  线", "upline"},       {"收盘价", "close", "阴  线", "downline"},
        {"成交量", "volume", nullptr, nullptr},      {"成交额", "amount", nullptr, nullptr},
        {"涨跌幅", "changerange", nullptr, nullptr}, {"涨  跌", "change", nullptr, nullptr},
        {"振  幅", "fluc", nullptr, nullptr},
    };
    // Values are right-aligned by their measured width, so the font has to be selected before. A
    // name not in the list leaves just its label.
    auto cell = [&](const char* text, const char* key, int labelX, int valueRight, int y) {
        dc.setTextColor(label);
        dc.textOut(labelX, y, text);
        if (const TGPShowItem* item = FindShowItem(items, key)) {
            dc.setTextColor(colorOf(item->ColorKey.c_str()));
            dc.textOut(valueRight - dc.textExtent(item->Value).cx, y, item->Value);
        }
    };
    // The count must match the nine table rows. Values end 4 pixels before the divider at L + 115
    // and before the right edge at L + 230.
    for (int k = 1; k <= 9; ++k) {
        const RowText& r = rows[k - 1];
        const int y = base + 18 * k;
        cell(r.leftLabel, r.leftKey, L + 4, L + 111, y);
        if (r.rightLabel)
            cell(r.rightLabel, r.rightKey, L + 119, L + 226, y);
    }
    dc.restoreState(saved);
}

}  // namespace quotes::charts::lines
