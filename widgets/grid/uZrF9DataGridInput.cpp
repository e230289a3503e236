/*
 * Turns pointer positions and editor texts into changes of the current cell, the node values, the
 * sort order and the order and sizes of rows and columns. A press stores its point in FHit and
 * then starts a sizing or moving drag, recorded in FGridState, or focuses a cell. Focusing goes
 * through SelectCell, which updates the current column and node and may ask the view for an
 * editor. The release ends the drag or acts as the click. The hit tests read FHit and write
 * FCurrentColumn as they go, so click code has to run them before it uses that column.
 */
#include "widgets/grid/uZrF9DataGrid.h"

#include "core/format/ZrFormat.h"
#include "platform/algo/QuickSort.h"
#include "platform/text/Text.h"
#include "widgets/grid/GridAxes.h"

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <unordered_map>

// What the grid does for the user and its callers: the current cell, the
// editors and the values they carry, sorting, moving and sizing rows and
// columns, clicks and the pointer.

namespace widgets {

namespace {

std::string trimmed(const std::string& s) { return std::string(platform::text::trim(s)); }

std::string withoutCommas(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != ',')
            out += c;
    return out;
}

}  // namespace

// --- the current cell ----------------------------------------------------------------------

void TZrF9DataGrid::FocusCell(int ACol, int ARow) {
    FThread.check();
    if (ACol < 0 || ARow < 0 || ACol >= ColCount() || ARow >= RowCount())
        return;
    // SelectCell runs while Col and Row still hold the old cell, so handlers it calls see the old
    // position. A false answer leaves the current cell where it was.
    if (!SelectCell(ACol, ARow))
        return;
    FDraw.Col = ACol;
    FDraw.Row = ARow;
    // Keep the current cell on screen.
    if (ARow >= FDraw.FixedRowCount && ARow < FDraw.TopRow)
        SetTopRow(ARow);
    if (ACol >= FDraw.FixedColCount && ACol < FDraw.LeftCol)
        SetLeftCol(ACol);
    invalidateAll();
}

void TZrF9DataGrid::HitTestToDataInfo(int& AColumnIndex, int& ANodeIndex) const {
    const gfx::Point cell = MouseCoord(FHit.x, FHit.y);
    int c = cell.x, r = cell.y;
    // In a vertical grid the nodes run across and the data columns run down, so the two cell
    // indexes change places.
    if (IsVertical())
        std::swap(c, r);
    AColumnIndex = c;
    // Rows above the first node come out negative. With a data offset of 2, row 2 is node 0, row 1
    // gives -1 (the header), row 0 gives -2 and a miss gives -3.
    ANodeIndex = r < 0 ? -1 - FDataOffset : r - FDataOffset;
}

// --- moving rows and columns --------------------------------------------------------------

void TZrF9DataGrid::ColumnMoved(int AFromIndex, int AToIndex) { ExchangeColumn(AFromIndex, AToIndex); }

void TZrF9DataGrid::RowMoved(int AFromIndex, int AToIndex) {
    // The rows of a vertical grid are data columns, so a moved row is a column move there.
    if (IsVertical())
        MoveColumn(AFromIndex, AToIndex);
    else
        MoveNode(AFromIndex, AToIndex);
}

namespace {

// Where a current index goes when the entry at `from` moves to `to`.
int movedIndex(int cur, int from, int to) {
    if (cur == from)
        return to;
    // Moving forward, the entries behind the old place close the gap: from 1 to 3, index 2 becomes
    // 1, 3 becomes 2 and 4 stays.
    if (from < to && cur > from && cur <= to)
        return cur - 1;
    // Moving backward, the entries from the target on make room: from 3 to 1, index 1 becomes 2, 2
    // becomes 3 and 0 stays.
    if (from > to && cur >= to && cur < from)
        return cur + 1;
    return cur;
}

// Moves a column's width or a row's height from one index to another; false
// (nothing moved) for the same index or one outside the sizes.
bool moveSize(std::vector<int>& sizes, int from, int to) {
    const int n = int(sizes.size());
    if (from == to || from < 0 || to < 0 || from >= n || to >= n)
        return false;
    const int size = sizes[std::size_t(from)];
    // Erasing before inserting makes `to` the final index: moving 0 to 2 in {10, 20, 30, 40} gives
    // {20, 30, 10, 40}.
    sizes.erase(sizes.begin() + from);
    sizes.insert(sizes.begin() + to, size);
    return true;
}

}  // namespace

void TZrF9DataGrid::MoveGridColumn(int AFrom, int ATo) {
    if (!moveSize(FDraw.ColWidths, AFrom, ATo))
        return;
    // The same cell stays current and just changes its index, so Col is set directly instead of
    // through FocusCell, which would select again and ask for an editor.
    FDraw.Col = movedIndex(FDraw.Col, AFrom, ATo);
    ColumnMoved(AFrom, ATo);
    invalidateAll();
}

void TZrF9DataGrid::MoveGridRow(int AFrom, int ATo) {
    if (!moveSize(FDraw.RowHeights, AFrom, ATo))
        return;
    FDraw.Row = movedIndex(FDraw.Row, AFrom, ATo);
    RowMoved(AFrom, ATo);
    invalidateAll();
}

// --- the draw grid's own editor ----------------------------------------------------------

bool TZrF9DataGrid::CanEditShow() const { return FEditorMode && CanShowEditor(); }

bool TZrF9DataGrid::CanShowEditor() const {
    if (!(FOptions & go(goEditing)) || (FOptions & go(goRowSelect)))
        return false;
    // Fixed cells, such as the header, can't be edited.
    if (FDraw.Col < FDraw.FixedColCount || FDraw.Row < FDraw.FixedRowCount)
        return false;
    const TZrF9DataGridColumn* col = FColumns->GetColumn(IsVertical() ? FDraw.Row : FDraw.Col);
    // The other column kinds don't use this editor; SelectCell requests theirs.
    return col && col->Kind() == gctNormal;
}

void TZrF9DataGrid::ShowEditor() {
    FThread.check();
    if (!(FOptions & go(goEditing)))
        return;
    // The flag has to be set first because CanEditShow tests it; the else branch takes it back
    // when the current cell allows no editor.
    FEditorMode = true;
    if (CanEditShow())
        requestBaseEditor(FDraw.Col, FDraw.Row);
    else
        FEditorMode = false;
}

void TZrF9DataGrid::HideEditor() {
    if (!FEditorMode)
        return;
    FEditorMode = false;
    invalidateCell(FDraw.Col, FDraw.Row);
}

void TZrF9DataGrid::requestBaseEditor(int ACol, int ARow) {
    if (!onEditorRequest)
        return;
    TInplaceEditorRequest req;
    req.kind = gctNormal;
    // Kind gctNormal alone means "hide any editor" to the view; this flag is what makes it a
    // request to open one.
    req.baseEditor = true;
    req.col = ACol;
    req.row = ARow;
    CellToNC(ACol, ARow, req.column, req.node);
    req.text = GetEditText(ACol, ARow);
    // A cell with an empty rectangle has no place for an editor, so no request goes out for it.
    req.rect = CellRect(ACol, ARow);
    if (!req.rect.isEmpty())
        onEditorRequest(req);
}

std::string TZrF9DataGrid::GetEditText(int ACol, int ARow) {
    TZrF9DataGridColumn* col = nullptr;
    TZrF9DataGridNode* node = nullptr;
    CellToNC(ACol, ARow, col, node);
    if (FVisibleNodeList.empty() || FColumns->ColumnCount() == 0 || !col || !node)
        return {};
    // Values are kept under the column's slot (Tag), which is not its position in the column list.
    return node->GetValue(col->Tag());
}

void TZrF9DataGrid::SetEditText(int ACol, int ARow, const std::string& Value) {
    TZrF9DataGridColumn* col = nullptr;
    TZrF9DataGridNode* node = nullptr;
    CellToNC(ACol, ARow, col, node);
    if (FNodes->Count() == 0 || FColumns->ColumnCount() == 0 || !col || !node)
        return;
    node->SetValue(col->Tag(), Value);
}

// --- selection and editors ------------------------------------------------------------

bool TZrF9DataGrid::SelectCell(int ACol, int ARow) {
    // Without columns there is nothing to make current or to edit, but the cell may still be
    // selected.
    if (FColumns->ColumnCount() == 0)
        return true;
    // A default request has kind gctNormal and baseEditor false: it closes whatever editor is open
    // before the current column and node change.
    if (onEditorRequest)
        onEditorRequest(TInplaceEditorRequest{});
    FCurrentColumn = FColumns->GetColumn(IsVertical() ? ARow : ACol);
    const int ni = (IsVertical() ? ACol : ARow) - FDataOffset;
    TZrF9DataGridNode* node = GetVisibleNode(ni);
    // A cell without a node keeps the former current node, and selecting another column of the
    // same node fires no event.
    if (node && node != FCurrentNode) {
        TZrF9DataGridNode* old = FCurrentNode;
        // Set before the event, so a handler that reads CurrentNode already gets the new node; the
        // old one is passed to it.
        FCurrentNode = node;
        if (OnGridFocusedNodeChange)
            OnGridFocusedNodeChange(this, old, node);
    }
    // While updates are locked the selection still changes, but no editor opens.
    if (!FIsLockUpdate && FCurrentColumn && onEditorRequest) {
        const TZrF9DataGridColumnType kind = FCurrentColumn->Kind();
        // A plain column opens its editor on selection just when goEditing and goAlwaysShowEditor
        // are both set, goRowSelect is not, and the cell is not fixed.
        if (kind == gctNormal && (FOptions & go(goEditing)) && (FOptions & go(goAlwaysShowEditor)) &&
            !(FOptions & go(goRowSelect)) && ACol >= FDraw.FixedColCount && ARow >= FDraw.FixedRowCount) {
            FEditorMode = true;
            requestBaseEditor(ACol, ARow);
        } else if (kind != gctNormal && kind != gctSerNo && kind != gctCheckBox && kind != gctURL) {
            if (kind != gctMemo)
                FEditorMode = false;
            TInplaceEditorRequest req;
            req.kind = kind;
            req.column = FCurrentColumn;
            req.node = node;
            // The cell may have no node, and the editor then starts empty.
            req.text = node ? node->GetValue(FCurrentColumn->Tag()) : std::string();
            req.rect = CellRect(ACol, ARow);
            if (kind == gctMemo) {
                // The memo opens below its cell with a size of its own, 250 by 200: a cell {10,
                // 20, 90, 44} gives {10, 44, 260, 244}.
                req.rect = {req.rect.left, req.rect.bottom, req.rect.left + 250, req.rect.bottom + 200};
                req.readOnly = !(FOptions & go(goEditing));
            } else if (kind == gctCombo) {
                // The combo keeps the cell's top and width but reaches 100 further down, so a cell
                // 24 high gives a rectangle 124 high.
                req.rect.bottom += 100;
            }
            if (!req.rect.isEmpty())
                onEditorRequest(req);
        }
    }
    // The base class accepts every cell; an override that answers false keeps FocusCell from
    // moving.
    return true;
}

void TZrF9DataGrid::EditorDone(TZrF9DataGridNode* node, TZrF9DataGridColumn* column, const std::string& text) {
    // An owner that stores the values itself is asked first; when it takes the text, the node is
    // not written.
    if (onEditorDone && onEditorDone(node, column, text))
        return;
    // The editor's node may have been removed meanwhile: only a node still
    // shown takes the value.
    if (!node || !column || FColumns->IndexOf(column) < 0 || node->_Index() < 0)
        return;
    node->SetValue(column->Tag(), text);
}

std::string TZrF9DataGrid::NumberEditShown(const std::string& cellText, const std::string& formatString) {
    // Text that can't be read as a number counts as 0.
    const double v = platform::text::parseGroupedDecimal(cellText).value_or(0);
    // The editor shows the number without grouping: the format "#,##0.00" is used as "###0.00".
    // NumberEditStored applies the format with its commas, so the grouping returns when the value
    // is stored.
    const std::string fmt = withoutCommas(formatString);
    return fmt.empty() ? core::format::FloatToStr(v) : core::format::FormatFloat(fmt, v);
}

std::string TZrF9DataGrid::NumberEditStored(const std::string& editorText, const std::string& formatString) {
    const double v = platform::text::parseGroupedDecimal(editorText).value_or(0);
    return formatString.empty() ? core::format::FloatToStr(v) : core::format::FormatFloat(formatString, v);
}

int TZrF9DataGrid::SpinEditValue(const std::string& cellText, int minValue) {
    const std::string s = trimmed(cellText);
    if (s.empty())
        return minValue;
    // strtol sets errno on overflow but doesn't clear it on success, so an old ERANGE would spoil
    // a good value.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    // The whole text has to be a number, so "12abc" gives minValue. The explicit 32-bit limits
    // matter where long is 64 bits wide and strtol itself reports no overflow.
    if (end != s.c_str() + s.size() || errno == ERANGE || v < INT32_MIN || v > INT32_MAX)
        return minValue;
    return int(v);
}

int TZrF9DataGrid::ComboIndex(const std::vector<std::string>& items, const std::string& text) {
    // The match is exact, including case; of equal items the first wins, and -1 means the text is
    // not in the list.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] == text)
            return int(i);
    return -1;
}

bool TZrF9DataGrid::IsWebLink(const std::string& text) {
    const std::string s = platform::text::asciiLower(trimmed(text));
    for (const char* scheme : {"http://", "https://"}) {
        const std::string p = scheme;
        if (s.size() > p.size() && s.compare(0, p.size(), p) == 0)
            return true;
    }
    return false;
}

// --- sorting -----------------------------------------------------------------------------

int TZrF9DataGrid::CompareNodes(TZrF9DataGridNode* a, TZrF9DataGridNode* b) {
    // FSortColumn has to be set here; DoSortColumn returns early without one.
    const TZrF9DataGridSortType sort = FSortColumn->Sort;
    if (a->Sortable && b->Sortable) {
        if (OnCompare) {
            int result = 0;
            // The handler's result is used as it is, so the handler has to apply the direction in
            // `sort` itself: positive puts `a` first.
            OnCompare(this, FSortColumn, a, b, sort, result);
            return result;
        }
        const int t = FSortColumn->Tag();
        const int cmp = platform::text::asciiCompareNoCase(a->GetValue(t), b->GetValue(t));
        // Ascending turns the sign because positive means "first": "apple" against "Pear" compares
        // negative, and the negated value puts "apple" first.
        if (sort == dgsAsc)
            return -cmp;
        if (sort == dgsDesc)
            return cmp;
        return 0;
    }
    // Nodes that aren't sortable go behind the sortable ones in both directions and are equal
    // among themselves.
    if (sort == dgsAsc || sort == dgsDesc) {
        if (a->Sortable)
            return 1;
        if (b->Sortable)
            return -1;
    }
    return 0;
}

void TZrF9DataGrid::QuickSortNodes(std::vector<TZrF9DataGridNode*>& list, int L, int R) {
    // CompareNodes answers positive when its first node goes first.
    platform::quickSortRange(
        L, R, [&](int I, int P) { return -CompareNodes(list[std::size_t(I)], list[std::size_t(P)]); },
        [&](int I, int J) { std::swap(list[std::size_t(I)], list[std::size_t(J)]); });
}

void TZrF9DataGrid::sortTree(std::vector<std::unique_ptr<TZrF9DataGridNode>>& list) {
    if (list.size() > 1) {
        // Sort plain pointers (a throwing compare handler leaves the list as
        // it was), then move the owners into that order.
        std::vector<TZrF9DataGridNode*> raw;
        // Remembers where each node's owner sits, to find it again once the plain pointers have
        // been reordered.
        std::unordered_map<const TZrF9DataGridNode*, std::size_t> position;
        raw.reserve(list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            raw.push_back(list[i].get());
            position.emplace(list[i].get(), i);
        }
        QuickSortNodes(raw, 0, int(raw.size()) - 1);
        std::vector<std::unique_ptr<TZrF9DataGridNode>> sorted;
        // With the room reserved up front, no push_back below has to allocate, so the move of the
        // owners can't stop halfway and lose nodes.
        sorted.reserve(list.size());
        for (TZrF9DataGridNode* n : raw)
            sorted.push_back(std::move(list[position.at(n)]));
        list.swap(sorted);
    }
    // Children are sorted among their own siblings and stay under their parent. This also runs for
    // a list of one node, whose children may still need sorting.
    for (auto& n : list)
        sortTree(n->FSubNodes);
}

void TZrF9DataGrid::DoSortColumn() {
    FThread.check();
    if (!IsAutoSorted || !FSortColumn)
        return;
    if (IsTreeStyle()) {
        if (FNodes->Count() == 0)
            return;
        // A tree sorts the owning lists themselves, and the visible list is then built again from
        // them. The flat case below reorders just the visible list and leaves the order in Nodes()
        // alone.
        sortTree(FNodes->FList);
        FIsPrepared = false;
        PrepareVisibleNodes();
    } else if (!FVisibleNodeList.empty()) {
        QuickSortNodes(FVisibleNodeList, 0, int(FVisibleNodeList.size()) - 1);
        // This has to come before SyncCurrentRow, which asks the current node for its index:
        // positions remembered from before the sort no longer hold.
        visibleListChanged();
    }
    SyncCurrentRow();
    invalidateAll();
}

void TZrF9DataGrid::SyncCurrentRow() {
    // In a vertical grid the nodes are grid columns, so sorting them doesn't move the current row.
    if (IsVertical() || !FCurrentNode)
        return;
    const int i = FCurrentNode->_Index();
    // The current node keeps the selection and its row follows it: index 4 with a data offset of 1
    // gives row 5. Setting Row directly fires no focus event and opens no editor.
    if (i >= 0)
        FDraw.Row = i + FDataOffset;
}

void TZrF9DataGrid::BeforeColumnSort() {
    // The hook depends on the last pointer position, so a sort started from code while that
    // position is off the header skips it.
    if (IsHitOnHeader())
        DoBeforeColumnSort();
}

void TZrF9DataGrid::DoColumnHeaderClick() {
    if (OnColumnHeaderClick)
        OnColumnHeaderClick(this, FCurrentColumn);
}

void TZrF9DataGrid::DoColumnHeaderDblClick() {
    if (OnColumnHeaderDblClick)
        OnColumnHeaderDblClick(this, FCurrentColumn);
}

void TZrF9DataGrid::DoNodeDataClick() {
    if (FCurrentColumn && FCurrentNode) {
        const int t = FCurrentColumn->Tag();
        if (FCurrentColumn->Kind() == gctCheckBox) {
            // Any text other than "True" in whatever case, the empty one included, counts as
            // unchecked and becomes "True".
            FCurrentNode->SetValue(
                t, platform::text::asciiEqualNoCase(FCurrentNode->GetValue(t), "True") ? "False" : "True");
        } else if (FCurrentColumn->Kind() == gctURL) {
            const std::string text = FCurrentNode->GetValue(t);
            if (!trimmed(text).empty() && onOpenLink)
                onOpenLink(text);
        }
    }
    // Fired after a check box has toggled, so the handler reads the new value. The column or node
    // passed may be null.
    if (OnNodeDataClick)
        OnNodeDataClick(this, FCurrentColumn, FCurrentNode);
}

void TZrF9DataGrid::DoNodeDataDblClick() {
    if (OnNodeDataDblClick)
        OnNodeDataDblClick(this, FCurrentColumn, FCurrentNode);
}

// --- pointer -------------------------------------------------------------------------------

int TZrF9DataGrid::HitTestNodeIndex() {
    int c = -1, n = -1;
    HitTestToDataInfo(c, n);
    // A side effect the click code relies on: the column under the pointer becomes current.
    // IsHitOnData, and IsHitOnHeader while a header is shown, do this even when they answer false.
    FCurrentColumn = FColumns->GetColumn(c);
    return n;
}

bool TZrF9DataGrid::IsHitOnHeader() { return IsShowHeader() && HitTestNodeIndex() == -1; }

bool TZrF9DataGrid::IsHitOnData() { return HitTestNodeIndex() >= 0; }

bool TZrF9DataGrid::IsHitOnCellEdge() const {
    const gfx::Point cell = MouseCoord(FHit.x, FHit.y);
    // The edge is a band of Margin pixels inside the cell: with a margin of 3, a cell {0, 0, 100,
    // 24} leaves {3, 3, 97, 21}, and x = 98 is on the edge. MouseUp uses this to ignore header
    // clicks near a border.
    const gfx::Rect r = CellRect(cell.x, cell.y).inflate(-Margin, -Margin);
    return !r.contains(FHit);
}

bool TZrF9DataGrid::IsHitOnExpandMark() const {
    if (!FCurrentNode)
        return false;
    const gfx::Point cell = MouseCoord(FHit.x, FHit.y);
    // The expand mark is looked for in the first grid column alone.
    if (cell.x != 0)
        return false;
    const gfx::Rect r = CellRect(cell.x, cell.y);
    // The level comes from the current node but the cell from the pointer, so the clicked row's
    // node has to be current already. With level 2, indent 17, margin 3 and a cell at 0, the mark
    // takes x from 37 to 57.
    const int x0 = FCurrentNode->Level() * FIndent + r.left + Margin;
    return FHit.x >= x0 && FHit.x <= x0 + 20 && FHit.y >= r.top + Margin && FHit.y < r.bottom - Margin;
}

bool TZrF9DataGrid::IsOverLink(int x, int y) const {
    // Tests the given point and leaves FHit alone, so hovering doesn't disturb the position of the
    // last click.
    const gfx::Point cell = MouseCoord(x, y);
    TZrF9DataGridColumn* col = nullptr;
    TZrF9DataGridNode* node = nullptr;
    CellToNC(cell.x, cell.y, col, node);
    if (cell.x < 0 || !col || !node)
        return false;
    // The owner's yes counts even for a cell without text; a URL column needs some.
    if (isLinkCell && isLinkCell(col, node))
        return true;
    if (col->Kind() != gctURL)
        return false;
    return !trimmed(node->GetValue(col->Tag())).empty();
}

bool TZrF9DataGrid::CalcSizingState(int x, int y) {
    const bool colSizing = FOptions & go(goColSizing);
    const bool rowSizing = FOptions & go(goRowSizing);
    if (!colSizing && !rowSizing)
        return false;
    const int lw = FGridLineWidth;
    const int zone = std::max(lw, 7);
    const int before = lw >= 7 ? 0 : (7 - lw) / 2;
    auto scan = [&](const std::vector<int>& sizes, int fixed, int first, int pos, int limit) -> bool {
        const int fixedExtent = axisExtent(sizes, 0, fixed, lw);
        int at = 0;
        auto test = [&](int i) {
            const int s = sizes[std::size_t(i)];
            // Hidden entries (-1) take no room and have no line to grab.
            if (s < 0)
                return false;
            const int line = at + s;
            at += s + lw;
            const int start = line - before;
            if (pos >= start && pos < start + zone && line <= limit) {
                FDraw.SizingIndex = i;
                FDraw.SizingPos = line;
                // Keeps the line from jumping to the pointer: a press at 98 on a line at 100
                // stores 2, and dragging to 150 puts the line at 152.
                FDraw.SizingOfs = line - pos;
                return true;
            }
            return false;
        };
        if (pos < fixedExtent) {
            for (int i = 0; i < int(sizes.size()); ++i) {
                // Entries between the fixed ones and the first one shown are scrolled away and
                // take no room on screen.
                if (i >= fixed && i < first)
                    continue;
                if (test(i))
                    return true;
            }
            return false;
        }
        // Past the fixed part, the walk starts with the first scrolled-in entry right behind it
        // and stops beyond the client area.
        at = fixedExtent;
        for (int i = first; i < int(sizes.size()) && at <= limit; ++i)
            if (test(i))
                return true;
        return false;
    };
    if (colSizing) {
        // Columns are sized by their lines in the fixed rows; further down a press belongs to the
        // cells.
        if (y >= axisExtent(FDraw.RowHeights, 0, FDraw.FixedRowCount, lw))
            return false;
        if (scan(FDraw.ColWidths, FDraw.FixedColCount, FDraw.LeftCol, x, FClientWidth)) {
            FGridState = gsColSizing;
            return true;
        }
        return false;
    }
    if (x >= axisExtent(FDraw.ColWidths, 0, FDraw.FixedColCount, lw))
        return false;
    if (scan(FDraw.RowHeights, FDraw.FixedRowCount, FDraw.TopRow, y, FClientHeight)) {
        FGridState = gsRowSizing;
        return true;
    }
    return false;
}

void TZrF9DataGrid::AdjustLastColumnWidth() {
    int sum = -1;
    for (int i = ColCount() - 1; i >= 0; --i) {
        const int w = ColWidth(i);
        if (w < 0)
            continue;
        sum += w + FGridLineWidth;
        if (sum == FClientWidth) {
            int last = ColCount() - 1;
            // Hidden columns at the end are passed over, since widening one would bring it back.
            while (last >= 0 && ColWidth(last) < 0)
                --last;
            if (last >= 0)
                SetColWidth(last, ColWidth(last) + 1);
            return;
        }
        if (sum > FClientWidth)
            return;
    }
}

void TZrF9DataGrid::MouseDown(int x, int y, bool left) {
    FThread.check();
    FHit = {x, y};
    // Sizing is tried first because the grab zone reaches into the neighbouring cells, where the
    // press would otherwise move a column or focus a cell.
    if (left && CalcSizingState(x, y)) {
        if (onSizingLine)
            onSizingLine(FDraw.SizingPos, FGridState == gsColSizing);
        return;
    }
    const gfx::Point cell = MouseCoord(x, y);
    if (left && cell.x >= 0) {
        // Grabbing a header cell moves its column, a fixed cell of a data
        // row its row, when the options allow.
        if ((FOptions & go(goColMoving)) && cell.y < FDraw.FixedRowCount && cell.x >= FDraw.FixedColCount) {
            FGridState = gsColMoving;
            // Equal indexes mean "not moved yet": no mark is drawn until the target changes.
            FMoveIndex = FMovePos = cell.x;
            return;
        }
        if ((FOptions & go(goRowMoving)) && cell.x < FDraw.FixedColCount && cell.y >= FDraw.FixedRowCount) {
            FGridState = gsRowMoving;
            FMoveIndex = FMovePos = cell.y;
            return;
        }
    }
    // Any button focuses a data cell. Fixed cells are left to MouseUp.
    if (cell.x >= FDraw.FixedColCount && cell.y >= FDraw.FixedRowCount)
        FocusCell(cell.x, cell.y);
}

int TZrF9DataGrid::moveTarget(int x, int y) const {
    const bool cols = FGridState == gsColMoving;
    const std::vector<int>& sizes = cols ? FDraw.ColWidths : FDraw.RowHeights;
    const int fixed = cols ? FDraw.FixedColCount : FDraw.FixedRowCount;
    const int pos = cols ? x : y;
    int i = axisIndexAt(sizes, fixed, cols ? FDraw.LeftCol : FDraw.TopRow, std::max(pos, 0), FGridLineWidth);
    // No entry was hit: before the start the first movable one is the target, past the end the
    // last one.
    if (i < 0)
        i = pos < 0 ? fixed : int(sizes.size()) - 1;
    // Fixed entries can't be a target. The inner max keeps the upper bound from falling below the
    // lower one when nothing but fixed entries exist, which std::clamp requires.
    return std::clamp(i, fixed, std::max(int(sizes.size()) - 1, fixed));
}

namespace {

// The line that shows where a moved column (row) lands: the leading edge of
// the target, or its trailing edge when moving forward.
int moveMarkPos(const gfx::Rect& target, bool cols, bool forward) {
    // A target without a rectangle on screen has no place for a mark; callers draw nothing for -1.
    if (target.isEmpty())
        return -1;
    if (cols)
        return forward ? target.right : target.left;
    return forward ? target.bottom : target.top;
}

}  // namespace

void TZrF9DataGrid::MouseMove(int x, int y) {
    FThread.check();
    if (FGridState == gsNormal)
        return;
    if (FGridState == gsColMoving || FGridState == gsRowMoving) {
        const bool cols = FGridState == gsColMoving;
        const int to = moveTarget(x, y);
        // Marking the same place again would take the line away, since a second XOR restores the
        // pixels.
        if (to == FMovePos)
            return;
        // Serves both to draw and to erase, so both calls must arrive at the same position. The
        // starting place has no mark.
        auto mark = [&](int at) {
            const int p = moveMarkPos(cols ? CellRect(at, 0) : CellRect(0, at), cols, at > FMoveIndex);
            if (p >= 0 && at != FMoveIndex && onSizingLine)
                onSizingLine(p, cols);
        };
        mark(FMovePos);  // away with the old mark
        FMovePos = to;
        mark(FMovePos);
        return;
    }
    const bool vertical = FGridState == gsColSizing;
    // The old line has to go before SizingPos changes, because the same position is needed to
    // erase it.
    if (onSizingLine)
        onSizingLine(FDraw.SizingPos, vertical);
    FDraw.SizingPos = (vertical ? x : y) + FDraw.SizingOfs;
    if (onSizingLine)
        onSizingLine(FDraw.SizingPos, vertical);
}

void TZrF9DataGrid::MouseUp(int x, int y, bool left) {
    FThread.check();
    FHit = {x, y};
    if (FGridState == gsColMoving || FGridState == gsRowMoving) {
        // The draw grid ends the move; the click goes on as usual.
        const bool cols = FGridState == gsColMoving;
        const int to = moveTarget(x, y);
        // The release may come at a point no move reported; this brings FMovePos and the mark up
        // to date first.
        if (to != FMovePos)
            MouseMove(x, y);
        // Takes the last mark away while the sizes are still the old ones, as its position is
        // worked out from them.
        if (FMovePos != FMoveIndex && onSizingLine) {
            const int p =
                moveMarkPos(cols ? CellRect(FMovePos, 0) : CellRect(0, FMovePos), cols, FMovePos > FMoveIndex);
            if (p >= 0)
                onSizingLine(p, cols);
        }
        FGridState = gsNormal;
        if (FMovePos != FMoveIndex) {
            if (cols)
                MoveGridColumn(FMoveIndex, FMovePos);
            else
                MoveGridRow(FMoveIndex, FMovePos);
        }
        FMoveIndex = FMovePos = -1;
    } else if (FGridState != gsNormal) {
        const bool colDrag = FGridState == gsColSizing;
        FGridState = gsNormal;
        if (onSizingLine)
            onSizingLine(FDraw.SizingPos, colDrag);
        const std::vector<int>& sizes = colDrag ? FDraw.ColWidths : FDraw.RowHeights;
        const int fixed = colDrag ? FDraw.FixedColCount : FDraw.FixedRowCount;
        const int first = colDrag ? FDraw.LeftCol : FDraw.TopRow;
        // Finds the leading edge of the sized entry on screen. With one fixed column of 30, lines
        // of 1, LeftCol 3 and columns of 80, column 4 starts at 31 + 81 = 112, so a line dropped
        // at 200 makes it 88 wide.
        int start = 0;
        if (FDraw.SizingIndex < fixed)
            start = axisExtent(sizes, 0, FDraw.SizingIndex, FGridLineWidth);
        else
            start = axisExtent(sizes, 0, fixed, FGridLineWidth) +
                    axisExtent(sizes, first, FDraw.SizingIndex, FGridLineWidth);
        const int size = FDraw.SizingPos - start;
        if (colDrag) {
            // A drop at or before the cell's own start changes nothing; it can't hide the column.
            if (size > 1) {
                SetColWidth(FDraw.SizingIndex, size);
                AdjustLastColumnWidth();
            }
        } else {
            if (size > 1)
                SetRowHeight(FDraw.SizingIndex, size);
            if (OnColumnSizeChanged)
                OnColumnSizeChanged(this);
        }
        return;
    }
    if (!left)
        return;
    if (IsHitOnHeader()) {
        if (IsHitOnCellEdge())
            return;
        if (IsAutoSorted) {
            TZrF9DataGridColumn* col = FCurrentColumn;
            if (col && col->CanSort()) {
                // The column has to be set before DoSortColumn, which reads FSortColumn; the two
                // hooks stand on either side of the sort.
                SetSortColumn(col);
                BeforeColumnSort();
                DoSortColumn();
                AfterColumnSort();
            }
        } else {
            DoColumnHeaderClick();
        }
        return;
    }
    if (IsHitOnData()) {
        const gfx::Point cell = MouseCoord(x, y);
        if (!IsVertical() && cell.x >= 0 && cell.x < FDraw.FixedColCount) {
            // Looked up before FocusCell, which makes the column at LeftCol current. A check box
            // in a fixed column is then made current again so the click toggles it; other fixed
            // cells act as a click on the LeftCol column.
            TZrF9DataGridColumn* hit = FColumns->GetColumn(cell.x);
            FocusCell(FDraw.LeftCol, cell.y);
            if (hit && hit->Kind() == gctCheckBox)
                FCurrentColumn = hit;
        }
        if (IsTreeStyle() && FCurrentNode && FCurrentNode->SubNodeCount() > 0 && IsHitOnExpandMark()) {
            // A click on the mark folds or unfolds the node and is not reported as a data click.
            // The visible list is rebuilt at once because the rows shown have changed.
            FCurrentNode->Expanded = !FCurrentNode->Expanded;
            FIsPrepared = false;
            PrepareVisibleNodes();
            invalidateAll();
        } else {
            DoNodeDataClick();
        }
    }
}

void TZrF9DataGrid::Click() {
    if (IsAutoSorted && IsHitOnHeader())
        DoColumnHeaderClick();
}

void TZrF9DataGrid::DblClick() {
    FThread.check();
    // No point is passed in: the hit tests use the one FHit kept from the last press or release.
    if (IsHitOnHeader()) {
        if (OnColumnHeaderDblClick)
            OnColumnHeaderDblClick(this, FCurrentColumn);
    } else if (IsHitOnData()) {
        if (OnNodeDataDblClick)
            OnNodeDataDblClick(this, FCurrentColumn, FCurrentNode);
    }
}

}  // namespace widgets
