#pragma once

// The clickable virtual controls: TGPButton (caption, tool-tip, hand cursor,
// click handler, pressed and hover states), the close box of a widget
// (TGPButtonClose), an outlined text button (TGPButtonText) and a button
// drawn from an image list (TUGPBitmapButton). Pens, brushes, fonts and
// image lists handed to buttons are shared; buttons never free them.
// Main thread only; the virtual control base checks it
// (platform::ThreadAffinity).

#include "platform/gfx/ImageList.h"
#include "widgets/frame/VirtualControl.h"
#include "widgets/uColorMgrEx.h"

#include <functional>
#include <optional>
#include <string>

namespace widgets {

// A click: the control and the mouse point (owner coordinates).
using TGPNotifyProc = std::function<void(TGPVirtualControl* sender, gfx::Point ptMouse)>;

class TGPButton : public TGPVirtualControl {
public:
    explicit TGPButton(TGraphicsObject* AOwner);

    std::string_view ClassName() const override { return "TGPButton"; }

    virtual void OnClicked(TGPVirtualControl* Sender, gfx::Point ptMouse);
    virtual void OnHoverChange() {}
    virtual void OnPressedChange() {}

    void Draw(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;
    bool OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnLButtonUp(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnMouseMove(std::uint32_t uFlags, gfx::Point& ptMouse) override;

    bool MouseHover() const { return m_bMouseHover; }
    bool Pressed() const { return m_bLButtonDown; }
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& v) { FCaption = v; }
    void* UserData() const { return FUserData; }
    void SetUserData(void* v) { FUserData = v; }
    const std::optional<gfx::Font>& DefFont() const { return FDefFont; }
    void SetDefFont(const std::optional<gfx::Font>& v) { FDefFont = v; }
    const std::string& Tooltip() const { return FToolTip; }
    void SetTooltip(const std::string& v) { FToolTip = v; }
    // The colour set, else the scheme's HQC_TEXT as it is now.
    gfx::Color TextColor() const;
    void SetTextColor(gfx::Color v) { FTextColor = v; }
    bool ShowHandCursor() const { return FShowHandCursor; }
    void SetShowHandCursor(bool v) { FShowHandCursor = v; }

    TGPNotifyProc Clicked;

protected:
    void SetPressed(bool v);
    void SetHover(bool v);

    bool m_bLButtonDown = false;
    bool m_bMouseHover = false;
    std::string FCaption;
    void* FUserData = nullptr;
    std::optional<gfx::Font> FDefFont;
    std::string FToolTip;
    std::optional<gfx::Color> FTextColor;
    const gfx::Color* m_textColorSlot = nullptr;
    bool FShowHandCursor = false;
};

class TGPButtonClose : public TGPButton {
public:
    explicit TGPButtonClose(TGraphicsObject* AOwner);

    std::string_view ClassName() const override { return "TGPButtonClose"; }

    void Draw(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;
    bool OnLButtonUp(std::uint32_t uFlags, gfx::Point& ptMouse) override;

private:
    PenHandle m_penLine;
};

class TGPButtonText : public TGPButton {
public:
    explicit TGPButtonText(TGraphicsObject* AOwner) : TGPButton(AOwner) {}

    std::string_view ClassName() const override { return "TGPButtonText"; }

    void Draw(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;

    std::optional<gfx::Font> TextFont;
    std::string Text;
    std::optional<gfx::Pen> PenRect;
    bool IsClicked = false;
    gfx::Color ClickColor = 0;
};

class TUGPBitmapButton : public TGPButton {
public:
    explicit TUGPBitmapButton(TGraphicsObject* AOwner) : TGPButton(AOwner) {}

    std::string_view ClassName() const override { return "TUGPBitmapButton"; }

    void Draw(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;
    void DrawMini(gfx::Canvas& dc, const gfx::Rect& rcAbsRect, gfx::Rect& rcUpdate) override;
    bool OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnLButtonUp(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnMouseMove(std::uint32_t uFlags, gfx::Point& ptMouse) override;

    bool BitmapPressed() const { return m_bBitmapDown; }
    bool BitmapHover() const { return m_bMouseMove; }

    const gfx::ImageList* Images = nullptr;
    std::optional<gfx::Pen> Pen;
    std::optional<gfx::Brush> Brush;
    gfx::Color BackGroud = 0;  // 0: no background
    std::function<void()> OnButtonClicked;

private:
    void Paint(gfx::Canvas& dc);

    bool m_bBitmapDown = false;
    bool m_bMouseMove = false;
};

// An image list cut from a strip of equal images side by side, the mask
// colour drawn transparent; a strip narrower than one image gives none.
gfx::ImageList ImageListFromStrip(const gfx::Bitmap& strip, int imageWidth, gfx::Color mask);

}  // namespace widgets
