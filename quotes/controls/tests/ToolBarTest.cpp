// Toolbars from layout elements: buttons and their widths, bound targets,
// set and toggle on click, check marks and captions after every click,
// dynamic sector menus, skipped bad buttons, script calls with handles and
// the report toolbar's visibility by sector.

#include "core/contracts/ZrExceptions.h"
#include "core/rtti/PublishedClass.h"
#include "outside/Bindoka/Bindoka.h"
#include "quotes/controls/CallHandles.h"
#include "quotes/controls/ControlsStartup.h"
#include "quotes/controls/GPToolBar.h"
#include "testkit/Paths.h"
#include "widgets/frame/FrameGlobals.h"
#include "widgets/frame/WidgetRegistry.h"
#include "widgets/frame/WidgetsStartup.h"
#include "widgets/frame/tests/PageTestKit.h"
#include "widgets/pageframe/GraphicsFrameEx.h"

#include <QImage>

#include <map>

#include <gtest/gtest.h>

namespace quotes::controls {
namespace {

using widgets::TMenuItem;
using widgets::test::PageFrame;
using widgets::test::Probe;
using widgets::test::TestHost;

// A widget with a property of each kind the toolbar binds.
class Target : public Probe {
public:
    using Probe::Probe;
    // Must match the name registered in SetUp, through which the registry finds the properties of
    // this class.
    std::string_view ClassName() const override { return "ToolBarTarget"; }
    bool flag = false;
    // Index into the member names registered for "Mode": 0 is "False", 1 "True", 2 "Auto". The
    // third member exists to test toggling.
    int mode = 0;  // False, True, Auto
    std::int64_t level = 0;
    std::string sector;
    bool enabled = true;
};

// Stands in for the popup: it keeps the items and the point of the last menu, and lets the test
// pick a command through choose.
class MenuHost : public TestHost {
public:
    MenuHost() : TestHost(400, 100, true) {}
    int PopupMenu(const std::vector<TMenuItem>& items, gfx::Point screen) override {
        shown = items;
        at = screen;
        // Without a choose function the answer is 0, which stands for a menu closed with no
        // choice.
        return choose ? choose(items) : 0;
    }
    std::vector<TMenuItem> shown;
    gfx::Point at;
    std::function<int(const std::vector<TMenuItem>&)> choose;
};

// Scripts see what the call handed: the numbers are looked up during it.
class ScriptFrame : public PageFrame {
public:
    std::string EvalScriptText(const std::string& text) override {
        calls.push_back(text);
        // The count must be taken during the call, because the call's handles are gone by the time
        // the test can look.
        live = CallHandles().Count();
        return {};
    }
    std::vector<std::string> calls;
    std::size_t live = 0;
};

// One frame with a bindable target of id 7 and a single document that each new bar reloads. Popups
// are answered by the host, scripts are recorded by the frame.
struct ToolBars : ::testing::Test {
    MenuHost host;
    ScriptFrame frame;
    Target* target = nullptr;
    bindoka::TBinDocument doc;

    void SetUp() override {
        ::registerStartupWidgets();
        RegisterToolBarClasses(core::rtti::PublishedClasses());
        using core::rtti::TClassBuilder;
        // Publishes one property of each bindable kind. Booleans go through the enumeration path
        // of ApplyCommand, which is why "Flag" can be toggled as "Mode" can.
        TClassBuilder<Target>(core::rtti::PublishedClasses().Register("ToolBarTarget", "THQBaseWidget"))
            .Boolean(
                "Flag", [](const Target& t) { return t.flag; }, [](Target& t, bool v) { t.flag = v; })
            .Enumeration(
                "Mode", {"False", "True", "Auto"}, [](const Target& t) { return t.mode; },
                [](Target& t, std::int64_t v) { t.mode = int(v); })
            .Integer(
                "Level", [](const Target& t) { return t.level; }, [](Target& t, std::int64_t v) { t.level = v; })
            .String(
                "Sector", [](const Target& t) { return t.sector; },
                [](Target& t, const std::string& v) { t.sector = v; })
            .Boolean(
                "CanUse", [](const Target& t) { return t.enabled; }, [](Target& t, bool v) { t.enabled = v; });
        frame.AttachHost(&host);
        target = new Target(7);
        frame.AddGraphics(target);
        // The counter is global and keeps growing as menus are built. Resetting it lets a test
        // expect its first command to be 10000, whatever ran before.
        widgets::FrameGlobals().NextButtonCommandID = 10000;
    }
    void TearDown() override {
        // Tests install lambdas here that refer to their own local variables. Leaving one in the
        // global after the test would leave it with dangling references.
        widgets::FrameGlobals().UserSectorNames = nullptr;
        widgets::FrameGlobals().HistorySectorNames = nullptr;
    }

    // Loads the XML and brings a bar through its life in order: id, visibility, frame, rectangle,
    // configuration, initialization. The rectangle of 300 by 24 is the basis of the button
    // positions the tests expect.
    template <class Bar = TGPToolBar>
    Bar* bar(const std::string& xml, std::uint32_t id = 1) {
        EXPECT_TRUE(doc.LoadText(xml));
        auto* b = new Bar();
        b->SetID(id);
        b->SetVisible(true);
        frame.AddGraphics(b);
        b->SetControlRect({0, 0, 300, 24}, false);
        b->LoadConfig(doc.Root());
        b->OnInitialize();
        return b;
    }
    // Presses and releases one pixel inside the button's left edge, since a click takes both
    // events on the same button.
    static void click(TGPToolBarButton* b) {
        gfx::Point p{b->ControlRect().left + 1, 1};
        b->OnLButtonDown(0, p);
        b->OnLButtonUp(0, p);
    }
};

// Of the five child elements the Text and SectorListButton ones make no buttons, which leaves
// three. Their widths of 40, 30 and 0 place them end to end from the left: 0 to 40, 40 to 70, and
// an empty one.
TEST_F(ToolBars, ButtonsTakeWidthsAndCommandIdsCountFromTenThousand) {
    TGPToolBar* tb = bar(R"(<ToolBar>
        <Button caption="a" width="40"/><Text/><SectorListButton/>
        <Button caption="b" type="droplist" width="30"><Command caption="x"/><Command caption="y"/></Button>
        <Button caption="no width"/></ToolBar>)");
    ASSERT_EQ(tb->Buttons().size(), 3u);
    EXPECT_EQ(tb->Buttons()[0]->ControlRect(), (gfx::Rect{0, 0, 40, 24}));
    EXPECT_EQ(tb->Buttons()[1]->ControlRect(), (gfx::Rect{40, 0, 70, 24}));
    EXPECT_EQ(tb->Buttons()[2]->ControlRect().width(), 0);
    const auto& menu = tb->Buttons()[1]->Menu();
    ASSERT_EQ(menu.size(), 2u);
    // The two menu entries take consecutive ids from the counter reset in SetUp.
    EXPECT_EQ(menu[0].Command, 10000);
    EXPECT_EQ(menu[1].Command, 10001);

    // Right alignment packs the same order against the bar's right edge of 300: the button without
    // width sits at 300, and the one 30 wide covers 270 to 300. ArrangeButtons applies the new
    // alignment.
    tb->SetButtonAlign(TButtonAlign::baRight);
    tb->ArrangeButtons();
    EXPECT_EQ(tb->Buttons()[2]->ControlRect(), (gfx::Rect{300, 0, 300, 24}));
    EXPECT_EQ(tb->Buttons()[1]->ControlRect(), (gfx::Rect{270, 0, 300, 24}));
}

// A plain toolbar reads its buttons from an element named ToolBar, so the button inside Bar is
// ignored without an error.
TEST_F(ToolBars, ElementOfAnotherNameIsNotRead) {
    TGPToolBar* tb = bar(R"(<Bar><Button width="40"/></Bar>)");
    EXPECT_TRUE(tb->Buttons().empty());
}

TEST_F(ToolBars, BindKeywordsInAnyCase) {
    struct Case {
        const char* text;
        std::int32_t id;
    } cases[] = {{"[form]", -1}, {"[FRAME]", -2}, {"[Command]", -3}, {"7", 7}};
    for (const Case& c : cases)
        EXPECT_EQ(ParseBindID(c.text), c.id) << c.text;
    // Brackets alone do not make a keyword: an unknown one falls through to the number parser and
    // throws.
    EXPECT_THROW(ParseBindID("[widget]"), EConvertError);
}

// Width, image and bindid each carry a text that is no number, one per button. Each failure drops
// its own button and loading goes on to the next, so "d" alone remains.
TEST_F(ToolBars, ButtonWithBadNumberIsSkippedAndTheRestLoads) {
    TGPToolBar* tb = bar(R"(<ToolBar><Button caption="a" width="wide"/><Button caption="b" image="x"/>
        <Button caption="c" bindid="someone"/><Button caption="d" width="20"/></ToolBar>)");
    ASSERT_EQ(tb->Buttons().size(), 1u);
    EXPECT_EQ(tb->Buttons()[0]->Caption(), "d");
}

// The first two buttons toggle and the third sets a fixed value. The toggle attribute is accepted
// in either case, as "true" and "TRUE" show.
TEST_F(ToolBars, ClickTogglesBooleanAndLeavesOtherMembers) {
    TGPToolBar* tb = bar(R"(<ToolBar>
        <Button width="20" bindid="7" propertyname="Flag" propertyvalue="True" toggle="true"/>
        <Button width="20" bindid="7" propertyname="Mode" propertyvalue="True" toggle="TRUE"/>
        <Button width="20" bindid="7" propertyname="Level" propertyvalue="42"/></ToolBar>)");
    click(tb->Buttons()[0]);
    EXPECT_TRUE(target->flag);
    EXPECT_TRUE(tb->Buttons()[0]->Toggle());  // follows the target after the click
    click(tb->Buttons()[0]);
    EXPECT_FALSE(target->flag);
    EXPECT_FALSE(tb->Buttons()[0]->Toggle());

    target->mode = 2;  // "Auto" is neither True nor False
    click(tb->Buttons()[1]);
    EXPECT_EQ(target->mode, 2);
    // From "False", member 0, the toggle writes "True", which is member 1.
    target->mode = 0;
    click(tb->Buttons()[1]);
    EXPECT_EQ(target->mode, 1);

    // Without a toggle the configured text "42" is parsed and stored in the integer property.
    click(tb->Buttons()[2]);
    EXPECT_EQ(target->level, 42);
}

// One popup choice changes the target, and the check marks, enabled states and captions are then
// derived from the target's properties, not from the item that was clicked.
TEST_F(ToolBars, MenuChecksEnablesAndCaptionFollowTheTarget) {
    TGPToolBar* tb = bar(R"(<ToolBar><Button width="60" type="droplist" caption="Level"
            caption_with_childsel="true">
        <Command caption="one" bindid="7" propertyname="Level" propertyvalue="1"/>
        <Command caption="two" bindid="7" propertyname="Level" propertyvalue="2" func_enable_test="CanUse"/>
        <Command caption=""/>
        <CommandList caption="more" caption_with_childsel="true">
          <Command caption="sector A" bindid="7" propertyname="Sector" propertyvalue="a"/>
        </CommandList></Button></ToolBar>)");
    TGPToolBarButton* b = tb->Buttons()[0];
    // Choose "two" from the menu the click pops up.
    host.choose = [](const std::vector<TMenuItem>& items) { return items[1].Command; };
    click(b);
    // The button starts at 0,0 and is 24 high, so its lower left corner is 0,24. The host places
    // the client area at 1000,1000 on the screen, which gives 1000,1024.
    EXPECT_EQ(host.at, (gfx::Point{1000, 1024}));  // the button's bottom-left on the screen
    EXPECT_EQ(target->level, 2);
    // Level is now 2, so the entry with value "1" loses its mark, the one with "2" gets it, and
    // the button shows that entry's caption.
    EXPECT_FALSE(b->Menu()[0].Checked);
    EXPECT_TRUE(b->Menu()[1].Checked);
    EXPECT_FALSE(b->Menu()[2].Enabled);  // an empty caption
    EXPECT_EQ(b->Caption(), "two");

    // The target is changed directly here and no click follows, so the bar must be told to update
    // before the menu reflects it.
    target->enabled = false;
    target->sector = "A";  // compared ignoring case
    tb->UpdateAllToolBarStatus();
    // This entry names CanUse as its enable test, and that property now reads as false.
    EXPECT_FALSE(b->Menu()[1].Enabled);
    // The submenu follows the same caption rule as the button: its configured "more" gives way to
    // the caption of its checked child.
    EXPECT_EQ(b->Menu()[3].Caption, "sector A");
    EXPECT_TRUE(b->Menu()[3].Items[0].Checked);
}

// The menu is rebuilt from the global hook at each click, so groups added between two clicks
// appear in the second popup. The unknown "[Other]" entry adds no item.
TEST_F(ToolBars, UserSectorMenuListsTheGroupsOfEachClick) {
    std::vector<std::string> groups{"mine"};
    // Captures by reference, so the later assignment to groups is what the next click sees.
    widgets::FrameGlobals().UserSectorNames = [&] { return groups; };
    TGPToolBar* tb = bar(R"(<ToolBar><Button width="60" type="dropbutton">
        <Command caption="[UserSector]" bindid="7" propertyname="Sector"/>
        <Command caption="[Other]"/></Button></ToolBar>)");
    TGPToolBarButton* b = tb->Buttons()[0];
    EXPECT_TRUE(b->DynamicMenu());
    // No choose function is set yet, so this click shows the menu and changes nothing on the
    // target.
    click(b);
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].Caption, "mine");
    groups = {"first", "second"};
    host.choose = [](const std::vector<TMenuItem>& items) { return items[1].Command; };
    click(b);
    ASSERT_EQ(host.shown.size(), 2u);
    // The command has no propertyvalue of its own, so the name of the chosen group becomes the
    // value written.
    EXPECT_EQ(target->sector, "second");
}

// The history list depends on the frame, unlike the user groups. The hook records which frame it
// was asked for, and the last request must carry the one holding this bar.
TEST_F(ToolBars, HistorySectorMenuListsTheSectorsVisitedInTheBarsFrame) {
    std::vector<widgets::TGraphicsFrame*> asked;
    widgets::FrameGlobals().HistorySectorNames = [&](widgets::TGraphicsFrame* f) {
        asked.push_back(f);
        return std::vector<std::string>{"半导体", "白酒"};
    };
    TGPToolBar* tb = bar(R"(<ToolBar><Button width="60" type="dropbutton">
        <Command caption="[HisSector]" bindid="7" propertyname="Sector"/></Button></ToolBar>)");
    TGPToolBarButton* b = tb->Buttons()[0];
    host.choose = [](const std::vector<TMenuItem>& items) { return items[1].Command; };
    click(b);
    ASSERT_EQ(host.shown.size(), 2u);
    EXPECT_EQ(host.shown[0].Caption, "半导体");
    EXPECT_EQ(target->sector, "白酒");
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back(), &frame);
}

// The bar is assembled by hand because buttons are filtered while loading, so RightsCheck has to
// be in place before LoadToolBar. "a" passes by its second id, "b" is refused, and "c" asks for no
// right.
TEST_F(ToolBars, PermissionNeedsOneGrantedRight) {
    std::vector<std::string> asked;
    auto* tb = new TGPToolBar();
    tb->RightsCheck = [&](const std::string& id) {
        asked.push_back(id);
        return id == "9";
    };
    tb->SetID(1);
    frame.AddGraphics(tb);
    ASSERT_TRUE(doc.LoadText(R"(<ToolBar><Button caption="a" permission="3, 9"/><Button caption="b"
        permission="4"/><Button caption="c"/></ToolBar>)"));
    tb->LoadToolBar(doc.Root());
    ASSERT_EQ(tb->Buttons().size(), 2u);
    EXPECT_EQ(tb->Buttons()[0]->Caption(), "a");
    EXPECT_EQ(tb->Buttons()[1]->Caption(), "c");
    EXPECT_FALSE(PermissionPasses("1", nullptr));
}

// The command is bound to the target with id 7 but names no property, so the visible effect of
// choosing it is the script call.
TEST_F(ToolBars, ScriptGetsHandlesValidForTheCallOnly) {
    TGPToolBar* tb = bar(R"(<ToolBar><Button width="60" type="droplist">
        <Command caption="run" bindid="7" s_docommand="OnRun"/></Button></ToolBar>)");
    host.choose = [](const std::vector<TMenuItem>& items) { return items[0].Command; };
    click(tb->Buttons()[0]);
    ASSERT_EQ(frame.calls.size(), 1u);
    const std::string& call = frame.calls[0];
    EXPECT_NE(call.find("OnRun"), std::string::npos);
    // The target widget goes as its live handle; the command as a number of
    // the call table, gone once the call returned. No address appears.
    EXPECT_NE(call.find(std::to_string(target->Handle())), std::string::npos);
    EXPECT_EQ(frame.live, 1u);
    EXPECT_EQ(CallHandles().Count(), 0u);
    // The bar still owns its command after the call, so its address can be compared with the
    // recorded text.
    const auto* cmd = tb->Buttons()[0]->Commands().begin()->second.get();
    // A 64-bit decimal with its sign needs at most 20 characters and the terminator, so 32 are
    // enough.
    char addr[32];
    std::snprintf(addr, sizeof addr, "%lld", static_cast<long long>(reinterpret_cast<std::intptr_t>(cmd)));
    EXPECT_EQ(call.find(addr), std::string::npos);
}

// A plain bar hides for the user's own sectors, and a fixed one shows for them. A fixed bar with
// an assigned sector narrows that to the one name: for "other" it hides while the unassigned one
// stays.
TEST_F(ToolBars, ReportToolBarVisibilityBySector) {
    widgets::FrameGlobals().UserSectorNames = [] { return std::vector<std::string>{"mine", "other"}; };
    // Builds a code that names a sector. Clear comes first so that the fields not set here have
    // defined values.
    auto sectorCode = [](const std::string& s) {
        quotedata::CodeData c;
        c.Clear();
        c.t = 2;
        c.SetSectorName(s);
        return c;
    };
    auto* plain = bar<TGPReportToolBar>(R"(<ReportToolBar/>)", 1);
    auto* fixedAny = bar<TGPReportToolBar>(R"(<ReportToolBar/>)", 2);
    fixedAny->SetFixed(true);
    auto* fixedMine = bar<TGPReportToolBar>(R"(<ReportToolBar/>)", 3);
    fixedMine->SetFixed(true);
    fixedMine->SetAssignSector("mine");

    // "market" is not among the user sector names installed above, so it stands for an ordinary
    // sector.
    struct Case {
        const char* sector;
        bool plain, fixedAny, fixedMine;
    } cases[] = {{"mine", false, true, true}, {"other", false, true, false}, {"market", true, false, false}};
    for (const Case& c : cases) {
        for (auto* b : {plain, fixedAny, fixedMine}) {
            // SetCode hides bars as it goes through the cases, so each is shown again first.
            // Otherwise a bar hidden by the previous case could pass without being hidden by this
            // one.
            b->SetVisible(true);
            EXPECT_FALSE(b->SetCode(sectorCode(c.sector), false));
        }
        EXPECT_EQ(plain->Visible(), c.plain) << c.sector;
        EXPECT_EQ(fixedAny->Visible(), c.fixedAny) << c.sector;
        EXPECT_EQ(fixedMine->Visible(), c.fixedMine) << c.sector;
    }
}

// The button counts equal those in the XML, so no element is read twice, whether it is named
// ReportToolBar, ToolBar or something else. The plain toolbar ignores the Bar element that this
// class accepts.
TEST_F(ToolBars, ReportToolBarReadsItsElementOnce) {
    auto* named = bar<TGPReportToolBar>(R"(<ReportToolBar><Button width="10"/></ReportToolBar>)", 1);
    auto* other = bar<TGPReportToolBar>(R"(<Bar><Button width="10"/><Button width="10"/></Bar>)", 2);
    auto* plain = bar<TGPReportToolBar>(R"(<ToolBar><Button width="10"/></ToolBar>)", 3);
    EXPECT_EQ(named->Buttons().size(), 1u);
    EXPECT_EQ(other->Buttons().size(), 2u);
    EXPECT_EQ(plain->Buttons().size(), 1u);
}

TEST_F(ToolBars, TagsCreateTheToolBars) {
    RegisterControlClasses(widgets::WidgetRegistry());
    // The unique_ptr takes over the created widget, since no frame receives it here.
    std::unique_ptr<widgets::TGraphicsObject> a(widgets::WidgetRegistry().CreateWidgetByTag("TOOLBAR"));
    std::unique_ptr<widgets::TGraphicsObject> b(widgets::WidgetRegistry().CreateWidgetByTag("REPORTTOOLBAR"));
    ASSERT_TRUE(a && b);
    // The cast is to a reference, so a widget of the wrong base class throws std::bad_cast and
    // fails the test instead of yielding a null pointer.
    EXPECT_EQ(dynamic_cast<widgets::THQBaseWidget&>(*a).GetWidgetType(), 10009);
    EXPECT_EQ(dynamic_cast<widgets::THQBaseWidget&>(*b).GetWidgetType(), 10105);
}

// Paints a whole bar into the host's surface, saves it as a PNG for viewing, and checks the
// gradient on pixels that no button covers.
TEST(ToolBarPicture, GradualBarWithButtonsPaintsToAPng) {
    ::registerStartupWidgets();
    TestHost host(300, 24, false);
    PageFrame frame;
    frame.AttachHost(&host);
    auto* tb = new TGPToolBar();
    tb->SetID(1);
    tb->SetVisible(true);
    frame.AddGraphics(tb);
    tb->SetControlRect({0, 0, 300, 24}, false);
    tb->SetBkStyle(BkStyles::bsGradual);
    tb->SetColor1(gfx::rgb(90, 90, 110));
    tb->SetColor2(gfx::rgb(20, 20, 30));
    bindoka::TBinDocument doc;
    ASSERT_TRUE(doc.LoadText(R"(<ToolBar><Button caption="日线" width="60"/><Button caption="周期"
        type="droplist" width="70"><Command caption="5分钟"/></Button><Button caption="复权" width="60"/></ToolBar>)"));
    tb->LoadToolBar(doc.Root());
    tb->Buttons()[0]->SetToggle(true);
    // Drawing on this canvas lands in the bitmap returned by Surface, which is read back below.
    gfx::Canvas& dc = *host.WindowDC();
    gfx::Rect r{0, 0, 300, 24};
    tb->PaintBkgnd(dc, r, r);
    for (TGPToolBarButton* b : tb->Buttons()) {
        gfx::Rect br = b->ControlRect();
        b->Draw(dc, br, br);
    }
    const gfx::Bitmap& b = *host.Surface();
    QImage out(b.width(), b.height(), QImage::Format_RGB32);
    // The bitmap is stored row by row, so pixel x,y is at index y * width + x. Copying pixel by
    // pixel does not depend on how QImage pads its rows.
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            out.setPixel(x, y, b.bits()[y * b.width() + x]);
    const std::filesystem::path file = testkit::binDir().parent_path() / "quotes_controls_toolbar.png";
    ASSERT_TRUE(out.save(QString::fromStdString(file.string()), "PNG"));
    // Past the buttons the gradient shows: lighter at the top than below.
    EXPECT_GT(out.pixelColor(250, 2).red(), out.pixelColor(250, 21).red());
}

// Solid pictures of one colour each, so every pixel says which was drawn.
gfx::ImageList solidList(int w, int h, std::initializer_list<gfx::Color> colours) {
    gfx::ImageList list(w, h);
    for (gfx::Color c : colours)
        list.add(gfx::Bitmap(w, h, c));
    return list;
}

// Each picture has a colour of its own, so a single pixel tells which list and which index was
// drawn. The same bar is painted at rest, with the mouse over a button, and with both buttons
// toggled on.
TEST(ToolBarPicture, BitmapStyleTilesTheFramesPicturesAndNamedListsFollowTheButton) {
    ::registerStartupWidgets();
    const gfx::Color tile = gfx::rgb(200, 0, 0), tilePressed = gfx::rgb(0, 0, 200), sep = gfx::rgb(0, 200, 0);
    const gfx::Color up = gfx::rgb(10, 10, 10), hover = gfx::rgb(20, 20, 20), down = gfx::rgb(30, 30, 30);
    const gfx::Color arrowUp = gfx::rgb(1, 2, 3), arrowDown = gfx::rgb(4, 5, 6);
    // The background pictures are 30 high while the bar is 24, so the lower rows fall outside the
    // painted rectangle.
    const gfx::ImageList bk1 = solidList(4, 30, {tile}), bk2 = solidList(4, 30, {tilePressed});
    const gfx::ImageList separators = solidList(2, 24, {sep});
    // Four pictures, of which the first and third are coloured: the first is expected at rest, the
    // third when toggled on.
    const gfx::ImageList arrows = solidList(10, 24, {arrowUp, 0, arrowDown, 0});
    const gfx::ImageList named = solidList(16, 16, {up, hover, down});
    // The map and the frame's callbacks hold pointers to the lists above. Those are declared
    // before the frame and so outlive it.
    std::map<std::string, const gfx::ImageList*> lists{{"m_imlToolBarBkgnd1", &bk1},
                                                       {"m_imlToolBarBkgnd2", &bk2},
                                                       {"m_imlToolBarSeparate", &separators},
                                                       {"m_imlToolBarDropDown", &arrows}};
    TestHost host(300, 24, false);
    widgets::TGraphicsFrameEx frame;
    // An unknown name gives null, so a picture that the map does not list is reported to the bar
    // as absent.
    frame.PictureList = [&](const std::string& name) -> const gfx::ImageList* {
        const auto it = lists.find(name);
        return it == lists.end() ? nullptr : it->second;
    };
    frame.ToolBarPictureList = [&](const std::string& res) { return res == "IDB_NAMED" ? &named : nullptr; };
    frame.AttachHost(&host);
    bindoka::TBinDocument doc;
    ASSERT_TRUE(doc.LoadText(R"(<ToolBar BkStyle="bsBitmap"><Button imagename="IDB_NAMED" width="60"/>
        <Button type="droplist" HideSeparate="true" width="60"><Command caption="x"/></Button></ToolBar>)"));
    auto* tb = new TGPToolBar();
    tb->SetID(1);
    tb->SetVisible(true);
    frame.AddGraphics(tb);
    tb->SetControlRect({0, 0, 150, 24}, false);
    tb->SetBkStyle(BkStyles::bsBitmap);
    tb->LoadConfig(doc.Root());
    tb->OnInitialize();
    ASSERT_EQ(tb->Buttons().size(), 2u);
    TGPToolBarButton* pic = tb->Buttons()[0];
    TGPToolBarButton* drop = tb->Buttons()[1];
    EXPECT_EQ(pic->NamedImages(), &named);

    gfx::Canvas& dc = *host.WindowDC();
    const gfx::Bitmap& px = *host.Surface();
    // The background goes first because the buttons are drawn over it. Each repaint covers the
    // whole bar, so no pixels of an earlier state remain to confuse the checks.
    auto paint = [&] {
        gfx::Rect r{0, 0, 150, 24};
        tb->PaintBkgnd(dc, r, r);
        for (TGPToolBarButton* b : tb->Buttons()) {
            gfx::Rect br = b->ControlRect();
            b->Draw(dc, br, br);
        }
    };
    paint();
    // The bar: 4-pixel copies from the left while they end before its
    // right edge (one past the rectangle): the last at 144, none at 148.
    EXPECT_EQ(px.pixel(130, 20), tile);
    EXPECT_EQ(px.pixel(147, 20), tile);
    EXPECT_NE(px.pixel(148, 20), tile);
    // Without an image index the named list's first picture; the background
    // is the tile, the separator sits at the right edge.
    EXPECT_EQ(px.pixel(0, 0), up);
    // The named picture is 16 by 16, so 15,15 is its last pixel, and 30,20 below lies outside it
    // and shows the tile.
    EXPECT_EQ(px.pixel(15, 15), up);
    EXPECT_EQ(px.pixel(30, 20), tile);
    // The separator is 2 wide and ends at the button's right edge of 60, so it covers columns 58
    // and 59.
    EXPECT_EQ(px.pixel(58, 5), sep);
    // The drop button: no separator, the arrow 3 pixels in from its right.
    EXPECT_EQ(px.pixel(119, 5), tile);
    // The second button ends at 120. Less the 3 pixel gap and the 10 pixel picture, the arrow
    // covers columns 107 to 116, and both ends are checked.
    EXPECT_EQ(px.pixel(107, 5), arrowUp);
    EXPECT_EQ(px.pixel(116, 5), arrowUp);

    // The base button takes the hover with its hand cursor.
    pic->SetShowHandCursor(true);
    gfx::Point over{pic->ControlRect().left + 1, 1};
    pic->OnMouseMove(0, over);
    // Asserted before painting, because without the hover state the colour check below would not
    // show where the failure lies.
    ASSERT_TRUE(pic->MouseHover());
    paint();
    // Hover selects the second picture of the named list.
    EXPECT_EQ(px.pixel(5, 5), hover);
    // Toggled on: the pressed picture and tile; the arrow's third picture.
    pic->SetToggle(true);
    drop->SetToggle(true);
    paint();
    // The mouse is still over this button, yet the third picture appears, so the toggled state
    // takes precedence over the hover.
    EXPECT_EQ(px.pixel(5, 5), down);
    EXPECT_EQ(px.pixel(30, 20), tilePressed);
    // Column 110 lies within the arrow's 107 to 116, so the colour here is that of the arrow and
    // not of the tile around it.
    EXPECT_EQ(px.pixel(110, 5), arrowDown);
}

}  // namespace
}  // namespace quotes::controls
