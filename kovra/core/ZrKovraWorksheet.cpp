/*
 * Turns the first sheet of a workbook into a rectangular table of number, text and empty cells,
 * then builds indicators from that table. ReadKovraWorksheet picks the reader by the file's
 * leading bytes, and both readers deliver the same table form, so the import rules need not know
 * the format. LoadIndicateListFromSheet checks the date column first, then handles one column at a
 * time: headings, values, and fittedDay to place each value on its period's day. Bad input is
 * reported by exceptions that name the cell or the workbook.
 */
#include <freexl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>

#include "core/contracts/ZrExceptions.h"
#include "core/format/ZrFormat.h"
#include "export/writers/XlsxReader.h"
#include "kovra/core/ZrKovraCommon.h"
#include "kovra/core/ZrKovraDates.h"
#include "kovra/core/uZrKovraCustomImportHelper.h"
#include "platform/text/Text.h"

// Worksheets without a spreadsheet program: the first sheet of an ".xlsx"
// workbook read from its parts or of an ".xls" workbook through libfreexl,
// and the import rules over its values.
namespace kovra {

namespace fs = std::filesystem;

namespace {

// A used range beyond this many cells is refused: a cell reference alone
// cannot make the reader allocate without bound (the workbook reader caps
// each part it unpacks).
constexpr std::uint64_t kMaxSheetCells = std::uint64_t{4} << 20;

// The first sheet of an ".xlsx" workbook, numbers kept apart from texts.
TKovraSheet readXlsx(const fs::path& APath) {
    const exportwriters::TXlsxWorkbook book = exportwriters::TXlsxWorkbook::Load(APath);
    const exportwriters::TXlsxSheet& first = book.Sheet(1);
    std::uint64_t rows = 0, cols = 0;
    // Cell positions count from 1, so the largest row and column seen are also the table's size,
    // measured from A1.
    for (const auto& [at, text] : first.Cells) {
        rows = std::max<std::uint64_t>(rows, static_cast<std::uint64_t>(at.first));
        cols = std::max<std::uint64_t>(cols, static_cast<std::uint64_t>(at.second));
    }
    // Tested before the table is allocated. The limit is 4,194,304 cells: 65,536 rows by 64
    // columns still pass, 65 columns do not.
    if (rows * cols > kMaxSheetCells)
        throw EReadError("the used range is too large");
    TKovraSheet sheet(rows, std::vector<TKovraSheetCell>(cols));
    for (const auto& [at, text] : first.Cells) {
        TKovraSheetCell& cell = sheet[static_cast<std::size_t>(at.first - 1)][static_cast<std::size_t>(at.second - 1)];
        // A position found in Numbers is taken as a number even though Cells holds a text for it.
        // Positions absent from Cells keep the default cell.
        if (const auto number = first.Numbers.find(at); number != first.Numbers.end())
            cell = {TKovraSheetCell::Number, number->second, ""};
        else
            cell = {TKovraSheetCell::Text, 0, text};
    }
    return sheet;
}

// Closes the workbook on each way out of readXls, the throwing ones included.
struct XlsHandle {
    const void* h = nullptr;
    ~XlsHandle() {
        if (h)
            freexl_close(h);
    }
};

// "yyyy-mm-dd" (and a time after it) of a date cell as its day serial.
double xlsDateSerial(const char* AText) {
    // "yyyy-mm-dd": up to four digits, a dash, up to two, a dash, up to two;
    // what follows the day (a time) is not read.
    const std::string_view text = AText ? std::string_view(AText) : std::string_view();
    std::size_t at = 0;
    // Takes at most AMost digits from the current position and moves past them; no digit at all
    // gives an empty result.
    const auto number = [&](std::size_t AMost) -> std::optional<std::int32_t> {
        const std::size_t from = at;
        while (at < text.size() && at - from < AMost && text[at] >= '0' && text[at] <= '9')
            ++at;
        return at == from ? std::nullopt : platform::text::parseInt32(text.substr(from, at - from));
    };
    // The increment is part of the condition: it yields at least 1, so the result is true exactly
    // when a dash was there and has been consumed.
    const auto dash = [&] { return at < text.size() && text[at] == '-' && ++at; };
    const std::optional<std::int32_t> y = number(4);
    // Each part is read only if the one before it was. "2024-1-5 10:30" gives 2024, 1 and 5 and
    // leaves the time unread; "2024/01/05" stops after the year, d stays empty and the cell is
    // refused.
    const std::optional<std::int32_t> m = y && dash() ? number(2) : std::nullopt;
    const std::optional<std::int32_t> d = m && dash() ? number(2) : std::nullopt;
    if (!d)
        throw EReadError("a date cell without a date");
    const int day = EncodeKovraDay(*y, *m, *d);
    if (day == 0)
        throw EReadError("a date outside the day numbers");
    return day;
}

TKovraSheet readXls(const fs::path& APath) {
    XlsHandle xls;
    if (freexl_open(APath.c_str(), &xls.h) != FREEXL_OK || !xls.h)
        throw EReadError("not a workbook");
    unsigned int rows = 0;
    unsigned short cols = 0;
    // The dimensions and the cell reads below refer to the active sheet, so selecting it has to
    // come first.
    if (freexl_select_active_worksheet(xls.h, 0) != FREEXL_OK ||
        freexl_worksheet_dimensions(xls.h, &rows, &cols) != FREEXL_OK)
        throw EReadError("no readable first sheet");
    if (std::uint64_t{rows} * cols > kMaxSheetCells)
        throw EReadError("the used range is too large");
    TKovraSheet sheet(rows, std::vector<TKovraSheetCell>(cols));
    // The stated dimensions may include blank cells, so the extent really used is tracked
    // separately.
    std::size_t usedRows = 0, usedCols = 0;
    for (unsigned int r = 0; r < rows; ++r)
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue v{};
            if (freexl_get_cell_value(xls.h, r, c, &v) != FREEXL_OK)
                throw EReadError("a cell that does not read");
            TKovraSheetCell& cell = sheet[r][c];
            switch (v.type) {
                case FREEXL_CELL_INT:
                    cell = {TKovraSheetCell::Number, static_cast<double>(v.value.int_value), ""};
                    break;
                case FREEXL_CELL_DOUBLE:
                    cell = {TKovraSheetCell::Number, v.value.double_value, ""};
                    break;
                case FREEXL_CELL_DATE:
                // libfreexl hands dates over as text; they become day serials here because the
                // import rules expect a number in the date column.
                case FREEXL_CELL_DATETIME:
                    cell = {TKovraSheetCell::Number, xlsDateSerial(v.value.text_value), ""};
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_TIME:
                    // An empty text leaves the cell Empty, so it does not widen the used extent.
                    if (v.value.text_value && *v.value.text_value)
                        cell = {TKovraSheetCell::Text, 0, v.value.text_value};
                    break;
                default:
                    break;
            }
            if (cell.kind != TKovraSheetCell::Empty) {
                usedRows = std::max<std::size_t>(usedRows, r + 1);
                usedCols = std::max<std::size_t>(usedCols, c + std::size_t{1});
            }
        }
    // The bounding box of the cells that hold something, from A1.
    sheet.resize(usedRows);
    // Rows are cut to one common width. LoadIndicateListFromSheet relies on that, as it takes the
    // column count from the first row alone.
    for (auto& row : sheet)
        row.resize(usedCols);
    return sheet;
}

// A compound file (".xls") or a zip archive (".xlsx"), by its first bytes.
bool isCompoundFile(const fs::path& APath) {
    std::ifstream in(APath, std::ios::binary);
    char magic[4] = {};
    in.read(magic, 4);
    // A file shorter than four bytes is not taken for a compound file and goes to the .xlsx
    // reader, which then has to refuse it.
    return in.gcount() == 4 && std::string_view(magic, 4) == std::string_view("\xD0\xCF\x11\xE0", 4);
}

// --- the rules ----------------------------------------------------------------------

bool sheetNumber(const TKovraSheetCell& ACell, double& AValue) {
    // An infinite or NaN number is refused, though AValue has been overwritten by then. Numbers
    // stored as text are accepted when KovraParseNumber can read them.
    if (ACell.kind == TKovraSheetCell::Number) {
        AValue = ACell.number;
        return std::isfinite(AValue);
    }
    return ACell.kind == TKovraSheetCell::Text && KovraParseNumber(ACell.text, AValue);
}

std::string sheetText(const TKovraSheetCell& ACell) {
    // Lets a heading that was typed as a number, such as 2009, serve as a text.
    if (ACell.kind == TKovraSheetCell::Number)
        return core::format::FloatToStr(ACell.number);
    return ACell.text;
}

bool isEmptyCell(const TKovraSheetCell& ACell) {
    return ACell.kind == TKovraSheetCell::Empty ||
           (ACell.kind == TKovraSheetCell::Text && platform::text::trim(ACell.text).empty());
}

std::optional<TZrKovraFreqType> sheetFrequency(std::string_view AText) {
    using F = TZrKovraFreqType;
    // The columns of kNames run parallel to this array, so the order must agree: "周", "weekly" and
    // "w" all sit at index 1 and give ftWeekly. Case is ignored for ASCII letters only.
    static const F kFreqs[6] = {F::ftEveryday, F::ftWeekly, F::ftMonthly, F::ftQuarterly, F::ftSemiAnnual, F::ftYearly};
    static const char* const kNames[3][6] = {{"日", "周", "月", "季", "半年", "年"},
                                             {"Daily", "Weekly", "Monthly", "Quarterly", "Semi-annual", "Yearly"},
                                             {"D", "W", "M", "Q", "S", "Y"}};
    const std::string_view t = platform::text::trim(AText);
    for (const auto& names : kNames)
        for (int i = 0; i < 6; ++i)
            if (platform::text::asciiEqualNoCase(t, names[i]))
                return kFreqs[i];
    return std::nullopt;
}

// The observation's day for a row's date, or 0 when the date does not fit.
int fittedDay(TZrKovraFreqType AFreq, int ADay, bool AIsLastDay) {
    using F = TZrKovraFreqType;
    const bool friday = KovraWeekday(ADay) == 5;
    const int m = KovraMonthOf(ADay);
    if (AFreq == F::ftEveryday)
        return ADay;
    // Weekly observations must fall on a Friday whichever way AIsLastDay is set.
    if (AFreq == F::ftWeekly)
        return friday ? ADay : 0;
    // With AIsLastDay the date must itself be the period's end: for monthly data 31 March is kept
    // and 30 March gives 0.
    if (AIsLastDay) {
        switch (AFreq) {
            case F::ftMonthly:
                return IsMonthEnd(ADay) ? ADay : 0;
            case F::ftQuarterly:
                return IsQuarterEnd(ADay) ? ADay : 0;
            case F::ftSemiAnnual:
                return IsHalfYearEnd(ADay) ? ADay : 0;
            case F::ftYearly:
                return IsYearEnd(ADay) ? ADay : 0;
            default:
                return 0;
        }
    }
    // Dates are the first day of the observation's month, moved to its end;
    // a yearly observation ends on 31 December like every other period end.
    const bool first = KovraDayOfMonth(ADay) == 1;
    // Monthly, 1 March becomes 31 March and 15 March gives 0. Quarterly and half-yearly dates name
    // the period's last month, so 1 March fits a quarter and 1 January does not. Yearly dates name
    // the first day of the year instead.
    switch (AFreq) {
        case F::ftMonthly:
            return first ? KovraMonthEnd(KovraYearOf(ADay), KovraMonthOf(ADay)) : 0;
        case F::ftQuarterly:
            return first && m % 3 == 0 ? KovraMonthEnd(KovraYearOf(ADay), KovraMonthOf(ADay)) : 0;
        case F::ftSemiAnnual:
            return first && m % 6 == 0 ? KovraMonthEnd(KovraYearOf(ADay), KovraMonthOf(ADay)) : 0;
        case F::ftYearly:
            return IsYearStart(ADay) ? EndOfYearDay(ADay) : 0;
        default:
            return 0;
    }
}

}  // namespace

TKovraSheet ReadKovraWorksheet(const fs::path& APath) {
    try {
        // Chosen by content and not by file extension, so a workbook with the wrong extension
        // still reaches the right reader.
        return isCompoundFile(APath) ? readXls(APath) : readXlsx(APath);
    } catch (const std::exception& e) {
        throw Exception(core::format::Format(
            SelectTextByLanguage("无法读取工作簿\"%s\": %s", "Cannot read the workbook \"%s\": %s"),
            {APath.string(), std::string(e.what())}));
    }
}

// Rows 1 to 7 hold name, frequency, decimals, unit, country, source and note; observations start
// in row 8, with dates in column 1 and one indicator in each further column. Finished columns are
// appended as they go, so when a later column throws, the earlier ones are already in
// AIndicateList.
void LoadIndicateListFromSheet(TZrKovraIndicateList& AIndicateList, const TKovraSheet& ASheet, bool AIsLastDay) {
    const int rows = static_cast<int>(ASheet.size());
    const int cols = rows == 0 ? 0 : static_cast<int>(ASheet[0].size());
    static const TKovraSheetCell kNone;
    // Takes row and column counted from 1, as in the cell messages. Positions outside the sheet
    // give the static empty cell, so a sheet with fewer than seven rows simply has blank headings.
    const auto cell = [&ASheet, rows, cols](int r, int c) -> const TKovraSheetCell& {
        return r <= rows && c <= cols ? ASheet[r - 1][c - 1] : kNone;
    };
    // Indexed by sheet row, so entries 0 to 7 are unused: ten rows give eleven entries, of which 8
    // to 10 are filled.
    std::vector<int> dates(static_cast<std::size_t>(std::max(rows + 1, 8)), 0);
    // All dates are checked before the first indicator is built. A blank date stops the import
    // even if its row holds no values. The upper bound also makes the day fit the 16 bits it is
    // stored in.
    for (int r = 8; r <= rows; ++r) {
        double d = 0;
        // A day past 4 June 2079 is no day number: the date cell message.
        if (!sheetNumber(cell(r, 1), d) || d != std::floor(d) || d < 1 || d > 65535)
            throw EConvertError(KovraCellMessage(r, 1, "日期", "Date"));
        dates[static_cast<std::size_t>(r)] = static_cast<int>(d);
    }
    std::vector<std::string> names;
    for (int c = 2; c <= cols; ++c) {
        if (isEmptyCell(cell(1, c)))
            throw EConvertError(KovraCellMessage(1, c, "名称", "Description"));
        const std::string name(platform::text::trim(sheetText(cell(1, c))));
        CheckNodeName(name);
        // Compares with the columns of this sheet, not with indicators already in AIndicateList.
        for (const std::string& n : names)
            if (platform::text::asciiEqualNoCase(n, name))
                throw EConvertError(KovraCellMessage(
                    1, c, "名称", "Description",
                    SelectTextByLanguage("同级指标之间不允许有相同的名称,请重新输入指标名称!",
                                         "Indicators of one level cannot share a name, please enter another name!")));
        const std::optional<TZrKovraFreqType> freq =
            isEmptyCell(cell(2, c)) ? std::nullopt : sheetFrequency(sheetText(cell(2, c)));
        if (!freq)
            throw EConvertError(KovraCellMessage(2, c, "频率", "Frequency"));
        // Must be present and whole, from 0 to 10, which also makes the cast to eight bits below
        // exact: 2 passes, 2.5 and a blank are refused.
        double decimals = 0;
        if (!sheetNumber(cell(3, c), decimals) || decimals != std::floor(decimals) || decimals < 0 || decimals > 10)
            throw EConvertError(KovraCellMessage(3, c, "小数位", "Decimal"));
        auto p = std::make_unique<TZrKovraCustomIndicate>();
        p->SetId(0);
        p->SetParentId(1);
        p->SetIndicateName(name);
        p->SetIndicateFreq(*freq);
        p->SetIndicateDecimals(static_cast<std::uint8_t>(decimals));
        // Unit, country, source and note are optional; a blank cell leaves the indicator's own
        // default in place.
        if (!isEmptyCell(cell(4, c)))
            p->SetIndicateUnit(sheetText(cell(4, c)));
        if (!isEmptyCell(cell(5, c)))
            p->SetIndicateCountry(sheetText(cell(5, c)));
        if (!isEmptyCell(cell(6, c)))
            p->SetIndicateSource(sheetText(cell(6, c)));
        if (!isEmptyCell(cell(7, c)))
            p->SetIndicateNote(sheetText(cell(7, c)));
        for (int r = 8; r <= rows; ++r) {
            // A blank cell means no observation, which is not the same as zero.
            if (isEmptyCell(cell(r, c)))
                continue;
            double v = 0;
            // Checked before the date is fitted, so an unreadable value stops the import even in a
            // row whose date would be passed over.
            if (!sheetNumber(cell(r, c), v))
                throw EConvertError(KovraCellMessage(r, c, "数值", "Numeric"));
            // A date that does not fit the column's frequency drops the value without a message.
            // One sheet can thus mix frequencies: a daily column uses each row, a monthly one just
            // the rows that match.
            const int d = fittedDay(*freq, dates[static_cast<std::size_t>(r)], AIsLastDay);
            if (d > 0)
                p->DataList.push_back({static_cast<std::uint16_t>(d), v});
        }
        p->Update();
        names.push_back(name);
        AIndicateList.push_back(std::move(p));
    }
}

}  // namespace kovra
