/*
 * Builds a grid from a layout, fills it from a report, and serves its cells for display, sorting,
 * export and selection. LoadLayout makes the columns and one info for each, which the column
 * reaches through its Data pointer. Decode then matches report columns to infos by name and stores
 * the cells in FCells, while the nodes keep the addresses of those cells. Reading methods take a
 * node's own text first and its cell second, so rows must be dropped whenever FCells is cleared or
 * refilled.
 */
#include "bond/base/ui/uZrB1Grid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>

#include "bond/base/ui/ufrmB1DM.h"
#include "core/contracts/ZrExceptions.h"
#include "core/format/ZrFormat.h"
#include "platform/text/Text.h"
#include "screener/broker/PelmoResponse.h"

namespace bond::base::ui {

namespace broker = screener::broker;
using widgets::TZrF9DataGridColumnType;

namespace {

// Types with no counterpart in the base grid, such as cctMemo and cctZelmCode, become normal
// columns; what sets them apart is kept in the column info.
TZrF9DataGridColumnType baseKind(TZrB1GridColumnType AType) {
    switch (AType) {
        case cctCheckBox:
            return widgets::gctCheckBox;
        case cctEdit:
            return widgets::gctEdit;
        case cctNumberEdit:
            return widgets::gctNumberEdit;
        case cctSerNo:
            return widgets::gctSerNo;
        default:
            return widgets::gctNormal;
    }
}

}  // namespace

const TZrB1GridTheme& B1GridTheme() {
    static const TZrB1GridTheme theme;
    return theme;
}

// An alignment given in the layout wins; only atNone falls through to the choice by data type.
widgets::TAlignment GetB1ColumnAlignment(const TZrB1GridColumnInfo& AInfo) {
    switch (AInfo.Alignment) {
        case atLeft:
            return widgets::taLeftJustify;
        case atRight:
            return widgets::taRightJustify;
        case atCenter:
            return widgets::taCenter;
        case atNone:
            break;
    }
    // The test depends on the order of the enum: whatever is declared between b1dtSmallInt and
    // b1dtDouble is set to the right. A string column with atNone passes both tests and ends up on
    // the left.
    if (AInfo.DataType >= b1dtSmallInt && AInfo.DataType <= b1dtDouble)
        return widgets::taRightJustify;
    return AInfo.DataType == b1dtCustom ? widgets::taCenter : widgets::taLeftJustify;
}

// The drawing and comparing handlers capture this and find everything else through the column
// info.
TZrB1Grid::TZrB1Grid() {
    const TZrB1GridTheme& theme = B1GridTheme();
    SetDefaultRowHeight(theme.RowHeight);
    FocusBackColor = theme.FocusBackColor;
    FocusColor = theme.FocusFontColor;
    Images = &B1GridImages();
    OnCustomDrawNodeCell = [this](widgets::TZrF9DataGrid*, TZrF9DataGridNode* ANode, TZrF9DataGridColumn* AColumn,
                                  gfx::Canvas& c, unsigned AState, const std::string& AText, gfx::Rect& ARect,
                                  bool& AHandled) {
        // Check boxes are the base grid's to draw.
        const TZrB1GridColumnInfo* info = ColumnInfoOf(AColumn);
        // With AHandled left as it came, the cell falls back to the base grid. That also covers a
        // column made by AddColumn alone, which has no info.
        if (!info || info->ColumnType == cctCheckBox)
            return;
        DrawB1Cell(c, ANode, AColumn, AState, AText, ARect);
        AHandled = true;
    };
    OnCustomDrawHeaderCell = [this](widgets::TZrF9DataGrid*, TZrF9DataGridColumn* AColumn, gfx::Canvas& c, unsigned,
                                    const std::string& AText, gfx::Rect& ARect, bool& AHandled) {
        if (!ColumnInfoOf(AColumn))
            return;
        DrawHeader(c, AColumn, AText, ARect);
        AHandled = true;
    };
    OnCompare = [this](widgets::TZrF9DataGrid*, TZrF9DataGridColumn* AColumn, TZrF9DataGridNode* A,
                       TZrF9DataGridNode* B, widgets::TZrF9DataGridSortType ASort,
                       int& AResult) { AResult = CompareB1Nodes(AColumn, A, B, ASort); };
}

// The base destructor runs after this class's members are gone. The handlers read those members,
// so they are taken off first.
TZrB1Grid::~TZrB1Grid() {
    OnCustomDrawNodeCell = nullptr;
    OnCustomDrawHeaderCell = nullptr;
    OnCompare = nullptr;
}

// --- configuration ---------------------------------------------------------------------

void TZrB1Grid::LoadFromStream(const std::string& AXml) {
    FThread.check();
    // An empty document keeps the present layout and rows, and OnConfigLoaded is not called.
    if (AXml.empty())
        return;
    // Decoded first: a document that is no configuration leaves the layout.
    const TZrB1GridLayout layout = DecodeB1GridLayout(AXml);
    LoadLayout(layout);
    if (OnConfigLoaded)
        OnConfigLoaded(*this);
}

void TZrB1Grid::LoadLayout(const TZrB1GridLayout& ALayout) {
    FThread.check();
    // Old columns and infos have to go first, since the loops below only append.
    ClearGrid();
    hasSerNoColumn = ALayout.HasSerNoColumn;
    SetIsFullFillClient(ALayout.FullFillClient);
    ReportName = ALayout.ReportName;
    IsHeaderWrap = ALayout.HeaderWrap;
    SetMultiSelect(ALayout.MultiSelect);
    IsAutoSorted = ALayout.AutoSorted;
    isInterlaceColor = ALayout.InterlaceColor;
    // The base grid's own fill takes the same row colours (even rows first).
    UsesInterlacedColor = isInterlaceColor;
    InterlacedColorSecond = B1GridTheme().EvenRowColor;
    InterlacedColorFirst = B1GridTheme().OddRowColor;
    Color = ALayout.Color;
    FontColor = ALayout.FontColor;
    // An absent value differs from a false one: without it the layout does not touch the header
    // setting. The band setting below works the same way.
    if (ALayout.ShowHeader)
        SetIsShowHeader(*ALayout.ShowHeader);
    if (ALayout.ShowBand)
        SetIsShowBand(*ALayout.ShowBand);
    for (const TZrB1GridBandLayout& b : ALayout.Bands) {
        TZrBandItem* band = Bands().Add();
        band->Caption = b.Caption;
        for (const TZrB1GridColumnLayout& c : b.Columns) {
            TZrF9DataGridColumn* column = AddColumn(band, c.Caption, baseKind(c.ColumnType));
            auto info = std::make_unique<TZrB1GridColumnInfo>();
            info->Column = column;
            info->ColumnType = c.ColumnType;
            info->HintType = c.HintType;
            info->DataType = c.DataType;
            info->BrushColor = c.BrushColor;
            info->FontColor = c.FontColor;
            info->NodeBrushColor = c.NodeBrushColor;
            info->NodeFontColor = c.NodeFontColor;
            info->isSerNo = c.IsSerNo;
            info->DataFormat = c.DataFormat;
            info->Name = c.Name;
            info->Alignment = c.Alignment;
            // Column and info point at each other. FColumnInfos owns the info through a
            // unique_ptr, so this address stays good when the info is moved into the vector below
            // and when the vector grows.
            column->Data = info.get();
            column->IsFixed = c.Fixed;
            // Alignment and DataType must already be copied into the info, because the choice is
            // made from them.
            column->DataAlign = GetB1ColumnAlignment(*info);
            if (auto* numberEdit = dynamic_cast<widgets::TZrF9DataGridNumberEditColumn*>(column))
                numberEdit->FormatString = c.DataFormat;
            column->WidthType = c.IsSerNo ? widgets::wtPixel : widgets::wtPercent;
            column->SetVisible(c.Visible);
            // A column without a width in the layout keeps the one it was created with.
            if (c.Width) {
                column->SetWidth(*c.Width);
                // When the columns fill the client area the width is only a share of it, so no
                // fixed size is set.
                if (!ALayout.FullFillClient)
                    column->SetSize(*c.Width);
            }
            column->Sizable = true;
            // The index of a text is its row, and rows are made as the columns need them. If the
            // first column has three texts, rows 0 to 2 are added; a second column with two texts
            // then fills rows 0 and 1 and adds none.
            for (std::size_t row = 0; row < c.RowTexts.size(); ++row) {
                while (Nodes().Count() <= static_cast<int>(row))
                    Nodes().AddNode();
                // A missing text leaves the cell without a value of its own, but its row still
                // exists.
                if (c.RowTexts[row])
                    Nodes().GetNode(static_cast<int>(row))->SetValue(column->Tag(), *c.RowTexts[row]);
            }
            FColumnInfos.push_back(std::move(info));
        }
    }
    Update();
    invalidateAll();
}

// A ReportName of "abc" gives "report name=abc". The handler gets the string by reference and may
// extend or replace it before it is returned.
std::string TZrB1Grid::GetCommand() {
    std::string command = "report name=" + ReportName;
    if (OnModifyCommand)
        OnModifyCommand(*this, command);
    return command;
}

// Without a band the column still joins the grid. It gets no info here, so ColumnInfoOf depends on
// what the caller puts in Data.
TZrF9DataGridColumn* TZrB1Grid::AddColumn(TZrBandItem* ABand, const std::string& ACaption,
                                          widgets::TZrF9DataGridColumnType AType) {
    TZrF9DataGridColumn* column = Columns().AddColumn(ACaption, AType);
    if (ABand)
        ABand->AddColumn(column);
    return column;
}

// Drops what refers to rows: the selection, the range anchor and the cells. The nodes still hold
// addresses into FCells afterwards, so both callers go on to clear the nodes too.
void TZrB1Grid::ForgetRows() {
    RowSelections.clear();
    FRangeAnchor = nullptr;
    FCells.clear();
}

void TZrB1Grid::ClearGrid() {
    FThread.check();
    ForgetRows();
    SetSortColumn(nullptr);
    Clear();
    // The infos go after Clear, because until then the columns' Data pointers refer to them.
    FColumnInfos.clear();
    HasData = false;
    invalidateAll();
}

// --- data ----------------------------------------------------------------------------------

void TZrB1Grid::DecodeResponse(const TStringList& AColumnList, broker::TPelmoResponse& AResponse) {
    FThread.check();
    Decode(AColumnList, AResponse, false);
}

void TZrB1Grid::DecodeTreeResponse(const TStringList& AColumnList, broker::TPelmoResponse& AResponse) {
    FThread.check();
    Decode(AColumnList, AResponse, true);
}

// Name c of the list belongs to column c of the report, so the pairing is by position; the name
// then finds the grid's column. Names without an info and positions beyond the report's columns
// are passed over. The first matched column makes the rows and the later ones only fill them.
void TZrB1Grid::Decode(const TStringList& AColumnList, broker::TPelmoResponse& AResponse, bool ATree) {
    // An empty list leaves the old rows in place and does not call OnDecode.
    if (AColumnList.empty())
        return;
    LockUpdate();
    SetSortColumn(nullptr);
    ForgetRows();
    SetCurrentNode(nullptr);
    Nodes().Clear();
    broker::TPelmoReport* report = AResponse.Report.get();
    // The guard clears the report's rights and unlocks the grid on every way out from here, an
    // exception included. It acts at the end of the function, so an OnDecode handler still runs
    // with the grid locked and the rights present.
    struct TRightsReset {
        broker::TPelmoReport* Report;
        TZrB1Grid& Grid;
        ~TRightsReset() {
            if (Report) {
                Report->FIndicaRights.clear();
                Report->FZelmcodeRights.clear();
            }
            Grid.UnlockUpdate();
        }
    } reset{report, *this};
    // Without a report the grid simply stays empty, and OnDecode is still called.
    if (report) {
        const int rows = report->RecCount();
        const std::size_t columns = report->Columns.size();
        std::size_t matched = 0;
        // These tests must agree with those of the filling loop. A column filled there but not
        // counted here could make FCells grow and move, leaving the nodes with dead addresses.
        for (std::size_t c = 0; c < AColumnList.size() && c < columns; ++c)
            if (const TZrB1GridColumnInfo* info = GetColumnInfo(AColumnList[c]); info && info->Column)
                ++matched;
        // Rows hold pointers into the cells: no reallocation while filling.
        FCells.reserve(matched * static_cast<std::size_t>(rows));
        // The grid's own "id" column supplies the shown text of rows already made, while the two
        // report columns supply the raw numbers of incoming rows. Rows are matched by comparing
        // these texts, so both must spell a number alike.
        const TZrB1GridColumnInfo* idInfo = GetColumnInfo("id");
        const broker::TPelmoReportColumn* parentColumn = report->GetColumnByName("ParentId");
        const broker::TPelmoReportColumn* idColumn = report->GetColumnByName("Id");
        // The float text of a report value ("-1", "12").
        auto floatText = [](const broker::TPelmoReportColumn* AColumn, int ARow) -> std::string {
            if (!AColumn)
                return {};
            // A value that is no number becomes an empty text, which as a parent means the top
            // level.
            const double v = broker::ColumnValueToFloat(*AColumn, ARow);
            return std::isnan(v) ? std::string() : core::format::FloatToStr(v);
        };
        // Holds the node of each report row, in report order, as the first matched column made it;
        // a flat grid goes back to its rows by this index.
        std::vector<TZrF9DataGridNode*> rowNodes;
        bool rowsMade = false;
        // The caller must ask for a tree and the grid must be in tree style; otherwise the rows
        // are filled as a flat list.
        const bool tree = ATree && IsTreeStyle();
        const auto idText = [&](TZrF9DataGridNode* ANode) { return GetCellDisplayStr(idInfo->Column, ANode); };
        // The top rows by their "id" text, the last one of a text winning:
        // a tree row finds its parent here, in one look.
        std::unordered_map<std::string, TZrF9DataGridNode*> topById;
        for (std::size_t c = 0; c < AColumnList.size() && c < columns; ++c) {
            TZrB1GridColumnInfo* info = GetColumnInfo(AColumnList[c]);
            if (!info)
                continue;
            const broker::TPelmoReportColumn& column = *report->Columns[c];
            // The report's type replaces the one from the layout before a value is formatted, even
            // for an info that has no column.
            info->DataType = column.DataType;
            if (!info->Column)
                continue;
            const bool first = !rowsMade;
            rowsMade = true;
            const int tag = info->Column->Tag();
            // Parents are looked up only while rows are being made, and by the text of the "id"
            // cell, so ID has to be the first matched column. If another comes first, the rows all
            // go to the top level.
            const bool findsParents =
                first && tree && platform::text::asciiEqualNoCase(AColumnList[c], "ID") && idInfo && idInfo->Column;
            if (findsParents)
                for (int n = 0; n < Nodes().Count(); ++n)
                    topById[idText(Nodes().GetNode(n))] = Nodes().GetNode(n);
            // Later columns find their row by its "id" text: among the top
            // rows the last, at a top row the row itself before its sub
            // rows, of those the first. Built once per column from the rows
            // as the column finds them.
            std::unordered_map<std::string, TZrF9DataGridNode*> rowById;
            if (!first && tree && idInfo && idInfo->Column)
                for (int n = 0; n < Nodes().Count(); ++n) {
                    TZrF9DataGridNode* top = Nodes().GetNode(n);
                    // Going backwards lets the first of several sub rows with one text be written
                    // last and so win. The top row is written after its sub rows and replaces
                    // them.
                    for (int sub = top->SubNodeCount() - 1; sub >= 0; --sub)
                        rowById[idText(top->GetSubNode(sub))] = top->GetSubNode(sub);
                    rowById[idText(top)] = top;
                }
            for (int r = 0; r < rows; ++r) {
                TZrF9DataGridNode* node = nullptr;
                bool top = false;
                if (first) {
                    TZrF9DataGridNode* parent = nullptr;
                    // 0 and -1 mean the top level.
                    if (findsParents) {
                        const std::string parentId = floatText(parentColumn, r);
                        // Only top rows seen earlier can be parents. For the Id and ParentId pairs
                        // 1/0, 2/1 and 3/2, row 1 goes to the top and row 2 under it; row 3 looks
                        // for 2, which is no top row, and goes to the top itself.
                        if (!parentId.empty() && parentId != "0" && parentId != "-1")
                            if (const auto it = topById.find(parentId); it != topById.end())
                                parent = it->second;
                    }
                    node = parent ? parent->AddNode() : Nodes().AddNode();
                    top = !parent;
                    rowNodes.push_back(node);
                } else if (tree) {
                    if (const auto it = rowById.find(floatText(idColumn, r)); it != rowById.end())
                        node = it->second;
                } else {
                    node = rowNodes[static_cast<std::size_t>(r)];
                }
                // In a tree a report row whose Id text matches no node gets no cell in this
                // column.
                if (!node)
                    continue;
                // The reference, and the address given to the node below, stay good because the
                // space was reserved beforehand.
                TZrB1GridCellInfo& cell = FCells.emplace_back();
                cell.ColumnInfo = info;
                cell.Node = node;
                cell.HasValue = NewB1NullCellValue(column.DataType, cell.Data);
                // The cell starts as a null of the column's type, so a column with fewer values
                // than the report has rows leaves the rest null.
                if (cell.HasValue && static_cast<std::size_t>(r) < column.DataValues.size())
                    CopyB1CellValue(column.DataValues[static_cast<std::size_t>(r)], cell.Data);
                // The column's right times the row's right: a zero on either side makes the cell's
                // right zero, for instance 1 * 0 = 0, and GetGridCellValue then gives no value for
                // the cell.
                cell.PrivilegeInfo =
                    static_cast<std::uint8_t>(B1ReportRight(report->FIndicaRights, c) *
                                              B1ReportRight(report->FZelmcodeRights, static_cast<std::size_t>(r)));
                node->SetObject(tag, &cell);
                // This has to follow SetObject, since idText reads the cell through the node. From
                // here on, later report rows can find this one as their parent.
                if (findsParents && top)
                    topById[idText(node)] = node;
                // Edit columns of a flat decode get the formatted value as the node's own text,
                // which the reading methods prefer to the cell.
                if (!ATree && (info->ColumnType == cctEdit || info->ColumnType == cctNumberEdit))
                    node->SetValue(
                        tag, FormatB1CellValue(info->DataType, cell.HasValue ? &cell.Data : nullptr, info->DataFormat));
            }
        }
    }
    if (OnDecode)
        OnDecode(*this);
}

TZrB1GridColumnInfo* TZrB1Grid::GetColumnInfo(const std::string& AColumnName) const {
    // Names compare as the list of names always did: letter case aside.
    for (const auto& info : FColumnInfos)
        if (platform::text::asciiEqualNoCase(info->Name, AColumnName))
            return info.get();
    return nullptr;
}

TZrF9DataGridColumn* TZrB1Grid::GetColumn(const std::string& AColumnName) const {
    const TZrB1GridColumnInfo* info = GetColumnInfo(AColumnName);
    return info ? info->Column : nullptr;
}

// The cast is unchecked, so in this grid a column's Data may hold nothing but its
// TZrB1GridColumnInfo or null.
TZrB1GridColumnInfo* TZrB1Grid::ColumnInfoOf(const TZrF9DataGridColumn* AColumn) {
    return AColumn ? static_cast<TZrB1GridColumnInfo*>(AColumn->Data) : nullptr;
}

// The node does not own the cell; the pointer is good until FCells is next cleared, by a decode or
// by ClearGrid.
TZrB1GridCellInfo* TZrB1Grid::GetCellInfo(const TZrF9DataGridColumn* AColumn, const TZrF9DataGridNode* ANode) const {
    if (!AColumn || !ANode)
        return nullptr;
    return static_cast<TZrB1GridCellInfo*>(ANode->GetObject(AColumn->Tag()));
}

// The node's own text comes first: check states, edited values and the row texts of a layout live
// there. Only when it is empty is the cell's value formatted.
std::string TZrB1Grid::GetCellDisplayStr(const TZrF9DataGridColumn* AColumn, const TZrF9DataGridNode* ANode) const {
    if (!AColumn || !ANode)
        return {};
    std::string text = ANode->GetValue(AColumn->Tag());
    if (!text.empty())
        return text;
    const TZrB1GridCellInfo* cell = GetCellInfo(AColumn, ANode);
    if (!cell || !cell->ColumnInfo)
        return {};
    // Formatting happens once for each cell and the result is kept. Code that changes the data or
    // format of a cell already shown has to reset HasShown, or the old text stays.
    if (!cell->HasShown) {
        cell->Shown = FormatB1CellValue(cell->ColumnInfo->DataType, cell->HasValue ? &cell->Data : nullptr,
                                        cell->ColumnInfo->DataFormat);
        cell->HasShown = true;
    }
    return cell->Shown;
}

// Missing cells and text that does not parse come back as 0, so the result cannot tell an absent
// value from a real zero.
double TZrB1Grid::GetCellAsFloat(const TZrF9DataGridColumn* AColumn, const TZrF9DataGridNode* ANode) const {
    if (!AColumn || !ANode)
        return 0;
    const std::string text = ANode->GetValue(AColumn->Tag());
    if (!text.empty())
        return platform::text::parseGroupedDecimal(text).value_or(0);
    const TZrB1GridCellInfo* cell = GetCellInfo(AColumn, ANode);
    if (!cell || !cell->HasValue)
        return 0;
    try {
        return GetB1CellAsFloat(&cell->Data);
    } catch (const Exception&) {
        // A value with no numeric reading counts as 0, so the exception does not reach the caller.
        return 0;
    }
}

exportwriters::TExportValue TZrB1Grid::GetGridCellValue(const TZrF9DataGridColumn* AColumn,
                                                        const TZrF9DataGridNode* ANode) const {
    if (!AColumn || !ANode)
        return {};
    const TZrB1GridColumnInfo* info = ColumnInfoOf(AColumn);
    // Serial numbers come from the row's position, not from data: index 0 is exported as 1.
    if (AColumn->Kind() == widgets::gctSerNo || (info && info->isSerNo))
        return static_cast<std::int64_t>(ANode->_Index() + 1);
    const std::string text = ANode->GetValue(AColumn->Tag());
    // The node's own text is exported as text even when it looks like a number, so the edit
    // columns of a flat decode go out in their display format.
    if (!text.empty())
        return text;
    const TZrB1GridCellInfo* cell = GetCellInfo(AColumn, ANode);
    if (!cell)
        return std::string();
    if (cell->PrivilegeInfo == 0 || !cell->HasValue || IsB1CellNull(&cell->Data))
        return {};
    const TZrB1CellValue& v = cell->Data;
    switch (v.Type) {
        case b1dtBool:
            return std::string(v.As<std::uint8_t>() != 0 ? "True" : "False");
        // Word values are exported as text, unlike the other integer types, which reach the
        // default branch as numbers.
        case b1dtWord:
            return std::to_string(v.As<std::uint16_t>());
        case b1dtFloat:
        case b1dtDouble: {
            const double d = GetB1CellAsFloat(&v);
            // NaN and infinities become an empty value.
            return std::isfinite(d) ? exportwriters::TExportValue(d) : exportwriters::TExportValue();
        }
        case b1dtChar8Date:
            // The stored 16-bit number is taken as whole days of a TDateTime, without a time of
            // day.
            return exportwriters::TDateValue{static_cast<TDateTime>(v.As<std::uint16_t>())};
        case b1dtString:
        case b1dtMemo:
            return v.Text;
        default:
            // This again depends on the enum's order, from b1dtByte to b1dtInt64; types handled by
            // a case above never get here.
            if (v.Type >= b1dtByte && v.Type <= b1dtInt64)
                return static_cast<std::int64_t>(GetB1CellAsFloat(&v));
            return {};
    }
}

int TZrB1Grid::GetBandColCount(const TZrBandItem* ABand) const {
    if (!ABand)
        return 0;
    int n = 0;
    // Serial number columns are left out of the count, as are positions where the band returns no
    // column.
    for (int i = 0; i < ABand->Count(); ++i)
        n += ABand->GetColumn(i) && ABand->GetColumn(i)->Kind() != widgets::gctSerNo ? 1 : 0;
    return n;
}

std::string TZrB1Grid::GetZelmCode() const { return GetZelmCode(CurrentNode()); }

// Grid rows include the header rows, so their number is taken off first: with a DataOffset of 1,
// grid row 1 is visible node 0.
std::string TZrB1Grid::GetZelmCodeAtRow(int ARow) const { return GetZelmCode(GetVisibleNode(ARow - DataOffset())); }

std::string TZrB1Grid::GetZelmCode(const TZrF9DataGridNode* ANode) const {
    if (!ANode)
        return {};
    // The first column of this type decides, and the code is returned as it is shown. A grid
    // without such a column gives an empty string.
    for (const auto& info : FColumnInfos)
        if (info->ColumnType == cctZelmCode)
            return GetCellDisplayStr(info->Column, ANode);
    return {};
}

// --- check boxes and selection ------------------------------------------------------------

void TZrB1Grid::ChangeNodeChecked(TZrF9DataGridColumn* AColumn, TZrF9DataGridNode* ANode, TZrB1NodeState AState) {
    FThread.check();
    if (!AColumn || !ANode)
        return;
    // The check state is kept as the text "True" or "False". HandleCheckBoxClick compares with the
    // same spelling, so the two must change together. The event follows even when the state was
    // already the same.
    ANode->SetValue(AColumn->Tag(), AState == b1nsChecked ? "True" : "False");
    if (OnNodeChecked)
        OnNodeChecked(*this, AColumn, ANode, AState);
}

void TZrB1Grid::ClearAllSelectedNode(TZrF9DataGridColumn* AColumn) {
    FThread.check();
    // Each row goes through ChangeNodeChecked, so OnNodeChecked is called for every one of them,
    // including rows that were not checked.
    for (int i = 0; i < Nodes().Count(); ++i)
        ChangeNodeChecked(AColumn, Nodes().GetNode(i), b1nsUnchecked);
}

// Makes the row the whole selection and the start of later Shift ranges. Null clears the selection
// but leaves the current node as it is.
void TZrB1Grid::SelectOneNode(TZrF9DataGridNode* ANode) {
    FThread.check();
    RowSelections.clear();
    FRangeAnchor = ANode;
    if (ANode) {
        SetCurrentNode(ANode);
        RowSelections.push_back(ANode);
    }
    invalidateAll();
}

TZrF9DataGridNode* TZrB1Grid::GetPromissCurrentNode() const {
    return CurrentNode() ? CurrentNode() : GetVisibleNode(0);
}

void TZrB1Grid::SetMultiSelect(bool AValue) {
    FThread.check();
    FMultiSelect = AValue;
    // Ctrl and Shift pick rows only in a grid that selects several.
    SetOptions(AValue ? Options() | widgets::go(widgets::goRangeSelect)
                      : Options() & ~widgets::go(widgets::goRangeSelect));
}

void TZrB1Grid::ToggleSelected(TZrF9DataGridNode* ANode) {
    const auto it = std::find(RowSelections.begin(), RowSelections.end(), ANode);
    if (it == RowSelections.end())
        RowSelections.push_back(ANode);
    else
        RowSelections.erase(it);
}

// Returns true when the click belonged to a check box, which tells AfterMouseUp to leave the row
// selection alone.
bool TZrB1Grid::HandleCheckBoxClick(int x, int y, bool ALeft) {
    TZrF9DataGridNode* node = CurrentNode();
    if (!node || !ALeft)
        return false;
    const gfx::Point cell = MouseCoord(x, y);
    // Clicks on the header rows are not for the check boxes.
    if (cell.y < DataOffset())
        return false;
    TZrF9DataGridColumn* column = Columns().GetColumn(cell.x);
    if (!column)
        column = CurrentColumn();
    const TZrB1GridColumnInfo* info = ColumnInfoOf(column);
    if (!info || info->ColumnType != cctCheckBox)
        return false;
    // The base grid toggled the cell: this confirms and reports its state.
    const TZrB1NodeState state = GetCellDisplayStr(column, node) == "True" ? b1nsChecked : b1nsUnchecked;
    bool allow = true;
    if (OnNodeChecking) {
        // Its handler may show a modal box: the grid, its rows or its columns
        // may have gone meanwhile (a late answer, the page closed).
        const std::weak_ptr<const int> alive = FAlive;
        OnNodeChecking(*this, column, node, state, allow);
        // The grid itself is gone: returning true makes AfterMouseUp return at once, so no member
        // is touched after this.
        if (alive.expired())
            return true;
        // Node and column are only looked up by address here, not dereferenced, because either may
        // have been freed during the handler.
        if (Nodes().IndexOf(node) < 0 || Columns().IndexOf(column) < 0) {
            invalidateAll();
            return true;
        }
    }
    // A refusal writes back the opposite of the toggled state. A click on an empty box has already
    // made it "True"; if the handler says no, "False" is restored and OnNodeChecked is not called.
    if (allow)
        ChangeNodeChecked(column, node, state);
    else
        node->SetValue(column->Tag(), state == b1nsChecked ? "False" : "True");
    Update();
    invalidateAll();
    return true;
}

// Works with CurrentNode, so the base grid must already have moved it to the clicked row.
void TZrB1Grid::AfterMouseUp(int x, int y, bool ALeft, bool ACtrl, bool AShift) {
    FThread.check();
    if (HandleCheckBoxClick(x, y, ALeft) || !ALeft)
        return;
    TZrF9DataGridNode* node = CurrentNode();
    if (!node || !IsHitOnData())
        return;
    const bool range = (Options() & widgets::go(widgets::goRangeSelect)) != 0;
    if (range && ACtrl) {
        ToggleSelected(node);
        FRangeAnchor = node;
    } else if (range && AShift) {
        // Every row from the last plain pick to this one.
        const int from = FRangeAnchor ? FRangeAnchor->_Index() : node->_Index();
        const int to = node->_Index();
        for (int i = std::min(from, to); i <= std::max(from, to) && i >= 0; ++i)
            if (TZrF9DataGridNode* n = GetVisibleNode(i))
                ToggleSelected(n);
    } else {
        // A plain click leaves just this row selected. Plain and Ctrl clicks move the anchor, a
        // Shift click does not.
        RowSelections.assign(1, node);
        FRangeAnchor = node;
    }
    invalidateAll();
}

void TZrB1Grid::AfterKeyUp(std::uint16_t AKey, bool ACtrl, bool AShift) {
    FThread.check();
    // Page Up, Page Down, End, Home and the arrows.
    if (AKey < 0x21 || AKey > 0x28)
        return;
    TZrF9DataGridNode* node = CurrentNode();
    if (!node)
        return;
    if (ACtrl || AShift) {
        // The search keeps a row from entering the list twice. Moving back over a row with Ctrl or
        // Shift held leaves it selected.
        if (std::find(RowSelections.begin(), RowSelections.end(), node) == RowSelections.end())
            RowSelections.push_back(node);
    } else {
        RowSelections.assign(1, node);
        FRangeAnchor = node;
    }
    invalidateAll();
}

bool TZrB1Grid::SelectCell(int ACol, int ARow) {
    // The base call comes first because CurrentColumn below must be the newly selected one. Its
    // result is returned whether or not a memo is shown.
    const bool result = widgets::TZrF9DataGrid::SelectCell(ACol, ARow);
    TZrF9DataGridColumn* column = CurrentColumn();
    const TZrB1GridColumnInfo* info = ColumnInfoOf(column);
    // In a vertical grid the records run across, so the column number picks the node there.
    TZrF9DataGridNode* node = GetVisibleNode((IsVertical() ? ACol : ARow) - DataOffset());
    // A locked grid opens no memo, so a selection moved while Decode is filling does not raise
    // one.
    if (!info || info->ColumnType != cctMemo || !node || !onEditorRequest || IsLocked())
        return result;
    const std::string text = GetCellDisplayStr(column, node);
    if (text.empty())
        return result;
    // The memo's text below the cell, moved back inside the client area.
    const TZrB1GridTheme& theme = B1GridTheme();
    const gfx::Rect cell = CellRect(ACol, ARow);
    // With a client width of 300 and a memo 200 wide, a cell at 150 puts the memo at 100. In a
    // client only 150 wide this gives -50, which the max with 0 below turns into 0, so the memo's
    // top left corner stays visible.
    int left = std::min(cell.left, ClientWidth() - theme.MemoWidth);
    int top = std::min(cell.bottom, ClientHeight() - theme.MemoHeight);
    widgets::TInplaceEditorRequest req;
    req.kind = widgets::gctMemo;
    req.column = column;
    req.node = node;
    req.text = text;
    req.readOnly = true;
    req.rect = gfx::rectXYWH(std::max(left, 0), std::max(top, 0), theme.MemoWidth, theme.MemoHeight);
    onEditorRequest(req);
    return result;
}

// --- layout --------------------------------------------------------------------------------

int TZrB1Grid::VisibleColumnCount() {
    int n = 0;
    for (int i = 0; i < Columns().ColumnCount(); ++i)
        n += Columns().GetColumn(i)->Visible() ? 1 : 0;
    return n;
}

void TZrB1Grid::UpdateRowHeight() {
    FThread.check();
    const int rowHeight = B1GridTheme().RowHeight;
    // The band, when shown, is row 0 and keeps the plain height; only the header row grows with
    // its captions.
    if (IsShowBand())
        SetRowHeight(0, rowHeight);
    const int headerRow = HeaderOffset();
    if (!IsShowHeader()) {
        SetRowHeight(headerRow, rowHeight);
        return;
    }
    int tallest = rowHeight;
    for (int i = 0; i < Columns().ColumnCount(); ++i) {
        TZrF9DataGridColumn* c = Columns().GetColumn(i);
        if (!c->Visible())
            continue;
        // Room for the sort mark on the sorted column.
        const std::string caption = c == SortColumn() ? c->Caption + "11" : c->Caption;
        // The caption is measured in the column's width less 2, but never in less than 1, so a
        // very narrow column still gives a valid width. Without a measuring function the header
        // stays one row high.
        const int h = MeasureWrapped ? MeasureWrapped(caption, std::max(ColWidth(i) - 2, 1)) : rowHeight;
        tallest = std::max(tallest, h);
    }
    // Rounds up to whole rows: with a row height of 20, a tallest caption of 45 gives (45 + 19) /
    // 20 * 20 = 60, while exactly 40 stays 40.
    SetRowHeight(headerRow, (tallest + rowHeight - 1) / rowHeight * rowHeight);
}

void TZrB1Grid::Update() {
    // The header height is set before the base Update, so that the base works with the new height.
    if (IsHeaderWrap)
        UpdateRowHeight();
    widgets::TZrF9DataGrid::Update();
}

// Compares with the text as shown, so a cell displayed as "1,000.00" is not found by "1000". The
// first match becomes current; with no match or an unknown column the current row stays.
void LocateB1GridRow(TZrB1Grid& AGrid, const std::string& AColumnName, const std::string& AText) {
    TZrF9DataGridColumn* column = AGrid.GetColumn(AColumnName);
    if (!column)
        return;
    for (int i = 0; i < AGrid.Nodes().Count(); ++i)
        if (AGrid.GetCellDisplayStr(column, AGrid.Nodes().GetNode(i)) == AText) {
            AGrid.SetCurrentNode(AGrid.Nodes().GetNode(i));
            return;
        }
}

}  // namespace bond::base::ui
