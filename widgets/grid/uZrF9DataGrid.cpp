#include "widgets/grid/uZrF9DataGrid.h"

#include <memory>

// The data model of the grid: its columns, nodes and bands, the draw-grid
// state underneath (counts, sizes, scrolling, options) and the visible-node
// list. Layout and painting are in uZrF9DataGridLayout.cpp, editing, sorting
// and the pointer in uZrF9DataGridInput.cpp.

namespace widgets {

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

void TZrF9DataGridNode::SetValue(int ACol, const std::string& AValue) { SetValue(ACol, std::string(AValue)); }

void TZrF9DataGridNode::SetValue(int ACol, std::string&& AValue) {
    if (ACol < 0)
        return;
    pad(ACol);
    FValues[std::size_t(ACol)] = std::move(AValue);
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
    const int columns = FGrid->Columns().ColumnCount();
    if (columns > 0)
        n->pad(columns - 1);  // the row's cells at once, not one growth per cell
    for (int i = 0; i < columns; ++i)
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

void TZrF9DataGrid::SetColCount(int n) { FDraw.ResizeCols(n, FDefaultColWidth); }

void TZrF9DataGrid::SetRowCount(int n) { FDraw.ResizeRows(n, FDefaultRowHeight); }

void TZrF9DataGrid::SetFixedCols(int n) {
    n = std::max(0, n);
    if (n == FDraw.FixedColCount)
        return;
    FDraw.FixedColCount = n;
    FDraw.LeftCol = n;
    FDraw.Col = std::max(FDraw.Col, n);
}

void TZrF9DataGrid::SetFixedRows(int n) {
    n = std::max(0, n);
    if (n == FDraw.FixedRowCount)
        return;
    FDraw.FixedRowCount = n;
    FDraw.TopRow = n;
    FDraw.Row = std::max(FDraw.Row, n);
}

int TZrF9DataGrid::ColWidth(int c) const { return FDraw.ColWidth(c); }

int TZrF9DataGrid::RowHeight(int r) const { return FDraw.RowHeight(r); }

void TZrF9DataGrid::SetColWidth(int c, int w) {
    if (FDraw.SetColWidth(c, w))
        invalidateAll();
}

void TZrF9DataGrid::SetRowHeight(int r, int h) {
    if (FDraw.SetRowHeight(r, h))
        invalidateAll();
}

gfx::Rect TZrF9DataGrid::Selection() const {
    if (FOptions & go(goRowSelect))
        return {IsVertical() ? FDraw.LeftCol : 0, FDraw.Row, ColCount() - 1, FDraw.Row};
    return {FDraw.Col, FDraw.Row, FDraw.Col, FDraw.Row};
}

void TZrF9DataGrid::SetLeftCol(int c) {
    if (FDraw.ScrollLeftColTo(c))
        invalidateAll();
}

void TZrF9DataGrid::SetTopRow(int r) {
    if (FDraw.ScrollTopRowTo(r))
        invalidateAll();
}

void TZrF9DataGrid::invalidateAll() {
    FThread.check();
    if (onInvalidate)
        onInvalidate(-1, -1);
}

void TZrF9DataGrid::invalidateCell(int col, int row) {
    FThread.check();
    if (onInvalidate)
        onInvalidate(col, row);
}

void TZrF9DataGrid::columnCountChanged(int n) {
    FThread.check();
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
    FThread.check();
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
    FThread.check();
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
    int c = FDraw.Col, r = FDraw.Row;
    NCToCell(ANode, FCurrentColumn, c, r);
    FocusCell(c >= 0 ? c : FDraw.Col, r >= 0 ? r : FDraw.Row);
}

void TZrF9DataGrid::SetCurrentColumn(TZrF9DataGridColumn* AColumn) {
    if (!AColumn || AColumn == FCurrentColumn)
        return;
    int c = FDraw.Col, r = FDraw.Row;
    NCToCell(FCurrentNode, AColumn, c, r);
    if (!FCurrentNode)
        (IsVertical() ? c : r) = IsVertical() ? FDraw.Col : FDraw.Row;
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

}  // namespace widgets
