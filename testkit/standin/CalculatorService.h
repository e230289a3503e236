#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "testkit/QuoteWire.h"

namespace testkit {
class HttpServer;
}

// The report centre's calculators on the stand-in data server: their
// layouts (the project's own, from reportcentre/layouts, zipped at start in
// the Chinese and the English folder) and the data broker's answers to
// their commands (the WACC inputs and result, the beta process data and
// figures, the industry beta, the dividend discount models' defaults and
// valuations, the warrant calculator's defaults, stock prices and
// valuations), deterministic per security. The beta figures, the industry
// beta and the WACC's beta come from the market's day bars.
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
// The bond pages' guide (the yield curves' "使用帮助").
inline constexpr const char* kBondModuleHelpPdf = "Tarsk债券模块使用说明.pdf";
// The quotation-sequence export's guide (its "使用帮助").
inline constexpr const char* kQuotationSequenceHelpPdf = "Tarsk行情序列使用说明.pdf";
// The convertible-bond pricing frame's "算法说明".
inline constexpr const char* kConvertibleBondPricingHelpPdf = "可转债定价算法说明.pdf";
// The bond calculators' guide (their "使用帮助").
inline constexpr const char* kBondCalculatorHelpPdf = "BC系列计算器使用说明.pdf";
// The bond-pricing pages' "算法说明".
inline constexpr const char* kBondPricingHelpPdf = "ZelmBondPricingMethodology.pdf";
inline constexpr const char* kWarrantFilesPath = "/RunImage/data/WarrantCalculator/";
void ServeCalculatorFiles(HttpServer& AServer, const std::vector<Security>& AUniverse,
                          const std::filesystem::path& AWork);

// The day bars of a code, oldest first, today's last (the quote market's);
// none for a code it does not know.
using DayBarsOf = std::function<std::vector<quote::Bar>(const std::string& ACode)>;

// One period's returns (fractions) of a stock and of its index, dated by the
// period's last trading day (yyyymmdd).
struct BetaReturn {
    int32_t date = 0;
    double stock = 0, index = 0;
};
// The periodic returns of a stock and an index from the closes of their
// common trading days from AFrom to ATo (both included, yyyymmdd). APeriod
// 1 day, 2 week (Monday to Sunday), 3 month, 4 year: a period's close is
// that of its last day in the range, and each period after the first has a
// return against the one before. AKind 1 simple (close / previous - 1),
// 2 logarithmic (ln of the ratio). None for another period or kind.
std::vector<BetaReturn> BetaReturns(const std::vector<quote::Bar>& AStock, const std::vector<quote::Bar>& AIndex,
                                    int32_t AFrom, int32_t ATo, int APeriod, int AKind);

// The least-squares line of the stock's returns on the index's: beta its
// slope, alpha its intercept (a period's return), R-square, the residuals'
// standard deviation (n - 2 degrees of freedom) and beta's standard error.
// Valid from 3 points whose index returns are not all equal.
struct BetaFit {
    bool valid = false;
    int points = 0;
    double beta = 0, alpha = 0, rSquare = 0, residualDeviation = 0, betaDeviation = 0;
};
BetaFit FitBeta(const std::vector<BetaReturn>& ARows);

// The report body for a calculator command; empty for any other command or
// an unknown code. AShares are the universe's shares, AUniverse all of it
// (the warrant calculator looks up warrants and their underlying shares,
// the industry beta its sector's members); ABars gives the day bars (none
// when it is empty).
std::string CalculatorReport(const std::string& ACommand, const std::vector<Security>& AShares,
                             const std::vector<Security>& AUniverse, uint64_t ASeed, const DayBarsOf& ABars);

}  // namespace testkit::standin
