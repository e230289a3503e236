/*
 * Fills, sorts and draws two grid reports, one from static-data tables and one from rating maps,
 * and adds large-screen variants of these and other reports. OnInitialize obtains the managers;
 * FillReportRows then gathers the data, has a pure build step turn each security into cells,
 * copies them to the grid and sorts last. A later click depends on what the fill left in the cell:
 * the static report reads a hint number from lParam, the rating report reads the hint text from
 * strData. Open hints are closed when the view scrolls, resizes, hides or takes a mouse press.
 */
#include "quotes/filedata/StaticReports.h"

#include <algorithm>

#include "core/contracts/ISession.h"
#include "core/rtti/PublishedClass.h"
#include "platform/http/Http.h"
#include "platform/text/Text.h"
#include "quotes/filedata/F11ListModel.h"
#include "quotes/filedata/FileDataServices.h"
#include "quotes/filedata/QEDataTable.h"
#include "quotes/filedata/StaticDataManager.h"
#include "widgets/UGdiMgr.h"
#include "widgets/frame/WidgetRegistry.h"
#include "widgets/pageframe/GraphicsFrameEx.h"
#include "widgets/report/UGPReport.h"
#include "widgets/reporttabs/ReportTabContainers.h"
#include "widgets/uColorMgrEx.h"

namespace quotes::filedata {

using ::widgets::PGridColumn;
using ::widgets::PGridItem;
namespace reports_data = quotedata::reports;

namespace {

// The information web server's alias in the session's server list.
constexpr const char* kInfoServerAlias = "infoserver";
// Fixed size of the rating report's text hint; the static report takes its sizes from the field
// definition instead.
constexpr int kRatingHintWidth = 220;
constexpr int kRatingHintHeight = 100;
// Font scale of the large-screen reports (the sector report's is larger).
constexpr double kTVFontScale = 1.7;
constexpr double kTVSectorFontScale = 2.21;

std::uint32_t SchemeOf(const ::widgets::TColorMgrEx* AMgr, const char* AKey) {
    // A missing manager or an unknown key gives 0, so the drawing code can ask for a colour
    // without testing first.
    const gfx::Color* slot = AMgr ? AMgr->colorSlot(AKey) : nullptr;
    return slot ? *slot : 0;
}

std::string Upper(const std::string& s) { return platform::text::asciiUpper(s); }

// The owner-drawn link look shared by both reports: background by row,
// text in the link colour with the underlined font, grid lines when on.
void DrawLinkCell(reports::TGPBaseReport& AReport, gfx::Canvas& dc, const gfx::Rect& rcItem, int nRow, PGridItem pItem,
                  std::uint32_t AColour, int AFont) {
    auto* grid = AReport.Grid();
    // The first match wins: the selected row, then the cell's own colour, then alternating rows,
    // with row 0 taking the default. A crBkgnd of 0 counts as not set.
    const gfx::Color back = nRow == grid->CurSel() ? grid->m_crSelColor
                            : pItem->crBkgnd       ? pItem->crBkgnd
                            : (nRow % 2)           ? grid->m_crDefHightItemBkgnd
                                                   : grid->m_crDefItemBkgnd;
    dc.fillSolid(rcItem, back);
    if (const gfx::Font* f = ::widgets::TGdiMgr::GetInstance().GetFont(AFont))
        dc.setFont(*f);
    dc.setTextColor(AColour);
    // The cell is already filled, so the text must not paint a background of its own.
    dc.setBkMode(gfx::BkMode::Transparent);
    // The right and bottom edges are kept free for the grid lines. In a cell from 0,0 to 100,20
    // with ItemTopFix 0, the text box runs from 1,0 to 99,19 and the lines are drawn at x 99 and y
    // 19.
    gfx::Rect text{rcItem.left + 1, rcItem.top + grid->ItemTopFix, rcItem.right - 1, rcItem.bottom - 1};
    // Only the low three bits are taken as alignment. If they are all 0, the text is placed at the
    // box's top left corner without drawText.
    const std::uint32_t align = pItem->dwTextAlign & 7;
    if (align)
        dc.drawText(pItem->strText, text, align | gfx::DT_SINGLELINE | gfx::DT_NOPREFIX);
    else
        dc.textOut(text.left, text.top, pItem->strText);
    // The lines come last so that the fill cannot cover them, and the pen is made only when at
    // least one kind of line is on.
    if (AReport.ShowGridHorzLine || AReport.ShowGridVertLine) {
        gfx::ScopedPen pen(dc, gfx::Pen::solid(SchemeOf(AReport.ColorMgr(), "HQC_REPORTVERTLINE")));
        if (AReport.ShowGridHorzLine) {
            dc.moveTo({rcItem.left, rcItem.bottom - 1});
            dc.lineTo({rcItem.right, rcItem.bottom - 1});
        }
        if (AReport.ShowGridVertLine) {
            dc.moveTo({rcItem.right - 1, rcItem.top});
            dc.lineTo({rcItem.right - 1, rcItem.bottom});
        }
    }
}

void SortByDefinition(reports::TGPBaseReport& AReport) {
    const auto* info = AReport.ReportInfo();
    auto* grid = AReport.Grid();
    if (!info || !grid)
        return;
    const int col = info->SortcolName.empty() ? -1 : reports::TGPBaseReport::FindColumnByName(info->SortcolName, info);
    // This is set even when it is -1, so a sort column left from an earlier definition does not
    // linger.
    grid->SetLastSortCol(col);
    // Without a sort column or direction the rows keep the order of the stock list.
    if (col < 0 || info->Sorttype == hqcalc::sdNone)
        return;
    grid->SortCol(static_cast<std::uint32_t>(col), info->Sorttype == hqcalc::sdAsc);
}

}  // namespace

// ---- pure steps ----

void BindStaticColumns(const std::vector<std::shared_ptr<TZrReportFieldInfo>>& AFields, const TQEDataTable* ATable) {
    // Without a table each MapId keeps its earlier value. The rows are null as well in that case,
    // so bound fields show a dash.
    if (!ATable)
        return;
    // The position is written into the shared field definition, so it must be bound again for each
    // table: SPJ is at 2 in SA11.XML but at 1 in SA25_A.XML. A name the table lacks gets -1, which
    // sends BuildStaticRow to its built-in names.
    for (const auto& f : AFields)
        f->MapId = ATable->Columns().GetColIDByName(Upper(f->MapName));
}

std::string StaticHintUrl(const std::string& AInfoServer, const TZrReportFieldInfo& AField,
                          const std::string& AZelmCode) {
    std::string url = AInfoServer;
    // Two passes put the page before the parameters, whatever their order in the list. For page P,
    // a code parameter c and a fixed parameter t with value 5, the code X gives the server
    // followed by P?&c=X&t=5; each parameter brings its own ampersand, the first included.
    for (const auto& p : AField.ParamList)
        if (p.ParamType == reports_data::ptUrl)
            url += p.Value + "?";
    // Values are percent-encoded, so a code or value cannot add or split a parameter.
    for (const auto& p : AField.ParamList) {
        if (p.ParamType == reports_data::ptZelmCode)
            url += "&" + p.Name + "=" + platform::http::percentEncode(AZelmCode);
        else if (p.ParamType == reports_data::ptParam)
            url += "&" + p.Name + "=" + platform::http::percentEncode(p.Value);
    }
    return url;
}

std::vector<TReportCell> BuildStaticRow(const std::vector<std::shared_ptr<TZrReportFieldInfo>>& AFields, int j,
                                        const TReportSecurity& ASecurity, const TQEDataRow* ARow,
                                        const std::string& AInfoServer) {
    std::vector<TReportCell> cells;
    cells.reserve(AFields.size());
    // One cell is made per field, in field order, because AppendCells uses the position in this
    // list as the grid column.
    for (const auto& fp : AFields) {
        const TZrReportFieldInfo& f = *fp;
        TReportCell cell;
        cell.Align = f.Align;
        // The built-in names count only when the table has no column of that name; a real column
        // takes precedence.
        if (f.MapId == -1) {
            const std::string name = Upper(f.MapName);
            if (name == "SERIALID") {
                cell.Text = cell.Data = std::to_string(j);
                cell.OwnerDraw = true;
            } else if (name == "STOCKCODE") {
                cell.Text = ASecurity.StockCode;
                cell.Data = ASecurity.ZelmCode;
            } else if (name == "STOCKNAME") {
                cell.Text = ASecurity.StockName;
                cell.NameColour = true;
            } else {
                // Both kinds of dash look alike but differ in Data: 0 here, where nothing supplies
                // the field, and -999999999 below, where the row or its cell is absent.
                cell.Text = "-";
                cell.Data = "0";
            }
        } else {
            // ARow is null when the table has no row for this security, and Data returns null for
            // an absent cell, so both cases end in the same dash.
            const TQECell* value = ARow ? ARow->Data(f.MapId) : nullptr;
            if (value) {
                cell.Data = **value;
                reports::FormatCellValue(cell.Data, f.Format, cell.Text, f.Checknull, f.DivNum(), f.DataType);
            } else {
                cell.Data = "-999999999";
                cell.Text = "-";
            }
            // The test is on the formatted text, so a value that is formatted to a dash gets no
            // hint either. OwnerDraw goes with the hint to give the cell its link look.
            if (cell.Text != "-" && !f.ParamList.empty()) {
                cell.Hint = std::make_shared<TZrStaticHintInfo>(
                    TZrStaticHintInfo{StaticHintUrl(AInfoServer, f, ASecurity.ZelmCode), f.HintHeight, f.HintWidth});
                cell.OwnerDraw = true;
            }
        }
        cells.push_back(std::move(cell));
    }
    return cells;
}

std::vector<TReportCell> BuildRatingRow(const std::vector<std::shared_ptr<TZrReportFieldInfo>>& AFields, int n,
                                        const TReportSecurity& ASecurity, const TZrStockRatingInfo* ARating,
                                        const std::vector<TZrStockRatingHintInfo>* AHints,
                                        const std::vector<TZrStockRatingHintMemo>* AMemos) {
    std::vector<TReportCell> cells;
    for (const auto& fp : AFields) {
        TReportCell cell;
        cell.Align = fp->Align;
        const std::string name = Upper(fp->MapName);
        // Only the exact text "-6.0" becomes a dash, and that cell gets neither link look nor
        // note. Any other text is shown as it is, with the notes of the given type in Data for the
        // click.
        auto change = [&](const std::string& text, int type) {
            if (text == "-6.0") {
                cell.Text = "-";
                return;
            }
            cell.Text = text;
            cell.OwnerDraw = true;
            if (AMemos)
                cell.Data = RatingNoteText(*AMemos, type);
        };
        if (name == "SERIALID") {
            cell.Text = std::to_string(n);
            cell.OwnerDraw = true;
        } else if (name == "STOCKCODE") {
            cell.Text = ASecurity.StockCode;
            cell.Data = ASecurity.ZelmCode;
        } else if (name == "STOCKNAME") {
            cell.Text = ASecurity.StockName;
            cell.NameColour = true;
        } else if (!ARating) {
            // Without a rating the remaining columns show a dash and keep Data empty, so a click
            // on them opens no hint.
            cell.Text = "-";
        } else if (name == "PJPJ") {
            cell.Text = ARating->PJPJStr;
            cell.OwnerDraw = true;
            // OnCellClicked shows this text. Without hints Data stays empty, and the cell looks
            // like a link but opens nothing.
            if (AHints)
                cell.Data = RatingHintText(*AHints);
        } else if (name == "KXD") {
            cell.Text = ARating->KXDStr;
        } else if (name == "PJTZD5") {
            change(ARating->PJTZD5Str, 251);
        } else if (name == "PJTZD10") {
            change(ARating->PJTZD10Str, 246);
        } else if (name == "PJTZD30") {
            change(ARating->PJTZD30Str, 236);
        }
        // With a rating present, a field name matched by no branch gives an empty cell, not a
        // dash.
        cells.push_back(std::move(cell));
    }
    return cells;
}

double RatingSortValue(const std::string& AText) {
    // A dash ranks below a real value such as -1.5, and text that is not a number counts as 0:
    // "2", "-", "abc", "-1.5" sort upwards as "-", "-1.5", "abc", "2".
    if (AText == "-")
        return -9;
    return platform::text::parseDecimal(AText).value_or(0);
}

std::string ShortStockName(std::string AName) {
    // Each marker is removed once, at its first occurrence, so "煤炭指数" becomes "煤炭". A name without
    // either marker comes back unchanged.
    for (const std::string_view cut : {std::string_view("指数"), std::string_view("(证监会)")})
        if (const auto p = AName.find(cut); p != std::string::npos)
            AName.erase(p, cut.size());
    return AName;
}

namespace {

// Fills the grid from the pure step's cells.
template <class Cells>
void AppendCells(reports::TGPBaseReport& AReport, const Cells& ACells) {
    auto* grid = AReport.Grid();
    grid->AppendItem();
    // The new row is the last one at this moment; the index would no longer hold after a sort.
    const int row = grid->Count() - 1;
    for (std::size_t k = 0; k < ACells.size(); ++k) {
        PGridItem item = grid->GetItem(row, static_cast<int>(k));
        // Cells beyond the grid's columns are dropped.
        if (!item)
            continue;
        item->strText = ACells[k].Text;
        item->strData = ACells[k].Data;
        item->dwTextAlign = ACells[k].Align;
        item->bOwnerDraw = ACells[k].OwnerDraw;
        // 0 means that the cell has no hint. The static report overwrites it afterwards for the
        // cells that have one; the rating report leaves it at 0.
        item->lParam = 0;
        if (ACells[k].NameColour)
            item->crText = SchemeOf(AReport.ColorMgr(), "HQC_REPORTSTOCKNAME");
    }
}

}  // namespace

// ---- static report ----

TGPStaticReport::TGPStaticReport() { SetConfigReportName("近期表现"); }

// An open hint belongs to this report and must not stay on screen after the report is gone.
TGPStaticReport::~TGPStaticReport() { CloseWidgetHint(*this); }

void TGPStaticReport::SetStaticDataManager(ZrPtr<IStaticDataManager> AManager) { m_iStaticData = std::move(AManager); }

void TGPStaticReport::OnInitialize() {
    TGPBaseReport::OnInitialize();
    // A manager set beforehand through SetStaticDataManager is kept; the shared one is only the
    // fallback.
    if (!m_iStaticData)
        m_iStaticData = SharedStaticDataManager();
    // If the alias is unknown the address stays empty, and hint addresses then begin with the page
    // value alone.
    if (FInfoServer.empty())
        if (auto address = FileDataServerAddress(kInfoServerAlias))
            FInfoServer = "http://" + *address;
}

// Runs at every fill. Assigning replaces the previous handlers, so they do not pile up.
void TGPStaticReport::BindHandlers() {
    auto* grid = Grid();
    grid->OnClickedItemEvent = [this](int col, int row, PGridItem item) { OnCellClicked(col, row, item); };
    // The handler returns true only when a hint was open and has now been closed; the repaint is
    // requested just in that case.
    auto close = [this](::widgets::TGPVirtualControl*, ::widgets::eScrollEventType, int) {
        if (CloseWidgetHint(*this)) {
            Invalidate(true);
            return true;
        }
        return false;
    };
    grid->OnBeforeVScroll = close;
    grid->OnBeforeHScroll = close;
}

void TGPStaticReport::FillReportRows() {
    const auto* info = ReportInfo();
    if (!info || !Grid())
        return;
    BindHandlers();
    const std::vector<std::string> codes = GetStockList();
    TQEDataTable* table = nullptr;
    if (m_iStaticData) {
        try {
            table = m_iStaticData->GetStaticData(info->MapName);
        } catch (const std::exception&) {
            table = nullptr;  // a malformed file shows no values; the next fill reads it again
        }
    }
    BindStaticColumns(info->FieldInfos, table);
    // The hint numbers start again at 1 with each fill, so the old list has to go before new
    // numbers are given out.
    m_hints.clear();
    for (std::size_t j = 0; j < codes.size(); ++j) {
        ZrPtr<IZrSecurity> sec = SecurityOf(codes[j]);
        // A code without a security gets no row. The serial number is the position in the code
        // list, so 0, 1, 3 is possible when the third code is unknown.
        if (!sec)
            continue;
        // The lookup ignores letter case and needs an indexed table. The manager in
        // StaticDataManager.cpp builds its tables that way, and any substitute given to
        // SetStaticDataManager must do the same.
        const TQEDataRow* data = table ? table->Rows().FindByKey(codes[j]) : nullptr;
        const auto cells =
            BuildStaticRow(info->FieldInfos, static_cast<int>(j),
                           {sec->GetZelmCode(), sec->GetStockCode(), sec->GetStockName()}, data, FInfoServer);
        AppendCells(*this, cells);
        // A hint cell keeps its hint's number in lParam, which travels with the cell when rows are sorted.
        const int row = Grid()->Count() - 1;
        for (std::size_t k = 0; k < cells.size(); ++k)
            if (cells[k].Hint)
                if (PGridItem item = Grid()->GetItem(row, static_cast<int>(k))) {
                    // The number is taken after the push, so it is one more than the index: the
                    // first hint is at index 0 and gets number 1, leaving 0 free to mean none.
                    m_hints.push_back(cells[k].Hint);
                    item->lParam = static_cast<std::uint32_t>(m_hints.size());
                }
    }
    // Sorting has to wait until all rows and hint numbers are in place, because the loop finds the
    // row it has just added as the last one.
    SortByDefinition(*this);
    SelFramCurCode("");
    SetFramSectorElement(true);
}

const TZrStaticHintInfo* TGPStaticReport::HintOf(int ARow, int AColID) const {
    PGridItem cell = Grid() ? Grid()->GetItem(ARow, AColID) : nullptr;
    // Numbers run from 1 to the size of m_hints; anything else gives null. The hint returned is
    // owned by m_hints and lasts until the next fill.
    if (!cell || cell->lParam == 0 || cell->lParam > m_hints.size())
        return nullptr;
    return m_hints[cell->lParam - 1].get();
}

void TGPStaticReport::OwnerDrawItem(gfx::Canvas& dc, gfx::Rect& rcItem, PGridColumn pcol, int nColOrder, int nRow,
                                    PGridItem pItem) {
    if (!pItem)
        return;
    // The column with ID 0 keeps the base report's drawing even though its cells may be marked
    // owner-drawn. The ID is tested, not the display order. The other owner-drawn cells get the
    // link look.
    if (pcol && pcol->dwID == 0) {
        TGPBaseReport::OwnerDrawItem(dc, rcItem, pcol, nColOrder, nRow, pItem);
        return;
    }
    DrawLinkCell(*this, dc, rcItem, nRow, pItem, SchemeOf(m_ColorMgr, "HQC_INDICA3"), 11);
}

void TGPStaticReport::OnCellClicked(int, int nRow, PGridItem pItem) {
    const TZrStaticHintInfo* hint = nullptr;
    if (pItem && nRow >= 0 && pItem->lParam > 0 && pItem->lParam <= m_hints.size())
        hint = m_hints[pItem->lParam - 1].get();
    // If the cell has no hint, or the hint cannot be shown, control falls through and closes the
    // hint left open from an earlier click.
    if (hint && ShowHintAtCursor(*this, hint->HintWidth, hint->HintHeight, THintKind::Page, hint->HintUrl))
        return;
    CloseHint();
    Invalidate(true);
}

void TGPStaticReport::CloseHint() { CloseWidgetHint(*this); }

void TGPStaticReport::OnSizeChange() {
    CloseHint();
    TGPBaseReport::OnSizeChange();
}

void TGPStaticReport::OnChangeVisible(bool bFireSource) {
    // The base handles the change first, so GetVisible is asked for the state after it.
    TGPBaseReport::OnChangeVisible(bFireSource);
    if (!GetVisible())
        CloseHint();
}

bool TGPStaticReport::OnMouseWheel(bool bUp) {
    // A wheel step that closes a hint is used up by that: the base is not called, and the next
    // step scrolls as usual.
    if (CloseWidgetHint(*this))
        return true;
    return TGPBaseReport::OnMouseWheel(bUp);
}

bool TGPStaticReport::OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) {
    // Closing comes before the base handles the press, so a hint opened during that handling is
    // not shut again at once.
    CloseHint();
    return TGPBaseReport::OnLButtonDown(uFlags, ptMouse);
}

void TGPStaticReport::OnFrameHide() {
    TGPBaseReport::OnFrameHide();
    CloseHint();
}

// ---- rating report ----

TGPStockRatingReport::TGPStockRatingReport() { SetConfigReportName("机构推荐"); }

TGPStockRatingReport::~TGPStockRatingReport() { CloseWidgetHint(*this); }

void TGPStockRatingReport::SetRatingManager(ZrPtr<IStockRatingManager> AManager) {
    m_iStockRatingData = std::move(AManager);
}

void TGPStockRatingReport::OnInitialize() {
    TGPBaseReport::OnInitialize();
    if (!m_iStockRatingData)
        m_iStockRatingData = SharedStockRatingManager();
}

void TGPStockRatingReport::FillReportRows() {
    const auto* info = ReportInfo();
    auto* grid = Grid();
    if (!info || !grid)
        return;
    // Assigned at every fill, each time replacing the earlier handler.
    grid->OnClickedItemEvent = [this](int col, int row, PGridItem item) { OnCellClicked(col, row, item); };
    auto close = [this](::widgets::TGPVirtualControl*, ::widgets::eScrollEventType, int) {
        return CloseWidgetHint(*this);
    };
    grid->OnBeforeVScroll = close;
    grid->OnBeforeHScroll = close;
    // Empty maps stand in when there is no manager, so the loop needs no separate path: every
    // lookup misses and the rating columns show dashes.
    static const TRatingInfoMap noRatings;
    static const TRatingHintMap noHints;
    static const TRatingMemoMap noMemos;
    IStockRatingManager* m = m_iStockRatingData.get();
    const TRatingInfoMap& ratings = m ? m->GetStockRatingInfo() : noRatings;
    const TRatingHintMap& hints = m ? m->GetStockRatingHintInfo() : noHints;
    const TRatingMemoMap& memos = m ? m->GetStockRatingHintMemo() : noMemos;
    int n = 0;
    for (const std::string& code : GetStockList()) {
        ZrPtr<IZrSecurity> sec = SecurityOf(code);
        // n goes up only for rows that are really added, so here the serial numbers run 0, 1, 2
        // without gaps, unlike in the static report.
        if (!sec)
            continue;
        const std::string zelm = sec->GetZelmCode();
        // All three maps are searched by the security's own code, not by the text from the stock
        // list. They are independent, so a security may have a rating but no hints or memos.
        auto r = ratings.find(zelm);
        auto h = hints.find(zelm);
        auto o = memos.find(zelm);
        AppendCells(*this,
                    BuildRatingRow(info->FieldInfos, n++, {zelm, sec->GetStockCode(), sec->GetStockName()},
                                   r == ratings.end() ? nullptr : &r->second, h == hints.end() ? nullptr : &h->second,
                                   o == memos.end() ? nullptr : &o->second));
    }
    SortByDefinition(*this);
    SelFramCurCode("");
    SetFramSectorElement(true);
}

int TGPStockRatingReport::CompareNumberCells(const ::widgets::tagGridRow& A, const ::widgets::tagGridRow& B,
                                             std::uint32_t AColID) {
    const auto* a = A.vctItem.GetItemPtr(static_cast<int>(AColID));
    const auto* b = B.vctItem.GetItemPtr(static_cast<int>(AColID));
    // The displayed text is compared, not strData, which holds notes in this report. A missing
    // cell counts as 0, so it ranks above a dash, which counts as -9.
    const double x = a ? RatingSortValue(a->strText) : 0;
    const double y = b ? RatingSortValue(b->strText) : 0;
    return x > y ? 1 : (x < y ? -1 : 0);
}

void TGPStockRatingReport::OwnerDrawItem(gfx::Canvas& dc, gfx::Rect& rcItem, PGridColumn pcol, int nColOrder, int nRow,
                                         PGridItem pItem) {
    if (!pItem)
        return;
    if (pcol && pcol->dwID == 0) {
        TGPBaseReport::OwnerDrawItem(dc, rcItem, pcol, nColOrder, nRow, pItem);
        return;
    }
    DrawLinkCell(*this, dc, rcItem, nRow, pItem, SchemeOf(m_ColorMgr, "HQC_REPORTLINKTEXT"), 11);
}

void TGPStockRatingReport::OnCellClicked(int nCol, int nRow, PGridItem pItem) {
    const auto* info = ReportInfo();
    // nCol is a display position. It is translated to the column's ID first, because FieldInfos is
    // indexed by ID.
    const int colId = Grid() ? Grid()->ColumnIDAt(nCol) : -1;
    // The code column has to be excluded by name: its strData holds the security's code, which
    // would otherwise pop up as hint text.
    const bool codeColumn = info && colId >= 0 && static_cast<std::size_t>(colId) < info->FieldInfos.size() &&
                            Upper(info->FieldInfos[static_cast<std::size_t>(colId)]->MapName) == "STOCKCODE";
    if (nRow >= 0 && pItem && !pItem->strData.empty() && !codeColumn &&
        ShowHintAtCursor(*this, kRatingHintWidth, kRatingHintHeight, THintKind::Text, pItem->strData))
        return;
    CloseHint();
    Invalidate(true);
}

void TGPStockRatingReport::CloseHint() { CloseWidgetHint(*this); }

void TGPStockRatingReport::OnSizeChange() {
    CloseHint();
    TGPBaseReport::OnSizeChange();
}

void TGPStockRatingReport::OnChangeVisible(bool bFireSource) {
    TGPBaseReport::OnChangeVisible(bFireSource);
    if (!GetVisible())
        CloseHint();
}

bool TGPStockRatingReport::OnMouseWheel(bool bUp) {
    // As in the static report, the step that closes a hint does not scroll.
    if (CloseWidgetHint(*this))
        return true;
    return TGPBaseReport::OnMouseWheel(bUp);
}

bool TGPStockRatingReport::OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) {
    CloseHint();
    return TGPBaseReport::OnLButtonDown(uFlags, ptMouse);
}

void TGPStockRatingReport::OnFrameHide() {
    TGPBaseReport::OnFrameHide();
    CloseHint();
}

// ---- large-screen variants ----

void ApplyLargeFonts(reports::TGPBaseReport& AReport, int AItemFont) {
    auto* grid = AReport.Grid();
    if (!grid)
        return;
    const auto& gdi = ::widgets::TGdiMgr::GetInstance();
    // The row heights apply even when the font is not found; the grid then keeps the fonts it had.
    grid->SetItemHeight(36);
    grid->SetColumnHeight(28);
    if (const gfx::Font* f = gdi.GetFont(AItemFont))
        grid->DefItemFont = grid->DefHeaderFont = *f;
}

TGPStaticReportTV::TGPStaticReportTV() { ApplyFontSizeRate(kTVFontScale); }
void TGPStaticReportTV::OnFirstShow() {
    // The base goes first so that its own first-show settings cannot undo the large fonts. The
    // other large-screen variants keep the same order.
    TGPStaticReport::OnFirstShow();
    ApplyLargeFonts(*this);
}

TGPStockRatingReportTV::TGPStockRatingReportTV() { ApplyFontSizeRate(kTVFontScale); }
void TGPStockRatingReportTV::OnFirstShow() {
    TGPStockRatingReport::OnFirstShow();
    ApplyLargeFonts(*this);
}

TGPDynamicReportTV::TGPDynamicReportTV() { ApplyFontSizeRate(kTVFontScale); }
void TGPDynamicReportTV::OnFirstShow() {
    TGPDynamicReport::OnFirstShow();
    ApplyLargeFonts(*this);
}
void TGPDynamicReportTV::InitRowCell(const std::string& ACode, int ARowIndex, ::widgets::tagGridItem& AItem,
                                     const TZrReportFieldInfo& AFieldInfo) {
    // The base has to fill the cell before its text can be shortened. Only strText changes; the
    // cell's other values stay as the base set them.
    TGPDynamicReport::InitRowCell(ACode, ARowIndex, AItem, AFieldInfo);
    if (Upper(AFieldInfo.Name) == "STOCKNAME")
        AItem.strText = ShortStockName(AItem.strText);
}

TGPFixDynamicReportTV::TGPFixDynamicReportTV() { ApplyFontSizeRate(kTVFontScale); }
void TGPFixDynamicReportTV::OnFirstShow() {
    TGPFixDynamicReport::OnFirstShow();
    ApplyLargeFonts(*this);
}

TGPConfigDynamicReportTV::TGPConfigDynamicReportTV() { ApplyFontSizeRate(kTVFontScale); }
void TGPConfigDynamicReportTV::OnFirstShow() {
    reports::TGPConfigDynamicReport::OnFirstShow();
    ApplyLargeFonts(*this);
}

TGPSectorReportTV::TGPSectorReportTV() { ApplyFontSizeRate(kTVSectorFontScale); }
void TGPSectorReportTV::OnFirstShow() {
    TGPSectorReport::OnFirstShow();
    // The sector report passes its own item font here instead of the default used by the other
    // variants.
    ApplyLargeFonts(*this, 113);
}
void TGPSectorReportTV::InitRowCell(const std::string& ACode, int ARowIndex, ::widgets::tagGridItem& AItem,
                                    const TZrReportFieldInfo& AFieldInfo) {
    TGPSectorReport::InitRowCell(ACode, ARowIndex, AItem, AFieldInfo);
    // The field is recognised by Name, not by the MapName that the row builders above compare.
    if (Upper(AFieldInfo.Name) == "STOCKNAME")
        AItem.strText = ShortStockName(AItem.strText);
}

void RegisterStaticReportWidgets() {
    ::widgets::TWidgetRegistry& reg = ::widgets::WidgetRegistry();
    // Each factory returns a new widget on every call. A further variant needs an entry here under
    // its widget name and one below under its class name.
    reg.RegisterWidgetClass("STATICREPORT", [] { return new TGPStaticReport; });
    reg.RegisterWidgetClass("STOCKRATINGREPORT", [] { return new TGPStockRatingReport; });
    reg.RegisterWidgetClass("STATICREPORTTV", [] { return new TGPStaticReportTV; });
    reg.RegisterWidgetClass("STOCKRATINGREPORTTV", [] { return new TGPStockRatingReportTV; });
    reg.RegisterWidgetClass("DYNAMICREPORTTV", [] { return new TGPDynamicReportTV; });
    reg.RegisterWidgetClass("FIXDYNAMICREPORTTV", [] { return new TGPFixDynamicReportTV; });
    reg.RegisterWidgetClass("CONFIGREPORTTV", [] { return new TGPConfigDynamicReportTV; });
    reg.RegisterWidgetClass("SECTORREPORTTV", [] { return new TGPSectorReportTV; });
    reg.RegisterWidgetClass("REPORTTABTV", [] { return new ::widgets::TGPReportTabContainerTV; });
    reg.RegisterWidgetClass("TITLEBARCONTAINERTV", [] { return new TTitleBarContainerTV; });
    // This registry takes a class name and the name of its base. Where both are registered in this
    // function, the base comes before the derived class.
    core::rtti::TPublishedRegistry& classes = core::rtti::PublishedClasses();
    classes.Register("TGPStaticReport", "TGPBaseReport");
    classes.Register("TGPStockRatingReport", "TGPBaseReport");
    classes.Register("TGPStaticReportTV", "TGPStaticReport");
    classes.Register("TGPStockRatingReportTV", "TGPStockRatingReport");
    classes.Register("TGPDynamicReportTV", "TGPDynamicReport");
    classes.Register("TGPFixDynamicReportTV", "TGPFixDynamicReport");
    classes.Register("TGPConfigDynamicReportTV", "TGPConfigDynamicReport");
    classes.Register("TGPSectorReportTV", "TGPSectorReport");
    classes.Register("TGPReportTabContainer", "TCustomTabContainer");
    classes.Register("TGPReportTabContainerTV", "TGPReportTabContainer");
    classes.Register("TTitleBarContainerTV", "TTitleBarContainer");
}

}  // namespace quotes::filedata
