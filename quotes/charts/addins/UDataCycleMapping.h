#pragma once

// TDataCycleMapping: for every bar of a main series, the bar of an added
// series (an overlaid security, a signal series) that belongs to it, found
// by comparing the bars' date-times at the granularity of the chart's cycle.
// Date-times are days since 1899-12-30 with the time as the fraction.

#include <cstdint>
#include <span>
#include <vector>

namespace quotes::charts::addins {

class TDataCycleMapping {
public:
    std::int32_t CycleType() const { return m_cycleType; }
    void SetCycleType(std::int32_t v) { m_cycleType = v; }
    const std::vector<std::int32_t>& MapArray() const { return m_mapArray; }

    // Fills the map for the main bars from AStartCycle on; both arrays are
    // ascending. Entries below AStartCycle keep their values.
    void MappingDataCycle(std::span<const double> AAddDateTimeArray, std::span<const double> AMainDateTimeArray,
                          std::int32_t AStartCycle);

    // -1 when A belongs to an earlier bar than B, 1 to a later one, 0 to the
    // same; -2 for a cycle type without a rule.
    static int CompareDateTime(std::int32_t cycleType, double A, double B);

private:
    std::int32_t FindAddIndex(std::int32_t from, std::span<const double> add, double X) const;

    std::int32_t m_cycleType = -1;
    std::vector<std::int32_t> m_mapArray;
};

// A date-time (days since 1899-12-30) of a yyyymmdd date and an HHMMSS time.
double EncodeDateTime(std::int32_t yyyymmdd, std::int32_t hhmmss);
// yyyymmdd of a date-time.
std::int32_t DateOfDateTime(double dt);

}  // namespace quotes::charts::addins
