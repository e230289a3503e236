/*
 * Checks how TFontMgr shares fonts. GetFont files a font under an owner and a name; requests with
 * the same key share one entry, which counts its users. GC gives back what an owner holds, and an
 * entry whose count falls to 0 is removed.
 */
#include "widgets/UFontMgr.h"

#include <gtest/gtest.h>

#include <vector>

namespace widgets {
namespace {

using Styles = std::vector<std::uint8_t>;

class FontMgrTest : public ::testing::Test {
protected:
    // The function passed in decides which faces exist, so the tests do not depend on installed
    // fonts.
    TFontMgr mgr{[](const std::string& face) { return face != "Missing Face"; }};
};

TEST_F(FontMgrTest, OwnersShareOneFontByCount) {
    const Styles bold{1};
    mgr.GetFont("a", "title", "Arial", 15, 0, bold);
    mgr.GetFont("b", "caption", "Arial", 15, 0, bold);
    EXPECT_EQ(mgr.FontCount(), 1u);
    const std::string key = TFontMgr::FontKey("Arial", 15, 0, bold);
    EXPECT_EQ(key, "Arial_15_0_1");
    ASSERT_NE(mgr.Item(key), nullptr);
    EXPECT_EQ(mgr.Item(key)->RefCount(), 2);
    mgr.GC("a");
    EXPECT_EQ(mgr.Item(key)->RefCount(), 1);
    mgr.GC("a");  // unknown owner now: ignored
    mgr.GC("b");
    EXPECT_EQ(mgr.Item(key), nullptr);
    EXPECT_EQ(mgr.FontCount(), 0u);
}

TEST_F(FontMgrTest, ReplacingANameReleasesTheOldFont) {
    mgr.GetFont("w", "A", "Arial", 16, 0, Styles{1});
    // Same owner and name, other style: the old entry loses its only user and goes.
    const gfx::Font normal = mgr.GetFont("w", "A", "Arial", 16, 0, Styles{2});
    EXPECT_EQ(mgr.Item("Arial_16_0_1"), nullptr);  // the bold one went
    ASSERT_NE(mgr.Item("Arial_16_0_2"), nullptr);
    EXPECT_EQ(mgr.Item("Arial_16_0_2")->RefCount(), 1);
    EXPECT_EQ(normal.weight, 400);
    // Asking again with the same description changes no count.
    mgr.GetFont("w", "A", "Arial", 16, 0, Styles{2});
    EXPECT_EQ(mgr.Item("Arial_16_0_2")->RefCount(), 1);
}

TEST_F(FontMgrTest, StyleSumsShareAKeyAndFacesFallBackToArial) {
    // The key holds the sum of the styles, not the list: {1, 2} and {3} both end in _3, so
    // whichever is requested first decides the font for both.
    const gfx::Font first = mgr.GetFont("w", "x", "宋体", 12, 0, Styles{1, 2});  // sum 3: normal weight
    const gfx::Font second = mgr.GetFont("w", "y", "宋体", 12, 0, Styles{3});    // same key: the first font
    EXPECT_EQ(first, second);
    EXPECT_FALSE(second.italic);
    EXPECT_EQ(first.weight, 400);
    const gfx::Font styled = mgr.GetFont("w", "z", "Tahoma", -11, 0, Styles{3, 4, 5, 9});
    EXPECT_TRUE(styled.italic);
    EXPECT_TRUE(styled.underline);
    EXPECT_EQ(styled.charset, gfx::GB2312_CHARSET);
    // Only the font falls back; the entry stays under the requested name.
    const gfx::Font missing = mgr.GetFont("w", "m", "Missing Face", 12, 0, Styles{});
    EXPECT_EQ(missing.face, "Arial");
    EXPECT_NE(mgr.Item("Missing Face_12_0_0"), nullptr);  // the key keeps the requested face
}

}  // namespace
}  // namespace widgets
