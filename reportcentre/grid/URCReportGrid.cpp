/*
 * Adds loading, sorting, selection, mouse handling, column fitting and copying to the base report
 * grid, and fills a two-column detail grid from its current row. LoadData lays out an empty report
 * and hands over to a download callback; Bind then sorts, binds and selects the first data cell.
 * Grid rows count the caption rows, so FirstDataRow is subtracted before a report value is read.
 * Work leaves the grid through optional callbacks, and most of their exceptions are logged here.
 * The list of running threads is the state guarded by a lock.
 */
#include "reportcentre/grid/URCReportGrid.h"

#include <algorithm>
#include <exception>

#include "core/format/ZrFormat.h"
#include "core/url/ServerAddress.h"
#include "platform/text/Text.h"
#include "reportcentre/common/URCCommon.h"
#include "reportcentre/grid/PelmoValues.h"

namespace reportcentre {

using namespace screener::broker;

namespace {

bool Blank(std::string_view AText) { return platform::text::trimControlsAndBlanks(AText).empty(); }

}  // namespace

TZrURCReportGrid::TZrURCReportGrid() { UseInterlacedColor = true; }

TZrURCReportGrid::~TZrURCReportGrid() {
    // Set before the threads are stopped, so that a mouse event arriving from the stop callback
    // returns at once instead of using a half-destroyed grid.
    FDestroying = true;
    FWeak.invalidate();
    if (ThreadCount() > 0)
        StopGridThreads();
}

void TZrURCReportGrid::StopGridThreads() {
    TURCThreadList list;
    {
        // The list is copied under the lock and used after its release, so a thread may call
        // DeleteAThread while it is being stopped without a deadlock. The shared pointers in the
        // copy keep the threads alive meanwhile.
        std::lock_guard lock(FThreadListLock);
        list = FThreadList;
    }
    // A handler replaces the direct Stop calls altogether, so it has to stop the threads itself.
    // Neither path removes entries from FThreadList.
    if (OnStopGridThread) {
        try {
            OnStopGridThread(list);
        } catch (const std::exception& e) {
            URCWriteLog(std::string("OnStopGridThread: ") + e.what());
        }
    } else {
        for (const auto& t : list)
            t->Stop();
    }
}

void TZrURCReportGrid::AddAThread(std::shared_ptr<IURCGridThread> AThread) {
    std::lock_guard lock(FThreadListLock);
    FThreadList.push_back(std::move(AThread));
}

void TZrURCReportGrid::DeleteAThread(const IURCGridThread* AThread) {
    std::lock_guard lock(FThreadListLock);
    std::erase_if(FThreadList, [AThread](const auto& t) { return t.get() == AThread; });
}

std::size_t TZrURCReportGrid::ThreadCount() const {
    std::lock_guard lock(FThreadListLock);
    return FThreadList.size();
}

void TZrURCReportGrid::LoadData() {
    PrepareEmptyGrid();
    if (OnDownloadData)
        OnDownloadData(*this);
}

// Rebuilds the report's columns from the grid's, in band order, so the grid can show its captions
// before data arrives. The sequence number column has no report column: with it and three others,
// grid columns 1 to 3 match report columns 0 to 2.
void TZrURCReportGrid::PrepareEmptyGrid() {
    TPelmoReport* report = Report();
    if (!report)
        return;
    report->Columns.clear();
    report->ClearRowInfos();
    const bool seq = HasSeqNoColumn();
    for (int b = 0; b < BandCount(); ++b)
        for (int c = 0; c < Band(b).ColumnCount(); ++c) {
            TZrGridColumn& column = Band(b).Column(c);
            column.ColumnSortType = cstNone;
            if (seq && b == 0 && c == 0)
                continue;
            auto rc = std::make_unique<TPelmoReportColumn>();
            rc->DataType = column.DataType();
            report->Columns.push_back(std::move(rc));
        }
    report->Active = true;
    // Calls the base version on purpose: the override would also sort and move the selection.
    TZrReportGrid::Bind();
}

void TZrURCReportGrid::Bind() {
    if (TPelmoReport* report = Report(); report && SortColumnIndex != 0) {
        // The size of SortColumnIndex is a column number from 1, its sign the direction. The
        // report counts from 0 and lacks the sequence column, so -3 gives report column 1 with
        // that column present and 2 without it, with false as the direction.
        const int k = HasSeqNoColumn() ? 2 : 1;
        const int n = SortColumnIndex > 0 ? SortColumnIndex : -SortColumnIndex;
        SortReport(n - k, SortColumnIndex > 0);
    }
    TZrReportGrid::Bind();
    UpdateCaptionHeight();
    // Comes last because it reads the newly bound row and may fire OnZelmCodeChanged.
    SelectCell(FixedCols(), FirstDataRow());
}

// Sizes the caption row for the tallest wrapped caption, rounded up to whole rows: 45 pixels at a
// row height of 20 give 60. The height stays 0 when wrapping is off, no measuring callback is set
// or the row height is not positive.
void TZrURCReportGrid::UpdateCaptionHeight() {
    const int h = DefaultRowHeight;
    CaptionRowHeight = 0;
    if (!isHeaderWrap || !WrappedTextHeight || h <= 0)
        return;
    int tallest = 0;
    for (int c = 0; c < ColCount(); ++c)
        if (const TZrGridColumn* column = GetVisibleColumnByIndex(c))
            tallest = std::max(tallest, WrappedTextHeight(column->CaptionFont, column->Caption, ColWidth(c) - 2));
    CaptionRowHeight = tallest > h ? h * ((tallest + h - 1) / h) : h;
}

void TZrURCReportGrid::SelectCell(int ACol, int ARow) {
    // The column is clamped, with 0 for a grid without columns, but the row is taken as given. A
    // negative row is allowed and reads as an empty code in RefreshZelmCode.
    Col = std::clamp(ACol, 0, std::max(0, ColCount() - 1));
    Row = ARow;
    Selection = {Col, Row, Col, Row};
    RefreshZelmCode();
}

void TZrURCReportGrid::RefreshZelmCode() {
    const std::string code = Row < 0 ? std::string() : Values(1, Row);
    if (code == FCurrentZelmCode)
        return;
    // Stored before the callback, so a handler that selects a cell with the same code does not
    // fire the event again.
    FCurrentZelmCode = code;
    if (OnZelmCodeChanged)
        OnZelmCodeChanged(*this);
}

// Uses fixed formats whatever the column's own format is. A null pointer gives an empty text,
// while a missing number or date gives "-".
std::string TZrURCReportGrid::GetValueStrByColumnType(TPelmoDataType AType, const TPelmoValue* AValue) {
    if (!AValue)
        return {};
    const TPelmoValue& v = *AValue;
    switch (AType) {
        case qdtBool:
            return !v.empty() && v[0] != 0 ? "true" : "false";
        case qdtString:
        case qdtMemo:
        case qdtMemoURL:
        case qdtCustom:
            return PelmoText(v);
        case qdtByte:
        case qdtSmallInt:
        case qdtWord:
        case qdtInteger:
        case qdtDWord:
        case qdtInt64:
            return IsMissingValue(v, AType) ? "-" : PelmoIntegerText(v, AType);
        case qdtFloat:
        case qdtDouble:
            return IsMissingValue(v, AType) ? "-"
                                            : core::format::FormatFloat("###,###,###,##0.0000", *PelmoNumber(v, AType));
        case qdtChar8Date:
            return IsMissingValue(v, AType) ? "-"
                                            : core::format::FormatDateTime("yyyymmdd", PelmoRead<std::uint16_t>(v));
        default:
            return {};
    }
}

// Takes a row in the report's stored order, still counted with the caption rows; callers map a
// shown row with RowIndexToStdRowIndex first. The pointer refers into DataValues and lasts only
// until that list changes.
const TPelmoValue* TZrURCReportGrid::GetReportColumnObject(const TPelmoReportColumn* ACol, int ARowNo) const {
    const int i = ARowNo - FirstDataRow();
    if (!ACol || i < 0 || i >= static_cast<int>(ACol->DataValues.size()))
        return nullptr;
    return &ACol->DataValues[static_cast<std::size_t>(i)];
}

std::string TZrURCReportGrid::GetColumnValueStr(const TPelmoReportColumn* ACol, int ARowNo) const {
    const TPelmoValue* v = GetReportColumnObject(ACol, ARowNo);
    return v ? GetValueStrByColumnType(ACol->DataType, v) : std::string();
}

std::string TZrURCReportGrid::Values(int ACol, int ARow) const {
    const TPelmoReport* report = Report();
    // Caption rows lie outside the report.
    if (!report || ACol > static_cast<int>(report->Columns.size()) || ARow < FirstDataRow())
        return {};
    const TZrGridColumn* column = GetColumnByIndex(ACol);
    if (!column || !column->AttachData)
        return {};
    if (ARow - FirstDataRow() >= static_cast<int>(column->AttachData->DataValues.size()))
        return {};
    return GetColumnValueStr(column->AttachData, RowIndexToStdRowIndex(ARow));
}

// Here ACol counts the visible columns, unlike in Values, so the two differ once a column is
// hidden.
std::string TZrURCReportGrid::VisibleValues(int ACol, int ARow) const {
    const TZrGridColumn* column = GetVisibleColumnByIndex(ACol);
    if (!Report() || !column || !column->AttachData || ARow < FirstDataRow())
        return {};
    return GetColumnValueStr(column->AttachData, RowIndexToStdRowIndex(ARow));
}

const TPelmoValue* TZrURCReportGrid::Objects(int ACol, int ARow) const {
    const TZrGridColumn* column = Report() ? GetColumnByIndex(ACol) : nullptr;
    if (!column || !column->AttachData || ARow < FirstDataRow() ||
        ARow - FirstDataRow() >= static_cast<int>(column->AttachData->DataValues.size()))
        return nullptr;
    return GetReportColumnObject(column->AttachData, RowIndexToStdRowIndex(ARow));
}

// ACol is passed to the report unchanged and just the row is shifted. An exception is logged with
// the grid's coordinates and gives an empty text.
std::string TZrURCReportGrid::GetValueAsString(int ACol, int ARow) const {
    try {
        return Report() ? Report()->GetValueAsString(ACol, ARow - FirstDataRow()) : std::string();
    } catch (const std::exception& e) {
        URCWriteLog("GetValueAsString(" + std::to_string(ACol) + ", " + std::to_string(ARow) + "): " + e.what());
        return {};
    }
}

// No report and a failed conversion both give nullopt, so a caller can tell them from a real zero.
std::optional<double> TZrURCReportGrid::GetValueAsFloat(int ACol, int ARow) const {
    try {
        if (Report())
            return Report()->GetValueAsFloat(ACol, ARow - FirstDataRow());
    } catch (const std::exception& e) {
        URCWriteLog("GetValueAsFloat(" + std::to_string(ACol) + ", " + std::to_string(ARow) + "): " + e.what());
    }
    return std::nullopt;
}

std::optional<std::string> TZrURCReportGrid::WebAddressOf(std::string_view AText) {
    // The trimmed text is both tested and returned, so blanks around an address neither block it
    // nor reach the caller.
    const std::string_view address = platform::text::trimControlsAndBlanks(AText);
    if (!core::url::IsWebAddress(address))
        return std::nullopt;
    return std::string(address);
}

void TZrURCReportGrid::LeftPress(int ACol, int ARow) {
    FThread.check();
    if (FDestroying)
        return;
    try {
        // Done before the caption test, so a press on a fixed row refreshes the code too.
        RefreshZelmCode();
        if (ARow < FixedRows())
            return;
        TZrGridColumn* column = GetVisibleColumnByIndex(ACol);
        if (!column)
            return;
        // The column type is tested before the data type, so a link column is treated as a link
        // whatever data it holds.
        if (column->ColumnType() == wctURL) {
            const std::string text = GetValueDisplayText(column, ARow);
            // Only web addresses go to the desktop: a cell's text never
            // starts a program or opens a local file.
            const std::optional<std::string> url = WebAddressOf(text);
            if (url && OnOpenUrl)
                OnOpenUrl(*url);
            else if (!Blank(text))
                URCWriteLog("link not opened (not http or https): " + text);
        } else if (column->DataType() == qdtCustom) {
            if (OnCustomClick)
                OnCustomClick(VisibleValues(ACol, Row));
        } else if (column->DataType() == qdtMemoURL) {
            // Running threads are stopped even if the memo proves blank. Otherwise the popup is
            // shown first and loading starts after it.
            StopGridThreads();
            const std::string memo = GetMemoText(column, ARow);
            if (Blank(memo))
                return;
            if (OnShowMemoPopup)
                OnShowMemoPopup(ACol, ARow);
            if (OnLoadMemo)
                OnLoadMemo(*this, memo);
        }
    } catch (const std::exception& e) {
        URCWriteLog(std::string("TZrURCReportGrid.MouseDown: ") + e.what());
    }
}

void TZrURCReportGrid::MouseRelease(int ACol, const TURCMouseRelease& ARelease) {
    if (FDestroying)
        return;
    // This event is limited to the left button over a scrolling column, while OnMouseUp below gets
    // every release. Each has its own try block, so a failure in the first does not hold back the
    // second.
    if (OnURCMouseUp && ARelease.Button == mbLeft && ACol >= 0 && ACol >= FixedCols()) {
        try {
            OnURCMouseUp(*this, ARelease);
        } catch (const std::exception& e) {
            URCWriteLog(std::string("OnURCMouseUp: ") + e.what());
        }
    }
    if (OnMouseUp) {
        try {
            OnMouseUp(*this, ARelease);
        } catch (const std::exception& e) {
            URCWriteLog(std::string("OnMouseUp: ") + e.what());
        }
    }
}

std::string TZrURCReportGrid::CaptionHint(int ACol, int ARow) const {
    // Fitting to data ignores the caption's width, so a caption may be cut off and needs a hint.
    if (FitColumnType != fctFitData || ARow < 0 || ARow >= FirstDataRow())
        return {};
    const TZrGridColumn* column = GetVisibleColumnByIndex(ACol);
    return column ? column->Caption : std::string();
}

void TZrURCReportGrid::MouseWheel(int ADelta) {
    FThread.check();
    ClearSelections();
    // Without data rows the clamp's lower bound would exceed its upper one, which std::clamp does
    // not allow.
    if (RowCount() > FirstDataRow())
        Row = std::clamp(Row + ADelta, FirstDataRow(), RowCount() - 1);
    const bool edge = Row == RowCount() - 1 || Row == FirstDataRow();
    if (!edge)
        FIsScrollToBottom = false;
    // The flag still holds the state before this turn, so reaching an edge is reported once and
    // further turns there are silent. With data rows 1 to 9, going from 8 to 9 calls the handler,
    // another turn down does not, and going back to 6 calls it again.
    if (!FIsScrollToBottom && OnMouseWheel) {
        try {
            OnMouseWheel(*this);
        } catch (const std::exception& e) {
            URCWriteLog(std::string("OnMouseWheel: ") + e.what());
        }
    }
    if (edge)
        FIsScrollToBottom = true;
}

// Measures the texts of each visible column, then optionally stretches the columns over the client
// width. Every row is measured, so the cost grows with rows times columns.
void TZrURCReportGrid::SetColumnFittableWidth() {
    const int pad = Measure(gfx::Font{}, "        ");
    const int minW = MinColumnWidth, maxW = MaxColumnWidth;
    for (int c = 0; c < ColCount(); ++c) {
        TZrGridColumn* column = GetVisibleColumnByIndex(c);
        if (!column)
            continue;
        const bool seq = column->ColumnType() == wctSeqNo, text = column->DataType() == qdtString;
        // A wrapped caption can grow downwards, so the present width serves as the lower bound
        // instead of the measured text.
        const int caption = isHeaderWrap ? column->Width : Measure(column->CaptionFont, column->Caption) + 10;
        int data = 0;
        if (seq) {
            data = Measure(column->Font, "99999");
        } else {
            for (int r = 1; r < RowCount(); ++r)
                data = std::max(data, Measure(column->Font, GetValueDisplayText(column, r)));
            if (FitColumnType == fctNormal && !text)
                data = std::max(data, minW);
            if (text)
                data += Measure(column->Font, "Wg");
        }
        int width;
        if (FitColumnType == fctNormal) {
            // For an unwrapped number column with data 40, caption 52, minimum 50 and maximum 200,
            // data rises to 50, caption counts as 62, and the width becomes 62 + 10 = 72.
            width = std::min(std::max(data, caption), maxW);
            if (!seq && !text && !isHeaderWrap)
                width = std::max(width, minW) + 10;
        } else {
            width = std::min(data + (!seq && !text ? pad : 0), maxW);
        }
        column->Width = width;
    }
    if (!AutoWidth)
        return;
    std::vector<TZrGridColumn*> shown;
    long long total = 0;
    for (int c = 0; c < ColCount(); ++c)
        if (TZrGridColumn* column = GetVisibleColumnByIndex(c)) {
            shown.push_back(column);
            total += column->Width;
        }
    // The total is the divisor below, so a sum of zero must leave here.
    if (total == 0 || shown.empty())
        return;
    int used = 0;
    for (std::size_t i = 0; i + 1 < shown.size(); ++i) {
        // Widths are shared out in proportion, multiplied in 64 bits to avoid overflow. Division
        // rounds down, so the last column takes the remainder: three of 100 in a client width of
        // 400 become 133, 133 and 134.
        shown[i]->Width = static_cast<int>(shown[i]->Width * static_cast<long long>(ClientWidth) / total);
        used += shown[i]->Width;
    }
    shown.back()->Width = ClientWidth - used;
}

// A tab follows every value, the last included. Hidden columns and the sequence number are left
// out.
std::string TZrURCReportGrid::RowText(int ARow) const {
    std::string line;
    for (int b = 0; b < BandCount(); ++b)
        for (int c = 0; c < Band(b).ColumnCount(); ++c) {
            const TZrGridColumn& column = Band(b).Column(c);
            if (column.Visible && column.ColumnType() != wctSeqNo)
                line += OneLineText(GetValueText(&column, ARow)) + '\t';
        }
    return line;
}

std::string TZrURCReportGrid::DoDataCopy() const {
    // The caption lines as the whole grid's text has them.
    const std::string whole = GridToString();
    std::string out;
    // GridToString puts the band captions, when shown, on a line above the column captions, so one
    // or two lines are taken over.
    const int captionLines = BandCount() == 0 ? 0 : (ShowBandCaption ? 2 : 1);
    std::size_t pos = 0;
    for (int i = 0; i < captionLines; ++i) {
        const std::size_t end = whole.find("\r\n", pos);
        if (end == std::string::npos)
            break;
        out += whole.substr(pos, end + 2 - pos);
        pos = end + 2;
    }
    // Individually selected rows take precedence; otherwise the rows of the selection rectangle
    // are used. Its columns play no part, as whole rows are copied.
    std::vector<int> rows = RowSelections();
    if (rows.empty())
        for (int r = Selection.Top; r <= Selection.Bottom; ++r)
            rows.push_back(r);
    for (int r : rows) {
        out += RowText(r);
        if (BandCount() > 0)
            out += "\r\n";
    }
    return out;
}

// --- detail grid -----------------------------------------------------------------

void TZrURCDetailGrid::AddValue(const std::string& AName, const std::string& AValue, TZrGridColumn* AColumn) {
    // A single blank row is what ClearData leaves behind, so the first value replaces it instead
    // of following it.
    if (FRows.size() == 1 && FRows[0].Name.empty() && FRows[0].Value.empty()) {
        FRows[0] = {AName, AValue, AColumn};
        return;
    }
    FRows.push_back({AName, AValue, AColumn});
}

// Appends to the rows already there, so ClearData has to come first when another record is to be
// shown. The rows keep pointers to the main grid's columns, which must therefore outlive them.
void TZrURCDetailGrid::AddValues() {
    if (!MainGrid)
        return;
    for (int b = 0; b < MainGrid->BandCount(); ++b) {
        const TZrGridBand& band = MainGrid->Band(b);
        const bool bandRow = MainGrid->ShowBandCaption && !band.Caption.empty();
        // A null column marks a heading row, which ClickRow ignores.
        if (bandRow)
            AddValue(band.Caption, "", nullptr);
        for (int c = 0; c < band.ColumnCount(); ++c) {
            TZrGridColumn& column = band.Column(c);
            if (!column.Visible || column.ColumnType() == wctSeqNo)
                continue;
            AddValue((bandRow ? "    " : "") + column.Caption, MainGrid->GetValueDisplayText(&column, MainGrid->Row),
                     &column);
        }
    }
    // GridToString gives an empty text while Row is below 1, so this also enables copying.
    Row = 1;
}

TZrURCDetailGrid::TClick TZrURCDetailGrid::ClickRow(int ARow) const {
    if (!MainGrid || ARow < 0 || ARow >= static_cast<int>(FRows.size()) || !FRows[ARow].Column)
        return {};
    const TZrGridColumn* column = FRows[ARow].Column;
    // The content is read from the main grid's current row at the time of the click, not from the
    // stored text, so it follows the main grid if that has moved on.
    const int row = MainGrid->Row;
    if (column->ColumnType() == wctURL) {
        const std::string text = MainGrid->GetValueDisplayText(column, row);
        const std::optional<std::string> url = TZrURCReportGrid::WebAddressOf(text);
        if (!url)
            return {};
        return {TClick::Url, *url};
    }
    switch (column->DataType()) {
        case qdtMemo: {
            const std::string memo = MainGrid->GetMemoText(column, row);
            return Blank(memo) ? TClick{} : TClick{TClick::Memo, memo};
        }
        case qdtCustom:
            // VisibleValues expects a position among the visible columns, so the column is
            // converted back to one.
            return {TClick::Custom, MainGrid->VisibleValues(MainGrid->GetVisibleColumnIndex(column), row)};
        case qdtMemoURL: {
            const std::string memo = MainGrid->GetMemoText(column, row);
            // Unlike a plain memo, a blank one still reports MemoUrl, with empty text.
            return {TClick::MemoUrl, Blank(memo) ? std::string() : memo};
        }
        default:
            return {};
    }
}

// Column 1 holds the values. Rows without a main grid column qualify, while memo and custom values
// are excluded.
bool TZrURCDetailGrid::CanBeCurrent(int ACol, int ARow) const {
    if (ACol != 1 || ARow < 0 || ARow >= static_cast<int>(FRows.size()))
        return false;
    const TZrGridColumn* column = FRows[ARow].Column;
    if (!column)
        return true;
    const TPelmoDataType type = column->DataType();
    return type != qdtMemo && type != qdtMemoURL && type != qdtCustom;
}

bool TZrURCDetailGrid::HasEllipsis(int ACol, int ARow) const { return CanBeCurrent(ACol, ARow) && FRows[ARow].Column; }

void TZrURCDetailGrid::ClearData() {
    FRows.assign(1, TRow{});
    CalcGridSize();
}

// Both columns keep at least 30 pixels, with 3 set aside. At width 200 a first column of 80 leaves
// 117 for the second; at width 100 it would leave 17, so the second gets 30 and the first shrinks
// to 67. Below 30 nothing changes.
void TZrURCDetailGrid::CalcGridSize() {
    const int w = CaleClientWidth;
    if (w < 30)
        return;
    if (ColWidths[0] < 30)
        ColWidths[0] = 30;
    if (w - ColWidths[0] - 3 >= 30) {
        ColWidths[1] = w - ColWidths[0] - 3;
    } else {
        ColWidths[1] = 30;
        ColWidths[0] = std::max(w - 33, 30);
    }
}

std::string TZrURCDetailGrid::GridToString() const {
    if (Row < 1 || !MainGrid)
        return {};
    std::string out;
    for (const TRow& r : FRows) {
        out += r.Name + '\t';
        // Values are read anew through GetValueText, so the copied text can differ from the
        // display text stored in the row. Heading rows end after the tab.
        if (r.Column)
            out += MainGrid->GetValueText(r.Column, MainGrid->Row);
        out += "\r\n";
    }
    return out;
}

}  // namespace reportcentre
