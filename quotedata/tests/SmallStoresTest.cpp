/*
 * Tests small stores that are filled from files under a temporary install or user folder, along
 * with the fixed-size code cell and its layout holder. Most tests follow the same path: load a
 * missing file, load one with awkward entries, then look entries up by key or index and check what
 * was kept, skipped or refused. The sector history also goes the other way, from memory to disk
 * and back, with a save that fails in between. The last test calls the stores and two observers
 * from a foreign thread and expects a report for each call.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/contracts/ZrExceptions.h"
#include "platform/file/tests/FileSizeLimit.h"
#include "platform/text/Text.h"
#include "quotedata/HQUserHistoryRecord.h"
#include "quotedata/UFreePadIntf.h"
#include "quotedata/UGPContentNewLoader.h"
#include "quotedata/tests/QuoteFixture.h"
#include "quotedata/uAlertEventManager.h"
#include "quotedata/uZrHQHKBrokerList.h"
#include "quotedata/uZrHQQuoteOBServer.h"
#include "quotedata/uZrHQSecOBServer.h"
#include "testkit/AffinityProbe.h"

namespace fs = std::filesystem;

namespace quotedata::test {
namespace {

using SmallStoresV = std::vector<std::string>;

class SmallStoresTest : public QuoteDataTest {};

TEST_F(SmallStoresTest, HongKongBrokersByNumber) {
    // With no file in place the list is still built, just empty, and a lookup answers null.
    TZrHKBrokerList none(dir / "install/etc");
    EXPECT_EQ(none.Count(), 0);
    EXPECT_EQ(none.GetBrokerByCode("1234"), nullptr);

    // The file is found whatever the case of its name.
    dir.write("install/etc/go.zelm/hkbrokerslist.XML", R"(<?xml version="1.0" encoding="UTF-8"?>
<gomsg><brokerList>
  <brokerItem><code>B01</code><name>高盛亚洲</name><shortname>高盛</shortname>
    <brokernum>1234</brokernum><brokernum>1235</brokernum><brokernum>1236</brokernum></brokerItem>
  <brokerItem><code></code><name>no code</name><brokernum>9999</brokernum></brokerItem>
  <brokerItem><code>B02</code><name>摩根</name><brokernum>1234</brokernum><brokernum></brokernum>
    <brokernum>ab12</brokernum></brokerItem>
</brokerList></gomsg>)");
    TZrHKBrokerList list(dir / "install/etc");
    // The count goes by broker numbers, not by brokers: B01 brings three and B02 adds two,
    // although only two entries have a code.
    EXPECT_EQ(list.Count(), 5);
    const TZRHKBrokerInfoItem* b = list.GetBrokerByCode("1235");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Id, "B01");
    EXPECT_EQ(b->ChineseFullName, "高盛亚洲");
    EXPECT_EQ(b->ChineseShortName, "高盛");
    // The file has no element for the English name, and the field then reads as empty text.
    EXPECT_EQ(b->EnglishFullName, "");
    EXPECT_EQ(list.GetBrokerByCode("1234")->Id, "B01");  // the first of a number listed twice
    // The file says "ab12", so this lookup shows that letter case in a number does not matter.
    EXPECT_EQ(list.GetBrokerByCode("AB12")->Id, "B02");
    EXPECT_EQ(list.GetBrokerByCode("AB12")->ChineseShortName, "");
    // The number is in the file, but its entry has an empty code, so it cannot be found.
    EXPECT_EQ(list.GetBrokerByCode("9999"), nullptr);
}

TEST_F(SmallStoresTest, ContentEntriesByKey) {
    RecordingMessageBox box;
    TZrContentLoader loader(&box);
    // A missing file is no error: nothing is indexed, and the box is still unused when it is
    // checked further down.
    loader.LoadContentTable(dir / "install/etc/HQ/ContentLayoutNew");  // missing
    EXPECT_FALSE(loader.GetTableNode("Title"));

    loader.LoadContentTable(Etc("HQ/ContentLayoutNew", R"(<tables>
  <!-- a comment among the entries -->
  <table key="Title" caption="标题"/>
  <table KEY=" A" caption="blank A"/>
  <table caption="no key"/>
  <table key="  " caption="blank key"/>
</tables>)"));
    // Keys match in any letter case, and so does the name of the key attribute, as the entry
    // written with KEY shows.
    EXPECT_STREQ(loader.GetTableNode("TITLE").attribute("caption").value(), "标题");
    EXPECT_STREQ(loader.GetTableNode("title").attribute("caption").value(), "标题");
    // Blanks in a key count: " A" is found as " a" but not as "A".
    EXPECT_FALSE(loader.GetTableNode("A"));
    EXPECT_STREQ(loader.GetTableNode(" a").attribute("caption").value(), "blank A");
    // The entries without a key or with a blank one do not end up under the empty key.
    EXPECT_FALSE(loader.GetTableNode(""));
    // Tables and font styles are indexed apart, so a table's key finds no style.
    EXPECT_FALSE(loader.GetFontStyleNode("Title"));
    EXPECT_TRUE(box.shown.empty());

    // A key found twice stops the indexing there, with the error box.
    loader.LoadContentFontStyle(Etc("HQ/ContentFontStyle", R"(<styles>
  <style key="f1" fontname="宋体"/><style key="F2"/><style key="F1"/><style key="f3"/>
</styles>)"));
    // "F1" repeats "f1" because case is ignored. The two entries read before it stay usable, while
    // "f3" comes after it and is never indexed.
    EXPECT_TRUE(loader.GetFontStyleNode("F1"));
    EXPECT_TRUE(loader.GetFontStyleNode("f2"));
    EXPECT_FALSE(loader.GetFontStyleNode("f3"));
    ASSERT_EQ(box.shown.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // and leaves the rest of the message open.
    EXPECT_EQ(box.shown[0].text.rfind("新指标元件样式或字体解析失败:", 0), 0u) << box.shown[0].text;
    EXPECT_EQ(box.shown[0].caption, "");
    EXPECT_EQ(box.shown[0].buttons, TMsgButtons::Ok);

    // Loading again replaces what was indexed.
    loader.LoadContentTable(Etc("HQ/Other", R"(<tables><table key="Other"/></tables>)"));
    EXPECT_FALSE(loader.GetTableNode("Title"));
    EXPECT_TRUE(loader.GetTableNode("OTHER"));
}

TEST(FreePad, CodeCellsHoldFiftyUnitsAndCompareTheirSetParts) {
    CodeData a;
    a.Clear();
    EXPECT_EQ(a.GetZelmCode(), "");
    const std::string fifty(50, 'C');
    a.SetZelmCode(fifty);
    EXPECT_EQ(a.GetZelmCode(), fifty);
    a.SetZelmCode(std::string(51, 'D'));  // too long: the code stays
    EXPECT_EQ(a.GetZelmCode(), fifty);
    // The limit counts UTF-16 units, not bytes or characters: 25 emoji are 100 bytes in UTF-8 but
    // 25 * 2 = 50 units, which just fits. One more "x" makes 51, and the setter keeps the old
    // name.
    std::string wide;
    for (int i = 0; i < 25; ++i)
        wide += "\xF0\x9F\x98\x80";  // two UTF-16 units each
    a.SetSectorName(wide);
    EXPECT_EQ(a.GetSectorName(), wide);
    a.SetSectorName(wide + "x");
    EXPECT_EQ(a.GetSectorName(), wide);
    EXPECT_EQ(a.t, 0);  // the setters leave the flags

    CodeData b;
    b.Clear();
    // The contents differ here, but after the next Clear both cells are empty and still unequal,
    // so it is the missing flags that decide.
    EXPECT_FALSE(Equal(a, b));  // two cells without flags are never equal
    a.Clear();
    EXPECT_FALSE(Equal(a, b));
    EXPECT_TRUE(NotEqual(a, b));

    struct Case {
        std::int32_t ta, tb;
        const char *codeA, *codeB, *sectorA, *sectorB;
        bool equal;
    };
    // Bit 1 of the flags brings the code into the comparison and bit 2 the sector, so 3 compares
    // both. What is not flagged may differ, as in the first row. Codes are compared with their
    // letter case, and cells with different flags are unequal even when the texts match, as in the
    // last row.
    for (const Case& c : std::initializer_list<Case>{
             {2, 2, "600000.SH", "000001.SZ", "银行", "银行", true},  // only the sector is set
             {2, 2, "600000.SH", "600000.SH", "银行", "保险", false},
             {1, 1, "600000.SH", "600000.SH", "银行", "保险", true},
             {1, 1, "600000.SH", "600000.sh", "", "", false},
             {3, 3, "600000.SH", "600000.SH", "银行", "银行", true},
             {3, 3, "600000.SH", "600001.SH", "银行", "银行", false},
             {1, 3, "600000.SH", "600000.SH", "", "", false},
         }) {
        // The cells are reused from row to row. Clear also resets the flags, so they have to be
        // set after it.
        a.Clear();
        b.Clear();
        a.t = c.ta;
        b.t = c.tb;
        a.SetZelmCode(c.codeA);
        b.SetZelmCode(c.codeB);
        a.SetSectorName(c.sectorA);
        b.SetSectorName(c.sectorB);
        EXPECT_EQ(Equal(a, b), c.equal) << c.ta << " " << c.codeB << " " << c.sectorB;
        EXPECT_EQ(NotEqual(a, b), !c.equal);
    }

    ZrPtr<TComponentsLayoutInfo> layout(new TComponentsLayoutInfo);
    EXPECT_EQ(layout->GetCode().t, 0);
    a.t = 1;
    a.SetZelmCode("600000.SH");
    layout->SetCode(a);
    // Changing the source cell after SetCode shows that the layout does not refer back to it.
    a.SetZelmCode("600001.SH");
    EXPECT_EQ(layout->GetCode().GetZelmCode(), "600000.SH");  // copied whole
    layout->SetPage({"group", "page"});
    EXPECT_EQ(layout->GetPage().strPageID, "page");
}

TEST_F(SmallStoresTest, AlertEventsByIdAndIndex) {
    TAlertEventManager events;
    events.AnalysisInfo(dir / "install/etc/HQ/AlertEvent.xml");  // missing: nothing
    EXPECT_EQ(events.GetCount(), 0);

    events.AnalysisInfo(Etc("HQ/AlertEvent.xml", R"(<events>
  <!-- signals -->
  <event id="7" description="Seven" sign="65" direction="1" param="2" format="Volume"/>
  <Event id="07" description="leading zero"/>
  <other id="8" description="not an event"/>
  <event description="no id"/>
  <EVENT id="7" description="Seven again"/>
  <event id="9"/>
</events>)"));
    // The four are 7, "07", the second 7 and 9. Element names match in any case, while the element
    // called "other" and the event without an id are left out.
    EXPECT_EQ(events.GetCount(), 4);
    const TAlertEvent* seven = events.GetEventByID(7);
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(seven->FInfo, "Seven");  // the first of two
    EXPECT_EQ(seven->FSignID, 65);
    EXPECT_EQ(seven->FDirection, 1);
    EXPECT_EQ(seven->FParam, 2);
    EXPECT_EQ(seven->FFormat, "Volume");
    // Ids are compared as text: looking up 7 searches for "7", which "07" is not. Such an event
    // can be reached only by its index.
    EXPECT_EQ(events.GetEventByIndex(1)->FInfoId, "07");  // kept as written, never found as 7
    EXPECT_EQ(events.GetEventByIndex(2)->FInfo, "Seven again");
    // An id that is not there gives empty text rather than an error.
    EXPECT_EQ(events.GetEventInfo(8), "");
    const TAlertEvent* nine = events.GetEventByID(9);
    ASSERT_NE(nine, nullptr);
    EXPECT_EQ(nine->FInfo, "");
    // Event 9 has nothing but its id, so these are the defaults: sign 1, direction 3, param 1 and
    // format "NewPrice".
    EXPECT_EQ(nine->FSignID, 1);
    EXPECT_EQ(nine->FDirection, 3);
    EXPECT_EQ(nine->FParam, 1);
    EXPECT_EQ(nine->FFormat, "NewPrice");
    // With four events the valid indexes are 0 to 3, and one step outside at either end gives
    // null.
    EXPECT_EQ(events.GetEventByIndex(-1), nullptr);
    EXPECT_EQ(events.GetEventByIndex(4), nullptr);

    // A number that is not one stops the reading; the events before it stay.
    TAlertEventManager bad;
    EXPECT_THROW(
        bad.AnalysisInfo(Etc("HQ/Bad.xml", R"(<e><event id="1"/><event id="2" sign="x"/><event id="3"/></e>)")),
        EConvertError);
    // The count is 1 because the event with the bad sign is not added itself, and the one after it
    // is never reached.
    EXPECT_EQ(bad.GetCount(), 1);
}

TEST_F(SmallStoresTest, SectorHistoryNewestFirst) {
    ZrPtr<THQUserHistoryRecord> history(new THQUserHistoryRecord);
    const fs::path file = dir / "user/Config/HistorySectors.dat";
    history->SetConfigFileName(file);
    // A missing file makes Load answer false and leaves the limit at its default of 5.
    EXPECT_FALSE(history->Load());
    EXPECT_EQ(history->SavedCount(), 5);
    // The stale entry shows that the call replaces the contents of the list instead of adding to
    // them.
    SmallStoresV got{"stale"};
    history->GetHistorySector(got);
    EXPECT_TRUE(got.empty());

    for (const char* s : {"银行", "Steel", "能源", "steel"})
        history->AddSector(s);
    history->GetHistorySector(got);
    // Four visits leave three entries: "steel" matches "Steel" without regard to case, and the
    // newest spelling is the one kept.
    EXPECT_EQ(got, (SmallStoresV{"steel", "能源", "银行"}));  // moved to the front, whatever its case

    // Save does not make the folder itself, as the last case of this test shows, so it has to
    // exist first.
    fs::create_directories(file.parent_path());
    EXPECT_TRUE(history->Save());
    const std::string bytes = dir.read("user/Config/HistorySectors.dat");
    const std::u16string wide = platform::text::utf8ToUtf16("UserRecordCount=5\r\nsteel\r\n能源\r\n银行\r\n");
    // The file is UTF-16 with the byte-order mark FF FE. The length is given explicitly, two bytes
    // a unit, because the text holds zero bytes that would end a plain C string early. Reading the
    // units as bytes relies on a little-endian machine.
    EXPECT_EQ(bytes, "\xFF\xFE" + std::string(reinterpret_cast<const char*>(wide.data()), wide.size() * 2));

    // A save that fails half way leaves the saved history whole.
    history->AddSector("有色金属");
    {
        // The first line alone takes 19 units, or 38 bytes, so a limit of 30 stops the write
        // early. The braces end the limit before the files are used again.
        platform::file::test::FileSizeLimit limit(30);
        EXPECT_FALSE(history->Save());
    }
    EXPECT_EQ(dir.read("user/Config/HistorySectors.dat"), bytes);

    ZrPtr<THQUserHistoryRecord> back(new THQUserHistoryRecord);
    back->SetConfigFileName(file);
    // A fresh object sees what is on disk, so the sector added before the failed save is absent
    // here although the first object still holds it.
    EXPECT_TRUE(back->Load());
    back->GetHistorySector(got);
    EXPECT_EQ(got, (SmallStoresV{"steel", "能源", "银行"}));

    // A file longer than its limit loses only its last entry on a visit; a
    // code page 936 file without a byte-order mark reads too.
    struct Case {
        std::string text;
        std::int32_t limit;
        SmallStoresV loaded, afterVisit;
    };
    // In the first row the limit is 2 but four entries load, the empty line included. The visit
    // puts "new" in front and drops only "c", which leaves four, still above the limit. A count
    // that is no number falls back to 5, as "x" does, whereas -1 is taken as written.
    for (const Case& c : std::initializer_list<Case>{
             {"UserRecordCount=2\r\na\r\nb\r\n\r\nc\r\n", 2, {"a", "b", "", "c"}, {"new", "a", "b", ""}},
             {"UserRecordCount=x\r\na\r\n", 5, {"a"}, {"new", "a"}},
             {"Sector One\r\na\r\n", 5, {"a"}, {"new", "a"}},  // the first line is never an entry
             {"UserRecordCount=0\r\n", 0, {}, {"new"}},        // no limit: the newest stays
             {"UserRecordCount=-1\r\nold\r\n", -1, {"old"}, {"new"}},
             {platform::text::utf8ToCp936("UserRecordCount=3\r\n银行\r\n"), 3, {"银行"}, {"new", "银行"}},
             {"", 5, {}, {"new"}},
         }) {
        dir.write("h.dat", c.text);
        ZrPtr<THQUserHistoryRecord> h(new THQUserHistoryRecord);
        h->SetConfigFileName(dir / "h.dat");
        // Even an empty file counts as loaded. Only its absence makes Load answer false.
        EXPECT_TRUE(h->Load());
        EXPECT_EQ(h->SavedCount(), c.limit) << c.text;
        h->GetHistorySector(got);
        EXPECT_EQ(got, c.loaded) << c.text;
        h->AddSector("new");
        h->GetHistorySector(got);
        EXPECT_EQ(got, c.afterVisit) << c.text;
    }

    // No file name, or a folder that is gone: nothing is written.
    ZrPtr<THQUserHistoryRecord> unnamed(new THQUserHistoryRecord);
    // The file name is the one thing missing here: Save answers false instead of throwing.
    EXPECT_FALSE(unnamed->Save());
    history->SetConfigFileName(dir / "gone/HistorySectors.dat");
    EXPECT_FALSE(history->Save());
    EXPECT_FALSE(fs::exists(dir / "gone"));
}

// The stores and observers live on the main thread: a call from another is
// reported in every build.
TEST(SmallStoresThreads, CallsOffTheOwningThreadAreReported) {
    testkit::AffinityProbe probe;  // first, so it sees the objects go as well
    TZrHKBrokerList brokers(fs::temp_directory_path() / "no-such-install");
    // The object is built on this thread and called on another. The broker list is empty, so what
    // the lookup would find plays no part, only the report does.
    EXPECT_TRUE(probe.caughtOffThread([&] { brokers.GetBrokerByCode("1"); }));
    TAlertEventManager events;
    EXPECT_TRUE(probe.caughtOffThread([&] { events.GetEventByID(1); }));
    // No message box is needed, since nothing is loaded that could show one.
    TZrContentLoader loader(nullptr);
    EXPECT_TRUE(probe.caughtOffThread([&] { loader.GetTableNode("A"); }));
    ZrPtr<TZrHQQuoteOBServer> list = zrMake<TZrHQQuoteOBServer>();
    EXPECT_TRUE(probe.caughtOffThread([&] { list->RankingTimerTick(); }));
    ZrPtr<TZrHQSecObServer> one = zrMake<TZrHQSecObServer>();
    EXPECT_TRUE(probe.caughtOffThread([&] { one->SetSecurityID("600000.SH"); }));
}

}  // namespace
}  // namespace quotedata::test
