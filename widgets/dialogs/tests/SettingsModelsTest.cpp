// The settings dialogs' models over the real settings managers reading a
// temporary installation and user folder, with preview doubles.

#include "widgets/dialogs/SettingsModels.h"

#include <gtest/gtest.h>

#include "testkit/TempDir.h"

namespace widgets::test {
namespace {

using indicators::TMACfgParam;

// The installed first values differ from the user's, 5 against 6 for A and 20 against 21 for B, so
// each check tells which file a value came from. Only these two groups have a default.
const char* const kMA = R"(<?xml version="1.0" encoding="UTF-8"?>
<configuration>
  <defaultParams>
    <param title="A" period="day" matype="pma"><item value="5" visible="true"/><item value="10" visible="true"/></param>
    <param title="B" period="day" matype="pma"><item value="20" visible="true"/></param>
  </defaultParams>
  <defaultVolParams><item value="5" visible="true"/><item value="10" visible="true"/></defaultVolParams>
</configuration>)";
// The user has a third group of their own, and group 2 selected.
const char* const kMAUser = R"(<?xml version="1.0" encoding="UTF-8"?>
<configuration>
  <userParams>
    <param title="A" period="day" matype="pma"><item value="6" visible="true"/></param>
    <param title="B" period="day" matype="pma"><item value="21" visible="true"/></param>
    <param title="Mine" period="week" matype="hma"><item value="7" visible="true"/></param>
  </userParams>
  <userVolParams><item value="3" visible="true"/></userVolParams>
  <userParamsValue><item value="1"/></userParamsValue>
</configuration>)";

// Each callback logs under its own word, "group", "select" or "line", so a test can check both
// what was sent and in which order. A line that is not visible gets " hidden" at the end.
class MAPreview : public IMAPreview {
public:
    std::vector<std::string> log;
    void AfterParamEdited(const TMACfgParam& p) override {
        log.push_back("group " + p.Title + " " + std::to_string(p.Data[0].Value));
    }
    void SetMAGroup(std::int32_t g) override { log.push_back("select " + std::to_string(g)); }
    void AfterLineEdited(std::int32_t id, std::int32_t line, std::int32_t, std::int32_t v, bool vis) override {
        log.push_back("line " + std::to_string(id) + "/" + std::to_string(line) + "=" + std::to_string(v) +
                      (vis ? "" : " hidden"));
    }
};

// The manager reads real files from a folder of the test's own. They must be written, and the
// paths set, before LoadParamSet.
struct MASettings : ::testing::Test {
    testkit::TempDir dir{"masettings"};
    indicators::TMACfgMgr mgr;
    MAPreview preview;
    void SetUp() override {
        dir.write("etc/HQ/MAParam.xml", kMA);
        dir.write("user/MAParam.xml", kMAUser);
        mgr.SetUserPath(dir / "user");
        mgr.SetUserFileName("MAParam.xml");
        mgr.SetFileDef(dir / "etc/HQ/MAParam.xml");
        mgr.LoadParamSet();
    }
};

TEST_F(MASettings, OpensOnTheUsersGroupAndPreviewsIt) {
    TMASettingsModel m(mgr, preview, false);
    m.Show();
    EXPECT_EQ(m.Groups().size(), 3u);
    // The user's stored value 1 is the zero-based position of group B, whose first value in the
    // user's file is 21.
    EXPECT_EQ(m.MaIndex(), 1);
    EXPECT_EQ(preview.log, (std::vector<std::string>{"group B 21"}));

    // A second model over the same manager with its own log, so the first model's preview cannot
    // hide an unwanted one.
    MAPreview volPreview;
    TMASettingsModel vol(mgr, volPreview, true);
    vol.Show();
    EXPECT_TRUE(volPreview.log.empty());  // opened from a volume pane: no group previewed
}

TEST_F(MASettings, EditsTypesPeriodsAndHiding) {
    TMASettingsModel m(mgr, preview, false);
    m.Show();
    // Column numbers are the grid's: 1 is the type, 2 the period, and from 3 on the lines.
    m.EditGroup(0, 1, "EXPMA");
    EXPECT_EQ(m.Groups()[0].MAType, 1131u);
    m.EditGroup(0, 2, "周线");
    EXPECT_EQ(m.Groups()[0].Period, 1120u);
    // Column 5 is the third line, Data[2], as the lines start at column 3. Zero hides the line,
    // and a positive value shows it again.
    m.EditGroup(0, 5, "0");
    EXPECT_FALSE(m.Groups()[0].Data[2].Visible);
    m.EditGroup(0, 5, "10");
    EXPECT_TRUE(m.Groups()[0].Data[2].Visible);
    m.EditGroup(0, 5, "-4");  // ignored
    EXPECT_EQ(m.Groups()[0].Data[2].Value, 10);
    m.EditGroup(7, 5, "1");  // no such row: nothing
    m.EditVolume(2, 0);
    EXPECT_EQ(preview.log.back(), "line 34/2=0 hidden");
}

TEST_F(MASettings, CancelRestoresTheChartAndLeavesTheFile) {
    const std::string before = dir.read("user/MAParam.xml");
    TMASettingsModel m(mgr, preview, false);
    m.Show();
    // Column 3 of row 1 is the first value of B. It changes from 21 to 99 in the working copy and
    // on the chart only.
    m.EditGroup(1, 3, "99");
    EXPECT_EQ(preview.log.back(), "group B 99");
    m.Cancel();
    EXPECT_EQ(preview.log.back(), "group B 21");
    TMACfgParam g;
    // The manager never received the 99, and the file comparison below shows that nothing was
    // written either.
    ASSERT_TRUE(mgr.GetParam(1, g));
    EXPECT_EQ(g.Data[0].Value, 21);
    EXPECT_EQ(dir.read("user/MAParam.xml"), before);
}

TEST_F(MASettings, DefaultResetsVolumesAndOnlyAGroupThatHasADefault) {
    TMASettingsModel m(mgr, preview, false);
    m.Show();
    m.SelectGroup(2);  // the user's own group: no installation default
    // The group stays as it was, but the volume lines are reset all the same: the first goes from
    // the user's 3 to the installed 5.
    m.Default();
    EXPECT_EQ(m.Groups()[2].Title, "Mine");
    EXPECT_EQ(m.Groups()[2].Data[0].Value, 7);
    EXPECT_EQ(m.Volumes()[0].Value, 5);
    m.SelectGroup(0);
    // Only the selected group is reset: A goes from 6 to 5, while B keeps 21 and does not fall
    // back to 20.
    m.Default();
    EXPECT_EQ(m.Groups()[0].Data[0].Value, 5);
    EXPECT_EQ(m.Groups()[1].Data[0].Value, 21);  // other groups keep their working values
    m.Save();
    // The save ends by telling the chart which group is now selected.
    EXPECT_EQ(preview.log.back(), "select 0");
    // A fresh manager reads the folder again, so the values checked below come from the file and
    // not from memory.
    indicators::TMACfgMgr again;
    again.SetUserPath(dir / "user");
    again.SetUserFileName("MAParam.xml");
    again.SetFileDef(dir / "etc/HQ/MAParam.xml");
    again.LoadParamSet();
    EXPECT_EQ(again.UserPeramValue(), 0);
    TMACfgParam g;
    ASSERT_TRUE(again.GetParam(0, g));
    EXPECT_EQ(g.Data[0].Value, 5);
}

// Indicator 13 is marked as not shown in the settings, and indicator 12 has three default
// parameters.
const char* const kIndex = R"(<?xml version="1.0" encoding="UTF-8"?>
<configuration>
  <defaultParams>
    <param id="4"><items><item title="N" value="20"/><item title="P" value="2"/></items></param>
    <param id="13" showinsetting="no"><items><item title="S" value="12"/></items></param>
    <param id="12"><items><item title="N" value="9"/><item title="M1" value="3"/><item title="M2" value="3"/></items></param>
  </defaultParams>
</configuration>)";
// The user's KDJ lists only one parameter; its default lists three.
const char* const kIndexUser = R"(<configuration><userParams>
  <param id="4"><items><item title="N" value="20"/><item title="P" value="2"/></items></param>
  <param id="13"><items><item title="S" value="12"/></items></param>
  <param id="12"><items><item title="N" value="5"/></items></param>
</userParams></configuration>)";

// Edits are logged as indicator, parameter position and value, and a switch of indicator as "type"
// and its ID.
class IndicaPreview : public IIndicatorPreview {
public:
    std::vector<std::string> log;
    void AfterParamEdited(std::int32_t id, std::int32_t p, std::int32_t v) override {
        log.push_back(std::to_string(id) + "." + std::to_string(p) + "=" + std::to_string(v));
    }
    void ChangeIndexType(std::int32_t id) override { log.push_back("type " + std::to_string(id)); }
};

struct IndicaSettings : ::testing::Test {
    testkit::TempDir dir{"indicasettings"};
    indicators::TIndexCfgMgr mgr;
    IndicaPreview preview;
    void SetUp() override {
        dir.write("etc/HQ/IndexParams.xml", kIndex);
        dir.write("user/IndexParams.xml", kIndexUser);
        mgr.SetUserPath(dir / "user");
        mgr.SetUserFileName("IndexParams.xml");
        mgr.SetFileDef(dir / "etc/HQ/IndexParams.xml");
        mgr.SetFileDefMinute(dir / "etc/HQ/none.xml");
        mgr.LoadCfg();
    }
    // Turns an indicator ID into its position in the manager's order, the form in which the model
    // reports its index, or -1 if no entry has that ID.
    std::int32_t position(std::int32_t id) {
        for (std::int32_t k = 0; k < mgr.Count(); ++k)
            if (mgr.GetItemByOrder(k)->IndexId == id)
                return k;
        return -1;
    }
};

TEST_F(IndicaSettings, ListsShownIndicatorsAndClampsTypedValues) {
    TIndicaSettingsModel m(mgr, preview);
    const auto listed = m.Show(4);
    EXPECT_EQ(listed.size(), 2u);  // MACD hidden
    EXPECT_EQ(m.Index(), position(4));
    EXPECT_EQ(preview.log, (std::vector<std::string>{"type 4"}));
    // The first parameter of indicator 4 is held between 3 and 999: 5000 comes back as 999 and 2
    // as 3.
    EXPECT_EQ(m.EditParam(0, 5000), 999);
    EXPECT_EQ(m.EditParam(0, 2), 3);
    EXPECT_EQ(m.EditParam(1, 0), 1);  // BOLL's second parameter
    // The bounds depend on the indicator and the parameter. Here 0 rises to 3, while the second
    // parameter of indicator 4 stops at 1.
    EXPECT_EQ(TIndicaSettingsModel::ClampParam(12, 1, 0), 3);
    // Each edit leaves a record of its own, even the two made to the same parameter; the row shows
    // the later one, 3.
    EXPECT_EQ(m.Changes().size(), 3u);
    EXPECT_EQ(m.ParamRows()[0].Value, 3);
}

TEST_F(IndicaSettings, LatestEditIsSavedAndCancelSendsTheWorkingValues) {
    TIndicaSettingsModel m(mgr, preview);
    m.Show(4);
    // Two edits of one parameter leave two records, 10 and then 12, over an unchanged working
    // value of 20.
    m.EditParam(0, 10);
    m.EditParam(0, 12);
    preview.log.clear();
    m.Cancel();
    // Each record sends the working value and not its own, so the same line appears twice.
    EXPECT_EQ(preview.log, (std::vector<std::string>{"4.0=20", "4.0=20"}));
    // Cancel does not discard the records, so a save after it still applies them, and the later
    // value, 12, wins.
    m.Save();
    EXPECT_EQ(mgr.GetItem(4)->ItemList[0].Value, 12);
    indicators::TIndexCfgMgr again;
    again.SetUserPath(dir / "user");
    again.SetUserFileName("IndexParams.xml");
    again.SetFileDef(dir / "etc/HQ/IndexParams.xml");
    again.LoadCfg();
    EXPECT_EQ(again.GetItem(4)->ItemList[0].Value, 12);
}

TEST_F(IndicaSettings, ALongerDefaultIsNeverWrittenPastTheWorkingList) {
    TIndicaSettingsModel m(mgr, preview);
    m.Show(12);
    // Before the reset the list follows the user's file, which has a single parameter for this
    // indicator.
    ASSERT_EQ(m.ParamRows().size(), 1u);
    m.Default();  // no pending changes: a record per default parameter
    // The records come from the default's three parameters, and the rows follow them although the
    // working list still holds one.
    EXPECT_EQ(m.Changes().size(), 3u);
    EXPECT_EQ(m.ParamRows().size(), 3u);
    EXPECT_EQ(m.ParamRows()[0].Value, 9);
    // Position 2 exists only among the records, so Cancel and Save must both cope with an index
    // past the end of the working list.
    m.EditParam(2, 8);  // a row without a working parameter behind it
    m.Cancel();
    m.Save();
    // Only the parameter that exists is written: its value goes from 5 to the default 9 and the
    // list does not grow.
    ASSERT_EQ(mgr.GetItem(12)->ItemList.size(), 1u);
    EXPECT_EQ(mgr.GetItem(12)->ItemList[0].Value, 9);

    // With pending changes, the latest record of each parameter takes its default.
    m.EditParam(0, 30);
    m.Default();
    // The pending 30 was replaced by the default, so it no longer shows.
    EXPECT_EQ(m.ParamRows()[0].Value, 9);
}

TEST(IndicaInfo, CaptionAndSections) {
    // A summary of one blank counts as empty, like the empty function, so neither gets a heading.
    // The carriage return splits the rule into two lines.
    const TIndicaInfoText t = IndicaInfoMessage("MACD", " ", "", "金叉买入\r死叉卖出");
    EXPECT_EQ(t.Caption, "[MACD]指标说明");
    // The section ends with an empty line, which separates it from any that follows.
    EXPECT_EQ(t.Lines, (std::vector<std::string>{"【应用规则】", "金叉买入", "死叉卖出", ""}));
    // With every text blank a notice stands in for the sections, and without a name the caption
    // loses its brackets.
    const TIndicaInfoText none = IndicaInfoMessage("", " ", "", "  ");
    EXPECT_EQ(none.Caption, "指标说明");
    EXPECT_EQ(none.Lines, (std::vector<std::string>{"", "暂无指标说明"}));
}

}  // namespace
}  // namespace widgets::test
