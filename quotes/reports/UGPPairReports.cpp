/*
 * Builds two variants of the quote list: one grid that shows several sectors as numbered groups,
 * and a pair of lists that hold related A and H codes row against row. For groups,
 * SetSectorAndReport stores the names and picks a column definition; FillReportRows then splits
 * the names and appends the rows of each sector in turn. In the pair, each report keeps the
 * other's handle, and the one with a sort column leads: its SetFramSectorElement rebuilds the
 * partner's rows in its own order. Selection and scrolling are copied by row index, so they rely
 * on both lists staying aligned.
 */
#include "quotes/reports/UGPPairReports.h"

#include "core/contracts/ISession.h"
#include "platform/text/Text.h"
#include "quotedata/reports/uZrLoadReport.h"
#include "widgets/frame/ContainerObject.h"
#include "widgets/frame/FrameGlobals.h"
#include "widgets/pageframe/GraphicsFrameEx.h"
#include "widgets/report/GPScrollBar.h"
#include "widgets/uColorMgrEx.h"

namespace quotes::reports {

using platform::text::asciiUpper;
using ::widgets::PGridColumn;
using ::widgets::PGridItem;
using ::widgets::TColSortType;

// Cuts the text at commas and line ends; a name in single or double quotes may itself hold a
// comma. For example, "a,b", c in double quotes as shown gives the two names a,b and c. Leading
// spaces are skipped, but trailing spaces of an unquoted name stay part of it. Empty pieces are
// dropped, so a result's index counts only the non-empty names.
std::vector<std::string> SplitSectorNames(const std::string& AText) {
    std::vector<std::string> out;
    std::size_t i = 0;
    const std::size_t n = AText.size();
    while (i < n) {
        while (i < n && AText[i] == ' ')
            ++i;
        std::string piece;
        if (i < n && (AText[i] == '"' || AText[i] == '\'')) {
            const char quote = AText[i++];
            // Without a closing quote, the rest of the text becomes the name and the loop ends.
            const std::size_t end = AText.find(quote, i);
            piece = AText.substr(i, end == std::string::npos ? std::string::npos : end - i);
            i = end == std::string::npos ? n : end + 1;
            // Whatever stands between the closing quote and the next separator is ignored.
            while (i < n && AText[i] != ',' && AText[i] != '\r' && AText[i] != '\n')
                ++i;
        } else {
            const std::size_t end = AText.find_first_of(",\r\n", i);
            piece = AText.substr(i, end == std::string::npos ? std::string::npos : end - i);
            i = end == std::string::npos ? n : end;
        }
        if (!piece.empty())
            out.push_back(piece);
        if (i < n)
            ++i;  // the separator
    }
    return out;
}

// ---- the grouped report ----

TGPSubTitleDynamicReport::TGPSubTitleDynamicReport() = default;

// The early return leaves an existing grid and its settings as they are.
void TGPSubTitleDynamicReport::CreateReportControl() {
    if (m_ctlReport)
        return;
    TGPDynamicReport::CreateReportControl();
    // Groups keep their order: a header click sorts nothing.
    m_ctlReport->SortHeader = false;
}

// Takes one sector name or a comma-separated list of them, with the titles in the same order. Only
// the column definition is chosen here; the names are split when FillReportRows runs.
void TGPSubTitleDynamicReport::SetSectorAndReport(const std::string& ASectorName, const std::string& AReportConfig,
                                                  const std::string& ASubTitle) {
    Thread().check();
    FSectorName = ASectorName;
    FSubTitleName = ASubTitle;
    // With this flag off, ListName answers with the sector name instead of the fixed list's rank
    // name.
    m_bFixStockList = false;
    ::widgets::TGraphicsFrameEx* frame = FrameEx();
    quotedata::reports::TzrLoadReport* loader = Loader();
    ZrPtr<IZrSector> sector = frame ? frame->GetSectorByName(ASectorName) : nullptr;
    // A list of names is no sector itself, so a failed lookup is accepted when the text holds a
    // comma. Any other unknown name drops the definitions.
    if (!loader || (!sector && ASectorName.find(',') == std::string::npos)) {
        DropDefinitions();
        return;
    }
    // An explicit configuration wins; otherwise the sector's type forms the key, so type 3 gives
    // SECTOR_3. A list without a configuration has neither, and an empty file name is passed on.
    std::string key;
    if (!AReportConfig.empty())
        key = asciiUpper(AReportConfig);
    else if (sector)
        key = "SECTOR_" + std::to_string(sector->GetSectorType());
    LoadDefinitionFile(key.empty() ? std::string() : loader->GetConfigFileName(key));
}

// Appends one security's row. The caller must have checked that SecurityOf finds the code, since
// the result is used here unchecked, and that the definitions and the grid exist. AGroupNumber
// starts at 1 in each group.
void TGPSubTitleDynamicReport::FillMemberRow(const std::string& ACode, int AGroupNumber) {
    ::widgets::PGridRow row = m_ctlReport->AppendItem();
    if (!row)
        return;
    ZrPtr<IZrSecurity> sec = SecurityOf(ACode);
    for (std::size_t c = 0; c < FReportInfo->FieldInfos.size(); ++c) {
        ::widgets::tagGridItem* cell = row->vctItem.GetItemPtr(static_cast<int>(c));
        if (!cell)
            continue;
        const auto& f = *FReportInfo->FieldInfos[c];
        cell->dwTextAlign = f.Align | 4;
        cell->lParam = 0;
        cell->wParam = 0;
        // A field's mapped name decides its content; its own name serves when no mapping is given.
        const std::string map = asciiUpper(f.MapName.empty() ? f.Name : f.MapName);
        if (map == "SERIALID") {
            cell->strText = cell->strData = std::to_string(AGroupNumber);
            cell->bOwnerDraw = false;
            cell->crText = m_ColorMgr ? m_ColorMgr->GetColor("REPORTHEADERTEXT") : 0;
        } else if (map == "STOCKCODE") {
            // The cell shows the stock code but carries the full Zelm code as its data, so the two
            // must not be swapped.
            cell->strText = sec->GetStockCode();
            cell->strData = sec->GetZelmCode();
            cell->crText = m_ColorMgr ? m_ColorMgr->GetColor("TEXT") : 0;
        } else if (map == "STOCKNAME") {
            cell->strText = cell->strData = sec->GetStockName();
            cell->crText = m_ColorMgr ? m_ColorMgr->GetColor("REPORTSTOCKNAME") : 0;
        } else if (map == "ENGLISHNAME") {
            std::optional<std::string> en;
            if (Services().EnglishName)
                en = Services().EnglishName(asciiUpper(sec->GetZelmCode()));
            cell->strText = cell->strData = en.value_or(std::string());
        } else if (map == "ORVANE") {
            if (m_iDataServer)
                m_iDataServer->FillItemData(ACode, AGroupNumber - 1, f, *cell);
        } else {
            // Other columns start blank, waiting for data. A non-zero style here also makes
            // OwnerDrawItem hand the cell to the base class.
            cell->dwTextStyle = TextStyleCode(f.TextStyle);
            cell->bOwnerDraw = false;
            cell->strText.clear();
            cell->crText = m_ColorMgr ? m_ColorMgr->GetColor("TEXT") : 0;
        }
    }
}

// Appends each group's rows in the order of the names, then applies or marks the configured sort
// column. It does nothing until both the definitions and the grid exist.
void TGPSubTitleDynamicReport::FillReportRows() {
    if (!FReportInfo || !m_ctlReport)
        return;
    const std::vector<std::string> names = SplitSectorNames(FSectorName);
    const std::vector<std::string> titles = SplitSectorNames(FSubTitleName);
    ::widgets::TGraphicsFrameEx* frame = FrameEx();
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Title rows appear only for definitions loaded from a file. Titles match names by index,
        // and a group beyond the last title gets an empty one.
        if (FLoadFromFile) {
            ::widgets::PGridRow row = m_ctlReport->AppendItem();
            if (row) {
                row->bSubTitle = true;
                if (::widgets::tagGridItem* first = row->vctItem.GetItemPtr(0)) {
                    first->strText = i < titles.size() ? titles[i] : std::string();
                    first->dwTextAlign = 4;
                    first->lParam = 0;
                    // The scheme's sub-title colours (there are no others:
                    // unknown keys read black, on the black rows).
                    first->crText = m_ColorMgr ? m_ColorMgr->GetColor("GLOBALVIEWSUBTEXT") : 0;
                    first->crBkgnd = m_ColorMgr ? m_ColorMgr->GetColor("GLOBALVIEWSUB") : 0;
                }
            }
        }
        std::vector<std::string> members;
        // The frame's sector comes first; the market lists read with the definitions serve only
        // when the frame knows no such sector. Their keys are looked up in upper case. A name
        // found in neither place leaves the group without members.
        if (ZrPtr<IZrSector> sector = frame ? frame->GetSectorByName(names[i]) : nullptr) {
            members = sector->GetElementAll();
        } else if (FLoadFromFile && m_Markets) {
            auto market = m_Markets->find(asciiUpper(FMarketName));
            if (market != m_Markets->end()) {
                auto list = market->second.find(asciiUpper(names[i]));
                if (list != market->second.end())
                    members = list->second;
            }
        }
        // Numbering restarts with each group: groups of three and two members read 1, 2, 3 and 1,
        // 2.
        int number = 1;
        for (const std::string& code : members) {
            // A code without a security is skipped and uses up no number.
            if (!SecurityOf(code))
                continue;
            FillMemberRow(code, number++);
        }
    }
    const int sortCol = FindColumnByName(FReportInfo->SortcolName, FReportInfo.get());
    if (sortCol < 0) {
        m_ctlReport->SetLastSortCol(-1);
    } else {
        const std::string name = asciiUpper(FReportInfo->FieldInfos[sortCol]->Name);
        const bool asc = FReportInfo->Sorttype == hqcalc::sdAsc;
        // These columns are filled from the securities themselves, so the grid can sort them at
        // once. Another column has no values yet and is only marked as the sort column, with its
        // direction.
        if (name == "SERIALID" || name == "STOCKCODE" || name == "STOCKNAME" || name == "ENGLISHNAME") {
            if (FReportInfo->Sorttype != hqcalc::sdNone)
                m_ctlReport->SortCol(static_cast<std::uint32_t>(sortCol), asc);
            SetFramSectorElement(true);
        } else {
            m_ctlReport->SetLastSortCol(sortCol);
            m_ctlReport->SetColSortType(asc ? TColSortType::CsAsc : TColSortType::CsDesc);
        }
    }
    // The visible rows are requested directly, and the timer is disabled afterwards so that it is
    // off when the fill ends, even if the request enabled it.
    RequestVisibleData();
    m_timer->SetEnabled(false);
}

void TGPSubTitleDynamicReport::OwnerDrawItem(gfx::Canvas& dc, gfx::Rect& rcItem, PGridColumn pcol, int nColOrder,
                                             int nRow, PGridItem pItem) {
    if (!pItem || !m_ctlReport)
        return;
    // Cells with a text style are drawn by the base class; the code below handles plain cells such
    // as the group number.
    if (pItem->dwTextStyle != 0) {
        TGPDynamicReport::OwnerDrawItem(dc, rcItem, pcol, nColOrder, nRow, pItem);
        return;
    }
    // The selected row's colour wins, then the cell's own background, then the alternating
    // colours: row 3 takes the highlight colour, row 4 the default. A cell background of 0 counts
    // as not set.
    const gfx::Color back = nRow == m_ctlReport->CurSel() ? m_ctlReport->m_crSelColor
                            : pItem->crBkgnd              ? pItem->crBkgnd
                            : (nRow % 2)                  ? m_ctlReport->m_crDefHightItemBkgnd
                                                          : m_ctlReport->m_crDefItemBkgnd;
    dc.fillRect(rcItem, gfx::Brush::solid(back));
    gfx::ScopedFont font(dc, m_ctlReport->DefItemFont);
    dc.setBkMode(gfx::BkMode::Transparent);
    dc.setTextColor(m_ColorMgr ? m_ColorMgr->GetColor("REPORTHEADERTEXT") : 0);
    // The cell's own text: the number within the group.
    ::widgets::DrawAlignedText(dc, pItem->strText, rcItem, pItem->dwTextAlign ? pItem->dwTextAlign : 4, false);
}

// ---- the A/H pair ----

TGPAHDynamicReport* TGPAHDynamicReport::Partner() const {
    // The partner is looked up by handle on each use rather than kept as a pointer. Callers must
    // expect null, both before the pair is linked and when the handle leads to no report of this
    // type.
    if (!m_OtherAHReport)
        return nullptr;
    return dynamic_cast<TGPAHDynamicReport*>(::widgets::FrameGlobals().Handles.Find(m_OtherAHReport));
}

// A last sort column of -1 means unsorted. This test decides which report of the pair leads,
// because the leader resets its partner's column to -1.
bool TGPAHDynamicReport::Sorted() const { return m_ctlReport && m_ctlReport->LastSortCol() >= 0; }

// Links this report to a sibling of its own type in the same container. Only this side's handle is
// set; the sibling finds its partner when its own OnGlyphChange runs.
void TGPAHDynamicReport::OnGlyphChange() {
    Thread().check();
    TGPDynamicReport::OnGlyphChange();
    // Cleared first, so that a report without a parent or a matching sibling does not keep an old
    // link.
    m_OtherAHReport = 0;
    auto* parent = dynamic_cast<::widgets::TContainerObject*>(Parent());
    if (!parent)
        return;
    for (::widgets::TGraphicsObject* child : parent->Children()) {
        auto* w = dynamic_cast<TGPAHDynamicReport*>(child);
        if (w && w != this && w->GetWidgetType() == kWidgetTypeDynamicReport)
            m_OtherAHReport = w->Handle();
    }
}

void TGPAHDynamicReport::OnInitialize() {
    Thread().check();
    TGPDynamicReport::OnInitialize();
    FixStockRankName = FIsAStockReport ? "行情数据#AH比价#A股专用板块" : "行情数据#AH比价#H股专用板块";
    // The bar's events go through this class's OnVScroll, which passes them on to the partner as
    // well. The handler captures this, so the bar must not fire after the report is gone.
    if (m_sbrVert)
        m_sbrVert->ScrollEvent = [this](::widgets::TGPVirtualControl* s, ::widgets::eScrollEventType t, int pos) {
            OnVScroll(s, t, pos);
        };
}

void TGPAHDynamicReport::OnInitializeShow() {
    TGPDynamicReport::OnInitializeShow();
    // A list that is already fixed is kept; the partner may have set it through
    // SetFramSectorElement before this report was shown.
    if (m_bFixStockList || !Services().AHCodeList)
        return;
    SetStockListAndReport(Services().AHCodeList(FIsAStockReport ? "A" : "H"), "AHCONTRAST");
    RefreshReport(FIsAStockReport ? "ASTOCK" : "HSTOCK");
    if (!FIsAStockReport && m_ctlReport)
        m_ctlReport->SetCurSel(0);
}

void TGPAHDynamicReport::RefreshReport(const std::string& AReportName) {
    Thread().check();
    TGPDynamicReport::RefreshReport(AReportName);
    // The flag is set by a sorted partner that found no definitions here and put off its copy.
    // After the refresh, the partner is asked to try again. The flag is cleared before the call
    // because the partner sets it anew if definitions are still missing.
    if (m_bRefreshFixStockList) {
        m_bRefreshFixStockList = false;
        if (TGPAHDynamicReport* partner = Partner())
            partner->SetFramSectorElement(true);
    }
}

void TGPAHDynamicReport::RepositionControl() {
    if (!m_ctlReport)
        return;
    m_ctlReport->LockUpdate();
    const gfx::Rect rc = GetControlRect();
    const int w = rc.width(), h = rc.height();
    // The A list's bar gets no width, so the H list's bar serves both. With a width of 400, the A
    // bar runs from 400 to 400 and the H bar from 388 to 399.
    if (FIsAStockReport)
        m_sbrVert->SetRect({w, 1, w, h - 1});
    else
        m_sbrVert->SetRect({w - 12, 1, w - 1, h - 1});
    // With auto-fitted columns the horizontal bar likewise gets no height.
    m_sbrHorz->SetRect(IsColumnAutoFit ? gfx::Rect{0, h - 1, w - 12, h - 1} : gfx::Rect{0, h - 12, w - 12, h - 1});
    RepositionReport();
    m_ctlReport->UnlockUpdate(false);
}

void TGPAHDynamicReport::OnEndSelChange() {
    TGPDynamicReport::OnEndSelChange();
    TGPAHDynamicReport* partner = Partner();
    if (!partner || !partner->m_ctlReport || !m_ctlReport || m_ctlReport->CurSel() < 0)
        return;
    // Setting the selection only when it differs stops the two reports from answering each other
    // endlessly.
    if (partner->m_ctlReport->CurSel() != m_ctlReport->CurSel())
        partner->m_ctlReport->SetCurSel(m_ctlReport->CurSel());
}

void TGPAHDynamicReport::OwnerDrawHeaderItem(gfx::Canvas& dc, gfx::Rect& rcItem, ::widgets::tagGridColumn& col) {
    DrawHeaderCell(dc, rcItem, col, {col.dwID == 0, 2});
}

void TGPAHDynamicReport::OnVScroll(::widgets::TGPVirtualControl* Sender, ::widgets::eScrollEventType EventType,
                                   int nPos) {
    using E = ::widgets::eScrollEventType;
    // These event types concern this list's own bar and are not passed to the partner.
    if (EventType == E::seNone || EventType == E::seNoNeedScroll || EventType == E::seNeedScroll) {
        if (m_ctlReport)
            m_ctlReport->OnVScroll(Sender, EventType, nPos);
        return;
    }
    if (TGPAHDynamicReport* partner = Partner(); partner && partner->m_ctlReport) {
        // The partner's bar is moved before its grid scrolls. The call goes to the partner's grid,
        // not to its report's OnVScroll, which would send the event back here.
        partner->m_sbrVert->SetPos(m_sbrVert->Pos());
        partner->m_ctlReport->OnVScroll(partner->m_sbrVert, EventType, nPos);
        // The bar in view belongs to the H list, so it is recalculated when the A list scrolls.
        if (FIsAStockReport)
            partner->m_ctlReport->RecalcScrollBar();
    }
    if (m_ctlReport)
        m_ctlReport->OnVScroll(Sender, EventType, nPos);
}

void TGPAHDynamicReport::SelFramCurCode(const std::string& AUserZelmCode) {
    // Only the sorted report passes the code on; the list that follows it stays silent.
    if (Sorted())
        TGPDynamicReport::SelFramCurCode(AUserZelmCode);
}

// Copies this list's order to the partner: row r there receives the code related to row r here. An
// unsorted report does nothing, so the follower never overwrites the leader.
void TGPAHDynamicReport::SetFramSectorElement(bool AShouldSetFramElement) {
    Thread().check();
    if (!Sorted())
        return;
    TGPAHDynamicReport* partner = Partner();
    // Without definitions the partner cannot build rows. The copy, and the base call below, wait
    // until its RefreshReport calls back.
    if (partner && !partner->FReportInfo) {
        partner->m_bRefreshFixStockList = true;
        return;
    }
    if (partner && partner->m_ctlReport) {
        // The partner gives up its own sort before it is refilled, so that it counts as unsorted
        // and keeps the order given to it.
        partner->FReportInfo->SortcolName.clear();
        partner->m_ctlReport->SetLastSortCol(-1);
        std::vector<std::string> codes;
        // Every row adds an entry, an empty one if no relation service is set, so that the indexes
        // of the two lists stay equal.
        for (int r = 0; r < m_ctlReport->Count(); ++r)
            codes.push_back(Services().AHRelateCode ? Services().AHRelateCode(RowCode(r)) : std::string());
        partner->m_bFixStockList = true;
        partner->m_lstFixStockList = std::move(codes);
        partner->m_ctlReport->LockUpdate();
        partner->m_ctlReport->Clear();
        partner->FillReportRows();
        partner->m_ctlReport->SetCurSel(m_ctlReport->CurSel());
        // The selection is read back from the partner, so both lists end on the same row even if
        // the partner did not take the requested one.
        m_ctlReport->SetCurSel(partner->m_ctlReport->CurSel());
        partner->m_ctlReport->ScrollToView();
        partner->m_ctlReport->UnlockUpdate(true);
        partner->m_ctlReport->Refresh();
    }
    TGPDynamicReport::SetFramSectorElement(AShouldSetFramElement);
}

}  // namespace quotes::reports
