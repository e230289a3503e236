/*
 * Shows data tables as a vertical stack of captions, notices and grids. ShowSubjectInfo and
 * ShowDetailInfo store the view settings in members, which addGrid then reads to build columns and
 * nodes whose Data points at the table's own columns and rows. The grid calls back through the
 * handlers set in hook, which turn Data back into column and row to draw, compare or click. The
 * grids hold pointers, not copies, so the tables must outlive them. Both Show methods append to
 * the stack, so FreeDynamicControls has to run first for a fresh view.
 */
#include "deepinfo/ui/uZrF9GridContainer.h"

#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <variant>

#include "core/ui/OutsideText.h"
#include "deepinfo/data/uZrF9RowFilter.h"
#include "deepinfo/data/uZrF9Theme.h"
#include "deepinfo/ui/uZrF9CellText.h"
#include "platform/text/Text.h"
#include "widgets/grid/F9DataGridView.h"

namespace deepinfo::ui {

namespace {

using data::kF9SubjectTheme;

// The tallest a grid grows before it scrolls its own rows.
constexpr int kMaxGridHeight = 2000;

bool isNumber(data::TZrSecDataType AType) {
    return AType == data::dtInteger || AType == data::dtFloat || AType == data::dtCurrency;
}

bool hasLink(const data::TZrDataCell* ACell) { return ACell && !ACell->FAttributes.ValueByName("link").empty(); }

// A "link" attribute naming a PDF file, or the cell text "pdf".
bool isPdfCell(const data::TZrDataCell* ACell) {
    if (!ACell)
        return false;
    const std::string link = platform::text::asciiLower(ACell->FAttributes.ValueByName("link"));
    const std::string text = ACell->FDisplayText.empty() ? data::ValueToText(ACell->FValue) : ACell->FDisplayText;
    return link.find(".pdf") != std::string::npos || platform::text::asciiEqualNoCase(text, "pdf");
}

// Decides whether a first column names its records: by period, time, title or an empty name.
// addGrid fixes such a column and drawHeader paints it as a heading.
bool headsRecords(const data::TZrDataColumn& AColumn) {
    return AColumn.FDataType == data::dtQuarter || AColumn.Name() == "时间" || AColumn.Name() == "标题" ||
           AColumn.Name().empty();
}

// The cast is unchecked: it relies on addGrid having stored a TZrDataColumn in Data, as rowOf
// relies on a TZrDataRow.
const data::TZrDataColumn* columnOf(const widgets::TZrF9DataGridColumn* ACol) {
    return ACol ? static_cast<const data::TZrDataColumn*>(ACol->Data) : nullptr;
}

data::TZrDataRow* rowOf(const widgets::TZrF9DataGridNode* ANode) {
    return ANode ? static_cast<data::TZrDataRow*>(ANode->Data) : nullptr;
}

// The lookup goes by the data column's own index, not its place in the grid, since hidden columns
// shift the latter. A null result can mean no column, no row or an empty slot in the row.
const data::TZrDataCell* cellOf(const widgets::TZrF9DataGridColumn* ACol, const widgets::TZrF9DataGridNode* ANode) {
    const data::TZrDataColumn* column = columnOf(ACol);
    const data::TZrDataRow* row = rowOf(ANode);
    return column && row ? row->Cells(column->_Index()) : nullptr;
}

// The PDF file icon: a page with a folded corner and a red band.
void drawPdfIcon(gfx::Canvas& ACanvas, int ALeft, int ATop) {
    ACanvas.fillSolid({ALeft, ATop, ALeft + 16, ATop + 16}, data::kF9White);
    ACanvas.frameRect({ALeft + 2, ATop, ALeft + 14, ATop + 16}, gfx::Brush::solid(data::F9Rgb(128, 128, 128)));
    ACanvas.fillSolid({ALeft + 10, ATop, ALeft + 14, ATop + 4}, data::F9Rgb(200, 200, 200));
    ACanvas.fillSolid({ALeft, ATop + 7, ALeft + 16, ATop + 13}, data::F9Rgb(204, 0, 0));
}

// Orders null before anything else, then tries numbers, dates and booleans, with text as the last
// resort. Numeric texts compare as numbers, so "9" comes before 10, though as text it would
// follow. Mixed kinds fall through to text: an empty date rewritten as "- -" sorts before a date
// text that starts with a digit, because "-" is the smaller byte.
int compareValues(const data::TZrValue& A, const data::TZrValue& B) {
    const bool nullA = data::IsUnassigned(A), nullB = data::IsUnassigned(B);
    if (nullA || nullB)
        return nullA == nullB ? 0 : nullA ? -1 : 1;
    double a = 0, b = 0;
    if (F9NumberOf(A, a) && F9NumberOf(B, b))
        return a < b ? -1 : a > b ? 1 : 0;
    if (const auto* da = std::get_if<data::TZrDate>(&A))
        if (const auto* db = std::get_if<data::TZrDate>(&B))
            return da->Value < db->Value ? -1 : da->Value > db->Value ? 1 : 0;
    if (const auto* ba = std::get_if<bool>(&A))
        if (const auto* bb = std::get_if<bool>(&B))
            return int(*ba) - int(*bb);
    const std::string ta = data::ValueToText(A), tb = data::ValueToText(B);
    return ta < tb ? -1 : ta > tb ? 1 : 0;
}

}  // namespace

TZrF9GridContainer::TZrF9GridContainer(QWidget* AParent) : QWidget(AParent), FLayout(new QVBoxLayout(this)) {
    setObjectName("TZrF9GridContainer");
    FLayout->setContentsMargins(8, 8, 8, 8);
    FLayout->setSpacing(0);
    // The stretch stays the last item. New items go in at count() - 1, in front of it, which keeps
    // the stack at the top of the container.
    FLayout->addStretch(1);
    FCurrencySetting.FFactor = 1;
    FCurrencySetting.FUnit = 1;
}

TZrF9GridContainer::~TZrF9GridContainer() = default;

void TZrF9GridContainer::FreeDynamicControls() {
    FThread.check();
    // FGrids holds pointers to the views deleted below, and FGridTables matches it index by index,
    // so both are emptied together before the widgets go.
    FGrids.clear();
    FGridTables.clear();
    // Stops at one item, the stretch. takeAt hands over the layout item but deleting that does not
    // delete its widget, so both are deleted here; spacers have no widget.
    while (FLayout->count() > 1) {
        QLayoutItem* item = FLayout->takeAt(0);
        if (QWidget* w = item->widget())
            delete w;
        delete item;
    }
}

std::vector<std::string> TZrF9GridContainer::LabelTexts() const {
    std::vector<std::string> out;
    for (int i = 0; i < FLayout->count(); ++i)
        if (const auto* label = qobject_cast<const QLabel*>(FLayout->itemAt(i)->widget()))
            out.push_back(label->text().toStdString());
    return out;
}

void TZrF9GridContainer::addLabel(const std::string& AText, bool ANotice) {
    // Captions carry the subject file's names and the answer's row titles.
    auto* label = new QLabel(this);
    core::ui::SetOutsideText(label, AText);
    label->setObjectName(ANotice ? "F9Notice" : "F9Caption");
    label->setWordWrap(true);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSize(ANotice ? kF9SubjectTheme.FWarningLabelFontSize : kF9SubjectTheme.FSectionLabelFontSize);
    label->setFont(font);
    if (ANotice)
        label->setStyleSheet("QLabel { color: rgb(204,0,0); }");
    label->setMinimumHeight(ANotice ? kF9SubjectTheme.FWarningLabelHeight : kF9SubjectTheme.FSectionLabelHeight);
    // After this insertion count() has grown by one, so the spacing lands behind the label and
    // still before the stretch.
    FLayout->insertWidget(FLayout->count() - 1, label);
    // A caption keeps the small gap to its grid, a notice the section's.
    FLayout->insertSpacing(FLayout->count() - 1, ANotice ? kF9SubjectTheme.FSectionMargin : kF9SubjectTheme.FSpace);
}

void TZrF9GridContainer::AddCaption(const std::string& AText) { addLabel(AText, false); }

void TZrF9GridContainer::ShowWarnings() { addLabel(kNoRecordsNotice, true); }

void TZrF9GridContainer::ShowWarnings(const std::string& AInfo) { addLabel(AInfo, true); }

bool TZrF9GridContainer::IsConditionMatch(const data::TZrDataRow& ARow) const {
    if (!FConditionList || !ARow.Owner())
        return true;
    return data::F9IsConditionMatch(*ARow.Owner(), ARow, *FConditionList);
}

std::string TZrF9GridContainer::caption(const data::TZrDataColumn& AColumn) const {
    return F9ColumnCaption(AColumn, FCurrencySetting, FPlan, FIsViewChinese);
}

std::string TZrF9GridContainer::rowTitle(const data::TZrDataTable& ATable, const data::TZrDataRow& ARow) const {
    // Column 0 names the record. A missing or null cell gives an empty title, for which the caller
    // still adds a label.
    const data::TZrDataCell* cell = ARow.Cells(0);
    if (!cell || data::IsUnassigned(cell->FValue))
        return {};
    const std::string text = data::ValueToText(cell->FValue);
    const data::TZrDataColumn* first = ATable.Columns(0);
    return first && first->FDataType == data::dtQuarter ? data::ReportPeriodToText(text, IsQuarter) : text;
}

TZrF9GridContainer::TZrF9CellAction TZrF9GridContainer::CellAction(const data::TZrDataColumn& AColumn,
                                                                   const data::TZrDataCell* ACell) {
    switch (AColumn.FDataType) {
        case data::dtString:
            return hasLink(ACell) ? caLink : caNone;
        case data::dtHref:
        case data::dtLink:
            return caLink;
        case data::dtTable: {
            if (!ACell)
                return caNone;
            // A table cell can act as a plain link: when it is null but has a link attribute, or
            // when its value reads "pdf" in any letter case. Otherwise a value opens the nested
            // table and null does nothing.
            const bool null = data::IsUnassigned(ACell->FValue);
            if ((null && hasLink(ACell)) || platform::text::asciiEqualNoCase(data::ValueToText(ACell->FValue), "pdf"))
                return caLink;
            return null ? caNone : caEmbeddedTable;
        }
        case data::dtPDF:
        case data::dtDoc:
        case data::dtImage:
            return caAttachment;
        default:
            return caNone;
    }
}

void TZrF9GridContainer::ClickCell(widgets::TZrF9DataGrid&, widgets::TZrF9DataGridColumn* AColumn,
                                   widgets::TZrF9DataGridNode* ANode) {
    const data::TZrDataColumn* column = columnOf(AColumn);
    data::TZrDataRow* row = rowOf(ANode);
    if (!column || !row)
        return;
    // The handler may lay the container out again: it keeps its own copies.
    const TZrF9DataClickEvent* event = nullptr;
    switch (CellAction(*column, row->Cells(column->_Index()))) {
        case caLink:
            event = &OnLinkClick;
            break;
        case caEmbeddedTable:
            event = &OnEmbeddedTableClick;
            break;
        case caAttachment:
            event = &OnAttachmentClick;
            break;
        case caNone:
            return;
    }
    // The local copy stays valid if the handler replaces the event. column and row belong to the
    // data table, not to the grid, so they survive a new layout, and no member is used after the
    // call. An event that is not set is ignored.
    if (const TZrF9DataClickEvent handler = *event)
        handler(*column, *row);
}

int TZrF9GridContainer::CompareCells(const data::TZrDataColumn& AColumn, const data::TZrDataRow& A,
                                     const data::TZrDataRow& B, const std::string& ATextA, const std::string& ATextB) {
    // Typed columns compare the stored values, so 9 sorts before 10; the others compare their
    // drawn texts without regard to ASCII case. The range test depends on the order in which
    // TZrSecDataType declares its types: a type inserted between dtBoolean and dtDate falls into
    // the value branch.
    if (AColumn.FDataType >= data::dtBoolean && AColumn.FDataType <= data::dtDate)
        return compareValues(A.Values(AColumn._Index()), B.Values(AColumn._Index()));
    return platform::text::asciiCompareNoCase(ATextA, ATextB);
}

// Ties a grid to the container. The drawing and click handlers capture this, which works because
// the views are children of the container; comparing and the link test need no container state and
// capture nothing.
void TZrF9GridContainer::hook(widgets::TZrF9DataGrid& AGrid) {
    AGrid.OnCustomDrawNodeCell = [this](widgets::TZrF9DataGrid* AG, widgets::TZrF9DataGridNode* ANode,
                                        widgets::TZrF9DataGridColumn* ACol, gfx::Canvas& ACanvas, unsigned AState,
                                        const std::string& AText, gfx::Rect& ARect, bool& AHandled) {
        drawCell(*AG, ANode, ACol, ACanvas, AState, AText, ARect);
        AHandled = true;
    };
    AGrid.OnCustomDrawHeaderCell = [this](widgets::TZrF9DataGrid* AG, widgets::TZrF9DataGridColumn* ACol,
                                          gfx::Canvas& ACanvas, unsigned, const std::string& AText, gfx::Rect& ARect,
                                          bool& AHandled) {
        drawHeader(*AG, ACol, ACanvas, AText, ARect);
        AHandled = true;
    };
    AGrid.OnCompare = [](widgets::TZrF9DataGrid*, widgets::TZrF9DataGridColumn* ACol, widgets::TZrF9DataGridNode* A,
                         widgets::TZrF9DataGridNode* B, widgets::TZrF9DataGridSortType ASort, int& AResult) {
        const data::TZrDataColumn* column = columnOf(ACol);
        if (!column || !rowOf(A) || !rowOf(B)) {
            AResult = 0;
            return;
        }
        const int cmp = CompareCells(*column, *rowOf(A), *rowOf(B), A->GetValue(ACol->Tag()), B->GetValue(ACol->Tag()));
        // The sign is turned for dgsAsc: in a typed column, null against 5 gives cmp -1, hence 1
        // for dgsAsc and -1 for dgsDesc. Other sort types treat the nodes as equal.
        AResult = ASort == widgets::dgsAsc ? -cmp : ASort == widgets::dgsDesc ? cmp : 0;
    };
    AGrid.OnNodeDataClick = [this](widgets::TZrF9DataGrid* AG, widgets::TZrF9DataGridColumn* ACol,
                                   widgets::TZrF9DataGridNode* ANode) { ClickCell(*AG, ACol, ANode); };
    AGrid.isLinkCell = [](widgets::TZrF9DataGridColumn* ACol, widgets::TZrF9DataGridNode* ANode) {
        const data::TZrDataColumn* column = columnOf(ACol);
        if (!column)
            return false;
        // String columns are links cell by cell; from dtHref to dtDoc the whole column is,
        // whatever the cell holds. Like CompareCells this leans on the declaration order of the
        // types.
        if (column->FDataType == data::dtString)
            return hasLink(cellOf(ACol, ANode));
        return column->FDataType >= data::dtHref && column->FDataType <= data::dtDoc;
    };
}

void TZrF9GridContainer::drawHeader(widgets::TZrF9DataGrid& AGrid, widgets::TZrF9DataGridColumn* ACol,
                                    gfx::Canvas& ACanvas, const std::string& AText, gfx::Rect& ARect) {
    const data::TZrDataColumn* column = columnOf(ACol);
    const bool turned = AGrid.IsVertical();
    gfx::Color brush = turned ? kF9SubjectTheme.FGridVHeaderCell : kF9SubjectTheme.FGridHeaderCell;
    bool bold = !turned;
    // Column 0 gets the heading look in both orientations when it names the records. The other
    // headings of a turned grid are bold only for group columns.
    if (column && column->_Index() == 0 && headsRecords(*column)) {
        brush = kF9SubjectTheme.FGridHeaderCell;
        bold = true;
    } else if (turned && column && platform::text::asciiEqualNoCase(column->FAttributes.ValueByName("isGroup"), "true"))
        bold = true;
    std::uint32_t align = gfx::DT_LEFT;
    // Headings above columns go right for numbers, left for texts and links and centred for the
    // rest; the side headings of a turned grid stay left.
    if (!turned && column) {
        if (isNumber(column->FDataType))
            align = gfx::DT_RIGHT;
        else if (column->FDataType != data::dtString && column->FDataType != data::dtHref &&
                 column->FDataType != data::dtLink && column->FDataType != data::dtZelmText &&
                 column->FDataType != data::dtOther)
            align = gfx::DT_CENTER;
    }
    ACanvas.fillSolid(ARect, brush);
    gfx::Font font = AGrid.Font;
    font.weight = bold ? 700 : 400;
    const gfx::ScopedFont scopedFont(ACanvas, font);
    ACanvas.setTextColor(data::kF9Black);
    ACanvas.setBkMode(gfx::BkMode::Transparent);
    const int margin = AGrid.Margin;
    // ARect is passed by reference, so widening it reports the room the heading needs back to the
    // grid: with a margin of 4 and a text of 100, a cell 80 wide becomes 108 wide. The text
    // rectangle is computed afterwards to use the new width.
    const int width = ACanvas.textExtent(AText).cx;
    if (ARect.width() < width + 2 * margin)
        ARect.right = ARect.left + width + 2 * margin;
    gfx::Rect text = {ARect.left + margin, ARect.top, ARect.right - margin, ARect.bottom};
    ACanvas.drawText(AText, text, align | gfx::DT_VCENTER | gfx::DT_SINGLELINE | gfx::DT_NOPREFIX);
}

void TZrF9GridContainer::drawCell(widgets::TZrF9DataGrid& AGrid, widgets::TZrF9DataGridNode* ANode,
                                  widgets::TZrF9DataGridColumn* ACol, gfx::Canvas& ACanvas, unsigned AState,
                                  const std::string& AText, gfx::Rect& ARect) {
    const data::TZrDataColumn* column = columnOf(ACol);
    const data::TZrDataCell* cell = cellOf(ACol, ANode);
    const bool turned = AGrid.IsVertical();
    const bool selected = AGrid.Focused && (AState & (widgets::gdSelected | widgets::gdFocused));
    // Later choices override earlier ones: the stripe by node index, then the heading colour of a
    // turned grid's fixed column, then the selection, which shows only while the grid has the
    // focus.
    gfx::Color brush =
        ANode && ANode->_Index() % 2 == 1 ? kF9SubjectTheme.FGridOddRowCell : kF9SubjectTheme.FGridEvenRowCell;
    gfx::Color colour = data::kF9Black;
    bool bold = false;
    if (turned && ACol && ACol->IsFixed) {
        brush = kF9SubjectTheme.FGridHeaderCell;
        bold = true;
    }
    if (selected) {
        brush = kF9SubjectTheme.FGridCellSelected;
        colour = kF9SubjectTheme.FGridOddRowCell;
    }
    // Painted before the early return, so a cell without column or row still gets its background.
    ACanvas.fillSolid(ARect, brush);
    if (!column || !rowOf(ANode))
        return;
    if (column->FDataType == data::dtString &&
        platform::text::asciiEqualNoCase(column->FAttributes.ValueByName("isGroup"), "true"))
        bold = true;

    bool underline = false;
    bool pdfIcon = false;
    std::uint32_t align = gfx::DT_LEFT;
    gfx::Color typeColour = kF9SubjectTheme.FGridCellZelmText;
    switch (column->FDataType) {
        case data::dtString:
            if (hasLink(cell)) {
                typeColour = kF9SubjectTheme.FGridCellExternalLinkColor;
                underline = true;
            }
            break;
        case data::dtBoolean:
            typeColour = kF9SubjectTheme.FGridCellBool;
            align = gfx::DT_CENTER;
            break;
        case data::dtInteger:
            typeColour = kF9SubjectTheme.FGridCellInt;
            align = gfx::DT_RIGHT;
            break;
        case data::dtFloat:
            typeColour = kF9SubjectTheme.FGridCellFloat;
            align = gfx::DT_RIGHT;
            break;
        case data::dtCurrency: {
            double v = 0;
            // The colour follows the sign of the value in the current report style, the same value
            // F9DrawnText formats.
            const bool negative = cell && F9NumberOf(cell->GetValue(FReportStyle), v) && v < 0;
            typeColour = negative ? kF9SubjectTheme.FGridCellCurrencyN : kF9SubjectTheme.FGridCellCurrencyP;
            align = gfx::DT_RIGHT;
            break;
        }
        case data::dtDate:
            typeColour = kF9SubjectTheme.FGridCellDateColor;
            align = turned ? gfx::DT_LEFT : gfx::DT_CENTER;
            break;
        case data::dtQuarter:
            typeColour = kF9SubjectTheme.FGridCellQuarterColor;
            align = turned ? gfx::DT_LEFT : gfx::DT_CENTER;
            break;
        case data::dtHref:
            typeColour = kF9SubjectTheme.FGridCellExternalLinkColor;
            underline = true;
            break;
        case data::dtLink:
        case data::dtTable:
            typeColour = kF9SubjectTheme.FGridCellInternalLinkColor;
            pdfIcon = isPdfCell(cell);
            underline = !pdfIcon;
            break;
        case data::dtPDF:
            pdfIcon = !AText.empty();
            break;
        default:
            break;
    }
    if (!selected)
        colour = typeColour;
    // An "align" attribute on the cell overrides the alignment of its type, and an unknown word
    // leaves that as it is. dtZelmText cells ignore the attribute.
    if (cell && column->FDataType != data::dtZelmText) {
        const std::string a = platform::text::asciiLower(cell->FAttributes.ValueByName("align"));
        if (a == "left")
            align = gfx::DT_LEFT;
        else if (a == "right")
            align = gfx::DT_RIGHT;
        else if (a == "center")
            align = gfx::DT_CENTER;
    }
    const int margin = AGrid.Margin;
    // The icon replaces the text. It is 16 pixels wide, so the cell is set to exactly icon plus
    // margins, 24 with a margin of 4.
    if (pdfIcon) {
        drawPdfIcon(ACanvas, ARect.left + margin, ARect.top + 2);
        ARect.right = ARect.left + 16 + 2 * margin;
        return;
    }
    if (AText.empty())
        return;
    gfx::Font font = AGrid.Font;
    font.weight = bold ? 700 : 400;
    font.underline = underline;
    const gfx::ScopedFont scopedFont(ACanvas, font);
    ACanvas.setTextColor(colour);
    ACanvas.setBkMode(gfx::BkMode::Transparent);
    // Wide texts widen the cell up to the widest a cell may be, then wrap.
    const int width = ACanvas.textExtent(AText).cx;
    // With a margin of 4, a text of 100 in a cell of 90 exceeds the 82 available and widens the
    // cell to 118, provided GridCellMaxWidth is at least 100. A text above that maximum gets the
    // capped width and is left to the wrapping below.
    if (width > GridCellMaxWidth)
        ARect.right = ARect.left + GridCellMaxWidth + 2;
    else if (width > ARect.width() - 2 * margin)
        ARect.right = ARect.left + width + 2 * margin + 10;
    const std::uint32_t flags = align | gfx::DT_WORDBREAK | gfx::DT_NOPREFIX;
    // Only a text wider than its cell, or of several lines, wraps; one line
    // needs no measuring.
    int needed = ACanvas.textMetrics().height;
    if (width > ARect.width() - 2 * margin || AText.find_first_of("\r\n") != std::string::npos) {
        // DT_CALCRECT measures without drawing: the rectangle starts with no height and grows to
        // the wrapped lines at the width fixed above, which is why the widening comes first.
        gfx::Rect measure = {ARect.left + margin, ARect.top + margin, ARect.right - margin, ARect.top + margin};
        ACanvas.drawText(AText, measure, flags | gfx::DT_CALCRECT);
        needed = measure.height();
    }
    // Growing ARect reports the height needed: 40 of text in a cell 20 high with a margin of 4
    // makes it 48. The text is then centred in the height the cell has now, here 4 below the top.
    if (needed > ARect.height() - 2 * margin)
        ARect.bottom = ARect.top + needed + 2 * margin;
    const int top = ARect.top + (ARect.height() - needed) / 2;
    gfx::Rect text = {ARect.left + margin, top, ARect.right - margin, top + needed};
    // Filled again because the cell may have grown past the area painted at the start.
    ACanvas.fillSolid({ARect.left, ARect.top, ARect.right, ARect.bottom}, brush);
    ACanvas.drawText(AText, text, flags);
}

void TZrF9GridContainer::fitGrid(widgets::TZrF9DataGridView& AView) {
    widgets::TZrF9DataGrid& grid = AView.grid();
    int height = 0;
    // Each row counts with its line: 101 rows of 20 with a line of 1 make 2121, which is cut to
    // kMaxGridHeight below, and the view then scrolls its own rows.
    for (int r = 0; r < grid.RowCount(); ++r)
        height += grid.RowHeight(r) + grid.GridLineWidth();
    int width = 0;
    for (int c = 0; c < grid.ColCount(); ++c)
        width += grid.ColWidth(c) + grid.GridLineWidth();
    // As tall as its rows (and the scroll bar of a grid wider than the
    // container): the container's area scrolls over the stack.
    if (width + 20 > this->width())
        height += AView.horizontalScrollBar()->sizeHint().height();
    AView.setFixedHeight(std::min(height + 4, kMaxGridHeight));
}

// Builds a grid over ATable and appends it to the stack. ARow picks one row and -1 takes them all;
// AReverse starts from the last row; ASkipFirst leaves out column 0; AEmbedded turns the
// conditions off. When no row remains it shows the notice and returns null.
widgets::TZrF9DataGridView* TZrF9GridContainer::addGrid(data::TZrDataTable& ATable, bool AVertical, int ARow,
                                                        bool AReverse, bool ASkipFirst, bool AEmbedded,
                                                        bool AFillClient) {
    auto* view = new widgets::TZrF9DataGridView(this);
    widgets::TZrF9DataGrid& grid = view->grid();
    grid.LockUpdate();
    grid.SetIsVertical(AVertical);
    grid.SetIsShowHeader(true);
    grid.IsAutoSorted = !AVertical;
    grid.SetMaxColWidth(GridCellMaxWidth);
    grid.Color = kF9SubjectTheme.FGridColor;
    grid.LineColor = kF9SubjectTheme.FGridLineColor;
    grid.FixedLineColor = kF9SubjectTheme.FGridFixedLineColor;
    grid.SetDefaultRowHeight(20);
    hook(grid);
    // Maps a grid position to a table column: with column 1 of four hidden it holds 0, 2 and 3, so
    // value slot 1 shows table column 2.
    std::vector<int> columns;
    for (int c = ASkipFirst ? 1 : 0; c < ATable.ColumnCount(); ++c) {
        data::TZrDataColumn* column = ATable.Columns(c);
        if (FHiddenFields &&
            std::find(FHiddenFields->begin(), FHiddenFields->end(), column->Name()) != FHiddenFields->end())
            continue;
        widgets::TZrF9DataGridColumn* g = grid.Columns().AddColumn(caption(*column));
        g->Data = column;
        g->DataAlign = isNumber(column->FDataType) ? widgets::taRightJustify : widgets::taLeftJustify;
        // The first of several columns heads each record.
        if (columns.empty() && !ASkipFirst && ATable.ColumnCount() > 1 && headsRecords(*column))
            g->IsFixed = true;
        // Added last, because the test above for the first shown column needs the list still empty
        // at that point.
        columns.push_back(c);
    }
    const int n = ATable.RowCount();
    for (int k = 0; k < n; ++k) {
        const int r = AReverse ? n - 1 - k : k;
        if (ARow >= 0 && r != ARow)
            continue;
        data::TZrDataRow* row = ATable.Rows(r);
        // The conditions belong to the subject's own table: nested tables are shown whole, and a
        // row picked by ARow has already been tested in ShowSubjectInfo.
        if (!AEmbedded && ARow < 0 && !IsConditionMatch(*row))
            continue;
        widgets::TZrF9DataGridNode* node = grid.Nodes().AddNode();
        node->Data = row;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const data::TZrDataColumn& column = *ATable.Columns(columns[i]);
            // An empty slot shows as an unassigned cell; only a column that
            // links its cells makes one, to hold the link.
            data::TZrDataCell* cell = row->Cells(column._Index());
            if (!cell && F9ColumnLinksItsCells(column))
                cell = row->CellAt(column._Index());
            // Called for what it does to the cell, not for the text it returns: F9DrawnText below
            // reads the display text and value it leaves. The change stays in the data table after
            // the grid is gone.
            if (cell)
                F9NodeText(*cell, column);
            node->SetValue(int(i),
                           F9DrawnText(cell ? cell : &F9EmptyCell(), column.FDataType, FCurrencySetting, FReportStyle));
        }
    }
    grid.UnlockUpdate();
    view->refresh();
    // Neither the layout nor the lists nor a size handler refer to the view yet, so it can be
    // deleted at once. The notice is shown here, so callers must not add another for a null
    // result.
    if (grid.Nodes().Count() == 0) {
        delete view;
        ShowWarnings();
        return nullptr;
    }
    if (AFillClient)
        grid.SetIsFullFillClient(true);
    fitGrid(*view);
    // Cells that grow while painting (wrapped texts) make the grid taller,
    // once the paint is over (a layout freed meanwhile takes the grid along).
    grid.SetIsGridAutoWidth(true);
    grid.SetIsGridAutoHeight(true);
    // The resize is queued, so the fixed height changes outside the painting that triggered it. Qt
    // drops the queued call if the container dies first, and the QPointer turns null if only the
    // view does.
    grid.OnSizeChange = [this, view = QPointer<widgets::TZrF9DataGridView>(view)](widgets::TZrF9DataGrid*, int, int) {
        QMetaObject::invokeMethod(
            this,
            [this, view] {
                if (view)
                    fitGrid(*view);
            },
            Qt::QueuedConnection);
    };
    FLayout->insertWidget(FLayout->count() - 1, view);
    FLayout->insertSpacing(FLayout->count() - 1, kF9SubjectTheme.FSectionMargin);
    FGrids.push_back(view);
    FGridTables.push_back(&ATable);
    return view;
}

void TZrF9GridContainer::ShowSubjectInfo(const data::TZrFieldPlan* APlan, data::TZrDataTable& ATable,
                                         const std::vector<std::string>* AHiddenFields,
                                         data::TZrSecViewerOptions AViewOptions,
                                         const std::vector<data::TZrQueryConditionItem>* AConditions,
                                         const data::TZrCurrencySetting& ACurrencySetting,
                                         data::TZrReportStyle AReportStyle) {
    FThread.check();
    // Stored before any grid is built, since caption, IsConditionMatch and addGrid read these
    // members. Plan, hidden fields and conditions are borrowed pointers, not copies.
    FPlan = APlan;
    FHiddenFields = AHiddenFields;
    FConditionList = AConditions;
    FCurrencySetting = ACurrencySetting;
    FReportStyle = AReportStyle;
    FIsViewChinese = AViewOptions.Contains(data::voChinese);
    FIsTimeAsc = AViewOptions.Contains(data::voSortByTime);
    // voTurn puts the headings in the first row, so the vertical grid is the case without it.
    const bool turnedGrids = !AViewOptions.Contains(data::voTurn);
    const int n = ATable.RowCount();
    if (n == 0) {
        ShowWarnings();
        return;
    }
    bool any = false;
    if (ATable.F_Type == data::svtShowEmbedded) {
        const data::TZrDataColumn* first = ATable.Columns(0);
        const std::string heading = !first                                ? std::string()
                                    : first->FDataType == data::dtQuarter ? std::string("报告期")
                                    : first->FDataType == data::dtDate    ? std::string("日期")
                                                                          : first->Name();
        data::TZrDataSet* set = ATable.Owner();
        for (int k = 0; k < n; ++k) {
            data::TZrDataRow* row = ATable.Rows(FIsTimeAsc ? n - 1 - k : k);
            if (!IsConditionMatch(*row))
                continue;
            any = true;
            // Column 1 holds the reference to the nested table. Under the heading "数据集" the
            // reference may sit in column 0 instead, which is used when column 1 is null, and the
            // caption stays empty.
            data::TZrValue nested = row->Values(1);
            if (heading == "数据集") {
                AddCaption("");
                if (data::IsUnassigned(nested))
                    nested = row->Values(0);
            } else {
                AddCaption(heading + ": " + rowTitle(ATable, *row));
            }
            // A reference that leads to no table gets a notice under its caption; a table without
            // columns gets the caption alone.
            data::TZrDataTable* table = set ? set->TableOf(nested) : nullptr;
            if (!table)
                ShowWarnings();
            else if (table->ColumnCount() > 0)
                addGrid(*table, false, -1, false, false, true, false);
        }
    } else if (AViewOptions.Contains(data::voSplitRecord)) {
        for (int k = 0; k < n; ++k) {
            const int r = FIsTimeAsc ? n - 1 - k : k;
            if (!IsConditionMatch(*ATable.Rows(r)))
                continue;
            any = true;
            AddCaption(rowTitle(ATable, *ATable.Rows(r)));
            // One grid per record, without column 0 because the caption already shows it. The loop
            // itself does the reversing, so AReverse is false.
            addGrid(ATable, turnedGrids, r, false, true, false, false);
        }
    } else {
        any = addGrid(ATable, turnedGrids, -1, FIsTimeAsc, false, false, false) != nullptr;
        if (!any)
            return;  // the notice is shown
    }
    if (!any)
        ShowWarnings();
}

void TZrF9GridContainer::ShowDetailInfo(data::TZrDataTable& ATable, data::TZrSecViewerOptions AViewOptions,
                                        const data::TZrCurrencySetting& ACurrencySetting) {
    FThread.check();
    // Clears what an earlier ShowSubjectInfo left, so that its plan, hidden fields and conditions
    // do not shape the detail table.
    FPlan = nullptr;
    FHiddenFields = nullptr;
    FConditionList = nullptr;
    FReportStyle = data::rpNormal;
    FCurrencySetting = ACurrencySetting;
    FIsViewChinese = true;
    // Nested tables are named after their parent and a five-digit number.
    const std::u16string name = platform::text::utf8ToUtf16(ATable.Name());
    // Counted in UTF-16 units, so a common Chinese character counts as one and not as three bytes:
    // "分红00012" gives "分红". A name of five units or fewer gives an empty caption.
    const std::string title = platform::text::utf16ToUtf8(name.substr(0, name.size() > 5 ? name.size() - 5 : 0));
    AddCaption(title);
    if (widgets::TZrF9DataGridView* view =
            addGrid(ATable, !AViewOptions.Contains(data::voTurn), -1, false, false, true, false)) {
        view->grid().SetIsGridAutoWidth(true);
        view->grid().SetIsGridAutoHeight(true);
    }
}

}  // namespace deepinfo::ui
