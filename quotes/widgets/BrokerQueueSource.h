#pragma once

// What the Hong Kong broker queue reads from its security's data object:
// the price levels of each side and the broker numbers queuing at a level
// (series read with the level number as their parameter). The page frame
// adapts its data object to this; tests hand in plain vectors.

#include <cstdint>

namespace quotes::widgets {

enum TBrokerSeries : std::int32_t {
    kBidLevels = 290,
    kAskLevels = 293,
    kBidBrokers = 294,
    kAskBrokers = 295,
};

class IBrokerQueueSource {
public:
    virtual ~IBrokerQueueSource() = default;
    virtual void Prepare(std::int32_t id) = 0;
    // `level` is read by the broker series only.
    virtual std::int32_t Length(std::int32_t id, std::int32_t level) = 0;
    // 0 outside the series.
    virtual double Value(std::int32_t id, std::int32_t index, std::int32_t level) = 0;
};

}  // namespace quotes::widgets
