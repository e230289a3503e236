#pragma once

// A minimal enhanced-metafile writer: the drawing calls a recording canvas
// kept become EMF records (header, pens, brushes and fonts, lines, polygons,
// rectangles, ellipses, text, end of file), so the chart exports as vector
// commands that other programs open.

#include "platform/gfx/RecordingCanvas.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tzmchart {

// EMR_* record types the writer emits.
enum class EmrType : std::uint32_t {
    Header = 1,
    Polygon = 3,
    Polyline = 4,
    Eof = 14,
    SetBkMode = 18,
    SetTextColor = 24,
    SelectObject = 37,
    CreatePen = 38,
    CreateBrushIndirect = 39,
    DeleteObject = 40,
    Ellipse = 42,
    Rectangle = 43,
    ExtCreateFontIndirectW = 82,
    ExtTextOutW = 84,
};

std::vector<std::uint8_t> WriteEmf(const std::vector<gfx::RecordedOp>& ops, int width, int height);

// One record as read back: its type and its bytes after type and size.
struct EmfRecord {
    std::uint32_t type = 0;
    std::vector<std::uint8_t> body;
};
// Reads the record list; empty when the bytes are not a whole metafile
// (header first, sizes in bounds, EOF last).
std::vector<EmfRecord> ReadEmfRecords(std::span<const std::uint8_t> bytes);
// The UTF-8 text of an EMR_EXTTEXTOUTW record body.
std::string EmfRecordText(const EmfRecord& r);
// The font of an EMR_EXTCREATEFONTINDIRECTW record body (face, height,
// weight, italic, underline, strike-out, character set, escapement); false
// when the body is too short.
bool EmfRecordFont(const EmfRecord& r, gfx::Font& font);

}  // namespace tzmchart
