// The settings and index bar dialogs offscreen over their models and the
// real settings managers: grids and pick lists reach the working copies,
// "放弃" restores the chart and leaves the file, the choosers' buttons and
// tabs follow the list rules.

#include "widgets/dialogs/UfrmMASettings.h"
#include "widgets/dialogs/ufrmHQIndexConfig.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>

#include "core/sector/tests/SectorFakes.h"
#include "testkit/TempDir.h"

namespace widgets::test {
namespace {

// Three groups with one line each, and first values 5, 20 and 30, so a logged value identifies its
// group.
const char* const kMA = R"(<?xml version="1.0" encoding="UTF-8"?>
<configuration>
  <defaultParams>
    <param title="A" period="day" matype="pma"><item value="5" visible="true"/></param>
    <param title="B" period="day" matype="pma"><item value="20" visible="true"/></param>
    <param title="C" period="day" matype="pma"><item value="30" visible="true"/></param>
  </defaultParams>
  <defaultVolParams><item value="5" visible="true"/></defaultVolParams>
</configuration>)";
// The user has group 2 selected.
const char* const kMAUser = R"(<?xml version="1.0" encoding="UTF-8"?>
<configuration>
  <userParams>
    <param title="A" period="day" matype="pma"><item value="5" visible="true"/></param>
    <param title="B" period="day" matype="pma"><item value="20" visible="true"/></param>
    <param title="C" period="day" matype="pma"><item value="30" visible="true"/></param>
  </userParams>
  <userVolParams><item value="5" visible="true"/></userVolParams>
  <userParamsValue><item value="1"/></userParamsValue>
</configuration>)";

// Logs the title and first value of each previewed group, for example "B 20". The other callbacks
// do nothing, so the last entry is always a group preview.
class MAPreview : public IMAPreview {
public:
    std::vector<std::string> log;
    void AfterParamEdited(const indicators::TMACfgParam& p) override {
        log.push_back(p.Title + " " + std::to_string(p.Data[0].Value));
    }
    void SetMAGroup(std::int32_t) override {}
    void AfterLineEdited(std::int32_t, std::int32_t, std::int32_t, std::int32_t, bool) override {}
};

// Gives each test its own folder and a loaded manager. Both files are written and the paths set
// before LoadParamSet, since that call reads them.
struct MAForm : ::testing::Test {
    testkit::TempDir dir{"maform"};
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

TEST_F(MAForm, GridsEditTheWorkingGroupsAndCancelRestores) {
    // Kept to compare with the file after the cancel; the whole text must be unchanged.
    const std::string before = dir.read("user/MAParam.xml");
    TfrmMASettings form(mgr, preview, false);
    form.show();
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("均线设置"));
    ASSERT_EQ(form.vtMa->rowCount(), 3);
    // The stored user value 1 is a zero-based index, so the second group, B, is current and is
    // also the one previewed on opening.
    EXPECT_EQ(form.vtMa->currentRow(), 1);
    EXPECT_EQ(preview.log.back(), "B 20");
    // Type and period are widgets laid over the cells, so they are fetched with cellWidget rather
    // than item.
    auto* type = qobject_cast<QComboBox*>(form.vtMa->cellWidget(0, 1));
    auto* period = qobject_cast<QComboBox*>(form.vtMa->cellWidget(0, 2));
    ASSERT_TRUE(type && period);
    // Choosing a text raises currentTextChanged just as a user's pick does, which takes the edit
    // through the dialog's connection into the model.
    type->setCurrentText("EXPMA");
    period->setCurrentText(QString::fromUtf8("周线"));
    EXPECT_EQ(form.FModel.Groups()[0].MAType, 1131u);
    EXPECT_EQ(form.FModel.Groups()[0].Period, 1120u);
    // Setting the item's text raises itemChanged like a finished edit. Column 3 is the first line,
    // so group B goes from 20 to 99 and is previewed.
    form.vtMa->item(1, 3)->setText("99");
    EXPECT_EQ(preview.log.back(), "B 99");
    form.btnCancel->click();
    // Cancel sends the chart the value from before the edit.
    EXPECT_EQ(preview.log.back(), "B 20");
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(dir.read("user/MAParam.xml"), before);
}

TEST_F(MAForm, SaveWritesTheUsersFile) {
    TfrmMASettings form(mgr, preview, false);
    form.show();
    form.vtMa->item(2, 3)->setText("44");
    // Moves the selection from group 1 to group 2, because the save also stores which group is
    // selected.
    form.vtMa->setCurrentCell(2, 0);
    form.btnSave->click();
    indicators::TMACfgParam g;
    // Read from the manager, not the form, to show that the working copy was handed over.
    ASSERT_TRUE(mgr.GetParam(2, g));
    EXPECT_EQ(g.Data[0].Value, 44);
    EXPECT_EQ(mgr.UserPeramValue(), 2);
    EXPECT_NE(dir.read("user/MAParam.xml").find("44"), std::string::npos);
}

// Two indicators, the first with two parameters and the second with one, so the parameter grid's
// row count tells which one is shown.
const char* const kIndex = R"(<?xml version="1.0" encoding="UTF-8"?>
<configuration>
  <defaultParams>
    <param id="4"><items><item title="N" value="20"/><item title="P" value="2"/></items></param>
    <param id="12"><items><item title="N" value="9"/></items></param>
  </defaultParams>
</configuration>)";

// Logs an edit as indicator, parameter position and value: "4.0=20" is parameter 0 of indicator 4
// set to 20.
class IndicaPreview : public IIndicatorPreview {
public:
    std::vector<std::string> log;
    void AfterParamEdited(std::int32_t id, std::int32_t p, std::int32_t v) override {
        log.push_back(std::to_string(id) + "." + std::to_string(p) + "=" + std::to_string(v));
    }
    void ChangeIndexType(std::int32_t) override {}
};

TEST(IndicaForm, TypedValuesAreHeldToTheirBounds) {
    testkit::TempDir dir{"indicaform"};
    dir.write("etc/HQ/IndexParams.xml", kIndex);
    indicators::TIndexCfgMgr mgr;
    mgr.SetUserPath(dir / "user");
    mgr.SetUserFileName("IndexParams.xml");
    mgr.SetFileDef(dir / "etc/HQ/IndexParams.xml");
    // Nothing is written at this path, so loading has to manage without the minute defaults.
    mgr.SetFileDefMinute(dir / "etc/HQ/none.xml");
    mgr.LoadCfg();
    IndicaPreview preview;
    // The pane's index type is 4, so the dialog opens on that indicator and lists its two
    // parameters.
    TfrmIndicaSettings form(mgr, preview, 4);
    form.show();
    ASSERT_EQ(form.vtIndicas->rowCount(), 2);
    ASSERT_EQ(form.vtParams->rowCount(), 2);
    // The text goes through EditParam, which returns the upper bound 999, and the handler writes
    // that back over the typed 5000.
    form.vtParams->item(0, 1)->setText("5000");
    EXPECT_EQ(form.vtParams->item(0, 1)->text(), "999");
    form.vtParams->item(1, 1)->setText("0");  // BOLL's second parameter
    EXPECT_EQ(form.vtParams->item(1, 1)->text(), "1");
    form.btnCancel->click();
    // Two edits were pending. Although parameter 1 was edited last, the last value sent back
    // belongs to parameter 0.
    EXPECT_EQ(preview.log.back(), "4.0=20");  // the working value sent back
}

TEST(IndexConfigForm, ChosenCodesKeepTheirOrderAndUnknownOnesGo) {
    std::map<std::string, ZrPtr<IZrSecurity>> known;
    for (const char* code : {"A", "B", "C"})
        known[code] = ZrPtr<IZrSecurity>(new fakes::Security(code, std::string("n") + code, "Z"));
    TfrmIndexConfig form;
    // The lookup answers an unknown code with a null pointer.
    form.SetAllIndexList({"A", "B", "C"}, [&](const std::string& c) {
        auto it = known.find(c);
        return it == known.end() ? ZrPtr<IZrSecurity>() : it->second;
    });
    // X resolves to no security and disappears; C stays ahead of A although the full list has them
    // the other way round.
    form.SetShowIndexList({"C", "X", "A"});
    form.show();
    // Of the three known securities only B is not chosen.
    ASSERT_EQ(form.c.lsbAvailable->count(), 1);
    EXPECT_EQ(form.c.lsbAvailable->item(0)->text(), "nB(B)");
    ASSERT_EQ(form.c.lsbChosen->count(), 2);
    EXPECT_EQ(form.c.lsbChosen->item(0)->text(), "nC(C)");
    EXPECT_EQ(form.lblSelIndex->text(), QString::fromUtf8("已选指数  总数[2]"));
    // The first and the second entries selected: up stops at the first.
    form.c.lsbChosen->item(0)->setSelected(true);
    // The list takes a multiple selection, so both entries are selected when the button is
    // clicked. As C is already on top, neither moves.
    form.c.lsbChosen->item(1)->setSelected(true);
    form.c.btnUp->click();
    EXPECT_EQ(form.ShowIndexList(), (std::vector<std::string>{"C", "A"}));
    // Moving B over appends it after the two chosen ones and also refreshes the count in the
    // label.
    form.c.lsbAvailable->item(0)->setSelected(true);
    form.c.btnSel->click();
    EXPECT_EQ(form.ShowIndexList(), (std::vector<std::string>{"C", "A", "B"}));
    EXPECT_EQ(form.lblSelIndex->text(), QString::fromUtf8("已选指数  总数[3]"));
}

TEST(HqIndexConfigForm, TabsShowEachContainersListsAndOkWritesTheChoice) {
    THqIndexConfigModel model;
    // Each of these lists feeds one tab. The tags differ throughout, so a mix-up between tabs
    // would show in the result.
    const TZrCommonConfigItems a{{"one", "", 1}, {"two", "", 2}};
    const TZrCommonConfigItems b{{"three", "", 3}};
    model.SetUnSelectedItemsList({a, b});
    // Both tabs start with nothing chosen; the two lists still have to match the two tabs.
    model.SetSelectedItemsList({{}, {}});
    TfrmHqIndexConfig form(model);
    form.show();
    ASSERT_EQ(form.tbcIndexConfig->count(), 2);
    EXPECT_EQ(form.tbcIndexConfig->tabText(0), QString::fromUtf8("第一栏指数"));
    EXPECT_EQ(form.tbcIndexConfig->tabText(1), QString::fromUtf8("第二栏指数"));
    // Switching the tab bar must switch the model's tab too, or the list would still show the
    // first container's items.
    form.tbcIndexConfig->setCurrentIndex(1);
    ASSERT_EQ(form.c.lsbAvailable->count(), 1);
    EXPECT_EQ(form.c.lsbAvailable->item(0)->text(), "three");
    form.c.lsbAvailable->item(0)->setSelected(true);
    form.c.btnSel->click();
    // The choice made on the tab in view is taken over without changing tabs first.
    form.c.btnOk->click();
    ASSERT_EQ(model.SelectedTagsList().size(), 2u);
    // The first tab was never edited, so its result is an empty list in its place and not a
    // missing one.
    EXPECT_TRUE(model.SelectedTagsList()[0].empty());
    EXPECT_EQ(model.SelectedTagsList()[1], (std::vector<std::uint32_t>{3}));
}

}  // namespace
}  // namespace widgets::test
