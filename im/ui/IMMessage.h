#pragma once

#include <cstdint>

// A window message as the tray icon and the hot keys hand it on: the number,
// its two parameters and the result a handler answers with (in and out).
namespace im::ui {

struct TIMMessage {
    std::uint32_t Msg = 0;
    std::int64_t WParam = 0;
    std::int64_t LParam = 0;
    std::int64_t Result = 0;
};

}  // namespace im::ui
