#include "testkit/standin/ShortTermAlerts.h"

#include "testkit/QuoteServer.h"

#include <cmath>

namespace testkit::standin {

namespace q = testkit::quote;

namespace {

std::string alertText(const std::string& text) { return q::packedUInt(static_cast<uint32_t>(text.size())) + text; }

// A column of numbers as running differences, scaled by `unit` on reading.
void putAlertColumn(std::string& out, uint32_t id, uint32_t unit, const std::vector<int64_t>& values) {
    out += q::packedUInt(id) + q::packedUInt(0) + q::packedUInt(unit);
    int64_t last = 0;
    for (int64_t v : values) {
        out += q::packedInt64(v - last);
        last = v;
    }
}

int64_t alertHundredths(double percent) { return std::llround(percent * 100); }

}  // namespace

int32_t alertOf(int64_t before, int64_t now) {
    if (before <= 0)
        return 0;
    const double move = double(now) / double(before) - 1;
    return move >= kAlertMove ? kAlertRise : move <= -kAlertMove ? kAlertFall : 0;
}

std::string alertHistoryBody(const q::HistoryRequest& request, const std::vector<Alert>& alerts) {
    std::string out = q::packedUInt(request.form) + q::code(request.code) + q::packedUInt(request.kind);
    const size_t echoed = request.form == 2 ? 4 : 2;
    for (size_t i = 0; i < echoed; ++i)
        out += q::packedUInt(i < request.args.size() ? request.args[i] : 0);
    const auto rows = static_cast<uint32_t>(alerts.size());
    out += q::packedUInt(rows) + q::packedUInt(0) + q::packedUInt(rows ? 8 : 0);
    if (rows) {
        // The dates as the first date and day steps, the codes as texts.
        out += q::packedUInt(1) + q::packedUInt(2) + q::packedUInt(0) +
               q::packedUInt(static_cast<uint32_t>(alerts.front().date));
        for (size_t i = 1; i < alerts.size(); ++i)
            out += q::packedUInt(alerts[i].date == alerts[i - 1].date ? 0 : 1);
        std::vector<int64_t> times, events, prices, changes, moves, spare(alerts.size(), 0);
        for (const Alert& a : alerts) {
            times.push_back(a.time);
            events.push_back(a.event);
            prices.push_back(a.price);
            changes.push_back(alertHundredths(a.change));
            moves.push_back(alertHundredths(a.fiveMinutes));
        }
        putAlertColumn(out, 2, 0, times);
        putAlertColumn(out, 157, 0, events);
        out += q::packedUInt(130) + q::packedUInt(4) + q::packedUInt(0);
        for (const Alert& a : alerts)
            out += alertText(a.code);
        putAlertColumn(out, 3, 2, prices);
        putAlertColumn(out, 81, 2, changes);
        putAlertColumn(out, 187, 2, moves);
        putAlertColumn(out, 387, 0, spare);
    }
    return out + q::packedUInt(0);  // no extra values
}

std::string alertRecords(const std::vector<Alert>& alerts) {
    std::string out = q::packedUInt(static_cast<uint32_t>(alerts.size()));
    for (const Alert& a : alerts) {
        out += q::packedUInt(1) + q::packedUInt(static_cast<uint32_t>(a.event)) +
               q::packedUInt(static_cast<uint32_t>(a.date)) + q::packedUInt(static_cast<uint32_t>(a.time)) +
               alertText(a.code) + q::packedUInt(3);
        out += q::packedUInt(3) + q::packedInt64(a.price);
        out += q::packedUInt(81) + q::packedInt64(alertHundredths(a.change) * 100);
        out += q::packedUInt(187) + q::packedInt64(alertHundredths(a.fiveMinutes) * 100);
        out += alertText("");  // no comment
    }
    return out;
}

}  // namespace testkit::standin
