/*
 * Shows the alert series as a five-column grid with a scroll bar, and follows its end as alerts
 * arrive. Row i of the grid stands for item i of the series, so an update appends just the items
 * beyond the current row count, and clears the grid first when the series was reset or became
 * shorter. A list showing its end stays there with the last row selected; one scrolled up keeps
 * its place. CreateReport has to run before updates have any effect. The feed comes from a source
 * handed in or from an adapter over the widget's data object, which the ticker may replace.
 */
#include "quotes/widgets/shortsmart/UGPShortSmartTotal.h"

#include "core/base/VirtualKeys.h"
#include "core/contracts/ISession.h"
#include "core/format/ZrFormat.h"
#include "quotedata/uAlertEventManager.h"
#include "quotes/widgets/DealCells.h"
#include "quotes/widgets/DealGrid.h"
#include "quotes/widgets/shortsmart/ShortSmartRules.h"
#include "quotes/widgets/shortsmart/ShortSmartSource.h"
#include "widgets/UGdiMgr.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/pageframe/QuoteWidgetIntf.h"
#include "widgets/report/GPScrollBar.h"

namespace quotes::widgets::shortsmart {

using ::widgets::PGridItem;

namespace {

// Sizes the caption, width and text arrays, and is the column count RepositionReport waits for.
constexpr int kColumns = 5;
constexpr std::uint32_t kAlignLeftVCentre = 4;
constexpr std::uint32_t kShortSmartTotalAlignRightVCentre = 2 | 4;

}  // namespace

TGPShortSmartTotal::TGPShortSmartTotal() = default;
TGPShortSmartTotal::~TGPShortSmartTotal() = default;

int TGPShortSmartTotal::GetWidgetType() const { return ::widgets::kWidgetShortSmartTotal; }

void TGPShortSmartTotal::OnInitialize() {
    Thread().check();
    THQBaseWidget::OnInitialize();
    if (!FAlertManager)
        FAlertManager = FrameAlertEvents(*this);
    CreateReport();
}

// Can run again: the grid and bar are made once, while the columns are reset and inserted anew
// each time.
void TGPShortSmartTotal::CreateReport() {
    if (!FCtrlReport) {
        FCtrlReport = new ::widgets::TGPReportControl(this);
        StylePlainDealGrid(*FCtrlReport, kRowHeight);
        FCtrlReport->ItemTopFix = 0;
        FCtrlReport->OnOwnerDrawItem = [this](gfx::Canvas& dc, gfx::Rect& rc, PGridItem item, int nRow, int nCol,
                                              ::widgets::PGridColumn) { DrawItem(dc, rc, item, nRow, nCol); };
    }
    if (!FSbrVert) {
        FSbrVert = new ::widgets::TGPVertScrollBar(this);
        FSbrVert->SetPos(0);
    }
    RepositionReport();
    FCtrlReport->AssociateVScroll(FSbrVert);
    FCtrlReport->LockUpdate();
    FCtrlReport->SetShowHeader(false);
    FCtrlReport->Reset();
    static const char* const kCaptions[kColumns] = {"col1", "col2", "col3", "col4", "col5"};
    // Starting widths only; the RepositionReport call below replaces them with widths fitted to
    // the grid.
    static const int kWidths[kColumns] = {16, 40, 60, 60, 50};
    for (int id = 0; id < kColumns; ++id)
        FCtrlReport->InsertColumn(id, id, kCaptions[id], kAlignLeftVCentre, kWidths[id], 0, "", false, nullptr, false,
                                  false, true);
    RepositionReport();
    FCtrlReport->UnlockUpdate(false);
}

void TGPShortSmartTotal::RepositionReport() {
    if (!FCtrlReport)
        return;
    PlaceGridBesideBar(*FCtrlReport, FSbrVert, GetControlRect());
    // The loop looks up ids 0 to 4, so a call made before the columns are in only places the grid
    // and its bar.
    if (FCtrlReport->ColumnCount() < kColumns)
        return;
    const auto widths = AlertListColumns(FCtrlReport->ControlRect().width());
    for (int id = 0; id < kColumns; ++id)
        FCtrlReport->GetColByID(id)->nWidth = widths[std::size_t(id)];
    FCtrlReport->RecalcColumnsLeft();
}

void TGPShortSmartTotal::OnSizeChange() {
    THQBaseWidget::OnSizeChange();
    // This check covers the bar too, since CreateReport makes both.
    if (!FCtrlReport)
        return;
    RepositionReport();
    FCtrlReport->RecalcScrollBar();
    // A resize takes the list to its newest rows, even if it was scrolled up.
    FSbrVert->GoEnd();
}

// Acts on the data object's filter, so other widgets sharing that object get the default filter as
// well.
void TGPShortSmartTotal::ResetShortSmartFilter() {
    Thread().check();
    Source();
    if (!m_source)
        return;
    m_source->SetFilter(kDefaultAlertFilter);
    m_source->Prepare();
}

void TGPShortSmartTotal::OnDataUpdate(bool bSelfUpdate) {
    Thread().check();
    THQBaseWidget::OnDataUpdate(bSelfUpdate);
    Source();
    // Nothing is touched while the bar is being dragged. No alert is lost: the next update starts
    // from the grid's row count and catches up.
    if (!FCtrlReport || !m_source || FSbrVert->CaptureTrack())
        return;
    const bool reset = m_source->IsResetData();
    if (!bSelfUpdate)
        ResetShortSmartFilter();
    FCtrlReport->LockUpdate();
    m_source->Prepare();
    const std::int32_t n = m_source->Length();
    // Must be read before rows are added. With a range of 100 and a page of 20, position 80 counts
    // as the end and 79 does not; a list shorter than its page always does.
    bool atEnd = FSbrVert->Pos() >= FSbrVert->Range() - FSbrVert->Page();
    // After a filter change the old rows may belong to other alerts, so their count says nothing
    // about where to go on.
    if (reset) {
        FCtrlReport->Clear();
        atEnd = true;
        m_source->SetIsResetData(false);
    }
    // Catches only a series that shrank: 40 rows against 5 items clears the grid and appends all
    // 5. A changed series of equal or greater length is noticed only through the reset flag.
    if (n < FCtrlReport->Count()) {
        FCtrlReport->Clear();
        atEnd = true;
    }
    // With 40 rows and 43 items, items 40 to 42 are appended.
    const std::int32_t before = FCtrlReport->Count();
    for (std::int32_t i = before; i < n; ++i)
        AppendDealItem(m_source->Item(i), false);
    // One repaint for the whole update: jumping to the end redraws the grid
    // and its bar; otherwise the widget repaints at the frame's next paint.
    FCtrlReport->UnlockUpdate(false);
    const std::int32_t appended = FCtrlReport->Count() - before;
    if (atEnd && before > 0 && appended > 0) {
        // A few alerts more at the end of a list that showed its end: the
        // shown rows move up by pixel copy, and only the new rows and the
        // one that loses the selection are painted.
        const int oldSel = FCtrlReport->CurSel();
        FCtrlReport->SetCurSelNoRefresh(FCtrlReport->Count() - 1);
        FCtrlReport->FollowAppendedRows(appended, -1, {oldSel});
    } else if (atEnd) {
        // Reached when the grid was empty or cleared, or when nothing was added. An empty grid
        // gets selection -1.
        FCtrlReport->SetCurSelNoRefresh(FCtrlReport->Count() - 1);
        FSbrVert->GoEnd();
    } else {
        Invalidate(false);
    }
}

std::string TGPShortSmartTotal::NameOf(const std::string& code) const {
    if (SecurityName)
        return SecurityName(code);
    if (::widgets::TGraphicsFrame* f = ParentFrame())
        if (const auto sec = f->GetSecurityByCode(code))
            return sec->GetStockName();
    return {};
}

// The row is added before any check, because a skipped alert would break the match between row and
// item index and shift later appends.
void TGPShortSmartTotal::AppendDealItem(const hqcalc::TZrShortSmartItem& AItem, bool) {
    ::widgets::PGridRow row = FCtrlReport->AppendItem();
    const quotedata::TAlertEvent* e = FAlertManager ? FAlertManager->GetEventByID(AItem.FEventID) : nullptr;
    const std::string name = e ? NameOf(AItem.FZelmCode) : std::string();
    // Without a definition or a known security the row stays blank.
    if (!e || name.empty())
        return;
    const std::uint32_t colour = SchemeKeyColor(m_ColorMgr, ListDirectionKey(e).c_str());
    std::string value;
    // An alert without a value leaves the fifth column empty.
    if (const auto v = AlertValue(e, {AItem.FParam1, AItem.FParam2, AItem.FParam3, AItem.FParam4}))
        value = FormatValue ? FormatValue(e->FFormat, *v) : core::format::FormatFloat("0.00", *v);
    const std::string texts[kColumns] = {SignGlyph(e->FSignID), FormatAlertTime(AItem.FTime), name, e->FInfo, value};
    for (int id = 0; id < kColumns; ++id) {
        ::widgets::tagGridItem& cell = row->vctItem[id];
        cell.strText = texts[id];
        cell.crText = colour;
        cell.bOwnerDraw = true;
        // Name and value columns carry alignment bits; 0 in the others sends DrawItem to plain
        // textOut.
        cell.dwTextAlign = id == 2 ? kAlignLeftVCentre : id == 4 ? kShortSmartTotalAlignRightVCentre : 0;
    }
}

void TGPShortSmartTotal::DrawItem(gfx::Canvas& dc, gfx::Rect& rcItem, PGridItem pItem, int nRow, int) {
    if (!pItem)
        return;
    // Compared at paint time, so a row that gains or loses the selection has to be repainted to
    // show it.
    const bool selected = nRow == FCtrlReport->CurSel();
    dc.fillSolid(rcItem, SchemeKeyColor(m_ColorMgr, selected ? "HQC_REPORTSELECTED" : "HQC_BACKGD"));
    // With ItemTopFix 0, a cell of 0, 20, 60, 40 leaves 1, 20, 59, 39 for the text.
    gfx::Rect r{rcItem.left + 1, rcItem.top + FCtrlReport->ItemTopFix, rcItem.right - 1, rcItem.bottom - 1};
    dc.setFont(FCtrlReport->DefItemFont);
    dc.setBkMode(gfx::BkMode::Transparent);
    dc.setTextColor(pItem->crText);
    if (pItem->dwTextAlign & 0x7)
        dc.drawText(pItem->strText, r, (pItem->dwTextAlign & 0x7) | gfx::DT_SINGLELINE);
    else
        dc.textOut(r.left, r.top, pItem->strText);
}

bool TGPShortSmartTotal::OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) {
    THQBaseWidget::OnKeyDown(CharCode, KeyData);
    if (!FCtrlReport || !Focused())
        return false;
    // Up on the first row and Down on the last return false. With no selection (-1), Down selects
    // row 0 if there is one.
    if (CharCode == core::vk::Up && FCtrlReport->CurSel() > 0) {
        FCtrlReport->SetCurSel(FCtrlReport->CurSel() - 1);
        return true;
    }
    if (CharCode == core::vk::Down && FCtrlReport->CurSel() + 1 < FCtrlReport->Count()) {
        FCtrlReport->SetCurSel(FCtrlReport->CurSel() + 1);
        return true;
    }
    return false;
}

void TGPShortSmartTotal::SetSharedData(quotedata::IZrHQSecurityNew* AData) {
    Thread().check();
    SetDataObject(AData);
    // The adapter still refers to the former object, so it is dropped and the next Source() call
    // builds one over the new object. The pointer is cleared first so that it does not dangle; a
    // source handed in stays in use.
    if (m_source && m_source == m_ownSource.get())
        m_source = nullptr;
    m_ownSource.reset();
}

IShortSmartSource* TGPShortSmartTotal::Source() {
    if (!m_source && !m_ownSource) {
        m_ownSource = SecurityShortSmartSource(DataObject());
        m_source = m_ownSource.get();
    }
    return m_source;
}

}  // namespace quotes::widgets::shortsmart
