#pragma once

// The chart's shared helpers: chart arithmetic (Round ties to even, decimal
// logarithms), date texts, plane geometry for hit tests, the display colour
// of the one-colour mode and the chart's vocabulary tables.

#include "platform/gfx/Geometry.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tzmchart {

// The not-set marker of every chart unit.
inline constexpr int ChartNone = -1000000000;
// clNone.
inline constexpr gfx::Color clNone = 0x1FFFFFFF;

enum class TLanguage : std::uint8_t { Chinese, English };

// Rounding to the nearest integer with halves to the even neighbour, which
// every axis and pixel rule of the chart is built on.
int Round(double v);
std::int64_t Round64(double v);
int Trunc(double v);
int Ceil(double v);
int Floor(double v);

// Chart's series and pie colours; filled by every chart's reset.
extern std::array<gfx::Color, 23> TemplateColors;
// The drawing mode of the last repainted chart, read by DisplayColor.
extern bool OneColorMode;
// Fills TemplateColors from the comma text of the template colours.
void InitTemplateColors();

// --- dates ------------------------------------------------------------------
// "year-month-day" read as integers; 0 (the zero date) for anything invalid.
double DashDateToDate(std::string_view text);
// The date by a date pattern with the language's names, "Q" as the quarter
// and "W" as the ISO week; changes no process-wide setting.
std::string FormatChartDate(std::string_view format, TLanguage language, double date);

// --- files ------------------------------------------------------------------
bool IsPictureFile(const std::string& path);

// --- geometry ---------------------------------------------------------------
struct RealPoint {
    double x = 0;
    double y = 0;
};
std::array<int, 4> SwapSegmentEnds(int x1, int y1, int x2, int y2);
RealPoint PolarPoint(gfx::Point centre, int radius, double angle);
double VectorAngle(int x1, int y1, int x2, int y2);
std::pair<gfx::Point, gfx::Point> NearestCornerPair(RealPoint p, RealPoint q, double reference);
std::pair<bool, int> FindPointNear(const std::vector<gfx::Point>& pts, int x, int y);
std::pair<bool, int> FindPointOrSegmentNear(const std::vector<gfx::Point>& pts, int x, int y);
bool NearSegment(gfx::Point p, gfx::Point a, gfx::Point b);
bool PointInRect(int x, int y, const gfx::Rect& r);
bool RectsOverlap(const gfx::Rect& a, const gfx::Rect& b);

// --- numbers ----------------------------------------------------------------
double RoundLabelValue(int decimals, std::string_view reference, double value);
double RoundToOneDigit(double x);
int Magnitude(double a, double b);
std::int64_t RoundWhole(bool up, double value);
// A number read from a label (a mark the report's data gave), by the one
// grammar of numbers in texts; 0 when the text is not a number.
double StrToFloatDef0(std::string_view text);
// FloatToStr: the shortest text of the value.
std::string FloatToStr(double v);

// --- colours ----------------------------------------------------------------
gfx::Color DisplayColor(gfx::Color c);
gfx::Color PaletteColor(int index);

// --- vocabulary ---------------------------------------------------------------
// Setup menu captions by selected object kind.
std::string SetupMenuCaption(int kind, TLanguage language);
// Hint of toolbar button 0..18 at its tag 0 or 1.
std::string ToolButtonHint(int button, int tag, TLanguage language);
// The 13 drawing tools of the tool-button menu, by tag.
std::string FeatureToolCaption(int tag, TLanguage language);
// The pointer menu (4 entries), the export menu (5, entry 2 a separator)
// and the feature menu (2), by tag.
std::string PointerMenuCaption(int tag, TLanguage language);
std::string ExportMenuCaption(int tag, TLanguage language);
std::string FeatureMenuCaption(int tag, TLanguage language);
// Every text above is empty for an index out of range.

// UTF-8 helpers: the number of characters and the first n characters.
std::size_t Utf8Length(std::string_view s);
std::string Utf8Left(std::string_view s, std::size_t n);

}  // namespace tzmchart
