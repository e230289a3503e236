// The sector tree's helpers and the tree form's rules over sectors in memory.

#include "quotes/navigation/SectorTree.h"

#include "quotes/navigation/tests/NavKit.h"
#include "widgets/pageframe/GraphicsFrameEx.h"

#include <gtest/gtest.h>

#include <memory>

namespace quotes::navigation::test {
namespace {

// Misses are answered quietly in both directions: 其他 gives 0, and id 2 gives an empty string.
TEST(SectorTypes, NamesAndIdsFollowTheTable) {
    EXPECT_EQ(TZrSectorTree::GetSectorTypeID("可转债"), 12);
    EXPECT_EQ(TZrSectorTree::GetSectorTypeID("权证"), 21);
    EXPECT_EQ(TZrSectorTree::GetSectorTypeID("其他"), 0);
    EXPECT_EQ(TZrSectorTree::GetSectorTypeName(15), "港股");
    EXPECT_EQ(TZrSectorTree::GetSectorTypeName(2), "");
}

// Codes run from 061 for row 0 to 069 for row 8. Rows 9 to 11 are still listed, only with an empty
// code, so the number of codes does not limit the number of rows.
TEST(SectorTypes, TwelveUserSectorsGetNineShortCodes) {
    auto root = sector("root", 0, 0);
    // Only U0 has type 12, so the 可转债 expected in row 0 must come from the sector's own type id.
    for (int i = 0; i < 12; ++i)
        root->add(ZrPtr<fakes::Sector>(sector("U" + std::to_string(i), i == 0 ? 12 : 0).get()));
    const auto rows = TZrSectorTree::FillUserSectorToListView(root.get());
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[0].ShortCode, "061");
    EXPECT_EQ(rows[0].TypeName, "可转债");
    EXPECT_EQ(rows[8].ShortCode, "069");
    EXPECT_EQ(rows[9].ShortCode, "");
    EXPECT_EQ(rows[11].ShortCode, "");
    EXPECT_TRUE(TZrSectorTree::FillUserSectorToListView(nullptr).empty());
}

// 股票 has two children while 基金 is a leaf, and widget 5 hands its choices to probe 6. Probe 7 plays
// the frame's current page, so a test can follow one choice to both receivers.
struct Tree : ::testing::Test {
    TestHost host{400, 300, true};
    // The frame's current page is not one of its widgets: the test owns it,
    // and it outlives the frame.
    std::unique_ptr<Probe> pageOwner;
    // Members are destroyed in reverse order of declaration, so pageOwner has to stay declared
    // above frame.
    NavFrame frame;
    TGPSectorTree* widget = nullptr;
    Probe* page = nullptr;
    Probe* target = nullptr;
    void SetUp() override {
        registerStartupWidgets();
        frame.AttachHost(&host);
        auto* stocks = frame.Add(frame.System(), "股票", 0, 1);
        frame.Add(stocks, "A股", 0, 2);
        frame.Add(stocks, "可转债", 12, 2);
        frame.Add(frame.System(), "基金", 6, 1);
        frame.Add(frame.User(), kMyUserSector);
        frame.Add(frame.User(), "Mine");
        widget = new TGPSectorTree;
        widget->SetID(5);
        frame.AddGraphics(widget);
        target = new Probe(6);
        frame.AddGraphics(target);
        // The link goes by id: 6 has to match the probe added just before.
        widget->AddRelateCodeWidget(6);
        pageOwner = std::make_unique<Probe>(7);
        page = pageOwner.get();
        // With a stock code preset, a page that was emptied (t is 0) can be told from one left
        // alone.
        page->StoreCode(widgets::test::codeOf("600000.SH"));
        frame.curPage = page;
    }
    // Looks at the top level only: a child such as A股 gives null.
    TSectorTreeNode* root(const std::string& text, TSectorTreeFormModel& m) {
        for (auto& n : m.Nodes.Roots)
            if (n->Text == text)
                return n.get();
        return nullptr;
    }
};

TEST_F(Tree, TheFormFillsSystemThenUserSectors) {
    TSectorTreeFormModel m(*widget);
    m.OnFirstShow();
    std::vector<std::string> top;
    for (auto& n : m.Nodes.Roots)
        top.push_back(n->Text);
    EXPECT_EQ(top, (std::vector<std::string>{"股票", "基金", kMyUserSector, "Mine"}));
    EXPECT_EQ(root("股票", m)->Children.size(), 2u);
    // Before any choice the selection is kMyUserSector, though 股票 is the first root.
    EXPECT_EQ(m.SelSectorName(), kMyUserSector);
    EXPECT_TRUE(TZrSectorTree::IsGroupingSector(root("股票", m)->Sector.get()));
    EXPECT_FALSE(TZrSectorTree::IsGroupingSector(root("基金", m)->Sector.get()));
    // Without system sectors only the user's show.
    TSectorTreeFormModel userOnly(*widget);
    // The switch changes after the model is built and still takes effect, so it is read when the
    // tree is filled.
    widget->SetIsLoadSystemSector(false);
    userOnly.OnFirstShow();
    EXPECT_EQ(userOnly.Nodes.Roots.size(), 2u);
}

TEST_F(Tree, DoubleClickIgnoresGroupsWhileEnterSelectsThem) {
    TSectorTreeFormModel m(*widget);
    m.OnFirstShow();
    m.DblClick(root("股票", m));
    EXPECT_EQ(target->Code().t, 0);
    EXPECT_EQ(page->Code().GetZelmCode(), "600000.SH");
    // Enter sends even a group to the related widget but keeps the page's code. Double clicking a
    // leaf below also empties that code.
    m.EnterKey(root("股票", m));
    EXPECT_EQ(target->Code().GetSectorName(), "股票");
    EXPECT_EQ(page->Code().GetZelmCode(), "600000.SH");  // the page code stays
    m.DblClick(root("基金", m));
    EXPECT_EQ(target->Code().GetSectorName(), "基金");
    EXPECT_EQ(page->Code().t, 0);
    EXPECT_EQ(m.SelSectorName(), "基金");
    // A double click with no current item arrives as null and must simply return.
    m.DblClick(nullptr);
}

TEST_F(Tree, AChosenUserSectorDeletedWhileHiddenGivesMyUserSectorOnShow) {
    TSectorTreeFormModel m(*widget);
    m.OnFirstShow();
    m.DblClick(root("Mine", m));
    frame.RemoveUserSector("Mine");
    frame.Add(frame.User(), "New");
    // False means the widget is hidden: the change is only noted, and the target keeps the name of
    // the deleted sector.
    m.OnUserConfigChange(1, false);
    EXPECT_TRUE(m.UserConfigChangePending());
    EXPECT_EQ(target->Code().GetSectorName(), "Mine");
    // Showing the widget works off the noted change: the tree is refilled, Mine is no longer
    // found, and the replacement is also sent to the target.
    m.OnChangeVisible(true);
    EXPECT_FALSE(m.UserConfigChangePending());
    EXPECT_EQ(m.SelSectorName(), kMyUserSector);
    EXPECT_EQ(target->Code().GetSectorName(), kMyUserSector);
    std::vector<std::string> top;
    for (auto& n : m.Nodes.Roots)
        top.push_back(n->Text);
    EXPECT_EQ(top, (std::vector<std::string>{"股票", "基金", kMyUserSector, "New"}));
}

TEST_F(Tree, TheSelectionDialogListsEachUserSectorOnce) {
    TSectorSelectModel m;
    m.FormCreate(frame.System());
    ASSERT_NE(m.Selected, nullptr);
    EXPECT_EQ(m.Selected->Text, "股票");
    auto byName = [this](const std::string& n) { return frame.NavSectorByName(n); };
    // Two system and two user sectors make four roots, and a second show must not make it six.
    // After Mine is removed, the next show leaves three, so outdated user nodes go too.
    m.FormShow(frame.User(), byName);
    m.FormShow(frame.User(), byName);
    EXPECT_EQ(m.Nodes.Roots.size(), 4u);
    frame.RemoveUserSector("Mine");
    m.FormShow(frame.User(), byName);
    EXPECT_EQ(m.Nodes.Roots.size(), 3u);
    EXPECT_EQ(m.CountText(), "总数[0]");
}

TEST(NavigationHost, ThePageFrameAnswersWithTheApplicationsSectorRoots) {
    widgets::TGraphicsFrameEx frame;
    // Until the application sets its root functions, the frame answers with null.
    EXPECT_EQ(SystemSectorRoot(&frame), nullptr);
    auto system = sector("", 0, 0);
    auto user = sector("", 0, 0);
    frame.SysSectorRoot = [&] { return ZrPtr<IZrSector>(system.get()); };
    frame.UserSectorRoot = [&] { return ZrPtr<IZrSector>(user.get()); };
    EXPECT_EQ(SystemSectorRoot(&frame).get(), static_cast<IZrSector*>(system.get()));
    EXPECT_EQ(UserSectorRoot(&frame).get(), static_cast<IZrSector*>(user.get()));
}

}  // namespace
}  // namespace quotes::navigation::test
