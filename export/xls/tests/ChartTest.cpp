#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "export/xls/XlsChart.h"
#include "export/xls/tests/TestSupport.h"
#include "export/xls/uZrXlsFile.h"
#include "testkit/Hex.h"
#include "testkit/TempDir.h"

using namespace xls;
using namespace xls::test;
using testkit::toHex;

namespace {

constexpr std::uint16_t kBof = 0x0809, kEof = 0x000A;

// The chart substreams (BOF of type 0x20 to its EOF) among a sheet's records.
std::vector<std::vector<Record>> ChartStreams(const std::vector<Record>& ASheet) {
    std::vector<std::vector<Record>> out;
    bool in = false;
    for (const Record& r : ASheet) {
        if (r.id == kBof && U16(r.data, 2) == 0x0020) {
            in = true;
            out.emplace_back();
        }
        if (in)
            out.back().push_back(r);
        if (in && r.id == kEof)
            in = false;
    }
    return out;
}

// The data-link records of the chart's first series (name, values,
// categories, bubbles), as hexadecimal.
std::vector<std::string> SeriesLinks(const std::vector<Record>& AChart) {
    std::vector<std::string> out;
    for (const Record& r : AChart)
        if (r.id == 0x1051 && out.size() < 4)
            out.push_back(toHex(r.data));
    return out;
}

std::u16string SeriesTextOf(const Record& ARecord) {
    std::u16string text;
    const std::size_t n = static_cast<unsigned char>(ARecord.data[2]);
    for (std::size_t i = 0; i < n; ++i)
        text.push_back(static_cast<char16_t>(U16(ARecord.data, 4 + 2 * i)));
    return text;
}

class Charts : public WorkbookTest {
protected:
    Charts() {
        sheets.Add("Sheet2");
        sheets.Add("Sheet3");
        for (int r = 0; r < 6; ++r) {
            cells.Item(r, 0).SetValue(std::string("d") + std::to_string(r));
            cells.Item(r, 1).SetValue(r * 1.5);
            cells.Item(r, 2).SetValue(r * -0.5);
        }
    }

    // The beta export's chart: the returns on sheet 2 (rows 3 to 8).
    static TChart Scatter() {
        TChart c;
        c.Type = xlChartXYScatter;
        c.Left = 280;
        c.Top = 130;
        c.Width = 420;
        c.Height = 320;
        c.Series.Values = {1, 2, 7, 1, 1};
        c.Series.Categories = {1, 2, 7, 2, 2};
        c.Series.LineColor = 255;
        c.Series.LinearTrendLine = true;
        c.ValueAxisTitle = "浦发银行股票收益率(%)";
        c.CategoryAxisTitle = "上证综合指数指数收益率(%)";
        c.PlotAreaCleared = true;
        c.AxisTitleFontSize = 10;
        c.TickLabelFontSize = 9;
        return c;
    }

    std::vector<Record> Save() { return ParseRecords(WorkbookStream(file)); }
};

TEST_F(Charts, EachKindIsWrittenAsItsChartSubstream) {
    sheets.Items(1).Charts().push_back(Scatter());
    TChart line;
    line.Type = xlChartLineMarkers;
    line.Left = 200;
    line.Top = 100;
    line.Width = 500;
    line.Height = 400;
    line.FontSize = 9;
    line.Series.Values = {2, 1, 5, 1, 1};
    sheets.Items(2).Charts().push_back(line);
    TChart bar;
    bar.Type = xlChartBarClustered;
    bar.Left = 186;
    bar.Top = 216;
    bar.Width = 400;
    bar.Height = 300;
    bar.FontSize = 9;
    bar.Legend = xlLegendBottom;
    bar.Series.Name = {2, 0, 0, 1, 1};
    bar.Series.Values = {2, 1, 5, 1, 1};
    bar.Series.Categories = {2, 1, 5, 0, 0};
    sheets.Items(2).Charts().push_back(bar);

    const std::vector<Record> all = Save();
    EXPECT_TRUE(ChartStreams(SheetRecords(all, 0)).empty());

    // The scatter: BOF of a chart, the series with its references, the trend
    // line as a series of its own, both value axes, the two titles.
    const std::vector<std::vector<Record>> second = ChartStreams(SheetRecords(all, 1));
    ASSERT_EQ(second.size(), 1u);
    const std::vector<Record>& scatter = second[0];
    EXPECT_EQ(toHex(scatter.front().data.substr(0, 4)), "00 06 20 00");
    EXPECT_EQ(SeriesLinks(scatter), (std::vector<std::string>{
                                        "00 01 00 00 00 00 00 00",
                                        // values: ptgArea3d, sheet 1, rows 2..7, column 1 (=Sheet2!R3C2:R8C2)
                                        "01 02 00 00 00 00 0B 00 3B 01 00 02 00 07 00 01 00 01 00",
                                        "02 02 00 00 00 00 0B 00 3B 01 00 02 00 07 00 02 00 02 00",
                                        "03 01 00 00 00 00 00 00",
                                    }));
    EXPECT_EQ(toHex(OfId(scatter, 0x1003).at(0).data), "01 00 01 00 06 00 06 00 01 00 00 00");
    EXPECT_EQ(toHex(OfId(scatter, 0x101B).at(0).data), "64 00 01 00 00 00");
    // The chart is 420 by 320 points (16.16 fixed point).
    EXPECT_EQ(toHex(OfId(scatter, 0x1002).at(0).data), "00 00 00 00 00 00 00 00 00 00 A4 01 00 00 40 01");
    // A red series: its markers in red, palette entry 10.
    EXPECT_EQ(toHex(OfId(scatter, 0x1009).at(0).data), "FF 00 00 00 FF 00 00 00 02 00 00 00 0A 00 0A 00 64 00 00 00");
    ASSERT_EQ(OfId(scatter, 0x1003).size(), 2u);
    EXPECT_EQ(toHex(OfId(scatter, 0x104A).at(0).data), "01 00");
    EXPECT_EQ(toHex(OfId(scatter, 0x104B).at(0).data),
              "00 01 FF FF FF FF FF FF FF FF 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
    const std::vector<Record> axes = OfId(scatter, 0x101D);
    ASSERT_EQ(axes.size(), 2u);
    EXPECT_EQ(U16(axes[0].data, 0), 0);
    EXPECT_EQ(U16(axes[1].data, 0), 1);
    EXPECT_EQ(OfId(scatter, 0x101F).size(), 2u);  // the x axis carries values too
    EXPECT_TRUE(OfId(scatter, 0x1020).empty());
    EXPECT_TRUE(OfId(scatter, 0x1015).empty());  // no legend
    const std::vector<Record> texts = OfId(scatter, 0x100D), links = OfId(scatter, 0x1027);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(SeriesTextOf(texts[0]), u"上证综合指数指数收益率(%)");
    EXPECT_EQ(SeriesTextOf(texts[1]), u"浦发银行股票收益率(%)");
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(U16(links[0].data, 0), 3);  // the category axis
    EXPECT_EQ(U16(links[1].data, 0), 2);  // the value axis
    EXPECT_EQ(scatter.back().id, kEof);

    // Sheet 3 holds two charts: a line with markers, no categories, no
    // legend; clustered horizontal bars named by a cell, legend at the bottom.
    const std::vector<std::vector<Record>> third = ChartStreams(SheetRecords(all, 2));
    ASSERT_EQ(third.size(), 2u);
    EXPECT_EQ(toHex(OfId(third[0], 0x1018).at(0).data), "00 00");
    EXPECT_EQ(SeriesLinks(third[0])[1], "01 02 00 00 00 00 0B 00 3B 02 00 01 00 05 00 01 00 01 00");
    EXPECT_EQ(SeriesLinks(third[0])[2], "02 01 00 00 00 00 00 00");
    EXPECT_EQ(OfId(third[0], 0x1003).size(), 1u);
    EXPECT_TRUE(OfId(third[0], 0x104B).empty());
    EXPECT_TRUE(OfId(third[0], 0x1015).empty());
    EXPECT_EQ(OfId(third[0], 0x1009).size(), 1u);  // its markers
    EXPECT_EQ(toHex(OfId(third[1], 0x1017).at(0).data), "00 00 96 00 01 00");
    // The name: ptgRef3d, sheet 2, row 0, column 1.
    EXPECT_EQ(SeriesLinks(third[1])[0], "00 02 00 00 00 00 07 00 3A 02 00 00 00 01 00");
    EXPECT_EQ(toHex(OfId(third[1], 0x1003).at(0).data), "03 00 01 00 05 00 05 00 01 00 00 00");
    ASSERT_EQ(OfId(third[1], 0x1015).size(), 1u);
    EXPECT_EQ(toHex(OfId(third[1], 0x1015).at(0).data.substr(16)), "00 01 0F 00");
}

TEST_F(Charts, TheSheetsDrawingPlacesAndNumbersTheChartObjects) {
    sheets.Items(1).Charts().push_back(Scatter());
    sheets.Items(1).Charts().push_back(Scatter());
    sheets.Items(1).Columns().Item(3).SetWidthPx(128);
    const std::vector<Record> all = Save();
    const std::vector<Record> sheet = SheetRecords(all, 1);

    // Drawing, object, chart substream; drawing, object, chart substream.
    std::vector<std::uint16_t> outer;
    int depth = 0;
    for (const Record& r : sheet) {
        if (depth == 1 && r.id != kBof)
            outer.push_back(r.id);
        if (depth == 1 && r.id == kBof)
            outer.push_back(0x0020);
        depth += r.id == kBof ? 1 : r.id == kEof ? -1 : 0;
    }
    const auto at = std::find(outer.begin(), outer.end(), 0x00EC);
    ASSERT_NE(at, outer.end());
    EXPECT_EQ(std::vector<std::uint16_t>(at, at + 6),
              (std::vector<std::uint16_t>{0x00EC, 0x005D, 0x0020, 0x00EC, 0x005D, 0x0020}));
    EXPECT_EQ(*(at + 6), 0x023E);  // then the window

    const std::vector<Record> objects = OfId(sheet, 0x005D);
    ASSERT_EQ(objects.size(), 2u);
    // A chart object (5), numbered from 1, locked and printed.
    EXPECT_EQ(toHex(objects[1].data), "15 00 12 00 05 00 02 00 11 60 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");

    // The first drawing opens the sheet's drawing container: drawing 1 of
    // three shapes (the group and two charts), the last shape 1026.
    const std::vector<Record> drawings = OfId(sheet, 0x00EC);
    ASSERT_EQ(drawings.size(), 2u);
    const std::string& head = drawings[0].data;
    EXPECT_EQ(U16(head, 2), 0xF002);
    EXPECT_EQ(U32(head, 4), head.size() - 8 + drawings[1].data.size());
    EXPECT_EQ(toHex(head.substr(8, 16)), "10 00 08 F0 08 00 00 00 03 00 00 00 02 04 00 00");
    // The anchor (1/1024 of a column, 1/256 of a row): left 280 pt (373.3
    // px) over 64-pixel columns and column 3 of 128: column 4 at 853; top
    // 130 pt over 17-pixel rows: row 10 at 50; right 700 pt: column 13 at
    // 597; bottom 450 pt: row 35 at 75.
    const std::size_t anchor = head.find(std::string("\x00\x00\x10\xF0\x12\x00\x00\x00", 8));
    ASSERT_NE(anchor, std::string::npos);
    EXPECT_EQ(toHex(head.substr(anchor + 8, 18)), "00 00 04 00 55 03 0A 00 32 00 0D 00 55 02 23 00 4B 00");

    // The globals' drawing group: the next free shape 1027, two clusters
    // counted as one plus one, three shapes, one drawing, drawing 1 with 3.
    const std::vector<Record> group = OfId(Globals(all), 0x00EB);
    ASSERT_EQ(group.size(), 1u);
    EXPECT_EQ(U16(group[0].data, 2), 0xF000);
    EXPECT_EQ(toHex(group[0].data.substr(8, 32)),
              "00 00 06 F0 18 00 00 00 03 04 00 00 02 00 00 00 03 00 00 00 01 00 00 00 01 00 00 00 03 00 00 00");

    // The next sheet's place in its BOUNDSHEET still points at its BOF.
    const std::string stream = WorkbookStream(file);
    const std::vector<Record> bound = OfId(Globals(all), 0x0085);
    ASSERT_EQ(bound.size(), 3u);
    const std::uint32_t third = U32(bound[2].data, 0);
    EXPECT_EQ(U16(stream, third), kBof);
    EXPECT_EQ(U16(stream, third + 6), 0x0010);
}

TEST_F(Charts, TheFontsOfTheChartsTextsAreInTheWorkbook) {
    sheets.Items(1).Charts().push_back(Scatter());
    const std::vector<Record> all = Save();
    const std::vector<Record> fonts = OfId(Globals(all), 0x0031);
    const std::vector<Record> chart = ChartStreams(SheetRecords(all, 1)).at(0);
    // The font index of a FONTX record: 0..3 the first four FONT records,
    // 5 on the fifth on (there is no font 4).
    const auto heightOf = [&](std::uint16_t AIndex) -> int {
        const std::size_t record = AIndex < 4 ? AIndex : AIndex - 1u;
        return record < fonts.size() ? U16(fonts[record].data, 0) : -1;
    };
    std::vector<int> heights;
    for (const Record& r : OfId(chart, 0x1026))
        heights.push_back(heightOf(U16(r.data, 0)));
    // The chart's default text 10 pt, the two axes' tick labels 9 pt, the
    // two titles 10 pt.
    EXPECT_EQ(heights, (std::vector<int>{200, 180, 180, 200, 200}));
}

TEST_F(Charts, AChartOfBadReferencesIsRefusedAndTheFileStays) {
    testkit::TempDir dir;
    const std::filesystem::path target = dir / "kept.xls";
    std::ofstream(target) << "before";
    struct Case {
        const char* what;
        TChartRange name, values;
        TXLSErrorCode code;
    };
    const std::vector<Case> cases = {
        {"no values", {}, {}, EXLS_BADFORMULA},
        {"a sheet the workbook lacks", {}, {3, 0, 1, 0, 0}, EXLS_BADFORMULA},
        {"rows turned round", {}, {1, 5, 1, 0, 0}, EXLS_BADROWCOL},
        {"a row past the sheet", {}, {1, 0, 70000, 0, 0}, EXLS_BADROWCOL},
        {"a name of two cells", {1, 0, 1, 0, 0}, {1, 0, 3, 1, 1}, EXLS_BADROWCOL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TChart chart;
        chart.Series.Name = c.name;
        chart.Series.Values = c.values;
        sheets.Items(1).Charts() = {chart};
        XlsErrorOf([&] { file.SaveAs(target); }, c.code);
        std::ifstream in(target);
        std::string text;
        std::getline(in, text);
        EXPECT_EQ(text, "before");
    }
}

}  // namespace
