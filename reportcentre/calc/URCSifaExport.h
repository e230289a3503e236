#pragma once

// The index-futures arbitrage model's workbook: what the export takes from
// the layout (copied on the main thread, so the worker never touches a
// widget) and the four sheets it makes of that copy. Qt-free.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "reportcentre/calc/URCCalcLayouts.h"

namespace reportcentre::calc {

inline constexpr const char* kSifaLayoutID = "ufrmSifaFrame";
inline constexpr const char* kSifaLayoutPath = "SIFA";
inline constexpr const char* kSifaNotLoaded = "未载入窗体，请重试！！";
// The date pickers' dates are date values shown so.
inline constexpr const char* kSifaDateFormat = "yyyy-m-d";

// A grid as the export reads it: captions, and per row whether it is
// visible and its display texts.
struct TSifaGrid {
    std::vector<std::string> Captions;
    struct TRow {
        bool Visible = true;
        std::vector<std::string> Cells;
    };
    std::vector<TRow> Rows;
};

// The layout's values by control name, in component order.
struct TSifaSnapshot {
    std::vector<std::string> Order;            // every component's name
    std::map<std::string, std::string> Texts;  // labels, edits, combo boxes
    std::map<std::string, std::string> Dates;  // date pickers, "yyyy-m-d"
    std::map<std::string, TSifaGrid> Grids;
};

using TSifaSheet = TExportSheet;

// The four sheets: "参数设定", "样本起始日指数成分权重", "大市值组合样本内日追踪误差",
// "现货组合成分及权重".
std::vector<TSifaSheet> SifaWorkbook(const TSifaSnapshot& ASnapshot);
// A grid's cells from (ARow, ACol): the captions, then each visible row,
// its cells after the first one holding "TE" written empty.
void SifaGridCells(const TSifaGrid& AGrid, int ARow, int ACol, std::vector<TExportCell>& AOut);
// The tracking error's line with markers on sheet 3 (the grid's second
// column), and the basket's clustered bars on sheet 4 with a legend at the
// bottom (the grid's first column names the bars, its second gives their
// lengths); none for a grid without rows.
std::optional<xls::TChart> SifaErrorChart(const TSifaGrid& AGrid);
std::optional<xls::TChart> SifaBasketChart(const TSifaGrid& AGrid);

}  // namespace reportcentre::calc
