#include "testkit/standin/CalculatorService.h"

#include <algorithm>
#include <cmath>

#include "platform/text/Text.h"
#include "testkit/HttpServer.h"
#include "testkit/PelmoWire.h"
#include "testkit/standin/KovraService.h"
#include "testkit/standin/Universe.h"

// The layouts' texts, generated from reportcentre/layouts by the build.
namespace testkit::standin::layouts {
extern const char* const kWaccCalculatorLayout;
extern const char* const kBetaCalculatorLayout;
extern const char* const kSifaFixtureLayout;
}  // namespace testkit::standin::layouts

namespace testkit::standin {

namespace pelmo = testkit::pelmo;
using pelmo::raw;

namespace {

std::string CalcCp936(const std::string& AUtf8) { return platform::text::utf8ToCp936(AUtf8); }

// The value of "key=[value]" in a command, empty when absent.
std::string CalcParam(const std::string& ACommand, const std::string& AKey) {
    const std::string open = AKey + "=[";
    const std::size_t at = ACommand.find(open);
    if (at == std::string::npos)
        return {};
    const std::size_t from = at + open.size();
    const std::size_t to = ACommand.find(']', from);
    return to == std::string::npos ? std::string() : ACommand.substr(from, to - from);
}

const Security* CalcFind(const std::vector<Security>& AShares, const std::string& ACode) {
    for (const Security& s : AShares)
        if (s.code == ACode)
            return &s;
    return nullptr;
}

double Round2(double AValue) { return std::round(AValue * 100) / 100; }

std::string WaccInit(const Security& AStock, uint64_t ASeed) {
    Rng rng(mix(ASeed, "wacc" + AStock.code));
    std::vector<pelmo::Column> columns = {{"OTHER", pelmo::String}};
    for (int i = 1; i <= 15; ++i)
        columns.push_back({"V" + std::to_string(i), pelmo::Double});
    columns.push_back({"REPORTDATE", pelmo::String});
    columns.push_back({"MARKETDATE", pelmo::String});
    const double common = Round2(rng.between(100000, 900000) / 10.0), preferred = 0;
    const double shortDebt = Round2(rng.between(10000, 90000) / 10.0),
                 longDebt = Round2(rng.between(10000, 300000) / 10.0);
    const double total = common + preferred + shortDebt + longDebt;
    const double riskFree = 2.25, beta = Round2(0.6 + rng.unit()), market = 9.8;
    const double ke = Round2(riskFree + beta * (market - riskFree));
    const double kd = Round2(5.94 * 0.75);
    const double wacc = Round2((common * ke + (shortDebt + longDebt) * kd) / total);
    std::vector<std::string> row = {CalcCp936(AStock.name)};
    for (double v :
         {common, preferred, shortDebt, longDebt, riskFree, beta, market, ke, 5.31, 5.94, 2.0, 25.0, kd, wacc, total})
        row.push_back(raw<double>(v));
    row.push_back("2025-12-31");
    row.push_back("2026-01-30");
    return pelmo::encodeReport(3, columns, {row});
}

std::string WaccCalc(const std::string& ACommand) {
    const auto num = [&](const char* AKey) { return std::strtod(CalcParam(ACommand, AKey).c_str(), nullptr); };
    const double common = num("CommonStockPrice"), preferred = num("PreferenceStockPrice");
    const double shortDebt = num("ShortTermDebt"), longDebt = num("LongTermDebt");
    const double total = common + preferred + shortDebt + longDebt;
    const double riskFree = CalcParam(ACommand, "RiskFreeYield") == "8" ? num("riskFreeValue") : 2.25;
    const double market = CalcParam(ACommand, "marketYieldindex") == "6" ? num("MarketYield") : 9.8;
    const double ke = Round2(riskFree + num("Beta") * (market - riskFree));
    const double kd = Round2(num("LongTermYield") * (1 - num("IncomeTax") / 100));
    const double wacc = total == 0 ? 0 : Round2(((common + preferred) * ke + (shortDebt + longDebt) * kd) / total);
    std::vector<pelmo::Column> columns = {{"OTHER", pelmo::String}};
    for (int i = 1; i <= 6; ++i)
        columns.push_back({"V" + std::to_string(i), pelmo::Double});
    std::vector<std::string> row = {""};
    for (double v : {riskFree, ke, kd, total, wacc, market})
        row.push_back(raw<double>(v));
    return pelmo::encodeReport(3, columns, {row});
}

// Process rows of the company beta: dates, stock and index returns (fractions).
std::string BetaChart(const Security& AStock, uint64_t ASeed) {
    Rng rng(mix(ASeed, "beta" + AStock.code));
    const std::vector<pelmo::Column> columns = {{"OTHER", pelmo::String},
                                                {"TRADEDATE", pelmo::String},
                                                {"STOCKRETURN", pelmo::Double},
                                                {"INDEXRETURN", pelmo::Double},
                                                {"EXTRA", pelmo::Double}};
    std::vector<std::vector<std::string>> rows;
    for (int m = 1; m <= 12; ++m) {
        const double index = (rng.between(-800, 800)) / 10000.0;
        const double stock = 1.1 * index + rng.between(-200, 200) / 10000.0;
        char date[16];
        std::snprintf(date, sizeof date, "2025-%02d-28", m);
        rows.push_back({"", date, raw<double>(stock), raw<double>(index), raw<double>(0)});
    }
    return pelmo::encodeReport(3, columns, rows);
}

std::string BetaFigures(const Security& AStock, uint64_t ASeed) {
    Rng rng(mix(ASeed, "betafig" + AStock.code));
    std::vector<pelmo::Column> columns = {{"OTHER", pelmo::String}, {"CODE", pelmo::String}};
    for (int i = 2; i <= 10; ++i)
        columns.push_back({"F" + std::to_string(i), pelmo::Double});
    const double beta = Round2(0.8 + rng.unit() * 0.6);
    std::vector<std::string> row = {"", AStock.code};
    for (double v : {beta, Round2(0.33 + 0.67 * beta), Round2(beta * 0.8), Round2(0.33 + 0.67 * beta * 0.8), 0.0012,
                     0.62, 0.031, 0.18, 12.0})
        row.push_back(raw<double>(v));
    return pelmo::encodeReport(3, columns, {row});
}

std::string IndustryBeta(const std::vector<Security>& AShares, uint64_t ASeed) {
    std::vector<pelmo::Column> columns = {{"SEQ", pelmo::String}, {"CODE", pelmo::String}, {"NAME", pelmo::String}};
    for (int i = 3; i <= 15; ++i)
        columns.push_back({"F" + std::to_string(i), pelmo::Double});
    columns.push_back({"AVERAGES", pelmo::String});
    std::vector<std::vector<std::string>> rows;
    for (std::size_t i = 0; i < AShares.size() && rows.size() < 8; i += 97) {
        const Security& s = AShares[i];
        Rng rng(mix(ASeed, "ind" + s.code));
        std::vector<std::string> row = {std::to_string(rows.size() + 1), s.code, CalcCp936(s.name)};
        for (int f = 3; f <= 15; ++f)
            row.push_back(raw<double>(Round2(rng.unit() * 2)));
        row.push_back(rows.empty() ? "1.0523,1.0350,0.8811,0.9209,3" : "");
        rows.push_back(std::move(row));
    }
    return pelmo::encodeReport(3, columns, rows);
}

// The arbitrage fixture's grids: index weights, tracking errors, the basket
// (two summary rows at its end) and its industry split.
std::string SifaGrid(const std::string& ACommand, const std::vector<Security>& AShares, uint64_t ASeed) {
    const std::string part = CalcParam(ACommand, "part");
    std::vector<std::vector<std::string>> rows;
    Rng rng(mix(ASeed, "sifa" + part));
    if (part == "error") {
        for (int d = 1; d <= 20; ++d)
            rows.push_back({"2025-03-" + std::to_string(d + 9), std::to_string(rng.between(1, 90) / 1000.0)});
        return pelmo::encodeTextReport({"日期", "追踪误差"}, rows);
    }
    if (part == "chart") {
        for (const char* industry : {"金融", "工业", "消费", "信息技术"})
            rows.push_back({CalcCp936(industry), std::to_string(rng.between(5, 40))});
        return pelmo::encodeTextReport({CalcCp936("行业"), CalcCp936("权重(%)")}, rows);
    }
    const std::size_t step = std::max<std::size_t>(1, AShares.size() / 30);
    for (std::size_t i = 0; i < AShares.size() && rows.size() < 30; i += step)
        rows.push_back({AShares[i].code, CalcCp936(AShares[i].name), std::to_string(rng.between(10, 500) / 100.0)});
    if (part == "result") {
        rows.push_back({CalcCp936("合计"), "", "100"});
        rows.push_back({CalcCp936("样本外"), "", "TE=0.0123"});
    }
    return pelmo::encodeTextReport({CalcCp936("代码"), CalcCp936("名称"), CalcCp936("权重(%)")}, rows);
}

}  // namespace

void ServeCalculatorLayouts(HttpServer& AServer, const std::filesystem::path& AWork) {
    const std::pair<const char*, const char*> layouts[] = {
        {"WaccCalcu/uframeWaccCalculator", layouts::kWaccCalculatorLayout},
        {"BetaCalcu/uframeBetaCalculator", layouts::kBetaCalculatorLayout},
        {"SIFA/ufrmSifaFrame", layouts::kSifaFixtureLayout},
    };
    for (const auto& [path, text] : layouts) {
        const std::string file = std::string(path).substr(std::string(path).find('/') + 1);
        std::filesystem::create_directories(AWork);
        const std::string archive = zipOfOne(AWork / (file + ".dfm.zip"), file + ".dfm", text);
        for (const char* language : {"chinese", "english"})
            AServer.answer("GET", std::string("/pelmo/URC110519/dfm/") + language + "/" + path + ".dfm.zip",
                           httpAnswer(200, archive, "application/x-zip-compressed"));
    }
}

std::string CalculatorReport(const std::string& ACommand, const std::vector<Security>& AShares, uint64_t ASeed) {
    const auto stock = [&](const char* AKey) { return CalcFind(AShares, CalcParam(ACommand, AKey)); };
    if (ACommand.rfind("report name=Misc.WACCCalcInit ", 0) == 0) {
        const Security* s = stock("zelmCode");
        return s ? WaccInit(*s, ASeed) : pelmo::encodeReport(3, {{"OTHER", pelmo::String}}, {});
    }
    if (ACommand.rfind("report name=Misc.WACCCalc ", 0) == 0)
        return WaccCalc(ACommand);
    if (ACommand.rfind("report name=Misc.BetaCalculatorChart ", 0) == 0) {
        const Security* s = stock("zelmCode");
        return s ? BetaChart(*s, ASeed) : pelmo::encodeReport(3, {{"OTHER", pelmo::String}}, {});
    }
    if (ACommand.rfind("matrix2 functions=[s_risk_beta(", 0) == 0) {
        const Security* s = stock("zelmcode");
        return s ? BetaFigures(*s, ASeed) : pelmo::encodeReport(3, {{"OTHER", pelmo::String}}, {});
    }
    if (ACommand.rfind("report name=Misc.IndustryBetaCalculator ", 0) == 0)
        return IndustryBeta(AShares, ASeed);
    if (ACommand.rfind("report name=Misc.SIFA", 0) == 0)
        return SifaGrid(ACommand, AShares, ASeed);
    return {};
}

}  // namespace testkit::standin
