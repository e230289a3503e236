#pragma once

// The queries of the research service: which text a request id sends, the
// time key the reply is enciphered with, and the enciphered script of the
// service's path.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace research {

inline constexpr const char* kOrvanePath = "/OrvaneWebServer/Orvane.aspx?";
inline constexpr std::int32_t kOrvanePort = 80;
inline constexpr std::int32_t kOrvaneTimeoutSeconds = 3;

// What every query carries.
struct TOrvaneQueryFields {
    std::string User;
    std::string BindServer;
    std::string UserType;
    std::string TimeKey;
    std::string SecurityID;
};

// The query of a request id with its parameters (a missing one is empty),
// for an ordinary or a "Plovan" user; empty for an id outside the table.
std::string OrvaneQuery(std::uint32_t ARequestID, const TOrvaneQueryFields& AFields,
                        const std::vector<std::string>& AParams, bool APlovan);
// The radar's poll: the views after ALastTime ("notime" while it is empty).
std::string OrvaneRadarQuery(const TOrvaneQueryFields& AFields, const std::string& ALastTime, bool APlovan);

// "ddhhmmss" of a moment on the servers' clock: the key of one request.
std::string OrvaneTimeKey(std::chrono::system_clock::time_point AMoment);

// The path with the query enciphered by the info encoder (code page 936,
// hexadecimal).
std::string OrvaneScript(std::string_view AQuery);

// The user is of the role that gets the other type codes.
bool IsPlovanRole(std::string_view ARole);

// A line of the research view in the program log ("[Orvane] ..."); a log
// that cannot be written is passed over.
void OrvaneLog(const std::string& AText);

}  // namespace research
