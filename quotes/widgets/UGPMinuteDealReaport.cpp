/*
 * Keeps two trade lists, the tick history in column groups and the day's trades with a selection,
 * on one shared incremental loader. OnDataUpdate locks the grid and calls LoadDealData, which
 * decides whether the held records still fit the series, reads the records from FLastDataLen on
 * and has them turned into rows. The two lists differ in the steps around that loop: Restated,
 * BeforeAppend, UpdateInsetDealReportItem and, for the day's trades, AfterAppend. Each row's
 * lParam holds the index of its record, through which the day list passes its selected trade on to
 * the part-deal lists. Records, rows and FLastDataLen have to be reset together.
 */
#include "quotes/widgets/UGPMinuteDealReaport.h"

#include "quotes/widgets/DealCells.h"
#include "quotes/widgets/DealGrid.h"
#include "quotes/widgets/DealListRules.h"
#include "quotes/widgets/DealSeriesSource.h"
#include "quotes/widgets/ListKeys.h"
#include "quotes/widgets/UGPPartDealList.h"
#include "widgets/UGdiMgr.h"
#include "widgets/UGraphicsUtil.h"
#include "widgets/report/GPScrollBar.h"
#include "widgets/report/UGPReportFlash.h"

#include <cmath>
#include <cstdio>

namespace quotes::widgets {

using ::widgets::PGridColumn;
using ::widgets::PGridItem;
using ::widgets::tagGridItem;

namespace {

// Time, price, volume, side and deal count, in this order; FillRow, the captions and both width
// tables rely on it.
constexpr int kColumnCount = 5;
constexpr std::uint32_t kAlignLeft = 36;
constexpr std::uint32_t kAlignRight = 38;
// Set as dwTextStyle on the side cell; DrawCellContent tells image cells from text cells by it.
constexpr std::uint32_t kImageCell = 5;
// Goes into wParam of newly arrived cells; the tick list's OnDrawItem uses the cell's own
// background while wParam is above 0.
constexpr int kHighlightSteps = 3;

}  // namespace

// ---- shared --------------------------------------------------------------------

std::uint32_t TCountedDealList::SchemeColor(const char* key) const { return SchemeKeyColor(m_ColorMgr, key); }

std::string TCountedDealList::TimeText(std::int32_t time) { return FormatDealTime(time, true); }

void TCountedDealList::PrepareDealData() {
    if (!m_series)
        return;
    for (std::int32_t id : {m_ids.side, m_ids.time, m_ids.price, m_ids.volume, m_ids.count})
        m_series->Prepare(id);
}

void TCountedDealList::FreeRecords() { m_lstDealPriceDataItems.clear(); }

// Stores the grid in the shared member but returns its concrete type, so that the caller can
// attach the handlers of that grid class.
template <class Grid>
Grid* TCountedDealList::CreateGrid() {
    auto* grid = new Grid(this);
    m_ctlReport = grid;
    grid->ImageListItem = FrameArrows(ParentFrame());
    StylePlainDealGrid(*grid, 22);
    grid->m_aHighlight = DealHighlightLevels(m_ColorMgr);
    return grid;
}

void TCountedDealList::CreateBarAndColumns() {
    m_sbrVert = new ::widgets::TGPVertScrollBar(this);
    m_sbrVert->SetPos(0);
    // No columns exist yet, so this call only places grid and bar. The width of 10 given to each
    // column below is replaced when OnInitialize calls RePositionReport again.
    RePositionReport();
    m_ctlReport->AssociateVScroll(m_sbrVert);
    m_ctlReport->LockUpdate();
    m_ctlReport->SetShowHeader(false);
    m_ctlReport->Reset();
    static const char* const kCaptions[kColumnCount] = {"时间", "价格", "成交量", "内外盘标记", "笔数"};
    for (int id = 0; id < kColumnCount; ++id)
        m_ctlReport->InsertColumn(id, id, kCaptions[id], kAlignLeft, 10, 0, "", false, nullptr, false, false, true);
    m_ctlReport->UnlockUpdate(false);
}

void TCountedDealList::OnSizeChange() {
    if (!m_ctlReport)
        return;
    RePositionReport();
    m_ctlReport->RecalcScrollBar();
    // Any resize moves the list to its end, wherever it was scrolled to before.
    m_sbrVert->GoEnd();
}

void TCountedDealList::OnChangeCode() {
    Thread().check();
    THQBaseWidget::OnChangeCode();
    if (m_ctlReport) {
        m_ctlReport->Clear();
        m_ctlReport->Refresh();
    }
    // With the length at 0 and no records held, the next load starts from the first record of the
    // new code.
    FLastDataLen = 0;
    FreeRecords();
}

bool TCountedDealList::OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) {
    THQBaseWidget::OnKeyDown(CharCode, KeyData);
    // The tick list sets m_bKeysWithoutFocus in its constructor and so scrolls without the focus;
    // otherwise the focus is required.
    if (!m_sbrVert || (!m_bKeysWithoutFocus && !Focused()))
        return false;
    return ScrollListByKey(*m_sbrVert, CharCode);
}

// Brings records and rows up to the series' present length. With 100 records read and a length of
// 103 it reads indexes 100 to 102 and adds a row for each; with an unchanged length the loop reads
// nothing. The checks before the loop decide whether to start over from 0 instead.
void TCountedDealList::LoadDealData() {
    Thread().check();
    m_bRebuild = false;
    // A change of code may have replaced the data object the sources read.
    BindSources();
    if (!m_series || !m_ctlReport)
        return;
    PrepareDealData();
    const std::int32_t n = m_series->Length(m_ids.length);
    // FillRow stores the price colour in the cell, so a new compare value makes the colours of all
    // existing rows stale and the list is refilled from the start.
    if (m_formats) {
        const double v = m_formats->CompareValue();
        if (v != m_dCompare) {
            m_dCompare = v;
            m_ctlReport->Clear();
            FreeRecords();
            FLastDataLen = 0;
        }
    }
    // A series shorter than what is held cannot be a continuation of it, so everything is dropped.
    if (n < HeldCount()) {
        m_ctlReport->Clear();
        FreeRecords();
        FLastDataLen = 0;
    }
    // Comes after the resets on purpose of order: a series that has become empty still clears the
    // rows held before.
    if (n <= 0)
        return;
    // The conditions in front guarantee that a last record is held and that both FLastDataLen - 1
    // and FLastDataLen are valid indexes, which the Restated versions read without checking.
    if (!m_lstDealPriceDataItems.empty() && FLastDataLen > 0 && FLastDataLen < n && Restated()) {
        // Rows are then not added one by one; the loop only collects records and a single call
        // afterwards builds all rows.
        m_bRebuild = true;
        FreeRecords();
        FLastDataLen = 0;
    }
    // Has to run before the loop, because it looks at the state before the new data: the records
    // held, the old length or the selected row.
    BeforeAppend(n);
    for (std::int32_t i = FLastDataLen; i < n; ++i) {
        hqcalc::TDealDataItem r{};
        r.FlagTime = static_cast<std::int32_t>(std::lround(m_series->Value(m_ids.time, i)));
        r.Price = m_series->Value(m_ids.price, i);
        r.Volume = m_series->Value(m_ids.volume, i);
        r.Flag = static_cast<std::int32_t>(std::lround(m_series->Value(m_ids.side, i)));
        r.DealCount = static_cast<std::int32_t>(std::trunc(m_series->Value(m_ids.count, i)));
        m_lstDealPriceDataItems.push_back(r);
        // Must directly follow push_back, since the single-row form shows the last record of the
        // vector.
        if (!m_bRebuild)
            UpdateInsetDealReportItem(false);
    }
    if (m_bRebuild)
        UpdateInsetDealReportItem(true);
    AfterAppend();
    // Counts records read from the series, not rows, because records without a time get no row. It
    // is set last since BeforeAppend and the loop need the old value.
    FLastDataLen = n;
}

// Fills everything except the text of the time cell, which the finish callback supplies. Without
// formats, price and volume become plain numbers with two and no decimals and their colours are
// not set.
void TCountedDealList::FillRow(tagGridItem* cells, const hqcalc::TDealDataItem& r, std::uint32_t timeAlign) {
    tagGridItem& time = cells[0];
    time.crText = SchemeColor("HQC_PRICESAME");
    time.dwTextAlign = timeAlign;
    tagGridItem& price = cells[1];
    tagGridItem& volume = cells[2];
    if (m_formats) {
        price.strText = m_formats->Price(r.Price);
        price.crText = m_formats->PriceColor(r.Price);
        volume.strText = m_formats->Volume(r.Volume);
        volume.crText = m_formats->VolumeColor();
    } else {
        price.strText = PlainNumber(r.Price, 2);
        volume.strText = PlainNumber(r.Volume, 0);
    }
    price.dwTextAlign = volume.dwTextAlign = kAlignRight;
    tagGridItem& side = cells[3];
    side.dwTextStyle = kImageCell;
    // Only the two sides have an arrow.
    side.nImg = r.Flag == 0 || r.Flag == 1 ? r.Flag : -1;
    side.dwTextAlign = kAlignLeft;
    tagGridItem& count = cells[4];
    count.strText = std::to_string(r.DealCount);
    count.crText = SchemeColor("HQC_TEXT");
    count.dwTextAlign = kAlignRight;
    count.lParam = 1;
    // Owner drawing sends each cell through the OnOwnerDrawItem handler attached in OnInitialize.
    for (int c = 0; c < kColumnCount; ++c)
        cells[c].bOwnerDraw = true;
}

void TCountedDealList::AppendRecordRows(
    bool bAll, std::uint32_t timeAlign,
    const std::function<void(::widgets::tagGridRow& row, const std::string& timeText)>& finish) {
    // Without bAll at least one record must be held, as the unsigned size would wrap below 0;
    // LoadDealData pushes the record first.
    const std::size_t from = bAll ? 0 : m_lstDealPriceDataItems.size() - 1;
    for (std::size_t i = from; i < m_lstDealPriceDataItems.size(); ++i) {
        const hqcalc::TDealDataItem& r = m_lstDealPriceDataItems[i];
        if (r.FlagTime == 0)
            continue;
        ::widgets::PGridRow row = m_ctlReport->AppendItem();
        // The record behind the row: rows skip records without a time.
        row->lParam = static_cast<int>(i);
        // The callback runs after FillRow, so what it writes into the cells stands. With three
        // records of which the second has no time, two rows result, with lParam 0 and 2.
        FillRow(row->vctItem.begin(), r, timeAlign);
        finish(*row, TimeText(r.FlagTime));
    }
}

void TCountedDealList::DrawCellContent(gfx::Canvas& dc, const gfx::Rect& rc, const tagGridItem& item, bool firstCol) {
    gfx::Rect r = rc;
    if (firstCol)
        r.left += 3;
    // An image cell ends here even when there is no picture to draw, so a side of -1 leaves just
    // the background.
    if (item.dwTextStyle == kImageCell) {
        const gfx::ImageList* images = m_ctlReport->ImageListItem;
        if (images && item.nImg >= 0) {
            gfx::Rect img;
            ::widgets::CenterRectInRect(r, images->width(), images->height(), img);
            images->draw(dc, item.nImg, img.left, img.top + 3);
        }
        return;
    }
    r.top += 3;
    dc.setBkMode(gfx::BkMode::Transparent);
    dc.setTextColor(item.crText);
    ::widgets::DrawAlignedText(dc, item.strText, r, item.dwTextAlign, true);
}

// ---- the tick history in column groups -----------------------------------------

TMinuteDealReaport::TMinuteDealReaport()
    : TCountedDealList({kTickTime, kTickTime, kTickPrice, kTickVolume, kTickSide, kTickCount}) {
    m_bKeysWithoutFocus = true;
}

void TMinuteDealReaport::OnInitialize() {
    Thread().check();
    THQBaseWidget::OnInitialize();
    BindSources();
    if (!m_ctlReport) {
        auto* grid = CreateGrid<::widgets::TGPMultiColReportControlEx>();
        grid->OnOwnerDrawItem = [this](gfx::Canvas& dc, gfx::Rect& rc, PGridItem item, int, int, PGridColumn col) {
            OnDrawItem(dc, rc, item, col ? static_cast<int>(col->dwID) : 0);
        };
        CreateBarAndColumns();
    }
    // Now that the columns exist, this call sets their real widths.
    RePositionReport();
    FLastDataLen = 0;
}

void TMinuteDealReaport::OnFirstShow() {
    Thread().check();
    THQBaseWidget::OnFirstShow();
    FFirstLoad = true;
}

void TMinuteDealReaport::RePositionReport() {
    if (!m_ctlReport)
        return;
    PlaceGridBesideBar(*m_ctlReport, m_sbrVert, GetControlRect());
    if (m_ctlReport->ColumnCount() < kColumnCount)
        return;
    // The shares add up to the whole group width less the two deductions of 5: a group of 200
    // gives 50, 45, 35, 10 and 50, leaving 10 free.
    const int P = static_cast<::widgets::TGPMultiColReportControlEx*>(m_ctlReport)->PerColWidth();
    const int widths[kColumnCount] = {static_cast<int>(std::trunc(0.25 * P)),
                                      static_cast<int>(std::trunc(0.25 * P)) - 5,
                                      static_cast<int>(std::trunc(0.2 * P)) - 5, static_cast<int>(std::trunc(0.05 * P)),
                                      static_cast<int>(std::trunc(0.25 * P))};
    for (int id = 0; id < kColumnCount; ++id)
        m_ctlReport->GetColByID(id)->nWidth = widths[id];
    m_ctlReport->RecalcColumnsLeft();
}

void TMinuteDealReaport::OnChangeCode() {
    Thread().check();
    m_handshake.Reset();
    FFirstLoad = true;
    // The old rows and records must be gone before LoadDealData, which otherwise would continue
    // from the previous code's length.
    TCountedDealList::OnChangeCode();
    LoadDealData();
}

bool TMinuteDealReaport::Restated() {
    // Only a first new record earlier than the last held one restates the
    // list; further trades in the same second are appended like any other.
    const auto next = static_cast<std::int32_t>(std::trunc(m_series->Value(m_ids.time, FLastDataLen)));
    if (m_lstDealPriceDataItems.back().FlagTime <= next)
        return false;
    // The grid is cleared here because this list's UpdateInsetDealReportItem only appends, even
    // for a rebuild.
    m_ctlReport->Clear();
    return true;
}

// Counts grid rows, not records.
int TMinuteDealReaport::HeldCount() const { return m_ctlReport ? m_ctlReport->Count() : 0; }

// Holding no records marks a first load, which is also the case after a rebuild. Such a fill is
// not highlighted, and OnDataUpdate scrolls to the end after it.
void TMinuteDealReaport::BeforeAppend(std::int32_t n) {
    FbIsChanged = FLastDataLen < n;
    FFirstLoad = m_lstDealPriceDataItems.empty();
}

void TMinuteDealReaport::UpdateInsetDealReportItem(bool bAll) {
    Thread().check();
    const bool highlight = !FFirstLoad && FbIsChanged;
    AppendRecordRows(bAll, kAlignLeft, [&](::widgets::tagGridRow& row, const std::string& text) {
        row.vctItem[0].strText = text;
        for (tagGridItem& cell : row.vctItem)
            cell.wParam = highlight ? kHighlightSteps : 0;
        // The first five characters are the minute, "09:31" of "09:31:05". m_LastMinute outlives
        // the call, so a later trade in the same minute does not get another separator.
        const std::string minute = text.substr(0, 5);
        if (minute != m_LastMinute) {
            m_LastMinute = minute;
            row.bSeparate = true;
        }
    });
    m_ctlReport->SetLastSortCol(0);
    m_ctlReport->SetColSortType(::widgets::TColSortType::CsDesc);
}

void TMinuteDealReaport::OnDataUpdate(bool bSelfUpdate) {
    Thread().check();
    THQBaseWidget::OnDataUpdate(bSelfUpdate);
    BindSources();
    if (!m_ctlReport || !m_series || m_sbrVert->CaptureTrack())
        return;
    PrepareDealData();
    m_ctlReport->LockUpdate();
    // Must be read before loading changes the range. With a range of 100 and a page of 20,
    // position 80 is the end and the list follows new rows; at position 50 it stays where the user
    // scrolled.
    const bool atEnd = m_sbrVert->Range() - m_sbrVert->Page() == m_sbrVert->Pos();
    LoadDealData();
    static_cast<::widgets::TGPMultiColReportControlEx*>(m_ctlReport)->FlushColor();
    m_ctlReport->UnlockUpdate(true);
    m_ctlReport->RecalcScrollBar();
    // FFirstLoad is read after LoadDealData, whose BeforeAppend sets it anew.
    if (FFirstLoad || atEnd)
        m_sbrVert->GoEnd();
    else
        m_ctlReport->Refresh();
}

void TMinuteDealReaport::OnDrawItem(gfx::Canvas& dc, gfx::Rect& rcItem, tagGridItem* pItem, int nCol) {
    if (!pItem)
        return;
    // A background of 0 counts as not set and falls back to the scheme colour, unless the cell is
    // highlighted.
    dc.fillSolid(rcItem, pItem->wParam > 0 || pItem->crBkgnd ? pItem->crBkgnd : SchemeColor("HQC_BACKGD"));
    DrawCellContent(dc, rcItem, *pItem, nCol == 0);
}

// ---- the day's trades with a selection -------------------------------------------

T24MinuteDealReaport::T24MinuteDealReaport()
    : TCountedDealList({kSeriesDayCount, kSeriesTime, kSeriesPrice, kSeriesVolume, kSeriesSide, kSeriesDealCount}) {}

void T24MinuteDealReaport::OnInitialize() {
    Thread().check();
    THQBaseWidget::OnInitialize();
    BindSources();
    if (!m_ctlReport) {
        auto* grid = CreateGrid<::widgets::TGPHighlightReportControl>();
        grid->OnOwnerDrawItem = [this](gfx::Canvas& dc, gfx::Rect& rc, PGridItem item, int nRow, int, PGridColumn col) {
            OnDrawItem(dc, rc, item, nRow, col ? static_cast<int>(col->dwID) : 0);
        };
        // Selection changes made in the grid arrive here; the step to a new last row is handled by
        // AfterAppend. Both end in SyncPartDeal.
        grid->OnEndSelChange = [this](::widgets::TGPVirtualControl*) { OnSelChange(); };
        CreateBarAndColumns();
    }
    RePositionReport();
    FLastDataLen = 0;
}

void T24MinuteDealReaport::RePositionReport() {
    if (!m_ctlReport)
        return;
    const gfx::Rect r = GetControlRect();
    const int w = r.width(), h = r.bottom - r.top;
    // The bar takes no width: the list scrolls by keys and wheel.
    if (m_sbrVert)
        m_sbrVert->SetRect({w - 1, 21, w - 1, h - 1});
    // Starts below the title strip that PaintBkgnd draws in the top 20 lines.
    m_ctlReport->SetRect({1, 22, w - 12, h - 1});
    if (m_ctlReport->ColumnCount() < kColumnCount)
        return;
    // The 50 taken off are the fixed time and side columns, 40 and 10. A grid 250 wide leaves 200
    // to share: 80, 80 and 40.
    const int A = m_ctlReport->ControlRect().width() - 50;
    const int widths[kColumnCount] = {40, static_cast<int>(std::trunc(0.4 * A)), static_cast<int>(std::trunc(0.4 * A)),
                                      10, static_cast<int>(std::trunc(0.2 * A))};
    for (int id = 0; id < kColumnCount; ++id)
        m_ctlReport->GetColByID(id)->nWidth = widths[id];
    m_ctlReport->RecalcColumnsLeft();
}

void T24MinuteDealReaport::OnChangeCode() {
    Thread().check();
    // Only empties the list; unlike the tick list it does not load the new code's trades here.
    TCountedDealList::OnChangeCode();
    Invalidate(false);
}

bool T24MinuteDealReaport::Restated() {
    // Reads the series at the position of the last held record. A different time there means the
    // earlier part of the series has changed and the rows must be rebuilt.
    const auto held = static_cast<std::int32_t>(std::trunc(m_series->Value(m_ids.time, FLastDataLen - 1)));
    return m_lstDealPriceDataItems.back().FlagTime != held;
}

void T24MinuteDealReaport::BeforeAppend(std::int32_t) {
    // The list follows new trades only if its last row was selected: row 39 of 40 follows, row 10
    // stays selected. During a rebuild the old rows are still in the grid at this point, so the
    // test works there too.
    m_bFollowLast = m_ctlReport->Count() > 0 && m_ctlReport->CurSel() == m_ctlReport->Count() - 1;
}

void T24MinuteDealReaport::AfterAppend() {
    if (!m_bFollowLast || m_ctlReport->Count() == 0)
        return;
    const int last = m_ctlReport->Count() - 1;
    m_ctlReport->SetCurSelNoRefresh(last);
    if (last != m_CurSelID) {
        // Set here because OnSelChange ignores selection changes while m_bUpdating is true;
        // drawing and SyncPartDeal both go by this value.
        m_CurSelID = last;
        SyncPartDeal();
    }
}

void T24MinuteDealReaport::UpdateInsetDealReportItem(bool bAll) {
    Thread().check();
    int selected = 0;
    if (bAll) {
        // Read before Clear removes the rows. The selection is restored by row number, and no
        // selection (-1) becomes row 0.
        selected = std::max(m_ctlReport->CurSel(), 0);
        m_ctlReport->LockUpdate();
        m_ctlReport->Clear();
    }
    AppendRecordRows(bAll, kAlignRight, [&](::widgets::tagGridRow& row, const std::string& text) {
        const std::string minute = text.substr(0, 5);
        tagGridItem& time = row.vctItem[0];
        time.strText = minute;
        time.strData = text.substr(5);
        // Marks the first row of a minute for OnDrawItem. It has to be worked out before
        // m_LastMinute is moved on below.
        time.lParam = minute != m_LastMinute ? 1 : 0;
        for (int c = 1; c < kColumnCount; ++c)
            row.vctItem[c].strData = minute;
        // The very first row opens a minute but gets no separator line, as nothing stands above
        // it.
        if (m_LastMinute.empty()) {
            m_LastMinute = minute;
        } else if (minute != m_LastMinute) {
            m_LastMinute = minute;
            row.bSeparate = true;
        }
    });
    if (bAll) {
        m_ctlReport->SetCurSelNoRefresh(selected);
        m_ctlReport->UnlockUpdate(true);
    }
    m_ctlReport->SetLastSortCol(0);
    m_ctlReport->SetColSortType(::widgets::TColSortType::CsDesc);
}

void T24MinuteDealReaport::OnDataUpdate(bool bSelfUpdate) {
    Thread().check();
    THQBaseWidget::OnDataUpdate(bSelfUpdate);
    BindSources();
    if (!m_ctlReport || !m_series || m_sbrVert->CaptureTrack())
        return;
    PrepareDealData();
    // Stays set through loading and GoEnd, so that OnSelChange does not take these moves for a
    // click. There is no return between here and the reset.
    m_bUpdating = true;
    m_ctlReport->LockUpdate();
    // The second test covers a list that fits on one page: with range 10, page 20 and position 0
    // the first comparison fails, yet the end is in view.
    const bool atEnd =
        m_sbrVert->Range() - m_sbrVert->Page() == m_sbrVert->Pos() || m_sbrVert->Page() >= m_sbrVert->Range();
    LoadDealData();
    m_ctlReport->UnlockUpdate(true);
    m_ctlReport->RecalcScrollBar();
    if (atEnd)
        m_sbrVert->GoEnd();
    m_bUpdating = false;
    m_ctlReport->Refresh();
}

void T24MinuteDealReaport::OnSelChange() {
    // The list's own moves of the current row (following new rows, a jump
    // to the end) are no choice of the user's.
    if (m_bUpdating || !m_ctlReport)
        return;
    const int sel = m_ctlReport->CurSel();
    if (sel == -1 || sel == m_CurSelID)
        return;
    m_CurSelID = sel;
    SyncPartDeal();
}

// Goes from row to record through lParam, since row and record numbers drift apart once a record
// without a time was skipped. The part-deal lists look the trade up by time, whole volume, deal
// count and price.
void T24MinuteDealReaport::SyncPartDeal() {
    ::widgets::PGridRow row = m_ctlReport->GetRow(m_CurSelID);
    if (!row || row->lParam < 0 || row->lParam >= static_cast<int>(m_lstDealPriceDataItems.size()))
        return;
    const hqcalc::TDealDataItem& r = m_lstDealPriceDataItems[row->lParam];
    const auto widgets = GetAssocWidget("TGPPartDeal");
    if (!widgets)
        return;
    for (::widgets::THQBaseWidget* w : *widgets)
        if (auto* list = dynamic_cast<TGPPartDealList*>(w))
            list->SelectPartDeal(r.FlagTime, static_cast<std::int32_t>(std::trunc(r.Volume)), r.DealCount, r.Price);
}

void T24MinuteDealReaport::PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) {
    THQBaseWidget::PaintBkgnd(dc, rcRect, rcInvalidate);
    // Painted after the base background, which would otherwise cover it.
    gfx::Rect strip{rcRect.left + 1, rcRect.top, rcRect.right, rcRect.top + 20};
    dc.gradientFill(strip, SchemeColor("HQC_CAPTIONGRADIENT1"), SchemeColor("HQC_CAPTIONGRADIENT2"), true);
    if (const gfx::Font* f = ::widgets::TGdiMgr::GetInstance().GetFont(10))
        dc.setFont(*f);
    dc.setBkMode(gfx::BkMode::Transparent);
    dc.setTextColor(SchemeColor("HQC_TEXT"));
    dc.drawText(Caption(), strip, gfx::DT_CENTER | gfx::DT_VCENTER | gfx::DT_SINGLELINE);
}

void T24MinuteDealReaport::OnDrawItem(gfx::Canvas& dc, gfx::Rect& rcItem, tagGridItem* pItem, int nRow, int nCol) {
    if (!pItem)
        return;
    if (nRow == m_CurSelID) {
        gfx::Rect sel = rcItem;
        // The lowest 4 pixels of a selected cell keep the normal background, so the marking ends
        // short of the next row.
        sel.bottom -= 4;
        dc.fillSolid(rcItem, SchemeColor("HQC_BACKGD"));
        dc.fillSolid(sel, SchemeColor("HQC_REPORTSELECTED"));
    } else {
        dc.fillSolid(rcItem, SchemeColor("HQC_BACKGD"));
    }
    if (nCol != 0) {
        DrawCellContent(dc, rcItem, *pItem, false);
        return;
    }
    // The first row of a minute and the top row show "HH:MM", the others
    // only their seconds.
    tagGridItem shown = *pItem;
    const int top = m_sbrVert ? m_sbrVert->Pos() : 0;
    // Decided at drawing time since the top row changes with scrolling. The seconds ":05" are
    // padded on the left to six characters.
    if (pItem->lParam != 1 && nRow != top) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%6s", pItem->strData.c_str());
        shown.strText = buf;
    }
    DrawCellContent(dc, rcItem, shown, true);
}

// Passes m_series as it stands, without binding it first, so it may still be null before
// initialization.
bool TMinuteDealReaport::HadLoadedData() const { return TickHistoryLoaded(DataObject() != nullptr, m_series); }

}  // namespace quotes::widgets
