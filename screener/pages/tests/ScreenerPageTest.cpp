/*
 * Drives the screener page through its public actions and trees, with fake sectors, a fake user
 * and a plan manager on temporary files. The fixture publishes an add-in with its context, builds
 * the plan manager and creates a page on request whose message and input dialogs are replaced by
 * queues the test fills and reads. Most tests then call SetFuncDisplay, which builds the trees for
 * stocks or funds, act on the page, and check the widgets as well as the plan manager's temporary
 * and user plans. The page depends on the context, the catalogue and the plans, so it has to go
 * before them.
 */
#include <gtest/gtest.h>
#include <QPointer>

#include <clocale>
#include <fstream>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include "core/addin/ZrAddInBase.h"
#include "core/contracts/IPagr.h"
#include "core/contracts/tests/ContractFakes.h"
#include "core/sector/tests/SectorFakes.h"
#include "screener/pages/ConditionGridView.h"
#include "screener/pages/PlanParamsEditor.h"
#include "screener/pages/QEParamEditors.h"
#include "screener/pages/ScreenerPage.h"
#include "screener/pages/tests/ScreenerUiFixture.h"
#include "testkit/WhenModal.h"

using namespace screener::pages;
using namespace screener::secquery;

namespace {

// The least add-in that can carry a context; the page needs no commands or events from it.
struct ScreenerPageDataCubeAddIn : TZrUserAddInBase {
    ScreenerPageDataCubeAddIn() : TZrUserAddInBase("DataCube") {}
    void RegisterCommands() override {}
    void RegisterAutoEvents() override {}
};

// Two stock plans in a group and one fund plan at the top level, so each category shows a
// different tree. The text is UTF-8 here and is converted to code page 936 before it is written,
// to agree with the encoding its header declares.
const char* const kSystemPlans = R"(<?xml version="1.0" encoding="gb2312"?>
<planGroup name="系统方案">
  <planGroup name="价值" qeStock="true">
    <plan name="股票筛选模板——低估值" expression="#1" qeStock="true"><conditions/></plan>
    <plan name="高成长" qeStock="true"><conditions/></plan>
  </planGroup>
  <plan name="基金优选" qeFund="true"><conditions/></plan>
</planGroup>
)";

// Lists captions depth first, a parent before its children, so one flat list pins down the order
// of the whole tree. Without recursion it gives the top level alone.
std::vector<std::string> Texts(QTreeWidget* ATree, bool ARecursive = true) {
    std::vector<std::string> texts;
    // A std::function and not a plain lambda, because the walk has to call itself by name.
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* AItem) {
        texts.push_back(AItem->text(0).toStdString());
        if (ARecursive)
            for (int i = 0; i < AItem->childCount(); ++i)
                walk(AItem->child(i));
    };
    for (int i = 0; i < ATree->topLevelItemCount(); ++i)
        walk(ATree->topLevelItem(i));
    return texts;
}

// Searches every level for the exact caption and takes the first hit, or gives null. Tests that
// use the result directly rely on the item being there.
QTreeWidgetItem* Find(QTreeWidget* ATree, const char* AText) {
    const auto found = ATree->findItems(QString::fromUtf8(AText), Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
}

class Page : public ::testing::Test {
protected:
    // Order matters: the sectors and the user go into the cache, the cache into the context, the
    // context into the add-in, and only then is the add-in published. The plan manager comes last,
    // once its system file is written.
    void SetUp() override {
        install = &screener_ui_test::Install();
        // The stock tree: 股票 > (沪深A股 > 银行, 地产; 股票指数 > 上证), 创业板; fund tree 基金 > 开放式.
        const auto sub = [this](fakes::Sector* AParent, const char* AName, TStringList AMembers) {
            // The cache creates the sector and knows it by name; adding it to the parent as well
            // makes it a node of the tree.
            fakes::Sector* s = cache->sector(AName, std::move(AMembers));
            AParent->add(ZrPtr<fakes::Sector>(s));
            return s;
        };
        // Codes overlap on purpose: 600000.SH is in both 沪深A股 and 银行, and 000001.SZ in both 股票 and
        // 沪深A股, so the scope test can see duplicates being dropped.
        fakes::Sector* stocks = cache->sector("股票", {"000001.SZ"});
        fakes::Sector* a = sub(stocks, "沪深A股", {"600000.SH", "000001.SZ"});
        sub(a, "银行", {"600000.SH", "601398.SH"});
        sub(a, "地产", {"000002.SZ"});
        fakes::Sector* index = sub(stocks, "股票指数", {"000001.SH"});
        sub(index, "上证", {"000001.SH"});
        sub(stocks, "创业板", {"300001.SZ"});
        sub(cache->sector("基金", {}), "开放式", {"110001.OF"});
        cache->SetObject("IPlovanUser", user);
        context->cache = cache;
        addIn->SetContext(context.get());
        SetDataCubeAddIn(addIn.get());

        const auto systemFile = dir.write("plan_system.xml", platform::text::utf8ToCp936(kSystemPlans));
        // The user plan file does not exist yet; the saving test checks that it appears.
        plans = std::make_unique<TQEPlanManager>(TQEPlanFiles{systemFile, dir.path() / "user/plan_user.xml", {}},
                                                 install->catalogue.get());
    }
    // The page goes while the add-in, its context and the plans are still there for its destructor
    // to use.
    void TearDown() override {
        page.reset();
        SetDataCubeAddIn(nullptr);
        addIn->SetContext(nullptr);
    }
    // Can be called more than once in a test. The new page is constructed before the assignment
    // destroys the previous one, so for a moment both exist; a reference to the earlier page is
    // dead afterwards.
    TFrmPageEquityQuery2& NewPage() {
        page = std::make_unique<TFrmPageEquityQuery2>(nullptr, install->catalogue.get(), plans.get());
        // Records every text, and answers Yes only to a real yes/no question while answerYes is
        // set.
        page->Dialogs.Message = [this](const std::string& AText, const std::string&, TPageMessageIcon, bool AYesNo) {
            messages.push_back(AText);
            return AYesNo && answerYes;
        };
        // Each call takes the next prepared answer. An empty queue counts as Cancel, which is what
        // ends the loops that keep asking for a name.
        page->Dialogs.InputQuery = [this](const std::string&, const std::string&, std::string& AValue) {
            if (typed.empty())
                return false;
            AValue = typed.front();
            typed.erase(typed.begin());
            return true;
        };
        return *page;
    }

    screener_ui_test::Installation* install = nullptr;
    testkit::TempDir dir;
    ZrPtr<fakes::Cache> cache{new fakes::Cache};
    ZrPtr<zrfakes::PlovanUser> user{new zrfakes::PlovanUser};
    ZrPtr<zrfakes::Context> context{new zrfakes::Context};
    ZrPtr<ScreenerPageDataCubeAddIn> addIn{new ScreenerPageDataCubeAddIn};
    std::unique_ptr<TQEPlanManager> plans;
    // Declared after the plan manager, so it is destroyed before it even if TearDown has not reset
    // it.
    std::unique_ptr<TFrmPageEquityQuery2> page;
    std::vector<std::string> messages;
    std::vector<std::string> typed;
    bool answerYes = false;
};

}  // namespace

TEST(PageRules, PlanNamesAndPrefixes) {
    // 33 letters and two Chinese characters are 35 characters but 39 bytes in UTF-8, so this name
    // passes only if the limit counts characters.
    const std::string c35 = std::string(33, 'a') + "方案";  // 35 characters
    const std::pair<std::string, const char*> cases[] = {
        {c35, ""},
        {c35 + "x", "方案名限制长度为35位,请重新输入。"},
        {"  " + c35 + " ", ""},
        {"   ", "方案名不能为空！？"},
        {"a.b", "方案名称不能包含以下字符(~!@#$%^&*()+=:;/\\|)，请重新输入。"},
        {"a\"b", "方案名称不能包含以下字符(~!@#$%^&*()+=:;/\\|)，请重新输入。"},
        {"低估值-1_好", ""},
    };
    // The padded 35-character name is accepted and the three blanks count as empty, so the rules
    // look at the trimmed name. Digits, the hyphen and the underscore are allowed.
    for (const auto& [name, refusal] : cases)
        EXPECT_EQ(PlanNameRefusal(name), refusal) << name;
    // The template prefix is cut off for stocks only; the same name under funds stays whole.
    EXPECT_EQ(StripPlanPrefix("股票筛选模板——低估值", qeStock), "低估值");
    EXPECT_EQ(StripPlanPrefix("股票筛选模板——低估值", qeFund), "股票筛选模板——低估值");
    EXPECT_TRUE(IsExcludedScopeSector("Zelm行业指数(三级行业)"));
    EXPECT_FALSE(IsExcludedScopeSector("银行"));
}

TEST_F(Page, FirstStockSetBuildsEveryTreeAndASecondCallRebuildsNothing) {
    TFrmPageEquityQuery2& p = NewPage();
    // The page already reports stocks before any tree is built, so the first SetFuncDisplay(0)
    // must not be skipped as "no change".
    EXPECT_EQ(p.FuncDisplay(), dbStock);
    p.SetFuncDisplay(0);
    EXPECT_EQ(p.RebuildCount(), 1);
    EXPECT_EQ(Texts(p.SystemFunctions(), false), (std::vector<std::string>{"财务", "行情"}));
    EXPECT_NE(Find(p.SystemFunctions(), "每股收益"), nullptr);
    EXPECT_EQ(Find(p.SystemFunctions(), "每股基金"), nullptr);
    EXPECT_EQ(Find(p.SystemFunctions(), "每股藏"), nullptr);
    EXPECT_EQ(Texts(p.SystemPlans()), (std::vector<std::string>{"价值", "股票筛选模板——低估值", "高成长"}));
    // The first plan is selected, not the group above it.
    EXPECT_EQ(p.SystemPlans()->currentItem()->text(0), QString::fromUtf8("股票筛选模板——低估值"));
    EXPECT_TRUE(p.SystemFunctions()->topLevelItem(0)->font(0).bold());

    p.SetFuncDisplay(0);
    p.SetFuncDisplay(7);  // no set
    // Neither the repeated 0 nor the unknown 7 may cost a rebuild.
    EXPECT_EQ(p.RebuildCount(), 1);
    p.SetFuncDisplay(1);
    EXPECT_EQ(p.RebuildCount(), 2);
    EXPECT_EQ(p.SectorCategory(), bscFund);
    EXPECT_EQ(Texts(p.SystemPlans()), std::vector<std::string>{"基金优选"});
    // The sector tree follows the category: the stock branch is replaced by the fund branch.
    EXPECT_EQ(Texts(p.Sectors()), (std::vector<std::string>{"基金", "开放式"}));
}

TEST_F(Page, LoginTypeOneDropsTheForecastBranch) {
    // The branch goes into the installation's catalogue, which the fixture merely points to. The
    // reference is kept so that it can be removed at the end.
    TQEFunctionDefine& forecast = install->catalogue->RootGroup().Add();
    forecast.SetName("FORECASTG");
    forecast.DisplayName = "盈利预测";
    forecast.FuncDisplays = FuncDisplayBit(qeStock);
    // A new page for each type, since the trees are built anew with it and the user type has to be
    // set before that.
    for (const char* type : {"0", "1"}) {
        user->loginUserType = type;
        TFrmPageEquityQuery2& p = NewPage();
        p.SetFuncDisplay(0);
        // One comparison covers both directions: missing for type 1, present for type 0.
        EXPECT_EQ(Find(p.SystemFunctions(), "盈利预测") == nullptr, std::string(type) == "1") << type;
    }
    // Without this, another test in the same process would find a third top-level group next to 财务
    // and 行情.
    install->catalogue->RootGroup().Remove(&forecast);
}

TEST_F(Page, ScopeLeavesOutIndexSectorsAndCollectsEachCodeOnce) {
    TFrmPageEquityQuery2& p = NewPage();
    p.SetFuncDisplay(0);
    // 股票指数 is left out together with its child 上证, although both are in the cache.
    EXPECT_EQ(Texts(p.Sectors()), (std::vector<std::string>{"股票", "沪深A股", "银行", "地产", "创业板"}));
    // Reset: the first leaf checked, its ancestors partly.
    EXPECT_EQ(Find(p.Sectors(), "银行")->checkState(0), Qt::Checked);
    EXPECT_EQ(Find(p.Sectors(), "沪深A股")->checkState(0), Qt::PartiallyChecked);
    EXPECT_EQ(Find(p.Sectors(), "股票")->checkState(0), Qt::PartiallyChecked);
    EXPECT_EQ(p.SectorCount()->text(), QString::fromUtf8("   选中板块数： 1 个"));
    // Just the two codes of 银行: the partly checked ancestors add nothing, or 000001.SZ would
    // appear.
    EXPECT_EQ(p.CollectScope(), (std::vector<std::string>{"600000.SH", "601398.SH"}));

    // Checking the parent cascades to its child; both count, each code once.
    Find(p.Sectors(), "沪深A股")->setCheckState(0, Qt::Checked);
    EXPECT_EQ(Find(p.Sectors(), "银行")->checkState(0), Qt::Checked);
    EXPECT_EQ(Find(p.Sectors(), "地产")->checkState(0), Qt::Checked);
    // Three nodes are checked, but the count is 2: it takes the leaves 银行 and 地产 and not their
    // parent.
    EXPECT_EQ(p.SectorCount()->text(), QString::fromUtf8("   选中板块数： 2 个"));
    // The checked nodes hold 2 + 2 + 1 = 5 entries; 600000.SH occurs twice, which leaves 4 codes,
    // in ascending order.
    EXPECT_EQ(p.CollectScope(), (std::vector<std::string>{"000001.SZ", "000002.SZ", "600000.SH", "601398.SH"}));
    p.actResetScopeExecute();
    EXPECT_EQ(Find(p.Sectors(), "创业板")->checkState(0), Qt::Unchecked);
    // Back to the first leaf, 银行, with its two codes.
    EXPECT_EQ(p.CollectScope().size(), 2u);
}

TEST_F(Page, LoadingAPlanTakesItsExpressionAndNameWithoutPrefix) {
    TFrmPageEquityQuery2& p = NewPage();
    p.SetFuncDisplay(0);
    p.SystemPlans()->setCurrentItem(Find(p.SystemPlans(), "股票筛选模板——低估值"));
    p.LoadPlan(p.SystemPlans());
    EXPECT_EQ(p.CurrentPlanName(), "低估值");
    EXPECT_EQ(p.Expression()->text(), "#1");
    // The prefix is dropped for display only; the temporary plan keeps the full name.
    EXPECT_EQ(plans->TempPlan().Name, "股票筛选模板——低估值");
    // A group loads nothing.
    p.SystemPlans()->setCurrentItem(Find(p.SystemPlans(), "价值"));
    p.LoadPlan(p.SystemPlans());
    EXPECT_EQ(p.CurrentPlanName(), "低估值");
}

TEST_F(Page, SavingAsksAgainUntilTheNameWillDo) {
    TFrmPageEquityQuery2& p = NewPage();
    p.SetFuncDisplay(0);
    p.Expression()->setText("#1 and #2");
    const std::string c35 = std::string(35, 'n');
    // Four answers to one save: empty, 36 characters, a forbidden dot, and a good name with blanks
    // around it. The first three give one message each and a new question, the fourth ends the
    // loop.
    typed = {"", c35 + "n", "a.b", " " + c35 + " "};
    p.actSavePlanExecute();
    EXPECT_EQ(messages, (std::vector<std::string>{"方案名不能为空！？", "方案名限制长度为35位,请重新输入。",
                                                  "方案名称不能包含以下字符(~!@#$%^&*()+=:;/\\|)，请重新输入。"}));
    // Found under the trimmed name, so the blanks were removed before saving.
    TQEPlan* saved = plans->UserPlan().FindPlan(c35);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->Expression, "#1 and #2");
    EXPECT_FALSE(saved->IsGroup);
    EXPECT_EQ(Texts(p.UserPlans()), std::vector<std::string>{c35});
    // Saving writes the user file at once, not when the page closes.
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "user/plan_user.xml"));

    // The same name again: No asks anew (cancelled here), Yes overwrites.
    messages.clear();
    // One answer only: after the No the page asks again, finds the queue empty and takes that as
    // Cancel, so the count stays at 1.
    typed = {c35};
    p.actSavePlanExecute();
    EXPECT_EQ(messages, std::vector<std::string>{"方案已存在，是否覆盖？"});
    EXPECT_EQ(plans->UserPlan().Count(), 1);
    answerYes = true;
    p.Expression()->setText("#2");
    typed = {c35};
    p.actSavePlanExecute();
    EXPECT_EQ(plans->UserPlan().Count(), 1);
    // Overwriting replaces the content of the existing plan and adds no second one.
    EXPECT_EQ(plans->UserPlan().Items(0).Expression, "#2");
}

TEST_F(Page, RenamingRefusesAnotherPlansNameWithBlanks) {
    TFrmPageEquityQuery2& p = NewPage();
    p.SetFuncDisplay(0);
    // Saved in this order, 甲 becomes row 0 and 乙 row 1; the checks below address 乙 by that
    // position.
    for (const char* name : {"甲", "乙"}) {
        typed = {name};
        p.actSavePlanExecute();
    }
    p.actRenamePlanExecute();  // no plan node yet: nothing asked
    EXPECT_EQ(typed.size(), 0u);
    p.UserPlans()->setCurrentItem(Find(p.UserPlans(), "乙"));
    // setCurrentItem does not send itemClicked as a real mouse click would, so the signal is
    // raised by hand.
    Q_EMIT p.UserPlans()->itemClicked(p.UserPlans()->currentItem(), 0);

    struct Case {
        const char* typed;
        const char* message;
        const char* name;
    };
    // Names are compared without their outer blanks, so " 甲 " collides with 甲, and "乙  " even with
    // the plan's own name. An accepted name is stored as typed, blanks included. An empty message
    // means that none may appear.
    const Case cases[] = {
        {" 甲 ", "方案已存在!", "乙"},
        {"乙  ", "方案已存在!", "乙"},
        {" 丙 ", "", " 丙 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        messages.clear();
        typed = {c.typed};
        p.UserPlans()->setCurrentItem(p.UserPlans()->topLevelItem(1));
        p.actRenamePlanExecute();
        EXPECT_EQ(messages.empty() ? std::string() : messages.front(), c.message);
        EXPECT_EQ(plans->UserPlan().Items(1).Name, c.name);
    }
}

TEST_F(Page, ConditionGridEditsInPlace) {
    TFrmPageEquityQuery2& p = NewPage();
    p.SetFuncDisplay(0);
    // The grid has to be on screen, because the search for the open editor further down goes by
    // visibility.
    p.show();
    // Two indicators from the catalogue: double-click adds the selected one.
    for (const char* name : {"每股收益", "每股净资产"}) {
        p.SystemFunctions()->setCurrentItem(Find(p.SystemFunctions(), name));
        p.actAddFunctionExecute();
    }
    TConditionGridView* grid = p.PlanTree();
    ASSERT_EQ(grid->topLevelItemCount(), 2);
    EXPECT_EQ(grid->topLevelItem(1)->text(ccIndicator), QString::fromUtf8("每股净资产"));

    // A blank operator opens no value editor.
    grid->setCurrentItem(grid->topLevelItem(0), ccValue);
    grid->editItem(grid->topLevelItem(0), ccValue);
    // The value editor depends on the operator, so a row without one has nothing to open.
    EXPECT_EQ(grid->findChild<QComboBox*>("ConditionCombo"), nullptr);

    // The operator list: choosing from it stores the text and resets the expression.
    p.Expression()->setText("#1 or #2");
    grid->setCurrentItem(grid->topLevelItem(0), ccOperator);
    grid->editItem(grid->topLevelItem(0), ccOperator);
    auto* combo = grid->findChild<QComboBox*>("ConditionCombo");
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 9);
    combo->setCurrentIndex(combo->findText(">"));
    // Setting the index from code does not send activated; only a user's choice does, so the test
    // sends it itself.
    Q_EMIT combo->activated(combo->currentIndex());
    EXPECT_EQ(grid->topLevelItem(0)->text(ccOperator), ">");
    // The hand-written "#1 or #2" is replaced by an expression naming row 1 alone, the one row
    // that has an operator by now.
    EXPECT_EQ(p.Expression()->text(), "#1");

    // Down in a closed list ends the edit and moves to the next row.
    grid->setCurrentItem(grid->topLevelItem(0), ccOperator);
    grid->editItem(grid->topLevelItem(0), ccOperator);
    // The earlier combo box may still be a child of the grid while it waits to be deleted, so the
    // visible one is picked instead of the first one found.
    combo = nullptr;
    for (QComboBox* c : grid->findChildren<QComboBox*>("ConditionCombo"))
        if (c->isVisible())
            combo = c;
    ASSERT_NE(combo, nullptr);
    // In a closed combo box Down would normally step to the next entry; here it must leave the
    // cell and move the row instead.
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(grid->FocusedRow(), 1);

    // The check cell flips instead of editing.
    grid->editItem(grid->topLevelItem(1), ccVisible);
    EXPECT_EQ(grid->topLevelItem(1)->checkState(ccVisible), Qt::Unchecked);
    // Brings the temporary plan up to date with the grid, so that the flipped check can be read as
    // the condition's Visible flag.
    p.PrepareTempPlan(false);
    EXPECT_FALSE(plans->TempPlan().Conditions(1).Visible);

    // Delete, then a new screening empties everything.
    grid->setCurrentItem(grid->topLevelItem(0));
    p.actConditionGridDeleteExecute();
    EXPECT_EQ(grid->topLevelItemCount(), 1);
    p.actNewExecute();
    EXPECT_EQ(grid->topLevelItemCount(), 0);
    // The expression goes with the conditions, since its numbers would refer to rows that no
    // longer exist.
    EXPECT_EQ(p.Expression()->text(), "");
}

TEST_F(Page, ParameterDialogEditsTheFocusedCondition) {
    TFrmPageEquityQuery2& p = NewPage();
    p.SetFuncDisplay(0);
    TQEFunctionDefine* mac = install->catalogue->GetFunctionDefine("MAC5", true);
    p.ConfirmFunction("五宏", mac);
    p.PlanTree()->setCurrentItem(p.PlanTree()->topLevelItem(0));
    int shown = 0;
    // Stands in for the modal dialog: it changes the first editor and returns true, as if the user
    // had confirmed. The counter shows whether the dialog was asked for at all.
    p.Dialogs.EditParams = [&](TdlgPlanParamsEditor& ADialog) {
        ++shown;
        ADialog.EditorList()[0]->SetMacroName("a2");
        return true;
    };
    p.actConditionEditParamExecute();
    EXPECT_EQ(shown, 1);
    // The change made in the editor has reached the condition itself, not just the dialog's copy.
    EXPECT_EQ(plans->TempPlan().Conditions(0).FunctionParams.at(0).MacroName, "a2");
    // No parameters: no dialog.
    p.ConfirmFunction("每股收益", install->catalogue->GetFunctionDefine("EPS", true));
    p.PlanTree()->setCurrentItem(p.PlanTree()->topLevelItem(1));
    p.actConditionEditParamExecute();
    // Still 1: EPS has no parameters, so the second call ended before any dialog.
    EXPECT_EQ(shown, 1);
}

// The page freed while its parameter dialog is up (its window closed
// meanwhile) frees the dialog once and changes no condition after it.
TEST_F(Page, ThePageFreedWhileItsParameterDialogIsUpIsNotTouchedAfter) {
    NewPage().SetFuncDisplay(0);
    // The fixture must give up ownership, or the page deleted below would be deleted again in
    // TearDown. The QPointer turns null by itself when the page dies.
    QPointer<TFrmPageEquityQuery2> p(page.release());
    p->ConfirmFunction("五宏", install->catalogue->GetFunctionDefine("MAC5", true));
    p->PlanTree()->setCurrentItem(p->PlanTree()->topLevelItem(0));
    p->show();
    const std::size_t before = plans->TempPlan().Conditions(0).FunctionParams.size();
    bool asked = false;
    // Has to be set up before the action, which does not return until the dialog is closed. The
    // callback runs inside the dialog's own event loop, so the page dies while its method is still
    // on the call stack.
    testkit::whenModal([&](QWidget* AModal) {
        asked = dynamic_cast<TdlgPlanParamsEditor*>(AModal) != nullptr;
        delete p.data();
    });
    p->actConditionEditParamExecute();
    EXPECT_TRUE(asked);
    EXPECT_FALSE(p);
    // Can be read after the page's death because the temporary plan belongs to the plan manager,
    // not to the page.
    EXPECT_EQ(plans->TempPlan().Conditions(0).FunctionParams.size(), before);
}

TEST_F(Page, PopupMenusOfferTheirCommands) {
    TFrmPageEquityQuery2& p = NewPage();
    // Writes a separator as "-", so the expected lists check the grouping of the commands as well
    // as their order.
    const auto captions = [](QWidget* AWidget) {
        std::vector<std::string> texts;
        for (QAction* a : AWidget->actions())
            texts.push_back(a->isSeparator() ? "-" : a->text().toStdString());
        return texts;
    };
    EXPECT_EQ(captions(p.PlanTree()),
              (std::vector<std::string>{"删除条件", "全部清除", "-", "上移", "下移", "-", "编辑条件参数", "指标帮助"}));
    EXPECT_EQ(captions(p.SystemFunctions()), std::vector<std::string>{"指标帮助"});
    EXPECT_EQ(captions(p.UserPlans()), (std::vector<std::string>{"删除", "更名"}));
    EXPECT_EQ(captions(p.SystemPlans()), std::vector<std::string>{"方案说明"});
    // The scope menu resets the scope.
    p.SetFuncDisplay(0);
    Find(p.Sectors(), "创业板")->setCheckState(0, Qt::Checked);
    // The first action of the scope tree is the reset; triggering it runs the same path as a click
    // in the menu.
    p.Sectors()->actions().front()->trigger();
    EXPECT_EQ(Find(p.Sectors(), "创业板")->checkState(0), Qt::Unchecked);
}

namespace {

// A browser page that records where it is sent.
using PagrPage = zrfakes::PagrPage;

// Both ways of asking for a page give the same object, so the test sees every navigation whichever
// way the screener takes.
class Pagr : public TZrRefCounted, public IZrPagr {
public:
    ZrPtr<PagrPage> page = zrMake<PagrPage>();
    ZrHandle GetApplicationHandle() override { return 0; }
    void SetApplicationHandle(ZrHandle) override {}
    ZrPtr<IZrPagrPage> GetPagrPage(IZrSession*, IZrMasterPage*) override { return page; }
    ZrPtr<IZrPagrPage> GetPagrPageEmbedded(IZrSession*, IZrMasterPage*, ZrHandle) override { return page; }
};

class PagrContext : public zrfakes::Context {
public:
    ZrPtr<Pagr> pagr = zrMake<Pagr>();
    ZrPtr<IZrPagr> GetPagr() override { return pagr; }
};

}  // namespace

TEST_F(Page, HelpOpensTheConfiguredWebPageOnly) {
    ZrPtr<PagrContext> browsing = zrMake<PagrContext>();
    browsing->cache = cache;
    // The browsing context replaces the fixture's before the page is created, and shares its cache
    // so that sectors and user are still found.
    addIn->SetContext(browsing.get());
    TFrmPageEquityQuery2& p = NewPage();
    const std::filesystem::path ini = platform::paths::userDir() / "etc/EquityQuery/HelpUrl.ini";
    std::filesystem::remove(ini);
    p.actHelpExecute();  // no file: nothing
    struct Case {
        const char* text;
        std::size_t navigations;
    };
    // The counts add up over the cases. A missing HelpUrl key and a file: address leave the count
    // at 1; http and https addresses are opened, giving 1 and then 2.
    const Case cases[] = {
        {"[Help]\r\nHelpUrl=https://help.example/screener\r\n", 1},
        {"[Help]\r\nOther=x\r\n", 1},
        {"[Help]\r\nHelpUrl=file:///etc/passwd\r\n", 1},
        {"[Help]\r\nHelpUrl=http://help.example/a\r\n", 2},
    };
    for (const Case& c : cases) {
        std::filesystem::create_directories(ini.parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the help action reads it. Binary mode keeps the line ends as written.
        std::ofstream(ini, std::ios::binary) << c.text;
        p.actHelpExecute();
        EXPECT_EQ(browsing->pagr->page->navigated.size(), c.navigations) << c.text;
    }
    EXPECT_EQ(browsing->pagr->page->navigated.front(), "https://help.example/screener");
    EXPECT_TRUE(browsing->pagr->page->shown);
    std::filesystem::remove(ini);
    page.reset();
    // The page was dropped while its browsing context was still in place; now the fixture's
    // context returns, as TearDown expects.
    addIn->SetContext(context.get());
}

TEST_F(Page, OpeningThePageLeavesTheProcesssDateSettingsAlone) {
    // Dates the page shows take their pattern with them; nothing it does
    // changes how the rest of the program writes or reads a date.
    const TDateTime day = core::format::EncodeDate(2012, 6, 5);
    // Takes a snapshot at three levels: the C library's locale, Qt's default locale and the
    // program's own date formatting. setlocale with a null pointer only asks and changes nothing.
    const auto settings = [&] {
        const QLocale locale;
        return std::vector<std::string>{std::setlocale(LC_ALL, nullptr),
                                        locale.name().toStdString(),
                                        locale.dateFormat(QLocale::ShortFormat).toStdString(),
                                        locale.dateFormat(QLocale::LongFormat).toStdString(),
                                        core::format::FormatDateTime("ddddd", day),
                                        core::format::FormatDateTime("yyyy/mm/dd", day),
                                        core::format::FormatDate(day)};
    };
    const std::vector<std::string> before = settings();
    TFrmPageEquityQuery2& p = NewPage();
    p.resize(1010, 580);
    p.show();
    // Layout and first painting happen here, so a setting changed as late as that is caught too.
    QCoreApplication::processEvents();
    EXPECT_EQ(settings(), before);
    page.reset();
    // Compared again after the page is gone, since a destructor could alter the settings as well.
    EXPECT_EQ(settings(), before);
}
