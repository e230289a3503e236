#include "tavro/Support.h"

#include "testkit/Hex.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

namespace tavro {
namespace {

TEST(Support, NormalizeTimeCarriesDays) {
    int64_t carry = 0;
    EXPECT_EQ(NormalizeTime(23, 59, 61, &carry), 1);
    EXPECT_EQ(carry, 1);
    EXPECT_EQ(NormalizeTime(0, 0, -1, &carry), 235959);
    EXPECT_EQ(carry, -1);
    EXPECT_EQ(NormalizeTime(24, 0, 0, &carry), 0);
    EXPECT_EQ(NormalizeTime(12, 60, 0, &carry), 0);
    EXPECT_EQ(AddSeconds(93000, 90, &carry), 93130);
}

TEST(Support, DateArithmetic) {
    struct Case {
        int32_t date;
        int64_t days;
        int32_t expected;
    };
    for (auto c : {Case{20000228, 1, 20000229}, Case{19000228, 1, 19000301}, Case{20240131, 1, 20240201},
                   Case{20230301, -1, 20230228}, Case{10101, -1, -1}, Case{20231231, 1, 20240101},
                   Case{19900101, 31, 19900201}, Case{20240101, 366, 20250101}})
        EXPECT_EQ(AddDaysToDate(c.date, c.days), c.expected) << c.date << " + " << c.days;
    EXPECT_EQ(AddDays(0, 1, 1), 0);
    EXPECT_EQ(AddDays(2024, 13, 1), 0);
    int32_t d = 0, t = 0;
    EXPECT_EQ(AddSecondsToDateTime(20231231, 235959, 2, &d, &t), 20240101);
    EXPECT_EQ(t, 1);
}

TEST(Support, OffsetsFromTheWireAreComputedNotWalked) {
    // A garbage offset of 2^47 seconds or 2^32 days must not loop for ever.
    auto start = std::chrono::steady_clock::now();
    int64_t carry = 0;
    AddSeconds(120000, int64_t(1) << 47, &carry);
    AddDaysToDate(20240101, 0xFFFFFFFFll);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST(Support, SearchSortAndDigits) {
    EXPECT_EQ(FindUInt16(3, nullptr, 0), -1);
    uint16_t v[] = {9, 3, 7, 1};
    SortUInt16(v, 4);
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v[3], 9);
    EXPECT_EQ(FindUInt16(7, v, 4), 2);
    EXPECT_EQ(FindUInt16(8, v, 4), -1);
}

TEST(Support, Md5AndBase64) {
    EXPECT_EQ(Md5Hex("", 0), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Md5Hex("abc", 3), "900150983cd24fb0d6963f7d28e17f72");
    std::string s56(56, 'a');
    EXPECT_EQ(Md5Hex(s56.data(), 56), "3b0c8ac703f828b04c6c197006d17218");
    char out[16];
    Base64Encode("abc", 3, out);
    EXPECT_STREQ(out, "YWJj");
    Base64Encode("ab", 2, out);
    EXPECT_STREQ(out, "YWI=");
    Base64Encode("a", 1, out);
    EXPECT_STREQ(out, "YQ==");
    uint8_t dec[16];
    EXPECT_EQ(Base64Decode("YWI=", 4, dec), 2u);
    EXPECT_EQ(std::memcmp(dec, "ab", 2), 0);
    EXPECT_EQ(Base64Decode("YWJj", 4, dec), 3u);
    EXPECT_EQ(dec[3], 0);
}

TEST(Support, StringxGrowsInBlocksOf50) {
    stringx s;
    s.Assign("", 0);
    EXPECT_EQ(s.length(), 0);
    EXPECT_EQ(s.capacity(), 50);
    std::string sixty(60, 'x');
    s.Assign(sixty.c_str(), 0);
    EXPECT_EQ(s.length(), 60);
    EXPECT_EQ(s.capacity(), 100);
    EXPECT_EQ(s.buffer()[59], u'x');
    EXPECT_EQ(s.buffer()[60], 0);
}

TEST(Support, FrameLength) {
    std::string f = testkit::fromHex("8C D0 83 D0 81 85 81 75 01 00 00 00 00 00");
    auto p = reinterpret_cast<const uint8_t*>(f.data());
    EXPECT_EQ(FrameLength(p, f.size()), 14u);
    EXPECT_TRUE(IsFrameComplete(p, f.size(), true));
    EXPECT_FALSE(IsFrameComplete(p, 13, false));
    EXPECT_EQ(FrameLength(p, 1), 0u);
    std::string zero = testkit::fromHex("80 00");
    EXPECT_EQ(FrameLength(reinterpret_cast<const uint8_t*>(zero.data()), 2), 0u);
}

}  // namespace
}  // namespace tavro
