// The web video trim over small element trees: the page cut down to its
// player, rules compared exactly, a player under an unmatched container.

#include "pad/WebVideoTrim.h"

#include <gtest/gtest.h>

namespace pad {
namespace {

TWebElement el(std::string tag, std::string cls, std::string id, std::vector<TWebElement> kids = {}) {
    return TWebElement{std::move(tag), std::move(cls), std::move(id), std::move(kids), {}, {}};
}

TEST(WebVideoTrim, ThePageIsCutDownToThePlayerAndItsContainers) {
    // body > container > { main > player, top_bar, p }
    TWebElement body = el(
        "BODY", "", "",
        {el("DIV", "", "container",
            {el("DIV", "", "main", {el("OBJECT", "", "div-player-id")}), el("DIV", "top_bar", ""), el("P", "", "")})});
    TrimWebVideoPage(body);
    const TWebElement& container = body.children[0];
    EXPECT_EQ(container.display + container.visibility, "");
    EXPECT_EQ(container.children[0].visibility, "");
    EXPECT_EQ(container.children[0].children[0].visibility, "");
    EXPECT_EQ(container.children[1].display, "none");
    EXPECT_EQ(container.children[1].visibility, "");
    EXPECT_EQ(container.children[2].visibility, "hidden");
    EXPECT_TRUE(WebElementShown(body, {0, 0, 0}));
    EXPECT_FALSE(WebElementShown(body, {0, 1}));
}

TEST(WebVideoTrim, RulesCompareWholeTextsWithCase) {
    struct Case {
        const char *tag, *cls, *id;
        TWebTrimAction want;
    } cases[] = {
        {"DIV", "", "main", TWebTrimAction::Keep},
        {"DIV", "", "Main", TWebTrimAction::Hide},
        {"div", "", "main", TWebTrimAction::Hide},
        {"DIV", "top", "", TWebTrimAction::DisplayNone},
        {"DIV", "top other", "", TWebTrimAction::Hide},  // a list of classes matches no row
        {"DIV", "top-videos", "", TWebTrimAction::Keep},
        {"SPAN", "top_bar", "", TWebTrimAction::Hide},
        {"OBJECT", "", "div-player-id", TWebTrimAction::Keep},
        {"DIV", "", "div-player-id", TWebTrimAction::Hide},
        // The first row that matches decides: a bar class wins over a kept id.
        {"DIV", "breadcrumb", "container", TWebTrimAction::DisplayNone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WebTrimRule(c.tag, c.cls, c.id), c.want) << c.tag << " " << c.cls << " " << c.id;
}

TEST(WebVideoTrim, APlayerInAPlainContainerIsHiddenWithIt) {
    TWebElement body = el("BODY", "", "", {el("DIV", "", "", {el("OBJECT", "", "div-player-id")})});
    TrimWebVideoPage(body);
    EXPECT_EQ(body.children[0].visibility, "hidden");
    EXPECT_EQ(body.children[0].children[0].visibility, "");
    EXPECT_FALSE(WebElementShown(body, {0, 0}));
    // The browser's script carries every row of the same table.
    const std::string script = WebVideoTrimScript();
    for (const char* v : {"'top_bar'", "'videos-channel-aggregation-line'", "'contentWraper'", "'div-player-id'"})
        EXPECT_NE(script.find(v), std::string::npos) << v;
}

}  // namespace
}  // namespace pad
