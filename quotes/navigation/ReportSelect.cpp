/*
 * Switches a report page between its three sector views by showing one associated container and
 * hiding the other two. OnGlyphChange looks the containers up and caches them as plain pointers,
 * so until it has run ShowView finds nothing to show and refuses. A page choice goes from
 * SelPageByName through ShowView, then to the tab container if it names a list page, and ends in a
 * relayout of the frame. The page class drives this from the keyboard and, when a sector code
 * arrives, also decides which sector toolbars stay visible.
 */
#include "quotes/navigation/ReportSelect.h"

#include "quotes/navigation/NavigationHost.h"
#include "quotes/navigation/SectorToolBars.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/pageframe/GraphicsFrameEx.h"
#include "widgets/reporttabs/ReportTabContainers.h"

namespace quotes::navigation {

namespace {
// A missing list and an empty one both give null, so callers have one case to test; with several
// matches the first wins.
widgets::THQBaseWidget* FirstAssoc(const widgets::THQBaseWidget& w, const char* className) {
    const auto list = w.GetAssocWidget(className);
    return list && !list->empty() ? list->front() : nullptr;
}
}  // namespace

void TGPReportSelectContainer::OnGlyphChange() {
    Thread().check();
    TContainerObject::OnGlyphChange();
    m_ReportContainer = FirstAssoc(*this, "TContainerObject");
    // A widget of another type turns into null here, and ShowView then treats it as missing.
    m_ReportTabContainer = dynamic_cast<widgets::TGPReportTabContainer*>(FirstAssoc(*this, "TGPReportTabContainer"));
    m_MultiContainer = FirstAssoc(*this, "TGPMultiContainer");
    m_Top8Container = FirstAssoc(*this, "TGPTop8Container");
}

bool TGPReportSelectContainer::ShowView(const std::string& AName) {
    Thread().check();
    auto show = [](widgets::THQBaseWidget* w, bool v) {
        if (w)
            w->SetVisible(v);
    };
    // Each branch tests its containers before it touches visibility, so a refusal leaves the
    // current view on screen. A name that is neither the multi nor the ranking view counts as a
    // list page.
    if (AName == kViewMulti) {
        if (!m_MultiContainer)
            return false;
        show(m_ReportContainer, false);
        show(m_Top8Container, false);
        show(m_MultiContainer, true);
    } else if (AName == kViewRanking) {
        if (!m_Top8Container)
            return false;
        show(m_ReportContainer, false);
        show(m_MultiContainer, false);
        show(m_Top8Container, true);
    } else {
        if (!m_ReportContainer || !m_ReportTabContainer)
            return false;
        show(m_Top8Container, false);
        show(m_MultiContainer, false);
        show(m_ReportContainer, true);
    }
    return true;
}

void TGPReportSelectContainer::Relayout(bool ARefreshToolBars) {
    widgets::TGraphicsFrame* f = ParentFrame();
    if (!f)
        return;
    f->RecalcLayout(false);
    // Toolbars are refreshed after the layout has been recalculated, and only objects that
    // implement IToolBar take part.
    if (ARefreshToolBars)
        for (const auto& [key, obj] : f->Objects())
            if (auto* bar = dynamic_cast<widgets::IToolBar*>(obj))
                bar->UpdateAllToolBarStatus();
}

void TGPReportSelectContainer::SelPageByName(const std::string& APageName) {
    if (!ShowView(APageName))
        return;
    if (APageName == kViewMulti || APageName == kViewRanking) {
        FShowControlName = APageName;
    } else {
        // The pointer needs no test: ShowView returned true for this branch only with the tab
        // container present. The view name is stored instead of the page name because
        // SwitchShowControl compares against the three view names.
        m_ReportTabContainer->SelPageByName(APageName);
        FShowControlName = kViewList;
    }
    Relayout(true);
}

void TGPReportSelectContainer::SetShowControlName(const std::string& v) {
    Thread().check();
    FShowControlName = v;
    if (ShowView(v))
        Relayout(false);
}

void TGPReportSelectContainer::SwitchShowControl() {
    Thread().check();
    // The cycle is list, multi, ranking, list. SelPageByName stores the new name only on success,
    // so a view without its container leaves the cycle where it was.
    if (FShowControlName == kViewList)
        SelPageByName(kViewMulti);
    else if (FShowControlName == kViewMulti)
        SelPageByName(kViewRanking);
    else if (FShowControlName == kViewRanking)
        SelPageByName(kViewList);
}

// ---- TGPReportSwitchPage ------------------------------------------------------------------------

void TGPReportSwitchPage::OnGlyphChange() {
    Thread().check();
    TGPPage::OnGlyphChange();
    m_ReportTabContainer = dynamic_cast<widgets::TGPReportTabContainer*>(FirstAssoc(*this, "TGPReportTabContainer"));
    m_ReportSelContainer = dynamic_cast<TGPReportSelectContainer*>(FirstAssoc(*this, "TGPReportSelectContainer"));
}

bool TGPReportSwitchPage::OnKeyUp(std::uint16_t CharCode, std::int32_t KeyData) {
    if (CharCode == 32) {
        if (m_ReportSelContainer)
            m_ReportSelContainer->SwitchShowControl();
        return true;
    }
    if (CharCode == 9) {
        std::vector<widgets::THQBaseWidget*> bars;
        if (widgets::TGraphicsFrame* f = ParentFrame())
            widgets::TGraphicsFrameEx::GetPageWidget(f->GetCurPage(), kWidgetMFReportToolBar, bars);
        // Hidden toolbars stay on the page, as SetCode only changes their visibility, so they are
        // skipped here.
        for (widgets::THQBaseWidget* b : bars)
            if (auto* bar = dynamic_cast<TGPMFReportToolBar*>(b); bar && bar->Visible())
                bar->SwitchTabButton();
        return true;
    }
    TGPPage::OnKeyUp(CharCode, KeyData);
    return false;
}

bool TGPReportSwitchPage::SetCode(const quotedata::CodeData& Code, bool ANotifyOnly) {
    Thread().check();
    const bool answer = TGPPage::SetCode(Code, ANotifyOnly);
    if (Code.t & 2) {
        widgets::TGraphicsFrame* f = ParentFrame();
        const bool user = IsUserSectorName(f, Code.GetSectorName(), true);
        std::vector<widgets::THQBaseWidget*> bars;
        if (f)
            widgets::TGraphicsFrameEx::GetPageWidget(f->GetCurPage(), kWidgetMFReportToolBar, bars);
        // Toolbars whose kind matches the code are shown and the rest hidden: a user sector leaves
        // the user-sector bars visible, another sector leaves the others.
        for (widgets::THQBaseWidget* b : bars)
            if (auto* bar = dynamic_cast<TGPMFReportToolBar*>(b))
                bar->SetVisible(bar->IsUserSector() == user);
    }
    return answer;
}

}  // namespace quotes::navigation
