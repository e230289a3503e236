/*
 * Answers fund comparison pages, their zipped configurations and binary index reports from
 * simulated NAV paths. Page cells and report values both go through functionValue, which rebuilds
 * a product's path from the seed and code, so the two agree for the same call and days. The
 * constructor picks default products and sample shares from the universe; after it, the journal
 * and the lazily loaded index names are the state that changes, both under FLock.
 */
#include "testkit/standin/FundCompareService.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <vector>

#include <pugixml.hpp>

#include "core/format/ZrFormat.h"
#include "core/xml/XmlHelpers.h"
#include "platform/text/Text.h"
#include "platform/xml/XmlLoad.h"
#include "testkit/Paths.h"
#include "testkit/PelmoWire.h"
#include "testkit/ServerClock.h"
#include "testkit/standin/BankFinancingService.h"
#include "testkit/standin/NewsService.h"

namespace testkit::standin {

// A namespace of its own: the stand-in builds as one unity source.
namespace fund_compare_page {

namespace fs = std::filesystem;
namespace pelmo = testkit::pelmo;

std::string gb(const std::string& AUtf8) { return platform::text::utf8ToCp936(AUtf8); }

// Report texts travel in code page 936, while the strings in this code are UTF-8.
std::string fileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    // A file that cannot be opened reads as empty, which configZip and indexName take as no
    // configuration.
    return {std::istreambuf_iterator<char>(in), {}};
}

// Page text: what a product's name or a query brought stays text.
std::string escape(const std::string& AText) { return core::XmlEscapeText(AText); }

// A fund's one path of unit net asset values, a weekday's move at a time
// from an anchor day, with its own drift and volatility drawn from the seed:
// its returns, NAV, volatility, Sharpe ratio and drawdown are all read off
// it, so that the comparison's columns agree (a month's loss is within the
// year's drawdown, the Sharpe ratio is the return on the volatility).
class NavPath {
public:
    // A yearly rate, taken off the annualised growth in F_SHARPE.
    static constexpr double kRiskFree = 0.02;

    // Draws once per weekday in date order, so a later ALast extends the path without changing
    // earlier days. functionValue depends on this, as it builds a path that ends at each call's
    // own last day.
    NavPath(uint64_t ASeed, const std::string& ACode, std::chrono::sys_days ALast) {
        Rng rng(mix(ASeed, ACode + " nav"));
        // Yearly drift lies between -8% and 22% and yearly volatility between 4% and 34%, both
        // scaled to one of 250 trading days.
        const double drift = (-0.08 + 0.3 * rng.unit()) / 250, sigma = (0.04 + 0.3 * rng.unit()) / std::sqrt(250.0);
        double nav = 0.8 + 1.2 * rng.unit();
        // A last day before the anchor leaves just the anchor's value; the upper bound limits the
        // memory and time that a far date can cost.
        const int days = static_cast<int>(std::clamp<long long>((ALast - kAnchor).count(), 0, kMaxDays));
        FNavs.reserve(static_cast<std::size_t>(days) + 1);
        FNavs.push_back(nav);
        for (int d = 1; d <= days; ++d) {
            const unsigned weekday = std::chrono::weekday(kAnchor + std::chrono::days(d)).c_encoding();
            // Multiplying by an exponential keeps the NAV above zero, so the divisions and
            // logarithms below hold. Weekends repeat the last value, which lets a day's distance
            // from the anchor serve as its index.
            if (weekday != 0 && weekday != 6)
                nav *= std::exp(drift + sigma * rng.normal());
            FNavs.push_back(nav);
        }
    }
    // The NAV on a day (the anchor's before it).
    double On(std::chrono::sys_days ADay) const { return FNavs[index(ADay)]; }
    // The weekdays' log-returns from AFrom to ATo, annualised as a standard deviation.
    double Volatility(std::chrono::sys_days AFrom, std::chrono::sys_days ATo) const {
        std::vector<double> moves;
        // Starts one day after AFrom, as a move needs the day before it. Unchanged days are passed
        // over; weekends would otherwise lower the result.
        for (std::size_t i = index(AFrom) + 1; i <= index(ATo); ++i)
            if (FNavs[i] != FNavs[i - 1])
                moves.push_back(std::log(FNavs[i] / FNavs[i - 1]));
        if (moves.size() < 2)
            return 0;
        double mean = 0, squares = 0;
        for (const double m : moves)
            mean += m / static_cast<double>(moves.size());
        for (const double m : moves)
            squares += (m - mean) * (m - mean);
        // Divides by one less than the number of moves, hence the check for two, and scales the
        // daily variance by 250 before the root.
        return std::sqrt(squares / static_cast<double>(moves.size() - 1) * 250);
    }
    // The deepest fall from a peak from AFrom to ATo (0 or less).
    double Drawdown(std::chrono::sys_days AFrom, std::chrono::sys_days ATo) const {
        // The first day replaces the zero peak before it is divided by. NAVs 1.0, 1.2, 0.9, 1.1
        // give 0.9 / 1.2 - 1, that is -0.25.
        double peak = 0, deepest = 0;
        for (std::size_t i = index(AFrom); i <= index(ATo); ++i) {
            peak = std::max(peak, FNavs[i]);
            deepest = std::min(deepest, FNavs[i] / peak - 1);
        }
        return deepest;
    }

private:
    static constexpr std::chrono::sys_days kAnchor{std::chrono::year{2015} / 1 / 1};
    static constexpr long long kMaxDays = 40 * 366;
    std::size_t index(std::chrono::sys_days ADay) const {
        // Clamping keeps each lookup inside the vector: days before the anchor read the first
        // value, days past the end the last.
        return static_cast<std::size_t>(
            std::clamp<long long>((ADay - kAnchor).count(), 0, static_cast<long long>(FNavs.size()) - 1));
    }
    std::vector<double> FNavs;
};

// A "yyyymmdd" argument as a day; none for any other text.
std::optional<std::chrono::sys_days> callDay(const std::string& AText) {
    // Eight digits fit an int, so stoi cannot throw below.
    if (AText.size() != 8 || !std::all_of(AText.begin(), AText.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const int v = std::stoi(AText);
    const std::chrono::year_month_day d{std::chrono::year{v / 10000}, std::chrono::month{unsigned(v / 100 % 100)},
                                        std::chrono::day{unsigned(v % 100)}};
    // ok() refuses dates the calendar lacks, such as 20240230.
    return d.ok() ? std::optional<std::chrono::sys_days>(d) : std::nullopt;
}

// The value of one function call ("F_RETURN(zelmcode,20240430,20240531)"):
// the fund's NAV path over the call's days.
double functionValue(uint64_t ASeed, const std::string& ACode, const std::string& ACall) {
    // A function the server does not know, or days it cannot read: no value.
    constexpr double kNone = -1e-9;
    // In the example above the name is F_RETURN; "zelmcode" is no date and is dropped, leaving two
    // days. Text without a bracket is all name and has no days, so it ends at kNone.
    const std::size_t open = ACall.find('(');
    const std::string name = ACall.substr(0, open);
    std::vector<std::chrono::sys_days> days;
    if (open != std::string::npos)
        for (const std::string& arg :
             platform::text::splitText(ACall.substr(open + 1, ACall.rfind(')') - open - 1), ','))
            if (const std::optional<std::chrono::sys_days> d = callDay(std::string(platform::text::trim(arg))))
                days.push_back(*d);
    // A NAV is read on one day, the other functions over two. Further dates are ignored, and a
    // reversed pair is put in order, so it gives the same result.
    const bool navAsked = name == "F_NAV" || name == "F_PRODUCTNAV";
    if (days.size() < (navAsked ? 1u : 2u))
        return kNone;
    const std::chrono::sys_days from = navAsked ? days[0] : std::min(days[0], days[1]);
    const std::chrono::sys_days to = navAsked ? days[0] : std::max(days[0], days[1]);
    const NavPath path(ASeed, ACode, to);
    // Rounded to four decimals, the precision a page shows: 1.23456 becomes 1.2346.
    if (navAsked)
        return std::round(path.On(to) * 10000) / 10000;
    const double growth = path.On(to) / path.On(from);
    // A fraction: 1.00 to 1.05 returns 0.05, and pageCell makes percent of it where the index asks
    // for that.
    if (name == "F_RETURN" || name == "F_PRODUCTRETURN" || name == "F_PRIVATERETURN")
        return growth - 1;
    if (name == "F_VOLATILITY" || name == "F_PRIVATEVOLATILITY")
        return path.Volatility(from, to);
    if (name == "F_SHARPE") {
        // Counts at least one day, so equal dates do not divide by zero in the exponent.
        const double years = std::max(1.0, static_cast<double>((to - from).count())) / 365;
        const double volatility = path.Volatility(from, to);
        // Growth is brought to one year first: 1.10 over 365 days with volatility 0.16 gives (0.10
        // - 0.02) / 0.16 = 0.5. A flat path has no volatility and gives 0.
        return volatility > 0 ? (std::pow(growth, 1 / years) - 1 - NavPath::kRiskFree) / volatility : 0;
    }
    if (name == "F_MAXDRAWDOWN")
        return path.Drawdown(from, to);
    return kNone;
}

// A comparison page's index column as the shipped configurations define
// it: its function from so many months before today (0: since the year's
// start) or on the last quarter's end (a NAV), in percent or as it is.
struct PageIndex {
    const char* id;
    const char* function;
    int months;
    bool percent;
};
// The functions must be ones functionValue knows. The months of the two NAV rows are not read,
// since pageCell picks their day from the quarter.
constexpr PageIndex kPageIndexes[] = {
    {"101", "F_RETURN", 1, true},        {"102", "F_RETURN", 3, true},
    {"103", "F_RETURN", 12, true},       {"104", "F_RETURN", 0, true},
    {"105", "F_NAV", 0, false},          {"201", "F_VOLATILITY", 12, true},
    {"202", "F_SHARPE", 12, false},      {"203", "F_MAXDRAWDOWN", 12, true},
    {"401", "F_PRODUCTRETURN", 1, true}, {"402", "F_PRODUCTRETURN", 3, true},
    {"403", "F_PRODUCTRETURN", 0, true}, {"404", "F_PRODUCTNAV", 0, false},
    {"601", "F_PRIVATERETURN", 1, true}, {"602", "F_PRIVATERETURN", 6, true},
    {"603", "F_PRIVATERETURN", 0, true}, {"701", "F_PRIVATEVOLATILITY", 12, true},
};

// A page's cell of an index: the value the data broker gives the same call
// on the servers' today; "-" for an index of text.
std::string pageCell(uint64_t ASeed, const std::string& ACode, const std::string& AId) {
    using namespace std::chrono;
    const auto index = std::find_if(std::begin(kPageIndexes), std::end(kPageIndexes),
                                    [&](const PageIndex& AIndex) { return AId == AIndex.id; });
    if (index == std::end(kPageIndexes))
        return "-";
    const sys_days today = testkit::dayOf(testkit::serverClockOf(system_clock::now()).date);
    const year_month_day d{today};
    const auto text = [](sys_days ADay) { return std::to_string(testkit::dateOf(ADay)); };
    std::string days;
    // Matches F_NAV and F_PRODUCTNAV, the functions that take a single day.
    const bool nav = std::string_view(index->function).ends_with("NAV");
    if (nav) {
        // The last quarter's end before today.
        const unsigned quarterStart = (unsigned(d.month()) - 1) / 3 * 3 + 1;
        // The day before the current quarter's first: in May the quarter starts in month 4, so 31
        // March; in February it is 31 December of the year before.
        days = text(sys_days{d.year() / month{quarterStart} / 1} - std::chrono::days{1});
    } else {
        // Taking months off keeps the day number, so 31 May less three months is 31 February. That
        // is not a date, and the last day of February takes its place.
        year_month_day from = index->months ? d - months{index->months} : d.year() / January / 1;
        if (!from.ok())
            from = from.year() / from.month() / last;
        days = text(sys_days{from}) + "," + text(today);
    }
    // Builds the same call text a report request would hold, so the cell cannot drift from the
    // report's value.
    const double v = functionValue(ASeed, ACode, std::string(index->function) + "(zelmcode," + days + ")");
    return core::format::FormatFixed(index->percent ? v * 100 : v, nav ? 4 : 2);
}

// Gives the text after AOpen up to the next AClose, or up to the end if there is none. Without
// AOpen the result is empty, the same as for empty brackets.
std::string between(const std::string& AText, const std::string& AOpen, char AClose) {
    const std::size_t p = AText.find(AOpen);
    if (p == std::string::npos)
        return {};
    const std::size_t start = p + AOpen.size();
    const std::size_t end = AText.find(AClose, start);
    return AText.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Ties a page's file name to its heading and to the query argument that holds its product codes.
struct TPageKind {
    const char* page;
    const char* caption;
    const char* listKey;
};
// Rows of products and shares are tinted, so a picture shows when they came.
constexpr const char* kRowStyle = "<tr style=\"background:#dfe8f4\">";

// The order matters: answer() recognises the page without index columns as kPages[3], so a new
// entry belongs after the fourth.
constexpr TPageKind kPages[] = {
    {"FundCompare.aspx", "基金产品比较", "fundList"},
    {"BrokerProductCompare.aspx", "券商集合理财产品比较", "productList"},
    {"PrivateSunScreenProductCompare.aspx", "阳光私募产品比较", "productList"},
    {"FinanceProductCompare.aspx", "理财产品比较", "productList"},
};

}  // namespace fund_compare_page

using namespace fund_compare_page;

std::string fundIndexReport(const std::vector<Security>& AUniverse, uint64_t ASeed, const std::string& ABody) {
    // A body without this prefix gets an empty string and no report.
    if (ABody.rfind("x\t", 0) != 0)
        return {};
    const std::string command = platform::text::cp936ToUtf8(std::string(platform::text::untilNul(ABody)));
    const std::string code = between(command, "zelmcode=[", ']');
    std::string functions;
    if (const std::size_t p = command.find("functions=["); p != std::string::npos) {
        const std::size_t end = command.rfind("] zelmcode=[");
        // 11 is the length of "functions=[". The end is sought from the back as "] zelmcode=[", so
        // a bracket inside the functions does not cut them short; if it is missing, the rest of
        // the command is taken.
        functions = command.substr(p + 11, end == std::string::npos || end < p + 11 ? std::string::npos : end - p - 11);
    }
    std::string name;
    // An unknown code leaves the name empty but still gets a row, as the path needs only the seed
    // and the code.
    for (const Security& s : AUniverse)
        if (s.code == code)
            name = s.name;
    // Columns and cells are matched by position, so whatever adds to one must add to the other.
    std::vector<pelmo::Column> columns = {{"ZELMCODE", pelmo::String}, {"NAME", pelmo::String}};
    std::vector<std::string> row = {gb(code), gb(name)};
    int n = 0;
    for (const std::string& call : platform::text::splitText(functions, ';')) {
        if (call.empty())
            continue;
        // Numbered by the calls kept: an empty piece between semicolons uses up no number, so
        // "a;;b" gives F1 and F2.
        columns.push_back({"F" + std::to_string(++n), pelmo::Double});
        row.push_back(pelmo::raw<double>(functionValue(ASeed, code, call)));
    }
    return pelmo::encodeReport(3, columns, {row});
}

FundCompareService::FundCompareService(const std::vector<Security>& AUniverse, uint64_t ASeed, fs::path AEtc,
                                       fs::path AJournal)
    : FSeed(ASeed), FEtc(std::move(AEtc)), FJournal(std::move(AJournal)) {
    // The open-end funds below 900000, then the broker, private and trust
    // products of the 900000s (Universe.cpp), and the bank products.
    const struct {
        const char* page;
        const char* from;
        const char* to;
    } families[] = {{"FundCompare.aspx", "000000", "900000"},
                    {"BrokerProductCompare.aspx", "900000", "910000"},
                    {"PrivateSunScreenProductCompare.aspx", "910000", "920000"}};
    for (const Security& s : AUniverse) {
        // Done before the skips below, so names of all kinds of security are known. For a repeated
        // code the first name stays.
        FNames.emplace(s.code, s.name);
        if (FShares.size() < 12 && kindOf(s) == Kind::Share)
            FShares.push_back(s.code);
        if (kindOf(s) != Kind::OpenFund)
            continue;
        for (const auto& f : families) {
            std::string& list = FDefaultProducts[f.page];
            // Codes compare as text, the upper bound excluded: one starting with 900000 belongs to
            // the second family, not the first. Fewer than two commas means at most two codes so
            // far, so a list stops at three.
            if (s.code >= f.from && s.code < f.to && std::count(list.begin(), list.end(), ',') < 2)
                list += (list.empty() ? "" : ",") + s.code;
        }
    }
    std::string& bank = FDefaultProducts["FinanceProductCompare.aspx"];
    for (int i = 1; i <= 3; ++i) {
        char code[16];
        std::snprintf(code, sizeof code, "LC%06d", i);
        // A number without a bank product is left out, so the list may be shorter than three.
        if (!bankProductName(code, ASeed).empty())
            bank += (bank.empty() ? "" : ",") + std::string(code);
    }
}

fs::path FundCompareService::shippedConfigFolder() {
    // The installation's copy, else the source tree's (which a process
    // started outside the tests may not know).
    std::error_code ec;
    // The error code overload reports a missing folder as false and does not throw.
    const fs::path installed = testkit::binDir().parent_path() / "etc" / "fundCompare";
    if (fs::is_directory(installed, ec))
        return installed;
    try {
        return testkit::sourceDir() / "etc" / "fundCompare";
    } catch (const std::exception&) {
        return {};
    }
}

void FundCompareService::serveOn(HttpServer& AServer) {
    // The handlers hold this, so the service must outlive the server's use of them.
    AServer.on("GET", std::string(kFundCompareWebPath) + "*", [this](const HttpRequest& r) { return answer(r); });
    AServer.on("GET", kRecommendPagePath, [this](const HttpRequest& r) { return answer(r); });
}

std::string FundCompareService::configZip(const std::string& AName) const {
    // The name comes from the request path, so it is compared with the three known ones before a
    // file path is built from it.
    for (const char* name : {"FundCompare", "BrokerCompare", "PrivateSunScreenCompare"})
        if (AName == name) {
            const std::string bytes = fileBytes(FEtc / (AName + ".xml"));
            return bytes.empty() ? std::string() : storedZip(AName + ".xml", bytes);
        }
    return {};
}

std::string FundCompareService::indexName(const std::string& AId) const {
    std::lock_guard lock(FLock);
    // Loaded on first use and kept. If no file could be read the map stays empty, and the next
    // call tries again.
    if (FIndexNames.empty())
        for (const char* name : {"FundCompare", "BrokerCompare", "PrivateSunScreenCompare"}) {
            pugi::xml_document doc;
            if (!platform::xml::loadXmlText(doc, fileBytes(FEtc / (std::string(name) + ".xml"))))
                continue;
            // emplace keeps the first name seen, so for an id present in several files the earlier
            // file in the list wins.
            for (const pugi::xpath_node& f : doc.select_nodes("//Function"))
                FIndexNames.emplace(f.node().attribute("id").as_string(), f.node().attribute("name").as_string());
        }
    const auto it = FIndexNames.find(AId);
    // An id without a name is shown as the id itself, so a column still has a heading.
    return it == FIndexNames.end() ? AId : it->second;
}

std::string FundCompareService::pageTitle(const std::string& APage, const std::string& AIndexList,
                                          const std::string& AProducts) const {
    std::string caption;
    for (const TPageKind& k : kPages)
        if (APage == k.page)
            caption = k.caption;
    // Takes the products after defaults are filled in, so the title shows what the table holds. An
    // index list of 101,102 ends the title with "指标:101,102".
    std::string title = caption + " " + AProducts;
    if (APage != "FinanceProductCompare.aspx")
        title += " 指标:" + AIndexList;
    return title;
}

HttpAnswer FundCompareService::answer(const HttpRequest& ARequest) const {
    {
        // Held for the journal line only: indexName locks the same mutex further down, and a
        // std::mutex must not be locked twice by one thread.
        std::lock_guard lock(FLock);
        std::ofstream(FJournal, std::ios::app)
            << "GET " << ARequest.target << " session-header=" << (ARequest.hasHeader("zelm.sessionid") ? "yes" : "no")
            << '\n';
    }
    const std::string& path = ARequest.path;
    const std::string cloud = std::string(kFundCompareWebPath) + "CloudConfig/";
    // The size check asks for at least one character before ".zip". "CloudConfig/FundCompare.zip"
    // yields FundCompare.
    if (path.rfind(cloud, 0) == 0 && path.size() > cloud.size() + 4 && path.ends_with(".zip")) {
        const std::string zip = configZip(path.substr(cloud.size(), path.size() - cloud.size() - 4));
        if (zip.empty())
            return httpAnswer(404, "no such configuration");
        return httpAnswer(200, zip, "application/zip");
    }
    if (path == kRecommendPagePath) {
        const std::string role = ARequest.queryValue("UserType");
        std::string rows;
        // at() finds each code because the constructor stored its name before adding it to
        // FShares.
        for (const std::string& code : FShares)
            rows +=
                std::string(kRowStyle) + "<td>" + escape(code) + "</td><td>" + escape(FNames.at(code)) + "</td></tr>";
        const std::string title = "荐股服务 " + role;
        return httpAnswer(200,
                          "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + escape(title) +
                              "</title></head><body><h1>" + escape(title) + "</h1><p>Page=" +
                              escape(ARequest.queryValue("Page")) + "</p><table>" + rows + "</table></body></html>",
                          "text/html; charset=utf-8");
    }
    // Cuts off the prefix by length alone. This rests on the routes in serveOn and on the
    // recommendation page having returned above.
    const std::string page = path.substr(std::string(kFundCompareWebPath).size());
    const TPageKind* kind = nullptr;
    for (const TPageKind& k : kPages)
        if (page == k.page)
            kind = &k;
    if (!kind)
        return httpAnswer(404, "no such page");
    const std::string indexList = ARequest.queryValue("indexList");
    std::string products = ARequest.queryValue(kind->listKey);
    // A blank or missing list shows the page's default products, so the table has rows without any
    // query.
    if (platform::text::trim(products).empty())
        if (const auto defaults = FDefaultProducts.find(kind->page); defaults != FDefaultProducts.end())
            products = defaults->second;
    const std::string title = pageTitle(page, indexList, products);
    const std::vector<std::string> ids = platform::text::splitText(indexList, ',');
    std::string head = "<tr><th>产品</th>";
    // The heading and the rows use the same two tests, for the page and for empty ids; changing
    // one alone would shift cells under the wrong heading.
    if (kind != &kPages[3])
        for (const std::string& id : ids)
            if (!id.empty())
                head += "<th>" + escape(indexName(id)) + "</th>";
    head += "</tr>";
    std::string rows;
    for (const std::string& code : platform::text::splitText(products, ',')) {
        if (code.empty())
            continue;
        const auto name = FNames.find(code);
        // Bank products are not taken from the universe, so a code missing from FNames is looked
        // up by the bank service's naming.
        const std::string shown = name != FNames.end() ? name->second : bankProductName(code, FSeed);
        rows += std::string(kRowStyle) + "<td>" + escape(code) + " " + escape(shown) + "</td>";
        if (kind != &kPages[3])
            for (const std::string& id : ids)
                if (!id.empty())
                    rows += "<td>" + pageCell(FSeed, code, id) + "</td>";
        rows += "</tr>";
    }
    return httpAnswer(200,
                      "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + escape(title) +
                          "</title></head><body><h1>" + escape(title) + "</h1><table>" + head + rows +
                          "</table></body></html>",
                      "text/html; charset=utf-8");
}

}  // namespace testkit::standin
