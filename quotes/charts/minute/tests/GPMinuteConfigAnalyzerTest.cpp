// The minute scale configuration: reading the file's groups and marks, the
// look-ups by type name, the lists generated from a session (a night session
// included) and the one analyzer held by the shared cache.

#include "quotes/charts/minute/GPMinuteConfigAnalyzer.h"

#include "outside/cache/ZrCache.h"
#include "outside/tools/Tools.h"
#include "testkit/TempDir.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <string>
#include <vector>

namespace quotes::charts {
namespace {

// A date-time at hh:mm of some day.
TDateTime At(int h, int m) { return 46000 + (h * 60 + m) / 1440.0; }

struct Mark {
    std::string name;
    int span;
    MinuteScaleType type;
    friend bool operator==(const Mark&, const Mark&) = default;
};

std::vector<Mark> Marks(const TScaleInfoList& list) {
    std::vector<Mark> out;
    for (const TGPMinuteScaleInfo& m : list) {
        EXPECT_EQ(m.Name, m.Value);
        out.push_back({m.Name, m.Span, m.ScaleType});
    }
    return out;
}

constexpr auto S = MinuteScaleType::StartScale;
constexpr auto N = MinuteScaleType::NormalScale;
constexpr auto E = MinuteScaleType::EndScale;

TEST(MinuteConfigGenerate, SessionsGiveHalfHourMarksAndTheirSlotCount) {
    struct Case {
        int h1, m1, h2, m2;
        std::vector<Mark> marks;
        int count;
    };
    const Case cases[] = {
        {9,
         15,
         11,
         20,
         {{"09:15", 15, S}, {"09:30", 30, N}, {"10:00", 30, N}, {"10:30", 30, N}, {"11:00", 20, N}, {"11:20", 0, E}},
         125},
        {9, 30, 11, 30, {{"09:30", 30, S}, {"10:00", 30, N}, {"10:30", 30, N}, {"11:00", 30, N}, {"11:30", 0, E}}, 120},
        {21,
         0,
         23,
         45,
         {{"21:00", 30, S},
          {"21:30", 30, N},
          {"22:00", 30, N},
          {"22:30", 30, N},
          {"23:00", 30, N},
          {"23:30", 15, N},
          {"23:45", 0, E}},
         165},
        // A session inside one half hour: its start and its end.
        {9, 15, 9, 20, {{"09:15", 5, S}, {"09:20", 0, E}}, 5},
    };
    for (const Case& c : cases) {
        TGPMinuteConfigAnalyzer a;
        std::int32_t count = -1;
        const TScaleInfoList* list =
            a.GenerateScaleConfig("X" + std::to_string(c.h1 * 100 + c.m1), count, At(c.h1, c.m1), At(c.h2, c.m2));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(Marks(*list), c.marks) << c.h1 << ":" << c.m1;
        EXPECT_EQ(count, c.count);
        EXPECT_EQ((*list)[0].Id, 1);
        EXPECT_EQ(list->back().Id, static_cast<int>(list->size()));
    }
}

TEST(MinuteConfigGenerate, ANightSessionPastMidnightEndsOnTheNextDay) {
    // 21:00 to 02:30 once counted its end on the start's day: a negative
    // number of marks.
    TGPMinuteConfigAnalyzer a;
    std::int32_t count = 0;
    const TScaleInfoList* list = a.GenerateScaleConfig("RB2505.SHF", count, At(21, 0), At(2, 30));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(count, 330);
    ASSERT_EQ(list->size(), 12u);
    EXPECT_EQ(list->front().Name, "21:00");
    EXPECT_EQ(list->front().Span, 30);
    EXPECT_EQ((*list)[6].Name, "00:00");
    EXPECT_EQ((*list)[10].Name, "02:00");
    EXPECT_EQ((*list)[10].Span, 30);
    EXPECT_EQ(list->back().Name, "02:30");
    EXPECT_EQ(list->back().ScaleType, E);
}

TEST(MinuteConfigGenerate, OneListPerCodeWhateverItsCase) {
    TGPMinuteConfigAnalyzer a;
    std::int32_t c1 = 0, c2 = 0;
    const TScaleInfoList* first = a.GenerateScaleConfig("hk.00700", c1, At(9, 30), At(12, 0));
    // The code's list is kept: other times do not replace it.
    const TScaleInfoList* again = a.GenerateScaleConfig("HK.00700", c2, At(13, 0), At(16, 0));
    EXPECT_EQ(first, again);
    EXPECT_EQ(c1, 150);
    EXPECT_EQ(c2, 150);
}

constexpr const char* kConfig = R"(<?xml version="1.0"?>
<root>
  <!-- a comment at the top -->
  <other><G name="ZZ"><M span="7"/></G></other>
  <ScaleConfig >
    <G name="A, B" precision="">
      <!-- a comment between marks -->
      <M ID="1" Name="09:30" VALUE="09:30" Span="60" Type="StartScale"/>
      <M id="2" name="10:30" value="10:30" span="x" type="Sideways"/>
      <M id="z" name="11:30" value="11:30" span="0" type="endscale"/>
    </G>
    <G name="C" precision="1" clock="night"><M span="5" type="MiddleScale"/></G>
  </ScaleConfig>
  <SCALECONFIG>
    <G name="C,D" precision="abc"><M span="9" type="BoldScale"/></G>
  </SCALECONFIG>
</root>)";

TEST(MinuteConfigFile, GroupsAreFoundByTheirNamesAsTheyStand) {
    TGPMinuteConfigAnalyzer a;
    a.LoadFromText(kConfig);
    std::int32_t count = -1;
    const TScaleInfoList* ab = a.GetScaleConfig("a", count);
    ASSERT_NE(ab, nullptr);
    EXPECT_EQ(count, 60);
    ASSERT_EQ(ab->size(), 3u);
    EXPECT_EQ((*ab)[0].Id, 1);
    EXPECT_EQ((*ab)[0].ScaleType, S);
    // A span or id that is no integer reads 0; an unknown type is kept but
    // drawn by nobody.
    EXPECT_EQ((*ab)[1].Span, 0);
    EXPECT_EQ((*ab)[1].ScaleType, MinuteScaleType::Unknown);
    EXPECT_EQ((*ab)[2].Id, 0);
    EXPECT_EQ((*ab)[2].ScaleType, E);

    // "A, B" lists "A" and " B", not "B".
    EXPECT_EQ(a.GetScaleConfig(" b", count), ab);
    EXPECT_EQ(a.GetScaleConfig("B", count), nullptr);
    EXPECT_EQ(count, 0);
    // An empty precision gives 100, like one that is no number.
    EXPECT_EQ(a.GetScalePrecision("A"), 100);
    EXPECT_EQ(a.GetScalePrecision("D"), 100);
    // Outside a SCALECONFIG nothing is read.
    EXPECT_EQ(a.GetScaleConfig("ZZ", count), nullptr);

    // A name listed again takes the later group, in both tables.
    const TScaleInfoList* c = a.GetScaleConfig("c", count);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->front().ScaleType, MinuteScaleType::BoldScale);
    EXPECT_EQ(count, 9);
    EXPECT_EQ(a.GetScalePrecision("C"), 100);
}

TEST(MinuteConfigFile, AMissingOrBrokenFileLeavesTheAnalyzerEmpty) {
    testkit::TempDir dir;
    std::int32_t count = -1;
    TGPMinuteConfigAnalyzer missing(dir / "HQ/MinuteConfig.xml");
    EXPECT_TRUE(missing.IsEmpty());
    EXPECT_EQ(missing.GetScaleConfig("A.SH", count), nullptr);
    TGPMinuteConfigAnalyzer broken(dir.write("HQ/MinuteConfig.xml", "<root><SCALECONFIG><G name=\"A.SH\">"));
    EXPECT_TRUE(broken.IsEmpty());
    EXPECT_EQ(broken.GetScaleConfig("A.SH", count), nullptr);
}

TEST(MinuteConfigFile, TheShippedFileHasDayAndNightSessions) {
    const char* src = std::getenv("TARSK_SOURCE_DIR");
    ASSERT_NE(src, nullptr);
    TGPMinuteConfigAnalyzer a(std::filesystem::path(src) / "etc/HQ/MinuteConfig.xml");
    std::int32_t count = 0;
    ASSERT_NE(a.GetScaleConfig("A.SH", count), nullptr);
    EXPECT_EQ(count, 240);  // 241 points
    EXPECT_EQ(a.GetScalePrecision("a.sz"), 100);
    ASSERT_NE(a.GetScaleConfig("F.SHF", count), nullptr);
    EXPECT_EQ(count, 555);
    EXPECT_EQ(a.GetScalePrecision("F.SHF"), 1);
    ASSERT_NE(a.GetScaleConfig("FX.FX", count), nullptr);
    EXPECT_EQ(count, 870);  // 09:00-23:30, 871 points
    EXPECT_EQ(a.GetScalePrecision("FX.FX"), 10000);
    // Every quote type of the shipped stock-type map has its marks: an
    // intraday chart of a type without them shows nothing but a warning.
    pugi::xml_document types;
    ASSERT_TRUE(types.load_file((std::filesystem::path(src) / "etc/HQ/StockTypeMap.xml").c_str()));
    for (const pugi::xpath_node& t : types.select_nodes("//StockTypeMap/type"))
        EXPECT_NE(a.GetScaleConfig(t.node().text().get(), count), nullptr) << t.node().text().get();
}

TEST(MinuteConfigCache, TheCacheHoldsTheOneAnalyzerReadFromEtc) {
    testkit::TempDir dir;
    dir.write("install/etc/HQ/minuteconfig.xml",
              R"(<r><SCALECONFIG><G name="A.SH"><M span="240" type="StartScale"/></G></SCALECONFIG></r>)");
    const tools::Paths before = tools::CurrentPaths();
    tools::Configure({dir / "install", dir / "user"});
    ZrPtr<cachelib::TZrCache> cache(new cachelib::TZrCache);
    ZrPtr<TGPMinuteConfigAnalyzer> a = TGPMinuteConfigAnalyzer::InitInstance(cache.get());
    ZrPtr<TGPMinuteConfigAnalyzer> b = TGPMinuteConfigAnalyzer::InitInstance(cache.get());
    tools::Configure(before);
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    std::int32_t count = 0;
    // Found under etc ignoring the letter case of the file name.
    EXPECT_NE(a->GetScaleConfig("A.SH", count), nullptr);
    EXPECT_EQ(count, 240);
    cache->Clear();
}

}  // namespace
}  // namespace quotes::charts
