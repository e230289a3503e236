// The pad dialogs: names, short keys and their conflicts, the page order,
// the settings, the key-input box and the short-key view.

#include "pad/ui/PadDialogs.h"
#include "pad/ui/ShortKeyDialogs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace pad::ui {
namespace {

// Records the warning boxes instead of showing them.
class Warnings : public ::testing::Test {
protected:
    // PadWarning() returns a reference to the function that shows a warning, so assigning to it
    // swaps the box for a recorder. The recorder holds a pointer to this fixture, so the saved
    // function must be back before the fixture dies.
    void SetUp() override {
        saved_ = PadWarning();
        PadWarning() = [this](QWidget*, const std::string& text) { shown.push_back(text); };
    }
    void TearDown() override { PadWarning() = saved_; }
    std::vector<std::string> shown;

private:
    PadWarningFn saved_;
};

TEST_F(Warnings, InputDialogTrimsAndStaysOpenOnARefusal) {
    TfrmInputDialog d;
    d.Prompt = "名称";
    d.InputValue = "old";
    d.Data = 7;
    std::vector<std::pair<std::string, std::uint32_t>> asked;
    // Returning false refuses the value and keeps the dialog open. The callback gets the trimmed
    // text, "  taken  " as "taken", and Data unchanged.
    d.ValidateProc = [&](TfrmInputDialog*, const std::string& v, std::uint32_t data) {
        asked.emplace_back(v, data);
        return v != "taken";
    };
    d.show();
    EXPECT_EQ(d.edtInput->text(), QStringLiteral("old"));
    d.edtInput->setText(QStringLiteral("  taken  "));
    d.btnOkClick();
    EXPECT_TRUE(d.isVisible());
    // InputValue already holds the refused text, so a caller has to go by result() and not by a
    // changed InputValue.
    EXPECT_EQ(d.InputValue, "taken");
    d.edtInput->setText(QStringLiteral("  mine "));
    d.btnOkClick();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.InputValue, "mine");
    EXPECT_EQ(asked, (std::vector<std::pair<std::string, std::uint32_t>>{{"taken", 7}, {"mine", 7}}));
}

TEST(ShortKeyInput, AcceptsLettersAndKeyNamesNotDigits) {
    // Naming a key and accepting it are separate steps: 5 has the text "5" but is refused, and key
    // 0 gives an empty text, refused as well.
    const struct {
        int key;
        const char* text;
        bool ok;
    } cases[] = {
        {Qt::Key_F5, "F5", true}, {Qt::Key_Q, "Q", true},       {Qt::Key_5, "5", false},
        {0, "", false},           {Qt::Key_Home, "Home", true}, {Qt::Key_Z, "Z", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShortCutText(c.key), c.text);
        EXPECT_EQ(ShortKeyAccepted(c.text), c.ok) << c.text;
    }
}

TEST_F(Warnings, ShortKeyInputRefusesModifiersAndReportsConflicts) {
    TfrmShortKeyInput d;
    d.show();
    // A key pressed with a modifier is dropped and Key() stays 0, which OK then reports as
    // illegal.
    d.SetKey(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(d.Key(), 0);
    d.btnOKClick();
    EXPECT_EQ(shown, (std::vector<std::string>{"快捷键不合法"}));
    d.SetKey(Qt::Key_Q);
    // The callback answers whether the key is free: false for "Q" brings the conflict warning,
    // true for "F5" lets OK close the dialog.
    d.OnShortKeyInput = [](const std::string& v) { return v != "Q"; };
    d.btnOKClick();
    EXPECT_EQ(shown.back(), "快捷键冲突");
    EXPECT_TRUE(d.isVisible());
    d.SetKey(Qt::Key_F5);
    d.btnOKClick();
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

// The middle layout of P1 has a name that captions() does not know, so row and layout numbers
// differ after row 0. P2 has no keys, so a key of P1 can be tried there.
std::vector<ShortKeyPage> twoPages() {
    return {{"P1", "F3", {{"FP0003", "1", ""}, {"UNKNOWN", "1", ""}, {"FP0003", "2", "Q"}}},
            {"P2", "", {{"FP0003", "1", ""}}}};
}

ShortKeyEditor::CaptionOf captions() {
    return [](const std::string& name) -> std::optional<std::string> {
        if (name == "FP0003")
            return std::string("分时");
        return std::nullopt;
    };
}

TEST(ShortKeyEditor, RowsSkipUnknownComponentsAndKeysLandOnTheirLayouts) {
    ShortKeyEditor e(twoPages(), "P1", captions());
    ASSERT_EQ(e.Rows().size(), 2u);
    EXPECT_EQ(e.Rows()[0].caption, "分时:1");
    EXPECT_EQ(e.Rows()[1].caption, "分时:2");
    // The row shows the key with "Ctrl+" in front, while the page data stores the bare letter.
    EXPECT_EQ(e.Rows()[1].key, "Ctrl+Q");
    // Two components of one page cannot both take Ctrl+Q.
    EXPECT_FALSE(e.SetComponentKey(0, "Q"));
    EXPECT_TRUE(e.SetComponentKey(0, "W"));
    EXPECT_EQ(e.Pages()[0].components[0].shortKey, "W");
    // The row after the unknown component sets its own layout (index 2).
    EXPECT_TRUE(e.SetComponentKey(1, "E"));
    EXPECT_EQ(e.Pages()[0].components[2].shortKey, "E");
    EXPECT_EQ(e.Pages()[0].components[1].shortKey, "");
    // The same key on another page is fine.
    e.SelectPage(1);
    EXPECT_TRUE(e.SetComponentKey(0, "W"));
}

TEST(ShortKeyEditor, PageKeysAreUniqueWithinTheView) {
    ShortKeyEditor e(twoPages(), "P2", captions());
    EXPECT_FALSE(e.SetPageKey("F3"));
    EXPECT_EQ(e.Pages()[1].shortKey, "");
    EXPECT_TRUE(e.SetPageKey("F4"));
    EXPECT_TRUE(e.SetPageKey(""));  // the empty item is always accepted
    e.SelectPage(0);
    // Clear works on the selected page and removes both its page key F3 and the Q of its third
    // layout.
    e.Clear();
    EXPECT_EQ(e.Pages()[0].shortKey, "");
    EXPECT_EQ(e.Pages()[0].components[2].shortKey, "");
}

TEST_F(Warnings, ShortKeyDialogRestoresTheKeyAfterAConflictAndHandsOverOnConfirm) {
    TfrmFreePadShortKeySet d(ShortKeyEditor(twoPages(), "P2", captions()));
    EXPECT_EQ(d.cbbPageSelect->currentText(), QStringLiteral("P2"));
    d.PageKeyChosen(3);  // F3, held by P1
    EXPECT_EQ(shown, (std::vector<std::string>{"该快捷键已被其它页面注册"}));
    // After a refusal the combo returns to the item of the stored key; P2 has none, so that is
    // item 0, the empty one.
    EXPECT_EQ(d.cbbPageShortCut->currentIndex(), 0);
    // AskKey takes the place of the key-input box. It is handed the conflict check, which is true
    // for a free key, and the key it returns goes to the double-clicked row.
    d.AskKey = [](const std::function<bool(const std::string&)>& check) -> std::optional<std::string> {
        EXPECT_TRUE(check("R"));
        return std::string("R");
    };
    d.RowDoubleClicked(0);
    EXPECT_EQ(d.lvComponents->topLevelItem(0)->text(1), QStringLiteral("Ctrl+R"));
    std::vector<ShortKeyPage> written;
    d.OnConfirm = [&](const std::vector<ShortKeyPage>& pages) { written = pages; };
    d.btnOKClick();
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[1].components[0].shortKey, "R");
    EXPECT_EQ(written[0].shortKey, "F3");
}

TEST(ShortKeyView, ListsEachMonitorBetweenTheFixedEntries) {
    const auto texts = ShortKeyViewTexts(3);
    // One fixed entry stands before the monitors and eight after them, so 3 monitors give 1 + 3 +
    // 8 = 12.
    ASSERT_EQ(texts.size(), 12u);
    EXPECT_EQ(texts[0], "定位到ZelmPad管理器      Ctrl+0");
    EXPECT_EQ(texts[1], "定位到1号显示屏          Ctrl+1");
    EXPECT_EQ(texts[3], "定位到3号显示屏          Ctrl+3");
    EXPECT_EQ(texts[4], "显示/隐藏组件标题栏      Ctrl+H");
    EXPECT_EQ(texts[5], "保存当前监控屏           Ctrl+S");
    EXPECT_EQ(texts[6], "放缩字体大小             Ctrl+滚轮");
    EXPECT_EQ(texts[7], "切换到Tarsk主程序          ..0");
    EXPECT_EQ(texts[8], "切换至对应序号页面       ..1~9");
    EXPECT_EQ(texts[9], "激活对应编号组件         .n");
    EXPECT_EQ(texts[10], "深度资料                 F9");
    EXPECT_EQ(texts[11], "基本资料                 F10");
    TfrmShortKeyView view(3);
    EXPECT_EQ(view.tvShortKeyList->topLevelItem(0)->text(0), QString::fromUtf8("系统"));
    EXPECT_EQ(view.tvShortKeyList->topLevelItem(0)->childCount(), 12);
}

TEST(PageOrder, MovesAndTheirEnds) {
    PageOrder o({"a", "b", "c"});
    EXPECT_FALSE(o.MoveTop());  // the first entry is selected
    EXPECT_FALSE(o.MoveUp());
    // The selection travels with the entry: "a" goes from index 0 to 2 and stays selected, so the
    // later MoveUp swaps it with "c".
    EXPECT_TRUE(o.MoveBottom());
    EXPECT_EQ(o.Items(), (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(o.Selected(), 2);
    EXPECT_FALSE(o.MoveBottom());
    EXPECT_FALSE(o.MoveDown());
    EXPECT_TRUE(o.MoveUp());
    EXPECT_EQ(o.Items(), (std::vector<std::string>{"b", "a", "c"}));
    o.Select(-1);
    EXPECT_FALSE(o.MoveTop());
}

TEST(PageOrder, OkWritesTheNewOrderCancelKeepsIt) {
    std::vector<std::string> items{"a", "b", "c"};
    {
        // Moves are made apart from the caller's list, so reject() has nothing to undo;
        // btnOKClick() is what writes the new order back.
        TfrmFreePadReArrange d(items);
        d.lstPages->setCurrentRow(2);
        d.btnTop->click();
        d.reject();
    }
    EXPECT_EQ(items, (std::vector<std::string>{"a", "b", "c"}));
    TfrmFreePadReArrange d(items);
    d.lstPages->setCurrentRow(2);
    d.btnTop->click();
    d.btnOKClick();
    EXPECT_EQ(items, (std::vector<std::string>{"c", "a", "b"}));
}

TEST(PadSetting, ShowsTheOptionsAndWritesThemOnOk) {
    PadOptions o;
    o.LinkWindow = true;
    o.HideCaption = false;
    // The callback tells whether the panel hides the title bars, and its answer outranks the
    // stored option: HideCaption goes in false, yet its box is checked.
    TfrmFreePadSetting d(o, [] { return true; });
    EXPECT_TRUE(d.yes[0]->isChecked());
    EXPECT_FALSE(d.yes[1]->isChecked());
    EXPECT_TRUE(d.yes[2]->isChecked());  // the panel hides the title bars
    d.yes[4]->setChecked(true);
    d.btnOKClick();
    EXPECT_TRUE(o.LinkWindow);
    // OK stores what the boxes show, so the panel's answer reaches the options although nobody
    // touched that box.
    EXPECT_TRUE(o.HideCaption);
    EXPECT_TRUE(o.AutoStartFreePad);
    EXPECT_FALSE(o.MoveWithFreePadMain);
}

TEST(KeyInputBox, ClosesAfterFiveSecondsOrOnBackspace) {
    {
        TfrmZelmPadKeyInput box;
        box.InitText = ".";
        box.show();
        EXPECT_EQ(box.edtInput->text(), QStringLiteral("."));
        EXPECT_EQ(box.CloseTimer()->interval(), 5000);
        EXPECT_TRUE(box.CloseTimer()->isActive());
        QTest::keyClicks(box.edtInput, QStringLiteral("1"));
        // Typing does not restart the timer; shortened here, it closes the
        // box with Cancel when it fires.
        EXPECT_TRUE(box.CloseTimer()->isActive());
        // Changing the interval of a running QTimer restarts it with the new value. qWaitFor runs
        // the event loop, without which the timeout would not be delivered.
        box.CloseTimer()->setInterval(1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !box.isVisible(); }));
        EXPECT_EQ(box.result(), QDialog::Rejected);
    }
    {
        TfrmZelmPadKeyInput box;
        box.InitText = ".";
        box.show();
        QTest::keyClicks(box.edtInput, QStringLiteral("12"));
        // Backspace cancels the box outright instead of deleting the "2", and it stops the timer
        // as well.
        QTest::keyClick(box.edtInput, Qt::Key_Backspace);
        EXPECT_EQ(box.result(), QDialog::Rejected);
        EXPECT_EQ(box.ResultText, "");
        EXPECT_FALSE(box.CloseTimer()->isActive());
    }
    {
        TfrmZelmPadKeyInput box;
        box.InitText = "..";
        box.show();
        // The initial text must be unselected with the cursor behind it; the first digit typed
        // would replace a selected "..", giving "3" instead of "..3".
        EXPECT_EQ(box.edtInput->selectedText(), QString());
        EXPECT_EQ(box.edtInput->cursorPosition(), 2);
        QTest::keyClicks(box.edtInput, QStringLiteral("3"));
        QTest::keyClick(box.edtInput, Qt::Key_Return);
        EXPECT_EQ(box.result(), QDialog::Accepted);
        EXPECT_EQ(box.ResultText, "..3");
    }
}

TEST(NumberOverlay, PaintsItsNumberOnWhite) {
    TfrmNumber n;
    n.Text = "3";
    // Colours keep red in the lowest byte, so 0x0000FF is Qt's QColor(255, 0, 0).
    n.TextColor = 0x0000FF;
    n.show();
    EXPECT_EQ(n.size(), QSize(180, 100));
    const QImage image = n.grab().toImage();
    EXPECT_EQ(image.pixelColor(5, 50), QColor(Qt::white));
    bool red = false;
    // Where the digit's strokes fall depends on the font, so the middle of the window is searched
    // for one pixel of the full text colour.
    for (int x = 60; x < 120 && !red; ++x)
        for (int y = 20; y < 80 && !red; ++y)
            red = image.pixelColor(x, y) == QColor(255, 0, 0);
    EXPECT_TRUE(red);
}

}  // namespace
}  // namespace pad::ui
