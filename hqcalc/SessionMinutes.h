#pragma once

#include <cstdint>
#include <vector>

// The intraday minute axis shared by the market-data client's data items and
// the main program's security objects: one walk over the sessions of a day.
namespace hqcalc {

// Where a time before the first open of sessions that pass midnight goes.
enum class TBeforeOpen : std::uint8_t {
    // Always after midnight (the data items' rule).
    NextDay,
    // After midnight only when it is nearer the previous night's last close
    // than the next open; always for sessions that run round the clock.
    Nearer,
};

struct TMinuteAxis {
    // Session bounds as fractions of a day, in pairs, ascending; bounds after
    // midnight above 1.0.
    std::vector<double> Bounds;
    bool CrossDay = false;
    bool FullDay = false;
    TBeforeOpen BeforeOpen = TBeforeOpen::NextDay;
};

// The minute index of date-time ADateTime (days with the time as fraction):
// 0 at the first open, each later session one index after the previous close,
// a break mapped to the next session's first minute (8 minutes of grace after
// a close), the last index from the day's close on. -1 without a usable table.
std::int32_t SessionMinuteIndex(const double* ABounds, std::int32_t ACount, bool ACrossDay, double ADateTime,
                                TBeforeOpen ABeforeOpen = TBeforeOpen::NextDay, bool AFullDay = false);
std::int32_t SessionMinuteIndex(const TMinuteAxis& AAxis, double ADateTime);

// The bar slot of a minute index for bars of AStep minutes: the first minute
// of a session and the next AStep - 1 share one slot (start + step * k), at
// most the session's end. ASessionMinutes holds each session's start and end
// on the minute axis. With bit 0 of AOption and step 1 the index itself, at
// most the day's last. 0 for an empty or odd table or a step below 1.
std::int32_t MinuteTimeSlot(std::int32_t AMinute, const std::vector<std::int32_t>& ASessionMinutes, std::int32_t AStep,
                            std::int32_t AOption);

}  // namespace hqcalc
