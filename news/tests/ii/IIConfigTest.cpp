/*
 * Reads small XML texts into the display settings and the topic tree and checks what becomes of
 * defaults, unknown references and unreadable values. Subjects, bars and sheets name their columns
 * by id, and one that names a missing column is left out whole while its neighbours stay. In the
 * tree a topic takes from its parent what it does not state itself. For both managers a missing
 * file gives an empty object, not an error.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "news/ii/uZrIIConfig.h"
#include "news/ii/uZrIITopic.h"
#include "testkit/TempDir.h"

namespace news::ii {
namespace {

// Columns 1 and 2 exist; subject "bad" names column 9, which does not.
constexpr const char* kDisplays = R"(<?xml version="1.0" encoding="UTF-8"?>
<config>
  <fields>
    <f id="1" name="title" displayname="标题" width="200" wtype="pixel" cid="2007" align="left"/>
    <f id="2" name="date" displayname="时间" width="x" drawt="date" cid="2008" align="center"/>
  </fields>
  <subjects>
    <s type="NEWS" fields="1,2" refreshT="0.5" server="livenews" count="20" qd="1" barVisible="False">
      <bars>
        <b name="Flash" displayName="快讯" type="sheet" ds="detailsrv">
          <sheets>
            <h name="A" fields="1" ds="ignored"/>
            <h name="B" fields="2"/>
            <h name="C" fields="9"/>
          </sheets>
          <combobox name="area" items="a,b" default="1"/>
        </b>
        <b name="" fields="1"/>
        <b name="Plain" fields="1,2" server="srv" dtype="top" rbt="NONE" dbl="news"/>
      </bars>
    </s>
    <s type="bad" fields="1,9" default="1"/>
    <s type="Report" fields="2" default="1" barVisible="false"><bars><b name="x"/></bars></s>
  </subjects>
  <columnids>
    <i name="2003" value="section"/>
    <i name="2007" value="title" EXPO="0"/>
    <i name="2005" value="keyword" EXPO="1"/>
  </columnids>
  <commands><c command="NEWSBETA" id="8520" cn="资讯" display="1"/></commands>
  <favorite type="fav" role="r" cn="收藏" cmd="NEWSFAV" fid="7"/>
  <advsearch><a id="3" name="公告"/></advsearch>
</config>)";

TEST(IIConfig, ReadsSubjectsBarsSheetsAndIndicators) {
    TZrIIConfigManager c;
    c.LoadFromText(kDisplays);
    ASSERT_EQ(c.ColumnInfos.size(), 2u);
    EXPECT_EQ(c.ColumnInfos[0].second->FWidthType, wtPixel);
    EXPECT_EQ(c.ColumnInfos[1].second->FWidth, 30);  // not a number
    EXPECT_EQ(c.ColumnInfos[1].second->FDrawType, gdDate);
    EXPECT_EQ(c.ColumnInfos[1].second->FAlign, taCenter);

    // The subject naming an unknown column is left out; the others stay.
    ASSERT_EQ(c.Subjects.size(), 2u);
    EXPECT_EQ(c.GetSubject("bad"), nullptr);
    // Subjects are found whatever the case: "NEWS" in the text answers to "news", and "Report" to
    // "REPORT" below.
    const TZrIISubjectInfo* news = c.GetSubject("news");
    ASSERT_NE(news, nullptr);
    // The text has "False" with a capital, and the comparison is exact, so the bars stay visible.
    EXPECT_TRUE(news->BarVisible);  // only "false" hides the bars
    // The text gives minutes: 0.5 * 60000 = 30000 ms.
    EXPECT_EQ(news->RefreshTime, 30000);
    EXPECT_EQ(news->PageCount, 20);
    EXPECT_TRUE(news->QueryDetail);
    ASSERT_EQ(news->ColumnLst.size(), 2u);
    EXPECT_EQ(news->ColumnLst[1].second->FName, "date");

    // The bar without a name is left out; names are lower-cased.
    ASSERT_EQ(news->BarList.size(), 2u);
    const TZrIISubjectBar& flash = *news->BarList[0].second;
    EXPECT_EQ(news->BarList[0].first, "flash");
    EXPECT_EQ(flash.BarType, btSheet);
    ASSERT_EQ(flash.SheetLst.size(), 2u);  // sheet C names column 9
    // The sheets take the bar's server; sheet A's own ds attribute does not count.
    for (const auto& sheet : flash.SheetLst)
        EXPECT_EQ(sheet->DetailServer, "detailsrv");
    EXPECT_EQ(flash.SheetLst[0]->Name, "a");
    ASSERT_EQ(flash.ComponentLst.size(), 1u);
    EXPECT_EQ(flash.ComponentLst[0].FDefault, 1);
    const TZrIISubjectBar& plain = *news->BarList[1].second;
    EXPECT_EQ(plain.DownloadType, dltTop);
    EXPECT_EQ(plain.RightBType, rbtNone);
    EXPECT_EQ(plain.DblClickType, dctNews);
    // A bar without a count gets 10 and not its subject's 20.
    EXPECT_EQ(plain.PageCount, 10);

    const TZrIISubjectInfo* report = c.GetSubject("REPORT");
    ASSERT_NE(report, nullptr);
    EXPECT_FALSE(report->BarVisible);
    EXPECT_TRUE(report->BarList.empty());
    // No refreshT in the text gives the default of five minutes.
    EXPECT_EQ(report->RefreshTime, 300000);
    // The subject "bad" is marked as default too and comes earlier, but it was left out, so the
    // mark on Report decides.
    EXPECT_EQ(c.GetDefaultSubject(), report);
    // An empty name finds nothing; it does not fall back to the default subject.
    EXPECT_EQ(c.GetSubject(""), nullptr);

    ASSERT_EQ(c.IndicatorIDs.size(), 3u);
    EXPECT_TRUE(c.IndicatorIDs[0].FIsEXPO);  // no EXPO: push-enabled
    EXPECT_FALSE(c.IndicatorIDs[1].FIsEXPO);
    EXPECT_EQ(c.GetIndicatorName(2005), "keyword");
    // An unknown indicator gives an empty name.
    EXPECT_EQ(c.GetIndicatorName(2999), "");
    ASSERT_EQ(c.CommandList.size(), 1u);
    EXPECT_TRUE(c.CommandList[0].FDisplay);
    EXPECT_EQ(c.FavoriteInfo.FCommand, "NEWSFAV");
    // The text has no subscribe element, so its command stays empty.
    EXPECT_EQ(c.SubscribeInfo.FCommand, "");
    ASSERT_NE(c.AdvSearchInfo.GetInfo("公告"), nullptr);
    EXPECT_EQ(c.AdvSearchInfo.GetInfo("公告")->FID, 3);
    EXPECT_EQ(c.GetNewsType("x"), nullptr);
}

// Minutes become milliseconds: 2 gives 120000 and 0.01 gives 600. Empty or unreadable text gives
// five minutes, and so does 1e9, whose 6e13 ms would not fit a 32-bit int.
TEST(IIConfig, RefreshTimes) {
    const struct {
        const char* text;
        int ms;
    } cases[] = {{"0.5", 30000}, {"", 300000}, {"2", 120000}, {"abc", 300000}, {"0.01", 600}, {"1e9", 300000}};
    for (const auto& c : cases)
        EXPECT_EQ(IIRefreshTimeMs(c.text), c.ms) << c.text;
}

TEST(IIConfig, MissingOrBrokenFileGivesEmptySettings) {
    testkit::TempDir dir;
    // The object is there even without the file, so a caller can use it without a null check.
    auto c = TZrIIConfigManager::LoadFromFile(dir.path() / "FinanceDisplays.xml");
    EXPECT_TRUE(c->Subjects.empty());
    EXPECT_EQ(c->GetDefaultSubject(), nullptr);
    TZrIIConfigManager broken;
    // Text cut off inside an attribute does not raise; no column is taken from it.
    broken.LoadFromText("<config><fields><f id=");
    EXPECT_TRUE(broken.ColumnInfos.empty());
}

// The id SH1 is there twice, below SH and at the top level, to show which one a search meets. DEEP
// lies four levels down and states neither type nor index name.
constexpr const char* kTree = R"(<tree>
  <m id="SH" name="沪市" indexname="idx" type="market" v2005="a" v2001="b" v2030="c" ver="3">
    <c id="SH1" name="A股">
      <d id="SH11" name="主板" type="board">
        <e id="DEEP" name="深处"/>
      </d>
    </c>
  </m>
  <m id="SZ" name="深市" ver="x"/>
  <m id="SH1" name="重复"/>
</tree>)";

TEST(IITopic, TreeInheritsAndFinds) {
    TZrIITopicManager m;
    m.LoadFromText(kTree);
    ASSERT_EQ(m.TopicLst.size(), 3u);
    // The default topic is the first one at the top level.
    TZrIITopic* sh = m.GetDefaultTopic();
    ASSERT_NE(sh, nullptr);
    EXPECT_EQ(sh->Version, 3);
    // Of the three v attributes two are kept, v2030 is not, and they come out by number although
    // v2005 is written first.
    ASSERT_EQ(sh->ParamList.size(), 2u);
    EXPECT_EQ(sh->ParamList[0].FID, 2001);
    EXPECT_EQ(sh->ParamList[0].FValue, "b");
    EXPECT_EQ(sh->ParamList[1].FID, 2005);
    EXPECT_EQ(sh->ParamList[1].FValue, "a");

    TZrIITopic* sh1 = sh->TopicAt(0);
    ASSERT_NE(sh1, nullptr);
    EXPECT_EQ(sh1->Parent, sh);
    // SH1 states neither index name nor type, so both come from SH.
    EXPECT_EQ(sh1->IndexName, "idx");
    EXPECT_EQ(sh1->TType, "market");
    // An index equal to the count gives null, so it is not read past the end.
    EXPECT_EQ(sh->TopicAt(sh->Count()), nullptr);

    TZrIITopic* deep = m.FindTopicByID("DEEP");
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(deep->Name, "深处");
    EXPECT_EQ(deep->TType, "board");         // the nearest parent's type
    EXPECT_EQ(m.FindTopicByID("SH1"), sh1);  // depth first: the one met first
    EXPECT_EQ(m.FindTopicByID("none"), nullptr);

    // An empty type is matched like any other: SZ has no type and no parent to take one from. Its
    // version "x" is not a number and becomes 0.
    TZrIITopic* sz = m.FindTopicByType("");
    ASSERT_NE(sz, nullptr);
    EXPECT_EQ(sz->ID, "SZ");
    EXPECT_EQ(sz->IndexName, "");
    EXPECT_EQ(sz->Version, 0);
    EXPECT_EQ(m.FindTopicByType("board"), nullptr);  // top level only
}

TEST(IITopic, MissingFileGivesEmptyTree) {
    testkit::TempDir dir;
    auto m = TZrIITopicManager::LoadFromFile(dir.path() / "FinanceTree.xml");
    EXPECT_EQ(m->GetDefaultTopic(), nullptr);
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // load below.
    std::ofstream(dir.path() / "FinanceTree.xml") << kTree;
    m = TZrIITopicManager::LoadFromFile(dir.path() / "FinanceTree.xml");
    EXPECT_NE(m->FindTopicByID("DEEP"), nullptr);
}

}  // namespace
}  // namespace news::ii
