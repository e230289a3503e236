#pragma once

// TGPIMButton ("IMBUTTON"): a 16 x 16 picture button through which the user
// reaches his investment adviser over the outside messaging service. It
// shows the adviser's presence, flashes while a message waits, says in its
// hint whether the adviser is online and opens the conversation on a double
// click. Without the service it shows the online picture. Main thread only;
// the graphics object base checks it (platform::ThreadAffinity).

#include <cstdint>
#include <memory>

#include "core/contracts/ZrInterface.h"
#include "platform/gfx/ImageList.h"
#include "quotes/news/IQXIM.h"
#include "quotes/news/NewsPanelsModel.h"
#include "widgets/frame/HQBaseWidget.h"

namespace quotes::news {

class TGPIMButton : public ::widgets::THQBaseWidget {
public:
    TGPIMButton();
    ~TGPIMButton() override;

    std::string_view ClassName() const override { return "TGPIMButton"; }
    int GetWidgetType() const override { return 10113; }
    bool HadLoadedData() const override { return true; }

    void OnFirstShow() override;
    bool OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnLButtonDblClk(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnMouseMove(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    void PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;

    virtual void UpdateHint(gfx::Point ptMouse);
    virtual void Activate();
    // The service's state handler.
    void OnStateChange(std::uint8_t ACode);

    // Published properties.
    std::int32_t Interval() const { return FInterval; }
    void SetInterval(std::int32_t v) { FInterval = v; }
    std::int32_t CurImageIndex() const { return FCurImageIndex; }
    std::int32_t ImageWidth() const { return FImageWidth; }
    void SetImageWidth(std::int32_t v) { FImageWidth = v; }
    std::int32_t ImageHeight() const { return FImageHeight; }
    void SetImageHeight(std::int32_t v) { FImageHeight = v; }
    std::int32_t IMStateFlagValue() const { return static_cast<std::int32_t>(FIMStateFlag); }
    void SetIMStateFlagValue(std::int32_t v);
    bool MouseHover() const { return FIsMouseHover; }
    bool ShowHandCursor() const { return FShowHandCursor; }
    void SetShowHandCursor(bool v) { FShowHandCursor = v; }

    // For tests.
    TIMStateFlag State() const { return FIMStateFlag; }
    const gfx::ImageList& Images() const { return FImages; }
    bool FlickerShown() const { return FFlickerSwapFlag; }
    std::uint32_t TimerID() const { return FTimer; }

private:
    bool Inside(gfx::Point ptMouse) const;
    void Leave();
    void SetTimerRunning(bool ARun);

    gfx::ImageList FImages{16, 16, 0};
    TIMStateFlag FIMStateFlag = TIMStateFlag::sfOnLine;
    ZrPtr<IQXIM> FIQXIM;
    std::uint32_t FTimer = 0;  // the frame's timer while the flash runs
    std::int32_t FInterval = 0;
    std::int32_t FCurImageIndex = 0;
    std::int32_t FImageWidth = 0, FImageHeight = 0;
    bool FFlickerSwapFlag = true;
    bool FIsMouseHover = false;
    bool FShowHandCursor = true;
    // Held by the service's handler, so a call after the button is gone finds it expired.
    std::shared_ptr<TGPIMButton*> FAlive;
};

}  // namespace quotes::news
