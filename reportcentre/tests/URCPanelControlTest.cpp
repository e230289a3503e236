#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QListWidget>
#include <QTimer>
#include <QTreeWidget>

#include "core/contracts/ZrExceptions.h"
#include "reportcentre/ui/URCPanelControl.h"
#include "testkit/TimeScale.h"
#include "testkit/WaitFor.h"

namespace reportcentre::tests {
namespace {

using ui::TfrmURCPopUpCheckList;
using ui::TfrmURCPopUpCheckTree;
using ui::TURCPanelControl;

TEST(URCPopUps, CheckListPeriodsAndValues) {
    TfrmURCPopUpCheckList list;
    list.Today = [] { return std::pair{2012, 3}; };
    list.InitContent(1);
    // 2012 and its annual report first, the report checked.
    EXPECT_EQ(list.ContentList->item(0)->text(), "2012");
    EXPECT_EQ(list.ObjectOf(1), "20121231");
    EXPECT_EQ(list.GetCheckValues(), "2012年报");
    list.SetSelectedItem(3);
    list.SetSelectedItem(0);  // a header takes no check
    list.SetSelectedItem(999);
    EXPECT_EQ(list.GetCheckValues(), "2012年报,2011年报");
    EXPECT_EQ(list.GetCheckIndexs(), "1,3");
    EXPECT_EQ(list.GetCheckValuesList(), "2012年报\n2011年报\n");
    try {
        list.InitContent(4);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Invalid Report Type");
    }

    TfrmURCPopUpCheckList empty;
    empty.SetFittableWidth();
    EXPECT_EQ(empty.width(), 30);
    empty.AddItems({"a b", "c"});
    EXPECT_EQ(empty.GetCheckValues(), "\"a b\"");

    TfrmURCPopUpCheckTree tree;
    tree.Today = [] { return std::pair{2012, 4}; };
    tree.InitContent(4);
    EXPECT_EQ(tree.ContentList->topLevelItemCount(), 0);
    tree.InitContent(3);
    ASSERT_EQ(tree.ContentList->topLevelItemCount(), 10);
    EXPECT_EQ(tree.ContentList->topLevelItem(0)->childCount(), 4);
    tree.SetSelectedItem(1);  // 2012's annual leaf
    tree.SetSelectedItem(6);  // 2011's annual leaf (2012 + 4 leaves, then 2011)
    EXPECT_EQ(tree.GetCheckValues(), "20121231,20111231");
    EXPECT_EQ(tree.GetCheckIndexs(), "");
}

struct PanelFixture : ::testing::Test {
    QWidget Host;
    TURCPanelControl* Panel = new TURCPanelControl(&Host, &Host);
    TfrmURCPopUpCheckList* List = new TfrmURCPopUpCheckList;
    bool MouseOverList = false;
    int UnFocused = 0;

    void SetUp() override {
        Host.resize(400, 300);
        Panel->setGeometry(10, 10, 120, 21);
        List->MouseOverList = [this] { return MouseOverList; };
        List->AddItem("2012", "", true);
        List->AddItem("2012年报", "20121231", false, true);
        List->AddItem("2011年报", "20111231", false, true);
        Panel->OnUnFoused = [this](TURCPanelControl&) { ++UnFocused; };
    }
    void Enter(QWidget* AWidget) {
        QEnterEvent e(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QCoreApplication::sendEvent(AWidget, &e);
    }
    void Leave(QWidget* AWidget) {
        QEvent e(QEvent::Leave);
        QCoreApplication::sendEvent(AWidget, &e);
    }
};

TEST_F(PanelFixture, SettingThePopUpTakesItsChecksAndStartsClosed) {
    Panel->SetDlg(List);
    EXPECT_EQ(Panel->Value(), "2012年报,2011年报");
    EXPECT_EQ(Panel->IndexValue(), "1,2");
    EXPECT_EQ(Panel->ValueList(), (std::vector<std::string>{"2012年报", "2011年报"}));
    EXPECT_FALSE(Panel->IsOpen());
    EXPECT_EQ(UnFocused, 1);
}

TEST_F(PanelFixture, LeavingBothClosesOnceWithinHalfASecond) {
    Panel->SetDlg(List);
    UnFocused = 0;
    Enter(Panel);
    ASSERT_TRUE(Panel->IsOpen());
    // The pop-up is widened to the control.
    EXPECT_GE(List->width(), Panel->width() + 2);
    // Into the pop-up: the control is left, the pop-up holds it open.
    MouseOverList = true;
    Leave(Panel);
    Enter(List->ContentList);
    EXPECT_TRUE(Panel->ControlFocused());
    EXPECT_EQ(Panel->Timer()->interval(), 500);
    // Out of both.
    List->ContentList->item(2)->setCheckState(Qt::Unchecked);
    MouseOverList = false;
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(testkit::waitFor([&] {
        QCoreApplication::processEvents();
        return !Panel->IsOpen();
    }));
    // Two 500 ms watches at the most: the list's, then the panel's.
    EXPECT_LT(clock.elapsed(), 1500 * testkit::slowdown());
    QCoreApplication::processEvents();
    EXPECT_EQ(UnFocused, 1);
    EXPECT_EQ(Panel->Value(), "2012年报");
    EXPECT_EQ(Panel->ValueList(), (std::vector<std::string>{"2012年报"}));
}

TEST_F(PanelFixture, TheButtonTogglesAndATreeGivesNoIndexes) {
    auto* tree = new TfrmURCPopUpCheckTree;
    tree->Today = [] { return std::pair{2012, 7}; };
    tree->InitContent(1);
    tree->SetSelectedItem(1);
    Panel->SetDlg(tree);
    EXPECT_EQ(Panel->Value(), "20121231");
    EXPECT_EQ(Panel->IndexValue(), "");
    EXPECT_TRUE(Panel->ValueList().empty());
    Panel->DownButtonClick();
    EXPECT_TRUE(Panel->IsOpen());
    Panel->DownButtonClick();
    EXPECT_FALSE(Panel->IsOpen());
    Panel->SetCaption("报告期");
    EXPECT_GT(Panel->width(), 21 + 12);
}

}  // namespace
}  // namespace reportcentre::tests
