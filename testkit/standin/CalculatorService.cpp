#include "testkit/standin/CalculatorService.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/text/Text.h"
#include "testkit/PelmoWire.h"

namespace testkit::standin {

namespace {

namespace pelmo = testkit::pelmo;

std::string calcGb(const std::string& AUtf8) { return platform::text::utf8ToCp936(AUtf8); }

std::string fixed(double AValue, int ADecimals = 2) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", ADecimals, AValue);
    return text;
}

// The text of "name=" (bracketed or up to the next blank).
std::string calcParameter(const std::string& ACommand, const std::string& AName) {
    std::size_t p = ACommand.find(" " + AName + "=");
    if (p == std::string::npos)
        return {};
    p += AName.size() + 2;
    if (p < ACommand.size() && ACommand[p] == '[') {
        const std::size_t end = ACommand.find(']', p);
        return ACommand.substr(p + 1, end == std::string::npos ? std::string::npos : end - p - 1);
    }
    return ACommand.substr(p, ACommand.find(' ', p) - p);
}

const Security* find(const std::vector<Security>& AUniverse, const std::string& ACode) {
    for (const Security& s : AUniverse)
        if (s.code == ACode)
            return &s;
    return nullptr;
}

std::string row(const std::vector<std::string>& AValues) {
    std::vector<std::string> cells;
    for (const std::string& v : AValues)
        cells.push_back(calcGb(v));
    return pelmo::encodeReport(2, std::vector<pelmo::Column>(cells.size(), {"", pelmo::String}), {cells});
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

std::string ddmReport(const std::string& ACommand, const std::vector<Security>& AUniverse, uint64_t ASeed) {
    const std::string name = ACommand.substr(std::string("report name=Misc.DDM.").size(),
                                             ACommand.find(' ', 12) - std::string("report name=Misc.DDM.").size());
    const Security* share = find(AUniverse, calcParameter(ACommand, "zelmCode"));
    if (!share)
        return {};
    const int model = ddmModelOf(name);
    const DdmInputs d = ddmDefaults(*share, ASeed);
    if (name.ends_with("Init")) {
        std::vector<std::string> v = {fixed(d.cost), fixed(d.dps, 3), fixed(d.riskFree), fixed(d.market),
                                      fixed(d.beta)};
        if (model == 2)
            v.push_back(fixed(d.growth));
        if (model == 3)
            v.insert(v.end(),
                     {fixed(d.abnormal), fixed(d.growth), fixed(d.abnormalYears, 0), fixed(d.interimYears, 0)});
        for (const double x : ddmValue(model, d))
            v.push_back(fixed(x));
        return row(v);
    }
    const auto cost = ddmSlots(calcParameter(ACommand, "lastClose"), d.cost);
    const auto dps = ddmSlots(calcParameter(ACommand, "futureDPS"), d.dps);
    const auto rf = ddmSlots(calcParameter(ACommand, "riskFreeYield"), d.riskFree);
    const auto market = ddmSlots(calcParameter(ACommand, "marketYield"), d.market);
    const auto beta = ddmSlots(calcParameter(ACommand, "beta"), d.beta);
    const auto growth = ddmTriple(calcParameter(ACommand, "riseRate"), d.growth);
    const auto abnormal = ddmTriple(calcParameter(ACommand, "riseRateOverNormal"), d.abnormal);
    const auto years = ddmTriple(calcParameter(ACommand, "overNormalYear"), d.abnormalYears);
    std::vector<std::string> v = {fixed(cost[0]), fixed(dps[0], 3), fixed(rf[0]), fixed(market[0]), fixed(beta[0])};
    for (std::size_t s = 0; s < 3; ++s) {
        const DdmInputs in{cost[s], dps[s], rf[s], market[s], beta[s], growth[s], abnormal[s], years[s], 3};
        for (const double x : ddmValue(model, in))
            v.push_back(fixed(x));
    }
    return row(v);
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

double normal(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

std::string warrantReport(const std::string& ACommand, const std::vector<Security>& AUniverse, uint64_t ASeed) {
    if (ACommand.rfind("report name=Stock.Warrants.WarrantCalculatorDefaultArguments ", 0) == 0) {
        const Security* w = find(AUniverse, calcParameter(ACommand, "zelmCode"));
        if (!w || kindOf(*w) != Kind::Warrant)
            return {};
        const Security* s = underlyingOf(AUniverse, *w);
        Rng rng(mix(ASeed, "warrant" + w->code));
        const double stock = s ? static_cast<double>(s->basePrice) / 100.0 : 10.0;
        const bool call = w->english.ends_with(" Call");
        const double strike = stock * static_cast<double>(rng.between(80, 120)) / 100.0;
        return row({w->code,
                    calcParameter(ACommand, "analysisDate"),
                    w->name,
                    s ? s->name : "-",
                    "CNY",
                    fixed(static_cast<double>(w->basePrice) / 100.0, 3),
                    fixed(stock),
                    fixed(strike, 3),
                    "1.0000",
                    "欧式",
                    call ? "认购权证" : "认沽权证",
                    "备兑权证",
                    fixed(rng.between(50, 300), 4),
                    fixed(static_cast<double>(rng.between(10, 200)) / 10.0, 4),
                    "20271231",
                    "0.0000",
                    "2.25",
                    fixed(static_cast<double>(rng.between(200, 600)) / 10.0),
                    fixed(static_cast<double>(rng.between(200, 600)) / 10.0),
                    fixed(static_cast<double>(rng.between(200, 600)) / 10.0)});
    }
    if (ACommand.rfind("report name=Stock.Warrants.WarrantCalculatorStockPrice ", 0) == 0) {
        const Security* s = find(AUniverse, calcParameter(ACommand, "zelmCode"));
        if (!s)
            return {};
        return row({s->code, s->name, fixed(static_cast<double>(s->basePrice) / 100.0), "CNY"});
    }
    if (ACommand.rfind("report name=Stock.Warrants.WarrantCalculator ", 0) == 0) {
        const double S = std::atof(calcParameter(ACommand, "stockPrice").c_str());
        const double W = std::atof(calcParameter(ACommand, "warrantPrice").c_str());
        const double K = std::atof(calcParameter(ACommand, "exercisePrice").c_str());
        const double ratio = std::max(std::atof(calcParameter(ACommand, "exerciseProportion").c_str()), 0.0001);
        const bool call = calcParameter(ACommand, "exerciseMethod") != "2";
        const double r = std::atof(calcParameter(ACommand, "riskFreeInterestRate").c_str()) / 100.0;
        const double vol = std::max(std::atof(calcParameter(ACommand, "historicVolatility").c_str()), 1.0) / 100.0;
        const std::string from = calcParameter(ACommand, "analysisDate"), to = calcParameter(ACommand, "maturityDate");
        const auto days = [](const std::string& AYmd) {
            const int y = std::atoi(AYmd.substr(0, 4).c_str()), m = std::atoi(AYmd.substr(4, 2).c_str()),
                      d = std::atoi(AYmd.substr(6, 2).c_str());
            return y * 365 + y / 4 + m * 30 + d;
        };
        const int left = std::max(1, days(to) - days(from));
        const double t = left / 365.0;
        if (S <= 0 || K <= 0)
            return row(std::vector<std::string>(16, "-"));
        const double d1 = (std::log(S / K) + (r + vol * vol / 2) * t) / (vol * std::sqrt(t));
        const double d2 = d1 - vol * std::sqrt(t);
        const double price = (call ? S * normal(d1) - K * std::exp(-r * t) * normal(d2)
                                   : K * std::exp(-r * t) * normal(-d2) - S * normal(-d1)) *
                             ratio;
        const double intrinsic = std::max(0.0, call ? S - K : K - S) * ratio;
        const double delta = call ? normal(d1) : normal(d1) - 1;
        const double pdf = std::exp(-d1 * d1 / 2) / std::sqrt(2 * M_PI);
        const double gearing = W > 0 ? S / (W / ratio) : 0;
        return row({fixed(price, 3), fixed(W > 0 ? ((call ? K - S : S - K) + W / ratio) / S * 100 : 0, 3),
                    fixed(intrinsic, 3), fixed(vol * 100, 3), fixed(std::max(0.0, W - intrinsic), 3),
                    fixed(call ? K + W / ratio : K - W / ratio, 3), fixed(S / K, 3), fixed(gearing, 3),
                    fixed(gearing * delta, 3), fixed(vol * 100 * (W > 0 && price > 0 ? W / price : 1), 3),
                    fixed(left, 0), fixed(delta, 3), fixed(pdf / (S * vol * std::sqrt(t)), 3),
                    fixed(S * pdf * std::sqrt(t) / 100, 3), fixed(-S * pdf * vol / (2 * std::sqrt(t)) / 365, 3),
                    fixed(K * t * std::exp(-r * t) * normal(call ? d2 : -d2) / 100, 3)});
    }
    return {};
}

}  // namespace

std::string calculatorReport(const std::string& ACommand, const std::vector<Security>& AUniverse, uint64_t ASeed) {
    if (ACommand.rfind("report name=Misc.DDM.", 0) == 0)
        return ddmReport(ACommand, AUniverse, ASeed);
    if (ACommand.rfind("report name=Stock.Warrants.", 0) == 0)
        return warrantReport(ACommand, AUniverse, ASeed);
    return {};
}

}  // namespace testkit::standin
