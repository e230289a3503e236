#include "tavro/RequestBuilders.h"

#include "tavro/DecodedPacket.h"
#include "tavro/HisDataInfo.h"
#include "tavro/SecurityCode.h"
#include "tavro/Support.h"

#include <algorithm>
#include <cstring>

namespace tavro {
namespace {

// Runs the body writer on a new buffer and finishes the frame.
template <class Body>
PacketPtr build(Body body) {
    auto b = std::make_unique<CPacketBuffer>();
    if (b->capacity == 0 || !body(*b) || !FinishFrame(*b))
        return nullptr;
    return b;
}

bool writeCodes(CPacketBuffer& b, const std::vector<std::string>& codes) {
    if (!WritePackedInt(b, static_cast<uint32_t>(codes.size())))
        return false;
    for (const auto& c : codes)
        if (!EncodeCode(b, c))
            return false;
    return true;
}

std::string_view codeOf(const char* field, size_t size) { return {field, strnlen(field, size)}; }

// One part of a subscription message: the id list, the codes and each
// record's membership bitmap; the empty set is three packed zeros.
bool writeSymbolSet(CPacketBuffer& b, const SymbolRecord* recs, int32_t n) {
    if (!recs || n <= 0 || recs[0].idCount < 1 || !recs[0].ids)
        return WritePackedInt(b, 0) && WritePackedInt(b, 0) && WritePackedInt(b, 0);
    std::vector<uint16_t> all;
    for (int32_t i = 0; i < n; ++i)
        for (int32_t k = 0; k < recs[i].idCount && recs[i].ids; ++k)
            all.push_back(recs[i].ids[k]);
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    if (all.size() > static_cast<size_t>(kMaxSubscriptionIds))
        return false;  // the id list holds no more
    const int32_t j = static_cast<int32_t>(all.size());
    if (!WritePackedInt(b, static_cast<uint32_t>(j)))
        return false;
    for (uint16_t id : all)
        if (!WritePackedInt(b, id))
            return false;
    if (!WritePackedInt(b, static_cast<uint32_t>(n)))
        return false;
    for (int32_t i = 0; i < n; ++i)
        if (!EncodeCode(b, codeOf(recs[i].code, sizeof recs[i].code)))
            return false;
    const int32_t bytes = j / 8 + (j % 8 ? 1 : 0);
    if (!WritePackedInt(b, static_cast<uint32_t>(bytes)))
        return false;
    uint8_t bitmap[32];
    for (int32_t i = 0; i < n; ++i) {
        std::memset(bitmap, 0, sizeof bitmap);
        // Every id of a record is in the list, which is sorted: a binary search each.
        for (int32_t k = 0; k < recs[i].idCount && recs[i].ids; ++k) {
            int32_t bit = FindUInt16(recs[i].ids[k], all.data(), j);
            if (bit >= 0)
                bitmap[bit / 8] |= static_cast<uint8_t>(0x80 >> (bit % 8));
        }
        if (bytes && !b.AppendBytes(bitmap, bytes))
            return false;
    }
    return true;
}

}  // namespace

PacketPtr BuildLoginMessage(uint32_t version, uint32_t clientType, const int32_t* ids, int32_t idCount,
                            const char* userName) {
    if (!ids || !userName)
        return nullptr;
    idCount = std::clamp(idCount, 0, kMaxRightIds);
    return build([&](CPacketBuffer& b) {
        if (!WritePackedByte(b, 80) || !WritePackedInt(b, version) || !WritePackedInt(b, clientType) ||
            !WritePackedInt(b, static_cast<uint32_t>(idCount)))
            return false;
        for (int32_t i = 0; i < idCount; ++i)
            if (!WritePackedInt(b, static_cast<uint32_t>(ids[i])))
                return false;
        return WriteText(b, userName, kMaxUserNameBytes);
    });
}

PacketPtr BuildPingMessage(int64_t sendTime, uint32_t size) {
    return build([&](CPacketBuffer& b) {
        return WritePackedByte(b, 59) && WritePackedInt(b, 0) && WritePackedInt64(b, sendTime) &&
               WritePackedInt(b, size) && WritePackedInt(b, 0);
    });
}

PacketPtr BuildHistoryRequest(const HisDataInfo& info) {
    const std::string_view code = codeOf(info.code, sizeof info.code);
    const uint32_t kind = info.hisKind;
    const uint32_t style = info.requestStyle;
    const uint32_t period = info.period;
    uint32_t start = static_cast<uint32_t>(info.start);
    uint32_t end = static_cast<uint32_t>(info.end);
    if (kind == 0 || kind == 5 || kind >= 128)
        return nullptr;  // no message type exists for these kinds
    auto styleValue = [&]() -> uint32_t {
        switch (style) {
            case 1:
                return 0;
            case 2:
                return static_cast<uint32_t>(-65536);
            case 3:
                start = 0;
                return static_cast<uint32_t>(info.aux1) << 16;
            default:
                start = 0;
                end = 0;
                return 0;
        }
    };
    return build([&](CPacketBuffer& b) {
        auto u = [&](uint32_t v) { return WritePackedInt(b, v); };
        auto c = [&]() { return EncodeCode(b, code); };
        switch (kind) {
            case 1:
                if (style == 100)
                    return WritePackedByte(b, 17) && u(1) && u(start) && c();
                return WritePackedByte(b, 21) && u(2) && c() && u(1) && u(start) && u(0) && u(0) && u(0);
            case 2:
                if (style == 100) {
                    if (period >= 2 && period <= 9) {
                        static const uint32_t kCode[10] = {0, 0, 0, 1, 2, 3, 4, 5, 1, 1};
                        return WritePackedByte(b, 5) && u(1) && c() && u(kCode[period]) && u(start) && u(end);
                    }
                    return WritePackedByte(b, 3) && u(1) && c() && u(start) && u(end);
                } else {
                    uint32_t sv = styleValue();
                    uint32_t pv = (period >= 2 && period <= 8)     ? period + 2
                                  : (period >= 10 && period <= 13) ? period - 10
                                                                   : 0;
                    return WritePackedByte(b, 21) && u(2) && c() && u(2) && u(sv) && u(pv) && u(start) && u(end);
                }
            case 3:
                if (style == 100)
                    return WritePackedByte(b, 18) && u(1) && u(start) && c();
                {
                    uint32_t sv = styleValue();
                    return WritePackedByte(b, 21) && u(2) && c() && u(3) && u(sv) && u(0) && u(start) && u(end);
                }
            case 7:
                return WritePackedByte(b, 6) && u(1) && c() && u(start);
            default:
                return WritePackedByte(b, 21) && u(1) && c() && u(kind) && u(start) && u(end);
        }
    });
}

PacketPtr BuildSubscribeMessage(const SymbolRecord* added, int32_t addedCount, const SymbolRecord* removed,
                                int32_t removedCount) {
    if (!added && !removed)
        return nullptr;
    return build([&](CPacketBuffer& b) {
        return WritePackedByte(b, 24) && writeSymbolSet(b, removed, removedCount) &&
               writeSymbolSet(b, added, addedCount);
    });
}

PacketPtr BuildResubscribeMessage(const SymbolRecord* records, int32_t count) {
    return build([&](CPacketBuffer& b) {
        return WritePackedByte(b, 25) && writeSymbolSet(b, nullptr, 0) && writeSymbolSet(b, records, count);
    });
}

PacketPtr BuildWatchListRequest() {
    return build([](CPacketBuffer& b) { return WritePackedByte(b, 26); });
}

PacketPtr BuildQuoteRequest(const SymbolRecord* recs, int32_t n) {
    if (!recs && n > 0)
        return nullptr;
    if (n < 0)
        n = 0;
    return build([&](CPacketBuffer& b) {
        if (!WritePackedByte(b, 33) || !WritePackedInt(b, static_cast<uint32_t>(n)) ||
            !WritePackedInt(b, static_cast<uint32_t>(n)))
            return false;
        for (int32_t i = 0; i < n; ++i) {
            int32_t m = recs[i].ids ? std::max(recs[i].idCount, 0) : 0;
            if (!EncodeCode(b, codeOf(recs[i].code, sizeof recs[i].code)) ||
                !WritePackedInt(b, static_cast<uint32_t>(m)))
                return false;
            for (int32_t k = 0; k < m; ++k)
                if (!WritePackedInt(b, recs[i].ids[k]))
                    return false;
        }
        return true;
    });
}

int32_t RankListFlag(int32_t memberMode, int32_t bondPriceType) {
    static const int32_t kFlags[4][3] = {{0, 3, 4}, {16, 19, 20}, {32, 35, 36}, {48, 49, 50}};
    int row;
    switch (bondPriceType) {
        case 0:
        case 2:
            row = 0;
            break;
        case 1:
            row = 1;
            break;
        case 3:
            row = 2;
            break;
        case 4:
            row = 3;
            break;
        default:
            return -1;
    }
    int col = memberMode == 1 ? 0 : memberMode == 2 ? 1 : 2;
    return kFlags[row][col];
}

int32_t RankDirectionCode(int32_t d) { return d >= 0 && d <= 2 ? 2 - d : -1; }

PacketPtr BuildTop8Request(const Top8Request& req) {
    if (req.sectorName.empty() || req.userId.empty() || (req.memberMode == 2 && req.members.empty()))
        return nullptr;
    return build([&](CPacketBuffer& b) {
        uint32_t flag = req.memberMode == 1 ? 0 : req.memberMode == 2 ? 3 : 4;
        if (!WritePackedByte(b, 9) || !WritePackedInt64(b, static_cast<uint32_t>(req.hostObject)) ||
            !WritePackedInt(b, 1) || !WritePackedByte(b, flag) || !WriteText(b, req.sectorName) ||
            !WriteText(b, req.userId))
            return false;
        return req.memberMode != 2 || writeCodes(b, req.members);
    });
}

namespace {

// What both rank-list requests end with: the user and members as the
// member mode asks, the sort field and, when it has a code, the direction.
bool writeRankListTail(CPacketBuffer& b, const RankListRequest& req) {
    if (req.memberMode != 1 && !WriteText(b, req.userId))
        return false;
    if (req.memberMode == 2 && !writeCodes(b, req.members))
        return false;
    if (!WritePackedInt(b, static_cast<uint32_t>(req.sortItemId)))
        return false;
    const int32_t dir = RankDirectionCode(req.sortDirection);
    return dir < 0 || WritePackedInt(b, static_cast<uint32_t>(dir));
}

}  // namespace

PacketPtr BuildRankListRequest(const RankListRequest& req) {
    if (req.text.empty() || (req.memberMode == 2 && req.members.empty()))
        return nullptr;
    return build([&](CPacketBuffer& b) {
        int32_t flag = RankListFlag(req.memberMode, req.bondPriceType);
        if (!WritePackedByte(b, 34) || !WritePackedInt64(b, static_cast<uint32_t>(req.observer)) ||
            !WritePackedInt(b, 1))
            return false;
        if (flag >= 0 && !WritePackedInt(b, static_cast<uint32_t>(flag)))
            return false;
        if (!WriteText(b, req.text))
            return false;
        return writeRankListTail(b, req);
    });
}

PacketPtr BuildRankListTextRequest(const RankListRequest& req) {
    if (req.text.empty() || (req.memberMode == 2 && req.members.empty()))
        return nullptr;
    return build([&](CPacketBuffer& b) {
        int32_t flag = RankListFlag(req.memberMode, req.bondPriceType);
        if (!WritePackedByte(b, 40) || !WritePackedInt(b, static_cast<uint32_t>(req.observer)) || !WritePackedInt(b, 1))
            return false;
        if (flag >= 0 && !WritePackedInt64(b, flag))
            return false;
        if (!WriteText(b, req.text) || !WritePackedInt(b, static_cast<uint32_t>(req.firstRange)) ||
            !WritePackedInt(b, static_cast<uint32_t>(req.secondRange)))
            return false;
        return writeRankListTail(b, req);
    });
}

PacketPtr BuildRangedRankListRequest(const RangedRankListRequest& req) {
    if (req.sectorName.empty())
        return nullptr;
    return build([&](CPacketBuffer& b) {
        return WritePackedByte(b, 46) && WritePackedInt(b, static_cast<uint32_t>(req.observer)) &&
               WriteText(b, req.sectorName) && WritePackedInt64(b, req.sortIndex) &&
               WritePackedInt(b, static_cast<uint32_t>(req.startTime)) &&
               WritePackedInt(b, static_cast<uint32_t>(req.endTime));
    });
}

PacketPtr BuildRawDataMessage(const void* bytes, int32_t count) {
    if (!bytes || count <= 0)
        return nullptr;
    return build([&](CPacketBuffer& b) { return WritePackedByte(b, 48) && b.AppendBytes(bytes, count); });
}

}  // namespace tavro
