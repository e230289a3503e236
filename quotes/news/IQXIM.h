#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/contracts/ZrInterface.h"

// The adviser messaging service, kept by an outside module in the shared
// cache under "IQXIM". The adviser chat button calls the 1st to 4th and the
// 8th operation.
namespace quotes::news {

inline constexpr const char* kQXIMKey = "IQXIM";

// The adviser's state change: 0 a new message, 1 offline, 2 online.
using TQXIMStateChange = std::function<void(std::uint8_t ACode)>;

class ZR_INTERFACE IQXIM : public virtual IZrUnknown {
public:
    // Opens the conversation with the adviser.
    virtual void ShowChat() = 0;
    virtual void SetOnStateChange(TQXIMStateChange AHandler) = 0;
    // The handler is not called any more.
    virtual void Stop() = 0;
    virtual void Start() = 0;
    virtual std::string GetAdviserID() = 0;
    virtual std::string GetAdviserName() = 0;
    virtual std::int32_t GetUnreadCount() = 0;
    // 1 when the adviser is online.
    virtual std::int32_t GetState() = 0;
    virtual void CloseChat() = 0;
};

}  // namespace quotes::news
