/*
 * Pages a day's records through a grid that a derived list supplies, with the scroll bar deciding
 * which rows are wanted. PrepareWindow reads the window from the bar as it stands and FinishFill
 * then gives the bar its new total, so a fill needs them in that order. Scroll events and becoming
 * visible start the request timer, whose ticks refill through OnDataUpdate before
 * RequestRowsInView is called. m_bUpdateInner marks refills the list began itself, until
 * FinishFill clears it. CreateScrollBar has to come first, since several helpers use the bar
 * unchecked.
 */
#include "quotes/widgets/VirtualDealList.h"

#include "quotes/widgets/DealCells.h"
#include "quotes/widgets/DealListRules.h"
#include "quotes/widgets/ListKeys.h"
#include "widgets/UGdiMgr.h"
#include "widgets/UGraphicsUtil.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/report/GPScrollBar.h"
#include "widgets/report/UGPReport.h"

#include <algorithm>
#include <cstdio>

namespace quotes::widgets {

using ::widgets::eScrollEventType;

namespace {

constexpr std::uint32_t kVirtualDealListAlignCentre = 37;
constexpr const char* kPlaceholderTime = "00:00:00";

}  // namespace

// The timer's callback captures this, so it must be stopped before the object goes.
TVirtualDealList::~TVirtualDealList() { StopRequestTimer(); }

std::uint32_t TVirtualDealList::SchemeColor(const char* key) const { return SchemeKeyColor(m_ColorMgr, key); }

std::int32_t TVirtualDealList::StartIndex() const {
    Thread().check();
    return m_sbrVert ? WindowStartIndex(m_sbrVert->Pos()) : 0;
}

std::int32_t TVirtualDealList::EndIndex() const {
    return m_sbrVert ? WindowEndIndex(m_sbrVert->Range(), m_sbrVert->Page(), m_sbrVert->Pos()) : 0;
}

void TVirtualDealList::CreateScrollBar() {
    m_sbrVert = new ::widgets::TGPVertScrollBar(this);
    m_sbrVert->SetPos(0);
    m_sbrVert->ScrollEvent = [this](::widgets::TGPVirtualControl*, eScrollEventType t, int) {
        // These two event types leave the timer alone; any other starts it or restarts its count.
        if (t != eScrollEventType::seNoNeedScroll && t != eScrollEventType::seNeedScroll)
            StartRequestTimer();
    };
}

void TVirtualDealList::InsertOwnerDrawColumns(std::initializer_list<TColumnSpec> columns) {
    ::widgets::TGPReportControl* grid = ListGrid();
    grid->LockUpdate();
    grid->SetShowHeader(true);
    grid->Reset();
    int id = 0;
    for (const TColumnSpec& c : columns) {
        grid->InsertColumn(id, id, c.caption, kVirtualDealListAlignCentre, c.width, 0, "", false, nullptr, false, true,
                           true);
        grid->GetColByID(id)->bOwnerDraw = true;
        ++id;
    }
    grid->UnlockUpdate(false);
    // Read only after the columns and header are in place; the bar must already exist.
    m_sbrVert->SetPage(grid->GetPageItemCount());
}

void TVirtualDealList::ClearList() {
    Thread().check();
    ::widgets::TGPReportControl* grid = ListGrid();
    grid->Clear();
    grid->Refresh();
    // A zero range makes ShownRows report a first fill, so the next FinishFill sends the bar to
    // the end whatever its earlier position.
    m_sbrVert->SetRange(0);
    m_sbrVert->RecalcGeometry(false);
}

void TVirtualDealList::OnSizeChange() {
    THQBaseWidget::OnSizeChange();
    ::widgets::TGPReportControl* grid = ListGrid();
    // A resize can arrive before the derived list has made its grid.
    if (!grid)
        return;
    RepositionReport();
    m_sbrVert->SetPage(grid->GetPageItemCount());
    m_sbrVert->RecalcGeometry(false);
    m_sbrVert->GoEnd();
    // Set after GoEnd and just before the refill, so FinishFill does not move the bar a second
    // time unless this is a first fill.
    m_bUpdateInner = true;
    OnDataUpdate(false);
}

void TVirtualDealList::OnChangeVisible(bool bFireSource) {
    Thread().check();
    THQBaseWidget::OnChangeVisible(bFireSource);
    if (GetVisible()) {
        FFirstRequest = true;
        StartRequestTimer();
    }
}

TVirtualDealList::TPreparedWindow TVirtualDealList::PrepareWindow(std::int32_t countId, std::int32_t total,
                                                                  std::initializer_list<std::int32_t> ids) {
    TPreparedWindow p;
    // Uses the bar's range from the previous fill together with the new total. Both the bar and
    // m_source must be set. An empty day gives rows 0 to -1 and a count of 0.
    p.rows = ShownRows(m_sbrVert->Range(), m_sbrVert->Page(), m_sbrVert->Pos(), total);
    p.count = p.rows.last - p.rows.first + 1;
    p.complete = m_source->TransactionLength(countId, p.rows.first, p.rows.last) == p.count;
    for (std::int32_t id : ids)
        m_source->PrepareRange(id, p.rows.first, p.rows.last);
    return p;
}

void TVirtualDealList::FinishFill(std::int32_t total, const TRowWindow& w) {
    ::widgets::TGPReportControl* grid = ListGrid();
    m_sbrVert->SetRange(std::max(total, 0));
    m_sbrVert->SetPage(grid->GetPageItemCount());
    m_sbrVert->RecalcGeometry(false);
    // The window was taken before SetRange above, so atEnd tells where the bar stood under the old
    // range. A reader at the end follows new records, while one who scrolled back keeps the
    // position.
    if (w.firstFill || (w.atEnd && !m_bUpdateInner))
        m_sbrVert->GoEnd();
    grid->Refresh();
    m_bUpdateInner = false;
}

::widgets::tagGridRow* TVirtualDealList::AppendTimeRow(std::int32_t flagTime, std::int32_t rowID) {
    const std::string timeText = FormatDealTime(flagTime, true);
    ::widgets::PGridRow row = ListGrid()->AppendItem();
    // Compares with m_nOldTime, which is not advanced here; the caller has to set it between rows.
    row->bSeparate = IsNewMinute(timeText, FormatDealTime(m_nOldTime, true));
    ::widgets::tagGridItem& time = row->vctItem[0];
    time.bOwnerDraw = true;
    time.strText = timeText;
    time.crText = SchemeColor("HQC_TEXT");
    time.lParam = static_cast<std::uint32_t>(rowID);
    return row;
}

void TVirtualDealList::TimeCellText(const ::widgets::tagGridItem& item, int nRow, std::string& text,
                                    std::uint32_t& color) const {
    text = item.strText;
    color = item.crText;
    // With lParam 3, row 4 shows the number 3 padded to eight characters, while row 0 keeps its
    // time so that the page starts with one. The placeholder time gives way to the number even on
    // row 0.
    if ((item.lParam > 1 && nRow != 0) || text == kPlaceholderTime) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%8d", static_cast<int>(item.lParam));
        text = buf;
        color = SchemeColor("HQC_VOLUMEVALUE");
    }
}

bool TVirtualDealList::RequestedRowsMissing(std::int32_t countId) const {
    Thread().check();
    const TRowWindow w = RequestedRows(m_sbrVert->Range(), m_sbrVert->Page(), m_sbrVert->Pos());
    return !m_source || m_source->TransactionLength(countId, w.first, w.last) < w.last - w.first + 1;
}

void TVirtualDealList::DrawHeaderCaption(gfx::Canvas& dc, const ::widgets::tagGridColumn& col, const gfx::Rect& r,
                                         int fontId, const char* colorKey) const {
    if (const gfx::Font* f = ::widgets::TGdiMgr::GetInstance().GetFont(fontId))
        dc.setFont(*f);
    dc.setBkMode(gfx::BkMode::Transparent);
    dc.setTextColor(SchemeColor(colorKey));
    ::widgets::DrawAlignedText(dc, col.szText, r, col.dwTextAlign, true);
}

void TVirtualDealList::StartRequestTimer() {
    Thread().check();
    // Reset before the early return, so a scroll during a running timer starts the count over:
    // five ticks of 100 ms must pass after the last one.
    m_nTimeCounter = 0;
    ::widgets::TGraphicsFrame* frame = ParentFrame();
    if (m_timer || !frame)
        return;
    m_timer = frame->SetWidgetTimer(this, kRequestTickMs, [this] { OnRequestTimer(); });
}

void TVirtualDealList::StopRequestTimer() {
    Thread().check();
    if (!m_timer)
        return;
    if (::widgets::TGraphicsFrame* frame = ParentFrame())
        frame->KillWidgetTimer(this, m_timer);
    // Cleared even when there is no frame left, otherwise StartRequestTimer would take the timer
    // as still running.
    m_timer = 0;
}

void TVirtualDealList::OnRequestTimer() {
    Thread().check();
    ++m_nTimeCounter;
    // Set anew on each tick because FinishFill clears it.
    m_bUpdateInner = true;
    OnDataUpdate(false);
    if (m_nTimeCounter < kRequestTicks)
        return;
    // Without a bar or a page there is no view to ask for, but the timer still stops.
    if (m_sbrVert && m_sbrVert->Page() > 0)
        RequestRowsInView();
    m_nTimeCounter = 0;
    StopRequestTimer();
}

bool TVirtualDealList::OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) {
    THQBaseWidget::OnKeyDown(CharCode, KeyData);
    if (!m_sbrVert || !Focused())
        return false;
    return ScrollListByKey(*m_sbrVert, CharCode);
}

bool TVirtualDealList::OnMouseWheel(bool bUp) {
    THQBaseWidget::OnMouseWheel(bUp);
    if (m_sbrVert && Focused())
        m_sbrVert->LineMove(bUp ? -3 : 3);
    return false;
}

}  // namespace quotes::widgets
