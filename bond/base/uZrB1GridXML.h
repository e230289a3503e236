#pragma once

// The grid configurations of the bond service: an XML document per bond
// grid that lays it out (grid options, bands, columns with their report
// column, kind, data type, format, hint type, alignment, colours, width and
// visibility, and fixed row texts). The decoder turns a document into a
// plain layout that a bond grid takes over. The document comes from the
// service and is untrusted: it is held to counts and sizes, and one that
// does not parse is refused whole. Any thread.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bond/base/uZrB1Common.h"
#include "platform/gfx/Geometry.h"

namespace bond::base {

// The kind of a configured column (attribute "t", upper-cased).
enum TZrB1GridColumnType : std::uint8_t {
    cctNormal,
    cctCBProgress,  // "CBP"
    cctCBBalanceP,  // "CBBP"
    cctZelmCode,    // "ZX"
    cctMemo,        // "MEMO"
    cctCheckBox,    // "CHECK"
    cctEdit,        // "CEDIT"
    cctNumberEdit,  // "NEDIT"
    cctSerNo,       // "SERNO"
};
// A column's alignment (attribute "at", upper-cased); atNone: by data type.
enum TZrB1AlignType : std::uint8_t { atNone, atLeft, atRight, atCenter };

TZrB1GridColumnType StrToB1GridColumnType(std::string_view AText);
TZrB1AlignType StrToB1AlignType(std::string_view AText);
TZrB1HintType StrToB1HintType(std::string_view AText);

// The colours a configuration falls back to.
inline constexpr gfx::Color kB1ButtonFace = 0xF0F0F0;
inline constexpr gfx::Color kB1Black = 0x000000;

struct TZrB1GridColumnLayout {
    std::string Caption;  // "c"
    std::string Name;     // "n", whole: the report column it shows
    TZrB1GridColumnType ColumnType = cctNormal;
    TZrB1HintType HintType = chtNone;
    TZrB1AlignType Alignment = atNone;
    TZrB1DataType DataType = b1dtBool;
    std::string DataFormat;  // at most 26 code page 936 bytes
    bool Fixed = false;
    bool IsSerNo = false;
    gfx::Color BrushColor = kB1ButtonFace;  // header cell
    gfx::Color FontColor = kB1Black;
    gfx::Color NodeBrushColor = kB1ButtonFace;  // data cells
    gfx::Color NodeFontColor = kB1Black;
    bool Visible = true;
    // "s" when it is a number of at least -1: pixels for the serial-number
    // column, percent of the grid's width for the others.
    std::optional<int> Width;
    // The i-th child of the column element gives row i; an "N" child's "c"
    // is the row's text in this column.
    std::vector<std::optional<std::string>> RowTexts;
};

struct TZrB1GridBandLayout {
    std::string Caption;
    std::vector<TZrB1GridColumnLayout> Columns;
};

struct TZrB1GridLayout {
    bool FullFillClient = false;  // aw="true", exactly
    std::string ReportName;       // "c"
    bool HeaderWrap = false;      // hw="1"
    bool MultiSelect = false;     // ms="1"
    bool AutoSorted = true;       // sort other than "0"
    bool InterlaceColor = true;   // ic other than "0"
    gfx::Color Color = kB1ButtonFace;
    gfx::Color FontColor = kB1Black;
    std::optional<bool> ShowHeader;  // "sh" when given
    std::optional<bool> ShowBand;    // "sb" when given
    bool HasSerNoColumn = false;
    std::vector<TZrB1GridBandLayout> Bands;
};

// How much of a configuration is read.
struct TZrB1GridLayoutLimits {
    std::size_t MaxColumns = 1024;
    std::size_t MaxRowTexts = 10000;
};

// Decodes a configuration. Throws EReadError with the parser's reason when
// the bytes are no XML document, or when it holds more columns or row
// texts than the limits allow.
TZrB1GridLayout DecodeB1GridLayout(std::string_view AXml, const TZrB1GridLayoutLimits& ALimits = {});

}  // namespace bond::base
