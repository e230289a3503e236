#include "shell/uihead/uZrUIHeaderCfg.h"
#include "shell/uihead/uZrUserToolbarProfile.h"

#include "testkit/TempDir.h"

#include <gtest/gtest.h>

#include <string>

using namespace uihead;

namespace {

std::string Le(std::initializer_list<std::int32_t> AValues) {
    std::string out;
    for (std::int32_t v : AValues)
        for (int i = 0; i < 4; ++i)
            out += char((std::uint32_t(v) >> (8 * i)) & 0xFF);
    return out;
}

TZrUserToolbarProfile MaximizedAt10x20() {
    TZrUserToolbarProfile p;
    p.FormState = {swsMaximized, 10, 20, 1200, 800, 320};
    p.ButtonIds = {900, 101};
    return p;
}

}  // namespace

TEST(UserToolbarProfile, EncodesTheSixtySixBytesOfTheFormat) {
    const std::string expected = std::string("z\0e\0l\0m\0\0\0", 10) + Le({1}) + std::string(16, '\0') +
                                 Le({2, 10, 20, 1200, 800, 320, 2, 900, 101});
    const std::string bytes = EncodeProfile(MaximizedAt10x20());
    ASSERT_EQ(bytes.size(), 66u);
    EXPECT_EQ(bytes, expected);

    auto back = DecodeProfile(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->FormState.MainFormWidth, 1200);
    EXPECT_EQ(back->FormState.UserToolPanelWidth, 320);
    EXPECT_EQ(back->ButtonIds, (std::vector<std::int32_t>{900, 101}));
}

TEST(UserToolbarProfile, FileRoundTripCreatesTheFolder) {
    testkit::TempDir dir;
    const auto file = dir / "users/u1/toolbar.dat";
    ASSERT_TRUE(WriteProfileFile(file, MaximizedAt10x20()));
    EXPECT_EQ(dir.read("users/u1/toolbar.dat").size(), 66u);
    auto back = ReadProfileFile(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->FormState.WindowState, swsMaximized);
    EXPECT_FALSE(ReadProfileFile(dir / "missing.dat"));
}

TEST(UserToolbarProfile, BadBytesApplyNothing) {
    const std::string good = EncodeProfile(MaximizedAt10x20());
    std::string wrongMagic = good;
    wrongMagic[0] = 'Z';
    std::string otherVersion = good;
    otherVersion[10] = 7;  // the version is not compared
    std::string negative = good.substr(0, 54) + Le({-1});
    std::string pastEnd = good.substr(0, 54) + Le({3, 900, 101});
    struct Case {
        const char* name;
        std::string bytes;
        bool ok;
    } cases[] = {
        {"empty", "", false},
        {"shorter than the header", good.substr(0, 20), false},
        {"header without count", good.substr(0, 57), false},
        {"wrong magic", wrongMagic, false},
        {"negative count", negative, false},
        {"count past the end", pastEnd, false},
        {"other version", otherVersion, true},
        {"good", good, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeProfile(c.bytes).has_value(), c.ok) << c.name;
}

TEST(UserToolbarProfile, StoredOrderSkipsUnknownIdsAndAppendsNewButtons) {
    // Current buttons 101, 102, 900, 103; stored 900, 555 (gone), 101.
    auto order = OrderByIds({101, 102, 900, 103}, {900, 555, 101});
    EXPECT_EQ(order, (std::vector<std::size_t>{2, 0, 1, 3}));
    // A repeated id takes the next button of that id, once each.
    EXPECT_EQ(OrderByIds({7, 7, 8}, {7, 8, 7, 7}), (std::vector<std::size_t>{0, 2, 1}));
}

TEST(UserToolbarProfile, MoveItemLandsBeforeTheTarget) {
    struct Case {
        std::size_t s, t;
        std::vector<int> expected;
    } cases[] = {
        {6, 1, {0, 6, 1, 2, 3, 4, 5}},                                 // a list entry dropped between buttons 1 and 2
        {0, 3, {1, 2, 0, 3, 4, 5, 6}},                                 // s < t: just before the item that was at t
        {2, 7, {0, 1, 3, 4, 5, 6, 2}},                                 // to the end
        {3, 3, {0, 1, 2, 3, 4, 5, 6}}, {9, 0, {0, 1, 2, 3, 4, 5, 6}},  // out of range: nothing
    };
    for (const auto& c : cases) {
        std::vector<int> v{0, 1, 2, 3, 4, 5, 6};
        MoveItem(v, c.s, c.t);
        EXPECT_EQ(v, c.expected) << c.s << "->" << c.t;
    }
}

TEST(UserToolbarProfile, FitsButtonsAndCollapses) {
    const std::vector<bool> ten(10, false);
    // Room for six: 6 x 39 + 24 + 3 + 2 = 263, a seventh needs 302.
    auto r = FitButtons(ten, 270, 29);
    EXPECT_TRUE(r.Collapsed);
    EXPECT_EQ(r.VisibleCount, 6);
    EXPECT_EQ(r.Sum, 234);
    EXPECT_EQ(r.PanelWidth, 234 + 3 + 2 + 24);

    // Everything fits: 390 + 3 + 2.
    r = FitButtons(ten, 395, 29);
    EXPECT_FALSE(r.Collapsed);
    EXPECT_EQ(r.VisibleCount, 10);
    EXPECT_EQ(r.PanelWidth, 395);

    // A separator counts 8 to fit but 39 in the panel: two buttons and a
    // separator need 39 + 39 + 8 + 5 = 91.
    r = FitButtons({false, true, false}, 91, 29);
    EXPECT_FALSE(r.Collapsed);
    EXPECT_EQ(r.VisibleCount, 3);
    EXPECT_EQ(r.PanelWidth, 3 * 39 + 5);

    // Never narrower than the minimum.
    r = FitButtons(ten, 0, 29);
    EXPECT_TRUE(r.Collapsed);
    EXPECT_EQ(r.VisibleCount, 0);
    EXPECT_EQ(r.PanelWidth, 29);
}

TEST(UserToolbarProfile, DropTextsOnlyInsideTheLists) {
    // 6 visible of 10 user buttons: toolbar indexes 0..5, list positions 0..3.
    struct Case {
        std::string text;
        bool here;
        int userIndex;  // -1: ignored
    } cases[] = {
        {"Zelm.ToolButton:0", true, 0},
        {"Zelm.ToolButton:5", true, 5},
        {"Zelm.ToolButton:6", true, -1},
        {"Zelm.ToolButton:-1", true, -1},
        {"Zelm.ToolButton:99999999999", true, -1},
        {"Zelm.ToolButton:2x", true, -1},
        {"Zelm.MenuItem:0", true, 6},
        {"Zelm.MenuItem:3", true, 9},
        {"Zelm.MenuItem:4", true, -1},
        {"Zelm.MenuItem:-2", true, -1},
        {"Zelm.MenuItem:", true, -1},
        {"Zelm.MenuItem:1", false, -1},  // from another program or instance
        {"Zelm.ToolButton:1", false, -1},
        {"hello", true, -1},
    };
    for (const auto& c : cases) {
        auto s = ParseDropText(c.text, c.here, 6, 10);
        EXPECT_EQ(s ? s->UserIndex : -1, c.userIndex) << c.text;
    }
}

TEST(UserToolbarProfile, InsertMarkLines) {
    auto s = InsertMarkSegments(40, 0);
    ASSERT_EQ(s.size(), 6u);
    EXPECT_EQ(s[0].x1, 36);
    EXPECT_EQ(s[0].x2, 46);
    EXPECT_EQ(s[0].y1, 3);
    EXPECT_EQ(s[2].x1, 40);
    EXPECT_EQ(s[2].y2, 35);
    EXPECT_EQ(s[5].y1, 35);
}

TEST(UIHeaderCfg, DefaultsAndValues) {
    testkit::TempDir dir;
    TZrUIHeaderCfg none(dir / "missing.ini");
    EXPECT_EQ(none.AppButtonWidth(), 32);
    EXPECT_EQ(none.AppBarMinWidth(), 0);
    EXPECT_TRUE(none.IsShowGrabber());
    EXPECT_TRUE(none.IsShowMoreToolBar());
    EXPECT_EQ(none.MinTrackSizeX(), 820);
    EXPECT_EQ(none.MinTrackSizeY(), 520);

    auto file = dir.write("UIHeaderCfg.ini",
                          "[config]\nAppButtonWidth=40\nAppBarMinWidth=abc\nIsShowGrabber=False\n"
                          "IsShowMoreToolBar=0\nMinTrackSizeX=900\nMinTrackSizeY=\n");
    TZrUIHeaderCfg cfg(file);
    EXPECT_EQ(cfg.AppButtonWidth(), 40);
    EXPECT_EQ(cfg.AppBarMinWidth(), 0);  // no number: the default
    EXPECT_FALSE(cfg.IsShowGrabber());
    EXPECT_FALSE(cfg.IsShowMoreToolBar());
    EXPECT_EQ(cfg.MinTrackSizeX(), 900);
    EXPECT_EQ(cfg.MinTrackSizeY(), 520);
}
