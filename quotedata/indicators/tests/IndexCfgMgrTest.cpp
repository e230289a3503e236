#include <gtest/gtest.h>

#include <filesystem>
#include <pugixml.hpp>

#include "quotedata/indicators/IndicaNameTables.h"
#include "quotedata/indicators/UIndexCfgMgr.h"
#include "testkit/TempDir.h"

namespace indicators {
namespace {

namespace fs = std::filesystem;

const char* const kDefaults = R"(<?xml version="1.0" encoding="UTF-8"?>
<configuration>
  <defaultParams>
    <param id="12">
      <items><item title="N" value="9"/><item title="M1" value="3"/><item title="M2" value="3"/></items>
      <infos><infosummary>随机指标#回车#第二行</infosummary><infofunction>RSV</infofunction><inforule>K&gt;D</inforule></infos>
    </param>
    <param id="13" showinsetting="no">
      <items><item title="SHORT" value="12"/><item title="LONG" value="26"/><!-- x --><item title="MID" value="9"/></items>
      <infos><infosummary>指数平滑异同平均线</infosummary></infos>
    </param>
    <param id="20"><items><item title="N1" value="6"/><item title="N2" value="12"/></items></param>
  </defaultParams>
</configuration>
)";

struct IndexConfig : ::testing::Test {
    testkit::TempDir dir{"indexcfg"};
    TIndexCfgMgr mgr{"user1"};
    std::vector<std::string> logged;

    fs::path user() const { return dir / "user/Config/IndexParams.xml"; }
    void setUp(const char* defaults = kDefaults) {
        if (defaults)
            dir.write("etc/HQ/IndexParams.xml", defaults);
        mgr.SetLogProc([this](const std::string& s) { logged.push_back(s); });
        mgr.SetUserPath(dir / "user/Config");
        mgr.SetUserFileName("IndexParams.xml");
        mgr.SetFileDef(dir / "etc/HQ/IndexParams.xml");
        mgr.SetFileDefMinute(dir / "etc/HQ/IndexParamsForMinute.xml");
    }
    std::vector<int32_t> order() const {
        std::vector<int32_t> ids;
        for (int32_t i = 0; mgr.GetItemByOrder(i); ++i)
            ids.push_back(mgr.GetItemByOrder(i)->IndexId);
        return ids;
    }
};

TEST_F(IndexConfig, DefaultsAloneGiveTheWorkingListWithoutWritingAUserFile) {
    setUp(R"(<configuration><defaultParams><param id="12"/><param id="13"/></defaultParams></configuration>)");
    mgr.LoadCfg();
    EXPECT_EQ(mgr.Count(), 2);
    EXPECT_EQ(order(), (std::vector<int32_t>{12, 13}));
    EXPECT_EQ(mgr.GetItemByOrder(2), nullptr);
    EXPECT_FALSE(fs::exists(user()));
    ASSERT_NE(mgr.GetItem(13), nullptr);
    EXPECT_EQ(mgr.GetItem(13)->IndexName, "MACD");
    EXPECT_EQ(mgr.GetItem(13)->IndexIntro, "MACD指标");
    EXPECT_EQ(mgr.GetItem(13)->ShowInSetting, "yes");
    EXPECT_EQ(mgr.GetItem(14), nullptr);
}

TEST_F(IndexConfig, UserFileDecidesValuesAndOrderDefaultsGiveTexts) {
    dir.write("user/Config/IndexParams.xml", R"(<configuration><userParams>
    <param id="13" fullname="MACD指标"><items><item title="SHORT" value="10"/><item title="LONG" value="20"/></items></param>
    <!-- the user's note -->
    <param id="12"><items><item title="N" value="5"/></items><infos><infosummary>old</infosummary></infos></param>
    <param id="13"><items><item title="SHORT" value="99"/></items></param>
  </userParams></configuration>)");
    setUp();
    mgr.LoadCfg();
    EXPECT_EQ(order(), (std::vector<int32_t>{13, 12, 20}));
    EXPECT_EQ(mgr.Count(), 3);
    const TIndexCfgParam* macd = mgr.GetItem(13);
    ASSERT_NE(macd, nullptr);
    EXPECT_EQ(macd->ItemList, (TIndexParamItems{{"SHORT", 10}, {"LONG", 20}}));
    EXPECT_EQ(macd->ShowInSetting, "no");  // from the defaults, kept in the lists
    EXPECT_EQ(macd->InfoSummary, "指数平滑异同平均线");
    const TIndexCfgParam* kdj = mgr.GetItem(12);
    EXPECT_EQ(kdj->ItemList, (TIndexParamItems{{"N", 5}}));
    EXPECT_EQ(kdj->InfoSummary, "随机指标\r第二行");
    EXPECT_EQ(kdj->InfoRule, "K>D");
    EXPECT_EQ(mgr.GetDefaultItem(13)->ItemList, (TIndexParamItems{{"SHORT", 12}, {"LONG", 26}, {"MID", 9}}));
    EXPECT_EQ(mgr.GetDefaultItem(21), nullptr);
    EXPECT_TRUE(logged.empty());
}

TEST_F(IndexConfig, SavedFileHasTheUserShapeAndReadsBack) {
    setUp();
    mgr.LoadCfg();
    mgr.GetItem(20)->ItemList[1].Value = 24;
    ASSERT_TRUE(mgr.SaveCfg());

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(user().c_str()));
    const auto first = doc.child("configuration").child("userParams").child("param");
    EXPECT_STREQ(first.attribute("id").value(), "12");
    EXPECT_STREQ(first.attribute("fullname").value(), "KDJ随机指标");
    EXPECT_STREQ(first.child("items").child("item").attribute("title").value(), "N");
    EXPECT_STREQ(first.child("items").child("item").attribute("value").value(), "9");
    EXPECT_FALSE(first.attribute("showinsetting"));
    EXPECT_FALSE(first.child("infos"));

    TIndexCfgMgr again;
    again.SetUserPath(dir / "user/Config");
    again.SetUserFileName("IndexParams.xml");
    again.SetFileDef(dir / "etc/HQ/IndexParams.xml");
    again.LoadCfg();
    EXPECT_EQ(again.GetItem(20)->ItemList[1].Value, 24);
    EXPECT_EQ(again.GetItem(13)->ShowInSetting, "no");
}

TEST_F(IndexConfig, MinuteDefaultsJoinTheSameLists) {
    dir.write("etc/HQ/IndexParamsForMinute.xml", R"(<configuration><defaultParams>
      <param id="52"><items><item title="N" value="1"/></items></param>
      <param id="13" showinsetting="yes"><infos><infosummary>分时</infosummary></infos></param>
    </defaultParams></configuration>)");
    setUp();
    mgr.LoadCfg();
    mgr.LoadMinuteCfg();
    EXPECT_EQ(order(), (std::vector<int32_t>{12, 13, 20, 52}));
    EXPECT_EQ(mgr.Count(), 4);
    EXPECT_EQ(mgr.GetItem(52)->IndexName, "资金博弈");
    EXPECT_EQ(mgr.GetItem(52)->IndexIntro, "资金博弈");
    EXPECT_EQ(mgr.GetItem(13)->InfoSummary, "分时");
    EXPECT_EQ(mgr.GetItem(13)->ShowInSetting, "yes");
    EXPECT_EQ(mgr.GetItem(13)->ItemList.size(), 3u);         // values stay
    EXPECT_EQ(mgr.GetDefaultItem(13)->InfoSummary, "分时");  // the later reading wins
}

TEST_F(IndexConfig, IdsOutsideTheNameTablesHaveEmptyNames) {
    setUp(R"(<configuration><defaultParams><param id="0"/><param id="46"/><param id="50"/>
      <param id="57"/><param id="-3"/><param id="abc"/><param id="45"/><param id="51"/></defaultParams></configuration>)");
    mgr.LoadCfg();
    for (int32_t id : {0, 46, 50, 57, -3}) {
        ASSERT_NE(mgr.GetItem(id), nullptr) << id;
        EXPECT_EQ(mgr.GetItem(id)->IndexName, "") << id;
        EXPECT_EQ(mgr.GetItem(id)->IndexIntro, "") << id;
    }
    EXPECT_EQ(mgr.GetItem(45)->IndexName, "AMO");
    EXPECT_EQ(mgr.GetItem(51)->IndexIntro, "资金流向");
    EXPECT_EQ(IndicatorShortName(41), "涨跌停个股数(非ST) ");
    EXPECT_EQ(IndicatorCaption(27), "W&R威廉指标");
    EXPECT_EQ(IndicatorShortName(INT32_MIN), "");
}

TEST_F(IndexConfig, BrokenFilesAreNeverLost) {
    // A broken installation file is logged and left in place.
    setUp("<configuration><defaultParams><param id=");
    mgr.LoadCfg();
    EXPECT_EQ(mgr.Count(), 0);
    EXPECT_TRUE(fs::exists(dir / "etc/HQ/IndexParams.xml"));
    ASSERT_EQ(logged.size(), 1u);

    // A broken user file is copied aside, then rebuilt from the working list.
    logged.clear();
    dir.write("etc/HQ/IndexParams.xml", kDefaults);
    const std::string broken = "<configuration><userParams><param id=\"12\">";
    dir.write("user/Config/IndexParams.xml", broken);
    TIndexCfgMgr fresh;
    fresh.SetLogProc([this](const std::string& s) { logged.push_back(s); });
    fresh.SetUserPath(dir / "user/Config");
    fresh.SetUserFileName("IndexParams.xml");
    fresh.SetFileDef(dir / "etc/HQ/INDEXPARAMS.XML");  // installation names ignore case
    fresh.LoadCfg();
    EXPECT_EQ(fresh.Count(), 3);
    EXPECT_EQ(dir.read("user/Config/IndexParams.xml.bak"), broken);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(user().c_str()));
    EXPECT_EQ(std::distance(doc.child("configuration").child("userParams").children("param").begin(),
                            doc.child("configuration").child("userParams").children("param").end()),
              3);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find(".bak"), std::string::npos);
}

TEST_F(IndexConfig, MissingDefaultsConfigureNothing) {
    setUp(nullptr);
    mgr.LoadCfg();
    mgr.LoadMinuteCfg();
    EXPECT_EQ(mgr.Count(), 0);
    EXPECT_EQ(mgr.GetItem(13), nullptr);
    EXPECT_EQ(mgr.GetItemByOrder(0), nullptr);
}

}  // namespace
}  // namespace indicators
