/*
 * Draws three widgets from built-in figures: a capital-flow table, a colour grid and a monitor
 * list under two gauges. Each widget creates its report control and scroll bars once, places them,
 * then appends the sample rows; later resizes place them again with sizes from SampleLayouts.
 * Cells carry both the shown text and what drawing, sorting or selection needs, so the handlers
 * work from the cell alone. Colours are looked up in the scheme by key, and those stored in cells
 * are fixed when the row is built. The registration at the end makes the widgets available by tag
 * and by class name.
 */
#include "quotes/special/SampleWidgets.h"

#include "core/format/ZrFormat.h"
#include "core/rtti/PublishedClass.h"
#include "quotedata/uZrHQFormatUtils.h"
#include "quotedata/uZrHQUtils.h"
#include "quotes/special/SpecialServices.h"
#include "widgets/UGdiMgr.h"
#include "widgets/UGraphicsUtil.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/frame/WidgetRegistry.h"
#include "widgets/pageframe/GraphicsFrameEx.h"
#include "widgets/report/GPScrollBar.h"
#include "widgets/report/UGPComboBox.h"
#include "widgets/tabs/GPPage.h"
#include "widgets/uColorMgrEx.h"

#include <cmath>
#include <cstdlib>

namespace quotes::special {

using ::widgets::PGridColumn;
using ::widgets::PGridItem;

namespace {

// Alignment bits that combine by OR. Drawing code masks them with 0xF or 7, which removes the 0x20
// bit before the text call.
constexpr std::uint32_t kCentreVCentre = 1 | 4;
constexpr std::uint32_t kRightVCentre = 2 | 4;
constexpr std::uint32_t kSingleLine = 0x20;
// The owner words of a capital cell: the kind and whether inflow dominates.
constexpr std::uint32_t kNetBar = 0, kInOutBar = 1, kTextCell = 2;

// Both a null scheme and an unknown key give ADefault, so callers need no check of their own. The
// default is 0 unless the caller passes another colour.
gfx::Color Scheme(const ::widgets::TColorMgrEx* AScheme, const char* AKey, gfx::Color ADefault = 0) {
    const gfx::Color* slot = AScheme ? AScheme->colorSlot(AKey) : nullptr;
    return slot ? *slot : ADefault;
}

// Copies the managed font; an id without a font gives a default-constructed one, so the result can
// be used without a null test.
gfx::Font GdiFont(int AId) {
    const gfx::Font* f = ::widgets::TGdiMgr::GetInstance().GetFont(AId);
    return f ? *f : gfx::Font{};
}

double Number(const std::string& AText) { return TextToNumber(AText); }

int Order(double a, double b) { return a > b ? 1 : (a < b ? -1 : 0); }

// Compares the displayed text as numbers, so 9 comes before 10. A row without the cell counts as 0
// and still gets a defined place in the order.
int CompareNumberText(const ::widgets::tagGridRow& l, const ::widgets::tagGridRow& r, std::uint32_t id) {
    const auto* a = l.vctItem.GetItemPtr(static_cast<int>(id));
    const auto* b = r.vctItem.GetItemPtr(static_cast<int>(id));
    return Order(a ? Number(a->strText) : 0, b ? Number(b->strText) : 0);
}

}  // namespace

// Draws the mark right-aligned, 4 pixels short of the strip's right edge. Callers pass the part of
// their header that is free of other content.
void DrawSampleMark(gfx::Canvas& dc, const gfx::Rect& AStrip, gfx::Color AColor) {
    gfx::ScopedFont font(dc, GdiFont(4));
    dc.setBkMode(gfx::BkMode::Transparent);
    dc.setTextColor(AColor);
    ::widgets::DrawAlignedText(dc, kSampleDataMark, {AStrip.left, AStrip.top, AStrip.right - 4, AStrip.bottom},
                               kRightVCentre, false);
}

// ---- the sector capital-flow table ----

TGPSectorCapitalControl::TGPSectorCapitalControl(::widgets::TGraphicsObject* AOwner) : TGPReportControl(AOwner) {
    ShowCurSel = false;
    ShowGridVertLine = true;
    ShowGridHorzLine = true;
    static const char* const captions[] = {"净量", "名称", "流入/流出", "SectorID"};
    // Each column's id equals its position. Columns 0 and 2 show figures and get the numeric
    // comparison; column 3 holds the sector ID by which UpdateItem finds a row.
    for (std::uint32_t id = 0; id < 4; ++id) {
        const bool numeric = id == 0 || id == 2;
        InsertColumn(id, static_cast<int>(id), captions[id], kCentreVCentre | kSingleLine, 100, 0, "", numeric,
                     numeric ? ::widgets::TSortCompare(CompareNumberText) : nullptr, id == 3, false, false);
    }
    OnOwnerDrawItem = [this](gfx::Canvas& dc, gfx::Rect& rc, PGridItem item, int, int, PGridColumn) {
        if (item)
            DrawCapitalCell(dc, rc, *item);
    };
}

// Appends one record and stores in the cells what DrawCapitalCell needs later: the text, the kind
// of cell in lParam and the dominant direction in wParam. Returns false when the control gives no
// row, and the maxima then stay unchanged.
bool TGPSectorCapitalControl::AppendItem(const SectorCapitalItem& AItem) {
    ::widgets::PGridRow row = TGPReportControl::AppendItem();
    if (!row)
        return false;
    row->bSeparate = true;
    // The maxima grow with each appended row and are read when a cell is drawn, so rows added
    // earlier are also scaled to the largest value seen so far.
    FMaxCureVolume = std::max(FMaxCureVolume, AItem.CureVolume);
    FMaxTotalCapital = std::max(FMaxTotalCapital, AItem.CapitalIn + AItem.CapitalOut);
    // Equal amounts count as outflow. The first sample has 2657.89 in and 3562.01 out, so its flag
    // is false and its net bar takes the outflow colour.
    const bool inflow = AItem.CapitalIn > AItem.CapitalOut;
    const gfx::Color in = SchemeColor("HQC_PRICEUP"), out = SchemeColor("HQC_PRICEDOWN");
    auto cell = [&](int id) -> ::widgets::tagGridItem& { return row->vctItem[id]; };
    cell(0).strText = ShortDecimal(AItem.CureVolume);
    cell(0).lParam = kNetBar;
    cell(0).wParam = inflow;
    cell(0).crText = inflow ? in : out;
    cell(1).strText = AItem.SectorName;
    cell(1).lParam = kTextCell;
    cell(1).crText = SchemeColor("HQC_TEXT");
    cell(1).dwTextAlign = kCentreVCentre | kSingleLine;
    // The in/out cell keeps the total in strText and the outflow in strData; DrawCapitalCell
    // parses both back into numbers and derives the inflow as their difference.
    cell(2).strText = ShortDecimal(AItem.CapitalIn + AItem.CapitalOut);
    cell(2).strData = ShortDecimal(AItem.CapitalOut);
    cell(2).lParam = kInOutBar;
    cell(2).wParam = inflow;
    cell(3).strText = AItem.SectorID;
    // The first three cells are drawn by DrawCapitalCell. The ID cell is left out because it
    // serves the lookup and has no drawing kind set.
    for (int id = 0; id < 3; ++id)
        cell(id).bOwnerDraw = true;
    return true;
}

// Searches the rows for the sector ID and rewrites the texts of the first match; an unknown ID
// changes nothing and returns false. Rows are matched by ID because several samples share a name.
bool TGPSectorCapitalControl::UpdateItem(const SectorCapitalItem& AItem) {
    Thread().check();
    for (int r = 0; r < Count(); ++r) {
        PGridItem id = GetItem(r, 3);
        if (!id || id->strText != AItem.SectorID)
            continue;
        // The four text changes are bracketed by the update lock, and one Refresh afterwards shows
        // them together.
        LockUpdate();
        GetItem(r, 1)->strText = AItem.SectorName;
        GetItem(r, 0)->strText = ShortDecimal(AItem.CureVolume);
        GetItem(r, 2)->strText = ShortDecimal(AItem.CapitalIn + AItem.CapitalOut);
        GetItem(r, 2)->strData = ShortDecimal(AItem.CapitalOut);
        UnlockUpdate(false);
        Refresh();
        return true;
    }
    return false;
}

// Paints one cell by the kind stored in lParam. The bars are rebuilt from the cell's texts, so a
// text set by UpdateItem changes the bar at the next paint.
void TGPSectorCapitalControl::DrawCapitalCell(gfx::Canvas& dc, const gfx::Rect& rc,
                                              const ::widgets::tagGridItem& AItem) {
    // The background is filled first because a bar covers just part of the cell, and a bar of zero
    // width draws nothing at all.
    dc.fillRect(rc, gfx::Brush::solid(SchemeColor("HQC_BACKGD")));
    const int width = rc.right - rc.left;
    switch (AItem.lParam) {
        case kNetBar: {
            // The bar grows leftwards from one pixel inside the right edge. In a cell 101 pixels
            // wide, half the maximum gives trunc(0.5 * 100) = 50 pixels.
            const int w = CapitalNetBarWidth(Number(AItem.strText), FMaxCureVolume, width);
            if (w > 0)
                dc.fillSolid({rc.right - 1 - w, rc.top + 1, rc.right - 1, rc.bottom - 1}, AItem.crText);
            break;
        }
        case kInOutBar: {
            const bool inflow = AItem.wParam != 0;
            const TCapitalBar bar =
                CapitalInOutBar(Number(AItem.strText), Number(AItem.strData), FMaxTotalCapital, width, inflow);
            // When either share rounds to zero pixels the cell stays plain background, without a
            // one-sided bar.
            if (!bar.Painted)
                break;
            const gfx::Color in = SchemeColor("HQC_PRICEUP"), out = SchemeColor("HQC_PRICEDOWN"), mid = 0xFFFFFF;
            // x1 is the end of the left part and the start of the right part. Both gradients use
            // white there, so the colours meet without a step.
            const int x0 = rc.left + 1, x1 = x0 + bar.Left, x2 = x1 + bar.Right;
            dc.gradientFill({x0, rc.top + 1, x1, rc.bottom - 1}, inflow ? out : in, mid, true);
            dc.gradientFill({x1, rc.top + 1, x2, rc.bottom - 1}, mid, inflow ? in : out, true);
            break;
        }
        default: {
            gfx::ScopedFont font(dc, GdiFont(4));
            dc.setBkMode(gfx::BkMode::Transparent);
            // The text colour and alignment come from the cell, which is why AppendItem must set
            // them for the name column.
            dc.setTextColor(AItem.crText);
            ::widgets::DrawAlignedText(dc, AItem.strText, rc, AItem.dwTextAlign & 0xF, false);
            break;
        }
    }
}

// Builds the child controls at the first show. The null tests keep a repeated call from creating
// them twice, and the report comes first because the scroll bar is then attached to it.
void TGPSectorCapital::OnFirstShow() {
    Thread().check();
    THQBaseWidget::OnFirstShow();
    if (!FCtlReport) {
        FCtlReport = new TGPSectorCapitalControl(this);
        FCtlReport->OnClickedItemEvent = [this](int, int nRow, PGridItem) { OnClickedItem(nRow); };
        for (const SectorCapitalItem& item : SectorCapitalSamples())
            FCtlReport->AppendItem(item);
    }
    if (!FCtlSbrVert) {
        FCtlSbrVert = new ::widgets::TGPVertScrollBar(this);
        FCtlReport->AssociateVScroll(FCtlSbrVert);
    }
    if (!FCtlComboxIndustry) {
        FCtlComboxIndustry = new ::widgets::TGPComboBoxControl(this);
        FCtlComboxIndex = new ::widgets::TGPComboBoxControl(this);
    }
    // The children have no rectangles until this call, which also sets the column widths and the
    // scroll range.
    OnSizeChange();
}

// Divides the width left beside the 11-pixel scroll bar among the three visible columns. A call
// that arrives before the first show ends early because the report does not exist yet.
void TGPSectorCapital::OnSizeChange() {
    THQBaseWidget::OnSizeChange();
    if (!FCtlReport)
        return;
    const int cw = GetControlRect().width(), ch = GetControlRect().height();
    const int w = cw - 11;
    FCtlReport->SetRect({1, kHeaderHeight, 1 + w, ch});
    // The first two widths are truncated and the third takes the remainder, so no pixel is lost. A
    // client width of 411 leaves 400, split into 100, 60 and 240.
    const int widths[3] = {static_cast<int>(0.25 * w), static_cast<int>(0.15 * w), 0};
    FCtlReport->GetColByID(0)->nWidth = widths[0];
    FCtlReport->GetColByID(1)->nWidth = widths[1];
    FCtlReport->GetColByID(2)->nWidth = w - widths[0] - widths[1];
    // Column positions depend on the widths just set, so they are recalculated before the scroll
    // range.
    FCtlReport->RecalcColumnsLeft();
    if (FCtlSbrVert)
        FCtlSbrVert->SetRect({cw - 11, kHeaderHeight, cw, ch});
    FCtlReport->RecalcScrollBar();
}

// Draws the header strip and also places the two combo boxes, since their position depends on
// label widths that need a canvas to measure. They therefore get their first rectangles at the
// first paint.
void TGPSectorCapital::PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) {
    THQBaseWidget::PaintBkgnd(dc, rcRect, rcInvalidate);
    const gfx::Color text = Scheme(m_ColorMgr, "HQC_TEXT");
    gfx::ScopedFont font(dc, GdiFont(4));
    dc.setBkMode(gfx::BkMode::Transparent);
    dc.setTextColor(text);
    int x = rcRect.left + 4;
    const int comboTop = rcRect.top + (kHeaderHeight - 20) / 2;
    // Each label takes its measured width plus 4 pixels and each box 100 plus 4. x moves on even
    // when a box does not exist yet, so the layout stays the same.
    for (auto [label, combo] : {std::pair{"行业", FCtlComboxIndustry}, std::pair{"取值", FCtlComboxIndex}}) {
        const int tw = dc.textExtent(label).cx;
        ::widgets::DrawAlignedText(dc, label, {x, rcRect.top, x + tw, rcRect.top + kHeaderHeight}, 4, false);
        x += tw + 4;
        if (combo)
            combo->SetRect({x, comboTop, x + 100, comboTop + 20});
        x += 100 + 4;
    }
    // After the loop x stands behind the second box, so the mark gets the rest of the header
    // strip.
    DrawSampleMark(dc, {x, rcRect.top, rcRect.right, rcRect.top + kHeaderHeight}, Scheme(m_ColorMgr, "HQC_PRICEUP"));
    ::widgets::DrawHorzLine(dc, rcRect.top + kHeaderHeight - 1, rcRect.left + 1, rcRect.right - 1,
                            gfx::Pen::solid(Scheme(m_ColorMgr, "HQC_BORDER")));
    // rcRect is passed by reference: moving its edges hands the caller the area below the header
    // strip, one pixel in from the left.
    rcRect.top += kHeaderHeight;
    rcRect.left += 1;
}

// Replaces the clicked row's texts with the fixed click record. The record keeps the row's own
// sector ID, so a second click on the same row still finds it.
void TGPSectorCapital::OnClickedItem(int nRow) {
    if (!FCtlReport)
        return;
    if (PGridItem id = FCtlReport->GetItem(nRow, 3))
        FCtlReport->UpdateItem(SectorCapitalClickSample(id->strText));
}

// ---- the colour grid report ----

void TGPColorReport::OnInitialize() {
    // Creates the grid and its bars once, then places and connects them, and builds the content
    // last through SetCycleType, which needs the report to exist. Type 3 stands for 25 columns and
    // 30 rows.
    Thread().check();
    THQBaseWidget::OnInitialize();
    if (!m_ctlReport) {
        m_ctlReport = new ::widgets::TGPReportControl(this);
        m_ctlReport->ShowGridVertLine = false;
        m_ctlReport->ShowGridHorzLine = false;
        m_ctlReport->ShowCurSel = false;
        m_ctlReport->SetItemHeight(20);
        m_ctlReport->ItemTopFix = 2;
        m_ctlReport->OnOwnerDrawItem = [this](gfx::Canvas& dc, gfx::Rect& rc, PGridItem item, int, int, PGridColumn) {
            if (item)
                DrawGridCell(dc, rc, *item);
        };
    }
    if (!m_sbrVert)
        m_sbrVert = new ::widgets::TGPVertScrollBar(this);
    if (!m_sbrHorz) {
        m_sbrHorz = new ::widgets::TGPHorzScrollBar(this);
        // The column labels are painted by this widget below the grid, not by the grid itself, so
        // a horizontal scroll must also invalidate the widget.
        m_ctlReport->OnBeforeHScroll = [this](::widgets::TGPVirtualControl*, ::widgets::eScrollEventType, int) {
            Invalidate(false);  // the labels follow the columns
            return false;
        };
    }
    PlaceBars();
    RepositionReport();
    m_ctlReport->AssociateVScroll(m_sbrVert);
    m_ctlReport->AssociateHScroll(m_sbrHorz);
    SetCycleType(3);
}

// The vertical bar starts below the 25-pixel top strip and the horizontal one lies along the
// bottom edge. Both stop 12 pixels short of the shared corner, so they do not overlap.
void TGPColorReport::PlaceBars() {
    const int w = GetControlRect().width(), h = GetControlRect().height();
    if (m_sbrVert)
        m_sbrVert->SetRect({w - 12, 25, w - 1, h - 12});
    if (m_sbrHorz)
        m_sbrHorz->SetRect({1, h - 12, w - 12, h - 1});
}

// Switches the grid to a cycle type and rebuilds it, even when the type is unchanged. A type
// unknown to ColorGridSize keeps the previous columns and rows, yet the labels use the new number.
// Columns are built before rows because the row code fills the cells of existing columns.
void TGPColorReport::SetCycleType(int Value) {
    Thread().check();
    if (Value != FCycleType) {
        FCycleType = Value;
        ColorGridSize(Value, FCol, FRow);
    }
    BuildPeriodColumns();
    BuildIndustryRows();
}

// Removes the old columns and inserts FCol new ones, with id equal to position. The widths 30 and
// 45 given here last until RepositionReport, at the end, sets 80 and 50.
void TGPColorReport::BuildPeriodColumns() {
    if (!m_ctlReport)
        return;
    m_ctlReport->LockUpdate();
    m_ctlReport->SetShowHeader(false);
    m_ctlReport->Reset();
    for (int id = 0; id < FCol; ++id)
        m_ctlReport->InsertColumn(static_cast<std::uint32_t>(id), id, "col" + std::to_string(id == 0 ? 1 : id),
                                  kSingleLine | 4, id == 0 ? 30 : 45, 0, "", true, nullptr, false, false, false);
    // Column 0 with the row titles stays in place during a horizontal scroll; LabelColumns relies
    // on this count to find the first scrolled column.
    m_ctlReport->FLockedCol = 1;
    m_ctlReport->UnlockUpdate(false);
    RepositionReport();
}

// Refills the grid from an empty list, so that the row index r matches the row just appended when
// SetCellValue looks it up.
void TGPColorReport::BuildIndustryRows() {
    if (!m_ctlReport)
        return;
    m_ctlReport->LockUpdate();
    m_ctlReport->Clear();
    for (int r = 0; r < FRow; ++r) {
        AddRow(ColorGridRowTitle(r));
        // Starts at 1 because column 0 holds the title. Each remaining cell gets the figure 0 in
        // the format of the current code.
        for (int c = 1; c < FCol; ++c)
            SetCellValue(r, c, 0);
    }
    m_ctlReport->UnlockUpdate(false);
    m_ctlReport->RecalcScrollBar();
    m_ctlReport->Refresh();
}

// Prepares one row: the title cell is drawn by the report, the others by DrawGridCell. Cell texts
// start empty and are set by SetCellValue.
void TGPColorReport::AddRow(const std::string& ATitle) {
    Thread().check();
    ::widgets::PGridRow row = m_ctlReport->AppendItem();
    if (!row)
        return;
    static const char* const keys[4] = {"HQC_MA1", "HQC_MA2", "HQC_MA3", "HQC_MA4"};
    for (int c = 0; c < row->vctItem.Count(); ++c) {
        ::widgets::tagGridItem& cell = row->vctItem[c];
        if (c == 0) {
            cell.strText = ATitle;
            cell.dwTextAlign = kRightVCentre | kSingleLine;
            cell.crText = Scheme(m_ColorMgr, "HQC_VOLUMEVALUE");
            cell.bOwnerDraw = false;
        } else {
            cell.strText.clear();
            // The shade repeats every four columns: column 1 takes the second key, column 3 the
            // fourth and column 4 the first again. Every row thus has the same colour pattern.
            cell.crBkgnd = Scheme(m_ColorMgr, keys[c % 4]);
            cell.bOwnerDraw = true;
        }
    }
}

// Formats a figure into a cell; a position outside the grid is ignored.
void TGPColorReport::SetCellValue(int ARow, int ACol, double AValue) {
    Thread().check();
    PGridItem cell = m_ctlReport->GetItem(ARow, ACol);
    if (!cell)
        return;
    cell->dwTextAlign = kCentreVCentre | kSingleLine;
    const auto* frame = dynamic_cast<const ::widgets::TGraphicsFrameEx*>(ParentFrame());
    // The format belongs to the current code and comes from the page frame. Without such a frame
    // or format item the figure falls back to ShortDecimal.
    const quotedata::TZrHQFormatItem* format =
        frame ? frame->GetFormatItem(Code().GetZelmCode(), "ReportVolume") : nullptr;
    cell->strText = format ? format->CalcAndFormat(AValue) : ShortDecimal(AValue);
}

// Fills an inset box instead of the whole cell, which leaves gaps between neighbours. With a top
// fix of 2, a cell 50 by 20 gives a box of 42 by 16.
void TGPColorReport::DrawGridCell(gfx::Canvas& dc, const gfx::Rect& rc, const ::widgets::tagGridItem& AItem) {
    const int fix = m_ctlReport->ItemTopFix;
    const gfx::Rect box{rc.left + 4, rc.top + fix, rc.right - 4, rc.bottom - fix};
    dc.fillSolid(box, AItem.crBkgnd);
    gfx::ScopedFont font(dc, m_ctlReport->DefItemFont);
    dc.setBkMode(gfx::BkMode::Transparent);
    dc.setTextColor(AItem.crText);
    if (AItem.dwTextAlign & 0xF)
        ::widgets::DrawAlignedText(dc, AItem.strText, box, AItem.dwTextAlign & 0xF, false);
    else
        dc.textOut(box.left, box.top, AItem.strText);
}

// Gives the report the height of whole rows, so the labels can follow directly below the last one.
// With 18 rows of 20 pixels it ends at 26 + 360 = 386.
void TGPColorReport::RepositionReport() {
    if (!m_ctlReport)
        return;
    const int w = GetControlRect().width(), h = GetControlRect().height();
    const int rows = ColorGridVisibleRows(h, m_ctlReport->ItemHeight(), FRow);
    m_ctlReport->SetRect({1, 26, w - 12, 26 + m_ctlReport->ItemHeight() * rows});
    // The 50 pixels of a data column match the width of the label boxes in PaintBkgnd; change both
    // together.
    for (int id = 0; id < m_ctlReport->ColumnCount(); ++id)
        m_ctlReport->GetColByID(id)->nWidth = id == 0 ? 80 : 50;
    m_ctlReport->RecalcColumnsLeft();
}

void TGPColorReport::OnSizeChange() {
    THQBaseWidget::OnSizeChange();
    // Both calls test for null, so a resize before OnInitialize passes without effect on them.
    PlaceBars();
    RepositionReport();
    if (m_ctlReport)
        m_ctlReport->RecalcScrollBar();
}

// The cell texts depend on the code's format item, so a new code rebuilds the rows; the columns
// stay as they are.
void TGPColorReport::OnChangeCode() {
    Thread().check();
    THQBaseWidget::OnChangeCode();
    if (!m_ctlReport)
        return;
    m_ctlReport->Clear();
    BuildIndustryRows();
}

void TGPColorReport::OnDataUpdate(bool bSelfUpdate) {
    Thread().check();
    THQBaseWidget::OnDataUpdate(bSelfUpdate);
    // New data causes a repaint here, while the cell values stay the same.
    if (m_ctlReport)
        m_ctlReport->Refresh();
}

// Gives the columns whose labels are in view, from left to right. PaintBkgnd and ColumnLabels
// share it, so the reported labels match the painted ones.
std::vector<::widgets::PGridColumn> TGPColorReport::LabelColumns() {
    std::vector<PGridColumn> cols;
    if (!m_ctlReport)
        return cols;
    const int hpos = m_sbrHorz ? m_sbrHorz->Pos() : 0;
    const int right = m_ctlReport->ControlRect().right;
    // The bar's position counts columns: with one locked column and position 2, the first label
    // belongs to order 3. The lower bound of 1 keeps the title column out.
    for (int o = std::max(m_ctlReport->FLockedCol + hpos, 1); o < m_ctlReport->ColumnCount(); ++o) {
        PGridColumn col = m_ctlReport->GetColByOrder(o);
        if (!col || col->bHide)
            continue;
        // Columns are visited in display order, so once one starts beyond the right edge the loop
        // can end.
        if (col->nLeft > right)
            break;
        cols.push_back(col);
    }
    return cols;
}

std::vector<std::string> TGPColorReport::ColumnLabels() {
    std::vector<std::string> labels;
    // The label joins the cycle type and the column id without a separator: type 3 and column 12
    // give T312.
    for (PGridColumn col : LabelColumns())
        labels.push_back(ColorGridLabel(FCycleType, static_cast<int>(col->dwID)));
    return labels;
}

// Paints the mark in the strip above the grid and the column labels under it. Without columns just
// the mark appears.
void TGPColorReport::PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) {
    THQBaseWidget::PaintBkgnd(dc, rcRect, rcInvalidate);
    DrawSampleMark(dc, {rcRect.left, rcRect.top, rcRect.right - 12, rcRect.top + 25},
                   Scheme(m_ColorMgr, "HQC_PRICEUP"));
    if (!m_ctlReport || m_ctlReport->ColumnCount() == 0)
        return;
    const gfx::Rect grid = m_ctlReport->ControlRect();
    // The label row hangs on the grid's lower edge, so it moves along when RepositionReport
    // changes the number of rows.
    const int top = grid.bottom + 1;
    gfx::ScopedFont font(dc, GdiFont(10));
    dc.setBkMode(gfx::BkMode::Transparent);
    dc.setTextColor(Scheme(m_ColorMgr, "HQC_VOLUMEVALUE"));
    for (PGridColumn col : LabelColumns()) {
        const gfx::Rect box{col->nLeft, top, col->nLeft + 50, top + 20};
        dc.fillSolid(box, m_ctlReport->m_crDefItemBkgnd);
        ::widgets::DrawAlignedText(dc, ColorGridLabel(FCycleType, static_cast<int>(col->dwID)), box, kCentreVCentre,
                                   false);
    }
}

// ---- the hot monitor ----

namespace {

enum class THotCompare { DateTime, Number, Text };

// Compares strData, not the displayed text, so a percent sign or a word in strText has no effect
// on the order. A missing cell counts as an empty string.
int CompareHotCells(const ::widgets::tagGridRow& l, const ::widgets::tagGridRow& r, std::uint32_t id, THotCompare k) {
    const auto* a = l.vctItem.GetItemPtr(static_cast<int>(id));
    const auto* b = r.vctItem.GetItemPtr(static_cast<int>(id));
    const std::string x = a ? a->strData : std::string(), y = b ? b->strData : std::string();
    switch (k) {
        case THotCompare::Text: {
            // Text order goes character by character, so a name ending in 10 comes before the same
            // name ending in 2.
            const int c = x.compare(y);
            return c < 0 ? -1 : (c > 0 ? 1 : 0);
        }
        default:
            // "hh:mm:ss" compares as text in the order of its time.
            if (k == THotCompare::DateTime) {
                const int c = x.compare(y);
                return c < 0 ? -1 : (c > 0 ? 1 : 0);
            }
            return Order(Number(x), Number(y));
    }
}

}  // namespace

// Creates the list and its bars once, then sets up columns and rows under one update lock. The
// handlers pass the clicked row's code to the page and open the minute page on a double click.
void TGPHotMonitor::OnFirstShow() {
    Thread().check();
    THQBaseWidget::OnFirstShow();
    if (!m_ctlReport) {
        m_ctlReport = new ::widgets::TGPReportControl(this);
        m_ctlReport->ShowGridVertLine = false;
        m_ctlReport->ShowGridHorzLine = false;
        m_ctlReport->ShowCurSel = true;
        m_ctlReport->SetItemHeight(20);
        m_ctlReport->ItemTopFix = 5;
        m_ctlReport->DefItemFont = GdiFont(10);
        m_ctlReport->OnClickedItemEvent = [this](int, int nRow, PGridItem) {
            // A negative row index means that no data row was hit, and the current code then stays
            // unchanged.
            if (nRow >= 0)
                SelectRowCode();
        };
        m_ctlReport->OnDblClkItemEvent = [this](int, int nRow, PGridItem) {
            if (nRow >= 0)
                OpenMinute();
        };
        m_ctlReport->OnOwnerDrawHeaderItem = [this](gfx::Canvas& dc, gfx::Rect& rc, ::widgets::tagGridColumn& col) {
            DrawHeaderItem(dc, rc, col);
        };
    }
    if (!m_sbrVert)
        m_sbrVert = new ::widgets::TGPVertScrollBar(this);
    if (!m_sbrHorz)
        m_sbrHorz = new ::widgets::TGPHorzScrollBar(this);
    // The bars are placed first because RepositionReport reads their rectangles to find the
    // report's right and lower edges.
    PlaceBars();
    RepositionReport();
    m_ctlReport->AssociateVScroll(m_sbrVert);
    m_ctlReport->AssociateHScroll(m_sbrHorz);
    m_ctlReport->LockUpdate();
    m_ctlReport->SetShowHeader(true);
    m_ctlReport->Reset();
    struct Col {
        const char* caption;
        int width;
        THotCompare compare;
    } cols[] = {{"时间", 80, THotCompare::DateTime},  {"异动", 60, THotCompare::Number},
                {"代码", 60, THotCompare::Text},      {"名称", 80, THotCompare::Text},
                {"异动原因", 160, THotCompare::Text}, {"报价", 60, THotCompare::Number},
                {"涨跌幅", 60, THotCompare::Number},  {"换手率", 60, THotCompare::Number}};
    for (std::uint32_t id = 0; id < 8; ++id) {
        // k is copied into the comparison below, since cols is a local array and is gone when a
        // later sort runs.
        const THotCompare k = cols[id].compare;
        m_ctlReport->InsertColumn(
            id, static_cast<int>(id), cols[id].caption, 37, cols[id].width, 0, "", true,
            [k](const ::widgets::tagGridRow& l, const ::widgets::tagGridRow& r, std::uint32_t c) {
                return CompareHotCells(l, r, c, k);
            },
            false, false, id < 3);
    }
    // The first three columns stay fixed, the same three for which the last InsertColumn argument
    // is true.
    m_ctlReport->FLockedCol = 3;
    // The list stays below the gauge strip (the sample mark lives there).
    RepositionReport();
    FillSampleRows();
    m_ctlReport->UnlockUpdate(true);
}

// Appends 16 made-up rows. The clock is read once, so all rows carry the same time, and a caller
// can set Now to get a fixed one.
void TGPHotMonitor::FillSampleRows() {
    const double now = Now ? Now() : quotedata::GetCurrentDateTime(nullptr);
    const std::string time = core::format::FormatDateTime("hh:mm:ss", now);
    static const char* const keys[4] = {"HQC_MA5", "HQC_MA2", "HQC_MA3", "HQC_MA4"};
    for (int i = 0; i < 16; ++i) {
        ::widgets::PGridRow row = m_ctlReport->AppendItem();
        if (!row)
            return;
        // Codes run from 600000 to 600015. The cell shows the bare number, while its data adds the
        // market suffix for GetCurrentRowCode.
        const std::string code = std::to_string(600000 + i);
        // Each pair holds the shown text and the data used for sorting. Row 2 has the price 18.36
        // in both, but its change of 4.2 carries a percent sign in the shown text alone.
        const std::pair<std::string, std::string> cells[8] = {
            {time, time},
            {"利多", std::to_string(i)},
            {code, code + ".SH"},
            {"浦发银行" + std::to_string(i), "浦发银行" + std::to_string(i)},
            {"价异动_急挫下跌" + std::to_string(i), "价异动_急挫下跌" + std::to_string(i)},
            {ShortDecimal(i + 16.36), ShortDecimal(i + 16.36)},
            {ShortDecimal(i + 2.2) + "%", ShortDecimal(i + 2.2)},
            {ShortDecimal(i + 1.5) + "%", ShortDecimal(i + 1.5)},
        };
        // The second bound keeps the loop inside the row if it has fewer cells than the table.
        for (int c = 0; c < 8 && c < row->vctItem.Count(); ++c) {
            ::widgets::tagGridItem& cell = row->vctItem[c];
            cell.strText = cells[c].first;
            cell.strData = cells[c].second;
            // The shade changes by row here, repeating every four rows, unlike the colour grid,
            // where it changes by column.
            cell.crBkgnd = Scheme(m_ColorMgr, keys[i % 4]);
            // 37 is kCentreVCentre | kSingleLine, that is 5 + 32, the same alignment the columns
            // were given.
            cell.dwTextAlign = 37;
        }
    }
}

void TGPHotMonitor::PlaceBars() {
    const int w = GetControlRect().width(), h = GetControlRect().height();
    if (m_sbrVert)
        m_sbrVert->SetRect({w - 12, 1, w - 1, h - 1});
    if (m_sbrHorz)
        m_sbrHorz->SetRect({0, h - 12, w - 12, h - 1});
}

// Fits the list between the gauge strip, which ends at 30, and the scroll bars. Without a bar it
// reaches the client edge on that side.
void TGPHotMonitor::RepositionReport() {
    if (!m_ctlReport)
        return;
    const int w = GetControlRect().width(), h = GetControlRect().height();
    m_ctlReport->SetRect(
        {1, 32, m_sbrVert ? m_sbrVert->ControlRect().left : w, m_sbrHorz ? m_sbrHorz->ControlRect().top : h});
}

void TGPHotMonitor::OnSizeChange() {
    THQBaseWidget::OnSizeChange();
    if (!m_ctlReport)
        return;
    // The lock groups the moves. Bars go before the report, whose rectangle depends on them, and
    // the scroll range comes last because it depends on the final size.
    m_ctlReport->LockUpdate();
    PlaceBars();
    RepositionReport();
    m_ctlReport->RecalcScrollBar();
    m_ctlReport->UnlockUpdate(false);
}

void TGPHotMonitor::OnChangeVisible(bool bFireSource) {
    Thread().check();
    THQBaseWidget::OnChangeVisible(bFireSource);
    // When the widget becomes visible again, the page takes over the code of the selected row, and
    // that row is scrolled into view.
    if (m_ctlReport && GetVisible()) {
        SelectRowCode();
        m_ctlReport->ScrollToView();
    }
}

// Returns the full code with its suffix from column 2, or an empty string when the list or the
// selected cell does not exist.
std::string TGPHotMonitor::GetCurrentRowCode() {
    if (!m_ctlReport)
        return {};
    PGridItem cell = m_ctlReport->GetItem(m_ctlReport->CurSel(), 2);
    return cell ? cell->strData : std::string();
}

// Passes the code to the current page. A parent frame of another type, or one without a current
// page, makes this do nothing.
void TGPHotMonitor::SelectRowCode() {
    auto* frame = dynamic_cast<::widgets::TGraphicsFrameEx*>(ParentFrame());
    if (::widgets::TGPPage* page = frame ? frame->CurPage() : nullptr)
        page->SetCurrentCode(GetCurrentRowCode());
}

// Posts a message to the frame instead of changing the page directly from within the list's own
// event handler.
void TGPHotMonitor::OpenMinute() {
    Thread().check();
    if (auto* frame = dynamic_cast<::widgets::TGraphicsFrameEx*>(ParentFrame()))
        frame->PostFrameMessage(static_cast<std::uint32_t>(::widgets::TPageFrameMessage::GotoPageMinute), 0, 0);
}

// Moves the selection or opens the minute page. It returns false on each path, also for the codes
// it acts on, and ignores the base class's result.
bool TGPHotMonitor::OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) {
    THQBaseWidget::OnKeyDown(CharCode, KeyData);
    if (!m_ctlReport)
        return false;
    switch (CharCode) {
        case 13:
            // Opening needs a selected row; a negative selection is ignored.
            if (m_ctlReport->CurSel() >= 0)
                OpenMinute();
            break;
        case 36:
            if (m_ctlReport->Count() > 0)
                m_ctlReport->SetCurSel(0);
            break;
        case 35:
            // The test matters for an empty list, where Count() - 1 would select row -1.
            if (m_ctlReport->Count() > 0)
                m_ctlReport->SetCurSel(m_ctlReport->Count() - 1);
            break;
        case 37:
        case 38:
            m_ctlReport->MovePrevious();
            break;
        case 39:
        case 40:
            m_ctlReport->MoveNext();
            break;
        default:
            break;
    }
    return false;
}

// Shows the popup menu for a click in the rows. The return value is that of the base class,
// whether or not a menu appeared.
bool TGPHotMonitor::OnRButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) {
    const bool handled = THQBaseWidget::OnRButtonDown(uFlags, ptMouse);
    ::widgets::TGraphicsFrame* frame = ParentFrame();
    if (!m_ctlReport || !frame || !frame->Host())
        return handled;
    // The hit test needs the widget's own coordinates, while the host converts the original window
    // point to the screen position of the menu.
    const gfx::Point p = WindowPoint2ClientPoint(ptMouse);
    gfx::Rect body = m_ctlReport->ControlRect();
    // The column header is cut off the top of the area, so a right click there brings no menu.
    body.top += m_ctlReport->GetColumnHeight();
    if (body.contains(p)) {
        const gfx::Point screen = frame->Host()->ClientToScreen(ptMouse);
        PopupMenu(screen.x, screen.y);
    }
    return handled;
}

void TGPHotMonitor::PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) {
    THQBaseWidget::PaintBkgnd(dc, rcRect, rcInvalidate);
    int firstRight = 0, secondLeft = 0, secondRight = 0;
    // With the vertical bar present, 11 pixels are kept free on the right before the rest is
    // halved. A client from 0 to 611 gives gauges ending at 270 and 599.
    HotGaugeRects(rcRect.left, rcRect.right, m_sbrVert != nullptr, firstRight, secondLeft, secondRight);
    // The fixed values 0 and 1 put the markers at the left end of the first gauge and the right
    // end of the second.
    DrawGauge(dc, "市场热度", 0, {rcRect.left + 1, rcRect.top + 6, firstRight, rcRect.top + 30});
    DrawGauge(dc, "热点持续度", 1, {secondLeft, rcRect.top + 6, secondRight, rcRect.top + 30});
    // The sample mark sits in the gap between the gauges.
    gfx::ScopedFont font(dc, GdiFont(4));
    dc.setBkMode(gfx::BkMode::Transparent);
    dc.setTextColor(Scheme(m_ColorMgr, "HQC_PRICEUP"));
    ::widgets::DrawAlignedText(dc, kSampleDataMark, {firstRight, rcRect.top + 6, secondLeft, rcRect.top + 30},
                               kCentreVCentre, false);
}

// Draws the label, the colour bar and the marker, in this order, so the marker lies on top of the
// bar. All positions come from HotGaugeLayout.
void TGPHotMonitor::DrawGauge(gfx::Canvas& dc, const std::string& ALabel, double AValue, const gfx::Rect& rc) {
    const TGaugeLayout g = HotGaugeLayout(rc.left, rc.top, rc.right, rc.bottom, AValue);
    {
        gfx::ScopedFont font(dc, GdiFont(13));
        dc.setBkMode(gfx::BkMode::Transparent);
        dc.setTextColor(Scheme(m_ColorMgr, "HQC_TEXT", 0xD0D0D0));
        ::widgets::DrawAlignedText(dc, ALabel, {g.LabelLeft, g.LabelTop, g.LabelRight, g.LabelBottom}, 4, false);
    }
    const gfx::Rect bar{g.BarLeft, g.LabelTop, g.BarRight, g.LabelBottom};
    // A narrow gauge can leave no room beside its label, which is at least 80 pixels wide; the
    // gradient is then skipped.
    if (bar.right > bar.left)
        ::widgets::GradientFillRect(dc, bar,
                                    {{Scheme(m_ColorMgr, "HQC_MINUTEINDEX_UP1", 0x0000FF), 2},
                                     {Scheme(m_ColorMgr, "HQC_MINUTEINDEX_SAME1", 0x15BFFF), 4},
                                     {Scheme(m_ColorMgr, "HQC_MINUTEINDEX_DOWN1", 0x00FF00), 2}},
                                    1, true);
    gfx::ScopedFont font(dc, GdiFont(13));
    dc.setBkMode(gfx::BkMode::Transparent);
    dc.setTextColor(Scheme(m_ColorMgr, "HQC_BACKGD", 0));
    ::widgets::DrawAlignedText(dc, "◆", {g.MarkerX, g.LabelTop, g.MarkerX + 14, g.LabelBottom}, kCentreVCentre, false);
}

// Draws the border lines, then fills the inside one pixel short of them at the top, right and
// bottom, so that the lines remain visible.
void TGPHotMonitor::DrawHeaderItem(gfx::Canvas& dc, gfx::Rect& rc, ::widgets::tagGridColumn& col) {
    const gfx::Pen line = gfx::Pen::solid(Scheme(m_ColorMgr, "HQC_REPORTVERTLINE", 0x3C3C3C));
    ::widgets::DrawVertLine(dc, rc.right - 1, rc.top, rc.bottom, line);
    ::widgets::DrawHorzLine(dc, rc.bottom - 1, rc.left, rc.right, line);
    ::widgets::DrawHorzLine(dc, rc.top, rc.left, rc.right, line);
    dc.fillSolid({rc.left, rc.top + 1, rc.right - 1, rc.bottom - 1},
                 Scheme(m_ColorMgr, "HQC_REPORTHEADERBG", 0x1E1E1E));
    gfx::ScopedFont font(dc, GdiFont(10));
    dc.setBkMode(gfx::BkMode::Transparent);
    dc.setTextColor(Scheme(m_ColorMgr, "HQC_REPORTHEADERTEXT", 0xD0D0D0));
    // The text box is moved down by 2 pixels without changing its height, which lowers the caption
    // slightly within the header.
    const gfx::Rect text{rc.left, rc.top + 2, rc.right, rc.bottom + 2};
    // The mask keeps the alignment bits and drops the single-line bit: 37 & 7 is 5. A column with
    // no alignment gets its caption at the top left.
    if (col.dwTextAlign & 7)
        ::widgets::DrawAlignedText(dc, col.szText, text, col.dwTextAlign & 7, false);
    else
        dc.textOut(text.left, text.top, col.szText);
    // The arrow marks just the column sorted last, and only while a sort is active. It takes the
    // last 8 pixels and is drawn after the caption.
    if (m_ctlReport && m_ctlReport->SortHeader && m_ctlReport->ColSortType() != ::widgets::TColSortType::CsNone &&
        m_ctlReport->LastSortCol() == static_cast<int>(col.dwID))
        ::widgets::DrawSortArrow(dc, {rc.right - 8, rc.top, rc.right, rc.bottom},
                                 m_ctlReport->ColSortType() == ::widgets::TColSortType::CsAsc,
                                 gfx::Pen::solid(Scheme(m_ColorMgr, "HQC_HQLIGHT", 0xFFFFFF)),
                                 gfx::Pen::solid(Scheme(m_ColorMgr, "HQC_HQDARK", 0x969696)));
}

// Makes the widgets known in two registries: one creates a new instance from a tag, the other
// describes the classes by name and base class.
void RegisterSampleWidgets() {
    ::widgets::TWidgetRegistry& reg = ::widgets::WidgetRegistry();
    reg.RegisterWidgetClass("SECTORCAPITAL", [] { return new TGPSectorCapital; });
    reg.RegisterWidgetClass("COLORREPORT", [] { return new TGPColorReport; });
    reg.RegisterWidgetClass("HOTMONITOR", [] { return new TGPHotMonitor; });
    core::rtti::TPublishedRegistry& classes = core::rtti::PublishedClasses();
    classes.Register("TGPSectorCapital", "THQBaseWidget");
    classes.Register("TGPHotMonitor", "THQBaseWidget");
    using C = TGPColorReport;
    // Writing the published property goes through SetCycleType, so a new value rebuilds the grid
    // at once if the report already exists.
    core::rtti::TClassBuilder<C>(classes.Register("TGPColorReport", "THQBaseWidget"))
        .Integer(
            "CycleType", [](const C& c) { return c.CycleType(); },
            [](C& c, std::int64_t v) { c.SetCycleType(static_cast<int>(v)); });
}

}  // namespace quotes::special
