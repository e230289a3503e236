#pragma once

// Painting of a skinned window's non-client area through gfx::Canvas: the
// title bar (a stretched title picture and the top frame lines), the three
// frame sides, and the title-bar buttons (TSkinVirtualButton). Also the
// glyphs that stood in a symbol font: drawn shapes here. Pure.

#include "pad/ui/SkinGeometry.h"
#include "pad/ui/SkinMgr.h"

#include "platform/gfx/Canvas.h"

#include <string>

namespace pad::ui {

// One title-bar button: a rectangle of the title bar drawn from an image
// list, not a window.
struct TSkinVirtualButton {
    std::string Name;  // "close", "max", "min", "help", "option", "file", "group"
    bool IsImageBtn = true;
    const gfx::ImageList* Image = nullptr;
    gfx::Rect Region;  // window coordinates
    int WidthRight = 0;
    TBtnState State = bsNormal;
    bool Enable = true;
    bool MaxBtn = false;
    bool WndIsMax = false;
    bool GroupBtn = false;
    int GroupID = 0;

    // Draws into the title bar of a window of `window` (origin (0, 0)); the
    // region first follows the right edge when the window was resized.
    void Draw(gfx::Canvas& c, const gfx::Rect& window, const gfx::Font& captionFont);
};

// The colours a frame is painted with.
struct FrameColors {
    gfx::Color out = 0;
    gfx::Color inner = 0;
    gfx::Color active = 0;
};

FrameColors FrameColorsOf(const TfrmSkinMgr& skin);

// Copies `src` stretched over `dst` (nearest pixel).
void StretchBlit(gfx::Canvas& c, const gfx::Rect& dst, const gfx::Bitmap& src);

// The title picture stretched over `title`, then the top row in the outer
// colour, the rows down to top + borderBottom in the inner colour, and for
// the active window the rows down to `borderBottom` in the active colour.
void PaintTitleBarLines(gfx::Canvas& c, const gfx::Rect& title, const gfx::Bitmap& image, const FrameColors& k,
                        bool active, int borderBottom);
void PaintBottomBorder(gfx::Canvas& c, const gfx::Rect& r, const FrameColors& k, bool active);
void PaintLeftBorder(gfx::Canvas& c, const gfx::Rect& r, const FrameColors& k, bool active);
void PaintRightBorder(gfx::Canvas& c, const gfx::Rect& r, const FrameColors& k, bool active);

// Which title picture a window shows: during a flash step 0 and 2 the
// active picture, step 1 the plain one; otherwise the highlight picture for
// the active window that is not the pad main panel, else the plain one.
enum class TitlePicture { Plain, Active, HighLight };
TitlePicture TitlePictureFor(int flashStep, bool active, bool isMainPanel);

// The sub-menu arrow: a small right-pointing triangle with its box's
// top-left at (x, y), 12 pixels high.
void DrawSubMenuArrow(gfx::Canvas& c, int x, int y, gfx::Color color);
// The width the arrow takes at the right of a menu item.
inline constexpr int kMenuArrowWidth = 12;

}  // namespace pad::ui
