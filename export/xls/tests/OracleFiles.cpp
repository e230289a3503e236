// Writes the workbooks that independent readers check (tests/oracle_*.py):
//   oracle_files <folder>
// The folder is emptied first. Every file is described beside the code that
// makes it; the checks name what they expect of each.
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/format/ZrFormat.h"
#include "export/xls/uZrXlsFile.h"

using namespace xls;
namespace fs = std::filesystem;

namespace {

TXlsDate Date(int y, int m, int d) { return TXlsDate{core::format::EncodeDate(y, m, d)}; }

// Three sheets: numbers with "0.00" under a frozen, bold and merged title;
// dates in "yyyy-m-d;@" and booleans; Chinese texts with a red bold font
// (colour 3), a format "0.00万", a Chinese range name and a Chinese footer;
// the code 600001 links to a web page.
// The dates start at 1 March 1900: before it the readers disagree by design
// (one of them has no 29 February 1900).
void WriteThreeSheets(const fs::path& AFile) {
    TXLSFile file;
    TWorkbook& book = file.Workbook();
    TSheet& numbers = book.Sheets().Items(0);
    numbers.SetName("Numbers");
    TRange& title = numbers.Ranges().Add();
    title.AddRect(0, 0, 0, 3);
    title.SetValue(std::string("Quotes"));
    title.MergeCells();
    title.SetHAlign(xlHAlignCenter);
    title.SetFontBold(true);
    const char* heads[] = {"Code", "Price", "Change", "Volume"};
    for (int c = 0; c < 4; ++c)
        numbers.Cells().Item(1, c).SetValue(std::string(heads[c]));
    const int twoDecimals = 2;  // the built-in "0.00"
    const double prices[][3] = {{10.5, -0.25, 120000}, {7.125, 0.5, 98000}, {1234.567, 12.345, 5}};
    for (int r = 0; r < 3; ++r) {
        numbers.Cells().Item(r + 2, 0).SetValue(std::string("60000") + std::to_string(r));
        if (r == 1)
            numbers.Cells().Item(r + 2, 0).SetHyperlink("http://news.example.org/新闻/600001.html");
        for (int c = 0; c < 3; ++c) {
            TCell& cell = numbers.Cells().Item(r + 2, c + 1);
            cell.SetValue(prices[r][c]);
            if (c < 2)
                cell.SetFormatStringIndex(twoDecimals);
        }
    }
    numbers.Cells().Item(5, 3).SetValue(std::int32_t{42});
    numbers.Freeze(2, 0);

    TSheet& dates = book.Sheets().Add("Dates");
    const int dateFormat = book.FormatStrings().AddFormat("yyyy-m-d;@");
    const TXlsDate days[] = {Date(1900, 3, 1), Date(1900, 3, 2), Date(2024, 3, 5), Date(1999, 12, 31),
                             Date(2000, 2, 29)};
    for (int r = 0; r < 5; ++r) {
        TCell& cell = dates.Cells().Item(r, 0);
        cell.SetValue(days[r]);
        cell.SetFormatStringIndex(dateFormat);
        dates.Cells().Item(r, 1).SetValue(r % 2 == 0);
    }
    dates.Cells().Item(5, 0).SetValue(Date(2024, 12, 25));  // takes the default date format
    dates.Freeze(0, 1);

    TSheet& chinese = book.Sheets().Add("中文");
    const int wan = book.FormatStrings().AddFormat("0.00万");
    chinese.Cells().Item(0, 0).SetValue(std::string("股票名称"));
    chinese.Cells().Item(0, 1).SetValue(std::string("总市值"));
    chinese.Cells().Item(1, 0).SetValue(std::string("浦发银行"));
    TCell& value = chinese.Cells().Item(1, 1);
    value.SetValue(3456.789);
    value.SetFormatStringIndex(wan);
    TCell& red = chinese.Cells().Item(2, 0);
    red.SetValue(std::string("红色粗体"));
    red.SetFontColorIndex(3);
    red.SetFontBold(true);
    TRange& merged = chinese.Ranges().Add();
    merged.AddRect(3, 4, 0, 1);
    merged.SetValue(std::string("合并居中"));
    merged.MergeCells();
    merged.SetHAlign(xlHAlignCenter);
    merged.SetVAlign(xlVAlignCenter);
    TRange& named = chinese.Ranges().Add();
    named.AddRect(1, 2, 0, 1);
    named.SetName("数据区");
    chinese.Freeze(1, 1);
    chinese.PageSetup().FooterText = "页脚";
    chinese.PageSetup().FooterTextRight = "&P";

    file.SaveAs(AFile);
}

// A workbook as it comes: one empty "Sheet1".
void WriteFresh(const fs::path& AFile) { TXLSFile().SaveAs(AFile); }

// Content without any style: the file has a single FONT record.
void WriteOneFont(const fs::path& AFile) {
    TXLSFile file;
    TCells& cells = file.Workbook().Sheets().Items(0).Cells();
    cells.Item(0, 0).SetValue(std::string("text"));
    cells.Item(1, 0).SetValue(2.5);
    file.SaveAs(AFile);
}

// Six fonts in the table: table positions 4 and 5 go to file fonts 5 and 6.
void WriteFonts(const fs::path& AFile) {
    TXLSFile file;
    TCells& cells = file.Workbook().Sheets().Items(0).Cells();
    const char* names[] = {"plain", "bold", "italic", "red", "big", "arial-narrow"};
    for (int r = 0; r < 6; ++r)
        cells.Item(r, 0).SetValue(std::string(names[r]));
    cells.Item(1, 0).SetFontBold(true);
    cells.Item(2, 0).SetFontItalic(true);
    cells.Item(3, 0).SetFontColorIndex(3);
    cells.Item(4, 0).SetFontHeight(20);
    cells.Item(5, 0).SetFontName("Arial Narrow");
    file.SaveAs(AFile);
}

// Large enough for the allocation table to continue in DIFAT sectors.
void WriteBig(const fs::path& AFile) {
    TXLSFile file;
    TCells& cells = file.Workbook().Sheets().Items(0).Cells();
    for (int r = 0; r < 45000; ++r)
        for (int c = 0; c < 10; ++c)
            cells.Item(r, c).SetValue(static_cast<double>(r * 10 + c));
    file.SaveAs(AFile);
}

// Three charts over the returns of "Data": an XY scatter of column B over
// column C with a red linear trend line and both axis titles on "Data"; a
// line with markers of column B and clustered bars of column B named by
// B1, labelled by column A, legend at the bottom, on "Charts".
void WriteCharts(const fs::path& AFile) {
    TXLSFile file;
    TSheet& data = file.Workbook().Sheets().Items(0);
    data.SetName("Data");
    TSheet& charts = file.Workbook().Sheets().Add("Charts");
    data.Cells().Item(0, 0).SetValue(std::string("Date"));
    data.Cells().Item(0, 1).SetValue(std::string("Stock"));
    data.Cells().Item(0, 2).SetValue(std::string("Index"));
    for (int r = 1; r <= 8; ++r) {
        data.Cells().Item(r, 0).SetValue(std::string("2025-0") + std::to_string(r));
        data.Cells().Item(r, 1).SetValue(1.5 * r - 4);
        data.Cells().Item(r, 2).SetValue(r - 4.5);
    }
    TChart scatter;
    scatter.Type = xlChartXYScatter;
    scatter.Left = 280;
    scatter.Top = 130;
    scatter.Width = 420;
    scatter.Height = 320;
    scatter.Series.Values = {0, 1, 8, 1, 1};
    scatter.Series.Categories = {0, 1, 8, 2, 2};
    scatter.Series.LineColor = 255;
    scatter.Series.LinearTrendLine = true;
    scatter.ValueAxisTitle = "股票收益率(%)";
    scatter.CategoryAxisTitle = "指数收益率(%)";
    scatter.PlotAreaCleared = true;
    scatter.TickLabelFontSize = 9;
    data.Charts().push_back(scatter);
    TChart line;
    line.Type = xlChartLineMarkers;
    line.FontSize = 9;
    line.Series.Values = {0, 1, 8, 1, 1};
    charts.Charts().push_back(line);
    TChart bars;
    bars.Type = xlChartBarClustered;
    bars.Top = 320;
    bars.Legend = xlLegendBottom;
    bars.Series.Name = {0, 0, 0, 1, 1};
    bars.Series.Values = {0, 1, 8, 1, 1};
    bars.Series.Categories = {0, 1, 8, 0, 0};
    charts.Charts().push_back(bars);
    file.SaveAs(AFile);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    try {
        const fs::path folder = argv[1];
        fs::remove_all(folder);
        fs::create_directories(folder);
        SetXlsScreenInfo({96, false});
        WriteThreeSheets(folder / "three-sheets.xls");
        WriteFresh(folder / "fresh.xls");
        WriteOneFont(folder / "one-font.xls");
        WriteFonts(folder / "fonts.xls");
        WriteBig(folder / "big.xls");
        WriteCharts(folder / "charts.xls");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "oracle_files: %s\n", e.what());
        return 1;
    }
    return 0;
}
