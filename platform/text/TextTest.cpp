/*
 * Checks the text helpers on literal inputs: conversions between UTF-8, code page 936 and UTF-16,
 * truncation, ASCII case, trimming and line breaks. The tests share no state, so their order is
 * free. Chinese literals must compile to UTF-8 bytes for the expected values to hold.
 */
#include "platform/text/Text.h"

#include <gtest/gtest.h>

using namespace platform::text;

TEST(Text, Cp936RoundTripsChineseAndPinsTheEuroSign) {
    EXPECT_EQ(cp936ToUtf8("\xD2\xF8\xD0\xD0"), "银行");
    EXPECT_EQ(utf8ToCp936("银行"), "\xD2\xF8\xD0\xD0");
    EXPECT_EQ(cp936ToUtf8("\x80"), "€");
    EXPECT_EQ(utf8ToCp936("€"), "\x80");
    EXPECT_EQ(cp936ToUtf8("abc"), "abc");
}

TEST(Text, LossyConversionsMarkWhatCannotBeRepresented) {
    // The literal is split before "b" because a hex escape takes every hex digit after it: \x80b
    // would be one escape.
    EXPECT_EQ(utf8ToCp936("a\xF0\x9F\x98\x80"
                          "b"),
              "a?b");  // emoji has no cp936 form
    EXPECT_EQ(cp936ToUtf8("a\x81\x30"
                          "b"),
              "a?0b");                      // invalid trail byte
    EXPECT_EQ(cp936ToUtf8("a\xD2"), "a?");  // lead byte at the end
    EXPECT_EQ(utf8ToCp936("a\xC3"), "a?");  // truncated UTF-8
}

TEST(Text, Utf16ConversionAndLengths) {
    EXPECT_EQ(utf8ToUtf16("a银"), u"a银");
    EXPECT_EQ(utf16ToUtf8(u"a银\U0001F600"), "a银\U0001F600");
    EXPECT_EQ(utf16Length("a银\U0001F600"), 4u);  // surrogate pair counts two
    EXPECT_EQ(cp936Length("a银行"), 5u);
    EXPECT_EQ(cp936Length("abc"), 3u);
}

TEST(Text, TruncateCp936NeverSplitsACharacter) {
    struct Case {
        const char* in;
        std::size_t max;
        const char* out;
    };
    // The limit counts code page bytes, two for each Chinese character here: with 3, 银 fits and 行
    // would need a fourth.
    const Case cases[] = {
        {"银行abc", 4, "银行"}, {"银行abc", 3, "银"}, {"银行abc", 1, ""},
        {"a银", 2, "a"},        {"abc", 10, "abc"},   {"", 3, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(truncateCp936(c.in, c.max), c.out) << c.in << " max " << c.max;
}

TEST(Text, AsciiCaseLeavesMultiByteCharactersAlone) {
    EXPECT_EQ(asciiUpper("sh600000银"), "SH600000银");
    EXPECT_TRUE(asciiEqualNoCase("Tavro", "TAVRO"));
    EXPECT_FALSE(asciiEqualNoCase("Tavro", "TAVR"));
    EXPECT_LT(asciiCompareNoCase("abc", "ABD"), 0);
    // The explicit length keeps the zero byte and "cd" in the view; the bare literal would already
    // end at "ab".
    EXPECT_EQ(untilNul(std::string_view("ab\0cd", 5)), "ab");
    EXPECT_EQ(trim(" \t a b\r\n"), "a b");
    EXPECT_EQ(trim(" \r\n"), "");
    EXPECT_EQ(trim(" a\r", " "), "a\r");
}

TEST(Text, SplitLinesAtEveryKindOfBreak) {
    using V = std::vector<std::string>;
    EXPECT_EQ(splitLines(""), V{});
    EXPECT_EQ(splitLines("a"), V{"a"});
    EXPECT_EQ(splitLines("a\r\nb\nc\rd"), (V{"a", "b", "c", "d"}));
    EXPECT_EQ(splitLines("a\n\nb\r\n"), (V{"a", "", "b"}));
    // The first CR is a break by itself and CR LF the second, hence two empty lines.
    EXPECT_EQ(splitLines("\r\r\n"), (V{"", ""}));
}
