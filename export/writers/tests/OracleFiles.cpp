// Writes the files that independent readers check (tests/oracle_*.py):
//   exportwriters_oracle_files <folder>
// The folder is emptied first. Each file is described beside the code that
// makes it; the checks name what they expect of each.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/format/ZrFormat.h"
#include "export/writers/VantorE2DataToOut.h"
#include "export/writers/tests/WritersTestSupport.h"
#include "export/writers/uZrDSWriteToExcelFile.h"
#include "export/writers/uZrExcelExport.h"
#include "export/xls/XlsStyles.h"

using namespace exportwriters;
using exportwriters::test::QuoteTable;
using exportwriters::test::TableOf;
namespace fs = std::filesystem;

namespace {

const TExportValue kNull = TNullValue{};
TExportValue Text(const char* AText) { return std::string(AText); }
TExportValue Day(int y, int m, int d) { return TDateValue{core::format::EncodeDate(y, m, d)}; }

void Check(bool AOk, const char* AWhat) {
    if (!AOk)
        throw std::runtime_error(std::string("writing ") + AWhat + " failed");
}

// quotes.CSV: the quotation table, then a row with a comma in the name, an
// unassigned date (empty) and a null price (the null text "--").
void WriteCsv(const fs::path& AFolder) {
    TExportTable table = QuoteTable();
    TExportTable more(3, 4);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 2; ++r)
            more.At(r, c) = table.At(r, c);
    more.At(2, 0) = Text("600001.SH");
    more.At(2, 1) = Text("A,B");
    more.At(2, 3) = kNull;
    Check(TCSV().StartOut(AFolder / "quotes", more, "--"), "quotes.CSV");
}

TDateTime March4th2025() { return core::format::EncodeDate(2025, 3, 4); }

// quotes.DBF: three text and two number fields, the second cut to
// "A股流通市"; nulls in number fields ("--", null, "N/A") are missing
// values. quotes-empty.DBF: the titles alone. dataset.DBF: a data set's
// text, float, integer and date fields, the second record all null.
void WriteDbf(const fs::path& AFolder) {
    TDBF dbf;
    dbf.Today = March4th2025;
    Check(
        dbf.StartOutByArray(AFolder / "quotes",
                            TableOf({
                                {Text("代码"), Text("简称"), Text("日期"), Text("开盘价"), Text("A股流通市值")},
                                {Text("600000.SH"), Text("浦发银行"), Text("2024-01-02"), 10.5, Text("--")},
                                {Text("000001.SZ"), Text("平安银行"), Text("2024-01-03"), kNull, 12345.678},
                                {Text("600519.SH"), Text("贵州茅台"), Text("2024-01-04"), Text("1688.5"), Text("N/A")},
                            })),
        "quotes.DBF");
    Check(dbf.StartOutByArray(AFolder / "quotes-empty",
                              TableOf({{Text("代码"), Text("简称"), Text("日期"), Text("收盘价")}})),
          "quotes-empty.DBF");
    TExportDataSet ds;
    ds.AddField("NAME", ftString, 8);
    ds.AddField("PRICE", ftFloat);
    ds.AddField("VOLUME", ftLargeint);
    ds.AddField("DAY", ftDate);
    ds.AppendRecord({Text("浦发银行"), 10.5, std::int64_t{120000}, Day(2024, 1, 2)});
    ds.AppendRecord({kNull, kNull, kNull, kNull});
    Check(dbf.StartOut(AFolder / "dataset", &ds, {"NAME", "PRICE", "VOLUME", "DAY"}), "dataset.DBF");
}

// sheet.xls: the plain worksheet: a title row, two text columns, values by
// the null rules ("N/A" null type: a null shows N/A, "--" and "N/A" stay,
// "空" is empty, "0" is the number 0).
void WriteSheet(const fs::path& AFolder) {
    TExcelOut out(AFolder / "sheet.xls", 0, 2, "N/A");
    out.SetArrayValue(TableOf({
        {Text("代码"), Text("简称"), Text("开盘价(元)"), Text("成交量")},
        {Text("600000.SH"), Text("浦发银行"), 10.5, std::int64_t{120000}},
        {Text("000001.SZ"), Text("平安银行"), kNull, Text("--")},
        {Text("600519.SH"), Text("贵州茅台"), Text("空"), Text("0")},
    }));
    Check(out.ExportDataSetToExcel(), "sheet.xls");
}

// ds2excel.xls: titles 代码, 简称 and two records. ds2excel-types.xls: an
// integer, a float, a date, a Boolean and a null ("-"), on sheet "类型".
// ds2excel-titleset.xls: both lists empty and a title data set of three
// records, then two data records.
void WriteDS2Excel(const fs::path& AFolder) {
    TExportDataSet ds;
    ds.AddField("code", ftString, 10);
    ds.AddField("name", ftString, 10);
    ds.AppendRecord({Text("600000.SH"), Text("浦发银行")});
    ds.AppendRecord({Text("000001.SZ"), Text("平安银行")});
    TDS2ExcelFile plain(&ds, AFolder / "ds2excel.xls");
    plain.TitleList = {"代码", "简称"};
    Check(plain.ExportFile(), "ds2excel.xls");

    TExportDataSet types;
    types.AddField("i", ftInteger);
    types.AddField("f", ftFloat);
    types.AddField("d", ftDate);
    types.AddField("b", ftBoolean);
    types.AddField("n", ftFloat);
    types.AppendRecord({std::int64_t{42}, 2.5, Day(2024, 3, 5), true, kNull});
    TDS2ExcelFile typed(&types, AFolder / "ds2excel-types.xls");
    typed.SheetName = "类型";
    typed.NullValueDisplay = "-";
    typed.IsShowTitle = false;
    Check(typed.ExportFile(), "ds2excel-types.xls");

    TExportDataSet titles;
    for (int k = 0; k < 2; ++k)
        titles.AddField("t" + std::to_string(k));
    titles.AppendRecord({Text(""), Text("600000.SH")});
    titles.AppendRecord({Text(""), Text("浦发银行")});
    titles.AppendRecord({Text(""), Text("收盘价")});
    TExportDataSet rows;
    rows.AddField("day");
    rows.AddField("close");
    rows.AppendRecord({Text("2024-01-02"), 10.5});
    rows.AppendRecord({Text("2024-01-03"), 10.6});
    TDS2ExcelFile withTitleSet(&rows, AFolder / "ds2excel-titleset.xls");
    withTitleSet.TitleDataSet = &titles;
    Check(withTitleSet.ExportFile(), "ds2excel-titleset.xls");
}

TExportDataSet Grid(int AFields, int ARecords) {
    TExportDataSet ds;
    for (int k = 0; k < AFields; ++k)
        ds.AddField("f" + std::to_string(k), ftFloat);
    for (int r = 0; r < ARecords; ++r) {
        std::vector<TExportValue> values;
        for (int k = 0; k < AFields; ++k)
            values.emplace_back(std::in_place_type<double>, r * 10.0 + k);
        ds.AppendRecord(values);
    }
    return ds;
}

void AddColumn(TZrExcelBandInfo& ABand, const char* ACaption, const char* AFormat = "", bool AVisible = true,
               TFieldType AType = ftFloat, xls::TCellHAlignment AHAlign = xls::xlHAlignGeneral) {
    ABand.AddColumn(ACaption, AFormat, AHAlign, xls::xlVAlignTop, AType, AVisible);
}

// grid-bands.xls: bands A, "", B, "" over titles T1..T4 and two records.
// grid-one-band.xls: the band A over three titles. grid-no-band.xls: one
// band without caption (no band row). grid-two-empty-bands.xls: two bands
// without captions (a band row). grid-empty.xls: bands and titles of a data
// set without records, panes frozen at two rows and one column.
// grid-cfg.xls: columns 代码, a hidden one, 价格 and 涨幅 sharing "0.000"
// (价格 right-aligned), and a date; null shown as "-"; panes at (2, 1).
// grid-256.xls: 256 columns.
void WriteGrids(const fs::path& AFolder) {
    const auto save = [&](const TExportDataSet& ADataSet, const char* AName, const TZrExcelCfgInfo& ACfg) {
        TZrExcelExport excel;
        Check(excel.ExportFile(&ADataSet, (AFolder / AName).string(), ACfg, false), AName);
    };
    const auto saveLists = [&](const TExportDataSet& ADataSet, const char* AName,
                               const std::vector<std::string>& ABands, const std::vector<std::string>& ATitles) {
        TZrExcelExport excel;
        Check(excel.ExportFile(&ADataSet, (AFolder / AName).string(), ABands, ATitles, false), AName);
    };
    saveLists(Grid(4, 2), "grid-bands.xls", {"A", "", "B", ""}, {"T1", "T2", "T3", "T4"});
    saveLists(Grid(3, 1), "grid-one-band.xls", {"A"}, {"T1", "T2", "T3"});
    saveLists(Grid(2, 1), "grid-no-band.xls", {""}, {"T1", "T2"});

    TZrExcelCfgInfo twoEmpty;
    for (int b = 0; b < 2; ++b)
        AddColumn(*twoEmpty.BandInfos().GetItem(twoEmpty.BandInfos().Add("", 1)), b == 0 ? "T1" : "T2");
    save(Grid(2, 1), "grid-two-empty-bands.xls", twoEmpty);

    TZrExcelCfgInfo empty;
    empty.FixedRows = 2;
    empty.FixedCols = 1;
    TZrExcelBandInfo& only = *empty.BandInfos().GetItem(empty.BandInfos().Add("行情", 1));
    AddColumn(only, "T1");
    AddColumn(only, "T2");
    AddColumn(*empty.BandInfos().GetItem(empty.BandInfos().Add("财务", 1)), "T3");
    save(Grid(3, 0), "grid-empty.xls", empty);

    TZrExcelCfgInfo cfg;
    cfg.FixedRows = 2;
    cfg.FixedCols = 1;
    cfg.NullValueDisplay = "-";
    cfg.SheetName = "行情";
    TZrExcelBandInfo& band = *cfg.BandInfos().GetItem(cfg.BandInfos().Add("行情", 1));
    AddColumn(band, "代码", "", true, ftString);
    AddColumn(band, "隐藏", "", false);
    AddColumn(band, "价格", "0.000", true, ftFloat, xls::xlHAlignRight);
    AddColumn(band, "涨幅", "0.000");
    AddColumn(band, "日期", "", true, ftDate);
    TExportDataSet ds;
    ds.AddField("code", ftString, 10);
    ds.AddField("hidden", ftString, 10);
    ds.AddField("price", ftFloat);
    ds.AddField("change", ftFloat);
    ds.AddField("day", ftDate);
    ds.AppendRecord({Text("600000.SH"), Text("x"), 10.5, 0.0125, Day(2024, 1, 2)});
    ds.AppendRecord({Text("000001.SZ"), Text("y"), kNull, -0.5, Day(2024, 1, 3)});
    save(ds, "grid-cfg.xls", cfg);

    std::vector<std::string> titles;
    for (int k = 0; k < 256; ++k)
        titles.push_back("C" + std::to_string(k));
    saveLists(Grid(256, 1), "grid-256.xls", {}, titles);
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
        xls::SetXlsScreenInfo({96, false});
        WriteCsv(folder);
        WriteDbf(folder);
        WriteSheet(folder);
        WriteDS2Excel(folder);
        WriteGrids(folder);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "exportwriters_oracle_files: %s\n", e.what());
        return 1;
    }
    return 0;
}
