/*
 * Answers the service's bond quote, deal, money-market, exchange, broker and swap requests with
 * invented figures that repeat from call to call. AddBondQuoteReports registers a handler per
 * report name and calls AddMoneyMarketReports for the rest; the handlers share a Reports or a
 * MoneyMarket object, and both read the service's BondWorld. A request picks the bonds, rows and
 * sometimes the columns; a generator seeded for the row draws a yield or a rate, and bond prices
 * follow from the yield through the world. Cells are written in column order in the bytes of their
 * type, then answerOf encodes the finished table.
 */
#include "testkit/standin/BondQuoteReports.h"

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>

#include "platform/text/Text.h"
#include "testkit/NumberTexts.h"
#include "testkit/PelmoWire.h"
#include "testkit/standin/BondService.h"
#include "testkit/standin/BondWorld.h"

namespace testkit::standin {

// The reports' pieces, in a namespace of their own: the stand-in is built
// as one unit with its neighbours, whose helpers have names of their own.
namespace bond_quote_reports {

namespace pelmo = testkit::pelmo;
using platform::text::utf8ToCp936;

// Stands for "no value" in a number column. It goes to the encoder as it is: round4 would multiply
// it by 10000 and turn it into infinity.
constexpr double kNull = DBL_MAX;

// cell() and MoneyMarket::platform() pick from these ten with between(0, 9), so that range must
// change with the list; institutions() sends the list whole.
const char* const kInstitutions[] = {"工商银行", "建设银行", "农业银行", "中国银行", "交通银行",
                                     "招商银行", "兴业银行", "中信证券", "国泰君安", "浦发银行"};

// The servers' clock (UTC+8) now.
std::chrono::sys_seconds serverNow() {
    // The eight hours are added to the time itself. Floored to days it therefore gives the
    // servers' calendar day, and the rest is their time of day; adding the offset again would be
    // wrong.
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()) + std::chrono::hours(8);
}

// The same day count as the curve reports use. Its highest value, 65535, marks an empty date cell
// in bandTimeRow.
std::uint16_t dayNumberOf(std::chrono::sys_days ADay) {
    using namespace std::chrono;
    return static_cast<std::uint16_t>((ADay - sys_days{year{1899} / December / day{30}}).count());
}

// Takes seconds since midnight: 34200 gives 09:30:00. The hour wraps at 24, so 86400 gives
// 00:00:00.
std::string clockText(int ASeconds) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", ASeconds / 3600 % 24, ASeconds / 60 % 60, ASeconds % 60);
    return text;
}

// One bond's figures of a row, drawn once per bond, row and report: the
// row's yield (the world's market yield of the day, a basis point or so
// off), the half spread of its bid and offer yields, and every price the
// world's price of its yield.
struct Figures {
    // Points into the bond list of the Reports object, and world into its BondWorld. Neither is
    // owned, so a Figures must not outlive that object.
    const Security* bond;
    const WorldBond* world;
    // cell() draws from it, so a random cell depends on the fields written before it in the row.
    // The yield and the half spread are set beforehand and do not.
    Rng rng;
    double yield;
    double halfSpread;  // percent of yield
    // The row's running number in the report. cell() uses it to choose the rows with an older date
    // and those without a change.
    int row;
    std::chrono::sys_days day;
    int dayNumber;
    double priceAt(double AYield) const { return world->CleanPrice(dayNumber, AYield); }
};

// The report fields and their types; a field not listed is a text "-".
pelmo::Type typeOf(const std::string& AField) {
    // The type chosen here must agree with the bytes cell() returns. A new number field needs an
    // entry here and a branch there: without the entry it goes out as the text "-", without the
    // branch as kNull.
    static const std::map<std::string, pelmo::Type> types = {
        {"code", pelmo::String},        {"name", pelmo::String},       {"remainYear", pelmo::Double},
        {"bidPart", pelmo::String},     {"askPart", pelmo::String},    {"bidVolume", pelmo::Double},
        {"askVolume", pelmo::Double},   {"bidPrice", pelmo::Double},   {"askPrice", pelmo::Double},
        {"bidYield", pelmo::Double},    {"askYield", pelmo::Double},   {"dealDate", pelmo::Char8Date},
        {"dealPrice", pelmo::Double},   {"dealYield", pelmo::Double},  {"change", pelmo::Double},
        {"cbPrice", pelmo::Double},     {"cbYield", pelmo::Double},    {"duration", pelmo::Double},
        {"coupon", pelmo::Double},      {"rating", pelmo::String},     {"ztRating", pelmo::String},
        {"quoteType", pelmo::String},   {"quoteTime", pelmo::String},  {"quoteDate", pelmo::Char8Date},
        {"part", pelmo::String},        {"bidSpeed", pelmo::String},   {"askSpeed", pelmo::String},
        {"spreadPrice", pelmo::Double}, {"spreadBP", pelmo::Double},   {"dealType", pelmo::String},
        {"volume", pelmo::Double},      {"avgPrice", pelmo::Double},   {"avgYield", pelmo::Double},
        {"open", pelmo::Double},        {"high", pelmo::Double},       {"low", pelmo::Double},
        {"openYield", pelmo::Double},   {"highYield", pelmo::Double},  {"lowYield", pelmo::Double},
        {"time", pelmo::String},        {"optionYear", pelmo::Double}, {"optionPrice", pelmo::Double},
        {"cbClean", pelmo::Double},
    };
    const auto it = types.find(AField);
    return it == types.end() ? pelmo::String : it->second;
}

// Keeps four decimals: 2.34567 becomes 2.3457.
double round4(double v) { return std::round(v * 10000.0) / 10000.0; }

// Text and date fields are settled first, and past the type test below numbers remain. A branch
// may draw from F.rng, so a new drawing field placed in the middle of a field list changes the
// random cells behind it.
std::string cell(const std::string& AField, Figures& F) {
    const pelmo::Type type = typeOf(AField);
    auto d = [](double v) { return pelmo::raw(v); };
    // A code without a point is kept whole, because find then returns npos.
    const std::string plain = F.bond->code.substr(0, F.bond->code.find('.'));
    if (AField == "code")
        return utf8ToCp936(plain);
    if (AField == "name")
        return utf8ToCp936(F.bond->name);
    if (AField == "bidPart" || AField == "askPart" || AField == "part")
        return utf8ToCp936(kInstitutions[F.rng.between(0, 9)]);
    // Of the three values, 0 gives the second text; 1 and 2 give the first.
    if (AField == "quoteType")
        return utf8ToCp936(F.rng.between(0, 2) ? "双边报价" : "意向报价");
    if (AField == "dealType")
        return utf8ToCp936(F.rng.between(0, 1) ? "询价" : "点击成交");
    if (AField == "bidSpeed" || AField == "askSpeed")
        return F.rng.between(0, 1) ? "T+0" : "T+1";
    // Any second from 09:00 to 16:00. The times are drawn row by row, so the rows of a detail
    // report are not in order of time.
    if (AField == "quoteTime" || AField == "time")
        return clockText(static_cast<int>(9 * 3600 + F.rng.between(0, 7 * 3600)));
    if (AField == "rating" || AField == "ztRating")
        return F.world->rating;
    if (AField == "dealDate" || AField == "quoteDate")
        // Every third bond has not traded today.
        return pelmo::raw(dayNumberOf(F.day - std::chrono::days(F.row % 3 == 2 ? 1 : 0)));
    // Ends a text field that has no branch above, such as a name typeOf does not list.
    if (type != pelmo::Double)
        return "-";
    // With a yield of 2.50 and a half spread of 0.02 the bid yield is 2.52, the offer yield 2.48,
    // and spreadBP is 2 * 0.02 * 100 = 4. The prices below are taken at these same yields, so a
    // row's prices and yields agree.
    const double y = F.yield, h = F.halfSpread;
    if (AField == "remainYear")
        return d(round4(F.world->Years(F.dayNumber)));
    if (AField == "bidVolume" || AField == "askVolume" || AField == "volume")
        return d(1000.0 * static_cast<double>(F.rng.between(1, 50)));
    // A bid is a lower price, a higher yield; the day's low price is its high yield.
    if (AField == "bidPrice" || AField == "low")
        return d(round4(F.priceAt(y + h)));
    if (AField == "askPrice" || AField == "high")
        return d(round4(F.priceAt(y - h)));
    if (AField == "dealPrice" || AField == "avgPrice" || AField == "cbPrice" || AField == "cbClean" ||
        AField == "optionPrice" || AField == "open")
        return d(round4(F.priceAt(y)));
    if (AField == "bidYield" || AField == "highYield")
        return d(round4(y + h));
    if (AField == "askYield" || AField == "lowYield")
        return d(round4(y - h));
    if (AField == "dealYield" || AField == "avgYield" || AField == "cbYield" || AField == "openYield")
        return d(round4(y));
    if (AField == "change") {
        // A bond without a trade today has no change: else the price's
        // change from the day before, percent.
        const double before = F.world->MarketPrice(F.dayNumber - 1);
        // Rows 4, 9, 14 and so on have no change, and their kNull bypasses round4. For the others,
        // 100.25 after 100.00 gives 0.25.
        return F.row % 5 == 4 ? d(kNull) : d(round4((F.priceAt(y) - before) / before * 100));
    }
    if (AField == "spreadPrice")
        return d(round4(F.priceAt(y - h) - F.priceAt(y + h)));
    if (AField == "spreadBP")
        return d(std::round(2 * h * 100));
    // Measured at the row's own yield, not the market's, so that it fits the row's deal price.
    if (AField == "duration")
        return d(round4(F.world->Risk(F.dayNumber, y).modified));
    // Years to the next coupon day, with 365 days to a year: 73 days give 0.2.
    if (AField == "optionYear")
        return d(round4((F.world->NextCouponDay(F.dayNumber) - F.dayNumber) / 365.0));
    if (AField == "coupon")
        return d(round4(F.world->coupon));
    // Reached by a field that typeOf lists as a number while no branch above computes it.
    return d(kNull);
}

// The table before encoding: each row holds one finished cell per column, in column order. It is a
// type apart from BondService::Report, which carries the encoded answer.
struct Report {
    std::vector<pelmo::Column> columns;
    std::vector<std::vector<std::string>> rows;
};

std::string answerOf(const Report& R) {
    // The two lists of ones have an entry per column and per row, so this must run when the last
    // row is in.
    return pelmo::reportAnswer(pelmo::encodeRightsReport(R.columns, R.rows,
                                                         std::vector<std::uint8_t>(R.columns.size(), 1),
                                                         std::vector<std::uint8_t>(R.rows.size(), 1)));
}

// A row of the band's time: the caption in column 0, nothing else.
std::vector<std::string> bandTimeRow(const std::vector<pelmo::Column>& AColumns, const std::string& ACaption) {
    // An empty cell still needs the bytes of its type: kNull for a number, 65535 for a date,
    // nothing for a text. Column 0 takes the caption as text whatever its type, so a report with
    // such a row should begin with a text column.
    std::vector<std::string> row;
    for (std::size_t i = 0; i < AColumns.size(); ++i) {
        if (i == 0)
            row.push_back(utf8ToCp936(ACaption));
        else if (AColumns[i].type == pelmo::Double)
            row.push_back(pelmo::raw(kNull));
        else if (AColumns[i].type == pelmo::Char8Date)
            row.push_back(pelmo::raw(std::uint16_t{65535}));
        else
            row.push_back("");
    }
    return row;
}

// Empty parts are dropped: "a,,b," gives a and b. At the last part end is the length of the text,
// and pos then steps past it and ends the loop.
std::vector<std::string> split(const std::string& AText) {
    std::vector<std::string> parts;
    std::size_t pos = 0;
    while (pos <= AText.size()) {
        const std::size_t end = std::min(AText.find(',', pos), AText.size());
        if (end > pos)
            parts.push_back(AText.substr(pos, end - pos));
        pos = end + 1;
    }
    return parts;
}

// Answers the reports on interbank bonds. After construction its methods leave it unchanged, so
// many handlers can share one object, and the pointers bonds() hands out stay valid while it
// lives.
class Reports {
public:
    Reports(const std::vector<Security>& AUniverse, std::uint64_t ASeed, std::shared_ptr<const BondWorld> AWorld)
        : FSeed(ASeed), FWorld(std::move(AWorld)) {
        // Bonds that the world does not know are left out, which is why figures() and hint() can
        // use the result of Find without a test. FWorld is asked because AWorld has been moved
        // from.
        for (const Security& s : AUniverse)
            if (kindOf(s) == Kind::InterbankBond && FWorld->Find(s.code))
                FBonds.push_back(s);
    }

    // The bonds a command asks for: one code (with or without ".IB"), or all
    // whose code begins with "zelmcode".
    std::vector<const Security*> bonds(const BondCommand& C) const {
        std::vector<const Security*> found;
        std::string one, prefix;
        // The later key wins: with both zelmCode and tradeCode in a request, tradeCode counts.
        for (const char* key : {"zelmCode", "repoCode", "tradeCode"})
            if (const auto it = C.params.find(key); it != C.params.end())
                one = it->second;
        // The lower-case key has two meanings. In reports with "Detail" in their name and in
        // BondTodayHQ it is a whole code and replaces the one found above; elsewhere it is the
        // beginning of a code, so "1900" would keep 190001.
        if (const auto it = C.params.find("zelmcode"); it != C.params.end())
            (C.name.find("Detail") != std::string::npos || C.name == "BondTodayHQ" ? one : prefix) = it->second;
        // With neither a code nor a beginning every bond passes. An unknown code leaves the list
        // empty, and the report then has no bond rows.
        for (const Security& s : FBonds) {
            const std::string plain = s.code.substr(0, s.code.find('.'));
            if (!one.empty() && one != plain && one != s.code)
                continue;
            if (!prefix.empty() && plain.rfind(prefix, 0) != 0 && s.code.rfind(prefix, 0) != 0)
                continue;
            found.push_back(&s);
        }
        return found;
    }

    Figures figures(const Security& ABond, int ARow, const std::string& ASalt, std::chrono::sys_days ADay) const {
        // Callers pass the report's name as the salt, so the same request repeats its figures. The
        // day is not in the seed; it enters through the world's yield. A bond that gets another
        // row number, because a filter left out bonds before it, gets other figures.
        Rng rng(mix(FSeed, ABond.code + ASalt + std::to_string(ARow)));
        const WorldBond* w = FWorld->Find(ABond.code);
        const int day = dayNumberOf(ADay);
        const double yield = w->MarketYield(day) + rng.normal() * 0.01;
        const double halfSpread = 0.005 + rng.unit() * 0.035;
        // The cells get a generator of their own, started from the next number of this one, after
        // the yield and the half spread have been drawn.
        return Figures{&ABond, w, Rng(rng.next()), yield, halfSpread, ARow, ADay, day};
    }

    static std::vector<pelmo::Column> columnsOf(const std::vector<std::string>& AFields) {
        // Columns take the order of the fields; the rows must write their cells in that same
        // order.
        std::vector<pelmo::Column> columns;
        for (const std::string& f : AFields)
            columns.push_back({f, typeOf(f)});
        return columns;
    }

    // The fields a quote command names in its band parts, in order.
    static std::vector<std::string> requestedFields(const BondCommand& C, const std::vector<std::string>& ABandKeys) {
        // Fields come in the order of ABandKeys, not of the request, so the bond's own fields lead
        // when their band comes first. A field named twice makes two columns, and a request
        // without bands makes none.
        std::vector<std::string> fields;
        for (const std::string& key : ABandKeys)
            if (const auto it = C.params.find(key); it != C.params.end())
                for (const std::string& f : split(it->second))
                    fields.push_back(f);
        return fields;
    }

    // One row per bond (several per bond with ARowsPerBond), the band's
    // time first when asked.
    std::string table(const BondCommand& C, const std::vector<std::string>& AFields, bool ABandTime,
                      const std::string& ACaption, int ARowsPerBond, int ADaysBack = 0) const {
        // ADaysBack spreads a bond's rows over the days up to today: 3 rows with 7 days fall on
        // today, yesterday and the day before, and 10 rows with 5 days meet each day twice. With 0
        // every row is today's. Weekends are not skipped.
        Report r{columnsOf(AFields), {}};
        const auto now = serverNow();
        const std::chrono::sys_days today = std::chrono::floor<std::chrono::days>(now);
        // The caption needs a first column to stand in, so it is left out when there are no
        // fields. Its clock is the time passed since the servers' midnight.
        if (ABandTime && !r.columns.empty())
            r.rows.push_back(bandTimeRow(r.columns, ACaption + clockText(static_cast<int>((now - today).count()))));
        // Counts on across the bonds, so it numbers the rows of the report and not those of a
        // bond; figures() seeds with it.
        int row = 0;
        for (const Security* bond : bonds(C))
            for (int k = 0; k < ARowsPerBond; ++k, ++row) {
                // One Figures serves all cells of the row, so that its prices, yields and spreads
                // come from the same draw.
                Figures f = figures(*bond, row, C.name, today - std::chrono::days(ADaysBack ? k % ADaysBack : 0));
                std::vector<std::string> cells;
                for (const std::string& field : AFields)
                    cells.push_back(cell(field, f));
                r.rows.push_back(std::move(cells));
            }
        return answerOf(r);
    }

    // The bilateral quotes: the active ones, then "已成交或撤单" and the rest.
    std::string doubleQuotes(const BondCommand& C, const std::vector<std::string>& AFields) const {
        Report r{columnsOf(AFields), {}};
        const auto now = serverNow();
        const std::chrono::sys_days today = std::chrono::floor<std::chrono::days>(now);
        // Without fields there is no column for the two captions, so the answer is a table with
        // neither columns nor rows.
        if (r.columns.empty())
            return answerOf(r);
        r.rows.push_back(bandTimeRow(r.columns, "报价时间：" + clockText(static_cast<int>((now - today).count()))));
        const std::vector<const Security*> all = bonds(C);
        // Runs on through both groups and also counts the rows left out. With a single bond the
        // first group has rows 0 and 1 and drops 0; the second has rows 2 and 3 and drops 2,
        // because (2 + 1) % 3 is 0.
        int row = 0;
        for (int group = 0; group < 2; ++group) {
            // This caption is the border between the groups and is sent even when no bond follows
            // it.
            if (group == 1)
                r.rows.push_back(bandTimeRow(r.columns, "已成交或撤单"));
            for (const Security* bond : all)
                for (int k = 0; k < 2; ++k, ++row) {
                    if ((row + group) % 3 == 0)
                        continue;
                    // The row number differs between the groups, so a bond that shows up in both
                    // has other figures in the second.
                    Figures f = figures(*bond, row, C.name, today);
                    std::vector<std::string> cells;
                    for (const std::string& field : AFields)
                        cells.push_back(cell(field, f));
                    r.rows.push_back(std::move(cells));
                }
        }
        return answerOf(r);
    }

    std::string institutions() const {
        std::vector<std::vector<std::string>> rows;
        for (const char* name : kInstitutions)
            rows.push_back({utf8ToCp936(name)});
        // A nameless entry the list leaves out.
        rows.push_back({"  "});
        return pelmo::reportAnswer(pelmo::encodeTextReport({"name"}, rows));
    }

    std::string hint(const BondCommand& C) const {
        // The details need exactly one match. No bond, or several that share a beginning, gives
        // the text that there is no information.
        const std::vector<const Security*> found = bonds(C);
        std::string text = "没有该债券的信息";
        if (found.size() == 1) {
            const WorldBond* w = FWorld->Find(found[0]->code);
            // Just the rate, the years and the rating pass through this fixed buffer. The bond's
            // name and code are joined as strings afterwards, so a long name is not cut.
            char line[160];
            std::snprintf(line, sizeof line, "\n票面利率：%s%%\n剩余年限：%s年\n债券评级：%s",
                          testkit::fixedC(w->coupon, 2).c_str(), testkit::fixedC(w->Years(BondWorldToday()), 2).c_str(),
                          w->rating.c_str());
            text = found[0]->name + "（" + found[0]->code + "）" + line;
        }
        return pelmo::reportAnswer(pelmo::encodeTextReport({"hint"}, {{utf8ToCp936(text)}}));
    }

private:
    std::uint64_t FSeed;
    // Held jointly, so the world lives as long as a handler holds this object, and with it the
    // WorldBond pointers in a Figures.
    std::shared_ptr<const BondWorld> FWorld;
    std::vector<Security> FBonds;
};

using Fields = std::vector<std::string>;
// These lists set both the fields and the column order of the reports whose columns are fixed. The
// names are looked up in typeOf and cell(), so a misspelt one shows as a text column of "-".
const Fields kQuoteDetail = {"quoteType",   "quoteTime", "part",     "bidSpeed", "bidVolume", "bidPrice", "bidYield",
                             "spreadPrice", "spreadBP",  "askYield", "askPrice", "askVolume", "askSpeed"};
const Fields kHisQuoteDetail = {"quoteType", "quoteDate", "quoteTime", "part",        "bidSpeed",
                                "bidVolume", "bidPrice",  "bidYield",  "spreadPrice", "spreadBP",
                                "askYield",  "askPrice",  "askVolume", "askSpeed"};
const Fields kTodayHQ = {"code",     "name", "dealType", "dealPrice", "dealYield", "volume",    "change",  "avgPrice",
                         "avgYield", "open", "high",     "low",       "openYield", "highYield", "lowYield"};
const Fields kHisHQ = {"code",   "name",      "dealDate",  "dealType", "dealPrice", "dealYield",
                       "volume", "change",    "avgPrice",  "avgYield", "open",      "high",
                       "low",    "openYield", "highYield", "lowYield"};
const Fields kTodayDetail = {"code",      "name",   "time",   "dealType", "dealPrice",
                             "dealYield", "volume", "change", "avgPrice", "avgYield"};
const Fields kHisDetail = {"code",      "name",   "dealDate", "time",     "dealType", "dealPrice",
                           "dealYield", "volume", "change",   "avgPrice", "avgYield"};
const Fields kAllHQ = {"code",      "name",     "remainYear", "dealType", "dealPrice", "dealYield", "volume",
                       "change",    "avgPrice", "avgYield",   "open",     "high",      "low",       "openYield",
                       "highYield", "lowYield", "coupon",     "rating",   "ztRating"};
const Fields kAllDetail = {"code",   "name",   "time",     "remainYear", "dealType", "dealPrice", "dealYield",
                           "volume", "change", "avgPrice", "avgYield",   "coupon",   "rating",    "ztRating"};
const Fields kHistoryTrade = {"code",      "name",   "remainYear", "dealDate",  "dealType", "dealPrice",
                              "dealYield", "volume", "change",     "avgPrice",  "avgYield", "open",
                              "high",      "low",    "openYield",  "highYield", "lowYield"};
const Fields kHistoryDeal = {"code",      "name",      "remainYear", "dealDate", "time",     "dealType",
                             "dealPrice", "dealYield", "volume",     "change",   "avgPrice", "avgYield",
                             "coupon",    "cbClean",   "rating",     "ztRating"};
// The request parameters that hold the fields of each band, in the order in which they become
// columns. The names are those of the f attributes in BondQuoteGridFragment; "other" has no band
// there.
const Fields kQuoteBands = {"base", "bid", "ask", "deal", "cb", "other"};

// --- the money market, forwards and the broker -----------------------------------------

// A column of a money-market report by its kind: "code" the tenor, "bond"
// and "bname" a leg's bond, "date", "time", "rate" (a tenor's rate on the
// seeded curve), the day's "open", "high", "low", "last" and weighted "avg"
// rate and the day before's "prev" and "prevAvg", "vol", "price", "yield",
// "chg", "remain", "speed", "note".
pelmo::Type kindType(const std::string& AKind) {
    // A new text kind must be added here as well as in MoneyMarket::table. Otherwise its column is
    // declared as a number while its cells hold text.
    if (AKind == "code" || AKind == "bond" || AKind == "bname" || AKind == "time" || AKind == "speed" ||
        AKind == "note")
        return pelmo::String;
    if (AKind == "date")
        return pelmo::Char8Date;
    return pelmo::Double;
}

// A tenor's rate on the seeded curve: overnight low, a year higher.
double tenorRate(const std::string& ATenor, std::uint64_t ASeed) {
    static const std::pair<const char*, double> kTerms[] = {{"001", 1.35}, {"007", 1.62}, {"014", 1.74}, {"021", 1.80},
                                                            {"1M", 1.86},  {"2M", 1.92},  {"3M", 1.98},  {"4M", 2.02},
                                                            {"6M", 2.08},  {"9M", 2.14},  {"1Y", 2.22}};
    // The loop does not stop at a match, so the last one counts, and some tenors need that:
    // "BFd0014" contains both "001" and "014" and must end with 1.74. A key without a match, such
    // as most bond codes, keeps 1.9.
    double base = 1.9;
    for (const auto& [term, rate] : kTerms)
        if (ATenor.find(term) != std::string::npos)
            base = rate;
    // A fixed offset of 0 to 0.039 that depends on seed and tenor: R007 lies between 1.62 and
    // 1.659, and stays there from call to call.
    return base + static_cast<double>(mix(ASeed, ATenor) % 40) / 1000.0;
}

// A filter key of a request: the values it accepts (a comma list), none
// when it is absent or "全部".
std::vector<std::string> acceptedValues(const BondCommand& C, const char* AKey) {
    const auto it = C.params.find(AKey);
    if (it == C.params.end() || it->second.empty() || it->second == "全部")
        return {};
    // Empty parts are kept here, unlike in split(): "a,,b" gives three values, the middle one
    // empty.
    std::vector<std::string> values;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = it->second.find(',', start);
        values.push_back(it->second.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            return values;
        start = comma + 1;
    }
}

// An empty list means that no filter was asked for, so any value passes.
bool accepts(const std::vector<std::string>& AValues, const std::string& AValue) {
    return AValues.empty() || std::find(AValues.begin(), AValues.end(), AValue) != AValues.end();
}

// A history's days, newest first: from its end key back to its begin key
// (yyyymmdd), weekends left out, at most kMaxHistoryDays of them; the last
// ADefaultDays to yesterday when the request names none.
constexpr int kMaxHistoryDays = 62;
std::vector<std::chrono::sys_days> historyDays(const BondCommand& C, const char* ABegin, const char* AEnd,
                                               int ADefaultDays) {
    using namespace std::chrono;
    const sys_days today = floor<days>(serverNow());
    const auto dayOf = [&](const char* AKey, sys_days AFallback) {
        const auto it = C.params.find(AKey);
        // A negative number marks a key that is missing or whose text gives no day; both cases
        // take the fallback.
        const int n = it == C.params.end() ? -1 : bondDayNumberOf(it->second, -1);
        return n < 0 ? AFallback : sys_days{year{1899} / December / day{30}} + std::chrono::days(n);
    };
    const sys_days last = dayOf(AEnd, today - std::chrono::days(1));
    // The end must be known first, since the default beginning counts back from it. ADefaultDays
    // counts calendar days: 3 means the end day and the two before it, less any weekend days among
    // them.
    const sys_days first = dayOf(ABegin, last - std::chrono::days(ADefaultDays - 1));
    std::vector<sys_days> out;
    // The limit counts the days kept, so weekends do not use it up. A beginning after the end
    // gives an empty list, and the report then has no rows for its bonds.
    for (sys_days d = last; d >= first && out.size() < std::size_t(kMaxHistoryDays); d -= std::chrono::days(1)) {
        // In this encoding 0 is Sunday and 6 is Saturday.
        const unsigned wd = weekday(d).c_encoding();
        if (wd != 0 && wd != 6)
            out.push_back(d);
    }
    return out;
}

// Builds the money-market, forward, broker, exchange and swap reports. Its methods leave it
// unchanged, so the handlers share one object. Both bond lists hold bonds the world knows, which
// lets platform() and brokerFigures() use the result of Find without a test.
class MoneyMarket {
public:
    MoneyMarket(const std::vector<Security>& AUniverse, std::uint64_t ASeed, std::shared_ptr<const BondWorld> AWorld)
        : FSeed(ASeed), FWorld(std::move(AWorld)) {
        for (const Security& s : AUniverse) {
            if (!FWorld->Find(s.code))
                continue;
            // Takes the first 40 in the universe's order, so the leg and broker reports do not
            // grow with the universe.
            if (kindOf(s) == Kind::InterbankBond && FBonds.size() < 40)
                FBonds.push_back(s);
            // The platform lists thirty of the exchange's government bonds
            // and thirty of its others.
            if (kindOf(s) == Kind::Bond && s.code.find(".SH") != std::string::npos &&
                std::count_if(FExchange.begin(), FExchange.end(), [&](const Security& e) {
                    // Counts the bonds already taken that are of the same sort as s, so the
                    // government bonds and the others each have their own limit of 30.
                    return (stockTypeOf(e) == "Z") == (stockTypeOf(s) == "Z");
                }) < 30)
                FExchange.push_back(s);
        }
    }

    // The platform's coupon-type name of a bond.
    static const char* platformCoupon(const WorldBond& w) { return w.couponType == "浮息债" ? "浮动利率" : "固定利率"; }

    // A platform field's yield on a day: the side of a quote, the high and
    // low of the day (a high price is a low yield), the day before's close;
    // its price is the world's price of that yield.
    static double fieldYield(const WorldBond& w, const std::string& AField, int ADay, double AYield, double AOpen) {
        // The meaning is read from parts of the name. With a yield of 2.50, "buyYtm" is 2.52 and
        // "sellYtm" 2.48; "highYtm" shows 2.53 while "highNet" is priced at 2.47. Names with none
        // of the parts, such as close, average or latest, take the yield itself.
        const auto has = [&](const char* APart) { return AField.find(APart) != std::string::npos; };
        const bool net = has("Net") || has("net");
        if (has("prev"))
            return w.MarketYield(ADay - 1);
        if (has("buy"))
            return AYield + 0.02;
        if (has("sell"))
            return AYield - 0.02;
        if (has("high"))
            return AYield + (net ? -0.03 : 0.03);
        if (has("low"))
            return AYield + (net ? 0.03 : -0.03);
        if (has("open"))
            return AYield + AOpen;
        return AYield;
    }

    // The exchange platform's reports: named columns of the exchange's bonds
    // (their quotes, deals and market), the trading date first in today's;
    // a history's rows a trading day each from startDate to endDate. The
    // filters other than "全部" keep the rows of their bond type, coupon
    // type and quoting party.
    BondService::Report platform(const BondCommand& C, const std::vector<std::string>& AFields, bool ADateRow,
                                 bool AHistory) const {
        Report r;
        for (const std::string& f : AFields)
            r.columns.push_back({f, platformType(f)});
        const auto now = serverNow();
        const std::chrono::sys_days today = std::chrono::floor<std::chrono::days>(now);
        if (ADateRow) {
            // The row starts with all cells empty. The date is then put into the code column
            // wherever it stands, so a history, which may begin with another column, needs no
            // change here.
            std::vector<std::string> row = bandTimeRow(r.columns, "");
            for (std::size_t i = 0; i < AFields.size(); ++i)
                if (AFields[i] == "zelmCode")
                    row[i] = ymdText(today);
            r.rows.push_back(std::move(row));
        }
        const std::vector<std::chrono::sys_days> days =
            AHistory ? historyDays(C, "startDate", "endDate", 3) : std::vector<std::chrono::sys_days>{today};
        const std::vector<std::string> types = acceptedValues(C, "bondType"), coupons = acceptedValues(C, "couponType"),
                                       parties = acceptedValues(C, "bidPart");
        for (const Security& b : FExchange) {
            const std::string plain = b.code.substr(0, b.code.find('.'));
            // The constructor takes no bond that Find does not know, so the pointer can be
            // followed.
            const WorldBond& w = *FWorld->Find(b.code);
            if (!accepts(types, w.kind) || !accepts(coupons, platformCoupon(w)))
                continue;
            for (std::size_t n = 0; n < days.size(); ++n) {
                // The day is part of the seed, so a bond's row for a given day comes out the same
                // whatever range of days the request covers.
                Rng rng(mix(FSeed, b.code + C.name + std::to_string(dayNumberOf(days[n]))));
                const std::chrono::sys_days day = days[n];
                const int dayNumber = dayNumberOf(day);
                // The row's one yield; every price, duration and change follows from it.
                const double yield = w.MarketYield(dayNumber) + 0.01 * rng.normal(), open = 0.01 * rng.normal();
                // Filled while the cells are written, and read by the party filter behind them.
                // That filter has to wait until the row is complete, because the parties are drawn
                // with their cells.
                std::string buyer, seller;
                std::vector<std::string> cells;
                for (const std::string& f : AFields) {
                    const bool net = f.find("Net") != std::string::npos || f.find("net") != std::string::npos;
                    const bool ytm = f.find("Ytm") != std::string::npos || f.find("ytm") != std::string::npos;
                    // Exact names come first, then parts of names. The differences and changes
                    // must be tested before the general yield and price branches, as "changeNet"
                    // and "netDiff" carry the net mark too. The price of the day before is the
                    // market price of that day, not today's price at yesterday's yield. A field
                    // that no branch knows goes out as kNull.
                    if (f == "zelmCode")
                        cells.push_back(utf8ToCp936(plain));
                    else if (f == "bondName")
                        cells.push_back(utf8ToCp936(b.name));
                    else if (f == "buyCompany" || f == "sellCompany") {
                        (f == "buyCompany" ? buyer : seller) = kInstitutions[rng.between(0, 9)];
                        cells.push_back(utf8ToCp936(f == "buyCompany" ? buyer : seller));
                    } else if (f == "bondType")
                        cells.push_back(utf8ToCp936(w.kind));
                    else if (f == "couponType")
                        cells.push_back(utf8ToCp936(platformCoupon(w)));
                    else if (f == "date" || f == "Date") {
                        // This date has no dashes, unlike that of ymdText, and is sent as text,
                        // since platformType lists both spellings among the text fields.
                        const std::chrono::year_month_day d(day);
                        char text[16];
                        std::snprintf(text, sizeof text, "%04d%02u%02u", int(d.year()), unsigned(d.month()),
                                      unsigned(d.day()));
                        cells.push_back(text);
                    } else if (platformType(f) == pelmo::String)
                        cells.push_back(clockText(static_cast<int>(9 * 3600 + rng.between(0, 6 * 3600))));
                    else if (f == "Coupon" || f == "coupon")
                        cells.push_back(pelmo::raw(round4(w.coupon)));
                    else if (f == "remainYear")
                        cells.push_back(pelmo::raw(round4(w.Years(dayNumber))));
                    else if (f.find("Volume") != std::string::npos || f.find("Amount") != std::string::npos)
                        cells.push_back(pelmo::raw(100.0 * static_cast<double>(rng.between(1, 500))));
                    else if (f.find("Duration") != std::string::npos)
                        cells.push_back(
                            pelmo::raw(round4(w.Risk(dayNumber, fieldYield(w, f, dayNumber, yield, open)).modified)));
                    else if (f.find("Convexity") != std::string::npos)
                        cells.push_back(
                            pelmo::raw(round4(w.Risk(dayNumber, fieldYield(w, f, dayNumber, yield, open)).convexity)));
                    else if (f == "netDiff" || f.find("changeNet") != std::string::npos)
                        cells.push_back(
                            pelmo::raw(round4(w.CleanPrice(dayNumber, yield) - w.MarketPrice(dayNumber - 1))));
                    else if (f == "ytmDiff" || f.find("changeYtm") != std::string::npos)
                        cells.push_back(pelmo::raw(round4(yield - w.MarketYield(dayNumber - 1))));
                    else if (ytm)
                        cells.push_back(pelmo::raw(round4(fieldYield(w, f, dayNumber, yield, open))));
                    else if (net)
                        cells.push_back(pelmo::raw(
                            round4(f.find("prev") != std::string::npos
                                       ? w.MarketPrice(dayNumber - 1)
                                       : w.CleanPrice(dayNumber, fieldYield(w, f, dayNumber, yield, open)))));
                    else
                        cells.push_back(pelmo::raw(kNull));
                }
                // The row stays when its buyer or its seller is among the wanted parties; one of
                // the two is enough.
                if (!parties.empty() && !accepts(parties, buyer) && !accepts(parties, seller))
                    continue;
                r.rows.push_back(std::move(cells));
            }
        }
        return {AFields, answerOf(r)};
    }

    // One row per key (a tenor or a leg's bond) and ARows per key, the
    // band's time first when asked. A code parameter other than "全部"
    // keeps that key's rows.
    std::string table(const BondCommand& C, const std::vector<std::string>& AKinds,
                      const std::vector<std::string>& ATenors, int ARows, bool ABandTime, int ADaysBack) const {
        Report r;
        // Columns are named c0, c1 and so on by position, because a list may hold a kind more than
        // once: the tick histories have "rate" four times.
        for (std::size_t i = 0; i < AKinds.size(); ++i)
            r.columns.push_back({"c" + std::to_string(i), kindType(AKinds[i])});
        const auto now = serverNow();
        const std::chrono::sys_days today = std::chrono::floor<std::chrono::days>(now);
        if (ABandTime)
            r.rows.push_back(bandTimeRow(r.columns, "交易日期：" + ymdText(today)));
        // Among these keys the last one with a value other than "全部" counts. When nothing is set,
        // or the value is empty, all keys keep their rows.
        std::string only;
        for (const char* key : {"repoCode", "tradeCode", "tradecode", "zelmCode", "termCode"})
            if (const auto it = C.params.find(key); it != C.params.end() && it->second != "全部")
                only = it->second;
        // A "bond" column turns the table into one of bonds: the codes of FBonds replace the
        // tenors as keys, and the tenors are dealt out among the bonds instead.
        const bool legs = std::find(AKinds.begin(), AKinds.end(), "bond") != AKinds.end();
        std::vector<std::string> keys = ATenors;
        if (legs) {
            keys.clear();
            // No bond may be left out here or put in another order, since the index of a key is
            // used below as the index into FBonds.
            for (const Security& b : FBonds)
                keys.push_back(b.code);
        }
        int row = 0;
        for (std::size_t k = 0; k < keys.size(); ++k) {
            const std::string& key = keys[k];
            const std::string plain = key.substr(0, key.find('.'));
            // A leg's bond trades under one of the tenors, when there are any.
            const std::string tenor = legs && !ATenors.empty() ? ATenors[k % ATenors.size()] : plain;
            // A bond can be asked for by its full code, by its code without the market, or by its
            // tenor. With ten tenors, bonds 0, 10, 20 and 30 share the first one and are kept
            // together.
            if (!only.empty() && only != key && only != plain && only != tenor)
                continue;
            for (int n = 0; n < ARows; ++n, ++row) {
                // n counts within the key, so a filter that drops other keys leaves this key's
                // figures as they were, unlike in Reports::figures.
                Rng rng(mix(FSeed, key + C.name + std::to_string(n)));
                // With 10 rows and 7 days the eighth row is dated today again.
                const std::chrono::sys_days day = today - std::chrono::days(ADaysBack ? n % ADaysBack : 0);
                const double rate = tenorRate(key, FSeed) + rng.normal() * 0.03;
                // A leg's bond at the world's price of its yield that day.
                const WorldBond* w = legs ? FWorld->Find(FBonds[k].code) : nullptr;
                // Zero for a table without bonds, where no number is drawn for it either. The
                // price below is taken at this yield, so the price and yield of a row agree.
                const double legYield = w ? w->MarketYield(dayNumberOf(day)) + 0.01 * rng.normal() : 0;
                const double price = w ? w->CleanPrice(dayNumberOf(day), legYield) : 0;
                // The row's day of rates: the high and low hold the open and
                // the last, the weighted rate lies between them.
                const double open = rate + 0.02 * rng.normal(), last = rate + 0.02 * rng.normal();
                // The margin is added outside the larger of the two: with an open of 1.60 and a
                // last of 1.63 the high is at least 1.63, and the low below at most 1.60.
                const double high = std::max(open, last) + 0.01 * std::fabs(rng.normal());
                const double low = std::min(open, last) - 0.01 * std::fabs(rng.normal());
                const double avg = low + (high - low) * rng.unit();
                const double prev = tenorRate(key, FSeed) + 0.03 * rng.normal();
                const double prevAvg = prev + 0.005 * rng.normal();
                // Drawn before the cells, so the column order of a report does not change them and
                // the row's high, low and last fit together. A "rate" cell draws afresh, so
                // repeated rate columns differ a little.
                const std::map<std::string, double> dayRates = {{"open", open},      {"high", high}, {"low", low},
                                                                {"last", last},      {"avg", avg},   {"prev", prev},
                                                                {"prevAvg", prevAvg}};
                std::vector<std::string> cells;
                for (const std::string& kind : AKinds) {
                    // Kinds found in dayRates need no branch of their own. Times step by 17
                    // minutes from 09:00, so row 1 is 09:17 and row 2 is 09:34. A yield without a
                    // bond is derived from the rate as 2.4 + rate / 2. The last branch writes the
                    // note and would also take an unknown kind.
                    if (kind == "code")
                        cells.push_back(utf8ToCp936(tenor));
                    else if (kind == "bond")
                        cells.push_back(utf8ToCp936(plain));
                    else if (kind == "bname")
                        cells.push_back(utf8ToCp936(legs ? FBonds[k].name : key));
                    else if (kind == "date")
                        cells.push_back(pelmo::raw(dayNumberOf(day)));
                    else if (kind == "time")
                        cells.push_back(clockText(9 * 3600 + 60 * (n * 17 % 480)));
                    else if (const auto r = dayRates.find(kind); r != dayRates.end())
                        cells.push_back(pelmo::raw(round4(r->second)));
                    else if (kind == "rate")
                        cells.push_back(pelmo::raw(round4(rate + rng.normal() * 0.02)));
                    else if (kind == "vol")
                        cells.push_back(pelmo::raw(100.0 * static_cast<double>(rng.between(10, 900))));
                    else if (kind == "price")
                        cells.push_back(pelmo::raw(round4(price)));
                    else if (kind == "yield")
                        cells.push_back(pelmo::raw(round4(w ? legYield : 2.4 + rate / 2)));
                    else if (kind == "chg")
                        cells.push_back(pelmo::raw(round4(rng.normal() * 0.3)));
                    else if (kind == "remain")
                        cells.push_back(pelmo::raw(round4(w ? w->Years(dayNumberOf(day)) : 0)));
                    else if (kind == "speed")
                        cells.push_back(rng.between(0, 1) ? "T+0" : "T+1");
                    else
                        cells.push_back(utf8ToCp936(rng.between(0, 3) ? "" : "可议价"));
                }
                r.rows.push_back(std::move(cells));
            }
        }
        return answerOf(r);
    }

    // Whether a broker's bond passes the request's filters: its kind, its
    // coupon type, its remaining term's bucket (other than "全部") and the
    // code it begins with.
    bool brokerKeeps(const BondCommand& C, const Security& ABond, const std::string& APlain) const {
        const WorldBond* w = FWorld->Find(ABond.code);
        // The code is a beginning, not a whole code, and an empty one lets every bond pass, as any
        // text begins with it.
        if (const auto it = C.params.find("zelmCode"); it != C.params.end() && APlain.rfind(it->second, 0) != 0)
            return false;
        // Without a world bond there is nothing to hold the other filters against, so the bond is
        // kept.
        if (!w)
            return true;
        const int today = dayNumberOf(std::chrono::floor<std::chrono::days>(serverNow()));
        // The coupon type is compared by the world's own name, whereas platform() compares the
        // names platformCoupon gives. The remaining term is compared as a bucket worked out for
        // today, so a bond moves to another bucket as time passes.
        return accepts(acceptedValues(C, "bondType"), w->kind) &&
               accepts(acceptedValues(C, "couponType"), w->couponType) &&
               accepts(acceptedValues(C, "remainYear"), BondWorldTermBucket(w->Years(today)));
    }
    // A broker's bond today: its remaining years, its market yield, and the
    // world's clean price of a yield.
    struct BrokerFigures {
        // Not owned; it stays valid while the MoneyMarket object holds its world.
        const WorldBond* w;
        int day;
        double years, yield;
        double price(double AYield) const { return w->CleanPrice(day, AYield); }
    };
    // The bond must be one the world knows, since its years and yield are read at once. The bonds
    // of FBonds are.
    BrokerFigures brokerFigures(const Security& ABond) const {
        const int today = dayNumberOf(std::chrono::floor<std::chrono::days>(serverNow()));
        const WorldBond* w = FWorld->Find(ABond.code);
        return {w, today, w->Years(today), w->MarketYield(today)};
    }

    // The broker's quotes: a bond's buy and sell side; a side without a
    // yield quotes "-1.0000" (the grid reads it as "Bid" or "Offer").
    std::string brokerQuotes(const BondCommand& C) const {
        // The buy side runs speed, volume, price, yield, and the sell side mirrors it from yield
        // to speed. The cells below are written by position and must follow this list.
        const std::vector<std::string> kinds = {"bond",  "bname", "remain", "speed", "vol",   "price",
                                                "yield", "yield", "price",  "vol",   "speed", "note"};
        Report r;
        for (std::size_t i = 0; i < kinds.size(); ++i)
            r.columns.push_back({"c" + std::to_string(i), kindType(kinds[i])});
        r.rows.push_back(bandTimeRow(
            r.columns,
            "报价时间：" + clockText(static_cast<int>(
                               (serverNow() - std::chrono::floor<std::chrono::days>(serverNow())).count()))));
        // Counts the bonds kept, so a filter moves the missing yields to other bonds. Rows 1, 6
        // and 11 have no buy yield, rows 3, 10 and 17 no sell yield; the prices are sent all the
        // same.
        int row = 0;
        for (const Security& b : FBonds) {
            const std::string plain = b.code.substr(0, b.code.find('.'));
            if (!brokerKeeps(C, b, plain))
                continue;
            // Neither request nor day is in the seed: a bond's speeds, volumes and note stay the
            // same from call to call, while its prices and yields follow the world's yield of the
            // day.
            Rng rng(mix(FSeed, b.code + "broker"));
            const BrokerFigures f = brokerFigures(b);
            // A buyer asks for the higher yield and so bids the lower price: a market yield of
            // 2.50 gives a bid of 2.52 and an offer of 2.48.
            const double bid = f.yield + 0.02, offer = f.yield - 0.02;
            std::vector<std::string> cells = {
                utf8ToCp936(plain), utf8ToCp936(b.name), pelmo::raw(round4(f.years)), rng.between(0, 1) ? "T+0" : "T+1",
                pelmo::raw(1000.0 * static_cast<double>(rng.between(1, 20))), pelmo::raw(round4(f.price(bid))),
                // Every fifth bond has no buy yield, every seventh no sell yield.
                pelmo::raw(row % 5 == 1 ? -1.0 : round4(bid)), pelmo::raw(row % 7 == 3 ? -1.0 : round4(offer)),
                pelmo::raw(round4(f.price(offer))), pelmo::raw(1000.0 * static_cast<double>(rng.between(1, 20))),
                rng.between(0, 1) ? "T+0" : "T+1", utf8ToCp936(rng.between(0, 3) ? "" : "可议价")};
            r.rows.push_back(std::move(cells));
            ++row;
        }
        return answerOf(r);
    }

    // The second broker's quotes, named columns; the first row's code is
    // the table's caption. A code parameter keeps the bonds it begins.
    BondService::Report sitico(const BondCommand& C) const {
        // The cells below follow these columns by position. The names also go back beside the
        // answer, which the first broker's table does without.
        const std::vector<pelmo::Column> columns = {
            {"code", pelmo::String},      {"name", pelmo::String},     {"remainYear", pelmo::Double},
            {"bidVolume", pelmo::Double}, {"bidPrice", pelmo::Double}, {"bidYield", pelmo::Double},
            {"askYield", pelmo::Double},  {"askPrice", pelmo::Double}, {"askVolume", pelmo::Double},
            {"quoteTime", pelmo::String}, {"note", pelmo::String}};
        Report r{columns, {}};
        const auto now = serverNow();
        const std::chrono::sys_days today = std::chrono::floor<std::chrono::days>(now);
        r.rows.push_back(bandTimeRow(
            columns, "国利货币现券报价 " + ymdText(today) + " " + clockText(static_cast<int>((now - today).count()))));
        for (const Security& b : FBonds) {
            const std::string plain = b.code.substr(0, b.code.find('.'));
            if (!brokerKeeps(C, b, plain))
                continue;
            Rng rng(mix(FSeed, b.code + "sitico"));
            const BrokerFigures f = brokerFigures(b);
            // The sides lie 0.015 around a yield drawn near the market's, so the two brokers do
            // not quote a bond alike. The normal draw comes before the volumes, and another draw
            // put ahead of it would change them all.
            const double yield = f.yield + 0.01 * rng.normal(), bid = yield + 0.015, offer = yield - 0.015;
            r.rows.push_back({utf8ToCp936(plain), utf8ToCp936(b.name), pelmo::raw(round4(f.years)),
                              pelmo::raw(1000.0 * static_cast<double>(rng.between(1, 30))),
                              pelmo::raw(round4(f.price(bid))), pelmo::raw(round4(bid)), pelmo::raw(round4(offer)),
                              pelmo::raw(round4(f.price(offer))),
                              pelmo::raw(1000.0 * static_cast<double>(rng.between(1, 30))),
                              clockText(static_cast<int>(9 * 3600 + rng.between(0, 7 * 3600))),
                              utf8ToCp936(rng.between(0, 3) ? "" : "可议价")});
        }
        std::vector<std::string> names;
        for (const pelmo::Column& c : columns)
            names.push_back(c.name);
        return {names, answerOf(r)};
    }

    // The swap reports: 14 parties quoting terms "1M" to "10Y" on three
    // reference rates (fixed against floating) and two pairs (floating
    // against floating), today's market and the histories; the third party
    // quotes no bids. Rows are named columns.
    BondService::Report swaps(const BondCommand& C) const {
        static const char* const kParties[] = {"工商银行", "建设银行", "农业银行", "中国银行", "交通银行",
                                               "招商银行", "兴业银行", "中信证券", "国泰君安", "浦发银行",
                                               "民生银行", "光大银行", "平安银行", "华夏银行"};
        static const std::pair<const char*, double> kTerms[] = {
            {"1M", 1.0 / 12}, {"3M", 0.25}, {"6M", 0.5}, {"9M", 0.75}, {"1Y", 1.0},
            {"2Y", 2.0},      {"3Y", 3.0},  {"5Y", 5.0}, {"7Y", 7.0},  {"10Y", 10.0}};
        static const std::pair<const char*, double> kRates[] = {{"FR007", 2.05}, {"Shibor3M", 2.35}, {"ShiborON", 1.6}};
        static const char* const kPairs[][2] = {{"FR007", "Shibor3M"}, {"Shibor3M", "ShiborON"}};
        const std::string& n = C.name;
        // The report's name decides the shape of the table. "RTPrice" and "HisQuote" mark the
        // market's figures, so SwapHisQuoteFix is a market history, while SwapHisPriceFix is a
        // history of what the parties quoted.
        const bool floating = n.find("FL2FL") != std::string::npos || n.find("Float") != std::string::npos;
        const bool market = n.find("RTPrice") != std::string::npos || n.find("HisQuote") != std::string::npos;
        const bool history = n.find("His") != std::string::npos;
        std::vector<std::string> fields = {"date"};
        // This answer is no table of quotes: its columns are lists set side by side, of terms,
        // rates, pairs and parties, and it uses neither dates nor filters. It must be handled
        // before the "His" in its name counts as a history.
        if (n == "SwapHisCbb") {
            fields = {"fixQuoteTerm",    "fixQuoteRate",    "fixQuoteBidPart",   "floatQuoteTerm",
                      "floatQuoteRate1", "floatQuoteRate2", "floatQuoteBidPart", "fixMarketTerm",
                      "fiaMarketRate",   "floatMarketTerm", "floatMarketRate1",  "floatMarketRate2"};
            Report r;
            for (const std::string& f : fields)
                r.columns.push_back({f, pelmo::String});
            for (std::size_t i = 0; i < 14; ++i) {
                // Lists shorter than the 14 rows are filled up with empty texts. The count must be
                // that of the list: 10 terms, 3 rates or 2 pairs.
                auto at = [&](auto& AList, std::size_t ACount) -> std::string {
                    return i < ACount ? utf8ToCp936(AList) : std::string();
                };
                // The index is tested here too, because the array would be read before at() could
                // look at the count.
                const char* term = i < 10 ? kTerms[i].first : "";
                const char* rate = i < 3 ? kRates[i].first : "";
                const char* r1 = i < 2 ? kPairs[i][0] : "";
                const char* r2 = i < 2 ? kPairs[i][1] : "";
                r.rows.push_back({at(term, 10), at(rate, 3), utf8ToCp936(kParties[i]), at(term, 10), at(r1, 2),
                                  at(r2, 2), utf8ToCp936(kParties[i]), at(term, 10), at(rate, 3), at(term, 10),
                                  at(r1, 2), at(r2, 2)});
            }
            return {fields, answerOf(r)};
        }
        // Market rows have no party, so the column is left out and the party filter is not applied
        // to them.
        if (!market)
            fields.push_back("bidPart");
        if (floating) {
            fields.push_back("referenceRate1");
            fields.push_back("referenceRate2");
        } else
            fields.push_back("referenceRate");
        fields.push_back("term");
        // Today's fixed quotes carry the term a second time as a number of years: "1M" with
        // 0.0833.
        if (!market && !floating && !history)
            fields.push_back("doubleTerm");
        // A past day of the market has its close, average and volume; the running day has latest,
        // open, high and low instead of the close. Quotes have the two sides and a time.
        if (market)
            for (const char* f : history ? std::vector<const char*>{"close", "avg", "volume"}
                                         : std::vector<const char*>{"latest", "open", "high", "low", "avg", "volume"})
                fields.push_back(f);
        else {
            fields.push_back("Bid");
            fields.push_back("Ask");
            fields.push_back("quoteTime");
        }
        Report r;
        // Types go by name, and the beginning "reference" covers the single rate as well as both
        // rates of a pair. The date is a text column here, not a day number.
        for (const std::string& f : fields)
            r.columns.push_back(
                {f, f == "date" || f == "bidPart" || f.rfind("reference", 0) == 0 || f == "term" || f == "quoteTime"
                        ? pelmo::String
                        : pelmo::Double});
        const std::chrono::sys_days today = std::chrono::floor<std::chrono::days>(serverNow());
        // A history's days come from its range; without one, the last three.
        std::vector<std::chrono::sys_days> dates;
        // One end of the range is enough to use historyDays, which drops weekends and by default
        // ends yesterday. Without a range the three days begin with today and may include a
        // weekend.
        if (history && (C.params.count("beginDate") || C.params.count("endDate")))
            dates = historyDays(C, "beginDate", "endDate", 3);
        else
            for (int day = 0; day < (history ? 3 : 1); ++day)
                dates.push_back(today - std::chrono::days(day));
        // The filters other than "全部" keep their rows.
        const std::vector<std::string> bidParts = acceptedValues(C, "bidPart"), terms = acceptedValues(C, "term"),
                                       fixed = acceptedValues(C, "referenceRate"),
                                       first = acceptedValues(C, "referenceRate1"),
                                       second = acceptedValues(C, "referenceRate2");
        // The market counts as a single party with all terms. Real parties leave gaps where (p +
        // t) % 4 is 3: the first party has no 9M and 5Y, the second no 6M and 3Y.
        const std::size_t parties = market ? 1 : 14;
        const std::size_t rates = floating ? 2 : 3;
        for (const std::chrono::sys_days date : dates)
            for (std::size_t rt = 0; rt < rates; ++rt)
                for (std::size_t p = 0; p < parties; ++p)
                    for (std::size_t t = 0; t < 10; ++t) {
                        // Each party quotes most terms, not all.
                        if (!market && (p + t) % 4 == 3)
                            continue;
                        // A floating row needs both rates of its pair accepted, a fixed row its
                        // one rate.
                        if (!accepts(terms, kTerms[t].first) || (!market && !accepts(bidParts, kParties[p])) ||
                            (floating ? !accepts(first, kPairs[rt][0]) || !accepts(second, kPairs[rt][1])
                                      : !accepts(fixed, kRates[rt].first)))
                            continue;
                        const int day = static_cast<int>((today - date).count());
                        // The seed takes the row's age in days and not its date, so a quote one
                        // day old is drawn alike today and tomorrow. Filters do not enter it: a
                        // row that stays keeps its figures.
                        Rng rng(mix(FSeed, n + std::to_string(day * 1000 + int(rt * 100 + p * 10 + t))));
                        // Rates rise with the logarithm of the term: for FR007 one month adds
                        // 0.006 and ten years add 0.08 * ln 11, about 0.19, which gives 2.24. A
                        // floating pair starts from 0.1 in place of a rate.
                        const double base = (floating ? 0.1 : kRates[rt].second) + 0.08 * std::log1p(kTerms[t].second);
                        std::vector<std::string> cells;
                        // Cells follow the order of the fields and draw in that order. A bid is
                        // set below the base and an ask above it, so the two do not cross. The
                        // missing bid of the third party takes no draw.
                        for (const std::string& f : fields) {
                            if (f == "date")
                                cells.push_back(ymdText(date));
                            else if (f == "bidPart")
                                cells.push_back(utf8ToCp936(kParties[p]));
                            else if (f == "referenceRate")
                                cells.push_back(kRates[rt].first);
                            else if (f == "referenceRate1")
                                cells.push_back(kPairs[rt][0]);
                            else if (f == "referenceRate2")
                                cells.push_back(kPairs[rt][1]);
                            else if (f == "term")
                                cells.push_back(kTerms[t].first);
                            else if (f == "doubleTerm")
                                cells.push_back(pelmo::raw(round4(kTerms[t].second)));
                            else if (f == "quoteTime")
                                cells.push_back(clockText(static_cast<int>(9 * 3600 + rng.between(0, 6 * 3600))));
                            else if (f == "Bid")
                                cells.push_back(pelmo::raw(p == 2 ? kNull : round4(base - 0.01 - rng.unit() * 0.03)));
                            else if (f == "Ask")
                                cells.push_back(pelmo::raw(round4(base + 0.01 + rng.unit() * 0.03)));
                            else if (f == "volume")
                                cells.push_back(pelmo::raw(round4(rng.unit() * 50)));
                            else
                                cells.push_back(pelmo::raw(round4(base + rng.normal() * 0.02)));
                        }
                        r.rows.push_back(std::move(cells));
                    }
        return {fields, answerOf(r)};
    }

private:
    static pelmo::Type platformType(const std::string& AField) {
        // A name not listed here is a number. platform() also relies on the list for its times: a
        // text field without a branch of its own gets a clock time.
        static const char* const kTexts[] = {"zelmCode",   "bondName", "buyCompany", "sellCompany",    "bondType",
                                             "couponType", "buyTime",  "sellTime",   "latestDealTime", "dealTime",
                                             "date",       "Date",     "dateText",   "DateText"};
        for (const char* t : kTexts)
            if (AField == t)
                return pelmo::String;
        return pelmo::Double;
    }

    static std::string ymdText(std::chrono::sys_days ADay) {
        const std::chrono::year_month_day d(ADay);
        char text[16];
        // Digits and dashes only, so the text needs no conversion to CP936. It dates the captions
        // and the swap rows.
        std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(d.year()), unsigned(d.month()), unsigned(d.day()));
        return text;
    }

    std::uint64_t FSeed;
    std::shared_ptr<const BondWorld> FWorld;
    // Interbank bonds, used for the legs, the forwards and both brokers.
    std::vector<Security> FBonds;
    // Exchange bonds, used by platform() alone.
    std::vector<Security> FExchange;
};

}  // namespace bond_quote_reports

using namespace bond_quote_reports;

// The f names tie the grids to the reports: those of the columns are fields cell() knows, those of
// the bands are request keys in kQuoteBands. A name changed here must be changed there too. The
// text is UTF-8, and the GetGridInfo handler converts it.
std::string BondQuoteGridFragment() {
    // The quote grids' columns: the first band names the bond; the user
    // picks among the rest ("更多指标").
    const std::string quote =
        "<band n=\"债券信息\" en=\"Bond\" f=\"base\">"
        "<col n=\"代码\" en=\"Code\" f=\"code\" v=\"1\"/><col n=\"简称\" en=\"Name\" f=\"name\" v=\"1\"/>"
        "<col n=\"剩余年限\" en=\"Remaining\" f=\"remainYear\" v=\"1\"/></band>"
        "<band n=\"买入\" en=\"Bid\" f=\"bid\">"
        "<col n=\"报价方\" en=\"Bidder\" f=\"bidPart\" v=\"1\"/><col n=\"面额(万元)\" en=\"Volume\" f=\"bidVolume\" "
        "v=\"1\"/>"
        "<col n=\"净价\" en=\"Price\" f=\"bidPrice\" v=\"1\"/><col n=\"收益率(%)\" en=\"Yield\" f=\"bidYield\" "
        "v=\"1\"/>"
        "</band>"
        "<band n=\"卖出\" en=\"Ask\" f=\"ask\">"
        "<col n=\"收益率(%)\" en=\"Yield\" f=\"askYield\" v=\"1\"/><col n=\"净价\" en=\"Price\" f=\"askPrice\" "
        "v=\"1\"/>"
        "<col n=\"面额(万元)\" en=\"Volume\" f=\"askVolume\" v=\"1\"/><col n=\"报价方\" en=\"Asker\" f=\"askPart\" "
        "v=\"1\"/>"
        "</band>"
        "<band n=\"最近成交\" en=\"Last Deal\" f=\"deal\">"
        "<col n=\"日期\" en=\"Date\" f=\"dealDate\" v=\"1\"/><col n=\"最新净价\" en=\"Price\" f=\"dealPrice\" v=\"1\"/>"
        "<col n=\"涨跌幅(%)\" en=\"Change\" f=\"change\" v=\"1\"/><col n=\"最新收益率\" en=\"Yield\" f=\"dealYield\" "
        "v=\"1\"/>"
        "</band>"
        "<band n=\"中债估值\" en=\"Valuation\" f=\"cb\">"
        "<col n=\"估值净价\" en=\"Valued Price\" f=\"cbPrice\" v=\"0\"/><col n=\"估值收益率\" en=\"Valued Yield\" "
        "f=\"cbYield\" v=\"0\"/><col n=\"久期\" en=\"Duration\" f=\"duration\" v=\"0\"/></band>";
    // The three grids share one set of columns, so a change to a band reaches all of them.
    return "<Grid n=\"BestQuoteMainGrid\">" + quote + "</Grid><Grid n=\"BilateralQuoteMainGrid\">" + quote +
           "</Grid><Grid n=\"HistoryQuoteMainGrid\">" + quote + "</Grid>";
}

std::string MarketRatePage(std::uint64_t ASeed) {
    // Made anew from the seed on each call, so the page shows the same rates every time for one
    // seed.
    Rng rng(mix(ASeed, "marketrate"));
    auto rate = [&](double ABase) { return testkit::fixedC(ABase + rng.normal() * 0.02, 4); };
    auto bp = [&] {
        char text[16];
        const double change = rng.normal() * 3.0;
        // A negative change brings its own minus sign, so just the plus is added: 1.5 becomes
        // +1.50.
        std::snprintf(text, sizeof text, "%s%s", change >= 0 ? "+" : "", testkit::fixedC(change, 2).c_str());
        return std::string(text);
    };
    std::string html =
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>基准利率速览</title>"
        "<style>body{font:12px sans-serif}table{border-collapse:collapse;margin:6px 0}"
        "td,th{border:1px solid #c8d8e8;padding:2px 8px}th{background:#ecf4fd}</style></head><body>"
        "<h3>银行间同业拆放利率</h3><table><tr><th>期限</th><th>利率(%)</th><th>涨跌(BP)</th></tr>";
    const struct {
        const char* term;
        double base;
    } shibor[] = {{"隔夜", 1.35},  {"1周", 1.62},   {"2周", 1.78},   {"1个月", 1.85},
                  {"3个月", 1.96}, {"6个月", 2.05}, {"9个月", 2.12}, {"1年", 2.18}};
    for (const auto& t : shibor)
        html += std::string("<tr><td>") + t.term + "</td><td>" + rate(t.base) + "</td><td>" + bp() + "</td></tr>";
    html += "</table><h3>回购定盘利率</h3><table><tr><th>品种</th><th>代码</th><th>利率(%)</th><th>涨跌(BP)</th></tr>";
    const struct {
        const char* name;
        const char* code;
        double base;
    } repos[] = {{"GC001", "204001.SH", 1.52},
                 {"GC007", "204007.SH", 1.75},
                 {"GC014", "204014.SH", 1.83},
                 {"R-001", "131810.SZ", 1.49}};
    // The quote marks around the code are written as %22, since a plain one would end the href
    // attribute.
    for (const auto& r : repos)
        html += std::string("<tr><td><a href=\"!KLINE(%22") + r.code + "%22)\">" + r.name + "</a></td><td>" + r.code +
                "</td><td>" + rate(r.base) + "</td><td>" + bp() + "</td></tr>";
    html += "</table><h3>存贷款基准利率</h3><table><tr><th>项目</th><th>年利率(%)</th></tr>";
    // These rates are fixed texts: they take no draw and do not depend on the seed.
    const struct {
        const char* item;
        const char* value;
    } fixed[] = {{"活期存款", "0.35"},   {"一年期定期存款", "1.50"}, {"三年期定期存款", "2.75"},
                 {"一年期贷款", "4.35"}, {"一至五年贷款", "4.75"},   {"五年以上贷款", "4.90"}};
    for (const auto& f : fixed)
        html += std::string("<tr><td>") + f.item + "</td><td>" + f.value + "</td></tr>";
    html += "</table><p><a href=\"MarketRateHistory.aspx\">历史利率</a></p></body></html>";
    return html;
}

void AddMoneyMarketReports(BondService& AService, const std::vector<Security>& AUniverse, std::uint64_t ASeed) {
    // The handlers hold copies of this pointer, so the object lives as long as one of them does,
    // long after this function has returned.
    auto mm = std::make_shared<MoneyMarket>(AUniverse, ASeed, AService.world());
    using R = BondService::Report;
    // tenorRate finds the term inside these names, as "007" in "R007". A tenor with a term its
    // table lacks would get the general base rate.
    const std::vector<std::string> repos = {"R001", "R007", "R014", "R021", "R1M", "R2M", "R3M", "R6M", "R9M", "R1Y"};
    const std::vector<std::string> outright = {"OR001", "OR007", "OR014", "OR021", "OR1M", "OR2M", "OR3M"};
    const std::vector<std::string> lending = {"IBO001", "IBO007", "IBO014", "IBO021", "IBO1M", "IBO2M",
                                              "IBO3M",  "IBO4M",  "IBO6M",  "IBO9M",  "IBO1Y"};
    const std::vector<std::string> forwards = {"BFd0007", "BFd0014", "BFd0021", "BFd1M", "BFd2M",
                                               "BFd3M",   "BFd4M",   "BFd6M",   "BFd9M", "BFd1Y"};
    using K = std::vector<std::string>;
    // Today's rows: open, high, low, latest, volume, weighted, previous close and weighted.
    const K today = {"code", "open", "high", "low", "last", "vol", "avg", "prev", "prevAvg"};
    const K ticks = {"code", "time", "open", "high", "low", "last", "vol", "avg", "prev", "prevAvg"};
    const K month = {"code", "date", "open", "high", "low", "last", "vol", "avg", "prev", "prevAvg"};
    const K hisTicks = {"code", "date", "time", "rate", "vol", "rate", "rate", "rate"};
    // Type 1 fills the figures with yields, any other type with prices, and type 2 asks for the
    // wider table. Today's type 1 has bond and name, then four yields, the volume and four more
    // yields. In a tick history the volume is the second of six figures, or of ten for type 2.
    auto legs = [](bool ADate, bool ATime, int AType, bool AHistoryTicks) {
        K k = {"bond", "bname"};
        if (ADate)
            k.push_back("date");
        if (ATime)
            k.push_back("time");
        const std::size_t n = AHistoryTicks ? (AType == 2 ? 10 : 6) : (AType == 2 ? 16 : 9);
        for (std::size_t i = 0; i < n; ++i)
            k.push_back(i == (AHistoryTicks ? 1 : 4) ? "vol" : AType == 1 ? "yield" : "price");
        return k;
    };
    // A missing type, or one that does not begin with a number, counts as 0, which gives the
    // narrow table of prices.
    auto typeOfCommand = [](const BondCommand& C) {
        const auto it = C.params.find("type");
        return it == C.params.end() ? 0 : std::atoi(it->second.c_str());
    };
    // Wraps a function that returns the encoded answer into a handler whose report has no column
    // names. AMake is copied into the handler, which outlives this lambda.
    auto add = [&](const char* AName, std::function<std::string(const BondCommand&)> AMake) {
        AService.addReport(AName, [AMake](const BondCommand& C) -> std::optional<R> { return R{{}, AMake(C)}; });
    };
    auto fixed = [&](const char* AName, K AKinds, std::vector<std::string> ATenors, int ARows, bool ABand, int ADays) {
        // The lists are captured by value, because the handler runs after the arguments are gone.
        add(AName, [mm, AKinds, ATenors, ARows, ABand, ADays](const BondCommand& C) {
            return mm->table(C, AKinds, ATenors, ARows, ABand, ADays);
        });
    };
    // In each of the three families today's tables have a caption row and no days back, while the
    // histories have no caption and spread their rows: 20 rows over 30 days fall on 20 days in a
    // row, 10 over 7 start again at today.
    fixed("RepoTodayTrade", today, repos, 1, true, 0);
    fixed("RepoHQDetailReport2", ticks, repos, 6, true, 0);
    fixed("B1.BQ.RepoHistoryTrade", month, repos, 20, false, 30);
    fixed("B1.BQ.RepoDetailHistory2", hisTicks, repos, 10, false, 7);
    fixed("BORepoDeal", today, outright, 1, true, 0);
    fixed("BoRepoDealHQDetailReport2", ticks, outright, 5, true, 0);
    fixed("B1.BQ.BORepoHistoryTrade", month, outright, 20, false, 30);
    fixed("B1.BQ.BoDealDetailHistory2", hisTicks, outright, 8, false, 7);
    fixed("IBOTodayTrade", today, lending, 1, true, 0);
    fixed("IBOTodayTradeDetail2", ticks, lending, 5, true, 0);
    fixed("B1.BQ.IBOHistoryTrade", month, lending, 20, false, 30);
    fixed("B1.BQ.IBODetailHistory2", hisTicks, lending, 8, false, 7);
    // No tenors are passed, so a bond's own code takes the tenor's place in the filter, and a
    // request can name a bond but not a term.
    for (const char* name : {"BORepoFirst", "BORepoMaturity"})
        add(name, [mm, legs, typeOfCommand](const BondCommand& C) {
            return mm->table(C, legs(false, false, typeOfCommand(C), false), {}, 1, true, 0);
        });
    // Three rows a bond, all of today, with times of 09:00, 09:17 and 09:34.
    for (const char* name : {"BORepoFirstDetail2", "BORepoMaturityDetail2"})
        add(name, [mm, legs, typeOfCommand](const BondCommand& C) {
            return mm->table(C, legs(false, true, typeOfCommand(C), false), {}, 3, true, 0);
        });
    // The three rows of a bond are dated today, yesterday and the day before.
    for (const char* name : {"B1.BQ.BORepoFirstHistoryTrade", "B1.BQ.BORepoMaturityHistoryTrade"})
        add(name, [mm, legs, typeOfCommand](const BondCommand& C) {
            return mm->table(C, legs(true, false, typeOfCommand(C), false), {}, 3, false, 7);
        });
    for (const char* name : {"B1.BQ.BoFirstDetailHistory2", "B1.BQ.BoMaturityDetailHistory2"})
        add(name, [mm, legs, typeOfCommand](const BondCommand& C) {
            return mm->table(C, legs(true, true, typeOfCommand(C), true), {}, 2, false, 7);
        });
    // Forwards: a bond, its tenor, then the forward prices or yields.
    auto forward = [](bool ADate, int AType) {
        K k = {"bond", "bname"};
        if (ADate)
            k.push_back("date");
        k.push_back("code");
        // Eight figures, or 15 for type 2. The sixth is a change, the rest are prices or, for type
        // 1, yields.
        const std::size_t n = AType == 2 ? 15 : 8;
        for (std::size_t i = 0; i < n; ++i)
            k.push_back(i == 5 ? "chg" : AType == 1 ? "yield" : "price");
        return k;
    };
    // Here the tenors are passed as well as a "bond" column, so they are dealt out among the bonds
    // in turn, one to a bond, and shown in the code column.
    add("BondFuture", [mm, forward, typeOfCommand, forwards](const BondCommand& C) {
        return mm->table(C, forward(false, typeOfCommand(C)), forwards, 1, true, 0);
    });
    add("B1.BQ.BondFutureHistoryTrade", [mm, forward, typeOfCommand, forwards](const BondCommand& C) {
        return mm->table(C, forward(true, typeOfCommand(C)), forwards, 3, false, 7);
    });
    add("CashBondReport", [mm](const BondCommand& C) { return mm->brokerQuotes(C); });
    // The exchange platform: the columns its grids name (the quotes' command
    // lists them too).
    const std::vector<std::string> quote = {"zelmCode",
                                            "bondName",
                                            "Coupon",
                                            "remainYear",
                                            "buyCompany",
                                            "buyTime",
                                            "buyVolume",
                                            "buyNetPrice",
                                            "buyYtm",
                                            "buyDuration",
                                            "buyConvexity",
                                            "latestDealTime",
                                            "latestDealFaceAmount",
                                            "latestDealNet",
                                            "latestYtm",
                                            "netDiff",
                                            "ytmDiff",
                                            "sellDuration",
                                            "sellConvexity",
                                            "sellYtm",
                                            "sellNetPrice",
                                            "sellVolume",
                                            "sellTime",
                                            "sellCompany",
                                            "bondType",
                                            "couponType"};
    std::vector<std::string> hisQuote = {"date"};
    // The history takes the quote's columns without those of the latest deal, puts a date in front
    // and writes "coupon" in small letters; platform() knows both spellings.
    for (const std::string& f : quote)
        if (f.rfind("latest", 0) != 0)
            hisQuote.push_back(f == "Coupon" ? "coupon" : f);
    const std::vector<std::string> deal = {"zelmCode", "bondName",   "dealTime", "dealNet",
                                           "dealYtm",  "dealVolume", "bondType", "couponType"};
    // The date column has a capital letter here and a small one in hisQuote. Both are known to
    // platform() and platformType.
    std::vector<std::string> hisDeal = {"Date"};
    hisDeal.insert(hisDeal.end(), deal.begin(), deal.end());
    std::vector<std::string> market = {"zelmCode", "bondName", "remainYear"};
    // Makes 16 names from a part and a kind, from "openNet" to "changeYtm". fieldYield and
    // platform() read the meaning from these parts, so a new part needs a rule there or it shows
    // the plain yield or its price.
    for (const char* kind : {"Net", "Ytm"})
        for (const char* f : {"open", "high", "low", "close", "avg", "prevClose", "prevAvg", "change"})
            market.push_back(std::string(f) + kind);
    auto platform = [&](const char* AName, std::vector<std::string> AFields, bool ADateRow, bool AHistory) {
        AService.addReport(AName, [mm, AFields, ADateRow, AHistory](const BondCommand& C) -> std::optional<R> {
            return mm->platform(C, AFields, ADateRow, AHistory);
        });
    };
    // Today's tables start with the date row and have one row a bond. The histories have a date
    // column in its place and a row for each bond and day.
    platform("BQSHQuoteToday", quote, true, false);
    platform("BQSHHQ", market, true, false);
    platform("BQSHQuoteDeal", deal, true, false);
    platform("BQSHHisQuote", hisQuote, false, true);
    platform("BQSHHisDeal", hisDeal, false, true);
    // One handler serves all nine, and swaps() tells them apart by the command's name. A report
    // added here must carry the name parts that swaps() looks for.
    for (const char* name :
         {"SwapFix2FLDataGrid", "SwapFL2FLDataGrid", "SwapRTPriceFix", "SwapRTPriceFloat", "SwapHisPriceFix",
          "SwapHisPriceFloat", "SwapHisQuoteFix", "SwapHisQuoteFloat", "SwapHisCbb"})
        AService.addReport(name, [mm](const BondCommand& C) -> std::optional<R> { return mm->swaps(C); });
    // Registered directly and not through add, because this report returns its column names as
    // well.
    AService.addReport("SITICODataGrid", [mm](const BondCommand& C) -> std::optional<R> { return mm->sitico(C); });
}

void AddBondQuoteReports(BondService& AService, const std::vector<Security>& AUniverse, std::uint64_t ASeed) {
    // Built once, so the universe is filtered here and not on each request. The handlers share the
    // object and keep it alive.
    auto reports = std::make_shared<Reports>(AUniverse, ASeed, AService.world());
    AService.addRawAnswer("GetGridInfo",
                          [](const BondRequest&, const BondCommand&) { return utf8ToCp936(BondQuoteGridFragment()); });
    using R = BondService::Report;
    // The handler copies AMake, so it does not depend on this function's locals after the return.
    // The empty list means that the report gives no column names.
    auto add = [&](const char* AName, std::function<std::string(const BondCommand&)> AMake) {
        AService.addReport(AName, [AMake](const BondCommand& C) -> std::optional<R> { return R{{}, AMake(C)}; });
    };
    // The columns come from the bands in the request, so the same report can have other columns
    // from one request to the next.
    add("BestQuoteReport3", [reports](const BondCommand& C) {
        return reports->table(C, Reports::requestedFields(C, kQuoteBands), true, "报价时间：", 1);
    });
    add("DoubleQuote3",
        [reports](const BondCommand& C) { return reports->doubleQuotes(C, Reports::requestedFields(C, kQuoteBands)); });
    // Three rows a bond, dated today, yesterday and the day before.
    add("B1.BQ.BilateralBidHistoryTrade", [reports](const BondCommand& C) {
        return reports->table(C, Reports::requestedFields(C, kQuoteBands), false, "", 3, 7);
    });
    // The caption row is sent when the request has the zelmCode key, even with an empty value; the
    // lower-case key does not bring it.
    add("BestQuotedDetail", [reports](const BondCommand& C) {
        return reports->table(C, kQuoteDetail, C.params.count("zelmCode") != 0, "今日报价 ", 6);
    });
    // With 20 rows over 30 days a bond has one row a day, from today back to 19 days ago.
    add("B1.BQ.Recent1MonthDoubleQuote",
        [reports](const BondCommand& C) { return reports->table(C, kHisQuoteDetail, false, "", 20, 30); });
    // For this name the lower-case zelmcode is a whole code, as bonds() singles the report out.
    add("BondTodayHQ", [reports](const BondCommand& C) { return reports->table(C, kTodayHQ, true, "", 1); });
    add("BondHQDetailForBestAndDOuble2",
        [reports](const BondCommand& C) { return reports->table(C, kTodayDetail, true, "", 8); });
    add("B1.BQ.Recent1MonthBondHQ",
        [reports](const BondCommand& C) { return reports->table(C, kHisHQ, false, "", 20, 30); });
    // With 30 rows over 30 days a bond has one row a day, back to 29 days ago.
    add("B1.BQ.Recent1MonthBondHQHistoryDetail2",
        [reports](const BondCommand& C) { return reports->table(C, kHisDetail, false, "", 30, 30); });
    add("BondHQAll", [reports](const BondCommand& C) { return reports->table(C, kAllHQ, true, "成交时间：", 1); });
    add("BondHQdetailReport2",
        [reports](const BondCommand& C) { return reports->table(C, kAllDetail, true, "成交时间：", 4); });
    add("B1.BQ.BondHistoryTrade",
        [reports](const BondCommand& C) { return reports->table(C, kHistoryTrade, false, "", 5, 5); });
    // Ten rows over five days give each day two rows. They come as two rounds from today
    // backwards, so the two rows of a day are not next to each other.
    add("B1.BQ.BondAndRepoHistoryDetail2",
        [reports](const BondCommand& C) { return reports->table(C, kHistoryDeal, false, "", 10, 5); });
    add("B1.BQ.AllBidPart", [reports](const BondCommand&) { return reports->institutions(); });
    add("Hint", [reports](const BondCommand& C) { return reports->hint(C); });
    // Adds the money-market reports too, so a caller of this function needs no second call for
    // them.
    AddMoneyMarketReports(AService, AUniverse, ASeed);
}

}  // namespace testkit::standin
