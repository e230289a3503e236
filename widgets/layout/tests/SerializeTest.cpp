// Widget settings per market: storing and restoring pages, the
// SerializeProp.xml file and its faults.

#include "testkit/NumberTexts.h"
#include "testkit/TempDir.h"
#include "widgets/frame/WidgetsStartup.h"
#include "widgets/frame/tests/PageTestKit.h"
#include "widgets/layout/GPSerialize.h"
#include "widgets/tabs/GPPage.h"

#include <gtest/gtest.h>

#include <clocale>

namespace widgets::test {
namespace {

// Its ClassName is the key under which registerFakes publishes the properties and under which the
// serialiser stores the class values, so the two spellings have to stay the same.
class FakeKLine : public THQBaseWidget {
public:
    explicit FakeKLine(std::uint32_t id) {
        SetID(id);
        SetVisible(true);
    }
    std::string_view ClassName() const override { return "TGPKLine"; }
    int Authority = 0;
    int CoordType = 0;
    double KLineCoord = 0;
    std::string MAGroup;
    bool ShowVolume = false;
    int CycleType = 0;
};

// A published object that is no widget and belongs to no page; the serialiser learns of it through
// AddObjectToSerialize.
class FakeFactory : public core::rtti::TPublished {
public:
    std::string_view ClassName() const override { return "TGraphicsFrameFactory"; }
    int ColorStyle = 0;
};

// SetUp calls this for each test, so the classes below are registered again under the same names.
// The framework's widgets come first because TGPKLine names THQBaseWidget as its parent.
void registerFakes() {
    registerStartupWidgets();
    using K = FakeKLine;
    using core::rtti::TClassBuilder;
    auto& reg = core::rtti::PublishedClasses();
    // The properties cover the kinds the file format has to carry: enumeration, integer, float,
    // string and boolean. Setters for ordinals receive 64 bits and narrow them to the int field.
    TClassBuilder<K>(reg.Register("TGPKLine", "THQBaseWidget"))
        .Enumeration(
            "Authority", {"atNone", "atFront", "atBack"}, [](const K& k) { return k.Authority; },
            [](K& k, std::int64_t v) { k.Authority = int(v); })
        .Integer(
            "CoordType", [](const K& k) { return k.CoordType; }, [](K& k, std::int64_t v) { k.CoordType = int(v); })
        .Float(
            "KLineCoord", [](const K& k) { return k.KLineCoord; }, [](K& k, double v) { k.KLineCoord = v; })
        .String(
            "MAGroup", [](const K& k) -> const std::string& { return k.MAGroup; },
            [](K& k, const std::string& v) { k.MAGroup = v; })
        .Boolean(
            "ShowVolume", [](const K& k) { return k.ShowVolume; }, [](K& k, bool v) { k.ShowVolume = v; })
        .Integer(
            "CycleType", [](const K& k) { return k.CycleType; }, [](K& k, std::int64_t v) { k.CycleType = int(v); });
    using F = FakeFactory;
    TClassBuilder<F>(reg.Register("TGraphicsFrameFactory"))
        .Integer(
            "ColorStyle", [](const F& f) { return f.ColorStyle; }, [](F& f, std::int64_t v) { f.ColorStyle = int(v); });
}

// The page takes both K-lines through AddChild, and TearDown deletes the page alone; a test must
// not delete k1 or k2.
struct Serialize : ::testing::Test {
    testkit::TempDir dir;
    TGPPage* page = nullptr;
    FakeKLine* k1 = nullptr;
    FakeKLine* k2 = nullptr;
    std::vector<std::string> boxes;

    void SetUp() override {
        registerFakes();
        FrameGlobals().MessageBox = [this](const std::string& text, const std::string&, int) {
            boxes.push_back(text);
            return IDOK;
        };
        page = new TGPPage;
        // Given unsorted and with a space on purpose: the page reads back SHSZ and its entries are
        // stored under SH,SZ.
        page->SetMarkets("SZ, SH");
        k1 = new FakeKLine(11);
        k2 = new FakeKLine(12);
        page->AddChild(k1, false);
        page->AddChild(k2, false);
    }
    // The handler captures this fixture, so it must be gone before the fixture is.
    void TearDown() override {
        FrameGlobals().MessageBox = nullptr;
        delete page;
    }
};

TEST_F(Serialize, APageIsStoredUnderItsSortedMarketsAndRestoredByClassAndID) {
    EXPECT_EQ(page->Markets(), "SHSZ");
    TGPSerialize s;
    // UnSerialized works as a gate: SerializePage stores a page only after UnSerializePage has set
    // the flag, and clears it again. Without this, a page that was never restored could overwrite
    // stored settings with its initial values.
    page->SetUnSerialized(false);
    k1->CoordType = 5;
    s.SerializePage(page);  // never restored: nothing stored
    EXPECT_EQ(s.TypeEntries().count("SH,SZ"), 0u);
    s.UnSerializePage(page);
    EXPECT_TRUE(page->UnSerialized());
    k1->CoordType = 1;
    k2->CoordType = 2;
    // Values under a widget's ID are kept only for widgets with this flag, so ID 12 gets an entry
    // and ID 11 does not.
    k2->SetSaveProp(true);
    k2->CycleType = 7;
    s.SerializePage(page);
    EXPECT_FALSE(page->UnSerialized());
    ASSERT_EQ(s.TypeEntries().count("SH,SZ"), 1u);
    ASSERT_EQ(s.IDEntries().at("sh,sz").count("12"), 1u);  // keys ignore case
    EXPECT_EQ(s.IDEntries().at("SH,SZ").count("11"), 0u);  // SaveProp clear
    // Restored, both K-lines take the class values of the one visited last.
    k1->CoordType = 0;
    k2->CycleType = 0;
    s.UnSerializePage(page);
    // Class values are shared by the K-lines of a page. k1 stored 1 and then k2 stored 2 under the
    // same name, so k1, reset to 0, comes back as 2.
    EXPECT_EQ(k1->CoordType, 2);
    EXPECT_EQ(k2->CycleType, 7);
}

TEST_F(Serialize, TheFileRoundTripsExactlyInTheCLocale) {
    // A locale with a decimal comma must not change the file.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied into a string because the next setlocale call may overwrite the text the returned
    // pointer refers to.
    const std::string saved = old ? old : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    {
        // The serialiser writes its file when it goes: the object outlives it.
        FakeFactory factory;
        TGPSerialize s;
        s.UserFileName = dir / "SerializeProp.xml";
        factory.ColorStyle = 3;
        s.AddObjectToSerialize(&factory);
        // Nothing is stored for this market yet; the call is needed to open the page for
        // SerializePage below.
        s.UnSerializePage(page);
        k1->KLineCoord = 1.5;
        // k2 is visited after k1, so its 0.125 is the class value that reaches the file, not the
        // 1.5. The number has an exact binary form, which lets the text be compared literally.
        k2->KLineCoord = 0.125;
        k2->Authority = 2;
        k2->MAGroup = "ma, 5";
        k2->SetSaveProp(true);
        k2->SetHeight(40);
        s.SerializePage(page);
        ASSERT_TRUE(s.SaveConfig());
    }
    const std::string first = dir.read("SerializeProp.xml");
    // In the German locale the C library's printf would write 0,125; the file must have the point.
    EXPECT_NE(first.find(R"(<Prop name="KLineCoord" type="float" value="0.125" />)"), std::string::npos) << first;
    EXPECT_NE(first.find(R"(<Market name="SH,SZ">)"), std::string::npos);
    EXPECT_NE(first.find(R"(<TGraphicsFrameFactory ColorStyle="3" />)"), std::string::npos);
    {
        FakeFactory factory;
        TGPSerialize s;
        s.UserFileName = dir / "SerializeProp.xml";
        // Added before the file is loaded, since the stored ColorStyle is expected in the object
        // as soon as LoadConfig returns.
        s.AddObjectToSerialize(&factory);
        ASSERT_TRUE(s.LoadConfig());
        EXPECT_EQ(factory.ColorStyle, 3);
        k2->KLineCoord = 0;
        k2->Authority = 0;
        k2->SetHeight(10);
        s.UnSerializePage(page);
        EXPECT_EQ(k2->KLineCoord, 0.125);
        EXPECT_EQ(k2->Authority, 2);
        EXPECT_EQ(k2->Height(), 40);
    }  // saved again on destruction
    // The second serialiser never stored the page again, so what it wrote on destruction is what
    // it had loaded. Equal text means that reading and writing lose nothing, the order of entries
    // included.
    EXPECT_EQ(dir.read("SerializeProp.xml"), first);
    std::setlocale(LC_NUMERIC, saved.c_str());
}

// The flag for ID values is set on k2, so a clear flag cannot be the reason that CycleType stays 0
// and the stored 9 is passed over.
TEST_F(Serialize, IDEntriesOfAnOlderRegistrationAreNotApplied) {
    dir.write("SerializeProp.xml", R"(<?xml version="1.0"?><WidgetSerialize>
      <Market name="SH,SZ"><Widget id="12"><Prop name="CycleType" type="integer" value="9"/></Widget></Market>
      <Objects/></WidgetSerialize>)");
    TGPSerialize s;
    s.UserFileName = dir / "SerializeProp.xml";
    ASSERT_TRUE(s.LoadConfig());
    k2->SetSaveProp(true);
    s.UnSerializePage(page);
    EXPECT_EQ(k2->CycleType, 0);
}

// A stored float reads as every reader of numbers does (none is 0).
TEST_F(Serialize, StoredFloatsReadAsTheSharedTableSays) {
    // A new serialiser reads a new file in each round. The old one also writes its file when it
    // goes, at the end of the round, and the next round replaces that file.
    for (const testkit::TNumberText& c : testkit::kNumberTexts) {
        dir.write("SerializeProp.xml", R"(<?xml version="1.0"?><WidgetSerialize><Market name="SH,SZ">)"
                                       R"(<Widget name="TGPKLine"><Prop name="KLineCoord" type="float" value=")" +
                                           std::string(c.text) +
                                           R"("/></Widget></Market><Objects/></WidgetSerialize>)");
        TGPSerialize s;
        s.UserFileName = dir / "SerializeProp.xml";
        ASSERT_TRUE(s.LoadConfig());
        // Neither the fallback 0 nor a value left over from the round before, so a property that
        // is not set at all shows up.
        k1->KLineCoord = 99;
        s.UnSerializePage(page);
        // Unlike a layout attribute, which leaves the property alone, a stored text that is no
        // number sets it to 0.
        EXPECT_EQ(k1->KLineCoord, c.value.value_or(0)) << "'" << c.text << "'";
    }
}

// No page of market HK exists here, so the entry lives only in what was loaded. Input and output
// are separate files, so finding the widget in out.xml proves it was written and not merely left
// there.
TEST_F(Serialize, AMarketWithOnlyIDEntriesIsWrittenBack) {
    const std::string file = R"(<?xml version="1.0"?><WidgetSerialize>
      <Market name="HK"><Widget id="7"><Prop name="IsShrink" type="enum" value="True"/></Widget></Market>
      <Objects/></WidgetSerialize>)";
    dir.write("in.xml", file);
    TGPSerialize s;
    s.UserFileName = dir / "out.xml";
    ASSERT_TRUE(s.LoadFromFile(dir / "in.xml"));
    ASSERT_TRUE(s.SaveConfig());
    EXPECT_NE(dir.read("out.xml").find(R"(<Widget id="7">)"), std::string::npos);
}

// Three grades of failure: a missing file and a file that is not well-formed XML answer false
// without a message, while a well-formed file with a bad value answers true and reports once.
TEST_F(Serialize, BadFilesAnswerFalseOrReportAndKeepWhatWasRead) {
    TGPSerialize s;
    s.UserFileName = dir / "missing.xml";
    EXPECT_FALSE(s.LoadConfig());
    dir.write("broken.xml", "<WidgetSerialize><Market");
    EXPECT_FALSE(s.LoadFromFile(dir / "broken.xml"));
    EXPECT_TRUE(boxes.empty());
    dir.write("bad.xml", R"(<WidgetSerialize>
      <Market name="A"><Widget name="TGPKLine"><Prop name="CoordType" type="integer" value="4"/></Widget></Market>
      <Market name="B"><Widget name="TGPKLine"><Prop name="CoordType" type="integer" value="four"/></Widget></Market>
      <Objects/></WidgetSerialize>)");
    EXPECT_TRUE(s.LoadFromFile(dir / "bad.xml"));
    EXPECT_EQ(boxes, (std::vector<std::string>{(dir / "bad.xml").string() + "解析失败"}));
    // Market A was complete before the bad value "four" in market B was met; A stays and nothing
    // of B is entered.
    EXPECT_EQ(s.TypeEntries().count("A"), 1u);
    EXPECT_EQ(s.TypeEntries().count("B"), 0u);
    // A folder that does not exist: the write fails and says so in the log.
    s.UserFileName = dir / "no" / "such" / "SerializeProp.xml";
    EXPECT_FALSE(s.SaveConfig());
}

}  // namespace
}  // namespace widgets::test
