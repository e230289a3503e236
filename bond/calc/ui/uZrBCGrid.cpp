// The calculator grid's model: cells and their values, the configuration,
// the request command, radio cells, answers, editors and the rights hint.
#include "bond/calc/ui/uZrBCGrid.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "bond/base/uZrB1CommandText.h"
#include "bond/calc/uZrBCLog.h"
#include "core/contracts/ZrExceptions.h"
#include "core/datetime/ServerClock.h"
#include "core/format/ZrFormat.h"
#include "platform/text/Text.h"
#include "screener/broker/PelmoResponse.h"

namespace bond::calc::ui {

namespace b = bond::base;
namespace broker = screener::broker;
using widgets::TInplaceEditorRequest;

namespace {

std::string_view trim(std::string_view s) { return platform::text::trim(s); }

// Converts a whole text to the integer type of AOut, or returns false and leaves AOut as it was.
// The range is that of the type: "300" fails for a byte, and "-1" fails for an unsigned type
// because from_chars takes a minus for signed types only.
template <class T>
bool parseInt(std::string_view AText, T& AOut) {
    AText = trim(AText);
    // One sign: from_chars takes a minus but no plus, so "+-5" is no number.
    if (AText.size() > 1 && AText[0] == '+' && AText[1] != '-')
        AText.remove_prefix(1);
    // The end pointer must reach the end of the text, so "12x" or "7.5" is refused rather than
    // read as 12 or 7.
    const auto [p, ec] = std::from_chars(AText.data(), AText.data() + AText.size(), AOut);
    return ec == std::errc() && p == AText.data() + AText.size() && !AText.empty();
}

// Leaves AOut alone when the text is no number, so a caller must look at the result before using
// it.
bool parseFloat(std::string_view AText, double& AOut) {
    const std::optional<double> v = platform::text::parseDecimal(AText);
    if (v)
        AOut = *v;
    return v.has_value();
}

// Writes a number into the raw bits of a value. T has to be the type that readers of this DataType
// pass to As, because the bits carry no type of their own.
template <class T>
void store(b::TZrB1CellValue& AValue, T AItem) {
    // Clears the bytes a narrow type does not cover; otherwise the rest of an earlier, wider value
    // would stay in Bits.
    AValue.Bits = 0;
    std::memcpy(&AValue.Bits, &AItem, sizeof(T));
}

// Tells whether a cell's value counts as empty for HideOnEmpty. A bool has no null marker and
// counts as empty whatever it holds; a text is empty when it has no characters; other types are
// compared with their marker. A cell without a value object gives false.
bool isNullMarker(const TZrBCGridCellInfo& ACell) {
    if (!ACell.Data)
        return false;
    if (ACell.DataType == b::b1dtBool)
        return true;
    if (b::IsB1TextType(ACell.DataType))
        return ACell.Data->Text.empty();
    return b::IsB1CellNull(&*ACell.Data);
}

// The items of a comma text.
std::vector<std::string> commaItems(const std::string& AText) { return SplitBCCommaText(AText); }

std::string replaceAll(std::string AText, char AFrom, char ATo) {
    std::replace(AText.begin(), AText.end(), AFrom, ATo);
    return AText;
}

// The lists of a grid the const operations read.
widgets::TZrF9DataGridColumns& cols(const TZrBCGrid& AGrid) { return const_cast<TZrBCGrid&>(AGrid).Columns(); }
widgets::TZrF9DataGridNodes& rows(const TZrBCGrid& AGrid) { return const_cast<TZrBCGrid&>(AGrid).Nodes(); }

constexpr gfx::Color kBtnFace = 0xF0F0F0;
constexpr gfx::Color kRowSelect = 14408667;  // 0xDBDBDB
// Positions in the Images list, which DrawNodeCell uses for a memo that has text and for a cell
// the user has no right to see.
constexpr int kMemoImage = 0, kLockImage = 6;

}  // namespace

// --- cell values ---------------------------------------------------------------------

std::string GetBCCellText(const TZrBCGridCellInfo* ACell) {
    // The text a cell shows. No value object gives an empty text, whereas a null date-time gives
    // the null text, so the two states look different on screen.
    if (!ACell || !ACell->Data)
        return {};
    if (ACell->DataType == b::b1dtDateTime) {
        const double v = ACell->Data->As<double>();
        if (broker::IsNullDouble(v))
            return b::kB1NullText;
        // A date-time without a format of its own shows date and time in full.
        return core::format::FormatDateTime(ACell->ADataFormat.empty() ? "yyyy-mm-dd hh:nn:ss" : ACell->ADataFormat, v);
    }
    return b::FormatB1CellValue(ACell->DataType, &*ACell->Data, ACell->ADataFormat);
}

namespace {

// The text for editors and for the request, as opposed to the one shown. A null date-time gives an
// empty text instead of the null text, and a date-time with a value goes out as its day number
// with the time as fraction, whatever AFormat says.
std::string plainText(const TZrBCGridCellInfo& ACell, std::string_view AFormat) {
    if (!ACell.Data)
        return {};
    if (ACell.DataType == b::b1dtDateTime) {
        const double v = ACell.Data->As<double>();
        return broker::IsNullDouble(v) ? std::string() : core::format::FloatToStr(v);
    }
    return b::FormatB1CellPlainValue(ACell.DataType, &*ACell.Data, AFormat);
}

}  // namespace

// Makes sure a cell holds a value of its own DataType. A value of that type is kept; one left from
// another type is replaced by a null value. On false the type has no null value and the cell is
// unchanged, so callers must not go on to use Data.
bool EnsureBCCellValue(TZrBCGridCellInfo& ACell) {
    if (ACell.Data && ACell.Data->Type == ACell.DataType)
        return true;
    b::TZrB1CellValue v;
    if (!b::NewB1NullCellValue(ACell.DataType, v))
        return false;
    ACell.Data = std::move(v);
    return true;
}

// Converts a text into the cell's type. The cell needs a value object first, see
// EnsureBCCellValue, or nothing happens. For numbers, bools and dates, a text that does not
// convert leaves the old value in place and reports nothing.
void SetBCCellText(const std::string& AText, TZrBCGridCellInfo* ACell) {
    if (!ACell || !ACell->Data)
        return;
    b::TZrB1CellValue& v = *ACell->Data;
    // The null text typed by the user or sent as a value. For a number or a date it sets the
    // type's null marker; text cells store it as ordinary text and a bool ignores it.
    const bool dash = trim(AText) == b::kB1NullText;
    // Each type keeps its own null marker, the one its display and
    // emptiness tests know.
    if (dash && ACell->DataType != b::b1dtBool && !b::IsB1TextType(ACell->DataType) &&
        ACell->DataType <= b::b1dtDateTime) {
        b::NewB1NullCellValue(ACell->DataType, v);
        return;
    }
    switch (ACell->DataType) {
        case b::b1dtBool: {
            const std::string t = platform::text::asciiUpper(trim(AText));
            // A number also sets a bool: "2" is stored as 1 and "0" as 0, while "yes" leaves the
            // value as it was.
            long long n = 0;
            if (t == "TRUE")
                store<std::uint8_t>(v, 1);
            else if (t == "FALSE")
                store<std::uint8_t>(v, 0);
            else if (parseInt(t, n))
                store<std::uint8_t>(v, n != 0 ? 1 : 0);
            return;
        }
        case b::b1dtByte: {
            std::uint8_t n;
            if (parseInt(AText, n))
                store(v, n);
            return;
        }
        case b::b1dtSmallInt: {
            std::int16_t n;
            if (parseInt(AText, n))
                store(v, n);
            return;
        }
        case b::b1dtWord: {
            std::uint16_t n;
            if (parseInt(AText, n))
                store(v, n);
            return;
        }
        case b::b1dtInteger: {
            std::int32_t n;
            if (parseInt(AText, n))
                store(v, n);
            return;
        }
        case b::b1dtDWord: {
            std::uint32_t n;
            if (parseInt(AText, n))
                store(v, n);
            return;
        }
        case b::b1dtInt64: {
            std::int64_t n;
            if (parseInt(AText, n))
                store(v, n);
            return;
        }
        case b::b1dtFloat: {
            double d;
            // The size is checked as a double before narrowing, because converting a double beyond
            // the range of float is undefined behaviour.
            if (parseFloat(AText, d) && std::fabs(d) <= FLT_MAX)
                store(v, static_cast<float>(d));
            return;
        }
        case b::b1dtDouble:
        case b::b1dtDateTime: {
            double d;
            if (parseFloat(AText, d))
                store(v, d);
            return;
        }
        case b::b1dtChar8Date: {
            try {
                const double day = b::B1StrToDate(trim(AText));
                // This type holds a day number in 16 bits; CommitDate and the date editor read it
                // back as the same std::uint16_t.
                store(v, static_cast<std::uint16_t>(static_cast<std::int64_t>(day) & 0xFFFF));
            } catch (const std::exception&) {
                // A day that does not exist leaves the value, as any text
                // that does not convert.
            }
            return;
        }
        default:
            v.Text = AText;
            return;
    }
}

// Copies the content alone and goes by the target's type. The caller has to see to it that both
// sides have the same type, as CopyBCCellValue does, else bits of one type would be read as
// another.
void CopyBCRawValue(TZrBCGridCellInfo& ACell, const b::TZrB1CellValue& ASource) {
    if (!ACell.Data || ACell.DataType > b::b1dtDateTime)
        return;
    if (b::IsB1TextType(ACell.DataType))
        ACell.Data->Text = ASource.Text;
    else
        ACell.Data->Bits = ASource.Bits;
}

// Copies value and type from another cell. A source without a value leaves the target untouched;
// it does not clear it.
void CopyBCCellValue(TZrBCGridCellInfo& ACell, const TZrBCGridCellInfo& ASource) {
    if (!ASource.Data)
        return;
    // The old value goes when the types differ, so that EnsureBCCellValue makes a fresh one of the
    // new type before the raw copy.
    if (!ACell.Data || ACell.DataType != ASource.DataType) {
        ACell.DataType = ASource.DataType;
        ACell.Data.reset();
        if (!EnsureBCCellValue(ACell))
            return;
    }
    CopyBCRawValue(ACell, *ASource.Data);
}

// CellEditor asks this as well: a cell whose value is hidden cannot be edited.
bool IsBCCellValueHidden(const TZrBCGridCellInfo* ACell) {
    return ACell && ACell->Data && ACell->HideOnEmpty && isNullMarker(*ACell);
}

// Reads the first record of the named column as plain text. The position of the name in
// AColumnList is also the position in the report's columns. A missing report, an unknown name and
// a column without records all give an empty text.
std::string GetResponseColumnText(const std::string& AName, const TStringList* AColumnList,
                                  const broker::TPelmoResponse* AResponse) {
    if (!AColumnList || !AResponse || !AResponse->Report)
        return {};
    const auto it = std::find(AColumnList->begin(), AColumnList->end(), AName);
    if (it == AColumnList->end())
        return {};
    const std::size_t i = static_cast<std::size_t>(it - AColumnList->begin());
    const auto& columns = AResponse->Report->Columns;
    // The name list and the report are separate, so a name can stand beyond the last column of the
    // report.
    if (i >= columns.size() || columns[i]->DataValues.empty())
        return {};
    b::TZrB1CellValue v;
    // The value needs its type before CopyB1CellValue can fill it.
    if (!b::NewB1NullCellValue(columns[i]->DataType, v))
        return {};
    b::CopyB1CellValue(columns[i]->DataValues[0], v);
    return b::FormatB1CellPlainValue(columns[i]->DataType, &v, "");
}

// --- the grid ---------------------------------------------------------------------------

TZrBCGrid::TZrBCGrid() {
    SetDefaultRowHeight(23);
    widgets::TGridOptions o = Options();
    // Row selection goes too, so single cells are picked. Column sizing is taken away here and
    // given back by LoadLayout for a grid that does not fill its client area.
    o &= static_cast<widgets::TGridOptions>(
        ~(widgets::go(widgets::goRowSizing) | widgets::go(widgets::goColSizing) | widgets::go(widgets::goRowSelect)));
    o |= widgets::go(widgets::goThumbTracking);
    SetOptions(o);
    SetFixedRows(0);
    SetFixedCols(0);
    Color = kBtnFace;
    Font = gfx::Font{"Arial", -12};
    // The clock the date editor falls back on for an empty cell. Being a member it can be
    // replaced, which gives a fixed day.
    Today = [] { return core::ServerDateTimeNow(); };
    // The cells store what their editors give back; no node text is written.
    onEditorDone = [this](TZrF9DataGridNode* ANode, TZrF9DataGridColumn* AColumn, const std::string& AText) {
        return CellEditorDone(ANode, AColumn, AText);
    };
    OnCustomDrawNodeCell = [this](widgets::TZrF9DataGrid*, TZrF9DataGridNode* ANode, TZrF9DataGridColumn* AColumn,
                                  gfx::Canvas& c, unsigned AState, const std::string&, gfx::Rect& ARect,
                                  bool& AHandled) {
        try {
            DrawNodeCell(c, ANode, AColumn, AState, ARect);
        } catch (const std::exception& e) {
            // One cell that fails is logged and the rest of the grid is still painted.
            TZrBCLog::Add("BCGrid(" + Name + ") DrawNodeCell Error : " + e.what());
        }
        // Set after a failure too; otherwise the base grid would draw the cell its own way over
        // what is there.
        AHandled = true;
    };
    OnCustomDrawHeaderCell = [](widgets::TZrF9DataGrid*, TZrF9DataGridColumn* AColumn, gfx::Canvas& c, unsigned,
                                const std::string& AText, gfx::Rect& ARect, bool& AHandled) {
        const TZrBCGridColumnInfo* info = ColumnInfoOf(AColumn);
        // A column without info leaves AHandled as it was, and the base draws its header.
        if (!info)
            return;
        c.fillSolid(ARect, info->BrushColor);
        c.setTextColor(info->FontColor);
        c.setBkMode(gfx::BkMode::Transparent);
        gfx::Rect r = ARect.inflate(-1, -1);
        c.drawText(AText, r, gfx::DT_CENTER | gfx::DT_VCENTER | gfx::DT_SINGLELINE);
        AHandled = true;
    };
}

TZrBCGrid::~TZrBCGrid() {
    // The callbacks set in QueryData reach the grid through this handle and test it for null, so
    // it is withdrawn before the workers are stopped and the members go.
    WithdrawTargetHandle();
    // Its workers hand nothing more over.
    if (Manager)
        Manager->ExitThreadsOf(static_cast<TZrBCGridTarget*>(this));
    else
        TZrBCThreadManager::CreateManager().ExitThreadsOf(static_cast<TZrBCGridTarget*>(this));
}

TZrBCThreadManager& TZrBCGrid::ThreadManager() const {
    return Manager ? *Manager : TZrBCThreadManager::CreateManager();
}

// Column->Data points into FColumnInfos, which owns the info. The two have to be cleared together,
// or the cast yields a dangling pointer.
TZrBCGridColumnInfo* TZrBCGrid::ColumnInfoOf(const TZrF9DataGridColumn* AColumn) {
    return AColumn ? static_cast<TZrBCGridColumnInfo*>(AColumn->Data) : nullptr;
}

// Adds the column to the grid's list and, if ABand is given, to that band. The column has no info
// yet; LoadLayout attaches it.
TZrF9DataGridColumn* TZrBCGrid::AddColumn(TZrBandItem* ABand, const std::string& ACaption,
                                          widgets::TZrF9DataGridColumnType AType) {
    FThread.check();
    TZrF9DataGridColumn* column = cols(*this).AddColumn(ACaption, AType);
    if (ABand)
        ABand->AddColumn(column);
    return column;
}

// --- configuration -------------------------------------------------------------------------

void TZrBCGrid::LoadFromStream(const std::string& AXml) {
    FThread.check();
    const TZrBCGridLayout layout = DecodeBCGridLayout(AXml);
    // A layout with an error is logged and still loaded, with as much of it as was decoded.
    if (!layout.Error.empty())
        TZrBCLog::Add("BCGrid(" + Name + ") LoadFromStream : " + layout.Error);
    LoadLayout(layout);
}

// Rebuilds the grid from a decoded layout: old cells and columns go, settings are taken over, then
// bands, their columns and the cells of each column are made. It can run twice in one start, first
// for the cached configuration and then for a newer one, so nothing of the first may stay.
void TZrBCGrid::LoadLayout(const TZrBCGridLayout& L) {
    FThread.check();
    LockUpdate();
    Clear();
    // A layout that replaces another (the service's newer one after the
    // cached one) starts from no cells: the old ones' rows are gone.
    FCellInfoList.clear();
    // FCells owns the cells, while FCellInfoList, FLastPCellInfo, FEditing and the nodes only
    // point to them. All of them are emptied together here.
    FCells.clear();
    FColumnInfo.clear();
    FColumnInfos.clear();
    FLastPCellInfo = nullptr;
    FEditing = nullptr;
    SetIsFullFillClient(L.FullFillClient);
    widgets::TGridOptions o = Options();
    if (!L.FullFillClient)
        o |= widgets::go(widgets::goColSizing);
    SetOptions(o);
    FReportName = L.ReportName;
    IsAutoSorted = L.AutoSorted;
    FRequireGridList = L.RequireGridList;
    FRequestGridList = L.RequestGridList;
    Color = L.Color;
    FontColor = L.FontColor;
    // Header and band settings are optional; a layout that does not name one leaves the grid's
    // current state.
    if (L.ShowHeader)
        SetIsShowHeader(*L.ShowHeader);
    if (L.ShowBand)
        SetIsShowBand(*L.ShowBand);
    AutoRequestData = L.AutoRequestData;
    RadioType = L.RadioType;
    FhasSerNoColumn = false;
    for (const TZrBCBandLayout& band : L.Bands) {
        TZrBandItem* item = Bands().Add();
        item->Caption = band.Caption;
        for (const TZrBCColumnLayout& col : band.Columns) {
            TZrF9DataGridColumn* column =
                AddColumn(item, col.Caption, static_cast<widgets::TZrF9DataGridColumnType>(widgets::gctNormal));
            auto info = std::make_unique<TZrBCGridColumnInfo>();
            info->Column = column;
            info->ColumnType = col.ColumnType;
            info->DataType = col.DataType;
            info->BrushColor = col.BrushColor;
            info->FontColor = col.FontColor;
            info->NodeBrushColor = col.NodeBrushColor;
            info->NodeFontColor = col.NodeFontColor;
            info->isSerNo = col.isSerNo;
            info->Calc = col.Calc;
            info->DataFormat = col.DataFormat;
            info->Name = col.Name;
            info->ReadOnly = col.ReadOnly;
            info->IsListColumn = col.IsListColumn;
            // The raw pointer stays valid when the info is moved into FColumnInfos below, since
            // only the owning pointer moves and not the object.
            column->Data = info.get();
            column->IsFixed = col.isSerNo;
            FhasSerNoColumn = FhasSerNoColumn || col.isSerNo;
            FColumnInfo.emplace_back(col.Name, info.get());
            FColumnInfos.push_back(std::move(info));
            column->Sizable = true;
            // The serial number column keeps a width in pixels; the others take theirs as a
            // percentage.
            column->WidthType = col.isSerNo ? widgets::wtPixel : widgets::wtPercent;
            if (col.Width) {
                column->SetWidth(*col.Width);
                if (!L.FullFillClient)
                    column->SetSize(*col.Width);
            }
            const int colIndex = cols(*this).IndexOf(column);
            for (const TZrBCCellLayout& cl : col.Cells) {
                // A cell may name a row that is not there yet. With two rows, a RowIndex of 4 adds
                // rows 2, 3 and 4.
                while (rows(*this).Count() <= cl.RowIndex)
                    rows(*this).AddNode();
                TZrF9DataGridNode* node = rows(*this).GetNode(cl.RowIndex);
                // If the layout names the same row and column twice, the cell is reused and the
                // later entry's name and settings win.
                TZrBCGridCellInfo* cell = CellAt(node, colIndex);
                if (cell && cell->Name != cl.Name)
                    ChangeCellName(cl.Name, cell);
                if (!cell)
                    cell = AddCellInfo(node, colIndex, cl.Name);
                cell->CellType = cl.CellType;
                cell->DataType = cl.DataType;
                cell->ADataFormat = cl.DataFormat;
                cell->Info.reset();
                if (cl.Combo) {
                    cell->Info = std::make_unique<TZrBCGridComboInfo>();
                    cell->Info->DisplayList = cl.Combo->DisplayList;
                    cell->Info->DependentCells = cl.Combo->DependentCells;
                    cell->Info->SourceCell = cl.Combo->SourceCell;
                }
                cell->Text = cl.Text;
                cell->ReadOnly = cl.ReadOnly;
                cell->Calc = cl.Calc;
                cell->Radio = cl.Radio;
                cell->Checked = cl.Checked;
                // In rtDouble mode the checked cell is remembered as the latest pick, so that the
                // next pick keeps it as its partner.
                if (cell->Checked && RadioType == rtDouble)
                    FLastPCellInfo = cell;
                cell->HideOnEmpty = cl.HideOnEmpty;
                cell->BrushColor = cl.BrushColor;
                cell->FontColor = cl.FontColor;
                // Counts as permitted until an answer brings the user's rights.
                cell->CellPrivilege = 1;
            }
        }
    }
    UnlockUpdate();
    // Called once all cells exist, so a handler can look them up by name, and on each load, not
    // just the first.
    if (OnConfigLoaded)
        OnConfigLoaded(*this);
    Update();
}

// --- cells ----------------------------------------------------------------------------------

TZrBCGridCellInfo* TZrBCGrid::CellAt(const TZrF9DataGridNode* ANode, int AColumnIndex) const {
    // The node's object slot holds a bare pointer to the cell. Code that frees a cell has to clear
    // the slot or drop the node as well.
    if (!ANode || AColumnIndex < 0)
        return nullptr;
    return static_cast<TZrBCGridCellInfo*>(ANode->GetObject(AColumnIndex));
}

// Gives the cell at a position, making it if needed. An existing cell comes back with its old
// name, so a caller who wants another name uses ChangeCellName, as LoadLayout does.
TZrBCGridCellInfo* TZrBCGrid::AddCellInfo(TZrF9DataGridNode* ANode, int AColumnIndex, const std::string& ANodeName) {
    FThread.check();
    if (TZrBCGridCellInfo* cell = CellAt(ANode, AColumnIndex))
        return cell;
    auto cell = std::make_unique<TZrBCGridCellInfo>();
    cell->Node = ANode;
    cell->Index = static_cast<std::uint32_t>(AColumnIndex);
    TZrF9DataGridColumn* column = cols(*this).GetColumn(AColumnIndex);
    // A cell of a list column takes type, format and colours from its column, because such rows
    // come from answers and have no layout entry of their own.
    if (const TZrBCGridColumnInfo* info = ColumnInfoOf(column); info && info->IsListColumn) {
        cell->CellType = info->ColumnType;
        cell->DataType = info->DataType;
        cell->ADataFormat = info->DataFormat;
        cell->BrushColor = info->NodeBrushColor;
        cell->FontColor = info->NodeFontColor;
    }
    // Names are cut to kBCNameBytes, measured in code page 936. FindCellInfoByName compares with
    // this cut form.
    cell->Name = platform::text::truncateCp936(ANodeName, kBCNameBytes);
    // From here the cell is known in three places: the node's slot, FCellInfoList for searching
    // and FCells as owner. FreeCell undoes the last two and its callers the first.
    ANode->SetObject(AColumnIndex, cell.get());
    FCellInfoList.push_back(cell.get());
    FCells.push_back(std::move(cell));
    return FCells.back().get();
}

void TZrBCGrid::ChangeCellName(const std::string& AName, TZrBCGridCellInfo* ACellInfo) {
    // A pointer that is not in the list, null included, is ignored without being followed.
    if (std::find(FCellInfoList.begin(), FCellInfoList.end(), ACellInfo) == FCellInfoList.end())
        return;
    ACellInfo->Name = platform::text::truncateCp936(AName, kBCNameBytes);
}

// With equal names the cell added first wins. Cells made from an answer's rows have an empty name,
// so they are reached by node and column name instead.
TZrBCGridCellInfo* TZrBCGrid::FindCellInfoByName(const std::string& AName) const {
    for (TZrBCGridCellInfo* cell : FCellInfoList)
        if (cell->Name == AName)
            return cell;
    return nullptr;
}

TZrBCGridCellInfo* TZrBCGrid::FindCellInfoByColumnName(TZrF9DataGridNode* ANode, const std::string& AColumnName) const {
    for (const auto& [name, info] : FColumnInfo)
        if (name == AColumnName)
            return CellAt(ANode, cols(*this).IndexOf(info->Column));
    return nullptr;
}

// ACol and ARow are positions on screen. They are turned into a column and a node first, since a
// column's place on screen need not be its index in the list.
TZrBCGridCellInfo* TZrBCGrid::GetCellInfo(int ACol, int ARow) const {
    if (ACol < FixedCols() || ARow < FixedRows())
        return nullptr;
    TZrF9DataGridColumn* column = nullptr;
    TZrF9DataGridNode* node = nullptr;
    CellToNC(ACol, ARow, column, node);
    if (!column || !node)
        return nullptr;
    return CellAt(node, cols(*this).IndexOf(column));
}

// Forgets and destroys a cell. The node's slot is not touched here: RemoveNode and
// ClearUsedColumnNode set it to null just before the call.
void TZrBCGrid::FreeCell(TZrBCGridCellInfo* ACell) {
    if (!ACell)
        return;
    if (FLastPCellInfo == ACell)
        FLastPCellInfo = nullptr;
    if (FEditing == ACell)
        FEditing = nullptr;
    std::erase(FCellInfoList, ACell);
    std::erase_if(FCells, [ACell](const auto& c) { return c.get() == ACell; });
}

void TZrBCGrid::RemoveNode(TZrF9DataGridNode* ANode) {
    FThread.check();
    if (!ANode)
        return;
    for (int i = 0; i < cols(*this).ColumnCount(); ++i) {
        TZrBCGridCellInfo* cell = CellAt(ANode, i);
        if (cell) {
            ANode->SetObject(i, nullptr);
            FreeCell(cell);
        }
    }
    rows(*this).RemoveNode(ANode);
}

// Drops all rows and their cells but keeps the columns. Between clearing the cells and clearing
// the nodes the slots point at freed objects, so nothing that reads cells may be put in between.
void TZrBCGrid::ClearNodes() {
    FThread.check();
    FCellInfoList.clear();
    FCells.clear();
    FLastPCellInfo = nullptr;
    FEditing = nullptr;
    rows(*this).Clear();
}

bool TZrBCGrid::HasListColumn() const {
    for (const auto& [name, info] : FColumnInfo)
        if (info->IsListColumn)
            return true;
    return false;
}

// Empties the list columns of a grid that also has fixed cells. Rows that still hold a fixed cell
// stay; rows left without a cell are removed.
void TZrBCGrid::ClearUsedColumnNode() {
    FThread.check();
    for (int i = 0; i < cols(*this).ColumnCount(); ++i) {
        const TZrBCGridColumnInfo* info = ColumnInfoOf(cols(*this).GetColumn(i));
        if (!info || !info->IsListColumn)
            continue;
        for (int n = 0; n < rows(*this).Count(); ++n) {
            TZrF9DataGridNode* node = rows(*this).GetNode(n);
            if (TZrBCGridCellInfo* cell = CellAt(node, i)) {
                node->SetObject(i, nullptr);
                FreeCell(cell);
            }
        }
    }
    // Runs from the last row up, so removing a row does not shift the ones still to be looked at.
    for (int n = rows(*this).Count() - 1; n >= 0; --n) {
        TZrF9DataGridNode* node = rows(*this).GetNode(n);
        bool any = false;
        for (int i = 0; i < cols(*this).ColumnCount() && !any; ++i)
            any = CellAt(node, i) != nullptr;
        if (!any)
            rows(*this).RemoveNode(node);
    }
}

void TZrBCGrid::ClearChangedState() {
    for (TZrBCGridCellInfo* cell : FCellInfoList)
        cell->Changed = false;
}

void TZrBCGrid::ClearCellValue() {
    for (TZrBCGridCellInfo* cell : FCellInfoList) {
        // The value object is removed, not set to null, so the cell shows nothing until an answer
        // or EnsureBCCellValue makes a new one.
        cell->Data.reset();
        cell->Changed = false;
    }
}

// Goes back to a grid without columns. FHasData is reset too, so the next request asks for initial
// values again.
void TZrBCGrid::ClearGrid() {
    FThread.check();
    Clear();
    FCellInfoList.clear();
    FCells.clear();
    FColumnInfo.clear();
    FColumnInfos.clear();
    FLastPCellInfo = nullptr;
    FEditing = nullptr;
    FHasData = false;
    RepaintGrid();
}

void TZrBCGrid::RepaintGrid() {
    FThread.check();
    Update();
    invalidateAll();
}

// The place of a combo's current text among its items, used as the sub-list number of a combo that
// depends on it. With the items a,b,c and b shown the result is 1. An unknown cell, a missing
// value or a text outside the list gives -1.
int TZrBCGrid::GetComboSourceIndex(const std::string& AName) const {
    const TZrBCGridCellInfo* cell = FindCellInfoByName(AName);
    if (!cell || !cell->Data || !cell->Info)
        return -1;
    const std::string text = cell->Text ? *cell->Text : GetBCCellText(cell);
    const std::vector<std::string> items = commaItems(cell->Info->DisplayList);
    const auto it = std::find(items.begin(), items.end(), text);
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

// Unchecks the radio cells that may not stay checked beside ACell. ACell itself is left to the
// caller, which checks it afterwards.
void TZrBCGrid::ClearCellRadioState(TZrBCGridCellInfo* ACell) {
    if (!ACell)
        return;
    auto uncheck = [](TZrBCGridCellInfo* c) {
        if (c && c->Radio) {
            // Changed goes with the check mark, so the cell is no longer sent as modified, and
            // Edited goes so that the next answer may fill it.
            c->Checked = false;
            c->Changed = false;
            c->Edited = false;
        }
    };
    try {
        switch (RadioType) {
            case rtNormal:
                // One pick per column: Index is the column's index, so cells of other columns keep
                // their state.
                for (TZrBCGridCellInfo* c : FCellInfoList)
                    if (c != ACell && c->Index == ACell->Index)
                        uncheck(c);
                break;
            case rtAll:
                for (TZrBCGridCellInfo* c : FCellInfoList)
                    if (c != ACell)
                        uncheck(c);
                break;
            case rtDouble:
                // Two cells stay checked, the new one and the one before it. After picks A and B,
                // picking C finds B as the latest: A is unchecked and B and C remain. Picking the
                // latest cell again changes nothing, since otherwise its partner would be lost.
                if (ACell == FLastPCellInfo)
                    return;
                for (TZrBCGridCellInfo* c : FCellInfoList)
                    if (c != ACell && c != FLastPCellInfo)
                        uncheck(c);
                break;
        }
        FLastPCellInfo = ACell;
    } catch (const std::exception& e) {
        TZrBCLog::Add(std::string("BCGrid.ClearCellRadioState Error : ") + e.what());
    }
}

bool TZrBCGrid::IsColumnExport(const TZrF9DataGridColumn* AColumn) const {
    const TZrBCGridColumnInfo* info = ColumnInfoOf(AColumn);
    return AColumn && AColumn->Visible() && info && info->ColumnType != bekCheckBox;
}

// The value of a cell for export, typed where possible. The serial number comes first, then a text
// set on the node itself, then the cell's value. No cell gives an empty text, while a cell without
// a value or with a null one gives an empty export value.
TZrBCExportValue TZrBCGrid::GetGridCellValue(const TZrF9DataGridColumn* AColumn, const TZrF9DataGridNode* ANode) const {
    const TZrBCGridColumnInfo* info = ColumnInfoOf(AColumn);
    if (!info || !ANode)
        return {};
    // Computed from the row's current place, counting from 1, as DrawNodeCell does.
    if (info->isSerNo)
        return static_cast<std::int64_t>(rows(*this).IndexOf(ANode) + 1);
    const int index = cols(*this).IndexOf(AColumn);
    if (std::string own = ANode->GetValue(AColumn->Tag()); !own.empty())
        return own;
    const TZrBCGridCellInfo* cell = CellAt(ANode, index);
    if (!cell)
        return std::string();
    if (!cell->Data)
        return {};
    const b::TZrB1CellValue& v = *cell->Data;
    switch (cell->DataType) {
        case b::b1dtBool:
            return std::string(v.As<std::uint8_t>() ? "True" : "False");
        case b::b1dtByte:
        case b::b1dtSmallInt:
        case b::b1dtInteger:
        case b::b1dtDWord:
        case b::b1dtInt64:
            if (b::IsB1CellNull(&v))
                return {};
            return static_cast<std::int64_t>(b::GetB1CellAsFloat(&v));
        case b::b1dtWord:
            return b::IsB1CellNull(&v) ? TZrBCExportValue{} : TZrBCExportValue{std::to_string(v.As<std::uint16_t>())};
        case b::b1dtFloat:
        case b::b1dtDouble: {
            const double d = b::GetB1CellAsFloat(&v);
            // Infinity and not-a-number are exported as no value.
            if (b::IsB1CellNull(&v) || !std::isfinite(d))
                return {};
            return d;
        }
        case b::b1dtChar8Date:
            // Exported as the day number, not as a formatted date.
            return b::IsB1CellNull(&v) ? TZrBCExportValue{} : TZrBCExportValue{std::int64_t{v.As<std::uint16_t>()}};
        case b::b1dtString:
        case b::b1dtMemo:
            return v.Text;
        default:
            return {};
    }
}

int TZrBCGrid::VisibleColumnCount() const {
    int n = 0;
    for (int i = 0; i < cols(*this).ColumnCount(); ++i)
        n += cols(*this).GetColumn(i)->Visible() ? 1 : 0;
    return n;
}

// --- requests ---------------------------------------------------------------------------------

void TZrBCGrid::QueryData(std::function<void()> ATerminateEvent) {
    FThread.check();
    TZrBCThreadManager& manager = ThreadManager();
    // If this grid's request is still running and agrees to load again, no second one is made.
    // ATerminateEvent is attached to new requests only, so in that case the one given here is not
    // called.
    if (auto running = std::dynamic_pointer_cast<TZrBCGridDataRequest>(
            manager.FindThread(static_cast<TZrBCGridTarget*>(this), bttGridData));
        running && running->TryReload())
        return;
    auto t = TZrBCBaseThread::CreateBC<TZrBCGridDataRequest>(true, manager, Env.Transport);
    t->SetGrid(this);
    t->ModuleName = ModuleName;
    t->RequestURL = Env.RequestURL;
    t->Log = Env.Log;
    // The callbacks take the handle, not this, because the grid may be gone when an answer
    // arrives.
    TZrBCGridTarget::Handle self = TargetHandle();
    t->OnAfterLoadData = [self] {
        if (auto* grid = dynamic_cast<TZrBCGrid*>(self.get()))
            grid->GetRequestGridData();
    };
    // The handler is tested here and again when it is called, as it may have been taken away in
    // between.
    if (OnCustomDecodeData)
        t->OnCustomDecodeData = [self](const TStringList& AColumns, broker::TPelmoResponse& AResponse) {
            if (auto* grid = dynamic_cast<TZrBCGrid*>(self.get()); grid && grid->OnCustomDecodeData)
                grid->OnCustomDecodeData(AColumns, AResponse);
        };
    if (ATerminateEvent)
        t->OnTerminate = [done = std::move(ATerminateEvent)](b::TZrB1BaseThread&) { done(); };
    // Last on purpose: the worker may use the fields and callbacks above as soon as it runs.
    t->Start();
}

// Builds the request from the cells as three parallel lists. For plain columns, one position in
// params, modified and values belongs to one cell: params=code,price,ytm with modified=0,1,0 says
// that only the price was changed. A list column has one name, and its rows share one position,
// parted by ";". The finished text is kept in FCommand unless isRequire is set.
std::string TZrBCGrid::BuildCommandStr(bool isRequire) {
    FThread.check();
    // Names and values go into lists the service splits at "," and ";" and
    // into requests nested in brackets: an item that would change them is
    // sent empty and logged, never as it stands.
    std::vector<std::string> refused;
    auto item = [&refused](const std::string& AText) {
        if (b::IsSafeB1ListItem(AText))
            return AText;
        refused.push_back(AText);
        return std::string();
    };
    std::string params, modified, values;
    for (int ci = 0; ci < cols(*this).ColumnCount(); ++ci) {
        const TZrBCGridColumnInfo* info = ColumnInfoOf(cols(*this).GetColumn(ci));
        if (!info || info->isSerNo)
            continue;
        for (int n = 0; n < rows(*this).Count(); ++n) {
            const TZrBCGridCellInfo* cell = CellAt(rows(*this).GetNode(n), ci);
            if (!cell)
                continue;
            // Memo cells in plain columns are not sent.
            if (cell->CellType == bekMemo && !info->IsListColumn)
                continue;
            // Nor are read-only text cells, unless the layout marks them with Calc. All three
            // lists skip the cell together, which keeps their positions in step.
            if (cell->CellType == bekNormal && cell->ReadOnly && !cell->Calc)
                continue;
            const std::string value = item(plainText(*cell, "NON"));
            if (!info->IsListColumn) {
                params += item(cell->Name) + ",";
                // A checked radio cell counts as modified even if it was checked by the layout and
                // not by the user.
                modified += std::string(cell->Changed || (cell->Radio && cell->Checked) ? "1" : "0") + ",";
                values += value + ",";
            } else {
                modified += std::string(cell->Changed || cell->Checked ? "1" : "0") + ";";
                values += value + ";";
            }
        }
        if (info->IsListColumn) {
            params += item(info->Name) + ",";
            // The last ";" of the column becomes the "," that ends its entry: rows with 0, 1 and 0
            // add "0;1;0;" and leave "0;1;0,".
            if (!modified.empty())
                modified.back() = ',';
            if (!values.empty())
                values.back() = ',';
        }
    }
    b::TZrB1CommandText command = b::TZrB1CommandText::Report(b::IsSafeB1CommandValue(FReportName) ? FReportName : "");
    // Type 1 asks for initial values and is sent until an answer has been applied. Afterwards Type
    // is 2 for a requested calculation and left out otherwise.
    if (!FHasData)
        command.Add("Type", "1");
    else if (Calc)
        command.Add("Type", "2");
    // A code the command does not accept is left out and logged with the refused items.
    if (!FZelmCode.empty() && !command.Add("zelmcode", FZelmCode))
        refused.push_back(FZelmCode);
    if (!params.empty() || !modified.empty() || !values.empty()) {
        // Takes off the separator after the last entry.
        auto drop = [](std::string& s) {
            if (!s.empty())
                s.pop_back();
        };
        drop(params);
        drop(modified);
        drop(values);
        command.Add("params", params);
        command.Add("modified", modified);
        command.Add("values", values);
    }
    for (const std::string& text : refused)
        TZrBCLog::Add("BCGrid(" + Name + ") BuildCommandStr : \"" + text + "\" cannot stand in a command; sent empty");
    std::string text = command.Text();
    // The handler may rewrite the finished command, so FCommand is set after it and holds the text
    // as changed.
    if (OnModifyCommand)
        OnModifyCommand(*this, text, isRequire);
    if (!isRequire)
        FCommand = text;
    return text;
}

// Queries the grids that depend on this one, once its own data has been loaded. Names that
// OnGetGridByName does not know are passed over.
void TZrBCGrid::GetRequestGridData() {
    if (!OnGetGridByName)
        return;
    for (const std::string& name : FRequestGridList)
        if (TZrBCGrid* grid = OnGetGridByName(name))
            grid->QueryData(nullptr);
}

// A new code makes the shown values meaningless. They are dropped, and with FHasData false the
// next request is of Type 1 and asks for the initial values of the new code.
void TZrBCGrid::SetZelmCode(const std::string& AValue) {
    FZelmCode = AValue;
    ClearCellValue();
    FHasData = false;
}

// Runs the follow-up of an edit: a request if the grid asks for data by itself, then the
// OnChanging handler. Callers set the cell's value and flags before calling, because the request
// is built from them.
void TZrBCGrid::SetIsChanged(bool AValue) {
    FisChanged = AValue;
    if (AValue && AutoRequestData)
        QueryData(nullptr);
    if (AValue && OnChanging)
        OnChanging(*this);
}

// --- answers --------------------------------------------------------------------------------------

namespace {

// A report's value into a cell: a cell without a value or of another type
// takes the column's type and a null value first.
void copyFromColumn(TZrBCGridCellInfo& ACell, const broker::TPelmoReportColumn& AColumn, std::size_t ARecord) {
    // The answer decides the type: a cell laid out as text that gets a double column becomes a
    // double cell.
    if (!ACell.Data || ACell.DataType != AColumn.DataType) {
        ACell.DataType = AColumn.DataType;
        ACell.Data.reset();
        if (!EnsureBCCellValue(ACell))
            return;
    }
    // A column shorter than the others leaves the cell with the value it has, which is null if it
    // was made just above.
    if (ARecord < AColumn.DataValues.size())
        b::CopyB1CellValue(AColumn.DataValues[ARecord], *ACell.Data);
}

}  // namespace

TZrF9DataGridColumn* TZrBCGrid::ColumnByName(const std::string& AName) const {
    for (const auto& [name, info] : FColumnInfo)
        if (name == AName)
            return info->Column;
    return nullptr;
}

// Puts an answer into the grid. One list column is enough to treat it as rows; otherwise its first
// record goes into the named cells. AClearEdited matters in the second case only.
void TZrBCGrid::ApplyAnswer(const TStringList& AColumns, broker::TPelmoResponse& AResponse, bool AClearEdited) {
    FThread.check();
    if (!AResponse.Report)
        return;
    // The changes have been answered, so they are not to be flagged as modified in the next
    // request.
    ClearChangedState();
    if (HasListColumn())
        FillGridByColumns(AColumns, *AResponse.Report);
    else
        FillGridByCells(AColumns, *AResponse.Report, AClearEdited);
}

// The step after a successful fill. From now on requests carry no Type 1, and since Calc is reset,
// a calculation is asked for once and not repeated with later requests.
void TZrBCGrid::AnswerApplied() {
    FHasData = true;
    Calc = false;
    RepaintGrid();
}

void TZrBCGrid::FillGridByColumns(const TStringList& AColumns, broker::TPelmoReport& AReport) {
    // Each record is a row made on this thread: an answer with more than the
    // program allows is refused before anything shown changes.
    const std::size_t columns = AReport.Columns.size();
    // Only columns the grid knows count, and the longest of them sets the number of rows.
    std::size_t records = 0;
    for (std::size_t i = 0; i < AColumns.size() && i < columns; ++i)
        if (ColumnByName(AColumns[i]))
            records = std::max(records, AReport.Columns[i]->DataValues.size());
    // A negative limit is raised to 0 first, as it would turn into a huge number when converted to
    // std::size_t.
    if (records > static_cast<std::size_t>(std::max(b::B1AnswerListRows(), 0)))
        throw EReadError("BCGrid(" + Name + ") answer of " + std::to_string(records) + " rows, more than " +
                         std::to_string(b::B1AnswerListRows()) + " a list may hold");
    // With other plain columns in the grid only the cells of the list columns are dropped, so the
    // fixed cells survive. Without them all rows can go at once.
    bool plain = false;
    for (const auto& [name, info] : FColumnInfo)
        plain = plain || (!info->IsListColumn && !info->isSerNo);
    if (plain)
        ClearUsedColumnNode();
    else
        ClearNodes();
    for (std::size_t i = 0; i < AColumns.size() && i < columns; ++i) {
        TZrF9DataGridColumn* column = ColumnByName(AColumns[i]);
        if (!column)
            continue;
        const int ci = cols(*this).IndexOf(column);
        const broker::TPelmoReportColumn& rc = *AReport.Columns[i];
        for (std::size_t r = 0; r < rc.DataValues.size(); ++r) {
            // Rows are added as the first long column needs them and reused by the columns after
            // it.
            while (static_cast<std::size_t>(rows(*this).Count()) <= r)
                rows(*this).AddNode();
            TZrBCGridCellInfo* cell = AddCellInfo(rows(*this).GetNode(static_cast<int>(r)), ci, "");
            copyFromColumn(*cell, rc, r);
            // Rights come per column and per record. Both must be 1 for the cell to be readable;
            // one refusal is enough to lock it.
            const std::uint8_t ir = b::B1ReportRight(AReport.FIndicaRights, i);
            const std::uint8_t zr = b::B1ReportRight(AReport.FZelmcodeRights, r);
            cell->CellPrivilege = ir == 1 && zr == 1 ? 1 : 0;
            SetInplaceEditerValue(cell);
        }
    }
    AReport.FIndicaRights.clear();
    AReport.FZelmcodeRights.clear();
}

// Fills named cells from the first record of the answer. A name that belongs to no cell but to a
// column is taken as that column's new caption, provided the report sends it as a string.
void TZrBCGrid::FillGridByCells(const TStringList& AColumns, broker::TPelmoReport& AReport, bool AClearEdited) {
    const std::size_t columns = AReport.Columns.size();
    for (std::size_t i = 0; i < AColumns.size(); ++i) {
        const std::string& name = AColumns[i];
        if (TZrBCGridCellInfo* cell = FindCellInfoByName(name)) {
            // What the user typed is kept unless the caller asks to clear it, so an answer does
            // not overwrite an input.
            if (!cell->Edited || AClearEdited) {
                cell->Edited = false;
                if (i < columns) {
                    copyFromColumn(*cell, *AReport.Columns[i], 0);
                    cell->CellPrivilege = b::B1ReportRight(AReport.FIndicaRights, i);
                    // If the editor is open on this very cell, it is given the new value as well.
                    SetInplaceEditerValue(cell);
                }
            }
        } else if (i < columns && AReport.Columns[i]->DataType == broker::qdtString) {
            if (TZrF9DataGridColumn* column = ColumnByName(name)) {
                b::TZrB1CellValue v;
                if (!AReport.Columns[i]->DataValues.empty() && b::NewB1NullCellValue(b::b1dtString, v)) {
                    b::CopyB1CellValue(AReport.Columns[i]->DataValues[0], v);
                    column->Caption = v.Text;
                }
            }
        }
    }
    AReport.FIndicaRights.clear();
}

// --- editing -----------------------------------------------------------------------------------------

std::vector<std::string> TZrBCGrid::ComboItems(const TZrBCGridCellInfo& ACell) const {
    // The items a combo offers. Without a source cell they are DisplayList split at the commas.
    // With one, DisplayList is a list of sub-lists and SubListIndex picks one: "a;b,c;d;e" with
    // index 1 gives c, d and e.
    if (!ACell.Info || ACell.Info->DisplayList.empty())
        return {};
    if (ACell.Info->SourceCell.empty())
        return commaItems(ACell.Info->DisplayList);
    const std::vector<std::string> lists = commaItems(ACell.Info->DisplayList);
    const int i = ACell.Info->SubListIndex;
    // An index of -1, set when the source cell has no known choice, gives no items, and
    // ShowInplaceEditor then opens nothing.
    if (i < 0 || i >= static_cast<int>(lists.size()))
        return {};
    return commaItems(replaceAll(lists[static_cast<std::size_t>(i)], ';', ','));
}

// Finds the kind of editor and whether it may write. List columns decide for all their cells,
// elsewhere each cell decides for itself. False means there is no cell at this position.
bool TZrBCGrid::CellEditor(int ACol, int ARow, TZrBCEditKind& AKind, bool& AEditable) const {
    TZrBCGridCellInfo* cell = GetCellInfo(ACol, ARow);
    if (!cell)
        return false;
    TZrF9DataGridColumn* column = nullptr;
    TZrF9DataGridNode* node = nullptr;
    CellToNC(ACol, ARow, column, node);
    const TZrBCGridColumnInfo* info = ColumnInfoOf(column);
    if (info && info->IsListColumn) {
        AKind = info->ColumnType;
        AEditable = !info->ReadOnly;
    } else {
        AKind = cell->CellType;
        AEditable = !cell->ReadOnly;
    }
    if (AEditable && IsBCCellValueHidden(cell))
        AEditable = false;
    return true;
}

// Moves the current cell, picks a radio cell and opens the editor, in that order. Both OnGet
// handlers can override what the layout says.
bool TZrBCGrid::SelectCell(int ACol, int ARow) {
    FThread.check();
    if (cols(*this).ColumnCount() == 0)
        return true;
    // The base moves the current cell and hides any editor; the cells' own
    // editors open here.
    const std::function<void(const TInplaceEditorRequest&)> request = onEditorRequest;
    // Updates are held during the base's move. A lock that was already there belongs to a caller
    // and is left in place.
    const bool lock = IsLocked();
    if (!lock)
        LockUpdate();
    widgets::TZrF9DataGrid::SelectCell(ACol, ARow);
    if (!lock)
        UnlockUpdate();
    // Reset after the base call, because CellEditorDone needs FEditing if closing the old editor
    // hands back its text.
    FEditing = nullptr;
    TZrBCEditKind kind = bekNormal;
    bool editable = false;
    if (!CellEditor(ACol, ARow, kind, editable))
        return true;
    TZrBCGridCellInfo* cell = GetCellInfo(ACol, ARow);
    // Asked before the radio step, as a cell the handler forbids must not be checked either.
    if (OnGetEditable)
        OnGetEditable(*this, ACol, ARow, editable);
    if (cell->Radio && editable) {
        // The other cells are cleared first, because the rule for them depends on the cell picked
        // before this one.
        ClearCellRadioState(cell);
        cell->Checked = true;
        cell->Changed = true;
        invalidateAll();
    }
    if (OnGetEditType)
        OnGetEditType(*this, ACol, ARow, kind);
    ShowInplaceEditor(cell, kind, editable, ACol, ARow);
    return true;
}

// Describes the editor for a cell: kind, place, colours and starting content. It also sets
// FEditorValue to the text the editor starts with, so a caller that only wants the description has
// to save that member, as SetInplaceEditerValue does.
TInplaceEditorRequest TZrBCGrid::EditorRequest(TZrBCGridCellInfo* ACell, TZrBCEditKind AKind, bool AEditable, int ACol,
                                               int ARow) {
    TInplaceEditorRequest req;
    req.perCell = true;
    req.col = ACol;
    req.row = ARow;
    CellToNC(ACol, ARow, req.column, req.node);
    gfx::Rect r = CellRect(ACol, ARow);
    // Leaves the radio glyph uncovered: 20 pixels in a row at least 17 high, the row's height in a
    // lower one.
    if (ACell->Radio)
        r.left += r.height() < 17 ? r.height() : 20;
    // Centres an editor of fixed height in a taller row: 21 in a row of 31 moves the top down by
    // 5. Lower rows keep the full cell.
    auto centre = [&](int AHeight) {
        if (r.height() > AHeight) {
            r.top += (r.height() - AHeight) / 2;
            r.bottom = r.top + AHeight;
        }
    };
    req.hasColors = true;
    req.color = ACell->BrushColor;
    req.fontColor = ACell->FontColor;
    req.readOnly = !AEditable;
    FEditorValue.clear();
    switch (AKind) {
        case bekNormal:
            centre(21);
            req.kind = widgets::gctEdit;
            req.maxLength = 32767;
            if (ACell->Data) {
                req.text = plainText(*ACell, ACell->ADataFormat);
                FEditorValue = req.text;
            }
            break;
        case bekCombo: {
            centre(21);
            r.bottom += 100;
            req.kind = widgets::gctCombo;
            req.items = ComboItems(*ACell);
            std::string current;
            if (ACell->Text)
                current = *ACell->Text;
            else if (ACell->Data)
                current = plainText(*ACell, ACell->ADataFormat);
            const auto it = std::find(req.items.begin(), req.items.end(), current);
            // The current text is looked up in the items. DefaultIndex applies only to a cell that
            // has neither a text nor a value; a text that is not in the list selects nothing.
            req.itemIndex = it != req.items.end()                         ? static_cast<int>(it - req.items.begin())
                            : ACell->Info && !ACell->Text && !ACell->Data ? ACell->Info->DefaultIndex
                                                                          : -1;
            // DefaultIndex can lie beyond a short sub-list.
            if (req.itemIndex >= static_cast<int>(req.items.size()))
                req.itemIndex = -1;
            FEditorValue = req.itemIndex >= 0 ? req.items[static_cast<std::size_t>(req.itemIndex)] : std::string();
            req.text = FEditorValue;
            break;
        }
        case bekDate: {
            centre(21);
            req.kind = widgets::gctDatePicker;
            double now = 0;
            if (ACell->Data && (ACell->DataType == b::b1dtChar8Date || ACell->DataType == b::b1dtDateTime)) {
                now =
                    ACell->DataType == b::b1dtChar8Date ? ACell->Data->As<std::uint16_t>() : ACell->Data->As<double>();
                // A null date becomes 0, which the next step replaces by today.
                if (ACell->DataType == b::b1dtChar8Date && now == b::kB1NullDay)
                    now = 0;
                if (ACell->DataType == b::b1dtDateTime && broker::IsNullDouble(now))
                    now = 0;
            }
            // The picker works with whole days, so the time of a date-time is cut off here and
            // added again by CommitDate.
            req.date = now > 0 ? std::floor(now) : std::floor(Today ? Today() : 0);
            FEditorValue = std::to_string(static_cast<std::int64_t>(req.date));
            break;
        }
        case bekSpin:
            centre(23);
            req.kind = widgets::gctSpinEdit;
            req.spinMin = -99999;
            req.spinMax = 99999;
            req.text = ACell->Data ? plainText(*ACell, "") : std::string();
            FEditorValue = std::to_string(TZrF9DataGrid::SpinEditValue(req.text, req.spinMin));
            break;
        case bekMemo:
            req.kind = widgets::gctMemo;
            req.text = ACell->Text ? *ACell->Text : GetBCCellText(ACell);
            // The memo opens below the cell, 250 wide and 200 high, not over it.
            r = {r.left, r.bottom, r.left + 250, r.bottom + 200};
            break;
        default:
            req.kind = widgets::gctNormal;
            break;
    }
    req.rect = r;
    return req;
}

void TZrBCGrid::ShowInplaceEditor(TZrBCGridCellInfo* ACell, TZrBCEditKind AKind, bool AEditable, int ACol, int ARow) {
    if (!onEditorRequest)
        return;
    // A read-only memo still opens, since that is how its text is read.
    if (!AEditable && AKind != bekMemo)
        return;
    if (AKind == bekMemo && GetBCCellText(ACell).empty() && !ACell->Text)
        return;
    // The source cell may have changed since the last time, and EditorRequest reads this index
    // through ComboItems.
    if (AKind == bekCombo && ACell->Info && !ACell->Info->SourceCell.empty())
        ACell->Info->SubListIndex = GetComboSourceIndex(ACell->Info->SourceCell);
    TInplaceEditorRequest req = EditorRequest(ACell, AKind, AEditable, ACol, ARow);
    if (req.kind == widgets::gctNormal)
        return;
    // A combo without items opens nothing.
    if (req.kind == widgets::gctCombo && req.items.empty())
        return;
    // CellEditorDone accepts a text only for the cell recorded here, so it is set before the host
    // opens the editor.
    FEditing = ACell;
    FEditingKind = AKind;
    onEditorRequest(req);
}

// Shows a newly arrived value in the editor that is open on the cell. For other cells it does
// nothing.
void TZrBCGrid::SetInplaceEditerValue(TZrBCGridCellInfo* ACell) {
    if (!ACell || ACell != FEditing || !onEditorReload)
        return;
    int col = -1, row = -1;
    TZrF9DataGridColumn* column = cols(*this).GetColumn(static_cast<int>(ACell->Index));
    NCToCell(ACell->Node, column, col, row);
    // Negative positions mean that the cell is not on screen at the moment.
    if (col < 0 || row < 0)
        return;
    // EditorRequest overwrites FEditorValue. The old text is put back and replaced only if the
    // host did take the new value, so the member keeps matching what the editor started from.
    const std::string before = FEditorValue;
    const TInplaceEditorRequest req = EditorRequest(ACell, FEditingKind, true, col, row);
    const std::string after = FEditorValue;
    FEditorValue = before;
    if (onEditorReload(req))
        FEditorValue = after;
}

// Takes the text an editor hands back and stores it by the kind of editor that was opened. It
// returns true even when nothing is stored, because the cell and not the node keeps the value.
bool TZrBCGrid::CellEditorDone(TZrF9DataGridNode* ANode, TZrF9DataGridColumn* AColumn, const std::string& AText) {
    FThread.check();
    TZrBCGridCellInfo* cell = FEditing;
    // Cleared before the commit, so a second call for the same editor finds nothing to store.
    FEditing = nullptr;
    // Only the cell the editor was opened on, and only while it is there.
    if (!cell || !AColumn || cell->Node != ANode || cols(*this).IndexOf(AColumn) != static_cast<int>(cell->Index) ||
        std::find(FCellInfoList.begin(), FCellInfoList.end(), cell) == FCellInfoList.end())
        return true;
    switch (FEditingKind) {
        case bekNormal:
            CommitText(cell, AText);
            break;
        case bekCombo:
            CommitCombo(cell, AText);
            break;
        case bekDate: {
            std::int32_t day = 0;
            // The date editor gives back a day number as text; other text is dropped.
            if (parseInt(AText, day))
                CommitDate(cell, day);
            break;
        }
        case bekSpin:
            CommitSpin(cell, AText);
            break;
        default:
            break;  // the memo stores nothing
    }
    return true;
}

void TZrBCGrid::CommitText(TZrBCGridCellInfo* ACell, const std::string& AText) {
    if (!ACell || !EnsureBCCellValue(*ACell))
        return;
    // Compared with the text the editor was filled with. Opening and closing a cell whose format
    // rounds its value therefore does not replace the exact value by the rounded one, and no
    // request is sent.
    if (AText == plainText(*ACell, ACell->ADataFormat))
        return;
    SetBCCellText(AText, ACell);
    // Both flags are set before SetIsChanged: Changed marks the cell as modified in a request that
    // may be built there, Edited shows it bold and protects it from the answer.
    ACell->Changed = true;
    ACell->Edited = true;
    SetIsChanged(true);
    invalidateAll();
}

void TZrBCGrid::CommitCombo(TZrBCGridCellInfo* ACell, const std::string& AItem) {
    if (!ACell || !EnsureBCCellValue(*ACell))
        return;
    const std::vector<std::string> items = ComboItems(*ACell);
    const auto it = std::find(items.begin(), items.end(), AItem);
    const int index = it == items.end() ? -1 : static_cast<int>(it - items.begin());
    if (AItem == plainText(*ACell, ACell->ADataFormat))
        return;
    SetBCCellText(AItem, ACell);
    // Text takes precedence over the value when the cell is drawn, so the layout's text has to go
    // once an item was picked.
    ACell->Text.reset();
    ACell->Changed = true;
    ACell->Edited = true;
    SetIsChanged(true);
    UpdateDependentCells(ACell, index);
    invalidateAll();
}

// Carries a combo's choice over to the cells it names. Picking the second item passes 1, and a
// dependent combo with the lists "a;b,c;d" then offers c and d and takes c. Cells that depend on
// those in turn are not followed.
void TZrBCGrid::UpdateDependentCells(TZrBCGridCellInfo* ACell, int AItemIndex) {
    if (!ACell || !ACell->Info)
        return;
    for (const std::string& name : commaItems(ACell->Info->DependentCells)) {
        TZrBCGridCellInfo* dep = FindCellInfoByName(name);
        if (!dep || !EnsureBCCellValue(*dep))
            continue;
        // A plain text cell is set to 1, whatever item was picked.
        if (dep->CellType == bekNormal) {
            SetBCCellText("1", dep);
        } else if (dep->CellType == bekCombo && dep->Info) {
            dep->Info->SubListIndex = AItemIndex;
            dep->Info->DefaultIndex = 0;
            const std::vector<std::string> items = ComboItems(*dep);
            SetBCCellText(items.empty() ? std::string() : items.front(), dep);
            dep->Text.reset();
        } else {
            continue;
        }
        // Marked like an input of the user, so the value is sent as modified and not overwritten
        // by the next answer.
        dep->Edited = true;
        dep->Changed = true;
    }
    RepaintGrid();
}

void TZrBCGrid::CommitDate(TZrBCGridCellInfo* ACell, std::int32_t ADay) {
    if (!ACell || !EnsureBCCellValue(*ACell))
        return;
    b::TZrB1CellValue& v = *ACell->Data;
    if (ACell->DataType == b::b1dtDateTime) {
        // A date-time takes the new day and keeps its time of day.
        double old = v.As<double>();
        if (broker::IsNullDouble(old) || !std::isfinite(old))
            old = 0;
        // With 45000.75 in the cell, picking day 45010 stores 45010.75. A null value counts as 0
        // and so gets no time of day.
        const double time = old - std::floor(old);
        if (static_cast<std::int64_t>(std::floor(old)) == ADay)
            return;
        store(v, static_cast<double>(ADay) + time);
    } else if (ACell->DataType == b::b1dtChar8Date) {
        // The day must fit into 16 bits without a sign, 0 to 65535; a day outside is dropped, not
        // wrapped round.
        if (ADay < 0 || ADay > 0xFFFF || v.As<std::uint16_t>() == ADay)
            return;
        store(v, static_cast<std::uint16_t>(ADay));
    } else {
        return;
    }
    ACell->Changed = true;
    ACell->Edited = true;
    SetIsChanged(true);
    invalidateAll();
}

void TZrBCGrid::CommitSpin(TZrBCGridCellInfo* ACell, const std::string& AValue) {
    if (!ACell || !EnsureBCCellValue(*ACell))
        return;
    // The spin editor stores what it shows, as the text editor does.
    if (AValue == plainText(*ACell, ""))
        return;
    SetBCCellText(AValue, ACell);
    ACell->Changed = true;
    ACell->Edited = true;
    SetIsChanged(true);
    invalidateAll();
}

// --- drawing -------------------------------------------------------------------------------------------

namespace {

void drawCellText(gfx::Canvas& c, const std::string& AText, const gfx::Rect& ARect, widgets::TAlignment AAlign) {
    if (AText.empty())
        return;
    gfx::Rect r = ARect.inflate(-1, -1);
    // DT_NOPREFIX keeps an "&" in a value visible; without it the character would be taken as an
    // accelerator mark.
    std::uint32_t flags = gfx::DT_VCENTER | gfx::DT_SINGLELINE | gfx::DT_NOPREFIX;
    if (AAlign == widgets::taRightJustify) {
        flags |= gfx::DT_RIGHT;
        r.right -= 3;
    } else if (AAlign == widgets::taCenter) {
        flags |= gfx::DT_CENTER;
    } else {
        r.left += 3;
    }
    // Clips a text that is wider than its cell, one pixel inside the border, so it does not run
    // into the neighbour.
    const gfx::ScopedClip clip(c, ARect.inflate(-1, -1));
    c.drawText(AText, r, flags);
}

void drawImageCentred(gfx::Canvas& c, const gfx::ImageList* AImages, int AIndex, const gfx::Rect& ACell) {
    // A list that is missing or has too few images leaves the cell without a glyph.
    if (!AImages || AIndex >= AImages->count())
        return;
    AImages->draw(c, AIndex, ACell.left + (ACell.width() - AImages->width()) / 2,
                  ACell.top + (ACell.height() - AImages->height()) / 2);
}

// The radio glyph: a round frame, a dot when checked.
void drawRadio(gfx::Canvas& c, const gfx::Rect& ABox, bool AChecked) {
    // At most 13 pixels, less in a small box. In the usual box of height 16 the circle starts one
    // pixel below its top.
    const int size = std::min({ABox.width(), ABox.height(), 13});
    const int x = ABox.left + 2, y = ABox.top + (ABox.height() - size) / 2;
    const gfx::Rect circle{x, y, x + size, y + size};
    gfx::ScopedPen pen(c, gfx::Pen{gfx::PenStyle::Solid, 1, 0x808080});
    gfx::ScopedBrush brush(c, gfx::Brush::solid(0xFFFFFF));
    c.ellipse(circle);
    if (AChecked) {
        gfx::ScopedPen dotPen(c, gfx::Pen{gfx::PenStyle::Solid, 1, 0x000000});
        gfx::ScopedBrush dot(c, gfx::Brush::solid(0x000000));
        c.ellipse(circle.inflate(-3, -3));
    }
}

}  // namespace

// Paints one cell: background, then row number, text or image. Colours come from the column;
// outside list columns the cell's own replace them; a fixed column or the selected row then
// overrides the background but not the font colour.
void TZrBCGrid::DrawNodeCell(gfx::Canvas& c, TZrF9DataGridNode* ANode, TZrF9DataGridColumn* AColumn, unsigned,
                             const gfx::Rect& ARect) {
    const TZrBCGridColumnInfo* info = ColumnInfoOf(AColumn);
    const int ci = cols(*this).IndexOf(AColumn);
    const TZrBCGridCellInfo* cell = CellAt(ANode, ci);
    gfx::Color brush = info ? info->NodeBrushColor : Color;
    gfx::Color font = info ? info->NodeFontColor : FontColor;
    if (cell && !(info && info->IsListColumn)) {
        brush = cell->BrushColor;
        font = cell->FontColor;
    }
    if (AColumn && AColumn->IsFixed)
        brush = kBtnFace;
    else if ((Options() & widgets::go(widgets::goRowSelect)) && ANode == CurrentNode())
        brush = kRowSelect;
    c.fillSolid(ARect, brush);
    c.setTextColor(font);
    c.setBkMode(gfx::BkMode::Transparent);
    std::string text;
    widgets::TAlignment align = widgets::taLeftJustify;
    if (info && info->isSerNo && rows(*this).Count() > 0) {
        // Taken from the row's current place, so numbers stay consecutive after rows are removed
        // or sorted.
        text = std::to_string(rows(*this).IndexOf(ANode) + 1);
        align = widgets::taCenter;
    } else if (cell) {
        text = cell->Text ? *cell->Text : GetBCCellText(cell);
    }
    if (!cell) {
        drawCellText(c, text, ARect, align);
        return;
    }
    gfx::Font f = Font;
    // Bold marks an input the user made and no answer has replaced yet.
    if (cell->Edited)
        f.weight = 700;
    const gfx::ScopedFont sf(c, f);
    gfx::Rect textRect = ARect;
    if (cell->Radio) {
        // A row of 23 gets a box of 16, set 3 pixels below its top; a row of 17 or less gets its
        // own height less 2.
        const int boxHeight = ARect.height() > 17 ? 16 : ARect.height() - 2;
        const gfx::Rect box{ARect.left, ARect.top + (ARect.height() - boxHeight) / 2, ARect.left + DefaultColWidth(),
                            ARect.top + (ARect.height() - boxHeight) / 2 + boxHeight};
        drawRadio(c, box, cell->Checked);
        textRect.left += ARect.height() > 17 ? 20 : ARect.height();
    }
    TZrBCEditKind kind = cell->CellType;
    if (info && info->IsListColumn)
        kind = info->ColumnType;
    const bool editable = !((info && info->IsListColumn) ? info->ReadOnly : cell->ReadOnly);
    // A memo with text shows its image instead of the text, which is read in the editor.
    if (kind == bekMemo && cell->Data && !GetBCCellText(cell).empty()) {
        // The lock appears only if the cell is read-only and the user has no right to it; an
        // editable cell shows its text even without the right.
        drawImageCentred(c, Images, kMemoImage, ARect);
    } else if (editable || cell->CellPrivilege != 0) {
        drawCellText(c, text, textRect, align);
    } else {
        drawImageCentred(c, Images, kLockImage, ARect);
    }
}

void TZrBCGrid::DrawCell(gfx::Canvas& c, int ACol, int ARow, gfx::Rect rect, unsigned state) {
    try {
        // A grid without rows paints plain background in the data area; header cells still go to
        // the base below.
        if (rows(*this).Count() == 0 && ARow >= DataOffset()) {
            c.fillSolid(rect, ACol < FixedCols() ? kBtnFace : Color);
            return;
        }
        widgets::TZrF9DataGrid::DrawCell(c, ACol, ARow, rect, state);
    } catch (const std::exception& e) {
        TZrBCLog::Add("BCGrid(" + Name + ") DrawCell(" + std::to_string(ACol) + "," + std::to_string(ARow) +
                      ") Error : " + e.what());
    }
}

// Shows the rights hint while the mouse is over a cell the user has no right to, and closes it
// elsewhere.
void TZrBCGrid::HintMouseMove(int x, int y) {
    const gfx::Point cell = MouseCoord(x, y);
    if (cell.x == FMovePosCol && cell.y == FMovePosRow)
        return;
    // Stored before the tests below, so moving about within one cell, or outside the rows at one
    // position, does not open or close the hint again and again.
    FMovePosCol = cell.x;
    FMovePosRow = cell.y;
    auto close = [&] {
        if (onRightsHint)
            onRightsHint(false, x, y, {});
    };
    // Left of the grid, above the data rows or below the last visible one there is no cell to ask
    // about.
    if (cell.x < 0 || cell.y < DataOffset() || cell.y >= DataOffset() + VisibleNodeCount())
        return close();
    const TZrBCGridCellInfo* info = GetCellInfo(cell.x, cell.y);
    if (!info || info->CellPrivilege != 0)
        return close();
    if (onRightsHint)
        onRightsHint(true, x, y, NoRightsHint);
}

}  // namespace bond::calc::ui
