// Layout documents into pages: choosing the layout and page group, building
// widgets by tag with their attributes, SCRIPT nodes, duplicate IDs and bad
// documents.

#include "core/rtti/PublishedClass.h"
#include "testkit/NumberTexts.h"
#include "testkit/TempDir.h"
#include "widgets/frame/WidgetRegistry.h"
#include "widgets/frame/WidgetsStartup.h"
#include "widgets/frame/tests/PageTestKit.h"
#include "widgets/layout/LayoutLoader.h"

#include <gtest/gtest.h>

namespace widgets::test {
namespace {

// Logs its initialisation into the frame's script log, so the order of
// scripts and initialisations shows.
class InitProbe : public CodeProbe {
public:
    // Starts with ID 0; the loader gives it the ID from the layout, which is why the log entry is
    // written at initialisation and not here.
    InitProbe() : CodeProbe(0) { SetVisible(true); }
    std::string_view ClassName() const override { return "InitProbe"; }
    // The starting value is a mark: a test that still finds -1 knows the attribute was not
    // applied.
    double Rate = -1;
    void OnInitialize() override {
        // In a frame that is no TestFrame the cast gives null and nothing is logged, but the base
        // initialisation below still runs.
        if (auto* f = dynamic_cast<TestFrame*>(ParentFrame()))
            f->scripts.push_back("init:" + std::to_string(ID()));
        CodeProbe::OnInitialize();
    }
};

// The registries live as long as the process while a fixture is made for each test, so the entries
// are guarded by a static. The framework's own classes go in first, because InitProbe names
// THQBaseWidget as its parent.
void registerTestTags() {
    static const bool once = [] {
        registerStartupWidgets();
        core::rtti::TClassBuilder<InitProbe>(core::rtti::PublishedClasses().Register("InitProbe", "THQBaseWidget"))
            .Float(
                "Rate", [](const InitProbe& p) { return p.Rate; }, [](InitProbe& p, double v) { p.Rate = v; });
        WidgetRegistry().RegisterWidgetClass("KLINE", [] { return new InitProbe; });
        WidgetRegistry().RegisterWidgetClass("PROBE", [] { return new InitProbe; });
        return true;
    }();
    (void)once;
}

// Members are destroyed in reverse order, so the loader goes before the frame and the frame before
// the host it is attached to. Keep the host declared first.
struct Loader : ::testing::Test {
    TestHost host{400, 300, true};
    PageFrame frame;
    TzrLayoutLoaderNewArt loader;
    std::string defCode, defPage;
    std::vector<std::string> boxes;

    // The message box handler captures this fixture and collects the texts instead of showing
    // them. It sits in a global, so TearDown has to clear it before the fixture dies.
    void SetUp() override {
        FrameGlobals().MessageBox = [this](const std::string& text, const std::string&, int) {
            boxes.push_back(text);
            return IDOK;
        };
        registerTestTags();
        frame.AttachHost(&host);
        // Scripts run in a context named after the frame, so this name shows up in the expected
        // script texts as (context 'F).
        frame.name = "F";
    }
    void TearDown() override { FrameGlobals().MessageBox = nullptr; }
    // Whether the text could be read is not checked here; a bad document shows as false from
    // LoadLayout. The default code and page are handed over as the members defCode and defPage,
    // where the tests look afterwards.
    bool load(const std::string& xml, const std::string& layout, const std::string& key) {
        loader.LoadConfigText(xml);
        return loader.LoadLayout(&frame, layout, key, defCode, defPage);
    }
    // Keeps the order of the frame's root objects, so a comparison checks both which pages were
    // built and their order.
    std::vector<std::uint32_t> pageIDs() const {
        std::vector<std::uint32_t> out;
        for (TGraphicsObject* o : frame.RootObjects())
            out.push_back(o->ID());
        return out;
    }
};

// Each group holds one page with its own ID, so the page that gets built tells which group was
// chosen. The HK group parts the SZ groups into two runs, and the last SZ group would win on
// rights if the search went past it.
const char* kGroups = R"(<Root>
  <Layout name="Default">
    <Group name="A.SH" permission="r1,r2"><PAGE ID="1"/></Group>
    <Group name=" SH , SZ " permission="r1,r2" defaultcode="600000.SH" defaultpage="2"><PAGE ID="2"/></Group>
    <Group name="SZ" permission="r1"><PAGE ID="3"/></Group>
    <Group name="sz" permission="r1,r2,r3"><PAGE ID="4"/></Group>
    <Group name="HK"><PAGE ID="5"/></Group>
    <Group name="SZ" permission="r1,r2,r3,r4"><PAGE ID="6"/></Group>
    <Group name="GeneralLayout"><PAGE ID="9"/></Group>
  </Layout>
</Root>)";

TEST_F(Loader, KeysAreTrimmedAndCaseBlindAndRightsChooseAmongAdjacentGroups) {
    loader.IsAuthorized = [](const std::string& r) { return r != "r4"; };
    ASSERT_TRUE(load(kGroups, "Default", "sz"));
    // Counts 2, 1, 3 among the adjacent SZ groups: the third; the group after
    // HK (count 3, r4 not granted) is never examined.
    EXPECT_EQ(pageIDs(), (std::vector<std::uint32_t>{4}));
    // The markets come from the name of the chosen group as it is written there, in lower case,
    // and not from a normalised form.
    EXPECT_EQ(frame.FAssocMarkets, (std::vector<std::string>{"sz"}));
    EXPECT_EQ(loader.PageGroupName(), "sz");
}

// The group A.SH stands first and has both its rights granted, yet page 2 is built: the key SH has
// to equal a whole name of the list, not a part of one.
TEST_F(Loader, EqualCountsKeepTheFirstGroupAndItsDefaults) {
    loader.IsAuthorized = [](const std::string& r) { return r == "r1" || r == "r2"; };
    ASSERT_TRUE(load(kGroups, "Default", "SH"));
    EXPECT_EQ(pageIDs(), (std::vector<std::uint32_t>{2}));
    EXPECT_EQ(defCode, "600000.SH");
    EXPECT_EQ(defPage, "2");
    EXPECT_EQ(frame.FAssocMarkets, (std::vector<std::string>{"SH", "SZ"}));
    auto* page = dynamic_cast<TGPPage*>(frame.GetGraphicsByID(2));
    ASSERT_NE(page, nullptr);
    // The page gives its markets back joined without a comma, while the frame keeps them as two
    // trimmed names.
    EXPECT_EQ(page->Markets(), "SHSZ");
}

// Two different misses: a layout name in the wrong case fails and leaves the frame without pages,
// while a key no group carries, here US, falls back to the group GeneralLayout.
TEST_F(Loader, LayoutNamesAreExactAndGeneralLayoutIsTheFallback) {
    EXPECT_FALSE(load(kGroups, "default", "SH"));
    EXPECT_TRUE(pageIDs().empty());
    ASSERT_TRUE(load(kGroups, "Default", "US"));
    EXPECT_EQ(pageIDs(), (std::vector<std::uint32_t>{9}));
}

// LoadConfig reports nothing here; the failure appears when a layout is asked for. The last case
// uses the same change of case and extension as the malformed one and succeeds, which shows that
// such a name does reach its file.
TEST_F(Loader, MissingOrMalformedDocumentsAnswerFalse) {
    testkit::TempDir dir;
    loader.LoadConfig(dir / "none.xml");
    EXPECT_FALSE(loader.LoadLayout(&frame, "Default", "SH", defCode, defPage));
    dir.write("bad.hqc", "<Root><Layout name=\"Default\">");
    loader.LoadConfig(dir / "BAD.XML");
    EXPECT_FALSE(loader.LoadLayout(&frame, "Default", "SH", defCode, defPage));
    // ".xml" is read as ".hqc", the name's case aside.
    dir.write("good.hqc", kGroups);
    loader.LoadConfig(dir / "Good.Xml");
    EXPECT_TRUE(loader.LoadLayout(&frame, "Default", "HK", defCode, defPage));
}

// One page carries several cases at once: a tag in lower case, a hexadecimal number, a text where
// a number belongs, an unknown attribute, an unknown enumeration member, an unknown tag with a
// child, and a nested container.
TEST_F(Loader, WidgetsAreBuiltByTagWithTheirAttributes) {
    ASSERT_TRUE(load(R"(<R><L name="X"><G name="K">
      <PAGE ID="1" type="ptKLine" deffocus="11">
        <kline ID="11" InitWidth="$20" InitHeight="abc" Align="alClient" Visible="False" Caption="K" Bogus="1"/>
        <PROBE ID="12" Align="alSideways"/>
        <NOSUCH ID="13"><PROBE ID="14"/></NOSUCH>
        <CONTAINER ID="15"><PROBE ID="16" RelateCode="12"/></CONTAINER>
      </PAGE></G></L></R>)",
                     "X", "K"));
    auto* k = frame.FindWidget(11);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->ClassName(), "InitProbe");
    // A leading $ marks a hexadecimal number: $20 is 2 * 16 + 0 = 32. The height "abc" is no
    // number and comes out as 0.
    EXPECT_EQ(k->InitWidth(), 32);
    EXPECT_EQ(k->InitHeight(), 0);
    EXPECT_EQ(k->Align(), TAlign::alClient);
    EXPECT_FALSE(k->SelfVisible());
    EXPECT_EQ(k->Caption(), "K");
    EXPECT_EQ(frame.FindWidget(12)->Align(), TAlign::alNone);  // unknown member ignored
    EXPECT_EQ(frame.GetGraphicsByID(13), nullptr);             // unknown tag: subtree skipped
    EXPECT_EQ(frame.GetGraphicsByID(14), nullptr);
    ASSERT_NE(frame.FindWidget(16), nullptr);
    // RelateCode on widget 16 names widget 12, which was built before it.
    EXPECT_EQ(frame.FindWidget(16)->RelatedIDs(), (std::vector<std::uint32_t>{12}));
    EXPECT_EQ(loader.GetPageByType(PageTypes::ptKLine), frame.GetGraphicsByID(1));
    // Request masters: widgets with a field list that nobody relates to.
    EXPECT_FALSE(frame.FindWidget(12)->RequestMaster());
}

// A float attribute reads as every reader of numbers does; one that is no
// number leaves the property as it was.
TEST_F(Loader, FloatAttributesReadAsTheSharedTableSays) {
    // Builds one probe for each row of the table, with IDs counting up from 100 in table order.
    // The second loop restarts at 100 and walks the same table, so each row meets its own probe.
    std::string page = R"(<R><L name="X"><G name="K"><PAGE ID="1">)";
    std::uint32_t id = 100;
    for (const testkit::TNumberText& c : testkit::kNumberTexts)
        page += "<PROBE ID=\"" + std::to_string(id++) + "\" Rate=\"" + std::string(c.text) + "\"/>";
    ASSERT_TRUE(load(page + "</PAGE></G></L></R>", "X", "K"));
    id = 100;
    for (const testkit::TNumberText& c : testkit::kNumberTexts) {
        auto* probe = dynamic_cast<InitProbe*>(frame.FindWidget(id++));
        ASSERT_NE(probe, nullptr) << "'" << c.text << "'";
        // A row without a value stands for a text that is no number, and its probe must still hold
        // the initial -1.
        EXPECT_EQ(probe->Rate, c.value.value_or(-1)) << "'" << c.text << "'";
    }
}

TEST_F(Loader, AScriptChildRunsInTheFramesContextBeforeAnyInitialisation) {
    ASSERT_TRUE(load(R"(<R><L name="X"><G name="K"><PAGE ID="1">
        <PROBE ID="11"/><SCRIPT><![CDATA[(set 'loaded 1)]]></SCRIPT><PROBE ID="12"/>
      </PAGE></G></L></R>)",
                     "X", "K"));
    // The script stands between the two probes in the document, yet both initialisations come
    // after it: widgets are initialised when the page has been read, not as each is built. The
    // script text is run with the context switch put in front of it.
    const std::vector<std::string> expected = {"(context 'F)", "(context 'F) (set 'loaded 1)", "init:11", "init:12"};
    EXPECT_EQ(frame.scripts, expected);
}

// The frame's name is pasted into script text, so a name with a closing bracket would end the
// context expression and start one of its own. For such a name neither the context switch nor the
// SCRIPT child runs, but the page still loads.
TEST_F(Loader, AContextNameThatIsNoPlainSymbolRunsNoScript) {
    frame.name = "F) (set 'pwned 1";
    ASSERT_TRUE(
        load(R"(<R><L name="X"><G name="K"><PAGE ID="1"><SCRIPT>(set 'x 1)</SCRIPT></PAGE></G></L></R>)", "X", "K"));
    EXPECT_TRUE(frame.scripts.empty());
}

// Inside one page a repeated ID costs the later widget only: the load succeeds and one message
// names ID 11.
TEST_F(Loader, DuplicateIDsAreRefusedAndFreed) {
    ASSERT_TRUE(load(R"(<R><L name="X"><G name="K"><PAGE ID="1">
        <PROBE ID="11"/><CONTAINER ID="11"><PROBE ID="12"/></CONTAINER>
      </PAGE></G></L></R>)",
                     "X", "K"));
    EXPECT_EQ(boxes, (std::vector<std::string>{"元件:11 ID重复,可能会造成内存泄漏"}));
    // Taken after the first load, so it counts the objects that page 1 rightly keeps. The same
    // count after the second load shows that none of its objects stayed registered.
    const std::size_t live = FrameGlobals().Handles.Count();
    // A second load whose page ID the frame holds: its pages go, refused one
    // included, and nothing is left behind.
    const std::string again = R"(<R><L name="Y"><G name="K"><PAGE ID="5"><PROBE ID="51"/></PAGE>
        <PAGE ID="1"><PROBE ID="52"/></PAGE></G></L></R>)";
    // Page 5 is new and acceptable by itself, but page 1 is already in the frame. The load is
    // refused as a whole, so page 5 goes as well and the frame is left with its earlier page.
    EXPECT_FALSE(load(again, "Y", "K"));
    EXPECT_EQ(FrameGlobals().Handles.Count(), live);
    EXPECT_EQ(pageIDs(), (std::vector<std::uint32_t>{1}));
}

// Quote.XML and quote.xml differ only in case and give the same loader object. That it has a
// document shows that the pool read quote.hqc from the layout path, so the path must be set before
// a loader is asked for.
TEST_F(Loader, ThePoolKeepsOneLoaderPerFileName) {
    TzrlayoutloaderPool pool;
    testkit::TempDir dir;
    dir.write("quote.hqc", kGroups);
    pool.SetLayoutPath(dir.path().string());
    TzrLayoutLoaderNewArt* a = pool.GetLayoutLoader("Quote.XML");
    EXPECT_EQ(a, pool.GetLayoutLoader("quote.xml"));
    EXPECT_TRUE(a->HasDocument());
}

}  // namespace
}  // namespace widgets::test
