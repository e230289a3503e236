#include "testkit/standin/QuoteMarket.h"

#include "platform/text/Text.h"
#include "testkit/QuoteServer.h"
#include "testkit/standin/CorporateActions.h"
#include "testkit/standin/IntradayFlows.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <mutex>
#include <optional>

namespace testkit::standin {

namespace q = testkit::quote;

int32_t tradingTime(const std::vector<std::pair<int32_t, int32_t>>& periods, int32_t time) {
    if (periods.empty())
        return 150000;
    if (time < periods.front().first * 100)
        return periods.front().first * 100;
    for (size_t i = 0; i < periods.size(); ++i) {
        if (time <= periods[i].second * 100)
            return i > 0 && time < periods[i].first * 100 ? periods[i - 1].second * 100 : time;
    }
    return periods.back().second * 100;
}

int32_t tradingTime(int32_t time) { return tradingTime(tradingPeriods(Kind::Share), time); }

int32_t sessionClockStart(int32_t time) {
    for (const auto& [from, to] : tradingPeriods(Kind::Share))
        if (time >= from * 100 && time < to * 100)
            return time;
    return 100000;
}

namespace {

// The minutes of a trading day by their start: every minute of each period,
// both ends included (242 for shares: 09:30 to 11:30, 13:00 to 15:00). Made
// from each kind's own periods, so that the trading time of any hour (never
// before the first period's start) has its minute.
const std::vector<int32_t>& sessionMinutes(Kind kind) {
    static std::mutex lock;
    static std::map<const void*, std::vector<int32_t>> byPeriods;  // nodes stay put
    const auto& periods = tradingPeriods(kind);
    std::lock_guard guard(lock);
    auto [it, made] = byPeriods.try_emplace(&periods);
    if (made)
        for (const auto& [from, to] : periods)
            for (int t = from / 100 * 60 + from % 100; t <= to / 100 * 60 + to % 100; ++t)
                it->second.push_back(t / 60 * 10000 + t % 60 * 100);
    return it->second;
}

int64_t scaledPrice(int64_t price, double factor) { return std::max<int64_t>(1, std::llround(price * factor)); }

// The factor a price kept in its kind's unit (see priceUnit) takes where a
// message states no unit of its own (quotes, pushes, the intraday and tick
// answers, rankings): the client reads such a price at its code's decimals
// (three for funds, B shares, warrants, bonds and Hong Kong shares, four for
// open-end funds and exchange rates).
int64_t priceFactor(const Security& s) {
    int64_t f = 1;
    for (int d = priceDecimals(s.code); d > priceUnit(kindOf(s)); --d)
        f *= 10;
    return f;
}

// The trades a security keeps for the tick answers: the day's latest (of a
// share more, for its level-2 pages).
constexpr size_t kKeptTrades = 1200, kKeptOtherTrades = 300;
// The short-term alerts the breadth security keeps for its history answer.
constexpr size_t kKeptAlerts = 300;
// The past trading days whose minutes come before today's in a minute-bar
// answer: a one-minute chart's longer averages (240 bars) need them.
constexpr size_t kPastMinuteDays = 2;
// The day bars go back to the first weekday of this date, so that weekly and
// monthly charts fill their panes and long averages have their warm-up; a
// futures contract's to a year before the start, about its life.
constexpr int32_t kHistoryStart = 20150101;

// How a kind trades: its daily limit either way, the deviation of a day's
// move, the price step (hundredths; 0: one) and whether its book has level-2
// queues and per-order trades.
struct Traits {
    double limit = 0.1;
    double deviation = 0.02;
    bool level2 = false;
    // How far its history strays from where it starts: the deviation its
    // years of days keep about the start (a fraction of the price).
    double keep = 0.25;
    // A band its price never leaves (kept prices; 0: none), as a pegged
    // currency's.
    int64_t floor = 0, ceiling = 0;
};

// An exchange rate's day: its deviation, how far its years stray, and a
// pegged pair's band (kept prices, four places). The rates start near the
// levels of their table.
Traits forexTraits(const std::string& ACode) {
    static const std::map<std::string, Traits> pairs = {
        {"USDCNY.FX", {0.05, 0.0015, false, 0.04}}, {"USDHKD.FX", {0.05, 0.0002, false, 0.004, 77500, 78500}},
        {"EURUSD.FX", {0.05, 0.004, false, 0.06}},  {"GBPUSD.FX", {0.05, 0.004, false, 0.07}},
        {"USDJPY.FX", {0.05, 0.005, false, 0.08}},  {"AUDUSD.FX", {0.05, 0.005, false, 0.07}},
        {"USDCAD.FX", {0.05, 0.003, false, 0.05}},  {"USDCHF.FX", {0.05, 0.004, false, 0.06}},
        {"USDX.FX", {0.05, 0.003, false, 0.05}},
    };
    const auto it = pairs.find(ACode);
    return it == pairs.end() ? Traits{0.05, 0.003, false, 0.05} : it->second;
}

Traits traitsOf(Kind kind, Board board) {
    switch (kind) {
        case Kind::Share:
            return {board == Board::Star || board == Board::ChiNext ? 0.2 : 0.1, 0.022, true};
        case Kind::Index:
        case Kind::HKIndex:
            return {0.06, 0.012, false};
        case Kind::BShare:
            return {0.1, 0.018, false};
        case Kind::Fund:
            return {0.1, 0.013, false};
        case Kind::OpenFund:
            return {0.1, 0.008, false};
        case Kind::Bond:
        case Kind::InterbankBond:
            return {0.1, 0.002, false};
        case Kind::Convertible:
            return {0.2, 0.015, false};
        case Kind::Repo:
        case Kind::InterbankRepo:
            return {0.9, 0.06, false};
        case Kind::Warrant:
            return {0.5, 0.05, false};
        case Kind::IndexFuture:
            return {0.1, 0.013, false};
        case Kind::CommodityFuture:
            return {0.07, 0.014, false};
        case Kind::HKShare:
            return {0.5, 0.02, false};
        case Kind::Forex:
            return {0.05, 0.004, false};
        default:
            return {};
    }
}

// A typical day's volume: shares from their float, others by kind.
int64_t dayVolumeOf(Kind kind, int64_t floatShares, Rng& r) {
    const auto turnover = [&](int64_t lo, int64_t hi) {  // in ten-thousandths of the float a day
        return std::max<int64_t>(100, floatShares / 10000 * r.between(lo, hi) / 100 * 100);
    };
    switch (kind) {
        case Kind::Share:
            return floatShares > 0 ? turnover(20, 600) : r.between(20'000, 800'000) * 100;
        case Kind::HKShare:
            return floatShares > 0 ? turnover(5, 100) : r.between(20'000, 800'000) * 100;
        case Kind::Index:
        case Kind::HKIndex:
            return r.between(2'000'000'000, 30'000'000'000);
        case Kind::BShare:
            return r.between(2'000, 50'000) * 100;
        case Kind::Fund:
        case Kind::Warrant:
            return r.between(10'000, 2'000'000) * 100;
        case Kind::Bond:
        case Kind::InterbankBond:
            return r.between(10'000, 1'000'000);
        case Kind::Convertible:
        case Kind::Repo:
        case Kind::InterbankRepo:
            return r.between(100'000, 10'000'000);
        case Kind::IndexFuture:
        case Kind::CommodityFuture:
            return r.between(10'000, 300'000);
        default:
            return 0;
    }
}

// A number drawn from a text and small numbers, the same every time.
uint64_t drawn(const std::string& code, int64_t a, int64_t b) {
    Rng r(mix(static_cast<uint64_t>(a) * 1000003u + static_cast<uint64_t>(b), code));
    return r.next();
}

// Bars that fall together under `key` become one.
template <class Key>
std::vector<q::Bar> merge(const std::vector<q::Bar>& bars, Key key) {
    std::vector<q::Bar> out;
    for (const q::Bar& b : bars) {
        if (!out.empty() && key(out.back()) == key(b)) {
            q::Bar& m = out.back();
            m.high = std::max(m.high, b.high);
            m.low = std::min(m.low, b.low);
            m.close = b.close;
            m.volume += b.volume;
            m.amount += b.amount;
            m.date = b.date;
            m.time = b.time;
        } else {
            out.push_back(b);
        }
    }
    return out;
}

// Groups of `n` minutes, each labelled by its last minute.
std::vector<q::Bar> minuteGroups(const std::vector<q::Bar>& minutes, size_t n) {
    n = std::max<size_t>(n, 1);
    std::vector<q::Bar> numbered = minutes;
    for (size_t i = 0; i < numbered.size(); ++i)
        numbered[i].time = static_cast<int32_t>(i / n);  // the group's number, until merged
    std::vector<q::Bar> out = merge(numbered, [](const q::Bar& b) { return b.time; });
    for (q::Bar& b : out)
        b.time = minutes[std::min(minutes.size(), (static_cast<size_t>(b.time) + 1) * n) - 1].time;
    return out;
}

// Keeps the bars from `start` to `end` (yyyymmdd; 0 leaves that side open).
void keepDates(std::vector<q::Bar>& bars, int32_t start, int32_t end) {
    std::erase_if(bars, [&](const q::Bar& b) { return (start && b.date < start) || (end && b.date > end); });
}

// Minutes of the bar periods of a history request (period 2 one minute ... 8 two hours).
size_t minutesOfPeriod(uint32_t period) {
    static const size_t kMinutes[] = {1, 1, 1, 5, 10, 15, 30, 60, 120};
    return period < std::size(kMinutes) ? kMinutes[period] : 1;
}

q::HistoryColumn column(uint32_t id, uint32_t unit, const std::vector<q::Bar>& bars, int64_t q::Bar::*field) {
    q::HistoryColumn c{id, 0, unit, {}};
    for (const q::Bar& b : bars)
        c.values.push_back(b.*field);
    return c;
}

q::HistoryColumn intColumn(uint32_t id, uint32_t coding, const std::vector<q::Bar>& bars, int32_t q::Bar::*field) {
    q::HistoryColumn c{id, coding, 0, {}};
    for (const q::Bar& b : bars)
        c.values.push_back(b.*field);
    return c;
}

// One minute of the day, small (the market keeps a day of them for every
// security); its time is its place in the session's minutes, its prices in
// hundredths.
struct Minute {
    int32_t open = 0, high = 0, low = 0, close = 0;
    int64_t volume = 0, amount = 0;

    static Minute at(int64_t price) {
        const auto p = static_cast<int32_t>(price);
        return {p, p, p, p, 0, 0};
    }
};

}  // namespace

struct QuoteMarket::State {
    Security security;
    Kind kind = Kind::Share;
    Traits traits;
    const std::vector<std::pair<int32_t, int32_t>>* periods = nullptr;
    const std::vector<int32_t>* sessionMinutes = nullptr;
    int64_t priceFactor = 1;   // see priceFactor()
    int priceUnit = 2;         // the decimals its prices are kept in
    int64_t tick = 1;          // the price step, in that unit
    int64_t volumeFactor = 1;  // futures: the client reads volumes in hundredths
    int64_t amountFactor = 1;  // and amounts in tenths
    // The years before the market started are drawn when asked, backwards
    // from the close before its first day (see drawnDays); the days since
    // are kept.
    const std::vector<int32_t>* startDays = nullptr;  // the weekdays of those years
    int64_t startClose = 0;
    uint64_t historySeed = 0;
    std::vector<Payout> payouts;  // a share's, before the start; its bars are ex-rights of them
    std::vector<q::Bar> laterDays;
    std::vector<Minute> today;  // the day's minutes so far, one per session minute
    size_t builtMinutes = 0;    // the first minutes, traded once each before the first step
    int64_t prevClose = 0;
    int64_t prevSettle = 0;    // futures: the last settled day's settlement price
    int64_t prevPosition = 0;  // futures: the open interest at the last close, contracts
    int64_t last = 0, high = 0, low = 0;
    int64_t volume = 0, amount = 0, deals = 0;
    int64_t lastVolume = 0;  // of the last trade
    int32_t lastSide = 0;    // of the last trade: 0 buyer-, 1 seller-initiated
    int64_t dayVolume = 0;   // a typical day's
    int64_t fiveDays = 0;    // the volume of the last five days
    bool lastChanged = false, highChanged = false, lowChanged = false;
    bool moved = false;  // traded in this step
    // Where the price drifts between the price steps it trades on: each
    // step moves it by the day's deviation spread over the session's
    // seconds, so that a day's live range looks like the history's days.
    double drift = 0;
    std::optional<Clock::time_point> lastMove;
    int32_t alerted = 0;          // the alert its latest five-minute move raised (0 none)
    std::deque<q::Trade> trades;  // the steps' latest trades, oldest first
    Rng rng{0};

    int32_t tradingTime(int32_t time) const { return standin::tradingTime(*periods, time); }
    // What the fund-flow figures are drawn from; none for indices and
    // exchange rates.
    std::optional<FlowInput> flowInput() const {
        if (security.index || kind == Kind::Forex || sessionMinutes->empty())
            return std::nullopt;
        const bool lots = kind == Kind::Share || kind == Kind::BShare || kind == Kind::Fund || kind == Kind::Warrant ||
                          kind == Kind::HKShare;
        return FlowInput{security.code, prevClose, lots ? 100 : 1,
                         fiveDays / 5 / static_cast<int64_t>(sessionMinutes->size())};
    }
    bool futures() const { return kind == Kind::IndexFuture || kind == Kind::CommodityFuture; }
    int64_t open() const { return today.empty() ? last : today.front().open; }
    size_t keptTrades() const { return traits.level2 ? kKeptTrades : kKeptOtherTrades; }

    // The day's minutes as bars of `date`, labelled by their start.
    std::vector<q::Bar> minuteBars(int32_t date) const {
        std::vector<q::Bar> bars;
        bars.reserve(today.size());
        for (size_t i = 0; i < today.size(); ++i) {
            const Minute& m = today[i];
            bars.push_back({date, (*sessionMinutes)[i], m.open, m.high, m.low, m.close, m.volume, m.amount});
        }
        return bars;
    }
    // A past day's minutes, drawn from its bar: the price goes from the open
    // to the high over the first third of the session, to the low over the
    // second and to the close over the last; the volume is spread evenly.
    std::vector<q::Bar> pastMinuteBars(const q::Bar& day) const {
        const size_t n = sessionMinutes->size();
        std::vector<q::Bar> bars;
        bars.reserve(n);
        const int64_t marks[] = {day.open, day.high, day.low, day.close};
        int64_t before = day.open, volume = 0, amount = 0;
        for (size_t i = 0; i < n; ++i) {
            const double t = 3.0 * double(i + 1) / double(n);  // (0, 3]
            const size_t leg = std::min<size_t>(2, static_cast<size_t>(t));
            const double f = t - double(leg);
            const int64_t close = onStep(std::llround(double(marks[leg]) + double(marks[leg + 1] - marks[leg]) * f));
            const bool last = i + 1 == n;
            const int64_t v = last ? day.volume - volume : day.volume / int64_t(n);
            const int64_t a = last ? day.amount - amount : day.amount / int64_t(n);
            bars.push_back({day.date, (*sessionMinutes)[i], before, std::max(before, close), std::min(before, close),
                            close, v, a});
            volume += v;
            amount += a;
            before = close;
        }
        return bars;
    }
    // The minutes of the latest past trading days (kPastMinuteDays of
    // them), oldest first, then today's: one list a day.
    std::vector<std::vector<q::Bar>> recentMinuteDays(int32_t date) const {
        const std::vector<q::Bar> days = pastDays(date);
        std::vector<std::vector<q::Bar>> out;
        if (!sessionMinutes->empty())
            for (size_t k = days.size() > kPastMinuteDays ? days.size() - kPastMinuteDays : 0; k < days.size(); ++k)
                out.push_back(pastMinuteBars(days[k]));
        out.push_back(minuteBars(date));
        return out;
    }
    // Bars of n minutes over those days, each day grouped on its own.
    std::vector<q::Bar> recentMinuteGroups(int32_t date, size_t n) const {
        std::vector<q::Bar> bars;
        for (const std::vector<q::Bar>& day : recentMinuteDays(date)) {
            const std::vector<q::Bar> grouped = minuteGroups(day, n);
            bars.insert(bars.end(), grouped.begin(), grouped.end());
        }
        return bars;
    }
    // The day's latest trades: one a minute before the first step, then the steps'.
    std::vector<q::Trade> dayTrades() const {
        std::vector<q::Trade> out;
        const size_t kept = keptTrades();
        const size_t built = trades.size() >= kept ? 0 : std::min(builtMinutes, kept - trades.size());
        out.reserve(built + trades.size());
        for (size_t i = builtMinutes - built; i < builtMinutes; ++i) {
            const int64_t before = i == 0 ? prevClose : today[i - 1].close;
            // A minute's record stands for its trades, about one per 20 lots.
            out.push_back({(*sessionMinutes)[i], today[i].close, today[i].volume, today[i].close < before ? 1 : 0, 0,
                           static_cast<int32_t>(std::clamp<int64_t>(today[i].volume / 2000, 1, 999))});
        }
        out.insert(out.end(), trades.begin(), trades.end());
        return out;
    }
    // The latest trades as level-2 trades (times in hundredths of a second,
    // prices in thousandths, sides 1 buyer- and 2 seller-initiated),
    // numbered up to the day's count.
    std::vector<q::OrderTrade> level2Trades() const {
        const std::vector<q::Trade> day = dayTrades();
        const size_t n = std::min<size_t>(day.size(), 200);
        std::vector<q::OrderTrade> out;
        for (size_t i = day.size() - n; i < day.size(); ++i) {
            const q::Trade& t = day[i];
            out.push_back({t.time * 100, static_cast<int32_t>(deals - int64_t(day.size() - i) + 1), t.price * 10,
                           t.volume, t.side + 1});
        }
        return out;
    }
    // The orders that started those trades, one each and numbered as its
    // trade in a sequence of their own; every seventh a market order (4),
    // the others limit orders (1).
    std::vector<q::OrderTrade> level2Orders() const {
        std::vector<q::OrderTrade> orders = level2Trades();
        for (q::OrderTrade& o : orders)
            o.flag = o.number % 7 == 0 ? 4 : 1;
        return orders;
    }
    // Which orders each of those trades matched: the order that started it
    // and the one before it, resting on the other side.
    std::vector<q::Restore> level2Restores() const {
        std::vector<q::Restore> out;
        for (const q::OrderTrade& t : level2Trades()) {
            const bool bought = t.flag == 1;
            const auto volume = static_cast<int32_t>(t.volume);
            out.push_back({t.number, t.flag, t.price, t.volume, bought ? t.number : t.number - 1, volume,
                           bought ? t.number - 1 : t.number, volume, bought ? 2 : 0, bought ? 0 : 2});
        }
        return out;
    }
    // A future's trading signals over its last twenty days before today, at
    // each day's close: a rising day opens a long position (1) or closes a
    // short one (4), a falling day opens a short one (2) or closes a long
    // one (3).
    std::vector<q::Signal> signals(int32_t date) const {
        std::vector<q::Bar> bars = pastDays(date);
        bars.erase(bars.begin(), bars.end() - std::min<std::ptrdiff_t>(20, std::ssize(bars)));
        std::vector<q::Signal> out;
        int position = 0;  // 1 long, -1 short
        for (const q::Bar& b : bars) {
            const int way = b.close > b.open ? 1 : b.close < b.open ? -1 : 0;
            if (way == 0 || way == position)
                continue;
            out.push_back({b.date, 145500, b.close, position == 0 ? (way > 0 ? 1 : 2) : (way > 0 ? 4 : 3)});
            position = position == 0 ? way : 0;
        }
        return out;
    }
    // An index's pattern signals on its five-minute bars over the days
    // minutes are served for: two bars closing higher in a row open a long
    // position (1), two closing lower a short one (2); a signal sits at the
    // end of the bar that completes the pattern, at its close.
    std::vector<q::Signal> patternSignals(int32_t date) const {
        std::vector<q::Signal> out;
        int position = 0;  // 1 long, -1 short
        for (const std::vector<q::Bar>& day : recentMinuteDays(date)) {
            const std::vector<q::Bar> bars = minuteGroups(day, 5);
            for (size_t k = 2; k < bars.size(); ++k) {
                const int64_t a = bars[k - 2].close, b = bars[k - 1].close, c = bars[k].close;
                const int way = a < b && b < c ? 1 : a > b && b > c ? -1 : 0;
                if (way == 0 || way == position)
                    continue;
                out.push_back({bars[k].date, bars[k].time, c, way > 0 ? 1 : 2});
                position = way;
            }
        }
        return out;
    }
    // A Hong Kong share's broker queues (57 ask, 58 bid) at `time`: four
    // levels, the best price's first and each further one opened by its
    // number (1 to 3), each with the four-digit seats of the brokers queued
    // there (twenty brokers of four seats, 1000 + 100 × broker + seat, as
    // the shipped broker list names them), how many drawn anew every ten
    // seconds; the shorter side padded with 0, which readers skip.
    std::vector<q::HistoryColumn> brokerColumns(int32_t time) const {
        std::vector<q::HistoryColumn> out = {{57, 0, 0, {}}, {58, 0, 0, {}}};
        for (q::HistoryColumn& c : out)
            for (int64_t level = 0; level <= 3; ++level) {
                if (level > 0)
                    c.values.push_back(level);
                const uint64_t n = 1 + drawn(security.code, c.id * 10 + level, time / 10) % 4;
                for (uint64_t k = 0; k < n; ++k) {
                    const uint64_t v = drawn(security.code, c.id * 100 + level * 10 + k, 0) >> 16;
                    c.values.push_back(1000 + int64_t(v % 20) * 100 + int64_t(v / 20 % 4));
                }
            }
        const size_t rows = std::max(out[0].values.size(), out[1].values.size());
        for (q::HistoryColumn& c : out)
            c.values.resize(rows, 0);
        return out;
    }
    // A volume drawn for a day before the start.
    int64_t drawnVolume(int32_t date) const {
        return dayVolume * static_cast<int64_t>(60 + drawn(security.code, date, 7) % 81) / 100 / 100 * 100;
    }
    // The years before the start, drawn the same every time: each day's
    // close from the next day's, backwards from the start's close.
    std::vector<q::Bar> drawnDays() const {
        std::vector<q::Bar> bars(startDays->size());
        Rng r(historySeed);
        const double d = traits.deviation;
        int64_t close = startClose;
        double paidOut = 1;  // the prices before a payout on those after it, since the start
        auto payout = payouts.rbegin();
        for (size_t k = bars.size(); k-- > 0;) {
            q::Bar& b = bars[k];
            b.date = (*startDays)[k];
            b.time = 150000;
            b.close = close;
            // A slight pull towards the start's close (as the payouts since
            // left it) keeps years of moves within the range a security
            // keeps: a deviation of about a quarter of its price either way.
            const double pull = d * d / (2 * traits.keep * traits.keep) *
                                std::log(double(close) / (paidOut * double(std::max<int64_t>(1, startClose))));
            int64_t before =
                onStep(scaledPrice(close, 1 / (1 + std::clamp(d * r.normal() + pull, -traits.limit, traits.limit))));
            // The day opens near the close before it, as what was paid out
            // left it on an ex-date.
            b.open = onStep(scaledPrice(before, 1 + 0.15 * d * r.normal()));
            b.high = std::max(std::max(b.open, b.close),
                              onStep(scaledPrice(std::max(b.open, b.close), 1 + 0.6 * d * r.unit())));
            b.low = std::min(std::min(b.open, b.close),
                             onStep(scaledPrice(std::min(b.open, b.close), 1 - 0.6 * d * r.unit())));
            // The day before an ex-date closed higher by what it paid out.
            while (payout != payouts.rend() && payout->exDate > b.date)
                ++payout;
            if (payout != payouts.rend() && payout->exDate == b.date) {
                const double unit = double(priceFactorOfUnit());
                const int64_t raw = onStep(std::llround(payout->before(double(before) / unit) * unit));
                paidOut *= double(raw) / double(std::max<int64_t>(1, before));
                before = raw;
            }
            b.volume = drawnVolume(b.date);
            b.amount = (b.volume * (b.open + b.high + b.low + b.close) / 400 + 500) / 1000 * 1000;
            close = before;
        }
        return bars;
    }
    // The ex-rights records of a share that paid out (none else): a first
    // one at its oldest bar with the factor 1, then one a payout, at its
    // ex-date, with the factor of the prices since against the oldest: the
    // close before each ex-date on the price it left a holder, multiplied
    // up. Made once: the years before the start do not change.
    mutable std::optional<std::string> exRights;
    const std::string& exRightsValue(int32_t date) const {
        if (exRights)
            return *exRights;
        const std::vector<q::Bar> bars = pastDays(date);
        std::vector<q::ExRights> records;
        if (!payouts.empty() && !bars.empty()) {
            records.push_back({bars.front().date, 1, ""});
            const double unit = double(priceFactorOfUnit());
            double factor = 1;
            for (const Payout& p : payouts) {
                const auto ex =
                    std::find_if(bars.begin(), bars.end(), [&](const q::Bar& b) { return b.date == p.exDate; });
                if (ex == bars.end() || ex == bars.begin())
                    continue;
                const double before = double((ex - 1)->close) / unit;
                const double left = (before - p.cashPer10 / 10) / (1 + (p.bonusPer10 + p.transferPer10) / 10.0);
                if (left <= 0)
                    continue;
                factor *= before / left;
                records.push_back({p.exDate, factor, p.memo()});
            }
        }
        exRights = records.size() > 1 ? q::exRightsValue(records) : std::string();
        return *exRights;
    }
    // The first date of its history, for a market that starts on `date`.
    int32_t historyStart(int32_t date) const {
        return futures() ? dateOf(dayOf(date) - std::chrono::days(365)) : kHistoryStart;
    }
    // The days before today from `oldest` on (0: its whole history), oldest first.
    std::vector<q::Bar> pastDays(int32_t date, int32_t oldest = 0) const {
        std::vector<q::Bar> bars = drawnDays();
        bars.insert(bars.end(), laterDays.begin(), laterDays.end());
        oldest = std::max(oldest, historyStart(date));
        std::erase_if(bars, [&](const q::Bar& b) { return b.date < oldest || b.date >= date; });
        return bars;
    }

    // The order book: ten levels a side a step apart around the last trade
    // (a buyer-initiated trade took the best offer), volumes drawn per level
    // and minute; the best levels' volumes are their queues.
    int64_t levelPrice(int side, int level) const {  // side 1 bid, 2 ask
        const bool lifted = lastVolume > 0 && lastSide == 0;
        const int64_t bid1 = lifted ? last - tick : last;
        return side == 1 ? std::max<int64_t>(0, bid1 - level * tick) : bid1 + (1 + level) * tick;
    }
    std::vector<int64_t> queue(int side, int32_t time) const {
        const auto n = static_cast<int>(3 + drawn(security.code, side, time / 100) % 45);
        std::vector<int64_t> sizes;
        for (int k = 0; k < n; ++k) {
            const uint64_t d = drawn(security.code, side * 100 + k, time / 100);
            // Now and then a large order among the small ones.
            sizes.push_back(100 * static_cast<int64_t>(d % 23 == 0 ? 1000 + d % 5000 : 1 + d % 60));
        }
        return sizes;
    }
    int64_t levelVolume(int side, int level, int32_t time) const {
        if (level == 0) {
            int64_t sum = 0;
            for (int64_t v : queue(side, time))
                sum += v;
            return sum;
        }
        return 100 * static_cast<int64_t>(1 + drawn(security.code, side * 10 + level, time / 100) % 800);
    }
    std::vector<q::QueueLevel> book(int side, int32_t time) const {
        std::vector<q::QueueLevel> levels;
        for (int l = 0; l < 10; ++l) {
            const int64_t price = levelPrice(side, l);
            if (price <= 0)
                break;
            const int64_t volume = levelVolume(side, l, time);
            q::QueueLevel level{price * 10, static_cast<int32_t>(1 + volume / 1500), {}};
            if (l == 0) {
                level.sizes = queue(side, time);
                level.orders = static_cast<int32_t>(level.sizes.size());
            }
            levels.push_back(std::move(level));
        }
        return levels;
    }
    int64_t average() const { return volume > 0 ? amount * 1000 / volume : last * 10; }
    // A futures day settles at its typical price (on the price step), which
    // sets it apart from the close.
    int64_t settlement(const q::Bar& b) const { return onStep((b.open + b.high + b.low + b.close) / 4); }
    q::Bar dayBar(int32_t date) const { return {date, 150000, open(), high, low, last, volume, amount}; }
    // The year's bars and today's.
    std::vector<q::Bar> allDays(int32_t date) const {
        std::vector<q::Bar> bars = pastDays(date);
        bars.push_back(dayBar(date));
        return bars;
    }
    // A trade; kept among the latest trades unless made before the first step.
    void trade(int32_t time, int64_t price, int64_t shares, bool kept = true) {
        // A rise lifts the offer (buyer-initiated), a fall hits the bid; an
        // unchanged price keeps the last side.
        const int32_t side = price > last ? 0 : price < last ? 1 : lastSide;
        if (kept) {
            trades.push_back({time, price, shares, side});
            if (trades.size() > keptTrades())
                trades.pop_front();
        }
        lastSide = side;
        lastVolume = shares;
        const int64_t money = shares * price / 100;
        lastChanged = price != last;
        highChanged = price > high;
        lowChanged = price < low;
        last = price;
        high = std::max(high, price);
        low = std::min(low, price);
        volume += shares;
        amount += money;
        Minute& m = today.back();
        m.close = static_cast<int32_t>(price);
        m.high = std::max(m.high, m.close);
        m.low = std::min(m.low, m.close);
        m.volume += shares;
        m.amount += money;
    }
    int64_t onStep(int64_t price) const {
        const int64_t stepped = std::max(tick, (price + tick / 2) / tick * tick);
        return traits.ceiling > 0 ? std::clamp(stepped, traits.floor, traits.ceiling) : stepped;
    }
    // Kept prices per yuan.
    int64_t priceFactorOfUnit() const {
        int64_t f = 1;
        for (int d = 0; d < priceUnit; ++d)
            f *= 10;
        return f;
    }

    // What the rankings sort by, in percent where the name says so.
    double changePercent() const { return prevClose > 0 ? 100.0 * double(last - prevClose) / double(prevClose) : 0; }
    double fiveMinutePercent() const {
        const int64_t before = today.size() > 5 ? today[today.size() - 6].close : open();
        return before > 0 ? 100.0 * double(last - before) / double(before) : 0;
    }
    double turnoverPercent() const {
        return security.floatShares > 0 ? 100.0 * double(volume) / double(security.floatShares) : 0;
    }
    double amplitudePercent() const { return prevClose > 0 ? 100.0 * double(high - low) / double(prevClose) : 0; }
    double volumeRatio() const {
        if (today.empty() || fiveDays <= 0 || sessionMinutes->empty())
            return 0;
        const double perMinute = double(volume) / double(today.size());
        const double usual = double(fiveDays) / 5.0 / double(sessionMinutes->size());
        return perMinute / usual;
    }
    // Bids less offers over the best five levels, of their sum.
    double orderImbalancePercent(int32_t time) const {
        if (security.index)
            return 0;
        int64_t bids = 0, asks = 0;
        for (int l = 0; l < 5; ++l) {
            bids += levelVolume(1, l, time);
            asks += levelVolume(2, l, time);
        }
        return bids + asks > 0 ? 100.0 * double(bids - asks) / double(bids + asks) : 0;
    }
};

QuoteMarket::QuoteMarket(std::vector<Security> universe, uint64_t seed, Clock::time_point now)
    : clock_(serverClockOf(now)) {
    states_.reserve(universe.size());
    const std::chrono::sys_days today = dayOf(clock_.date);
    // The weekdays of the years before today.
    for (auto d = dayOf(kHistoryStart); d < today; d += std::chrono::days(1)) {
        const unsigned weekday = std::chrono::weekday{d}.c_encoding();
        if (weekday != 0 && weekday != 6)
            startDays_.push_back(dateOf(d));
    }
    const std::vector<SectorRow> sectors = makeSectors(universe);
    for (Security& security : universe) {
        State s;
        s.rng = Rng(mix(seed, security.code));
        Rng& r = s.rng;
        s.kind = kindOf(security);
        s.traits = s.kind == Kind::Forex ? forexTraits(security.code) : traitsOf(s.kind, security.board);
        s.periods = &tradingPeriods(s.kind);
        s.sessionMinutes = &sessionMinutes(s.kind);
        s.dayVolume = dayVolumeOf(s.kind, security.floatShares, r);
        if (s.futures()) {
            s.volumeFactor = 100;
            s.amountFactor = 10;
            // Index futures move in fifths of a point, commodities by a step
            // of about a ten-thousandth of their price.
            int64_t step = 1;
            while (step * 10000 <= security.basePrice)
                step *= 10;
            s.tick = s.kind == Kind::IndexFuture ? 20 : step;
            // Open interest of about two days' volume, drawn from nothing
            // so that every other figure stays as it was.
            s.prevPosition = s.dayVolume * 2;
        }
        s.startDays = &startDays_;
        s.historySeed = mix(seed ^ 0x5DEECE66Dull, security.code);
        s.payouts = payoutsOf(security, seed, dateOf(today - std::chrono::days(1)));
        // A rate starts within its day's few moves of its level, a security
        // within fifteen percent of its price.
        const int64_t start = s.kind == Kind::Forex ? security.basePrice * r.between(9970, 10030) / 10000
                                                    : security.basePrice * r.between(85, 115) / 100;
        s.prevClose = s.startClose = s.onStep(start);
        s.security = std::move(security);
        if (s.futures()) {
            const std::vector<q::Bar> before = s.drawnDays();
            s.prevSettle = before.empty() ? s.startClose : s.settlement(before.back());
        }
        for (size_t i = startDays_.size() >= 5 ? startDays_.size() - 5 : 0; i < startDays_.size(); ++i)
            s.fiveDays += s.drawnVolume(startDays_[i]);
        const double spread = s.traits.deviation;
        s.last = s.high = s.low = s.sessionMinutes->empty()
                                      ? s.prevClose
                                      : s.onStep(scaledPrice(s.prevClose, 1 + 0.15 * spread * r.normal()));
        s.priceFactor = priceFactor(s.security);
        s.priceUnit = priceUnit(s.kind);
        // The day so far, minute by minute, one trade each.
        const int32_t label = s.tradingTime(clock_.time) / 100 * 100;
        const int64_t lower = std::max<int64_t>(s.tick, std::llround(s.prevClose * (1 - s.traits.limit)));
        const int64_t upper = std::llround(s.prevClose * (1 + s.traits.limit));
        const int64_t perMinute = s.dayVolume / std::max<int64_t>(1, int64_t(s.sessionMinutes->size()));
        for (int32_t minute : *s.sessionMinutes) {
            if (minute > label)
                break;
            if (s.today.empty())
                s.today.reserve(s.sessionMinutes->size());
            s.today.push_back(Minute::at(s.last));
            s.trade(minute, std::clamp(s.onStep(scaledPrice(s.last, 1 + 0.06 * spread * r.normal())), lower, upper),
                    s.kind == Kind::Forex ? 0 : std::max<int64_t>(1, perMinute * r.between(30, 170) / 100 / 100) * 100,
                    false);
            s.deals += r.between(10, 400);
        }
        s.builtMinutes = s.today.size();
        s.drift = double(s.last);
        byCode_[s.security.code] = states_.size();
        states_.push_back(std::move(s));
    }
    // The alerts of the day so far, from the minutes built above.
    for (State& s : states_) {
        if (s.kind != Kind::Share)
            continue;
        for (size_t i = 0; i < s.today.size(); ++i) {
            const int64_t before = i >= 5 ? s.today[i - 5].close : s.prevClose, now = s.today[i].close;
            const int32_t event = alertOf(before, now);
            if (event != 0 && event != s.alerted)
                alerts_.push_back({clock_.date, (*s.sessionMinutes)[i], event, s.security.code, now,
                                   100.0 * (double(now) / double(s.prevClose) - 1),
                                   100.0 * (double(now) / double(before) - 1)});
            s.alerted = event;
        }
    }
    std::stable_sort(alerts_.begin(), alerts_.end(), [](const Alert& a, const Alert& b) { return a.time < b.time; });
    if (alerts_.size() > kKeptAlerts)
        alerts_.erase(alerts_.begin(), alerts_.end() - kKeptAlerts);
    for (const SectorRow& row : sectors) {
        auto& members = sectors_[row.name];
        for (const std::string& code : row.codes)
            if (auto it = byCode_.find(code); it != byCode_.end())
                members.push_back(it->second);
    }
}

QuoteMarket::~QuoteMarket() = default;

size_t QuoteMarket::size() const { return states_.size(); }

QuoteMarket::State* QuoteMarket::find(const std::string& code) {
    auto it = byCode_.find(code);
    return it == byCode_.end() ? nullptr : &states_[it->second];
}

const QuoteMarket::State* QuoteMarket::find(const std::string& code) const {
    auto it = byCode_.find(code);
    return it == byCode_.end() ? nullptr : &states_[it->second];
}

int32_t QuoteMarket::today() const {
    std::lock_guard lock(mutex_);
    return clock_.date;
}

std::vector<q::Bar> QuoteMarket::dayBars(const std::string& code) const {
    std::lock_guard lock(mutex_);
    const State* s = find(code);
    if (!s)
        return {};
    return s->allDays(clock_.date);
}

std::vector<q::Bar> QuoteMarket::minutes(const std::string& code) const {
    std::lock_guard lock(mutex_);
    const State* s = find(code);
    return s ? s->minuteBars(clock_.date) : std::vector<q::Bar>{};
}

std::vector<std::string> QuoteMarket::sectorMembers(const std::string& name) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    if (auto it = sectors_.find(name); it != sectors_.end())
        for (size_t i : it->second)
            out.push_back(states_[i].security.code);
    return out;
}

std::vector<q::FieldValue> QuoteMarket::values(const State& s, const std::vector<uint32_t>& ids) const {
    std::vector<q::FieldValue> out;
    std::optional<Breadth> breadth;
    std::optional<FlowMinute> flows;
    for (uint32_t id : ids) {
        int64_t v;
        if (id == 155) {  // the alerts not pushed yet, of the breadth code only
            if (s.security.code == kBreadthCode && !pendingAlerts_.empty())
                out.push_back({id, 0, std::nullopt, alertRecords(pendingAlerts_)});
            continue;
        }
        if (id == 57 || id == 58) {  // a Hong Kong share's broker queue of one side
            if (s.kind != Kind::HKShare)
                continue;
            for (const q::HistoryColumn& c : s.brokerColumns(s.tradingTime(clock_.time)))
                if (c.id == id) {
                    std::vector<int32_t> numbers(c.values.begin(), c.values.end());
                    while (!numbers.empty() && numbers.back() == 0)
                        numbers.pop_back();  // the table's padding
                    out.push_back({id, 0, std::nullopt, q::brokerValue(numbers)});
                }
            continue;
        }
        if (id == 150) {  // a share's ex-rights records
            if (const std::string& records = s.exRightsValue(clock_.date); !records.empty())
                out.push_back({id, 0, std::nullopt, records});
            continue;
        }
        if (id == 91) {  // a level-2 share's order queues, both sides whole
            if (!s.traits.level2)
                continue;
            const int32_t time = s.tradingTime(clock_.time);
            for (int side : {1, 2})
                out.push_back({id, 0, std::nullopt, q::orderQueueValue(time, side, s.book(side, time))});
            continue;
        }
        if (id == 349 || (id >= 359 && id <= 370) || id == 340 || id == 341 || id == 214 || id == 215) {
            // The fund-flow figures of the latest minute.
            if (!flows) {
                const std::optional<FlowInput> in = s.flowInput();
                const std::vector<FlowMinute> day =
                    in ? intradayFlows(*in, s.minuteBars(clock_.date)) : std::vector<FlowMinute>{};
                flows = day.empty() ? FlowMinute{} : day.back();
            }
            if (flows->minute == 0)
                continue;
            if (const std::optional<int64_t> f = flowField(*flows, id))
                out.push_back({id, *f, std::nullopt});
            continue;
        }
        if (id == 473) {  // the basis, of its code only: the contract's price less the index's, as its minutes
            const State* future = s.security.code == kBasisCode ? find(kBasisFuture) : nullptr;
            const State* index = future ? find(kBasisIndex) : nullptr;
            if (index)
                out.push_back({id, future->last - index->last, std::nullopt});
            continue;
        }
        if (id >= 482 && id <= 486) {  // the breadth, of its code only
            if (s.security.code != kBreadthCode)
                continue;
            if (!breadth)
                breadth = breadthToday();
            if (breadthField(*breadth, id, v))
                out.push_back({id, v, std::nullopt});
            continue;
        }
        switch (id) {
            case 1:
                v = clock_.date;
                break;
            case 2:
                v = s.tradingTime(clock_.time);
                break;
            case 3:
                v = s.last;
                break;
            case 4:
                v = s.prevClose;
                break;
            case 5:
                v = s.open();
                break;
            case 6:
                v = s.high;
                break;
            case 7:
                v = s.low;
                break;
            case 8:
                v = s.volume * s.volumeFactor;
                break;
            case 10:  // the last trade's volume and its side
                v = s.lastVolume * s.volumeFactor;
                break;
            case 56:
                v = s.lastSide;
                break;
            case 59:
                v = s.amount * s.amountFactor;
                break;
            case 75:  // futures only: the previous settlement
                if (!s.futures())
                    continue;
                v = s.prevSettle;
                break;
            case 79:
                if (s.kind == Kind::Forex)
                    continue;  // no volume, no average
                v = s.average();
                break;
            case 77:
                if (!s.futures())
                    continue;
                v = s.prevPosition;
                break;
            case 92:
                v = s.deals;
                break;
            case 80:  // the change, at the price's decimals
                v = s.last - s.prevClose;
                break;
            // The measures boards rank by, in percent (the volume ratio as a
            // plain ratio), at four decimals on the wire.
            case 81:
                v = std::llround(s.changePercent() * 10000);
                break;
            case 82:
                v = std::llround(s.turnoverPercent() * 10000);
                break;
            case 187:
                v = std::llround(s.fiveMinutePercent() * 10000);
                break;
            case 188:
                v = std::llround(s.volumeRatio() * 10000);
                break;
            case 189:
                v = std::llround(s.orderImbalancePercent(s.tradingTime(clock_.time)) * 10000);
                break;
            case 190:
                v = std::llround(s.amplitudePercent() * 10000);
                break;
            default:
                // Ten bid and ask prices, then their volumes, for all but indices.
                if (id >= 11 && id <= 50 && !s.security.index) {
                    const int side = (id - 11) / 10 % 2 == 0 ? 1 : 2, level = static_cast<int>((id - 11) % 10);
                    v = id <= 30 ? s.levelPrice(side, level)
                                 : s.levelVolume(side, level, s.tradingTime(clock_.time)) * s.volumeFactor;
                    break;
                }
                continue;  // a field the stand-in does not serve
        }
        const bool price = (id >= 3 && id <= 7) || id == 75 || id == 79 || (id >= 11 && id <= 30);
        out.push_back({id, price ? v * s.priceFactor : v, std::nullopt});
    }
    return out;
}

std::vector<std::string> QuoteMarket::answer(const QuoteFrame& frame) {
    const uint32_t id = q::requestId(frame.bytes);
    switch (frame.type) {
        case 24:
        case 25:
            return subscribe(frame.connection, frame);
        case 33: {
            const auto request = q::readQuoteRequest(frame.bytes);
            if (!request)
                return {};
            std::lock_guard lock(mutex_);
            std::vector<q::SecurityValues> list;
            for (const auto& r : *request)
                if (const State* s = find(r.code))
                    list.push_back({s->security.code, values(*s, r.ids)});
            if (list.empty())
                return {};
            return {q::message(33, q::quoteReplyBody(list), id)};
        }
        case 46: {
            const auto request = q::readRangedRankRequest(frame.bytes);
            if (!request)
                return {};
            std::lock_guard lock(mutex_);
            return {rangedRankList(*request, id)};
        }
        case 9:
        case 34: {
            const auto request = q::readSectorRequest(frame.bytes);
            if (!request)
                return {};
            std::lock_guard lock(mutex_);
            return {frame.type == 9 ? top8(*request, id) : rankList(*request, id)};
        }
        case 3:
        case 5:
        case 6:
        case 17:
        case 18:
        case 21: {
            const auto request = q::readHistoryRequest(frame.bytes);
            if (!request)
                return {};
            std::lock_guard lock(mutex_);
            return {history(*request, id)};
        }
        default:
            return {};
    }
}

std::vector<std::string> QuoteMarket::subscribe(size_t connection, const QuoteFrame& frame) {
    const auto change = q::readSubscription(frame.bytes);
    if (!change)
        return {};
    std::lock_guard lock(mutex_);
    auto& mine = subscriptions_[connection];
    if (frame.type == 25)
        mine.clear();  // the whole list again
    for (const auto& r : change->removed) {
        auto known = byCode_.find(r.code);
        auto it = known == byCode_.end() ? mine.end() : mine.find(known->second);
        if (it == mine.end())
            continue;
        for (uint32_t fieldId : r.ids)
            it->second.erase(fieldId);
        if (it->second.empty())
            mine.erase(it);
    }
    std::set<uint32_t> listed;
    std::vector<q::SecurityValues> list;
    for (const auto& r : change->added) {
        auto known = byCode_.find(r.code);
        if (known == byCode_.end() || r.ids.empty())
            continue;
        const State& s = states_[known->second];
        mine[known->second].insert(r.ids.begin(), r.ids.end());
        listed.insert(r.ids.begin(), r.ids.end());
        list.push_back({s.security.code, values(s, r.ids)});
    }
    if (list.empty())
        return {};
    std::vector<uint32_t> ids(listed.begin(), listed.end());
    ids.resize(std::min<size_t>(ids.size(), 249));  // the most one answer lists
    return {q::message(frame.type, q::subscribedBody(ids, list), q::requestId(frame.bytes))};
}

void QuoteMarket::closed(size_t connection) {
    std::lock_guard lock(mutex_);
    subscriptions_.erase(connection);
}

std::string QuoteMarket::history(const q::HistoryRequest& r, uint32_t requestId) const {
    const State* s = find(r.code);
    const auto arg = [&](size_t i) { return i < r.args.size() ? r.args[i] : 0u; };
    switch (r.type) {
        case 21:
            if (r.kind == 11)  // the level-2 queues of the best bid and offer
                return queues(r, requestId);
            return q::message(21, table(r), requestId);
        case 3: {
            std::vector<q::Bar> bars;
            if (s) {
                bars = s->allDays(clock_.date);
                keepDates(bars, static_cast<int32_t>(arg(0)), static_cast<int32_t>(arg(1)));
                for (q::Bar& b : bars) {
                    b.volume *= s->volumeFactor;
                    b.amount *= s->amountFactor;
                }
            }
            return q::message(3, q::dailyBarsBody(r.code, s ? s->priceUnit : 2, bars), requestId);
        }
        case 5: {
            static const size_t kGroup[] = {1, 5, 10, 15, 30, 60};
            const uint32_t code = std::min<uint32_t>(arg(0), 5);
            std::vector<q::Bar> bars = s ? s->recentMinuteGroups(clock_.date, kGroup[code]) : std::vector<q::Bar>{};
            for (q::Bar& b : bars) {
                b.volume *= s->volumeFactor;
                b.amount *= s->amountFactor;
            }
            return q::message(5, q::minuteBarsBody(r.code, code, s ? s->priceUnit : 2, bars), requestId);
        }
        case 17: {
            if (!s)
                return q::message(17, q::packedUInt(0), requestId);
            if (s->kind == Kind::Forex) {  // exchange rates travel in a dated form of their own
                std::vector<q::Minute> minutes;
                for (const q::Bar& b : s->minuteBars(clock_.date))
                    minutes.push_back({b.time, b.close, 0, b.volume, b.amount});
                return q::message(17, q::currencyIntradayBody(r.code, clock_.date, minutes, s->dayTrades()), requestId);
            }
            std::vector<q::Minute> minutes;
            int64_t volume = 0, amount = 0;
            for (const q::Bar& b : s->minuteBars(clock_.date)) {
                volume += b.volume;
                amount += b.amount;
                minutes.push_back({b.time, b.close * s->priceFactor,
                                   (volume ? amount * 1000 / volume : b.close * 10) * s->priceFactor,
                                   b.volume * s->volumeFactor, b.amount * s->amountFactor});
            }
            // The client reads indices and bonds with their amounts, Hong
            // Kong shares and futures with the average after the ticks.
            const q::IntradayForm form = s->kind == Kind::Index || s->kind == Kind::HKIndex || s->kind == Kind::Bond ||
                                                 s->kind == Kind::InterbankBond || s->kind == Kind::Convertible
                                             ? q::IntradayForm::Index
                                         : s->kind == Kind::HKShare || s->futures() ? q::IntradayForm::Average
                                                                                    : q::IntradayForm::Share;
            return q::message(17, q::intradayBody(r.code, form, minutes), requestId);
        }
        case 18: {
            if (!s)
                return q::message(18, q::packedUInt(0), requestId);
            if (s->kind == Kind::Forex)
                return q::message(18, q::currencyTicksBody(r.code, clock_.date, s->dayTrades()), requestId);
            std::vector<q::Trade> trades = s->dayTrades();
            for (q::Trade& t : trades) {
                t.price *= s->priceFactor;
                t.volume *= s->volumeFactor;
            }
            return q::message(18, q::ticksBody(r.code, trades, static_cast<uint32_t>(s->deals), s->futures()),
                              requestId);
        }
        default:
            return q::message(r.type, q::packedUInt(0), requestId);
    }
}

std::string QuoteMarket::table(const q::HistoryRequest& r) const {
    const State* s = find(r.code);
    if (!s)
        return q::historyBody(r, 0, {});
    if (std::optional<std::string> statistics = statisticsTable(r))
        return *statistics;
    const auto volumes = [s](q::HistoryColumn c) {
        for (int64_t& v : c.values)
            v *= c.id == 59 ? s->amountFactor : s->volumeFactor;
        return c;
    };
    switch (r.kind) {
        case 1: {  // the day's minutes
            // Dated, so the client files them under today, not under day 0.
            const std::vector<q::Bar> today = s->minuteBars(clock_.date);
            std::vector<q::HistoryColumn> columns = {
                intColumn(1, 2, today, &q::Bar::date), intColumn(2, 0, today, &q::Bar::time),
                column(3, static_cast<uint32_t>(s->priceUnit), today, &q::Bar::close),
                volumes(column(8, 0, today, &q::Bar::volume)), volumes(column(59, 0, today, &q::Bar::amount))};
            if (!s->security.index && s->kind != Kind::Forex) {
                q::HistoryColumn average{79, 0, 3, {}};
                int64_t volume = 0, amount = 0;
                for (const q::Bar& b : today) {
                    volume += b.volume;
                    amount += b.amount;
                    average.values.push_back(volume ? amount * 1000 / volume : b.close * 10);
                }
                columns.push_back(std::move(average));
            }
            return q::historyBody(r, 2, columns);
        }
        case 2: {  // bars
            const bool full = r.form == 2;
            // The bars' span: 0 days, 1 weeks, 2 months, 3 years, from 4 on
            // minutes of the client's period span - 2.
            const uint32_t style = full ? r.args[0] : 0, span = full ? r.args[1] : 0;
            const auto start = static_cast<int32_t>(r.args[full ? 2 : 0]),
                       end = static_cast<int32_t>(r.args[full ? 3 : 1]);
            std::vector<q::Bar> bars;
            std::map<int32_t, int64_t> settles;
            const bool minutes = span >= 4;
            if (minutes) {
                bars = s->recentMinuteGroups(clock_.date, minutesOfPeriod(span - 2));
            } else {
                bars = s->allDays(clock_.date);
                // Futures bars carry their settlement: a day's, a longer
                // bar its last day's; today is not settled yet (0).
                if (s->futures())
                    for (const q::Bar& b : bars)
                        settles[b.date] = b.date == clock_.date ? 0 : s->settlement(b);
                if (span == 1)  // weeks, Monday to Sunday
                    bars =
                        merge(bars, [](const q::Bar& b) { return (dayOf(b.date).time_since_epoch().count() + 3) / 7; });
                else if (span == 2)
                    bars = merge(bars, [](const q::Bar& b) { return b.date / 100; });
                else if (span == 3)
                    bars = merge(bars, [](const q::Bar& b) { return b.date / 10000; });
            }
            // The answer reaches the oldest bar held for the period when its
            // span starts at or before it: nothing older exists. A span
            // inside the history that holds no bar (a long holiday) does not.
            bool oldest = bars.empty() || start == 0 || start <= bars.front().date;
            keepDates(bars, start, end);
            // A count of the latest bars rides in the style's upper half.
            const uint32_t count = style == 0xFFFF0000u ? 0 : style >> 16;
            if (count > 0 && bars.size() > count) {
                bars.erase(bars.begin(), bars.end() - count);
                oldest = false;
            }
            std::vector<q::HistoryColumn> columns = {intColumn(1, 2, bars, &q::Bar::date)};
            if (minutes)
                columns.push_back(intColumn(2, 0, bars, &q::Bar::time));
            for (auto [id, field] : {std::pair{5u, &q::Bar::open}, std::pair{6u, &q::Bar::high},
                                     std::pair{7u, &q::Bar::low}, std::pair{3u, &q::Bar::close}})
                columns.push_back(column(id, static_cast<uint32_t>(s->priceUnit), bars, field));
            columns.push_back(volumes(column(8, 0, bars, &q::Bar::volume)));
            columns.push_back(volumes(column(59, 0, bars, &q::Bar::amount)));
            if (!settles.empty()) {
                q::HistoryColumn settle{74, 0, 2, {}};
                for (const q::Bar& b : bars)
                    settle.values.push_back(settles[b.date]);
                columns.push_back(std::move(settle));
            }
            // Every span is served whole up to its end: the newest part is complete.
            return q::historyBody(r, 0, columns, q::historyStatus(true, oldest));
        }
        case 3: {  // the day's latest trades
            std::vector<q::HistoryColumn> columns = q::tradeColumns(clock_.date, s->dayTrades(), true);
            for (q::HistoryColumn& c : columns) {
                if (c.id == 10)
                    c = volumes(std::move(c));
                if (c.id == 3)  // exchange rates keep their four decimals
                    c.unit = static_cast<uint32_t>(s->priceUnit);
            }
            return q::historyBody(r, 5, columns);
        }
        case 4:  // a Hong Kong share's broker queues
            if (s->kind != Kind::HKShare)
                return q::historyBody(r, 0, {});
            return q::historyBody(r, 0, s->brokerColumns(s->tradingTime(clock_.time)));
        case 10:  // the latest trades as level-2 trades, numbered up to the day's count
            if (!s->traits.level2)
                return q::historyBody(r, 0, {});
            return q::historyBody(r, 0, q::orderTradeColumns(clock_.date, s->level2Trades()));
        case 12:  // which orders those trades matched
            if (!s->traits.level2)
                return q::historyBody(r, 0, {});
            return q::historyBody(r, 0, q::restoreColumns(s->level2Restores()));
        case 13:  // the single orders behind them
            if (!s->traits.level2)
                return q::historyBody(r, 0, {});
            return q::historyBody(r, 0, q::orderColumns(s->level2Orders()));
        case 15:  // the day's fund-flow figures a minute a row
        case 17:
        case 19:
        case 20:
        case 21:
        case 27: {
            const std::optional<FlowInput> in = s->flowInput();
            if (!in)
                return q::historyBody(r, 2, {});
            return q::historyBody(r, 2, *intradayFlowColumns(r.kind, intradayFlows(*in, s->minuteBars(clock_.date))));
        }
        case 16:  // and a day a row
        case 18: {
            const std::optional<FlowInput> in = s->flowInput();
            if (!in)
                return q::historyBody(r, 0, {});
            std::vector<q::Bar> days = s->allDays(clock_.date);
            keepDates(days, static_cast<int32_t>(r.args.size() > 0 ? r.args[0] : 0),
                      static_cast<int32_t>(r.args.size() > 1 ? r.args[1] : 0));
            return q::historyBody(r, 0, *dailyFlowColumns(r.kind, dailyFlows(*in, days)));
        }
        case 26: {  // a share's or an index's valuation a day: P/E (205) and P/B (181)
            if (s->kind != Kind::Share && s->kind != Kind::Index)
                return q::historyBody(r, 0, {});
            std::vector<q::Bar> days = s->allDays(clock_.date);
            if (days.empty())
                return q::historyBody(r, 0, {});
            // Today's multiples drawn from the code, the earlier ones moving
            // with the close (the earnings and the book held).
            Rng seeded(s->historySeed ^ 0x9E3779B97F4A7C15ull);
            const double pe =
                s->security.index ? double(seeded.between(1100, 1700)) / 100 : double(seeded.between(600, 4500)) / 100;
            const double pb =
                s->security.index ? double(seeded.between(120, 190)) / 100 : double(seeded.between(70, 600)) / 100;
            const double last = double(days.back().close);
            keepDates(days, static_cast<int32_t>(r.args.size() > 0 ? r.args[0] : 0),
                      static_cast<int32_t>(r.args.size() > 1 ? r.args[1] : 0));
            q::HistoryColumn peColumn{205, 0, 2, {}}, pbColumn{181, 0, 2, {}};
            for (const q::Bar& b : days) {
                peColumn.values.push_back(std::llround(pe * double(b.close) / last * 100));
                pbColumn.values.push_back(std::llround(pb * double(b.close) / last * 100));
            }
            return q::historyBody(r, 0, {intColumn(1, 2, days, &q::Bar::date), peColumn, pbColumn});
        }
        case 33:  // a future's trading signals, an index's five-minute pattern signals
            if (s->security.index) {
                std::vector<BasisSignal> signals;
                for (const q::Signal& sig : s->patternSignals(clock_.date))
                    signals.push_back({sig, sig.price});
                return q::historyBody(r, 0, basisSignalColumns(signals));
            }
            if (!s->futures())
                return q::historyBody(r, 0, {});
            return q::historyBody(r, 0, q::signalColumns(s->signals(clock_.date)));
        default:
            return q::historyBody(r, 0, {});
    }
}

std::optional<std::string> QuoteMarket::statisticsTable(const q::HistoryRequest& r) const {
    if (r.code == kBreadthCode && r.kind == 30)
        return alertHistoryBody(r, alerts_);
    if (r.code == kBreadthCode && r.kind == 32) {
        std::vector<Breadth> days = breadthBefore();
        days.push_back(breadthToday());
        return q::historyBody(r, 0, breadthColumns(days));
    }
    if (r.code != kBasisCode || (r.kind != 33 && r.kind != 34))
        return std::nullopt;
    const State* future = find(kBasisFuture);
    const State* index = find(kBasisIndex);
    if (!future || !index)
        return q::historyBody(r, 0, {});
    if (r.kind == 34) {  // one minute a row, over the days minute bars are served for
        const bool full = r.form == 2;
        const auto arg = [&](size_t i) { return i < r.args.size() ? static_cast<int32_t>(r.args[i]) : 0; };
        const int32_t start = arg(full ? 2 : 0), end = arg(full ? 3 : 1);
        const std::vector<std::vector<q::Bar>> futureDays = future->recentMinuteDays(clock_.date),
                                               indexDays = index->recentMinuteDays(clock_.date);
        std::vector<q::HistoryColumn> columns;
        for (size_t k = 0; k < futureDays.size() && k < indexDays.size(); ++k) {
            const std::vector<q::Bar>& day = futureDays[k];
            if (day.empty() || indexDays[k].empty() || indexDays[k].front().date != day.front().date ||
                (start && day.front().date < start) || (end && day.front().date > end))
                continue;
            std::vector<q::HistoryColumn> more = basisColumns(day.front().date, basisOf(day, indexDays[k]));
            if (columns.empty())
                columns = std::move(more);
            else
                for (size_t c = 0; c < columns.size() && c < more.size(); ++c)
                    columns[c].values.insert(columns[c].values.end(), more[c].values.begin(), more[c].values.end());
        }
        return q::historyBody(r, 2, columns);
    }
    std::map<int32_t, int64_t> closes;
    for (const q::Bar& b : index->pastDays(clock_.date))
        closes[b.date] = b.close;
    std::vector<BasisSignal> signals;
    for (const q::Signal& sig : future->signals(clock_.date))
        signals.push_back({sig, closes[sig.date]});
    return q::historyBody(r, 0, basisSignalColumns(signals));
}

Breadth QuoteMarket::breadthToday() const {
    std::vector<ShareDay> shares;
    for (const State& s : states_)
        if (s.kind == Kind::Share && s.prevClose > 0)
            shares.push_back({double(s.last) / double(s.prevClose) - 1, s.traits.limit});
    return breadthOf(clock_.date, shares);
}

const std::vector<Breadth>& QuoteMarket::breadthBefore() const {
    if (breadthBeforeDate_ == clock_.date)
        return breadthBefore_;
    std::map<int32_t, std::vector<ShareDay>> byDate;
    for (const State& s : states_) {
        if (s.kind != Kind::Share)
            continue;
        // A year of them is what the breadth charts show.
        const std::vector<q::Bar> bars = s.pastDays(clock_.date, dateOf(dayOf(clock_.date) - std::chrono::days(365)));
        for (size_t k = 1; k < bars.size(); ++k)
            if (bars[k - 1].close > 0)
                byDate[bars[k].date].push_back({double(bars[k].close) / double(bars[k - 1].close) - 1, s.traits.limit});
    }
    breadthBefore_.clear();
    for (const auto& [date, shares] : byDate)
        breadthBefore_.push_back(breadthOf(date, shares));
    breadthBeforeDate_ = clock_.date;
    return breadthBefore_;
}

void QuoteMarket::raiseAlert(State& s) {
    const int64_t before = s.today.size() > 5 ? s.today[s.today.size() - 6].close : s.prevClose;
    const int32_t event = alertOf(before, s.last);
    if (event != 0 && event != s.alerted) {
        const Alert alert{clock_.date,
                          s.tradingTime(clock_.time),
                          event,
                          s.security.code,
                          s.last,
                          s.changePercent(),
                          100.0 * (double(s.last) / double(before) - 1)};
        alerts_.push_back(alert);
        if (alerts_.size() > kKeptAlerts)
            alerts_.erase(alerts_.begin());
        pendingAlerts_.push_back(alert);
    }
    s.alerted = event;
}

std::string QuoteMarket::queues(const q::HistoryRequest& r, uint32_t requestId) const {
    const State* s = find(r.code);
    if (!s || !s->traits.level2)
        return q::message(21, q::historyBody(r, 0, {}), requestId);
    const int32_t time = s->tradingTime(clock_.time);
    return q::message(21, q::orderQueueHistoryBody(r, time, s->book(1, time), s->book(2, time)), requestId);
}

std::vector<size_t> QuoteMarket::members(const q::SectorRequest& r) const {
    std::vector<size_t> out;
    if (r.memberMode == 2) {
        for (const std::string& code : r.members)
            if (auto it = byCode_.find(code); it != byCode_.end())
                out.push_back(it->second);
        return out;
    }
    if (auto it = sectors_.find(platform::text::cp936ToUtf8(r.sector)); it != sectors_.end())
        out = it->second;
    return out;
}

double QuoteMarket::rankValue(const State& s, uint32_t id) const {
    switch (id) {
        case 3:
            return double(s.last);
        case 4:
            return double(s.prevClose);
        case 5:
            return double(s.open());
        case 6:
            return double(s.high);
        case 7:
            return double(s.low);
        case 8:
            return double(s.volume);
        case 59:
            return double(s.amount);
        case 79:
            return double(s.average());
        case 92:
            return double(s.deals);
        case 80:
            return double(s.last - s.prevClose) / std::pow(10.0, s.priceUnit);
        case 81:
            return s.changePercent();
        case 82:
            return s.turnoverPercent();
        case 187:
            return s.fiveMinutePercent();
        case 188:
            return s.volumeRatio();
        case 189:
            return s.orderImbalancePercent(s.tradingTime(clock_.time));
        case 190:
            return s.amplitudePercent();
        default:
            return 0;
    }
}

std::string QuoteMarket::rankList(const q::SectorRequest& r, uint32_t requestId) const {
    std::vector<size_t> order = members(r);
    // Direction code 2 ascending, 1 descending; anything else keeps the
    // sector's order. Equal values keep it too.
    if (r.direction == 1 || r.direction == 2) {
        std::vector<std::pair<double, size_t>> keyed;
        keyed.reserve(order.size());
        for (size_t i : order)
            keyed.emplace_back(rankValue(states_[i], r.sortId), i);
        std::stable_sort(keyed.begin(), keyed.end(), [up = r.direction == 2](const auto& a, const auto& b) {
            return up ? a.first < b.first : a.first > b.first;
        });
        for (size_t k = 0; k < keyed.size(); ++k)
            order[k] = keyed[k].second;
    }
    std::vector<std::string> codes;
    codes.reserve(order.size());
    for (size_t i : order)
        codes.push_back(states_[i].security.code);
    return q::message(34, q::rankListBody(codes), requestId);
}

std::string QuoteMarket::rangedRankList(const q::RangedRankRequest& r, uint32_t requestId) const {
    // Each member's price at the range's start (the close of the minute
    // before it, else the previous close) and at its end, and what traded
    // in the minutes between: the change over the range ranks them.
    static const std::vector<uint32_t> kIds = {3, 4, 81, 8, 59};
    q::SectorRequest sector;
    sector.memberMode = 1;
    sector.sector = r.sector;
    struct Row {
        const State* s;
        int64_t from, to, volume, amount;
        double change;
    };
    std::vector<Row> rows;
    for (size_t i : members(sector)) {
        const State& s = states_[i];
        if (s.today.empty() || s.prevClose <= 0)
            continue;
        Row row{&s, s.prevClose, 0, 0, 0, 0};
        bool any = false;
        for (size_t m = 0; m < s.today.size() && m < s.sessionMinutes->size(); ++m) {
            const uint32_t t = static_cast<uint32_t>((*s.sessionMinutes)[m]);
            if (t < r.start) {
                row.from = s.today[m].close;
                continue;
            }
            if (r.end && t > r.end)
                break;
            row.to = s.today[m].close;
            row.volume += s.today[m].volume;
            row.amount += s.today[m].amount;
            any = true;
        }
        if (!any || row.from <= 0)
            continue;
        row.change = 100.0 * double(row.to - row.from) / double(row.from);
        rows.push_back(row);
    }
    const auto key = [&](const Row& a) {
        switch (r.sortId) {
            case 8:
                return double(a.volume);
            case 59:
                return double(a.amount);
            case 3:
                return double(a.to);
            default:
                return a.change;
        }
    };
    std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) { return key(a) > key(b); });
    rows.resize(std::min<size_t>(rows.size(), 100));
    std::vector<q::RangedRankRow> out;
    for (const Row& row : rows) {
        const State& s = *row.s;
        out.push_back({s.security.code,
                       {row.to * s.priceFactor, row.from * s.priceFactor, std::llround(row.change * 10000),
                        row.volume * s.volumeFactor, row.amount * s.amountFactor}});
    }
    return q::message(46, q::rangedRankListBody(r.observer, r.sector, kIds, out), requestId);
}

std::string QuoteMarket::top8(const q::SectorRequest& r, uint32_t requestId) const {
    // The sector's traded members; none gives no rows.
    std::vector<const State*> pool;
    for (size_t i : members(r))
        if (!states_[i].sessionMinutes->empty())
            pool.push_back(&states_[i]);
    const size_t rows = std::min<size_t>(pool.size(), 8);
    // The nine lists in the order the composite ranking reads them, each by
    // its field, direction and the scale its value travels at.
    const struct {
        uint32_t field;
        bool descending;
        double scale;
    } lists[] = {{81, true, 100}, {81, false, 100}, {187, true, 100}, {187, false, 100}, {82, true, 100},
                 {59, true, 1},   {190, true, 100}, {189, true, 100}, {188, true, 10000}};
    std::vector<q::Top8Group> groups;
    for (const auto& l : lists) {
        std::vector<std::pair<double, const State*>> keyed;
        for (const State* s : pool)
            keyed.emplace_back(rankValue(*s, l.field), s);
        std::partial_sort(keyed.begin(), keyed.begin() + static_cast<std::ptrdiff_t>(rows), keyed.end(),
                          [&](const auto& a, const auto& b) {
                              if (a.first != b.first)
                                  return l.descending ? a.first > b.first : a.first < b.first;
                              return a.second->security.code < b.second->security.code;
                          });
        q::Top8Group group{l.field, {}};
        for (size_t k = 0; k < rows; ++k) {
            const State& s = *keyed[k].second;
            group.rows.push_back({s.security.code, s.last * s.priceFactor, (s.last - s.prevClose) * s.priceFactor,
                                  std::llround(keyed[k].first * l.scale)});
        }
        groups.push_back(std::move(group));
    }
    return q::message(9, q::top8Body(rows ? groups : std::vector<q::Top8Group>{}), requestId);
}

void QuoteMarket::rollOver(const ServerClock& clock) {
    for (State& s : states_) {
        if (!s.today.empty() || s.sessionMinutes->empty()) {
            s.laterDays.push_back(s.dayBar(clock_.date));
            if (s.futures())
                s.prevSettle = s.settlement(s.laterDays.back());
            s.fiveDays = 0;
            const std::vector<q::Bar> past = s.pastDays(clock.date);
            for (size_t i = past.size() >= 5 ? past.size() - 5 : 0; i < past.size(); ++i)
                s.fiveDays += past[i].volume;
        }
        if (s.sessionMinutes->empty())  // a net value a day
            s.last = s.onStep(scaledPrice(s.last, 1 + s.traits.deviation * s.rng.normal()));
        s.prevClose = s.last;
        s.drift = double(s.last);
        s.lastMove.reset();
        s.high = s.low = s.last;
        s.volume = s.amount = s.deals = s.lastVolume = 0;
        s.today.clear();
        s.builtMinutes = 0;
        s.trades.clear();
        s.alerted = 0;
    }
    alerts_.clear();  // a day's alerts are the day's
    pendingAlerts_.clear();
}

void QuoteMarket::fillMinutes(State& s) {
    const int32_t label = s.tradingTime(clock_.time) / 100 * 100;
    const auto& all = *s.sessionMinutes;
    for (size_t i = s.today.size(); i < all.size() && all[i] <= label; ++i)
        s.today.push_back(Minute::at(s.last));
}

void QuoteMarket::move(State& s, Clock::time_point now) {
    if (s.sessionMinutes->empty())
        return;  // no trading: a net value a day
    fillMinutes(s);
    Rng& r = s.rng;
    const int64_t lower = std::max<int64_t>(s.tick, std::llround(s.prevClose * (1 - s.traits.limit)));
    const int64_t upper = std::llround(s.prevClose * (1 + s.traits.limit));
    // A random walk whose deviation over the session's seconds is the
    // kind's daily one; a step covers the time since the last (a second at
    // the default pace), at most a minute.
    const double elapsed =
        s.lastMove ? std::clamp(std::chrono::duration<double>(now - *s.lastMove).count(), 0.0, 60.0) : 1.0;
    s.lastMove = now;
    const double seconds = double(s.sessionMinutes->size()) * 60;
    const double deviation = s.traits.deviation * std::sqrt(elapsed / seconds);
    s.drift = std::clamp(s.drift * (1 + deviation * r.normal()), double(lower), double(upper));
    // Exchange rates are dealt a pip either side of where they stand.
    const int64_t bounce = s.kind == Kind::Forex ? r.between(-1, 1) * s.tick : 0;
    const int64_t price = std::clamp(s.onStep(std::llround(s.drift)) + bounce, lower, upper);
    const int64_t perSecond = std::max<int64_t>(1, s.dayVolume / (int64_t(s.sessionMinutes->size()) * 60));
    const bool lots = s.kind == Kind::Share || s.kind == Kind::BShare || s.kind == Kind::Fund ||
                      s.kind == Kind::Warrant || s.kind == Kind::HKShare;
    const int64_t shares = s.kind == Kind::Forex ? 0
                           : lots                ? std::max<int64_t>(1, perSecond * r.between(20, 180) / 10000) * 100
                                                 : std::max<int64_t>(1, perSecond * r.between(50, 150) / 100);
    s.trade(s.tradingTime(clock_.time), price, shares);
    const int32_t deals = static_cast<int32_t>(r.between(1, 8));
    s.deals += deals;
    if (!s.trades.empty())
        s.trades.back().count = deals;
    s.moved = true;
}

std::vector<std::pair<size_t, std::string>> QuoteMarket::tick(Clock::time_point now, size_t count) {
    std::lock_guard lock(mutex_);
    const ServerClock clock = serverClockOf(now);
    if (clock.date != clock_.date)
        rollOver(clock);
    clock_ = clock;
    std::vector<size_t> moved;
    const size_t n = count == 0 ? states_.size() : count;
    moved.reserve(std::min(n, states_.size()));
    for (size_t k = 0; k < n && !states_.empty(); ++k) {
        const size_t i = count == 0 ? k : next_++ % states_.size();
        State& s = states_[i];
        if (s.moved)
            continue;  // more steps asked than securities: each once
        move(s, now);
        if (s.moved)
            moved.push_back(i);
        if (s.moved && s.kind == Kind::Share)
            raiseAlert(s);
    }
    std::vector<std::pair<size_t, std::string>> pushes;
    for (const auto& [connection, subscribed] : subscriptions_) {
        std::vector<q::SecurityValues> list;
        for (size_t i : moved) {
            auto it = subscribed.find(i);
            if (it == subscribed.end())
                continue;
            const State& s = states_[i];
            const std::set<uint32_t>& ids = it->second;
            std::vector<uint32_t> changed;
            for (uint32_t id : ids) {
                const bool changedNow = id == 3   ? s.lastChanged
                                        : id == 6 ? s.highChanged
                                        : id == 7 ? s.lowChanged
                                                  : true;
                const bool served = id == 2 || id == 3 || id == 6 || id == 7 || id == 8 || id == 59 || id == 79 ||
                                    id == 92 || (id >= 11 && id <= 50) || (id >= 80 && id <= 82) ||
                                    (id >= 187 && id <= 190) || (id >= 482 && id <= 486) || id == 57 || id == 58 ||
                                    (id == 155 && !pendingAlerts_.empty());
                if (changedNow && served)
                    changed.push_back(id);
            }
            // A trade travels with its own volume and side, which the client
            // needs to add it to the day's ticks, whatever it listed.
            if (!s.security.index && s.lastVolume > 0 && ids.count(8))
                changed.insert(changed.end(), {10, 56});
            // A level-2 share's book travels with its order queues, as the
            // level-2 feed pushes them: a queue asked for once stays right
            // when the best price moves.
            if (s.traits.level2 &&
                std::any_of(ids.begin(), ids.end(), [](uint32_t id) { return id >= 11 && id <= 50; }))
                changed.push_back(91);
            if (changed.empty())
                continue;
            // The alerts travel in a message of the breadth security's own:
            // the client hands a message's market events to its first code.
            if (s.security.code == kBreadthCode && std::find(changed.begin(), changed.end(), 155u) != changed.end())
                pushes.emplace_back(connection,
                                    q::message(64, q::quotePushBody({{s.security.code, values(s, changed)}})));
            else
                list.push_back({s.security.code, values(s, changed)});
        }
        if (!list.empty())
            pushes.emplace_back(connection, q::message(64, q::quotePushBody(list)));
    }
    for (size_t i : moved) {
        // The breadth security pushed the pending alerts to whoever listens.
        if (states_[i].security.code == kBreadthCode)
            pendingAlerts_.clear();
        states_[i].moved = false;
    }
    return pushes;
}

}  // namespace testkit::standin
