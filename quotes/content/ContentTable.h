#pragma once

// The content table: a nested table of rows and cells read from a shared
// document, whose cells show plain text, quote fields with macros, or a
// bar, vertical bar or gradient strip for a value between 0 and 1. Fonts
// scale with the space a cell gets and with the user's rate.

#include "quotes/content/ContentText.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pugi {
class xml_node;
}
namespace gfx {
class Canvas;
}
namespace widgets {
class TColorMgrEx;
}

namespace quotes::content {

enum TZrContentCellType { ctRows = 0, ctText = 1, ctGuid = 2, ctBlock = 3, ctVBlock = 4, ctGradient = 5, ctOther = 6 };

// The font-style record of the font-style document.
struct TZrFontStyle {
    std::string FName;
    int FHeight = 10;
    std::string FFamily = "宋体";
    gfx::Color FColor = 0;
    bool FIsChineseCharSet = false, FBold = false, FItalic = false, FUnderLine = false;
    // The font manager's parameter codes: 5 or 6, then 1 bold, 3 italic, 4 underline.
    std::vector<int> FontStyle() const;
};

// "align" words: horizontal 0 left, 1 centre, 2 right; plus 4 vertical centre or 8 bottom.
int ParseAlign(std::string_view words);
// "bordertype" words: "all" 15, else left 1, right 2, top 4, bottom 8.
int ParseBorderType(std::string_view words);

// One part of a split span.
struct SpanPart {
    int size = 0;
    bool fixed = false;
};
// The ends of the parts of a span from `start` of `length`: fixed parts
// take their size, the others share the rest by size. With `disRemain`
// the cut-off fractions are carried (a pixel when the carry reaches 1, or
// exceeds 1 with `strictCarry`) and the last part ends at the span's end
// when any part is weighted.
std::vector<int> SplitSpan(int start, int length, const std::vector<SpanPart>& parts, bool disRemain, bool strictCarry);

// The horizontal bar of a value 0 < x <= 1 in r, as tall as the font;
// nullopt for any other value.
std::optional<gfx::Rect> BlockBar(const gfx::Rect& r, double x, int fontHeight, int align);
// The vertical bar, as wide as the font.
std::optional<gfx::Rect> VBlockBar(const gfx::Rect& r, double x, int fontHeight, int align);

struct TZrContentRow;
struct TZrContentCell;

struct TZrContentElement {
    std::string FCaption;
    TZrFontStyle FFontStyle;
    int FAlign = 6;
    gfx::Color FBgColor = 0;
    gfx::Color FBorderColor = 0;
    int FBorderType = 0;
    int FHeight = 20, FWidth = 20;
    bool FIsFix = false;
    int FLeftPadding = 2, FTopPadding = 2, FRightPadding = 2, FBottomPadding = 2;
    bool FShowZero = true, FShowNull = false, FIsConfigColor = false, FDisRemain = false;
    double FManualFontSizeRate = 1.0;
    std::vector<TZrContentCell> FParamCellList;
    gfx::Rect m_rcElement;
};

struct TZrContentCell : TZrContentElement {
    TZrContentCellType FCellType = ctText;
    std::string FValue;
    std::string FText;
    std::vector<std::string> FGuidList;
    double m_dAutoFontSizeRate = 1.0;
    gfx::Font m_fntText;
    int m_nFontHeight = 0;
    std::vector<TZrContentRow> m_liRowList;

    void SetValue(const std::string& v);
    // Lays the cell (and its rows) out and scales the leaf fonts.
    void SetRect(const gfx::Rect& r, bool autoFontSize, bool manualFontSize, double manualRate);
    void Paint(gfx::Canvas& dc, const widgets::TColorMgrEx* cm) const;
    void SetManualFontSizeRate(double rate, bool manualFontSize);
};

struct TZrContentRow : TZrContentElement {
    std::vector<TZrContentCell> m_liCellList;
    void SetRect(const gfx::Rect& r, bool autoFontSize, bool manualFontSize, double manualRate);
    void Paint(gfx::Canvas& dc, const widgets::TColorMgrEx* cm) const;
};

// The font-style document's styles by key (any case).
struct TZrFontStyles {
    std::vector<TZrFontStyle> styles;
    const TZrFontStyle* Find(std::string_view name) const;
    // Every child of a document's root.
    void Load(const pugi::xml_node& root, const widgets::TColorMgrEx* cm);
    // One style node.
    void Add(const pugi::xml_node& node, const widgets::TColorMgrEx* cm);
};

class TZrContentTable : public TZrContentCell {
public:
    std::string FKey;
    // Reads a table node (a cell); `cm` gives the colour names.
    static std::unique_ptr<TZrContentTable> Build(const pugi::xml_node& node, const TZrFontStyles& fonts,
                                                  const widgets::TColorMgrEx* cm);
    // Every leaf cell that is not plain text, parameter cells included.
    std::vector<TZrContentCell*> DataCells();
    // Rewrites the data cells' texts from the security.
    void OnDataUpdate(const IContentValues* sec);
    // The first parameter cell of that caption under the point, or empty.
    std::string GetParamText(gfx::Point p, std::string_view name) const;
};

// The key after (down) or before (up) the current one, cyclically; the
// first when the current one is not in the list.
std::string NextKey(const std::vector<std::string>& keys, const std::string& current, bool down);

}  // namespace quotes::content
