/*
 * Runs layoutText over short strings and checks the placed runs, the extent and the returned
 * height. The fixed measure makes the expected positions plain arithmetic: a run is as wide as its
 * byte count times 10, even for multi-byte characters. The cases go from alignment through
 * breaking, ellipsis and tabs to mnemonic marks.
 */
#include "platform/gfx/Objects.h"
#include "platform/gfx/TextLayout.h"

#include <gtest/gtest.h>

namespace gfx {
namespace {

// Every byte is 10 pixels wide; lines are 20 pixels tall; tabs every 40.
int measure(std::string_view s) { return int(s.size()) * 10; }

// The 20 is the line height. The 5 sets the tab step, eight times 5 being 40 pixels.
TextLayout layout(std::string_view text, Rect r, std::uint32_t flags) {
    return layoutText(text, r, flags, measure, 20, 5);
}

TEST(TextLayout, AlignsSingleLines) {
    struct Case {
        std::uint32_t flags;
        int x, y, result;
    };
    // "abc" is 30 by 20 here. Right alignment gives 100 - 30 = 70, centring gives 35 and 15, and
    // the bottom gives 50 - 20 = 30. The result is y plus the line height, so the centred case
    // returns 35.
    const Rect r{0, 0, 100, 50};
    const Case cases[] = {
        {DT_SINGLELINE, 0, 0, 20},
        {DT_SINGLELINE | DT_RIGHT, 70, 0, 20},
        {DT_SINGLELINE | DT_CENTER | DT_VCENTER, 35, 15, 35},
        {DT_SINGLELINE | DT_BOTTOM, 0, 30, 50},
        {DT_VCENTER, 0, 0, 20},  // vertical alignment needs a single line
    };
    for (const Case& c : cases) {
        const TextLayout l = layout("abc", r, c.flags);
        ASSERT_EQ(l.runs.size(), 1u);
        EXPECT_EQ(l.runs[0].x, c.x) << c.flags;
        EXPECT_EQ(l.runs[0].y, c.y) << c.flags;
        EXPECT_EQ(l.result, c.result) << c.flags;
    }
}

TEST(TextLayout, BreaksWordsAndLines) {
    // "aaa bbb" would need 70 pixels of the 65, so each word takes its own line and the space at
    // the break is dropped. The newline starts the fourth line at 3 * 20 = 60.
    const TextLayout l = layout("aaa bbb ccc\ndd", {0, 0, 65, 200}, DT_WORDBREAK);
    ASSERT_EQ(l.runs.size(), 4u);
    EXPECT_EQ(l.runs[0].text, "aaa");
    EXPECT_EQ(l.runs[1].text, "bbb");
    EXPECT_EQ(l.runs[2].text, "ccc");
    EXPECT_EQ(l.runs[3].text, "dd");
    EXPECT_EQ(l.runs[3].y, 60);
    EXPECT_EQ(l.result, 80);
    // A word wider than the rectangle keeps a line of its own.
    const TextLayout w = layout("abcdefghij x", {0, 0, 50, 100}, DT_WORDBREAK);
    ASSERT_EQ(w.runs.size(), 2u);
    EXPECT_EQ(w.runs[0].text, "abcdefghij");
    // Single line joins lines.
    EXPECT_EQ(layout("a\r\nb", {0, 0, 100, 20}, DT_SINGLELINE).runs[0].text, "ab");
}

TEST(TextLayout, EndEllipsisAndCalcRect) {
    const TextLayout l = layout("abcdefghij", {0, 0, 60, 20}, DT_SINGLELINE | DT_END_ELLIPSIS);
    ASSERT_EQ(l.runs.size(), 1u);
    // Six bytes fit in 60 pixels and the dots take three of them.
    EXPECT_EQ(l.runs[0].text, "abc...");
    // Never splits a multi-byte character.
    const TextLayout u =
        layout("\xe4\xb8\xad\xe6\x96\x87\xe5\xad\x97", {0, 0, 60, 20}, DT_SINGLELINE | DT_END_ELLIPSIS);
    EXPECT_EQ(u.runs[0].text, "\xe4\xb8\xad...");
    EXPECT_EQ(layout("ab", {0, 0, 60, 20}, DT_END_ELLIPSIS).runs[0].text, "ab");

    const TextLayout c = layout("abcd\nab", {5, 5, 15, 15}, DT_CALCRECT);
    // The extent grows past the rectangle passed in: the wider line adds 40 to the left edge and
    // two lines add 40 to the top.
    EXPECT_EQ(c.extent, (Rect{5, 5, 45, 45}));
    // Empty text has no height at all, not that of one line.
    EXPECT_EQ(layout("", {0, 0, 10, 10}, 0).result, 0);
}

TEST(TextLayout, ExpandsTabs) {
    const TextLayout l = layout("ab\tc\td", {0, 0, 500, 20}, DT_SINGLELINE | DT_EXPANDTABS);
    ASSERT_EQ(l.runs.size(), 3u);
    // "ab" ends at 20 and moves on to the stop at 40; "c" ends at 50, so the next stop is 80.
    EXPECT_EQ(l.runs[1].x, 40);
    EXPECT_EQ(l.runs[2].x, 80);
    const TextLayout r = layout("ab\tc", {0, 0, 100, 20}, DT_SINGLELINE | DT_EXPANDTABS | DT_RIGHT);
    // Alignment uses the whole line with its tab gap, 40 + 10 = 50 pixels.
    EXPECT_EQ(r.runs[0].x, 100 - 50);
}

TEST(TextLayout, PrefixStopsOnCharacterBoundary) {
    const std::string s = "a\xe4\xb8\xad";  // a + one 3-byte character
    // Two bytes would end inside the second character, so the length drops back to 1. A limit past
    // the end gives the full length.
    EXPECT_EQ(utf8PrefixLength(s, 2), 1u);
    EXPECT_EQ(utf8PrefixLength(s, 4), 4u);
    EXPECT_EQ(utf8PrefixLength(s, 99), 4u);
}

TEST(TextLayout, MnemonicPrefixes) {
    struct Case {
        const char* text;
        std::uint32_t flags;
        const char* shown;
        std::vector<std::pair<int, int>> underlines;
    };
    const Case cases[] = {
        {"&File", DT_SINGLELINE, "File", {{0, 10}}},
        {"Save &as", DT_SINGLELINE, "Save as", {{50, 60}}},
        {"a&&b", DT_SINGLELINE, "a&b", {}},
        {"&File", DT_SINGLELINE | DT_NOPREFIX, "&File", {}},
        {"end&", DT_SINGLELINE, "end&", {}},                          // a lone '&' at the end stays
        {"&\xe4\xb8\xad", DT_SINGLELINE, "\xe4\xb8\xad", {{0, 30}}},  // a whole character
    };
    for (const Case& c : cases) {
        const TextLayout l = layout(c.text, {0, 0, 200, 20}, c.flags);
        ASSERT_EQ(l.runs.size(), 1u) << c.text;
        EXPECT_EQ(l.runs[0].text, c.shown);
        // Underlines are pixel ranges from the start of the run: "Save " takes 50, so the mark
        // covers 50..60.
        EXPECT_EQ(l.runs[0].underlines, c.underlines) << c.text;
        // The removed '&' must not count in the width: "File" is 40 wide, not 50.
        EXPECT_EQ(l.extent.width(), int(std::string_view(c.shown).size()) * 10) << c.text;
    }
    // Marks survive word breaks and never underline the ellipsis.
    const TextLayout wrapped = layout("one &two", {0, 0, 40, 100}, DT_WORDBREAK);
    ASSERT_EQ(wrapped.runs.size(), 2u);
    EXPECT_EQ(wrapped.runs[1].text, "two");
    // The range counts from the start of the wrapped run, not from the start of the text.
    EXPECT_EQ(wrapped.runs[1].underlines, (std::vector<std::pair<int, int>>{{0, 10}}));
    const TextLayout cut = layout("abcd&efgh", {0, 0, 70, 20}, DT_SINGLELINE | DT_END_ELLIPSIS);
    ASSERT_EQ(cut.runs.size(), 1u);
    EXPECT_EQ(cut.runs[0].text, "abcd...");
    // Only four letters fit beside the dots, so the marked "e" is cut and its underline goes with
    // it.
    EXPECT_TRUE(cut.runs[0].underlines.empty());
}

}  // namespace
}  // namespace gfx
