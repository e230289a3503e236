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
// figures, the industry beta, the dividend discount models' defaults and
// valuations, the warrant calculator's defaults, stock prices and
// valuations), deterministic per security.
namespace testkit::standin {

struct Security;

void ServeCalculatorLayouts(HttpServer& AServer, const std::filesystem::path& AWork);

// The help server's files ("netserver"): the calculators' help documents, each a
// small PDF of the stand-in's own, and the listed warrants' file (each with
// exercise terms dated 1 January of last year, this year and next year),
// zip-packed in AWork as the terminal asks for it.
inline constexpr const char* kCalculatorHelpPath = "/zelmnet/Bulletin/help/";
inline constexpr const char* kCalculatorHelpPdf = "估值计算器使用说明.pdf";
inline constexpr const char* kWarrantCalculatorHelpPdf = "Tarsk权证计算器使用说明.pdf";
inline constexpr const char* kWarrantFilesPath = "/RunImage/data/WarrantCalculator/";
void ServeCalculatorFiles(HttpServer& AServer, const std::vector<Security>& AUniverse,
                          const std::filesystem::path& AWork);

// The report body for a calculator command; empty for any other command or
// an unknown code. AShares are the universe's shares, AUniverse all of it
// (the warrant calculator looks up warrants and their underlying shares).
std::string CalculatorReport(const std::string& ACommand, const std::vector<Security>& AShares,
                             const std::vector<Security>& AUniverse, uint64_t ASeed);

}  // namespace testkit::standin
