/*
 * Checks the CSV, DBF and plain worksheet writers by the bytes they put on disk, with texts in
 * code page 936. Each test writes into its own temporary folder and reads the file back; some
 * compare a whole file with one spelled out by hand, others run many cases and look at a single
 * field or cell at a known place. The date in the DBF header and the answers to questions come
 * from hooks the tests set, so the results depend neither on the day nor on a user.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/contracts/ZrExceptions.h"
#include "core/format/ZrFormat.h"
#include "export/writers/VantorE2DataToOut.h"
#include "export/writers/tests/WritersTestSupport.h"
#include "platform/text/Text.h"
#include "testkit/Hex.h"
#include "testkit/TempDir.h"

using namespace exportwriters;
using namespace exportwriters::test;
using platform::text::utf8ToCp936;
using testkit::fromHex;
using testkit::toHex;

namespace {

// The CSV and worksheet writers tell these two apart: null is shown as the null text, unassigned
// stays empty. In a DBF number field both are blank.
const TExportValue kNull = TNullValue{};
const TExportValue kUnassigned = std::monostate{};
// Builds a std::string first so that the variant takes its text alternative; a bare const char*
// could also convert to bool.
TExportValue Text(const char* AText) { return std::string(AText); }

// --- CSV ---------------------------------------------------------------------

TEST(Csv, QuoteTableGivesTwoLinesOfFourFieldsInCodePage936) {
    testkit::TempDir dir("csv");
    TCSV csv;
    std::vector<std::pair<int, int>> progress;
    csv.OnProgress = [&](int p, int n) { progress.push_back({p, n}); };
    // The name asks for .txt, but the writer replaces the extension with .CSV, as the checks below
    // confirm.
    ASSERT_TRUE(csv.StartOut(dir / "quotes.txt", QuoteTable(), "--"));
    const std::string bytes = dir.read("quotes.CSV");
    // A comma follows every field, including the last, so each row ends in a comma and a line
    // break.
    EXPECT_EQ(bytes, utf8ToCp936("代码,简称,日期,开盘价(元),\r\n600000.SH,浦发银行,2024-01-02,10.5,\r\n"));
    EXPECT_EQ(toHex(bytes.substr(0, 5)), "B4 FA C2 EB 2C");  // 代码 in code page 936, then the comma
    EXPECT_FALSE(std::filesystem::exists(dir / "quotes.txt"));
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}}));
}

TEST(Csv, FieldTexts) {
    struct Case {
        TExportValue value;
        std::string nullType;
        std::string field;  // as written, before its comma
    };
    // An inner quote is doubled and the whole field quoted. The null text goes through the same
    // quoting when it holds a comma. A text of blanks is not an empty text: only the empty one
    // takes the null text, the other is trimmed to nothing.
    const Case cases[] = {
        // Commas, quotes and line breaks would break the row: quoted.
        {Text("A,B"), "--", "\"A,B\""},
        {Text("say \"hi\""), "--", "\"say \"\"hi\"\"\""},
        {Text("two\r\nlines"), "--", "\"two\r\nlines\""},
        {Text("cr\ronly"), "--", "\"cr\ronly\""},
        {kNull, "N/A, none", "\"N/A, none\""},
        // The rest as it stands, trimmed.
        {Text("  浦发银行 "), "--", "浦发银行"},
        {Text("'quoted'"), "--", "'quoted'"},
        // Empty: unassigned stays empty, null and empty texts take the null text.
        {kUnassigned, "--", ""},
        {kNull, "--", "--"},
        {Text(""), "N/A", "N/A"},
        {Text("   "), "--", ""},
        {std::int64_t{42}, "--", "42"},
        {0.1, "--", "0.1"},
        {-1234.5, "--", "-1234.5"},
    };
    testkit::TempDir dir("csv");
    for (const Case& c : cases) {
        // The case stands in the second column, after a fixed "x", so the commas on both sides of
        // it are checked. Each round overwrites the same file.
        TCSV().StartOut(dir / "one.csv", TableOf({{Text("x"), c.value}}), c.nullType);
        EXPECT_EQ(dir.read("one.CSV"), utf8ToCp936("x," + c.field + ",\r\n")) << c.field;
    }
}

// --- DBF ---------------------------------------------------------------------

// The bytes of a 32-byte field descriptor.
std::string Descriptor(const std::string& ANameHex, char AType, int APos, int AWidth, int ADecimals) {
    // The parts add up to 32 bytes: the name padded with zeros to 11, the type, the position in 2,
    // 2 zeros, the width, the decimals and 14 zeros.
    std::string d = fromHex(ANameHex);
    d.resize(11, '\0');
    d += AType;
    // Low byte first: position 47 becomes 2F 00.
    d += static_cast<char>(APos & 0xFF);
    d += static_cast<char>(APos >> 8);
    d += std::string(2, '\0');
    d += static_cast<char>(AWidth);
    d += static_cast<char>(ADecimals);
    d += std::string(14, '\0');
    return d;
}

// A fixed day for the header, which otherwise would hold a different date on each run.
TDateTime March4th2025() { return core::format::EncodeDate(2025, 3, 4); }

TEST(Dbf, ThreeTextAndTwoNumberFieldsEqualTheFixture) {
    // The array writer goes by position: the first three columns become texts of 10 bytes, the
    // later ones numbers of 16 with 4 decimals. A number given as text, such as "12345.678", still
    // fills a number field.
    const TExportTable table = TableOf({
        {Text("代码"), Text("简称"), Text("日期"), Text("开盘价"), Text("A股流通市值")},
        {Text("600000.SH"), Text("浦发银行"), Text("2024-01-02"), 10.5, Text("--")},
        {Text("000001.SZ"), Text("平安银行"), Text("2024-01-03"), kNull, Text("12345.678")},
    });
    testkit::TempDir dir("dbf");
    TDBF dbf;
    dbf.Today = March4th2025;
    std::vector<std::pair<int, int>> progress;
    dbf.OnProcessEvent = [&](int p, int n) { progress.push_back({p, n}); };
    ASSERT_TRUE(dbf.StartOutByArray(dir / "quotes", table));

    // Header: version 3; 2025-03-04 as 125 (years since 1900), 3, 4; two
    // records; HeadCount 32 * 5 + 33 = 193 (C1 00); Records 3 * 10 + 2 * 16
    // + 1 = 63 (3F 00); 20 reserved zeros.
    std::string expected = fromHex("03 7D 03 04  02 00 00 00  C1 00  3F 00") + std::string(20, '\0');
    // Fields at their offsets in the record: 1, 11, 21, then 31 and 47.
    expected += Descriptor("B4 FA C2 EB", 'C', 1, 10, 0);                  // 代码
    expected += Descriptor("BC F2 B3 C6", 'C', 11, 10, 0);                 // 简称
    expected += Descriptor("C8 D5 C6 DA", 'C', 21, 10, 0);                 // 日期
    expected += Descriptor("BF AA C5 CC BC DB", 'N', 31, 16, 4);           // 开盘价
    expected += Descriptor("41 B9 C9 C1 F7 CD A8 CA D0", 'N', 47, 16, 4);  // A股流通市: 值 would be bytes 10-11
    // This byte closes the header and is the last of the 193 counted there: 32 + 5 * 32 + 1.
    expected += "\r";
    // Records: a blank, texts padded to 10 bytes, numbers right-aligned in
    // 16; "--" and null hold no number and stay blank.
    expected +=
        " 600000.SH " + fromHex("C6 D6 B7 A2 D2 F8 D0 D0") + "  2024-01-02" + "         10.5000" + std::string(16, ' ');
    // Here the first number field is blank and the second filled, the reverse of the record
    // before, so a value that slipped into the neighbouring field would show.
    expected +=
        " 000001.SZ " + fromHex("C6 BD B0 B2 D2 F8 D0 D0") + "  2024-01-03" + std::string(16, ' ') + "      12345.6780";
    // The end mark follows the last record directly: 193 + 2 * 63 + 1 = 320 bytes in all.
    expected += "\x1A";
    const std::string bytes = dir.read("quotes.DBF");
    // Compared as hex so that a failure prints readable bytes.
    EXPECT_EQ(toHex(bytes), toHex(expected));
    EXPECT_EQ(bytes.size(), 32 + 5 * 32 + 1 + 2 * 63 + 1);
    // The total counts data rows only; the title row is not included.
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));
}

TEST(Dbf, TitlesWithoutDataRowsGiveTheHeaderAlone) {
    testkit::TempDir dir("dbf");
    TDBF dbf;
    dbf.Today = March4th2025;
    ASSERT_TRUE(dbf.StartOutByArray(dir / "empty.dbf", TableOf({{Text("代码"), Text("收盘价")}})));
    const std::string bytes = dir.read("empty.DBF");
    // Asserted before the bytes are cut out, because substr throws when its start lies past the
    // end.
    ASSERT_EQ(bytes.size(), 32 + 2 * 32 + 2);
    EXPECT_EQ(toHex(bytes.substr(4, 8)), "00 00 00 00 61 00 15 00");  // 0 records, 97, 10 + 10 + 1
    // With no records between them, the end of the header and the end-of-file mark are neighbours.
    EXPECT_EQ(toHex(bytes.substr(bytes.size() - 2)), "0D 1A");
}

TEST(Dbf, NumberCells) {
    struct Case {
        TExportValue value;
        std::string field;
    };
    // Each field is exactly 16 bytes. 123456789012.5 with four decimals would need 17, so one
    // decimal goes. 123456789012345.5 has 15 digits and no room for a point and a decimal, so it
    // is rounded to ...346 with one blank in front. 1e17 has 18 digits and is left blank.
    const Case cases[] = {
        {10.5, "         10.5000"},
        {std::int64_t{-3}, "         -3.0000"},
        {Text(" 12.25 "), "         12.2500"},
        {0.00005, "          0.0001"},  // rounded half away from zero
        // No number: blank, never a made-up zero.
        {Text("--"), std::string(16, ' ')},
        {Text("N/A"), std::string(16, ' ')},
        {Text(""), std::string(16, ' ')},
        {Text("abc"), std::string(16, ' ')},
        {kNull, std::string(16, ' ')},
        {kUnassigned, std::string(16, ' ')},
        // Too wide: decimals go first; a number whose integer part alone does
        // not fit has no faithful text.
        {123456789012.5, "123456789012.500"},
        {123456789012345.5, " 123456789012346"},
        {1e17, std::string(16, ' ')},
    };
    testkit::TempDir dir("dbf");
    for (const Case& c : cases) {
        TDBF dbf;
        dbf.Today = March4th2025;
        // Three text columns come first so that the case lands in the first number field.
        dbf.StartOutByArray(dir / "n", TableOf({{Text("a"), Text("b"), Text("c"), Text("n")},
                                                {Text("x"), Text("y"), Text("z"), c.value}}));
        const std::string bytes = dir.read("n.DBF");
        // The field starts at 192: the header of 32, four descriptors of 32, the closing byte, the
        // record's leading blank and three texts of 10.
        EXPECT_EQ(bytes.substr(32 + 4 * 32 + 1 + 1 + 30, 16), c.field) << c.field;
    }
}

TEST(Dbf, NamesAndTextsAreCutWithoutSplittingACharacter) {
    testkit::TempDir dir("dbf");
    TDBF dbf;
    dbf.Today = March4th2025;
    // The first title has 12 letters and the second 12 bytes in code page 936; both exceed the 10
    // bytes a name may take.
    dbf.StartOutByArray(dir / "cut", TableOf({{Text("ABCDEFGHIJKL"), Text("流通市值总计")},
                                              {Text("浦发银行股份有限"), Text("0123456789AB")}}));
    const std::string bytes = dir.read("cut.DBF");
    // The eleventh byte must stay zero, since it ends the name.
    EXPECT_EQ(bytes.substr(32, 11), std::string("ABCDEFGHIJ") + '\0');
    EXPECT_EQ(bytes.substr(64, 11), fromHex("C1 F7 CD A8 CA D0 D6 B5 D7 DC 00"));  // 流通市值总: 10 bytes
    // 浦发银行股 is 10 bytes; the 11th would split 份.
    EXPECT_EQ(bytes.substr(32 + 2 * 32 + 1 + 1, 20), utf8ToCp936("浦发银行股") + "0123456789");
}

TEST(Dbf, DataSetFieldsByTheirTypes) {
    TExportDataSet ds;
    ds.AddField("名称", ftString, 6);
    ds.AddField("数量", ftInteger);
    ds.AddField("价格", ftFloat);
    // For this type the 2 becomes the decimals and the 10 the width, so 1234.567 is written as
    // 1234.57 in a field of 10.
    ds.AddField("金额", ftBCD, 2, 10);
    ds.AddField("日期", ftDate);
    ds.AddField("hidden", ftString, 4);
    // Index 5, counted from 0, is the field "hidden" added just before.
    ds.Fields(5).Visible = false;
    ds.AddField("flag", ftBoolean);
    const TDateTime day = core::format::EncodeDate(2024, 1, 2);
    ds.AppendRecord({Text("  浦发银行 "), std::int64_t{3}, 10.5, 1234.567, TDateValue{day}, Text("h"), true});
    ds.AppendRecord({kNull, kNull, kNull, kNull, kNull, kNull, kNull});
    testkit::TempDir dir("dbf");
    TDBF dbf;
    dbf.Today = March4th2025;
    // Of the eight names five are written. "missing" is not in the data set, "hidden" is invisible
    // and "flag" has a type the file cannot hold; they are passed over without failing the export.
    // The order is that of this list, not of the data set.
    ASSERT_TRUE(
        dbf.StartOut(dir / "ds.dat", &ds, {"日期", "名称", "missing", "hidden", "flag", "数量", "价格", "金额"}));
    const std::string bytes = dir.read("ds.DBF");
    // Five fields in list order: D 8, C 6, N 16.0, N 16.4, N 10.2; records
    // of 1 + 8 + 6 + 16 + 16 + 10 = 57 bytes.
    ASSERT_EQ(bytes.size(), 32 + 5 * 32 + 1 + 2 * 57 + 1);
    EXPECT_EQ(toHex(bytes.substr(4, 8)), "02 00 00 00 C1 00 39 00");
    // Each position is the one before plus its width: 1, 1 + 8 = 9, 9 + 6 = 15, 15 + 16 = 31 and
    // 31 + 16 = 47. Position 0 belongs to the record's leading blank.
    EXPECT_EQ(bytes.substr(32, 32), Descriptor("C8 D5 C6 DA", 'D', 1, 8, 0));
    EXPECT_EQ(bytes.substr(64, 32), Descriptor("C3 FB B3 C6", 'C', 9, 6, 0));
    EXPECT_EQ(bytes.substr(96, 32), Descriptor("CA FD C1 BF", 'N', 15, 16, 0));
    EXPECT_EQ(bytes.substr(128, 32), Descriptor("BC DB B8 F1", 'N', 31, 16, 4));
    EXPECT_EQ(bytes.substr(160, 32), Descriptor("BD F0 B6 EE", 'N', 47, 10, 2));
    // The records start at 193, the second at 193 + 57 = 250.
    const std::size_t records = 32 + 5 * 32 + 1;
    // The trimmed name cut at 6 bytes (浦发银), the date, the numbers.
    EXPECT_EQ(bytes.substr(records, 57),
              " 20240102" + utf8ToCp936("浦发银") + std::string(15, ' ') + "3" + "         10.5000" + "   1234.57");
    // Nulls: a blank date, blank text and blank numbers.
    EXPECT_EQ(bytes.substr(records + 57, 57), std::string(57, ' '));
    EXPECT_EQ(bytes.back(), '\x1A');
}

TEST(Dbf, RefusedInput) {
    testkit::TempDir dir("dbf");
    TDBF dbf;
    TExportDataSet ds;
    ds.AddField("flag", ftBoolean);
    // In turn: an empty file name, a table without rows, no data set, an empty field list, and a
    // list of which nothing can be written.
    EXPECT_FALSE(dbf.StartOutByArray("", QuoteTable()));
    EXPECT_FALSE(dbf.StartOutByArray(dir / "none", TExportTable(0, 3)));
    EXPECT_FALSE(dbf.StartOut(dir / "none", nullptr, {"a"}));
    EXPECT_FALSE(dbf.StartOut(dir / "none", &ds, {}));
    EXPECT_FALSE(dbf.StartOut(dir / "none", &ds, {"flag"}));  // no field of a dBASE type
    // A refusal must come before anything is created; even an empty file would show here.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// --- the plain worksheet ---------------------------------------------------------

struct SheetRecord {
    // One record of the worksheet stream. The file stores the id, then the length, then the data;
    // the length is not kept because data.size() gives it.
    std::uint16_t id;
    std::string data;
};

std::vector<SheetRecord> SheetRecords(const std::string& ABytes) {
    std::vector<SheetRecord> records;
    // Stops when fewer than four bytes are left for an id and a length. If a length reaches past
    // the end, substr shortens the data and the loop ends.
    for (std::size_t at = 0; at + 4 <= ABytes.size();) {
        // The casts matter for bytes from 80 hex up: where char is signed they would be negative
        // and spoil the high byte. A8 03 must give 03A8, which is 936.
        const auto u16 = [&](std::size_t p) {
            return static_cast<std::uint16_t>(static_cast<unsigned char>(ABytes[p]) |
                                              static_cast<unsigned char>(ABytes[p + 1]) << 8);
        };
        const std::uint16_t len = u16(at + 2);
        records.push_back({u16(at), ABytes.substr(at + 4, len)});
        at += 4 + len;
    }
    return records;
}

TEST(ExcelOut, RecordsEqualTheFixture) {
    testkit::TempDir dir("sheet");
    // The 2 makes the first two columns text columns, so "000001" keeps its zeros as a label
    // instead of becoming the number 1.
    TExcelOut out(dir / "quotes.xls", 0, 2, "N/A");
    out.SetArrayValue(TableOf({{Text("代码"), Text("简称"), Text("价格")},
                               {Text("600000.SH"), Text("浦发银行"), 10.5},
                               {Text("000001"), Text("平安银行"), kNull}}));
    ASSERT_TRUE(out.ExportDataSetToExcel());
    // Numbers are stored low byte first. The first label's length 0C 00 is 12, 8 bytes of fields
    // and 4 of text; the double 10.5 is 4025000000000000 in hex and so ends in 25 40.
    const std::string expected = fromHex(
        "09 08 08 00  00 00 10 00 00 00 00 00"  // BOF: version 0, a worksheet
        "42 00 02 00  A8 03"                    // CODEPAGE 936
        // LABEL: length 8 + n, row, column, format 0, n, the bytes.
        "04 02 0C 00  00 00 00 00 00 00 04 00  B4 FA C2 EB"                 // (0, 0) 代码
        "04 02 0C 00  00 00 01 00 00 00 04 00  BC F2 B3 C6"                 // (0, 1) 简称
        "04 02 0C 00  00 00 02 00 00 00 04 00  BC DB B8 F1"                 // (0, 2) 价格
        "04 02 11 00  01 00 00 00 00 00 09 00  36 30 30 30 30 30 2E 53 48"  // (1, 0) 600000.SH
        "04 02 10 00  01 00 01 00 00 00 08 00  C6 D6 B7 A2 D2 F8 D0 D0"     // (1, 1) 浦发银行
        // NUMBER: length 14, row, column, format 0, the double 10.5.
        "03 02 0E 00  01 00 02 00 00 00  00 00 00 00 00 00 25 40"
        "04 02 0E 00  02 00 00 00 00 00 06 00  30 30 30 30 30 31"  // (2, 0) 000001: a text column
        "04 02 10 00  02 00 01 00 00 00 08 00  C6 BD B0 B2 D2 F8 D0 D0"
        "04 02 0B 00  02 00 02 00 00 00 03 00  4E 2F 41"  // (2, 2) null: N/A
        "0A 00 00 00");                                   // EOF
    EXPECT_EQ(toHex(dir.read("quotes.xls")), toHex(expected));
}

TEST(ExcelOut, ValueCellsByTheirText) {
    enum Kind { kLabel, kNumber };
    // label counts only for kLabel and number only for kNumber; the other one is a filler.
    struct Case {
        TExportValue value;
        std::string nullType;
        Kind kind;
        std::string label;
        double number;
    };
    // A null is replaced by the null text, which then follows the same rules as a text in the
    // cell: "0" becomes the number 0 and 空 an empty label. "N/A" and "--" stay labels whatever the
    // null text is, and other numeric texts become numbers.
    const Case cases[] = {
        {kNull, "N/A", kLabel, "N/A", 0},
        {kNull, "--", kLabel, "--", 0},
        {kNull, "0", kNumber, "", 0},
        {kNull, "空", kLabel, "", 0},
        {Text(""), "--", kLabel, "--", 0},
        {kUnassigned, "--", kLabel, "", 0},
        {Text("N/A"), "0", kLabel, "N/A", 0},
        {Text("--"), "0", kLabel, "--", 0},
        {Text("空"), "--", kLabel, "", 0},
        {Text("0"), "--", kNumber, "", 0},
        {Text("12.5"), "--", kNumber, "", 12.5},
        {std::int64_t{7}, "--", kNumber, "", 7},
        {-0.25, "--", kNumber, "", -0.25},
    };
    testkit::TempDir dir("sheet");
    for (const Case& c : cases) {
        // With no text columns, the only column is treated as values.
        TExcelOut out(dir / "one.xls", 0, 0, c.nullType);
        out.SetArrayValue(TableOf({{Text("title")}, {c.value}}));
        ASSERT_TRUE(out.ExportDataSetToExcel());
        const auto records = SheetRecords(dir.read("one.xls"));
        // The five are BOF, CODEPAGE, the title, the cell and EOF, so the cell has index 3.
        ASSERT_EQ(records.size(), 5u) << c.label;
        const SheetRecord& cell = records[3];
        if (c.kind == kLabel) {
            EXPECT_EQ(cell.id, 0x0204) << c.label;
            // Row, column, format and text length take two bytes each before the text.
            EXPECT_EQ(cell.data.substr(8), c.label);
        } else {
            ASSERT_EQ(cell.id, 0x0203) << c.number;
            double v;
            // The double follows six bytes of row, column and format. It is copied because it need
            // not be aligned inside the string.
            std::memcpy(&v, cell.data.data() + 6, 8);
            EXPECT_EQ(v, c.number);
        }
    }
}

TEST(ExcelOut, PastTheWidthAsksAndWritesTheFirst254Columns) {
    testkit::TempDir dir("sheet");
    TExportTable wide(1, 300);
    for (int c = 0; c < 300; ++c)
        wide.At(0, c) = std::string("c") + std::to_string(c);
    // Yes comes last, so the file read after the loop is the one that answer produced.
    for (TMsgResult answer : {TMsgResult::No, TMsgResult::Yes}) {
        // A new host for each round, so exactly one message is expected each time.
        RecordingHost host;
        host.Answer = answer;
        TExcelOut out(dir / "wide.xls", 0, 0, "--");
        out.Host = &host;
        out.SetArrayValue(wide);
        EXPECT_EQ(out.ExportDataSetToExcel(), answer == TMsgResult::Yes);
        ASSERT_EQ(host.Messages.size(), 1u);
        EXPECT_EQ(host.Messages[0].Text, "导出的记录数超过了Excel所能够允许的最大宽度，是否要继续?");
        EXPECT_EQ(host.Messages[0].Buttons, TMsgButtons::YesNo);
    }
    const auto records = SheetRecords(dir.read("wide.xls"));
    // BOF and CODEPAGE come first and EOF last, so 254 cells remain of the 300.
    ASSERT_EQ(records.size(), 2 + 254 + 1u);
    EXPECT_EQ(toHex(records[records.size() - 2].data.substr(0, 4)), "00 00 FD 00");  // row 0, column 253
}

TEST(ExcelOut, PastTheLengthAsks) {
    testkit::TempDir dir("sheet");
    RecordingHost host;
    host.Answer = TMsgResult::No;
    TExcelOut out(dir / "long.xls", 0, 1, "--");
    out.Host = &host;
    // The cells stay unassigned; the number of rows alone brings up the question.
    out.SetArrayValue(TExportTable(65535, 1));
    EXPECT_FALSE(out.ExportDataSetToExcel());
    EXPECT_EQ(host.Texts(), std::vector<std::string>{"导出的记录数超过了Excel所能够允许的最大长度，是否要继续?"});
    // After the answer No not even an empty file may remain.
    EXPECT_FALSE(std::filesystem::exists(dir / "long.xls"));
}

TEST(ExcelOut, LabelsStopAt255BytesOnACharacterBoundary) {
    testkit::TempDir dir("sheet");
    // The text is 1 + 200 * 2 = 401 bytes in code page 936. The single-byte A shifts the two-byte
    // characters, so that 127 of them end exactly at byte 255.
    std::string text = "A";
    for (int i = 0; i < 200; ++i)
        text += "股";
    TExcelOut out(dir / "long-label.xls", 0, 0, "--");
    out.SetArrayValue(TableOf({{TExportValue(text)}}));
    ASSERT_TRUE(out.ExportDataSetToExcel());
    // The label is the table's only cell and follows BOF and CODEPAGE, hence index 2.
    const auto records = SheetRecords(dir.read("long-label.xls"));
    ASSERT_EQ(records[2].id, 0x0204);
    EXPECT_EQ(records[2].data.size(), 8 + 255u);  // "A" and 127 characters of two bytes
    EXPECT_EQ(records[2].data.substr(8), utf8ToCp936(text).substr(0, 255));
}

// A failure leaves an existing file as it was.
TEST(ExcelOut, ATextThatIsNoNumberRaisesAndKeepsTheOldFile) {
    testkit::TempDir dir("sheet");
    const auto file = dir.write("old.xls", "old content");
    // The 1 makes "code" the only text column, so "ten" stands in a value column, where a text
    // must be a number or one of the null texts.
    TExcelOut out(file, 0, 1, "--");
    out.SetArrayValue(TableOf({{Text("code"), Text("price")}, {Text("600000"), Text("ten")}}));
    try {
        out.ExportDataSetToExcel();
        ADD_FAILURE() << "no exception";
    } catch (const EConvertError& e) {
        // The message has to quote the offending text so that a user can find the cell.
        EXPECT_NE(std::string(e.what()).find("'ten'"), std::string::npos) << e.what();
    }
    // The bad cell is the last of the table, so the old file must survive even a failure at the
    // end of the work.
    EXPECT_EQ(dir.read("old.xls"), "old content");
}

// --- all three -------------------------------------------------------------------

TEST(PlainWriters, AnUnwritableFileRaisesWithItsPath) {
    testkit::TempDir dir("plain");
    // This folder is never created, so opening any file inside it fails.
    const std::filesystem::path missing = dir / "no-such-folder";
    // Each name is the file as the writer would create it. The CSV and DBF calls pass lower-case
    // extensions, so the error must name the final path and not the one handed in.
    const std::vector<std::pair<std::string, std::function<void()>>> writers = {
        {"x.CSV", [&] { TCSV().StartOut(missing / "x.csv", QuoteTable(), "--"); }},
        {"x.DBF", [&] { TDBF().StartOutByArray(missing / "x.dbf", QuoteTable()); }},
        {"x.xls",
         [&] {
             TExcelOut out(missing / "x.xls", 0, 3, "--");
             out.SetArrayValue(QuoteTable());
             out.ExportDataSetToExcel();
         }},
    };
    for (const auto& [name, write] : writers) {
        try {
            write();
            // Reached only when the writer returns normally; without it a writer that swallowed
            // the error would pass.
            ADD_FAILURE() << name << ": no exception";
        } catch (const EWriteError& e) {
            EXPECT_NE(std::string(e.what()).find((missing / name).string()), std::string::npos) << e.what();
        }
    }
}

}  // namespace
