#pragma once

// The keys of the trade lists: Page Up/Down move the bar a page, Home and
// End to the ends, Up and Down a line; other keys are not used.

#include <cstdint>

namespace widgets {
class TGPVertScrollBar;
}

namespace quotes::widgets {

// True when the key was used.
bool ScrollListByKey(::widgets::TGPVertScrollBar& bar, std::uint16_t CharCode);

}  // namespace quotes::widgets
