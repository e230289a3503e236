#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

#include "bond/quotes/ui/uZrBQGrid.h"
#include "core/format/ZrFormat.h"
#include "platform/text/Text.h"
#include "screener/broker/PelmoReport.h"

namespace bond::quotes::ui {

namespace broker = screener::broker;

namespace {

constexpr const char* kActiveGroup = "活动";
constexpr const char* kDoneGroup = "已成交或撤单";
constexpr std::uint16_t kNoDay = 65535;

// "###0.0000" as the shared formatter writes it (the value to 15
// significant digits, then four decimals rounded half away from zero), done
// here directly for the common magnitudes: a fill formats every cell.
std::string number4(double AValue) {
    const double magnitude = std::fabs(AValue);
    if (!(magnitude >= 0.001 && magnitude < 1e15))
        return core::format::FormatFloat("###0.0000", AValue);
    char sci[32];
    const auto end = std::to_chars(sci, sci + sizeof sci, magnitude, std::chars_format::scientific, 14).ptr;
    // "d.dddddddddddddde+XX": fifteen digits and the exponent.
    char digits[20];
    digits[0] = sci[0];
    std::memcpy(digits + 1, sci + 2, 14);
    int exponent = 0;
    std::from_chars(sci + 17 + (sci[17] == '+' ? 1 : 0), end, exponent);
    int keep = exponent + 1 + 4;  // digits up to the fourth decimal, >= 1 here
    const int length = std::min(keep, 15);
    // The kept digits, one ahead for a carry out of the first: at most 20.
    char kept[24];
    kept[0] = '0';
    std::memcpy(kept + 1, digits, std::size_t(length));
    if (keep < 15 && digits[keep] >= '5') {
        int i = length;
        while (kept[i] == '9')
            kept[i--] = '0';
        ++kept[i];  // kept[0] turns '1' on a carry out of every digit
    }
    std::memset(kept + 1 + length, '0', std::size_t(keep - length));
    const char* first = kept + 1;
    if (kept[0] == '1') {
        first = kept;
        ++exponent;
        ++keep;
    }
    const int whole = exponent + 1;
    // Sign, "0." and the zeros after it, or the whole digits and "."; then
    // the rest: at most 1 + 2 + 3 + 20 characters.
    char text[32];
    char* out = text;
    if (AValue < 0)
        *out++ = '-';
    if (whole <= 0) {
        *out++ = '0';
        *out++ = '.';
        out = static_cast<char*>(std::memset(out, '0', std::size_t(-whole))) + (-whole);
        out = static_cast<char*>(std::memcpy(out, first, std::size_t(keep))) + keep;
    } else {
        out = static_cast<char*>(std::memcpy(out, first, std::size_t(whole))) + whole;
        *out++ = '.';
        out = static_cast<char*>(std::memcpy(out, first + whole, std::size_t(keep - whole))) + (keep - whole);
    }
    return std::string(text, std::size_t(out - text));
}

// "yyyy-mm-dd" as the shared formatter writes it for a report's day number
// (every such day falls in years 1899-2079, four digits), without reading
// the pattern for each cell.
std::string dayText(std::uint16_t ADay) {
    int year = 0, month = 0, day = 0;
    core::format::DecodeDate(ADay, year, month, day);
    std::string text = "0000-00-00";
    for (int i = 3; i >= 0; --i, year /= 10)
        text[std::size_t(i)] = char('0' + year % 10);
    text[5] = char('0' + month / 10);
    text[6] = char('0' + month % 10);
    text[8] = char('0' + day / 10);
    text[9] = char('0' + day % 10);
    return text;
}

// A report cell as the quote grids show it.
std::string cellText(const broker::TPelmoReportColumn& AColumn, std::size_t ARow) {
    if (ARow >= AColumn.DataValues.size())
        return {};
    const broker::TPelmoValue& v = AColumn.DataValues[ARow];
    switch (AColumn.DataType) {
        case broker::qdtBool:
        case broker::qdtByte:
        case broker::qdtSmallInt:
        case broker::qdtDWord:
        case broker::qdtInt64: {
            // The lenient reader gives the null markers as kPelmoNullFloat.
            const double d = broker::RawValueToFloat(v, AColumn.DataType);
            return std::isnan(d) || d == broker::kPelmoNullFloat ? "-" : number4(d);
        }
        case broker::qdtDouble: {
            if (v.size() < sizeof(double))
                return "-";
            const double d = broker::PelmoRead<double>(v);
            return std::isnan(d) || broker::IsNullDouble(d) ? "-" : number4(d);
        }
        case broker::qdtFloat: {
            if (v.size() < sizeof(float))
                return "-";
            const float f = broker::PelmoRead<float>(v);
            return broker::IsNullSingle(f) ? "-" : number4(f);
        }
        case broker::qdtInteger: {
            if (v.size() < sizeof(std::int32_t))
                return "-";
            const std::int32_t i = broker::PelmoRead<std::int32_t>(v);
            return broker::IsNullInteger(i) ? "-" : number4(i);
        }
        case broker::qdtString:
            return platform::text::cp936ToUtf8(broker::RawValueToAnsiString(v, AColumn.DataType));
        case broker::qdtWord:
        case broker::qdtChar8Date: {
            if (v.size() < sizeof(std::uint16_t))
                return "-";
            const std::uint16_t day = broker::PelmoRead<std::uint16_t>(v);
            return day == kNoDay ? "-" : dayText(day);
        }
        default:
            return {};
    }
}

// Cells 1.. of a node from report row r; the types are taken on the rows
// the caller names (the first data rows).
void fillCells(TZrBQGrid& AGrid, broker::TPelmoReport& R, TZrF9DataGridNode* ANode, std::size_t ARow, bool ATakeTypes) {
    const std::uint8_t rowRight = base::B1ReportRight(R.FZelmcodeRights, ARow);
    for (std::size_t c = 0; c < R.Columns.size(); ++c) {
        if (static_cast<int>(c) + 1 >= AGrid.Columns().ColumnCount())
            break;
        TZrF9DataGridColumn* column = AGrid.Columns().GetColumn(static_cast<int>(c) + 1);
        const broker::TPelmoReportColumn& source = *R.Columns[c];
        TBQColumnInfo* info = TZrBQGrid::InfoOf(column);
        if (!info)
            column->Data = AGrid.NewColumnInfo("", source.DataType);
        else if (ATakeTypes)
            info->DataType = source.DataType;
        AGrid.SetCellRight(ANode, column->Tag(),
                           static_cast<std::uint8_t>(base::B1ReportRight(R.FIndicaRights, c) * rowRight));
        ANode->SetValue(column->Tag(), cellText(source, ARow));
    }
}

struct TFillScope {
    TZrBQGrid& Grid;
    std::string Code;
    explicit TFillScope(TZrBQGrid& AGrid) : Grid(AGrid) {
        if (AGrid.CurrentNode() && AGrid.Columns().ColumnCount() >= 2)
            Code = AGrid.CurrentNode()->GetValue(AGrid.Columns().GetColumn(1)->Tag());
        AGrid.LockUpdate();
        AGrid.SetCurrentNode(nullptr);
        AGrid.ClearRows();
    }
    ~TFillScope() {
        Grid.UnlockUpdate();
        if (Grid.SortColumn())
            Grid.DoSortColumn();
        if (!platform::text::trim(Code).empty())
            SelectBQNodeByCode(Grid, Code);
    }
};

// The band's time row: the caption of the first band. False when the grid
// has no band to take it.
bool takeBandTime(TZrBQGrid& AGrid, broker::TPelmoReport& R) {
    if (AGrid.Bands().Count() == 0)
        return false;
    AGrid.Bands().GetBand(0)->Caption = R.Columns[0]->DataType == broker::qdtString ? cellText(*R.Columns[0], 0) : "";
    return true;
}

// The serial column's type, then the band's time when the answer has one:
// the first data row, or nullopt when the grid has no band to take it.
std::optional<std::size_t> firstDataRow(TZrBQGrid& AGrid, broker::TPelmoReport& R, const TBQFillOptions& AOptions) {
    TZrF9DataGridColumn* first = AGrid.Columns().GetColumn(0);
    if (!TZrBQGrid::InfoOf(first))
        first->Data = AGrid.NewColumnInfo("", broker::qdtInteger);
    if (!AOptions.HasBandTime)
        return 0;
    if (!takeBandTime(AGrid, R))
        return std::nullopt;
    return 1;
}

}  // namespace

void FillBQGrid(TZrBQGrid& AGrid, broker::TPelmoReport* R, const TBQFillOptions& AOptions,
                const std::function<void()>& AAfterFill) {
    TFillScope scope(AGrid);
    const int columns = AGrid.Columns().ColumnCount();
    if (!R || R->RecCount() == 0 || columns == 0 || columns < static_cast<int>(R->Columns.size()))
        return;
    const std::optional<std::size_t> first = firstDataRow(AGrid, *R, AOptions);
    if (!first)
        return;
    const std::size_t r0 = *first;
    const std::size_t rows = static_cast<std::size_t>(R->RecCount());
    for (std::size_t r = r0; r < rows; ++r) {
        TZrF9DataGridNode* node = AGrid.Nodes().AddNode();
        if (r + 1 == rows && AOptions.IsLastAlwaysBottom)
            node->Sortable = false;
        node->SetValue(AGrid.Columns().GetColumn(0)->Tag(), std::to_string(r - r0 + 1));
        fillCells(AGrid, *R, node, r, r == r0);
    }
    if (AAfterFill)
        AAfterFill();
}

void FillBQTreeGrid(TZrBQGrid& AGrid, broker::TPelmoReport* R, const TBQFillOptions& AOptions,
                    const std::function<void()>& AAfterFill) {
    TFillScope scope(AGrid);
    const int columns = AGrid.Columns().ColumnCount();
    if (!R || R->RecCount() == 0 || columns == 0 || R->Columns.empty())
        return;
    const std::optional<std::size_t> first = firstDataRow(AGrid, *R, AOptions);
    if (!first)
        return;
    const std::size_t r0 = *first;
    const int codeTag = columns > 1 ? AGrid.Columns().GetColumn(1)->Tag() : -1;
    auto group = [&](const char* ACaption) {
        TZrF9DataGridNode* node = AGrid.Nodes().AddNode();
        if (codeTag >= 0)
            node->SetValue(codeTag, ACaption);
        return node;
    };
    TZrF9DataGridNode* current = group(kActiveGroup);
    const std::size_t rows = static_cast<std::size_t>(R->RecCount());
    for (std::size_t r = r0; r < rows; ++r) {
        if (R->Columns[0]->DataType == broker::qdtString && cellText(*R->Columns[0], r) == kDoneGroup) {
            current = group(kDoneGroup);
            current->Sortable = false;
            continue;
        }
        TZrF9DataGridNode* node = current->AddNode();
        if (r + 1 == rows && AOptions.IsLastAlwaysBottom)
            node->Sortable = false;
        node->SetValue(AGrid.Columns().GetColumn(0)->Tag(), std::to_string(current->SubNodeCount()));
        fillCells(AGrid, *R, node, r, r == r0 || r == r0 + 1);
    }
    if (AAfterFill)
        AAfterFill();
}

void SelectBQNodeByCode(TZrBQGrid& AGrid, const std::string& ACode) {
    if (AGrid.Columns().ColumnCount() < 2)
        return;
    const int tag = AGrid.Columns().GetColumn(1)->Tag();
    for (int i = 0; i < AGrid.Nodes().Count(); ++i) {
        TZrF9DataGridNode* node = AGrid.Nodes().GetNode(i);
        if (platform::text::asciiEqualNoCase(node->GetValue(tag), ACode)) {
            AGrid.SetCurrentNode(node);
            return;
        }
        for (int j = 0; j < node->SubNodeCount(); ++j)
            if (platform::text::asciiEqualNoCase(node->GetSubNode(j)->GetValue(tag), ACode)) {
                AGrid.SetCurrentNode(node->GetSubNode(j));
                return;
            }
    }
}

std::string BQNodeCode(const TZrBQGrid& AGrid, const TZrF9DataGridNode* ANode) {
    auto& grid = const_cast<TZrBQGrid&>(AGrid);
    if (!ANode || ANode->Size() <= 1 || grid.Columns().ColumnCount() < 2)
        return {};
    return ANode->GetValue(grid.Columns().GetColumn(1)->Tag());
}

}  // namespace bond::quotes::ui
