/*
 * Drives the calculators' stock selector, index and sector picker and column chooser without a
 * user. The fixture fills a cache with two shares, a warrant and a sector and hands it over
 * through a fake context; smart input and the modal run are replaced by functions that give the
 * choice at once. The tests then call the click handlers or send keys and compare the lists, the
 * combo and the collected error texts.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "core/contracts/tests/ContractFakes.h"
#include "core/sector/tests/SectorFakes.h"
#include "outside/cache/ZrCache.h"
#include "reportcentre/calc/ui/URCCalcPickers.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"

namespace reportcentre::calc::tests {
namespace {

using PickerContext = zrfakes::BasicContext<IZrCache>;

struct Pickers : ::testing::Test {
    ZrPtr<PickerContext> context = zrMake<PickerContext>();
    std::vector<std::string> Errors;
    testkit::TempDir dir;

    void SetUp() override {
        auto cache = zrMake<cachelib::TZrCache>();
        // Two pointers are made from one raw object here, so ZrPtr depends on a reference count
        // kept in the object itself.
        cache->AddSecurity(ZrPtr<IZrSecurity>(zrMake<fakes::Security>("600000.SH", "浦发银行", "A").get()));
        cache->AddSecurity(ZrPtr<IZrSecurity>(zrMake<fakes::Security>("600036.SH", "招商银行", "A").get()));
        cache->AddSecurity(ZrPtr<IZrSecurity>(zrMake<fakes::Security>("580001.SH", "甲权证", "QZ").get()));
        cache->AddSector(ZrPtr<IZrSector>(zrMake<fakes::Sector>("银行", TStringList{"600000.SH", "600036.SH"}).get()));
        context->cache = ZrPtr<IZrCache>(cache.get());
    }
    // Builds a selector whose settings file does not exist in the fresh folder, so no stored
    // choice can reach a test. Its errors are collected in the fixture, which must outlive the
    // dialog.
    std::unique_ptr<ui::TfrmStockSelectorDialog> Selector() {
        auto dialog =
            std::make_unique<ui::TfrmStockSelectorDialog>(context.get(), nullptr, (dir / "missing.config").string());
        dialog->ShowError = [this](const std::string& AText) { Errors.push_back(AText); };
        return dialog;
    }
};

TEST_F(Pickers, MovingASectorsMembersTwiceAddsEachCodeOnce) {
    auto dialog = Selector();
    EXPECT_EQ(dialog->UserName(), "testuser");
    // The members of 银行, as a click on its node lists them, moved twice.
    for (int round = 0; round < 2; ++round) {
        // The first move emptied the left list, so it is filled again. In the second round both
        // codes are already chosen: they must leave the left list without being added again.
        dialog->LBSec()->clear();
        dialog->LBSec()->addItems({"600000.SH[浦发银行]", "600036.SH[招商银行]"});
        dialog->BtRightAllClick();
    }
    EXPECT_EQ(dialog->Selected(), (std::vector<std::string>{"600000.SH[浦发银行]", "600036.SH[招商银行]"}));
    EXPECT_EQ(dialog->LBSec()->count(), 0);
    dialog->LBSelected()->item(0)->setSelected(true);
    dialog->BtLeftClick();
    EXPECT_EQ(dialog->Selected(), std::vector<std::string>{"600036.SH[招商银行]"});
    EXPECT_EQ(dialog->LBSec()->count(), 1);
}

TEST_F(Pickers, TypedCodesAreCheckedAndAddedOnce) {
    auto dialog = Selector();
    std::string pick = "580001.SH";
    // pick is captured by reference, so assigning it later changes what the next key chooses.
    dialog->PickFromSmartInput = [&](int, int, char32_t) { return pick; };
    dialog->show();
    // A warrant passes the first check and is then refused as no stock.
    QTest::keyClick(dialog->edCode(), Qt::Key_5);
    // The error is waited for while events are processed, because it need not be there when the
    // key click returns.
    ASSERT_TRUE(testkit::waitFor([&] {
        QCoreApplication::processEvents();
        return !Errors.empty();
    }));
    EXPECT_EQ(Errors, std::vector<std::string>{"无效股票代码: [580001.SH]"});
    EXPECT_TRUE(dialog->Selected().empty());
    pick = "600000.SH";
    // The first pass adds the share; the second finds it chosen already and reports the duplicate
    // instead.
    for (int i = 0; i < 2; ++i) {
        QTest::keyClick(dialog->edCode(), Qt::Key_6);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(dialog->Selected(), std::vector<std::string>{"600000.SH[浦发银行]"});
    EXPECT_EQ(Errors.back(), "成份已存在: [600000.SH]，\n请重新输入。");
    EXPECT_EQ(dialog->edCode()->text(), "");
}

TEST_F(Pickers, AnIndexAlreadyOfferedIsSelectedWithoutInsertingIt) {
    ui::TViewSelForm picker(context.get());
    QComboBox combo;
    // The last entry is the command for more indexes, not an index.
    combo.addItems({"上证综合指数", "沪深300", "更多指数..."});
    std::string choose = "沪深300";
    picker.RunModal = [&](ui::TViewSelForm& AForm) {
        // The tree owns its items, so they are not deleted here.
        auto* parent = new QTreeWidgetItem(AForm.tvIndexs(), {"指数"});
        AForm.tvIndexsDblClick(parent);  // a category is no index
        AForm.tvIndexsDblClick(new QTreeWidgetItem(parent, {QString::fromStdString(choose)}));
        // 1 stands for an accepted dialog and 0, further down, for a cancelled one.
        return 1;
    };
    EXPECT_TRUE(picker.IndexVeiwSel(combo, QPoint(10, 10)));
    EXPECT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.currentText(), "沪深300");
    choose = "中证500";
    EXPECT_TRUE(picker.IndexVeiwSel(combo, QPoint(10, 10)));
    EXPECT_EQ(combo.count(), 4);
    // A new index goes in before the command entry: of four entries it is at position 2 and the
    // command stays at 3.
    EXPECT_EQ(combo.currentIndex(), 2);
    EXPECT_EQ(combo.itemText(3), "更多指数...");
    picker.RunModal = [](ui::TViewSelForm&) { return 0; };
    EXPECT_FALSE(picker.IndexVeiwSel(combo, QPoint(10, 10)));
    std::string sector = "old";
    EXPECT_FALSE(picker.SectorViewSel(sector, QPoint(0, 0)));
    // A cancelled choice must leave the caller's text untouched.
    EXPECT_EQ(sector, "old");
}

TEST_F(Pickers, TheColumnChooserTicksAllOrNone) {
    ui::TfrmFundColumn chooser;
    chooser.SetColumns({{"代码", true}, {"名称", false}, {"收益", true}});
    EXPECT_EQ(chooser.Ticked(), (std::vector<bool>{true, false, true}));
    chooser.btn3Click();
    EXPECT_EQ(chooser.Ticked(), (std::vector<bool>{true, true, true}));
    chooser.btn4Click();
    EXPECT_EQ(chooser.Ticked(), (std::vector<bool>{false, false, false}));
    // The buttons are wired to the same ticks.
    chooser.btn3()->click();
    EXPECT_EQ(chooser.Ticked(), (std::vector<bool>{true, true, true}));
    chooser.btn4()->click();
    EXPECT_EQ(chooser.Ticked(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(chooser.lbl1()->text(), "设置可见栏目");
    EXPECT_TRUE(chooser.btn1()->isDefault());
}

}  // namespace
}  // namespace reportcentre::calc::tests
