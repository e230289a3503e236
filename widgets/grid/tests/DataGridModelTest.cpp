// The grid's model, layout, sorting and paint step, without a window.
#include "widgets/grid/uZrF9DataGrid.h"

#include "platform/gfx/ImageCanvas.h"
#include "platform/gfx/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <map>

namespace core::ui {
namespace {

// A grid with three text columns and the given rows (one text per column).
void fill(TZrF9DataGrid& g, const std::vector<std::vector<std::string>>& rows) {
    g.LockUpdate();
    for (const auto& r : rows) {
        TZrF9DataGridNode* n = g.Nodes().AddNode();
        for (std::size_t i = 0; i < r.size(); ++i)
            n->SetValue(g.Columns().GetColumn(int(i))->Tag(), r[i]);
    }
    g.UnlockUpdate();
}

std::vector<std::string> shown(const TZrF9DataGrid& g, int tag) {
    std::vector<std::string> out;
    for (int i = 0; i < g.VisibleNodeCount(); ++i)
        out.push_back(g.GetVisibleNode(i)->GetValue(tag));
    return out;
}

TEST(DataGridModel, Defaults) {
    TZrF9DataGrid g;
    EXPECT_EQ(g.Color, 0xF2F2E6u);
    EXPECT_EQ(g.LineColor, 0xC0C0C0u);
    EXPECT_EQ(g.FixedLineColor, 0u);
    EXPECT_EQ(g.Options(), 0x50AF);
    EXPECT_EQ(g.RowCount(), 2);  // the header and one empty data row
    EXPECT_EQ(g.Nodes().Count(), 0);
    EXPECT_EQ(g.Indent(), 17);
    g.SetIndent(10);
    EXPECT_EQ(g.Indent(), 15);
    g.SetIsShowBand(true);
    EXPECT_EQ(g.RowCount(), 3);
    EXPECT_EQ(g.FixedRows(), 2);
    EXPECT_EQ(g.DataOffset(), 2);
}

TEST(DataGridModel, ColumnSlotsStayUnique) {
    TZrF9DataGrid g;
    TZrF9DataGridColumn* a = g.Columns().AddColumn("a");
    TZrF9DataGridColumn* b = g.Columns().AddColumn("b");
    EXPECT_EQ(a->Tag(), 0);
    EXPECT_EQ(b->Tag(), 1);
    TZrF9DataGridColumn* first = g.Columns().InsertColumn(0, "first");
    EXPECT_EQ(first->Tag(), 2);  // inserted at 0, highest slot
    g.Columns().RemoveColumn(a);
    TZrF9DataGridColumn* c = g.Columns().AddColumn("c");
    EXPECT_NE(c->Tag(), b->Tag());  // a removed column's count is never reused
    EXPECT_EQ(c->Tag(), 3);
    TZrF9DataGridNode* n = g.Nodes().AddNode();
    n->SetValue(b->Tag(), "bee");
    n->SetValue(c->Tag(), "see");
    EXPECT_EQ(n->GetValue(b->Tag()), "bee");
    // Values stay with their columns when the columns move.
    g.Columns().ExchangeColumn(0, 1);
    EXPECT_EQ(g.Columns().GetColumn(0), b);
    g.Columns().ExchangeColumn(0, 7);
    g.Columns().ExchangeColumn(1, 1);
    EXPECT_EQ(g.Columns().GetColumn(0), b);
    EXPECT_EQ(n->GetValue(g.Columns().GetColumn(0)->Tag()), "bee");
}

TEST(DataGridModel, ColumnSizesAndVisibility) {
    TZrF9DataGrid g;
    TZrF9DataGridColumn* a = g.Columns().AddColumn("a");
    a->SetSize(4);
    EXPECT_EQ(a->Size(), 64);
    a->SetSize(5);
    EXPECT_EQ(a->Size(), 5);
    a->SetVisible(true);  // already visible: back to the default width
    EXPECT_EQ(a->Size(), 64);
    a->SetVisible(false);
    EXPECT_EQ(g.ColWidth(0), -1);
    TZrF9DataGridColumn* serial = g.Columns().AddColumn("#", gctSerNo);
    serial->SetCanSort(true);
    EXPECT_FALSE(serial->CanSort());
}

TEST(DataGridModel, TreeAndOptions) {
    TZrF9DataGrid g;
    g.Columns().AddColumn("a");
    TZrF9DataGridNode* top = g.Nodes().AddNode();
    TZrF9DataGridNode* c1 = top->AddNode();
    top->AddNode();
    c1->AddNode();
    c1->Expanded = false;
    EXPECT_EQ(c1->VisibleNodeCount(), 1);
    EXPECT_EQ(top->VisibleNodeCount(), 3);
    EXPECT_EQ(c1->Level(), 1);
    g.SetIsTreeStyle(true);
    g.SetIsVertical(true);
    EXPECT_FALSE(g.IsVertical());  // refused in tree style
    g.SetIsTreeStyle(false);
    g.SetIsVertical(true);
    g.SetIsTreeStyle(true);  // accepted while vertical
    EXPECT_TRUE(g.IsVertical());

    // Removing the current node's ancestor leaves no dangling current node.
    g.SetIsTreeStyle(false);
    g.SetIsVertical(false);
    g.Update();
    g.SetCurrentNode(c1);
    EXPECT_EQ(g.CurrentNode(), c1);
    g.Nodes().RemoveNode(top);
    EXPECT_EQ(g.CurrentNode(), nullptr);
    EXPECT_EQ(g.VisibleNodeCount(), 0);
}

TEST(DataGridModel, Bands) {
    TZrF9DataGrid g;
    auto* a = g.Columns().AddColumn("a");
    auto* b = g.Columns().AddColumn("b");
    TZrBandItem* one = g.Bands().Add();
    TZrBandItem* two = g.Bands().Add();
    EXPECT_EQ(two->FromIndex(), 999999);
    EXPECT_EQ(two->ToIndex(), -1);
    one->AddColumn(a);
    one->AddColumn(b);
    EXPECT_EQ(one->FromIndex(), 0);
    EXPECT_EQ(one->ToIndex(), 1);
    try {
        two->AddColumn(b);
        FAIL();
    } catch (const EZrBandException& e) {
        EXPECT_STREQ(e.what(), "Column [1] already in band and cann't be added to another band.");
    }
    EXPECT_THROW(one->AddColumn(a), EZrBandException);
    EXPECT_EQ(two->Count(), 0);
    g.Columns().RemoveColumn(a);  // the band forgets it
    EXPECT_EQ(one->Count(), 1);
}

TEST(DataGridModel, SortingCyclesAndComparesAsText) {
    TZrF9DataGrid g;
    auto* a = g.Columns().AddColumn("a");
    g.Columns().AddColumn("b");
    fill(g, {{"9"}, {"10"}, {"abc"}, {"ABD"}, {"2"}});
    g.SetSortColumn(a);
    EXPECT_EQ(a->Sort, dgsAsc);
    g.DoSortColumn();
    EXPECT_EQ(shown(g, a->Tag()), (std::vector<std::string>{"10", "2", "9", "abc", "ABD"}));
    g.SetSortColumn(a);
    EXPECT_EQ(a->Sort, dgsDesc);
    g.DoSortColumn();
    EXPECT_EQ(shown(g, a->Tag()), (std::vector<std::string>{"ABD", "abc", "9", "2", "10"}));
    g.SetSortColumn(a);
    EXPECT_EQ(a->Sort, dgsAsc);
    // Nodes that do not sort gather at the end in both directions.
    g.GetVisibleNode(0)->Sortable = false;  // "ABD"
    g.DoSortColumn();
    EXPECT_EQ(shown(g, a->Tag()).back(), "ABD");
    g.SetSortColumn(a);
    g.DoSortColumn();
    EXPECT_EQ(shown(g, a->Tag()).back(), "ABD");
    // A flat grid shows insertion order again after its rows change.
    g.Nodes().AddNode()->SetValue(a->Tag(), "0");
    EXPECT_EQ(shown(g, a->Tag()).front(), "9");
    // A handler that contradicts itself never sends the sort out of bounds.
    g.OnCompare = [](TZrF9DataGrid*, TZrF9DataGridColumn*, TZrF9DataGridNode*, TZrF9DataGridNode*,
                     TZrF9DataGridSortType, int& result) { result = 1; };
    g.DoSortColumn();
    EXPECT_EQ(g.VisibleNodeCount(), 6);
    g.SetSortColumn(nullptr);
    EXPECT_EQ(a->Sort, dgsNone);
}

TEST(DataGridModel, EditorValues) {
    EXPECT_EQ(TZrF9DataGrid::NumberEditShown("1,234.5", "#,##0.00"), "1234.50");
    EXPECT_EQ(TZrF9DataGrid::NumberEditStored("1234.50", "#,##0.00"), "1,234.50");
    EXPECT_EQ(TZrF9DataGrid::NumberEditStored("abc", "#,##0.00"), "0.00");
    EXPECT_EQ(TZrF9DataGrid::SpinEditValue("abc", 3), 3);
    EXPECT_EQ(TZrF9DataGrid::SpinEditValue(" 42 ", 3), 42);
    EXPECT_EQ(TZrF9DataGrid::ComboIndex({"x", "y"}, "y"), 1);
    EXPECT_EQ(TZrF9DataGrid::ComboIndex({"x", "y"}, "z"), -1);
    EXPECT_TRUE(TZrF9DataGrid::IsWebLink(" https://example.com/a "));
    EXPECT_TRUE(TZrF9DataGrid::IsWebLink("HTTP://host"));
    for (const char* bad : {"file:///etc/passwd", "/usr/bin/xterm", "javascript:alert(1)", "http://", "ftp://x"})
        EXPECT_FALSE(TZrF9DataGrid::IsWebLink(bad)) << bad;
}

TEST(DataGridModel, PaintStepDrawsHeaderArrowsInterlaceAndWidens) {
    TZrF9DataGrid g;
    g.SetClientSize(400, 200);
    auto* name = g.Columns().AddColumn("Name");
    auto* check = g.Columns().AddColumn("On", gctCheckBox);
    auto* memo = g.Columns().AddColumn("Memo", gctMemo);
    g.Columns().AddColumn("No", gctSerNo);
    fill(g, {{"b", "TRUE", "x"}, {"a", "yes", ""}});
    g.UsesInterlacedColor = true;
    g.SetSortColumn(name);
    g.DoSortColumn();

    gfx::RecordingCanvas c(400, 200);
    g.Paint(c);
    const auto texts = c.texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Name\u2191"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "<CONTENT>"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "<EMPTY>"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "2"), texts.end());  // serial numbers
    // Interlaced rows: the first visible row second colour, then the first.
    auto fills = c.opsOf(gfx::OpKind::FillRect);
    auto filledAt = [&](int x, int y) {
        gfx::Color col = 0;
        for (const auto& f : fills)
            if (f.rect.contains({x, y}))
                col = f.brush.color;
        return col;
    };
    const gfx::Rect r1 = g.CellRect(0, 1), r2 = g.CellRect(0, 2);
    EXPECT_EQ(filledAt(r1.left + 1, r1.top + 1), g.InterlacedColorSecond);
    EXPECT_EQ(filledAt(r2.left + 1, r2.top + 1), g.InterlacedColorFirst);
    // The tick of the TRUE check box only (polylines of pen width 2).
    int ticks = 0;
    for (const auto& op : c.opsOf(gfx::OpKind::Polyline))
        ticks += op.state.pen.width == 2;
    EXPECT_EQ(ticks, 1);
    (void)check;
    (void)memo;

    // A text wider than its column widens it to text width + 2 margins.
    TZrF9DataGridNode* n = g.GetVisibleNode(0);
    n->SetValue(name->Tag(), std::string(30, 'w'));
    gfx::RecordingCanvas c2(400, 200);
    c2.setFont(g.Font);
    const int tw = c2.textExtent(std::string(30, 'w')).cx;
    EXPECT_TRUE(g.Paint(c2));
    EXPECT_EQ(g.ColWidth(0), tw + 6);
}

TEST(DataGridModel, ClicksToggleCheckBoxesAndOpenOnlyLinks) {
    TZrF9DataGrid g;
    g.SetClientSize(400, 200);
    g.Columns().AddColumn("Name");
    auto* check = g.Columns().AddColumn("On", gctCheckBox);
    auto* link = g.Columns().AddColumn("Link", gctURL);
    fill(g, {{"a", "TRUE", "https://example.com"}, {"b", "x", "   "}});
    std::vector<std::string> opened;
    g.onOpenLink = [&](const std::string& s) { opened.push_back(s); };
    int clicks = 0;
    g.OnNodeDataClick = [&](TZrF9DataGrid*, TZrF9DataGridColumn*, TZrF9DataGridNode*) { ++clicks; };

    auto clickCell = [&](int col, int row) {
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
    EXPECT_EQ(clicks, 4);
    EXPECT_TRUE(g.IsOverLink(g.CellRect(2, 1).left + 5, g.CellRect(2, 1).top + 5));
    (void)link;
}

TEST(DataGridModel, HeaderClicksSortOrFireTheEvent) {
    TZrF9DataGrid g;
    g.SetClientSize(400, 200);
    auto* a = g.Columns().AddColumn("a");
    fill(g, {{"2"}, {"1"}, {"3"}});
    int headerClicks = 0;
    g.OnColumnHeaderClick = [&](TZrF9DataGrid*, TZrF9DataGridColumn*) { ++headerClicks; };
    const gfx::Rect h = g.CellRect(0, 0);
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
    click(h.left + 1, h.top + 10);  // on the edge: no sort
    EXPECT_EQ(a->Sort, dgsAsc);
    g.IsAutoSorted = false;
    click(h.left + 10, h.top + 10);
    EXPECT_EQ(a->Sort, dgsAsc);
    EXPECT_EQ(headerClicks, 5);
}

TEST(DataGridModel, ColumnSizingDragWithItsLine) {
    TZrF9DataGrid g;
    g.SetClientSize(400, 200);
    g.Columns().AddColumn("a");
    g.Columns().AddColumn("b");
    fill(g, {{"x", "y"}});
    std::vector<std::pair<int, bool>> lines;
    g.onSizingLine = [&](int pos, bool vertical) { lines.push_back({pos, vertical}); };
    int sized = 0;
    g.OnColumnSizeChanged = [&](TZrF9DataGrid*) { ++sized; };
    const int edge = g.ColWidth(0);  // the line after column 0
    g.MouseDown(edge + 1, 5, true);
    EXPECT_EQ(g.GridState(), gsColSizing);
    g.MouseMove(edge + 31, 5);
    g.MouseUp(edge + 31, 5, true);
    EXPECT_EQ(g.ColWidth(0), edge + 30);
    EXPECT_EQ(lines.size(), 4u);  // drawn, erased, drawn, erased: XOR leaves nothing
    EXPECT_EQ(sized, 0);          // only row drags report
    EXPECT_EQ(g.GridState(), gsNormal);
}

TEST(DataGridModel, TreeCellsToggleOnTheExpandMark) {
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
    EXPECT_EQ(g.VisibleNodeCount(), 3);

    gfx::RecordingCanvas c(400, 300);
    g.Paint(c);
    // The child's text starts one indent further right than its parent's.
    int parentX = -1, childX = -1;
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
    EXPECT_EQ(g.GetVisibleNode(0)->GetValue(a->Tag()), "other");
    EXPECT_EQ(g.Nodes().GetNode(1), top);
}

TEST(DataGridModel, ScrollByPixelCopyMatchesAFullPaint) {
    TZrF9DataGrid g;
    for (int c = 0; c < 4; ++c)
        g.Columns().AddColumn("C" + std::to_string(c));
    g.LockUpdate();
    for (int r = 0; r < 200; ++r) {
        TZrF9DataGridNode* n = g.Nodes().AddNode();
        for (int c = 0; c < 4; ++c)
            n->SetValue(c, std::to_string(r * 10 + c));
    }
    g.UnlockUpdate();
    g.UsesInterlacedColor = true;
    g.SetClientSize(300, 207);  // the last row is cut off
    g.SetCurrentNode(g.GetVisibleNode(5));
    for (int step : {1, 3, -2, 7, -8, 40}) {
        gfx::Bitmap fast(300, 207), full(300, 207);
        const int from = 20;
        g.SetTopRow(from);
        {
            gfx::ImageCanvas c(fast);
            g.Paint(c);
            g.ScrollTopRow(c, fast, from + step);
        }
        {
            gfx::ImageCanvas c(full);
            g.Paint(c);
        }
        for (int y = 0; y < 207; ++y)
            for (int x = 0; x < 300; ++x)
                ASSERT_EQ(fast.pixel(x, y), full.pixel(x, y)) << "step " << step << " at " << x << "," << y;
    }
}

TEST(DataGridModel, VerticalBandsPlaceTheirCellsUnderTheBandClip) {
    TZrF9DataGrid g;
    g.SetClientSize(400, 300);
    auto* a = g.Columns().AddColumn("a");
    auto* b = g.Columns().AddColumn("b");
    auto* c = g.Columns().AddColumn("c");
    auto* d = g.Columns().AddColumn("d");
    a->IsFixed = true;
    TZrBandItem* one = g.Bands().Add();
    one->AddColumn(a);
    one->AddColumn(b);
    TZrBandItem* two = g.Bands().Add();
    two->AddColumn(c);
    two->AddColumn(d);
    g.SetIsShowBand(true);
    g.SetIsVertical(true);
    fill(g, {{"A", "B", "C", "D"}});
    ASSERT_EQ(g.FixedRows(), 1);  // row a stays, the others scroll
    ASSERT_EQ(g.FixedCols(), 2);  // the band and header columns

    auto textTop = [&](const gfx::RecordingCanvas& rc, const std::string& text) {
        for (const auto& op : rc.opsOf(gfx::OpKind::TextOut))
            if (op.text == text)
                return op.points[0].y;
        return -1;
    };
    // Unscrolled, every cell sits in its own row.
    gfx::RecordingCanvas plain(400, 300);
    g.Paint(plain);
    const int pitch = g.DefaultRowHeight() + g.GridLineWidth();
    const int cTop = textTop(plain, "C");
    EXPECT_EQ(textTop(plain, "D") - cTop, pitch);
    // Row b scrolled away: band one (anchored at the fixed row a) still
    // spans two rows, so band two's clip and its cells start below it.
    g.SetTopRow(2);
    gfx::RecordingCanvas scrolled(400, 300);
    g.Paint(scrolled);
    const gfx::Rect clip = g.Bands().GetBandClipRect(two);
    EXPECT_EQ(clip.top, g.Bands().GetBandRect(one).bottom + g.GridLineWidth());
    EXPECT_EQ(textTop(scrolled, "C") - cTop, clip.top - pitch * 2);
    EXPECT_EQ(textTop(scrolled, "D") - textTop(scrolled, "C"), pitch);
}

TEST(DataGridModel, ThreeDLookRaisesFixedCells) {
    auto paint = [](bool ctl3d, gfx::Bitmap& bmp) {
        TZrF9DataGrid g;
        g.Ctl3D = ctl3d;
        g.SetClientSize(200, 100);
        g.Columns().AddColumn("H");
        fill(g, {{"x"}});
        gfx::ImageCanvas c(bmp);
        g.Paint(c);
        return g.CellRect(0, 0);
    };
    gfx::Bitmap flat(200, 100), raised(200, 100);
    const gfx::Rect h = paint(false, flat);
    paint(true, raised);
    EXPECT_EQ(flat.pixel(h.left, h.top), 0xF0F0F0u);
    EXPECT_EQ(raised.pixel(h.left, h.top), 0xFFFFFFu);
    EXPECT_EQ(raised.pixel(h.right - 2, h.top), 0xFFFFFFu);
    EXPECT_EQ(raised.pixel(h.right - 1, h.bottom - 1), 0xA0A0A0u);
    EXPECT_EQ(raised.pixel(h.left + 1, h.bottom - 1), 0xA0A0A0u);
    // Data cells stay flat.
    const gfx::Point data{h.left, h.bottom + 1};
    EXPECT_EQ(raised.pixel(data.x, data.y), flat.pixel(data.x, data.y));

    // A header wider than its column: text + margins + the edge's 2 pixels.
    TZrF9DataGrid g;
    g.Ctl3D = true;
    g.SetClientSize(400, 100);
    g.Columns().AddColumn(std::string(20, 'W'));
    gfx::RecordingCanvas rc(400, 100);
    rc.setFont(g.Font);
    const int tw = rc.textExtent(std::string(20, 'W')).cx;
    g.Paint(rc);
    EXPECT_EQ(g.ColWidth(0), tw + 6 + 2);
}

TEST(DataGridModel, BaseEditorTakesPlainCellsWithGoEditing) {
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
    g.SetOptions(g.Options() | go(goEditing));
    g.ShowEditor();
    EXPECT_FALSE(g.EditorMode());
    g.SetOptions(TGridOptions(g.Options() & ~go(goRowSelect)));

    g.FocusCell(0, 2);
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
    g.SetEditText(0, 9, "lost");         // ignored

    // While it is shown the focused cell is not painted (the editor covers
    // it); the caret sits at the cell's top-left corner.
    g.Focused = true;
    gfx::RecordingCanvas c(400, 200);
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

struct MoveRecorder : TZrF9DataGrid {
    std::vector<std::pair<int, int>> nodeMoves;
    void MoveNode(int from, int to) override { nodeMoves.push_back({from, to}); }
};

TEST(DataGridModel, UserMovesColumnsAndRowsWhenAllowed) {
    MoveRecorder g;
    g.SetClientSize(400, 200);
    auto* a = g.Columns().AddColumn("a");
    auto* b = g.Columns().AddColumn("b");
    auto* c = g.Columns().AddColumn("c");
    fill(g, {{"A", "B", "C"}});
    g.IsAutoSorted = false;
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
    g.onSizingLine = [&](int, bool vertical) { marks += vertical ? 1 : 100; };
    drag(centre(0, 0), centre(2, 0));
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
    fill(g, {{"A2", "B2", "C2"}, {"A3", "B3", "C3"}});
    g.UpdateGridLayout();
    ASSERT_EQ(g.FixedCols(), 1);
    g.SetOptions(g.Options() | go(goRowMoving));
    g.SetRowHeight(1, 40);
    drag(centre(0, 1), centre(0, 3));
    EXPECT_EQ(g.nodeMoves, (std::vector<std::pair<int, int>>{{1, 3}}));
    EXPECT_EQ(g.RowHeight(3), 40);
}

TEST(DataGridModel, TreeIconsComeFromTheImageList) {
    TZrF9DataGrid g;
    g.SetClientSize(400, 200);
    auto* t = g.Columns().AddColumn("Tree");
    g.SetIsTreeStyle(true);
    fill(g, {{"iconed"}, {"plain"}});
    gfx::ImageList icons(16, 16);
    icons.add(gfx::Bitmap(16, 16, 0x0000FF));
    g.ImageList = &icons;

    auto paint = [&](gfx::RecordingCanvas& rc) {
        g.Paint(rc);
        std::map<std::string, int> x;
        for (const auto& op : rc.opsOf(gfx::OpKind::TextOut))
            x[op.text] = op.points[0].x;
        return x;
    };
    // No handler: no icon.
    gfx::RecordingCanvas none(400, 200);
    auto x0 = paint(none);
    EXPECT_TRUE(none.opsOf(gfx::OpKind::Blit).empty());
    EXPECT_EQ(x0["iconed"], x0["plain"]);

    int asked = 0;
    g.OnCustomSetNodeIconIndex = [&](TZrF9DataGrid*, TZrF9DataGridColumn* col, TZrF9DataGridNode* node, gfx::Color& bg,
                                     int& icon, bool&) {
        ++asked;
        EXPECT_EQ(col, t);
        if (node->GetValue(t->Tag()) == "iconed") {
            icon = 0;
            bg = 0x00FFFF;
        } else {
            icon = 5;  // beyond the list: none
        }
    };
    gfx::RecordingCanvas rc(400, 200);
    auto x1 = paint(rc);
    EXPECT_EQ(asked, 2);
    const auto blits = rc.opsOf(gfx::OpKind::Blit);
    ASSERT_EQ(blits.size(), 1u);
    const gfx::Rect cell = g.CellRect(0, 1);
    EXPECT_EQ(blits[0].rect, (gfx::Rect{cell.left + 4 + g.Indent(), cell.top + g.Margin,
                                        cell.left + 4 + g.Indent() + 16, cell.top + g.Margin + 16}));
    EXPECT_EQ(x1["iconed"] - x1["plain"], 16);  // the text moves right of the icon

    // On pixels: the icon over the handler's background.
    gfx::Bitmap bmp(400, 200);
    gfx::ImageCanvas ic(bmp);
    g.Paint(ic);
    EXPECT_EQ(bmp.pixel(blits[0].rect.left + 3, blits[0].rect.top + 3), 0x0000FFu);
    EXPECT_EQ(bmp.pixel(cell.right - 2, cell.top + 2), 0x00FFFFu);
}

TEST(DataGridModel, NodeIndexesFollowEveryChangeOfTheVisibleList) {
    TZrF9DataGrid g;
    auto* t = g.Columns().AddColumn("t");
    g.SetIsTreeStyle(true);
    g.LockUpdate();
    std::vector<TZrF9DataGridNode*> all;
    for (int i = 0; i < 6; ++i) {
        TZrF9DataGridNode* n = g.Nodes().AddNode();
        n->SetValue(t->Tag(), std::to_string(5 - i));
        all.push_back(n);
        for (int k = 0; k < 2; ++k) {
            TZrF9DataGridNode* ch = n->AddNode();
            ch->SetValue(t->Tag(), std::to_string(k));
            all.push_back(ch);
        }
    }
    g.UnlockUpdate();
    // The cached answer against a plain search of the list.
    auto check = [&](const char* step) {
        for (TZrF9DataGridNode* n : all) {
            int expected = -1;
            for (int i = 0; i < g.VisibleNodeCount(); ++i)
                if (g.GetVisibleNode(i) == n)
                    expected = i;
            ASSERT_EQ(n->_Index(), expected) << step;
        }
    };
    check("built");
    all[0]->Expanded = false;
    g.setPrepared(false);
    g.PrepareVisibleNodes();
    check("collapsed");
    g.SetSortColumn(t);
    g.DoSortColumn();
    check("tree sorted");
    g.SetIsTreeStyle(false);
    g.PrepareVisibleNodes();
    g.DoSortColumn();
    check("flat sorted");
    all[3]->SetVisible(false);
    g.PrepareVisibleNodes();
    check("hidden");
    TZrF9DataGridNode* gone = all[6];
    all.erase(all.begin() + 6, all.begin() + 9);  // the node and its children
    g.Nodes().RemoveNode(gone);
    check("removed");
    TZrF9DataGridNode* added = g.Nodes().AddNode();
    all.push_back(added);
    check("added");
    // SetValue finds the node's row at once (and repaints that cell).
    std::vector<std::pair<int, int>> cells;
    g.onInvalidate = [&](int c, int r) { cells.push_back({c, r}); };
    added->SetValue(t->Tag(), "x");
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0].second, added->_Index() + g.DataOffset());
}

}  // namespace
}  // namespace core::ui
