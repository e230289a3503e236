#pragma once

// TGdiMgr: the process-wide table of fixed fonts that widgets, renderers and
// grids ask for by a small numeric ID. Fonts are value descriptions here, so
// callers select them and nothing is ever freed. Main thread only (checked).

#include "platform/gfx/Objects.h"
#include "platform/thread/ThreadAffinity.h"

#include <map>

namespace widgets {

class TGdiMgr {
public:
    static TGdiMgr& GetInstance();

    // `dpi` converts the heights given in points.
    explicit TGdiMgr(int dpi = 96);

    // The font stored under the ID, or null when the ID is not in the table.
    const gfx::Font* GetFont(int nFontID) const;

private:
    std::map<int, gfx::Font> m_lstFonts;
    platform::ThreadAffinity thread_;
};

}  // namespace widgets
