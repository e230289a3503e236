#pragma once

// User drawings on a chart: lines, arrows, boxes, ellipses, bands and text
// notes, anchored in data coordinates of one axis and one plot image, and
// their container with selection, handles and deletion.

#include "Components/tzmchart/uZrChartTypes.h"

#include <memory>
#include <string>
#include <vector>

namespace gfx {
class Canvas;
}

namespace tzmchart {

enum class TFeatureType : std::uint8_t {
    ftLine,
    ftRect,
    ftRadio,
    ftText,
    ftTextArrow,
    ftArrow,
    ftVRect,
    ftHrect,
    ftVLine,
    ftHLine
};
enum class TArrowStyle : std::uint8_t {
    asNone,
    asRightSolid,
    asRightClear,
    asLeftSolid,
    asLeftClear,
    asSolid,
    asClear
};

bool IsLineFeature(TFeatureType t);
bool IsNoteFeature(TFeatureType t);
bool IsLineTool(TTool t);
bool IsAreaTool(TTool t);
// Every tool whose name begins with Add.
bool IsDrawingTool(TTool t);

class TFeature {
public:
    TFeatureType FType = TFeatureType::ftLine;
    int ax = 0, ay = 0;
    int x1 = 0, x2 = 0, y2 = 0, y1 = 0;
    int ALineWidth = 1;
    std::string Text;
    bool Visible = true;
    // Deleted features stay in the list; unlike Visible, showing their series
    // again does not bring them back.
    bool Deleted = false;
    double dx1 = 0, dx2 = 0, dy1 = 0, dy2 = 0;
    int AxIndex = 0, ImgIndex = 0;
    double dax = 0, day = 0;
    TPenStyle LineStyle = TPenStyle::psSolid;
    int LineWidth = 1;
    gfx::Color LineColor = 0;
    gfx::Color AreaColor = 0xFFFFFF;
    TBrushStyle AreaStyle = TBrushStyle::bsClear;
    TArrowStyle ArrowStyle = TArrowStyle::asNone;
    std::vector<std::string> ListSeID;
    bool ChangePoint = false;
    gfx::Color ALineColor = 0;
    TPenStyle ALineStyle = TPenStyle::psSolid;
    TAlignZM Align = TAlignZM::alCenter;
    int ArrowWidth = 3;
    int ArrowHeight = 0;
    int tx = 0, ty = 0;
    double dtx = 0, dty = 0;
    std::vector<gfx::Rect> rc;

    const TFont& Font() const { return FFont; }
    // Copies the font, then the note face "新宋体", charset 134, at least 9 points.
    void SetFont(const TFont& f);
    TFont& FontRef() { return FFont; }

    // Handle n's centre: 3 for lines, 8 for boxes, 9 for a note with arrow.
    std::vector<gfx::Point> HandlePoints() const;
    static gfx::Rect HandleRect(gfx::Point p) { return {p.x - 4, p.y - 4, p.x + 4, p.y + 4}; }
    // The head at p2 pointing along p1 -> p2, in `color`.
    void DrawArrow(gfx::Point p1, gfx::Point p2, gfx::Canvas& ca, TArrowStyle style, gfx::Color color,
                   int lineWidth) const;
    // Heads of a line by ArrowStyle.
    void DrawArrowHeads(gfx::Canvas& ca, gfx::Point a, gfx::Point b, gfx::Color color, int lineWidth) const;
    // The pointer of a note from its box to the tip.
    void DrawArrowLine(gfx::Canvas& ca) const;
    gfx::Point ArrowLineStart() const;
    void ClearPointRect(gfx::Canvas& ca) const;
    bool PtInTextArrow(int x, int y) const;

private:
    TFont FFont;
};

// The in-place note editor as the chart sees it; the widget mirrors it.
struct TNoteEditor {
    bool Visible = false;
    std::string Text;
    gfx::Rect Bounds;
};

class TZrAllFeature {
public:
    explicit TZrAllFeature(TGlobal& gb) : GB(gb) {}
    int SelectFeatureID = ChartNone;
    TGlobal& GB;
    std::vector<std::unique_ptr<TFeature>> Feature;
    TNoteEditor EdtFeatureText;

    bool ValidIndex(int i) const { return i >= 0 && i < int(Feature.size()); }
    TFeature* Selected() { return ValidIndex(SelectFeatureID) ? Feature[std::size_t(SelectFeatureID)].get() : nullptr; }

    int AddFeature(const std::vector<std::string>& listSeid, TTool tool, const TFont& chartFont);
    void DeleteFeature(int index);
    void DeleteFeatureNullText();
    int SelectFeature(int x, int y);
    bool PtInFeature(int x, int y) const;
    // Sets the shared rcIndex from the handle or box under the point.
    void PtInFeaturePointRC(int x, int y);
    void DrawPointRect(int index, gfx::Canvas& ca);
    void ClearFeatureRect(gfx::Canvas& ca);
    void ShowEdtText(bool show) { EdtFeatureText.Visible = show; }
    // Fifteen arrow samples along y 9, 60 pixels each.
    static void DrawArrows(gfx::Canvas& ca);
};

}  // namespace tzmchart
