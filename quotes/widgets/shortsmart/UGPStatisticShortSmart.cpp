/*
 * Counts the day's alerts per chosen event type in two upper lists and shows the alerts of the
 * selected type in a lower one. A comma list of ids passes through RefreshStatistic, which
 * rebuilds the upper rows, lays the widget out on request and then has RefreshDetail fill the
 * lower list. Each upper row carries its event id in lParam, and this is how a selected row leads
 * to its alerts. Counts and alerts are read from m_source, so Source() has to run before a refresh
 * can show numbers. OnInitialize creates the lists; until then a refresh does nothing.
 */
#include "quotes/widgets/shortsmart/UGPStatisticShortSmart.h"

#include "core/format/ZrFormat.h"
#include "platform/text/Text.h"
#include "quotedata/uAlertEventManager.h"
#include "quotes/widgets/DealCells.h"
#include "quotes/widgets/DealGrid.h"
#include "quotes/widgets/shortsmart/ShortSmartRules.h"
#include "quotes/widgets/shortsmart/ShortSmartSource.h"
#include "quotes/widgets/shortsmart/UGPShortSmart.h"
#include "widgets/frame/DecimalText.h"
#include "widgets/report/GPScrollBar.h"

namespace quotes::widgets::shortsmart {

namespace {

constexpr std::uint32_t kAlignRightVCentre = 2 | 4;

// Stops at the smaller of n and the grid's column count, so widths must hold at least that many
// entries.
void setColumns(::widgets::TGPReportControl& grid, const int* widths, int n) {
    for (int id = 0; id < n && id < grid.ColumnCount(); ++id)
        grid.GetColByID(id)->nWidth = widths[id];
    // The widths were written straight into the columns, so the left edges have to be worked out
    // again from them.
    grid.RecalcColumnsLeft();
}

}  // namespace

TGPStatisticShortSmart::TGPStatisticShortSmart() { SetSaveProp(false); }
// Defined here, where ShortSmartSource.h is included: the header only declares IShortSmartSource,
// and the unique_ptr needs the complete type to delete it.
TGPStatisticShortSmart::~TGPStatisticShortSmart() = default;

::widgets::TGPReportControl* TGPStatisticShortSmart::NewList(int columns) {
    auto* grid = new ::widgets::TGPReportControl(this);
    StylePlainDealGrid(*grid, kRowHeight);
    grid->ItemTopFix = 0;
    grid->SetShowHeader(false);
    static const char* const kCaptions[] = {"col1", "col2", "col3", "col4", "col5"};
    // Starting widths only; RepositionReports replaces them with those of StatLayout. A count
    // other than 3 takes the five-column table, so columns must not exceed 5.
    static const int kWidths3[] = {15, 70, 35};
    static const int kWidths5[] = {16, 40, 60, 60, 50};
    for (int id = 0; id < columns; ++id)
        grid->InsertColumn(id, id, kCaptions[id], 4, columns == 3 ? kWidths3[id] : kWidths5[id], 0, "", false, nullptr,
                           false, false, true);
    return grid;
}

// Can run again: lists and scroll bar are created only when still null, and a manager set through
// SetAlertManager is kept. No rows are added here; OnFirstShow does that.
void TGPStatisticShortSmart::OnInitialize() {
    Thread().check();
    THQBaseWidget::OnInitialize();
    if (!FAlertManager)
        FAlertManager = FrameAlertEvents(*this);
    m_AlertEventIDs.clear();
    if (!m_ctlReportLeft) {
        m_ctlReportLeft = NewList(3);
        m_ctlReportLeft->OnClickedItemEvent = [this](int, int nRow, ::widgets::PGridItem) { SelectLeft(nRow); };
    }
    if (!m_ctlReportRight) {
        m_ctlReportRight = NewList(3);
        m_ctlReportRight->OnClickedItemEvent = [this](int, int nRow, ::widgets::PGridItem) { SelectRight(nRow); };
    }
    if (!m_ctlReportBottom)
        m_ctlReportBottom = NewList(5);
    if (!m_sbrVert) {
        m_sbrVert = new ::widgets::TGPVertScrollBar(this);
        m_sbrVert->SetPos(0);
    }
    // The scroll bar must exist by now, as RefreshDetail reads its position to decide whether to
    // follow new alerts.
    m_ctlReportBottom->AssociateVScroll(m_sbrVert);
    RepositionReports();
}

void TGPStatisticShortSmart::OnFirstShow() {
    Thread().check();
    THQBaseWidget::OnFirstShow();
    RefreshStatistic(FAlertEventIDs, true);
}

// Refreshes without relayout: the heights stay, and the lower list gets just the rows it lacks
// unless it has to shrink.
void TGPStatisticShortSmart::OnDataUpdate(bool bSelfUpdate) {
    Thread().check();
    THQBaseWidget::OnDataUpdate(bSelfUpdate);
    // Called for its effect: the refresh below reads m_source directly and would show counts of 0
    // without it.
    Source();
    RefreshStatistic(FAlertEventIDs, false);
}

void TGPStatisticShortSmart::OnSizeChange() {
    THQBaseWidget::OnSizeChange();
    // The height is capped at the control's height, so it must be renewed before the lists are
    // placed by it.
    CalcHeight();
    RepositionReports();
}

void TGPStatisticShortSmart::PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) {
    THQBaseWidget::PaintBkgnd(dc, rcRect, rcInvalidate);
    gfx::ScopedPen pen(dc, gfx::Pen::solid(SchemeKeyColor(m_ColorMgr, "HQC_BORDER")));
    // Falls in the gap between the lists: with FHeight 64 the upper ones end at 66, the lower one
    // starts at 68 and the line is drawn at 67.
    dc.moveTo({0, FHeight + 3});
    dc.lineTo({GetControlRect().width(), FHeight + 3});
}

// Built from the rows of the last refresh, not from FAlertEventIDs: "15,77" comes back as "15"
// when 77 has no definition.
std::string TGPStatisticShortSmart::AlertEventIDs() const {
    std::string out;
    for (const std::string& id : m_AlertEventIDs)
        out += (out.empty() ? "" : ",") + id;
    return out;
}

void TGPStatisticShortSmart::SetAlertEventIDs(const std::string& Value) {
    Thread().check();
    FAlertEventIDs = Value;
    // The data object's feed, made here when nothing read it yet.
    if (IShortSmartSource* source = Source())
        source->SetFilter(Value);
    RefreshStatistic(FAlertEventIDs, true);
}

void TGPStatisticShortSmart::AddStatisticItem(const quotedata::TAlertEvent* e) {
    Thread().check();
    if (!e)
        return;
    // Taken before the row is added. With nothing selected on either side, the first type that has
    // alerts becomes the selection; later ones find it set.
    const bool autoSelect = m_LCurSelID < 0 && m_RCurSelID < 0;
    m_AlertEventIDs.push_back(e->FInfoId);
    const std::int32_t id = std::int32_t(::widgets::DecimalText(e->FInfoId).value_or(-1));
    const std::int32_t count = m_source ? m_source->CountOfID(id) : 0;
    // The side depends on the counts before this row is appended, so it must be chosen first.
    const bool left = StatGoesLeft(m_ctlReportLeft->Count(), m_ctlReportRight->Count());
    ::widgets::TGPReportControl* grid = left ? m_ctlReportLeft : m_ctlReportRight;
    ::widgets::PGridRow row = grid->AppendItem();
    row->lParam = id;
    const std::uint32_t colour = SchemeKeyColor(m_ColorMgr, ListDirectionKey(e).c_str());
    const std::string texts[] = {SignGlyph(e->FSignID), e->FInfo, std::to_string(count)};
    for (int c = 0; c < 3; ++c) {
        row->vctItem[std::size_t(c)].strText = texts[c];
        row->vctItem[std::size_t(c)].crText = colour;
    }
    row->vctItem[2].dwTextAlign = kAlignRightVCentre;
    if (count > 0 && autoSelect)
        (left ? m_LCurSelID : m_RCurSelID) = grid->Count() - 1;
}

// Blanks around an id are allowed. A part that is no number is looked up as -1, a repeated id gets
// a row each time, and without an alert manager both lists stay empty.
void TGPStatisticShortSmart::AddStatisticItems(const std::string& ids) {
    Thread().check();
    for (const std::string& part : platform::text::splitDelimited(ids, ',')) {
        const auto v = ::widgets::DecimalText(platform::text::trim(part));
        // Ids without a definition are left out.
        AddStatisticItem(FAlertManager ? FAlertManager->GetEventByID(v ? std::int32_t(*v) : -1) : nullptr);
    }
}

void TGPStatisticShortSmart::RefreshStatistic(const std::string& ids, bool relayout) {
    Thread().check();
    if (!m_ctlReportLeft || !m_ctlReportRight || !m_ctlReportBottom)
        return;
    const int left = m_LCurSelID, right = m_RCurSelID;
    // While this is set RefreshDetail returns at once, so the lower list is not filled from
    // half-built upper lists. It must be cleared before the call at the end.
    m_bLockBottomReport = true;
    m_ctlReportLeft->LockUpdate();
    m_ctlReportRight->LockUpdate();
    m_ctlReportLeft->Clear();
    m_ctlReportRight->Clear();
    m_AlertEventIDs.clear();
    AddStatisticItems(ids);
    if (relayout) {
        // Needs the new rows, since the height comes from the longer list.
        CalcHeight();
        RepositionReports();
    }
    // The selection is kept by row position.
    if (left >= 0)
        m_LCurSelID = left;
    else if (right >= 0)
        m_RCurSelID = right;
    m_ctlReportLeft->UnlockUpdate(true);
    m_ctlReportRight->UnlockUpdate(true);
    m_bLockBottomReport = false;
    RefreshDetail(relayout);
}

void TGPStatisticShortSmart::CalcHeight() {
    if (m_ctlReportLeft && m_ctlReportRight)
        FHeight = StatHeight(m_ctlReportLeft->Count(), m_ctlReportRight->Count(), GetControlRect().height());
}

void TGPStatisticShortSmart::RepositionReports() {
    if (!m_ctlReportLeft)
        return;
    const gfx::Rect rc = GetControlRect();
    // Laid out from the origin, so the rectangles are relative to the widget and not to its place
    // on the page.
    const TStatLayout l = StatLayout({0, 0, rc.width(), rc.height()}, FHeight);
    m_ctlReportLeft->SetRect(l.left);
    m_ctlReportRight->SetRect(l.right);
    m_ctlReportBottom->SetRect(l.bottom);
    m_sbrVert->SetRect(l.scroll);
    setColumns(*m_ctlReportLeft, l.leftColumns.data(), 3);
    setColumns(*m_ctlReportRight, l.rightColumns.data(), 3);
    setColumns(*m_ctlReportBottom, l.bottomColumns.data(), 5);
}

// Clears the other side so that one list at most holds the selection; SelectRight mirrors it. The
// lower list is emptied because its rows belong to another type.
void TGPStatisticShortSmart::SelectLeft(int row) {
    m_LCurSelID = row;
    m_RCurSelID = -1;
    RefreshDetail(true);
}

void TGPStatisticShortSmart::SelectRight(int row) {
    m_RCurSelID = row;
    m_LCurSelID = -1;
    RefreshDetail(true);
}

void TGPStatisticShortSmart::RefreshDetail(bool clear) {
    Thread().check();
    if (m_bLockBottomReport || !m_ctlReportBottom)
        return;
    if (clear)
        m_ctlReportBottom->Clear();
    ::widgets::PGridRow sel = nullptr;
    if (m_RCurSelID != -1)
        sel = m_ctlReportRight->GetRow(m_RCurSelID);
    else if (m_LCurSelID != -1)
        sel = m_ctlReportLeft->GetRow(m_LCurSelID);
    if (!sel || !m_source)
        return;
    const std::int32_t id = sel->lParam;
    const std::int32_t n = m_source->CountOfID(id);
    m_ctlReportBottom->LockUpdate();
    // Must be read before rows are added, since they enlarge the range. With range 40 and page 10,
    // position 30 or more counts as the end.
    bool atEnd = m_sbrVert->Pos() >= m_sbrVert->Range() - m_sbrVert->Page();
    // Fewer alerts than rows means the series was shortened, so the rows are rebuilt from index 0
    // and the view goes to the end.
    if (n < m_ctlReportBottom->Count()) {
        m_ctlReportBottom->Clear();
        atEnd = true;
    }
    // Adds only what is missing: with 12 rows and 15 alerts it fetches indexes 12, 13 and 14.
    for (std::int32_t i = m_ctlReportBottom->Count(); i < n; ++i)
        AppendDetailItem(m_source->ItemOfID(id, i));
    m_ctlReportBottom->UnlockUpdate(true);
    // Before GoEnd, which needs the range with the new rows in it.
    m_ctlReportBottom->RecalcScrollBar();
    if (atEnd) {
        m_sbrVert->GoEnd();
        m_ctlReportBottom->SetCurSelNoRefresh(m_ctlReportBottom->Count() - 1);
    }
}

void TGPStatisticShortSmart::AppendDetailItem(const hqcalc::TZrShortSmartItem& item) {
    ::widgets::PGridRow row = m_ctlReportBottom->AppendItem();
    row->lParam = item.FEventID;
    const quotedata::TAlertEvent* e = FAlertManager ? FAlertManager->GetEventByID(item.FEventID) : nullptr;
    if (!e)
        return;  // a row without a definition stays blank
    const std::uint32_t colour = SchemeKeyColor(m_ColorMgr, ListDirectionKey(e).c_str());
    std::string value;
    // Without a usable parameter the value cell stays empty. A percent event with 0.0123 shows
    // 1.23.
    if (const auto v = AlertValue(e, {item.FParam1, item.FParam2, item.FParam3, item.FParam4}))
        value = core::format::FormatFloat("0.00", *v);
    const std::string texts[] = {SignGlyph(e->FSignID), FormatAlertTime(item.FTime),
                                 SecurityName ? SecurityName(item.FZelmCode) : std::string(), e->FInfo, value};
    for (int c = 0; c < 5; ++c) {
        row->vctItem[std::size_t(c)].strText = texts[c];
        row->vctItem[std::size_t(c)].crText = colour;
    }
    row->vctItem[4].dwTextAlign = kAlignRightVCentre;
}

void TGPStatisticShortSmart::CfgStatistcAlertEvents() {
    const std::string ids = AlertEventIDs();
    // A top-most window could cover the dialog, so it steps down until the choice is made.
    if (FMainWidget)
        FMainWidget->SetPopModalLevel(false);
    // No dialog set counts as cancelled.
    const std::optional<std::string> chosen =
        ShowStatisticShortSmartCfg ? ShowStatisticShortSmartCfg(ids) : std::nullopt;
    if (chosen) {
        // The filter goes in first, as the refresh reads its counts from the source.
        if (m_source)
            m_source->SetFilter(*chosen);
        RefreshStatistic(*chosen, true);
        FAlertEventIDs = *chosen;
        if (FMainWidget) {
            FMainWidget->OnDataUpdate(false);
            FMainWidget->SetAlertIDs(FAlertEventIDs);
        }
    }
    // Cancelled or not, the window is top-most again.
    if (FMainWidget)
        FMainWidget->SetPopModalLevel(true);
}

void TGPStatisticShortSmart::SetSharedData(quotedata::IZrHQSecurityNew* AData) {
    Thread().check();
    SetDataObject(AData);
    // m_source may point into m_ownSource and would dangle after the reset, so it is dropped
    // first. The next Source() call makes a feed from the new data object.
    if (m_source && m_source == m_ownSource.get())
        m_source = nullptr;
    m_ownSource.reset();
}

IShortSmartSource* TGPStatisticShortSmart::Source() {
    // A feed is made only when none was handed in and none exists; if that yields null, the next
    // call tries again.
    if (!m_source && !m_ownSource) {
        m_ownSource = SecurityShortSmartSource(DataObject());
        m_source = m_ownSource.get();
    }
    return m_source;
}

}  // namespace quotes::widgets::shortsmart
