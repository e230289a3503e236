#pragma once

#include <cstdint>

namespace pagrhost {

struct Rect {
    int32_t x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

// Where an instance window puts its controls for a client area of w x h.
struct DialogLayout {
    bool labelVisible = false;
    bool editVisible = false;
    Rect label;
    Rect edit;
    Rect browser;
};

// A child instance pushes the browser's border outside the window; a
// top-level one keeps a 30-pixel address bar on top when it is on.
inline DialogLayout layoutDialog(int32_t w, int32_t h, bool inner, bool addressBar) {
    DialogLayout l;
    if (inner) {
        l.browser = {-2, -2, w + 4, h + 4};
    } else if (addressBar) {
        l.labelVisible = l.editVisible = true;
        l.label = {5, 8, 40, 20};
        l.edit = {40, 5, w - 43, 20};
        l.browser = {0, 30, w, h - 30};
    } else {
        l.browser = {0, 0, w, h};
    }
    return l;
}

// The window size for the page size a page asks for: the frame and, when
// shown, the address bar come on top.
inline int32_t pageRequestedWidth(int32_t w) { return w + 4; }
inline int32_t pageRequestedHeight(int32_t h, bool addressBar) { return h + (addressBar ? 50 : 20); }

}  // namespace pagrhost
