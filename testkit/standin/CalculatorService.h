#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testkit {
class HttpServer;
}

// The report centre's calculators on the stand-in data server: their
// layouts (the project's own, from reportcentre/layouts, zipped at start in
// the Chinese and the English folder) and the data broker's answers to
// their commands (the WACC inputs and result, the beta process data and
// figures, the industry beta), deterministic per security.
namespace testkit::standin {

struct Security;

void ServeCalculatorLayouts(HttpServer& AServer, const std::filesystem::path& AWork);

// The report body for a calculator command; empty for any other command.
std::string CalculatorReport(const std::string& ACommand, const std::vector<Security>& AShares, uint64_t ASeed);

}  // namespace testkit::standin
