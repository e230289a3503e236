/*
 * Lays a data set out as sheets in memory, then writes them to a workbook through a host.
 * F9ExportSheets takes the first table, or the nested tables of its kept rows when it is embedded,
 * and addTableSheets cuts each into blocks of records with headings and a source line. One sheet
 * counter runs through the whole export, so names differ at least by their number. F9WriteWorkbook
 * works on the finished sheets alone and reports failures by message box.
 */
#include "deepinfo/ui/uZrF9Export.h"

#include "deepinfo/ui/uZrF9CellText.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "core/format/ZrFormat.h"
#include "deepinfo/data/uZrF9RowFilter.h"
#include "export/writers/ExportHost.h"
#include "export/writers/uZrExcelExport.h"
#include "platform/text/Text.h"

namespace deepinfo::ui {

namespace {

using exportwriters::TExportTable;
using exportwriters::TExportValue;

// The UTF-8 characters of a text.
std::vector<std::string> characters(const std::string& AText) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < AText.size();) {
        const unsigned char c = static_cast<unsigned char>(AText[i]);
        // The lead byte gives the length: 110xxxxx two bytes, 1110xxxx three, 11110xxx four. Other
        // bytes count as one character, so broken text still advances, and substr clamps a
        // sequence cut off at the end.
        const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        out.push_back(AText.substr(i, n));
        i += n;
    }
    return out;
}

void replaceAll(std::string& AText, const std::string& AFrom, const std::string& ATo) {
    // The search resumes behind the replacement, so a replacement that contains AFrom cannot loop.
    // AFrom must not be empty, since an empty text is found at each position.
    for (std::size_t at = 0; (at = AText.find(AFrom, at)) != std::string::npos; at += ATo.size())
        AText.replace(at, AFrom.size(), ATo);
}

double rounded(double AValue, int ADecimals) { return core::format::RoundHalfAway(AValue, ADecimals); }

// A cell's export value: texts as text cells, amounts as numbers.
TExportValue exportValue(const data::TZrDataCell& ACell, data::TZrSecDataType AType,
                         const TZrF9ExportOptions& AOptions) {
    double v = 0;
    switch (AType) {
        case data::dtTable:
            return std::string("点击浏览");
        case data::dtDate:
        case data::dtString:
            return data::ValueToText(ACell.FValue);
        case data::dtQuarter:
            return data::ReportPeriodToText(data::ValueToText(ACell.FValue), AOptions.IsQuarter);
        case data::dtCurrency: {
            // The styled value decides whether there is an amount; without one the raw value goes
            // out as text. Scaling follows the same rule as F9DrawnText, but the result stays a
            // number rounded to two decimals: 12345678 with a unit of 10000 gives 1234.57.
            const data::TZrValue styled = ACell.GetValue(AOptions.ReportStyle);
            if (data::IsUnassigned(styled) || !F9NumberOf(styled, v))
                return data::ValueToText(ACell.FValue);
            if (AOptions.ReportStyle == data::rpNormal) {
                if (AOptions.Currency.FFactor != 0)
                    v /= AOptions.Currency.FFactor;
                if (AOptions.Currency.FUnit != 0)
                    v /= AOptions.Currency.FUnit;
            }
            return rounded(v, 2);
        }
        case data::dtFloat:
            // Rounded to four decimals whatever "prec" says. A value that is no number keeps its
            // text, where the grid would show "--".
            return F9NumberOf(ACell.FValue, v) ? TExportValue(rounded(v, 4))
                                               : TExportValue(data::ValueToText(ACell.FValue));
        case data::dtInteger:
            return F9NumberOf(ACell.FValue, v) ? TExportValue(std::round(v))
                                               : TExportValue(data::ValueToText(ACell.FValue));
        default:
            return data::ValueToText(ACell.FValue);
    }
}

// Unlike F9ColumnCaption this takes the column's own name, without field plan or indent. An
// existing "unitCaption" wins over "unit" even when it is empty.
std::string heading(const data::TZrDataColumn& AColumn, const TZrF9ExportOptions& AOptions) {
    std::string unit;
    if (AColumn.FDataType == data::dtCurrency)
        unit = AOptions.Currency.FUnitDesc + AOptions.Currency.FDesCurrencyDesc;
    else
        unit = AColumn.FAttributes.Exists("unitCaption") ? AColumn.FAttributes.ValueByName("unitCaption")
                                                         : AColumn.FAttributes.ValueByName("unit");
    return unit.empty() ? AColumn.Name() : AColumn.Name() + "(" + unit + ")";
}

bool kept(const data::TZrDataTable& ATable, const data::TZrDataRow& ARow, const TZrF9ExportOptions& AOptions) {
    return !AOptions.Conditions || data::F9IsConditionMatch(ATable, ARow, *AOptions.Conditions);
}

// The sheets of one table: headings, then at most kF9SheetRecords records
// per sheet; AFiltered keeps only the rows the conditions keep.
void addTableSheets(std::vector<TZrF9ExportSheet>& AOut, const data::TZrDataTable& ATable, const std::string& ATitle,
                    const TZrF9ExportOptions& AOptions, bool AFiltered, int& ASheetNo) {
    std::vector<int> columns;
    for (int c = 0; c < ATable.ColumnCount(); ++c)
        if (std::find(AOptions.HiddenFields.begin(), AOptions.HiddenFields.end(), ATable.Columns(c)->Name()) ==
            AOptions.HiddenFields.end())
            columns.push_back(c);
    std::vector<int> rows;
    for (int k = 0; k < ATable.RowCount(); ++k) {
        // Ascending time is the table read backwards; no dates are compared, so it relies on rows
        // that come newest first.
        const int r = AOptions.IsTimeAsc ? ATable.RowCount() - 1 - k : k;
        if (!AFiltered || kept(ATable, *ATable.Rows(r), AOptions))
            rows.push_back(r);
    }
    const int headings = int(columns.size());
    std::size_t next = 0;
    // The body runs at least once, so a table without kept rows still gives a sheet with headings
    // and source line. 600 kept rows give sheets of 254, 254 and 92 records. next never passes
    // rows.size(), which keeps the unsigned difference from wrapping.
    do {
        const int count = int(std::min<std::size_t>(kF9SheetRecords, rows.size() - next));
        TZrF9ExportSheet sheet;
        sheet.Name = AOptions.ZelmCode + " " + F9SheetNameText(" " + ATitle, ++ASheetNo, AOptions.KeepParenthesis);
        // Headings along one side, records along the other, the source line
        // two rows below.
        const int across = AOptions.IsTurn ? headings : count + 1;
        const int down = AOptions.IsTurn ? count + 1 : headings;
        // Three headings and ten records, not turned, take 11 columns and 6 rows: headings in rows
        // 0 to 2, the source line in row 5. The minimum of one column leaves room for the source
        // line when a turned sheet has no visible column.
        sheet.Cells = TExportTable(down + 3, std::max(across, 1));
        const auto put = [&](int AField, int ARecord, TExportValue AValue) {
            if (AOptions.IsTurn)
                sheet.Cells.At(ARecord, AField) = std::move(AValue);
            else
                sheet.Cells.At(AField, ARecord) = std::move(AValue);
        };
        for (int h = 0; h < headings; ++h)
            put(h, 0, heading(*ATable.Columns(columns[std::size_t(h)]), AOptions));
        for (int r = 0; r < count; ++r) {
            const data::TZrDataRow* row = ATable.Rows(rows[next + std::size_t(r)]);
            for (int h = 0; h < headings; ++h) {
                const int c = columns[std::size_t(h)];
                const data::TZrDataCell* cell = row->Cells(c);
                if (cell && !data::IsUnassigned(cell->FValue))
                    put(h, r + 1, exportValue(*cell, ATable.Columns(c)->FDataType, AOptions));
            }
        }
        sheet.SourceRow = down + 2;
        sheet.Cells.At(sheet.SourceRow, 0) = std::string(kF9SourceLine);
        AOut.push_back(std::move(sheet));
        next += std::size_t(count);
    } while (next < rows.size());
}

}  // namespace

std::string F9SheetNameText(const std::string& ATitle, int ASheetNo, bool AKeepParenthesis) {
    std::string text = ATitle;
    // Traced for sheet 3: "A/B00000(x)" becomes "A_B00000(x)", then "A_B(x)", then "A_B", and ends
    // as "A_B-3". Keeping the parenthesis gives "A_B(-3".
    for (const char* bad : {":", "/", "／", "?", "*", "[", "]"})
        replaceAll(text, bad, "_");
    replaceAll(text, "00000", "");
    if (const std::size_t at = text.find('('); at != std::string::npos)
        text.erase(AKeepParenthesis ? at + 1 : at);
    std::vector<std::string> chars = characters(text);
    if (chars.size() > 60)
        chars.resize(60);
    // The suffix is a dash plus the digits, so the result has at most 31 characters: sheet 12
    // leaves 28 characters before "-12".
    const std::size_t digits = std::to_string(ASheetNo).size();
    if (chars.size() > 30 - digits)
        chars.resize(30 - digits);
    std::string out;
    for (const std::string& c : chars)
        out += c;
    return out + "-" + std::to_string(ASheetNo);
}

std::vector<TZrF9ExportSheet> F9ExportSheets(const data::TZrDataSet& AData, const TZrF9ExportOptions& AOptions) {
    std::vector<TZrF9ExportSheet> out;
    const data::TZrDataTable* table = AData.Count() > 0 ? AData.Tables(0) : nullptr;
    if (!table)
        return out;
    int sheetNo = 0;
    if (table->F_Type != data::svtShowEmbedded) {
        addTableSheets(out, *table, table->Name(), AOptions, true, sheetNo);
        return out;
    }
    for (int k = 0; k < table->RowCount(); ++k) {
        const data::TZrDataRow* row = table->Rows(AOptions.IsTimeAsc ? table->RowCount() - 1 - k : k);
        if (!kept(*table, *row, AOptions))
            continue;
        std::string title;
        const data::TZrDataTable* nested = nullptr;
        // The title comes from the last dtQuarter column that has a cell, the nested table from
        // the last such dtTable column. Without a quarter column the title stays empty, and a row
        // without a nested table uses up no sheet number.
        for (int c = 0; c < table->ColumnCount(); ++c) {
            const data::TZrDataCell* cell = row->Cells(c);
            if (!cell)
                continue;
            if (table->Columns(c)->FDataType == data::dtQuarter)
                title = data::ReportPeriodToText(data::ValueToText(cell->FValue), AOptions.IsQuarter);
            else if (table->Columns(c)->FDataType == data::dtTable)
                nested = AData.TableOf(cell->FValue);
        }
        if (nested)
            addTableSheets(out, *nested, title, AOptions, false, sheetNo);
    }
    return out;
}

bool F9WriteWorkbook(const std::vector<TZrF9ExportSheet>& ASheets, exportwriters::IExportHost& AHost) {
    if (ASheets.empty()) {
        AHost.MessageBox("当前没有数据", "", exportwriters::TMsgIcon::Information, exportwriters::TMsgButtons::Ok);
        return false;
    }
    try {
        // The workbook object lives inside the try, so an exception from its constructor is
        // reported too, and it is destroyed before the message appears. Exceptions not derived
        // from std::exception pass on to the caller.
        exportwriters::TOleExcel excel(AHost);
        for (const TZrF9ExportSheet& sheet : ASheets) {
            excel.AddSheet(sheet.Name);
            excel.SetRangeValues(1, sheet.Cells.RowCount(), 1, sheet.Cells.ColCount(), sheet.Cells);
            excel.FinishSheet();
        }
        excel.ShowWorkbook();
        return true;
    } catch (const std::exception& e) {
        AHost.MessageBox(std::string("导出到Excel失败：") + e.what(), "", exportwriters::TMsgIcon::Error,
                         exportwriters::TMsgButtons::Ok);
        return false;
    }
}

}  // namespace deepinfo::ui
