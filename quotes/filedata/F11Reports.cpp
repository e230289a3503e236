/*
 * Shows the two rating lists as grids and keeps them in step with the surrounding frame. A refresh
 * inserts the columns, builds the system list once, and copies the rows from BuildF11Rows into
 * grid cells, whose style and data fields later drive drawing, hints and the selected code. The
 * container lets one list at a time show its selection, and that list passes its code to the page
 * and the frame. Mouse, keyboard and menu actions all start from this selection, so changes to it
 * should go through SetSel, SetSelct and OnSelChangeEnd.
 */
#include "quotes/filedata/F11Reports.h"

#include <algorithm>

#include "core/base/VirtualKeys.h"
#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/quote/UHQGlobalCommandIntf.h"
#include "core/rtti/PublishedClass.h"
#include "quotes/filedata/FileDataServices.h"
#include "quotes/filedata/WidgetHint.h"
#include "widgets/UGdiMgr.h"
#include "widgets/frame/WidgetRegistry.h"
#include "widgets/pageframe/GraphicsFrameEx.h"
#include "widgets/report/UGPReport.h"
#include "widgets/tabs/GPPage.h"
#include "widgets/uColorMgrEx.h"

namespace quotes::filedata {

using ::widgets::PGridColumn;
using ::widgets::PGridItem;
using ::widgets::TGPReportControl;
using ::widgets::TGPVertScrollBar;

namespace {

namespace vk = core::vk;

// Menu commands; a user sector's entry is kMenuUserSector + its index.
enum TF11Menu : int { kMenuMinute = 1, kMenuKLine = 2, kMenuF10 = 3, kMenuUserSector = 100 };

::widgets::TMenuItem MenuItem(int ACommand, const std::string& ACaption) {
    ::widgets::TMenuItem item;
    item.Command = ACommand;
    item.Caption = ACaption;
    return item;
}

// May return null. The drawing code then keeps the font already set.
const gfx::Font* FontNo(int n) { return ::widgets::TGdiMgr::GetInstance().GetFont(n); }

// The colour is a key into the colour scheme and points to a string literal, so nothing has to be
// freed.
struct StyleLook {
    const char* colour;
    int font;
};
// Plain item text and any unknown style number share the default look.
StyleLook LookOf(int AStyle) {
    switch (AStyle) {
        case f11sUser:
            return {"HQC_VOLUMEVALUE", 10};
        case f11sHint:
            return {"HQC_VOLUMEVALUE", 11};
        case f11sBold:
            return {"HQC_REPORTITEMTEXT", 12};
        case f11sUp:
            return {"HQC_PRICEUP", 12};
        case f11sDown:
            return {"HQC_PRICEDOWN", 12};
        case f11sBoldOther:
            return {"HQC_REPORTITEMTEXT", 12};
        default:
            return {"HQC_REPORTITEMTEXT", 10};
    }
}

// The "代码" column's position.
constexpr int kCodeColumn = 2;

}  // namespace

TGPF11BaseReport::TGPF11BaseReport(TF11Kind AKind) : m_kind(AKind) {}

// Takes down an open hint together with the widget it was shown for.
TGPF11BaseReport::~TGPF11BaseReport() { CloseWidgetHint(*this); }

// Gives 0 when there is no colour manager or the key is unknown, so drawing can go on without a
// scheme.
std::uint32_t TGPF11BaseReport::Scheme(const char* AKey) const {
    const gfx::Color* slot = m_ColorMgr ? m_ColorMgr->colorSlot(AKey) : nullptr;
    return slot ? *slot : 0;
}

// Only stores the manager. Rows follow at the next refresh, and a system list already built stays
// as it is.
void TGPF11BaseReport::SetRatingManager(ZrPtr<IStockRatingManager> AManager) {
    Thread().check();
    m_iStockRatingData = std::move(AManager);
}

void TGPF11BaseReport::OnInitialize() {
    Thread().check();
    THQBaseWidget::OnInitialize();
    // A manager set earlier is kept; the shared one only fills the gap.
    if (!m_iStockRatingData)
        m_iStockRatingData = SharedStockRatingManager();
}

void TGPF11BaseReport::OnFirstShow() {
    Thread().check();
    THQBaseWidget::OnFirstShow();
    // The controls are made once. A further call skips this block and just lays out and refills
    // the grid.
    if (!m_ctlReport) {
        m_ctlReport = new TGPReportControl(this);
        m_ctlReport->SetItemHeight(22);
        m_ctlReport->ItemTopFix = 2;
        m_ctlReport->FLockedCol = 1;
        m_ctlReport->ShowGridVertLine = false;
        m_ctlReport->ShowCurSel = false;
        m_ctlReport->SortHeader = false;
        if (const gfx::Font* f = FontNo(10))
            m_ctlReport->DefItemFont = m_ctlReport->DefHeaderFont = *f;
        // The handlers receive the column's id, not its position, and 0 when the grid passes no
        // column.
        m_ctlReport->OnOwnerDrawItem = [this](gfx::Canvas& dc, gfx::Rect& rc, PGridItem item, int row, int,
                                              PGridColumn col) {
            OwnerDrawItem(dc, rc, item, row, col ? static_cast<int>(col->dwID) : 0);
        };
        m_ctlReport->OnOwnerDrawHeaderItem = [this](gfx::Canvas& dc, gfx::Rect& rc, ::widgets::tagGridColumn& col) {
            OwnerDrawHeaderItem(dc, rc, col);
        };
        m_ctlReport->OnClickedItemEvent = [this](int col, int row, PGridItem item) { OnClickedItem(col, row, item); };
        m_ctlReport->OnEndSelChange = [this](::widgets::TGPVirtualControl*) { OnSelChangeEnd(); };
        // An open hint belongs to the cell that was clicked, so it closes before the rows move
        // away from it.
        auto closeFirst = [this](::widgets::TGPVirtualControl*, ::widgets::eScrollEventType, int) {
            CloseHint();
            return false;
        };
        m_ctlReport->OnBeforeVScroll = closeFirst;
        m_ctlReport->OnBeforeHScroll = closeFirst;
        m_sbrVert = new TGPVertScrollBar(this);
        m_ctlReport->AssociateVScroll(m_sbrVert);
    }
    // The grid gets its size first, then its rows, and only then a selection, because an empty
    // grid has no row to select.
    RepositionReport();
    RefreshReport();
    // The wanted row is limited to those present: 30 with 25 rows selects row 24.
    if (m_ctlReport->Count() > 0)
        m_ctlReport->SetCurSelNoRefresh(std::clamp(m_nSelBack, 0, m_ctlReport->Count() - 1));
}

void TGPF11BaseReport::RepositionReport() {
    if (!m_ctlReport)
        return;
    const gfx::Rect r = GetControlRect();
    // Leaves room for the title above, the scroll bar at the right and a one pixel border. The max
    // calls keep the rectangle from turning inside out in a tiny widget: if the width is below
    // kScrollWidth, it runs from 1 to 2.
    m_ctlReport->SetRect(
        {1, kTitleHeight, std::max(2, r.width() - kScrollWidth), std::max(kTitleHeight + 1, r.height() - 1)});
    if (m_sbrVert)
        m_sbrVert->SetRect({std::max(1, r.width() - kScrollWidth), kTitleHeight, r.width() - 1,
                            std::max(kTitleHeight + 1, r.height() - 1)});
    // Has to follow both SetRect calls, as the scroll range depends on the new height.
    m_ctlReport->RecalcScrollBar();
}

void TGPF11BaseReport::OnSizeChange() {
    THQBaseWidget::OnSizeChange();
    CloseHint();
    RepositionReport();
}

void TGPF11BaseReport::OnChangeVisible(bool bFireSource) {
    Thread().check();
    THQBaseWidget::OnChangeVisible(bFireSource);
    // Runs after the base class has updated the state, and acts only when the widget is now
    // hidden.
    if (!GetVisible())
        CloseHint();
}

void TGPF11BaseReport::OnFrameHide() {
    THQBaseWidget::OnFrameHide();
    CloseHint();
}

void TGPF11BaseReport::CloseHint() {
    Thread().check();
    CloseWidgetHint(*this);
}

void TGPF11BaseReport::RefreshReport() {
    Thread().check();
    if (!m_ctlReport)
        return;
    // The lock spans all three steps so the grid repaints once. The order counts: cells need
    // columns, and the rows are built from the system list.
    m_ctlReport->LockUpdate();
    RefreshColumn();
    InitSysStockList();
    RefreshData();
    m_ctlReport->UnlockUpdate(true);
}

void TGPF11BaseReport::RefreshColumn() {
    Thread().check();
    // Columns are inserted only into a grid that has none, so repeated refreshes do not double
    // them.
    if (!m_ctlReport || m_ctlReport->ColumnCount() > 0)
        return;
    const auto& cols = F11Columns(m_kind);
    // Id and position start out equal, which is why kCodeColumn serves for both.
    for (std::size_t i = 0; i < cols.size(); ++i)
        m_ctlReport->InsertColumn(static_cast<std::uint32_t>(i), static_cast<int>(i), cols[i].Caption,
                                  static_cast<int>(cols[i].HeaderAlign), cols[i].Width, 0, "", cols[i].Sortable, {},
                                  false, true, true);
}

void TGPF11BaseReport::InitSysStockList() {
    Thread().check();
    // Without a manager the flag stays unset, so a later refresh tries again. Once built, the list
    // is not recomputed, even when the ratings change.
    if (m_bHasInitSysStock || !m_iStockRatingData)
        return;
    m_bHasInitSysStock = true;
    FSysStockList = BuildSysStockList(m_iStockRatingData->GetStockRatingInfo(), m_kind);
}

// Changes only the stored order; the caller has to run RefreshData to see it. Without a manager
// all codes count as unrated and end up sorted by code.
void TGPF11BaseReport::ResetUserStockList(const std::vector<std::string>& ACodes) {
    Thread().check();
    static const TRatingInfoMap none;
    FUserStockList =
        OrderUserStockList(m_iStockRatingData ? m_iStockRatingData->GetStockRatingInfo() : none, m_kind, ACodes);
}

void TGPF11BaseReport::RefreshData() {
    Thread().check();
    if (!m_ctlReport)
        return;
    // Empty maps stand in when there is no manager, so the rows are still built, all of them as
    // unrated.
    static const TRatingInfoMap noRatings;
    static const TRatingHintMap noHints;
    static const TRatingMemoMap noMemos;
    ::widgets::TGraphicsFrame* frame = ParentFrame();
    auto lookup = [frame](const std::string& code) -> std::optional<TF11Security> {
        // Without a frame no security is found and the grid ends up empty.
        ZrPtr<IZrSecurity> sec = frame ? frame->GetSecurityByCode(code) : nullptr;
        if (!sec)
            return std::nullopt;
        return TF11Security{sec->GetStockCode(), sec->GetStockName()};
    };
    IStockRatingManager* m = m_iStockRatingData.get();
    m_rows = BuildF11Rows(m_kind, FSysStockList, FUserStockList, m ? m->GetStockRatingInfo() : noRatings,
                          m ? m->GetStockRatingHintInfo() : noHints, m ? m->GetStockRatingHintMemo() : noMemos, lookup);
    // RefreshReport calls this with the grid already locked and unlocks it itself. Unlocking here
    // as well would repaint too early, so only a lock taken here is released here.
    const bool locked = m_ctlReport->Locked();
    m_ctlReport->LockUpdate();
    m_ctlReport->Clear();
    for (const TF11Row& row : m_rows) {
        m_ctlReport->AppendItem();
        const int r = m_ctlReport->Count() - 1;
        for (std::size_t c = 0; c < row.Cells.size(); ++c) {
            PGridItem cell = m_ctlReport->GetItem(r, static_cast<int>(c));
            if (!cell)
                continue;
            // strData carries the full code in the code column and the hint or note text
            // elsewhere. lParam carries the style number that OwnerDrawItem hands to LookOf.
            cell->strText = row.Cells[c].Text;
            cell->strData = row.Cells[c].Data;
            cell->lParam = static_cast<std::uint32_t>(row.Cells[c].Style);
            cell->dwTextAlign = row.Cells[c].Align;
            cell->bOwnerDraw = true;
        }
    }
    if (!locked)
        m_ctlReport->UnlockUpdate(true);
}

void TGPF11BaseReport::OwnerDrawItem(gfx::Canvas& dc, gfx::Rect& rcItem, PGridItem pItem, int nRow, int col) {
    if (!pItem)
        return;
    std::uint32_t back;
    // The first two columns keep the header background even in the selected row, so the highlight
    // starts at the code column.
    if (col <= 1)
        back = Scheme("HQC_REPORTHEADERBG");
    else if (m_ctlReport->ShowCurSel && nRow == m_ctlReport->CurSel())
        back = Scheme("HQC_REPORTSELECTED");
    else
        back = Scheme("HQC_BACKGD");
    dc.fillSolid(rcItem, back);
    const StyleLook look = LookOf(static_cast<int>(pItem->lParam));
    if (const gfx::Font* f = FontNo(look.font))
        dc.setFont(*f);
    dc.setTextColor(Scheme(look.colour));
    dc.setBkMode(gfx::BkMode::Transparent);
    gfx::Rect text = rcItem;
    // Text keeps 5 pixels away from the edge it is aligned to. A cell with kF11AlignRight moves
    // its right edge in, one with kF11AlignLeft its left edge, and a centred one stays as it is.
    if (pItem->dwTextAlign & gfx::DT_RIGHT)
        text.right -= 5;
    else if (!(pItem->dwTextAlign & gfx::DT_CENTER))
        text.left += 5;
    // DT_NOPREFIX makes an ampersand in a name appear as such instead of underlining the next
    // letter.
    dc.drawText(pItem->strText, text, pItem->dwTextAlign | gfx::DT_NOPREFIX);
    gfx::ScopedPen pen(dc, gfx::Pen::solid(Scheme("HQC_REPORTHORZLINE")));
    // Draws only the right and bottom edges; the neighbours to the left and above supply the other
    // two.
    dc.moveTo({rcItem.right - 1, rcItem.top});
    dc.lineTo({rcItem.right - 1, rcItem.bottom - 1});
    dc.lineTo({rcItem.left - 1, rcItem.bottom - 1});
}

void TGPF11BaseReport::OwnerDrawHeaderItem(gfx::Canvas& dc, gfx::Rect& rcItem, ::widgets::tagGridColumn& col) {
    dc.fillSolid(rcItem, Scheme("HQC_REPORTHEADERBG"));
    if (const gfx::Font* f = FontNo(10))
        dc.setFont(*f);
    dc.setTextColor(Scheme("HQC_REPORTITEMTEXT"));
    dc.setBkMode(gfx::BkMode::Transparent);
    gfx::Rect text{rcItem.left, rcItem.top + 4, rcItem.right, rcItem.bottom};
    if (col.dwTextAlign != 0) {
        if (!(col.dwTextAlign & (gfx::DT_CENTER | gfx::DT_RIGHT)))
            text.left += 3;
        // Vertical centring is taken out so that the text keeps the 4 pixel offset from the top:
        // 37 becomes 33, centred on a single line.
        dc.drawText(col.szText, text, (col.dwTextAlign & ~gfx::DT_VCENTER) | gfx::DT_NOPREFIX);
    } else {
        dc.textOut(rcItem.left + 3, rcItem.top + 4, col.szText);
    }
    gfx::ScopedPen pen(dc, gfx::Pen::solid(Scheme("HQC_REPORTHORZLINE")));
    dc.moveTo({rcItem.right - 1, rcItem.top});
    dc.lineTo({rcItem.right - 1, rcItem.bottom - 1});
    dc.lineTo({rcItem.left - 1, rcItem.bottom - 1});
}

void TGPF11BaseReport::PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) {
    (void)rcInvalidate;
    dc.fillSolid(rcRect, Scheme("HQC_REPORTHEADERBG"));
    {
        // The null brush leaves the fill from above in place, so the rectangle adds only the
        // border. The block ends before the title so that pen and brush are restored first.
        gfx::ScopedPen pen(dc, gfx::Pen::solid(Scheme("HQC_BORDER")));
        gfx::ScopedBrush brush(dc, gfx::Brush::null());
        dc.rectangle(rcRect);
        // The divider's height matches the bottom of the title rectangle below; change both
        // together.
        dc.moveTo({rcRect.left, rcRect.top + 27});
        dc.lineTo({rcRect.right, rcRect.top + 27});
    }
    if (const gfx::Font* f = FontNo(15))
        dc.setFont(*f);
    dc.setTextColor(Scheme("HQC_REPORTITEMTEXT"));
    dc.setBkMode(gfx::BkMode::Transparent);
    gfx::Rect title{rcRect.left, rcRect.top + 6, rcRect.right, rcRect.top + 27};
    dc.drawText(F11Title(m_kind), title, gfx::DT_CENTER | gfx::DT_SINGLELINE | gfx::DT_NOPREFIX);
}

// Takes the full code from the cell's data, as the visible text is only the short stock code. The
// selection counts here even while it is not shown.
std::string TGPF11BaseReport::SelectedCode() const {
    if (!m_ctlReport || m_ctlReport->CurSel() < 0)
        return {};
    PGridItem cell = m_ctlReport->GetItem(m_ctlReport->CurSel(), kCodeColumn);
    return cell ? cell->strData : std::string();
}

void TGPF11BaseReport::SetSelct(bool bSel) {
    Thread().check();
    if (!m_ctlReport)
        return;
    // A change of state repaints. Switching on also makes sure a row is selected, announces its
    // code and hands the frame this list's codes. If the list is already on, only the code is
    // announced again.
    if (m_ctlReport->ShowCurSel != bSel) {
        // Must be set before OnSelChangeEnd, which does nothing while the selection is hidden.
        m_ctlReport->ShowCurSel = bSel;
        if (bSel) {
            if (m_ctlReport->CurSel() < 0 && m_ctlReport->Count() > 0)
                m_ctlReport->SetCurSelNoRefresh(0);
            Invalidate(true);
            OnSelChangeEnd();
            SetFramSectorElement();
        } else {
            Invalidate(true);
        }
    } else if (bSel) {
        OnSelChangeEnd();
    }
}

void TGPF11BaseReport::OnSelChangeEnd() {
    // Only the list showing its selection may change the frame's code; otherwise the other list
    // could overwrite it.
    if (!m_ctlReport || !m_ctlReport->ShowCurSel)
        return;
    const std::string code = SelectedCode();
    if (code.empty())
        return;
    ::widgets::TGraphicsFrameEx* frame = dynamic_cast<::widgets::TGraphicsFrameEx*>(ParentFrame());
    // The page can be missing; the frame's context still gets the code.
    if (frame && frame->CurPage())
        frame->CurPage()->SetCurrentCode(code);
    if (frame)
        frame->SetContextCurrentCode(code);
}

void TGPF11BaseReport::SetFramSectorElement() {
    Thread().check();
    ::widgets::TGraphicsFrame* frame = ParentFrame();
    if (!frame)
        return;
    // Collects the codes in the same order and by the same rules as BuildF11Rows, so that the
    // frame's sector list matches the visible rows. A change to one has to be made in the other.
    std::vector<std::string> codes;
    for (const auto& c : FSysStockList)
        if (frame->GetSecurityByCode(c))
            codes.push_back(c);
    for (const auto& c : FUserStockList)
        if (std::find(FSysStockList.begin(), FSysStockList.end(), c) == FSysStockList.end() &&
            frame->GetSecurityByCode(c))
            codes.push_back(c);
    frame->m_lsCurSectorElement = std::move(codes);
}

TGPF11ReportContainer* TGPF11BaseReport::Container() const { return dynamic_cast<TGPF11ReportContainer*>(Parent()); }

void TGPF11BaseReport::OnClickedItem(int nCol, int nRow, PGridItem pItem) {
    // The clicked list takes over the selection before any hint opens.
    if (TGPF11ReportContainer* c = Container())
        c->SetSel(this);
    const int colId = m_ctlReport ? m_ctlReport->ColumnIDAt(nCol) : -1;
    // The code column is left out because its data is a code, not a hint. A hint that opens ends
    // the handling here; in all other cases an older one is closed.
    if (nRow >= 0 && pItem && colId != kCodeColumn && !pItem->strData.empty() &&
        ShowHintAtCursor(*this, kHintWidth, kHintHeight, THintKind::Text, pItem->strData))
        return;
    CloseHint();
    Invalidate(true);
}

bool TGPF11BaseReport::OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) {
    // Closes the old hint before the base class handles the press, so that a hint opened by this
    // click is left alone.
    CloseHint();
    return THQBaseWidget::OnLButtonDown(uFlags, ptMouse);
}

bool TGPF11BaseReport::OnLButtonDblClk(std::uint32_t uFlags, gfx::Point& ptMouse) {
    const bool handled = THQBaseWidget::OnLButtonDblClk(uFlags, ptMouse);
    const std::string code = SelectedCode();
    auto* frame = dynamic_cast<::widgets::TGraphicsFrameEx*>(ParentFrame());
    if (code.empty() || !frame)
        return handled;
    // Page and context get the code before the message is posted, so its handler finds the new
    // stock.
    if (frame->CurPage())
        frame->CurPage()->SetCurrentCode(code);
    frame->SetContextCurrentCode(code);
    frame->PostFrameMessage(static_cast<std::uint32_t>(::widgets::TPageFrameMessage::GotoPageKLine), 0, 0);
    return handled;
}

bool TGPF11BaseReport::OnRButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) {
    const bool handled = THQBaseWidget::OnRButtonDown(uFlags, ptMouse);
    ::widgets::TGraphicsFrame* frame = ParentFrame();
    ::widgets::IFrameHost* host = frame ? frame->Host() : nullptr;
    if (!m_ctlReport || !host)
        return handled;
    const gfx::Rect grid = m_ctlReport->ControlRect();
    const gfx::Rect me = GetControlRect();
    // The grid's rectangle is relative to the widget, so the widget's top is added. With a widget
    // top of 100, a grid top of 28 and a header of 24, the menu opens from y 152 on; clicks on
    // title or header do nothing more.
    if (ptMouse.y < me.top + grid.top + m_ctlReport->GetColumnHeight() || ptMouse.y >= me.top + grid.bottom)
        return handled;
    ::widgets::TMenuItem addTo;
    addTo.Caption = "加入自选股";
    if (ZrPtr<IZrContext> context = FileDataContext()) {
        ZrPtr<IZrCache> cache = context->GetCache();
        ZrPtr<IZrSector> root = cache ? cache->GetUserSectorRoot() : nullptr;
        // The command number keeps the sector's index even if an entry before it was skipped. The
        // third sector is 102, and RunMenuCommand subtracts 100 to get index 2 back. Fixed
        // commands must stay below 100.
        for (int i = 0; root && i < root->GetSubSectorTotal(); ++i)
            if (ZrPtr<IZrSector> s = root->GetSubSector(i))
                addTo.Items.push_back(MenuItem(kMenuUserSector + i, s->GetSectorName()));
    }
    std::vector<::widgets::TMenuItem> items;
    items.push_back(addTo);
    ::widgets::TMenuItem sep;
    sep.Separator = true;
    items.push_back(sep);
    items.push_back(MenuItem(kMenuMinute, "实时行情"));
    items.push_back(MenuItem(kMenuKLine, "历史走势"));
    items.push_back(MenuItem(kMenuF10, "个股资料"));
    // A result of 0 or less runs no command.
    RunMenuCommand(host->PopupMenu(items, host->ClientToScreen(ptMouse)));
    return handled;
}

void TGPF11BaseReport::RunMenuCommand(int ACommand) {
    if (ACommand <= 0 || !m_ctlReport || m_ctlReport->CurSel() < 0)
        return;
    ZrPtr<IZrContext> context = FileDataContext();
    ZrPtr<IZrCache> cache = context ? context->GetCache() : nullptr;
    ZrPtr<IHQGlobalCommand> command = zrCacheGet<IHQGlobalCommand>(cache.get(), "IHQGlobalCommand");
    if (!command)
        return;
    auto* frame = dynamic_cast<::widgets::TGraphicsFrameEx*>(ParentFrame());
    // The page's current code has priority; the grid's own selection is used only when there is no
    // page.
    const std::string code = frame && frame->CurPage() ? frame->CurPage()->CurrentCode() : SelectedCode();
    switch (ACommand) {
        case kMenuMinute:
            command->DoHQCommand("HQCMD_TECHANALYZE",
                                 {ZrVariant(code), ZrVariant(std::string("Minute")), ZrVariant(1)});
            break;
        case kMenuKLine:
            command->DoHQCommand("HQCMD_TECHANALYZE", {ZrVariant(code), ZrVariant(std::string("KLine")), ZrVariant(1)});
            break;
        case kMenuF10:
            command->DoHQCommand("HQCMD_F10",
                                 {ZrVariant(std::string("[F10_URL]")), ZrVariant(std::string()), ZrVariant(1)});
            break;
        // Any other number is taken as a user sector. The sector is fetched anew, and nothing
        // happens if it is not found.
        default: {
            ZrPtr<IZrSector> root = cache ? cache->GetUserSectorRoot() : nullptr;
            ZrPtr<IZrSector> sector = root ? root->GetSubSector(ACommand - kMenuUserSector) : nullptr;
            if (sector)
                command->DoHQCommand("HQCMD_ADDTOUSERSECTOR",
                                     {ZrVariant(sector->GetSectorName()), ZrVariant(code), ZrVariant(1)});
        }
    }
}

bool TGPF11BaseReport::OnMouseWheel(bool bUp) {
    // With a hint open, the first wheel step only closes it and is used up; the next one scrolls.
    if (CloseWidgetHint(*this))
        return true;
    return THQBaseWidget::OnMouseWheel(bUp);
}

bool TGPF11BaseReport::OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) {
    if (!m_ctlReport)
        return THQBaseWidget::OnKeyDown(CharCode, KeyData);
    switch (CharCode) {
        case vk::Tab:
            if (TGPF11ReportContainer* c = Container())
                c->SelNext();
            return true;
        // Sends no code along, relying on OnSelChangeEnd having set it when the row was selected.
        case vk::Return:
            if (auto* frame = dynamic_cast<::widgets::TGraphicsFrameEx*>(ParentFrame()))
                frame->PostFrameMessage(static_cast<std::uint32_t>(::widgets::TPageFrameMessage::GotoPageKLine), 0, 0);
            return true;
        case vk::Prior:
        case vk::Next:
        case vk::End:
        case vk::Home: {
            CloseHint();
            // A page counts as at least one row, so the keys still move in a very low grid. No
            // selection counts as row 0.
            const int page = std::max(1, m_ctlReport->GetPageItemCount());
            int sel = std::max(0, m_ctlReport->CurSel());
            if (CharCode == vk::Prior)
                sel -= page;
            else if (CharCode == vk::Next)
                sel += page;
            else if (CharCode == vk::End)
                sel = m_ctlReport->Count() - 1;
            else
                sel = 0;
            // The check protects the clamp, whose upper limit would be -1 in an empty grid. With
            // 20 rows, a page of 8 and row 15 selected, page down asks for 23 and gets 19.
            if (m_ctlReport->Count() > 0) {
                m_ctlReport->SetCurSel(std::clamp(sel, 0, m_ctlReport->Count() - 1));
                m_ctlReport->ScrollToView();
                OnSelChangeEnd();
            }
            return true;
        }
        case vk::Up:
            m_ctlReport->MovePrevious();
            OnSelChangeEnd();
            return true;
        case vk::Down:
            m_ctlReport->MoveNext();
            OnSelChangeEnd();
            return true;
        default:
            return THQBaseWidget::OnKeyDown(CharCode, KeyData);
    }
}

void TGPF11LongReport::OnInitializeShow() {
    THQBaseWidget::OnInitializeShow();
    // Inside a container the choice goes through it, so that the other list is switched off. A
    // report on its own switches itself on.
    if (TGPF11ReportContainer* c = dynamic_cast<TGPF11ReportContainer*>(Parent()))
        c->SetSel(this);
    else
        SetSelct(true);
}

// ---- container ----

std::vector<TGPF11BaseReport*> TGPF11ReportContainer::Lists() const {
    // Child order decides which list is first and the order in which Tab visits them.
    std::vector<TGPF11BaseReport*> lists;
    for (auto* child : Children())
        if (auto* l = dynamic_cast<TGPF11BaseReport*>(child))
            lists.push_back(l);
    return lists;
}

TGPF11BaseReport* TGPF11ReportContainer::Focused() const {
    // The focus is not stored anywhere; it is read from the grids. A list not yet shown has no
    // grid and is passed over.
    for (auto* l : Lists())
        if (l->Grid() && l->Grid()->ShowCurSel)
            return l;
    return nullptr;
}

void TGPF11ReportContainer::SetSel(TGPF11BaseReport* AList) {
    Thread().check();
    const auto lists = Lists();
    // Null stands for the first list.
    if (!AList && !lists.empty())
        AList = lists.front();
    // The others are switched off first, so two lists never show a selection at once and the
    // chosen one is the last to report to the frame.
    for (auto* l : lists)
        if (l != AList)
            l->SetSelct(false);
    if (AList)
        AList->SetSelct(true);
}

void TGPF11ReportContainer::SelNext() {
    const auto lists = Lists();
    TGPF11BaseReport* focused = Focused();
    if (!focused)
        return;
    // Focused picks from the same children, so the search succeeds and stepping on is valid. After
    // the last list it wraps to the first, and a single list selects itself.
    auto it = std::find(lists.begin(), lists.end(), focused);
    ++it;
    SetSel(it == lists.end() ? lists.front() : *it);
}

void TGPF11ReportContainer::OnChangeVisible(bool bFireSource) {
    Thread().check();
    TContainerObject::OnChangeVisible(bFireSource);
    // Each time the container appears, the first list gets the selection, whichever had it before.
    if (GetVisible())
        SetSel(nullptr);
}

void TGPF11ReportContainer::SetAddOtherStock(bool AValue) {
    Thread().check();
    FAddOtherStock = AValue;
    // Setting the property runs the stock choice, whatever the value, starting from the current
    // codes. An empty result leaves the user's list unchanged.
    const auto& choose = FileDataServices().ChooseStocks;
    if (choose) {
        if (auto chosen = choose(FUserStockList)) {
            FUserStockList = *chosen;
            for (auto* l : Lists()) {
                // Only visible lists take the new codes.
                if (!l->GetVisible())
                    continue;
                // Ordering has to come before RefreshData, which builds its rows from the ordered
                // list.
                l->ResetUserStockList(FUserStockList);
                l->RefreshData();
                if (l->Grid() && l->Grid()->Count() > 0)
                    l->Grid()->SetCurSelNoRefresh(0);
                l->Invalidate(true);
            }
        }
    }
    // Runs even when nothing was chosen, and makes the first list announce its selected code.
    SetSel(nullptr);
}

void RegisterF11Widgets() {
    ::widgets::TWidgetRegistry& reg = ::widgets::WidgetRegistry();
    reg.RegisterWidgetClass("F11LONGREPORT", [] { return new TGPF11LongReport; });
    reg.RegisterWidgetClass("F11SHORTREPORT", [] { return new TGPF11ShortReport; });
    reg.RegisterWidgetClass("F11CONTAINER", [] { return new TGPF11ReportContainer; });
    core::rtti::TPublishedRegistry& classes = core::rtti::PublishedClasses();
    // The base report comes first, since the two classes after it name it as their parent.
    classes.Register("TGPF11BaseReport", "THQBaseWidget");
    classes.Register("TGPF11LongReport", "TGPF11BaseReport");
    classes.Register("TGPF11ShortReport", "TGPF11BaseReport");
    using C = TGPF11ReportContainer;
    // The published property writes through SetAddOtherStock, so assigning it by name starts the
    // stock choice too.
    core::rtti::TClassBuilder<C>(classes.Register("TGPF11ReportContainer", "TContainerObject"))
        .Boolean(
            "AddOtherStock", [](const C& c) { return c.AddOtherStock(); }, [](C& c, bool v) { c.SetAddOtherStock(v); });
}

}  // namespace quotes::filedata
