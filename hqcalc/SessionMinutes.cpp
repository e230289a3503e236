/*
 * Places a time of day on a minute axis that leaves out the breaks between sessions, then groups
 * axis minutes into bars.
 */
#include "hqcalc/SessionMinutes.h"

#include <cmath>

namespace hqcalc {

std::int32_t SessionMinuteIndex(const double* b, std::int32_t count, bool crossDay, double t, TBeforeOpen beforeOpen,
                                bool fullDay) {
    if (count <= 0 || count % 2 != 0 || !b)
        return -1;
    double f = t - std::floor(t);
    if (crossDay) {
        if (beforeOpen == TBeforeOpen::NextDay) {
            if (f < b[0])
                f += 1;
        } else if (f <= b[0]) {
            // With an open at 21:00 and a last close at 15:00, 17:00 is nearer the close and moves
            // after midnight, 19:00 stays before the open and yields 0, and the tie at 18:00
            // moves.
            const double lastClose = b[count - 1] - std::floor(b[count - 1]);
            if (fullDay || b[0] - f >= f - lastClose)
                f += 1;
        }
    }
    // The small addend keeps a whole minute that floating point left just below its value from
    // being floored to the one before.
    auto m = [](double x) { return static_cast<std::int32_t>(std::floor(x * 1440 + 0.000001)); };
    const std::int32_t sessions = count / 2;
    double before = 0;  // length of the sessions before k, in days
    for (std::int32_t k = 0; k < sessions; ++k) {
        const double s = b[2 * k], e = b[2 * k + 1];
        const double through = before + (e - s);
        if (f < s)
            return k == 0 ? 0 : m(before) + 1;
        if (f < e)
            return m(f - s + before) + k;
        if (k == sessions - 1)
            return m(through) + k;
        if (f < e + 8.0 / 1440)
            return m(through);
        before = through;
    }
    return -1;
}

std::int32_t SessionMinuteIndex(const TMinuteAxis& a, double t) {
    return SessionMinuteIndex(a.Bounds.data(), static_cast<std::int32_t>(a.Bounds.size()), a.CrossDay, t, a.BeforeOpen,
                              a.FullDay);
}

std::int32_t MinuteTimeSlot(std::int32_t minute, const std::vector<std::int32_t>& s, std::int32_t step,
                            std::int32_t option) {
    if (s.empty() || s.size() % 2 != 0 || step < 1)
        return 0;
    if ((option & 1) != 0 && step == 1)
        return minute < s.back() ? minute : s.back();
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        const std::int32_t start = s[i], end = s[i + 1];
        if (minute < start || minute > end)
            continue;
        // For start 0 and step 5, minute 6 gives 5 * (5 / 5 + 1) = 10. At the start minute -1 / 5
        // truncates to 0, so the slot is 5.
        const std::int32_t slot = start + step * ((minute - start - 1) / step + 1);
        return slot < end ? slot : end;
    }
    return 0;
}

}  // namespace hqcalc
