/*
 * Turns the first data row of a report grid into filled Word documents: a monthly brief, a weekly
 * summary, and a bulletin with an optional special note. An export first checks that there are
 * records and a template, then loads the template into a TSurveyDoc, passes grid texts through the
 * wording rules of URCTopicSurvey into named fields or table cells, and saves last. The bulletin
 * and the note also take workbook cells through TSurveySheet, where the caller chooses per cell
 * whether a non-number counts as 0 or stops the run.
 */
#include "reportcentre/calc/URCSurveyDocs.h"

#include <chrono>
#include <cmath>
#include <optional>
#include <system_error>

#include "core/contracts/ZrExceptions.h"
#include "core/datetime/ServerClock.h"
#include "core/format/UILanguage.h"
#include "core/format/ZrFormat.h"
#include "export/writers/DocxTemplate.h"
#include "export/writers/XlsxReader.h"
#include "outside/tools/Tools.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "reportcentre/calc/URCCalcFunctions.h"
#include "reportcentre/calc/URCTopicSurvey.h"
#include "reportcentre/common/URCCommon.h"
#include "reportcentre/grid/ReportGrid.h"

namespace reportcentre::calc {

namespace {

using exportwriters::TDocxTemplate;
using exportwriters::TXlsxSheet;
using exportwriters::TXlsxWorkbook;

constexpr const char* kSurveyFolder = "TopicSurvey/";

// A positive Today overrides the clock, so a caller can name the documents for another day; 0 and
// negative values fall back to the servers' date.
int SurveyToday(const TSurveyPlace& APlace) {
    if (APlace.Today > 0)
        return APlace.Today;
    return core::ServerTodayIntDate();
}

// Missing parent folders are created too. A folder that already exists leaves ec clear, so
// repeated exports pass; a failure becomes EWriteError with the path in its message.
std::filesystem::path SurveyExportFolder(const TSurveyPlace& APlace) {
    std::filesystem::path folder =
        APlace.ExportFolder.empty() ? platform::paths::userDir() / "export" : APlace.ExportFolder;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec)
        throw EWriteError("The export folder " + folder.string() + " cannot be made: " + ec.message());
    return folder;
}

// An etc file of the survey folder, the user's copy first; none when missing.
std::optional<std::filesystem::path> SurveyEtcFile(std::string_view AName) {
    std::filesystem::path file = tools::ResolveEtcFile(std::string(kSurveyFolder) + std::string(AName));
    std::error_code ec;
    // The error-code overload answers false for a missing path instead of throwing, so an absent
    // file reaches the callers as nullopt. A directory of that name counts as missing too.
    if (!std::filesystem::is_regular_file(file, ec))
        return std::nullopt;
    return file;
}

bool SurveyHasRecords(const TZrReportGrid& AGrid) { return AGrid.Report() && AGrid.Report()->RecCount() > 0; }

std::string SurveyTwo(double AValue) { return core::format::FormatFloat("0.00", AValue); }
// A negative number brings its own minus from the format and 0 stays bare, so a prefix is needed
// above 0 alone: 12.5 is shown as "+12.50".
std::string SurveyPrefix(double AValue) { return AValue > 0 ? "+" : ""; }

// The document's fields, filled one after another; a field the template
// lacks is skipped.
class TSurveyDoc {
public:
    explicit TSurveyDoc(const std::filesystem::path& ATemplate) : FDoc(TDocxTemplate::Load(ATemplate)) {}
    // Works on a copy of the main part and hands it back only when SetDocField reports a hit. The
    // whole part is parsed again on each call, so the cost grows with the number of fields.
    void Field(std::string_view AName, std::string_view AText) {
        std::string xml = FDoc.DocumentXml();
        if (SetDocField(xml, AName, AText))
            FDoc.SetDocumentXml(std::move(xml));
    }
    void Cell(int ATable, int ARow, int AColumn, const std::string& AText) {
        FDoc.SetTableCell(ATable, ARow, AColumn, AText);
    }
    // SurveyExportFolder stands outside the try because it raises its own EWriteError. The name is
    // made of title and day, so a second export on the same day targets the same path.
    std::filesystem::path Save(const TSurveyPlace& APlace, std::string_view ATitle) {
        const std::filesystem::path file = SurveyExportFolder(APlace) / SurveyDocumentName(ATitle, SurveyToday(APlace));
        try {
            FDoc.SaveAs(file);
        } catch (const std::system_error& e) {
            throw EWriteError(std::string("The document cannot be saved: ") + e.what());
        }
        return file;
    }

private:
    TDocxTemplate FDoc;
};

// A sheet's cells read leniently (0 when no number) or strictly.
class TSurveySheet {
public:
    // Keeps a reference to the sheet, not a copy, so the sheet must outlive this reader. AWorkbook
    // serves the error text of Strict.
    TSurveySheet(const TXlsxSheet& ASheet, std::string AWorkbook) : FSheet(ASheet), FWorkbook(std::move(AWorkbook)) {}
    std::string Text(int ARow, int AColumn) const { return FSheet.Cell(ARow, AColumn); }
    // Blank cells and words count as 0 here, so a caller that divides by such a value has to test
    // it first, as FillBulletin does with the previous volume.
    double Lenient(int ARow, int AColumn) const {
        return platform::text::parseDecimal(Text(ARow, AColumn)).value_or(0.0);
    }
    // For cells whose absence would falsify a figure: the exception quotes the text and names
    // workbook, row and column, so the cell can be found.
    double Strict(int ARow, int AColumn) const {
        const std::string text = Text(ARow, AColumn);
        const std::optional<double> value = platform::text::parseDecimal(text);
        if (!value || text.empty())
            throw EConvertError("'" + text + "' is not a valid floating point value (" + FWorkbook + ", row " +
                                std::to_string(ARow) + ", column " + std::to_string(AColumn) + ")");
        return *value;
    }

private:
    const TXlsxSheet& FSheet;
    std::string FWorkbook;
};

// Table cells are addressed by number, so a table, row or column added to the template shifts the
// targets used here and both have to change together.
void FillBulletin(TSurveyDoc& ADoc, const TZrReportGrid& AGrid, const TSurveySheet& AIndexes) {
    // SetDocField matches by containment, and 期数 is also part of 总期数: the fields' order decides
    // which one the shorter name fills.
    for (const char* name : {"年份", "日期", "期数", "总期数"})
        ADoc.Field(name, GetGridColumnText(AGrid, name));
    // Captions are joined from a stem and three endings: 沪深300指数 with 收盘, 涨跌 and 涨跌幅 fills rows 3,
    // 4 and 5 of one column. The numbers come without commas, so thousands separators do not
    // disturb the sign test.
    auto rows = [&](int ATable, int AColumn, const std::string& AName, const char* AClose, const char* AChange,
                    const char* APercent) {
        ADoc.Cell(ATable, 3, AColumn, GetGridColumnNumber(AGrid, AName + AClose));
        ADoc.Cell(ATable, 4, AColumn, AddPlusSign(GetGridColumnNumber(AGrid, AName + AChange)));
        ADoc.Cell(ATable, 5, AColumn, AddPlusSign(GetGridColumnNumber(AGrid, AName + APercent)));
    };
    // The five indexes land in columns 2 to 6. The order of the list is the column order of the
    // template's table.
    int column = 2;
    for (const char* index : {"沪深300指数", "沪市综合指数", "沪市B股指数", "深市综合指数", "深市B股指数"})
        rows(2, column++, index, "收盘", "涨跌", "涨跌幅");
    // The counter starts over for table 3, whose nine entries take columns 2 to 10.
    column = 2;
    for (const char* market :
         {"沪市A股", "沪市B股", "沪市基金", "沪市小计", "深市A股", "深市B股", "深市基金", "深市小计", "合计"})
        rows(3, column++, market, "成交额", "成交额涨跌", "成交额涨跌幅");

    // Table 4 from the index sheet's columns 8 to 10.
    for (int k = 8; k <= 10; ++k)
        ADoc.Cell(4, 2, k - 6, AIndexes.Text(2, k));
    // k - 6 maps the sheet's columns 8, 9 and 10 to the table's columns 2, 3 and 4.
    for (int k = 8; k <= 10; ++k) {
        const TBulletinIndexCells cells = BulletinIndexCells(AIndexes.Text(2, k), AIndexes.Text(5, k));
        ADoc.Cell(4, 3, k - 6, cells.Change);
        ADoc.Cell(4, 4, k - 6, cells.Percent);
    }
    // Read strictly: without a number here the export ends before the bulletin is saved. A cell of
    // 123456 is shown as 1234.56.
    ADoc.Cell(4, 5, 2, SurveyTwo(AIndexes.Strict(3, 8) / 100));
    const double change = AIndexes.Lenient(3, 8) - AIndexes.Lenient(6, 8);
    ADoc.Cell(4, 6, 2, SurveyPrefix(change) + SurveyTwo(change));
    // No previous volume: the ratio has no value; "-" stands for it.
    const double previous = AIndexes.Lenient(6, 8);
    ADoc.Cell(4, 7, 2, previous == 0 ? "-" : SurveyPrefix(change / previous) + SurveyTwo(change / previous));
}

void FillSpecialNote(TSurveyDoc& ADoc, const TZrReportGrid& AGrid, const TSurveySheet& AShanghai,
                     const TSurveySheet& AShenzhen, const TSurveySheet& AIndexes) {
    struct Group {
        const char* field;
        int first, last;
    };
    // The row ranges overlap: rows 4 and 5 count singly, together in 证券投资基金净卖出, and once more in
    // 机构帐户净卖出 with rows 6 to 10.
    static constexpr Group kGroups[] = {
        {"机构帐户净卖出", 4, 10},  {"证券投资基金净卖出", 4, 5}, {"封闭式基金净卖出", 4, 4},
        {"开放式基金净卖出", 5, 5}, {"券商自营净买入", 6, 6},     {"一般法人净买入", 7, 7},
        {"社保基金净卖出", 8, 8},   {"QFII净卖出", 9, 9},         {"保险资金净买入", 10, 10},
        {"10万以下", 14, 14},       {"10到50万", 13, 13},         {"50到100万", 12, 12},
        {"100万以上", 11, 11},
    };
    for (const Group& g : kGroups) {
        double sum = 0;
        // Both exchanges' sheets must share one row layout, since the same rows of column 6 are
        // added from each. Rows 4 to 10 make 14 cells, and a single non-number among them raises
        // EConvertError.
        for (const TSurveySheet* sheet : {&AShanghai, &AShenzhen})
            for (int row = g.first; row <= g.last; ++row)
                sum += sheet->Strict(row, 6);
        // The word shown follows the sign of the sum, not the field's name: a sum of 25000000 puts
        // 净买入2500.00 even into a 净卖出 field.
        ADoc.Field(g.field, NetGroupText(sum));
    }

    ADoc.Field("恒生指数收盘", AIndexes.Text(2, 8));
    // The word carries the direction, so the minus is dropped: 18000 after 18250.5 gives 下跌250.5.
    ADoc.Field("恒生指数涨跌", RiseFallText(AIndexes.Lenient(2, 8) - AIndexes.Lenient(5, 8), "上涨", "下跌", false));
    ADoc.Field("恒生指数成交量", SurveyTwo(AIndexes.Strict(3, 8) / 100));
    ADoc.Field("恒生指数减少", RiseFallText(AIndexes.Lenient(3, 8) - AIndexes.Lenient(6, 8), "增加", "减少", true));

    for (const char* name : {"新上证综指收盘", "新上证综指涨跌", "新上证综指涨跌幅", "新深证综指收盘", "新深证综指涨跌",
                             "新深证综指涨跌幅", "中证流通指数收盘", "中证流通指数涨跌", "中证流通指数涨跌幅"})
        ADoc.Field(name, GetGridColumnText(AGrid, name));

    struct Pair {
        const char* field;
        const char* up;  // none: the number text
        const char* down;
    };
    static constexpr Pair kPairs[] = {
        {"沪深300指数收盘", nullptr, nullptr},
        {"沪深300指数涨跌", "上涨", "下跌"},
        {"沪深300指数涨跌幅", "涨幅为", "跌幅为"},
        {"沪市综合指数收盘", nullptr, nullptr},
        {"沪市综合指数涨跌", "上涨", "下跌"},
        {"沪市综合指数涨跌幅", "涨幅为", "跌幅为"},
        {"深市综合指数收盘", nullptr, nullptr},
        {"深市综合指数涨跌", "上涨", "下跌"},
        {"深市综合指数涨跌幅", "涨幅为", "跌幅为"},
        {"沪深合计成交额", nullptr, nullptr},
        {"沪深合计成交额涨跌", "增加", "减少"},
        {"沪深合计成交额涨跌幅", "增幅为", "减幅为"},
        {"沪深300指数成交额", nullptr, nullptr},
        {"沪深300指数成交额占比", nullptr, nullptr},
        {"权证个数", nullptr, nullptr},
        {"权证成交额", nullptr, nullptr},
        {"中小板指数收盘", nullptr, nullptr},
        {"中小板指数涨跌", "上涨", "下跌"},
        {"中小板指数涨跌幅", "涨幅为", "跌幅为"},
    };
    // Without words the plain number goes in. With words, PairRuleText gives nothing for 0 or an
    // unreadable value, and the field is then left with the template's own text.
    for (const Pair& p : kPairs) {
        if (!p.up) {
            ADoc.Field(p.field, GetGridColumnNumber(AGrid, p.field));
        } else if (const std::optional<std::string> text =
                       PairRuleText(GetGridColumnNumber(AGrid, p.field), p.up, p.down)) {
            ADoc.Field(p.field, *text);
        }
    }
}

}  // namespace

std::string GetGridColumnText(const TZrReportGrid& AGrid, std::string_view AName) {
    const TZrGridColumn* column = AGrid.GetColumnByName(AName);
    // An unknown caption is no error: the empty text clears a field that shows it directly, and
    // the sign rules read it as 0.
    if (!column || !SurveyHasRecords(AGrid))
        return {};
    return AGrid.GetValueDisplayText(column, AGrid.FirstDataRow());
}

std::string GetGridColumnNumber(const TZrReportGrid& AGrid, std::string_view AName) {
    return SurveyNumberText(GetGridColumnText(AGrid, AName));
}

std::vector<std::filesystem::path> ExportMonthlyDoc(const TZrReportGrid& AGrid, const TSurveyPlace& APlace) {
    const std::optional<std::filesystem::path> file = SurveyEtcFile("股市月度简述.docx");
    if (!SurveyHasRecords(AGrid) || !file)
        return {};
    TSurveyDoc doc(*file);
    // These texts go in as the grid displays them, commas included and with no sign rule applied.
    for (const char* name : {"年份",
                             "期数",
                             "日期",
                             "本月沪深股市",
                             "沪深300指数开盘",
                             "沪深300指数最高",
                             "沪深300指数最低",
                             "沪深300指数收盘",
                             "沪深300指数较上月末",
                             "上证综指开盘",
                             "上证综指最高",
                             "上证综指最低",
                             "上证综指收盘",
                             "上证综指较上月末",
                             "深证综指开盘",
                             "深证综指最高",
                             "深证综指最低",
                             "深证综指收盘",
                             "深证综指较上月末",
                             "本月股票日均成交",
                             "较上月日均成交"})
        doc.Field(name, GetGridColumnText(AGrid, name));
    return {doc.Save(APlace, "股市月度简述")};
}

std::vector<std::filesystem::path> ExportWeeklyDoc(const TZrReportGrid& AGrid, const TSurveyPlace& APlace) {
    const std::optional<std::filesystem::path> file = SurveyEtcFile("一周市场要情.docx");
    if (!SurveyHasRecords(AGrid) || !file)
        return {};
    // Read once, so the worded fields of one document agree. DirectionText does not take it and
    // answers in Chinese in either case.
    const bool chinese = core::format::IsChineseUILanguage();
    TSurveyDoc doc(*file);
    auto word = [&](const std::string& AName) {
        doc.Field(AName, SignRuleText(GetGridColumnText(AGrid, AName), true, chinese));
    };
    auto plain = [&](const std::string& AName) {
        doc.Field(AName, SignRuleText(GetGridColumnText(AGrid, AName), false, chinese));
    };
    // A direction field has its own name and borrows the sign of another column: 沪深1 shows 上涨 when
    // 沪深300指数涨跌幅 is above 0, and 下跌 otherwise, an empty value included.
    auto direction = [&](const std::string& AField, const std::string& ASource) {
        doc.Field(AField, DirectionText(GetGridColumnText(AGrid, ASource)));
    };
    word("开始日期");
    word("截止日期");
    direction("沪深1", "沪深300指数涨跌幅");
    plain("沪深300指数开盘");
    plain("沪深300指数收盘");
    word("沪深300指数涨跌幅");
    for (const char* index : {"上证综指", "深证综指"}) {
        plain(std::string(index) + "开盘");
        plain(std::string(index) + "收盘");
        word(std::string(index) + "涨跌幅");
    }
    plain("股票基金日均成交");
    word("股票基金日均成交涨跌");
    word("股票基金日均成交涨跌幅");
    plain("沪深300指数日均成交");
    plain("沪深300指数日均成交占比");
    direction("恒生1", "恒生指数涨跌幅");
    for (const char* index : {"恒生指数", "H股指数", "红筹股指数"}) {
        plain(std::string(index) + "开盘");
        plain(std::string(index) + "收盘");
        word(std::string(index) + "涨跌幅");
    }
    direction("国际1", "国际金属期货");
    // A commodity's direction field is its name with "1" added, fed from its 涨跌 column: 豆粕1 takes
    // its word from 豆粕涨跌.
    for (const char* goods : {"上海期铜", "上海期铝", "上海沪胶", "上海燃料油", "大连黄大豆1号", "大连黄大豆2号",
                              "豆粕", "大连玉米", "大连豆油", "郑州棉花", "郑州白糖"}) {
        direction(std::string(goods) + "1", std::string(goods) + "涨跌");
        word(std::string(goods) + "收盘");
        word(std::string(goods) + "涨跌");
    }
    // The two wheat contracts have no direction field, so they stay out of the loop above.
    for (const char* name : {"郑州强麦收盘", "郑州强麦涨跌", "郑州硬麦收盘", "郑州硬麦涨跌"})
        word(name);
    return {doc.Save(APlace, "一周市场要情")};
}

std::vector<std::filesystem::path> ExportMarketDoc(const TZrReportGrid& AGrid, const TSurveyPlace& APlace) {
    const std::optional<std::filesystem::path> bulletin = SurveyEtcFile("证券市场快报.docx");
    if (!SurveyHasRecords(AGrid) || !bulletin)
        return {};
    const std::optional<std::filesystem::path> shanghai = SurveyEtcFile("Excel/上海.xlsx"),
                                               shenzhen = SurveyEtcFile("Excel/深圳.xlsx"),
                                               indexes = SurveyEtcFile("Excel/DLT0905000.xlsx");
    // All three workbooks are required even when the special note's template is absent and the
    // exchange sheets would go unread.
    if (!shanghai || !shenzhen || !indexes) {
        URCWriteLog("缺少Excel文件!");
        return {};
    }
    TSurveyDoc doc(*bulletin);
    // Loaded before anything is saved, so a damaged workbook raises while no document has been
    // written yet.
    const TXlsxWorkbook bookA = TXlsxWorkbook::Load(*shanghai), bookB = TXlsxWorkbook::Load(*shenzhen),
                        bookC = TXlsxWorkbook::Load(*indexes);
    // The readers refer to sheets of the books above, which therefore have to stay in scope until
    // both documents are filled.
    const TSurveySheet sheetA(bookA.Sheet(1), "上海.xlsx"), sheetB(bookB.Sheet(1), "深圳.xlsx"),
        sheetC(bookC.Sheet(1), "DLT0905000.xlsx");
    FillBulletin(doc, AGrid, sheetC);
    // Saved before the note is begun: if FillSpecialNote then meets a bad cell, the bulletin stays
    // on disk, though the caller gets the exception and not the list of paths.
    std::vector<std::filesystem::path> written{doc.Save(APlace, "证券市场快报")};
    // The note is optional; without its template the result holds the bulletin's path alone.
    if (const std::optional<std::filesystem::path> note = SurveyEtcFile("特别说明.docx")) {
        TSurveyDoc special(*note);
        FillSpecialNote(special, AGrid, sheetA, sheetB, sheetC);
        written.push_back(special.Save(APlace, "特别说明"));
    }
    return written;
}

}  // namespace reportcentre::calc
