#include "core/http/SessionHeader.h"

#include <algorithm>

namespace core {

bool IsValidSessionId(std::string_view sessionId) {
    return !sessionId.empty() && sessionId.size() <= kMaxSessionIdBytes &&
           std::none_of(sessionId.begin(), sessionId.end(), [](char c) {
               const auto b = static_cast<unsigned char>(c);
               return b < 0x20 || b == 0x7f;
           });
}

std::string SessionHeaderLine(std::string_view sessionId) {
    if (!IsValidSessionId(sessionId))
        return {};
    return std::string(kSessionHeaderName) + ": " + std::string(sessionId);
}

}  // namespace core
