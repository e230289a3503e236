/*
 * Shows the news of the page's security as a three-column list fetched over HTTP. OnInitialize
 * finds the server and builds the list with its scroll bar, OnRequest fills in the address, and
 * OnDownloadEnd parses the answer into m_rows and adds one list row per item. Both keep the same
 * order, so OpenNews can use a list row's index to find its address in m_rows; whatever changes
 * one must change the other.
 */
#include "quotes/news/UGPStockNewsReport.h"

#include <algorithm>

#include "core/base/ZrTrace.h"
#include "core/functions/uZrFunctions.h"
#include "core/url/UrlMgr.h"
#include "quotes/news/NewsWidgetServices.h"
#include "widgets/UGdiMgr.h"
#include "widgets/report/GPScrollBar.h"
#include "widgets/report/UGPReport.h"
#include "widgets/uColorMgrEx.h"

namespace quotes::news {

using ::widgets::PGridColumn;
using ::widgets::PGridItem;
using ::widgets::TGPReportControl;
using ::widgets::TGPVertScrollBar;

namespace {

// A marker value, not a real address: it must never be dereferenced. OnDownloadEnd ignores it.
void* const kRequestTag = reinterpret_cast<void*>(static_cast<std::intptr_t>(123));
constexpr const char* kDefaultCode = "600000.SH";

}  // namespace

TGPStockNewsReport::TGPStockNewsReport() : FUrlItem(NewsUrlItem("ScrollNews")) {}

// The list is locked before it is emptied, so that clearing the rows doesn't repaint a widget that
// is going away.
TGPStockNewsReport::~TGPStockNewsReport() {
    if (FCtrlReport) {
        FCtrlReport->LockUpdate();
        FCtrlReport->Clear();
    }
}

// An answer without any news counts as not loaded, just like no answer at all.
bool TGPStockNewsReport::HadLoadedData() const { return FCtrlReport && FCtrlReport->Count() > 0; }

void TGPStockNewsReport::OnInitialize() {
    Thread().check();
    THttpHQBaseWidget::OnInitialize();
    if (m_ColorMgr) {
        FHeadColor = m_ColorMgr->GetColor("HQC_TEXT");
        FTextColor = m_ColorMgr->GetColor("HQC_SCROLLNEW");
    }
    // Without an address FHost is left as it was, and OnRequest sends nothing while it is empty.
    if (const std::optional<std::string> address = NewsServerAddress("realnews"))
        core::TZrFunctions::SplitServerPort(*address, FHost, FPort);
    else
        core::ZrTrace("找不到realnews服务器");
    // The controls are created only once, while the placing and the columns below are redone on
    // every call.
    if (!FCtrlReport) {
        FCtrlReport = new TGPReportControl(this);
        FCtrlReport->ShowGridVertLine = false;
        FCtrlReport->ShowGridHorzLine = false;
        FCtrlReport->ShowCurSel = true;
        FCtrlReport->SetItemHeight(20);
        FCtrlReport->ItemTopFix = 5;
        if (const gfx::Font* f = ::widgets::TGdiMgr::GetInstance().GetFont(10))
            FCtrlReport->DefItemFont = *f;
        FCtrlReport->OnDblClkItemEvent = [this](int, int nRow, PGridItem) {
            if (nRow >= 0)
                OpenNews(nRow);
        };
        FCtrlReport->OnOwnerDrawHeaderItem = [this](gfx::Canvas& dc, gfx::Rect& rc, ::widgets::tagGridColumn& col) {
            DrawHeaderItem(dc, rc, col);
        };
    }
    if (!FSBRVert)
        FSBRVert = new TGPVertScrollBar(this);
    const gfx::Rect r = GetControlRect();
    // The bar takes the strip at the right edge: in a widget 300 wide it spans 288 to 299, and the
    // list made by RepositionReport ends at 288, where the bar begins.
    FSBRVert->SetRect({r.width() - 12, 1, r.width() - 1, r.height() - 1});
    RepositionReport();
    FCtrlReport->AssociateVScroll(FSBRVert);
    FCtrlReport->LockUpdate();
    FCtrlReport->SetShowHeader(true);
    FCtrlReport->Reset();
    // These widths hold until RepositionReport next runs and shares out the real width.
    FCtrlReport->InsertColumn(0, 0, "简称", 0, 90, 0, "", false, {}, false, true, false);
    FCtrlReport->InsertColumn(1, 1, "标题", 0, 500, 0, "", false, {}, false, true, false);
    FCtrlReport->InsertColumn(2, 2, "时间", 0, 40, 0, "", false, {}, false, true, false);
    FCtrlReport->UnlockUpdate(true);
}

void TGPStockNewsReport::RepositionReport() {
    if (!FCtrlReport)
        return;
    const gfx::Rect r = GetControlRect();
    // The lower limits stop a very small widget from giving a rectangle whose right or bottom lies
    // before its left or top.
    FCtrlReport->SetRect({1, 2, std::max(1, r.width() - 12), std::max(2, r.height() - 1)});
    const int width = FCtrlReport->ControlRect().width();
    if (PGridColumn c = FCtrlReport->GetColByID(0))
        c->nWidth = 80;
    if (PGridColumn c = FCtrlReport->GetColByID(2))
        c->nWidth = 80;
    // The title gets what the two fixed columns of 80 leave. A widget 300 wide gives a list of 287
    // and a title of 127; below 160 the title shrinks to 0 instead of going negative.
    if (PGridColumn c = FCtrlReport->GetColByID(1))
        c->nWidth = std::max(0, width - 160);
    // Each column's left edge depends on the widths before it, so this comes after all three are
    // set.
    FCtrlReport->RecalcColumnsLeft();
}

void TGPStockNewsReport::OnSizeChange() {
    THttpHQBaseWidget::OnSizeChange();
    if (FSBRVert) {
        const gfx::Rect r = GetControlRect();
        FSBRVert->SetRect({r.width() - 12, 1, r.width() - 1, r.height() - 1});
    }
    RepositionReport();
    if (FCtrlReport)
        FCtrlReport->RecalcScrollBar();
}

bool TGPStockNewsReport::OnRequest(std::string& strHost, std::int32_t& nPort, std::string& strUrl, std::string&,
                                   std::int32_t& nTimeOut, void*& pUserData) {
    // No request goes out while the scroll bar is being dragged, since an answer would rebuild the
    // list under the user's hand.
    if (FSBRVert && FSBRVert->CaptureTrack())
        return false;
    if (!FUrlItem || FHost.empty())
        return false;
    // A page without a code is given the default one. It has to be stored before the address is
    // built, because setValues reads the code back through Code().
    if (Code().GetZelmCode().empty()) {
        quotedata::CodeData code = Code();
        code.t |= 1;
        code.SetZelmCode(kDefaultCode);
        StoreCode(code);
    }
    FUrlItem->setValues({"10000000", Code().GetZelmCode(), "1"});
    strHost = FHost;
    nPort = FPort;
    strUrl = FUrlItem->GetTheUrl();
    nTimeOut = 60;
    pUserData = kRequestTag;
    return true;
}

void TGPStockNewsReport::OnDownloadEnd(bool bRet, void*, std::unique_ptr<std::string>& ocStream, bool&,
                                       const std::string&, const std::string&) {
    // A failed download keeps the old rows. A successful one without a stream counts as an empty
    // answer and clears them.
    if (bRet && FCtrlReport) {
        FCtrlReport->LockUpdate();
        // Read before Clear, so the selection can be put back after the rows are rebuilt.
        FCurPos = FCtrlReport->CurSel();
        FCtrlReport->Clear();
        m_rows = ocStream ? ParseStockNewsXml(*ocStream) : TGPStockNewsList{};
        for (const TGPStockNewsItem& item : m_rows)
            AddNewsRow(item);
        // The selection is kept by position, not by news item. With 5 new rows, a selection of 3
        // stays while 7 falls back to 0.
        FCtrlReport->SetCurSelNoRefresh(FCurPos >= 0 && FCurPos < FCtrlReport->Count() ? FCurPos : 0);
        FCtrlReport->UnlockUpdate(false);
    }
    SetHasPaintedBkgnd(false);
    Invalidate(true);
}

// Needs an existing list control, which OnDownloadEnd checks first. It adds to the list only;
// m_rows must already hold the item at the same index for OpenNews to find it.
void TGPStockNewsReport::AddNewsRow(const TGPStockNewsItem& AItem) {
    Thread().check();
    FCtrlReport->AppendItem();
    const int row = FCtrlReport->Count() - 1;
    struct Cell {
        std::string text;
        std::uint32_t style;
    };
    const Cell cells[] = {
        {AItem.StockName, gfx::DT_CENTER | gfx::DT_SINGLELINE | gfx::DT_VCENTER},
        {AItem.Title, 0},
        {FormatXmlNewsDate(AItem.NewsDate, AItem.ID), gfx::DT_LEFT | gfx::DT_SINGLELINE | gfx::DT_VCENTER}};
    for (int c = 0; c < 3; ++c)
        if (PGridItem cell = FCtrlReport->GetItem(row, c)) {
            cell->strText = cells[c].text;
            cell->crText = FTextColor;
            cell->dwTextStyle = cells[c].style;
        }
}

void TGPStockNewsReport::DrawHeaderItem(gfx::Canvas& dc, gfx::Rect& rcItem, ::widgets::tagGridColumn& col) {
    dc.fillSolid(rcItem, col.crBkgnd);
    ::widgets::PenHandle border = m_ColorMgr ? m_ColorMgr->pen("HQC_BORDER") : ::widgets::PenHandle{};
    const gfx::Pen line = border ? *border : gfx::Pen::solid(0x3C3C3C);
    {
        // The inner block ends the pen's scope, so the canvas has its former pen back before the
        // text is drawn.
        gfx::ScopedPen pen(dc, line);
        // The bottom line is drawn one pixel up to stay inside the filled area. The right line
        // sits on rcItem.right, where an adjoining column's left line falls too.
        const int bottom = rcItem.bottom - 1;
        dc.moveTo({rcItem.left, rcItem.top});
        dc.lineTo({rcItem.right, rcItem.top});
        dc.moveTo({rcItem.left, bottom});
        dc.lineTo({rcItem.right, bottom});
        dc.moveTo({rcItem.left, rcItem.top});
        dc.lineTo({rcItem.left, rcItem.bottom});
        dc.moveTo({rcItem.right, rcItem.top});
        dc.lineTo({rcItem.right, rcItem.bottom});
    }
    if (const gfx::Font* f = ::widgets::TGdiMgr::GetInstance().GetFont(4))
        dc.setFont(*f);
    dc.setBkMode(gfx::BkMode::Transparent);
    dc.setTextColor(FHeadColor);
    const std::uint32_t flags = col.dwTextAlign;
    if (flags & (gfx::DT_CENTER | gfx::DT_RIGHT | gfx::DT_VCENTER)) {
        // drawText gets a copy, so the caller's rectangle can't be changed through the reference.
        gfx::Rect r = rcItem;
        dc.drawText(col.szText, r, flags);
    } else {
        dc.textOut(rcItem.left, rcItem.top, col.szText);
    }
}

// Rows and items are dropped together, so news of the previous security can be neither seen nor
// opened while the next answer is awaited.
void TGPStockNewsReport::OnChangeCode() {
    Thread().check();
    THttpHQBaseWidget::OnChangeCode();
    if (!FCtrlReport)
        return;
    FCtrlReport->LockUpdate();
    FCtrlReport->Clear();
    m_rows.clear();
    FCtrlReport->UnlockUpdate(true);
}

// The result is false even when NewsListKey opened a row, and the base class's own result is
// dropped.
bool TGPStockNewsReport::OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) {
    THttpHQBaseWidget::OnKeyDown(CharCode, KeyData);
    if (!FCtrlReport)
        return false;
    NewsListKey(*FCtrlReport, CharCode, [this](int row) { OpenNews(row); });
    return false;
}

std::optional<std::string> TGPStockNewsReport::OpenNews(int ARow) {
    Thread().check();
    // The range is checked against m_rows, the source of the address, so a stale or negative row
    // opens nothing.
    if (ARow < 0 || ARow >= static_cast<int>(m_rows.size()) || !ParentFrame())
        return std::nullopt;
    const std::string& url = m_rows[static_cast<std::size_t>(ARow)].URL;
    if (!OpenNewsPage(url, NewsWorkArea(), false))
        return std::nullopt;
    return url;
}

}  // namespace quotes::news
