// The grid on the offscreen platform: painting, pointer and in-place editors.
#include "widgets/grid/F9DataGridView.h"

#include "core/addin/ZrAddInBase.h"
#include "core/contracts/ZrExceptions.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace widgets {
namespace {

// Shows a view of four columns and 1000 rows and drives it with mouse events sent to its viewport.
// Row 0 is the header, so a click at row r reaches visible node r - 1. Columns are named by
// position in clicks and by Tag() in the nodes' values.
class DataGridView : public ::testing::Test {
protected:
    void SetUp() override {
        view.resize(500, 300);
        name = grid().Columns().AddColumn("Name");
        amount = grid().Columns().AddColumn("Amount", gctNumberEdit);
        static_cast<TZrF9DataGridNumberEditColumn*>(amount)->FormatString = "#,##0.00";
        check = grid().Columns().AddColumn("On", gctCheckBox);
        memo = grid().Columns().AddColumn("Memo", gctMemo);
        grid().LockUpdate();
        for (int i = 0; i < 1000; ++i) {
            TZrF9DataGridNode* n = grid().Nodes().AddNode();
            n->SetValue(name->Tag(), std::to_string(i));
            // One decimal against the format's two lets a test see whether a cell has been
            // rewritten: 1,234.5 turns into 1,234.50.
            n->SetValue(amount->Tag(), "1,234.5");
            // Even rows hold a text that is no boolean, odd rows True, so the first two data rows
            // cover both directions of a toggle.
            n->SetValue(check->Tag(), i % 2 ? "True" : "x");
        }
        grid().UnlockUpdate();
        view.show();
        // Clicks are aimed through CellRect, so the layout has to match the rows before a test
        // begins; tests that add columns repeat refresh and paintNow for the same reason.
        view.refresh();
        view.paintNow();
    }

    TZrF9DataGrid& grid() { return view.grid(); }
    QPoint centre(int col, int row) {
        const gfx::Rect r = grid().CellRect(col, row);
        return {r.left + r.width() / 2, r.top + r.height() / 2};
    }
    void click(int col, int row) { QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, centre(col, row)); }

    TZrF9DataGridView view;
    TZrF9DataGridColumn* name = nullptr;
    TZrF9DataGridColumn* amount = nullptr;
    TZrF9DataGridColumn* check = nullptr;
    TZrF9DataGridColumn* memo = nullptr;
};

TEST_F(DataGridView, PaintsBackgroundAndGridLines) {
    const gfx::Bitmap& s = view.surface();
    ASSERT_FALSE(s.isNull());
    // Right of the last column is the grid colour; data lines are silver.
    int right = 0;
    for (int c = 0; c < grid().ColCount(); ++c)
        right = std::max(right, grid().CellRect(c, 1).right);
    EXPECT_EQ(s.pixel(right + 5, 40), 0xF2F2E6u);
    const gfx::Rect cell = grid().CellRect(0, 2);
    // A cell's right and bottom lie just outside it, which is where its grid lines are drawn.
    EXPECT_EQ(s.pixel(cell.left + 2, cell.bottom), 0xC0C0C0u);
    EXPECT_EQ(s.pixel(cell.right, cell.top + 2), 0xC0C0C0u);
    // The header's bottom line is the fixed line colour.
    const gfx::Rect head = grid().CellRect(0, 0);
    EXPECT_EQ(s.pixel(head.left + 2, head.bottom), 0u);
    EXPECT_EQ(grid().RowCount(), 1001);
}

TEST_F(DataGridView, HeaderClicksSortAndShowArrows) {
    // The first header click sorts up and the next one down. Texts are compared, not numbers,
    // which puts 10 before 2 and makes 999 the highest.
    click(0, 0);
    EXPECT_EQ(name->Sort, dgsAsc);
    EXPECT_EQ(grid().GetVisibleNode(0)->GetValue(name->Tag()), "0");
    EXPECT_EQ(grid().GetVisibleNode(1)->GetValue(name->Tag()), "1");
    EXPECT_EQ(grid().GetVisibleNode(2)->GetValue(name->Tag()), "10");  // text order
    click(0, 0);
    EXPECT_EQ(name->Sort, dgsDesc);
    EXPECT_EQ(grid().GetVisibleNode(0)->GetValue(name->Tag()), "999");
}

TEST_F(DataGridView, CheckBoxesToggleOnClick) {
    // Node 0 holds x, and a text that is not true counts as unchecked, so the click sets True;
    // node 1 holds True and goes to False.
    click(2, 1);
    EXPECT_EQ(grid().GetVisibleNode(0)->GetValue(check->Tag()), "True");
    click(2, 2);
    EXPECT_EQ(grid().GetVisibleNode(1)->GetValue(check->Tag()), "False");
}

TEST_F(DataGridView, NumberEditorOpensFormatsAndStores) {
    click(1, 1);
    auto* edit = qobject_cast<QLineEdit*>(view.currentEditor());
    ASSERT_NE(edit, nullptr);
    // The editor shows the number without its thousands separator, and storing puts it back:
    // 1,234.5 is edited as 1234.50 and saved as 1,234.50.
    EXPECT_EQ(edit->text(), QStringLiteral("1234.50"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(view.currentEditor(), nullptr);
    EXPECT_EQ(grid().GetVisibleNode(0)->GetValue(amount->Tag()), "1,234.50");

    click(1, 2);
    edit = qobject_cast<QLineEdit*>(view.currentEditor());
    ASSERT_NE(edit, nullptr);
    edit->setText("abc");  // pasted: typed letters would move on
    QTest::keyClick(edit, Qt::Key_Return);
    // Text that is no number is stored as zero in the column's format, not refused.
    EXPECT_EQ(grid().GetVisibleNode(1)->GetValue(amount->Tag()), "0.00");

    // Escape keeps the cell's value (in the column's format).
    click(1, 3);
    edit = qobject_cast<QLineEdit*>(view.currentEditor());
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, "77");
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(view.currentEditor(), nullptr);
    // The cell held 1,234.5, so cancelling still writes: the typed 77 is dropped, but the old
    // number comes back formatted.
    EXPECT_EQ(grid().GetVisibleNode(2)->GetValue(amount->Tag()), "1,234.50");

    // A letter typed into the number editor moves on: the editor closes.
    click(1, 4);
    edit = qobject_cast<QLineEdit*>(view.currentEditor());
    ASSERT_NE(edit, nullptr);
    QTest::keyClick(edit, Qt::Key_Z);
    EXPECT_EQ(view.currentEditor(), nullptr);
}

TEST_F(DataGridView, MemoOpensReadOnlyBelowTheCell) {
    click(3, 1);
    auto* m = qobject_cast<QPlainTextEdit*>(view.currentEditor());
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->isReadOnly());
    // bottom is the first pixel row below the cell, so the memo leaves the cell itself in view.
    EXPECT_EQ(m->geometry().top(), grid().CellRect(3, 1).bottom);
    click(0, 2);  // another cell closes it
    EXPECT_EQ(view.currentEditor(), nullptr);
}

TEST_F(DataGridView, LinksOpenOnlyForWebAddresses) {
    auto* link = grid().Columns().AddColumn("Link", gctURL);
    grid().GetVisibleNode(0)->SetValue(link->Tag(), "/usr/bin/xterm");
    grid().GetVisibleNode(1)->SetValue(link->Tag(), "https://example.com/");
    view.refresh();
    view.paintNow();
    std::vector<std::string> opened;
    // The test's opener applies IsWebLink itself, so the result rests on that function turning
    // down /usr/bin/xterm.
    view.linkOpener = [&](const std::string& s) {
        if (TZrF9DataGrid::IsWebLink(s))
            opened.push_back(s);
    };
    const int col = grid().Columns().IndexOf(link);
    click(col, 1);
    click(col, 2);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/"}));
}

TEST_F(DataGridView, ButtonEditFiresItsButton) {
    auto* col = static_cast<TZrF9DataGridButtonEditColumn*>(grid().Columns().AddColumn("Pick", gctBtnEdit));
    int pressed = 0;
    col->OnBtnClick = [&](void*) { ++pressed; };
    // Read-only covers the text alone: the button inside the line edit must still fire.
    col->EditReadOnly = true;
    view.refresh();
    view.paintNow();
    click(grid().Columns().IndexOf(col), 1);
    auto* edit = qobject_cast<QLineEdit*>(view.currentEditor());
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->isReadOnly());
    auto* button = edit->findChild<QToolButton*>();
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_EQ(pressed, 1);
}

TEST_F(DataGridView, SpinDateAndComboEditors) {
    auto* spin = static_cast<TZrF9DataGridSpinEditColumn*>(grid().Columns().AddColumn("Spin", gctSpinEdit));
    spin->MinValue = 3;
    auto* date = grid().Columns().AddColumn("Date", gctDatePicker);
    auto* combo = static_cast<TZrF9DataGridComboColumn*>(grid().Columns().AddColumn("Pick", gctCombo));
    combo->DropDownList = {"x", "y"};
    grid().GetVisibleNode(0)->SetValue(spin->Tag(), "abc");
    grid().GetVisibleNode(0)->SetValue(date->Tag(), "2012-05-03");
    grid().GetVisibleNode(1)->SetValue(date->Tag(), "hello");
    grid().GetVisibleNode(0)->SetValue(combo->Tag(), "y");
    view.refresh();
    view.paintNow();

    click(grid().Columns().IndexOf(spin), 1);
    auto* s = qobject_cast<QSpinBox*>(view.currentEditor());
    ASSERT_NE(s, nullptr);
    // abc is no number, so the spin box starts at its minimum, 3.
    EXPECT_EQ(s->value(), 3);
    s->setValue(7);
    click(grid().Columns().IndexOf(date), 1);  // closing the spin stores its value
    EXPECT_EQ(grid().GetVisibleNode(0)->GetValue(spin->Tag()), "7");
    auto* d = qobject_cast<QDateEdit*>(view.currentEditor());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->date(), QDate(2012, 5, 3));
    click(grid().Columns().IndexOf(date), 2);
    d = qobject_cast<QDateEdit*>(view.currentEditor());
    ASSERT_NE(d, nullptr);
    // hello cannot be read as a date, so the editor starts at today.
    EXPECT_EQ(d->date(), QDate::currentDate());
    click(grid().Columns().IndexOf(combo), 1);
    auto* c = qobject_cast<QComboBox*>(view.currentEditor());
    ASSERT_NE(c, nullptr);
    // The cell's y is matched to its place in DropDownList, index 1.
    EXPECT_EQ(c->currentIndex(), 1);
}

TEST_F(DataGridView, ScrollsByRows) {
    // The bar counts rows, not pixels: one step takes the top row from 1, the first below the
    // header, to 2, and its maximum stays near the 1000 rows.
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->value() + 1);
    view.paintNow();
    EXPECT_EQ(grid().TopRow(), 2);
    EXPECT_GT(view.verticalScrollBar()->maximum(), 900);
}

TEST_F(DataGridView, BaseEditorEditsPlainCells) {
    // Only two bits change: goEditing on, goRowSelect off. The cast turns the result of the bit
    // operators back into the option type.
    grid().SetOptions(TGridOptions((grid().Options() | go(goEditing)) & ~go(goRowSelect)));
    view.setFocus();
    click(0, 3);
    ASSERT_EQ(view.currentEditor(), nullptr);  // a plain column opens nothing by itself
    QTest::keyClick(&view, Qt::Key_F2);
    auto* edit = qobject_cast<QLineEdit*>(view.currentEditor());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("2"));
    edit->setText(QStringLiteral("two"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(view.currentEditor(), nullptr);
    EXPECT_EQ(grid().GetVisibleNode(2)->GetValue(name->Tag()), "two");
    // The grid keeps its own editing flag, which has to fall together with the widget.
    EXPECT_FALSE(grid().EditorMode());

    // Typing opens it with the typed text; Escape leaves the cell as it was.
    QTest::keyClick(&view, Qt::Key_Q);
    edit = qobject_cast<QLineEdit*>(view.currentEditor());
    ASSERT_NE(edit, nullptr);
    // The typed letter replaces the old text two instead of being added to it.
    EXPECT_EQ(edit->text(), QStringLiteral("q"));
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(view.currentEditor(), nullptr);
    EXPECT_EQ(grid().GetVisibleNode(2)->GetValue(name->Tag()), "two");

    // Moving to another cell keeps what was typed.
    QTest::keyClick(&view, Qt::Key_F2);
    edit = qobject_cast<QLineEdit*>(view.currentEditor());
    ASSERT_NE(edit, nullptr);
    edit->setText(QStringLiteral("deux"));
    click(0, 5);
    EXPECT_EQ(grid().GetVisibleNode(2)->GetValue(name->Tag()), "deux");
}

TEST_F(DataGridView, KeysMoveTheCurrentRowAndOpenTheEditor) {
    view.setFocus();
    click(0, 3);
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(grid().Row(), 4);
    QTest::keyClick(&view, Qt::Key_Up, Qt::KeypadModifier);  // the keypad's arrows with Num Lock off
    EXPECT_EQ(grid().Row(), 3);
    QTest::keyClick(&view, Qt::Key_PageDown);
    // A page is the number of visible rows, counted from the current row 3.
    EXPECT_EQ(grid().Row(), 3 + grid().VisibleRowCount());
    // Editing is switched on only for the last key; the moves before it run with the default
    // options.
    grid().SetOptions(TGridOptions((grid().Options() | go(goEditing)) & ~go(goRowSelect)));
    QTest::keyClick(&view, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_NE(qobject_cast<QLineEdit*>(view.currentEditor()), nullptr);
}

// Collects what reaches the application's handler (no add-in here: the
// module's plain message box) while it lives.
struct ShownMessages {
    ShownMessages() {
        // The handler holds this, so the object must stay where it was built, and the destructor
        // has to take the handler out before the vector goes.
        ZrModuleApplication::SetPlainMessageBox([this](const std::string& s) { texts.push_back(s); });
    }
    ~ShownMessages() { ZrModuleApplication::SetPlainMessageBox(nullptr); }
    std::vector<std::string> texts;
};

TEST_F(DataGridView, HandlerExceptionsReachTheApplicationAndTheViewGoesOn) {
    ShownMessages shown;
    // Qt does not support exceptions leaving an event handler or slot, so the view has to catch
    // them on the three paths tried here: pointer, key and button slot.
    grid().OnColumnHeaderClick = [](TZrF9DataGrid*, TZrF9DataGridColumn*) { throw ENoDataException("header refused"); };
    auto* col = static_cast<TZrF9DataGridButtonEditColumn*>(grid().Columns().AddColumn("Pick", gctBtnEdit));
    col->OnBtnClick = [](void*) { throw std::logic_error("button broke"); };
    view.refresh();
    view.paintNow();

    click(0, 0);  // in the pointer handler
    view.setFocus();
    click(0, 5);
    // Set only after row 5 has been clicked; set earlier, that click would move the current row
    // and throw as well.
    grid().OnGridFocusedNodeChange = [](TZrF9DataGrid*, TZrF9DataGridNode*, TZrF9DataGridNode*) {
        throw EConfigurationError("row refused");
    };
    QTest::keyClick(&view, Qt::Key_Down);  // in the key handler
    // Cleared before the next click, which changes the current row again and would add another
    // text.
    grid().OnGridFocusedNodeChange = nullptr;
    click(grid().Columns().IndexOf(col), 2);
    auto* edit = qobject_cast<QLineEdit*>(view.currentEditor());
    ASSERT_NE(edit, nullptr);
    edit->findChild<QToolButton*>()->click();  // and the button's slot
    EXPECT_EQ(shown.texts, (std::vector<std::string>{"header refused", "row refused", "button broke"}));

    // Still working: a check box toggles and the surface paints.
    click(2, 1);
    EXPECT_EQ(grid().GetVisibleNode(0)->GetValue(check->Tag()), "True");
    view.paintNow();
    EXPECT_EQ(view.surface().pixel(grid().CellRect(0, 2).left + 2, grid().CellRect(0, 2).bottom), 0xC0C0C0u);
}

// A click whose handler frees the view (its owner laying its grids out
// afresh) touches nothing of the view afterwards.
TEST(DataGridViewLifetime, AClickThatFreesTheViewTouchesItNoMore) {
    // The view is made with new because the click handler deletes it; QPointer turns null when the
    // object is destroyed, which the last check reads.
    auto* view = new TZrF9DataGridView;
    const QPointer<TZrF9DataGridView> watched(view);
    view->resize(300, 200);
    TZrF9DataGrid& g = view->grid();
    g.Columns().AddColumn("Name");
    g.Nodes().AddNode()->SetValue(0, "x");
    view->show();
    view->refresh();
    view->paintNow();
    int clicks = 0;
    g.OnNodeDataClick = [&clicks, view](TZrF9DataGrid*, TZrF9DataGridColumn*, TZrF9DataGridNode*) {
        // The count goes up before the delete, since the handler's own captures may be gone with
        // the grid that holds it.
        ++clicks;
        delete view;
    };
    // g dies with the view, so the cell is worked out before any event is sent.
    const gfx::Rect cell = g.CellRect(0, 1);
    const QPointF at(cell.left + 5, cell.top + 5);
    QWidget* viewport = view->viewport();
    QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &press);
    // Building the release still calls into viewport, so the handler must not have run on the
    // press already.
    QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(viewport, &release);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(watched);
}

// A grid that refuses a text, as a subclass may.
struct RefusingGrid : TZrF9DataGrid {
    void SetEditText(int ACol, int ARow, const std::string& Value) override {
        // Thrown before the base call, so the cell is not touched: after bad it still reads old.
        if (Value == "bad")
            throw EConvertError("'bad' is no value");
        TZrF9DataGrid::SetEditText(ACol, ARow, Value);
    }
};

TEST(DataGridViewEditor, ARefusedTextStillClosesTheEditor) {
    ShownMessages shown;
    // The view takes over the grid; the override is reached through the virtual call when the
    // editor stores its text.
    TZrF9DataGridView view(nullptr, std::make_unique<RefusingGrid>());
    TZrF9DataGrid& g = view.grid();
    view.resize(300, 200);
    g.Columns().AddColumn("Name");
    g.SetOptions(TGridOptions((g.Options() | go(goEditing)) & ~go(goRowSelect)));
    g.Nodes().AddNode()->SetValue(0, "old");
    view.show();
    view.refresh();
    view.paintNow();
    view.setFocus();
    const gfx::Rect cell = g.CellRect(0, 1);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(cell.left + 5, cell.top + 5));

    // An ASSERT in this lambda only leaves the lambda, so the checks after a call still run when
    // no editor opened.
    auto typeAndEnter = [&](const char* text) {
        QTest::keyClick(&view, Qt::Key_F2);
        auto* edit = qobject_cast<QLineEdit*>(view.currentEditor());
        ASSERT_NE(edit, nullptr);
        edit->setText(QString::fromUtf8(text));
        QTest::keyClick(edit, Qt::Key_Return);
    };
    typeAndEnter("bad");
    EXPECT_EQ(shown.texts, (std::vector<std::string>{"'bad' is no value"}));
    EXPECT_EQ(view.currentEditor(), nullptr);
    EXPECT_FALSE(g.EditorMode());
    EXPECT_EQ(g.GetVisibleNode(0)->GetValue(0), "old");
    typeAndEnter("good");  // the next edit goes through
    EXPECT_EQ(view.currentEditor(), nullptr);
    EXPECT_EQ(g.GetVisibleNode(0)->GetValue(0), "good");
}

}  // namespace
}  // namespace widgets
