#include "testkit/standin/DataBroker.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <utility>

#include "core/format/ZrFormat.h"
#include "platform/text/Text.h"
#include "testkit/PelmoWire.h"
#include "testkit/ServerClock.h"
#include "testkit/standin/BankFinancingService.h"
#include "testkit/standin/CalculatorService.h"
#include "testkit/standin/FundCompareService.h"
#include "testkit/standin/InfoPage.h"
#include "testkit/standin/QuotationSequence.h"
#include "testkit/standin/SurveyReport.h"

namespace testkit::standin {

namespace pelmo = testkit::pelmo;
using pelmo::raw;

namespace {

std::string cp936(const std::string& AUtf8) { return platform::text::utf8ToCp936(AUtf8); }

constexpr const char* kEventTypes[] = {"资产收购", "吸收合并", "股权转让", "要约收购", "资产置换"};

// The day an index future of the month yyyymm expires: its third Friday.
int32_t futureExpiry(int32_t yyyymm) {
    using namespace std::chrono;
    const year_month_day first{year{yyyymm / 100}, month{static_cast<unsigned>(yyyymm % 100)}, day{1}};
    return dateOf(sys_days{year_month_weekday{first.year(), first.month(), Friday[3]}});
}

// The main contract of the CSI 300 index futures on `today` (yyyymmdd): the
// nearest "IFyymm.CFE" of the universe not yet expired, its code without
// the suffix and its expiry as the last day it stays the main one.
std::string mainContractReport(const std::vector<Security>& universe, int32_t today) {
    std::vector<std::pair<int32_t, std::string>> contracts;  // expiry, code
    for (const Security& s : universe) {
        const std::string& c = s.code;
        if (c.size() == 10 && c.rfind("IF", 0) == 0 && c.compare(6, 4, ".CFE") == 0 && c.substr(2, 2) != "00")
            contracts.emplace_back(futureExpiry(2000'00 + std::stoi(c.substr(2, 4))), c.substr(0, 6));
    }
    std::sort(contracts.begin(), contracts.end());
    for (const auto& [expiry, code] : contracts)
        if (expiry >= today)
            return pelmo::encodeTextReport({"STOCKCODE", "ENDDATE"}, {{code, std::to_string(expiry)}});
    return pelmo::encodeTextReport({"STOCKCODE", "ENDDATE"}, {});
}

// The shares the funds hold most of, one in 25 of the shares, the most held
// first: the funds among the top ten holders its information page lists,
// the largest first, their share of the total now and at the report before.
std::string strongHolderReport(const std::vector<Security>& shares, uint64_t seed, const DayBarsOf& bars,
                               int32_t today) {
    std::vector<std::pair<double, std::vector<std::string>>> held;  // holding, row
    for (std::size_t i = 0; i < shares.size(); i += 25) {
        const Security& s = shares[i];
        const ShareFacts facts = shareFactsOf(s, seed, bars ? bars(s.code) : std::vector<quote::Bar>{}, today);
        std::string hint, largest;
        double now = 0;
        for (const ShareFacts::Holder& h : facts.holders)
            if (h.name.find("基金管理有限公司") != std::string::npos) {
                if (largest.empty())
                    largest = h.name;
                hint += (hint.empty() ? "" : ";") + h.name + "," + core::format::FormatFixed(100 * h.share, 2);
                now += 100 * h.share;
            }
        if (largest.empty() || facts.periods.empty())
            continue;
        const double before = now * (0.7 + 0.6 * Rng(mix(seed, "holders" + s.code)).unit());
        held.push_back({now,
                        {cp936(s.code), cp936(largest), cp936(hint), core::format::FormatFixed(now, 2),
                         core::format::FormatFixed(before, 2), core::format::FormatFixed(now - before, 2),
                         std::to_string(facts.periods.front().date)}});
    }
    std::stable_sort(held.begin(), held.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::vector<std::string>> rows;
    for (auto& [now, row] : held)
        rows.push_back(std::move(row));
    return pelmo::encodeTextReport(
        {"STOCKCODE", "STRONGHOLDER", "HINT", "NOWHOLD", "LASTHOLD", "ADDRANGE", "UPDATEDATE"}, rows);
}

// The analysts' ratings: one in 20 shares, each with the latest report of
// an analyst ranked in the year's poll (most ranked, some not), a rating
// and its change, EPS forecasts and target-price ranges around the close
// (some ends left empty, as the service leaves them), drawn from the seed.
std::string celvisReport(const std::vector<Security>& shares, uint64_t seed, const DayBarsOf& bars, int32_t today) {
    static const char* const kOrganizations[] = {"华泰证券研究所", "中信证券研究部", "国泰君安证券",
                                                 "招商证券",       "海通证券研究所", "广发证券发展研究中心"};
    static const char* const kResearchers[] = {"王磊", "李静", "张伟", "刘洋", "陈晨", "杨帆", "赵敏", "周杰"};
    static const char* const kIndustries[] = {"银行", "非银金融", "医药生物", "电子", "食品饮料", "机械设备"};
    static const char* const kDirections[] = {"维持", "调高", "调低", "首次"};
    std::vector<std::vector<std::string>> rows;
    for (std::size_t i = 0; i < shares.size(); i += 20) {
        const Security& s = shares[i];
        const std::vector<quote::Bar> days = bars ? bars(s.code) : std::vector<quote::Bar>{};
        if (days.empty())
            continue;
        Rng r(mix(seed, "celvis" + s.code));
        const double close = double(days.back().close) / 100;
        const double eps = close / double(r.between(8, 40)), lastEps = eps * double(r.between(85, 115)) / 100;
        const double low = close * double(r.between(95, 130)) / 100, high = low * double(r.between(100, 125)) / 100;
        const double before = double(r.between(85, 110)) / 100;
        const bool noLow = r.between(0, 9) == 0, noLast = r.between(0, 6) == 0;
        const auto num = [](double v) { return core::format::FormatFixed(v, 2); };
        const int32_t reported = days[days.size() > 20 ? days.size() - 1 - r.between(0, 19) : 0].date;
        rows.push_back({cp936(s.code), "R" + std::to_string(reported) + s.code.substr(0, 6), std::to_string(reported),
                        cp936(kOrganizations[r.between(0, 5)]), cp936(kResearchers[r.between(0, 7)]),
                        cp936(kDirections[r.between(0, 3)]), std::to_string(today / 10000 - 1),
                        cp936(kIndustries[r.between(0, 5)]), std::to_string(r.between(1, 5)),
                        std::to_string(r.between(0, 9) < 2 ? 0 : r.between(1, 10)), std::to_string(r.between(1, 6)),
                        num(eps), noLast ? std::string() : num(lastEps), noLow ? std::string() : num(low), num(high),
                        noLast ? std::string() : num(low * before), noLast ? std::string() : num(high * before)});
    }
    return pelmo::encodeTextReport(
        {"STOCKCODE", "REPORTID", "NEWTIME", "ORGANIZATION", "RESEARCHER", "RATEDIRECTION", "YEAR", "INDUSTRY",
         "STANDARDRATING", "ORDEROFCAST", "ATTENTIONRATE", "LATESTEPS", "LASTEPS", "LOWESTTARGETPRICE",
         "HIGHESTTARGETPRICE", "LASTLOWESTTARGETPRICE", "LASTHIGHESTTARGETPRICE"},
        rows);
}

// A request's parameter "name=[value]" from its command text; empty when absent.
std::string commandParam(const std::string& command, const std::string& name) {
    const std::string key = " " + name + "=[";
    const std::size_t at = command.find(key);
    if (at == std::string::npos)
        return {};
    const std::size_t from = at + key.size(), to = command.find(']', from);
    return to == std::string::npos ? std::string() : command.substr(from, to - from);
}

// The sector rotation map's days: for every trading day after the start up
// to the end (yyyymmdd), each member's change that day less the market's
// (000001.SH), in percent; column 0 the date, then the members in the
// order asked. A member without a bar that day moved as the market did.
std::string sectorMapReport(const std::string& command, const DayBarsOf& bars) {
    const int32_t start = std::atoi(commandParam(command, "startDate").c_str());
    const int32_t end = std::atoi(commandParam(command, "endDate").c_str());
    std::vector<std::string> codes;
    for (const std::string& c : platform::text::splitDelimited(commandParam(command, "zelmCodes"), ',', '\0'))
        if (!c.empty())
            codes.push_back(c);
    if (!bars || codes.empty() || codes.size() > 500)
        return pelmo::encodeTextReport({"DATE"}, {});
    const auto changes = [&](const std::string& code) {
        std::map<int32_t, double> out;
        const std::vector<quote::Bar> days = bars(code);
        for (std::size_t k = 1; k < days.size(); ++k)
            if (days[k - 1].close > 0)
                out[days[k].date] = 100.0 * double(days[k].close - days[k - 1].close) / double(days[k - 1].close);
        return out;
    };
    const std::map<int32_t, double> market = changes("000001.SH");
    std::vector<std::map<int32_t, double>> members;
    for (const std::string& c : codes)
        members.push_back(changes(c));
    std::vector<std::string> columns{"DATE"};
    columns.insert(columns.end(), codes.begin(), codes.end());
    std::vector<std::vector<std::string>> rows;
    for (const auto& [date, move] : market) {
        if (date <= start || (end > 0 && date > end))
            continue;
        std::vector<std::string> row{std::to_string(date)};
        for (const std::map<int32_t, double>& m : members) {
            const auto it = m.find(date);
            row.push_back(core::format::FormatFixed(it == m.end() ? 0.0 : it->second - move, 3));
        }
        rows.push_back(std::move(row));
    }
    return pelmo::encodeTextReport(columns, rows);
}

}  // namespace

DataBroker::DataBroker(const std::vector<Security>& AUniverse, uint64_t ASeed, DayBarsOf ABars)
    : FUniverse(AUniverse), FSeed(ASeed), FBars(std::move(ABars)) {
    for (const Security& s : AUniverse)
        if (kindOf(s) == Kind::Share)
            FShares.push_back(s);
}

std::string DataBroker::maEvents() const {
    // One event for every 25th A share: 2 of 7 without an amount, 1 of 11
    // without a date, every column type the events page shows.
    const std::vector<pelmo::Column> columns = {
        {"ZELMCODE", pelmo::String},  {"STOCKNAME", pelmo::String},  {"NOTICEDATE", pelmo::Char8Date},
        {"EVENTTYPE", pelmo::String}, {"DEALAMOUNT", pelmo::Double}, {"DEALSHARES", pelmo::Int64},
        {"PROGRESS", pelmo::Byte},    {"FINISHED", pelmo::Bool},     {"DETAIL", pelmo::Memo},
        {"NOTICEURL", pelmo::String},
    };
    std::vector<std::vector<std::string>> rows;
    for (std::size_t i = 0; i < FShares.size(); i += 25) {
        const Security& s = FShares[i];
        Rng rng(mix(FSeed, "ma" + s.code));
        const int n = static_cast<int>(rows.size());
        const double amount =
            n % 7 == 3 || n % 7 == 5 ? std::numeric_limits<double>::max() : rng.between(500, 900000) / 100.0;
        const std::uint16_t day = n % 11 == 4 ? 65535 : static_cast<std::uint16_t>(46000 - rng.between(0, 700));
        const std::string type = kEventTypes[rng.between(0, 4)];
        rows.push_back({cp936(s.code), cp936(s.name), raw<std::uint16_t>(day), cp936(type), raw<double>(amount),
                        raw<std::int64_t>(rng.between(100, 50000000)), raw<std::uint8_t>(rng.between(0, 100)),
                        raw<std::uint8_t>(rng.between(0, 1)), cp936(s.name + "公告" + type + "事项，详见公告全文。"),
                        "https://example.com/notice/" + s.code.substr(0, 6) + ".html"});
    }
    return pelmo::encodeReport(3, columns, rows);
}

std::string DataBroker::ranking() const {
    // The columns of every other type, by position (version 2).
    const std::vector<pelmo::Column> columns = {
        {"", pelmo::String}, {"", pelmo::SmallInt}, {"", pelmo::Word},   {"", pelmo::Integer},
        {"", pelmo::DWord},  {"", pelmo::Float},    {"", pelmo::Custom}, {"", pelmo::MemoURL},
    };
    std::vector<std::vector<std::string>> rows;
    for (std::size_t i = 0; i < FShares.size() && rows.size() < 50; i += 50) {
        const Security& s = FShares[i];
        const int n = static_cast<int>(rows.size());
        rows.push_back({cp936(s.code), raw<std::int16_t>(n % 9 == 2 ? 32767 : n + 1),
                        raw<std::uint16_t>(n % 9 == 3 ? 65535 : 100 + n),
                        raw<std::int32_t>(n % 9 == 4 ? 2147483647 : n * 1000),
                        raw<std::uint32_t>(n % 9 == 5 ? 4294967295u : 3000000000u + n),
                        raw<float>(n % 9 == 6 ? 3.40282346638529e38f : 1.5f * n), cp936(s.name + ";" + s.code),
                        "URC_MEMO " + s.code});
    }
    return pelmo::encodeReport(2, columns, rows);
}

std::string DataBroker::report(const std::string& ACommand) const {
    if (ACommand == "URC_MAEVENTS")
        return maEvents();
    if (ACommand == "URC_RANKING")
        return ranking();
    if (ACommand == kWeeklySurveyCommand)
        return WeeklySurveyReport();
    if (ACommand == kMonthlySurveyCommand)
        return MonthlySurveyReport();
    if (ACommand == kMarketSurveyCommand)
        return MarketSurveyReport();
    if (ACommand.rfind("URC_MEMO ", 0) == 0)
        return pelmo::encodeReport(3, {{"MEMO", pelmo::Memo}},
                                   {{cp936(ACommand.substr(9) + " 的说明：本数据由模拟数据服务生成。")}});
    if (ACommand == "HQ_MAINCONTRACT")
        return mainContractReport(FUniverse, serverClockOf(std::chrono::system_clock::now()).date);
    if (ACommand == "HQ_CELVIS")
        return celvisReport(FShares, FSeed, FBars, serverClockOf(std::chrono::system_clock::now()).date);
    if (ACommand.rfind("HQ_SECTORMAP", 0) == 0)
        return sectorMapReport(ACommand, FBars);
    if (ACommand == "HQ_STRONGHOLDER")
        return strongHolderReport(FShares, FSeed, FBars, serverClockOf(std::chrono::system_clock::now()).date);
    if (ACommand.rfind("report name=Financing.", 0) == 0 || ACommand.rfind("report name=Fund.FundComparison.", 0) == 0)
        return bankFinancingReport(ACommand, FSeed);
    // The quotation-sequence export's size check and rows.
    if (std::string sequence = quotationSequenceReport(ACommand, FUniverse, FSeed, FBars); !sequence.empty())
        return sequence;
    return CalculatorReport(ACommand, FShares, FUniverse, FSeed, FBars);
}

HttpAnswer DataBroker::answer(const std::string& ABody) const {
    // The fund comparison's index values: a command without a length, ended by a zero byte.
    if (const std::string values = fundIndexReport(FUniverse, FSeed, ABody); !values.empty()) {
        {
            std::lock_guard lock(FLock);
            FAsked.push_back(platform::text::cp936ToUtf8(std::string(platform::text::untilNul(ABody))));
        }
        return httpAnswer(200, pelmo::reportAnswer(values), "application/octet-stream");
    }
    std::uint32_t n = 0;
    std::string command;
    if (ABody.size() >= 4) {
        std::memcpy(&n, ABody.data(), 4);
        if (n == ABody.size() - 4)
            command = platform::text::cp936ToUtf8(ABody.substr(4));
    }
    {
        std::lock_guard lock(FLock);
        FAsked.push_back(command);
    }
    const std::string body = report(command);
    if (body.empty())
        return httpAnswer(200, pelmo::errorAnswer(cp936("未知的命令: " + command)), "application/octet-stream");
    return httpAnswer(200, pelmo::reportAnswer(body), "application/octet-stream");
}

std::vector<std::string> DataBroker::asked() const {
    std::lock_guard lock(FLock);
    return FAsked;
}

}  // namespace testkit::standin
