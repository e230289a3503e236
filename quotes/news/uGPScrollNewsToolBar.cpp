/*
 * Fills a switch bar with news sector names and keeps it in step with one paired widget. When the
 * bar is first shown, the widget's sector decides the current tab; after that a chosen tab is
 * written back to the widget. Both directions look the widget up afresh by its id, so a missing
 * widget leaves a bar that still works alone.
 */
#include "quotes/news/uGPScrollNewsToolBar.h"

#include "platform/text/Text.h"
#include "quotes/news/UNimraHQBaseWidget.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/uColorMgrEx.h"

namespace quotes::news {

using quotes::navigation::kGlyphLeft;
using quotes::navigation::kGlyphRight;

TGPScrollNewsToolBar::TGPScrollNewsToolBar() { FBarLeftInterval = 1; }

TNimraHQBaseWidget* TGPScrollNewsToolBar::PairedWidget() {
    // Found by id only; a widget of another kind is not switched.
    return dynamic_cast<TNimraHQBaseWidget*>(
        quotes::navigation::WidgetByIDText(ParentFrame(), FNimraWidgetID, &FBadIDLogged));
}

void TGPScrollNewsToolBar::OnInitialize() {
    Thread().check();
    TGPSwitchBar::OnInitialize();
    FBtnRight = NewTextButton(kGlyphRight, 20, "SHRINKARROW_COLOR", false);
    FBtnRight->Clicked = [this](::widgets::TGPVirtualControl*, gfx::Point) { ShowNext(); };
    FBtnLeft = NewTextButton(kGlyphLeft, 20, "SHRINKARROW_COLOR", false);
    FBtnLeft->Clicked = [this](::widgets::TGPVirtualControl*, gfx::Point) { ShowPrior(); };
    PlaceButtons();
}

void TGPScrollNewsToolBar::ShowPrior() {
    Thread().check();
    ModifyCurrent(-1);
    Repaint();
}

void TGPScrollNewsToolBar::ShowNext() {
    Thread().check();
    ModifyCurrent(1);
    Repaint();
}

void TGPScrollNewsToolBar::OnInitializeShow() {
    TGPSwitchBar::OnInitializeShow();
    RebuildNewsItems();
}

void TGPScrollNewsToolBar::RebuildNewsItems() {
    Thread().check();
    ClearItems();
    for (const std::string& e : platform::text::splitDelimited(FItems))
        AddItem(-1, e, "", e);
    // The widget leads here: its sector becomes the current tab once the tabs exist. With no
    // paired widget the current name is left as it was.
    if (TNimraHQBaseWidget* w = PairedWidget())
        SetCurrentName(w->NewsSector());
}

void TGPScrollNewsToolBar::OnSelItem(const std::string& AName) {
    TGPSwitchBar::OnSelItem(AName);
    if (TNimraHQBaseWidget* w = PairedWidget())
        w->SetNewsSector(AName);
}

void TGPScrollNewsToolBar::UpdateScrollButtons() {
    Thread().check();
    TGPSwitchBar::UpdateScrollButtons();
    ::widgets::TColorMgrEx* cm = ColorMgr();
    // With no colour manager the arrows fall back to colour 0 instead of failing.
    auto color = [cm](const char* key) { return cm ? cm->GetColor(key) : gfx::Color(0); };
    const int cur = GetIndexByName(FCurrentName);
    // Both arrows are null until OnInitialize has created them. With three tabs, index 0 greys the
    // left arrow and index 2 the right one.
    if (FBtnLeft)
        FBtnLeft->SetTextColor(color(cur == 0 ? "SHRINKARROW_COLOR_UNABLE" : "SHRINKARROW_COLOR"));
    if (FBtnRight)
        FBtnRight->SetTextColor(
            color(Count() == 0 || cur == Count() - 1 ? "SHRINKARROW_COLOR_UNABLE" : "SHRINKARROW_COLOR"));
}

bool TGPScrollNewsToolBar::OnMouseMove(std::uint32_t uFlags, gfx::Point& ptMouse) {
    ::widgets::TGraphicsFrame* f = ParentFrame();
    // The arrows' rectangles are compared in client coordinates, so the mouse point is converted
    // first.
    const gfx::Point p = WindowPoint2ClientPoint(ptMouse);
    const char* hint = nullptr;
    if (FBtnLeft && FBtnLeft->ControlRect().contains(p))
        hint = "前一个板块";
    else if (FBtnRight && FBtnRight->ControlRect().contains(p))
        hint = "后一个板块";
    if (f) {
        if (hint) {
            // A hint still up from the other arrow is hidden before its text changes.
            if (FHasShowHint)
                f->SetShowHint(false);
            f->SetHintText(hint);
            f->SetShowHint(true);
            FHasShowHint = true;
        } else if (FHasShowHint) {
            // Hides only a hint this bar has put up, as the frame's hint is shared.
            f->SetShowHint(false);
            FHasShowHint = false;
        }
    }
    return TGPSwitchBar::OnMouseMove(uFlags, ptMouse);
}

}  // namespace quotes::news
