#pragma once

// A graphics frame's host without a window: a window surface of a given
// size, filled with the dialog grey, that the frame paints into; input,
// timers, capture and boxes do nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/ImageCanvas.h"
#include "widgets/frame/GraphicsFrame.h"

namespace bench {

class SurfaceHost : public widgets::IFrameHost {
public:
    SurfaceHost(int AWidth, int AHeight) : surface_(AWidth, AHeight, 0xF0F0F0), canvas_(surface_) {}
    gfx::Bitmap* Surface() override { return &surface_; }
    gfx::Canvas* WindowDC() override { return &canvas_; }
    gfx::Rect ClientRect() const override { return surface_.rect(); }
    void Update(const gfx::Rect&) override {}
    void Repaint(const gfx::Rect&) override {}
    void SetCapture() override {}
    void ReleaseCapture() override {}
    bool HasCapture() const override { return false; }
    void SetCursor(widgets::TCursor) override {}
    gfx::Point CursorPos() const override { return {}; }
    gfx::Point ClientToScreen(gfx::Point p) const override { return p; }
    void ClipCursor(const gfx::Rect*) override {}
    void SetFocus() override {}
    bool HasFocus() const override { return true; }
    void SetTimer(std::uint32_t, std::uint32_t) override {}
    void KillTimer(std::uint32_t) override {}
    int MessageBox(const std::string&, const std::string&, int) override { return widgets::IDOK; }
    int PopupMenu(const std::vector<widgets::TMenuItem>&, gfx::Point) override { return 0; }

    gfx::Bitmap surface_;
    gfx::ImageCanvas canvas_;
};

}  // namespace bench
