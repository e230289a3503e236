/*
 * Exports survey documents from a one-record grid and reads the results back from the written docx
 * files. Each test gets its own install and user folders with copies of the templates, fills the
 * grid by caption, and adds small workbooks where the market export needs them. The expected texts
 * pin down how signs, direction words, thousands separators and missing columns are handled. The
 * remaining tests fix what separates a quiet stop, where nothing is returned, from an exception,
 * and which files exist afterwards.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "core/contracts/ZrExceptions.h"
#include "core/format/UILanguage.h"
#include "export/writers/DocxTemplate.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "reportcentre/calc/URCSurveyDocs.h"
#include "reportcentre/tests/ReportFixture.h"
#include "testkit/TempDir.h"
#include "testkit/XlsxFixture.h"

namespace reportcentre::calc::tests {
namespace {

namespace fs = std::filesystem;
using exportwriters::TDocxTemplate;

// The MACROBUTTON fields of a document: name -> the text its code carries
// and the text it shows.
struct TFieldTexts {
    // Both maps use the field's name as key and are filled together, so a name found in one is
    // also in the other.
    std::map<std::string, std::string> Code, Shown;
};

TFieldTexts ReadFields(const fs::path& AFile) {
    const std::string xml = TDocxTemplate::Load(AFile).DocumentXml();
    pugi::xml_document doc;
    // parse_ws_pcdata keeps text nodes made of white space alone, which pugixml drops by default;
    // a shown text of only blanks would otherwise read as empty.
    doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata);
    TFieldTexts out;
    for (pugi::xpath_node hit : doc.select_nodes("//w:instrText")) {
        const std::string code = hit.node().text().as_string();
        // The code has to begin with its keyword, not a blank. "MACROBUTTON 期数 2" splits at the
        // first two blanks into the key 期数 and the text "2". Without a second blank, text is npos,
        // the count below becomes huge and substr stops at the end, so the key is the whole
        // remainder and the text is empty.
        const std::size_t name = code.find(' '), text = code.find(' ', name + 1);
        const std::string key = code.substr(name + 1, text - name - 1);
        out.Code[key] = text == std::string::npos ? "" : code.substr(text + 1);
        std::string shown;
        bool result = false;
        // Walks the runs that follow the code in the same paragraph. Text counts only after the
        // "separate" mark and up to "end", and a text split over several runs is joined.
        for (pugi::xml_node run = hit.node().parent().next_sibling(); run; run = run.next_sibling()) {
            const std::string kind = run.child("w:fldChar").attribute("w:fldCharType").as_string();
            if (kind == "end")
                break;
            if (kind == "separate")
                result = true;
            else if (result)
                shown += run.child("w:t").text().as_string();
        }
        // A name that occurs twice in a document keeps its last occurrence.
        out.Shown[key] = shown;
    }
    return out;
}

struct SurveyFixture : ::testing::Test {
    testkit::TempDir User{"survey"};
    // Read when the fixture is built, before SetUp changes both folders, so TearDown can put the
    // process-wide settings back.
    fs::path Before = platform::paths::userDir(), BeforeRoot = platform::paths::installRoot();
    std::unique_ptr<TPelmoReport> Report;
    // Declared after Report and therefore destroyed before it; the grid is given only a raw
    // pointer to the report.
    TZrReportGrid Grid;
    TSurveyPlace Place;

    void SetUp() override {
        // An installation of its own, so a removed user copy finds no shipped one.
        platform::paths::setInstallRoot(User / "install");
        platform::paths::setUserDir(User / "user");
        fs::create_directories(User / "user/etc/TopicSurvey/Excel");
        for (const auto& entry : fs::directory_iterator(TARSK_SURVEY_TEMPLATES))
            fs::copy_file(entry.path(), User / "user/etc/TopicSurvey" / entry.path().filename());
        Place.Today = 20100108;
    }
    void TearDown() override {
        platform::paths::setUserDir(Before);
        platform::paths::setInstallRoot(BeforeRoot);
        // One test switches to English. The setting outlives the fixture, so without this later
        // tests would get English words.
        core::format::SwitchUILanguage(core::format::kLanguageChinese);
    }
    // One record of the named values.
    void Values(const std::vector<std::pair<std::string, std::string>>& AValues) {
        std::vector<std::string> names, row;
        for (const auto& [name, value] : AValues) {
            names.push_back(name);
            row.push_back(value);
        }
        // The report's fields by Latin names, the grid's columns captioned
        // with the survey's names.
        std::vector<std::string> fields;
        // Every call adds a band to the same grid. For 年份 and 期数 it holds two columns bound to F0
        // and F1, and the captions carry the survey's names.
        TZrGridBand& band = Grid.AddBand();
        for (std::size_t i = 0; i < names.size(); ++i) {
            fields.push_back("F" + std::to_string(i));
            TZrGridColumn& column = band.AddColumn();
            column.Caption = names[i];
            column.ColumnName = fields.back();
        }
        Report = reportcentre::tests::Decode(testkit::pelmo::encodeTextReport(fields, {row}));
        Grid.SetReport(Report.get());
        Grid.Bind();
    }
    void Workbook(const std::string& AName, const std::vector<std::vector<std::string>>& ARows) {
        User.write("user/etc/TopicSurvey/Excel/" + AName, testkit::xlsxWorkbook({{"Sheet1", ARows}}));
    }
    // Column 6 of rows 4 to 14 of an investor-group sheet.
    static std::vector<std::vector<std::string>> Groups(const std::vector<std::string>& AColumn6) {
        // The heading and two empty rows come first, so the first value lands in sheet row 4 and
        // eleven values reach row 14.
        std::vector<std::vector<std::string>> rows = {{"类别", "", "", "", "", "净买入"}, {}, {}};
        for (const std::string& value : AColumn6)
            rows.push_back({"组", "", "", "", "", value});
        return rows;
    }
    void MarketWorkbooks(const std::string& AShanghaiRow4 = "10000000") {
        // Values of the two exchanges are added up per row: row 4 gives 10000000 + 0, and row 14
        // gives 1 - 1 = 0. An empty argument leaves Shanghai's row 4 without a number.
        Workbook("上海.xlsx", Groups({AShanghaiRow4, "2345678", "-50000", "0", "0", "0", "0", "0", "0", "0", "1"}));
        Workbook("深圳.xlsx", Groups({"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "-1"}));
        // Columns 8 to 10: this period's close and volume in rows 2 and 3,
        // the previous period's in rows 5 and 6.
        Workbook("DLT0905000.xlsx", {{"", "", "", "", "", "", "", "恒生指数", "H股指数", "红筹股指数"},
                                     {"", "", "", "", "", "", "", "20000", "10000", "4000"},
                                     {"", "", "", "", "", "", "", "123456"},
                                     {},
                                     {"", "", "", "", "", "", "", "20035.5", "10000", "0"},
                                     {"", "", "", "", "", "", "", "100000"}});
    }
    std::string LogText() const {
        std::string text;
        // The folder need not exist when nothing was logged, and directory_iterator would throw on
        // it; the result is then empty. The bytes are returned as stored, without conversion.
        if (fs::exists(User / "user/log/URC"))
            for (const auto& entry : fs::directory_iterator(User / "user/log/URC")) {
                std::ifstream in(entry.path(), std::ios::binary);
                text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            }
        return text;
    }
};

TEST_F(SurveyFixture, TheWeeklySummaryFillsItsFieldsBySignAndDirection) {
    Values({{"开始日期", "2010-01-04"},
            {"截止日期", "20100108"},
            {"沪深300指数涨跌幅", "1,234.5"},
            {"沪深300指数收盘", "3,456.7"},
            {"上证综指涨跌幅", "-0.75"},
            {"上证综指开盘", "-0.75"},
            {"深证综指涨跌幅", "0.00"},
            {"股票基金日均成交", "1,500"},
            {"恒生指数涨跌幅", "-2"},
            {"国际金属期货", "3"},
            {"上海期铜涨跌", "120"},
            {"上海期铜收盘", "51,230"},
            {"郑州硬麦涨跌", "x"}});
    const std::vector<fs::path> files = ExportWeeklyDoc(Grid, Place);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0], User / "user/export" / "一周市场要情20100108.docx");
    const TFieldTexts f = ReadFields(files[0]);
    // Separators are dropped, and the field's name decides whether a direction word is put in
    // front: "1,234.5" becomes 上涨+1234.5 for a change but "3,456.7" only +3456.7 for a close of
    // the same index. A negative number loses its minus sign, zero keeps its text, and what is no
    // number passes unchanged. Names ending in 1 carry the direction alone.
    const std::map<std::string, std::string> expected = {
        {"开始日期", "2010-01-04"},     // a date is no number
        {"截止日期", "上涨+20100108"},  // a plain positive number is
        {"沪深1", "上涨"},
        {"沪深300指数涨跌幅", "上涨+1234.5"},
        {"沪深300指数收盘", "+3456.7"},  // plain: no word
        {"上证综指涨跌幅", "下跌0.75"},
        {"上证综指开盘", "0.75"},
        {"深证综指涨跌幅", "0.00"},
        {"深证综指开盘", ""},           // no such column
        {"股票基金日均成交", "+1500"},  // the first of the three names holding it
        {"恒生1", "下跌"},
        {"国际1", "上涨"},
        {"上海期铜1", "上涨"},
        {"上海期铜收盘", "上涨+51230"},
        {"上海期铜涨跌", "上涨+120"},
        {"上海期铝1", "下跌"},
        {"郑州硬麦涨跌", "x"},
    };
    // at() throws for a name the template lacks, so a lost field fails the test instead of passing
    // as empty.
    for (const auto& [name, text] : expected) {
        EXPECT_EQ(f.Code.at(name), text) << name;
        EXPECT_EQ(f.Shown.at(name), text) << name;
    }

    // In English the words change, the direction fields do not; the
    // template itself is left as it was.
    core::format::SwitchUILanguage(core::format::kLanguageEnglish);
    // Another day gives another file name, so the first document is not overwritten.
    Place.Today = 20100115;
    const TFieldTexts english = ReadFields(ExportWeeklyDoc(Grid, Place).at(0));
    EXPECT_EQ(english.Code.at("沪深300指数涨跌幅"), "Up+1234.5");
    EXPECT_EQ(english.Code.at("上证综指涨跌幅"), "Down0.75");
    EXPECT_EQ(english.Code.at("沪深1"), "上涨");
    EXPECT_EQ(ReadFields(User / "user/etc/TopicSurvey/一周市场要情.docx").Code.at("沪深1"), "〔沪深1〕");
}

TEST_F(SurveyFixture, TheMonthlyBriefTakesTheDisplayTexts) {
    // Unlike the weekly summary, this export keeps separators and signs: "3,456.78" and "-5.2%"
    // come through as they are, and a field without a column becomes empty.
    Values({{"年份", "2010"}, {"期数", "1"}, {"沪深300指数收盘", "3,456.78"}, {"较上月日均成交", "-5.2%"}});
    const TFieldTexts f = ReadFields(ExportMonthlyDoc(Grid, Place).at(0));
    EXPECT_EQ(f.Code.at("年份"), "2010");
    EXPECT_EQ(f.Code.at("期数"), "1");
    EXPECT_EQ(f.Code.at("沪深300指数收盘"), "3,456.78");
    EXPECT_EQ(f.Code.at("较上月日均成交"), "-5.2%");
    EXPECT_EQ(f.Code.at("日期"), "");
    EXPECT_TRUE(fs::exists(User / "user/export" / "股市月度简述20100108.docx"));
}

TEST_F(SurveyFixture, TheBulletinAndTheSpecialNoteFromTheGridAndTheWorkbooks) {
    Values({{"年份", "2010"},
            {"期数", "2"},
            {"总期数", "102"},
            {"沪深300指数收盘", "2,345.67"},
            {"沪深300指数涨跌", "12.3"},
            {"沪深300指数涨跌幅", "-1.2"},
            {"合计成交额", "1,000.5"},
            {"新上证综指收盘", "1,111.11"},
            {"沪深合计成交额涨跌", "-30"},
            {"中小板指数涨跌", "0.00"},
            {"中小板指数涨跌幅", "-1.5"}});
    MarketWorkbooks();
    const std::vector<fs::path> files = ExportMarketDoc(Grid, Place);
    // The order is part of the check: the bulletin comes first and the note second, and the code
    // below picks them by index.
    ASSERT_EQ(files, (std::vector<fs::path>{User / "user/export" / "证券市场快报20100108.docx",
                                            User / "user/export" / "特别说明20100108.docx"}));

    const TDocxTemplate bulletin = TDocxTemplate::Load(files[0]);
    struct Cell {
        int table, row, column;
        const char* text;
    } cells[] = {
        {2, 3, 2, "2345.67"},     {2, 4, 2, "+12.3"},   {2, 5, 2, "-1.2"},      {2, 3, 3, ""},
        {3, 3, 10, "1000.5"},     {4, 2, 2, "20000"},   {4, 3, 2, "-35.5"},     {4, 4, 2, "-0.18"},
        {4, 2, 3, "10000"},       {4, 3, 3, "0"},       {4, 4, 3, "0.00"},      {4, 3, 4, "+4000"},
        {4, 4, 4, "-"},           {4, 5, 2, "1234.56"}, {4, 6, 2, "+23456.00"}, {4, 7, 2, "+0.23"},
        {2, 1, 2, "沪深300指数"},
    };
    // Table 4 compares the index closes of both periods: 20000 - 20035.5 = -35.5, and -35.5 /
    // 20035.5 is -0.18 percent. The third index has a previous close of 0, so its change is +4000
    // and its percentage is "-" instead of a division by zero.
    for (const Cell& c : cells)
        EXPECT_EQ(bulletin.TableCell(c.table, c.row, c.column), c.text) << c.table << "," << c.row << "," << c.column;
    const TFieldTexts head = ReadFields(files[0]);
    EXPECT_EQ(head.Code.at("期数"), "2");
    EXPECT_EQ(head.Code.at("总期数"), "102");

    const TFieldTexts note = ReadFields(files[1]);
    // Investor sums are shown in units of 10,000 with the word in place of the sign: 10000000 +
    // 2345678 gives 1234.57, and taking off 50000 gives 1229.57. The word follows the sum, not the
    // field's name, and a sum of 0 counts as net selling.
    const std::map<std::string, std::string> expected = {
        {"证券投资基金净卖出", "净买入1234.57"},
        {"机构帐户净卖出", "净买入1229.57"},
        {"封闭式基金净卖出", "净买入1000.00"},
        {"券商自营净买入", "净卖出5.00"},
        {"社保基金净卖出", "净卖出0.00"},
        {"10万以下", "净卖出0.00"},
        {"恒生指数收盘", "20000"},
        {"恒生指数涨跌", "下跌35.5"},
        {"恒生指数成交量", "1234.56"},
        {"恒生指数减少", "增加23456.00"},
        {"新上证综指收盘", "1,111.11"},
        {"沪深300指数收盘", "2345.67"},
        {"沪深300指数涨跌", "上涨12.3"},
        {"沪深300指数涨跌幅", "跌幅为1.2"},
        {"沪深合计成交额涨跌", "减少30"},
        {"中小板指数涨跌", "〔中小板指数涨跌〕"},  // 0 leaves the template's text
        {"中小板指数涨跌幅", "跌幅为1.5"},
    };
    for (const auto& [name, text] : expected)
        EXPECT_EQ(note.Code.at(name), text) << name;
}

TEST_F(SurveyFixture, AMissingWorkbookIsLoggedAndNothingIsWritten) {
    Values({{"年份", "2010"}});
    MarketWorkbooks();
    fs::remove(User / "user/etc/TopicSurvey/Excel/深圳.xlsx");
    // One of three workbooks is enough to stop the run, and this happens before the bulletin is
    // written.
    EXPECT_TRUE(ExportMarketDoc(Grid, Place).empty());
    // The log is stored in code page 936, so the UTF-8 text is converted before the search.
    EXPECT_NE(LogText().find(platform::text::utf8ToCp936("缺少Excel文件!")), std::string::npos);
    EXPECT_FALSE(fs::exists(User / "user/export" / "证券市场快报20100108.docx"));
}

TEST_F(SurveyFixture, AnInvestorCellThatIsNoNumberEndsTheRunAfterTheBulletin) {
    Values({{"年份", "2010"}});
    // The empty cell is in row 4, the first investor row that is filled.
    MarketWorkbooks("");
    // Caught by hand because the message is checked too: it must name the workbook, the row and
    // the column.
    try {
        ExportMarketDoc(Grid, Place);
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_NE(std::string(e.what()).find("上海.xlsx, row 4, column 6"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(fs::exists(User / "user/export" / "证券市场快报20100108.docx"));
    EXPECT_FALSE(fs::exists(User / "user/export" / "特别说明20100108.docx"));
}

TEST_F(SurveyFixture, AnExportFolderThatCannotBeMadeRaises) {
    Values({{"年份", "2010"}});
    // A regular file stands where a parent folder is needed, so the export folder below it cannot
    // be created.
    User.write("user/blocked", "a file where the folder would go");
    Place.ExportFolder = User / "user/blocked/export";
    EXPECT_THROW(ExportMonthlyDoc(Grid, Place), EWriteError);
}

TEST_F(SurveyFixture, NoRecordsOrNoTemplateWriteNothingAndADamagedInputRaises) {
    Values({{"年份", "2010"}});
    MarketWorkbooks();
    // This grid has a column but never gets a report, so it has no record to export.
    TZrReportGrid empty;
    reportcentre::tests::AddBand(empty, {"年份"});
    EXPECT_TRUE(ExportMonthlyDoc(empty, Place).empty());
    EXPECT_TRUE(ExportMarketDoc(empty, Place).empty());

    // The steps build on each other: templates are removed one at a time and stay away for the
    // rest of the test.
    fs::remove(User / "user/etc/TopicSurvey/特别说明.docx");
    EXPECT_EQ(ExportMarketDoc(Grid, Place).size(), 1u);  // the bulletin alone
    fs::remove(User / "user/etc/TopicSurvey/股市月度简述.docx");
    EXPECT_TRUE(ExportMonthlyDoc(Grid, Place).empty());

    // A damaged workbook is treated differently from a missing one: the missing one is logged,
    // this one raises.
    User.write("user/etc/TopicSurvey/Excel/DLT0905000.xlsx", "not a workbook");
    EXPECT_THROW(ExportMarketDoc(Grid, Place), EReadError);
    User.write("user/etc/TopicSurvey/一周市场要情.docx", "not a document");
    EXPECT_THROW(ExportWeeklyDoc(Grid, Place), EReadError);
    // The template is read before any output is created, so a failed load leaves no file behind.
    EXPECT_FALSE(fs::exists(User / "user/export" / "一周市场要情20100108.docx"));
}

}  // namespace
}  // namespace reportcentre::calc::tests
