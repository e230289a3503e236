#include "quotes/chartpanels/IndexTabStrip.h"

#include "quotes/chartpanels/ChartPanelRules.h"
#include "quotes/charts/UGPKLineContainer.h"

namespace quotes::chartpanels {

void TGPIndexTabContainer::OnFirstShow() {
    Thread().check();
    TCustomTabContainer::OnFirstShow();
    int ord = 0;
    for (const IndexTab& tab : IndexTabs())
        AddPage(ord++, tab.caption, static_cast<std::uint32_t>(tab.id));
}

void TGPIndexTabContainer::OnGlyphChange() {
    Thread().check();
    TCustomTabContainer::OnGlyphChange();
    FKLineContainer = nullptr;
    for (widgets::TGraphicsObject* child : Children())
        if (auto* box = dynamic_cast<quotes::charts::TGPKLineContainer*>(child)) {
            FKLineContainer = box;
            break;
        }
}

void TGPIndexTabContainer::OnSelPage(std::uint32_t dwID) {
    Thread().check();
    // Not the tab strip's own handling, which only names the tab in a
    // message box: the tab switches the focused pane's indicator.
    if (!FKLineContainer)
        return;  // no K-line container: the choice goes nowhere
    if (widgets::IIndicatorPane* pane = FKLineContainer->FocusedIndexPane()) {
        pane->SetIndexType(static_cast<std::int32_t>(dwID));
        Invalidate(false);
    }
}

}  // namespace quotes::chartpanels
