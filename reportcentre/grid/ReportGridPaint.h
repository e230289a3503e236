#pragma once

#include <string_view>

#include "platform/gfx/Canvas.h"
#include "reportcentre/grid/ReportGrid.h"

// The report grids' geometry and painting through gfx::Canvas: fixed columns
// at the left and fixed rows at the top, the rest scrolled from LeftCol and
// TopRow. Qt-free.
namespace reportcentre {

// System colours the grid draws with (0x00BBGGRR).
inline constexpr gfx::Color kBtnFace = 0xF0F0F0;
inline constexpr gfx::Color kBtnShadow = 0xA0A0A0;
inline constexpr gfx::Color kHighlight = 0xD77800;
inline constexpr gfx::Color kLinkColor = 0xFF0000;
// The report-centre grid's own colour.
inline constexpr gfx::Color kURCGridColor = 0xF2F2E6;

struct TGridCell {
    int Col = -1, Row = -1;
};

// Left and right of a grid column on screen; an empty span when scrolled out.
struct TSpan {
    int From = 0, To = 0;
    bool Shown() const { return To > From; }
};
TSpan ColumnSpan(const TZrReportGrid& AGrid, int ACol);
TSpan RowSpan(const TZrReportGrid& AGrid, int ARow);
// The cell under a client point, (-1, -1) when none.
TGridCell CellAt(const TZrReportGrid& AGrid, int AX, int AY);
// The column border a press at a client point would drag: the caption rows
// only; a border at P (a column's right end) is hit from P - 3 to P + 4,
// searched from column 0 left of the end of the fixed columns, else from
// the first scrolled-in column; the first hit wins. A last column that ends
// exactly at the client's right edge is hit from 3 pixels left of it. Col
// -1 when none; Offset is the border's position less AX.
struct TSizingHit {
    int Col = -1;
    int Offset = 0;
};
TSizingHit SizingHitAt(const TZrReportGrid& AGrid, int AX, int AY, int AClientWidth);

// The data rows that fit below the fixed rows in AHeight pixels.
int VisibleDataRows(const TZrReportGrid& AGrid, int AHeight);
// The furthest the grid scrolls: the first scrolled-in column that shows
// the last column whole in AClientWidth, and the first scrolled-in row
// that shows the last row in AClientHeight (never before the fixed ones).
int MaxLeftCol(const TZrReportGrid& AGrid, int AClientWidth);
int MaxTopRow(const TZrReportGrid& AGrid, int AClientHeight);

// The text placement of every cell: left 2 pixels in, right 2 pixels in,
// centred; vertically centred; clipped to the cell less its edges, never
// left of AMinLeft + 1 (-1: no minimum).
void DrawCellText(gfx::Canvas& ACanvas, TAlignment AAlignment, std::string_view AText, int AMinLeft,
                  const gfx::Rect& ARect);

// Paints the whole grid into the canvas' bounds.
void PaintReportGrid(gfx::Canvas& ACanvas, const TZrReportGrid& AGrid, gfx::Color AGridColor);

}  // namespace reportcentre
