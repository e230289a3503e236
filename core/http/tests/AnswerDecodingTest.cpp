/*
 * Checks the steps that turn raw answer bytes into text: finding the marker, unpacking gzip or
 * zip, deciphering, reading name=value pairs and converting dates. Inputs are built in memory by
 * packing known text, then damaged at chosen bytes to see how each is refused. The functions
 * differ in how they refuse: DecompressZipStream returns 1, the zip and DES readers throw
 * EReadError, and input that is not of the expected form at all gives false.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/contracts/ZrExceptions.h"
#include "core/des/Des.h"
#include "core/http/UHttpCommIntf.h"
#include "core/http/tests/ZipFixture.h"
#include "platform/text/Text.h"
#include "testkit/HttpServer.h"

using namespace core;

namespace {

// memcpy takes the host's byte order, so the result is little-endian on a little-endian machine.
std::string le32(std::int32_t v) {
    std::string s(4, '\0');
    std::memcpy(s.data(), &v, 4);
    return s;
}

// A marked answer: junk, the marker, N and the payload.
std::string marked(const std::string& payload, std::int32_t n) {
    // The marker ends at offset 10, the four length bytes fill 10 to 13 and the payload begins at
    // 14.
    return "junk" + std::string("888888") + le32(n) + payload;
}

}  // namespace

// The result is the offset just past the marker, not its start, so 0 can stand for "not found"
// even when the marker opens the text.
TEST(AnswerMarker, Positions) {
    EXPECT_EQ(FindAnswerMarker("88888"), 0);
    EXPECT_EQ(FindAnswerMarker("888888"), 6);
    EXPECT_EQ(FindAnswerMarker("888888xyz"), 6);
    EXPECT_EQ(FindAnswerMarker("abcdef888888"), 12);
    // Five eights, a seven and four eights: nine eights in total, but no run of six.
    EXPECT_EQ(FindAnswerMarker("8888878888"), 0);
    EXPECT_EQ(FindAnswerMarker(""), 0);
}

TEST(AnswerDecoding, GzipMembers) {
    std::string out;
    // Bytes that do not begin like gzip pass through unchanged and count as success.
    EXPECT_EQ(DecompressZipStream("plain bytes", out), 0);
    EXPECT_EQ(out, "plain bytes");
    EXPECT_EQ(DecompressZipStream("", out), 0);
    EXPECT_EQ(out, "");

    const std::string a = testkit::gzipBytes("first,");
    const std::string b = testkit::gzipBytes("second");
    // Members placed one after another unpack into one text, and plain bytes behind the last
    // member are appended as they are.
    EXPECT_EQ(DecompressZipStream(a + b, out), 0);
    EXPECT_EQ(out, "first,second");
    EXPECT_EQ(DecompressZipStream(a + "tail", out), 0);
    EXPECT_EQ(out, "first,tail");

    std::string badCrc = a;
    badCrc[badCrc.size() - 8] ^= 0x01;  // the trailer: CRC-32, then length
    EXPECT_EQ(DecompressZipStream(badCrc, out), 1);
    std::string badLength = a;
    // The last byte is the highest of the little-endian length, so flipping its lowest bit claims
    // 16777216 bytes more than the six in "first,".
    badLength[badLength.size() - 1] ^= 0x01;
    EXPECT_EQ(DecompressZipStream(badLength, out), 1);

    const std::string big = testkit::gzipBytes(std::string(100000, 'x') + "end");
    // Dropping 12 bytes removes the eight-byte trailer and the last four bytes of compressed data.
    // Output unpacked before the end may remain, but never more than the 100003 original bytes.
    EXPECT_EQ(DecompressZipStream(std::string_view(big).substr(0, big.size() - 12), out), 1);
    EXPECT_LE(out.size(), 100003u);

    std::string reserved = a;
    reserved[3] = static_cast<char>(0x20);  // a reserved flag bit
    EXPECT_EQ(DecompressZipStream(reserved, out), 1);
    // The two opening bytes alone already mark the input as gzip, so it is a broken header and not
    // plain text.
    EXPECT_EQ(DecompressZipStream("\x1f\x8b", out), 1);
}

// A bomb stops at the cap, one piece of output past it at most.
TEST(AnswerDecoding, UnpackingStopsAtTheCap) {
    const std::string bomb = testkit::gzipBytes(std::string(8 << 20, '\0'));
    std::string out;
    EXPECT_EQ(DecompressZipStream(bomb, out, 1 << 20), 1);
    EXPECT_LE(out.size(), 1u << 20);
    // A cap equal to the unpacked size is still accepted.
    EXPECT_EQ(DecompressZipStream(bomb, out, 8 << 20), 0);
    EXPECT_EQ(DecompressZipStream(std::string(100, 'p'), out, 99), 1);  // plain bytes count too

    // A zip entry: the caller's size cap, and the ratio cap of the program's
    // one zip reader, which 2 MB of one letter in a few kilobytes passes.
    std::string varied(2 << 20, '\0');
    std::uint32_t seed = 1;
    // The top byte of a wrapping 32-bit generator gives data that hardly compresses. The ratio cap
    // stays out of play, and only the size cap can refuse the entry.
    for (char& c : varied)
        c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 24);
    const std::string zip = httptest::zipOneEntry("UrlFactory.xml", varied);
    EXPECT_THROW(UnzipFirstEntry(zip, out, 1 << 20), EReadError);
    EXPECT_TRUE(UnzipFirstEntry(zip, out, 2 << 20));
    EXPECT_EQ(out, varied);
    const std::string letters = httptest::zipOneEntry("UrlFactory.xml", std::string(2 << 20, 'z'));
    // The size cap is exactly met here, so the refusal comes from the ratio.
    EXPECT_THROW(UnzipFirstEntry(letters, out, 2 << 20), EReadError);
}

TEST(AnswerDecoding, ZippedDesAnswer) {
    const std::string key = "K3yK3y!!";
    const std::string cp936 = platform::text::utf8ToCp936("行情 data");
    // The text is converted to CP936, enciphered and then packed. The extractor has to undo these
    // steps in reverse order.
    const std::string payload = testkit::gzipBytes(TDes::EncryStr(cp936, key));
    std::string text;
    ASSERT_TRUE(ExtractZippedDESData(marked(payload, static_cast<std::int32_t>(payload.size())), key, text));
    EXPECT_EQ(text, "行情 data");

    // No marker gives false and an empty text. Once a marker is found, a bad length or payload
    // throws instead.
    EXPECT_FALSE(ExtractZippedDESData("no marker here", key, text));
    EXPECT_EQ(text, "");
    EXPECT_THROW(ExtractZippedDESData(marked(payload, -1), key, text), EReadError);
    // The length claims one byte more than follows the marker.
    EXPECT_THROW(ExtractZippedDESData(marked(payload, static_cast<std::int32_t>(payload.size()) + 1), key, text),
                 EReadError);
    // One byte follows the marker where the length needs four.
    EXPECT_THROW(ExtractZippedDESData("xx888888\x01", key, text), EReadError);
    std::string damaged = payload;
    damaged[damaged.size() - 8] ^= 0x01;
    EXPECT_THROW(ExtractZippedDESData(marked(damaged, static_cast<std::int32_t>(damaged.size())), key, text),
                 EReadError);
}

// The research service's form: a zip archive whose first entry is the
// enciphered text; a damaged archive is refused like damaged gzip.
TEST(AnswerDecoding, ZippedDesAnswerInAZipArchive) {
    const std::string key = "05093007";
    const std::string zip = httptest::zipOneEntry("a", TDes::EncryStr(platform::text::utf8ToCp936("flag=1&研究"), key));
    std::string text;
    ASSERT_TRUE(ExtractZippedDESData(marked(zip, static_cast<std::int32_t>(zip.size())), key, text));
    EXPECT_EQ(text, "flag=1&研究");
    std::string damaged = zip;
    damaged[damaged.size() / 2] ^= 0x55;
    EXPECT_THROW(ExtractZippedDESData(marked(damaged, static_cast<std::int32_t>(damaged.size())), key, text),
                 EReadError);
}

TEST(AnswerDecoding, NameValueAnswers) {
    struct Case {
        const char* answer;
        const char* result;
        bool wellFormed;
    };
    // Names match in any case, the first of two equal names wins, and a value runs from the first
    // equals sign, so "w=a=b" yields "a=b". Flag and type choose the field: flag 1 with type 11
    // takes list, while flag 0 with type 18 takes error.
    const Case cases[] = {
        {"flag=1&type=12&list=x", "flag=1&type=12&list=x", true},
        {"flag=1&type=11&list= a b &w=w", " a b ", true},
        {"FLAG=1&Type=24&LIST=L", "L", true},
        {"flag=1&type=5&w=ww&list=l", "ww", true},
        {"flag=1&w=first&w=second", "first", true},
        {"flag=0&type=18&error=bad", "bad", true},
        {"flag=0&type=19&error=worse", "worse", true},
        {"flag=0&type=14&list=l", "flag=0&type=14&list=l", true},
        {"flag=0&type=3&w=w", "", true},
        {"type=18&error=e", "e", false},  // no flag: counts as not 1, and is reported
        {"flag=1&type=5&w=a=b", "a=b", true},
        {"flag=1&garbage&w=v", "v", false},
        {"nonsense", "", false},
        {"", "", false},
    };
    for (const Case& c : cases) {
        // The stale text shows that the result is replaced even when the answer is malformed.
        std::string result = "stale";
        EXPECT_EQ(ExtractResponseText(c.answer, result), c.wellFormed) << c.answer;
        EXPECT_EQ(result, c.result) << c.answer;
    }
}

TEST(AnswerDecoding, ScrambledZip) {
    const std::string key("\x11\x22\x33", 3);
    const std::string zip = httptest::zipOneEntry("UrlFactory.xml", "<Root/>");
    std::string out = "untouched";
    // An archive that is not scrambled is accepted as it is, whatever the key.
    ASSERT_TRUE(UnpackScrambledZip(zip, out, key));
    EXPECT_EQ(out, "<Root/>");
    out.clear();
    ASSERT_TRUE(UnpackScrambledZip(httptest::scramble(zip, key), out, key));
    EXPECT_EQ(out, "<Root/>");

    out = "untouched";
    EXPECT_FALSE(UnpackScrambledZip("<Root/>", out, key));
    // Unscrambling with another key does not give an archive, so the answer is false and the
    // output stays untouched. The halved archive below still begins like a zip and therefore
    // throws.
    EXPECT_FALSE(UnpackScrambledZip(httptest::scramble(zip, "zzz"), out, key));
    EXPECT_EQ(out, "untouched");
    EXPECT_THROW(UnpackScrambledZip(zip.substr(0, zip.size() / 2), out, key), EReadError);
    std::string corrupt = zip;
    corrupt[46] ^= 0x55;  // inside the entry's compressed bytes (header 30 + name 14)
    EXPECT_THROW(UnzipFirstEntry(corrupt, out), EReadError);
}

TEST(AnswerDecoding, DateTexts) {
    EXPECT_EQ(FormatDateDash("20240131"), "2024-01-31");
    // Only the first eight characters count. Seven are too few and give an empty text.
    EXPECT_EQ(FormatDateDash("20240131235959"), "2024-01-31");
    EXPECT_EQ(FormatDateDash("2024013"), "");
    EXPECT_EQ(UnformatDateDash("2024-01-31"), "20240131");
    // The separators are not compared, only their places count, so a one-digit month shifts the
    // text and is refused.
    EXPECT_EQ(UnformatDateDash("2024/01/31"), "20240131");
    EXPECT_EQ(UnformatDateDash("2024-1-31"), "");
}
