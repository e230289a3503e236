#pragma once

// The calculator grids' configuration: an XML document per grid from the
// bond service (root attributes, bands "B", their columns "C", and each
// column's rows "N" with the named cells: editor kind, data type, format,
// drop-down lists, colours, flags). Decoded here into a plain layout that
// the grid lays itself out by. The document is untrusted: held to counts,
// names and formats cut to their sizes. Any thread.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bond/base/uZrB1Common.h"
#include "bond/calc/uZrBCCommon.h"
#include "platform/gfx/Geometry.h"

namespace bond::calc {

using base::TZrB1DataType;

// Editor kinds, as the shared grid's column types number them: 0 text,
// 1 combo, 2 date, 3 spin, 4 memo.
using TZrBCEditKind = std::uint8_t;
inline constexpr TZrBCEditKind bekNormal = 0, bekCombo = 1, bekDate = 2, bekSpin = 3, bekMemo = 4, bekCheckBox = 6;
// "COMBO" 1, "DATE" 2, "SPIN" 3, "MEMO" 4, anything else 0 (any case).
TZrBCEditKind StrToB1EditType(std::string_view AText);

// Names count 50 and formats 25 code page 936 bytes, cut at whole characters.
inline constexpr std::size_t kBCNameBytes = 50;
inline constexpr std::size_t kBCFormatBytes = 25;

inline constexpr gfx::Color kBCButtonFace = 0xF0F0F0;
inline constexpr gfx::Color kBCBlack = 0x000000;

struct TZrBCComboLayout {
    std::string DisplayList;     // "dl", a comma text
    std::string DependentCells;  // "cc"
    std::string SourceCell;      // "cs"
};

struct TZrBCCellLayout {
    int RowIndex = 0;  // the element's place among the column's children
    std::string Name;
    TZrBCEditKind CellType = bekNormal;
    TZrB1DataType DataType = base::b1dtString;
    std::string DataFormat;
    std::optional<TZrBCComboLayout> Combo;  // combo cells only
    std::optional<std::string> Text;        // "v" when not empty
    bool ReadOnly = false, Calc = false, Radio = false, Checked = false, HideOnEmpty = false;
    gfx::Color BrushColor = 0, FontColor = 0;
};

struct TZrBCColumnLayout {
    std::string Caption;
    std::string Name;
    bool isSerNo = false;
    TZrBCEditKind ColumnType = bekNormal;
    bool ReadOnly = true;
    bool Calc = false;
    bool IsListColumn = false;
    TZrB1DataType DataType = base::b1dtBool;
    std::string DataFormat;
    gfx::Color BrushColor = kBCButtonFace, FontColor = kBCBlack, NodeBrushColor = kBCButtonFace,
               NodeFontColor = kBCBlack;
    // "s" when it is a number of 0 or more: pixels for the serial-number
    // column, percent for the others.
    std::optional<int> Width;
    std::vector<TZrBCCellLayout> Cells;
};

struct TZrBCBandLayout {
    std::string Caption;
    std::vector<TZrBCColumnLayout> Columns;
};

struct TZrBCGridLayout {
    bool FullFillClient = false;               // aw="true"
    std::string ReportName;                    // "c"
    bool AutoSorted = false;                   // sort="1"
    std::vector<std::string> RequireGridList;  // "qg"
    std::vector<std::string> RequestGridList;  // "rg"
    gfx::Color Color = kBCButtonFace;
    gfx::Color FontColor = kBCBlack;
    std::optional<bool> ShowHeader, ShowBand;
    bool AutoRequestData = true;  // ard other than "0"
    TZrBCGridRadioType RadioType = rtNormal;
    std::vector<TZrBCBandLayout> Bands;
    // Why decoding stopped early (a count past its limit); empty when whole.
    std::string Error;
};

struct TZrBCGridLayoutLimits {
    std::size_t MaxColumns = 1024;
    std::size_t MaxRows = 10000;  // per column
    std::size_t MaxCells = 100000;
    std::size_t MaxListItems = 1024;  // of "qg" and "rg"
};

// Decodes a configuration. Raises EReadError when the bytes are no XML
// document or have no root; a count past a limit stops decoding there,
// with the reason in Error (what came before stays).
TZrBCGridLayout DecodeBCGridLayout(std::string_view AXml, const TZrBCGridLayoutLimits& ALimits = {});

// A comma text split as a string list's comma text does (no quoting).
std::vector<std::string> SplitBCCommaText(std::string_view AText);

}  // namespace bond::calc
