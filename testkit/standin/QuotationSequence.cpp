#include "testkit/standin/QuotationSequence.h"

#include <chrono>
#include <limits>
#include <map>
#include <optional>

#include "platform/text/Text.h"
#include "testkit/PelmoWire.h"
#include "testkit/ServerClock.h"
#include "testkit/standin/InfoPage.h"

namespace testkit::standin {

namespace pelmo = testkit::pelmo;

namespace {

constexpr double kNull = std::numeric_limits<double>::max();

std::map<std::string, std::string> paramsOf(const std::string& ACommand) {
    std::map<std::string, std::string> out;
    for (const std::string& word : platform::text::splitText(ACommand, ' ')) {
        const std::size_t eq = word.find('=');
        if (eq != std::string::npos)
            out[word.substr(0, eq)] = word.substr(eq + 1);
    }
    return out;
}

// yyyymmdd as days since 1899-12-30, the broker's day column.
std::uint16_t dayOf(int32_t yyyymmdd) {
    using namespace std::chrono;
    const year_month_day d{year{yyyymmdd / 10000}, month{static_cast<unsigned>(yyyymmdd / 100 % 100)},
                           day{static_cast<unsigned>(yyyymmdd % 100)}};
    const auto base = sys_days{year{1899} / December / 30};
    return static_cast<std::uint16_t>((sys_days{d} - base).count());
}

// The key of the period a day belongs to: the day itself, its week's
// Monday, its month or its year.
int32_t periodOf(int32_t yyyymmdd, int frequency) {
    using namespace std::chrono;
    switch (frequency) {
        case 1: {
            const year_month_day d{year{yyyymmdd / 10000}, month{static_cast<unsigned>(yyyymmdd / 100 % 100)},
                                   day{static_cast<unsigned>(yyyymmdd % 100)}};
            const sys_days s{d};
            const weekday w{s};
            return dateOf(s - days{(w.c_encoding() + 6) % 7});
        }
        case 2:
            return yyyymmdd / 100;
        case 5:
            return yyyymmdd / 10000;
        default:
            return yyyymmdd;
    }
}

struct Row {
    int32_t date = 0;  // the period's last trading day
    double preClose = 0, open = 0, high = 0, low = 0, close = 0, volume = 0, amount = 0;
};

// The security's rows of a frequency within [from, to] (0: open end),
// prices in yuan.
std::vector<Row> rowsOf(const Security& s, const std::vector<quote::Bar>& bars, int frequency, int32_t from,
                        int32_t to) {
    const double unit = std::pow(10.0, priceDecimals(s.code));
    std::vector<Row> rows;
    double previous = 0;
    int32_t key = -1;
    for (const quote::Bar& b : bars) {
        const double close = b.close / unit;
        if ((from && b.date < from) || (to && b.date > to)) {
            previous = close;
            continue;
        }
        const int32_t k = periodOf(b.date, frequency);
        if (k != key) {
            key = k;
            Row r;
            r.preClose = previous;
            r.open = b.open / unit;
            r.high = b.high / unit;
            r.low = b.low / unit;
            rows.push_back(r);
        }
        Row& r = rows.back();
        r.date = b.date;
        r.high = std::max(r.high, b.high / unit);
        r.low = std::min(r.low, b.low / unit);
        r.close = close;
        r.volume += static_cast<double>(b.volume);
        r.amount += static_cast<double>(b.amount);
        previous = close;
    }
    return rows;
}

const Security* find(const std::vector<Security>& AUniverse, const std::string& ACode) {
    for (const Security& s : AUniverse)
        if (s.code == ACode)
            return &s;
    return nullptr;
}

bool isFund(const Security& s) { return kindOf(s) == Kind::Fund || kindOf(s) == Kind::OpenFund; }
bool isShare(const Security& s) { return kindOf(s) == Kind::Share || kindOf(s) == Kind::BShare; }

// One function's value of a row; nullopt for a function the broker does not know.
std::optional<double> valueOf(const std::string& AFunction, const Security& s, const Row& r, const ShareFacts& f,
                              uint64_t ASeed) {
    const bool share = isShare(s), fund = isFund(s), b = kindOf(s) == Kind::BShare;
    const double total = f.total > 0 ? f.total : 0;
    const double floating = s.floatShares > 0 ? static_cast<double>(s.floatShares) : f.floating;
    const double eps = f.periods.empty() ? 0 : f.periods.front().eps;
    const double equity = f.periods.empty() ? 0 : f.periods.front().equity;
    const double revenue = f.periods.empty() ? 0 : f.periods.front().revenue;
    const auto ratio = [](double a, double b) { return b > 0 ? a / b : kNull; };
    if (AFunction == "PreClose")
        return r.preClose > 0 ? r.preClose : kNull;
    if (AFunction == "Open")
        return r.open;
    if (AFunction == "High")
        return r.high;
    if (AFunction == "Low")
        return r.low;
    if (AFunction == "Close")
        return r.close;
    if (AFunction == "Volume")
        return r.volume;
    if (AFunction == "Amount")
        return r.amount;
    if (AFunction == "Change")
        return r.preClose > 0 ? r.close - r.preClose : kNull;
    if (AFunction == "Pctchg")
        return r.preClose > 0 ? (r.close - r.preClose) / r.preClose * 100 : kNull;
    if (AFunction == "AvgPrice")
        return ratio(r.amount, r.volume);
    if (AFunction == "Turn")
        return share || fund ? ratio(r.volume * 100, floating) : kNull;
    if (AFunction == "LiqMVA")
        return share && !b ? r.close * floating : kNull;
    if (AFunction == "LiqMVB")
        return b ? r.close * floating : kNull;
    if (AFunction == "MV")
        return share && total > 0 ? r.close * total : kNull;
    if (AFunction == "LiqShareA")
        return share && !b ? floating : kNull;
    if (AFunction == "LiqShareB")
        return b ? floating : kNull;
    if (AFunction == "TotalShare")
        return share && total > 0 ? total : kNull;
    if (AFunction == "PE")
        return share ? ratio(r.close, eps) : kNull;
    if (AFunction == "PB")
        return share ? ratio(r.close, equity) : kNull;
    if (AFunction == "PS")
        return share ? ratio(r.close * total, revenue) : kNull;
    if (AFunction == "PCF")
        return share ? ratio(r.close, eps * (0.8 + 0.4 * Rng(mix(ASeed, "pcf" + s.code)).unit())) : kNull;
    if (AFunction == "Nav")
        return fund ? r.close : kNull;
    if (AFunction == "Nav_accm")
        return fund ? r.close + 0.1 + 0.5 * Rng(mix(ASeed, "nav" + s.code)).unit() : kNull;
    if (AFunction == "Nav_adj")
        return fund ? r.close * (1.05 + 0.2 * Rng(mix(ASeed, "navadj" + s.code)).unit()) : kNull;
    return std::nullopt;
}

int frequencyOf(const std::string& AText) {
    if (AText == "1" || AText == "2" || AText == "5")
        return std::stoi(AText);
    return 0;
}

int32_t dateParam(const std::string& AText) { return platform::text::parseInt32(AText).value_or(0); }

}  // namespace

std::string quotationSequenceReport(const std::string& ACommand, const std::vector<Security>& AUniverse, uint64_t ASeed,
                                    const DayBarsOf& ABars) {
    const bool size = ACommand.rfind("report name=Misc.BeforeQuotationSequence ", 0) == 0;
    const bool rows = ACommand.rfind("report name=Misc.QuotationSequence ", 0) == 0;
    if ((!size && !rows) || !ABars)
        return {};
    auto p = paramsOf(ACommand);
    const int frequency = frequencyOf(p["frequency"]);
    const int32_t from = dateParam(p["startDate"]), to = dateParam(p["endDate"]);
    const int32_t today = serverClockOf(std::chrono::system_clock::now()).date;
    if (size) {
        int32_t first = 0, last = 0;
        int32_t count = 0;
        int codes = 0;
        for (const std::string& code : platform::text::splitText(p["zelmCodes"], ',')) {
            const Security* s = find(AUniverse, code);
            if (!s)
                return {};
            ++codes;
            const std::vector<Row> r = rowsOf(*s, ABars(code), frequency, from, to);
            if (r.empty())
                continue;
            first = first == 0 ? r.front().date : std::min(first, r.front().date);
            last = std::max(last, r.back().date);
            count += static_cast<int32_t>(r.size());
        }
        const std::vector<pelmo::Column> columns = {{"FIRSTDATE", pelmo::Double},
                                                    {"LASTDATE", pelmo::Double},
                                                    {"ROWCOUNT", pelmo::Integer},
                                                    {"CODECOUNT", pelmo::Integer},
                                                    {"DAYCOUNT", pelmo::Integer}};
        const double f = first ? dayOf(first) : 0, l = last ? dayOf(last) : 0;
        return pelmo::encodeReport(
            3, columns,
            {{pelmo::raw<double>(f), pelmo::raw<double>(l), pelmo::raw<std::int32_t>(count),
              pelmo::raw<std::int32_t>(codes), pelmo::raw<std::int32_t>(static_cast<int>(l - f))}});
    }
    const Security* s = find(AUniverse, p["zelmCodes"]);
    if (!s)
        return {};
    const std::vector<quote::Bar> bars = ABars(s->code);
    const ShareFacts facts = isShare(*s) ? shareFactsOf(*s, ASeed, bars, today) : ShareFacts{};
    const std::vector<std::string> functions = platform::text::splitText(p["functions"], ',');
    std::vector<pelmo::Column> columns = {
        {"ZELMCODE", pelmo::String}, {"STOCKNAME", pelmo::String}, {"TRADEDATE", pelmo::Char8Date}};
    for (const std::string& f : functions)
        columns.push_back({platform::text::asciiUpper(f), pelmo::Double});
    std::vector<std::vector<std::string>> out;
    for (const Row& r : rowsOf(*s, bars, frequency, from, to)) {
        std::vector<std::string> row = {s->code, platform::text::utf8ToCp936(s->name),
                                        pelmo::raw<std::uint16_t>(dayOf(r.date))};
        for (const std::string& f : functions) {
            const std::optional<double> v = valueOf(f, *s, r, facts, ASeed);
            if (!v)
                return {};
            row.push_back(pelmo::raw<double>(*v));
        }
        out.push_back(std::move(row));
    }
    return pelmo::encodeReport(3, columns, out);
}

}  // namespace testkit::standin
