#include "testkit/standin/CalculatorService.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/text/Text.h"
#include "testkit/HttpServer.h"
#include "testkit/PelmoWire.h"
#include "testkit/standin/KovraService.h"
#include "testkit/standin/Universe.h"

// The layouts' texts, generated from reportcentre/layouts by the build.
namespace testkit::standin::layouts {
extern const char* const kWaccCalculatorLayout;
extern const char* const kDDMCalculatorLayout;
extern const char* const kWarrantsCalcuLayout;
extern const char* const kBetaCalculatorLayout;
extern const char* const kSifaFixtureLayout;
}  // namespace testkit::standin::layouts

namespace testkit::standin {

namespace pelmo = testkit::pelmo;
using pelmo::raw;

namespace {

std::string CalcCp936(const std::string& AUtf8) { return platform::text::utf8ToCp936(AUtf8); }

// The value of "key=[value]" or "key=value" (up to the next blank) in a
// command, empty when absent. The key starts a word, so "Code" does not
// match inside "zelmCode".
std::string CalcParam(const std::string& ACommand, const std::string& AKey) {
    const std::string open = AKey + "=";
    for (std::size_t at = ACommand.find(open); at != std::string::npos; at = ACommand.find(open, at + 1)) {
        if (at > 0 && (std::isalnum(static_cast<unsigned char>(ACommand[at - 1])) || ACommand[at - 1] == '_'))
            continue;
        const std::size_t from = at + open.size();
        if (from < ACommand.size() && ACommand[from] == '[') {
            const std::size_t to = ACommand.find(']', from);
            return to == std::string::npos ? std::string() : ACommand.substr(from + 1, to - from - 1);
        }
        const std::size_t to = ACommand.find(' ', from);
        return ACommand.substr(from, to == std::string::npos ? std::string::npos : to - from);
    }
    return {};
}

const Security* CalcFind(const std::vector<Security>& AShares, const std::string& ACode) {
    for (const Security& s : AShares)
        if (s.code == ACode)
            return &s;
    return nullptr;
}

std::string CalcFixed(double AValue, int ADecimals = 2) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", ADecimals, AValue);
    return text;
}

// One row of text cells, the whole answer of a calculator's valuation.
std::string CalcRow(const std::vector<std::string>& AValues) {
    std::vector<std::string> cells;
    for (const std::string& v : AValues)
        cells.push_back(CalcCp936(v));
    return pelmo::encodeReport(2, std::vector<pelmo::Column>(cells.size(), {"", pelmo::String}), {cells});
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

// Process rows of the company beta: dates, stock and index returns
// (fractions), in date order or, as the calculator asks, by the index return.
std::string BetaChart(const Security& AStock, uint64_t ASeed, bool AByIndexReturn) {
    Rng rng(mix(ASeed, "beta" + AStock.code));
    const std::vector<pelmo::Column> columns = {{"OTHER", pelmo::String},
                                                {"TRADEDATE", pelmo::String},
                                                {"STOCKRETURN", pelmo::Double},
                                                {"INDEXRETURN", pelmo::Double},
                                                {"EXTRA", pelmo::Double}};
    struct Month {
        std::string date;
        double stock, index;
    };
    std::vector<Month> months;
    for (int m = 1; m <= 12; ++m) {
        const double index = (rng.between(-800, 800)) / 10000.0;
        const double stock = 1.1 * index + rng.between(-200, 200) / 10000.0;
        char date[16];
        std::snprintf(date, sizeof date, "2025-%02d-28", m);
        months.push_back({date, stock, index});
    }
    if (AByIndexReturn)
        std::stable_sort(months.begin(), months.end(),
                         [](const Month& a, const Month& b) { return a.index < b.index; });
    std::vector<std::vector<std::string>> rows;
    for (const Month& m : months)
        rows.push_back({"", m.date, raw<double>(m.stock), raw<double>(m.index), raw<double>(0)});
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

// --- dividend discount models ------------------------------------------------------

struct DdmInputs {
    double cost, dps, riskFree, market, beta, growth, abnormal, abnormalYears, interimYears;
};

DdmInputs ddmDefaults(const Security& AShare, uint64_t ASeed) {
    Rng rng(mix(ASeed, "ddm" + AShare.code));
    const double cost = static_cast<double>(std::max<int64_t>(AShare.basePrice, 100)) / 100.0;
    return {cost,
            cost * static_cast<double>(rng.between(15, 45)) / 1000.0,
            2.25,
            9.5,
            static_cast<double>(rng.between(80, 130)) / 100.0,
            static_cast<double>(rng.between(10, 40)) / 10.0,
            static_cast<double>(rng.between(50, 150)) / 10.0,
            5,
            3};
}

// Premium, cost of equity, price, change against cost, internal return.
std::vector<double> ddmValue(int AModel, const DdmInputs& A) {
    const double premium = A.market - A.riskFree;
    const double coe = A.riskFree + A.beta * premium;
    double price = 0, irr = 0;
    if (AModel == 1) {
        price = A.dps / (coe / 100.0);
        irr = A.dps / A.cost * 100.0;
    } else {
        const double g = (AModel == 2 ? A.growth : A.growth) / 100.0;
        const double r = coe / 100.0;
        double lead = 0, dividend = A.dps;
        if (AModel == 3)
            for (int y = 1; y <= static_cast<int>(A.abnormalYears); ++y) {
                dividend *= 1 + A.abnormal / 100.0;
                lead += dividend / std::pow(1 + r, y);
            }
        const double tail = r > g ? dividend * (1 + g) / (r - g) : 0;
        price = lead + tail / std::pow(1 + r, AModel == 3 ? A.abnormalYears : 0);
        irr = A.dps / A.cost * 100.0 + A.growth;
    }
    return {premium, coe, price, (price / A.cost - 1) * 100.0, irr};
}

int ddmModelOf(const std::string& AName) {
    if (AName.find("Steady") != std::string::npos)
        return 2;
    if (AName.find("Stage") != std::string::npos)
        return 3;
    return 1;
}

// "d|s;a;b": the default slot's value when its source is 0, the stand-in's
// own when not; the two scenarios as given.
std::vector<double> ddmSlots(const std::string& AText, double AOwn) {
    std::vector<double> out(3, AOwn);
    const std::size_t bar = AText.find('|');
    const std::size_t first = AText.find(';');
    const std::size_t second = first == std::string::npos ? std::string::npos : AText.find(';', first + 1);
    if (bar != std::string::npos && first != std::string::npos && AText.substr(bar + 1, first - bar - 1) == "0")
        out[0] = std::atof(AText.substr(0, bar).c_str());
    if (first != std::string::npos)
        out[1] = std::atof(AText.substr(first + 1, second - first - 1).c_str());
    if (second != std::string::npos)
        out[2] = std::atof(AText.substr(second + 1).c_str());
    return out;
}

std::vector<double> ddmTriple(const std::string& AText, double AOwn) {
    std::vector<double> out(3, AOwn);
    std::size_t start = 0;
    for (int i = 0; i < 3 && start <= AText.size(); ++i) {
        const std::size_t end = AText.find(';', start);
        const std::string part = AText.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!part.empty())
            out[static_cast<std::size_t>(i)] = std::atof(part.c_str());
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return out;
}

std::string DdmReport(const std::string& ACommand, const std::vector<Security>& AUniverse, uint64_t ASeed) {
    const std::string name = ACommand.substr(std::string("report name=Misc.DDM.").size(),
                                             ACommand.find(' ', 12) - std::string("report name=Misc.DDM.").size());
    const Security* share = CalcFind(AUniverse, CalcParam(ACommand, "zelmCode"));
    if (!share)
        return {};
    const int model = ddmModelOf(name);
    const DdmInputs d = ddmDefaults(*share, ASeed);
    if (name.ends_with("Init")) {
        std::vector<std::string> v = {CalcFixed(d.cost), CalcFixed(d.dps, 3), CalcFixed(d.riskFree),
                                      CalcFixed(d.market), CalcFixed(d.beta)};
        if (model == 2)
            v.push_back(CalcFixed(d.growth));
        if (model == 3)
            v.insert(v.end(), {CalcFixed(d.abnormal), CalcFixed(d.growth), CalcFixed(d.abnormalYears, 0),
                               CalcFixed(d.interimYears, 0)});
        for (const double x : ddmValue(model, d))
            v.push_back(CalcFixed(x));
        return CalcRow(v);
    }
    const auto cost = ddmSlots(CalcParam(ACommand, "lastClose"), d.cost);
    const auto dps = ddmSlots(CalcParam(ACommand, "futureDPS"), d.dps);
    const auto rf = ddmSlots(CalcParam(ACommand, "riskFreeYield"), d.riskFree);
    const auto market = ddmSlots(CalcParam(ACommand, "marketYield"), d.market);
    const auto beta = ddmSlots(CalcParam(ACommand, "beta"), d.beta);
    const auto growth = ddmTriple(CalcParam(ACommand, "riseRate"), d.growth);
    const auto abnormal = ddmTriple(CalcParam(ACommand, "riseRateOverNormal"), d.abnormal);
    const auto years = ddmTriple(CalcParam(ACommand, "overNormalYear"), d.abnormalYears);
    std::vector<std::string> v = {CalcFixed(cost[0]), CalcFixed(dps[0], 3), CalcFixed(rf[0]), CalcFixed(market[0]),
                                  CalcFixed(beta[0])};
    for (std::size_t s = 0; s < 3; ++s) {
        const DdmInputs in{cost[s], dps[s], rf[s], market[s], beta[s], growth[s], abnormal[s], years[s], 3};
        for (const double x : ddmValue(model, in))
            v.push_back(CalcFixed(x));
    }
    return CalcRow(v);
}

// --- warrants ----------------------------------------------------------------------

const Security* underlyingOf(const std::vector<Security>& AUniverse, const Security& AWarrant) {
    for (const char* tail : {" Call", " Put"})
        if (AWarrant.english.ends_with(tail)) {
            const std::string english = AWarrant.english.substr(0, AWarrant.english.size() - std::string(tail).size());
            for (const Security& s : AUniverse)
                if (kindOf(s) == Kind::Share && s.english == english)
                    return &s;
        }
    return nullptr;
}

double CalcNormal(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

std::string WarrantReport(const std::string& ACommand, const std::vector<Security>& AUniverse, uint64_t ASeed) {
    if (ACommand.rfind("report name=Stock.Warrants.WarrantCalculatorDefaultArguments ", 0) == 0) {
        const Security* w = CalcFind(AUniverse, CalcParam(ACommand, "zelmCode"));
        if (!w || kindOf(*w) != Kind::Warrant)
            return {};
        const Security* s = underlyingOf(AUniverse, *w);
        Rng rng(mix(ASeed, "warrant" + w->code));
        const double stock = s ? static_cast<double>(s->basePrice) / 100.0 : 10.0;
        const bool call = w->english.ends_with(" Call");
        const double strike = stock * static_cast<double>(rng.between(80, 120)) / 100.0;
        return CalcRow({w->code,
                        CalcParam(ACommand, "analysisDate"),
                        w->name,
                        s ? s->name : "-",
                        "CNY",
                        CalcFixed(static_cast<double>(w->basePrice) / 100.0, 3),
                        CalcFixed(stock),
                        CalcFixed(strike, 3),
                        "1.0000",
                        "欧式",
                        call ? "认购权证" : "认沽权证",
                        "备兑权证",
                        CalcFixed(rng.between(50, 300), 4),
                        CalcFixed(static_cast<double>(rng.between(10, 200)) / 10.0, 4),
                        "20271231",
                        "0.0000",
                        "2.25",
                        CalcFixed(static_cast<double>(rng.between(200, 600)) / 10.0),
                        CalcFixed(static_cast<double>(rng.between(200, 600)) / 10.0),
                        CalcFixed(static_cast<double>(rng.between(200, 600)) / 10.0)});
    }
    if (ACommand.rfind("report name=Stock.Warrants.WarrantCalculatorStockPrice ", 0) == 0) {
        const Security* s = CalcFind(AUniverse, CalcParam(ACommand, "zelmCode"));
        if (!s)
            return {};
        return CalcRow({s->code, s->name, CalcFixed(static_cast<double>(s->basePrice) / 100.0), "CNY"});
    }
    if (ACommand.rfind("report name=Stock.Warrants.WarrantCalculator ", 0) == 0) {
        const double S = std::atof(CalcParam(ACommand, "stockPrice").c_str());
        const double W = std::atof(CalcParam(ACommand, "warrantPrice").c_str());
        const double K = std::atof(CalcParam(ACommand, "exercisePrice").c_str());
        const double ratio = std::max(std::atof(CalcParam(ACommand, "exerciseProportion").c_str()), 0.0001);
        const bool call = CalcParam(ACommand, "exerciseMethod") != "2";
        const double r = std::atof(CalcParam(ACommand, "riskFreeInterestRate").c_str()) / 100.0;
        const double vol = std::max(std::atof(CalcParam(ACommand, "historicVolatility").c_str()), 1.0) / 100.0;
        const std::string from = CalcParam(ACommand, "analysisDate"), to = CalcParam(ACommand, "maturityDate");
        const auto days = [](const std::string& AYmd) {
            const int y = std::atoi(AYmd.substr(0, 4).c_str()), m = std::atoi(AYmd.substr(4, 2).c_str()),
                      d = std::atoi(AYmd.substr(6, 2).c_str());
            return y * 365 + y / 4 + m * 30 + d;
        };
        const int left = std::max(1, days(to) - days(from));
        const double t = left / 365.0;
        if (S <= 0 || K <= 0)
            return CalcRow(std::vector<std::string>(16, "-"));
        const double d1 = (std::log(S / K) + (r + vol * vol / 2) * t) / (vol * std::sqrt(t));
        const double d2 = d1 - vol * std::sqrt(t);
        const double price = (call ? S * CalcNormal(d1) - K * std::exp(-r * t) * CalcNormal(d2)
                                   : K * std::exp(-r * t) * CalcNormal(-d2) - S * CalcNormal(-d1)) *
                             ratio;
        const double intrinsic = std::max(0.0, call ? S - K : K - S) * ratio;
        const double delta = call ? CalcNormal(d1) : CalcNormal(d1) - 1;
        const double pdf = std::exp(-d1 * d1 / 2) / std::sqrt(2 * M_PI);
        const double gearing = W > 0 ? S / (W / ratio) : 0;
        return CalcRow({CalcFixed(price, 3), CalcFixed(W > 0 ? ((call ? K - S : S - K) + W / ratio) / S * 100 : 0, 3),
                        CalcFixed(intrinsic, 3), CalcFixed(vol * 100, 3), CalcFixed(std::max(0.0, W - intrinsic), 3),
                        CalcFixed(call ? K + W / ratio : K - W / ratio, 3), CalcFixed(S / K, 3), CalcFixed(gearing, 3),
                        CalcFixed(gearing * delta, 3), CalcFixed(vol * 100 * (W > 0 && price > 0 ? W / price : 1), 3),
                        CalcFixed(left, 0), CalcFixed(delta, 3), CalcFixed(pdf / (S * vol * std::sqrt(t)), 3),
                        CalcFixed(S * pdf * std::sqrt(t) / 100, 3),
                        CalcFixed(-S * pdf * vol / (2 * std::sqrt(t)) / 365, 3),
                        CalcFixed(K * t * std::exp(-r * t) * CalcNormal(call ? d2 : -d2) / 100, 3)});
    }
    return {};
}

// --- the help server's files --------------------------------------------------------

// A one-page PDF showing a line of text, its cross-reference table at the
// offsets where its objects start.
std::string CalcHelpPdf(const std::string& ATitle) {
    const std::string stream = "BT /F1 18 Tf 72 720 Td (" + ATitle + ") Tj ET";
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 4 0 R >> >> "
        "/Contents 5 0 R >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Length " + std::to_string(stream.size()) + " >>\nstream\n" + stream + "\nendstream",
    };
    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t at : offsets) {
        char line[24];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", at);
        pdf += line;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

// The listed warrants with their underlying shares, exercise terms dated 1
// January of last year, this year and next year, and the risk-free rate.
std::string CalcSystemWarrants(const std::vector<Security>& AUniverse, int AYear) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<warrants>\n<FreeRiskRate>2.50</FreeRiskRate>\n";
    int count = 0;
    for (const Security& w : AUniverse) {
        if (kindOf(w) != Kind::Warrant || count == 20)
            continue;
        const Security* stock = underlyingOf(AUniverse, w);
        if (!stock)
            continue;
        ++count;
        const double strike = std::max(1.0, static_cast<double>(stock->basePrice) / 100);
        xml += "<warrant warrantZelmCode=\"" + w.code + "\" warrantName=\"" + w.name + "\" stockZelmCode=\"" +
               stock->code + "\" stockName=\"" + stock->name + "\" 到期日期=\"" + std::to_string(AYear + 1) +
               "-12-31\">\n<行权表>\n";
        for (int y = AYear - 1; y <= AYear + 1; ++y)
            xml += "<行权 日期=\"" + std::to_string(y) + "0101\" 行权价=\"" +
                   CalcFixed(strike * (1 + 0.05 * (y - AYear)), 3) + "\" 行权比例=\"1.00\"/>\n";
        xml += "</行权表>\n</warrant>\n";
    }
    return xml + "</warrants>\n";
}

}  // namespace

void ServeCalculatorFiles(HttpServer& AServer, const std::vector<Security>& AUniverse,
                          const std::filesystem::path& AWork) {
    for (const auto& [file, title] :
         {std::pair<const char*, const char*>{kCalculatorHelpPdf, "Calculators: user guide"},
          {kWarrantCalculatorHelpPdf, "Warrant calculator: user guide"}})
        AServer.answer("GET", std::string(kCalculatorHelpPath) + file,
                       httpAnswer(200, CalcHelpPdf(title), "application/pdf"));
    const std::time_t now = std::time(nullptr) + 8 * 3600;
    std::tm tm{};
    gmtime_r(&now, &tm);
    std::filesystem::create_directories(AWork);
    const std::string packed = zipOfOne(AWork / "SystemWarrantInfo.xml.zip", "SystemWarrantInfo.xml",
                                        CalcSystemWarrants(AUniverse, tm.tm_year + 1900));
    AServer.answer("GET", std::string(kWarrantFilesPath) + "SystemWarrantInfo.xml",
                   httpAnswer(200, packed, "application/x-zip-compressed"));
}

void ServeCalculatorLayouts(HttpServer& AServer, const std::filesystem::path& AWork) {
    const std::pair<const char*, const char*> layouts[] = {
        {"WaccCalcu/uframeWaccCalculator", layouts::kWaccCalculatorLayout},
        {"BetaCalcu/uframeBetaCalculator", layouts::kBetaCalculatorLayout},
        {"DDMCalcu/uframeDDMCalculator", layouts::kDDMCalculatorLayout},
        {"WarrantsCalcu/uframeWarrantsCalcu", layouts::kWarrantsCalcuLayout},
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

std::string CalculatorReport(const std::string& ACommand, const std::vector<Security>& AShares,
                             const std::vector<Security>& AUniverse, uint64_t ASeed) {
    const auto stock = [&](const char* AKey) { return CalcFind(AShares, CalcParam(ACommand, AKey)); };
    if (ACommand.rfind("report name=Misc.WACCCalcInit ", 0) == 0) {
        const Security* s = stock("zelmCode");
        return s ? WaccInit(*s, ASeed) : pelmo::encodeReport(3, {{"OTHER", pelmo::String}}, {});
    }
    if (ACommand.rfind("report name=Misc.WACCCalc ", 0) == 0)
        return WaccCalc(ACommand);
    if (ACommand.rfind("report name=Misc.BetaCalculatorChart ", 0) == 0) {
        const Security* s = stock("zelmCode");
        const bool byIndex = ACommand.find("sort=[3=asc]") != std::string::npos;
        return s ? BetaChart(*s, ASeed, byIndex) : pelmo::encodeReport(3, {{"OTHER", pelmo::String}}, {});
    }
    if (ACommand.rfind("matrix2 functions=[s_risk_beta(", 0) == 0) {
        const Security* s = stock("zelmcode");
        return s ? BetaFigures(*s, ASeed) : pelmo::encodeReport(3, {{"OTHER", pelmo::String}}, {});
    }
    if (ACommand.rfind("report name=Misc.IndustryBetaCalculator ", 0) == 0)
        return IndustryBeta(AShares, ASeed);
    if (ACommand.rfind("report name=Misc.SIFA", 0) == 0)
        return SifaGrid(ACommand, AShares, ASeed);
    if (ACommand.rfind("report name=Misc.DDM.", 0) == 0)
        return DdmReport(ACommand, AUniverse, ASeed);
    if (ACommand.rfind("report name=Stock.Warrants.", 0) == 0)
        return WarrantReport(ACommand, AUniverse, ASeed);
    return {};
}

}  // namespace testkit::standin
