#pragma once

#include "testkit/QuoteWire.h"

#include <cstdint>
#include <string>
#include <vector>

// The short-term alerts of the stand-in market: a share that moved sharply
// within five minutes, as the alert window and the ticker under the intraday
// chart list them. They belong to the breadth security (881001.ZL): its
// history kind 30 holds the day's alerts so far, its field 155 pushes the new
// ones. Pure steps; the market finds the moves.
namespace testkit::standin {

// The alert kinds of the shipped alert list: a sharp rise and a sharp fall.
inline constexpr int32_t kAlertRise = 15, kAlertFall = 16;
// A move of this ratio within five minutes raises an alert.
inline constexpr double kAlertMove = 0.008;

struct Alert {
    int32_t date = 0, time = 0;  // yyyymmdd, HHMMSS
    int32_t event = 0;           // kAlertRise or kAlertFall
    std::string code;
    int64_t price = 0;       // hundredths
    double change = 0;       // the day's change, per cent
    double fiveMinutes = 0;  // the move that raised it, per cent
};

// The alert a five-minute move raises: a rise or fall of at least
// kAlertMove from `before` to `now` (hundredths), none else (event 0).
int32_t alertOf(int64_t before, int64_t now);

// The history table (kind 30) of the alerts, oldest first: 1 date, 2 time,
// 157 the alert kind, 130 the code (text), 3 the price, 81 the day's change
// and 187 the five-minute move in per cent, 387 spare (0).
std::string alertHistoryBody(const quote::HistoryRequest& request, const std::vector<Alert>& alerts);
// The field-155 value of a push: the alerts as signal records (kind,
// date, time, code, then 3, 81 and 187 at the wire's decimals: the price of
// a share at two, the per cents at four).
std::string alertRecords(const std::vector<Alert>& alerts);

}  // namespace testkit::standin
