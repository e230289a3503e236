// The indicator catalogue built from real settings managers loaded from
// fixture files.

#include "quotedata/indicators/UIndexCfgMgr.h"
#include "quotedata/indicators/uMACfgMgr.h"
#include "testkit/TempDir.h"
#include "widgets/indicators/IIndicatorSettingsSource.h"
#include "widgets/indicators/UIndexMgr.h"
#include "widgets/report/tests/ReportTestKit.h"

#include <gtest/gtest.h>

namespace widgets::test {
namespace {

// Only ids 13 and 29 have an entry, and only 13 has texts, so the other items show what the
// catalogue does without configuration.
const char* const kIndexParams = R"(<?xml version="1.0" encoding="UTF-8"?>
<configuration>
  <defaultParams>
    <param id="13">
      <items><item title="SHORT" value="12"/><item title="LONG" value="26"/><item title="MID" value="9"/></items>
      <infos><infosummary>平滑异同</infosummary><infofunction>EMA</infofunction><inforule>金叉</inforule></infos>
    </param>
    <param id="29">
      <items><item title="1" value="3"/><item title="2" value="5"/><item title="3" value="10"/><item title="4" value="20"/>
        <item title="5" value="30"/><item title="6" value="60"/><item title="7" value="120"/></items>
    </param>
  </defaultParams>
</configuration>
)";

const char* const kMAParam = R"(<?xml version="1.0" encoding="UTF-8"?>
<configuration>
  <defaultParams><param title="常用" period="day" matype="pma"><item value="5" visible="true"/></param></defaultParams>
  <defaultVolParams>
    <item value="5" visible="false"/><item value="10" visible="true"/><item value="20" visible="false"/>
    <item value="30" visible="true"/><item value="60" visible="false"/>
  </defaultVolParams>
</configuration>
)";

// The page frame's settings as the catalogue reads them.
class Settings : public IIndicatorSettingsSource {
public:
    // The fixture writes no user files, so both managers end up with the defaults under etc. The
    // paths have to be set before the load calls that use them.
    explicit Settings(const testkit::TempDir& dir) {
        index.SetUserPath(dir / "user");
        index.SetUserFileName("IndexParams.xml");
        index.SetFileDef(dir / "etc/IndexParams.xml");
        index.LoadCfg();
        ma.SetUserPath(dir / "user");
        ma.SetUserFileName("MAParam.xml");
        ma.SetFileDef(dir / "etc/MAParam.xml");
        ma.LoadParamSet();
    }
    // Hands out pointers to the members below, so this object has to outlive their use by the
    // catalogue.
    const indicators::TIndexCfgMgr* IndexCfgMgr() const override { return &index; }
    const indicators::TMACfgMgr* MACfgMgr() const override { return &ma; }

    indicators::TIndexCfgMgr index{"u"};
    indicators::TMACfgMgr ma;
};

// Members are destroyed in reverse order, so the manager goes before the settings and the owner it
// was given; keep it declared after them.
struct Catalogue : ::testing::Test {
    testkit::TempDir dir{"catalogue"};
    OwnerFixture fx{400, 300, true};
    std::unique_ptr<Settings> settings;
    TIndexManager mgr;
    void SetUp() override {
        // The order counts: the files must exist before the settings load them, and parent and
        // settings must be set before the build, which happens once.
        dir.write("etc/IndexParams.xml", kIndexParams);
        dir.write("etc/MAParam.xml", kMAParam);
        settings = std::make_unique<Settings>(dir);
        mgr.SetParent(fx.owner);
        mgr.m_pSettings = settings.get();
        mgr.InitIndexItems();
    }
    // Collects the line IDs in the order the lines were added; Line returns null past the last
    // one, which ends the loop.
    static std::vector<std::uint32_t> ids(const TIndexItem* item) {
        std::vector<std::uint32_t> out;
        for (int i = 0; item->Line(i); ++i)
            out.push_back(item->Line(i)->ID);
        return out;
    }
};

TEST_F(Catalogue, ItemsAreFoundByIdAndOnlyInsideTheRange) {
    EXPECT_EQ(mgr.Count(), 45);
    // The keys are sorted as text, so 10 stands before 2; finding both shows that the lookup goes
    // by id and not by position.
    ASSERT_NE(mgr.GetIndexItem(2), nullptr);
    ASSERT_NE(mgr.GetIndexItem(10), nullptr);
    EXPECT_EQ(mgr.GetIndexItem(10)->IndexType, 10u);
    EXPECT_EQ(mgr.GetIndexItem(0), nullptr);
    EXPECT_EQ(mgr.GetIndexItem(46), nullptr);
    EXPECT_EQ(mgr.GetIndexItem(35)->m_lineMgr.LineCount(), 0);
    EXPECT_EQ(mgr.GetIndexItem(38)->m_lineMgr.LineCount(), 0);
    // This field is separate from the line manager's own count: item 36 has 0 here, yet its
    // manager holds one line, as the volume test below checks.
    EXPECT_EQ(mgr.GetIndexItem(36)->m_LineCount, 0);
    EXPECT_EQ(mgr.GetIndexItem(10)->m_refLine, (std::vector<double>{80, 50, 20}));
    EXPECT_FALSE(mgr.GetIndexItem(27)->m_bYForwardCoordinate);
}

TEST_F(Catalogue, MacdSarTowerAndTrendLinesCarryTheirTypesIdsAndParameters) {
    const TIndexItem* macd = mgr.GetIndexItem(13);
    EXPECT_EQ(ids(macd), (std::vector<std::uint32_t>{23, 24, 25}));
    EXPECT_EQ(macd->Line(0)->Name, "DIF");
    EXPECT_EQ(macd->Line(1)->Name, "DEA");
    EXPECT_NE(dynamic_cast<TIndexBarLine*>(macd->Line(2)), nullptr);
    EXPECT_EQ(macd->Line(2)->Name, "MACD");
    EXPECT_EQ(macd->m_Summary, "平滑异同");
    // The parameters keep the file's order SHORT, LONG, MID, so index 1 is LONG with 26.
    ASSERT_EQ(macd->Line(0)->m_lstParams.size(), 3u);
    EXPECT_EQ(std::get<std::int32_t>(macd->Line(0)->m_lstParams[1].Value), 26);
    EXPECT_EQ(macd->Line(0)->LineColor, *fx.scheme.colorSlot("HQC_INDICA1"));

    const TIndexItem* sar = mgr.GetIndexItem(21);
    // The second line is bound to the series of type 77 but needs an ID of its own, 100, because
    // 77 is already the first line's ID.
    EXPECT_EQ(ids(sar), (std::vector<std::uint32_t>{77, 100}));
    EXPECT_EQ(sar->Line(1)->LineType, 77u);
    EXPECT_EQ(sar->Line(1)->LineColor, 0x404040u);
    EXPECT_FALSE(sar->Line(1)->m_bShowName);
    EXPECT_EQ(ids(mgr.GetIndexItem(25)), (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(mgr.GetIndexItem(33)->Line(0)->LineType, 94u);
    EXPECT_EQ(mgr.GetIndexItem(33)->Line(0)->ID, 7u);
    // No configuration entry: no texts and no parameters.
    EXPECT_TRUE(mgr.GetIndexItem(12)->m_Summary.empty());
    EXPECT_TRUE(mgr.GetIndexItem(12)->Line(0)->m_lstParams.empty());
}

TEST_F(Catalogue, VolumeAveragesFollowTheMovingAverageSettings) {
    const TIndexItem* vol = mgr.GetIndexItem(1);
    EXPECT_EQ(ids(vol), (std::vector<std::uint32_t>{8, 18, 19, 20, 21, 22}));
    const std::vector<bool> shown{false, true, false, true, false};
    // The settings manager keeps no period for a hidden average.
    const std::vector<int> periods{0, 10, 0, 30, 0};
    for (std::uint32_t k = 0; k < 5; ++k) {
        EXPECT_EQ(vol->m_lineMgr.IsLineVisibleByID(18 + k), shown[k]) << k;
        const TIndexKLine* line = vol->Line(static_cast<int>(k) + 1);
        ASSERT_EQ(line->m_lstParams.size(), 2u);
        EXPECT_FALSE(line->m_lstParams[0].AsShowValue);
        EXPECT_EQ(std::get<std::uint16_t>(line->m_lstParams[0].Value), 1134);
        EXPECT_EQ(std::get<std::int32_t>(line->m_lstParams[1].Value), periods[k]);
        EXPECT_EQ(line->m_lstParams[1].ID, k + 1);
        EXPECT_EQ(line->Name, "VMA");
    }
    EXPECT_EQ(std::get<std::uint16_t>(mgr.GetIndexItem(34)->Line(1)->m_lstParams[0].Value), 1135);
    EXPECT_EQ(mgr.GetIndexItem(36)->m_lineMgr.LineCount(), 1);
}

TEST_F(Catalogue, MoneyFlowGetsOneLinePerConfiguredDayCount) {
    const TIndexItem* mf = mgr.GetIndexItem(29);
    EXPECT_EQ(ids(mf), (std::vector<std::uint32_t>{83, 84, 85, 86, 87, 88, 89, 90}));
    EXPECT_EQ(mf->Line(1)->Name, "3日均值");
    EXPECT_EQ(mf->Line(1)->LineColor, *fx.scheme.colorSlot("HQC_INDICA2"));
    // The last two lines carry colour 0 instead of one from the scheme.
    EXPECT_EQ(mf->Line(6)->LineColor, 0u);
    EXPECT_EQ(mf->Line(7)->LineColor, 0u);
    EXPECT_EQ(mf->Line(7)->m_lstParams[0].ID, 90u);
    EXPECT_TRUE(mf->Line(0)->m_lstParams.empty());
    EXPECT_EQ(mf->m_SubscribeIndexArray, (std::vector<int>{349, 373}));
}

TEST_F(Catalogue, WithoutSettingsTheItemsAreStillBuilt) {
    TIndexManager bare;
    bare.SetParent(fx.owner);
    bare.InitIndexItems();
    EXPECT_EQ(bare.Count(), 45);
    // With no settings there are no averages or day counts to read, so items 1 and 29 keep just
    // their first line.
    EXPECT_EQ(bare.GetIndexItem(1)->m_lineMgr.LineCount(), 1);
    EXPECT_EQ(bare.GetIndexItem(29)->m_lineMgr.LineCount(), 1);
    // A scheme change later leaves built colours alone.
    const gfx::Color before = mgr.GetIndexItem(13)->Line(0)->LineColor;
    fx.scheme.SetCurStyleName("ZelmWhite");
    EXPECT_EQ(mgr.GetIndexItem(13)->Line(0)->LineColor, before);
}

}  // namespace
}  // namespace widgets::test
