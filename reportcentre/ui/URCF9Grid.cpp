/*
 * Shows a data-broker report in a node grid while keeping the typed values behind the cells.
 * BindReport copies each value into a record; FCellInfoLst owns the records, and the nodes hold
 * plain pointers to them under the column's tag. Sorting works on these records, while drawing and
 * the text and number lookups prefer a text set on the node and fall back to the record. Records
 * and nodes therefore have to be cleared together.
 */
#include "reportcentre/ui/URCF9Grid.h"

#include <exception>

#include "core/contracts/ZrExceptions.h"
#include "core/format/ZrFormat.h"
#include "platform/text/Text.h"
#include "reportcentre/common/URCCommon.h"

namespace reportcentre::ui {

using namespace screener::broker;
using widgets::TZrF9DataGridColumn;
using widgets::TZrF9DataGridNode;

TZrURCF9Grid::TZrURCF9Grid() {
    OnCompare = [this](widgets::TZrF9DataGrid*, TZrF9DataGridColumn* AColumn, TZrF9DataGridNode* N1,
                       TZrF9DataGridNode* N2, widgets::TZrF9DataGridSortType ASort, int& AResult) {
        // Cells without a record, or in a column of another class, count as equal.
        AResult = 0;
        auto* column = dynamic_cast<TZrURCF9Column*>(AColumn);
        const TCellInfo* a = column ? CellOf(column, N1) : nullptr;
        const TCellInfo* b = column ? CellOf(column, N2) : nullptr;
        if (!a || !b)
            return;
        const TZrColumnSortType state = ASort == widgets::dgsAsc    ? cstAsc
                                        : ASort == widgets::dgsDesc ? cstDesc
                                                                    : cstNone;
        AResult = URCF9Compare(column->DataType, a->Value, b->Value, column->Format, state);
    };
    OnCustomDrawNodeCell = [this](widgets::TZrF9DataGrid*, TZrF9DataGridNode* ANode, TZrF9DataGridColumn* AColumn,
                                  gfx::Canvas& ACanvas, unsigned, const std::string&, gfx::Rect& ARect, bool& ADone) {
        auto* column = dynamic_cast<TZrURCF9Column*>(AColumn);
        // Returning with ADone untouched leaves columns of other classes unmarked as drawn.
        if (!column)
            return;
        ACanvas.fillRect(ARect, ACanvas.brush());
        const std::string text = NodeValue2Str(column, ANode);
        const TPelmoDataType t = column->DataType;
        std::uint32_t flags = gfx::DT_SINGLELINE | gfx::DT_VCENTER | gfx::DT_NOPREFIX;
        gfx::Rect r{ARect.left + 1, ARect.top + 1, ARect.right - 1, ARect.bottom - 1};
        // Relies on the numeric types standing together in the enum. In a cell from 0 to 80 the
        // text area is 1 to 79; numbers end at 77, while plain text starts at 3.
        if (t >= qdtSmallInt && t <= qdtDouble) {
            flags |= gfx::DT_RIGHT;
            r.right -= 2;
        } else if (t == qdtCustom) {
            flags |= gfx::DT_CENTER;
        } else {
            r.left += 2;
        }
        gfx::ScopedClip clip(ACanvas, r);
        ACanvas.drawText(text, r, flags);
        ADone = true;
    };
}

TZrURCF9Grid::~TZrURCF9Grid() {
    // The nodes point at the records; both go before the base grid.
    FCellInfoLst.clear();
}

TZrURCF9Column* TZrURCF9Grid::AddURCColumn(const std::string& ACaption) {
    FThread.check();
    auto column = std::make_unique<TZrURCF9Column>(this);
    column->Caption = ACaption;
    // Taken before the move, after which the grid owns the column and the caller merely borrows
    // it.
    TZrURCF9Column* raw = column.get();
    Columns().AddtoColumns(std::move(column));
    return raw;
}

void TZrURCF9Grid::LoadGridData() {
    FThread.check();
    if (OnLoadData)
        OnLoadData(*this);
}

// Keeps the columns, which BindReport needs because it fills those already there. The sort column
// is reset too, so new rows start unsorted.
void TZrURCF9Grid::ClearNode() {
    FThread.check();
    FCellInfoLst.clear();
    SetSortColumn(nullptr);
    Nodes().Clear();
    Update();
}

void TZrURCF9Grid::ClearGrid() {
    FThread.check();
    FCellInfoLst.clear();
    Clear();
}

const TZrURCF9Grid::TCellInfo* TZrURCF9Grid::CellOf(const TZrF9DataGridColumn* AColumn,
                                                    const TZrF9DataGridNode* ANode) const {
    if (!AColumn || !ANode)
        return nullptr;
    // The cast is unchecked: an object stored under a TZrURCF9Column's tag must be a TCellInfo, as
    // BindReport stores it.
    return static_cast<const TCellInfo*>(ANode->GetObject(AColumn->Tag()));
}

// Matches columns by position, not by name: a report of five columns over a grid of three fills
// the first three. Without a response or report the present rows stay.
void TZrURCF9Grid::BindReport(const TPelmoResponse* AResponse) {
    FThread.check();
    if (!AResponse || !AResponse->Report)
        return;
    const TPelmoReport& report = *AResponse->Report;
    LockUpdate();
    // An exception is caught and logged here so that UnlockUpdate below still runs; rows filled up
    // to then remain.
    try {
        ClearNode();
        std::vector<TZrF9DataGridNode*> nodes;
        for (std::size_t i = 0; i < report.RowInfos.size(); ++i)
            nodes.push_back(Nodes().AddNode());
        for (std::size_t c = 0; c < report.Columns.size() && static_cast<int>(c) < Columns().ColumnCount(); ++c) {
            const TPelmoReportColumn& rc = *report.Columns[c];
            TZrF9DataGridColumn* column = Columns().GetColumn(static_cast<int>(c));
            auto* urc = dynamic_cast<TZrURCF9Column*>(column);
            // The report decides the type, which comparing, drawing and conversion read later.
            if (urc)
                urc->DataType = rc.DataType;
            for (std::size_t j = 0; j < nodes.size(); ++j) {
                // A column may hold fewer values than there are rows; the missing cells get a null
                // value or an empty text.
                const TPelmoValue* v = j < rc.DataValues.size() ? &rc.DataValues[j] : nullptr;
                if (urc) {
                    auto info = std::make_unique<TCellInfo>(TCellInfo{urc, URCF9CopyValue(rc.DataType, v), nodes[j]});
                    // The record lives on the heap, so this pointer stays valid when the list
                    // grows or takes over ownership.
                    nodes[j]->SetObject(urc->Tag(), info.get());
                    FCellInfoLst.push_back(std::move(info));
                } else {
                    nodes[j]->SetValue(column->Tag(), v ? URCF9ValueText(rc.DataType, *v, "") : std::string());
                }
            }
        }
    } catch (const std::exception& e) {
        URCWriteLog(std::string("BindReport: ") + e.what());
    }
    UnlockUpdate();
    Update();
}

std::string TZrURCF9Grid::NodeValue2Str(const TZrF9DataGridColumn* AColumn, const TZrF9DataGridNode* ANode) const {
    if (!AColumn || !ANode)
        return {};
    // A text set on the node wins over the bound record.
    if (std::string text = ANode->GetValue(AColumn->Tag()); !text.empty())
        return text;
    const auto* urc = dynamic_cast<const TZrURCF9Column*>(AColumn);
    const TCellInfo* info = CellOf(AColumn, ANode);
    return urc && info ? URCF9ValueText(urc->DataType, info->Value, urc->Format) : std::string();
}

double TZrURCF9Grid::NodeValue2Float(const TZrF9DataGridColumn* AColumn, const TZrF9DataGridNode* ANode) const {
    if (!AColumn || !ANode)
        return 0;
    // A node text that is not a number gives 0, even if the record behind it holds 12.5.
    if (const std::string text = ANode->GetValue(AColumn->Tag()); !text.empty())
        return platform::text::parseDecimal(text).value_or(0);
    const auto* urc = dynamic_cast<const TZrURCF9Column*>(AColumn);
    const TCellInfo* info = CellOf(AColumn, ANode);
    return urc && info ? URCF9ValueNumber(urc->DataType, info->Value) : 0;
}

std::string TZrURCF9Grid::Cell2Str(int ACol, int ARow) const {
    // The cast is there because Columns() is not const; nothing is changed. ARow counts visible
    // nodes, and a missing row or column gives an empty text.
    return NodeValue2Str(const_cast<TZrURCF9Grid*>(this)->Columns().GetColumn(ACol), GetVisibleNode(ARow));
}

double TZrURCF9Grid::Cell2Float(int ACol, int ARow) const {
    return NodeValue2Float(const_cast<TZrURCF9Grid*>(this)->Columns().GetColumn(ACol), GetVisibleNode(ARow));
}

// Changes the node's text but not its record, so the cell shows the new text while sorting still
// goes by the bound value.
void TZrURCF9Grid::SetCellText(int ACol, int ARow, const std::string& AText) {
    FThread.check();
    TZrF9DataGridColumn* column = Columns().GetColumn(ACol);
    if (TZrF9DataGridNode* node = GetVisibleNode(ARow); node && column)
        node->SetValue(column->Tag(), AText);
}

// The number is stored as formatted text, and Cell2Float parses that text, so digits the column's
// format drops are lost when reading back.
void TZrURCF9Grid::SetCellFloat(int ACol, int ARow, double AValue) {
    FThread.check();
    auto* urc = dynamic_cast<TZrURCF9Column*>(Columns().GetColumn(ACol));
    SetCellText(ACol, ARow, urc ? core::format::FormatFloat(urc->Format, AValue) : core::format::FloatToStr(AValue));
}

}  // namespace reportcentre::ui
