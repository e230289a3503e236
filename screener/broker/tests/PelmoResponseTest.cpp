/*
 * Feeds hand-built answers to TPelmoResponse::Deserialize and checks what they fill: a report, the
 * text in Information, or raw bytes. The helpers join a ten-byte header to a body or a counted
 * text, and expectRefused checks the message of a bad answer as well as the throw. Several tests
 * reuse one response object, so later checks also show what earlier answers leave behind.
 * Reordering the calls inside such a test can change its results.
 */
#include <gtest/gtest.h>

#include <string>

#include "screener/broker/PelmoResponse.h"
#include "screener/broker/tests/ZipFixture.h"
#include "testkit/Hex.h"

using namespace screener::broker;
using screener::broker::tests::makeZip;
using testkit::fromHex;

namespace {

// Takes the bytes in the machine's own order, which matches the literal answers below only on a
// little-endian machine: 23 becomes 17 00 00 00.
std::string pelmoResponseI32(std::int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }

const char* kOneRowReport = "01000000 01000000 00 09 0A 0F 01 00000000004A9340 FFFF";  // 23 bytes

// A header: version, format, compressed, success, plain, body size.
std::string header(int version, int format, int compressed, int success, int plain, std::int32_t size) {
    // The zero after the version is the high byte of a two-byte field, so the header is 2 + 4 + 4
    // = 10 bytes long.
    std::string h;
    h += static_cast<char>(version);
    h += '\0';
    h += static_cast<char>(format);
    h += static_cast<char>(compressed);
    h += static_cast<char>(success);
    h += static_cast<char>(plain);
    return h + pelmoResponseI32(size);
}

std::string reportAnswer(int version, std::string_view body) {
    return header(version, 0, 0, 1, 0, static_cast<std::int32_t>(body.size())) + std::string(body);
}

// The whole message is compared because the reader has separate errors for the answer, its strings
// and the report stream. The checks are non-fatal, so the calls after a failed one still run.
void expectRefused(TPelmoResponse& r, const std::string& answer, const char* message) {
    try {
        r.Deserialize(answer);
        ADD_FAILURE() << "accepted: " << testkit::toHex(answer.substr(0, 16));
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), message);
    }
}

TEST(PelmoResponse, LiteralAnswers) {
    TPelmoResponse r;
    // Nine bytes are one short of a header.
    expectRefused(r, std::string(9, '\0'), kInvalidResponseFormat);

    r.Information = "old";
    // Success is 0 here, so the last four zeros are read as a text count of 0, and the empty text
    // replaces "old".
    r.Deserialize(fromHex("01 00") + std::string(12, '\0'));
    EXPECT_EQ(r.Information, "");

    r.Deserialize(fromHex("01 00 00 00 01 00 17 00 00 00") + fromHex(kOneRowReport));
    ASSERT_TRUE(r.Report);
    EXPECT_EQ(r.Report->Report2String(), "true\t1,234.50\t-\r\n");
    EXPECT_FALSE(r.IsSuccess);  // the caller's own flag

    // Version 2 reads alike; versions 0 and 3 are refused.
    TPelmoResponse v2;
    v2.Deserialize(reportAnswer(2, fromHex(kOneRowReport)));
    EXPECT_EQ(v2.Report->Report2String(), "true\t1,234.50\t-\r\n");
    expectRefused(v2, reportAnswer(3, fromHex(kOneRowReport)), kInvalidResponseFormat);
    expectRefused(v2, reportAnswer(0, fromHex(kOneRowReport)), kInvalidResponseFormat);
    EXPECT_EQ(v2.ResponseHeader.Version, 0);  // the header read so far stays
}

TEST(PelmoResponse, TextAnswers) {
    TPelmoResponse r;
    r.Deserialize(fromHex(kOneRowReport).insert(0, header(1, 0, 0, 1, 0, 23)));
    // An error text and a plain text both land in Information; the report stays.
    r.Deserialize(header(1, 0, 0, 0, 0, 0) + pelmoResponseI32(4) + "fail");
    EXPECT_EQ(r.Information, "fail");
    // The size of 999 matches nothing that follows, yet a plain text is accepted because it goes
    // by its own count of 2. The two bytes are GBK and come out as UTF-8.
    r.Deserialize(header(1, 0, 0, 1, 1, 999) + pelmoResponseI32(2) + "\xD6\xD0");
    EXPECT_EQ(r.Information, "中");
    ASSERT_TRUE(r.Report);
    EXPECT_EQ(r.Report->RecCount(), 1);

    // One byte over 2 MiB (2 * 1024 * 1024 + 1). The text is present in full, so its length alone
    // causes the refusal.
    expectRefused(r, header(1, 0, 0, 0, 0, 0) + pelmoResponseI32(2097153) + std::string(2097153, 'x'),
                  kInvalidStringFormat);
    expectRefused(r, header(1, 0, 0, 0, 0, 0) + pelmoResponseI32(-1), kInvalidStringFormat);
    // A count or text cut off by the end is refused, never read past.
    expectRefused(r, header(1, 0, 0, 0, 0, 0) + pelmoResponseI32(5) + "abc", kInvalidResponseFormat);
    expectRefused(r, header(1, 0, 0, 0, 0, 0) + "\x01", kInvalidResponseFormat);
    // None of the four refusals above replaced the last good text.
    EXPECT_EQ(r.Information, "中");
}

TEST(PelmoResponse, RawBytesAndLengthCheck) {
    TPelmoResponse r;
    std::string body(1000, '\0');
    // 7 is odd, so the first 256 positions take on every byte value, zeros included. A reader that
    // stopped at a zero or converted text would fail the comparison.
    for (std::size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<char>(i * 7);
    r.Deserialize(header(1, 3, 0, 1, 0, 1000) + body);
    EXPECT_EQ(r.ByteStream(), body);
    // The size must match exactly: 1001 bytes after a declared 1000 are refused, as is a negative
    // size.
    expectRefused(r, header(1, 3, 0, 1, 0, 1000) + body + "x", kInvalidResponseFormat);
    expectRefused(r, header(1, 0, 0, 1, 0, -10) + "", kInvalidResponseFormat);
    EXPECT_EQ(r.ByteStream(), body);
}

TEST(PelmoResponse, ZippedReportsReadTheFirstEntryOnly) {
    // The second entry could not be parsed as a report, so success shows that it was not read as
    // one.
    const std::string zip = makeZip({{"first.bin", fromHex(kOneRowReport)}, {"second.bin", "not a report"}});
    TPelmoResponse r;
    r.Deserialize(header(1, 0, 1, 1, 0, static_cast<std::int32_t>(zip.size())) + zip);
    ASSERT_TRUE(r.Report);
    EXPECT_EQ(r.Report->Report2String(), "true\t1,234.50\t-\r\n");

    // Garbage, an empty body and an entry over the limit are all refused.
    expectRefused(r, header(1, 0, 1, 1, 0, 4) + "PK\3\4", kInvalidResponseFormat);
    expectRefused(r, header(1, 0, 1, 1, 0, 0), kInvalidResponseFormat);
    // The repeated letter deflates to far less than 1000 bytes, so it is the unpacked entry of
    // 100000 bytes that breaks the limit set below.
    const std::string big = makeZip({{"big", std::string(100000, 'a')}});
    r.MaxReportBytes = 1000;
    expectRefused(r, header(1, 0, 1, 1, 0, static_cast<std::int32_t>(big.size())) + big, kInvalidResponseFormat);
    // A damaged report inside a good archive raises the report reader's error.
    r.MaxReportBytes = kDefaultMaxReportBytes;
    // Keeps 15 of the 23 bytes. The archive is built after the cut, so unpacking succeeds and the
    // failure comes from parsing.
    const std::string cut = makeZip({{"cut", fromHex(kOneRowReport).substr(0, 15)}});
    expectRefused(r, header(1, 0, 1, 1, 0, static_cast<std::int32_t>(cut.size())) + cut, kInvalidReportStream);
}

TEST(PelmoResponse, EmptyReportHasNoColumns) {
    TPelmoResponse r;
    r.Deserialize(reportAnswer(1, pelmoResponseI32(1) + pelmoResponseI32(0)));
    ASSERT_TRUE(r.Report);
    EXPECT_TRUE(r.Report->Columns.empty());
    EXPECT_TRUE(r.Report->Active);
}

}  // namespace
