#pragma once

// The content layout model: rows of cells of styled template texts, read
// once from a layout element, cloned per content widget, filled from one
// security on every data update and laid out on every size change.

#include "quotes/content/ContentText.h"
#include "widgets/content/IContentLayout.h"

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

namespace quotes::content {

struct TGPContentStyle : TGPContentText {
    std::string FFontText = "宋体";
    int FFontSize = 11;
    std::string FFontStyle = "normal";
    std::string FScriptText = "normal";
    std::string FCompareText;
    std::string FColorTextGT, FColorTextEQ, FColorTextLT;
    gfx::Color FColorGT = 0xFFFFFF, FColorEQ = 0xFFFFFF, FColorLT = 0xFFFFFF;
    gfx::Font FFont;
    gfx::Color FColor = 0xFFFFFF;
    gfx::Size FSize;

    // The compared value's colour: GT above 0, EQ at 0, LT below.
    gfx::Color GetCompareColor(const IContentValues* sec) const;
    // Resolves the three colour names (empty white, unknown black).
    void GetColorFromCache(const widgets::TColorMgrEx& cm);
    // A copy whose colours are resolved again by its owner.
    TGPContentStyle Clone() const;
};

struct TGPContentCell {
    std::string FDataType = "text";
    std::string FAlign = "left";
    int FWidth = 0;
    int FTextWidth = 0;
    gfx::Size FSize;
    int FTop = 0, FBottom = 0, FLeft = 0, FRight = 0;
    int FOutputStart = 0, FOutputEnd = 0;
    std::string FBkgndColorName;
    std::optional<gfx::Color> FBrushBkgnd;
    // A "gradient" cell's marker exists only for a numeric first caption.
    bool FHasMarker = false;
    std::vector<TGPContentStyle> FStyles;
    std::optional<TGPContentText> FHint;

    void OnDataUpdate(const IContentValues* sec, gfx::Canvas& measure);
};

struct TGPContentRow {
    int FHeight = 0;
    std::vector<TGPContentCell> FCells;
    // Widths of the cells for a total width: fixed "text" cells, the rest by weight.
    void OnSizeChanged(int totalWidth);
};

class TGPContentLayout : public widgets::IContentLayout {
public:
    // An empty layout.
    TGPContentLayout() = default;
    // Reads a layout element; one without "VirtualLayout" builds nothing
    // (logged). The colour manager resolves the cells' background names.
    explicit TGPContentLayout(const pugi::xml_node& element, const widgets::TColorMgrEx* cm = nullptr, int dpi = 96);

    std::unique_ptr<widgets::IContentLayout> Clone() const override;
    void OnSizeChanged(const gfx::Rect& r) override;
    void GetColorFromCache(const widgets::TColorMgrEx& cm) override;
    const std::vector<widgets::TContentRow>& Rows() const override;
    std::string ContentType() const override { return FContentType; }
    std::string Zelmcode() const override { return FZelmcode; }
    int Padding() const override { return FPadding; }
    int BorderType() const override { return FBorderType; }

    // Fills every text from the security; `measure` measures the captions.
    void OnDataUpdate(const IContentValues* sec, gfx::Canvas& measure);
    // left 1, right 2, top 4, bottom 8.
    void CalcBorderType();

    std::string FContentType = "relateRequst";
    std::string FZelmcode;
    int FLeft = 0, FRight = 0, FTop = 0, FBottom = 0;
    int FPadding = 0;
    bool FTopBorder = false, FBottomBorder = false, FLeftBorder = false, FRightBorder = false;
    int FBorderType = 0;
    std::vector<TGPContentRow> FRows;

private:
    mutable std::vector<widgets::TContentRow> m_view;
};

}  // namespace quotes::content
