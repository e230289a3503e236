#include "platform/text/Text.h"

#include <gtest/gtest.h>

#include "testkit/NumberTexts.h"

using namespace platform::text;

TEST(Text, Cp936RoundTripsChineseAndPinsTheEuroSign) {
    EXPECT_EQ(cp936ToUtf8("\xD2\xF8\xD0\xD0"), "银行");
    EXPECT_EQ(utf8ToCp936("银行"), "\xD2\xF8\xD0\xD0");
    EXPECT_EQ(cp936ToUtf8("\x80"), "€");
    EXPECT_EQ(utf8ToCp936("€"), "\x80");
    EXPECT_EQ(cp936ToUtf8("abc"), "abc");
}

TEST(Text, LossyConversionsMarkWhatCannotBeRepresented) {
    EXPECT_EQ(utf8ToCp936("a\xF0\x9F\x98\x80"
                          "b"),
              "a?b");  // emoji has no cp936 form
    EXPECT_EQ(cp936ToUtf8("a\x81\x30"
                          "b"),
              "a?0b");                          // invalid trail byte
    EXPECT_EQ(cp936ToUtf8("a\xD2"), "a?");      // lead byte at the end
    EXPECT_EQ(utf8ToCp936("a\xC3"), "a?");      // truncated UTF-8
    EXPECT_EQ(utf8ToCp936("a\xE4\t"), "a?\t");  // a stray lead byte near the end takes nothing along
}

TEST(Text, Utf16ConversionAndLengths) {
    EXPECT_EQ(utf8ToUtf16("a银"), u"a银");
    EXPECT_EQ(utf16ToUtf8(u"a银\U0001F600"), "a银\U0001F600");
    // ASCII, a zero among it, and the last ASCII unit.
    EXPECT_EQ(utf8ToUtf16(std::string_view("a\0~\x7F", 4)), std::u16string(u"a\0~\x7F", 4));
    EXPECT_EQ(utf16ToUtf8(std::u16string_view(u"a\0~\x7F", 4)), std::string("a\0~\x7F", 4));
    EXPECT_EQ(utf16ToUtf8(u"\x80"), "\xC2\x80");
    EXPECT_EQ(utf16Length("a银\U0001F600"), 4u);  // surrogate pair counts two
    EXPECT_EQ(cp936Length("a银行"), 5u);
    EXPECT_EQ(cp936Length("abc"), 3u);
}

// A text, the most it may keep, and what it keeps.
struct TruncateCase {
    const char* in;
    std::size_t max;
    const char* out;
};

TEST(Text, TruncateCp936NeverSplitsACharacter) {
    const TruncateCase cases[] = {
        {"银行abc", 4, "银行"}, {"银行abc", 3, "银"}, {"银行abc", 1, ""},
        {"a银", 2, "a"},        {"abc", 10, "abc"},   {"", 3, ""},
    };
    for (const TruncateCase& c : cases)
        EXPECT_EQ(truncateCp936(c.in, c.max), c.out) << c.in << " max " << c.max;
}

TEST(Text, TruncateUtf16NeverSplitsASurrogatePair) {
    // The emoji is two UTF-16 units, 银 one.
    const TruncateCase cases[] = {
        {"a\U0001F600b", 3, "a\U0001F600"},
        {"a\U0001F600b", 2, "a"},
        {"银行", 1, "银"},
        {"abc", 10, "abc"},
        {"", 3, ""},
        {"abc", 0, ""},
    };
    for (const TruncateCase& c : cases)
        EXPECT_EQ(truncateUtf16(c.in, c.max), c.out) << c.in << " max " << c.max;
}

TEST(Text, AsciiCaseLeavesMultiByteCharactersAlone) {
    EXPECT_EQ(asciiUpper("sh600000银"), "SH600000银");
    EXPECT_TRUE(asciiEqualNoCase("Tavro", "TAVRO"));
    EXPECT_FALSE(asciiEqualNoCase("Tavro", "TAVR"));
    EXPECT_LT(asciiCompareNoCase("abc", "ABD"), 0);
    EXPECT_EQ(untilNul(std::string_view("ab\0cd", 5)), "ab");
    EXPECT_EQ(trim(" \t a b\r\n"), "a b");
    EXPECT_EQ(trim(" \r\n"), "");
    EXPECT_EQ(trim(" a\r", " "), "a\r");
    EXPECT_EQ(trimControlsAndBlanks(std::string_view("\0\x01 a b\x1F\x20", 8)), "a b");
    EXPECT_EQ(trimControlsAndBlanks("\x7F中\x7F"), "\x7F中\x7F");  // DEL and multi-byte characters stay
}

TEST(Text, SplitLinesAtEveryKindOfBreak) {
    using V = std::vector<std::string>;
    EXPECT_EQ(splitLines(""), V{});
    EXPECT_EQ(splitLines("a"), V{"a"});
    EXPECT_EQ(splitLines("a\r\nb\nc\rd"), (V{"a", "b", "c", "d"}));
    EXPECT_EQ(splitLines("a\n\nb\r\n"), (V{"a", "", "b"}));
    EXPECT_EQ(splitLines("\r\r\n"), (V{"", ""}));
}

// Reading and writing the delimited text of a string list. Each row holds
// the text, the items it reads as, and (when not the same text) what those
// items write back as.
TEST(Text, DelimitedTextReadsAndWritesLikeAStringList) {
    using V = std::vector<std::string>;
    struct Case {
        std::string text;
        char delimiter;
        char quote;
        V items;
        const char* written;  // null: the text itself
    };
    const Case cases[] = {
        {"", ',', '"', {}, nullptr},
        {"   ", ',', '"', {}, ""},
        {"a,b,c", ',', '"', {"a", "b", "c"}, nullptr},
        {"a,,b,", ',', '"', {"a", "", "b", ""}, nullptr},  // a last delimiter adds an empty item
        {",a", ',', '"', {"", "a"}, nullptr},
        {"  \"x,y\"  , z", ',', '"', {"x,y", "z"}, "\"x,y\",z"},
        {"a b,c", ',', '"', {"a", "b", "c"}, "a,b,c"},  // a blank ends an unquoted item
        {"\"a\"b,c", ',', '"', {"a", "b", "c"}, "a,b,c"},
        {"\"say \"\"hi\"\"\",x", ',', '"', {"say \"hi\"", "x"}, nullptr},
        {"\"open", ',', '"', {"open"}, "open"},  // a missing closing quote takes the rest
        {"\"\"", ',', '"', {""}, nullptr},       // one empty item is written quoted
        {"\"tab\there\",\"a\x01\"", ',', '"', {"tab\there", "a\x01"}, nullptr},
        {"a, b c,\"d,e\",\"f\"\"g\",", ',', '"', {"a", "b", "c", "d,e", "f\"g", ""}, "a,b,c,\"d,e\",\"f\"\"g\","},
        {"\"a b\",x,\"q\"\"\",", ',', '"', {"a b", "x", "q\"", ""}, nullptr},
        {"1;2,3", ';', '"', {"1", "2,3"}, nullptr},
        {"'a b',c,'d''e'", ',', '\'', {"a b", "c", "d'e"}, nullptr},
        {"x,'y z'", ',', '"', {"x", "'y", "z'"}, "x,'y,z'"},
        {"中文,\"银 行\"", ',', '"', {"中文", "银 行"}, nullptr},
        {std::string("a,b\0,c", 6), ',', '"', {"a", "b"}, "a,b"},  // the text ends at a zero byte
    };
    for (const Case& c : cases) {
        EXPECT_EQ(splitDelimited(c.text, c.delimiter, c.quote), c.items) << c.text;
        EXPECT_EQ(joinDelimited(c.items, c.delimiter, c.quote), c.written ? std::string(c.written) : c.text) << c.text;
    }
}

// A delimiter or quote that is not ASCII is matched as a whole character,
// never as a byte inside another one ("中" is E4 B8 AD; the delimiter 0xAD
// stands for a one-byte character of the code page).
TEST(Text, DelimitedTextNeverSplitsAUtf8Character) {
    const char delimiter = '\xAD';
    EXPECT_EQ(splitDelimited("中x", delimiter), std::vector<std::string>{"中x"});
    EXPECT_EQ(joinDelimited({"中"}, delimiter), "中");
    // Malformed UTF-8 (a lead byte without its continuation) hides no
    // delimiter, quote or blank after it, and reads back as written.
    using V = std::vector<std::string>;
    EXPECT_EQ(splitDelimited("a\xE4,b"), (V{"a\xE4", "b"}));
    EXPECT_EQ(splitDelimited("\xE4,"), (V{"\xE4", ""}));
    EXPECT_EQ(splitDelimited("\xE4\t"), (V{"\xE4"}));
    EXPECT_EQ(splitDelimited("\"\xE4\"x"), (V{"\xE4", "x"}));
    for (const V& items : {V{"\xE4\"a\xE4"}, V{";\xE4", "\xE4", ""}, V{"\xE4 "}})
        EXPECT_EQ(splitDelimited(joinDelimited(items)), items);
}

TEST(Text, ListTextsSplitThePlainWay) {
    using V = std::vector<std::string>;
    struct Case {
        const char* text;
        V pieces;
    };
    for (const Case& c : std::initializer_list<Case>{
             {" 930,1130 ", {"930", "1130"}},  // trimmed at the ends only
             {"A, B", {"A", " B"}},            // pieces stand as written
             {",930", {",930"}},               // a leading separator: the whole text is one piece
             {"930,,1130", {"930", ",1130"}},  // and so is what follows a doubled one
             {"A,", {"A"}},
             {"\t\r\n", {}},
             {"", {}},
             {"北京,上海", {"北京", "上海"}},
         })
        EXPECT_EQ(splitText(c.text, ','), c.pieces) << c.text;
}

TEST(Text, IntegerAndBooleanTexts) {
    // The one integer reader takes decimal digits only; the reader of the
    // formats that allow them also takes the hexadecimal forms.
    struct Int {
        const char* text;
        std::optional<std::int64_t> as64;
        std::optional<std::int32_t> as32;
        std::optional<std::int64_t> hex64;
        std::optional<std::int32_t> hex32;
    };
    const Int ints[] = {
        {"42", 42, 42, 42, 42},
        {" -42\t", -42, -42, -42, -42},
        {"+7", 7, 7, 7, 7},
        {"007", 7, 7, 7, 7},
        {"$1F", std::nullopt, std::nullopt, 31, 31},
        {"0x1f", std::nullopt, std::nullopt, 31, 31},
        {"0x2", std::nullopt, std::nullopt, 2, 2},  // a layout's page is no hexadecimal
        {"-$FF", std::nullopt, std::nullopt, -255, -255},
        {"$FFFFFFFF", std::nullopt, std::nullopt, 0xFFFFFFFFll, -1},  // hexadecimal names the bit pattern
        {"$FFFFFFFFFFFFFFFF", std::nullopt, std::nullopt, -1, std::nullopt},
        {"2147483648", 2147483648ll, std::nullopt, 2147483648ll, std::nullopt},
        {"-2147483648", -2147483648ll, INT32_MIN, -2147483648ll, INT32_MIN},
        {"-9223372036854775808", INT64_MIN, std::nullopt, INT64_MIN, std::nullopt},
        {"9223372036854775808", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"0x", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"$", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"12abc", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"+-5", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"1.0", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"1,234", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"1e3", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"\xef\xbc\x95", std::nullopt, std::nullopt, std::nullopt, std::nullopt},  // a full-width five
        {"True", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Int& c : ints) {
        EXPECT_EQ(parseInt64(c.text), c.as64) << c.text;
        EXPECT_EQ(parseInt32(c.text), c.as32) << c.text;
        EXPECT_EQ(parseIntOrHex64(c.text), c.hex64) << c.text;
        EXPECT_EQ(parseIntOrHex32(c.text), c.hex32) << c.text;
    }
    // A range, as a port's: both bounds belong to it.
    struct Ranged {
        const char* text;
        std::optional<std::int64_t> value;
    };
    const Ranged ports[] = {
        {"1", 1},
        {"65535", 65535},
        {"0", std::nullopt},
        {"65536", std::nullopt},
        {"-80", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"0x50", std::nullopt},
        {"8080 ", 8080},
    };
    for (const Ranged& c : ports)
        EXPECT_EQ(parseInteger(c.text, 1, 65535), c.value) << c.text;

    struct Bool {
        const char* text;
        std::optional<bool> value;
    };
    const Bool bools[] = {
        {"1", true},          {"0", false},         {"-3", true},        {" 0 ", false},        {"0.0", false},
        {"0.5", true},        {"1e3", true},        {"0E9", false},      {".0", false},         {"true", true},
        {"TRUE", true},       {"False", false},     {"", std::nullopt},  {"yes", std::nullopt}, {"true ", std::nullopt},
        {"1e", std::nullopt}, {"$1", std::nullopt}, {".", std::nullopt}, {"1,5", std::nullopt},
    };
    for (const Bool& c : bools)
        EXPECT_EQ(parseBoolText(c.text), c.value) << c.text;
}

// The one grammar of numbers in texts, on the table every reader shares.
TEST(Text, DecimalTextsReadAsTheSharedTableSays) {
    for (const testkit::TNumberText& c : testkit::kNumberTexts)
        EXPECT_EQ(parseDecimal(c.text), c.value) << "'" << c.text << "'";
}

// A typed number: the shared table's answers wherever a text has no comma,
// whichever the user's decimal mark; a comma is a thousands separator or
// the point, as the mark says.
TEST(Text, TypedDecimalsReadByTheUsersDecimalMark) {
    for (const char mark : {'.', ','})
        for (const testkit::TNumberText& c : testkit::kNumberTexts)
            if (c.text.find(',') == std::string_view::npos) {
                EXPECT_EQ(parseTypedDecimal(c.text, mark), c.value) << "'" << c.text << "' " << mark;
            }
    struct Case {
        const char* text;
        std::optional<double> point, comma;  // read with '.' and with ',' as the mark
    };
    const Case cases[] = {
        {"1,234", 1234, 1.234},
        {"1,5", 15, 1.5},
        {"-0,25", -25, -0.25},
        {" 2,5e1 ", 25e1, 25},
        {"1,234.5", 1234.5, std::nullopt},
        {"1.234,5", std::nullopt, std::nullopt},
        {"1,2,3", 123, std::nullopt},
        {",5", std::nullopt, 0.5},
        {"12.5", 12.5, 12.5},
        {"1,,5", std::nullopt, std::nullopt},
        {"1,5x", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseTypedDecimal(c.text, '.'), c.point) << "'" << c.text << "'";
        EXPECT_EQ(parseTypedDecimal(c.text, ','), c.comma) << "'" << c.text << "'";
    }
}

// A display's grouped number: the shared table's answers wherever a text
// has no separator, and separators only among the whole part's digits.
TEST(Text, GroupedDecimalTextsDropTheSeparatorsOfTheWholePart) {
    for (const testkit::TNumberText& c : testkit::kNumberTexts)
        if (c.text.find(',') == std::string_view::npos) {
            EXPECT_EQ(parseGroupedDecimal(c.text), c.value) << "'" << c.text << "'";
        }
    const testkit::TNumberText grouped[] = {
        {"1,234.5", 1234.5},
        {" -1,234,567 ", -1234567},
        {"+10,000", 10000},
        {"1,5", 15},
        {"1,", 1},
        {"1,2e3", 12000},
        {",5", std::nullopt},
        {"-,5", std::nullopt},
        {"1,,0", std::nullopt},
        {"1.2,3", std::nullopt},
        {"1e3,0", std::nullopt},
        {",", std::nullopt},
        {"1,234x", std::nullopt},
        {"+-1,000", std::nullopt},
        {"0x1,0", std::nullopt},
    };
    for (const testkit::TNumberText& c : grouped)
        EXPECT_EQ(parseGroupedDecimal(c.text), c.value) << "'" << c.text << "'";
}
