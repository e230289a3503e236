#pragma once

#include <string>
#include <string_view>

// The header that carries the session id to the system's own servers (only
// to them: THostPolicy decides). Every client builds it here.
namespace core {

inline constexpr std::string_view kSessionHeaderName = "zelm.sessionid";

// "zelm.sessionid: <id>", without line end. Empty for an empty id, or one
// holding CR or LF, which would end the header and start another.
std::string SessionHeaderLine(std::string_view sessionId);

}  // namespace core
