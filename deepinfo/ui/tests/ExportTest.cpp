// The data view's export: sheet names, headings and cells of a table, the
// records past a sheet's capacity on the next sheets, and the workbook the
// host is given to open, read back from its compound file.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "deepinfo/data/uZrF9SubjectReader.h"
#include "deepinfo/ui/uZrF9Export.h"
#include "deepinfo/ui/ufrmF9SubjectView.h"
#include "export/writers/ExportHost.h"
#include "export/xls/CompoundFile.h"
#include "outside/tools/Tools.h"
#include "platform/text/Text.h"
#include "testkit/TempDir.h"
#include "widgets/grid/F9DataGridView.h"

namespace deepinfo::ui {
namespace {

using namespace deepinfo::data;
using exportwriters::TExportValue;

// Takes the place of the host the export talks to. A message is kept and answered with Ok, so no
// dialog waits for a user, and a document to open is kept as a path, so no program starts and the
// test can read the file itself.
class Host : public exportwriters::IExportHost {
public:
    std::vector<std::string> messages;
    std::vector<std::filesystem::path> opened;
    exportwriters::TMsgResult MessageBox(const std::string& t, const std::string&, exportwriters::TMsgIcon,
                                         exportwriters::TMsgButtons) override {
        messages.push_back(t);
        return exportwriters::TMsgResult::Ok;
    }
    void OpenDocument(const std::filesystem::path& f) override { opened.push_back(f); }
};

// An income statement of ARows periods: report period, a text and an amount.
std::unique_ptr<TZrDataSet> statement(int ARows) {
    // The set owns the table and its rows; the raw pointer t only serves to fill them before the
    // set is handed to the caller.
    auto set = std::make_unique<TZrDataSet>("s");
    TZrDataTable* t = set->AddDataTable("利润表00000");
    t->AddColumn("报告期")->FDataType = dtQuarter;
    t->AddColumn("报表类型")->FDataType = dtString;
    TZrDataColumn* revenue = t->AddColumn("营业收入");
    revenue->FDataType = dtCurrency;
    revenue->FAttributes.Add("unit", "万元");
    for (int r = 0; r < ARows; ++r) {
        TZrDataRow* row = t->AddRow();
        // Years run backwards from 2024: r = 0 gives "20241231" and r = 299, the largest used
        // here, gives "17251231", still four digits of year.
        row->SetValue(0, std::string(std::to_string(2024 - r) + "1231"));
        // The leading zeros would be lost if the export turned digit texts into numbers;
        // HeadingsCellsAndTheSourceLine checks that they survive.
        row->SetValue(1, std::string("00123"));
        row->SetValue(2, 12345678.0 + r);
    }
    return set;
}

std::string utf16(const std::string& AUtf8) {
    const std::u16string text = platform::text::utf8ToUtf16(AUtf8);
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
}

TEST(F9Export, SheetNames) {
    // The five digits that end the table name are cut and the sheet number is added; the leading
    // blank stays.
    EXPECT_EQ(F9SheetNameText(" 利润表00000", 1), " 利润表-1");
    // Each of : / ? * [ ] becomes an underscore, as Excel refuses them in a sheet name. The
    // neighbours "*[" give two underscores, so they are not merged.
    EXPECT_EQ(F9SheetNameText("a:b/c?d*[e]", 2), "a_b_c_d__e_-2");
    EXPECT_EQ(F9SheetNameText("资产(万元)", 3), "资产-3");
    EXPECT_EQ(F9SheetNameText("资产(万元)", 3, true), "资产(-3");
    // Characters, not bytes: 30 less the digits of the number.
    EXPECT_EQ(F9SheetNameText(std::string(70, 'x'), 12), std::string(28, 'x') + "-12");
}

TEST(F9Export, HeadingsCellsAndTheSourceLine) {
    TZrF9ExportOptions o;
    o.ZelmCode = "600000.SH";
    // Amounts are shown in units of 10000: 12345678 / 10000 = 1234.5678, expected below as
    // 1234.57, so the cell holds the rounded number and not a text.
    o.Currency.FFactor = 1;
    o.Currency.FUnit = 10000;
    o.Currency.FUnitDesc = "万";
    o.Currency.FDesCurrencyDesc = "人民币";
    // The data set is a temporary that is gone after this statement, so the sheets must hold their
    // own copies of names and cells.
    const std::vector<TZrF9ExportSheet> sheets = F9ExportSheets(*statement(2), o);
    ASSERT_EQ(sheets.size(), 1u);
    const TZrF9ExportSheet& s = sheets.front();
    EXPECT_EQ(s.Name, "600000.SH  利润表-1");
    // Unturned: headings down the first column, each record a column.
    EXPECT_EQ(s.Cells.At(0, 0), TExportValue(std::string("报告期")));
    // The unit in the heading is put together from the options, FUnitDesc and then
    // FDesCurrencyDesc, and not from the column's "unit" attribute, which says 万元.
    EXPECT_EQ(s.Cells.At(2, 0), TExportValue(std::string("营业收入(万人民币)")));
    EXPECT_EQ(s.Cells.At(0, 1), TExportValue(std::string("2024 年报")));
    EXPECT_EQ(s.Cells.At(1, 1), TExportValue(std::string("00123")));
    EXPECT_EQ(s.Cells.At(2, 1), TExportValue(1234.57));
    EXPECT_EQ(s.Cells.At(s.SourceRow, 0), TExportValue(std::string(kF9SourceLine)));
    // The three columns fill rows 0 to 2 when unturned; the source line stands two rows below the
    // count of columns, at row 5.
    EXPECT_EQ(s.SourceRow, 3 + 2);
}

TEST(F9Export, RecordsPastASheetGoOnTheNext) {
    TZrF9ExportOptions o;
    o.ZelmCode = "600000.SH";
    for (bool turned : {false, true}) {
        // Turning swaps the axes: records then run down the rows with their period in column 0.
        // The split must fall at the same record both ways.
        o.IsTurn = turned;
        const std::vector<TZrF9ExportSheet> sheets = F9ExportSheets(*statement(300), o);
        ASSERT_EQ(sheets.size(), 2u) << turned;
        EXPECT_EQ(sheets[1].Name, "600000.SH  利润表-2");
        // The last record of the first sheet, the first of the second.
        const auto period = [&](const TZrF9ExportSheet& s, int ARecord) {
            return turned ? s.Cells.At(ARecord, 0) : s.Cells.At(0, ARecord);
        };
        // Index 0 is taken by the headings, so records start at 1. The period of 2024 - 253 at
        // index kF9SheetRecords means that a sheet takes 254 records, which leaves 300 - 254 = 46
        // for the second.
        EXPECT_EQ(period(sheets[0], kF9SheetRecords), TExportValue(std::string(std::to_string(2024 - 253) + " 年报")));
        EXPECT_EQ(period(sheets[1], 1), TExportValue(std::string(std::to_string(2024 - 254) + " 年报")));
        EXPECT_EQ(period(sheets[1], 300 - kF9SheetRecords),
                  TExportValue(std::string(std::to_string(2024 - 299) + " 年报")));
    }
}

// The view's export holds what the view shows: the rows its conditions
// keep, in its order, and report periods as quarters when the caption
// names "单季度".
TEST(F9Export, TheViewsExportHoldsTheRowsItShows) {
    testkit::TempDir dir;
    // One time condition with four items, of which the default ticks 年报 and 中报. The view therefore
    // has to keep only fourth and second quarters without any click.
    const std::filesystem::path file = dir.write("subjects.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<subject name="个股资料" visible="true">
  <subject name="单季度利润表" path="stock/quarters" visible="true"><conditions><condition name="报告期" kind="check" isTimeCondition="true" default="年报;中报"><item name="年报" xWhere="{季度}='4'"/><item name="中报" xWhere="{季度}='2'"/><item name="一季报" xWhere="{季度}='1'"/><item name="三季报" xWhere="{季度}='3'"/></condition></conditions></subject>
</subject>)");
    const std::unique_ptr<TZrSubject> root = TZrF9SubjectReader::Load(file);
    ASSERT_TRUE(root && root->SubSubjectCount() == 1);
    // Eight quarters, from 2024's fourth back to 2023's first.
    auto set = std::make_unique<TZrDataSet>("s");
    TZrDataTable* t = set->AddDataTable("利润表00000");
    t->AddColumn("报告期")->FDataType = dtQuarter;
    t->AddColumn("营业收入")->FDataType = dtFloat;
    const char* ends[] = {"1231", "0930", "0630", "0331"};
    for (int r = 0; r < 8; ++r) {
        TZrDataRow* row = t->AddRow();
        // r / 4 steps the year and r % 4 picks the quarter's end: r = 5 gives "20230930".
        row->SetValue(0, std::string(std::to_string(2024 - r / 4) + ends[r % 4]));
        row->SetValue(1, 100.0 + r);
    }
    TfrmF9SubjectView view;
    view.resize(1000, 600);
    view.ZelmCode = "600000.SH";
    view.SetSubject(root->SubSubjects(0));
    view.SetData(std::move(set));
    // Reads the rows back from the grid's nodes, whose Data points at the data row, so the
    // expectation follows what is on screen. The pointers are good only while the view keeps its
    // data set.
    const auto shown = [&] {
        std::vector<const TZrDataRow*> rows;
        for (widgets::TZrF9DataGridView* g : view.Grids())
            for (int n = 0; n < g->grid().Nodes().Count(); ++n)
                rows.push_back(static_cast<const TZrDataRow*>(g->grid().Nodes().GetNode(n)->Data));
        return rows;
    };
    // Collects periods from row 0 and amounts from row 1 of the unturned sheets. Column 0 holds
    // the headings, so reading starts at 1, and columns without a period are passed over.
    const auto exported = [&] {
        std::vector<TExportValue> periods, amounts;
        for (const TZrF9ExportSheet& sheet : view.ExportSheets())
            for (int c = 1; c < sheet.Cells.ColCount(); ++c)
                if (sheet.Cells.At(0, c) != TExportValue())
                    periods.push_back(sheet.Cells.At(0, c)), amounts.push_back(sheet.Cells.At(1, c));
        return std::pair(periods, amounts);
    };
    for (bool ascending : {false, true}) {
        view.IsTimeAsc = ascending;
        // The order is changed through a plain field, so the view is refreshed before its rows are
        // read.
        view.Refresh();
        ASSERT_TRUE(view.IsQuarter());
        const std::vector<const TZrDataRow*> rows = shown();
        // Two years with two kept quarters each: 1231 and 0630 of 2024 and of 2023.
        ASSERT_EQ(rows.size(), 4u) << ascending;
        std::vector<TExportValue> periods, amounts;
        for (const TZrDataRow* row : rows) {
            periods.push_back(ReportPeriodToText(ValueToText(row->Values(0)), true));
            amounts.push_back(std::get<double>(row->Values(1)));
        }
        EXPECT_EQ(exported(), std::pair(periods, amounts)) << ascending;
    }
    // The loop ended with ascending order, so the oldest kept period, 20230630, comes first.
    EXPECT_EQ(exported().first.front(), TExportValue(std::string("2023年第二季度")));
}

TEST(F9Export, TheWorkbookIsSavedAndOpened) {
    testkit::TempDir dir;
    // The workbook is written under configured folders; pointing them into the temporary folder
    // keeps the test away from a user's own files.
    tools::Configure({dir.path() / "install", dir.path() / "user"});
    Host host;
    TZrF9ExportOptions o;
    o.ZelmCode = "600000.SH";
    ASSERT_TRUE(F9WriteWorkbook(F9ExportSheets(*statement(300), o), host));
    ASSERT_EQ(host.opened.size(), 1u);
    std::ifstream in(host.opened.front(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    std::string stream;
    // An .xls file is a compound file of named streams; the sheets' records are in the one called
    // Workbook. If it is absent, stream stays empty and the next check stops the test.
    for (const xls::cfb::TElement& e : xls::cfb::ReadDocument(bytes, xls::ECFILE_OPEN_DOCFILE))
        if (e.Name == u"Workbook")
            stream = e.Data;
    ASSERT_FALSE(stream.empty());
    // A text counts as found either as UTF-16 or as the plain bytes of the literal.
    for (const char* text : {"600000.SH  利润表-1", "600000.SH  利润表-2", "营业收入", kF9SourceLine})
        EXPECT_TRUE(stream.find(utf16(text)) != std::string::npos || stream.find(text) != std::string::npos) << text;
    // Nothing to export: the message, no workbook.
    EXPECT_FALSE(F9WriteWorkbook({}, host));
    EXPECT_EQ(host.messages.back(), "当前没有数据");
    // The configuration is shared by the whole process, so it is emptied for the tests that
    // follow.
    tools::Configure({});
}

}  // namespace
}  // namespace deepinfo::ui
