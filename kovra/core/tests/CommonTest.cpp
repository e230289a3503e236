/*
 * Pins the exact results of the shared number, date, text, file-name, zip and stream helpers,
 * mostly as literal inputs beside their expected outputs. Language, current database and message
 * notifier live outside the fixture, so it puts them back after each test; tests that expect
 * Chinese texts without asking for them count on that. The string list and the number parser are
 * covered as well, the latter from a shared table of typed texts.
 */
#include <gtest/gtest.h>

#include <optional>

#include <cmath>
#include <vector>

#include "core/contracts/ZrExceptions.h"
#include "core/format/UILanguage.h"
#include "kovra/core/ZrKovraCommon.h"
#include "kovra/core/ZrStringList.h"
#include "outside/tools/Tools.h"
#include "testkit/NumberTexts.h"
#include "testkit/Packed.h"

using namespace kovra;
using core::format::SwitchUILanguage;

namespace {

// Each test states its language; the default one is put back after.
class CommonTest : public ::testing::Test {
protected:
    // GoogleTest runs this after a failed assertion too, so a test that stops early does not leave
    // its notifier, which captures the test's locals, in place for the next one.
    void TearDown() override {
        SwitchUILanguage(core::format::kLanguageChinese);
        SetMessageNotifier(nullptr);
        SetCurrentDatabaseId(0);
    }
};

}  // namespace

TEST_F(CommonTest, NumberFormats) {
    using F = TZrKovraDataFormatType;
    EXPECT_EQ(FormatNumberText(F::dftFixed, 3, 1234.5), "1,234.500");
    EXPECT_EQ(FormatNumberText(F::dftFixed, 0, 1234.5), "1,235");      // half away from zero
    EXPECT_EQ(FormatNumberText(F::dftFixed, 16, 1234.5), "1,234.50");  // out of range: two decimals
    EXPECT_EQ(FormatNumberText(F::dftGeneral, 0, 100), "100");
    EXPECT_EQ(FormatNumberText(F::dftGeneral, 0, 1234.5), "1,234.5");
    EXPECT_EQ(FormatNumberText(F::dftGeneral, 0, -0.125), "-0.125");
    // Zero decimals drop the point as well; -1 is out of range and falls back to two decimals.
    EXPECT_EQ(GetNumberFormatText(F::dftScientific, 2), "0.00E+00");
    EXPECT_EQ(GetNumberFormatText(F::dftScientific, 0), "0E+00");
    EXPECT_EQ(GetNumberFormatText(F::dftScientific, -1), "0.00E+00");
    EXPECT_EQ(FormatNumberText(F::dftScientific, 2, 1234.5), "1.23E+03");
    // A value that names no format gives an empty text.
    EXPECT_EQ(GetNumberFormatText(static_cast<F>(7), 2), "");
}

TEST_F(CommonTest, DecimalCountsAndRounding) {
    struct Case {
        double x;
        int decimals;
    } cases[] = {{12.25, 2}, {0.5, 1}, {3, 0}, {0, 0}, {0.125, 3}, {-2.5, 0}};
    // The last case pins a negative number with a fraction at 0 decimals.
    for (const Case& c : cases)
        EXPECT_EQ(GetDecimalCount(c.x), c.decimals) << c.x;
    EXPECT_EQ(RoundToSignificant(0), 0);
    EXPECT_EQ(RoundToSignificant(123.4), 123);   // error 0.3% in whole units
    EXPECT_EQ(RoundToSignificant(1.234), 1.23);  // 1 is 19% off, 1.2 2.8%, 1.23 0.3%
    // The same steps as for 1.234, scaled down: 0.01 is 19% off, 0.012 2.8%, 0.0123 0.3%. The
    // looser comparison allows for the last bits of the computed value.
    EXPECT_DOUBLE_EQ(RoundToSignificant(0.01234), 0.0123);
    EXPECT_FALSE(IsValidNumber(std::nan("")));
    // The magnitude is limited in both directions, and 1e30 itself still counts as valid.
    EXPECT_FALSE(IsValidNumber(-2e30));
    EXPECT_TRUE(IsValidNumber(1e30));
}

TEST_F(CommonTest, DateLabelSplitsByLanguage) {
    SwitchUILanguage(core::format::kLanguageEnglish);
    // English puts the year on the first line; Chinese, below, puts the month there.
    TAxisDateLabel en = SplitAxisDateLabel("2009-03");
    EXPECT_EQ(en.LineCount, 2);
    EXPECT_EQ(en.Line1, "2009");
    EXPECT_EQ(en.Line2, "03");
    SwitchUILanguage(core::format::kLanguageChinese);
    TAxisDateLabel cn = SplitAxisDateLabel("2009-03");
    EXPECT_EQ(cn.Line1, "03");
    EXPECT_EQ(cn.Line2, "2009");
    // Without a dash there is nothing to split, so a single line remains.
    TAxisDateLabel one = SplitAxisDateLabel("2009");
    EXPECT_EQ(one.LineCount, 1);
    EXPECT_EQ(one.Line1, "2009");
    // A line holds 20 code page 936 bytes: ten Chinese characters, never half of one.
    EXPECT_EQ(SplitAxisDateLabel("一二三四五六七八九十十一").Line1, "一二三四五六七八九十");
}

TEST_F(CommonTest, TextMatch) {
    // Positions count from 1 and a miss reports 0. An empty text or an empty pattern is a miss.
    struct Case {
        const char* text;
        const char* pattern;
        bool caseSensitive, wholeWords, found;
        int pos;
    } cases[] = {
        {"GDP growth", "gdp", false, false, true, 1},
        {"GDP growth", "gdp", true, false, false, 0},
        {"GDP growth", "gro", false, true, false, 0},
        {"GDP growth", "growth", false, true, true, 5},
        {"GDP growth", "gro", false, false, true, 5},
        {"aab", "ab", true, false, true, 2},  // restarts one byte after a failed start
        {"ab abc ab", "ab", true, true, true, 1},
        {"abc ab", "ab", true, true, true, 5},  // a whole-word miss scans on
        {"", "a", false, false, false, 0},
        {"a", "", false, false, false, 0},
        {"ab", "abc", false, false, false, 0},
    };
    for (const Case& c : cases) {
        // Starts at a value the function does not return here, so a miss that left pos unwritten
        // would show.
        int pos = -1;
        EXPECT_EQ(FindTextMatch(c.text, c.pattern, c.caseSensitive, pos, c.wholeWords), c.found)
            << c.text << " / " << c.pattern;
        EXPECT_EQ(pos, c.pos) << c.text << " / " << c.pattern;
    }
}

TEST_F(CommonTest, FileNames) {
    std::string name = "  data ";
    ChangeFileExtension(name, ".DBF");
    EXPECT_EQ(name, "data.DBF");
    name = "a.txt";
    ChangeFileExtension(name, ".csv");
    EXPECT_EQ(name, "a.csv");
    // A blank name is left exactly as it was, neither trimmed nor given an extension.
    name = "   ";
    ChangeFileExtension(name, ".DBF");
    EXPECT_EQ(name, "   ");
    EXPECT_FALSE(IsValidFileName("/tmp/a?.txt"));
    EXPECT_TRUE(IsValidFileName("/tmp/a.txt"));
    // A path that ends in a slash passes although no name follows it.
    EXPECT_TRUE(IsValidFileName("/tmp/"));
    EXPECT_EQ(RemoveInvalidFileNameChars("a/b:c"), "abc");
    EXPECT_EQ(ExtractFileBaseName("/x/y/report.wf"), "report");
    SwitchUILanguage(core::format::kLanguageEnglish);
    // The caption goes in and out: its old text "x " stays between the prefix and the file's base
    // name.
    std::string caption = "x ";
    MakeTemplateNameCaption("/x/plan.wf", caption);
    EXPECT_EQ(caption, "[Template Name]:x plan");
}

TEST_F(CommonTest, PackedWordsAndFlags) {
    // The value fills the low 25 bits, the table number sits above it and the flag is the top bit:
    // 0x80000000 for the flag, 2 shifted left by 25 is 0x04000000, plus 5.
    EXPECT_EQ(PackNameRef(5, true, 2), 0x84000005u);
    TNameRef r = UnpackNameRef(0x84000005u);
    EXPECT_EQ(testkit::byCopy(r.Value), 5u);
    EXPECT_TRUE(r.Flag);
    EXPECT_EQ(r.Table, 2u);
    // The largest 25-bit value next to table 31 shows that neighbouring fields do not spill into
    // each other.
    EXPECT_EQ(UnpackNameRef(PackNameRef(0x1FFFFFF, false, 31)).Value, 0x1FFFFFFu);
    // A folder counts 16 and the fetched mark adds 1, so 16 is a folder not yet fetched and 15 is
    // no folder.
    EXPECT_EQ(EncodeNodeFlags(true, true), 17);
    EXPECT_TRUE(DecodeNodeFlags(16).IsFolder);
    EXPECT_FALSE(DecodeNodeFlags(16).IsFetched);
    EXPECT_FALSE(DecodeNodeFlags(15).IsFolder);
    EXPECT_EQ(GetByteCountOfBits(0), 0);
    // Bits are rounded up to whole bytes: 9 need 2, and 16 still fit in 2.
    EXPECT_EQ(GetByteCountOfBits(9), 2);
    EXPECT_EQ(GetByteCountOfBits(16), 2);
    EXPECT_EQ(HashNodeText("", 97), 0);
    // Each byte multiplies the running hash by 131 and is then added: 97 * 131 + 98 is 12805,
    // which leaves 805 modulo 1000.
    EXPECT_EQ(HashNodeText("ab", 1000), (97 * 131 + 98) % 1000);
    EXPECT_EQ(MakeNormalizedRect(5, 1, 2, 7), (TKovraRect{2, 1, 5, 7}));
    EXPECT_EQ(MaxOfIntegers({3, -1, 9}), 9);
    // An empty list has no minimum, so it throws instead of returning a made-up number.
    EXPECT_THROW(MinOfIntegers({}), Exception);
    EXPECT_EQ(CompareFrequency(TZrKovraFreqType::ftAnnual, TZrKovraFreqType::ftYearly), 0);
    // The result is a distance, not merely a sign.
    EXPECT_EQ(CompareFrequency(TZrKovraFreqType::ftDaily, TZrKovraFreqType::ftWeekly), -2);
}

TEST_F(CommonTest, SortByKeyOrdersEveryRange) {
    std::vector<double> v = {5, 1, 4, 1, 3, 9, 2, 6, 5, 3, 5};
    // Both bounds are inclusive, hence size minus one. The sort sees the data through the two
    // callbacks alone.
    SortListByFloatKey(
        0, static_cast<int>(v.size()) - 1, [&](int i) { return v[i]; }, [&](int a, int b) { std::swap(v[a], v[b]); });
    EXPECT_TRUE(std::is_sorted(v.begin(), v.end()));
    std::vector<double> part = {9, 3, 2, 1, 0};
    // Sorting positions 1 to 3 must leave the 9 and the 0 at the ends where they are, though both
    // are out of order.
    SortListByFloatKey(
        1, 3, [&](int i) { return part[i]; }, [&](int a, int b) { std::swap(part[a], part[b]); });
    EXPECT_EQ(part, (std::vector<double>{9, 1, 2, 3, 0}));
}

TEST_F(CommonTest, ZipOfOneEntryRoundTripsAndOtherBytesFail) {
    // Longer than a 16-bit length can express, with a different ending so that a lost tail would
    // be noticed.
    std::string bytes(70000, 'x');
    bytes += "tail";
    std::string zip = ZipStreamToStream(bytes);
    ASSERT_GT(zip.size(), 40u);
    EXPECT_EQ(zip.substr(0, 4), std::string("PK\x03\x04", 4));
    // A zip local file header takes 30 bytes, so the entry's name starts at offset 30.
    EXPECT_EQ(zip.substr(30, 10), "zippedfile");
    EXPECT_EQ(UnZipStreamFirstEntry(zip), bytes);
    EXPECT_EQ(UnZipStreamFirstEntry(ZipStreamToStream("")), "");
    EXPECT_THROW(UnZipStreamFirstEntry("not a zip"), EReadError);
    std::string gz;
    ASSERT_EQ(tools::ZipToStream("abc", gz, "a"), 1);
    EXPECT_THROW(UnZipStreamFirstEntry(gz), EReadError);  // gzip is no zip archive
    // Half an archive must throw and not return the part that could be unpacked.
    EXPECT_THROW(UnZipStreamFirstEntry(zip.substr(0, zip.size() / 2)), EReadError);
}

TEST_F(CommonTest, StreamTextsAreBounded) {
    std::string s;
    WriteAnsiStringToStream("abc", s);
    WriteAnsiStringToStream("", s);
    // Four bytes are passed in but the text ends at the zero byte, so "de" is stored with length
    // 2.
    WriteAnsiStringToMemStream(s, std::string_view("de\0f", 4));
    // A four-byte length, low byte first, comes before each text: 7 bytes for "abc", 4 for the
    // empty text and 6 for "de" make 17.
    EXPECT_EQ(s, std::string("\x03\0\0\0abc\0\0\0\0\x02\0\0\0de", 17));
    std::size_t at = 0;
    EXPECT_EQ(ReadAnsiStringFromStream(s, at), "abc");
    EXPECT_EQ(ReadAnsiStringFromStream(s, at), "");
    EXPECT_EQ(ReadAnsiStringFromStream(s, at), "de");
    // The three reads have moved the position to the end, so not even a length is left.
    EXPECT_THROW(ReadAnsiStringFromStream(s, at), EReadError);
    std::size_t from = 0;
    // The length claims 2,147,483,647 bytes where two follow, which must be refused. The literal
    // is split because "a" and "b" are hex digits and would otherwise join the escape.
    EXPECT_THROW(ReadAnsiStringFromStream(std::string("\xFF\xFF\xFF\x7F"
                                                      "ab",
                                                      6),
                                          from),
                 EReadError);
    from = 0;
    EXPECT_EQ(ReadAnsiStringFromStream(std::string("\xFF\xFF\xFF\xFF", 4), from), "");  // negative: empty
}

TEST_F(CommonTest, AnsiBytes) {
    const std::string gb =
        "a\xB9\xFA"
        "b";  // a, one two-byte character, b
    EXPECT_EQ(GetAnsiCharCount(gb), 3);
    char two[2];
    // Positions are byte positions counted from 1. The character at 2 fills both bytes, so "b" is
    // at 4; a one-byte character leaves the second byte zero.
    GetAnsiCharAt(gb, 2, two);
    EXPECT_EQ(two[0], '\xB9');
    EXPECT_EQ(two[1], '\xFA');
    GetAnsiCharAt(gb, 4, two);
    EXPECT_EQ(two[0], 'b');
    EXPECT_EQ(two[1], 0);
    EXPECT_EQ(FindCharPos('b', gb), 4);
    EXPECT_EQ(FindCharPos('z', gb), 0);
    EXPECT_TRUE(IsBlankText(""));
    // A full-width space counts as blank, while the ordinary space below does not.
    EXPECT_TRUE(IsBlankText("　"));
    EXPECT_FALSE(IsBlankText(" "));
    EXPECT_EQ(CompareNodeText("GDP", "gdp"), 0);
    EXPECT_LT(CompareNodeText("abc", "ABD"), 0);
}

TEST_F(CommonTest, StringListSplitsLinesAndFreesObjects) {
    TAnsiStringList list;
    // Mixes CR LF, a lone CR and a doubled LF. The doubled LF gives the empty fourth line, and the
    // final break adds no sixth.
    list.SetText("a\r\nb\rc\n\nd\r\n");
    ASSERT_EQ(list.Count(), 5);
    EXPECT_EQ(list.Strings(3), "");
    EXPECT_EQ(list.Strings(4), "d");
    // Writing the list back turns each kind of break into CR LF.
    EXPECT_EQ(list.Text(), "a\r\nb\r\nc\r\n\r\nd\r\n");
    int marker = 0;
    std::vector<void*> freed;
    list.OnFreeObject = [&](TAnsiStringList*, void* o) { freed.push_back(o); };
    list.SetObject(1, &marker);
    try {
        list.Strings(5);
        // Reached only when nothing was thrown. The try block is used because the message is
        // checked along with the type.
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Invalid Index: 5");
    }
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    // Only the item at index 1 carried an object, so the handler ran once.
    EXPECT_EQ(freed, std::vector<void*>{&marker});
    SplitAnsiText(",x,,yz,", ',', &list);
    // Empty pieces between, before and after the separators are dropped, which leaves "x" and
    // "yz".
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Strings(1), "yz");
    SplitAnsiText("a", ',', nullptr);  // no list: nothing happens
}

TEST_F(CommonTest, MessagesFollowLanguageAndDatabase) {
    std::vector<std::pair<std::string, std::string>> shown;
    // Stands in for the message box: it records text and caption and answers 6, which the call
    // further down must hand back.
    SetMessageNotifier([&](const std::string& text, const std::string& caption, int) {
        shown.emplace_back(text, caption);
        return 6;
    });
    // 32,768 characters are still accepted without a message; one more is refused and shows one.
    EXPECT_TRUE(CheckExcelTextLength(std::string(32768, 'a')));
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(CheckExcelTextLength(std::string(32769, 'a')));
    SwitchUILanguage(core::format::kLanguageEnglish);
    EXPECT_EQ(ShowLanguageMessageBoxEx("中", "en", "标题", 0, "Title"), 6);
    SetCurrentDatabaseId(kBondInterestDatabaseId);
    ShowLanguageMessageBox("中", "en", "any", 0);
    ASSERT_EQ(shown.size(), 3u);
    // This message was raised before the switch to English, so it is in Chinese.
    EXPECT_EQ(shown[0], (std::pair<std::string, std::string>{"超过Excel支持的最大数量", "经济数据库(Kovra)"}));
    EXPECT_EQ(shown[1], (std::pair<std::string, std::string>{"en", "Title"}));
    // With the bond database current, the caption passed in, "any", gives way to that database's
    // own title.
    EXPECT_EQ(shown[2], (std::pair<std::string, std::string>{"en", "Bond Interest Analysis"}));
    EXPECT_EQ(GetSourceCaption(), "Source:Zelm");
    EXPECT_TRUE(IsChinaBondSource("China Bond"));
    EXPECT_EQ(MakeActionParam(12), "action=12");
}

// The one reader of a typed or stored number, for the grids, the user-data
// grid and the transforms' parameters alike.
TEST_F(CommonTest, NumbersAsTheUserTypesThem) {
    for (const testkit::TNumberText& c : testkit::kNumberTexts) {
        // A text that does not parse must leave the variable untouched, so -777 is expected back
        // in that case.
        double v = -777;
        const bool read = KovraParseNumber(c.text, v);
        EXPECT_EQ(read, c.value.has_value()) << "'" << c.text << "'";
        EXPECT_EQ(v, c.value.value_or(-777)) << "'" << c.text << "'";
        // The overload that returns an optional must agree with the one that fills a variable.
        EXPECT_EQ(KovraParseNumber(c.text), c.value) << "'" << c.text << "'";
    }
}
