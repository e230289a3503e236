#pragma once

// A content layout as the content widget reads it: rows of cells, each cell
// with its data type, bounds, output span, optional background and styled
// texts. The quote widgets' content-layout model implements it (the frame
// factory keeps the layouts by name); tests use a small double.

#include "platform/gfx/Objects.h"

#include <memory>
#include <string>
#include <vector>

namespace widgets {

class TColorMgrEx;

struct TContentStyle {
    std::string Caption;
    std::string ScriptText;  // "SUB" marks a subscript
    std::vector<std::string> VarList;
    gfx::Font Font;
    gfx::Color Color = 0;
    gfx::Color ColorEQ = 0;
    gfx::Size Size;
};

struct TContentCell {
    std::string DataType;  // "text", "draw", "gradient" or another
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int OutputStart = 0, OutputEnd = 0;
    int TextWidth = 0;
    int TextHeight = 0;
    bool HasBrush = false;
    gfx::Color Brush = 0;
    std::vector<TContentStyle> Styles;
    std::string HintCaption;
    std::vector<std::string> HintVars;
};

struct TContentRow {
    int Height = 0;
    std::vector<TContentCell> Cells;
};

class IContentLayout {
public:
    virtual ~IContentLayout() = default;
    // A deep copy the caller owns.
    virtual std::unique_ptr<IContentLayout> Clone() const = 0;
    // Lays the rows out for a control rectangle.
    virtual void OnSizeChanged(const gfx::Rect& r) = 0;
    // Resolves every style's colour names through the colour scheme.
    virtual void GetColorFromCache(const TColorMgrEx& cm) = 0;
    virtual const std::vector<TContentRow>& Rows() const = 0;
    // "selfrequst"/"selfrequst2" mark a layout that requests its own code.
    virtual std::string ContentType() const = 0;
    virtual std::string Zelmcode() const = 0;
    virtual int Padding() const = 0;
    virtual int BorderType() const = 0;
};

}  // namespace widgets
