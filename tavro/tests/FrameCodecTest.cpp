#include "tavro/FrameReader.h"
#include "tavro/PacketBuffer.h"
#include "tavro/RequestBuilders.h"

#include "testkit/Hex.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tavro {
namespace {

using testkit::fromHex;
using testkit::toHex;

CFrameReader readerOf(const std::string& bytes) {
    return CFrameReader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TEST(FrameCodec, PackedUnsignedSizesAndBytes) {
    struct Case {
        uint32_t v;
        const char* hex;
    };
    for (auto c :
         {Case{0, "80"}, Case{1, "81"}, Case{127, "FF"}, Case{128, "01 80"}, Case{300, "02 AC"}, Case{16383, "7F FF"},
          Case{16384, "01 00 80"}, Case{2097151, "7F 7F FF"}, Case{2097152, "01 00 00 80"},
          Case{268435455, "7F 7F 7F FF"}, Case{268435456, "01 00 00 00 80"}, Case{0xFFFFFFFFu, "0F 7F 7F 7F FF"}}) {
        CPacketBuffer b;
        ASSERT_TRUE(WritePackedInt(b, c.v));
        EXPECT_EQ(toHex(b.bytes()), c.hex) << c.v;
        std::string bytes = std::string(b.bytes()) + std::string(8, '\x80');
        CFrameReader r = readerOf(bytes);
        EXPECT_EQ(ReadPackedUInt(r), c.v);
        EXPECT_EQ(r.position, static_cast<size_t>(b.length));
        // The same at the very end of the frame (the careful path).
        std::string exact(b.bytes());
        CFrameReader tight = readerOf(exact);
        EXPECT_EQ(ReadPackedUInt(tight), c.v);
        EXPECT_FALSE(tight.failed);
    }
}

TEST(FrameCodec, PackedSignedSizesAndBytes) {
    struct Case {
        int64_t v;
        const char* hex;
    };
    for (auto c : {Case{0, "80"}, Case{-1, "FF"}, Case{63, "BF"}, Case{-64, "C0"}, Case{64, "00 C0"},
                   Case{-65, "7F BF"}, Case{8191, "3F FF"}, Case{-8192, "40 80"}, Case{8192, "00 40 80"}}) {
        CPacketBuffer b;
        ASSERT_TRUE(WritePackedInt64(b, c.v));
        EXPECT_EQ(toHex(b.bytes()), c.hex) << c.v;
        std::string exact(b.bytes());
        CFrameReader r = readerOf(exact);
        EXPECT_EQ(ReadPackedInt64(r), c.v);
    }
    for (int64_t v : {int64_t(1) << 40, -(int64_t(1) << 47), (int64_t(1) << 48) - 1}) {
        CPacketBuffer b;
        WritePackedInt64(b, v);
        std::string padded = std::string(b.bytes()) + std::string(8, '\x80');
        CFrameReader r = readerOf(padded);
        EXPECT_EQ(ReadPackedInt64(r), v);
    }
}

TEST(FrameCodec, UnterminatedNumbersAndTheEnd) {
    // Five unmarked bytes move the position six bytes on.
    std::string five = fromHex("01 02 03 04 05 06 81");
    CFrameReader r = readerOf(five);
    ReadPackedUInt(r);
    EXPECT_EQ(r.position, 6u);
    // A number cut by the end of the frame marks the reader failed.
    std::string cut = fromHex("01 02");
    CFrameReader c = readerOf(cut);
    ReadPackedUInt(c);
    EXPECT_TRUE(c.failed);
    CFrameReader e = readerOf("");
    EXPECT_EQ(ReadPackedInt64(e), 0);
    EXPECT_TRUE(e.failed);
    EXPECT_EQ(e.position, 0u);
}

TEST(FrameCodec, TimeOfDay) {
    struct Case {
        const char* hex;
        int32_t hhmmss;
    };
    for (auto c : {Case{"00 00", 80000}, Case{"17 80", 93000}, Case{"7E FB", 155959}, Case{"80 00", 0}}) {
        std::string b = fromHex(c.hex);
        CFrameReader r = readerOf(b);
        EXPECT_EQ(ReadPackedTime(r), c.hhmmss) << c.hex;
        EXPECT_EQ(r.position, 2u);
    }
    std::string one = fromHex("17");
    CFrameReader r = readerOf(one);
    EXPECT_EQ(ReadPackedTime(r), -1);
    EXPECT_EQ(r.position, 0u);
}

TEST(FrameCodec, SevenBitTexts) {
    struct Case {
        const char* hex;
        size_t capacity;
        const char* text;
        size_t position;
        bool whole;
    };
    for (auto c : {Case{"C1", 24, "", 1, true}, Case{"41 C2", 24, "AB", 2, true},
                   // capacity reached: the third character becomes the terminator
                   Case{"41 42 43 44 C5", 3, "AB", 4, false},
                   // end of frame without a terminator: the last character goes
                   Case{"41 42 43", 24, "AB", 3, false}}) {
        std::string b = fromHex(c.hex);
        CFrameReader r = readerOf(b);
        char dst[32];
        std::memset(dst, 'x', sizeof dst);
        EXPECT_EQ(ReadPackedText(r, dst, c.capacity), c.whole) << c.hex;
        EXPECT_STREQ(dst, c.text) << c.hex;
        EXPECT_EQ(r.position, c.position) << c.hex;
        EXPECT_EQ(dst[c.capacity], 'x') << "wrote past the capacity";
    }
}

TEST(FrameCodec, ReadStringToNeverWritesPastItsDestination) {
    std::string b = fromHex("85 41 42 43 44 45 81");
    CFrameReader r = readerOf(b);
    char dst[8];
    std::memset(dst, 'x', sizeof dst);
    EXPECT_FALSE(ReadStringTo(r, dst, 4));
    EXPECT_STREQ(dst, "ABC");
    EXPECT_EQ(dst[4], 'x');
    EXPECT_EQ(r.position, 6u);  // the rest of the text is skipped
    EXPECT_EQ(ReadPackedUInt(r), 1u);

    // A length past the end of the frame is refused, not read.
    std::string longer = fromHex("8A 41 42");
    CFrameReader l = readerOf(longer);
    EXPECT_FALSE(ReadStringTo(l, dst, sizeof dst));
    EXPECT_TRUE(l.failed);
    EXPECT_STREQ(dst, "");
    CFrameReader n = readerOf(longer);
    EXPECT_EQ(ReadStringNew(n), nullptr);
}

TEST(FrameCodec, ReadBytesZeroFillsWhatTheFrameLacks) {
    std::string b = fromHex("01 02");
    CFrameReader r = readerOf(b);
    uint8_t dst[4] = {9, 9, 9, 9};
    ReadBytes(r, dst, 4);
    EXPECT_EQ(dst[0], 1);
    EXPECT_EQ(dst[1], 2);
    EXPECT_EQ(dst[2], 0);
    EXPECT_EQ(dst[3], 0);
    EXPECT_TRUE(r.failed);
}

TEST(FrameCodec, PacketBufferGrowthAndLimit) {
    CPacketBuffer b;
    EXPECT_EQ(b.capacity, 128);
    for (int i = 0; i < 129; ++i)
        ASSERT_TRUE(b.AppendByte(static_cast<uint8_t>(i)));
    EXPECT_EQ(b.capacity, 129 + 128);

    CPacketBuffer big(0);
    EXPECT_TRUE(big.Extend(kMaxMessageSize));
    uint8_t* data = big.data;
    EXPECT_FALSE(big.Extend(1));
    EXPECT_EQ(big.length, kMaxMessageSize);
    EXPECT_EQ(big.data, data);

    CPacketBuffer four;
    four.AppendBytes("\x01\x02\x03\x04", 4);
    EXPECT_EQ(four.GetRequestId(), 0u);
    EXPECT_FALSE(four.SetByte(-1, 0));
    EXPECT_FALSE(four.SetByte(128, 0));
}

TEST(FrameCodec, HeartbeatIsComparedAsItsBytes) {
    std::string hb = fromHex("81 BA BA");
    EXPECT_TRUE(IsHeartbeat(reinterpret_cast<const uint8_t*>(hb.data()), hb.size()));
    std::string computed = fromHex("81 BA BB");
    EXPECT_FALSE(IsHeartbeat(reinterpret_cast<const uint8_t*>(computed.data()), computed.size()));
}

TEST(FrameCodec, LoginFrameIsByteExact) {
    const int32_t ids[] = {5};
    uint32_t before = LastRequestId();
    PacketPtr m = BuildLoginMessage(kProtocolVersion, 80, ids, 1, "u");
    ASSERT_TRUE(m);
    uint32_t id = m->GetRequestId();
    EXPECT_EQ(id, before + 1);
    std::string expected = fromHex("8C D0 83 D0 81 85 81 75 01");
    for (int i = 0; i < 4; ++i)
        expected.push_back(static_cast<char>(id >> (8 * i)));
    unsigned sum = 0;
    for (char c : expected)
        sum += static_cast<unsigned char>(c);
    expected.push_back(static_cast<char>((sum & 0xFF) | 0x80));
    EXPECT_EQ(toHex(m->bytes()), toHex(expected));

    EXPECT_FALSE(BuildLoginMessage(3, 80, nullptr, 0, "u"));
    EXPECT_FALSE(BuildLoginMessage(3, 80, ids, 1, nullptr));
}

TEST(FrameCodec, RequestIdsIncreaseByOnePerRequest) {
    PacketPtr a = BuildWatchListRequest();
    PacketPtr b = BuildPingMessage(1234, 32);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(b->GetRequestId(), a->GetRequestId() + 1);
    EXPECT_EQ(b->GetRequestId(), LastRequestId());
    // Ping: type 59, 0, the send time, the size, 0, then the trailer.
    std::string body(b->bytes().substr(1, 7));
    EXPECT_EQ(toHex(body), "BB 80 09 D2 A0 80 01");
}

}  // namespace
}  // namespace tavro
