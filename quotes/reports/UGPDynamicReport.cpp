/*
 * Keeps a quote grid filled from a data server, asking for quotes of the rows in view rather than
 * of the whole list. BuildColumns maps fields to column ids, FillReportRows appends the rows, and
 * ApplySort either sorts them in the grid or asks the server for a ranked list. Scrolling,
 * resizing and showing the widget restart a short timer that ends in RequestVisibleData. Pushed
 * values arrive in OnServerDataUpdate and ranked lists in OnRefreshList. Both reuse existing rows
 * through a table of codes that holds as long as the grid's row stamp matches. Columns must be
 * built before rows, because cells are found by field index.
 */
#include "quotes/reports/UGPDynamicReport.h"

#include "core/contracts/ISession.h"
#include "platform/text/Text.h"
#include "quotedata/reports/uZrLoadReport.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/pageframe/GraphicsFrameEx.h"
#include "widgets/report/GPScrollBar.h"
#include "widgets/tabs/GPPage.h"
#include "widgets/uColorMgrEx.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <functional>
#include <string_view>
#include <unordered_map>

namespace quotes::reports {

using platform::text::asciiUpper;
using ::widgets::PGridColumn;
using ::widgets::PGridItem;
using ::widgets::TColSortType;

// The timer is made switched off and first runs when RestartTimer enables it. Its 50 ms interval
// is half of the wait, since OnTimerTick acts on the second tick.
TGPDynamicReport::TGPDynamicReport() : m_timer(std::make_unique<TZrTimer>(this)) {
    FConfigReportName = "报价";
    m_timer->SetEnabled(false);
    m_timer->SetInterval(50);
    m_timer->SetOnTimer([this] { OnTimerTick(); });
}

// The timer goes before the server, so no tick can start a request while the server is being
// released.
TGPDynamicReport::~TGPDynamicReport() {
    m_timer.reset();
    if (m_iDataServer) {
        // The server calls back only through these two: cleared first, so
        // nothing it delivers while it goes reaches a widget half destroyed.
        m_iDataServer->SetOnDataUpdate(nullptr);
        m_iDataServer->SetOnListUpdate(nullptr);
        m_iDataServer.reset();
    }
}

void TGPDynamicReport::ShowServerMissing(const std::string& AName) {
    Thread().check();
    ::widgets::ShowFrameMessage(ParentFrame(), "指定的数据服务类名不存在" + AName);
}

// An unknown name leaves the previous name and server in use. Before the grid exists the name is
// just stored, and OnInitialize creates the server from it later.
void TGPDynamicReport::SetDataServerName(const std::string& v) {
    Thread().check();
    if (!ReportServerRegistry().Has(v)) {
        ShowServerMissing(v);
        return;
    }
    FDataServerName = v;
    if (m_ctlReport)
        InitDataServer();
}

// Replaces the server. The old one loses its callbacks first, so it can't deliver into the widget
// after the switch. If creation fails the pointer stays null, which the other methods test for
// before using it.
void TGPDynamicReport::InitDataServer() {
    Thread().check();
    if (m_iDataServer) {
        m_iDataServer->SetOnDataUpdate(nullptr);
        m_iDataServer->SetOnListUpdate(nullptr);
    }
    m_iDataServer = ReportServerRegistry().Create(FDataServerName, Services());
    if (!m_iDataServer) {
        ShowServerMissing(FDataServerName);
        return;
    }
    m_iDataServer->SetOnDataUpdate([this](const TZrReportUpdateList& l) { OnServerDataUpdate(l); });
    m_iDataServer->SetOnListUpdate([this](const std::vector<std::string>& l) { OnRefreshList(l); });
    // A definition loaded before this server existed is handed over here; one loaded later reaches
    // it through BuildColumns.
    if (FReportInfo)
        m_iDataServer->SetReportInfo(FReportInfo.get());
}

void TGPDynamicReport::OnInitialize() {
    Thread().check();
    TGPBaseReport::OnInitialize();
    InitDataServer();
}

// Does nothing when a grid already exists, so the handlers are attached once to the grid the base
// creates.
void TGPDynamicReport::CreateReportControl() {
    if (m_ctlReport)
        return;
    TGPBaseReport::CreateReportControl();
    // Image cells (the research column's markers) draw the frame's flags;
    // without them the grid would print the cell's code instead.
    if (::widgets::TGraphicsFrame* frame = ParentFrame())
        m_ctlReport->ImageListItem = frame->GetImageList("m_imgOrvaneFlags");
    m_ctlReport->OnEndVScroll = [this](::widgets::TGPVirtualControl*) { OnEndVScroll(); };
    // Applies drag settings made before there was a grid, which the setters could then only store.
    ApplyDragDrop();
    m_ctlReport->OnMouseHover = [this](int nCol, int nRow, PGridItem item) { OnHover(nCol, nRow, item); };
    // A scroll that moves hides the hint and gives the mouse back to the frame.
    auto beforeScroll = [this](::widgets::TGPVirtualControl*, ::widgets::eScrollEventType t, int) {
        using E = ::widgets::eScrollEventType;
        // These three event types stand for no movement, so the hint and cursor stay as they are
        // for them.
        if (t != E::seNone && t != E::seNoNeedScroll && t != E::seNeedScroll)
            if (::widgets::TGraphicsFrame* frame = ParentFrame()) {
                frame->SetShowHint(false);
                frame->SetScreenCursor(::widgets::TCursor::crDefault);
                frame->SetChildManagedMouse(false);
            }
        return false;
    };
    m_ctlReport->OnBeforeHScroll = beforeScroll;
    m_ctlReport->OnBeforeVScroll = beforeScroll;
    m_ctlReport->OnClickedItemEvent = [this](int nCol, int nRow, PGridItem pItem) { OnClickedItem(nCol, nRow, pItem); };
}

// The selection is reported first, as a user's choice, and then the image cell is handled. Style 5
// is what TextStyleCode returns for "IMAGE"; other cells end here. An image cell with empty text
// just hides the hint.
void TGPDynamicReport::OnClickedItem(int, int, PGridItem pItem) {
    if (ShouldClickChangeCode)
        OnSelectionChanged(true);
    // An image cell holds a code: the click opens its assessment page.
    if (!pItem || pItem->dwTextStyle != 5)
        return;
    if (::widgets::TGraphicsFrame* frame = ParentFrame())
        frame->SetShowHint(false);
    if (!pItem->strText.empty() && Services().StockAssess)
        Services().StockAssess(pItem->strText, 0, 0, std::string());
}

// A negative row is taken as the header, where the column-drag hint shows if columns can be
// configured. An image cell shows its strData as the hint and takes over the mouse cursor, which a
// later scroll or hiding the widget gives back.
void TGPDynamicReport::OnHover(int, int nRow, PGridItem pItem) {
    ::widgets::TGraphicsFrame* frame = ParentFrame();
    if (!frame || !m_ctlReport)
        return;
    if (nRow < 0) {
        if (EnableConfigColumn) {
            frame->SetHintText("按住鼠标左右拖动可更改指标显示顺序");
            frame->SetShowHint(true);
        }
        return;
    }
    if (pItem && pItem->dwTextStyle == 5) {
        frame->SetHintText(pItem->strData);
        frame->SetShowHint(true);
        frame->SetScreenCursor(::widgets::TCursor::crHandPoint);
        frame->SetChildManagedMouse(true);
        return;
    }
    // The row-drag hint is limited to a user sector without a sort, the state in which the rows
    // stand in the sector's own order.
    if (m_bUserSector && m_ctlReport->ColSortType() == TColSortType::CsNone) {
        frame->SetHintText("按住鼠标上下拖动可更改股票显示顺序");
        frame->SetShowHint(true);
    }
}

void TGPDynamicReport::SetIsGetDropData(bool v) {
    Thread().check();
    FIsGetDropData = v;
    ApplyDragDrop();
}

void TGPDynamicReport::SetIsAcceptDropData(bool v) {
    Thread().check();
    FIsAcceptDropData = v;
    ApplyDragDrop();
}

// Sets the grid's drag handlers from the two flags. It is run again after a change of either flag,
// so it also has to remove what an earlier call installed.
void TGPDynamicReport::ApplyDragDrop() {
    Thread().check();
    if (!m_ctlReport)
        return;
    if (FIsGetDropData)
        m_ctlReport->OnGetDragData = [this](::widgets::TGPVirtualControl*, int) {
            ::widgets::recDragData data;
            data.strType = "SECTORNAME";
            const int sel = m_ctlReport->CurSel();
            // Without a selected row, a code or an index service the drag carries an empty string,
            // which the receiving handler below ignores.
            const std::string code = sel >= 0 ? RowCode(sel) : std::string();
            // The value is stored as a std::string on purpose: the receiver casts to exactly that
            // type, and a std::any holding a string_view or a char pointer would give it null.
            data.data = std::string(code.empty() || !Services().IndexSector ? std::string()
                                                                            : Services().IndexSector(asciiUpper(code)));
            return data;
        };
    else
        m_ctlReport->OnGetDragData = nullptr;
    // Both are cleared before the flag is tested, so switching acceptance off leaves no old type
    // or handler behind.
    m_ctlReport->AcceptDragTypes.clear();
    m_ctlReport->OnSetDragData = nullptr;
    if (FIsAcceptDropData) {
        m_ctlReport->AcceptDragTypes = {"SECTORNAME"};
        m_ctlReport->OnSetDragData = [this](::widgets::TGPVirtualControl*, ::widgets::recDragData& data) {
            // The pointer form of any_cast gives null for another type instead of throwing, so
            // foreign data is dropped quietly.
            const std::string* sector = std::any_cast<std::string>(&data.data);
            if (sector && !sector->empty() && FNotifyAcceptDropData)
                FNotifyAcceptDropData(data);
        };
    }
}

// The match is exact and case-sensitive, and an unknown style counts as 0. Clicks and hovering
// test for 5, OwnerDrawItem for 6 and 0, so these numbers must change together.
std::uint32_t TGPDynamicReport::TextStyleCode(const std::string& ATextStyle) {
    // Called for every cell of every row: most styles are empty, and a view
    // compares lengths first.
    const std::string_view style = ATextStyle;
    if (style == "IMAGE")
        return 5;
    if (style == "GRADIENT")
        return 6;
    if (style == "BLOCK")
        return 7;
    return 0;
}

// Makes one column per field, with the field's index as both id and position. The rest of the
// class relies on this: the third field has column id 2, its cell is item 2 of a row, and
// FieldInfos[2] describes it.
void TGPDynamicReport::BuildColumns() {
    if (!FReportInfo || !m_ctlReport)
        return;
    // The server receives a plain pointer to the merged definition, so it is handed over again at
    // each build, before any row asks the server to fill a cell.
    if (m_iDataServer)
        m_iDataServer->SetReportInfo(FReportInfo.get());
    m_ctlReport->FLockedCol = FReportInfo->Lockcol;
    m_diFieldAndColId.clear();
    m_nStockFieldId = -1;
    for (std::size_t i = 0; i < FReportInfo->FieldInfos.size(); ++i) {
        const auto& f = *FReportInfo->FieldInfos[i];
        const int id = static_cast<int>(i);
        // Pushed updates name their columns, and this map turns the name into a column id. If two
        // fields share a name, the later one wins.
        m_diFieldAndColId[f.Name] = id;
        if (asciiUpper(f.Name) == "STOCKCODE")
            m_nStockFieldId = id;
        m_ctlReport->InsertColumn(id, id, f.Caption, 1, f.Width, 0, "", f.IsSort, nullptr, false, true, f.IsLocal);
    }
    // The columns were inserted with the definition's unscaled widths; this pass applies the
    // current font scale to them.
    for (int i = 0; i < m_ctlReport->ColumnCount(); ++i)
        if (PGridColumn col = m_ctlReport->GetColByID(i))
            col->nWidth = ScaleSize(FReportInfo->FieldInfos[i]->Width);
}

// Prepares a new cell. Local fields get their content from the server object at once, while quote
// fields stay blank until their row comes into view and FillVisibleCells reaches them.
void TGPDynamicReport::InitRowCell(const std::string& ACode, int ARowIndex, ::widgets::tagGridItem& AItem,
                                   const TZrReportFieldInfo& AFieldInfo) {
    Thread().check();
    // Bit 4 is added to whatever alignment the field has: 1 becomes 5, and 4 stays 4.
    AItem.dwTextAlign = AFieldInfo.Align | 4;
    AItem.dwTextStyle = TextStyleCode(AFieldInfo.TextStyle);
    AItem.bOwnerDraw = AFieldInfo.IsOwnerDraw;
    AItem.lParam = 0;
    AItem.wParam = 0;
    if (AFieldInfo.IsLocal && m_iDataServer) {
        m_iDataServer->FillItemData(ACode, ARowIndex, AFieldInfo, AItem);
    } else {
        // A quote cell whose format leaves the colour (a compare value not
        // in the store) shows in the scheme's text colour.
        AItem.strText.clear();
        AItem.strData.clear();
        // The colour kept for a running fill is preferred, then the scheme's, then 0 when there is
        // no colour manager.
        AItem.crText = FFillTextColor ? *FFillTextColor : m_ColorMgr ? m_ColorMgr->GetColor("TEXT") : 0;
    }
}

// A fill of many rows looks the scheme's text colour up once: a lookup for
// each of a list's cells took a third of filling all A shares.
TGPDynamicReport::TFillColor::TFillColor(TGPDynamicReport& AReport) : FReport(AReport) {
    // The colour is kept for the lifetime of this object. It must not outlive the fill, or cells
    // made after a change of colour scheme would still get the old colour.
    FReport.FFillTextColor = FReport.m_ColorMgr ? FReport.m_ColorMgr->GetColor("TEXT") : 0;
}
// Runs on an early exit from the fill too. Objects of this type must not be nested: the inner one
// would clear the colour the outer one still needs.
TGPDynamicReport::TFillColor::~TFillColor() { FReport.FFillTextColor.reset(); }

// Appends rows without clearing, so callers that replace a list must clear the grid first.
void TGPDynamicReport::AppendRowsFor(const std::vector<std::string>& ACodes) {
    // The limit is raised to 0 before the cast, as a negative int would turn into a huge size_t.
    // With FixRowCount 2, three codes give two rows; with -1 they give none.
    const std::size_t limit = static_cast<std::size_t>(std::max(0, FixRowCount));
    const std::size_t n = std::min(ACodes.size(), limit);
    const TFillColor color(*this);
    for (std::size_t r = 0; r < n; ++r) {
        ::widgets::PGridRow row = m_ctlReport->AppendItem();
        if (!row)
            break;
        // lParam holds the row's place in the list; ReorderRowsAs has to rewrite it when rows
        // move.
        row->lParam = static_cast<int>(r);
        for (std::size_t c = 0; c < FReportInfo->FieldInfos.size(); ++c)
            if (::widgets::tagGridItem* cell = row->vctItem.GetItemPtr(static_cast<int>(c)))
                InitRowCell(ACodes[r], static_cast<int>(r), *cell, *FReportInfo->FieldInfos[c]);
    }
}

namespace {

// How many rows ahead a pass over every row asks for the cell it will read:
// the rows' cells lie apart in memory, and a pass that waits for each in
// turn spends its time on the misses.
constexpr int kCellsAhead = 32;
// And a pass over a table's slots.
constexpr std::size_t kSlotsAhead = 16;

// Asks for both lines a cell's texts may lie on.
void PrefetchCell(::widgets::TGPReportControl& AGrid, int ARow, int ACol) {
    if (PGridItem item = AGrid.GetItem(ARow, ACol)) {
        __builtin_prefetch(&item->strText, 1);
        __builtin_prefetch(&item->strData, 1);
    }
}

// A short text put in place: a place number of as many digits as the one
// before (most of a board's) is written over it, with no call.
void PutShort(std::string& AText, std::string_view AValue) {
    // Going from "42" to "17" overwrites two characters in place; going from "9" to "10" changes
    // the length and takes the assign.
    if (AText.size() == AValue.size())
        std::copy(AValue.begin(), AValue.end(), AText.begin());
    else
        AText.assign(AValue);
}

}  // namespace

// Returns the slot of a code, not its row: the slot's Key must still be looked up in RowOfKey.
// Probing steps to the next slot and wraps by the mask, which needs a power-of-two size. It ends
// because ReadReorderTable leaves at least half of the slots empty, marked by a negative key.
int TGPDynamicReport::TReorderTable::Find(std::string_view ACode) const {
    if (Slots.empty())
        return -1;
    const std::size_t mask = Slots.size() - 1;
    const std::size_t h = std::hash<std::string_view>()(ACode);
    for (std::size_t s = h & mask; Slots[s].Key >= 0; s = (s + 1) & mask)
        if (Slots[s].Hash == h && Codes[static_cast<std::size_t>(Slots[s].Key)] == ACode)
            return static_cast<int>(s);
    return -1;
}

// Builds the hash table of the codes now in the grid. It fails on a missing code cell or a code
// that stands on two rows, because a code must then lead to exactly one row.
bool TGPDynamicReport::ReadReorderTable() {
    TReorderTable& t = FReorderTable;
    // The stamp is cleared first and set last, so a build that stops halfway leaves a table that
    // CurrentReorderTable rejects.
    t.Stamp.reset();
    const int n = m_ctlReport->Count();
    const auto count = static_cast<std::size_t>(n);
    // Twice the row count, rounded up to a power of two: 3 rows give 8 slots and mask 7, and 0
    // rows still give 2 slots. A grid at most half full keeps probe runs short.
    const std::size_t mask = std::bit_ceil(2 * std::max<std::size_t>(count, 1)) - 1;
    t.Slots.assign(mask + 1, {});
    t.Codes.resize(count);
    t.RowOfKey.resize(count);
    const std::hash<std::string_view> hash;
    for (int r = 0; r < n; ++r) {
        if (r + kCellsAhead < n)
            PrefetchCell(*m_ctlReport, r + kCellsAhead, m_nStockFieldId);
        PGridItem item = m_ctlReport->GetItem(r, m_nStockFieldId);
        if (!item)
            return false;
        const std::string_view code = item->strData;
        const std::size_t h = hash(code);
        std::size_t s = h & mask;
        for (; t.Slots[s].Key >= 0; s = (s + 1) & mask)
            if (t.Slots[s].Hash == h && t.Codes[static_cast<std::size_t>(t.Slots[s].Key)] == code)
                return false;  // a code on two rows
        // Each row is its own code's key.
        t.Slots[s] = {h, r};
        t.Codes[static_cast<std::size_t>(r)].assign(code);
        t.RowOfKey[static_cast<std::size_t>(r)] = r;
    }
    t.Column = m_nStockFieldId;
    t.Rows = count;
    t.Stamp = m_ctlReport->RowsStamp();
    return true;
}

// Returns the table while it still describes the grid, else null. Rows changed elsewhere show up
// in the grid's stamp; a rebuilt set of columns may move the code column, so that is compared as
// well.
const TGPDynamicReport::TReorderTable* TGPDynamicReport::CurrentReorderTable() const {
    const TReorderTable& t = FReorderTable;
    if (!m_ctlReport || !t.Stamp || *t.Stamp != m_ctlReport->RowsStamp() || t.Column != m_nStockFieldId ||
        t.Rows != static_cast<std::size_t>(m_ctlReport->Count()))
        return nullptr;
    return &t;
}

// The table answers when it was read from the same column the base search uses. A miss in a
// current table is final and gives -1. A stale table isn't rebuilt here; the base search does the
// work instead.
int TGPDynamicReport::FindCodeRow(const std::string& ACode) {
    if (m_nStockFieldId >= 0 && m_nStockFieldId == StockCodeColumn())
        if (const TReorderTable* t = CurrentReorderTable()) {
            const int s = t->Find(ACode);
            return s < 0 ? -1 : t->RowOfKey[static_cast<std::size_t>(t->Slots[static_cast<std::size_t>(s)].Key)];
        }
    return TGPBaseReport::FindCodeRow(ACode);
}

// Moves the existing rows into the order of ACodes, which must be the same codes. False tells the
// caller that the rows could not be reused, for instance because the list is longer than
// FixRowCount allows rows. The caller must have checked the grid and the definition, as both are
// used here without a test.
bool TGPDynamicReport::ReorderRowsAs(const std::vector<std::string>& ACodes) {
    const int n = m_ctlReport->Count();
    if (m_nStockFieldId < 0 || n == 0 || static_cast<int>(ACodes.size()) != n || n > FixRowCount)
        return false;
    // The table is read once and then kept up to date below, so repeated re-sorts of the same rows
    // skip the reading.
    if (!CurrentReorderTable() && !ReadReorderTable())
        return false;
    TReorderTable& t = FReorderTable;
    const auto count = static_cast<std::size_t>(n);
    const std::size_t mask = t.Slots.size() - 1;
    // Three passes whose reads do not wait on one another: the codes'
    // hashes; their slots, each asked for some codes ahead, and the codes
    // they hold asked for; the codes compared.
    const std::hash<std::string_view> hash;
    t.Hashes.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        t.Hashes[i] = hash(ACodes[i]);
    t.Found.resize(count);
    t.Order.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kSlotsAhead < count)
            __builtin_prefetch(&t.Slots[t.Hashes[i + kSlotsAhead] & mask]);
        const std::size_t h = t.Hashes[i];
        std::size_t s = h & mask;
        // Compares hashes alone, so this pass doesn't wait for the texts. The texts are compared
        // afterwards, before any row has moved.
        while (t.Slots[s].Key >= 0 && t.Slots[s].Hash != h)
            s = (s + 1) & mask;
        if (t.Slots[s].Key < 0)
            return false;  // not a row's code: the rows are built anew
        __builtin_prefetch(&t.Codes[static_cast<std::size_t>(t.Slots[s].Key)]);
        t.Found[i] = static_cast<int>(s);
        // Order[i] is the present row of the code that belongs on row i. With rows A, B, C and the
        // list C, A, B it becomes 2, 0, 1.
        t.Order[i] = t.RowOfKey[static_cast<std::size_t>(t.Slots[s].Key)];
    }
    for (std::size_t i = 0; i < count; ++i)
        if (t.Codes[static_cast<std::size_t>(t.Slots[static_cast<std::size_t>(t.Found[i])].Key)] != ACodes[i])
            return false;  // two codes of one hash: the rows are built anew
    if (!m_ctlReport->ReorderRows(t.Order))
        return false;  // a code twice in the list
    // Code i of the list is on row i now.
    for (std::size_t i = 0; i < count; ++i)
        t.RowOfKey[static_cast<std::size_t>(t.Slots[static_cast<std::size_t>(t.Found[i])].Key)] = static_cast<int>(i);
    // Moving the rows was the table's own doing, so the new stamp is taken over. Keys stay fixed
    // and just RowOfKey changes: in the example A, B, C now map to rows 1, 2, 0.
    t.Stamp = m_ctlReport->RowsStamp();
    // Collects the local columns that show a row's place, since their text is the one thing in a
    // moved row that becomes out of date.
    std::vector<std::size_t> places;
    for (std::size_t c = 0; c < FReportInfo->FieldInfos.size(); ++c)
        if (FReportInfo->FieldInfos[c]->IsLocal && ShowsRowPlace(*FReportInfo->FieldInfos[c]))
            places.push_back(c);
    // A row moves with its cells, made for its code; only its place is new,
    // and that is the number alone (the place cell's colour follows the code).
    // The rows are renumbered in the order of their keys, the order their
    // cells were read in and mostly lie in memory: in the list's order the
    // walk jumps over the whole board's cells.
    for (std::size_t k = 0; k < count; ++k) {
        const int r = t.RowOfKey[k];
        ::widgets::PGridRow row = m_ctlReport->GetRow(r);
        row->lParam = r;
        if (places.empty())
            continue;
        if (k + kCellsAhead < count)
            if (const PGridItem ahead = m_ctlReport->GetRow(t.RowOfKey[k + kCellsAhead])
                                            ->vctItem.GetItemPtr(static_cast<int>(places.front()))) {
                __builtin_prefetch(&ahead->strText, 1);
                __builtin_prefetch(&ahead->strData, 1);
            }
        // An int needs at most 11 characters, so 16 are enough. to_chars writes no terminator,
        // hence the view built from its end pointer.
        char digits[16];
        const auto end = std::to_chars(std::begin(digits), std::end(digits), r).ptr;
        const std::string_view place(digits, static_cast<std::size_t>(end - digits));
        for (const std::size_t c : places)
            if (::widgets::tagGridItem* cell = row->vctItem.GetItemPtr(static_cast<int>(c))) {
                PutShort(cell->strText, place);
                PutShort(cell->strData, place);
            }
    }
    return true;
}

// Appends, sorts and then requests, in that order, because sorting decides which rows are in view.
// The grid must have been cleared by the caller.
void TGPDynamicReport::FillReportRows() {
    if (!FReportInfo || !m_ctlReport)
        return;
    AppendRowsFor(GetStockList());
    ApplySort();
    RequestVisibleData();
    // The rows in view have just been requested; a tick still pending would repeat that.
    m_timer->SetEnabled(false);
}

// Gives the first row and the number of rows in view. One more than a page is counted, for a row
// cut off at the bottom. With 100 rows, a page of 10 and position 95 the result is 95 and 5; a
// position past the end gives 0 rows.
std::pair<int, int> TGPDynamicReport::VisibleRows() const {
    if (!m_ctlReport || !m_sbrVert)
        return {0, 0};
    const int count = m_ctlReport->Count();
    const int first = std::min(m_sbrVert->Pos(), count);
    const int n = std::min(m_ctlReport->GetPageItemCount() + 1, count - first);
    return {first, std::max(0, n)};
}

// Tells the server which codes are in view and fills their cells right away with what it can
// supply. A hidden widget asks for nothing; OnChangeVisible starts the timer when it is shown
// again.
void TGPDynamicReport::RequestVisibleData() {
    Thread().check();
    if (!FReportInfo || !GetVisible() || !m_iDataServer || !m_ctlReport)
        return;
    std::vector<std::string> codes;
    const auto [first, n] = VisibleRows();
    for (int r = first; r < first + n; ++r)
        if (PGridItem item = m_ctlReport->GetItem(r, m_nStockFieldId))
            codes.push_back(item->strData);
    m_iDataServer->RequestData(codes);
    FillVisibleCells();
}

void TGPDynamicReport::FillVisibleCells() {
    if (!FReportInfo || !m_iDataServer || !m_ctlReport)
        return;
    const auto [first, n] = VisibleRows();
    for (int r = first; r < first + n; ++r) {
        const std::string code = m_nStockFieldId >= 0 && m_ctlReport->GetItem(r, m_nStockFieldId)
                                     ? m_ctlReport->GetItem(r, m_nStockFieldId)->strData
                                     : std::string();
        for (std::size_t c = 0; c < FReportInfo->FieldInfos.size(); ++c) {
            const auto& f = *FReportInfo->FieldInfos[c];
            // Local cells were filled when the row was made and don't depend on quotes.
            if (f.IsLocal)
                continue;
            if (PGridItem item = m_ctlReport->GetItem(r, static_cast<int>(c)))
                m_iDataServer->FillItemData(code, r, f, *item);
        }
    }
}

// Starting the count again at each call turns a burst of scroll or size events into one request
// after the last of them.
void TGPDynamicReport::RestartTimer() {
    m_counter = 0;
    m_timer->SetEnabled(true);
}

void TGPDynamicReport::OnTimerTick() {
    // The first tick only counts. A restart can fall anywhere between two ticks, so waiting for
    // the second gives roughly 50 to 100 ms of quiet.
    if (++m_counter < 2)
        return;
    m_timer->SetEnabled(false);
    if (m_sbrVert && m_sbrVert->Page() >= 0)
        RequestVisibleData();
}

void TGPDynamicReport::OnEndVScroll() { RestartTimer(); }

void TGPDynamicReport::OnSizeChange() {
    TGPBaseReport::OnSizeChange();
    RestartTimer();
}

void TGPDynamicReport::OnServerDataUpdate(const TZrReportUpdateList& AUpdateList) {
    // A pending re-subscription has priority: it fills the cells itself.
    if (!FReportInfo || !GetVisible() || m_timer->Enabled() || !m_ctlReport || !m_iDataServer)
        return;
    // Holds pointers into AUpdateList rather than copies, so it must not be kept beyond this call.
    // Codes are compared in upper case on both sides.
    std::unordered_map<std::string, const std::vector<std::string>*> byCode;
    for (const auto& [code, columns] : AUpdateList)
        byCode[asciiUpper(code)] = &columns;
    // Filling changes no row, so nothing is locked: the grid repaints
    // exactly the cells filled, and neither its bars nor its other rows.
    std::vector<std::pair<int, int>> cells;
    const auto [first, n] = VisibleRows();
    for (int r = first; r < first + n; ++r) {
        PGridItem codeCell = m_ctlReport->GetItem(r, m_nStockFieldId);
        if (!codeCell)
            continue;
        auto it = byCode.find(asciiUpper(codeCell->strData));
        if (it == byCode.end())
            continue;
        const std::string code = codeCell->strData;
        for (const std::string& name : *it->second) {
            // The server may push columns this definition doesn't show; they are skipped.
            auto col = m_diFieldAndColId.find(name);
            if (col == m_diFieldAndColId.end())
                continue;
            if (PGridItem item = m_ctlReport->GetItem(r, col->second)) {
                m_iDataServer->FillItemData(code, r, *FReportInfo->FieldInfos[col->second], *item);
                // A column named twice for one code is filled twice but repainted once.
                if (std::find(cells.begin(), cells.end(), std::make_pair(r, col->second)) == cells.end())
                    cells.emplace_back(r, col->second);
            }
        }
    }
    // After a re-order the row numbers gathered in cells no longer match the rows, so the whole
    // grid is drawn instead.
    if (OrderVisibleRows())
        m_ctlReport->Refresh();
    else
        m_ctlReport->RepaintCells(cells);
}

// Re-sorts just the rows in view by their current values, between two rankings from the server.
// Returns true when rows moved, and the caller must then redraw everything.
bool TGPDynamicReport::OrderVisibleRows() {
    if (!FReportInfo || !m_ctlReport || !m_iDataServer || m_iDataServer->GetRankStatus() != rsOpen ||
        m_nStockFieldId < 0)
        return false;
    const int column = m_ctlReport->LastSortCol();
    const TColSortType direction = m_ctlReport->ColSortType();
    if (column < 0 || static_cast<std::size_t>(column) >= FReportInfo->FieldInfos.size() ||
        direction == TColSortType::CsNone)
        return false;
    const TZrReportFieldInfo& field = *FReportInfo->FieldInfos[static_cast<std::size_t>(column)];
    const auto [first, n] = VisibleRows();
    std::vector<std::pair<double, std::string>> shown;
    shown.reserve(static_cast<std::size_t>(std::max(n, 0)));
    for (int r = first; r < first + n; ++r) {
        const std::string code = RowCode(r);
        const std::optional<double> value = m_iDataServer->RankValue(code, field);
        if (!value)
            return false;  // a row without its value: the ranking's order stands
        shown.emplace_back(*value, code);
    }
    const bool ascending = direction == TColSortType::CsAsc;
    // The comparison is strict, as the sort requires: with <= or >= equal values would each count
    // as before the other.
    const auto before = [ascending](const auto& a, const auto& b) {
        return ascending ? a.first < b.first : a.first > b.first;
    };
    if (std::is_sorted(shown.begin(), shown.end(), before))
        return false;
    // Equal values keep the order the ranking gave them.
    std::stable_sort(shown.begin(), shown.end(), before);
    // The selected code is remembered, not just its row number, because another code may stand on
    // that row after the move.
    const int selected = m_ctlReport->CurSel();
    const std::string highlighted = selected >= 0 ? RowCode(selected) : std::string();
    std::vector<std::string> codes;
    codes.reserve(static_cast<std::size_t>(m_ctlReport->Count()));
    // The move needs a complete list, so rows outside the view contribute their present codes.
    // With first 20 and n 10, rows 20 to 29 come from shown and the others stay put.
    for (int r = 0; r < m_ctlReport->Count(); ++r)
        codes.push_back(r >= first && r < first + n ? shown[static_cast<std::size_t>(r - first)].second : RowCode(r));
    if (!ReorderRowsAs(codes))
        return false;
    // The fixed list and the frame's list follow the grid, so a later refill and moving through
    // the frame's list use the order on screen.
    if (m_bFixStockList)
        m_lstFixStockList = codes;
    ReorderFramSectorElement(codes);
    // A selected row outside the view hasn't moved and keeps its number; one inside is looked up
    // by its code.
    int row = selected;
    for (int r = first; !highlighted.empty() && r < first + n; ++r)
        if (RowCode(r) == highlighted)
            row = r;
    m_ctlReport->SetCurSel(row);
    return true;
}

// Takes a ranked list from the server. Lists that arrive while ranking is closed or suspended are
// ignored, so a late answer can't replace rows that are now sorted locally or hidden.
void TGPDynamicReport::OnRefreshList(const std::vector<std::string>& AZelmCodeList) {
    if (!FReportInfo || !m_iDataServer || m_iDataServer->GetRankStatus() != rsOpen || !m_ctlReport)
        return;
    m_ctlReport->LockUpdate();
    if (m_bFixStockList)
        m_lstFixStockList = AZelmCodeList;
    // Selecting the current code below may scroll the grid; the position is noted to decide at the
    // end how much has to be redrawn.
    const int scrolled = m_sbrVert ? m_sbrVert->Pos() : 0;
    // A re-sort hands over the same codes: the rows only move.
    const bool moved = ReorderRowsAs(AZelmCodeList);
    if (moved) {
        SelFramCurCode("");
        ReorderFramSectorElement(AZelmCodeList);
    } else {
        m_ctlReport->Clear();
        AppendRowsFor(AZelmCodeList);
        SelFramCurCode("");
        SetFramSectorElement(true);
    }
    // Even when no row was added, other codes may now be in view, so the request has to follow the
    // new order.
    RequestVisibleData();
    // Rows that only moved under a view that stayed leave the bars and the
    // header as drawn; every row shown is drawn afresh (the widget's kept
    // picture goes with the old rows, and the pushes that follow repaint only
    // their own cells).
    if (moved && (m_sbrVert ? m_sbrVert->Pos() : 0) == scrolled) {
        m_ctlReport->UnlockMovedRows();
        m_ctlReport->RefreshRows();
        return;
    }
    m_ctlReport->UnlockUpdate(true);
    m_ctlReport->Refresh();
}

// Puts the definition's sort into effect in one of three ways: no sort, a sort by the grid for a
// local column, or a ranked list from the server. In the first two, server ranking is closed so
// that no list overrides the rows.
void TGPDynamicReport::ApplySort() {
    Thread().check();
    if (!FReportInfo || !m_ctlReport)
        return;
    const int sortCol = FindColumnByName(FReportInfo->SortcolName, FReportInfo.get());
    // A user sector whose grid has no sort keeps the user's own order, even if the definition
    // names a sort column.
    const bool unsortedUserSector = m_bUserSector && m_ctlReport->ColSortType() == TColSortType::CsNone;
    auto close = [&] {
        if (m_iDataServer)
            m_iDataServer->SetRankStatus(rsClose);
    };
    if (unsortedUserSector || sortCol < 0) {
        SelFramCurCode("");
        SetFramSectorElement(true);
        close();
        m_ctlReport->SetLastSortCol(-1);
        return;
    }
    const auto& f = *FReportInfo->FieldInfos[sortCol];
    if (f.IsLocal) {
        m_ctlReport->SetLastSortCol(sortCol);
        close();
        if (FReportInfo->Sorttype != hqcalc::sdNone) {
            const bool asc = FReportInfo->Sorttype == hqcalc::sdAsc;
            m_ctlReport->SetColSortType(asc ? TColSortType::CsAsc : TColSortType::CsDesc);
            m_ctlReport->SortCol(static_cast<std::uint32_t>(sortCol), asc);
        }
        // Selection and the frame's list come after the sort, since both depend on the final row
        // order. For a ranked column OnRefreshList does this when the list arrives.
        SelFramCurCode("");
        SetFramSectorElement(true);
        return;
    }
    m_ctlReport->SetLastSortCol(sortCol);
    m_ctlReport->SetColSortType(FReportInfo->Sorttype == hqcalc::sdAsc    ? TColSortType::CsAsc
                                : FReportInfo->Sorttype == hqcalc::sdDesc ? TColSortType::CsDesc
                                                                          : TColSortType::CsNone);
    // The request is made even when hidden, but ranking is then suspended until OnChangeVisible
    // restarts it.
    if (m_iDataServer) {
        m_iDataServer->RequestList(ListName(), f, FReportInfo->Sorttype);
        m_iDataServer->SetRankStatus(rsOpen);
        if (!GetVisible())
            m_iDataServer->SetRankStatus(rsSuspend);
    }
}

void TGPDynamicReport::OnClickedCol(int nCol, PGridColumn pcol) {
    // The column id is used as an index into FieldInfos below, so an id beyond the fields is
    // refused here.
    if (!FReportInfo || !pcol || !pcol->bSortCol || pcol->dwID >= FReportInfo->FieldInfos.size())
        return;
    const auto& f = *FReportInfo->FieldInfos[pcol->dwID];
    const TColSortType state = m_ctlReport->ColSortType();
    // A server-ranked column: the rows, their selection and the frame's list
    // stay as they are until the server's list replaces them.
    const bool ranked = m_iDataServer && !f.IsLocal && !(m_bUserSector && state == TColSortType::CsNone);
    if (ranked)
        RememberClickedSort(pcol);
    else
        TGPBaseReport::OnClickedCol(nCol, pcol);
    // With the sort switched off, a user sector returns to its own order. Sorted rows no longer
    // hold that order, so they are built anew from the stock list.
    if (m_bUserSector && state == TColSortType::CsNone) {
        m_ctlReport->LockUpdate();
        m_ctlReport->Clear();
        FillReportRows();
        m_ctlReport->UnlockUpdate(true);
        m_ctlReport->Refresh();
        if (m_iDataServer)
            m_iDataServer->SetRankStatus(rsClose);
        return;
    }
    if (!m_iDataServer)
        return;
    // Other rows may be in view after a local sort, so their quotes are requested through the
    // timer.
    if (f.IsLocal) {
        m_iDataServer->SetRankStatus(rsClose);
        SelFramCurCode("");
        SetFramSectorElement(true);
        RestartTimer();
        return;
    }
    // Ranking stays closed until the new request is made, so OnRefreshList ignores a list
    // delivered in between.
    m_iDataServer->SetRankStatus(rsClose);
    // The server's list replaces the rows; until it comes they stand as painted.
    m_ctlReport->KeepRowsOnThisClick();
    const TZrSortDirection dir = state == TColSortType::CsAsc    ? hqcalc::sdAsc
                                 : state == TColSortType::CsDesc ? hqcalc::sdDesc
                                                                 : hqcalc::sdNone;
    m_iDataServer->RequestList(ListName(), f, dir);
    m_iDataServer->SetRankStatus(rsOpen);
}

// Compares the sums of the codes' hashes, so order plays no part: rows A, B, C match a sector C,
// A, B, while an added or removed code changes the sum. A sector that isn't found adds up to 0.
bool TGPDynamicReport::IsSameAsSector() {
    if (!FReportInfo || !m_ctlReport || m_nStockFieldId < 0)
        return false;
    std::hash<std::string> hash;
    std::uint64_t rows = 0, members = 0;
    for (int r = 0; r < m_ctlReport->Count(); ++r)
        if (PGridItem item = m_ctlReport->GetItem(r, m_nStockFieldId))
            rows += hash(item->strData);
    ::widgets::TGraphicsFrameEx* frame = FrameEx();
    if (ZrPtr<IZrSector> sector = frame ? frame->GetSectorByName(FSectorName) : nullptr)
        for (const std::string& code : sector->GetElementAll())
            members += hash(code);
    return rows == members;
}

// Showing restarts quotes and ranking; hiding stops the timer, ends the data and suspends ranking.
// Suspending instead of closing lets RestartRank take the ranking up again.
void TGPDynamicReport::OnChangeVisible(bool bFireSource) {
    Thread().check();
    TGPBaseReport::OnChangeVisible(bFireSource);
    if (GetVisible()) {
        if (!ParentFrame())
            return;
        // A user sector may have been edited while the widget was hidden, so its rows are rebuilt
        // if the codes differ.
        if (m_bUserSector && m_ctlReport && !IsSameAsSector()) {
            m_ctlReport->LockUpdate();
            m_ctlReport->Clear();
            FillReportRows();
            m_ctlReport->UnlockUpdate(true);
        }
        RestartTimer();
        if (m_iDataServer)
            m_iDataServer->RestartRank();
        return;
    }
    m_timer->SetEnabled(false);
    if (m_iDataServer) {
        m_iDataServer->TerminateData();
        m_iDataServer->SetRankStatus(rsSuspend);
    }
    // No hover or scroll event may follow once the widget is hidden, so the hint, cursor and mouse
    // are given back here.
    if (::widgets::TGraphicsFrame* frame = ParentFrame()) {
        frame->SetShowHint(false);
        frame->SetScreenCursor(::widgets::TCursor::crDefault);
        frame->SetChildManagedMouse(false);
    }
}

// Selecting a code can scroll the grid, so the rows in view are requested at once and a pending
// tick is dropped. A mere notification skips this.
bool TGPDynamicReport::SetCode(const quotedata::CodeData& Code, bool ANotifyOnly) {
    Thread().check();
    const bool result = TGPBaseReport::SetCode(Code, ANotifyOnly);
    if (!ANotifyOnly && (Code.t & 1)) {
        RequestVisibleData();
        m_timer->SetEnabled(false);
    }
    return result;
}

// The base sees the key first. Insert and Delete then count as handled even when the conditions
// for their command aren't met.
bool TGPDynamicReport::OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) {
    const bool handled = TGPBaseReport::OnKeyDown(CharCode, KeyData);
    ::widgets::TGraphicsFrameEx* frame = FrameEx();
    if (CharCode == kKeyInsert) {
        if (frame && m_ctlReport && m_ctlReport->CurSel() >= 0)
            frame->DoHQCommand("ADDTOUSERSECTOR", {ZrVariant(std::string(kMyStocksSector))});
        return true;
    }
    if (CharCode == kKeyDelete) {
        ::widgets::TGPPage* page = CurrentPage();
        const std::string code = page ? page->CurrentCode() : std::string();
        // Deleting applies to user sectors alone, and needs a selected row and a current code on
        // the page, which is the code sent.
        if (frame && m_ctlReport && m_ctlReport->CurSel() >= 0 && m_bUserSector && !code.empty())
            frame->DoHQCommand("HQCMD_DELFROMUSERSECTOR", {ZrVariant(FSectorName), ZrVariant(code)});
        return true;
    }
    return handled;
}

// Style 0 is drawn by the base and style 6 as a colour bar; other styles draw nothing here.
void TGPDynamicReport::OwnerDrawItem(gfx::Canvas& dc, gfx::Rect& rcItem, PGridColumn pcol, int nColOrder, int nRow,
                                     PGridItem pItem) {
    if (!pItem)
        return;
    if (pItem->dwTextStyle == 0) {
        TGPBaseReport::OwnerDrawItem(dc, rcItem, pcol, nColOrder, nRow, pItem);
        return;
    }
    if (pItem->dwTextStyle != 6 || !m_ctlReport)
        return;
    const gfx::Color header = m_ColorMgr ? m_ColorMgr->GetColor("REPORTHEADERBG") : 0;
    gfx::Rect rc{rcItem.left + 1, rcItem.top + m_ctlReport->ItemTopFix, rcItem.right - 1,
                 rcItem.bottom - m_ctlReport->ItemTopFix};
    // The background covers the whole cell before the size test, so a cell too small for the bar
    // is still painted.
    dc.fillRect(rcItem, gfx::Brush::solid(header));
    if (rc.isEmpty())
        return;
    // Three stops: 2, 4 and 2 steps of the bar's width.
    const gfx::Color a = m_ColorMgr ? m_ColorMgr->GetColor("MA2") : 0;
    const gfx::Color b = m_ColorMgr ? m_ColorMgr->GetColor("MA3") : 0;
    const gfx::Color c = m_ColorMgr ? m_ColorMgr->GetColor("MA4") : 0;
    const int w = rc.width();
    // Multiplying before dividing keeps narrow bars in proportion. A bar 80 wide starting at 10
    // gets its stops at 30 and 70, and the three strips share these edges, so no gap appears
    // between them.
    const int x1 = rc.left + w * 2 / 8, x2 = rc.left + w * 6 / 8;
    dc.gradientFill({rc.left, rc.top, x1, rc.bottom}, a, b, true);
    dc.gradientFill({x1, rc.top, x2, rc.bottom}, b, b, true);
    dc.gradientFill({x2, rc.top, rc.right, rc.bottom}, b, c, true);
}

}  // namespace quotes::reports
