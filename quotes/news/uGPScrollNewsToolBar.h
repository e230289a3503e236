#pragma once

// TGPScrollNewsToolBar ("SCROLLNEWSTOOLBAR"): a switch bar whose tabs are
// news sectors, paired by widget id with a push-news widget of its frame:
// it shows the widget's sector and switches the widget to the tab chosen.
// Main thread only; the graphics object base checks it
// (platform::ThreadAffinity).

#include <string>

#include "quotes/navigation/SwitchBar.h"

namespace quotes::news {

class TGPScrollNewsToolBar : public quotes::navigation::TGPSwitchBar {
public:
    TGPScrollNewsToolBar();

    std::string_view ClassName() const override { return "TGPScrollNewsToolBar"; }

    void OnInitialize() override;
    void OnInitializeShow() override;
    bool OnMouseMove(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    void OnSelItem(const std::string& AName) override;
    void UpdateScrollButtons() override;

    void RebuildNewsItems();
    // The arrow buttons' clicks.
    void ShowPrior();
    void ShowNext();

    const std::string& ItemsText() const { return FItems; }
    void SetItemsText(const std::string& v) { FItems = v; }
    const std::string& NimraWidgetID() const { return FNimraWidgetID; }
    void SetNimraWidgetID(const std::string& v) { FNimraWidgetID = v; }
    ::widgets::TGPButtonText* BtnLeft() const { return FBtnLeft; }
    ::widgets::TGPButtonText* BtnRight() const { return FBtnRight; }

private:
    class TNimraHQBaseWidget* PairedWidget();

    std::string FItems;
    bool FHasShowHint = false;
    std::string FNimraWidgetID;
    ::widgets::TGPButtonText* FBtnRight = nullptr;
    ::widgets::TGPButtonText* FBtnLeft = nullptr;
    bool FBadIDLogged = false;
};

}  // namespace quotes::news
