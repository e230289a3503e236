/*
 * Links the key-driven code search to the chart containers: one function asks the active page for
 * a choice, one finds where the popup belongs and one applies the result. TGPMinuteKLineContainer
 * uses them in the order corner, search, apply, and turns the command name into a security code
 * before applying it.
 */
#include "quotes/chartpanels/ChartPanelInput.h"

#include "core/addin/ZrAddInBase.h"
#include "core/commands/ZrCommand.h"
#include "core/contracts/IContext.h"
#include "core/contracts/IMasterPage.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/frame/IHQNetAdapter.h"
#include "widgets/tabs/GPPage.h"

namespace quotes::chartpanels {

std::string ShowContextSmartInput(gfx::Point screen, std::uint16_t key, bool onlyEquity) {
    const ZrPtr<TZrUserAddInBase>& addIn = GlobalAddIn();
    IZrContext* context = addIn ? addIn->GetContext().get() : nullptr;
    const ZrPtr<IZrMasterPage> master = context ? context->GetActiveMasterPage() : nullptr;
    if (!master)
        return {};
    const TZrCommand* command =
        master->ShowSmartInputEx(TPoint{screen.x, screen.y}, anBottomRight, core::SmartInputFirstChar(key), onlyEquity);
    return command ? command->CommandName() : std::string();
}

gfx::Point ScreenBottomRight(const widgets::THQBaseWidget& w) {
    w.Thread().check();
    const gfx::Rect r = w.GetControlRect();
    const widgets::TGraphicsFrame* frame = w.ParentFrame();
    const gfx::Point corner{r.right, r.bottom};
    return frame && frame->Host() ? frame->Host()->ClientToScreen(corner) : corner;
}

void ApplyChosenCode(widgets::THQBaseWidget& w, const std::string& code) {
    w.Thread().check();
    widgets::TGraphicsFrame* frame = w.ParentFrame();
    if (frame)
        if (auto* page = dynamic_cast<widgets::TGPPage*>(frame->GetCurPage()))
            page->SetCurrentCode(code);
    quotedata::CodeData data{};
    // TGPMinuteKLineContainer::OnChangeCode ignores a code whose lowest bit of t is clear.
    data.t = 1;
    data.SetZelmCode(code);
    // The code must reach the widget before the requests are collected. Without a frame it is
    // still fired, but nothing is requested.
    w.FireSetCode(data, false);
    if (frame)
        if (widgets::IHQNetAdapter* adapter = frame->GetNetAdapter())
            adapter->FireRequests(true, false);
}

}  // namespace quotes::chartpanels
