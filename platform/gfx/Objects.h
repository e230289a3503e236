#pragma once

// The drawing objects of the canvas as value types: pens, brushes, fonts, and
// the mode enumerations and DrawText flags with GDI's values.

#include "platform/gfx/Geometry.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace gfx {

enum class PenStyle : std::uint8_t {
    Solid,
    Dash,        // 18 on, 6 off
    Dot,         // 3 on, 3 off
    DashDot,     // 9, 6, 3, 6
    DashDotDot,  // 9, 3, 3, 3, 3, 3
    Alternate,   // every other pixel
    Null,
};

// A pen wider than one pixel draws solid whatever its style, and its lines
// are round-capped; a one-pixel line leaves out its last pixel.
struct Pen {
    PenStyle style = PenStyle::Solid;
    int width = 1;  // 0 counts as 1
    Color color = 0;

    static Pen solid(Color c, int w = 1) { return {PenStyle::Solid, w, c}; }
    static Pen null() { return {PenStyle::Null, 1, 0}; }
    bool isNull() const { return style == PenStyle::Null; }
    friend bool operator==(const Pen&, const Pen&) = default;
};

enum class BrushStyle : std::uint8_t { Solid, Hatched, Null };

// HS_* values.
enum class Hatch : std::uint8_t { Horizontal, Vertical, FDiagonal, BDiagonal, Cross, DiagCross };

struct Brush {
    BrushStyle style = BrushStyle::Solid;
    Color color = 0xFFFFFF;
    Hatch hatch = Hatch::Horizontal;

    static Brush solid(Color c) { return {BrushStyle::Solid, c, Hatch::Horizontal}; }
    static Brush hatched(Hatch h, Color c) { return {BrushStyle::Hatched, c, h}; }
    static Brush null() { return {BrushStyle::Null, 0, Hatch::Horizontal}; }
    bool isNull() const { return style == BrushStyle::Null; }
    friend bool operator==(const Brush&, const Brush&) = default;
};

// Character sets of a font description (lfCharSet).
inline constexpr std::uint8_t ANSI_CHARSET = 0;
inline constexpr std::uint8_t DEFAULT_CHARSET = 1;
inline constexpr std::uint8_t SYMBOL_CHARSET = 2;
inline constexpr std::uint8_t GB2312_CHARSET = 134;
inline constexpr std::uint8_t CHINESEBIG5_CHARSET = 136;

// A font description with LOGFONT's meanings: a negative height is the
// character (em) height in pixels, a positive one the cell height, 0 the
// default; weight 0 is the default weight (400).
struct Font {
    std::string face = "MS Shell Dlg";
    int height = -11;
    int width = 0;
    int weight = 0;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::uint8_t charset = DEFAULT_CHARSET;
    // lfEscapement: the angle of the text line in tenths of a degree,
    // counter-clockwise; text turns about its starting point.
    int escapement = 0;

    // -MulDiv(points, dpi, 72), as fonts given in points are converted.
    static int heightFromPoints(int points, int dpi = 96);
    // The description of the system's default GUI font.
    static Font defaultGui() { return Font{}; }
    friend bool operator==(const Font&, const Font&) = default;
};

struct TextMetrics {
    int height = 0;  // ascent + descent
    int ascent = 0;
    int descent = 0;
    int aveCharWidth = 0;
    int internalLeading = 0;
};

// The installed face that stands in for a face the layouts name that is not
// installed here: Chinese faces (or any face given in Chinese,
// or a Chinese character set) to the CJK face, the Latin interface faces to
// DejaVu Sans. Empty when there is no such rule.
std::string substituteFace(std::string_view face, std::uint8_t charset);

inline constexpr const char* kCjkFace = "WenQuanYi Micro Hei";
inline constexpr const char* kSansFace = "DejaVu Sans";

enum class BkMode : std::uint8_t { Transparent = 1, Opaque = 2 };

// Mix modes of pens and brushes (SetROP2).
enum class Rop2 : std::uint8_t {
    Copy,    // R2_COPYPEN
    Xor,     // R2_XORPEN
    NotXor,  // R2_NOTXORPEN
    And,     // R2_MASKPEN
    Not,     // R2_NOT: inverts the destination
};

// Raster operations of blits.
enum class Rop3 : std::uint8_t {
    SrcCopy,
    SrcInvert,  // XOR
    SrcAnd,
    SrcPaint,  // OR
    NotSrcCopy,
    DstInvert,
};

enum class FillMode : std::uint8_t { Alternate = 1, Winding = 2 };

// DrawText flags with their values (callers and settings pass them as numbers).
inline constexpr std::uint32_t DT_LEFT = 0x0;
inline constexpr std::uint32_t DT_TOP = 0x0;
inline constexpr std::uint32_t DT_CENTER = 0x1;
inline constexpr std::uint32_t DT_RIGHT = 0x2;
inline constexpr std::uint32_t DT_VCENTER = 0x4;
inline constexpr std::uint32_t DT_BOTTOM = 0x8;
inline constexpr std::uint32_t DT_WORDBREAK = 0x10;
inline constexpr std::uint32_t DT_SINGLELINE = 0x20;
inline constexpr std::uint32_t DT_EXPANDTABS = 0x40;
inline constexpr std::uint32_t DT_NOCLIP = 0x100;
inline constexpr std::uint32_t DT_CALCRECT = 0x400;
inline constexpr std::uint32_t DT_NOPREFIX = 0x800;
inline constexpr std::uint32_t DT_END_ELLIPSIS = 0x8000;

}  // namespace gfx
