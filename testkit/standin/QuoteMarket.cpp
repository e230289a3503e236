#include "testkit/standin/QuoteMarket.h"

#include "testkit/QuoteServer.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace testkit::standin {

namespace q = testkit::quote;

int32_t tradingTime(int32_t time) {
    if (time < 93000)
        return 93000;
    if (time > 150000)
        return 150000;
    if (time > 113000 && time < 130000)
        return 113000;
    return time;
}

namespace {

// The minutes of a trading day by their start: 09:30 to 11:30, 13:00 to 15:00.
const std::vector<int32_t>& sessionMinutes() {
    static const std::vector<int32_t> minutes = [] {
        std::vector<int32_t> m;
        for (int t = 9 * 60 + 30; t <= 15 * 60; ++t)
            if (t <= 11 * 60 + 30 || t >= 13 * 60)
                m.push_back(t / 60 * 10000 + t % 60 * 100);
        return m;
    }();
    return minutes;
}

int64_t scaled(int64_t price, double factor) { return std::max<int64_t>(1, std::llround(price * factor)); }

// The factor a price kept in hundredths takes where a message states no unit
// of its own (quotes, pushes, the intraday and tick answers): funds, B shares
// and warrants are quoted in thousandths of a yuan, and the client reads
// their prices so.
int64_t priceFactor(const std::string& code) {
    const size_t dot = code.find('.');
    if (dot == std::string::npos || dot == 0 || (code.compare(dot, 3, ".SH") != 0 && code.compare(dot, 3, ".SZ") != 0))
        return 1;
    int64_t v = 0;
    for (size_t i = 0; i < dot; ++i) {
        if (code[i] < '0' || code[i] > '9')
            return 1;
        v = v * 10 + (code[i] - '0');
    }
    const auto in = [v](int64_t lo, int64_t hi) { return v >= lo && v <= hi; };
    const bool fund =
        in(150001, 150999) || in(159001, 169999) || in(184600, 184799) || in(500001, 500099) || in(510001, 510999);
    const bool other = in(200001, 200999) || in(900901, 900999) || in(30001, 39999) || in(580001, 580999);
    return fund || other ? 10 : 1;
}

// The trades a share keeps for the tick answers: the day's latest.
constexpr size_t kKeptTrades = 2000;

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

}  // namespace

struct QuoteMarket::State {
    Security security;
    int64_t priceFactor = 1;    // see priceFactor()
    std::vector<q::Bar> days;   // before today, oldest first
    std::vector<q::Bar> today;  // the day's minutes so far
    int64_t prevClose = 0;
    int64_t last = 0, high = 0, low = 0;
    int64_t volume = 0, amount = 0, deals = 0;
    int64_t dayVolume = 0;  // a typical day's
    double limit = 0.1;     // the day's largest move either way
    bool lastChanged = false, highChanged = false, lowChanged = false;
    std::deque<q::Trade> trades;  // the day's latest, oldest first
    Rng rng{0};

    int64_t open() const { return today.empty() ? last : today.front().open; }

    // The order book of a share: ten levels a side a cent apart around the
    // last trade (a buyer-initiated trade took the best offer), volumes drawn
    // per level and minute; the best levels' volumes are their queues.
    int64_t levelPrice(int side, int level) const {  // side 1 bid, 2 ask
        const bool lifted = !trades.empty() && trades.back().side == 0;
        const int64_t bid1 = lifted ? last - 1 : last;
        return side == 1 ? std::max<int64_t>(0, bid1 - level) : bid1 + 1 + level;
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
    q::Bar dayBar(int32_t date) const { return {date, 150000, open(), high, low, last, volume, amount}; }
    // The year's bars and today's.
    std::vector<q::Bar> allDays(int32_t date) const {
        std::vector<q::Bar> bars = days;
        bars.push_back(dayBar(date));
        return bars;
    }
    void trade(int32_t time, int64_t price, int64_t shares) {
        // A rise lifts the offer (buyer-initiated), a fall hits the bid; an
        // unchanged price keeps the last side.
        const int32_t side = price > last ? 0 : price < last ? 1 : trades.empty() ? 0 : trades.back().side;
        trades.push_back({time, price, shares, side});
        if (trades.size() > kKeptTrades)
            trades.pop_front();
        const int64_t money = shares * price / 100;
        lastChanged = price != last;
        highChanged = price > high;
        lowChanged = price < low;
        last = price;
        high = std::max(high, price);
        low = std::min(low, price);
        volume += shares;
        amount += money;
        q::Bar& m = today.back();
        m.close = price;
        m.high = std::max(m.high, price);
        m.low = std::min(m.low, price);
        m.volume += shares;
        m.amount += money;
    }
};

QuoteMarket::QuoteMarket(std::vector<Security> universe, uint64_t seed, Clock::time_point now)
    : clock_(serverClockOf(now)) {
    states_.reserve(universe.size());
    const std::chrono::sys_days today = dayOf(clock_.date);
    for (Security& security : universe) {
        State s;
        s.rng = Rng(mix(seed, security.code));
        Rng& r = s.rng;
        s.limit = security.index ? 0.06 : 0.095;
        s.dayVolume = security.index ? r.between(2'000'000'000, 30'000'000'000) : r.between(20'000, 800'000) * 100;
        int64_t price = security.basePrice * r.between(85, 115) / 100;
        const double spread = security.index ? 0.012 : 0.02;
        // A year of weekdays before today.
        for (auto d = today - std::chrono::days(365); d < today; d += std::chrono::days(1)) {
            const unsigned weekday = std::chrono::weekday{d}.c_encoding();
            if (weekday == 0 || weekday == 6)
                continue;
            q::Bar b;
            b.date = dateOf(d);
            b.time = 150000;
            b.open = scaled(price, 1 + 0.003 * r.normal());
            b.close = scaled(price, 1 + std::clamp(spread * r.normal(), -s.limit, s.limit));
            b.high = scaled(std::max(b.open, b.close), 1 + 0.012 * r.unit());
            b.low = scaled(std::min(b.open, b.close), 1 - 0.012 * r.unit());
            b.volume = s.dayVolume * r.between(60, 140) / 100 / 100 * 100;
            b.amount = (b.volume * (b.open + b.high + b.low + b.close) / 400 + 500) / 1000 * 1000;
            s.days.push_back(b);
            price = b.close;
        }
        s.prevClose = price;
        s.last = s.high = s.low = scaled(price, 1 + 0.003 * r.normal());
        s.priceFactor = priceFactor(security.code);
        s.security = std::move(security);
        // The day so far, minute by minute.
        const int32_t label = tradingTime(clock_.time) / 100 * 100;
        for (int32_t minute : sessionMinutes()) {
            if (minute > label)
                break;
            s.today.push_back({clock_.date, minute, s.last, s.last, s.last, s.last, 0, 0});
            const int64_t lower = std::max<int64_t>(1, std::llround(s.prevClose * (1 - s.limit)));
            const int64_t upper = std::llround(s.prevClose * (1 + s.limit));
            s.trade(minute, std::clamp(scaled(s.last, 1 + 0.0012 * r.normal()), lower, upper),
                    s.dayVolume / 242 * r.between(30, 170) / 100 / 100 * 100);
            s.deals += r.between(10, 400);
        }
        byCode_[s.security.code] = states_.size();
        states_.push_back(std::move(s));
    }
}

QuoteMarket::~QuoteMarket() = default;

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
    return s ? s->today : std::vector<q::Bar>{};
}

std::vector<q::FieldValue> QuoteMarket::values(const State& s, const std::vector<uint32_t>& ids) const {
    std::vector<q::FieldValue> out;
    for (uint32_t id : ids) {
        int64_t v;
        switch (id) {
            case 1:
                v = clock_.date;
                break;
            case 2:
                v = tradingTime(clock_.time);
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
                v = s.volume;
                break;
            case 10:  // the last trade's volume and its side
                v = s.trades.empty() ? 0 : s.trades.back().volume;
                break;
            case 56:
                v = s.trades.empty() ? 0 : s.trades.back().side;
                break;
            case 59:
                v = s.amount;
                break;
            case 79:
                v = s.average();
                break;
            case 92:
                v = s.deals;
                break;
            default:
                // Ten bid and ask prices, then their volumes, for shares.
                if (id >= 11 && id <= 50 && !s.security.index) {
                    const int side = (id - 11) / 10 % 2 == 0 ? 1 : 2, level = static_cast<int>((id - 11) % 10);
                    v = id <= 30 ? s.levelPrice(side, level) : s.levelVolume(side, level, tradingTime(clock_.time));
                    break;
                }
                continue;  // a field the stand-in does not serve
        }
        const bool price = (id >= 3 && id <= 7) || id == 79 || (id >= 11 && id <= 30);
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
        auto it = mine.find(r.code);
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
        const State* s = find(r.code);
        if (!s || r.ids.empty())
            continue;
        mine[s->security.code].insert(r.ids.begin(), r.ids.end());
        listed.insert(r.ids.begin(), r.ids.end());
        list.push_back({s->security.code, values(*s, r.ids)});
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
            }
            return q::message(3, q::dailyBarsBody(r.code, 2, bars), requestId);
        }
        case 5: {
            static const size_t kGroup[] = {1, 5, 10, 15, 30, 60};
            const uint32_t code = std::min<uint32_t>(arg(0), 5);
            return q::message(
                5, q::minuteBarsBody(r.code, code, 2, s ? minuteGroups(s->today, kGroup[code]) : std::vector<q::Bar>{}),
                requestId);
        }
        case 17: {
            if (!s)
                return q::message(17, q::packedUInt(0), requestId);
            std::vector<q::Minute> minutes;
            int64_t volume = 0, amount = 0;
            for (const q::Bar& b : s->today) {
                volume += b.volume;
                amount += b.amount;
                minutes.push_back({b.time, b.close * s->priceFactor,
                                   (volume ? amount * 1000 / volume : b.close * 10) * s->priceFactor, b.volume,
                                   b.amount});
            }
            return q::message(17, q::intradayBody(r.code, s->security.index, minutes), requestId);
        }
        case 18: {
            if (!s)
                return q::message(18, q::packedUInt(0), requestId);
            std::vector<q::Trade> trades(s->trades.begin(), s->trades.end());
            for (q::Trade& t : trades)
                t.price *= s->priceFactor;
            return q::message(18, q::ticksBody(r.code, trades, static_cast<uint32_t>(s->deals)), requestId);
        }
        default:
            return q::message(r.type, q::packedUInt(0), requestId);
    }
}

std::string QuoteMarket::table(const q::HistoryRequest& r) const {
    const State* s = find(r.code);
    if (!s)
        return q::historyBody(r, 0, {});
    switch (r.kind) {
        case 1: {  // the day's minutes
            // Dated, so the client files them under today, not under day 0.
            std::vector<q::HistoryColumn> columns = {
                intColumn(1, 2, s->today, &q::Bar::date), intColumn(2, 0, s->today, &q::Bar::time),
                column(3, 2, s->today, &q::Bar::close), column(8, 0, s->today, &q::Bar::volume),
                column(59, 0, s->today, &q::Bar::amount)};
            if (!s->security.index) {
                q::HistoryColumn average{79, 0, 3, {}};
                int64_t volume = 0, amount = 0;
                for (const q::Bar& b : s->today) {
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
            const bool minutes = span >= 4;
            if (minutes) {
                bars = minuteGroups(s->today, minutesOfPeriod(span - 2));
            } else {
                bars = s->allDays(clock_.date);
                if (span == 1)  // weeks, Monday to Sunday
                    bars =
                        merge(bars, [](const q::Bar& b) { return (dayOf(b.date).time_since_epoch().count() + 3) / 7; });
                else if (span == 2)
                    bars = merge(bars, [](const q::Bar& b) { return b.date / 100; });
                else if (span == 3)
                    bars = merge(bars, [](const q::Bar& b) { return b.date / 10000; });
            }
            keepDates(bars, start, end);
            // A count of the latest bars rides in the style's upper half.
            const uint32_t count = style == 0xFFFF0000u ? 0 : style >> 16;
            if (count > 0 && bars.size() > count)
                bars.erase(bars.begin(), bars.end() - count);
            std::vector<q::HistoryColumn> columns = {intColumn(1, 2, bars, &q::Bar::date)};
            if (minutes)
                columns.push_back(intColumn(2, 0, bars, &q::Bar::time));
            for (auto [id, field] : {std::pair{5u, &q::Bar::open}, std::pair{6u, &q::Bar::high},
                                     std::pair{7u, &q::Bar::low}, std::pair{3u, &q::Bar::close}})
                columns.push_back(column(id, 2, bars, field));
            columns.push_back(column(8, 0, bars, &q::Bar::volume));
            columns.push_back(column(59, 0, bars, &q::Bar::amount));
            return q::historyBody(r, 0, columns);
        }
        case 3:  // the day's latest trades
            return q::historyBody(r, 5, q::tradeColumns(clock_.date, {s->trades.begin(), s->trades.end()}));
        case 10: {  // the latest trades as level-2 trades, numbered up to the day's count
            const size_t n = std::min<size_t>(s->trades.size(), 200);
            std::vector<q::OrderTrade> trades;
            for (size_t i = s->trades.size() - n; i < s->trades.size(); ++i) {
                const q::Trade& t = s->trades[i];
                // Level-2 times are in hundredths of a second (HHMMSSxx).
                trades.push_back({t.time * 100, static_cast<int32_t>(s->deals - int64_t(s->trades.size() - i) + 1),
                                  t.price * 10, t.volume, t.side + 1});
            }
            return q::historyBody(r, 0, q::orderTradeColumns(clock_.date, trades));
        }
        default:
            return q::historyBody(r, 0, {});
    }
}

std::string QuoteMarket::queues(const q::HistoryRequest& r, uint32_t requestId) const {
    const State* s = find(r.code);
    const int32_t time = tradingTime(clock_.time);
    if (!s || s->security.index)
        return q::message(21, q::historyBody(r, 0, {}), requestId);
    return q::message(21, q::orderQueueHistoryBody(r, time, s->book(1, time), s->book(2, time)), requestId);
}

void QuoteMarket::rollOver(const ServerClock& clock) {
    for (State& s : states_) {
        if (!s.today.empty())
            s.days.push_back(s.dayBar(clock_.date));
        const int32_t oldest = dateOf(dayOf(clock.date) - std::chrono::days(365));
        std::erase_if(s.days, [&](const q::Bar& b) { return b.date < oldest; });
        s.prevClose = s.last;
        s.high = s.low = s.last;
        s.volume = s.amount = s.deals = 0;
        s.today.clear();
        s.trades.clear();
    }
}

void QuoteMarket::fillMinutes(State& s) {
    const int32_t label = tradingTime(clock_.time) / 100 * 100;
    const auto& all = sessionMinutes();
    for (size_t i = s.today.size(); i < all.size() && all[i] <= label; ++i)
        s.today.push_back({clock_.date, all[i], s.last, s.last, s.last, s.last, 0, 0});
}

void QuoteMarket::move(State& s) {
    Rng& r = s.rng;
    const int64_t step = std::max<int64_t>(1, s.last / 2000);
    const int64_t lower = std::max<int64_t>(1, std::llround(s.prevClose * (1 - s.limit)));
    const int64_t upper = std::llround(s.prevClose * (1 + s.limit));
    const int64_t price = std::clamp(s.last + r.between(-2, 2) * step, lower, upper);
    const int64_t perSecond = std::max<int64_t>(1, s.dayVolume / (242 * 60));
    const int64_t shares = s.security.index ? perSecond * r.between(50, 150) / 100
                                            : std::max<int64_t>(1, perSecond * r.between(20, 180) / 10000) * 100;
    s.trade(tradingTime(clock_.time), price, shares);
    s.deals += r.between(1, 8);
}

std::vector<std::pair<size_t, std::string>> QuoteMarket::tick(Clock::time_point now) {
    std::lock_guard lock(mutex_);
    const ServerClock clock = serverClockOf(now);
    if (clock.date != clock_.date)
        rollOver(clock);
    clock_ = clock;
    for (State& s : states_) {
        fillMinutes(s);
        move(s);
    }
    std::vector<std::pair<size_t, std::string>> pushes;
    for (const auto& [connection, codes] : subscriptions_) {
        std::vector<q::SecurityValues> list;
        for (const auto& [code, ids] : codes) {
            const State* s = find(code);
            if (!s)
                continue;
            std::vector<uint32_t> changed;
            for (uint32_t id : ids) {
                const bool moved = id == 3 ? s->lastChanged : id == 6 ? s->highChanged : id == 7 ? s->lowChanged : true;
                const bool served = id == 2 || id == 3 || id == 6 || id == 7 || id == 8 || id == 59 || id == 79 ||
                                    id == 92 || (id >= 11 && id <= 50);
                if (moved && served)
                    changed.push_back(id);
            }
            // A share's trade travels with its own volume and side, which the
            // client needs to add it to the day's ticks, whatever it listed.
            if (!s->security.index && !s->trades.empty() && ids.count(8))
                changed.insert(changed.end(), {10, 56});
            if (!changed.empty())
                list.push_back({code, values(*s, changed)});
        }
        if (!list.empty())
            pushes.emplace_back(connection, q::message(64, q::quotePushBody(list)));
    }
    return pushes;
}

}  // namespace testkit::standin
