/*
 * Checks the search from the request bytes to the applied result, with no server involved. Small
 * helpers write items in the layout the decoder reads; the decoded items then go through
 * filtering, highlighting and sorting, and the last test runs whole answers through the search
 * thread. Texts travel and are compared in code page 936, while the literals here are UTF-8, so
 * expected texts must pass through the same conversion.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kovra/calc/uZrKovraSearch.h"
#include "kovra/core/ZrKovraByteReader.h"
#include "kovra/core/ZrKovraCommon.h"
#include "kovra/core/ZrKovraDates.h"
#include "platform/text/Text.h"
#include "testkit/Packed.h"

namespace kovra {
namespace {

// Byte counts differ between the encodings: a two-character Chinese word takes six bytes in UTF-8
// and four here, which matters wherever lengths or positions are checked.
std::string gbk(const std::string& AUtf8) { return platform::text::utf8ToCp936(AUtf8); }

// A text is a 32-bit little-endian length followed by its bytes, without a closing zero. The
// length counts bytes, so a text must be converted before it is passed in.
void putText(std::string& AOut, const std::string& ABytes) {
    AppendKovraLe(AOut, static_cast<std::int32_t>(ABytes.size()));
    AOut += ABytes;
}

// One item as the tree server sends it.
std::string itemBytes(std::int32_t AId, const std::string& ADescription, std::uint8_t AFreqCode, std::int32_t ADB,
                      bool AFolder, const std::string& ASource = "NBS", const std::string& AUnit = "%") {
    // The layout has no field names or tags, so the order of these writes must match the reads in
    // DecodeKovraSearchItem; one field moved or resized would shift all that follow.
    std::string out;
    AppendKovraLe(out, AId);
    putText(out, "ID" + std::to_string(AId));
    // The two dates are sent as year times 100 plus month. The decoder turns the end into the last
    // day of its period: 202312 becomes 31 December 2023.
    AppendKovraLe(out, std::int32_t{200001});
    AppendKovraLe(out, std::int32_t{202312});
    out.push_back(static_cast<char>(AFreqCode));
    putText(out, gbk("中国"));
    putText(out, gbk(ASource));
    putText(out, "CNY");
    putText(out, gbk(AUnit));
    putText(out, gbk(ADescription));
    out.push_back(2);  // decimals
    out.push_back(1);  // note
    AppendKovraLe(out, ADB);
    AppendKovraLe(out, std::int32_t{2052});
    AppendKovraLe(out, std::int32_t{7});
    out.push_back(AFolder ? 1 : 0);
    return out;
}

TZrKovraSearchItem decodeOne(const std::string& ABytes) {
    TKovraLeReader r(ABytes);
    return DecodeKovraSearchItem(r);
}

TEST(KovraSearch, TheRequestBodyHoldsTheWordsDatabasesOptionsAndLanguage) {
    TZrKovraSearchOption option;  // table and description on
    const std::string body = KovraSearchBody("GDP", KovraSearchDatabaseList({0, 2}), "", option, 2052);
    // The length is given because the body contains zero bytes, at which a plain literal would
    // end. The literal is also split on purpose: in "\x00" followed by "0,2" the digit would
    // otherwise be read as part of the escape. The last four bytes are the language, 2052 =
    // 0x0804, lowest byte first.
    const std::string expected(
        "\x01"
        "\x03\x00\x00\x00GDP"
        "\x03\x00\x00\x00"
        "0,2"
        "\x00\x00\x00\x00"
        "\x00\x00\x01\x01"
        "\x04\x08\x00\x00",
        1 + 7 + 7 + 4 + 4 + 4);
    EXPECT_EQ(body, expected);
    // A text is sent up to its first zero byte; no database gives an empty list.
    EXPECT_EQ(KovraSearchBody(std::string("ab\0cd", 5), KovraSearchDatabaseList({}), "", option, 1033).substr(1, 10),
              std::string("\x02\x00\x00\x00"
                          "ab"
                          "\x00\x00\x00\x00",
                          10));
}

TEST(KovraSearch, WordsAreTrimmedSplitAtBlanksAndIdeographicSpaces) {
    // Several blanks in a row must not produce empty words, since the words are later matched one
    // by one against each item.
    EXPECT_EQ(KovraSearchTokens(KovraSearchText("  GDP  增长 ")), (std::vector<std::string>{"GDP", gbk("增长")}));
    EXPECT_EQ(KovraSearchTokens(KovraSearchText("GDP　增长")), (std::vector<std::string>{"GDP", gbk("增长")}));
    EXPECT_TRUE(KovraSearchTokens(KovraSearchText(" 　 ")).empty());
}

TEST(KovraSearch, ItemsDecodeWithTheirDatesAndCutTexts) {
    const TZrKovraSearchItem item = decodeOne(itemBytes(42, "GDP:当季值", 4, 0, false));
    EXPECT_EQ(testkit::byCopy(item.NodeId), 42);
    EXPECT_EQ(KovraFieldText(item.Props.Identity), "ID42");
    EXPECT_EQ(item.Props.TimeFrequency, static_cast<std::uint8_t>(TZrKovraFreqType::ftQuarterly));
    EXPECT_EQ(testkit::byCopy(item.Props.EndDate), EncodeKovraDay(2023, 12, 31));
    EXPECT_EQ(KovraFieldText(item.Props.Description), gbk("GDP:当季值"));
    // The item bytes carry no update date, so the field has to come out as zero and not as
    // leftover memory.
    EXPECT_EQ(testkit::byCopy(item.Props.UpdateDate), 0);
    EXPECT_EQ(testkit::byCopy(item.DBId), 0);
    EXPECT_EQ(testkit::byCopy(item.ParentId), 7);
    EXPECT_EQ(item.IsFolder, 0);
    // A source longer than its 41 bytes keeps 40 and a zero.
    const TZrKovraSearchItem longer = decodeOne(itemBytes(1, "x", 3, 0, false, std::string(60, 's')));
    EXPECT_EQ(KovraFieldText(longer.Props.Source), std::string(40, 's'));
    // A cut item throws instead of reading past the bytes.
    const std::string bytes = itemBytes(1, "x", 3, 0, false);
    // The cuts fall before the first number, inside it, halfway through, and just before the final
    // folder byte.
    for (std::size_t n : {std::size_t{0}, std::size_t{3}, bytes.size() / 2, bytes.size() - 1})
        EXPECT_THROW(decodeOne(bytes.substr(0, n)), EReadError) << n;
}

TEST(KovraSearch, NarrowingMatchesEveryWordTheSourceTheScopeAndDropsEliminated) {
    const TZrKovraSearchItem growth = decodeOne(itemBytes(1, "增长:GDP 当季", 4, 0, false));
    // The folder flag is what makes this item a table: it is the only one dropped when
    // IncludeTables is false.
    const TZrKovraSearchItem table = decodeOne(itemBytes(2, "GDP 增长表", 0, 0, true));
    const TZrKovraSearchItem other = decodeOne(itemBytes(3, "CPI 增长", 3, 0, false, "PBOC"));
    struct Case {
        const char* words;
        const char* kick;
        const char* source;
        bool caseSensitive, tables;
        bool growth, table, other;
    } cases[] = {
        {"GDP  增长", "", "", false, true, true, true, false},  // any order, two blanks
        {"gdp", "", "", false, true, true, true, false},        // case ignored
        {"gdp", "", "", true, true, false, false, false},       // unless asked
        {"增长", "", "", false, false, true, false, true},      // tables left out
        {"增长", "当季", "", false, true, false, true, true},   // eliminated
        {"增长", "", "PBOC", false, true, false, false, true},
        {"", "CPI", "", false, true, true, true, false},  // only eliminate words
    };
    for (const Case& c : cases) {
        // An item passes when it contains every word in Tokens, none of the eliminated words tried
        // here, and the given source if there is one. Without search words nothing is required, so
        // in the last case "CPI" alone decides and only the third item goes.
        TKovraSearchFilter f;
        f.Tokens = KovraSearchTokens(KovraSearchText(c.words));
        f.KickTokens = KovraSearchTokens(KovraSearchText(c.kick));
        f.Source = KovraSearchText(c.source);
        f.CaseSensitive = c.caseSensitive;
        f.IncludeTables = c.tables;
        EXPECT_EQ(f.Matches(growth), c.growth) << c.words << "/" << c.kick;
        EXPECT_EQ(f.Matches(table), c.table) << c.words << "/" << c.kick;
        EXPECT_EQ(f.Matches(other), c.other) << c.words << "/" << c.kick;
    }
}

TEST(KovraSearch, MatchedPiecesOfADescriptionComeInOrderOfPosition) {
    const std::string desc = gbk("增长GDP增长gdp");
    // Each piece is a byte offset and a byte length in the converted text. The words are given
    // with GDP first, yet the result is ordered by position, so a caller can walk the description
    // once from left to right.
    const auto pieces = KovraSearchMatches(desc, {"GDP", gbk("增长")}, false, false);
    // 增长 is four bytes: 0-3, GDP 4-6, 增长 7-10, gdp 11-13.
    EXPECT_EQ(pieces, (std::vector<std::pair<int, int>>{{0, 4}, {4, 3}, {7, 4}, {11, 3}}));
    EXPECT_EQ(KovraSearchMatches(desc, {"GDP"}, true, false), (std::vector<std::pair<int, int>>{{4, 3}}));
    EXPECT_TRUE(KovraSearchMatches(desc, {"CPI"}, false, false).empty());
}

TEST(KovraSearch, SortingPutsItemsWithoutDataFirstAndFollowsTheColumn) {
    TZrKovraSearchItem a = decodeOne(itemBytes(1, "b", 3, 0, false, "x", "%"));
    TZrKovraSearchItem b = decodeOne(itemBytes(2, "a", 6, 0, false, "y", "yuan"));
    // Both items are marked as having data so that the rule for items without data cannot decide;
    // only then does the column decide. In column 0 "b" comes after "a", and the descending flag
    // turns the sign round.
    a.Props.HasData = b.Props.HasData = 1;
    EXPECT_GT(KovraSearchCompare(a, b, 0, false), 0);
    EXPECT_LT(KovraSearchCompare(a, b, 0, true), 0);
    EXPECT_LT(KovraSearchCompare(a, b, 1, false), 0);
    EXPECT_LT(KovraSearchCompare(a, b, 3, false), 0);
    b.Props.HasData = 0;
    EXPECT_LT(KovraSearchCompare(b, a, 0, false), 0);
}

TEST(KovraSearch, TheNoteAddressAndAnswer) {
    EXPECT_EQ(KovraNoteUrl("10.0.0.1:81", 123, 1033),
              "http://10.0.0.1:81/KovraTreeServerWeb/KovraItemHelpHandler.aspx?id=123&lan=e");
    EXPECT_TRUE(KovraNoteUrl("10.0.0.1:81", 5, 2052).ends_with("KovraItemHelpHandler.aspx?id=5&lan=c"));
    std::string entry;
    // The length covers the zero and the tail, so all of it is read, but the note ends at the
    // zero. The result comes back in UTF-8.
    putText(entry, gbk("说明") + std::string("\0tail", 5));
    EXPECT_EQ(DecodeKovraNoteAnswer(entry), "说明");
    EXPECT_EQ(DecodeKovraNoteAnswer(std::string(4, '\0')), "");
    // Nine bytes are announced and two follow, which must throw and not return a short note.
    EXPECT_THROW(DecodeKovraNoteAnswer(std::string("\x09\x00\x00\x00"
                                                   "ab",
                                                   6)),
                 EReadError);
}

// The props answer handling through a search thread without a network.
TEST(KovraSearch, AnswersAreDecodedLoggedWhenEmptyOrDamagedAndAppliedUnlessExiting) {
    struct Run {
        std::string answer;
        bool exiting;
        std::size_t applied;
        bool decoded;
    };
    std::string two;
    // An answer is a 32-bit count followed by that many items, all compressed. The second item
    // contains the eliminated word, so only one of the two is applied.
    AppendKovraLe(two, std::int32_t{2});
    two += itemBytes(1, "GDP", 3, 0, false) + itemBytes(2, "GDP kick", 3, 0, false);
    std::string countTooBig;
    // The count promises three items and one follows, so decoding fails and nothing is applied,
    // not even the item that could be read.
    AppendKovraLe(countTooBig, std::int32_t{3});
    countTooBig += itemBytes(1, "GDP", 3, 0, false);
    const Run runs[] = {{ZipStreamToStream(two), false, 1, true},
                        {ZipStreamToStream(two), true, 0, true},
                        {"", false, 0, false},
                        {"not a zip", false, 0, false},
                        {ZipStreamToStream(countTooBig), false, 0, false}};
    for (const Run& run : runs) {
        auto thread = std::make_shared<TZrKovraSearchThread>();
        std::vector<std::function<void()>> queued;
        // Steps meant for the main thread are collected and not run at once, so decoding and
        // applying can be checked apart: an exiting thread still decodes its answer but applies
        // nothing.
        thread->Synchronize = [&queued](std::function<void()> AStep) { queued.push_back(std::move(AStep)); };
        thread->KickText = "kick";
        thread->SearchText = "GDP";
        std::size_t applied = 0;
        thread->OnApply = [&applied](std::vector<TZrKovraSearchItem> AItems) { applied = AItems.size(); };
        thread->IsExitting = run.exiting;
        // Execute's decoding step, given the answer directly.
        EXPECT_EQ(static_cast<TZrKovraPropsRequestThread&>(*thread).HandleResponseStream(run.answer), run.decoded);
        // The steps run after decoding has returned, but inside the loop body, because they refer
        // to this round's thread and counter.
        for (auto& step : queued)
            step();
        EXPECT_EQ(applied, run.applied) << run.answer.size();
    }
}

}  // namespace
}  // namespace kovra
