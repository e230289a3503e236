/*
 * Shows a table of securities for a named sector or for a fixed list of codes, and passes the
 * selected code on to the page and frame around it. SetSectorAndReport or SetStockListAndReport
 * picks the list and loads a definition file; RefreshReport must follow, since it merges one
 * definition with the user's settings and builds columns and rows. A column's id is its index in
 * FReportInfo->FieldInfos, and widths, sorting and lookups all rest on that. Column changes are
 * stored through the loader and read back by the next refresh. A selection reaches page and frame
 * at once, while the wider notification waits for a short timer.
 */
#include "quotes/reports/UGPBaseReport.h"

#include "core/commands/ZrCommand.h"
#include "core/contracts/ISession.h"
#include "core/format/ZrFormat.h"
#include "core/log/AppLogs.h"
#include "platform/text/Text.h"
#include "quotedata/reports/uZrLoadReport.h"
#include "widgets/UGraphicsUtil.h"
#include "widgets/frame/FrameTypes.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/pageframe/GraphicsFrameEx.h"
#include "widgets/report/GPScrollBar.h"
#include "widgets/tabs/GPPage.h"
#include "widgets/uColorMgrEx.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace quotes::reports {

using platform::text::asciiUpper;
using ::widgets::PGridColumn;
using ::widgets::PGridItem;
using ::widgets::TColSortType;

namespace {

// A missing scheme and an unknown key both give 0, so the painting code can ask for a colour
// without checking first.
gfx::Color SchemeColor(const ::widgets::TColorMgrEx* scheme, const char* key) {
    const gfx::Color* slot = scheme ? scheme->colorSlot(key) : nullptr;
    return slot ? *slot : 0;
}

// Rounds halves to the even neighbour, as the grid's width arithmetic does.
int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace

// ---- the widget ----

TGPBaseReport::TGPBaseReport() : FConfigReportName(), m_timerNotifyCode(std::make_unique<TZrTimer>(this)) {
    // The timer stays off until RestartNotifyTimer turns it on. OnNotifyTimer acts on the second
    // tick after that, so a selection settles for more than one interval before it is announced.
    m_timerNotifyCode->SetEnabled(false);
    m_timerNotifyCode->SetInterval(100);
    m_timerNotifyCode->SetOnTimer([this] { OnNotifyTimer(); });
}

// Last chance to store widths the user dragged since the previous save. The exception is caught
// because one leaving a destructor would end the program.
TGPBaseReport::~TGPBaseReport() {
    try {
        SaveColumnWidths();
    } catch (const std::exception& e) {
        AppLog::Caught("report: the column widths", e);
    }
    // The callback uses this object's members, so the timer goes first, while they all still
    // exist.
    m_timerNotifyCode.reset();
}

::widgets::TGraphicsFrameEx* TGPBaseReport::FrameEx() const {
    // Null under a plain TGraphicsFrame as well as with no frame at all. Callers have to check,
    // and the functions that need the extended frame then do nothing or return an empty result.
    return dynamic_cast<::widgets::TGraphicsFrameEx*>(ParentFrame());
}

::widgets::TGPPage* TGPBaseReport::CurrentPage() {
    // The page that holds the widget wins; the frame's current page is only the fallback.
    if (auto* page = dynamic_cast<::widgets::TGPPage*>(GetPage()))
        return page;
    ::widgets::TGraphicsFrameEx* frame = FrameEx();
    return frame ? frame->CurPage() : nullptr;
}

// Null when the parent is not an extended frame. The check ties use of the loader to the widget's
// own thread.
quotedata::reports::TzrLoadReport* TGPBaseReport::Loader() const {
    Thread().check();
    ::widgets::TGraphicsFrameEx* frame = FrameEx();
    return frame ? frame->ReportLoader() : nullptr;
}

std::filesystem::path TGPBaseReport::ReportFolder() const {
    ::widgets::TGraphicsFrameEx* frame = FrameEx();
    return frame ? std::filesystem::path(frame->SectorAnalysisPath()) : std::filesystem::path();
}

// A SecurityByCode service, when set, replaces the frame's lookup completely: a null from it is
// returned as it is, without asking the frame.
ZrPtr<IZrSecurity> TGPBaseReport::SecurityOf(const std::string& ACode) const {
    if (Services().SecurityByCode)
        return Services().SecurityByCode(ACode);
    ::widgets::TGraphicsFrame* frame = ParentFrame();
    return frame ? frame->GetSecurityByCode(ACode) : nullptr;
}

bool TGPBaseReport::SectorIsUserSector(const std::string& AName) const {
    ::widgets::TGraphicsFrameEx* frame = FrameEx();
    // An empty name is refused here because SetStockListAndReport clears FSectorName, and a fixed
    // list must not pass for a user's sector.
    if (!frame || !frame->UserSectorRoot || AName.empty())
        return false;
    ZrPtr<IZrSector> root = frame->UserSectorRoot();
    return root && root->GetSubSectorByName(AName);
}

// Rounds up, so scaled text and columns never get less room than the exact product: 15 x 1.1 =
// 16.5 gives 17. The small subtraction absorbs floating-point excess, so 100 x 1.1, held as
// slightly more than 110, gives 110 and not 111.
int TGPBaseReport::ScaleSize(int n) const {
    // The product is cut at 1e-9 first, so 24 x 1.0 stays 24.
    const double v = n * m_dFontSizeChangeRate;
    return static_cast<int>(std::ceil(v - 1e-9));
}

// Keeps the size as a positive number; the font takes it negated, as in ApplyFonts. Before the
// grid exists only the field is set, and OnInitialize applies it later.
void TGPBaseReport::SetHeaderFontHeightDef(int v) {
    Thread().check();
    FHeaderFontHeightDef = v;
    if (m_ctlReport) {
        gfx::Font f = m_ctlReport->DefHeaderFont;
        f.height = -v;
        m_ctlReport->DefHeaderFont = f;
    }
}

void TGPBaseReport::SetItemFontHeightDef(int v) {
    Thread().check();
    FItemFontHeightDef = v;
    if (m_ctlReport) {
        gfx::Font f = m_ctlReport->DefItemFont;
        f.height = -v;
        m_ctlReport->DefItemFont = f;
    }
}

std::string TGPBaseReport::FontSizeChangeRateText() const { return core::format::FloatToStr(m_dFontSizeChangeRate); }

// Text that does not parse, zero and negative numbers all become 1. The rate must stay above zero
// because OnTrackedHeader divides by it. The grid is not touched here; the new rate shows after
// the next ApplyFonts.
void TGPBaseReport::SetFontSizeChangeRateText(const std::string& v) {
    Thread().check();
    const double rate = platform::text::parseDecimal(v).value_or(0);
    m_dFontSizeChangeRate = rate > 0 ? rate : 1;
}

// Derives heights and fonts from the unscaled defaults each time, so repeated zooming does not
// pile up rounding. The two height fields are set even when there is no grid yet.
void TGPBaseReport::ApplyFonts() {
    Thread().check();
    m_nHeaderHeight = ScaleSize(HeaderHeight);
    m_nItemHeight = ScaleSize(ItemHeight);
    if (!m_ctlReport)
        return;
    const std::uint8_t styles[] = {6};
    // Arial at the scaled size is the fallback. A font returned by GetFont replaces the whole
    // structure, height included.
    gfx::Font header, item;
    header.face = item.face = "Arial";
    header.height = -ScaleSize(FHeaderFontHeightDef);
    item.height = -ScaleSize(FItemFontHeightDef);
    if (auto f = GetFont("BaseReportHeader", "Arial", ScaleSize(FHeaderFontHeightDef), 0, styles))
        header = *f;
    if (auto f = GetFont("BaseReportItem", "Arial", ScaleSize(FItemFontHeightDef), 0, styles))
        item = *f;
    m_ctlReport->DefHeaderFont = header;
    m_ctlReport->DefItemFont = item;
    m_ctlReport->SetColumnHeight(m_nHeaderHeight);
    m_ctlReport->SetItemHeight(m_nItemHeight);
}

void TGPBaseReport::OnInitialize() {
    Thread().check();
    THQBaseWidget::OnInitialize();
    // The grid has to exist before ApplyFonts, which otherwise computes the heights and returns
    // without setting fonts on anything.
    CreateReportControl();
    ApplyFonts();
}

void TGPBaseReport::CreateReportControl() {
    // Makes a second call harmless; without it a new grid and new scroll bars would replace the
    // connected ones.
    if (m_ctlReport)
        return;
    m_ctlReport = new TGPReportGrid(this);
    m_ctlReport->m_aHighlight = {SchemeColor(m_ColorMgr, "HQC_REPORT_HIGHLIGHT_LEVEL1"),
                                 SchemeColor(m_ColorMgr, "HQC_REPORT_HIGHLIGHT_LEVEL2"),
                                 SchemeColor(m_ColorMgr, "HQC_REPORT_HIGHLIGHT_LEVEL3")};
    m_ctlReport->m_crDefItemBkgnd = SchemeColor(m_ColorMgr, "HQC_BACKGD");
    m_ctlReport->m_crDefHightItemBkgnd = SchemeColor(m_ColorMgr, "HQC_BACKGD");
    m_ctlReport->m_crDefItemFg = SchemeColor(m_ColorMgr, "HQC_REPORTITEMTEXT");
    m_ctlReport->m_crSelColor = SchemeColor(m_ColorMgr, "HQC_REPORTSELECTED");
    // The display options are copied into the grid once, at creation, so they have to be set
    // before OnInitialize for this step to pick them up.
    m_ctlReport->SetShowHeader(IsShowHeader);
    m_ctlReport->ShowGridVertLine = ShowGridVertLine;
    m_ctlReport->ShowGridHorzLine = ShowGridHorzLine;
    m_ctlReport->ItemTopFix = 2;
    m_ctlReport->AllowTrackSize = IsTrackSize;
    m_ctlReport->AllowDrag = EnableConfigColumn;
    // The callbacks capture this widget, so the grid must not fire them after the widget is gone.
    // Selection changes arrive here without word of who caused them; the mouse and key handlers
    // report user actions separately.
    m_ctlReport->OnEndSelChange = [this](::widgets::TGPVirtualControl*) { OnEndSelChange(); };
    m_ctlReport->OnClickedColEvent = [this](int nCol, PGridColumn pcol) { OnClickedCol(nCol, pcol); };
    m_ctlReport->OnTrackedHeader = [this](int, PGridColumn pcol, int, int after) { OnTrackedHeader(pcol, after); };
    m_ctlReport->OnColumnDraggedEvent = [this] { SaveColumnOrder(); };
    m_ctlReport->OnItemDraggedEvent = [this] { SaveUserSectorOrder(); };
    m_ctlReport->OnOwnerDrawItem = [this](gfx::Canvas& dc, gfx::Rect& rc, PGridItem item, int nRow, int order,
                                          PGridColumn col) { OwnerDrawItem(dc, rc, col, order, nRow, item); };
    m_ctlReport->OnOwnerDrawHeaderItem = [this](gfx::Canvas& dc, gfx::Rect& rc, ::widgets::tagGridColumn& col) {
        OwnerDrawHeaderItem(dc, rc, col);
    };
    m_sbrVert = new ::widgets::TGPVertScrollBar(this);
    m_sbrHorz = new ::widgets::TGPHorzScrollBar(this);
    m_sbrVert->SetPos(0);
    m_sbrHorz->SetPos(0);
    m_ctlReport->AssociateVScroll(m_sbrVert);
    m_ctlReport->AssociateHScroll(m_sbrHorz);
}

// Empties only the grid. The loaded definitions and the merged report stay, so RefreshReport can
// fill it again without reading the file.
void TGPBaseReport::ClearReport() {
    Thread().check();
    if (!m_ctlReport)
        return;
    m_ctlReport->Reset();
    m_ctlReport->RecalcScrollBar();
    Invalidate(false);
}

// A null pointer clears the remembered code. With HoldReportCode set, SelFramCurCode prefers this
// code to the page's current one.
void TGPBaseReport::SetReportSelCode(const quotedata::CodeData* ACode) {
    Thread().check();
    m_ReportSelCode = ACode ? ACode->GetZelmCode() : std::string();
}

// FDefReportInfo points into an element of m_reportList, so the two must be dropped together or
// the pointer would dangle. Clearing FFileName makes the next load read the file even if its name
// is the same.
void TGPBaseReport::DropDefinitions() {
    FReportInfo.reset();
    FDefReportInfo = nullptr;
    m_reportList.clear();
    FFileName.clear();
}

void TGPBaseReport::LoadDefinitionFile(const std::string& AFile) {
    Thread().check();
    if (AFile.empty()) {
        DropDefinitions();
        return;
    }
    // The same file is not read twice, and the merged report built from it stays in use. To force
    // a reload, DropDefinitions has to run first.
    if (AFile == FFileName)
        return;
    DropDefinitions();
    if (quotedata::reports::TzrLoadReport* loader = Loader()) {
        try {
            loader->LoadReportConfig(ReportFolder(), AFile, m_reportList);
        } catch (const std::exception& e) {
            AppLog::AppLine(std::string("报表定义读取失败: ") + AFile + " " + e.what());
            // A failed read may have left some entries behind; the list is emptied so that no
            // partial set of definitions is used.
            m_reportList.clear();
        }
    }
    // The name is kept after a failed read too, so asking for the same file again does not repeat
    // the attempt until the definitions are dropped.
    FFileName = AFile;
}

// Chooses the data and the definitions but draws nothing. An unknown sector or a missing loader
// drops the definitions, after which RefreshReport finds no report to build.
void TGPBaseReport::SetSectorAndReport(const std::string& ASectorName, const std::string& AReportConfig) {
    Thread().check();
    // This must come before the definitions change: the widths are stored under the current file
    // and report name, and both are about to be replaced.
    SaveColumnWidths();
    m_ReportSelCode.clear();
    FSectorName = ASectorName;
    m_bFixStockList = false;
    ::widgets::TGraphicsFrameEx* frame = FrameEx();
    ZrPtr<IZrSector> sector = frame ? frame->GetSectorByName(ASectorName) : nullptr;
    quotedata::reports::TzrLoadReport* loader = Loader();
    if (!sector || !loader) {
        DropDefinitions();
        return;
    }
    // With no configuration named, the sector's type picks one: type 3 asks for "SECTOR_3". A
    // given name is upper-cased before the lookup.
    const std::string key =
        AReportConfig.empty() ? "SECTOR_" + std::to_string(sector->GetSectorType()) : asciiUpper(AReportConfig);
    LoadDefinitionFile(loader->GetConfigFileName(key));
}

// From here on GetStockList returns the given codes as they are. The empty sector name also makes
// a later SetCode with a sector count as a change, even for the sector shown before. Without a
// loader the empty file name drops the definitions.
void TGPBaseReport::SetStockListAndReport(std::vector<std::string> AStockList, const std::string& AReportConfig) {
    Thread().check();
    FSectorName.clear();
    m_bFixStockList = true;
    m_lstFixStockList = std::move(AStockList);
    quotedata::reports::TzrLoadReport* loader = Loader();
    LoadDefinitionFile(loader ? loader->GetConfigFileName(asciiUpper(AReportConfig)) : std::string());
}

// Rebuilds the grid for the named definition. Callers pass FDefReportInfo->Name by reference, so
// m_reportList must not be cleared in here. If no definition has the name, nothing is rebuilt and
// the previous merged report stays in its field.
void TGPBaseReport::RefreshReport(const std::string& AReportName) {
    Thread().check();
    if (!m_ctlReport)
        return;
    // Stores pending widths first: the merge below replaces FReportInfo, which holds them, and
    // reads the stored settings back.
    SaveColumnWidths();
    // Paired with UnlockUpdate near the end, which is reached whether or not a definition is
    // found. A return added in between would leave the grid locked.
    m_ctlReport->LockUpdate();
    m_ctlReport->Clear();
    m_sbrVert->SetPos(0);
    m_sbrHorz->SetPos(0);
    const quotedata::reports::TZrReportInfo* def = nullptr;
    // The loop does not stop at a match, so the last of several definitions with the same name is
    // used.
    for (const auto& info : m_reportList)
        if (info && info->Name == AReportName)
            def = info.get();
    if (def) {
        FDefReportInfo = def;
        // Lets OnSelectionChanged pass on the first selection even when the page already has that
        // code.
        m_bFirstShow = true;
        FReportInfo.reset();
        if (quotedata::reports::TzrLoadReport* loader = Loader()) {
            try {
                loader->GetMergeReportInfo(std::to_string(ID()), FFileName, *def, FReportInfo);
            } catch (const std::exception& e) {
                AppLog::AppLine(std::string("报表设置读取失败: ") + e.what());
                FReportInfo.reset();
            }
        }
        if (!FReportInfo) {
            // Without the user's settings the definition shows as it stands.
            FReportInfo = std::make_unique<TzrMergeReportInfo>();
            // Only the base part is assigned; whatever the merged type adds keeps its default
            // value.
            static_cast<quotedata::reports::TZrReportInfo&>(*FReportInfo) = *def;
        }
        m_bUserSector = !m_bFixStockList && SectorIsUserSector(FSectorName);
        if (m_bUserSector) {
            // Unsorted is the state in which the user's own order shows. It has to be set before
            // FillReportRows, because GetStockList reads the stored order only while the sort type
            // is CsNone.
            m_ctlReport->SetColSortType(TColSortType::CsNone);
            m_ctlReport->IsThreeStateSort = true;
            m_ctlReport->SelfDragItemMode = true;
        } else {
            m_ctlReport->SelfDragItemMode = false;
            const std::string upper = asciiUpper(FSectorName);
            if (FDefReportInfo->ThreeSort) {
                m_ctlReport->IsThreeStateSort = true;
            } else if (upper == "上证系列指数" || upper == "上证重点指数") {
                // These two index lists also start unsorted. In the ThreeSort case above, the
                // grid's current sort type is left alone.
                m_ctlReport->SetColSortType(TColSortType::CsNone);
                m_ctlReport->IsThreeStateSort = true;
            } else {
                m_ctlReport->IsThreeStateSort = false;
            }
        }
        // The order matters: old columns go first so ids start again at 0, rows need the new
        // columns, and the scroll range is worked out from both at the end.
        m_ctlReport->Reset();
        BuildColumns();
        FillReportRows();
        RepositionReport();
    }
    m_ctlReport->UnlockUpdate(true);
    m_ctlReport->ScrollToView();
    Invalidate(false);
}

// Gives each field one column whose id is its index in FieldInfos. When the user drags columns
// their positions change but the ids do not, so code that walks positions has to translate with
// ColumnIDAt.
void TGPBaseReport::BuildColumns() {
    if (!FReportInfo || !m_ctlReport)
        return;
    m_ctlReport->FLockedCol = FReportInfo->Lockcol;
    // Stays -1 if no field maps to STOCKCODE, and SaveUserSectorOrder then stores nothing. This
    // lookup goes by MapName and exact case, while StockCodeColumn goes by Name and ignores case.
    m_nStockFieldId = -1;
    for (std::size_t i = 0; i < FReportInfo->FieldInfos.size(); ++i) {
        const auto& f = *FReportInfo->FieldInfos[i];
        ::widgets::TSortCompare compare;
        // Only rpSingle fields get the numeric comparison; the others pass an empty one to
        // InsertColumn.
        if (f.DataType == quotedata::reports::rpSingle)
            compare = [this](const ::widgets::tagGridRow& a, const ::widgets::tagGridRow& b, std::uint32_t id) {
                return CompareNumberCells(a, b, id);
            };
        const int id = static_cast<int>(i);
        m_ctlReport->InsertColumn(id, id, f.Caption, 1, f.Width, 0, "", f.IsSort, compare, false, true, f.IsLocal);
        if (f.MapName == "STOCKCODE")
            m_nStockFieldId = id;
    }
    // Replaces the unscaled width given at insertion: a width of 80 at rate 1.1 shows as 88.
    // Indexing FieldInfos by column id here needs the grid to hold exactly the columns inserted
    // above.
    for (int i = 0; i < m_ctlReport->ColumnCount(); ++i)
        if (PGridColumn col = m_ctlReport->GetColByID(i))
            col->nWidth = ScaleSize(FReportInfo->FieldInfos[i]->Width);
}

// Compares cell text as numbers, so "9" comes before "10". A missing cell or text that does not
// parse counts as 0 and sorts among the real zeros. With the column hidden or gone, rows compare
// as equal.
int TGPBaseReport::CompareNumberCells(const ::widgets::tagGridRow& A, const ::widgets::tagGridRow& B,
                                      std::uint32_t AColID) {
    PGridColumn col = m_ctlReport ? m_ctlReport->GetColByID(static_cast<int>(AColID)) : nullptr;
    if (!col || col->bHide)
        return 0;
    auto num = [&](const ::widgets::tagGridRow& r) {
        const ::widgets::tagGridItem* cell = r.vctItem.GetItemPtr(static_cast<int>(AColID));
        return cell ? platform::text::parseDecimal(cell->strData).value_or(0) : 0.0;
    };
    const double a = num(A), b = num(B);
    return a > b ? 1 : a < b ? -1 : 0;
}

// Returns the first match, or -1 for no match or a null report. The index is a column id only when
// AInfo is the merged report the grid was built from.
int TGPBaseReport::FindColumnByName(const std::string& AName, const quotedata::reports::TZrReportInfo* AInfo) {
    if (!AInfo)
        return -1;
    for (std::size_t i = 0; i < AInfo->FieldInfos.size(); ++i)
        if (platform::text::asciiEqualNoCase(AInfo->FieldInfos[i]->Name, AName))
            return static_cast<int>(i);
    return -1;
}

int TGPBaseReport::StockCodeColumn() const { return FindColumnByName("STOCKCODE", FReportInfo.get()); }

// Reads the code from the row as now displayed, so the same index gives another code after a sort.
// A missing code column or cell gives an empty string.
std::string TGPBaseReport::RowCode(int ARow) const {
    const int col = StockCodeColumn();
    if (!m_ctlReport || col < 0)
        return {};
    PGridItem item = m_ctlReport->GetItem(ARow, col);
    return item ? item->strData : std::string();
}

// Picks the source in order: the fixed list, then the user's stored order, then the sector's
// members. An unknown sector gives an empty list.
std::vector<std::string> TGPBaseReport::GetStockList() {
    if (m_bFixStockList)
        return m_lstFixStockList;
    // The stored order counts only while no column sorts the grid; otherwise the sector's own
    // members are used.
    if (m_bUserSector && m_ctlReport && m_ctlReport->ColSortType() == TColSortType::CsNone &&
        Services().UserSectorOrder) {
        std::vector<std::string> out;
        // Empty parts are skipped, so a stray or trailing comma in the stored text does not
        // produce a row without a code.
        for (const std::string& c : quotedata::reports::SplitConfigValue(Services().UserSectorOrder(FSectorName), ','))
            if (!c.empty())
                out.push_back(c);
        // A sector never re-ordered has no stored order: its members as they stand.
        if (!out.empty())
            return out;
    }
    ::widgets::TGraphicsFrameEx* frame = FrameEx();
    ZrPtr<IZrSector> sector = frame ? frame->GetSectorByName(FSectorName) : nullptr;
    return sector ? sector->GetElementAll() : std::vector<std::string>();
}

// Stores the complete list in displayed order after a drag, not just the moved row. Rows without a
// code cell are left out.
void TGPBaseReport::SaveUserSectorOrder() {
    if (!m_ctlReport || m_nStockFieldId < 0 || !Services().StoreUserSectorOrder)
        return;
    std::vector<std::string> codes;
    for (int r = 0; r < m_ctlReport->Count(); ++r)
        if (PGridItem item = m_ctlReport->GetItem(r, m_nStockFieldId))
            codes.push_back(item->strData);
    Services().StoreUserSectorOrder(FSectorName, codes);
}

// A setting is keyed by widget id, definition file, report name and kind, so widgets with
// different ids keep separate settings for one report. Without a loader or a chosen definition the
// value is not stored.
void TGPBaseReport::SaveCustom(const std::string& AKind, const std::string& AValue) {
    quotedata::reports::TzrLoadReport* loader = Loader();
    if (!loader || !FDefReportInfo)
        return;
    loader->UpdateCustomConfig(std::to_string(ID()), FFileName, FDefReportInfo->Name, AKind, AValue);
}

// Writes only after the user has dragged a header. Auto-fitted widths are excluded because they
// follow from the window's size and are not the user's choice.
void TGPBaseReport::SaveColumnWidths() {
    if (IsColumnAutoFit || !SaveColumnWidth || !FReportInfo || !m_bColWidthChanged || !m_ctlReport)
        return;
    std::string value;
    for (int p = 0; p < m_ctlReport->ColumnCount(); ++p) {
        const int id = m_ctlReport->ColumnIDAt(p);
        if (id < 0 || id >= static_cast<int>(FReportInfo->FieldInfos.size()))
            continue;
        const auto& f = *FReportInfo->FieldInfos[id];
        if (!value.empty())
            value += ',';
        // The width is the unscaled one, so the stored value does not depend on the font size in
        // use. Two fields give text such as "NAME:80,PRICE:60", in displayed order.
        value += f.Name + ":" + std::to_string(f.Width);
    }
    SaveCustom("columnwidths", value);
    // Cleared only after the save returns, so a save that throws leaves the widths pending for the
    // next attempt.
    m_bColWidthChanged = false;
}

// The displayed order goes into "showcolumns", the same setting the column chooser writes. Names
// are stored because ids are only indexes; the refresh then rebuilds the columns so that ids and
// positions agree again.
void TGPBaseReport::SaveColumnOrder() {
    if (!FReportInfo || !m_ctlReport)
        return;
    std::string value;
    for (int p = 0; p < m_ctlReport->ColumnCount(); ++p) {
        const int id = m_ctlReport->ColumnIDAt(p);
        if (id < 0 || id >= static_cast<int>(FReportInfo->FieldInfos.size()))
            continue;
        if (!value.empty())
            value += ',';
        value += FReportInfo->FieldInfos[id]->Name;
    }
    SaveCustom("showcolumns", value);
    if (FDefReportInfo)
        RefreshReport(FDefReportInfo->Name);
}

void TGPBaseReport::OnTrackedHeader(PGridColumn pcol, int AWidth) {
    if (!pcol || !FReportInfo || pcol->dwID >= FReportInfo->FieldInfos.size())
        return;
    // Takes the zoom out before keeping the width: 88 pixels at rate 1.1 become 80. Without this
    // the next refresh would scale an already scaled number.
    FReportInfo->FieldInfos[pcol->dwID]->Width = RoundEven(AWidth / m_dFontSizeChangeRate);
    m_bColWidthChanged = true;
}

// These words go into the stored "sortcolumn" setting, so changing one changes what is written for
// the user's sort.
const char* TGPBaseReport::SortStateName(TColSortType t) {
    switch (t) {
        case TColSortType::CsAsc:
            return "sdAsc";
        case TColSortType::CsDesc:
            return "sdDesc";
        case TColSortType::CsNone:
            break;
    }
    return "sdNone";
}

// Takes the sort state from the grid as it stands during the click callback. The merged report is
// updated even when SaveColumnSort is off, so the choice then holds only in memory.
void TGPBaseReport::RememberClickedSort(PGridColumn pcol) {
    if (!FReportInfo || !pcol || !pcol->bSortCol || pcol->dwID >= FReportInfo->FieldInfos.size())
        return;
    const auto& f = *FReportInfo->FieldInfos[pcol->dwID];
    const TColSortType state = m_ctlReport->ColSortType();
    if (SaveColumnSort)
        SaveCustom("sortcolumn", f.Name + ":" + SortStateName(state));
    FReportInfo->SortcolName = f.Name;
    FReportInfo->Sorttype = state == TColSortType::CsAsc    ? hqcalc::sdAsc
                            : state == TColSortType::CsDesc ? hqcalc::sdDesc
                                                            : hqcalc::sdNone;
    // Read and cleared by the next SelFramCurCode, which OnClickedCol calls right after this.
    m_bShouldSelFirstRow = true;
}

// The three steps depend on their order: remembering the sort sets the first-row flag,
// SelFramCurCode uses it to go to the top row, and the frame's list is then taken from the rows as
// displayed.
void TGPBaseReport::OnClickedCol(int, PGridColumn pcol) {
    if (!FReportInfo || !pcol || !pcol->bSortCol || pcol->dwID >= FReportInfo->FieldInfos.size())
        return;
    RememberClickedSort(pcol);
    SelFramCurCode("");
    SetFramSectorElement(true);
}

// The model is given the addresses of both field lists, so it should be used before a refresh or a
// new load replaces them. Without a loaded report it is returned empty.
TReportConfigModel TGPBaseReport::ColumnChooserModel() const {
    TReportConfigModel model;
    if (FDefReportInfo && FReportInfo)
        model.SetIndexItems(&FDefReportInfo->FieldInfos, &FReportInfo->FieldInfos);
    return model;
}

// Saves first, then refreshes: the refresh learns the new columns only by merging the stored
// setting.
void TGPBaseReport::ApplyShowColumns(const std::string& AShowColumns) {
    if (!FDefReportInfo)
        return;
    SaveCustom("showcolumns", AShowColumns);
    RefreshReport(FDefReportInfo->Name);
}

void TGPBaseReport::ShowColumnConfig() {
    if (!GetVisible() || !FDefReportInfo || !FReportInfo || !Services().ShowColumnChooser)
        return;
    TReportConfigModel model = ColumnChooserModel();
    // The choice is applied only when the chooser returns true; otherwise neither settings nor
    // grid change.
    if (Services().ShowColumnChooser(model))
        ApplyShowColumns(model.GetShowColumns());
}

// Builds the list from the definition, not from the merged report, keeping fields marked stDefShow
// or stShow in definition order. It is stored as an explicit column list, the same way as a user's
// choice.
void TGPBaseReport::RestoreDefaultColumns() {
    if (!FDefReportInfo)
        return;
    std::string value;
    for (const auto& f : FDefReportInfo->FieldInfos)
        if (f->ShowState == quotedata::reports::stDefShow || f->ShowState == quotedata::reports::stShow) {
            if (!value.empty())
                value += ',';
            value += f->Name;
        }
    ApplyShowColumns(value);
}

void TGPBaseReport::PopupColumnMenu(gfx::Point APoint) {
    ::widgets::TGraphicsFrame* frame = ParentFrame();
    ::widgets::IFrameHost* host = frame ? frame->Host() : nullptr;
    if (!host)
        return;
    std::vector<::widgets::TMenuItem> items(2);
    items[0].Command = kMenuColumnConfig;
    items[0].Caption = "设置指标";
    items[1].Command = kMenuDefColumns;
    items[1].Caption = "恢复默认指标";
    // The menu wants screen coordinates while the mouse point is in client ones. A result other
    // than the two commands, such as from a closed menu, does nothing.
    const int chosen = host->PopupMenu(items, host->ClientToScreen(APoint));
    if (chosen == kMenuColumnConfig)
        ShowColumnConfig();
    else if (chosen == kMenuDefColumns)
        RestoreDefaultColumns();
}

// A RunCommand service takes precedence and gets the parameters. The frame's AppCommand accepts
// only an id, so without the service a command with parameters returns false instead of running
// without them.
bool TGPBaseReport::RunCommand(std::uint32_t AId, TZrParamInfo* AParams) {
    if (Services().RunCommand)
        return Services().RunCommand(AId, AParams);
    ::widgets::TGraphicsFrameEx* frame = FrameEx();
    return !AParams && frame && frame->AppCommand && frame->AppCommand(AId);
}

// One user role runs the command without codes. For others the frame's list is brought up to date
// and sent as one comma-separated string, "A,B" for two codes. The parameters live on the stack,
// so they are valid only during the call.
void TGPBaseReport::UserNewsDSTX() {
    if (Services().UserRole && Services().UserRole() == "Plovan") {
        RunCommand(kCmdUserNewsDSTX, nullptr);
        return;
    }
    SetFramSectorElement(true);
    ::widgets::TGraphicsFrame* frame = ParentFrame();
    if (!frame)
        return;
    std::string codes;
    for (const std::string& code : frame->m_lsCurSectorElement)
        codes += (codes.empty() ? "" : ",") + code;
    TZrParamInfo params;
    params.SetParam("zelmcode", codes);
    RunCommand(kCmdUserNewsDSTX, &params);
}

void TGPBaseReport::SetUserSector() { RunCommand(kCmdSetUserSector, nullptr); }

// True means that the IsSetFramElement option is obeyed; false writes the list regardless, as
// Enter and a double click do before they open the minute page. The list follows the displayed
// order and leaves out codes with no security.
void TGPBaseReport::SetFramSectorElement(bool AShouldSetFramElement) {
    if (AShouldSetFramElement && !IsSetFramElement)
        return;
    ::widgets::TGraphicsFrame* frame = ParentFrame();
    // Checked before the clear, so a report without a code column leaves the frame's present list
    // as it was.
    if (!frame || !FReportInfo || !m_ctlReport || StockCodeColumn() < 0)
        return;
    frame->m_lsCurSectorElement.clear();
    for (int r = 0; r < m_ctlReport->Count(); ++r) {
        const std::string code = RowCode(r);
        if (!code.empty() && SecurityOf(code))
            frame->m_lsCurSectorElement.push_back(code);
    }
}

void TGPBaseReport::ReorderFramSectorElement(const std::vector<std::string>& ACodes) {
    if (!IsSetFramElement)
        return;
    ::widgets::TGraphicsFrame* frame = ParentFrame();
    if (!frame || !FReportInfo || !m_ctlReport || StockCodeColumn() < 0)
        return;
    // The codes listed before are the rows' codes with a security: the same
    // set, in the new order. They move to their new places (a re-sort of
    // every A share makes no copy of each code).
    constexpr std::size_t kTaken = static_cast<std::size_t>(-1);
    std::vector<std::string>& listed = frame->m_lsCurSectorElement;
    // The keys are views into the strings of listed, so those strings must not move or change
    // until the lookups are finished. If a code is listed twice, its first position is kept.
    std::unordered_map<std::string_view, std::size_t> indexOf;
    indexOf.reserve(listed.size());
    for (std::size_t i = 0; i < listed.size(); ++i)
        indexOf.emplace(listed[i], i);
    std::vector<std::size_t> order;
    order.reserve(listed.size());
    // With A, B, C listed and C, X, A, C asked for, the order becomes 2, 0: X is not listed and
    // the second C is already taken. The result is C, A, and B drops out because it was not asked
    // for.
    for (const std::string& code : ACodes) {
        const auto it = indexOf.find(code);
        if (it != indexOf.end() && it->second != kTaken) {
            order.push_back(it->second);
            it->second = kTaken;
        }
    }
    std::vector<std::string> ordered;
    ordered.reserve(order.size());
    // The moves invalidate the views in indexOf, which is not read again after this point.
    for (const std::size_t i : order)
        ordered.push_back(std::move(listed[i]));
    listed = std::move(ordered);
}

int TGPBaseReport::FindCodeRow(const std::string& ACode) {
    const int col = StockCodeColumn();
    if (!m_ctlReport || col < 0)
        return -1;
    for (int r = 0; r < m_ctlReport->Count(); ++r)
        if (PGridItem item = m_ctlReport->GetItem(r, col); item && item->strData == ACode)
            return r;
    return -1;
}

// Chooses the row to select. Later sources override earlier ones: the page's code, then the held
// code, then the argument, and last the first-row request, which discards them all.
void TGPBaseReport::SelFramCurCode(const std::string& AUserZelmCode) {
    if (!FReportInfo || !m_ctlReport)
        return;
    std::string code;
    if (SelCurCodeRow)
        if (::widgets::TGPPage* page = CurrentPage())
            code = page->CurrentCode();
    if (HoldReportCode && !m_ReportSelCode.empty())
        code = m_ReportSelCode;
    if (!AUserZelmCode.empty())
        code = AUserZelmCode;
    if (m_bShouldSelFirstRow) {
        code.clear();
        // The request counts once; left set, it would send each later selection to the top row.
        m_bShouldSelFirstRow = false;
    }
    const int before = m_ctlReport->CurSel();
    const int col = StockCodeColumn();
    if (code.empty() || col < 0) {
        m_ctlReport->SetCurSel(0);
        if (code.empty())
            m_ctlReport->ScrollToView();
        return;
    }
    // A code that is not in the report gives -1 from FindCodeRow, which becomes row 0.
    const int row = std::max(FindCodeRow(code), 0);
    m_ctlReport->SetCurSel(row);
    // Scrolls only if the selected row changed, so reselecting the same code does not pull the
    // view back from where the user scrolled.
    if (m_ctlReport->CurSel() != before)
        m_ctlReport->ScrollToView();
}

// Selection changes reported by the grid count as not made by the user. The mouse and key handlers
// call OnSelectionChanged with true themselves.
void TGPBaseReport::OnEndSelChange() { OnSelectionChanged(false); }

void TGPBaseReport::OnSelectionChanged(bool AByUser) {
    const int sel = m_ctlReport ? m_ctlReport->CurSel() : -1;
    // Remembered before the exits below, so a selection that is not passed on still updates the
    // held code.
    m_ReportSelCode = sel >= 0 ? RowCode(sel) : std::string();
    if (!IsChangeFramCode)
        return;
    // In click mode, changes made by the program stop here. The exception is the first selection
    // after a refresh, when NotifyCodeOnFirstShow asks for it.
    if (ShouldClickChangeCode && !AByUser && !(NotifyCodeOnFirstShow && m_bFirstShow))
        return;
    ::widgets::TGPPage* page = CurrentPage();
    // A code the page already has is not sent again, which also keeps a code coming from outside
    // through SetCode from bouncing back.
    if (page && !page->CurrentCode().empty() && page->CurrentCode() == m_ReportSelCode && !m_bFirstShow)
        return;
    if (m_ReportSelCode.empty())
        return;
    if (page)
        page->SetCurrentCode(m_ReportSelCode);
    if (::widgets::TGraphicsFrameEx* frame = FrameEx())
        frame->SetContextCurrentCode(m_ReportSelCode);
    // Page and frame have the code by now; only the wider notification is delayed. The first-show
    // flag is cleared only once a code has been passed on.
    RestartNotifyTimer();
    m_bFirstShow = false;
}

void TGPBaseReport::RestartNotifyTimer() {
    // A running timer keeps its period: only the count starts again.
    m_counterNotifyCode = 0;
    m_timerNotifyCode->SetEnabled(true);
}

// The first tick only counts. Since each new selection sets the count back to 0, quick moves
// through the rows lead to one notification, for the row where the user stops.
void TGPBaseReport::OnNotifyTimer() {
    if (++m_counterNotifyCode < 2)
        return;
    m_timerNotifyCode->SetEnabled(false);
    NotifySelectedCode();
}

// Uses the code remembered at this moment, not the one that started the timer. If the selection
// has become empty meanwhile, nothing is sent.
void TGPBaseReport::NotifySelectedCode() {
    if (m_ReportSelCode.empty())
        return;
    quotedata::CodeData code{};
    code.Clear();
    // Bit 1 marks a security code and bit 2 a sector name, which is how SetCode reads them.
    code.t = 1;
    code.SetZelmCode(m_ReportSelCode);
    ::widgets::TGraphicsFrameEx* frame = FrameEx();
    if (frame && frame->IsFreePad())
        frame->FireSignal(code);
    FireSetCode(code, true);
    if (frame)
        frame->FireRequests(true, false);
    if (OnNotifiedCode)
        OnNotifiedCode(m_ReportSelCode);
}

// A notify-only call stops after the base class. When both bits are set, the security wins and the
// sector is ignored, and a security that cannot be found leaves the selection alone.
bool TGPBaseReport::SetCode(const quotedata::CodeData& Code, bool ANotifyOnly) {
    const bool result = THQBaseWidget::SetCode(Code, ANotifyOnly);
    if (ANotifyOnly)
        return result;
    if (Code.t & 1) {
        const std::string code = Code.GetZelmCode();
        if (SecurityOf(code)) {
            SelFramCurCode(code);
            if (::widgets::TGraphicsFrameEx* frame = FrameEx())
                frame->FireRequests(true, false);
        }
    } else if (Code.t & 2) {
        std::string name = Code.GetSectorName();
        ::widgets::TGraphicsFrameEx* frame = FrameEx();
        // A sector the frame does not know is replaced by the one for all A shares, so the report
        // still has a list to show.
        if (!frame || !frame->GetSectorByName(name))
            name = ::widgets::kAllASharesSector;
        // Naming the sector already shown changes nothing, which avoids a full rebuild. Otherwise
        // the definitions are loaded first, because RefreshReport looks up the report name among
        // them.
        if (name != FSectorName) {
            SetSectorAndReport(name, "");
            RefreshReport(FConfigReportName);
            if (frame && frame->IsFreePad()) {
                quotedata::CodeData sector{};
                sector.Clear();
                sector.t = 2;
                sector.SetSectorName(name);
                frame->FireSignal(sector);
            }
        }
    }
    return result;
}

// On becoming visible the report selects the current code again, since the page may have changed
// it meanwhile, and writes its rows into the frame's list.
void TGPBaseReport::OnChangeVisible(bool bFireSource) {
    THQBaseWidget::OnChangeVisible(bFireSource);
    if (GetVisible() && m_ctlReport) {
        SelFramCurCode("");
        m_ctlReport->ScrollToView();
        SetFramSectorElement(true);
    }
}

void TGPBaseReport::OnUserConfigChange(std::uint32_t dwType) {
    THQBaseWidget::OnUserConfigChange(dwType);
    // Only type 1 matters here, and only for a visible user sector. The rows are read again while
    // columns, widths and definition stay, which is less work than RefreshReport.
    if (!GetVisible() || !FReportInfo || dwType != 1 || !m_bUserSector || !m_ctlReport)
        return;
    m_ctlReport->LockUpdate();
    m_ctlReport->Clear();
    FillReportRows();
    m_ctlReport->UnlockUpdate(true);
    Invalidate(false);
}

// The limits apply to the scaled sizes of both fonts. With both defaults at 14, shrinking goes
// from 14 to 13 at 0.9 and 12 at 0.81, then stops. At a limit the same rate comes back.
double TGPBaseReport::GetNextFontSizeRate(bool AShrink) const {
    const int a = ScaleSize(FItemFontHeightDef), b = ScaleSize(FHeaderFontHeightDef);
    if (AShrink)
        return a > 12 && b > 12 ? m_dFontSizeChangeRate * 0.9 : m_dFontSizeChangeRate;
    return a < 500 && b < 500 ? m_dFontSizeChangeRate * 1.1 : m_dFontSizeChangeRate;
}

void TGPBaseReport::ApplyFontSizeRate(double ARate) {
    // The exact comparison is enough to skip the work at a size limit, because GetNextFontSizeRate
    // then returns the very same value.
    if (IsColumnAutoFit || !CanChangeFontSize || ARate == m_dFontSizeChangeRate)
        return;
    m_dFontSizeChangeRate = ARate;
    ApplyFonts();
    if (m_ctlReport && FReportInfo)
        for (int i = 0; i < m_ctlReport->ColumnCount(); ++i)
            if (PGridColumn col = m_ctlReport->GetColByID(i);
                col && i < static_cast<int>(FReportInfo->FieldInfos.size()))
                col->nWidth = ScaleSize(FReportInfo->FieldInfos[i]->Width);
    OnSizeChange();
}

bool TGPBaseReport::OnMouseWheel(bool bUp) {
    if (Focused() && CtrlKeyState && CtrlKeyState()) {
        // Wheel up enlarges and wheel down shrinks. The event counts as handled even at a limit,
        // so with Ctrl held it does not go on to the base class.
        ApplyFontSizeRate(GetNextFontSizeRate(!bUp));
        return true;
    }
    return THQBaseWidget::OnMouseWheel(bUp);
}

void TGPBaseReport::FitWidths() {
    if (!IsColumnAutoFit || !m_ctlReport || !FReportInfo)
        return;
    std::vector<int> unscaled;
    for (const auto& f : FReportInfo->FieldInfos)
        unscaled.push_back(f->Width);
    // The unscaled widths go in together with the grid's present width, so the grid's rectangle
    // must be set before this. The results are matched to columns by id.
    const std::vector<int> widths = FitColumnWidths(unscaled, m_ctlReport->ControlRect().width());
    for (std::size_t i = 0; i < widths.size(); ++i)
        if (PGridColumn col = m_ctlReport->GetColByID(static_cast<int>(i)))
            col->nWidth = widths[i];
    // Widths were written straight into the columns, so their left edges have to be worked out
    // again.
    m_ctlReport->RecalcColumnsLeft();
}

void TGPBaseReport::RepositionControl() {
    if (!m_ctlReport)
        return;
    const gfx::Rect rc = GetControlRect();
    const int w = rc.width(), h = rc.height();
    // The bars come first because RepositionReport takes the grid's right and bottom edges from
    // them. In a 400 by 300 control the vertical bar is {388, 1, 400, 299}, the horizontal {0,
    // 288, 388, 300} and the grid {1, 1, 388, 288}.
    m_sbrVert->SetRect({w - 12, 1, w, h - 1});
    if (IsColumnAutoFit)
        m_sbrHorz->SetRect({0, h, w - 12, h});
    else
        m_sbrHorz->SetRect({0, h - 12, w - 12, h});
    RepositionReport();
}

void TGPBaseReport::RepositionReport() {
    if (!m_ctlReport)
        return;
    // Rectangle, widths, scroll range: each step uses the result of the one before it.
    m_ctlReport->SetRect({1, 1, m_sbrVert->ControlRect().left, m_sbrHorz->ControlRect().top});
    FitWidths();
    m_ctlReport->RecalcScrollBar();
}

void TGPBaseReport::OnSizeChange() {
    THQBaseWidget::OnSizeChange();
    RepositionControl();
}

bool TGPBaseReport::OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) {
    THQBaseWidget::OnKeyDown(CharCode, KeyData);
    if (!m_ctlReport)
        return false;
    const int count = m_ctlReport->Count();
    // At least 1, so the paging tests below still work when the grid is too low to show a full
    // row.
    const int page = std::max(1, m_ctlReport->GetPageItemCount());
    switch (CharCode) {
        case kKeyEnter:
            OnSelectionChanged(true);
            if (::widgets::TGraphicsFrameEx* frame = FrameEx(); frame && !frame->IsFreePad() && EnableGotoPage) {
                // The list is written even with IsSetFramElement off, and before the message is
                // posted, so it is ready when the minute page opens. Enter still returns false
                // after doing its work.
                SetFramSectorElement(false);
                frame->PostFrameMessage(static_cast<std::uint32_t>(::widgets::TPageFrameMessage::GotoPageMinute), 0, 0);
            }
            return false;
        case kKeyPageUp:
            // Paging wraps around: from the top it goes to the end, if there is more than one
            // page. These keys drive the scroll bar and do not call OnSelectionChanged.
            if (m_sbrVert->Pos() == 0 && count > page)
                m_sbrVert->GoEnd();
            else
                m_sbrVert->PageUp();
            return true;
        case kKeyPageDown:
            // With 50 rows and 20 to a page, position 30 already shows the last row, since 30 + 20
            // reaches 50, and the next press returns to the top.
            if (m_sbrVert->Pos() + page >= count)
                m_sbrVert->GoHome();
            else
                m_sbrVert->PageDown();
            return true;
        case kKeyEnd:
            m_ctlReport->SetCurSel(count - 1);
            m_ctlReport->ScrollToView();
            OnSelectionChanged(true);
            return true;
        case kKeyHome:
            m_ctlReport->SetCurSel(0);
            m_ctlReport->ScrollToView();
            OnSelectionChanged(true);
            return true;
        case kKeyUp:
            m_ctlReport->MovePrevious();
            // Called with true because the grid's own callback reports false, which click mode
            // would not pass on.
            OnSelectionChanged(true);
            return true;
        case kKeyDown:
            m_ctlReport->MoveNext();
            OnSelectionChanged(true);
            return true;
        case kKeyLeft:
        case kKeyRight:
            // Fitted columns leave nothing to scroll sideways, so the key is returned as not
            // handled.
            if (IsColumnAutoFit)
                return false;
            m_sbrHorz->LineMove(CharCode == kKeyLeft ? -1 : 1);
            return true;
        default:
            return false;
    }
}

bool TGPBaseReport::OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) {
    const bool handled = THQBaseWidget::OnLButtonDown(uFlags, ptMouse);
    if (ShouldClickChangeCode && m_ctlReport) {
        const gfx::Point p = WindowPoint2ClientPoint(ptMouse);
        // Leaves out the header band, so a click that sorts a column does not count as choosing a
        // row.
        const gfx::Rect rows{m_ctlReport->ControlRect().left,
                             m_ctlReport->ControlRect().top + m_ctlReport->GetColumnHeight(),
                             m_ctlReport->ControlRect().right, m_ctlReport->ControlRect().bottom};
        if (rows.contains(p))
            OnSelectionChanged(true);
    }
    return handled;
}

// Sends the row's code to page and frame directly, without the timer and without asking
// IsChangeFramCode, so the minute page opens on the row that was double-clicked. An empty code or
// no selection ends it early.
bool TGPBaseReport::OnLButtonDblClk(std::uint32_t uFlags, gfx::Point& ptMouse) {
    const bool handled = THQBaseWidget::OnLButtonDblClk(uFlags, ptMouse);
    if (!m_ctlReport || m_ctlReport->CurSel() < 0)
        return handled;
    const std::string code = RowCode(m_ctlReport->CurSel());
    if (code.empty())
        return handled;
    if (::widgets::TGPPage* page = CurrentPage())
        page->SetCurrentCode(code);
    ::widgets::TGraphicsFrameEx* frame = FrameEx();
    if (frame)
        frame->SetContextCurrentCode(code);
    if (frame && !frame->IsFreePad() && EnableGotoPage) {
        SetFramSectorElement(false);
        frame->PostFrameMessage(static_cast<std::uint32_t>(::widgets::TPageFrameMessage::GotoPageMinute), 0, 0);
    }
    return handled;
}

bool TGPBaseReport::OnRButtonUp(std::uint32_t uFlags, gfx::Point& ptMouse) {
    if (EnableConfigColumn && IsShowHeader && m_ctlReport && m_ctlReport->GetColumnHeight() > 0) {
        const gfx::Rect& grid = m_ctlReport->ControlRect();
        const gfx::Rect header{grid.left, grid.top, grid.right, grid.top + m_ctlReport->GetColumnHeight()};
        // A click on the header returns before the base class runs, so only the column menu opens
        // there.
        if (header.contains(WindowPoint2ClientPoint(ptMouse))) {
            PopupColumnMenu(ptMouse);
            return true;
        }
    }
    const bool handled = THQBaseWidget::OnRButtonUp(uFlags, ptMouse);
    // Over the rows: the layout's own menu for the row the press selected.
    if (::widgets::TGraphicsFrame* frame = ParentFrame())
        if (::widgets::IFrameHost* host = frame->Host()) {
            const gfx::Point screen = host->ClientToScreen(ptMouse);
            PopupMenu(screen.x, screen.y);
        }
    if (ShouldClickChangeCode)
        OnSelectionChanged(true);
    return handled;
}

// Draws the row's number, counted from 1, in place of the cell's own text. The background is
// chosen in order: selection, the cell's own colour, then the colour for odd or even rows. A cell
// colour of 0 counts as not set.
void TGPBaseReport::OwnerDrawItem(gfx::Canvas& dc, gfx::Rect& rcItem, PGridColumn, int, int nRow, PGridItem pItem) {
    if (!pItem || !m_ctlReport)
        return;
    gfx::Color back = nRow == m_ctlReport->CurSel() ? m_ctlReport->m_crSelColor
                      : pItem->crBkgnd              ? pItem->crBkgnd
                      : (nRow % 2)                  ? m_ctlReport->m_crDefHightItemBkgnd
                                                    : m_ctlReport->m_crDefItemBkgnd;
    dc.fillRect(rcItem, gfx::Brush::solid(back));
    gfx::ScopedFont font(dc, m_ctlReport->DefItemFont);
    dc.setTextColor(SchemeColor(m_ColorMgr, "HQC_REPORTHEADERTEXT"));
    dc.setBkMode(gfx::BkMode::Transparent);
    const std::string text = std::to_string(nRow + 1);
    const std::uint32_t align = pItem->dwTextAlign & 7;
    if (align)
        ::widgets::DrawAlignedText(dc, text, rcItem, align == 0 ? 1 : align, false);
    else
        dc.textOut(rcItem.left, rcItem.top + m_ctlReport->ItemTopFix, text);
    // The grid lines where the grid draws them in its own cells.
    const int bottom = rcItem.bottom - 1, right = rcItem.right - 4;
    if (m_ctlReport->ShowGridHorzLine) {
        gfx::ScopedPen pen(dc, gfx::Pen::solid(SchemeColor(m_ColorMgr, "HQC_REPORTHORZLINE")));
        dc.moveTo({rcItem.left + 1, bottom});
        dc.lineTo({right + 1, bottom});
    }
    if (m_ctlReport->ShowGridVertLine) {
        gfx::ScopedPen pen(dc, gfx::Pen::solid(SchemeColor(m_ColorMgr, "HQC_REPORTVERTLINE")));
        dc.moveTo({right, rcItem.top});
        dc.lineTo({right, rcItem.bottom + 1});
    }
}

void TGPBaseReport::OwnerDrawHeaderItem(gfx::Canvas& dc, gfx::Rect& rcItem, ::widgets::tagGridColumn& col) {
    DrawHeaderCell(dc, rcItem, col, {});
}

// Paints background, lines, caption and sort mark in that order, because the fill would cover what
// was drawn before it. The look can add a left line or set the caption at a fixed height; a
// negative CaptionTop means no fixed height.
void TGPBaseReport::DrawHeaderCell(gfx::Canvas& dc, const gfx::Rect& rcItem, const ::widgets::tagGridColumn& col,
                                   THeaderCellLook ALook) {
    const gfx::Pen vertical = gfx::Pen::solid(SchemeColor(m_ColorMgr, "HQC_REPORTVERTLINE"));
    gfx::Rect fill = rcItem;
    // The fill starts one pixel further in, leaving the first column of pixels to the left line.
    if (ALook.LeftLine)
        fill.left += 1;
    dc.fillRect(fill, gfx::Brush::solid(SchemeColor(m_ColorMgr, "HQC_REPORTHEADERBG")));
    {
        gfx::ScopedPen pen(dc, vertical);
        dc.moveTo({rcItem.right - 1, rcItem.top});
        dc.lineTo({rcItem.right - 1, rcItem.bottom});
        dc.moveTo({rcItem.left, rcItem.bottom - 1});
        dc.lineTo({rcItem.right, rcItem.bottom - 1});
        if (ALook.LeftLine) {
            dc.moveTo({rcItem.left, rcItem.top});
            dc.lineTo({rcItem.left, rcItem.bottom});
        }
    }
    gfx::ScopedFont font(dc, m_ctlReport ? m_ctlReport->DefHeaderFont : gfx::Font{});
    dc.setTextColor(SchemeColor(m_ColorMgr, "HQC_REPORTHEADERTEXT"));
    dc.setBkMode(gfx::BkMode::Transparent);
    const std::uint32_t align = col.dwTextAlign & 3;
    if (ALook.CaptionTop >= 0) {
        // Across as the column says, at a fixed distance below the top.
        const gfx::Rect text{rcItem.left, rcItem.top + ALook.CaptionTop, rcItem.right, rcItem.bottom};
        ::widgets::DrawAlignedText(dc, col.szText, text, align, false);
    } else if (align) {
        // The column's own alignment across, centred down; none: at the top left.
        ::widgets::DrawAlignedText(dc, col.szText, rcItem, align | 4, false);
    } else {
        dc.textOut(rcItem.left, rcItem.top, col.szText);
    }
    // Only the column sorted last gets the mark, and only while a sort is active.
    if (m_ctlReport && m_ctlReport->SortHeader && m_ctlReport->ColSortType() != TColSortType::CsNone &&
        m_ctlReport->LastSortCol() == static_cast<int>(col.dwID)) {
        const int x = rcItem.right - 8, y = (rcItem.top + rcItem.bottom) / 2;
        const bool up = m_ctlReport->ColSortType() == TColSortType::CsAsc;
        gfx::ScopedPen pen(dc, gfx::Pen::solid(SchemeColor(m_ColorMgr, "HQC_HQLIGHT")));
        // Four lines spanning 1, 3, 5 and 7 pixels form a triangle. With the right edge at 100, x
        // is 92 and the widest line runs from 92 to 99. Ascending puts the point at y - 2 and
        // widens downwards; descending puts it at y + 2 and widens upwards.
        for (int i = 0; i < 4; ++i) {
            const int yy = up ? y - 2 + i : y + 2 - i;
            dc.moveTo({x + 3 - i, yy});
            dc.lineTo({x + 4 + i, yy});
        }
    }
}

}  // namespace quotes::reports
