#include "tavro/DecodedPacket.h"
#include "tavro/HisDataInfo.h"
#include "tavro/RequestBuilders.h"
#include "tavro/Support.h"

#include "testkit/Hex.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tavro {
namespace {

using testkit::toHex;

// The body of a finished frame without its trailer: behind the length
// prefix, before the five trailer bytes and the checksum. Also checks the
// frame's own length, trailer marker and checksum.
std::string bodyOf(const PacketPtr& p) {
    EXPECT_TRUE(p);
    if (!p)
        return {};
    std::string f(p->bytes());
    EXPECT_EQ(FrameLength(p->GetData(), f.size()), f.size());
    size_t prefix = 1;
    while (!(static_cast<unsigned char>(f[prefix - 1]) & 0x80))
        ++prefix;
    unsigned sum = 0;
    for (size_t i = 0; i + 1 < f.size(); ++i)
        sum += static_cast<unsigned char>(f[i]);
    EXPECT_EQ(static_cast<unsigned char>(f.back()), (sum & 0xFF) | 0x80);
    EXPECT_EQ(f[f.size() - 6], '\x01');
    return toHex(f.substr(prefix, f.size() - prefix - 6));
}

HisDataInfo history(uint8_t kind, uint8_t style, uint8_t period, int32_t start, int32_t end, int32_t aux1 = 0) {
    HisDataInfo h{};
    std::strcpy(h.code, "600000.SH");
    h.hisKind = kind;
    h.requestStyle = style;
    h.period = period;
    h.start = start;
    h.end = end;
    h.aux1 = aux1;
    return h;
}

TEST(RequestBuilders, HistoryRequestsByKindAndStyle) {
    struct Case {
        HisDataInfo info;
        const char* body;
    };
    const Case cases[] = {
        {history(1, 100, 0, 100, 0), "91 81 E4 BC 80"},
        {history(1, 1, 0, 100, 0), "95 82 BC 80 81 E4 80 80 80"},
        {history(2, 2, 6, 0, 0), "95 82 BC 80 82 0F 7F 7C 00 80 88 80 80"},
        {history(2, 1, 11, 5, 6), "95 82 BC 80 82 80 81 85 86"},
        {history(2, 3, 2, 5, 6, 1), "95 82 BC 80 82 04 00 80 84 80 86"},  // style 3: aux1 << 16, start 0
        {history(2, 9, 2, 5, 6), "95 82 BC 80 82 80 84 80 80"},           // other styles: start and end 0
        {history(2, 100, 6, 1, 2), "85 81 BC 80 84 81 82"},
        {history(2, 100, 8, 1, 2), "85 81 BC 80 81 81 82"},
        {history(2, 100, 10, 1, 2), "83 81 BC 80 81 82"},
        {history(3, 100, 0, 7, 0), "92 81 87 BC 80"},
        {history(3, 1, 0, 7, 8), "95 82 BC 80 83 80 80 87 88"},
        {history(7, 1, 0, 20240102, 0), "86 81 BC 80 09 53 2D E6"},
        {history(4, 1, 0, 1, 2), "95 81 BC 80 84 81 82"},
        {history(30, 100, 0, 1, 2), "95 81 BC 80 9E 81 82"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bodyOf(BuildHistoryRequest(c.info)), c.body)
            << int(c.info.hisKind) << "/" << int(c.info.requestStyle) << "/" << int(c.info.period);
    // Kinds without a message type build nothing.
    EXPECT_FALSE(BuildHistoryRequest(history(0, 1, 0, 0, 0)));
    EXPECT_FALSE(BuildHistoryRequest(history(5, 1, 0, 0, 0)));
    EXPECT_FALSE(BuildHistoryRequest(history(200, 1, 0, 0, 0)));
}

TEST(RequestBuilders, SubscriptionSetsAndBitmaps) {
    SymbolRecord recs[2];
    std::strcpy(recs[0].code, "600000.SH");
    const uint16_t a[2] = {3, 1};
    recs[0].SetIds(a, 2);
    std::strcpy(recs[1].code, "000001.SZ");
    const uint16_t b[1] = {2};
    recs[1].SetIds(b, 1);

    // Removals first (empty here), then the additions: ids 1, 2, 3, two
    // codes, one bitmap byte per record.
    EXPECT_EQ(bodyOf(BuildSubscribeMessage(recs, 2, nullptr, 0)), "98 80 80 80 83 81 82 83 82 BC 80 9E 81 81 A0 40");
    EXPECT_EQ(bodyOf(BuildSubscribeMessage(nullptr, 0, recs, 1)), "98 82 81 83 81 BC 80 81 C0 80 80 80");
    SymbolRecord empty[1];
    EXPECT_EQ(bodyOf(BuildSubscribeMessage(empty, 1, empty, 1)), "98 80 80 80 80 80 80");
    EXPECT_FALSE(BuildSubscribeMessage(nullptr, 0, nullptr, 0));
    EXPECT_EQ(bodyOf(BuildResubscribeMessage(recs, 2)), "99 80 80 80 83 81 82 83 82 BC 80 9E 81 81 A0 40");
    EXPECT_EQ(bodyOf(BuildQuoteRequest(recs, 2)), "A1 82 82 BC 80 82 83 81 9E 81 81 82");
    EXPECT_EQ(bodyOf(BuildWatchListRequest()), "9A");

    // More than 256 distinct ids do not fit the id list.
    SymbolRecord wide[1];
    std::strcpy(wide[0].code, "600000.SH");
    uint16_t many[257];
    for (int i = 0; i < 257; ++i)
        many[i] = static_cast<uint16_t>(i);
    wide[0].SetIds(many, 257);
    EXPECT_FALSE(BuildSubscribeMessage(wide, 1, nullptr, 0));
}

TEST(RequestBuilders, RankListsAndTop8) {
    EXPECT_EQ(RankListFlag(2, 4), 49);
    EXPECT_EQ(RankListFlag(1, 0), 0);
    EXPECT_EQ(RankListFlag(7, 3), 36);
    EXPECT_EQ(RankListFlag(1, 5), -1);
    EXPECT_EQ(RankDirectionCode(1), 1);
    EXPECT_EQ(RankDirectionCode(0), 2);
    EXPECT_EQ(RankDirectionCode(3), -1);

    RankListRequest r;
    r.observer = 7;
    r.text = "S1";
    r.userId = "U";
    r.memberMode = 2;
    r.bondPriceType = 4;
    r.sortItemId = 3;
    r.sortDirection = 1;
    r.members = {"600000.SH"};
    EXPECT_EQ(bodyOf(BuildRankListRequest(r)), "A2 87 81 B1 82 53 31 81 55 81 BC 80 83 81");
    r.members.clear();
    EXPECT_FALSE(BuildRankListRequest(r));
    r.memberMode = 1;
    r.firstRange = 1;
    r.secondRange = 20;
    EXPECT_EQ(bodyOf(BuildRankListTextRequest(r)), "A8 87 81 B0 82 53 31 81 94 83 81");

    Top8Request t;
    t.hostObject = -1;  // its 32 bits, high half 0
    t.sectorName = "S";
    t.userId = "U";
    t.memberMode = 1;
    EXPECT_EQ(bodyOf(BuildTop8Request(t)), "89 0F 7F 7F 7F FF 81 80 81 53 81 55");
    t.userId.clear();
    EXPECT_FALSE(BuildTop8Request(t));

    RangedRankListRequest g;
    g.observer = 1;
    g.sectorName = "S";
    g.sortIndex = -1;
    g.startTime = 2;
    g.endTime = 3;
    EXPECT_EQ(bodyOf(BuildRangedRankListRequest(g)), "AE 81 81 53 FF 82 83");

    EXPECT_EQ(bodyOf(BuildRawDataMessage("ab", 2)), "B0 61 62");
    EXPECT_FALSE(BuildRawDataMessage("ab", 0));
    EXPECT_FALSE(BuildRawDataMessage(nullptr, 2));
}

TEST(RequestBuilders, TextsGoOutInCodePage936) {
    RangedRankListRequest g;
    g.sectorName = "沪深";  // two characters, four bytes in code page 936
    PacketPtr p = BuildRangedRankListRequest(g);
    EXPECT_EQ(bodyOf(p).substr(0, 20), "AE 80 84 BB A6 C9 EE");
    const int32_t ids[] = {1};
    std::string longName(40, 'n');
    PacketPtr login = BuildLoginMessage(3, 80, ids, 1, longName.c_str());
    ASSERT_TRUE(login);
    EXPECT_EQ(bodyOf(login).substr(15, 2), "9F");  // cut to 31 bytes
}

}  // namespace
}  // namespace tavro
