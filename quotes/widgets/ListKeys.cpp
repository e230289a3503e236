#include "quotes/widgets/ListKeys.h"

#include "widgets/report/GPScrollBar.h"

namespace quotes::widgets {

namespace {
// Windows key codes, as the frame hands them on.
constexpr std::uint16_t kKeyPageUp = 0x21, kKeyPageDown = 0x22, kKeyEnd = 0x23, kKeyHome = 0x24, kKeyUp = 0x26,
                        kKeyDown = 0x28;
}  // namespace

bool ScrollListByKey(::widgets::TGPVertScrollBar& bar, std::uint16_t CharCode) {
    switch (CharCode) {
        case kKeyPageUp:
            bar.PageUp();
            return true;
        case kKeyPageDown:
            bar.PageDown();
            return true;
        case kKeyEnd:
            bar.GoEnd();
            return true;
        case kKeyHome:
            bar.GoHome();
            return true;
        case kKeyUp:
            bar.LineMove(-1);
            return true;
        case kKeyDown:
            bar.LineMove(1);
            return true;
        default:
            return false;
    }
}

}  // namespace quotes::widgets
