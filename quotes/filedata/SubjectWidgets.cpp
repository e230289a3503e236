/*
 * Shows subjects in three widgets: a list of subjects, the tracking entries of one subject, and a
 * text viewer that follows the code it is given. The two lists describe their request in OnRequest
 * and rebuild their grid in OnDownloadEnd, while the viewer drives a loader of its own. A
 * selection in the subject list, or a new code in the viewer, hands a subject id to the associated
 * tracking widgets, whose SetSubjectID then fires their request. The server address is read at
 * initialization, and an empty host keeps requests from going out. The grids exist only after the
 * first show, so code that may run earlier tests the pointer.
 */
#include "quotes/filedata/SubjectWidgets.h"

#include <algorithm>
#include <cmath>

#include "core/base/VirtualKeys.h"
#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/contracts/ISessionServices.h"
#include "core/download/ZrHttpDownLoader.h"
#include "core/functions/uZrFunctions.h"
#include "core/rtti/PublishedClass.h"
#include "core/url/UrlMgr.h"
#include "platform/text/Text.h"
#include "quotes/filedata/FileDataServices.h"
#include "quotes/navigation/TextViewer.h"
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

// The time-out of the widgets' requests, in the communication object's unit.
constexpr std::int32_t kSubjectTimeout = 60;
// DT_VCENTER works only together with DT_SINGLELINE, and DT_NOPREFIX keeps an "&" in a title as
// plain text.
constexpr std::uint32_t kCellAlign = gfx::DT_SINGLELINE | gfx::DT_VCENTER | gfx::DT_NOPREFIX;

// Without a colour manager, or for a key it has no slot for, the colour is 0, so painting goes on.
std::uint32_t SubjectWidgetsSchemeOf(const ::widgets::TColorMgrEx* AMgr, const char* AKey) {
    const gfx::Color* slot = AMgr ? AMgr->colorSlot(AKey) : nullptr;
    return slot ? *slot : 0;
}

// The font can be missing, so callers test the pointer and otherwise keep the font already set.
const gfx::Font* Font10() { return ::widgets::TGdiMgr::GetInstance().GetFont(10); }

::widgets::TGraphicsFrameEx* FrameExOf(const ::widgets::TGraphicsObject& AObject) {
    // Null when the parent frame is of another kind; callers then do without the page's code and
    // the sector lookup.
    return dynamic_cast<::widgets::TGraphicsFrameEx*>(AObject.ParentFrame());
}

// Fills the named address template with the values in their order. A template that is not found
// gives an empty address.
std::string UrlOf(const char* ATemplate, const std::vector<std::string>& AValues) {
    ZrPtr<core::IURLItem> item = FileDataUrlItem(ATemplate);
    if (!item)
        return {};
    item->setValues(AValues);
    return item->GetTheUrl();
}

// End and Home go through the grid's own scroll handler, the arrow keys move the selection by one
// row, and Left and Right act as Up and Down. Other keys do nothing.
void MoveSelection(TGPReportControl& AGrid, TGPVertScrollBar* ABar, std::uint16_t AKey) {
    switch (AKey) {
        case vk::End:
        case vk::Home:
            AGrid.OnVScroll(
                ABar, AKey == vk::End ? ::widgets::eScrollEventType::seEnd : ::widgets::eScrollEventType::seHome, 0);
            break;
        case vk::Left:
        case vk::Up:
            AGrid.MovePrevious();
            break;
        case vk::Right:
        case vk::Down:
            AGrid.MoveNext();
            break;
        default:
            break;
    }
}

// Rows changed: the widget's cached picture is painted anew, since a paint
// that only invalidated would copy the old picture (the empty grid) back.
void RepaintRows(::widgets::TGraphicsObject& AWidget) {
    AWidget.SetHasPaintedBkgnd(false);
    AWidget.Invalidate(true);
}

}  // namespace

// Without a configured address the host keeps its default, and the request methods test it for
// being empty before sending.
TSubjectEndpoint SubjectEndpoint() {
    TSubjectEndpoint e;
    if (auto address = FileDataServerAddress("subjectserver"))
        core::TZrFunctions::SplitServerPort(*address, e.Host, e.Port);
    return e;
}

// ---- subject list ----

TGPSubject::TGPSubject() = default;
TGPSubject::~TGPSubject() = default;

std::uint32_t TGPSubject::Scheme(const char* AKey) const { return SubjectWidgetsSchemeOf(m_ColorMgr, AKey); }

// The address is read once here; a later change of the setting does not reach the widget until it
// is initialized again.
void TGPSubject::OnInitialize() {
    THttpHQBaseWidget::OnInitialize();
    m_endpoint = SubjectEndpoint();
}

// The grid, its columns and its scroll bar are built once, guarded by the null test, while the
// layout at the end runs on each call. The handlers capture this widget and read its members when
// they fire, not when they are set.
void TGPSubject::OnFirstShow() {
    THttpHQBaseWidget::OnFirstShow();
    m_thread.check();
    if (!m_ctlReport) {
        m_ctlReport = new TGPReportControl(this);
        m_ctlReport->ShowCurSel = true;
        m_ctlReport->SetShowHeader(true);
        m_ctlReport->ShowGridVertLine = false;
        m_ctlReport->ShowGridHorzLine = false;
        m_ctlReport->SetItemHeight(19);
        m_ctlReport->SetColumnHeight(20);
        m_ctlReport->ItemTopFix = 5;
        m_ctlReport->SortHeader = false;
        if (const gfx::Font* f = Font10())
            m_ctlReport->DefItemFont = m_ctlReport->DefHeaderFont = *f;
        m_ctlReport->m_crDefItemFg = Scheme("HQC_REPORTITEMTEXT");
        // A single click opens the detail only while OnMouseMove has found the pointer on the
        // picture behind the title. A double click opens it wherever it lands in the row.
        m_ctlReport->OnClickedItemEvent = [this](int, int nRow, PGridItem) {
            if (m_bAtTextFlagArea && nRow >= 0)
                OpenSubjectDetail(nRow);
        };
        // The selected row is opened, not the one passed in, so nothing happens without a
        // selection.
        m_ctlReport->OnDblClkItemEvent = [this](int, int, PGridItem) {
            if (m_ctlReport->CurSel() >= 0)
                OpenSubjectDetail(m_ctlReport->CurSel());
        };
        m_ctlReport->OnOwnerDrawHeaderItem = [this](gfx::Canvas& dc, gfx::Rect& rc, ::widgets::tagGridColumn& col) {
            DrawHeader(dc, rc, col);
        };
        // DrawCell gets the column's id rather than its position; a missing column counts as id 0.
        m_ctlReport->OnOwnerDrawItem = [this](gfx::Canvas& dc, gfx::Rect& rc, PGridItem item, int row, int,
                                              PGridColumn col) {
            DrawCell(dc, rc, item, row, col ? static_cast<int>(col->dwID) : 0);
        };
        // This is the link to the tracking widgets: a finished selection change passes the subject
        // id on.
        m_ctlReport->OnEndSelChange = [this](::widgets::TGPVirtualControl*) { NotifyTrackWidgets(); };
        m_sbrVert = new TGPVertScrollBar(this);
        // Updates are held back while the columns go in, and UnlockUpdate releases them once the
        // scroll bar is attached.
        m_ctlReport->LockUpdate();
        // The last three columns are hidden and carry row data: OpenSubjectDetail and
        // NotifyTrackWidgets read the id and the code back from them. The widths of the first
        // three are only starting values, which RepositionReport replaces.
        struct Col {
            const char* caption;
            int width;
            std::uint32_t align;
            bool hidden;
        } cols[] = {{"题材列表", 360, gfx::DT_LEFT, false},
                    {"影响", 100, gfx::DT_CENTER, false},
                    {"状态", 80, gfx::DT_CENTER, false},
                    {"ID", 80, 0, true},
                    {"CreateTime", 80, 0, true},
                    {"ZelmCode", 80, 0, true}};
        // Column id and position are both i, and AppendSubjectItem fills its texts by the same
        // numbers, so a new or moved column must be changed in both places.
        for (int i = 0; i < 6; ++i)
            m_ctlReport->InsertColumn(static_cast<std::uint32_t>(i), i, cols[i].caption,
                                      static_cast<int>(cols[i].align), cols[i].width, 0, "", true, {}, cols[i].hidden,
                                      i < 3, true);
        m_ctlReport->AssociateVScroll(m_sbrVert);
        m_ctlReport->UnlockUpdate(false);
    }
    RepositionReport();
}

// Lays out the grid and the scroll bar for the current size. The order matters: column widths come
// from the grid's rectangle, column positions from the widths, and the scroll range is worked out
// last.
void TGPSubject::RepositionReport() {
    if (!m_ctlReport)
        return;
    const gfx::Rect r = GetControlRect();
    // The rectangle holds edges, not sizes. Right and bottom never fall below 1, so a widget
    // narrower than the scroll bar gives a grid of width 0 instead of a negative one.
    const gfx::Rect grid{1, 1, std::max(1, r.width() - kScrollWidth), std::max(1, r.height() - 1)};
    m_ctlReport->SetRect(grid);
    const auto widths = SubjectColumnWidths(grid.width());
    for (int i = 0; i < 3; ++i)
        if (PGridColumn c = m_ctlReport->GetColByID(i))
            c->nWidth = widths[static_cast<std::size_t>(i)];
    m_ctlReport->RecalcColumnsLeft();
    // The bar takes the strip directly right of the grid and has the same height.
    if (m_sbrVert)
        m_sbrVert->SetRect({grid.right, grid.top, grid.right + kScrollWidth, grid.bottom});
    m_ctlReport->RecalcScrollBar();
}

void TGPSubject::OnSizeChange() {
    THttpHQBaseWidget::OnSizeChange();
    RepositionReport();
}

// Rows are what counts: an answer that was read but held no subjects still leaves this false.
bool TGPSubject::HadLoadedData() const { return m_ctlReport && m_ctlReport->Count() > 0; }

// The widget's own code comes first; if it is empty, the current code of the frame's page stands
// in. The result can still be empty when there is no such frame or page.
std::string TGPSubject::RequestCode() const {
    std::string code = Code().GetZelmCode();
    if (code.empty())
        if (::widgets::TGraphicsFrameEx* frame = FrameExOf(*this); frame && frame->CurPage())
            code = frame->CurPage()->CurrentCode();
    return code;
}

// Fills in the request for the current code, or returns false when none should go out. It also
// refreshes m_ids, the sector ids that become part of the address.
bool TGPSubject::OnRequest(std::string& strHost, std::int32_t& nPort, std::string& strUrl, std::string& strPost,
                           std::int32_t& nTimeOut, void*& pUserData) {
    m_thread.check();
    // No request while the scroll bar is being dragged, because its answer would clear and refill
    // the rows under the drag.
    if (m_sbrVert && m_sbrVert->CaptureTrack())
        return false;
    if (m_endpoint.Host.empty())
        return false;
    const std::string code = RequestCode();
    std::vector<std::string> parents;
    // A ParentSectors function, when set, replaces the lookup through the shared cache. With
    // neither available the parents stay empty and the request carries the code alone.
    if (ParentSectors) {
        parents = ParentSectors(code);
    } else if (ZrPtr<IZrContext> context = FileDataContext()) {
        ZrPtr<IZrCache> cache = context->GetCache();
        if (auto belong = zrCacheGet<IBelongSectors>(cache.get(), "IBelongSectors"))
            belong->GetParentSectors(code, parents);
    }
    ::widgets::TGraphicsFrameEx* frame = FrameExOf(*this);
    // Without a suitable frame the lookup returns null for each name, which GetBelongSectorIDs
    // skips.
    m_ids = GetBelongSectorIDs(parents, [frame](const std::string& name) -> ZrPtr<IZrSector> {
        return frame ? frame->GetSectorByName(name) : nullptr;
    });
    strHost = m_endpoint.Host;
    nPort = m_endpoint.Port;
    strPost.clear();
    nTimeOut = kSubjectTimeout;
    strUrl = UrlOf("SubjectList", {"1", SubjectListValue(code, m_ids)});
    // The pointer only carries a number and is never followed. Raising the counter here makes this
    // the newest request, and OnDownloadEnd compares against it.
    pUserData = reinterpret_cast<void*>(++m_nRequestID);
    return true;
}

// Replaces the rows with those of the answer. The old rows and the associated tracking lists are
// cleared first, so they do not show entries of a subject that may be gone.
void TGPSubject::OnDownloadEnd(bool bRet, void* pUserData, std::unique_ptr<std::string>& ocStream, bool&,
                               const std::string&, const std::string&) {
    m_thread.check();
    // Only the answer to the newest request counts. With requests 4 and 5 under way, the answer to
    // 4 is dropped even if it arrives last.
    if (!bRet || reinterpret_cast<std::uintptr_t>(pUserData) != m_nRequestID || !m_ctlReport)
        return;
    m_ctlReport->LockUpdate();
    // The selection is remembered as a row number, not as a subject, so a changed order can put
    // another subject under it.
    const int position = m_ctlReport->CurSel();
    m_ctlReport->Clear();
    m_items.clear();
    // ClearReport also resets the tracking widget's subject id, so it sends no request until it is
    // given a new one.
    if (auto tracks = GetAssocWidget("TGPSubjectTrack"))
        for (auto* w : *tracks)
            if (auto* t = dynamic_cast<TGPSubjectTrack*>(w))
                t->ClearReport();
    ParseSubjectList(ocStream ? *ocStream : std::string());
    // The old row is selected again if it still exists. Otherwise the first row is taken, provided
    // there are rows and the grid has no selection of its own.
    if (position >= 0 && position < m_ctlReport->Count())
        m_ctlReport->SetCurSelNoRefresh(position);
    else if (m_ctlReport->Count() > 0 && m_ctlReport->CurSel() < 0)
        m_ctlReport->SetCurSelNoRefresh(0);
    m_ctlReport->UnlockUpdate(false);
    RepaintRows(*this);
}

void TGPSubject::ParseSubjectList(const std::string& AStream) {
    // The qualified name is needed: inside the class the plain name finds this member, which hides
    // the free function that does the parsing.
    for (const TGPSubjectItem& item : quotes::filedata::ParseSubjectList(AStream))
        AppendSubjectItem(item);
}

// Adds one item to m_items and one row to the grid, which keeps both in the same order.
// OnDownloadEnd and OnChangeCode clear them together for the same reason.
void TGPSubject::AppendSubjectItem(const TGPSubjectItem& AItem) {
    if (!m_ctlReport)
        return;
    m_items.push_back(AItem);
    m_ctlReport->AppendItem();
    const int row = m_ctlReport->Count() - 1;
    // The title's colour follows Affecttype: 2 takes the price-up colour, 1 the unchanged one, 0
    // the price-down one, and other values the normal text colour.
    const char* colour = AItem.Affecttype == 2   ? "HQC_PRICEUP"
                         : AItem.Affecttype == 1 ? "HQC_PRICEEQUAL"
                         : AItem.Affecttype == 0 ? "HQC_PRICEDOWN"
                                                 : "HQC_REPORTITEMTEXT";
    // The order must match the column ids set up in OnFirstShow, since the loop below uses one
    // index for both.
    const std::string texts[] = {AItem.SubjectName,
                                 std::to_string(AItem.AffectValue),
                                 SubjectStatusText(AItem.subjectstatus),
                                 std::to_string(AItem.SubjectID),
                                 AItem.CreateDateTime,
                                 AItem.ZelmCode};
    for (int c = 0; c < 6; ++c)
        if (PGridItem cell = m_ctlReport->GetItem(row, c)) {
            cell->strText = texts[c];
            cell->crText = c == colTitle ? Scheme(colour) : Scheme("HQC_REPORTITEMTEXT");
            cell->dwTextAlign = (c == colTitle ? gfx::DT_LEFT : gfx::DT_CENTER) | kCellAlign;
            // Only the three visible columns are painted by DrawCell; the hidden ones just store
            // text.
            cell->bOwnerDraw = c < 3;
            if (c == colTitle)
                cell->nImg = 0;
        }
}

// Tells the associated tracking widgets which subject is selected. A repeated call for the same
// row does nothing, which avoids a second request for it.
void TGPSubject::NotifyTrackWidgets() {
    m_thread.check();
    if (!m_ctlReport || m_ctlReport->CurSel() < 0 || m_ctlReport->CurSel() == m_nLastNotified)
        return;
    auto tracks = GetAssocWidget("TGPSubjectTrack");
    if (!tracks || tracks->empty())
        return;
    // The row is noted only after tracking widgets were found, so a selection made before they
    // exist can still be passed on later.
    m_nLastNotified = m_ctlReport->CurSel();
    PGridItem id = m_ctlReport->GetItem(m_nLastNotified, colID);
    // The id comes from the hidden column's text. Unreadable text gives 0, which is passed on like
    // any id, unlike -1, which SetSubjectID ignores.
    const std::int32_t subject = id ? platform::text::parseInt32(id->strText).value_or(0) : 0;
    for (auto* w : *tracks)
        if (auto* t = dynamic_cast<TGPSubjectTrack*>(w))
            t->SetSubjectID(subject);
}

// Hands the row's subject to the detail service. Nothing happens if that service is not set or the
// row has no id cell, while a missing code cell only leaves the code empty. The last two values
// stay empty here; they are the ones OpenTrackContent fills.
void TGPSubject::OpenSubjectDetail(int ARow) {
    const auto& open = FileDataServices().OpenSubjectDetail;
    PGridItem id = m_ctlReport ? m_ctlReport->GetItem(ARow, colID) : nullptr;
    PGridItem code = m_ctlReport ? m_ctlReport->GetItem(ARow, colZelmCode) : nullptr;
    if (!open || !id)
        return;
    open({id->strText, code ? code->strText : std::string(), m_endpoint.Host, m_endpoint.Port, "", ""});
}

// Drops the rows of the old code at once instead of leaving them up until the next answer.
void TGPSubject::OnChangeCode() {
    THttpHQBaseWidget::OnChangeCode();
    // Row numbers start afresh with the new code, so the first selection must count as new even
    // when it has the same number as the last one.
    m_nLastNotified = -1;
    if (!m_ctlReport)
        return;
    m_ctlReport->LockUpdate();
    m_ctlReport->Clear();
    m_items.clear();
    m_ctlReport->UnlockUpdate(true);
    RepaintRows(*this);
}

// Return opens the selected subject and other keys go to MoveSelection. The result is false
// whether or not the key was used, and the base class's own result is not looked at.
bool TGPSubject::OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) {
    THttpHQBaseWidget::OnKeyDown(CharCode, KeyData);
    if (!m_ctlReport)
        return false;
    if (CharCode == vk::Return) {
        if (m_ctlReport->CurSel() >= 0)
            OpenSubjectDetail(m_ctlReport->CurSel());
    } else {
        MoveSelection(*m_ctlReport, m_sbrVert, CharCode);
    }
    return false;
}

// Finds out whether the pointer is on the picture behind a title, and keeps m_bAtTextFlagArea for
// the click handler. The returned value is the base class's and does not depend on this test.
bool TGPSubject::OnMouseMove(std::uint32_t uFlags, gfx::Point& ptMouse) {
    const bool handled = THttpHQBaseWidget::OnMouseMove(uFlags, ptMouse);
    bool over = false;
    ::widgets::TGraphicsFrame* frame = ParentFrame();
    if (m_ctlReport && frame) {
        const gfx::Rect me = GetControlRect();
        // The grid's rectangle is relative to this widget, so it is shifted by the widget's
        // position before it is compared with the mouse point.
        const gfx::Rect grid = m_ctlReport->ControlRect().offset(me.left, me.top);
        const int y = ptMouse.y - grid.top - m_ctlReport->GetColumnHeight();
        PGridColumn title = m_ctlReport->GetColByID(colTitle);
        if (title && y >= 0 && ptMouse.x >= grid.left && ptMouse.x < grid.right) {
            // The scroll position counts rows, so it is added to the rows below the header:
            // position 3, y = 40 and a row height of 19 give 3 + 2 = row 5. The lower limit of 1
            // prevents a division by zero.
            const int row = (m_sbrVert ? m_sbrVert->Pos() : 0) + y / std::max(1, m_ctlReport->ItemHeight());
            PGridItem cell = m_ctlReport->GetItem(row, colTitle);
            const gfx::ImageList* images = frame->GetImageList("subject");
            if (cell && images) {
                // strData holds the title's right edge as DrawCell measured it, counted from the
                // left of the cell. A row not yet painted has no measure, so 0 is used.
                const int textRight = grid.left + title->nLeft + platform::text::parseInt32(cell->strData).value_or(0);
                over = ptMouse.x > textRight && ptMouse.x < textRight + images->width();
            }
        }
    }
    if (over) {
        m_bAtTextFlagArea = true;
        if (frame && frame->Host()) {
            // With the capture set, mouse moves still arrive after the pointer has left the
            // widget, so the hand cursor can be taken back.
            frame->Host()->SetCapture();
            frame->Host()->SetCursor(::widgets::TCursor::crHandPoint);
        }
    } else if (m_bAtTextFlagArea) {
        // Released only if the flag was set, so a plain move elsewhere does not end a capture that
        // belongs to something else.
        m_bAtTextFlagArea = false;
        ReleaseFlagCapture();
    }
    return handled;
}

void TGPSubject::ReleaseFlagCapture() {
    if (::widgets::TGraphicsFrame* frame = ParentFrame(); frame && frame->Host()) {
        frame->Host()->ReleaseCapture();
        frame->Host()->SetCursor(::widgets::TCursor::crDefault);
    }
}

// Paints the header cell's background, then a line along its bottom and right edges, then the
// centred caption. The fill stops one pixel short of the bottom, where the line goes.
void TGPSubject::DrawHeader(gfx::Canvas& dc, gfx::Rect& rcItem, ::widgets::tagGridColumn& col) {
    dc.fillSolid({rcItem.left, rcItem.top, rcItem.right, rcItem.bottom - 1}, Scheme("HQC_REPORTHEADERBG"));
    {
        gfx::ScopedPen pen(dc, gfx::Pen::solid(Scheme("HQC_BORDER")));
        dc.moveTo({rcItem.left, rcItem.bottom - 1});
        dc.lineTo({rcItem.right - 1, rcItem.bottom - 1});
        dc.lineTo({rcItem.right - 1, rcItem.top - 1});
    }
    if (const gfx::Font* f = Font10())
        dc.setFont(*f);
    dc.setTextColor(Scheme("HQC_REPORTHEADERTEXT"));
    dc.setBkMode(gfx::BkMode::Transparent);
    gfx::Rect text = rcItem;
    dc.drawText(col.szText, text, gfx::DT_CENTER | kCellAlign);
}

// Paints one cell. For the title it also measures the text, draws the picture behind it and leaves
// the measure for OnMouseMove, so the picture reacts to the mouse only where it was last painted.
void TGPSubject::DrawCell(gfx::Canvas& dc, gfx::Rect& rcItem, PGridItem pItem, int nRow, int AColID) {
    if (!pItem)
        return;
    const bool current = nRow == m_ctlReport->CurSel();
    dc.fillSolid(rcItem, current ? Scheme("HQC_REPORTSELECTED") : Scheme("HQC_BACKGD"));
    if (const gfx::Font* f = Font10())
        dc.setFont(*f);
    dc.setTextColor(pItem->crText);
    dc.setBkMode(gfx::BkMode::Transparent);
    gfx::Rect text = rcItem;
    if (AColID != colTitle) {
        dc.drawText(pItem->strText, text, pItem->dwTextAlign);
        return;
    }
    // The indent of 2 is part of the stored edge as well: a title 100 pixels wide stores "102",
    // and the picture is drawn from that same place. Both numbers must change together.
    text.left += 2;
    const int width = dc.textExtent(pItem->strText).cx;
    gfx::Rect box{text.left, rcItem.top, text.right, rcItem.top + m_ctlReport->ItemHeight()};
    dc.drawText(pItem->strText, box, pItem->dwTextAlign);
    pItem->strData = std::to_string(width + 2);
    ::widgets::TGraphicsFrame* frame = ParentFrame();
    // The list "subject" is optional; without it only the title is shown. The picture is centred
    // on the height of the cell.
    if (const gfx::ImageList* images = frame ? frame->GetImageList("subject") : nullptr)
        images->draw(dc, 0, text.left + width, rcItem.top + (rcItem.height() - images->height()) / 2);
}

// ---- tracking list ----

TGPSubjectTrack::TGPSubjectTrack() = default;
TGPSubjectTrack::~TGPSubjectTrack() = default;

std::uint32_t TGPSubjectTrack::Scheme(const char* AKey) const { return SubjectWidgetsSchemeOf(m_ColorMgr, AKey); }

// TextColor names a colour key, not a colour; when it is empty the normal item colour is used.
std::uint32_t TGPSubjectTrack::ItemTextColor() const {
    return Scheme(TextColor.empty() ? "HQC_REPORTITEMTEXT" : TextColor.c_str());
}

void TGPSubjectTrack::OnInitialize() {
    THttpHQBaseWidget::OnInitialize();
    m_endpoint = SubjectEndpoint();
}

// Builds the grid once from the published settings. ShowHeader and ShowGridLine are read only at
// that moment, so they must be set before the first show to have an effect.
void TGPSubjectTrack::OnFirstShow() {
    THttpHQBaseWidget::OnFirstShow();
    m_thread.check();
    if (!m_ctlReport) {
        m_ctlReport = new TGPReportControl(this);
        m_ctlReport->ShowCurSel = true;
        m_ctlReport->SetShowHeader(ShowHeader);
        m_ctlReport->ShowGridVertLine = ShowGridLine;
        m_ctlReport->ShowGridHorzLine = ShowGridLine;
        m_ctlReport->SetItemHeight(20);
        m_ctlReport->SetColumnHeight(20);
        m_ctlReport->ItemTopFix = 5;
        m_ctlReport->AllowTrackSize = false;
        m_ctlReport->AllowDrag = false;
        m_ctlReport->SortHeader = false;
        if (const gfx::Font* f = Font10())
            m_ctlReport->DefItemFont = m_ctlReport->DefHeaderFont = *f;
        m_ctlReport->OnOwnerDrawHeaderItem = [this](gfx::Canvas& dc, gfx::Rect& rc, ::widgets::tagGridColumn& col) {
            DrawHeader(dc, rc, col);
        };
        // The column is ignored because the cells are painted alike, without the picture the
        // subject list has.
        m_ctlReport->OnOwnerDrawItem = [this](gfx::Canvas& dc, gfx::Rect& rc, PGridItem item, int row, int,
                                              PGridColumn) { DrawCell(dc, rc, item, row); };
        m_ctlReport->OnDblClkItemEvent = [this](int, int nRow, PGridItem) {
            if (nRow >= 0)
                OpenTrackContent(nRow);
        };
        m_sbrVert = new TGPVertScrollBar(this);
        m_ctlReport->LockUpdate();
        m_ctlReport->InsertColumn(0, 0, "时间", 0, 80, 0, "", false, {}, false, true, true);
        m_ctlReport->InsertColumn(1, 1, "追踪点评", 0, 390, 0, "", false, {}, false, true, true);
        // The hidden third column keeps the entry's Followid, which OpenTrackContent reads back.
        m_ctlReport->InsertColumn(2, 2, "ID", 0, 100, 0, "", false, {}, true, false, true);
        m_ctlReport->AssociateVScroll(m_sbrVert);
        m_ctlReport->UnlockUpdate(false);
    }
    // Set outside the guarded block, so it follows the current TextColor even when the grid
    // already exists.
    m_ctlReport->m_crDefItemFg = ItemTextColor();
    RepositionReport();
}

// Same layout steps as in the subject list, with a fixed date column: a grid 300 wide gives 80 for
// the date and 220 for the comment.
void TGPSubjectTrack::RepositionReport() {
    if (!m_ctlReport)
        return;
    const gfx::Rect r = GetControlRect();
    const gfx::Rect grid{1, 1, std::max(1, r.width() - kScrollWidth), std::max(1, r.height() - 1)};
    m_ctlReport->SetRect(grid);
    const auto [date, comment] = TrackColumnWidths(grid.width());
    if (PGridColumn c = m_ctlReport->GetColByID(0))
        c->nWidth = date;
    if (PGridColumn c = m_ctlReport->GetColByID(1))
        c->nWidth = comment;
    m_ctlReport->RecalcColumnsLeft();
    if (m_sbrVert)
        m_sbrVert->SetRect({grid.right, grid.top, grid.right + kScrollWidth, grid.bottom});
    m_ctlReport->RecalcScrollBar();
}

void TGPSubjectTrack::OnSizeChange() {
    THttpHQBaseWidget::OnSizeChange();
    RepositionReport();
}

bool TGPSubjectTrack::HadLoadedData() const { return m_ctlReport && m_ctlReport->Count() > 0; }

// -1 stands for no subject and is ignored. The id is stored before the request is fired, because
// OnRequest reads it from the member. An unchanged id fires again.
void TGPSubjectTrack::SetSubjectID(std::int32_t AID) {
    if (AID == -1)
        return;
    m_SubjectID = AID;
    FireRequest();
}

// Empties the grid and forgets the subject. Before the first show there is no grid, and only the
// id is reset.
void TGPSubjectTrack::ClearReport() {
    m_thread.check();
    if (m_ctlReport) {
        m_ctlReport->LockUpdate();
        m_ctlReport->Clear();
        m_ctlReport->UnlockUpdate(true);
        RepaintRows(*this);
    }
    // With -1 here OnRequest refuses to send, so the emptied list is not filled again for the old
    // subject.
    m_SubjectID = -1;
}

bool TGPSubjectTrack::OnRequest(std::string& strHost, std::int32_t& nPort, std::string& strUrl, std::string& strPost,
                                std::int32_t& nTimeOut, void*& pUserData) {
    // Nothing is sent without a subject, during a drag of the scroll bar, or without a host.
    if (m_SubjectID == -1 || (m_sbrVert && m_sbrVert->CaptureTrack()) || m_endpoint.Host.empty())
        return false;
    strHost = m_endpoint.Host;
    nPort = m_endpoint.Port;
    strPost.clear();
    nTimeOut = kSubjectTimeout;
    strUrl = UrlOf("SubjectTrackList", {"2", std::to_string(m_SubjectID)});
    pUserData = nullptr;
    return true;
}

// A failed download leaves the present rows standing. A successful one replaces them, and a
// missing stream is read as an empty text, which leaves the list empty.
void TGPSubjectTrack::OnDownloadEnd(bool bRet, void*, std::unique_ptr<std::string>& ocStream, bool&, const std::string&,
                                    const std::string&) {
    m_thread.check();
    if (!bRet || !m_ctlReport)
        return;
    m_ctlReport->LockUpdate();
    const int position = m_ctlReport->CurSel();
    m_ctlReport->Clear();
    for (const auto& item : ParseTrackList(ocStream ? *ocStream : std::string()))
        AppendDealItem(item);
    // The old row is selected again if it still exists. Unlike in the subject list, the first row
    // is not selected in its place.
    if (position >= 0 && position < m_ctlReport->Count())
        m_ctlReport->SetCurSelNoRefresh(position);
    m_ctlReport->UnlockUpdate(false);
    RepaintRows(*this);
}

// The caller must have made sure that the grid exists. The texts stand in the order of the column
// ids, with the hidden id last.
void TGPSubjectTrack::AppendDealItem(const TGPSubjectTrackItem& AItem) {
    m_ctlReport->AppendItem();
    const int row = m_ctlReport->Count() - 1;
    const std::string texts[] = {AItem.Createtime, AItem.SubjectTitle, std::to_string(AItem.Followid)};
    for (int c = 0; c < 3; ++c)
        if (PGridItem cell = m_ctlReport->GetItem(row, c)) {
            cell->strText = texts[c];
            cell->crText = ItemTextColor();
            cell->dwTextAlign = gfx::DT_LEFT | kCellAlign;
            cell->bOwnerDraw = true;
        }
}

// Opens the entry through the same service as the subject list, but with the subject and code left
// empty and the title and Followid filled in. All three, the service and both cells, must be
// present.
void TGPSubjectTrack::OpenTrackContent(int ARow) {
    const auto& open = FileDataServices().OpenSubjectDetail;
    PGridItem title = m_ctlReport ? m_ctlReport->GetItem(ARow, 1) : nullptr;
    PGridItem follow = m_ctlReport ? m_ctlReport->GetItem(ARow, 2) : nullptr;
    if (!open || !title || !follow)
        return;
    open({"", "", m_endpoint.Host, m_endpoint.Port, title->strText, follow->strText});
}

// Waits empty after a change of code until some widget passes on a subject id again.
void TGPSubjectTrack::OnChangeCode() {
    THttpHQBaseWidget::OnChangeCode();
    ClearReport();
}

// Works like the subject list's key handling: Return opens the selected entry, other keys may move
// the selection, and the result is false either way.
bool TGPSubjectTrack::OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) {
    THttpHQBaseWidget::OnKeyDown(CharCode, KeyData);
    if (!m_ctlReport)
        return false;
    if (CharCode == vk::Return) {
        if (m_ctlReport->CurSel() >= 0)
            OpenTrackContent(m_ctlReport->CurSel());
    } else {
        MoveSelection(*m_ctlReport, m_sbrVert, CharCode);
    }
    return false;
}

void TGPSubjectTrack::DrawHeader(gfx::Canvas& dc, gfx::Rect& rcItem, ::widgets::tagGridColumn& col) {
    if (const gfx::Font* f = Font10())
        dc.setFont(*f);
    dc.setBkMode(gfx::BkMode::Transparent);
    // In this mode the captions and background are left out: a single heading appears over the
    // first column, and only while there are rows.
    if (HeaderReDraw) {
        if (col.dwID == 0 && m_ctlReport->Count() > 0) {
            // A column colour of 0 counts as not set and falls back to the scheme's header colour.
            dc.setTextColor(col.crText ? col.crText : Scheme("HQC_REPORTHEADERTEXT"));
            gfx::Rect text = rcItem;
            dc.drawText("【题材追踪】", text, gfx::DT_LEFT | kCellAlign);
        }
        return;
    }
    // The area ends two pixels above the cell's bottom, and the border and caption keep to it too.
    const gfx::Rect area{rcItem.left, rcItem.top, rcItem.right, rcItem.bottom - 2};
    dc.fillSolid(area, Scheme("HQC_REPORTHEADERBG"));
    {
        gfx::ScopedPen pen(dc, gfx::Pen::solid(Scheme("HQC_BORDER")));
        dc.moveTo({area.left, area.bottom - 1});
        dc.lineTo({area.right - 1, area.bottom - 1});
        dc.lineTo({area.right - 1, area.top - 1});
    }
    dc.setTextColor(Scheme("HQC_REPORTHEADERTEXT"));
    gfx::Rect text = area;
    dc.drawText(col.szText, text, gfx::DT_CENTER | kCellAlign);
}

// Paints the background by selection and then the text with an indent of 2. Nothing is measured or
// stored, since these cells have no picture to hit.
void TGPSubjectTrack::DrawCell(gfx::Canvas& dc, gfx::Rect& rcItem, PGridItem pItem, int nRow) {
    if (!pItem)
        return;
    dc.fillSolid(rcItem, nRow == m_ctlReport->CurSel() ? Scheme("HQC_REPORTSELECTED") : Scheme("HQC_BACKGD"));
    if (const gfx::Font* f = Font10())
        dc.setFont(*f);
    dc.setTextColor(pItem->crText);
    dc.setBkMode(gfx::BkMode::Transparent);
    gfx::Rect text{rcItem.left + 2, rcItem.top, rcItem.right, rcItem.bottom};
    dc.drawText(pItem->strText, text, pItem->dwTextAlign);
}

// ---- viewer ----

TGPSubjectViewer::TGPSubjectViewer() = default;

TGPSubjectViewer::~TGPSubjectViewer() {
    // The end event goes first: a late answer finds nobody to report to.
    if (m_loader)
        m_loader->OnDownLoaderEndEvent = nullptr;
}

// The loader and the text view are created only if they do not exist yet, so a repeated call
// renews just the address and the layout.
void TGPSubjectViewer::OnInitialize() {
    THQBaseWidget::OnInitialize();
    m_endpoint = SubjectEndpoint();
    if (!m_loader) {
        ZrPtr<IZrContext> context = FileDataContext();
        // Without a context the loader is created with a null cache pointer.
        ZrPtr<IZrCache> cache = context ? context->GetCache() : nullptr;
        m_loader = std::make_unique<core::TZrHttpDownLoader>(cache.get());
        m_loader->TimeoutSeconds = kSubjectTimeout;
        // The handler captures this widget, which is why the destructor takes it off the loader
        // first.
        m_loader->OnDownLoaderEndEvent = [this](bool ok, const std::string& stream, const std::string&,
                                                std::uint32_t id) { OnSubjectLoaded(ok, stream, id); };
    }
    if (!m_view) {
        m_view = new quotes::navigation::TGPTextViewer(this);
        m_view->SetItemHeight(20);
    }
    // The view was not there for earlier size changes, so it gets its rectangle now.
    OnSizeChange();
}

void TGPSubjectViewer::OnSizeChange() {
    THQBaseWidget::OnSizeChange();
    if (m_view) {
        const gfx::Rect r = GetControlRect();
        // The left edge is 1, so a right edge of at least 2 keeps the view one pixel wide even in
        // an empty widget.
        m_view->SetReportRect({1, 0, std::max(2, r.width()), std::max(1, r.height())});
    }
}

bool TGPSubjectViewer::HadLoadedData() const { return m_view && !m_view->Text().empty(); }

// Only a code that differs from the last one starts a request. The old text is removed before
// that, so the former subject is not shown while the answer is on its way. The result is false in
// both cases.
bool TGPSubjectViewer::SetCode(const quotedata::CodeData& Code, bool ANotifyOnly) {
    THQBaseWidget::SetCode(Code, ANotifyOnly);
    const std::string code = Code.GetZelmCode();
    if (code == m_code)
        return false;
    m_code = code;
    // Only the part between "_" and "." goes into the request: "S_123.SUB" asks for subject 123.
    m_SubjectID = SubjectIDFromCode(code);
    m_lines.clear();
    if (m_view)
        m_view->SetText("");
    Invalidate(true);
    RequestSubject();
    return false;
}

void TGPSubjectViewer::RequestSubject() {
    // The id moves on even if nothing can be sent, so a late answer for the previous code no
    // longer matches.
    m_nRequestID = NextSubjectRequestID(m_nRequestID);
    if (m_loader) {
        // The loader keeps these values for the request, so they have to be set before
        // FireRequest.
        m_loader->SetParams(m_endpoint.Host, m_endpoint.Port, UrlOf("SubjectTrackList", {"4", m_SubjectID}), "");
        if (!m_endpoint.Host.empty())
            m_loader->FireRequest(static_cast<std::uint32_t>(m_nRequestID));
    }
    // Only the first associated tracking widget is told, while the subject list tells them all. An
    // id that is not a number is passed on as 0.
    if (auto tracks = GetAssocWidget("TGPSubjectTrack"); tracks && !tracks->empty())
        if (auto* t = dynamic_cast<TGPSubjectTrack*>(tracks->front()))
            t->SetSubjectID(platform::text::parseInt32(m_SubjectID).value_or(0));
}

void TGPSubjectViewer::OnSubjectLoaded(bool ASuccess, const std::string& AStream, std::uint32_t ARequestID) {
    m_thread.check();
    // Answers to earlier requests are dropped by their id. The test for a negative id comes before
    // the cast, which would turn it into a large positive number.
    if (!ASuccess || m_nRequestID < 0 || ARequestID != static_cast<std::uint32_t>(m_nRequestID))
        return;
    std::vector<TSubjectRecord> records;
    // An unreadable or empty answer adds no lines, so not even the heading appears.
    if (ReadSubjectAnswer(AStream, records) && !records.empty()) {
        // The heading brings its own line break because ShowSubjectText joins the lines without
        // adding any.
        m_lines.push_back("【题材背景】\n");
        for (const auto& r : records)
            m_lines.push_back(GetFieldValue(r, "remark"));
    }
    ShowSubjectText();
}

// With no lines the view's text is left as it is; SetCode has already emptied it for the new code.
void TGPSubjectViewer::ShowSubjectText() {
    if (!m_lines.empty() && m_view) {
        std::string text;
        for (const auto& l : m_lines)
            text += l;
        m_view->SetText(text);
    }
    Invalidate(true);
}

// Registers the widgets twice: by a short name with a function that creates a new widget on each
// call, and by class name in the published-class registry. Call it before widgets are created by
// those names.
void RegisterSubjectWidgets() {
    ::widgets::TWidgetRegistry& reg = ::widgets::WidgetRegistry();
    reg.RegisterWidgetClass("SUBJECT", [] { return new TGPSubject; });
    reg.RegisterWidgetClass("SUBJECTTRACK", [] { return new TGPSubjectTrack; });
    reg.RegisterWidgetClass("SUBJECTVIEWER", [] { return new TGPSubjectViewer; });
    core::rtti::TPublishedRegistry& classes = core::rtti::PublishedClasses();
    classes.Register("TGPSubject", "THQBaseWidget");
    classes.Register("TGPSubjectViewer", "THQBaseWidget");
    using T = TGPSubjectTrack;
    // Only the tracking list publishes properties here. Their setters merely store the value:
    // setting CurrentSubjectID starts no request, unlike SetSubjectID, and its 64-bit value is
    // narrowed to 32 bits.
    core::rtti::TClassBuilder<T>(classes.Register("TGPSubjectTrack", "THQBaseWidget"))
        .Boolean(
            "ShowHeader", [](const T& t) { return t.ShowHeader; }, [](T& t, bool v) { t.ShowHeader = v; })
        .Boolean(
            "HeaderReDraw", [](const T& t) { return t.HeaderReDraw; }, [](T& t, bool v) { t.HeaderReDraw = v; })
        .Boolean(
            "ShowGridLine", [](const T& t) { return t.ShowGridLine; }, [](T& t, bool v) { t.ShowGridLine = v; })
        .String(
            "TextColor", [](const T& t) { return t.TextColor; }, [](T& t, const std::string& v) { t.TextColor = v; })
        .Boolean(
            "HasData", [](const T& t) { return t.HasData; }, [](T& t, bool v) { t.HasData = v; })
        .Integer(
            "CurrentSubjectID", [](const T& t) { return t.CurrentSubjectID; },
            [](T& t, std::int64_t v) { t.CurrentSubjectID = static_cast<std::int32_t>(v); });
}

}  // namespace quotes::filedata
