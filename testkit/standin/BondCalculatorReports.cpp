#include "testkit/standin/BondCalculatorReports.h"

#include <cmath>
#include <map>
#include <memory>

#include "platform/text/Text.h"
#include "testkit/PelmoWire.h"
#include "testkit/standin/BondService.h"

namespace testkit::standin {

namespace {

namespace pelmo = testkit::pelmo;

std::vector<std::string> bcSplit(const std::string& AText) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= AText.size()) {
        const std::size_t comma = AText.find(',', start);
        out.push_back(AText.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return out;
}

// The values a request carries by parameter name.
std::map<std::string, std::string> bcRequestValues(const BondCommand& ACommand) {
    std::map<std::string, std::string> values;
    const auto p = ACommand.params.find("params"), v = ACommand.params.find("values");
    if (p == ACommand.params.end() || v == ACommand.params.end())
        return values;
    const std::vector<std::string> names = bcSplit(p->second), texts = bcSplit(v->second);
    for (std::size_t i = 0; i < names.size() && i < texts.size(); ++i)
        values[names[i]] = texts[i];
    return values;
}

double bcNumber(const std::string& AText, double ADefault) {
    char* end = nullptr;
    const double v = std::strtod(AText.c_str(), &end);
    return end && *end == '\0' && !AText.empty() && std::isfinite(v) ? v : ADefault;
}

}  // namespace

void AddBondCalculatorReports(BondService& AService, const std::vector<Security>& AUniverse, std::uint64_t ASeed) {
    // The answers keep their own copy of the universe.
    auto universe = std::make_shared<std::vector<Security>>(AUniverse);
    auto bonds = std::make_shared<std::map<std::string, const Security*>>();
    for (const Security& s : *universe)
        if (s.code.size() > 3 && s.code.compare(s.code.size() - 3, 3, ".IB") == 0)
            (*bonds)[s.code] = &s;
    // The holding-period calculator's base information: the bond's name and
    // coupon, and the yield of the price the user gave (or the price of the
    // yield), as a current yield.
    AService.addReport("BC2", [bonds, universe, ASeed](const BondCommand& C) -> std::optional<BondService::Report> {
        std::map<std::string, std::string> in = bcRequestValues(C);
        std::string code = in.count("code") && !in["code"].empty() ? in["code"] : std::string();
        if (code.empty() && C.params.count("zelmcode"))
            code = C.params.at("zelmcode");
        const auto it = bonds->find(code);
        const Security* bond = it == bonds->end() ? (bonds->empty() ? nullptr : bonds->begin()->second) : it->second;
        if (!bond)
            return std::nullopt;
        const double coupon = 2.0 + static_cast<double>((std::hash<std::string>()(bond->code) ^ ASeed) % 300) / 100.0;
        double price = bcNumber(in["price"], 100.0);
        double ytm = bcNumber(in["ytm"], 0);
        const bool fromYield = C.params.count("modified") && in.count("ytm") &&
                               bcSplit(C.params.at("modified")).size() > 4 &&
                               bcSplit(C.params.at("modified"))[4] == "1";
        if (fromYield && ytm > 0)
            price = coupon / ytm * 100.0;
        else
            ytm = price > 0 ? coupon / price * 100.0 : 0;
        BondService::Report r;
        r.names = {"code", "name", "coupon", "price", "ytm"};
        r.response = pelmo::reportAnswer(pelmo::encodeReport(
            3,
            {{"code", pelmo::String},
             {"name", pelmo::String},
             {"coupon", pelmo::Double},
             {"price", pelmo::Double},
             {"ytm", pelmo::Double}},
            {{platform::text::utf8ToCp936(bond->code), platform::text::utf8ToCp936(bond->name), pelmo::raw(coupon),
              pelmo::raw(std::round(price * 10000) / 10000), pelmo::raw(std::round(ytm * 10000) / 10000)}}));
        return r;
    });
    AddBondCalculatorBC12Reports(AService, AUniverse, ASeed);
}

}  // namespace testkit::standin
