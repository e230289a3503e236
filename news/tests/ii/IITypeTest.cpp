/*
 * Checks the text conversions behind the information pages: news dates, item fields set and read
 * by identifier, keyword tables and comma lists. The field test writes values through
 * SetIINewsField and reads the same item back through GetIINewsFieldText, so its later
 * expectations depend on the earlier writes. The news type test loads a small configuration from
 * inline XML.
 */
#include <gtest/gtest.h>

#include "core/contracts/ZrExceptions.h"
#include "core/format/ZrFormat.h"
#include "news/ii/uZrIIConfig.h"
#include "news/ii/uZrIIType.h"

namespace news::ii {
namespace {

// Texts of 19, 20 and 21 characters give the moment; 22, 10 and 0 characters give IINoDate without
// an exception.
TEST(IIType, NewsDateReadsNineteenToTwentyOneCharacters) {
    const TDateTime moment = core::format::EncodeDate(2010, 5, 12) + core::format::EncodeTime(9, 30, 15, 0);
    const struct {
        const char* text;
        TDateTime expected;
    } cases[] = {
        {"2010-05-12 09:30:15", moment},
        {"2010-05-12 09:30:15 ", moment},
        {"2010-05-12 09:30:15.0", moment},
        {"2010-05-12 09:30:15.00", IINoDate},  // 22 characters
        {"2010-05-12", IINoDate},
        {"", IINoDate},
        // Parts that are not numbers read as 1, the year as 1910.
        {"xxxx-05-12 09:30:15", core::format::EncodeDate(1910, 5, 12) + core::format::EncodeTime(9, 30, 15, 0)},
        {"2010-05-12 09:xx:15", core::format::EncodeDate(2010, 5, 12) + core::format::EncodeTime(9, 1, 15, 0)},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(StrToIINewsDate(c.text), c.expected) << '"' << c.text << '"';
    // Parts that are numbers but form no real date or time throw instead of falling back: month
    // 13, 30 February, hour 25. A caller must therefore expect both IINoDate and this exception.
    EXPECT_THROW(StrToIINewsDate("2010-13-12 09:30:15"), EConvertError);
    EXPECT_THROW(StrToIINewsDate("2010-02-30 09:30:15"), EConvertError);
    EXPECT_THROW(StrToIINewsDate("2010-05-12 25:30:15"), EConvertError);
}

TEST(IIType, FieldsByIdentifier) {
    TZrIINewsInfo item;
    SetIINewsField(item, nfUrl, "http://a/b?x=1");
    // The address already has a query, so "&t=1" is appended; the next one has no question mark
    // and is stored as given.
    EXPECT_EQ(item.FUrl, "http://a/b?x=1&t=1");
    SetIINewsField(item, nfUrl, "http://a/b");
    EXPECT_EQ(item.FUrl, "http://a/b");
    SetIINewsField(item, nfUrl, "?x=1");  // only at position 1: unchanged
    EXPECT_EQ(item.FUrl, "?x=1");
    // A size that is not wholly a number is stored as 0, so "12k" does not become 12.
    SetIINewsField(item, nfAttechmentSize, "12k");
    EXPECT_EQ(item.FAttechmentSize, 0);
    SetIINewsField(item, nfAttechmentSize, "42");
    EXPECT_EQ(item.FAttechmentSize, 42);
    SetIINewsField(item, nfSelectness, "1");
    EXPECT_TRUE(item.FSelectness);
    SetIINewsField(item, nfTitle, "T");
    SetIINewsField(item, 2020, "ignored");
    SetIINewsField(item, nfNewsDate, "2010-05-12 09:30:15");

    // The starting text shows that a read replaces the string rather than appending to it.
    std::string text = "before";
    GetIINewsFieldText(item, nfNewsDate, "", text);
    // The default format ends in a space, which makes 20 characters, a length StrToIINewsDate
    // still accepts.
    EXPECT_EQ(text, "2010-05-12 09:30:15 ");
    GetIINewsFieldText(item, nfNewsDate, "hh:nn", text);
    EXPECT_EQ(text, "09:30");
    GetIINewsFieldText(item, nfTitle, "", text);
    EXPECT_EQ(text, "T");
    GetIINewsFieldText(item, nfSelectness, "", text);
    EXPECT_EQ(text, "1");
    GetIINewsFieldText(item, nfAttechmentSize, "", text);
    EXPECT_EQ(text, "42");
    // An unknown identifier clears the text, which still held "42" from the read before.
    GetIINewsFieldText(item, 2020, "", text);
    EXPECT_EQ(text, "");
}

TEST(IIType, IndexTypeShowsTheNewsTypeDisplay) {
    TZrIIConfigManager config;
    // The order of the entries matters: "flash" stands first and is therefore the fallback below.
    config.LoadFromText(
        R"(<c><newstype><t name="flash" id="3" display="快讯"/><t name="report" id="4" display="研报"/></newstype></c>)");
    TZrIINewsInfo item;
    std::string text;
    item.FIndexType = "4";
    GetIINewsFieldText(item, nfIndexType, "", text, &config);
    EXPECT_EQ(text, "研报");
    item.FIndexType = "other";  // no match: the first news type
    GetIINewsFieldText(item, nfIndexType, "", text, &config);
    EXPECT_EQ(text, "快讯");
    // Without a configuration there is no table to search, so the raw index type comes back.
    GetIINewsFieldText(item, nfIndexType, "", text, nullptr);
    EXPECT_EQ(text, "other");
}

// Mixed-case keywords match too, and unknown or empty text gives a default instead of an error.
TEST(IIType, KeywordTables) {
    EXPECT_EQ(StrToIIDrawType("ddate"), gdDefaultDate);
    EXPECT_EQ(StrToIIDrawType("SZelmCode"), gdShortZelmcode);
    EXPECT_EQ(StrToIIDrawType("bogus"), gdNormal);
    EXPECT_EQ(StrToIIDownloadType("TopOnly"), dltTopOnly);
    EXPECT_EQ(StrToIIDownloadType(""), dltNormal);
    EXPECT_EQ(StrToIIRightButtonType("none"), rbtNone);
    EXPECT_EQ(StrToIIDblClickType("News"), dctNews);
    EXPECT_EQ(StrToIIBarType("sheet"), btSheet);
    EXPECT_EQ(StrToIIWidthType(""), wtPercent);
    EXPECT_EQ(StrToIIWidthType("pixel"), wtPixel);
    EXPECT_EQ(StrToIIAlignment("center"), taCenter);
    EXPECT_EQ(StrToIIAlignment("Right"), taRightJustify);
    EXPECT_EQ(StrToIIAlignment("middle"), taLeftJustify);
}

TEST(IIType, CommaHelpers) {
    EXPECT_EQ(AppendCommaText("", "a"), "a");
    EXPECT_EQ(AppendCommaText("a", ""), "a");
    EXPECT_EQ(AppendCommaText("a", "b"), "a,b");
    // Commas are counted, not fields: these four fields, one of them empty, give 3.
    EXPECT_EQ(CountCommas("a,b,,c"), 3);
    EXPECT_EQ(CountCommas(""), 0);
}

}  // namespace
}  // namespace news::ii
