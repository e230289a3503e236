// Context menus from layout nodes: command IDs, bound properties ticked,
// enabled, set and toggled, dynamic sector entries and submenus.

#include "outside/Bindoka/Bindoka.h"
#include "outside/PlovanRes/PlovanRes.h"
#include "widgets/frame/WidgetsStartup.h"
#include "widgets/frame/tests/PageTestKit.h"
#include "widgets/menus/GPContextMenu.h"

#include <gtest/gtest.h>

namespace widgets::test {
namespace {

class MenuHost : public TestHost {
public:
    MenuHost() : TestHost(200, 200, true) {}
    int PopupMenu(const std::vector<TMenuItem>& items, gfx::Point) override {
        shown = items;
        return choose ? choose(items) : 0;
    }
    std::vector<TMenuItem> shown;
    std::function<int(const std::vector<TMenuItem>&)> choose;
};

struct Menus : ::testing::Test {
    MenuHost host;
    PageFrame frame;
    Probe* owner = nullptr;
    Probe* target = nullptr;
    bindoka::TBinDocument doc;

    void SetUp() override {
        registerStartupWidgets();
        core::rtti::PublishedClasses().Register("Probe", "THQBaseWidget");
        frame.AttachHost(&host);
        owner = new Probe(1);
        target = new Probe(2);
        frame.AddGraphics(owner);
        frame.AddGraphics(target);
    }
    void TearDown() override { FrameGlobals().UserSectorNames = nullptr; }
    TGPContextMenu& menu(const std::string& xml) {
        EXPECT_TRUE(doc.LoadText(xml));
        owner->NewContextMenu().ParserMenu(doc.Root());
        owner->OnInitialize();
        return *owner->ContextMenu();
    }
};

TEST_F(Menus, EntriesCountFromOneThousandInDocumentOrder) {
    TGPContextMenu& m = menu(R"(<ContextMenu><MenuItem caption="a"/><Other/><MenuItem caption="b"/></ContextMenu>)");
    ASSERT_EQ(m.Items().size(), 2u);
    EXPECT_EQ(m.Items()[0].Command, 1000);
    EXPECT_EQ(m.Items()[1].Command, 1001);
    EXPECT_EQ(m.Records().count("1000"), 1u);
    EXPECT_EQ(m.Records().count("1001"), 1u);
    // Rebuilt at the next initialisation, the numbers start again.
    m.InitMenu();
    EXPECT_EQ(m.Items()[0].Command, 1000);
}

TEST_F(Menus, ADashEntryIsADividingLine) {
    TGPContextMenu& m =
        menu(R"(<ContextMenu><MenuItem caption="a"/><MenuItem caption="-"/><MenuItem caption="b"/></ContextMenu>)");
    ASSERT_EQ(m.Items().size(), 3u);
    EXPECT_FALSE(m.Items()[0].Separator);
    EXPECT_TRUE(m.Items()[1].Separator);
    EXPECT_FALSE(m.Items()[2].Separator);
}

TEST_F(Menus, ANodeNotNamedExactlyContextMenuGivesNoMenu) {
    TGPContextMenu& m = menu(R"(<CONTEXTMENU><MenuItem caption="a"/></CONTEXTMENU>)");
    EXPECT_FALSE(m.Built());
    owner->PopupMenu(5, 5);
    EXPECT_TRUE(host.shown.empty());
}

TEST_F(Menus, UserSectorEntriesTickTheCurrentOneAndWriteTheChosenOne) {
    FrameGlobals().UserSectorNames = [] { return std::vector<std::string>{"Mine", "Tech"}; };
    target->SetCaption("tech");
    TGPContextMenu& m =
        menu(R"(<ContextMenu><MenuItem caption=" [UserSector] " bindid="2" propertyname="Caption"/></ContextMenu>)");
    EXPECT_TRUE(m.Dynamic());
    host.choose = [](const std::vector<TMenuItem>& items) { return items.at(0).Command; };
    owner->PopupMenu(10, 10);
    ASSERT_EQ(host.shown.size(), 2u);
    EXPECT_EQ(host.shown[0].Caption, "Mine");
    EXPECT_FALSE(host.shown[0].Checked);
    EXPECT_TRUE(host.shown[1].Checked);  // "tech" matches "Tech" in any case
    EXPECT_GE(host.shown[0].Command, 10000);
    EXPECT_EQ(target->Caption(), "Mine");
    // The next opening rebuilds the entries with fresh numbers.
    const int before = host.shown[0].Command;
    owner->PopupMenu(10, 10);
    EXPECT_GT(host.shown[0].Command, before);
    EXPECT_TRUE(host.shown[0].Checked);
}

TEST_F(Menus, ToggleFlipsABooleanAndEnableTestsReadTheTarget) {
    target->SetSaveProp(true);
    TGPContextMenu& m = menu(R"(<ContextMenu>
        <MenuItem caption="t" bindid="2" propertyname="SaveProp" propertyvalue="True" toggle="TRUE"/>
        <MenuItem caption="e" bindid="2" propertyname="Width" propertyvalue="7" func_enable_test="CanResize"/>
        <MenuItem caption="c" bindid="[command]" propertyname="SaveProp" propertyvalue="False"/>
        <MenuItem caption="x" bindid="x2" propertyname="SaveProp" propertyvalue="False"/>
      </ContextMenu>)");
    target->SetCanResize(false);
    m.UpdateMenu();
    EXPECT_TRUE(m.Items()[0].Checked);
    EXPECT_FALSE(m.Items()[1].Enabled);
    EXPECT_TRUE(m.Items()[2].Enabled);
    EXPECT_FALSE(m.Items()[2].Checked);
    m.OnMenuItemClick(1000);
    EXPECT_FALSE(target->SaveProp());
    m.UpdateMenu();
    EXPECT_FALSE(m.Items()[0].Checked);
    // Inert entries: no target, nothing changes.
    m.OnMenuItemClick(1002);
    m.OnMenuItemClick(1003);
    EXPECT_FALSE(target->SaveProp());
}

TEST_F(Menus, SubmenusTakeTheTickedChildsCaptionAndBracketListsAreSkipped) {
    target->SetCaption("B");
    TGPContextMenu& m = menu(R"(<ContextMenu>
        <ItemList caption="Pick" caption_with_childsel="true">
          <MenuItem caption="Alpha" bindid="2" propertyname="Caption" propertyvalue="A"/>
          <MenuItem caption="Beta" bindid="2" propertyname="Caption" propertyvalue="B"/>
        </ItemList>
        <ItemList caption="[x]"><MenuItem caption="hidden"/></ItemList>
      </ContextMenu>)");
    ASSERT_EQ(m.Items().size(), 1u);
    m.UpdateMenu();
    EXPECT_EQ(m.Items()[0].Caption, "Beta");
    m.OnMenuItemClick(m.Items()[0].Items[0].Command);
    EXPECT_EQ(target->Caption(), "A");
}

TEST_F(Menus, AnEntrysImageIsItsSliceOfTheShippedToolbarStrip) {
    TGPContextMenu& m = menu(R"(<ContextMenu>
        <MenuItem caption="a" image="2"/><MenuItem caption="b"/><MenuItem caption="c" image="99"/>
        <MenuItem caption="d" image="x"/><ItemList caption="e" image="0"><MenuItem caption="f"/></ItemList>
      </ContextMenu>)");
    const gfx::ImageList strip = plovanres::ImageListFromStrip(plovanres::LoadResourceBitmap("IDB_HQ_TOOLBAR"), 16, 16);
    ASSERT_GE(strip.count(), 3);
    const auto samePixels = [](const gfx::Bitmap& a, const gfx::Bitmap& b) {
        if (a.width() != b.width() || a.height() != b.height())
            return false;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y))
                    return false;
        return true;
    };
    ASSERT_EQ(m.Items().size(), 5u);
    EXPECT_TRUE(samePixels(m.Items()[0].Icon, *strip.image(2)));
    EXPECT_EQ(m.Items()[0].IconMask, plovanres::kMaskColor);
    // No attribute, past the strip or no number: no picture.
    for (int k : {1, 2, 3})
        EXPECT_TRUE(m.Items()[std::size_t(k)].Icon.isNull()) << k;
    EXPECT_TRUE(samePixels(m.Items()[4].Icon, *strip.image(0)));
}

}  // namespace
}  // namespace widgets::test
