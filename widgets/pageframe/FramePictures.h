#pragma once

// The picture lists the frame factory shares with its frames: the widget
// pictures by field name ("m_imlHQ", "m_imgLeftRight" ...) and the toolbar
// pictures by resource name, each cut from its strip of the resource
// library. A missing picture leaves its list empty (and a log line); widgets
// then draw none.

#include "platform/gfx/ImageList.h"

#include <map>
#include <string>
#include <string_view>

namespace widgets {

class TFramePictures {
public:
    // Loads every widget picture list and the standard toolbar lists.
    void LoadAll();
    // The widget picture list of that field name; null for an unknown name.
    const gfx::ImageList* Get(std::string_view AField) const;
    // Adds a toolbar picture list of ARes cut into AWidth x AHeight images.
    void AddToolBarImageList(const std::string& ARes, int AWidth, int AHeight);
    // The toolbar picture list of that resource name (letter case ignored).
    const gfx::ImageList* GetToolBarImageList(std::string_view ARes) const;

private:
    std::map<std::string, gfx::ImageList, std::less<>> m_lists;
    std::map<std::string, gfx::ImageList, std::less<>> m_toolBarLists;  // upper-case name
};

}  // namespace widgets
