#include "core/http/SessionHeader.h"

namespace core {

std::string SessionHeaderLine(std::string_view sessionId) {
    if (sessionId.empty() || sessionId.find_first_of("\r\n") != std::string_view::npos)
        return {};
    return std::string(kSessionHeaderName) + ": " + std::string(sessionId);
}

}  // namespace core
