// The bond picker: bonds from the sectors and typed codes, one or several.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>

#include "bond/base/tests/B1TestKit.h"
#include "bond/base/ui/uZrB1UiHooks.h"
#include "bond/base/ui/ufrmBCSector.h"

namespace {

using namespace bond::base::ui;

// The fixture knows two bonds and one share, with both bonds in an inner sector beneath an outer
// one. Tests read the texts of the boxes from messages and work on the dialog's controls directly.
struct Picker : ::testing::Test {
    ZrPtr<bond::test::Context> context{new bond::test::Context};
    std::vector<std::string> messages;
    std::unique_ptr<TfrmBCSector> dialog;
    void SetUp() override {
        for (const auto& [code, name, type] : std::vector<std::tuple<std::string, std::string, std::string>>{
                 {"010107.IB", "01国债07", "Z"}, {"050220.IB", "05国开20", "F"}, {"600000.SH", "浦发银行", "A"}})
            context->bonds->security(code, name, type);
        fakes::Sector* bonds = context->bonds->sector("债券", {}, true, 1);
        bonds->add(ZrPtr<fakes::Sector>(new fakes::Sector("国债", {"010107.IB", "050220.IB"}, true)));
        context->bonds->sector("国债", {"010107.IB", "050220.IB"}, true);
        // The hook answers at once instead of opening a modal box, which would block the run.
        B1UiHooks().MessageBox = [this](QWidget*, const std::string& AText, const std::string&, TZrB1BoxKind) {
            messages.push_back(AText);
            return true;
        };
        dialog = std::make_unique<TfrmBCSector>(context.get());
    }
    // The hook captures the fixture, so it has to be reset before the fixture goes, or a later
    // test could call into a dead one.
    void TearDown() override { ResetB1UiHooks(); }
    void Type(const std::string& ACode) {
        dialog->edCode->setText(QString::fromStdString(ACode));
        dialog->AddEditCode();
    }
};

TEST_F(Picker, AShareIsNoBond) {
    // The share is a known code of the wrong kind: it draws a message and its text stays. The
    // unknown 999999.IB below draws one too, but its text is cleared.
    Type("600000.SH");
    EXPECT_EQ(messages, (std::vector<std::string>{"错误的代码"}));
    EXPECT_EQ(dialog->LBSelected->count(), 0);
    EXPECT_EQ(dialog->edCode->text().toStdString(), "600000.SH");  // kept, selected for another try
    Type("999999.IB");
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_TRUE(dialog->edCode->text().isEmpty());
}

TEST_F(Picker, APickerFreedWhileItsBoxOrSmartInputIsUpIsLeftAlone) {
    for (const char* code : {"600000.SH", "999999.IB"}) {
        dialog = std::make_unique<TfrmBCSector>(context.get());
        // Its page ends while the box is up.
        B1UiHooks().MessageBox = [this](QWidget*, const std::string& AText, const std::string&, TZrB1BoxKind) {
            messages.push_back(AText);
            // This destroys the picker while its own AddEditCode is still on the stack, so once
            // the hook returns that method must not touch a member.
            dialog.reset();
            return true;
        };
        // The raw pointer makes the call, since the unique_ptr is emptied during it. The two codes
        // take the two refusals, known share and unknown code.
        TfrmBCSector* picker = dialog.get();
        picker->edCode->setText(QString::fromUtf8(code));
        picker->AddEditCode();
        EXPECT_FALSE(dialog) << code;
    }
    EXPECT_EQ(messages, (std::vector<std::string>{"错误的代码", "错误的代码"}));

    // Or while the smart input it opened for a typed key is up.
    struct DyingMaster : fakes::MasterPage {
        // Runs in place of the smart input, at the moment the picker waits for its answer; the
        // null command then stands for nothing chosen.
        std::function<void()> During;
        TZrCommand* ShowSmartInputEx2(TPoint, TZrAnchor, char32_t, TZrBaseSectorCategorySet) override {
            During();
            return nullptr;
        }
    };
    auto* master = new DyingMaster;
    master->During = [this] { dialog.reset(); };
    // The fixture's own page is held here and put back at the end, so the context does not keep a
    // page whose callback refers to this test.
    const auto page = context->page;
    context->page = ZrPtr<fakes::MasterPage>(master);
    dialog = std::make_unique<TfrmBCSector>(context.get());
    dialog->edCode->setText("010107.IB");
    dialog->edCodeKeyDown(QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
    EXPECT_FALSE(dialog);
    context->page = page;
    EXPECT_EQ(messages.size(), 2u);
}

TEST_F(Picker, OneEntryOrSeveralWithoutRepeats) {
    Type("010107.IB");
    Type(" 050220.ib ");
    // Spaces and letter case around a typed code do not matter, and in single mode the second code
    // has replaced 010107.IB.
    EXPECT_EQ(dialog->SelectedEntries(), (std::vector<std::string>{"050220.IB[05国开20]"}));
    EXPECT_EQ(dialog->SelectedCodes(), (std::vector<std::string>{"050220.IB"}));
    dialog->SelectMult = true;
    Type("010107.IB");
    // The repeat is dropped silently: the list stays at two entries and no message appears, as the
    // last line of the test checks.
    Type("010107.IB");
    EXPECT_EQ(dialog->SelectedEntries(), (std::vector<std::string>{"050220.IB[05国开20]", "010107.IB[01国债07]"}));
    dialog->SelectMult = false;
    // Two entries are in the list at this point, and one call empties it although the test has
    // marked neither.
    dialog->BtLeftClick();  // a double click of the chosen list
    EXPECT_EQ(dialog->LBSelected->count(), 0);
    EXPECT_TRUE(messages.empty());
}

TEST_F(Picker, TheSectorTreeAndItsMembers) {
    ASSERT_EQ(dialog->TreeViewSec->topLevelItemCount(), 1);
    // The only top item is the outer sector; its first child is the inner one that holds the two
    // bonds.
    QTreeWidgetItem* government = dialog->TreeViewSec->topLevelItem(0)->child(0);
    ASSERT_TRUE(government);
    dialog->TreeViewSecChange(government);
    ASSERT_EQ(dialog->LBSec->count(), 2);
    // The count is the member list's, not the choice's.
    EXPECT_EQ(dialog->Label5->text().toStdString(), "总数[2]");
    dialog->LBSec->item(0)->setSelected(true);
    dialog->LBSec->item(1)->setSelected(true);
    dialog->SelectMult = true;
    dialog->BtRightClick();
    // The second call moves the same marked members again and must add nothing.
    dialog->BtRightClick();
    EXPECT_EQ(dialog->SelectedEntries(), (std::vector<std::string>{"010107.IB[01国债07]", "050220.IB[05国开20]"}));
    EXPECT_EQ(dialog->Label5->text().toStdString(), "总数[2]");
}

}  // namespace
