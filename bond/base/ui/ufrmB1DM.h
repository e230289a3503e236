#pragma once

// The bond data module's pictures: the 16 x 16 marks the bond grids draw,
// image 0 the memo mark of memo cells and image 6 the no-rights mark of
// values the user may not see. Made on first use; GUI thread.

namespace gfx {
class ImageList;
}

namespace bond::base::ui {

inline constexpr int kB1MemoImage = 0;
inline constexpr int kB1NoRightsImage = 6;

const gfx::ImageList& B1GridImages();

}  // namespace bond::base::ui
