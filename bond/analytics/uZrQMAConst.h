#pragma once

// The quote-depth analysis's fixed names: the curve kinds and their server
// curve IDs, the curves its picker leaves out, the series of its point
// clouds, and the curve picker's tree fill and history-curve command.
// Any thread; no state.

#include <cstdint>
#include <string>
#include <vector>

#include "bond/yieldcurve/uZrYCCurveTree.h"

namespace bond::analytics {

enum TQMACurveKind : std::uint8_t {
    ckNone,
    ckSpotRate,
    ckZelmRate,
    ckForwardRate,
    ckOTRRate,
    ckUSBondYield,
    ckShortTermRate,
    ckZBSpotRoot,
    ckZBMaturityRoot,
    ckZBForwardRoot,
    ckZZ,
    ckZBSpotSpread,
    ckZBSpot,
    ckZBMaturity,
    ckZBMaturitySpread,
    ckZBForwardSpot,
    ckZBForwardMaturity,
    ckZZSpot,
    ckZZMaturity,
    ckZZForward,
    ckCMRRate,
    ckCMRate
};
// A set of kinds: bit N for kind N.
using TQMACurveKinds = std::uint32_t;
constexpr TQMACurveKinds QMAKinds(std::initializer_list<TQMACurveKind> AKinds) {
    TQMACurveKinds s = 0;
    for (const TQMACurveKind k : AKinds)
        s |= TQMACurveKinds{1} << k;
    return s;
}
// The server curve ID of a kind; empty for ckNone.
const char* QMACurveKindID(TQMACurveKind AKind);
// Whether the curve ID is that of a kind of the set (exactly).
bool QMAFilteredCurve(TQMACurveKinds AFilter, const std::string& ACurveID);

// What the quote-depth map leaves out of its picker: forward, on-the-run,
// US treasury, short-term, the ChinaBond forward, spot-spread and
// maturity-spread, the CSI forward and the remaining-year curves.
inline constexpr TQMACurveKinds kQMAMapCurveFilter =
    QMAKinds({ckForwardRate, ckOTRRate, ckUSBondYield, ckShortTermRate, ckZBForwardRoot, ckZBSpotSpread,
              ckZBMaturitySpread, ckZZForward, ckCMRRate});
inline constexpr const char* kQMADefaultCurveId = "{23D2FC58-CA3C-0BEA-E044-0003BABBC2B1}";
inline constexpr const char* kQMAShortTermGroup = "短期利率曲线";

// The picker's tree: the kept nodes in the order shown, each with the
// index of its parent among them (-1 at the top); in linear time, and empty
// for a tree deeper than core::ServerTreeDepth().
struct TQMATreeItem {
    std::string NodeID, ParentID, NodeName;
    int Parent = -1;
    bool HasChildren = false;
};
std::vector<TQMATreeItem> QMAFillCurveTree(const yieldcurve::ArrayOfBondCurveCfgNode& ANodes, TQMACurveKinds AFilter);
// The leaves to select: every leaf of the default ID, else (no default)
// the first leaf; none when a default matches nothing.
std::vector<int> QMADefaultSelection(const std::vector<TQMATreeItem>& AItems, const std::string& ADefaultId);
// A picked node's display name, whether it lies under the short-term group
// and whether its family is a ChinaBond one.
std::string QMACurveDisplayName(const std::vector<TQMATreeItem>& AItems, int AIndex);
bool QMAIsShortTerm(const std::vector<TQMATreeItem>& AItems, int AIndex);
bool QMAIsChinaBond(const std::vector<TQMATreeItem>& AItems, int AIndex);

// "report name=B1.YC.HistoryCurveData curveIDs=<id> sDate=<d> eDate=<d>
// periodType=0 yearSpace=all dataType=0 isSingleDate=1"; empty for an ID
// that may not stand in a command.
std::string QMAHistoryCurveCommand(const std::string& ACurveID, int AYmd);

// The clouds by check-box tag (also the diagram's theme of the series).
inline constexpr const char* kQMASeriesNames[6] = {"ZZValuation", "SellQuote",    "BuyQuote",
                                                   "TradePrice",  "SellQuoteAvg", "BuyQuoteAvg"};
inline constexpr const char* kQMAPointSeries = "APoint";
inline constexpr const char* kQMACurveSeries = "Curve";
inline constexpr const char* kQMABandUp = "Curve+BP";
inline constexpr const char* kQMABandDown = "Curve-BP";

// A scatter theme: point style and colour (0x00BBGGRR).
struct TQMATheme {
    int PointStyle;
    std::uint32_t Color;
};
// Themes 0 to 6; an index outside gives theme 0.
TQMATheme QMAScatterTheme(int AIndex);

}  // namespace bond::analytics
