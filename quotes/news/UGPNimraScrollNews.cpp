/*
 * Keeps a merged list of news items and shows it as rows of a report control with a scroll bar
 * beside it. Deliveries arrive in OnDateUpdate, which merges them into m_lsNews and rebuilds the
 * rows, so row n of the report stands for m_lsNews[n] and OpenNews can index the list by row.
 * RepositionReport works out how many rows fit, and the next merge is given that number. Row
 * height and the outer column widths follow m_FontChangeRate, which the Ctrl wheel changes. The
 * report exists only after OnInitialize; until then the methods store their state and skip the
 * drawing part.
 */
#include "quotes/news/UGPNimraScrollNews.h"

#include <chrono>
#include <cstdio>

#include "core/base/ZrTrace.h"
#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/contracts/IPagr.h"
#include "core/contracts/ISession.h"
#include "core/datetime/ServerClock.h"
#include "core/format/ZrFormat.h"
#include "platform/text/Text.h"
#include "quotes/news/NewsWidgetServices.h"
#include "quotes/news/NimraScrollNewsModel.h"
#include "widgets/report/GPScrollBar.h"
#include "widgets/report/UGPReport.h"
#include "widgets/uColorMgrEx.h"

namespace quotes::news {

using ::widgets::PGridColumn;
using ::widgets::PGridItem;
using ::widgets::TGPReportControl;
using ::widgets::TGPVertScrollBar;

namespace {

constexpr int kScrollBarWidth = 16;
// Today in the servers' clock (UTC+8) as " yyyy-mm-dd".
std::string TodayDateStr() {
    const std::chrono::year_month_day ymd = core::ServerToday();
    char text[40];
    // The time is filled with zeros because FormatNewsTime is handed a full date and time; only
    // the date is left in the result, so 5 March 2024 becomes " 2024-03-05".
    std::snprintf(text, sizeof text, "%04d-%02u-%02u 00-00-00", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    return FormatNewsTime(text, true);
}

}  // namespace

// The day is read once, at construction, and NewsDateCell gets this text for each row;
// SetCurDateStr replaces it.
TGPNimraScrollNews::TGPNimraScrollNews() : FCurDateStr(TodayDateStr()) {}

TGPNimraScrollNews::~TGPNimraScrollNews() {
    if (m_ctlReport) {
        m_ctlReport->LockUpdate();
        m_ctlReport->Clear();
    }
}

// A missing colour manager or an unknown key gives colour 0, so callers need no check of their
// own.
std::uint32_t TGPNimraScrollNews::SchemeColor(const char* AKey) const {
    const gfx::Color* slot = m_ColorMgr ? m_ColorMgr->colorSlot(AKey) : nullptr;
    return slot ? *slot : 0;
}

void TGPNimraScrollNews::SetItemFontHeightDef(std::int32_t v) {
    Thread().check();
    FItemFontHeightDef = v;
    CreateItemFont(v);
}

std::string TGPNimraScrollNews::FontChangeRateText() const { return core::format::FloatToStr(m_FontChangeRate); }

void TGPNimraScrollNews::SetFontChangeRateText(const std::string& v) {
    Thread().check();
    // Unreadable text counts as 0, and a rate of zero or below falls back to 1.0: "1.5" gives 1.5,
    // while "abc", "0" and "-2" all give 1.0. The scaled sizes are therefore never worked out from
    // a zero or negative rate set here.
    const double rate = platform::text::parseDecimal(v).value_or(0);
    ApplyFontChangeRate(rate > 0 ? rate : 1.0);
}

void TGPNimraScrollNews::CreateItemFont(std::int32_t AHeight) {
    const std::uint8_t styles[] = {m_fsFontStyle};
    m_fntItem = GetFont("NimraScrollNewsItem", m_strFontName, AHeight, 0, styles);
}

// May run more than once: the report and the scroll bar are created only if absent, while the
// columns are reset and inserted again each time. The font is made before the report because
// DefItemFont takes a copy of it.
void TGPNimraScrollNews::OnInitialize() {
    Thread().check();
    TNimraHQBaseWidget::OnInitialize();
    CreateItemFont(ScaleSize(FItemFontHeightDef, m_FontChangeRate));
    m_nItemHeight = ScaleSize(FItemHeightDef, m_FontChangeRate);
    if (!m_ctlReport) {
        m_ctlReport = new TGPReportControl(this);
        m_ctlReport->ShowGridVertLine = false;
        m_ctlReport->ShowGridHorzLine = false;
        m_ctlReport->ShowCurSel = true;
        if (m_fntItem)
            m_ctlReport->DefItemFont = *m_fntItem;
        m_ctlReport->SetItemHeight(m_nItemHeight);
        m_ctlReport->ItemTopFix = 5;
        m_ctlReport->OnDblClkItemEvent = [this](int, int nRow, PGridItem) {
            if (nRow >= 0)
                OpenNews(nRow);
        };
    }
    if (!m_sbrVert) {
        m_sbrVert = new TGPVertScrollBar(this);
        const gfx::Rect r = GetControlRect();
        m_sbrVert->SetRect({r.width() - kScrollBarWidth, 1, r.width(), r.height() - 1});
    }
    m_ctlReport->AssociateVScroll(m_sbrVert);
    m_ctlReport->LockUpdate();
    m_ctlReport->SetShowHeader(FShowHead);
    m_ctlReport->Reset();
    // These widths are only starting values. RepositionReport looks the columns up by the IDs 0, 1
    // and 2 and replaces them, so the IDs here must stay in step with that method.
    m_ctlReport->InsertColumn(0, 0, "日期", 0, 70, 0, "", false, {}, false, false, false);
    m_ctlReport->InsertColumn(1, 1, "标题", 0, 500, 0, "", false, {}, false, false, false);
    m_ctlReport->InsertColumn(2, 2, "来源", 0, 50, 0, "", false, {}, false, false, false);
    m_ctlReport->UnlockUpdate(true);
    m_curPos = -1;
}

void TGPNimraScrollNews::OnFirstShow() {
    Thread().check();
    RepositionReport();
    TNimraHQBaseWidget::OnFirstShow();
}

// Fits the report beside the scroll bar and shares its width among the columns. A widget 600 wide
// gives right = 600 - 1 - 16 = 583 and a report 582 wide; with outer columns of 70 and 50 the
// title gets 462.
void TGPNimraScrollNews::RepositionReport() {
    if (!m_ctlReport)
        return;
    const gfx::Rect r = GetControlRect();
    const int right = r.width() - 1 - (m_sbrVert ? kScrollBarWidth : 0);
    // The lower limits 1 and 2 match the left and top edges, so a tiny widget gives an empty
    // rectangle and not an inverted one.
    m_ctlReport->SetRect({1, 2, std::max(1, right), std::max(2, r.height() - 1)});
    const int width = m_ctlReport->ControlRect().width();
    const int date = ScaleSize(70, m_FontChangeRate), kind = ScaleSize(50, m_FontChangeRate);
    if (PGridColumn c = m_ctlReport->GetColByID(0))
        c->nWidth = date;
    if (PGridColumn c = m_ctlReport->GetColByID(2))
        c->nWidth = kind;
    if (PGridColumn c = m_ctlReport->GetColByID(1))
        c->nWidth = std::max(0, width - date - kind);
    m_ctlReport->RecalcColumnsLeft();
    const int rows = m_ctlReport->ControlRect().height() - m_ctlReport->GetColumnHeight();
    // Whole rows only: 297 pixels at 21 a row give 14. The test on the item height avoids a
    // division by zero.
    FnCount = m_ctlReport->ItemHeight() > 0 ? std::max(0, rows) / m_ctlReport->ItemHeight() : 0;
}

void TGPNimraScrollNews::OnSizeChange() {
    TNimraHQBaseWidget::OnSizeChange();
    if (m_sbrVert) {
        const gfx::Rect r = GetControlRect();
        m_sbrVert->SetRect({r.width() - kScrollBarWidth, 1, r.width(), r.height() - 1});
    }
    // The report is placed before RecalcScrollBar, as the scroll range depends on its new height.
    RepositionReport();
    if (m_ctlReport)
        m_ctlReport->RecalcScrollBar();
}

void TGPNimraScrollNews::OnDateUpdate(const TGPScrollNewsList& ADataList, const std::string&) {
    // The merge comes first because RebuildRows reads m_lsNews and AddNewsRow compares each ID
    // with FLatestIndex to choose the highlight.
    MergeNewsDelivery(m_lsNews, ADataList, FnCount, FLatestIndex);
    RebuildRows();
    if (m_ctlReport)
        m_ctlReport->SetCurSelNoRefresh(0);
    SetHasPaintedBkgnd(false);
    Invalidate(true);
}

void TGPNimraScrollNews::RebuildRows() {
    Thread().check();
    if (!m_ctlReport)
        return;
    m_ctlReport->LockUpdate();
    m_ctlReport->Clear();
    for (const TGPScrollNewsItem& item : m_lsNews)
        AddNewsRow(item);
    m_ctlReport->UnlockUpdate(false);
}

// Needs an existing report, which RebuildRows has checked. Rows must be added in the order of
// m_lsNews, or OpenNews would open another item than the one shown.
void TGPNimraScrollNews::AddNewsRow(const TGPScrollNewsItem& AItem) {
    Thread().check();
    const std::uint32_t colour = SchemeColor(AItem.ID == FLatestIndex ? "HQC_SCROLLNEWHIGHT" : "HQC_SCROLLNEW");
    m_ctlReport->AppendItem();
    const int row = m_ctlReport->Count() - 1;
    const std::string cells[] = {NewsDateCell(AItem, FCurDateStr), AItem.Title, " " + AItem.Column + " "};
    for (int c = 0; c < 3; ++c)
        if (PGridItem cell = m_ctlReport->GetItem(row, c)) {
            cell->strText = cells[c];
            cell->crText = colour;
            cell->dwTextStyle = 0;
        }
}

std::optional<std::string> TGPNimraScrollNews::OpenNews(int ARow) {
    Thread().check();
    if (ARow < 0 || ARow >= static_cast<int>(m_lsNews.size()))
        return std::nullopt;
    // Each link of this chain may be null. Without a user the address is built with an empty user
    // type, so the page can still open.
    ZrPtr<IZrContext> context = AppContext();
    ZrPtr<IZrCache> cache = context ? context->GetCache() : nullptr;
    ZrPtr<IPlovanUser> user = cache ? zrQuery<IPlovanUser>(cache->GetObject("IPlovanUser")) : nullptr;
    const std::optional<std::string> address =
        NewsPageAddress(m_lsNews[static_cast<std::size_t>(ARow)].URL, user ? user->GetLoginUserType() : "");
    if (!address) {
        core::ZrTrace("news page not opened (not a web address): " + m_lsNews[static_cast<std::size_t>(ARow)].URL);
        return std::nullopt;
    }
    if (!OpenNewsItemPage(*address))
        return std::nullopt;
    return address;
}

bool TGPNimraScrollNews::OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) {
    TNimraHQBaseWidget::OnKeyDown(CharCode, KeyData);
    if (!m_ctlReport)
        return false;
    // The return value stays false even when the key opened a page.
    NewsListKey(*m_ctlReport, CharCode, [this](int row) { OpenNews(row); });
    return false;
}

bool TGPNimraScrollNews::OnMouseWheel(bool bUp) {
    if (!Focused())
        return false;
    // CtrlKeyState may be unset; the wheel then goes to the base as it does without Ctrl.
    if (CtrlKeyState && CtrlKeyState()) {
        ApplyFontChangeRate(NextFontChangeRate(m_FontChangeRate, FItemFontHeightDef, !bUp));
        return true;
    }
    return TNimraHQBaseWidget::OnMouseWheel(bUp);
}

// Before OnInitialize only the rate, font and height are stored, and OnInitialize works from the
// same rate. Later the report takes the new sizes first and OnSizeChange then lays out the columns
// and recounts the rows that fit.
void TGPNimraScrollNews::ApplyFontChangeRate(double ARate) {
    Thread().check();
    if (ARate == m_FontChangeRate)
        return;
    m_FontChangeRate = ARate;
    CreateItemFont(ScaleSize(FItemFontHeightDef, m_FontChangeRate));
    m_nItemHeight = ScaleSize(FItemHeightDef, m_FontChangeRate);
    if (m_ctlReport) {
        if (m_fntItem)
            m_ctlReport->DefItemFont = *m_fntItem;
        m_ctlReport->SetItemHeight(m_nItemHeight);
        OnSizeChange();
    }
}

void TGPNimraScrollNews::SetNewsSector(const std::string& Value) {
    Thread().check();
    // The old sector's items and its latest ID go before the base learns of the new sector, so
    // nothing delivered from then on is merged with them.
    m_lsNews.clear();
    FLatestIndex = 0;
    if (m_ctlReport) {
        m_ctlReport->LockUpdate();
        m_ctlReport->Clear();
        m_ctlReport->UnlockUpdate(false);
        SetHasPaintedBkgnd(false);
        Invalidate(true);
    }
    TNimraHQBaseWidget::SetNewsSector(Value);
}

}  // namespace quotes::news
