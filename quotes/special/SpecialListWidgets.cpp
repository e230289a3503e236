/*
 * Draws and handles clicks in the special columns of three list widgets and registers the widgets
 * by tag and published class. Column names pick the behaviour: ReportColumnName turns a display
 * position into a field name, and cells of other columns go back to the inherited drawing. Click
 * and hover handlers are hooked in once the base class has made the report control. Extra cell
 * data, such as ratings, hints and page addresses, is asked of the data server by row code and row
 * parameter when it is needed. In the first two lists ranking is opened at the first show, after
 * the base class has done its part.
 */
#include "quotes/special/SpecialListWidgets.h"

#include "core/rtti/PublishedClass.h"
#include "core/url/UrlMgr.h"
#include "platform/gfx/Bitmap.h"
#include "platform/text/Text.h"
#include "quotedata/reports/uZrLoadReport.h"
#include "quotes/special/F7ReportServer.h"
#include "quotes/special/PagePlacement.h"
#include "quotes/special/RecommendReportServer.h"
#include "quotes/special/SpecialServices.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/frame/WidgetRegistry.h"
#include "widgets/pageframe/GraphicsFrameEx.h"
#include "widgets/report/UGPReport.h"

#include <cmath>
#include <variant>

namespace quotes::special {

using ::widgets::PGridColumn;
using ::widgets::PGridItem;

namespace {

// A number becomes its short decimal text, so 12.50 reads "12.5". Any other alternative of the
// variant gives an empty text, which callers take as "no value".
std::string ValueText(const reports::TZrReportValue& v) {
    if (const auto* s = std::get_if<std::string>(&v))
        return *s;
    if (const auto* d = std::get_if<double>(&v))
        return ShortDecimal(*d);
    return {};
}

// A 16 x 16 icon of the recommended-stock manager as a one-image list.
gfx::ImageList IconList(const quotedata::TIcon16& AIcon) {
    gfx::ImageList list(16, 16);
    gfx::Bitmap image(16, 16);
    // The icon's pixels are stored row by row, so x = 3, y = 2 reads element 2 * 16 + 3 = 35.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            image.setPixel(x, y, AIcon[static_cast<std::size_t>(y * 16 + x)]);
    list.add(image);
    return list;
}

// The base report's cell background: the selection, the cell's own colour,
// else the alternating row colours.
void FillCellBackground(const reports::TGPReportGrid& AGrid, gfx::Canvas& dc, const gfx::Rect& rc, int nRow,
                        const ::widgets::tagGridItem& AItem) {
    // The order of the tests is the priority: a selected row hides the cell's own colour. A cell
    // colour of 0 counts as not set, so such a cell gets the colour of its odd or even row.
    const gfx::Color back = nRow == AGrid.CurSel() ? AGrid.m_crSelColor
                            : AItem.crBkgnd        ? AItem.crBkgnd
                            : (nRow % 2)           ? AGrid.m_crDefHightItemBkgnd
                                                   : AGrid.m_crDefItemBkgnd;
    dc.fillRect(rc, gfx::Brush::solid(back));
}

// The parameter stored in the row, which the data server takes as its row argument. Without a grid
// or a row the display position stands in for it.
int RowParam(reports::TGPReportGrid* AGrid, int nRow) {
    const ::widgets::PGridRow row = AGrid ? AGrid->GetRow(nRow) : nullptr;
    return row ? row->lParam : nRow;
}

}  // namespace

int CellTextLeft(int AAlign, int ALeft, int ARight, int ATextWidth, int ARoom) {
    switch (AAlign) {
        case 1:
            // Text and the room after it are centred as one block: a cell from 0 to 100 with text
            // 40 wide and room 18 starts at (100 - 40 - 18) / 2 = 21. Halves round away from zero,
            // so 27.5 gives 28. Text wider than the cell gives a start left of ALeft.
            return ALeft + static_cast<int>(std::lround((ARight - ALeft - ATextWidth - ARoom) / 2.0));
        case 2:
            // With the same numbers the text starts at 100 - 18 - 40 = 42 and ends at 82, leaving
            // the last 18 pixels free.
            return ARight - ARoom - ATextWidth;
        default:
            return ALeft;
    }
}

std::string ReportColumnName(const reports::TGPBaseReport& AReport, int AColOrder) {
    const auto* info = AReport.ReportInfo();
    reports::TGPReportGrid* grid = AReport.Grid();
    if (!info || !grid)
        return {};
    // The display position is first mapped to the column's ID, and that ID is the index into the
    // field definitions. Indexing by position would name the wrong field once display order and
    // definition order differ.
    const int id = grid->ColumnIDAt(AColOrder);
    if (id < 0 || id >= static_cast<int>(info->FieldInfos.size()))
        return {};
    return platform::text::asciiUpper(info->FieldInfos[static_cast<std::size_t>(id)]->Name);
}

// ---- the recommendation list ----

TGPRecommendReport::TGPRecommendReport() { FDataServerName = "TZrRecommendReportServer"; }

void TGPRecommendReport::OnInitialize() {
    FThread.check();
    TGPRefreshListReport::OnInitialize();
    // Without a manager both image lists stay empty, and the two icon columns are then drawn as
    // plain background.
    if (const auto& mgr = SpecialServices().RecommendStockMgr) {
        m_imgCustomList = IconList(mgr->GetCustomImage());
        m_imgRecommendStock = IconList(mgr->GetRecommendImage());
    }
}

void TGPRecommendReport::OnFirstShow() {
    FThread.check();
    TGPRefreshListReport::OnFirstShow();
    if (auto* server = Server()) {
        server->SetRankStatus(reports::rsOpen);
        server->RestartRank();
    }
}

void TGPRecommendReport::CreateReportControl() {
    // A second call must stop here. Going on would save this widget's own handler as the inherited
    // one, and a click on an empty cell would then call itself without end.
    if (m_ctlReport)
        return;
    TGPRefreshListReport::CreateReportControl();
    if (!m_ctlReport)
        return;
    // The base handler is saved before it is replaced, because OnClickedItem passes clicks on
    // cells without an address to it. The new handler holds a bare pointer to this widget, so the
    // control must not call it after the widget is gone.
    m_inheritedClick = m_ctlReport->OnClickedItemEvent;
    m_ctlReport->OnClickedItemEvent = [this](int nCol, int nRow, PGridItem pItem) { OnClickedItem(nCol, nRow, pItem); };
}

bool TGPRecommendReport::OnClickedItem(int nColOrder, int nRow, PGridItem pItem) {
    if (!ReportInfo() || !pItem)
        return false;
    const std::string name = ReportColumnName(*this, nColOrder);
    if (name != "CUSTOMLIST" && name != "RECOMMENDSTOCK")
        return false;
    // The cell's text is the address itself. The result false means the inherited handler did not
    // run, not that the click failed.
    if (!pItem->strText.empty()) {
        OpenURL(pItem->strText);
        return false;
    }
    if (m_inheritedClick)
        m_inheritedClick(nColOrder, nRow, pItem);
    return true;
}

void TGPRecommendReport::OpenURL(const std::string& AUrl) {
    FThread.check();
    OpenServerPage(SpecialServices(), AUrl, false);
}

void TGPRecommendReport::SetShowCustomAttention(bool Value) {
    FThread.check();
    FShowCustomAttention = Value;
    // Each write of true asks the server again and opens the page, even when the flag was already
    // true. Without a server the flag is still stored, but no page is opened later on its account.
    if (!Value || !Server())
        return;
    // The value belongs to the whole list rather than to a stock, hence the empty code and row 0.
    const std::string url = ValueText(Server()->GetDataVale("", "CUSTOMATTENTION", 0, 0, 1));
    if (!url.empty())
        OpenURL(url);
}

void TGPRecommendReport::OwnerDrawItem(gfx::Canvas& dc, gfx::Rect& rcItem, PGridColumn pcol, int nColOrder, int nRow,
                                       PGridItem pItem) {
    const std::string name = ReportColumnName(*this, nColOrder);
    if (!pItem || !m_ctlReport || (name != "RECOMMENDSTOCK" && name != "CUSTOMLIST")) {
        TGPRefreshListReport::OwnerDrawItem(dc, rcItem, pcol, nColOrder, nRow, pItem);
        return;
    }
    FillCellBackground(*m_ctlReport, dc, rcItem, nRow, *pItem);
    const gfx::ImageList* images = name == "RECOMMENDSTOCK" ? RecommendImages() : CustomImages();
    // The recommendation images are needed in both columns, because their size is used below to
    // centre either icon. OnInitialize fills both lists together with 16 x 16 images, so the size
    // fits both.
    if (!images || !m_imgRecommendStock)
        return;
    const gfx::Rect inner{rcItem.left + 2, rcItem.top + m_ctlReport->ItemTopFix, rcItem.right - 4, rcItem.bottom - 1};
    gfx::Rect at;
    ::widgets::CenterRectInRect(inner, m_imgRecommendStock->width(), m_imgRecommendStock->height(), at);
    images->draw(dc, pItem->nImg, at.left, at.top);
}

// ---- the analyst-rating list ----

TGPCelvisReport::TGPCelvisReport() { FDataServerName = "TZrCelvisReportServer"; }

void TGPCelvisReport::OnInitialize() {
    FThread.check();
    TGPRefreshListReport::OnInitialize();
    // Ranking stays closed until OnFirstShow opens it. OnRefreshList drops lists that arrive in
    // between, so no rows are built before the widget has been shown.
    if (auto* server = Server())
        server->SetRankStatus(reports::rsClose);
}

void TGPCelvisReport::BuildColumns() {
    // The base class must build the columns first, since the loop below puts its comparison on
    // existing columns. A rebuild goes through here again and so sets it anew.
    TGPRefreshListReport::BuildColumns();
    if (!m_ctlReport)
        return;
    // The server keeps sort keys in the cells' data texts.
    for (int i = 0; i < m_ctlReport->ColumnCount(); ++i)
        if (PGridColumn col = m_ctlReport->GetColByID(i))
            col->SortProc = [](const ::widgets::tagGridRow& l, const ::widgets::tagGridRow& r, std::uint32_t id) {
                // The comparison uses strData, not the displayed strText, so the order can differ
                // from what the visible texts suggest. A row without an item in this column
                // compares as an empty text.
                const auto* a = l.vctItem.GetItemPtr(static_cast<int>(id));
                const auto* b = r.vctItem.GetItemPtr(static_cast<int>(id));
                return ::widgets::CompareTextLocale(a ? a->strData : std::string(), b ? b->strData : std::string());
            };
}

void TGPCelvisReport::CreateReportControl() {
    if (m_ctlReport)
        return;
    TGPRefreshListReport::CreateReportControl();
    if (m_ctlReport)
        m_ctlReport->OnMouseHover = [this](int nCol, int nRow, PGridItem pItem) { OnCelvisHover(nCol, nRow, pItem); };
}

void TGPCelvisReport::OnFirstShow() {
    FThread.check();
    TGPRefreshListReport::OnFirstShow();
    if (auto* server = Server()) {
        // The status has to be open before the restart, as OnRefreshList ignores any list
        // delivered while it is not.
        server->SetRankStatus(reports::rsOpen);
        server->RestartRank();
    }
    // The rank images belong to the frame and are only borrowed here. Without a frame the pointer
    // stays null and the analysts' names are drawn without an icon.
    if (::widgets::TGraphicsFrame* frame = ParentFrame())
        m_ImgResearcherOrd = frame->GetImageList("m_imgResearcherOrd");
}

void TGPCelvisReport::OnRefreshList(const std::vector<std::string>& AZelmCodeList) {
    // All the early exits come before LockUpdate, so each lock below is matched by the unlock at
    // the end.
    if (!ReportInfo() || !Server() || Server()->GetRankStatus() != reports::rsOpen || !m_ctlReport)
        return;
    m_ctlReport->LockUpdate();
    m_ctlReport->Clear();
    AppendRowsFor(AZelmCodeList);
    // The list is sorted here, never ranked by the server.
    const int sortCol = FindColumnByName(ReportInfo()->SortcolName, ReportInfo());
    // Sorting comes after the rows are appended, because it reorders the rows present. An unknown
    // sort column (below 0) or sdNone leaves them in the order of the incoming codes.
    if (sortCol >= 0 && ReportInfo()->Sorttype != hqcalc::sdNone) {
        const bool asc = ReportInfo()->Sorttype == hqcalc::sdAsc;
        m_ctlReport->SetLastSortCol(sortCol);
        m_ctlReport->SetColSortType(asc ? ::widgets::TColSortType::CsAsc : ::widgets::TColSortType::CsDesc);
        m_ctlReport->SortCol(static_cast<std::uint32_t>(sortCol), asc);
    }
    SelFramCurCode("");
    SetFramSectorElement(true);
    // Visible data is requested after the sort, since sorting changes which rows are in view.
    RequestVisibleData();
    m_ctlReport->UnlockUpdate(true);
}

std::string TGPCelvisReport::ServerText(const std::string& AName, int nRow) const {
    if (!Server())
        return {};
    // The row is identified by its code and stored parameter instead of its bare display position,
    // which a local sort changes.
    return ValueText(Server()->GetDataVale(RowCode(nRow), AName, 0, RowParam(m_ctlReport, nRow), 1));
}

void TGPCelvisReport::OwnerDrawItem(gfx::Canvas& dc, gfx::Rect& rcItem, PGridColumn pcol, int nColOrder, int nRow,
                                    PGridItem pItem) {
    const std::string name = ReportColumnName(*this, nColOrder);
    if (!pItem || !m_ctlReport || (name != "RATING" && name != "RESEARCHER")) {
        TGPRefreshListReport::OwnerDrawItem(dc, rcItem, pcol, nColOrder, nRow, pItem);
        return;
    }
    FillCellBackground(*m_ctlReport, dc, rcItem, nRow, *pItem);
    // The low two bits hold the alignment: 0 left, 1 centred, 2 right. CellTextLeft treats a 3 as
    // left.
    const int align = static_cast<int>(pItem->dwTextAlign & 3);
    // The font is selected before the text is measured, so that the width matches what is drawn.
    gfx::ScopedFont font(dc, m_ctlReport->DefItemFont);
    dc.setBkMode(gfx::BkMode::Transparent);
    const int top = rcItem.top + m_ctlReport->ItemTopFix;
    const int width = dc.textExtent(pItem->strText).cx;
    const TQuoteColors colors = SpecialColors(SpecialServices());
    if (name == "RATING") {
        // The colour follows the server's standard rating, while the text drawn is the cell's own.
        // A positive kind gives the rise colour, a negative one the fall colour, and zero the
        // level colour.
        const int kind = RatingColorKind(ServerText("STANDARDRATING", nRow));
        dc.setTextColor(kind > 0 ? colors.Rise : kind < 0 ? colors.Fall : colors.Level);
        const int x = CellTextLeft(align, rcItem.left, rcItem.right, width, 4);
        dc.textOut(x, top, pItem->strText);
        int arrowKind = 0;
        const std::string arrow = RateDirectionArrow(ServerText("RATEDIRECTION", nRow), arrowKind);
        if (!arrow.empty()) {
            dc.setTextColor(arrowKind > 0 ? colors.Rise : colors.Fall);
            // Both forms leave one pixel between text and arrow. Right-aligned text ends at right
            // - 4, so its arrow starts at right - 3, which equals x + width + 1.
            dc.textOut(align == 2 ? rcItem.right - 3 : x + width + 1, top, arrow);
        }
        return;
    }
    dc.setTextColor(pItem->crText);
    const int x = CellTextLeft(align, rcItem.left, rcItem.right, width, 18);
    dc.textOut(x, top, pItem->strText);
    // A negative result means the analyst has no rank image, and the name stands alone.
    const int image = ResearcherRankImage(ServerText("ORDEROFCAST", nRow));
    // Right-aligned names end at right - 18 and the icon starts at right - 16, the same two-pixel
    // gap as x + width + 2 in the other alignments.
    if (image >= 0 && m_ImgResearcherOrd)
        m_ImgResearcherOrd->draw(dc, image, align == 2 ? rcItem.right - 16 : x + width + 2, rcItem.top);
}

// Keeps the frame's hint in step with the cell under the mouse. A call without an item or with a
// negative row returns early and leaves the hint as it was; another column hides it.
void TGPCelvisReport::OnCelvisHover(int nColOrder, int nRow, PGridItem pItem) {
    ::widgets::TGraphicsFrame* frame = ParentFrame();
    if (!frame || !ReportInfo() || !pItem || nRow < 0)
        return;
    if (ReportColumnName(*this, nColOrder) != "RESEARCHER") {
        frame->SetShowHint(false);
        return;
    }
    frame->SetHintText(ServerText("HINT", nRow));
    frame->SetShowHint(true);
}

// ---- the F7 sector list ----

TGPF7DynamicReport::TGPF7DynamicReport() { FDataServerName = "TZrF7DynamicReportServer"; }

void TGPF7DynamicReport::OnInitialize() {
    Thread().check();
    reports::TGPDynamicReport::OnInitialize();
    const TSpecialServices& special = SpecialServices();
    const reports::TReportServices& services = Services();
    // The user role fills the page templates, so without it neither the addresses nor the images
    // are set up.
    if (!services.UserRole)
        return;
    // ServerAddress throws for an alias the login does not know. The error is logged and
    // initialisation goes on with an empty server prefix, so the failure does not reach the
    // caller.
    try {
        if (special.ServerAddress)
            FServerAddr = "http://" + special.ServerAddress(TZrRecommendReportServer::kServerAlias);
    } catch (const std::exception& e) {
        SpecialLog(special, "ReportPage", std::string("no recommendation page server: ") + e.what());
    }
    if (!special.UrlMgr)
        return;
    // Builds one page address from a named template: the role is put in, then the server prefix
    // goes in front. A missing template returns false and leaves the target text unchanged.
    auto url = [&](const char* AName, std::string& AOut) {
        ZrPtr<core::IURLItem> item = special.UrlMgr->GetTheUrlItem(AName);
        if (!item)
            return false;
        item->setValues({services.UserRole()});
        AOut = FServerAddr + item->GetTheUrl();
        return true;
    };
    // The first missing template ends the setup: the second is then not looked up, and the frame's
    // images stay null, which the drawing code allows for.
    if (!url("F7_NEWRECOMMEND", FNewRecommendUrl) || !url("F7_CUSTOMHOLDSET", FCustomHoldUrl))
        return;
    if (::widgets::TGraphicsFrame* frame = ParentFrame()) {
        m_imgCustomList = frame->GetImageList("m_imgCustomList");
        m_imgTargetPrice = frame->GetImageList("m_imgTargetPrice");
    }
}

void TGPF7DynamicReport::CreateReportControl() {
    // As in the recommendation list, a repeated call must not save the replaced handler as the
    // inherited one.
    if (m_ctlReport)
        return;
    reports::TGPDynamicReport::CreateReportControl();
    if (!m_ctlReport)
        return;
    m_inheritedClick = m_ctlReport->OnClickedItemEvent;
    m_ctlReport->OnClickedItemEvent = [this](int nCol, int nRow, PGridItem pItem) { OnClickedItem(nCol, nRow, pItem); };
}

void TGPF7DynamicReport::SetF7SectorName(const std::string& Value) {
    Thread().check();
    if (Value != FSectorName) {
        // The frame calls below pass on FSectorName rather than Value, so they must follow this
        // call, which lets them report the sector the base class really holds.
        SetSectorAndReport(Value, "");
        RefreshReport("报价");
        if (::widgets::TGraphicsFrameEx* frame = FrameEx()) {
            frame->SetCurrentSector(FSectorName);
            // The chosen list is the application's current sector too.
            frame->SetContextSectorName(FSectorName);
        }
    }
    // This runs for an unchanged name too, so writing the same sector again still reaches the
    // server. The cast gives null for no server or one of another type, and the step is skipped.
    if (auto* server = dynamic_cast<TZrF7DynamicReportServer*>(Server()))
        server->SetSectorName(FSectorName);
}

void TGPF7DynamicReport::OpenURL(const std::string& AUrl, bool ASmallWindow) {
    Thread().check();
    OpenServerPage(SpecialServices(), AUrl, ASmallWindow);
}

// Acts as a command rather than a setting: nothing is stored, so each write of true opens the page
// again. SetNewRecommend works the same way.
void TGPF7DynamicReport::SetCustomHoldStock(bool Value) {
    Thread().check();
    if (Value)
        OpenURL(FCustomHoldUrl, false);
}

void TGPF7DynamicReport::SetNewRecommend(bool Value) {
    Thread().check();
    if (Value)
        OpenURL(FNewRecommendUrl, false);
}

// The two link columns keep their address in different places. "CUSTOMLIST" has it in the cell's
// text, while the text of "TARGETPRICE" is what the user sees, so its address is fetched from the
// server at the click.
bool TGPF7DynamicReport::OnClickedItem(int nColOrder, int nRow, PGridItem pItem) {
    if (!ReportInfo() || !pItem)
        return false;
    const std::string name = ReportColumnName(*this, nColOrder);
    if (name == "CUSTOMLIST") {
        if (!pItem->strText.empty()) {
            OpenURL(pItem->strText, true);
            return false;
        }
        if (m_inheritedClick)
            m_inheritedClick(nColOrder, nRow, pItem);
        return true;
    }
    if (name == "TARGETPRICE" && Server()) {
        const std::string url =
            ValueText(Server()->GetDataVale(RowCode(nRow), "TARGETPRICE", 0, RowParam(m_ctlReport, nRow), 1));
        if (!url.empty())
            OpenURL(url, true);
    }
    return false;
}

void TGPF7DynamicReport::OwnerDrawItem(gfx::Canvas& dc, gfx::Rect& rcItem, PGridColumn pcol, int nColOrder, int nRow,
                                       PGridItem pItem) {
    const std::string name = ReportColumnName(*this, nColOrder);
    if (!pItem || !m_ctlReport || (name != "CUSTOMLIST" && name != "TARGETPRICE")) {
        reports::TGPDynamicReport::OwnerDrawItem(dc, rcItem, pcol, nColOrder, nRow, pItem);
        return;
    }
    FillCellBackground(*m_ctlReport, dc, rcItem, nRow, *pItem);
    const int top = rcItem.top + m_ctlReport->ItemTopFix;
    // The text of this column is an address, so just the icon is painted. Without the frame's
    // images the cell stays plain background.
    if (name == "CUSTOMLIST") {
        if (!m_imgCustomList)
            return;
        gfx::Rect at;
        ::widgets::CenterRectInRect({rcItem.left, top, rcItem.right, rcItem.bottom}, m_imgCustomList->width(),
                                    m_imgCustomList->height(), at);
        m_imgCustomList->draw(dc, pItem->nImg, at.left, at.top);
        return;
    }
    // No target price means no link icon either; the cell keeps its background alone.
    if (pItem->strText.empty())
        return;
    gfx::ScopedFont font(dc, m_ctlReport->DefItemFont);
    dc.setBkMode(gfx::BkMode::Transparent);
    dc.setTextColor(pItem->crText);
    const int align = static_cast<int>(pItem->dwTextAlign & 3);
    const int width = dc.textExtent(pItem->strText).cx;
    const int x = CellTextLeft(align, rcItem.left, rcItem.right, width, 18);
    dc.textOut(x, top, pItem->strText);
    // The 18 pixels kept free above hold a two-pixel gap and the icon, which sits 5 pixels lower
    // than the top of the text.
    if (m_imgTargetPrice)
        m_imgTargetPrice->draw(dc, pItem->nImg, align == 2 ? rcItem.right - 16 : x + width + 2, top + 5);
}

void RegisterSpecialListWidgets() {
    ::widgets::TWidgetRegistry& reg = ::widgets::WidgetRegistry();
    // Widgets are made by tag, so these strings must match the tags used elsewhere letter for
    // letter, including the spelling of this one. Each call of a factory returns a new object
    // through a plain pointer.
    reg.RegisterWidgetClass("RECOMMENTREPORT", [] { return new TGPRecommendReport; });
    reg.RegisterWidgetClass("CELVISREPORT", [] { return new TGPCelvisReport; });
    reg.RegisterWidgetClass("F7DYNAMICREPORT", [] { return new TGPF7DynamicReport; });
    core::rtti::TPublishedRegistry& classes = core::rtti::PublishedClasses();
    using R = TGPRecommendReport;
    // Writing a published property goes through the setter, so setting ShowCustomAttention to true
    // by name can open a page just as a direct call does.
    core::rtti::TClassBuilder<R>(classes.Register("TGPRecommendReport", "TGPRefreshListReport"))
        .Boolean(
            "ShowCustomAttention", [](const R& r) { return r.ShowCustomAttention(); },
            [](R& r, bool v) { r.SetShowCustomAttention(v); });
    classes.Register("TGPCelvisReport", "TGPRefreshListReport");
    using F = TGPF7DynamicReport;
    core::rtti::TClassBuilder<F>(classes.Register("TGPF7DynamicReport", "TGPDynamicReport"))
        .String(
            "SectorName", [](const F& f) { return f.F7SectorName(); },
            [](F& f, const std::string& v) { f.SetF7SectorName(v); })
        .Boolean(
            "CustomHoldStock", [](const F&) { return false; }, [](F& f, bool v) { f.SetCustomHoldStock(v); })
        .Boolean(
            "NewRecommend", [](const F&) { return false; }, [](F& f, bool v) { f.SetNewRecommend(v); });
}

}  // namespace quotes::special
