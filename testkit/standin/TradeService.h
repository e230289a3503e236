#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace testkit {
class HttpServer;
}

// The trading integration's file server ("fileserver"), below "/trade" on
// the online server: a broker icon for any "/trade/icons/<name>.png" (a PNG
// of its own encoder, coloured by the name) and, for any
// "/trade/packages/<item>/<app>.zip", a package holding the program
// "bin/trade.sh", which writes "trade-started.txt" (its arguments) in its
// folder; each package's ".sig" is its Ed25519 signature under the
// stand-in's key.
namespace testkit::standin {

inline constexpr const char* kTradePrefix = "/trade";
inline constexpr const char* kTradeProgram = "bin/trade.sh";
inline constexpr const char* kTradeMarker = "trade-started.txt";

// A PNG of one colour (0xRRGGBB), stored by the stand-in's own encoder.
std::string tradePng(int AWidth, int AHeight, std::uint32_t ARgb);
// The package of an application.
std::string tradePackage(const std::string& AItem, const std::string& AApp);

// Routes the file server's paths; ASigningKey is the raw 32-byte Ed25519
// private key packages are signed with; each path asked is a line of
// AJournal.
void ServeTradeFiles(HttpServer& AServer, const std::string& ASigningKey, const std::filesystem::path& AJournal);

}  // namespace testkit::standin
