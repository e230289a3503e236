#pragma once

#include "testkit/QuoteWire.h"
#include "testkit/ServerClock.h"
#include "testkit/standin/MarketStatistics.h"
#include "testkit/standin/ShortTermAlerts.h"
#include "testkit/standin/Universe.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace testkit {
struct QuoteFrame;
}

// The market behind the stand-in quote server: day bars since 2015 and the
// day's minutes for every security of the universe, a price that moves with
// a trade at every step, the day's latest trades, an order book of ten levels
// a side with the queues of its best levels for shares, the rankings of its
// sectors, and what each connection subscribed. It answers the client's
// requests (QuoteServer's responder) and makes the pushes of each step.
// Each security trades in the hours of its kind (see tradingPeriods).
// Dates and times are the servers' clock (UTC+8) of the moments it is given.
// Thread-safe: requests arrive on the connections' threads, ticks on another.
namespace testkit::standin {

// The time the market trades at, at `time` of day, for the trading periods
// of shares (09:30-11:30 and 13:00-15:00): before the opening it is 09:30,
// in the break 11:30 and after the close 15:00.
int32_t tradingTime(int32_t time);
// The same for any trading periods (hhmm, both ends included); 15:00 for none.
int32_t tradingTime(const std::vector<std::pair<int32_t, int32_t>>& periods, int32_t time);
// The time of day the market's clock starts at when the servers start at
// `time` and no time was asked for: `time` itself inside the shares'
// sessions, else 10:00:00, so that a run at any hour finds a trading day
// under way.
int32_t sessionClockStart(int32_t time);

class QuoteMarket {
public:
    using Clock = std::chrono::system_clock;

    QuoteMarket(std::vector<Security> universe, uint64_t seed, Clock::time_point now);
    ~QuoteMarket();

    // The frames that answer a request (nothing for what it does not serve).
    std::vector<std::string> answer(const QuoteFrame& frame);
    // A connection ended: its subscriptions go.
    void closed(size_t connection);
    // One step of trading at `now`: the next `count` securities (every one
    // when 0), taken in turn, trade once, and every connection gets one push
    // with the fields it subscribed of those that changed. A second of the
    // market is one step of every security.
    std::vector<std::pair<size_t, std::string>> tick(Clock::time_point now, size_t count = 0);
    size_t size() const;

    // What it holds of a code (empty when it does not know the code); prices
    // in hundredths.
    std::vector<quote::Bar> dayBars(const std::string& code) const;  // with today's last
    std::vector<quote::Bar> minutes(const std::string& code) const;
    int32_t today() const;
    // The members of a system sector, in sector order (empty for a name it
    // does not know).
    std::vector<std::string> sectorMembers(const std::string& name) const;

private:
    struct State;

    State* find(const std::string& code);
    const State* find(const std::string& code) const;
    std::vector<quote::FieldValue> values(const State& s, const std::vector<uint32_t>& ids) const;
    std::vector<std::string> subscribe(size_t connection, const QuoteFrame& frame);
    std::string history(const quote::HistoryRequest& r, uint32_t requestId) const;
    std::string table(const quote::HistoryRequest& r) const;
    std::string queues(const quote::HistoryRequest& r, uint32_t requestId) const;
    std::vector<size_t> members(const quote::SectorRequest& r) const;
    std::string rankList(const quote::SectorRequest& r, uint32_t requestId) const;
    std::string top8(const quote::SectorRequest& r, uint32_t requestId) const;
    // The strongest members of a sector over a time range of today.
    std::string rangedRankList(const quote::RangedRankRequest& r, uint32_t requestId) const;
    // The statistics' tables (see MarketStatistics.h); none for another
    // code or kind.
    std::optional<std::string> statisticsTable(const quote::HistoryRequest& r) const;
    Breadth breadthToday() const;
    const std::vector<Breadth>& breadthBefore() const;  // the days before today
    // A share that moved in this step raises an alert when its move over
    // five minutes newly reaches kAlertMove either way.
    void raiseAlert(State& s);
    double rankValue(const State& s, uint32_t id) const;
    void rollOver(const ServerClock& clock);
    void fillMinutes(State& s);
    void move(State& s, Clock::time_point now);

    mutable std::mutex mutex_;
    std::vector<State> states_;
    std::map<std::string, size_t> byCode_;
    std::map<std::string, std::vector<size_t>> sectors_;  // system sector name -> members
    // connection -> security -> subscribed field ids
    std::map<size_t, std::unordered_map<size_t, std::set<uint32_t>>> subscriptions_;
    size_t next_ = 0;                             // the security that trades first at the next partial step
    std::vector<int32_t> startDays_;              // the weekdays of the years before the start
    mutable std::vector<Breadth> breadthBefore_;  // worked out once a day
    mutable int32_t breadthBeforeDate_ = 0;
    std::vector<Alert> alerts_;         // the day's, oldest first (the latest kKeptAlerts)
    std::vector<Alert> pendingAlerts_;  // not pushed yet: the breadth security pushes them
    ServerClock clock_;
};

}  // namespace testkit::standin
