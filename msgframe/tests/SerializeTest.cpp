#include "msgframe/uSerialize.h"

#include <gtest/gtest.h>

#include "msgframe/MemoryStream.h"
#include "testkit/Hex.h"

using msgframe::TMemoryStream;
using msgframe::TStreamSerializer;
using testkit::fromHex;
using testkit::toHex;

namespace {

struct Fixture {
    TMemoryStream stream;
    TStreamSerializer s;
    Fixture() { s.SetBuffer(&stream); }
    explicit Fixture(std::string_view hex) : stream(fromHex(hex)) { s.SetBuffer(&stream); }
    std::string hex() const { return toHex(stream.Bytes()); }
};

TEST(StreamSerializer, WritesBigEndianIntegersAndTexts) {
    Fixture f;
    f.s.ByteToStream(0xAB);
    f.s.WordToStream(0x1234);
    f.s.LongWordToStream(0x01020304);
    f.s.AnsiStringToStream("");
    // Two Chinese characters: six UTF-8 bytes behind the count 6.
    f.s.AnsiStringToStream("中文");
    f.s.FixedAnsiStringToStream("abc", 5);
    f.s.FixedAnsiStringToStream("abc", 2);
    f.s.FixedAnsiStringToStream("abc", 0);
    EXPECT_EQ(f.hex(), "AB 12 34 01 02 03 04 00 00 00 06 E4 B8 AD E6 96 87 61 62 63 00 00 61 62");
    EXPECT_EQ(f.stream.Position(), f.stream.Size());
}

TEST(StreamSerializer, LongTextKeepsPrefixAndBytesInAgreement) {
    // 65,537 bytes: the count wraps to 1 and exactly one byte follows.
    Fixture f;
    f.s.AnsiStringToStream(std::string(65537, 'x'));
    EXPECT_EQ(f.hex(), "00 01 78");
}

TEST(StreamSerializer, ReadsWhatItWrote) {
    Fixture f;
    f.s.ByteToStream(7);
    f.s.WordToStream(0xFFFE);
    f.s.LongWordToStream(0xDEADBEEF);
    f.s.AnsiStringToStream("价格 price");
    f.s.FixedAnsiStringToStream("ab", 4);
    f.stream.Seek(0);
    uint8_t b = 0;
    uint16_t w = 0;
    uint32_t l = 0;
    std::string text, fixed;
    ASSERT_TRUE(f.s.StreamToByte(b));
    ASSERT_TRUE(f.s.StreamToWord(w));
    ASSERT_TRUE(f.s.StreamToLongWord(l));
    ASSERT_TRUE(f.s.StreamToAnsiString(text));
    ASSERT_TRUE(f.s.StreamToFixedAnsiString(4, fixed));
    EXPECT_EQ(b, 7);
    EXPECT_EQ(w, 0xFFFE);
    EXPECT_EQ(l, 0xDEADBEEFu);
    EXPECT_EQ(text, "价格 price");
    EXPECT_EQ(fixed, std::string("ab\0\0", 4));  // padding kept
    EXPECT_FALSE(f.s.StreamToByte(b));
}

TEST(StreamSerializer, ShortReadsFailWithoutMovingOrWriting) {
    struct Case {
        const char* name;
        const char* hex;
        std::function<bool(TStreamSerializer&)> read;
        int64_t positionAfter;
    };
    const Case cases[] = {
        {"byte on empty", "",
         [](TStreamSerializer& s) {
             uint8_t v = 9;
             return s.StreamToByte(v) || v != 9;
         },
         0},
        {"word on one byte", "12",
         [](TStreamSerializer& s) {
             uint16_t v = 9;
             return s.StreamToWord(v) || v != 9;
         },
         0},
        {"long on three", "01 02 03",
         [](TStreamSerializer& s) {
             uint32_t v = 9;
             return s.StreamToLongWord(v) || v != 9;
         },
         0},
        {"text without count", "00",
         [](TStreamSerializer& s) {
             std::string v = "k";
             return s.StreamToAnsiString(v) || v != "k";
         },
         0},
        // The count stays consumed when the bytes are missing.
        {"text count 10, 4 bytes", "00 0A 61 62 63 64",
         [](TStreamSerializer& s) {
             std::string v = "k";
             return s.StreamToAnsiString(v) || v != "k";
         },
         2},
        {"fixed 5 on 4", "61 62 63 64",
         [](TStreamSerializer& s) {
             std::string v = "k";
             return s.StreamToFixedAnsiString(5, v) || v != "k";
         },
         0},
        {"fixed negative", "61",
         [](TStreamSerializer& s) {
             std::string v = "k";
             return s.StreamToFixedAnsiString(-1, v) || v != "k";
         },
         0},
    };
    for (const Case& c : cases) {
        Fixture f(c.hex);
        EXPECT_FALSE(c.read(f.s)) << c.name;
        EXPECT_EQ(f.stream.Position(), c.positionAfter) << c.name;
    }
}

TEST(StreamSerializer, EmptyTextsReadAsTrue) {
    Fixture f("00 00");
    std::string v = "old";
    EXPECT_TRUE(f.s.StreamToAnsiString(v));
    EXPECT_EQ(v, "");
    v = "old";
    EXPECT_TRUE(f.s.StreamToFixedAnsiString(0, v));
    EXPECT_EQ(v, "");
}

TEST(StreamSerializer, MalformedUtf8IsKeptAsBytes) {
    Fixture f("00 03 C3 28 FF");
    std::string v;
    ASSERT_TRUE(f.s.StreamToAnsiString(v));
    EXPECT_EQ(v, fromHex("C3 28 FF"));
}

TEST(StreamSerializer, WithoutStreamNothingHappens) {
    TStreamSerializer s;
    s.WordToStream(1);
    s.AnsiStringToStream("x");
    uint16_t w = 5;
    EXPECT_FALSE(s.StreamToWord(w));
    EXPECT_EQ(w, 5);
}

TEST(StreamSerializer, ReadStreamCopiesAndAdvances) {
    Fixture f("01 02 03 04 05");
    f.stream.Seek(1);
    TMemoryStream out(fromHex("EE EE EE EE EE EE"));
    ASSERT_TRUE(f.s.ReadStream(out, 3));
    EXPECT_EQ(toHex(out.Bytes()), "02 03 04");
    EXPECT_EQ(out.Position(), 3);
    EXPECT_EQ(f.stream.Position(), 4);

    // Count 0 empties the target and leaves the position.
    ASSERT_TRUE(f.s.ReadStream(out, 0));
    EXPECT_EQ(out.Size(), 0);
    EXPECT_EQ(f.stream.Position(), 4);

    out.Assign("keep");
    EXPECT_FALSE(f.s.ReadStream(out, 2));
    EXPECT_FALSE(f.s.ReadStream(out, -1));
    EXPECT_EQ(out.Bytes(), "keep");
    EXPECT_EQ(f.stream.Position(), 4);
}

TEST(StreamSerializer, AppendGoesToTheEnd) {
    Fixture f("01 02");
    f.stream.Seek(0);
    TMemoryStream other(fromHex("0A 0B"));
    other.Seek(2);  // its own position does not matter
    f.s.AppendStream(other);
    f.s.AppendBuffer(fromHex("0C"));
    f.s.AppendStream(f.stream);  // itself: doubles once
    EXPECT_EQ(f.hex(), "01 02 0A 0B 0C 01 02 0A 0B 0C");
}

TEST(StreamSerializer, DeleteRemovesARange) {
    struct Case {
        int64_t index, count;
        const char* left;
    };
    const Case cases[] = {
        {0, 3, "03 04 05 06 07 08 09"},           {8, 5, "00 01 02 03 04 05 06 07"},
        {10, 1, "00 01 02 03 04 05 06 07 08 09"}, {4, 0, "00 01 02 03 04 05 06 07 08 09"},
        {-1, 3, "00 01 02 03 04 05 06 07 08 09"},
    };
    for (const Case& c : cases) {
        Fixture f("00 01 02 03 04 05 06 07 08 09");
        f.s.Delete(c.index, c.count);
        EXPECT_EQ(f.hex(), c.left) << c.index << "," << c.count;
        EXPECT_LE(f.stream.Position(), f.stream.Size());
    }
}

TEST(StreamSerializer, LoadAndSaveRangesStayInside) {
    Fixture f("AA");
    TMemoryStream src(fromHex("00 01 02 03 04"));
    ASSERT_TRUE(f.s.LoadFromStream(src, 1, 3));
    EXPECT_EQ(f.hex(), "01 02 03");
    EXPECT_FALSE(f.s.LoadFromStream(src, 3, 3));
    EXPECT_FALSE(f.s.LoadFromStream(src, -1, 1));
    EXPECT_EQ(f.hex(), "01 02 03");

    TMemoryStream dst(fromHex("FF FF FF FF"));
    ASSERT_TRUE(f.s.SaveToStream(1, 2, dst));
    EXPECT_EQ(toHex(dst.Bytes()), "02 03");
    EXPECT_FALSE(f.s.SaveToStream(2, 2, dst));
    EXPECT_EQ(toHex(dst.Bytes()), "02 03");
}

TEST(MemoryStream, PositionSizeAndGaps) {
    TMemoryStream m;
    m.Write("abc");
    m.Seek(5);
    m.Write("z");
    EXPECT_EQ(m.Bytes(), std::string("abc\0\0z", 6));
    char buf[4] = {};
    m.Seek(4);
    EXPECT_EQ(m.Read(buf, 4), 2);
    m.Seek(100);
    EXPECT_EQ(m.Read(buf, 4), 0);
    EXPECT_EQ(m.Remaining(), 0);
    m.SetSize(2);
    EXPECT_EQ(m.Position(), 2);
    EXPECT_EQ(m.Bytes(), "ab");
}

}  // namespace
