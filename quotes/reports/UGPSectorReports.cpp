/*
 * Carries a choice made in one index list over to the widgets associated with it. The selected row
 * gives a code, the IndexSector service turns the code into a sector, and
 * RetargetAssociatedReports hands that sector to the linked title bars and configured reports. The
 * bar of period buttons drives the same path from above: a click refreshes the sector report among
 * its children under another definition, and that refresh passes the new report name on. The
 * fixed-code report stands apart and takes its stocks from a comma-separated text.
 */
#include "quotes/reports/UGPSectorReports.h"

#include "platform/text/Text.h"
#include "quotedata/uZrHQUtils.h"
#include "widgets/UGdiMgr.h"
#include "widgets/frame/GPButton.h"
#include "widgets/uColorMgrEx.h"

namespace quotes::reports {

void RetargetAssociatedReports(widgets::THQBaseWidget& AWidget, const std::string& ASectorName,
                               const std::string& ACaption, const std::string& AReportType) {
    // Associated widgets are looked up by class name. A title bar is repainted even when its
    // caption stays the same.
    if (auto bars = AWidget.GetAssocWidget("TTitleBarContainer"))
        for (widgets::THQBaseWidget* w : *bars) {
            w->SetCaption(ACaption);
            w->SetHasPaintedBkgnd(false);
            w->Invalidate(false);
        }
    if (auto reports = AWidget.GetAssocWidget("TGPConfigDynamicReport"))
        for (widgets::THQBaseWidget* w : *reports) {
            auto* r = dynamic_cast<TGPConfigDynamicReport*>(w);
            // A report already on this sector under this report name is skipped, so choosing the
            // same row again causes no refresh.
            if (!r || (r->SectorName() == ASectorName && r->ReportName() == AReportType))
                continue;
            // Sector and report name are both in place before the refresh. The report keeps its
            // own definition file: its ConfigName is handed straight back to it.
            r->DataItem().FSectorName = ASectorName;
            r->SetReportName(AReportType);
            r->SetSectorAndReport(ASectorName, r->ConfigName());
            r->RefreshReport(AReportType);
        }
}

// ---- TGPSectorReport ----------------------------------------------------------------------------

void TGPSectorReport::RefreshReport(const std::string& AReportName) {
    FThread.check();
    TGPConfigDynamicReport::RefreshReport(AReportName);
    // Must be stored before OnSelectionEnd runs, because the linked reports receive this name.
    FReportType = AReportName;
    if (Grid()) {
        // Run at once, so that the linked reports follow a new definition without waiting for
        // another click.
        OnSelectionEnd();
        // The selection retargets the associated reports instead of the frame's code.
        Grid()->OnEndSelChange = [this](widgets::TGPVirtualControl*) { OnSelectionEnd(); };
        m_bOwnsSelection = true;
    }
}

void TGPSectorReport::OnEndSelChange() {
    // Until a first refresh has found a grid, the configured report's own handling stays in force.
    if (m_bOwnsSelection)
        OnSelectionEnd();
    else
        TGPConfigDynamicReport::OnEndSelChange();
}

void TGPSectorReport::OnSelectionEnd() {
    if (!Grid() || !ReportInfo())
        return;
    const int sel = Grid()->CurSel();
    // With no row chosen the linked reports keep what they show.
    if (sel < 0)
        return;
    NotifyOtherReport(RowCode(sel));
}

void TGPSectorReport::NotifyOtherReport(const std::string& ACode) {
    if (ACode.empty() || !Services().IndexSector)
        return;
    const std::string sector = Services().IndexSector(platform::text::asciiUpper(ACode));
    if (!sector.empty())
        RetargetAssociated(sector);
}

void TGPSectorReport::RetargetAssociated(const std::string& ASectorName) {
    RetargetAssociatedReports(*this, ASectorName, ASectorName + "板块成分股资金流向", FReportType);
}

// ---- TGPSectorDynamicReport ---------------------------------------------------------------------

void TGPSectorDynamicReport::NotifySelectedCode() {
    TGPDynamicReport::NotifySelectedCode();
    const std::string code = ReportSelCode();
    if (code.empty())
        return;
    // An index without a sector still goes through, unlike in TGPSectorReport: the title bars get
    // an empty caption and the reports an empty sector instead of keeping those of the previous
    // index.
    const std::string sector = Services().IndexSector ? Services().IndexSector(code) : std::string();
    RetargetAssociatedReports(*this, sector, sector.empty() ? std::string() : sector + "板块成分股", FReportType);
}

void TGPSectorDynamicReport::RefreshReport(const std::string& AReportName) {
    Thread().check();
    TGPDynamicReport::RefreshReport(AReportName);
    FReportType = AReportName;
}

// ---- TGPMFNReportContainer ----------------------------------------------------------------------

void TGPMFNReportContainer::StyleTitleButton(widgets::TGPButtonText& AButton) {
    if (const gfx::Font* f = widgets::TGdiMgr::GetInstance().GetFont(m_nFontID))
        AButton.TextFont = *f;
    if (widgets::TColorMgrEx* cm = ColorMgr()) {
        AButton.SetTextColor(cm->GetColor("TEXT"));
        AButton.ClickColor = cm->GetColor("TOGGLEBUTTON");
        AButton.PenRect = gfx::Pen::solid(cm->GetColor("TOGGLEBUTTON_BORDER"));
    }
    AButton.SetRect({0, 0, m_nButtonWidth, TitleHeight()});
}

void TGPMFNReportContainer::OnInitialize() {
    Thread().check();
    TTitleBarContainer::OnInitialize();
    std::vector<std::string> params;
    quotedata::SplitToList(FParamList, ',', params);
    for (const std::string& p : params) {
        auto* b = new widgets::TGPButtonText(this);
        // The text carries the day suffix and the caption the bare parameter: "5" gives "5日" and
        // "5". OnParamClick compares and stores the caption.
        b->Text = p + "日";
        b->SetCaption(p);
        StyleTitleButton(*b);
        b->Clicked = [this, b](widgets::TGPVirtualControl*, gfx::Point) { OnParamClick(b); };
        AddVirtualControl(b);
        m_buttons.push_back(b);
    }
    // Needed before front() below, which has no meaning on an empty list.
    if (params.empty())
        return;
    FCurrentParam = params.front();
    // The report is the one OnGlyphChange found. With the list "5,10" and the name "MFN" it starts
    // on "MFN5", and the first button is marked.
    if (FSectorReport) {
        FSectorReport->RefreshReport(m_sReportName + FCurrentParam);
        m_buttons.front()->IsClicked = true;
    }
}

void TGPMFNReportContainer::OnGlyphChange() {
    Thread().check();
    TTitleBarContainer::OnGlyphChange();
    // Cleared first, so that no pointer to a former child remains when the search finds nothing.
    // The first child of the right widget type wins.
    FSectorReport = nullptr;
    for (widgets::TGraphicsObject* c : Children())
        if (auto* w = dynamic_cast<widgets::THQBaseWidget*>(c); w && w->GetWidgetType() == kWidgetTypeSectorReport) {
            FSectorReport = dynamic_cast<TGPSectorReport*>(w);
            break;
        }
}

void TGPMFNReportContainer::OnParamClick(widgets::TGPButtonText* AButton) {
    // A click on the period already shown changes nothing.
    if (!AButton || AButton->Caption() == FCurrentParam)
        return;
    FCurrentParam = AButton->Caption();
    for (widgets::TGPButtonText* b : m_buttons)
        b->IsClicked = b == AButton;
    if (FSectorReport)
        FSectorReport->RefreshReport(m_sReportName + FCurrentParam);
    SetHasPaintedBkgnd(false);
    Invalidate(false);
}

// ---- TGPFixDynamicReport ------------------------------------------------------------------------

void TGPFixDynamicReport::OnFirstShow() {
    FThread.check();
    // Names TGPDynamicReport directly, which passes over the configured report's own first-show
    // step.
    TGPDynamicReport::OnFirstShow();
    // Every piece counts, empty ones too; a blank text gives none.
    std::vector<std::string> codes;
    quotedata::SplitToList(FCodeListStr, ',', codes);
    // The codes go in before the refresh, which then works on them.
    SetStockListAndReport(codes, ConfigName());
    RefreshReport(ReportName());
}

}  // namespace quotes::reports
