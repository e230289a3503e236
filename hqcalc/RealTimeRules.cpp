/*
 * Works out suspension lengths from a coded flag and volume changes between two states of the
 * order book. The two functions are independent and keep no state.
 */
#include "hqcalc/RealTimeRules.h"

#include <charconv>
#include <cmath>
#include <string>

namespace hqcalc {
namespace {

// The shortest decimal text of the value, as the flag and date are compared
// character by character.
std::string ShortestText(double AValue) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, AValue);
    return std::string(buf, r.ptr);
}

}  // namespace

std::int32_t SuspensionMinutes(double ASuspensionFlag, double ATradeDate) {
    const std::string s = ShortestText(ASuspensionFlag);
    const std::string d = ShortestText(ATradeDate);
    if (s.size() < 2)
        return 0;
    // The last digit is the length code and the digits before it are the month and day it applies
    // to. Flag 1152 on 20240115 splits into "115" and '2'; "115" matches the date, giving 120
    // minutes.
    const char c = s.back();
    const std::string h = s.substr(0, s.size() - 1);
    // A date too short to hold the day's digits cannot match the flag.
    const auto dayPart = [&](std::size_t AFrom, std::size_t ALen) {
        return d.size() >= AFrom + ALen ? d.substr(AFrom, ALen) : std::string();
    };
    // Three digits mean a month below 10, whose leading zero the number lost; four are compared
    // with the full month and day.
    if (h.size() == 3 && h != dayPart(5, 3))
        return 0;
    if (h.size() == 4 && h != dayPart(4, 4))
        return 0;
    switch (c) {
        case '1':
            return 60;
        case '2':
        case '3':
        case '4':
            return 120;
        case '9':
            return 240;
        default:
            return 0;
    }
}

std::vector<double> LevelVolumeDiffs(const std::vector<TBookLevel>& ALevels, const std::vector<TVolumeInfo>& ALast) {
    // One entry per level, in the same order; a level without a price or a matching earlier price
    // keeps 0.
    std::vector<double> diffs(ALevels.size(), 0.0);
    for (std::size_t l = 0; l < ALevels.size(); ++l) {
        const TBookLevel& level = ALevels[l];
        if (!level.HasPrice || level.Price == 0)
            continue;
        // Prices are matched within a tolerance because they are doubles. The loop does not stop
        // at a match, so the last one counts; a volume falling from 500 to 300 gives -200.
        for (const TVolumeInfo& last : ALast)
            if (last.Price != 0 && std::fabs(last.Price - level.Price) < 1e-6 && last.Volume > 1e-6)
                diffs[l] = level.Volume - last.Volume;
    }
    return diffs;
}

}  // namespace hqcalc
