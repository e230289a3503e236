/*
 * Translates a virtual key code into one call on the scroll bar and reports whether a key matched;
 * nothing is clamped here, so limits at either end are the bar's business.
 */
#include "quotes/widgets/ListKeys.h"

#include "core/base/VirtualKeys.h"
#include "widgets/report/GPScrollBar.h"

namespace quotes::widgets {

namespace vk = core::vk;

bool ScrollListByKey(::widgets::TGPVertScrollBar& bar, std::uint16_t CharCode) {
    switch (CharCode) {
        case vk::Prior:
            bar.PageUp();
            return true;
        case vk::Next:
            bar.PageDown();
            return true;
        case vk::End:
            bar.GoEnd();
            return true;
        case vk::Home:
            bar.GoHome();
            return true;
        case vk::Up:
            bar.LineMove(-1);
            return true;
        case vk::Down:
            bar.LineMove(1);
            return true;
        // The bar is left untouched, so the caller can offer the key elsewhere.
        default:
            return false;
    }
}

}  // namespace quotes::widgets
