// The custom sector toolbar on a real page frame: buttons from the F7
// sector's sub-sectors once the sector list has loaded (painted whenever it
// answers), the overflow menu, CurSector of a hidden button, Tab and the
// click's script.

#include "core/sector/tests/SectorFakes.h"
#include "quotedata/IF7DataMgr.h"
#include "quotes/special/CustomToolBar.h"
#include "quotes/special/SpecialListWidgets.h"
#include "quotes/special/SpecialStartup.h"
#include "quotes/special/tests/SpecialKit.h"
#include "widgets/frame/WidgetsStartup.h"
#include "widgets/frame/tests/FrameTestKit.h"
#include "widgets/pageframe/GraphicsFrameEx.h"
#include "widgets/tabs/GPPage.h"
#include "widgets/uColorMgrEx.h"

namespace quotes::special::test {
namespace {

// Counts the requests and keeps the callback, so that a test decides when the sector list answers
// by calling onUpdate itself.
class FakeListRequest : public TZrRefCounted, public quotedata::IF7SectorListRequest {
public:
    void SetOnUpdateSector(quotedata::TOnUpdateSector v) override { onUpdate = std::move(v); }
    quotedata::TOnUpdateSector GetOnUpdateSector() override { return onUpdate; }
    void FireRequest(std::uint32_t) override { ++fired; }
    quotedata::TOnUpdateSector onUpdate;
    int fired = 0;
};

class FakeMgr : public TZrRefCounted, public quotedata::IF7DataMgr {
public:
    ZrPtr<quotedata::IF7SectorItem> GetSectorItem(const std::string&) override { return nullptr; }
    ZrPtr<quotedata::IF7SectorRequest> GetSectorRequest(const std::string&) override { return nullptr; }
    ZrPtr<quotedata::IF7SectorListRequest> GetSectorListRequest() override { return list; }
    // One request serves the whole test, so the callback the toolbar sets is the one the tests can
    // reach.
    ZrPtr<FakeListRequest> list = zrMake<FakeListRequest>();
};

class TypedSector : public ::fakes::Sector {
public:
    using ::fakes::Sector::Sector;
    // A fixed type that can be recognised at the end of the script text a click produces.
    std::int32_t GetSectorType() override { return 5; }
};

class CustomToolBarFrame : public ::widgets::TGraphicsFrameEx {
public:
    // The widgets go while this class is still whole. Left to the base destructor, their virtual
    // calls would no longer reach the override below, whose vector would be gone by then.
    ~CustomToolBarFrame() override { RemoveAllGraphics(); }
    std::string EvalScriptText(const std::string& text) override {
        // Script texts are recorded and not run.
        scripts.push_back(text);
        return {};
    }
    std::vector<std::string> scripts;
};

class Host : public ::widgets::test::TestHost {
public:
    using TestHost::TestHost;
    // Keeps the menu's items and answers at once with the preset choice, so no test waits for a
    // user.
    int PopupMenu(const std::vector<::widgets::TMenuItem>& items, gfx::Point) override {
        menus.push_back(items);
        return choice;
    }
    std::vector<std::vector<::widgets::TMenuItem>> menus;
    int choice = 0;
};

class CustomToolBarTest : public SpecialFixture {
protected:
    // Builds a page with the toolbar on top and the F7 list filling the rest, 400 by 300 pixels in
    // all. The classes are registered and the services set before the toolbar is initialised,
    // which is when it asks for the sector list.
    void SetUp() override {
        SpecialFixture::SetUp();
        registerStartupWidgets();
        registerStartupQuoteSpecial();
        root = ZrPtr<::fakes::Sector>(new ::fakes::Sector("F7"));
        // Twelve sub-sectors, 子0 to 子11, are more than the bar's width can show. They are also
        // kept by name, because the lookup below has to find each one alone.
        for (int i = 0; i < 12; ++i) {
            ZrPtr<TypedSector> sub(new TypedSector("子" + std::to_string(i), {"600000.SH"}));
            root->add(sub);
            subs[sub->GetSectorName()] = sub;
        }
        TSpecialServices& s = SpecialServices();
        s.F7DataMgr = mgr;
        s.ContextSector = [this](const std::string& n) -> ZrPtr<IZrSector> {
            if (n == "F7")
                return ZrPtr<IZrSector>(root);
            auto it = subs.find(n);
            return it == subs.end() ? nullptr : ZrPtr<IZrSector>(it->second);
        };
        frame.m_colorMgr = &scheme;
        frame.AttachHost(&host);
        page->SetID(1);
        page->SetAlign(::widgets::TAlign::alClient);
        page->SetVisible(true);
        bar->SetID(2);
        bar->SetAlign(::widgets::TAlign::alTop);
        bar->SetInitHeight(24);
        bar->SetVisible(true);
        bar->SetSectorName("F7");
        bar->SetS_doCommand("on-sector");
        report->SetID(3);
        report->SetAlign(::widgets::TAlign::alClient);
        report->SetVisible(true);
        report->SetServices(&layer.services);
        page->AddChild(bar, false);
        page->AddChild(report, false);
        frame.AddGraphics(page);
        frame.SetCurPage(page);
        frame.WMSize();
        // The list is tied to the toolbar by its class name, and it is through this tie that a
        // click changes the list's sector.
        bar->SetAssocWidgetList("TGPF7DynamicReport");
        bar->OnGlyphChange();
        bar->OnInitialize();
        // Initialising only sends the request; the buttons come with the answer given on the next
        // line.
        EXPECT_EQ(mgr->list->fired, 1);
        mgr->list->onUpdate(true);
    }
    void TearDown() override {
        // The widgets hold pointers to the services of the base fixture, so they are removed
        // before that fixture is torn down.
        frame.RemoveAllGraphics();
        SpecialFixture::TearDown();
    }
    // All pressed buttons are collected, so a test also fails when a second one stays down beside
    // the expected one.
    std::vector<std::string> Toggled() {
        std::vector<std::string> out;
        for (auto* b : bar->Buttons())
            if (b->Toggle())
                out.push_back(b->Caption());
        return out;
    }

    ZrPtr<FakeMgr> mgr = zrMake<FakeMgr>();
    ZrPtr<::fakes::Sector> root;
    std::map<std::string, ZrPtr<TypedSector>> subs;
    ::widgets::TColorMgrEx scheme;
    // Colour scheme and host are declared before the frame, which is given pointers to both;
    // members are destroyed in reverse order, so both outlive it.
    Host host{400, 300, false};
    CustomToolBarFrame frame;
    ::widgets::TGPPage* page = new ::widgets::TGPPage;
    // SetUp hands these widgets to the page, and the page to the frame; the pointers here only
    // give access.
    TGPCustomToolBar* bar = new TGPCustomToolBar;
    TGPF7DynamicReport* report = new TGPF7DynamicReport;
};

TEST_F(CustomToolBarTest, TwelveSubSectorsOverflowIntoTheMenuWithTheCurrentChecked) {
    ASSERT_EQ(bar->Buttons().size(), 12u);
    // Nothing has been clicked yet, so the first sub-sector is chosen by the answer itself.
    EXPECT_EQ(bar->CurSector(), "子0");
    EXPECT_EQ(Toggled(), (std::vector<std::string>{"子0"}));
    // 400 pixels less 40 hold five buttons of 75.
    int shown = 0;
    for (auto* b : bar->Buttons())
        shown += b->Visible();
    // With four buttons shown, the other 12 - 4 = 8 go into the menu, which therefore begins with
    // 子4.
    EXPECT_EQ(shown, 4);
    ASSERT_NE(bar->MoreButton(), nullptr);
    EXPECT_TRUE(bar->MoreButton()->Visible());
    EXPECT_EQ(bar->MoreButton()->Caption(), " 更多...");
    // Choosing a hidden sector does not bring its button into view: the menu keeps its eight
    // entries, and only the check mark tells which is current.
    bar->SetCurSector("子9");
    host.choice = 0;
    bar->OnMoreClicked();
    ASSERT_EQ(host.menus.size(), 1u);
    ASSERT_EQ(host.menus[0].size(), 8u);
    EXPECT_EQ(host.menus[0][0].Caption, "子4");
    for (const auto& item : host.menus[0])
        EXPECT_EQ(item.Checked, item.Caption == "子9") << item.Caption;
}

TEST_F(CustomToolBarTest, CurSectorOfAHiddenButtonClicksItOnceAndRunsTheScript) {
    // Drops whatever the set-up recorded, so that the count below belongs to this one change.
    frame.scripts.clear();
    bar->SetCurSector("子10");
    EXPECT_EQ(Toggled(), (std::vector<std::string>{"子10"}));
    EXPECT_EQ(report->F7SectorName(), "子10");
    ASSERT_EQ(frame.scripts.size(), 1u);
    const std::string& s = frame.scripts[0];
    // The script is the command, the bar's handle, the quoted sector name and the sector's type,
    // here the 5 of TypedSector.
    EXPECT_NE(s.find("on-sector " + std::to_string(bar->Handle()) + " \"子10\" 5"), std::string::npos) << s;
    bar->SetCurSector("子10");  // unchanged: nothing
    EXPECT_EQ(frame.scripts.size(), 1u);
}

TEST_F(CustomToolBarTest, TabMovesToTheNextAndWrapsAfterTheLastShown) {
    // Key 9 is Tab and counts as handled; key 13, Enter, is left to others.
    EXPECT_TRUE(bar->OnKeyDown(9, 0));
    EXPECT_EQ(Toggled(), (std::vector<std::string>{"子1"}));
    // The shown buttons are 子0 to 子3, so Tab goes from 子3 back to 子0 and not on to the hidden 子4.
    bar->SetCurSector("子3");  // the last shown button
    bar->OnKeyDown(9, 0);
    EXPECT_EQ(Toggled(), (std::vector<std::string>{"子0"}));
    EXPECT_EQ(bar->CurSector(), "子0");
    EXPECT_FALSE(bar->OnKeyDown(13, 0));
}

// The list may answer after the bar has been painted (a loaded machine): the
// new buttons show without any other repaint.
TEST_F(CustomToolBarTest, ALaterAnswerPaintsItsButtons) {
    // Copies the bar's pixels from the host's surface row by row, so that two states can be
    // compared as plain vectors.
    const auto barPixels = [&] {
        std::vector<gfx::Color> out;
        const gfx::Rect r = bar->GetControlRect();
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                out.push_back(host.Surface()->pixel(x, y));
        return out;
    };
    // Marks the whole window as dirty and paints it at once.
    const auto repaint = [&] {
        frame.InvalidateRect(frame.ClientRect(), false);
        frame.UpdateWindow();
    };
    repaint();
    const std::vector<gfx::Color> before = barPixels();
    // The new set has two sectors where twelve were painted, so leftovers of the old buttons would
    // show up in the comparison.
    root->RemoveAllSubSectors();
    for (const char* name : {"新甲", "新乙"}) {
        ZrPtr<TypedSector> sub(new TypedSector(name, {"600000.SH"}));
        root->add(sub);
        subs[name] = sub;
    }
    mgr->list->onUpdate(true);
    ASSERT_EQ(bar->Buttons().size(), 2u);
    // Nothing is invalidated here by the test: this paints only what the bar itself marked as
    // dirty when the answer came.
    frame.UpdateWindow();
    const std::vector<gfx::Color> answered = barPixels();
    EXPECT_NE(answered, before);
    // Now the background is drawn afresh too. The same pixels as before prove that the bar's own
    // repaint was complete.
    bar->SetHasPaintedBkgnd(false);
    repaint();
    EXPECT_EQ(answered, barPixels());
}

}  // namespace
}  // namespace quotes::special::test
