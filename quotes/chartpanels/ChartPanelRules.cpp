/*
 * Computes the panels' decisions from plain values, with no changing state, so callers store the
 * results themselves. GridUp and GridDown walk one ladder of sizes in opposite directions,
 * GridMenu and GridOfMenuTag encode and decode the same tags, and the paging functions agree that
 * a page begins at `start` and holds rows times cols entries.
 */
#include "quotes/chartpanels/ChartPanelRules.h"

#include "platform/text/Text.h"
#include "widgets/UGraphicsUtil.h"

namespace quotes::chartpanels {

namespace text = platform::text;

bool PassesToChart(const FixMouseFlags& f, MouseKind kind, bool isIndexPane) {
    switch (kind) {
        case MouseKind::LeftDown:
            return f.IsLButtonDown;
        case MouseKind::RightDown:
            return f.IsRButtonDown;
        case MouseKind::DoubleClick:
            return !isIndexPane || f.IsLButtonDbClk;
    }
    return false;
}

std::vector<IndexTab> IndexTabs() {
    // Position matters: the first caption gets ID 2 and the last 33, and TGPIndexTabContainer
    // passes the ID on as the indicator type, so an inserted caption shifts the later ones.
    static const char* captions[] = {"B3612", "BIAS", "BOLL", "BRAR", "CCI",    "CHAIKIN", "CR",   "DMA",
                                     "DMI",   "EMV",  "KDJ",  "MACD", "MASS",   "MTM",     "OBV",  "OSC",
                                     "PSY",   "ROC",  "RSI",  "SAR",  "SLOWKD", "TAPI",    "TRIX", "TWR",
                                     "VR",    "W&R",  "WVAD", "MF",   "MBET",   "PE",      "PB",   "BSTrend"};
    std::vector<IndexTab> tabs;
    for (int k = 1; k <= 32; ++k)
        tabs.push_back({captions[k - 1], k + 1});
    return tabs;
}

// From 4x4 the steps are 3x4, 4x3, 3x3 and so on down to 2x1; a wide size turns into the tall one
// with the same cell count.
std::optional<GridSize> GridUp(GridSize g) {
    if (g.cols < g.rows) {
        if (g.rows == 2)
            return std::nullopt;
        return GridSize{g.rows - 1, g.cols};
    }
    if (g.rows == g.cols) {
        if (g.rows == 1)
            return std::nullopt;
        return GridSize{g.rows - 1, g.cols};
    }
    return GridSize{g.cols, g.cols - 1};
}

std::optional<GridSize> GridDown(GridSize g, int maxRows) {
    if (g.cols < g.rows)
        return GridSize{g.cols, g.cols + 1};
    // Tall sizes have already returned, so with maxRows 3 a 3x2 grid still goes to 2x3, and 3x3
    // ends here.
    if (g.rows >= maxRows)
        return std::nullopt;
    return GridSize{g.rows + 1, g.cols};
}

std::vector<GridMenuItem> GridMenu() {
    static const GridSize sizes[] = {{2, 1}, {1, 2}, {2, 2}, {3, 2}, {2, 3}, {3, 3}, {4, 3}, {3, 4}, {4, 4}};
    std::vector<GridMenuItem> items;
    // Tall sizes use their row count as the tag, the others rows + cols + 8, which starts at 11
    // and so cannot collide: 3x2 is 3, 2x3 is 13.
    for (const GridSize& s : sizes)
        items.push_back(
            {std::to_string(s.rows) + "x" + std::to_string(s.cols), s.rows > s.cols ? s.rows : s.rows + s.cols + 8});
    return items;
}

GridSize GridOfMenuTag(int tag) {
    if (tag > 7) {
        // Tag 13 gives (13 - 8) / 2 = 2 rows and 13 - 2 - 8 = 3 columns. This works only while
        // columns equal rows or exceed them by one.
        const int rows = (tag - 8) / 2;
        return {rows, tag - rows - 8};
    }
    return {tag, tag - 1};
}

std::optional<int> PageDown(int start, GridSize g, int limit, bool limitIsLastIndex) {
    const int next = start + g.rows * g.cols;
    // For 3x3 from 0 with limit 9, next is 9: accepted as a last index, refused as a count.
    if (limitIsLastIndex ? next > limit : next >= limit)
        return std::nullopt;
    return next;
}

std::optional<int> PageUp(int start, GridSize g) {
    if (start == 0)
        return std::nullopt;
    return std::max(0, start - g.rows * g.cols);
}

gfx::Rect GridCell(const gfx::Rect& r, GridSize g, int i, int j) {
    // Cells share one rounded size and meet without gaps, but need not fill the rectangle: 101
    // pixels in two rows give 50 each.
    const int h = widgets::RoundEven(static_cast<double>(r.height()) / g.rows);
    const int w = widgets::RoundEven(static_cast<double>(r.width()) / g.cols);
    return {r.left + j * w, r.top + i * h, r.left + (j + 1) * w, r.top + (i + 1) * h};
}

std::vector<int> ShownIndexes(int start, GridSize g, int count) {
    std::vector<int> shown;
    for (int p = 0; p < g.rows * g.cols && start + p < count; ++p)
        shown.push_back(start + p);
    return shown;
}

std::vector<RelativeKind> ParseRelativeTypes(const std::string& s) {
    std::vector<RelativeKind> kinds;
    if (s.empty())
        return kinds;
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = s.find(',', from);
        const std::string piece = s.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        const std::size_t colon = piece.find(':');
        // "a:1,b,c:x" yields a with type 1 and c with type 3.
        if (colon != std::string::npos)
            kinds.push_back({piece.substr(0, colon), text::parseInt32(piece.substr(colon + 1)).value_or(3), {}});
        if (comma == std::string::npos)
            break;
        from = comma + 1;
    }
    return kinds;
}

MinuteSwitch OnHaveMinuteData(const std::string& value, bool haveMinuteData, bool klineExists, bool klineVisible) {
    // An empty value counts as having minute data. For "FALSE", a K-line that is already visible
    // or absent leaves the flag as it was.
    if (text::asciiUpper(value) != "FALSE")
        return {true, false};
    if (klineExists && !klineVisible)
        return {false, true};
    return {haveMinuteData, false};
}

}  // namespace quotes::chartpanels
