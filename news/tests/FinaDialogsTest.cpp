// The column chooser and the news dialogs, offscreen.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>

#include "news/uZrFinaView.h"
#include "news/uZrInfoReader.h"
#include "news/ui/uZrFinaUiHooks.h"
#include "news/ui/ufrmCustomFields.h"
#include "news/ui/ufrmNewsInfoOrder.h"

namespace news::ui {
namespace {

// The view owns five fields whose ids equal their positions, the third with an empty display name.
// The user list holds plain pointers into the view, so it is valid only as long as the view lives
// and its fields stay in place.
struct CustomFieldsTest : ::testing::Test {
    TZrFinaView view;
    std::vector<PZrFinaInfoField> user;
    CustomFieldsTest() {
        for (const char* name : {"A", "B", "", "C", "D"}) {
            auto f = std::make_unique<TZrFinaInfoField>();
            // The count is read before the field is added, which makes the id the field's own
            // index: A is 0, B is 1, C is 3 and D is 4.
            f->FID = static_cast<std::int32_t>(view.FieldCount());
            f->FDisplayName = name;
            view.AddField(std::move(f));
        }
        user = {view.Field(3), view.Field(4)};  // C, D shown
    }
    // The hooks outlive a test body, and a test's lambda captures its locals by reference. Without
    // the reset a later dialog could call into a dead stack frame.
    void TearDown() override { ResetFinaUiHooks(); }
    static std::vector<std::string> Texts(QListWidget* AList) {
        std::vector<std::string> out;
        for (int i = 0; i < AList->count(); ++i)
            out.push_back(AList->item(i)->text().toStdString());
        return out;
    }
};

TEST_F(CustomFieldsTest, ListsMoveFromTheLastSelectedOn) {
    TfrmCustomFields d(nullptr, view, user);
    // The empty display name appears in neither list.
    EXPECT_EQ(Texts(d.RzListBoxAllFields), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(Texts(d.RzListBoxSelFields), (std::vector<std::string>{"C", "D"}));
    d.RzListBoxAllFields->item(0)->setSelected(true);
    d.RzListBoxAllFields->item(1)->setSelected(true);
    // The click walks the selection from the end: B is appended first and A after it, so C, D
    // becomes C, D, B, A.
    d.RzButtonAddField->click();
    EXPECT_EQ(Texts(d.RzListBoxSelFields), (std::vector<std::string>{"C", "D", "B", "A"}));
    EXPECT_TRUE(Texts(d.RzListBoxAllFields).empty());

    // Up leaves the first in place; the selection moves with its entry.
    d.RzListBoxSelFields->item(0)->setSelected(true);
    d.RzListBoxSelFields->item(2)->setSelected(true);
    // Rows 0 and 2 are selected, C and B. C has nowhere to go, B changes places with D, and C, D,
    // B, A becomes C, B, D, A.
    d.RzBitBtn4->click();
    EXPECT_EQ(Texts(d.RzListBoxSelFields), (std::vector<std::string>{"C", "B", "D", "A"}));
    // C and B are still selected after the move, so the selection is cleared first; otherwise they
    // would go down together with A. A is already last, and the order stays as it was.
    d.RzListBoxSelFields->clearSelection();
    d.RzListBoxSelFields->item(3)->setSelected(true);
    d.RzBitBtn5->click();
    EXPECT_EQ(Texts(d.RzListBoxSelFields), (std::vector<std::string>{"C", "B", "D", "A"}));
    // The shown names are mapped back to the view's own field pointers in list order: C, B, D, A
    // give the positions 3, 1, 4, 0.
    EXPECT_EQ(d.ShownFields(),
              (std::vector<PZrFinaInfoField>{view.Field(3), view.Field(1), view.Field(4), view.Field(0)}));
    // "<<" from the last to the first.
    d.RzButtonDelAll->click();
    EXPECT_EQ(Texts(d.RzListBoxAllFields), (std::vector<std::string>{"A", "D", "B", "C"}));
}

// Confirming with no field shown goes through the question hook. A false answer keeps the dialog
// open, a true one accepts it with an empty result.
TEST_F(CustomFieldsTest, AnEmptyChoiceAsksFirst) {
    TfrmCustomFields d(nullptr, view, user);
    d.RzButtonDelAll->click();
    int asked = 0;
    // The lambda reads this variable at the time of the call, so the one hook can refuse the first
    // click and agree to the second.
    bool answer = false;
    FinaUiHooks().Question = [&](QWidget*, const std::string& t, const std::string&) {
        ++asked;
        EXPECT_EQ(t, "如果选中的字段为空表示：您将放弃此次操作？");
        return answer;
    };
    // A dialog that was never shown is not visible either, so the check after the second click
    // would prove nothing without this.
    d.show();
    d.BitBtn1->click();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(d.isVisible());  // cancelled: the dialog stays
    answer = true;
    d.BitBtn1->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(d.ShownFields().empty());
}

}  // namespace
}  // namespace news::ui

namespace news::ui {
namespace {

// A root with eleven leaves under one parent and one leaf beside it.
struct SubjectTree {
    // The dialogs receive the address of this root. The tests declare the tree before the dialog,
    // so it is destroyed after it.
    TZrInfoColumnItem root{nullptr, "0"};
    SubjectTree() {
        TZrInfoColumnItem* parent = root.AddSubColumn("1");
        parent->ColumnName = "公司";
        // The ids run from 100 to 110, so leaf i has the id 100 + i. Eleven leaves are one more
        // than the ten that may be checked together.
        for (int i = 0; i < 11; ++i)
            parent->AddSubColumn(std::to_string(100 + i))->ColumnName = "栏目" + std::to_string(i);
        root.AddSubColumn("2")->ColumnName = "要闻";
    }
};

// Collects the children of the first top-level item, in tree order; the single subject beside that
// parent is not among them. The tree must be filled already, since the first item is used without
// a null check.
std::vector<QTreeWidgetItem*> Leaves(QTreeWidget* ATree) {
    std::vector<QTreeWidgetItem*> out;
    for (int i = 0; i < ATree->topLevelItem(0)->childCount(); ++i)
        out.push_back(ATree->topLevelItem(0)->child(i));
    return out;
}

// Follows a subscription from its stored condition into the dialog and back. The dialog works on
// the caller's condition, and the checks around the two accepts show that it is written only when
// the name is accepted.
TEST(NewsSubscription, TenSubjectsAtMostAndNoParents) {
    SubjectTree t;
    TZrFinaInfoCondition c;
    c.FName = "订阅";
    c.FSubjectIDs = "101,2";
    c.FSource = "外电";  // not a known source
    TfrmNewsInfoOrder d(nullptr, c, &t.root);
    d.FillSourceList({"新华社", "证券时报"});
    EXPECT_EQ(d.cbxSource->currentIndex(), -1);
    EXPECT_EQ(CheckedSubjectIDs(d.RzCheckTreeSubject), "101,2");
    // The parent has no check box.
    EXPECT_FALSE(d.RzCheckTreeSubject->topLevelItem(0)->flags() & Qt::ItemIsUserCheckable);
    std::vector<QTreeWidgetItem*> leaves = Leaves(d.RzCheckTreeSubject);
    // Two subjects are checked from the start, 101 and 2. The leaves 2 to 9 add eight more, which
    // reaches the limit exactly.
    for (int i = 2; i < 10; ++i)
        leaves[static_cast<std::size_t>(i)]->setCheckState(0, Qt::Checked);  // ten now
    leaves[10]->setCheckState(0, Qt::Checked);
    EXPECT_EQ(leaves[10]->checkState(0), Qt::Unchecked);  // the 11th is refused
    // The limit counts what is checked at the moment, not how often a box was ticked: giving up
    // 102 makes room for 110.
    leaves[2]->setCheckState(0, Qt::Unchecked);
    leaves[10]->setCheckState(0, Qt::Checked);
    EXPECT_EQ(leaves[10]->checkState(0), Qt::Checked);

    // No name: the message, and nothing written.
    std::vector<std::string> boxes;
    FinaUiHooks().MessageBox = [&](QWidget*, const std::string& t, const std::string&, TZrBoxKind) {
        boxes.push_back(t);
    };
    // Two blanks count as no name, so trimming has to come before the check for an empty one.
    d.edtOrderName->setText("  ");
    d.show();
    d.accept();
    EXPECT_EQ(boxes, std::vector<std::string>{"请输入订阅的名称"});
    EXPECT_EQ(c.FName, "订阅");
    d.edtOrderName->setText("新订阅");
    d.accept();
    EXPECT_EQ(c.FName, "新订阅");
    EXPECT_EQ(c.FID, -101);
    // The stored source matched no entry of the list, so nothing was selected and accepting writes
    // an empty source over the old one.
    EXPECT_EQ(c.FSource, "");
    EXPECT_EQ(CheckedSubjectIDs(d.RzCheckTreeSubject), c.FSubjectIDs);
    // Nine commas separate ten ids.
    EXPECT_EQ(std::count(c.FSubjectIDs.begin(), c.FSubjectIDs.end(), ','), 9);
    // There is no fixture here to do this, and the message box hook still refers to the local list
    // of boxes.
    ResetFinaUiHooks();
}

// Accepting without a current row yields null. With row 1 current the result is the list's own
// entry and not a copy, so the pointer depends on the list staying alive.
TEST(NewsSubscription, ChoosingNeedsAHighlightedEntry) {
    TZrFinaInfoConditions list;
    for (const char* n : {"甲", "乙"}) {
        list.push_back(NewInfoCondition());
        list.back()->FName = n;
    }
    TfrmSubscribeSelection d(nullptr, list);
    d.accept();
    EXPECT_EQ(d.Selected(), nullptr);
    TfrmSubscribeSelection d2(nullptr, list);
    d2.clSubscribeList->setCurrentRow(1);
    d2.accept();
    EXPECT_EQ(d2.Selected(), list[1].get());
}

TEST(NewsAdvancedSearch, AlwaysTheLastYearAndWritesTheAuthor) {
    SubjectTree t;
    TZrFinaInfoCondition c;
    // Dates are day numbers, where 45366 is 2024-03-15, so 1000 lies in 1902. The dialog ignores
    // this stored start and begins 365 days before today.
    c.FStartTime = 1000;
    TfrmNewsAdvanceSearch d(nullptr, c, &t.root);
    d.FillSourceList({"新华社"});
    EXPECT_EQ(d.RzDateTimeEditStart->date(), QDate::currentDate().addDays(-365));
    EXPECT_TRUE(CheckedSubjectIDs(d.RzCheckTreeSubject).empty());
    d.RzEditKeyWord->setText("年报");
    d.RzEditAuthor->setText("记者");
    // One source was filled in, yet it is found at index 1, so the box has another entry ahead of
    // it at index 0.
    d.cbxSource->setCurrentIndex(1);
    Leaves(d.RzCheckTreeSubject)[3]->setCheckState(0, Qt::Checked);
    d.accept();
    EXPECT_EQ(c.FKeyword, "年报");
    EXPECT_EQ(c.FAuthor, "记者");
    EXPECT_EQ(c.FSource, "新华社");
    EXPECT_EQ(c.FSubjectIDs, "103");
    EXPECT_GT(c.FEndTime, c.FStartTime);
}

}  // namespace
}  // namespace news::ui
