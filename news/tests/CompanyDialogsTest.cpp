// The company bulletins' subscription and advanced search over an in-memory
// cache of securities and sectors: what they show of a condition, what they
// write back, the 25-security limit and the codes the chosen entries keep.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>

#include "core/format/ZrFormat.h"
#include "core/sector/tests/SectorFakes.h"
#include "news/uZrInfoReader.h"
#include "news/ui/uZrFinaUiHooks.h"
#include "news/ui/ufrmCompanyInfoOrder.h"

namespace news::ui {
namespace {

using fakes::Cache;
using fakes::Sector;

// Both dialogs work on this data: a column tree where 股票 has two subjects and 基金 has none, and a
// cache whose 沪深股票 sector holds one sector of 30 members and one of 2. Message boxes are collected
// in boxes, so a refusal can be checked without a window waiting for input.
struct CompanyDialogsTest : ::testing::Test {
    TZrInfoColumnItem root{nullptr, "p2"};
    ZrPtr<Cache> cache{new Cache};
    std::vector<std::string> boxes;

    void SetUp() override {
        TZrInfoColumnItem* shares = root.AddSubColumn("s");
        shares->ColumnName = "股票";
        for (const auto& [id, name] : {std::pair{"20", "定期报告"}, std::pair{"21", "临时公告"}})
            shares->AddSubColumn(id)->ColumnName = name;
        root.AddSubColumn("f")->ColumnName = "基金";
        Sector* system = cache->sector("沪深股票");
        TStringList members;
        // 600000.SH to 600029.SH, named 甲0 to 甲29: enough members to run past the limit of 25.
        for (int i = 0; i < 30; ++i) {
            const std::string code = std::to_string(600000 + i) + ".SH";
            cache->security(code, "甲" + std::to_string(i), "1");
            members.push_back(code);
        }
        // Two shares of one name stay apart by their codes.
        cache->security("000001.SZ", "同名", "1");
        cache->security("000002.SZ", "同名", "1");
        system->add(ZrPtr<Sector>(new Sector("上证A股", members, false, 2)));
        system->add(ZrPtr<Sector>(new Sector("同名股", {"000001.SZ", "000002.SZ"}, false, 2)));
        FinaUiHooks().MessageBox = [this](QWidget*, const std::string& t, const std::string&, TZrBoxKind) {
            boxes.push_back(t);
        };
    }
    // The message hook captures this, so it must not stay installed once the fixture is gone.
    void TearDown() override { ResetFinaUiHooks(); }
    // Searches at every depth and returns the first exact match, or null when there is none; a
    // caller that uses the result directly needs the text to be in the tree.
    static QTreeWidgetItem* Item(QTreeWidget* ATree, const QString& AText) {
        const QList<QTreeWidgetItem*> found = ATree->findItems(AText, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }
};

TEST_F(CompanyDialogsTest, TheSubscriptionShowsAndWritesItsTypesAndSectors) {
    TZrFinaInfoCondition c;
    c.FName = "我的公告";
    c.FSubjectIDs = "21";
    c.FSectorNames = "同名股";
    c.FStartTime = 45000;
    TfrmCompanyInfoOrder dialog(nullptr, cache.get(), c, &root);
    EXPECT_EQ(dialog.FStockType, "股票");
    EXPECT_EQ(dialog.cbxStockType->count(), 4);
    ASSERT_TRUE(Item(dialog.RzCheckTreeSubject, "临时公告"));
    // FSubjectIDs holds column IDs, not names: 21 is the ID SetUp gave 临时公告, so its box is checked
    // and that of 定期报告, 20, is not.
    EXPECT_EQ(Item(dialog.RzCheckTreeSubject, "临时公告")->checkState(0), Qt::Checked);
    EXPECT_EQ(Item(dialog.RzCheckTreeSubject, "定期报告")->checkState(0), Qt::Unchecked);
    EXPECT_EQ(Item(dialog.cktSector, "同名股")->checkState(0), Qt::Checked);
    // 港股 has no bulletin column: an empty subject tree and no sectors.
    dialog.cbxStockType->setCurrentIndex(1);
    EXPECT_EQ(dialog.FStockType, "港股");
    EXPECT_EQ(dialog.RzCheckTreeSubject->topLevelItemCount(), 0);
    EXPECT_EQ(dialog.cktSector->topLevelItemCount(), 0);
    // Only 上证A股 is checked by hand after the return to 股票. The 21 and 同名股 expected at the end show
    // that the earlier choices come back with the type.
    dialog.cbxStockType->setCurrentIndex(0);
    Item(dialog.cktSector, "上证A股")->setCheckState(0, Qt::Checked);
    // A missing name is refused and nothing is written.
    dialog.edtOrderName->setText("  ");
    // Called directly, as accepting the dialog would do, so no event loop is needed. A name of
    // spaces alone counts as missing.
    dialog.done(QDialog::Accepted);
    EXPECT_EQ(boxes, std::vector<std::string>{"请输入订阅的名称"});
    EXPECT_EQ(c.FName, "我的公告");
    dialog.edtOrderName->setText("公告二");
    dialog.done(QDialog::Accepted);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(c.FName, "公告二");
    EXPECT_EQ(c.FID, -101);
    EXPECT_EQ(c.FSubjectIDs, "21");
    // The names follow the order of the tree, not of the clicks: 上证A股 was checked last and comes
    // first.
    EXPECT_EQ(c.FSectorNames, "上证A股,同名股");
    // The start time is not carried over: 45000 went in and 0 comes out.
    EXPECT_EQ(c.FStartTime, 0);
}

TEST_F(CompanyDialogsTest, TheSearchChoosesAtMostTwentyFiveSecuritiesByTheirCodes) {
    TZrFinaInfoCondition c;
    c.FKeyword = "年报";
    c.FCodes = "600003.SH,999999.SH";
    c.FStartTime = core::format::EncodeDate(2024, 1, 2);
    TfrmCompanyAdvanceSearch dialog(nullptr, cache.get(), c, &root);
    EXPECT_EQ(dialog.RzEditKeyWord->text(), "年报");
    EXPECT_EQ(dialog.RzDateTimeEditStart->date(), QDate(2024, 1, 2));
    // The condition was given no end, so the dialog offers today.
    EXPECT_EQ(dialog.RzDateTimeEditEnd->date(), QDate::currentDate());
    // Codes the cache does not know are not shown.
    ASSERT_EQ(dialog.lbxSelectedSectorMembers->count(), 1);
    EXPECT_EQ(dialog.lbxSelectedSectorMembers->item(0)->text(), "600003[甲3]");

    dialog.treeSectors->setCurrentItem(Item(dialog.treeSectors, "上证A股"));
    ASSERT_EQ(dialog.lbxSectorMembers->count(), 30);
    // ">" skips what is chosen already.
    dialog.lbxSectorMembers->item(3)->setSelected(true);
    dialog.lbxSectorMembers->item(5)->setSelected(true);
    dialog.actAddSecurityExecute();
    ASSERT_EQ(dialog.lbxSelectedSectorMembers->count(), 2);
    EXPECT_EQ(dialog.lbxSelectedSectorMembers->item(1)->text(), "600005[甲5]");
    // ">>" takes every member, duplicates too, until 25.
    dialog.actAddALLExecute();
    // Two entries were there, so 23 more fit: 600000 to 600022. They begin at row 2, which puts
    // the second 600003 at row 2 + 3 = 5.
    EXPECT_EQ(dialog.lbxSelectedSectorMembers->count(), 25);
    EXPECT_EQ(dialog.lbxSelectedSectorMembers->item(2)->text(), "600000[甲0]");
    EXPECT_EQ(dialog.lbxSelectedSectorMembers->item(5)->text(), "600003[甲3]");
    // One box for the whole run, although seven of the thirty members found no room.
    EXPECT_EQ(boxes, std::vector<std::string>{"最多为25个，已达到最大。"});
    dialog.actDelALLExecute();
    EXPECT_EQ(dialog.lbxSelectedSectorMembers->count(), 0);

    // Two shares of one name: each entry's own code reaches the condition.
    dialog.treeSectors->setCurrentItem(Item(dialog.treeSectors, "同名股"));
    dialog.actAddALLExecute();
    dialog.done(QDialog::Accepted);
    // The name 同名 alone could not tell the two entries apart, so the codes have to travel with the
    // entries.
    EXPECT_EQ(c.FCodes, "000001.SZ,000002.SZ");
    // The date passes through its editor unchanged, unlike the subscription's start time, which is
    // reset.
    EXPECT_EQ(c.FStartTime, core::format::EncodeDate(2024, 1, 2));
}

}  // namespace
}  // namespace news::ui
