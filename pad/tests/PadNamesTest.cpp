#include "pad/PadNames.h"

#include <gtest/gtest.h>

namespace pad {
namespace {

using Pieces = std::vector<std::string>;

TEST(PadNames, ListSplittingRule) {
    struct Case {
        const char* text;
        Pieces pieces;
    } cases[] = {
        {"", {}},
        {"a,,b", {"a", "b"}},             // doubled separator: no empty piece
        {",a,b,", {"a", "b"}},            // leading and trailing separators
        {"a, b ,c", {"a", "b ", "c"}},    // blank after a comma skipped, before it kept
        {"\"x,y\",z", {"\"x,y\"", "z"}},  // quoted stretch does not cut, marks stay
        {"'p,q' r,s", {"'p,q' r", "s"}},
        {"a\r\nb", {"a", "b"}},          // CR and LF cut too
        {"\"open,end", {"\"open,end"}},  // an unclosed mark runs to the end
        {"  ,  ", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitPadList(c.text, ','), c.pieces) << c.text;
}

TEST(PadNames, LinksOfViewPageAndComponent) {
    struct Case {
        const char* link;
        bool ok;
        const char* view;
        const char* page;
        const char* frame;
        const char* guid;
    } cases[] = {
        {"ViewMain:PageMain", true, "ViewMain", "PageMain", "", ""},
        {"V:P:FP0001_1", true, "V", "P", "FP0001", "1"},
        {"V::P", true, "V", "P", "", ""},                  // empty piece dropped
        {"V:P:FP0001__1", true, "V", "P", "FP0001", "1"},  // doubled "_" still two pieces
        {"V:P:FP0001", false, "V", "P", "", ""},           // third part without "_"
        {"V:P:A_B_C", false, "V", "P", "", ""},            // three pieces
        {"V", false, "", "", "", ""},
        {"V:P:X:Y", true, "V", "P", "", ""},  // four parts: view and page only
    };
    for (const Case& c : cases) {
        TFreePadInfo info;
        EXPECT_EQ(DecodeFPLink(c.link, info), c.ok) << c.link;
        EXPECT_EQ(info.ViewName, c.view) << c.link;
        EXPECT_EQ(info.PageName, c.page) << c.link;
        EXPECT_EQ(info.FrameName, c.frame) << c.link;
        EXPECT_EQ(info.GUID, c.guid) << c.link;
    }
}

TEST(PadNames, NamesThatBecomeFolders) {
    for (const char* good : {"ZelmPad", "页1", "A b", "v.1"})
        EXPECT_TRUE(IsValidPadName(good)) << good;
    for (const char* bad : {"", ".", "..", "...", "a/b", "a\\b", "a:b", "a*b", "a?b", "a\"b", "a<b", "a>b", "a|b",
                            "a_b", "CON", "lpt1", "a\tb"})
        EXPECT_FALSE(IsValidPadName(bad)) << bad;
    EXPECT_TRUE(IsValidPadName(std::string(50, 'x')));
    EXPECT_FALSE(IsValidPadName(std::string(51, 'x')));

    std::string name, id;
    EXPECT_TRUE(SplitComponentNameID("FP0003_1", name, id));
    EXPECT_EQ(name, "FP0003");
    EXPECT_EQ(id, "1");
    EXPECT_TRUE(SplitComponentNameID("FP0003_1_2", name, id));  // the rest is the id
    EXPECT_EQ(id, "1_2");
    for (const char* bad : {"FP0003", "FP0003_", "_1", "FP0003_..", "../x_1", "FP0003_a/b"})
        EXPECT_FALSE(SplitComponentNameID(bad, name, id)) << bad;

    EXPECT_TRUE(IsInsideFolder("/a/b/c", "/a/b"));
    EXPECT_FALSE(IsInsideFolder("/a/b", "/a/b"));
    EXPECT_FALSE(IsInsideFolder("/a/b/../c", "/a/b"));
    EXPECT_FALSE(IsInsideFolder("/a/bc", "/a/b"));
}

}  // namespace
}  // namespace pad
