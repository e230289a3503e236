/*
 * Picks a reader by kind and supplies the steps a reader calls while it builds a data set. The
 * limits and the log sink sit in one process-wide record behind a mutex. The budget is charged
 * before a table, column or row is added, so a piece past a cap throws before it is stored;
 * F9NewTable charges for its table itself, columns and rows are charged by the caller. Texts
 * become cell values by the type of their column, which can still turn into a table column later.
 */
#include "deepinfo/data/uZrF9DataReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>

#include "core/log/AppLogs.h"
#include "core/xml/XmlHelpers.h"
#include "deepinfo/data/uZrF9DataFastReader.h"
#include "deepinfo/data/uZrF9DataSerializer.h"
#include "deepinfo/data/uZrF9HKDataFastReader.h"
#include "deepinfo/data/uZrF9HKDataSerializer.h"
#include "platform/text/Text.h"

namespace deepinfo::data {

std::unique_ptr<IZrF9DataReader> TZrF9DataReaderFactory::GetReader(int AKind) {
    switch (AKind) {
        case 0:
            return std::make_unique<TZrF9DataXMLReader>();
        case 1:
            return std::make_unique<TZrF9HKDataXMLReader>();
        case 2:
            return std::make_unique<TZrF9DataFastReader>();
        case 3:
            return std::make_unique<TZrF9HKDataFastReader>();
        default:
            throw Exception("未知的数据读取器");
    }
}

namespace {

struct Settings {
    std::mutex lock;
    TZrF9ReadLimits limits;
    std::function<void(const std::string&)> sink;
};
Settings& settings() {
    static Settings s;
    return s;
}

}  // namespace

// Returns a copy, so a later SetF9ReadLimits does not reach a caller that already took its limits.
TZrF9ReadLimits F9ReadLimits() {
    std::lock_guard g(settings().lock);
    return settings().limits;
}

void SetF9ReadLimits(const TZrF9ReadLimits& ALimits) {
    std::lock_guard g(settings().lock);
    settings().limits = ALimits;
}

int F9TableDepth(const TZrF9ReadLimits& ALimits) {
    return ALimits.MaxTableDepth > 0 ? ALimits.MaxTableDepth : core::ServerTreeDepth();
}

void SetF9DataLogSink(std::function<void(const std::string&)> ASink) {
    std::lock_guard g(settings().lock);
    settings().sink = std::move(ASink);
}

void F9DataLog(const std::string& AText) {
    std::function<void(const std::string&)> sink;
    {
        // The sink is copied under the lock and called after it is released: the mutex is not
        // recursive, so a sink that sets the limits or the sink itself would otherwise deadlock.
        std::lock_guard g(settings().lock);
        sink = settings().sink;
    }
    if (sink) {
        sink(AText);
        return;
    }
    try {
        AppLog::AppLine("F9 data: " + AText);
    } catch (const EWriteError&) {
        // A log that cannot be written loses the line, never the answer.
        return;
    }
}

namespace {

// Every "\n\r" (written out, either letter case) as CR LF, every "\t" as a tab.
std::string unescapeText(std::string_view AText) {
    if (AText.find('\\') == std::string_view::npos)
        return std::string(AText);
    auto is = [&](std::size_t at, char c) { return at < AText.size() && platform::text::asciiLower(AText[at]) == c; };
    std::string lines;
    for (std::size_t i = 0; i < AText.size(); ++i) {
        // All four characters must match; a lone "\n" stays as written. The loop's own step passes
        // the fourth.
        if (AText[i] == '\\' && is(i + 1, 'n') && is(i + 2, '\\') && is(i + 3, 'r')) {
            lines += "\r\n";
            i += 3;
        } else {
            lines += AText[i];
        }
    }
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == '\\' && i + 1 < lines.size() && platform::text::asciiLower(lines[i + 1]) == 't') {
            out += '\t';
            ++i;
        } else {
            out += lines[i];
        }
    }
    return out;
}

}  // namespace

void SetCellFromText(TZrDataCell& ACell, TZrSecDataType AType, std::string_view AText) {
    using platform::text::asciiEqualNoCase;
    // Cleared first, so each branch that cannot convert leaves the cell unassigned and no older
    // value survives.
    ACell.FValue = {};
    switch (AType) {
        case dtBoolean:
            // Any other text, the empty one included, gives false rather than unassigned.
            ACell.FValue = AText == "1" || asciiEqualNoCase(AText, "yes") || asciiEqualNoCase(AText, "true");
            return;
        case dtInteger: {
            double v = 0;
            // Halves go to the even neighbour (the default rounding mode).
            if (!AText.empty() && ParseF9Double(AText, v)) {
                const double r = std::nearbyint(v);
                // The bound lies just under 2^63 (about 9.22e18), which keeps the cast defined; a
                // larger number stays unassigned. "2.5" gives 2 and "3.5" gives 4. Whole numbers
                // above 2^53 may already have lost their last digits in the double.
                if (r >= -9.2e18 && r <= 9.2e18)
                    ACell.FValue = static_cast<std::int64_t>(r);
            }
            return;
        }
        case dtFloat:
        case dtCurrency: {
            double v = 0;
            if (!AText.empty() && ParseF9Double(AText, v))
                ACell.FValue = v;
            return;
        }
        case dtDate:
            ACell.FValue = std::string(AText);
            return;
        case dtQuarter:
            ACell.FValue = QuarterToReportDate(AText);
            return;
        case dtTable:
            // The reference is set once the nested table has been read.
            return;
        default:
            ACell.FValue = unescapeText(AText);
            return;
    }
}

void TZrF9LoadBudget::Table() {
    if (++FTables > FLimits.MaxTables)
        throw EF9LimitExceeded("more than " + std::to_string(FLimits.MaxTables) + " tables");
}

void TZrF9LoadBudget::Column(const TZrDataTable& ATable) {
    if (static_cast<std::size_t>(ATable.ColumnCount()) >= FLimits.MaxColumns)
        throw EF9LimitExceeded("a table of more than " + std::to_string(FLimits.MaxColumns) + " columns");
    // A new column adds a slot to every existing row. With three columns and one row counted as 3,
    // a fourth column makes 4, and a second row then adds 4 for 8 in all.
    FCells += static_cast<std::size_t>(ATable.RowCount());
    if (FCells > FLimits.MaxCells)
        throw EF9LimitExceeded("more than " + std::to_string(FLimits.MaxCells) + " cells");
}

void TZrF9LoadBudget::Row(const TZrDataTable& ATable) {
    // A row of no columns still costs its place.
    FCells += std::max<std::size_t>(1, static_cast<std::size_t>(ATable.ColumnCount()));
    if (FCells > FLimits.MaxCells)
        throw EF9LimitExceeded("more than " + std::to_string(FLimits.MaxCells) + " cells");
}

void TZrF9LoadBudget::DepthReached(int ALevel) {
    if (FDepthLogged)
        return;
    FDepthLogged = true;
    F9DataLog("a table nested " + std::to_string(ALevel) + " levels deep left empty (the cap is " +
              std::to_string(F9TableDepth(FLimits)) + ")");
}

TZrDataTable* F9NewTable(TZrDataSet& ADataSet, TZrF9LoadBudget& ABudget, std::string_view AStem, int& ASerial,
                         std::string AUtf8Currency, std::string_view AType) {
    ABudget.Table();
    // The serial keeps tables of one stem apart; for a name already present AddDataTable would
    // hand back the earlier table.
    TZrDataTable* table = ADataSet.AddDataTable(F9TableName(AStem, ASerial++));
    table->FCurrencyName = std::move(AUtf8Currency);
    table->F_Type = StrToSubjectViewType(AType);
    // Must be set before the first column: the fast reader takes a new column's index as the last
    // one, which a merged column would break.
    table->FAllowFieldWithSameName = true;
    return table;
}

void F9MakeTableColumn(TZrDataColumn& AColumn, TZrDataRow* ARow, int AIndex) {
    // A second nested table must stop here, or the reference already in the cell would replace the
    // display text with a table id.
    if (AColumn.FDataType == dtTable)
        return;
    AColumn.FDataType = dtTable;
    if (TZrDataCell* cell = ARow ? ARow->Cells(AIndex) : nullptr; cell && !IsUnassigned(cell->FValue))
        cell->FDisplayText = ValueToText(cell->FValue);
}

std::string F9TableName(std::string_view AStem, int ASerial) {
    char digits[16];
    // Pads to five digits but never cuts: 7 gives "00007", 123456 keeps all six.
    std::snprintf(digits, sizeof digits, "%05d", ASerial);
    return std::string(AStem) + digits;
}

}  // namespace deepinfo::data
