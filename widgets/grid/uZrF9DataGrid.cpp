#include "widgets/grid/uZrF9DataGrid.h"

#include "platform/algo/QuickSort.h"

#include "core/format/ZrFormat.h"
#include "platform/text/Text.h"

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <unordered_map>

namespace core::ui {

namespace {

// The item at `index` of a list of owned or borrowed items; null outside.
template <class List>
auto itemAt(const List& list, int index) -> decltype(std::to_address(list[0])) {
    return index >= 0 && std::size_t(index) < list.size() ? std::to_address(list[std::size_t(index)]) : nullptr;
}

// The index of `item` in such a list; -1 when it is not there.
template <class List, class T>
int indexIn(const List& list, const T* item) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (std::to_address(list[i]) == item)
            return int(i);
    return -1;
}

std::string trimmed(const std::string& s) { return std::string(platform::text::trim(s)); }

std::string withoutCommas(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != ',')
            out += c;
    return out;
}

// StrToFloat: an optional sign, digits with one '.', an optional exponent.
bool parseNumber(const std::string& text, double& out) {
    const std::string s = trimmed(text);
    if (s.empty() || s.find_first_not_of("+-0123456789.eE") != std::string::npos)
        return false;
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || errno == ERANGE)
        return false;
    out = v;
    return true;
}

}  // namespace

// --- columns -------------------------------------------------------------------------

TZrF9DataGridColumn::TZrF9DataGridColumn(TZrF9DataGrid* AGrid)
    : Color(AGrid->Color), HeaderColor(AGrid->FixedColor), FGrid(AGrid) {}

int TZrF9DataGridColumn::_Index() const { return FGrid->Columns().IndexOf(this); }

int TZrF9DataGridColumn::Size() const {
    const int i = _Index();
    return FGrid->IsVertical() ? FGrid->RowHeight(i) : FGrid->ColWidth(i);
}

void TZrF9DataGridColumn::SetSize(int v) {
    if (!Sizable || !FVisible || v == Size() || v <= 4)
        return;
    const int i = _Index();
    if (FGrid->IsVertical())
        FGrid->SetRowHeight(i, v);
    else
        FGrid->SetColWidth(i, v);
}

void TZrF9DataGridColumn::SetWidth(int v) {
    if (!Sizable)
        return;
    if (WidthType == wtPixel || v >= 0)
        FWidth = v;
}

void TZrF9DataGridColumn::SetVisible(bool v) {
    if (v != FVisible)
        FGrid->setPrepared(false);
    FVisible = v;
    const int i = _Index();
    if (FGrid->IsVertical())
        FGrid->SetRowHeight(i, v ? FGrid->DefaultRowHeight() : -1);
    else
        FGrid->SetColWidth(i, v ? FGrid->DefaultColWidth() : -1);
}

namespace {

std::unique_ptr<TZrF9DataGridColumn> makeColumn(TZrF9DataGrid* g, TZrF9DataGridColumnType t) {
    switch (t) {
        case gctCombo:
            return std::make_unique<TZrF9DataGridComboColumn>(g);
        case gctDatePicker:
            return std::make_unique<TZrF9DataGridDatePickerColumn>(g);
        case gctSpinEdit:
            return std::make_unique<TZrF9DataGridSpinEditColumn>(g);
        case gctMemo:
            return std::make_unique<TZrF9DataGridMemoColumn>(g);
        case gctSerNo:
            return std::make_unique<TZrF9DataGridSerNoColumn>(g);
        case gctCheckBox:
            return std::make_unique<TZrF9DataGridCheckBoxColumn>(g);
        case gctEdit:
            return std::make_unique<TZrF9DataGridEditColumn>(g);
        case gctNumberEdit:
            return std::make_unique<TZrF9DataGridNumberEditColumn>(g);
        case gctBtnEdit:
            return std::make_unique<TZrF9DataGridButtonEditColumn>(g);
        case gctURL:
            return std::make_unique<TZrF9DataGridURLColumn>(g);
        default:
            return std::make_unique<TZrF9DataGridColumn>(g);
    }
}

}  // namespace

void TZrF9DataGridColumns::syncGridCount() { FGrid->columnCountChanged(ColumnCount()); }

TZrF9DataGridColumn* TZrF9DataGridColumns::AddColumn(const std::string& ACaption, TZrF9DataGridColumnType AType) {
    auto col = makeColumn(FGrid, AType);
    TZrF9DataGridColumn* raw = col.get();
    AddtoColumns(std::move(col));
    raw->Caption = ACaption;
    return raw;
}

void TZrF9DataGridColumns::AddtoColumns(std::unique_ptr<TZrF9DataGridColumn> AColumn) {
    AColumn->FTag = FNextTag++;
    FList.push_back(std::move(AColumn));
    syncGridCount();
}

TZrF9DataGridColumn* TZrF9DataGridColumns::InsertColumn(int AIndex, const std::string& ACaption,
                                                        TZrF9DataGridColumnType AType) {
    auto col = makeColumn(FGrid, AType);
    TZrF9DataGridColumn* raw = col.get();
    raw->FTag = FNextTag++;
    AIndex = std::clamp(AIndex, 0, ColumnCount());
    FList.insert(FList.begin() + AIndex, std::move(col));
    syncGridCount();
    raw->Caption = ACaption;
    return raw;
}

void TZrF9DataGridColumns::ExchangeColumn(int AOld, int ANew) {
    if (AOld == ANew || AOld < 0 || ANew < 0 || AOld >= ColumnCount() || ANew >= ColumnCount())
        return;
    std::swap(FList[std::size_t(AOld)], FList[std::size_t(ANew)]);
}

void TZrF9DataGridColumns::MoveColumn(int AFrom, int ATo) {
    if (AFrom == ATo || AFrom < 0 || ATo < 0 || AFrom >= ColumnCount() || ATo >= ColumnCount())
        return;
    auto col = std::move(FList[std::size_t(AFrom)]);
    FList.erase(FList.begin() + AFrom);
    FList.insert(FList.begin() + ATo, std::move(col));
}

void TZrF9DataGridColumns::RemoveColumn(TZrF9DataGridColumn* AValue) { RemoveColumnAt(IndexOf(AValue)); }

void TZrF9DataGridColumns::RemoveColumnAt(int AIndex) {
    if (AIndex < 0 || AIndex >= ColumnCount())
        return;
    FGrid->columnRemoved(FList[std::size_t(AIndex)].get());
    FList.erase(FList.begin() + AIndex);
    syncGridCount();
}

void TZrF9DataGridColumns::Clear() {
    for (auto& c : FList)
        FGrid->columnRemoved(c.get());
    FList.clear();
    FNextTag = 0;
    if (FGrid->IsVertical())
        FGrid->SetRowCount(FGrid->DataOffset());
    else
        FGrid->SetColCount(FGrid->DataOffset());
}

int TZrF9DataGridColumns::IndexOf(const TZrF9DataGridColumn* AColumn) const { return indexIn(FList, AColumn); }

TZrF9DataGridColumn* TZrF9DataGridColumns::GetColumn(int Index) const { return itemAt(FList, Index); }

int TZrF9DataGridColumns::FixedColCount() const {
    return int(std::count_if(FList.begin(), FList.end(), [](const auto& c) { return c->IsFixed; }));
}

// --- nodes -----------------------------------------------------------------------------

TZrF9DataGridNode::TZrF9DataGridNode(TZrF9DataGrid* AGrid, TZrF9DataGridNode* AParent)
    : FGrid(AGrid), FParent(AParent) {}

TZrF9DataGridNode::~TZrF9DataGridNode() = default;

TZrF9DataGridNode* TZrF9DataGridNode::AddNode() { return InsertNode(SubNodeCount()); }

TZrF9DataGridNode* TZrF9DataGridNode::InsertNode(int Index) {
    auto n = std::make_unique<TZrF9DataGridNode>(FGrid, this);
    n->ParentNode = this;
    TZrF9DataGridNode* raw = n.get();
    Index = std::clamp(Index, 0, SubNodeCount());
    FSubNodes.insert(FSubNodes.begin() + Index, std::move(n));
    return raw;
}

std::unique_ptr<TZrF9DataGridNode> TZrF9DataGridNode::Remove(TZrF9DataGridNode* ANode) {
    for (auto it = FSubNodes.begin(); it != FSubNodes.end(); ++it)
        if (it->get() == ANode) {
            FGrid->nodeRemoved(ANode);
            auto out = std::move(*it);
            FSubNodes.erase(it);
            return out;
        }
    return nullptr;
}

void TZrF9DataGridNode::ClearSubNodes() {
    for (auto& n : FSubNodes)
        FGrid->nodeRemoved(n.get());
    FSubNodes.clear();
}

TZrF9DataGridNode* TZrF9DataGridNode::GetSubNode(int Index) const { return itemAt(FSubNodes, Index); }

std::string TZrF9DataGridNode::GetValue(int ACol) const {
    return ACol >= 0 && ACol < int(FValues.size()) ? FValues[std::size_t(ACol)] : std::string();
}

void TZrF9DataGridNode::pad(int ACol) {
    if (ACol >= int(FValues.size())) {
        FValues.resize(std::size_t(ACol) + 1);
        FObjects.resize(std::size_t(ACol) + 1, nullptr);
    }
}

void TZrF9DataGridNode::SetValue(int ACol, const std::string& AValue) {
    if (ACol < 0)
        return;
    pad(ACol);
    FValues[std::size_t(ACol)] = AValue;
    if (FGrid->IsLocked())
        return;
    int c = 0, r = 0;
    FGrid->NCToCell(this, FGrid->Columns().GetColumn(ACol), c, r);
    FGrid->invalidateCell(c, r);
}

void* TZrF9DataGridNode::GetObject(int ACol) const {
    return ACol >= 0 && ACol < int(FObjects.size()) ? FObjects[std::size_t(ACol)] : nullptr;
}

void TZrF9DataGridNode::SetObject(int ACol, void* AObject) {
    if (ACol < 0)
        return;
    pad(ACol);
    FObjects[std::size_t(ACol)] = AObject;
}

int TZrF9DataGridNode::_Index() const {
    // The grid tells listed nodes their positions whenever the list changes;
    // a node it did not tell is looked up once per list generation.
    const unsigned gen = FGrid->visibleGeneration();
    if (FVisGen != gen) {
        const auto& v = FGrid->visibleList();
        const auto it = std::find(v.begin(), v.end(), this);
        FVisPos = it == v.end() ? -1 : int(it - v.begin());
        FVisGen = gen;
    }
    return FVisPos;
}

int TZrF9DataGridNode::AbsoluteIndex() const {
    if (!FParent)
        return _Index();
    for (int i = 0; i < FParent->SubNodeCount(); ++i)
        if (FParent->FSubNodes[std::size_t(i)].get() == this)
            return i;
    return -1;
}

int TZrF9DataGridNode::Level() const {
    int n = 0;
    for (const TZrF9DataGridNode* p = FParent; p; p = p->FParent)
        ++n;
    return n;
}

int TZrF9DataGridNode::VisibleNodeCount() const {
    int n = 1;
    if (Expanded)
        for (const auto& c : FSubNodes)
            if (c->FVisible)
                n += c->VisibleNodeCount();
    return n;
}

TZrF9DataGridNode* TZrF9DataGridNode::GetNextVisibleSibling() const {
    const auto& list = ParentNode ? ParentNode->FSubNodes : FGrid->Nodes().FList;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) {
            for (std::size_t j = i + 1; j < list.size(); ++j)
                if (list[j]->FVisible)
                    return list[j].get();
            return nullptr;
        }
    return nullptr;
}

TZrF9DataGridNode* TZrF9DataGridNode::GetPrevVisibleSibling() const {
    if (ParentNode) {
        for (std::size_t i = 0; i < ParentNode->FSubNodes.size(); ++i)
            if (ParentNode->FSubNodes[i].get() == this)
                return i == 0 ? nullptr : ParentNode->FSubNodes[i - 1].get();
        return nullptr;
    }
    return FGrid->Nodes().GetNode(_Index() - 1);
}

int TZrF9DataGridNode::Size() const {
    const int i = _Index() + FGrid->DataOffset();
    return FGrid->IsVertical() ? FGrid->ColWidth(i) : FGrid->RowHeight(i);
}

void TZrF9DataGridNode::SetSize(int v) {
    if (!Sizable || !FVisible || v == Size() || v <= 4)
        return;
    const int i = _Index() + FGrid->DataOffset();
    if (FGrid->IsVertical())
        FGrid->SetColWidth(i, v);
    else
        FGrid->SetRowHeight(i, v);
}

void TZrF9DataGridNode::SetVisible(bool v) {
    if (v != FVisible)
        FGrid->setPrepared(false);
    FVisible = v;
}

TZrF9DataGridNode* TZrF9DataGridNodes::AddNode() {
    TZrF9DataGridNode* n = InsertNode(Count());
    for (int i = 0; i < FGrid->Columns().ColumnCount(); ++i)
        n->SetValue(i, "");
    FGrid->PrepareVisibleNodes();
    return n;
}

TZrF9DataGridNode* TZrF9DataGridNodes::InsertNode(int Index) {
    auto n = std::make_unique<TZrF9DataGridNode>(FGrid, nullptr);
    TZrF9DataGridNode* raw = n.get();
    Index = std::clamp(Index, 0, Count());
    FList.insert(FList.begin() + Index, std::move(n));
    FGrid->setPrepared(false);
    FGrid->updateRowCount();
    return raw;
}

void TZrF9DataGridNodes::ExchangeNode(int AOld, int ANew) {
    if (AOld == ANew || AOld < 0 || ANew < 0 || AOld >= Count() || ANew >= Count())
        return;
    std::swap(FList[std::size_t(AOld)], FList[std::size_t(ANew)]);
}

namespace {

bool removeFrom(std::vector<std::unique_ptr<TZrF9DataGridNode>>& list, TZrF9DataGridNode* target, TZrF9DataGrid* grid) {
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == target) {
            grid->nodeRemoved(target);
            list.erase(it);
            return true;
        }
    }
    return false;
}

}  // namespace

void TZrF9DataGridNodes::RemoveNode(TZrF9DataGridNode* ANode) {
    if (!ANode)
        return;
    const int top = IndexOf(ANode);
    if (top >= 0) {
        RemoveNodeAt(top);
        return;
    }
    // Depth first for the parent that holds it.
    std::vector<TZrF9DataGridNode*> stack;
    for (auto it = FList.rbegin(); it != FList.rend(); ++it)
        stack.push_back(it->get());
    while (!stack.empty()) {
        TZrF9DataGridNode* n = stack.back();
        stack.pop_back();
        for (auto& c : n->FSubNodes)
            if (c.get() == ANode) {
                n->Remove(ANode).reset();
                FGrid->setPrepared(false);
                FGrid->updateRowCount();
                FGrid->PrepareVisibleNodes();
                return;
            }
        for (auto it = n->FSubNodes.rbegin(); it != n->FSubNodes.rend(); ++it)
            stack.push_back(it->get());
    }
}

void TZrF9DataGridNodes::RemoveNodeAt(int AIndex) {
    if (AIndex < 0 || AIndex >= Count())
        return;
    removeFrom(FList, FList[std::size_t(AIndex)].get(), FGrid);
    FGrid->setPrepared(false);
    FGrid->updateRowCount();
    FGrid->PrepareVisibleNodes();
}

void TZrF9DataGridNodes::Clear() {
    FGrid->nodeRemoved(nullptr);
    FList.clear();
    FGrid->resetGrid();
    FGrid->setPrepared(false);
    FGrid->PrepareVisibleNodes();
}

int TZrF9DataGridNodes::IndexOf(const TZrF9DataGridNode* ANode) const { return indexIn(FList, ANode); }

TZrF9DataGridNode* TZrF9DataGridNodes::GetNode(int Index) const { return itemAt(FList, Index); }

int TZrF9DataGridNodes::VisibleNodeCount() const {
    int n = 0;
    for (const auto& node : FList)
        n += node->VisibleNodeCount();
    return n;
}

// --- bands -------------------------------------------------------------------------------

void TZrBandItem::AddColumn(TZrF9DataGridColumn* AColumn) {
    if (!AColumn)
        return;
    if (FBands->GetColumnBand(AColumn))
        throw EZrBandException("Column [" + std::to_string(AColumn->Tag()) +
                               "] already in band and cann't be added to another band.");
    FList.push_back(AColumn);
}

void TZrBandItem::RemoveColumn(TZrF9DataGridColumn* AColumn) {
    FList.erase(std::remove(FList.begin(), FList.end(), AColumn), FList.end());
}

bool TZrBandItem::IsColumnInBand(const TZrF9DataGridColumn* AColumn) const {
    return std::find(FList.begin(), FList.end(), AColumn) != FList.end();
}

int TZrBandItem::FromIndex() const {
    int v = 999999;
    for (auto* c : FList)
        v = std::min(v, c->_Index());
    return v;
}

int TZrBandItem::ToIndex() const {
    int v = -1;
    for (auto* c : FList)
        v = std::max(v, c->_Index());
    return v;
}

TZrF9DataGridColumn* TZrBandItem::GetColumn(int Index) const { return itemAt(FList, Index); }

int TZrBandItem::_Index() const { return FBands->IndexOf(this); }

TZrBandItem* TZrBandCollection::Add() {
    FList.push_back(std::make_unique<TZrBandItem>(this));
    return FList.back().get();
}

void TZrBandCollection::Remove(TZrBandItem* AItem) {
    const int i = IndexOf(AItem);
    if (i >= 0)
        FList.erase(FList.begin() + i);
}

TZrBandItem* TZrBandCollection::GetColumnBand(const TZrF9DataGridColumn* AColumn) const {
    for (const auto& b : FList)
        if (b->IsColumnInBand(AColumn))
            return b.get();
    return nullptr;
}

TZrBandItem* TZrBandCollection::GetBand(int Index) const { return itemAt(FList, Index); }

int TZrBandCollection::IndexOf(const TZrBandItem* AItem) const { return indexIn(FList, AItem); }

void TZrBandCollection::forget(const TZrF9DataGridColumn* AColumn) {
    for (auto& b : FList)
        b->RemoveColumn(const_cast<TZrF9DataGridColumn*>(AColumn));
}

gfx::Rect TZrBandCollection::GetBandRect(const TZrBandItem* ABand) const {
    const int F = ABand->FromIndex(), T = ABand->ToIndex();
    const bool vertical = FGrid->IsVertical();
    const int lw = FGrid->GridLineWidth();
    for (int a = F; a <= T; ++a) {
        const gfx::Rect cell = vertical ? FGrid->CellRect(0, a) : FGrid->CellRect(a, 0);
        if (cell.isEmpty())
            continue;
        gfx::Rect r = cell;
        if (vertical) {
            r.right = r.left + FGrid->ColWidth(0);
            for (int i = a + 1; i <= T; ++i)
                r.bottom += lw + std::max(FGrid->RowHeight(i), 0);
            for (int i = a - 1; i >= F; --i)
                r.top -= lw + std::max(FGrid->RowHeight(i), 0);
        } else {
            r.bottom = r.top + FGrid->RowHeight(0);
            for (int i = a + 1; i <= T; ++i)
                r.right += lw + std::max(FGrid->ColWidth(i), 0);
            for (int i = a - 1; i >= F; --i)
                r.left -= lw + std::max(FGrid->ColWidth(i), 0);
        }
        return r;
    }
    return {};
}

gfx::Rect TZrBandCollection::GetBandClipRect(const TZrBandItem* ABand) const {
    gfx::Rect r = GetBandRect(ABand);
    const int lw = FGrid->GridLineWidth();
    if (FGrid->IsVertical()) {
        r.bottom = std::min(r.bottom, FGrid->Height() - 1);
        if (ABand->FromIndex() > 0 && Count() > 0) {
            r.top = std::max(r.top, GetBandRect(FList[0].get()).bottom + lw);
            r.bottom = std::max(r.bottom, r.top);
        }
    } else {
        r.right = std::min(r.right, FGrid->Width() - 1);
        if (ABand->FromIndex() > 0 && Count() > 0) {
            r.left = std::max(r.left, GetBandRect(FList[0].get()).right + lw);
            r.right = std::max(r.right, r.left);
        }
    }
    return r;
}

// --- the grid: model ----------------------------------------------------------------------

TZrF9DataGrid::TZrF9DataGrid()
    : FOptions(go(goFixedVertLine) | go(goFixedHorzLine) | go(goVertLine) | go(goHorzLine) | go(goDrawFocusSelected) |
               go(goColSizing) | go(goRowSelect) | go(goThumbTracking)) {
    FColumns = std::make_unique<TZrF9DataGridColumns>(this);
    FBands = std::make_unique<TZrBandCollection>(this);
    SetColCount(2);
    SetRowCount(2);
    FNodes = std::make_unique<TZrF9DataGridNodes>(this);
    resetGrid();
    SetColCount(2);
}

TZrF9DataGrid::~TZrF9DataGrid() {
    OnColumnHeaderClick = nullptr;
    OnColumnHeaderDblClick = nullptr;
    OnGridFocusedNodeChange = nullptr;
    OnCompare = nullptr;
    OnNodeDataClick = nullptr;
    OnNodeDataDblClick = nullptr;
    OnCustomDrawNodeCell = nullptr;
    OnCustomDrawHeaderCell = nullptr;
    onInvalidate = nullptr;
    onEditorRequest = nullptr;
    FCurrentNode = nullptr;
    FCurrentColumn = nullptr;
    FVisibleNodeList.clear();
    FBands.reset();
    FNodes.reset();
    FColumns.reset();
}

void TZrF9DataGrid::SetColCount(int n) {
    n = std::max(n, 0);
    FColWidths.resize(std::size_t(n), FDefaultColWidth);
    FCol = std::clamp(FCol, 0, std::max(n - 1, 0));
    FLeftCol = std::clamp(FLeftCol, std::min(FFixedCols, std::max(n - 1, 0)), std::max(n - 1, 0));
}

void TZrF9DataGrid::SetRowCount(int n) {
    n = std::max(n, 0);
    FRowHeights.resize(std::size_t(n), FDefaultRowHeight);
    FRow = std::clamp(FRow, 0, std::max(n - 1, 0));
    FTopRow = std::clamp(FTopRow, std::min(FFixedRows, std::max(n - 1, 0)), std::max(n - 1, 0));
}

void TZrF9DataGrid::SetFixedCols(int n) {
    n = std::max(0, n);
    if (n == FFixedCols)
        return;
    FFixedCols = n;
    FLeftCol = n;
    FCol = std::max(FCol, n);
}

void TZrF9DataGrid::SetFixedRows(int n) {
    n = std::max(0, n);
    if (n == FFixedRows)
        return;
    FFixedRows = n;
    FTopRow = n;
    FRow = std::max(FRow, n);
}

int TZrF9DataGrid::ColWidth(int c) const { return c >= 0 && c < ColCount() ? FColWidths[std::size_t(c)] : 0; }

int TZrF9DataGrid::RowHeight(int r) const { return r >= 0 && r < RowCount() ? FRowHeights[std::size_t(r)] : 0; }

void TZrF9DataGrid::SetColWidth(int c, int w) {
    if (c >= 0 && c < ColCount() && FColWidths[std::size_t(c)] != w) {
        FColWidths[std::size_t(c)] = w;
        invalidateAll();
    }
}

void TZrF9DataGrid::SetRowHeight(int r, int h) {
    if (r >= 0 && r < RowCount() && FRowHeights[std::size_t(r)] != h) {
        FRowHeights[std::size_t(r)] = h;
        invalidateAll();
    }
}

gfx::Rect TZrF9DataGrid::Selection() const {
    if (FOptions & go(goRowSelect))
        return {IsVertical() ? FLeftCol : 0, FRow, ColCount() - 1, FRow};
    return {FCol, FRow, FCol, FRow};
}

void TZrF9DataGrid::SetLeftCol(int c) {
    const int v = std::clamp(c, std::min(FFixedCols, std::max(ColCount() - 1, 0)), std::max(ColCount() - 1, 0));
    if (v != FLeftCol) {
        FLeftCol = v;
        invalidateAll();
    }
}

void TZrF9DataGrid::SetTopRow(int r) {
    const int v = std::clamp(r, std::min(FFixedRows, std::max(RowCount() - 1, 0)), std::max(RowCount() - 1, 0));
    if (v != FTopRow) {
        FTopRow = v;
        invalidateAll();
    }
}

namespace {

int extentOf(const std::vector<int>& sizes, int from, int to, int lw) {
    int e = 0;
    for (int i = from; i < to && i < int(sizes.size()); ++i)
        if (sizes[std::size_t(i)] >= 0)
            e += sizes[std::size_t(i)] + lw;
    return e;
}

int fitting(const std::vector<int>& sizes, int from, int space, int lw) {
    int n = 0;
    int used = 0;
    for (int i = from; i < int(sizes.size()); ++i) {
        const int s = sizes[std::size_t(i)];
        if (s < 0)
            continue;
        if (used + s > space)
            break;
        used += s + lw;
        ++n;
    }
    return n;
}

}  // namespace

int TZrF9DataGrid::VisibleRowCount() const {
    const int fixed = extentOf(FRowHeights, 0, FFixedRows, FGridLineWidth);
    return fitting(FRowHeights, FTopRow, FClientHeight - fixed, FGridLineWidth);
}

int TZrF9DataGrid::VisibleColCount() const {
    const int fixed = extentOf(FColWidths, 0, FFixedCols, FGridLineWidth);
    return fitting(FColWidths, FLeftCol, FClientWidth - fixed, FGridLineWidth);
}

gfx::Rect TZrF9DataGrid::CellRect(int ACol, int ARow) const {
    if (ACol < 0 || ARow < 0 || ACol >= ColCount() || ARow >= RowCount())
        return {};
    if ((ACol >= FFixedCols && ACol < FLeftCol) || (ARow >= FFixedRows && ARow < FTopRow))
        return {};
    const int w = ColWidth(ACol), h = RowHeight(ARow);
    if (w < 0 || h < 0)
        return {};
    const int x = ACol < FFixedCols ? extentOf(FColWidths, 0, ACol, FGridLineWidth)
                                    : extentOf(FColWidths, 0, FFixedCols, FGridLineWidth) +
                                          extentOf(FColWidths, FLeftCol, ACol, FGridLineWidth);
    const int y = ARow < FFixedRows ? extentOf(FRowHeights, 0, ARow, FGridLineWidth)
                                    : extentOf(FRowHeights, 0, FFixedRows, FGridLineWidth) +
                                          extentOf(FRowHeights, FTopRow, ARow, FGridLineWidth);
    if (x >= FClientWidth || y >= FClientHeight)
        return {};
    return {x, y, x + w, y + h};
}

namespace {

// The index under `pos` along one axis, -1 when none.
int indexAt(const std::vector<int>& sizes, int fixed, int first, int pos, int lw) {
    int at = 0;
    for (int i = 0; i < fixed && i < int(sizes.size()); ++i) {
        const int s = sizes[std::size_t(i)];
        if (s < 0)
            continue;
        if (pos >= at && pos < at + s + lw)
            return i;
        at += s + lw;
    }
    for (int i = first; i < int(sizes.size()); ++i) {
        const int s = sizes[std::size_t(i)];
        if (s < 0)
            continue;
        if (pos >= at && pos < at + s + lw)
            return i;
        at += s + lw;
        if (at > pos)
            break;
    }
    return -1;
}

}  // namespace

gfx::Point TZrF9DataGrid::MouseCoord(int x, int y) const {
    if (x < 0 || y < 0 || x >= FClientWidth || y >= FClientHeight)
        return {-1, -1};
    const int c = indexAt(FColWidths, FFixedCols, FLeftCol, x, FGridLineWidth);
    const int r = indexAt(FRowHeights, FFixedRows, FTopRow, y, FGridLineWidth);
    if (c < 0 || r < 0)
        return {-1, -1};
    return {c, r};
}

void TZrF9DataGrid::FocusCell(int ACol, int ARow) {
    if (ACol < 0 || ARow < 0 || ACol >= ColCount() || ARow >= RowCount())
        return;
    if (!SelectCell(ACol, ARow))
        return;
    FCol = ACol;
    FRow = ARow;
    // Keep the current cell on screen.
    if (ARow >= FFixedRows && ARow < FTopRow)
        SetTopRow(ARow);
    if (ACol >= FFixedCols && ACol < FLeftCol)
        SetLeftCol(ACol);
    invalidateAll();
}

void TZrF9DataGrid::invalidateAll() {
    if (onInvalidate)
        onInvalidate(-1, -1);
}

void TZrF9DataGrid::invalidateCell(int col, int row) {
    if (onInvalidate)
        onInvalidate(col, row);
}

void TZrF9DataGrid::columnCountChanged(int n) {
    if (IsVertical())
        SetRowCount(n);
    else
        SetColCount(n);
    invalidateAll();
}

void TZrF9DataGrid::columnRemoved(const TZrF9DataGridColumn* column) {
    if (FCurrentColumn == column)
        FCurrentColumn = nullptr;
    if (FSortColumn == column)
        FSortColumn = nullptr;
    if (FBands)
        FBands->forget(column);
    if (onEditorRequest)
        onEditorRequest(TInplaceEditorRequest{});
}

void TZrF9DataGrid::nodeRemoved(const TZrF9DataGridNode* node) {
    // The visible list may hold the node or its children: it is rebuilt.
    FVisibleNodeList.clear();
    visibleListChanged();
    FIsPrepared = false;
    if (!node) {
        FCurrentNode = nullptr;
    } else {
        for (const TZrF9DataGridNode* n = FCurrentNode; n; n = n->Parent())
            if (n == node) {
                FCurrentNode = nullptr;
                break;
            }
    }
    if (onEditorRequest)
        onEditorRequest(TInplaceEditorRequest{});
}

void TZrF9DataGrid::resetGrid() {
    FCurrentNode = nullptr;
    if (IsVertical()) {
        SetColCount(FDataOffset + 1);
        SetRowCount(FColumns->ColumnCount());
    } else {
        SetRowCount(FDataOffset + 1);
        SetColCount(FColumns->ColumnCount());
    }
    invalidateAll();
}

void TZrF9DataGrid::updateRowCount() {
    int n;
    if (FIsLockUpdate) {
        n = 1000000;
    } else {
        const int v = FNodes->VisibleNodeCount();
        n = v == 0 ? FDataOffset + 1 : v + FDataOffset;
    }
    if (IsVertical())
        SetColCount(n);
    else
        SetRowCount(n);
}

void TZrF9DataGrid::Clear() {
    FBands->Clear();
    FColumns->Clear();
    FNodes->Clear();
    FVisibleNodeList.clear();
    visibleListChanged();
    FIsPrepared = false;
    FCurrentColumn = nullptr;
    FCurrentNode = nullptr;
    SetColCount(2);
    SetRowCount(2);
    UpdateGridLayout();
}

void TZrF9DataGrid::UnlockUpdate() {
    FIsLockUpdate = false;
    updateRowCount();
    PrepareVisibleNodes();
}

void TZrF9DataGrid::walkVisible(TZrF9DataGridNode* node) {
    FVisibleNodeList.push_back(node);
    if (node->Expanded)
        for (auto& c : node->FSubNodes)
            if (c->Visible())
                walkVisible(c.get());
}

void TZrF9DataGrid::visibleListChanged() {
    ++FVisibleGen;
    if (FVisibleGen == 0)  // 0 is the "never looked up" of a new node
        FVisibleGen = 1;
    for (std::size_t i = 0; i < FVisibleNodeList.size(); ++i) {
        FVisibleNodeList[i]->FVisPos = int(i);
        FVisibleNodeList[i]->FVisGen = FVisibleGen;
    }
}

void TZrF9DataGrid::PrepareVisibleNodes() {
    if (FIsPrepared || FIsLockUpdate)
        return;
    FVisibleNodeList.clear();
    for (auto& n : FNodes->FList)
        if (n->Visible())
            walkVisible(n.get());
    visibleListChanged();
    FIsPrepared = !FVisibleNodeList.empty();
    UpdateGridLayout();
}

void TZrF9DataGrid::UpdateGridLayout() {
    if (IsShowBand()) {
        FHeaderOffset = 1;
        FDataOffset = IsShowHeader() ? 2 : 1;
    } else {
        FHeaderOffset = 0;
        FDataOffset = IsShowHeader() ? 1 : 0;
    }
    int rows = int(FVisibleNodeList.size()) + FDataOffset;
    if (FVisibleNodeList.empty()) {
        rows = FDataOffset + 1;
        FCurrentNode = nullptr;
    }
    if (IsVertical()) {
        SetColCount(rows);
        SetFixedCols(FDataOffset);
        SetFixedRows(FColumns->FixedColCount());
        SetRowCount(FColumns->ColumnCount());
    } else {
        SetRowCount(rows);
        SetFixedRows(FDataOffset);
        SetFixedCols(FColumns->FixedColCount());
        SetColCount(FColumns->ColumnCount());
    }
    SetTopRow(FTopRow);
    SetLeftCol(FLeftCol);
    if (FIsFullFillClient)
        FillClient();
    invalidateAll();
}

void TZrF9DataGrid::FillClient() {
    FViewOptions &= TZrF9DataGridViewOptions(~(vo(dgvoGridAutoWidth) | vo(dgvoGridAutoHeight)));
    FOptions &= TGridOptions(~(go(goRowMoving) | go(goColMoving)));
    const int lw = FGridLineWidth;
    int P = 0, X = 0;
    for (int i = 0; i < FColumns->ColumnCount(); ++i) {
        const TZrF9DataGridColumn* c = FColumns->GetColumn(i);
        (c->WidthType == wtPercent ? P : X) += c->Width();
    }
    const int cols = std::max(ColCount(), 1), rows = std::max(RowCount(), 1);
    const int w = (FWidth - (cols + 1) * lw) / cols;
    const int h = (FHeight - (rows + 1) * lw) / rows;
    const bool vertical = IsVertical();
    if (P == 0 && X == 0) {
        if (!vertical) {
            for (int i = 0; i < ColCount(); ++i)
                SetColWidth(i, w);
            if (IsNodeFullFill)
                for (int i = 0; i < RowCount(); ++i)
                    SetRowHeight(i, h);
        } else {
            for (int i = 0; i < RowCount(); ++i)
                SetRowHeight(i, h);
            if (IsNodeFullFill)
                for (int i = 0; i < ColCount(); ++i)
                    SetColWidth(i, w);
        }
        return;
    }
    const int A = vertical ? FClientHeight : FClientWidth;
    if (IsNodeFullFill) {
        if (!vertical)
            for (int i = FDataOffset; i < RowCount(); ++i)
                SetRowHeight(i, h);
        else
            for (int i = FDataOffset; i < ColCount(); ++i)
                SetColWidth(i, w);
    }
    const int n = FColumns->ColumnCount();
    const int R = A - X - (n + 1) * lw;
    int S = 0;
    for (int i = 0; i < n; ++i) {
        TZrF9DataGridColumn* c = FColumns->GetColumn(i);
        if (R > 0) {
            if (i < n - 1) {
                const int size = c->WidthType == wtPixel ? c->Width() : (c->Width() == 0 ? 0 : c->Width() * R / P);
                c->SetSize(size);
                S += c->Size() + lw;
            } else {
                c->SetSize(A - S - lw + 1);
            }
        } else {
            // No room left: percent columns keep their size, pixel columns
            // keep their declared width.
            if (c->WidthType == wtPixel && c->Width() > 4)
                c->SetSize(c->Width());
        }
    }
}

void TZrF9DataGrid::Update() {
    PrepareVisibleNodes();
    UpdateGridLayout();
    if (!IsGridAutoWidth() && !IsGridAutoHeight())
        return;
    const int border = 0;
    int cw = 2 * border, ch = 2 * border;
    for (int w : FColWidths)
        cw += std::max(w, 0) + FGridLineWidth;
    cw += FGridLineWidth;
    for (int h : FRowHeights)
        ch += std::max(h, 0) + FGridLineWidth;
    ch += FGridLineWidth;
    int newW = FWidth, newH = FHeight;
    if (IsGridAutoWidth() && IsGridAutoHeight()) {
        newW = cw + 3;
        newH = ch + 3;
    } else if (IsGridAutoHeight()) {
        newH = ch + 3;
        if (cw >= FWidth + 3)
            newH += 18;
    } else {
        newW = cw + 3;
        if (ch >= FHeight + 3)
            newW += 18;
    }
    if (newW != FWidth || newH != FHeight) {
        FWidth = newW;
        FHeight = newH;
        if (OnSizeChange)
            OnSizeChange(this, newW, newH);
    }
}

void TZrF9DataGrid::ResizeCell(int ACol, int ARow, int AWidth, int AHeight) {
    if (FIsFullFillClient)
        return;
    int newW = FWidth, newH = FHeight;
    if (ACol >= 0 && ACol < ColCount() && ColWidth(ACol) < AWidth && IsCellAutoWidth) {
        const int old = ColWidth(ACol);
        if (old >= 0) {
            FColWidths[std::size_t(ACol)] = AWidth;
            FPaintGrew = true;
            if (IsGridAutoWidth())
                newW = FWidth + AWidth - old;
        }
    }
    if (ARow >= 0 && ARow < RowCount() && RowHeight(ARow) < AHeight) {
        const int old = RowHeight(ARow);
        if (old >= 0) {
            FRowHeights[std::size_t(ARow)] = AHeight;
            FPaintGrew = true;
            if (IsGridAutoHeight())
                newH = FHeight + AHeight - old;
        }
    }
    if (newW != FWidth || newH != FHeight) {
        FWidth = newW;
        FHeight = newH;
        if (OnSizeChange)
            OnSizeChange(this, newW, newH);
    }
}

void TZrF9DataGrid::HitTestToDataInfo(int& AColumnIndex, int& ANodeIndex) const {
    const gfx::Point cell = MouseCoord(FHit.x, FHit.y);
    int c = cell.x, r = cell.y;
    if (IsVertical())
        std::swap(c, r);
    AColumnIndex = c;
    ANodeIndex = r < 0 ? -1 - FDataOffset : r - FDataOffset;
}

void TZrF9DataGrid::CellToNC(int ACol, int ARow, TZrF9DataGridColumn*& AColumn, TZrF9DataGridNode*& ANode) const {
    const int c = IsVertical() ? ARow : ACol;
    const int n = (IsVertical() ? ACol : ARow) - FDataOffset;
    AColumn = FColumns->GetColumn(c);
    ANode = GetVisibleNode(n);
}

void TZrF9DataGrid::NCToCell(const TZrF9DataGridNode* ANode, const TZrF9DataGridColumn* AColumn, int& ACol,
                             int& ARow) const {
    const int nodePos = ANode ? ANode->_Index() + FDataOffset : FDataOffset;
    int& nodeAxis = IsVertical() ? ACol : ARow;
    int& colAxis = IsVertical() ? ARow : ACol;
    nodeAxis = nodePos;
    if (AColumn)
        colAxis = FColumns->IndexOf(AColumn);
}

void TZrF9DataGrid::ExchangeColumn(int AFromIndex, int AToIndex) {
    if (IsVertical())
        MoveNode(AFromIndex, AToIndex);
    else
        MoveColumn(AFromIndex, AToIndex);
}

void TZrF9DataGrid::MoveColumn(int AFrom, int ATo) {
    if (IsShowBand()) {
        TZrF9DataGridColumn* moved = FColumns->GetColumn(AFrom);
        TZrF9DataGridColumn* target = FColumns->GetColumn(ATo);
        TZrBandItem* from = FBands->GetColumnBand(moved);
        TZrBandItem* to = FBands->GetColumnBand(target);
        if (moved && from && from != to) {
            from->RemoveColumn(moved);
            if (to)
                to->AddColumn(moved);
        }
    }
    FColumns->MoveColumn(AFrom, ATo);
}

void TZrF9DataGrid::ColumnMoved(int AFromIndex, int AToIndex) { ExchangeColumn(AFromIndex, AToIndex); }

void TZrF9DataGrid::RowMoved(int AFromIndex, int AToIndex) {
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
    if (from < to && cur > from && cur <= to)
        return cur - 1;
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
    sizes.erase(sizes.begin() + from);
    sizes.insert(sizes.begin() + to, size);
    return true;
}

}  // namespace

void TZrF9DataGrid::MoveGridColumn(int AFrom, int ATo) {
    if (!moveSize(FColWidths, AFrom, ATo))
        return;
    FCol = movedIndex(FCol, AFrom, ATo);
    ColumnMoved(AFrom, ATo);
    invalidateAll();
}

void TZrF9DataGrid::MoveGridRow(int AFrom, int ATo) {
    if (!moveSize(FRowHeights, AFrom, ATo))
        return;
    FRow = movedIndex(FRow, AFrom, ATo);
    RowMoved(AFrom, ATo);
    invalidateAll();
}

// --- the draw grid's own editor ----------------------------------------------------------

bool TZrF9DataGrid::CanEditShow() const {
    if (!(FOptions & go(goEditing)) || (FOptions & go(goRowSelect)) || !FEditorMode)
        return false;
    if (FCol < FFixedCols || FRow < FFixedRows)
        return false;
    const TZrF9DataGridColumn* col = FColumns->GetColumn(IsVertical() ? FRow : FCol);
    return col && col->Kind() == gctNormal;
}

void TZrF9DataGrid::ShowEditor() {
    if (!(FOptions & go(goEditing)))
        return;
    FEditorMode = true;
    if (CanEditShow())
        requestBaseEditor(FCol, FRow);
    else
        FEditorMode = false;
}

void TZrF9DataGrid::HideEditor() {
    if (!FEditorMode)
        return;
    FEditorMode = false;
    invalidateCell(FCol, FRow);
}

void TZrF9DataGrid::requestBaseEditor(int ACol, int ARow) {
    if (!onEditorRequest)
        return;
    TInplaceEditorRequest req;
    req.kind = gctNormal;
    req.baseEditor = true;
    req.col = ACol;
    req.row = ARow;
    CellToNC(ACol, ARow, req.column, req.node);
    req.text = GetEditText(ACol, ARow);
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

TZrF9DataGridNode* TZrF9DataGrid::GetVisibleNode(int Index) const {
    return Index >= 0 && Index < int(FVisibleNodeList.size()) ? FVisibleNodeList[std::size_t(Index)] : nullptr;
}

void TZrF9DataGrid::setBit(TZrF9DataGridViewOption o, bool v) {
    if (v)
        FViewOptions |= vo(o);
    else
        FViewOptions &= TZrF9DataGridViewOptions(~vo(o));
}

void TZrF9DataGrid::SetIsVertical(bool v) {
    if (v && IsTreeStyle())
        return;
    setBit(dgvoVertical, v);
    UpdateGridLayout();
}

void TZrF9DataGrid::SetIsShowHeader(bool v) {
    setBit(dgvoShowHeader, v);
    UpdateGridLayout();
}

void TZrF9DataGrid::SetIsShowBand(bool v) {
    setBit(dgvoShowBand, v);
    UpdateGridLayout();
}

void TZrF9DataGrid::SetIsTreeStyle(bool v) {
    setBit(dgvoTreeStyle, v);
    FIsPrepared = false;
}

void TZrF9DataGrid::SetIsFullFillClient(bool v) {
    const bool changed = v != FIsFullFillClient;
    FIsFullFillClient = v;
    if (changed && v)
        FillClient();
}

void TZrF9DataGrid::SetMaxColWidth(int v) {
    FMaxColWidth = v;
    for (int i = 0; i < ColCount(); ++i)
        if (ColWidth(i) > v)
            SetColWidth(i, v);
}

void TZrF9DataGrid::SetCurrentNode(TZrF9DataGridNode* ANode) {
    if (!ANode || ANode == FCurrentNode)
        return;
    int c = FCol, r = FRow;
    NCToCell(ANode, FCurrentColumn, c, r);
    FocusCell(c >= 0 ? c : FCol, r >= 0 ? r : FRow);
}

void TZrF9DataGrid::SetCurrentColumn(TZrF9DataGridColumn* AColumn) {
    if (!AColumn || AColumn == FCurrentColumn)
        return;
    int c = FCol, r = FRow;
    NCToCell(FCurrentNode, AColumn, c, r);
    if (!FCurrentNode)
        (IsVertical() ? c : r) = IsVertical() ? FCol : FRow;
    FocusCell(c, r);
    FCurrentColumn = AColumn;
}

void TZrF9DataGrid::SetSortColumn(TZrF9DataGridColumn* AColumn) {
    FSortColumn = AColumn;
    for (int i = 0; i < FColumns->ColumnCount(); ++i) {
        TZrF9DataGridColumn* c = FColumns->GetColumn(i);
        if (c == AColumn)
            c->Sort = c->Sort == dgsAsc ? dgsDesc : dgsAsc;
        else
            c->Sort = dgsNone;
    }
}

// --- selection and editors ------------------------------------------------------------

bool TZrF9DataGrid::SelectCell(int ACol, int ARow) {
    if (FColumns->ColumnCount() == 0)
        return true;
    if (onEditorRequest)
        onEditorRequest(TInplaceEditorRequest{});
    FCurrentColumn = FColumns->GetColumn(IsVertical() ? ARow : ACol);
    const int ni = (IsVertical() ? ACol : ARow) - FDataOffset;
    TZrF9DataGridNode* node = GetVisibleNode(ni);
    if (node && node != FCurrentNode) {
        TZrF9DataGridNode* old = FCurrentNode;
        FCurrentNode = node;
        if (OnGridFocusedNodeChange)
            OnGridFocusedNodeChange(this, old, node);
    }
    if (!FIsLockUpdate && FCurrentColumn && onEditorRequest) {
        const TZrF9DataGridColumnType kind = FCurrentColumn->Kind();
        if (kind == gctNormal && (FOptions & go(goEditing)) && (FOptions & go(goAlwaysShowEditor)) &&
            !(FOptions & go(goRowSelect)) && ACol >= FFixedCols && ARow >= FFixedRows) {
            FEditorMode = true;
            requestBaseEditor(ACol, ARow);
        } else if (kind != gctNormal && kind != gctSerNo && kind != gctCheckBox && kind != gctURL) {
            if (kind != gctMemo)
                FEditorMode = false;
            TInplaceEditorRequest req;
            req.kind = kind;
            req.column = FCurrentColumn;
            req.node = node;
            req.text = node ? node->GetValue(FCurrentColumn->Tag()) : std::string();
            req.rect = CellRect(ACol, ARow);
            if (kind == gctMemo) {
                req.rect = {req.rect.left, req.rect.bottom, req.rect.left + 250, req.rect.bottom + 200};
                req.readOnly = !(FOptions & go(goEditing));
            } else if (kind == gctCombo) {
                req.rect.bottom += 100;
            }
            if (!req.rect.isEmpty())
                onEditorRequest(req);
        }
    }
    return true;
}

void TZrF9DataGrid::EditorDone(TZrF9DataGridNode* node, TZrF9DataGridColumn* column, const std::string& text) {
    // The editor's node may have been removed meanwhile: only a node still
    // shown takes the value.
    if (!node || !column || FColumns->IndexOf(column) < 0 || node->_Index() < 0)
        return;
    node->SetValue(column->Tag(), text);
}

std::string TZrF9DataGrid::NumberEditShown(const std::string& cellText, const std::string& formatString) {
    double v = 0;
    if (!parseNumber(withoutCommas(cellText), v))
        v = 0;
    const std::string fmt = withoutCommas(formatString);
    return fmt.empty() ? core::format::FloatToStr(v) : core::format::FormatFloat(fmt, v);
}

std::string TZrF9DataGrid::NumberEditStored(const std::string& editorText, const std::string& formatString) {
    double v = 0;
    if (!parseNumber(withoutCommas(editorText), v))
        v = 0;
    return formatString.empty() ? core::format::FloatToStr(v) : core::format::FormatFloat(formatString, v);
}

int TZrF9DataGrid::SpinEditValue(const std::string& cellText, int minValue) {
    const std::string s = trimmed(cellText);
    if (s.empty())
        return minValue;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (end != s.c_str() + s.size() || errno == ERANGE || v < INT32_MIN || v > INT32_MAX)
        return minValue;
    return int(v);
}

int TZrF9DataGrid::ComboIndex(const std::vector<std::string>& items, const std::string& text) {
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
    const TZrF9DataGridSortType sort = FSortColumn->Sort;
    if (a->Sortable && b->Sortable) {
        if (OnCompare) {
            int result = 0;
            OnCompare(this, FSortColumn, a, b, sort, result);
            return result;
        }
        const int t = FSortColumn->Tag();
        const int cmp = platform::text::asciiCompareNoCase(a->GetValue(t), b->GetValue(t));
        if (sort == dgsAsc)
            return -cmp;
        if (sort == dgsDesc)
            return cmp;
        return 0;
    }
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
        std::unordered_map<const TZrF9DataGridNode*, std::size_t> position;
        raw.reserve(list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            raw.push_back(list[i].get());
            position.emplace(list[i].get(), i);
        }
        QuickSortNodes(raw, 0, int(raw.size()) - 1);
        std::vector<std::unique_ptr<TZrF9DataGridNode>> sorted;
        sorted.reserve(list.size());
        for (TZrF9DataGridNode* n : raw)
            sorted.push_back(std::move(list[position.at(n)]));
        list.swap(sorted);
    }
    for (auto& n : list)
        sortTree(n->FSubNodes);
}

void TZrF9DataGrid::DoSortColumn() {
    if (!IsAutoSorted || !FSortColumn)
        return;
    if (IsTreeStyle()) {
        if (FNodes->Count() == 0)
            return;
        sortTree(FNodes->FList);
        FIsPrepared = false;
        PrepareVisibleNodes();
    } else if (!FVisibleNodeList.empty()) {
        QuickSortNodes(FVisibleNodeList, 0, int(FVisibleNodeList.size()) - 1);
        visibleListChanged();
    }
    SyncCurrentRow();
    invalidateAll();
}

void TZrF9DataGrid::SyncCurrentRow() {
    if (IsVertical() || !FCurrentNode)
        return;
    const int i = FCurrentNode->_Index();
    if (i >= 0)
        FRow = i + FDataOffset;
}

void TZrF9DataGrid::BeforeColumnSort() {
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
            FCurrentNode->SetValue(
                t, platform::text::asciiEqualNoCase(FCurrentNode->GetValue(t), "True") ? "False" : "True");
        } else if (FCurrentColumn->Kind() == gctURL) {
            const std::string text = FCurrentNode->GetValue(t);
            if (!trimmed(text).empty() && onOpenLink)
                onOpenLink(text);
        }
    }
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
    FCurrentColumn = FColumns->GetColumn(c);
    return n;
}

bool TZrF9DataGrid::IsHitOnHeader() { return IsShowHeader() && HitTestNodeIndex() == -1; }

bool TZrF9DataGrid::IsHitOnData() { return HitTestNodeIndex() >= 0; }

bool TZrF9DataGrid::IsHitOnCellEdge() const {
    const gfx::Point cell = MouseCoord(FHit.x, FHit.y);
    const gfx::Rect r = CellRect(cell.x, cell.y).inflate(-Margin, -Margin);
    return !r.contains(FHit);
}

bool TZrF9DataGrid::IsHitOnExpandMark() const {
    if (!FCurrentNode)
        return false;
    const gfx::Point cell = MouseCoord(FHit.x, FHit.y);
    if (cell.x != 0)
        return false;
    const gfx::Rect r = CellRect(cell.x, cell.y);
    const int x0 = FCurrentNode->Level() * FIndent + r.left + Margin;
    return FHit.x >= x0 && FHit.x <= x0 + 20 && FHit.y >= r.top + Margin && FHit.y < r.bottom - Margin;
}

bool TZrF9DataGrid::IsOverLink(int x, int y) const {
    const gfx::Point cell = MouseCoord(x, y);
    TZrF9DataGridColumn* col = nullptr;
    TZrF9DataGridNode* node = nullptr;
    CellToNC(cell.x, cell.y, col, node);
    if (cell.x < 0 || !col || !node || col->Kind() != gctURL)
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
        const int fixedExtent = extentOf(sizes, 0, fixed, lw);
        int at = 0;
        auto test = [&](int i) {
            const int s = sizes[std::size_t(i)];
            if (s < 0)
                return false;
            const int line = at + s;
            at += s + lw;
            const int start = line - before;
            if (pos >= start && pos < start + zone && line <= limit) {
                FSizingIndex = i;
                FSizingPos = line;
                FSizingOfs = line - pos;
                return true;
            }
            return false;
        };
        if (pos < fixedExtent) {
            for (int i = 0; i < int(sizes.size()); ++i) {
                if (i >= fixed && i < first)
                    continue;
                if (test(i))
                    return true;
            }
            return false;
        }
        at = fixedExtent;
        for (int i = first; i < int(sizes.size()) && at <= limit; ++i)
            if (test(i))
                return true;
        return false;
    };
    if (colSizing) {
        if (y >= extentOf(FRowHeights, 0, FFixedRows, lw))
            return false;
        if (scan(FColWidths, FFixedCols, FLeftCol, x, FClientWidth)) {
            FGridState = gsColSizing;
            return true;
        }
        return false;
    }
    if (x >= extentOf(FColWidths, 0, FFixedCols, lw))
        return false;
    if (scan(FRowHeights, FFixedRows, FTopRow, y, FClientHeight)) {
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
    FHit = {x, y};
    if (left && CalcSizingState(x, y)) {
        if (onSizingLine)
            onSizingLine(FSizingPos, FGridState == gsColSizing);
        return;
    }
    const gfx::Point cell = MouseCoord(x, y);
    if (left && cell.x >= 0) {
        // Grabbing a header cell moves its column, a fixed cell of a data
        // row its row, when the options allow.
        if ((FOptions & go(goColMoving)) && cell.y < FFixedRows && cell.x >= FFixedCols) {
            FGridState = gsColMoving;
            FMoveIndex = FMovePos = cell.x;
            return;
        }
        if ((FOptions & go(goRowMoving)) && cell.x < FFixedCols && cell.y >= FFixedRows) {
            FGridState = gsRowMoving;
            FMoveIndex = FMovePos = cell.y;
            return;
        }
    }
    if (cell.x >= FFixedCols && cell.y >= FFixedRows)
        FocusCell(cell.x, cell.y);
}

int TZrF9DataGrid::moveTarget(int x, int y) const {
    const bool cols = FGridState == gsColMoving;
    const std::vector<int>& sizes = cols ? FColWidths : FRowHeights;
    const int fixed = cols ? FFixedCols : FFixedRows;
    const int pos = cols ? x : y;
    int i = indexAt(sizes, fixed, cols ? FLeftCol : FTopRow, std::max(pos, 0), FGridLineWidth);
    if (i < 0)
        i = pos < 0 ? fixed : int(sizes.size()) - 1;
    return std::clamp(i, fixed, std::max(int(sizes.size()) - 1, fixed));
}

namespace {

// The line that shows where a moved column (row) lands: the leading edge of
// the target, or its trailing edge when moving forward.
int moveMarkPos(const gfx::Rect& target, bool cols, bool forward) {
    if (target.isEmpty())
        return -1;
    if (cols)
        return forward ? target.right : target.left;
    return forward ? target.bottom : target.top;
}

}  // namespace

void TZrF9DataGrid::MouseMove(int x, int y) {
    if (FGridState == gsNormal)
        return;
    if (FGridState == gsColMoving || FGridState == gsRowMoving) {
        const bool cols = FGridState == gsColMoving;
        const int to = moveTarget(x, y);
        if (to == FMovePos)
            return;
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
    if (onSizingLine)
        onSizingLine(FSizingPos, vertical);
    FSizingPos = (vertical ? x : y) + FSizingOfs;
    if (onSizingLine)
        onSizingLine(FSizingPos, vertical);
}

void TZrF9DataGrid::MouseUp(int x, int y, bool left) {
    FHit = {x, y};
    if (FGridState == gsColMoving || FGridState == gsRowMoving) {
        // The draw grid ends the move; the click goes on as usual.
        const bool cols = FGridState == gsColMoving;
        const int to = moveTarget(x, y);
        if (to != FMovePos)
            MouseMove(x, y);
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
            onSizingLine(FSizingPos, colDrag);
        const std::vector<int>& sizes = colDrag ? FColWidths : FRowHeights;
        const int fixed = colDrag ? FFixedCols : FFixedRows;
        const int first = colDrag ? FLeftCol : FTopRow;
        int start = 0;
        if (FSizingIndex < fixed)
            start = extentOf(sizes, 0, FSizingIndex, FGridLineWidth);
        else
            start = extentOf(sizes, 0, fixed, FGridLineWidth) + extentOf(sizes, first, FSizingIndex, FGridLineWidth);
        const int size = FSizingPos - start;
        if (colDrag) {
            if (size > 1) {
                SetColWidth(FSizingIndex, size);
                AdjustLastColumnWidth();
            }
        } else {
            if (size > 1)
                SetRowHeight(FSizingIndex, size);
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
        if (!IsVertical() && cell.x >= 0 && cell.x < FFixedCols) {
            TZrF9DataGridColumn* hit = FColumns->GetColumn(cell.x);
            FocusCell(FLeftCol, cell.y);
            if (hit && hit->Kind() == gctCheckBox)
                FCurrentColumn = hit;
        }
        if (IsTreeStyle() && FCurrentNode && FCurrentNode->SubNodeCount() > 0 && IsHitOnExpandMark()) {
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
    if (IsHitOnHeader()) {
        if (OnColumnHeaderDblClick)
            OnColumnHeaderDblClick(this, FCurrentColumn);
    } else if (IsHitOnData()) {
        if (OnNodeDataDblClick)
            OnNodeDataDblClick(this, FCurrentColumn, FCurrentNode);
    }
}

// --- painting ------------------------------------------------------------------------------

namespace {

struct AxisCell {
    int index;
    int pos;
    int size;
};

// The cells of one axis on screen: fixed ones, then from `first` on.
std::vector<AxisCell> axisCells(const std::vector<int>& sizes, int fixed, int first, int limit, int lw) {
    std::vector<AxisCell> out;
    int at = 0;
    auto add = [&](int i) {
        const int s = sizes[std::size_t(i)];
        if (s < 0)
            return;
        out.push_back({i, at, s});
        at += s + lw;
    };
    for (int i = 0; i < fixed && i < int(sizes.size()) && at < limit; ++i)
        add(i);
    for (int i = std::max(first, fixed); i < int(sizes.size()) && at < limit; ++i)
        add(i);
    return out;
}

}  // namespace

bool TZrF9DataGrid::Paint(gfx::Canvas& c) {
    FPaintGrew = false;
    const int lw = FGridLineWidth;
    const std::vector<AxisCell> cols = axisCells(FColWidths, FFixedCols, FLeftCol, FClientWidth, lw);
    const std::vector<AxisCell> rows = axisCells(FRowHeights, FFixedRows, FTopRow, FClientHeight, lw);
    const gfx::Rect clip = c.clipBox();
    c.setBkMode(gfx::BkMode::Transparent);

    int fixedRowCount = 0;
    for (const AxisCell& r : rows)
        if (r.index < FFixedRows)
            ++fixedRowCount;
    int fixedColCount = 0;
    for (const AxisCell& col : cols)
        if (col.index < FFixedCols)
            ++fixedColCount;
    const int right = cols.empty() ? 0 : cols.back().pos + cols.back().size + lw;
    const int bottom = rows.empty() ? 0 : rows.back().pos + rows.back().size + lw;

    // Grid lines, one multi-segment call per area and axis.
    auto lines = [&](std::size_t r0, std::size_t r1, std::size_t c0, std::size_t c1, gfx::Color color, bool horz,
                     bool vert, gfx::Color bg) {
        if (r0 >= r1 || c0 >= c1 || lw <= 0)
            return;
        const int top = rows[r0].pos, bot = rows[r1 - 1].pos + rows[r1 - 1].size + lw;
        const int left = cols[c0].pos, rgt = cols[c1 - 1].pos + cols[c1 - 1].size + lw;
        // One line after each cell of [i0, i1) of an axis, from `from` to
        // `to` across it; in the background colour when the option is off.
        auto drawAfter = [&](const auto& axis, std::size_t i0, std::size_t i1, int from, int to, bool across,
                             bool shown) {
            std::vector<gfx::Point> pts;
            std::vector<int> counts;
            for (std::size_t i = i0; i < i1; ++i) {
                const int at = axis[i].pos + axis[i].size;
                pts.push_back(across ? gfx::Point{from, at} : gfx::Point{at, from});
                pts.push_back(across ? gfx::Point{to, at} : gfx::Point{at, to});
                counts.push_back(2);
            }
            c.setPen(gfx::Pen::solid(shown ? color : bg));
            c.polyPolyline(pts, counts);
        };
        drawAfter(rows, r0, r1, left, rgt, true, horz);
        drawAfter(cols, c0, c1, top, bot, false, vert);
    };
    const std::size_t fr = std::size_t(fixedRowCount), fc = std::size_t(fixedColCount);
    const bool fixedVert = FOptions & go(goFixedVertLine), fixedHorz = FOptions & go(goFixedHorzLine);
    lines(0, fr, 0, fc, FixedLineColor, fixedHorz, fixedVert, FixedColor);
    lines(0, fr, fc, cols.size(), FixedLineColor, fixedHorz, fixedVert, FixedColor);
    lines(fr, rows.size(), 0, fc, LineColor, fixedHorz, fixedVert, Color);
    lines(fr, rows.size(), fc, cols.size(), LineColor, FOptions & go(goHorzLine), FOptions & go(goVertLine), Color);
    if (fixedColCount > 0 && fixedRowCount > 0 && lw > 0) {
        const AxisCell& lastFixed = cols[fc - 1];
        const int x = lastFixed.pos + lastFixed.size;
        const int y0 = rows[fr - 1].pos;
        const bool more = RowCount() > FTopRow + VisibleRowCount();
        c.setPen(gfx::Pen::solid(FixedLineColor));
        c.moveTo({x, y0});
        c.lineTo({x, more ? FClientHeight : bottom});
    }

    // The cells, area by area.
    const gfx::Rect sel = Selection();
    std::vector<const TZrBandItem*> bandsDone;
    FCaretPos = {-1, -1};
    const bool vertical = IsVertical();
    const bool editorShown = (FOptions & go(goEditing)) && FEditorMode;
    for (const AxisCell& r : rows) {
        const bool fixedRow = r.index < FFixedRows;
        for (const AxisCell& col : cols) {
            gfx::Rect rect{col.pos, r.pos, col.pos + col.size, r.pos + r.size};
            TZrF9DataGridColumn* column = IsShowBand() ? FColumns->GetColumn(vertical ? r.index : col.index) : nullptr;
            if (const TZrBandItem* band = column ? FBands->GetColumnBand(column) : nullptr) {
                if ((vertical ? col.index : r.index) == 0) {
                    // The band cell spans the band's columns (rows).
                    if (std::find(bandsDone.begin(), bandsDone.end(), band) != bandsDone.end())
                        continue;
                    bandsDone.push_back(band);
                    rect = FBands->GetBandClipRect(band);
                } else if (vertical) {
                    // Ordinary cells of a banded row line up under the band's
                    // clip top: below the band's rows before this one.
                    int top = FBands->GetBandClipRect(band).top;
                    for (int i = 0; i < band->Count(); ++i) {
                        const int at = band->GetColumn(i)->_Index();
                        if (at >= 0 && at < r.index && RowHeight(at) >= 0)
                            top += RowHeight(at) + lw;
                    }
                    rect = {rect.left, top, rect.right, top + r.size};
                }
            }
            gfx::Rect visible;
            if (!gfx::intersectRect(visible, rect, clip))
                continue;  // outside the clip: no text work
            unsigned state = fixedRow ? unsigned(gdFixed) : 0u;
            const bool focused = Focused && col.index == FCol && r.index == FRow;
            if (focused) {
                FCaretPos = {rect.left, rect.top};
                state |= gdFocused;
                if (editorShown)
                    continue;  // the editor covers it
            }
            if (!fixedRow && col.index >= sel.left && col.index <= sel.right && r.index >= sel.top &&
                r.index <= sel.bottom)
                state |= gdSelected;
            c.setFont(Font);
            const bool useFocus = (state & gdSelected) &&
                                  (!focused || (FOptions & go(goDrawFocusSelected)) || (FOptions & go(goRowSelect)));
            FBrushColor = useFocus ? FocusBackColor : (fixedRow ? FixedColor : Color);
            c.setTextColor(useFocus ? FocusColor : FontColor);
            DrawCell(c, col.index, r.index, rect, state);
            if (Ctl3D && (fixedRow || col.index < FFixedCols) && fixedVert && fixedHorz)
                DrawRaisedEdge(c, rect);
            if (focused && !(FOptions & go(goRowSelect)) &&
                !((FOptions & go(goEditing)) && (FOptions & go(goAlwaysShowEditor))))
                c.drawFocusRect(rect);
        }
    }
    if (Focused && (FOptions & go(goRowSelect))) {
        const gfx::Rect a = CellRect(std::max(sel.left, 0), sel.top);
        gfx::Rect b = CellRect(sel.right, sel.top);
        if (b.isEmpty() && !cols.empty())
            b = gfx::Rect{right - lw, a.top, right - lw, a.bottom};
        if (!a.isEmpty())
            c.drawFocusRect({a.left, a.top, std::max(b.right, a.right), a.bottom});
    }
    // What lies right of the last column and below the last row.
    if (right < FClientWidth)
        c.fillSolid({right, 0, FClientWidth, FClientHeight}, Color);
    if (bottom < FClientHeight)
        c.fillSolid({0, bottom, std::min(right, FClientWidth), FClientHeight}, Color);
    return FPaintGrew;
}

bool TZrF9DataGrid::ScrollTopRow(gfx::Canvas& c, const gfx::Bitmap& surface, int newTop) {
    const int top = std::clamp(newTop, std::min(FFixedRows, std::max(RowCount() - 1, 0)), std::max(RowCount() - 1, 0));
    const int old = FTopRow;
    if (top == old)
        return false;
    FTopRow = top;
    const int lw = FGridLineWidth;
    const int fixedExtent = extentOf(FRowHeights, 0, FFixedRows, lw);
    const int delta = extentOf(FRowHeights, std::min(old, top), std::max(old, top), lw);
    const int width = FClientWidth;
    if (delta >= FClientHeight - fixedExtent)
        return Paint(c);
    gfx::Rect exposed;
    if (top > old) {
        c.blit({0, fixedExtent, width, FClientHeight - delta}, surface, {0, fixedExtent + delta});
        exposed = {0, FClientHeight - delta, width, FClientHeight};
    } else {
        c.blit({0, fixedExtent + delta, width, FClientHeight}, surface, {0, fixedExtent});
        exposed = {0, fixedExtent, width, fixedExtent + delta};
    }
    gfx::ScopedClip clip(c, exposed);
    return Paint(c);
}

gfx::Rect TZrF9DataGrid::DrawCellText(gfx::Canvas& c, gfx::Rect rect, const std::string& text, TAlignment align) {
    const gfx::Rect clip = rect;
    const int lineHeight = c.textExtent("a").cy;
    const int tw = c.textExtent(text).cx;
    if (rect.width() < tw + 2 * Margin)
        rect.right = rect.left + tw + 2 * Margin;
    int x = rect.left + Margin;
    if (align == taRightJustify)
        x = rect.right - Margin - tw;
    else if (align == taCenter)
        x = rect.left + (rect.width() - tw) / 2;
    const int y = rect.top + (rect.height() - lineHeight) / 2;
    c.fillSolid(clip, FBrushColor);
    if (!text.empty()) {
        gfx::ScopedClip scoped(c, clip);
        c.textOut(x, y, text);
    }
    return rect;
}

void TZrF9DataGrid::DrawBandCaption(gfx::Canvas& c, gfx::Rect rect, const std::string& text, int clipLeft) {
    const gfx::Size ext = c.textExtent(text);
    const int y = rect.top + (rect.height() - ext.cy) / 2;
    const int x = rect.left + (rect.width() - ext.cx) / 2 - 3;
    gfx::Rect clip = rect.inflate(-1, -1);
    if (clipLeft >= 0)
        clip.left = std::max(clip.left, clipLeft);
    gfx::ScopedClip scoped(c, clip);
    c.textOut(x, y, text);
}

void TZrF9DataGrid::DrawRaisedEdge(gfx::Canvas& c, const gfx::Rect& r) {
    // The raised inner edge of a 3-D button face: highlight on the top and
    // left, shadow on the bottom and right.
    if (r.width() < 2 || r.height() < 2)
        return;
    c.fillSolid({r.left, r.top, r.right - 1, r.top + 1}, 0xFFFFFF);
    c.fillSolid({r.left, r.top, r.left + 1, r.bottom - 1}, 0xFFFFFF);
    c.fillSolid({r.left, r.bottom - 1, r.right, r.bottom}, 0xA0A0A0);
    c.fillSolid({r.right - 1, r.top, r.right, r.bottom}, 0xA0A0A0);
}

gfx::Rect TZrF9DataGrid::GetTreeMarkRect(int level, const gfx::Rect& cell) const {
    const int left = (level - (ShowRoot ? 0 : 1)) * FIndent + cell.left + 4;
    return {left, cell.top + Margin, left + FIndent, cell.bottom - Margin};
}

void TZrF9DataGrid::DrawCheckBox(gfx::Canvas& c, const gfx::Rect& rect, bool checked) {
    // A standard 13-pixel check box in the middle of the cell.
    const int size = 13;
    const int x = rect.left + (rect.width() - size) / 2;
    const int y = rect.top + (rect.height() - size) / 2;
    c.fillSolid({x, y, x + size, y + size}, 0xFFFFFF);
    c.frameRect({x, y, x + size, y + size}, gfx::Brush::solid(0x707070));
    if (checked) {
        gfx::ScopedPen pen(c, gfx::Pen::solid(0, 2));
        const gfx::Point tick[] = {{x + 3, y + 6}, {x + 5, y + 9}, {x + 10, y + 3}};
        c.polyline(tick);
    }
}

void TZrF9DataGrid::DrawTreeCell(gfx::Canvas& c, int ACol, int ARow, gfx::Rect rect, TZrF9DataGridColumn* col,
                                 TZrF9DataGridNode* node, unsigned state) {
    const std::string text = node->GetValue(col->Tag());
    const int level = node->Level();
    const gfx::Rect mark = GetTreeMarkRect(level, rect);
    gfx::Color bg = FBrushColor;
    int icon = -1;
    bool handled = false;
    if (OnCustomSetNodeIconIndex)
        OnCustomSetNodeIconIndex(this, col, node, bg, icon, handled);
    c.fillSolid(rect, bg);
    FBrushColor = bg;
    const gfx::Color lineColor = node == FCurrentNode ? 0xD9D8D2 : 0xACA899;  // $D2D8D9 / $99A8AC
    {
        // Connector lines.
        gfx::ScopedPen pen(c, gfx::Pen::solid(lineColor));
        const int p = FDefaultRowHeight % 2 == 0 ? 1 : 0;
        const int y = (mark.top + mark.bottom) / 2 - p;
        const int lowest = ShowRoot ? 0 : 1;
        const TZrF9DataGridNode* a = node;
        for (int lv = level; lv >= lowest && a; --lv, a = a->Parent()) {
            const gfx::Rect m = GetTreeMarkRect(lv, rect);
            const int x = m.left + 5;
            const bool hasNext = a->GetNextVisibleSibling() != nullptr;
            if (!a->Parent()) {
                if (node->_Index() != 0) {
                    c.moveTo({x, rect.top});
                    c.lineTo({x, y});
                }
            } else if (hasNext || lv == level) {
                c.moveTo({x, rect.top});
                c.lineTo({x, y});
            }
            if (hasNext) {
                c.moveTo({x, y});
                c.lineTo({x, rect.bottom});
            }
            if (lv == level) {
                c.moveTo({x + p, y});
                c.lineTo({m.right, y});
            }
        }
    }
    if (!handled && node->SubNodeCount() > 0) {
        const int t = mark.top + (mark.height() - 9) / 2;
        const gfx::Rect box{mark.left + 1, t, mark.left + 10, t + 9};
        c.fillSolid(box, bg);
        c.frameRect(box, gfx::Brush::solid(lineColor));
        gfx::ScopedPen pen(c, gfx::Pen::solid(0));
        c.moveTo({box.left + 2, t + 4});
        c.lineTo({box.left + 7, t + 4});
        if (!node->Expanded) {
            c.moveTo({box.left + 4, t + 2});
            c.lineTo({box.left + 4, t + 7});
        }
    }
    gfx::Rect textRect{mark.right, rect.top, rect.right, rect.bottom};
    if (ImageList && icon >= 0 && icon < ImageList->count()) {
        ImageList->draw(c, icon, mark.left + FIndent, mark.top);
        textRect.left += ImageList->width();
    }
    if (col->Kind() == gctURL) {
        c.setTextColor(0xFF0000);
        gfx::Font f = c.font();
        f.underline = true;
        c.setFont(f);
    }
    bool done = false;
    if (OnCustomDrawNodeCell) {
        OnCustomDrawNodeCell(this, node, col, c, state, text, textRect, done);
        if (done)
            ResizeCell(ACol, ARow, textRect.right - rect.left, textRect.bottom - rect.top);
    }
    if (!done) {
        const gfx::Rect grown = DrawCellText(c, textRect, text, col->DataAlign);
        if (col->Sizable)
            ResizeCell(ACol, ARow, grown.right - rect.left, grown.bottom - rect.top);
    }
}

void TZrF9DataGrid::DrawCell(gfx::Canvas& c, int ACol, int ARow, gfx::Rect rect, unsigned state) {
    TZrF9DataGridColumn* col = FColumns->GetColumn(IsVertical() ? ARow : ACol);
    const int nodeIndex = (IsVertical() ? ACol : ARow) - FDataOffset;
    TZrF9DataGridNode* node = GetVisibleNode(nodeIndex);
    const int bandAxis = IsVertical() ? ACol : ARow;
    const int headerAxis = bandAxis;
    // With the 3-D look band and header contents stay inside the raised edge.
    const int edge = Ctl3D ? 1 : 0;
    if (IsShowBand() && bandAxis == 0 && col) {
        if (TZrBandItem* band = FBands->GetColumnBand(col)) {
            gfx::Rect r = FBands->GetBandRect(band).inflate(-edge, -edge);
            rect = rect.inflate(-edge, -edge);
            bool handled = false;
            if (OnCustomDrawBand) {
                c.fillSolid(rect, FBrushColor);
                OnCustomDrawBand(this, band, c, state, band->Caption, r, handled);
                if (handled)
                    ResizeCell(ACol, ARow, rect.width() + 2 * edge, r.height() + 2 * edge);
            }
            if (!handled) {
                const int clipLeft = band->_Index() == 0 ? -1 : extentOf(FColWidths, 0, FFixedCols, FGridLineWidth);
                c.fillSolid(rect, FBrushColor);
                DrawBandCaption(c, r, band->Caption, clipLeft);
            }
            return;
        }
    }
    if (IsShowHeader() && headerAxis == FHeaderOffset && col) {
        std::string text = col->Caption;
        if (col == FSortColumn && col->Kind() != gctSerNo) {
            if (col->Sort == dgsAsc)
                text += "\u2191";
            else if (col->Sort == dgsDesc)
                text += "\u2193";
        }
        if (col->UseCustomColor)
            FBrushColor = col->HeaderColor;
        rect = rect.inflate(-edge, -edge);
        bool handled = false;
        if (OnCustomDrawHeaderCell) {
            c.fillSolid(rect, FBrushColor);
            OnCustomDrawHeaderCell(this, col, c, state, text, rect, handled);
            if (handled)
                ResizeCell(ACol, ARow, rect.width() + 2 * edge, rect.height() + 2 * edge);
        }
        if (!handled) {
            const gfx::Rect grown = DrawCellText(c, rect, text, col->HeaderAlign);
            if (col->Sizable)
                ResizeCell(ACol, ARow, grown.width() + 2 * edge, grown.height() + 2 * edge);
        }
        return;
    }
    if (bandAxis < FDataOffset || !node || !col) {
        c.fillSolid(rect, FBrushColor);
        return;
    }
    if (col->UseCustomColor) {
        FBrushColor = col->Color;
    } else if (UsesInterlacedColor) {
        const bool current = node == FCurrentNode && ((FOptions & go(goRowSelect)) || col == FCurrentColumn);
        if (!current)
            FBrushColor = nodeIndex % 2 == 0 ? InterlacedColorSecond : InterlacedColorFirst;
    }
    if (col->Kind() == gctURL) {
        c.setTextColor(0xFF0000);
        gfx::Font f = c.font();
        f.underline = true;
        c.setFont(f);
    }
    if (IsTreeStyle() && FColumns->IndexOf(col) == 0) {
        DrawTreeCell(c, ACol, ARow, rect, col, node, state);
        return;
    }
    std::string text;
    if (col->Kind() == gctSerNo) {
        text = std::to_string(nodeIndex + 1);
    } else {
        text = node->GetValue(col->Tag());
        if (col->Kind() == gctMemo)
            text = text.empty() ? "<EMPTY>" : "<CONTENT>";
    }
    bool handled = false;
    if (OnCustomDrawNodeCell) {
        c.fillSolid(rect, FBrushColor);
        OnCustomDrawNodeCell(this, node, col, c, state, text, rect, handled);
        if (handled)
            ResizeCell(ACol, ARow, rect.width(), rect.height());
    }
    if (handled)
        return;
    gfx::Rect grown = rect;
    if (col->Kind() == gctMemo) {
        c.fillSolid(rect, FBrushColor);
        grown = DrawCellText(c, rect, text, taCenter);
    } else if (col->Kind() == gctCheckBox) {
        c.fillSolid(rect, FBrushColor);
        const int top = rect.top + (rect.height() - 16) / 2;
        DrawCheckBox(c, {rect.left, top, rect.right, top + 16},
                     platform::text::asciiEqualNoCase(node->GetValue(col->Tag()), "TRUE"));
    } else {
        grown = DrawCellText(c, rect, text, col->DataAlign);
    }
    if (col->Sizable)
        ResizeCell(ACol, ARow, grown.width(), grown.height());
}

}  // namespace core::ui
