/*
 * Writes a sheet's charts as workbook records, along with the drawing data that places them on the
 * cells. For each chart AppendSheetCharts emits a drawing record, an object record and a complete
 * chart substream, in that order. The Write functions append to one shared record list through
 * TChartRecords, so the order of their calls is the order in the file, and Begin and End records
 * give the nesting. ChartDrawingGroup builds the workbook-wide drawing header from the same kind
 * of TChartDrawingPlace that AppendSheetCharts takes, so both must be given the same ids and shape
 * counts.
 */
#include "export/xls/XlsChart.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "export/xls/XlsBytes.h"
#include "export/xls/uZrXlsFile.h"
#include "platform/text/Text.h"

namespace xls {

namespace {

enum TChartRecordId : std::uint16_t {
    rtChBof = 0x0809,
    rtChEof = 0x000A,
    rtChHeader = 0x0014,
    rtChFooter = 0x0015,
    rtChPrintSize = 0x0033,
    rtChObj = 0x005D,
    rtChHCenter = 0x0083,
    rtChVCenter = 0x0084,
    rtChScl = 0x00A0,
    rtChSetup = 0x00A1,
    rtChMsoDrawing = 0x00EC,
    rtChDimensions = 0x0200,
    rtChUnits = 0x1001,
    rtChChart = 0x1002,
    rtChSeries = 0x1003,
    rtChDataFormat = 0x1006,
    rtChLineFormat = 0x1007,
    rtChMarkerFormat = 0x1009,
    rtChAreaFormat = 0x100A,
    rtChPieFormat = 0x100B,
    rtChSeriesText = 0x100D,
    rtChChartFormat = 0x1014,
    rtChLegend = 0x1015,
    rtChBar = 0x1017,
    rtChLine = 0x1018,
    rtChScatter = 0x101B,
    rtChAxis = 0x101D,
    rtChTick = 0x101E,
    rtChValueRange = 0x101F,
    rtChCatSerRange = 0x1020,
    rtChAxisLine = 0x1021,
    rtChCrtLink = 0x1022,
    rtChDefaultText = 0x1024,
    rtChText = 0x1025,
    rtChFontX = 0x1026,
    rtChObjectLink = 0x1027,
    rtChFrame = 0x1032,
    // Begin and End bracket the records that belong to the one just before Begin. They have to
    // stay in pairs, or the nesting of what follows shifts.
    rtChBegin = 0x1033,
    rtChEnd = 0x1034,
    rtChPlotArea = 0x1035,
    rtChAxisParent = 0x1041,
    rtChShtProps = 0x1044,
    rtChSerToCrt = 0x1045,
    rtChAxesUsed = 0x1046,
    rtChSerParent = 0x104A,
    rtChSerAuxTrend = 0x104B,
    rtChPos = 0x104F,
    rtChBRAI = 0x1051,
    rtChFbi = 0x1060,
    rtChPlotGrowth = 0x1064,
    rtChSIIndex = 0x1065,
};

// Written as colour indexes where the chart gives no colour of its own.
constexpr std::uint16_t kAutoColorIcv = 0x004D;
constexpr std::uint16_t kAutoBackIcv = 0x004E;

// The records of one chart, built field by field.
class TChartRecords {
public:
    explicit TChartRecords(std::vector<TChartRecord>& AOut) : FOut(AOut) {}

    // Starts a record; the field calls after it append to this newest one, so a field call needs a
    // Begin before it. There is no closing call: the next Begin ends the record.
    TChartRecords& Begin(std::uint16_t AId) {
        FOut.push_back({AId, {}});
        return *this;
    }
    TChartRecords& U8(std::uint8_t AValue) {
        Data().push_back(static_cast<char>(AValue));
        return *this;
    }
    TChartRecords& U16(std::uint16_t AValue) {
        bytes::Append16(Data(), AValue);
        return *this;
    }
    TChartRecords& U32(std::uint32_t AValue) {
        bytes::Append32(Data(), AValue);
        return *this;
    }
    TChartRecords& Zeros(std::size_t ACount) {
        Data().append(ACount, '\0');
        return *this;
    }
    // Copies the bit pattern and writes the low half first, giving the eight bytes of a
    // little-endian double: 0.5 becomes six zero bytes, then E0 3F.
    TChartRecords& F64(double AValue) {
        std::uint64_t bits;
        std::memcpy(&bits, &AValue, sizeof bits);
        return U32(static_cast<std::uint32_t>(bits)).U32(static_cast<std::uint32_t>(bits >> 32));
    }
    TChartRecords& Raw(const std::string& ABytes) {
        Data() += ABytes;
        return *this;
    }
    void Empty(std::uint16_t AId) { Begin(AId); }

private:
    std::string& Data() { return FOut.back().Data; }
    std::vector<TChartRecord>& FOut;
};

// A point in 1/65536 of a point.
std::uint32_t FixedPoint(double APoints) { return static_cast<std::uint32_t>(std::lround(APoints * 65536)); }

// The file's palette position of a colour (the 8 fixed entries first).
std::uint16_t ChartIcv(TColorRGB AColor) { return static_cast<std::uint16_t>(RGBToXLColor(AColor) + 7); }

// A reference formula: one cell (ptgRef3d) or an area (ptgArea3d), absolute.
std::string ChartRefFormula(const TChartRange& ARange) {
    std::string f;
    // The two forms differ in length as well as in the leading token: 1 + 3 * 2 = 7 bytes for a
    // cell, 1 + 5 * 2 = 11 for an area, which lists both rows before both columns.
    if (ARange.RowFrom == ARange.RowTo && ARange.ColumnFrom == ARange.ColumnTo) {
        f.push_back(0x3A);
        bytes::Append16(f, static_cast<std::uint16_t>(ARange.Sheet));
        bytes::Append16(f, static_cast<std::uint16_t>(ARange.RowFrom));
        bytes::Append16(f, static_cast<std::uint16_t>(ARange.ColumnFrom));
        return f;
    }
    f.push_back(0x3B);
    bytes::Append16(f, static_cast<std::uint16_t>(ARange.Sheet));
    bytes::Append16(f, static_cast<std::uint16_t>(ARange.RowFrom));
    bytes::Append16(f, static_cast<std::uint16_t>(ARange.RowTo));
    bytes::Append16(f, static_cast<std::uint16_t>(ARange.ColumnFrom));
    bytes::Append16(f, static_cast<std::uint16_t>(ARange.ColumnTo));
    return f;
}

// A link of a series or label to its data: by reference, or none.
void WriteBrai(TChartRecords& AR, std::uint8_t AId, const TChartRange& ARange) {
    // The second byte tells whether a reference follows: 2 with a formula, 1 without. The
    // formula's length is written in both cases, so an empty range ends with length 0 and a single
    // cell has length 7.
    AR.Begin(rtChBRAI).U8(AId).U8(ARange.Empty() ? 1 : 2).U16(0).U16(0);
    if (ARange.Empty()) {
        AR.U16(0);
        return;
    }
    const std::string formula = ChartRefFormula(ARange);
    AR.U16(static_cast<std::uint16_t>(formula.size())).Raw(formula);
}

// Has three outcomes: a given colour, no line, or automatic. The flags 0x0009 are set for the
// automatic case alone. If a colour comes together with ANone, as for a coloured scatter series,
// the line is still left out although its colour is stored.
void WriteLineFormat(TChartRecords& AR, std::optional<TColorRGB> AColor, bool ANone = false) {
    AR.Begin(rtChLineFormat)
        .U32(AColor ? static_cast<std::uint32_t>(*AColor) & 0xFFFFFF : 0)
        .U16(ANone ? 5 : 0)
        .U16(0xFFFF)
        .U16(AColor || ANone ? 0 : 0x0009)
        .U16(AColor ? ChartIcv(*AColor) : kAutoColorIcv);
}

void WriteAreaFormat(TChartRecords& AR, bool ANone = false) {
    AR.Begin(rtChAreaFormat)
        .U32(0xFFFFFF)
        .U32(0)
        .U16(ANone ? 0 : 1)
        .U16(ANone ? 0 : 1)
        .U16(kAutoBackIcv)
        .U16(kAutoColorIcv);
}

void WriteFrame(TChartRecords& AR, bool ANone) {
    AR.Begin(rtChFrame).U16(0).U16(0x0003);
    AR.Empty(rtChBegin);
    WriteLineFormat(AR, std::nullopt, ANone);
    WriteAreaFormat(AR, ANone);
    AR.Empty(rtChEnd);
}

// Negative coordinates are stored as two's complement in the unsigned fields, so -1 becomes
// 0xFFFFFFFF.
void WritePos(TChartRecords& AR, std::uint16_t ATopLeft, std::uint16_t ABottomRight, std::int32_t AX = 0,
              std::int32_t AY = 0, std::int32_t AW = 0, std::int32_t AH = 0) {
    AR.Begin(rtChPos)
        .U16(ATopLeft)
        .U16(ABottomRight)
        .U32(static_cast<std::uint32_t>(AX))
        .U32(static_cast<std::uint32_t>(AY))
        .U32(static_cast<std::uint32_t>(AW))
        .U32(static_cast<std::uint32_t>(AH));
}

// A text of the chart: centred, transparent, in the given font; with a
// title's own text and the object it belongs to, or a default text.
void WriteTextLabel(TChartRecords& AR, std::uint16_t AFont, std::uint16_t ARotation, const std::u16string* ATitle,
                    std::uint16_t ALinkObject) {
    AR.Begin(rtChText)
        .U8(2)
        .U8(2)
        .U16(1)
        .U32(0)
        .Zeros(16)
        .U16(ATitle ? 0x0081 : 0x0091)
        .U16(kAutoColorIcv)
        .U16(0)
        .U16(ARotation);
    AR.Empty(rtChBegin);
    WritePos(AR, 2, 2);
    AR.Begin(rtChFontX).U16(AFont);
    WriteBrai(AR, 0, {});
    if (ATitle) {
        // The length goes into a single byte, so the text is cut to 255 units; 300 units would
        // otherwise be stored as 44.
        const std::u16string text = ATitle->substr(0, 255);
        AR.Begin(rtChSeriesText).U16(0).U8(static_cast<std::uint8_t>(text.size())).U8(1);
        for (const char16_t u : text)
            AR.U16(u);
        // Ties the text to its chart object. Without a title this record and the text are both
        // left out, and ALinkObject is ignored.
        AR.Begin(rtChObjectLink).U16(ALinkObject).U16(0).U16(0);
    }
    AR.Empty(rtChEnd);
}

// Takes nothing from the chart, so each value axis gets the same scale settings.
void WriteValueRange(TChartRecords& AR) { AR.Begin(rtChValueRange).F64(0).F64(0).F64(0).F64(0).F64(0).U16(0x011F); }

// The font record right after the tick record sets the font of the tick labels, so the two stay
// together.
void WriteTick(TChartRecords& AR, std::uint16_t AFont) {
    AR.Begin(rtChTick).U8(2).U8(0).U8(3).U8(1).U32(0).Zeros(16).U16(0x0023).U16(kAutoColorIcv).U16(0);
    AR.Begin(rtChFontX).U16(AFont);
}

// One series: its data, its format and its chart group.
void WriteSeries(TChartRecords& AR, const TChart& AChart) {
    const TChartSeries& s = AChart.Series;
    // A scatter takes its categories as numbers for the horizontal axis, so they are declared as
    // text for the other chart types alone.
    const bool textCategories = AChart.Type != xlChartXYScatter && !s.Categories.Empty();
    const int values = s.Values.Count();
    // Without categories the number of values is used for them too, so both counts match.
    AR.Begin(rtChSeries)
        .U16(textCategories ? 3 : 1)
        .U16(1)
        .U16(static_cast<std::uint16_t>(s.Categories.Empty() ? values : s.Categories.Count()))
        .U16(static_cast<std::uint16_t>(values))
        .U16(1)
        .U16(0);
    AR.Empty(rtChBegin);
    WriteBrai(AR, 0, s.Name);
    WriteBrai(AR, 1, s.Values);
    WriteBrai(AR, 2, s.Categories);
    WriteBrai(AR, 3, {});
    AR.Begin(rtChDataFormat).U16(0xFFFF).U16(0).U16(0).U16(0);
    AR.Empty(rtChBegin);
    // A scatter shows its points alone; a colour given colours the line or
    // bar border and the markers.
    WriteLineFormat(AR, s.LineColor, AChart.Type == xlChartXYScatter);
    WriteAreaFormat(AR);
    AR.Begin(rtChPieFormat).U16(0);
    if (AChart.Type != xlChartBarClustered) {
        const std::uint32_t rgb = s.LineColor ? static_cast<std::uint32_t>(*s.LineColor) & 0xFFFFFF : 0;
        const std::uint16_t icv = s.LineColor ? ChartIcv(*s.LineColor) : kAutoColorIcv;
        AR.Begin(rtChMarkerFormat)
            .U32(rgb)
            .U32(rgb)
            .U16(AChart.Type == xlChartXYScatter ? 2 : 0)
            .U16(s.LineColor ? 0 : 0x0001)
            .U16(icv)
            .U16(icv)
            .U32(100);
    }
    AR.Empty(rtChEnd);
    // Assigns the series to chart group 0, the one that WriteChartGroup writes.
    AR.Begin(rtChSerToCrt).U16(0);
    AR.Empty(rtChEnd);

    if (!s.LinearTrendLine)
        return;
    // The trend line is a series of its own, derived from the first.
    AR.Begin(rtChSeries).U16(1).U16(1).U16(0).U16(0).U16(1).U16(0);
    AR.Empty(rtChBegin);
    // The trend line has no cells of its own, yet the four links are still written, all empty, as
    // for the main series.
    for (std::uint8_t id = 0; id < 4; ++id)
        WriteBrai(AR, id, {});
    AR.Begin(rtChSerParent).U16(1);
    // Polynomial of order 1, no set intercept, no equation or R squared,
    // no forecast either way.
    AR.Begin(rtChSerAuxTrend).U8(0).U8(1).U32(0xFFFFFFFF).U32(0xFFFFFFFF).U8(0).U8(0).F64(0).F64(0);
    AR.Empty(rtChEnd);
}

void WriteAxes(TChartRecords& AR, const TChart& AChart, const TChartFontIndex& AFont) {
    // A size of 0 means that none is set, and the chart's general size is used. ChartFontSizes
    // lists the same three sizes, so an index is requested here for no size that is missing from
    // that list.
    const std::uint16_t ticks = AFont(AChart.TickLabelFontSize ? AChart.TickLabelFontSize : AChart.FontSize);
    const std::uint16_t titles = AFont(AChart.AxisTitleFontSize ? AChart.AxisTitleFontSize : AChart.FontSize);
    const bool scatter = AChart.Type == xlChartXYScatter;
    const bool bars = AChart.Type == xlChartBarClustered;

    AR.Begin(rtChAxis).U16(0).Zeros(16);
    AR.Empty(rtChBegin);
    if (scatter)
        WriteValueRange(AR);
    else
        AR.Begin(rtChCatSerRange).U16(1).U16(1).U16(1).U16(bars ? 1 : 0);
    WriteTick(AR, ticks);
    AR.Empty(rtChEnd);

    AR.Begin(rtChAxis).U16(1).Zeros(16);
    AR.Empty(rtChBegin);
    WriteValueRange(AR);
    WriteTick(AR, ticks);
    // Names the part of the axis that the line format after it applies to, so nothing may come
    // between the two.
    AR.Begin(rtChAxisLine).U16(1);
    WriteLineFormat(AR, std::nullopt);
    AR.Empty(rtChEnd);

    // Titles on the vertical axis read upwards: the value axis, or the
    // category axis of horizontal bars.
    if (!AChart.CategoryAxisTitle.empty()) {
        // WriteTextLabel gets a pointer to this local string and uses it during the call alone.
        const std::u16string text = platform::text::utf8ToUtf16(AChart.CategoryAxisTitle);
        WriteTextLabel(AR, titles, bars ? 90 : 0, &text, 3);
    }
    if (!AChart.ValueAxisTitle.empty()) {
        const std::u16string text = platform::text::utf8ToUtf16(AChart.ValueAxisTitle);
        WriteTextLabel(AR, titles, bars ? 0 : 90, &text, 2);
    }
    // An empty record whose presence makes the frame after it that of the plot area. A cleared
    // plot area gets a frame with neither line nor fill.
    AR.Empty(rtChPlotArea);
    WriteFrame(AR, AChart.PlotAreaCleared);
}

void WriteChartGroup(TChartRecords& AR, const TChart& AChart, const TChartFontIndex& AFont) {
    AR.Begin(rtChChartFormat).Zeros(16).U16(0).U16(0);
    AR.Empty(rtChBegin);
    switch (AChart.Type) {
        case xlChartXYScatter:
            AR.Begin(rtChScatter).U16(100).U16(1).U16(0);
            break;
        case xlChartLineMarkers:
            AR.Begin(rtChLine).U16(0);
            break;
        case xlChartBarClustered:
            AR.Begin(rtChBar).U16(0).U16(150).U16(0x0001);
            break;
    }
    AR.Begin(rtChCrtLink).Zeros(10);
    if (AChart.Legend != xlLegendNone) {
        // Indexed by the numeric value of AChart.Legend, from 0 to 5. A legend position that is
        // added or renumbered needs the same change in this table.
        static constexpr std::uint8_t kDock[] = {0, 0, 1, 2, 3, 4};
        const bool vertical = AChart.Legend == xlLegendRight || AChart.Legend == xlLegendLeft;
        AR.Begin(rtChLegend)
            .Zeros(16)
            .U8(kDock[AChart.Legend])
            .U8(1)
            .U16(static_cast<std::uint16_t>(0x000F | (vertical ? 0x0010 : 0)));
        AR.Empty(rtChBegin);
        WritePos(AR, 5, 2);
        WriteTextLabel(AR, AFont(AChart.FontSize), 0, nullptr, 0);
        AR.Empty(rtChEnd);
    }
    AR.Empty(rtChEnd);
}

// Writes one chart substream, from BOF to EOF: page settings, fonts, then the chart block with
// frame, series and axes. The chart group has to be written inside the axis parent's Begin and
// End, after the axes.
void WriteChartStream(TChartRecords& AR, const TChart& AChart, const TChartFontIndex& AFont) {
    AR.Begin(rtChBof).U16(bytes::kBiff8Version).U16(0x0020).U16(bytes::kBiff8Build).U16(0x07CC).U32(0).U32(0x0006);
    AR.Empty(rtChHeader);
    AR.Empty(rtChFooter);
    AR.Begin(rtChHCenter).U16(0);
    AR.Begin(rtChVCenter).U16(0);
    AR.Begin(rtChSetup).U16(0).U16(100).U16(1).U16(1).U16(1).U16(0x0004).U16(0).U16(0).F64(0.5).F64(0.5).U16(1);
    AR.Begin(rtChPrintSize).U16(3);
    std::vector<std::uint16_t> fonts;
    for (const std::uint16_t size : ChartFontSizes(AChart)) {
        const std::uint16_t index = AFont(size);
        // Compared by index and not by size, since two sizes may share one font; a font is then
        // recorded once.
        if (std::find(fonts.begin(), fonts.end(), index) != fonts.end())
            continue;
        fonts.push_back(index);
        // Sizes are in twentieths of a point: a width of 400 points gives 8000, a font of 10
        // points 200. The cap is applied while the value is still a double, because converting one
        // too large for 16 bits is undefined.
        AR.Begin(rtChFbi)
            .U16(static_cast<std::uint16_t>(std::min(AChart.Width * 20, 65535.0)))
            .U16(static_cast<std::uint16_t>(std::min(AChart.Height * 20, 65535.0)))
            .U16(static_cast<std::uint16_t>(size * 20))
            .U16(0)
            .U16(index);
    }
    AR.Begin(rtChUnits).U16(0);
    // The size in 16.16 fixed point: 400 points are stored as 400 * 65536 = 26214400.
    AR.Begin(rtChChart).U32(0).U32(0).U32(FixedPoint(AChart.Width)).U32(FixedPoint(AChart.Height));
    AR.Empty(rtChBegin);
    AR.Begin(rtChScl).U16(1).U16(1);
    AR.Begin(rtChPlotGrowth).U32(0x00010000).U32(0x00010000);
    WriteFrame(AR, false);
    WriteSeries(AR, AChart);
    AR.Begin(rtChShtProps).U16(0x000A).U8(0).U8(0);
    // Applies to the text written next, which has no title and so serves as the default text.
    AR.Begin(rtChDefaultText).U16(2);
    WriteTextLabel(AR, AFont(AChart.FontSize), 0, nullptr, 0);
    AR.Begin(rtChAxesUsed).U16(1);
    AR.Begin(rtChAxisParent).U16(0).Zeros(16);
    AR.Empty(rtChBegin);
    WritePos(AR, 2, 2, 287, 209, 3436, 3068);
    WriteAxes(AR, AChart, AFont);
    WriteChartGroup(AR, AChart, AFont);
    AR.Empty(rtChEnd);
    // Closes the chart block; the End before it closed the axis parent.
    AR.Empty(rtChEnd);
    const int points = AChart.Series.Values.Count();
    AR.Begin(rtChDimensions).U32(0).U32(static_cast<std::uint32_t>(points)).U16(0).U16(1).U16(0);
    // No cell records follow these three, so the substream carries no stored copy of the values,
    // just references to the cells.
    for (const std::uint16_t index : {1, 2, 3})
        AR.Begin(rtChSIIndex).U16(index);
    AR.Empty(rtChEof);
}

// --- the drawing -----------------------------------------------------------------

void EscherHeader(std::string& AOut, std::uint16_t AVersionInstance, std::uint16_t AType, std::uint32_t ALength) {
    // The header takes 8 bytes, and ALength counts what follows it without those 8. For a
    // container, that is the full size of the parts inside, their own headers included.
    bytes::Append16(AOut, AVersionInstance);
    bytes::Append16(AOut, AType);
    bytes::Append32(AOut, ALength);
}

std::string EscherAtom(std::uint16_t AVersionInstance, std::uint16_t AType, const std::string& AData) {
    std::string out;
    EscherHeader(out, AVersionInstance, AType, static_cast<std::uint32_t>(AData.size()));
    return out + AData;
}

// The cell and the offset in it (1/1024 of a column, 1/256 of a row) at a
// distance in points from the sheet's top or left edge.
struct TAnchorPoint {
    std::uint16_t Cell = 0, Offset = 0;
};

template <class TSizePx>
TAnchorPoint AnchorAt(double APoints, int AMax, int AUnits, TSizePx ASizePx) {
    double px = std::max(0.0, APoints / XlsUnits().PointsPerPixel);
    int cell = 0;
    // Walks cell by cell, since sizes vary, and leaves in px the distance into the cell reached.
    // With 64-pixel columns, 100 pixels give cell 1 and a rest of 36. Cells of size 0 are stepped
    // over, and the walk stops at AMax.
    while (cell < AMax && px >= ASizePx(cell)) {
        px -= ASizePx(cell);
        ++cell;
    }
    // The last cell may have size 0, so 1 guards the division. 36 of 64 pixels in 1024 units give
    // 576. Rounding near the edge, or a place beyond the last cell, could reach AUnits or more,
    // hence the cap at AUnits - 1.
    const int size = std::max(1, ASizePx(cell));
    return {static_cast<std::uint16_t>(cell),
            static_cast<std::uint16_t>(std::min<long>(AUnits - 1, std::lround(px * AUnits / size)))};
}

// The chart's shape: a host-control shape with the chart's usual
// properties, anchored to the cells under its place.
std::string ChartShape(const TSheet& ASheet, const TChart& AChart, std::uint32_t AShapeId) {
    // A column without an entry of its own has the default width; rows work the same way.
    const auto columnPx = [&](int AColumn) {
        const TColumn* c = ASheet.Columns().Find(AColumn);
        return c ? c->WidthPx() : XlsUnits().DefaultColumnWidthPx;
    };
    const auto rowPx = [&](int ARow) {
        const TRow* r = ASheet.Rows().Find(ARow);
        return r ? r->HeightPx() : XlsUnits().DefaultRowHeightPx;
    };
    // The far edges are measured from the sheet's edge, as the near ones are, so the different
    // sizes of the cells in between are taken into account.
    const TAnchorPoint left = AnchorAt(AChart.Left, kMaxColumn, 1024, columnPx);
    const TAnchorPoint right = AnchorAt(AChart.Left + AChart.Width, kMaxColumn, 1024, columnPx);
    const TAnchorPoint top = AnchorAt(AChart.Top, kMaxRow, 256, rowPx);
    const TAnchorPoint bottom = AnchorAt(AChart.Top + AChart.Height, kMaxRow, 256, rowPx);

    std::string fsp;
    bytes::Append32(fsp, AShapeId);
    bytes::Append32(fsp, 0x00000A00);  // has an anchor and a shape type
    static constexpr std::pair<std::uint16_t, std::uint32_t> kProperties[] = {
        {0x007F, 0x01040104}, {0x00BF, 0x00080008}, {0x0181, 0x0800004E}, {0x0183, 0x0800004D}, {0x01BF, 0x00110010},
        {0x01C0, 0x0800004D}, {0x01FF, 0x00080008}, {0x023F, 0x00020000}, {0x03BF, 0x00080000},
    };
    std::string opt;
    for (const auto& [id, value] : kProperties) {
        bytes::Append16(opt, id);
        bytes::Append32(opt, value);
    }
    std::string anchor;
    // Corner order is left, top, right, bottom, with the cell before its offset each time: 9
    // values of 2 bytes, 18 bytes in all.
    for (const std::uint16_t v : {std::uint16_t{0}, left.Cell, left.Offset, top.Cell, top.Offset, right.Cell,
                                  right.Offset, bottom.Cell, bottom.Offset})
        bytes::Append16(anchor, v);
    // The second atom stores its number of properties above the low 4 bits: 9 properties give
    // 0x0003 | 9 << 4 = 0x0093. With their headers the four atoms take 16 + 62 + 26 + 8 = 112
    // bytes, so a finished shape has 120.
    const std::string body = EscherAtom(0x0C92, 0xF00A, fsp) +
                             EscherAtom(static_cast<std::uint16_t>(0x0003 | std::size(kProperties) << 4), 0xF00B, opt) +
                             EscherAtom(0x0000, 0xF010, anchor) + EscherAtom(0x0000, 0xF011, {});
    std::string out;
    EscherHeader(out, 0x000F, 0xF004, static_cast<std::uint32_t>(body.size()));
    return out + body;
}

}  // namespace

// Values are required, while the name and the categories may be empty. ChartRefFormula narrows
// corners to 16 bits with no check of its own, so ranges have to pass here before they are
// written.
void CheckChart(const TWorkbook& AWorkbook, const TChart& AChart) {
    const TChartSeries& s = AChart.Series;
    if (s.Values.Empty())
        throw EXLSError(EXLS_BADFORMULA);
    for (const TChartRange* r : {&s.Name, &s.Values, &s.Categories}) {
        if (r->Empty())
            continue;
        if (r->Sheet >= AWorkbook.Sheets().Count())
            throw EXLSError(EXLS_BADFORMULA);
        for (const int row : {r->RowFrom, r->RowTo})
            CheckRowCol(row, kMaxRow);
        for (const int column : {r->ColumnFrom, r->ColumnTo})
            CheckRowCol(column, kMaxColumn);
        if (r->RowFrom > r->RowTo || r->ColumnFrom > r->ColumnTo)
            throw EXLSError(EXLS_BADROWCOL);
    }
    if (!s.Name.Empty() && s.Name.Count() != 1)
        throw EXLSError(EXLS_BADROWCOL);
}

// The general size comes first; the other two follow if they are set and not yet listed. Sizes 10,
// 0 and 8 give 10, 8, and three times 10 gives a single 10.
std::vector<std::uint16_t> ChartFontSizes(const TChart& AChart) {
    std::vector<std::uint16_t> sizes = {AChart.FontSize};
    for (const std::uint16_t size : {AChart.AxisTitleFontSize, AChart.TickLabelFontSize})
        if (size && std::find(sizes.begin(), sizes.end(), size) == sizes.end())
            sizes.push_back(size);
    return sizes;
}

std::string ChartDrawingGroup(const std::vector<TChartDrawingPlace>& APlaces) {
    std::uint32_t shapes = 0, maxShapeId = 0;
    std::string clusters;
    for (const TChartDrawingPlace& p : APlaces) {
        shapes += p.ShapeCount;
        // One past the last id in use: a sheet with first id 1025 and 3 shapes uses 1025 to 1027
        // and gives 1028.
        maxShapeId = std::max(maxShapeId, p.FirstShapeId() + p.ShapeCount);
        bytes::Append32(clusters, p.DrawingId);
        bytes::Append32(clusters, p.ShapeCount);
    }
    std::string dgg;
    bytes::Append32(dgg, maxShapeId);
    // The format stores the number of clusters plus one here, while the last of the four fields
    // holds the plain number of drawings.
    bytes::Append32(dgg, static_cast<std::uint32_t>(APlaces.size() + 1));
    bytes::Append32(dgg, shapes);
    bytes::Append32(dgg, static_cast<std::uint32_t>(APlaces.size()));
    dgg += clusters;
    std::string opt;
    for (const auto& [id, value] :
         {std::pair<std::uint16_t, std::uint32_t>{0x00BF, 0x00080008}, {0x0181, 0x08000041}, {0x01C0, 0x08000040}}) {
        bytes::Append16(opt, id);
        bytes::Append32(opt, value);
    }
    std::string colors;
    for (const std::uint32_t c : {0x0800000Du, 0x0800000Cu, 0x08000017u, 0x100000F7u})
        bytes::Append32(colors, c);
    // The first word of the last two atoms contains the number of entries, 3 properties in 0x0033
    // and 4 colours in 0x0040, so it has to change with the lists above.
    const std::string body =
        EscherAtom(0x0000, 0xF006, dgg) + EscherAtom(0x0033, 0xF00B, opt) + EscherAtom(0x0040, 0xF11E, colors);
    std::string out;
    EscherHeader(out, 0x000F, 0xF000, static_cast<std::uint32_t>(body.size()));
    return out + body;
}

// APlace.ShapeCount has to be the number of charts plus one: the first id goes to the patriarch
// and the charts take the ids after it, up to first + ShapeCount - 1. A sheet without charts adds
// no records.
void AppendSheetCharts(const TSheet& ASheet, const TChartDrawingPlace& APlace, const TChartFontIndex& AFont,
                       std::vector<TChartRecord>& AOut) {
    const std::vector<TChart>& charts = ASheet.Charts();
    if (charts.empty())
        return;
    const std::uint32_t first = APlace.FirstShapeId();
    std::vector<std::string> shapes;
    std::size_t shapesSize = 0;
    // The shapes are built ahead of the records, because the outer headers need their total size.
    for (std::size_t i = 0; i < charts.size(); ++i) {
        shapes.push_back(ChartShape(ASheet, charts[i], first + 1 + static_cast<std::uint32_t>(i)));
        shapesSize += shapes.back().size();
    }
    // The patriarch: the group shape holding the charts.
    std::string groupBody = EscherAtom(0x0001, 0xF009, std::string(16, '\0'));
    std::string groupFsp;
    bytes::Append32(groupFsp, first);
    bytes::Append32(groupFsp, 0x00000005);  // a group, the patriarch
    groupBody += EscherAtom(0x0002, 0xF00A, groupFsp);
    std::string group;
    EscherHeader(group, 0x000F, 0xF004, static_cast<std::uint32_t>(groupBody.size()));
    group += groupBody;

    std::string fdg;
    bytes::Append32(fdg, APlace.ShapeCount);
    bytes::Append32(fdg, first + APlace.ShapeCount - 1);
    const std::string fdgAtom = EscherAtom(static_cast<std::uint16_t>(APlace.DrawingId << 4), 0xF008, fdg);
    // Covers the shapes of all charts, also those written in later records. Two charts give 48 + 2
    // * 120 = 288, and the outermost length is then 16 + 8 + 288 = 312, where 8 is the header of
    // the inner container.
    const std::uint32_t groupsSize = static_cast<std::uint32_t>(group.size() + shapesSize);
    std::string head;
    EscherHeader(head, 0x000F, 0xF002, static_cast<std::uint32_t>(fdgAtom.size() + 8 + groupsSize));
    head += fdgAtom;
    EscherHeader(head, 0x000F, 0xF003, groupsSize);
    head += group;

    TChartRecords records(AOut);
    for (std::size_t i = 0; i < charts.size(); ++i) {
        // The sheet's drawing is one stream of bytes split over several records. The first carries
        // the open containers and the first shape, later ones a single shape each, so a record
        // must not be dropped or reordered without new lengths.
        records.Begin(rtChMsoDrawing).Raw(i == 0 ? head + shapes[i] : shapes[i]);
        // A chart object, locked and printed, with its automatic fill and line.
        records.Begin(rtChObj)
            .U16(0x0015)
            .U16(0x0012)
            .U16(0x0005)
            .U16(static_cast<std::uint16_t>(i + 1))
            .U16(0x6011)
            .Zeros(12)
            .U32(0);
        // The substream directly follows its object record, which links the two by position alone.
        WriteChartStream(records, charts[i], AFont);
    }
}

}  // namespace xls
