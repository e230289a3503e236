/*
 * Turns pushed content into an ordered list of indicator ids, each owning its value texts.
 * Deserialize empties the list, rewinds the buffer and then reads item by item through the
 * serializer. The capacity is counted by hand beside the vector, and clearing leaves it alone.
 */
#include "msgframe/uSubscribe.h"

#include <exception>

#include "msgframe/MemoryStream.h"

namespace msgframe {

TPublish::TPublish() = default;

TPublish::~TPublish() { Clear(); }

bool TPublish::Deserialize() {
    Clear();
    if (!FBuffer)
        return false;
    try {
        FBuffer->SetPosition(0);
        FSerializer.SetBuffer(FBuffer);
        uint16_t itemCount = 0;
        if (!FSerializer.StreamToWord(itemCount))
            return false;
        for (int i = 0; i < itemCount; ++i) {
            uint16_t id = 0;
            if (!FSerializer.StreamToWord(id))
                return false;
            auto list = std::make_unique<TAnsiStringList>();
            uint16_t valueCount = 0;
            if (!FSerializer.StreamToWord(valueCount))
                return false;
            std::string value;
            for (int k = 0; k < valueCount; ++k) {
                if (!FSerializer.StreamToAnsiString(value))
                    return false;
                list->Add(value);
            }
            // Appended only once all its values are read, so a failure inside an item drops that
            // item alone.
            InsertPublishIndicatorItem(Count(), id, std::move(list));
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

TPublishIndicatorRecord TPublish::GetPublishIndicatorItem(int Index) const {
    if (Index < 0 || Index >= Count())
        return {};
    const Item& item = FPublishIndicatorItem[static_cast<std::size_t>(Index)];
    // The raw pointer dies with the next Clear or Deserialize; inserting other items leaves it
    // valid, as only the owning pointers move.
    return {item.IndicatorId, item.IndicatorValueList.get()};
}

void TPublish::InsertPublishIndicatorItem(int Index, uint16_t IndicatorId, std::unique_ptr<TAnsiStringList> List) {
    if (Index < 0 || Index > Count())
        throw Exception("超出范围赋值！");
    if (Count() == FCapacity)
        Grow();
    FPublishIndicatorItem.insert(FPublishIndicatorItem.begin() + Index, Item{IndicatorId, std::move(List)});
}

void TPublish::Clear() { FPublishIndicatorItem.clear(); }

// From zero the capacity runs 4, 8, 12, 28, 44, 60, 76, 95: small steps first, then a quarter each
// time.
void TPublish::Grow() {
    int delta = 4;
    if (FCapacity > 64)
        delta = FCapacity / 4;
    else if (FCapacity > 8)
        delta = 16;
    FCapacity += delta;
    FPublishIndicatorItem.reserve(static_cast<std::size_t>(FCapacity));
}

}  // namespace msgframe
