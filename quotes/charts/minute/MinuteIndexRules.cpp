/*
 * Holds one constant table of indicator items, and the rules around it work on values the caller
 * passes in. A configuration text is normalised, split into tabs, and a clicked caption is turned
 * back into the item's type, which then finds the item's lines. For drawing, the value range of
 * those lines feeds the pane's map, and the map places each line. Pane assignment and the custom
 * tab's saved text are handled separately and change just the spans they are given.
 */
#include "quotes/charts/minute/MinuteIndexRules.h"

#include "platform/text/Text.h"
#include "widgets/uColorMgrEx.h"

#include <algorithm>

namespace quotes::charts {

// The table is built at the first call and lives until the program ends, so references to it and
// the item pointers from FindMinuteIndexItem stay valid. C++ guards this first construction
// against concurrent callers.
const std::vector<TMinuteIndexItemDef>& MinuteIndexItems() {
    static const std::vector<TMinuteIndexItemDef> items = {
        {"MF",
         51,
         "资金流向",
         "资金流向",
         "MinuteIndex_MF",
         true,
         {349, 373, 99},
         {{"1分钟", 250, true, 2, "HQC_MINUTEINDEX_SAME2"}, {"全天累计", 251, false, 1, "HQC_MINUTEINDEX_SAME1"}}},
        {"MBET",
         52,
         "资金博弈(手)",
         "资金博弈",
         "MinuteIndex_MBET",
         false,
         {359, 360, 361, 362, 99, 379, 380, 381, 382},
         {{"超级资金", 252, false, 1, "HQC_MINUTEINDEX_UP1"},
          {"大户资金", 253, false, 1, "HQC_MINUTEINDEX_UP4"},
          {"中户资金", 254, false, 1, "HQC_MINUTEINDEX_SAME1"},
          {"散户资金", 255, false, 1, "HQC_MINUTEINDEX_DOWN2"}}},
        {"BIG",
         53,
         "成交单数",
         "成交单数",
         "MinuteIndex_BIG",
         true,
         {363, 364, 365, 366, 367, 368, 369, 370, 99},
         {{"单数差", 241, true, 1, "HQC_MINUTEINDEX_SAME2"},
          {"特大买单", 242, false, 1, "HQC_MINUTEINDEX_UP1"},
          {"特大卖单", 243, false, 1, "HQC_MINUTEINDEX_DOWN1"},
          {"大买单", 244, false, 1, "HQC_MINUTEINDEX_UP2"},
          {"大卖单", 245, false, 1, "HQC_MINUTEINDEX_DOWN2"},
          {"中买单", 246, false, 1, "HQC_MINUTEINDEX_UP3"},
          {"中卖单", 247, false, 1, "HQC_MINUTEINDEX_DOWN3"}}},
        {"BR",
         54,
         "多空意愿(手)",
         "多空意愿",
         "MinuteIndex_BR",
         false,
         {341, 340, 99},
         {{"委买总量", 256, false, 1, "HQC_MINUTEINDEX_UP2"}, {"委卖总量", 257, false, 1, "HQC_MINUTEINDEX_DOWN2"}}},
        {"VOLUMEDIV",
         55,
         "量比",
         "量比",
         "MinuteIndex_Volumn_Div",
         false,
         {169, 188, 99},
         {{" ", 258, false, 1, "HQC_MINUTEINDEX_SAME1"}}},
        {"INTRADAY",
         56,
         "买卖力道",
         "买卖力道",
         "MinuteIndex_INTRADAY",
         false,
         {214, 215, 99},
         {{"总买力道", 269, false, 1, "HQC_MINUTEINDEX_UP2"}, {"总卖力道", 270, false, 1, "HQC_MINUTEINDEX_DOWN2"}}},
    };
    return items;
}

// The result is null for a type outside the table, such as the 0 of a tab made from an unknown
// token, so callers must test it.
const TMinuteIndexItemDef* FindMinuteIndexItem(std::uint32_t AIndexType) {
    for (const TMinuteIndexItemDef& item : MinuteIndexItems())
        if (item.IndexType == AIndexType)
            return &item;
    return nullptr;
}

// The whole text has to be the word: "all" expands, while "MF,ALL" is kept and its second token
// later gives an empty tab.
std::string NormalizeShowIndexsConfig(std::string_view AText) {
    if (platform::text::asciiUpper(AText) == "ALL")
        return "MF,MBET,BIG,BR,VOLUMEDIV,INTRADAY";
    return std::string(AText);
}

std::vector<TMinuteIndexTab> ParseShowIndexsConfig(std::string_view AConfig) {
    std::vector<TMinuteIndexTab> tabs;
    if (AConfig.empty())
        return tabs;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = AConfig.find(',', start);
        const std::string token = platform::text::asciiUpper(
            AConfig.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        TMinuteIndexTab tab;
        for (const TMinuteIndexItemDef& item : MinuteIndexItems())
            if (token == item.Token) {
                tab.Caption = item.TabCaption;
                tab.IndexType = item.IndexType;
            }
        // A tab is added even when no item matched, so positions follow the configured text.
        // "mf,XX" gives the tab of type 51 and an empty one, and "MF," also gives two;
        // HasCustomTab counts such empty tabs.
        tabs.push_back(std::move(tab));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    return tabs;
}

std::optional<std::uint32_t> SwitchIndexType(std::span<const TMinuteIndexTab> ATabs, std::string_view ACaption) {
    // Empty captions are passed over, so an empty text cannot select the type 0 of an unknown
    // token's tab.
    for (const TMinuteIndexTab& tab : ATabs)
        if (!tab.Caption.empty() && tab.Caption == ACaption)
            return tab.IndexType;
    return std::nullopt;
}

void ParseCustomTabStatus(std::string_view AText, std::span<TCustomIndexStatus> AStatus) {
    std::size_t start = 0;
    std::size_t index = 0;
    while (start < AText.size() && index < AStatus.size()) {
        std::size_t semi = AText.find(';', start);
        // The last entry may lack its semicolon; it then runs to the end of the text.
        if (semi == std::string_view::npos)
            semi = AText.size();
        const std::string_view entry = AText.substr(start, semi - start);
        const std::size_t comma = entry.find(',');
        if (comma != std::string_view::npos) {
            const std::optional<bool> visible = platform::text::parseBoolText(entry.substr(0, comma));
            const std::optional<std::int32_t> type = platform::text::parseInt32(entry.substr(comma + 1));
            if (visible && type)
                AStatus[index] = {*visible, *type};
        }
        // The index moves on after a malformed entry as well, so later entries keep their places:
        // in "-1,51;x;0,52;" the type 51 goes to status 0, status 1 stays as it was and 52 goes to
        // status 2.
        ++index;
        start = semi + 1;
    }
}

std::string FormatCustomTabStatus(std::span<const TCustomIndexStatus> AStatus) {
    std::string out;
    for (const TCustomIndexStatus& s : AStatus)
        out += (s.IsVisible ? "-1," : "0,") + std::to_string(s.CurIndex) + ";";
    return out;
}

TMinuteIndexRange MinuteIndexValueRange(std::span<const std::vector<double>> ALines, bool AShowZeroLine) {
    double mx = -999999999;
    double mn = 999999999;
    bool any = false;
    for (const std::vector<double>& line : ALines)
        for (double v : line) {
            any = true;
            mx = std::max(mx, v);
            mn = std::min(mn, v);
        }
    // A separate flag marks missing data, because the start values of mx and mn would otherwise
    // come out as an inverted range.
    if (!any)
        return {0, 100};
    if (mx == 0 && mn == 0)
        return {0, 1};
    // The range is only ever widened: 3 .. 8 becomes 0 .. 8, -8 .. -3 becomes -8 .. 0, and -2 .. 6
    // stays.
    if (AShowZeroLine) {
        if (mn > 0)
            mn = 0;
        if (mx < 0)
            mx = 0;
    }
    return {mn, mx};
}

std::vector<int> MinuteIndexTitleMinutes(std::span<const std::vector<double>> ALines, int ACycle) {
    std::vector<int> out;
    int cycle = ACycle;
    for (const std::vector<double>& line : ALines) {
        if (line.empty()) {
            // The placeholder keeps the result parallel to the lines, and the carried minute is
            // not touched by it.
            out.push_back(-1);
            continue;
        }
        // The shortened minute is carried on. Minute 110 over lines of 100, 50 and 120 values
        // gives 99, 49 and 49, although the third line has a value at 110.
        if (cycle < 0 || cycle >= static_cast<int>(line.size()))
            cycle = static_cast<int>(line.size()) - 1;
        out.push_back(cycle);
    }
    return out;
}

void MinuteIndexMap(widgets::TVirtualCoordinate& AMap, const widgets::TVirtualCoordinate& AChartDay,
                    const gfx::Rect& APaneGlyph, int AScaleCount, const TMinuteIndexRange& ARange, bool AZeroBase) {
    // Horizontal limits come from the chart day's map, so a minute stands in the same column in
    // the pane as in the chart above; only the rows are the pane's own.
    AMap.SetMapOfWindow(AChartDay.WindowXMin(), APaneGlyph.bottom, AChartDay.WindowXMax() - AChartDay.WindowXMin(),
                        APaneGlyph.height());
    // The second argument is a length, not an upper end: -2 .. 6 is passed as 8 starting at -2,
    // while a zero base passes 6 starting at 0 and ignores the minimum.
    if (AZeroBase)
        AMap.SetAxisInfo(AScaleCount, ARange.Max, 0, 0);
    else
        AMap.SetAxisInfo(AScaleCount, ARange.Max - ARange.Min, 0, ARange.Min);
}

void DrawMinuteIndexLine(gfx::Canvas& ADC, const widgets::TColorMgrEx* AScheme, const widgets::TVirtualCoordinate& AMap,
                         const TMinuteIndexLineDef& ALine, std::span<const double> AValues) {
    if (AValues.empty())
        return;
    // Without a scheme, or when the scheme has no slot for the key, drawing goes on with colour 0.
    auto colour = [&](const char* key) {
        const gfx::Color* slot = AScheme ? AScheme->colorSlot(key) : nullptr;
        return slot ? *slot : gfx::Color(0);
    };
    // The saved state is put back at the end so that the pens set here do not carry over into
    // later drawing on the same canvas.
    const gfx::CanvasState saved = ADC.saveState();
    if (ALine.Bar) {
        const gfx::Pen up = gfx::Pen::solid(colour("HQC_PRICEUP"), ALine.PenWidth);
        const gfx::Pen down = gfx::Pen::solid(colour("HQC_KLINEDROP"), ALine.PenWidth);
        for (std::size_t i = 0; i < AValues.size(); ++i) {
            ADC.setPen(AValues[i] >= 0 ? up : down);
            ADC.moveTo(AMap.Logic2Window({double(i), 0}));
            ADC.lineTo(AMap.Logic2Window({double(i), AValues[i]}));
        }
    } else {
        std::vector<gfx::Point> pts;
        pts.reserve(AValues.size());
        for (std::size_t i = 0; i < AValues.size(); ++i)
            pts.push_back(AMap.Logic2Window({double(i), AValues[i]}));
        ADC.setPen(gfx::Pen::solid(colour(ALine.ColorKey)));
        ADC.polyline(pts);
    }
    ADC.restoreState(saved);
}

void AddIndexToPanes(std::span<TMinutePaneState> APanes, std::uint32_t AType) {
    // Types are collected before a pane is written, since dealing them out overwrites the panes.
    // With three panes, 51 shown, the second hidden and 53 shown, adding 54 gives 51, 53, 54 with
    // the third selected.
    std::vector<std::uint32_t> types;
    for (const TMinutePaneState& p : APanes)
        if (p.Visible)
            types.push_back(p.Type);
    types.push_back(AType);
    // With every pane taken, only the first selected pane's type changes. Type 0, or no selected
    // pane, leaves everything as it was.
    if (types.size() > APanes.size()) {
        if (AType != 0)
            for (TMinutePaneState& p : APanes)
                if (p.Selected) {
                    p.Type = AType;
                    break;
                }
        return;
    }
    for (std::size_t i = 0; i < APanes.size(); ++i) {
        TMinutePaneState& p = APanes[i];
        p.Visible = i < types.size();
        // A 0 in the list shows the pane but leaves the type it already had.
        if (p.Visible && types[i] != 0)
            p.Type = types[i];
        p.Selected = i + 1 == types.size();
    }
}

}  // namespace quotes::charts
