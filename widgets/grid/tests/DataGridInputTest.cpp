// The grid's editing, sorting and pointer handling, without a window.
#include "widgets/grid/tests/GridFixture.h"

#include "core/format/ZrFormat.h"
#include "platform/gfx/RecordingCanvas.h"
#include "testkit/NumberTexts.h"

#include <gtest/gtest.h>

namespace widgets {
namespace {

// SetSortColumn on the column already sorted flips its direction, while a newly chosen column
// starts ascending. The rows are read only after DoSortColumn, so the two calls go together, in
// that order.
TEST(DataGridInput, SortingCyclesAndComparesAsText) {
    TZrF9DataGrid g;
    auto* a = g.Columns().AddColumn("a");
    g.Columns().AddColumn("b");
    fill(g, {{"9"}, {"10"}, {"abc"}, {"ABD"}, {"2"}});
    g.SetSortColumn(a);
    EXPECT_EQ(a->Sort, dgsAsc);
    g.DoSortColumn();
    // Comparison is by text and ignores case: "10" comes before "2" because '1' is less than '2',
    // and "abc" before "ABD" because c precedes d. A plain byte order would put "ABD" first.
    EXPECT_EQ(shown(g, a->Tag()), (std::vector<std::string>{"10", "2", "9", "abc", "ABD"}));
    g.SetSortColumn(a);
    EXPECT_EQ(a->Sort, dgsDesc);
    g.DoSortColumn();
    EXPECT_EQ(shown(g, a->Tag()), (std::vector<std::string>{"ABD", "abc", "9", "2", "10"}));
    g.SetSortColumn(a);
    // The cycle has two states; dgsNone is reached by passing null, as at the end of this test.
    EXPECT_EQ(a->Sort, dgsAsc);
    // Nodes that do not sort gather at the end in both directions.
    g.GetVisibleNode(0)->Sortable = false;  // "ABD"
    // The direction is ascending again but the rows still stood in descending order when the flag
    // was set, so visible node 0 was "ABD".
    g.DoSortColumn();
    EXPECT_EQ(shown(g, a->Tag()).back(), "ABD");
    g.SetSortColumn(a);
    g.DoSortColumn();
    EXPECT_EQ(shown(g, a->Tag()).back(), "ABD");
    // A flat grid shows insertion order again after its rows change.
    g.Nodes().AddNode()->SetValue(a->Tag(), "0");
    // "9" was the first row filled in. The new "0" would lead an ascending list, so finding "9" in
    // front shows that the sorted order was dropped.
    EXPECT_EQ(shown(g, a->Tag()).front(), "9");
    // A handler that contradicts itself never sends the sort out of bounds.
    g.OnCompare = [](TZrF9DataGrid*, TZrF9DataGridColumn*, TZrF9DataGridNode*, TZrF9DataGridNode*,
                     TZrF9DataGridSortType, int& result) { result = 1; };
    // The handler calls a greater than b and b greater than a, which is no valid ordering. The
    // resulting order is therefore left unchecked, and just the count is compared: five filled
    // rows plus the added one.
    g.DoSortColumn();
    EXPECT_EQ(g.VisibleNodeCount(), 6);
    g.SetSortColumn(nullptr);
    EXPECT_EQ(a->Sort, dgsNone);
}

TEST(DataGridInput, EditorValues) {
    // The editor gets the number without group separators but with the decimals of the format, so
    // "1,234.5" becomes "1234.50". NumberEditStored goes the other way and puts the separators
    // back.
    EXPECT_EQ(TZrF9DataGrid::NumberEditShown("1,234.5", "#,##0.00"), "1234.50");
    EXPECT_EQ(TZrF9DataGrid::NumberEditStored("1234.50", "#,##0.00"), "1,234.50");
    EXPECT_EQ(TZrF9DataGrid::NumberEditStored("abc", "#,##0.00"), "0.00");
    // A number edit reads as every reader of numbers does (none is 0), the
    // separators of the whole part aside.
    for (const testkit::TNumberText& c : testkit::kNumberTexts) {
        // Texts with a comma are left out because the grid drops separators in the whole part
        // before reading, so its result may differ from the shared table's.
        if (c.text.find(',') == std::string_view::npos) {
            EXPECT_EQ(TZrF9DataGrid::NumberEditStored(std::string(c.text), ""),
                      core::format::FloatToStr(c.value.value_or(0)))
                << "'" << c.text << "'";
        }
    }
    // A comma after the decimal point is no group separator, so the text does not read as a number
    // and gives 0 in the format.
    EXPECT_EQ(TZrF9DataGrid::NumberEditStored("1.2,3", "0.00"), "0.00");
    // The second argument is the value kept when the text is no number; blanks around a number do
    // not matter.
    EXPECT_EQ(TZrF9DataGrid::SpinEditValue("abc", 3), 3);
    EXPECT_EQ(TZrF9DataGrid::SpinEditValue(" 42 ", 3), 42);
    EXPECT_EQ(TZrF9DataGrid::ComboIndex({"x", "y"}, "y"), 1);
    EXPECT_EQ(TZrF9DataGrid::ComboIndex({"x", "y"}, "z"), -1);
    EXPECT_TRUE(TZrF9DataGrid::IsWebLink(" https://example.com/a "));
    EXPECT_TRUE(TZrF9DataGrid::IsWebLink("HTTP://host"));
    for (const char* bad : {"file:///etc/passwd", "/usr/bin/xterm", "javascript:alert(1)", "http://", "ftp://x"})
        EXPECT_FALSE(TZrF9DataGrid::IsWebLink(bad)) << bad;
}

TEST(DataGridInput, ClicksToggleCheckBoxesAndOpenOnlyLinks) {
    TZrF9DataGrid g;
    g.SetClientSize(400, 200);
    g.Columns().AddColumn("Name");
    auto* check = g.Columns().AddColumn("On", gctCheckBox);
    auto* link = g.Columns().AddColumn("Link", gctURL);
    // Row 1 starts checked, since "TRUE" is read without regard to case, and row 2 unchecked,
    // since "x" is not a true value. Toggling then writes "False" and "True" in that spelling.
    fill(g, {{"a", "TRUE", "https://example.com"}, {"b", "x", "   "}});
    std::vector<std::string> opened;
    g.onOpenLink = [&](const std::string& s) { opened.push_back(s); };
    int clicks = 0;
    g.OnNodeDataClick = [&](TZrF9DataGrid*, TZrF9DataGridColumn*, TZrF9DataGridNode*) { ++clicks; };

    auto clickCell = [&](int col, int row) {
        // Row 0 is the header, so visible node n lies in grid row n + 1. Pressing and releasing at
        // the centre keeps clear of the sizing edges.
        const gfx::Rect r = g.CellRect(col, row);
        g.MouseDown(r.left + r.width() / 2, r.top + r.height() / 2, true);
        g.MouseUp(r.left + r.width() / 2, r.top + r.height() / 2, true);
    };
    clickCell(1, 1);
    EXPECT_EQ(g.GetVisibleNode(0)->GetValue(check->Tag()), "False");
    clickCell(1, 2);
    EXPECT_EQ(g.GetVisibleNode(1)->GetValue(check->Tag()), "True");
    clickCell(2, 1);
    clickCell(2, 2);  // blank link: nothing opens
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com"}));
    // Two check box clicks and two link clicks; the blank link still reports its click although
    // nothing opens.
    EXPECT_EQ(clicks, 4);
    EXPECT_TRUE(g.IsOverLink(g.CellRect(2, 1).left + 5, g.CellRect(2, 1).top + 5));
    (void)link;
}

TEST(DataGridInput, HeaderClicksSortOrFireTheEvent) {
    TZrF9DataGrid g;
    g.SetClientSize(400, 200);
    auto* a = g.Columns().AddColumn("a");
    fill(g, {{"2"}, {"1"}, {"3"}});
    int headerClicks = 0;
    g.OnColumnHeaderClick = [&](TZrF9DataGrid*, TZrF9DataGridColumn*) { ++headerClicks; };
    const gfx::Rect h = g.CellRect(0, 0);
    // Header clicks need Click() after the release, unlike the check box and link cells, which
    // respond to press and release alone.
    auto click = [&](int x, int y) {
        g.MouseDown(x, y, true);
        g.MouseUp(x, y, true);
        g.Click();
    };
    click(h.left + 10, h.top + 10);
    EXPECT_EQ(shown(g, a->Tag()), (std::vector<std::string>{"1", "2", "3"}));
    click(h.left + 10, h.top + 10);
    EXPECT_EQ(shown(g, a->Tag()), (std::vector<std::string>{"3", "2", "1"}));
    click(h.left + 10, h.top + 10);
    EXPECT_EQ(a->Sort, dgsAsc);
    EXPECT_EQ(headerClicks, 3);     // once per click
    // One pixel from the edge belongs to sizing, so the direction stays ascending, yet the header
    // event still fires. That is the fourth of the five clicks counted below.
    click(h.left + 1, h.top + 10);  // on the edge: no sort
    EXPECT_EQ(a->Sort, dgsAsc);
    // With automatic sorting off, the click is reported and the sort is left to the handler.
    g.IsAutoSorted = false;
    click(h.left + 10, h.top + 10);
    EXPECT_EQ(a->Sort, dgsAsc);
    EXPECT_EQ(headerClicks, 5);
}

TEST(DataGridInput, ColumnSizingDragWithItsLine) {
    TZrF9DataGrid g;
    g.SetClientSize(400, 200);
    g.Columns().AddColumn("a");
    g.Columns().AddColumn("b");
    fill(g, {{"x", "y"}});
    std::vector<std::pair<int, bool>> lines;
    g.onSizingLine = [&](int pos, bool vertical) { lines.push_back({pos, vertical}); };
    int sized = 0;
    g.OnColumnSizeChanged = [&](TZrF9DataGrid*) { ++sized; };
    // Column 0 starts at x = 0, so its width is also the x of the line behind it.
    const int edge = g.ColWidth(0);  // the line after column 0
    g.MouseDown(edge + 1, 5, true);
    EXPECT_EQ(g.GridState(), gsColSizing);
    g.MouseMove(edge + 31, 5);
    g.MouseUp(edge + 31, 5, true);
    // The width grows by the distance from the press point, (edge + 31) - (edge + 1) = 30, so
    // grabbing the line one pixel off does not make the column jump.
    EXPECT_EQ(g.ColWidth(0), edge + 30);
    EXPECT_EQ(lines.size(), 4u);  // drawn, erased, drawn, erased: XOR leaves nothing
    EXPECT_EQ(sized, 0);          // only row drags report
    EXPECT_EQ(g.GridState(), gsNormal);
}

TEST(DataGridInput, TreeCellsToggleOnTheExpandMark) {
    TZrF9DataGrid g;
    g.SetClientSize(400, 300);
    auto* a = g.Columns().AddColumn("Tree");
    g.SetIsTreeStyle(true);
    g.LockUpdate();
    TZrF9DataGridNode* top = g.Nodes().AddNode();
    top->SetValue(a->Tag(), "parent");
    top->AddNode()->SetValue(a->Tag(), "child");
    g.Nodes().AddNode()->SetValue(a->Tag(), "other");
    g.UnlockUpdate();
    // New nodes start expanded, so the child counts as visible without any call to open its
    // parent.
    EXPECT_EQ(g.VisibleNodeCount(), 3);

    gfx::RecordingCanvas c(400, 300);
    g.Paint(c);
    // The child's text starts one indent further right than its parent's.
    int parentX = -1, childX = -1;
    // The first point of a text operation is where the text starts, which makes the indent
    // measurable without pixels.
    for (const auto& op : c.opsOf(gfx::OpKind::TextOut)) {
        if (op.text == "parent")
            parentX = op.points[0].x;
        if (op.text == "child")
            childX = op.points[0].x;
    }
    EXPECT_EQ(childX - parentX, g.Indent());

    // A click on the parent's expand mark collapses it.
    const gfx::Rect cell = g.CellRect(0, 1);
    g.MouseDown(cell.left + 10, cell.top + cell.height() / 2, true);
    g.MouseUp(cell.left + 10, cell.top + cell.height() / 2, true);
    EXPECT_FALSE(top->Expanded);
    EXPECT_EQ(g.VisibleNodeCount(), 2);
    // Sorting a tree sorts every level.
    g.SetSortColumn(a);
    g.DoSortColumn();
    // "other" sorts before "parent". The node collection itself is reordered too: top was root 0
    // and is now root 1.
    EXPECT_EQ(g.GetVisibleNode(0)->GetValue(a->Tag()), "other");
    EXPECT_EQ(g.Nodes().GetNode(1), top);
}

TEST(DataGridInput, BaseEditorTakesPlainCellsWithGoEditing) {
    TZrF9DataGrid g;
    g.SetClientSize(400, 200);
    auto* name = g.Columns().AddColumn("Name");
    auto* spin = g.Columns().AddColumn("N", gctSpinEdit);
    fill(g, {{"one", "1"}, {"two", "2"}});
    std::vector<TInplaceEditorRequest> asked;
    g.onEditorRequest = [&](const TInplaceEditorRequest& r) { asked.push_back(r); };

    // Off by default, and not with row selection.
    g.ShowEditor();
    EXPECT_FALSE(g.EditorMode());
    // goEditing alone is not enough, because the default options include goRowSelect, which keeps
    // the editor shut until it is taken out below.
    g.SetOptions(g.Options() | go(goEditing));
    g.ShowEditor();
    EXPECT_FALSE(g.EditorMode());
    g.SetOptions(TGridOptions(g.Options() & ~go(goRowSelect)));

    g.FocusCell(0, 2);
    // Moving the focus may ask for an editor as well; clearing here leaves just the request made
    // by ShowEditor to be counted.
    asked.clear();
    g.ShowEditor();
    ASSERT_TRUE(g.EditorMode());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].baseEditor);
    EXPECT_EQ(asked[0].text, "two");
    EXPECT_EQ(asked[0].rect, g.CellRect(0, 2));
    EXPECT_EQ(g.GetEditText(0, 2), "two");
    g.SetEditText(0, 2, "zwei");
    EXPECT_EQ(g.GetVisibleNode(1)->GetValue(name->Tag()), "zwei");
    EXPECT_EQ(g.GetEditText(0, 9), "");  // no node there
    // There is nothing to compare afterwards: the call has to return without touching a node, as
    // the grid has rows 0 to 2.
    g.SetEditText(0, 9, "lost");         // ignored

    // While it is shown the focused cell is not painted (the editor covers
    // it); the caret sits at the cell's top-left corner.
    g.Focused = true;
    gfx::RecordingCanvas c(400, 200);
    // Painting is what updates CaretPos, so Focused must be set before it. Once the focus is gone,
    // the caret stays where it was until the next Paint moves it to (-1, -1).
    g.Paint(c);
    const auto texts = c.texts();
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "zwei"), texts.end());
    EXPECT_EQ(g.CaretPos(), (gfx::Point{g.CellRect(0, 2).left, g.CellRect(0, 2).top}));
    g.HideEditor();
    gfx::RecordingCanvas c2(400, 200);
    g.Paint(c2);
    const auto texts2 = c2.texts();
    EXPECT_NE(std::find(texts2.begin(), texts2.end(), "zwei"), texts2.end());
    g.Focused = false;
    g.Paint(c2);
    EXPECT_EQ(g.CaretPos(), (gfx::Point{-1, -1}));

    // Columns with editors of their own never get it; goAlwaysShowEditor
    // opens it on selection.
    g.FocusCell(1, 1);
    g.ShowEditor();
    EXPECT_FALSE(g.EditorMode());
    g.SetOptions(g.Options() | go(goAlwaysShowEditor));
    asked.clear();
    g.FocusCell(0, 1);
    EXPECT_TRUE(g.EditorMode());
    ASSERT_FALSE(asked.empty());
    EXPECT_TRUE(asked.back().baseEditor);
    EXPECT_EQ(asked.back().text, "one");
    (void)spin;
}

// Replaces the data hook by a record of its arguments. The base is not called, so the nodes stay
// in place while the grid still moves what it keeps per row.
struct MoveRecorder : TZrF9DataGrid {
    std::vector<std::pair<int, int>> nodeMoves;
    void MoveNode(int from, int to) override { nodeMoves.push_back({from, to}); }
};

TEST(DataGridInput, UserMovesColumnsAndRowsWhenAllowed) {
    MoveRecorder g;
    g.SetClientSize(400, 200);
    auto* a = g.Columns().AddColumn("a");
    auto* b = g.Columns().AddColumn("b");
    auto* c = g.Columns().AddColumn("c");
    fill(g, {{"A", "B", "C"}});
    g.IsAutoSorted = false;
    // An unusual width marks the column, so the test can tell whether the width travels with it or
    // stays at index 0.
    g.SetColWidth(0, 90);
    auto centre = [&](int col, int row) {
        const gfx::Rect r = g.CellRect(col, row);
        return gfx::Point{r.left + r.width() / 2, r.top + r.height() / 2};
    };
    auto drag = [&](gfx::Point from, gfx::Point to) {
        g.MouseDown(from.x, from.y, true);
        g.MouseMove((from.x + to.x) / 2, (from.y + to.y) / 2);
        g.MouseMove(to.x, to.y);
        g.MouseUp(to.x, to.y, true);
    };
    // Off by default: dragging a header moves nothing.
    drag(centre(0, 0), centre(2, 0));
    EXPECT_EQ(g.Columns().GetColumn(0), a);

    g.SetOptions(g.Options() | go(goColMoving));
    int marks = 0;
    // Vertical marks count 1 and horizontal ones 100. Since 100 is even, the parity checked below
    // depends on the vertical marks alone: one drawn but not erased would leave an odd sum.
    g.onSizingLine = [&](int, bool vertical) { marks += vertical ? 1 : 100; };
    drag(centre(0, 0), centre(2, 0));
    // A move shifts the columns in between, giving b, c, a. ExchangeColumn below swaps just two:
    // exchanging 2 and 0 gives a, c, b.
    EXPECT_EQ(g.Columns().GetColumn(0), b);
    EXPECT_EQ(g.Columns().GetColumn(1), c);
    EXPECT_EQ(g.Columns().GetColumn(2), a);
    EXPECT_EQ(g.ColWidth(2), 90);  // the width went with it
    EXPECT_EQ(g.GridState(), gsNormal);
    EXPECT_EQ(marks % 2, 0);  // every XOR mark was taken away again
    EXPECT_GT(marks, 0);
    // Values stay with their columns.
    EXPECT_EQ(g.GetVisibleNode(0)->GetValue(a->Tag()), "A");
    gfx::RecordingCanvas rc(400, 200);
    g.Paint(rc);
    int xA = -1, xB = -1;
    for (const auto& op : rc.opsOf(gfx::OpKind::TextOut)) {
        if (op.text == "A")
            xA = op.points[0].x;
        if (op.text == "B")
            xB = op.points[0].x;
    }
    EXPECT_GT(xA, xB);
    // The public moves.
    g.ExchangeColumn(2, 0);
    EXPECT_EQ(g.Columns().GetColumn(0), a);
    g.Columns().ExchangeColumn(0, 1);
    EXPECT_EQ(g.Columns().GetColumn(1), a);

    // Rows: grabbed by a fixed column; the data hook hears of it.
    a->IsFixed = true;
    // These rows join the one already there, so the nodes fill grid rows 1 to 3 and row 3 is a
    // valid drop target.
    fill(g, {{"A2", "B2", "C2"}, {"A3", "B3", "C3"}});
    g.UpdateGridLayout();
    ASSERT_EQ(g.FixedCols(), 1);
    g.SetOptions(g.Options() | go(goRowMoving));
    g.SetRowHeight(1, 40);
    drag(centre(0, 1), centre(0, 3));
    // The hook gets grid rows with the header counted, so the first and third nodes are 1 and 3,
    // not 0 and 2.
    EXPECT_EQ(g.nodeMoves, (std::vector<std::pair<int, int>>{{1, 3}}));
    EXPECT_EQ(g.RowHeight(3), 40);
}

}  // namespace
}  // namespace widgets
