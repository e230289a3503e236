#pragma once

#include "tavro/PacketBuffer.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Builders of every request the client sends. Each returns a finished
// frame (type, fields, request-id trailer, length prefix, checksum), or
// nullptr when an argument it needs is missing or the message cannot be
// built. Texts are UTF-8 here and go out in code page 936.
namespace tavro {

struct HisDataInfo;
struct SymbolRecord;

constexpr uint32_t kProtocolVersion = 3;
constexpr int kMaxRightIds = 80;
constexpr size_t kMaxUserNameBytes = 31;
// One part of a subscription message lists at most this many distinct ids.
constexpr int kMaxSubscriptionIds = 256;
// Records of one subscription message that always fit a frame the peer can
// take whole: a record takes at most 67 bytes (a code of 31 characters, 35
// bytes on the wire without a market suffix, and a bitmap of 32 bytes); the
// rest of the message at most 800 (type, empty part, 256 ids of 3 bytes,
// counts, request id, prefix and checksum).
constexpr int32_t kMaxSubscriptionRecords = 4096;
static_assert(kMaxSubscriptionRecords * 67 + 800 <= kMaxFrameSize);

PacketPtr BuildLoginMessage(uint32_t version, uint32_t clientType, const int32_t* ids, int32_t idCount,
                            const char* userName);
PacketPtr BuildPingMessage(int64_t sendTime, uint32_t size);

PacketPtr BuildHistoryRequest(const HisDataInfo& info);
// Removals first on the wire, then additions.
PacketPtr BuildSubscribeMessage(const SymbolRecord* added, int32_t addedCount, const SymbolRecord* removed,
                                int32_t removedCount);
PacketPtr BuildResubscribeMessage(const SymbolRecord* records, int32_t count);
PacketPtr BuildWatchListRequest();
PacketPtr BuildQuoteRequest(const SymbolRecord* records, int32_t count);

struct Top8Request {
    int32_t hostObject = 0;
    std::string sectorName;
    std::string userId;
    int32_t memberMode = 0;  // 1 read-only sector, 2 modified user sector
    std::vector<std::string> members;
};
PacketPtr BuildTop8Request(const Top8Request& req);

struct RankListRequest {
    int32_t observer = 0;
    std::string text;  // sector name (type 34) or ranking text (type 40)
    int32_t firstRange = 0;
    int32_t secondRange = 0;
    std::string userId;
    int32_t memberMode = 0;
    int32_t bondPriceType = 0;
    int32_t sortItemId = 0;
    int32_t sortDirection = 0;
    std::vector<std::string> members;
};
PacketPtr BuildRankListRequest(const RankListRequest& req);      // type 34
PacketPtr BuildRankListTextRequest(const RankListRequest& req);  // type 40

struct RangedRankListRequest {
    int32_t observer = 0;
    std::string sectorName;
    int32_t sortIndex = 0;
    int32_t startTime = 0;
    int32_t endTime = 0;
};
PacketPtr BuildRangedRankListRequest(const RangedRankListRequest& req);  // type 46

PacketPtr BuildRawDataMessage(const void* bytes, int32_t count);  // type 48

// Flag of the rank-list requests; -1 for a bond price type outside 0..4.
int32_t RankListFlag(int32_t memberMode, int32_t bondPriceType);
// Direction code of a sort direction; -1 outside 0..2.
int32_t RankDirectionCode(int32_t sortDirection);

}  // namespace tavro
