#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The header that carries the session id to the system's own servers (only
// to them: THostPolicy decides). Every client builds it here.
namespace core {

inline constexpr std::string_view kSessionHeaderName = "zelm.sessionid";
// Session ids are short tokens; anything longer is not one.
inline constexpr std::size_t kMaxSessionIdBytes = 256;

// An id that can travel as the header's value: not empty, at most
// kMaxSessionIdBytes, and free of control bytes (CR or LF would end the
// header and start another).
bool IsValidSessionId(std::string_view sessionId);

// "zelm.sessionid: <id>", without line end. Empty for an id that is not
// valid.
std::string SessionHeaderLine(std::string_view sessionId);

}  // namespace core
