/*
 * Turns the chart's own font, pen and brush settings into gfx objects, measures text on a canvas,
 * and tracks which horizontal label spans are taken. Fonts pass through TFont::gdi, whether
 * selected by UseFont or rotated by GetVFont. The pen, brush and font builders keep no state,
 * whereas the label spans accumulate in the axis between calls.
 */
#include "Components/tzmchart/uZrChartTypes.h"

#include "platform/gfx/Canvas.h"

namespace tzmchart {

gfx::Font TFont::gdi(int escapement) const {
    gfx::Font f;
    f.face = Name;
    f.height = gfx::Font::heightFromPoints(Size);
    f.weight = Bold ? 700 : 400;
    f.charset = Charset;
    f.escapement = escapement;
    return f;
}

TFont ControlFont() {
    TFont f;
    f.Name = "MS Sans Serif";
    f.Size = 8;
    f.Charset = gfx::DEFAULT_CHARSET;
    return f;
}

void UseFont(gfx::Canvas& ca, const TFont& f, int escapement) {
    // The gfx font carries no colour, so the text colour has to be set separately.
    ca.setFont(f.gdi(escapement));
    ca.setTextColor(f.Color);
}

int LineHeight(gfx::Canvas& ca) { return ca.textExtent("你好").cy; }
int TextWidth(gfx::Canvas& ca, std::string_view s) { return ca.textExtent(s).cx; }
int TextHeight(gfx::Canvas& ca, std::string_view s) { return ca.textExtent(s).cy; }

gfx::Pen MakePen(gfx::Color c, int width, TPenStyle style) {
    gfx::Pen p;
    p.color = c;
    p.width = width;
    switch (style) {
        case TPenStyle::psSolid:
            p.style = gfx::PenStyle::Solid;
            break;
        case TPenStyle::psDash:
            p.style = gfx::PenStyle::Dash;
            break;
        case TPenStyle::psDot:
            p.style = gfx::PenStyle::Dot;
            break;
        case TPenStyle::psDashDot:
            p.style = gfx::PenStyle::DashDot;
            break;
        case TPenStyle::psDashDotDot:
            p.style = gfx::PenStyle::DashDotDot;
            break;
        case TPenStyle::psClear:
            p.style = gfx::PenStyle::Null;
            break;
    }
    return p;
}

gfx::Brush MakeBrush(gfx::Color c, TBrushStyle style) {
    switch (style) {
        case TBrushStyle::bsSolid:
            return gfx::Brush::solid(c);
        case TBrushStyle::bsClear:
            return gfx::Brush::null();
        case TBrushStyle::bsHorizontal:
            return gfx::Brush::hatched(gfx::Hatch::Horizontal, c);
        case TBrushStyle::bsVertical:
            return gfx::Brush::hatched(gfx::Hatch::Vertical, c);
        case TBrushStyle::bsFDiagonal:
            return gfx::Brush::hatched(gfx::Hatch::FDiagonal, c);
        case TBrushStyle::bsBDiagonal:
            return gfx::Brush::hatched(gfx::Hatch::BDiagonal, c);
        case TBrushStyle::bsCross:
            return gfx::Brush::hatched(gfx::Hatch::Cross, c);
        case TBrushStyle::bsDiagCross:
            return gfx::Brush::hatched(gfx::Hatch::DiagCross, c);
    }
    // Reached only when the value matches no enumerator.
    return gfx::Brush::solid(c);
}

// Defined here because the unique_ptr needs the complete TAxisBottom, which is only
// forward-declared where TGlobal is.
TGlobal::TGlobal() : FAxBottom(std::make_unique<TAxisBottom>()) {}
TGlobal::~TGlobal() = default;

// Clockwise degrees become counterclockwise tenths, so 90 gives -900.
gfx::Font TGlobal::GetVFont(const TFont& font, int angle) const { return font.gdi(-10 * angle); }

// Expects x1 <= x2. Ends are inclusive: with (10, 40) kept, (40, 60) returns true and is not
// stored, while (41, 60) is appended and returns false. Clear LabelRc before laying out labels
// afresh, or old spans still block.
bool TAxisBottom::IsInLabelRc(int x1, int x2) {
    for (const auto& [p1, p2] : LabelRc)
        if (x1 <= p2 && p1 <= x2)
            return true;
    LabelRc.emplace_back(x1, x2);
    return false;
}

}  // namespace tzmchart
