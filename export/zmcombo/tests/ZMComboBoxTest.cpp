/*
 * Drives the combo through simulated clicks, keys and ticks on a shown form, and checks its two
 * sizing functions with tables of numbers. The fixture counts closings and changes through the
 * combos' own handlers, so a test can see that a notice came once or not at all. Tests of closing
 * also look for an application-wide event filter left behind, which would show itself in later
 * clicks. Focus plays a part in closing, so the setup waits until the form is the active window.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "export/zmcombo/uZrZMComboBox.h"

using namespace zmcombo;

namespace {

// A default QPoint is (0, 0), which counts as null and stands for the middle of the widget; the
// corner itself therefore cannot be asked for.
void Click(QWidget* AWidget, QPoint AAt = {}) {
    QTest::mouseClick(AWidget, Qt::LeftButton, {}, AAt.isNull() ? AWidget->rect().center() : AAt);
}

// Counts left-button releases on one widget, as any filter of the
// application would see them.
class ReleaseProbe : public QObject {
public:
    explicit ReleaseProbe(QWidget* AWatched) : FWatched(AWatched) { qApp->installEventFilter(this); }
    ~ReleaseProbe() override { qApp->removeEventFilter(this); }
    int Seen = 0;

protected:
    bool eventFilter(QObject* AObject, QEvent* AEvent) override {
        if (AObject == FWatched && AEvent->type() == QEvent::MouseButtonRelease)
            ++Seen;
        return false;
    }

private:
    QWidget* FWatched;
};

// A form with two combos and a line edit elsewhere, shown and active.
class ComboForm : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<QWidget>();
        form->resize(480, 400);
        // The form owns the combos and the line edit, so these raw pointers hold until the form
        // goes or a test deletes one itself.
        first = new TZMComboBox(form.get());
        first->setGeometry(10, 10, 200, 20);
        second = new TZMComboBox(form.get());
        second->setGeometry(240, 10, 200, 20);
        elsewhere = new QLineEdit(form.get());
        elsewhere->setGeometry(10, 360, 200, 24);
        for (TZMComboBox* combo : {first, second}) {
            combo->SetItems({"全部", "A", "B"});
            combo->OnCloseUp = [this, combo] { ++closeUps[combo == first ? 0 : 1]; };
            combo->OnChange = [this] { ++changes; };
        }
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // A control of the caller's of that size in the first combo's panel.
    QWidget* CustomControl(int AWidth, int AHeight) {
        // Made without a parent: the combo moves it into its panel when the list type is set,
        // which is why the control is handed over before the type.
        auto* control = new QWidget;
        control->resize(AWidth, AHeight);
        first->SetListControl(control);
        first->SetListType(LtCustom);
        return control;
    }

    std::vector<bool> Ticks(TZMComboBox* ACombo) const {
        std::vector<bool> ticks;
        for (int i = 0; i < ACombo->CheckList()->count(); ++i)
            ticks.push_back(ACombo->CheckList()->item(i)->checkState() == Qt::Checked);
        return ticks;
    }

    // A user's tick: the list reports the item's new state.
    static void Tick(TZMComboBox* ACombo, int AItem, bool ATicked) {
        // The list reports a change only when the state differs, so ticking an item that is
        // already ticked would run no handler.
        ACombo->CheckList()->setCurrentRow(AItem);
        ACombo->CheckList()->item(AItem)->setCheckState(ATicked ? Qt::Checked : Qt::Unchecked);
    }

    // The panel's filter is gone: a panel shown behind the combo's back
    // stays open on a click elsewhere.
    void ExpectNoFilterLeft(TZMComboBox* ACombo) {
        const int before = closeUps[ACombo == first ? 0 : 1];
        // Showing the panel directly skips DropDown, so this opening installs no filter. One left
        // from an earlier opening would answer the click with CloseUp, hiding the panel and
        // raising the counter.
        ACombo->PanList()->show();
        Click(elsewhere);
        EXPECT_TRUE(ACombo->IsDroppedDown());
        EXPECT_EQ(closeUps[ACombo == first ? 0 : 1], before);
        ACombo->PanList()->hide();
    }

    std::unique_ptr<QWidget> form;
    TZMComboBox* first = nullptr;
    TZMComboBox* second = nullptr;
    QLineEdit* elsewhere = nullptr;
    int closeUps[2] = {0, 0};
    int changes = 0;
};

TEST(ZMComboRules, PanListAutoHeight) {
    struct Case {
        int textHeight, items, height;
    };
    // Half a line is added to the rows: 12 * 10.5 = 126, and no items still give 12 * 0.5 = 6.
    // Twenty rows of 16 give 328, while twenty-one give 344 and meet the cap of 340. 13 * 3.5 =
    // 45.5 rounds up to 46.
    for (const Case c : {Case{12, 10, 126}, Case{12, 40, 340}, Case{12, 0, 6}, Case{16, 20, 328}, Case{16, 21, 340},
                         Case{13, 3, 46}}) {
        EXPECT_EQ(PanListAutoHeight(c.textHeight, c.items), c.height) << c.textHeight << " x " << c.items;
    }
}

TEST(ZMComboRules, CustomPanelSize) {
    struct Case {
        int combo, panW, panH, ctlW, ctlH;
        int panelW, panelH, controlW, controlH;
    };
    // In the third row the control is narrower than the combo, so it takes the panel's 250, while
    // its height of 120 exceeds 80 and raises the panel. In the fourth, 220 is not below the
    // combo's 200, so the panel shrinks from 250 to 220.
    const Case cases[] = {
        // A control wider than the combo widens the panel; a lower one is stretched.
        {200, 0, 0, 300, 50, 300, 100, 300, 100},
        {200, 0, 0, 150, 50, 200, 100, 200, 100},
        {200, 250, 80, 150, 120, 250, 120, 250, 120},
        {200, 250, 0, 220, 100, 220, 100, 220, 100},
    };
    for (const Case& c : cases) {
        const TCustomPanelSize s = CustomPanelSize(c.combo, c.panW, c.panH, c.ctlW, c.ctlH);
        EXPECT_EQ(std::vector<int>({s.PanelWidth, s.PanelHeight, s.ControlWidth, s.ControlHeight}),
                  std::vector<int>({c.panelW, c.panelH, c.controlW, c.controlH}))
            << c.ctlW << " x " << c.ctlH;
    }
}

TEST_F(ComboForm, TheAllItemTicksAndClears) {
    struct Case {
        std::string start;  // SetChkList
        bool single;
        int item;
        bool ticked;
        std::vector<bool> ticks;
        std::vector<std::string> selected;
    };
    // Unticking A in a full list also clears item 0 and leaves B. With single selection a ticked
    // item 0 stands alone instead of ticking the rest, and ticking B after "0,1" clears both
    // others.
    const Case cases[] = {
        {"", false, 0, true, {true, true, true}, {"全部", "A", "B"}},
        {"0,1,2", false, 1, false, {false, false, true}, {"B"}},
        {"0,1,2", false, 0, false, {false, false, false}, {}},
        {"1", false, 2, true, {false, true, true}, {"A", "B"}},  // 全部 is never ticked by the others
        {"0,1", true, 2, true, {false, false, true}, {"B"}},
        {"", true, 0, true, {true, false, false}, {"全部"}},
    };
    first->SetText("unchanged");
    for (const Case& c : cases) {
        first->SetSingleSelect(c.single);
        first->SetChkList(c.start);
        changes = 0;
        Tick(first, c.item, c.ticked);
        EXPECT_EQ(Ticks(first), c.ticks) << c.start << " / " << c.item;
        EXPECT_EQ(first->SelectedItems(), c.selected) << c.start << " / " << c.item;
        std::vector<std::string> indexes;
        for (std::size_t i = 0; i < c.ticks.size(); ++i)
            if (c.ticks[i])
                indexes.push_back(std::to_string(i));
        EXPECT_EQ(first->SelectedItemsIndex(), indexes);
        // Up to three items change state in a case, but the owner hears of the user's action once.
        EXPECT_EQ(changes, 1);
    }
    EXPECT_EQ(first->Text(), "unchanged");
}

TEST_F(ComboForm, SetChkListTicksWhatExistsAndKeepsEveryEntry) {
    first->SetItems({"X", "Y", "Z"});
    first->SetText("unchanged");
    Tick(first, 2, true);
    changes = 0;
    // "1" ticks Y, "x" is no number and counts as 0, which ticks X, and "7" lies beyond the three
    // items and ticks nothing. The index list keeps the entries as given, and the texts follow the
    // order of the entries, not of the rows. The earlier tick of Z is cleared.
    first->SetChkList("1,x,7");
    EXPECT_EQ(Ticks(first), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(first->SelectedItemsIndex(), (std::vector<std::string>{"1", "x", "7"}));
    EXPECT_EQ(first->SelectedItems(), (std::vector<std::string>{"Y", "X"}));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(first->Text(), "unchanged");
}

TEST_F(ComboForm, ThePanelHangsBelowTheEditAndIsSizedByTheCheckList) {
    struct Case {
        int items, width, height;
        int panelWidth, panelHeight;  // -1: automatic
    };
    const int textHeight = QFontMetrics(first->CheckList()->font()).height();
    // Zero asks for the default: the combo's own width of 200 and the counted height. Forty rows
    // pass the cap of 340 with any text height from 9 up, as 9 * 40.5 = 364.5; the last case shows
    // that explicit sizes win.
    const Case cases[] = {
        {10, 0, 0, 200, PanListAutoHeight(textHeight, 10)},
        {40, 0, 0, 200, 340},
        {40, 260, 90, 260, 90},
    };
    for (const Case& c : cases) {
        // Chinese texts: their glyphs may come from a taller fallback font.
        std::vector<std::string> items(c.items, "国债");
        first->SetItems(items);
        first->SetPanListWidth(c.width);
        first->SetPanListHeight(c.height);
        first->BtnDown()->click();
        ASSERT_TRUE(first->IsDroppedDown());
        EXPECT_EQ(first->PanList()->parentWidget(), form.get());
        EXPECT_EQ(first->PanList()->size(), QSize(c.panelWidth, c.panelHeight)) << c.items;
        EXPECT_EQ(first->PanList()->pos(), QPoint(10, 10 + first->height()));
        EXPECT_EQ(first->CheckList()->geometry(), first->PanList()->rect());
        if (c.height == 0 && c.items == 10) {
            // Rows of a text line each: the automatic height holds them all.
            QListWidget* list = first->CheckList();
            EXPECT_LE(list->visualItemRect(list->item(c.items - 1)).bottom(), list->viewport()->height());
        }
        first->BtnDown()->click();
        EXPECT_FALSE(first->IsDroppedDown());
    }
    EXPECT_EQ(closeUps[0], 3);
}

TEST_F(ComboForm, ACustomControlWiderThanTheComboWidensThePanel) {
    QWidget* control = CustomControl(300, 50);
    first->BtnDown()->click();
    ASSERT_TRUE(first->IsDroppedDown());
    // The width of 300 exceeds the combo's 200 and is kept, while the height of 50 is stretched to
    // the default panel height of 100.
    EXPECT_EQ(first->PanList()->size(), QSize(300, 100));
    EXPECT_EQ(control->geometry(), QRect(0, 0, 300, 100));
    EXPECT_TRUE(control->isVisible());
    // A click inside the caller's control keeps the panel open.
    Click(control);
    EXPECT_TRUE(first->IsDroppedDown());
}

// The control stays the caller's: one it frees is dropped, not used.
TEST_F(ComboForm, ACustomControlTheCallerFreesIsDropped) {
    QWidget* control = CustomControl(300, 50);
    first->BtnDown()->click();
    first->BtnDown()->click();
    // The control is a child of the panel by now; deleting it takes it out of there, and the
    // combo's pointer to it has to turn null by itself.
    delete control;
    EXPECT_EQ(first->ListControl(), nullptr);
    first->SetListType(LtCustom);
    first->BtnDown()->click();
    EXPECT_TRUE(first->IsDroppedDown());
    first->BtnDown()->click();
    first->SetListType(LtCheckList);
    first->BtnDown()->click();
    EXPECT_TRUE(first->CheckList()->isVisible());
}

TEST_F(ComboForm, ACheckTreeParentTicksItsDirectChildren) {
    // Nodes are numbered parent first through the whole tree: P 0, c1 1, c2 2, g1 3, Q 4. Unticked
    // nodes use up a number too.
    first->SetTreeItems({{"P", {{"c1", {}}, {"c2", {{"g1", {}}}}}}, {"Q", {}}});
    first->SetListType(LtCheckTreeView);
    first->BtnDown()->click();
    QTreeWidget* tree = first->CheckTreeView();
    ASSERT_TRUE(tree->isVisible());
    QTreeWidgetItem* p = tree->topLevelItem(0);
    p->setCheckState(0, Qt::Checked);
    EXPECT_EQ(p->child(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(p->child(1)->checkState(0), Qt::Checked);
    EXPECT_EQ(p->child(1)->child(0)->checkState(0), Qt::Unchecked);  // direct children only
    EXPECT_EQ(first->Text(), "P,c1,c2");
    tree->topLevelItem(1)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(first->Text(), "P,c1,c2,Q");
    EXPECT_EQ(first->SelectedItemsIndex(), (std::vector<std::string>{"0", "1", "2", "4"}));
    // One change for each of the two ticks; those passed on to c1 and c2 raise none of their own.
    EXPECT_EQ(changes, 2);
}

TEST_F(ComboForm, ATreeNodeClickedIsTheChoice) {
    first->SetTreeItems({{"OR001", {}}, {"OR007", {}}});
    first->SetListType(LtTreeView);
    // The automatic height would come from the check list's three items, not from the tree, so an
    // explicit one leaves room for the node to be clicked.
    first->SetPanListHeight(120);
    first->BtnDown()->click();
    QTreeWidget* tree = first->TreeView();
    ASSERT_TRUE(tree->isVisible());
    const QRect rect = tree->visualItemRect(tree->topLevelItem(1));
    Click(tree->viewport(), rect.center());
    EXPECT_EQ(first->Text(), "OR007");
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(first->IsDroppedDown());
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_FALSE(first->IsDroppedDown());
}

TEST_F(ComboForm, OpeningASecondComboHidesTheFirstWithoutItsCloseUp) {
    // A control that takes no focus: no focus change closes the first panel,
    // so nothing but the hiding may withdraw its filter.
    CustomControl(200, 60);
    first->BtnDown()->click();
    ASSERT_TRUE(first->IsDroppedDown());
    second->BtnDown()->click();
    EXPECT_FALSE(first->IsDroppedDown());
    EXPECT_TRUE(second->IsDroppedDown());
    EXPECT_EQ(closeUps[0], 0);
    ExpectNoFilterLeft(first);
    // The open panel's own filter still works.
    Click(elsewhere);
    EXPECT_FALSE(second->IsDroppedDown());
    EXPECT_EQ(closeUps[1], 1);
}

// Every way of closing calls OnCloseUp once and withdraws the filter.
TEST_F(ComboForm, WaysOfClosing) {
    struct Case {
        const char* name;
        std::function<void()> close;
    };
    const Case cases[] = {
        {"a click elsewhere", [&] { Click(elsewhere); }},
        {"Escape in the list", [&] { QTest::keyClick(first->CheckList(), Qt::Key_Escape); }},
        {"the drop button", [&] { Click(first->BtnDown()); }},
        {"the focus leaving the list", [&] { elsewhere->setFocus(); }},
    };
    for (const Case& c : cases) {
        closeUps[0] = 0;
        Click(first->BtnDown());
        ASSERT_TRUE(first->IsDroppedDown()) << c.name;
        EXPECT_TRUE(first->CheckList()->hasFocus()) << c.name;
        // Clicks inside the panel and on the edit's own combo keep it open.
        Click(first->CheckList()->viewport(), {5, 5});
        EXPECT_TRUE(first->IsDroppedDown()) << c.name;
        c.close();
        EXPECT_FALSE(first->IsDroppedDown()) << c.name;
        // A click on the line edit both moves the focus and releases the button, two reasons to
        // close, and still gives one OnCloseUp.
        EXPECT_EQ(closeUps[0], 1) << c.name;
        ExpectNoFilterLeft(first);
    }
}

TEST_F(ComboForm, OtherFiltersKeepSeeingEvents) {
    // Qt runs the filter installed last first, so while the panel is open its filter handles an
    // event before the probe gets it.
    ReleaseProbe probe(elsewhere);
    first->BtnDown()->click();
    Click(elsewhere);
    EXPECT_EQ(probe.Seen, 1);
    EXPECT_FALSE(first->IsDroppedDown());
    Click(elsewhere);
    EXPECT_EQ(probe.Seen, 2);
}

TEST_F(ComboForm, AHandlersExceptionGoesToTheExceptionHandler) {
    std::vector<std::string> handled;
    SetExceptionHandler([&](const std::exception& e) { handled.push_back(e.what()); });
    first->OnChange = [] { throw std::runtime_error("page failed"); };
    Tick(first, 1, true);
    // The handler is shared by the whole program and refers to the local vector, so it must be
    // gone before the test returns.
    SetExceptionHandler({});
    EXPECT_EQ(handled, std::vector<std::string>{"page failed"});
    EXPECT_EQ(Ticks(first), (std::vector<bool>{false, true, false}));
}

TEST_F(ComboForm, DestroyingAnOpenComboWithdrawsItsFilter) {
    ReleaseProbe probe(elsewhere);
    first->BtnDown()->click();
    // The panel is a child of the form, so it would outlive the combo if the combo's destructor
    // did not delete it along with withdrawing the filter.
    delete first;
    first = nullptr;
    Click(elsewhere);
    EXPECT_EQ(probe.Seen, 1);
}

// A picture of an open check list beside the build's other output.
TEST_F(ComboForm, PictureOfAnOpenCheckList) {
    first->SetItems({"全部", "国债", "企业债", "公司债", "金融债", "可转债"});
    first->SetChkList("1,2");
    first->SetText("国债,企业债");
    first->BtnDown()->click();
    ASSERT_TRUE(first->IsDroppedDown());
    // The panel is a child widget of the form, not a window of its own, so grabbing the form
    // includes it.
    const QImage shot = form->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    const char* bin = std::getenv("TARSK_BIN_DIR");
    const std::filesystem::path file =
        (bin ? std::filesystem::path(bin).parent_path() : std::filesystem::current_path()) / "zmcombo-checklist.png";
    ASSERT_TRUE(shot.save(QString::fromStdString(file.string())));
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
}

}  // namespace
