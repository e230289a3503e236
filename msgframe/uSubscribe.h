#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "msgframe/uAnsiStrings.h"
#include "msgframe/uSerialize.h"

// Reader of the content the messaging server pushes for a subscription:
//   Word item count N, then N times: Word indicator id, Word value count M,
//   M texts (Word byte count + UTF-8 bytes). Bytes after the N-th item are
//   ignored.
namespace msgframe {

class TMemoryStream;

// One indicator with its values; the list belongs to the TPublish it came from.
struct TPublishIndicatorRecord {
    uint16_t IndicatorId = 0;
    TAnsiStringList* IndicatorValueList = nullptr;
};

class TPublish {
public:
    TPublish();
    ~TPublish();
    TPublish(const TPublish&) = delete;
    TPublish& operator=(const TPublish&) = delete;

    // The content to read; not owned.
    TMemoryStream* Buffer() const { return FBuffer; }
    void SetBuffer(TMemoryStream* stream) { FBuffer = stream; }

    // Parses Buffer from its first byte. False on short or damaged content
    // (or no buffer); the records completed before stay available.
    bool Deserialize();
    int Count() const { return static_cast<int>(FPublishIndicatorItem.size()); }
    int Capacity() const { return FCapacity; }
    // Any index outside 0..Count-1 gives the empty record {0, nullptr}.
    TPublishIndicatorRecord GetPublishIndicatorItem(int Index) const;
    // Inserts at Index (0..Count); the list passes to this object. Throws
    // Exception "超出范围赋值！" for any other index, nothing changed.
    void InsertPublishIndicatorItem(int Index, uint16_t IndicatorId, std::unique_ptr<TAnsiStringList> List);
    // Frees every value list; the capacity stays.
    void Clear();

private:
    struct Item {
        uint16_t IndicatorId = 0;
        std::unique_ptr<TAnsiStringList> IndicatorValueList;
    };
    void Grow();

    TMemoryStream* FBuffer = nullptr;
    TStreamSerializer FSerializer;
    int FCapacity = 0;
    std::vector<Item> FPublishIndicatorItem;
};

}  // namespace msgframe
