/*
 * Shows a report as a grid of bands and columns: it ties grid columns to report columns, sizes the
 * grid, makes the cell texts and handles sorting, filtering and selection. Bands and columns are
 * set up first, then Bind attaches the report and builds FDisplayBands, the list that visible
 * column indexes count through. Cell texts are read through each column's AttachData, with the
 * grid row turned into a record index by way of RowInfos when IsUseRowInfo is set. Filtering is
 * left to the OnFilter handler; the grid only keeps the chosen entries. After a change to bands,
 * columns or report, Bind has to run again.
 */
#include "reportcentre/grid/ReportGrid.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "core/contracts/ZrExceptions.h"
#include "core/format/UILanguage.h"
#include "core/format/ZrFormat.h"
#include "reportcentre/common/URCCommon.h"
#include "reportcentre/grid/PelmoValues.h"

namespace reportcentre {

using namespace screener::broker;

namespace {

// Adds the value when it is not listed and removes it when it is; the result tells whether it is
// listed afterwards. Toggling the same row twice therefore leaves the list as it was.
bool Toggle(std::vector<int>& AList, int AValue) {
    const auto it = std::find(AList.begin(), AList.end(), AValue);
    if (it != AList.end()) {
        AList.erase(it);
        return false;
    }
    AList.push_back(AValue);
    return true;
}

std::string Upper(std::string_view AText) {
    std::string s(AText);
    // Works byte by byte. The cast to unsigned char is needed because toupper is undefined for
    // negative values, which the bytes of a UTF-8 character can be.
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Memo columns do not count as text here, so a click on their caption sorts even in filter mode.
bool IsTextColumn(const TZrGridColumn& AColumn) { return AColumn.DataType() == qdtString; }

}  // namespace

void SwitchUILanguage() {
    // Any language other than Chinese switches to Chinese, so repeated calls alternate between the
    // two.
    core::format::SwitchUILanguage(core::format::UILanguageID() == core::format::kLanguageChinese
                                       ? core::format::kLanguageEnglish
                                       : core::format::kLanguageChinese);
}

// --- columns and bands ---------------------------------------------------------

void TZrGridColumn::SetDataType(TPelmoDataType AValue) {
    FDataType = AValue;
    // Setting a type also sets the alignment, so an alignment of one's own must be assigned
    // afterwards. Types that meet neither test keep the alignment they had.
    if (AValue == qdtBool || AValue == qdtString || AValue == qdtChar8Date || AValue == qdtMemo)
        Alignment = TAlignment::Left;
    else if (AValue >= qdtByte && AValue <= qdtDouble)
        Alignment = TAlignment::Right;
}

void TZrGridColumn::SetColumnType(TZrColumnType AValue) {
    FColumnType = AValue;
    // The sequence column brings its own type, alignment and width; values set before this call
    // are overwritten.
    if (AValue == wctSeqNo) {
        FDataType = qdtInteger;
        Alignment = TAlignment::Center;
        Width = 50;
    }
}

TZrGridColumn& TZrGridBand::AddColumn() {
    // Columns are held by pointer, so the reference returned here and the pointers kept elsewhere
    // stay valid when the vector grows.
    FColumns.push_back(std::make_unique<TZrGridColumn>(this));
    return *FColumns.back();
}

TZrGridColumn& TZrGridBand::InsertColumn(int AIndex) {
    // An index equal to the count is allowed and appends; only below 0 or beyond the count throws.
    if (AIndex < 0 || AIndex > ColumnCount())
        throw Exception("List index out of bounds (" + std::to_string(AIndex) + ")");
    const auto at = FColumns.begin() + AIndex;
    return **FColumns.insert(at, std::make_unique<TZrGridColumn>(this));
}

int TZrGridBand::VisibleColumnCount() const {
    return static_cast<int>(std::count_if(FColumns.begin(), FColumns.end(), [](const auto& c) { return c->Visible; }));
}

// --- grid ----------------------------------------------------------------------

TZrReportGrid::TZrReportGrid() : TZrDrawGridState(0, 0) {
    ResizeCols(5, 64);
    ResizeRows(5, DefaultRowHeight);
    // Nothing scrolled before the first Bind.
    LeftCol = TopRow = 0;
}
TZrReportGrid::~TZrReportGrid() = default;

TZrGridBand& TZrReportGrid::AddBand() {
    FBands.push_back(std::make_unique<TZrGridBand>());
    return *FBands.back();
}

void TZrReportGrid::Reset() {
    // FDisplayBands, the filter entries and FFilterColumn hold plain pointers into FBands. They
    // are emptied first so that none outlives the band or column it points to.
    FDisplayBands.clear();
    FFilterString.clear();
    FFilterColumn = nullptr;
    FBands.clear();
}

void TZrReportGrid::DeleteBandColumn(TZrGridBand& ABand, int AIndex) {
    if (AIndex < 0 || AIndex >= ABand.ColumnCount())
        throw Exception("List index out of bounds (" + std::to_string(AIndex) + ")");
    // The filter entries and FFilterColumn may point to this column, so they are cleared while it
    // still exists; erasing it from the band destroys it.
    const TZrGridColumn* column = ABand.FColumns[static_cast<std::size_t>(AIndex)].get();
    std::erase_if(FFilterString, [&](const TFilterEntry& e) { return e.Column == column; });
    if (FFilterColumn == column)
        FFilterColumn = nullptr;
    ABand.FColumns.erase(ABand.FColumns.begin() + AIndex);
}

void TZrReportGrid::SetFilter(bool AValue) {
    FFilter = AValue;
    // Switching the filter off drops all chosen entries and tells the handler with a null column;
    // switching it on changes nothing until a choice is made.
    if (!AValue) {
        FFilterString.clear();
        if (OnFilter)
            OnFilter(nullptr);
    }
}

int TZrReportGrid::FixedHeight() const {
    int h = 0;
    for (int r = 0; r < FixedRowCount; ++r)
        h += RowHeight(r);
    return h;
}

int TZrReportGrid::ColWidth(int ACol) const {
    // An index outside the grid gives the default width of 64 and is never passed to the base
    // class.
    return ACol >= 0 && ACol < ColCount() ? TZrDrawGridState::ColWidth(ACol) : 64;
}

void TZrReportGrid::SetColWidth(int ACol, int AWidth) { TZrDrawGridState::SetColWidth(ACol, AWidth); }

int TZrReportGrid::Measure(const gfx::Font& AFont, std::string_view AText) const {
    if (TextWidth)
        return TextWidth(AFont, AText);
    // Without a canvas: an average glyph of a 9-point face.
    return static_cast<int>(AText.size()) * 7;
}

void TZrReportGrid::Message(const std::string& AText) {
    if (OnMessage)
        OnMessage(AText);
    else
        URCWriteLog(AText);
}

// Runs in a fixed order: the display list first, because sizes and visible indexes count through
// it, then the report columns, the grid size and last the widths. Row and column selections are
// dropped, since their indexes may mean other cells afterwards.
void TZrReportGrid::Bind() {
    FThread.check();
    FRowSelections.clear();
    FColSelections.clear();
    FDisplayBands.clear();
    for (const auto& band : FBands)
        if (band->Visible && band->VisibleColumnCount() > 0)
            FDisplayBands.push_back(band.get());
    // Fixed bands move to the front and keep their order among themselves. With four bands of
    // which 1 and 3 are fixed, the tags are 0, -9999, 2, -9997 and the order becomes 1, 3, 0, 2.
    // The tags are all different, so an unstable sort is enough; the shift of 10000 must stay
    // larger than the number of bands.
    for (std::size_t p = 0; p < FDisplayBands.size(); ++p)
        FDisplayBands[p]->FSortTag = FDisplayBands[p]->Fixed ? static_cast<int>(p) - 10000 : static_cast<int>(p);
    std::sort(FDisplayBands.begin(), FDisplayBands.end(),
              [](const TZrGridBand* a, const TZrGridBand* b) { return a->FSortTag < b->FSortTag; });
    BindReportColumns();
    SizeGrid();
    // Fitting measures the cell texts, so it needs the bound columns and the row count from
    // SizeGrid. It only sets the columns' Width; SetGridColumnWidth then carries that into the
    // grid, whose columns SizeGrid has just resized.
    if (IsAutoFit)
        SetColumnFittableWidth();
    SetGridColumnWidth();
    // A filter chosen earlier survives a new binding: the handler is called again with the last
    // filter column.
    if (!FFilterString.empty() && OnFilter)
        OnFilter(FFilterColumn);
}

void TZrReportGrid::BindReportColumns() {
    // A column never keeps a report column of an earlier report, which may be
    // gone by now.
    for (const auto& band : FBands)
        for (const auto& c : band->FColumns)
            c->AttachData = nullptr;
    if (!FReport || !FReport->Active)
        return;
    auto bindOne = [](TZrGridColumn& AColumn, TPelmoReportColumn& AReportColumn) {
        // qdtStop marks a column whose type is not set yet; it takes the report's type, and with
        // it the alignment. Once taken, the type stays for later reports, because the column is no
        // longer qdtStop.
        if (AColumn.DataType() == qdtStop)
            AColumn.SetDataType(AReportColumn.DataType);
        AColumn.AttachData = &AReportColumn;
    };
    const int version = FReport->Header().Version;
    // From version 3 on, columns are matched by ColumnName, so their order and number may differ
    // from the report's. A column without a name, or with one the report lacks, stays unattached
    // and shows empty cells.
    if (version >= 3) {
        for (const auto& band : FBands)
            for (const auto& c : band->FColumns)
                if (!c->ColumnName.empty())
                    if (TPelmoReportColumn* rc = FReport->GetColumnByName(c->ColumnName))
                        bindOne(*c, *rc);
        return;
    }
    // Older reports are matched by position, hidden columns included, so the counts must agree: 5
    // report columns need 5 grid columns, or 6 with a leading sequence column. On a mismatch
    // nothing is attached. A report without records skips the test, and surplus report columns
    // then find no partner.
    int n = 0;
    for (const auto& band : FBands)
        n += band->ColumnCount();
    const bool seq = HasSeqNoColumn();
    const int reportColumns = static_cast<int>(FReport->Columns.size());
    if (FReport->RecCount() > 0 && n != reportColumns + (seq ? 1 : 0)) {
        Message(kColumnMismatch);
        return;
    }
    // The sequence column has no counterpart in the report, so when it leads, report column 0 goes
    // to grid column 1.
    for (int i = 0; i < reportColumns; ++i)
        if (TZrGridColumn* c = GetColumnByIndex(seq ? i + 1 : i))
            bindOne(*c, *FReport->Columns[static_cast<std::size_t>(i)]);
}

void TZrReportGrid::SizeGrid() {
    const int b = FirstDataRow();
    int fixed = 0, count = 0;
    for (const TZrGridBand* band : FDisplayBands) {
        count += band->VisibleColumnCount();
        if (band->Fixed)
            fixed += band->VisibleColumnCount();
    }
    int rows = 2;
    if (FReport) {
        const int rec = FReport->RecCount();
        // One caption row plus the records, or one spare row when there are none: 10 records give
        // 11 rows, 0 records give 2, and the band caption adds one more to either.
        rows = FReport->Active && rec > 0 ? rec + 1 : rec + 2;
    }
    if (ShowBandCaption)
        ++rows;
    if (count == 0)
        return;  // the platform grid keeps at least one column
    // At least one column and one row stay outside the fixed area. This also keeps the upper bound
    // of each clamp below from falling under its lower one, which std::clamp does not allow.
    FixedColCount = std::min(fixed, count - 1);
    FixedRowCount = std::min(b, rows - 1);
    ResizeCols(count, 64);
    ResizeRows(rows, DefaultRowHeight);
    // The cursor and scroll position are kept where they still fit and are otherwise moved to the
    // nearest cell outside the fixed area; the selection shrinks to the cursor's cell.
    Col = std::clamp(Col, FixedColCount, count - 1);
    Row = std::clamp(Row, FixedRowCount, rows - 1);
    LeftCol = std::clamp(LeftCol, FixedColCount, count - 1);
    TopRow = std::clamp(TopRow, FixedRowCount, rows - 1);
    Selection = {Col, Row, Col, Row};
}

void TZrReportGrid::SetGridColumnWidth() {
    for (const TZrGridBand* band : FDisplayBands)
        for (const auto& c : band->FColumns)
            if (c->Visible) {
                const int g = GetVisibleColumnIndex(c.get());
                if (g >= 0 && g < ColCount())
                    SetColWidth(g, c->Width);
            }
}

// --- look-ups ------------------------------------------------------------------

int TZrReportGrid::GetVisibleColumnIndex(const TZrGridColumn* AColumn) const {
    // Counts through FDisplayBands, so fixed bands come first and hidden columns are left out. A
    // column that is hidden, or whose band is not displayed, gives -1, as does any column before
    // the first Bind.
    int index = 0;
    for (const TZrGridBand* band : FDisplayBands)
        for (const auto& c : band->FColumns) {
            if (!c->Visible)
                continue;
            if (c.get() == AColumn)
                return index;
            ++index;
        }
    return -1;
}

TZrGridColumn* TZrReportGrid::GetVisibleColumnByIndex(int AIndex) const {
    int index = 0;
    for (const TZrGridBand* band : FDisplayBands)
        for (const auto& c : band->FColumns)
            if (c->Visible && index++ == AIndex)
                return c.get();
    return nullptr;
}

TZrGridBand* TZrReportGrid::GetVisibleBandByIndex(int AIndex) const {
    TZrGridColumn* c = GetVisibleColumnByIndex(AIndex);
    return c ? c->Band() : nullptr;
}

TZrGridColumn* TZrReportGrid::GetColumnByIndex(int AIndex) const {
    // Unlike the visible look-ups, this counts hidden columns and the sequence column too, in the
    // order the bands were added.
    int index = 0;
    for (const auto& band : FBands)
        for (const auto& c : band->FColumns)
            if (index++ == AIndex)
                return c.get();
    return nullptr;
}

int TZrReportGrid::GetColumnIndex(const TZrGridColumn* AColumn) const {
    int index = 0;
    for (const auto& band : FBands)
        for (const auto& c : band->FColumns) {
            // The sequence column is passed over without counting, so that the result can serve as
            // a report column index for sorting: with a sequence column in front, the grid's
            // second column gives 0.
            if (c->ColumnType() == wctSeqNo)
                continue;
            if (c.get() == AColumn)
                return index;
            ++index;
        }
    return 0;
}

TZrGridColumn* TZrReportGrid::GetColumnByName(std::string_view AName) const {
    for (const auto& band : FBands)
        for (const auto& c : band->FColumns)
            if (c->Caption == AName)
                return c.get();
    return nullptr;
}

bool TZrReportGrid::HasSeqNoColumn() const {
    const TZrGridColumn* c = GetColumnByIndex(0);
    return c && c->ColumnType() == wctSeqNo;
}

int TZrReportGrid::RowIndexToStdRowIndex(int ARow) const {
    const int b = FirstDataRow();
    if (!FReport || FReport->RowInfos.empty())
        return ARow;
    // Grid row to record and back to grid numbering: with b = 1, grid row 3 is entry 2, and if
    // that entry's Row is 7 the result is 8. A row outside the list falls back to the first data
    // row.
    const int k = ARow - b;
    if (k < 0 || k >= static_cast<int>(FReport->RowInfos.size()))
        return b;
    return b + FReport->RowInfos[static_cast<std::size_t>(k)].Row;
}

bool TZrReportGrid::IsBlankRow(int ARow) const {
    const int k = ARow - FirstDataRow();
    if (!IsUseRowInfo || !FReport || k < 0 || k >= static_cast<int>(FReport->RowInfos.size()))
        return false;
    // A row entry with a nonzero Flag stands for a blank row. Without IsUseRowInfo no row is
    // blank.
    return FReport->RowInfos[static_cast<std::size_t>(k)].Flag != 0;
}

// --- texts ---------------------------------------------------------------------

double TZrReportGrid::ValueToFloat(const TPelmoValue& AValue, TPelmoDataType AType, int) const {
    // A value that has no number, such as a text or a block too short, counts as 0.
    return PelmoNumber(AValue, AType).value_or(0);
}

std::string TZrReportGrid::GetValueText(const TZrGridColumn* AColumn, int ARow) const {
    if (!AColumn || !FReport)
        return {};
    try {
        int i = ARow - FirstDataRow();
        if (i < 0)
            return {};
        const bool seq = AColumn->ColumnType() == wctSeqNo;
        if (IsUseRowInfo) {
            if (FReport->RowInfos.empty() || i >= static_cast<int>(FReport->RowInfos.size()))
                return {};
            if (seq && FReport->RecCount() == 0)
                return {};
            // The sequence number counts positions in the grid, not records: if the first entry
            // points to record 7, its sequence cell shows "1" while the data cells read record 7.
            // A flagged row gets no number and goes on to the data look-up.
            const TPelmoRowInfo& info = FReport->RowInfos[static_cast<std::size_t>(i)];
            if (seq && info.Flag == 0)
                return std::to_string(i + 1);
            i = info.Row;
        } else if (seq) {
            return FReport->RecCount() == 0 ? std::string() : std::to_string(ShowBandCaption ? ARow - 1 : ARow);
        }
        const TPelmoReportColumn* rc = AColumn->AttachData;
        // The value list may be shorter than the grid, for instance for the spare row of an empty
        // report; such cells stay empty.
        if (!rc || i < 0 || i >= static_cast<int>(rc->DataValues.size()))
            return {};
        const TPelmoValue& v = rc->DataValues[static_cast<std::size_t>(i)];
        const TPelmoDataType type = AColumn->DataType();
        if (IsMissingValue(v, type))
            return {};
        const std::string& format = AColumn->DataFormat;
        switch (type) {
            case qdtBool:
                return PelmoRead<std::uint8_t>(v) != 0 ? "True" : "False";
            case qdtString:
            case qdtMemo:
                return PelmoText(v);
            case qdtByte:
                return PelmoIntegerText(v, type);
            case qdtSmallInt:
            case qdtWord:
            case qdtInteger:
            case qdtDWord:
            case qdtInt64:
                return format.empty() ? PelmoIntegerText(v, type)
                                      : core::format::FormatFloat(format, *PelmoNumber(v, type));
            case qdtFloat:
            case qdtDouble: {
                const double x = ValueToFloat(v, type, ARow);
                return format.empty() ? core::format::FloatToStr(x) : core::format::FormatFloat(format, x);
            }
            case qdtChar8Date:
                return core::format::FormatDateTime(format.empty() ? "YYYY-MM-DD" : format,
                                                    PelmoRead<std::uint16_t>(v));
            case qdtCustom: {
                const std::string text = PelmoText(v);
                // A custom value shows the part before the first semicolon, and only if at least
                // two bytes follow it: "abc;12" gives "abc", "abc;1" gives an empty text. Without
                // a semicolon the whole text is shown.
                const std::size_t semi = text.find(';');
                if (semi == std::string::npos)
                    return text;
                return text.size() - semi - 1 >= 2 ? text.substr(0, semi) : std::string();
            }
            default:
                return {};
        }
    } catch (const std::exception& e) {
        // A value or format that fails costs one empty cell and a log line; the exception does not
        // reach the caller.
        URCWriteLog(std::string("GetValueText: ") + e.what());
        return {};
    }
}

std::string TZrReportGrid::GetValueDisplayText(const TZrGridColumn* AColumn, int ARow) const {
    if (!AColumn || ARow > RowCount())
        return {};
    // Memo cells are kept empty on display. The test looks at the report column's type, so it
    // holds even when the grid column was given another one; GetMemoText delivers the content.
    if (AColumn->ColumnType() == wctData && AColumn->AttachData && AColumn->AttachData->DataType == qdtMemo)
        return {};
    return GetValueText(AColumn, ARow);
}

exportwriters::TExportValue TZrReportGrid::GetGridCellValue(const TZrGridColumn* AColumn, int ARow) const {
    if (!AColumn || !FReport)
        return {};
    int i = ARow - FirstDataRow();
    if (i < 0)
        return {};
    const bool seq = AColumn->ColumnType() == wctSeqNo;
    if (IsUseRowInfo) {
        if (seq && FReport->RowInfos.empty())
            return std::string("1");
        if (FReport->RowInfos.empty() || i >= static_cast<int>(FReport->RowInfos.size()))
            return {};
        const TPelmoRowInfo& info = FReport->RowInfos[static_cast<std::size_t>(i)];
        if (seq && info.Flag == 0)
            return std::to_string(i + 1);
        i = info.Row;
    } else if (seq) {
        return {};
    }
    const TPelmoReportColumn* rc = AColumn->AttachData;
    if (!rc || i < 0 || i >= static_cast<int>(rc->DataValues.size()))
        return {};
    const TPelmoValue& v = rc->DataValues[static_cast<std::size_t>(i)];
    const TPelmoDataType type = AColumn->DataType();
    // An empty text is exported as an empty string, while other missing values give the default
    // export value. This must stand before IsMissingValue, which reports an empty block as
    // missing.
    if ((type == qdtString || type == qdtMemo) && v.empty())
        return std::string();
    if (IsMissingValue(v, type))
        return {};
    switch (type) {
        case qdtBool:
            return std::string(PelmoRead<std::uint8_t>(v) != 0 ? "True" : "False");
        case qdtString:
        case qdtMemo:
            return PelmoText(v);
        case qdtWord:
            return PelmoIntegerText(v, type);
        case qdtByte:
        case qdtSmallInt:
        case qdtInteger:
        case qdtDWord:
        case qdtInt64:
            // Whole numbers and dates keep a type of their own in the export instead of becoming
            // text; DataFormat plays no part here, unlike in GetValueText.
            return static_cast<std::int64_t>(*PelmoNumber(v, type));
        case qdtFloat:
        case qdtDouble:
            return ValueToFloat(v, type, ARow);
        case qdtChar8Date:
            return exportwriters::TDateValue{*PelmoNumber(v, type)};
        default:
            return {};
    }
}

std::string TZrReportGrid::GetMemoText(const TZrGridColumn* AColumn, int ARow) const {
    if (!AColumn || !AColumn->AttachData || (AColumn->DataType() != qdtMemo && AColumn->DataType() != qdtMemoURL))
        return {};
    const int i = RowIndexToStdRowIndex(ARow) - FirstDataRow();
    const TPelmoValues& values = AColumn->AttachData->DataValues;
    if (i < 0 || i >= static_cast<int>(values.size()) || values[static_cast<std::size_t>(i)].empty())
        return {};
    return PelmoText(values[static_cast<std::size_t>(i)]);
}

std::string TZrReportGrid::GridToString() const {
    std::string out;
    auto visibleData = [](const TZrGridBand& ABand) {
        std::vector<const TZrGridColumn*> list;
        for (const auto& c : ABand.FColumns)
            if (c->Visible && c->ColumnType() != wctSeqNo)
                list.push_back(c.get());
        return list;
    };
    const bool any = !FBands.empty();
    if (ShowBandCaption) {
        for (const auto& band : FBands) {
            const auto cols = visibleData(*band);
            if (cols.empty())
                continue;
            out += band->Caption;
            // One tab for each visible column of the band keeps the next band's caption above its
            // own first column: a band with three columns gives its caption and three tabs.
            out.append(cols.size(), '\t');
        }
        if (any)
            out += "\r\n";
    }
    for (const auto& band : FBands)
        for (const TZrGridColumn* c : visibleData(*band))
            out += c->Caption + '\t';
    if (any)
        out += "\r\n";
    for (int r = FirstDataRow(); r < RowCount(); ++r) {
        std::string line;
        for (const auto& band : FBands)
            for (const TZrGridColumn* c : visibleData(*band))
                line += OneLineText(GetValueText(c, r)) + '\t';
        // A record whose cells are all empty leaves a line of nothing but tabs, which is dropped.
        bool blank = std::all_of(line.begin(), line.end(), [](char ch) { return ch == '\t'; });
        if (!blank)
            out += line + "\r\n";
    }
    return out;
}

// --- interaction ---------------------------------------------------------------

void TZrReportGrid::SortReport(int AReportColumn, bool ADescending) {
    if (FReport)
        FReport->QuickSort(AReportColumn, ADescending ? smDesc : smAsc);
}

void TZrReportGrid::SortReportBy(TZrGridColumn& AColumn, TZrColumnSortType AState) {
    // Only cstAsc sorts upwards; cstNone is treated as descending.
    SortReport(GetColumnIndex(&AColumn), AState != cstAsc);
}

TZrReportGrid::TCaptionClick TZrReportGrid::CaptionClick(int ACol) {
    FThread.check();
    TZrGridColumn* column = GetVisibleColumnByIndex(ACol);
    if (!column)
        return TCaptionClick::None;
    // In filter mode a text column opens the filter list instead of sorting, and the sort marks
    // stay as they are. The column is remembered because FilterChoice gets only the chosen text.
    if (FFilter && IsTextColumn(*column)) {
        FFilterColumn = column;
        return TCaptionClick::OpenFilter;
    }
    int running = 0;
    for (const auto& band : FBands)
        for (const auto& c : band->FColumns) {
            running += c->Visible ? 1 : 0;
            if (running != ACol + 1)
                c->ColumnSortType = cstNone;
        }
    // With one record or none there is nothing to order.
    if (!FReport || FReport->RecCount() <= 1 || !CanSort)
        return TCaptionClick::None;
    // The first click on an unsorted column sorts downwards, the second upwards, the third
    // downwards again.
    column->ColumnSortType = column->ColumnSortType == cstDesc ? cstAsc : cstDesc;
    SortReportBy(*column, column->ColumnSortType);
    // Called after the sort, so that the handler works on the new order.
    if (FFilter && OnFilter)
        OnFilter(column);
    return TCaptionClick::Sorted;
}

std::vector<std::string> TZrReportGrid::FilterValues(TZrGridColumn* AColumn) {
    FFilterColumn = AColumn;
    std::vector<std::string> list;
    auto has = [&](const std::string& AText) {
        // Values that differ only in the case of their letters count as one; the spelling met
        // first is the one listed.
        const std::string u = Upper(AText);
        return std::any_of(list.begin(), list.end(), [&](const std::string& s) { return Upper(s) == u; });
    };
    for (int r = FirstDataRow(); r < RowCount(); ++r) {
        std::string text = GetValueDisplayText(AColumn, r);
        // Empty cells share one entry, kBlankFilter, which FilterChoice turns back into the empty
        // text.
        if (text.empty())
            text = kBlankFilter;
        if (!has(text))
            list.push_back(std::move(text));
    }
    std::stable_sort(list.begin(), list.end(),
                     [](const std::string& a, const std::string& b) { return Upper(a) < Upper(b); });
    // Inserted after sorting so that "ALL" stands first whatever the values are.
    list.insert(list.begin(), "ALL");
    return list;
}

void TZrReportGrid::FilterChoice(const std::string& AText) {
    FThread.check();
    const std::string text = AText == kBlankFilter ? std::string() : AText;
    if (Upper(AText) == "ALL") {
        // "ALL" lifts the filter of the current column only; entries of other columns remain in
        // force.
        std::erase_if(FFilterString, [this](const TFilterEntry& e) { return e.Column == FFilterColumn; });
        if (OnFilter)
            OnFilter(FFilterColumn);
        return;
    }
    // Choosing a text already listed for this column changes nothing and does not call the
    // handler. Further texts add up, several for one column if need be.
    for (const TFilterEntry& e : FFilterString)
        if (e.Column == FFilterColumn && e.Text == text)
            return;
    FFilterString.push_back({text, FFilterColumn});
    if (OnFilter)
        OnFilter(FFilterColumn);
}

bool TZrReportGrid::SelectionClick(int ACol, int ARow, bool AShift, bool ACtrl, bool ALeft) {
    if (AShift || ACtrl) {
        // With Shift or Ctrl held, a click on a caption toggles the whole column, fixed columns
        // excepted, and a click on a data row toggles rows, but only in RowSelect mode.
        if (ARow < FirstDataRow()) {
            if (ACol >= FixedColCount)
                Toggle(FColSelections, ACol);
        } else if (RowSelect) {
            if (ACtrl && !AShift)
                Toggle(FRowSelections, ARow);
            else if (AShift)
                for (int r = Selection.Top; r <= Selection.Bottom; ++r)
                    Toggle(FRowSelections, r);
        }
        return true;
    }
    // A plain left click starts afresh; other buttons leave the marked rows and columns alone.
    if (ALeft)
        ClearSelections();
    return true;
}

bool TZrReportGrid::ClearSelections() {
    const bool had = !FRowSelections.empty() || !FColSelections.empty();
    FRowSelections.clear();
    FColSelections.clear();
    return had;
}

bool TZrReportGrid::IsCellSelected(int ACol, int ARow) const {
    // The rectangle test leaves out fixed cells, but a marked row or column counts along its full
    // length, fixed cells included.
    if (ACol >= FixedColCount && ARow >= FixedRowCount && ACol >= Selection.Left && ACol <= Selection.Right &&
        ARow >= Selection.Top && ARow <= Selection.Bottom)
        return true;
    return std::find(FColSelections.begin(), FColSelections.end(), ACol) != FColSelections.end() ||
           std::find(FRowSelections.begin(), FRowSelections.end(), ARow) != FRowSelections.end();
}

gfx::Color TZrReportGrid::DataCellBackground(int ACol, int ARow) const {
    // kInvalidColor stands for no interlaced colour: fixed columns and selected cells get it, so
    // striping does not cover the selection.
    if (!UseInterlacedColor || ACol < FixedColCount || IsCellSelected(ACol, ARow))
        return gfx::kInvalidColor;
    // The parity is that of the grid row, captions counted: row 1 takes InterlacedColorFirst, row
    // 2 InterlacedColorSecond.
    return ARow % 2 == 1 ? InterlacedColorFirst : InterlacedColorSecond;
}

void TZrReportGrid::ApplyDraggedWidth(int ACol, int AWidth) {
    // A width of 1 or less is not applied. The loop then copies the grid's widths back to all
    // visible columns, so that the next Bind keeps what the user dragged.
    if (AWidth > 1)
        SetColWidth(ACol, AWidth);
    for (int c = 0; c < ColCount(); ++c)
        if (TZrGridColumn* column = GetVisibleColumnByIndex(c))
            column->Width = ColWidth(c);
}

void TZrReportGrid::SetColumnFittableWidth() {
    for (int c = 0; c < ColCount(); ++c) {
        TZrGridColumn* column = GetVisibleColumnByIndex(c);
        if (!column)
            continue;
        const int caption = Measure(column->CaptionFont, column->Caption);
        const bool seq = column->ColumnType() == wctSeqNo, text = IsTextColumn(*column);
        int width = 0;
        if (seq) {
            // Room for five digits, whatever the number of rows.
            width = Measure(column->Font, "99999");
        } else {
            // Starts at 1 even with a band caption; a caption row there yields an empty text and
            // adds nothing to the width.
            for (int r = 1; r < RowCount(); ++r)
                width = std::max(width, Measure(column->Font, GetValueDisplayText(column, r)));
            if (!text)
                width = std::max(width, 80);
        }
        // Text columns get the width of this suffix as extra room beyond their widest value.
        if (text)
            width += Measure(column->Font, "(万股)");
        column->Width = std::max(width, caption);
        // Other data columns are at least 80 wide plus a margin of 25: a widest text of 50 under a
        // caption of 60 gives 105, a widest text of 100 gives 125.
        if (!seq && !text)
            column->Width = std::max(column->Width, 80) + 25;
    }
}

}  // namespace reportcentre
