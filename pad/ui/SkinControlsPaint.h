#pragma once

// The pure steps of the skinned controls: how a skinned push button looks
// in its plain and picture forms, how a strip of page buttons is laid out
// and scrolled, and how an item of a skinned pop-up menu is drawn. The Qt
// controls (SkinControls.h) only call these.

#include "pad/ui/SkinMgr.h"

#include "platform/gfx/Canvas.h"

#include <string>
#include <vector>

namespace pad::ui {

// The colours of a plain-look skinned button.
struct SkinButtonColors {
    gfx::Color text = 0x0000FF;
    gfx::Color normal = 0x008000;
    gfx::Color mouseIn = 0x000080;
    gfx::Color push = 0x800000;
    gfx::Color selectBorder = 0x0000FF;
    gfx::Color outBorder = 0;
};

// A coloured box with the caption centred (no image list).
void PaintPlainButton(gfx::Canvas& c, const gfx::Rect& client, TBtnState state, const SkinButtonColors& k,
                      const gfx::Font& font, const std::string& caption);

// Frame `state` of the list with the caption and, for a page index other
// than -1, the "<..n>" badge in the right 40 pixels.
void PaintPictureButton(gfx::Canvas& c, const gfx::Rect& client, TBtnState state, const gfx::ImageList& images,
                        const gfx::Font& font, const std::string& caption, int pageIndex);

// The caption rectangle and flags of the picture look (also for tests): a
// caption wider than 80 pixels is left-aligned 2 pixels in, else centred
// left of the badge.
gfx::Rect PictureCaptionRect(const gfx::Rect& client, int captionWidth, int pageIndex, std::uint32_t& flags);

// The strip of page buttons: which buttons show in which slot, and the
// state of the two scroll buttons.
class TSkinTabBtnGroup {
public:
    struct Placement {
        bool visible = false;
        gfx::Rect rect;
    };

    // Lays out n buttons in the strip with slots of `slotWidth`.
    void Init(int n, const gfx::Rect& strip, int slotWidth);
    void Left();
    void Right();

    // After Init/Left/Right: one entry per button.
    const std::vector<Placement>& Layout() const { return placements_; }
    bool LeftEnabled() const { return FLeftIndex != 0; }
    bool RightEnabled() const { return FRightIndex + 1 != count_; }
    int LeftIndex() const { return FLeftIndex; }
    int RightIndex() const { return FRightIndex; }
    int VisibleCount() const { return FnCount; }

private:
    void DoLayout();

    std::vector<gfx::Rect> m_lstBtnRc;
    std::vector<Placement> placements_;
    int count_ = 0;
    int FBtnWidth = 0;
    int FBtnHeight = 0;
    int FLeftIndex = 0;
    int FRightIndex = 0;
    int FnCount = 0;
    int FLastBtnCount = 0;
};

// The colours of link groups 1 to 9 (index 0 unused).
inline constexpr gfx::Color kGroupMenuColor[10] = {0,        0x0000FF, 0x00FFFF, 0xFF0000, 0x00DE4E,
                                                   0x0084FF, 0xFFAE00, 0xFD30FF, 0xFF9D98, 0xF11150};

// One item of a skinned pop-up menu as drawing needs it.
struct SkinMenuItem {
    std::string caption;  // "-" for a separator
    bool enabled = true;
    bool selected = false;
    bool checked = false;
    bool hasSubMenu = false;
    bool red = false;  // the item's hint is "red"
    int tag = 0;
};

// The separator line's row: top + half the height, halves to even.
int SeparatorRow(const gfx::Rect& r);

// Draws one item into its rectangle; `groupMenu` adds the group squares.
void PaintSkinMenuItem(gfx::Canvas& c, const gfx::Rect& r, const SkinMenuItem& item, const TfrmSkinMgr& skin,
                       bool groupMenu, const gfx::Font& font);

}  // namespace pad::ui
