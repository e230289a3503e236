/*
 * Runs the moving-average settings manager against real XML files in a temporary folder, with an
 * installation file under etc/HQ and a user file under user/Config. Each test writes the files it
 * needs, hands the manager its log procedure and paths through setUp, and then calls LoadParamSet.
 * Results are checked through the accessors and, where the written form matters, by parsing the
 * user file with pugixml or by loading it into a second manager. Log lines are collected, so a
 * silent load can be told from one that reported a problem.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <pugixml.hpp>

#include "platform/text/Text.h"
#include "quotedata/indicators/uMACfgMgr.h"
#include "testkit/TempDir.h"

namespace indicators {
namespace {

namespace fs = std::filesystem;

// The groups cover different reading rules: short, hidden and incomplete items in the first, a
// comment among the items in the second, and more than eight items in the third. Mixed case in
// "TRUE", "WEEK" and "expma" is deliberate test data. Several tests below depend on these exact
// values and on the order of the groups.
const char* const kSystem = R"(<?xml version="1.0" encoding="UTF-8"?>
<configuration>
  <defaultParams>
    <param title="常用" period="day" matype="pma">
      <item value="5" visible="true"/><item value="10" visible="TRUE"/><item value="20" visible="false"/>
      <item value="60"/>
    </param>
    <param title="EXP" period="WEEK" matype="expma">
      <!-- a comment takes one of the eight places -->
      <item value="1" visible="true"/><item value="2" visible="true"/><item value="3" visible="true"/>
      <item value="4" visible="true"/><item value="5" visible="true"/><item value="6" visible="true"/>
      <item value="7" visible="true"/><item value="8" visible="true"/>
    </param>
    <param title="Ten" period="month" matype="LMA">
      <item value="1" visible="true"/><item value="2" visible="true"/><item value="3" visible="true"/>
      <item value="4" visible="true"/><item value="5" visible="true"/><item value="6" visible="true"/>
      <item value="7" visible="true"/><item value="8" visible="true"/><item value="9" visible="true"/>
      <item value="10" visible="true"/>
    </param>
  </defaultParams>
  <defaultVolParams>
    <item value="5" visible="true"/><item value="10" visible="true"/><item value="0" visible="false"/>
  </defaultVolParams>
</configuration>
)";

// GoogleTest builds a new fixture for every test, so the manager's state and the collected log
// lines do not carry over from one test to the next.
struct MAConfig : ::testing::Test {
    testkit::TempDir dir{"macfg"};
    TMACfgMgr mgr;
    std::vector<std::string> logged;

    fs::path sys() const { return dir / "etc/HQ/MAParam.xml"; }
    fs::path user() const { return dir / "user/Config/MAParam.xml"; }

    // This is not GoogleTest's SetUp, whose name differs in case, so it does not run by itself.
    // Tests call it after writing a user file, or pass other installation text; a null pointer
    // means that no installation file is written.
    void setUp(const char* systemText = kSystem) {
        if (systemText)
            dir.write("etc/HQ/MAParam.xml", systemText);
        // The log procedure is set before the paths, so a message from any later call is
        // collected.
        mgr.SetLogProc([this](const std::string& s) { logged.push_back(s); });
        mgr.SetUserPath(dir / "user/Config");
        mgr.SetUserFileName("MAParam.xml");
        mgr.SetFileDef(sys());
    }
};

// With no user file, the load must copy the installation's groups into the user's set and write
// them out at once. The first half checks the memory, the second half the file.
TEST_F(MAConfig, SystemGroupsWithoutAUserFileAreCopiedAndSaved) {
    setUp();
    EXPECT_TRUE(fs::is_directory(dir / "user/Config"));  // made by SetUserPath
    mgr.LoadParamSet();
    ASSERT_EQ(mgr.ParamTotal(), 3);

    TMACfgParam g;
    ASSERT_TRUE(mgr.GetParam(0, g));
    EXPECT_EQ(g.Title, "常用");
    EXPECT_EQ(g.Period, 1120u);
    EXPECT_EQ(g.MAType, 1130u);
    EXPECT_EQ(g.Data[0], (TMAParamItem{5, true}));
    EXPECT_EQ(g.Data[1], (TMAParamItem{10, true}));  // "TRUE" counts
    EXPECT_EQ(g.Data[2], (TMAParamItem{0, false}));  // hidden: value 0
    EXPECT_EQ(g.Data[3], (TMAParamItem{0, false}));  // no visible attribute
    EXPECT_EQ(g.Data[4], (TMAParamItem{0, false}));  // not given

    ASSERT_TRUE(mgr.GetParam(1, g));
    EXPECT_EQ(g.Period, 1121u);
    EXPECT_EQ(g.MAType, 1131u);
    EXPECT_EQ(g.Data[6], (TMAParamItem{7, true}));  // the comment used a place
    // The comment and items 1 to 7 use up the eight places, so item 8 is not read and the last
    // entry keeps its reset value. pugixml drops comments by default, so this also depends on the
    // loader keeping them.
    EXPECT_EQ(g.Data[7], (TMAParamItem{0, false}));

    ASSERT_TRUE(mgr.GetParam(2, g));
    EXPECT_EQ(g.MAType, 1133u);
    EXPECT_EQ(g.Data[7], (TMAParamItem{8, true}));  // ten items keep eight

    TMAParamItem v;
    ASSERT_TRUE(mgr.GetVolItem(1, v));
    EXPECT_EQ(v, (TMAParamItem{10, true}));

    // The user file, read independently.
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(user().c_str()));
    const auto root = doc.child("configuration");
    int i = 0;
    for (auto p : root.child("userParams").children("param")) {
        ++i;
        // The number in the name starts at 1: i is raised before the check, so the first group is
        // "第1组均线".
        EXPECT_EQ(std::string(p.attribute("fullname").value()), "第" + std::to_string(i) + "组均线");
        // The first group was given only four items, but saving writes the whole array, so unused
        // entries appear as hidden items with value 0.
        EXPECT_EQ(std::distance(p.children("item").begin(), p.children("item").end()), 8);
    }
    EXPECT_EQ(i, 3);
    const auto first = root.child("userParams").child("param");
    EXPECT_STREQ(first.attribute("title").value(), "常用");
    EXPECT_STREQ(first.attribute("matype").value(), "PMA");
    // The average type is written as its code name, the period as its Chinese display name; only
    // the first of these can be read back.
    EXPECT_STREQ(first.attribute("period").value(), "日线");
    EXPECT_STREQ(first.first_attribute().name(), "fullname");
    EXPECT_STREQ(first.child("item").attribute("title").value(), "天数1");
    EXPECT_STREQ(first.child("item").attribute("visible").value(), "true");
    // Volume items are numbered from 0, while the items of a group are numbered from 1.
    EXPECT_STREQ(root.child("userVolParams").child("item").attribute("title").value(), "天数0");
    EXPECT_STREQ(root.child("userParamsValue").child("item").attribute("value").value(), "0");
    EXPECT_TRUE(logged.empty());
}

TEST_F(MAConfig, UserFileDecidesAndAHiddenVolumeValueIsRewritten) {
    dir.write("user/Config/MAParam.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<configuration>
  <userParams><param title="Mine" period="month" matype="hma"><item value="7" visible="true"/></param></userParams>
  <userVolParams><item value="3" visible="true"/><item value="10" visible="false"/></userVolParams>
  <userParamsValue><item value="2"/></userParamsValue>
</configuration>)");
    setUp();
    mgr.LoadParamSet();
    ASSERT_EQ(mgr.ParamTotal(), 1);
    TMACfgParam g;
    ASSERT_TRUE(mgr.GetParam(0, g));
    EXPECT_EQ(g.Title, "Mine");
    EXPECT_EQ(g.MAType, 1132u);
    // The selected index is kept as read: 2 is accepted although the user file holds one group.
    EXPECT_EQ(mgr.UserPeramValue(), 2);
    TMAParamItem v;
    ASSERT_TRUE(mgr.GetVolItem(1, v));
    EXPECT_EQ(v, (TMAParamItem{0, false}));
    // The installation's groups are loaded even when the user file decides, so they stay available
    // as defaults beside the user's own.
    ASSERT_TRUE(mgr.GetDefaultParam(2, g));
    EXPECT_EQ(g.Title, "Ten");
    ASSERT_TRUE(mgr.GetDefaultVolItem(0, v));
    EXPECT_EQ(v, (TMAParamItem{5, true}));

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(user().c_str()));
    // The second volume item was hidden with value 10. Clearing it in memory makes the load save
    // the file, so the file now holds 0 as well.
    const auto vol = doc.child("configuration").child("userVolParams").child("item").next_sibling("item");
    EXPECT_STREQ(vol.attribute("value").value(), "0");
    // The period name written is not read back as a period: month becomes day.
    TMACfgMgr again;
    again.SetUserPath(dir / "user/Config");
    again.SetUserFileName("MAParam.xml");
    again.SetFileDef(sys());
    again.LoadParamSet();
    ASSERT_TRUE(again.GetParam(0, g));
    EXPECT_EQ(g.Period, 1120u);
    // "HMA" is written and recognised again, so the average type survives the rewrite.
    EXPECT_EQ(g.MAType, 1132u);
    EXPECT_EQ(again.UserPeramValue(), 2);
}

TEST_F(MAConfig, ABadSelectedIndexReadsAsZero) {
    dir.write("user/Config/MAParam.xml",
              "<configuration><userParams/><userParamsValue><item value=\"x2\"/></userParamsValue></configuration>");
    setUp();
    // A value other than the initial 0 is set first, so the 0 below must come from the load.
    mgr.SetUserPeramValue(5);
    mgr.LoadParamSet();
    EXPECT_EQ(mgr.UserPeramValue(), 0);
    // An empty userParams in a readable file means no groups; the three of the installation are
    // not filled in.
    EXPECT_EQ(mgr.ParamTotal(), 0);
}

TEST_F(MAConfig, ABrokenInstallationFileIsLoggedAndLeftInPlace) {
    setUp("<configuration><defaultParams>");
    mgr.LoadParamSet();
    EXPECT_EQ(mgr.ParamTotal(), 0);
    EXPECT_TRUE(fs::exists(sys()));
    // The load stops at the broken installation file, before it reaches the user file, so nothing
    // is created there.
    EXPECT_FALSE(fs::exists(user()));
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("installation file not used"), std::string::npos);
}

TEST_F(MAConfig, ABrokenUserFileIsKeptAsACopyAndRebuilt) {
    const std::string broken = "<configuration><userParams><param";
    dir.write("user/Config/MAParam.xml", broken);
    setUp();
    mgr.LoadParamSet();
    EXPECT_EQ(mgr.ParamTotal(), 3);
    // The copy must hold the broken text unchanged, because the rebuild replaces the original.
    EXPECT_EQ(dir.read("user/Config/MAParam.xml.bak"), broken);
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_file(user().c_str()));
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("MAParam.xml.bak"), std::string::npos);
}

TEST_F(MAConfig, MissingInstallationFileLeavesTheManagerEmpty) {
    setUp(nullptr);
    mgr.LoadParamSet();
    EXPECT_EQ(mgr.ParamTotal(), 0);
    TMACfgParam g;
    // The marker shows that a failed GetParam leaves the caller's object untouched.
    g.Title = "kept";
    EXPECT_FALSE(mgr.GetParam(0, g));
    EXPECT_EQ(g.Title, "kept");
    EXPECT_FALSE(fs::exists(user()));
}

TEST_F(MAConfig, InstallationNamesIgnoreCaseAndGbDocumentsAreTranscoded) {
    // The title is converted to code page 936, which extends GB2312, so its bytes agree with the
    // declared encoding. The manager must hand it back as UTF-8.
    const std::string gb =
        "<?xml version=\"1.0\" encoding=\"GB2312\"?><configuration><defaultParams>"
        "<param title=\"" +
        platform::text::utf8ToCp936("日均线") +
        "\"><item value=\"5\" visible=\"true\"/></param></defaultParams></configuration>";
    // sys() asks for MAParam.xml, so on a case-sensitive file system the file is found only by a
    // search that ignores case.
    dir.write("etc/HQ/MAPARAM.XML", gb);
    setUp(nullptr);
    mgr.LoadParamSet();
    ASSERT_EQ(mgr.ParamTotal(), 1);
    TMACfgParam g;
    ASSERT_TRUE(mgr.GetParam(0, g));
    EXPECT_EQ(g.Title, "日均线");
}

TEST_F(MAConfig, AccessorsAndNames) {
    setUp();
    mgr.LoadParamSet();
    TMACfgParam g;
    ASSERT_TRUE(mgr.GetParam(0, g));
    // g is a copy, so the change reaches the manager only through SetParam. Index 3 is refused
    // because the three groups use 0 to 2.
    g.Data[0] = {9, true};
    EXPECT_TRUE(mgr.SetParam(0, g));
    EXPECT_FALSE(mgr.SetParam(3, g));
    mgr.SetVolItem(4, {30, true});
    mgr.SetVolItem(5, {1, true});  // ignored
    EXPECT_EQ(mgr.VMA()[4], (TMAParamItem{30, true}));
    // The setters change memory only; without this save the second manager would read the values
    // written by the first load.
    EXPECT_TRUE(mgr.SaveParamSet());
    TMACfgMgr again;
    again.SetUserPath(dir / "user/Config");
    again.SetUserFileName("MAParam.xml");
    again.SetFileDef(sys());
    again.LoadParamSet();
    TMACfgParam back;
    ASSERT_TRUE(again.GetParam(0, back));
    EXPECT_EQ(back.Data[0], (TMAParamItem{9, true}));
    EXPECT_EQ(again.VMA()[4], (TMAParamItem{30, true}));

    EXPECT_EQ(TMACfgMgr::GetMAType("expma"), 1131u);
    // Unknown names and codes do not fail but fall back to a default: 1130 or "PMA" for the
    // average type, 1120 for the period.
    EXPECT_EQ(TMACfgMgr::GetMAType("SMA"), 1130u);
    EXPECT_EQ(TMACfgMgr::GetMATypeString(1133), "LMA");
    EXPECT_EQ(TMACfgMgr::GetMATypeString(7), "PMA");
    EXPECT_EQ(TMACfgMgr::GetKLinePeriod("week"), 1121u);
    EXPECT_EQ(TMACfgMgr::GetKLinePeriod("year"), 1120u);
    EXPECT_EQ(TMACfgMgr::GetKLinePeriodName(1121), "周线");
    EXPECT_EQ(TMACfgMgr::GetKLinePeriod(TMACfgMgr::GetKLinePeriodName(1121)), 1120u);
}

}  // namespace
}  // namespace indicators
