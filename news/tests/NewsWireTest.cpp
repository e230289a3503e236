// The catalogue service's binary titles request and answer against literal bytes.
#include <gtest/gtest.h>

#include "core/contracts/ZrExceptions.h"
#include "core/format/ZrFormat.h"
#include "news/uZrInfoReader.h"
#include "news/uZrNewsReceiver.h"
#include "platform/text/Text.h"
#include "testkit/Hex.h"

namespace news {
namespace {

using testkit::fromHex;
using testkit::toHex;

// Texts go out as a 32-bit little-endian byte length and then the bytes. The source differs: its
// character count comes before the byte length, and an empty source is a single zero count with no
// length after it.
TEST(NewsWire, ATitlesRequestOfOneColumn) {
    TZrInfoColumnItem column(nullptr, "123");
    TZrInfoListRequest request;
    request.SetInfoColumn(&column);
    // count 1, "123", a 16-bit 0, page 0 + 1, then no key word, dates or source.
    EXPECT_EQ(toHex(TZrInfoReader::TitlesRequestBody(request)),
              "01 00 03 00 00 00 31 32 33 00 00 01 00 00 00 "
              "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");

    // A two-character source: 2 characters, then 4 bytes of code page 936.
    const std::unique_ptr<TZrFinaInfoCondition> cond = NewInfoCondition();
    cond->FSource = "新华";
    cond->FKeyword = "ab";
    // Sent as the eight digits 20240301. The end date stays unset and goes out as a zero length.
    cond->FStartTime = core::format::EncodeDate(2024, 3, 1);
    request.Condition = cond.get();
    // Pages count from 0 here and from 1 on the wire, so 2 is sent as 03 00 00 00.
    request.PageNo = 2;
    const std::string source = platform::text::utf8ToCp936("新华");
    EXPECT_EQ(toHex(TZrInfoReader::TitlesRequestBody(request)),
              "01 00 03 00 00 00 31 32 33 00 00 03 00 00 00 02 00 00 00 61 62 "
              "08 00 00 00 32 30 32 34 30 33 30 31 00 00 00 00 02 00 00 00 04 00 00 00 " +
                  toHex(source));
}

TEST(NewsWire, AnAdvancedSearchSendsTheConditionsColumns) {
    TZrFinaInfoCondition cond;
    // Split at the comma into two columns, "7" and "x", though no column was set on the request.
    cond.FSubjectIDs = "7,x";
    TZrInfoListRequest request;
    request.RequestType = rtAdvSearch;
    request.Condition = &cond;
    // 16 bytes print as 47 characters: 32 digits and 15 spaces.
    EXPECT_EQ(toHex(TZrInfoReader::TitlesRequestBody(request)).substr(0, 47),
              "02 00 01 00 00 00 37 01 00 00 00 78 00 00 01 00");
    // No column at all: only the count.
    TZrInfoListRequest bare;
    // The page number follows the zero count directly; the 16-bit 0 seen after the columns above
    // is not sent.
    EXPECT_EQ(toHex(TZrInfoReader::TitlesRequestBody(bare)).substr(0, 17), "00 00 01 00 00 00");
}

// One record: nine texts and the important flag.
std::string Record(const std::vector<std::string>& ATexts, std::uint32_t AFlag) {
    std::string out;
    // Appends the lowest byte first, whatever the byte order of the machine.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    for (const std::string& t : ATexts) {
        // The length counts code page 936 bytes, not UTF-8 ones: four Chinese characters make 8,
        // not 12.
        const std::string bytes = platform::text::utf8ToCp936(t);
        u32(static_cast<std::uint32_t>(bytes.size()));
        out += bytes;
    }
    u32(AFlag);
    return out;
}

// The broken answers at the end are made from the good one: a count of 3 over two records, a
// length of 0x7FFFFFFF with one byte left, a flag short of two bytes, and half a count. Each must
// raise instead of returning the records read so far.
TEST(NewsWire, TitlesAnswerRecordsAndBrokenAnswers) {
    const std::string body =
        fromHex("02 00") +
        Record({"2024-03-15 09:30", "-", "央行降准", "浦发银行", "记者", "新华社", "-", "http://a/1", "snap/1.html"},
               1) +
        Record({"2024-03-14", "", "b", "", "", "", "", "", ""}, 0);
    const std::vector<TZrMarvekTitle> titles = DecodeTitlesAnswer(body);
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_EQ(titles[0].Date, "2024-03-15 09:30");
    EXPECT_EQ(titles[0].Caption, "央行降准");
    EXPECT_EQ(titles[0].Company, "浦发银行");
    EXPECT_EQ(titles[0].Author, "记者");
    EXPECT_EQ(titles[0].Source, "新华社");
    EXPECT_EQ(titles[0].Address, "http://a/1");
    EXPECT_EQ(titles[0].Snapshot, "snap/1.html");
    EXPECT_TRUE(titles[0].Important);
    EXPECT_FALSE(titles[1].Important);
    // An empty body means no titles and is not an error, unlike a body of one byte.
    EXPECT_TRUE(DecodeTitlesAnswer("").empty());

    // A count past the records, a length past the body, a cut flag.
    for (const std::string& bad : {fromHex("03 00") + body.substr(2), fromHex("01 00 FF FF FF 7F 41"),
                                   body.substr(0, body.size() - 2), std::string("\x01", 1)})
        EXPECT_THROW(DecodeTitlesAnswer(bad), EReadError) << toHex(bad.substr(0, 16));
}

// The case of the role does not matter; the bare letter and an empty role both give "*".
TEST(NewsWire, UserTypeByRole) {
    EXPECT_EQ(TZrInfoReader::GetNewsUserType("s7"), "Tarsk");
    EXPECT_EQ(TZrInfoReader::GetNewsUserType("S7"), "Tarsk");
    EXPECT_EQ(TZrInfoReader::GetNewsUserType("S"), "*");
    EXPECT_EQ(TZrInfoReader::GetNewsUserType(""), "*");
}

}  // namespace
}  // namespace news
