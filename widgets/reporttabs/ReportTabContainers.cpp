/*
 * Turns a sector name into a row of report tabs and keeps exactly one kind of report widget
 * showing for the selected tab. The sector's type gives a definition file through the frame's
 * loader, the definitions accepted by the container become tabs, and the report name stored in a
 * tab picks the widget kind. SetSector drives this chain and ends in OnSelPage, which switches
 * visibility, moves the focus and refreshes the report. The widget slots are filled by
 * OnGlyphChange, so until it has run sectors and codes reach no report. The sector container reads
 * the same definition files for itself to decide whether its one named report is offered.
 */
#include "widgets/reporttabs/ReportTabContainers.h"

#include <memory>
#include <vector>

#include "core/contracts/ISession.h"
#include "platform/gfx/Canvas.h"
#include "quotedata/reports/uZrLoadReport.h"
#include "widgets/UGdiMgr.h"
#include "widgets/frame/GraphicsFrame.h"

namespace widgets {

namespace reports = quotedata::reports;

namespace {

// Indexed by TReportKind, so the order must follow the enum, with one entry for each kind below
// rkCount.
const char* const kAssocNames[] = {"TGPStaticReport", "TGPDynamicReport", "TGPStockRatingReport", "TGPMultiContainer",
                                   "TGPTop8Container"};

// The GDI cache's font of the caption box.
constexpr int kCaptionFont = 15;

// A cast across to the services interface. It gives null when the object has no frame or the frame
// does not implement the interface, so callers test the result.
IReportFrameServices* ServicesOf(const TGraphicsObject& AObj) {
    return dynamic_cast<IReportFrameServices*>(AObj.ParentFrame());
}

// The sector type's definition file; empty when the type has none.
std::string ConfigFileOf(IReportFrameServices& AServices, IZrSector& ASector) {
    // The key is built from the type number: type 2 asks for "SECTOR_2". Without a loader the
    // result is the same empty string as for an unmapped type.
    reports::TzrLoadReport* loader = AServices.ReportLoader();
    return loader ? loader->GetConfigFileName("SECTOR_" + std::to_string(ASector.GetSectorType())) : std::string();
}

// The caller owns the definitions and they die with the list, so anything needed later has to be
// copied out of them. Without a loader the list is empty.
std::vector<std::unique_ptr<reports::TZrReportInfo>> LoadDefinitions(IReportFrameServices& AServices,
                                                                     const std::string& AFile) {
    std::vector<std::unique_ptr<reports::TZrReportInfo>> list;
    if (reports::TzrLoadReport* loader = AServices.ReportLoader())
        loader->LoadReportConfig(AServices.SectorAnalysisPath(), AFile, list);
    return list;
}

}  // namespace

// ---- sector container ----

void TGPReportSectorContainer::DropAndInvalidate() {
    SetHasPaintedBkgnd(false);
    Invalidate(true);
}

// Ends in one of three states: no definition file (hidden, file name forgotten), a file without
// the report (hidden, file name kept), or a file with it (shown).
void TGPReportSectorContainer::SetSector(const std::string& SectorName) {
    Thread().check();
    IReportFrameServices* services = ServicesOf(*this);
    ZrPtr<IZrSector> sector = services ? services->GetSectorByName(SectorName) : nullptr;
    const std::string file = sector ? ConfigFileOf(*services, *sector) : std::string();
    // Covers a missing frame, an unknown sector and a type without a file. Clearing m_strFileName
    // makes the next sector load its file again, even the file used before this one.
    if (file.empty()) {
        m_bShowData = false;
        DropAndInvalidate();
        m_strFileName.clear();
        return;
    }
    // The answer depends on the file alone, so sectors sharing a file keep the current state
    // without another read. m_strReportName therefore has to be set before the first call.
    if (file == m_strFileName)
        return;
    m_strFileName = file;
    bool found = false;
    for (const auto& info : LoadDefinitions(*services, file))
        if (info && info->Name == m_strReportName)
            found = true;
    if (found) {
        // Layout runs only on the change from hidden to shown, because only then does the client
        // rectangle regain its height.
        if (!m_bShowData) {
            m_bShowData = true;
            RelayOut(true);
        }
    } else {
        m_bShowData = false;
        DropAndInvalidate();
    }
}

gfx::Rect TGPReportSectorContainer::GetClientRect() const {
    gfx::Rect r = TContainerObject::GetClientRect();
    // Without data the client area collapses to zero height at its top edge, which leaves the
    // children no room; left and right stay as they were.
    if (!m_bShowData)
        r.bottom = r.top;
    return r;
}

void TGPReportSectorContainer::PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) {
    TContainerObject::PaintBkgnd(dc, rcRect, rcInvalidate);
    // The object's own colours win over the frame's. With neither, only the base class's
    // background is painted.
    TColorMgrEx* colors = ColorMgr() ? ColorMgr() : (ParentFrame() ? ParentFrame()->GetColorMgr() : nullptr);
    if (!colors)
        return;
    const PenHandle pen = colors->pen("HQC_BORDER");
    const BrushHandle brush = colors->brush("HQC_BACKGD");
    // A missing colour entry falls back to a black border and a white fill. The pen is scoped to
    // this function, while the brush is put back by hand right after the box is drawn.
    gfx::ScopedPen scopedPen(dc, pen ? *pen : gfx::Pen::solid(0));
    const gfx::Brush oldBrush = dc.setBrush(brush ? *brush : gfx::Brush::solid(0xFFFFFF));
    dc.rectangle(rcRect);
    dc.setBrush(oldBrush);
    dc.setBkMode(gfx::BkMode::Transparent);
    if (const gfx::Font* font = TGdiMgr::GetInstance().GetFont(kCaptionFont))
        dc.setFont(*font);
    dc.setTextColor(colors->GetColor("HQC_TEXT"));
    // The text is drawn with a copy, since rcRect is the caller's rectangle and must not change
    // through the call.
    gfx::Rect r = rcRect;
    dc.drawText(m_strCaption, r, gfx::DT_SINGLELINE | gfx::DT_CENTER | gfx::DT_VCENTER);
}

// ---- tab container ----

TGPReportTabContainer::TGPReportTabContainer() = default;

IReportFrameServices* TGPReportTabContainer::Services() const { return ServicesOf(*this); }

// Only the first three kinds are report widgets; rkMulti and rkTop8 give null here and are handled
// as sector containers. An empty slot gives null too.
IReportWidget* TGPReportTabContainer::Report(TReportKind k) const {
    return k <= rkRating ? dynamic_cast<IReportWidget*>(m_widgets[k]) : nullptr;
}

THQBaseWidget* TGPReportTabContainer::GetAssocPage(const std::string& name) const {
    const auto list = GetAssocWidget(name);
    return list && !list->empty() ? list->front() : nullptr;
}

// Looks up the widget of each kind by class name. PageClassName is virtual, so a derived container
// fills the same slots with its own pages.
void TGPReportTabContainer::OnGlyphChange() {
    THQBaseWidget::OnGlyphChange();
    for (int k = 0; k < rkCount; ++k)
        m_widgets[k] = GetAssocPage(PageClassName(static_cast<TReportKind>(k)));
}

const char* TGPReportTabContainer::PageClassName(TReportKind AKind) const { return kAssocNames[AKind]; }

// Matches whole names only; a name not listed here, such as "CCTV", counts as a static report.
TGPReportTabContainer::TReportKind TGPReportTabContainer::KindOfReport(const std::string& AReportName) {
    if (AReportName == "机构推荐")
        return rkRating;
    if (AReportName == "报价" || AReportName == "CCTV报价")
        return rkDynamic;
    if (AReportName == "多股同列")
        return rkMulti;
    if (AReportName == "综合排名")
        return rkTop8;
    return rkStatic;
}

bool TGPReportTabContainer::AcceptReportInfo(const reports::TZrReportInfo* info) const {
    return info && (info->ContainerTypes & (1u << reports::ctReport)) != 0;
}

bool TGPReportTabContainer::SetCode(const quotedata::CodeData& Code, bool) {
    Thread().check();
    // The container passes codes to its reports; it takes none itself.
    if (Code.t == 1) {
        // The dynamic report takes the code before the static one, which gets it only if the
        // dynamic one is absent or hidden. The rating report is asked independently of both.
        THQBaseWidget* dyn = m_widgets[rkDynamic];
        THQBaseWidget* stat = m_widgets[rkStatic];
        if (dyn && dyn->Visible())
            dyn->SetCode(Code, false);
        else if (stat && stat->Visible())
            stat->SetCode(Code, false);
        if (THQBaseWidget* rating = m_widgets[rkRating]; rating && rating->Visible())
            rating->SetCode(Code, false);
    }
    if (Code.t & 2)
        SetSector(Code.GetSectorName());
    return true;
}

// Empties the tabs and resets both selection ids together, so that neither points at a removed
// page.
void TGPReportTabContainer::ClearTabs() {
    Thread().check();
    Clear();
    FCurPageId = -1;
    SetCurTabIDQuiet(-1);
}

// The name is taken by value because an unknown one is replaced by the default sector's, and the
// replacement is what gets stored and passed on.
void TGPReportTabContainer::SetSector(std::string ASectorName) {
    Thread().check();
    IReportFrameServices* services = Services();
    if (!services)
        return;
    ZrPtr<IZrSector> sector = services->GetSectorByName(ASectorName);
    if (!sector) {
        ASectorName = kDefaultSectorName;
        sector = services->GetSectorByName(ASectorName);
    }
    if (!sector) {
        // Not even the default sector is known: no reports to offer.
        FSectorName.clear();
        FFileName.clear();
        ClearTabs();
        for (TReportKind k : {rkStatic, rkDynamic, rkRating})
            if (IReportWidget* r = Report(k))
                r->ClearReport();
        SetHasPaintedBkgnd(false);
        Invalidate(true);
        ShowOnly(rkStatic);
        return;
    }
    if (sector->GetElementCount() > 0 && ParentFrame())
        ParentFrame()->m_lsCurSectorElement = sector->GetElementAll();
    // Done before the same-sector return below, so the frame and the context are told of the
    // sector on a repeated call as well.
    services->SetContextSectorName(ASectorName);
    services->SetCurrentSector(sector->GetSectorName());

    if (ASectorName == FSectorName) {
        for (TReportKind k : {rkDynamic, rkStatic, rkRating})
            if (IReportWidget* r = Report(k))
                r->SetReportSelCode(nullptr);
        return;
    }
    // Stored before a page is selected, because OnSelPage hands FSectorName to the multi
    // container.
    FSectorName = ASectorName;
    for (TReportKind k : {rkStatic, rkDynamic, rkRating})
        if (IReportWidget* r = Report(k))
            r->SetSectorAndReport(ASectorName, "");
    for (TReportKind k : {rkMulti, rkTop8})
        if (auto* c = dynamic_cast<TGPReportSectorContainer*>(m_widgets[k]))
            c->SetSector(ASectorName);

    const std::string file = ConfigFileOf(*services, *sector);
    if (file.empty()) {
        FFileName.clear();
        ClearTabs();
        for (TReportKind k : {rkStatic, rkDynamic, rkRating})
            if (IReportWidget* r = Report(k))
                r->ClearReport();
        SetHasPaintedBkgnd(false);
        Invalidate(true);
    } else if (file != FFileName) {
        // The tab's text is copied before ClearTabs, which removes the pages and resets
        // FCurPageId.
        const CustomTabData* cur = FCurPageId >= 0 ? GetPageByID(static_cast<std::uint32_t>(FCurPageId)) : nullptr;
        const std::string saved = cur ? cur->strName : std::string();
        ClearTabs();
        // Counts accepted definitions only, so page ids run without gaps and equal the tab's
        // position.
        std::uint32_t n = 0;
        for (const auto& info : LoadDefinitions(*services, file)) {
            if (!AcceptReportInfo(info.get()))
                continue;
            // The caption becomes the visible tab name, and the report name travels as the page
            // data that OnSelPage reads back.
            AddPage(static_cast<int>(n), info->Caption, n, 0, info->Name, "");
            if (info->Name == saved) {
                FCurPageId = static_cast<int>(n);
                SetCurTabIDQuiet(FCurPageId);
            }
            ++n;
        }
        if (FCurPageId < 0 && Count() > 0) {
            FCurPageId = static_cast<int>(GetPageByOrder(0)->dwID);
            SetCurTabIDQuiet(FCurPageId);
        }
        SetHasPaintedBkgnd(false);
        Invalidate(true);
        FFileName = file;
    }
    // Also reached when the file is unchanged: the tabs stay and the selected report is refreshed
    // for the new sector.
    if (FCurPageId < 0)
        ShowOnly(rkStatic);
    else
        OnSelPage(static_cast<std::uint32_t>(FCurPageId));
}

// Empty slots are skipped; if the wanted kind has no widget, all the others are still hidden.
void TGPReportTabContainer::ShowOnly(TReportKind AKind) {
    Thread().check();
    for (int k = 0; k < rkCount; ++k)
        if (m_widgets[k])
            m_widgets[k]->SetVisible(k == AKind);
}

void TGPReportTabContainer::OnSelPage(std::uint32_t dwID) {
    SetCurTabID(static_cast<int>(dwID));
    FCurPageId = static_cast<int>(dwID);
    const CustomTabData* tab = GetPageByID(dwID);
    if (!tab)
        return;
    const std::string report = tab->strData;
    const TReportKind kind = KindOfReport(report);
    ShowOnly(kind);
    if (THQBaseWidget* chosen = m_widgets[kind]) {
        if (ParentFrame())
            ParentFrame()->SetFocusedControlID(chosen->ID());
        // Report kinds are refreshed by name. The multi container gets the sector instead, which
        // costs little when its file is unchanged.
        if (IReportWidget* r = Report(kind))
            r->RefreshReport(report);
        else if (kind == rkMulti)
            if (auto* c = dynamic_cast<TGPReportSectorContainer*>(chosen))
                c->SetSector(FSectorName);
    }
    // Last, since the visible widget and a sector container's height may just have changed.
    RelayOut(true);
}

void TGPReportTabContainer::SelPageByName(const std::string& APageName) {
    Thread().check();
    const int id = GetPageIDByName(APageName);
    if (id >= 0)
        FCurPageId = id;
    // A name without a page leaves FCurPageId alone, and a page that is already current is not
    // selected again, which spares a refresh.
    if (FCurPageId != -1 && FCurPageId != CurTabID())
        OnSelPage(static_cast<std::uint32_t>(FCurPageId));
}

// Gives the focus to the selected tab's widget when the container becomes visible; hiding it or
// having no tab does nothing.
void TGPReportTabContainer::OnChangeVisible(bool) {
    if (!Visible() || FCurPageId < 0)
        return;
    const CustomTabData* tab = GetPageByID(static_cast<std::uint32_t>(FCurPageId));
    if (!tab)
        return;
    if (THQBaseWidget* w = m_widgets[KindOfReport(tab->strData)])
        w->SetFocused(true);
}

// ---- large-screen tab container ----

bool TGPReportTabContainerTV::AcceptReportInfo(const reports::TZrReportInfo* info) const {
    return info && (info->ContainerTypes & (1u << reports::ctCCTV)) != 0;
}

// Kinds without a large-screen page of their own, rkMulti and rkTop8, use the base class's names.
const char* TGPReportTabContainerTV::PageClassName(TReportKind AKind) const {
    switch (AKind) {
        case rkStatic:
            return "TGPStaticReportTV";
        case rkDynamic:
            return "TGPDynamicReportTV";
        case rkRating:
            return "TGPStockRatingReportTV";
        default:
            return TGPReportTabContainer::PageClassName(AKind);
    }
}

}  // namespace widgets
