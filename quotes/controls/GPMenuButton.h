#pragma once

// TGPMenuButton: a button drawn inside a widget that shows "Menu +" and,
// when clicked, opens its menu below itself before running its click
// handler. The menu is the frame's menu model; the chosen entry's command
// goes to OnMenuCommand. Pens and brushes handed to it are shared. Main thread
// only; the virtual control base checks it (platform::ThreadAffinity).

#include "widgets/frame/FrameTypes.h"
#include "widgets/frame/GPButton.h"

#include <functional>
#include <optional>
#include <vector>

namespace quotes::controls {

class TGPMenuButton : public widgets::TGPButton {
public:
    explicit TGPMenuButton(widgets::TGraphicsObject* AOwner) : widgets::TGPButton(AOwner) {}

    std::string_view ClassName() const override { return "TGPMenuButton"; }

    void Draw(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;
    void OnClicked(widgets::TGPVirtualControl* Sender, gfx::Point ptMouse) override;

    const std::vector<widgets::TMenuItem>& PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(std::vector<widgets::TMenuItem> v) { FPopupMenu = std::move(v); }
    gfx::Color ColorBK() const { return FColorBK; }
    void SetColorBK(gfx::Color v) { FColorBK = v; }
    std::optional<gfx::Brush> BrushBK;
    std::optional<gfx::Pen> PenBorder;
    // The command of the entry chosen from the menu.
    std::function<void(int command)> OnMenuCommand;

private:
    std::vector<widgets::TMenuItem> FPopupMenu;
    gfx::Color FColorBK = 0;
};

}  // namespace quotes::controls
