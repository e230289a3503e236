// The index bar choosers' rules and the container that edits its scroll
// containers through the tabbed chooser.

#include "widgets/dialogs/IndexBarConfig.h"

#include <gtest/gtest.h>

#include "core/sector/tests/SectorFakes.h"
#include "widgets/frame/ContainerObject.h"

namespace widgets::test {
namespace {

using Chooser = TTwoListChooser<std::string>;

std::vector<std::string> items(const Chooser::List& l) { return Chooser::Items(l); }

// The selected numbers are zero-based positions in the chosen list and must lie within it; the
// available list stays empty.
Chooser chooserWith(std::vector<std::string> chosen, std::vector<int> selected) {
    Chooser c;
    c.Chosen = Chooser::Of(chosen);
    for (int i : selected)
        c.Chosen[static_cast<std::size_t>(i)].Selected = true;
    return c;
}

TEST(TwoListChooser, AddRemoveAndMoves) {
    Chooser c;
    c.Available = Chooser::Of({"a", "b", "c"});
    // A gap in the selection shows that the entries move in list order and that "b" stays behind.
    c.Available[0].Selected = c.Available[2].Selected = true;
    c.Add();
    EXPECT_EQ(items(c.Available), (std::vector<std::string>{"b"}));
    EXPECT_EQ(items(c.Chosen), (std::vector<std::string>{"a", "c"}));
    // The remaining entry goes to the end, after "a" and "c". The original order is not restored,
    // and RemoveAll carries the new one back.
    c.AddAll();
    EXPECT_EQ(items(c.Chosen), (std::vector<std::string>{"a", "c", "b"}));
    c.RemoveAll();
    EXPECT_EQ(items(c.Available), (std::vector<std::string>{"a", "c", "b"}));
    EXPECT_TRUE(c.Chosen.empty());

    Chooser top = chooserWith({"1", "2", "3", "4"}, {0, 2});
    top.Up();  // the walk stops at the selected first entry
    EXPECT_EQ(items(top.Chosen), (std::vector<std::string>{"1", "2", "3", "4"}));
    // The selected entries move one place each, from the top: "2" passes "1", giving 2 1 3 4, then
    // "3" passes "1", giving 2 3 1 4. The selection travels with them.
    Chooser mid = chooserWith({"1", "2", "3", "4"}, {1, 2});
    mid.Up();
    EXPECT_EQ(items(mid.Chosen), (std::vector<std::string>{"2", "3", "1", "4"}));
    EXPECT_TRUE(mid.Chosen[0].Selected && mid.Chosen[1].Selected);
    // With nothing selected, Up moves nothing and selects the last entry instead.
    Chooser none = chooserWith({"1", "2", "3"}, {});
    none.Up();
    EXPECT_EQ(items(none.Chosen), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_TRUE(none.Chosen[2].Selected);
    // Down is the mirror case: the first call only selects the first entry, and the second moves
    // it from place 0 to place 1.
    Chooser down = chooserWith({"1", "2", "3"}, {});
    down.Down();
    EXPECT_TRUE(down.Chosen[0].Selected);
    down.Down();
    EXPECT_EQ(items(down.Chosen), (std::vector<std::string>{"2", "1", "3"}));
}

TEST(IndexConfig, CandidatesAndChosenCodes) {
    std::map<std::string, ZrPtr<IZrSecurity>> known;
    for (const char* code : {"A", "B", "C"})
        known[code] = ZrPtr<IZrSecurity>(new fakes::Security(code, std::string("n") + code, "Z"));
    TIndexConfigModel m;
    m.SetAllIndexList({"A", "B", "Q", "C"}, [&](const std::string& c) {
        auto it = known.find(c);
        return it == known.end() ? nullptr : it->second;
    });
    EXPECT_EQ(m.Candidates().size(), 3u);  // Q is no security
    // The lower-case "c" still finds security C, and "X", which is no candidate, is dropped. The
    // result keeps the order given here, not that of the candidates.
    m.SetShowIndexList({"c", "X", "A"});
    m.Show();
    // Only B is left, since chosen securities are taken out of the available list.
    ASSERT_EQ(m.Lists.Available.size(), 1u);
    EXPECT_EQ(m.Lists.Available[0].Item.Display(), "nB(B)");
    EXPECT_EQ(m.ShowIndexList(), (std::vector<std::string>{"C", "A"}));
    EXPECT_EQ(m.SelectedTitle(), "已选指数  总数[2]");
}

TEST(HqIndexConfig, TabsCaptionsAndTagLists) {
    EXPECT_EQ(IndexTabCaption(1), "第一栏指数");
    EXPECT_EQ(IndexTabCaption(6), "第六栏指数");
    // Seven is past the numbered captions and gets the general one.
    EXPECT_EQ(IndexTabCaption(7), "第N栏指数");
    THqIndexConfigModel m;
    // The outer list has one entry per tab. Tag 3 is captioned "first wins" here and "later" among
    // the chosen items below, and the caption given first is the one kept.
    m.SetUnSelectedItemsList({{{"上证", "", 1}, {"深证", "", 2}}, {{"first wins", "", 3}}});
    m.SetSelectedItemsList({{{"创业", "", 4}}, {{"later", "", 3}, {"gone", "", 9}}});
    EXPECT_EQ(m.Show(), (std::vector<std::string>{"第一栏指数", "第二栏指数"}));
    EXPECT_EQ(m.CaptionOf(3), "first wins");
    // Position 1 on the first tab is tag 2, which joins tag 4 there.
    m.Lists.Available[1].Selected = true;
    m.Lists.Add();
    m.SelectTab(1);
    // Tag 9 stays chosen although no available list offers it.
    EXPECT_EQ(TTwoListChooser<std::uint32_t>::Items(m.Lists.Chosen), (std::vector<std::uint32_t>{3, 9}));
    m.SelectTab(0);  // the first tab's edit was kept
    EXPECT_EQ(TTwoListChooser<std::uint32_t>::Items(m.Lists.Chosen), (std::vector<std::uint32_t>{4, 2}));
    m.Ok();
    EXPECT_EQ(m.SelectedTagsList()[0], (std::vector<std::uint32_t>{4, 2}));
}

// Stands in for a scroll container: it offers one item whose tag is ten times its ID, so container
// 3 offers tag 30, and it records the tags applied to it.
class ScrollProbe : public TContainerObject, public IScrollItemsContainer {
public:
    ScrollProbe(std::uint32_t id, TZrCommonConfigItems chosen) : chosen_(std::move(chosen)) {
        SetID(id);
        SetVisible(true);
    }
    int GetWidgetType() const override { return kWidgetTypeScrollContainer; }
    TZrCommonConfigItems GetUnSelectedItems() override { return {{"x" + std::to_string(ID()), "", ID() * 10}}; }
    TZrCommonConfigItems GetSelectedItems() override { return chosen_; }
    void SetScrollItems(const std::vector<std::uint32_t>& tags) override { applied = tags; }
    // Empty until SetScrollItems is called, which is how the test sees that a container was left
    // alone.
    std::vector<std::uint32_t> applied;
    TZrCommonConfigItems chosen_;
};

TEST(HqIndexContainer, EditsTheVisibleScrollContainersInOrder) {
    TGPHQIndexContainer<TContainerObject> box;
    box.SetVisible(true);
    auto* s1 = new ScrollProbe(1, {{"a", "", 100}});
    auto* s2 = new ScrollProbe(2, {{"b", "", 200}});
    auto* s3 = new ScrollProbe(3, {{"c", "", 300}});
    for (auto* s : {s1, s2, s3})
        box.AddChild(s, false);
    // Hiding the middle container leaves two tabs, so tab 1 now belongs to container 3.
    s2->SetVisible(false);
    std::vector<std::string> tabs;
    // The runner takes the place of the dialog: it works on the model directly, and its result
    // tells the container whether to apply the choice.
    SetHqIndexConfigRunner([&](THqIndexConfigModel& m) {
        tabs = m.Show();
        m.SelectTab(1);
        // Ends the run as cancelled when there is nothing to pick, rather than indexing an empty
        // list.
        if (m.Lists.Available.empty())
            return false;
        m.Lists.Available[0].Selected = true;
        m.Lists.Add();
        m.Ok();
        return true;
    });
    box.SetShowUserConfig("anything");
    EXPECT_EQ(tabs, (std::vector<std::string>{"第一栏指数", "第二栏指数"}));
    // An accepted run writes back to each visible container, including the first, whose choice did
    // not change.
    EXPECT_EQ(s1->applied, (std::vector<std::uint32_t>{100}));
    EXPECT_TRUE(s2->applied.empty());
    EXPECT_EQ(s3->applied, (std::vector<std::uint32_t>{300, 30}));

    SetHqIndexConfigRunner([](THqIndexConfigModel&) { return false; });  // Cancel changes nothing
    // Emptied so that tags applied by the cancelled run would show up.
    s1->applied.clear();
    box.SetShowUserConfig("");
    EXPECT_TRUE(s1->applied.empty());
    // The runner is set through a free function and would otherwise stay in place for later tests.
    SetHqIndexConfigRunner(nullptr);
}

}  // namespace
}  // namespace widgets::test
