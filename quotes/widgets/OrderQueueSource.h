#pragma once

// What the order queues read from their security's data object: values of
// the real-time item and the level-2 queue behind a price. The page frame
// adapts its data object to this; tests hand in plain vectors.

#include "quotes/widgets/OrderQueueLayout.h"

#include <cstdint>

namespace quotes::widgets {

class IOrderQueueSource {
public:
    virtual ~IOrderQueueSource() = default;
    // False without a real-time item.
    virtual bool HasRealTimeItem() = 0;
    // A value of the real-time item by id (11 bid price, 21 ask price, 31 bid
    // volume, 41 ask volume, and the later levels after them).
    virtual double ItemValue(std::int32_t id) = 0;
    // side: 1 buy, 2 sell.
    virtual std::int32_t ConsignCountLength(std::int32_t side, double price) = 0;
    virtual std::int32_t ConsignTotalCount(std::int32_t side, double price) = 0;
    // An empty order past the queue's end.
    virtual TQueueOrder ConsignCountData(std::int32_t side, std::int32_t index, double price) = 0;
};

}  // namespace quotes::widgets
