/*
 * Shows nine rankings of one sector in a grid of three by three, fed by a single data holder. A
 * sector change, becoming visible or the timer requests data into the holder, and its update
 * callback makes the lists refill from it. Mouse presses reach the lists through the container,
 * which first has them drop their old selection and then reads the one that is left to set the
 * page's code or run a menu command. The container keeps its lists by handle and looks them up
 * again at each use.
 */
#include "quotes/reports/UGPTop8Container.h"

#include "core/contracts/ISession.h"
#include "platform/text/Text.h"
#include "quotedata/IZrHQSecurityManager.h"
#include "quotedata/uZrHQFormatUtils.h"
#include "quotedata/uZrHQRequestDataImpl.h"
#include "quotes/reports/UGPBaseReport.h"
#include "widgets/UGraphicsUtil.h"
#include "widgets/frame/FrameGlobals.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/pageframe/GraphicsFrameEx.h"
#include "widgets/report/UGPReport.h"
#include "widgets/tabs/GPPage.h"
#include "widgets/uColorMgrEx.h"

#include <cmath>

namespace quotes::reports {

using platform::text::asciiUpper;

namespace {

constexpr int kTitleHeight = 22;
constexpr int kRowHeight = 22;
constexpr int kRowsShown = 8;
// A list needs 22 for its title and 8 * 22 = 176 for its rows, 198 in all, so it fits a cell with
// 7 to spare.
constexpr int kCellHeight = 205;
// Equal to the sum of the five column widths set in OnFirstShow: 10 + 60 + 75 + 60 + 75.
constexpr int kMinCellWidth = 280;

// Index is the ranking's number in the data holder and does not follow the display order: the
// second list shown has index 2, the fourth index 1. WidgetCaption, when not null, replaces Title
// as the widget's caption only; the painted title stays Title.
struct TListSpec {
    const char* Title;
    int Index;
    const char* ValueCaption;
    const char* Format;
    const char* WidgetCaption;
};

// Row by row, left to right.
constexpr TListSpec kLists[] = {
    {"涨幅排名", 0, "涨跌幅", "ChangeRangeByPercent", nullptr},
    {"5分钟涨幅排名", 2, "涨跌幅", "ChangeRangeByPercent", nullptr},
    {"换手率排名", 4, "换手率", "ChangeHandRateByPercent", nullptr},
    {"跌幅排名", 1, "涨跌幅", "ChangeRangeByPercent", nullptr},
    {"5分钟跌幅排名", 3, "涨跌幅", "ChangeRangeByPercent", nullptr},
    {"成交金额排名", 5, "", "TotalAmountByYi", "资金流向排名"},
    {"振幅排名", 6, "振幅", "FluctuationByPercent", nullptr},
    {"量比排名", 8, "量比", "LiangBi", nullptr},
    {"委比排名", 7, "委比", "WeiBiByPercent", nullptr},
};

// The map name decides how FillReport fills the cell: a word such as "STOCKCODE" picks a fixed
// content, a number such as "1002" is the value field to ask the data holder for.
std::shared_ptr<TZrReportFieldInfo> Field(const char* caption, const char* mapName, const char* format, int align,
                                          int width) {
    auto f = std::make_shared<TZrReportFieldInfo>();
    f->Caption = caption;
    f->Name = mapName;
    f->MapName = mapName;
    f->Format = format;
    f->Align = static_cast<std::uint32_t>(align);
    f->Width = width;
    return f;
}

gfx::Color Top8ContainerSchemeColor(const ::widgets::TColorMgrEx* scheme, const char* key) {
    // A missing scheme or an unknown key gives color 0 instead of a null access.
    const gfx::Color* slot = scheme ? scheme->colorSlot(key) : nullptr;
    return slot ? *slot : 0;
}

}  // namespace

// ---- one list ----

TGPTop8Report::TGPTop8Report() { SetCanGetFocus(true); }

TGPTop8Report::~TGPTop8Report() = default;

void TGPTop8Report::OnFirstShow() {
    Thread().check();
    THQBaseWidget::OnFirstShow();
    // The grid is made once. A later call only places it and builds its columns again.
    if (!m_ctlReport) {
        m_ctlReport = new ::widgets::TGPReportControl(this);
        m_ctlReport->ShowGridVertLine = false;
        m_ctlReport->ShowGridHorzLine = false;
        m_ctlReport->SortHeader = false;
        m_ctlReport->SetShowHeader(false);
        m_ctlReport->SetItemHeight(kRowHeight);
        m_ctlReport->ItemTopFix = 2;
        m_ctlReport->FLockedCol = 0;
        m_ctlReport->m_crDefItemBkgnd = Top8ContainerSchemeColor(m_ColorMgr, "HQC_BACKGD");
        m_ctlReport->m_crDefHightItemBkgnd = Top8ContainerSchemeColor(m_ColorMgr, "HQC_BACKGD");
    }
    PositionReportControl();
    BuildColumns();
}

// The container's RelayOut calls this itself, since it sets the list's rectangle without firing a
// size change.
void TGPTop8Report::OnSizeChange() {
    THQBaseWidget::OnSizeChange();
    PositionReportControl();
}

void TGPTop8Report::PositionReportControl() {
    if (!m_ctlReport)
        return;
    const gfx::Rect rc = GetControlRect();
    // The height is fixed at eight rows whatever the cell's height. A cell 280 wide gives the grid
    // 1 to 275 across and 22 to 198 down.
    m_ctlReport->SetRect({1, kTitleHeight, rc.width() - 5, kTitleHeight + kRowsShown * kRowHeight});
}

void TGPTop8Report::BuildColumns() {
    // Either part may come first: without the grid or the report setting nothing is built.
    if (!m_ctlReport || !m_info)
        return;
    m_ctlReport->LockUpdate();
    m_ctlReport->Reset();
    m_ctlReport->FLockedCol = m_info->Lockcol;
    for (std::size_t i = 0; i < m_info->FieldInfos.size(); ++i) {
        const auto& f = *m_info->FieldInfos[i];
        // The column ID equals the field's index. FillReport, FitColumns and ZelmCode rely on this
        // to find a field's cell.
        const int id = static_cast<int>(i);
        m_ctlReport->InsertColumn(id, id, f.Caption, static_cast<int>(f.Align), f.Width, 0, "", false, nullptr, false,
                                  false, true);
    }
    m_ctlReport->UnlockUpdate(true);
}

void TGPTop8Report::ClearReport() {
    Thread().check();
    if (!m_ctlReport)
        return;
    m_ctlReport->LockUpdate();
    m_ctlReport->Clear();
    m_ctlReport->UnlockUpdate(true);
    // The list keeps its picture, grid included: the rows that went must go from it too.
    m_ctlReport->Refresh();
}

// Scales the present column widths so that together they fill the cell less 5 pixels. From widths
// of 10, 60, 75, 60 and 75 (sum 280) and a cell of 400, the name column becomes 75 * 395 / 280 =
// 105.8, so 106, and the first becomes 14.
void TGPTop8Report::FitColumns(int ACellWidth) {
    if (!m_ctlReport)
        return;
    m_ctlReport->LockUpdate();
    long long sum = 0;
    for (int i = 0; i < m_ctlReport->ColumnCount(); ++i)
        sum += m_ctlReport->GetColByID(i)->nWidth;
    // Columns without width keep theirs rather than divide by zero.
    if (sum > 0)
        for (int i = 0; i < m_ctlReport->ColumnCount(); ++i) {
            ::widgets::PGridColumn col = m_ctlReport->GetColByID(i);
            // Each column is rounded by itself, so the new sum can miss the target by a little: 14
            // + 85 + 106 + 85 + 106 is 396, not 395.
            col->nWidth = static_cast<int>(std::nearbyint(static_cast<double>(col->nWidth) * (ACellWidth - 5) / sum));
        }
    m_ctlReport->UnlockUpdate(true);
}

double TGPTop8Report::GetCompareValue(int AList, int ARow, const std::string& ACompareField) {
    // The previous close is the one field looked up here. Another name, a missing manager or a
    // value that is not a number compares against 0.
    if (asciiUpper(ACompareField) != "PREVCLOSE" || !m_manager)
        return 0;
    quotedata::TTop8Value v;
    if (!m_manager->GetIndexValue(AList, ARow, v, quotedata::kTop8PrevClose))
        return 0;
    const double* d = std::get_if<double>(&v);
    return d ? *d : 0;
}

void TGPTop8Report::FillReport() {
    if (!m_info || !m_ctlReport)
        return;
    // A list that was given no services of its own falls back on what ReportServices() yields.
    const TReportServices& services = Services ? *Services : ReportServices();
    m_ctlReport->LockUpdate();
    m_ctlReport->Clear();
    // The list's index, as the container wrote it into the report's map name.
    const int list = platform::text::parseInt32(m_info->MapName).value_or(-1);
    const int count = m_manager ? m_manager->GetCount(list) : 0;
    // Eight rows are appended whatever the data. With five ranked stocks, rows 5 to 7 stay blank,
    // and ZelmCode gives an empty text for them.
    for (int r = 0; r < kRowsShown; ++r) {
        ::widgets::PGridRow row = m_ctlReport->AppendItem();
        if (!row || r >= count)
            continue;
        quotedata::TTop8Value codeValue;
        m_manager->GetIndexValue(list, r, codeValue, quotedata::kTop8ZelmCode);
        const std::string* code = std::get_if<std::string>(&codeValue);
        // The ranking holds codes only; name and stock code come from the security. A code that
        // finds none leaves the row blank, serial number included.
        ZrPtr<IZrSecurity> sec = code && services.SecurityByCode ? services.SecurityByCode(*code) : nullptr;
        if (!sec)
            continue;
        for (std::size_t c = 0; c < m_info->FieldInfos.size(); ++c) {
            ::widgets::tagGridItem* cell = row->vctItem.GetItemPtr(static_cast<int>(c));
            if (!cell)
                continue;
            const auto& f = *m_info->FieldInfos[c];
            // The alignment comes from the same field setting the column was built with.
            cell->dwTextAlign = f.Align | 4;
            const std::string map = asciiUpper(f.MapName);
            if (map == "SERIALID") {
                cell->strText = std::to_string(r + 1);
                cell->crText = Top8ContainerSchemeColor(m_ColorMgr, "HQC_REPORTHEADERTEXT");
            } else if (map == "STOCKCODE") {
                cell->strText = sec->GetStockCode();
                // The cell shows the short stock code but keeps the full code as its data.
                // ZelmCode reads it back from there, so selection, page and menu depend on this
                // line.
                cell->strData = sec->GetZelmCode();
                cell->crText = Top8ContainerSchemeColor(m_ColorMgr, "HQC_TEXT");
            } else if (map == "STOCKNAME") {
                cell->strText = sec->GetStockName();
                cell->crText = Top8ContainerSchemeColor(m_ColorMgr, "HQC_REPORTSTOCKNAME");
            } else {
                // The format is chosen by the security's type together with the format name. Type
                // 0 is used when no security information is found.
                std::int32_t type = 0;
                if (services.HQSecurityManager)
                    if (ZrPtr<quotedata::IZrHQSecurityInfo> info = services.HQSecurityManager->GetSecurityInfo(*code))
                        type = info->GetHQTypeID();
                const quotedata::TZrHQFormatItem* item =
                    services.Formats ? services.Formats->GetDataFormatObjByName(type, f.Format) : nullptr;
                // Without a format the number cannot be shown, so the cell gets a dash and the
                // grid's own text color.
                if (!item) {
                    cell->strText = "-";
                    continue;
                }
                quotedata::TTop8Value v;
                // The map name is the field number here: "1000" asks for the price column's value,
                // "1002" for the ranked one.
                const int field = platform::text::parseInt32(f.MapName).value_or(0);
                m_manager->GetIndexValue(list, r, v, field);
                const double* d = std::get_if<double>(&v);
                const double value = d ? *d : 0;
                // A failing calculation costs this one cell. Let through, the exception would
                // leave the grid locked, since UnlockUpdate below would not be reached.
                try {
                    cell->strText = item->CalcAndFormat(value);
                } catch (const std::exception&) {
                    cell->strText = "-";
                }
                // A format that names a compare field is colored by the value against that field.
                // For PREVCLOSE a price of 10.50 is passed along with the previous close, say
                // 10.00; a format without one takes its neutral color.
                cell->crText = item->GetCompareString().empty()
                                   ? item->GetColor(0, 0, true)
                                   : item->GetColor(value, GetCompareValue(list, r, item->GetCompareString()), false);
            }
        }
    }
    // The old rows are gone, so a list with the focus starts again at its first row and the page
    // follows. An empty first row leaves the page's code as it is.
    if (Focused()) {
        m_ctlReport->SetCurSel(0);
        const std::string code = ZelmCode();
        if (auto* frame = dynamic_cast<::widgets::TGraphicsFrameEx*>(ParentFrame()); frame && !code.empty())
            if (::widgets::TGPPage* page = frame->CurPage())
                page->SetCurrentCode(code);
    }
    m_ctlReport->UnlockUpdate(true);
    // The list keeps its picture, grid included, from its first paint, which
    // came before any answer: the new rows must reach it.
    m_ctlReport->Refresh();
    Invalidate(false);
}

// Finds the code column by its map name, not by position, so the columns may be reordered. No
// selection, or a selected blank row, gives an empty text; callers take that as nothing chosen.
std::string TGPTop8Report::ZelmCode() const {
    if (!m_ctlReport || !m_info || m_ctlReport->CurSel() < 0)
        return {};
    std::string code;
    for (std::size_t c = 0; c < m_info->FieldInfos.size(); ++c)
        if (asciiUpper(m_info->FieldInfos[c]->MapName) == "STOCKCODE")
            if (::widgets::PGridItem item = m_ctlReport->GetItem(m_ctlReport->CurSel(), static_cast<int>(c)))
                code = item->strData;
    return code;
}

bool TGPTop8Report::OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) {
    THQBaseWidget::OnKeyDown(CharCode, KeyData);
    if (!m_ctlReport)
        return false;
    auto* frame = dynamic_cast<::widgets::TGraphicsFrameEx*>(ParentFrame());
    // The page follows the selection as it moves. The key counts as handled even when the row has
    // no code.
    if (CharCode == kKeyUp || CharCode == kKeyDown) {
        CharCode == kKeyUp ? m_ctlReport->MovePrevious() : m_ctlReport->MoveNext();
        const std::string code = ZelmCode();
        if (frame && !code.empty())
            if (::widgets::TGPPage* page = frame->CurPage())
                page->SetCurrentCode(code);
        return true;
    }
    if (CharCode == kKeyEnter) {
        // On a free pad Enter is still taken but opens no page.
        if (frame && !frame->IsFreePad())
            frame->PostFrameMessage(static_cast<std::uint32_t>(::widgets::TPageFrameMessage::GotoPageMinute), 0, 0);
        return true;
    }
    return false;
}

// Presses are not handled here. The container gives them to the lists through TakePress after its
// own handling, and acting here as well could process one press twice.
bool TGPTop8Report::OnLButtonDown(std::uint32_t, gfx::Point&) { return false; }

bool TGPTop8Report::OnRButtonDown(std::uint32_t, gfx::Point&) { return false; }

void TGPTop8Report::TakePress(bool ALeft, std::uint32_t uFlags, const gfx::Point& ptMouse) {
    // Dropped before the press is passed on, so that only a grid that is hit selects a row again.
    if (m_ctlReport && m_ctlReport->CurSel() >= 0)
        m_ctlReport->SetCurSel(-1);
    // The handlers take the point by non-const reference. Working on a copy keeps the caller's
    // point unchanged for the next list.
    gfx::Point p = ptMouse;
    if (ALeft) {
        THQBaseWidget::OnLButtonDown(uFlags, p);
        return;
    }
    THQBaseWidget::OnRButtonDown(uFlags, p);
    // The widget base keeps right presses from its controls; here the grid
    // takes one, so the menu acts on the row under the pointer.
    p = ptMouse;
    ::widgets::TGraphicsObject::OnRButtonDown(uFlags, p);
}

void TGPTop8Report::PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) {
    THQBaseWidget::PaintBkgnd(dc, rcRect, rcInvalidate);
    // The order matters: the whole area, then the title band over it, then the caption. The border
    // comes last, as the fills would cover it.
    dc.fillRect(rcRect, gfx::Brush::solid(Top8ContainerSchemeColor(m_ColorMgr, "HQC_BACKGD")));
    const gfx::Rect band{rcRect.left, rcRect.top, rcRect.right, rcRect.top + kTitleHeight};
    dc.fillRect(band, gfx::Brush::solid(Top8ContainerSchemeColor(m_ColorMgr, "HQC_REPORTHEADERBG")));
    if (m_info) {
        dc.setBkMode(gfx::BkMode::Transparent);
        dc.setTextColor(Top8ContainerSchemeColor(m_ColorMgr, "HQC_REPORTHEADERTEXT"));
        ::widgets::DrawAlignedText(dc, m_info->Caption, band, 1 | 4, false);
    }
    if (IsShowBorder) {
        gfx::ScopedPen pen(dc, gfx::Pen::solid(Top8ContainerSchemeColor(m_ColorMgr, "HQC_BORDER")));
        gfx::ScopedBrush brush(dc, gfx::Brush::null());
        dc.rectangle(rcRect);
    }
}

// ---- the container ----

TGPTop8Container::TGPTop8Container()
    : m_timer(std::make_unique<TZrTimer>(this)), m_holder(zrMake<quotedata::TZrHQQuoteTop8DataImpl>()) {
    m_strReportName = "综合排名";
    m_strCaption = "抱歉，该板块当前不提供综合排名数据。";
    // Off until SetSector or OnChangeVisible finds the container visible, so a hidden one does not
    // poll.
    m_timer->SetEnabled(false);
    m_timer->SetInterval(kTop8RefreshMs);
    m_timer->SetOnTimer([this] { OnRefreshTimer(); });
    // Captures this, which is why the destructor takes the callback away again.
    m_holder->OnTop8DataUpdate = [this] { OnTop8DataUpdate(); };
}

TGPTop8Container::~TGPTop8Container() {
    // The holder may outlive us in a pending request: it calls no one now.
    m_holder->OnTop8DataUpdate = nullptr;
    // The timer's handler works on other members, so it goes before they are destroyed.
    m_timer.reset();
}

::widgets::TGraphicsFrameEx* TGPTop8Container::FrameEx() const {
    // Null when the parent is another kind of frame; callers have to check.
    return dynamic_cast<::widgets::TGraphicsFrameEx*>(ParentFrame());
}

std::vector<TGPTop8Report*> TGPTop8Container::Lists() const {
    std::vector<TGPTop8Report*> lists;
    // A handle whose list no longer exists is passed over instead of leaving a dangling pointer.
    // The result can therefore be shorter than m_lists.
    for (const std::uint32_t h : m_lists)
        if (auto* list = dynamic_cast<TGPTop8Report*>(::widgets::FrameGlobals().Handles.Find(h)))
            lists.push_back(list);
    return lists;
}

void TGPTop8Container::OnFirstShow() {
    Thread().check();
    TGPReportSectorContainer::OnFirstShow();
    // The lists are built once; showing the container again keeps them.
    if (!m_lists.empty())
        return;
    for (const TListSpec& spec : kLists) {
        auto info = std::make_unique<TZrReportInfo>();
        info->Name = info->Caption = spec.Title;
        // The ranking's index travels as text: "4" here is parsed back to 4 in FillReport.
        info->MapName = std::to_string(spec.Index);
        info->FieldInfos = {Field("序号", "SERIALID", "", 2, 10), Field("代码", "STOCKCODE", "", 1, 60),
                            Field("名称", "STOCKNAME", "", 0, 75), Field("现价", "1000", "NewPrice", 2, 60),
                            Field(spec.ValueCaption, "1002", spec.Format, 2, 75)};
        auto* list = new TGPTop8Report;
        list->SetID(::widgets::NewGraphicsObjectID());
        list->SetAutoDestroy(true);
        list->SetCanGetFocus(true);
        list->SetGetFocusMethod(::widgets::FocusMethods::foByClicked);
        list->SetCaption(spec.WidgetCaption ? spec.WidgetCaption : spec.Title);
        list->SetVisible(true);
        list->IsShowBorder = IsShowBorder;
        list->Services = m_services;
        list->SetReportInfo(std::move(info));
        list->SetTop8DataManager(m_holder.get());
        // Ownership passes with a successful AddChild only, so a refused list is deleted here and
        // leaves no handle behind.
        if (!AddChild(list, true)) {
            delete list;
            continue;
        }
        m_lists.push_back(list->Handle());
        list->OnInitialize();
    }
    RelayOut(true);
}

void TGPTop8Container::RelayOut(bool bFireSizeChange) {
    const std::vector<TGPTop8Report*> lists = Lists();
    if (!lists.empty()) {
        const gfx::Rect r = GetControlRect();
        // A width of 1200 gives cells of 400. A width of 600 would give 200, which is raised to
        // 280, so the third column then ends at 840, beyond the container.
        const int w = std::max(r.width() / 3, kMinCellWidth);
        for (TGPTop8Report* list : lists)
            list->FitColumns(w);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                // Follows the order of kLists: second row, third column is 3 * 1 + 2 = 5, the
                // turnover ranking. The check covers lists that are gone.
                const std::size_t k = static_cast<std::size_t>(3 * i + j);
                if (k >= lists.size())
                    continue;
                const int top = r.top + kCellHeight * i;
                // The bottom row takes what is left. In an area from 0 to 700 the rows are 0 to
                // 205, 205 to 410 and 410 to 700.
                const int bottom = i == 2 ? r.bottom : top + kCellHeight;
                const int left = r.left + w * j;
                lists[k]->SetControlRect({left, top, left + w, bottom}, false);
                lists[k]->SetLayouted(true);
            }
    }
    TGPReportSectorContainer::RelayOut(bFireSizeChange);
    // Comes after the cells are set, because the grids are placed from the lists' final
    // rectangles.
    for (TGPTop8Report* list : lists)
        list->OnSizeChange();
}

// Only starts the request. The answer arrives through the holder's callback in OnTop8DataUpdate;
// without a data service nothing is sent.
void TGPTop8Container::Request() {
    Thread().check();
    if (Services().RequestData)
        Services().RequestData->Request_Top8Data(m_holder.get(), m_sector);
}

void TGPTop8Container::OnRefreshTimer() {
    Thread().check();
    Request();
}

void TGPTop8Container::OnTop8DataUpdate() {
    for (TGPTop8Report* list : Lists())
        list->FillReport();
}

void TGPTop8Container::SetSector(const std::string& SectorName) {
    Thread().check();
    TGPReportSectorContainer::SetSector(SectorName);
    // Set before the signal below, so a SetCode that brings the same known sector finds no change
    // and starts no second round.
    m_sector = SectorName;
    ::widgets::TGraphicsFrameEx* frame = FrameEx();
    if (!SectorName.empty() && frame) {
        quotedata::CodeData code{};
        code.Clear();
        // Marks the code as carrying a sector, the bit SetCode tests.
        code.t = 2;
        code.SetSectorName(SectorName);
        frame->FireSignal(code);
    }
    // Emptied at once, so the previous sector's ranking does not stand under the new one until an
    // answer comes.
    for (TGPTop8Report* list : Lists())
        list->ClearReport();
    // A hidden container only remembers the sector; OnChangeVisible requests it when the container
    // is shown.
    if (GetVisible() && Services().RequestData) {
        m_timer->SetEnabled(true);
        Request();
    }
}

bool TGPTop8Container::SetCode(const quotedata::CodeData& Code, bool ANotifyOnly) {
    Thread().check();
    // The copy keeps the values steady should the base call change the object that Code refers to.
    const quotedata::CodeData copy = Code;
    const bool result = TGPReportSectorContainer::SetCode(copy, ANotifyOnly);
    // Tested as a bit, so a code of type 3 counts as a sector too, while a type 1 code leaves the
    // ranking alone.
    if (copy.t & 2) {
        std::string name = copy.GetSectorName();
        ::widgets::TGraphicsFrameEx* frame = FrameEx();
        // A sector the frame does not know, or having no frame to ask, leads to the default
        // sector.
        if (!frame || !frame->GetSectorByName(name))
            name = ::widgets::kDefaultSectorName;
        if (name != m_sector)
            SetSector(name);
    }
    return result;
}

void TGPTop8Container::OnChangeVisible(bool bFireSource) {
    Thread().check();
    TGPReportSectorContainer::OnChangeVisible(bFireSource);
    if (GetVisible()) {
        // The request follows at once, so the lists need not wait for a full timer interval.
        m_timer->SetEnabled(true);
        Request();
    } else {
        m_timer->SetEnabled(false);
    }
}

void TGPTop8Container::OnUserConfigChange(std::uint32_t dwType) {
    Thread().check();
    TGPReportSectorContainer::OnUserConfigChange(dwType);
    ::widgets::TGraphicsFrameEx* frame = FrameEx();
    if (!GetVisible() || dwType != 1 || !frame || !frame->UserSectorRoot)
        return;
    ZrPtr<IZrSector> root = frame->UserSectorRoot();
    // Only a ranking of one of the user's own sectors is affected. Calling SetSector directly
    // avoids SetCode's test for a changed name, so the same sector is cleared and requested anew.
    if (root && root->GetSubSectorByName(m_sector))
        SetSector(m_sector);
}

void TGPTop8Container::SelectCurrentCode() {
    // The first list with a code wins. After PressLists at most the list under the pointer should
    // have one.
    for (TGPTop8Report* list : Lists()) {
        const std::string code = list->ZelmCode();
        if (code.empty())
            continue;
        ::widgets::TGraphicsFrameEx* frame = FrameEx();
        if (!frame)
            return;
        if (::widgets::TGPPage* page = frame->CurPage())
            page->SetCurrentCode(code);
        // A free pad also gets the code as a signal, marked as type 1, a stock.
        if (frame->IsFreePad()) {
            quotedata::CodeData c{};
            c.Clear();
            c.t = 1;
            c.SetZelmCode(code);
            frame->FireSignal(c);
        }
        return;
    }
}

// Commands carry their action in the hundreds, and RunMenuCommand divides it out again. The user's
// sectors count up from 500, so 502 is the third of them.
std::vector<::widgets::TMenuItem> TGPTop8Container::PopupMenuItems() const {
    std::vector<::widgets::TMenuItem> items;
    ::widgets::TGraphicsFrameEx* frame = FrameEx();
    ZrPtr<IZrSector> root = frame && frame->UserSectorRoot ? frame->UserSectorRoot() : nullptr;
    auto entry = [](int command, const char* caption) {
        ::widgets::TMenuItem item;
        item.Command = command;
        item.Caption = caption;
        return item;
    };
    ::widgets::TMenuItem add = entry(0, "加入自选股");
    for (std::int32_t i = 0; root && i < root->GetSubSectorTotal(); ++i)
        if (ZrPtr<IZrSector> sub = root->GetSubSector(i)) {
            ::widgets::TMenuItem item;
            item.Command = 500 + i;
            item.Caption = sub->GetSectorName();
            add.Items.push_back(item);
        }
    // Has to stay the first item: RunMenuCommand looks for the sector captions under front().
    items.push_back(add);
    ::widgets::TMenuItem del = entry(600, "从自选股中删除");
    // Removing a stock makes sense only while the ranking shows one of the user's own sectors.
    del.Enabled = root && root->GetSubSectorByName(m_sector);
    items.push_back(del);
    ::widgets::TMenuItem sep;
    sep.Separator = true;
    items.push_back(sep);
    items.push_back(entry(100, "实时行情"));
    items.push_back(entry(200, "历史走势"));
    items.push_back(entry(300, "深度资料"));
    items.push_back(entry(400, "个股资料"));
    return items;
}

void TGPTop8Container::RunMenuCommand(int ACommand) {
    // Zero is the command of the parent entry, which has no action of its own.
    if (ACommand <= 0)
        return;
    // Whole division: 502 gives 5, 600 gives 6.
    const int tag = ACommand / 100;
    std::string caption;
    if (tag == 5) {
        // The command number alone does not name the sector, so the menu is built again and the
        // caption looked up by command.
        const std::vector<::widgets::TMenuItem> menu = PopupMenuItems();
        for (const ::widgets::TMenuItem& item : menu.front().Items)
            if (item.Command == ACommand)
                caption = item.Caption;
    }
    OnMenuItemClick(tag, caption);
}

void TGPTop8Container::PressLists(bool ALeft, std::uint32_t uFlags, const gfx::Point& ptMouse) {
    // Every list first, so that only the list under the pointer keeps a row
    // when the selection is read.
    for (TGPTop8Report* list : Lists())
        list->TakePress(ALeft, uFlags, ptMouse);
}

bool TGPTop8Container::OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) {
    const bool handled = TGPReportSectorContainer::OnLButtonDown(uFlags, ptMouse);
    // The presses come first, since SelectCurrentCode reads the selection they leave.
    PressLists(true, uFlags, ptMouse);
    SelectCurrentCode();
    return handled;
}

bool TGPTop8Container::OnLButtonDblClk(std::uint32_t uFlags, gfx::Point& ptMouse) {
    const bool handled = TGPReportSectorContainer::OnLButtonDblClk(uFlags, ptMouse);
    // Double clicks reach every widget of the frame: only one on the ranking opens the page.
    ::widgets::TGraphicsFrameEx* frame = FrameEx();
    if (frame && !frame->IsFreePad() && GetControlRect().contains(ptMouse))
        frame->PostFrameMessage(static_cast<std::uint32_t>(::widgets::TPageFrameMessage::GotoPageMinute), 0, 0);
    return handled;
}

bool TGPTop8Container::OnRButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) {
    const bool handled = TGPReportSectorContainer::OnRButtonDown(uFlags, ptMouse);
    // The row under the pointer is selected before the menu opens, so the chosen command acts on
    // that row.
    PressLists(false, uFlags, ptMouse);
    SelectCurrentCode();
    ::widgets::TGraphicsFrame* frame = ParentFrame();
    if (frame && frame->Host() && !m_lists.empty() && GetControlRect().contains(ptMouse))
        RunMenuCommand(frame->Host()->PopupMenu(PopupMenuItems(), frame->Host()->ClientToScreen(ptMouse)));
    return handled;
}

void TGPTop8Container::OnMenuItemClick(int ATag, const std::string& ACaption) {
    std::string code;
    for (TGPTop8Report* list : Lists())
        if (code = list->ZelmCode(); !code.empty())
            break;
    ::widgets::TGraphicsFrameEx* frame = FrameEx();
    // A menu opened over the title or a blank row has no code, and its commands then do nothing.
    if (code.empty() || !frame)
        return;
    switch (ATag) {
        // Tags 1 and 2 run the same command on the chosen code and differ only in the view they
        // ask for.
        case 1:
            frame->DoHQCommand("HQCMD_TECHANALYZE", {ZrVariant(code), ZrVariant(std::string("Minute"))});
            break;
        case 2:
            frame->DoHQCommand("HQCMD_TECHANALYZE", {ZrVariant(code), ZrVariant(std::string("KLine"))});
            break;
        case 3:
            // The deep information of the chosen row (the page's code).
            frame->DoHQCommand("HQCMD_F9", {});
            break;
        case 4:
            frame->DoHQCommand("HQCMD_F10", {ZrVariant(std::string("[F10_URL]")), ZrVariant(std::string())});
            break;
        case 5:
            // The caption is the name of the user sector that RunMenuCommand looked up, the target
            // for the code.
            frame->DoHQCommand("HQCMD_ADDTOUSERSECTOR", {ZrVariant(ACaption), ZrVariant(code)});
            break;
        case 6:
            // Removes from the sector being ranked, which the menu allows only when it is the
            // user's own.
            frame->DoHQCommand("HQCMD_DELFROMUSERSECTOR", {ZrVariant(m_sector), ZrVariant(code)});
            break;
        default:
            break;
    }
}

}  // namespace quotes::reports
